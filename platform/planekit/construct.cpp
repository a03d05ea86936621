// Constructions: circles tangent to lines and circles, fillets, chamfers and
// notches.
#include <algorithm>
#include <cmath>
#include <vector>

#include "planekit_internal.h"

using pk::Elem;
using pk::P2;

namespace {

constexpr double kEps = 1e-9;

Elem line_of(const float* l) { return pk::make_seg(l[0], l[1], l[2], l[3]); }
Elem arc_of(const float* a) { return pk::make_arc(a[0], pk::sense(a[1]), a[2], a[3], a[4], a[5], a[6], a[7]); }

void put_pt(P2 p, float* x, float* y) {
  if (x) *x = static_cast<float>(p.x);
  if (y) *y = static_cast<float>(p.y);
}

// Index of the candidate nearest to the pick (the first of equals; -1 for
// none); at(i) is where candidate i lies.
template <class At>
int nearest_to(size_t n, P2 pick, At at) {
  int best = -1;
  for (size_t i = 0; i < n; ++i)
    if (best < 0 || pk::dist(at(i), pick) < pk::dist(at(static_cast<size_t>(best)), pick)) best = static_cast<int>(i);
  return best;
}

// A curve of a construction: a whole line or a whole circle.
struct Curve {
  bool circle = false;
  P2 a, u;    // line: a point and its unit direction
  P2 c;       // circle: centre and radius
  double r = 0;
};

Curve curve_of(const Elem& e) {
  Curve k;
  if (e.arc) {
    k.circle = true;
    k.c = pk::ctr(e);
    k.r = pk::arc_r(e);
  } else {
    k.a = pk::p0(e);
    const P2 d = pk::p1(e) - pk::p0(e);
    const double l = pk::len(d);
    k.u = l > 0 ? d * (1 / l) : P2{0, 0};
  }
  return k;
}

// Centres at distance r from both curves: the crossings of their parallels
// (lines at ±r, circles at radius ± r).
std::vector<P2> centres(const Curve& a, const Curve& b, double r) {
  auto parallels = [r](const Curve& k) {
    std::vector<Elem> out;
    if (!k.circle) {
      const P2 n{-k.u.y, k.u.x};
      for (int s : {1, -1}) {
        const P2 p = k.a + n * (s * r);
        out.push_back(pk::make_seg(p.x - k.u.x * 1e7, p.y - k.u.y * 1e7, p.x + k.u.x * 1e7, p.y + k.u.y * 1e7));
      }
    } else {
      for (double rr : {k.r + r, std::fabs(k.r - r)}) {
        if (rr <= kEps) continue;
        out.push_back(pk::make_arc(rr, 0, k.c.x, k.c.y, k.c.x + rr, k.c.y, k.c.x + rr, k.c.y));
      }
    }
    return out;
  };
  std::vector<P2> out;
  for (const Elem& pa : parallels(a))
    for (const Elem& pb : parallels(b)) {
      pk::Hit h[2];
      const int n = pk::elem_cross(pa, pb, 1e-7 * std::max(1.0, r), h);
      for (int k = 0; k < n; ++k) out.push_back(h[k].p);
    }
  return out;
}

// The point where a circle about p of radius r touches a curve.
P2 touch(const Curve& k, P2 p) {
  if (!k.circle) return k.a + k.u * pk::dot(p - k.a, k.u);
  const P2 d = p - k.c;
  const double l = pk::len(d);
  return l > 0 ? k.c + d * (k.r / l) : k.c + P2{k.r, 0};
}

// Which side of a curve a point is on: lines by the cross product, circles
// inside (-1) or outside (+1).
int side(const Curve& k, P2 p) {
  if (!k.circle) return pk::cross(k.u, p - k.a) >= 0 ? 1 : -1;
  return pk::dist(p, k.c) >= k.r ? 1 : -1;
}

// The element cut at t (a point on its line or circle), keeping the part on
// the side of the pick; false when the kept part would be nothing.
bool trim(const Elem& e, P2 t, P2 pick, Elem* out) {
  *out = e;
  if (e.arc && e.dir == 0) return false;
  const double u = pk::elem_param(e, t), up = pk::elem_param(e, pick);
  const double L = pk::elem_len(e), tol = 1e-6 * std::max(1.0, L);
  if (up < u) {  // keep the start
    if (u * L <= tol) return false;
    out->x1 = t.x;
    out->y1 = t.y;
  } else {
    if ((1 - u) * L <= tol) return false;
    out->x0 = t.x;
    out->y0 = t.y;
  }
  return true;
}

void put_elem(const Elem& e, float* out) {
  if (!out) return;
  if (!e.arc) {
    const float v[4] = {float(e.x0), float(e.y0), float(e.x1), float(e.y1)};
    std::copy(v, v + 4, out);
  } else {
    const float v[8] = {float(e.r), float(e.dir), float(e.cx), float(e.cy),
                        float(e.x0), float(e.y0), float(e.x1), float(e.y1)};
    std::copy(v, v + 8, out);
  }
}

// The fillet of radius r between elements a and b, keeping the parts where
// the picks lie: its centre is on pick b's side of a and on pick a's side of
// b; of several such, the one whose touching points lie nearest the picks.
// arc runs from a's touching point to b's; ea, eb are the trimmed elements.
bool fillet(const Elem& a, P2 pa, const Elem& b, P2 pb, double r, Elem* arc, Elem* ea, Elem* eb) {
  if (!(r > 0)) return false;
  const Curve ka = curve_of(a), kb = curve_of(b);
  if ((!ka.circle && ka.u.x == 0 && ka.u.y == 0) || (!kb.circle && kb.u.x == 0 && kb.u.y == 0)) return false;
  double best = 1e300;
  bool found = false;
  for (const P2& c : centres(ka, kb, r)) {
    if (side(ka, c) != side(ka, pb) || side(kb, c) != side(kb, pa)) continue;
    const P2 ta = touch(ka, c), tb = touch(kb, c);
    if (pk::dist(ta, tb) <= kEps) continue;
    // A full circle stays whole: the fillet only touches it, and the path
    // may run round it either way.
    const bool whole_a = a.arc && a.dir == 0, whole_b = b.arc && b.dir == 0;
    Elem xa = a, xb = b;
    if ((!whole_a && !trim(a, ta, pa, &xa)) || (!whole_b && !trim(b, tb, pb, &xb))) continue;
    // The kept part of a runs into the fillet, which runs on into the kept
    // part of b without turning back: a smooth path.
    P2 da{0, 0}, db{0, 0};
    if (!whole_a) {
      const bool ta_end = pk::dist(pk::p1(xa), ta) <= pk::dist(pk::p0(xa), ta);
      da = ta_end ? pk::elem_tangent(xa, 1) : pk::elem_tangent(xa, 0) * -1;
    }
    if (!whole_b) {
      const bool tb_start = pk::dist(pk::p0(xb), tb) <= pk::dist(pk::p1(xb), tb);
      db = tb_start ? pk::elem_tangent(xb, 0) : pk::elem_tangent(xb, 1) * -1;
    }
    const int dir = !whole_a   ? (pk::cross(ta - c, da) >= 0 ? 1 : -1)
                    : !whole_b ? (pk::cross(tb - c, db) >= 0 ? 1 : -1)
                               : (pk::cross(ta - c, tb - c) >= 0 ? 1 : -1);
    const Elem f = pk::make_arc(r, dir, c.x, c.y, ta.x, ta.y, tb.x, tb.y);
    if (!whole_a && pk::dot(pk::elem_tangent(f, 0), da) <= 0) continue;
    if (!whole_b && pk::dot(pk::elem_tangent(f, 1), db) <= 0) continue;
    if (std::fabs(pk::arc_sweep(f)) > pk::kPi + 1e-9) continue;
    const double score = pk::dist(ta, pa) + pk::dist(tb, pb);
    if (score >= best) continue;
    best = score;
    found = true;
    *ea = xa;
    *eb = xb;
    *arc = f;
  }
  return found;
}

// The corner of two lines and the unit directions from it towards the picks.
bool corner(const Elem& a, P2 pa, const Elem& b, P2 pb, P2* x, P2* ua, P2* ub) {
  const Curve ka = curve_of(a), kb = curve_of(b);
  const double den = pk::cross(ka.u, kb.u);
  if (std::fabs(den) < 1e-9) return false;
  const double s = pk::cross(kb.a - ka.a, kb.u) / den;
  *x = ka.a + ka.u * s;
  *ua = pk::dot(pa - *x, ka.u) >= 0 ? ka.u : ka.u * -1;
  *ub = pk::dot(pb - *x, kb.u) >= 0 ? kb.u : kb.u * -1;
  return true;
}

// A line trimmed (or extended) to the point t on its kept side; false when
// t lies past its far end.
bool cut_line(const Elem& e, P2 x, P2 u, P2 t, Elem* out) {
  *out = e;
  const bool start_kept = pk::dot(pk::p0(e) - x, u) > pk::dot(pk::p1(e) - x, u);
  const P2 far = start_kept ? pk::p0(e) : pk::p1(e);
  if (pk::dot(far - x, u) <= pk::dot(t - x, u) + 1e-9) return false;
  if (start_kept) {
    out->x1 = t.x;
    out->y1 = t.y;
  } else {
    out->x0 = t.x;
    out->y0 = t.y;
  }
  return true;
}

// The polyline (arrays) as elements and the index of the one nearest p.
int nearest_seg(const float* xs, const float* ys, int n, P2 p, pk::Chain* c) {
  *c = pk::chain_arrays(xs, ys, n);
  if (c->elems.empty()) return -1;
  return pk::chain_near(*c, p, 0).idx;
}

// The polyline kept on the pick's side of element k, ending (or starting) at
// the fillet's touching point: into new arrays.
bool cut_list(const pk::Chain& c, int k, const Elem& kept, P2 pick, float** ox, float** oy, int* on) {
  std::vector<Elem> es;
  const Elem& e = c.elems[static_cast<size_t>(k)];
  const double u = pk::elem_param(e, pick), ut = pk::elem_param(e, pk::dist(pk::p0(kept), pk::p0(e)) < 1e-9 ? pk::p1(kept) : pk::p0(kept));
  const bool keep_start = u < ut;
  if (keep_start) {
    es.assign(c.elems.begin(), c.elems.begin() + k);
    es.push_back(kept);
  } else {
    es.push_back(kept);
    es.insert(es.end(), c.elems.begin() + k + 1, c.elems.end());
  }
  return pk::new_arrays(pk::to_pairs(es), ox, oy, on);
}

int fillet_items(const Elem& a, float pax, float pay, const Elem& b, float pbx, float pby, float r,
                 float* arc, float* a_out, float* b_out) {
  Elem f, ea, eb;
  if (!fillet(a, {pax, pay}, b, {pbx, pby}, r, &f, &ea, &eb)) return -1;
  put_elem(f, arc);
  put_elem(ea, a_out);
  put_elem(eb, b_out);
  return 0;
}

// A fillet with a polyline: its segment nearest the pick takes part; the
// polyline comes back cut at the touching point, in new arrays.
int fillet_list(const Elem& a, P2 pa, const float* xs, const float* ys, int n, P2 pb, float r,
                float* arc, float* a_out, float** ox, float** oy, int* on, bool at_end) {
  if (ox) *ox = nullptr;
  if (oy) *oy = nullptr;
  if (on) *on = 0;
  if (!xs || !ys || n < 2 || !ox || !oy || !on) return -1;
  pk::Chain c;
  int k = nearest_seg(xs, ys, n, pb, &c);
  if (k < 0) return -1;
  if (at_end) {  // the segment at the end of the polyline nearer to a
    const Curve ka = curve_of(a);
    auto dist_to = [&](P2 p) { return pk::dist(p, touch(ka, p)); };
    k = dist_to(pk::p0(c.elems.front())) <= dist_to(pk::p1(c.elems.back())) ? 0 : static_cast<int>(c.elems.size()) - 1;
    // the pick then is the segment's far end
    pb = k == 0 ? pk::p1(c.elems.front()) : pk::p0(c.elems.back());
  }
  Elem f, ea, eb;
  if (!fillet(a, pa, c.elems[static_cast<size_t>(k)], pb, r, &f, &ea, &eb)) return -1;
  if (!cut_list(c, k, eb, pb, ox, oy, on)) return -1;
  put_elem(f, arc);
  put_elem(ea, a_out);
  return 0;
}

int fillet_lists(const float* xa, const float* ya, int na, P2 pa, const float* xb, const float* yb,
                 int nb, P2 pb, float r, float* arc, float** oxa, float** oya, int* ona,
                 float** oxb, float** oyb, int* onb, bool at_ends) {
  for (float** p : {oxa, oya, oxb, oyb})
    if (p) *p = nullptr;
  if (ona) *ona = 0;
  if (onb) *onb = 0;
  if (!xa || !ya || !xb || !yb || na < 2 || nb < 2 || !oxa || !oya || !ona || !oxb || !oyb || !onb)
    return -1;
  pk::Chain ca, cb;
  int ka = nearest_seg(xa, ya, na, pa, &ca), kb = nearest_seg(xb, yb, nb, pb, &cb);
  if (ka < 0 || kb < 0) return -1;
  if (at_ends) {  // the two ends that lie nearest each other
    const P2 ends_a[2] = {pk::p0(ca.elems.front()), pk::p1(ca.elems.back())};
    const P2 ends_b[2] = {pk::p0(cb.elems.front()), pk::p1(cb.elems.back())};
    double best = 1e300;
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j)
        if (pk::dist(ends_a[i], ends_b[j]) < best) {
          best = pk::dist(ends_a[i], ends_b[j]);
          ka = i == 0 ? 0 : static_cast<int>(ca.elems.size()) - 1;
          kb = j == 0 ? 0 : static_cast<int>(cb.elems.size()) - 1;
        }
    pa = ka == 0 ? pk::p1(ca.elems.front()) : pk::p0(ca.elems.back());
    pb = kb == 0 ? pk::p1(cb.elems.front()) : pk::p0(cb.elems.back());
  }
  Elem f, ea, eb;
  if (!fillet(ca.elems[static_cast<size_t>(ka)], pa, cb.elems[static_cast<size_t>(kb)], pb, r, &f, &ea, &eb))
    return -1;
  if (!cut_list(ca, ka, ea, pa, oxa, oya, ona)) return -1;
  if (!cut_list(cb, kb, eb, pb, oxb, oyb, onb)) {
    pk_mem::g_free(*oxa);
    pk_mem::g_free(*oya);
    *oxa = *oya = nullptr;
    *ona = 0;
    return -1;
  }
  put_elem(f, arc);
  return 0;
}

