// Fuzz target of the post store's readers: the input is read as a post
// definition and as a macro file. A text that is accepted must write back to
// a text that reads to the same definition (libraries: basekit prefkit
// corekit).
#include <stdint.h>
#include <stdlib.h>

#include <string>
#include <string_view>

#include "ncpost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string err;
  ncpost::Definition d;
  if (ncpost::read_text(text, d, &err)) {
    ncpost::Definition again;
    if (!ncpost::read_text(ncpost::write_text(d), again, &err) || !(again == d)) abort();
  }
  ncpost::Macros m;
  if (ncpost::read_macros(text, m, &err)) {
    ncpost::Macros again;
    if (!ncpost::read_macros(ncpost::write_macros(m), again, &err) || !(again == m)) abort();
  }
  return 0;
}
