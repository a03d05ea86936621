// The order's plate from a plate contour buffer.
#include "ordplate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "order.h"
#include "ordflat.h"

int order_plt(const float* buf, int size) {
  VexoOrder* o = getCurOrder();
  if (!o || !buf || size < 2 || !std::isfinite(buf[0]) || buf[0] < 4) return 0;
  const double n = buf[0];
  if (2.0 + 2.0 * n > double(size)) return 0;
  std::vector<RealPoint> pts;
  const float* xy = buf + 2;
  for (int i = 0; i < int(n); ++i) {
    const float x = xy[2 * i], y = xy[2 * i + 1];
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    if (std::fabs(x) >= 1e20f) {
      if (std::fabs(x - 1e25f) < 1e19f) ++i;  // an arc marker: its radius pair follows
      continue;
    }
    if (x <= -998) continue;  // a separator
    pts.push_back(RealPoint{x, y});
  }
  if (pts.size() < 4) return 0;
  float x0 = pts[0].x, y0 = pts[0].y, x1 = x0, y1 = y0;
  for (const RealPoint& p : pts) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  if (!(x1 - x0 > 0) || !(y1 - y0 > 0)) return 0;
  for (RealPoint& p : pts) p.x -= x0, p.y -= y0;
  o->setFrm(x1 - x0, y1 - y0);
  o->setFrameP(int(pts.size()), pts.data());
  set_order_changed(1);
  return 1;
}
