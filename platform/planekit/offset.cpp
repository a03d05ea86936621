// Offsets of open and closed chains of segments and arcs. The offset keeps
// arcs as arcs: it offsets every element, joins the neighbours at each vertex,
// splits the raw curve where it crosses itself and keeps the pieces that lie
// at the full distance from the chain (and, for a closed chain, on the
// wanted side); the pieces are then chained again in their original order.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "boxtree.h"
#include "mitre.h"
#include "planekit_internal.h"

using pk::Elem;
using pk::P2;

namespace {

constexpr int kNothingLeft = 1521;  // message: the offset leaves nothing
constexpr int kTooLong = 1522;      // message: the result does not fit

struct Piece {
  Elem e;
  int src = 0;       // raw element it comes from
  double ta = 0;     // its stretch on that raw element
  bool keep = false;
  bool used = false;
};

pk::Box elem_box(const Elem& e) {
  pk::Box b;
  if (e.arc) {
    pk::box_arc(b, e.cx, e.cy, pk::arc_r(e), e.dir, e.x0, e.y0, e.x1, e.y1);
  } else {
    b.add(e.x0, e.y0);
    b.add(e.x1, e.y1);
  }
  return b;
}

// The same box from the element's measures: an arc's start angle and sweep
// are those pk::box_arc works out (but for an arc about its own start,
// where the start angle is taken as 0, and a whole circle).
pk::Box elem_box(const Elem& e, const pk::Measures& m) {
  if (!e.arc || e.dir == 0 || (e.x0 == e.cx && e.y0 == e.cy)) return elem_box(e);
  pk::Box b;
  b.add(e.x0, e.y0);
  b.add(e.x1, e.y1);
  const double r = std::fabs(pk::arc_r(e)), sw = std::fabs(m.sweep);
  static const double qx[4] = {1, 0, -1, 0}, qy[4] = {0, 1, 0, -1};
  for (int q = 0; q < 4; ++q) {
    const double aq = q * pk::kPi / 2;
    if (pk::sweep(m.a0, aq, e.dir) <= sw) b.add(e.cx + r * qx[q], e.cy + r * qy[q]);
  }
  return b;
}

std::vector<pk::Box> elem_boxes(const std::vector<Elem>& es) {
  std::vector<pk::Box> r;
  r.reserve(es.size());
  for (const Elem& e : es) r.push_back(elem_box(e));
  return r;
}

// pk::elem_len(e) > lim (lim > 0). For a segment, bounds on its length (its
// larger component at least, the sum of its components at most) settle
// most cases without working the length out; their margin is far above
// rounding, so the answer is the same.
bool longer(const Elem& e, double lim) {
  if (!e.arc) {
    const double dx = std::fabs(e.x1 - e.x0), dy = std::fabs(e.y1 - e.y0);
    if (std::isfinite(dx) && std::isfinite(dy)) {
      if (std::max(dx, dy) > lim * (1 + 1e-9)) return true;
      if (dx + dy < lim * (1 - 1e-9)) return false;
    }
  }
  return pk::elem_len(e) > lim;
}

// pk::dist(a, b) <= lim (lim >= 0). Bounds on the distance (its larger
// component at least, the sum of its components at most) settle most cases
// without working it out; their margin is far above rounding, so the answer
// is the same.
bool within(P2 a, P2 b, double lim) {
  const double dx = std::fabs(a.x - b.x), dy = std::fabs(a.y - b.y);
  if (std::isfinite(dx) && std::isfinite(dy)) {
    if (std::max(dx, dy) > lim * (1 + 1e-9)) return false;
    if (dx + dy < lim * (1 - 1e-9)) return true;
  }
  return pk::dist(a, b) <= lim;
}

// The chain's elements in a grid of cells at least as wide as a question (or
// where that grid would grow too large, a box tree), for the distance
// queries. Either way a question looks at exactly the elements whose boxes
// meet its box. The measures of the arcs are worked out once: a question then
// costs one angle per arc (the same numbers as pk::elem_near gives).
class NearIndex {
 public:
  // reach: how far the questions reach.
  NearIndex(const std::vector<Elem>& es, double reach) : es_(es), boxes_(elem_boxes(es)) {
    make_grid(reach + 1e-9 * std::max(1.0, reach));
    if (cell_ == 0) tree_ = pk::BoxTree(boxes_);
    meas_.resize(es.size());
    for (size_t i = 0; i < es.size(); ++i) {
      if (es[i].arc)
        meas_[i] = {pk::arc_r(es[i]), pk::arc_a0(es[i]), pk::arc_sweep(es[i]), P2{}};
      else {  // a segment: its length and direction, as pk::elem_len and pk::elem_tangent give them
        const P2 dv = pk::p1(es[i]) - pk::p0(es[i]);
        const double l = pk::len(dv);
        meas_[i] = {l, 0, 0, l > 0 ? dv * (1 / l) : P2{0, 0}};
      }
    }
  }
  // Smallest distance from p to the elements, looked for within reach (and
  // a hair beyond, for rounding); infinity when none lies there. Of equally
  // near elements the first in the chain. Once an element nearer than
  // `below` turns up, that one is answered at once.
  double nearest(P2 p, double reach, int* idx = nullptr, pk::Near* nr = nullptr, double below = 0) const {
    double best = std::numeric_limits<double>::infinity();
    int best_i = -1;
    pk::Near best_n;
    const double r = reach + 1e-9 * std::max(1.0, reach);
    const pk::Box q{p.x - r, p.y - r, p.x + r, p.y + r};
    auto look = [&](int i) {
      const size_t u = static_cast<size_t>(i);
      pk::Near n;
      if (!es_[u].arc) {
        // A segment: its foot; where it stands plainly farther than the
        // nearest so far, its distance is not worked out.
        n.t = pk::elem_param(es_[u], p);
        n.foot = pk::elem_at(es_[u], std::clamp(n.t, 0.0, 1.0));
        const double dx = p.x - n.foot.x, dy = p.y - n.foot.y;
        if (best > 1e-100 && best < 1e100 && dx * dx + dy * dy > best * best * (1 + 1e-9)) return false;
        n.d = pk::dist(p, n.foot);
      } else {
        n = near(u, p);
      }
      if (n.d < best || (n.d == best && i < best_i)) {
        best = n.d;
        best_i = i;
        best_n = n;
      }
      return best < below;
    };
    walk(q, look);
    if (best_i >= 0) {
      if (idx) *idx = best_i;
      if (nr) *nr = best_n;
    }
    return best;
  }

  // Whether an element lies nearer than below to any of the points pts[0]
  // through pts[n - 1], looked for within reach of each (as nearest does):
  // one walk for all of them.
  bool any_nearer(const P2* pts, size_t n, double reach, double below) const {
    const double r = reach + 1e-9 * std::max(1.0, reach);
    pk::Box all, q[4];
    n = std::min<size_t>(n, 4);
    for (size_t k = 0; k < n; ++k) {
      q[k] = {pts[k].x - r, pts[k].y - r, pts[k].x + r, pts[k].y + r};
      all.add(q[k].xmin, q[k].ymin);
      all.add(q[k].xmax, q[k].ymax);
    }
    const double lo = below * below * (1 - 1e-9), hi = below * below * (1 + 1e-9);
    const bool squares = below > 1e-100 && below < 1e100;
    return walk(all, [&](int i) {
      const size_t u = static_cast<size_t>(i);
      for (size_t k = 0; k < n; ++k) {
        if (!meets(boxes_[u], q[k])) continue;
        const P2 p = pts[k];
        if (!es_[u].arc) {
          // A segment: where the square of the distance settles it, its
          // distance is not worked out.
          const P2 foot = pk::elem_at(es_[u], std::clamp(pk::elem_param(es_[u], p), 0.0, 1.0));
          const double dx = p.x - foot.x, dy = p.y - foot.y, sq = dx * dx + dy * dy;
          if (squares && sq < lo) return true;
          if (squares && sq > hi) continue;
          if (pk::dist(p, foot) < below) return true;
        } else if (near(u, p).d < below) {
          return true;
        }
      }
      return false;
    });
  }

