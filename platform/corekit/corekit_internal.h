// Shared between corekit's own sources.
#pragma once
#include "corekit.h"

namespace krn {
// autoinf's answer without a hook: the batch run in force (batchcore.cpp).
int batch_autoinf(wchar16* text, int* w1, int* w2, int* w3, int* w4, int* w5, int* w6);
// The order module's filter of the order list (null: every order).
KrnOrderListFilter order_list_filter();
// The placement under a world point through the order hooks (-1 none).
int indicate_at(int kind, float x, float y);
// Forgets the interactive state: handlers, task, bars, hooks (tests).
void reset_interactive();
// A module was entered: its task starts empty, its handlers unset.
void on_module_entered();
// Draws the loaded order (0) or model (1) through its hook.
void draw_data(int kind);
// The Start screen builds its drawing afresh at the next arrangement.
void forget_arrangement();
// The view should repaint.
void repaint_view();
// Forgets every bar; the data and batch hooks (tests).
void reset_bars();
void reset_hooks();
void reset_app_state();
void reset_popups();
void reset_modcalls();
// The view zoomed or panned by itself (the screen parameters' zoom flag).
void mark_view_zoomed();
// The user's view command is about to change the window: the window now is
// kept for Previous Screen (a wheel step right after a wheel step keeps
// nothing, so that one turn of the wheel is one change).
void view_changing(bool wheel);
// A module was entered: the windows kept for Previous Screen go.
void forget_views();
}  // namespace krn

extern "C" {
// The view command (602 to 611) that a command id runs when no module takes
// it: the View bar's own ids, and the context menus' view items 651 Zoom,
// 652 Full Screen, 654 Previous Screen, 655 Double and 656 Half Scale; 0 for
// any other id.
int krn_view_command_of(int id);
}

namespace krn {
// A click or key for the running pick only; false when none runs or it
// refused the input.
bool task_button(float x, float y, int button);
bool task_key(float x, float y, int key);
// The point item of the drawing under a world point (-1 none).
int point_item_at(float x, float y);
// An action of one of the drawing kinds (1, 7, 10, 13).
std::unique_ptr<guiAction> make_draw_action(guiTask* task, const std::string& name, int kind, long prompt, int a,
                                            int b, int c, int d);
void reset_draw_calls();
// The machine of the part values' record (infovalues.cpp), the rest kept.
void set_info_machine(const wchar16* machine);
}  // namespace krn

namespace krn {
// The further task callbacks (taskcalls.cpp): the task was left without
// completing, its actions were cleared, the module's undo asks the task.
void task_left(guiTask* task);
void task_cleared(guiTask* task);
int task_undo(guiTask* task);
}  // namespace krn

namespace krn {
// The running command's state (cmdstate.cpp): a task started or stopped
// running, its prompt went to the status line, someone else wrote the status
// line, the module's idle text, a module was entered.
void task_started(const guiTask* task);
void task_stopped(const guiTask* task);
void prompt_shown(const guiTask* task);
void message_written();
void set_idle_message(std::u16string_view text, int module);
void command_state_reset();
// Forgets all of it, the screen not told (tests).
void reset_command_state();
}  // namespace krn
