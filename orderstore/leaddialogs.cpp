// Field layouts, checks and texts that the lead parameter dialogs use.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "leads.h"
#include "module_ids.h"
#include "orddefaults.h"
#include "prefkit.h"

namespace {

// The fields a kind shows, in parameter order (see get_lead_values).
enum Field { F_LENGTH = 0, F_LENGTH2 = 1, F_RADIUS = 2, F_GAP = 3, F_ANGLE = 4 };

// The place of a field in the list is the index of its value in the stored parameters, so saving,
// loading and defaults must all use this one layout. Kind 14, for example, keeps the angle in
// value 0, the length in 1 and the second length in 2. Kinds without a case of their own have the
// second length only.
std::vector<Field> kind_fields(int kind, int side) {
  const bool out = side != 0;
  switch (kind) {
    case 1: return {};
    case 2: return {F_LENGTH};
    case 3: return {F_ANGLE, F_LENGTH};
    case 4: return {F_RADIUS, F_LENGTH};
    case 6:
    case 9:
      if (out) return {};
      return {F_LENGTH2, F_GAP};
    case 10:
    case 13: return {F_LENGTH, F_LENGTH2};
    case 11:
    case 14: return {F_ANGLE, F_LENGTH, F_LENGTH2};
    case 12:
    case 15: return {F_RADIUS, F_LENGTH, F_LENGTH2};
    case 16: return {F_ANGLE, F_LENGTH2};
    case 17:
      if (out) return {};
      return {F_LENGTH, F_LENGTH2, F_GAP};
    default: return {F_LENGTH2};
  }
}

// A lead-out keeps its gap after the parameters (not kind 17).
bool has_gap_after(int kind, int side) { return side != 0 && kind != 17; }

}  // namespace

extern "C" {

// Returns the number of parameters; either array may be null when only the count or the other
// array is wanted. The decimal digits of the shape code are read left to right: kind 12 has 231,
// giving digits 2, 3, 1 and labels 11064, 11065, 11063.
int cut_cutext(int side, int kind, int* labels, int* digits) {
  int n = 0;
  auto add = [&](int digit, int label) {
    if (labels) labels[n] = label;
    if (digits) digits[n] = digit;
    ++n;
  };
  if (kind >= 64) {
    add(4, 9583);
    add(4, 9584);
    if (side != 0) add(2, 9585);
    return n;
  }
  int code = n_inq_kutkod(kind);
  char text[16];
  std::snprintf(text, sizeof text, "%d", code);
  // A code of 0 means no parameters; without this test its text "0" would add a field.
  if (code > 0)
    for (const char* p = text; *p; ++p) add(*p - '0', 11062 + (*p - '0'));
  // The gap of a lead-out comes after the shape's own parameters, so its index equals the
  // lead-in's parameter count.
  if (side != 0) add(5, 11068);
  return n;
}

// Returns 0 when the values are accepted, otherwise the code of the first rule broken, from which
// callers derive the message number. The array must hold as many values as cut_cutext counts for
// the kind and side.
int a_tinout(int kind, int side, const float* values) {
  if (!values) return 0;
  int digits[8];
  int n = cut_cutext(side, kind, nullptr, digits);
  if (kind >= 64) return 0;
  for (int k = 0; k < n; ++k) {
    float v = values[k];
    if (v >= 10000.0f) return 0;
    switch (digits[k]) {
      case 2:
        if (!(v > 0)) return 2;
        break;
      case 3:
        if (v < 0) return 1;
        break;
      case 4:
        // Kind 16 takes angles from -170 to 170. The other kinds need more than 10 and at most
        // 170, so 10 is refused and 10.5 passes.
        if (kind == 16) {
          if (std::fabs(v) > 170) return 3;
        } else if (!(v > 10 && v <= 170)) {
          return 3;
        }
        break;
      case 5:
        if (v < 0) return 4;
        break;
      default:
        break;
    }
  }
  if (side != 0 && (kind == 5 || kind == 8 || kind == 16)) {
    // Asking for side 0 leaves the gap out of the count, so np is the gap's index. For kind 5 a
    // length of 10 with a gap of 2 gives code 5, while 10 with a gap of 0 passes.
    int np = cut_cutext(0, kind, nullptr, digits);
    float gap = values[np];
    for (int k = 0; k < np; ++k)
      if ((digits[k] == 1 || digits[k] == 3) && values[k] > 0.01f && gap > 0.01f) return 5;
  }
  return 0;
}

void save_lead_values(int, int side, int kind, float* out, float length, float length2, float radius, float gap,
                      float angle) {
  if (!out) return;
  for (int k = 0; k < 4; ++k) out[k] = 0;
  // The order must match the Field enum, because the layout entries are used as indexes into this
  // array.
  const float field[5] = {length, length2, radius, gap, angle};
  std::vector<Field> f = kind_fields(kind, side);
  size_t k = 0;
  for (; k < f.size() && k < 4; ++k) out[k] = field[f[k]];
  // The loop leaves k at the first free place, which is where a lead-out's gap belongs. Kind 12 is
  // thus stored as radius, length, second length, gap.
  if (has_gap_after(kind, side) && k < 4) out[k] = gap;
}

void a_defcio(int entry, float* params, int side) {
  if (!params) return;
  // All four values are cleared first, so the caller's array must have room for four even when the
  // kind uses fewer.
  for (int k = 0; k < 4; ++k) params[k] = 0;
  // An entry of the user's lead database wins over the field defaults.
  const bool out = side != 0;
  const bool user = entry >= 64;
  // Entries from 64 on are the user's own leads, numbered from 0 in their separate tables.
  const int e = user ? entry - 64 : entry;
  int n = user ? (out ? get_UserKaroutUser(e) : get_UserKarinUser(e)) : (out ? get_UserKarout(e) : get_UserKarin(e));
  const float* v =
      user ? (out ? get_UserDecoutUser(e) : get_UserDecinUser(e)) : (out ? get_UserDecout(e) : get_UserDecin(e));
  if (n > 0 && v) {
    // A user's own lead-in has three values, so a longer stored list is cut there; the other cases
    // may fill all four.
    int limit = user ? (out ? 4 : 3) : 4;
    for (int k = 0; k < n && k < limit; ++k) params[k] = v[k];
    return;
  }
  if (entry >= 64) {
    const float user[4] = {1, 90, 0, 0};
    for (int k = 0; k < (side != 0 ? 4 : 3); ++k) params[k] = user[k];
    return;
  }
  // The user's default of each field, by the kind's field layout.
  const float def[5] = {get_UserRealValue(9, nullptr), get_UserRealValue(6, nullptr), get_UserRealValue(7, nullptr), get_UserRealValue(10, nullptr), get_UserRealValue(8, nullptr)};
  std::vector<Field> f = kind_fields(entry, 0);
  size_t k = 0;
  for (; k < f.size() && k < 4; ++k) params[k] = def[f[k]];
  // The gap default goes into the next free place. Kinds 5 and 8 get 0 because a_tinout refuses a
  // lead-out that has both a length and a gap.
  if (k < 4) params[k] = (entry == 5 || entry == 8) ? 0.0f : get_UserRealValue(10, nullptr);
}

}  // extern "C"

