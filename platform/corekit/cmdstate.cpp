// What the screen shows of the running command. The bar button that started
// a command stays pressed while the picks it started run, and is released
// when the command ends: its picks completed, Escape or the right button left
// them, it was refused, or it was over at once (a dialog, a switch). A pick's
// prompt on the status line gives way to the module's idle text when its
// task ends, unless someone wrote another message meanwhile.
#include <string>

#include "corekit.h"
#include "corekit_internal.h"

namespace {

struct Held {
  // The button of a running command (bar 0: none) and the task it started.
  int bar = 0, id = 0;
  const guiTask* task = nullptr;
  bool task_runs = false;
};

struct CommandState : Held {
  // The command before, while another one is dispatched: when that one is
  // over at once (a dialog cancelled) and left its picks alone, they go on
  // and their button shows pressed again.
  Held before;
  // Bar commands being dispatched; a command that runs another rides on the
  // first one's button.
  int depth = 0;
  // The task whose prompt the status line shows (null: another message).
  const guiTask* prompt_of = nullptr;
  std::u16string idle;
};

CommandState& cs() {
  // Never destroyed: tasks may still stop while the program ends.
  static CommandState* s = new CommandState;
  return *s;
}

void notify() {
  if (krn::ScreenHost* h = krn::screen_host()) h->barPressesChanged();
}

void release() { static_cast<Held&>(cs()) = Held{}; }

}  // namespace

namespace krn {

void bar_command_begin(int bar, int id) {
  CommandState& s = cs();
  if (s.depth++ > 0) return;
  s.before = s.task_runs ? static_cast<Held&>(s) : Held{};
  release();
  s.bar = bar;
  s.id = id;
  // The command before shows released at once, this one pressed while it
  // runs (its dialog, say).
  notify();
}

void bar_command_dispatched() {
  CommandState& s = cs();
  if (s.depth == 0 || --s.depth > 0) return;
  if (!s.task_runs) release();
  if (!s.task_runs && s.before.task_runs) static_cast<Held&>(s) = s.before;
  s.before = Held{};
  // Always: the screen pressed the clicked button itself and learns here
  // whether it stays so.
  notify();
}

bool bar_command_held(int bar, int id) {
  const CommandState& s = cs();
  return s.bar != 0 && s.bar == bar && s.id == id;
}

void task_started(const guiTask* task) {
  CommandState& s = cs();
  if (s.depth > 0 && s.bar != 0) {
    s.task = task;
    s.task_runs = true;
  } else if (task == s.task) {
    s.task_runs = true;  // the command's own task restarted by its module
  }
}

void task_stopped(const guiTask* task) {
  CommandState& s = cs();
  if (task && task == s.prompt_of) {
    s.prompt_of = nullptr;
    krn_set_curr_msg(s.idle.c_str());
  }
  if (task && task == s.before.task) s.before.task_runs = false;
  if (s.bar == 0 || task != s.task) return;
  s.task_runs = false;
  if (s.depth > 0) return;  // decided when the dispatch returns
  release();
  notify();
}

void prompt_shown(const guiTask* task) { cs().prompt_of = task; }

void message_written() { cs().prompt_of = nullptr; }

void set_idle_message(std::u16string_view text, int module) {
  // A module's own line of what it is for, where it has one; else the title
  // it entered with.
  static const struct {
    int module;
    long message;
  } kIdle[] = {{APP_GEOMETRY, 20001}, {APP_SHAPES, 20001}, {APP_ORDER, 20005},   {APP_CUT, 20006},
               {APP_NC, 20007},       {APP_PRINT, 20008},  {APP_PLATES, 20009},  {APP_GEOCUT, 20010},
               {APP_USER, 20011},     {APP_POST, 20012},   {APP_AUTORD, 20013},  {APP_BEVEL, 20016},
               {APP_PRINTORD, 20020}};
  std::u16string idle(text);
  for (const auto& k : kIdle)
    if (k.module == module)
      if (const wchar16* t = GetVexoMessage(k.message); t && *t) idle = t;
  cs().idle = idle;
}

const std::u16string& idle_message() { return cs().idle; }

void command_state_reset() {
  CommandState& s = cs();
  const bool had = s.bar != 0;
  release();
  s.before = Held{};
  s.prompt_of = nullptr;
  s.idle.clear();
  if (had && s.depth == 0) notify();
}

void reset_command_state() { cs() = CommandState{}; }

}  // namespace krn
