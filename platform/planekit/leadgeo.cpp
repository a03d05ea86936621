// Straight and arc leads at a contour point.
#include <cmath>

#include "planekit.h"
#include "planekit_internal.h"

namespace {

// The unit normal towards the scrap side of the contour.
void scrap_normal(float dx, float dy, int d, int c, double* nx, double* ny) {
  bool right = (c == 0 && d == 1) || (c != 0 && d == -1);
  if (right) {
    *nx = dy;
    *ny = -dx;
  } else {
    *nx = -dy;
    *ny = dx;
  }
}

bool unit(float dx, float dy, double* ux, double* uy) {
  double l = std::hypot(double(dx), double(dy));
  if (!(l > 1e-12) || !std::isfinite(l)) return false;
  *ux = dx / l;
  *uy = dy / l;
  return true;
}

}  // namespace

extern "C" {

void geo_appstr(int side, float x, float y, float dx, float dy, float angle, float length, int d, int c,
                float* xs, float* ys, float* px, float* py, int* error) {
  if (error) *error = 0;
  double tx, ty;
  if (!unit(dx, dy, &tx, &ty) || !(length >= 0) || !(angle >= 0 && angle <= 180)) {
    if (error) *error = 1;
    return;
  }
  double nx, ny;
  scrap_normal(float(tx), float(ty), d, c, &nx, &ny);
  double a = double(angle) * pk::kPi / 180.0;
  double along = side == 1 ? -std::cos(a) : std::cos(a);
  double fx = x + length * (nx * std::sin(a) + tx * along);
  double fy = y + length * (ny * std::sin(a) + ty * along);
  if (px) *px = float(fx);
  if (py) *py = float(fy);
  if (xs && ys) {
    xs[0] = x;
    ys[0] = y;
    xs[1] = float(fx);
    ys[1] = float(fy);
  }
}

void geo_apparc(int side, float x, float y, float dx, float dy, float r, float length, int d, int c, int* dir,
                float* cx, float* cy, float* ex, float* ey, int* error) {
  if (error) *error = 0;
  double tx, ty;
  if (!unit(dx, dy, &tx, &ty) || !(r > 0) || !(length > 0)) {
    if (error) *error = 1;
    return;
  }
  double nx, ny;
  scrap_normal(float(tx), float(ty), d, c, &nx, &ny);
  // Leaving the point along the travel (backwards for a lead-in) and turning
  // towards the scrap side: counter-clockwise when that side is on the left
  // of the way the arc leaves.
  double lx = side == 1 ? -tx : tx, ly = side == 1 ? -ty : ty;
  int sense = (lx * ny - ly * nx) > 0 ? 1 : -1;
  double ccx = x + r * nx, ccy = y + r * ny;
  double phi = std::min(double(length) / r, pk::kPi);
  double a0 = std::atan2(y - ccy, x - ccx) + sense * phi;
  if (dir) *dir = sense;
  if (cx) *cx = float(ccx);
  if (cy) *cy = float(ccy);
  if (ex) *ex = float(ccx + r * std::cos(a0));
  if (ey) *ey = float(ccy + r * std::sin(a0));
}

}  // extern "C"
