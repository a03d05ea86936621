// Fuzz target of the information file reader (the Info folder's INFO.VXO):
// a record read is written back and must read back the same.
#include <stdlib.h>

#include <string_view>

#include "inforecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KrnInfoRecord r;
  int line = 0;
  if (!inforec::parse(std::string_view(reinterpret_cast<const char*>(data), size), r, &line)) return 0;
  if (int(r.fields.size()) > kInfoMaxFields) abort();
  for (const KrnInfoField& f : r.fields)
    if (f.key.empty() || f.key.size() > kInfoKeyMax || f.label.size() > kInfoLabelMax || !inforec::value_ok(f.value))
      abort();
  KrnInfoRecord again;
  if (!inforec::parse(inforec::format(r), again) || !(again == r)) abort();
  return 0;
}
