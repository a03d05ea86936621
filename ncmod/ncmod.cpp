#include "ncmod.h"

#include "corekit.h"

namespace {

krn::PendingModule& module0() {
  static krn::PendingModule m(APP_NC, u"NC", "ncmod");
  return m;
}

// The module object exists, and its callback is registered, once the
// library is loaded.
const bool g_registered = [] {
  krn_add_app_cb(APP_NC, [] { changeCurApp(&module0()); });
  return true;
}();

}  // namespace

extern "C" void Tape(void) { (void)g_registered; }
