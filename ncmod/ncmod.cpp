// The NC module object, entering and leaving the module, the post selection,
// the post and order combos, the NC screen and the input handlers.
#include "ncmod.h"
#include "tubeaccess.h"
#include "tubeorder.h"
#include "tubes_fort.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "corekit.h"
#include "cutlist.h"
#include "autocut.h"
#include "ncmod_internal.h"
#include "ncwriter.h"
#include "orddefaults.h"
#include "orddraw.h"
#include "ordfigures.h"
#include "ordflat.h"
#include "ordlife.h"
#include "outlines.h"
#include "viewkit.h"

namespace ncm {

// The single State is built on the first call, so a caller that runs during start-up still finds
// it constructed. The handlers, the controller and the drawing code all share this one object.
State& st() {
  static State s;
  return s;
}

bool in_batch() {
  int a = 0, b = 0;
  return otordf(&a, &b) != 0;
}
bool silent_batch() {
  int a = 0, b = 0;
  return otordf(&a, &b) != 0 && a != 0 && b == 0;
}
// Not the opposite of silent_batch: a run with both flags clear is neither silent nor showing.
// app_nc then builds the bars, while NcExit skips its screen save.
bool batch_shows() {
  int a = 0, b = 0;
  return otordf(&a, &b) != 0 && b != 0;
}

// The buffer starts zeroed, so without an order the result is an empty string and callers test
// empty() instead of asking for the order again.
std::u16string order_name() {
  wchar16 buf[65] = {0};
  if (ord_is_order()) get_order_name(buf);
  return buf;
}

void say(int level, long number, std::u16string_view fallback) {
  std::u16string t = GetVexoMessage(number);
  if (t.empty()) t = fallback;
  cd_message_t(level, t.c_str());
}

int done_flag() { return st().done.load(); }
int path_drawn() { return st().drawn.load(); }
int tube_list_flag() { return st().tube_list; }
const std::u16string& saved_orders_path() { return st().saved_path; }
const std::u16string& current_order_name() { return st().current_order; }
const std::u16string& display_copy() { return st().display_copy; }
const std::u16string& last_ascii_text() { return st().ascii_text; }
int drawn_steps() { return st().steps.load(); }

void reset_for_tests() {
  State& s = st();
  s.entry_order.clear();
  s.current_order.clear();
  s.saved_path.clear();
  s.origin = 0;
  s.pending_key = 0;
  s.key_flag = 0;
  // Raised again so that the next app_nc calls ord_set_macrun(0) once more, as on a first entry.
  s.macrun_reset = 1;
  s.test_steps.clear();
  s.test_order.clear();
  s.tube_list = 0;
  // 1 means that no drawing runs; with 0 the input handlers would take each event as a request to
  // stop.
  s.done = 1;
  s.drawn = 0;
  s.steps = 0;
  s.initialised = false;
  s.file_name.clear();
  s.nc_folder.clear();
  s.disk_folder.clear();
  s.choice = 1;
  s.opts = DialogOptions{};
  s.display_copy.clear();
  s.ascii_text.clear();
}

// Blanks are not stripped here, so the caller trims first, as nc_get_order_machine does.
bool machine_missing(std::u16string_view machine) {
  return machine.empty() || bk::upper(machine) == u"MACNAM";
}

// With posts {"A", "b"} and machine "B" the loop stops at index 1 and gives number 2 and the
// list's spelling "b". A missing or unknown machine gives number 1 with fallback still true. An
// empty list leaves number 0 and an empty name, so callers must check for that before loading.
PostChoice choose_post(std::u16string_view machine, bool missing, const std::vector<std::u16string>& posts) {
  PostChoice c;
  if (!missing) {
    std::u16string m = bk::upper(machine);
    for (size_t i = 0; i < posts.size(); ++i)
      if (bk::upper(posts[i]) == m) {
        c.number = int(i) + 1;
        c.name = posts[i];
        c.fallback = false;
        return c;
      }
  }
  if (!posts.empty()) {
    c.number = 1;
    c.name = posts[0];
  }
  return c;
}

// Example: factor 0.95, a view of 1000 by 800 pixels and a plate of 6000 by 2000 from the origin.
// The usable area is 980 by 731.5 pixels, the width limits, and scale is 6000 / 980 = 6.12 units
// per pixel. The margins mx and my are then 61.2, and the view runs from x -61.2 to 6061.2.
ScreenGeom screen_geom(float factor, float left, float bottom, float right, float top, float xmin, float ymin,
                       float xmax, float ymax) {
  ScreenGeom g;
  g.w = xmax - xmin;
  g.h = ymax - ymin;
  // The height gives up 20 pixels at the top and 10 at the bottom, the width 10 on each side,
  // matching the margins set below. The factor shrinks the height alone.
  float h = (top - bottom - 20 - 10) * factor, w = (right - left) - 20;
  // A view no larger than its margins would make the divisions below run on zero or a negative
  // size, so both sizes are held at 1 or more.
  if (w <= 0) w = 1;
  if (h <= 0) h = 1;
  // A degenerate plate still gets a finite scale.
  float W = g.w > 0 ? g.w : 1, H = g.h > 0 ? g.h : 1;
  // When the view is relatively taller than the plate, the width decides the scale, otherwise the
  // height does. This picks the larger number of units per pixel, so the plate fits both ways.
  g.scale = h / w >= H / W ? W / w : H / h;
  g.mtop = 20 * g.scale;
  g.mx = 10 * g.scale;
  g.my = 10 * g.scale;
  float pw = (right - left) * g.scale, ph = (top - bottom) * g.scale;
  g.x1 = -g.mx;
  g.x2 = pw - g.mx;
  g.y1 = -g.my;
  g.y2 = ph - g.my;
  // A box that reaches below zero gets a view centred on zero, shifted by the margin: with pw 6000
  // and mx 60 it runs from -3060 to 2940. The span stays pw, so the scale still holds. Each axis
  // is decided by itself.
  if (xmin < 0) {
    g.x1 = -0.5f * pw - g.mx;
    g.x2 = 0.5f * pw - g.mx;
  }
  if (ymin < 0) {
    g.y1 = -0.5f * ph - g.my;
    g.y2 = 0.5f * ph - g.my;
  }
  return g;
}

}  // namespace ncm

