// Sharp-corner offsets of closed chains.
#pragma once
#include <vector>

#include "elements.h"

namespace pk {

// The offset of the closed chain es (segments and arcs, each following the
// one before) by d > 0 to the side s (+1 right of travel, -1 left), with every
// corner where the moved sides part closed by its mitre (a turn of more than
// 120 degrees cut off square at the distance beyond the vertex). Overlapping
// mitres and sides make one region: the result is the boundary of the union,
// the largest loop where it falls apart. Answers 0 with the result as pairs, 1521 when
// nothing is left, or -1 when this way does not settle it (the caller then
// takes the general way). With round set, a corner where the moved elements
// part is joined by the arc of the distance about its vertex instead of its
// mitre (round corners), by the same union.
int mitre_offset(const std::vector<Elem>& es, int s, double d, std::vector<float>* result, bool round = false);

}  // namespace pk