  // pk::elem_len and pk::elem_tangent of element i.
  double len(size_t i) const {
    const Elem& e = es_[i];
    return e.arc ? meas_[i].r * std::fabs(meas_[i].sweep) : meas_[i].r;
  }
  P2 tangent(size_t i, double t) const {
    const Elem& e = es_[i];
    if (!e.arc) return meas_[i].dir;
    const double a = meas_[i].a0 + t * meas_[i].sweep, s = e.dir < 0 ? -1.0 : 1.0;
    return {-std::sin(a) * s, std::cos(a) * s};
  }

 private:
  // An arc's radius, start angle and sweep; a segment's length and
  // direction.
  struct ElemMeasures {
    double r = 0, a0 = 0, sweep = 0;
    P2 dir;
  };
  // pk::elem_near's distance, foot and parameter.
  pk::Near near(size_t i, P2 p) const {
    const Elem& e = es_[i];
    pk::Near n;
    if (!e.arc) {
      n.t = pk::elem_param(e, p);
      n.foot = pk::elem_at(e, std::clamp(n.t, 0.0, 1.0));
      n.d = pk::dist(p, n.foot);
      return n;
    }
    const ElemMeasures& m = meas_[i];
    const double dx = p.x - e.cx, dy = p.y - e.cy;
    if (std::fabs(dx) < 1e-12 && std::fabs(dy) < 1e-12 && std::hypot(dx, dy) < 1e-12) {
      n.foot = pk::p0(e);
      n.d = m.r;
      return n;
    }
    const double a = std::atan2(dy, dx);
    const double S = std::fabs(m.sweep);
    if (S != 0) {
      const double ang = m.sweep > 0 ? pk::norm_angle(a - m.a0) : pk::norm_angle(m.a0 - a);
      if (ang <= S || e.dir == 0 || ang - S <= pk::kTwoPi - ang)
        n.t = ang / S;
      else
        n.t = -(pk::kTwoPi - ang) / S;
    }
    if (n.t >= 0 && n.t <= 1)
      n.foot = {e.cx + m.r * std::cos(a), e.cy + m.r * std::sin(a)};
    else
      n.foot = pk::dist(p, pk::p0(e)) <= pk::dist(p, pk::p1(e)) ? pk::p0(e) : pk::p1(e);
    n.d = pk::dist(p, n.foot);
    return n;
  }

  static bool meets(const pk::Box& a, const pk::Box& b) {
    return !(a.xmin > b.xmax || b.xmin > a.xmax || a.ymin > b.ymax || b.ymin > a.ymax);
  }
  // Calls f(i) for every element whose box meets q, until f answers true;
  // answers whether it stopped so.
  template <class F>
  bool walk(const pk::Box& q, F&& f) const {
    if (cell_ == 0) return tree_.each(q, f);
    const int x0 = cx(q.xmin), x1 = cx(q.xmax), y0 = cy(q.ymin), y1 = cy(q.ymax);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const size_t c = static_cast<size_t>(y) * nx_ + static_cast<size_t>(x);
        for (size_t k = start_[c]; k < start_[c + 1]; ++k) {
          const int i = ids_[k];
          // An element is looked at in the first of its cells the question
          // covers.
          if ((x != x0 && x != first_[i].x) || (y != y0 && y != first_[i].y)) continue;
          if (meets(boxes_[static_cast<size_t>(i)], q) && f(i)) return true;
        }
      }
    return false;
  }
  int cx(double x) const { return cell_at(x, gx_, nx_); }
  int cy(double y) const { return cell_at(y, gy_, ny_); }
  int cell_at(double v, double g, size_t n) const {
    const double c = std::floor((v - g) / cell_);
    if (!(c >= 0)) return 0;  // before the grid, or not a number
    return c >= static_cast<double>(n) ? static_cast<int>(n) - 1 : static_cast<int>(c);
  }
  // The grid, when its cells (at least 2r wide, so that a question meets at
  // most 2 x 2 of them) and the entries of the elements in them stay within
  // a few times the number of elements; else cell_ stays 0.
  void make_grid(double r) {
    const size_t n = boxes_.size();
    if (n < kGridFrom || !(r > 0) || !std::isfinite(r)) return;
    pk::Box all;
    for (const pk::Box& b : boxes_) {
      if (!(std::isfinite(b.xmin) && std::isfinite(b.ymin) && std::isfinite(b.xmax) && std::isfinite(b.ymax)))
        return;
      all.add(b.xmin, b.ymin);
      all.add(b.xmax, b.ymax);
    }
    const double w = all.xmax - all.xmin, h = all.ymax - all.ymin;
    const double most = 4.0 * static_cast<double>(n) + 64;  // cells
    double cell = 2 * r;
    if ((w / cell + 1) * (h / cell + 1) > most) cell = std::max(cell, std::sqrt(w * h / most) * 1.5 + 1e-300);
    while ((w / cell + 1) * (h / cell + 1) > most) cell *= 2;
    if (!(cell > 0) || !std::isfinite(cell)) return;
    cell_ = cell;
    gx_ = all.xmin;
    gy_ = all.ymin;
    nx_ = static_cast<size_t>(std::floor(w / cell)) + 1;
    ny_ = static_cast<size_t>(std::floor(h / cell)) + 1;
    start_.assign(nx_ * ny_ + 1, 0);
    first_.resize(n);
    size_t total = 0;
    for (size_t i = 0; i < n; ++i) {
      const pk::Box& b = boxes_[i];
      const int x0 = cx(b.xmin), x1 = cx(b.xmax), y0 = cy(b.ymin), y1 = cy(b.ymax);
      first_[i] = {x0, y0};
      total += static_cast<size_t>(x1 - x0 + 1) * static_cast<size_t>(y1 - y0 + 1);
      if (total > 16 * n + 1024) {  // long elements over many cells: the tree
        cell_ = 0;
        start_.clear();
        first_.clear();
        return;
      }
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) ++start_[static_cast<size_t>(y) * nx_ + static_cast<size_t>(x) + 1];
    }
    for (size_t c = 0; c + 1 < start_.size(); ++c) start_[c + 1] += start_[c];
    ids_.resize(total);
    std::vector<size_t> at(start_.begin(), start_.end() - 1);
    for (size_t i = 0; i < n; ++i) {
      const pk::Box& b = boxes_[i];
      const int x1 = cx(b.xmax), y1 = cy(b.ymax);
      for (int y = first_[i].y; y <= y1; ++y)
        for (int x = first_[i].x; x <= x1; ++x)
          ids_[at[static_cast<size_t>(y) * nx_ + static_cast<size_t>(x)]++] = static_cast<int>(i);
    }
  }

  static constexpr size_t kGridFrom = 64;  // fewer elements: the tree costs less to make
  struct Cell {
    int x = 0, y = 0;
  };
  const std::vector<Elem>& es_;
  std::vector<pk::Box> boxes_;
  pk::BoxTree tree_;
  double cell_ = 0, gx_ = 0, gy_ = 0;  // the grid: cell width and origin
  size_t nx_ = 0, ny_ = 0;
  std::vector<size_t> start_;  // each cell's entries in ids_
  std::vector<int> ids_;
  std::vector<Cell> first_;  // each element's first cell
  std::vector<ElemMeasures> meas_;
};

