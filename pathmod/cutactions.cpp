// The cutting module's pick kinds, the indicate-point task through which the
// operator cuts contours by hand (leads the operator points at included),
// Modify Part Cut, the rearm of the pick mode and the dialog registry.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "autocut.h"
#include "basekit.h"
#include "corekit.h"
#include "cutlist.h"
#include "leads.h"
#include "module_ids.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "ordlife.h"
#include "pathmod.h"
#include "pathmod_dispatch.h"
#include "pathmod_internal.h"
#include "pathmod_ui.h"
#include "pieces.h"
#include "viewkit.h"

namespace {

bool interactive_kind(int k) { return k == 7 || k == 8 || k == 9 || k == 13; }
int class_of(int contour) { return contour < 0 ? 3 : contour == 0 ? 1 : 2; }

bool g_right_taken = false;  // the right button's press took back a contour
struct Handback {
  bool waiting = false;
  int mode = 0;
  float x = 0, y = 0;
};
Handback g_handback;  // a pick for the cut mode's own task, started on release

// ---------------------------------------------------------------- the indicate action (kind 32)
class IndicateAction : public guiAction {
 public:
  using guiAction::guiAction;

  int pick(float x, float y, int button) override {
    point = {x, y};
    if (get_end_cut_dro() == 0 || get_auto_cut_flag()) {
      // A running drawing or automatic cut only stops.
      if (get_end_cut_dro() == 0) cut_display_order_stop();
      reset_cut_draw();
      setState(1);
      return 0;
    }
    if (button == 3) {
      // The right button: a started contour is taken back; otherwise the
      // button's release opens the menu (outside this pick, whose task a
      // command of the menu may replace).
      if (stage >= 3) {
        cut_indicate_restart(this);
        g_right_taken = true;
      }
      setState(1);  // the task stays armed
      return 0;
    }
    const int done = cut_indicate_cb(this, x, y);
    if (!done) setState(1);
    return done;
  }
  void restart() override {
    guiAction::restart();
    stage = 1;
    steps.clear();
    rubber_off();
  }
  // While a lead's far end is pointed at, a rubber line runs from the
  // contour point to the cursor.
  void move(float x, float y) override {
    if (stage != 3 && stage != 4) return;
    const int overlay = inq_ovl(), color = inq_color_indx();
    drw_clear_temp_geo(kRubberOverlay);
    set_ovl(kRubberOverlay);
    set_color_ind(12);
    const RealPoint from = rubber_start();
    cg_line(from.x, from.y, x, y);
    set_ovl(overlay);
    set_color_ind(color);
    krn_update_screen();
  }
  static void rubber_off() { drw_clear_temp_geo(kRubberOverlay); }
  // Where the rubber line starts: the contour point, or for kind 13 the end
  // of its first, straight part (built as the lead will be).
  RealPoint rubber_start() const {
    const int in = stage == 3 ? 1 : 0;
    if ((in ? kin : kout) != 13) return {sx, sy};
    const int cls = contour < 0 ? 3 : contour == 0 ? 1 : 2;
    cut_inq_cutinout_type(cls, in ? 0 : 1, APP_CUT);
    const int word = cut_inq_cutinout_direct(cls, APP_CUT);
    const int direction = word == 2 || word == -1 ? -1 : 1;
    float xs[16] = {0}, ys[16] = {0};
    int count = 0;
    cut_piO02(direction, in, contour, sx, sy, tx, ty, xs, ys, &count, 0);
    return count >= 2 ? RealPoint{xs[1], ys[1]} : RealPoint{sx, sy};
  }
  static constexpr int kRubberOverlay = 13;

  int stage = 1;
  int part = 0, contour = 0, kin = 0, kout = 0, mode = 1;
  float sx = 0, sy = 0, tx = 0, ty = 0;
  float ox = 0, oy = 0;  // the contour pick
  int first = 0;
  // The record count before each step of the contour (for its undo), with
  // the stage the step began in.
  std::vector<std::pair<int, int>> steps;
};

// ---------------------------------------------------------------- the other kinds
// A point that hands the pick to the task's processor: the section picks,
// two-pick tasks and the change-sequence pick. The located cut goes to the
// ints (record, part, kind).
class CutPointAction : public guiAction {
 public:
  using guiAction::guiAction;
  int pick(float x, float y, int button) override {
    if (button != 1) return 0;
    point = {x, y};
    reals_ = {x, y};
    int record = 0, part = 0, kind = 0;
    cut_locate_pick(x, y, &record, &part, &kind);
    setResInt(0, record);
    setResInt(1, part);
    setResInt(2, kind);
    setState(2);
    return 1;
  }
};

IndicateAction* as_indicate(guiAction* a) { return a && a->kind() == 32 ? static_cast<IndicateAction*>(a) : nullptr; }

void renumber() {
  if (cut_inq_KUTPAR() == 2) return;
  int d = 0;
  n_cutnum(APP_CUT, &d, 0);
}

int indicate_done(guiTask*) {
  // The task stays armed in click mode 100: the next pick cuts the next contour.
  const int click = get_click_mode();
  return click == 100 || click == 102 || click == 105 ? 1 : 0;
}

std::map<int, int (*)(void)>& dialogs() {
  static std::map<int, int (*)(void)> m;
  return m;
}

}  // namespace

