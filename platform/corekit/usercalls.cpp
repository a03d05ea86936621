// What the settings module asks of the core: the read-only guard of the
// settings and information modules, the choice of an attribute reference,
// the handlers of the units, language and machine boxes, the lead commands,
// the configuration's folder paths, the name key-in and the lists of models
// and orders that a folder change makes stale.
#include <cstring>
#include <string>
#include <vector>

#include "corekit.h"
#include "corekit_internal.h"
#include "prefkit.h"

namespace {

int g_read_only = 0;
KrnLeadHooks g_lead_hooks{};
std::u16string g_machine;  // the machine chosen in the settings' machine box

std::u16string msg(long n, const char16_t* fallback) {
  const wchar16* t = GetVexoMessage(n);
  return t && *t ? std::u16string(t) : std::u16string(fallback);
}

// A message with its "%s" replaced by value.
std::u16string with_value(long n, const char16_t* fallback, std::u16string_view value) {
  std::u16string t = msg(n, fallback);
  const size_t p = t.find(u"%s");
  return p == std::u16string::npos ? t + u" " + std::u16string(value) : t.replace(p, 2, value);
}

// Overwrites a text that held a secret before it is released.
void wipe(std::u16string& s) {
  volatile char16_t* p = s.data();
  for (size_t i = 0; i < s.size(); ++i) p[i] = 0;
  s.clear();
}

// Language box entries (messages 9161 + n) by telephone code, and the
// suffix of their language files.
struct Language {
  int country;
  const char16_t* suffix;
};
const Language kLanguages[9] = {{1, u"EN"},  {46, u"SE"}, {34, u"SP"}, {7, u"RU"},  {49, u"GE"},
                                {90, u"TR"}, {86, u"CH"}, {972, u"HE"}, {30, u"GR"}};

void refill_pane(int kind) {
  utl_call_cb_int(106, kind);
}

}  // namespace

