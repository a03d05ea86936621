// The cutting module as the operator meets it: its pick kinds and the
// indicate-point task that cuts picked contours (with leads the user points
// at), the rearm of the pick mode, the dialogs run by the module, and the
// bars, mode displays and menus of the screen.
#pragma once
#include "vexo_types.h"

#ifdef __cplusplus
#include <string>
#include <vector>
#endif

#ifdef __cplusplus
class guiTask;
class guiAction;
#else
typedef struct guiTask guiTask;
typedef struct guiAction guiAction;
#endif

VX_BEGIN_C
// ---------------------------------------------------------------- pick kinds
// The module's own action kinds (25 to 32 and 34; 33 and any other: null).
guiAction* cut_make_action(guiTask* task, const char* name, int kind, long prompt, int a, int b, int c, int d);

// ---------------------------------------------------------------- indicate-point task
// Arms the indicate-point task of click mode 100 on the module's task (a
// pick cuts the contour under it, leads the user points at included).
void cut_start_indicate(void);
// The indicate action of the running task (null when none runs).
guiAction* cut_indicate_action(void);
// The stage of an indicate action: 1 armed, 2 waiting for the contour, 3 for
// the lead-in's far end, 4 for the lead-out's far end (0: not an indicate
// action).
int cut_indicate_stage(guiAction* action);
// One click of the stage machine (the action's point callback): 1 when the
// contour's cut is complete (the task ends and starts again), else 0.
int cut_indicate_cb(guiAction* action, float x, float y);
// Takes back the action's last step (the records it wrote) and goes back to
// the stage before it; 1 when something was taken back.
int cut_indicate_undo(guiAction* action);
// 1 once after the right button's press took back an unfinished contour
// (its release then opens no menu).
int cut_indicate_took_right(void);
// A task's pick took the right button's press (it ended a chain or a new
// sequence): the release opens no menu.
void cut_note_right_taken(void);
// A pick the dispatcher handed back to the cut mode's own task (modes 2, 4
// and 5) while the indicate task ran: kept for the button's release, where
// the mode's task starts outside the indicate task's pick. 1 when one was
// waiting (and is taken).
int cut_indicate_take_handback(int* mode, float* x, float* y);
// Takes back an unfinished contour and arms the task again.
void cut_indicate_restart(guiAction* action);
// 1 when the contour's lead-in or lead-out is indicated by the user (kinds
// 7, 8, 9, 13); the kinds go to the outs.
int cut_leads_interactive(int contour, int* kin, int* kout);
// Zeroes the outs, then 1 when the pick is handed on by cut_pick_contour (0).
int cut_locate_pick(float x, float y, int* record, int* part, int* kind);
// Puts the context cursor at (x, y) and runs the command.
void cut_exec_at(int command, float x, float y);
// Undo point of the group and chain polygons (kinds 25 and 34): the last
// point goes; 1 while points remain, 0 when the polygon ended.
int cut_group_polygon_cb(guiAction* action);

// ---------------------------------------------------------------- rearm
// Re-arms the pick of the cut mode (the service the module registers).
void cut_rearm_mode(void);
// The task of the cut mode in force after a cut-mode command (id 9131 to
// 9137 or 9144 to 9150): click mode 100 for modes 1, 3 and 7, the duplicate
// task for 4, the chain for 5 (click mode 107), the two-pick task for 2 and 6.
void cut_mode_action(int id);
// Auto Cut (9114): the automatic cutting's dialog road, then the module's
// state after it.
int cut_auto_cut_command(int id);

// ---------------------------------------------------------------- dialogs
// The dialogs' library registers how each dialog of the module runs; the
// module runs them by id (-1: no such dialog here).
void cut_register_dialog(int id, int (*run)(void));
int cut_run_dialog(int id);
// Every registered dialog once, in the module's order (capture of texts);
// answers how many ran.
int cut_run_all_dialogs(void);

