// The print module's information: the information line, the order's
// information list (Info List) and the mark texts of the cutting path.
#pragma once
#include <string>
#include <vector>

#include "vexo_types.h"

VX_BEGIN_C
// The information line of the current order (parts placed and cut, plate
// used) into buf (cap units with the end); answers its length.
int down_title(wchar16* buf, int cap);
VX_END_C

namespace prn {

// Mark texts are drawn in this colour.
constexpr int kMarkTextColor = 2;

// The information line (not upper-cased, "" without an order).
std::u16string info_line();
// The information list: one entry per unique part, its name, placements
// and cut placements.
std::vector<std::u16string> info_entries();
// Writes the list (heading and the selected entries; selection null: all)
// to path through a temporary file; *lines the entries written. 0 or -1.
int write_info_list(const std::u16string& path, const int* selection, int count, int* lines);
// "Info List" (12005): 0 without an order, else 1.
int info_list_command();
// Draws the texts of the cutting list's text blocks at their places with the
// marking text height when flag is set; answers how many.
int draw_mark_texts(int flag);

}  // namespace prn
