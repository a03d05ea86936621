#include "listingmod.h"

#include "corekit.h"

namespace {

krn::PendingModule& module0() {
  static krn::PendingModule m(APP_PRINTORD, u"Order printing", "listingmod");
  return m;
}

// The module object exists, and its callback is registered, once the
// library is loaded.
const bool g_registered = [] {
  krn_add_app_cb(APP_PRINTORD, [] { changeCurApp(&module0()); });
  return true;
}();

}  // namespace

extern "C" void PrintOrd(void) { (void)g_registered; }