// Circles tangent to three curves: the solutions of r = |±dist| to each; for
// lines the centre lies on an angle bisector, for circles on a hyperbola.
// Solved by trying every sign choice on the equations
//   line:   n·(c - a) = s·r          circle: |c - o| = R + s·r
void tangent3(const Curve* k, std::vector<std::pair<P2, double>>* out) {
  for (int mask = 0; mask < 8; ++mask) {
    double s[3];
    for (int i = 0; i < 3; ++i) s[i] = (mask >> i) & 1 ? -1.0 : 1.0;
    // Each circle gives |c - o|² = (R + s r)²; differences of two of them
    // and the line equations are linear in (cx, cy, r) apart from one
    // quadratic; solve by eliminating: write c = p + q·r (linear in r) from
    // two linear equations, then the remaining equation in r.
    // Linear rows: line i: n·c - s r = n·a; circle pair (i, j):
    //   2(oj - oi)·c + 2(s_i R_i... ) r = ... (from subtracting squares).
    struct Row {
      double ax, ay, ar, b;
    };
    std::vector<Row> rows;
    int first_circle = -1;
    for (int i = 0; i < 3; ++i) {
      if (!k[i].circle) {
        const P2 n{-k[i].u.y, k[i].u.x};
        rows.push_back({n.x, n.y, -s[i], pk::dot(n, k[i].a)});
      } else if (first_circle < 0) {
        first_circle = i;
      } else {
        const Curve& a = k[first_circle];
        const Curve& b = k[i];
        const double sa = s[first_circle], sb = s[i];
        // |c-oa|² - (Ra + sa r)² = 0 and |c-ob|² - (Rb + sb r)² = 0 subtracted:
        // 2(ob-oa)·c + (oa² - ob²) - (Ra² - Rb²) - 2r(Ra sa - Rb sb) - r²(sa² - sb²) = 0
        // with sa² = sb² = 1 the r² term vanishes.
        rows.push_back({2 * (b.c.x - a.c.x), 2 * (b.c.y - a.c.y), -2 * (a.r * sa - b.r * sb),
                        (pk::dot(b.c, b.c) - pk::dot(a.c, a.c)) - (b.r * b.r - a.r * a.r)});
      }
    }
    if (rows.size() < 2) continue;
    // c = p + q r from the first two rows.
    const Row& r0 = rows[0];
    const Row& r1 = rows[1];
    const double det = r0.ax * r1.ay - r0.ay * r1.ax;
    if (std::fabs(det) < 1e-12) continue;
    const P2 p{(r0.b * r1.ay - r0.ay * r1.b) / det, (r0.ax * r1.b - r0.b * r1.ax) / det};
    const P2 q{(-r0.ar * r1.ay + r0.ay * r1.ar) / det, (-r0.ax * r1.ar + r0.ar * r1.ax) / det};
    std::vector<double> rs;
    if (first_circle < 0) {  // three lines: the third row is linear
      const Row& r2 = rows[2];
      const double den = r2.ax * q.x + r2.ay * q.y + r2.ar;
      if (std::fabs(den) < 1e-12) continue;
      rs.push_back((r2.b - r2.ax * p.x - r2.ay * p.y) / den);
    } else {  // |p + q r - o|² = (R + s r)²
      const Curve& a = k[first_circle];
      const double sa = s[first_circle];
      const P2 w = p - a.c;
      const double A = pk::dot(q, q) - 1, B = 2 * pk::dot(w, q) - 2 * a.r * sa, C = pk::dot(w, w) - a.r * a.r;
      if (std::fabs(A) < 1e-12) {
        if (std::fabs(B) > 1e-12) rs.push_back(-C / B);
      } else {
        const double disc = B * B - 4 * A * C;
        if (disc >= 0) {
          rs.push_back((-B + std::sqrt(disc)) / (2 * A));
          rs.push_back((-B - std::sqrt(disc)) / (2 * A));
        }
      }
    }
    for (double r : rs) {
      if (!(r > 1e-9)) continue;
      out->push_back({p + q * r, r});
    }
  }
}

