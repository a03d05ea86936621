// Fuzz target of the nesting-instance reader: any text is read; an accepted
// instance keeps every count and coordinate inside the reader's limits
// (libraries: packmod orderstore shapestore basekit prefkit planekit corekit).
#include <stdint.h>
#include <stdlib.h>

#include <cmath>
#include <string>
#include <string_view>

#include "nest_instance.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  packmod::Instance inst;
  std::string err;
  if (!packmod::read_instance(text, &inst, &err)) return 0;
  if (!(inst.strip_height > 0) || inst.items.empty()) abort();
  long copies = 0;
  for (const packmod::InstanceItem& it : inst.items) {
    if (it.demand < 0 || it.demand > packmod::kInstanceMaxDemand || it.outer.size() < 3) abort();
    copies += it.demand;
    for (const packmod::InstancePoint& p : it.outer)
      if (!(std::fabs(p.x) <= packmod::kInstanceMaxCoord) || !(std::fabs(p.y) <= packmod::kInstanceMaxCoord)) abort();
  }
  if (copies > packmod::kInstanceMaxCopies) abort();
  return 0;
}
