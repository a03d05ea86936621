// Single elements for the bevel paths: crossings of two elements (also of
// their whole lines and circles), the foot of a point on one element, and the
// point at a length along a marker list.
#include <cmath>

#include "planekit_internal.h"

namespace {

using pk::P2;

// The element of 2, 4 or 5 entries; false for any other count.
bool element_of(const float* x, const float* y, int n, pk::Elem* e) {
  if (n == 2) {
    *e = pk::make_seg(x[0], y[0], x[1], y[1]);
    return true;
  }
  if (n == 5 && pk::is_arc(x[1])) {
    *e = pk::make_arc(x[2], pk::sense(y[2]), x[3], y[3], x[0], y[0], x[4], y[4]);
    return true;
  }
  if (n == 4) {
    *e = pk::make_arc(x[1], pk::sense(y[1]), x[2], y[2], x[0], y[0], x[3], y[3]);
    return true;
  }
  return false;
}

// The whole line (a long segment about the element) or the whole circle.
pk::Elem extended(const pk::Elem& e) {
  if (e.arc) {
    pk::Elem c = e;
    c.dir = 0;
    c.x1 = c.x0;
    c.y1 = c.y0;
    return c;
  }
  const P2 a = pk::p0(e), b = pk::p1(e);
  const double l = pk::dist(a, b);
  if (l <= 0) return e;
  const P2 u = (b - a) * (1.0 / l);
  const double far = 1e5 + l;
  return pk::make_seg(a.x - u.x * far, a.y - u.y * far, b.x + u.x * far, b.y + u.y * far);
}

}  // namespace

extern "C" int geo_cross_segm(float tol, int extend, const float* x1, const float* y1, int n1, const float* x2,
                              const float* y2, int n2, float* x, float* y, float* t1, float* t2) {
  pk::Elem a, b;
  if (!element_of(x1, y1, n1, &a) || !element_of(x2, y2, n2, &b)) return 0;
  pk::Hit h[2];
  const int n = extend ? pk::elem_cross(extended(a), extended(b), tol, h) : pk::elem_cross(a, b, tol, h);
  for (int k = 0; k < n; ++k) {
    if (x) x[k] = static_cast<float>(h[k].p.x);
    if (y) y[k] = static_cast<float>(h[k].p.y);
    // Parameters on the elements themselves, not on their extensions.
    if (t1) t1[k] = static_cast<float>(extend ? pk::elem_param(a, h[k].p) : h[k].t1);
    if (t2) t2[k] = static_cast<float>(extend ? pk::elem_param(b, h[k].p) : h[k].t2);
  }
  return n;
}

extern "C" int geo_xptseg(float tol, float px, float py, const float* xs, const float* ys, int n, float* fx,
                          float* fy, float* t, float* d) {
  pk::Elem e;
  if (!element_of(xs, ys, n, &e)) return 0;
  const double tt = pk::elem_param(e, {px, py});
  const P2 f = pk::elem_at(e, tt < 0 ? 0 : (tt > 1 ? 1 : tt));
  const P2 foot = (tt >= 0 && tt <= 1) ? f : (e.arc ? f : pk::p0(e) + (pk::p1(e) - pk::p0(e)) * tt);
  const double dd = pk::dist(foot, {px, py});
  if (fx) *fx = static_cast<float>(foot.x);
  if (fy) *fy = static_cast<float>(foot.y);
  if (t) *t = static_cast<float>(tt);
  if (d) *d = static_cast<float>(dd);
  return (tt >= 0 && tt <= 1 && dd <= tol) ? 1 : 0;
}

extern "C" int geo_divst_arc(const float* xs, const float* ys, int n, double s, float* x, float* y) {
  const pk::Chain c = pk::chain_arrays(xs, ys, n);
  if (c.elems.empty()) return -1;
  if (s < 0) s = 0;
  for (size_t k = 0; k < c.elems.size(); ++k) {
    const pk::Elem& e = c.elems[k];
    const double l = pk::elem_len(e);
    if (s <= l || k + 1 == c.elems.size()) {
      const P2 p = pk::elem_at(e, l > 0 ? std::min(1.0, s / l) : 0.0);
      if (x) *x = static_cast<float>(p.x);
      if (y) *y = static_cast<float>(p.y);
      return e.first;
    }
    s -= l;
  }
  return -1;
}
