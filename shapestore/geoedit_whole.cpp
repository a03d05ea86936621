// Operations on the whole drawing (a new origin, a scale) and on the chain
// under a pick (offset, chain, points). A whole-drawing change is made as
// moved copies of the live items and the deletion of the originals in one
// undo step, so that the journal, which only knows made and deleted items,
// takes it back in one step.
#include <cmath>
#include <cstring>
#include <functional>

#include "corekit.h"
#include "curves_internal.h"
#include "geoedit.h"
#include "prefkit.h"
#include "viewkit.h"

namespace {

// The pick distance of the view in world units (12 pixels).
float pick_tolerance() {
  float tol = 0;
  cg_get_udist(12, &tol);
  return tol > 0 ? tol : 0.5f;
}

// Every live item replaced by a changed copy, in one undo step. Symbol
// references and their members are copied in their order, so each copy of
// a reference is followed by the copies of its members.
int replace_all(const std::function<void(GEOITEM&)>& change) {
  const int count = npgeo();
  int step = 1, made = 0;
  for (int i = 0; i < count; ++i) {
    GEOITEM* it = cv::live(i);
    if (!it) continue;
    GEOITEM copy{};
    copy_geo_item(it, &copy);
    change(copy);
    const int k = append_geo_item(copy.intgm, copy.kodgm, copy.pen, step);
    std::memcpy(n_get_geoitem(k), &copy, sizeof copy);  // the copy's arrays move into the slot
    n_delent1(i, 0);
    step = 0;
    ++made;
  }
  if (made) set_disp_changed(2);
  return made;
}

}  // namespace

extern "C" {

int n_change_origin(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0;
  return replace_all([&](GEOITEM& it) { n_shift_geo_item(x, y, &it); }) > 0 ? 1 : 0;
}

int n_scale_geometry(float factor) {
  if (!std::isfinite(factor) || !(factor > 0)) return 0;
  if (factor == 1.0f) return 1;
  return replace_all([&](GEOITEM& it) { n_scale_geo_item(&it, factor); }) > 0 ? 1 : 0;
}

int c_pickcu(float x, float y, int* item, int* kind, float* fx, float* fy, float* t) {
  int k = 0;
  float px = 0, py = 0, pt = 0;
  const int i = cv::pick(x, y, pick_tolerance(), 2 | 4 | 8, &k, &px, &py, &pt);
  if (item) *item = i;
  if (i < 0) return 1;
  if (kind) *kind = k;
  if (fx) *fx = px;
  if (fy) *fy = py;
  if (t) *t = pt;
  return 0;
}

int make_string_offset(int item, float x, float y, float distance) {
  if (!cv::curve_kind(item) || !std::isfinite(distance) || !(std::fabs(distance) >= 0.01f)) return -1;
  // The chain is found again from the point: the tolerance reaches the item
  // from where the user clicked, whatever the zoom.
  float fx, fy, t;
  int out = 0;
  const double d = cv::nearest(item, x, y, 1e6f, &fx, &fy, &t, &out);
  if (!(d < 1e24)) return -1;
  const float tol = std::max(pick_tolerance(), float(d) * 1.01f + 0.001f);
  int picked = -1;
  if (!c_pikent(x, y, tol, &picked) || picked != item) {
    // Another item lies nearer to the point: pick from just beside the item.
    const float ux = x - fx, uy = y - fy, l = std::hypot(ux, uy);
    const float near = std::min(0.01f, std::fabs(distance) / 10);
    if (l <= 0) return -1;
    x = fx + ux / l * near;
    y = fy + uy / l * near;
  }
  const int r = string_offset(std::max(pick_tolerance(), 0.02f), 0, x, y, std::fabs(distance));
  if (r != -1) set_disp_changed(1);
  return r;
}

int chain_ent(float x, float y) {
  int item = -1;
  if (!c_pikent(x, y, pick_tolerance(), &item)) return -1;
  int chain = -1;
  build_chain(item, &chain, 0, 1, nullptr, nullptr, nullptr, 1);
  set_disp_changed(1);
  return chain >= 0 ? chain : item;
}

int break_to_pts(int i) {
  if (!cv::curve_kind(i)) return 0;
  // Arcs become points within the arc tolerance of the settings.
  float tol = get_UserReal(40);
  if (!(tol > 0)) tol = 0.1f;
  int count = 0;
  const int r = n_brkpts(i, tol, &count);
  if (r) set_disp_changed(1);
  return r;
}

}  // extern "C"
