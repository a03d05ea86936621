// The glyph provider of the text engine, the font chooser and the keyboard
// language. The core holds no fonts: the screen registers installed outline
// fonts, tests a provider of their own.
#include <cstdlib>
#include <cstring>
#include <string>

#include "basekit.h"
#include "corekit.h"

namespace {

KrnGlyphProvider g_provider{};
KrnFontChooser g_chooser = nullptr;
int g_language = -1;

// Language of a locale name such as "he_IL.UTF-8".
int language_of(const char* locale) {
  if (!locale || !*locale) return 0;
  const std::string l(locale, strnlen(locale, 2));
  if (l == "ar") return 1;
  if (l == "he" || l == "iw") return 13;
  if (l == "zh") return 4;
  if (l == "en" || l == "C" || l == "PO") return 9;
  if (l == "de") return 7;
  if (l == "fr") return 12;
  return 9;
}

}  // namespace

extern "C" {

void krn_set_glyph_provider(const KrnGlyphProvider* provider) {
  g_provider = provider ? *provider : KrnGlyphProvider{};
}

int krn_get_glyph(const KrnLogFont* font, wchar16 ch, float tolerance, KrnGlyph* out) {
  if (!out) return 0;
  *out = KrnGlyph{};
  if (!g_provider.glyph || !font) return 0;
  return g_provider.glyph(font, ch, tolerance, out);
}

void krn_free_glyph(KrnGlyph* glyph) {
  if (!glyph) return;
  utl_free(glyph->counts);
  utl_free(glyph->xy);
  *glyph = KrnGlyph{};
}

void krn_set_font_chooser(KrnFontChooser chooser) { g_chooser = chooser; }

int font_selection(KrnLogFont* font) { return font && g_chooser ? g_chooser(font) : 0; }

int krn_keyboard_language(void) {
  if (g_language >= 0) return g_language;
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
    if (const char* v = std::getenv(name); v && *v) return language_of(v);
  return 9;
}

void krn_set_keyboard_language(int language) { g_language = language; }

}  // extern "C"

namespace {
int g_tutor_mode = 0;
}

extern "C" {
int tutor_mode(void) { return g_tutor_mode || ifTutorRecordPlay() ? 1 : 0; }
void krn_set_tutor_mode(int on) { g_tutor_mode = on ? 1 : 0; }
}
