// A group with an envelope outline built from a list of placements: the
// operator's box or polygon group and the automatic nesting's pairs.
#include <algorithm>
#include <cmath>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "nest_drive.h"
#include "nest_groups.h"
#include "ordflat.h"
#include "outlines.h"
#include "planekit.h"

namespace packmod {
namespace {

NestHooks& hooks() { return nest_state().hooks; }

bool automatic_run() {
  int a = 0, b = 0;
  otordf(&a, &b);
  return a != 0 || get_end_autonest() == 0;
}

void say(long number) {
  if (!automatic_run()) nest_message(1, number);
}

std::vector<RealPoint> outer(int i) {
  RealPoint* c = nullptr;
  const int n = ord_getpin(i, 0, &c);
  std::vector<RealPoint> v;
  if (c && n > 0) v.assign(c, c + n);
  utl_free(c);
  return v;
}

double cross(RealPoint o, RealPoint a, RealPoint b) {
  return double(a.x - o.x) * double(b.y - o.y) - double(a.y - o.y) * double(b.x - o.x);
}

// Area centroid of a closed outline.
RealPoint centroid(const std::vector<RealPoint>& p) {
  double a = 0, cx = 0, cy = 0;
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    const double c = double(p[i].x) * p[i + 1].y - double(p[i + 1].x) * p[i].y;
    a += c;
    cx += (double(p[i].x) + p[i + 1].x) * c;
    cy += (double(p[i].y) + p[i + 1].y) * c;
  }
  if (std::fabs(a) < 1e-12) return p.empty() ? RealPoint{0, 0} : p[0];
  return RealPoint{float(cx / (3 * a)), float(cy / (3 * a))};
}

// Placement j lies (at any depth) in a hole of a listed placement.
bool inside_listed(int j, const std::vector<char>& listed) {
  for (int h = ord_inq_intin(j), guard = 0; h >= 1 && h <= ord_inq_nparts() && guard < 64; h = ord_inq_intin(h - 1), ++guard)
    if (listed[size_t(h - 1)]) return true;
  return false;
}

// ---- the bridge envelope

// A placed outer contour, counter-clockwise, without its closing point.
struct Piece {
  int index = 0;
  std::vector<RealPoint> v;
  RealPoint in{0, 0};  // insertion point (the tour)
  RealPoint mid{0, 0};  // centre of the outline's box (the bridge lines)
};

double signed_area(const std::vector<RealPoint>& v) {
  double a = 0;
  for (size_t i = 0, n = v.size(); i < n; ++i) {
    const RealPoint p = v[i], q = v[(i + 1) % n];
    a += double(p.x) * q.y - double(q.x) * p.y;
  }
  return a / 2;
}

Piece piece(int i) {
  Piece p;
  p.index = i;
  p.v = outer(i);
  if (p.v.size() >= 2 && p.v.front().x == p.v.back().x && p.v.front().y == p.v.back().y) p.v.pop_back();
  if (signed_area(p.v) < 0) std::reverse(p.v.begin(), p.v.end());
  p.in = RealPoint{ord_xin(i), ord_yin(i)};
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const RealPoint& q : p.v) {
    x0 = std::min(x0, q.x);
    y0 = std::min(y0, q.y);
    x1 = std::max(x1, q.x);
    y1 = std::max(y1, q.y);
  }
  if (!p.v.empty()) p.mid = RealPoint{0.5f * (x0 + x1), 0.5f * (y0 + y1)};
  return p;
}

// Where a bridge meets an outline: the point, its edge and the fraction
// along that edge.
struct Cut {
  RealPoint p{0, 0};
  int edge = -1;
  double frac = 0;
  double t = 0;  // along the bridge line
};

