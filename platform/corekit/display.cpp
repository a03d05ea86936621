// The kernels' drawing entries, object groups, fitting and the refresh of
// the module's drawing, over viewkit's display list.
#include <vector>

#include "corekit_internal.h"
#include "viewkit.h"

namespace {
int g_disp_changed = 0;
// The Start screen's drawing of the loaded data: built once, then kept (so
// that zoom and pan stay) until the data or the module change.
int g_arranged = -1;
}  // namespace

namespace krn {
void forget_arrangement() { g_arranged = -1; }
}  // namespace krn

void AppModule::fullScreen() {
  float box[4];
  if (cg_group_box(0, box)) cg_align(box, 0.05f);
}

extern "C" {

void G_SET_COLOR(int* color) {
  if (color) set_color_ind(*color);
}

void G_SET_OVL(int* overlay) {
  if (overlay) set_ovl(*overlay);
}

void G_SET_LNWIDTH(int* width) {
  if (width) set_line_width(float(*width));
}

void G_LINE(float* x1, float* y1, float* x2, float* y2) {
  if (x1 && y1 && x2 && y2) cg_line(*x1, *y1, *x2, *y2);
}

void G_POLYGON(float* x, float* y, int* n) {
  if (!x || !y || !n || *n < 2 || *n > VX_MAX_FILE_COUNT) return;
  // A closed outline: the last point joins the first.
  std::vector<float> xs(x, x + *n), ys(y, y + *n);
  if (xs.front() != xs.back() || ys.front() != ys.back()) {
    xs.push_back(xs.front());
    ys.push_back(ys.front());
  }
  cg_polygon(xs.data(), ys.data(), int(xs.size()), 0);
}

void G_GET_UDIST(int* pixels, float* world) {
  if (pixels) cg_get_udist(*pixels, world);
}

void set_disp_changed(int v) { g_disp_changed = v; }
int get_disp_changed(void) { return g_disp_changed; }

int drw_create_obj_group(int, int color, int, int, int) {
  if (color >= 0) set_color_ind(color);
  return cg_begin_group();
}

int drw_create_temp_group(int, int, int) { return cg_begin_group(); }
void drw_end_group(void) { cg_end_group(); }

void drw_move_group1(int group, float dx, float dy) {
  cg_move_group(group, dx, dy);
  krn::repaint_view();
}

void drw_turn_group(int group, float px, float py, float angle) {
  cg_turn_group(group, px, py, angle);
  krn::repaint_view();
}

void drw_delete_group(int group) {
  cg_delete_group(group);
  krn::repaint_view();
}

void drw_mark_point(float x, float y) { cg_point_usr(x, y, 7); }

void FULL_Func(void) {
  if (AppModule* app = sessionMgr::GetCurrSession()->curApp())
    app->fullScreen();
  else {
    float box[4];
    if (cg_group_box(0, box)) cg_align(box, 0.05f);
  }
  krn::repaint_view();
}

void GuiDllOnRefresh(void) {
  int changed = g_disp_changed;
  if (!changed) return;
  g_disp_changed = 0;
  if (AppModule* app = sessionMgr::GetCurrSession()->curApp()) app->appRefresh();
  if (changed == 2) {
    if (AppModule* app = sessionMgr::GetCurrSession()->curApp())
      app->fullScreen();
  }
}

void krn_refresh_current_view(void) {
  if (!g_disp_changed) g_disp_changed = 1;
  GuiDllOnRefresh();
  krn::repaint_view();
}

void StartArrangeScreen(int model) {
  int kind = model ? 1 : 0;
  if (g_arranged == kind && !g_disp_changed) return;
  g_disp_changed = 0;
  g_arranged = kind;
  cg_erase_wind(0);
  if (kind ? krn_is_model() : krn_is_order()) {
    krn::draw_data(kind);
    float box[4];
    if (cg_group_box(0, box)) cg_align(box, 0.05f);
  }
}

}  // extern "C"
