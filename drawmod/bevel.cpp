// The bevel list of one contour: every element offset by the bevel offset of
// its row, the pieces joined at the corners, turns where the bevel changes,
// and the stretches marked with BEVSTART, BEVEND and BEVPOS (rules in
// bevel.h).
#include "bevel.h"

#include <algorithm>
#include <cmath>

#include "basekit.h"
#include "bevelcalls.h"
#include "bevelstore.h"
#include "elements.h"
#include "planekit.h"
#include "prefkit.h"
#include "shapestore.h"
#include "viewkit.h"

namespace drawmod {

namespace {

constexpr double kDeg = 0.017453292;
constexpr double kPi = 3.14159265358979323846;

// An element as its entries: a segment (kind 2, 2 entries), an arc (kind 3,
// 5 entries: start, FLARC, (r, dir), centre, end) or a string (kind 4, its
// points).
struct El {
  std::vector<float> x, y;
  int kind = 2;
  bool arc() const { return kind == 3; }
  bool string() const { return kind == 4; }
  float sx() const { return x.front(); }
  float sy() const { return y.front(); }
  float ex() const { return x.back(); }
  float ey() const { return y.back(); }
  int dir() const { return arc() ? (y[2] > 0 ? 1 : (y[2] < 0 ? -1 : 0)) : 0; }
  int n() const { return int(x.size()); }
};

std::vector<El> elements_of(const float* x, const float* y, int n) {
  std::vector<El> out;
  const pk::Chain c = pk::chain_arrays(x, y, n);
  for (const pk::Elem& e : c.elems) {
    El el;
    if (e.arc) {
      el.x = {float(e.x0), FLARC, float(std::fabs(e.r)), float(e.cx), float(e.x1)};
      el.y = {float(e.y0), 0.0f, float(e.dir), float(e.cy), float(e.y1)};
      el.kind = 3;
    } else {
      if (std::hypot(e.x1 - e.x0, e.y1 - e.y0) <= 1e-6) continue;
      el.x = {float(e.x0), float(e.x1)};
      el.y = {float(e.y0), float(e.y1)};
    }
    out.push_back(std::move(el));
  }
  return out;
}

// An element from its entries: 5 with an arc marker an arc, 2 a segment,
// more plain points a string.
El element_of(const float* x, const float* y, int n) {
  El e;
  e.x.assign(x, x + n);
  e.y.assign(y, y + n);
  e.kind = n == 5 && vx_is_arc_marker(x[1]) ? 3 : (n > 2 ? 4 : 2);
  return e;
}

// Unit direction of travel at the start (which 1) or the end (2).
void direction(const El& e, int which, float* ux, float* uy) {
  if (e.arc()) {
    geo_tanarc(which, e.x[3], e.y[3], e.x[2], e.dir(), e.sx(), e.sy(), e.ex(), e.ey(), ux, uy);
  } else if (e.string()) {
    const size_t k = which == 1 ? 0 : e.x.size() - 2;
    geo_vector(e.x[k], e.y[k], e.x[k + 1], e.y[k + 1], ux, uy);
  } else {
    geo_vector(e.sx(), e.sy(), e.ex(), e.ey(), ux, uy);
  }
}

double length(const El& e) { return geo_lenst(e.x.data(), e.y.data(), e.n()); }

void midpoint(const El& e, float* mx, float* my) {
  if (e.arc())
    geo_xyarc(e.x[2], e.dir(), e.x[3], e.y[3], e.sx(), e.sy(), e.ex(), e.ey(), 0.5f, mx, my);
  else
    geo_xyseg(e.sx(), e.sy(), e.ex(), e.ey(), 0.5f, mx, my);
}

// The point s along the element from its start (from its end when back).
void point_along(const El& e, double s, bool back, float* px, float* py) {
  const double l = length(e);
  double t = l > 0 ? s / l : 0;
  t = std::clamp(t, 0.0, 1.0);
  if (back) t = 1 - t;
  if (e.string()) {
    geo_divst_arc(e.x.data(), e.y.data(), e.n(), t * l, px, py);
    return;
  }
  if (e.arc())
    geo_xyarc(e.x[2], e.dir(), e.x[3], e.y[3], e.sx(), e.sy(), e.ex(), e.ey(), float(t), px, py);
  else
    geo_xyseg(e.sx(), e.sy(), e.ex(), e.ey(), float(t), px, py);
}

void set_start(El& e, float x, float y) {
  e.x.front() = x;
  e.y.front() = y;
}
void set_end(El& e, float x, float y) {
  e.x.back() = x;
  e.y.back() = y;
}

// Bevel offset of a row (mm).
double bevel_offset(const BevelRow& r, float thickness) {
  return std::tan(std::fabs(double(r.angle)) * kDeg) * (double(thickness) - r.land);
}

// Side of a row's offset: +1 left of travel, -1 right (see bevel.h).
int offset_side(const BevelRow& r, int direction_sign, int contour) {
  int side = direction_sign >= 0 ? (r.angle >= 0 ? -1 : 1) : (r.angle >= 0 ? 1 : -1);
  return contour != 0 ? -side : side;
}

// A fixed-size pair list that refuses what does not fit.
struct Pairs {
  std::vector<float> x, y;
  size_t cap;
  bool full = false;
  explicit Pairs(size_t c) : cap(c) {
    x.reserve(c);
    y.reserve(c);
  }
  void add(float px, float py) {
    if (x.size() >= cap) {
      full = true;
      return;
    }
    x.push_back(px);
    y.push_back(py);
  }
  size_t size() const { return x.size(); }
  // The last plain point (markers skipped; none: false).
  bool last_point(float* px, float* py) const {
    for (size_t k = x.size(); k-- > 0;) {
      if (vx_is_bevel_marker(x[k])) continue;
      if (k >= 3 && vx_is_arc_marker(x[k - 2])) {  // an arc's end
        *px = x[k];
        *py = y[k];
        return true;
      }
      if (vx_is_arc_marker(x[k])) continue;
      *px = x[k];
      *py = y[k];
      return true;
    }
    return false;
  }
  // Index of the last plain point (-1 none).
  int last_point_index() const {
    for (size_t k = x.size(); k-- > 0;) {
      if (vx_is_bevel_marker(x[k]) || vx_is_arc_marker(x[k])) continue;
      if (k >= 1 && vx_is_arc_marker(x[k - 1])) continue;  // an arc's (radius, direction)
      if (k >= 2 && vx_is_arc_marker(x[k - 2])) continue;  // an arc's centre
      return int(k);
    }
    return -1;
  }
  // A point, unless it lies within tol of the last point.
  void point(float px, float py, float tol = 0.01f) {
    float lx, ly;
    if (last_point(&lx, &ly) && std::hypot(px - lx, py - ly) <= tol) return;
    add(px, py);
  }
  // An element: its start (unless on the last point), then the rest.
  void element(const El& e) {
    point(e.sx(), e.sy());
    for (int k = 1; k < e.n(); ++k) add(e.x[size_t(k)], e.y[size_t(k)]);
  }
};

// The element's crossings with the next one (or their lines and circles):
// the one nearest to (nx, ny). false when none.
// A string meets the next element with its last segment, the element before
// with its first.
bool crossing(const El& a, const El& b, int extend, float nx, float ny, float* cx, float* cy, float* ta = nullptr,
              float* tb = nullptr) {
  float x[2], y[2], t1[2], t2[2];
  const size_t ka = a.string() ? a.x.size() - 2 : 0;
  const int na = a.string() ? 2 : a.n();
  const int nb = b.string() ? 2 : b.n();
  const int k = geo_cross_segm(0.0001f, extend, a.x.data() + ka, a.y.data() + ka, na, b.x.data(), b.y.data(), nb, x,
                               y, t1, t2);
  if (k <= 0) return false;
  int best = 0;
  if (k == 2 && std::hypot(x[1] - nx, y[1] - ny) < std::hypot(x[0] - nx, y[0] - ny)) best = 1;
  *cx = x[best];
  *cy = y[best];
  if (ta) *ta = t1[best];
  if (tb) *tb = t2[best];
  return true;
}

// The side of the scrap, +1 left of travel, -1 right: left on an outer
// contour that runs clockwise and in a hole that runs counter-clockwise.
int scrap_side(int contour, int orientation) {
  const bool one = (contour != 0) != (orientation == 1);
  return one ? -1 : 1;
}

// The turn arc of radius r from (x1, y1) to (x2, y2). With bulge 0 it turns
// the way the path turns (incoming direction (ux, uy)): a fillet. With bulge
// +1 / -1 its middle lies left / right of the chord (the near-straight arc
// bulges into the scrap). Writes start, FLARC, (r, dir), centre, end.
void turn_arc(Pairs& out, float x1, float y1, float x2, float y2, double r, float ux, float uy, int bulge = 0) {
  const double chord = std::hypot(x2 - x1, y2 - y1);
  if (chord < 1e-6) return;
  r = std::max(r, chord / 2);
  const double mx = (x1 + x2) / 2.0, my = (y1 + y2) / 2.0;
  const double h = std::sqrt(std::max(0.0, r * r - chord * chord / 4));
  const double px = -(y2 - y1) / chord, py = (x2 - x1) / chord;  // left normal of the chord
  double best = -1e9;
  double bcx = mx, bcy = my;
  int bdir = 1;
  for (int s = -1; s <= 1; s += 2) {
    const double cx = mx + s * h * px, cy = my + s * h * py;
    // The arc turns counter-clockwise when its centre lies left of travel.
    const int dir = s > 0 ? 1 : -1;
    double fit;
    if (bulge != 0) {
      // The short arc bulges away from its centre.
      fit = s == -bulge ? 1 : 0;
    } else {
      const double rx = x1 - cx, ry = y1 - cy;
      const double tx = -ry / r * dir, ty = rx / r * dir;
      fit = tx * ux + ty * uy;
    }
    if (fit > best) {
      best = fit;
      bcx = cx;
      bcy = cy;
      bdir = dir;
    }
  }
  out.point(x1, y1);
  out.add(FLARC, 0);
  out.add(float(r), float(bdir));
  out.add(float(bcx), float(bcy));
  out.add(x2, y2);
}

// The fillet of radius R between two pieces that meet at (px, py) with the
// corner angle c (degrees): tangent points R / tan(c / 2) back along each.
bool fillet(const El& in, const El& out, float px, float py, double c, double R, float* t1x, float* t1y, float* t2x,
            float* t2y) {
  const double half = c * kDeg / 2;
  if (std::tan(half) <= 1e-6) return false;
  const double back = R / std::tan(half);
  if (back > length(in) + 0.001 || back > length(out) + 0.001) return false;
  El a = in, b = out;
  set_end(a, px, py);
  set_start(b, px, py);
  point_along(a, back, true, t1x, t1y);
  point_along(b, back, false, t2x, t2y);
  return true;
}

// Length of a piece's entries (segments, FLARC arcs, string points).
double entries_length(const std::vector<float>& x, const std::vector<float>& y) {
  return x.size() < 2 ? 0 : geo_lenst(x.data(), y.data(), int(x.size()));
}

// A point put into a piece's entries at the length s along it (an arc split
// in two arcs there); nothing within 0.01 of either end or of a vertex.
void insert_at(std::vector<float>* x, std::vector<float>* y, double s) {
  const double l = entries_length(*x, *y);
  if (s <= 0.01 || s >= l - 0.01) return;
  float px, py;
  const int k = geo_divst_arc(x->data(), y->data(), int(x->size()), s, &px, &py);
  if (k < 0 || size_t(k) + 1 >= x->size()) return;
  const size_t i = size_t(k);
  if (vx_is_arc_marker((*x)[i + 1])) {
    if (i + 4 >= x->size()) return;
    if (std::hypot(px - (*x)[i], py - (*y)[i]) <= 0.01 || std::hypot(px - (*x)[i + 4], py - (*y)[i + 4]) <= 0.01)
      return;
    // start, FLARC, (r, dir), centre, P, FLARC, (r, dir), centre, end
    const float add_x[4] = {px, (*x)[i + 1], (*x)[i + 2], (*x)[i + 3]};
    const float add_y[4] = {py, (*y)[i + 1], (*y)[i + 2], (*y)[i + 3]};
    x->insert(x->begin() + long(i + 4), add_x, add_x + 4);
    y->insert(y->begin() + long(i + 4), add_y, add_y + 4);
    return;
  }
  if (std::hypot(px - (*x)[i], py - (*y)[i]) <= 0.01 || std::hypot(px - (*x)[i + 1], py - (*y)[i + 1]) <= 0.01)
    return;
  x->insert(x->begin() + long(i + 1), px);
  y->insert(y->begin() + long(i + 1), py);
}

// Two rows that bevel alike.
bool same_row(const BevelRow& a, const BevelRow& b) {
  return a.turn == b.turn && a.angle == b.angle && a.land == b.land && a.code == b.code;
}

// The string rule: a run of segments lying on one string item, bevelled
// alike, becomes one string element (its inner vertices are no corners: no
// turn, no link, one joined offset). The string's own points take the run's
// place, reversed when it was drawn the other way; a run that covers only a
// part of the string (a closed string whose cut starts inside it) keeps its
// segments' points, which are the string's. items[i] is the item under
// element i, kinds[i] its kind. rows are regrouped with the elements.
void group_strings(std::vector<El>* els, std::vector<BevelRow>* rows, const std::vector<int>& items,
                   const std::vector<int>& kinds) {
  std::vector<El> out;
  std::vector<BevelRow> out_rows;
  const size_t n = els->size();
  for (size_t i = 0; i < n;) {
    const El& e = (*els)[i];
    size_t j = i + 1;
    if (kinds[i] == GK_STRING && !e.arc()) {
      while (j < n && items[j] == items[i] && !(*els)[j].arc() && same_row((*rows)[j], (*rows)[i])) ++j;
    }
    if (j - i < 2) {
      out.push_back(e);
      out_rows.push_back((*rows)[i]);
      i = j;
      continue;
    }
    El g;
    g.kind = 4;
    for (size_t k = i; k < j; ++k) {
      const El& s = (*els)[k];
      if (k == i) {
        g.x.push_back(s.sx());
        g.y.push_back(s.sy());
      }
      g.x.push_back(s.ex());
      g.y.push_back(s.ey());
    }
    // The item's points, when they are the run's (either way round).
    const int np = n_ret_len_st(items[i]);
    if (np == int(g.x.size())) {
      std::vector<float> sx(static_cast<size_t>(np)), sy(static_cast<size_t>(np));
      n_retst(items[i], sx.data(), sy.data());
      if (std::hypot(sx[0] - g.sx(), sy[0] - g.sy()) > 0.01) geo_flipo_2(sx.data(), sy.data(), np);
      bool same = true;
      for (size_t k = 0; k < sx.size() && same; ++k) same = std::hypot(sx[k] - g.x[k], sy[k] - g.y[k]) <= 0.01;
      if (same) {
        g.x = sx;
        g.y = sy;
      }
    }
    out.push_back(std::move(g));
    out_rows.push_back((*rows)[i]);
    i = j;
  }
  *els = std::move(out);
  *rows = std::move(out_rows);
}

}  // namespace

void bev_decode_start(float y, float* angle, int* code) {
  const bool sensor = std::fabs(y) >= 1000;
  if (angle) *angle = sensor ? y - 1400 : y;
  if (code) *code = sensor ? 1 : 0;
}

int bev_corner_angle(const float* inx, const float* iny, int inn, const float* outx, const float* outy, int outn,
                     int contour, int orientation, float* c, float* ux1, float* uy1, float* ux2, float* uy2) {
  const El a = element_of(inx, iny, inn), b = element_of(outx, outy, outn);
  float ax, ay, bx, by;
  direction(a, 2, &ax, &ay);
  direction(b, 1, &bx, &by);
  if (ux1) *ux1 = ax;
  if (uy1) *uy1 = ay;
  if (ux2) *ux2 = bx;
  if (uy2) *uy2 = by;
  if ((std::fabs(ax) < 0.01 && std::fabs(ay) < 0.01) || (std::fabs(bx) < 0.01 && std::fabs(by) < 0.01)) return -1;
  auto deg = [](double vx, double vy) {
    double d = std::atan2(vy, vx) / kDeg;
    while (d < 0) d += 360;
    while (d >= 360) d -= 360;
    return d;
  };
  const double in = deg(-ax, -ay), out = deg(bx, by);
  const bool one = (contour != 0) != (orientation == 1);
  double v = one ? out - in : in - out;
  while (v < 0) v += 360;
  while (v >= 360) v -= 360;
  if (c) *c = float(v);
  return 0;
}

int bev_corner_turn(int limit, float angle_limit, float R, int contour, int orientation, const float* inx,
                    const float* iny, int inn, const float* outx, const float* outy, int outn, float px, float py,
                    float* x, float* y, int* n, int cap) {
  if (R < 0.01f) return 0;
  float c, ux, uy;
  if (bev_corner_angle(inx, iny, inn, outx, outy, outn, contour, orientation, &c, &ux, &uy, nullptr, nullptr) != 0)
    return 0;
  if (limit && !(c > 0 && c <= angle_limit)) return 0;
  if (c > 185) return 0;
  const El a = element_of(inx, iny, inn), b = element_of(outx, outy, outn);
  Pairs out(size_t(std::max(0, cap - *n)));
  if (*n > 0) {
    // The list's last point decides whether the arc's start is repeated.
    out.cap += 1;
    out.add(x[*n - 1], y[*n - 1]);
  }
  float t1x, t1y, t2x, t2y;
  if (c <= 175) {
    if (!fillet(a, b, px, py, c, R, &t1x, &t1y, &t2x, &t2y)) return 0;
    turn_arc(out, t1x, t1y, t2x, t2y, R, ux, uy);
  } else {
    point_along(a, 2.5, true, &t1x, &t1y);
    point_along(b, 2.5, false, &t2x, &t2y);
    turn_arc(out, t1x, t1y, t2x, t2y, std::max(double(R), 2.5), ux, uy, scrap_side(contour, orientation));
  }
  if (out.full) return -1;
  const size_t from = *n > 0 ? 1 : 0;
  for (size_t k = from; k < out.size(); ++k) {
    x[*n] = out.x[k];
    y[*n] = out.y[k];
    ++*n;
  }
  return 0;
}

int bev_perp_points(float x1, float y1, float x2, float y2, const float* inx, const float* iny, int inn,
                    const float* outx, const float* outy, int outn, int contour, int orientation, float* p1x,
                    float* p1y, float* p2x, float* p2y) {
  const double chord = std::hypot(x2 - x1, y2 - y1);
  if (chord < 1e-6 || !inx || !outx || inn < 2 || outn < 2) return -1;
  const double nx = -(y2 - y1) / chord, ny = (x2 - x1) / chord;  // left normal of the chord
  const int side = scrap_side(contour, orientation);
  // The line through (tx, ty) across the chord, crossed with the piece's
  // element next to the turn (a string's last or first segment).
  auto cross = [&](float tx, float ty, const float* px, const float* py, int pn, bool at_end, float* rx,
                   float* ry) {
    El e = element_of(px, py, pn);
    if (e.string()) {
      const size_t k = at_end ? e.x.size() - 2 : 0;
      e.x = {e.x[k], e.x[k + 1]};
      e.y = {e.y[k], e.y[k + 1]};
      e.kind = 2;
    }
    const double reach = 4 * (chord + length(e)) + 100;
    const float lx[2] = {float(tx - reach * nx), float(tx + reach * nx)};
    const float ly[2] = {float(ty - reach * ny), float(ty + reach * ny)};
    float cx[2], cy[2], t1[2], t2[2];
    const int k = geo_cross_segm(0.0001f, 0, e.x.data(), e.y.data(), e.n(), lx, ly, 2, cx, cy, t1, t2);
    if (k <= 0) return false;
    int best = 0;
    if (k == 2) {
      // Of two crossings the one on the scrap side of the chord; on one side
      // both, the nearer to the turn point.
      auto on = [&](int m) {
        const double v = (x2 - x1) * (cy[m] - y1) - (y2 - y1) * (cx[m] - x1);
        return v > 0 ? 1 : (v < 0 ? -1 : 0);
      };
      if (on(0) != on(1)) {
        best = on(1) == side ? 1 : 0;
      } else if (std::hypot(cx[1] - tx, cy[1] - ty) < std::hypot(cx[0] - tx, cy[0] - ty)) {
        best = 1;
      }
    }
    *rx = cx[best];
    *ry = cy[best];
    return true;
  };
  float ax, ay, bx, by;
  if (!cross(x1, y1, inx, iny, inn, true, &ax, &ay) || !cross(x2, y2, outx, outy, outn, false, &bx, &by)) return -1;
  if (p1x) *p1x = ax;
  if (p1y) *p1y = ay;
  if (p2x) *p2x = bx;
  if (p2y) *p2y = by;
  return 0;
}

int build_bev_list(int contour, float thickness, int direction_sign, int orientation, const BevelRow* rows,
                   int row_count, float* x, float* y, int* count, float** list, int* list_count) {
  if (list) *list = nullptr;
  if (list_count) *list_count = 0;
  if (!x || !y || !count || !rows || *count < 2) return -1;
  const float tol_pick = [] {
    float t = 0;
    cg_get_udist(12, &t);
    return std::max(t, 0.05f);
  }();
  const float turn_limit = get_UserReal(84);
  const int turn_flag = get_UserInt(51);
  const int sign = direction_sign < 0 ? -1 : 1;

  std::vector<El> els = elements_of(x, y, *count);
  if (els.empty() || row_count < int(els.size())) return -1;
  std::vector<BevelRow> row_list(rows, rows + els.size());

  // 3.1: every element lies on a drawing item; runs on one string become
  // the string.
  std::vector<int> items, kinds;
  for (const El& e : els) {
    float mx, my;
    midpoint(e, &mx, &my);
    int item = -1, kind = 0;
    if (pick_curve_pt(mx, my, tol_pick, &item, &kind) != 0) return -1;
    items.push_back(item);
    kinds.push_back(kind);
  }
  group_strings(&els, &row_list, items, kinds);
  rows = row_list.data();
  const int n = int(els.size());
  const float runoff = get_UserReal(83);

  // 3.2, 3.3: the offset pieces.
  std::vector<El> pieces(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const BevelRow& r = rows[i];
    const double d = bevel_offset(r, thickness);
    El& p = pieces[size_t(i)];
    if (d <= 0) {
      p = els[size_t(i)];
      continue;
    }
    const El& e = els[size_t(i)];
    std::vector<float> ox(size_t(2 * e.n() + 8)), oy(ox.size());
    int on = 0;
    const int res = bev_offset_element(float(d), offset_side(r, sign, contour), e.kind, e.x.data(), e.y.data(),
                                       e.n(), ox.data(), oy.data(), &on);
    if (res < 0) return -1;
    if (res > 0 || on < 2) {
      p.x.clear();  // an arc that collapsed: skipped
      continue;
    }
    p.x.assign(ox.begin(), ox.begin() + on);
    p.y.assign(oy.begin(), oy.begin() + on);
    p.kind = e.arc() ? 3 : (on > 2 ? 4 : 2);
  }

  // Corners: angle, open, turn; pieces cut back or joined.
  struct Corner {
    float c = 180;
    bool measured = false, open = false, turn = false, joined = false;
    float jx = 0, jy = 0;  // the joint
    float ux = 1, uy = 0;  // incoming direction
  };
  std::vector<Corner> corners(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const int j = (i + 1) % n;
    Corner& k = corners[size_t(i)];
    const El& a = els[size_t(i)];
    const El& b = els[size_t(j)];
    k.measured = bev_corner_angle(a.x.data(), a.y.data(), a.n(), b.x.data(), b.y.data(), b.n(), contour, orientation,
                                  &k.c, &k.ux, &k.uy, nullptr, nullptr) == 0;
    if (!k.measured) continue;
    const BevelRow& r0 = rows[i];
    const BevelRow& r1 = rows[j];
    k.open = contour == 0 ? k.c >= 185 : k.c > 180.5f;
    const bool angle_change = std::fabs(r0.angle - r1.angle) > 0.01f;
    const bool depth_change = std::fabs(bevel_offset(r0, thickness) - bevel_offset(r1, thickness)) > 0.0001;
    const bool sharp = !angle_change && std::fabs(k.c) < turn_limit && turn_flag > 0;
    k.turn = i != n - 1 && r1.turn > 0 && !k.open && (angle_change || depth_change || sharp);
    El& pa = pieces[size_t(i)];
    El& pb = pieces[size_t(j)];
    if (pa.x.empty() || pb.x.empty()) continue;
    // Rule 1 of bevel.h: the corners whose pieces join.
    const bool zero0 = std::fabs(r0.angle) < 0.01f, zero1 = std::fabs(r1.angle) < 0.01f;
    const bool join = (r0.angle > 0 && !angle_change) || (r0.angle < 0 && r1.angle < 0) ||
                      (k.c <= 89.999f && ((zero0 && r1.angle <= 0) || (zero1 && r0.angle <= 0)));
    if (!join) continue;
    float cx, cy, ta = 0, tb = 0;
    if (!crossing(pa, pb, 1, pa.ex(), pa.ey(), &cx, &cy, &ta, &tb)) continue;
    // A mitre beyond the pieces' ends reaches no farther than four offsets.
    const double far = 4 * std::max(bevel_offset(r0, thickness), bevel_offset(r1, thickness)) + 0.01;
    const bool beyond = ta > 1 || tb < 0;
    if (beyond && (std::hypot(cx - pa.ex(), cy - pa.ey()) > far || std::hypot(cx - pb.sx(), cy - pb.sy()) > far))
      continue;
    set_end(pa, cx, cy);
    set_start(pb, cx, cy);
    k.joined = true;
    k.jx = cx;
    k.jy = cy;
  }

  // The list.
  Pairs out(static_cast<size_t>(kBevCap));
  out.add(0, float(contour));
  out.add(float(sign), 1);
  bool open = std::fabs(rows[0].angle) > 0.01f && std::fabs(rows[0].turn) > 0.01f;
  bool pending_start = false;  // a BEVSTART after the next piece's first point
  bool start_runoff = false;   // ... with a run-off point (a tilted stretch ended at the link)
  bool runoff_pending = false; // the open stretch began with a run-off point
  float pending_value = 0;
  bool have_turn = false;
  float turn_x2 = 0, turn_y2 = 0;
  for (int i = 0; i < n; ++i) {
    El p = pieces[size_t(i)];
    if (p.x.empty()) continue;
    if (have_turn) {
      set_start(p, turn_x2, turn_y2);
      have_turn = false;
    }
    const Corner& k = corners[size_t(i)];
    const int j = (i + 1) % n;
    const BevelRow& r0 = rows[i];
    const BevelRow& r1 = rows[j];
    float t1x = 0, t1y = 0, t2x = 0, t2y = 0;
    bool turn = false;
    if (k.turn) {
      // The turn arc at the contour's corner (rule 2), its ends carried
      // over to the two offset pieces (bev_perp_points).
      const El& next = pieces[size_t(j)];
      const El& ea = els[size_t(i)];
      const El& eb = els[size_t(j)];
      float c1x, c1y, c2x, c2y;
      bool arc = false;
      if (k.c <= 175) {
        arc = fillet(ea, eb, ea.ex(), ea.ey(), k.c, r1.turn, &c1x, &c1y, &c2x, &c2y);
      } else {
        point_along(ea, 2.5, true, &c1x, &c1y);
        point_along(eb, 2.5, false, &c2x, &c2y);
        arc = true;
      }
      turn = arc && !next.x.empty() &&
             bev_perp_points(c1x, c1y, c2x, c2y, p.x.data(), p.y.data(), p.n(), next.x.data(), next.y.data(),
                             next.n(), contour, orientation, &t1x, &t1y, &t2x, &t2y) == 0;
    }
    if (turn) set_end(p, t1x, t1y);
    const bool last = i == n - 1;
    const bool changes = !last && (std::fabs(r0.angle - r1.angle) > 0.01f ||
                                   std::fabs(bevel_offset(r0, thickness) - bevel_offset(r1, thickness)) > 0.0001 ||
                                   r0.code != r1.code);
    // Run-offs (rule 5 of bevel.h): the point after the first point of a
    // stretch that begins at a link after another tilted stretch, and the
    // split before the end of such a stretch where it ends at a link or at
    // the end of the list.
    const bool starts = pending_start;
    const bool runoff_in = starts && start_runoff && runoff > 0.01f;
    if (runoff_in) runoff_pending = true;
    const bool tilted_here = open || starts;
    const bool split_end = runoff_pending && tilted_here && runoff > 0.01f && !turn &&
                           (last || (changes && k.open));
    std::vector<float> wx = p.x, wy = p.y;
    const double plen = entries_length(wx, wy);
    if (split_end && (!runoff_in || plen - runoff > runoff + 0.01)) insert_at(&wx, &wy, plen - runoff);
    if (runoff_in) insert_at(&wx, &wy, runoff);
    // The piece: at a link before it the link is cut as the stretch before
    // (upright when that stretch ended there), or tilted with the next one
    // when the path was upright before it.
    out.point(wx[0], wy[0]);
    if (starts) {
      if (runoff_in) out.add(BEVPOS, float(out.last_point_index()));
      out.add(BEVSTART, pending_value);
      pending_start = false;
      open = true;
    }
    for (size_t m = 1; m < wx.size(); ++m) out.add(wx[m], wy[m]);
    if (last) break;
    const float start_value = float(r1.code) * 1400 + r1.angle;
    if (turn) {
      out.add(BEVPOS, float(out.size() - 1));
      if (open) {
        out.add(BEVEND, r1.turn);
        open = false;
        runoff_pending = false;
      }
      if (k.c <= 175)
        turn_arc(out, t1x, t1y, t2x, t2y, r1.turn, k.ux, k.uy);
      else
        turn_arc(out, t1x, t1y, t2x, t2y, std::max(double(r1.turn), 2.5), k.ux, k.uy, scrap_side(contour, orientation));
      out.add(BEVPOS, float(out.size() - 1));
      if (std::fabs(r1.angle) > 0.01f) {
        out.add(BEVSTART, start_value);
        open = true;
      }
      have_turn = true;
      turn_x2 = t2x;
      turn_y2 = t2y;
      continue;
    }
    bool ended = false;
    if (open && changes) {
      out.add(BEVEND, r1.turn);
      open = false;
      runoff_pending = false;
      ended = true;
    }
    if (!open && std::fabs(r1.angle) > 0.01f) {
      // A stretch that begins where the path was upright tilts at the
      // corner; one that follows a tilted stretch ended at an open link
      // tilts after the link (rule 5).
      if (k.joined || !k.open || !ended) {
        out.add(BEVSTART, start_value);
        open = true;
      } else {
        pending_start = true;
        start_runoff = ended;
        pending_value = start_value;
      }
    }
  }
  // 5: closing. The first piece's start is the joint when the closing
  // corner joined; else the path goes back to it.
  if (!pieces.empty() && !pieces[0].x.empty()) out.point(pieces[0].sx(), pieces[0].sy());
  if (open) out.add(BEVEND, rows[0].turn);
  if (out.full) return -1;

  // 7: the offset path without markers, duplicates removed.
  std::vector<float> px, py;
  for (size_t k = 2; k < out.size(); ++k) {
    if (vx_is_bevel_marker(out.x[k])) continue;
    px.push_back(out.x[k]);
    py.push_back(out.y[k]);
  }
  int pn = int(px.size());
  if (pn > kBevCap) return -1;
  geo_double_a(px.data(), py.data(), &pn);
  std::copy(px.begin(), px.begin() + pn, x);
  std::copy(py.begin(), py.begin() + pn, y);
  *count = pn;

  const size_t pairs = out.size();
  float* l = static_cast<float*>(utl_malloc((pairs + 10) * 2 * sizeof(float)));
  if (!l) {
    cd_message_t(1, u"No Memory");
    return -1;
  }
  for (size_t k = 0; k < pairs; ++k) {
    l[2 * k] = out.x[k];
    l[2 * k + 1] = out.y[k];
  }
  if (list)
    *list = l;
  else
    utl_free(l);
  if (list_count) *list_count = int(pairs);
  return 0;
}

int bev_offset_element(float d, int side, int kind, const float* x, const float* y, int n, float* ox, float* oy,
                       int* on) {
  if (kind == 3) {
    if (n != 5) return -1;
    // segm_off1 takes the arc as start, (radius, direction), centre, end;
    // left of travel is towards the centre of a counter-clockwise arc.
    const float ax[4] = {x[0], x[2], x[3], x[4]}, ay[4] = {y[0], y[2], y[3], y[4]};
    const int s = y[2] > 0 ? -side : side;
    return segm_off1(d, s, 3, ax, ay, ox, oy, on);
  }
  if (kind == 2) return segm_off1(d, side, 2, x, y, ox, oy, on);
  *on = n;
  return segm_off1(d, side, 4, x, y, ox, oy, on);
}

}  // namespace drawmod