extern "C" {

// ---------------------------------------------------------------- read-only guard

int getInfoUserFl(void) { return g_read_only; }

void krn_set_info_user(int read_only) { g_read_only = read_only ? 1 : 0; }

void krn_decide_info_user(int id) {
  g_read_only = 0;
  if (id != APP_USER && id != APP_INFO) return;
  if (!*getAuthCode()) return;
  if (otordf(nullptr, nullptr)) {
    g_read_only = 1;  // nobody can answer: a look without changes
    return;
  }
  std::u16string typed;
  const bool given = bk::ui_host().keyin_secret(msg(113010, u"Access code of the settings:"), typed);
  const bool right = given && checkAuthCode(typed.c_str());
  wipe(typed);
  if (!right) {
    g_read_only = 1;
    bk::ui_host().message(1, msg(113011, u"Without the access code you may look but not change anything."));
  }
}

int krn_refuse_read_only(void) {
  if (!g_read_only) return 0;
  bk::ui_host().message(1, msg(113013, u"You may look at the settings but not change them."));
  return 1;
}

// ---------------------------------------------------------------- attribute references

int SelectAttribute(wchar16* text) {
  if (!text) return 0;
  std::u16string value;
  for (;;) {
    if (!bk::ui_host().keyin(msg(113012, u"Attribute (its key, for example GEN14):"), value)) return 0;
    const float ref = pk_ref_encode(value.c_str());
    if (ref != 0) {
      char key[32];
      pk_ref_key(ref, key, sizeof key);
      const std::u16string shown = u"[" + bk::from_utf8(key) + u"]";
      u16ncpy0(text, shown.c_str(), 128);
      return 1;
    }
    bk::ui_host().message(1, with_value(113014, u"No attribute has the key", value));
  }
}

// ---------------------------------------------------------------- boxes of the settings bars

void GetUnits(int bar, int index, const wchar16*) {
  if (index < 0) return;
  const int milim = index == 1 ? 1 : 0;
  if (milim == get_UserMilim()) return;
  if (krn_refuse_read_only()) {
    gui_bar_comboEx_set_selection(bar, 0, get_UserMilim() == 1 ? 1 : 0);
    return;
  }
  set_UserMilim(milim);
  set_user_changed(1);
  gui_message(msg(milim ? 113015 : 113016, milim ? u"Lengths in millimetres" : u"Lengths in inches").c_str());
  krn_update_screen();
}

void GetLanguage(int bar, int index, const wchar16*) {
  if (index < 0 || index > 8) return;
  const Language& l = kLanguages[index];
  const int now = get_country();
  if (l.country == now || (index == 0 && now == 44)) return;
  const std::u16string name = msg(9161 + index, u"");
  const std::u16string file = bk::global_name(u"MESS_" + std::u16string(l.suffix) + u".VXO", VXF_PROGRAM);
  if (!file_exists(file.c_str(), -1)) {
    bk::ui_host().message(1, with_value(113017, u"The texts of this language are not installed:", name));
    // The box goes back to the language the program shows.
    for (int k = 0; k < 9; ++k)
      if (kLanguages[k].country == now || (k == 0 && now == 44)) gui_bar_combo_set_selection(bar, 0, msg(9161 + k, u"").c_str());
    return;
  }
  bk_load_messages(file.c_str());
  krn::load_menu_texts(bk::global_name(u"MENU_" + std::u16string(l.suffix) + u".VXO", VXF_PROGRAM));
  bk::ui_host().message(1, with_value(113018, u"Texts from now on in", name));
}

void GetMachine(int bar, int index, const wchar16* text) {
  std::u16string name = text ? text : u"";
  if (index < 0 || name.empty()) {
    GuiToolBar* b = sessionMgr::GetToolBarById(bar);
    const int sel = b ? b->comboSelection() : -1;
    if (b && sel >= 0 && size_t(sel) < b->comboStrings().size()) name = b->comboStrings()[size_t(sel)];
  }
  const int k = get_UserMacNumber(name.c_str());
  if (k < 0) return;
  CUTSETDSC d[4];
  wchar16 n[65];
  if (get_UserMachine(k, n, &d[0], &d[1], &d[2], &d[3]) != 0) return;
  *get_UserExtern() = d[0];
  *get_UserIntern() = d[1];
  *get_UserHoles() = d[2];
  *get_UserExtra() = d[3];
  g_machine = n;
}

const wchar16* krn_settings_machine(void) { return g_machine.c_str(); }

void krn_user_leads_changed(void) {
  if (g_machine.empty() || get_UserMacNumber(g_machine.c_str()) < 0) return;
  put_UserMachine(g_machine.c_str(), get_UserExtern(), get_UserIntern(), get_UserHoles(), get_UserExtra());
  set_user_changed(1);
}

// ---------------------------------------------------------------- leads

void krn_set_lead_hooks(const KrnLeadHooks* hooks) { g_lead_hooks = hooks ? *hooks : KrnLeadHooks{}; }

int leads_init_actions(int id) {
  if (id < 9599 || id > 9642 || !g_lead_hooks.command) return 0;
  appSetupGui(id);
  const int r = g_lead_hooks.command(id, get_module());
  dummy();
  return r;
}

int GetLead(int, int, int, int side) {
  if (!g_lead_hooks.database) return 0;
  return g_lead_hooks.database(side ? 1 : 0, get_module());
}

// ---------------------------------------------------------------- configuration

int Get_KeyInStr(wchar16* buf, int cap) {
  if (!buf || cap <= 0) return 0;
  std::u16string value = buf;
  if (!bk::ui_host().keyin(msg(113019, u"Name (at most 64 characters):"), value)) return 0;
  if (value.size() > size_t(cap)) value.resize(size_t(cap));
  u16ncpy0(buf, value.c_str(), size_t(cap) + 1);
  return 1;
}

void free_model_list(void) { refill_pane(1); }
void free_order_list(void) { refill_pane(0); }

}  // extern "C"

void get_config_path_cpp(int folder, std::u16string& path) { path = get_config_path(folder); }
void put_config_path_cpp(int folder, const std::u16string& path) { put_config_path(folder, path.c_str()); }