// The circle tangent to three curves whose centre lies nearest the pick.
int tangent3_nearest(const Curve k[3], float px, float py, float* r, float* cx, float* cy) {
  std::vector<std::pair<P2, double>> sol;
  tangent3(k, &sol);
  const int best = nearest_to(sol.size(), P2{px, py}, [&](size_t i) { return sol[i].first; });
  if (best < 0) return -1;
  put_pt(sol[static_cast<size_t>(best)].first, cx, cy);
  if (r) *r = static_cast<float>(sol[static_cast<size_t>(best)].second);
  return 0;
}

}  // namespace

// ------------------------------------------------------------------ tangent circles

extern "C" int geo_ar3lin(const float* l1, const float* l2, const float* l3, float px, float py,
                          float* r, float* cx, float* cy) {
  if (!l1 || !l2 || !l3) return -1;
  const Curve k[3] = {curve_of(line_of(l1)), curve_of(line_of(l2)), curve_of(line_of(l3))};
  return tangent3_nearest(k, px, py, r, cx, cy);
}

extern "C" int geo_ta3cir(const float* a1, const float* a2, const float* a3, float px, float py,
                          float* r, float* cx, float* cy) {
  if (!a1 || !a2 || !a3) return -1;
  const Curve k[3] = {curve_of(arc_of(a1)), curve_of(arc_of(a2)), curve_of(arc_of(a3))};
  return tangent3_nearest(k, px, py, r, cx, cy);
}

