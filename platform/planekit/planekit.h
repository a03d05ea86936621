// planekit: plane geometry on float pairs and marker lists.
#pragma once
#include <stddef.h>

#include "vexo_types.h"

VX_BEGIN_C

typedef void* (*PkMalloc)(size_t);
typedef void* (*PkRealloc)(void*, size_t);
typedef void (*PkFree)(void*);
// The allocation functions of every array planekit hands out.
void geo_ini_dll(PkMalloc m, PkRealloc r, PkFree f);

VX_END_C
