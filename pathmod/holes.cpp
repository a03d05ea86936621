// Little holes cut as circles with the small-holes lead descriptor (class 3).
#include <cmath>
#include <vector>

#include "autocut.h"
#include "basekit.h"
#include "cutlist.h"
#include "leads.h"
#include "module_ids.h"
#include "ordflat.h"
#include "pathmod.h"
#include "pathmod_internal.h"
#include "pathmod_ui.h"
#include "prefkit.h"

namespace {

// A negative value marks the offset as not read yet, so the getter fetches user value 41 on first
// use and keeps it. Setting a negative offset makes the next call fetch it again.
float g_entry_offset = -2;
constexpr double kHalfPi = 1.5707963267948966;

// Lead kinds that a little hole does not accept; the lead-in and the lead-out descriptor are both
// tested against this list.
bool bad_kind(int k) { return k == 5 || k == 6 || k == 8 || k == 9 || k == 13 || k == 17; }

}  // namespace

extern "C" {

float get_auto_entr_off(void) {
  if (g_entry_offset < 0) g_entry_offset = get_UserRealValue(41, nullptr);
  return g_entry_offset;
}
void set_auto_entr_off(float v) { g_entry_offset = v; }

// On entry (x, y) only gives the direction from the hole's centre to the start point; on success
// it is replaced by the point where the circle cut ends. Mode 4 cuts nothing here and passes the
// hole on to the duplication.
void cut_little_hole(int hole, int side, int mode, int material, float* x, float* y, int* found, int* error) {
  (void)material;
  // Failure is assumed from the start, so the early returns below need not set the error; only the
  // last line of a finished cut clears it.
  if (error) *error = 1;
  if (found) *found = 0;
  const int automatic = get_auto_cut_flag();
  const bool quiet = automatic != 0;
  auto refuse = [&](long message) {
    if (!quiet) cd_message(1, message);
  };
  int nholes = 0;
  LITTLEHOLE* table = get_Holes(&nholes);
  // The index is checked before the record is read, in every run.
  if (!table || hole < 0 || hole >= nholes || !x || !y) {
    refuse(11151);
    return;
  }
  LITTLEHOLE& h = table[hole];
  if (mode == 4) {
    int state = h.state, flag = 0, new_index = -1;
    // The state goes in as a local copy, so the duplication cannot change the table's record
    // through this pointer. Its flag becomes the error, and 0 means found.
    duplicate_little_holes(&state, side, &new_index, &flag, quiet ? 1 : 0);
    if (found) *found = flag == 0 ? 1 : 0;
    if (error) *error = flag;
    return;
  }
  if (!(h.radius > 0)) return;  // no circle to cut
  if (automatic) cut_mark_little_hole(hole, h.x, h.y, h.radius, 10);  // being tried
  const int dword = cut_inq_cutinout_direct(3, APP_CUT);
  // Code 2 and negative codes give -1, the rest 1. The sign turns the tangent and the gap angle
  // together, so both follow the cutting direction.
  const int dir = dword == 2 ? -1 : (dword < 0 ? -1 : 1);
  if (bad_kind(cut_inq_cutinout_type(3, 0, APP_CUT))) {
    refuse(11033);
    return;
  }
  if (bad_kind(cut_inq_cutinout_type(3, 1, APP_CUT))) {
    refuse(11034);
    return;
  }
  // The list length before anything is written; a failed lead-out cuts the list back to it.
  const int mark = cut_inq_npct();
  const float r = h.radius;
  float gap = get_cutout_gap(3, r);
  double gap_angle = 0;
  // The gap is a length along the arc, so dividing by the radius gives radians: gap 2 on radius 10
  // is 0.2. A gap within 0.01 is set to exactly 0, so the sign tests below see a plain full
  // circle.
  if (std::fabs(gap) > 0.01f) gap_angle = double(gap) / r * dir;
  else gap = 0;
  // Gap or overlap may cover a quarter turn at most: gap 2 on radius 1 is 2 radians and is
  // refused.
  if (std::fabs(gap_angle) > kHalfPi) {
    refuse(11177);
    return;
  }
  // A state of 0 or more is the list position of an earlier cut of this hole, so the hole is not
  // cut twice.
  if (h.state >= 0) {
    refuse(11151);
    return;
  }
  int heads = 1, below = 0;
  float distance = 0;
  cut_before_h(0, cut_inq_npct(), &heads, &below, &distance);
  const int part_number = h.part + 1;
  // Parts count from 1 and holes go below zero: item 0 is contour -1, item 3 is contour -4.
  const int contour = -1 - h.item;
  if (!point_is_correct_for_heads(part_number, contour, *x, *y, heads < 1 ? 1 : heads, below)) {
    refuse(11194);
    return;
  }
  // Start on the circle where the radius through (x, y) meets it.
  double a0 = std::atan2(double(*y) - h.y, double(*x) - h.x);
  // A point practically on the centre gives no usable direction, so the cut starts at angle 0.
  if (std::hypot(double(*x) - h.x, double(*y) - h.y) < 1e-6) a0 = 0;
  const float sx = float(h.x + r * std::cos(a0)), sy = float(h.y + r * std::sin(a0));
  // Unit tangent in the direction of travel: at angle 0 it is (0, 1) for dir 1 and (0, -1) for dir
  // -1.
  auto tangent = [&](double a) {
    return RealPoint{float(-std::sin(a) * dir), float(std::cos(a) * dir)};
  };
  const RealPoint t0 = tangent(a0);
  const double a1 = a0 - gap_angle;  // the end: short of the start (gap) or past it (overlap)
  const float ex = float(h.x + r * std::cos(a1)), ey = float(h.y + r * std::sin(a1));
  std::vector<RealPoint> circle;
  circle.push_back({sx, sy});
  // An arc takes the marker, (radius, direction), the centre and the end point after its start. A
  // gap needs one partial arc; otherwise a full circle (marker value 1) returns to the start, and
  // an overlap adds a second arc from there to the end.
  if (gap > 0) {
    circle.push_back({FLARC, 0});
    circle.push_back({r, float(dir)});
    circle.push_back({h.x, h.y});
    circle.push_back({ex, ey});
  } else {
    circle.push_back({FLARC, 1});
    circle.push_back({r, float(dir)});
    circle.push_back({h.x, h.y});
    circle.push_back({sx, sy});
    if (gap < 0) {
      circle.push_back({FLARC, 0});
      circle.push_back({r, float(dir)});
      circle.push_back({h.x, h.y});
      circle.push_back({ex, ey});
    }
  }
  RealPoint pts[16];
  int n = 5;
  // Nothing has been written yet, so a lead-in that cannot be built needs no undoing.
  if (cut_build_tchub(dir, 1, sx, sy, t0.x, t0.y, -1, circle.data(), &n, pts) < 0) return;
  if (automatic && automatic != 2 && get_auto_entr_off() > 0.01f) {
    for (int k = 1; k < n; ++k) {
      if (vx_is_arc_marker(pts[k].x)) {
        // Together with the loop's own step this passes over the marker, radius and centre
        // entries, which are not path positions, and lands on the arc's end point.
        k += 2;
        continue;
      }
      int c = 0;
      float dist = 0, fx = 0, fy = 0;
      if (cut_pikpar(pts[k].x, pts[k].y, &c, &dist, &fx, &fy) != 0) {
        return;  // a lead point on a part: not cut (error 1)
      }
    }
  }
  const int kut = ord_inq_kutnum(h.part);
  std::vector<int> kutnums;
  // The numbers of all parts are kept, not just this one's, so that the undo below can put back
  // the whole set.
  for (int i = 0; i < ord_inq_nparts(); ++i) kutnums.push_back(ord_inq_kutnum(i));
  n_set_tchub(1, &pts[0].x, n, t0.x, t0.y, r);
  cut_listxy(CUT23, float(CC_CONTOUR));
  const int pair = cut_inq_npct();
  cut_listxy(float(part_number), float(contour));
  cut_lstheads(part_number, contour, heads < 1 ? 1 : heads, below, distance, 5);
  ord_set_kutnum(h.part, kut + 1);
  float method = 3;
  n_get_CIO_sel_method(1, 1, &method);
  cut_listxy(method, dir > 0 ? 1.0f : 2.0f);
  for (const RealPoint& p : circle) cut_listxy(p.x, p.y);
  // The position of the part and contour pair marks the hole as cut. It is set before the lead-out
  // is built, so a failure there has to reset it to -1.
  h.state = pair;
  const double ae = gap < 0 ? a1 : a1;
  const RealPoint te = tangent(ae);
  // The lead-out leaves from the last arc. With an overlap that arc begins at entry 4, the full
  // circle's end point, which also serves as the second arc's start.
  const RealPoint* seg = gap < 0 ? circle.data() + 4 : circle.data();
  n = 5;
  if (cut_build_tchub(dir, 0, ex, ey, te.x, te.y, -1, seg, &n, pts) < 0) {
    // The lead-in and circle are already in the list: the part numbers, the list length and the
    // hole's state all go back, or the hole would count as cut without a lead-out.
    for (int i = 0; i < int(kutnums.size()); ++i) ord_set_kutnum(i, kutnums[size_t(i)]);
    cut_reloc_npct(mark);
    h.state = -1;
    return;
  }
  n_set_tchub(0, &pts[0].x, n, te.x, te.y, r);
  cut_drocut(mark, cut_inq_npct(), 0, 0, 0);
  if (automatic) cut_mark_little_hole(hole, h.x, h.y, h.radius, 7);  // cut
  *x = ex;
  *y = ey;
  cut_set_last(ex, ey);
  if (error) *error = 0;
}

}  // extern "C"
