// Intersections of segments, arcs and marker lists.
#include <algorithm>
#include <cmath>
#include <vector>

#include "planekit_internal.h"

using pk::Elem;
using pk::Hit;
using pk::P2;

namespace pk {

// The memory comes from the replaceable g_malloc, so it must go back through pk_mem::g_free. A
// count of 0 gives nullptr without asking for memory, the same answer a caller sees when g_malloc
// returns null.
float* alloc_floats(size_t n) {
  if (n == 0) return nullptr;
  return static_cast<float*>(pk_mem::g_malloc(n * sizeof(float)));
}

}  // namespace pk

namespace {

// One crossing as crossings() reports it: t1 and t2 have already passed through along(), so on a
// list they are fractions of the whole length and on a single element that element's own
// parameter.
struct Cross {
  P2 p;
  double t1, t2;
};

// Copies hits into the caller's arrays and skips any that are null. The callers here pass at most
// the two hits of a Hit[2], so each array given needs room for two values.
int put_two(const Hit* h, int n, float* x, float* y, float* t1, float* t2) {
  for (int i = 0; i < n; ++i) {
    if (x) x[i] = static_cast<float>(h[i].p.x);
    if (y) y[i] = static_cast<float>(h[i].p.y);
    if (t1) t1[i] = static_cast<float>(h[i].t1);
    if (t2) t2[i] = static_cast<float>(h[i].t2);
  }
  return n;
}

// A curve for the crossing walks: its elements and, for lists, the length
// before each element (parameters become fractions of the whole length).
struct Curve {
  std::vector<Elem> es;
  // Runs parallel to es: along() reads before[i] for element i, so whoever adds an element must
  // add an entry here too.
  std::vector<double> before;
  double total = 0;
  bool list = false;
  // Set by of_list() alone. It makes the self-crossing walk skip the first and last element as
  // neighbours, and keeps the geocut functions from moving the ends of a closed list.
  bool closed = false;
};

// Leaves list false, so along() hands the element's own parameter through unscaled.
Curve single(const Elem& e) {
  Curve c;
  c.es.push_back(e);
  c.before.push_back(0);
  c.total = pk::elem_len(e);
  return c;
}

Curve of_list(const pk::Chain& ch) {
  Curve c;
  c.list = true;
  c.es = ch.elems;
  for (const Elem& e : c.es) {
    // The running total is stored before this element's length is added; elements of lengths 2 and
    // 6 give before = 0, 2 and total = 8.
    c.before.push_back(c.total);
    c.total += pk::elem_len(e);
  }
  if (!c.es.empty()) c.closed = pk::dist(pk::p0(c.es.front()), pk::p1(c.es.back())) <= 1e-9;
  return c;
}

double along(const Curve& c, size_t i, double t) {
  // With elements of lengths 2 and 6, the middle of the second becomes (2 + 0.5 * 6) / 8 = 0.625.
  // A list of no length answers 0 instead of dividing by zero.
  if (!c.list) return t;
  if (c.total <= 0) return 0;
  return (c.before[i] + t * pk::elem_len(c.es[i])) / c.total;
}

// All crossings of two curves, sorted along the first, points closer than
// tol to one already found dropped.
std::vector<Cross> crossings(const Curve& a, const Curve& b, double tol, bool self) {
  std::vector<Cross> out;
  for (size_t i = 0; i < a.es.size(); ++i) {
    // Within one curve the walk starts two elements on: neighbours share a joint that is no
    // crossing, and taking only later elements tests each pair once.
    for (size_t j = self ? i + 2 : 0; j < b.es.size(); ++j) {
      // On a closed curve the last element also joins the first, so that pair is left out like
      // other neighbours.
      if (self && a.closed && i == 0 && j + 1 == b.es.size()) continue;
      Hit h[2];
      const int n = pk::elem_cross(a.es[i], b.es[j], tol, h);
      for (int k = 0; k < n; ++k) {
        const Cross c{h[k].p, along(a, i, h[k].t1), along(b, j, h[k].t2)};
        // A line through a joint of a list can hit both elements there, and the first hit found is
        // the one kept. When a curve is tested against itself, place alone is not enough: two hits
        // at one spot count as the same only if t1 or t2 also agrees to 1e-9, so separate passes
        // through one point survive.
        bool dup = false;
        for (const Cross& o : out)
          if (pk::dist(o.p, c.p) <= std::max(tol, 1e-9) &&
              (!self || std::fabs(o.t2 - c.t2) < 1e-9 || std::fabs(o.t1 - c.t1) < 1e-9))
            dup = true;
        if (!dup) out.push_back(c);
      }
    }
  }
  // Callers rely on this order: geo_cutpar_2 takes the last entry as the farthest along its
  // segment. Hits with equal t1 stay in the order they were found.
  std::stable_sort(out.begin(), out.end(), [](const Cross& u, const Cross& v) { return u.t1 < v.t1; });
  return out;
}

// Hands the crossings over in newly allocated arrays, one for each output pointer that is not
// null; the caller then owns them. It is all or nothing: with no crossings, or when one allocation
// fails, the arrays already obtained are freed, the outputs are set to null and the result is 0.
int give(const std::vector<Cross>& cs, float** x, float** y, float** t1, float** t2) {
  float* arr[4] = {nullptr, nullptr, nullptr, nullptr};
  float** dst[4] = {x, y, t1, t2};
  const size_t n = cs.size();
  bool ok = n > 0;
  for (int k = 0; k < 4 && ok; ++k) {
    if (!dst[k]) continue;
    arr[k] = pk::alloc_floats(n);
    if (!arr[k]) ok = false;
  }
  if (!ok) {
    for (float* p : arr)
      if (p) pk_mem::g_free(p);
    for (float** d : dst)
      if (d) *d = nullptr;
    return 0;
  }
  for (size_t i = 0; i < n; ++i) {
    if (arr[0]) arr[0][i] = static_cast<float>(cs[i].p.x);
    if (arr[1]) arr[1][i] = static_cast<float>(cs[i].p.y);
    if (arr[2]) arr[2][i] = static_cast<float>(cs[i].t1);
    if (arr[3]) arr[3][i] = static_cast<float>(cs[i].t2);
  }
  // The outputs are set only once every array is there and filled, so the caller doesn't see a
  // partial set.
  for (int k = 0; k < 4; ++k)
    if (dst[k]) *dst[k] = arr[k];
  return static_cast<int>(n);
}

// An arc record holds radius, direction, centre, start and end in that order. The snapping calls
// depend on it: the start point sits at offset 4 and the end point at offset 6.
Elem arc_of(const float* a) { return pk::make_arc(a[0], pk::sense(a[1]), a[2], a[3], a[4], a[5], a[6], a[7]); }

// Moves the ends of a line or arc (given as its float record) that lie within
// tol of a crossing at parameter t onto the crossing.
void snap(float* xy_start, float* xy_end, double t, double len, double tol, P2 p) {
  if (len <= 0) return;
  // Turns the distance tol into a parameter step: tol 0.01 on a length of 2 gives 0.005, so a
  // crossing at t = 0.996 moves the end and one at 0.99 moves nothing. The start is tested first
  // and wins when both ends are in reach.
  const double s = tol / len;
  if (std::fabs(t) <= s) {
    xy_start[0] = static_cast<float>(p.x);
    xy_start[1] = static_cast<float>(p.y);
  } else if (std::fabs(t - 1) <= s) {
    xy_end[0] = static_cast<float>(p.x);
    xy_end[1] = static_cast<float>(p.y);
  }
}

// Here t is a fraction of the whole list, so the whole length is passed to snap() and only the
// first and last points can move.
void snap_list(float* xs, float* ys, int n, double t, double total, double tol, P2 p) {
  if (total <= 0 || n < 1) return;
  float s0[2] = {xs[0], ys[0]}, s1[2] = {xs[n - 1], ys[n - 1]};
  snap(s0, s1, t, total, tol, p);
  xs[0] = s0[0];
  ys[0] = s0[1];
  xs[n - 1] = s1[0];
  ys[n - 1] = s1[1];
}

}  // namespace

