// Drawing of cutting paths: a path as a point list with arcs, direction
// arrows along lines and arcs, and kerf marks on the side the kerf goes.
// Sizes follow the screen: an arrow is cg_get_udist(8) long, a kerf mark
// half of that. Side -1 marks the left of the direction of travel, +1 the
// right, 0 none.
#include <cmath>
#include <vector>

#include "corekit.h"
#include "viewkit.h"

namespace {

float arrow_size() {
  float a = 0;
  cg_get_udist(8, &a);
  return a > 0 ? a : 1;
}

// An arrow head at (x, y) pointing along the unit direction (ux, uy).
void head(float x, float y, double ux, double uy, float size) {
  const double c = std::cos(0.45), s = std::sin(0.45);
  // Back along the direction, turned by +-0.45 rad.
  const double bx = -ux, by = -uy;
  const double lx = bx * c - by * s, ly = bx * s + by * c;
  const double rx = bx * c + by * s, ry = -bx * s + by * c;
  cg_line(x, y, float(x + lx * size * 0.6), float(y + ly * size * 0.6));
  cg_line(x, y, float(x + rx * size * 0.6), float(y + ry * size * 0.6));
}

// A kerf mark at (x, y) across the unit direction (ux, uy), on the side.
void kerf_mark(float x, float y, double ux, double uy, int side, float size) {
  if (side == 0) return;
  // Left of (ux, uy) is (-uy, ux).
  const double nx = side < 0 ? -uy : uy, ny = side < 0 ? ux : -ux;
  cg_line(x, y, float(x + nx * size * 0.5), float(y + ny * size * 0.5));
}

bool unit(double dx, double dy, double& ux, double& uy) {
  const double l = std::hypot(dx, dy);
  if (!(l > 1e-9)) return false;
  ux = dx / l;
  uy = dy / l;
  return true;
}

}  // namespace

extern "C" {

void cut_draw_string(const RealPoint* pts, int n, int style) {
  if (!pts || n < 2) return;
  const float w = inq_line_width();
  // The background pass lies a little wider under the path.
  if (style == 1) set_line_width(w + 2);
  cg_string_aP(pts, n);
  set_line_width(w);
}

void n_erolin(float x1, float y1, float x2, float y2) {
  double ux, uy;
  if (!unit(double(x2) - x1, double(y2) - y1, ux, uy)) return;
  const float mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
  const int type = inq_line_type();
  set_line_type(0);
  head(mx, my, ux, uy, arrow_size());
  set_line_type(type);
}

void n_erolin_gc(float x1, float y1, float x2, float y2, int side) {
  double ux, uy;
  if (!unit(double(x2) - x1, double(y2) - y1, ux, uy)) return;
  const float a = arrow_size();
  cg_line(x1, y1, x2, y2);
  head(x2, y2, ux, uy, a);
  kerf_mark((x1 + x2) / 2, (y1 + y2) / 2, ux, uy, side, a);
}

void n_eroarc(float cx, float cy, int direction, float x, float y, int side) {
  // The tangent of a counter-clockwise arc at (x, y) is the radius turned left.
  double ux, uy;
  if (!unit(double(x) - cx, double(y) - cy, ux, uy)) return;
  const double tx = direction < 0 ? uy : -uy, ty = direction < 0 ? -ux : ux;
  const float a = arrow_size();
  head(x, y, tx, ty, a);
  kerf_mark(x, y, tx, ty, side, a);
}

void n_eropol_gc(const RealPoint* pts, int n, int side) {
  if (!pts || n < 2 || side == 0) return;
  const float a = arrow_size();
  const float w = inq_line_width();
  set_line_width(1);
  float px = pts[0].x, py = pts[0].y;
  for (int i = 1; i < n; ++i) {
    if (pts[i].x == FLARC && i + 3 < n) {
      const float r = pts[i + 1].x, d = pts[i + 1].y;
      const float cx = pts[i + 2].x, cy = pts[i + 2].y, ex = pts[i + 3].x, ey = pts[i + 3].y;
      // The mark stands at the middle of the arc.
      const double a0 = std::atan2(double(py) - cy, double(px) - cx);
      double sw = std::atan2(double(ey) - cy, double(ex) - cx) - a0;
      const int dir = d < 0 ? -1 : 1;
      if (dir > 0) {
        while (sw <= 0) sw += 2 * M_PI;
      } else {
        while (sw >= 0) sw -= 2 * M_PI;
      }
      const double am = a0 + sw / 2;
      const float mx = float(cx + std::fabs(r) * std::cos(am)), my = float(cy + std::fabs(r) * std::sin(am));
      double ux, uy;
      if (unit(double(mx) - cx, double(my) - cy, ux, uy)) {
        const double tx = dir < 0 ? uy : -uy, ty = dir < 0 ? -ux : ux;
        kerf_mark(mx, my, tx, ty, side, a);
      }
      px = ex, py = ey;
      i += 3;
      continue;
    }
    if (vx_is_arc_marker(pts[i].x)) continue;
    double ux, uy;
    if (unit(double(pts[i].x) - px, double(pts[i].y) - py, ux, uy))
      kerf_mark((px + pts[i].x) / 2, (py + pts[i].y) / 2, ux, uy, side, a);
    px = pts[i].x, py = pts[i].y;
  }
  set_line_width(w);
}

}  // extern "C"