// The offset of one element to the side s (+1 right of travel) by d; false
// when an arc shrinks to its centre.
bool offset_elem(const Elem& e, int s, double d, Elem* out) {
  *out = e;
  if (!e.arc) {
    const P2 t = pk::elem_tangent(e, 0);
    const P2 n{t.y * s * d, -t.x * s * d};
    out->x0 += n.x;
    out->y0 += n.y;
    out->x1 += n.x;
    out->y1 += n.y;
    return true;
  }
  const double r = pk::arc_r(e);
  const int sg = e.dir < 0 ? -1 : 1;  // a full circle runs counter-clockwise
  const double nr = r + s * sg * d;
  if (std::fabs(nr) <= 1e-9 * std::max(1.0, r)) return false;
  const double k = nr / r;
  out->x0 = e.cx + (e.x0 - e.cx) * k;
  out->y0 = e.cy + (e.y0 - e.cy) * k;
  out->x1 = e.cx + (e.x1 - e.cx) * k;
  out->y1 = e.cy + (e.y1 - e.cy) * k;
  out->r = std::fabs(nr);
  return true;
}

struct Raw {
  std::vector<Elem> es;
  std::vector<char> join;   // an arc that joins two offsets round a vertex
  std::vector<char> force;  // kept whatever its distance
  std::vector<char> loose;  // laid in where two offsets missed each other
  void add(const Elem& e, bool is_join, bool forced, bool is_loose = false) {
    es.push_back(e);
    join.push_back(is_join);
    force.push_back(forced);
    loose.push_back(is_loose);
  }
  // The circle of radius d about v as two joining arcs turning the way s
  // says: from a to b, then from b to a.
  void add_circle(double d, int s, P2 v, P2 a, P2 b, bool is_loose = false) {
    add(pk::make_arc(d, s, v.x, v.y, a.x, a.y, b.x, b.y), true, false, is_loose);
    add(pk::make_arc(d, s, v.x, v.y, b.x, b.y, a.x, a.y), true, false, is_loose);
  }
};

// Adds what joins the offset elements before and after vertex v. Where the
// two offsets cross near the vertex they are cut back to the crossing. In
// every case the whole circle of the offset distance about the vertex is
// laid in, as two arcs turning the way the offset side turns: the round
// corner where the offsets leave a gap is one of them, and wherever arcs bend
// away the result may need another part of it. Whatever of it comes nearer
// to the chain than the distance is taken away later. prec is how far the
// chain's points may stand from where they were meant (the float rounding
// of its coordinates).
void add_join(Raw& raw, Elem* prev, Elem* next, P2 v, P2 t1, P2 t2, int s, double d,
              bool inverted, double prec) {
  const P2 a = pk::p1(*prev), b = pk::p0(*next);
  const double scale = std::max(1.0, d);
  if (within(a, b, 1e-9 * scale)) {
    next->x0 = a.x;
    next->y0 = a.y;
    if (!inverted) return;
    // A smooth joint into an arc turned inside out: the circle is offered.
    raw.add_circle(d, s, v, a, v * 2 - a);
    return;
  }
  const double cr = pk::cross(t1, t2), dt = pk::dot(t1, t2);
  const bool gap = s * cr > 1e-12 || (std::fabs(cr) <= 1e-12 && dt < 0);
  if (gap) {  // the round corner
    raw.add(pk::make_arc(d, s, v.x, v.y, a.x, a.y, b.x, b.y), true, false);
    return;
  }
  pk::Hit h[2];
  const int n = pk::elem_cross(*prev, *next, 1e-9 * scale, h);
  int best = -1;
  for (int k = 0; k < n; ++k)
    if (best < 0 || (1 - h[k].t1) + h[k].t2 < (1 - h[best].t1) + h[best].t2) best = k;
  if (best >= 0 && h[best].t1 > 0 && h[best].t2 < 1) {
    prev->x1 = next->x0 = h[best].p.x;
    prev->y1 = next->y0 = h[best].p.y;
    return;
  }
  if (!inverted && pk::dist(a, b) <= std::max(0.01 * d, std::sqrt(2 * d * prec))) {
    // A turn of less than a hundredth of a radian that found no crossing is
    // no corner: a bridge that is always kept. So is a turn whose offsets
    // stand less than the rounding of the chain's coordinates nearer to the
    // chain than the distance (by about |ab|^2 / 2d): there whether two
    // nearly touching arcs cross is decided by that rounding.
    raw.add(pk::make_seg(a.x, a.y, b.x, b.y), false, true);
    return;
  }
  // They do not cross (an arc bends away, or one offset is eaten up): both
  // ways round the vertex are offered.
  raw.add_circle(d, s, v, a, b, true);
}

// Two segments that meet (within snap) and go on in the same direction.
// Where the answer is plain from bounds on the lengths (a vector is at
// least its larger and at most the sum of its components long), the lengths
// are not worked out; the bounds keep a margin far above rounding, so the
// answer is the one the lengths would give.
bool mergeable(const Elem& a, const Elem& b, double snap) {
  if (a.arc || b.arc) return false;
  const P2 g = pk::p0(b) - pk::p1(a);
  const double gx = std::fabs(g.x), gy = std::fabs(g.y);
  if (std::max(gx, gy) > snap * (1 + 1e-9)) return false;
  if (!(gx + gy < snap * (1 - 1e-9)) && pk::dist(pk::p1(a), pk::p0(b)) > snap) return false;
  const P2 u = pk::p1(a) - pk::p0(a), v = pk::p1(b) - pk::p0(b);
  const double dot = pk::dot(u, v), c = std::fabs(pk::cross(u, v));
  if (!(dot > 0)) return false;  // so neither is a point
  if (c == 0) return true;
  const double mu = std::max(std::fabs(u.x), std::fabs(u.y)), mv = std::max(std::fabs(v.x), std::fabs(v.y));
  const double su = std::fabs(u.x) + std::fabs(u.y), sv = std::fabs(v.x) + std::fabs(v.y);
  const double lo = 1e-9 * mu * mv, hi = 1e-9 * su * sv;
  if (std::isfinite(hi) && lo > 1e-280) {
    if (c < lo * (1 - 1e-9)) return true;
    if (c > hi * (1 + 1e-9)) return false;
  }
  const double lu = pk::len(u), lv = pk::len(v);
  return lu > 0 && lv > 0 && c <= 1e-9 * lu * lv;
}

// The points a sharp corner runs through in place of the join arc e (with
// its measures em): e's start, the meeting point of the tangents at its
// ends (for a turn of more than 120 degrees the two points along them where
// the corner is cut off square at the distance beyond the vertex), and e's
// end. Answers how many points.
size_t mitre_points(const Elem& e, const pk::Measures& em, double d, P2 pts[4]) {
  const P2 a = pk::p0(e), b = pk::p1(e);
  // The tangents at its ends, as pk::elem_tangent gives them.
  const double a0 = em.a0, sweep = em.sweep, sg = e.dir < 0 ? -1.0 : 1.0;
  auto tangent = [&](double t) {
    const double an = a0 + t * sweep;
    return P2{-std::sin(an) * sg, std::cos(an) * sg};
  };
  const P2 ta = tangent(0), tb = tangent(1);
  const double sw = std::fabs(sweep);
  size_t n = 0;
  pts[n++] = a;
  P2 m;
  if (sw <= 2 * pk::kPi / 3 + 1e-12 && line_meet(a, ta, b, tb, &m)) {
    pts[n++] = m;
  } else {
    const double run = pk::square_cut_run(d, sw);
    pts[n++] = a + ta * run;
    pts[n++] = b - tb * run;
  }
  pts[n++] = b;
  return n;
}

