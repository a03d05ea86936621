// Sharp-corner offsets of closed chains. The raw curve (each element moved
// by the distance, an arc about its centre; where the moved elements part,
// the corner's mitre; where they cross near a concave corner, both cut back
// to the crossing, else a detour over the vertex) is split where it crosses
// itself,
// and the pieces that bound the region of winding number one are kept. The
// winding number beside each piece is carried along the polygon from its
// leftmost vertex, where the outside is known, and changed at every
// crossing: no piece asks a distance question, and mitres that overlap each
// other or the moved sides simply join into one region.
//
// The crossing questions of two straight sides are exact: the points are
// put on a fine integer grid and orientations worked out in 128-bit
// integers. Where three points
// stand exactly on a line (touching sides, sides that lie on each other), a
// symbolic perturbation decides: each point is thought moved by an
// infinitesimal, the earlier points far more than the later ones, so every
// answer agrees with one slightly moved polygon in which no three points
// are collinear, and the windings carried along it always add up. Where an
// arc takes part the crossing is worked out in doubles; one that falls on an
// end of an element or where two elements touch is left to the general way.
#include "mitre.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "planekit_internal.h"

namespace pk {
namespace {

constexpr int kNothingLeft = 1521;  // message: the offset leaves nothing
constexpr int kNotSettled = -1;

using i128 = __int128;

struct Grid {
  WorkList<int64_t> x, y;
};

// Twice the signed area of the triangle i, j, k (exact).
i128 det(const Grid& g, size_t i, size_t j, size_t k) {
  return i128(g.x[j] - g.x[i]) * i128(g.y[k] - g.y[i]) - i128(g.y[j] - g.y[i]) * i128(g.x[k] - g.x[i]);
}

// Whether k and l lie strictly on one side of the line from i to j, as the
// exact determinants det(g, i, j, k) and det(g, i, j, l) would say; false
// also where doubles do not settle it. The grid's points as doubles (P) are
// whole multiples of a power of two, so their differences are exact; each
// product is off by at most half a unit in its last place, and a sign is
// taken only where the difference stands clear of the products' errors.
inline bool same_side(const WorkList<P2>& P, size_t i, size_t j, size_t k, size_t l) {
  const P2 pi = P[i], pj = P[j], pk = P[k], pl = P[l];
  const double ax = pj.x - pi.x, ay = pj.y - pi.y;
  const double l1 = ax * (pk.y - pi.y), r1 = ay * (pk.x - pi.x), v1 = l1 - r1;
  const double b1 = (std::fabs(l1) + std::fabs(r1)) * 0x1p-51;
  if (!(std::fabs(v1) > b1)) return false;
  const double l2 = ax * (pl.y - pi.y), r2 = ay * (pl.x - pi.x), v2 = l2 - r2;
  const double b2 = (std::fabs(l2) + std::fabs(r2)) * 0x1p-51;
  return std::fabs(v2) > b2 && (v1 > 0) == (v2 > 0);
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

// How a raw edge runs from its point to the next: straight (dir 0) or
// along a circle.
struct Way {
  P2 c;
  double r = 0;
  int dir = 0;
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
// A box across the sweep line: where it ends along the sweep, its extent
// across, and its index; side by side in one list, so that comparing a new
// box with all of them reads memory in order.
struct Across {
  double hi, lo2, hi2;
  size_t k;
};
// The sweep of meeting_boxes: f(a, b) for the pairs of the boxes of ids (in
// sweep order, each given by its extent along the sweep and across it) that
// meet. Counts the comparisons against budget; false, having stopped, when
// f answers true or the budget runs out.
struct SweepBox {
  double lo, hi, lo2, hi2;
  size_t k;
};
template <class F>
bool sweep_boxes(const WorkList<SweepBox>& ids, WorkList<Across>& active, size_t& budget, F&& f) {
  active.clear();
  for (const SweepBox& bk : ids) {
    const double from = bk.lo, lo2 = bk.lo2, hi2 = bk.hi2;
    if (active.size() > budget) return false;
    budget -= active.size();
    // Boxes the sweep has passed are skipped, and taken out only when they
    // make up half the list.
    size_t passed = 0;
    for (size_t i = 0; i < active.size(); ++i) {
      const Across& q = active[i];
      if (q.hi < from) {
        ++passed;
        continue;
      }
      if (!(q.lo2 > hi2 || lo2 > q.hi2) && f(std::min(bk.k, q.k), std::max(bk.k, q.k))) return false;
    }
    if (2 * passed > active.size()) {
      size_t kept = 0;
      for (size_t i = 0; i < active.size(); ++i)
        if (!(active[i].hi < from)) active[kept++] = active[i];
      active.resize(kept);
    }
    active.push_back({bk.hi, lo2, hi2, bk.k});
  }
  return true;
}

// The lists meeting_boxes works in.
struct SweepLists {
  WorkList<SweepBox> order, strip;
  WorkList<Across> active;
  WorkList<std::pair<size_t, size_t>> strip_of_box;  // each box's first and last strip
  WorkList<size_t> start, ids, at;                   // the strips' pieces
  WorkList<size_t> box_at;                           // each box's first piece
  WorkList<SweepBox> pieces;
};

// Calls f(a, b), a < b, for every two boxes that meet (edges touching
// count): a sweep along the axis the boxes stretch less along, so that only
// the few boxes across the sweep line at a time are compared. The sides of a
// polygon's offset lie along its outline, and a line across it meets few.
// Where many boxes lie across the sweep line at a time (a chain that
// overlaps itself), the plane is cut into strips along the sweep, and each
// straight side (seg(k, &a, &b) answers its ends) is swept in every strip
// with the box of its own piece in that strip: sides that lie across each
// other's boxes but far apart are not compared. A pair found in several
// strips is reported once. Answers false, having stopped, once f answers true
// or more than budget boxes have been compared.
template <class G, class F>
bool meeting_boxes(const WorkList<Box>& boxes, G seg, SweepLists& L, size_t budget, F f) {
  double wx = 0, wy = 0;
  Box all;
  for (const Box& b : boxes) {
    wx += b.xmax - b.xmin;
    wy += b.ymax - b.ymin;
    all.add(b.xmin, b.ymin);
    all.add(b.xmax, b.ymax);
  }
  const bool along_y = wy <= wx;
  auto lo_of = [&](const Box& b) { return along_y ? b.ymin : b.xmin; };
  auto hi_of = [&](const Box& b) { return along_y ? b.ymax : b.xmax; };
  auto lo2_of = [&](const Box& b) { return along_y ? b.xmin : b.ymin; };
  auto hi2_of = [&](const Box& b) { return along_y ? b.xmax : b.ymax; };
  // About how many boxes lie across the sweep line at a time.
  const double extent = hi_of(all) - lo_of(all);
  const double across = extent > 0 ? (along_y ? wy : wx) / extent : 0;
  const double lo_all = lo2_of(all), hi_all = hi2_of(all);
  const bool dense = across > 64 && std::isfinite(across) && std::isfinite(lo_all) && std::isfinite(hi_all) &&
                     hi_all > lo_all && std::isfinite(extent);
  auto by_lo = [](const SweepBox& a, const SweepBox& b) { return a.lo < b.lo; };
  if (!dense) {
    L.order.resize(boxes.size());
    for (size_t k = 0; k < boxes.size(); ++k)
      L.order[k] = {lo_of(boxes[k]), hi_of(boxes[k]), lo2_of(boxes[k]), hi2_of(boxes[k]), k};
    std::sort(L.order.begin(), L.order.end(), by_lo);
    return sweep_boxes(L.order, L.active, budget, f);
  }
  const size_t strips = std::min<size_t>(512, std::max<size_t>(2, size_t(across / 4)));
  const double width = (hi_all - lo_all) / double(strips);
  const double eps = 1e-9 * std::max({1.0, std::fabs(lo_all), std::fabs(hi_all), std::fabs(lo_of(all)),
                                      std::fabs(hi_of(all))});
  auto strip_of = [&](double v) {
    const double c = std::floor((v - lo_all) / width);
    if (!(c >= 0)) return size_t(0);
    return c >= double(strips) ? strips - 1 : size_t(c);
  };
  // Each box's strips, from its first to its last.
  L.strip_of_box.resize(boxes.size());
  L.start.assign(strips + 1, 0);
  L.box_at.resize(boxes.size() + 1);
  L.box_at[0] = 0;
  for (size_t k = 0; k < boxes.size(); ++k) {
    const size_t s0 = strip_of(lo2_of(boxes[k])), s1 = strip_of(hi2_of(boxes[k]));
    L.strip_of_box[k] = {s0, s1};
    L.box_at[k + 1] = L.box_at[k] + (s1 - s0 + 1);
    for (size_t t = s0; t <= s1; ++t) ++L.start[t + 1];
  }
  // The box of each side's piece in each of its strips, by side
  // (pieces[box_at[k] + t - first strip of k]): a straight side's extent along
  // the sweep where it runs across the strip.
  L.pieces.resize(L.box_at[boxes.size()]);
  for (size_t k = 0; k < boxes.size(); ++k) {
    const Box& b = boxes[k];
    P2 a, z;
    const bool straight = L.strip_of_box[k].first != L.strip_of_box[k].second && seg(k, &a, &z);
    const double u0 = along_y ? a.x : a.y, u1 = along_y ? z.x : z.y;
    const double v0 = along_y ? a.y : a.x, v1 = along_y ? z.y : z.x;
    for (size_t t = L.strip_of_box[k].first; t <= L.strip_of_box[k].second; ++t) {
      const double c0 = lo_all + double(t) * width - eps, c1 = lo_all + double(t + 1) * width + eps;
      SweepBox e{lo_of(b), hi_of(b), std::max(lo2_of(b), c0), std::min(hi2_of(b), c1), k};
      if (straight && u1 != u0) {
        const double t0 = std::clamp((e.lo2 - u0) / (u1 - u0), 0.0, 1.0);
        const double t1 = std::clamp((e.hi2 - u0) / (u1 - u0), 0.0, 1.0);
        const double w0 = v0 + (v1 - v0) * t0, w1 = v0 + (v1 - v0) * t1;
        e.lo = std::max(e.lo, std::min(w0, w1) - eps);
        e.hi = std::min(e.hi, std::max(w0, w1) + eps);
      }
      L.pieces[L.box_at[k] + t - L.strip_of_box[k].first] = e;
    }
  }
  for (size_t t = 0; t < strips; ++t) L.start[t + 1] += L.start[t];
  L.ids.resize(L.start[strips]);
  L.at.assign(L.start.begin(), L.start.end() - 1);
  for (size_t k = 0; k < boxes.size(); ++k)
    for (size_t t = L.strip_of_box[k].first; t <= L.strip_of_box[k].second; ++t)
      L.ids[L.at[t]++] = L.box_at[k] + t - L.strip_of_box[k].first;
  auto piece = [&](size_t k, size_t t) -> const SweepBox& { return L.pieces[L.box_at[k] + t - L.strip_of_box[k].first]; };
  auto meet = [](const SweepBox& p, const SweepBox& q) {
    return !(p.lo > q.hi || q.lo > p.hi || p.lo2 > q.hi2 || q.lo2 > p.hi2);
  };
  for (size_t s = 0; s < strips; ++s) {
    L.strip.clear();
    for (size_t q = L.start[s]; q < L.start[s + 1]; ++q) L.strip.push_back(L.pieces[L.ids[q]]);
    std::sort(L.strip.begin(), L.strip.end(), by_lo);
    // A pair is reported in the first strip where the pieces of both meet.
    if (!sweep_boxes(L.strip, L.active, budget, [&](size_t a, size_t b) {
          for (size_t t = std::max(L.strip_of_box[a].first, L.strip_of_box[b].first); t < s; ++t)
            if (meet(piece(a, t), piece(b, t))) return false;
          return f(a, b);
        }))
      return false;
  }
  return true;
}

// The working lists of one offset, kept from call to call by each thread:
// an offset of a few thousand points needs a few hundred kilobytes, and
// getting those from the system afresh each time costs more than the work.
struct Scratch {
  WorkList<Elem> off;
  WorkList<P2> tin, tout, cut_at, pts, P, cross_at;
  WorkList<double> len_, from, to;
  WorkList<Measures> om, meas;
  WorkList<char> kind;
  WorkList<Way> ways, how;
  Grid g;
  WorkList<Box> boxes;
  SweepLists sweep;
  WorkList<size_t> first, at;
  WorkList<Mark> marks, by_seg;
  WorkList<Piece> pieces;
  WorkList<int> w_at;
  WorkList<std::pair<size_t, size_t>> starts_at;
  WorkList<std::pair<std::pair<long long, long long>, size_t>> cells;

  // Lists grown past a megabyte (a contour of many thousand points) are
  // given back after the call.
  void trim() {
    constexpr size_t kKeep = 1 << 20;
    auto fit = [](auto& v) {
      if (v.capacity() * sizeof(v[0]) > kKeep) std::remove_reference_t<decltype(v)>().swap(v);
    };
    fit(off), fit(tin), fit(tout), fit(cut_at), fit(pts), fit(P), fit(cross_at), fit(len_), fit(from), fit(to);
    fit(om), fit(meas), fit(kind), fit(ways), fit(how), fit(g.x), fit(g.y), fit(boxes), fit(sweep.order);
    fit(sweep.strip), fit(sweep.active), fit(sweep.strip_of_box), fit(sweep.start), fit(sweep.ids), fit(sweep.at);
    fit(sweep.box_at), fit(sweep.pieces);
    fit(first), fit(at), fit(marks), fit(by_seg), fit(pieces), fit(w_at), fit(starts_at), fit(cells);
  }
};

int mitre_offset_in(Scratch& sc, const std::vector<Elem>& es, int s, double d, bool round,
                    std::vector<float>* result);

}  // namespace

namespace {
// This thread's lists, reached once per call: the work itself goes through
// a plain reference.
[[gnu::noinline]] Scratch& scratch() {
  thread_local Scratch sc;
  return sc;
}
}  // namespace

int mitre_offset(const std::vector<Elem>& es, int s, double d, std::vector<float>* result, bool round) {
  Scratch& sc = scratch();
  const int r = mitre_offset_in(sc, es, s, d, round, result);
  sc.trim();
  return r;
}

namespace {

// Whether the chain overlaps itself heavily: many times as long as round its
// box, and crossing itself at least once for every four of its elements.
// There the moved elements cross each other as often as the chain does, and
// this way, which needs no distance question, answers far sooner than the
// general one, however many crossings there are.
bool overlaps_itself(Scratch& sc, const std::vector<Elem>& es) {
  const size_t m = es.size();
  if (m < 64) return false;
  Box all;
  double length = 0;
  auto& boxes = sc.boxes;
  boxes.assign(m, Box{});
  for (size_t i = 0; i < m; ++i) {
    const Elem& e = es[i];
    if (e.arc)
      box_arc(boxes[i], e.cx, e.cy, arc_r(e), e.dir, e.x0, e.y0, e.x1, e.y1);
    else {
      boxes[i].add(e.x0, e.y0);
      boxes[i].add(e.x1, e.y1);
    }
    all.add(boxes[i].xmin, boxes[i].ymin);
    all.add(boxes[i].xmax, boxes[i].ymax);
    length += elem_len(e);
  }
  const double round_box = 2 * ((all.xmax - all.xmin) + (all.ymax - all.ymin));
  if (!(length > 8 * round_box)) return false;
  const size_t enough = m / 4;
  size_t crossings = 0;
  auto seg = [&](size_t k, P2* a, P2* b) {
    if (es[k].arc) return false;
    *a = p0(es[k]);
    *b = p1(es[k]);
    return true;
  };
  meeting_boxes(boxes, seg, sc.sweep, 64 * m + 4096, [&](size_t a, size_t b) {
    if (b == a + 1 || (a == 0 && b == m - 1)) return false;  // neighbours meet at their shared point
    Hit h[2];
    crossings += size_t(elem_cross(es[a], es[b], 0, h));
    return crossings >= enough;
  });
  return crossings >= enough;
}

int mitre_offset_in(Scratch& sc, const std::vector<Elem>& es, int s, double d, bool round,
                    std::vector<float>* result) {
  const size_t m = es.size();
  if (m < 2 || !(d > 0) || !std::isfinite(d)) return kNotSettled;
  const bool overlapping = overlaps_itself(sc, es);
  const double scale = std::max(1.0, d);
  const double etol = 1e-7 * scale;  // an arc's crossing this near an end is left to the general way

  // The moved elements, the chain's tangents at their ends, its turning sense.
  auto& off = sc.off;
  off.assign(m, Elem{});
  auto &tin = sc.tin, &tout = sc.tout;
  tin.assign(m, P2{});
  tout.assign(m, P2{});
  auto& len_ = sc.len_;
  len_.assign(m, 0.0);
  auto& om = sc.om;
  om.assign(m, Measures{});
  bool any_arc = false;
  double area2 = 0;
  for (size_t i = 0; i < m; ++i) {
    const Elem& e = es[i];
    Elem& o = off[i];
    o = e;
    if (!e.arc) {
      const P2 p = p0(e), q = p1(e), dv = q - p;
      const double l = std::sqrt(dot(dv, dv));
      if (!(l > 0) || !std::isfinite(l)) return kNotSettled;
      tin[i] = tout[i] = dv * (1 / l);
      len_[i] = l;
      const P2 n{tin[i].y * s * d, -tin[i].x * s * d};
      o.x0 += n.x;
      o.y0 += n.y;
      o.x1 += n.x;
      o.y1 += n.y;
      area2 += cross(p, q);
      continue;
    }
    // An arc keeps its centre; one that would shrink to its centre or turn
    // inside out is left to the general way, as is a whole circle.
    any_arc = true;
    if (e.dir == 0) return kNotSettled;
    const double r = arc_r(e), nr = r + s * (e.dir < 0 ? -1 : 1) * d;
    if (!(nr > 1e-9 * std::max(1.0, r)) || !std::isfinite(nr)) return kNotSettled;
    const double k = nr / r;
    o.x0 = e.cx + (e.x0 - e.cx) * k;
    o.y0 = e.cy + (e.y0 - e.cy) * k;
    o.x1 = e.cx + (e.x1 - e.cx) * k;
    o.y1 = e.cy + (e.y1 - e.cy) * k;
    o.r = nr;
    tin[i] = elem_tangent(e, 0);
    tout[i] = elem_tangent(e, 1);
    om[i] = elem_measures(o);
    len_[i] = om[i].len;
    if (!(len_[i] > 0) || !std::isfinite(len_[i])) return kNotSettled;
    // The signed area the arc adds: its chord, and the slice between the
    // chord and the arc.
    const double sw = arc_sweep(e);
    area2 += cross(p0(e), p1(e)) + r * r * (sw - std::sin(sw));
  }
  if (!(area2 != 0) || !std::isfinite(area2)) return kNotSettled;
  const int keep_w = area2 > 0 ? 0 : -1;  // winding right of a kept piece

  // The joins at each vertex i (between element i - 1 and element i); from
  // and to: the stretch of each moved element the joins leave (0..1).
  enum Kind : char { kStraight, kMitre, kCut, kVia };
  auto& kind = sc.kind;
  kind.assign(m, 0);
  auto& cut_at = sc.cut_at;
  cut_at.assign(m, P2{});
  auto &from = sc.from, &to = sc.to;
  from.assign(m, 0.0);
  to.assign(m, 1.0);
  for (size_t i = 0; i < m; ++i) {
    const size_t j = (i + m - 1) % m;
    const P2 a = p1(off[j]), b = p0(off[i]);
    const P2 t1 = tout[j], t2 = tin[i];
    const double cr = cross(t1, t2), dt = dot(t1, t2);
    if (near_pt(a, b, 1e-9 * scale)) {
      kind[i] = kStraight;
    } else if (s * cr > 1e-12 || (std::fabs(cr) <= 1e-12 && dt < 0)) {
      kind[i] = kMitre;
    } else if (std::fabs(cr) <= 1e-12) {
      kind[i] = kStraight;  // going on in the same direction a hair aside
    } else if (!off[j].arc && !off[i].arc) {
      // The moved sides' lines meet at a + t1 u.
      const double u = cross(b - a, t2) / cr;
      const P2 x = a + t1 * u;
      const double w = dot(x - b, t2);
      if (u < 0 && -u < len_[j] && w > 0 && w < len_[i]) {
        kind[i] = kCut;
        cut_at[i] = x;
        to[j] = (len_[j] + u) / len_[j];
        from[i] = w / len_[i];
      } else {
        kind[i] = kVia;
      }
    } else {
      // Where an arc takes part: the crossing nearest the vertex.
      Hit h[2];
      const int nh = elem_cross(off[j], off[i], 1e-9 * scale, h);
      int best = -1;
      for (int k = 0; k < nh; ++k)
        if (best < 0 || (1 - h[k].t1) + h[k].t2 < (1 - h[best].t1) + h[best].t2) best = k;
      if (best >= 0 && h[best].t1 > 0 && h[best].t1 < 1 && h[best].t2 > 0 && h[best].t2 < 1) {
        kind[i] = kCut;
        cut_at[i] = h[best].p;
        to[j] = h[best].t1;
        from[i] = h[best].t2;
      } else {
        kind[i] = kVia;
      }
    }
  }
  // An element eaten up from both ends is kept whole, its joins going over
  // their vertices instead.
  for (size_t i = 0; i < m; ++i) {
    if (from[i] < to[i]) continue;
    const size_t j = (i + m - 1) % m, nx = (i + 1) % m;
    if (kind[i] == kCut) {
      kind[i] = kVia;
      from[i] = 0;
      to[j] = 1;
    }
    if (kind[nx] == kCut) {
      kind[nx] = kVia;
      from[nx] = 0;
      to[i] = 1;
    }
  }

  // The raw curve: each join's own points, then the element's two ends; the
  // way from each point to the next.
  auto& pts = sc.pts;
  auto& ways = sc.ways;
  pts.clear();
  ways.clear();
  pts.reserve(4 * m);
  ways.reserve(4 * m);
  const Way straight_way;
  // Where two straight moved sides meet at their mitre point, the curve goes
  // from side to side through that point alone, as one polygon of the sides'
  // lines (the sides' own ends between would only add edges in line).
  bool first_at_mitre = false;
  for (size_t i = 0; i < m; ++i) {
    const size_t j = (i + m - 1) % m, nx = (i + 1) % m;
    const P2 a = p1(off[j]), b = p0(off[i]);
    if (kind[i] == kMitre && !round && !off[i].arc && !off[j].arc) {
      P2 mp;
      if (dot(tout[j], tin[i]) >= -0.5 - 1e-12 && line_meet(a, tout[j], b, tin[i], &mp)) {
        if (i > 0) {
          pts.back() = mp;  // in place of the end of the side before
        } else {
          pts.push_back(mp);
          ways.push_back(straight_way);
          first_at_mitre = true;
        }
        pts.push_back(kind[nx] == kCut ? cut_at[nx] : p1(off[i]));
        ways.push_back(straight_way);
        continue;
      }
    }
    if (kind[i] == kMitre && round) {
      // A round corner: the way from the moved side before to the one after
      // is the arc of the distance about the vertex, turning as the side. The
      // curve starts with the first vertex's arc (the end of the last side
      // then closes on its start).
      const Way arc{p0(es[i]), d, s};
      if (i > 0) {
        ways.back() = arc;
      } else {
        pts.push_back(a);
        ways.push_back(arc);
      }
    } else if (kind[i] == kMitre) {
      P2 mp;
      if (dot(tout[j], tin[i]) >= -0.5 - 1e-12 && line_meet(a, tout[j], b, tin[i], &mp)) {
        pts.push_back(mp);
        ways.push_back(straight_way);
      } else {  // a turn of more than 120 degrees: cut off square at d beyond the vertex
        const double run = square_cut_run(d, std::atan2(std::fabs(cross(tout[j], tin[i])), dot(tout[j], tin[i])));
        pts.push_back(a + tout[j] * run);
        ways.push_back(straight_way);
        pts.push_back(b - tin[i] * run);
        ways.push_back(straight_way);
      }
    } else if (kind[i] == kVia) {
      pts.push_back(p0(es[i]));
      ways.push_back(straight_way);
    }
    const bool snapped = kind[i] == kStraight && near_pt(a, b, 1e-9 * scale);
    pts.push_back(kind[i] == kCut ? cut_at[i] : snapped ? a : b);
    ways.push_back(off[i].arc ? Way{ctr(off[i]), off[i].r, off[i].dir} : straight_way);
    pts.push_back(kind[nx] == kCut ? cut_at[nx] : p1(off[i]));
    ways.push_back(straight_way);
  }
  if (first_at_mitre) {  // the first mitre point closes the curve, in place of the last side's end
    pts.pop_back();
    ways.pop_back();
  }
  if (round) any_arc = true;  // the corners' arcs

  // The points on an integer grid fine enough that the result's floats
  // cannot tell the difference. A point repeated drops the way of no length
  // between the two.
  double ext = 0;
  for (const P2& p : pts) ext = std::max({ext, std::fabs(p.x), std::fabs(p.y)});
  for (const Way& w : ways)
    if (w.dir != 0) ext = std::max({ext, std::fabs(w.c.x) + w.r, std::fabs(w.c.y) + w.r});
  if (!std::isfinite(ext)) return kNotSettled;
  int e2 = 0;
  std::frexp(std::max(ext, 1e-200), &e2);
  const double unit = std::ldexp(1.0, e2 - 50), inv = std::ldexp(1.0, 50 - e2);
  Grid& g = sc.g;
  g.x.clear();
  g.y.clear();
  g.x.reserve(pts.size());
  g.y.reserve(pts.size());
  auto& how = sc.how;
  how.clear();
  how.reserve(pts.size());
  for (size_t k = 0; k < pts.size(); ++k) {
    if (!std::isfinite(pts[k].x) || !std::isfinite(pts[k].y)) return kNotSettled;
    const int64_t x = whole(pts[k].x * inv), y = whole(pts[k].y * inv);
    if (!g.x.empty() && g.x.back() == x && g.y.back() == y) {
      how.back() = ways[k];
      continue;
    }
    g.x.push_back(x);
    g.y.push_back(y);
    how.push_back(ways[k]);
  }
  while (g.x.size() > 1 && g.x.back() == g.x.front() && g.y.back() == g.y.front()) {
    g.x.pop_back();
    g.y.pop_back();
    how.pop_back();
  }
  const size_t n = g.x.size();
  if (n < 3) return kNotSettled;
  auto& P = sc.P;
  P.resize(n);
  for (size_t k = 0; k < n; ++k) P[k] = {double(g.x[k]) * unit, double(g.y[k]) * unit};
  // The raw edges that are arcs, with their measures.
  auto edge_elem = [&](size_t k) {
    const P2 a = P[k], b = P[(k + 1) % n];
    return how[k].dir == 0 ? make_seg(a.x, a.y, b.x, b.y) : make_arc(how[k].r, how[k].dir, how[k].c.x, how[k].c.y, a.x, a.y, b.x, b.y);
  };
  auto& meas = sc.meas;
  meas.clear();
  if (any_arc) {
    meas.resize(n);
    for (size_t k = 0; k < n; ++k)
      if (how[k].dir != 0) meas[k] = elem_measures(edge_elem(k));
  }
  auto tangent_at = [&](size_t k, double t) {
    if (how[k].dir == 0) {
      const P2 dv = P[(k + 1) % n] - P[k];
      return dv * (1 / std::sqrt(dot(dv, dv)));
    }
    const double an = meas[k].a0 + t * meas[k].sweep, sg = how[k].dir < 0 ? -1.0 : 1.0;
    return P2{-std::sin(an) * sg, std::cos(an) * sg};
  };
  auto edge_len = [&](size_t k) {
    if (how[k].dir != 0) return meas[k].len;
    const P2 dv = P[(k + 1) % n] - P[k];
    return std::sqrt(dot(dv, dv));
  };

  // Crossings of the raw edges.
  auto& boxes = sc.boxes;
  boxes.assign(n, Box{});
  for (size_t k = 0; k < n; ++k) {
    const P2 a = P[k], b = P[(k + 1) % n];
    if (how[k].dir != 0) {
      box_arc(boxes[k], how[k].c.x, how[k].c.y, how[k].r, how[k].dir, a.x, a.y, b.x, b.y);
    } else {
      boxes[k].add(a.x, a.y);
      boxes[k].add(b.x, b.y);
    }
  }
  auto& marks = sc.marks;
  auto& cross_at = sc.cross_at;
  marks.clear();
  cross_at.clear();
  marks.reserve(n);
  cross_at.reserve(n / 2);
  // Where the moved elements cross each other far more often than an
  // outline's offset does (fine chords of a curve moved by more than its
  // radius), the general way answers sooner; not where the chain itself
  // overlaps that often.
  const size_t none = std::numeric_limits<size_t>::max();
  const size_t max_crossings = overlapping ? none : 4 * n + 1024;
  bool unsettled = false;
  auto straight = [&](size_t k, P2* a, P2* b) {
    if (how[k].dir != 0) return false;
    *a = P[k];
    *b = P[k + 1 == n ? 0 : k + 1];
    return true;
  };
  const bool swept = meeting_boxes(boxes, straight, sc.sweep, overlapping ? none : 64 * n + 4096,
                                   [&](size_t a, size_t b) {
    const bool next_to = b == a + 1 || (a == 0 && b == n - 1);
    if (cross_at.size() > max_crossings) return true;
    if (how[a].dir != 0 || how[b].dir != 0) {
      // An arc takes part: in doubles.
      Hit h[2];
      const Elem ea = edge_elem(a), eb = edge_elem(b);
      const Measures ma = how[a].dir != 0 ? meas[a] : elem_measures(ea);
      const Measures mb = how[b].dir != 0 ? meas[b] : elem_measures(eb);
      const int nh = elem_cross(ea, ma, eb, mb, 1e-9 * scale, h);
      const double la = edge_len(a), lb = edge_len(b);
      for (int k = 0; k < nh; ++k) {
        const double t1 = std::clamp(h[k].t1, 0.0, 1.0), t2 = std::clamp(h[k].t2, 0.0, 1.0);
        if (next_to) {
          // The point two neighbours share is no crossing.
          const bool shared = b == a + 1 ? (1 - t1) * la <= etol && t2 * lb <= etol : t1 * la <= etol && (1 - t2) * lb <= etol;
          if (shared) continue;
        }
        const P2 ta = tangent_at(a, t1), tb = tangent_at(b, t2);
        const double cr = cross(ta, tb);
        if (t1 * la <= etol || (1 - t1) * la <= etol || t2 * lb <= etol || (1 - t2) * lb <= etol ||
            std::fabs(cr) < 1e-7) {
          unsettled = true;  // on an end, or touching
          return true;
        }
        const size_t id = cross_at.size();
        cross_at.push_back(h[k].p);
        marks.push_back({a, t1, cr < 0 ? 1 : -1, id});
        marks.push_back({b, t2, cr < 0 ? -1 : 1, id});
      }
      return false;
    }
    if (next_to) return false;  // straight neighbours meet only at their shared point
    const size_t p0 = a, p1 = a + 1 == n ? 0 : a + 1, q0 = b, q1 = b + 1 == n ? 0 : b + 1;
    // Most sides whose boxes meet do not cross: where the determinants in
    // doubles already show both ends of one side strictly on one side of the
    // other, that settles it.
    if (same_side(P, p0, p1, q0, q1) || same_side(P, q0, q1, p0, p1)) return false;
    const i128 d1 = det(g, p0, p1, q0), d2 = det(g, p0, p1, q1);
    if ((d1 > 0 && d2 > 0) || (d1 < 0 && d2 < 0)) return false;
    const int o1 = orient(g, p0, p1, q0, d1), o2 = orient(g, p0, p1, q1, d2);
    if (o1 == o2) return false;
    const i128 d3 = det(g, q0, q1, p0), d4 = det(g, q0, q1, p1);
    if ((d3 > 0 && d4 > 0) || (d3 < 0 && d4 < 0)) return false;
    const int o3 = orient(g, q0, q1, p0, d3), o4 = orient(g, q0, q1, p1, d4);
    if (o3 == o4) return false;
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
    return false;
  });
  if (unsettled || !swept || cross_at.size() > max_crossings) return kNotSettled;

  // Each edge's crossings in order along it.
  auto& first = sc.first;
  first.assign(n + 1, 0);
  for (const Mark& k : marks) ++first[k.seg + 1];
  for (size_t k = 0; k < n; ++k) first[k + 1] += first[k];
  auto& by_seg = sc.by_seg;
  by_seg.resize(marks.size());
  {
    auto& at = sc.at;
    at.assign(first.begin(), first.end() - 1);
    for (const Mark& k : marks) by_seg[at[k.seg]++] = k;
  }
  for (size_t k = 0; k < n; ++k)
    std::sort(by_seg.begin() + static_cast<long>(first[k]), by_seg.begin() + static_cast<long>(first[k + 1]),
              [](const Mark& u, const Mark& v) { return u.t < v.t; });

  // The leftmost point has the outside on its left. At a vertex (of the
  // perturbed polygon: of equal x the latest) the winding right of the
  // edge leaving it is 0 where the curve turns left there, else -1; at the
  // leftmost point of an arc it is 0 on a counter-clockwise arc, else -1.
  size_t v = 0;
  for (size_t k = 1; k < n; ++k)
    if (g.x[k] < g.x[v] || (g.x[k] == g.x[v] && k > v)) v = k;
  size_t start = v;
  int w_start = 0;
  {
    double arc_x = std::numeric_limits<double>::infinity();
    size_t ka = 0;
    double ta = 0;
    for (size_t k = 0; any_arc && k < n; ++k) {
      if (how[k].dir == 0) continue;
      const double sw = std::fabs(meas[k].sweep), to_left = sweep(meas[k].a0, kPi, how[k].dir);
      if (to_left > sw || how[k].c.x - how[k].r >= arc_x) continue;
      arc_x = how[k].c.x - how[k].r;
      ka = k;
      ta = sw > 0 ? to_left / sw : 0;
    }
    // The winding right of arc k where it reaches fraction t, from the
    // winding w there: back to the arc's start.
    auto from_arc = [&](size_t k, double t, int w) {
      start = k;
      w_start = w;
      for (size_t q = first[k]; q < first[k + 1] && by_seg[q].t < t; ++q) w_start -= by_seg[q].dw;
    };
    // The winding right of the edge leaving a vertex the curve turns at,
    // from the way it turns; false where it goes on nearly straight.
    auto from_turn = [&](size_t k) {
      start = k;
      if (how[(k + n - 1) % n].dir == 0 && how[k].dir == 0) {
        w_start = orient(g, (k + n - 1) % n, k, (k + 1) % n) > 0 ? 0 : -1;
        return true;
      }
      const double cr = cross(tangent_at((k + n - 1) % n, 1), tangent_at(k, 0));
      if (std::fabs(cr) < 1e-7) return false;
      w_start = cr > 0 ? 0 : -1;
      return true;
    };
    // Where the leftmost arc stands as far left as the leftmost vertex (a
    // round corner on a side that runs straight up or down, an arc that
    // starts at its leftmost point) or the leftmost vertex hardly turns,
    // the point farthest along -u settles it instead, when it stands clear
    // of every other vertex and arc by more than the tolerance: the outside
    // lies beyond it.
    auto farthest = [&](P2 u) {
      const double phi = std::atan2(-u.y, -u.x);
      double best = std::numeric_limits<double>::infinity(), next = best, best_t = 0;
      size_t best_k = 0;
      bool best_arc = false;
      auto offer = [&](double at, size_t k, bool is_arc, double t) {
        if (at < best) {
          next = best;
          best = at;
          best_k = k;
          best_arc = is_arc;
          best_t = t;
        } else if (at < next) {
          next = at;
        }
      };
      for (size_t k = 0; k < n; ++k) {
        offer(dot(P[k], u), k, false, 0);
        if (how[k].dir == 0) continue;
        const double sw = std::fabs(meas[k].sweep), to_phi = sweep(meas[k].a0, phi, how[k].dir);
        if (to_phi > sw) continue;
        offer(dot(how[k].c, u) - how[k].r, k, true, sw > 0 ? to_phi / sw : 0);
      }
      if (!(next - best > etol) || !std::isfinite(best)) return false;
      if (!best_arc) return from_turn(best_k);
      from_arc(best_k, best_t, how[best_k].dir > 0 ? 0 : -1);
      return true;
    };
    bool settled = false;
    if (arc_x < P[v].x - etol) {
      from_arc(ka, ta, how[ka].dir > 0 ? 0 : -1);
      settled = true;
    } else if (arc_x > P[v].x + etol) {
      settled = from_turn(v);
    }
    if (!settled && !farthest({std::cos(1.0), std::sin(1.0)}) && !farthest({std::cos(2.2), std::sin(2.2)}))
      return kNotSettled;
  }

  // The pieces in raw order, with the winding right of each.
  auto& pieces = sc.pieces;
  pieces.clear();
  pieces.reserve(n + marks.size());
  auto& w_at = sc.w_at;  // winding right of each edge's start
  w_at.assign(n, 0);
  {
    int w = w_start;
    for (size_t step = 0; step < n; ++step) {
      const size_t k = (start + step) % n;
      w_at[k] = w;
      for (size_t q = first[k]; q < first[k + 1]; ++q) w += by_seg[q].dw;
    }
  }
  const double snap = 1e-7 * scale + 1e-9;
  auto& starts_at = sc.starts_at;
  starts_at.assign(cross_at.size(), {SIZE_MAX, SIZE_MAX});
  for (size_t k = 0; k < n; ++k) {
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

  // Chain the kept pieces: on along the same edge, or at a crossing onto
  // the other edge; where ties of rounding hide the way, the kept start
  // nearest to the end.
  auto& cells = sc.cells;
  cells.clear();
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

  // A kept piece as an element; none for a piece of no length.
  auto piece_elem = [&](const Piece& p, Elem* e) {
    if (how[p.seg].dir == 0) {
      if (near_pt(p.a, p.b, snap)) return false;
      *e = make_seg(p.a.x, p.a.y, p.b.x, p.b.y);
      return true;
    }
    if ((p.t1 - p.t0) * meas[p.seg].len <= snap) return false;
    *e = make_arc(how[p.seg].r, how[p.seg].dir, how[p.seg].c.x, how[p.seg].c.y, p.a.x, p.a.y, p.b.x, p.b.y);
    return true;
  };
  // The largest loop, starting at its piece first in raw order.
  size_t pick = 0;
  double best = -1;
  for (size_t k = 0; loops.size() > 1 && k < loops.size(); ++k) {
    std::vector<Elem> le;
    Elem e;
    for (size_t q : loops[k])
      if (piece_elem(pieces[q], &e)) le.push_back(e);
    const double a = le.empty() ? 0 : std::fabs(chain_area(le, nullptr));
    if (a > best) {
      best = a;
      pick = k;
    }
  }
  std::vector<size_t>& lp = loops[pick];
  std::rotate(lp.begin(), std::min_element(lp.begin(), lp.end()), lp.end());

  // Pieces that go on each other join: straight ones in line (also there
  // and back), arcs of one circle where they are pieces of one raw edge or
  // what stood between them was taken away (arcs of two edges that follow
  // each other, such as a circle drawn as several arcs, stay apart, as in the
  // general way).
  auto joins = [&](const Elem& a, size_t a_seg, const Elem& b, size_t b_seg) {
    if (a.arc != b.arc) return false;
    if (a.arc)
      return a.dir == b.dir && a.cx == b.cx && a.cy == b.cy && a.r == b.r &&
             (a_seg == b_seg || b_seg != (a_seg + 1) % n);
    const P2 u = p1(a) - p0(a), w = p1(b) - p0(b);
    const double cr = cross(u, w);
    return cr * cr <= 1e-24 * dot(u, u) * dot(w, w);
  };
  std::vector<Elem> outl;
  std::vector<std::pair<size_t, size_t>> segs;  // the raw edges each element of outl starts and ends on
  outl.reserve(lp.size());
  segs.reserve(lp.size());
  auto push = [&](Elem e, size_t seg) {
    size_t first_seg = seg;
    while (!outl.empty()) {
      Elem& b = outl.back();
      if (!joins(b, segs.back().second, e, seg)) break;
      e.x0 = b.x0;
      e.y0 = b.y0;
      first_seg = segs.back().first;
      outl.pop_back();
      segs.pop_back();
      if (!e.arc && near_pt(p0(e), p1(e), snap)) return;  // there and back: nothing left of the two
    }
    outl.push_back(e);
    segs.push_back({first_seg, seg});
  };
  for (size_t q : lp) {
    Elem e;
    if (piece_elem(pieces[q], &e)) push(e, pieces[q].seg);
  }
  // (Round corners keep the start at the first vertex, as the general way
  // does: a side through it stays in two.)
  while (!round && outl.size() > 2 && joins(outl.back(), segs.back().second, outl.front(), segs.front().first)) {
    outl.front().x0 = outl.back().x0;
    outl.front().y0 = outl.back().y0;
    segs.front().first = segs.back().first;
    outl.pop_back();
    segs.pop_back();
    if (!outl.front().arc && near_pt(p0(outl.front()), p1(outl.front()), snap)) {
      outl.erase(outl.begin());
      segs.erase(segs.begin());
    }
  }
  if (outl.size() < 2 || (outl.size() == 2 && !outl[0].arc && !outl[1].arc)) return kNothingLeft;
  outl.back().x1 = outl.front().x0;  // close exactly on the start
  outl.back().y1 = outl.front().y0;
  // A region squeezed to a line (there and back) is nothing.
  // (The length round it is worked out only where a bound on it, the sum of
  // each element's box sides and an arc's, does not settle it.)
  const double a = std::fabs(chain_area(outl, nullptr));
  double bound = 0;
  for (const Elem& e : outl)
    bound += e.arc ? std::fabs(e.x1 - e.x0) + std::fabs(e.y1 - e.y0) + 2 * kPi * arc_r(e)
                   : std::fabs(e.x1 - e.x0) + std::fabs(e.y1 - e.y0);
  if (!(a > 1e-7 * scale * bound)) {
    double per = 0;
    for (const Elem& e : outl) per += elem_len(e);
    if (a <= 1e-7 * scale * per) return kNothingLeft;
  }
  *result = to_pairs(outl);
  return 0;
}

}  // namespace
}  // namespace pk
