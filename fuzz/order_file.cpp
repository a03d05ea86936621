// The order file, read as the nesting and the cutting-path modules read it,
// and its head as the order list reads it.
#include <memory>

#include "fuzz_home.h"
#include "order_sample.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxfuzz::Home& h = vxfuzz::home();
  h.tick();
  const std::u16string path = bk::global_name(u"FUZZ.ORD", VXF_ORDERS);
  vxfuzz::put(path, data, size);
  for (int module : {APP_NEST, APP_CUT}) {
    auto o = std::make_unique<VexoOrder>();
    o->Read(path.c_str(), module);
  }
  wchar16 material[64];
  float thickness;
  VexoOrder::ReadMatTik(path.c_str(), material, 64, &thickness);
  cut_freect();
  return 0;
}