// Sharp corners: every join arc of the result becomes the meeting point of
// the tangents at its ends (a turn of more than 120 degrees is cut off
// square at the distance beyond the vertex). Where that point or its sides would come nearer
// than the distance to the chain, or cross the result, the arc stays as
// points on it instead.
// known: the measures of arcs worked out before (or null).
void sharpen(std::vector<Elem>& es, std::vector<char>& jn, const std::vector<const pk::Measures*>& known,
             bool closed, double d, const NearIndex& grid, double ftol, double snap) {
  std::vector<Elem> out;
  std::vector<char> outj;
  out.reserve(2 * es.size());
  // The result's elements in a box tree, for finding what a new side might
  // cross. An element taken over as it stands is not added again: its copy
  // in the result is found through it. The sides made for a join arc lie
  // within its arc and its mitre points, so the tree holds each join arc in
  // the box around both, and the sides made for it are found through it.
  // The join arcs' angles and mitre points are worked out once.
  std::vector<pk::Measures> em(es.size());
  std::vector<pk::Box> eb(es.size()), xb;
  std::vector<std::array<P2, 4>> mp(es.size());
  std::vector<size_t> mn(es.size(), 0);
  for (size_t i = 0; i < es.size(); ++i) {
    if (jn[i] && es[i].arc) {
      em[i] = known[i] ? *known[i] : pk::elem_measures(es[i]);
      eb[i] = elem_box(es[i], em[i]);
      mn[i] = mitre_points(es[i], em[i], d, mp[i].data());
    } else {
      eb[i] = elem_box(es[i]);
    }
  }
  xb = eb;
  for (size_t i = 0; i < es.size(); ++i)
    for (size_t k = 0; k < mn[i]; ++k) xb[i].add(mp[i][k].x, mp[i][k].y);
  const pk::BoxTree elems(xb);
  const size_t none = static_cast<size_t>(-1);
  std::vector<size_t> made_from(es.size(), none), made_to(es.size(), none);  // the sides made for a join arc
  std::vector<size_t> copy(es.size(), none);  // where an element stands in out
  const size_t base = es.size();
  auto meets = [](const pk::Box& a, const pk::Box& b) {
    return !(a.xmin > b.xmax || b.xmin > a.xmax || a.ymin > b.ymax || b.ymin > a.ymax);
  };
  // Whether a new side from a to b would cross the result: the elements not
  // next to join i, and the sides already made (but the last, which it
  // continues).
  auto crosses = [&](P2 a, P2 b, size_t skip, bool first_side) {
    const Elem sg = pk::make_seg(a.x, a.y, b.x, b.y);
    const pk::Box bs = elem_box(sg);
    const size_t last_out = out.empty() ? none : out.size() - 1;
    auto out_skipped = [&](size_t q) {
      return (first_side && q == last_out) || (closed && q == 0 && skip + 1 == base);  // the start it closes on
    };
    auto hits = [&](const Elem& o) {
      pk::Hit h[2];
      return pk::elem_cross(sg, o, 0, h) > 0;
    };
    if (elems.each(bs, [&](int id) {
          const size_t k = static_cast<size_t>(id);
          if (!meets(eb[k], bs)) return false;
          const bool own = k == skip || k + 1 == skip || k == skip + 1 ||
                           (closed && ((skip == 0 && k + 1 == base) || (k == 0 && skip + 1 == base)));
          if (own && (copy[k] == none || out_skipped(copy[k]))) return false;
          return hits(es[k]);
        }))
      return true;
    // The sides made (asked only where a box is not finite).
    for (size_t q = 0; q < out.size(); ++q)
      if (outj[q] && meets(elem_box(out[q]), bs) && !out_skipped(q) && hits(out[q])) return true;
    return false;
  };
  // The same for the sides from pts[0] through pts[n - 1] (the first of
  // them continues the result), all asked in one walk of each tree over the
  // box around them; each side then meets only what its own box meets.
  auto finite = [](const pk::Box& b) {
    return std::isfinite(b.xmin) && std::isfinite(b.ymin) && std::isfinite(b.xmax) && std::isfinite(b.ymax);
  };
  const bool all_finite = std::all_of(eb.begin(), eb.end(), finite);
  auto crosses_any = [&](const P2* pts, size_t n, size_t skip) {
    Elem sg[3];
    pk::Box bs[3], all;
    bool ok = all_finite && n >= 2 && n <= 4;
    for (size_t k = 0; ok && k + 1 < n; ++k) {
      sg[k] = pk::make_seg(pts[k].x, pts[k].y, pts[k + 1].x, pts[k + 1].y);
      bs[k] = elem_box(sg[k]);
      ok = finite(bs[k]);
      all.add(bs[k].xmin, bs[k].ymin);
      all.add(bs[k].xmax, bs[k].ymax);
    }
    if (!ok) {
      for (size_t k = 0; k + 1 < n; ++k)
        if (crosses(pts[k], pts[k + 1], skip, k == 0)) return true;
      return false;
    }
    const size_t ns = n - 1;
    const size_t last_out = out.empty() ? none : out.size() - 1;
    auto out_skipped = [&](size_t q, bool first_side) {
      return (first_side && q == last_out) || (closed && q == 0 && skip + 1 == base);
    };
    auto hits = [&](const Elem& s, const Elem& o) {
      pk::Hit h[2];
      return pk::elem_cross(s, o, 0, h) > 0;
    };
    return elems.each(all, [&](int id) {
      const size_t k = static_cast<size_t>(id);
      const bool own = k == skip || k + 1 == skip || k == skip + 1 ||
                       (closed && ((skip == 0 && k + 1 == base) || (k == 0 && skip + 1 == base)));
      for (size_t j = 0; j < ns; ++j) {
        if (!meets(eb[k], bs[j])) continue;
        if (own && (copy[k] == none || out_skipped(copy[k], j == 0))) continue;
        if (hits(sg[j], es[k])) return true;
      }
      // The sides made for it, where it is a join arc done before.
      for (size_t q = made_from[k]; made_to[k] != none && q < made_to[k]; ++q) {
        const pk::Box bq = elem_box(out[q]);
        for (size_t j = 0; j < ns; ++j)
          if (meets(bq, bs[j]) && !out_skipped(q, j == 0) && hits(sg[j], out[q])) return true;
      }
      return false;
    });
  };
  auto push_seg = [&](P2 a, P2 b) {
    if (within(a, b, snap)) return;
    out.push_back(pk::make_seg(a.x, a.y, b.x, b.y));
    outj.push_back(true);
  };
  for (size_t i = 0; i < es.size(); ++i) {
    const Elem& e = es[i];
    if (!jn[i] || !e.arc) {
      copy[i] = out.size();
      out.push_back(e);
      outj.push_back(false);
      continue;
    }
    const P2 a = pk::p0(e), b = pk::p1(e);
    const P2* pts = mp[i].data();
    const size_t np = mn[i];
    const double sw = std::fabs(em[i].sweep);
    made_from[i] = out.size();
    bool ok = !grid.any_nearer(pts + 1, np - 2, d, d - ftol);
    if (ok) ok = !crosses_any(pts, np, i);
    if (ok) {
      for (size_t k = 1; k < np; ++k) push_seg(pts[k - 1], pts[k]);
      made_to[i] = out.size();
      continue;
    }
    const double tol = std::min(1e-3, 0.01 * d);
    const int steps = std::max(1, static_cast<int>(std::ceil(sw / (2 * std::acos(1 - tol / d)))));
    P2 from = a;
    for (int k = 1; k <= steps; ++k) {
      const P2 q = k == steps ? b : pk::elem_at(e, static_cast<double>(k) / steps);
      push_seg(from, q);
      from = q;
    }
    made_to[i] = out.size();
  }
  // Sides that continue each other become one (a corner's side with the
  // offset it extends), also across the start of a closed result, which
  // then starts at its first corner.
  std::vector<Elem> merged;
  std::vector<char> mj;
  merged.reserve(out.size());
  for (size_t i = 0; i < out.size(); ++i) {
    if (!merged.empty() && (outj[i] || mj.back()) && mergeable(merged.back(), out[i], snap)) {
      merged.back().x1 = out[i].x1;
      merged.back().y1 = out[i].y1;
      mj.back() = mj.back() || outj[i];
      continue;
    }
    merged.push_back(out[i]);
    mj.push_back(outj[i]);
  }
  while (closed && merged.size() > 2 && (mj.front() || mj.back()) &&
         mergeable(merged.back(), merged.front(), snap)) {
    merged.back().x1 = merged.front().x1;
    merged.back().y1 = merged.front().y1;
    mj.back() = true;
    merged.erase(merged.begin());
    mj.erase(mj.begin());
  }
  es = std::move(merged);
  jn = std::move(mj);
}

