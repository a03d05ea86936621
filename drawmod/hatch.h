// Hatching of the plate skeleton (commands 384 "Save As Order" and 385
// "Swarfing"): the first use of 385 draws the skeleton of the current order
// (plate outline, placed parts' outlines, each offset) with a grid of
// section lines and sets the hatching mode; the second cuts the section lines
// against the skeleton and appends the pieces on the plate and outside the
// parts to the cutting list as separate cut sequences under "HATCHING".
#pragma once
#include "vexo_types.h"

namespace drawmod {

// The hatching dialog's values: sections and offsets (mm).
struct HatchValues {
  int x_sections = 1, y_sections = 1;
  float part_offset = 0, plate_offset = 0;
};
// Answers 1 (Continue) or 2 (Cancel); values hold what the dialog shows
// after either.
using HatchRunner = int (*)(HatchValues& values);
void set_hatch_runner(HatchRunner runner);
// The values the dialog starts from (kept for the run).
HatchValues& hatch_values();

}  // namespace drawmod

VX_BEGIN_C
// 384 or 385: answers 1 (also when nothing could be done), 0 for other ids.
int hatching_commands(int command);
// The plate outline offset by d (inward for d >= 0, outward by -d) as a
// polyline of the drawing: its index, or -1 (the offset's message shown).
int plate_skeleton(float d);
// The outlines of the placed parts offset by d minus the order's part
// offset (inward when negative) as polylines; answers the number of placed
// parts.
int part_skeletons(float d);
// Appends the hatch pieces (kind 15 items from index first) to the cutting
// list, nearest first from (*x, *y); (*x, *y) ends at the list's last point.
void append_hatch_cuts(int first, float* x, float* y);
// Writes piece item as one separate sequence (15 … 16), its points reversed
// when asked; (*x, *y) becomes the list's last point.
void write_hatch_sequence(int item, int reversed, float* x, float* y);
VX_END_C
