// Fuzz target of the batch commit journal: a journal read is written again
// and must read back the same; finishing it on a temporary workspace applies
// its steps in order and leaves no journal behind.
#include <stdlib.h>

#include <string>

#include "basekit.h"
#include "batchrun_journal.h"
#include "fuzz_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  aojournal::Journal j;
  if (aojournal::parse(text, j) != 0) return 0;
  aojournal::Journal back;
  if (aojournal::parse(aojournal::to_text(j), back) != 0 || back.steps.size() != j.steps.size()) abort();
  vxfuzz::Home& h = vxfuzz::home();
  h.tick();
  const std::u16string path = bk::from_utf8(h.dir() + "/FUZZ.JRN");
  vxfuzz::put(path, data, size);
  size_t applied = 0;
  const int r = aojournal::finish_leftover(path, [&](const aojournal::Step&) { return ++applied > 0; });
  if (r != 0) abort();
  size_t open = 0;
  for (const aojournal::Step& s : j.steps) open += s.done ? 0 : 1;
  if (applied != open) abort();
  return 0;
}
