#include "partattrs.h"

#include <algorithm>
#include <set>

#include "basekit.h"
#include "partkit.h"

namespace partkit {

namespace {
// The model library's side-pane summaries follow the user's part filter.
const bool g_hook = [] {
  krn::set_part_filter_hook(set_part_filter);
  return true;
}();
}  // namespace

std::vector<krn::PartAttrField> part_attr_fields(std::u16string_view part) {
  (void)g_hook;
  std::vector<krn::PartAttrField> out;
  const std::u16string n(part);
  const int i = mod_is_model() ? mod_part_number(n.c_str()) : -1;
  ModelPart* p = i >= 0 ? mod_part(i) : nullptr;
  if (!p) return out;
  for (int k = 0; k < p->getPartAttrNumber(); ++k)
    if (VexoAttribute* a = p->getPartAttr(k)) out.push_back({a->getAttrName(), a->getAttrValue()});
  return out;
}

bool set_part_attr_fields(std::u16string_view part, const std::vector<krn::PartAttrField>& fields) {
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

std::vector<std::u16string> model_materials() {
  std::vector<std::u16string> out;
  std::set<std::u16string> seen;
  for (int i = 0; i < std::max(0, model_ndets()); ++i) {
    ModelPart* p = mod_part(i);
    if (p && seen.insert(bk::upper(p->getPartMaterial())).second) out.push_back(p->getPartMaterial());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<float> model_thicknesses() {
  std::set<float> ths;
  for (int i = 0; i < std::max(0, model_ndets()); ++i)
    if (ModelPart* p = mod_part(i)) ths.insert(p->getPartThickness());
  return {ths.begin(), ths.end()};
}

}  // namespace partkit

int Get_Part_Attr_N(int index, wchar16* material, int cap, float* thickness, int* grain, int* quantity,
                    std::vector<VexoAttribute*>* attrs) {
  ModelPart* p = index >= 0 && index < model_ndets() ? mod_part(index) : nullptr;
  if (!p) return -1;
  if (material && cap > 0) {
    const std::u16string& m = p->getPartMaterial();
    const size_t n = std::min(m.size(), size_t(cap - 1));
    std::copy_n(m.data(), n, material);
    material[n] = 0;
  }
  if (thickness) *thickness = p->getPartThickness();
  if (grain) *grain = p->getPartGrain();
  if (quantity) *quantity = p->getPartQuantity();
  if (attrs)
    for (int k = 0; k < p->getPartAttrNumber(); ++k)
      if (VexoAttribute* a = p->getPartAttr(k)) attrs->push_back(new VexoAttribute(*a));
  return index;
}

extern "C" {

int GetPartAttr4(const wchar16* name) {
  krn::PartAttrRunner runner = krn::part_attr_runner();
  if (!name || !*name || !runner) return 2;
  std::vector<krn::PartAttrField> fields = partkit::part_attr_fields(name);
  if (fields.empty()) return 2;
  if (runner(name, fields) != 1) return 2;
  return partkit::set_part_attr_fields(name, fields) ? 1 : 2;
}

int GetPartAttr1(const wchar16* name) { return GetPartAttr4(name); }

}  // extern "C"
