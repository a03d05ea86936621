// Small helpers shared by the planekit tests.
#pragma once
#include <cmath>
#include <vector>

#include "planekit.h"

namespace pkt {

constexpr double kPi = 3.14159265358979323846;

// A marker-list arc element: marker, (radius, direction), centre, end.
inline void arc_to(std::vector<float>& v, float r, float dir, float cx, float cy, float ex,
                   float ey) {
  v.insert(v.end(), {FLARC, 0.f, r, dir, cx, cy, ex, ey});
}

// Signed area of a closed polygon given as pairs (positive when counter-clockwise).
inline double shoelace(const float* p, int n) {
  double a = 0;
  for (int i = 0; i + 1 < n; ++i) a += double(p[2 * i]) * p[2 * i + 3] - double(p[2 * i + 2]) * p[2 * i + 1];
  return a / 2;
}

}  // namespace pkt
