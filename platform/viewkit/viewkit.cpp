#include "viewkit.h"

#include <algorithm>
#include <cmath>

namespace {
struct View {
  int cx = 1, cy = 1;
  float x0 = 0, y0 = 0, w = 1000, h = 1000;
};
View g_view;

// Pixels per world unit and the world point at the screen's lower left.
void mapping(double& scale, double& ox, double& oy) {
  const View& v = g_view;
  scale = std::min(v.cx / double(v.w), v.cy / double(v.h));
  ox = v.x0 - (v.cx / scale - v.w) / 2;
  oy = v.y0 - (v.cy / scale - v.h) / 2;
}
}  // namespace

extern "C" {

void cg_resize(int cx, int cy) {
  g_view.cx = std::max(cx, 1);
  g_view.cy = std::max(cy, 1);
}

void cg_set_window(float x0, float y0, float width, float height) {
  g_view.x0 = x0;
  g_view.y0 = y0;
  g_view.w = std::max(width, 1e-6f);
  g_view.h = std::max(height, 1e-6f);
}

void cg_findwf(int x, int y, float* wx, float* wy) {
  double s, ox, oy;
  mapping(s, ox, oy);
  if (wx) *wx = float(ox + x / s);
  if (wy) *wy = float(oy + (g_view.cy - y) / s);
}

void cg_scrnxyf(float wx, float wy, int* sx, int* sy) {
  double s, ox, oy;
  mapping(s, ox, oy);
  if (sx) *sx = int(std::lround((wx - ox) * s));
  if (sy) *sy = int(std::lround(g_view.cy - (wy - oy) * s));
}

}  // extern "C"
