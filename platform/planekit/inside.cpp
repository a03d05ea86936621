// Point in contour and the touch test of two outlines.
#include <algorithm>
#include <cmath>

#include "planekit_internal.h"

using pk::P2;

namespace {

constexpr double kTouch = 1e-5;

double ang(P2 a, P2 b) { return std::atan2(pk::cross(a, b), pk::dot(a, b)); }

// Winding angle of one arc piece of at most a quarter turn about p.
double arc_piece(P2 c, double r, double a0, double sw, P2 p) {
  const P2 a{c.x + r * std::cos(a0), c.y + r * std::sin(a0)};
  const P2 b{c.x + r * std::cos(a0 + sw), c.y + r * std::sin(a0 + sw)};
  const P2 m{c.x + r * std::cos(a0 + sw / 2), c.y + r * std::sin(a0 + sw / 2)};
  const P2 ab = b - a;
  const double l = pk::len(ab);
  const double side_p = pk::cross(ab, p - a), side_m = pk::cross(ab, m - a);
  if (l > 0 && std::fabs(side_p) <= 1e-12 * l * (l + pk::len(p - a))) {
    const double t = pk::dot(p - a, ab) / (l * l);
    if (t > 0 && t < 1) return pk::cross(a - p, m - p) > 0 ? pk::kPi : -pk::kPi;
  }
  double w = ang(a - p, b - p);
  if (pk::dist(p, c) < r && side_p * side_m > 0) w += sw > 0 ? pk::kTwoPi : -pk::kTwoPi;
  return w;
}

double winding(const pk::Chain& ch, P2 p) {
  double w = 0;
  for (const pk::Elem& e : ch.elems) {
    if (!e.arc) {
      w += ang(pk::p0(e) - p, pk::p1(e) - p);
      continue;
    }
    const double sw = pk::arc_sweep(e), r = pk::arc_r(e), a0 = pk::arc_a0(e);
    const int k = std::max(1, static_cast<int>(std::ceil(std::fabs(sw) / (pk::kPi / 2))));
    for (int i = 0; i < k; ++i) w += arc_piece(pk::ctr(e), r, a0 + sw * i / k, sw / k, p);
  }
  if (!ch.elems.empty()) w += ang(pk::p1(ch.elems.back()) - p, pk::p0(ch.elems.front()) - p);
  return w;
}

// The elements of a closed chain with its closing segment added when needed.
std::vector<pk::Elem> closed_elems(const pk::Chain& c) {
  std::vector<pk::Elem> es = c.elems;
  if (!es.empty()) {
    const P2 a = pk::p1(es.back()), b = pk::p0(es.front());
    if (pk::dist(a, b) > 0) es.push_back(pk::make_seg(a.x, a.y, b.x, b.y));
  }
  return es;
}

pk::Box elem_box(const pk::Elem& e) {
  pk::Box b;
  if (e.arc)
    pk::box_arc(b, e.cx, e.cy, pk::arc_r(e), e.dir, e.x0, e.y0, e.x1, e.y1);
  else {
    b.add(e.x0, e.y0);
    b.add(e.x1, e.y1);
  }
  return b;
}

bool boxes_meet(const pk::Box& a, const pk::Box& b, double tol) {
  return a.xmin <= b.xmax + tol && b.xmin <= a.xmax + tol && a.ymin <= b.ymax + tol &&
         b.ymin <= a.ymax + tol;
}

}  // namespace

namespace pk {

int chain_inside(const Chain& c, P2 p, double tol) {
  if (c.elems.empty()) return c.first >= 0 && dist(p, {c.px0, c.py0}) <= tol ? 1 : 0;
  for (const Elem& e : closed_elems(c))
    if (elem_near(e, p, 0).d <= tol) return 1;
  return std::fabs(winding(c, p)) > kPi ? 1 : 0;
}

}  // namespace pk

extern "C" int geo_inpoly(float x, float y, const RealPoint* pts, int n) {
  if (!pts || n <= 0) return 0;
  return pk::chain_inside(pk::chain_pairs(reinterpret_cast<const float*>(pts), n), {x, y}, kTouch);
}

