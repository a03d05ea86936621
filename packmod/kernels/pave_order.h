// Paving in the current order: the by-reference kernel entries that lay a
// pave of the driven placement as new placements, book the quantities and
// redraw the waiting counts. Numbers passed in are counted from 1; each
// entry converts them once, on entry.
#pragma once
#include <functional>

namespace packmod::pave {

// Screen hooks of the order-bound entries; unset entries do nothing.
struct PaveHooks {
  // The waiting count of unique part u (from 0) shown at (x, y): erase
  // (draw 0) or draw (draw 1).
  std::function<void(int u, int count, int side_count, int side, float x, float y, int draw)> disnum;
  // Called in the final run (mode 2) after the anchor and after each matrix
  // position laid; true ends the pave there.
  std::function<bool()> after_copy;
};
PaveHooks& pave_hooks();
// Whether the automatic nesting lays paves of its class-2 parts (default
// true; false gives the fill alone, to compare against).
bool& pave_enabled();

// The pave choices kept for the module's run (each 0 or 1); the pave
// dialog resets them to the defaults on every opening.
struct PaveOptions {
  int horizontal_vertical = 1, directional = 0, horizontal_first = 1, vertical_first = 0, break_group = 0;
};
PaveOptions& pave_options();

// Tests placement n (from 1) where it stands: free when it is on the plate,
// touches no other placement and was not pushed off its spot.
bool pave_copy_free(int n);
// The copy of a further head (placement n from 1): on the plate (the
// original plate less its margin) and clear of every other placement, with
// the drive outline; the head bands of the nested-plate frame do not
// apply to it.
bool pave_head_copy_free(int n);

// Most anchors a pave keeps copy counts for.
constexpr int kPaveMaxParts = 7884;

}  // namespace packmod::pave

extern "C" {
// Lays one pave of the driven placement (ndrive). Arguments: pitch along,
// pitch across (in/out), columns, rows, sine and cosine of the direction,
// group mode, copy limit (in/out), run mode (0 interactive with the
// question, 1 count only, 2 final), 0 for the staggered mode, stagger, pitch
// across of the staggered mode, then the two extents pairs (out).
void PAVADD(float* pa, float* pc, int* n_along, int* n_across, float* sin_t, float* cos_t, int* group_mode,
            int* limit, int* run_mode, int* straight, float* stagger, float* pc_stagger, float* x13, float* y14,
            float* x15, float* y16);
// Books the copy counts of the anchors P0 + 1 .. P1: sign < 0 as nested,
// > 0 gives them back.
void NUMSUP(int* group, int* group_mode, int* p0, int* p1, int* sign, const int* counts);
// Limits the copies of an n_along x n_across pave to the quantity still to
// nest (mode 1 also redraws the waiting count).
void PAVUP(int* mode, int* old_cols, int* old_rows, int* cols, int* rows, float* unused1, float* unused2,
           int* most);
// Redraws the waiting count of unique part u (from 1) for a new decrement.
void DISPUP(int* u, int* old_dec, int* new_dec, int* old_side_dec, int* new_side_dec, int* side);
// The pave choices: kind 1 horizontal and vertical, 2 directional;
// priority 1 horizontal first, 2 vertical first; group 2 breaks a group
// placement into its members, 1 keeps it whole.
void n_pave_options(int* kind, int* priority, int* group);
// The copy counts per anchor of the last PAVADD (index: nested part from 0).
const int* pave_copy_counts(void);
// Copy test of one pave copy: the outline (x[], y[], n points, placed) must
// lie in the nested-plate frame (plate test 1) and, with part test < 1,
// clear every placement other than the driven one and the anchor (number
// from 1), or lie wholly in a hole of a single part (hole rule 1 forbids
// that, and so does a group anchor laid whole, group mode 1). Out: touch 1
// when the copy touches; hole the number of the part whose hole holds it.
void PAVSET(int* p0, int* anchor, int* group_mode, float* x, float* y, float* ox, float* oy, int* n,
            int* hole_rule, int* plate_test, int* part_test, int* hole, int* touch);
// Pitches of a pave of the driven part (its drive outline against its own
// outer contour): priority 1 along first, 2 across first; the drive box in
// the pave frame about the insertion point.
void PAVHIT(int* priority, float* sin_t, float* cos_t, float* gap_along, float* gap_across, float* xmin,
            float* ymin, float* xmax, float* ymax, float* pitch_along, float* pitch_across);
// Pitch between two copies of the driven part along (b, a) with lateral
// offset c, measured by the contact distance: found 0 and pitch 0 when the
// copies never meet. The outlines are point lists.
void PAVDIS(float* a, float* b, float* c, float* mx, float* my, int* mn, float* fx, float* fy, int* fn, int* found,
            float* pitch);
}
