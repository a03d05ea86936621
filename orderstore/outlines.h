// Placed outlines, the plate outline and the nested-plate frame, the box
// database of the parts display and the plate-size holder.
//
// Every outline a function hands out is a fresh copy from utl_malloc that the
// caller frees with utl_free; the order's own lists are never changed by a
// query. "Spare" arrays have room for the count plus 10 points (or values),
// the others for exactly the count. Positions i and j count from 0, numbers n
// and m (the by-reference entries) from 1; k is a contour index from 0
// (0 the outer contour, 1 onward the holes).
//
// Placing a contour at a placement's pose (xin, yin, angin, mirin): y is
// negated when mirrored, then the point is turned by the angle about the
// origin and moved by the insertion point; the last point is set to the first
// and a mirrored outline is reversed so that it keeps its sense of rotation.
//
// A placement places a unique part when its locin is above 0, otherwise the
// group numbered locgin. A position, part, group, member or contour that does
// not exist gives a count of 0 and no array (and leaves box outputs as they
// were), with or without an order.
#pragma once
#include "vexo_types.h"

VX_BEGIN_C

// ---------------------------------------------------------------- placed outlines
// Nesting contour k of placement i placed on the plate (the group outline,
// whatever k is, for a group placement); spare. -1 without an order.
int ord_getpin(int i, int k, RealPoint** pts);
// The same as two float arrays (count + 10 values each) and the count;
// nothing at all for i < 0.
void ord_getpin_2(int i, int k, float** x, float** y, int* n);
// The same contour unplaced (part or group coordinates), closed; spare.
int ord_getpin_up(int i, int k, RealPoint** pts);
// Box of the placed outline.
void ord_getpin_lim(int i, int k, float* xmin, float* ymin, float* xmax, float* ymax);
// Stored contour k (arcs kept) of placement i's unique part, placed; spare.
// 0 for a group placement.
int ord_getpan(int i, int k, RealPoint** pts);
// Nesting contour k of unique part i moved by its box-database offset (by 0,
// 0 while there is no box database): two arrays and the count, or one spare
// RealPoint array.
void ord_getpup(int i, int k, float** x, float** y, int* n);
void ord_getpup_pol(int i, int k, RealPoint** pts, int* n);
// Box of nesting contour k of unique part i (unplaced, no offset) and its
// signed area (positive counter-clockwise).
void n_getpup_lim(int i, int k, float* xmin, float* ymin, float* xmax, float* ymax, float* area);
// The drive outline placed at the pose of the driven placement (ndrive);
// exactly the count; 0 and no array when no part is driven.
int ord_getdrv(RealPoint** pts);
int ord_getdrv_2(float** x, float** y);
// Box of the placed drive outline; nothing written while no part is driven.
void ord_getdrv_lim(float* xmin, float* ymin, float* xmax, float* ymax);
// Nesting contour k of the unique part of member j of the group placed by
// placement i, in plate coordinates; exactly the count; 0 when placement i
// places no group.
int ord_getgrp(int i, int j, int k, RealPoint** pts);
int ord_getgrp_2(int i, int j, int k, float** x, float** y);
// Over all placements: the largest point count of any contour they place and
// the total of those counts; answers the placement count.
int n_get_maxnp(int* max, int* total);
// The same over the nesting contours of all unique parts; answers the unique-
// part count, or 0 as soon as a part or one of its contours is missing.
int n_get_maxnp_uniq(int* max, int* total);
// Placement i: answers the point count of its outer contour (of the group
// outline for a group); *total the sum over its contours, *inner its number
// of holes (left as it was for a group). 0 for a placement that places nothing.
int n_get_maxns(int i, int* total, int* inner);

