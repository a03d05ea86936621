// The order print module (APP_PRINTORD): the library loads with the program
// and its module object registers with the core.
#pragma once
#include "vexo_types.h"

VX_BEGIN_C
// Empty entry: the module switch calls it; it only binds the library.
void PrintOrd(void);
VX_END_C
