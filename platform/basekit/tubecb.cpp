// The tube callback table through which the Tubes module hands its tube data
// to the NC module.
#include <array>

#include "basekit.h"

namespace {
constexpr int kSlots = 41;
std::array<TubeCbItem, kSlots + 1> g_slots{};
}  // namespace

extern "C" {
TubeCbItem tube_get_cb_item(int k) { return k >= 1 && k <= kSlots ? g_slots[size_t(k)] : nullptr; }
void tube_set_cb_item(int k, TubeCbItem f) {
  if (k >= 1 && k <= kSlots) g_slots[size_t(k)] = f;
}
void tube_clear_cb_items(void) { g_slots.fill(nullptr); }
}
