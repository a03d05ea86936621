// The settings fields of the settings pages (shodef, moddef), the unit in
// force, and the information references that kind-3 settings may hold.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "prefkit.h"
#include "prefkit_internal.h"
#include "settingsmap.h"

namespace {

// The position is the family number minus one, and stored references carry that number: 80012 is
// family 8, entry 7, "MAT". Reordering the entries would make saved settings name other keys.
const char* const kRefPrefix[27] = {"ORD",  "MOD",  "PLT",  "PAR",  "POS",  "GEN",  "USR",  "MAT",  "TIM",
                                    "TMM",  "TMP",  "TMV",  "TMR",  "PST",  "MAC",  "INP",  "COM",  "BEV",
                                    "USR_", "MAT_", "TIM_", "TMM_", "TMP_", "TMR_", "PST_", "MAC_", "COM_"};

// The single-precision constant nearest 0.0001, used in double precision.
constexpr double kFamilyScale = double(0.0001f);
constexpr float kInchPerMm = 0.0393699259f;
// Added after the conversion in both directions, so a length that is shown and read back does not
// return to exactly the same value. This is why moddef compares texts before it converts anything.
constexpr float kInchSlack = 1e-6f;

// Longest text a field hands over (the page's buffer holds 128 units with
// the zero).
constexpr size_t kFieldMax = 127;

// moddef raises this only after it has stored a value; a refused or unchanged text leaves it as it
// was.
bool g_changed = false;

// While no unit is chosen get_UserMilim gives -1, which counts as millimetres here.
bool inches() { return get_UserMilim() == 0; }

std::u16string trim(std::u16string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == u' ' || s[a] == u'\t')) ++a;
  while (b > a && (s[b - 1] == u' ' || s[b - 1] == u'\t')) --b;
  return std::u16string(s.substr(a, b - a));
}

// "%10.3f"-style text without its padding and trailing zeros ("25.400" ->
// "25.4", "1.0000" -> "1", "-0.000" -> "0").
std::u16string number_text(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%10.*f", decimals, v);
  std::string s(buf);
  s.erase(0, s.find_first_not_of(' '));
  // Zeros are cut only when there is a decimal point; without this test "100" would shrink to "1".
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return bk::from_utf8(s);
}

// Reads a whole text as a number ("12", "-3.5", "+.25"); false for anything
// else, infinities and NaN included.
bool parse_number(const std::u16string& t, double& v) {
  std::string s = bk::to_utf8(t);
  if (!s.empty() && s[0] == '+') s.erase(0, 1);
  if (s.empty() || s[0] == '+') return false;
  const char* b = s.data();
  const char* e = b + s.size();
  auto r = std::from_chars(b, e, v);
  // The parse must reach the end of the text, so "12mm" and "1,5" are refused instead of being
  // read as 12 and 1. from_chars ignores the locale, so the decimal sign is the point under every
  // language setting.
  return r.ec == std::errc() && r.ptr == e && std::isfinite(v);
}

// Takes whole decimal numbers only: "2.0" fails because the parse stops at the point, and a number
// too large for a long fails through r.ec.
bool parse_int(const std::u16string& t, long& v) {
  std::string s = bk::to_utf8(t);
  if (!s.empty() && s[0] == '+') s.erase(0, 1);
  if (s.empty() || s[0] == '+') return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

std::u16string label_text(const SettingDescriptor& d) {
  const wchar16* t = GetVexoMessage(long(d.label));
  if (t && *t) return t;
  return bk::format("%s %u", d.kind == 1 || d.kind == 2 ? "UserInt" : "UserReal", unsigned(d.index));
}

// The label always fills the first "%s" of the message; a and b fill the next two with the refused
// text or the bounds, and stay empty where the message needs neither.
void refuse(long message, const SettingDescriptor& d, std::u16string_view a = {}, std::u16string_view b = {}) {
  bk::ui_host().message(1, pk::fill_message(message, {label_text(d), std::u16string(a), std::u16string(b)}));
}

}  // namespace

namespace pk {

// Works in one pass over the message text, so a "%s" inside an inserted argument stays as typed.
// Places without an argument become empty, and arguments without a place are dropped.
std::u16string fill_message(long number, std::initializer_list<std::u16string> args) {
  const wchar16* t = GetVexoMessage(number);
  std::u16string text = t ? t : u"";
  std::u16string out;
  auto arg = args.begin();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'%' && i + 1 < text.size() && text[i + 1] == u's') {
      if (arg != args.end()) out += *arg++;
      ++i;
    } else {
      out += text[i];
    }
  }
  if (text.empty())
    for (const auto& a : args) out += (out.empty() ? u"" : u" ") + a;
  return out;
}

bool value_accepted(uint8_t store, int index, double value) {
  if (!std::isfinite(value)) return false;
  const MapRow* r = map_row(store, index);
  if (!r) return unedited(store, index);
  if (store == kInt && value != std::floor(value)) return false;
  // Above 10000 such a setting can only hold a reference, so the row's bounds no longer apply. The
  // test runs on the narrowed float because that is what gets stored: 10000.0001 becomes 10000 as
  // a float, is no reference and is refused.
  if (store == kReal && ((r->described && r->kind == 3) || pk_feed_takes_ref(index)) && value > 10000.0)
    return value < 280000.0 && pk_is_ref(float(value)) != 0;  // families 1..27
  return value >= double(r->lo) && value <= double(r->hi);
}

}  // namespace pk

