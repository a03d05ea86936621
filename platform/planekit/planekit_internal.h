#pragma once
#include "planekit.h"

namespace pk_mem {
extern PkMalloc g_malloc;
extern PkRealloc g_realloc;
extern PkFree g_free;
}  // namespace pk_mem
