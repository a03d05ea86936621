// The command grid engine: a command group of the loaded post or pre shown in
// a CGridCtrl (row 0 headers, column 0 labels, column 1 values, post groups
// 4, 7, 8 and 10 an attribute-button column, group 12 the integers A and B)
// and read back into the definition.
#pragma once
#include <string>

#include "postrows.h"

class CGridCtrl;

namespace dm {

void fill_command_grid(CGridCtrl* grid, const std::u16string& title, RowModel& rows, int group, int post);
void fill_command_row(CGridCtrl* grid, int i, RowModel& rows, int group, int post);
// Builds the rows afresh and fills the grid.
void load_command_group(CGridCtrl* grid, const std::u16string& title, RowModel& rows, int group, int post);
// Writes the rows whose cells differ from what they were filled with into
// the loaded definition. A number cell that does not read as a number
// refuses the whole group: nothing is stored, *bad_row (from 1) names it and
// the answer is 0; else 1.
int read_command_grid(CGridCtrl* grid, const RowModel& rows, int group, int post, int* bad_row);
// True when post group g has the attribute-button column and row item shows a
// button there (a free text row).
bool attribute_button_row(int group, int item);
// The name in the post (post 1, bar 34) or pre box (bar 35).
std::u16string box_name(int post);

}  // namespace dm
