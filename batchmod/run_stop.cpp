// The stop key of a batch run. Keys come through the session's key handler,
// which the run takes while it goes on; the nest polls the stop through its
// stop callback and the automatic cut through its poll, so a stop asked
// during either ends it at its next check and the run after that step.
#include "run_stop.h"

#include <atomic>

#include "corekit.h"
#include "oto_nest.h"
#include "autocut_run.h"
#include "runmarks.h"

namespace batchrun {

namespace {

std::atomic<int> g_key{0};
std::atomic<bool> g_key_flag{false};
std::atomic<bool> g_armed{false};
std::atomic<bool> g_asked{false};

KrnKeyHandler g_saved_key = nullptr;
std::u16string g_status;

std::function<void()> g_probe;

void run_key(float, float, int key) { post_key_autord(key); }

void set_session_key(KrnKeyHandler k) {
  guiSession* s = sessionMgr::GetCurrSession();
  if (!s) return;
  guiSession::Handlers h = s->handlers();
  h.key = k;
  s->setHandlers(h);
}

// The automatic cut's poll: on the screen's thread the waiting events are
// handled first (a worker only reads the flag).
bool cut_poll() {
  if (!pathmod::on_worker_thread()) {
    if (g_probe) g_probe();
    return stop_asked();
  }
  return g_asked.load() || g_key_flag.load();
}

}  // namespace

int check_key_autord() {
  bool up = true;
  if (g_key_flag.compare_exchange_strong(up, false)) return g_key.load();
  return 0;
}

void post_key_autord(int key) {
  if (key == 0) return;
  g_key.store(key);
  g_key_flag.store(true);
}

void take_keys() {
  if (!g_armed.load()) return;
  set_session_key(run_key);
}

void arm_stop_key(bool on) {
  if (on == g_armed.load()) return;
  g_armed = on;
  g_asked = false;
  g_status.clear();
  // A key pressed before the run does not stop it.
  check_key_autord();
  guiSession* s = sessionMgr::GetCurrSession();
  if (on) {
    g_saved_key = s ? s->handlers().key : nullptr;
    set_session_key(run_key);
  } else if (s && s->handlers().key == run_key) {
    // The handler the run found comes back (a module entered meanwhile
    // installed its own, which stays).
    set_session_key(g_saved_key);
  }
  packmod::oto_callbacks().stop = on ? std::function<bool()>([] { return stop_asked(); }) : nullptr;
  pathmod::set_automatic_cutting_poll(on ? cut_poll : nullptr);
}

void set_run_status(const std::u16string& text) {
  if (g_armed.load()) g_status = text;
}

void show_run_line() {
  // The run's line back on the status line where a module's prompt took it.
  if (g_status.empty()) return;
  guiSession* s = sessionMgr::GetCurrSession();
  if (s && s->GetCurrentMessage() && g_status == s->GetCurrentMessage()) return;
  krn_set_curr_msg(g_status.c_str());
}

void set_cut_poll_probe(std::function<void()> probe) { g_probe = std::move(probe); }

bool stop_key_armed() { return g_armed.load(); }

bool stop_asked() {
  if (!g_armed.load()) return false;
  if (g_asked.load()) return true;
  // A module the run entered (the Cut module) installed its own handlers:
  // keys go to the run again before the waiting ones are handled.
  take_keys();
  show_run_line();
  krn_pump_events(0);
  if (module_check_key() != 0) g_asked = true;
  return g_asked.load();
}

}  // namespace batchrun
