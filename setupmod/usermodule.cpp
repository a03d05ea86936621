// The settings module object (APP_USER), its start, bars, commands and exit.
#include <string>

#include "corekit.h"
#include "prefkit.h"
#include "planekit.h"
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
  if (button == 3) krn_set_status_bar_but(3);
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
  gui_bar_ex_clear_combo(kBarLeads);
  for (int i = 0; i < get_UserMachu(); ++i) gui_bar_ex_add_combo_string(kBarLeads, get_UserMacName(i));
  gui_bar_ex_set_combo_sel1(0, kBarLeads);
}

// The units box shows the unit in force: entry 1 millimetres, 0 inches.
void show_units() { gui_bar_ex_set_combo_sel1(get_UserMilim() == 1 ? 1 : 0, kBarUnits); }

int user_build_bars(int a, int b, KrnComboCallback handler) {
  (void)a;
  (void)b;
  gui_appl_selector(0, 0, APP_USER);
  gui_set_switching(1, 1);
  // Edit group: Config, Defaults, Attributes, (Order and Model Attributes,
  // Plate Location hidden), Titles, Port, Authorization.
  if (!gui_exec_group(u"Edit", 0, kBarEdit, "5025", 10001, 10010, 1, 0)) return 0;
  for (int id : {10005, 10006, 10007}) gui_hide_button(kBarEdit, id, 1);
  gui_hide_button(kBarEdit, 10002, 1);  // no command has that id
  // Units box: inches, millimetres.
  if (!gui_toolbar_ex(101032, 2370, kBarUnits, "5101", 0, 0, 1, GetUnits)) return 0;
  gui_bar_ex_add_combo_string(kBarUnits, mess(113038).c_str());
  gui_bar_ex_add_combo_string(kBarUnits, mess(113039).c_str());
  show_units();
  // Language box.
  if (!gui_toolbar_ex(101015, 2370, kBarLanguage, "5101", 0, 0, 1, GetLanguage)) return 0;
  int major = 0, minor = 0;
  vexo_ver(&major, &minor);
  if (get_country() == 86 && major * 10 + minor >= 53) {
    gui_bar_ex_add_combo_string(kBarLanguage, mess(9167).c_str());
  } else {
    for (long m = 9161; m <= 9169; ++m) gui_bar_ex_add_combo_string(kBarLanguage, mess(m).c_str());
    gui_bar_ex_set_combo_sel1(setup::language_entry(get_country()), kBarLanguage);
  }
  // Lead toolbar with the machine box.
  if (!gui_toolbar_ex(101011, 2370, kBarLeads, "5024", 9599, 9619, 1, handler)) return 0;
  for (int id = 9620; id <= 9637; ++id) gui_hide_button(kBarLeads, id, 1);
  for (int id : {9605, 9610, 9615}) gui_hide_button(kBarLeads, id, 1);
  gui_hide_button(kBarLeads, 9600, 1);  // a button without command text, as in the cut module
  fill_machine_box();
  // Cut group: Material, Thickness, Machine, Radius, Leadin, Leadout.
  if (!gui_exec_group(u"Cut", 0, kBarCut, "5026", 10051, 10056, 1, 0)) return 0;
  return 1;
}

int run(setup::DialogRunner r) { return r ? r() : 2; }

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
  // Every dialog once (capture of dialog texts).
  void appDlgs() override {
    for (int id : {184, 183, 169, 162, 160, 182, 161, 152, 154}) {
      if (id == 183) run(g_dialogs.auth);
      else if (id == 169) run(g_dialogs.config);
      else run(g_dialogs.other(id));
    }
    run(g_dialogs.defaults);
  }
};

// The module object exists, and its callback is registered, once the
// library is loaded.
const bool g_registered = [] {
  UserModule::instance();
  return true;
}();

}  // namespace

namespace setup {

DialogRunner Dialogs::other(int) const { return nullptr; }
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
  user_register_actions();
  if (!user_build_bars(2, 1, GetMachine)) return 0;
  GetMachine(kBarLeads, -1, u"");
  krn_update_screen();
  UserFunctionInit();
  UserRefresh();
  return 0;
}

void UserFunctionInit(void) { krn_set_application_data(nullptr); }

void UserExit(int* out) {
  // n_wruser says so itself when the file cannot be written (the old file
  // stays).
  n_wruser(0);
  if (out) *out = -1;
}

int user_edit_init_actions(int id) {
  setupGui(id);
  int handled = 1;
  switch (id) {
    case 10003: run(g_dialogs.defaults); break;
    case 10004: run(g_dialogs.other(184)); break;
    case 10008: run(g_dialogs.other(154)); break;
    case 10009: run(g_dialogs.other(152)); break;
    case 10010: run(g_dialogs.auth); break;
    default: handled = 0;
  }
  setupGui(0);
  return handled;
}

int user_cut_init_actions(int id) {
  setupGui(id);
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
  setupGui(0);
  return handled;
}

int usconfig_init_actions(int id) {
  if (id != 10001 || get_module() != APP_USER) return 0;
  setupGui(id);
  if (run(g_dialogs.config) == 1) {
    show_units();
    setup::refresh_machine_box();
  }
  setupGui(0);
  return 1;
}

}  // extern "C"
