// The batch list as a run reads it, the checks of a list name, and the
// order calls the run makes through the core.
#pragma once
#include <string>
#include <vector>

#include "batchlists.h"

// The list as a run reads it: the order base name, the run settings, the
// part and plate entries group by group, the status (1 readable).
struct AoRunLists {
  std::u16string base;
  AutordSettings settings;
  std::vector<BatchEntry> parts, plates;
  std::vector<int> part_counts, plate_counts;  // per group
  int status = 0;
};

// Reads the selection grouped by material and thickness under the run
// settings s: the base name is the settings' base name, else the list name,
// a trailing ".ORD" removed. 0 read (out->status 1); -1 when the name is no
// list name or nothing is selected (out->status 0).
int read_lists(const wchar16* list, const AutordSettings& s, AoRunLists* out);

// Checks a list name for a run: one that may name the list's files (the
// state file, the ".RPP" report data, the orders) is copied into name_out
// (65 units) and answers 1; else name_out is emptied and the answer is 0.
int chk_filename(const wchar16* list, wchar16* name_out, int post_number, int mode);

// Puts the run choices into s and forms the groups of the selection:
// answers the number of groups (0 or below: nothing to run). *count (may be
// null) gets the number of groups; *verify (may be null) is left to the
// caller's dialog and set to 0 here.
int form_lists(const wchar16* list, wchar16* name_out, AutordSettings* s, int run_mode, int remnants,
               int printouts, int view, int kind, int* verify, int* count);

VX_BEGIN_C
// Adds part index of the loaded model to the current order with that
// quantity and priority (low byte), for the module. Answers 1 added, 0 not
// (no order, no model, no such part, or no one registered the adding).
int ord_putdet(int module, int index, int quantity, int priority);
typedef int (*KrnPutdet)(int module, int index, int quantity, int priority);
void krn_set_putdet(KrnPutdet putdet);
// The order of one group of the list, nested: through the batch module's
// service 2 (ao_add_cb_item; it takes the group in *out_module and answers
// the module to go to there). Answers that module (2107, the Nest module),
// or -1 for a group below 0, no service registered, or no order made.
int single_order(const wchar16* list, int group);
VX_END_C
