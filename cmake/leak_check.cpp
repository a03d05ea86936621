// Leaks blocks of the project's own memory functions on purpose: the sanitizer
// run, with its suppressions of outside libraries, must still report them
// (the test passes only on LeakSanitizer's report naming this function).
#include <cstdio>
#include <cstring>

#include "basekit.h"

// Blocks whose addresses are kept nowhere once the function returns.
__attribute__((noinline)) void leaked_on_purpose(int n) {
  for (int k = 0; k < n; ++k) {
    auto* block = static_cast<char*>(utl_malloc(96));
    if (block) std::memset(block, k, 96);
  }
}

// Overwrites the stack the blocks' addresses passed through.
__attribute__((noinline)) int scrub() {
  volatile char room[4096];
  for (char& c : const_cast<char(&)[4096]>(room)) c = 0;
  return room[17];
}

int main() {
  leaked_on_purpose(8);
  std::printf("eight blocks left without an owner (%d)\n", scrub());
  return 0;
}
