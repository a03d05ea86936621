// Gap and bridge of the "Modify" group. Gap opens a picked line, arc, circle
// or polyline between two picks. Bridge joins two closed contours (or two
// places of one) by a strip of the set width: two parallel side lines are
// drawn across, the contour pieces between them are trimmed away and the four
// corners are rounded. Everything a bridge does is one undo step; a bridge
// that cannot be made leaves the drawing and its undo journal as they were.
#include <algorithm>
#include <cmath>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "drawmod.h"
#include "drawmod_internal.h"
#include "geoedit.h"
#include "gapbridge.h"
#include "krngeo.h"
#include "planekit.h"
#include "prefkit.h"
#include "shapestore.h"
#include "viewkit.h"

namespace {

float g_width = 5, g_radius = 2.5f;  // millimetres
bool g_defaults_set = false;
drawmod::BridgeRunner g_bridge_runner = nullptr;
int g_context_before = 0;  // the pick context the bridge's pick replaced (0 none)

// The bridge picks near curves; afterwards the user's own pick context
// comes back, so that later commands do not inherit it.
void restore_context() {
  if (g_context_before) krn_set_current_context_id(g_context_before);
  g_context_before = 0;
}
int bridge_left(guiTask*) {
  restore_context();
  return 0;
}

float udist(int pixels) {
  float w = 0;
  cg_get_udist(pixels, &w);
  return w;
}

void message_box(long n) { utl_message_boxS(1, GetVexoMessage(n)); }

void redraw() {
  n_drogeo();
  set_disp_changed(1);
  krn_refresh_current_view();
}

// ---------------------------------------------------------------- gap

int gap_line(int item, float x1, float y1, float x2, float y2, float tol) {
  float sx, sy, ex, ey;
  n_retln(item, &sx, &sy, &ex, &ey);
  float f1x, f1y, t1, f2x, f2y, t2;
  int out;
  geo_disseg(x1, y1, sx, sy, ex, ey, tol, &f1x, &f1y, &t1, &out);
  geo_disseg(x2, y2, sx, sy, ex, ey, tol, &f2x, &f2y, &t2, &out);
  if (geo_distan(f1x, f1y, f2x, f2y) < 0.1f) return 0;
  if (t1 > t2) std::swap(f1x, f2x), std::swap(f1y, f2y);
  n_delent(item, 1);
  const float shortest = udist(10);
  if (geo_distan(sx, sy, f1x, f1y) > shortest) n_dataln(1, sx, sy, f1x, f1y, 0);
  if (geo_distan(f2x, f2y, ex, ey) > shortest) n_dataln(1, f2x, f2y, ex, ey, 0);
  return 1;
}

int gap_arc(int item, float x1, float y1, float x2, float y2, float tol) {
  float r, cx, cy, sx, sy, ex, ey;
  const int d = int(n_retar(item, &r, &cx, &cy, &sx, &sy, &ex, &ey));
  float f1x, f1y, t1, f2x, f2y, t2;
  int out;
  geo_disarc(x1, y1, r, d, cx, cy, sx, sy, ex, ey, tol, &f1x, &f1y, &t1, &out);
  geo_disarc(x2, y2, r, d, cx, cy, sx, sy, ex, ey, tol, &f2x, &f2y, &t2, &out);
  if (geo_distan(f1x, f1y, f2x, f2y) < 0.1f) return 0;
  if (t1 > t2) std::swap(f1x, f2x), std::swap(f1y, f2y), std::swap(t1, t2);
  n_delent(item, 1);
  if (d == 0) {
    // What stays of a circle runs from F1 to F2 the long way: the gap takes
    // the shorter way between the picks.
    n_dataar(1, r, t2 - t1 >= 0.5f ? 1 : -1, cx, cy, f1x, f1y, f2x, f2y, 0);
    return 1;
  }
  if (r * geo_angle(d, cx, cy, sx, sy, f1x, f1y) > tol) n_dataar(1, r, d, cx, cy, sx, sy, f1x, f1y, 0);
  if (r * geo_angle(d, cx, cy, f2x, f2y, ex, ey) > tol) n_dataar(1, r, d, cx, cy, f2x, f2y, ex, ey, 0);
  return 1;
}

void make_polyline(const std::vector<float>& x, const std::vector<float>& y) {
  if (x.size() >= 2) n_datast_2(1, x.data(), y.data(), int(x.size()), 0);
}

int gap_polyline(int item, float x1, float y1, float x2, float y2, float tol) {
  const int n = n_ret_len_st(item);
  if (n < 2) return 0;
  std::vector<float> xs(static_cast<size_t>(n)), ys(static_cast<size_t>(n));
  n_retst(item, xs.data(), ys.data());
  float f1x, f1y, t1, f2x, f2y, t2;
  int k1, k2, out;
  geo_disstr(x1, y1, xs.data(), ys.data(), n, tol, &f1x, &f1y, &t1, &k1, &out);
  geo_disstr(x2, y2, xs.data(), ys.data(), n, tol, &f2x, &f2y, &t2, &k2, &out);
  if (geo_distan(f1x, f1y, f2x, f2y) < 0.1f) return 0;
  if (t1 > t2) std::swap(f1x, f2x), std::swap(f1y, f2y), std::swap(t1, t2), std::swap(k1, k2);
  // e: the 0-based vertex that ends the segment holding the foot.
  const int e1 = std::clamp(k1 - 1, 1, n - 1), e2 = std::clamp(k2 - 1, 1, n - 1);
  n_delent(item, 1);
  const bool closed = std::fabs(xs[0] - xs[size_t(n - 1)]) <= 0.01f && std::fabs(ys[0] - ys[size_t(n - 1)]) <= 0.01f;
  std::vector<float> px, py;
  auto add = [&](float x, float y) { px.push_back(x), py.push_back(y); };
  if (closed) {
    if (t2 - t1 < 0.5f) {
      add(f2x, f2y);
      for (int v = e2; v <= n - 2; ++v) add(xs[size_t(v)], ys[size_t(v)]);
      for (int v = 0; v <= e1 - 1; ++v) add(xs[size_t(v)], ys[size_t(v)]);
      add(f1x, f1y);
    } else {
      add(f1x, f1y);
      for (int v = e1; v <= e2 - 1; ++v) add(xs[size_t(v)], ys[size_t(v)]);
      add(f2x, f2y);
    }
    make_polyline(px, py);
    return 1;
  }
  const bool at_start = t1 <= 0.00001f, at_end = t2 >= 0.99999f;
  if (!at_start) {
    for (int v = 0; v <= e1 - 1; ++v) add(xs[size_t(v)], ys[size_t(v)]);
    add(f1x, f1y);
    make_polyline(px, py);
  }
  if (!at_end) {
    px.clear(), py.clear();
    add(f2x, f2y);
    for (int v = e2; v <= n - 1; ++v) add(xs[size_t(v)], ys[size_t(v)]);
    make_polyline(px, py);
  }
  return 1;
}

int gap_processor(guiTask* t) {
  guiAction* a = act_get_action_by_index(t, 0);
  guiAction* b = act_get_action_by_index(t, 1);
  drw_clear_all_temp(0);
  drawmod::gap(act_get_result_real(a, 0), act_get_result_real(a, 1), act_get_result_int(a, 0),
               act_get_result_real(b, 0), act_get_result_real(b, 1), act_get_result_int(b, 0));
  return 1;
}

// ---------------------------------------------------------------- bridge

struct Contour {
  int item = -1;
  std::vector<float> x, y;
  float min[2] = {}, max[2] = {};
  int n() const { return int(x.size()); }
};

bool closed_polyline(int item, Contour& c) {
  if (item < 0 || n_inq_intgm(item) != GK_STRING) return false;
  const int n = n_ret_len_st(item);
  if (n < 4) return false;
  c.item = item;
  c.x.resize(size_t(n)), c.y.resize(size_t(n));
  n_retst(item, c.x.data(), c.y.data());
  if (std::fabs(c.x.front() - c.x.back()) > 0.1f || std::fabs(c.y.front() - c.y.back()) > 0.1f) return false;
  std::vector<float> pairs;
  for (int k = 0; k < n; ++k) pairs.push_back(c.x[size_t(k)]), pairs.push_back(c.y[size_t(k)]);
  n_boxstr(pairs.data(), n, GK_STRING, c.min, c.max);
  return true;
}

bool box_inside(const Contour& inner, const Contour& outer) {
  return inner.min[0] > outer.min[0] && inner.min[1] > outer.min[1] && inner.max[0] < outer.max[0] &&
         inner.max[1] < outer.max[1];
}

void project(const Contour& c, float px, float py, float tol, float* fx, float* fy) {
  float t;
  int k, out;
  geo_disstr(px, py, c.x.data(), c.y.data(), c.n(), tol, fx, fy, &t, &k, &out);
}

double distance_to(const Contour& c, float px, float py) {
  int seg;
  float t, fx, fy;
  return geo_closst_2(c.x.data(), c.y.data(), c.n(), px, py, &seg, &t, &fx, &fy);
}

// The crossing of the segment with the contour nearest to (nx, ny); false
// when the segment does not cross it.
bool crossing_near(const Contour& c, float x1, float y1, float x2, float y2, float nx, float ny, float* cx,
                   float* cy) {
  float *x = nullptr, *y = nullptr, *t1 = nullptr, *t2 = nullptr;
  int* seg = nullptr;
  const int count = geo_xastst(0.001f, x1, y1, x2, y2, c.x.data(), c.y.data(), c.n(), &x, &y, &t1, &t2, &seg);
  double best = 1e30;
  for (int k = 0; k < count; ++k) {
    const double d = geo_distan(x[k], y[k], nx, ny);
    if (d < best) best = d, *cx = x[k], *cy = y[k];
  }
  utl_free(x), utl_free(y), utl_free(t1), utl_free(t2), utl_free(seg);
  return count > 0;
}

// Of the segment's crossings with contour a, the one nearest to contour b
// (the first on a tie); false when there is none.
bool facing_point(const Contour& a, const Contour& b, float x1, float y1, float x2, float y2, float* px, float* py) {
  float *x = nullptr, *y = nullptr, *t1 = nullptr, *t2 = nullptr;
  int* seg = nullptr;
  const int count = geo_xastst(0.001f, x1, y1, x2, y2, a.x.data(), a.y.data(), a.n(), &x, &y, &t1, &t2, &seg);
  double best = 1e30;
  for (int k = 0; k < count; ++k) {
    const double d = distance_to(b, x[k], y[k]);
    if (d < best) best = d, *px = x[k], *py = y[k];
  }
  utl_free(x), utl_free(y), utl_free(t1), utl_free(t2), utl_free(seg);
  return count > 0;
}

float near_end(float x1, float y1, float x2, float y2, float qx, float qy) {
  return std::min(geo_distan(x1, y1, qx, qy), geo_distan(x2, y2, qx, qy));
}

// The live line made by this bridge that lies on the side line through
// (ax, ay)-(bx, by), -1 none.
int side_item(int first, float ax, float ay, float bx, float by) {
  for (int i = npgeo() - 1; i >= first; --i) {
    if (n_inq_kodgm(i) <= 0 || n_inq_intgm(i) != GK_LINE) continue;
    float x1, y1, x2, y2, f, g, t;
    int out;
    n_retln(i, &x1, &y1, &x2, &y2);
    const double d1 = geo_disseg(x1, y1, ax, ay, bx, by, 1e6f, &f, &g, &t, &out);
    const double d2 = geo_disseg(x2, y2, ax, ay, bx, by, 1e6f, &f, &g, &t, &out);
    if (d1 < 0.01 && d2 < 0.01) return i;
  }
  return -1;
}

// The live curve made by this bridge, other than the side line, that ends
// at (qx, qy); -1 none.
int corner_item(int first, int side, float qx, float qy) {
  for (int i = npgeo() - 1; i >= first; --i) {
    if (i == side || n_inq_kodgm(i) <= 0) continue;
    const int kind = n_inq_intgm(i);
    if (kind != GK_LINE && kind != GK_ARC && kind != GK_STRING) continue;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    n_curuxy(i, kind, 0, &x1, &y1);
    n_curuxy(i, kind, 1, &x2, &y2);
    if (near_end(x1, y1, x2, y2, qx, qy) <= 0.01f) return i;
  }
  return -1;
}

// Rounds the corner at q between the side line (ax, ay)-(bx, by) and the
// contour piece that ends there. The side is picked at (sx, sy); the piece a
// little away from the corner. The radius is halved after each failure.
void round_corner(int first, float ax, float ay, float bx, float by, float qx, float qy, float sx, float sy,
                  float radius) {
  const int side = side_item(first, ax, ay, bx, by);
  if (side < 0) return;
  const int piece = corner_item(first, side, qx, qy);
  if (piece < 0) return;
  const int kind = n_inq_intgm(piece);
  const double len = n_curlen(piece, kind);
  float x1, y1;
  n_curuxy(piece, kind, 0, &x1, &y1);
  const bool from_start = geo_distan(x1, y1, qx, qy) <= 0.01f;
  int failed = 0;
  float r = radius;
  while (failed < 10) {
    const double step = std::min(0.5, (2.0 * r + 0.1) / std::max(len, 1e-6));
    float px, py;
    n_curuxy(piece, kind, float(from_start ? step : 1 - step), &px, &py);
    if (geo_fillet(r, side, sx, sy, piece, px, py, 0, nullptr) == 0) return;
    ++failed;
    r *= 0.5f;
    if (!(r > 0.1f)) return;
  }
}

int bridge_processor(guiTask* t) {
  guiAction* a = act_get_action_by_index(t, 0);
  float* v = nullptr;
  int made = 0;
  if (act_get_arr_real(a, &v) >= 4 && v) {
    drw_clear_all_temp(0);
    made = drawmod::bridge(v[0], v[1], v[2], v[3]);
  }
  // A bridge made starts the pick again (near curves); otherwise the task ends.
  if (!made) restore_context();
  return made;
}

}  // namespace

