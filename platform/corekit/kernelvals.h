// What the numeric kernels ask of the core, every argument by reference:
// the unit flag, the current tool code, default reals, messages and the
// loaded post's table values.
#ifndef VEXO_KERNELVALS_H
#define VEXO_KERNELVALS_H
#include "vexo_types.h"

VX_BEGIN_C
// 1 millimetres, 2 inches (from the user's unit system; mm until chosen).
int FGET_MILIM(void);
// The tool code of the records being written (kept for the NC writer).
void FSET_INTOOL(const int* code);
int FGET_INTOOL(void);
// Default real k: the user's real k.
float GET_DEFREAL(const int* k);
// Shows message n on the message line.
void MESSAGE(const int* n);
// Item of a table of the loaded post, as integer or real (0 when missing).
int INQ_COM_INT_VAL(const int* table, const int* item);
float GET_COM_REAL_VAL(const int* table, const int* item);
VX_END_C
#endif
