// Independent geometry the nesting tests check placements with.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "basekit.h"
#include "outlines.h"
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

// Outline k of placement i as the order holds it on the plate.
inline Poly placed_outline(int i, int k = 0) {
  RealPoint* p = nullptr;
  const int n = ord_getpin(i, k, &p);
  Poly r(p, p + std::max(0, n));
  utl_free(p);
  return r;
}

// Smallest distance between two outlines, 0 when they cross or one holds
// the other.
inline double outline_gap(const Poly& a, const Poly& b) {
  auto o = [](RealPoint u, RealPoint v, RealPoint w) {
    return (double(v.x) - u.x) * (double(w.y) - u.y) - (double(v.y) - u.y) * (double(w.x) - u.x);
  };
  auto cross = [&](RealPoint p, RealPoint q, RealPoint r, RealPoint s) {
    return ((o(p, q, r) > 0) != (o(p, q, s) > 0)) && ((o(r, s, p) > 0) != (o(r, s, q) > 0));
  };
  if (inside(a[0], b) || inside(b[0], a)) return 0;
  double g = 1e30;
  for (size_t i = 0; i + 1 < a.size(); ++i)
    for (size_t j = 0; j + 1 < b.size(); ++j) {
      if (cross(a[i], a[i + 1], b[j], b[j + 1])) return 0;
      g = std::min({g, seg_dist(a[i], b[j], b[j + 1]), seg_dist(b[j], a[i], a[i + 1])});
    }
  return g;
}

}  // namespace nesttest
