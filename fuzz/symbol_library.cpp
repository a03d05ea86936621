// The symbol library (SYMBOLS.VXO in the Symbols folder): a count, then one
// geometry block per symbol.
#include "fuzz_home.h"
#include "shapestore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxfuzz::Home& h = vxfuzz::home();
  h.tick();
  vxfuzz::put(bk::global_name(u"SYMBOLS.VXO", VXF_SYMBOLS), data, size);
  GEOSYMLIB* lib = get_userdraw();
  if (!lib) return 0;
  symbol_free(lib);
  int n = get_symbols_number(lib);
  for (int k = 0; k < n && k < 64; ++k) get_symb_geo(k, lib);
  symbol_free(lib);
  return 0;
}
