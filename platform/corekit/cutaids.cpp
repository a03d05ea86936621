// Services of the core that the cutting and NC modules call: the rapid move
// drawn as it is written, the fix run of the automatic cutting, and the kernels' pause for a key.
#include "corekit_internal.h"
#include "viewkit.h"

namespace {

// The colours of the cutting path's drawing: rapid moves dashed in 6, a
// highlighted move in 2.
constexpr int kRapidColor = 6, kHighlightColor = 2;

int g_fix_mode = 0;
KrnFixRun g_fix_run = nullptr;

}  // namespace

extern "C" {

void cut_dromuv(float x0, float y0, float x1, float y1, int mode) {
  const int col = inq_color_indx();
  set_color_ind(mode == 0 ? kRapidColor : kHighlightColor);
  set_line_type(1);
  cg_line(x0, y0, x1, y1);
  set_line_type(0);
  set_color_ind(col);
  krn::repaint_view();
}

void krn_set_fix_run(KrnFixRun run) { g_fix_run = run; }

int fix_mode(void) { return g_fix_mode; }

int fix_auto_cut(void) {
  if (!g_fix_run || g_fix_mode) return 0;
  g_fix_mode = 1;
  const int r = g_fix_run();
  g_fix_mode = 0;
  return r;
}

void G_WAIT_KEY(void) { krn::repaint_view(); }

}  // extern "C"