// Offsets a chain; answers 0 or an error code, the result as pairs. prec is
// how far the chain's coordinates may be off (0: exact): slight corners and
// the pieces beside them are judged within it.
// short_end: for an open chain, whether the result stops before the offset
// of the chain's last element.
int run_offset(const pk::Chain& in, bool closed, int s, double d, bool round, double prec,
               std::vector<float>* result, bool* short_end = nullptr, bool* settled = nullptr) {
  // The chain's elements but those of no length, closed by a segment where
  // it does not end on its start: the chain's own list where that is all
  // of it.
  const std::vector<Elem>& all = in.elems;
  const bool all_long = std::all_of(all.begin(), all.end(), [](const Elem& e) { return longer(e, 1e-9); });
  const bool shut = !closed || all.empty() || pk::dist(pk::p1(all.back()), pk::p0(all.front())) <= 1e-9;
  std::vector<Elem> own;
  if (!all_long || !shut) {
    own.reserve(all.size() + 1);
    for (const Elem& e : all)
      if (longer(e, 1e-9)) own.push_back(e);
    if (own.empty()) return 1;
    if (closed && pk::dist(pk::p1(own.back()), pk::p0(own.front())) > 1e-9) {
      const P2 a = pk::p1(own.back()), b = pk::p0(own.front());
      own.push_back(pk::make_seg(a.x, a.y, b.x, b.y));
    }
  }
  const std::vector<Elem>& es = all_long && shut ? all : own;
  if (es.empty()) return 1;
  const size_t m = es.size();

  // A closed chain that is one full circle.
  if (closed && m == 1 && es[0].arc && es[0].dir == 0) {
    Elem o;
    if (!offset_elem(es[0], s, d, &o) || (pk::arc_r(es[0]) + s * d <= 1e-9)) return kNothingLeft;
    *result = pk::to_pairs({o});
    return 0;
  }

  // A closed chain: the union of the moved elements and their corners
  // (mitres, or arcs about the vertices), worked out on its own where it
  // settles it.
  if (closed && prec == 0) {
    const int r = pk::mitre_offset(es, s, d, result, round);
    if (r >= 0) {
      if (settled) *settled = true;
      return r;
    }
  }

  // The chain's elements for distance questions, and their measures.
  const NearIndex grid(es, d);

  // Offset elements and the joins.
  std::vector<Elem> off(m);
  std::vector<char> alive(m);
  std::vector<char> inv(m, false);
  for (size_t i = 0; i < m; ++i) {
    alive[i] = offset_elem(es[i], s, d, &off[i]);
    if (es[i].arc) inv[i] = pk::arc_r(es[i]) + s * (es[i].dir < 0 ? -1 : 1) * d < 0;
  }
  std::vector<size_t> live;
  for (size_t i = 0; i < m; ++i)
    if (alive[i]) live.push_back(i);
  if (live.empty()) return kNothingLeft;
  // Each join touches only the end of the element before it and the start of
  // the one after it, so the joins are made one by one and laid in order: the
  // join before the first element first, so that a closed result starts at
  // the offset of the first vertex.
  const size_t nl = live.size();
  // An offset element is laid in once the joins at both its ends are made.
  Raw raw, jr;
  raw.es.reserve(3 * nl);
  raw.join.reserve(3 * nl);
  raw.force.reserve(3 * nl);
  raw.loose.reserve(3 * nl);
  for (size_t k = 0; k < nl; ++k) {
    jr.es.clear();
    jr.join.clear();
    jr.force.clear();
    jr.loose.clear();
    if (closed || k > 0) {
      const size_t i = live[k], j = live[(k + nl - 1) % nl];
      const P2 v = pk::p0(es[i]);
      const P2 t1 = grid.tangent((i + m - 1) % m, 1), t2 = grid.tangent(i, 0);
      add_join(jr, &off[j], &off[i], v, t1, t2, s, d, inv[i] || inv[j], prec);
    }
    if (k > 0) raw.add(off[live[k - 1]], false, false);
    raw.es.insert(raw.es.end(), jr.es.begin(), jr.es.end());
    raw.join.insert(raw.join.end(), jr.join.begin(), jr.join.end());
    raw.force.insert(raw.force.end(), jr.force.begin(), jr.force.end());
    raw.loose.insert(raw.loose.end(), jr.loose.begin(), jr.loose.end());
  }
  raw.add(off[live[nl - 1]], false, false);
  const size_t nr = raw.es.size();

  // Cuts of the raw curve with itself, as (element, parameter).
  std::vector<std::pair<size_t, double>> found;
  // Every pair whose boxes meet (within tol) is tried once, found in one walk
  // of a box tree of the raw elements against itself.
  std::vector<pk::Measures> measures(nr);
  std::vector<pk::Box> boxes(nr);
  for (size_t a = 0; a < nr; ++a) {
    measures[a] = pk::elem_measures(raw.es[a]);
    boxes[a] = elem_box(raw.es[a], measures[a]);
  }
  const pk::BoxTree raw_tree(boxes);
  const double tol = 1e-9 * std::max(1.0, d);
  raw_tree.pairs(tol, [&](int ia, int ib) {
    const size_t a = static_cast<size_t>(ia), b = static_cast<size_t>(ib);
    pk::Hit h[2];
    const int n = pk::elem_cross(raw.es[a], measures[a], raw.es[b], measures[b], tol, h);
    for (int k = 0; k < n; ++k) {
      const bool next_to = b == a + 1 || (closed && a == 0 && b == nr - 1);
      if (next_to) {
        const bool shared = (b == a + 1) ? (h[k].t1 > 1 - 1e-9 && h[k].t2 < 1e-9)
                                         : (h[k].t1 < 1e-9 && h[k].t2 > 1 - 1e-9);
        if (shared) continue;
      }
      found.emplace_back(a, std::clamp(h[k].t1, 0.0, 1.0));
      found.emplace_back(b, std::clamp(h[k].t2, 0.0, 1.0));
    }
  });

  // Pieces, and the ones at the full distance on the wanted side.
  // Each element's cuts with its two ends, in order, side by side in one list.
  std::vector<size_t> first(nr + 1, 0);
  for (const auto& f : found) ++first[f.first + 1];
  for (size_t i = 0; i < nr; ++i) first[i + 1] += first[i] + 2;
  std::vector<double> cuts(first[nr]);
  {
    std::vector<size_t> at(first.begin(), first.end() - 1);
    for (size_t i = 0; i < nr; ++i) {
      cuts[at[i]++] = 0;
      cuts[at[i]++] = 1;
    }
    for (const auto& f : found) cuts[at[f.first]++] = f.second;
  }
  std::vector<Piece> pieces;
  pieces.reserve(cuts.size());
  for (size_t i = 0; i < nr; ++i) {
    double* const c = cuts.data() + first[i];
    const size_t nc = first[i + 1] - first[i];
    std::sort(c, c + nc);
    const Elem& e = raw.es[i];
    // An arc's measures once for all its pieces, from the crossings
    // (pk::elem_len and pk::elem_at give the same).
    const double r = e.arc ? pk::arc_r(e) : 0, a0 = measures[i].a0, sw = measures[i].sweep;
    const double L = measures[i].len;
    auto at = [&](double t) {
      if (!e.arc || t == 0 || (t == 1 && e.dir != 0)) return pk::elem_at(e, t);
      const double an = a0 + t * sw;
      return P2{e.cx + r * std::cos(an), e.cy + r * std::sin(an)};
    };
    for (size_t k = 0; k + 1 < nc; ++k) {
      if ((c[k + 1] - c[k]) * L <= 1e-9 * std::max(1.0, d)) continue;
      Piece p;
      p.e = e;
      const P2 q0 = at(c[k]), q1 = at(c[k + 1]);
      p.e.x0 = q0.x;
      p.e.y0 = q0.y;
      p.e.x1 = q1.x;
      p.e.y1 = q1.y;
      if (e.arc && e.dir == 0) p.e.dir = 1;
      p.src = static_cast<int>(i);
      p.ta = c[k];
      pieces.push_back(p);
    }
  }
  const double ftol = 1e-7 * std::max(1.0, d);
  const double scale = std::max(1.0, d);
  // The side of a point at the full distance, from the element nearest to it:
  // +1 left of the chain's direction, -1 right. At a vertex the two
  // elements' normals together decide.
  auto side_of = [&](P2 q, int idx, const pk::Near& nr) {
    const size_t i = static_cast<size_t>(idx);
    const Elem& e = es[i];
    const double u = std::clamp(nr.t, 0.0, 1.0);
    const double L = grid.len(i);
    const bool at_start = u * L <= 1e-9 * scale, at_end = (1 - u) * L <= 1e-9 * scale;
    auto left = [](P2 t) { return P2{-t.y, t.x}; };
    P2 n = left(grid.tangent(i, u));
    P2 base = nr.foot;
    if (at_start && (closed || idx > 0)) {
      n = n + left(grid.tangent((i + m - 1) % m, 1));
      base = pk::p0(e);
    } else if (at_end && (closed || i + 1 < m)) {
      n = n + left(grid.tangent((i + 1) % m, 0));
      base = pk::p1(e);
    }
    return pk::dot(q - base, n) > 0 ? 1 : -1;
  };
  // Beside a bridge the offsets come nearer to the chain than the distance
  // by as much as the rounding of the coordinates: that much is let pass
  // there, so that they still meet the bridge. So it is on the circle laid
  // in where two offsets missed each other, and beside it: where their
  // crossing was lost in that rounding, they and the circle meet within it.
  auto by_bridge = [&](size_t k) {
    if (raw.loose[k]) return true;
    const size_t nx = k + 1 < nr ? k + 1 : 0, pv = k > 0 ? k - 1 : nr - 1;
    const bool before = (k + 1 < nr || closed) && (raw.force[nx] || raw.loose[nx]);
    const bool after = (k > 0 || closed) && (raw.force[pv] || raw.loose[pv]);
    return before || after;
  };
  // An arc piece that is its whole raw arc.
  auto left_whole = [&](const Piece& p) {
    const Elem& re = raw.es[static_cast<size_t>(p.src)];
    return p.e.arc && p.e.dir != 0 && p.e.x0 == re.x0 && p.e.y0 == re.y0 && p.e.x1 == re.x1 && p.e.y1 == re.y1 &&
           p.e.cx == re.cx && p.e.cy == re.cy && p.e.r == re.r && p.e.dir == re.dir;
  };
  for (Piece& p : pieces) {
    if (raw.force[static_cast<size_t>(p.src)]) {
      p.keep = true;
      continue;
    }
    // An arc left whole has its angles from the crossings.
    const Elem& re = raw.es[static_cast<size_t>(p.src)];
    P2 mid;
    if (left_whole(p)) {
      const pk::Measures& ms = measures[static_cast<size_t>(p.src)];
      const double an = ms.a0 + 0.5 * ms.sweep, r = pk::arc_r(re);
      mid = {re.cx + r * std::cos(an), re.cy + r * std::sin(an)};
    } else {
      mid = pk::elem_at(p.e, 0.5);
    }
    int idx = -1;
    pk::Near nr;
    const double ktol = by_bridge(static_cast<size_t>(p.src)) ? std::max(ftol, prec) : ftol;
    const double dist = grid.nearest(mid, d, &idx, &nr, d - ktol);
    if (dist < d - ktol) continue;
    if (closed && idx >= 0 && side_of(mid, idx, nr) != -s) continue;
    p.keep = true;
  }

  // Chain the kept pieces.
  const double snap = 1e-7 * std::max(1.0, d) + 1e-9;
  const double jump = 1e-4 * d;
  // Starts of the kept pieces, by x (their rank among equally near ones),
  // and by cells of the largest gap a piece may jump, for finding where a
  // piece goes on. Made when first needed: mostly a piece goes on with the
  // next one, and no start has been moved before.
  const double reach = std::max(snap, jump);
  std::vector<size_t> starts;
  auto cell_of = [&](double v) {
    const double c = std::floor(v / reach);
    return c == c ? static_cast<long long>(std::clamp(c, -1e18, 1e18)) : 0LL;  // NaN: any cell
  };
  struct Start {
    long long cx, cy;
    size_t rank;
    bool operator<(const Start& o) const {
      return cx != o.cx ? cx < o.cx : cy != o.cy ? cy < o.cy : rank < o.rank;
    }
  };
  std::vector<Start> cells;
  bool indexed = false;
  auto make_index = [&] {
    indexed = true;
    struct ByX {
      double x;
      size_t k;
    };
    std::vector<ByX> by_x;
    for (size_t k = 0; k < pieces.size(); ++k)
      if (pieces[k].keep) by_x.push_back({pieces[k].e.x0, k});
    std::sort(by_x.begin(), by_x.end(), [](const ByX& a, const ByX& b) { return a.x < b.x; });
    starts.reserve(by_x.size());
    for (const ByX& b : by_x) starts.push_back(b.k);
    cells.reserve(starts.size());
    for (size_t r = 0; r < starts.size(); ++r)
      cells.push_back({cell_of(pieces[starts[r]].e.x0), cell_of(pieces[starts[r]].e.y0), r});
    std::sort(cells.begin(), cells.end());
  };
  auto next_of = [&](size_t cur) -> long {
    const P2 end = pk::p1(pieces[cur].e);
    if (cur + 1 < pieces.size() && pieces[cur + 1].keep && !pieces[cur + 1].used &&
        within(pk::p0(pieces[cur + 1].e), end, snap))
      return static_cast<long>(cur + 1);
    if (!indexed) make_index();
    long exact = -1, near = -1;
    size_t exact_off = pieces.size(), near_rank = 0;
    double near_d = jump;
    const long long ex = cell_of(end.x), ey = cell_of(end.y);
    for (long long ix = ex - 1; ix <= ex + 1; ++ix)
      for (long long iy = ey - 1; iy <= ey + 1; ++iy) {
        auto it = std::lower_bound(cells.begin(), cells.end(), Start{ix, iy, 0});
        for (; it != cells.end() && it->cx == ix && it->cy == iy; ++it) {
          const size_t q = starts[it->rank];
          if (pieces[q].used) continue;
          const double g = pk::dist(pk::p0(pieces[q].e), end);
          const size_t off = (q + pieces.size() - cur) % pieces.size();
          if (g <= snap) {
            if (off < exact_off) {  // the first after this one in the raw order
              exact_off = off;
              exact = static_cast<long>(q);
            }
          } else if (g < near_d || (g == near_d && near >= 0 && it->rank < near_rank)) {
            // a gap left by crossings found a hair apart
            near_d = g;
            near = static_cast<long>(q);
            near_rank = it->rank;
          }
        }
      }
    if (exact >= 0) return exact;
    if (near >= 0) {
      pieces[static_cast<size_t>(near)].e.x0 = end.x;
      pieces[static_cast<size_t>(near)].e.y0 = end.y;
    }
    return near;
  };
  // Judged within the rounding of the coordinates (prec), a bridge or the
  // pieces by a circle may leave a spur: a kept piece that leads nowhere,
  // where chaining would stop. A closed result drops such spurs first.
  if (closed && prec > 0) {
    // The kept starts and ends by cell; a piece dropped sends the pieces
    // that end at its start to be looked at again.
    std::vector<Start> starts_at, ends_at;
    for (size_t q = 0; q < pieces.size(); ++q)
      if (pieces[q].keep) {
        starts_at.push_back({cell_of(pieces[q].e.x0), cell_of(pieces[q].e.y0), q});
        ends_at.push_back({cell_of(pieces[q].e.x1), cell_of(pieces[q].e.y1), q});
      }
    std::sort(starts_at.begin(), starts_at.end());
    std::sort(ends_at.begin(), ends_at.end());
    // Calls f(r) for the kept pieces r (other than q) in index whose point
    // (start or end) lies within reach of p, until f answers true.
    auto near_kept = [&](const std::vector<Start>& index, bool by_start, P2 p, size_t q, auto f) {
      const long long ex = cell_of(p.x), ey = cell_of(p.y);
      for (long long ix = ex - 1; ix <= ex + 1; ++ix)
        for (long long iy = ey - 1; iy <= ey + 1; ++iy)
          for (auto it = std::lower_bound(index.begin(), index.end(), Start{ix, iy, 0});
               it != index.end() && it->cx == ix && it->cy == iy; ++it) {
            const Piece& r = pieces[it->rank];
            if (it->rank == q || !r.keep) continue;
            if (pk::dist(by_start ? pk::p0(r.e) : pk::p1(r.e), p) <= reach && f(it->rank)) return;
          }
    };
    std::vector<size_t> look;
    for (size_t q = pieces.size(); q-- > 0;)
      if (pieces[q].keep) look.push_back(q);
    while (!look.empty()) {
      const size_t q = look.back();
      look.pop_back();
      if (!pieces[q].keep) continue;
      bool goes_on = false;
      near_kept(starts_at, true, pk::p1(pieces[q].e), q, [&](size_t) { return goes_on = true; });
      if (goes_on) continue;
      pieces[q].keep = false;
      near_kept(ends_at, false, pk::p0(pieces[q].e), q, [&](size_t r) {
        look.push_back(r);
        return false;
      });
    }
  }
  std::vector<std::vector<size_t>> loops;
  for (size_t f = 0; f < pieces.size(); ++f) {
    if (!pieces[f].keep || pieces[f].used) continue;
    std::vector<size_t> loop{f};
    pieces[f].used = true;
    size_t cur = f;
    bool shut = false;
    for (;;) {
      if (closed && loop.size() > 1 && within(pk::p1(pieces[cur].e), pk::p0(pieces[f].e), snap)) {
        shut = true;
        break;
      }
      const long nx = next_of(cur);
      if (nx < 0) {
        shut = closed && within(pk::p1(pieces[cur].e), pk::p0(pieces[f].e), snap);
        break;
      }
      pieces[static_cast<size_t>(nx)].used = true;
      loop.push_back(static_cast<size_t>(nx));
      cur = static_cast<size_t>(nx);
    }
    if (closed && !shut) continue;
    loops.push_back(loop);
    if (!closed) break;
  }
  if (loops.empty()) return kNothingLeft;
  if (short_end) {
    const Piece& last = pieces[loops[0].back()];
    *short_end = !closed && static_cast<size_t>(last.src) != nr - 1;
  }
  size_t pick = 0;
  if (closed) {
    // The largest of the loops (a single loop needs no measuring).
    double best = -1;
    for (size_t k = 0; loops.size() > 1 && k < loops.size(); ++k) {
      std::vector<Elem> le;
      for (size_t q : loops[k]) le.push_back(pieces[q].e);
      const double a = std::fabs(pk::chain_area(le, nullptr));
      if (a > best) {
        best = a;
        pick = k;
      }
    }
    // Start at the piece that comes first in the raw order.
    std::vector<size_t>& lp = loops[pick];
    const auto first = std::min_element(lp.begin(), lp.end());
    std::rotate(lp.begin(), first, lp.end());
  }

  // Pieces of one raw element that follow each other become one again.
  std::vector<Elem> outl;
  std::vector<char> outj;
  std::vector<const pk::Measures*> outm;  // an arc's measures, where it is its whole raw arc
  outl.reserve(loops[pick].size());
  int last_src = -1;
  auto continues = [&](const Elem& a, const Elem& b) {
    if (a.arc != b.arc || !within(pk::p1(a), pk::p0(b), snap)) return false;
    if (!a.arc) {
      const P2 u = pk::p1(a) - pk::p0(a), v = pk::p1(b) - pk::p0(b);
      const double lu = pk::len(u), lv = pk::len(v);
      return lu > 0 && lv > 0 && pk::dot(u, v) > 0 && std::fabs(pk::cross(u, v)) <= 1e-12 * lu * lv;
    }
    return a.dir == b.dir && a.dir != 0 && pk::dist(pk::ctr(a), pk::ctr(b)) <= snap &&
           std::fabs(a.r - b.r) <= snap;
  };
  for (size_t q : loops[pick]) {
    const Piece& p = pieces[q];
    // Pieces of one raw element join again; pieces of two elements join when
    // what stood between them was taken away and they continue each other.
    const bool neighbours = p.src == last_src + 1 || (last_src == static_cast<int>(nr) - 1 && p.src == 0);
    if (!outl.empty() && (p.src == last_src ? within(pk::p1(outl.back()), pk::p0(p.e), snap)
                                            : (!neighbours && continues(outl.back(), p.e)))) {
      outl.back().x1 = p.e.x1;
      outl.back().y1 = p.e.y1;
      outm.back() = nullptr;
      if (outl.back().arc && p.src == last_src && raw.es[p.src].dir == 0 &&
          pk::dist(pk::p0(outl.back()), pk::p1(outl.back())) <= snap)
        outl.back().dir = 0;  // a whole circle again
      last_src = p.src;
      continue;
    }
    outl.push_back(p.e);
    outj.push_back(raw.join[static_cast<size_t>(p.src)]);
    outm.push_back(left_whole(p) ? &measures[static_cast<size_t>(p.src)] : nullptr);
    last_src = p.src;
  }
  // Crumbs of crossings that nearly coincide are dropped; their neighbours
  // close the gap.
  double span = 1;
  for (const Elem& e : outl) span = std::max({span, std::fabs(e.x0), std::fabs(e.y0), std::fabs(e.x1), std::fabs(e.y1)});
  // Below this length the stored floats of an element's two ends coincide.
  const double crumb = std::max(1e-6 * std::max(1.0, d), 4 * 1.1920929e-7 * span);
  {
    // One pass: a crumb hands its start to the element after it (the last
    // one its end to the element before it), as long as more than one
    // element is left.
    std::vector<Elem> kept;
    std::vector<char> keptj;
    std::vector<const pk::Measures*> keptm;
    kept.reserve(outl.size());
    keptj.reserve(outl.size());
    keptm.reserve(outl.size());
    const size_t total = outl.size();
    for (size_t k = 0; k < total; ++k) {
      const Elem& e = outl[k];
      const bool last = k + 1 == total;
      // (An arc left whole has its length from the crossings.)
      const bool long_enough = outm[k] ? outm[k]->len > crumb : longer(e, crumb);
      if (kept.size() + (total - k) <= 1 || long_enough || (e.arc && e.dir == 0)) {
        kept.push_back(e);
        keptj.push_back(outj[k]);
        keptm.push_back(outm[k]);
        continue;
      }
      if (!last) {
        outl[k + 1].x0 = e.x0;
        outl[k + 1].y0 = e.y0;
        outm[k + 1] = nullptr;
      } else {
        kept.back().x1 = e.x1;
        kept.back().y1 = e.y1;
        keptm.back() = nullptr;
      }
    }
    outl = std::move(kept);
    outj = std::move(keptj);
    outm = std::move(keptm);
  }
  if (!round) sharpen(outl, outj, outm, closed, d, grid, ftol, snap);
  if (closed) {  // close exactly on the start
    outl.back().x1 = outl.front().x0;
    outl.back().y1 = outl.front().y0;
    // A region squeezed to a line (there and back) is nothing.
    const double a = std::fabs(pk::chain_area(outl, nullptr));
    double per = 0;
    for (const Elem& e : outl) per += pk::elem_len(e);
    if (a <= ftol * per) return kNothingLeft;
    if (prec > 0) {
      // Judged within the rounding, the result must still grow or shrink
      // the region as asked; else it is a scrap of a chain that does not
      // offset (one that crosses itself).
      const double in_area = pk::chain_area(es, nullptr);
      const bool outward = (s > 0) == (in_area >= 0);
      if (outward ? a < std::fabs(in_area) : a > std::fabs(in_area)) return kNothingLeft;
    }
  }
  *result = pk::to_pairs(outl);
  return 0;
}

