// Clean-up of one closed contour of a unique part and its offset by the
// order's half kerf (outward for an outer contour, inward for a hole).
#pragma once
#include "basekit.h"
#include "vexo_types.h"

class UPart;

VX_BEGIN_C
// Cleans x/y (n points, closed) in place, orients it for its role (outer
// counter-clockwise, hole clockwise), keeps the part's area (outer: its area;
// hole: the area less the hole's) and puts the offset contour into *out
// (utl_malloc, the caller frees it). Answers the point count of *out; 0 with
// *out null and *error set when the contour is degenerate (fewer than 3
// points after clean-up, error -2), when memory runs out (-3), or when the
// offset fails (its code). The part's area is changed only on success.
int addstr(int spare, int inner, float x[], float y[], int n, UPart* part, RealPoint** out, int* error);
VX_END_C

namespace jobmod {
// Size of the work arrays for a contour of n points.
int addstr_work_size(int n);
}  // namespace jobmod
