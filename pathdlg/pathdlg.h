// The cutting module's Automatic cutting dialog (5117) and Heads dialog (5120).
#pragma once
#include "vexo_types.h"

VX_BEGIN_C
// Runs the Automatic cutting dialog: 1 Execute (values checked and stored in
// the order), 10 Fix Auto Cut, 2 Cancel, -1 refused by the checks.
int cut_run_autocut_dialog(void);
// Runs the Heads dialog: 1 OK with one head, 10 OK or "Indicate Parts
// Distance" with more, 2 Cancel; unless cancelled *heads and *below get the
// total heads and the heads below the master.
int GetHeadsNumber(void* parent, int* heads, int* below);
// The interactive automatic cut: the Automatic cutting dialog, then the
// order on a worker while the screen keeps its events (the path redrawn as
// contours come in); on the caller's thread when no worker can be had.
// Answers the dialog's answer when it was not Execute, else 0 all cut or 1
// some contour failed or the run was stopped; *cut and *failed the counts.
int cut_auto_interactive(int* cut, int* failed);
// Display Order at a drawing speed (1 to 9): one element a timer step while
// the screen keeps its events; ends at the last element or when stopped
// (cut_display_order_stop). Answers the elements drawn.
int cut_display_order_interactive(int speed);
VX_END_C

VX_BEGIN_C
// Installs the forms of the editing commands' dialogs (Stop, Macro, Macro
// parameters, Remnant, Save Remnant) in the module; done at load.
void cut_install_edit_dialogs(void);
// The Modes dialog opened on cut mode `mode` (1 to 7): answers the chosen
// mode, 0 when cancelled. Choosing Stitch Cut (7) runs the Stitch Cut dialog,
// whose OK confirms the stitch lengths; any other choice clears them.
int cut_run_modes_dialog(int mode);
// The button last chosen (cut mode - 1), and the dialog's reset: index 0, the
// stitch lengths unconfirmed, the Modes chain gap unset.
int cut_modes_dialog_index(void);
void cut_modes_dialog_reset(void);
// The Stitch Cut dialog alone: 1 OK (lengths stored and confirmed; below 0.1
// a cut becomes 10 and a gap 1), 0 Cancel.
int cut_run_stitch_dialog(void);
// The Modes command: the dialog on the module's cut mode, and the chosen mode
// made the module's (refused modes keep the old one, 11178). Answers the
// mode set, 0 when none.
int cut_modes_command(void);
VX_END_C
