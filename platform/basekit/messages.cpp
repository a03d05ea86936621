// Messages by number from the message language file, the user-interface
// host, and the debug trace.
#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <string>
#include <thread>
#include <unordered_map>

#include "basekit.h"
#include "basekit_internal.h"

namespace {

struct Messages {
  bool loaded = false;
  int country = 44;
  std::unordered_map<long, std::u16string> text;
};

Messages& msgs() {
  static Messages m;
  return m;
}

bool digit_first(const std::u16string& w) { return !w.empty() && w[0] >= u'0' && w[0] <= u'9'; }

// Parses one record "date<tab> number<tab> text" (the current layout) or the
// older "number, length, "text", digit, date" layout.
bool parse_record(const std::u16string& line, long format_date, long& number, std::u16string& text) {
  bk::RecordFields r(line, true);
  const std::u16string a = r.word();
  if (!digit_first(a)) return false;
  const std::u16string b = r.word();
  if (!digit_first(b)) return false;
  if (format_date > 20070706) {
    number = std::stol(bk::to_utf8(b));
    text = r.text();
    return true;
  }
  size_t q1 = line.find(u'"', r.pos());
  if (q1 == std::u16string::npos) return false;
  size_t q2 = line.find(u'"', q1 + 1);
  if (q2 == std::u16string::npos) return false;
  number = std::stol(bk::to_utf8(a));
  text = line.substr(q1 + 1, q2 - q1 - 1);
  return true;
}

void ensure_loaded() {
  if (msgs().loaded) return;
  msgs().loaded = true;
  bk_load_messages(bk::join_path(bk::program_dir(), u"MESS_EN.VXO").c_str());
}

class DefaultHost : public bk::UiHost {
 public:
  void message(int level, std::u16string_view text) override {
    if (level > 0) std::cerr << bk::to_utf8(text) << std::endl;
  }
  int question(std::u16string_view text, int, int def) override {
    std::cerr << bk::to_utf8(text) << " -> " << def << std::endl;
    return def;
  }
  bool keyin(std::u16string_view, std::u16string&) override { return false; }
};

DefaultHost g_default_host;
bk::UiHost* g_host = nullptr;

FILE* trace_file() {
  static FILE* f = nullptr;
  static std::u16string opened_for;
  std::u16string path = bk::join_path(get_global_path(VXF_USER), u"vexo5.log");
  if (f && opened_for != path) {
    std::fclose(f);
    f = nullptr;
  }
  if (!f) {
    f = std::fopen(bk::path8(path).c_str(), "a");
    opened_for = path;
  }
  return f;
}

}  // namespace

namespace bk {

UiHost& ui_host() { return g_host ? *g_host : g_default_host; }
void set_ui_host(UiHost* host) { g_host = host; }

void ScriptedUiHost::message(int level, std::u16string_view text) { shown.push_back({level, std::u16string(text)}); }

int ScriptedUiHost::question(std::u16string_view text, int, int def) {
  shown.push_back({-1, std::u16string(text)});
  if (answers.empty()) return def;
  int a = answers.front();
  answers.erase(answers.begin());
  return a;
}

bool ScriptedUiHost::keyin(std::u16string_view prompt, std::u16string& value) {
  shown.push_back({-2, std::u16string(prompt)});
  if (keyins.empty()) return false;
  value = keyins.front();
  keyins.erase(keyins.begin());
  return true;
}

bool ScriptedUiHost::saw(std::u16string_view fragment) const {
  for (auto& s : shown)
    if (s.text.find(fragment) != std::u16string::npos) return true;
  return false;
}

}  // namespace bk

