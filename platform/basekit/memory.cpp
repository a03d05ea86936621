// Memory functions handed to every library, with a fault switch for tests.
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

#include "basekit.h"
#include "basekit_internal.h"
#include "bigmem.h"

namespace {
constexpr size_t kLargePage = size_t(2) << 20;
// The size of a big block as mapped: whole large pages.
size_t big_mapped(size_t size) { return (size + kLargePage - 1) / kLargePage * kLargePage; }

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

void* utl_big_alloc(size_t size) {
  if (size < kLargePage) return std::malloc(size ? size : 1);
  const size_t whole = big_mapped(size);
  if (whole < size || whole + kLargePage < whole) return nullptr;  // too large to round up
  // One large page more than needed, so that the block can start on a
  // large page; the pieces before and after it go back at once.
  void* raw = mmap(nullptr, whole + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const uintptr_t at = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t start = (at + kLargePage - 1) / kLargePage * kLargePage;
  if (start > at) munmap(raw, start - at);
  if (start + whole < at + whole + kLargePage)
    munmap(reinterpret_cast<void*>(start + whole), at + kLargePage - start);
  void* block = reinterpret_cast<void*>(start);
#ifdef MADV_HUGEPAGE
  madvise(block, whole, MADV_HUGEPAGE);
#endif
  return block;
}

void utl_big_free(void* block, size_t size) {
  if (!block) return;
  if (size < kLargePage) {
    std::free(block);
    return;
  }
  munmap(block, big_mapped(size));
}

void NoMem(const char* tag) {
  printc_f_dbg("No memory: %s", tag ? tag : "?");
  bk::ui_host().message(0, u"No memory: " + bk::from_utf8(tag ? tag : "?"));
}

}  // extern "C"