extern "C" int geo_lineline(float tol, float x1, float y1, float x2, float y2, float x3, float y3,
                            float x4, float y4, float* x, float* y, float* t1, float* t2) {
  Hit h[2];
  const int n = pk::elem_cross(pk::make_seg(x1, y1, x2, y2), pk::make_seg(x3, y3, x4, y4), tol, h);
  return put_two(h, n, x, y, t1, t2);
}

extern "C" int geo_linearc(float tol, float x1, float y1, float x2, float y2, float r, int dir,
                           float cx, float cy, float sx, float sy, float ex, float ey, float* x,
                           float* y, float* t1, float* t2) {
  Hit h[2];
  const int n = pk::elem_cross(pk::make_seg(x1, y1, x2, y2),
                               pk::make_arc(r, dir, cx, cy, sx, sy, ex, ey), tol, h);
  return put_two(h, n, x, y, t1, t2);
}

extern "C" int geo_arcarc(float tol, float r1, int dir1, float cx1, float cy1, float sx1,
                          float sy1, float ex1, float ey1, float r2, int dir2, float cx2,
                          float cy2, float sx2, float sy2, float ex2, float ey2, float* x,
                          float* y, float* t1, float* t2) {
  Hit h[2];
  const int n = pk::elem_cross(pk::make_arc(r1, dir1, cx1, cy1, sx1, sy1, ex1, ey1),
                               pk::make_arc(r2, dir2, cx2, cy2, sx2, sy2, ex2, ey2), tol, h);
  return put_two(h, n, x, y, t1, t2);
}

