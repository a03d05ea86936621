// The order module (APP_ORDER): the library loads with the program and its
// module object registers with the core (see ordmodule.h).
#pragma once
#include "vexo_types.h"

VX_BEGIN_C
// The module switch calls it; it only binds the library.
void Order(void);
VX_END_C
