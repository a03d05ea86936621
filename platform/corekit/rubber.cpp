// Rubber lines that follow the cursor from a fixed point, and the undo of a
// task's last pick. The rubber lines live in the rubber overlay (13), where
// the core's own box and polygon picks draw theirs.
#include "corekit_internal.h"
#include "viewkit.h"

namespace {

constexpr int kRubberOverlay = 13, kRubberColor = 12;

void rubber_line(float x, float y, float ox, float oy, bool draw) {
  const int ovl = inq_ovl(), col = inq_color_indx();
  drw_clear_temp_geo(kRubberOverlay);
  if (draw) {
    set_ovl(kRubberOverlay);
    set_color_ind(kRubberColor);
    cg_line(ox, oy, x, y);
  }
  set_ovl(ovl);
  set_color_ind(col);
  krn::repaint_view();
}

}  // namespace

extern "C" {

void RubberLineMouseMove(float x, float y, float ox, float oy, int mode) { rubber_line(x, y, ox, oy, mode != 0); }

void RubberGroupMouseMove(float x, float y, float ox, float oy, int started) {
  (void)started;  // the line drawn before is replaced whether or not one was
  rubber_line(x, y, ox, oy, true);
}

void createTempPolyline(const float* xs, const float* ys, int n) {
  const int ovl = inq_ovl(), col = inq_color_indx();
  drw_clear_temp_geo(kRubberOverlay);
  if (xs && ys && n > 1) {
    set_ovl(kRubberOverlay);
    set_color_ind(kRubberColor);
    for (int k = 1; k < n; ++k) cg_line(xs[k - 1], ys[k - 1], xs[k], ys[k]);
  }
  set_ovl(ovl);
  set_color_ind(col);
  krn::repaint_view();
}

void RubberPolMouseMove(float x, float y, const float* xs, const float* ys, int n) {
  createTempPolyline(xs, ys, n);
  if (!xs || !ys || n < 1) return;
  const int ovl = inq_ovl(), col = inq_color_indx();
  set_ovl(kRubberOverlay);
  set_color_ind(kRubberColor);
  cg_line(xs[n - 1], ys[n - 1], x, y);
  set_ovl(ovl);
  set_color_ind(col);
  krn::repaint_view();
}

void drw_clear_rubber(void) {
  const int ovl = inq_ovl();
  drw_clear_temp_geo(kRubberOverlay);
  set_ovl(ovl);
  krn::repaint_view();
}

int UndoGroupPolyTaskCB(guiTask* task) {
  guiAction* a = task ? task->current() : nullptr;
  if (!a) return 0;
  a->key(26);
  return 1;
}

}  // extern "C"