// Crossings of the line a + t (b - a) with the outline; the one with the
// largest t (first = false) or the smallest (first = true).
bool line_cut(RealPoint a, RealPoint b, const std::vector<RealPoint>& v, bool first, Cut* out) {
  bool found = false;
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  for (size_t k = 0, n = v.size(); k < n; ++k) {
    const RealPoint p = v[k], q = v[(k + 1) % n];
    const double ex = double(q.x) - p.x, ey = double(q.y) - p.y;
    const double den = dx * ey - dy * ex;
    if (std::fabs(den) < 1e-12) continue;
    const double wx = double(p.x) - a.x, wy = double(p.y) - a.y;
    const double t = (wx * ey - wy * ex) / den;
    const double u = (wx * dy - wy * dx) / den;
    if (u < 0 || u > 1 || t < 0 || t > 1) continue;
    if (!found || (first ? t < out->t : t > out->t)) {
      found = true;
      out->t = t;
      out->edge = int(k);
      out->frac = u;
      out->p = RealPoint{float(a.x + t * dx), float(a.y + t * dy)};
    }
  }
  return found;
}

// Extent of an outline across the unit normal n.
double width_across(const std::vector<RealPoint>& v, double nx, double ny) {
  double lo = 1e300, hi = -1e300;
  for (const RealPoint& p : v) {
    const double d = p.x * nx + p.y * ny;
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
  return v.empty() ? 0 : hi - lo;
}

bool segment_cross(RealPoint a, RealPoint b, RealPoint c, RealPoint d) {
  const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// The segment meets a placement other than the listed ones (or their
// contents).
bool crosses_others(RealPoint a, RealPoint b, const std::vector<char>& listed) {
  PlacementIndex& idx = placement_index();
  std::vector<int> cand;
  idx.query(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), &cand);
  for (int j : cand) {
    if (j >= ord_inq_nparts() || listed[size_t(j)] || inside_listed(j, listed)) continue;
    const std::vector<RealPoint> c = outer(j);
    for (size_t k = 0; k + 1 < c.size(); ++k)
      if (segment_cross(a, b, c[k], c[k + 1])) return true;
    if (c.size() >= 3 && (geo_inpoly(a.x, a.y, c.data(), int(c.size())) || geo_inpoly(b.x, b.y, c.data(), int(c.size()))))
      return true;
  }
  return false;
}

// A bridge from piece X to piece Y, on the right of the direction X -> Y:
// the line through the two box centres shifted by 1/12 of the narrower
// piece's width across it per try (up to 9 tries), cut with both outlines.
// The line runs through the centres rather than the insertion points, which
// may lie on an edge or outside the outline (a corner insertion point puts
// the line along the part's edge and leaves one side without any bridge).
bool find_bridge(const Piece& X, const Piece& Y, const std::vector<char>& listed, Cut* from, Cut* to) {
  const double len = geo_distan(X.mid.x, X.mid.y, Y.mid.x, Y.mid.y);
  if (len < 1e-6) return false;
  const double ux = (double(Y.mid.x) - X.mid.x) / len, uy = (double(Y.mid.y) - X.mid.y) / len;
  const double nx = uy, ny = -ux;  // right of the direction
  const double w = std::min(width_across(X.v, nx, ny), width_across(Y.v, nx, ny));
  const double reach = 25 * (len + w + 1);
  for (int k = 1; k <= 9; ++k) {
    const double s = w * k / 12.0;
    const RealPoint a{float(X.mid.x + s * nx - reach * ux), float(X.mid.y + s * ny - reach * uy)};
    const RealPoint b{float(Y.mid.x + s * nx + reach * ux), float(Y.mid.y + s * ny + reach * uy)};
    Cut cx, cy;
    if (!line_cut(a, b, X.v, false, &cx) || !line_cut(a, b, Y.v, true, &cy) || cy.t <= cx.t) continue;
    const RealPoint m0{cx.p.x + 0.025f * (cy.p.x - cx.p.x), cx.p.y + 0.025f * (cy.p.y - cx.p.y)};
    const RealPoint m1{cx.p.x + 0.975f * (cy.p.x - cx.p.x), cx.p.y + 0.975f * (cy.p.y - cx.p.y)};
    if (crosses_others(m0, m1, listed)) continue;
    *from = cx;
    *to = cy;
    return true;
  }
  return false;
}

// The outline's vertices walked forward from an arrival to a departure.
void walk(const Piece& P, const Cut& arrive, const Cut& leave, std::vector<RealPoint>* out) {
  const int n = int(P.v.size());
  if (arrive.edge == leave.edge && leave.frac >= arrive.frac) return;
  int k = (arrive.edge + 1) % n;
  for (int guard = 0; guard <= n; ++guard) {
    out->push_back(P.v[size_t(k)]);
    if (k == leave.edge) return;
    k = (k + 1) % n;
  }
}

// Two edges that are not neighbours cross (a sweep over the edges sorted by
// their left end, so only edges whose x ranges overlap are compared).
bool self_crossing(const std::vector<RealPoint>& e) {
  const size_t m = e.size() - 1;  // closed
  std::vector<size_t> order(m);
  for (size_t i = 0; i < m; ++i) order[i] = i;
  auto lo = [&](size_t i) { return std::min(e[i].x, e[i + 1].x); };
  auto hi = [&](size_t i) { return std::max(e[i].x, e[i + 1].x); };
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return lo(a) < lo(b); });
  for (size_t a = 0; a < m; ++a) {
    const size_t i = order[a];
    for (size_t b = a + 1; b < m && lo(order[b]) <= hi(i); ++b) {
      const size_t j = order[b];
      const size_t d = i > j ? i - j : j - i;
      if (d <= 1 || d == m - 1) continue;  // neighbours share an end
      if (segment_cross(e[i], e[i + 1], e[j], e[j + 1])) return true;
    }
  }
  return false;
}

