// The journal engine: recording of the program's input and widget events,
// and their playback through the program's hooks.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "basekit.h"
#include "journal.h"
#include "lessonkit.h"

namespace {

int g_mode = 0;
void (*g_mode_hook)(int) = nullptr;
// Every change of the mode is told to the program (it shows whether a lesson
// is recorded or played).
void set_mode(int mode) {
  if (mode == g_mode) return;
  g_mode = mode;
  if (g_mode_hook) g_mode_hook(mode);
}
std::vector<std::string> g_records;
lk::Journal g_journal;
std::u16string g_path;
std::u16string g_tag_text;
std::string g_error;
JournalPlayModes g_settings{1, 0, 5, 5};
size_t g_pos = 0;  // next event of a playback
bool g_playing_now = false;
std::vector<std::u16string> g_tutors;
size_t g_tutor = 0;
std::vector<void*> g_dialogs;
void* g_prev_dialog = nullptr;
int (*g_known)(int) = nullptr;
void (*g_later)(int, int) = nullptr;
bool g_immediate = false;
void (*g_pointer)(const JournWidgetEvent*, float, float) = nullptr;
size_t g_pointed = size_t(-1);  // the event the pointer was moved to last
int g_token = 0;  // the paced playback that scheduled steps belong to
// A frozen playback plays nothing; a step that fell due meanwhile waits
// (its token) and plays when the playback is unfrozen.
int g_frozen = 0;
int g_frozen_step = -1;
// How moves in the drawing view are recorded: 1 every move; 0 only moves
// with a button held, and the last plain move just before the next button
// (where the click happened is all the lesson needs then).
int g_move_click_mode = 1;
struct PendingMove {
  bool set = false;
  int flags = 0;
  float x = 0, y = 0;
} g_pending_move;
void (*g_view_pointer)(float, float) = nullptr;
constexpr int kButtonFlags = 0x1 | 0x2 | 0x10;  // left, right, middle held

void keep(std::string line) {
  if (g_mode == 2) g_records.push_back(std::move(line));
}

std::u16string u16(const wchar16* s) { return s ? std::u16string(s) : std::u16string(); }

void add(lk::JournEvent e) {
  if (g_mode == 2) g_journal.events.push_back(std::move(e));
}

void flush_pending_move() {
  if (!g_pending_move.set) return;
  const PendingMove m = g_pending_move;
  g_pending_move = {};
  keep("Move " + std::to_string(m.flags) + " " + std::to_string(m.x) + " " + std::to_string(m.y));
  add(lk::JournEvent{"Move", "-", {m.flags}, {}, m.x, m.y});
}

// Key-ins asked while recording are kept; while playing they are answered
// from the journal (the next Keyin record after the event being played).
class JournalHost : public bk::UiHost {
 public:
  bk::UiHost* inner = nullptr;
  void message(int level, std::u16string_view text) override {
    // Nobody closes a message box while a lesson plays: what the program
    // says goes to the status line and the lesson goes on.
    inner->message(g_mode == 1 || g_mode == 3 ? std::min(level, 0) : level, text);
  }
  void bell() override { inner->bell(); }
  int question(std::u16string_view text, int kind, int def) override {
    if (g_mode == 1 || g_mode == 3) {
      if (g_pos < g_journal.events.size() && g_journal.events[g_pos].kind == "Keyin" &&
          g_journal.events[g_pos].type == "Q")
        return int(g_journal.events[g_pos++].i(0));
    }
    int a = inner->question(text, kind, def);
    if (g_mode == 2) {
      lk::JournEvent e{"Keyin", "Q", {a}, {}, 0, 0};
      add(e);
    }
    return a;
  }
  bool keyin(std::u16string_view prompt, std::u16string& value) override {
    if (g_mode == 1 || g_mode == 3) {
      if (g_pos < g_journal.events.size() && g_journal.events[g_pos].kind == "Keyin" &&
          g_journal.events[g_pos].type == "T") {
        const auto& e = g_journal.events[g_pos++];
        value = e.t(0);
        return e.i(0) != 0;
      }
    }
    bool ok = inner->keyin(prompt, value);
    if (g_mode == 2) add(lk::JournEvent{"Keyin", "T", {ok ? 1 : 0}, {ok ? value : u""}, 0, 0});
    return ok;
  }
  // A secret is neither recorded nor played: the person answers it.
  bool keyin_secret(std::u16string_view prompt, std::u16string& value) override {
    return inner->keyin_secret(prompt, value);
  }
};
JournalHost g_host;
bool g_host_on = false;

void host_on() {
  if (g_host_on) return;
  g_host.inner = &bk::ui_host();
  bk::set_ui_host(&g_host);
  g_host_on = true;
}
void host_off() {
  if (!g_host_on) return;
  bk::set_ui_host(g_host.inner);
  g_host_on = false;
}

template <class F>
F hook(int i) {
  return reinterpret_cast<F>(JournApiGetHook(i));
}

// Ends a playback that met an error: the lesson stops, the program goes on.
void fail(const std::string& text) {
  g_error = text;
  set_mode(0);
  g_pos = 0;
  host_off();
  bk::ui_host().message(2, bk::from_utf8(text));
}

bool is_command(const lk::JournEvent& e) { return e.type == "Command" || e.type == "Toolbar"; }

// A command or toolbar event whose command the program does not know (its
// id answered in *id).
bool unknown_command(const lk::JournEvent& e, long long* id) {
  if (!is_command(e)) return false;
  *id = e.i(1);
  return *id < 0 || *id > 0x7FFFFFFF || !g_known || !g_known(int(*id));
}

// A widget record as the event the program's hooks take; the texts it
// points at live as long as this.
struct WidgetEvent {
  explicit WidgetEvent(const lk::JournEvent& e)
      : title(e.t(0)), text(e.t(1)), t1(e.t(2)), t2(e.t(3)), type(e.type),
        w{type.c_str(), clamp(e.i(0)), title.c_str(), clamp(e.i(1)), text.c_str(), clamp(e.i(2)),
          clamp(e.i(3)), long(e.i(4)), clamp(e.i(5)), t1.c_str(), t2.c_str(), clamp(e.i(6)),
          clamp(e.i(7)), e.x, e.y} {}
  WidgetEvent(const WidgetEvent&) = delete;
  WidgetEvent& operator=(const WidgetEvent&) = delete;
  static int clamp(long long v) { return int(v < -0x7FFFFFFF ? -0x7FFFFFFF : v > 0x7FFFFFFF ? 0x7FFFFFFF : v); }
  std::u16string title, text, t1, t2;
  std::string type;
  JournWidgetEvent w;
};

// Plays one event; false when playback has to stop.
bool play_event(const lk::JournEvent& e) {
  if (e.kind == "Widget") {
    long long id = 0;
    if (unknown_command(e, &id)) {
      fail("The lesson asks for a command the program does not know (" + std::to_string(id) + ").");
      return false;
    }
    const WidgetEvent we(e);
    const JournWidgetEvent& w = we.w;
    // Where the widget lies (a missing one ends the lesson here), then the
    // event itself.
    if (auto point = hook<int (*)(const JournWidgetEvent*, float*)>(15)) {
      float at[2] = {0, 0};
      point(&w, at);
      if (g_mode != 1 && g_mode != 3) return false;
    }
    auto play = hook<int (*)(const JournWidgetEvent*, int*)>(14);
    int result = 0;
    if (play) play(&w, &result);
    return g_mode == 1 || g_mode == 3;  // an error stop inside the hook ends the lesson
  }
  if (e.kind == "Move") {
    // In paced playback the pointer goes where the recorded move went, so the
    // user sees the lesson work in the drawing.
    if (g_view_pointer && g_later && !g_immediate) g_view_pointer(float(e.x), float(e.y));
    if (auto f = hook<int (*)(int, int, int, float, float)>(12)) f(int(e.i(0)), 0, 0, float(e.x), float(e.y));
  } else if (e.kind == "Button") {
    long long kind = e.i(1);
    if (kind < 0 || kind > 2) {
      fail("The lesson journal holds a mouse button record of an unknown kind.");
      return false;
    }
    // Recorded 0 down, 1 up, 2 double; the dispatch takes 1 down, 0 up.
    int dispatch_kind = kind == 0 ? 1 : kind == 1 ? 0 : 2;
    if (auto f = hook<int (*)(int, int, int, float, float)>(11))
      f(int(e.i(0)), dispatch_kind, int(e.i(2)), float(e.x), float(e.y));
  } else if (e.kind == "Key" || e.kind == "Char") {
    long long code = e.i(0);
    if (code < 0 || code > 0x10FFFF) {
      fail("The lesson journal holds a key outside the range of keys.");
      return false;
    }
    if (auto f = hook<int (*)(unsigned, int, int)>(13)) f(unsigned(code), e.kind == "Key" ? 1 : 0, int(e.i(1)));
  }
  // Keyin records not taken by a key-in, tags: nothing to play.
  return g_mode == 1 || g_mode == 3;
}

// Moves the pointer to where the program finds the widget of a widget
// event; false when it finds none (or the event is not to be played).
bool point_to(const lk::JournEvent& e) {
  auto point = hook<int (*)(const JournWidgetEvent*, float*)>(15);
  if (!point) return false;
  long long id = 0;
  if (unknown_command(e, &id)) return false;  // refused when it plays
  const WidgetEvent we(e);
  float at[2] = {0, 0};
  if (point(&we.w, at) != 1 || g_mode != 1) return false;
  g_pointer(&we.w, at[0], at[1]);
  return true;
}

bool paced() { return g_later && !g_immediate; }

// With explanations on, an explanation is shown on the message line.
void show_explanation(const lk::JournEvent& e) {
  if (g_settings.explanations) bk::ui_host().message(0, e.t(0));
}

// The lesson has played to its end: the next lesson of the list (or the end).
void lesson_done() {
  set_mode(0);
  host_off();
  if (g_tutor < g_tutors.size()) ++g_tutor;  // the next lesson of the list
  if (auto next = hook<int (*)(void)>(4)) next();
}

void schedule_next() {
  int ms = g_pos < g_journal.events.size() ? lk::play_delay(g_journal.events[g_pos], g_settings) : lk::kLessonEndPause;
  g_later(ms, g_token);
}

void run_playback() {
  if (paced()) {
    set_mode(1);
    g_pointed = size_t(-1);
    ++g_token;  // steps of an earlier chain are dropped
    schedule_next();
    return;
  }
  if (g_playing_now) return;  // a hook asked to play again while playing: go on in the loop
  g_playing_now = true;
  set_mode(1);
  while (g_mode == 1 && g_pos < g_journal.events.size()) {
    const lk::JournEvent e = g_journal.events[g_pos++];
    if (e.kind == "Explain") show_explanation(e);
    if (e.kind == "Explain" && g_settings.step) {
      set_mode(3);  // paused: the play dialog decides how to go on
      break;
    }
    if (!play_event(e)) break;
  }
  g_playing_now = false;
  if (g_mode == 1 && g_pos >= g_journal.events.size()) lesson_done();
}

// One step of a paced playback.
void play_step(int token) {
  if (token != g_token || g_mode != 1) return;
  if (g_frozen > 0) {
    g_frozen_step = token;
    return;
  }
  if (g_pos >= g_journal.events.size()) {
    ++g_token;
    lesson_done();
    return;
  }
  // A widget the program finds on screen gets the pointer first; it rests
  // there one action pause before the widget plays.
  if (g_pointer && g_pointed != g_pos && g_journal.events[g_pos].kind == "Widget") {
    g_pointed = g_pos;
    if (point_to(g_journal.events[g_pos])) {
      if (g_mode != 1) {
        ++g_token;
        return;
      }
      g_later(lk::play_delay(g_journal.events[g_pos], g_settings), g_token);
      return;
    }
    if (g_mode != 1) {
      ++g_token;
      return;
    }
  }
  const lk::JournEvent e = g_journal.events[g_pos++];
  if (e.kind == "Explain") show_explanation(e);
  if (e.kind == "Explain" && g_settings.step) {
    set_mode(3);
    return;
  }
  // The next step is due before this event plays: a modal dialog the event
  // opens is played into by the steps that follow.
  schedule_next();
  if (!play_event(e)) ++g_token;
}

}  // namespace

