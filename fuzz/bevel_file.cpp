// The bevel parameter file (BEVEL.VXO in the Post folder): read into the
// data base, the record of its header set loaded and every entry looked at.
#include "bevelbase.h"
#include "fuzz_home.h"
#include "prefkit.h"
#include "slantmod.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxfuzz::Home& h = vxfuzz::home();
  h.tick();
  vxfuzz::put(bk::global_name(u"BEVEL.VXO", VXF_POST), data, size);
  bev_info_free();
  bev::reset_state();
  read_bevel_data_base();
  // Every set's entry through the operations the dialog uses.
  if (BevelBase* b = bev::current_base()) {
    for (const BevelSet& s : b->sets) {
      load_pool_entry(s.pool);
      (void)params_have_values(&bev::st().record);
    }
    for (size_t i = 0; i < b->materials.size() && i < 16; ++i) (void)find_material(b->materials[i].c_str());
  }
  bev_info_free();
  return 0;
}
