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
#include "planekit.h"
#include "viewkit.h"

namespace {

struct Pending {
  bool active = false;
  int part = 0, contour = 0;  // part from 1
  int vertex = 0;
};
Pending g_pending;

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

// Nearest vertex within tol, -1 when none.
int snap(const std::vector<RealPoint>& v, float x, float y, float tol) {
  int best = -1;
  double d = tol;
  for (size_t i = 0; i < v.size(); ++i) {
    const double e = std::hypot(v[i].x - x, v[i].y - y);
    if (e <= d) d = e, best = int(i);
  }
  return best;
}

float snap_tol() {
  float tol = 0;
  cg_get_udist(40, &tol);
  return tol > 0 ? tol : 1;
}

}  // namespace

extern "C" {

int cut_controlled_active(void) { return g_pending.active ? 1 : 0; }

void cut_controlled_undo(void) { g_pending = Pending{}; }

int cut_controlled_start(float x, float y) {
  int contour = 0;
  float dist = 0, fx = x, fy = y;
  const int part = cut_pikpar(x, y, &contour, &dist, &fx, &fy);
  if (part <= 0) return 1;
  const auto v = vertices(part, contour, nullptr);
  const int k = snap(v, x, y, snap_tol());
  if (k < 0) return 1;
  g_pending = Pending{true, part, contour, k};
  return 0;
}

int cut_controlled_end(float x, float y) {
  if (!g_pending.active) return -1;
  int orientation = 2;
  const auto v = vertices(g_pending.part, g_pending.contour, &orientation);
  const int k = snap(v, x, y, snap_tol());
  if (k < 0) return -1;  // the start stays; the user picks the end again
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
  cut_set_last(piece.back().x, piece.back().y);
  set_order_changed(1);
  g_pending = Pending{};
  return 1;
}

}  // extern "C"
