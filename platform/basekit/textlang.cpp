// Font names and the language of a text, for the text commands.
#include "basekit.h"

extern "C" {

int get_font_name(wchar16* face, int cap, int weight_hint) {
  // The outline font the text commands start from: a plain sans face that
  // the system's font matching finds everywhere.
  static const char16_t bold[] = u"Tahoma", plain[] = u"Courier New";
  const char16_t* name = weight_hint >= 700 ? bold : plain;
  if (!face || cap <= 0) return 0;
  int k = 0;
  for (; name[k] && k < cap - 1; ++k) face[k] = name[k];
  face[k] = 0;
  return k;
}

int check_chs_lang(const wchar16* text) {
  if (!text) return 0;
  for (const wchar16* p = text; *p; ++p) {
    const unsigned c = *p;
    // CJK ideographs, their extension A, compatibility ideographs, CJK
    // symbols and full-width forms mark a Chinese text.
    if ((c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0xF900 && c <= 0xFAFF) ||
        (c >= 0x3000 && c <= 0x303F) || (c >= 0xFF00 && c <= 0xFFEF))
      return 4;
  }
  return 0;
}

}  // extern "C"
