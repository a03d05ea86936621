// Distances, projections and points along segments, arcs and marker lists.
#include <algorithm>
#include <cmath>

#include "planekit_internal.h"

using pk::P2;

namespace pk {

ChainNear chain_near(const Chain& c, P2 p, double tol) {
  ChainNear best;
  for (size_t i = 0; i < c.elems.size(); ++i) {
    const Near nr = elem_near(c.elems[i], p, tol);
    if (best.idx < 0 || nr.d < best.nr.d) {
      best.idx = static_cast<int>(i);
      best.nr = nr;
    }
  }
  return best;
}

}  // namespace pk

namespace {

template <class T>
void put(T* dst, double v) {
  if (dst) *dst = static_cast<T>(v);
}

// The common part of geo_disstr and geo_disstr_p.
double dis_chain(const pk::Chain& c, float x, float y, float tol, float* fx, float* fy, float* t,
                 int* k, int* out) {
  const P2 p{x, y};
  if (c.elems.empty()) {
    if (c.first < 0) return 1e25;
    put(fx, c.px0);
    put(fy, c.py0);
    put(t, 0.0);
    if (k) *k = c.first + 1;
    if (out) *out = 0;
    return pk::dist(p, {c.px0, c.py0});
  }
  const pk::ChainNear cn = pk::chain_near(c, p, tol);
  const pk::Elem& e = c.elems[cn.idx];
  const double total = pk::chain_len(c);
  double before = 0;
  for (int i = 0; i < cn.idx; ++i) before += pk::elem_len(c.elems[i]);
  const double el = pk::elem_len(e);
  double tt;
  const int last = static_cast<int>(c.elems.size()) - 1;
  if (cn.nr.t < 0 && cn.idx == 0)
    tt = total > 0 ? cn.nr.t * el / total : 0;  // before the first point
  else if (cn.nr.t > 1 && cn.idx == last)
    tt = total > 0 ? 1 + (cn.nr.t - 1) * el / total : 1;
  else
    tt = total > 0 ? (before + std::clamp(cn.nr.t, 0.0, 1.0) * el) / total : 0;
  put(fx, cn.nr.foot.x);
  put(fy, cn.nr.foot.y);
  put(t, tt);
  if (k) *k = e.last + 1;
  int o = 0;
  if (cn.idx == 0 && cn.nr.t < 0) o = cn.nr.out;
  if (cn.idx == last && cn.nr.t > 1) o = cn.nr.out;
  if (out) *out = o;
  return cn.nr.d;
}

double closest(const pk::Chain& c, float x, float y, int* seg, float* t, float* fx, float* fy) {
  if (c.elems.empty()) {
    if (seg) *seg = c.first;
    if (c.first < 0) return 1e25;
    put(t, 0.0);
    put(fx, c.px0);
    put(fy, c.py0);
    return pk::dist({x, y}, {c.px0, c.py0});
  }
  const pk::ChainNear cn = pk::chain_near(c, {x, y}, 0);
  if (seg) *seg = c.elems[cn.idx].first;
  put(t, std::clamp(cn.nr.t, 0.0, 1.0));
  put(fx, cn.nr.foot.x);
  put(fy, cn.nr.foot.y);
  return cn.nr.d;
}

}  // namespace

extern "C" float geo_useg(float x1, float y1, float x2, float y2, float px, float py) {
  return static_cast<float>(pk::elem_param(pk::make_seg(x1, y1, x2, y2), {px, py}));
}

extern "C" void geo_xyseg(float x1, float y1, float x2, float y2, float t, float* x, float* y) {
  const P2 q = pk::elem_at(pk::make_seg(x1, y1, x2, y2), t);
  put(x, q.x);
  put(y, q.y);
}

extern "C" float geo_uarc(float r, int dir, float cx, float cy, float x0, float y0, float x1,
                          float y1, float px, float py) {
  return static_cast<float>(pk::elem_param(pk::make_arc(r, dir, cx, cy, x0, y0, x1, y1), {px, py}));
}

extern "C" void geo_xyarc(float r, int dir, float cx, float cy, float x0, float y0, float x1,
                          float y1, float t, float* x, float* y) {
  const P2 q = pk::elem_at(pk::make_arc(r, dir, cx, cy, x0, y0, x1, y1), t);
  put(x, q.x);
  put(y, q.y);
}

