// Lengths, positions along lists, perimeters, areas, sense and centres.
#include <algorithm>
#include <cmath>

#include "planekit_internal.h"

using pk::P2;

namespace pk {

// A chain without elements has no area; its stored point px0, py0 serves as the centroid.
double chain_area(const Chain& c, P2* centroid) {
  if (c.elems.empty()) {
    if (centroid) *centroid = {c.px0, c.py0};
    return 0;
  }
  return chain_area(c.elems, centroid);
}

// Adds the polygon through the element ends to the slices between each arc and its chord. The
// result is positive for counter-clockwise outlines. Elements must follow each other end to end,
// since only the gap from last to first is closed.
double chain_area(const std::vector<Elem>& elems, P2* centroid) {
  double a2 = 0, sx = 0, sy = 0;  // twice the polygon area and its moments (×6A)
  double seg_a = 0, seg_x = 0, seg_y = 0;
  const size_t m = elems.size();
  if (m == 0) {
    if (centroid) *centroid = {0, 0};
    return 0;
  }
  auto edge = [&](P2 a, P2 b) {
    const double cr = cross(a, b);
    a2 += cr;
    sx += (a.x + b.x) * cr;
    sy += (a.y + b.y) * cr;
  };
  for (const Elem& e : elems) {
    edge(p0(e), p1(e));
    if (!e.arc) continue;
    const double sw = arc_sweep(e), S = std::fabs(sw), r = arc_r(e);
    if (S < 1e-12) continue;
    // The slice carries the sign of the sweep: a counter-clockwise half circle of radius 1 adds
    // about 1.571, a clockwise one takes it away.
    const double area = 0.5 * r * r * (sw - std::sin(sw));
    const double mid = arc_a0(e) + sw / 2;
    const double sh = std::sin(S / 2);
    const double denom = 3 * (S - std::sin(S));
    // Distance of the slice's centroid from the arc's centre, 4 / (3 * pi) or about 0.424 for that
    // half circle. For tiny sweeps S - sin(S) rounds to 0, and the radius stands in.
    const double k = denom > 0 ? 4 * r * sh * sh * sh / denom : r;
    seg_a += area;
    seg_x += area * (e.cx + k * std::cos(mid));
    seg_y += area * (e.cy + k * std::sin(mid));
  }
  // Adds nothing when the outline already ends where it starts.
  edge(p1(elems[m - 1]), p0(elems[0]));
  const double poly = a2 / 2;
  const double total = poly + seg_a;
  if (centroid) {
    if (total != 0) {
      // For the unit square from the origin a2 is 2 and sx is 3, so the area is 1 and the
      // centroid's x is 3 / 6 = 0.5.
      const double mx = sx / 6 + seg_x, my = sy / 6 + seg_y;
      *centroid = {mx / total, my / total};
    } else {
      *centroid = p0(elems[0]);
    }
  }
  return total;
}

}  // namespace pk

namespace {

double perimeter(const pk::Chain& c) {
  double l = pk::chain_len(c);
  // Closes the outline with a straight side, of length 0 if it is closed already.
  if (!c.elems.empty()) l += pk::dist(pk::p1(c.elems.back()), pk::p0(c.elems.front()));
  return l;
}

}  // namespace

extern "C" double geo_lenst(const float* xs, const float* ys, int n) {
  if (!xs || !ys || n <= 0) return 0;
  return pk::chain_len(pk::chain_arrays(xs, ys, n));
}

extern "C" double geo_lenst_p(const float* pts, int n) {
  if (!pts || n <= 0) return 0;
  return pk::chain_len(pk::chain_pairs(pts, n));
}

extern "C" int geo_divst(const float* pts, int n, float f, float* x, float* y) {
  if (!pts || n <= 0) return -1;
  const pk::Chain c = pk::chain_pairs(pts, n);
  if (c.elems.empty()) {
    if (c.first < 0) return -1;
    if (x) *x = static_cast<float>(c.px0);
    if (y) *y = static_cast<float>(c.py0);
    return c.first;
  }
  const double target = std::clamp(static_cast<double>(f), 0.0, 1.0) * pk::chain_len(c);
  double run = 0;
  for (size_t i = 0; i < c.elems.size(); ++i) {
    const pk::Elem& e = c.elems[i];
    const double l = pk::elem_len(e);
    // The last element is taken regardless, because rounding can leave the summed length just
    // short of the target. A target exactly on a joint belongs to the element before it.
    if (run + l >= target || i + 1 == c.elems.size()) {
      // With elements of lengths 3 and 1 and f = 0.875, the target is 3.5 and t is 0.5 on the
      // second.
      const double t = l > 0 ? std::clamp((target - run) / l, 0.0, 1.0) : 0.0;
      const P2 q = pk::elem_at(e, t);
      if (x) *x = static_cast<float>(q.x);
      if (y) *y = static_cast<float>(q.y);
      return e.first;
    }
    run += l;
  }
  return -1;
}

extern "C" double geo_perim(const RealPoint* pts, int n) {
  if (!pts || n <= 0) return 0;
  // The cast reads the points as consecutive x, y floats, so RealPoint must keep exactly that
  // layout.
  return perimeter(pk::chain_pairs(reinterpret_cast<const float*>(pts), n));
}

extern "C" double geo_perim_2(const float* xs, const float* ys, int n) {
  if (!xs || !ys || n <= 0) return 0;
  return perimeter(pk::chain_arrays(xs, ys, n));
}

extern "C" double geo_clock(const RealPoint* pts, int n) {
  if (!pts || n <= 0) return 0;
  return pk::chain_area(pk::chain_pairs(reinterpret_cast<const float*>(pts), n), nullptr);
}

extern "C" int geo_clock_2(const float* xs, const float* ys, int n, float* area) {
  double a = 0;
  if (xs && ys && n > 0) a = pk::chain_area(pk::chain_arrays(xs, ys, n), nullptr);
  if (area) *area = static_cast<float>(std::fabs(a));
  // The sign is returned apart from the size: -1 for clockwise, 1 otherwise, including zero area
  // and missing input.
  return a < 0 ? -1 : 1;
}

extern "C" int geo_cegrav(const float* xs, const float* ys, int n, float* cx, float* cy,
                          float* area) {
  if (!xs || !ys || n <= 0) return -1;
  P2 c;
  const double a = pk::chain_area(pk::chain_arrays(xs, ys, n), &c);
  // Without area there is no centroid to report, so the outputs stay as they were.
  if (a == 0) return -1;
  if (cx) *cx = static_cast<float>(c.x);
  if (cy) *cy = static_cast<float>(c.y);
  if (area) *area = static_cast<float>(std::fabs(a));
  return 0;
}
