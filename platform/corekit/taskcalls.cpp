// The further callbacks of a pick task beside its processor: one that runs
// when the task is left without completing (Escape, or another command
// cancels it) and one that the module's undo asks first while the task
// runs. They belong to the task until its actions are cleared. Also the
// dimming of the pick-mode submenu while a command's own picks run.
#include <unordered_map>

#include "corekit.h"
#include "corekit_internal.h"
#include "viewkit.h"

namespace {

struct TaskCallbacks {
  KrnTaskCallback end = nullptr;
  KrnTaskCallback undo = nullptr;
};

std::unordered_map<const guiTask*, TaskCallbacks>& callbacks() {
  static std::unordered_map<const guiTask*, TaskCallbacks> m;
  return m;
}

int g_point_submenu_enabled = 1;

}  // namespace

namespace krn {

void task_left(guiTask* task) {
  auto it = callbacks().find(task);
  if (it != callbacks().end() && it->second.end) it->second.end(task);
}

void task_cleared(guiTask* task) { callbacks().erase(task); }

int task_undo(guiTask* task) {
  auto it = callbacks().find(task);
  return it != callbacks().end() && it->second.undo ? it->second.undo(task) : 0;
}

}  // namespace krn

extern "C" {

void act_set_end_cb(guiTask* task, KrnTaskCallback cb) {
  if (task) callbacks()[task].end = cb;
}

void act_set_undo_cb(guiTask* task, KrnTaskCallback cb) {
  if (task) callbacks()[task].undo = cb;
}

int UndoRelocTasksCB(guiTask* task) {
  // The pick in progress is taken back; at the first pick the drawing's own
  // undo goes on (the last relocation).
  if (!task || !task->running() || !task->current()) return 0;
  if (!task->undoLast()) return 0;
  drw_clear_all_temp(0);
  krn::repaint_view();
  return 1;
}

void dim_point_submenu(int enable) { g_point_submenu_enabled = enable ? 1 : 0; }
int point_submenu_enabled(void) { return g_point_submenu_enabled; }

}  // extern "C"