// The envelope meets no placement outside the selection (and its holes).
bool clear_of_others(const std::vector<RealPoint>& h, const std::vector<char>& listed) {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const RealPoint& p : h) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  std::vector<int> cand;
  placement_index().query(x0, y0, x1, y1, &cand);
  for (int j : cand) {
    if (j >= ord_inq_nparts() || listed[size_t(j)] || inside_listed(j, listed)) continue;
    const std::vector<RealPoint> c = outer(j);
    if (c.size() >= 3 && geo_touchP(c.data(), int(c.size()), h.data(), int(h.size())) != 0) return false;
  }
  return true;
}

bool bridge_envelope(const std::vector<int>& list, const std::vector<char>& listed, std::vector<RealPoint>* env) {
  std::vector<Piece> pieces;
  double parts_area = 0;
  for (int i : list) {
    pieces.push_back(piece(i));
    if (pieces.back().v.size() < 3) return false;
    parts_area += signed_area(pieces.back().v);
  }
  const size_t n = pieces.size();
  for (size_t start = 0; start < n; ++start) {
    // Nearest-neighbour tour and the walk back.
    std::vector<size_t> tour{start};
    std::vector<char> seen(n, 0);
    seen[start] = 1;
    for (size_t c = 1; c < n; ++c) {
      const Piece& cur = pieces[tour.back()];
      size_t best = n;
      double bd = 1e300;
      for (size_t j = 0; j < n; ++j) {
        if (seen[j]) continue;
        const double d = geo_distan(cur.in.x, cur.in.y, pieces[j].in.x, pieces[j].in.y);
        if (d < bd) bd = d, best = j;
      }
      seen[best] = 1;
      tour.push_back(best);
    }
    for (size_t c = n - 1; c-- > 0;) tour.push_back(tour[c]);
    const size_t steps = tour.size() - 1;
    std::vector<Cut> from(steps), to(steps);
    bool ok = true;
    for (size_t s = 0; s < steps && ok; ++s)
      ok = find_bridge(pieces[tour[s]], pieces[tour[s + 1]], listed, &from[s], &to[s]);
    if (!ok) continue;
    std::vector<RealPoint> e;
    for (size_t s = 0; s < steps; ++s) {
      e.push_back(from[s].p);
      e.push_back(to[s].p);
      walk(pieces[tour[s + 1]], to[s], from[(s + 1) % steps], &e);
    }
    e.push_back(e.front());
    std::vector<float> xs(e.size()), ys(e.size());
    for (size_t k = 0; k < e.size(); ++k) xs[k] = e[k].x, ys[k] = e[k].y;
    int m = int(e.size());
    geo_double2(xs.data(), ys.data(), &m);
    e.resize(size_t(m));
    for (int k = 0; k < m; ++k) e[size_t(k)] = RealPoint{xs[size_t(k)], ys[size_t(k)]};
    if (m < 4) continue;
    std::vector<RealPoint> open(e.begin(), e.end() - 1);
    const double area = signed_area(open);
    if (area <= 0 || parts_area > 1.05 * area || self_crossing(e)) continue;
    // Every member lies within the envelope.
    bool inside = true;
    for (const Piece& P : pieces)
      for (const RealPoint& q : P.v)
        if (inside && !geo_inpoly(q.x, q.y, e.data(), m)) inside = false;
    if (!inside || !clear_of_others(e, listed)) continue;
    *env = std::move(e);
    return true;
  }
  return false;
}

}  // namespace

