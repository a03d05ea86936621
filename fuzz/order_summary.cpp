// The order summary that fills the order lists, read as the list panes read
// it: infOrder's reader with its version gate, which takes the part and
// placement summaries (infUPart, infNPart) in the current layout or, for files
// before 20030819, in the older one.
#include "fuzz_home.h"
#include "order.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxfuzz::Home& h = vxfuzz::home();
  h.tick();
  const std::u16string path = bk::global_name(u"FUZZ.ORD", VXF_ORDERS);
  vxfuzz::put(path, data, size);
  infOrder summary;
  summary.Read(path.c_str(), 0);
  return 0;
}
