// Fuzz target of the model file reader (also needs partkit): the input becomes
// a model file of a temporary workspace, read as the current model and as the
// model summary; a model read is written back and read again.
#include <stdlib.h>

#include <string>

#include "basekit.h"
#include "fuzz_home.h"
#include "partkit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxfuzz::Home& h = vxfuzz::home();
  h.tick();
  const std::u16string path = bk::from_utf8(h.dir() + "/FUZZ.mod");
  vxfuzz::put(path, data, size);
  VexoModel m;
  if (partkit::read_file(path, m) == 0) {
    for (const auto& p : m.parts) {
      float x0, y0, x1, y1;
      p->limits(&x0, &y0, &x1, &y1);
      (void)p->getPartPerim();
    }
    const std::string copy = h.dir() + "/COPY.mod";
    if (partkit::write_file(bk::from_utf8(copy), m)) {
      VexoModel again;
      if (partkit::read_file(bk::from_utf8(copy), again) != 0) abort();
    }
  }
  return 0;
}