namespace {

// Dialog field numbers of check_leads_params and their defaults.
constexpr int kFieldAngle = 1;
constexpr int kFieldGap = 4;
// These field numbers are not those of the Field enum: 0 is the radius, 1 the angle, 2 the second
// length, 3 the length and 4 the gap. Mixing the two numberings would fetch another field's
// default.
float field_default(int field, int side) {
  switch (field) {
    case 0: return get_UserRealValue(7, nullptr);
    case 1: return get_UserRealValue(8, nullptr);
    case 2: return get_UserRealValue(6, nullptr);
    case 3: return get_UserRealValue(9, nullptr);
    case 4: return side != 0 ? 0.0f : get_UserRealValue(10, nullptr);
    default: return 0;
  }
}

// A typed parameter: a plain number, or a factor of the radius ("1.2*R",
// "R", "-0.5 r"). False when the text is neither.
bool parse_param(const std::u16string& text, double* v, bool* relative) {
  size_t i = 0, n = text.size();
  auto blanks = [&] {
    while (i < n && (text[i] == u' ' || text[i] == u'\t')) ++i;
  };
  blanks();
  int sign = 1;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) {
    if (text[i] == u'-') sign = -1;
    ++i;
    blanks();
  }
  std::string digits;
  bool point = false;
  while (i < n) {
    char16_t c = text[i];
    if (c >= u'0' && c <= u'9') {
      digits += char(c);
    } else if (c == u'.' || c == u'\u3002') {
      // The ideographic full stop is taken as a decimal point too; a second point of either form
      // refuses the text.
      if (point) return false;
      point = true;
      digits += '.';
    } else {
      break;
    }
    ++i;
  }
  blanks();
  bool star = i < n && text[i] == u'*';
  if (star) {
    ++i;
    blanks();
  }
  *relative = i < n && (text[i] == u'R' || text[i] == u'r');
  if (*relative) ++i;
  blanks();
  // Anything left over refuses the text, so "1.2 mm" fails. The star is optional before R, but a
  // star without R is refused.
  if (i != n) return false;
  if (star && !*relative) return false;
  bool has_digit = digits.find_first_of("0123456789") != std::string::npos;
  if (!has_digit) {
    // Without digits only a bare R is accepted, as factor 1 or -1 by its sign; a lone point is
    // refused even before R.
    if (!*relative || !digits.empty()) return false;
    *v = sign;  // a bare R
    return true;
  }
  *v = sign * std::strtod(digits.c_str(), nullptr);
  return true;
}

}  // namespace

