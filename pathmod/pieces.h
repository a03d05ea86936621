// Pieces of a contour cut between two picks (two-point cuts), the tasks that
// carry the picks, user-drawn leads, and the module dialogs' values.
#pragma once
#include "corekit.h"
#include "vexo_types.h"

VX_BEGIN_C
// First pick of a two-point cut on contour `contour` of placement
// `part_number` (from 1) at (*x, *y): writes the lead-in (none for the kinds
// drawn by hand, 7, 8, 9 and 13: (*dx, *dy) is then the direction at the
// start). A part already cut continues the piece found at the pick (or the
// pick itself with given ends) *gap further on. *x, *y become the start (the
// given end with given ends). 1 begun; 0 with *error (4 the gap does not
// fit, 6 the lead kinds refused) or nothing written.
int cut_piece_start(float* x, float* y, int part_number, int contour, float* gap, int given, float gx, float gy,
                    float* dx, float* dy, int* error);
// Second pick: the section from the start to the point nearest (ex, ey) on
// the same contour, then the lead-out. (*ox, *oy) the section's end. 1 done;
// 0 refused (another contour, 11151 cut there already, 11154 a piece there
// runs the same way), or with *error when it failed and was taken back.
int cut_piece_end(float* sx, float* sy, float ex, float ey, int part_number, int contour, float* gap, int given,
                  float* ox, float* oy, int* error);
// Takes back what the first pick wrote; *error becomes 4.
void cut_piece_cancel(int* error);
// A piece of contour `contour` of placement `part_number` (from 1) that
// begins or ends near (x, y), in the cutting list or the insertion list:
// *found 1 with its end in (*ox, *oy) and *direction 1, or -1 when that end
// lies further along the contour than (x, y).
void cut_piece_continuation(int part_number, int contour, float x, float y, float* ox, float* oy, int* direction,
                            int* found);
// Both picks at once with the configured leads; 1 done, 0 not.
int cut_two_point_piece(float sx, float sy, int part_number, int contour, float* gap, int given, float ex, float ey,
                        float edge, float angle, int type, int* error);
// The gap left between a piece and the one it continues (real setting 23
// until set).
float cut_get_continuation_gap(void);
void cut_set_continuation_gap(float gap);
// The chain gap the Modes dialog shows (-1000 while unset).
float cut_inq_chain_gap(void);
void cut_set_modes_chain_gap(float gap);
// A lead drawn by hand (kinds 7, 8, 9 and 13) from the contour point (x, y)
// with the contour's direction (dx, dy) there towards the picked (ex, ey):
// the lead-in (in 1) or lead-out (in 0). 1 written, 0 refused.
int cut_user_lead(int in, int contour, float x, float y, float dx, float dy, float ex, float ey);
// The two-pick task of cut modes 2 and 6 (message 11178 when the mode is not
// allowed with the lead kinds); cut_pick_task gives the two actions of the
// kinds and prompts and starts the task. A pending first pick is taken back
// by cut_two_pick_end (every end of the task) and by the module's undo.
void cut_two_pick_start(void);
int cut_pick_task(KrnProcessor processor, int first_kind, long first_message, int second_kind, long second_message);
void cut_two_pick_end(void);
// 1 while the two-pick task is the running task.
int cut_two_pick_running(void);
// The task's pick data (four numbers a pick: point and direction).
int cut_two_pick_data(const double** data);
// A pick that the dispatcher handed back in cut mode 2, 4 or 5 while no
// task runs (modetasks.cpp): the mode's task starts and takes the pick as
// its first (mode 4 without a section starts the section's definition).
// 1 taken, 0 not such a mode, -1 the task did not start.
int cut_mode_task_pick(int mode, float x, float y);
// Chain mode: the chain gap asked (99125), then the chain's picks, one a
// part, ended by the right button or Enter; the chain is cut and cut mode 1
// follows. 1 started.
int cut_chain_start(void);
VX_END_C

#ifdef __cplusplus
namespace pathmod {
// The core of the two picks (contourcut.cpp). part from 0. begin answers 0
// begun, -1 nothing written and no error word, else the error word; cont is
// the point a continuation starts from (gap further on, reversed for
// cont_dir -1). end answers 0 done, -1 refused, else the error word (the
// piece was taken back). *hand_lead 1 when the lead is left to the user.
int piece_begin(float x, float y, int part, int contour, const RealPoint* cont, int cont_dir, float gap,
                RealPoint* start, RealPoint* tangent, int* hand_lead);
int piece_end(float ex, float ey, int part, int contour, float gap, float angle, float edge, int type,
              RealPoint* end, RealPoint* tangent, int* hand_lead);
void piece_cancel();
// True while a first pick waits for its second; placement from 0.
bool piece_pending(int* part, int* contour, int* count_before);
// Size of the last piece's contour (relative lead values).
float piece_size();
// The direction at the end of the last second pick's section, and whether
// its lead-out is left to the user.
void set_last_piece_tangent(RealPoint t, bool by_hand);
bool last_piece_tangent(RealPoint* t);
// A pick in stitch mode (stitch.cpp): stitches with the confirmed lengths,
// else the usual contour cut. 1 done, -1 refused.
int stitch_at_pick(float x, float y, int part_number, int contour);
}  // namespace pathmod
#endif
