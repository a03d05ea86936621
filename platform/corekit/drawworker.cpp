// Animated drawings paced by a worker thread. The worker only waits and
// decides what comes next; every drawing call runs on the screen's thread,
// which pumps its events and runs the steps the worker posts until the
// drawing's done flag says it has finished. Outside a worker (lessons, the
// module's own redraws) a posted step runs at once.
#include <atomic>
#include <chrono>
#include <functional>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "corekit.h"
#include "corekit_internal.h"
#include "prefkit.h"

namespace {

std::atomic<void*> g_handle{nullptr};
float g_last_x = 0, g_last_y = 0;
bool g_start_fault = false;

// The steps a worker posted, in order.
struct Channel {
  std::mutex m;
  std::deque<krn::DrawStep> q;
};
Channel g_channel;
thread_local bool t_on_worker = false;

// The serial sender keeps the screen answering while a line takes a file.
const bool g_wait_hook = [] {
  pk::set_wait_hook(krn_pump_events);
  return true;
}();

size_t run_posted() {
  std::deque<krn::DrawStep> steps;
  {
    std::lock_guard<std::mutex> l(g_channel.m);
    steps.swap(g_channel.q);
  }
  for (krn::DrawStep& s : steps) s();
  return steps.size();
}

}  // namespace

extern "C" {

void set_thread_handle(void* handle) { g_handle.store(handle); }
void* get_thread_handle(void) { return g_handle.load(); }

void set_last(float x, float y) {
  g_last_x = x;
  g_last_y = y;
}

void get_last(float* x, float* y) {
  if (x) *x = g_last_x;
  if (y) *y = g_last_y;
}

void krn_pump_events(int ms) {
  if (krn::ScreenHost* h = krn::screen_host()) {
    h->pumpEvents(ms);
    return;
  }
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // extern "C"

namespace krn {

void ScreenHost::pumpEvents(int ms) {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool on_drawing_worker() { return t_on_worker; }

void post_draw(DrawStep step) {
  if (!step) return;
  if (!t_on_worker) {
    step();
    return;
  }
  std::lock_guard<std::mutex> l(g_channel.m);
  g_channel.q.push_back(std::move(step));
}

int run_drawing_worker(const std::function<void()>& work, const std::function<int()>& done) {
  std::thread worker;
  // The handle is given before the worker starts: its first step may already
  // ask whether a drawing runs.
  set_thread_handle(&worker);
  try {
    if (g_start_fault) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    worker = std::thread([&work] {
      t_on_worker = true;
      work();
      t_on_worker = false;
    });
  } catch (const std::system_error&) {
    set_thread_handle(nullptr);
    printc_f_dbg("Create Thread Error");
    return -1;
  }
  // The worker may have finished already: the flag was cleared before it
  // started and only the worker sets it again.
  while (done() < 1) {
    if (run_posted()) krn_update_screen();
    krn_pump_events(10);
  }
  worker.join();
  if (run_posted()) krn_update_screen();
  set_thread_handle(nullptr);
  return 0;
}

void set_worker_start_fault(bool on) { g_start_fault = on; }

}  // namespace krn
