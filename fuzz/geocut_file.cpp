// The geocut file: version, leads, the path's pair lines and the drawing's
// block, read whole and checked before it becomes the module's work; then
// the path is replayed and squeezed as after a load.
#include "cutlist.h"
#include "fuzz_home.h"
#include "shapestore.h"
#include "tracemod.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxfuzz::Home& h = vxfuzz::home();
  h.tick();
  vxfuzz::put(bk::global_name(u"FUZZ.gec", VXF_GEOCUT), data, size);
  float x = 0, y = 0;
  if (read_gec(u"FUZZ.gec", &x, &y) == 0) {
    replay_cut_list(0, 0);
    sqzgeocut(0, 0, nullptr);
    comp_cut_list(0);
  }
  // The side list of the core's readFile.
  n_read_geocut_to_Geometry(u"FUZZ.gec");
  cut_freect();
  n_geomet_free();
  return 0;
}