extern "C" {

// Checks one typed field and stores it at values[index]. Returns 0 when it is accepted and -1 when
// it is refused; index must be 0 to 3, and the other values must already be filled in, since a
// built-in kind is checked as a whole.
int check_leads_params(int module, int input_kind, int side, int kind, float* values, int index, const wchar16* text,
                       int field, float* value) {
  if (!values || index < 0 || index > 3) return -1;
  const bool user = input_kind != 0 || kind >= 21;
  const float before = value ? *value : values[index];
  // A refused field shows the message and is set to the value given.
  auto refuse = [&](long message, float back) {
    krn_cd_message(1, message);
    values[index] = back;
    if (value) *value = back;
    return -1;
  };
  // A null text is handled as an empty one, which parse_param refuses, so the field falls back to
  // its default.
  std::u16string t = text ? text : u"";
  size_t lead_blanks = 0;
  while (lead_blanks < t.size() && t[lead_blanks] == u' ') ++lead_blanks;
  if (lead_blanks < t.size() && t[lead_blanks] == u'[') {
    // An attribute reference: the settings module's lead fields take one
    // (the cut resolves it); elsewhere a field takes numbers only.
    float ref = 0;
    if (module != APP_USER || user || !usr_chng_atr_value(t.c_str(), &ref))
      return refuse(11320, field_default(field, side));
    values[index] = ref;
    if (value) *value = ref;
    return 0;
  }
  double v = 0;
  bool relative = false;
  if (!parse_param(t, &v, &relative)) return refuse(11320, field_default(field, side));
  // A factor of 0 becomes a plain 0, because a stored value of exactly 1000 would not be read back
  // as relative.
  if (relative && std::fabs(v) < 0.0001) relative = false;
  if (v < 0 && field != kFieldGap) return refuse(11320, field_default(field, side));
  float f;
  if (relative) {
    // The factor is stored shifted by 1000 with its sign kept: 1.2*R becomes 1001.2 and -0.5*R
    // becomes -1000.5.
    f = float(v < 0 ? v - 1000.0 : v + 1000.0);
  } else {
    f = float(v);
    // Lengths of built-in kinds are kept in millimetres, so an inch entry of 2 is stored as about
    // 50.8. Angles, factors of R and the values of the user's own leads are not converted.
    if (get_UserMilim() == 0 && f < 10000.0f && !user && field != kFieldAngle) f = float(v * 25.400099);
  }
  if (user) {
    if (field == kFieldAngle && std::fabs(f) > 169.99f) return refuse(11320, 0);
    if (field == 0 && f < 0.01f) return refuse(11320, 1);
  }
  const float old = values[index];
  // The new value has to be in the array before the check, as a_tinout compares fields with each
  // other.
  values[index] = f;
  if (!user) {
    int code = a_tinout(kind, side, values);
    if (code) {
      // Back to the previous value, unless that was the refused one too.
      float back = std::fabs(before - f) > 0.01f ? before : field_default(field, side);
      values[index] = old;
      // The code is added to the message number, so code 2 shows 11142; only an angle refused for
      // kind 16 shows 11140 itself.
      return refuse((kind == 16 && code == 3) ? 11140 : 11140 + code, back);
    }
  }
  if (value) *value = f;
  return 0;
}

}  // extern "C"