namespace lk {
int play_delay(const JournEvent& e, const JournalPlayModes& s) {
  auto word = [](int w) { return w < 0 || w > 9 ? 9 : w; };
  if (e.kind == "Move") return 4 * word(s.move_speed);
  if (e.kind == "Widget" || e.kind == "Button" || e.kind == "Key" || e.kind == "Char") return 60 * word(s.action_speed);
  return 0;
}

const std::vector<std::string>& recorded() { return g_records; }
void clear_recorded() { g_records.clear(); }
const Journal& current_journal() { return g_journal; }

std::u16string lesson_name(const std::u16string& file_name, int country) {
  size_t dot = file_name.rfind(u'.');
  if (dot != std::u16string::npos) return file_name.substr(0, dot);
  if (country == 86) {
    size_t stop = file_name.rfind(u'\u3002');
    if (stop != std::u16string::npos) return file_name.substr(0, stop);
  }
  return file_name;
}
}  // namespace lk

extern "C" {

int JournApiGetMode(void) { return g_mode; }
void JournApiSetMode(int mode) { set_mode(mode >= 0 && mode <= 3 ? mode : 0); }
void JournApiSetModeHook(void (*changed)(int mode)) { g_mode_hook = changed; }

void JournApiRecordWidgetEvent(const char* type, int bar_id, const wchar16* bar_title, int id, const wchar16* text,
                               int w1, int w2, long param, int w3, const wchar16* t1, const wchar16* t2, int w4,
                               int w5, float x, float y) {
  if (g_mode != 2) return;
  keep(std::string(type ? type : "?") + " " + std::to_string(bar_id) + " " + std::to_string(id) + " " +
       std::to_string(param));
  std::string t = type && *type ? type : "?";
  for (char& c : t)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) c = '_';
  add(lk::JournEvent{"Widget", t, {bar_id, id, w1, w2, param, w3, w4, w5},
                     {u16(bar_title), u16(text), u16(t1), u16(t2)}, x, y});
}