namespace drawmod {

void bridge_dialog_defaults() {
  if (get_UserMilim() == 1) {
    g_width = 5, g_radius = 2.5f;
  } else {
    g_width = 5.08f, g_radius = 2.54f;
  }
  g_defaults_set = true;
}

void bridge_settings(float* width, float* radius) {
  if (!g_defaults_set) bridge_dialog_defaults();
  if (width) *width = g_width;
  if (radius) *radius = g_radius;
}

void reset_bridge_settings() { g_defaults_set = false; }

int accept_bridge_values(float width, float radius) {
  if (!std::isfinite(width) || !std::isfinite(radius)) return 0;
  g_width = std::max(width, get_UserReal(46));
  g_radius = std::max(radius, 0.0f);
  g_defaults_set = true;
  return 1;
}

void set_bridge_runner(BridgeRunner runner) { g_bridge_runner = runner; }

int run_bridge_dialog() {
  if (!g_defaults_set) bridge_dialog_defaults();
  save_screen(0);
  const int r = g_bridge_runner ? g_bridge_runner() : 1;
  save_screen(2);
  return r;
}

int gap(float x1, float y1, int item1, float x2, float y2, int item2) {
  const float tol = udist(24);
  if (item1 != item2) {
    message_box(1995);
    return 0;
  }
  if (item1 < 0 || n_inq_kodgm(item1) <= 0) return 1;
  int changed = 0;
  switch (n_inq_intgm(item1)) {
    case GK_LINE: changed = gap_line(item1, x1, y1, x2, y2, tol); break;
    case GK_ARC: changed = gap_arc(item1, x1, y1, x2, y2, tol); break;
    case GK_STRING: changed = gap_polyline(item1, x1, y1, x2, y2, tol); break;
    default: break;
  }
  if (changed) redraw();
  return 1;
}

int bridge(float p1x, float p1y, float p2x, float p2y) {
  const float tol = udist(24);
  int i1 = -1, i2 = -1;
  if (c_pikent(p1x, p1y, tol, &i1) <= 0 || c_pikent(p2x, p2y, tol, &i2) <= 0) return 0;
  float width = 0, radius = 0;
  bridge_settings(&width, &radius);

  // The drawing and its undo journal as they are now: a failure puts both back.
  GEOMETRY copy{};
  copy_geo_nodel(0, &copy);
  auto fail = [&](long message) {
    copy_geo_nodel(1, &copy);
    geo_free(&copy);
    free_undo_copy();
    if (message) message_box(message);
    redraw();
    return 0;
  };
  n_undo_mark(1);
  const int first = npgeo();

  int c1 = -1, c2 = -1, n = 0;
  build_chain(i1, &c1, 0, 0, nullptr, nullptr, &n, 0);
  // The first chain may have replaced the second pick's item.
  if (n_inq_kodgm(i2) <= 0 && c_pikent(p2x, p2y, tol, &i2) <= 0) return fail(1999);
  build_chain(i2, &c2, 0, 0, nullptr, nullptr, &n, 0);
  if (c1 < 0 || c2 < 0) return fail(1999);
  const bool one = c1 == c2;
  Contour k1, k2;
  if (!closed_polyline(c1, k1) || !closed_polyline(c2, k2)) return fail(1999);

  int inside = 1;
  if (!one) {
    if (box_inside(k2, k1) && n_insideP(k1.x.data(), k1.y.data(), k1.n(), k2.x.data(), k2.y.data(), k2.n())) {
      inside = -1;
    } else if (box_inside(k1, k2) &&
               n_insideP(k2.x.data(), k2.y.data(), k2.n(), k1.x.data(), k1.y.data(), k1.n())) {
      inside = -1;
      std::swap(k1, k2);
      std::swap(p1x, p2x), std::swap(p1y, p2y);
    }
  }
  (void)inside;

  // Half width: a contour whose box is small takes a third of its extent.
  float h = width;
  const float extents[4] = {k1.max[1] - k1.min[1], k1.max[0] - k1.min[0], k2.max[1] - k2.min[1],
                            k2.max[0] - k2.min[0]};
  for (float e : extents)
    if (e * 0.33333334f < width) h = e * 0.33333334f;
  h /= 2;

  float f1x, f1y, f2x, f2y;
  if (!one) {
    // The picks move onto the points where the contours face each other.
    project(k1, p1x, p1y, tol, &f1x, &f1y);
    project(k2, p2x, p2y, tol, &f2x, &f2y);
    p1x = f1x, p1y = f1y, p2x = f2x, p2y = f2y;
    facing_point(k1, k2, f1x, f1y, f2x, f2y, &p1x, &p1y);
    facing_point(k2, k1, f1x, f1y, f2x, f2y, &p2x, &p2y);
  }
  project(k1, p1x, p1y, tol, &f1x, &f1y);
  project(k2, p2x, p2y, tol, &f2x, &f2y);
  const float len = geo_distan(f1x, f1y, f2x, f2y);
  if (len < 0.1f) return fail(0);

  // The two sides run parallel to F1-F2, one on either side of it at h
  // (along the normal, so that any direction of the bridge works).
  const float ux = (f2x - f1x) / len, uy = (f2y - f1y) / len, nx = -uy, ny = ux;
  const float ext_a = 0.5f * std::max(k1.max[0] - k1.min[0], k1.max[1] - k1.min[1]);
  const float ext_b = 0.5f * std::max(k2.max[0] - k2.min[0], k2.max[1] - k2.min[1]);
  const float ext = std::max(ext_a, ext_b);
  float side[2][4];  // per side: end on C1 (x, y), end on C2 (x, y)
  for (int s = 0; s < 2; ++s) {
    const float sg = s == 0 ? 1.0f : -1.0f;
    const float ax = f1x + sg * h * nx - ext * ux, ay = f1y + sg * h * ny - ext * uy;
    const float bx = f2x + sg * h * nx + ext * ux, by = f2y + sg * h * ny + ext * uy;
    if (!crossing_near(k1, ax, ay, bx, by, f1x + sg * h * nx, f1y + sg * h * ny, &side[s][0], &side[s][1]) ||
        !crossing_near(k2, ax, ay, bx, by, f2x + sg * h * nx, f2y + sg * h * ny, &side[s][2], &side[s][3]))
      return fail(0);
    if (geo_distan(side[s][0], side[s][1], side[s][2], side[s][3]) < 0.01f) return fail(0);
  }

  for (auto& s : side)
    if (n_dataln(1, s[0], s[1], s[2], s[3], 0) < 0) return fail(0);
  // The contour pieces between the sides go.
  if (!n_trimentB(f1x, f1y, k1.item, GK_STRING)) return fail(0);
  int at_f2 = -1;
  if (one) {
    if (c_pikent(f2x, f2y, 0.01f, &at_f2) <= 0) return fail(0);
  } else {
    at_f2 = k2.item;
  }
  if (!n_trimentB(f2x, f2y, at_f2, n_inq_intgm(at_f2))) return fail(0);

  if (radius > 0.01f) {
    // Corners in the order A on C1, A on C2, B on C1, B on C2. The side is
    // picked at its middle, on the part that stays by either fillet.
    for (auto& s : side) {
      const float mx = 0.5f * (s[0] + s[2]), my = 0.5f * (s[1] + s[3]);
      round_corner(first, s[0], s[1], s[2], s[3], s[0], s[1], mx, my, radius);
      round_corner(first, s[0], s[1], s[2], s[3], s[2], s[3], mx, my, radius);
    }
  }
  geo_free(&copy);
  free_undo_copy();
  redraw();
  return 1;
}

int start_gap_picks() {
  act_cancel_task();
  guiTask* t = act_get_app_task();
  act_clear_task(t);
  act_set_processor_cb(t, gap_processor);
  act_add_action(t, "GET_ENTITY", KRN_ACT_ENTITY, 99861, 0, 0, 0, 0);
  act_add_action(t, "GET_ENTITY", KRN_ACT_ENTITY, 99861, 0, 0, 0, 0);
  return doAppStart();
}

int start_bridge_picks() {
  act_cancel_task();
  guiTask* t = act_get_app_task();
  act_clear_task(t);
  act_set_processor_cb(t, bridge_processor);
  if (n_npgeo_a() > 0 && run_bridge_dialog() >= 1) {
    set_flBox(0);
    g_context_before = krn_get_current_context_id();
    krn_set_current_context_id(2307);
    act_set_end_cb(t, bridge_left);
    act_add_action(t, "RUBBER_2PT", KRN_ACT_RUBBER_LINE, 99526, 0, 0, 2047, 0);
  }
  return doAppStart();
}

}  // namespace drawmod
