// Interactive cutting: a pick resolved to a contour and cut in the current
// cut mode, the couple (common-line) cut of two touching parts, the overlap
// test of a piece of path against what is cut already, and the animated
// display of the cutting order.
#pragma once
#include <vector>

#include "vexo_types.h"

VX_BEGIN_C
// Click mode 100 (the usual mode): a pick near a contour cuts it in the cut
// mode in force; a pick on no contour is a free point of the torch path.
// Answers 1 done, 0 passed on (with *part (from 1) and *kind the contour
// handed back for modes 4 and 6), -1 refused (a message was shown).
int cut_pick_contour(float x, float y, int* record, int* part, int* kind);
// Number of free points refused in a row (picks outside the plate).
int cut_get_free_refusals(void);
// Couple cut (cut mode 3) at a pick on the common edge of two touching parts:
// 1 done, -1 refused (11155 no touching partner, 11151 a part already cut).
int cut_couple(float x, float y);
// 1 when the straight piece a..b runs along a section already in the list
// (contour, common, item or separate path) for more than tol.
int cut_overlaps_cut(float ax, float ay, float bx, float by, float tol);
// Delay between two steps of the Display Order animation for a drawing
// speed 1 to 9 (out of range: held to it), in milliseconds.
int cut_display_delay(int speed);
VX_END_C

namespace pathmod {
// The couple cut's path for placements p1, p2 (from 0) picked near (x, y):
// from one end of the common edge round p1, round p2, then the common edge.
// Answers 0, or the message number of the refusal.
int couple_path(int p1, int p2, float x, float y, std::vector<RealPoint>* path);
}  // namespace pathmod

VX_BEGIN_C
// ---------------------------------------------------------------- Display Order
// The cutting order shown element by element on the UI thread: start takes
// the list as it stands (end flag 0), each step draws the next element and
// answers 1 while more follow; after the last one, or on stop, the end flag
// is 1 and the material mode in force at the list's end is back. A list of
// no more than the start point and its feeds (8 records) shows nothing and
// ends at once (status 1500). Start answers the delay between steps in
// milliseconds, or 0 when it ended at once.
int cut_display_order_start(int speed);
int cut_display_order_step(void);
void cut_display_order_stop(void);
// Elements drawn by the running (or last) Display Order.
int cut_display_order_drawn(void);
int get_end_cut_dro(void);
void set_end_cut_dro(int v);
VX_END_C

VX_BEGIN_C
// ---------------------------------------------------------------- Insert Section
// The rapid move nearest the pick within tol whose foot lies strictly inside
// it (not at either end): answers the record where the element after it
// begins, with the move's ends in (*ax, *ay), (*bx, *by); -1 when none.
int cut_find_rapid(float x, float y, float tol, float* ax, float* ay, float* bx, float* by);
// Begins Insert Section at the rapid picked: everything from the element
// after it on goes to the insertion list, new cuts go where it was. 1 begun,
// -1 no rapid there (11169).
int cut_insert_begin(float x, float y);
// Ends Insert Section: the insertion list is put back behind the new cuts and
// the cut numbers recounted; click mode 100 again. how 1: a pick at the
// insertion's start, 3: ended by a command or the module's exit.
int cut_insert_end(float x, float y, int how);
VX_END_C

VX_BEGIN_C
// ---------------------------------------------------------------- commands
// Modify commands 9171 to 9179 (Restart, Delete Section, Insert Section,
// Start Point, Change Sequence, Modify Part Cut, Feedrates, Stop, Macro).
// During Insert Section every one but Insert Section is refused (11163).
// Answers 1 handled, 0 not (Feedrates, ids outside).
int cut_modify_init_actions(int id);
// Cut modes 9131 to 9137 (menu) and 9144 to 9150 (toolbar), material 9138,
// 9139, 9151, 9152, corners 9140 to 9143 and 9153 to 9156.
int params_init_actions(int id);
// End Insert (9046) and Display Order (11525).
int cut_order_init_actions(int id);
// A material record at the list's end: a trailing material record is
// replaced, open blocks after the last closed one are cut back; mode 1 In
// Material (1e23, 2), 0 Above (1e23, 1).
void cut_inmat_record(int mode);
// Binds the commands above in the core's command table.
void cut_bind_commands(void);
// The check before a Modify command (not Restart Cutting): while Insert
// Section runs any other command is refused (11163, status text 11104;
// answers 0); Insert Section takes the cut modes 3 to 7 back to 1, Modify
// Part Cut any mode but 1. Answers 1 when the command goes on.
int cut_modify_prepare(int id);
VX_END_C

VX_BEGIN_C
// ---------------------------------------------------------------- controlled cut
// Cut mode 6: a contour cut piecewise between two picked vertices. The start
// pick snaps to the nearest vertex of the picked contour within 40 pixels:
// 0 taken, 1 refused (no vertex there). The end pick snaps the same way on
// that contour and writes the piece along the contour in its cutting sense:
// 1 written, -1 refused (11151 when a piece runs along a section already
// cut, 1 no vertex there). Undo forgets a start not yet ended.
int cut_controlled_start(float x, float y);
int cut_controlled_end(float x, float y);
void cut_controlled_undo(void);
// 1 while a start waits for its end.
int cut_controlled_active(void);
VX_END_C

VX_BEGIN_C
// Who runs Display Order on the screen (the dialogs' library installs a
// timer-driven runner); without one the steps run at once, one after another.
void cut_set_display_runner(int (*runner)(int speed));
VX_END_C

VX_BEGIN_C
// Click mode 101 (Delete Section): the cut of the picked contour (its
// lead-in, section and lead-out) is taken out of the list and the cut
// numbers recounted. 1 deleted, -1 nothing of that contour is cut.
int cut_delete_section_at(float x, float y);
VX_END_C

VX_BEGIN_C
// The couple cut in two phases, for leads the user points at: phase 1 the
// parts at the pick and the lead-in (unless indicated), handing back the
// start, its tangent, the first part (from 1) and the first record; phase 0
// the common section and the lead-out (unless indicated), handing back the
// end and its tangent. 0 done, -1 refused (*error set, nothing written).
int cut_couple_flex(int phase, float x, float y, float* sx, float* sy, int* part, float* tx, float* ty, int* first,
                    int* error);
VX_END_C

VX_BEGIN_C
// 1 when the arc from (sx, sy) to (ex, ey) about (cx, cy) (dir 1
// counter-clockwise, -1 clockwise) runs along an arc of a section already
// cut (the head copies included) by more than tol.
int cut_overlaps_cut_arc(float sx, float sy, float ex, float ey, float cx, float cy, float r, int dir, float tol);
VX_END_C
