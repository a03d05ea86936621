// The older order-file layout (versions 19950119 to 20020809). Such files
// are only read: reorder reads them through this reader and writes the order
// back at once in the current layout, so that a file is read in this layout
// at most once.
//
// The layout has two parts: part A (header, offsets, check sum, unique
// parts, placements, groups) and part B (contours and drawings of the parts,
// plate, drive outline, order geometry, heads and grain, leads, machine
// block with the cutting list, distance totals). Both parts are always read:
// an order read without its plate outline could not be written back.
//
// Every number is checked before it becomes a count, an index or a size:
// counts lie within 0 .. VX_MAX_FILE_COUNT (contour point counts within 0 ..
// 100000), every line must give all its values, and a damaged file is
// refused as a whole.
#pragma once
#include "order.h"

namespace ordold {

constexpr long kFirstVersion = 19950119;
constexpr long kLastVersion = 20020809;
// Largest point count of one contour in this layout.
constexpr int kMaxContourPoints = 100000;

inline bool is_older_layout(long version) { return version >= kFirstVersion && version <= kLastVersion; }

// Reads the order file at path into o, a new order with its defaults (the
// cutting list read becomes the current cutting list). 0 read; 1 bad
// content, a version outside this layout, or a damaged record; -1 the file
// does not open. What was read before a failure stays in o (the caller
// throws o away).
int read_older_order(VexoOrder& o, const wchar16* path, int module);

}  // namespace ordold
