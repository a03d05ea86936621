// viewkit: world and screen coordinates of the drawing view. The view shows
// the world window [x0, x0 + width] x [y0, y0 + height] scaled uniformly into
// its client area, centred, with the screen's y axis pointing down.
#pragma once
#include "vexo_types.h"

VX_BEGIN_C

// The client size of the drawing view in pixels.
void cg_resize(int cx, int cy);
// The world window to show (at least a tiny positive extent is kept).
void cg_set_window(float x0, float y0, float width, float height);
// Screen pixel to world point.
void cg_findwf(int x, int y, float* wx, float* wy);
// World point to screen pixel (rounded).
void cg_scrnxyf(float wx, float wy, int* sx, int* sy);

VX_END_C
