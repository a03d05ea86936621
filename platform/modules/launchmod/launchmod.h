// The Start module (id 2102): the screen the program opens with.
#pragma once
#include "vexo_types.h"

VX_BEGIN_C
// Empty entry: calling it binds the library to the program.
void Start(void);
VX_END_C
