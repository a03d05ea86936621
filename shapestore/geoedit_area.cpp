// Deletion by area (n_delgeo): every live item is found inside the outline,
// outside it or crossing it, and the mode says which of them go.
//
// An item is cut where it meets the outline's edges; the middle of every
// piece (and every lone point) is tested against the outline. Pieces on the
// outline count as inside. All inside: the item lies inside; all outside:
// outside; else it crosses. The outline's edges are kept in planekit's box
// tree, so that an element is tested only against the edges near it, and an
// item whose box misses the outline's box is outside without any test.
#include <algorithm>
#include <cmath>
#include <vector>

#include "boxtree.h"
#include "corekit.h"
#include "curves_internal.h"
#include "geoedit.h"
#include "planekit.h"

namespace {

using pk::Box;
using pk::Elem;

enum Place { kInside = 1, kOutside = -1, kCrossing = 0 };

struct Area {
  std::vector<float> xs, ys;  // closed: the last point is the first
  std::vector<Box> edge_boxes;
  pk::BoxTree tree;
  Box box;
  bool rectangle = false;  // an axis-parallel box: inside by its box alone

  bool contains(double x, double y) const {
    return geo_inpoly2(float(x), float(y), xs.data(), ys.data(), int(xs.size())) != 0;
  }
};

bool make_area(const float* x, const float* y, int n, Area& a) {
  if (!x || !y || n < 3) return false;
  for (int k = 0; k < n; ++k) {
    if (!std::isfinite(x[k]) || !std::isfinite(y[k])) return false;
    if (!a.xs.empty() && std::fabs(a.xs.back() - x[k]) <= 1e-6f && std::fabs(a.ys.back() - y[k]) <= 1e-6f) continue;
    a.xs.push_back(x[k]);
    a.ys.push_back(y[k]);
  }
  if (a.xs.size() > 1 && a.xs.front() == a.xs.back() && a.ys.front() == a.ys.back()) {
    a.xs.pop_back();
    a.ys.pop_back();
  }
  const size_t m = a.xs.size();
  if (m < 3) return false;
  for (size_t k = 0; k < m; ++k) a.box.add(a.xs[k], a.ys[k]);
  if (!(a.box.xmax - a.box.xmin > 0) || !(a.box.ymax - a.box.ymin > 0)) return false;
  if (m == 4) {
    bool axis = true;
    for (size_t k = 0; k < 4; ++k) {
      const size_t j = (k + 1) % 4;
      axis = axis && (a.xs[k] == a.xs[j] || a.ys[k] == a.ys[j]);
    }
    a.rectangle = axis;
  }
  a.xs.push_back(a.xs.front());
  a.ys.push_back(a.ys.front());
  for (size_t k = 0; k < m; ++k) {
    Box b;
    b.add(a.xs[k], a.ys[k]);
    b.add(a.xs[k + 1], a.ys[k + 1]);
    a.edge_boxes.push_back(b);
  }
  a.tree = pk::BoxTree(a.edge_boxes);
  return true;
}

bool meets(const Box& a, const Box& b) {
  return !(a.xmax < b.xmin || b.xmax < a.xmin || a.ymax < b.ymin || b.ymax < a.ymin);
}

bool within(const Box& inner, const Box& outer) {
  return inner.xmin > outer.xmin && inner.xmax < outer.xmax && inner.ymin > outer.ymin && inner.ymax < outer.ymax;
}

Box elem_box(const Elem& e) {
  Box b;
  if (!e.arc) {
    b.add(e.x0, e.y0);
    b.add(e.x1, e.y1);
  } else {
    pk::box_arc(b, e.cx, e.cy, pk::arc_r(e), e.dir, e.x0, e.y0, e.x1, e.y1);
  }
  return b;
}

// Fractions (0..1) along element e where it meets segment (a, b).
void cuts_with_edge(const Elem& e, double ax, double ay, double bx, double by, std::vector<double>& out) {
  const double dx = bx - ax, dy = by - ay;
  if (!e.arc) {
    const double ex = e.x1 - e.x0, ey = e.y1 - e.y0;
    const double den = ex * dy - ey * dx;
    if (std::fabs(den) < 1e-12) return;  // parallel: a piece along the edge tests as inside
    const double s = ((ax - e.x0) * dy - (ay - e.y0) * dx) / den;
    const double u = ((ax - e.x0) * ey - (ay - e.y0) * ex) / den;
    if (s > 0 && s < 1 && u >= -1e-9 && u <= 1 + 1e-9) out.push_back(s);
    return;
  }
  const double r = pk::arc_r(e);
  const double fx = ax - e.cx, fy = ay - e.cy;
  const double qa = dx * dx + dy * dy, qb = 2 * (fx * dx + fy * dy), qc = fx * fx + fy * fy - r * r;
  if (qa <= 0) return;
  const double disc = qb * qb - 4 * qa * qc;
  if (disc < 0) return;
  const double root = std::sqrt(disc);
  const double a0 = pk::arc_a0(e), sweep = pk::arc_sweep(e);
  if (sweep == 0) return;
  for (double u : {(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)}) {
    if (u < -1e-9 || u > 1 + 1e-9) continue;
    const double px = ax + u * dx, py = ay + u * dy;
    double turn = std::atan2(py - e.cy, px - e.cx) - a0;
    // The angle from the start in the arc's own direction, 0 .. 2π.
    if (sweep > 0) {
      while (turn < 0) turn += cv::kTwoPi;
      while (turn >= cv::kTwoPi) turn -= cv::kTwoPi;
    } else {
      turn = -turn;
      while (turn < 0) turn += cv::kTwoPi;
      while (turn >= cv::kTwoPi) turn -= cv::kTwoPi;
    }
    const double f = turn / std::fabs(sweep);
    if (f > 0 && f < 1) out.push_back(f);
  }
}

// Tallies the pieces of one element: inside and outside counts.
void tally_elem(const Elem& e, const Area& a, int& in, int& out) {
  std::vector<double> cut{0.0, 1.0};
  a.tree.each(elem_box(e), [&](int k) {
    cuts_with_edge(e, a.xs[size_t(k)], a.ys[size_t(k)], a.xs[size_t(k) + 1], a.ys[size_t(k) + 1], cut);
    return false;
  });
  std::sort(cut.begin(), cut.end());
  for (size_t k = 0; k + 1 < cut.size(); ++k) {
    if (cut[k + 1] - cut[k] < 1e-9) continue;
    const pk::P2 m = pk::elem_at(e, (cut[k] + cut[k + 1]) / 2);
    (a.contains(m.x, m.y) ? in : out) += 1;
    if (in && out) return;
  }
}

struct Shape {
  std::vector<Elem> elems;
  std::vector<pk::P2> points;  // lone points (point items, texts by their box)
  Box box;
  void add_point(double x, double y) {
    points.push_back({x, y});
    box.add(x, y);
  }
  void add_elems(const float* pairs, int n) {
    for (const Elem& e : cv::elements(pairs, n)) {
      elems.push_back(e);
      const Box b = elem_box(e);
      box.add(b.xmin, b.ymin);
      box.add(b.xmax, b.ymax);
    }
    // A list of one point (or points only) still has its place.
    if (n == 1 && pairs) add_point(pairs[0], pairs[1]);
  }
};

// The shape of live item i for the test.
void shape_of(int i, Shape& s) {
  GEOITEM* it = n_get_geoitem(i);
  if (!it) return;
  switch (it->intgm) {
    case GK_POINT:
      s.add_point(it->p1x, it->p1y);
      return;
    case GK_LINE:
    case GK_LITTLEHOLE: {
      const float p[4] = {it->p1x, it->p1y, it->p2x, it->p2y};
      s.add_elems(p, 2);
      return;
    }
    case GK_ARC: {
      std::vector<float> p = cv::as_pairs(i);
      s.add_elems(p.data(), int(p.size() / 2));
      return;
    }
    case GK_SYMBOL:
      if (it->pts && it->npts >= 2) s.add_point(it->pts[2], it->pts[3]);
      return;
    default:
      break;
  }
  if (geo_is_text_kind(it->intgm)) {
    float mn[2] = {0, 0}, mx[2] = {0, 0};
    n_boxtxt(it, it->len, mn, mx);
    const float p[10] = {mn[0], mn[1], mx[0], mn[1], mx[0], mx[1], mn[0], mx[1], mn[0], mn[1]};
    s.add_elems(p, 5);
    return;
  }
  if (geo_is_pair_kind(it->intgm) && it->pts && it->npts > 0) {
    const int skip = geo_has_header_pairs(it->intgm) ? 2 : 0;
    if (it->npts > skip) s.add_elems(it->pts + 2 * skip, it->npts - skip);
  }
}

Place place_of(const Shape& s, const Area& a) {
  if (s.box.empty()) return kOutside;
  if (!meets(s.box, a.box)) return kOutside;
  if (a.rectangle && within(s.box, a.box)) return kInside;
  int in = 0, out = 0;
  for (const pk::P2& p : s.points) (a.contains(p.x, p.y) ? in : out) += 1;
  for (const Elem& e : s.elems) {
    if (in && out) break;
    tally_elem(e, a, in, out);
  }
  if (in && out) return kCrossing;
  return in ? kInside : kOutside;
}

bool takes(int mode, Place p) {
  switch (mode) {
    case 1: case 2: return p != kOutside;
    case 3: case 4: return p == kOutside;
    case 5: case 6: return p == kInside;
    default: return false;
  }
}

// Members of symbol reference i (clamped to the geometry).
int members_of(int i) {
  GEOITEM* it = n_get_geoitem(i);
  if (!it || it->intgm != GK_SYMBOL || !it->pts || it->npts < 1) return 0;
  return std::clamp(int(it->pts[1]), 0, npgeo() - 1 - i);
}

}  // namespace

