// The geocut module object, its entry and exit, and its input handlers: the
// left button picks (a contour, a traverse point, or the accept of a branch),
// the middle button pans or changes the direction, the right button opens the
// module's menu.
#include <atomic>

#include "cutlist.h"
#include "gecfile.h"
#include "gecmodule.h"
#include "gecleads.h"
#include "gecnc.h"
#include "gecstate.h"
#include "ncpost.h"
#include "planekit.h"
#include "shapestore.h"
#include "tracemod.h"
#include "viewkit.h"

namespace {

// What the geometry store kept for its caller before the module started.
void* g_lorgin = nullptr;
// The digit key pressed while a drawing runs, handed out once.
std::atomic<int> g_key{0};
std::atomic<bool> g_key_flag{false};

class GeocutModule : public AppModule {
 public:
  int exitInstance() override {
    save_screen(-1);
    return 0;
  }
  int appEnter(int) override { return app_geocut(); }
  void appArrange() override {}
  void appFunctionInit(int) override { GeocutFunctionInit(); }
  int appExit(int* next) override {
    save_screen(-1);
    return GeocutExit(next);
  }
  void appRefresh() override { gec_rfs(); }
  int checkKey() override { return check_key_gec(); }
  void setRC() override { set_RC("tracemod"); }
  const char* getRC() override { return get_RC(); }
  void getAppBars(int ids[], int* count) override {
    static const int bars[5] = {gecmod::kBarModify, gecmod::kBarGeocutFile, gecmod::kBarNc, gecmod::kBarFile,
                                gecmod::kBarKerf};
    if (ids)
      for (int k = 0; k < 5; ++k) ids[k] = bars[k];
    if (count) *count = 5;
  }
  guiAction* act_add_action(guiTask* task, const char* name, int kind, long prompt, int a, int b, int c,
                            int d) override {
    if (guiAction* base = AppModule::act_add_action(task, name, kind, prompt, a, b, c, d)) return base;
    return gecmod::make_action(task, name, kind, prompt, a, b, c, d);
  }
  // F2: the work file and, with a name in the geocut box, that geocut file.
  int saveWork() override {
    int ok = 1;
    if (write_geocut() != 0) {
      gec::say_not_written(u"GEOCUT.VXO");
      ok = 0;
    }
    std::u16string name = gec::geocut_box_text(), file;
    while (!name.empty() && name.front() == u' ') name.erase(name.begin());
    if (!name.empty() && gec::gec_file_name(name, file) && n_writegct(file.c_str(), 0, nullptr) != 0) {
      gec::say_not_written(file);
      ok = 0;
    }
    if (ok) set_gec_chn(0);
    return ok;
  }
  int retrAppFile() override {
    std::u16string name = gec::geocut_box_text();
    return load_geocut_source(name.c_str()) == 0 ? 1 : 0;
  }
  int readFile(const wchar16* name) override {
    if (n_read_geocut_to_Geometry(name) != 0) return 0;
    gec::saved_renew();
    return 1;
  }
  int undo(int all) override {
    // The running pick takes its last point back first (Change Sequence and
    // Delete Cuts take back their last contour); else the path's last step.
    if (act_undo_last()) return 1;
    (void)all;
    gec_undo();
    krn_refresh_current_view();
    return 1;
  }
  // Each of the module's dialogs once, as a lesson or a check of the
  // screens runs them.
  void appDlgs() override {
    KrnNcTarget t{};
    gec::nc_file_dialog(t);
    gec::leads_dialog();
    gec::layers_dialog();
  }
};

GeocutModule& module() {
  static GeocutModule m;
  return m;
}

const bool g_registered = [] {
  krn_add_app_cb(APP_GEOCUT, [] { changeCurApp(&module()); });
  return true;
}();

void refresh() { krn_refresh_current_view(); }

void GeocutMouseDown(float x, float y, int button) {
  if (get_gec_end_draw() == 0) {
    reset_draw_gec();
    return;
  }
  setNC_fl(0);
  g_key_flag.store(false);
  reset_wheel_coord(&x, &y);
  if (button == 4) {
    // The middle button pans.
    set_pressed(1);
    ViewMouseDown(x, y, button);
    return;
  }
  if (button == 1 || button == 2) set_pressed(1);
}

void GeocutMouseUp(float x, float y, int button) {
  if (get_gec_end_draw() == 0) {
    reset_draw_gec();
    return;
  }
  const int s = act_get_cur_action_state();
  if (button == 4) {
    set_pressed(0);
    ViewMouseUp(x, y, button);
    return;
  }
  if (button == 2) {
    // The middle button belongs to the module: Change Direction.
    set_pressed(0);
    set_disp_changed(1);
    next_candidate();
    refresh();
    return;
  }
  if (button == 3) {
    set_red_button(3);
    gecmod::mb3_menu(x, y);
    krn_set_current_context_cursor_loc(x, y);
    return;
  }
  if (button != 1) return;
  if (getNC_fl()) {
    setNC_fl(0);
    return;
  }
  if (!get_pressed()) return;
  set_pressed(0);
  if (s < 0) {
    geocut_pick(x, y);
    refresh();
  }
}

void GeocutKey(float x, float y, int key) {
  g_key_flag.store(false);
  if (key >= '0' && key <= '9') {
    g_key.store(key);
    g_key_flag.store(true);
    return;
  }
  if (get_gec_end_draw() == 0) reset_draw_gec();
  if (key == 1) {
    if (get_pref() == 1) {
      next_candidate();
      refresh();
    }
    return;
  }
  if (key == 26) {
    set_disp_changed(1);
    n_force_geo_changed();
    set_gec_chn(1);
    gui_exec_msg(9015);
    return;
  }
  if (key == 'C' || key == 'c') return;
  if (key == 1113) save_current_file();
  if (!ViewMouseChar_verify(x, y, key, act_get_cur_action_state())) ViewMouseChar(x, y, key);
}

void GeocutMouseWheel(float x, float y, int delta) { ViewMouseWheel(x, y, delta); }

}  // namespace

