// Accessors over the Tubes module's tube callback table (basekit's
// tube_get_cb_item). Every argument is passed by reference; values are
// handed to the kernel in single precision, sections, operations, shapes and
// loops counted from 1 (the Tubes module counts from 0 and works in double
// precision). A missing slot, or a negative tube or shape number, answers the
// "missing" value (-1, or 0 where the kernel reads a count or a number) and
// writes no output.
#ifndef VEXO_TUBEACCESS_H
#define VEXO_TUBEACCESS_H
#include "basekit.h"

VX_BEGIN_C
// Name buffers: length is the buffer's capacity in units (terminator
// included); a length below 1 writes nothing.
int NC_tub_get_current_name(wchar16* name, int length);
int TUB_GET_CURRENT_NAME(wchar16* name, const int* length, int* r);
int TUB_INIT(const wchar16* name, const int* length, int* t);
int TUB_GET_NAME(const int* k, wchar16* name, const int* length);
int TUB_GET_DRILL_DIA(const int* t, float* v);
int TUB_GET_PLASMA_KERF(const int* t, float* v);
int TUB_GET_LEADIN_PLASMA_LENGTH(const int* t, float* v);
int TUB_GET_LEADOUT_PLASMA_LENGTH(const int* t, float* v);
int TUB_GET_LEADIN_MILL_LENGTH(const int* t, float* v);
int TUB_GET_LEADOUT_MILL_LENGTH(const int* t, float* v);
int TUB_GET_SHAPE_WELD_CLEAR(const int* t, float* v);
int TUB_GET_TUBE_CHANGE_CLEAR(const int* t, float* v);
int TUB_GET_WALL_THICKNESS(const int* t, float* v);
int TUB_GET_SHAPE_PLASMA_TO_MILL_OFF(const int* t, float* v);
int TUB_GET_PLASMA_DIR(const int* t, int* r);
int TUB_GET_MILL_DIR(const int* t, int* r);
int TUBE_GET_WELD_DIR(const int* t, int* r);
int TUB_GET_NUM_SECTIONS(const int* t, int* n);
int TUB_GET_SECTION_DATA(const int* t, const int* i, float* a, float* b);
int TUB_GET_TUBE_PARAMS(const int* t, const int* type, float* f1, int* i1, float* f2, int* i2, float* f3, int* i3,
                        float* f4, float* f5);
int TUB_GET_SHAPE_OFFS(const int* s, const int* type, int* k, float* v);
int TUB_GET_NUM_SHAPES_IN_TUBE(const int* t, int* n);
int TUB_CUT_GET_NUM_OPER(const int* t, int* n);
int TUB_GET_SHAPE_OBJ(const int* t, const int* i, int* s);
int TUB_CUT_GET_SHAPE_OBJ(const int* t, const int* i, int* s);
int TUB_CUT_GET_SHAPE_NAME(const int* t, const int* a, wchar16* name, const int* b);
int TUB_CUT_GET_OPER_TYPE(const int* t, const int* i, int* type);
int TUB_GET_PATTERN_LOC(const int* s, float* x, float* y);
int TUB_GET_SHAPE_LOC(const int* s, float* x, float* y, int* k);
int TUB_GET_SHAPE_ORIENT(const int* s, float* a, int* k);
int TUB_GET_SHAPE_CUT_DATA(const int* s, int* c1, int* c2, int* c3, int* c4);
int TUB_GET_NUM_LOOPS(const int* s, int* n);
int TUB_GET_SHAPE_CURVE(const int* s, const int* i, int* c, int* n, int* kind);
// x, y hold n points (x[0..n-1]).
int TUB_CONVERT_SHAPE(const int* c, const int* n, float* x, float* y);
int TUBE_END(const int* t);
int TUB_SET_CURRENT_NAME(const wchar16* name, const int* length);
// xo, yo hold *no points on entry (their capacity); *no is the count after.
// The unfolded points are refused (err 1, result -1) when the Tubes module
// answers more than that capacity.
int TUB_UNFOLD_SHAPE(const int* t, const int* s, const int* type, const float* sa, const float* sb, const int* ns,
                     const float* x, const float* y, const int* n, float* xo, float* yo, int* no, int* kind, int* u,
                     int* err);
int TUB_GET_RAD(const float* x, const float* sa, const float* sb, const int* n, float* r);
int GET_NPTS_1(const float* x, const float* y, const int* n, int* m);
// The tolerance switch of point conversion: 0 coarse while a loop is
// converted, 1 back to normal; answers the switch in force before.
int CHTOL(const int* v);
void START_ENDCUT(void* a, void* b, void* c, void* d, void* e);
// Makes name the current tube; 1 when the Tubes module does not know it.
int nc_select_tube(const wchar16* name);
VX_END_C
#endif
