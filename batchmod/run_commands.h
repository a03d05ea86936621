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
// A stopped run that the core resumed when the Nest or Cut module was left
// and that then ended: true once, with its list.
bool take_resumed_run_done(std::u16string* list);
// A run stopped for adjusting waits for the module's entry to go on.
bool run_waiting();
// The batch service 3: a stopped run ended as cancelled in the module named
// by where (the Cut module's Cancel work); *done 1 when a run was ended.
void cancel_stopped_run_service(const wchar16* where, int* done);
// Shows the report of a run that ended (once); 1 shown.
int show_finished_report();
}  // namespace batchrun

#include "vexo_types.h"
VX_BEGIN_C
// Checks the selection and the list name and puts the run choices into the
// batch settings. kind 1 (run): *out_module 199, *show 1; kind 0 (single
// order of the last group): the order made and nested, *out_module 2107.
// 0 go on, -1 not (a message said why).
int prepare_run_auto_order(int kind, const wchar16* list, wchar16* name_out, int* show, int mode, int remnants,
                           int printouts, int view, int reserved, int* verify, int* out_module);
// The lead check of the current order: the error bits, a message for each.
int ao_lead_check(void);
VX_END_C
