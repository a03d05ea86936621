// A model part drawn small in a dialog's preview, or placed in the view.
#include <vector>

#include "corekit.h"
#include "partkit.h"
#include "planekit.h"
#include "prefkit.h"
#include "viewkit.h"

extern "C" int DisplayPart(void* dc, int, int i, float xoff, float yoff, float scale) {
  ModelPart* p = mod_part(i);
  if (!p) return -1;
  // Arcs become points within the display tolerance of the settings; the
  // setting itself is left alone.
  float tol = get_UserReal(28);
  if (!(tol > 0)) tol = 0.1f;
  for (int k = 0; k < p->getContourCount(); ++k) {
    const std::vector<RealPoint>& pts = p->getContour(k)->points();
    if (pts.empty()) continue;
    RealPoint* flat = nullptr;
    const int n = geo_ucrtoor_tol(tol, 0, pts.data(), int(pts.size()), &flat);
    if (n >= 2 && flat) {
      std::vector<float> xy(static_cast<size_t>(n) * 2), xs(static_cast<size_t>(n)), ys(static_cast<size_t>(n));
      for (int j = 0; j < n; ++j) {
        xs[size_t(j)] = xy[2 * size_t(j)] = xoff + scale * flat[j].x;
        xy[2 * size_t(j) + 1] = yoff - scale * flat[j].y;
        ys[size_t(j)] = yoff + scale * flat[j].y;
      }
      if (dc)
        krn_preview_polyline(dc, xy.data(), n, 1);
      else
        cg_polygon(xs.data(), ys.data(), n, 0);
    }
    utl_free(flat);
  }
  return 0;
}
