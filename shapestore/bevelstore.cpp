// The curve pickers of the bevel paths over the store's pickers.
#include "bevelstore.h"

#include "shapestore.h"

int pick_curve_pt(float x, float y, float tol, int* item, int* kind) {
  int i = -1, k = 0;
  float fx, fy, t;
  const int r = pick_curveP_1(RealPoint{x, y}, &i, &k, &fx, &fy, &t, tol);
  if (item) *item = r == 0 ? i : -1;
  if (kind) *kind = r == 0 ? k : 0;
  return r == 0 ? 0 : 1;
}

int pick_curve(float x, float y, float tol) {
  int i = -1;
  return pick_curve_pt(x, y, tol, &i, nullptr) == 0 ? i : -1;
}
