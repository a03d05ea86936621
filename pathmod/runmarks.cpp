// Marks of the automatic cutting and the duplicate cut (runmarks.h).
#include "runmarks.h"

#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include "corekit.h"
#include "viewkit.h"

namespace pathmod {
namespace {

constexpr int kRefusedColor = 10, kFlashColor = 1, kCandidateColor = 11, kRefusedCandidateColor = 10;

// Each thread has its own copy, so a thread that never calls set_worker_thread draws directly.
thread_local bool t_worker = false;
std::mutex g_mutex;
// Guarded by g_mutex: on_screen appends from the worker, run_screen_queue empties it.
std::deque<std::function<void()>> g_queue;

struct Mark {
  std::vector<RealPoint> pts;
  float radius = 0;  // a circle of this radius at pts[0] (0: a lead)
};
std::vector<Mark> g_marks;  // user-interface thread only

// Without a screen host nothing is waited for, so runs with no display lose no time here.
std::function<void(int)> g_pause = [](int ms) {
  if (krn::screen_host()) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
};

// The result serves as a circle's radius, so a width that stays 0 becomes 1.0.
float pixels(int n) {
  float w = 0;
  cg_get_udist(n, &w);
  return w > 0 ? w : 1.0f;
}

// Draws with the drawing state kept.
template <class F>
void in_overlay(int overlay, int colour, float width, F draw) {
  const int ovl = inq_ovl(), col = inq_color_indx();
  set_ovl(overlay);
  set_color_ind(colour);
  set_line_width(width);
  draw();
  set_line_width(1);
  set_color_ind(col);
  set_ovl(ovl);
}

// A positive radius gives a circle; a lead of one point has no line to draw and gets a circle of
// pixels(5); longer leads are drawn as a line.
void draw_mark(const Mark& m) {
  if (m.pts.empty()) return;
  in_overlay(kRunMarkOverlay, kRefusedColor, 3, [&] {
    if (m.radius > 0)
      cg_circle(m.pts[0].x, m.pts[0].y, m.radius);
    else if (m.pts.size() == 1)
      cg_circle(m.pts[0].x, m.pts[0].y, pixels(5));
    else
      cg_polygon_P(m.pts.data(), int(m.pts.size()), 0);
  });
}

void keep(Mark m) {
  // The mark is stored inside the queued function, not here, so g_marks needs no lock even when
  // the worker calls.
  on_screen([m = std::move(m)] {
    g_marks.push_back(m);
    draw_mark(m);
    krn_update_screen();
  });
}

// A drawing shown for ms milliseconds in a group of its own, then deleted.
template <class F>
void passing(int ms, F draw) {
  const int group = cg_begin_group();
  draw();
  cg_end_group();
  krn_update_screen();
  g_pause(ms);
  cg_delete_group(group);
  krn_update_screen();
}

}  // namespace

void set_worker_thread(bool on) { t_worker = on; }
bool on_worker_thread() { return t_worker; }

// On the worker the function runs only later, so it must own what it captures and not refer to the
// caller's locals.
void on_screen(std::function<void()> draw) {
  if (!draw) return;
  if (!t_worker) {
    draw();
    return;
  }
  std::lock_guard<std::mutex> l(g_mutex);
  g_queue.push_back(std::move(draw));
}

int run_screen_queue() {
  std::deque<std::function<void()>> q;
  {
    std::lock_guard<std::mutex> l(g_mutex);
    // Swapped out under the lock and run without it, so the worker can go on queueing meanwhile.
    // With 3 drawings waiting and a fourth queued while they run, this call returns 3 and the
    // fourth waits for the next call.
    q.swap(g_queue);
  }
  for (auto& f : q) f();
  return int(q.size());
}

void mark_refused_lead(const std::vector<RealPoint>& pts) {
  if (pts.empty()) return;
  keep(Mark{pts, 0});
}

void mark_pierce_reach(RealPoint at, float radius) {
  // Also turns away NaN; a radius of 0 would make the mark a lead.
  if (!(radius > 0)) return;
  keep(Mark{{at}, radius});
}

void clear_run_marks() {
  g_marks.clear();
  const int ovl = inq_ovl();
  drw_clear_temp_geo(kRunMarkOverlay);
  set_ovl(ovl);
}

void draw_run_marks() {
  for (const Mark& m : g_marks) draw_mark(m);
}

int run_mark_count() { return int(g_marks.size()); }

void show_candidate(const std::vector<std::vector<RealPoint>>& leads, bool refused) {
  if (leads.empty()) return;
  const int ms = refused ? 160 : 80;
  auto draw = [leads, refused] {
    in_overlay(kRunMarkOverlay, refused ? kRefusedCandidateColor : kCandidateColor, 1, [&] {
      for (const auto& pts : leads)
        if (pts.size() >= 2) cg_polygon_P(pts.data(), int(pts.size()), 0);
    });
  };
  if (!t_worker) {
    passing(ms, draw);
    return;
  }
  // On the worker the user-interface thread draws and erases; the worker
  // waits the while between.
  auto group = std::make_shared<int>(0);
  // Both functions share the group number through the pointer; queue order makes sure it is set
  // before the erasing one reads it.
  on_screen([group, draw] {
    *group = cg_begin_group();
    draw();
    cg_end_group();
    krn_update_screen();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  on_screen([group] {
    if (*group > 0) cg_delete_group(*group);
    krn_update_screen();
  });
}

void flash_point(RealPoint p) {
  // From the worker this returns at once; the 120 ms pause then falls in run_screen_queue.
  on_screen([p] {
    passing(120, [p] { in_overlay(kRunMarkOverlay, kFlashColor, 1, [&] { cg_circle(p.x, p.y, pixels(5)); }); });
  });
}

void set_mark_pause(std::function<void(int)> pause) {
  // An empty function brings back the default pause, since calling an empty std::function throws.
  g_pause = pause ? std::move(pause) : [](int ms) {
    if (krn::screen_host()) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  };
}

}  // namespace pathmod
