/*
 * Turns a RunState into text lines and back, checking the ranges of its fields on the way in. The
 * layout goes by position: the marker with its version, six names, one line of 28 numbers, the
 * head trials behind their count, and an end mark. to_lines and parse must therefore change
 * together. parse_text finds the record behind the settings of a whole state file and hands it to
 * parse. The result is 0 for a record read, 1 for a damaged one and, from parse_text alone, -1 for
 * none.
 */
#include "run_state_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "basekit.h"

namespace runstate {

namespace {

constexpr int kMaxName = 64;
constexpr long kMaxCount = 10000000;

// A name line: at most 64 characters, no control characters.
bool plain(const std::u16string& s) {
  if (s.size() > size_t(kMaxName)) return false;
  for (char16_t c : s)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

// A file name part: letters, digits, blank, '-', '_' and '.' (no
// separators), not starting with a dot.
bool file_name(const std::u16string& s) {
  if (!plain(s) || (!s.empty() && s[0] == u'.')) return false;
  for (char16_t c : s)
    if (c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' ||
        c == u'|')
      return false;
  return true;
}

// Numbers of a line: exactly n, each a whole number or a finite float.
bool numbers(const std::u16string& line, std::vector<double>& out, size_t n) {
  const std::string t = bk::to_utf8(line);
  if (t.size() > 400) return false;
  out.clear();
  const char* p = t.c_str();
  while (*p) {
    while (*p == ' ') ++p;
    if (!*p) break;
    char* end = nullptr;
    const double v = std::strtod(p, &end);
    // Fails on text that is no number, on a value too large for a double (strtod gives infinity)
    // and on a number run together with other characters: "12 7" gives two values, "12x" refuses
    // the line.
    if (end == p || !std::isfinite(v) || (*end != ' ' && *end != 0)) return false;
    out.push_back(v);
    p = end;
  }
  return out.size() == n;
}

// The range is tested before the cast, so the conversion stays within int, and out is set only on
// success. With limits 0 and 10, 3 passes while 3.5 and 11 do not.
bool whole(double v, long lo, long hi, int& out) {
  if (v != std::floor(v) || v < double(lo) || v > double(hi)) return false;
  out = int(v);
  return true;
}

}  // namespace

std::vector<std::u16string> to_lines(const RunState& s) {
  std::vector<std::u16string> v;
  v.push_back(std::u16string(kMarker) + bk::format("\t%d", kVersion));
  // Names are cut to the 64 characters plain() accepts, and an empty name still takes its line,
  // since parse counts lines.
  for (const std::u16string* t : {&s.list, &s.order, &s.stem, &s.post, &s.machine, &s.material})
    v.push_back(bk::single_line(t->substr(0, kMaxName)));
  // The 27 whole numbers stand in the order of ints in parse, the 27th being the reserved 0, and
  // the thickness comes last. Nine significant digits bring a float back to the same value.
  v.push_back(bk::format("%d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %.9g",
                         s.first, s.counter, s.group, s.part_cursor, s.plate_base, s.plate_cursor, s.plate_uses,
                         s.plate_quantity, s.quantity_read, s.mode, s.view, s.heads, s.saved_heads, s.resume,
                         s.succeeded, s.groups_short, s.order_written, s.remnant_plate, s.fallback_mode,
                         s.fallback_view, s.stop_after_cut, s.enlarged, s.missing, s.search_done, s.first_plate,
                         s.plate_no, 0, double(s.thickness)));
  v.push_back(bk::format("TRIALS %d", int(s.trials.size())));
  for (const aorun::HeadTrial& t : s.trials)
    v.push_back(bk::format("%.9g %.9g %.9g %d", double(t.util), double(t.length), double(t.enlarge), t.heads));
  v.push_back(std::u16string(kEnd));
  return v;
}

// Fills a local s and moves it to out after the last check, so out is untouched when the result is
// 1. Lines behind the end mark are not looked at.
int parse(const std::vector<std::u16string>& lines, RunState& out) {
  size_t at = 0;
  auto next = [&](std::u16string& l) {
    if (at >= lines.size()) return false;
    l = lines[at++];
    return true;
  };
  std::u16string line;
  if (!next(line) || line != std::u16string(kMarker) + bk::format("\t%d", kVersion)) return 1;
  RunState s;
  for (std::u16string* t : {&s.list, &s.order, &s.stem, &s.post, &s.machine, &s.material})
    if (!next(*t) || !plain(*t)) return 1;
  // The list and the order may be empty (the unnamed list, a stop without an order), the stem may
  // not.
  if (!file_name(s.list) || !file_name(s.order) || !file_name(s.stem) || s.stem.empty()) return 1;
  std::vector<double> n;
  if (!next(line) || !numbers(line, n, 28)) return 1;
  int reserved = 0;
  int* ints[] = {&s.first,        &s.counter,       &s.group,       &s.part_cursor,   &s.plate_base,
                 &s.plate_cursor, &s.plate_uses,    &s.plate_quantity, &s.quantity_read, &s.mode,
                 &s.view,         &s.heads,         &s.saved_heads, &s.resume,        &s.succeeded,
                 &s.groups_short, &s.order_written, &s.remnant_plate, &s.fallback_mode, &s.fallback_view,
                 &s.stop_after_cut, &s.enlarged,    &s.missing,     &s.search_done,   &s.first_plate,
                 &s.plate_no,     &reserved};
  // The lower limit is -1 because fallback_mode may hold it; the tests below keep the other stored
  // fields at 0 or above.
  for (size_t i = 0; i < 27; ++i)
    if (!whole(n[i], -1, kMaxCount, *ints[i])) return 1;
  for (int* flag : {&s.quantity_read, &s.view, &s.succeeded, &s.order_written, &s.remnant_plate, &s.fallback_view,
                    &s.stop_after_cut, &s.enlarged, &s.search_done, &s.first_plate})
    if (*flag != 0 && *flag != 1) return 1;
  if (s.mode < 0 || s.mode > 2 || s.fallback_mode < -1 || s.fallback_mode > 2) return 1;
  // These are the module numbers the run sets for its nest (2107) and its cut (2108).
  if (s.resume != 2107 && s.resume != 2108) return 1;
  if (s.heads < 1 || s.heads > kMaxTrials || s.saved_heads < 0 || s.saved_heads > kMaxTrials) return 1;
  for (int v : {s.first, s.counter, s.group, s.part_cursor, s.plate_base, s.plate_cursor, s.plate_uses,
                s.plate_quantity, s.groups_short, s.missing, s.plate_no})
    if (v < 0) return 1;
  // The cursor may not lie before its base: base 3 with cursor 2 is refused, with cursor 3 it
  // passes.
  if (s.plate_cursor < s.plate_base) return 1;
  s.thickness = float(n[27]);
  if (s.thickness < 0 || s.thickness > 10000) return 1;
  // In "TRIALS 3" the text from the eighth character on, "3", must be exactly one number.
  if (!next(line) || line.rfind(u"TRIALS ", 0) != 0 || !numbers(line.substr(7), n, 1)) return 1;
  int count = 0;
  if (!whole(n[0], 0, kMaxTrials, count)) return 1;
  for (int i = 0; i < count; ++i) {
    if (!next(line) || !numbers(line, n, 4)) return 1;
    aorun::HeadTrial t;
    t.util = float(n[0]), t.length = float(n[1]), t.enlarge = float(n[2]);
    // A double such as 1e300 passes numbers() but does not fit a float, so the converted values
    // are tested again.
    if (!std::isfinite(t.util) || !std::isfinite(t.length) || !std::isfinite(t.enlarge)) return 1;
    if (!whole(n[3], 1, kMaxTrials, t.heads)) return 1;
    s.trials.push_back(t);
  }
  if (!next(line) || line != kEnd) return 1;
  out = std::move(s);
  return 0;
}

int parse_text(std::u16string_view text, RunState& out) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  // start may equal the length: text that ends in a line break gives one last empty line before
  // the loop breaks off.
  while (start <= text.size() && lines.size() < 200000) {
    size_t e = text.find(u'\n', start);
    if (e == std::u16string_view::npos) e = text.size();
    std::u16string l(text.substr(start, e - start));
    if (!l.empty() && l.back() == u'\r') l.pop_back();
    lines.push_back(std::move(l));
    if (e == text.size()) break;
    start = e + 1;
  }
  size_t i = 0;
  while (i < lines.size() && lines[i] != u"END") ++i;
  // No "END", or only empty lines after it, means there is no record. Other text there goes to
  // parse, which answers 1 when the marker does not match.
  if (i >= lines.size()) return -1;
  ++i;
  while (i < lines.size() && lines[i].empty()) ++i;
  if (i >= lines.size()) return -1;
  return parse(std::vector<std::u16string>(lines.begin() + long(i), lines.end()), out);
}

}  // namespace runstate
