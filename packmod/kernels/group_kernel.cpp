// The group kernel: collecting the placements a box or polygon touches,
// making one group placement of them, and breaking group placements back
// into their parts.
#include <algorithm>
#include <cmath>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "nest_drive.h"
#include "nest_groups.h"
#include "ordflat.h"
#include "ordpick.h"
#include "outlines.h"
#include "planekit.h"

namespace packmod {
namespace {

constexpr int kNestModule = 2107;

NestHooks& hooks() { return nest_state().hooks; }

void draw(int i, int on) {
  if (hooks().draw_part) hooks().draw_part(i, on);
}

// Twice the signed area of triangle o, a, b: positive when b lies left of o to a. With o (0,0), a
// (2,0), b (0,3) it gives 6.
double cross(RealPoint o, RealPoint a, RealPoint b) {
  return double(a.x - o.x) * double(b.y - o.y) - double(a.y - o.y) * double(b.x - o.x);
}

// Only a box test with 1e-5 of slack. It says "on the segment" only for a point already found to
// be in line with a and b, as segments_meet does through its cross products.
bool on_segment(RealPoint a, RealPoint b, RealPoint p) {
  return std::min(a.x, b.x) - 1e-5f <= p.x && p.x <= std::max(a.x, b.x) + 1e-5f &&
         std::min(a.y, b.y) - 1e-5f <= p.y && p.y <= std::max(a.y, b.y) + 1e-5f;
}

// Segments ab and cd meet (touching counts).
bool segments_meet(RealPoint a, RealPoint b, RealPoint c, RealPoint d) {
  const double d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
  // A proper crossing needs strictly opposite signs on both lines. An end lying on the other
  // segment gives a product near 0 and is left to the touch test below.
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  const double eps = 1e-9;
  return (std::fabs(d1) < eps && on_segment(c, d, a)) || (std::fabs(d2) < eps && on_segment(c, d, b)) ||
         (std::fabs(d3) < eps && on_segment(a, b, c)) || (std::fabs(d4) < eps && on_segment(a, b, d));
}

// Placement i's placed outer contour.
std::vector<RealPoint> outer(int i) {
  RealPoint* c = nullptr;
  const int n = ord_getpin(i, 0, &c);
  std::vector<RealPoint> v;
  if (c && n > 0) v.assign(c, c + n);
  // ord_getpin's buffer is released here, so the points must be copied out first.
  utl_free(c);
  return v;
}

// Zero counts as a group as well as negative values.
bool is_group(int i) { return ord_inq_locin(i) <= 0; }

// The outline and the polygon x, y (n points) meet: they cross or touch, or
// one lies inside the other (TOUCH answers other than 0).
bool meets(const std::vector<RealPoint>& c, const float* x, const float* y, int n) {
  // Also covers the empty contour that outer() returns when there are no points.
  if (c.size() < 3) return false;
  std::vector<float> cx, cy;
  for (const RealPoint& p : c) cx.push_back(p.x), cy.push_back(p.y);
  const int m = int(c.size());
  int t = 0;
  TOUCH(cx.data(), cy.data(), &m, x, y, &n, &t);
  return t != 0;
}

// Some placement lying (at any depth) in a hole of placement i is cut;
// the cut placements' hosts are marked once per call.
std::vector<char> hosts_of_cut() {
  const int np = ord_inq_nparts();
  std::vector<char> mark(static_cast<size_t>(np), 0);
  for (int j = 0; j < np; ++j) {
    if (ord_inq_kutnum(j) == 0) continue;
    // ord_inq_intin gives the host's number counted from 1, while the arrays count from 0. A cut
    // placement 5 in a hole of 3, itself in a hole of 1, marks entries 2 and 0. The guard ends the
    // walk should the hosts form a ring.
    for (int h = ord_inq_intin(j), guard = 0; h >= 1 && h <= np && guard < np; h = ord_inq_intin(h - 1), ++guard) {
      // A marked host had its own hosts marked by an earlier walk, so the rest of the chain is
      // done.
      if (mark[size_t(h - 1)]) break;
      mark[size_t(h - 1)] = 1;
    }
  }
  return mark;
}

// Looks one level deep only: a placement counts when i is its direct host.
bool has_inner(int i) {
  for (int j = 0; j < ord_inq_nparts(); ++j)
    if (ord_inq_intin(j) == i + 1) return true;
  return false;
}

void show_rubber(const float* x, const float* y, int n, int on) {
  if (hooks().draw_outline) hooks().draw_outline(on, x, y, n);
}

}  // namespace
}  // namespace packmod

