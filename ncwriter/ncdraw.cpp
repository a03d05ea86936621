// An NC program drawn step by step: rapid moves thin and dashed, cuts wide,
// pierce points marked. The same steps serve the NC module and the geocut
// module; on a drawing worker each step is handed to the screen's thread.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "corekit.h"
#include "ncwriter.h"
#include "viewkit.h"

namespace nc {

std::vector<Step> steps_of(const Program& p) {
  std::vector<Step> out;
  out.reserve(p.moves.size());
  double x = p.start_x, y = p.start_y;
  for (const Move& m : p.moves) {
    Step s;
    s.x0 = float(x);
    s.y0 = float(y);
    switch (m.op) {
      case Op::Rapid:
      case Op::Line:
        s.kind = m.op == Op::Rapid ? Step::kRapid : Step::kCut;
        s.x1 = float(m.x);
        s.y1 = float(m.y);
        x = m.x;
        y = m.y;
        out.push_back(s);
        break;
      case Op::Arc: {
        s.kind = Step::kArc;
        s.cx = float(m.cx);
        s.cy = float(m.cy);
        s.r = float(std::hypot(x - m.cx, y - m.cy));
        s.a0 = float(std::atan2(y - m.cy, x - m.cx));
        const double sw = arc_sweep(x, y, m);
        s.sweep = float(m.ccw ? sw : -sw);
        s.x1 = float(m.x);
        s.y1 = float(m.y);
        x = m.x;
        y = m.y;
        out.push_back(s);
        break;
      }
      case Op::Pierce:
        s.kind = Step::kPierce;
        out.push_back(s);
        break;
      default:
        break;
    }
  }
  return out;
}

void draw_step(const Step& s) {
  const int colour = inq_color_indx(), type = inq_line_type();
  const float width = inq_line_width();
  // Traverses thin and dashed, cuts solid and wide.
  const bool rapid = s.kind == Step::kRapid;
  if (s.kind != Step::kPierce) {
    set_color_ind(rapid ? 6 : 2);
    set_line_type(rapid ? 1 : 0);
    set_line_width(rapid ? 1 : 2);
  }
  switch (s.kind) {
    case Step::kRapid:
    case Step::kCut:
      cg_line(s.x0, s.y0, s.x1, s.y1);
      break;
    case Step::kArc:
      cg_arc(s.cx, s.cy, s.r, s.a0, s.sweep);
      break;
    case Step::kPierce:
      set_color_ind(3);
      cg_point_usr(s.x0, s.y0, 5);
      break;
  }
  set_color_ind(colour);
  set_line_type(type);
  set_line_width(width);
}

int delay_after_key(int key, int delay) {
  if (key == '0') return 0;
  if (key >= '1' && key <= '9') return nc_draw_delay(key - '0');
  return delay;
}

namespace {
Pacer g_pacer;
}  // namespace

void set_pacer(Pacer pacer) { g_pacer = std::move(pacer); }

void pause(int ms) {
  if (ms <= 0) return;
  if (g_pacer) {
    g_pacer(ms);
    return;
  }
  utl_pause(ms);
}

int walk_steps(const std::vector<Step>& steps, int delay, const std::function<int()>& key,
               const std::function<void(const Step&)>& sink) {
  int drawn = 0;
  // A key answer of -1 ends the walk.
  auto take_key = [&] {
    if (!key) return true;
    const int k = key();
    if (k == -1) return false;
    delay = delay_after_key(k, delay);
    return true;
  };
  for (const Step& s : steps) {
    // The delay is waited in short slices, so that a key changes it at once.
    for (int left = delay; left > 0;) {
      if (!take_key()) return drawn;
      if (delay <= 0) break;
      const int slice = std::min(left, 20);
      pause(slice);
      left -= slice;
    }
    if (!take_key()) return drawn;
    sink(s);
    ++drawn;
  }
  return drawn;
}

Program geocut_program() {
  if (get_post_name()[0] == 0 || cut_inq_npct() < 2) return {};
  cutl::Reader r;
  return build(r, options_for_geocut());
}

int drogec_walk(const std::vector<Step>& steps, int speed, const std::function<int()>& key) {
  speed = std::clamp(speed, 1, 10);
  const int n = walk_steps(steps, nc_draw_delay(speed), key, [](const Step& s) {
    krn::post_draw([s] {
      draw_step(s);
      krn_update_screen();
    });
  });
  set_gec_end_draw(1);
  return n;
}

}  // namespace nc

extern "C" {

int nc_draw_delay(int speed) {
  speed = std::clamp(speed, 0, 10);
  int d = 80 * (10 - speed);
  if (speed >= 4 && speed <= 6) d /= 2;
  if (speed >= 7 && speed <= 9) d /= 3;
  return d;
}

int n_drogec(int speed) {
  // The key of the module that asked for the drawing speeds it up or ends
  // its delays.
  AppModule* app = sessionMgr::GetCurrSession()->curApp();
  nc::drogec_walk(nc::steps_of(nc::geocut_program()), speed, [app] { return app ? app->checkKey() : 0; });
  return 0;
}

}  // extern "C"
