// The geocut module object registers with the core once the library loads.
// (Its commands and handlers are in module.cpp and commands.cpp.)
#include "corekit.h"
#include "tracemod.h"

namespace {
krn::PendingModule& module0() {
  static krn::PendingModule m(APP_GEOCUT, u"Geocut", "tracemod");
  return m;
}
const bool g_registered = [] {
  krn_add_app_cb(APP_GEOCUT, [] { changeCurApp(&module0()); });
  return true;
}();
}  // namespace

extern "C" void Geocut(void) { (void)g_registered; }