using namespace ncm;

namespace {

bool g_display_order = false;

void set_display_order(int v) { g_display_order = v != 0; }

std::vector<std::u16string> post_names() { return krn::post_entries(); }

// Strips spaces and tabs from both ends, no other white space. A string of blanks is emptied by
// the first loop, so the result is empty.
std::u16string trim(std::u16string s) {
  while (!s.empty() && (s.back() == u' ' || s.back() == u'\t')) s.pop_back();
  size_t i = 0;
  while (i < s.size() && (s[i] == u' ' || s[i] == u'\t')) ++i;
  return s.substr(i);
}

// The orders of the Orders folder, by name.
void fill_order_combo() {
  // Cleared first, so that filling the box again does not double its entries.
  gui_bar_ex_clear_combo(9);
  std::vector<std::u16string> names;
  const wchar16* dir = get_global_path(VXF_ORDERS);
  std::error_code ec;
  if (dir && *dir) {
    // With the error code given, a folder that cannot be opened yields no entries, and the box is
    // left empty.
    for (const auto& e : std::filesystem::directory_iterator(bk::path8(dir), ec)) {
      std::string f = e.path().filename().string();
      // The length test keeps out a file called just ".ORD", which would give an empty order name.
      // "P100.ORD" is listed as "P100"; a mixed-case ending such as ".Ord" is passed over.
      if (f.size() > 4 && (f.substr(f.size() - 4) == ".ORD" || f.substr(f.size() - 4) == ".ord"))
        names.push_back(bk::from_utf8(f.substr(0, f.size() - 4)));
    }
  }
  // A directory is read in no defined order, so the names are sorted before they go into the box.
  std::sort(names.begin(), names.end());
  for (const auto& n : names) gui_bar_ex_add_combo_string(9, n.c_str());
  std::u16string cur = order_name();
  if (!cur.empty()) gui_bar_ex_set_combo_sel(cur.c_str(), 9);
}

void show_machine_type() {
  wchar16 type[65] = {0};
  ord_inq_ncmash(type);
  gui_bar_change_edit_str_value(32, 101012, type);
}

// Guards the saves in saveWork and NcExit: an order without parts, or one whose getNopl is below
// 1, is not written. The pointer is tested before it is used.
bool order_worth_saving() {
  if (!ord_is_order()) return false;
  VexoOrder* o = getCurOrder();
  return ord_inq_npart() > 0 && ord_inq_nparts() > 0 && o && o->getNopl() >= 1;
}

// Builds the NC path with the end drawing switched off and switches it on again afterwards;
// callers redraw through tape_rfs when they want the picture. Outside an automatic run the origin
// code that n_geotap leaves is kept in the state.
void generate(const std::u16string& name) {
  set_nc_end_draw(0);
  int origin = 0;
  // Set before the call as well as after it, so code that asks get_iorg while the path is being
  // built already sees -1 in an automatic run.
  if (in_batch()) st().origin = -1;
  n_geotap(name.c_str(), &origin);
  st().origin = in_batch() ? -1 : origin;
  set_nc_end_draw(1);
}

// Calls the function registered in callback slot 200 with the module id by address, or answers 0
// when the slot is empty.
int run_service_200(int id) {
  if (auto svc = reinterpret_cast<int (*)(int*)>(utl_get_cb_item(200))) return svc(&id);
  return 0;
}

// ---- input handlers
void nc_on_button_down(float x, float y, int button) {
  // During a drawing a click means stop: the request is queued and the click does nothing else.
  // The other handlers follow the same rule, so the order and the view do not change under a
  // running drawing.
  if (drawing()) {
    reset_draw();
    return;
  }
  // Drops a digit nobody has read, so it cannot act on a later drawing.
  st().key_flag = 0;
  if (button == 4) {
    ViewMouseDown(x, y, button);
    return;
  }
  if (button == 3) {
    krn_set_status_bar_but(3);
    int menu = mbm_create_menu();
    // While the current action is in states 1 to 7 the three items are added with flags 2 instead
    // of 0.
    bool busy = act_get_cur_action_state() >= 1 && act_get_cur_action_state() <= 7;
    int flags = busy ? 2 : 0;
    mbm_append_item(menu, 652, GetVexoMessage(652)[0] ? GetVexoMessage(652) : u"Full Screen", flags);
    mbm_append_item(menu, 655, GetVexoMessage(655)[0] ? GetVexoMessage(655) : u"Double Scale", flags);
    mbm_append_item(menu, 656, GetVexoMessage(656)[0] ? GetVexoMessage(656) : u"Half Scale", flags);
    int sx = 0, sy = 0;
    cg_scrnxyf(x, y, &sx, &sy);
    krn_set_current_context_cursor_loc(x, y);
    mbm_show_menu(menu, 1, sx, sy);
  }
}

void nc_on_button_up(float x, float y, int button) {
  if (drawing()) {
    reset_draw();
    return;
  }
  if (button == 4) ViewMouseUp(x, y, button);
}

// Digits typed during a drawing are queued for check_key_nc, and other keys stop it. Typing '7'
// makes the next check_key_nc return 55, the character code, and the one after it 0. If two digits
// arrive before a check, the later one wins.
void nc_on_key(float x, float y, int key) {
  State& s = st();
  if (drawing()) {
    if (key >= '0' && key <= '9') {
      // The key is stored before the flag is raised, so a reader that sees the flag finds the new
      // key. reset_draw keeps the same order.
      s.pending_key = key;
      s.key_flag = 1;
    } else {
      reset_draw();
    }
    return;
  }
  s.key_flag = 0;
  if (key >= '0' && key <= '9') {
    s.pending_key = key;
    s.key_flag = 1;
    return;
  }
  if (key == 'C' || key == 'c') return;
  if (key == 'W' || key == 'w') {
    nc_forward_order_command(11524);
    return;
  }
  // The save does not end the handling: the key still goes on to the view.
  if (key == 1113) save_current_file();
  ViewMouseChar(x, y, key);
}

// Commands of the context menu.
int nc_view_command(int id) {
  // Answers 1 although the command did not run, so that it counts as handled and is not passed on.
  if (drawing()) {
    reset_draw();
    return 1;
  }
  switch (id) {
    case 652: FULL_Func(); return 1;
    case 655: return view_init_actions(607);
    case 656: return view_init_actions(608);
    default: return 0;
  }
}

void post_combo_cb(int bar, int index, const wchar16* text) { GetPostNC(bar, index, text); }

// Joins the shell's module interface to the free functions below, which hold the real work; the
// object itself has no data, since the state lives in st().
class NcModule : public AppModule {
 public:
  int appEnter(int) override { return app_nc(); }
  void appArrange() override { NcArrangeScreen(); }
  // The view is fitted before the redraw, because the old window rectangle was computed for
  // another screen size.
  void fullScreen() override {
    drw_clear_temp_geo(12);
    NcArrangeScreen();
    st().drawn = 1;
    tape_rfs();
  }
  void appFunctionInit(int) override { NcFunctionInit(); }
  int appExit(int* next) override {
    save_screen(-1);
    NcExit(next);
    return 0;
  }
  void appRefresh() override { tape_rfs(); }
  int checkKey() override { return check_key_nc(); }
  void setRC() override { set_RC("ncmod"); }
  const char* getRC() override { return "ncmod"; }
  // Either pointer may be null, so a caller can ask for the count alone. A given array needs room
  // for two ids.
  void getAppBars(int ids[], int* count) override {
    if (ids) {
      ids[0] = 9;
      ids[1] = 31;
    }
    if (count) *count = 2;
  }
  int saveWork() override {
    if (!order_worth_saving()) return 0;
    wrorder_full(0, APP_NC);
    return 1;
  }
  void appDlgs() override {
    nc_create_dialog();
    int changed = 0;
    nc_options_dialog(&changed);
  }
};

// The shell is handed this object's address, so it is a static that outlives each visit to the
// module.
NcModule& module() {
  static NcModule m;
  return m;
}

// The initialiser registers the module when the library's statics are set up, so entering by
// APP_NC needs no further call.
const bool g_registered = [] {
  krn_add_app_cb(APP_NC, [] { changeCurApp(&module()); });
  return true;
}();

// A post that could not be loaded (a damaged file, told by the post store)
// is not shown as chosen: the box shows the post in force, or none.
void show_loaded_post() {
  const wchar16* loaded = get_post_name();
  if (!loaded || !*loaded || gui_bar_ex_set_combo_sel(loaded, 24) < 0) gui_bar_ex_set_combo_sel1(-1, 24);
}

}  // namespace