extern "C" {

guiAction* cut_make_action(guiTask* task, const char* name, int kind, long prompt, int a, int b, int c, int d) {
  const std::string n = name ? name : "";
  switch (kind) {
    case 25:
    case 34:
      // The group and chain polygons.
      return act_new_polygon_action(task, n.c_str(), kind, prompt, a, b, c, d);
    case 26:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
      return new CutPointAction(task, n, kind, prompt, a, b, c, d);
    case 32:
      return new IndicateAction(task, n, kind, prompt, a, b, c, d);
    default:
      return nullptr;
  }
}

void cut_start_indicate(void) {
  guiTask* t = act_get_app_task();
  if (!t || get_module() != APP_CUT) return;
  if (t->count() == 1 && as_indicate(t->action(0))) {
    // The task is the indicate task already (perhaps in the middle of its
    // own pick, which must not be destroyed under it): it stays, armed; a
    // contour left half built goes back.
    if (cut_indicate_stage(t->action(0)) >= 3) cut_indicate_restart(t->action(0));
    act_set_processor_cb(t, indicate_done);
    if (!t->running()) doAppStart();
    return;
  }
  t->stop();
  t->clear();
  if (!act_add_action(t, "INDICATE_POINT", 32, 99563, 2301, 2047, 1, 0)) return;
  act_set_processor_cb(t, indicate_done);
  doAppStart();
}

guiAction* cut_indicate_action(void) {
  guiTask* t = act_get_app_task();
  if (!t || !t->running()) return nullptr;
  return as_indicate(t->current());
}

int cut_indicate_took_right(void) {
  const bool taken = g_right_taken;
  g_right_taken = false;
  return taken ? 1 : 0;
}

void cut_note_right_taken(void) { g_right_taken = true; }

int cut_indicate_take_handback(int* mode, float* x, float* y) {
  if (!g_handback.waiting) return 0;
  g_handback.waiting = false;
  if (mode) *mode = g_handback.mode;
  if (x) *x = g_handback.x;
  if (y) *y = g_handback.y;
  return 1;
}

int cut_indicate_stage(guiAction* action) {
  IndicateAction* a = as_indicate(action);
  return a ? a->stage : 0;
}

int cut_leads_interactive(int contour, int* kin, int* kout) {
  const int cls = class_of(contour);
  const int i = cut_inq_cutinout_type(cls, 0, APP_CUT), o = cut_inq_cutinout_type(cls, 1, APP_CUT);
  if (kin) *kin = i;
  if (kout) *kout = o;
  return interactive_kind(i) || interactive_kind(o) ? 1 : 0;
}

namespace {
// After a lead-in the user placed: the section follows on, as a couple
// (cut mode 3) or as the contour's own cut.
void cut_section_on(IndicateAction* a, int* err) {
  if (a->mode == 3)
    cut_couple_flex(0, a->ox, a->oy, &a->sx, &a->sy, &a->part, &a->tx, &a->ty, &a->first, err);
  else
    n_cutand_flex(0, a->ox, a->oy, &a->sx, &a->sy, a->part, a->contour, &a->tx, &a->ty, &a->first, err);
}
}  // namespace

int cut_indicate_cb(guiAction* action, float x, float y) {
  IndicateAction* a = as_indicate(action);
  if (!a) return 0;
  if (a->stage == 1) a->stage = 2;  // armed: this pick is the contour's
  switch (a->stage) {
    case 2: {
      const int before = cut_inq_npct();
      int record = 0, part = 0, kind = 0;
      const int r = cut_pick_contour(x, y, &record, &part, &kind);
      if (r != 0) {
        if (r > 0) {
          // Cut (or a point added) at once: shown, and the task starts again.
          a->steps = {{before, 2}};
          a->stage = 1;
          cut_rfs();
          krn_update_screen();
          return 1;
        }
        return 0;
      }
      a->mode = cut_get_Inout_mode();
      if (a->mode == 2 || a->mode == 4 || a->mode == 5) {
        // The mode's own task takes this pick; it replaces this task, so it
        // starts on the button's release, not under this pick.
        g_handback = {true, a->mode, x, y};
        return 0;
      }
      if (a->mode != 1 && a->mode != 3 && a->mode != 7) return 0;
      int contour = 0;
      float dist = 0, fx = x, fy = y;
      const int found = cut_pikpar(x, y, &contour, &dist, &fx, &fy);
      if (found <= 0 || !cut_leads_interactive(contour, &a->kin, &a->kout)) return 0;
      if (a->mode == 7) {
        // A stitch cut has no leads the user points at.
        krn_cd_message(1, 11178);
        return 0;
      }
      if (if_was_cutt(found - 1, contour, 0, 0.01f)) {
        cd_message(1, 11151);
        return 0;
      }
      a->part = found;
      a->contour = contour;
      a->ox = x;
      a->oy = y;
      int err = 0;
      a->steps = {{before, 2}};
      if (a->mode == 3) {
        cut_couple_flex(1, x, y, &a->sx, &a->sy, &a->part, &a->tx, &a->ty, &a->first, &err);
      } else {
        n_cutand_flex(1, x, y, &a->sx, &a->sy, found, contour, &a->tx, &a->ty, &a->first, &err);
      }
      if (err > 0) {
        if (cut_inq_npct() > before) cut_reloc_npct(before);
        a->steps.clear();
        return 0;
      }
      if (interactive_kind(a->kin)) {
        a->stage = 3;
        cut_set_last(a->sx, a->sy);
        krn_set_current_context_cursor_loc(a->sx, a->sy);
        return 0;
      }
      // The lead-in is built; the section and then the lead-out the user points at.
      cut_section_on(a, &err);
      if (err > 0) {
        cut_undone(before, nullptr, nullptr);
        a->steps.clear();
        return 0;
      }
      a->stage = 4;
      return 0;
    }
    case 3: {
      const int before = cut_inq_npct();
      if (!cut_user_lead(1, a->contour, a->sx, a->sy, a->tx, a->ty, x, y)) return 0;
      // The lead was written contour point last: the section follows on.
      int err = 0;
      cut_section_on(a, &err);
      if (err > 0) {
        cut_undone(before, nullptr, nullptr);
        return 0;
      }
      a->steps.push_back({before, 3});
      if (interactive_kind(a->kout)) {
        a->stage = 4;
        krn_set_current_context_cursor_loc(a->sx, a->sy);
        return 0;
      }
      break;
    }
    case 4: {
      const int before = cut_inq_npct();
      if (!cut_user_lead(0, a->contour, a->sx, a->sy, a->tx, a->ty, x, y)) return 0;
      a->steps.push_back({before, 4});
      break;
    }
    default:
      return 0;
  }
  // The contour is cut.
  IndicateAction::rubber_off();
  renumber();
  set_order_changed(1);
  ord_set_macrun(0);
  a->stage = 1;
  cut_rfs();
  krn_update_screen();
  return 1;
}

int cut_indicate_undo(guiAction* action) {
  IndicateAction* a = as_indicate(action);
  if (!a || a->steps.empty()) return 0;
  const auto [count, stage] = a->steps.back();
  a->steps.pop_back();
  if (count < cut_inq_npct()) cut_undone(count, nullptr, nullptr);
  a->stage = stage;
  if (a->stage == 2) a->steps.clear();
  cut_rfs();
  krn_update_screen();
  return 1;
}

void cut_indicate_restart(guiAction* action) {
  IndicateAction* a = as_indicate(action);
  if (!a) return;
  // An unfinished contour goes back as a whole.
  if (a->stage >= 3 && !a->steps.empty()) {
    const int count = a->steps.front().first;
    if (count < cut_inq_npct()) cut_undone(count, nullptr, nullptr);
  }
  a->steps.clear();
  a->stage = 1;
  IndicateAction::rubber_off();
  cut_rfs();
  krn_update_screen();
}

int cut_locate_pick(float x, float y, int* record, int* part, int* kind) {
  int r = 0, p = 0, k = 0;
  const int answer = cut_pick_contour(x, y, &r, &p, &k);
  if (record) *record = answer == 0 ? r : 0;
  if (part) *part = answer == 0 ? p : 0;
  if (kind) *kind = answer == 0 ? k : 0;
  return answer == 0 ? 1 : 0;
}

void cut_exec_at(int command, float x, float y) {
  krn_set_current_context_cursor_loc(x, y);
  gui_exec_msg(command);
}

int cut_group_polygon_cb(guiAction* action) {
  if (!action) return 0;
  std::vector<float>& pts = action->reals();
  if (pts.size() >= 2) pts.resize(pts.size() - 2);
  if (pts.size() < 16) pts.clear();
  if (!pts.empty()) {
    // The cursor goes just beyond the last point left, for the next one.
    krn_set_current_context_cursor_loc(pts[pts.size() - 2] + 0.1f, pts.back() + 0.1f);
    return 1;
  }
  if (guiTask* t = action->task(); t && t == act_get_app_task()) act_cancel_task();
  cut_set_Inout_mode(1);
  return 0;
}

void cut_rearm_mode(void) {
  const int fun = gui_get_current_fun_id();
  if (fun >= 9171 && fun <= 9179) return;
  switch (cut_get_Inout_mode()) {
    case 5:
      return;
    case 2:
    case 6:
      cut_two_pick_start();
      return;
    case 4:
      cut_duplicate_start();
      return;
    default:
      cut_set_click_mode(100);
  }
}

void cut_register_dialog(int id, int (*run)(void)) {
  if (run)
    dialogs()[id] = run;
  else
    dialogs().erase(id);
}

int cut_run_dialog(int id) {
  auto it = dialogs().find(id);
  return it == dialogs().end() ? -1 : it->second();
}

int cut_run_all_dialogs(void) {
  static const int order[] = {5117, 5128, 5187, 5137, 5185, 5120, 5126, 5127, 5184, 5125};
  int ran = 0;
  for (int id : order)
    if (cut_run_dialog(id) != -1) ++ran;
  return ran;
}

}  // extern "C"
