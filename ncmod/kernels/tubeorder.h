// The tube order: the current tube as an order of one plate (the unrolled
// tube) and one unique part "Tube", for the tube kernel and the NC output.
#ifndef VEXO_TUBEORDER_H
#define VEXO_TUBEORDER_H
#include "vexo_types.h"

VX_BEGIN_C
// 0 when the current order is the tube's order; -1 when the tube is unknown
// or has no sections.
int n_tube_order(const wchar16* tube);
// Replaces the current order by a new tube order for a tube of length L.
void nc_build_tube_order(const wchar16* tube, float L);
// The machine name the tube order takes: the NC module hands over the post
// combo's selected text (blanks at both ends are trimmed).
void nc_set_tube_machine(const wchar16* name);
VX_END_C
#endif
