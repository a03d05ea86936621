// The text of lesson list files: lines "name$explanation".
#include "lessonui.h"

namespace lu {
namespace {
std::u16string trim(std::u16string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == u' ' || s[a] == u'\t' || s[a] == u'\r' || s[a] == u'\n')) ++a;
  while (b > a && (s[b - 1] == u' ' || s[b - 1] == u'\t' || s[b - 1] == u'\r' || s[b - 1] == u'\n')) --b;
  return std::u16string(s.substr(a, b - a));
}
}  // namespace

std::u16string system_list_name(int country) {
  switch (country) {
    case 7:
    case 34:
    case 46:
    case 49:
      return u"TUTOR_SYS_RU.LST";
    case 86:
      return u"TUTOR_SYS_CHS.LST";
    case 90:
      return u"TUTOR_SYS_TR.LST";
    case 972:
      return u"TUTOR_SYS_HEA.LST";
    default:
      return u"Tutor_sys.lst";
  }
}

bool parse_list_line(std::u16string_view line, LessonRow& row) {
  if (line.size() > 260) line = line.substr(0, 260);
  row = LessonRow();
  size_t d = line.find(u'$');
  row.name = trim(line.substr(0, d));
  std::u16string expl = d == std::u16string_view::npos ? std::u16string() : std::u16string(line.substr(d + 1));
  row.shown = row.name;
  for (int round = 0; round < 2; ++round) {
    size_t e = expl.find(u'$');
    if (e == std::u16string::npos) break;
    row.shown = trim(std::u16string_view(expl).substr(0, e));
    expl = expl.substr(e + 1);
  }
  row.explanation = trim(expl);
  return !row.name.empty();
}

std::vector<LessonRow> parse_list_text(std::u16string_view text) {
  std::vector<LessonRow> rows;
  if (!text.empty() && text[0] == u'\uFEFF') text.remove_prefix(1);
  size_t pos = 0;
  while (pos < text.size() && rows.size() < 10000) {
    size_t end = text.find(u'\n', pos);
    if (end == std::u16string_view::npos) end = text.size();
    LessonRow r;
    if (parse_list_line(text.substr(pos, end - pos), r)) rows.push_back(std::move(r));
    pos = end + 1;
  }
  return rows;
}

std::u16string cut_lesson_name(const std::u16string& name, int country) {
  size_t d = name.find(u'.');
  if (d == std::u16string::npos && country == 86) d = name.find(u'\u3002');
  if (d == std::u16string::npos || d == 0) return name;
  return name.substr(0, d);
}

}  // namespace lu
