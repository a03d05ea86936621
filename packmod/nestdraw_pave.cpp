// The preview of a pave matrix while the user sets it up: rubber outlines of
// the copies in overlay 12, cleared at each new preview.
#include <algorithm>
#include <vector>

#include "corekit.h"
#include "nestmod.h"
#include "ordflat.h"
#include "viewkit.h"

namespace nestmod {

int pave_preview(int mode, float a, float b, float d1, float d2, const float* x, const float* y, int n, int rows,
                 int cols, int limit, int* set) {
  std::vector<PreviewOutline> one;
  if (x && y && n > 0) one.push_back({std::vector<float>(x, x + n), std::vector<float>(y, y + n)});
  return pave_preview_outlines(mode, a, b, d1, d2, one, rows, cols, limit, set);
}

int pave_preview_outlines(int mode, float a, float b, float d1, float d2, const std::vector<PreviewOutline>& outlines,
                          int rows, int cols, int limit, int* set) {
  drw_clear_temp_geo(kPaveOverlay);
  if (mode == 0) return 0;
  if (set) *set = 1;
  bool any = false;
  for (const PreviewOutline& o : outlines) any = any || (o.x.size() >= 2 && o.x.size() == o.y.size());
  if (!any || rows < 1 || cols < 1 || (rows == 1 && cols == 1)) return 0;
  const int heads = std::max(1, ord_inq_nesheds());
  float fixed = 0, ys = 0;
  ord_inq_xynshead(&fixed, &ys);
  set_ovl(kPaveOverlay);
  set_color_ind(6);
  set_line_type(1);
  std::vector<float> cx, cy;
  // A copy: every outline of the part (a group's members) moved by (ox, oy).
  auto outline = [&](float ox, float oy) {
    for (const PreviewOutline& o : outlines) {
      if (o.x.size() < 2 || o.x.size() != o.y.size()) continue;
      const size_t n = o.x.size();
      cx.resize(n);
      cy.resize(n);
      for (size_t k = 0; k < n; ++k) cx[k] = o.x[k] + ox, cy[k] = o.y[k] + oy;
      cg_polygon(cx.data(), cy.data(), int(n), 0);
    }
  };
  int counted = 0, drawn = 0;
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) {
      if (++counted > limit + 1) goto done;
      // Row steps run along (b, a), column steps along (-a, b).
      const float ox = float(i) * d1 * b - float(j) * d2 * a, oy = float(i) * d1 * a + float(j) * d2 * b;
      const bool origin = i == 0 && j == 0;
      if (!origin) {
        outline(ox, oy);
        ++drawn;
      }
      if (heads > 1 && !(origin && mode == 3))
        for (int k = 1; k < heads; ++k) outline(ox, oy + float(k) * ys);
    }
  }
done:
  set_line_type(0);
  set_ovl(0);
  set_disp_changed(1);
  return drawn;
}

}  // namespace nestmod
