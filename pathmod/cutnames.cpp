// Small entry points of the Cut module that its commands and later cut modes
// call by these names: the section lookup with a one-pixel tolerance, putting
// an insertion list back together with the material mode, leaving a
// duplicate definition, the vertex snap of the controlled cut and the
// one-piece run of Display Order.
#include <cmath>

#include "basekit.h"
#include "corekit.h"
#include "cutlist.h"
#include "autocut.h"
#include "pathmod.h"
#include "pathmod_dispatch.h"
#include "pathmod_internal.h"
#include "pathmod_names.h"
#include "pathmod_ui.h"
#include "viewkit.h"

extern "C" {

int n_locpar(int part, int k, float x, float y, int mode) {
  float tol = 0;
  cg_get_udist(1, &tol);
  if (!(tol > 0)) tol = 1e-3f;
  const int r = cut_locpar(part, k, x, y, mode, tol);
  return r > 0 ? r : 0;
}

void n_deins(int material, int heads, int below, float distance, float xe, float ye, int flag) {
  cut_deins(material, heads, below, distance, xe, ye, flag);
  cut_set_Inmat_mode(material);
}

void cut_dup_leave(int record, int* flag, int* first, int* last, intptr_t* modraw) {
  if (!first || !last || record >= *last) return;
  if (*first + *last > 0) {
    cut_drocut(*first, *last, 1, 0, 0);
    cut_drocut(*first, *last, 0, 0, 0);
    if (modraw) *modraw = 1;
    n_curtxt(1);
    int mode = 1;
    cut_xinout_ex(&mode, 0);
    cut_set_stitch_flag(0);
  }
  *first = 0;
  *last = 0;
  if (flag) *flag = 0;
}

int cut_snap_vertex(const RealPoint* outline, int count, float* x, float* y, int part, int contour, float tol) {
  (void)part;
  (void)contour;
  if (!outline || count <= 0 || !x || !y || !(tol >= 0)) return 1;
  int best = -1;
  double d = tol;
  for (int i = 0; i < count; ++i) {
    if (vx_is_arc_marker(outline[i].x)) {
      i += 2;  // the radius pair and the centre are no vertices; the end is
      continue;
    }
    const double e = std::hypot(double(outline[i].x) - *x, double(outline[i].y) - *y);
    if (e <= d) d = e, best = i;
  }
  if (best < 0) return 1;
  *x = outline[best].x;
  *y = outline[best].y;
  return 0;
}

void CutOrderDisplayThread(int* speed) {
  const int n = cut_inq_npct();
  if (n > 8) {
    set_end_cut_dro(0);
    cut_drocut(2, n, 0, cut_display_delay(speed ? *speed : 0), 0);
  }
  set_end_cut_dro(2);
}

}  // extern "C"
