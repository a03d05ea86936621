// Separating cut lines: the order geometry's cut paths (kind 15) that the
// remnant cut-off leaves, found, tested and cut into the list as separate
// path blocks (15 ... 16).
#include <algorithm>
#include <cmath>
#include <vector>

#include "autocut.h"
#include "basekit.h"
#include "cutlist.h"
#include "geoitem.h"
#include "ordflat.h"
#include "pathmod.h"
#include "pathmod_edit.h"
#include "pathmod_internal.h"
#include "viewkit.h"

namespace {

// The points of separating line j of the order geometry (its two header
// pairs skipped); empty when j is no live kind-15 item with two points.
std::vector<RealPoint> line_points(int j) {
  std::vector<RealPoint> pts;
  if (j < 0 || j >= ord_inq_nordgeo()) return pts;
  const GEOITEM* g = ord_ordgeo(j);
  if (!g || g->intgm != GK_ORDCUT || g->kodgm <= 0 || !g->pts || g->npts < 4) return pts;
  for (int k = 2; k < g->npts; ++k) pts.push_back({g->pts[2 * k], g->pts[2 * k + 1]});
  return pts;
}

float pixels(int n) {
  float tol = 0;
  cg_get_udist(n, &tol);
  return tol > 0 ? tol : float(n) * 0.1f;
}

}  // namespace

extern "C" {

int looktg(float x, float y, int* line, int* reversed, float* px, float* py) {
  int answer = 0;
  double best = 2 * pixels(4);
  float sx = 0, sy = 0;
  get_startp2(&sx, &sy);
  auto take = [&](double d, int a, int l, int rev, RealPoint p) {
    if (d > best) return;
    best = d;
    answer = a;
    if (line) *line = l;
    if (reversed) *reversed = rev;
    if (px) *px = p.x;
    if (py) *py = p.y;
  };
  take(std::hypot(double(x) - sx, double(y) - sy), 1, 0, 0, {sx, sy});
  for (int j = 0; j < ord_inq_nordgeo(); ++j) {
    const auto pts = line_points(j);
    if (pts.size() < 2) continue;
    for (int rev = 0; rev < 2; ++rev) {
      const RealPoint p = rev ? pts.back() : pts.front();
      const double d = std::hypot(double(x) - p.x, double(y) - p.y);
      if (d > best) continue;
      int state = cut_tsttg(0, p.x, p.y, pixels(12));
      if (state > 0 && cut_inq_KUTPAR() == 2) state = cut_tsttg(1, p.x, p.y, pixels(12));
      take(d, state < 0 ? -1 : 2, j + 1, rev, p);
    }
  }
  return answer;
}

int tsttg(int flag, float x, float y) { return cut_tsttg(flag, x, y, pixels(10)); }

void runtg(int line, int reversed, int draw, float* x, float* y) {
  (void)draw;
  auto pts = line_points(line - 1);
  if (pts.size() < 2) return;
  if (reversed) std::reverse(pts.begin(), pts.end());
  const int start = cut_inq_npct();
  cut_listxy(CUT23, CC_PATH);
  for (const auto& p : pts) cut_listxy(p.x, p.y);
  cut_listxy(CUT23, CC_PATH_END);
  cut_drostp(start, CC_PATH);
  cut_set_last(pts.back().x, pts.back().y);
  if (x) *x = pts.back().x;
  if (y) *y = pts.back().y;
}

int n_backtg(float x, float y) {
  int count = 0;
  for (int j = 0; j < ord_inq_nordgeo(); ++j) {
    const auto pts = line_points(j);
    if (pts.size() < 2) continue;
    const RealPoint a = pts.front(), b = pts.back();
    if (std::hypot(double(a.x) - x, double(a.y) - y) < 0.01 || std::hypot(double(b.x) - x, double(b.y) - y) < 0.01)
      ++count;  // shown again by the next redraw of the order geometry
  }
  return count;
}

}  // extern "C"
