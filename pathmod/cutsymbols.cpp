// Symbols of stops and macros in the cutting-path drawing.
#include <string>

#include "cutentry.h"
#include "viewkit.h"

namespace {
constexpr int kStopColor = 4, kMacroColor = 5;
}

extern "C" {

void cut_mesmar(float x, float y) {
  // The colour index is shared drawing state, so it is put back after the mark.
  const int col = inq_color_indx();
  set_color_ind(kStopColor);
  cg_point_usr(x, y, 10);
  set_color_ind(col);
}

void cut_display_macro(float x, float y, int number, int heads, int below, float distance, int, int, long) {
  if (heads < 1) heads = 1;
  // Keeps k = 0 inside the loop's range, so (x, y) itself gets a symbol.
  if (below < 0 || below >= heads) below = 0;
  float r = 0;
  cg_get_udist(6, &r);
  // The negated test also turns a NaN radius into 1.
  if (!(r > 0)) r = 1;
  const std::u16string label = u"M" + [&] {
    std::u16string t;
    for (char ch : std::to_string(number)) t.push_back(char16_t(ch));
    return t;
  }();
  const int col = inq_color_indx();
  set_color_ind(kMacroColor);
  // With heads 3 and below 1, k runs -1, 0, 1: circles at y - distance, y and y + distance.
  for (int k = -below; k <= heads - below - 1; ++k) {
    const float cy = y + float(k) * distance;
    cg_circle(x, cy, r);
    cg_draw_text(x + 1.5f * r, cy + r, 2 * r, label.c_str());
  }
  set_color_ind(col);
}

}  // extern "C"
