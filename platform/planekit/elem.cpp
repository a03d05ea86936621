// Element primitives: points along segments and arcs, nearest points and
// intersections.
#include <algorithm>
#include <cmath>

#include "planekit_internal.h"

namespace pk {

double arc_a0(const Elem& e) {
  if (e.x0 == e.cx && e.y0 == e.cy) return 0.0;
  return std::atan2(e.y0 - e.cy, e.x0 - e.cx);
}

namespace {

// arc_sweep with the start angle a0 = arc_a0(e) already worked out.
double sweep_from(const Elem& e, double a0) {
  if (e.dir == 0) return kTwoPi;
  if (e.x0 == e.x1 && e.y0 == e.y1) return 0.0;
  const double a1 = std::atan2(e.y1 - e.cy, e.x1 - e.cx);
  const double s = sweep(a0, a1, e.dir);
  return e.dir > 0 ? s : -s;
}

}  // namespace

double arc_sweep(const Elem& e) {
  if (e.dir == 0) return kTwoPi;
  if (e.x0 == e.x1 && e.y0 == e.y1) return 0.0;
  return sweep_from(e, arc_a0(e));
}

double arc_r(const Elem& e) {
  const double r = std::fabs(e.r);
  return r > 0 ? r : dist(ctr(e), p0(e));
}

double elem_len(const Elem& e) {
  if (!e.arc) return dist(p0(e), p1(e));
  return arc_r(e) * std::fabs(arc_sweep(e));
}

P2 elem_at(const Elem& e, double t) {
  if (t == 0) return p0(e);
  if (t == 1 && !(e.arc && e.dir == 0)) return p1(e);
  if (!e.arc) return p0(e) + (p1(e) - p0(e)) * t;
  const double a0 = arc_a0(e), a = a0 + t * sweep_from(e, a0), r = arc_r(e);
  return {e.cx + r * std::cos(a), e.cy + r * std::sin(a)};
}

P2 elem_tangent(const Elem& e, double t) {
  if (!e.arc) {
    const P2 d = p1(e) - p0(e);
    const double l = len(d);
    return l > 0 ? d * (1 / l) : P2{0, 0};
  }
  const double a0 = arc_a0(e), sw = sweep_from(e, a0), a = a0 + t * sw;
  const double s = (e.dir < 0) ? -1.0 : 1.0;
  return {-std::sin(a) * s, std::cos(a) * s};
}

double elem_param(const Elem& e, P2 p) {
  if (!e.arc) {
    const P2 d = p1(e) - p0(e);
    const double l2 = dot(d, d);
    return l2 > 0 ? dot(p - p0(e), d) / l2 : 0.0;
  }
  const double a0 = arc_a0(e), sw = sweep_from(e, a0), S = std::fabs(sw);
  if (S == 0) return 0.0;
  const double a = std::atan2(p.y - e.cy, p.x - e.cx);
  const double ang = sw > 0 ? norm_angle(a - a0) : norm_angle(a0 - a);
  if (ang <= S || e.dir == 0) return ang / S;
  if (ang - S <= kTwoPi - ang) return ang / S;
  return -(kTwoPi - ang) / S;
}

Near elem_near(const Elem& e, P2 p, double tol) {
  Near n;
  const double L = elem_len(e);
  if (!e.arc) {
    n.t = elem_param(e, p);
    const double tc = std::clamp(n.t, 0.0, 1.0);
    n.foot = elem_at(e, tc);
    n.d = dist(p, n.foot);
    if (L > 0) n.out = (n.t < -tol / L || n.t > 1 + tol / L) ? 1 : 0;
    return n;
  }
  const double r = arc_r(e);
  if (dist(p, ctr(e)) < 1e-12) {
    n.foot = p0(e);
    n.d = r;
    return n;
  }
  n.t = elem_param(e, p);
  if (n.t >= 0 && n.t <= 1) {
    const double a = std::atan2(p.y - e.cy, p.x - e.cx);
    n.foot = {e.cx + r * std::cos(a), e.cy + r * std::sin(a)};
  } else {
    n.foot = dist(p, p0(e)) <= dist(p, p1(e)) ? p0(e) : p1(e);
  }
  n.d = dist(p, n.foot);
  if (L > 0) n.out = (n.t < -tol / L || n.t > 1 + tol / L) ? 1 : 0;
  return n;
}

namespace {

bool in_range(double t, double slack) { return t >= -slack && t <= 1 + slack; }

double slack(const Elem& e, double tol) {
  const double L = elem_len(e);
  return L > 0 ? tol / L : 0.0;
}

// An element with its length and, for an arc, its start angle and sweep
// worked out once; its parameters are those of elem_param.
struct Measured {
  const Elem& e;
  double L = 0, sw = 0, a0 = 0;
  explicit Measured(const Elem& el) : e(el) { measure(); }
  // With measures worked out before, where there are some.
  Measured(const Elem& el, const Measures* m) : e(el) {
    if (!m) {
      measure();
      return;
    }
    L = m->len;
    sw = m->sweep;
    a0 = m->a0;
  }
  void measure() {
    if (!e.arc) {
      L = dist(p0(e), p1(e));
      return;
    }
    a0 = arc_a0(e);
    sw = sweep_from(e, a0);
    L = arc_r(e) * std::fabs(sw);
  }
  double slack(double tol) const { return L > 0 ? tol / L : 0.0; }
  double param(P2 p) const {
    if (!e.arc) return elem_param(e, p);
    const double S = std::fabs(sw);
    if (S == 0) return 0.0;
    const double a = std::atan2(p.y - e.cy, p.x - e.cx);
    const double ang = sw > 0 ? norm_angle(a - a0) : norm_angle(a0 - a);
    if (ang <= S || e.dir == 0) return ang / S;
    if (ang - S <= kTwoPi - ang) return ang / S;
    return -(kTwoPi - ang) / S;
  }
};

// Keeps the candidate points that lie on both elements.
int keep(const Elem& a, const Elem& b, double tol, const P2* cand, int nc, Hit out[2],
         const Measures* pa = nullptr, const Measures* pb = nullptr) {
  int n = 0;
  const Measured ma(a, pa), mb(b, pb);
  const double sa = ma.slack(tol), sb = mb.slack(tol);
  for (int i = 0; i < nc && n < 2; ++i) {
    const double t1 = ma.param(cand[i]), t2 = mb.param(cand[i]);
    if (!in_range(t1, sa) || !in_range(t2, sb)) continue;
    bool dup = false;
    for (int k = 0; k < n; ++k)
      if (dist(out[k].p, cand[i]) <= tol) dup = true;
    if (dup) continue;
    out[n].p = cand[i];
    out[n].t1 = t1;
    out[n].t2 = t2;
    ++n;
  }
  return n;
}

int seg_seg(const Elem& a, const Elem& b, double tol, Hit out[2], const Measures* pa = nullptr,
            const Measures* pb = nullptr) {
  const P2 d1 = p1(a) - p0(a), d2 = p1(b) - p0(b);
  const double l1 = len(d1), l2 = len(d2);
  if (l1 == 0 || l2 == 0) {  // a point against a segment or a point
    const Elem& pt = l1 == 0 ? a : b;
    const Elem& sg = l1 == 0 ? b : a;
    const Near nr = elem_near(sg, p0(pt), 0);
    if (nr.d > tol) return 0;
    const P2 c[1] = {p0(pt)};
    return keep(a, b, tol, c, 1, out, pa, pb);
  }
  const double den = cross(d1, d2);
  if (std::fabs(den) <= 1e-12 * l1 * l2) {
    // Parallel: only collinear overlap counts.
    const double off = std::fabs(cross(d1, p0(b) - p0(a))) / l1;
    if (off > tol) return 0;
    const P2 c[4] = {p0(a), p1(a), p0(b), p1(b)};
    Hit h[4];
    int n = 0;
    const double sa = slack(a, tol), sb = slack(b, tol);
    for (const P2& q : c) {
      const double t1 = elem_param(a, q), t2 = elem_param(b, q);
      if (!in_range(t1, sa) || !in_range(t2, sb)) continue;
      bool dup = false;
      for (int k = 0; k < n; ++k)
        if (dist(h[k].p, q) <= tol) dup = true;
      if (!dup) h[n++] = {q, t1, t2};
    }
    for (int i = 1; i < n; ++i)  // at most four: order them along a
      for (int k = i; k > 0 && h[k].t1 < h[k - 1].t1; --k) std::swap(h[k], h[k - 1]);
    if (n == 0) return 0;
    out[0] = h[0];
    if (n == 1) return 1;
    out[1] = h[n - 1];
    return 2;
  }
  const P2 w = p0(b) - p0(a);
  const double s = cross(w, d2) / den, u = cross(w, d1) / den;
  if (!in_range(s, tol / l1) || !in_range(u, tol / l2)) return 0;
  out[0] = {p0(a) + d1 * s, s, u};
  return 1;
}

int seg_arc(const Elem& s, const Elem& a, double tol, Hit out[2], const Measures* ps = nullptr,
            const Measures* pa = nullptr) {
  const P2 c = ctr(a);
  const double r = arc_r(a);
  const P2 d = p1(s) - p0(s);
  const double l = len(d);
  if (l == 0) {
    if (std::fabs(dist(p0(s), c) - r) > tol) return 0;
    const P2 q[1] = {p0(s)};
    return keep(s, a, tol, q, 1, out, ps, pa);
  }
  const P2 u = d * (1 / l);
  const P2 f = p0(s) + u * dot(c - p0(s), u);
  const double h = dist(c, f);
  if (h > r + tol) return 0;
  P2 q[2];
  int nq;
  if (std::fabs(h - r) <= tol) {
    q[0] = h > 0 ? c + (f - c) * (r / h) : f;
    // A tangent that touches: the foot on the circle.
    if (h == 0) q[0] = f;
    nq = 1;
  } else {
    const double k = std::sqrt(std::max(0.0, r * r - h * h));
    q[0] = f - u * k;
    q[1] = f + u * k;
    nq = 2;
  }
  return keep(s, a, tol, q, nq, out, ps, pa);
}

int arc_arc(const Elem& a, const Elem& b, double tol, Hit out[2], const Measures* pa = nullptr,
            const Measures* pb = nullptr) {
  const P2 c1 = ctr(a), c2 = ctr(b);
  const double r1 = arc_r(a), r2 = arc_r(b), d = dist(c1, c2);
  if (d <= 1e-9 * std::max(1.0, r1)) {
    if (std::fabs(r1 - r2) > tol) return 0;
    const P2 q[4] = {p0(a), p1(a), p0(b), p1(b)};
    return keep(a, b, tol, q, 4, out, pa, pb);
  }
  if (d > r1 + r2 + tol || d < std::fabs(r1 - r2) - tol) return 0;
  const double x = (d * d + r1 * r1 - r2 * r2) / (2 * d);
  const double h2 = r1 * r1 - x * x;
  const P2 ux = (c2 - c1) * (1 / d), uy = {-ux.y, ux.x};
  const P2 m = c1 + ux * x;
  P2 q[2];
  int nq;
  if (std::fabs(d - (r1 + r2)) <= tol || std::fabs(d - std::fabs(r1 - r2)) <= tol || h2 <= 0) {
    // Tangent circles: one point on the line of the centres.
    if (std::fabs(d - (r1 + r2)) <= tol)
      q[0] = c1 + ux * r1;                      // touching from outside
    else if (std::fabs(d - std::fabs(r1 - r2)) <= tol)
      q[0] = c1 + ux * (r1 >= r2 ? r1 : -r1);  // one inside the other
    else
      q[0] = m;
    nq = 1;
  } else {
    const double h = std::sqrt(h2);
    q[0] = m + uy * h;
    q[1] = m - uy * h;
    nq = 2;
  }
  return keep(a, b, tol, q, nq, out, pa, pb);
}

}  // namespace

namespace {

int cross_of(const Elem& a, const Elem& b, double tol, Hit out[2], const Measures* ma, const Measures* mb) {
  int n;
  if (!a.arc && !b.arc) {
    n = seg_seg(a, b, tol, out, ma, mb);
  } else if (!a.arc && b.arc) {
    n = seg_arc(a, b, tol, out, ma, mb);
  } else if (a.arc && !b.arc) {
    n = seg_arc(b, a, tol, out, mb, ma);
    for (int i = 0; i < n; ++i) std::swap(out[i].t1, out[i].t2);
  } else {
    n = arc_arc(a, b, tol, out, ma, mb);
  }
  if (n == 2 && out[1].t1 < out[0].t1) std::swap(out[0], out[1]);  // along the first
  return n;
}

}  // namespace

int elem_cross(const Elem& a, const Elem& b, double tol, Hit out[2]) { return cross_of(a, b, tol, out, nullptr, nullptr); }

Measures elem_measures(const Elem& e) {
  const Measured m(e);
  return {m.L, m.sw, m.a0};
}

int elem_cross(const Elem& a, const Measures& ma, const Elem& b, const Measures& mb, double tol, Hit out[2]) {
  return cross_of(a, b, tol, out, &ma, &mb);
}

double elems_len(const std::vector<Elem>& es) {
  double s = 0;
  for (const Elem& e : es) s += elem_len(e);
  return s;
}

std::vector<float> to_pairs(const std::vector<Elem>& es) {
  std::vector<float> v;
  if (es.empty()) return v;
  v.push_back(static_cast<float>(es[0].x0));
  v.push_back(static_cast<float>(es[0].y0));
  for (const Elem& e : es) {
    if (e.arc) {
      v.insert(v.end(), {FLARC, 0.0f, static_cast<float>(std::fabs(e.r)), static_cast<float>(e.dir),
                         static_cast<float>(e.cx), static_cast<float>(e.cy)});
    }
    v.push_back(static_cast<float>(e.x1));
    v.push_back(static_cast<float>(e.y1));
  }
  return v;
}

}  // namespace pk
