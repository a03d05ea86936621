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

// Convex hull, counter-clockwise, closed on its first point.
std::vector<RealPoint> hull(std::vector<RealPoint> p) {
  std::sort(p.begin(), p.end(), [](RealPoint a, RealPoint b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  p.erase(std::unique(p.begin(), p.end(), [](RealPoint a, RealPoint b) { return a.x == b.x && a.y == b.y; }),
          p.end());
  if (p.size() < 3) return {};
  std::vector<RealPoint> h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  h.resize(k);  // closed: the last point is the first
  return h;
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

}  // namespace

bool group_envelope(const std::vector<int>& list, std::vector<RealPoint>* outline) {
  if (!outline) return false;
  outline->clear();
  const int np = ord_inq_nparts();
  std::vector<char> listed(static_cast<size_t>(np), 0);
  std::vector<RealPoint> pts;
  for (int i : list) {
    if (i < 0 || i >= np) return false;
    listed[size_t(i)] = 1;
    const std::vector<RealPoint> c = outer(i);
    pts.insert(pts.end(), c.begin(), c.end());
  }
  std::vector<RealPoint> h = hull(pts);
  if (h.size() < 4) return false;
  // The envelope must meet no placement outside the selection.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const RealPoint& p : h) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  PlacementIndex& idx = placement_index();
  idx.refresh();
  std::vector<int> cand;
  idx.query(x0, y0, x1, y1, &cand);
  for (int j : cand) {
    if (j >= np || listed[size_t(j)] || inside_listed(j, listed)) continue;
    const std::vector<RealPoint> c = outer(j);
    if (c.size() >= 3 && geo_touchP(c.data(), int(c.size()), h.data(), int(h.size())) != 0) return false;
  }
  *outline = std::move(h);
  return true;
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
      if (head_copies(i, copies.data(), heads) != 1) {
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
  const int g = n_add_main_to_group(mask.data(), c.x, c.y, lx.data(), ly.data(), ne);
  if (g < 0) return;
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
  if (heads > 1) {
    if (unit == -1) {
      int clear = 1, ok = 1;
      POLHED(&clear, ex.data(), ey.data(), &ne, &ok);
    }
    const int keep = ord_inq_ndrive();
    ord_set_ndrive(g + 1);
    int unused = 0;
    ADDHED(&unused);
    ord_set_ndrive(unit == -1 ? 0 : keep);
  }
}

}  // extern "C"
