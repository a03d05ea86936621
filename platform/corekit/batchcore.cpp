// The core's share of a batch run: see batchcore.h.
#include "batchcore.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "corekit.h"
#include "corekit_internal.h"

namespace {

struct BatchCore {
  std::u16string list;
  bool run_set = false;
  int settings[4] = {1, 0, 0, 0};
  int mode = 1, view = 0;
  int remnants = 0, printouts = 0;
  int au_hed = 1;
  int kind = 0, count = 0;
  int heads[KRN_OTO_ENTRIES] = {};
  float distances[KRN_OTO_ENTRIES] = {};
  std::u16string base, order;
  int otocut_er = 0;
  int not_cut = 0;
  int (*not_cut_counter)(void) = nullptr;
  int semi = 0;
  int semi_step = 0;
  std::map<int, AoCbItem> ao;
};

BatchCore& bc() {
  static BatchCore b;
  return b;
}

constexpr float kEnlargeStep = 1.0f;  // mm per enlargement
constexpr int kEnlargeLimit = 4;

}  // namespace

namespace krn {
// autoinf without a hook of the batch module: the run in force.
int batch_autoinf(wchar16* text, int* w1, int* w2, int* w3, int* w4, int* w5, int* w6) {
  const BatchCore& b = bc();
  int a = 0, v = 0;
  if (!b.run_set || !otordf(&a, &v)) return 0;
  if (text) u16ncpy0(text, b.list.c_str(), 64);
  if (w1) *w1 = b.au_hed;
  if (w2) *w2 = b.settings[1];
  if (w3) *w3 = b.remnants;
  if (w4) *w4 = b.printouts;
  if (w5) *w5 = b.mode;
  if (w6) *w6 = b.view;
  return 1;
}
}  // namespace krn

