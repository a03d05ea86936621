// corekit: the application core. Modules and their contract, the command
// table, the session with its status texts, messages, questions and key-ins
// through basekit's user-interface host, and the hooks of automatic runs.
// Headless: the screen reaches the core only through krn::ScreenHost, which
// the program implements; tests run everything without it.
#pragma once
#include "basekit.h"
#include "module_ids.h"

VX_BEGIN_C

// ---------------------------------------------------------------- messages
// Message by number: level 0 message line, 1 box.
void krn_cd_message(int level, long number);
// Non-modal, movable message by number.
void cdf_message_movable(int level, long number);
// Yes/no question by number; 1 for yes.
int krn_cdf_question(long number, int kind, int def);
// Shows a fatal text before the program ends (exhausted memory).
void gui_message(const wchar16* text);

// ---------------------------------------------------------------- key-ins
// Offers *value for editing with the prompt of a message number. 1 when the
// user accepted a valid number (then *value holds it), 0 when cancelled
// (*value unchanged). A text that is not a number is refused and asked again.
int krn_get_int(long message, int* value);
int krn_get_real(long message, float* value);
// Offers the number text `text` (at least KRN_KEYIN_TEXT units) for editing
// with the prompt text; 1 when accepted (text replaced), 0 when cancelled.
#define KRN_KEYIN_TEXT 64
int GetKeyinFloatNumber_c(const wchar16* prompt, wchar16* text);

// ---------------------------------------------------------------- modules
// A module's application callback: makes the module object current.
typedef void (*KrnAppCallback)(void);
// Registers the application callback of a module id (at library load).
void krn_add_app_cb(int id, KrnAppCallback callback);
// The program's list of module ids: count ids, the exit id, then the ids.
void gui_init_applications(int count, int exit_id, const int32_t* ids);
// Number of module ids handed to gui_init_applications (0 before).
int krn_get_app_count(void);
// Leaves the current module (its appExit) and runs the callback of id, which
// makes the module object current. 1 when id has a callback, else 0 (nothing
// changes).
int krn_do_app_cb(int id);
// Enters the current module object as module id (setRC, then appEnter). A
// module that answers another module's id from appEnter or appExit is
// switched to through the command table. 1 entered, 0 no module object.
int krn_app_start(int id);
// Current module id (-1 before any) and the one before it (0 before any).
int get_module(void);
int krn_get_last_application_id(void);
// The program ends: the current module is left and the core is released.
void GuiDllOnExit(void);
// Asks the frame to close (as after the Exit command).
void SendClose(int code);

// ---------------------------------------------------------------- commands
// A command handler answers 1 when it handled the id, else 0.
typedef int (*KrnCmdHandler)(int id);
// Binds a command id to a handler (a later binding replaces an earlier one).
void mbm_add_item_to_table(int id, KrnCmdHandler handler);
// Dispatches a command. Answers nonzero when handled and sets *menu_index:
// -1 no menu change, 0..20 the menu and layout of that module index (after a
// module switch), -2 close (Exit, id 2101).
int GuiDllOnCommand(int* id, int* menu_index);

// ---------------------------------------------------------------- start-up and screen
// Applies the start settings: user settings read, session texts reset.
void krn_set_start_settings(void);
// First-settings routine: asks for the unit system (millimetres unless the
// user says no), stores it and writes the user settings. 1 when stored.
int Init_Settings(void);
// Reads the button (tool-tip) texts of the current language.
int krn_read_buttons_text_file(void);
// Tool-tip text of a command id ("prompt\ntip") into buf (256 units); answers
// its length, 0 when there is none.
int krn_get_app_tooltip(int id, wchar16* buf);
void BeginWait(void);
void EndWait(void);
void krn_update_screen(void);
// Status texts of the session: pane 0 current message, 1 system message.
void krn_set_curr_msg(const wchar16* text);
void gui_sys_message(const wchar16* text);
// The three mouse-button texts of the status bar.
void gui_buttons(const wchar16* left, const wchar16* middle, const wchar16* right);

// ---------------------------------------------------------------- automatic runs
// Nonzero while an automatic (batch) run goes on.
int otordf(int* a, int* b);

VX_END_C

#ifdef __cplusplus
#include <string>
#include <string_view>

class guiTask;
class guiAction;

// Base class of the module objects. corekit drives the current module through
// these operations; a module overrides what it needs. The framework's own
// steps come first, then the module contract in its fixed order.
class AppModule {
 public:
  AppModule() = default;
  virtual ~AppModule() = default;
  AppModule(const AppModule&) = delete;
  AppModule& operator=(const AppModule&) = delete;

  // Framework steps: initialisation answers 1; exit answers 0.
  virtual int initInstance() { return 1; }
  virtual int exitInstance() { return 0; }

