// How a remnant is laid for a batch list, and the query state of the
// batch module.
#pragma once
#include "vexo_types.h"

VX_BEGIN_C
// Lays a remnant's contour (a plate contour buffer: point count, 0, then
// the pairs) the way the plates lie: its box's longer side along x. When
// the box is taller than wide the contour is turned a quarter turn
// counter-clockwise; either way it is then moved so that its box starts at
// (0, 0). Curve markers and the values after them that are no points pass
// as they are. Answers 1 turned, 0 left as it lies, -1 no usable contour
// (the buffer is left alone).
int RemnOrient(float* buf);
// The 2 x 2 matrix (m[0] x + m[1] y, m[2] x + m[3] y) of the last
// RemnOrient: a quarter turn or the identity.
void getRemnMatr(float m[4]);
// The plate query the batch module set (the plate list's material and
// thickness) back to "any", so that the next module lists the whole
// library.
void ResetQuConf(void);
VX_END_C

#ifdef __cplusplus
struct BatchEntry;
// A remnant's contour (plate contour buffer) turned for use in a run: turned
// by the orientation its list entry kept when it was added (what the user
// saw), or laid as RemnOrient lays it when the entry has no usable one, and
// moved so that its box starts at (0, 0). mode 1 turns; any other mode leaves
// the contour and only answers. *kind becomes 1 when the turned contour is a
// plain axis-parallel rectangle of 5 points, else 0. Answers 1 turned, 0 left
// as it lies, -1 no usable contour (the buffer is left alone).
int check_turn(const BatchEntry* entry, float* buf, int* kind, int mode);
#endif

