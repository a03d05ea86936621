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

namespace pkt {

// Splits pairs into two arrays.
struct XY {
  std::vector<float> x, y;
  explicit XY(const std::vector<float>& p) {
    for (size_t i = 0; i + 1 < p.size(); i += 2) {
      x.push_back(p[i]);
      y.push_back(p[i + 1]);
    }
  }
  int n() const { return static_cast<int>(x.size()); }
};

// Closed square (x0, y0)-(x0+s, y0+s), counter-clockwise.
inline std::vector<float> square(float x0, float y0, float s) {
  return {x0, y0, x0 + s, y0, x0 + s, y0 + s, x0, y0 + s, x0, y0};
}

// A slot (stadium) of straight length l and radius r, counter-clockwise:
// from (0,-r) to (l,-r), half circle to (l,r), back to (0,r), half circle to (0,-r).
inline std::vector<float> slot(float l, float r) {
  std::vector<float> v = {0, -r, l, -r};
  arc_to(v, r, 1, l, 0, l, r);
  v.insert(v.end(), {0, r});
  arc_to(v, r, 1, 0, 0, 0, -r);
  return v;
}

inline const RealPoint* rp(const std::vector<float>& v) { return reinterpret_cast<const RealPoint*>(v.data()); }

}  // namespace pkt
