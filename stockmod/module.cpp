// The Plates module object, its entry and exit, the drawing of the plate the
// tool bar names, and the input handlers.
#include "corekit.h"
#include "planekit.h"
#include "plates.h"
#include "prefkit.h"
#include "stockmod.h"
#include "viewkit.h"

using namespace stockmod;

namespace {

// Passes the shell's calls on to the functions below and holds no data of its own: the list lives
// in the plates library and the chosen plate's name in the tool bar.
class PlatesModule : public AppModule {
 public:
  int initInstance() override { return 1; }
  int exitInstance() override {
    save_screen(-1);
    return 0;
  }
  int appEnter(int) override {
    app_plate();
    return 0;
  }
  // Arranging fits the view to the plate, while appRefresh redraws it in the view already set.
  void appArrange() override { PlateArrangeScreen(); }
  void fullScreen() override { PlateArrangeScreen(); }
  void appFunctionInit(int) override { PlateFunctionInit(); }
  // PlateExit writes the list back and frees it, so nothing after this call may use an entry.
  int appExit(int* next) override {
    save_screen(-1);
    return PlateExit(next);
  }
  void appRefresh() override { plt_rfs(); }
  void setRC() override { set_RC("stockmod"); }
  const char* getRC() override { return get_RC(); }
  // Either pointer may be null, so a caller can ask for the count alone.
  void getAppBars(int ids[], int* count) override {
    if (ids) ids[0] = kBarPlate;
    if (count) *count = 1;
  }
  int saveWork() override { return 0; }
  // The texts of the three dialogs, each shown once.
  void appDlgs() override {
    // The dialog reads entry 0, so it is left out when no list is held.
    if (plt_is_plate() && inq_plt_kodlib() >= 0) PlateAttributesDlg(0);
    wchar16 name[65] = {0}, l1[65], l2[65], l3[65];
    int q = 0;
    float size[2];
    // The outputs are dropped: the dialog is shown here for its texts, and no plate is added even
    // if it is accepted.
    plate_new_dialog(name, &q, size, l1, l2, l3);
    int kind = 0;
    plate_print_dialog(&kind, nullptr, 0);
  }
};

// Built on first use, so it does not depend on the order in which static objects of different
// source files are set up.
PlatesModule& module() {
  static PlatesModule m;
  return m;
}

// Runs during static initialisation and merely stores the callback. The module object is first
// touched when the shell calls it.
const bool g_registered = [] {
  krn_add_app_cb(APP_PLATES, [] { changeCurApp(&module()); });
  return true;
}();

// The plate named in the tool bar, when the list in memory holds it.
int current_plate() {
  if (!plt_is_plate()) return -1;
  // The name is the key and no index is kept, so deleting or adding entries cannot leave a stale
  // number behind.
  const std::u16string n = current_name();
  return n.empty() ? -1 : get_plt_number_by_name(n.c_str());
}

void PlateMouseDown(float x, float y, int button) {
  setNC_fl(0);
  const int s = act_get_cur_action_state();
  // A press counts only for the left button in action states 1 to 19. The pressed flag set here is
  // what lets PlateMouseUp pass the release on.
  if (button == 1 && s >= 1 && s <= 19) {
    set_pressed(1);
    ViewMouseDown(x, y, button);
  }
}

// A right-button release opens the pop-up menu and ends there. A left-button release is passed to
// the view if its press was accepted.
void PlateMouseUp(float x, float y, int button) {
  if (button == 3) {
    set_red_button(3);
    const int menu = mbm_create_menu();
    for (int id : {kMbAttributes, kMbQuantity, kMbDelete, kMbNew}) {
      wchar16 text[256] = {0};
      krn_get_app_tooltip(id, text);
      std::u16string t = text;
      // The menu shows what follows the first line break of the tooltip: "A\nB" gives "B". A text
      // without a break is used whole.
      if (const size_t nl = t.find(u'\n'); nl != std::u16string::npos) t = t.substr(nl + 1);
      // The New item gets 2 instead of 0 while remnants are shown, the state in which edit_command
      // refuses it.
      mbm_append_item(menu, id, t.c_str(), id == kMbNew && inq_plt_kodlib() == 1 ? 2 : 0);
    }
    int sx = 0, sy = 0;
    cg_scrnxyf(x, y, &sx, &sy);
    mbm_show_menu(menu, 1, sx, sy);
    return;
  }
  if (button != 1) return;
  const int s = act_get_cur_action_state();
  // PlateMouseDown clears this flag, so finding it set means it was raised after the press. That
  // release is used up by clearing the flag and does not reach the view.
  if (s >= 0 && getNC_fl()) {
    setNC_fl(0);
    return;
  }
  // Ignores a release whose press was not accepted, for example one made in action state 0.
  if (!get_pressed()) return;
  set_pressed(0);
  // In state 7 the pressed flag is cleared as usual, but the view does not get the release.
  if (s != 7) ViewMouseUp(x, y, button);
}

// The listed letters, in both cases, are dropped before they reach the view.
void PlateKey(float x, float y, int key) {
  switch (key) {
    case 'C': case 'c': case 'D': case 'd': case 'I': case 'i':
    case 'P': case 'p': case 'S': case 's': case 'X': case 'x':
      return;
    default:
      break;
  }
  // Saves first and does not return: the key still goes on to the view.
  if (key == 1113) save_current_file();
  ViewMouseChar(x, y, key);
}

int view_command(int id) {
  if (id == 602) return view_init_actions(602);
  if (id == 604) {
    PlateArrangeScreen();
    krn_refresh_current_view();
    return 1;
  }
  return 1;
}

// The thickness bar names the material bar in its call and the plate bar names the File bar, so
// each is made after the one it refers to.
void build_bars() {
  gui_appl_selector(0, 0, APP_PLATES);
  gui_set_switching(1, 1);
  gui_bar_selector(5101, kBarMaterial, 101013, 2, 1, -1);
  gui_bar_add_box(kBarMaterial, 101013, -1, 150, 101013, -1, u"", GetMaterial);
  gui_bar_selector(5101, kBarThickness, 101014, 2, kBarMaterial, -1);
  gui_bar_add_box(kBarThickness, 101014, -1, 70, 101014, -1, u"", GetThickness);
  // The plate bar and the View group are built only if the File group was made.
  if (gui_exec_group(u"File", 0, kBarFile, "5064", kPrintList, kRemnantsButton, 2, 0)) {
    gui_set_button_pressed(kBarFile, kPlatesButton, 1);
    gui_hide_button(kBarFile, kPrintList, 1);
    gui_toolbar_ex(101009, 101009, 101009, kBarPlate, 5065, 2, kBarFile, 12231, kNewPlate, 0, 0, 5, 120, nullptr);
    // 12231 and 12232 hold the place of the name field: no buttons.
    gui_hide_button(kBarPlate, 12231, 1);
    gui_hide_button(kBarPlate, 12232, 1);
    gui_bar_ex_add_static(kBarPlate, 0, 20, 0);
    // Of ids 601 to 611 only 602 and 604 stay visible, the two that view_command acts on and
    // bind_commands binds.
    if (gui_exec_group(u"View", 0, kBarView, "5015", 601, 611, 3, 0))
      for (int id = 601; id <= 611; ++id)
        if (id != 602 && id != 604) gui_hide_button(kBarView, id, 1);
  }
}

void bind_commands() {
  // This loop and the next rely on the ids being consecutive: 12221 to 12225 and 12231 to 12237. A
  // command numbered outside these ranges needs its own binding.
  for (int id = kPrintList; id <= kRemnantsMenu; ++id) mbm_add_item_to_table(id, plate_file_init_actions);
  for (int id = 12231; id <= kNewPlate; ++id) mbm_add_item_to_table(id, plate_edit_init_actions);
  for (int id : {kMbDisplay, kMbNew, kMbDelete, kMbQuantity, kMbAttributes}) mbm_add_item_to_table(id, plt_mb3_actions);
  for (int id : {602, 604}) mbm_add_item_to_table(id, view_command);
}

}  // namespace

