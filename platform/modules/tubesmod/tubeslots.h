// The signatures of the Tubes module's slots in basekit's tube callback table.
// Values cross in double precision, numbers of sections, shapes and loops
// from 0; name buffers carry their capacity in units (terminator included).
#ifndef VEXO_TUBESLOTS_H
#define VEXO_TUBESLOTS_H
#include "basekit.h"

VX_BEGIN_C
typedef int (*TubSlotName)(const int* one, wchar16* name, int cap);             // 1: current tube's name
typedef int (*TubSlotInit)(const int* one, const wchar16* name);                 // 2, 37: tube number / make current
typedef int (*TubSlotGetName)(const int* k, wchar16* name, int cap);             // 3
typedef int (*TubSlotReal)(const int* t, double* v);                             // 4..13
typedef int (*TubSlotOfTube)(const int* t);                                      // 14..17, 23, 24, 33, 36
typedef int (*TubSlotSection)(const int* t, int i, double* a, double* b);       // 18
typedef int (*TubSlotParams)(const int* t, int type, double* f1, int* i1, double* f2, int* i2, double* f3,
                             int* i3, double* f4, double* f5, double* spare);    // 21
typedef int (*TubSlotShapeOffs)(const int* s, int type, int* k, double* v);     // 22
typedef int (*TubSlotIndexed)(const int* t, int i);                              // 25, 26, 28
typedef int (*TubSlotShapeName)(const int* t, int a, wchar16* name, int b);     // 27
typedef int (*TubSlotXY)(const int* s, double* x, double* y);                    // 29
typedef int (*TubSlotXYK)(const int* s, double* x, double* y, int* k);           // 30
typedef int (*TubSlotOrient)(const int* s, double* a, int* k);                   // 31
typedef int (*TubSlotCutData)(const int* s, int* c1, int* c2, int* c3, int* c4); // 32
typedef int (*TubSlotCurve)(const int* s, int i, int* c, int* n, int* kind);     // 34
typedef int (*TubSlotConvert)(const int* c, int n, double* x, double* y);        // 35: x, y hold n
// 38: *no holds the capacity of xo, yo on entry and the count on return.
typedef int (*TubSlotUnfold)(const int* t, int s, int type, const double* sa, const double* sb, int ns,
                             const double* x, const double* y, int n, double* xo, double* yo, int* no, int* kind,
                             int* u, int* err);
typedef int (*TubSlotRad)(const int* one, double x, const double* sa, const double* sb, int n, double* r);  // 39
typedef int (*TubSlotNpts)(const int* one, double tol, int module, const double* x, const double* y, const int* n,
                           int* m);  // 41
VX_END_C
#endif
