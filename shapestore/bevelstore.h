// The store's calls for the bevel paths, known to the modules as the core's:
// the curve under a point, and the part's contours merged for a bevel run.
#pragma once
#include "vexo_types.h"

VX_BEGIN_C
// The nearest live line, arc or polyline whose foot on it lies within tol of
// (x, y): answers 0 and writes its index and kind, or 1 (*item -1) for none.
int pick_curve_pt(float x, float y, float tol, int* item, int* kind);
// The same, the index alone (-1 none).
int pick_curve(float x, float y, float tol);
// The closed contours of the current drawing as one list for a bevel run:
// each contour is a header pair (number of entries that follow, flag) and
// its entries (points, arcs as FLARC runs), the last point on the first. The
// largest contour comes first and runs counter-clockwise, the others
// clockwise. A contour that is one full circle comes as four quarter arcs
// (17 entries) with flag 1; other contours have flag 0. x, y are allocated
// (utl_malloc; the caller frees them with utl_free); *pairs is their length,
// *contours the number of contours, *failures the number of open chains.
// Answers 0, or -1 (nothing allocated) when there is no closed contour or
// the allocation failed.
int c_merg_bev(int* failures, float** x, float** y, int* pairs, int* contours);
VX_END_C
