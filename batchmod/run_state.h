// A stopped run's record in the list's state file ("Autord_<list>.vxo", or
// "AUTORD.VXO" for the unnamed list), after the list's settings.
#pragma once
#include <string>

#include "run_engine.h"
#include "run_state_text.h"

namespace batchrun {

runstate::RunState state_of(const RunRecord& r, const std::u16string& order);
// The state file of a list ("" when the name may not name one).
std::u16string run_state_path(const std::u16string& list);
// Writes the record of a stopped run (the file's settings kept; a missing
// file gets the module's settings first). false when it cannot be written.
bool write_run_state(const RunRecord& r, const std::u16string& order);
// Removes the record from a list's state file (the settings kept).
void erase_run_state(const std::u16string& list);
// Reads a list's run record: 0 read, 1 damaged, -1 none.
int read_run_state(const std::u16string& list, runstate::RunState& out);
// Makes the record of a stopped run from the state file: the list read
// again, the report and the order it stopped on. true: r is a stopped run
// that run() resumes. A damaged record or one the list no longer fits is
// dropped (and false).
bool restore_run_state(const std::u16string& list, RunRecord& r, Roads& roads);
// After the list's settings were saved: the record of the run stopped in
// memory on that list goes back into the file.
void keep_run_state(const std::u16string& list);

}  // namespace batchrun
