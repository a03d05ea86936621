// Messages, questions, key-ins and the hooks of automatic runs.
#include <charconv>
#include <cstring>
#include <string>

#include "corekit.h"

namespace {
int g_auto_run = 0;

// Text of a prompt message, or a plain stand-in when the number is missing.
std::u16string prompt_text(long message) {
  const wchar16* t = GetVexoMessage(message);
  return *t ? std::u16string(t) : bk::format("Message %ld", message);
}

std::string trimmed8(const std::u16string& s) {
  std::string u = bk::to_utf8(s);
  size_t a = u.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  size_t b = u.find_last_not_of(" \t");
  return u.substr(a, b - a + 1);
}

template <class T>
bool parse_whole(const std::u16string& s, T& out) {
  std::string u = trimmed8(s);
  if (u.empty()) return false;
  const char* first = u.data();
  if (*first == '+') ++first;
  auto [p, ec] = std::from_chars(first, u.data() + u.size(), out);
  return ec == std::errc() && p == u.data() + u.size();
}

// Asks until the answer parses as T or the user cancels.
template <class T>
bool keyin_number(const std::u16string& prompt, std::u16string& text, T& value) {
  for (;;) {
    std::u16string answer = text;
    if (!bk::ui_host().keyin(prompt, answer)) return false;
    T v{};
    if (parse_whole(answer, v)) {
      value = v;
      text = answer;
      return true;
    }
    cd_message(1, 9641);
  }
}
}  // namespace

extern "C" {

void krn_cd_message(int level, long number) { cd_message(level, number); }
void cdf_message_movable(int level, long number) { cd_message(level, number); }
int krn_cdf_question(long number, int kind, int def) { return cdf_question(number, kind, def); }
void gui_message(const wchar16* text) { bk::ui_host().message(0, text ? text : u""); }

int krn_get_int(long message, int* value) {
  if (!value) return 0;
  std::u16string text = bk::format("%d", *value);
  int v = *value;
  if (!keyin_number(prompt_text(message), text, v)) return 0;
  *value = v;
  return 1;
}

int krn_get_real(long message, float* value) {
  if (!value) return 0;
  std::u16string text = bk::format("%g", double(*value));
  float v = *value;
  if (!keyin_number(prompt_text(message), text, v)) return 0;
  *value = v;
  return 1;
}

int GetKeyinFloatNumber_c(const wchar16* prompt, wchar16* text) {
  if (!text) return 0;
  std::u16string t = text;
  float v = 0;
  if (!keyin_number(std::u16string(prompt ? prompt : u""), t, v)) return 0;
  u16ncpy0(text, t.c_str(), KRN_KEYIN_TEXT);
  return 1;
}

void krn_set_auto_run(int on) { g_auto_run = on ? 1 : 0; }

int otordf(int* a, int* b) {
  if (a) *a = g_auto_run;
  if (b) *b = 0;
  return g_auto_run;
}

}  // extern "C"
