// planekit: plane geometry on float pairs and marker lists.
//
// Conventions of the whole library
// - A pair list is n (x, y) pairs of floats, as `float*` (2n values), as a
//   `RealPoint*`, or as two parallel arrays x[], y[] (the "_2" functions).
// - Marker lists: an arc takes five pairs: start, (FLARC, any), (radius,
//   direction), centre, end; the end is also the start of the next element.
//   The pair before the FLARC pair may be a bevel marker, the start is then
//   the point before it. Bevel markers (BEVSTART, BEVEND, BEVPOS) carry no
//   coordinate: readers skip them and transforms leave them as they are.
// - Direction: +1 counter-clockwise, -1 clockwise, 0 full circle (start and
//   end are the same point on the circle). Any positive value reads as +1,
//   any negative one as -1.
// - Angles are radians, counter-clockwise from the +x axis.
// - Computation is in double; stored results are floats. Functions that
//   answer a length or an angle answer a double.
// - A box is (xmin, ymin, xmax, ymax). The empty box is (1e25, 1e25, -1e25,
//   -1e25): functions that "write" a box write the empty box for no points.
// - Arrays that planekit allocates for a caller come from the functions given
//   to geo_ini_dll (basekit's utl_malloc by default) and are freed by the
//   caller with the matching free (utl_free).
#pragma once
#include <stddef.h>

#include "vexo_types.h"

VX_BEGIN_C

typedef void* (*PkMalloc)(size_t);
typedef void* (*PkRealloc)(void*, size_t);
typedef void (*PkFree)(void*);
// The allocation functions of every array planekit hands out.
void geo_ini_dll(PkMalloc m, PkRealloc r, PkFree f);

// ---------------------------------------------------------------- transforms
// All transforms change the pairs in place and understand marker lists: the
// FLARC pair and bevel marker pairs are left as they are, the (radius,
// direction) pair keeps its direction, the centre moves like a point.

// Scales every coordinate about the origin by f; arc radii become |f|·radius.
void geo_scale_string(float* pts, int n, float f);
// Moves every coordinate by (-dx, -dy): x -= dx, y -= dy.
void geo_shift_string(float* pts, int n, float dx, float dy);
// Rotation sense: given the sine sn and cosine cs of an angle a, geo_rotapt
// turns the point CLOCKWISE by a about (xc, yc):
//   x' = xc + (x - xc)·cs + (y - yc)·sn,   y' = yc - (x - xc)·sn + (y - yc)·cs.
// To turn counter-clockwise by a, hand it sin(-a) and cos(-a) (what the
// store's drawing rotation does, while texts add +a to their angle).
void geo_rotapt(float xc, float yc, float sn, float cs, float* x, float* y);
// geo_rotapt on every coordinate and centre of a pair list.
void geo_rotat_string(float* pts, int n, float xc, float yc, float sn, float cs);
// Reverses the order of a pair list in place. Arcs stay arcs: each arc's
// direction is negated and its marker, (radius, direction) and centre pairs
// stay right before its new end point; bevel markers that stood between an
// arc's start and its marker stay between the arc's (new) start and marker.
// With plain points this is the plain reversal of the pairs.
void geo_flipo(float* pts, int n);
// geo_flipo on two parallel arrays.
void geo_flipo_2(float* x, float* y, int n);

// ---------------------------------------------------------------- boxes
// Widens the extent (min[0], min[1])..(max[0], max[1]) by a point given as a
// pair (geo_limxy) or as two floats (geo_limxy_2).
void geo_limxy(const float* pt, float* min, float* max);
void geo_limxy_2(float x, float y, float* min, float* max);
// Widens the extent min..max by the arc of the given radius about (cx, cy)
// from (sx, sy) to (ex, ey) in direction dir: the two end points and every
// quadrant point (centre ± radius along x or y) that the arc passes. dir 0
// adds the whole circle. A +1/-1 arc whose start and end coincide adds only
// that point (it sweeps nothing).
void geo_boxarc(float cx, float cy, float r, int dir, float sx, float sy, float ex, float ey,
                float* min, float* max);
