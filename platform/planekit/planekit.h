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
// Goes back to basekit's allocation functions.
void geo_exit_dll(void);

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
// Reflects the point (*x, *y) in the line through (x1, y1) and (x2, y2).
void geo_mirrpt(float x1, float y1, float x2, float y2, float* x, float* y);
// Turns a marker list (arrays) into the frame with its origin at (px, py)
// and its +x axis along the direction (ux, uy) (note the order uy, ux):
// x' = (x - px)·ux + (y - py)·uy, y' = -(x - px)·uy + (y - py)·ux for the
// unit direction. Output arrays of n entries; markers and radii are copied.
void geo_rotate(float px, float py, float uy, float ux, const float* xs, const float* ys, int n,
                float* ox, float* oy);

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
// allocation (*pts null then). A tol that is not above 0 takes 0.01.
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

// ---------------------------------------------------------------- leads
// Leads of a cutting path at the contour point (x, y), where the contour runs
// along the unit direction (dx, dy) in the direction of cutting. side 1 is a
// lead-in, any other value a lead-out. The lead lies on the scrap side of the
// contour: to the right of (dx, dy) when c is 0 (outer contour) and d is 1, or
// when c is not 0 (inner contour) and d is -1; to the left otherwise.
// Straight lead of the given length at the angle (degrees, 90 square) to the
// contour: a lead-in ends behind the point (it meets the contour in the
// direction of cutting), a lead-out ahead of it. Its far end goes to (px, py)
// and, when xs and ys are given, (x, y) and the far end to xs[0..1], ys[0..1].
// *error is 1 (nothing written) for a direction of zero length, a negative
// length or an angle outside 0 to 180.
void geo_appstr(int side, float x, float y, float dx, float dy, float angle, float length, int d, int c,
                float* xs, float* ys, float* px, float* py, int* error);
// Arc lead of radius r tangent to the contour at the point, swept over the
// arc length given (at most a half circle): it leaves the point along the
// contour (backwards for a lead-in) and bends away to the scrap side. Its
// direction (+1 counter-clockwise, -1 clockwise from the contour point),
// centre and far end go to the outputs; *error is 1 (nothing written) for a
// radius or length not above 0 or a direction of zero length.
void geo_apparc(int side, float x, float y, float dx, float dy, float r, float length, int d, int c, int* dir,
                float* cx, float* cy, float* ex, float* ey, int* error);

// ---------------------------------------------------------------- vectors and distances
// Length of the vector from (x1, y1) to (x2, y2); writes its unit direction
// (0, 0 for two equal points).
double geo_vector(float x1, float y1, float x2, float y2, float* ux, float* uy);
// Distance of two points.
double geo_distan(float x1, float y1, float x2, float y2);

// Parameters along an element run from 0 at its start to 1 at its end,
// proportional to the length (for an arc, to the swept angle). A point beside
// an element gets the parameter of its perpendicular foot (segments) or of its
// radial projection (arcs); on an arc a projection outside the sweep gets a
// negative parameter when it lies nearer the start (in angle) and one above 1
// when nearer the end. A full circle (dir 0) runs counter-clockwise from its
// start and gives parameters in [0, 1).

// Parameter of (px, py) on the line through the segment (0 for a segment of
// length 0), and the point at parameter t.
float geo_useg(float x1, float y1, float x2, float y2, float px, float py);
void geo_xyseg(float x1, float y1, float x2, float y2, float t, float* x, float* y);
// Parameter of (px, py) on the arc (radius, direction, centre, start, end),
// and the point at parameter t.
float geo_uarc(float r, int dir, float cx, float cy, float x0, float y0, float x1, float y1,
               float px, float py);
void geo_xyarc(float r, int dir, float cx, float cy, float x0, float y0, float x1, float y1,
               float t, float* x, float* y);
// Unit tangent in the direction of travel at the arc's start (which 1) or end
// (which 2).
void geo_tanarc(int which, float cx, float cy, float r, int dir, float sx, float sy, float ex,
                float ey, float* tx, float* ty);

// Distance of (x, y) to the whole line through the segment, its perpendicular
// foot and that foot's parameter (not limited to 0..1). Reflecting a point in
// the line is 2·foot - point.
double geo_dsptln(float x, float y, float x1, float y1, float x2, float y2, float* fx, float* fy,
                  float* t);
// Distance of (x, y) to the arc's whole circle, the radial foot on it and the
// foot's parameter along the arc (see above). A point at the centre gets the
// start as its foot.
double geo_dsptar(float x, float y, float r, int dir, float cx, float cy, float sx, float sy,
                  float ex, float ey, float* fx, float* fy, float* t);
