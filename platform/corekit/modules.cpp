// Modules and their contract, the command table, the session and the screen
// requests of the core.
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "corekit_internal.h"
#include "prefkit.h"

namespace {

struct Core {
  std::map<int, KrnAppCallback> callbacks;
  std::set<int> outside;  // ids of modules that are not part of this program
  std::vector<int> ids;
  int exit_id = APP_EXIT;
  int module = -1;
  int last = 0;
  std::map<int, KrnCmdHandler> commands;
  krn::ScreenHost* host = nullptr;
  void* status_bar = nullptr;
  int wait_depth = 0;
  // A module left by krn_do_app_cb that asked for another module instead:
  // the id being entered and the id to go to.
  int redirect_from = 0;
  int redirect_to = 0;
  // Nesting of switches asked by modules (appEnter/appExit answers).
  int chain_depth = 0;
  bool exited = false;
  // Module entries under way, and the module GoToModule asked for during
  // one (entered when that entry ends).
  int entering = 0;
  int go_after_entry = 0;
};

// The modules' reset hooks: registered when their libraries load, so they
// outlive reset_for_tests.
std::vector<KrnResetHook>& reset_hooks_list() {
  static std::vector<KrnResetHook> v;
  return v;
}

Core& core() {
  static Core c;
  return c;
}

guiSession& session() {
  static guiSession s;
  return s;
}

// A switch that a module asks for goes through the command table, exactly as
// if the user had chosen the module. A chain of such answers is cut short so
// that two modules that send the user to each other cannot loop for ever.
void switch_by_module(int id) {
  Core& c = core();
  auto it = c.commands.find(id);
  if (it == c.commands.end() || !it->second) {
    printc_f_dbg("module switch to %d asked, but no handler is bound", id);
    return;
  }
  if (c.chain_depth >= 8) {
    printc_f_dbg("module switch to %d dropped: too many switches asked by modules in a row", id);
    return;
  }
  ++c.chain_depth;
  it->second(id);
  --c.chain_depth;
}

bool is_module_index_id(int id) { return id >= APP_START && id <= APP_PRINTORD; }

}  // namespace

// ---------------------------------------------------------------- AppModule defaults

void AppModule::appSize(int, int) {}
int AppModule::checkKey() { return 0; }
guiAction* AppModule::act_add_action(guiTask*, const char*, int, long, int, int, int, int) { return nullptr; }
int AppModule::retrAppFile() { return 0; }
int AppModule::readFile(const wchar16*) { return 0; }
// A module's undo takes the running pick back first (act_undo_last); a module
// with steps of its own goes on to them when this answers 0.
int AppModule::undo(int) { return act_undo_last(); }
int AppModule::appFunction(void*, void*) { return 0; }
void AppModule::setAppData(void* data) { app_data_ = data; }

// ---------------------------------------------------------------- session

void guiSession::changeCurApp(AppModule* app) { app_ = app; }

void guiSession::reset() {
  app_ = nullptr;
  message_.clear();
  sys_message_.clear();
  for (auto& b : buttons_) b.clear();
}

guiSession* sessionMgr::GetCurrSession() { return &session(); }

void sessionMgr::SetPaneText(int pane, const wchar16* text) {
  if (krn::ScreenHost* h = core().host) h->setStatusText(pane, text ? text : u"");
}

void changeCurApp(AppModule* app) { session().changeCurApp(app); }

void RegisterInGuiDll(krn::ScreenHost* frame, void* status_bar) {
  core().host = frame;
  core().status_bar = status_bar;
}

void* krn_get_status_bar(void) { return core().status_bar; }

namespace krn {

ScreenHost* screen_host() { return core().host; }

void reset_for_tests() {
  reset_command_state();
  krn_release_message();  // a line held by an earlier test does not outlive it
  core() = Core{};
  session().reset();
  reload_menu_texts();
  reset_interactive();
  reset_bars();
  reset_hooks();
  reset_app_state();
  reset_popups();
  reset_modcalls();
  reset_draw_calls();
}

}  // namespace krn