namespace {

// The circle of radius r tangent to two curves whose centre lies nearest the
// pick, with its touching points.
int tangent2(const Curve& a, const Curve& b, float r, float px, float py, float* cx, float* cy,
             float* t1x, float* t1y, float* t2x, float* t2y) {
  if (!(r > 0)) return -1;
  const std::vector<P2> cs = centres(a, b, r);
  const int best = nearest_to(cs.size(), P2{px, py}, [&](size_t i) { return cs[i]; });
  if (best < 0) return -1;
  const P2 c = cs[static_cast<size_t>(best)];
  put_pt(c, cx, cy);
  put_pt(touch(a, c), t1x, t1y);
  put_pt(touch(b, c), t2x, t2y);
  return 0;
}

// The circles of radius r through p tangent to a curve: their centres lie at
// r from p and at r from the curve.
int through(const Curve& k, float r, float px, float py, float qx, float qy, float* cx, float* cy,
            float* tx, float* ty) {
  if (!(r > 0)) return -1;
  Curve around;
  around.circle = true;
  around.c = {px, py};
  around.r = r;
  // Centres at distance r from p: the crossings of the circle of radius r
  // about p with the curve's parallels at r.
  std::vector<P2> cs;
  Curve zero = around;
  zero.r = 0;  // a centre at distance r from p is at distance r from a circle of radius 0
  const std::vector<P2> all = centres(k, zero, r);
  const int best = nearest_to(all.size(), P2{qx, qy}, [&](size_t i) { return all[i]; });
  if (best < 0) return -1;
  const P2 c = all[static_cast<size_t>(best)];
  put_pt(c, cx, cy);
  put_pt(touch(k, c), tx, ty);
  return 0;
}

}  // namespace

