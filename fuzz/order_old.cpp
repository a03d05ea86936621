// Fuzz target of the reader of older order files: the input becomes an order
// file in a temporary workspace, which the reader reads into an order of its
// own (nothing is shown, nothing is written back).
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "basekit.h"
#include "cutlist.h"
#include "module_ids.h"
#include "order.h"
#include "ordfile_old.h"
#include "prefkit.h"

namespace {

// The workspace of this run, made once.
const std::string& workspace() {
  static const std::string dir = [] {
    char tmpl[] = "/tmp/vexo5-fuzz-order-old-XXXXXX";
    const char* d = mkdtemp(tmpl);
    if (d) setenv("VEXO5_HOME", d, 1);
    return std::string(d ? d : "/tmp");
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    workspace();
    user_defaults();
    return true;
  }();
  (void)ready;
  const std::string path = workspace() + "/FUZZ.ORD";
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return 0;
  if (size > 0) fwrite(data, 1, size, f);
  fclose(f);
  {
    VexoOrder order;
    ordold::read_older_order(order, bk::from_utf8(path).c_str(), APP_NEST);
  }
  cut_freect();
  return 0;
}
