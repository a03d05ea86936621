// The file list of a lesson ("Tutor_files.lst"): read, written back and read
// again to the same names.
#include <cstdint>
#include <string>

#include "lessonkit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  lk::TutorFiles f;
  std::string error;
  if (lk::parse_tutor_files(std::string_view(reinterpret_cast<const char*>(data), size), f, error)) {
    lk::TutorFiles again;
    if (!lk::parse_tutor_files(lk::tutor_files_text(f), again, error) || again.models != f.models ||
        again.orders != f.orders)
      __builtin_trap();
  }
  return 0;
}
