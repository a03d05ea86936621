// The dialogs of a batch run: "Run Autord" (5201), "Heads" (5200), "Select
// Number of Heads" (5244), "Verify Autord" (5205), "Change Order Part
// Attributes" (12341), "Single order" (5237) and "Display ASCII" (5245), with
// the rules between their fields as plain functions.
#pragma once
#include <string>
#include <vector>

#include "batchlists.h"
#include "batchrun.h"
#include "vexo_types.h"

namespace batchrun {

// The Run Autord choices (kept for the program's run).
struct RunChoices {
  int state = 0;  // 0 fully automatic, 1 semi-automatic, 2 fully automatic with heads selection
  int view = 1, printouts = 0, remnants = 0;
};
RunChoices& run_choices();
// Heads selection is offered only with at least 2 heads of kind 1.
bool heads_selection_allowed(const int heads[4]);
// The run mode of a dialog state: 0 gives 1, 1 gives 0, 2 gives 2 (or 1
// when heads selection is not allowed); run modes 0 and 2 show the modules.
void run_mode_of(const RunChoices& c, const int heads[4], int* mode, int* view);
// The state the dialog opens with (2 falls back to 0 when not allowed).
int opening_state(const RunChoices& c, const int heads[4]);

// The Heads dialog's OK: number (at least 1), kind (0 with fewer than 2
// heads), utilisation percent (at most 100) as hundredths, distance in the
// shown unit to millimetres (inch: divided by 0.039369926, + 0.000001).
void heads_from_dialog(int number, int kind, float util_percent, float distance_shown, bool inch, int heads[4]);

// Grain of an entry as the change dialog shows it (0 to 7).
int grain_shown(int grain);

// Dialog runners: 1 OK, else cancelled.
int RunAutordDlg(AutordSettings& s);
// The Verify dialog: *verify 1 when a group is shown in the view; the group
// chosen for View Group (from 1), 0 none.
int VerifyAutordDlg(int* verify);
// A View Group end code (11 + row) to the group shown (from 1); 0 with no
// row selected (the user is told to pick one).
int view_group_of(int code, int selected_row);
}  // namespace batchrun

VX_BEGIN_C
void get_ao_run_modes(int* mode, int* view, int* printouts, int* remnants);
// Heads settings in/out (four words); *kind_set 1 when the kind is not 0.
// Answers 1 when the number of heads changed.
int GetAutoHeads(int* heads, int* kind_set);
// The row picked among head trial rows (texts); preset selected.
int GetHeadsSel(const wchar16* const* rows, int count, int preset);
// The change dialog of a selection entry (kind 2 parts, 3 plates); answers
// its quantity after the dialog.
int chng_in_list(int kind, int index);
// Single order: the group chosen (from 0), -1 cancelled.
int SingleOrderDlg(int groups);
VX_END_C
