#include "drawmod.h"

#include "corekit.h"

namespace {

krn::PendingModule& module0() {
  static krn::PendingModule m(APP_GEOMETRY, u"Geometry", "drawmod");
  return m;
}
krn::PendingModule& module1() {
  static krn::PendingModule m(APP_SHAPES, u"Shapes", "drawmod");
  return m;
}

// The module object exists, and its callback is registered, once the
// library is loaded.
const bool g_registered = [] {
  krn_add_app_cb(APP_GEOMETRY, [] { changeCurApp(&module0()); });
  krn_add_app_cb(APP_SHAPES, [] { changeCurApp(&module1()); });
  return true;
}();

}  // namespace

extern "C" void Geo(void) { (void)g_registered; }
