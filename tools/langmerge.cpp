// Language files of the translators' tools: encodings, the message and menu
// records, the merges and the work copies.
#include "langmerge.h"

#include <errno.h>
#include <iconv.h>

#include <cstdio>
#include <map>
#include <unordered_map>
#include <utility>

#include "basekit.h"
#include "langrecords.h"

namespace lm {

const Language kLanguages[kLanguageCount] = {
    {"Swedish", "SE", 46, "CP1252"},  {"Spanish", "SP", 34, "CP1252"}, {"German", "GE", 49, "CP1252"},
    {"Turkish", "TR", 90, "CP1254"},  {"Chinese", "CHS", 86, "CP936"}, {"Russian", "RU", 7, "CP1251"},
    {"Hebrew", "HE", 972, "CP1255"},
};
const char* const kMasterAnsi = "CP1252";

std::string work_copy_name(const std::string& name) {
  std::string n = name;
  if (!n.empty()) n.back() = '_';
  return n;
}

// ---------------------------------------------------------------- encodings

namespace {

// Conversion descriptors, opened once per direction and closed at the end.
struct Converters {
  std::map<std::pair<std::string, std::string>, iconv_t> open;
  ~Converters() {
    for (auto& [key, cd] : open)
      if (cd != (iconv_t)-1) iconv_close(cd);
  }
};

iconv_t converter(const std::string& to, const std::string& from) {
  static thread_local Converters cache;
  auto key = std::make_pair(to, from);
  auto it = cache.open.find(key);
  if (it != cache.open.end()) return it->second;
  iconv_t cd = iconv_open(to.c_str(), from.c_str());
  cache.open.emplace(key, cd);
  return cd;
}

bool convert(const std::string& to, const std::string& from, const char* in, size_t in_size, std::string& out) {
  out.clear();
  iconv_t cd = converter(to, from);
  if (cd == (iconv_t)-1) return false;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in);
  size_t left = in_size;
  char buf[4096];
  while (true) {
    char* dst = buf;
    size_t room = sizeof buf;
    size_t r = left ? iconv(cd, &src, &left, &dst, &room) : iconv(cd, nullptr, nullptr, &dst, &room);
    out.append(buf, size_t(dst - buf));
    if (r == (size_t)-1) {
      if (errno == E2BIG) continue;
      return false;  // EILSEQ or EINVAL: a sequence without counterpart or cut short
    }
    if (left == 0) {
      // Flush what a stateful converter still holds.
      dst = buf;
      room = sizeof buf;
      if (iconv(cd, nullptr, nullptr, &dst, &room) == (size_t)-1) return false;
      out.append(buf, size_t(dst - buf));
      return true;
    }
  }
}

std::u16string from_le_bytes(const std::string& b) {
  std::u16string s(b.size() / 2, u'\0');
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = char16_t((unsigned char)b[2 * i] | ((unsigned char)b[2 * i + 1] << 8));
  return s;
}

void append_le(std::string& out, std::u16string_view s) {
  for (char16_t c : s) {
    out += char(c & 0xFF);
    out += char(c >> 8);
  }
}

// The line reader's end: the last character goes when it is a tab, line feed
// or carriage return, and then the new last one likewise.
template <class S>
void trim_line_end(S& line) {
  for (int k = 0; k < 2 && !line.empty(); ++k) {
    auto c = line.back();
    if (c == '\t' || c == '\n' || c == '\r') line.pop_back();
  }
}

std::string escaped_bytes(std::string_view b) {
  std::string r;
  for (unsigned char c : b) {
    if (c >= 0x20 && c < 0x7F) {
      r += char(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      r += hex;
    }
  }
  return r;
}

bool blank_line(std::u16string_view l) { return l.find_first_not_of(u" \t") == std::u16string_view::npos; }

}  // namespace

bool ansi_decode(std::string_view bytes, const std::string& code_page, std::u16string& out) {
  std::string le;
  if (!convert("UTF-16LE", code_page, bytes.data(), bytes.size(), le)) return false;
  out = from_le_bytes(le);
  return true;
}

bool ansi_encode(std::u16string_view text, const std::string& code_page, std::string& out) {
  std::string le;
  append_le(le, text);
  return convert(code_page, "UTF-16LE", le.data(), le.size(), out);
}

bool decode_file(std::string_view bytes, const std::string& ansi, bool detect_marks, DecodedFile& out,
                 std::string& error) {
  out = DecodedFile{};
  out.enc.ansi = ansi;
  if (detect_marks && bytes.size() >= 2 && (unsigned char)bytes[0] == 0xFF && (unsigned char)bytes[1] == 0xFE) {
    out.enc.utf16 = true;
    out.enc.ansi.clear();
    std::u16string text = from_le_bytes(std::string(bytes.substr(2)));
    size_t from = 0;
    while (from < text.size()) {
      size_t end = text.find(u'\n', from);
      size_t stop = end == std::u16string::npos ? text.size() : end + 1;
      std::u16string line = text.substr(from, stop - from);
      trim_line_end(line);
      out.lines.push_back(std::move(line));
      from = stop;
    }
    return true;
  }
  if (detect_marks && bytes.size() >= 3 && (unsigned char)bytes[0] == 0xEF && (unsigned char)bytes[1] == 0xBB &&
      (unsigned char)bytes[2] == 0xBF) {
    out.enc.utf8_mark = true;
    out.enc.ansi = "UTF-8";
    bytes.remove_prefix(3);
  }
  size_t from = 0;
  int number = 0;
  while (from < bytes.size()) {
    ++number;
    size_t end = bytes.find('\n', from);
    size_t stop = end == std::string_view::npos ? bytes.size() : end + 1;
    std::string raw(bytes.substr(from, stop - from));
    trim_line_end(raw);
    std::u16string line;
    if (!ansi_decode(raw, out.enc.ansi, line)) {
      error = "line " + std::to_string(number) + ": " + escaped_bytes(raw);
      return false;
    }
    out.lines.push_back(std::move(line));
    from = stop;
  }
  return true;
}

bool encode_lines(const std::vector<std::u16string>& lines, const Encoding& enc, std::string& out,
                  std::string& error) {
  out.clear();
  if (enc.utf16) {
    out += "\xFF\xFE";
    for (const auto& l : lines) {
      append_le(out, l);
      append_le(out, u"\r\n");
    }
    return true;
  }
  if (enc.utf8_mark) out += "\xEF\xBB\xBF";
  std::string b;
  for (const auto& l : lines) {
    if (!ansi_encode(l, enc.ansi, b)) {
      error = printable(l);
      return false;
    }
    out += b;
    out += "\r\n";
  }
  return true;
}

size_t encoded_width(std::u16string_view text, const Encoding& enc) {
  if (enc.utf16) return text.size();
  std::string b;
  return ansi_encode(text, enc.ansi, b) ? b.size() : text.size();
}

std::string printable(std::u16string_view text) {
  std::string b;
  if (ansi_encode(text, "UTF-8", b)) return b;
  std::string r;
  for (char16_t c : text) r += c < 0x80 ? std::string(1, char(c)) : "?";
  return r;
}

// ---------------------------------------------------------------- message files

void read_messages(const DecodedFile& file, MessageFile& out,
                   const std::function<void(int, const Message&)>& wrong_date) {
  out = MessageFile{};
  const auto& lines = file.lines;
  size_t i = 0;
  while (i < lines.size() && blank_line(lines[i])) ++i;
  if (i < lines.size()) {
    std::u16string_view first = lines[i];
    first.remove_prefix(std::min(first.size(), first.find_first_not_of(u" \t")));
    long date = 0;
    if (!bk::leading_number(first, 4294967295L, date)) date = 0;
    out.format_date = n_get_full_date(date);
    ++i;
  }
  while (i < lines.size() && blank_line(lines[i])) ++i;
  if (i < lines.size()) ++i;  // the country code
  if (out.format_date < 20070202) i += 2;  // two more header lines in the older files
  for (; i < lines.size(); ++i) {
    bk::MessageLine ml;
    if (!bk::parse_message_line(lines[i], out.format_date, file.enc.utf16, ml)) continue;
    Message m;
    m.date = n_get_full_date(ml.date);
    m.number = ml.number;
    m.length = ml.length;
    m.text = std::move(ml.text);
    if (!bk::valid_record_date(m.date)) {
      if (wrong_date) wrong_date(int(out.records.size()), m);
      m.date = 0;
    }
    out.records.push_back(std::move(m));
  }
}

void merge_messages(std::vector<Message>& master, const std::vector<Message>& translation) {
  std::unordered_map<long, std::vector<size_t>> by_number;
  for (size_t i = 0; i < master.size(); ++i) by_number[master[i].number].push_back(i);
  for (const Message& t : translation) {
    auto it = by_number.find(t.number);
    if (it == by_number.end()) continue;
    for (size_t i : it->second) {
      if (t.date >= master[i].date) {
        master[i].text = t.text;
        master[i].mark = 0;
      }
    }
  }
}

namespace {
std::u16string right8(long v) {
  std::u16string s = bk::from_utf8(std::to_string(v));
  if (s.size() < 8) s.insert(0, 8 - s.size(), u' ');
  return s;
}
constexpr char16_t kMark[] = u"\t <<<";
}  // namespace

std::vector<std::u16string> message_copy_lines(const std::vector<Message>& records, int country) {
  std::vector<std::u16string> out;
  out.reserve(records.size() + records.size() / 10 + 5);
  out.push_back(u"20070707");
  out.push_back(bk::from_utf8(std::to_string(country)));
  out.push_back(u"/*  List of Messages ver 5.2 */");
  out.push_back(u"");
  for (size_t i = 0; i < records.size(); ++i) {
    const Message& m = records[i];
    std::u16string l = right8(m.date) + u"\t " + bk::from_utf8(std::to_string(m.number)) + u"\t " + m.text;
    if (m.mark) l += kMark;
    out.push_back(std::move(l));
    if (i % 10 == 0) out.push_back(u"");
  }
  return out;
}

// ---------------------------------------------------------------- menu files

void read_menus(const DecodedFile& file, std::vector<MenuSection>& out,
                const std::function<void(int, const MenuRecord&)>& zero_date) {
  out.clear();
  for (size_t i = 0; i < file.lines.size(); ++i) {
    const std::u16string& line = file.lines[i];
    if (bk::is_menu_section_line(line)) {
      out.push_back(MenuSection{line, {}});
      continue;
    }
    if (out.empty()) continue;  // lines before the first section
    bk::MenuLine ml;
    if (!bk::parse_menu_line(line, file.enc.utf16, ml)) continue;
    MenuRecord r;
    r.date = ml.date;
    r.key = std::move(ml.key);
    r.text = std::move(ml.text);
    if (r.date == 0 && zero_date) zero_date(int(i + 1), r);
    out.back().records.push_back(std::move(r));
  }
}

void merge_menus(std::vector<MenuSection>& master, const std::vector<MenuSection>& translation) {
  std::unordered_map<std::u16string, std::vector<size_t>> sections;
  for (size_t s = 0; s < master.size(); ++s) sections[bk::upper(master[s].name)].push_back(s);
  // Keys of each master section, built when a translation section first needs them.
  std::vector<std::unordered_map<std::u16string, std::vector<size_t>>> keys(master.size());
  std::vector<bool> indexed(master.size(), false);
  for (const MenuSection& ts : translation) {
    auto it = sections.find(bk::upper(ts.name));
    if (it == sections.end()) continue;
    for (size_t s : it->second) {
      MenuSection& ms = master[s];
      if (!indexed[s]) {
        for (size_t r = 0; r < ms.records.size(); ++r) keys[s][bk::upper(ms.records[r].key)].push_back(r);
        indexed[s] = true;
      }
      for (const MenuRecord& tr : ts.records) {
        auto k = keys[s].find(bk::upper(tr.key));
        if (k == keys[s].end()) continue;
        for (size_t r : k->second) {
          if (ms.records[r].date <= tr.date) {
            ms.records[r].text = tr.text;
            ms.records[r].mark = 0;
            break;
          }
        }
      }
    }
  }
}

std::vector<std::u16string> menu_copy_lines(const std::vector<MenuSection>& sections, const Encoding& enc) {
  std::vector<std::u16string> out;
  for (size_t s = 0; s < sections.size(); ++s) {
    if (s > 0) out.push_back(u"");
    out.push_back(sections[s].name);
    for (const MenuRecord& r : sections[s].records) {
      // Keys are padded to 32 columns but never cut, so that they match again
      // when the work copy is read back.
      std::u16string l = right8(r.date) + u"\t " + r.key;
      const size_t w = encoded_width(r.key, enc);
      if (w < 32) l.append(32 - w, u' ');
      l += u" \t ";
      l += r.text;
      if (r.mark) l += kMark;
      out.push_back(std::move(l));
    }
  }
  return out;
}

size_t menu_record_count(const std::vector<MenuSection>& sections) {
  size_t n = 0;
  for (const auto& s : sections) n += s.records.size();
  return n;
}

}  // namespace lm