using namespace packmod;

extern "C" {

// Counts placements, not crossing points: the first edge met ends the search of that contour. A
// segment wholly inside a contour meets no edge and is not counted.
void GRXXLN(float* x1, float* y1, float* x2, float* y2, int* count) {
  if (!count) return;
  *count = 0;
  if (!x1 || !y1 || !x2 || !y2) return;
  const RealPoint a{*x1, *y1}, b{*x2, *y2};
  PlacementIndex& idx = placement_index();
  idx.refresh();
  std::vector<int> cand;
  idx.query(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), &cand);
  for (int i : cand) {
    if (i >= ord_inq_nparts()) continue;
    const std::vector<RealPoint> c = outer(i);
    for (size_t k = 0; k + 1 < c.size(); ++k) {
      if (segments_meet(a, b, c[k], c[k + 1])) {
        ++*count;
        break;
      }
    }
  }
}

// Fills list with placement numbers from 1. A refusal stops the collecting but leaves count and
// the entries found so far, so callers must look at error first.
void n_grlbox(int mode, int* count, const float* x, const float* y, int n, int* state, int* list, int room,
              int* error) {
  int dummy_count = 0, dummy_state = 0, dummy_error = 0;
  if (!count) count = &dummy_count;
  if (!state) state = &dummy_state;
  if (!error) error = &dummy_error;
  *count = 0;
  *error = 0;
  *state = 0;
  if (!x || !y || n < 3 || !list || room <= 0) {
    *error = 1;
    return;
  }
  const int limit = mode > 1 ? kGroupSelectLimitAuto : kGroupSelectLimit;
  float bx0, by0, bx1, by1;
  PARBOX(x, y, &n, &bx0, &by0, &bx1, &by1);
  PlacementIndex& idx = placement_index();
  idx.refresh();
  std::vector<int> cand;
  idx.query(bx0, by0, bx1, by1, &cand);
  // Highest index first: candidates 2, 7, 4 are handled as 7, 4, 2, and the list keeps that order.
  std::sort(cand.rbegin(), cand.rend());
  const std::vector<char> cut_inside = hosts_of_cut();
  for (int i : cand) {
    if (i >= ord_inq_nparts()) continue;
    const float r = ord_radall(i), xi = ord_xin(i), yi = ord_yin(i);
    // Cheap rejection by the radius about the insertion point, before the contour is fetched: x 10
    // with radius 3 cannot reach a box starting at 14.
    if (xi + r < bx0 || xi - r > bx1 || yi + r < by0 || yi - r > by1) continue;
    if (!meets(outer(i), x, y, n)) continue;
    if (is_group(i)) {
      nest_message(1, 2379);
      *error = 1;
      break;
    }
    if (ord_inq_kutnum(i) != 0) {
      nest_message(1, 2387);
      *error = 1;
      break;
    }
    // Placements in holes are not listed themselves. The test stands after the group and cut
    // checks, so a touched one of either kind still stops the selection.
    if (ord_inq_intin(i) >= 1) continue;
    // Catches cut placements in this one's holes that the polygon itself does not touch.
    if (cut_inside[size_t(i)]) {
      nest_message(1, 2387);
      *error = 1;
      break;
    }
    // Tested before the write, so list never receives more than room entries.
    if (*count + 1 > limit || *count + 1 > room) {
      nest_message(1, 11147);
      *error = 1;
      break;
    }
    list[(*count)++] = i + 1;
  }
  if (*count == 0) *error = 1;
  show_rubber(x, y, n, 0);
  if (*error != 1) {
    // CURSM takes pointers, so it gets local copies; only its change to state reaches the caller.
    int sel = 100, kind = 0, drv = ord_inq_ndrive(), cm = n_get_kurmod(), kont = ord_inq_kont();
    float lx = x[n - 1], ly = y[n - 1], yup = ord_get_yuplim();
    CURSM(&sel, state, &kind, &drv, &lx, &ly, &yup, &cm, &kont);
  }
}