// Treats both segments as endless lines. It returns -1 when they are parallel or one has no
// length, 1 when the meeting point lies on both segments within tol, and 0 when it lies outside; x
// and y are written for 0 as well as 1.
extern "C" int geo_linex(float tol, float x1, float y1, float x2, float y2, float x3, float y3,
                         float x4, float y4, float* x, float* y) {
  const P2 a{x1, y1}, b{x2, y2}, c{x3, y3}, d{x4, y4};
  const P2 d1 = b - a, d2 = d - c;
  const double den = pk::cross(d1, d2), l1 = pk::len(d1), l2 = pk::len(d2);
  // den is l1 * l2 times the sine of the angle between the lines, so scaling by the lengths makes
  // this a test of the angle alone, whatever the size of the segments.
  if (l1 == 0 || l2 == 0 || std::fabs(den) <= 1e-12 * l1 * l2) return -1;
  // For (0,0)-(2,0) and (1,-1)-(1,1), den is 4 and both s and u come to 2 / 4 = 0.5, which puts
  // the point at (1,0).
  const double s = pk::cross(c - a, d2) / den, u = pk::cross(c - a, d1) / den;
  const P2 q = a + d1 * s;
  if (x) *x = static_cast<float>(q.x);
  if (y) *y = static_cast<float>(q.y);
  const double e1 = tol / l1, e2 = tol / l2;
  return (s >= -e1 && s <= 1 + e1 && u >= -e2 && u <= 1 + e2) ? 1 : 0;
}

extern "C" int geo_xlnst(float tol, float x1, float y1, float x2, float y2, const float* xs,
                         const float* ys, int n, float** x, float** y, float** t1, float** t2) {
  std::vector<Cross> cs;
  // Missing or empty input leaves cs empty, so give() still sets the outputs to null and returns
  // 0.
  if (xs && ys && n > 0)
    cs = crossings(single(pk::make_seg(x1, y1, x2, y2)), of_list(pk::chain_arrays(xs, ys, n)), tol, false);
  return give(cs, x, y, t1, t2);
}

extern "C" int geo_xarst(float tol, float r, int dir, float cx, float cy, float sx, float sy,
                         float ex, float ey, const float* xs, const float* ys, int n, float** x,
                         float** y, float** t1, float** t2) {
  std::vector<Cross> cs;
  if (xs && ys && n > 0)
    cs = crossings(single(pk::make_arc(r, dir, cx, cy, sx, sy, ex, ey)),
                   of_list(pk::chain_arrays(xs, ys, n)), tol, false);
  return give(cs, x, y, t1, t2);
}

