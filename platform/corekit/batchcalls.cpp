// The batch list as a run reads it: see batchcalls.h.
#include "batchcalls.h"

#include <algorithm>

#include "basekit.h"
#include "corekit.h"

namespace {
KrnPutdet g_putdet = nullptr;

std::u16string base_of(std::u16string name) {
  if (name.size() >= 4) {
    std::u16string tail = name.substr(name.size() - 4);
    for (char16_t& c : tail) c = (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
    if (tail == u".ORD") name.resize(name.size() - 4);
  }
  return name;
}
}  // namespace

int read_lists(const wchar16* list, const AutordSettings& s, AoRunLists* out) {
  if (!out) return -1;
  *out = AoRunLists{};
  const std::u16string name = list ? list : u"";
  if (!ao_list_name_ok(name.c_str())) return -1;
  out->settings = s;
  out->base = base_of(s.base.empty() ? name : s.base);
  const int groups = ao_verify();
  const std::vector<BatchEntry>* parts = nullptr;
  const std::vector<BatchEntry>* plates = nullptr;
  get_arrs(&parts, &plates);
  if (!parts || !plates || groups <= 0) return -1;
  for (int g = 0; g < groups; ++g) {
    std::vector<int> pl, pa;
    getVerifyInds(g, &pl, &pa);
    int np = 0, nq = 0;
    for (int i : pa)
      if (i >= 0 && i < int(parts->size())) out->parts.push_back((*parts)[size_t(i)]), ++np;
    for (int i : pl)
      if (i >= 0 && i < int(plates->size())) out->plates.push_back((*plates)[size_t(i)]), ++nq;
    out->part_counts.push_back(np);
    out->plate_counts.push_back(nq);
  }
  out->status = 1;
  return 0;
}

int chk_filename(const wchar16* list, wchar16* name_out, int, int) {
  if (name_out) name_out[0] = 0;
  if (!list || !ao_list_name_ok(list)) return 0;
  if (name_out) u16ncpy0(name_out, list, 65);
  return 1;
}

int form_lists(const wchar16* list, wchar16* name_out, AutordSettings* s, int run_mode, int remnants,
               int printouts, int view, int kind, int* verify, int* count) {
  if (count) *count = 0;
  if (!s || !chk_filename(list, name_out, 0, 0)) return 0;
  s->run_mode = std::clamp(run_mode, 0, 2);
  s->remnants = remnants ? 1 : 0;
  s->printouts = printouts ? 1 : 0;
  s->view = view ? 1 : 0;
  s->run_or_single = kind;
  if (verify) *verify = 0;
  const int groups = ao_verify();
  if (count) *count = std::max(0, groups);
  return groups;
}

extern "C" {
int ord_putdet(int module, int index, int quantity, int priority) {
  if (!g_putdet || index < 0 || quantity <= 0) return 0;
  return g_putdet(module, index, quantity, priority & 0xFF) ? 1 : 0;
}
void krn_set_putdet(KrnPutdet putdet) { g_putdet = putdet; }
}

int single_order(const wchar16* list, int group) {
  if (group < 0) return -1;
  AoCbItem order = ao_get_cb_item(2);
  if (!order) return -1;
  int io = group;
  order(list, &io);
  return io == 2107 ? io : -1;
}
