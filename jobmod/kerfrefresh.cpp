#include <cmath>
#include <string>

#include "basekit.h"
#include "corekit.h"
#include "module_ids.h"
#include "order.h"
#include "ordervalues.h"
#include "ordflat.h"
#include "partkit.h"

namespace jobmod {
namespace {

std::u16string loaded_model() {
  if (!mod_is_model()) return {};
  wchar16 b[80] = {0};
  get_model_name(b, 65);
  std::u16string n = b;
  const size_t dot = n.rfind(u'.');
  if (dot != std::u16string::npos && dot > 0) n.resize(dot);
  return n;
}

bool same_name(std::u16string_view a, std::u16string_view b) { return bk::upper(a) == bk::upper(b); }

}  // namespace

int refresh_parts_for_kerf(double previous_half_kerf, int* kept) {
  if (kept) *kept = 0;
  if (!getCurOrder() || std::fabs(ord_get_floff() - previous_half_kerf) < 0.001) return 0;
  wchar16 mat[80] = {0};
  ord_get_ord_mater(mat, 65);
  const std::u16string material = mat;
  const float thickness = ord_get_ord_thickness();
  const std::u16string before = loaded_model();
  int rebuilt = 0, left = 0;
  for (int i = 0; i < ord_inq_npart(); ++i) {
    wchar16 model[80] = {0}, name[80] = {0};
    ord_get_modlpa(i, model);
    ord_get_detpa(i, name);
    model[64] = name[64] = 0;
    if (!same_name(model, loaded_model())) {
      // Unsaved edits of the loaded model are not thrown away for a refresh.
      if ((mod_is_model() && get_model_changed()) || krn_rmodel(model, APP_ORDER) != 0) {
        ++left;
        continue;
      }
    }
    const int mp = mod_part_name(name);
    const ModelPart* p = mp >= 0 ? mod_part(mp) : nullptr;
    if (!p || p->getContourCount() == 0 || !same_name(p->getPartMaterial(), material) ||
        std::fabs(p->getPartThickness() - thickness) > 0.001f) {
      ++left;
      continue;
    }
    const int quantity = ord_numpa(i), to_place = ord_numups(i);
    UPart* np = make_upart(*p, model, quantity);
    np->setUPartNumUps(to_place);
    if (ord_replacePart(i, np) != 0) {
      delete np;
      ++left;
      continue;
    }
    ++rebuilt;
  }
  if (!before.empty() && !same_name(before, loaded_model())) krn_rmodel(before.c_str(), APP_ORDER);
  if (rebuilt > 0) set_order_changed(1);
  if (kept) *kept = left;
  return rebuilt;
}

}  // namespace jobmod
