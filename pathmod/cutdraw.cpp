// Drawing of a stretch of the cutting list: plainly, highlighted (the
// duplicate section) or erased (records taken back).
#include <algorithm>
#include <vector>

#include "corekit.h"
#include "cutlist.h"
#include "pathmod_internal.h"
#include "viewkit.h"

namespace {

constexpr int kHighlightOverlay = 14;
constexpr int kCutColor = 1, kRapidColor = 6, kHighlightColor = 2;
int g_erasures = 0;

// Draws the paths of the elements that begin in [from, to].
void draw_range(const cutl::Reader& r, int from, int to, bool highlight) {
  // The material mode in force before from: rapid moves are dashed.
  const int above = r.prev_control(from, CC_MAT_ABOVE), in = r.prev_control(from, CC_MAT_IN);
  bool rapid = above >= in;
  const int col = inq_color_indx();
  for (const cutl::Element& e : r.elements()) {
    if (e.begin < from) continue;
    if (e.begin > to) break;
    if (e.code == CC_MAT_ABOVE || e.code == CC_MAT_IN) {
      rapid = e.code == CC_MAT_ABOVE;
      continue;
    }
    if (e.path_begin < 0 || e.path_end <= e.path_begin) continue;
    std::vector<RealPoint> pts;
    for (int i = e.path_begin; i < e.path_end && i < r.size(); ++i) {
      const cutl::Kind k = r.kind(i);
      if (k == cutl::Kind::Point || k == cutl::Kind::ArcOpen) pts.push_back(r.at(i));
    }
    if (pts.size() < 2) continue;
    set_color_ind(highlight ? kHighlightColor : (rapid ? kRapidColor : kCutColor));
    set_line_type(!highlight && rapid ? 1 : 0);
    cg_polygon_P(pts.data(), int(pts.size()), 0);
  }
  set_line_type(0);
  set_color_ind(col);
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
