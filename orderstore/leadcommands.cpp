// The lead buttons (9599 to 9619) and the user's lead database as the core
// runs them (leads_init_actions, GetLead): the kinds, parameters and
// direction of the outer, inner, small-hole and extra lead descriptors that
// the module's selection names (the user's own in the settings module, the
// order's in the cutting module), asked by key-ins.
#include <cstdlib>
#include <string>

#include "basekit.h"
#include "corekit.h"
#include "leads.h"
#include "prefkit.h"

namespace {

constexpr int kKinds = 17;  // built-in lead kinds 1..17

std::u16string mess(long n) { return GetVexoMessage(n); }

// The class of a button and what it does: 0 show, 1 lead-in, 2 lead-out, 3
// direction. Classes: 1 outer (9601..9604), 2 inner (9606..9609), 3 small
// holes (9611..9614), 4 extra (9616..9619).
bool class_button(int id, int& cls, int& what) {
  static const int first[4] = {9601, 9606, 9611, 9616};
  for (int c = 0; c < 4; ++c)
    if (id >= first[c] && id <= first[c] + 3) {
      cls = c + 1;
      what = id - first[c];
      return true;
    }
  return false;
}

// The prompt of a kind: the question, then what each kind of the side is
// (messages 120314 on, kind 1 first), one a line.
std::u16string kind_prompt(int side) {
  std::u16string t = mess(side == 0 ? 113060 : 113061);
  for (int k = side == 0 ? 2 : 1; k <= kKinds; ++k) t += u"\n" + bk::format("%d ", k) + mess(120313 + k);
  return t;
}

// Asks a kind of the side (lead-in from 2, lead-out from 1); false when
// cancelled.
bool ask_kind(int side, int& kind) {
  const int lo = side == 0 ? 2 : 1;
  const std::u16string prompt = kind_prompt(side);
  for (;;) {
    wchar16 text[KRN_KEYIN_TEXT] = {0};
    u16ncpy0(text, bk::format("%d", kind).c_str(), KRN_KEYIN_TEXT);
    if (GetKeyinIntNumber_c(prompt.c_str(), text) != 1) return false;
    const int k = std::atoi(bk::to_utf8(text).c_str());
    if (k >= lo && k <= kKinds) {
      kind = k;
      return true;
    }
    bk::ui_host().message(1, bk::format("%d: ", k) + mess(113062));
  }
}

// Asks the parameters of a kind into values (starting from them); false
// when cancelled or refused (a message says which).
bool ask_values(int side, int kind, float values[4]) {
  int labels[8], digits[8];
  const int n = cut_cutext(side, kind, labels, digits);
  float v[4] = {values[0], values[1], values[2], values[3]};
  for (int k = 0; k < n && k < 4; ++k)
    if (krn_get_real(labels[k], &v[k]) != 1) return false;
  if (const int err = a_tinout(kind, side, v); err != 0) {
    bk::ui_host().message(1, mess(113063 + (err > 5 ? 0 : err)));
    return false;
  }
  for (int k = 0; k < 4; ++k) values[k] = v[k];
  return true;
}

void changed(int module) {
  if (module == APP_USER) krn_user_leads_changed();
}

int lead_command(int id, int module) {
  if (id == 9599 || id == 9615) {
    cut_set_extra(id == 9615 ? 1 : 0);
    return 1;
  }
  int cls = 0, what = 0;
  if (!class_button(id, cls, what)) return 0;
  const int kin = cut_inq_cutinout_type(cls, 0, module), kout = cut_inq_cutinout_type(cls, 1, module);
  const int dir = cut_inq_cutinout_direct(cls, module);
  if (what == 0) {
    // 1 counter-clockwise; -1 and 2 clockwise (the Cut module's buttons
    // store 2); 0 none set (the extra class: that of the contour's class).
    const std::u16string d = dir == 1 ? mess(113069) : dir == -1 || dir == 2 ? mess(113070) : mess(113076);
    gui_message((mess(113071 + cls) + bk::format(": %d / %d, ", kin, kout) + d).c_str());
    return 1;
  }
  if (module == APP_USER && krn_refuse_read_only()) return 1;
  if (what == 3) {
    cut_set_cutinout_direct(cls, dir == 1 ? -1 : 1, module);
    changed(module);
    return 1;
  }
  const int side = what == 1 ? 0 : 1;
  int kind = side == 0 ? kin : kout;
  if (!ask_kind(side, kind)) return 1;
  float values[4] = {0, 0, 0, 0};
  if (kind == (side == 0 ? kin : kout)) {
    if (const float* p = cut_get_cutinout_params(cls, side, module))
      for (int k = 0; k < 4; ++k) values[k] = p[k];
  } else {
    a_defcio(kind, values, side);
  }
  if (!ask_values(side, kind, values)) return 1;
  cut_set_cutinout_type(cls, side, kind, module);
  if (float* p = cut_get_cutinout_params(cls, side, module))
    for (int k = 0; k < 4; ++k) p[k] = values[k];
  changed(module);
  return 1;
}

// The user's values of a built-in kind: the lead database entry of the kind.
int lead_database(int side, int module) {
  if (module == APP_USER && krn_refuse_read_only()) return 0;
  int kind = side == 0 ? 2 : 1;
  if (!ask_kind(side, kind)) return 0;
  float values[4];
  a_defcio(kind, values, side);
  if (!ask_values(side, kind, values)) return 0;
  int labels[8];
  const int n = cut_cutext(side, kind, labels, nullptr);
  set_UserDBLead(side == 0 ? 1 : 0, 0, kind, n > 4 ? 4 : n, values);
  set_user_changed(1);
  return 1;
}

const bool g_registered = [] {
  const KrnLeadHooks hooks{lead_command, lead_database};
  krn_set_lead_hooks(&hooks);
  return true;
}();

}  // namespace

// Keeps the registration in a program that uses nothing else of this file.
extern "C" int ord_lead_commands_registered(void) { return g_registered ? 1 : 0; }
