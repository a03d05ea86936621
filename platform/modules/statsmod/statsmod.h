// The Info module (APP_INFO): the library loads with the program
// and its module object registers with the core. The module itself is not
// built yet: entering it says so and goes back to the Start module.
#pragma once
#include "vexo_types.h"

VX_BEGIN_C
// Empty entry: the module switch calls it; it only binds the library.
void InfoApp(void);
VX_END_C