extern "C" int geo_ta2cir(const float* a1, const float* a2, float r, float px, float py, float* cx,
                          float* cy, float* t1x, float* t1y, float* t2x, float* t2y) {
  if (!a1 || !a2) return -1;
  return tangent2(curve_of(arc_of(a1)), curve_of(arc_of(a2)), r, px, py, cx, cy, t1x, t1y, t2x, t2y);
}

extern "C" int geo_talncr(const float* ln, const float* arc, float r, float px, float py, float* cx,
                          float* cy, float* t1x, float* t1y, float* t2x, float* t2y) {
  if (!ln || !arc) return -1;
  return tangent2(curve_of(line_of(ln)), curve_of(arc_of(arc)), r, px, py, cx, cy, t1x, t1y, t2x, t2y);
}

extern "C" int geo_arptln(float r, const float* ln, float px, float py, float qx, float qy,
                          float* cx, float* cy, float* tx, float* ty) {
  if (!ln) return -1;
  return through(curve_of(line_of(ln)), r, px, py, qx, qy, cx, cy, tx, ty);
}

extern "C" int geo_arptar(float r, const float* arc, float px, float py, float qx, float qy,
                          float* cx, float* cy, float* tx, float* ty) {
  if (!arc) return -1;
  return through(curve_of(arc_of(arc)), r, px, py, qx, qy, cx, cy, tx, ty);
}

