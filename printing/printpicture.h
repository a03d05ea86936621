// The printable pictures: the nested plate with its part names and mark
// texts (prtplt), the nest of the Nest module (nest_to_print) and the
// current geometry of the Dimension module (DIM_TO_PRINT, DRAW_DIM).
#pragma once
#include "printsheet.h"

namespace prn {

// Where the picture's drawing reaches (plate coordinates); empty (left >
// right) when it has nothing.
Rect picture_range(const Picture& pic);

// The nested plate as printed (mode 2 the print module's sheet, 3 the order
// print): its plate, parts and cutting path, each placed part's name from
// the part-name arrays (height, angle, x, y; null: none) turned as the
// screen shows it, and with mark_text the cutting path's mark texts.
Picture prtplt(int mode, const float* heights, const float* angles, const float* xs, const float* ys,
               int mark_text);

// The nest of the Nest module: the current order's plate and placed parts
// with the cutting path, no names. 0 built, 1 nothing to print (no order
// or no placement).
int nest_to_print(int flag, Picture* pic);

// The Dimension module's drawing: the current geometry as it is drawn on
// screen. DIM_TO_PRINT takes it into pic (0 built, 1 the geometry is
// empty); DRAW_DIM adds the texts of the drawing (its dimension figures)
// as upright names when texts is set.
int DIM_TO_PRINT(Picture* pic);
void DRAW_DIM(Picture* pic, int texts);

}  // namespace prn
