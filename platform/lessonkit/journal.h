// The lesson journal: what a recording keeps and its file layout.
//
// A journal file is UTF-8 text. The first line is "VEXO-JOURNAL 1"; every
// further line is one record:
//   <kind> <type> <n> <int>... <m> <text>... <x> <y>
// kind is Widget, Move, Button, Char, Key, Keyin, Explain or Tag; type is the
// widget type ("-" for the others); texts are percent-encoded so that they
// hold no blanks. Blank lines and lines starting with "#" are skipped.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace lk {

struct JournEvent {
  std::string kind;
  std::string type = "-";
  std::vector<long long> ints;
  std::vector<std::u16string> texts;
  double x = 0, y = 0;

  long long i(size_t n) const { return n < ints.size() ? ints[n] : 0; }
  std::u16string t(size_t n) const { return n < texts.size() ? texts[n] : std::u16string(); }
  bool operator==(const JournEvent&) const = default;
};

struct Journal {
  std::vector<JournEvent> events;
};

// Limits of a journal read from a file.
constexpr size_t kMaxJournalEvents = 200000;
constexpr size_t kMaxEventInts = 16;
constexpr size_t kMaxEventTexts = 8;
constexpr size_t kMaxTextBytes = 4096;

// Calls f(line, number) for each line of text (numbers from 1, a CR before
// the line end dropped) until f answers false; answers whether it got to
// the end.
template <class F>
bool each_line(std::string_view text, F f) {
  size_t pos = 0, line_no = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!f(line, ++line_no)) return false;
  }
  return true;
}

// The file's text of a journal.
std::string journal_text(const Journal& j);
// Reads a journal's text; false with a message for the user ("line 3: ...")
// when the text is not a journal of this layout or holds a damaged record.
bool parse_journal(std::string_view text, Journal& out, std::string& error);
// Writes through a temporary file; false when it could not be written.
bool write_journal(const std::u16string& path, const Journal& j);
// Reads a journal file; false with a message.
bool read_journal(const std::u16string& path, Journal& out, std::string& error);

// The explanations of a journal: the texts of its Explain records, in order.
std::vector<std::u16string> explanations(const Journal& j);
// The tags of a journal (Tag records' texts).
std::vector<std::u16string> tags(const Journal& j);

}  // namespace lk