// ------------------------------------------------------------------ fillets

extern "C" int geo_flnln(const float* l1, float p1x, float p1y, const float* l2, float p2x,
                         float p2y, float r, float* arc, float* l1_out, float* l2_out) {
  if (!l1 || !l2) return -1;
  return fillet_items(line_of(l1), p1x, p1y, line_of(l2), p2x, p2y, r, arc, l1_out, l2_out);
}

extern "C" int geo_flnar(const float* ln, float p1x, float p1y, const float* a, float p2x,
                         float p2y, float r, float* arc, float* ln_out, float* a_out) {
  if (!ln || !a) return -1;
  return fillet_items(line_of(ln), p1x, p1y, arc_of(a), p2x, p2y, r, arc, ln_out, a_out);
}

extern "C" int geo_farar(const float* a1, float p1x, float p1y, const float* a2, float p2x,
                         float p2y, float r, float* arc, float* a1_out, float* a2_out) {
  if (!a1 || !a2) return -1;
  return fillet_items(arc_of(a1), p1x, p1y, arc_of(a2), p2x, p2y, r, arc, a1_out, a2_out);
}

extern "C" int geo_alntst(const float* ln, float p1x, float p1y, const float* xs, const float* ys,
                          int n, float p2x, float p2y, float r, float* arc, float* ln_out,
                          float** ox, float** oy, int* on) {
  if (!ln) return -1;
  return fillet_list(line_of(ln), {p1x, p1y}, xs, ys, n, {p2x, p2y}, r, arc, ln_out, ox, oy, on, true);
}

extern "C" int geo_flnst(const float* ln, float p1x, float p1y, const float* xs, const float* ys,
                         int n, float p2x, float p2y, float r, float* arc, float* ln_out,
                         float** ox, float** oy, int* on) {
  if (!ln) return -1;
  return fillet_list(line_of(ln), {p1x, p1y}, xs, ys, n, {p2x, p2y}, r, arc, ln_out, ox, oy, on, false);
}

