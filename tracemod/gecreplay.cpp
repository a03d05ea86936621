// The replay of the geocut path (Display Geocut File) and the animated NC
// drawing (Display NC File). A worker paces the walk; every drawing call is
// posted to the screen's thread (run at once outside a worker), which pumps
// its events until the drawing-done flag says the walk has finished. A
// digit key changes the delay while it runs; '0' (and any click) ends the
// delays.
#include <cmath>
#include <functional>
#include <vector>

#include "corekit.h"
#include "cutlist.h"
#include "gecstate.h"
#include "krngeo.h"
#include "ncwriter.h"
#include "tracemod.h"
#include "viewkit.h"

namespace gec {

namespace {

ReplayPacer g_pacer;
float g_contour_x = 0, g_contour_y = 0;

void wait(int ms) {
  if (ms <= 0) return;
  if (g_pacer) {
    g_pacer(ms);
    return;
  }
  utl_pause(ms);
}

// The delay after a digit key: '0' none, '1'-'9' that speed's.
int delay_after_key(int key, int delay) {
  if (key == '0') return 0;
  if (key < '1' || key > '9') return delay;
  int d = 4640 - 80 * key;
  if (key >= '4' && key <= '6') d /= 2;
  if (key >= '7') d /= 3;
  return d;
}

int key_delay(int delay) { return delay > 0 ? delay_after_key(check_key_gec(), delay) : delay; }

bool control(int i, int code) { return cut_xct(i) == CUT23 && int(cut_yct(i)) == code; }

// One element of a contour: mode 0 a background pass (colour 7, style 1)
// and the path (colour 1), mode 1 only the background pass; kerf marks on
// the side (0 none).
void draw_element(const std::vector<RealPoint>& pts, int mode, int marks, int side) {
  if (pts.size() < 2) return;
  post_draw_element(pts, mode, marks, side);
}

}  // namespace

std::vector<RealPoint> g_last_element;

const std::vector<RealPoint>& last_drawn_element() { return g_last_element; }

void post_draw_element(const std::vector<RealPoint>& pts, int mode, int marks, int side) {
  g_last_element = pts;
  krn::post_draw([pts, mode, marks, side] {
    const int type = inq_line_type(), colour = inq_color_indx();
    const float width = inq_line_width();
    set_line_type(0);
    // The picture is drawn again from the state at each refresh, so the
    // path needs no background pass; an erasure is one.
    if (mode == 1) {
      set_color_ind(7);
      cut_draw_string(pts.data(), int(pts.size()), 1);
    } else {
      set_color_ind(1);
      cut_draw_string(pts.data(), int(pts.size()), 0);
    }
    if (marks && side) {
      set_line_width(0);
      n_eropol_gc(pts.data(), int(pts.size()), side);
    }
    set_line_type(type);
    set_line_width(width);
    set_color_ind(colour);
  });
}

void set_replay_pacer(ReplayPacer pacer) { g_pacer = std::move(pacer); }

int replay_delay(int speed) {
  if (speed <= 0 || speed > 10) speed = 10;
  int d = 800 - 80 * speed;
  if (speed >= 4 && speed <= 6) d /= 2;
  if (speed >= 7 && speed <= 9) d /= 3;
  return d;
}

int replay_key_delay(int key, int delay) { return delay_after_key(key, delay); }

void contour_first_point(float& x, float& y) { x = g_contour_x, y = g_contour_y; }

// The traverse line and the start circle, posted.
void post_traverse(float x1, float y1, float x2, float y2, int erase) {
  if (std::fabs(double(x2) - x1) < 0.01 && std::fabs(double(y2) - y1) < 0.01) return;
  krn::post_draw([=] {
    const int type = inq_line_type(), colour = inq_color_indx();
    const float width = inq_line_width();
    set_color_ind(erase ? 0 : 3);
    set_line_type(1);
    set_line_width(1);
    cg_line(x1, y1, x2, y2);
    n_erolin(x1, y1, x2, y2);
    set_line_type(type);
    set_line_width(width);
    set_color_ind(colour);
  });
}

void post_start_circle(float x, float y, int erase) {
  krn::post_draw([=] {
    // The size follows the view: 3 screen units.
    float r = 0;
    cg_get_udist(3, &r);
    if (!(r > 0)) r = st().start_mark_size > 0 ? st().start_mark_size : 1;
    const int colour = inq_color_indx();
    set_color_ind(erase ? 7 : 1);
    cg_circle(x, y, r);
    set_color_ind(colour);
  });
}

int draw_contour_walk(int marks, int mode, int from, int* to, int& delay) {
  const int n = cut_inq_npct();
  int i = from;
  while (i < n && !control(i, 30)) ++i;
  if (to) *to = n - 1;
  if (i + 2 >= n) return -1;
  const float kerf = cut_yct(i + 1);
  const int side = kerf == 1 ? -1 : kerf == 2 ? 1 : 0;
  int item = int(cut_xct(i + 1));
  g_contour_x = cut_xct(i + 2), g_contour_y = cut_yct(i + 2);
  std::vector<RealPoint> pts;
  auto add = [&](float x, float y) {
    if (!pts.empty() && std::fabs(double(x) - pts.back().x) < 0.01 && std::fabs(double(y) - pts.back().y) < 0.01)
      return;
    pts.push_back({x, y});
  };
  int k = i + 2;
  for (; k < n; ++k) {
    const float x = cut_xct(k), y = cut_yct(k);
    if (x == FLARC) {
      // (FLARC, 0), (r, dir), centre: the end point follows as a point.
      pts.push_back({x, y});
      for (int q = 1; q <= 2 && k + 1 < n; ++q, ++k) pts.push_back({cut_xct(k + 1), cut_yct(k + 1)});
      continue;
    }
    if (x != CUT23) {
      add(x, y);
      continue;
    }
    const int code = int(y);
    if (code == 32) break;
    if (code == 31) {
      delay = key_delay(delay);
      wait(delay);
      draw_element(pts, mode, marks, side);
      if (mode == 1 && item >= 0) krn::post_draw([item] { n_droent(item, 17); });
      const RealPoint last = pts.empty() ? RealPoint{0, 0} : pts.back();
      pts.clear();
      if (k + 1 < n) item = int(cut_xct(k + 1));
      pts.push_back(last);
      ++k;  // its (item, kerf)
    }
  }
  draw_element(pts, mode, marks, side);
  if (to) *to = k < n ? k : n - 1;
  return 0;
}

}  // namespace gec

