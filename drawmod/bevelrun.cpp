// The bevel run: the Bevel and Pre-cut commands' perimeter picks, the
// controller that merges the part's contours at the first pick, runs each
// pick in its mode, shows the command's dialog between picks (with Undo) and
// saves the finished part, and the values of the Bevel and Pre cut dialogs.
#include "bevelrun.h"

#include <cmath>

#include "basekit.h"
#include "bevelcalls.h"
#include "bevelstore.h"
#include "corekit.h"
#include "drawmod.h"
#include "geoedit.h"
#include "krngeo.h"
#include "partkit.h"
#include "prefkit.h"
#include "savepart.h"
#include "shapestore.h"
#include "viewkit.h"

namespace drawmod {

namespace {

// Carries a bevel or pre-cut run from its first pick to the Save Part dialog. start_pick sets up a
// task whose processor hands the picked point to bevelProc, which merges the contours on the first
// pick, passes the point and the current dialog values to bev_dispatch, and then finishes the run
// or shows the dialog again. The Controller behind ctl() keeps the run's state between these
// calls, while g_bevel and g_precut hold the dialog values. A run ends through finish_run or
// cancel_run, which both clear that state so that the next pick starts a new run.
struct Controller {
  int busy = 0;  // 0 idle, -1 starting, 1 waiting for picks
  // Mode of the latest pick: 0 for a pre-cut, 1 or 2 for a bevel. end_run_state leaves it alone,
  // since bevelProc sets it again before a dispatch.
  int mode = 1;
  BevelRun run;
  int caller = 0;
};
Controller& ctl() {
  static Controller c;
  return c;
}

BevelDialogData g_bevel;
PreCutData g_precut;
// Function-local: the dialogs install themselves while the library loads.
DlgRunner& bevel_runner() {
  static DlgRunner r;
  return r;
}
DlgRunner& precut_runner() {
  static DlgRunner r;
  return r;
}

bool inches() { return get_UserMilim() != 1; }

// The drawing shown again: the new bevel items in, the highlights gone.
void redraw() {
  set_disp_changed(1);
  krn_refresh_current_view();
}

// The flag and the two counters live outside the Controller and must be cleared with it: a bevel
// flag left at 1 would make the next first pick ask for the dialog again.
void end_run_state() {
  Controller& c = ctl();
  c.run = BevelRun{};
  c.busy = 0;
  set_bev_nfull(0);
  set_undo_bev(0);
  set_bevel_flag(0);
}

// Ends the run after Cancel or a refusal.
int cancel_run() {
  reset_bev();
  end_run_state();
  set_save_part_thickness_editable(1);
  // OK in the Bevel dialog locks its thickness field, so a run that ends has to unlock it for the
  // next one.
  set_bevel_thickness_editable(1);
  return -1;
}

int show_command_dialog(int precut) { return precut ? run_precut_dialog() : run_bevel_dialog(); }

// Finish: the Save Part dialog with the run's thickness; the part saved on OK.
int finish_run(int precut, float thickness) {
  Controller& c = ctl();
  c.run.done = 0;
  redraw();
  set_save_part_thickness(thickness);
  set_bevel_thickness_editable(1);
  // The bevel items were dispatched with this thickness, so the field is locked while the Save
  // Part dialog is up; a pre-cut passes thickness 0 and leaves it open.
  if (!precut) set_save_part_thickness_editable(0);
  cd_message(0, 2370);
  c.run.table.clear();
  save_screen(0);
  const int answer = run_save_part_dialog();
  save_screen(2);
  if (answer == 1) save_part_in_model(3, 1, 0, &c.caller);
  reset_bev();
  end_run_state();
  set_save_part_thickness_editable(1);
  return 1;
}

// Takes back the last bevel item of the run: its contour counts as not done.
void undo_last_item() {
  Controller& c = ctl();
  n_undog(0);
  c.run.undo = std::max(0, c.run.undo - 1);
  set_undo_bev(c.run.undo);
  // The table holds two floats per contour: a value that is negative while the contour is not
  // done, and the order in which it was done. The highest order is the latest item: with {0,1,
  // 0,2, -1,-1} the second pair is set back to -1 and done falls from 2 to 1. If no pair is in
  // use, done stays as it is.
  int last = -1;
  float order = -1;
  for (size_t k = 0; k + 1 < c.run.table.size(); k += 2)
    if (c.run.table[k] >= 0 && c.run.table[k + 1] > order) {
      order = c.run.table[k + 1];
      last = int(k);
    }
  if (last >= 0) {
    c.run.table[size_t(last)] = -1;
    c.run.table[size_t(last) + 1] = -1;
    c.run.done = std::max(0, c.run.done - 1);
    set_bev_nfull(c.run.done);
  }
  n_drogeo();
}

}  // namespace

// ---------------------------------------------------------------- dialog values

BevelDialogData& bevel_dialog_data() { return g_bevel; }
PreCutData& precut_dialog_data() { return g_precut; }

// In inches 25.4 mm gives 25.4 × 0.03937 + 0.000001 = 0.999999, which four decimals show as
// 1.0000. In millimetres the value passes unchanged.
void unit_factors(double* factor, double* addend) {
  *factor = inches() ? 0.03937 : 1.0;
  *addend = inches() ? 0.000001 : 0.0;
}

void load_bevel_mode_values(int mode) {
  BevelModeValues& v = mode == 2 ? g_bevel.segment : g_bevel.part;
  const float settings[8] = {
      float(get_UserInt(mode == 2 ? 39 : 27)), float(get_UserInt(mode == 2 ? 40 : 28)),
      float(get_UserInt(mode == 2 ? 30 : 29)), get_UserReal(mode == 2 ? 81 : 67),
      get_UserReal(mode == 2 ? 82 : 68),       get_UserReal(69),
      get_UserReal(mode == 2 ? 72 : 70),       get_UserReal(mode == 2 ? 74 : 71)};
  // Confirmed values survive while the eight settings they came from stay within 0.01 of the copy
  // kept here. Without confirmation, or after a changed setting, the mode is filled from the
  // settings again.
  bool same = v.confirmed;
  for (int k = 0; k < 8 && same; ++k) same = std::fabs(settings[k] - v.settings[k]) <= 0.01f;
  if (same) return;
  for (int k = 0; k < 8; ++k) v.settings[k] = settings[k];
  // The setting counts lead-in kinds from 1 and the selection from 0: setting 3 becomes 2, and
  // current_bevel_values adds the 1 back. A setting of 0 ends up as kind 1.
  v.lead_in_sel = std::max(0, int(settings[0]) - 1);
  v.lead_out = std::max(0, int(settings[1]));
  int dir = int(settings[2]);
  if (mode == 2 && dir == 0) dir = -1;
  v.direction = dir == 1 ? 1 : -1;
  v.lead_in_off = std::max(0.0f, settings[3]);
  v.lead_out_off = settings[4];
  v.turn = settings[5];
  v.angle = settings[6];
  v.code = 0;
  v.confirmed = false;
  // Both modes share one thickness, so a positive one confirmed with the segment values is not
  // overwritten by the settings.
  if (!(g_bevel.thickness > 0 && g_bevel.segment.confirmed)) g_bevel.thickness = get_UserReal(mode == 2 ? 75 : 71);
  // The land depends on the side of the bevel: an angle of 30 gives 0, an angle of -30 with a
  // thickness of 10 gives 10. The lower bound turns the thickness -1, meaning none, into 0.
  v.land = v.angle >= 0 ? 0 : std::max(0.0f, g_bevel.thickness);
}

BevelValues current_bevel_values() {
  const BevelModeValues& m = g_bevel.mode == 2 ? g_bevel.segment : g_bevel.part;
  BevelValues v;
  v.mode = g_bevel.mode == 2 ? 2 : 1;
  v.angle = m.angle;
  v.lead_in = std::clamp(m.lead_in_sel, 0, 5) + 1;
  v.lead_in_off = m.lead_in_off;
  v.lead_out = std::clamp(m.lead_out, 0, 5);
  v.lead_out_off = m.lead_out_off;
  v.turn = m.turn;
  v.land = m.land;
  // A thickness that is not positive, or is 9999 or more, is passed on as 0.
  v.thickness = g_bevel.thickness > 0 && g_bevel.thickness < 9999 ? g_bevel.thickness : 0;
  v.direction = m.direction == 1 ? 1 : -1;
  v.code = m.code;
  return v;
}

void load_precut_values() {
  // The settings are read once; after that the dialog's values stand until
  // reset_precut_dialog_data clears the flag.
  if (g_precut.loaded) return;
  g_precut.lead_in_sel = std::max(0, get_UserInt(31) - 1);
  g_precut.lead_out = std::max(0, get_UserInt(32));
  g_precut.lead_in_off = get_UserReal(76);
  g_precut.lead_out_off = get_UserReal(77);
  g_precut.radius = get_UserReal(78);
  g_precut.max_angle = get_UserReal(79);
  g_precut.direction = get_UserInt(33) == 1 ? 1 : -1;
  g_precut.loaded = true;
}

BevelValues current_precut_values() {
  load_precut_values();
  BevelValues v;
  // Mode 0 marks a pre-cut and keeps it out of bevelProc's turn radius check. The struct is shared
  // with the bevel, so angle carries the largest angle for a turn and turn the corner radius.
  v.mode = 0;
  v.angle = g_precut.max_angle;
  v.lead_in = std::clamp(g_precut.lead_in_sel, 0, 5) + 1;
  v.lead_out = std::clamp(g_precut.lead_out, 0, 5);
  // Lengths below 0.01 mm, negative ones included, count as 0.
  auto mm = [](float x) { return x < 0.01f ? 0.0f : x; };
  v.lead_in_off = mm(g_precut.lead_in_off);
  v.lead_out_off = v.lead_out == 0 ? 0 : mm(g_precut.lead_out_off);
  v.turn = mm(g_precut.radius);
  v.thickness = 0;
  v.land = 0;
  v.code = 0;
  v.direction = g_precut.direction == 1 ? 1 : -1;
  return v;
}

void reset_bevel_dialog_data() {
  g_bevel = BevelDialogData{};
  set_bevel_thickness_editable(1);
}
void reset_precut_dialog_data() { g_precut = PreCutData{}; }

void set_bevel_dialog_runner(DlgRunner r) { bevel_runner() = std::move(r); }
void set_precut_dialog_runner(DlgRunner r) { precut_runner() = std::move(r); }

int run_bevel_dialog() {
  load_bevel_mode_values(g_bevel.mode);
  save_screen(0);
  // With no runner installed the answer is 2, which the callers treat like Cancel.
  const int r = bevel_runner() ? bevel_runner()() : 2;
  save_screen(2);
  return r;
}

int run_precut_dialog() {
  load_precut_values();
  save_screen(0);
  const int r = precut_runner() ? precut_runner()() : 2;
  save_screen(2);
  return r;
}

// ---------------------------------------------------------------- the controller

const BevelRun& bevel_run() { return ctl().run; }
int bevel_run_busy() { return ctl().busy; }

}  // namespace drawmod

