// Entry points of the Cut module called by name from its commands and modes.
#pragma once
#include <cstdint>

#include "vexo_types.h"

extern "C" {
// The record of the contour's section (cut_locpar within one screen pixel);
// 0 when the contour is not in the list.
int n_locpar(int part, int k, float x, float y, int mode);
// Puts the insertion list back (cut_deins) and sets the material mode.
void n_deins(int material, int heads, int below, float distance, float xe, float ye, int flag);
// Leaves a duplicate definition when `record` lies before the section's last
// record: a defined section is drawn plainly again, the drawing mode word
// becomes 1 and the cut mode 1; the bounds and the defined flag become 0.
void cut_dup_leave(int record, int* flag, int* first, int* last, intptr_t* modraw);
// Moves (x, y) to the outline's nearest vertex within tol and answers 0;
// answers 1, leaving the pick, when none lies that near. Arc centres and
// radius pairs are no vertices.
int cut_snap_vertex(const RealPoint* outline, int count, float* x, float* y, int part, int contour, float tol);
// Display Order in one run on the calling thread: the whole path drawn with
// the delay of the speed; the end flag is 2 afterwards.
void CutOrderDisplayThread(int* speed);
// Appends stored cut path `item` of placement `part` (both from 1), reversed
// when asked and the path has no arcs; (x, y) receive its last point.
// Answers 1 written, 0 when there is no such path.
int n_runto(int part, int item, int reversed, int draw_mode, float* x, float* y);
// Mode commands: apply (1) or only show (0) the mode command `id`; answers 2
// when the mode action should follow, 1 when handled, 0 for other ids.
int cut_params_apply(int id, int apply, int value);
void cut_params_show(int id, int value);
}
