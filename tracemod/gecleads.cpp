// The Leads dialog: the kinds of lead-in (1 to 5) and lead-out (none, 1 to
// 5) as icons, their lengths in the display unit. A kind chosen is in force
// at once; OK commits the values the dialog opens with next time. And the
// DXF Layers dialog's choice.
#include "gecleads.h"

#include <algorithm>
#include <cstdio>

#include "basekit.h"
#include "gecnc.h"
#include "gecstate.h"
#include "prefkit.h"
#include "viewkit.h"

namespace gec {

namespace {

constexpr int kInKind = 2908, kInLength = 2901, kOutKind = 2909, kOutLength = 2903;

std::vector<std::u16string> g_layers;
int g_layer_index = 0;
std::u16string g_layer_name;

// Display factor and offset (32-bit floats, as the lengths are kept).
void unit(float& f, float& a) {
  const bool metric = get_UserMilim() != 0;
  f = metric ? 1.0f : 0.039369926f;
  a = metric ? 0.0f : 1e-6f;
}

void put(wchar16* dst, size_t cap, const std::u16string& s) {
  const size_t n = std::min(s.size(), cap - 1);
  std::copy(s.begin(), s.begin() + long(n), dst);
  dst[n] = 0;
}

int clamp_sel(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

}  // namespace

std::u16string lead_shown(float mm) {
  float f, a;
  unit(f, a);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", double(mm * f + a));
  return bk::from_utf8(buf);
}

bool lead_from_shown(const std::u16string& text, float* mm) {
  float v = 0;
  if (check_string_input(text.c_str(), &v, 0, nullptr) != 0) {
    if (mm) *mm = 0;
    return false;
  }
  float f, a;
  unit(f, a);
  float back = v / f + a;
  if (back < 0.01f) back = 0;
  if (mm) *mm = back;
  return true;
}

void leads_dialog_open(KrnLeadsDialog& d) {
  const LeadValues c = leads_committed();
  d.in_sel = c.out_kind == 5 ? 4 : clamp_sel(c.in_kind - 1, 0, 4);
  d.out_sel = clamp_sel(c.out_kind, 0, 5);
  put(d.in_len, 32, lead_shown(c.in_len));
  put(d.out_len, 32, lead_shown(c.out_kind == 0 ? 0.0f : c.out_len));
  d.changed = [](KrnLeadsDialog* dlg, int control) { leads_dialog_changed(dlg, control); };
  d.accept = [](KrnLeadsDialog* dlg) { return leads_dialog_accept(dlg); };
}

void leads_dialog_changed(KrnLeadsDialog* d, int control) {
  if (!d) return;
  LeadValues w = leads_working();
  switch (control) {
    case kInKind:
      w.in_kind = clamp_sel(d->in_sel, 0, 4) + 1;
      leads_set_working(w);
      break;
    case kOutKind:
      w.out_kind = clamp_sel(d->out_sel, 0, 5);
      if (w.out_kind == 0) {
        w.out_len = 0;
        put(d->out_len, 32, lead_shown(0));
      }
      leads_set_working(w);
      break;
    case kOutLength:
      if (clamp_sel(d->out_sel, 0, 5) == 0) put(d->out_len, 32, lead_shown(0));
      break;
    case kInLength:
    default:
      break;
  }
}

int leads_dialog_accept(KrnLeadsDialog* d) {
  if (!d) return 0;
  const std::u16string in_name = GetVexoMessage(1868), out_name = GetVexoMessage(1870);
  float v = 0;
  if (check_string_input(d->in_len, &v, 0, in_name.c_str()) != 0) return 0;
  if (clamp_sel(d->out_sel, 0, 5) != 0 && check_string_input(d->out_len, &v, 0, out_name.c_str()) != 0) return 0;
  return 1;
}

int leads_dialog_commit(const KrnLeadsDialog& d) {
  const int in_sel = clamp_sel(d.in_sel, 0, 4), out_sel = clamp_sel(d.out_sel, 0, 5);
  LeadValues w;
  w.in_kind = (out_sel == 5 ? 4 : in_sel) + 1;
  w.out_kind = out_sel;
  lead_from_shown(d.in_len, &w.in_len);
  if (out_sel != 0) lead_from_shown(d.out_len, &w.out_len);
  // Kind 5 is one lead on both sides: a lead-out of kind 5 takes the
  // lead-in with it; a lone lead-in of kind 5 is refused and the leads stay
  // as they were when the dialog opened.
  if ((w.in_kind == 5) != (out_sel == 5)) {
    leads_set_working(leads_committed());
    krn_cd_message(1, 1858);
    return 0;
  }
  leads_commit(w);
  return 1;
}

int leads_dialog() {
  KrnLeadsDialog d{};
  leads_dialog_open(d);
  save_screen(0);
  const int ok = GecLeadsDlg(&d);
  save_screen(2);
  if (ok != 1) return 0;
  return leads_dialog_commit(d);
}

std::vector<std::u16string>& layer_names() { return g_layers; }
int layer_index() { return g_layer_index; }
const std::u16string& layer_name() { return g_layer_name; }

int layers_dialog() {
  std::vector<const wchar16*> names;
  for (const std::u16string& n : g_layers) names.push_back(n.c_str());
  KrnLayersDialog d{};
  d.count = int(names.size());
  d.names = names.empty() ? nullptr : names.data();
  d.index = g_layer_index;
  put(d.name, VX_MAX_PATH, g_layer_name);
  save_screen(0);
  const int ok = GecLayersDlg(&d);
  save_screen(2);
  if (ok != 1 || d.index < 0 || d.index >= d.count) return 0;
  g_layer_index = d.index;
  g_layer_name = g_layers[size_t(d.index)];
  return 1;
}

}  // namespace gec

extern "C" void gec_reset_dialogs(void) {
  gec::nc_target_reset();
  gec::leads_forget();
  gec::g_layer_index = 0;
  gec::g_layer_name.clear();
}
