// Helpers the automatic engine's placement, paving and drive outlines share.
#pragma once

#include <vector>

namespace packmod {

// Grows the closed contour (x, y) by d with tolerance code 3 in force (the
// previous code is restored). The result arrays start at the usual size (12
// entries per point and 10 more) and grow when the offset needs more room.
// Answers the error of the offset (0 done, with at least three points).
int grow_contour(float d, const std::vector<float>& x, const std::vector<float>& y, std::vector<float>* ox,
                 std::vector<float>* oy);

// Keys and the stop request between copies, as the automatic run polls
// them: true when the run or the pass is to end (*key the key, 27 on a
// stop).
bool oto_poll_stop(int* key);

}  // namespace packmod
