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

int add_inout(float length, int o, float x, float y, float dx, float dy, const float*, const float*, int, int kind,
              int side, int, float* ox, float* oy, int* on) {
  const double len = std::hypot(double(dx), double(dy));
  if (!(length > 0) || len == 0 || !ox || !oy || !on) return -1;
  const float ux = float(dx / len), uy = float(dy / len);
  const float dir = o < 0 ? -1.0f : 1.0f;
  // Inside normal.
  const float nx = -uy * dir, ny = ux * dir;
  if (kind == 2 || kind == 3) {
    const float cx = x + length * nx, cy = y + length * ny;
    const float far_x = side == 1 ? cx - length * ux : cx + length * ux;
    const float far_y = side == 1 ? cy - length * uy : cy + length * uy;
    const float sx = side == 1 ? far_x : x, sy = side == 1 ? far_y : y;
    const float ex = side == 1 ? x : far_x, ey = side == 1 ? y : far_y;
    const float px[5] = {sx, 1e25f, length, cx, ex}, py[5] = {sy, 0, dir, cy, ey};
    for (int k = 0; k < 5; ++k) {
      ox[k] = px[k];
      oy[k] = py[k];
    }
    *on = 5;
    return 0;
  }
  const float fx = x + length * nx, fy = y + length * ny;
  ox[0] = side == 1 ? fx : x;
  oy[0] = side == 1 ? fy : y;
  ox[1] = side == 1 ? x : fx;
  oy[1] = side == 1 ? y : fy;
  *on = 2;
  return 0;
}

}  // extern "C"