// Distance of (x, y) to the segment or the arc itself: the foot is the
// nearest point of the element (an end when the perpendicular foot lies
// beyond it), t the perpendicular foot's parameter (not limited), and out 1
// when that foot lies farther than tol beyond an end, else 0.
double geo_disseg(float x, float y, float x1, float y1, float x2, float y2, float tol, float* fx,
                  float* fy, float* t, int* out);
double geo_disarc(float x, float y, float r, int dir, float cx, float cy, float sx, float sy,
                  float ex, float ey, float tol, float* fx, float* fy, float* t, int* out);
// The same for a marker list (arrays, or pairs for _p): the nearest element
// decides; t is the foot's parameter along the whole list by length (0 at the
// first point, 1 at the last), k the 1-based number of the pair that ends
// the nearest element (for plain points: segment from point k-1 to point k,
// counted from 1; 2..n), out as above at the list's two ends only. An empty
// list answers 1e25 and writes nothing.
double geo_disstr(float x, float y, const float* xs, const float* ys, int n, float tol, float* fx,
                  float* fy, float* t, int* k, int* out);
double geo_disstr_p(float x, float y, const float* pts, int n, float tol, float* fx, float* fy,
                    float* t, int* k, int* out);
// Nearest point of a marker list to (x, y): answers the distance; seg is the
// 0-based pair index where the nearest element starts (for plain points the
// segment from point seg to seg + 1), t the parameter of the foot along that
// element, limited to 0..1. An empty list answers 1e25, seg -1.
double geo_closst(const float* pts, int n, float x, float y, int* seg, float* t, float* fx,
                  float* fy);
double geo_closst_2(const float* xs, const float* ys, int n, float x, float y, int* seg, float* t,
                    float* fx, float* fy);

// ---------------------------------------------------------------- lengths, areas, sense
// Length of a marker list (arcs by their arc length; bevel markers skipped).
double geo_lenst(const float* xs, const float* ys, int n);
double geo_lenst_p(const float* pts, int n);
// The point at fraction f (0..1) of the list's length; answers the 0-based
// pair index where the element holding it starts (-1 for an empty list).
int geo_divst(const float* pts, int n, float f, float* x, float* y);
// Perimeter of a closed contour: its length plus the closing segment when the
// last point differs from the first.
double geo_perim(const RealPoint* pts, int n);
double geo_perim_2(const float* xs, const float* ys, int n);
// Signed area of a closed contour, arcs counted as arcs (the closing segment
// is implied): positive counter-clockwise, negative clockwise. A single full
// circle (start, marker, (r, 0), centre, end) is π·r², counter-clockwise.
double geo_clock(const RealPoint* pts, int n);
// Sense of a closed contour: 1 counter-clockwise (also for an area of 0), -1
// clockwise; *area gets the absolute area.
int geo_clock_2(const float* xs, const float* ys, int n, float* area);
// Centre of gravity of the region inside a closed contour (arcs as arcs) and
// its absolute area; answers 0, or -1 (outputs untouched) when the area is 0.
int geo_cegrav(const float* xs, const float* ys, int n, float* cx, float* cy, float* area);

// ---------------------------------------------------------------- intersections
// tol: a crossing may lie up to tol beyond an element's end and still count,
// and circles nearer than tol to touching count as tangent (one point).
// Results go to the caller's arrays of two entries: points and the parameters
// on the first (t1) and second (t2) element. Collinear overlapping segments,
// and arcs of one circle that overlap, give the two ends of the overlap (one
// point when they only touch). Answers the count 0, 1 or 2.
int geo_lineline(float tol, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                 float y4, float* x, float* y, float* t1, float* t2);
int geo_linearc(float tol, float x1, float y1, float x2, float y2, float r, int dir, float cx,
                float cy, float sx, float sy, float ex, float ey, float* x, float* y, float* t1,
                float* t2);
int geo_arcarc(float tol, float r1, int dir1, float cx1, float cy1, float sx1, float sy1,
               float ex1, float ey1, float r2, int dir2, float cx2, float cy2, float sx2,
               float sy2, float ex2, float ey2, float* x, float* y, float* t1, float* t2);
// Where two whole circles meet: 0, 1 (touching within tol) or 2 points into
// x[2], y[2]; -1 for one circle given twice.
int geo_circir(float cx1, float cy1, float r1, float cx2, float cy2, float r2, float tol, float* x,
               float* y);
// Where two segments meet: 1 when they cross (the point lies on both, within
// tol), 0 when the lines meet outside a segment (the point is still written),
// -1 when they are parallel (nothing written).
int geo_linex(float tol, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
              float y4, float* x, float* y);