void JournApiSetMouseMoveClickMode(int mode) {
  g_move_click_mode = mode ? 1 : 0;
  // The move held back is the one whose handling asked for every move (a
  // part picked up starts following it): it is kept first.
  if (g_move_click_mode) flush_pending_move();
}
int JournApiGetMouseMoveClickMode(void) { return g_move_click_mode; }
void JournApiSetViewPointer(void (*move)(float x, float y)) { g_view_pointer = move; }

void JournApiRecordMouseMove(int flags, float x, float y) {
  if (g_mode != 2) return;
  if (!g_move_click_mode && !(flags & kButtonFlags)) {
    g_pending_move = {true, flags, x, y};
    return;
  }
  g_pending_move = {};
  keep("Move " + std::to_string(flags) + " " + std::to_string(x) + " " + std::to_string(y));
  add(lk::JournEvent{"Move", "-", {flags}, {}, x, y});
}

void JournApiRecordMouseButton(int button, int kind, int flags, float x, float y) {
  if (g_mode != 2) return;
  flush_pending_move();
  keep("Button " + std::to_string(button) + " " + std::to_string(kind) + " " + std::to_string(flags) + " " +
       std::to_string(x) + " " + std::to_string(y));
  add(lk::JournEvent{"Button", "-", {button, kind, flags}, {}, x, y});
}

