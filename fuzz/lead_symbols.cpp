// The lead-shape library (LEADS.VXO in the Symbols folder): a count, then one
// geometry block per symbol; every symbol is then placed as a user lead.
#include "fuzz_home.h"
#include "pathmod.h"
#include "shapestore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxfuzz::Home& h = vxfuzz::home();
  h.tick();
  vxfuzz::put(bk::global_name(u"LEADS.VXO", VXF_SYMBOLS), data, size);
  GEOSYMLIB* lib = get_leadsdraw();
  if (!lib) return 0;
  symbol_free(lib);
  const int n = get_symbols_number(lib);
  float xs[64], ys[64];
  for (int k = 0; k < n && k < 64; ++k) {
    int count = 0;
    for (int in = 0; in <= 1; ++in) cut_piousr(21 + k, 1, in, 0, 10, 10, 1, 0, xs, ys, &count, 0);
  }
  symbol_free(lib);
  return 0;
}
