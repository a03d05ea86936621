// Taking cuts back: the cutting list cut back to a record, with every state
// that the removed records set (material mode, heads, last point, cut
// numbers, little holes) recomputed from what is left.
#include "autocut.h"
#include "corekit.h"
#include "cutlist.h"
#include "module_ids.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "pathmod.h"
#include "pathmod_edit.h"
#include "pathmod_internal.h"
#include "pieces.h"


namespace {
// Records before this index are the list's prologue (start point and the
// first feed block); they are never cut away.
constexpr int kPrologue = 8;

bool is_code(int i, int code) {
  return i >= 0 && i < cut_inq_npct() && cut_xct(i) == CUT23 && cut_yct(i) == float(code);
}
}  // namespace

extern "C" {

void cut_undone(int h, float* last_x, float* last_y) {
  const int n = cut_inq_npct();
  if (h < kPrologue || h >= n) {
    float x = 0, y = 0;
    if (n > 0) cut_before_p(0, n, &x, &y);
    if (last_x) *last_x = x;
    if (last_y) *last_y = y;
    return;
  }
  // A lead-in reached over a via point: the via point goes with it.
  if (is_code(h, CC_LEAD_IN) && h - 2 >= kPrologue && is_code(h - 2, CC_VIA)) h -= 2;
  // Separating lines cut by removed separate paths are free again: the tag
  // at each path's first point is taken back.
  for (int i = h; i + 1 < n; ++i)
    if (is_code(i, CC_PATH)) n_backtg(cut_xct(i + 1), cut_yct(i + 1));
  // The removed records' drawing goes (macros, paths and cuts alike are
  // drawn again from what is left).
  cut_drocut(h, n - 1, -1, 0, 0);
  // The feed set in force before a removed feed block is taken back.
  if (is_code(h, CC_FEED)) cut_before_c(h, 0);
  // The cut numbers the removed sections raised go down again, so that
  // they keep counting what the list holds.
  cut_lower_kutnum_from(h);
  cut_reloc_npct(h);
  // Material mode, heads and last point as they are at the new end.
  pathmod::settle_state();
  float x = 0, y = 0;
  cut_get_last(&x, &y);
  cut_build_little_holes();
  if (last_x) *last_x = x;
  if (last_y) *last_y = y;
}

int cut_undo_last(void) {
  // A two-point cut waiting for its second pick: its first pick goes back
  // and the picks start again.
  if (pathmod::piece_pending(nullptr, nullptr, nullptr)) {
    int error = 0;
    cut_piece_cancel(&error);
    if (guiTask* task = act_get_app_task(); task && task->count() == 2) {
      for (int k = 0; k < task->count(); ++k) task->action(k)->restart();
      task->start();
    }
    return 1;
  }
  const int n = cut_inq_npct();
  if (n <= kPrologue) return 0;
  int h = 0;
  cut_undo(&h);
  if (h < kPrologue || h >= n) return 0;
  // A cut that began inside the duplicate section leaves the section.
  if (h < cut_get_Locd2()) {
    if (cut_get_Locd1() + cut_get_Locd2() > 0) {
      cut_drocut(cut_get_Locd1(), cut_get_Locd2(), 1, 0, 0);
      cut_drocut(cut_get_Locd1(), cut_get_Locd2(), 0, 0, 0);
    }
    cut_set_Kurmod(1);
    cut_set_Locd1(0);
    cut_set_Locd2(0);
    cut_set_Ledup(0);
    cut_set_stitch_flag(0);
    cut_set_Inout_mode(1);
  }
  float x = 0, y = 0;
  cut_undone(h, &x, &y);
  ord_set_macrun(0);
  set_order_changed(1);
  return 1;
}

}  // extern "C"
