/*
 * Holds one column choice and one set of part data in globals and derives cut lengths from the
 * latter. The setters store a part first; inf_get_value_info then answers from whatever was stored
 * last. The key passed in, not the chosen column type, selects the value.
 */
#include "infovalues.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "basekit.h"
#include "corekit_internal.h"
#include "prefkit.h"

namespace {

int g_column_type = 0;
struct InfoPart {
  std::u16string material, machine;
  float thickness = 0;
  int quantity = 0;
  double outer = 0, holes = 0;
} g_part;

// Indexed by type - 1, so the order must follow the types: type 3 takes 103212.
constexpr long kHeadings[4] = {103210, 103211, 103212, 103213};

double finite_or_zero(double v) { return std::isfinite(v) && v > 0 ? v : 0; }

// Needs cap of at least 1, since cap - 1 turns into a huge size_t at 0; getColumn checks this
// before calling.
void put(wchar16* out, int cap, const std::u16string& s) {
  const size_t n = std::min(s.size(), size_t(cap - 1));
  std::copy_n(s.data(), n, out);
  out[n] = 0;
}

}  // namespace

namespace krn {
void set_info_machine(const wchar16* machine) { g_part.machine = machine ? machine : u""; }
}  // namespace krn

extern "C" {

int getColumnType(void) { return g_column_type; }

void setColumnType(int type) {
  const bool computed = type >= 1 && type <= 4;
  // With 3 user attributes, types 10 to 12 pass and 13 becomes 0.
  const bool attribute = type >= 10 && type - 10 < getUserPartAttrCount();
  g_column_type = computed || attribute ? type : 0;
}

int getColumn(wchar16* heading, int cap) {
  if (!heading || cap <= 0) return 0;
  heading[0] = 0;
  std::u16string h;
  if (g_column_type >= 1 && g_column_type <= 4) {
    h = GetVexoMessage(kHeadings[g_column_type - 1]);
  } else if (g_column_type >= 10) {
    // A null attribute leaves h empty, so the answer is 0 with an empty heading.
    if (const VexoAttribute* a = getUserPartAttr(g_column_type - 10)) h = a->getAttrName();
  }
  if (h.empty()) return 0;
  put(heading, cap, h);
  return 1;
}

void set_info_mat(const wchar16* material) { g_part.material = material ? material : u""; }

void set_info_mac(const wchar16* material, int, int, const wchar16* machine, float thickness, int quantity) {
  g_part.material = material ? material : u"";
  g_part.machine = machine ? machine : u"";
  g_part.thickness = std::isfinite(thickness) ? thickness : 0;
  g_part.quantity = quantity > 0 ? quantity : 0;
}

void set_info_part(double outer_cut, double hole_cut) {
  g_part.outer = finite_or_zero(outer_cut);
  g_part.holes = finite_or_zero(hole_cut);
}

int inf_get_value_info(const char* key, double* value) {
  if (!key || !value) return 0;
  // Outer 100, holes 20 and quantity 3 give COM_1 = 120 and COM_9 = 360; COM_9 stays 0 until
  // set_info_mac stores a positive quantity.
  const double all = g_part.outer + g_part.holes;
  if (!std::strcmp(key, "COM_4"))
    *value = g_part.outer;
  else if (!std::strcmp(key, "COM_1"))
    *value = all;
  else if (!std::strcmp(key, "COM_3"))
    *value = g_part.holes;
  else if (!std::strcmp(key, "COM_9"))
    *value = all * g_part.quantity;
  else
    return 0;
  return 1;
}

}  // extern "C"
