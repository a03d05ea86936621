// Sharp-corner offsets of closed chains of segments. The raw polygon (each
// side moved by the distance; where the moved sides part, the corner's
// mitre; where they cross near a concave corner, both cut back to the
// crossing, else a detour over the vertex) is split where it crosses itself,
// and the pieces that bound the region of winding number one are kept. The
// winding number beside each piece is carried along the polygon from its
// leftmost vertex, where the outside is known, and changed at every
// crossing: no piece asks a distance question, and mitres that overlap each
// other or the moved sides simply join into one region.
//
// The crossing questions are exact: the points are put on a fine integer
// grid and orientations worked out in 128-bit integers. Where three points
// stand exactly on a line (touching sides, sides that lie on each other), a
// symbolic perturbation decides: each point is thought moved by an
// infinitesimal, the earlier points far more than the later ones, so every
// answer agrees with one slightly moved polygon in which no three points
// are collinear, and the windings carried along it always add up.
#include "mitre.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "planekit_internal.h"

namespace pk {
namespace {

constexpr int kNothingLeft = 1521;  // message: the offset leaves nothing
constexpr int kNotSettled = -1;

using i128 = __int128;

struct Grid {
  std::vector<int64_t> x, y;
};

// Twice the signed area of the triangle i, j, k (exact).
i128 det(const Grid& g, size_t i, size_t j, size_t k) {
  return i128(g.x[j] - g.x[i]) * i128(g.y[k] - g.y[i]) - i128(g.y[j] - g.y[i]) * i128(g.x[k] - g.x[i]);
}

// +1 when point k lies left of the line from i to j, -1 right, for three
// different points of the perturbed polygon. Point p is thought moved by e^(2^(2p))
// across and e^(2^(2p+1)) up, e infinitesimal: where the exact answer is 0,
// the first term of the perturbed determinant that is not 0 decides.
int orient(const Grid& g, size_t i, size_t j, size_t k, i128 dt) {
  if (dt != 0) return dt > 0 ? 1 : -1;
  size_t a = i, b = j, c = k;
  bool flip = false;
  if (a > b) std::swap(a, b), flip = !flip;
  if (b > c) std::swap(b, c), flip = !flip;
  if (a > b) std::swap(a, b), flip = !flip;
  int r;
  if (g.y[b] != g.y[c])
    r = g.y[b] > g.y[c] ? 1 : -1;  // moving a across
  else if (g.x[c] != g.x[b])
    r = g.x[c] > g.x[b] ? 1 : -1;  // moving a up
  else if (g.y[c] != g.y[a])
    r = g.y[c] > g.y[a] ? 1 : -1;  // moving b across
  else
    r = -1;  // moving a up and b across together
  return flip ? -r : r;
}
int orient(const Grid& g, size_t i, size_t j, size_t k) { return orient(g, i, j, k, det(g, i, j, k)); }

bool line_meet(P2 a, P2 ta, P2 b, P2 tb, P2* m) {
  const double den = cross(ta, tb);
  if (std::fabs(den) < 1e-12) return false;
  *m = a + ta * (cross(b - a, tb) / den);
  return true;
}

// Where a piece ends: a point of the raw polygon or a crossing.
struct Piece {
  size_t seg = 0;
  double t0 = 0, t1 = 1;
  P2 a, b;
  long c0 = -1, c1 = -1;  // crossings at its start and end (-1: a vertex)
  bool keep = false, used = false;
};

// A crossing on one raw side: where (0..1 along it), the change of the
// winding number right of the side as it is passed, and the crossing's id.
struct Mark {
  size_t seg;
  double t;
  int dw;
  size_t id;
};

// Two points within snap of each other.
bool near_pt(P2 a, P2 b, double snap) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy <= snap * snap;
}

// v (|v| < 2^51) rounded to the nearest whole number: adding 1.5 * 2^52
// leaves no bits below the point.
int64_t whole(double v) {
  constexpr double kShift = 6755399441055744.0;
  return static_cast<int64_t>((v + kShift) - kShift);
}

// Calls f(a, b), a < b, for every two boxes that meet (edges touching
// count): a sweep along the axis the boxes stretch less along, so that only
// the few boxes across the sweep line at a time are compared. The sides of a
// polygon's offset lie along its outline, and a line across it meets few.
template <class F>
void meeting_boxes(const std::vector<Box>& boxes, F f) {
  double wx = 0, wy = 0;
  for (const Box& b : boxes) {
    wx += b.xmax - b.xmin;
    wy += b.ymax - b.ymin;
  }
  const bool along_y = wy <= wx;
  auto lo = [&](size_t k) { return along_y ? boxes[k].ymin : boxes[k].xmin; };
  auto hi = [&](size_t k) { return along_y ? boxes[k].ymax : boxes[k].xmax; };
  struct Key {
    double lo;
    size_t k;
  };
  std::vector<Key> order(boxes.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = {lo(k), k};
  std::stable_sort(order.begin(), order.end(), [](const Key& a, const Key& b) { return a.lo < b.lo; });
  std::vector<size_t> active;
  for (const Key& key : order) {
    const size_t k = key.k;
    const double from = key.lo;
    const Box& bk = boxes[k];
    size_t kept = 0;
    for (size_t q : active) {
      if (hi(q) < from) continue;  // passed
      active[kept++] = q;
      const Box& bq = boxes[q];
      const bool meet = along_y ? !(bq.xmin > bk.xmax || bk.xmin > bq.xmax) : !(bq.ymin > bk.ymax || bk.ymin > bq.ymax);
      if (meet) f(std::min(k, q), std::max(k, q));
    }
    active.resize(kept);
    active.push_back(k);
  }
}

}  // namespace

int mitre_offset(const std::vector<Elem>& es, int s, double d, std::vector<float>* result) {
  const size_t m = es.size();
  if (m < 3 || !(d > 0) || !std::isfinite(d)) return kNotSettled;
  const double scale = std::max(1.0, d);

  // Directions and moved sides; the chain's turning sense.
  std::vector<P2> t(m), a0(m), a1(m);
  std::vector<double> len_(m);
  double area2 = 0;
  for (size_t i = 0; i < m; ++i) {
    if (es[i].arc) return kNotSettled;
    const P2 p = p0(es[i]), q = p1(es[i]), dv = q - p;
    const double l = std::sqrt(dot(dv, dv));
    if (!(l > 0) || !std::isfinite(l)) return kNotSettled;
    t[i] = dv * (1 / l);
    len_[i] = l;
    const P2 n{t[i].y * s * d, -t[i].x * s * d};
    a0[i] = p + n;
    a1[i] = q + n;
    area2 += cross(p, q);
  }
  if (!(area2 != 0) || !std::isfinite(area2)) return kNotSettled;
  const int keep_w = area2 > 0 ? 0 : -1;  // winding right of a kept piece

  // The joins at each vertex i (between side i - 1 and side i).
  enum Kind : char { kStraight, kMitre, kCut, kVia };
  std::vector<char> kind(m);
  std::vector<P2> cut_at(m);
  std::vector<double> from(m, 0.0), to(len_);
  for (size_t i = 0; i < m; ++i) {
    const size_t j = (i + m - 1) % m;
    const P2 a = a1[j], b = a0[i];
    const double cr = cross(t[j], t[i]), dt = dot(t[j], t[i]);
    if (near_pt(a, b, 1e-9 * scale)) {
      kind[i] = kStraight;
    } else if (s * cr > 1e-12 || (std::fabs(cr) <= 1e-12 && dt < 0)) {
      kind[i] = kMitre;
    } else if (std::fabs(cr) <= 1e-12) {
      kind[i] = kStraight;  // going on in the same direction a hair aside
    } else {
      // The moved sides' lines meet at a + t[j] u.
      const double u = cross(b - a, t[i]) / cr;
      const P2 x = a + t[j] * u;
      const double w = dot(x - b, t[i]);
      if (u < 0 && -u < len_[j] && w > 0 && w < len_[i]) {
        kind[i] = kCut;
        cut_at[i] = x;
        to[j] = len_[j] + u;
        from[i] = w;
      } else {
        kind[i] = kVia;
      }
    }
  }
  // A side eaten up from both ends is kept whole, its joins going over their
  // vertices instead.
  for (size_t i = 0; i < m; ++i) {
    if (from[i] < to[i]) continue;
    const size_t j = (i + m - 1) % m, nx = (i + 1) % m;
    if (kind[i] == kCut) {
      kind[i] = kVia;
      from[i] = 0;
      to[j] = len_[j];
    }
    if (kind[nx] == kCut) {
      kind[nx] = kVia;
      from[nx] = 0;
      to[i] = len_[i];
    }
  }

  // The raw polygon: each join's own points, then the side's two ends.
  std::vector<P2> pts;
  pts.reserve(4 * m);
  for (size_t i = 0; i < m; ++i) {
    const size_t j = (i + m - 1) % m, nx = (i + 1) % m;
    if (kind[i] == kMitre) {
      const P2 a = a1[j], b = a0[i];
      P2 mp;
      if (dot(t[j], t[i]) >= -0.5 - 1e-12 && line_meet(a, t[j], b, t[i], &mp)) {
        pts.push_back(mp);
      } else {  // a turn of more than 120 degrees: cut off square
        pts.push_back(a + t[j] * d);
        pts.push_back(b - t[i] * d);
      }
    } else if (kind[i] == kVia) {
      pts.push_back(p0(es[i]));
    }
    const bool snapped = kind[i] == kStraight && near_pt(a1[j], a0[i], 1e-9 * scale);
    pts.push_back(kind[i] == kCut ? cut_at[i] : snapped ? a1[j] : a0[i]);
    pts.push_back(kind[nx] == kCut ? cut_at[nx] : a1[i]);
  }

  // The points on an integer grid fine enough that the result's floats
  // cannot tell the difference; repeated points are dropped.
  double ext = 0;
  for (const P2& p : pts) ext = std::max({ext, std::fabs(p.x), std::fabs(p.y)});
  if (!std::isfinite(ext)) return kNotSettled;
  int e2 = 0;
  std::frexp(std::max(ext, 1e-200), &e2);
  const double unit = std::ldexp(1.0, e2 - 50), inv = std::ldexp(1.0, 50 - e2);
  Grid g;
  g.x.reserve(pts.size());
  g.y.reserve(pts.size());
  for (const P2& p : pts) {
    const int64_t x = whole(p.x * inv), y = whole(p.y * inv);
    if (!g.x.empty() && g.x.back() == x && g.y.back() == y) continue;
    g.x.push_back(x);
    g.y.push_back(y);
  }
  while (g.x.size() > 1 && g.x.back() == g.x.front() && g.y.back() == g.y.front()) {
    g.x.pop_back();
    g.y.pop_back();
  }
  const size_t n = g.x.size();
  if (n < 3) return kNotSettled;
  std::vector<P2> P(n);
  for (size_t k = 0; k < n; ++k) P[k] = {double(g.x[k]) * unit, double(g.y[k]) * unit};

  // Crossings of non-neighbouring sides, found through a box tree.
  std::vector<Box> boxes(n);
  for (size_t k = 0; k < n; ++k) {
    boxes[k].add(P[k].x, P[k].y);
    boxes[k].add(P[(k + 1) % n].x, P[(k + 1) % n].y);
  }
  std::vector<Mark> marks;
  std::vector<P2> cross_at;
  marks.reserve(n);
  cross_at.reserve(n / 2);
  meeting_boxes(boxes, [&](size_t a, size_t b) {
    if (b == a + 1 || (a == 0 && b == n - 1)) return;  // neighbours meet only at their shared point
    const size_t p0 = a, p1 = (a + 1) % n, q0 = b, q1 = (b + 1) % n;
    const i128 d1 = det(g, p0, p1, q0), d2 = det(g, p0, p1, q1);
    if ((d1 > 0 && d2 > 0) || (d1 < 0 && d2 < 0)) return;
    const int o1 = orient(g, p0, p1, q0, d1), o2 = orient(g, p0, p1, q1, d2);
    if (o1 == o2) return;
    const i128 d3 = det(g, q0, q1, p0), d4 = det(g, q0, q1, p1);
    if ((d3 > 0 && d4 > 0) || (d3 < 0 && d4 < 0)) return;
    const int o3 = orient(g, q0, q1, p0, d3), o4 = orient(g, q0, q1, p1, d4);
    if (o3 == o4) return;
    double ta, tb;
    P2 x;
    auto along = [&](size_t u0, size_t u1, P2 p) {
      const P2 dv = P[u1] - P[u0];
      return std::clamp(dot(p - P[u0], dv) / dot(dv, dv), 0.0, 1.0);
    };
    if (d3 != d4) {
      // Where along each side, from the same measures in doubles.
      const P2 u = P[p1] - P[p0], w = P[q1] - P[q0];
      const double e3 = cross(w, P[p0] - P[q0]), e4 = cross(w, P[p1] - P[q0]);
      const double e1 = cross(u, P[q0] - P[p0]), e2 = cross(u, P[q1] - P[p0]);
      ta = e3 != e4 ? e3 / (e3 - e4) : 0.5;
      tb = e1 != e2 ? e1 / (e1 - e2) : 0.5;
      if (d3 == 0)
        x = P[p0];
      else if (d4 == 0)
        x = P[p1];
      else if (d1 == 0)
        x = P[q0];
      else if (d2 == 0)
        x = P[q1];
      else
        x = P[p0] + (P[p1] - P[p0]) * ta;
    } else {
      // Sides lying on each other: the side holding the most moved point
      // turns about its other end, where the two then cross.
      const size_t lo = std::min({p0, p1, q0, q1});
      x = lo == p0 ? P[p1] : lo == p1 ? P[p0] : lo == q0 ? P[q1] : P[q0];
      ta = along(p0, p1, x);
      tb = along(q0, q1, x);
    }
    ta = std::clamp(ta, 0.0, 1.0);
    tb = std::clamp(tb, 0.0, 1.0);
    const size_t id = cross_at.size();
    cross_at.push_back(x);
    // Passing a side that ends up on the right raises the winding there.
    marks.push_back({a, ta, o2 < 0 ? 1 : -1, id});
    marks.push_back({b, tb, o4 < 0 ? 1 : -1, id});
  });

  // Each side's crossings in order along it.
  std::vector<size_t> first(n + 1, 0);
  for (const Mark& k : marks) ++first[k.seg + 1];
  for (size_t k = 0; k < n; ++k) first[k + 1] += first[k];
  std::vector<Mark> by_seg(marks.size());
  {
    std::vector<size_t> at(first.begin(), first.end() - 1);
    for (const Mark& k : marks) by_seg[at[k.seg]++] = k;
  }
  for (size_t k = 0; k < n; ++k)
    std::sort(by_seg.begin() + static_cast<long>(first[k]), by_seg.begin() + static_cast<long>(first[k + 1]),
              [](const Mark& u, const Mark& v) { return u.t < v.t; });

  // The leftmost point (of the perturbed polygon: of equal x the latest)
  // has the outside on its left: the winding right of the side leaving it
  // is 0 where the polygon turns left there, else -1.
  size_t v = 0;
  for (size_t k = 1; k < n; ++k)
    if (g.x[k] < g.x[v] || (g.x[k] == g.x[v] && k > v)) v = k;
  const int w0 = orient(g, (v + n - 1) % n, v, (v + 1) % n) > 0 ? 0 : -1;

  // The pieces in raw order, with the winding right of each.
  std::vector<Piece> pieces;
  pieces.reserve(n + marks.size());
  std::vector<size_t> seg_first(n + 1);
  std::vector<int> w_at(n);  // winding right of each side's start
  {
    int w = w0;
    for (size_t step = 0; step < n; ++step) {
      const size_t k = (v + step) % n;
      w_at[k] = w;
      for (size_t q = first[k]; q < first[k + 1]; ++q) w += by_seg[q].dw;
    }
    if (w != w0) return kNotSettled;  // cannot happen with exact questions
  }
  const double snap = 1e-7 * scale + 1e-9;
  std::vector<std::pair<size_t, size_t>> starts_at(cross_at.size(), {SIZE_MAX, SIZE_MAX});
  for (size_t k = 0; k < n; ++k) {
    seg_first[k] = pieces.size();
    int w = w_at[k];
    Piece p;
    p.seg = k;
    p.t0 = 0;
    p.a = P[k];
    p.c0 = -1;
    const P2 end = P[(k + 1) % n];
    auto close_piece = [&](double t1, P2 b, long c1) {
      p.t1 = t1;
      p.b = b;
      p.c1 = c1;
      p.keep = w == keep_w;  // pieces of no length too: the way on may lead through them
      pieces.push_back(p);
    };
    for (size_t q = first[k]; q < first[k + 1]; ++q) {
      const Mark& mk = by_seg[q];
      close_piece(mk.t, cross_at[mk.id], static_cast<long>(mk.id));
      w += mk.dw;
      p.t0 = mk.t;
      p.a = cross_at[mk.id];
      p.c0 = static_cast<long>(mk.id);
      auto& sa = starts_at[mk.id];
      (sa.first == SIZE_MAX ? sa.first : sa.second) = pieces.size();
    }
    close_piece(1, end, -1);
  }
  seg_first[n] = pieces.size();

  // Chain the kept pieces: on along the same side, or at a crossing onto
  // the other side; where ties of rounding hide the way, the kept start
  // nearest to the end.
  std::vector<std::pair<std::pair<long long, long long>, size_t>> cells;
  auto cell_of = [&](double c) { return static_cast<long long>(std::floor(c / snap)); };
  bool indexed = false;
  auto nearest_start = [&](P2 e) -> long {
    if (!indexed) {
      indexed = true;
      for (size_t q = 0; q < pieces.size(); ++q)
        if (pieces[q].keep) cells.push_back({{cell_of(pieces[q].a.x), cell_of(pieces[q].a.y)}, q});
      std::sort(cells.begin(), cells.end());
    }
    long best = -1;
    double best_d = snap;
    const long long cx = cell_of(e.x), cy = cell_of(e.y);
    for (long long ix = cx - 1; ix <= cx + 1; ++ix)
      for (long long iy = cy - 1; iy <= cy + 1; ++iy) {
        auto it = std::lower_bound(cells.begin(), cells.end(), std::make_pair(std::make_pair(ix, iy), size_t{0}));
        for (; it != cells.end() && it->first.first == ix && it->first.second == iy; ++it) {
          const Piece& r = pieces[it->second];
          if (r.used) continue;
          const double g2 = dist(r.a, e);
          if (g2 <= best_d) {
            best_d = g2;
            best = static_cast<long>(it->second);
          }
        }
      }
    return best;
  };
  std::vector<std::vector<size_t>> loops;
  for (size_t f = 0; f < pieces.size(); ++f) {
    if (!pieces[f].keep || pieces[f].used) continue;
    std::vector<size_t> loop{f};
    pieces[f].used = true;
    size_t cur = f;
    for (;;) {
      const Piece& c = pieces[cur];
      long nx = -1;
      auto take = [&](size_t q) {
        if (q < pieces.size() && pieces[q].keep && (q == f || !pieces[q].used) && near_pt(pieces[q].a, c.b, snap))
          nx = static_cast<long>(q);
      };
      take(cur + 1 < pieces.size() ? cur + 1 : 0);
      if (nx < 0 && c.c1 >= 0) {
        const auto& sa = starts_at[static_cast<size_t>(c.c1)];
        take(sa.first);
        if (nx < 0) take(sa.second);
      }
      if (nx == static_cast<long>(f)) break;
      if (nx < 0) nx = nearest_start(c.b);
      if (nx < 0) {
        if (near_pt(c.b, pieces[f].a, snap)) break;
        return kNotSettled;
      }
      pieces[static_cast<size_t>(nx)].used = true;
      loop.push_back(static_cast<size_t>(nx));
      cur = static_cast<size_t>(nx);
    }
    loops.push_back(std::move(loop));
  }
  if (loops.empty()) return kNothingLeft;

  // The largest loop, starting at its piece first in raw order.
  size_t pick = 0;
  double best = -1;
  for (size_t k = 0; loops.size() > 1 && k < loops.size(); ++k) {
    double a2 = 0;
    for (size_t q : loops[k]) a2 += cross(pieces[q].a, pieces[q].b);
    if (std::fabs(a2) > best) {
      best = std::fabs(a2);
      pick = k;
    }
  }
  std::vector<size_t>& lp = loops[pick];
  std::rotate(lp.begin(), std::min_element(lp.begin(), lp.end()), lp.end());

  // Corners that are none (sides going on straight, or there and back) go.
  auto straight = [](P2 a, P2 b, P2 c) {
    const P2 u = b - a, w = c - b;
    const double cr = cross(u, w);
    return cr * cr <= 1e-24 * dot(u, u) * dot(w, w);
  };
  std::vector<P2> out;
  out.reserve(lp.size());
  for (size_t q : lp) {
    const P2 p = pieces[q].a;
    if (!out.empty() && near_pt(out.back(), p, snap)) continue;
    while (out.size() >= 2 && straight(out[out.size() - 2], out.back(), p)) out.pop_back();
    out.push_back(p);
  }
  while (out.size() > 1 && near_pt(out.back(), out.front(), snap)) out.pop_back();
  for (bool changed = true; changed && out.size() >= 3;) {
    changed = false;
    if (straight(out[out.size() - 2], out.back(), out.front())) {
      out.pop_back();
      changed = true;
    } else if (straight(out.back(), out.front(), out[1])) {
      out.erase(out.begin());
      changed = true;
    }
  }
  if (out.size() < 3) return kNothingLeft;
  std::vector<Elem> res;
  res.reserve(out.size());
  double a2 = 0, per = 0;
  for (size_t k = 0; k < out.size(); ++k) {
    const P2 p = out[k], q = out[(k + 1) % out.size()];
    res.push_back(make_seg(p.x, p.y, q.x, q.y));
    a2 += cross(p, q);
    per += dist(p, q);
  }
  // A region squeezed to a line (there and back) is nothing.
  if (std::fabs(a2) / 2 <= 1e-7 * scale * per) return kNothingLeft;
  *result = to_pairs(res);
  return 0;
}

}  // namespace pk