// parsed: the chain of xs and ys where the caller has read it already.
int offset_arrays(const float* xs, const float* ys, int n, bool closed, int s, double d, bool round,
                  float* ox, float* oy, int* on, const pk::Chain* parsed = nullptr) {
  if (!xs || !ys || !ox || !oy || !on || n <= 0) return 1;
  const int cap = *on;
  if (cap <= 0 || !std::isfinite(d)) return 1;
  pk::Chain own;
  if (!parsed) own = pk::chain_arrays(xs, ys, n);
  const pk::Chain& c = parsed ? *parsed : own;
  if (c.elems.empty()) return 1;
  std::vector<float> out;
  if (std::fabs(d) <= 1e-9) {
    out = pk::to_pairs(c.elems);
  } else {
    if (d < 0) {
      s = -s;
      d = -d;
    }
    // First with the chain taken as exact. Only where that fails are slight
    // corners judged within the rounding of the coordinates (contours of
    // small arcs far from the origin), so that every contour that offsets
    // this way keeps its result.
    // An open chain whose offset stops short of its last element is tried
    // again the same way; the second result is taken where it does reach it
    // (the first stopped where a crossing was lost in the rounding).
    bool short_end = false, settled = false;
    int err = run_offset(c, closed, s, d, round, 0.0, &out, &short_end, &settled);
    if (!settled && (err || short_end)) {
      double extent = 0;
      for (const Elem& e : c.elems) {
        extent = std::max({extent, std::fabs(e.x0), std::fabs(e.y0), std::fabs(e.x1), std::fabs(e.y1)});
        if (e.arc) extent = std::max({extent, std::fabs(e.cx), std::fabs(e.cy)});
      }
      // A few units in the last place of the largest coordinate.
      const double prec = 4 * static_cast<double>(std::numeric_limits<float>::epsilon()) * extent;
      std::vector<float> again;
      bool again_short = false;
      if (run_offset(c, closed, s, d, round, prec, &again, &again_short) == 0 && (err || !again_short)) {
        out = std::move(again);
        err = 0;
      }
    }
    if (err) return err;
  }
  if (!pk::put_arrays(out, ox, oy, on, cap)) return kTooLong;
  return 0;
}

