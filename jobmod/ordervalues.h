// The order module's headless model: unit conventions of the order dialogs,
// order names, the values of a new order and their defaults, parts taken
// from the current model, and the continuation order.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "vexo_types.h"

class ModelPart;
class UPart;

namespace jobmod {

// Lengths are kept in millimetres and shown in the user's units.
struct UnitConv {
  float factor = 1, addend = 0;
  const char* format = "%10.3f";
  static UnitConv current();  // from get_UserMilim
  // value × factor + addend in the unit format, trailing zeros removed.
  std::u16string shown(double mm) const;
  // Parsed, divided by the factor, addend added; < 0.01 gives 0; the value
  // keeps only the shown precision. False for text that is not a number.
  bool typed(std::u16string_view text, double* mm) const;
};
// Plate margin and part offset: at most 0.02 counts as none (shown 0) and
// a written value is at least 0.02.
double offset_shown(double mm);
float offset_written(double mm);

// Name of an order typed or taken from a list: blanks removed, cut at the
// first "." (and the ideographic full stop for country 86), upper-cased when
// the user asks for it (UserInt 53). Empty when nothing is left or when the
// name could not be a file name of the Orders folder.
std::u16string clean_order_name(std::u16string_view typed);
// True when the Orders folder holds the file of name.
bool order_file_exists(std::u16string_view name);

// Values of an order as the attribute dialogs show and set them.
struct OrderValues {
  std::u16string name;
  std::u16string material = u"*";
  double thickness = 0;          // 0 "*", 9999 none
  std::u16string machine;        // machine set name
  double halfKerf = 0;           // floff
  double plateMargin = 0;        // ploff, ploffm, offplt
  double partOffset = 0;         // offplm, offdrv
  double plateX = 0, plateY = 0; // plate size
  int grain = 0;
  double grainTolerance = 0;     // degrees
  std::array<std::u16string, 4> attrs{u"*", u"*", u"*", u"*"};  // project, ID, date, key word

  bool operator==(const OrderValues&) const = default;
};

// Defaults of a new order of material and thickness from the user's
// settings (references to information values resolved).
OrderValues order_defaults(std::u16string_view material, double thickness);
// The values of the current order (empty values without order).
OrderValues current_order_values();
// Puts material, thickness, machine, offsets, grain and attributes into the
// current order (not the name); marks it changed.
void apply_order_values(const OrderValues& v);
// Index of machine set name among the user's machines; -1 when unknown.
int machine_index(std::u16string_view name);

// Makes a fresh current order of v (name checked by the caller) with the
// plate of v's size as its outline. The previous order is freed unwritten.
bool make_new_order(const OrderValues& v);

// Adds part of model as a unique part with quantity copies, all still to
// place (or sets the quantity when the order already holds it; copies
// already placed are kept). Answers its index, -1 without
// order or contour.
int add_model_part(const ModelPart& part, std::u16string_view model, int quantity);
// The unique part a model part becomes (stored and nesting contours, area,
// attributes, grain) with quantity copies, all still to place; new-allocated.
UPart* make_upart(const ModelPart& part, std::u16string_view model, int quantity);
// Continuation with a changed half kerf: every unique part is built again
// from its model part (same name, case ignored, of the order's material and
// thickness) keeping its quantity and copies to place. Does nothing when the
// order's half kerf is within 0.001 of previous. A part whose model part is
// gone, whose model does not read, or whose model would replace a loaded
// model with unsaved changes is kept as it was (counted in *kept); the model
// loaded before is loaded again at the end. Answers the parts rebuilt.
int refresh_parts_for_kerf(double previous_half_kerf, int* kept);
// Every part of the current model with its model quantity × units; answers
// the number of parts added or changed.
int add_model_units(int units);

// Writes the current order now (whatever its change flag); true written.
bool write_current_order();

}  // namespace jobmod

VX_BEGIN_C
// Turns the current order into its continuation named *name (cleaned in
// place; at most cap units): the parts not placed yet with their remaining
// counts, no plate or nest. The machine stays the order's. With UserInt 46
// set the source order file is reduced to what was placed. Answers 0 done;
// -1 no order, -2 bad or same name, -3 nothing left, -4 write failed.
int continuation_order(wchar16* name, int cap);
VX_END_C