void JournApiRecordOnChar(unsigned ch, int, int flags) {
  keep("Char " + std::to_string(ch));
  add(lk::JournEvent{"Char", "-", {ch, flags}, {}, 0, 0});
}
void JournApiRecordOnKey(unsigned key, int, int flags) {
  keep("Key " + std::to_string(key));
  add(lk::JournEvent{"Key", "-", {key, flags}, {}, 0, 0});
}

int JournApiJournalControl(int from) {
  if (g_mode == 2) {
    if (from == 0) {
      std::u16string tags;
      if (auto esc = hook<int (*)(const wchar16*)>(9)) {
        g_tag_text.clear();
        for (const auto& t : lk::tags(g_journal)) g_tag_text += t + u"\n";
        esc(g_tag_text.c_str());
      }
      return 1;
    }
    JournApiRecordTag(u"");
    return 1;
  }
  if (g_mode == 1 || g_mode == 3) {
    set_mode(3);
    if (auto dlg = hook<int (*)(int)>(10)) dlg(0);
    return 1;
  }
  return 0;
}

int JournApiRecordJurnal(const wchar16* path) {
  if (!path || !*path) return 0;
  // A recording starts from the state a playback starts from, so that the
  // lesson plays back to what was recorded.
  if (auto start = hook<int (*)(const wchar16*, int)>(1)) {
    std::u16string p = path;
    size_t cut = p.find_last_of(u"/\\");
    std::u16string lesson = lk::lesson_name(cut == std::u16string::npos ? p : p.substr(cut + 1), 0);
    set_mode(0);
    start(lesson.c_str(), 0);
  }
  g_journal = lk::Journal();
  g_path = path;
  g_error.clear();
  set_mode(2);
  host_on();
  return 1;
}

int JournApiReset(void) {
  int written = 0;
  if (g_mode == 2 && !g_path.empty()) {
    written = lk::write_journal(g_path, g_journal) ? 1 : -1;
    if (written < 0) bk::ui_host().message(2, u"The lesson journal could not be written: " + g_path);
  }
  set_mode(0);
  g_pos = 0;
  ++g_token;
  g_frozen = 0;
  g_frozen_step = -1;
  g_move_click_mode = 1;
  g_pending_move = {};
  host_off();
  return written;
}

void JournApiSetJournFilePath(const wchar16* path) { g_path = u16(path); }
const wchar16* JournApiGetJournFilePath(void) { return g_path.c_str(); }

