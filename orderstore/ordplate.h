// The current order's plate from a plate contour buffer (point count, 0,
// then the pairs), as a batch run takes a plate or a turned remnant.
#pragma once
#include "vexo_types.h"

VX_BEGIN_C
// Makes the contour in buf the current order's plate: its outline and the
// frame size of its box, the box moved to start at (0, 0). size is the
// number of floats buf holds; the point count must fit it. Markers of curves
// and separators are not taken (the outline is its points). Answers 1 set,
// 0 when there is no order or no outline of at least 4 finite points (the
// order's plate is left as it was).
int order_plt(const float* buf, int size);
VX_END_C