// Crossings with a marker list (parallel arrays): every crossing, in order
// along the first curve, with t1 along the first curve and t2 along the
// second (for a list: the fraction of its length). The four result arrays are
// allocated (geo_ini_dll) with the count; all null when there is none or the
// allocation fails (count 0 then too). A crossing at a shared vertex of the
// list is given once.
int geo_xlnst(float tol, float x1, float y1, float x2, float y2, const float* xs, const float* ys,
              int n, float** x, float** y, float** t1, float** t2);
int geo_xarst(float tol, float r, int dir, float cx, float cy, float sx, float sy, float ex,
              float ey, const float* xs, const float* ys, int n, float** x, float** y, float** t1,
              float** t2);
int geo_xstst(float tol, const float* xs1, const float* ys1, int n1, const float* xs2,
              const float* ys2, int n2, float** x, float** y, float** t1, float** t2);
// Self-crossings of one list: elements that are not neighbours (and, for a
// closed list, not the first and the last); t1 < t2 are the two places.
int geo_xstit(float tol, const float* xs, const float* ys, int n, float** x, float** y, float** t1,
              float** t2);
// Crossings of two marker lists into the caller's arrays (room for cap
// points), in order along the first; answers the full count (which may exceed
// cap).
int geo_xstasta(float tol, const float* xs1, const float* ys1, int n1, const float* xs2,
                const float* ys2, int n2, float* x, float* y, int cap);
// Crossings of the segment (x1, y1)-(x2, y2) with a closed outline: answers
// their number and writes the one nearest to (x2, y2) with its parameter on
// the segment.
int geo_cutpar_2(float x1, float y1, float x2, float y2, const float* xs, const float* ys, int n,
                 float* x, float* y, float* t);
// The geocut forms: as above, and where a crossing lies within tol of an
// element's end (before or beyond it), that end is moved onto the crossing,
// so that items that nearly meet are joined. A line is 4 floats (x1, y1, x2,
// y2), an arc 8 floats in the arc item's order (radius, direction, centre x,
// y, start x, y, end x, y); they are changed in place. For lists, only the
// list's first and last points move.
int geocut_lineline(float tol, float* ln1, float* ln2, float* x, float* y, float* t1, float* t2);
int geocut_linearc(float tol, float* ln, float* arc, float* x, float* y, float* t1, float* t2);
int geocut_arcarc(float tol, float* arc1, float* arc2, float* x, float* y, float* t1, float* t2);
int geocut_xlnst(float tol, float* ln, float* xs, float* ys, int n, float** x, float** y,
                 float** t1, float** t2);
int geocut_xarst(float tol, float* arc, float* xs, float* ys, int n, float** x, float** y,
                 float** t1, float** t2);

// ---------------------------------------------------------------- inside and touch
// Point in a closed contour (arcs as arcs; the closing segment is implied):
// 1 inside or on the boundary (within 1e-5), 0 outside.
int geo_inpoly(float x, float y, const RealPoint* pts, int n);
int geo_inpoly2(float x, float y, const float* xs, const float* ys, int n);
// Two closed outlines: 1 when their boundaries touch or cross (within 1e-5),
// -1 when one lies inside the other without touching, 0 when they are apart.
int geo_touchP(const RealPoint* a, int na, const RealPoint* b, int nb);
// Two closed outlines given as x and y arrays. geo_touch: 1 when their
// boundaries touch or cross or the second lies inside the first (their
// areas meet), -1 when the first lies inside the second without touching
// it, 0 when they are apart. geo_touch_in, which one lies in which: 1 when
// the first lies inside the second (its boundary may touch the second's
// from inside), -1 when the second lies inside the first without touching
// it, 2 when the boundaries cross, 0 when they are apart.
int geo_touch(const float* xa, const float* ya, int na, const float* xb, const float* yb, int nb);
int geo_touch_in(const float* xa, const float* ya, int na, const float* xb, const float* yb, int nb);