using namespace drawmod;

int bevelProc(float x, float y, int precut) {
  Controller& c = ctl();
  GEOMETRY* saved = get_bev_params();
  // A first pick: no run is waiting and nothing is done. Each early return below must put busy
  // back to 0, or the next pick would skip the merge.
  if (c.busy == 0 && c.run.done == 0) {
    c.busy = -1;
    wchar16 name[65] = {0};
    get_part_nameTB(name);
    if (get_bevel_flag()) {
      reset_bev1();
      set_bevel_flag(0);
      if (show_command_dialog(precut) != 1) {
        c.busy = 0;
        return -1;
      }
    }
    if (npgeo() == 0 || !mod_is_model() || !name[0]) {
      c.busy = 0;
      return -1;
    }
    // The copy kept from an earlier run is released before copy_geo_nodel fills it with the merged
    // drawing.
    geo_free(saved);
    c.run = BevelRun{};
    int failures = 0, pairs = 0, contours = 0;
    float *mx = nullptr, *my = nullptr;
    const int merged = c_merg_bev(&failures, &mx, &my, &pairs, &contours);
    if (merged == 0 && mx && my) {
      c.run.mx.assign(mx, mx + pairs);
      c.run.my.assign(my, my + pairs);
    }
    // Both arrays are the merge's and are freed here.
    utl_free(mx);
    utl_free(my);
    c.run.contours = contours;
    set_bev_params(contours, 0);
    if (merged != 0 || contours <= 0) {
      cd_message_box(0, 1981);
      c.busy = 0;
      c.run = BevelRun{};
      return -1;
    }
    // The drawing as it stands, without touching the undo journal.
    copy_geo_nodel(0, saved);
  }
  int answer = 0;
  bool ran = false;
  // Read at each pick, because the dialog shown between picks may have changed the values.
  BevelValues v = precut ? current_precut_values() : current_bevel_values();
  if (c.run.done < c.run.contours) {
    set_bevel_flag(1);
    c.mode = v.mode;
    // A bevel angle needs a turn of at least 0.01 mm: mode 1 with angle 30 and turn 0.005 is
    // refused, while angle 0 passes with any turn. The refused pick leaves ran false, so the run
    // goes on to the dialog and does not finish.
    if (c.mode > 0 && v.angle != 0 && v.turn < 0.01f) {
      // Values that cannot be cut: this pick is refused, the dialog asked again.
      cd_message_box(1, 1977);
    } else {
      cd_message(0, 1903);
      // Two slots per contour, so 3 contours give 6 values of -1, which undo_last_item reads as
      // not done. The table is filled only while empty, to keep the entries of earlier picks.
      if (c.run.done == 0 && c.mode != 2 && c.run.table.empty())
        c.run.table.assign(size_t(2 * c.run.contours), -1.0f);
      if (c.run.table.empty()) c.run.table.assign(size_t(2 * c.run.contours), -1.0f);
      answer = bev_dispatch(x, y, &c.run, v);
      ran = true;
      redraw();
      set_bev_nfull(c.run.done);
      set_undo_bev(c.run.undo);
      // With items that can still be undone, -13 does not end the run: mode 2 keeps it from
      // finishing below and the dialog comes up again. Other negative answers cancel the run.
      if (answer == -13 && get_undo_bev() > 0) {
        c.mode = 2;
        answer = 0;
      } else if (answer < 0) {
        reset_bev();
        cd_message(0, 2370);
        return cancel_run();
      }
    }
  }
  // Modes 0 and 1 finish once the contours are all done, or when a dispatched pick leaves picked
  // at 0. Mode 2 goes on to the dialog instead.
  if (answer == 0 && c.mode != 2 && (c.run.done >= c.run.contours || (ran && c.run.picked == 0)))
    return finish_run(precut, v.thickness);
  // Between picks.
  c.busy = 1;
  int result = show_command_dialog(precut);
  // OK returns 0 and waits for the next pick. Undo takes back one item and asks again while others
  // remain; undoing the last one ends the run, as does any other answer.
  for (;;) {
    if (result == 1) return 0;
    if (result == 11) {
      undo_last_item();
      if (get_undo_bev() > 0 || c.run.undo > 0) {
        result = show_command_dialog(precut);
        continue;
      }
      // Nothing left to undo: the run ends.
    }
    return cancel_run();
  }
}

