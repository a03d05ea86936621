// Driving a placed part by hand: picking it, running it to contact, sliding
// it along and rolling it about the outline it rests against, sticking it to
// an edge or a corner, setting it down, returning placed parts with the
// remaining counts, and the copies for several torch heads.
//
// Conventions of nest_kernel.h hold (upper-case entries by reference with
// numbers from 1; by-value bodies from 0 unless noted). Further decisions of
// this half:
//
// 1. Outlines the drive works on are point lists: arcs of part contours, holes
//    and the plate frame are broken into points within 0.001 before a run, a
//    slide or a swing (drive_outline_points), so that the contact state's
//    segment numbers always name straight segments and a sliding part cannot
//    cut into an arc's bulge by more than the kernels' tolerance.
// 2. Contact distances in the drive use the full element flags (every
//    segment and vertex of both outlines); SKIPCO's facing codes depend on
//    the outlines' sense and serve only the y-range skip here.
// 3. A run that meets nothing leaves the part where it is (moved 0, kont 0);
//    slide and swing need kont 1 and an obstacle (nsolid 0, -1 or a part),
//    else message 2369 and nothing moves.
// 4. Slide and swing end with the placement check of the pose reached
//    (SETDRV in mode 0 after the part distance was lowered by 0.01); a refused
//    pose puts back the insertion point, the angle, the contact state and the
//    caller's drive outline arrays.
// 5. The swing runs at most 4 x (driven + obstacle point count) steps.
#pragma once
#include "nest_kernel.h"

namespace packmod {

// A closed point list (last point equal to the first). Outer contours and
// the drive outline run counter-clockwise, holes and the plate frame
// clockwise, whatever sense they were stored in, so that the slide and swing
// step rules see the obstacle on the same side.
struct DriveOutline {
  std::vector<float> x, y;
  int n() const { return int(x.size()); }
};
// The outlines the drive works with, arcs broken into points. Empty when
// missing.
DriveOutline drive_outline_points();             // placed drive outline
DriveOutline obstacle_outline(int nsolid);       // 0 frame, -1 hole, k part k
DriveOutline placed_outline(int i, int contour); // placement i from 0

// One run of the driven part; answers the free distance found (kNoContact
// when nothing lies ahead). See n_run.
float run_drive(float* x, float* y, int mode, float run_length, float run_gap, int* moved);

// The set-down tests of driven placement drv (from 1) at its pose, without
// changing anything: -1 its insertion point lies off the frame, 0 free
// (*host, *hostc the hole it lies in, 0 none), 1 it meets a part, 2 its drive
// outline leaves the frame. Mode 1 looks only at parts numbered below it.
int drive_check(int mode, int drv, int* host, int* hostc);

// The grain routine (by value): angle in radians, mirror request; flip
// needed, acceptable, snapped angle in radians.
void n_grain_check(float angle, int mirror, int* flip, int* acceptable, float* snapped);


}  // namespace packmod