// ---------------------------------------------------------------- clean-up
// Tolerance codes (SET_KODTOL, GET_KODTOL): 1 fine, 2 normal (at load), 3
// coarse. The code sets the distance below which clean-up merges points:
// 0.0001, 0.001, 0.01; and how the closed offsets TRYOFF/TRYIFF go round a
// corner (see there). Every clean-up works in place on a marker list, keeps
// arcs as arcs, updates the count, and drops bevel markers.
// Removes each point that lies within the merge distance of the point
// before it (an arc keeps its end and loses the point before it instead when
// that is the doubled one).
void geo_double2(float* xs, float* ys, int* n);
void geo_double(float* pts, int* n);
// geo_double2, and arcs that sweep nothing and are no full circle are
// dropped (their end point stays as a plain point).
void geo_double_a(float* xs, float* ys, int* n);
// Removes the points in the middle of straight runs: a point whose two
// segments continue each other's direction (within the merge distance from
// the straight line) goes.
void geo_strait(float* xs, float* ys, int* n);
// For pairs: every arc becomes its chord, then as geo_strait.
void geo_strait_p(float* pts, int* n);
// Checks the arcs of a list: an arc's radius is made the distance of its
// centre from its start; an arc whose radius or swept angle is too small to
// matter (radius or arc height within the merge distance) becomes a segment.
void geo_chkcir(float* xs, float* ys, int* n);
// Turns a closed list (last point = first) so that it starts at the point at
// parameter t of its element number seg1 (counted from 1: the element that
// starts at pair seg1 - 1). With insert not 0 that point is inserted (an arc
// is split in two; the arrays need room for 4 more entries), else the list
// starts at the nearer end of that element. The list ends on its new start.
// (px, py) gets the new start.
void geo_shuffl(float* xs, float* ys, int* n, int seg1, int insert, float t, float* px, float* py);
void geo_shuffl_p(float* pts, int* n, int seg1, int insert, float t, float* px, float* py);

// ---------------------------------------------------------------- arcs into points
// A marker list with every arc broken into points within tol (as geo_brkarc;
// tol not above 0 takes 0.01). The module id is accepted for the callers'
// sake and does not change the result. geo_ucrtoor_tol answers the count and
// allocates the points into *out (count 0 and null for an empty list or a
// failed allocation); geo_crtoor allocates two arrays.
int geo_ucrtoor_tol(float tol, int module, const RealPoint* pts, int n, RealPoint** out);
int geo_crtoor(float tol, int module, const float* xs, const float* ys, const int* n, float** ox,
               float** oy, int* on);

// ---------------------------------------------------------------- splines
// The interpolating spline through n points (x[i], y[i]) in their order, as
// a polyline that keeps within tol of the curve (tol not above 0 takes 0.01).
// The curve is a natural cubic spline in the chord-length parameter: smooth
// (continuous slope and curvature), through every point, straight at its two
// ends; points that repeat the one before them are dropped. The polyline
// holds every given point, with as many points between two of them as the
// tolerance needs (at most GEO_SPLINE_MAX_STEPS pieces each). The arrays come
// from planekit's allocation into *ox and *oy and the caller frees them; answers their
// count, 0 (both null) for fewer than two distinct points, a point that is
// not finite or a failed allocation.
#define GEO_SPLINE_MAX_STEPS 256
int geo_spline(const float* x, const float* y, int n, float tol, float** ox, float** oy);

// B-spline curves, plain or rational, given by control points, weights and
// knots (as CAD files store them). geo_spl_ctrlpts_to_bspl builds a curve of
// degree p from n control points (dimension values each: 2 for (x, y), 3 for
// (x, y, z), of which z is dropped), n weights (rational curves only; null
// for all 1) and n + p + 1 knots. Knots closer than knot_tol to the one
// before them are taken as equal; a knot below the one before by more than
// that, a weight not above weight_tol, a value that is not finite, or counts
// that do not fit refuse the curve (null). A rational curve whose weights are
// all equal within weight_tol is built as a plain one. closed and periodic are
// the file's flags, kept with the curve. The curve comes from planekit's
// allocation; release it with geo_spl_free_bs.
#define GEO_SPL_MAX_CONTROL 1000000
#define GEO_SPL_MAX_POINTS 1000000
typedef struct GEO_BSPLINE {
  int degree;
  int closed, periodic;
  int rational;
  int ncontrol;
  double* control; // ncontrol (x, y) pairs
  double* weights; // ncontrol values, all 1 for a plain curve
  int nknots;
  double* knots;
  // The parameter range sampled: the knots' domain (knot p to knot n) when
  // built. A caller may narrow it; a range that is empty or leaves the domain
  // samples the whole domain.
  double t0, t1;
} GEO_BSPLINE;
GEO_BSPLINE* geo_spl_ctrlpts_to_bspl(int degree, int dimension, int rational, int closed, int periodic,
                                     int ncontrol, const double* control, const double* weights, double weight_tol,
                                     int nknots, const double* knots, double knot_tol);
// Samples the curve into a polyline whose chords keep within tol of the curve
// (it holds the curve's ends and a point at every distinct knot between them).
// *points receives 2 * *count doubles (x, y pairs) from planekit's allocation,
// released with geo_spl_dal_mem. Answers 1, or 0 (count 0, points null) for a
// null curve, a tolerance not above 0, more than GEO_SPL_MAX_POINTS points or
// a failed allocation.
int geo_spl_to_2d_polyline(const GEO_BSPLINE* curve, double tol, int* count, double** points);
void geo_spl_free_bs(GEO_BSPLINE* curve);
// Releases a block that a B-spline call handed out (the sample's points).
void geo_spl_dal_mem(void* block);

