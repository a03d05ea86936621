// Drawing of a stretch of the cutting list: plainly, highlighted (the
// duplicate section) or erased (records taken back).
#include <algorithm>
#include <vector>

#include "corekit.h"
#include "cutlist.h"
#include "orddraw.h"
#include "pathmod_internal.h"
#include "viewkit.h"

namespace {

constexpr int kHighlightOverlay = 14;
constexpr int kHighlightColor = 2;
int g_erasures = 0;

// Draws the paths of the elements that begin in [from, to].
void draw_range(const cutl::Reader& r, int from, int to, bool highlight) {
  cut_draw_records(r, from, to, highlight ? kHighlightColor : -1, false);
}

}  // namespace

extern "C" {

void cut_drocut(int from, int to, int mode, int delay, int list) {
  (void)delay;
  if (list != 0) {
    // The insertion list, highlighted over the path it goes back into.
    const int m = cut_inq_npct_ins();
    RealPoint* ins = cut_get_ins_list();
    if (!ins || m <= 0 || mode < 0) return;
    from = std::max(from, 0);
    to = std::min(to, m - 1);
    if (from > to) return;
    const cutl::Reader r = cutl::Reader::borrowed(ins, m);
    const int ovl = inq_ovl();
    set_ovl(kHighlightOverlay);
    draw_range(r, from, to, true);
    set_ovl(ovl);
    return;
  }
  const int n = cut_inq_npct();
  if (from < 0) from = 0;
  if (to >= n) to = n - 1;
  if (n <= 0 || from > to) return;
  const int ovl = inq_ovl();
  if (mode < 0) {
    // Records about to go: the path is drawn again from what is left.
    drw_clear_temp_geo(kHighlightOverlay);
    set_ovl(ovl);
    set_disp_changed(1);
    ++g_erasures;
    return;
  }
  const cutl::Reader r;
  if (mode == 0) {
    drw_clear_temp_geo(kHighlightOverlay);
    set_ovl(ovl);
    draw_range(r, from, to, false);
    return;
  }
  if (mode == 1 || mode == 2) {
    if (mode == 1) drw_clear_temp_geo(kHighlightOverlay);
    set_ovl(kHighlightOverlay);
    draw_range(r, from, to, true);
    set_ovl(ovl);
  }
}

int cut_drocut_erasures(void) { return g_erasures; }

}  // extern "C"
