// Record lines of the message and menu language files (see langrecords.h).
#include "langrecords.h"

#include <climits>

namespace bk {

namespace {

bool is_blank(char16_t c) { return c == u' ' || c == u'\t'; }

// The next non-empty word: with commas, a lone comma gives an empty word,
// which is passed over.
std::u16string next_word(RecordFields& r, size_t size) {
  std::u16string w = r.word();
  while (w.empty() && r.pos() < size) w = r.word();
  return w;
}

}  // namespace

bool leading_number(std::u16string_view field, long limit, long& value) {
  if (field.empty() || field[0] < u'0' || field[0] > u'9') return false;
  long v = 0;
  for (char16_t c : field) {
    if (c < u'0' || c > u'9') break;
    const long d = c - u'0';
    if (v > (limit - d) / 10) return false;
    v = v * 10 + d;
  }
  value = v;
  return true;
}

namespace {
constexpr long kDateLimit = 4294967295L;  // dates are unsigned 32-bit values in the files
constexpr long kNumberLimit = INT_MAX;
}  // namespace

bool parse_message_line(std::u16string_view line, long format_date, bool wide, MessageLine& out) {
  if (format_date > 20070706) {
    RecordFields r(line, wide);
    long date = 0, number = 0;
    if (!leading_number(next_word(r, line.size()), kDateLimit, date)) return false;
    if (!leading_number(next_word(r, line.size()), kNumberLimit, number)) return false;
    out.date = date;
    out.number = number;
    out.length = 0;
    if (wide) {
      out.text = r.text();
    } else {
      size_t i = r.pos();
      while (i < line.size() && is_blank(line[i])) ++i;
      size_t end = line.find(u'\t', i);
      if (end == std::u16string_view::npos) end = line.size();
      out.text.assign(line.substr(i, end - i));
      while (!out.text.empty() && out.text.back() == u'\r') out.text.pop_back();
    }
    return true;
  }
  // Older layout: number, length, "text", digit field, date.
  RecordFields r(line, true);
  long number = 0, length = 0, date = 0;
  if (!leading_number(next_word(r, line.size()), kNumberLimit, number)) return false;
  if (!leading_number(next_word(r, line.size()), kNumberLimit, length)) return false;
  const size_t q1 = line.find(u'"', r.pos());
  if (q1 == std::u16string_view::npos) return false;
  const size_t q2 = line.find(u'"', q1 + 1);
  if (q2 == std::u16string_view::npos) return false;
  const std::u16string_view rest = line.substr(q2 + 1);
  RecordFields tail(rest, true);
  long unused = 0;
  if (!leading_number(next_word(tail, rest.size()), LONG_MAX, unused)) return false;
  if (!leading_number(next_word(tail, rest.size()), kDateLimit, date)) return false;
  out.number = number;
  out.length = length;
  out.date = date;
  out.text.assign(line.substr(q1 + 1, q2 - q1 - 1));
  return true;
}

bool is_menu_section_line(std::u16string_view line) { return line.size() >= 2 && line[0] == u'$' && line[1] == u'$'; }

bool parse_menu_line(std::u16string_view line, bool wide, MenuLine& out) {
  RecordFields r(line, wide);
  long date = 0;
  if (!leading_number(next_word(r, line.size()), INT_MAX, date)) return false;
  std::u16string key = next_word(r, line.size());
  if (key.empty()) return false;
  out.date = date;
  out.key = std::move(key);
  out.text = r.text();
  return true;
}

bool valid_record_date(long d) {
  if (d <= 0) return false;
  const long year = d / 10000;
  const long month = d / 100 % 100;
  const long day = d % 100;
  if (month < 1 || month > 12) return false;
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  long last = kDays[month - 1];
  if (month == 2 && year != 0 && year % 4 == 0) last = 29;
  return day >= 1 && day <= last;
}

}  // namespace bk
