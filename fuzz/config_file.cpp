// The configuration file (CONFIG.VXO): read without making its folders, so
// that a mutated path never creates a folder outside the workspace.
#include "fuzz_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxfuzz::Home& h = vxfuzz::home();
  h.tick();
  const std::u16string path = bk::from_utf8(h.dir() + "/FUZZCONF.VXO");
  vxfuzz::put(path, data, size);
  bk::config_file_entries(path);
  return 0;
}
