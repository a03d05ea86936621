#include "filters.h"

#include <cmath>

#include "basekit.h"
#include "corekit.h"
#include "module_ids.h"
#include "ordsummary.h"
#include "partkit.h"

namespace jobmod {

// Kept for the C entry points below.
StockFilter g_stock_filters[2];
FilterRunner g_filter_runner = nullptr;
PartAttrRunner g_part_attr_runner = nullptr;

bool StockFilter::any() const {
  return (material.empty() || material == u"*") && !(thickness > 0 && thickness < 9999);
}

bool StockFilter::passes(std::u16string_view m, float th) const {
  if (!(material.empty() || material == u"*") && bk::upper(m) != bk::upper(material)) return false;
  if (thickness > 0 && thickness < 9999 && std::fabs(th - thickness) > 0.001f) return false;
  return true;
}

const StockFilter& part_filter() { return g_stock_filters[0]; }
const StockFilter& order_filter() { return g_stock_filters[1]; }

void set_filter(int kind, const StockFilter& f) {
  if (kind != 0 && kind != 1) return;
  StockFilter v = f;
  if (!std::isfinite(v.thickness) || v.thickness < 0) v.thickness = 0;
  if (v.material.size() > 32) v.material.resize(32);
  g_stock_filters[kind] = v;
  if (kind == 0) partkit::set_part_filter(v.material, v.thickness);
}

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
  const StockFilter& f = g_stock_filters[1];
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

std::vector<PartAttrField> part_attr_fields(std::u16string_view part) {
  std::vector<PartAttrField> out;
  const std::u16string n(part);
  const int i = mod_is_model() ? mod_part_number(n.c_str()) : -1;
  ModelPart* p = i >= 0 ? mod_part(i) : nullptr;
  if (!p) return out;
  for (int k = 0; k < p->getPartAttrNumber(); ++k)
    if (VexoAttribute* a = p->getPartAttr(k)) out.push_back({a->getAttrName(), a->getAttrValue()});
  return out;
}

bool set_part_attr_fields(std::u16string_view part, const std::vector<PartAttrField>& fields) {
  const std::u16string n(part);
  const int i = mod_is_model() ? mod_part_number(n.c_str()) : -1;
  ModelPart* p = i >= 0 ? mod_part(i) : nullptr;
  if (!p || int(fields.size()) != p->getPartAttrNumber()) return false;
  bool changed = false;
  for (int k = 0; k < p->getPartAttrNumber(); ++k) {
    VexoAttribute* a = p->getPartAttr(k);
    if (!a) continue;
    std::u16string v = fields[size_t(k)].value;
    while (!v.empty() && v.back() == u' ') v.pop_back();
    while (!v.empty() && v.front() == u' ') v.erase(v.begin());
    if (v.empty()) v = u"*";
    if (v.size() > 128) v.resize(128);
    if (v != a->getAttrValue()) {
      a->setAttrValue(v);
      changed = true;
    }
  }
  if (changed) set_model_changed(1);
  return true;
}

void set_filter_runner(FilterRunner runner) { g_filter_runner = runner; }
void set_part_attr_runner(PartAttrRunner runner) { g_part_attr_runner = runner; }

}  // namespace jobmod

extern "C" {

int GetModFilterDlg(int kind) {
  if (kind != 0 && kind != 1 || !jobmod::g_filter_runner) return 2;
  jobmod::StockFilter f = jobmod::g_stock_filters[kind];
  if (jobmod::g_filter_runner(f, kind) != 1) return 2;
  jobmod::set_filter(kind, f);
  return 1;
}

int GetModFiltersCount(int kind) { return (kind == 0 || kind == 1) && !jobmod::g_stock_filters[kind].any() ? 1 : 0; }

int GetFilterDlg(void) { return GetModFilterDlg(0); }

int GetPartFiltersCount(void) { return GetModFiltersCount(0); }

void ResetModFilters(void) {
  jobmod::set_filter(0, {});
  jobmod::set_filter(1, {});
}

int GetPartAttr4(const wchar16* name) {
  if (!name || !*name || !jobmod::g_part_attr_runner) return 2;
  std::vector<jobmod::PartAttrField> fields = jobmod::part_attr_fields(name);
  if (fields.empty()) return 2;
  if (jobmod::g_part_attr_runner(name, fields) != 1) return 2;
  return jobmod::set_part_attr_fields(name, fields) ? 1 : 2;
}

}  // extern "C"
