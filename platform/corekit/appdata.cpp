// Application data of the modules, the running function, and the questions
// and key-ins with texts.
#include <map>
#include <string>

#include "corekit_internal.h"
#include "viewkit.h"

namespace {

struct AppState {
  std::map<int, void*> for_app;
  int fun = 0, subfun = 0;
};

AppState& st() {
  static AppState s;
  return s;
}

AppModule* current() { return sessionMgr::GetCurrSession()->curApp(); }

bool whole_number(const std::u16string& t) {
  std::string u = bk::to_utf8(t);
  size_t a = u.find_first_not_of(" \t"), b = u.find_last_not_of(" \t");
  if (a == std::string::npos) return false;
  u = u.substr(a, b - a + 1);
  size_t i = u[0] == '+' || u[0] == '-' ? 1 : 0;
  if (i >= u.size() || u.size() > 11) return false;
  for (; i < u.size(); ++i)
    if (u[i] < '0' || u[i] > '9') return false;
  return true;
}

}  // namespace

namespace krn {
void reset_app_state() { st() = AppState{}; }
}  // namespace krn

extern "C" {

void krn_set_application_data(void* data) {
  if (AppModule* a = current()) a->setAppData(data);
}

void* krn_get_application_data(void) {
  AppModule* a = current();
  return a ? a->appData() : nullptr;
}

void krn_set_data_for_app(int id, void* data) {
  if (data)
    st().for_app[id] = data;
  else
    st().for_app.erase(id);
}

void* krn_get_data_from_app(int id) {
  auto it = st().for_app.find(id);
  return it == st().for_app.end() ? nullptr : it->second;
}

int krn_app_function(void* a, void* b) {
  AppModule* m = current();
  return m ? m->appFunction(a, b) : 0;
}

void krn_app_arrange(void) {
  if (AppModule* m = current()) m->appArrange();
}

int get_prev_module(void) { return krn_get_last_application_id(); }

void setupGui(int id) {
  st().fun = id;
  st().subfun = 0;
}

void setupGuiSubfun(int id) { st().subfun = id; }
void gui_set_current_fun_id(int id) { st().fun = id; }
int gui_get_current_fun_id(void) { return st().fun; }
int gui_get_current_subfun_id(void) { return st().subfun; }

void clear_gui_buttons(void) { gui_buttons(u"", u"", u""); }

int krn_cd_question(const wchar16* text, int kind, int def) {
  return bk::ui_host().question(text ? text : u"", kind, def);
}

int krn_utl_message_boxS(const wchar16* text, int type) { return utl_message_boxS(type, text ? text : u""); }

int krn_get_text(long message, wchar16* text, int cap) {
  if (!text || cap <= 0) return 0;
  std::u16string value = text;
  const wchar16* prompt = GetVexoMessage(message);
  if (!bk::ui_host().keyin(*prompt ? prompt : u"", value)) return 0;
  u16ncpy0(text, value.c_str(), size_t(cap));
  return 1;
}

int GetKeyinIntNumber_c(const wchar16* prompt, wchar16* text) {
  if (!text) return 0;
  std::u16string t = text;
  for (;;) {
    std::u16string answer = t;
    if (!bk::ui_host().keyin(prompt ? prompt : u"", answer)) return 0;
    if (whole_number(answer)) {
      u16ncpy0(text, answer.c_str(), KRN_KEYIN_TEXT);
      return 1;
    }
    cd_message(1, 9641);
  }
}

void FSAVE_SCREEN(int* mode) {
  if (mode) save_screen(*mode);
}

}  // extern "C"