extern "C" {

// ---- pick, run, slide, swing
void SETPAR(float* x, float* y, int* skip_check, int* n, int* failed);
// The run, by value (x, y in: target, out: point reached) and by reference.
void n_run(float* x, float* y, int mode, float run_length, float run_gap, int* moved);
void RUN(float* x, float* y, int* mode, float* run_length, float* run_gap, int* moved);
// Reach flags of a run in direction (c, s): one int per placement.
void INRAN1(float* s, float* c, int* flags);
void n_inran1(float s, float c, int* flags);
// Facing codes and y range; side 0 the moving outline, 1 the fixed one.
void SKIPCO(int side, const float* x, const float* y, int n, float* codes, float* lo, float* hi, int* skip);
void _SKIPCO(int* side, float* x, float* y, int* n, float* codes, float* lo, float* hi, int* skip);
int n_next_seg(int a, int n, int s);
// One move-to step: the point moved beside the obstacle; *dir 1 or -1.
void MOVETU(float* x, float* y, float* dx, float* dy, int* dn, float* ox, float* oy, int* on, int* dir);
void n_movetu(float* x, float* y, const float* dx, const float* dy, int dn, const float* ox, const float* oy,
              int on, int* dir);
// Slide and swing (by value: outlines are point lists, closed, numbers of
// the contact state from 1).
void SLIDE(int a, float px, float py, float* dx, float* dy, int n, const float* ox, const float* oy, int on);
void _SLIDE(int* a, float* px, float* py, float* dx, float* dy, int* n, float* ox, float* oy, int* on);
void SWING(int a, float px, float py, float* dx, float* dy, int n, const float* ox, const float* oy, int on,
           int* result);
void _SWING(int* a, float* px, float* py, float* dx, float* dy, int* n, float* ox, float* oy, int* on, int* result);
void SLIDER(float* x, float* y);
void ROLL(float* x, float* y);
void INDRV(float* x, float* y, int* inside);
void PTDRV(float* x, float* y, float* dx, float* dy, int* elem, float* pos, float* angle, int* failed);
void DRODRF(int* draw);

// ---- stick and grain
void STICK(float* x, float* y, int* mode, int* elem, float* pos, float* angle, float* nx, float* ny, int* failed);
void LGRAIN(float* angle, int* mirror, int* flip, int* acceptable, float* snapped);

// ---- set down
void SETDRV(int* mode, int* result, int* report);

// ---- touch tests of two closed outlines (x[], y[], count each), as the
// kernels ask them: TOUCH answers 1 when the outlines cross, touch or the
// second lies inside the first, -1 when the first lies inside the second,
// 0 when they are apart; TOUCH_IN answers 1 when the first lies inside the
// second (touching it from inside or not), -1 when the second lies inside
// the first, 2 when they cross, 0 when they are apart.
void TOUCH(const float* x1, const float* y1, const int* n1, const float* x2, const float* y2, const int* n2,
           int* result);
void TOUCH_IN(const float* x1, const float* y1, const int* n1, const float* x2, const float* y2, const int* n2,
              int* result);

// ---- returns and remaining counts
void BACKUP(int* n, float* x, float* y, int* refused);
void BACKIT(int* n, int* give_back, int* refused);
// By-value bodies of BACKUP and BACKIT: answer 1 when the placement is
// kept (a cut single part, a group from 1000 on), else 0.
int NestReturnPlacement(int n, float x, float y);
int NestRemovePlacement(int n, int give_back);
void BAKDRV(void);
void RETALL(void);
void RETBOX(int* a, int* b, float* x, float* y, int* n);
void RETSAM(float* x, float* y);
void RETPAV(float* x, float* y);
void RETGUP(int* n, int* give_back);
void MOREUP(int* u, int* amount, int* mode);
void n_moreup(int u, int amount, int mode);
// Lowers the remaining counts for the driven part (one plate set).
void n_consume_drive(void);
// The plate count changes from old to new: 0 done, 1 refused (message 2377).
int n_plate_count_change(int old_plates, int new_plates);

// ---- several heads
void n_heads_setup(int* mode, int* heads, float* fixed, float* ydist, int* draw);
void n_head_lines(int module, int colour, int heads, float fixed, float ydist);
void ADDHED(int* unused);
// The head-copy check: the copies of placement *n (from 1) in the further
// head strips. list[k - 1] receives copy k's number (from 1, 0 when missing)
// for k = 1 .. heads - 1; *heads holds the list's room (entries) on entry
// and the order's head count on return; *ok is 1 when every copy exists
// (always with one head).
void CHKHED(int* n, int* list, int* heads, int* ok);
void DELHED(int* n, int* list, int* k);
void POLHED(int* mode, float* x, float* y, int* n, int* ok);
// The driven part's copies fit in their strips: failed 0, list[k - 1] hit.
void n_head_check(int* failed, int* list);

}  // extern "C"