extern "C" {

int n_delgeo(int mode, const float* x, const float* y, int n) {
  const int count = npgeo();
  int deleted = 0;
  int step = 1;  // the first deletion opens the step, the others join it
  auto drop = [&](int i) {
    if (n_inq_intgm(i) == GK_SYMBOL) {
      n_delsym1(i, 0, step);
    } else if (n_delent1(i, step) <= 0) {
      return;
    }
    step = 0;
    ++deleted;
  };
  if (mode == 13 || mode == 8) {
    for (int i = 0; i < count; ++i) {
      if (!cv::live(i)) continue;
      if (mode == 8 && n_inq_intgm(i) != GK_POINT) continue;
      if (mode == 13 && n_inq_intgm(i) == GK_SYMBOL) {
        drop(i);
        i += members_of(i);
        continue;
      }
      drop(i);
    }
  } else if (mode >= 1 && mode <= 6) {
    Area a;
    if (!make_area(x, y, n, a)) return 0;
    // Decide first, delete afterwards: the places do not depend on order.
    std::vector<int> gone;
    for (int i = 0; i < count; ++i) {
      if (!cv::live(i)) continue;
      Shape s;
      const int members = n_inq_intgm(i) == GK_SYMBOL ? members_of(i) : 0;
      shape_of(i, s);
      for (int k = i + 1; k <= i + members; ++k)
        if (cv::live(k)) shape_of(k, s);
      if (takes(mode, place_of(s, a))) gone.push_back(i);
      i += members;
    }
    for (int i : gone) drop(i);
  }
  if (deleted) set_disp_changed(1);
  return deleted;
}

}  // extern "C"
