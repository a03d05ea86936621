// Fuzz target of a stopped batch run's record in a list's state file (the
// block after the settings' "END"): a record read is written again and must
// read back the same. Input as UTF-8 text and as UTF-16LE.
#include <stdlib.h>

#include <string>

#include "basekit.h"
#include "run_state_text.h"

namespace {

void check(const std::u16string& text) {
  runstate::RunState s;
  if (runstate::parse_text(text, s) != 0) return;
  runstate::RunState back;
  if (runstate::parse(runstate::to_lines(s), back) != 0 || !(back == s)) abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 100000) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  check(bk::from_utf8(bytes));
  std::u16string wide;
  for (size_t i = 0; i + 1 < size; i += 2) wide.push_back(char16_t(data[i] | (data[i + 1] << 8)));
  check(wide);
  return 0;
}