extern "C" {

// ---------------------------------------------------------------- references

int pk_ref_decode(float v, int* family, long* number) {
  const double value = v;
  // Only values of the families 1..27 are references; others (a damaged
  // file's 3.4e38 too) would not fit the integer parts.
  if (!(value >= 0.0 && value < 280000.0)) {
    if (family) *family = 0;
    if (number) *number = 0;
    return 0;
  }
  // The scale lies slightly below 0.0001, so 80012 gives 8.00119 and family 8 with number 12,
  // while 80000 gives 7.9999998 and family 7 with number 10000.
  const long k = long(value * kFamilyScale);
  const long n = long(value - 10000.0 * double(k));
  if (family) *family = int(k);
  if (number) *number = n;
  return k >= 1 && k <= 27 ? 1 : 0;
}

const char* pk_ref_prefix(int family) { return family >= 1 && family <= 27 ? kRefPrefix[family - 1] : nullptr; }

// The separate test against 10000 keeps plain numbers out; what remains is every value above 10000
// and below 280000.
int pk_is_ref(float v) { return std::isfinite(v) && v > 10000.0f && pk_ref_decode(v, nullptr, nullptr) ? 1 : 0; }

int pk_ref_key(float v, char* key, int cap) {
  if (!pk_is_ref(v)) return 0;
  int k = 0;
  long n = 0;
  pk_ref_decode(v, &k, &n);
  // A key longer than the buffer is cut to fit, yet the family is still returned.
  if (key && cap > 0) std::snprintf(key, size_t(cap), "%s%ld", kRefPrefix[k - 1], n);
  return k;
}

float pk_ref_encode(const wchar16* text) {
  std::u16string t = trim(text ? text : u"");
  if (t.size() >= 2 && t.front() == u'[' && t.back() == u']') t = trim(t.substr(1, t.size() - 2));
  const std::string s = bk::to_utf8(bk::upper(t));
  // The longest prefix that fits: "USR_5" is family 19, "USR5" family 7.
  int best = 0;
  size_t best_len = 0;
  for (int k = 1; k <= 27; ++k) {
    const size_t len = std::strlen(kRefPrefix[k - 1]);
    if (len > best_len && s.compare(0, len, kRefPrefix[k - 1]) == 0) {
      best = k;
      best_len = len;
    }
  }
  // At most four digits may follow the prefix, which keeps the number below 10000 so that it
  // cannot spill into the next family.
  if (!best || s.size() == best_len || s.size() - best_len > 4) return 0;
  long n = 0;
  for (size_t i = best_len; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return 0;
    n = n * 10 + (s[i] - '0');
  }
  if (n < 1 || n > 9999) return 0;
  // The largest result, 279999, is below 2^24, so the float holds each reference exactly.
  return float(10000L * best + n);
}

float pk_ref_value(float v, int* found) {
  if (found) *found = 0;
  if (!(v > 10000.0f) || !std::isfinite(v)) return v;
  int k = 0;
  long n = 0;
  // Reached by values from 280000 upwards; they resolve to 0 with found left at 0, unlike a
  // missing key, which gives 0 with found 1.
  if (!pk_ref_decode(v, &k, &n)) return 0;  // no family of that number: nothing to name
  char key[32];
  std::snprintf(key, sizeof key, "%s%ld", kRefPrefix[k - 1], n);
  double d = 0;
  const int r = GET_VAL_INFO(key, 0, &d);
  if (found) *found = 1;
  return r == 0 ? float(d) : 0.0f;
}

int usr_chng_atr_value(const wchar16* text, float* value) {
  const std::u16string t = trim(text ? text : u"");
  // The opening bracket is required here, although pk_ref_encode also takes a bare "MAT12".
  // Without the closing bracket no prefix matches and the text is refused.
  if (t.empty() || t.front() != u'[') return 0;
  const float ref = pk_ref_encode(t.c_str());
  if (ref <= 0) return 0;
  if (value) *value = ref;
  return 1;
}

int usr_form_atr_val(float value, int length, wchar16* text, int cap) {
  if (!text || cap <= 0) return 0;
  char key[32];
  std::u16string s;
  if (pk_ref_key(value, key, sizeof key)) {
    s = u"[" + bk::from_utf8(key) + u"]";
  } else {
    char buf[64];
    const bool inch = length && inches();
    // The padding is kept, unlike in shodef: 25.4 mm as a length in inches gives "  1.0000".
    std::snprintf(buf, sizeof buf, inch ? "%8.4f" : "%8.3f", double(inch ? value * kInchPerMm + kInchSlack : value));
    s = bk::from_utf8(buf);
  }
  return int(u16ncpy0(text, s.c_str(), size_t(cap)));
}

float get_UserRealValue(int index, int* found) {
  const float v = get_UserReal(index);
  const pk::MapRow* r = pk::map_row(pk::kReal, index);
  // Only kind-3 rows are resolved; in any other setting a value above 10000 is an ordinary number
  // and comes back unchanged.
  if (!r || !r->described || r->kind != 3) {
    if (found) *found = 0;
    return v;
  }
  return pk_ref_value(v, found);
}

// ---------------------------------------------------------------- the changed mark

void set_user_changed(int n) { g_changed = n != 0; }
int get_user_changed(void) { return g_changed ? 1 : 0; }

// ---------------------------------------------------------------- fields

int shodef(const SettingDescriptor* row, wchar16* text) {
  if (text) text[0] = 0;
  if (!row || !text || row->kind == 2) return 0;
  std::u16string s;
  if (row->kind == 1) {
    s = bk::format("%d", get_UserInt(int(row->index)));
  } else {
    const float v = get_UserReal(int(row->index));
    char key[32];
    if (row->kind == 3 && pk_ref_key(v, key, sizeof key)) {
      s = u"[" + bk::from_utf8(key) + u"]";
    } else if (row->flag == 1 && inches()) {
      s = number_text(double(v * kInchPerMm + kInchSlack), 4);
    } else {
      s = number_text(double(v), 3);
    }
  }
  return int(u16ncpy0(text, s.c_str(), kFieldMax + 1));
}

int moddef(const SettingDescriptor* table, int row, const int* attributeFlags, const wchar16* text, float* result) {
  // Only a negative row is caught. The caller must keep row inside the table, and attributeFlags,
  // when given, needs an entry for that same row.
  if (!table || row < 0) return -1;
  const SettingDescriptor& d = table[row];
  const int index = int(d.index);
  const bool integer = d.kind == 1 || d.kind == 2;
  auto current = [&] { return integer ? float(get_UserInt(index)) : get_UserReal(index); };
  // Filled before any check, so a refused or unchanged text still hands back the value in force.
  if (result) *result = current();
  if (d.kind == 2) return -1;  // options are the page's own business
  const std::u16string raw = text ? std::u16string(text) : std::u16string();
  if (raw.size() > kFieldMax) {
    refuse(113003, d);
    return -1;
  }
  const std::u16string t = trim(raw);
  wchar16 shown[kFieldMax + 1];
  shodef(&d, shown);
  // In inches 25.4 mm shows as "1", and reading that back would give about 25.4001, so merely
  // leaving the field would shift the setting.
  if (t == shown) return 0;  // what the field showed: the exact value stays

  if (d.kind == 1) {
    long v = 0;
    if (!parse_int(t, v)) {
      refuse(113001, d, t);
      return -1;
    }
    if (v < long(d.min) || (d.max < pk::kOpen && v > long(d.max))) {
      refuse(113002, d, number_text(d.min, 3), number_text(d.max, 3));
      return -1;
    }
    set_UserInt(index, int(v));
  } else {
    float v = 0;
    // A key typed without brackets counts as a reference too, so "mat12" is not rejected as a bad
    // number.
    if (!t.empty() && (t.front() == u'[' || pk_ref_encode(t.c_str()) != 0)) {
      const float ref = pk_ref_encode(t.c_str());
      if (d.kind != 3 || !attributeFlags || !attributeFlags[row]) {
        refuse(113006, d);
        return -1;
      }
      if (ref == 0) {
        refuse(113004, d, t);
        return -1;
      }
      v = ref;
    } else {
      double shown_value = 0;
      if (!parse_number(t, shown_value)) {
        refuse(113001, d, t);
        return -1;
      }
      const bool inch = d.flag == 1 && inches();
      double mm = inch ? shown_value / double(kInchPerMm) + double(kInchSlack) : shown_value;
      // A value that misses a bound by less than the shown precision is the
      // bound (what shodef shows of a value at its bound reads back a hair
      // outside it).
      const double slack = inch ? 0.00005 / double(kInchPerMm) : 0.0005;
      const double lo = d.min, hi = d.max;
      if (mm < lo && mm > lo - slack) mm = lo;
      if (d.max < pk::kOpen && mm > hi && mm < hi + slack) mm = hi;
      if (mm < lo || (d.max < pk::kOpen && mm > hi)) {
        std::u16string a = number_text(inch ? lo * double(kInchPerMm) : lo, inch ? 4 : 3);
        std::u16string b = d.max < pk::kOpen ? number_text(inch ? hi * double(kInchPerMm) : hi, inch ? 4 : 3) : u"";
        refuse(d.max < pk::kOpen ? 113002 : 113007, d, a, b);
        return -1;
      }
      // Stored as a plain number, 80012 would read back as the reference "MAT12"; exactly 10000 is
      // still a number.
      if (d.kind == 3 && mm > 10000.0) {
        refuse(113005, d);
        return -1;
      }
      v = float(mm);
    }
    set_UserReal(index, v);
  }
  set_user_changed(1);
  // Read again from the store, so the caller gets the value as it is held, not as it was typed.
  if (result) *result = current();
  return 1;
}

}  // extern "C"