// ---------------------------------------------------------------- by-reference entries
// For the numeric kernels: every argument by reference, polylines as parallel
// arrays, directions as floats. A point whose x and y both lie below -998
// separates the pieces of a kernel polyline; DOUBLED and STRAIT keep it.
void GET_KODTOL(int* code);
void SET_KODTOL(const int* code);  // codes outside 1..3 are ignored
// The module a run of numeric work belongs to (the kernels' constants block
// receives it); kept and answered by VALUES itself, no tolerance changes.
void VALUES(int* module);
void BOXARC(const float* cx, const float* cy, const float* r, const float* dir, const float* sx,
            const float* sy, const float* ex, const float* ey, float* xmin, float* ymin,
            float* xmax, float* ymax);  // writes the arc's box
void XLNLN(const float* x1, const float* y1, const float* x2, const float* y2, const float* x3,
           const float* y3, const float* x4, const float* y4, float* x, float* y, int* count);
void XLNAR(const float* x1, const float* y1, const float* x2, const float* y2, const float* r,
           const float* dir, const float* cx, const float* cy, const float* sx, const float* sy,
           const float* ex, const float* ey, float* x, float* y, int* count);  // x, y: 2 entries
// Every crossing of a segment with a polyline, at most 201 into x, y.
void XLNST(const float* x1, const float* y1, const float* x2, const float* y2, const float* xs,
           const float* ys, const int* n, float* x, float* y, int* count);
// geo_linex with its tolerance: count 1 when the segments cross.
void LINEX(const float* tol, const float* x1, const float* y1, const float* x2, const float* y2,
           const float* x3, const float* y3, const float* x4, const float* y4, float* x, float* y,
           int* count);
void DOUBLED(float* xs, float* ys, int* n);
void STRAIT(float* xs, float* ys, int* n);
void FLIPO(float* xs, float* ys, const int* n);
void PARBOX(const float* xs, const float* ys, const int* n, float* left, float* bottom,
            float* right, float* top);
void USEG(const float* x1, const float* y1, const float* x2, const float* y2, const float* px,
          const float* py, float* t);
void XYSEG(const float* x1, const float* y1, const float* x2, const float* y2, const float* t,
           float* x, float* y);
void INPOLY(const float* x, const float* y, const float* xs, const float* ys, const int* n,
            int* inside);
void VECTOR(const float* x1, const float* y1, const float* x2, const float* y2, float* ux,
            float* uy, float* length);
void DISTAN(const float* x1, const float* y1, const float* x2, const float* y2, float* d);
void CEGRAV(const float* xs, const float* ys, const int* n, float* cx, float* cy, float* area);

// ---------------------------------------------------------------- offsets
// Offsets of chains of segments and arcs (parallel arrays, marker lists). The
// result keeps arcs as arcs (an arc's offset is the concentric arc), keeps
// the chain's sense and the order of its elements, and is free of the loops
// a plain offset makes at inner corners and across narrow places: only what
// lies at the full distance from the chain remains. A closed chain (its
// closing segment is implied when the last point differs from the first)
// gives one closed chain that ends on its start; when the offset falls apart
// into several regions the largest one is given. The result starts at the
// offset of the chain's first vertex where that survives.
// Corners: where the offsets of two neighbours leave a gap they are joined
// either by an arc of the offset distance about the vertex ("round") or by
// extending both to where they meet ("sharp"; a turn of more than 120
// degrees is cut off square at the distance beyond the vertex, so that no
// point lies nearer than the distance). Sharp corners keep a polygon a
// polygon; only where a sharp corner would reach nearer than the distance to
// another part of the chain, or cross the result, does that corner stay
// round, as points on its arc (within 0.001). A turn of less than 0.01
// radians counts as no corner.
// On entry *on holds the capacity of the result arrays (points); on return
// the result's count (0 on error). A distance of 0 copies the chain; a
// negative distance offsets to the other side.
// Error codes: 0 done; 1 bad input (no element, capacity not above 0, a
// distance that is not a number); 1521 nothing is left (an inward offset
// wider than the region); 1522 the result holds more points than the
// capacity. Codes above 1 are message numbers, for callers that show them.

// The drawing offset of an open (closed 0) or closed chain: side +1 to the
// right of the direction of travel, -1 to the left; corner 1 round, 0
// sharp. Its error word is only 0 or 1 (any failure is 1).
void OFFSET(const float* xs, const float* ys, const int* n, const int* closed, const int* corner,
            const int* side, const float* dist, float* ox, float* oy, int* on, int* err);