bool group_envelope(const std::vector<int>& list, std::vector<RealPoint>* outline) {
  if (!outline) return false;
  outline->clear();
  const int np = ord_inq_nparts();
  std::vector<char> listed(static_cast<size_t>(np), 0);
  for (int i : list) {
    if (i < 0 || i >= np) return false;
    listed[size_t(i)] = 1;
  }
  placement_index().refresh();
  return bridge_envelope(list, listed, outline) && outline->size() >= 4;
}

}  // namespace packmod

using namespace packmod;

extern "C" {

void n_group_selection(int unit, int count, int* group, float* ox, float* oy, int* on, int* list, int display) {
  const int room = on ? *on : 0;
  if (group) *group = 0;
  if (on) *on = 0;
  const int np = ord_inq_nparts();
  if (!list || count <= 0) return;
  const int heads = ord_inq_nesheds();
  std::vector<int> sel;
  for (int k = 0; k < count; ++k) {
    const int i = list[k];
    if (i < 0 || i >= np) continue;
    if (heads > 1) {
      std::vector<int> copies(static_cast<size_t>(heads), 0);
      int n = i + 1, room = heads, complete = 0;
      CHKHED(&n, copies.data(), &room, &complete);
      if (complete != 1) {
        say(11198);
        return;
      }
    }
    if (ord_inq_intin(i) >= 1) continue;
    sel.push_back(i);
  }
  if (sel.size() > size_t(kEnvelopeLimit)) {
    say(11147);
    return;
  }
  if (sel.empty()) return;
  std::vector<RealPoint> env;
  if (sel.size() == 1) {
    bool inner = false;
    for (int j = 0; j < np && !inner; ++j) inner = ord_inq_intin(j) == sel[0] + 1;
    if (!inner) return;
    env = outer(sel[0]);
    if (env.size() < 3) return;
  } else if (!group_envelope(sel, &env)) {
    say(2389);
    return;
  }
  const RealPoint c = centroid(env);
  std::vector<float> ex(env.size()), ey(env.size());
  for (size_t k = 0; k < env.size(); ++k) {
    ex[k] = env[k].x;
    ey[k] = env[k].y;
  }
  int ne = int(env.size());
  if (heads > 1 && unit == -1) {
    int check = 0, ok = 1;
    POLHED(&check, ex.data(), ey.data(), &ne, &ok);
    if (!ok) return;
  }
  std::vector<float> lx(env.size()), ly(env.size());
  for (size_t k = 0; k < env.size(); ++k) {
    lx[k] = ex[k] - c.x;
    ly[k] = ey[k] - c.y;
  }
  std::vector<int> mask(static_cast<size_t>(np), 0);
  for (int i : sel) mask[size_t(i)] = 1;
  int g = n_add_main_to_group(mask.data(), c.x, c.y, lx.data(), ly.data(), ne);
  if (g < 0) return;
  if (heads > 1) {
    // The old copies inside the envelope's images give way to the group's;
    // the new group placement stays the last one, then gets its copies.
    int clear = 1, ok = 1;
    POLHED(&clear, ex.data(), ey.data(), &ne, &ok);
    g = ord_inq_nparts() - 1;
    ord_set_ndrive(g + 1);
    int unused = 0;
    ADDHED(&unused);
    ord_set_ndrive(0);
  }
  if (group) *group = g + 1;
  if (ox && oy && room >= ne) {
    std::copy(lx.begin(), lx.end(), ox);
    std::copy(ly.begin(), ly.end(), oy);
    if (on) *on = ne;
  }
  if (unit == -1) {
    if (display && hooks().draw_part) hooks().draw_part(g, 1);
  } else {
    int n = g + 1;
    ord_set_ndrive(n);
    PAROFS(&n);
  }
}

}  // extern "C"
