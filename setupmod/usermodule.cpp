// The settings module object (APP_USER), its start, bars, commands and exit.
#include <string>

#include "corekit.h"
#include "prefkit.h"
#include "planekit.h"
#include <map>

#include "setupmod.h"

namespace {

// Bars of the module: the Edit group, the units and language boxes, the lead
// toolbar with the machine box, and the Cut group.
constexpr int kBarEdit = 37, kBarUnits = 21, kBarLanguage = 20, kBarLeads = 17, kBarCut = 19;

setup::Dialogs g_dialogs;

std::u16string mess(long n) { return GetVexoMessage(n); }

// Input handlers.
void on_move(float, float) {}
void on_down(float, float, int button) {
  if (button == 3) set_red_button(3);
}
void on_up(float, float, int) {}
void on_dblclick(float, float, int) {}
void on_key(float, float, int key) {
  if (key == 1113) save_current_file();  // F2
}

void user_register_actions() {
  for (int id = 10003; id <= 10010; ++id) mbm_add_item_to_table(id, user_edit_init_actions);
  for (int id = 10051; id <= 10056; ++id) mbm_add_item_to_table(id, user_cut_init_actions);
  for (int id = 9599; id <= 9642; ++id) mbm_add_item_to_table(id, leads_init_actions);
  mbm_add_item_to_table(10001, usconfig_init_actions);
}

void fill_machine_box() {
  for (int i = 0; i < get_UserMachu(); ++i) gui_bar_ex_add_combo_str(get_UserMacName(i), kBarLeads);
  gui_bar_ex_set_combo_sel1(0, kBarLeads);
}

// The units box shows the unit in force: entry 1 millimetres, 0 inches.
void show_units() { gui_bar_comboEx_set_selection(kBarUnits, 0, get_UserMilim() == 1 ? 1 : 0); }

int user_build_bars(int a, int b, KrnComboCallback handler) {
  // a and b place the groups among the bars; the screen places ours itself.
  (void)a;
  (void)b;
  gui_appl_selector(0, 0, APP_USER);
  gui_set_switching(1, 1);
  // Edit group: Config, Defaults, Attributes, (Order and Model Attributes,
  // Plate Location hidden), Titles, Port, Authorization.
  if (!gui_exec_group(u"Edit", 2, kBarEdit, "5025", 10001, 10010, 1, 0)) return 0;
  for (int id : {10005, 10006, 10007}) gui_hide_button(kBarEdit, id, 1);
  gui_hide_button(kBarEdit, 10002, 1);  // no command has that id
  // Units box: the icons of inches (206) and millimetres (205).
  gui_bar_selector(5101, kBarUnits, 101032, 2, kBarEdit, -1);
  const int icons[] = {206, 205};
  gui_bar_add_box_ex(kBarUnits, 101032, 45, icons, 0, 1, 16, 16, 101032, -1, 0, GetUnits);
  show_units();
  // Language box.
  gui_bar_selector(5101, kBarLanguage, 101015, 2, kBarUnits, -1);
  gui_bar_add_box(kBarLanguage, 101015, -1, 100, 2370, -1, u"", GetLanguage, 0);
  int major = 0, minor = 0;
  vexo_ver(&major, &minor);
  if (get_country() == 86 && major * 10 + minor >= 53) {
    gui_bar_combo_add_string(kBarLanguage, 0, mess(9167).c_str(), 1);
  } else {
    for (long m = 9161; m <= 9169; ++m) gui_bar_combo_add_string(kBarLanguage, 0, mess(m).c_str(), 1);
  }
  gui_bar_combo_set_selection(kBarLanguage, 0, mess(9161 + setup::language_entry(get_country())).c_str());
  // Lead toolbar with the machine box: the lead-in, lead-out and direction
  // of outer, inner, small-hole and extra contours.
  if (!gui_toolbar_ex(101011, 2370, 101012, kBarLeads, 5024, 3, 1, 9599, 9619, 0, 0, 2, -1, handler)) return 0;
  for (int id = 9620; id <= 9637; ++id) gui_hide_button(kBarLeads, id, 1);
  for (int id : {9605, 9610, 9615}) gui_hide_button(kBarLeads, id, 1);
  gui_hide_button(kBarLeads, 9600, 1);  // a button without command text, as in the cut module
  fill_machine_box();
  // Cut group: Material, Thickness, Machine, Radius, Leadin, Leadout.
  if (!gui_exec_group(u"Cut", 2, kBarCut, "5026", 10051, 10056, 1, 0)) return 0;
  return 1;
}

int run(setup::DialogRunner r) { return r ? r() : 2; }

// Every dialog once, one after the other (capture of dialog texts).
void user_run_all_dialogs() {
  for (int id : {184, 183, 169, 162, 160, 182, 161, 152, 154}) {
    if (id == 183) run(g_dialogs.auth);
    else if (id == 169) run(g_dialogs.config);
    else run(g_dialogs.other(id));
  }
  run(g_dialogs.defaults);
}

class UserModule : public AppModule {
 public:
  UserModule() { krn_add_app_cb(APP_USER, [] { changeCurApp(&instance()); }); }
  static UserModule& instance() {
    static UserModule m;
    return m;
  }
  int appEnter(int) override { return app_user(); }
  void appArrange() override {}
  void fullScreen() override { AppModule::fullScreen(); }
  void appFunctionInit(int) override { UserFunctionInit(); }
  int appExit(int* next) override {
    UserExit(next);
    return 0;
  }
  void appRefresh() override {}
  void setRC() override { set_RC("setupmod"); }
  const char* getRC() override { return get_RC(); }
  void getAppBars(int ids[], int* count) override {
    if (ids) {
      ids[0] = kBarEdit;
      ids[1] = kBarCut;
    }
    if (count) *count = 2;
  }
  int saveWork() override { return 0; }
  void appDlgs() override { user_run_all_dialogs(); }
};

// The module object exists, and its callback is registered, once the
// library is loaded.
const bool g_registered = [] {
  UserModule::instance();
  return true;
}();

}  // namespace

