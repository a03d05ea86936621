// Delete Section by the two-point section pick: the first and the last cut
// of the range are picked on the plate, then the range is deleted.
#pragma once
#include <vector>

#include "vexo_types.h"

VX_BEGIN_C
// Command 9172 (Delete Section): with at least 9 records in the list, starts
// the two-point section pick (message 11101) whose processor deletes the
// picked range; answers 1 started, 0 the list is too short (the command
// only re-arms the mode's pick).
int cut_delete_section_start(void);
VX_END_C

namespace pathmod {
// The six numbers (flag, record, part of each pick) that the last completed
// section pick left; handed over once.
std::vector<double> take_section_pick_data();
}  // namespace pathmod
