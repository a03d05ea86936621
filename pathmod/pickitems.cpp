// Picks on what the parts carry besides their contours: a stored cut path of
// a part (cut as an item section where it was picked), and the separating
// cut lines of the order geometry (found and cut by the remnant cut-off's
// operations when the module has them).
#include <algorithm>
#include <cmath>
#include <vector>

#include "autocut.h"
#include "basekit.h"
#include "cutlist.h"
#include "module_ids.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "ordlife.h"
#include "pathmod.h"
#include "pathmod_edit.h"
#include "pathmod_internal.h"
#include "pathmod_names.h"
#include "pathmod_ui.h"


namespace {

void renumber() {
  if (cut_inq_KUTPAR() == 2) return;
  int d = 0;
  n_cutnum(APP_CUT, &d, 0);
}

}  // namespace

extern "C" {

int n_runto(int part, int item, int reversed, int draw_mode, float* x, float* y) {
  (void)draw_mode;  // the path is drawn with the rest of the list
  const int u = ord_inq_locin(part - 1);
  if (u <= 0) return 0;
  const GEOITEM* g = ord_get_UPart_geoitem(u - 1, item - 1);
  if (!g || !g->pts || g->npts <= 3 || g->intgm != GK_CUT) return 0;
  std::vector<RealPoint> pts(size_t(g->npts - 2));
  cut_trtopl(reinterpret_cast<const RealPoint*>(g->pts) + 2, g->npts - 2, ord_inq_mirin(part - 1),
             ord_get_angin(part - 1), ord_xin(part - 1), ord_yin(part - 1), pts.data());
  bool arcs = false;
  for (const RealPoint& p : pts) arcs = arcs || vx_is_arc_marker(p.x);
  if (arcs) reversed = 0;
  if (reversed) std::reverse(pts.begin(), pts.end());
  int heads = 1, below = 0;
  float distance = 0;
  cut_before_h(0, cut_inq_npct(), &heads, &below, &distance);
  if (heads < 1) heads = 1;
  cut_listxy(CUT23, float(CC_ITEM));
  cut_listxy(float(part), reversed ? 1.f : 0.f);
  cut_lstheads(part, reversed ? 1 : 0, heads, below, distance, 5);
  ord_set_kutnum(part - 1, ord_inq_kutnum(part - 1) + 1);
  cut_listxy(float(item), 0);
  for (int k = 0; k < 3; ++k) cut_listxy(0, 0);
  for (const RealPoint& p : pts) cut_listxy(p.x, p.y);
  cut_listxy(CUT23, float(CC_ITEM_END));
  cut_set_last(pts.back().x, pts.back().y);
  if (x) *x = pts.back().x;
  if (y) *y = pts.back().y;
  return 1;
}

int cut_pick_stored_path(float x, float y, float tol) {
  int part = 0, item = 0, end = 0, n = 0;
  float sx = 0, sy = 0;
  cut_set_tolsee(tol);
  if (cut_lookto(x, y, 1, &part, &item, &end, &n, &sx, &sy, tol) < 0) return -1;
  if (part <= 0) return 0;
  const int state = cut_tstto1(0, part, item);
  if (state < 0) return -1;
  if (state > 0) {
    cd_message(1, 11151);
    return -1;
  }
  float ex = 0, ey = 0;
  if (!n_runto(part, item, end, 0, &ex, &ey)) return -1;
  renumber();
  ord_set_macrun(0);
  set_order_changed(1);
  return 1;
}

int cut_pick_separating(float x, float y) {
  int line = 0, reversed = 0;
  float px = x, py = y;
  const int answer = looktg(x, y, &line, &reversed, &px, &py);
  if (answer < 0) {
    cd_message(1, 11151);
    return -1;
  }
  if (answer == 1) {
    // The order's start point: a move there.
    cut_listxy(px, py);
    cut_set_last(px, py);
    return 1;
  }
  if (answer != 2) return 0;
  int heads = 1, below = 0;
  float distance = 0;
  cut_before_h(0, cut_inq_npct(), &heads, &below, &distance);
  if (heads >= 2) {
    // A separating line has no head copies: refused, never handed on.
    cd_message(1, 11201);
    return -1;
  }
  float ex = px, ey = py;
  runtg(line, reversed, 0, &ex, &ey);
  cut_set_last(ex, ey);
  renumber();
  ord_set_macrun(0);
  set_order_changed(1);
  return 1;
}

}  // extern "C"