// ---------------------------------------------------------------- plate outline and frame
// The caller's arrays hold at least ord_get_nopl() (ord_inq_nplt()) points.
// Without an order the count is 0 and nothing is written.
void ord_getopl(float* x, float* y, int* n, float* xmin, float* ymin, float* xmax, float* ymax);
void ord_getoplP(RealPoint* pts, int* n, float* xmin, float* ymin, float* xmax, float* ymax);
void ord_getopl_lim(float* xmin, float* ymin, float* xmax, float* ymax);
void ord_get_plt(float* x, float* y, int* n);
void ord_get_pltP(RealPoint* pts, int* n);
void ord_getplt_lim(float* xmin, float* ymin, float* xmax, float* ymax);
// Sets the plate outline (the order keeps a copy).
void ord_setopl(const float* x, const float* y, int n);
void ord_setopl_p(const RealPoint* pts, int n);
// Sets the nested-plate frame to the n points.
void ord_build_plate(const float* x, const float* y, int n);
// The rectangle (0, 0), (0, h), (w, h), (w, 0), (0, 0) into pts[5] (x[5],
// y[5]); with set 1 it also becomes the plate outline.
void n_boxplt(float w, float h, RealPoint* pts, int set);
void n_boxplt_2(float w, float h, float* x, float* y, int set);
// Builds the nested-plate frame from the plate outline: in the nest module
// (2107) with two heads or more the rectangle the heads share, with heads -1
// one head's strip (ord_divgrx), otherwise the plate outline offset inward by
// d (outward for d < 0) with its arcs turned into points.
void ord_addplt(float d, int module);
// Rectangle of one head's strip into x[5], y[5] and *n = 5. The head values
// of the order are read as whole numbers of strips; a value below 1 counts as
// one strip.
void ord_divgrx(float d, float* x, float* y, int* n);

// ---------------------------------------------------------------- box database
// Boxes and drawing offsets of the unique parts in the parts display, entry i
// for unique part i.
void n_alloc_boxdb(int count);
void n_free_boxdb(void);
// Builds the database for the unique parts of the current order and sets
// each part's enclosing radius.
void ord_boxpar(void);
void n_set_boxdb(int i, float xmin, float ymin, float xmax, float ymax);
// Box values and offsets of entry i; 0 outside the database.
float n_xmipa(int i);
float n_ymipa(int i);
float n_xmapa(int i);
float n_ymapa(int i);
// The offset array (null while there is no database); entries count from 0.
RealPoint* get_up(void);
float n_xup(int i);
float n_yup(int i);
void n_set_xup(int i, float x, float y);
// Number of entries of the box database (0 without one).
int n_boxdb_count(void);
// Smallest minima and largest maxima over the entries (nothing written for
// an empty database).
void n_get_boxdb_size(float* xmin, float* ymin, float* xmax, float* ymax);
// Sum of the boxes' areas; 0 when empty.
float n_get_boxdb_sq(void);

// ---------------------------------------------------------------- plate-size holder
void ord_set_plate_size(float x, float y);
// Sizes from the box of the plate outline: its largest x and largest y.
void n_frm(void);
float ord_get_xplate(void);
float ord_get_yplate(void);
// Sizes from the plate outline (as n_frm) and the plate utilisation u
// (percent) kept with them; a value that is not a number keeps none.
void ord_set_plate_util_db(float u);
// The utilisation kept by ord_set_plate_util_db into *u: 1 when one is kept
// (for the order in memory), else 0 and *u = 0.
int ord_get_plate_util_db(float* u);
// Forgets the kept utilisation (the order it belongs to is freed).
void ord_forget_plate_util_db(void);

// ---------------------------------------------------------------- by-reference entries
// A counting call (…_NUM) computes the outline into a one-outline cache and
// answers its count; the fetching call copies it when the cache holds the
// same outline (same numbers and contour), else computes it anew, and then
// empties the cache. At most the cached count of points is copied, and
// *count tells how many were.
int GETPIN_NUM(int* n, int* k, int* count);
void GETPIN(int* n, int* k, float* x, float* y, int* count);
void GETPIN_UP(int* n, int* k, float* x, float* y, int* count);
void GETPIN_LIM(int* n, int* k, float* xmin, float* ymin, float* xmax, float* ymax);
int GETPUP_NUM(int* n, int* k, int* count);
void GETPUP(int* n, int* k, float* x, float* y, int* count);
void GETPUP_LIM(int* n, int* k, float* xmin, float* ymin, float* xmax, float* ymax, float* area);
int GETDRV_NUM(int* count);
void GETDRV(float* x, float* y, int* count);
void GETDRV_LIM(float* xmin, float* ymin, float* xmax, float* ymax);
int GETGRP_NUM(int* n, int* m, int* k, int* count);
void GETGRP(int* n, int* m, int* k, float* x, float* y, int* count);
int GET_MAX_NP(int* max);
int GET_MAX_NSUM(int* n, int* total, int* inner);
int GETNOPL(int* n);
void GETOPL(float* x, float* y, int* n, float* xmin, float* ymin, float* xmax, float* ymax);
void GETOPL_LIM(float* xmin, float* ymin, float* xmax, float* ymax);
void GETPLT(float* x, float* y, int* n);
void GETPLT_LIM(float* xmin, float* ymin, float* xmax, float* ymax);
void ADDPLT(float* d, int* module);

VX_END_C
