// The lesson journal: its text read as playback reads it, and written back.
#include <cstdint>
#include <string>

#include "journal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lk::Journal j;
  std::string error;
  if (lk::parse_journal(std::string_view(reinterpret_cast<const char*>(data), size), j, error)) {
    lk::Journal again;
    if (!lk::parse_journal(lk::journal_text(j), again, error) || !(again.events == j.events)) __builtin_trap();
  }
  return 0;
}
