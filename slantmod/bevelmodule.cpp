// The Bevel module object: entry and exit, the input handlers, the spline
// editor's commands and context menu, the dialog loop that turns the Bevel
// Test dialog's answer into a graph or a test run, and the module's reset.
#include <cmath>
#include <memory>
#include <string>

#include "basekit.h"
#include "bevelbase.h"
#include "bevelform.h"
#include "bevelgraph.h"
#include "corekit.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "planekit.h"
#include "prefkit.h"
#include "shapestore.h"
#include "slantmod.h"
#include "viewkit.h"

namespace {

// The module's state between events. Dragging has a meaning only in mode 16 and goes together with
// the move handler that setBevMouseMove installs, so the two are changed together.
struct Module {
  int spline_mode = 0;  // 0, 15 graph shown, 16 editing
  bool dragging = false;
  BevTestDialog dialog{nullptr, nullptr};
};
Module& mod() {
  static Module m;
  return m;
}

// The same codes that curve_kind and test_kind accept between them.
bool graph_result(int r) { return (r >= 2 && r <= 7) || r == 12; }

// The fallback also stands in for a message that exists but is empty.
std::u16string msg(long number, const char16_t* fallback) {
  const wchar16* t = GetVexoMessage(number);
  return t && *t ? std::u16string(t) : std::u16string(fallback);
}

// The application data points at this array, so both go together; otherwise the pointer would
// outlive the points.
void drop_point_array() {
  bevgraph::graph().points.reset();
  krn_set_application_data(nullptr);
}

void ensure_data_base() {
  if (bev::st().db)
    select_unit_base();
  else
    read_bevel_data_base();
}

// The view commands of the View bar and of the context menu; the window
// before each is kept for Previous Screen.
int bevel_view_command(int id) {
  // The menu's 65x numbers share the actions of the bar's 60x buttons. An unknown number returns
  // 0, which marks it as not handled.
  switch (id) {
    case 602:
    case 651:
      save_screen(0);
      return view_init_actions(602);
    case 604:
    case 652:
      save_screen(0);
      FULL_Func();
      return 1;
    case 605:
      save_screen(0);
      return view_init_actions(605);
    case 607:
    case 655:
      save_screen(0);
      return view_init_actions(607);
    case 608:
    case 656:
      save_screen(0);
      return view_init_actions(608);
    case 606:
    case 654:
      save_screen(1);
      krn_refresh_current_view();
      return 1;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------- input

void bevel_button_down(float x, float y, int button) {
  // Cleared at each press, so bevel_button_up finds the flag set only if something set it between
  // press and release.
  setNC_fl(0);
  if (button == 4) {  // the panning middle button
    ViewMouseDown(x, y, button);
    return;
  }
  if (button != 1) return;
  const int state = act_get_cur_action_state();
  // In these action states a press ends a running drag, so that the spline does not follow the
  // cursor meanwhile.
  if (state >= 1 && state <= 6) {
    setBevMouseMove(0);
    mod().dragging = false;
  }
  // Outside an action the press does nothing; picking and dropping a spline point happen on
  // release.
  if (state >= 1 && state <= 19) {
    set_pressed(1);
    ViewMouseDown(x, y, button);
  }
}

void bevel_button_up(float x, float y, int button) {
  if (button == 4) {
    ViewMouseUp(x, y, button);
    return;
  }
  if (button == 1) {
    const int state = act_get_cur_action_state();
    if (state > 0) {
      // During an action a release is dropped if the flag was set since the press, or if no press
      // was recorded for it.
      if (getNC_fl()) {
        setNC_fl(0);
        return;
      }
      if (!get_pressed()) return;
    }
    set_pressed(0);
    if (state == 7) return;
    // While editing, one click picks the nearest spline point, the next
    // one drops it.
    if (!ViewMouseUp(x, y, button) && mod().spline_mode == 16) {
      mod().dragging = !mod().dragging;
      setBevMouseMove(mod().dragging ? 1 : 0);
    }
    return;
  }
  if (button == 3) {
    set_red_button(3);
    mb3_bevel_cb(x, y);
    krn_set_current_context_cursor_loc(x, y);
  }
}

// The C key is swallowed. Key 1113 saves the file and is still passed on to the view.
void bevel_key(float x, float y, int key) {
  if (key == 'C' || key == 'c') return;
  if (key == 1113) save_current_file();
  ViewMouseChar(x, y, key);
}

// The y of the shown spline (plotted units) at plotted x: the nearest
// point's within 0.01, else linear between the two nearest.
bool spline_y(const std::vector<RealPoint>& P, float x, float& y) {
  if (P.empty()) return false;
  std::vector<float> xs, ys;
  for (const RealPoint& p : P) {
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  int flag = 0;
  y = bevgraph::eval_points(xs.data(), ys.data(), int(xs.size()), x, &flag);
  return flag == 0;
}

// Measures to each segment, not to its endless line. For a segment from (0,0) to (10,0) and the
// point (13,4), t is 1.3, is cut to 1 and gives a distance of 5. A segment of no length counts as
// its start point, and an empty polyline gives 1e30.
double distance_to_polyline(const std::vector<float>& xs, const std::vector<float>& ys, float px, float py) {
  double best = 1e30;
  for (size_t i = 0; i + 1 < xs.size(); ++i) {
    const double ax = xs[i], ay = ys[i], dx = xs[i + 1] - ax, dy = ys[i + 1] - ay, l2 = dx * dx + dy * dy;
    const double t = l2 > 0 ? std::clamp(((px - ax) * dx + (py - ay) * dy) / l2, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(ax + t * dx - px, ay + t * dy - py));
  }
  if (xs.size() == 1) best = std::hypot(xs[0] - px, ys[0] - py);
  return best;
}

void draw_spline(const std::vector<float>& xs, const std::vector<float>& ys) {
  if (xs.size() >= 2) drw_create_temp_spline(xs.data(), ys.data(), int(xs.size()), 1, 1, 1, 1, 1);
}

}  // namespace

// Compares the spline with the previous cursor position, not the current one, so a quick move
// still finds the point it started from. The first move after the handler is set therefore only
// records the position.
void bevel_drag(float x, float y) {
  bevgraph::Graph& g = bevgraph::graph();
  if (!g.points) return;
  if (!g.has_prev) {
    g.has_prev = true;
    g.prev_x = x;
    g.prev_y = y;
    return;
  }
  // The old spline is deleted first, so both ways out below have to draw it again.
  drw_delete_all_unsaved_temp(0);
  std::vector<float> xs, ys;
  for (const RealPoint& p : *g.points) {
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  int n = int(xs.size());
  // The count can come back changed, so both arrays are cut to it and n is used from here on.
  if (n > 0) geo_double2(xs.data(), ys.data(), &n);
  xs.resize(size_t(n));
  ys.resize(size_t(n));

  // The status line: the angle snapped to a whole or half degree.
  float xs_scale = get_scale_ang();
  // Without a usable angle scale it is set to 1 and the status line is left out.
  if (xs_scale <= 0.01f || std::fabs(xs_scale - 1) < 0.01f) {
    set_scale_ang(1);
    xs_scale = 1;
  } else {
    const double a = g.prev_x / xs_scale;
    const double lo = std::floor(a), hi = lo + 1;
    // The half degree is taken only close to the middle: 12.3 snaps to 12 and 12.498 to 12.5,
    // because its distances to 12 and 13 differ by less than 0.01.
    const double snapped = std::fabs(std::fabs(a - lo) - std::fabs(hi - a)) >= 0.01 ? (a - lo < hi - a ? lo : hi)
                                                                                  : lo + 0.5;
    g.prev_x = float(snapped * xs_scale);
    const bool fine = g.kind == 6 || g.kind == 7;
    // Plotted y divided by both multipliers gives the record's value for the display.
    const float unit = g.yfactor * g.yscale;
    float sy = 0;
    std::u16string text;
    if (spline_y(*g.points, g.prev_x, sy))
      text = bk::format(fine ? "X=%7.2f;  Y=%7.2f, YSpline = %7.3f" : "X=%7.1f;  Y=%7.1f, YSpline = %7.2f", snapped,
                        double(g.prev_y / unit), double(sy / unit));
    else
      text = bk::format("X=%7.2f;  Y=%7.2f", snapped, double(g.prev_y / unit));
    cd_message_t(0, text.c_str());
    // Kept as the session's message, which the status line shows after
    // every move.
    krn_set_curr_msg(text.c_str());
  }

  float pick = 1;
  cg_get_udist(12, &pick);
  if (n == 0 || distance_to_polyline(xs, ys, g.prev_x, g.prev_y) > pick) {
    // Too far from the spline: it stays as it was.
    draw_spline(xs, ys);
    krn_refresh_current_view();
    return;
  }
  int near = 0;
  for (int i = 1; i < n; ++i)
    if (std::hypot(xs[i] - g.prev_x, ys[i] - g.prev_y) < std::hypot(xs[near] - g.prev_x, ys[near] - g.prev_y))
      near = i;
  // Only y changes. The x has to stay on its angle position, or Bev_spline would not recognise the
  // point when storing.
  ys[size_t(near)] = y;
  draw_spline(xs, ys);
  // The points are refilled in the same vector, because the application data holds its address.
  g.points->clear();
  for (int i = 0; i < n; ++i) g.points->push_back(RealPoint{xs[size_t(i)], ys[size_t(i)]});
  // The true cursor position, not the snapped one, is the start for the next move.
  g.prev_x = x;
  g.prev_y = y;
  krn_refresh_current_view();
}

namespace {

// ---------------------------------------------------------------- the dialog loop

int run_dialog() {
  // Without a registered dialog the answer is 0, which the loop treats as closed.
  const Module& m = mod();
  return m.dialog.run ? m.dialog.run() : 0;
}

// Shows the dialog until an answer leads somewhere: a graph that could be prepared, a test run, or
// closing with 0 or less. A graph without enough data comes back to the dialog, and running out of
// memory may return -1.
int run_dialog_loop() {
  bevgraph::Graph& g = bevgraph::graph();
  drop_point_array();
  g.points = std::make_unique<std::vector<RealPoint>>();
  for (;;) {
    // The record has to be there before the dialog opens; without a loaded base the parameters are
    // reset first and then read.
    if (bev::st().db) {
      select_unit_base();
    } else {
      reset_bevel_params();
      read_bevel_data_base();
    }
    const int r = run_dialog();
    if (r <= 0) {
      drop_point_array();
      return r;
    }
    // Cleared at each answer, so a graph never keeps the test run chosen before it.
    set_runtest(0);
    if (graph_result(r)) {
      const int prepared = prepare_graph(r);
      // Set again after each preparation, as the first pass through the loop begins with the
      // application data cleared.
      krn_set_application_data(g.points.get());
      save_bev();
      if (prepared == bevgraph::kDialogAgain) continue;
      if (prepared == bevgraph::kNoMemory) return -1;
      return r;
    }
    if (r >= 8 && r <= 10) {
      // Answers 8, 9 and 10 become runs 1, 2 and 3, the numbers bevel_test_pieces takes.
      set_runtest(r - 7);
      drop_point_array();
      save_bev();
      return r;
    }
    drop_point_array();
    return r;
  }
}

// Copies the shipped test order into the Orders folder and makes it the
// current order of the set; 0, -1 with a message.
int load_test_order() {
  const std::u16string from = bk::global_name(u"BEV_TEST.VXO", VXF_PROGRAM);
  const std::u16string to = bk::global_name(u"BEV_TEST.ORD", VXF_ORDERS);
  // Nothing is copied when the shipped order is absent; both failures share one message that names
  // the two paths.
  if (!file_exists(u"BEV_TEST.VXO", VXF_PROGRAM) || n_copy_file(from.c_str(), to.c_str(), 1, 0) != 0) {
    cd_message_t(1, (msg(100610, u"The test order cannot be copied:") + u" " + from + u" -> " + to).c_str());
    return -1;
  }
  if (krn_reorder(u"BEV_TEST", 1, get_module()) != 0) {
    cd_message_t(1, msg(100608, u"CANNOT READ BEV_TEST.ORD").c_str());
    return -1;
  }
  // The set's names are read only with the base at hand. The order then takes over machine,
  // material and thickness, so the test is run with the parameters being tuned.
  ensure_data_base();
  wchar16 material[bev::kNameLen + 1], machine[bev::kNameLen + 1];
  float thickness = 0;
  current_set_names(material, machine, &thickness);
  ord_set_mac_type(machine);
  ord_par(material, thickness);
  return 0;
}

// The value of a stored spline at an angle (linear between its points);
// false when it has no point.
bool list_at(const BevPointList& l, double angle, double* v) {
  if (l.pts.empty()) return false;
  std::vector<float> xs, ys;
  for (const RealPoint& p : l.pts) {
    xs.push_back(p.x);
    ys.push_back(p.y);
  }
  int flag = 0;
  const float y = bevgraph::eval_points(xs.data(), ys.data(), int(xs.size()), float(angle), &flag);
  if (flag != 0 || !std::isfinite(y)) return false;
  *v = y;
  return true;
}

// A curve's value at an angle: its values stand every 15 degrees from -45.
double curve_at(const BevCurveValues& c, double angle) {
  const int n = std::clamp(int(c.count), 0, BEV_CURVE_MAX);
  if (n == 0) return 0;
  const double f = std::clamp((angle + 45) / 15, 0.0, double(n - 1));
  const int i = std::min(int(f), n - 1);
  // At the last value there is no next one to interpolate with.
  if (i + 1 >= n) return c.v[n - 1];
  return c.v[i] + (c.v[i + 1] - c.v[i]) * (f - i);
}

// ---------------------------------------------------------------- the module object

class BevelModule : public AppModule {
 public:
  int exitInstance() override {
    save_screen(-1);
    return AppModule::exitInstance();
  }
  int appEnter(int) override { return app_bevel(); }
  void appArrange() override {}
  // The unsaved temporary drawing is deleted first, and with it the spline, which is why the
  // spline is drawn again at the end from the graph's points.
  void fullScreen() override {
    drw_delete_all_unsaved_temp(0);
    // The graph's drawing when there is one, else the geometry's limits.
    float box[4] = {0, 0, 0, 0};
    if (!drw_lim_all_geo(box, 0)) n_limgeo(&box[0], &box[1], &box[2], &box[3]);
    setScrParam(box[0], box[1], box[2], box[3]);
    cg_align(box, 0.05f);
    bevel_rfs();
    drw_create_empty_line(1);
    // The spline (the rubber object) comes back over the empty line.
    const bevgraph::Graph& g = bevgraph::graph();
    if (mod().spline_mode != 0 && g.points && g.points->size() >= 2) {
      std::vector<float> xs, ys;
      for (const RealPoint& p : *g.points) {
        xs.push_back(p.x);
        ys.push_back(p.y);
      }
      draw_spline(xs, ys);
    }
  }
  void appFunctionInit(int) override { BevelFunctionInit(); }
  int appExit(int* next) override {
    save_screen(-1);
    int answer = -1;
    BevelExit(&answer);
    if (next) *next = -1;
    return 0;
  }
  void appRefresh() override { bevel_rfs(); }
  void setRC() override { set_RC("slantmod"); }
  void getAppBars(int[], int* count) override {
    if (count) *count = 0;
  }
  int saveWork() override { return 0; }
  const char* getRC() override { return "slantmod"; }
  void appDlgs() override {}
};

BevelModule& module0() {
  static BevelModule m;
  return m;
}

// Runs while the program starts: it registers the module and the reset hook without an explicit
// call. The module object itself is built only when the application is first opened.
const bool g_registered = [] {
  bevel_register_module();
  krn_add_reset_hook(bevel_module_reset);
  return true;
}();

}  // namespace

extern "C" {

// Does nothing when run, but a reference to it from elsewhere makes the linker include this unit,
// and with it the registration above.
void Bevel(void) { (void)g_registered; }
void BevelArrangeScreen(void) { (void)g_registered; }

void bevel_register_module(void) {
  krn_add_app_cb(APP_BEVEL, [] { changeCurApp(&module0()); });
}

// The callbacks are copied, so the caller's structure need not live on. Null removes the dialog.
void bev_set_test_dialog(const BevTestDialog* dialog) { mod().dialog = dialog ? *dialog : BevTestDialog{nullptr, nullptr}; }

// Sets up the input handlers, the menu commands and the View bar, and only then opens the dialog
// through BevelFunctionInit, since a graph shown from there needs all of them.
int app_bevel(void) {
  gui_message(GetVexoMessage(20016));
  clear_gui_buttons();
  // No move handler is given here; setBevMouseMove installs one only while a point is dragged.
  gui_start_dialog(GetVexoMessage(220), APP_BEVEL, nullptr, bevel_button_down, bevel_button_up, nullptr, bevel_key,
                   nullptr);
  mbm_add_item_to_table(9013, bev_spline_actions);
  mbm_add_item_to_table(9014, bev_spline_actions);
  for (int id : {602, 604, 605, 606, 607, 608, 651, 652, 654, 655, 656}) mbm_add_item_to_table(id, bevel_view_command);
  gui_appl_selector(0, 0, APP_BEVEL);
  gui_set_switching(1, 1);
  // The hidden buttons are those of the group that bevel_view_command has no case for.
  if (gui_exec_group(u"View", 0, 2, "5015", 601, 611, 2, 0))
    for (int id : {601, 603, 609, 610, 611}) gui_hide_button(2, id, 1);
  int values = 19;
  VALUES(&values);
  COMMON_VALUES(&values);
  krn_update_screen();
  BevelFunctionInit();
  return 0;
}

void BevelFunctionInit(void) {
  krn_set_application_data(nullptr);
  bevel_test_init_actions();
}

void bevel_rfs(void) {
  cg_erase_wind(13);
  cg_redraw_temp_geo(0);
}

// Runs the dialog and acts on its answer: draws the graph and waits for the spline commands, hands
// a test run to the NC module, or closes. It also runs again each time a spline is ended, so the
// user returns to the dialog after a graph.
int bevel_test_init_actions(void) {
  Module& m = mod();
  drw_clear_all_temp(0);
  krn_refresh_current_view();
  const int r = run_dialog_loop();
  if (graph_result(r)) {
    m.spline_mode = 15;
    float box[4];
    // Called once for each prepared graph, because it scales the points in place. The limits it
    // returns are not needed here.
    BevGeo(&box[0], &box[1], &box[2], &box[3]);
    // Where the spline commands are, in the status line.
    cd_message_t(0, GetVexoMessage(120003));
    krn_set_curr_msg(GetVexoMessage(120003));
    krn_refresh_current_view();
    return 1;
  }
  m.spline_mode = 0;
  if (r >= 8 && r <= 10) {
    // The user settings are written as they stand before the test run.
    n_wruser(0);
    if (load_test_order() != 0) return 1;
    // The NC module writes the program of the run's test pieces; a Feedrate
    // curve without a feed at some angle (a new set's zeros) cannot be run.
    double bad = 0;
    std::vector<krn::BevelTestCut> pieces = bevel_test_pieces(r - 7, &bad);
    // No pieces means an angle without a feed: the run is cancelled and the message names the
    // angle.
    if (pieces.empty()) {
      set_runtest(0);
      cd_message_t(1, (msg(120012, u"No feed at the angle:") + bk::format(" %g", bad)).c_str());
      return 1;
    }
    // The pieces have to be handed over before the switch, since the NC module works from them.
    krn::set_bevel_test_cuts(std::move(pieces), 101.6004);
    GoToModule(APP_NC);
    return 1;
  }
  if (r == -1) cd_message_t(1, msg(100609, u"Bevel Spline > Error ").c_str());
  bev_info_free();
  krn_refresh_current_view();
  return 1;
}

// Asks about storing only while a graph is shown. Storing has to come before ExitBevelMod, which
// drops the points and resets the scales that Bev_spline divides by.
void BevelExit(int* answer) {
  Module& m = mod();
  if (m.spline_mode == 15 || m.spline_mode == 16) {
    if (cd_question(GetVexoMessage(1060), 4, 0) == 1) {
      Bev_spline(bevgraph::graph().kind);
      m.spline_mode = 0;
      m.dragging = false;
      setBevMouseMove(0);
      // Bev_spline changes only the record in memory; this call saves it.
      save_bev();
    }
  }
  m.spline_mode = 0;
  m.dragging = false;
  dummy();
  bev_info_free();
  ExitBevelMod();
  if (answer) *answer = -1;
}

void ExitBevelMod(void) {
  drop_point_array();
  drw_clear_all_temp(0);
  set_scale_ang_y(1, 1);
  if (mod().dialog.close) mod().dialog.close();
}

int get_flSpline(void) { return mod().spline_mode; }
// Editing (16) cannot be set from here, only through the menu's command.
void set_flSpline(int flag) { mod().spline_mode = flag ? 15 : 0; }

// The current handlers are fetched, changed in one place and set again, so the button and key
// handlers stay in force. Clearing has_prev makes the next drag start from a fresh cursor
// position.
void setBevMouseMove(int flag) {
  guiSession* s = sessionMgr::GetCurrSession();
  guiSession::Handlers h = s->handlers();
  h.move = flag ? bevel_drag : nullptr;
  s->setHandlers(h);
  bevgraph::graph().has_prev = false;
}

// Opens only while a graph is shown. Edit Spline is dimmed when editing is already on, and the
// view commands are dimmed in action states 1 to 7.
void mb3_bevel_cb(float x, float y) {
  const int mode = mod().spline_mode;
  if (mode != 15 && mode != 16) return;
  const int state = act_get_cur_action_state();
  const int dim = state >= 1 && state <= 7 ? 2 : 0;
  const int menu = mbm_create_menu();
  mbm_append_item(menu, 9014, msg(9014, u"Edit Spline").c_str(), mode == 16 ? 2 : 0);
  mbm_append_item(menu, 9013, msg(9013, u"End Spline").c_str(), 0);
  mbm_append_separator(menu);
  mbm_append_item(menu, 652, msg(652, u"Full Screen").c_str(), dim);
  mbm_append_item(menu, 651, msg(651, u"Zoom").c_str(), dim);
  mbm_append_item(menu, 655, msg(655, u"Double Scale").c_str(), dim);
  mbm_append_item(menu, 656, msg(656, u"Half Scale").c_str(), dim);
  mbm_append_item(menu, 654, msg(654, u"Previous Screen").c_str(), dim);
  int sx = 0, sy = 0;
  cg_scrnxyf(x, y, &sx, &sy);
  mbm_show_menu(menu, 1, sx, sy);
}

int bev_spline_actions(int id) {
  Module& m = mod();
  // From the menu without a graph there is nothing to edit or store.
  if ((id == 9013 || id == 9014) && m.spline_mode != 15 && m.spline_mode != 16) {
    cd_message_box(1, 120002);
    return 1;
  }
  if (id == 9014) {
    m.spline_mode = 16;
    // How editing goes, in the status line.
    cd_message_t(0, GetVexoMessage(100612));
    krn_set_curr_msg(GetVexoMessage(100612));
    return 1;
  }
  if (id == 9013) {
    // The order matters: the points are stored while the scale is still the graph's, then the
    // modes and the move handler are cleared, the scale goes back to 1, and the dialog opens anew,
    // which discards the points.
    Bev_spline(bevgraph::graph().kind);
    m.spline_mode = 0;
    m.dragging = false;
    setBevMouseMove(0);
    set_scale_ang_y(1, 1);
    krn_set_curr_msg(GetVexoMessage(220));
    bevel_test_init_actions();
    return 1;
  }
  return 0;
}

// The kind prepared last, or -1 before the first graph and after a reset.
void get_spline_type(int* kind) {
  if (kind) *kind = bevgraph::graph().kind;
}

// Brings the module back to its state at program start: no graph, no pending test pieces and no
// chosen set.
void bevel_module_reset(void) {
  bev_info_free();
  ExitBevelMod();
  krn::set_bevel_test_cuts({}, 0);
  Module& m = mod();
  m.spline_mode = 0;
  m.dragging = false;
  bev::State& s = bev::st();
  s.pool_index = -1;
  s.material.clear();
  s.machine.clear();
  s.record.angle = BevTable{};
  s.record.kerf = BevTable{};
  // The kerf table needs its ninth column, since Adjust reads column 8.
  s.record.kerf.cols = 9;
  bevform::tolerance_value() = 1.0f;
  bevgraph::Graph& g = bevgraph::graph();
  g.kind = -1;
  g.yscale = g.yfactor = 1.0f;
  g.mx.clear();
  g.my.clear();
  g.mflag.clear();
  g.position_flag.clear();
}

}  // extern "C"

// Builds one piece for each 5 degrees from -45 to 45, 19 in all. Each run adds to the one before:
// run 1 uses only the feed, run 2 also the angle spline, run 3 also kerf and Adjust.
std::vector<krn::BevelTestCut> bevel_test_pieces(int run, double* bad_angle) {
  const BevelParams& rec = bev::st().record;
  // The inch base keeps inches (and inches a minute).
  const double mm = bev::st().base == 0 ? 25.4 : 1.0;
  std::vector<krn::BevelTestCut> out;
  for (int a = -45; a <= 45; a += 5) {
    krn::BevelTestCut c;
    c.angle = a;
    double f = 0;
    // A stored spline takes precedence over the curve's table values.
    if (!list_at(rec.list[BEV_LIST_FEEDRATE], a, &f)) f = curve_at(rec.curve[BEV_FEEDRATE], a);
    // The negated test also rejects a NaN. One bad angle gives up all the pieces, so a run is
    // never incomplete.
    if (!(f > 0)) {
      if (bad_angle) *bad_angle = a;
      return {};
    }
    c.feed = f * mm;
    c.tilt = a;
    double v = 0;
    // The tilt is kept within 89 degrees either way. Without a stored angle spline it stays the
    // nominal angle.
    if (run >= 2 && list_at(rec.list[BEV_LIST_ANGLE], a, &v)) c.tilt = std::clamp(v, -89.0, 89.0);
    if (run >= 3) {
      if (list_at(rec.list[BEV_LIST_KERF], a, &v)) c.widen += v * mm;
      // Adjust is added only at negative angles, in line with its graph, where the positive side
      // is 0.
      if (a < 0 && list_at(rec.list[BEV_LIST_ADJUST], a, &v)) c.widen += v * mm;
    }
    out.push_back(c);
  }
  return out;
}
