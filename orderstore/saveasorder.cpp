// corekit's Save As Order, done by the order store: the drawing's order
// items become the order's own geometry and the order is written.
#include "corekit.h"
#include "ordfigures.h"
#include "ordflat.h"
#include "ordlife.h"

namespace {

int save_as_order() {
  if (!ord_is_order()) return -1;
  stoord();
  set_order_changed(1);
  return wrorder(0, get_module()) == WRORDER_WRITTEN ? 0 : -1;
}

const bool g_registered = [] {
  krn_set_save_as_order(save_as_order);
  return true;
}();

}  // namespace