namespace setup {

namespace {
std::map<int, DialogRunner>& other_runners() {
  static std::map<int, DialogRunner> m;
  return m;
}
}  // namespace

DialogRunner Dialogs::other(int id) const {
  auto it = other_runners().find(id);
  return it == other_runners().end() ? nullptr : it->second;
}
void Dialogs::setOther(int id, DialogRunner runner) { other_runners()[id] = runner; }
Dialogs& dialogs() { return g_dialogs; }

int language_entry(int country) {
  switch (country) {
    case 1: return 0;
    case 46: return 1;
    case 34: return 2;
    case 7: return 3;
    case 49: return 4;
    case 90: return 5;
    case 86: return 6;
    case 30:
    case 972: return 7;
    default: return 0;  // English for every other country
  }
}

void refresh_machine_box() {
  gui_bar_ex_reset_combo(kBarLeads);
  fill_machine_box();
  GetMachine(kBarLeads, -1, u"");
}

}  // namespace setup

extern "C" {

void User(void) { (void)g_registered; }
void UserArrangeScreen(void) {}
void UserRefresh(void) {}

int app_user(void) {
  gui_message(mess(20011).c_str());
  clear_gui_buttons();
  gui_start_dialog(mess(210).c_str(), APP_USER, on_move, on_down, on_up, on_dblclick, on_key, nullptr);
  int nine = 9;
  VALUES(&nine);
  COMMON_VALUES(&nine);
  user_register_actions();
  if (!user_build_bars(2, 1, GetMachine)) return 0;
  GetMachine(kBarLeads, -1, u"");
  krn_update_screen();
  UserFunctionInit();
  UserRefresh();
  return Menu_creation(APP_USER);
}

void UserFunctionInit(void) { krn_set_application_data(nullptr); }

void UserExit(int* out) {
  // n_wruser says so itself when the file cannot be written (the old file
  // stays).
  n_wruser(0);
  if (out) *out = -1;
}

int user_edit_init_actions(int id) {
  appSetupGui(id);
  int handled = 1;
  switch (id) {
    case 10003: run(g_dialogs.defaults); break;
    case 10004: run(g_dialogs.other(184)); break;
    case 10008: run(g_dialogs.other(154)); break;
    case 10009: run(g_dialogs.other(152)); break;
    case 10010: run(g_dialogs.auth); break;
    default: handled = 0;
  }
  if (handled) dummy();
  return handled;
}

int user_cut_init_actions(int id) {
  appSetupGui(id);
  int handled = 1;
  switch (id) {
    case 10051: run(g_dialogs.other(160)); break;
    case 10052: run(g_dialogs.other(161)); break;
    case 10053:
      run(g_dialogs.other(162));
      setup::refresh_machine_box();
      break;
    case 10054: run(g_dialogs.other(182)); break;
    case 10055: GetLead(kBarLeads, 2, -10, 0); break;
    case 10056: GetLead(kBarLeads, 2, -10, 1); break;
    default: handled = 0;
  }
  if (handled) dummy();
  return handled;
}

int usconfig_init_actions(int id) {
  appSetupGui(id);
  if (id != 10001 || get_module() != APP_USER) {
    dummy();
    return 0;
  }
  if (run(g_dialogs.config) == 1) {
    show_units();
    setup::refresh_machine_box();
  }
  dummy();
  return 1;
}

}  // extern "C"