// Closed chains: TRYOFF grows the region by the distance, TRYIFF shrinks it,
// whatever the chain's sense. Tolerance code 1 makes round corners, codes 2
// and 3 sharp ones (polygons stay polygons: what the remnant and nesting
// kernels need).
void TRYOFF(const float* dist, const float* xs, const float* ys, const int* n, float* ox,
            float* oy, int* on, int* err);
void TRYIFF(const float* dist, const float* xs, const float* ys, const int* n, float* ox,
            float* oy, int* on, int* err);

// ---------------------------------------------------------------- constructions
// Items are handed as the store keeps them: a line as 4 floats (x1, y1, x2,
// y2), an arc as 8 (radius, direction, centre x, y, start x, y, end x, y).
// Tangent circles treat lines as whole lines and arcs as whole circles; where
// several circles fit, a pick point (px, py) chooses. They answer 0, or -1
// when no circle fits.
// The circle tangent to three lines whose centre lies nearest the pick.
int geo_ar3lin(const float* l1, const float* l2, const float* l3, float px, float py, float* r,
               float* cx, float* cy);
// The circle tangent to three circles whose centre lies nearest the pick.
int geo_ta3cir(const float* a1, const float* a2, const float* a3, float px, float py, float* r,
               float* cx, float* cy);
// The circle of radius r tangent to two circles (geo_ta2cir) or to a line
// and a circle (geo_talncr) whose centre lies nearest the pick; (t1x, t1y)
// and (t2x, t2y) are where it touches the first and the second.
int geo_ta2cir(const float* a1, const float* a2, float r, float px, float py, float* cx, float* cy,
               float* t1x, float* t1y, float* t2x, float* t2y);
int geo_talncr(const float* ln, const float* arc, float r, float px, float py, float* cx, float* cy,
               float* t1x, float* t1y, float* t2x, float* t2y);
// The circle of radius r through (px, py) tangent to a line or a circle,
// the one whose centre lies nearest (qx, qy); (tx, ty) where it touches.
int geo_arptln(float r, const float* ln, float px, float py, float qx, float qy, float* cx,
               float* cy, float* tx, float* ty);
int geo_arptar(float r, const float* arc, float px, float py, float qx, float qy, float* cx,
               float* cy, float* tx, float* ty);

// Fillets of radius r between two items, each given with a pick point on the
// part of it that stays. The fillet arc (8 floats, from the first item's
// touching point to the second's) and the first and second items cut at (or
// lengthened to) their touching points, in their own direction, go to the
// caller's records. A polyline (parallel arrays, its segment nearest the pick
// takes part) comes back in new arrays (geo_ini_dll), cut at the touching
// point on the pick's side. The fillet runs smoothly from the first kept
// part into the second (at most half a turn). The "a" forms (geo_alntst, geo_afstst) fillet at
// the polyline's end nearest to the other item (the ends nearest each other
// for two polylines) whatever the pick. A full circle cannot be filleted.
// They answer 0, or -1 when no fillet of that radius fits (nothing written).
int geo_flnln(const float* l1, float p1x, float p1y, const float* l2, float p2x, float p2y,
              float r, float* arc, float* l1_out, float* l2_out);
int geo_flnar(const float* ln, float p1x, float p1y, const float* a, float p2x, float p2y, float r,
              float* arc, float* ln_out, float* a_out);
int geo_farar(const float* a1, float p1x, float p1y, const float* a2, float p2x, float p2y,
              float r, float* arc, float* a1_out, float* a2_out);
int geo_alntst(const float* ln, float p1x, float p1y, const float* xs, const float* ys, int n,
               float p2x, float p2y, float r, float* arc, float* ln_out, float** ox, float** oy,
               int* on);
int geo_flnst(const float* ln, float p1x, float p1y, const float* xs, const float* ys, int n,
              float p2x, float p2y, float r, float* arc, float* ln_out, float** ox, float** oy,
              int* on);
int geo_farst(const float* a, float p1x, float p1y, const float* xs, const float* ys, int n,
              float p2x, float p2y, float r, float* arc, float* a_out, float** ox, float** oy,
              int* on);
int geo_afstst(const float* x1, const float* y1, int n1, float p1x, float p1y, const float* x2,
               const float* y2, int n2, float p2x, float p2y, float r, float* arc, float** ox1,
               float** oy1, int* on1, float** ox2, float** oy2, int* on2);
int geo_fstst(const float* x1, const float* y1, int n1, float p1x, float p1y, const float* x2,
              const float* y2, int n2, float p2x, float p2y, float r, float* arc, float** ox1,
              float** oy1, int* on1, float** ox2, float** oy2, int* on2);
