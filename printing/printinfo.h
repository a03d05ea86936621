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

// The list print dialog: one flag per entry of the information list in
// selection (set to the chosen rows); answers 10 display, 11 print, 12 file
// (*file: the chosen file, "" for the default) or 2 cancelled. Without a
// screen it answers 2.
int GetPrnListDlg(int* selection, int count, std::u16string* file);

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

// The screen side registers the list print dialog.
using ListDialog = int (*)(int* selection, int count, std::u16string* file);
void set_list_dialog(ListDialog d);

}  // namespace prn