// TRYOFF grows (outward = 1) or TRYIFF shrinks the region of a closed chain.
void try_offset(int outward, const float* dist, const float* xs, const float* ys, const int* n,
                float* ox, float* oy, int* on, int* err) {
  int e = 1;
  if (dist && xs && ys && n && *n > 0 && on) {
    const pk::Chain c = pk::chain_arrays(xs, ys, *n);
    const double a = pk::chain_area(c, nullptr);
    // Outward is to the right of a counter-clockwise chain.
    const int s = ((a >= 0) == (outward == 1)) ? 1 : -1;
    e = offset_arrays(xs, ys, *n, true, s, *dist, pk::kodtol() == 1, ox, oy, on, &c);
  }
  if (e != 0 && on) *on = 0;
  if (err) *err = e;
}

}  // namespace

extern "C" void OFFSET(const float* xs, const float* ys, const int* n, const int* closed,
                       const int* corner, const int* side, const float* dist, float* ox, float* oy,
                       int* on, int* err) {
  int e = 1;
  if (n && closed && corner && side && dist && *side != 0)
    e = offset_arrays(xs, ys, *n, *closed != 0, *side > 0 ? 1 : -1, *dist, *corner != 0, ox, oy, on);
  if (e != 0) {
    e = 1;
    if (on) *on = 0;
  }
  if (err) *err = e;
}

extern "C" void TRYOFF(const float* dist, const float* xs, const float* ys, const int* n, float* ox,
                       float* oy, int* on, int* err) {
  try_offset(1, dist, xs, ys, n, ox, oy, on, err);
}

extern "C" void TRYIFF(const float* dist, const float* xs, const float* ys, const int* n, float* ox,
                       float* oy, int* on, int* err) {
  try_offset(0, dist, xs, ys, n, ox, oy, on, err);
}
