// Drawing of the current geometry into the display list (world coordinates):
// points, lines, arcs, polylines and paths with their arcs, texts.
#pragma once
#include "vexo_types.h"

VX_BEGIN_C
// Every live item: geometry in colour 7, cut paths in colour 1, mark paths in
// colour 5, texts in colour 3; the colour index in force is kept.
void geo_draw_current(void);
// One live item i; nothing for a deleted item or an index outside.
void geo_draw_item(int i);
// The same in a colour index (below 0: the colour of its kind).
void geo_draw_item_in(int i, int colour);
VX_END_C
