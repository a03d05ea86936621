// The user's part filter and the order filter, their dialog runner, and the
// runner of the part attribute dialog. The part filter (material, thickness)
// limits the part lists of the modules (the order module's part combo, the
// side pane's model parts, the geometry module's Retrieve Part); the order
// filter limits the order combo. The dialogs are runners (the Qt dialogs
// install themselves); without one the commands change nothing.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "vexo_types.h"

namespace krn {

struct StockFilter {
  std::u16string material;  // "" or "*": any
  float thickness = 0;      // <= 0 or >= 9999: any
  bool any() const;
  bool passes(std::u16string_view material, float thickness) const;  // material case ignored
};

const StockFilter& part_filter();
const StockFilter& order_filter();
// Sets a filter (kind 0 parts, 1 orders; thickness kept finite and >= 0,
// material at most 32 units). The part filter is also handed to the hook
// (the model library's side-pane summaries).
void set_filter(int kind, const StockFilter& f);
using PartFilterHook = void (*)(std::u16string_view material, float thickness);
void set_part_filter_hook(PartFilterHook hook);

// One attribute of a part as the part attribute dialog edits it.
struct PartAttrField {
  std::u16string name, value;
};

// kind 0 parts, 1 orders. Answers 1 OK.
using FilterRunner = int (*)(StockFilter& f, int kind);
// Answers 1 OK.
using PartAttrRunner = int (*)(std::u16string_view part, std::vector<PartAttrField>& fields);
void set_filter_runner(FilterRunner runner);
void set_part_attr_runner(PartAttrRunner runner);
PartAttrRunner part_attr_runner();

}  // namespace krn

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
// The user's part filter: material into material (65 units; "" any),
// thickness (0 any) and active (1 when it takes something out); any out may
// be null.
void GetPartFilters(wchar16* material, float* thickness, int* active);
// The part filter back to "any".
void ResetPartFilters(void);
// The material ("" any) and thickness (mm; 0 any, 9999 none) of the part
// last retrieved from the model, kept for the modules that propose a part's
// data next; the getter copies the material into 65 units.
void set_krn_Part_Retr_Attr(const wchar16* material, float thickness);
void get_krn_Part_Retr_Attr(wchar16* material, float* thickness);
VX_END_C
