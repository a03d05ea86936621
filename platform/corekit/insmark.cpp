// The insertion mark: a small square with a cross in an overlay of its own,
// drawn a fixed number of pixels wide whatever the zoom.
#include "corekit.h"
#include "viewkit.h"

namespace {
constexpr int kInsertOverlay = 12;
constexpr int kHalfPixels = 6;
struct Mark {
  bool on = false;
  float x = 0, y = 0;
};
Mark g_mark;
}  // namespace

extern "C" {

void cut_insmar(int on, float x, float y) {
  drw_clear_temp_geo(kInsertOverlay);
  g_mark.on = on != 0;
  if (!g_mark.on) return;
  g_mark.x = x;
  g_mark.y = y;
  float h = 0;
  cg_get_udist(kHalfPixels, &h);
  if (!(h > 0)) h = 1;
  const int overlay = inq_ovl();
  set_ovl(kInsertOverlay);
  const float xs[] = {x - h, x + h, x + h, x - h};
  const float ys[] = {y - h, y - h, y + h, y + h};
  cg_polygon(xs, ys, 4, 0);
  cg_line(x - h, y - h, x + h, y + h);
  cg_line(x - h, y + h, x + h, y - h);
  set_ovl(overlay);
}

int cut_insmar_at(float* x, float* y) {
  if (!g_mark.on) return 0;
  if (x) *x = g_mark.x;
  if (y) *y = g_mark.y;
  return 1;
}

}  // extern "C"