void GRLBOX(int* mode, int* count, float* x, float* y, int* n, int* state, int* list, int* error) {
  // The list has room for every placement or the selection limit, whichever
  // is larger.
  const int room = std::max(ord_inq_nparts(), kGroupSelectLimit);
  n_grlbox(mode ? *mode : 0, count, x, y, n ? *n : 0, state, list, room, error);
}

// Every refusal comes before n_add_main_to_group, so created stays 0 and the placements stay
// ungrouped.
void GRPBOX(int* mode, int* count, int* list, int* created) {
  if (created) *created = 0;
  if (!count || !list || *count <= 0) return;
  const int np = ord_inq_nparts();
  const int m = mode ? *mode : 0;
  std::vector<int> picked;
  for (int k = 0; k < *count; ++k)
    if (list[k] >= 1 && list[k] <= np) picked.push_back(list[k] - 1);
  if (picked.empty()) return;
  // One placement alone makes a group only when another lies in one of its holes.
  if (picked.size() == 1 && !has_inner(picked[0])) {
    nest_message(1, 2382);
    return;
  }
  if (ord_inq_ndrive() >= 1) {
    nest_message(1, 2392);
    return;
  }
  for (int i : picked) {
    if (is_group(i)) {
      nest_message(1, 2379);
      return;
    }
    if (ord_inq_kutnum(i) != 0) {
      nest_message(1, 2387);
      return;
    }
  }
  // Modes from 2 up run only the checks above and create nothing.
  if (m >= 2) return;
  float xmin = 1e6f, ymin = 1e6f, xmax = -1e6f, ymax = -1e6f;
  for (int i : picked) {
    float a = 1e6f, b = 1e6f, c = -1e6f, d = -1e6f;
    ord_getpin_lim(i, 0, &a, &b, &c, &d);
    xmin = std::min(xmin, a);
    ymin = std::min(ymin, b);
    xmax = std::max(xmax, c);
    ymax = std::max(ymax, d);
  }
  const float e = 0.1f;
  // The sides are tested 0.1 outside the box, because touching counts as meeting: a picked part
  // ending exactly at xmax 50 is not met by the line at 50.1.
  float sides[4][4] = {{xmin, ymin - e, xmax, ymin - e},
                       {xmax + e, ymin, xmax + e, ymax},
                       {xmax, ymax + e, xmin, ymax + e},
                       {xmin - e, ymax, xmin - e, ymin}};
  int crossings = 0;
  for (auto& s : sides) {
    int c = 0;
    GRXXLN(&s[0], &s[1], &s[2], &s[3], &c);
    crossings += c;
  }
  float rx[5] = {xmin, xmax, xmax, xmin, xmin}, ry[5] = {ymin, ymin, ymax, ymax, ymin};
  if (crossings >= 1) {
    show_rubber(rx, ry, 5, 1);
    nest_message(1, 2384);
    show_rubber(rx, ry, 5, 0);
    return;
  }
  const float xc = 0.5f * (xmin + xmax), yc = 0.5f * (ymin + ymax);
  // Half the box diagonal: a 30 by 40 box gives 25. Below, a placement whose circle does not reach
  // this one is skipped without fetching its contour.
  const float R = float(geo_distan(xc, yc, xmin, ymin));
  // 2 marks a picked placement, 1 another one found in the box, 0 one that stays out. Both nonzero
  // kinds are erased and handed to the grouping.
  std::vector<int> flags(static_cast<size_t>(np), 0);
  for (int i : picked) flags[size_t(i)] = 2;
  PlacementIndex& idx = placement_index();
  idx.refresh();
  std::vector<int> cand;
  idx.query(xmin, ymin, xmax, ymax, &cand);
  for (int i : cand) {
    if (i >= np || flags[size_t(i)] || ord_inq_intin(i) >= 1) continue;
    if (geo_distan(ord_xin(i), ord_yin(i), xc, yc) >= ord_radall(i) + R) continue;
    if (!meets(outer(i), rx, ry, 5)) continue;
    if (is_group(i)) {
      nest_message(1, 2381);
      return;
    }
    flags[size_t(i)] = 1;
  }
  const int heads = ord_inq_nesheds();
  if (heads > 1) {
    int check = 0, five = 5, ok = 1;
    POLHED(&check, rx, ry, &five, &ok);
    if (!ok) return;
  }
  float lx[5], ly[5];
  for (int k = 0; k < 5; ++k) {
    // The outline is passed relative to the box centre: with x from 10 to 40 the centre is 25 and
    // the corners lie at -15 and 15.
    lx[k] = rx[k] - xc;
    ly[k] = ry[k] - yc;
  }
  for (int i = np - 1; i >= 0; --i)
    if (flags[size_t(i)]) draw(i, 0);
  const int g = n_add_main_to_group(flags.data(), xc, yc, lx, ly, 5);
  if (g < 0) return;
  if (created) *created = g + 1;
  draw(g, 0);
  draw(g, 1);
  if (heads > 1) {
    int clear = 1, five = 5, ok = 1;
    POLHED(&clear, rx, ry, &five, &ok);
    // The new group placement stays the last one.
    if (created) *created = ord_inq_nparts();
    // ADDHED is given no placement number, so the new group is made the driven placement for the
    // call and released afterwards.
    ord_set_ndrive(ord_inq_nparts());
    int unused = 0;
    ADDHED(&unused);
    ord_set_ndrive(0);
  }
  nest_message(0, 2370);
}

