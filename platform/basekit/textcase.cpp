// Upper case of UTF-16 text (names, upper-case texts, macro texts): the letters
// of the Latin, Greek, Cyrillic and Armenian alphabets and the full-width
// Latin letters. Letters whose upper case takes more than one unit (such as
// the German sharp s) stay as they are.
#include "basekit.h"

namespace {

// In the ranges [first, last] where upper and lower case alternate, the
// upper-case letter sits on the even (or odd) code.
struct Alternating {
  char16_t first, last;
  bool upper_even;
};

constexpr Alternating kAlternating[] = {
    {0x0100, 0x012F, true},  {0x0132, 0x0137, true},  {0x0139, 0x0148, false}, {0x014A, 0x0177, true},
    {0x0179, 0x017E, false}, {0x0182, 0x0185, true},  {0x0187, 0x0188, false}, {0x018B, 0x018C, false},
    {0x0191, 0x0192, false}, {0x0198, 0x0199, true},  {0x01A0, 0x01A5, true},  {0x01A7, 0x01A8, false},
    {0x01AC, 0x01AD, true},  {0x01AF, 0x01B0, false}, {0x01B3, 0x01B6, false}, {0x01B8, 0x01B9, true},
    {0x01BC, 0x01BD, true},  {0x01CD, 0x01DC, false}, {0x01DE, 0x01EF, true},  {0x01F4, 0x01F5, true},
    {0x01F8, 0x021F, true},  {0x0222, 0x0233, true},  {0x0246, 0x024F, true},  {0x0370, 0x0373, true},
    {0x0376, 0x0377, true},  {0x03D8, 0x03EF, true},  {0x0460, 0x0481, true},  {0x048A, 0x04BF, true},
    {0x04C1, 0x04CE, false}, {0x04D0, 0x052F, true},  {0x1E00, 0x1E95, true},  {0x1EA0, 0x1EFF, true},
};

}  // namespace

extern "C" {

char16_t u16upper(char16_t c) {
  if (c < 0x80) return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
  if (c < 0x100) {
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return char16_t(c - 32);
    if (c == 0xFF) return 0x0178;
    if (c == 0xB5) return 0x039C;
    return c;
  }
  if (c == 0x0131) return u'I'; // dotless i
  if (c == 0x017F) return u'S'; // long s
  if (c == 0x01C6 || c == 0x01C9 || c == 0x01CC || c == 0x01F3) return char16_t(c - 2);
  if (c == 0x01C5 || c == 0x01C8 || c == 0x01CB || c == 0x01F2) return char16_t(c - 1);
  // Greek
  if (c >= 0x03B1 && c <= 0x03CB && c != 0x03C2) return char16_t(c - 32);
  if (c == 0x03C2) return 0x03A3; // final sigma
  if (c == 0x03AC) return 0x0386;
  if (c >= 0x03AD && c <= 0x03AF) return char16_t(c - 37);
  if (c == 0x03CC) return 0x038C;
  if (c == 0x03CD || c == 0x03CE) return char16_t(c - 63);
  // Cyrillic
  if (c >= 0x0430 && c <= 0x044F) return char16_t(c - 32);
  if (c >= 0x0450 && c <= 0x045F) return char16_t(c - 80);
  if (c == 0x04CF) return 0x04C0;
  // Armenian
  if (c >= 0x0561 && c <= 0x0586) return char16_t(c - 48);
  // Full-width Latin
  if (c >= 0xFF41 && c <= 0xFF5A) return char16_t(c - 32);
  for (const Alternating& a : kAlternating) {
    if (c < a.first || c > a.last) continue;
    bool even = (c & 1) == 0;
    if (even != a.upper_even) return char16_t(c - 1); // the lower-case letter follows its upper case
    return c;
  }
  return c;
}

void u16upper_str(wchar16* s) {
  if (!s) return;
  for (; *s; ++s) *s = u16upper(*s);
}

}  // extern "C"

namespace bk {
std::u16string upper(std::u16string_view s) {
  std::u16string r(s);
  for (char16_t& c : r) c = u16upper(c);
  return r;
}
}  // namespace bk
