// Controlled cut: a piece of a contour from one vertex to another, each
// picked, cut along the contour in its cutting sense. A piece that would run
// again along a section already cut is refused.
#include <cmath>
#include <vector>

#include "autocut.h"
#include "basekit.h"
#include "cutlist.h"
#include "leads.h"
#include "ordflat.h"
#include "outlines.h"
#include "pathmod.h"
#include "pathmod_dispatch.h"
#include "pathmod_internal.h"
#include "pathmod_names.h"
#include "corekit.h"
#include "planekit.h"
#include "viewkit.h"

namespace {

struct Pending {
  bool active = false;
  int part = 0, contour = 0;  // part from 1
  int vertex = 0;
  int count = 0;              // the list's length before the start's records
  float last_x = 0, last_y = 0;  // the last point before the start
  bool material = false;      // the start switched to In Material (back after the end)
  int side = 1;               // the builders' direction of the contour as cut
  float size = 0;             // the contour's size, for relative lead values
};
Pending g_pending;

// The size relative lead values of the contour are scaled by, as the contour
// cut takes it.
float size_of(int part, int contour) {
  RealPoint* pts = nullptr;
  const int n = ord_getpan(part - 1, contour, &pts);
  const float size = n > 0 && pts ? pathmod::contour_size(pts, n) : 0.0f;
  if (pts) utl_free(pts);
  return size;
}

// The builders' direction: the sense of the vertices as cut (1 counter-clockwise).
int side_of(const std::vector<RealPoint>& v) {
  double a = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    const RealPoint p = v[i], q = v[(i + 1) % v.size()];
    a += double(p.x) * q.y - double(q.x) * p.y;
  }
  return a >= 0 ? 1 : -1;
}

// Takes back what the start wrote and the material switch it made.
void take_back_start() {
  if (!g_pending.active) return;
  if (cut_inq_npct() > g_pending.count) cut_reloc_npct(g_pending.count);
  if (g_pending.material) cut_set_Inmat_mode(0);
  cut_set_last(g_pending.last_x, g_pending.last_y);
}

int lead_kind(int contour, int in) {
  int dir = 0, kin = 2, kout = 1;
  n_get_cut_pars(contour, &dir, &kin, &kout);
  return in ? kin : kout;
}

// Vertices of a contour (straight, closing point dropped) in cutting sense.
std::vector<RealPoint> vertices(int part, int contour, int* orientation) {
  RealPoint* pts = nullptr;
  int n = ord_getpan(part - 1, contour, &pts);
  std::vector<RealPoint> v;
  if (n >= 3 && pts) {
    geo_strait_p(&pts[0].x, &n);
    int dir = 0, kin = 0, kout = 0;
    n_get_cut_pars(contour, &dir, &kin, &kout);
    const int direction = dir == 1 ? 1 : -1;
    const bool reverse = (direction == -1 && contour == 0) || (direction == 1 && contour != 0);
    if (reverse) geo_flipo(&pts[0].x, n);
    if (orientation) *orientation = reverse ? 1 : 2;
    v.assign(pts, pts + n);
  }
  if (pts) utl_free(pts);
  if (v.size() >= 2 && std::hypot(v.front().x - v.back().x, v.front().y - v.back().y) < 1e-4f) v.pop_back();
  return v;
}

// Index of the nearest vertex within tol, -1 when none.
int snap(const std::vector<RealPoint>& v, float x, float y, float tol) {
  float sx = x, sy = y;
  if (v.empty() || cut_snap_vertex(v.data(), int(v.size()), &sx, &sy, 0, 0, tol) != 0) return -1;
  for (size_t i = v.size(); i-- > 0;)
    if (v[i].x == sx && v[i].y == sy) return int(i);
  return -1;
}

float snap_tol() {
  float tol = 0;
  cg_get_udist(40, &tol);
  return tol > 0 ? tol : 1;
}

}  // namespace

