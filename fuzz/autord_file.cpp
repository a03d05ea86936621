// Fuzz target of the batch settings files ("AUTORD.VXO" and a list's state
// file, which carry the batch selection): the input becomes such a file of a
// temporary workspace; a file read is written back and must read the same.
#include <stdlib.h>

#include <string>

#include "basekit.h"
#include "batchlists.h"
#include "fuzz_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxfuzz::Home& h = vxfuzz::home();
  h.tick();
  const std::u16string path = bk::from_utf8(h.dir() + "/Autord_FUZZ.vxo");
  vxfuzz::put(path, data, size);
  AutordSettings s;
  std::vector<BatchEntry> parts, plates;
  if (ao::read_file(path, s, parts, plates) == 0) {
    const std::u16string copy = bk::from_utf8(h.dir() + "/COPY.vxo");
    if (ao::write_file(copy, s, parts, plates)) {
      AutordSettings s2;
      std::vector<BatchEntry> p2, q2;
      if (ao::read_file(copy, s2, p2, q2) != 0 || p2 != parts || q2 != plates || s2.list != s.list ||
          s2.list_mode != s.list_mode || s2.run_mode != s.run_mode)
        abort();
    }
  }
  return 0;
}
