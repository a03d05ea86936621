#include "statsmod.h"

#include "corekit.h"

namespace {

krn::PendingModule& module0() {
  static krn::PendingModule m(APP_INFO, u"Info", "statsmod");
  return m;
}

// The module object exists, and its callback is registered, once the
// library is loaded; it only says that the module is not part of this
// program.
const bool g_registered = [] {
  krn_add_app_cb(APP_INFO, [] { changeCurApp(&module0()); });
  // The module itself is not part of this program: its button says so.
  krn_mark_outside_app(APP_INFO);
  return true;
}();

}  // namespace

extern "C" void InfoApp(void) { (void)g_registered; }
