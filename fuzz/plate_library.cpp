// Fuzz target of the plates and remnants library reader: the input becomes a
// library file of a temporary workspace; a library read is written back and
// read again, and every entry's outline is handed out.
#include <stdlib.h>

#include <string>

#include "basekit.h"
#include "fuzz_home.h"
#include "plates.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxfuzz::Home& h = vxfuzz::home();
  h.tick();
  const std::u16string path = bk::from_utf8(h.dir() + "/FUZZ.VXO");
  vxfuzz::put(path, data, size);
  int kind = -1;
  std::vector<PlateEntry> list;
  if (plates::read_file(path, kind, list) == 0) {
    const std::string copy = h.dir() + "/COPY.VXO";
    if (plates::write_file(bk::from_utf8(copy), kind, list)) {
      int k2 = -1;
      std::vector<PlateEntry> again;
      if (plates::read_file(bk::from_utf8(copy), k2, again) != 0 || k2 != kind || again.size() != list.size())
        abort();
    }
  }
  return 0;
}
