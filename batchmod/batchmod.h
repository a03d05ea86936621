// The automatic order module (APP_AUTORD): the batch lists a shop prepares
// for an unattended run. The left side pane shows candidates (the parts of a
// model, or the plates and remnants of the library), the right one the
// selection with quantities and priorities; the lists themselves are kept by
// corekit (batchlists.h). The module holds the row the user picked (the
// current part and plate entry), the batch settings of the list, the tool
// bars and their boxes, and the entry and Define Plate dialogs.
#pragma once
#include "vexo_types.h"

#ifdef __cplusplus
#include <string>

#include "batchlists.h"
#endif

VX_BEGIN_C
// ------------------------------------------------------------ module object
// Empty entries: the module switch calls Autord so that the library loads;
// AutordArrangeScreen does nothing.
void Autord(void);
void AutordArrangeScreen(void);
void AutordFunctionInit(void);
// As appExit: *out := -1; answers out.
int* AutordExit(int* out);
// The list mode: 2 the part list shown, 1 the plate list.
int getAOMode(void);
// The view mode (1 while a verified group is shown in the drawing view).
void set_ao_view_mode(int mode);
int get_ao_view_mode(void);
// The model display: 1 while the drawing view shows the parts of the loaded
// model for the user to pick from (Display parts); the module's refresh and
// full screen draw them again while it lasts. 0 ends it.
void set_ao_display_model(int on);
int get_ao_display_model(void);
// Display parts: the model of the model box loaded and those of its parts
// that the part list holds (every part while the list is empty) drawn side
// by side, fitted to the view; the model display is on when any was shown.
// Answers the number of parts shown.
int ao_part_display(void);
// Draws the loaded model's parts that the part list holds side by side
// (fit 1 fits the view to them) and puts the model display on; 0 shown, -1
// nothing to show.
int disp_ao_filtered_mod_parts(int fit);
// Entering the module: 0, or 2102 when no post-processor exists.
int app_autord(void);
// The command actions (command id; 1 handled, 0 not).
int ao_part_init_actions(int id);
int ao_plate_init_actions(int id);
int ao_autord_init_actions(int id);
int ao_list_init_actions(int id);
int ao_file_init_actions(int id);

// ------------------------------------------------------------ current entries
// Makes the entry at (kind, index) of corekit's lists the current part entry
// (kinds 1, 2) / plate entry (kinds 3, 4). When index does not hold an
// entry of that name, the entry is found by name, model (library) and
// configuration. count is kept for the callers. 1 done, 0 no such entry.
int set_ao_part(int kind, int index, const wchar16* name, const wchar16* model, const wchar16* config, int count);
int set_ao_plata(int kind, int index, const wchar16* name, const wchar16* library, const wchar16* config, int count);
// The current entry's name (65 units), kind and index (any out may be null);
// answers name, null when there is none.
wchar16* get_ao_part_name(wchar16* name, int* kind, int* index);
wchar16* get_ao_plata_name(wchar16* name, int* kind, int* index);
// The current part entry's model and configuration (65 units each; the
// second argument is kept for the callers and not written).
void get_ao_part_mod_ord_conf(wchar16* model, wchar16* unused, wchar16* config);
// The current plate entry's library name and configuration.
void get_ao_plata_conf(wchar16* library, wchar16* config);
int is_ao_part(void);
int is_ao_plata(void);
// Shows the current entry and acts on it: 0 show, 1 or 3 add (left list) or
// edit (selection), 2 add every left entry (asked first), -1 remove it, -2
// remove every entry of its selection list. show is kept for the callers.
void display_ao(int action, int show);
// Resets the batch settings and the lists to their defaults.
void ResetAOLists(void);
// The module's refresh.
void autord_rfs(void);
// Box callbacks: material (29), thickness (30), batch list (36), model (10).
void AutordMaterialCombo(int bar, int index, const wchar16* text);
void AutordThicknessCombo(int bar, int index, const wchar16* text);
void AutordListCombo(int bar, int index, const wchar16* text);
void AutordModelCombo(int bar, int index, const wchar16* text);

// The model box (bar 10): every model of the Models folder, or, while the
// part filter takes something out, the models with a part that passes it;
// the model shown stays chosen when it is still there. Answers the count.
int FillExModelComboAll(int flag);

// ------------------------------------------------------------ dialogs
// The Define Plate dialog (5204): name (65 units, in/out), material (65,
// in/out), thickness and quantity in/out, size[0] width and size[1] length
// out (millimetres). 1 OK, 2 cancelled.
int GetDefPlatePars(wchar16* name, wchar16* material, float* thickness, int* quantity, float* size);
VX_END_C

#ifdef __cplusplus
namespace batchmod {
// Bars and boxes of the module.
constexpr int kBarFile = 23, kBarModel = 10, kBarParts = 27, kBarPlates = 33, kBarRun = 36, kBarHeads = 6,
              kBarExtra = 40, kBarMaterial = 29, kBarThickness = 30, kBarMachine = 32, kBarPost = 24,
              kBarList = 36;
// The batch settings in force.
AutordSettings& settings();
// Reads the settings of a file of the Orders folder ("AUTORD.VXO" or a
// list's state file) and puts them in force (defaults when it cannot be
// read); 0 read.
int read_settings(const std::u16string& file);
// Saves them under a list name ("" the general file only); 0 saved, -1 a
// name that may not name a file (the user is told), -2 not written.
int save_settings(const std::u16string& list);
// Run mode 0 or 2 shows the module screens; run mode 2 without at least 2
// heads of kind 1 becomes 1.
void normalise(AutordSettings& s);
// A thickness in millimetres as the thickness box shows it: " " for 0, the
// text of message 49 below 0, else the number in the user's unit without
// trailing zeros.
std::u16string thickness_text(float mm);
// The entry dialog (5234): mode 0 new, 1 edit; kind the list kind (1 to 4).
// On OK the batch quantity, library code, priority, width and height go
// back into e. 1 OK, 2 cancelled.
int entry_dialog(int mode, BatchEntry& e, int kind);
// The capture dialogs 5235, 5203 and 5202 (appDlgs).
void capture_dialogs();
// The current part and plate entries cleared.
void clear_current_entries();
// The list name typed or chosen in box 36 (trimmed).
std::u16string list_box_text();
// The current list's name ("" none).
const std::u16string& current_list();
// The panes' rows: request 1 to 4 (see ao::pane_rows).
int pane_rows(int request, void* rows);
// The verify view: group g (from 0) of the selection drawn in the drawing
// view (ao_view; fit 1 fits the view to it), the view mode set, the group
// and the keys on the status line. Answers ao_view's count; -1 for a group outside or nothing of it
// drawn (the mode is then left as it was).
int view_group(int g, int fit = 1);
// Ends the view mode: the view erased, the status line back to "Ready".
void end_view_mode();
// The group the view mode shows, -1 outside the view mode.
int view_group_shown();
// Tests: the state of the module back to that of a program start; a function
// that sees each dialog once it is filled.
void reset_for_tests();
}  // namespace batchmod
class VexoDlg;
namespace batchmod {
void set_dialog_observer(void (*observer)(VexoDlg* dialog));
}
#endif
