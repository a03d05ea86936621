#include "filters.h"

#include <cmath>

#include "basekit.h"
#include "corekit.h"
#include "module_ids.h"
#include "ordsummary.h"
#include "partkit.h"

namespace jobmod {

namespace {

// The order filter as the core's order boxes ask it, one order at a time.
int order_name_passes(const wchar16* name) {
  if (!name) return 0;
  const std::vector<std::u16string> kept = filtered_orders({std::u16string(name)});
  return kept.empty() ? 0 : 1;
}

const bool g_order_filter_registered = [] {
  krn_set_order_list_filter(order_name_passes);
  return true;
}();

}  // namespace

std::vector<std::u16string> filtered_orders(const std::vector<std::u16string>& names) {
  (void)g_order_filter_registered;
  const StockFilter& f = order_filter();
  if (f.any()) return names;
  std::vector<std::u16string> out;
  for (const auto& n : names) {
    std::u16string b = n;
    b.resize(80, 0);
    if (inf_reorder(b.data(), APP_ORDER) != INF_READ) continue;
    wchar16 mat[80] = {0};
    inf_ord_get_ord_mater(mat);
    if (f.passes(mat, inf_ord_get_ord_thickness())) out.push_back(n);
  }
  inf_order_free();
  return out;
}

}  // namespace jobmod
