// The computed values of a part that the side tree's additional column
// shows, and the choice of that column.
#pragma once
#include "vexo_types.h"

VX_BEGIN_C
// The additional column: 0 none, 1 to 4 a computed value ("COM_4", "COM_1",
// "COM_3", "COM_9"), 10 + i the user part attribute i. Other values are
// kept as 0.
int getColumnType(void);
void setColumnType(int type);
// The column's heading into heading (cap units, terminated): the message of
// types 1 to 4 (103210 to 103213), the user attribute's name for 10 + i.
// Answers 1 with a heading, 0 for none.
int getColumn(wchar16* heading, int cap);
// The part the values are asked for: material, machine, thickness (mm) and
// quantity, and the cut lengths of its outer contour and of its holes (mm).
void set_info_mat(const wchar16* material);
void set_info_mac(const wchar16* material, int a, int b, const wchar16* machine, float thickness, int quantity);
void set_info_part(double outer_cut, double hole_cut);
// A value of that part: "COM_4" the outer contour's cut, "COM_1" every cut
// of one part, "COM_3" the holes' cuts, "COM_9" every cut of the quantity
// (mm). 1 with the value; 0 for another key.
int inf_get_value_info(const char* key, double* value);
VX_END_C
