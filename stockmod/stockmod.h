// The Plates module (APP_PLATES): the shop's stock of plates and remnants.
// One plate or remnant is drawn at a time (the one the side pane names in
// the static field of the module's tool bar); the commands switch between
// the plate and remnant lists and change, delete, add and list entries.
#pragma once
#include <string>

#include "vexo_types.h"

VX_BEGIN_C
// Empty entry: the module switch calls it; it only binds the library. The
// same empty function serves as the pop-up menu's and the dialogs' empty
// handler.
void Plates(void);
void mb3_plate_cb(void);
// Entering the module: message, handlers, bars, boxes, the plate shown.
int app_plate(void);
void PlateFunctionInit(void);
void PlateArrangeScreen(void);
void plt_rfs(void);
// Leaving: the list shown is written back and freed; *next := -1.
int PlateExit(int* next);
// Command handlers: the File group and the list choice (12221-12225), the
// tool bar (12231-12237) and the drawing's right-button menu (9027, 9053,
// 9054, 9056, 9057). Each answers 1 when done, 0 when refused.
int plate_file_init_actions(int id);
int plate_edit_init_actions(int id);
int plt_mb3_actions(int id);
VX_END_C

// The module's dialogs (Qt).
// Attributes of entry n; OK stores its three locations. IDOK / IDCANCEL.
int PlateAttributesDlg(int n);
// The Info List's Print dialog: 10 display, 11 print, 12 file, 2 cancel;
// *kind 1 when the remnant list was chosen, else 0. selected (may be null)
// receives one flag per row (entry of the chosen list) on OK, at most cap.
int plate_print_dialog(int* kind, int* selected, int cap);
// The file name chosen for the file output (full path).
const wchar16* plate_print_file_name(void);
// Makes the next Print dialog start from its first choices.
void plate_print_reset(void);
// The Add Plate / Remnant dialog: 0 cancelled, 2 an empty name or a zero
// size, else 1 with the outputs filled (sizes in millimetres; locations of
// 65 units each).
int plate_new_dialog(wchar16* name, int* quantity, float size[2], wchar16* loc1, wchar16* loc2, wchar16* loc3);
// Runs plate_new_dialog and adds its plate with the material and thickness
// of the module's bars; answers add_plata's result, 0 when nothing was
// added. The new plate's name into name (65 units).
int plate_add_from_dialog(wchar16* name);

class VexoDlg;

namespace stockmod {
// Unit factors of the module's dialogs and bars (millimetres inside).
// Attributes dialog: the thickness as shown (inches: mm / 25.4001 + 1e-5).
double attr_shown(float mm, bool inches);
// Add dialog: a typed size in millimetres (inches: typed * 25.4001 + 1e-5).
float add_size_mm(double typed, bool inches);
// The thickness box of the bar: typed text in millimetres (inches: typed /
// 0.039369926 + 1e-6).
float bar_thickness_mm(double typed, bool inches);
// The user works in inches.
bool inches();
// Bars and commands of the module.
constexpr int kBarMaterial = 29, kBarThickness = 30, kBarFile = 23, kBarPlate = 37, kBarView = 2;
constexpr int kPrintList = 12221, kPlatesButton = 12222, kRemnantsButton = 12223, kPlatesMenu = 12224,
              kRemnantsMenu = 12225;
constexpr int kAttributes = 12233, kQuantity = 12234, kInfoList = 12235, kDelete = 12236, kNewPlate = 12237;
constexpr int kMbQuantity = 9027, kMbNew = 9053, kMbDelete = 9054, kMbDisplay = 9056, kMbAttributes = 9057;
// The plate the tool bar names ("" none).
std::u16string current_name();
// Tests: the Print dialog's choices start afresh; a function that sees each
// dialog of the module once it is filled (before the script or the user
// changes it), null none.
void reset_for_tests();
void set_dialog_observer(void (*observer)(VexoDlg* dialog));
}  // namespace stockmod
