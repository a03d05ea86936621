// Nesting for several torch heads: one strip per head, the parts placed in
// the first strip and one copy of each in every further strip, shifted by
// the head distance in y.
#include <algorithm>
#include <cmath>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "nest_drive.h"
#include "ordflat.h"
#include "ordpick.h"
#include "outlines.h"
#include "planekit.h"

namespace packmod {
namespace {

constexpr int kNestModule = 2107;

// Owns a point list handed out by ord_getpin or ord_getdrv and frees it at the end of the scope,
// also on early returns. It must not be copied, as both copies would free the same list.
struct FreePts {
  RealPoint* p = nullptr;
  int n = 0;
  ~FreePts() { utl_free(p); }
};

// First point of placement i's outer contour.
bool first_point(int i, float* x, float* y) {
  FreePts c;
  c.n = ord_getpin(i, 0, &c.p);
  if (c.n < 1) return false;
  *x = c.p[0].x;
  *y = c.p[0].y;
  return true;
}

float margin() { return ord_get_offplt() - ord_get_offdrv(); }

// The plate's height within its margins (less the drive offset, which the
// first strip adds) shared among the heads: the distance between the heads.
// One head, or no plate to share, gives 0.
void divide_plate(int* heads, float* distance) {
  if (!heads || !distance) return;
  *heads = std::max(1, *heads);
  *distance = 0;
  if (*heads == 1 || !ord_is_order() || ord_inq_nplt() == 0) return;
  float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  ord_getopl_lim(&xmin, &ymin, &xmax, &ymax);
  // A plate 1000 high with margin 10 and drive offset 5 leaves 1000 - 20 - 5 = 975, so three heads
  // stand 325 apart. A result that is not finite or not above 0 leaves the distance at 0.
  const float usable = (ymax - ymin) - 2 * margin() - ord_get_offdrv();
  if (std::isfinite(usable) && usable > 0) *distance = usable / float(*heads);
}

// The initialiser runs when the program's static objects are set up and registers divide_plate as
// the hook; the flag exists only to trigger that call.
const bool g_divhed_set = [] {
  krn_set_divhed(divide_plate);
  return true;
}();

// Placements (from 0) whose outer contour's first point lies inside the
// polygon (moved up by dy).
std::vector<int> inside_polygon(const std::vector<RealPoint>& poly, float dy) {
  std::vector<RealPoint> p = poly;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (RealPoint& q : p) {
    q.y += dy;
    x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
  }
  PlacementIndex& idx = placement_index();
  idx.refresh();
  std::vector<int> cand, out;
  // The index narrows the search to the polygon's bounding box; the exact test on the contour's
  // first point follows. The index is refreshed beforehand because placements may have been added
  // or removed since its last use.
  idx.query(x0, y0, x1, y1, &cand);
  for (int i : cand) {
    float fx, fy;
    if (first_point(i, &fx, &fy) && geo_inpoly(fx, fy, p.data(), int(p.size()))) out.push_back(i);
  }
  // Ascending order lets POLHED remove from the back without disturbing the numbers still to come.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace
}  // namespace packmod

using namespace packmod;

extern "C" {

void n_head_lines(int module, int colour, int heads, float fixed, float ydist) {
  if (module != kNestModule) return;
  auto& h = nest_state().hooks;
  if (!h.draw_line) return;
  float xmin, ymin, xmax, ymax;
  ord_getopl_lim(&xmin, &ymin, &xmax, &ymax);
  const float m = margin();
  if (fixed >= 0.5f) {
    // In the fixed case the strips are measured down from the plate's top and only one line is
    // drawn: with ymax 1000, margin 5, three heads and ydist 300 it lies at 1000 - 5 - 600 = 395.
    const float y = ymax - m - float(heads - 1) * ydist;
    if (y >= m) h.draw_line(y, xmin, xmax, colour ? 13 : 7);
    return;
  }
  const float y = ymin + ord_get_offdrv() * 0.5f + m + ydist;
  h.draw_line(y, xmin, xmax, colour ? 13 : 7);
  // Together with the line above this gives heads - 1 lines, one between each pair of neighbouring
  // strips.
  if (heads != 2)
    for (int k = 1; k <= heads - 2; ++k) h.draw_line(y + float(k) * ydist, xmin, xmax, colour ? 14 : 7);
}

void n_heads_setup(int* mode, int* heads, float* fixed, float* ydist, int* draw) {
  if (!mode || !heads || !fixed || !ydist) return;
  // Mode 3 stores the caller's values in the order; other modes read the order's values back into
  // the arguments, and a single head forces both distances to 0.
  if (*mode == 3) {
    ord_set_nesheds(*heads);
    ord_set_xynshead(*fixed, *ydist);
  } else {
    *heads = std::max(1, ord_inq_nesheds());
    ord_inq_xynshead(fixed, ydist);
    if (*heads == 1) {
      *fixed = 0;
      *ydist = 0;
      ord_set_nesheds(1);
      ord_set_xynshead(0, 0);
    }
  }
  float xmin, ymin, xmax, ymax;
  ord_getopl_lim(&xmin, &ymin, &xmax, &ymax);
  const float m = margin();
  // The limit is the top of the first strip: the whole plate for one head, otherwise the y of the
  // first line n_head_lines draws. POLHED relies on it to tell first-strip parts from copies, so
  // both formulas must stay alike.
  ord_set_yhedlim(ymax);
  ord_addplt(m, kNestModule);
  if (*heads > 1) {
    // Measured from the plate's lowest y (0 on rectangular plates).
    ord_set_yhedlim(*fixed >= 0.5f ? ymax - m - float(*heads - 1) * *ydist
                                   : ymin + ord_get_offdrv() * 0.5f + *ydist + m);
    // Here 0 asks for the lines; a null draw or another value leaves them out.
    if (draw && *draw == 0) n_head_lines(kNestModule, 1, *heads, *fixed, *ydist);
  }
}

void ADDHED(int*) {
  const int h = ord_inq_nesheds();
  const int drv = ord_inq_ndrive();
  if (h <= 1 || drv < 1 || drv > ord_inq_nparts()) return;
  float xs = 0, ys = 0;
  ord_inq_xynshead(&xs, &ys);
  const int d = drv - 1;
  const float x = ord_xin(d), y = ord_yin(d), a = ord_get_angin(d);
  const int u = ord_inq_locin(d), g = ord_inq_locgin(d), m = ord_inq_mirin(d), days = ord_inq_idays(d);
  const int pave = ord_inq_inpave(d), host = ord_inq_intin(d);
  for (int k = 1; k < h; ++k) {
    auto* p = new NPart;
    p->setLocin(u);
    p->setLocgin(g);
    p->setIn(x, y + float(k) * ys);
    p->setAngin(a);
    p->setMirin(m);
    p->setIdays(days);
    p->setKutnum(0);
    ord_AddNestPart(p);
    const int c = ord_inq_nparts() - 1;
    int copy_host = 0;
    if (host >= 1 && host <= ord_inq_nparts()) {
      const float hx = ord_xin(host - 1), hy = ord_yin(host - 1) + float(k) * ys;
      const int hu = ord_inq_locin(host - 1);
      // A copy of a part lying in a hole belongs in the hole of the host's copy, found as the same
      // part number k head distances above the host: host at y 100, ys 300 and k = 2 looks at y
      // 700. If the host has no copy there, the part copy gets host 0.
      for (int j = 0; j < ord_inq_nparts() && !copy_host; ++j)
        if (j != c && ord_inq_locin(j) == hu && std::fabs(ord_xin(j) - hx) <= 0.01f &&
            std::fabs(ord_yin(j) - hy) <= 0.01f)
          copy_host = j + 1;
    }
    ord_set_intin(c, copy_host);
    ord_set_ntran(c, 1);
    ord_set_inpave(c, pave);
    auto& hk = nest_state().hooks;
    if (hk.draw_part) hk.draw_part(c, 1);
  }
  ord_set_ndrive(0);
}

void CHKHED(int* n, int* list, int* heads, int* ok) {
  if (ok) *ok = 0;
  // *heads carries the list's room in and the head count out, so the room must be read before it
  // is overwritten; callers have to set it again before another call.
  const int room = heads && *heads > 0 ? *heads : 0;
  const int h = std::max(1, ord_inq_nesheds());
  if (heads) *heads = h;
  if (h < 2) {
    if (ok) *ok = 1;
    return;
  }
  const int i = n ? *n - 1 : -1;
  if (!list || i < 0 || i >= ord_inq_nparts()) return;
  float xs = 0, ys = 0;
  ord_inq_xynshead(&xs, &ys);
  const float x = ord_xin(i), y = ord_yin(i), a = ord_get_angin(i);
  const int u = ord_inq_locin(i), g = ord_inq_locgin(i), m = ord_inq_mirin(i);
  PlacementIndex& idx = placement_index();
  idx.refresh();
  std::vector<int> near;
  // A copy stands where ADDHED put it (within a tenth): the same part (or
  // group), pose and mirror, k head distances higher.
  const float r = ord_radall(i) + 0.2f;
  int complete = 1;
  for (int k = 1; k < h; ++k) {
    if (k > room) {  // no room in the caller's list: the copies count as incomplete
      complete = 0;
      break;
    }
    list[k - 1] = 0;
    const float cy = y + float(k) * ys;
    idx.query(x - r, cy - r, x + r, cy + r, &near);
    // Sorted so that the lowest number is reported when several placements match.
    std::sort(near.begin(), near.end());
    for (int j : near) {
      if (j == i || j >= ord_inq_nparts() || ord_inq_locin(j) != u || ord_inq_locgin(j) != g ||
          ord_inq_mirin(j) != m)
        continue;
      if (std::fabs(ord_xin(j) - x) <= 0.1f && std::fabs(ord_yin(j) - cy) <= 0.1f &&
          std::fabs(ord_get_angin(j) - a) <= 0.01f) {
        list[k - 1] = j + 1;
        break;
      }
    }
    if (!list[k - 1]) complete = 0;
  }
  if (ok) *ok = complete;
}

void DELHED(int* n, int* list, int* k) {
  if (!n || !list || !k) return;
  const int h = ord_inq_nesheds();
  // Fixed before the loop, because *k is overwritten there with the slot last handled.
  const int len = std::min(*k, h - 1);
  for (int rep = 0; rep < h - 1; ++rep) {
    int at = -1;
    for (int j = 0; j < len; ++j)
      if (list[j] >= 1 && list[j] <= ord_inq_nparts() && (at < 0 || list[j] > list[at])) at = j;
    // Entries that name no placement are passed over.
    if (at < 0) return;
    // The highest number goes first, so the lower ones left in the list stay valid. A removal
    // below *n moves that placement down too: with *n = 5 and copies 3 and 9, 9 changes nothing
    // and 3 makes it 4.
    int p = list[at], zero = 0, refused = 0;
    list[at] = 0;
    *k = at + 1;
    BACKIT(&p, &zero, &refused);
    if (p < *n) --*n;
  }
}

void POLHED(int* mode, float* x, float* y, int* n, int* ok) {
  if (!ok) return;
  *ok = 1;
  if (!mode || !x || !y || !n || *n < 3) return;
  const int h = ord_inq_nesheds();
  float xs = 0, ys = 0;
  ord_inq_xynshead(&xs, &ys);
  std::vector<RealPoint> poly(static_cast<size_t>(*n));
  for (int i = 0; i < *n; ++i) poly[size_t(i)] = RealPoint{x[i], y[i]};
  if (*mode == 1) {
    for (int k = 1; k < h; ++k) {
      // Only the further strips are cleared, as k starts at 1. The search is repeated for each
      // strip because the removals before it have changed the numbers.
      std::vector<int> in = inside_polygon(poly, float(k) * ys);
      // Removed from the highest number down; the last placement stays.
      for (auto it = in.rbegin(); it != in.rend(); ++it) {
        if (*it >= ord_inq_nparts() - 1) continue;
        int p = *it + 1, zero = 0, refused = 0;
        BACKIT(&p, &zero, &refused);
      }
    }
    return;
  }
  const float d = 0.25f;
  int cap = *n * 12 + 40, on = cap, err = 0;
  std::vector<float> ox(static_cast<size_t>(cap)), oy(static_cast<size_t>(cap));
  TRYOFF(&d, x, y, n, ox.data(), oy.data(), &on, &err);
  std::vector<RealPoint> big;
  // The polygon itself serves when the offset fails or leaves fewer than three points.
  if (err == 0 && on >= 3) {
    for (int i = 0; i < on; ++i) big.push_back(RealPoint{ox[size_t(i)], oy[size_t(i)]});
  } else {
    big = poly;
  }
  size_t first = 0;
  for (int k = 1; k <= std::max(h, 1); ++k) {
    // Each strip must hold as many placements inside the shifted polygon as the first one. This
    // quick test cannot tell which parts they are, so CHKHED looks for the actual copies
    // afterwards.
    const size_t c = inside_polygon(big, float(k - 1) * ys).size();
    if (k == 1) first = c;
    if (c != first) {
      *ok = 0;
      nest_message(1, 11198);
      return;
    }
  }
  if (h < 2) return;
  std::vector<int> list(size_t(h), 0);
  for (int i : inside_polygon(big, 0)) {
    float fx, fy;
    // A first point above the limit belongs to a further strip. Such a placement is itself a copy,
    // and asking for copies above it would fail wrongly.
    if (!first_point(i, &fx, &fy) || fy > ord_get_yhedlim()) continue;
    int n = i + 1, room = h, complete = 0;
    CHKHED(&n, list.data(), &room, &complete);
    if (!complete) {
      *ok = 0;
      nest_message(1, 11198);
      return;
    }
  }
}

void n_head_check(int* failed, int* list) {
  if (!failed) return;
  *failed = 0;
  const int h = ord_inq_nesheds();
  const int drv = ord_inq_ndrive();
  if (h <= 1 || drv < 1 || drv > ord_inq_nparts()) return;
  float xs = 0, ys = 0;
  ord_inq_xynshead(&xs, &ys);
  FreePts D;
  D.n = ord_getdrv(&D.p);
  if (D.n < 3) return;
  std::vector<RealPoint> up(D.p, D.p + D.n);
  // The driven part must clear its own copy one head distance up, with the drive offset allowed on
  // top. With ys 300 and offset 5, a rectangle 310 high fails, since its copy starts at 305, below
  // its top.
  for (RealPoint& q : up) q.y += ord_get_offdrv() + ys;
  if (geo_touchP(D.p, D.n, up.data(), D.n) != 0) {
    nest_message(1, 2371);
    *failed = 1;
    return;
  }
  // The copies are tested 0.01 smaller, so that a copy resting at the part
  // distance from a neighbour counts as clear.
  std::vector<float> dx(static_cast<size_t>(D.n)), dy(static_cast<size_t>(D.n));
  for (int i = 0; i < D.n; ++i) dx[size_t(i)] = D.p[i].x, dy[size_t(i)] = D.p[i].y;
  const float d = 0.01f;
  int cap = D.n * 12 + 40, on = cap, err = 0;
  std::vector<float> ox(static_cast<size_t>(cap)), oy(static_cast<size_t>(cap));
  TRYIFF(&d, dx.data(), dy.data(), &D.n, ox.data(), oy.data(), &on, &err);
  // An outline that cannot be shrunk is tested at full size.
  if (err != 0 || on < 3) {
    on = D.n;
    ox = dx;
    oy = dy;
  }
  const int npl = ord_get_nopl();
  std::vector<float> px(size_t(std::max(npl, 0) + 10)), py(size_t(std::max(npl, 0) + 10));
  int pn = 0;
  float bx0, by0, bx1, by1;
  ord_getopl(px.data(), py.data(), &pn, &bx0, &by0, &bx1, &by1);
  pn = std::min(pn, npl);
  std::vector<RealPoint> plate;
  for (int i = 0; i < pn; ++i) plate.push_back(RealPoint{px[size_t(i)], py[size_t(i)]});
  PlacementIndex& idx = placement_index();
  idx.refresh();
  std::vector<int> cand;
  for (int k = 1; k < h; ++k) {
    if (list) list[k - 1] = 0;
    std::vector<RealPoint> c(static_cast<size_t>(on));
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < on; ++i) {
      c[size_t(i)] = RealPoint{ox[size_t(i)], oy[size_t(i)] + float(k) * ys};
      x0 = std::min(x0, c[size_t(i)].x), y0 = std::min(y0, c[size_t(i)].y);
      x1 = std::max(x1, c[size_t(i)].x), y1 = std::max(y1, c[size_t(i)].y);
    }
    // The copy must lie wholly inside the plate, which is the answer -1 with the copy as first
    // outline; the first-point test confirms it. A plate of fewer than three points fails.
    bool bad = pn < 3 || geo_touchP(c.data(), on, plate.data(), pn) != -1 ||
               !geo_inpoly(c[0].x, c[0].y, plate.data(), pn);
    if (!bad) {
      idx.query(x0, y0, x1, y1, &cand);
      std::sort(cand.begin(), cand.end());
      for (int j : cand) {
        // The driven placement was already tested against its copy above.
        if (j + 1 == drv) continue;
        FreePts o;
        o.n = ord_getpin(j, 0, &o.p);
        if (o.n >= 3 && geo_touchP(c.data(), on, o.p, o.n) != 0) {
          // The entry names the lowest-numbered part hit, and stays 0 when the plate is the
          // reason. The check ends at the first failing copy, so entries for later copies are not
          // written.
          if (list) list[k - 1] = j + 1;
          bad = true;
          break;
        }
      }
    }
    if (bad) {
      nest_message(1, 2371);
      *failed = 1;
      return;
    }
  }
}

}  // extern "C"
