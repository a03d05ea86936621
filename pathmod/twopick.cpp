// The two-pick task of cut modes 2 (two-point cut) and 6 (controlled cut) and
// the head-distance picks: a first pick with a rubber line to the cursor, a
// second pick on the same contour, and leads drawn by hand in between.
#include <cmath>
#include <memory>
#include <vector>

#include "autocut.h"
#include "basekit.h"
#include "corekit.h"
#include "cutentry.h"
#include "cutlist.h"
#include "leads.h"
#include "module_ids.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "order.h"
#include "pathmod.h"
#include "pathmod_dispatch.h"
#include "pathmod_internal.h"
#include "pieces.h"
#include "viewkit.h"

namespace {

constexpr int kRubberOverlay = 13;

std::vector<double> g_data;  // four numbers a pick: point, direction

bool hand_kind(int k) { return k == 7 || k == 8 || k == 9 || k == 13; }

void clear_rubber() {
  const int ovl = inq_ovl();
  drw_clear_temp_geo(kRubberOverlay);
  set_ovl(ovl);
}

// A rubber line from the origin to the cursor.
void rubber_line(RealPoint from, float x, float y) { RubberLineMouseMove(x, y, from.x, from.y, 1); }

int lead_kind(int contour, int in) {
  int dir = 0, kin = 0, kout = 0;
  n_get_cut_pars(contour, &dir, &kin, &kout);
  return in ? kin : kout;
}

class FirstPick : public guiAction {
 public:
  FirstPick(guiTask* t, int kind, long prompt) : guiAction(t, "SECTION_PT", kind, prompt) {}
  int pick(float x, float y, int button) override {
    if (button != 1) return 0;
    if (stage_ == 3) return end_lead(x, y);
    const bool headdist = cut_get_headdist_flag() != 0;
    const int mode = cut_get_Inout_mode();
    float tol = 0;
    cg_get_udist(10, &tol);
    if (!(tol > 0)) tol = 1;
    int contour = 0;
    float dist = 1e30f, fx = x, fy = y;
    const int part = cut_pikpar(x, y, &contour, &dist, &fx, &fy);
    if (part <= 0 || dist > tol) return 0;
    float px = fx, py = fy, dx = 0, dy = 0;
    bool hand = false;
    if (!headdist && mode == 2) {
      hand = hand_kind(lead_kind(contour, 1));
      float gap = cut_get_continuation_gap();
      int error = 0;
      if (!cut_piece_start(&px, &py, part, contour, &gap, 0, 0, 0, &dx, &dy, &error)) return 0;
    } else if (!headdist && mode == 6) {
      if (!cut_mode_allowed(6, contour == 0 ? 1 : 2)) {
        krn_cd_message(1, 11178);
        return 0;
      }
      if (cut_controlled_start(x, y) != 0) return 0;
    } else if (!headdist) {
      return 0;
    }
    part_ = part, contour_ = contour;
    g_data.assign({px, py, dx, dy});
    point = RealPoint{px, py};
    reals_ = {px, py};
    if (hand) {
      stage_ = 3;
      setState(1);
      return 0;
    }
    setState(2);
    return 1;
  }
  void move(float x, float y) override {
    if (stage_ == 3) rubber_line(point, x, y);
  }
  void restart() override {
    stage_ = 0;
    guiAction::restart();
  }
  int part() const { return part_; }
  int contour() const { return contour_; }

 private:
  // The end of a lead-in drawn by hand.
  int end_lead(float x, float y) {
    if (g_data.size() < 4) return 0;
    if (!cut_user_lead(1, contour_, float(g_data[0]), float(g_data[1]), float(g_data[2]), float(g_data[3]), x, y))
      return 0;
    stage_ = 0;
    reals_ = {point.x, point.y, x, y};
    setState(2);
    return 1;
  }
  int stage_ = 0, part_ = 0, contour_ = 0;
};

class SecondPick : public guiAction {
 public:
  SecondPick(guiTask* t, int kind, long prompt) : guiAction(t, "RUBBER_2PT", kind, prompt) {}
  int pick(float x, float y, int button) override {
    if (button != 1) return 0;
    if (stage_ == 3) return end_lead(x, y);
    auto* first = dynamic_cast<FirstPick*>(task()->action(0));
    if (!first || g_data.size() < 4) return 0;
    const bool headdist = cut_get_headdist_flag() != 0;
    int contour = 0;
    float dist = 1e30f, fx = x, fy = y;
    const int part = cut_pikpar(x, y, &contour, &dist, &fx, &fy);
    if (part <= 0) return 0;
    if (!headdist && (part != first->part() || contour != first->contour())) return 0;
    if (headdist && part == first->part()) return 0;
    const int mode = cut_get_Inout_mode();
    float ox = fx, oy = fy;
    RealPoint t{0, 0};
    bool hand = false;
    if (!headdist && mode == 2) {
      hand = hand_kind(lead_kind(contour, 0));
      clear_rubber();
      float sx = float(g_data[0]), sy = float(g_data[1]);
      float gap = cut_get_continuation_gap();
      int error = 0;
      if (!cut_piece_end(&sx, &sy, fx, fy, part, contour, &gap, 0, &ox, &oy, &error)) return 0;
      pathmod::last_piece_tangent(&t);
    } else if (!headdist && mode == 6) {
      if (cut_controlled_end(x, y) <= 0) return 0;
    } else if (!headdist) {
      return 0;
    }
    contour_ = contour;
    g_data.insert(g_data.end(), {ox, oy, t.x, t.y});
    point = RealPoint{ox, oy};
    reals_ = {ox, oy};
    if (hand) {
      stage_ = 3;
      setState(1);
      return 0;
    }
    clear_rubber();
    setState(2);
    return 1;
  }
  void move(float x, float y) override {
    if (stage_ == 3) {
      rubber_line(point, x, y);
    } else if (auto* first = task()->action(0); first && first->state() == 2) {
      rubber_line(first->point, x, y);
    }
  }
  void restart() override {
    stage_ = 0;
    guiAction::restart();
  }

