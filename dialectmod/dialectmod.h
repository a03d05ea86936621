// The post-processor editor module (APP_POST, "dialectmod"): the editor of
// corekit's post and pre definitions. Its bars 34 (posts) and 35 (pres) hold
// the name boxes; a box choice loads that definition, and every dialog edits
// the loaded one and writes it back under its name.
#pragma once
#include "vexo_types.h"

VX_BEGIN_C
// Empty entry: the module switch calls it; it only binds the library.
void Post(void);
void PostArrangeScreen(void);
// Status fields of the module.
void PostFunctionInit(void);
// Leaving: *next becomes -1 (no other module is named).
void PostExit(int* next);
// Entering the module; answers 0, or 2102 when no post exists.
int app_post(void);
// Commands of the post bar (10711-10720) and of the pre bar (10731-10737);
// 1 handled, 0 not.
int post_init_actions(int id);
int pre_init_actions(int id);
// Line commands of the stations list (9051 Copy, 9052 Paste, 9053 Insert,
// 9054 Delete); 0 when the stations dialog is not open or nothing is marked.
int edit_ctrl_init_actions(int id);
// The List of Routines (5223): on OK with a routine chosen, *message becomes
// the message naming it (12608 + routine for routines 0-11, 12607 for
// routine 12) and the answer is IDOK; else IDCANCEL and *message unchanged.
int choose_routine(int* message);
VX_END_C

#ifdef __cplusplus
#include <functional>
#include <string>

class VexoDlg;
class QDialogButtonBox;
class QPushButton;

namespace dm {
// The dialogs, each run modally (IDOK / IDCANCEL).
int run_new_dialog(int post, std::u16string* base, std::u16string* name);
int run_rename_dialog(int post, std::u16string* name);
int run_commands_dialog(int post);
int run_attributes_dialog();
int run_post_options_dialog();
int run_pre_options_dialog();
int run_bevel_param_dialog();
int run_stations_dialog();
// The routine of a routine's name message (12608-12619: 0-11, else 12).
int routine_of_message(int message);
int run_macro_dialog();
// Modify Parameter: name and value in and out.
int run_macro_param_dialog(std::u16string* name, std::u16string* value);
// Says message number (a box) with an optional text after it.
void say(long number, const std::u16string& extra = u"");
// The OK, Cancel and Apply buttons of the editor's dialogs (control ids 1, 2
// and 10776): OK and Cancel close the dialog, Apply runs on_apply.
QDialogButtonBox* edit_buttons(VexoDlg* dlg, QPushButton** ok, QPushButton** apply, std::function<void()> on_apply);
}  // namespace dm
#endif