extern "C" int geo_inpoly2(float x, float y, const float* xs, const float* ys, int n) {
  if (!xs || !ys || n <= 0) return 0;
  return pk::chain_inside(pk::chain_arrays(xs, ys, n), {x, y}, kTouch);
}

namespace {

// The touch test of two chains: 1 when their boundaries touch or cross, 2
// when b lies inside a, -1 when a lies inside b, 0 when they are apart.
int touch_chains(const pk::Chain& ca, const pk::Chain& cb);

}  // namespace

extern "C" int geo_touchP(const RealPoint* a, int na, const RealPoint* b, int nb) {
  if (!a || !b || na <= 0 || nb <= 0) return 0;
  const int t = touch_chains(pk::chain_pairs(reinterpret_cast<const float*>(a), na),
                             pk::chain_pairs(reinterpret_cast<const float*>(b), nb));
  return t == 2 ? -1 : t;
}

extern "C" int geo_touch(const float* xa, const float* ya, int na, const float* xb, const float* yb, int nb) {
  if (!xa || !ya || !xb || !yb || na <= 0 || nb <= 0) return 0;
  const int t = touch_chains(pk::chain_arrays(xa, ya, na), pk::chain_arrays(xb, yb, nb));
  // The second outline inside the first: their areas meet as much as when
  // the boundaries cross.
  return t == 2 ? 1 : t;
}

extern "C" int geo_touch_in(const float* xa, const float* ya, int na, const float* xb, const float* yb, int nb) {
  if (!xa || !ya || !xb || !yb || na <= 0 || nb <= 0) return 0;
  const pk::Chain ca = pk::chain_arrays(xa, ya, na), cb = pk::chain_arrays(xb, yb, nb);
  const int t = touch_chains(ca, cb);
  if (t == 0) return 0;
  if (t == -1) return 1;
  if (t == 2) return -1;
  // The boundaries meet: the first still lies in the second when every
  // vertex and the middle of every element of it lies inside the second or
  // on its boundary.
  for (const pk::Elem& e : closed_elems(ca)) {
    P2 mid{(e.x0 + e.x1) / 2, (e.y0 + e.y1) / 2};
    if (e.arc) {
      const double a = pk::arc_a0(e) + pk::arc_sweep(e) / 2, r = pk::arc_r(e);
      mid = P2{pk::ctr(e).x + r * std::cos(a), pk::ctr(e).y + r * std::sin(a)};
    }
    if (!pk::chain_inside(cb, pk::p0(e), kTouch) || !pk::chain_inside(cb, mid, kTouch)) return 2;
  }
  return 1;
}

namespace {

int touch_chains(const pk::Chain& ca, const pk::Chain& cb) {
  const std::vector<pk::Elem> ea = closed_elems(ca), eb = closed_elems(cb);
  std::vector<pk::Box> ba, bb;
  pk::Box all_a, all_b;
  for (const pk::Elem& e : ea) {
    ba.push_back(elem_box(e));
    all_a.add(ba.back().xmin, ba.back().ymin);
    all_a.add(ba.back().xmax, ba.back().ymax);
  }
  for (const pk::Elem& e : eb) {
    bb.push_back(elem_box(e));
    all_b.add(bb.back().xmin, bb.back().ymin);
    all_b.add(bb.back().xmax, bb.back().ymax);
  }
  if (ea.empty() || eb.empty() || !boxes_meet(all_a, all_b, kTouch)) return 0;
  for (size_t i = 0; i < ea.size(); ++i) {
    if (!boxes_meet(ba[i], all_b, kTouch)) continue;
    for (size_t j = 0; j < eb.size(); ++j) {
      if (!boxes_meet(ba[i], bb[j], kTouch)) continue;
      pk::Hit h[2];
      if (pk::elem_cross(ea[i], eb[j], kTouch, h) > 0) return 1;
      if (pk::elem_near(eb[j], pk::p0(ea[i]), 0).d <= kTouch) return 1;
      if (pk::elem_near(ea[i], pk::p0(eb[j]), 0).d <= kTouch) return 1;
    }
  }
  if (pk::chain_inside(cb, pk::p0(ea[0]), 0)) return -1;
  if (pk::chain_inside(ca, pk::p0(eb[0]), 0)) return 2;
  return 0;
}

}  // namespace
