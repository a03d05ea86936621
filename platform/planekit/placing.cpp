// Placing part points on the plate and the leads of tube contours.
#include <cmath>

#include "planekit.h"

extern "C" {

void geo_coordin(float x0, float y0, float sn, float cs, int mirror, float* x, float* y) {
  if (!x || !y) return;
  double px = *x, py = mirror ? -double(*y) : double(*y);
  *x = float(x0 + px * cs - py * sn);
  *y = float(y0 + px * sn + py * cs);
}

}  // extern "C"