// Box of a marker list (arcs boxed as arcs, bevel markers skipped): writes
// the four values; the empty box when there is no point.
void geo_parbox_p(const float* pts, int n, float* xmin, float* ymin, float* xmax, float* ymax);
// The same for two parallel arrays.
void geo_parbox_2(const float* x, const float* y, int n, float* xmin, float* ymin, float* xmax,
                  float* ymax);
// The same for an array of RealPoint.
void geo_partbox(const RealPoint* pts, int n, float* xmin, float* ymin, float* xmax, float* ymax);
// Writes the box of the rectangle whose first corner is (x, y), with width w
// along the angle's direction and height h to its left (counter-clockwise),
// the angle in radians: the box of a text at its insertion point.
void set_rect_p(float x, float y, float w, float h, float angle, float* min, float* max);
// Writes the box of the segment (x1, y1)-(x2, y2).
void geo_lnbox(float x1, float y1, float x2, float y2, float* xmin, float* ymin, float* xmax,
               float* ymax);

// ---------------------------------------------------------------- arcs and angles
// The angle at P0 from the ray P0->P1 to the ray P0->P2, turning
// counter-clockwise for dir >= 0 and clockwise for dir < 0, in [0, 2π).
// With P0 an arc's centre and P1, P2 its start and end this is the arc's swept
// angle; start equal to end gives 0 (a full circle is direction 0, which the
// caller handles). A ray of length 0 gives 0.
double geo_angle(int dir, float x0, float y0, float x1, float y1, float x2, float y2);
// The arc of radius r about (cx, cy) counter-clockwise from angle a1 to angle
// a2 (radians): writes its start and end points and answers its direction:
// +1, or 0 (full circle, start = end at a1) when a2 - a1 is a whole turn or
// more. a2 below a1 sweeps the rest of the turn counter-clockwise. A caller
// that wants the clockwise arc reverses it.
int geo_defarc(float r, float cx, float cy, double a1, double a2, float* sx, float* sy, float* ex,
               float* ey);
// Breaking an arc into points: the points lie on the arc (radius r about the
// centre) at equal angles, the first the given start, the last the given end,
// and no chord strays more than tol from the arc (no chord spans more than a
// quarter turn; at most 4096 chords). Direction 0, or a +1/-1 arc whose start
// and end coincide, is broken as a full circle from the start (counter-
// clockwise for 0). The result is allocated (geo_ini_dll) as count pairs into
// *pts; answers the count (at least 2), or -1 for r <= 0 or a failed
// allocation (*pts null then). A tol that is not above 0 takes the 4096 limit.
int geo_brkarc(float r, int dir, float cx, float cy, float sx, float sy, float ex, float ey,
               float tol, float** pts);
// The count geo_brkarc gives for the same arc and tolerance: mode 0 counts
// every point, any other mode leaves out the start point (which a chain holds
// already). 0 for r <= 0.
int geo_brkarc_pts(float r, int dir, float cx, float cy, float sx, float sy, float ex, float ey,
                   float tol, int mode);
// A full circle given as five entries of two arrays (start, FLARC marker,
// (radius, 0), centre, end) becomes a 16-sided polygon inscribed in the
// circle: 17 points written to x[0..16], y[0..16] (the caller's arrays hold
// at least 17), starting and ending on the circle at the start's angle,
// counter-clockwise for flag 0 and clockwise for any other flag. Answers 17,
// or 0 (arrays untouched) when x[1] is no arc marker or the radius is not
// above 0.
int geo_cutcir(int flag, float* x, float* y);

// ---------------------------------------------------------------- vectors
// Length of the vector from (x1, y1) to (x2, y2); writes its unit direction
// (0, 0 for two equal points).
double geo_vector(float x1, float y1, float x2, float y2, float* ux, float* uy);
// Distance of two points.
double geo_distan(float x1, float y1, float x2, float y2);

VX_END_C
