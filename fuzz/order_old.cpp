// Fuzz target of the reader of older order files: the input becomes an order
// file in a temporary workspace, which the reader reads into an order of its
// own (nothing is shown, nothing is written back).
#include <stdlib.h>

#include <string>

#include "basekit.h"
#include "fuzz_home.h"
#include "cutlist.h"
#include "module_ids.h"
#include "order.h"
#include "ordfile_old.h"
#include "prefkit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxfuzz::Home& h = vxfuzz::home();
  static const bool ready = [] {
    user_defaults();
    return true;
  }();
  (void)ready;
  h.tick();
  const std::u16string path = bk::from_utf8(h.dir() + "/FUZZ.ORD");
  vxfuzz::put(path, data, size);
  {
    VexoOrder order;
    ordold::read_older_order(order, path.c_str(), APP_NEST);
  }
  cut_freect();
  return 0;
}