// ---------------------------------------------------------------- screen
// The module's groups and bars; 0 when a group could not be made.
int cut_build_bars(void);
// The status-line text of a state code.
void n_curtxt(int code);
// The text n_curtxt shows for a code.
long cut_curtxt_message(int code);
// Sets the cut mode from a value (stitch set: 7; 5 is 1; 6 with the order's
// in-out value 2) and shows it on the menu and the mode toolbar.
void cut_xinout_ex(int* mode, int stitch);
// The lead buttons of the Leads bar from the order's lead descriptors.
void cut_lead_buttons(void);
// The bitmap shown on button 1 to 20 of the Leads bar (0 none).
int cut_lead_button_bitmap(int button);
// The right-button menu at (x, y); answers the command chosen (0 none).
int cut_mb3_menu(float x, float y);
// Middle-button rotate; without a rotation, Undo.
void cut_rotate_mid(float x, float y);
// 1 when a menu item of the module is ticked.
int cut_menu_checked(int id);
// The heads number shown on the mode toolbar.
int cut_shown_heads(void);
// Heads (9157): the Heads dialog, then the head change written.
int cut_heads_command(int apply);
// The Heads dialog runner (registered by the dialogs' library): answers 1
// one head, 10 more heads, 2 cancel; *heads and *below the values.
void cut_set_heads_dialog(int (*run)(int* heads, int* below));
// The Corner Cutting dialog's answer: 1 OK (the parameters set), 2 Cancel.
int cut_corner_dialog(void);
// File commands 9111 Save, 9112 Cancel work and 9115 Undo; Preferences
// commands 9201 to 9212 (line attributes of the path drawing, from settings
// 13, 12 and 23 on entry).
int cut_file_init_actions(int id);
int cut_pref_init_actions(int id);
void cut_line_attributes_from_settings(void);
void cut_get_line_attributes(int* thickness, int* dotted, int* colours);
// The Attributes command (9039) at (x, y): the part and the record under
// the cursor; 1 found, 0 nothing there.
int cut_attributes_at(float x, float y, int* part, int* contour, int* record);
VX_END_C

VX_BEGIN_C
// ---------------------------------------------------------------- little-hole marks
// The automatic cutting's marks of the little holes it works on (colour 10
// while a hole is tried, 7 once it is cut), queued from any thread and drawn
// in an overlay by cut_draw_hole_marks on the user-interface thread (answers
// how many were drawn). The colour of a hole's mark, -1 without one.
void cut_mark_little_hole(int hole, float cx, float cy, float r, int color);
int cut_hole_mark_color(int hole);
void cut_clear_hole_marks(void);
int cut_draw_hole_marks(void);
VX_END_C

VX_BEGIN_C
// ---------------------------------------------------------------- stored paths and separating lines
// A pick at either end of a stored cut path of a part cuts it (from the end
// picked, paths with arcs as stored): 1 cut, -1 refused (11151 when it is
// cut already), 0 no path there.
int cut_pick_stored_path(float x, float y, float tol);
// A pick on the order's start point or on an end of a separating cut line:
// 1 moved there or cut, -1 refused (11151 cut already; 11201 with two or
// more heads), 0 nothing there (or no remnant cut-off in the program).
int cut_pick_separating(float x, float y);
VX_END_C

#ifdef __cplusplus
namespace pathmod {
// Modify Part Cut on an outline cut by a couple cut (couplemodify.cpp): the
// couple is taken back for both parts and cut again from the pick in its
// place of the order; refused (-1) with the list as it was when it cannot
// be cut again. 0 when the picked contour is not cut by a couple cut.
int modify_couple_cut(float x, float y);

// A couple cut's two pieces (couple.cpp): the first outline round from the
// common point (an end of the common edge) back to it; the second from the common point to the
// end (its last vertex, or on to the first outline's last vertex when that
// lies nearer the common point: d1 - d2 <= 0). d1, d2: the distances of the
// outlines' last vertices from the common point.
struct CouplePieces {
  std::vector<RealPoint> first, second;
  RealPoint common{0, 0};
  double d1 = 0, d2 = 0;
  size_t last2 = 0;  // the second outline's last vertex in `second`
};
// Placements from 0; 0, or the message of the refusal (11155).
int couple_pieces(int p1, int p2, float x, float y, CouplePieces* out);
// The text of command `id` in the right-button menu: its short text from
// the menu language file (End Polygon as message 99130 while Change
// Sequence picks).
std::u16string menu_item_text(int id);
}  // namespace pathmod
#endif