extern "C" {

void Geocut(void) { (void)g_registered; }
void GeocutArrangeScreen(void) {}
void set_mode_cut(void) {}

int check_key_gec(void) {
  if (!g_key_flag.exchange(false)) return 0;
  return g_key.load();
}

void reset_draw_gec(void) {
  g_key.store('0');
  g_key_flag.store(true);
}

int app_geocut(void) {
  gui_message(GetVexoMessage(20010));
  gui_buttons(GetVexoMessage(99700), GetVexoMessage(get_pref() ? 99701 : 99704), GetVexoMessage(23));
  gui_start_dialog(GetVexoMessage(215), APP_GEOCUT, nullptr, GeocutMouseDown, GeocutMouseUp, nullptr, GeocutKey,
                   GeocutMouseWheel);
  // The status line says what a click does.
  krn_set_curr_msg(GetVexoMessage(20010));
  gecmod::bind_commands();
  gecmod::build_bars();
  krn_update_screen();
  set_line_width(1);
  if (get_number_of_posts("NAME") == 0) {
    n_xerror(41);
    return APP_START;
  }
  FillExPostCombo();
  // The post the user chose here before, while it exists; else the first.
  const int kept = gecmod::chosen_post().empty() ? 0 : get_post_number(0, gecmod::chosen_post().c_str());
  int post = kept > 0 ? kept : 1;
  wchar16 name[VX_MAX_PATH] = {0};
  // The post box shows the post that writes the NC program.
  if (nc_repost_1(&post, name, 1) == 0) gui_bar_ex_set_combo_sel(name, gecmod::kBarNc);
  FillExGecCombo();
  int sixteen = 16;
  VALUES(&sixteen);
  sixteen = 16;
  COMMON_VALUES(&sixteen);
  g_lorgin = n_inq_lorgin();
  GeocutFunctionInit();
  Geocut();
  Menu_creation(APP_GEOCUT);
  gecmod::sync_menu_checks();
  set_gec_end_draw(1);
  set_disp_changed(2);
  gec_rfs();
  gui_message(GetVexoMessage(99563));
  return 0;
}

void GeocutFunctionInit(void) {
  krn_set_application_data(nullptr);
  gec::reset_path();
  gec::index_attach();
  // The work file with its path, else the drawing of the geometry module
  // (its lower left corner is where the machine starts).
  float x0 = 0, y0 = 0;
  read_geocut(&x0, &y0, nullptr, nullptr, nullptr, nullptr, nullptr);
  set_gec_chn(0);
  n_set_lorgin(nullptr);
  float lx0, ly0, lx1, ly1;
  n_limgeo(&lx0, &ly0, &lx1, &ly1);
  setScrParam(lx0, ly0, lx1, ly1);
  const float box[4] = {lx0, ly0, lx1, ly1};
  cg_align(box, 0.05f);
  gec::saved_renew();
}

int GeocutExit(int* next) {
  reset_wheel();
  free_display_list();
  end_selection();
  if (write_geocut() != 0) gec::say_not_written(u"GEOCUT.VXO");
  std::u16string name = gec::geocut_box_text(), file;
  while (!name.empty() && name.front() == u' ') name.erase(name.begin());
  const std::u16string up = [&] {
    std::u16string u = name;
    for (char16_t& c : u)
      if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    return u;
  }();
  if (!ifTutorRecordPlay() && !name.empty() && up != u"GEOMETRY" && up != u"GEOCUT.VXO" && gec::st().changed &&
      cdf_question(1811, 4, 1) == 1 && gec::gec_file_name(name, file) && n_writegct(file.c_str(), 0, nullptr) != 0)
    gec::say_not_written(file);
  post_free();
  cut_freect();
  n_geomet_free();
  n_set_lorgin(g_lorgin);
  set_color_ind(15);
  gec::saved_drop();
  gec::reset_path();
  gec::index_detach();
  if (next) *next = -1;
  return 0;
}

}  // extern "C"
