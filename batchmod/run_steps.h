// Steps of the batch run on the current order that other parts of the
// program reach by name (the module's roads call them for the engine).
#pragma once

class ModelPart;

namespace batchrun {

// Clears the current order's nest for a new one: placements and cutting list
// go, and every unique part's count still to nest goes back to its quantity
// in the order. Nothing without placements.
void ao_reset_nest(void);
// Starts the cut of the current plate again (the cutting list is cleared).
void ao_restart_cut(void);
// The parts of the current order still waiting for a place (0 without an
// order).
int ao_parts_left(void);
// The width and height of a model part's box; false (0, 0) when it has none.
bool ao_part_box(ModelPart* part, float* width, float* height);

}  // namespace batchrun
