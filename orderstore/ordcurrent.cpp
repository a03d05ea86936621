// The one current order of the process.
#include "orddraw.h"
#include "ordflat.h"
#include "ordlife.h"
#include "outlines.h"
#include "pending_calls.h"

namespace {
// Owning pointer: order_free deletes whatever it holds, so a pointer handed to setCurOrder passes
// into this unit's ownership.
VexoOrder* g_order = nullptr;
}  // namespace

extern "C" {

VexoOrder* getCurOrder(void) { return g_order; }

VexoOrder* setCurOrder(VexoOrder* order) {
  // Without this test, setting the order already held would free it and then store a dangling
  // pointer.
  if (order != g_order) {
    order_free();
    g_order = order;
  }
  return g_order;
}

void order_init(wchar16* name) {
  order_free();
  g_order = new VexoOrder;
  if (!name) return;
  const bool ideographic = get_country() == 86;
  // Cuts the caller's own buffer at the first stop, so "A12.5.x" becomes "A12"; the ideographic
  // stop counts only for country 86.
  for (wchar16* p = name; *p; ++p)
    if (*p == u'.' || (ideographic && *p == u'\u3002')) {
      *p = 0;
      break;
    }
  g_order->setNamord(name);
}

int order_free(void) {
  if (!g_order) return 0;
  ordlife::release_lock(*g_order);
  VexoOrder* o = g_order;
  // Cleared before the delete, so code run by the destructor finds no current order.
  g_order = nullptr;
  delete o;
  cut_freect();
  ord_forget_plate_util_db();
  ord_forget_shown_part();
  return 1;
}

void FREE_ORDER(void) { order_free(); }

void ord_set_namord(const wchar16* name) {
  if (!g_order) return;
  std::u16string n = name ? name : u"";
  if (n.size() > 64) n.resize(64);
  g_order->setNamord(n);
}

void ord_moment(void) {
  if (g_order) g_order->n_moment();
}

void MOMENT(void) { ord_moment(); }

void n_fre_grup(void) {
  if (g_order) g_order->deleteAllGroups();
}

void FRE_GRUP(void) { n_fre_grup(); }

}  // extern "C"