  // Enters the module as id: binds commands, handlers, bars and menu, then
  // runs appFunctionInit and appArrange. Answers a module id to go to, or 0.
  virtual int appEnter(int id) = 0;
  virtual void appArrange() = 0;
  // Fits the view to the drawing limits.
  virtual void fullScreen();
  // Status fields of the module.
  virtual void appFunctionInit(int id) = 0;
  // Leaves the module; *next holds the id being entered and becomes -1, or
  // the id of a module to go to instead.
  virtual int appExit(int* next) = 0;
  virtual void appSize(int cx, int cy);
  // Redraws the module's drawing.
  virtual void appRefresh() = 0;
  // The key that interrupts a long computation, answered once; else 0.
  virtual int checkKey();
  // Selects the module's resources.
  virtual void setRC() = 0;
  // The module's own bars: ids into ids[], their number into *count.
  virtual void getAppBars(int ids[], int* count) = 0;
  // An action object of a kind for a task (null when the kind is unknown).
  virtual guiAction* act_add_action(guiTask* task, const char* name, int kind, long prompt, int a, int b, int c,
                                    int d);
  // Saves the work (key F2); 1 saved.
  virtual int saveWork() = 0;
  virtual int retrAppFile();
  virtual int readFile(const wchar16* name);
  virtual int undo(int all);
  virtual int appFunction(void* a, void* b);
  virtual const char* getRC() = 0;
  // Runs every dialog of the module once (capture of dialog texts).
  virtual void appDlgs() = 0;
  virtual void setAppData(void* data);

  // The module's application data (setAppData).
  void* appData() const { return app_data_; }

 protected:
  void* app_data_ = nullptr;
};

// The session: the current module object, its status texts and the mouse
// button texts the status bar shows.
class guiSession {
 public:
  // Makes a module object current (null: none).
  void changeCurApp(AppModule* app);
  AppModule* curApp() const { return app_; }

  const wchar16* GetCurrentMessage() const { return message_.c_str(); }
  const wchar16* GetCurrentSysMessage() const { return sys_message_.c_str(); }
  // Button text 0 left, 1 middle, 2 right ("" out of range).
  const wchar16* GetCurrentButton(int i) const { return i >= 0 && i < 3 ? buttons_[i].c_str() : u""; }
  void SetCurrentMessage(std::u16string_view text) { message_ = text; }
  void SetCurrentSysMessage(std::u16string_view text) { sys_message_ = text; }
  void SetCurrentButton(int i, std::u16string_view text) {
    if (i >= 0 && i < 3) buttons_[i] = text;
  }
  // Back to the state of a new run.
  void reset();

 private:
  AppModule* app_ = nullptr;
  std::u16string message_, sys_message_, buttons_[3];
};

class sessionMgr {
 public:
  static guiSession* GetCurrSession();
  // Text of a status pane (0 message, 1 system message, 2-4 buttons, 5-6 x, y).
  static void SetPaneText(int pane, const wchar16* text);
};

// Makes a module object current in the current session (null: none).
void changeCurApp(AppModule* app);

namespace krn {

// What the core asks of the screen. The program's frame implements it and
// registers with RegisterInGuiDll; without one every request is dropped.
class ScreenHost {
 public:
  virtual ~ScreenHost() = default;
  virtual void updateScreen() {}
  virtual void setWaitCursor(bool on) { (void)on; }
  // Status bar pane text (see sessionMgr::SetPaneText).
  virtual void setStatusText(int pane, std::u16string_view text) {
    (void)pane;
    (void)text;
  }
  // Menu (and, unless keep_layout, pane layout) of a module index.
  virtual void replaceMenu(int index, int keep_layout) {
    (void)index;
    (void)keep_layout;
  }
  // The frame closes (the program ends).
  virtual void closeFrame() {}
};

ScreenHost* screen_host();

// A menu language file ("MENU_EN.VXO"): "$$" lines open sections, records are
// "date<tab> key<tab> text". Texts keep "\n" and "\t" as escapes in the file.
class LangFile {
 public:
  // Reads a file (UTF-16 with a byte-order mark, else UTF-8). Answers the
  // number of records, -1 when it does not open.
  int read(const std::u16string& path);
  // Text of a key in a section ("" and false when missing). Section names are
  // compared without regard to case, keys exactly.
  bool text(std::u16string_view section, std::u16string_view key, std::u16string& out) const;
  bool hasSection(std::u16string_view section) const;
  void clear();
  struct Impl;
  LangFile();
  ~LangFile();
  LangFile(const LangFile&) = delete;
  LangFile& operator=(const LangFile&) = delete;

 private:
  Impl* d_;
};

// The program's menu language file (Program folder), read on first use.
const LangFile& menu_texts();
// Forgets it, so that the next use reads it again (tests).
void reload_menu_texts();
// Reads another menu language file in its place (tests, other languages);
// answers its number of records, -1 when it does not open.
int load_menu_texts(const std::u16string& path);

// Forgets modules, commands, session texts and counters (tests start afresh).
void reset_for_tests();

}  // namespace krn

// Registers the frame as the screen host and the status bar (opaque here).
void RegisterInGuiDll(krn::ScreenHost* frame, void* status_bar);
void* krn_get_status_bar(void);
#endif
