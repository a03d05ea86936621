// Geometry blocks on their own, as order files, symbol libraries and geocut
// files embed them: the space-separated block (current and 1994 layouts)
// and the tab-separated block.
#include "fuzz_home.h"
#include "shapestore.h"

namespace {
template <class Read>
void read_with(const std::u16string& path, Read read) {
  BkFile* f = FileOpenText(path.c_str(), 0);
  if (!f) return;
  GEOMETRY g{};
  read(f, &g);
  geo_free(&g);
  FileClose(f);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxfuzz::Home& h = vxfuzz::home();
  h.tick();
  const std::u16string path = bk::from_utf8(h.dir() + "/FUZZBLK.TXT");
  vxfuzz::put(path, data, size);
  read_with(path, [](BkFile* f, GEOMETRY* g) { return read_geo(f, g, 981210); });
  read_with(path, [](BkFile* f, GEOMETRY* g) { return read_geo(f, g, 940101); });
  read_with(path, [](BkFile* f, GEOMETRY* g) { return read_geoIO(f, g); });
  return 0;
}
