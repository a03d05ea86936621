// Memory functions handed to every library, with a fault switch for tests.
#include <cstdlib>

#include "basekit.h"
#include "basekit_internal.h"

namespace {
long g_alloc_fault = -1; // allocations left before the next one fails
bool fault_now() {
  if (g_alloc_fault < 0) return false;
  if (g_alloc_fault == 0) {
    g_alloc_fault = -1;
    return true;
  }
  --g_alloc_fault;
  return false;
}
}  // namespace

void bk_set_alloc_fault(long after) { g_alloc_fault = after; }

extern "C" {

void* utl_malloc(size_t size) {
  if (fault_now()) return nullptr;
  return std::malloc(size ? size : 1);
}

void* utl_calloc(size_t count, size_t size) {
  if (fault_now()) return nullptr;
  return std::calloc(count ? count : 1, size ? size : 1);
}

void* utl_realloc(void* block, size_t size) {
  if (fault_now()) return nullptr;
  return std::realloc(block, size ? size : 1);
}

void utl_free(void* block) { std::free(block); }

void NoMem(const char* tag) {
  printc_f_dbg("No memory: %s", tag ? tag : "?");
  bk::ui_host().message(0, u"No memory: " + bk::from_utf8(tag ? tag : "?"));
}

}  // extern "C"
