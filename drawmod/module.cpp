// The module object of the geometry design module: entry, re-arrangement,
// exit, refresh, undo and the work file "GEOMET.VXO" that keeps the drawing
// between entries.
#include <cstring>

#include "basekit.h"
#include "corekit.h"
#include "drawmod.h"
#include "drawmod_internal.h"
#include "geoedit.h"
#include "krngeo.h"
#include "ordflat.h"
#include "partkit.h"
#include "planekit.h"
#include "plates.h"
#include "savepart.h"
#include "shapestore.h"
#include "viewkit.h"

namespace {

constexpr const char16_t* kWorkFile = u"GEOMET.VXO";
constexpr int kDrawingCode = 15;  // white: the store's code for new items at load

// Writes the work file when the drawing holds anything not in it yet.
int write_work_file(int) {
  if (!n_is_geo_changed()) return 0;
  return n_wrgeo_work(kWorkFile) == 0 ? 1 : 0;
}

// Reads the work file; the drawing then holds nothing that is not in it.
void read_work_file() {
  if (n_regeo(kWorkFile) == 0) n_reset_geo_changed();
}

class GeometryModule : public AppModule {
 public:
  GeometryModule() = default;
  int exitInstance() override {
    save_screen(-1);
    return AppModule::exitInstance();
  }
  int appEnter(int id) override { return app_geometry(id); }
  void appArrange() override { GeometryArrangeScreen(); }
  void appFunctionInit(int id) override { GeometryFunctionInit(id); }
  int appExit(int* next) override {
    save_screen(-1);
    GeometryExit(next);
    return 0;
  }
  void appRefresh() override { geometry_rfs(); }
  void setRC() override { set_RC("drawmod"); }
  void getAppBars(int ids[], int* count) override {
    static const int kBars[7] = {3, 4, 12, 27, 23, 10, 9};
    if (ids) std::memcpy(ids, kBars, sizeof kBars);
    if (count) *count = 7;
  }
  int saveWork() override {
    reset_bev1();
    return save_files(1);
  }
  int undo(int all) override { return drawmod::module_undo(all); }
  int appFunction(void* a, void*) override {
    if (!a) return 0;
    SavePartRecord r = *static_cast<const SavePartRecord*>(a);
    r.reduce = 0;
    drawmod::set_save_part_data(r);
    return 1;
  }
  const char* getRC() override { return get_RC(); }
  void appDlgs() override { drawmod::run_text_capture_dialogs(); }
};

GeometryModule& module() {
  static GeometryModule m;
  return m;
}

void make_current() { changeCurApp(&module()); }

// The module object exists, and its callback is registered, once the library
// is loaded. The Shapes id enters the same object (it starts with the shape
// command).
const bool g_registered = [] {
  krn_add_app_cb(APP_GEOMETRY, make_current);
  krn_add_app_cb(APP_SHAPES, make_current);
  return true;
}();

// The screen parameters: the drawing's limits for the core and the view.
void set_screen_parameters() {
  float lim[4];
  n_limgeo(&lim[0], &lim[1], &lim[2], &lim[3]);
  setScrParam(lim[0], lim[1], lim[2], lim[3]);
  cg_align(lim, 0);
}

// The wheel zooms at the cursor (the view's own).
void geometry_wheel(float x, float y, int delta) { ViewMouseWheel(x, y, delta); }

// Publishes a text under an application-information key (length in units).
void publish(const char* key, const wchar16* text, int length) { utl_set_ai_char(key, text, length); }

void enter_order_and_model() {
  wchar16 name[80] = {0};
  if (!ord_is_order()) {
    krn_get_current_order_name(name);
    if (name[0]) {
      // Only an order that was read is published.
      if (krn_reorder(name, 1, APP_GEOMETRY) == 0) publish("GEN1", name, 130);
    } else {
      publish("GEN1", u" ", 4);
    }
  }
  if (ord_is_order()) {
    get_order_name(name);
    gui_bar_ex_set_combo_sel(name, 9);
    utl_set_ai_float("GEN14", ord_get_ord_thickness());
    wchar16 mat[80] = {0};
    ord_get_ord_mater(mat);
    publish("GEN3", mat, 130);
  } else {
    utl_set_ai_float("GEN14", 9999.0);
    publish("GEN3", u" ", 4);
  }
  wchar16 model[80] = {0};
  if (!mod_is_model()) {
    krn_get_current_model_name(model);
    if (model[0]) {
      if (krn_rmodel(model, APP_GEOMETRY) == 0) publish("GEN8", model, 130);
    } else {
      publish("GEN8", u" ", 4);
    }
  }
  if (mod_is_model()) {
    get_model_name(model, 65);
    std::u16string shown = model;
    const size_t dot = shown.rfind(u'.');
    if (dot != std::u16string::npos && dot > 0) shown.resize(dot);
    gui_bar_ex_set_combo_sel(shown.c_str(), 10);
  }
}

}  // namespace