extern "C" {

// ---------------------------------------------------------------- modules

void krn_add_app_cb(int id, KrnAppCallback callback) {
  if (callback)
    core().callbacks[id] = callback;
  else
    core().callbacks.erase(id);
  core().outside.erase(id);
}

void krn_mark_outside_app(int id) { core().outside.insert(id); }
int krn_app_outside(int id) { return core().outside.count(id) ? 1 : 0; }

void gui_init_applications(int count, int exit_id, const int32_t* ids) {
  Core& c = core();
  c.ids.clear();
  c.exit_id = exit_id;
  for (int i = 0; ids && i < count; ++i) c.ids.push_back(ids[i]);
}

int krn_get_app_count(void) { return int(core().ids.size()); }

int krn_leave_app(int next) {
  Core& c = core();
  AppModule* prev = session().curApp();
  if (!prev) return 0;
  int n = next;
  prev->appExit(&n);
  session().changeCurApp(nullptr);
  // The module's pick task and handlers end with it.
  act_cancel_task();
  session().setHandlers({});
  return n > 0 && n != next && c.commands.count(n) ? n : 0;
}

int krn_do_app_cb(int id) {
  Core& c = core();
  auto it = c.callbacks.find(id);
  if (it == c.callbacks.end()) return 0;
  const int from = c.module;
  int go = krn_leave_app(id);
  // Nest or Cut left for the batch module after a semi-automatic stop: the
  // run goes on first and may stop again in another module.
  if (!go) go = krn_resume_batch_run(from, id);
  if (go) {
    // The module being left sends the user elsewhere: id is not entered.
    c.redirect_from = id;
    c.redirect_to = go;
    return 1;
  }
  it->second();
  c.last = c.module > 0 ? c.module : 0;
  c.module = id;
  return 1;
}

int krn_app_start(int id) {
  Core& c = core();
  if (c.redirect_from == id && c.redirect_to > 0) {
    int to = c.redirect_to;
    c.redirect_from = c.redirect_to = 0;
    switch_by_module(to);
    return session().curApp() ? 1 : 0;
  }
  AppModule* app = session().curApp();
  if (!app) return 0;
  app->setRC();
  krn_decide_info_user(id);
  krn::on_module_entered();
  if (c.host) c.host->replaceMenu(id - APP_START, 0);
  if (is_module_index_id(id)) session().ChangeMenuW(id - APP_START);
  ++c.entering;
  int go = app->appEnter(id);
  --c.entering;
  if (c.entering == 0 && c.go_after_entry > 0) {
    if (go <= 0) go = c.go_after_entry;
    c.go_after_entry = 0;
  }
  if (go > 0 && go != id) switch_by_module(go);
  return 1;
}

int GoToModule(int id) {
  Core& c = core();
  if (!is_module_index_id(id)) return 0;
  if (c.entering > 0) {
    c.go_after_entry = id;
    return 1;
  }
  return gui_exec_msg(id) ? 1 : 0;
}

void krn_add_reset_hook(KrnResetHook hook) {
  auto& v = reset_hooks_list();
  if (hook && std::find(v.begin(), v.end(), hook) == v.end()) v.push_back(hook);
}

void krn_reset_modules(void) {
  for (KrnResetHook h : reset_hooks_list()) h();
}

// Another configuration made current resets the modules.
static const bool g_config_hook_set = [] {
  bk_set_config_switch_hook(krn_reset_modules);
  return true;
}();

int get_module(void) { return core().module; }

void set_current_module(int id) { core().module = id; }

int Menu_creation(int id) {
  if (!is_module_index_id(id)) {
    printc_f_dbg("Menu_creation: %d is no module with a menu", id);
    return 0;
  }
  if (core().host) core().host->replaceMenu(id - APP_START, 1);
  session().ChangeMenuW(id - APP_START);
  return 0;
}
int krn_get_last_application_id(void) { return core().last; }

void GuiDllOnExit(void) {
  Core& c = core();
  if (c.exited) return;
  c.exited = true;
  if (AppModule* app = session().curApp()) {
    int next = 0;  // 0: the program ends
    app->appExit(&next);
    session().changeCurApp(nullptr);
  }
  delete_all_in_use();
}

void SendClose(int) {
  if (krn::ScreenHost* h = core().host) h->closeFrame();
}

// ---------------------------------------------------------------- commands

void mbm_add_item_to_table(int id, KrnCmdHandler handler) {
  if (handler)
    core().commands[id] = handler;
  else
    core().commands.erase(id);
}

int mbm_item_in_table(int id) {
  const Core& c = core();
  if (id == c.exit_id) return 1;
  auto it = c.commands.find(id);
  return it != c.commands.end() && it->second ? 1 : 0;
}

int GuiDllOnCommand(int* id, int* menu_index) {
  int dummy = -1;
  if (!menu_index) menu_index = &dummy;
  *menu_index = -1;
  if (!id) return 0;
  krn_release_message();  // a command is the user acting
  Core& c = core();
  int handled = 0;
  if (auto it = c.commands.find(*id); it != c.commands.end() && it->second) handled = it->second(*id) != 0;
  // The View bar and the view items of the context menus are the core's
  // own, wherever a module does not take them itself.
  if (!handled)
    if (const int view = krn_view_command_of(*id)) handled = view_init_actions(view) != 0;
  if (handled) {
    if ((is_module_index_id(*id) || *id == APP_AUTOINFO) && is_module_index_id(c.module))
      *menu_index = c.module - APP_START;
    return 1;
  }
  if (*id == c.exit_id) {
    *menu_index = -2;
    return 1;
  }
  return 0;
}

// ---------------------------------------------------------------- start-up and screen

void krn_set_start_settings(void) {
  get_UserMilim();  // reads the user settings on first use
  // The model and order that were current when the last run ended.
  krn_restore_current_names();
  guiSession& s = session();
  s.SetCurrentMessage(GetVexoMessage(2370));
  s.SetCurrentSysMessage(u"");
  for (int i = 0; i < 3; ++i) s.SetCurrentButton(i, u"");
  sessionMgr::SetPaneText(0, s.GetCurrentMessage());
}

int Init_Settings(void) {
  // Millimetres unless the user answers no (a cancelled question keeps them).
  int answer = krn_cdf_question(9640, 4, 1);
  set_UserMilim(answer == 0 ? 0 : 1);
  if (n_wruser(0) != 1) {
    krn_cd_message(1, 9642);
    return 0;
  }
  return 1;
}

void BeginWait(void) {
  Core& c = core();
  if (c.wait_depth++ == 0 && c.host) c.host->setWaitCursor(true);
}

void EndWait(void) {
  Core& c = core();
  if (c.wait_depth == 0) return;
  if (--c.wait_depth == 0 && c.host) c.host->setWaitCursor(false);
}

void krn_update_screen(void) {
  if (krn::ScreenHost* h = core().host) h->updateScreen();
}

// A held line (a batch stop's message) stays on pane 0 until the user does
// something; the prompts set meanwhile wait and show when it is let go.
namespace {
struct HeldLine {
  bool on = false;
  bool waiting = false;
  std::u16string pending;
};
HeldLine& held_line() {
  static HeldLine h;
  return h;
}
}  // namespace

void krn_set_curr_msg(const wchar16* text) {
  krn::message_written();
  HeldLine& h = held_line();
  if (h.on) {
    h.pending = text ? text : u"";
    h.waiting = true;
    return;
  }
  session().SetCurrentMessage(text ? text : u"");
  sessionMgr::SetPaneText(0, session().GetCurrentMessage());
}

void krn_hold_message(const wchar16* text) {
  HeldLine& h = held_line();
  h.on = false;
  krn_set_curr_msg(text);
  h.on = true;
  h.waiting = false;
  h.pending.clear();
}

void krn_release_message(void) {
  HeldLine& h = held_line();
  if (!h.on) return;
  h.on = false;
  if (h.waiting) krn_set_curr_msg(h.pending.c_str());
  h.waiting = false;
  h.pending.clear();
}

int krn_message_held(void) { return held_line().on ? 1 : 0; }

void gui_sys_message(const wchar16* text) {
  session().SetCurrentSysMessage(text ? text : u"");
  sessionMgr::SetPaneText(1, session().GetCurrentSysMessage());
}

void gui_buttons(const wchar16* left, const wchar16* middle, const wchar16* right) {
  const wchar16* t[3] = {left, middle, right};
  for (int i = 0; i < 3; ++i) {
    session().SetCurrentButton(i, t[i] ? t[i] : u"");
    sessionMgr::SetPaneText(2 + i, session().GetCurrentButton(i));
  }
}

}  // extern "C"
