// The cut modes that pick through a task of their own (two-point cut, chain,
// duplicate): a pick in the usual click mode starts the mode's task and
// becomes its first pick.
#include "corekit.h"
#include "pathmod.h"
#include "pathmod_ui.h"
#include "pieces.h"

extern "C" {

int cut_mode_task_pick(int mode, float x, float y) {
  guiTask* task = act_get_app_task();
  // The indicate-point task of click mode 100 gives way; any other running
  // task keeps the pick.
  if (task && task->running() && !cut_indicate_action()) return 0;
  if (mode == 2) {
    cut_two_pick_start();
  } else if (mode == 5) {
    cut_chain_start();
  } else if (mode == 4) {
    const int first = cut_get_Locd1(), last = cut_get_Locd2();
    const bool section = first > 0 && last >= first;
    cut_duplicate_start();
    if (!section) return 1;  // the pick waits for the section's definition
  } else {
    return 0;
  }
  task = act_get_app_task();
  if (!task || !task->running()) return -1;
  task->onButton(x, y, 1);
  return 1;
}

}  // extern "C"
