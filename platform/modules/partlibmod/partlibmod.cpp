#include "partlibmod.h"

#include "corekit.h"
#include "partkit.h"
#include "viewkit.h"

namespace {

krn::PendingModule& module0() {
  static krn::PendingModule m(APP_MODEL, u"Model", "partlibmod");
  return m;
}

// The module object exists, and its callback is registered, once the
// library is loaded.
const bool g_registered = [] {
  krn_add_app_cb(APP_MODEL, [] { changeCurApp(&module0()); });
  return true;
}();

}  // namespace

extern "C" void Model(void) { (void)g_registered; }

extern "C" int disp_filtered_mod_parts(int) {
  if (!mod_is_model()) return -1;
  cg_erase_wind(13);
  for (int i = 0; i < model_ndets(); ++i) mod_dropal(APP_MODEL, i, nullptr, nullptr, nullptr, nullptr, 0, 1);
  return 0;
}
