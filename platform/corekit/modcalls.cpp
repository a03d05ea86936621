// Small calls of the module objects: input words of the handlers, screen
// parameters, menu check marks and the lesson tests.
#include <map>

#include "corekit_internal.h"
#include "lessonkit.h"
#include "viewkit.h"

namespace {

struct ModState {
  int common_values = 0;
  float scr[4] = {0, 0, 0, 0};
  bool zoomed = false;
  bool pressed = false;
  bool nc_flag = false;
  std::map<int, bool> checks;
};

ModState& ms() {
  static ModState s;
  return s;
}

}  // namespace

namespace krn {

void mark_view_zoomed() { ms().zoomed = true; }

void reset_modcalls() { ms() = ModState{}; }

std::vector<std::pair<int, bool>> menu_checks() {
  std::vector<std::pair<int, bool>> r;
  for (const auto& [id, on] : ms().checks) r.emplace_back(id, on);
  return r;
}

int common_values() { return ms().common_values; }

}  // namespace krn

extern "C" {

void appSetupGui(int id) { setupGui(id); }
void appSetupGuiSubfun(int id) { setupGuiSubfun(id); }

void dummy(void) {}

void COMMON_VALUES(int* module) {
  if (module) ms().common_values = *module;
}

void setScrParam(float xmin, float ymin, float xmax, float ymax) {
  ModState& s = ms();
  s.scr[0] = xmin;
  s.scr[1] = ymin;
  s.scr[2] = xmax;
  s.scr[3] = ymax;
  s.zoomed = false;
}

void getScrParam(float* xmin, float* ymin, float* xmax, float* ymax, int* zoom) {
  const ModState& s = ms();
  float v[4] = {s.scr[0], s.scr[1], s.scr[2], s.scr[3]};
  if (s.zoomed) {
    float x0, y0, w, h;
    cg_inq_window(&x0, &y0, &w, &h);
    v[0] = x0;
    v[1] = y0;
    v[2] = x0 + w;
    v[3] = y0 + h;
  }
  if (xmin) *xmin = v[0];
  if (ymin) *ymin = v[1];
  if (xmax) *xmax = v[2];
  if (ymax) *ymax = v[3];
  if (zoom) *zoom = s.zoomed ? 1 : 0;
}

void set_pressed(int on) { ms().pressed = on != 0; }
int get_pressed(void) { return ms().pressed ? 1 : 0; }
void set_red_button(int button) { krn_set_status_bar_but(button); }
void setNC_fl(int on) { ms().nc_flag = on != 0; }
int getNC_fl(void) { return ms().nc_flag ? 1 : 0; }

int cd_mouse_up(float x, float y, int, int code) {
  if (act_get_cur_action_state() < 0) return 0;
  if (code == 4) return ViewMouseChar_verify(x, y, 13, 0);
  if (code != 2) return 0;
  return krn::task_button(x, y, 1) ? 1 : 0;
}

int ViewMouseChar_verify(float x, float y, int key, int) {
  if (act_get_cur_action_state() < 0) return 0;
  if (key == 27) {
    act_cancel_task();
    return 1;
  }
  return krn::task_key(x, y, key) ? 1 : 0;
}

void reset_wheel(void) {}
void reset_wheel_coord(float*, float*) {}

void mbm_check_menu_item(int id, int on) {
  bool& c = ms().checks[id];
  if (c == (on != 0)) return;
  c = on != 0;
  if (krn::ScreenHost* h = krn::screen_host()) h->menuCheckChanged(id, c);
}

int mbm_menu_item_checked(int id) {
  auto it = ms().checks.find(id);
  return it != ms().checks.end() && it->second ? 1 : 0;
}

int ifTutorRecordPlay(void) { return JournApiGetMode() != 0 ? 1 : 0; }
int ifTutorPlay(void) {
  const int m = JournApiGetMode();
  return m == 1 || m == 3 ? 1 : 0;
}
int ifTutorPlayStop(void) { return JournApiGetMode() == 3 ? 1 : 0; }

void krnJournApiRecordWidgetEvent(const char* type, int bar_id, const wchar16* bar_title, int id,
                                  const wchar16* text, int w1, int w2, long param, int w3, const wchar16* t1,
                                  const wchar16* t2, int w4, int w5, float x, float y) {
  JournApiRecordWidgetEvent(type, bar_id, bar_title, id, text, w1, w2, param, w3, t1, t2, w4, w5, x, y);
}

}  // extern "C"
