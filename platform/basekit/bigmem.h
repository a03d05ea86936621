// Working memory of many megabytes that a library uses within one call:
// blocks of 2 MB and more are asked of the system in large pages where it
// offers them (filling fresh memory a small page at a time costs more than
// the work done in it).
#pragma once
#include <stddef.h>

#include <new>
#include <vector>

extern "C" {
// A block of size bytes; null on failure. Given back with utl_big_free and
// the same size.
void* utl_big_alloc(size_t size);
void utl_big_free(void* block, size_t size);
}

namespace bk {

// An allocator for the working lists of one call (utl_big_alloc).
template <class T>
struct BigAlloc {
  using value_type = T;
  BigAlloc() = default;
  template <class U>
  BigAlloc(const BigAlloc<U>&) noexcept {}
  T* allocate(size_t n) {
    if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
    void* p = utl_big_alloc(n * sizeof(T));
    if (!p) throw std::bad_alloc();
    return static_cast<T*>(p);
  }
  void deallocate(T* p, size_t n) noexcept { utl_big_free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const BigAlloc<U>&) const noexcept {
    return true;
  }
};
template <class T>
using WorkList = std::vector<T, BigAlloc<T>>;

}  // namespace bk
