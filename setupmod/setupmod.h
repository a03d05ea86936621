// The settings module (APP_USER, "User" on the module bar): the only editor
// of the user settings store. Its module object, its commands and the entry
// points the core and the shell call.
#pragma once
#include "vexo_types.h"

VX_BEGIN_C
// Empty entries: the module switch calls User so that the library loads.
void User(void);
void UserArrangeScreen(void);
void UserRefresh(void);
// The module start (appEnter): status line, input handlers, commands and
// bars. Answers Menu_creation's answer, 0 when a bar could not be built.
int app_user(void);
// appFunctionInit: the module keeps no application data.
void UserFunctionInit(void);
// appExit: writes the user settings file (a failed write says so and keeps
// the old file); *out becomes -1.
void UserExit(int* out);
// Command handlers of the Edit group (10003-10010), the Cut group
// (10051-10056) and Config (10001); 1 when they handled the id.
int user_edit_init_actions(int id);
int user_cut_init_actions(int id);
int usconfig_init_actions(int id);
VX_END_C

#ifdef __cplusplus
namespace setup {
// The dialogs the commands run. The screen's dialogs install themselves when
// the library loads; without a screen the commands run headless runners
// (tests, automatic runs). Each answers 1 for OK, 2 for Cancel.
using DialogRunner = int (*)();
struct Dialogs {
  DialogRunner defaults = nullptr;  // the Defaults sheet (10003)
  DialogRunner config = nullptr;    // dialog 169 (10001)
  DialogRunner auth = nullptr;      // dialog 183 (10010)
  // Dialogs of later parts of the module (attributes 184, titles 154, port
  // 152, material 160, thickness 161, machine 162, radius 182), by id.
  DialogRunner other(int id) const;
  // Installs the runner of dialog id (the screen's dialogs at load).
  void setOther(int id, DialogRunner runner);
};
Dialogs& dialogs();
// Refills the machine box of bar 17 from the machine list, the first entry
// selected, and takes that machine (after the Machine and Config dialogs).
void refresh_machine_box();
// The language box entry of a country (its telephone code).
int language_entry(int country);
}  // namespace setup
#endif
