// The bevel parameter module (APP_BEVEL, 2118): the data base of bevel
// parameters per material, thickness and machine in "BEVEL.VXO", the Bevel
// Test dialog, the graphs of each parameter over the bevel angle with their
// spline editing, and the test run through the NC module. Entering the
// module opens the dialog; a graph stays on the screen for editing until End
// Spline, which stores it and opens the dialog again.
#pragma once
#include "vexo_types.h"

VX_BEGIN_C
// Empty entries: the module switch calls Bevel; they only bind the library.
void Bevel(void);
void BevelArrangeScreen(void);

// ---------------------------------------------------------------- module
// Module entry: status, input handlers, commands 9013 and 9014, the View bar,
// then BevelFunctionInit. Answers 0.
int app_bevel(void);
// No application data, then the dialog loop (bevel_test_init_actions).
void BevelFunctionInit(void);
// Leaving: a shown spline is offered for storing (question 1060), the data
// base freed, the module's drawing and dialog closed; *answer -1.
void BevelExit(int* answer);
// Redraw: the view erased and the temporary drawing (the graph) put back.
void bevel_rfs(void);
// The dialog loop and what its result starts (a graph, a test run); 1.
int bevel_test_init_actions(void);
// Drops the point array and the temporary drawing, closes an open dialog.
void ExitBevelMod(void);
// Spline mode: 0 none, 15 a graph is shown, 16 its spline is being edited.
int get_flSpline(void);
void set_flSpline(int flag);  // nonzero: 15, else 0
// Dragging of a spline point by the mouse on (1) or off (0).
void setBevMouseMove(int flag);
// The context menu at a world point (spline modes 15 and 16 only).
void mb3_bevel_cb(float x, float y);
// 9014 Edit Spline and 9013 End Spline; 1 handled, 0 other ids.
int bev_spline_actions(int id);
// The kind of the graph shown (its dialog result code, -1 none).
void get_spline_type(int* kind);

// ---------------------------------------------------------------- data base
// Stores the current record (a complete set holding values), writes the file
// and refreshes the backup "BEVEL.VXB".
void save_bev(void);
// Writes the data base to "BEVEL.VXO" of the Post folder: 0 written (or no
// data base loaded), -1 not (the old file stays as it was).
int write_binfo(void);
// Frees the data base (the current record stays).
void bev_info_free(void);

// ---------------------------------------------------------------- graphs
// Draws the prepared graph; its limits into the four outs.
void BevGeo(float* xmin, float* ymin, float* xmax, float* ymax);
// Stores the shown spline into the current record's list of kind; 0, -1
// without spline points.
int Bev_spline(int kind);

// ---------------------------------------------------------------- the dialog
// The screen registers the Bevel Test dialog at load: run answers the
// dialog's result code, close closes a dialog that is open (as its close
// box does; nothing when none is). Without one the loop ends at once (0).
typedef struct BevTestDialog {
  int (*run)(void);
  void (*close)(void);
} BevTestDialog;
void bev_set_test_dialog(const BevTestDialog* dialog);
// Registers the module with the core again after krn::reset_for_tests.
void bevel_register_module(void);
// The module's reset (also the core's reset hook): data base freed, module
// drawing and dialog closed, the set, graph and scales as at start.
void bevel_module_reset(void);
VX_END_C

#ifdef __cplusplus
#include <vector>

#include "corekit.h"
// The test pieces of test run 1, 2 or 3 from the current record: one per
// angle from -45 to 45 degrees by 5, each at the feed of the Feedrate
// spline (its curve without one) at its angle; run 1 tilts by the angle,
// runs 2 and 3 by the Angle spline's value there (the angle where it has no
// point); run 3 also widens each tilted side by the Kerf spline's value
// (and, below 0 degrees, the Adjust spline's). Lengths and feeds in
// millimetres. *bad_angle (when given) gets the first angle without a
// feed above 0; the list is then empty.
std::vector<krn::BevelTestCut> bevel_test_pieces(int run, double* bad_angle = nullptr);
#endif