// Corners of two lines (picks on the parts that stay): a chamfer from the
// point d1 along the first line from the corner to the point d2 along the
// second (geo_chamfd), or d1 along the first at the angle (radians) between
// the chamfer and the first line (geo_chamfa); a notch is the arc of radius
// r about the corner between the points r along each line (the corner cut
// out round). The chamfer line (4 floats) or notch arc (8) and both lines cut
// there go to the caller's records. 0, or -1 for parallel lines or a cut
// that does not fit on the lines.
int geo_chamfd(const float* l1, float p1x, float p1y, const float* l2, float p2x, float p2y,
               float d1, float d2, float* chamfer, float* l1_out, float* l2_out);
int geo_chamfa(const float* l1, float p1x, float p1y, const float* l2, float p2x, float p2y,
               float d1, float angle, float* chamfer, float* l1_out, float* l2_out);
int geo_notch(const float* l1, float p1x, float p1y, const float* l2, float p2x, float p2y, float r,
              float* arc, float* l1_out, float* l2_out);

// ---------------------------------------------------------------- placing and leads
// Part coordinates to plate coordinates in place: y is negated when mirror is
// not 0, then the point is turned counter-clockwise about the origin by the
// angle whose sine and cosine are sn and cs, then moved by (x0, y0).
void geo_coordin(float x0, float y0, float sn, float cs, int mirror, float* x, float* y);
// Leads. add_inout builds the lead at the point (x, y) of a contour that runs
// along the direction (dx, dy) there, as a marker list into ox, oy (room for
// GEO_LEAD_MAX_PAIRS pairs) and its count into *on. side 1 builds a lead-in,
// which ends at the point (its first pair is the pierce point); 0 a
// lead-out, which starts there.
//
// Where the lead lies: o is the contour's orientation (+1 counter-clockwise,
// -1 clockwise) or, for a single element, the side word (+1, -1); flag tells
// which side of the contour is scrap: 0 the outside (an outer contour, or an
// element whose lead goes to the right of travel for o = +1), 1 or more the
// inside (a hole; contour numbers above 0). The lead lies to the right of the
// direction of travel when o × (flag ? -1 : +1) is positive, else to the
// left. An arc of a lead turns counter-clockwise when the lead lies to the
// left (its direction is +1), clockwise when it lies to the right.
//
// Plate leads, of length L (the pierce point of a lead-in, or the end of a
// lead-out, lies L from the contour, except kind 5):
//   1 GEO_LEAD_SQUARE    a line of length L square to the contour;
//   2 GEO_LEAD_LINE_ARC  a line square to the contour, then a quarter arc of
//                        radius L / 2 onto it (a lead-out: the arc, then the
//                        line);
//   3 GEO_LEAD_ARC       a quarter arc of radius L tangent to the contour;
//   4 GEO_LEAD_HALF_ARC  a half circle of diameter L tangent to the contour;
//   5 GEO_LEAD_CORNER    a line of length L in line with the contour: the
//                        element's own direction prolonged behind the point
//                        (lead-in) or beyond it (lead-out), for a lead at a
//                        corner.
// Kinds 1, 2 and 5 start (from the pierce point) straight, 3 and 4 with an
// arc; another kind is built as kind 1.
//
// Tube leads (flag GEO_LEAD_TUBE): the lead lies inside the contour (to the
// left of the direction for o = +1, to the right for o = -1); kinds 2 and 3
// make a quarter circle of radius L tangent to the contour at the point
// (turning with o), every other kind a line of length L square to it.
//
// The contour (xs, ys, n) is accepted for the callers and changes nothing.
// Answers 0, or -1 (nothing written) for a length not above 0 or a
// direction of zero length.
enum GeoLeadKind {
  GEO_LEAD_NONE = 0,
  GEO_LEAD_SQUARE = 1,
  GEO_LEAD_LINE_ARC = 2,
  GEO_LEAD_ARC = 3,
  GEO_LEAD_HALF_ARC = 4,
  GEO_LEAD_CORNER = 5
};
#define GEO_LEAD_TUBE (-1)
#define GEO_LEAD_MAX_PAIRS 6
int add_inout(float length, int o, float x, float y, float dx, float dy, const float* xs, const float* ys, int n,
              int kind, int side, int flag, float* ox, float* oy, int* on);

VX_END_C

