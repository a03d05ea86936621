// The contour cut dispatcher of click mode 100: a pick on the plate is
// resolved to a contour (cut in the cut mode in force), a little hole, or a
// free point of the torch path.
#include <cmath>

#include "autocut.h"
#include "basekit.h"
#include "cutlist.h"
#include "ordflat.h"
#include "order.h"
#include "pathmod.h"
#include "pathmod_dispatch.h"
#include "pathmod_edit.h"
#include "pathmod_internal.h"
#include "pathmod_ui.h"
#include "pieces.h"
#include "planekit.h"
#include "viewkit.h"

namespace {

int g_free_refusals = 0;

// 1 when (x, y) lies on the plate (no plate outline: anywhere).
bool on_plate(float x, float y) {
  VexoOrder* o = getCurOrder();
  if (!o || o->getNopl() < 3 || !o->getFrame()) return true;
  return geo_inpoly(x, y, o->getFrame(), o->getNopl()) != 0;
}

int free_point(float x, float y) {
  if (!on_plate(x, y)) {
    // Refused every time: a rapid move off the plate may pass the machine's
    // travel limits.
    ++g_free_refusals;
    cd_message(1, 11135);
    return -1;
  }
  g_free_refusals = 0;
  float lx = 0, ly = 0;
  cut_get_last(&lx, &ly);
  if (std::hypot(x - lx, y - ly) < 0.01f) return 1;
  cut_listxy(x, y);
  cut_set_last(x, y);
  set_order_changed(1);
  return 1;
}

}  // namespace

extern "C" {

int cut_get_free_refusals(void) { return g_free_refusals; }

int cut_pick_contour(float x, float y, int* record, int* part, int* kind) {
  if (record) *record = -1;
  if (part) *part = 0;
  if (kind) *kind = 0;
  float tol = 0;
  cg_get_udist(10, &tol);
  if (!(tol > 0)) tol = 1;
  const int click = get_click_mode();
  if (click == 102) {
    // Insert Section: the first pick finds the rapid move to insert at; a
    // pick at the insertion's start ends it; picks between cut as usual.
    float sx = 0, sy = 0, ex = 0, ey = 0;
    int w1 = 0, w2 = 0;
    if (!cut_get_insert_state(&sx, &sy, &ex, &ey, &w1, &w2)) return cut_insert_begin(x, y) > 0 ? 1 : -1;
    if (std::hypot(x - ex, y - ey) <= tol) return cut_insert_end(x, y, 1);
  } else if (click == 101) {
    return cut_delete_section_at(x, y) > 0 ? 1 : -1;
  } else if (click == 105) {
    // A couple cut belongs to two parts: both are cut again together.
    if (const int r = pathmod::modify_couple_cut(x, y)) return r;
    return cut_modify_part_pick(x, y);
  } else if (click != 100) {
    return 0;  // the other click modes' tasks take the pick
  }
  const int mode = cut_get_Inout_mode();
  if (mode != 4 && mode != 6) {
    // A stored cut path of a part first (its ends), then the contours.
    if (const int r = cut_pick_stored_path(x, y, tol)) return r;
  }
  int contour = 0;
  float dist = 1e30f, fx = x, fy = y;
  const int found = cut_pikpar(x, y, &contour, &dist, &fx, &fy);
  if (found == 0 || dist > tol) {
    if (const int r = cut_pick_separating(x, y)) return r;
    if (mode == 3) {
      // A couple pick beside the parts (in the gap between two parts that do
      // not touch): refused, not taken as a point of the torch's way.
      cd_message(1, 11155);
      return -1;
    }
    return free_point(x, y);
  }
  g_free_refusals = 0;
  if (found < 0) {
    // A little hole: *contour is its index in the table.
    float hx = x, hy = y;
    int hit = 0, err = 0;
    cut_little_hole(contour, 0, 0, cut_get_Inmat_mode(), &hx, &hy, &hit, &err);
    return err > 0 ? -1 : 1;
  }
  if (part) *part = found;
  if (kind) *kind = contour;
  if (mode == 6 && click == 100) {
    // Controlled cut: the first pick takes the start vertex, the second ends the piece.
    if (!cut_controlled_active()) return cut_controlled_start(x, y) == 0 ? 1 : -1;
    return cut_controlled_end(x, y) > 0 ? 1 : -1;
  }
  if (mode == 4 || mode == 6) return 0;  // the mode's own task goes on with the contour
  if (mode == 2 || mode == 5) return 0;
  if (if_was_cutt(found - 1, contour, 0, 0.01f)) {
    cd_message(1, 11151);
    return -1;
  }
  if (record) *record = cut_inq_npct();
  // Leads the user points at: the indicate task builds the cut.
  if ((mode == 1 || mode == 7) && cut_leads_interactive(contour, nullptr, nullptr)) return 0;
  if (mode == 3 && cut_leads_interactive(0, nullptr, nullptr)) return 0;
  if (mode == 3) return cut_couple(x, y) > 0 ? 1 : -1;
  if (mode == 7) return pathmod::stitch_at_pick(x, y, found, contour);
  int type = 0, err = 0;
  float angle = 0, edge = 0;
  GetCornerCutParam(&type, &angle, &edge);
  n_cutand(x, y, found - 1, contour, angle, edge, type, 0, &err);
  if (err > 0) {
    if (record) *record = -1;
    return -1;
  }
  set_order_changed(1);
  return 1;
}

int cut_display_delay(int speed) {
  if (speed < 1) speed = 1;
  if (speed > 9) speed = 9;
  const int d = 800 - 80 * speed;
  if (speed >= 7) return d / 3;
  if (speed >= 4) return d / 2;
  return d;
}

}  // extern "C"
