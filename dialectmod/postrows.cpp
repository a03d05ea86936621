// Rows of a command group, number texts and the checks of the command and
// stations dialogs (no screen).
#include "postrows.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "basekit.h"
#include "ncpost.h"
#include "prefkit.h"

namespace dm {

namespace {

// Strips blanks and tabs only. A text of nothing else is emptied by the first loop, and the result
// is then empty.
std::u16string trim(std::u16string s) {
  while (!s.empty() && (s.back() == u' ' || s.back() == u'\t')) s.pop_back();
  size_t i = 0;
  while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
  return s.substr(i);
}

// Pads on the left to ten characters: "12.5" gets six blanks in front. A longer text is returned
// whole, not cut.
std::u16string right10(const std::string& s) {
  std::string t = s.size() < 10 ? std::string(10 - s.size(), ' ') + s : s;
  return bk::from_utf8(t);
}

}  // namespace

// Formats 0 to 2 share kFree; value_text tells the numeric format 2 apart from the texts.
unsigned char kind_of_format(int format) {
  switch (format) {
    case 0: case 1: case 2: return kFree;
    case 3: return kEnumText;
    case 4: return kEnumNumber;
    case 5: return kFixed;
    default: return kNone;
  }
}

void build_command_rows(RowModel& rows, int group, int post) {
  rows.clear();
  const int table = group_table(group, post);
  int n = post ? n_inq_com_num_item(table) : n_inq_pre_com_num_item(table);
  const bool fixed = post && group == 3;
  // Post group 3 has a set number of rows, so its items also skip the check for gaps below.
  if (fixed) n = 4;
  for (int item = 1; item <= n; ++item) {
    // Item numbers a table skips (the fixed roles leave gaps) are no rows.
    wchar16 probe[250];
    int a = 0, b = 0;
    // A negative result marks a gap in the table. The texts read here are thrown away.
    if (!fixed && (post ? n_inq_com_text_val(table, item, probe, &a, &b) : n_inq_pre_com_text_val(table, item, probe, &a, &b)) < 0)
      continue;
    const int format = post ? n_inq_com_format(table, item) : n_inq_pre_com_format(table, item);
    const int label = post ? n_inq_com_line_nmess(table, item) : n_inq_pre_com_line_nmess(table, item);
    if (label == 2370) continue;
    rows.labels.push_back(GetVexoMessage(label));
    rows.kinds.push_back(kind_of_format(format & 0xFFFF));
    // Keeps the real item number, as rows and items drift apart: if item 2 is skipped, row 1
    // (counting from 0) holds item 3.
    rows.items.push_back(item);
  }
}

bool converts(int group, int item, int post) {
  return post && get_UserMilim() == 0 && ncpost::is_length(group, item);
}

std::u16string number_text(float stored, bool inches) {
  if (!std::isfinite(stored)) stored = 0;
  char buf[64];
  if (inches) {
    float v = stored * kInchFactor;
    // Adding the tolerance lifts values that fall just short: 25.4 mm gives about 0.999996 and is
    // shown as 1. Four significant digits are printed, so 10 mm reads 0.3937.
    v = std::fabs(v) <= kInchTolerance ? 0.0f : v + kInchTolerance;
    std::snprintf(buf, sizeof buf, "%.4g", double(v));
    return right10(buf);
  }
  // The fewest significant digits that read back to the same float.
  for (int p = 6; p <= 9; ++p) {
    // For 1234567 six digits print 1.23457e+06, which reads back differently, so seven are used.
    // Nine digits are enough for any 32-bit float.
    std::snprintf(buf, sizeof buf, "%.*g", p, double(stored));
    if (std::strtof(buf, nullptr) == stored) break;
  }
  return right10(buf);
}

// Accepts a decimal comma, so "12,5" reads as 12.5, but the whole text must be a number: "12 mm"
// fails. stored may be null for a mere check.
bool read_number(const std::u16string& text, bool inches, float* stored) {
  std::string s = bk::to_utf8(trim(text));
  for (char& c : s)
    if (c == ',') c = '.';
  if (s.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (!end || *end != 0 || !std::isfinite(v) || std::fabs(v) > ncpost::kMaxItemValue) return false;
  float f = float(v);
  if (inches) f = f / kInchFactor + kInchTolerance;
  // The limit is tested again because the conversion from inches makes the value about 25 times
  // larger.
  if (!std::isfinite(f) || std::fabs(f) > ncpost::kMaxItemValue) return false;
  if (stored) *stored = f;
  return true;
}

std::u16string value_text(int group, int item, unsigned char kind, int post) {
  const int table = group_table(group, post);
  wchar16 text[250] = {0};
  int a = 0, b = 0;
  if (post) n_get_post_text_val(table, item, text, &a, &b);
  else n_inq_pre_com_text_val(table, item, text, &a, &b);
  switch (kind) {
    case kEnumNumber:
    case kEnumText: {
      wchar16 sel[250] = {0};
      // Items count from 1 here, but SelParamsEnum is given a position counted from 0.
      SelParamsEnum(group, item - 1, sel, post);
      return sel;
    }
    case kFree: {
      const int format = post ? n_inq_com_format(table, item) : n_inq_pre_com_format(table, item);
      if (format == 2) {
        const float v = post ? n_inq_com_int_val(table, item) : n_inq_pre_com_int_val(table, item);
        return number_text(v, converts(group, item, post));
      }
      return text;
    }
    case kFixed: return text;
    default: return u"";
  }
}

// The first match wins when a choice occurs twice.
int choice_position(const std::vector<std::u16string>& choices, const std::u16string& text, int none) {
  const std::u16string t = trim(text);
  for (size_t i = 0; i < choices.size(); ++i)
    if (trim(choices[i]) == t) return int(i);
  return none;
}

bool exclusivity_conflict(int group, int p, int q, float feed11, float feed1, float corner1) {
  int o = 0;
  using ncpost::whole_value;
  if (group == 8) o = whole_value(feed11) == 1 && whole_value(feed1) < 2 ? 1 : 0;
  else if (group == 4) o = whole_value(corner1);
  else return false;
  // Position 2 of group 4's row 1 lifts the conflict: with a corner value of 1 and p = 1, q = 0
  // gives 2 > 1 and true, while q = 2 gives 1 > 1 and false.
  if (group == 4 && p == 1 && q == 2) p = 0;
  return p + o > 1;
}

const StationGroup& station_group(int group) {
  static const StationGroup g[kStationGroups] = {
      {0, 2, 25, 40}, {3, 14, -1, -1}, {15, 20, -1, -1}, {21, 24, -1, -1}, {26, 28, -1, -1}, {29, 39, -1, -1}};
  // An unknown group gets group 0's entry instead of reading past the table; station_of rejects
  // such groups itself.
  return g[group >= 0 && group < kStationGroups ? group : 0];
}

// The run first to last comes first, then the extras. In group 0 buttons 1 to 3 give stations 0 to
// 2, button 4 gives 25, button 5 gives 40 and button 6 gives -1.
int station_of(int group, int button) {
  if (group < 0 || group >= kStationGroups || button < 1 || button > kStationButtons) return -1;
  const StationGroup& g = station_group(group);
  const int s = g.first + button - 1;
  if (s <= g.last) return s;
  if (s == g.last + 1 && g.extra1 != -1) return g.extra1;
  if (s == g.last + 2 && g.extra2 != -1) return g.extra2;
  return -1;
}

int station_buttons(int group) {
  int n = 0;
  for (int b = 1; b <= kStationButtons; ++b)
    if (station_of(group, b) >= 0) ++n;
  return n;
}

std::u16string routine_line(int routine) {
  // Routine 3 takes message 12611; anything outside 0 to 11 takes 12607.
  const int m = routine >= 0 && routine <= 11 ? 12608 + routine : 12607;
  return std::u16string(GetVexoMessage(12509)) + u"  : " + GetVexoMessage(m);
}

// Recognises a line by building each routine line anew and comparing whole texts, so it depends on
// the current message texts and must change together with routine_line.
bool routine_test(const std::u16string& text, int* routine) {
  if (text.empty()) return false;
  std::u16string t = text[0] == u'-' ? text.substr(1) : text;
  for (int n = 0; n <= 11; ++n)
    if (t == routine_line(n)) {
      if (routine) *routine = n;
      return true;
    }
  if (text == routine_line(12)) {
    if (routine) *routine = 12;
    return true;
  }
  return false;
}

std::vector<StationLine> station_lines(const std::vector<std::u16string>& rows) {
  std::vector<StationLine> out;
  for (const std::u16string& r : rows) {
    if (r.empty()) continue;
    int n = -1;
    const bool is = routine_test(r, &n);
    out.push_back({r, is, is ? n : -1});
  }
  return out;
}

std::u16string typed_name(const std::u16string& text) {
  std::u16string t = trim(text);
  if (t.size() > 64) t.resize(64);
  // Trimmed a second time because the cut at 64 units can leave a blank at the end.
  return trim(t);
}

std::u16string nc_attribute_text(const std::u16string& chosen) {
  // The comma test keeps a text that already reads "[DIS,GEN14]" from getting the prefix twice,
  // and the length test leaves "[]" alone.
  if (chosen.size() < 3 || chosen.front() != u'[' || chosen.back() != u']' || chosen.find(u',') != std::u16string::npos)
    return chosen;
  return u"[DIS," + chosen.substr(1);
}

}  // namespace dm