extern "C" void geo_tanarc(int which, float cx, float cy, float r, int dir, float sx, float sy,
                           float ex, float ey, float* tx, float* ty) {
  const pk::Elem e = pk::make_arc(r, dir, cx, cy, sx, sy, ex, ey);
  // The tangent at the end is taken at the end point itself.
  P2 q = which == 2 ? pk::p1(e) : pk::p0(e);
  const double s = dir < 0 ? -1.0 : 1.0;
  const P2 rad = q - pk::ctr(e);
  const double l = pk::len(rad);
  P2 tan = l > 0 ? P2{-rad.y / l * s, rad.x / l * s} : P2{0, 0};
  put(tx, tan.x);
  put(ty, tan.y);
}

extern "C" double geo_dsptln(float x, float y, float x1, float y1, float x2, float y2, float* fx,
                             float* fy, float* t) {
  const pk::Elem e = pk::make_seg(x1, y1, x2, y2);
  const double tt = pk::elem_param(e, {x, y});
  const P2 f = pk::p0(e) + (pk::p1(e) - pk::p0(e)) * tt;
  put(fx, f.x);
  put(fy, f.y);
  put(t, tt);
  return pk::dist({x, y}, f);
}

extern "C" double geo_dsptar(float x, float y, float r, int dir, float cx, float cy, float sx,
                             float sy, float ex, float ey, float* fx, float* fy, float* t) {
  const pk::Elem e = pk::make_arc(r, dir, cx, cy, sx, sy, ex, ey);
  const P2 p{x, y}, c = pk::ctr(e);
  const double d = pk::dist(p, c), rr = pk::arc_r(e);
  P2 f;
  double tt;
  if (d < 1e-12) {
    f = pk::p0(e);
    tt = 0;
  } else {
    f = c + (p - c) * (rr / d);
    tt = pk::elem_param(e, p);
  }
  put(fx, f.x);
  put(fy, f.y);
  put(t, tt);
  return std::fabs(d - rr);
}

extern "C" double geo_disseg(float x, float y, float x1, float y1, float x2, float y2, float tol,
                             float* fx, float* fy, float* t, int* out) {
  const pk::Near n = pk::elem_near(pk::make_seg(x1, y1, x2, y2), {x, y}, tol);
  put(fx, n.foot.x);
  put(fy, n.foot.y);
  put(t, n.t);
  if (out) *out = n.out;
  return n.d;
}

extern "C" double geo_disarc(float x, float y, float r, int dir, float cx, float cy, float sx,
                             float sy, float ex, float ey, float tol, float* fx, float* fy,
                             float* t, int* out) {
  const pk::Near n = pk::elem_near(pk::make_arc(r, dir, cx, cy, sx, sy, ex, ey), {x, y}, tol);
  put(fx, n.foot.x);
  put(fy, n.foot.y);
  put(t, n.t);
  if (out) *out = n.out;
  return n.d;
}

extern "C" double geo_disstr(float x, float y, const float* xs, const float* ys, int n, float tol,
                             float* fx, float* fy, float* t, int* k, int* out) {
  if (!xs || !ys || n <= 0) return 1e25;
  return dis_chain(pk::chain_arrays(xs, ys, n), x, y, tol, fx, fy, t, k, out);
}

extern "C" double geo_disstr_p(float x, float y, const float* pts, int n, float tol, float* fx,
                               float* fy, float* t, int* k, int* out) {
  if (!pts || n <= 0) return 1e25;
  return dis_chain(pk::chain_pairs(pts, n), x, y, tol, fx, fy, t, k, out);
}

extern "C" double geo_closst(const float* pts, int n, float x, float y, int* seg, float* t,
                             float* fx, float* fy) {
  if (!pts || n <= 0) {
    if (seg) *seg = -1;
    return 1e25;
  }
  return closest(pk::chain_pairs(pts, n), x, y, seg, t, fx, fy);
}

extern "C" double geo_closst_2(const float* xs, const float* ys, int n, float x, float y, int* seg,
                               float* t, float* fx, float* fy) {
  if (!xs || !ys || n <= 0) {
    if (seg) *seg = -1;
    return 1e25;
  }
  return closest(pk::chain_arrays(xs, ys, n), x, y, seg, t, fx, fy);
}
