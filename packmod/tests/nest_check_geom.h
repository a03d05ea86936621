// Independent geometry the nesting tests check placements with.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "planekit.h"

namespace nesttest {

using Poly = std::vector<RealPoint>;

// Distance from p to the segment a-b.
inline double seg_dist(RealPoint p, RealPoint a, RealPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y, l = dx * dx + dy * dy;
  double t = l > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Whether p lies inside the closed polygon q (crossing count).
inline bool inside(RealPoint p, const Poly& q) {
  bool in = false;
  for (size_t i = 0, j = q.size() - 1; i < q.size(); j = i++)
    if ((q[i].y > p.y) != (q[j].y > p.y) && p.x < (q[j].x - q[i].x) * (p.y - q[i].y) / (q[j].y - q[i].y) + q[i].x)
      in = !in;
  return in;
}

}  // namespace nesttest