extern "C" {

int bk_load_messages(const wchar16* path) {
  Messages& m = msgs();
  m.loaded = true;
  BkFile* f = FileOpenText(path, 0);
  if (!f) return -1;
  std::u16string line;
  long format_date = 0;
  // Line 1: the format date; line 2: the country; then the records.
  while (bk::get_line(f, line) && line.find_first_not_of(u" \t") == std::u16string::npos) {
  }
  bk_sscanf(line.c_str(), "%ld", &format_date);
  format_date = n_get_full_date(format_date);
  while (bk::get_line(f, line) && line.find_first_not_of(u" \t") == std::u16string::npos) {
  }
  bk_sscanf(line.c_str(), "%d", &m.country);
  if (format_date > 0 && format_date < 20070202) {
    bk::get_line(f, line);
    bk::get_line(f, line);
  }
  int n = 0;
  while (bk::get_line(f, line)) {
    long number;
    std::u16string text;
    try {
      if (parse_record(line, format_date, number, text)) {
        m.text[number] = bk::unescape_text(text);
        ++n;
      }
    } catch (...) {
      // a record whose number does not parse is skipped
    }
  }
  FileClose(f);
  return n;
}

const wchar16* GetVexoMessage(long number) {
  ensure_loaded();
  auto it = msgs().text.find(number);
  return it == msgs().text.end() ? u"" : it->second.c_str();
}

int c_get_mess(long number, int size, wchar16* buf) {
  ensure_loaded();
  auto it = msgs().text.find(number);
  if (it == msgs().text.end()) {
    if (buf && size > 0) buf[0] = 0;
    return -1;
  }
  return int(u16ncpy0(buf, it->second.c_str(), size_t(size)));
}

int get_country(void) {
  ensure_loaded();
  return msgs().country;
}

void cd_message(int level, long number) {
  const wchar16* t = GetVexoMessage(number);
  if (!*t) {
    bk::ui_host().message(level, bk::format("Message %ld", number));
    return;
  }
  bk::ui_host().message(level, t);
}

void cd_message_box(int level, long number) { cd_message(level == 2 ? 2 : 1, number); }

void cd_message_t(int level, const wchar16* text) { bk::ui_host().message(level, text ? text : u""); }

void c_xerror(int code, const wchar16* file) {
  std::u16string f = file ? file : u"";
  std::u16string t;
  switch (code) {
    case 41: t = u"No post-processor is defined: define one in the Post module first."; break;
    case 60: t = u"The file " + f + u" was written by a newer version of the program."; break;
    case 63: t = u"The file " + f + u" cannot be created."; break;
    default: t = bk::format("File error %d: ", code) + f; break;
  }
  printc_f_dbg("file error %d: %s", code, bk::to_utf8(f).c_str());
  bk::ui_host().message(2, t);
}

void n_xerror(int code) { c_xerror(code, u""); }

void WndErr(int level, const wchar16* text) { bk::ui_host().message(level > 0 ? 2 : 0, text ? text : u""); }

void c_cannot_open(const wchar16* name) {
  bk::ui_host().message(2, u"Cannot open " + std::u16string(name ? name : u""));
}

void n_warn_mess3(int, const wchar16* text, const wchar16* title, int) {
  std::u16string t = title && *title ? std::u16string(title) + u": " : u"";
  bk::ui_host().message(1, t + (text ? text : u""));
}

void n_warn_mess3_mess(int kind, long text_number, long title_number, int flag) {
  n_warn_mess3(kind, GetVexoMessage(text_number), GetVexoMessage(title_number), flag);
}

void ErrMsg(int, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  char buf[2048];
  std::vsnprintf(buf, sizeof buf, format, ap);
  va_end(ap);
  bk::ui_host().message(2, bk::from_utf8(buf));
}

int utl_message_boxS(int type, const wchar16* text) {
  if (type == 2) return bk::ui_host().question(text ? text : u"", 4, 0) == 1 ? 6 : 7;
  bk::ui_host().message(1, text ? text : u"");
  return 1;
}

int cdf_question(long number, int kind, int def) {
  const wchar16* t = GetVexoMessage(number);
  std::u16string text = *t ? std::u16string(t) : bk::format("Question %ld", number);
  return bk::ui_host().question(text, kind, def);
}

void ME4810(int* number) {
  if (number) cd_message(1, *number);
}

void DF_QUESTION(int* number, int* answer) {
  int a = cdf_question(number ? *number : 0, 4, 0);
  if (answer) *answer = a;
}

void printc_f_dbg(const char* format, ...) {
  FILE* f = trace_file();
  if (!f) return;
  char stamp[32];
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &tm);
  std::fputs(stamp, f);
  va_list ap;
  va_start(ap, format);
  std::vfprintf(f, format, ap);
  va_end(ap);
  std::fputc('\n', f);
  std::fflush(f);
}

void c_trace_err(void) { printc_f_dbg("error"); }

int utl_check_number(const wchar16* text, int length) {
  if (!text) return 0;
  int i = 0;
  const int n = length >= 0 ? length : 1 << 30;
  while (i < n && text[i] == u' ') ++i;
  if (i < n && (text[i] == u'-' || text[i] == u'+')) ++i;
  int digits = 0;
  while (i < n && text[i] >= u'0' && text[i] <= u'9') ++i, ++digits;
  while (i < n && text[i] == u' ') ++i;
  const bool ended = i >= n || text[i] == 0;
  return digits > 0 && ended ? 1 : 0;
}

void inp_err_mess(int level, long number, const wchar16* field) {
  // The message of the number (a general one when 0), then the field.
  std::u16string t = GetVexoMessage(number != 0 ? number : 9641);
  if (t.empty()) t = u"Please enter a number.";
  if (field && *field) t += u" (" + std::u16string(field) + u")";
  bk::ui_host().message(level, t);
}

void utl_pause(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void c_bell(void) { bk::ui_host().bell(); }

int if98(void) { return 0; }

}  // extern "C"

namespace bk {
void reset_messages_for_tests() { msgs() = Messages{}; }
}  // namespace bk
