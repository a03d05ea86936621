// The road that opens an order by its name, as the modules open one: reorder
// with its version gate, the reader of the current or the older layout, and
// correct_order on the order read (an older file is then written again in the
// current layout, in the program's own workspace).
#include <stdlib.h>

#include "cutlist.h"
#include "fuzz_home.h"
#include "module_ids.h"
#include "order.h"
#include "ordflat.h"
#include "ordlife.h"
#include "prefkit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxfuzz::Home& h = vxfuzz::home();
  static const bool ready = [] {
    user_defaults();
    return true;
  }();
  (void)ready;
  h.tick();
  const std::u16string path = bk::global_name(u"FUZZ.ORD", VXF_ORDERS);
  for (int module : {APP_NEST, APP_CUT}) {
    vxfuzz::put(path, data, size);
    wchar16 name[65] = u"FUZZ";
    reorder(name, 1, module);
    order_free();
  }
  cut_freect();
  return 0;
}