namespace {

// The text of a parameter value in a dialog field.
std::u16string value_text(int module, int cls, float v, bool angle) {
  const bool inch = get_UserMilim() == 0;
  char buf[48];
  // The settings module: a reference as its key, a length in the user's
  // unit; only a small hole's relative value shows as its factor (below).
  if (module == APP_USER && !(cls == 3 && std::fabs(v) > 1000.0f && std::fabs(v) < 10000.0f)) {
    wchar16 t[48] = {0};
    usr_form_atr_val(v, angle ? 0 : 1, t, 48);
    return t;
  }
  // Two stored forms are told apart by size: from 10000 on a value is a reference, and for small
  // holes one beyond 1000 either way is a factor of the radius.
  if (v >= 10000.0f) {
    // A reference: shown as the value it names.
    v = pk_ref_value(v, nullptr);
  } else if (cls == 3 && ((module == APP_CUT && std::fabs(v) >= 1000.0f) ||
                          (module != APP_CUT && std::fabs(v) > 1000.0f))) {
    double factor = std::fabs(v) - 1000.0;
    std::snprintf(buf, sizeof buf, inch ? "%8.4f" : "%8.3f", factor);
    // The factor is rounded through its own text before the sign is put back. In millimetres
    // 1001.2 shows as 1.200 * R and -1000.5 as -0.500 * R.
    double back = std::strtod(buf, nullptr);
    std::snprintf(buf, sizeof buf, inch ? "%8.4f * R" : "%8.3f * R", v < 0 ? -back : back);
    return bk::from_utf8(buf);
  }
  // The Cut module shows stored millimetres in inches here, so 50.8 reads 2.0000; an angle keeps
  // its number.
  if (module == APP_CUT && inch && !angle) v = float(v * 0.039369926);
  if (module == APP_CUT && cls != 3)
    std::snprintf(buf, sizeof buf, "%10.4f", double(v));
  else
    std::snprintf(buf, sizeof buf, inch ? "%8.4f" : "%8.3f", double(v));
  return bk::from_utf8(buf);
}

void put_text(LeadFieldText* texts, int k, const std::u16string& t) {
  if (!texts) return;
  // Longer texts are cut to 31 characters, which leaves the last of 32 places for the terminator.
  size_t n = std::min<size_t>(t.size(), 31);
  for (size_t i = 0; i < n; ++i) texts[k][i] = t[i];
  texts[k][n] = 0;
}

}  // namespace

extern "C" {

// The reverse of save_lead_values: spreads the stored values over the separate field outputs and
// returns how many fields the kind shows. Each output pointer may be null, and null values count
// as zeros.
int get_lead_values(int module, int, int fresh, int cls, int side, int kind, int, float* values, LeadFieldText* texts,
                    float* length, float* length2, float* radius, float* gap, float* angle, int* i_length,
                    int* i_length2, int* i_radius, int* i_gap, int* i_angle) {
  float* out[5] = {length, length2, radius, gap, angle};
  int* idx[5] = {i_length, i_length2, i_radius, i_gap, i_angle};
  for (int k = 0; k < 5; ++k) {
    // A field the kind does not use keeps these marks: index -1 and a value of -100000, or 1000
    // for the angle.
    if (out[k]) *out[k] = k == F_ANGLE ? 1000.0f : -100000.0f;
    if (idx[k]) *idx[k] = -1;
  }
  // Every field's text starts from the user's default of that field.
  const float def[5] = {get_UserRealValue(9, nullptr), get_UserRealValue(6, nullptr), get_UserRealValue(7, nullptr), get_UserRealValue(10, nullptr), get_UserRealValue(8, nullptr)};
  // Class 0 is passed so that a default is never shown as a factor of a small hole's radius; the
  // loop at the end replaces the texts of the fields in use.
  for (int k = 0; k < 5; ++k) put_text(texts, k, value_text(module, 0, def[k], k == F_ANGLE));
  std::vector<Field> f = kind_fields(kind, side);
  if (has_gap_after(kind, side)) f.push_back(F_GAP);
  float v[4] = {0, 0, 0, 0};
  for (size_t k = 0; k < f.size() && k < 4; ++k) v[k] = values ? values[k] : 0.0f;
  // A fresh small-hole lead ignores most given values and starts relative to the radius: 1001.2
  // means 1.2*R for lead-in lengths, 1000.6 means 0.6*R for the radius, and lead-outs start at
  // 0.3*R. A lead-in's angle and gap stay as given.
  if (fresh == 1 && cls == 3) {
    for (size_t k = 0; k < f.size() && k < 4; ++k) {
      if (side != 0)
        v[k] = 1000.3f;
      else if (f[k] == F_LENGTH || f[k] == F_LENGTH2)
        v[k] = 1001.2f;
      else if (f[k] == F_RADIUS)
        v[k] = 1000.6f;
    }
  }
  int n = 0;
  for (size_t k = 0; k < f.size() && k < 4; ++k, ++n) {
    if (out[f[k]]) *out[f[k]] = v[k];
    if (idx[f[k]]) *idx[f[k]] = int(k);
    put_text(texts, f[k], value_text(module, cls, v[k], f[k] == F_ANGLE));
  }
  return n;
}

int get_user_lead_values(int module, int, int, int cls, int, int, float* values, LeadFieldText* texts, float* first,
                         float* second, float* third, int* user_no) {
  float v[3] = {1, 90, 0};
  if (values)
    for (int k = 0; k < 3; ++k) v[k] = values[k];
  if (first) *first = v[0];
  if (second) *second = v[1];
  if (third) *third = v[2];
  // The first value carries the lead's number shifted by 100, so 103 gives number 3.
  if (user_no) *user_no = int(v[0]) - 100;
  // The entry's texts from its second value on.
  for (int k = 1; k < 3; ++k) put_text(texts, k - 1, value_text(module, cls, v[k], k == 1));
  return 3;
}

}  // extern "C"
