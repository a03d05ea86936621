// Fuzz target of the model file reader (also needs partkit): the input becomes
// a model file of a temporary workspace, read as the current model and as the
// model summary; a model read is written back and read again.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "basekit.h"
#include "partkit.h"

namespace {

const std::string& workspace() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/vexo5-fuzz-model-XXXXXX";
    const char* d = mkdtemp(tmpl);
    if (d) setenv("VEXO5_HOME", d, 1);
    return std::string(d ? d : "/tmp");
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = workspace() + "/FUZZ.mod";
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size > 0) fwrite(data, 1, size, f);
  fclose(f);
  VexoModel m;
  if (partkit::read_file(bk::from_utf8(path), m) == 0) {
    for (const auto& p : m.parts) {
      float x0, y0, x1, y1;
      p->limits(&x0, &y0, &x1, &y1);
      (void)p->getPartPerim();
    }
    const std::string copy = workspace() + "/COPY.mod";
    if (partkit::write_file(bk::from_utf8(copy), m)) {
      VexoModel again;
      if (partkit::read_file(bk::from_utf8(copy), again) != 0) abort();
    }
  }
  return 0;
}
