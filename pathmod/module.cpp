// The cutting module object, its entry and exit, its input handlers and the
// module-wide mode state.
#include <atomic>
#include <cmath>

#include "autocut.h"
#include "autocut_run.h"
#include "basekit.h"
#include "corekit.h"
#include "cutlist.h"
#include "kernels/remnant.h"
#include "leads.h"
#include "module_ids.h"
#include "ordfigures.h"
#include "ordflat.h"
#include "orddefaults.h"
#include "ordlife.h"
#include "orddraw.h"
#include "outlines.h"
#include "pathmod.h"
#include "pathmod_internal.h"
#include "pathmod_dispatch.h"
#include "pathmod_ui.h"
#include "pieces.h"
#include "planekit.h"
#include "plates.h"
#include "prefkit.h"
#include "viewkit.h"
#include "viewwords.h"

namespace {

struct State {
  int inout = 1, inmat = 0, corner = 0, click = 100, kurmod = 0;
  intptr_t modraw = 0, kkkon = 0;
  int locd1 = 0, locd2 = 0, ledup = 0;
  float last_x = 0, last_y = 0;
  float ins_sx = 0, ins_sy = 0, ins_ex = 0, ins_ey = 0;
  int ins_w1 = 0, ins_w2 = 0, ins_active = 0;
  int headdist = 0, stitch = 0;
  float tolerance = 0;  // 0.2 times real setting 40 while the module is entered
  int batch = 0, batch_a = 0, batch_b = 0;
};
State g;
// Written by the input handlers, read by drawings that poll checkKey.
std::atomic<int> g_key{0};
std::atomic<bool> g_key_flag{false};

void CutMouseWheel(float x, float y, int delta) { ViewMouseWheel(x, y, delta); }

int refresh_batch() {
  g.batch = otordf(&g.batch_a, &g.batch_b);
  return g.batch;
}

class CutModule : public AppModule {
 public:
  int exitInstance() override {
    cut_set_Ledup(0);
    save_screen(-1);
    return 0;
  }
  int appEnter(int) override { return app_cut(); }
  void appArrange() override { CutArrangeScreen(); }
  void fullScreen() override {
    if (ord_is_order()) CutArrangeScreen();
    else AppModule::fullScreen();
  }
  void appFunctionInit(int) override { CutFunctionInit(); }
  int appExit(int* next) override {
    save_screen(-1);
    return CutExit(next);
  }
  void appRefresh() override {
    // A refresh draws the whole plate: the list starts empty, else every
    // refresh would lay another copy over the last.
    if (pathmod::screen_shown()) cg_erase_wind(13);
    cut_rfs();
  }
  int checkKey() override { return check_key_cut(); }
  void setRC() override { set_RC("pathmod"); }
  void getAppBars(int ids[], int* count) override {
    static const int bars[5] = {9, 4, 23, 16, 15};
    if (ids)
      for (int k = 0; k < 5; ++k) ids[k] = bars[k];
    if (count) *count = 5;
  }
  guiAction* act_add_action(guiTask* task, const char* name, int kind, long prompt, int a, int b, int c,
                            int d) override {
    if (guiAction* base = AppModule::act_add_action(task, name, kind, prompt, a, b, c, d)) return base;
    return cut_make_action(task, name, kind, prompt, a, b, c, d);
  }
  int saveWork() override {
    if (ord_inq_npart() > 0 && ord_inq_nparts() != 0 && ord_get_nopl() > 0) return wrorder_full(0, APP_CUT) == 0;
    return 0;
  }
  const char* getRC() override { return get_RC(); }
  int undo(int all) override {
    // The core's picks first, then the running pick's last point or step;
    // when they undo nothing, the last cut.
    if (AppModule::undo(all)) return 1;
    if (guiAction* a = cut_indicate_action(); a && cut_indicate_undo(a)) return 1;
    if (guiTask* t = act_get_app_task(); t && t->running() && t->current() &&
        (t->current()->kind() == 25 || t->current()->kind() == 34) && !t->current()->reals().empty()) {
      cut_group_polygon_cb(t->current());
      return 1;
    }
    const int r = cut_undo_last();
    if (r) {
      set_order_changed(1);
      cut_rfs();
    }
    return r;
  }
  void appDlgs() override { cut_run_all_dialogs(); }
};

CutModule& module() {
  static CutModule m;
  return m;
}

const bool g_registered = [] {
  krn_add_app_cb(APP_CUT, [] { changeCurApp(&module()); });
  return true;
}();

void end_insert_if_active() {
  // Insert Section ends by putting the insertion list back.
  if (cut_inq_KUTPAR() == 2 || g.click == 102) {
    int heads = 1, below = 0;
    float distance = 0;
    cut_before_h(0, cut_inq_npct(), &heads, &below, &distance);
    cut_deins(g.inmat, heads, below, distance, g.ins_ex, g.ins_ey, 3);
    cut_set_insert_state(0, 0, 0, 0, 0, 0, 0);
    if (g.click == 102) g.click = 100;
  }
}

}  // namespace

