// Insert Section: new cuts put into the middle of the cutting order. The
// elements after the rapid move picked are set aside in the insertion list,
// the new cuts are appended, and the set-aside elements come back behind them.
#include <algorithm>
#include <cmath>

#include "autocut.h"
#include "basekit.h"
#include "cutlist.h"
#include "module_ids.h"
#include "pathmod.h"
#include "pathmod_dispatch.h"
#include "pathmod_edit.h"
#include "pathmod_internal.h"
#include "viewkit.h"

namespace {

// First and last path point of an element, false when it has none.
bool ends_of(const cutl::Reader& r, const cutl::Element& e, RealPoint* first, RealPoint* last) {
  if (e.code == 0) {
    if (e.end <= e.begin) return false;
    *first = r.at(e.begin);
    *last = r.at(e.end - 1);
    return true;
  }
  if (e.path_begin < 0 || e.path_end <= e.path_begin) return false;
  *first = r.at(e.path_begin);
  *last = r.at(e.path_end - 1);
  return true;
}

}  // namespace

extern "C" {

int cut_find_rapid(float x, float y, float tol, float* ax, float* ay, float* bx, float* by) {
  cutl::Reader r;
  const auto els = r.elements();
  int found = -1;
  double best = tol;
  bool have = false;
  RealPoint prev{0, 0};
  for (const auto& e : els) {
    RealPoint first, last;
    if (!ends_of(r, e, &first, &last)) continue;
    // A lead-out's move starts where the torch is after it; a section or lead-in follows on.
    const bool starts_move = e.code == 0 || e.code == CC_LEAD_IN;
    if (have && starts_move) {
      const double dx = double(first.x) - prev.x, dy = double(first.y) - prev.y, l2 = dx * dx + dy * dy;
      if (l2 > 0) {
        const double t = ((x - prev.x) * dx + (y - prev.y) * dy) / l2;
        if (t > 0 && t < 1) {
          const double d = std::hypot(prev.x + t * dx - x, prev.y + t * dy - y);
          if (d <= best) {
            best = d;
            found = e.begin;
            if (ax) *ax = prev.x;
            if (ay) *ay = prev.y;
            if (bx) *bx = first.x;
            if (by) *by = first.y;
          }
        }
      }
    }
    prev = last;
    have = true;
  }
  return found;
}

int cut_insert_begin(float x, float y) {
  float tol = 0;
  cg_get_udist(12, &tol);
  float ax = 0, ay = 0, bx = 0, by = 0;
  const int at = cut_find_rapid(x, y, tol, &ax, &ay, &bx, &by);
  if (at < 0) {
    cd_message(1, 11169);
    return -1;
  }
  int heads = 1, below = 0;
  float distance = 0;
  cut_before_h(0, at, &heads, &below, &distance);
  float hx = bx, hy = by;
  // The via points of the rapid picked were planned for the move that is
  // split: they go with the set-aside records and are dropped when those
  // come back behind the new cuts.
  int from = at;
  while (from - 2 >= 8 && cut_xct(from - 2) == CUT23 && cut_yct(from - 2) == float(CC_VIA)) from -= 2;
  const int mode = cut_get_Inmat_mode();
  const int before = cut_inmat_before(0, from);
  cut_copy_feeds(0, 7);
  cut_reins(cut_inq_npct() - from, 0, before, heads, below, distance, ax, ay, &hx, &hy);
  // New cuts go in the module's material mode: a record says so when the
  // list stood in the other one there.
  int m = mode;
  cut_adjust(2, before, 3, mode, 5, &m);
  cut_set_Inmat_mode(mode);
  if (from < cut_get_Locd2()) {
    cut_set_Ledup(0);
    cut_set_Locd1(0);
    cut_set_Locd2(0);
  }
  cut_set_insert_state(1, ax, ay, hx, hy, 0, 0);
  cut_set_last(ax, ay);
  cut_set_click_mode(102);
  return 1;
}

int cut_insert_end(float x, float y, int how) {
  (void)x;
  (void)y;
  (void)how;
  float sx = 0, sy = 0, ex = 0, ey = 0;
  int w1 = 0, w2 = 0;
  if (!cut_get_insert_state(&sx, &sy, &ex, &ey, &w1, &w2)) return 0;
  int heads = 1, below = 0;
  float distance = 0;
  cut_before_h(0, cut_inq_npct(), &heads, &below, &distance);
  cut_insert_merge(ex, ey, heads, below);
  cut_set_insert_state(0, 0, 0, 0, 0, 0, 0);
  int differences = 0;
  n_cutnum(APP_CUT, &differences, 12);
  cut_set_click_mode(100);
  return 1;
}

}  // extern "C"

extern "C" int cut_delete_section_at(float x, float y) {
  float tol = 0;
  cg_get_udist(10, &tol);
  int contour = 0;
  float dist = 1e30f, fx = x, fy = y;
  const int part = cut_pikpar(x, y, &contour, &dist, &fx, &fy);
  if (part <= 0 || dist > tol) return -1;
  cutl::Reader r;
  for (const auto& e : r.elements()) {
    if (e.code != CC_CONTOUR || e.heads.empty() || e.heads[0].part != part || e.heads[0].second != contour) continue;
    return cut_delete_section(0, e.begin, 0, e.begin);
  }
  return -1;
}