extern "C" int geo_xstst(float tol, const float* xs1, const float* ys1, int n1, const float* xs2,
                         const float* ys2, int n2, float** x, float** y, float** t1, float** t2) {
  std::vector<Cross> cs;
  if (xs1 && ys1 && n1 > 0 && xs2 && ys2 && n2 > 0)
    cs = crossings(of_list(pk::chain_arrays(xs1, ys1, n1)), of_list(pk::chain_arrays(xs2, ys2, n2)),
                   tol, false);
  return give(cs, x, y, t1, t2);
}

extern "C" int geo_xstit(float tol, const float* xs, const float* ys, int n, float** x, float** y,
                         float** t1, float** t2) {
  std::vector<Cross> cs;
  if (xs && ys && n > 0) {
    const Curve c = of_list(pk::chain_arrays(xs, ys, n));
    // Passing c twice with self set makes t1 belong to the earlier element of each pair and t2 to
    // the later one.
    cs = crossings(c, c, tol, true);
  }
  return give(cs, x, y, t1, t2);
}

extern "C" int geo_xstasta(float tol, const float* xs1, const float* ys1, int n1,
                           const float* xs2, const float* ys2, int n2, float* x, float* y,
                           int cap) {
  if (!xs1 || !ys1 || n1 <= 0 || !xs2 || !ys2 || n2 <= 0) return 0;
  const std::vector<Cross> cs = crossings(of_list(pk::chain_arrays(xs1, ys1, n1)),
                                          of_list(pk::chain_arrays(xs2, ys2, n2)), tol, false);
  // At most cap points are written, but the full count is returned, so a result above cap tells
  // the caller that points were left out.
  for (size_t i = 0; i < cs.size() && static_cast<int>(i) < cap; ++i) {
    if (x) x[i] = static_cast<float>(cs[i].p.x);
    if (y) y[i] = static_cast<float>(cs[i].p.y);
  }
  return static_cast<int>(cs.size());
}

extern "C" int geo_cutpar_2(float x1, float y1, float x2, float y2, const float* xs,
                            const float* ys, int n, float* x, float* y, float* t) {
  if (!xs || !ys || n <= 0) return 0;
  Curve o = of_list(pk::chain_arrays(xs, ys, n));
  // An open list gets a straight closing side from its last end to its first start, so the segment
  // is cut against a complete outline.
  if (!o.es.empty() && !o.closed) {
    const P2 a = pk::p1(o.es.back()), b = pk::p0(o.es.front());
    o.es.push_back(pk::make_seg(a.x, a.y, b.x, b.y));
    o.before.push_back(o.total);
  }
  const std::vector<Cross> cs = crossings(single(pk::make_seg(x1, y1, x2, y2)), o, 1e-6, false);
  if (cs.empty()) return 0;
  // The last crossing is the one nearest to (x2, y2). With no crossing the outputs are left
  // untouched.
  const Cross& c = cs.back();
  if (x) *x = static_cast<float>(c.p.x);
  if (y) *y = static_cast<float>(c.p.y);
  if (t) *t = static_cast<float>(c.t1);
  return static_cast<int>(cs.size());
}

extern "C" int geocut_lineline(float tol, float* ln1, float* ln2, float* x, float* y, float* t1,
                               float* t2) {
  if (!ln1 || !ln2) return 0;
  Hit h[2];
  const Elem a = pk::make_seg(ln1[0], ln1[1], ln1[2], ln1[3]);
  const Elem b = pk::make_seg(ln2[0], ln2[1], ln2[2], ln2[3]);
  const int n = pk::elem_cross(a, b, tol, h);
  // Elements a and b were built from the records beforehand, so moving an end for one hit doesn't
  // change the lengths or parameters used for the next.
  for (int i = 0; i < n; ++i) {
    snap(ln1, ln1 + 2, h[i].t1, pk::elem_len(a), tol, h[i].p);
    snap(ln2, ln2 + 2, h[i].t2, pk::elem_len(b), tol, h[i].p);
  }
  return put_two(h, n, x, y, t1, t2);
}

