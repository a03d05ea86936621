// The pick kinds of the drawing modules (a line, an entity, a rubber line,
// a point that follows the pick context) and the snapping of points by the
// pick contexts, through what the library holding the drawing registers.
#include <cmath>
#include <vector>

#include "corekit_internal.h"
#include "prefkit.h"
#include "viewkit.h"

namespace {

KrnGeoPicks g_picks{};
float g_last_x = 0, g_last_y = 0;

// Overlay of the rubber line.
constexpr int kRubberOverlay = 13;

float pick_tolerance() {
  float tol = 0;
  cg_get_udist(12, &tol);
  return tol > 0 ? tol : 0.5f;
}

void nothing_found() { krn_cd_message(0, 1506); }

// Key-ins are typed in the unit the user works in; the drawing is in mm.
double typed_to_mm(double v) { return get_UserMilim() == 1 ? v : v / PK_INCH_PER_MM; }

// A line or rubber line: two points, the second with a rubber line from the
// first (kind 10) while the cursor moves.
class TwoPointAction : public guiAction {
 public:
  using guiAction::guiAction;
  int pick(float x, float y, int button) override {
    if (button != 1) return 0;
    point = {x, y};
    if (state() == 0) {
      reals_ = {x, y};
      setState(1);
      return 0;
    }
    reals_.resize(2);
    reals_.push_back(x);
    reals_.push_back(y);
    setState(2);
    clear();
    krn_set_last_pick_point(x, y);
    return 1;
  }
  // The first point taken back, with the rubber line.
  int undoLast() override {
    if (state() != 1) return 0;
    reals_.clear();
    setState(0);
    clear();
    krn::repaint_view();
    return 1;
  }
  void move(float x, float y) override {
    if (state() != 1 || kind() != KRN_ACT_RUBBER_LINE || reals_.size() < 2) return;
    const int ovl = inq_ovl(), col = inq_color_indx();
    drw_clear_temp_geo(kRubberOverlay);
    set_ovl(kRubberOverlay);
    set_color_ind(12);
    cg_line(reals_[0], reals_[1], x, y);
    set_ovl(ovl);
    set_color_ind(col);
    krn::repaint_view();
  }

 private:
  static void clear() {
    const int ovl = inq_ovl();
    drw_clear_temp_geo(kRubberOverlay);
    set_ovl(ovl);
  }
};

// The live curve under the click.
class EntityAction : public guiAction {
 public:
  using guiAction::guiAction;
  int pick(float x, float y, int button) override {
    if (button != 1) return 0;
    int kind = 0;
    float fx = x, fy = y, t = 0;
    const int item = g_picks.entity ? g_picks.entity(x, y, pick_tolerance(), &kind, &fx, &fy, &t) : -1;
    if (item < 0) {
      nothing_found();
      return 0;
    }
    point = {x, y};
    reals_ = {x, y, fx, fy, t};
    setResInt(0, item);
    setResInt(1, kind);
    setResInt(2, 1);
    setState(2);
    return 1;
  }
};

// A point as the pick context gives it.
class GeoPointAction : public guiAction {
 public:
  using guiAction::guiAction;
  int pick(float x, float y, int button) override {
    if (button != 1) return 0;
    float sx = x, sy = y;
    if (!krn_snap_point(krn_get_current_context_id(), x, y, &sx, &sy)) return 0;
    point = {sx, sy};
    reals_ = {sx, sy};
    setState(2);
    krn_set_last_pick_point(sx, sy);
    return 1;
  }
};

// The point pick of the drawing commands: the snap marker and the command's
// rubber band follow the cursor.
class DrawPointAction : public guiAction {
 public:
  using guiAction::guiAction;
  int pick(float x, float y, int button) override {
    if (button != 1) return 0;
    float sx = x, sy = y;
    if (!krn_snap_point(krn_get_current_context_id(), x, y, &sx, &sy)) return 0;
    // The marker and rubber band go at once, not at the next repaint.
    clear();
    krn::repaint_view();
    point = {sx, sy};
    reals_ = {sx, sy};
    setState(2);
    krn_set_last_pick_point(sx, sy);
    return 1;
  }
  void move(float x, float y) override {
    const int context = krn_get_current_context_id();
    float px = x, py = y;
    // Contexts that find a point near the cursor show it; key-ins do not ask
    // while the cursor only moves.
    const bool finds = context >= 2302 && context <= 2311 && context != 2303 && context != 2310;
    const bool snapped = finds && g_picks.snap && g_picks.snap(context, x, y, pick_tolerance(), &px, &py);
    if (!snapped) px = x, py = y;
    const int ovl = inq_ovl(), col = inq_color_indx();
    drw_clear_temp_geo(kRubberOverlay);
    set_ovl(kRubberOverlay);
    if (snapped) {
      float d = 0;
      cg_get_udist(5, &d);
      if (d <= 0) d = 0.2f;
      set_color_ind(14);
      const float xs[5] = {px - d, px + d, px + d, px - d, px - d}, ys[5] = {py - d, py - d, py + d, py + d, py - d};
      cg_polygon(xs, ys, 5, 0);
    }
    if (KrnRubber r = task() ? task()->rubber() : nullptr) {
      set_color_ind(12);
      r(task(), px, py);
    }
    set_ovl(ovl);
    set_color_ind(col);
    krn::repaint_view();
  }

