// The current model's part attributes as the part attribute dialog edits
// them, a part's data by its model index, and the materials and thicknesses
// the model's parts use (the lists of the order attribute dialog and of
// Retrieve Part).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "partfilters.h"
#include "records.h"
#include "vexo_types.h"

namespace partkit {
// The attributes of the current model's part of that name; empty when none.
std::vector<krn::PartAttrField> part_attr_fields(std::u16string_view part);
// Puts the values back (an empty value becomes "*"; at most 128 characters;
// the names are kept) and marks the model changed when a value changed.
// False for an unknown part or a count that does not match.
bool set_part_attr_fields(std::u16string_view part, const std::vector<krn::PartAttrField>& fields);
// Every material of the current model's parts, once each (case ignored), in
// sorted order; every thickness, once each, ascending.
std::vector<std::u16string> model_materials();
std::vector<float> model_thicknesses();
}  // namespace partkit

// Get_Part_Attr by model index: material into material (cap units),
// thickness, grain, quantity and copies of the attributes (the caller
// deletes them); any out may be null. Answers the index, -1 for no such part.
int Get_Part_Attr_N(int index, wchar16* material, int cap, float* thickness, int* grain, int* quantity,
                    std::vector<VexoAttribute*>* attrs);

VX_BEGIN_C
// Edits the attributes of the current model's part of that name through the
// part attribute dialog: 1 OK and applied, 2 cancelled or no such part.
int GetPartAttr4(const wchar16* name);
// The same, as the geometry module's Part attributes command calls it.
int GetPartAttr1(const wchar16* name);
VX_END_C