extern "C" {

void krn_set_au_list(const wchar16* list) {
  BatchCore& b = bc();
  b.list = list ? list : u"";
  if (b.list.size() > 64) b.list.resize(64);
}

void set_autoinf(int remnants, int /*show*/, int mode, int printouts, int view, const int* heads_settings) {
  BatchCore& b = bc();
  b.run_set = true;
  for (int i = 0; i < 4; ++i) b.settings[i] = heads_settings ? heads_settings[i] : (i == 0 ? 1 : 0);
  b.settings[0] = std::max(1, b.settings[0]);
  b.remnants = remnants ? 1 : 0, b.printouts = printouts ? 1 : 0;
  b.mode = mode, b.view = view;
  b.au_hed = b.settings[0];
}

int krn_get_au_list(wchar16* list) {
  if (list) u16ncpy0(list, bc().list.c_str(), 65);
  return bc().run_set ? 1 : 0;
}

void set_au_hed(int heads) { bc().au_hed = std::max(1, heads); }
int get_au_hed(void) { return bc().au_hed; }

void get_after_nest(int* count, int* heads, float* pitch) {
  int ints[KRN_OTO_ENTRIES] = {};
  float floats[KRN_OTO_ENTRIES] = {};
  const int n = std::clamp(krn_get_nest_summary(ints, floats), 0, KRN_OTO_ENTRIES);
  if (count) *count = n;
  for (int i = 0; i < KRN_OTO_ENTRIES; ++i) {
    if (heads) heads[i] = i < n ? ints[i] : 0;
    if (pitch) pitch[i] = i < n ? floats[i] : 0.f;
  }
}

void set_for_otoord(int kind, int count, const int* heads, const float* distances, const wchar16* base,
                    const wchar16* order) {
  BatchCore& b = bc();
  b.kind = kind;
  b.count = (heads && distances) ? std::clamp(count, 0, KRN_OTO_ENTRIES) : 0;
  for (int i = 0; i < b.count; ++i) {
    b.heads[i] = std::max(1, heads[i]);
    const float d = distances[i];
    b.distances[i] = std::isfinite(d) && d > 0 ? d : 0.f;
  }
  b.base = base ? base : u"";
  b.order = order ? order : u"";
}

int get_for_otoord(int* kind, int cap, int* heads, float* distances) {
  const BatchCore& b = bc();
  if (kind) *kind = b.kind;
  const int n = std::min(b.count, std::max(0, cap));
  for (int i = 0; i < n; ++i) {
    if (heads) heads[i] = b.heads[i];
    if (distances) distances[i] = b.distances[i];
  }
  return n;
}

void set_otocut_er(int state) { bc().otocut_er = state < 0 ? -1 : 0; }
int get_otocut_er(void) { return bc().otocut_er; }

void krn_set_not_cut_counter(int (*count)(void)) { bc().not_cut_counter = count; }

int iscut(int mode, int* not_cut) {
  BatchCore& b = bc();
  if (mode == 1) b.not_cut = b.not_cut_counter ? std::max(0, b.not_cut_counter()) : 0;
  if (not_cut) *not_cut = b.not_cut;
  return b.not_cut;
}

int list_of_ers(int report, int, int, int errors, int bits) {
  int a = 0, v = 0;
  const bool batch = otordf(&a, &v) != 0;
  if (errors > 0 || bits != 0)
    printc_f_dbg("automatic cut%s: %d failed contours, error bits %d\n", report ? " (batch)" : "", errors, bits);
  return batch && (bits & 1) ? 1 : 0;
}

int inc_offs(int* count, float* first, int* limit, float* offset) {
  if (!count || !first || !offset) return 0;
  if (*count <= 0) {
    *count = 0;
    *first = *offset;
  }
  const int most = limit && *limit > 0 ? *limit : kEnlargeLimit;
  if (*count >= most) {
    *offset = *first;
    return 0;
  }
  *count += 1;
  *offset = *first + kEnlargeStep * float(*count);
  return 1;
}

void set_semi(int flag) {
  bc().semi = flag ? 1 : 0;
  if (!flag) bc().semi_step = 0;
}
int get_semi(void) { return bc().semi; }

int n_reset_semi(int) {
  const int was = bc().semi;
  bc().semi = 0;
  bc().semi_step = 0;
  return was;
}

void set_semi_step(int step) { bc().semi_step = step == 2107 || step == 2108 ? step : 0; }
int get_semi_step(void) { return bc().semi ? bc().semi_step : 0; }

long semi_stop_message(int module) {
  switch (get_semi_step()) {
    case 2107: return module == 2107 ? 120100 : 120101;
    case 2108: return 120102;
    default: return 17491;
  }
}

int GetModifyNestCut(int after) {
  // Yes: stop here to change the nest or cut; No: go on; Cancel: end.
  const int a = krn_cdf_question(after ? 17492 : 17490, 3, 0);
  return a < 0 ? -1 : (a == 1 ? 1 : 0);
}

void fre_oto(void) {
  BatchCore& b = bc();
  b.count = 0;
  b.kind = 0;
  after_nest(0, nullptr, nullptr);
}

void reset_oto(void) {
  fre_oto();
  BatchCore& b = bc();
  krn_set_auto_run(0);
  b.au_hed = 1;
  b.otocut_er = 0;
  b.not_cut = 0;
  b.base.clear(), b.order.clear();
  b.run_set = false;
}

// The table is basekit's, filled by the shell and the modules as they are
// entered: nothing is cleared here, so no one else's service is lost.
void krn_init_table(void) {}
void krn_add_cb_item(int id, UtlCbItem fn) { utl_add_cb_item(id, fn); }

void ao_init_table(void) { bc().ao.clear(); }
void ao_add_cb_item(int id, AoCbItem fn) {
  if (fn) bc().ao[id] = fn;
  else bc().ao.erase(id);
}
AoCbItem ao_get_cb_item(int id) {
  auto it = bc().ao.find(id);
  return it == bc().ao.end() ? nullptr : it->second;
}

int krn_resume_batch_run(int from, int id) {
  if (id != 2115 || (from != 2107 && from != 2108) || get_semi() != 1) return 0;
  AoCbItem resume = ao_get_cb_item(1);
  if (!resume) return 0;
  wchar16 list[66] = {0};
  krn_get_au_list(list);
  int out = 2115;
  resume(list, &out);
  return (out == 2107 || out == 2108) ? out : 0;
}

}  // extern "C"
