// Independent geometry the nesting tests check placements with.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "basekit.h"
#include "ordflat.h"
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

// Pairs of placements whose solids share area, counted independently of the
// kernel: outer edges crossing properly, or a point just inside an edge of
// one (0.05 from a quarter, the middle or three quarters of it) lying inside
// the other's outer outline, outside its holes and off its boundary. Boxes
// are swept along x, so that a long plate with many copies stays cheap.
inline int count_overlaps() {
  const int np = ord_inq_nparts();
  struct P {
    Poly outer;
    std::vector<Poly> holes;
    double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
    std::vector<RealPoint> samples;
  };
  std::vector<P> ps(static_cast<size_t>(np));
  for (int i = 0; i < np; ++i) {
    P& p = ps[size_t(i)];
    p.outer = placed_outline(i, 0);
    const int u = ord_inq_locin(i) - 1;
    for (int k = 1; u >= 0 && k <= ord_intpa(u); ++k) p.holes.push_back(placed_outline(i, k));
    double a = 0;
    for (size_t k = 0; k + 1 < p.outer.size(); ++k) {
      const RealPoint q = p.outer[k], r = p.outer[k + 1];
      a += double(q.x) * r.y - double(r.x) * q.y;
      p.x0 = std::min(p.x0, double(q.x)), p.x1 = std::max(p.x1, double(q.x));
      p.y0 = std::min(p.y0, double(q.y)), p.y1 = std::max(p.y1, double(q.y));
    }
    const double side = a > 0 ? 1 : -1;
    for (size_t k = 0; k + 1 < p.outer.size(); ++k) {
      const RealPoint q = p.outer[k], r = p.outer[k + 1];
      const double dx = double(r.x) - q.x, dy = double(r.y) - q.y, L = std::hypot(dx, dy);
      if (L < 0.2) continue;
      for (double t : {0.25, 0.5, 0.75})
        p.samples.push_back(RealPoint{float(q.x + t * dx - side * dy / L * 0.05),
                                      float(q.y + t * dy + side * dx / L * 0.05)});
    }
  }
  auto near_boundary = [](RealPoint v, const Poly& q) {
    for (size_t k = 0; k + 1 < q.size(); ++k)
      if (seg_dist(v, q[k], q[k + 1]) < 0.001) return true;
    return false;
  };
  auto in_solid = [&](RealPoint v, const P& q) {
    if (!inside(v, q.outer) || near_boundary(v, q.outer)) return false;
    for (const Poly& h : q.holes)
      if (inside(v, h) || near_boundary(v, h)) return false;
    return true;
  };
  auto proper = [](RealPoint a, RealPoint b, RealPoint c, RealPoint d) {
    auto o = [](RealPoint p, RealPoint q, RealPoint r) {
      return (double(q.x) - p.x) * (double(r.y) - p.y) - (double(q.y) - p.y) * (double(r.x) - p.x);
    };
    const double e = 1e-6;
    const double d1 = o(a, b, c), d2 = o(a, b, d), d3 = o(c, d, a), d4 = o(c, d, b);
    return ((d1 > e && d2 < -e) || (d1 < -e && d2 > e)) && ((d3 > e && d4 < -e) || (d3 < -e && d4 > e));
  };
  std::vector<size_t> idx(ps.size());
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  std::sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return ps[a].x0 < ps[b].x0; });
  int found = 0;
  for (size_t i = 0; i < idx.size(); ++i) {
    const P& A = ps[idx[i]];
    for (size_t j = i + 1; j < idx.size(); ++j) {
      const P& B = ps[idx[j]];
      if (B.x0 > A.x1) break;
      if (B.y0 > A.y1 || A.y0 > B.y1) continue;
      bool hit = false;
      for (size_t a = 0; a + 1 < A.outer.size() && !hit; ++a)
        for (size_t b = 0; b + 1 < B.outer.size() && !hit; ++b)
          hit = proper(A.outer[a], A.outer[a + 1], B.outer[b], B.outer[b + 1]);
      for (const RealPoint& v : A.samples)
        if (!hit && in_solid(v, B)) hit = true;
      for (const RealPoint& v : B.samples)
        if (!hit && in_solid(v, A)) hit = true;
      found += hit ? 1 : 0;
    }
  }
  return found;
}

}  // namespace nesttest