void BRKGUP(int* n, float*, float*, int* flag) {
  if (!n || *n < 1 || *n > ord_inq_nparts()) return;
  const int i = *n - 1;
  if (!is_group(i)) return;
  // Erased before the break, while index i still means the group. A null flag draws like a nonzero
  // one.
  if (!flag || *flag) draw(i, 0);
  // The result is the index of the first freed part; those from there to the end are drawn.
  const int first = n_break_group(i);
  if (first < 0) return;
  if (!flag || *flag)
    for (int j = first; j < ord_inq_nparts(); ++j) draw(j, 1);
}

void BRKSAM(float* x, float* y) {
  if (!x || !y) return;
  // A negative driven number is made positive first, since same() accepts only numbers from 1 up:
  // -3 becomes 3.
  if (ord_inq_ndrive() < 0) ord_set_ndrive(-ord_inq_ndrive());
  int hit = 0;
  ord_pikdn(kNestModule, *x, *y, &hit);
  if (hit < 1 || hit > ord_inq_nparts() || !is_group(hit - 1)) return;
  const int g = ord_inq_locgin(hit - 1);
  auto same = [&](int num) { return num >= 1 && num <= ord_inq_nparts() && is_group(num - 1) && ord_inq_locgin(num - 1) == g; };
  // All placements of the group are broken together, so one of them being driven, or being the
  // solid one, refuses the whole call.
  if (same(ord_inq_ndrive())) {
    nest_message(1, 2399);
    return;
  }
  if (ord_inq_nsolid() > 0 && same(ord_inq_nsolid())) {
    nest_message(1, 2386);
    return;
  }
  float zx = 0, zy = 0;
  int one = 1;
  // Counting down keeps parts that a break adds at the end out of the indexes still to be visited.
  for (int j = ord_inq_nparts() - 1; j >= 0; --j) {
    if (!is_group(j) || ord_inq_locgin(j) != g) continue;
    int num = j + 1;
    BRKGUP(&num, &zx, &zy, &one);
  }
}

}  // extern "C"