int JournApiFillJournalTagsContainer(const wchar16* path) {
  lk::Journal j;
  std::string error;
  g_tag_text.clear();
  if (!lk::read_journal(u16(path), j, error)) {
    g_error = error;
    bk::ui_host().message(2, bk::from_utf8(error));
    return 0;
  }
  for (const auto& t : lk::tags(j)) g_tag_text += t + u"\n";
  return 1;
}

const wchar16* JournApiGetTagList(int) { return g_tag_text.c_str(); }

void JournApiPlaySetMode(const JournalPlayModes* settings, int, int, const wchar16*, int) {
  if (settings) g_settings = *settings;
}

int JournApiPlayJurnal(const wchar16* path, const JournalPlayModes* settings) {
  if (settings) g_settings = *settings;
  std::u16string p = u16(path);
  if (g_mode == 3 && p == g_path) {
    run_playback();
    return g_error.empty() ? 1 : 0;
  }
  lk::Journal j;
  std::string error;
  if (!lk::read_journal(p, j, error)) {
    fail(error);
    return 0;
  }
  g_journal = std::move(j);
  g_path = p;
  g_pos = 0;
  g_error.clear();
  host_on();
  set_mode(1);
  if (auto start = hook<int (*)(const wchar16*, int)>(1)) {
    std::u16string file = p.substr(p.find_last_of(u"/\\") == std::u16string::npos ? 0 : p.find_last_of(u"/\\") + 1);
    std::u16string lesson = lk::lesson_name(file, 0);
    start(lesson.c_str(), 0);
  }
  run_playback();
  return g_error.empty() ? 1 : 0;
}

void JournApiUserExit(void) {
  set_mode(0);
  host_off();
  if (auto end = hook<int (*)(void)>(2)) end();
}

int JournApiRecordJournalFromHere(const wchar16* path) {
  if (!path || !*path || (g_mode != 1 && g_mode != 3)) return 0;
  if (g_pos < g_journal.events.size()) g_journal.events.resize(g_pos);
  g_path = path;
  set_mode(2);
  host_on();
  return 1;
}

void JournApiRecordExplanation(const wchar16* text) { add(lk::JournEvent{"Explain", "-", {}, {u16(text)}, 0, 0}); }
void JournApiRecordTag(const wchar16* text) { add(lk::JournEvent{"Tag", "-", {}, {u16(text)}, 0, 0}); }

void JournApiSetTutorList(const wchar16* const* lessons, int count) {
  g_tutors.clear();
  g_tutor = 0;
  for (int i = 0; lessons && i < count; ++i) g_tutors.push_back(u16(lessons[i]));
}
const wchar16* JournApiGetCurrentTutor(void) {
  if (g_tutor >= g_tutors.size()) return nullptr;
  return g_tutors[g_tutor].c_str();
}

void JournApiDialogOpened(void* dlg) {
  if (!g_dialogs.empty()) g_prev_dialog = g_dialogs.back();
  g_dialogs.push_back(dlg);
}
void JournApiDialogClosed(void* dlg) {
  for (size_t i = g_dialogs.size(); i-- > 0;)
    if (g_dialogs[i] == dlg) {
      g_dialogs.erase(g_dialogs.begin() + long(i));
      break;
    }
  g_prev_dialog = dlg;
}
void* JournApiGetCurrentDlg(void) { return g_dialogs.empty() ? nullptr : g_dialogs.back(); }
void* JournApiGetPrevDlg(void) { return g_prev_dialog; }
void JournApiRecordDialogClose(int a, int b, const char* text) {
  if (g_mode != 2) return;
  std::u16string t = bk::from_utf8(text ? text : "");
  add(lk::JournEvent{"Widget", "Dialog", {9999, a, b}, {u"", t}, 0, 0});
}

void JrnFreezePlay(void) { ++g_frozen; }

void JrnApiUnfreezePlay(void) {
  if (g_frozen == 0) return;
  if (--g_frozen > 0) return;
  const int step = g_frozen_step;
  g_frozen_step = -1;
  if (step == g_token && g_mode == 1 && g_later) g_later(0, step);
}

int JournApiPlayFrozen(void) { return g_frozen > 0 ? 1 : 0; }

void JournApiSetTimer(void (*later)(int, int)) { g_later = later; }
void JournApiPlayStep(int token) { play_step(token); }
void JournApiSetImmediate(int on) { g_immediate = on != 0; }
int JournApiGetImmediate(void) { return g_immediate ? 1 : 0; }
void JournApiSetPointer(void (*move)(const JournWidgetEvent*, float, float)) { g_pointer = move; }

void JournApiSetCommandCheck(int (*known)(int)) { g_known = known; }
const char* JournApiLastError(void) { return g_error.c_str(); }

}  // extern "C"