extern "C" int geocut_linearc(float tol, float* ln, float* arc, float* x, float* y, float* t1,
                              float* t2) {
  if (!ln || !arc) return 0;
  Hit h[2];
  const Elem a = pk::make_seg(ln[0], ln[1], ln[2], ln[3]);
  const Elem b = arc_of(arc);
  const int n = pk::elem_cross(a, b, tol, h);
  for (int i = 0; i < n; ++i) {
    snap(ln, ln + 2, h[i].t1, pk::elem_len(a), tol, h[i].p);
    // Direction 0 stands for a whole circle, as geo_circir builds it, which has no ends to move.
    if (b.dir != 0) snap(arc + 4, arc + 6, h[i].t2, pk::elem_len(b), tol, h[i].p);
  }
  return put_two(h, n, x, y, t1, t2);
}

extern "C" int geocut_arcarc(float tol, float* arc1, float* arc2, float* x, float* y, float* t1,
                             float* t2) {
  if (!arc1 || !arc2) return 0;
  Hit h[2];
  const Elem a = arc_of(arc1), b = arc_of(arc2);
  const int n = pk::elem_cross(a, b, tol, h);
  for (int i = 0; i < n; ++i) {
    if (a.dir != 0) snap(arc1 + 4, arc1 + 6, h[i].t1, pk::elem_len(a), tol, h[i].p);
    if (b.dir != 0) snap(arc2 + 4, arc2 + 6, h[i].t2, pk::elem_len(b), tol, h[i].p);
  }
  return put_two(h, n, x, y, t1, t2);
}

extern "C" int geocut_xlnst(float tol, float* ln, float* xs, float* ys, int n, float** x,
                            float** y, float** t1, float** t2) {
  std::vector<Cross> cs;
  if (ln && xs && ys && n > 0) {
    const Elem a = pk::make_seg(ln[0], ln[1], ln[2], ln[3]);
    const Curve b = of_list(pk::chain_arrays(xs, ys, n));
    cs = crossings(single(a), b, tol, false);
    for (const Cross& c : cs) {
      snap(ln, ln + 2, c.t1, pk::elem_len(a), tol, c.p);
      // Moving one end of a closed list would pull it away from the other and open the outline.
      if (!b.closed) snap_list(xs, ys, n, c.t2, b.total, tol, c.p);
    }
  }
  return give(cs, x, y, t1, t2);
}

extern "C" int geocut_xarst(float tol, float* arc, float* xs, float* ys, int n, float** x,
                            float** y, float** t1, float** t2) {
  std::vector<Cross> cs;
  if (arc && xs && ys && n > 0) {
    const Elem a = arc_of(arc);
    const Curve b = of_list(pk::chain_arrays(xs, ys, n));
    cs = crossings(single(a), b, tol, false);
    for (const Cross& c : cs) {
      if (a.dir != 0) snap(arc + 4, arc + 6, c.t1, pk::elem_len(a), tol, c.p);
      if (!b.closed) snap_list(xs, ys, n, c.t2, b.total, tol, c.p);
    }
  }
  return give(cs, x, y, t1, t2);
}

extern "C" int geo_circir(float cx1, float cy1, float r1, float cx2, float cy2, float r2, float tol,
                          float* x, float* y) {
  if (std::fabs(std::fabs(r1) - std::fabs(r2)) <= tol &&
      pk::dist({cx1, cy1}, {cx2, cy2}) <= std::max(static_cast<double>(tol), 1e-12))
    return -1;  // one circle twice
  // Each circle is passed as an arc of direction 0 whose start and end are both its rightmost
  // point; centre 2 with radius -3 gives 5, since the sign of a radius is ignored here.
  const float a1 = cx1 + std::fabs(r1), a2 = cx2 + std::fabs(r2);
  Hit h[2];
  const int n = pk::elem_cross(pk::make_arc(r1, 0, cx1, cy1, a1, cy1, a1, cy1),
                               pk::make_arc(r2, 0, cx2, cy2, a2, cy2, a2, cy2), tol, h);
  return put_two(h, n, x, y, nullptr, nullptr);
}
