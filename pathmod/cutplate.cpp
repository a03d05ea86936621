// The redraw of the plate with its cutting path: the parts, the path, the
// duplicate section highlighted over it, the hole and insertion marks, the
// stop marks while stops are worked on, and the marks of the last automatic
// run.
#include "corekit.h"
#include "cutlist.h"
#include "orddraw.h"
#include "ordflat.h"
#include "pathmod.h"
#include "pathmod_dispatch.h"
#include "pathmod_edit.h"
#include "pathmod_internal.h"
#include "pathmod_ui.h"
#include "runmarks.h"
#include "cutentry.h"
#include "viewkit.h"

extern "C" {

void cut_draw_plate(void) {
  // A batch run draws only when it shows its work.
  int a = 0, b = 0;
  if (otordf(&a, &b) != 0 && !(a == 0 || (a == 1 && b == 1))) return;
  if (!ord_is_order()) return;
  cg_erase_wind(13);
  float lx = 0, ly = 0;
  cut_get_last(&lx, &ly);
  ord_draw_order();  // plate, parts and the path over them
  // The duplicate section stays highlighted while duplicates are cut.
  const int first = cut_get_Locd1(), last = cut_get_Locd2();
  if (cut_get_Inout_mode() == 4 && first + last > 0 && last >= first) cut_drocut(first, last, 2, 0, 0);
  cut_draw_hole_marks();
  float sx = 0, sy = 0;
  if (cut_get_insert_state(&sx, &sy, nullptr, nullptr, nullptr, nullptr)) cut_insmar(1, sx, sy);
  // A section being re-inserted: the insertion list over the path.
  if (cut_inq_npct_ins() > 0) cut_drocut(0, cut_inq_npct_ins() - 1, 0, 0, 1);
  cut_set_last(lx, ly);
  // Change Sequence: the picks so far with their numbers.
  if (get_click_mode() == 104) cut_draw_sequence_marks();
  if (get_click_mode() == 108) {
    // Working on stops: every stop of the list is marked.
    const int n = cut_inq_npct();
    for (int i = 0; i + 1 < n; ++i)
      if (cutl::code_of(RealPoint{cut_xct(i), cut_yct(i)}) == CC_TEXT) cut_mesmar(cut_xct(i + 1), cut_yct(i + 1));
  }
  // Every macro of the list at its place (for each head).
  {
    const cutl::Reader r;
    int heads = 1, below = 0;
    float distance = 0;
    for (const cutl::Element& e : r.elements()) {
      if (e.code == CC_HEAD) heads = e.heads_count, below = e.below, distance = e.distance;
      if (e.code == CC_MACRO) cut_display_macro(e.point.x, e.point.y, e.item, heads, below, distance, 0, 0, 2108);
    }
  }
  pathmod::draw_run_marks();
  set_end_cut_dro(1);
}

void cut_rfs(void) {
  if (get_end_cut_dro() == 0) return;  // a drawing runs: it draws the path itself
  cut_draw_plate();
}

}  // extern "C"
