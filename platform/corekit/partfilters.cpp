/*
 * Keeps two stock filters in one array, indexed by kind, plus the material and thickness of the
 * part last retrieved. Dialog results and resets go through set_filter, which cleans the values
 * before storing them, so the readers can rely on a finite, non-negative thickness. The
 * retrieved-part pair is separate state that no filter call touches.
 */
#include "partfilters.h"

#include <algorithm>
#include <cmath>

#include "basekit.h"

namespace krn {

namespace {
StockFilter g_filters[2];
FilterRunner g_filter_runner = nullptr;
PartAttrRunner g_part_attr_runner = nullptr;
PartFilterHook g_part_hook = nullptr;
}  // namespace

bool StockFilter::any() const {
  return (material.empty() || material == u"*") && !(thickness > 0 && thickness < 9999);
}

bool StockFilter::passes(std::u16string_view m, float th) const {
  if (!(material.empty() || material == u"*") && bk::upper(m) != bk::upper(material)) return false;
  // The tolerance absorbs float rounding: a filter of 3 accepts 3.0005 but rejects 3.01.
  if (thickness > 0 && thickness < 9999 && std::fabs(th - thickness) > 0.001f) return false;
  return true;
}

const StockFilter& part_filter() { return g_filters[0]; }
const StockFilter& order_filter() { return g_filters[1]; }

void set_filter(int kind, const StockFilter& f) {
  if (kind != 0 && kind != 1) return;
  // Cleaning works on a copy, so f may even refer to a stored filter.
  StockFilter v = f;
  if (!std::isfinite(v.thickness) || v.thickness < 0) v.thickness = 0;
  if (v.material.size() > 32) v.material.resize(32);
  g_filters[kind] = v;
  // The hook runs after the store, so part_filter() already gives the new values inside it.
  if (kind == 0 && g_part_hook) g_part_hook(v.material, v.thickness);
}

void set_part_filter_hook(PartFilterHook hook) { g_part_hook = hook; }
void set_filter_runner(FilterRunner runner) { g_filter_runner = runner; }
void set_part_attr_runner(PartAttrRunner runner) { g_part_attr_runner = runner; }
PartAttrRunner part_attr_runner() { return g_part_attr_runner; }

}  // namespace krn

extern "C" {

int GetModFilterDlg(int kind) {
  if ((kind != 0 && kind != 1) || !krn::g_filter_runner) return 2;
  // The runner edits a copy; any answer but 1 leaves the stored filter as it was.
  krn::StockFilter f = krn::g_filters[kind];
  if (krn::g_filter_runner(f, kind) != 1) return 2;
  krn::set_filter(kind, f);
  return 1;
}

int GetModFiltersCount(int kind) { return (kind == 0 || kind == 1) && !krn::g_filters[kind].any() ? 1 : 0; }

int GetFilterDlg(void) { return GetModFilterDlg(0); }

int GetPartFiltersCount(void) { return GetModFiltersCount(0); }

void ResetModFilters(void) {
  krn::set_filter(0, {});
  krn::set_filter(1, {});
}

void GetPartFilters(wchar16* material, float* thickness, int* active) {
  const krn::StockFilter& f = krn::g_filters[0];
  if (material) {
    // Both spellings of "any" leave as an empty string, and a thickness of 9999 or more leaves as
    // 0.
    const std::u16string m = f.material == u"*" ? std::u16string() : f.material;
    const size_t n = std::min<size_t>(m.size(), 64);
    std::copy_n(m.data(), n, material);
    material[n] = 0;
  }
  if (thickness) *thickness = f.thickness > 0 && f.thickness < 9999 ? f.thickness : 0;
  if (active) *active = f.any() ? 0 : 1;
}

void ResetPartFilters(void) { krn::set_filter(0, {}); }

namespace {
std::u16string g_retr_material;
float g_retr_thickness = 9999;
}  // namespace

void set_krn_Part_Retr_Attr(const wchar16* material, float thickness) {
  // Cutting to 64 units leaves room for the terminator in the getter's 65.
  g_retr_material = material ? std::u16string(material).substr(0, 64) : std::u16string();
  g_retr_thickness = std::isfinite(thickness) ? thickness : 9999;
}

void get_krn_Part_Retr_Attr(wchar16* material, float* thickness) {
  if (material) {
    std::copy(g_retr_material.begin(), g_retr_material.end(), material);
    material[g_retr_material.size()] = 0;
  }
  if (thickness) *thickness = g_retr_thickness;
}

}  // extern "C"