extern "C" int geo_farst(const float* a, float p1x, float p1y, const float* xs, const float* ys,
                         int n, float p2x, float p2y, float r, float* arc, float* a_out, float** ox,
                         float** oy, int* on) {
  if (!a) return -1;
  return fillet_list(arc_of(a), {p1x, p1y}, xs, ys, n, {p2x, p2y}, r, arc, a_out, ox, oy, on, false);
}

extern "C" int geo_afstst(const float* x1, const float* y1, int n1, float p1x, float p1y,
                          const float* x2, const float* y2, int n2, float p2x, float p2y, float r,
                          float* arc, float** ox1, float** oy1, int* on1, float** ox2, float** oy2,
                          int* on2) {
  return fillet_lists(x1, y1, n1, {p1x, p1y}, x2, y2, n2, {p2x, p2y}, r, arc, ox1, oy1, on1, ox2, oy2,
                      on2, true);
}

extern "C" int geo_fstst(const float* x1, const float* y1, int n1, float p1x, float p1y,
                         const float* x2, const float* y2, int n2, float p2x, float p2y, float r,
                         float* arc, float** ox1, float** oy1, int* on1, float** ox2, float** oy2,
                         int* on2) {
  return fillet_lists(x1, y1, n1, {p1x, p1y}, x2, y2, n2, {p2x, p2y}, r, arc, ox1, oy1, on1, ox2, oy2,
                      on2, false);
}

// ------------------------------------------------------------------ chamfers and notches

namespace {

int corner_cut(const float* l1, float p1x, float p1y, const float* l2, float p2x, float p2y,
               double d1, double d2, bool notch, float* cut, float* l1_out, float* l2_out) {
  if (!l1 || !l2 || !(d1 > 0) || !(d2 > 0)) return -1;
  const Elem a = line_of(l1), b = line_of(l2);
  P2 x, ua, ub;
  if (!corner(a, {p1x, p1y}, b, {p2x, p2y}, &x, &ua, &ub)) return -1;
  const P2 ta = x + ua * d1, tb = x + ub * d2;
  Elem ea, eb;
  if (!cut_line(a, x, ua, ta, &ea) || !cut_line(b, x, ub, tb, &eb)) return -1;
  if (notch)
    put_elem(pk::make_arc(d1, pk::cross(ua, ub) >= 0 ? 1 : -1, x.x, x.y, ta.x, ta.y, tb.x, tb.y), cut);
  else
    put_elem(pk::make_seg(ta.x, ta.y, tb.x, tb.y), cut);
  put_elem(ea, l1_out);
  put_elem(eb, l2_out);
  return 0;
}

}  // namespace

extern "C" int geo_chamfd(const float* l1, float p1x, float p1y, const float* l2, float p2x,
                          float p2y, float d1, float d2, float* chamfer, float* l1_out,
                          float* l2_out) {
  return corner_cut(l1, p1x, p1y, l2, p2x, p2y, d1, d2, false, chamfer, l1_out, l2_out);
}

extern "C" int geo_chamfa(const float* l1, float p1x, float p1y, const float* l2, float p2x,
                          float p2y, float d1, float angle, float* chamfer, float* l1_out,
                          float* l2_out) {
  if (!l1 || !l2) return -1;
  P2 x, ua, ub;
  if (!corner(line_of(l1), {p1x, p1y}, line_of(l2), {p2x, p2y}, &x, &ua, &ub)) return -1;
  // In the triangle corner, ta, tb: the angle at ta is the given one, the
  // angle at the corner is that between the two kept sides.
  const double g = std::acos(std::clamp(pk::dot(ua, ub), -1.0, 1.0));
  const double a = angle, third = pk::kPi - a - g;
  if (!(a > 0) || !(third > 1e-9)) return -1;
  const double d2 = d1 * std::sin(a) / std::sin(third);
  return corner_cut(l1, p1x, p1y, l2, p2x, p2y, d1, d2, false, chamfer, l1_out, l2_out);
}

extern "C" int geo_notch(const float* l1, float p1x, float p1y, const float* l2, float p2x,
                         float p2y, float r, float* arc, float* l1_out, float* l2_out) {
  return corner_cut(l1, p1x, p1y, l2, p2x, p2y, r, r, true, arc, l1_out, l2_out);
}
