// Relocate (command 1001): its settings, the dialog runner and the engine.
#pragma once
#include <string>

#include "vexo_types.h"

namespace drawmod {

// The settings of dialog 5112, kept for the run.
struct RelocateSettings {
  int copy_mode = 0;   // 0 move (3401), 1 copy (3402)
  int operation = 1;   // 1 transfer, 2 rotate, 3 mirror, 4 align
  int area = 0;        // 0 box, 1 polygon
  std::u16string copies = u"1";
  double angle = 0;    // degrees
  int openings = 0;    // counted up to 2
};
RelocateSettings& relocate_settings();
void reset_relocate_settings();
// The copies text read as a whole number and clamped to 1 .. 1000.
int clamp_copies(const std::u16string& text);
// The dialog: the screen installs its runner (1 OK); without one the kept
// settings are taken.
using RelocateRunner = int (*)();
void set_relocate_runner(RelocateRunner runner);
// Command 1001: the dialog, then the picks. Answers 1.
int relocate_command();

}  // namespace drawmod

VX_BEGIN_C
// Starts the picks of the current settings: 1, or 0 for an operation or area
// outside the values.
int relocate_init_actions(void);
// Re-creates every live item inside the closed outline (x, y, n points) at
// its new places: operation 1 transfer by P2 - P1, 2 rotate about P1 by the
// angle (radians, counter-clockwise for a positive angle), 3 mirror in the
// line P1 P2, 4 align (rotate); copies passes (truncated, 1 .. 1000), pass i
// by i times the move; every pass keeps its sources except the last in move
// mode (keep_last 0). Items made by the run are never selected; a symbol
// goes with its members. One undo step. Answers the number of items made,
// -1 when a creator failed (the run is taken back, message 9695).
int n_reloca(int operation, float copies, int keep_last, float angle, float p1x, float p1y, float p2x, float p2y,
             const float* x, const float* y, int n);
VX_END_C