using namespace gec;

extern "C" {

void draw_contour_range(int marks, int mode, int from, int* to, int delay) {
  draw_contour_walk(marks, mode, from, to, delay);
}

void replay_cut_list(int delay, int mode) {
  const int n = cut_inq_npct();
  if (n < 2) return;
  set_gec_end_draw(0);
  float px = cut_xct(0), py = cut_yct(0);
  int i = 1;
  while (i < n) {
    delay = key_delay(delay);
    const float x = cut_xct(i), y = cut_yct(i);
    if (x != CUT23) {
      post_traverse(px, py, x, y, mode);
      px = x, py = y;
      ++i;
      continue;
    }
    if (int(y) != 30) {
      ++i;
      continue;
    }
    // A header too near the end to hold its first point ends the walk.
    if (i + 2 >= n) break;
    const float fx = cut_xct(i + 2), fy = cut_yct(i + 2);
    post_traverse(px, py, fx, fy, mode);
    post_start_circle(fx, fy, mode);
    int to = n - 1;
    draw_contour_walk(0, mode, i, &to, delay);
    // The contour ends at the point before its (32).
    for (int q = to; q > i; --q)
      if (cut_xct(q) != CUT23 && cut_xct(q) != FLARC) {
        px = cut_xct(q), py = cut_yct(q);
        break;
      }
    i = to + 1;
  }
  // A path being traced keeps its own current point.
  GeocutState& s = st();
  if (s.mode == kSelNone && s.open.empty()) {
    int last = n - 1;
    if (cut_xct(last) == CUT23 && last > 0) --last;
    if (cut_xct(last) != CUT23) s.cur_x = cut_xct(last), s.cur_y = cut_yct(last);
  }
  set_gec_end_draw(1);
}

}  // extern "C"

namespace gec {

namespace {

// The order of an animated drawing: flag 0, worker, pump until the flag is
// 1, handle cleared, flag 1; in a lesson (or where no worker can run) the
// walk runs on the screen's thread.
void animate(const std::function<void()>& walk) {
  if (if98() || ifTutorRecordPlay()) {
    walk();
    set_gec_end_draw(1);
    return;
  }
  set_gec_end_draw(0);
  krn::run_drawing_worker(walk, [] { return get_gec_end_draw(); });
  set_thread_handle(nullptr);
  set_gec_end_draw(1);
}

}  // namespace

namespace {
// A path to draw and a drawing speed the user chose; else the screen is
// refreshed and the command ends.
bool replay_speed(int* speed) {
  int flag = 0;
  if (cut_inq_npct() < 8 || get_drawing_speed(speed, &flag) != 1) {
    gec_rfs();
    return false;
  }
  cg_erase_wind(7);
  return true;
}
}  // namespace

int replay_command() {
  int speed = 0;
  if (!replay_speed(&speed)) return 0;
  n_drogeo();
  krn_update_screen();
  set_last(cut_xct(0), cut_yct(0));
  const int delay = replay_delay(speed);
  animate([delay] { replay_cut_list(delay, 0); });
  set_disp_changed(1);
  gec_rfs();
  krn_update_screen();
  return 1;
}

int nc_display_command() {
  int speed = 0;
  if (!replay_speed(&speed)) return 0;
  krn_update_screen();
  set_last(cut_xct(0), cut_yct(0));
  const int clamped = speed <= 0 || speed > 10 ? 10 : speed;
  animate([clamped] { n_drogec(clamped); });
  // The NC picture stays until the next refresh draws the module's own.
  return 1;
}

}  // namespace gec
