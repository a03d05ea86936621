// Calls of the order database into neighbouring pieces that are still being
// built (the cutting list, the lead and default values, the placed
// outlines, the geometry store's item records and plane geometry). Each is
// declared here under its own name with a minimal body in
// pending_calls.cpp; when the real function lands it takes the declaration
// to its own header (included below) and its minimal body is removed.
#pragma once
#include "basekit.h"
#include "geoitem.h"
#include "planekit.h"
#include "shapestore.h"

VX_BEGIN_C

// ---- cutting list
// Appends one record; answers the record array.
RealPoint* cut_listxy(float x, float y);
// Number of records of the current cutting list (0 without one).
int cut_inq_npct(void);
// The record array itself (null without a list).
RealPoint* cut_get_ct_list(void);
// Frees the current cutting list.
void cut_freect(void);
// Starts a new list with its eight-record prologue at (x, y); a negative flag
// takes the order's start point instead.
void ini_cutlst(float x, float y, int flag);
// Sets x (which 0) or y of record i; answers the array, null without a list.
RealPoint* cut_cxyct(int i, int which, float v);
// Replaces the nested part number old_n by new_n in every section.
void cut_lincxy(int new_n, int old_n);
// Last head block before record n: its index (0 none) and values.
int cut_before_h(int flag, int n, int* heads, int* below, float* distance);

// ---- information references of settings
// Resolves a value above 10000 that names an application-information value.
int get_info_def(float* v, int mode, int* found, int inch);

// ---- placed outlines
// The drive outline placed at the driven placement's pose; a new array
// (utl_malloc) and its count, 0 and no array when no part is driven.
int ord_getdrv(RealPoint** pts);

VX_END_C