namespace drawmod {

int module_undo(int all) {
  all = all ? 1 : 0;
  // A pick in progress is taken back first; else the last step of the drawing.
  if (act_undo_last()) return 1;
  if (!n_undog(all)) return 0;
  n_drogeo_w();
  set_disp_changed(1);
  return 1;
}

void register_module() {
  (void)g_registered;
  krn_add_app_cb(APP_GEOMETRY, make_current);
  krn_add_app_cb(APP_SHAPES, make_current);
}

}  // namespace drawmod

extern "C" {

void Geo(void) { (void)g_registered; }

int app_geometry(int id) {
  gui_message(GetVexoMessage(20001));
  gui_start_dialog(GetVexoMessage(202), APP_GEOMETRY, GeometryMouseMove, geometry_mouse_down, geometry_mouse_up,
                   geometry_double_click, geometry_key, geometry_wheel);
  drawmod::bind_commands();
  drawmod::register_draw_kit();
  gui_appl_selector(0, 0, APP_GEOMETRY);
  gui_set_switching(1, 1);
  drawmod::build_bars();
  int block = APP_GEOMETRY;
  VALUES(&block);
  COMMON_VALUES(&block);
  gui_set_button_dropped(7, 5601);
  gui_buttons(u"", GetVexoMessage(99533 + get_pref()), GetVexoMessage(23));
  krn_update_screen();
  FillExModelCombo(0);
  FillExOrderCombo();
  n_set_lorgin(nullptr);
  // New items are drawn white on the drawing's dark blue, whatever code the
  // module left before gave them (Geocut's dark blue, the bevel graph's
  // orange).
  set_koges(kDrawingCode);
  krn_set_save_files(write_work_file);
  GeometryFunctionInit(id);
  set_line_type(0);
  set_line_width(1);
  enter_order_and_model();
  wchar16 part[65];
  if (geo_get_part_name(part)) set_part_nameTB(part);
  return 0;
}

void GeometryFunctionInit(int id) {
  krn_set_application_data(nullptr);
  set_raster(3);
  krn_set_current_context_id(2301);
  const int start = id == APP_SHAPES ? 910 : 902;
  appSetupGui(start);
  if (READ_APP_FILE() == 0) read_work_file();
  set_screen_parameters();
  set_disp_changed(2);
  static const struct {
    void* (*m)(size_t);
    void* (*r)(void*, size_t);
    void (*f)(void*);
  } kMemory = {utl_malloc, utl_realloc, utl_free};
  bmp_ini_dll(&kMemory);
  sessionMgr::GetCurrSession()->SetCurrentSysMessage(GetVexoMessage(99500));
  gui_exec_msg(start);
}

void GeometryArrangeScreen(void) {
  // The work file holds the drawing only while nothing was changed since it
  // was read or written: a changed drawing stays as it is.
  if (!n_is_geo_changed()) read_work_file();
  FULL_Func();
  set_screen_parameters();
  set_disp_changed(1);
}

void GeometryExit(int* next) {
  save_screen(-1);
  krn_set_current_context_id(2301);
  shapes_unload_symbols();
  free_shp_mess();
  reset_wheel();
  free_display_list();
  reset_bev();
  SAVE_APP_FILE();
  save_files(0);
  krn_set_save_files(nullptr);
  drawmod::reset_save_part_data();
  drawmod::leave_commands();
  n_geomet_free();
  plate_free();
  free_undo();
  gui_set_current_fun_id(0);
  act_clear_actionMgr();
  geo_exit_dll();
  bmp_exit_dll();
  if (next) *next = -1;
}

void geometry_rfs(void) {
  if (zoom_scr(3, 0, 0, 0, 0)) return;
  cg_erase_wind(0);
  n_drogeo();
  DRAW_ILL();
}

}  // extern "C"
