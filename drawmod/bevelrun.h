// The bevel run's controller, its perimeter picks and the values of the
// Bevel (5109), Bevel Cut (5116) and Pre cut (5111) dialogs. Lengths are
// kept in millimetres; the dialogs show them in the unit of the settings.
#pragma once
#include <functional>

#include "bevel.h"
#include "corekit.h"

VX_BEGIN_C
// One pick of the run (pre-cut 1 for the Pre-cut command): 0 the run goes
// on, 1 the part is finished (saved or not), -1 the run ended or was
// refused.
int bevelProc(float x, float y, int precut);
VX_END_C

namespace drawmod {

// Values of one mode of the Bevel dialog.
struct BevelModeValues {
  int lead_in_sel = 0;  // lead-in kind - 1
  int lead_out = 0;     // 0 none, 1..5
  float lead_in_off = 0, lead_out_off = 0, turn = 0, land = 0, angle = 0;
  int direction = 1;
  int code = 0;
  bool confirmed = false;  // the user took these with OK
  float settings[8] = {-1e9f, -1e9f, -1e9f, -1e9f, -1e9f, -1e9f, -1e9f, -1e9f};
};
struct BevelDialogData {
  int mode = 1;  // 1 part bevel, 2 segment bevel
  BevelModeValues part, segment;
  float thickness = -1;  // mm; -1 none, 0 any
  bool land_edited = false;
};
struct PreCutData {
  int lead_in_sel = 0, lead_out = 0;
  float lead_in_off = 0, lead_out_off = 0, radius = 0, max_angle = 0;
  int direction = 1;
  bool loaded = false;
};
BevelDialogData& bevel_dialog_data();
PreCutData& precut_dialog_data();
// A mode's defaults from the settings unless the user confirmed values and
// none of their settings changed since.
void load_bevel_mode_values(int mode);
void load_precut_values();
BevelValues current_bevel_values();
BevelValues current_precut_values();
void reset_bevel_dialog_data();
void reset_precut_dialog_data();
// The display unit of the bevel dialogs: shown = mm × factor + addend.
void unit_factors(double* factor, double* addend);

// The dialogs: the screen installs their runners (1 OK, 11 Undo, else
// Cancel); without one a dialog answers Cancel.
using DlgRunner = std::function<int()>;
void set_bevel_dialog_runner(DlgRunner r);
void set_precut_dialog_runner(DlgRunner r);
int run_bevel_dialog();
int run_precut_dialog();

// The perimeter picks of the Bevel (912) and Pre-cut (913) commands and
// their processors (1 keep the task, 0 the run is over).
int bevel_pick_task();
int precut_pick_task();
int bevel_pick_done(guiTask* t);
int precut_pick_done(guiTask* t);

// The controller's run (for the screen and tests).
const BevelRun& bevel_run();
int bevel_run_busy();

}  // namespace drawmod
