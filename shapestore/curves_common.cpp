// Items read as chains of segments and arcs, positions along them, nearest
// points and picking: the common ground of the chain, intersection and
// measurement operations.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "curves_internal.h"
#include "planekit.h"

namespace cv {

// Turns line, arc and polyline items into one common form, a list of coordinate pairs with marker
// pairs for arcs, and works on positions along it. `as_pairs` produces that list, `elements`
// splits it into segments and arcs, `sub_chain` cuts a stretch out by length, and `make_polyline`
// stores a list as a new item. The kind checks guard the point arrays, as an arc needs four pairs
// and a polyline at least one. `pick` combines them with `nearest` to search the live items.
std::vector<Elem> elements(const float* pairs, int n) {
  if (!pairs || n <= 0) return {};
  pk::Chain c = pk::chain_pairs(pairs, n);
  // An arc read before any plain point starts at its own end.
  if (!c.elems.empty() && c.elems.front().first == c.elems.front().last) return {};
  for (Elem& e : c.elems) e.r = std::fabs(e.r);
  // A member of a local object is not moved automatically on return; without the move the vector
  // would be copied.
  return std::move(c.elems);
}

void tangent_at(const Elem& e, double t, double* tx, double* ty) {
  const pk::P2 d = pk::elem_tangent(e, t);
  *tx = d.x;
  *ty = d.y;
}

std::vector<float> sub_chain(const std::vector<Elem>& es, double a, double b) {
  std::vector<Elem> part;
  double run = 0;
  for (const Elem& e : es) {
    double l = pk::elem_len(e), from = run, to = run + l;
    run = to;
    // Elements without length are dropped before the divisions by l below, as are those wholly
    // outside the stretch.
    if (l <= 0 || to <= a || from >= b) continue;
    // Lengths become fractions of this element. For two segments of length 10 with a = 5 and b =
    // 12, the first gives 0.5 to 1 and the second 0 to 0.2.
    double t0 = std::max(0.0, (a - from) / l), t1 = std::min(1.0, (b - from) / l);
    if (t1 <= t0) continue;
    Elem p = e;
    const pk::P2 s = pk::elem_at(e, t0), f = pk::elem_at(e, t1);
    p.x0 = s.x;
    p.y0 = s.y;
    p.x1 = f.x;
    p.y1 = f.y;
    if (e.arc) {
      p.r = pk::arc_r(e);
      // A piece of a full circle runs counter-clockwise like the circle.
      if (p.dir == 0) p.dir = 1;
      // Direction 0 stands for a full circle, so only an uncut circle may keep it.
      if (t0 == 0 && t1 == 1 && e.dir == 0) p.dir = 0;
    }
    part.push_back(p);
  }
  return pk::to_pairs(part);
}

bool has_arcs(const float* pairs, int n) {
  for (int k = 0; pairs && k < n; ++k)
    if (vx_is_arc_marker(pairs[2 * k])) return true;
  return false;
}

GEOITEM* live(int i) {
  GEOITEM* it = n_get_geoitem(i);
  return it && it->kodgm > 0 ? it : nullptr;
}

int curve_kind(int i) { return live(i) ? shape_kind(i) : 0; }

int shape_kind(int i) {
  GEOITEM* it = n_get_geoitem(i);
  if (!it) return 0;
  switch (it->intgm) {
    case GK_LINE: return GK_LINE;
    // The four pairs of an arc are (radius, direction), centre, start and end.
    case GK_ARC: return it->pts && it->npts >= 4 ? GK_ARC : 0;
    case GK_STRING: return it->pts && it->npts >= 1 ? GK_STRING : 0;
    default: return 0;
  }
}

bool is_full_circle(int i) {
  GEOITEM* it = n_get_geoitem(i);
  return it && it->intgm == GK_ARC && it->pts && it->npts >= 4 && it->pts[1] == 0.0f;
}

// The outputs are written only when the answer is true.
bool ends(int i, float* sx, float* sy, float* ex, float* ey) {
  GEOITEM* it = n_get_geoitem(i);
  if (!it) return false;
  if (it->intgm == GK_LINE) {
    *sx = it->p1x;
    *sy = it->p1y;
    *ex = it->p2x;
    *ey = it->p2y;
    return true;
  }
  if (it->intgm == GK_ARC && it->pts && it->npts >= 4) {
    *sx = it->pts[4];
    *sy = it->pts[5];
    *ex = it->pts[6];
    *ey = it->pts[7];
    return true;
  }
  if (it->intgm == GK_STRING && it->pts && it->npts >= 1) {
    // Bevel markers at either end of the list are no points of the curve, so the search moves
    // inward past them.
    int a = 0, b = it->npts - 1;
    while (a < b && vx_is_bevel_marker(it->pts[2 * a])) ++a;
    while (b > a && vx_is_bevel_marker(it->pts[2 * b])) --b;
    *sx = it->pts[2 * a];
    *sy = it->pts[2 * a + 1];
    *ex = it->pts[2 * b];
    *ey = it->pts[2 * b + 1];
    return true;
  }
  return false;
}

std::vector<float> as_pairs(int i) {
  GEOITEM* it = n_get_geoitem(i);
  if (!it) return {};
  if (it->intgm == GK_LINE) return {it->p1x, it->p1y, it->p2x, it->p2y};
  if (it->intgm == GK_ARC && it->pts && it->npts >= 4) {
    const float* p = it->pts;
    // Reorders the stored arc into start, marker, (radius, direction), centre, end. The arc (5,1),
    // (0,0), (5,0), (0,5) becomes (5,0), marker, (5,1), (0,0), (0,5).
    return {p[4], p[5], FLARC, 0.0f, std::fabs(p[0]), p[1], p[2], p[3], p[6], p[7]};
  }
  if (it->intgm == GK_STRING && it->pts && it->npts > 0) return std::vector<float>(it->pts, it->pts + 2 * it->npts);
  return {};
}

// Markers are copied along with the points, so both arrays have npts entries. They are emptied
// first and stay empty for an item without pairs.
void as_arrays(int i, std::vector<float>& x, std::vector<float>& y) {
  x.clear();
  y.clear();
  GEOITEM* it = n_get_geoitem(i);
  if (!it || !it->pts || it->npts <= 0) return;
  for (int k = 0; k < it->npts; ++k) {
    x.push_back(it->pts[2 * k]);
    y.push_back(it->pts[2 * k + 1]);
  }
}

// An answer of 1e25 for a missing item, another kind or too few pairs leaves all outputs
// unwritten.
double nearest(int i, float x, float y, float tol, float* fx, float* fy, float* t, int* out) {
  GEOITEM* it = n_get_geoitem(i);
  if (!it) return 1e25;
  float u = 0;
  int o = 0;
  double d = 1e25;
  switch (it->intgm) {
    case GK_LINE:
      d = geo_disseg(x, y, it->p1x, it->p1y, it->p2x, it->p2y, tol, fx, fy, &u, &o);
      break;
    case GK_ARC: {
      if (!it->pts || it->npts < 4) return 1e25;
      const float* p = it->pts;
      d = geo_disarc(x, y, p[0], int(p[1]), p[2], p[3], p[4], p[5], p[6], p[7], tol, fx, fy, &u, &o);
      break;
    }
    case GK_STRING: {
      if (!it->pts || it->npts < 1) return 1e25;
      int k = 0;
      d = geo_disstr_p(x, y, it->pts, it->npts, tol, fx, fy, &u, &k, &o);
      break;
    }
    default:
      return 1e25;
  }
  // The parameter is limited even if the foot lies beyond an end; `out` is what tells the two
  // cases apart.
  if (t) *t = std::clamp(u, 0.0f, 1.0f);
  if (out) *out = o;
  return d;
}

int make_polyline(const float* pairs, int n, int undo) {
  if (!pairs || n < 2) return -1;
  if (n == 2) return n_dataln1(pairs[0], pairs[1], pairs[2], pairs[3], undo);
  if (!has_arcs(pairs, n)) return n_datast1(pairs, n, undo);
  // Memory is obtained before the item is appended, so a failed allocation leaves no item without
  // points behind.
  auto* pts = static_cast<float*>(utl_malloc(sizeof(float) * 2 * size_t(n)));
  if (!pts) {
    NoMem("geo_data29");
    return -1;
  }
  std::memcpy(pts, pairs, sizeof(float) * 2 * size_t(n));
  int code = get_koges();
  int k = append_geo_item(GK_STRING, code, ss::pen_of_code(code), undo);
  GEOITEM* it = n_get_geoitem(k);
  it->npts = n;
  // The item takes over the array, which must not be freed here.
  it->pts = pts;
  return k;
}

int pick(float x, float y, float tol, int mask, int* kind, float* fx, float* fy, float* t) {
  int best = -1, best_kind = 0;
  double best_d = 0;
  float bx = 0, by = 0, bt = 0;
  for (int i = 0; i < npgeo(); ++i) {
    GEOITEM* it = live(i);
    if (!it) continue;
    float px = 0, py = 0, pt = 0;
    double d;
    if (it->intgm == GK_POINT) {
      if (!(mask & 1) || std::fabs(it->p1x - x) > tol || std::fabs(it->p1y - y) > tol) continue;
      d = std::hypot(double(it->p1x) - x, double(it->p1y) - y);
      px = it->p1x;
      py = it->p1y;
    } else {
      // Other kinds get bit 0, which no mask can select.
      int bit = it->intgm == GK_LINE ? 2 : it->intgm == GK_ARC ? 4 : it->intgm == GK_STRING ? 8 : 0;
      if (!(mask & bit) || !curve_kind(i)) continue;
      int out = 0;
      d = nearest(i, x, y, tol, &px, &py, &pt, &out);
      // A foot beyond an end is rejected however close it is, so a line is not picked by its
      // extension.
      if (out || d > tol) continue;
    }
    if (best < 0 || d < best_d) {
      best = i;
      best_kind = it->intgm;
      best_d = d;
      bx = px;
      by = py;
      bt = pt;
    }
  }
  // Outputs stay untouched when nothing is found. For a point item the parameter is 0.
  if (best >= 0) {
    if (kind) *kind = best_kind;
    if (fx) *fx = bx;
    if (fy) *fy = by;
    if (t) *t = bt;
  }
  return best;
}

}  // namespace cv
