#include "geodraw.h"

#include <cmath>
#include <vector>

#include "shapestore.h"
#include "viewkit.h"

namespace {

int colour_of(int kind) {
  switch (kind) {
    case GK_CUT:
    case GK_ORDCUT:
    case GK_BEVELCUT:
      return 1;
    case GK_MARK:
    case GK_ORDMARK:
    case GK_BEVELMARK:
      return 5;
    default:
      return geo_is_text_kind(kind) ? 3 : 7;
  }
}

}  // namespace

extern "C" {

void geo_draw_item(int i) { geo_draw_item_in(i, -1); }

void geo_draw_item_in(int i, int colour) {
  if (n_inq_kodgm(i) <= 0) return;
  const int kind = n_inq_intgm(i);
  set_color_ind(colour >= 0 ? colour : colour_of(kind));
  switch (kind) {
    case GK_POINT: {
      float x = 0, y = 0;
      n_retpt(i, &x, &y);
      cg_point_usr(x, y, 7);
      return;
    }
    case GK_LINE:
    case GK_LITTLEHOLE: {
      float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
      if (kind == GK_LINE) {
        n_retln(i, &x1, &y1, &x2, &y2);
      } else {
        const GEOITEM* g = n_get_geoitem(i);
        x1 = g->p1x, y1 = g->p1y, x2 = g->p2x, y2 = g->p2y;
      }
      cg_line(x1, y1, x2, y2);
      return;
    }
    case GK_ARC: {
      float r = 0, cx = 0, cy = 0, sx = 0, sy = 0, ex = 0, ey = 0;
      float dir = n_retar(i, &r, &cx, &cy, &sx, &sy, &ex, &ey);
      r = std::fabs(r);
      if (!(r > 0)) return;
      double a0 = std::atan2(sy - cy, sx - cx), a1 = std::atan2(ey - cy, ex - cx);
      double sweep = 2 * M_PI;
      if (dir > 0) {
        sweep = a1 - a0;
        if (sweep <= 0) sweep += 2 * M_PI;
      } else if (dir < 0) {
        sweep = a1 - a0;
        if (sweep >= 0) sweep -= 2 * M_PI;
      }
      cg_arc(cx, cy, r, float(a0), float(sweep));
      return;
    }
    default:
      break;
  }
  if (geo_is_text_kind(kind)) {
    int len = n_ret_text_len(i);
    if (len <= 0 || len > VX_MAX_FILE_COUNT) return;
    std::vector<wchar16> buf(size_t(len) + 1);
    float x = 0, y = 0, angle = 0, height = 0;
    n_ret_text(i, buf.data(), &x, &y, &angle, &height, len);
    cg_draw_text(x, y, height, buf.data());
    return;
  }
  if (geo_is_pair_kind(kind)) {
    int n = n_ret_len_st(i);
    if (n <= 0 || n > VX_MAX_FILE_COUNT) return;
    std::vector<float> pairs(size_t(n) * 2);
    n = n_retst_p(i, pairs.data());
    int skip = geo_has_header_pairs(kind) ? 2 : 0;
    if (n - skip < 2) return;
    cg_polygon_P(reinterpret_cast<const RealPoint*>(pairs.data() + 2 * skip), n - skip, 0);
  }
}

void geo_draw_current(void) {
  int col = inq_color_indx();
  for (int i = 0; i < npgeo(); ++i) geo_draw_item(i);
  set_color_ind(col);
}

}  // extern "C"
