// The tube NC kernel: the cut operations of the current tube become records
// of the current cutting list, in developed coordinates (x along the tube,
// y the rotary axis in the post's units). Every argument by reference,
// numbering from 1 as the other numeric kernels.
#ifndef VEXO_TUBES_FORT_H
#define VEXO_TUBES_FORT_H
#include "vexo_types.h"

VX_BEGIN_C
// Kernel constants (control marker, mm per inch); sets the tolerance code 2.
void TAPE_VALUES(const int* v);
// err: 0 done, 1 writing a loop failed, 2 the Tubes module refused the tube,
// 3 a lead could not be built, -1 no current tube or the tube is unknown,
// -3 a loop has no curve or no points.
void TUBES(int* err);
// Rotary units per revolution from the post (group 17: mode, units, factor).
void UNITS_PER_REV(const float* d, float* units, int* mode, float* factor);
void SEND_TUBE_COMMAND(const int* type, const int* t, const int* s, const float* L, const float* units,
                       const int* c1, const float* sa, const float* sb, const int* ns, const int* kind);
void SEND_LOOP_TO_TAPE(const int* t, const int* s, const float* units, const float* p1, const float* sa,
                       const float* sb, const int* ns, const float* x, const float* y, const int* n, int* counter,
                       float* last_x, float* last_a, const float* p8, const int* kind, int* err);
// Rotary coordinate of a point; answers -1 (out 0) when the tube's radius or
// the units are not usable.
int TUB_GET_TAPE_ANGLE(const float* a, const float* x, const float* offset, const float* units, const int* c1,
                       const float* sa, const float* sb, const int* ns, const int* kind, float* out);
// Offset correction of a closed loop; xo, yo hold *no points on entry, *no
// is the count after (0 when no corner could be corrected).
void CORRECT_TUB_OFF(const int* c1, const float* sa, const float* sb, const int* ns, const int* side,
                     const float* offset, const float* x, const float* y, const int* n, float* xo, float* yo, int* no,
                     int* err);
void GET_SEG_TUB_OFF(const int* q, const float* sa, const float* sb, const int* ns, const float* offset,
                     const int* side, const float* ax, const float* ay, const float* bx, const float* by, float* ux,
                     float* uy, float* da, float* db);
void GET_DELTA_TUB_OFF(const int* q, const float* sa, const float* sb, const int* ns, const float* offset,
                       const float* x, const float* y, float* delta);
VX_END_C

// The points per layer the kernel makes room for on a circle loop of radius
// r cut in steps of step: the circle's segment count rounded to a multiple
// of 4, plus 4; 0 when r or step is not usable.
int tube_circle_points(float r, float step);
#endif