 private:
  int end_lead(float x, float y) {
    if (g_data.size() < 8) return 0;
    const size_t k = g_data.size() - 4;
    if (!cut_user_lead(0, contour_, float(g_data[k]), float(g_data[k + 1]), float(g_data[k + 2]),
                       float(g_data[k + 3]), x, y))
      return 0;
    stage_ = 0;
    clear_rubber();
    setState(2);
    return 1;
  }
  int stage_ = 0, contour_ = 0;
};

int two_pick_processor(guiTask*) {
  g_data.clear();
  clear_rubber();
  int changes = 0;
  if (cut_inq_KUTPAR() != 2) n_cutnum(APP_CUT, &changes, 0);
  ord_set_macrun(0);
  set_order_changed(1);
  return 1;  // the picks start again for the next piece
}

}  // namespace

extern "C" {

int cut_user_lead(int in, int contour, float x, float y, float dx, float dy, float ex, float ey) {
  int dir = 0, kin = 0, kout = 0;
  n_get_cut_pars(contour, &dir, &kin, &kout);
  const int kind = in ? kin : kout;
  if (!hand_kind(kind)) return 0;
  cut_inq_cutinout_type(contour == 0 ? 1 : 2, in ? 0 : 1, APP_CUT);
  const int count = cut_inq_npct();
  float lx = 0, ly = 0;
  cut_get_last(&lx, &ly);
  const float size = pathmod::piece_size();
  int first = 0, error = 0;
  if (kind == 7 || kind == 9) {
    cut_piO07(in, kind, x, y, dx, dy, ex, ey, &first);
  } else if (kind == 8) {
    float xs[8] = {0}, ys[8] = {0};
    int n = 0;
    cut_piO08(dir, in, contour, size, x, y, ex, ey, dx, dy, xs, ys, &n, &first, &error);
  } else {
    cut_piO13(dir, in, contour, size, x, y, dx, dy, ex, ey, &first, &error);
  }
  if (error > 0 || cut_inq_npct() <= count) {
    // Refused: whatever the builder left is taken back.
    if (cut_inq_npct() > count) cut_reloc_npct(count);
    cut_set_last(lx, ly);
    return 0;
  }
  clear_rubber();
  cut_drostp(count, in ? CC_LEAD_IN : CC_LEAD_OUT);
  return 1;
}

int cut_pick_task(KrnProcessor processor, int first_kind, long first_message, int second_kind,
                  long second_message) {
  cut_two_pick_end();
  guiTask* task = act_get_app_task();
  if (!task) return -1;
  act_cancel_task();
  act_clear_task(task);
  task->addAction(std::make_unique<FirstPick>(task, first_kind, first_message));
  task->addAction(std::make_unique<SecondPick>(task, second_kind, second_message));
  act_set_processor_cb(task, processor ? processor : two_pick_processor);
  doAppStart();
  return 0;
}

void cut_two_pick_start(void) {
  if (!cut_mode_allowed(cut_get_Inout_mode(), -1)) {
    krn_cd_message(1, 11178);
    return;
  }
  cut_pick_task(two_pick_processor, 28, 11084, 29, 11084);
}

void cut_two_pick_end(void) {
  // A first pick whose second never came leaves no open lead-in behind.
  if (pathmod::piece_pending(nullptr, nullptr, nullptr)) {
    int error = 0;
    cut_piece_cancel(&error);
  }
  if (cut_controlled_active()) cut_controlled_undo();
  g_data.clear();
  clear_rubber();
  // The task itself ends too.
  guiTask* task = act_get_app_task();
  if (task && task->running() && dynamic_cast<FirstPick*>(task->action(0))) act_cancel_task();
}

int cut_two_pick_running(void) {
  guiTask* task = act_get_app_task();
  return task && task->running() && dynamic_cast<FirstPick*>(task->action(0)) ? 1 : 0;
}

int cut_two_pick_data(const double** data) {
  if (data) *data = g_data.data();
  return int(g_data.size());
}

}  // extern "C"