// ---------------------------------------------------------------- contact travel
// How far one element travels along +x before it touches another. Every
// distance is a real touching pose, so the smallest over all element pairs of
// two outlines is their first contact. Negative distances lie behind.
VX_BEGIN_C
// The point (px, py) and the segment on the horizontal through the point:
// side 1 the point travels towards the segment (segment x - px), side 2 the
// segment travels towards the point (px - segment x). The segment's x is
// taken at the point's height held to the segment's ends; a level segment is
// met at its nearer end.
double geo_cxptsg(int side, float px, float py, float x0, float y0, float x1, float y1);
// The same for an arc (radius, direction, centre, start, end): side 1 the
// point travels, any other side the arc travels. 0 when the horizontal
// through the point misses the arc; else 1 and *d the nearest distance not
// behind by more than 0.001 (or the nearest one behind when there is none).
int geo_cxptar(int side, float px, float py, float r, int dir, float xc, float yc, float x0, float y0,
               float x1, float y1, double* d);
// A segment travelling towards an arc, touching it with its inside (an arc
// point whose tangent runs along the segment): 1 with the touching height
// and the distance (the smallest when two), 0 when there is none.
int geo_cxsgar(float x0, float y0, float x1, float y1, float r, int dir, float xc, float yc, float sx,
               float sy, float ex, float ey, float* cy, double* d);
// The first arc travelling towards the second until their circles touch at a
// point that lies on both arcs: 1 with the height and the distance (the
// smallest when several), 0 when there is none.
int geo_cxarar(float r1, int dir1, float xc1, float yc1, float sx1, float sy1, float ex1, float ey1,
               float r2, int dir2, float xc2, float yc2, float sx2, float sy2, float ex2, float ey2, float* cy,
               double* d);
VX_END_C

// ---------------------------------------------------------------- drive frame
// Turns the points (x[i], y[i]) about (px, py) so that the unit direction
// (c, s) becomes the +x axis: x' = (x - px)·c + (y - py)·s + px,
// y' = -(x - px)·s + (y - py)·c + py; n pairs into ox, oy (which may be x
// and y). Marker pairs (x at or above 1e24) and the (radius, direction) pair
// after them are copied unchanged; arc centres turn like points.
VX_BEGIN_C
void geo_rotate1(float px, float py, float c, float s, const float* x, const float* y, int n, float* ox, float* oy);
VX_END_C

// ---------------------------------------------------------------- bevel elements
// One element given as its entries: a segment as 2 (start, end), an arc as 5
// (start, (FLARC, any), (radius, direction), centre, end) or as 4 (start,
// (radius, direction), centre, end). Any other count is no element.
VX_BEGIN_C
// Crossings of two elements (up to two, into x[2], y[2], with the parameters
// t1 on the first and t2 on the second). A crossing may lie up to tol beyond
// an element's end. With extend not 0 a segment counts as its whole line and
// an arc as its whole circle (parameters then lie outside 0..1). Answers the
// count 0, 1 or 2.
int geo_cross_segm(float tol, int extend, const float* x1, const float* y1, int n1, const float* x2,
                   const float* y2, int n2, float* x, float* y, float* t1, float* t2);
// The foot of (px, py) on the element, its parameter and its distance: 1 when
// the foot lies on the element (parameter within 0..1) and the distance is
// within tol, else 0.
int geo_xptseg(float tol, float px, float py, const float* xs, const float* ys, int n, float* fx, float* fy,
               float* t, float* d);
// The point at the length s along a marker list (arcs as arcs, bevel markers
// skipped; s held to 0..length): answers the 0-based index of the pair where
// the element holding it starts (-1 for a list without an element).
int geo_divst_arc(const float* xs, const float* ys, int n, double s, float* x, float* y);
VX_END_C

// ---------------------------------------------------------------- contour editing calls
VX_BEGIN_C
// geo_xlnst, and for each crossing the 1-based number of the list's element
// it lies on (the element ending at pair k, as geo_disstr counts) into an
// allocated *seg (null when there is no crossing or seg is null).
int geo_xastst(float tol, float x1, float y1, float x2, float y2, const float* xs, const float* ys, int n,
               float** x, float** y, float** t1, float** t2, int** seg);
// 1 when the closed outline 2 lies inside the closed outline 1 without
// touching it (geo_touchP answers -1 and a point of 2 lies inside 1), else 0.
int n_insideP(const float* xs1, const float* ys1, int n1, const float* xs2, const float* ys2, int n2);
// 1 when every plain point of the list (px, py) lies inside the closed
// outline (xs, ys) (arc markers with the pair after them and bevel markers
// are passed over), 0 otherwise or when no point was tested.
int geo_instrp(const float* xs, const float* ys, int n, const float* px, const float* py, int np);
// The closed outline (5 points) of a text at (x, y): length along the angle
// (radians), height to its left. set_rect_p gives the box of the same.
void geo_rectan(float x, float y, float height, float length, float angle, float* xs, float* ys);
// The direction angle (radians, 0..2π) of a text mirrored in the line
// through (x1, y1) and (x2, y2).
double geo_get_mir_ang(float x1, float y1, float x2, float y2, double angle);
VX_END_C
