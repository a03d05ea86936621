// The part overview: the parts of the loaded model side by side in the
// drawing view, for a module that lets the user pick one of them. Where
// each part lies is kept (the index) until corekit's n_free_ind or the next
// overview.
#pragma once
#include "vexo_types.h"

VX_BEGIN_C
// Draws the parts parts[0..count-1] of the loaded model (every part when
// parts is null) left to right, each a tenth of its width plus 1 mm from
// the last, their lowest points on one line; parts without an outline are
// left out. fit: nonzero fits the view to them (a twentieth free), 0 keeps
// the view. Answers the number of parts shown (0 none: no model, or none
// had an outline; the view is then left alone).
int showpiano(const int* parts, int count, int fit);
// The model part shown at (x, y) (world), -1 none.
int n_getdetPiano(float x, float y);
// The box (xmin, ymin, xmax, ymax) part i was given in the overview; 0 when
// it is not shown.
int piano_part_box(int i, float box[4]);
VX_END_C