namespace stockmod {

// The bar's text is the module's record of the chosen plate: writing another name there changes
// what the commands and the drawing work on.
std::u16string current_name() {
  wchar16 text[VX_MAX_PATH] = {0};
  gui_bar_ex_get_static_text(kBarPlate, 0, text, VX_MAX_PATH);
  return text;
}

// Asked afresh at each call, so a change of units takes effect with the next dialog or conversion.
bool inches() { return get_UserMilim() == 0; }

double attr_shown(float mm, bool in) { return in ? double(mm / 25.4001f) + 1e-5 : double(mm); }
// A typed 1 in inches becomes 25.40011 mm. The small term also turns 0 into 0.00001, which is why
// PlateAddDlg::OnOK restores zero sizes.
float add_size_mm(double typed, bool in) { return in ? float(typed * 25.4001f + 1e-5) : float(typed); }
// Divides by inches per millimetre instead of multiplying: a typed 0.5 gives about 12.70005 mm.
float bar_thickness_mm(double typed, bool in) { return in ? float(typed / 0.039369926f + 1e-6) : float(typed); }

}  // namespace stockmod

extern "C" {

// Reading the flag has no effect at run time. An outside call to this function makes the linker
// take this object file from a static library, and with it the registration above.
void Plates(void) { (void)g_registered; }
void mb3_plate_cb(void) {}

int app_plate(void) {
  gui_message(GetVexoMessage(20009));
  const std::u16string title = GetVexoMessage(209);
  clear_gui_buttons();
  gui_start_dialog(title.c_str(), APP_PLATES, nullptr, PlateMouseDown, PlateMouseUp, nullptr, PlateKey, nullptr);
  build_bars();
  krn_update_screen();
  bind_commands();
  // The boxes filled here are made in build_bars, so this has to come after it.
  FillBarThickness(kBarThickness, 0);
  FillBarMaterial(kBarMaterial, 0);
  int eight = 8;
  VALUES(&eight);
  // VALUES received a pointer to this variable, so it is set again before the second call.
  eight = 8;
  COMMON_VALUES(&eight);
  // The side pane reads the plates when it fills; without a pane (an
  // automatic run) the module reads them itself.
  if (!plt_is_plate()) {
    int err = 0;
    repltrem(APP_PLATES, 0, &err);
  }
  // The list held may already be the remnants, so the marks follow it. switch_list trusts the menu
  // mark and returns at once when the wanted list is marked; a wrong mark would block the switch.
  const int remnants = inq_plt_kodlib() == 1 ? 1 : 0;
  mbm_check_menu_item(kPlatesMenu, remnants ? 0 : 1);
  mbm_check_menu_item(kRemnantsMenu, remnants);
  gui_set_button_pressed(kBarFile, kPlatesButton, remnants ? 0 : 1);
  gui_set_button_pressed(kBarFile, kRemnantsButton, remnants);
  gui_hide_button(kBarPlate, kNewPlate, remnants);
  // Puts the pane's chosen name into the bar, which PlateArrangeScreen then reads to find the
  // plate to draw.
  PlateFunctionInit();
  PlateArrangeScreen();
  Menu_creation(APP_PLATES);
  gui_buttons(u" ", u" ", GetVexoMessage(23));
  return 0;
}

void PlateFunctionInit(void) {
  krn_set_application_data(nullptr);
  struct Text {  // the shell's text answer of its list services
    // Service 100 receives this struct through a cast, so the order and types of its members must
    // match what the service expects.
    wchar16* text;
    int cap;
  };
  wchar16 name[65] = {0};
  Text out{name, 65};
  // Without a registered service the name stays empty, which clears the bar and leaves no plate
  // chosen.
  if (UtlCbItem f = utl_get_cb_item(100)) reinterpret_cast<int (*)(Text*)>(f)(&out);
  // Ends the text even if the service filled all 65 units.
  name[64] = 0;
  gui_bar_ex_set_static_text(kBarPlate, 0, name);
}

// Erases before looking the plate up, so an unknown name leaves an empty drawing. drorem fills v,
// and the view is set from it only when drawing succeeded.
void PlateArrangeScreen(void) {
  cg_erase_wind(13);
  const int n = current_plate();
  if (n < 0) return;
  float v[4] = {0, 0, 0, 0};
  if (drorem(get_module(), inq_plt_kodlib(), n, 1, 1, v)) setScrParam(v[0], v[1], v[2], v[3]);
}

void plt_rfs(void) {
  save_screen(1);
  cg_erase_wind(13);
  const int n = current_plate();
  if (n < 0) return;
  float v[4];
  // Takes the current view and hands it to drorem, whose fifth argument is 0 here and 1 in
  // PlateArrangeScreen. The refresh therefore does not set a new view.
  getScrParam(&v[0], &v[1], &v[2], &v[3], nullptr);
  drorem(get_module(), inq_plt_kodlib(), n, 1, 0, v);
}

int PlateExit(int* next) {
  if (plt_is_plate()) {
    // Read before plate_free, since it tells which library file the list belongs to.
    const int kind = inq_plt_kodlib();
    if (wrpltrem(kind, 0) != 0) {
      // A library that cannot be written: the user must know the changes
      // are lost.
      wchar16 path[VX_MAX_PATH] = {0};
      get_plate_readonly(path, VX_MAX_PATH);
      std::u16string t = GetVexoMessage(9645);
      if (t.empty()) t = u"The file cannot be written:";
      // Names the path from get_plate_readonly, or the library's own path when that one is empty.
      bk::ui_host().message(1, t + u" " + (path[0] ? path : plates::library_path(kind)));
    }
  }
  // Reached after a failed write too: leaving is not stopped, and the list in memory is given up
  // either way.
  plate_free();
  if (next) *next = -1;
  return 0;
}

}  // extern "C"