extern "C" {

int cut_controlled_active(void) { return g_pending.active ? 1 : 0; }

void cut_controlled_undo(void) {
  take_back_start();
  g_pending = Pending{};
}

int cut_controlled_start(float x, float y) {
  int contour = 0;
  float dist = 0, fx = x, fy = y;
  const int part = cut_pikpar(x, y, &contour, &dist, &fx, &fy);
  if (part <= 0) return 1;
  const auto v = vertices(part, contour, nullptr);
  const int k = snap(v, x, y, snap_tol());
  if (k < 0 || v.size() < 2) {
    gui_message(GetVexoMessage(2370));
    return 1;
  }
  const int kin = lead_kind(contour, 1), kout = lead_kind(contour, 0);
  int refused = 0;
  n_cutmat(kin, kout, 1, &refused);
  if (refused) return 1;
  Pending p;
  p.active = true;
  p.part = part;
  p.contour = contour;
  p.vertex = k;
  p.count = cut_inq_npct();
  cut_get_last(&p.last_x, &p.last_y);
  p.side = side_of(v);
  p.size = size_of(part, contour);
  const RealPoint s0 = v[size_t(k)], s1 = v[size_t(k + 1) % v.size()];
  // A start where the last cut ended goes on in the material.
  float ex = p.last_x, ey = p.last_y;
  if (p.count > 0) cut_before_p(0, p.count, &ex, &ey);
  if (std::hypot(ex - s0.x, ey - s0.y) <= 0.05f && cut_inmat_before(0, p.count) == 0) {
    p.material = true;
    cut_set_Inmat_mode(1);
    cut_inmat_record(1);
  }
  const float l = std::hypot(s1.x - s0.x, s1.y - s0.y);
  float segx[5] = {s0.x, s1.x}, segy[5] = {s0.y, s1.y};
  float lx = s0.x, ly = s0.y;
  int err = 0;
  n_pinout_sized(s0.x, s0.y, (s1.x - s0.x) / l, (s1.y - s0.y) / l, segx, segy, kin, 1, contour, p.side, p.size, &lx,
                 &ly, &err);
  g_pending = p;
  if (err > 0) {
    take_back_start();
    g_pending = Pending{};
    gui_message(GetVexoMessage(2370));
    return 1;
  }
  cut_set_last(s0.x, s0.y);
  return 0;
}

int cut_controlled_end(float x, float y) {
  if (!g_pending.active) return -1;
  int orientation = 2;
  const auto v = vertices(g_pending.part, g_pending.contour, &orientation);
  const int k = snap(v, x, y, snap_tol());
  if (k < 0 || k == g_pending.vertex) return -1;  // the start stays; the user picks the end again
  const int m = int(v.size());
  std::vector<RealPoint> piece{v[size_t(g_pending.vertex)]};
  int i = g_pending.vertex;
  do {
    i = (i + 1) % m;
    piece.push_back(v[size_t(i)]);
  } while (i != k);
  for (size_t s = 0; s + 1 < piece.size(); ++s)
    if (cut_overlaps_cut(piece[s].x, piece[s].y, piece[s + 1].x, piece[s + 1].y, 0.01f)) {
      cd_message(1, 11151);
      return -1;
    }
  int heads = 1, below = 0;
  float distance = 0;
  cut_before_h(0, cut_inq_npct(), &heads, &below, &distance);
  if (heads < 1) heads = 1;
  cut_listxy(CUT23, float(CC_CONTOUR));
  cut_listxy(float(g_pending.part), float(g_pending.contour));
  cut_lstheads(g_pending.part, g_pending.contour, heads, below, distance, CC_CONTOUR);
  float method = 1;
  n_get_CIO_sel_method(g_pending.contour, 0, &method);
  cut_listxy(method, float(orientation));
  for (const RealPoint& p : piece) cut_listxy(p.x, p.y);
  const RealPoint e = piece.back(), e0 = piece[piece.size() - 2];
  const float l = std::hypot(e.x - e0.x, e.y - e0.y);
  float segx[5] = {e0.x, e.x}, segy[5] = {e0.y, e.y};
  float ox = e.x, oy = e.y;
  int err = 0;
  n_pinout_sized(e.x, e.y, (e.x - e0.x) / l, (e.y - e0.y) / l, segx, segy, lead_kind(g_pending.contour, 0), 0,
                 g_pending.contour, g_pending.side, g_pending.size, &ox, &oy, &err);
  if (err > 0) {
    // The whole piece goes, its start with it.
    take_back_start();
    g_pending = Pending{};
    gui_message(GetVexoMessage(2370));
    return -1;
  }
  cut_set_last(ox, oy);
  const bool material = g_pending.material;
  g_pending = Pending{};  // the piece is complete before the material goes back
  if (material) {
    cut_set_Inmat_mode(0);
    cut_inmat_record(0);
  }
  set_order_changed(1);
  gui_message(GetVexoMessage(2370));
  return 1;
}

}  // extern "C"