extern "C" {

void Tape(void) { (void)g_registered; }

int check_key_nc(void) {
  State& s = st();
  // The exchange reads and clears the flag in one atomic step, so one key press is delivered once,
  // even when another arrives at that moment.
  if (s.key_flag.exchange(0)) return s.pending_key.load();
  return 0;
}
int CHECK_KEY_NC(int* key) {
  int k = check_key_nc();
  if (key) *key = k;
  return k;
}
void reset_draw(void) {
  // The character '0' has code 48, so a stop request cannot be mistaken for the 0 that
  // check_key_nc returns when no key waits.
  st().pending_key = '0';
  st().key_flag = 1;
}
void set_iorg(int v) { st().origin = v; }
int get_iorg(void) { return st().origin; }
void put_saved_path(void) {
  if (!st().saved_path.empty()) put_config_path(VXF_ORDERS, st().saved_path.c_str());
}

// Without an order the name comes back empty with missing 1. The buffer needs 65 units, and a real
// name is returned untrimmed, so callers trim before comparing.
void nc_get_order_machine(wchar16* name, int* missing) {
  if (!name) return;
  name[0] = 0;
  int miss = 1;
  if (ord_is_order()) {
    ord_inq_macnam(name);
    std::u16string m = trim(name);
    if (!machine_missing(m)) {
      miss = 0;
    } else {
      // An empty, blank or oddly cased placeholder, such as " macnam ", is brought to one spelling
      // here.
      u16ncpy0(name, u"MACNAM", 65);
    }
  }
  if (missing) *missing = miss;
}

// Runs in a fixed order: load an order, check that posts exist, build the bars, choose the post,
// fit the view, then build the path. Each step uses what the one before it set up, so a new step
// must be placed with care.
int app_nc(void) {
  State& s = st();
  // 1.
  const wchar16* p = get_config_path(VXF_ORDERS);
  // Copied before anything else happens, because put_saved_path gives this path back when the
  // module is left.
  s.saved_path = p ? p : u"";
  cg_erase_wind(13);
  set_display_order(0);
  set_order_changed(0);
  int tube = n_get_tub_flag();
  s.origin = 0;
  // 2.
  if (!ord_is_order()) {
    // No order is loaded, so the one the shell remembers by name is read again.
    wchar16 name[65] = {0};
    krn_get_current_order_name(name);
    s.current_order = name;
    if (name[0]) krn_reorder(name, 1, APP_NC);
  }
  // 3.
  s.entry_order = order_name();
  // A tube is let through without an order, because nc_select_post builds one from the tube's
  // data.
  if (!ord_is_order() && tube == 0) return APP_ORDER;
  // The post count is checked before anything reads a post, also in a
  // silent automatic run.
  if (get_number_of_posts("NAME") == 0) {
    say(1, 12952, u"No post-processor is defined: the NC program cannot be made.");
    return APP_START;
  }
  // 4.
  say(0, 20007, u"");
  clear_gui_buttons();
  gui_start_dialog(GetVexoMessage(205), APP_NC, nullptr, nc_on_button_down, nc_on_button_up, nullptr, nc_on_key,
                   nullptr);
  // 5.
  if (in_batch()) set_RC("ncmod");
  // A silent run needs no bars, menus or combos and goes straight to the post selection.
  if (!silent_batch()) {
    // 6.
    for (int id = 10601; id <= 10604; ++id) mbm_add_item_to_table(id, nc_init_actions);
    for (int id = 11521; id <= 11527; ++id) mbm_add_item_to_table(id, nc_forward_order_command);
    for (int id : {652, 655, 656}) mbm_add_item_to_table(id, nc_view_command);
    gui_appl_selector(0, 0, APP_NC);
    gui_set_switching(1, 1);
    gui_toolbar_ex(101004, 0, 101004, 24, 5101, 2, 1, 0, 0, 0, 0, 2, 150, post_combo_cb);
    FillPostCombo();
    if (!gui_exec_group(u"Nc", 0, 31, "5071", 10601, 10604, 2, 0)) return 0;
    gui_exec_group(GetVexoMessage(101012), 1, 32, "5101", 0, 0, 2, 0);
    // The field is added after bar 32 exists and before nc_select_post, which fills it through
    // show_machine_type.
    gui_bar_add_edit_str(32, 101012, 100, u"");
    nc_build_bars(2, 32, nc_order_combo_changed);
    // Follows nc_build_bars, which creates the box of bar 9 that is filled here.
    fill_order_combo();
    s.tube_list = 0;
  }
  // 8.
  if (!silent_batch()) krn_update_screen();
  // 9. The module stops when the post selection sends the user elsewhere.
  int r = nc_select_post();
  // An automatic run goes back to its own controller, not to a module that would wait for the
  // user.
  if (r != 0) return in_batch() ? APP_AUTORD : r;
  // 10.
  set_line_width(1);
  NcFunctionInit();
  NcArrangeScreen();
  set_KKEOBI(1);
  // 11.
  generate(s.current_order);
  // A bevel test run writes its program at once.
  if (int mode = get_runtest(); mode > 0 && !in_batch()) {
    // Cleared before the writing, so one request gives one attempt even when the program cannot be
    // written.
    set_runtest(0);
    nc_write_test_program(mode);
  }
  // 12.
  if (s.macrun_reset) {
    ord_set_macrun(0);
    s.macrun_reset = 0;
  }
  // 13.
  if (in_batch() && !silent_batch()) {
    wchar16 machine[65];
    int missing = 0;
    nc_get_order_machine(machine, &missing);
    nc_create_file(machine);
    return APP_AUTORD;
  }
  return 0;
}

// Brings order, machine and post into agreement, and is called on entry and after a change of
// order. Every early return inside the first BeginWait section calls EndWait first, and a new exit
// there must do the same.
int nc_select_post(void) {
  State& s = st();
  int tube = n_get_tub_flag();
  s.current_order = order_name();
  set_display_order(0);
  BeginWait();
  // 2.
  if (ord_is_order() && tube == 0) {
    int shared = 0;
    if (get_order_readonly(&shared) > 0 && shared == 0) {
      // The name is copied first, because order_free removes the order it is read from.
      std::u16string name = s.current_order;
      order_free();
      krn_reorder(name.c_str(), 1, APP_NC);
      s.current_order = order_name();
    }
  }
  // 3.
  if (!ord_is_order() && tube == 0) {
    EndWait();
    return APP_ORDER;
  }
  // 4.
  gui_bar_ex_set_combo_sel(s.current_order.c_str(), 9);
  gui_set_switching(24, 1);
  // 5. A tube's order is built from the Tubes module's data; without a
  // current tube, or when the tube is unknown, the user goes back to Tubes.
  if (tube) {
    wchar16 tname[65] = {0};
    // The post in force is given to the tube side before n_tube_order builds the order from it.
    nc_set_tube_machine(get_post_name());
    if (NC_tub_get_current_name(tname, 65) < 1 || n_tube_order(tname) != 0) {
      EndWait();
      return APP_TUBES;
    }
    s.current_order = order_name();
    gui_bar_ex_set_combo_sel(tname, 9);
    show_machine_type();
  } else {
    float util[16] = {0};
    n_utilit(APP_NC, util);
    ord_set_plate_util_db(util[0]);
    show_machine_type();
  }
  // 6.
  wchar16 mbuf[65];
  int missing = 1;
  nc_get_order_machine(mbuf, &missing);
  std::u16string name = trim(mbuf);
  if (!missing) {
    gui_bar_ex_set_combo_sel(name.c_str(), 24);
  }
  // 7.
  utl_set_ai_char("GEN5", name.c_str(), 64);
  set_KKDEV(-1);
  set_KKDRAW(0);
  set_KKRAPF(0);
  EndWait();
  // 8., 9.
  std::vector<std::u16string> posts = post_names();
  if (posts.empty()) return APP_START;
  PostChoice c = choose_post(name, missing != 0, posts);
  if (!c.fallback) {
    // The post's own spelling is what the combo shows and what is published.
    name = c.name;
    utl_set_ai_char("GEN5", name.c_str(), 64);
  } else {
    // The user is told when the order names a machine that has no post; an order that names none
    // takes the first post without a message. Example: machine "X9" with posts "P1" and "P2"
    // reports X9 and goes on with P1.
    if (!missing && bk::upper(name) != bk::upper(c.name)) post_not_found(name.c_str(), c.name.c_str());
    ord_set_macnam(c.name.c_str());
    gui_bar_ex_set_combo_sel(c.name.c_str(), 24);
    utl_set_ai_char("GEN5", c.name.c_str(), 64);
    // The order now has a machine it was not prepared for, so it is treated as one without: the
    // post's defaults are stored and the order is marked changed.
    missing = 1;
  }
  // 10.
  BeginWait();
  set_KKDRAW(0);
  wchar16 pname[65];
  u16ncpy0(pname, c.name.c_str(), 65);
  int number = c.number;
  if (nc_repost_1(&number, pname, 0) == 0) gui_bar_ex_set_combo_sel(pname, 24);
  else show_loaded_post();
  // 11. A machine without options of its own (and a tube order) takes the
  // post's defaults.
  if (missing || tube) nc_options_to_order(pname);
  if (missing) {
    ord_set_macnam(pname);
    set_order_changed(1);
  }
  EndWait();
  // 12. The order's options in force, by the one entry conversion.
  if (!c.fallback) nc_options_from_order();
  // 13. A tube's cutting list comes from the tube kernel.
  if (tube) {
    int err = 0;
    BeginWait();
    TUBES(&err);
    EndWait();
    return err != 0 ? APP_TUBES : 0;
  }
  return 0;
}

void GetPostNC(int, int, const wchar16* selected) {
  if (!selected) return;
  if (drawing()) {
    reset_draw();
    wchar16 m[65];
    int missing = 0;
    nc_get_order_machine(m, &missing);
    gui_bar_ex_set_combo_sel(m, 24);
    return;
  }
  cg_erase_wind(13);
  int tube = n_get_tub_flag();
  wchar16 m[65];
  int missing = 0;
  nc_get_order_machine(m, &missing);
  // Choosing the machine already in force changes nothing. An order without a machine goes on even
  // if the same post is loaded, so that it gets the name and the options.
  if (!missing && bk::upper(trim(m)) == bk::upper(selected)) return;
  int n = get_post_number(0, selected);
  wchar16 name[65];
  u16ncpy0(name, selected, 65);
  // The post is loaded before the order is touched, so a failed load leaves the order's machine
  // and options as they were.
  if (nc_repost_1(&n, name, 0) != 0) {
    show_loaded_post();
    return;
  }
  gui_bar_ex_set_combo_sel(name, 24);
  // The post's defaults become the order's options (sequence mode 6 kept).
  nc_options_to_order(name);
  utl_set_ai_char("GEN5", name, 64);
  st().origin = 0;
  if (tube == 0 && ord_is_order()) {
    ord_set_macnam(name);
    set_order_changed(1);
    generate(order_name());
  } else if (tube) {
    // A tube has its whole order and cutting list built again for the new post, where a plate
    // order just gets a new path.
    wchar16 tname[65] = {0};
    nc_set_tube_machine(name);
    if (NC_tub_get_current_name(tname, 65) >= 1 && n_tube_order(tname) == 0) {
      gui_bar_ex_set_combo_sel(tname, 9);
      int err = 0;
      BeginWait();
      TUBES(&err);
      EndWait();
    }
  }
  tape_rfs();
  krn_update_screen();
}

int nc_build_bars(int kind, int neighbour, void (*combo)(int, int, const wchar16*)) {
  // The order bar: the order box and Filter Orders; New, Display and Delete
  // Order belong to the Order module.
  gui_toolbar_ex(101002, 2370, 101002, 9, 5046, kind, neighbour, 11521, 11527, 0, 0, 3, 120, combo);
  // The toolbar is made with the full command range 11521 to 11527, and the unwanted buttons are
  // hidden afterwards by id.
  for (int id : {11523, 11525, 11526}) gui_hide_button(9, id, 1);
  if (!gui_exec_group(u"View", 0, 2, "5015", 601, 611, 2, 0)) return 0;
  for (int id : {603, 609, 601}) gui_hide_button(2, id, 1);
  return 1;
}

void nc_order_combo_changed(int combo, int, const wchar16* selected) {
  if (!selected) return;
  State& s = st();
  std::u16string current = order_name();
  if (drawing()) {
    reset_draw();
    gui_bar_ex_set_combo_sel(current.c_str(), 9);
    return;
  }
  // Order names compare ignoring case, as the Orders folder does elsewhere.
  if (!current.empty() && bk::upper(current) == bk::upper(selected)) return;
  int row = gui_bar_ex_find_combo_string(selected, combo);
  if (row < 0) {
    say(1, 99631, u"The order is not in the list.");
    gui_bar_ex_set_combo_sel(current.c_str(), combo);
    return;
  }
  gui_bar_ex_set_combo_sel1(row, combo);
  if (combo == 9) {
    s.origin = 0;
    // The order being left is written before krn_reorder replaces it. Its name is then read again,
    // because it is the order to return to if the new one is refused.
    if (ord_is_order()) wrorder_full(1, APP_NC);
    current = order_name();
    cg_erase_wind(13);
  }
  int tube = n_get_tub_flag();
  int refused = 0;
  if (tube == 0) {
    wchar16 name[65];
    u16ncpy0(name, selected, 65);
    krn_reorder(name, 1, APP_NC);
    // krn_reorder's result is judged by what is loaded afterwards: no order, or one of another
    // name, means that the selection failed.
    if (!ord_is_order() || bk::upper(order_name()) != bk::upper(selected)) {
      refused = 1;
    } else {
      // Any one of the three checks is enough to refuse; the count is tested just for being
      // nonzero.
      if (check_if_order_nest_parts() == 0) ++refused;
      if (check_if_order_drive_group() > 0) ++refused;
      if (check_if_order_cut_parts(1) <= 0) ++refused;
    }
    if (refused) {
      say(1, 12953, u"The order has no nested and cut plate: the previous order stays.");
      if (!current.empty()) {
        wchar16 cur[65];
        u16ncpy0(cur, current.c_str(), 65);
        krn_reorder(cur, 1, APP_NC);
      }
      gui_bar_ex_set_combo_sel(current.c_str(), 9);
    }
  }
  // After a refusal the previous order is back, so no post is selected, but the code below still
  // builds and draws its path because the window was erased above.
  if (tube || !refused) {
    int r = nc_select_post();
    if (tube == 0 && r != 0 && !current.empty()) {
      wchar16 cur[65];
      u16ncpy0(cur, current.c_str(), 65);
      krn_reorder(cur, 1, APP_NC);
      gui_bar_ex_set_combo_sel(current.c_str(), 9);
    }
    // The post selection sent the user elsewhere: the selected name is published and service 200
    // is asked to change to module r.
    if (r != 0) {
      utl_set_ai_Gen(2, selected);
      run_service_200(r);
      return;
    }
  }
  generate(order_name());
  NcArrangeScreen();
  tape_rfs();
  krn_update_screen();
}

int nc_forward_order_command(int id) {
  if (drawing()) {
    reset_draw();
    return 1;
  }
  // The order module's commands come with the order module.
  std::u16string t = GetVexoMessage(9651);
  if (t.empty()) t = u"This module is not available yet:";
  cd_message_t(0, (t + u" " + std::u16string(GetVexoMessage(2106)[0] ? GetVexoMessage(2106) : u"Order")).c_str());
  (void)id;
  return 1;
}

void NcFunctionInit(void) { krn_set_application_data(nullptr); }

int tape_screen(float factor, float* scale, float* plateW, float* plateH, float* x1, float* y1, float* x2, float* y2,
                float* marginX, float* marginY, float* marginTop) {
  if (!ord_is_order()) return -1;
  int cx = 0, cy = 0;
  cg_inq_screen(&cx, &cy);
  float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  ord_getopl_lim(&xmin, &ymin, &xmax, &ymax);
  ScreenGeom g = screen_geom(factor, 0, 0, float(cx), float(cy), xmin, ymin, xmax, ymax);
  // Not a pure query: each successful call also stores the plate height in the order as its upper
  // y limit.
  ord_set_yuplim(g.h);
  if (scale) *scale = g.scale;
  if (plateW) *plateW = g.w;
  if (plateH) *plateH = g.h;
  if (x1) *x1 = g.x1;
  if (y1) *y1 = g.y1;
  if (x2) *x2 = g.x2;
  if (y2) *y2 = g.y2;
  if (marginX) *marginX = g.mx;
  if (marginY) *marginY = g.my;
  if (marginTop) *marginTop = g.mtop;
  return 0;
}

int NcArrangeScreen(void) {
  if (!ord_is_order() || silent_batch()) return 0;
  float s, w, h, x1, y1, x2, y2, mx, my, mt;
  if (tape_screen(0.95f, &s, &w, &h, &x1, &y1, &x2, &y2, &mx, &my, &mt) != 0) return 0;
  cg_set_window(x1, y1, x2 - x1, y2 - y1);
  // One message is enough, so the loop ends at the first part with cut number 0.
  for (int i = 0; i < ord_inq_nparts(); ++i)
    if (ord_inq_kutnum(i) == 0) {
      say(0, 11171, u"Some parts of the plate are not cut.");
      break;
    }
  return 0;
}

void tape_rfs(void) {
  // A refresh that comes during a drawing is dropped, so a second drawing is not started inside
  // the first.
  if (drawing() || !ord_is_order()) return;
  set_LOWS(0);
  draw_all();
  g_display_order = true;
}
void TAPRFS(void) { tape_rfs(); }

// The order is saved while it is still the current one, because the tube branch further down
// replaces or frees it.
void NcExit(int* next) {
  State& s = st();
  s.tube_list = 0;
  // Without the test steps the next drawing shows the order's own path again.
  s.test_steps.clear();
  // 2.
  if (order_worth_saving()) wrorder_full(0, APP_NC);
  // 3.
  if (!(in_batch() && !batch_shows())) {
    save_screen(2);
    set_display_order(0);
  }
  // 4.
  nc_clear_bevel_rotation_parameters();
  // 5. Only the display copy this module made is removed, never a file the
  // user may have written under the NC file's name.
  if (!s.display_copy.empty()) {
    FileRemove(s.display_copy.c_str());
    s.display_copy.clear();
  }
  if (get_KKDEV() == -2) set_KKDEV(-1);
  if (next) *next = -1;
  // 7. The tube mode ends here; the Orders folder always gets its path back.
  if (n_get_tub_flag()) {
    if (!s.entry_order.empty()) {
      wchar16 name[65];
      u16ncpy0(name, s.entry_order.c_str(), 65);
      krn_reorder(name, 1, APP_NC);
    } else {
      // There was no order on entry, so the tube's order is freed and the remembered name emptied;
      // otherwise the next app_nc would try to load it by that name.
      order_free();
      krn_set_current_order_name(u"");
    }
    n_set_tub_flag(0);
  }
  put_saved_path();
}

}  // extern "C"
