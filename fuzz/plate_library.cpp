// Fuzz target of the plates and remnants library reader: the input becomes a
// library file of a temporary workspace; a library read is written back and
// read again, and every entry's outline is handed out.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "basekit.h"
#include "plates.h"

namespace {

const std::string& workspace() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/vexo5-fuzz-plates-XXXXXX";
    const char* d = mkdtemp(tmpl);
    if (d) setenv("VEXO5_HOME", d, 1);
    return std::string(d ? d : "/tmp");
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = workspace() + "/FUZZ.VXO";
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size > 0) fwrite(data, 1, size, f);
  fclose(f);
  int kind = -1;
  std::vector<PlateEntry> list;
  if (plates::read_file(bk::from_utf8(path), kind, list) == 0) {
    const std::string copy = workspace() + "/COPY.VXO";
    if (plates::write_file(bk::from_utf8(copy), kind, list)) {
      int k2 = -1;
      std::vector<PlateEntry> again;
      if (plates::read_file(bk::from_utf8(copy), k2, again) != 0 || k2 != kind || again.size() != list.size())
        abort();
    }
  }
  return 0;
}
