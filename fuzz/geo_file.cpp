// The geometry file: version line, then one space-separated block; read
// into the current geometry, whose extents are then measured.
#include "fuzz_home.h"
#include "shapestore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxfuzz::Home& h = vxfuzz::home();
  h.tick();
  const std::u16string path = bk::from_utf8(h.dir() + "/FUZZGEO.VXO");
  vxfuzz::put(path, data, size);
  if (n_regeo(path.c_str()) == 0) {
    float x0, y0, x1, y1;
    n_limgeo(&x0, &y0, &x1, &y1);
    n_get_limgeo(&x0, &y0, &x1, &y1);
    n_del_double_geo();
  }
  n_geomet_free();
  return 0;
}
