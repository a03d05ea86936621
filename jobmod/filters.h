// The order module's filters and the part attribute editing. The part filter
// (material, thickness) limits the part combo and the model's parts in the
// side pane; the order filter limits the order combo. The dialogs that set
// them are runners (the Qt dialogs install themselves); without them the
// commands change nothing.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "vexo_types.h"

namespace jobmod {

struct StockFilter {
  std::u16string material;  // "" or "*": any
  float thickness = 0;      // <= 0 or >= 9999: any
  bool any() const;
  bool passes(std::u16string_view material, float thickness) const;  // material case ignored
};

const StockFilter& part_filter();
const StockFilter& order_filter();
// Sets a filter (kind 0 parts, 1 orders); the part filter also reaches the
// model summaries of the side pane.
void set_filter(int kind, const StockFilter& f);

// Of the orders named, those whose material and thickness pass the order
// filter (each read as a summary; a file that does not read is left out).
std::vector<std::u16string> filtered_orders(const std::vector<std::u16string>& names);

// One attribute of a part as the part attribute dialog edits it.
struct PartAttrField {
  std::u16string name, value;
};
// The attributes of the current model's part of that name; empty when none.
std::vector<PartAttrField> part_attr_fields(std::u16string_view part);
// Puts the values back (an empty value becomes "*"; at most 128 characters;
// the names are kept) and marks the model changed when a value changed.
// False for an unknown part or a count that does not match.
bool set_part_attr_fields(std::u16string_view part, const std::vector<PartAttrField>& fields);

// kind 0 parts, 1 orders. Answers 1 OK.
using FilterRunner = int (*)(StockFilter& f, int kind);
// Answers 1 OK.
using PartAttrRunner = int (*)(std::u16string_view part, std::vector<PartAttrField>& fields);
void set_filter_runner(FilterRunner runner);
void set_part_attr_runner(PartAttrRunner runner);

}  // namespace jobmod

VX_BEGIN_C
// The order filter dialog (kind 1) or the model's part filter (kind 0): 1 OK.
int GetModFilterDlg(int kind);
// 1 when the order filter (kind 1) / part filter (kind 0) takes something out.
int GetModFiltersCount(int kind);
// The part filter dialog: 1 OK.
int GetFilterDlg(void);
int GetPartFiltersCount(void);
// Both filters back to "any".
void ResetModFilters(void);
// Edits the attributes of the current model's part of that name: 1 OK and
// applied, 2 cancelled or no such part.
int GetPartAttr4(const wchar16* name);
VX_END_C
