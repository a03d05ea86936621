// Allocation functions handed in by the program (basekit's by default).
#include "basekit.h"
#include "planekit.h"
#include "planekit_internal.h"

namespace pk_mem {
PkMalloc g_malloc = utl_malloc;
PkRealloc g_realloc = utl_realloc;
PkFree g_free = utl_free;
}  // namespace pk_mem

extern "C" void geo_ini_dll(PkMalloc m, PkRealloc r, PkFree f) {
  if (m) pk_mem::g_malloc = m;
  if (r) pk_mem::g_realloc = r;
  if (f) pk_mem::g_free = f;
}

extern "C" void geo_exit_dll(void) {
  pk_mem::g_malloc = utl_malloc;
  pk_mem::g_realloc = utl_realloc;
  pk_mem::g_free = utl_free;
}
