// Helpers shared by the sources of the cutting-path services (autocut.h).
#pragma once
#include <vector>

#include "autocut.h"
#include "cutlist.h"
#include "order.h"

namespace acut {

// The cutting list (flag 0) or the insertion list (flag not 0) for reading.
cutl::Reader list_reader(int flag);
// Nested part i (from 0) and its unique part; null when there is none.
NPart* npart(int i);
UPart* upart_of(int i);
int nparts();
// Nested part by its number (from 1, as lists store it); null when none.
inline NPart* nested(int number) { return number >= 1 ? npart(number - 1) : nullptr; }
inline UPart* upart_of_nested(int number) { return number >= 1 ? upart_of(number - 1) : nullptr; }
// A heads record as read from a list: more than kMaxHeads heads, fewer than
// one, or a below count outside 0 .. heads - 1 is damaged and taken as one
// head (a damaged list could otherwise ask for millions of head copies).
constexpr int kMaxHeads = 64;
void sane_heads(int* heads, int* below);
// Offset along y of head entry i (from 1) of a section cut with `below`
// heads below the master at the given distance.
float head_offset(int i, int below, float distance);
// A lead value of 1000 or more in magnitude is relative: (|v| - 1000) rounded
// to the display precision ("%8.3f" mm, "%8.4f" inch) times size, with the
// sign of v. Values of 10000 or more name application-information values and
// are resolved first.
float relative_value(float v, float size);
// Path records [begin, end) of an element as plain records.
std::vector<RealPoint> path_of(const cutl::Reader& r, int begin, int end);
// A point record (no marker).
bool is_point(const RealPoint& r);
// Distance from (x, y) to a marker path (arcs as arcs) with the foot rule of
// the cut-state test: an element counts with a foot parameter inside (0, 1);
// at exactly 0 or 1 the nearer of the foot and the element's end counts.
double path_distance(const std::vector<RealPoint>& path, float x, float y);

}  // namespace acut
