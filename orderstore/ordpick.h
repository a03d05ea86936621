// Picking placed and unique parts at a point, distances to outlines, the
// margin of the nest on its plate, the drive kernel's step along an outline
// and the move of the whole nest onto another plate outline. Everything works
// on the placed outlines of outlines.h; only shift_plate changes the order.
#pragma once
#include "vexo_types.h"

VX_BEGIN_C

// The placement at (x, y) in module `module`: its number (from 1) into
// *result and as the answer, 0 when none. *result -1 on entry rules out the
// placement being driven; the driven placement is otherwise found only
// inside the placed drive outline. In the nest module with two heads or
// more, a point above the heads' limit (ord_get_yhedlim) finds nothing.
// ord_pikdn passes over placements of dummy parts, ord_pikdn_hole does not.
int ord_pikdn(int module, float x, float y, int* result);
int ord_pikdn_hole(int module, float x, float y, int* result);
// The unique part drawn at (x, y) in the parts display (part i drawn at its
// box-database offset): its number (from 1) into *result and as the answer,
// and *flag = 0 when found; 0 when none or while there is no box database.
int ord_pikup(float x, float y, int* result, int* flag);
// Largest distance of the points from the origin; 0 for no points.
float n_parradP(const RealPoint* pts, int n);
float n_parrad(const float* x, const float* y, int n);
// Shortest distance from (x, y) to the polyline of n points, with the
// nearest point, the index (from 0) of its segment and its parameter t along
// it. Segments shorter than 0.01 in x and y are passed over. With fewer than
// two points the answer is 10000, the nearest point the polyline's only
// point (or (x, y) itself), segment and t 0.
float ord_shorts(float x, float y, const float* px, const float* py, int n, float* fx, float* fy, int* seg,
                 float* t);
// Smallest distance between the placed outlines and the plate outline
// (mode above 5: also from the plate outline's points to the placed
// outlines), never more than the order's plate offset (ploff); ploff without
// placements, 0 without order.
float ord_minmar(int mode);
// One step of the drive kernel: moves (*x, *y) 0.0025 beyond or before
// polyline B (the outline the driven part rests against) and answers the
// direction (1 or -1) to go along B from the order's contact position
// (isegs, usegs); A is the placed drive outline.
int ord_movetu(float eps, float* x, float* y, const float* ax, const float* ay, int an, const float* bx,
               const float* by, int bn);
// Moves every placement and the cutting list by (-dx, -dy) when the nest
// then fits inside the outline (n points; not changed here), offset inward by
// the nest's margin: *ok 1. Otherwise nothing moves and *ok is 0 (also
// without order and for an outline of fewer than 3 points).
void shift_plate(float dx, float dy, const RealPoint* outline, int n, int* ok);

VX_END_C
