// The batch module's run commands (Run 12335, Verify 12334, Single Order
// 12337, Heads 12323) and what entering the module does after a run.
#pragma once
#include <string>

namespace batchrun {
// 1 handled.
int batch_run_command(int id, const std::u16string& list);
// Entering the module: a commit cut short is finished, a stopped run is
// resumed (answers 2107 or 2108 when it stops again: the module to go to),
// else 0.
int batch_module_entered();
// Shows the report of a run that ended (once); 1 shown.
int show_finished_report();
}  // namespace batchrun
