// The service table, the application-information store and module resources.
#include <cstdio>
#include <map>
#include <string>

#include "basekit.h"

namespace {
std::map<int, UtlCbItem>& table() {
  static std::map<int, UtlCbItem> t;
  return t;
}
struct AiValue {
  std::u16string text;
  double number = 0;
  bool is_number = false;
};
std::map<std::string, AiValue>& ai() {
  static std::map<std::string, AiValue> m;
  return m;
}
std::map<int, std::u16string>& gen() {
  static std::map<int, std::u16string> m;
  return m;
}
std::string g_rc;
}  // namespace

extern "C" {

void utl_init_table(void) { table().clear(); }
void utl_add_cb_item(int id, UtlCbItem fn) { table()[id] = fn; }
UtlCbItem utl_get_cb_item(int id) {
  auto it = table().find(id);
  return it == table().end() ? nullptr : it->second;
}
int utl_call_cb_int(int id, int value) {
  UtlCbItem f = utl_get_cb_item(id);
  return f ? reinterpret_cast<int (*)(int*)>(f)(&value) : 0;
}

void utl_set_ai_char(const char* key, const wchar16* text, int length) {
  if (!key) return;
  AiValue v;
  std::u16string t = text ? text : u"";
  // length counts the text with its terminating zero
  if (length > 0 && size_t(length) < t.size() + 1) t.resize(size_t(length > 0 ? length - 1 : 0));
  v.text = t;
  try {
    size_t used = 0;
    std::string u = bk::to_utf8(t);
    v.number = std::stod(u, &used);
    v.is_number = used > 0;
  } catch (...) {
    v.is_number = false;
  }
  ai()[key] = v;
}

void utl_set_ai_float(const char* key, double value) {
  if (!key) return;
  AiValue v;
  v.number = value;
  v.is_number = true;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g", value);
  v.text = bk::from_utf8(buf);
  ai()[key] = v;
}

void utl_set_ai_Gen(int number, const wchar16* text) { gen()[number] = text ? text : u""; }

const wchar16* utl_get_ai_Gen(int number) {
  auto it = gen().find(number);
  return it == gen().end() ? u"" : it->second.c_str();
}

const wchar16* utl_get_ai_char(const char* key, int number) {
  std::string k = key ? key : "";
  if (number > 0) k += std::to_string(number);
  auto it = ai().find(k);
  return it == ai().end() ? u"" : it->second.text.c_str();
}

int GET_VAL_INFO(const char* key, int, double* value) {
  auto it = ai().find(key ? key : "");
  if (it == ai().end()) return 1;
  if (value) *value = it->second.is_number ? it->second.number : 0.0;
  return 0;
}

void utl_clear_ai(void) {
  ai().clear();
  gen().clear();
}

void set_RC(const char* library) { g_rc = library ? library : ""; }
const char* get_RC(void) { return g_rc.c_str(); }

}  // extern "C"