// ---------------------------------------------------------------- the perimeter picks

namespace {

int pick_done(guiTask* t, int precut) {
  guiAction* a = act_get_action_by_index(t, 0);
  const float x = act_get_result_real(a, 0), y = act_get_result_real(a, 1);
  const int item = act_get_result_int(a, 0);
  drw_clear_last_mark_point();
  // Only 0 from bevelProc keeps the pick task. A finished run (1), an ended one (-1) and a
  // negative item all fall through to the line command.
  if (item >= 0 && bevelProc(x, y, precut) == 0) return 1;
  act_do_task_restart();
  gui_set_button_pressed(12, 912, 0);
  dummy();
  appSetupGui(902);
  gui_exec_msg(1701);
  return 0;
}

int start_pick(KrnProcessor processor) {
  act_cancel_task();
  guiTask* t = act_get_app_task();
  // The task is emptied before the new action goes in and started only after its processor is set,
  // so a pick cannot arrive without one.
  act_clear_task(t);
  act_add_action(t, "SELECT_PERIMETER", 7, 99825, 0, 0, 0, 0);
  act_set_processor_cb(t, processor);
  if (krn_context_change_flag() == 1) changeContexts();
  doAppStart();
  return 1;
}

}  // namespace

namespace drawmod {
// The processor receives nothing but the task, so each command has its own wrapper to fix the
// precut argument.
int bevel_pick_done(guiTask* t) { return pick_done(t, 0); }
int precut_pick_done(guiTask* t) { return pick_done(t, 1); }
int bevel_pick_task() { return start_pick(bevel_pick_done); }
int precut_pick_task() { return start_pick(precut_pick_done); }
}  // namespace drawmod
