// The plate of an order: a plate or a remnant from the stock library (of the
// order's material and thickness), or a plain rectangle of a typed size.
// The choice is made by a runner (the Qt plate selection dialog when the
// library is loaded with the GUI, key-ins otherwise) and put on the current
// order here.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "vexo_types.h"

namespace jobmod {

// One stock entry that fits the order.
struct PlateOption {
  int kind = 0;   // 0 plate, 1 remnant
  int entry = 0;  // its number in its library
  std::u16string name, material;
  float thickness = 0, xsize = 0, ysize = 0;
  int quantity = 0;
  std::vector<RealPoint> outline;  // closed; a plate's rectangle from (0, 0)
};

// Plates, then remnants, of that material and thickness ("" / "*" and
// thickness <= 0 or >= 9999 take any; an entry of material "*" fits any)
// with at least one piece in stock. Reads the library files without
// touching the list the stock module may hold in memory.
std::vector<PlateOption> plate_options(std::u16string_view material, float thickness);

// What the plate selection works on and answers.
struct PlateSelection {
  std::u16string material;
  float thickness = 0;
  std::vector<PlateOption> options;
  int chosen = -1;         // index into options; -1 a rectangle of x by y
  float x = 0, y = 0;      // the rectangle's size (on entry: the order's frame)
  std::u16string format;   // format name put on the order
};

// mode 0 new order, 1 change plate. Answers 1 chosen, 3 keep the order's
// plate as it is, else cancelled.
using PlateSelRunner = int (*)(PlateSelection& sel, int mode);
void set_plate_sel_runner(PlateSelRunner runner);

// Puts the choice on the current order: outline, frame box, form code 1
// (the plate is given by its outline: a plate, a rectangle or a remnant,
// whose holes the outline carries joined to it) and format name. False without an order or
// for a choice that cannot be a plate (bad index, size not above 0 or not
// finite, outline under 4 points).
bool apply_plate_selection(const PlateSelection& sel);

// Runs the selection for the current order and applies it: the runner (or
// the key-ins), mode as above. w, h, format (65 units) receive the plate's
// frame and name when chosen. Answers 1 chosen and applied, 2 cancelled or
// refused (the order unchanged).
int run_plate_selection(int mode, float* w, float* h, wchar16* format, const wchar16* material, float thickness);

}  // namespace jobmod

VX_BEGIN_C
// The plate selection of a new order (mode 0), as run_plate_selection.
int GetPlateSelDlg(float* w, float* h, wchar16* format, const wchar16* material, float thickness);
VX_END_C