 private:
  static void clear() {
    const int ovl = inq_ovl();
    drw_clear_temp_geo(kRubberOverlay);
    set_ovl(ovl);
  }
};

}  // namespace

namespace krn {

int point_item_at(float x, float y) { return g_picks.point_item ? g_picks.point_item(x, y, pick_tolerance()) : -1; }

std::unique_ptr<guiAction> make_draw_action(guiTask* task, const std::string& name, int kind, long prompt, int a,
                                            int b, int c, int d) {
  switch (kind) {
    case KRN_ACT_LINE:
    case KRN_ACT_RUBBER_LINE:
      return std::make_unique<TwoPointAction>(task, name, kind, prompt, a, b, c, d);
    case KRN_ACT_ENTITY:
      return std::make_unique<EntityAction>(task, name, kind, prompt, a, b, c, d);
    case KRN_ACT_GEO_POINT:
      return std::make_unique<GeoPointAction>(task, name, kind, prompt, a, b, c, d);
    case KRN_ACT_DRAW_POINT:
      return std::make_unique<DrawPointAction>(task, name, kind, prompt, a, b, c, d);
    default:
      return nullptr;
  }
}

}  // namespace krn

extern "C" {

void act_set_rubber_cb(guiTask* task, KrnRubber rubber) {
  if (task) task->setRubber(rubber);
}

void krn_set_geo_picks(const KrnGeoPicks* picks) { g_picks = picks ? *picks : KrnGeoPicks{}; }

void krn_get_last_pick_point(float* x, float* y) {
  if (x) *x = g_last_x;
  if (y) *y = g_last_y;
}

void krn_set_last_pick_point(float x, float y) {
  g_last_x = x;
  g_last_y = y;
}

int krn_snap_point(int context, float x, float y, float* sx, float* sy) {
  float px = x, py = y;
  switch (context) {
    case 2303: {  // key-in: the coordinates typed, the click offered
      if (!krn_get_real(99880, &px) || !krn_get_real(99881, &py)) return 0;
      px = float(typed_to_mm(px));
      py = float(typed_to_mm(py));
      break;
    }
    case 2310: {  // delta: offsets typed from the last point picked
      float dx = 0, dy = 0;
      if (!krn_get_real(99882, &dx) || !krn_get_real(99883, &dy)) return 0;
      dx = float(typed_to_mm(dx));
      dy = float(typed_to_mm(dy));
      px = g_last_x + dx;
      py = g_last_y + dy;
      break;
    }
    case 2301:
    case 0:
      break;
    default:
      if (context < 2301 || context > 2311) break;
      if (!g_picks.snap || !g_picks.snap(context, x, y, pick_tolerance(), &px, &py)) {
        nothing_found();
        return 0;
      }
      break;
  }
  if (sx) *sx = px;
  if (sy) *sy = py;
  return 1;
}

}  // extern "C"
