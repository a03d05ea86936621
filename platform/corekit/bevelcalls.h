// The core's bevel calls: single-element offsets and corner measures for the
// bevel paths, circles tangent to two circles, and the state of a bevel run
// that the drawing module shares with the core (the drawing saved at the
// run's start, contour counts, the run's undo count, the busy flag).
#pragma once
#include "geoitem.h"
#include "vexo_types.h"

VX_BEGIN_C
// Offsets one element by the distance d (its magnitude):
// - kind 2, a segment x[0..1]: side +1 to the left of travel, -1 to the right;
// - kind 3, an arc of four entries (start, (radius, direction), centre, end):
//   side +1 makes the radius grow, -1 shrink; the result is five entries
//   (start, (FLARC, 0), (radius, direction), centre, end);
// - kind 4, a string of *count points: side as for a segment, the offset
//   segments joined where their lines cross (a near-reversal gets both ends).
// Writes the entries into ox, oy (room: 5 for an arc, 2 * count for a
// string) and their count. Answers 0; 1 for an arc whose radius would reach
// 0 or less (one point written, the centre); -1 for a bad kind or count.
int segm_off1(float d, int side, int kind, const float* x, const float* y, float* ox, float* oy, int* count);
// The angle at the corner (x2, y2) between the ray back to (x1, y1) and the
// ray on to (x3, y3), measured on the left of the direction of travel, in
// radians 0..2π: π for a straight run, below π for a left turn.
double angle_s(float x1, float y1, float x2, float y2, float x3, float y3);
// The unit direction of the bisector of that corner, pointing into the angle
// that angle_s measures (the left side).
void mid_line(float x1, float y1, float x2, float y2, float x3, float y3, float* ux, float* uy);
// The unit normal to the left of the segment's direction.
void normal_line(float x1, float y1, float x2, float y2, float* nx, float* ny);
// Centres of the circles of radius r that touch both circles (centre, radius)
// from outside or from inside: up to 8 into cx[8], cy[8]; answers the count.
int tanarar(float r, float cx1, float cy1, float r1, float cx2, float cy2, float r2, float* cx, float* cy);
// Points in the middle of straight runs of a pre-cut path dropped in place
// (arcs stay as they are); *n updated.
void n_strait_bev_string(float* x, float* y, int* n);

// ---------------------------------------------------------------- the bevel run
// The record that holds the drawing as it stood when the run started.
GEOMETRY* get_bev_params(void);
// Number of contours of the part and contours done.
void set_bev_params(int contours, int done);
void get_bev_counts(int* contours, int* done);
void set_bev_nfull(int done);
// Bevel items made in this run (the steps its Undo may take back).
int get_undo_bev(void);
void set_undo_bev(int n);
// 1 while a bevel run is under way.
int get_bevel_flag(void);
void set_bevel_flag(int on);
// Forgets the run (counts, undo count, flag); the saved record's items are
// the store's to free. reset_bev calls it.
void bev_run_reset(void);
VX_END_C
