// Turning outlines into the frame of a drive direction.
#include "planekit.h"

void geo_rotate1(float px, float py, float c, float s, const float* x, const float* y, int n, float* ox, float* oy) {
  if (!x || !y || !ox || !oy) return;
  for (int i = 0; i < n; ++i) {
    if (x[i] >= 1e24f) {
      ox[i] = x[i];
      oy[i] = y[i];
      if (i + 1 < n) {  // the (radius, direction) pair
        ox[i + 1] = x[i + 1];
        oy[i + 1] = y[i + 1];
        ++i;
      }
      continue;
    }
    const double dx = double(x[i]) - px, dy = double(y[i]) - py;
    const double rx = dx * c + dy * s, ry = -dx * s + dy * c;
    ox[i] = float(rx + px);
    oy[i] = float(ry + py);
  }
}