namespace pathmod {
bool screen_shown() {
  int a = 0, b = 0;
  return otordf(&a, &b) == 0 || b != 0 || a == 0;
}
}  // namespace pathmod

extern "C" {

void Cut(void) { (void)g_registered; }

int app_cut(void) {
  set_order_changed(0);
  const int batch = refresh_batch();
  if (batch) set_RC("pathmod");
  gui_message(GetVexoMessage(20006));
  const bool shown = pathmod::screen_shown();
  if (shown) {
    cg_erase_wind(13);
    clear_gui_buttons();
  }
  if (batch) gui_buttons(u"   ", u"   ", u"   ");
  gui_start_dialog(GetVexoMessage(204), APP_CUT, CutMouseMove, CutMouseDown, CutMouseUp, CutMouseDblClk, CutKeyChar,
                   CutMouseWheel);
  if (!(batch && !shown)) {
    set_RC("pathmod");
    cut_bind_commands();
    utl_add_cb_item(4, cut_rearm_mode);
    cut_build_bars();
    cut_line_attributes_from_settings();
    wchar16 order[260] = {0};
    krn_get_current_order_name(order);
    if (order[0]) {
      gui_bar_ex_clear_combo(9);
      gui_bar_ex_add_combo_string(9, order);
      gui_bar_ex_set_combo_sel(order, 9);
    }
  }
  int three = 3;
  VALUES(&three);
  three = 3;
  CUT_VALUES(&three);
  // The scaled tolerance is kept here; the user's setting stays as it is.
  g.tolerance = 0.2f * get_UserReal(40);
  if (ord_is_order()) {
    recalc_ior_cut(g.tolerance);
  } else {
    wchar16 name[260] = {0};
    krn_get_current_order_name(name);
    if (name[0]) krn_reorder(name, 1, APP_CUT);
  }
  if (shown) cut_set_extra(1);
  CutFunctionInit();
  krn_update_screen();
  CutArrangeScreen();
  save_screen(0);
  if (batch) {
    int parts = 0, a = 0, b = 0, c = 0;
    automatic_cutting(1, &parts, &a, &b, &c);
    int next = APP_AUTORD;
    CutExit(&next);
    // The batch engine reads the outcome from the core; the entry itself
    // answers "stay" (0) or the module to go to.
    return next > 0 ? next : 0;
  }
  cut_set_click_mode(100);
  // A semi-automatic batch stop: its message (what the user may do here and
  // how the run goes on) stays on the line over the pick's prompt until the
  // user acts.
  if (get_semi() == 1) krn_hold_message(GetVexoMessage(semi_stop_message(APP_CUT)));
  return 0;
}

int app_cut_au(int* parts, int* second, int* third, int* flag) {
  // The batch module's trial cut of a nest: the module's entry without the
  // interactive set-up, so that a freshly read order is cut as in the module.
  set_RC("pathmod");
  set_order_changed(0);
  refresh_batch();
  set_display_order(0);
  gui_message(GetVexoMessage(20006));
  gui_buttons(u"   ", u"   ", u"   ");
  gui_start_dialog(GetVexoMessage(204), APP_CUT, CutMouseMove, CutMouseDown, CutMouseUp, CutMouseDblClk, CutKeyChar,
                   CutMouseWheel);
  cut_build_bars();
  int three = 3;
  VALUES(&three);
  three = 3;
  CUT_VALUES(&three);
  // The tolerance in force is the user's own (not scaled here).
  g.tolerance = get_UserReal(40);
  wchar16 order[260] = {0};
  if (!ord_is_order()) {
    krn_get_current_order_name(order);
    if (order[0]) krn_reorder(order, 1, APP_CUT);
  }
  if (ord_is_order()) {
    get_order_name(order, 65);
    gui_bar_ex_clear_combo(9);
    gui_bar_ex_add_combo_string(9, order);
    gui_bar_ex_set_combo_sel(order, 9);
  }
  cut_set_extra(1);
  CutFunctionInit();
  krn_update_screen();
  CutArrangeScreen();
  set_enable_fix(0);
  set_end_cut_dro(1);
  if (flag) *flag = 0;
  int failed = 0, errors = 0, bits = 0;
  const int r = automatic_cutting(1, &failed, &errors, &bits, flag);
  if (parts) *parts = failed;
  if (third) *third = errors;
  if (second) *second = bits;
  set_order_changed(1);
  g.tolerance = 0;
  set_display_order(0);
  wrorder(0, APP_CUT);
  cut_free_little_holes();
  plate_free();
  return r;
}

int CutExit(int* next) {
  const int leaving_for = next ? *next : 0;  // 0: the program ends
  save_screen(-1);
  // Insert Section ends before the parts are recounted and the order written,
  // so that the written list holds the re-inserted records.
  end_insert_if_active();
  // No piece is left half made: a two-point first pick, a contour whose
  // lead the operator was pointing at, a controlled-cut start.
  cut_two_pick_end();
  if (guiAction* a = cut_indicate_action(); a && cut_indicate_stage(a) >= 3) cut_indicate_restart(a);
  if (cut_controlled_active()) cut_controlled_undo();
  int differences = 0;
  n_cutnum(APP_CUT, &differences, 0);
  ResetCornerCutParam();
  g.tolerance = 0;
  if (get_order_changed()) wrorder(0, APP_CUT);
  if (next) *next = -1;
  cut_free_little_holes();
  // After a semi-automatic stop the batch run goes on when the Cut module is left.
  if (get_semi() > 0 && leaving_for != 0) {
    if (next) *next = APP_AUTORD;
    return 1;
  }
  return refresh_batch() ? 1 : 0;
}

void CutFunctionInit(void) {
  refresh_batch();
  krn_set_application_data(nullptr);
  cut_build_little_holes();
  cut_clear_hole_marks();
  ord_set_ndrive(0);
  ord_set_nsolid(0);
  ord_set_kont(0);
  g.locd1 = g.locd2 = 0;
  cut_bind_commands();
  const int n = cut_inq_npct();
  if (n > 0) cut_set_last(cut_xct(0), cut_yct(0));
  g.kurmod = 1;
  g.ledup = 0;
  g.modraw = 0;
  cut_set_KUTPAR(1);
  const int mat = cut_inmat_before(0, n);
  cut_before_c(n, -1);
  if (pathmod::screen_shown()) {
    g.inout = 1;
    cut_xinout(1);
    g.stitch = 0;
    int type = 0;
    float angle = 0, edge = 0;
    GetCornerCutParam(&type, &angle, &edge);
    g.corner = type;
    int heads = 1, below = 0;
    float distance = 0;
    cut_before_h(0, n, &heads, &below, &distance);
    cut_chghed(heads < 1 ? 1 : heads, below, distance, 0);
    cut_xinhed();
  }
  float x = g.last_x, y = g.last_y;
  if (n > 0 && cut_before_p(0, n, &x, &y) >= 0) cut_set_last(x, y);
  if (pathmod::screen_shown()) {
    g.inmat = mat;
    cut_set_INMAT(mat);
    cut_xinmat(mat);
    cut_lead_buttons();
  }
}

void CutArrangeScreen(void) {
  if (pathmod::screen_shown()) {
    cg_erase_wind(13);
    g.ledup = 0;
  }
  if (!ord_is_order()) return;
  float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  ord_getopl_lim(&xmin, &ymin, &xmax, &ymax);
  if (xmax > xmin && ymax > ymin) {
    const float box[4] = {xmin, ymin, xmax, ymax};
    cg_align(box, 0.05f);
  }
  if (!pathmod::screen_shown()) return;
  cut_rfs();
}

void restart_cutt(void) {
  if (cut_inq_npct() < 9) return;
  const int batch = refresh_batch();
  if (!batch && AreYouSureDlg(GetVexoMessage(99124)) != 1) return;
  end_insert_if_active();
  const float x = cut_xct(0), y = cut_yct(0);
  g.locd1 = g.locd2 = 0;
  g.ledup = 0;
  for (int i = 0; i < ord_inq_nparts(); ++i)
    if (!ord_if_npart_dummy(i)) ord_set_kutnum(i, 0);
  cut_list_to_feeds(2, 0);
  cut_freect();
  cut_listxy(x, y);
  cut_set_last(x, y);
  cut_add_feeds_to_list(0);
  cut_set_Inmat_mode(0);
  cut_chghed(1, 0, 0, 0);
  cut_xinhed();
  cut_restart_little_holes();
  cut_clear_hole_marks();
  cut_ins_free();
  ord_set_macrun(0);
  set_order_changed(1);
}

int check_key_cut(void) {
  bool up = true;
  if (g_key_flag.compare_exchange_strong(up, false)) return g_key.load();
  return 0;
}

void reset_cut_draw(void) {
  g_key.store('0');
  g_key_flag.store(true);
}

void CutMouseMove(float, float) {}
void CutMouseDblClk(float, float, int) {}

void CutMouseDown(float x, float y, int button) {
  g_key_flag.store(false);
  // The left button in the usual click mode cuts what it picks; a running
  // Display Order only stops.
  if (button == 1 && get_end_cut_dro() == 0) {
    cut_display_order_stop();
    return;
  }
  if (button == 1 && !get_auto_cut_flag()) {
    // The mode's task ended (a chain cut, a cancelled pick): it is armed
    // again and this pick is its first.
    guiTask* t = act_get_app_task();
    if (t && !t->running()) {
      cut_rearm_mode();
      if (t->running() && t->onButton(x, y, 1)) {
        cut_rfs();
        krn_update_screen();
        return;
      }
    }
  }
  if (button == 1 && (get_click_mode() >= 100 && get_click_mode() <= 102) && !get_auto_cut_flag()) {
    int record = 0, part = 0, kind = 0;
    if (cut_pick_contour(x, y, &record, &part, &kind) > 0) {
      cut_rfs();
      krn_update_screen();
    }
    return;
  }
  if (button == 1 || button == 2) ViewMouseDown(x, y, button);
}

void CutMouseUp(float x, float y, int button) {
  if (get_end_cut_dro() == 0) {
    reset_cut_draw();
    return;
  }
  if (button == 3) {
    if (!cut_indicate_took_right()) cut_mb3_menu(x, y);
    return;
  }
  // The panning middle button ends a pan (action state 3) like the middle
  // button; outside a pan it turns by the middle button.
  if (button == 4 && act_get_cur_action_state() == 3 && get_pref() == 0) button = 2;
  if (button == 4) {
    cut_rotate_mid(x, y);
    return;
  }
  if (button == 1) {
    // The cut modes' own tasks (two-point, duplicate, chain, controlled)
    // write the list under their picks: what they wrote is shown.
    static int drawn = -1;
    const int m = cut_get_Inout_mode(), n = cut_inq_npct();
    if ((m == 2 || m == 4 || m == 5 || m == 6) && n != drawn) {
      drawn = n;
      cut_rfs();
      krn_update_screen();
    }
  }
  int mode = 0;
  float hx = 0, hy = 0;
  if (button == 1 && cut_indicate_take_handback(&mode, &hx, &hy)) {
    // The pick the indicate task handed to the cut mode's own task.
    if (cut_mode_task_pick(mode, hx, hy) > 0) {
      cut_rfs();
      krn_update_screen();
    }
    return;
  }
  if (button == 1 || button == 2) ViewMouseUp(x, y, button);
}

void CutKeyChar(float x, float y, int key) {
  // During an automatic cut a key only interrupts; the keyboard is free again
  // as soon as the flag is down.
  if (get_auto_cut_flag()) {
    reset_cut_draw();
    return;
  }
  g_key_flag.store(false);
  if (key == 13 || key == 121 || key == 1121 || key == 114 || key == 117 || key == 116) return;
  g_key.store(key);
  if (key >= '0' && key <= '9') {
    g_key_flag.store(true);
    return;
  }
  if (key == 67 || key == 99) return;
  if (key == 26) {
    cut_rotate_mid(x, y);
    return;
  }
  if (key == 86 || key == 118) {
    cut_exec_at(9039, x, y);
    return;
  }
  if (key == 87 || key == 119) {
    gui_exec_msg(11524);
    return;
  }
  if (key == 1113) save_current_file();
  ViewMouseChar(x, y, key);
}

int get_cur_mode(void) { return 9; }
int get_click_mode(void) { return g.click; }
void cut_set_click_mode(int mode) {
  g.click = (mode >= 100 && mode <= 108) ? mode : 100;
  // A two-point piece waiting for its end goes back with its task.
  if (cut_two_pick_running()) cut_two_pick_end();
  // Cutting, Insert Section and Modify Part Cut pick through the indicate task.
  if (g.click == 100 || g.click == 102 || g.click == 105) cut_start_indicate();
}

int cut_get_Inout_mode(void) { return g.inout; }
void cut_set_Inout_mode(int mode) {
  if (!cut_mode_allowed(mode, -1)) {
    krn_cd_message(1, 11178);
    return;
  }
  // A controlled-cut start left waiting goes with its mode (and the material
  // mode it switched).
  if (mode != 6 && cut_controlled_active()) cut_controlled_undo();
  // The two-pick task ends with its mode (its waiting first pick taken back).
  if (mode != g.inout && cut_two_pick_running()) cut_two_pick_end();
  g.inout = mode;
  cut_xinout(mode);
  if (mode != 7) cut_reset_stich();
}
int cut_get_Inmat_mode(void) { return g.inmat; }
int cut_set_Inmat_mode(int mode) {
  g.inmat = mode;
  cut_set_INMAT(mode);
  cut_xinmat(mode);
  return mode;
}
int cut_get_Icorner_mode(void) { return g.corner; }
int cut_set_Icorner_mode(int type) { return g.corner = type; }
int cut_get_Kurmod(void) { return g.kurmod; }
int cut_set_Kurmod(int v) { return g.kurmod = v; }
intptr_t cut_get_Modraw(void) { return g.modraw; }
intptr_t cut_set_Modraw(intptr_t v) { return g.modraw = v; }
int cut_get_Locd1(void) { return g.locd1; }
void cut_set_Locd1(int v) { g.locd1 = v; }
int cut_get_Locd2(void) { return g.locd2; }
void cut_set_Locd2(int v) { g.locd2 = v; }
int cut_get_Ledup(void) { return g.ledup; }
int cut_set_Ledup(int v) { return g.ledup = v; }
intptr_t cut_get_KKKON(void) { return g.kkkon; }
intptr_t cut_set_KKKON(intptr_t v) { return g.kkkon = v; }
void cut_get_last(float* x, float* y) {
  if (x) *x = g.last_x;
  if (y) *y = g.last_y;
}
void cut_set_last(float x, float y) {
  g.last_x = x;
  g.last_y = y;
}
void cut_set_insert_state(int active, float sx, float sy, float ex, float ey, int w1, int w2) {
  g.ins_active = active;
  g.ins_sx = sx;
  g.ins_sy = sy;
  g.ins_ex = ex;
  g.ins_ey = ey;
  g.ins_w1 = w1;
  g.ins_w2 = w2;
  cut_set_KUTPAR(active ? 2 : 1);
  cut_insmar(active ? 1 : 0, sx, sy);
}
int cut_get_insert_state(float* sx, float* sy, float* ex, float* ey, int* w1, int* w2) {
  if (sx) *sx = g.ins_sx;
  if (sy) *sy = g.ins_sy;
  if (ex) *ex = g.ins_ex;
  if (ey) *ey = g.ins_ey;
  if (w1) *w1 = g.ins_w1;
  if (w2) *w2 = g.ins_w2;
  return g.ins_active;
}
int cut_get_headdist_flag(void) { return g.headdist; }
void cut_set_headdist_flag(int v) { g.headdist = v; }
int cut_get_stitch_flag(void) { return g.stitch; }
void cut_set_stitch_flag(int v) { g.stitch = v; }
float cut_get_contour_tolerance(void) { return g.tolerance; }

int cut_mode_allowed(int mode, int cls) {
  auto interactive = [](int k, bool with8) { return k == 7 || k == 9 || k == 13 || (with8 && k == 8); };
  if (cls == -1) {
    if (mode >= 1 && mode <= 4) return 1;
    for (int c = 1; c <= 3; ++c)
      if (interactive(cut_inq_cutinout_type(c, 0, APP_CUT), false) ||
          interactive(cut_inq_cutinout_type(c, 1, APP_CUT), false))
        return 0;
    return 1;
  }
  const int kin = cut_inq_cutinout_type(cls, 0, APP_CUT), kout = cut_inq_cutinout_type(cls, 1, APP_CUT);
  if (!(mode >= 1 && mode <= 4) && (interactive(kin, true) || interactive(kout, true))) return 0;
  int refused = 0;
  n_cutmat(kin, kout, 1, &refused);
  return refused ? 0 : 1;
}

}  // extern "C"
