// Input handlers of the session, the view's own zoom and pan, and the pick
// tasks with their actions.
#include <cmath>
#include <memory>
#include <vector>
#include <cstdlib>

#include "corekit_internal.h"
#include "viewkit.h"

namespace {

struct Input {
  float last_x = 0, last_y = 0;
  int pref = 0;  // the middle button pans
  int bar_button = 0;
  float scale_x = 1, scale_y = 1;
  std::unique_ptr<guiTask> task;
  // A view action (zoom box, pan) runs before the application task, which
  // goes on where it was when the view action ends.
  std::unique_ptr<guiTask> view_task;
  // The system task: picks of the core's own commands, before the
  // application task too.
  std::unique_ptr<guiTask> sys_task;
  int view_command = 0;  // 602 or 605 while its task runs
  // Dragging with the panning button: the world point that follows the cursor.
  bool panning = false;
  float grab_x = 0, grab_y = 0;
  // The panning button went down in a module: a move of a few pixels makes
  // it a drag that pans, a release without one is the module's click.
  bool pan_armed = false;
};

Input& in() {
  static Input i;
  return i;
}

// The windows the user's view commands left (Previous Screen) and the ones
// Previous Screen left (Next Screen), most recent last.
struct ViewWindow {
  float x0, y0, w, h;
};
struct ViewHistory {
  std::vector<ViewWindow> back, forward;
  bool wheel_run = false;  // the last window kept was before a wheel zoom
};
constexpr size_t kViewHistory = 32;

ViewHistory& views() {
  static ViewHistory h;
  return h;
}

ViewWindow window_now() {
  ViewWindow v{};
  cg_inq_window(&v.x0, &v.y0, &v.w, &v.h);
  return v;
}

void keep_window(std::vector<ViewWindow>& stack, const ViewWindow& v) {
  if (stack.size() >= kViewHistory) stack.erase(stack.begin());
  stack.push_back(v);
}

// The pixels the cursor moves with the panning button down before the press
// counts as a drag.
constexpr int kDragPixels = 3;

// Overlay of the rubber lines of the running action.
constexpr int kRubberOverlay = 13;

void clear_rubber() {
  int ovl = inq_ovl();
  drw_clear_temp_geo(kRubberOverlay);
  set_ovl(ovl);
}

// Draws with the rubber overlay and colour, keeping the drawing state.
template <class F>
void rubber(F draw) {
  int ovl = inq_ovl(), col = inq_color_indx();
  drw_clear_temp_geo(kRubberOverlay);
  set_ovl(kRubberOverlay);
  set_color_ind(12);
  draw();
  set_ovl(ovl);
  set_color_ind(col);
  krn::repaint_view();
}

// One point; "INDICATE_..." actions also find the placement under it.
class PointAction : public guiAction {
 public:
  using guiAction::guiAction;
  int pick(float x, float y, int button) override {
    if (button != 1) return 0;
    if (name() == "INDICATE_GIVEN_POINT") {
      // The point item under the click (the drawing's own points).
      const int item = krn::point_item_at(x, y);
      point = {x, y};
      reals_ = {x, y};
      setResInt(0, item);
      setResInt(2, item >= 0 ? 1 : 0);
      setState(2);
      return 1;
    }
    if (name() == "GET_POINT" && param(0) >= 2301 && param(0) <= 2311) {
      float sx = x, sy = y;
      if (!krn_snap_point(krn_get_current_context_id(), x, y, &sx, &sy)) return 0;
      x = sx;
      y = sy;
      krn_set_last_pick_point(x, y);
    }
    point = {x, y};
    reals_ = {x, y};
    bool indicate = name().rfind("INDICATE", 0) == 0;
    setResInt(0, indicate ? krn::indicate_at(name() == "INDICATE_GROUP" ? 1 : 0, x, y) : -1);
    setState(2);
    return 1;
  }
};

// Two corners of a box.
class BoxAction : public guiAction {
 public:
  using guiAction::guiAction;
  int pick(float x, float y, int button) override {
    if (button != 1) return 0;
    point = {x, y};
    if (state() == 0) {
      x0_ = x;
      y0_ = y;
      setState(1);
      return 0;
    }
    reals_ = {std::min(x0_, x), std::min(y0_, y), std::max(x0_, x), std::max(y0_, y)};
    setState(2);
    clear_rubber();
    return 1;
  }
  // Ctrl+Z: the first corner is taken back.
  int key(int k) override {
    if (k == 26) undoLast();
    return 0;
  }
  int undoLast() override {
    if (state() != 1) return 0;
    setState(0);
    clear_rubber();
    krn::repaint_view();
    return 1;
  }
  void move(float x, float y) override {
    if (state() != 1) return;
    rubber([&] {
      const float xs[5] = {x0_, x, x, x0_, x0_}, ys[5] = {y0_, y0_, y, y, y0_};
      cg_polygon(xs, ys, 5, 0);
    });
  }

 private:
  float x0_ = 0, y0_ = 0;
};

// Points until the right button or Enter (at least three).
class PolygonAction : public guiAction {
 public:
  using guiAction::guiAction;
  int pick(float x, float y, int button) override {
    if (button == 3 || button == 13) return finish();
    if (button != 1) return 0;
    point = {x, y};
    reals_.push_back(x);
    reals_.push_back(y);
    setState(1);
    return 0;
  }
  // Enter ends the polygon; Ctrl+Z takes its last point back.
  int key(int k) override {
    if (k == 26) {
      undoLast();
      return 0;
    }
    return k == 13 ? finish() : 0;
  }
  int undoLast() override {
    if (state() != 1 || reals_.size() < 2) return 0;
    reals_.resize(reals_.size() - 2);
    if (reals_.empty()) setState(0);
    clear_rubber();
    krn::repaint_view();
    return 1;
  }
  void move(float x, float y) override {
    if (reals_.empty()) return;
    rubber([&] {
      std::vector<float> xs, ys;
      for (size_t i = 0; i + 1 < reals_.size(); i += 2) {
        xs.push_back(reals_[i]);
        ys.push_back(reals_[i + 1]);
      }
      xs.push_back(x);
      ys.push_back(y);
      cg_polygon(xs.data(), ys.data(), int(xs.size()), 0);
    });
  }

 private:
  int finish() {
    if (reals_.size() < 6) return 0;
    setState(2);
    clear_rubber();
    return 1;
  }
};

}  // namespace

// ---------------------------------------------------------------- actions and tasks

guiAction::guiAction(guiTask* task, std::string name, int kind, long prompt, int a, int b, int c, int d)
    : task_(task), name_(std::move(name)), kind_(kind), prompt_(prompt), params_{a, b, c, d} {}

int guiAction::pick(float x, float y, int button) {
  if (button != 1) return 0;
  point = {x, y};
  reals_ = {x, y};
  state_ = 2;
  return 1;
}

void guiAction::move(float, float) {}
int guiAction::key(int) { return 0; }

void guiAction::restart() {
  state_ = preset_done_ ? 2 : 0;
  reals_ = preset_done_ ? preset_reals_ : std::vector<float>{};
  ints_ = preset_;
}

void guiAction::setResInt(int i, int v) {
  if (i < 0 || i > 63) return;
  if (int(ints_.size()) <= i) ints_.resize(i + 1, 0);
  ints_[i] = v;
}

void guiAction::presetInt(int i, int v) {
  if (i < 0 || i > 63) return;
  if (int(preset_.size()) <= i) preset_.resize(i + 1, 0);
  preset_[i] = v;
  setResInt(i, v);
}

void guiAction::presetDone(std::vector<float> reals) {
  preset_done_ = true;
  preset_reals_ = std::move(reals);
  reals_ = preset_reals_;
  if (!reals_.empty()) point = {reals_[0], reals_.size() > 1 ? reals_[1] : 0.f};
  state_ = 2;
}

guiAction* guiTask::addAction(std::unique_ptr<guiAction> action) {
  if (!action) return nullptr;
  actions_.push_back(std::move(action));
  return actions_.back().get();
}

void guiTask::stop() {
  if (!running_) return;
  running_ = false;
  krn::task_stopped(this);
}

bool guiTask::start() {
  if (actions_.empty()) return false;
  for (auto& a : actions_) a->restart();
  current_ = 0;
  running_ = true;
  krn::task_started(this);
  prompt();
  // Actions complete from the start are passed at once.
  while (running_ && current() && current()->state() == 2) advance();
  return true;
}

int guiTask::undoLast() {
  guiAction* a = current();
  if (!a) return 0;
  if (a->undoLast()) return 1;
  // A pick half made that the action cannot take back in part stays.
  if (a->state() != 0) return 0;
  // The action before waits again; picks the core made itself stay made.
  int k = current_ - 1;
  while (k >= 0 && actions_[k]->presetComplete()) --k;
  if (k < 0) return 0;
  clear_rubber();
  actions_[k]->restart();
  current_ = k;
  prompt();
  krn::repaint_view();
  return 1;
}

void guiTask::prompt() const {
  if (guiAction* a = current(); a && a->prompt() > 0) {
    const wchar16* t = GetVexoMessage(a->prompt());
    if (*t) {
      krn_set_curr_msg(t);
      krn::prompt_shown(this);
    }
  }
}

void guiTask::advance() {
  // Actions complete from the start (the core's own picks) are passed, as at
  // the start: after a pick was taken back they may follow the waiting one.
  while (++current_ < count() && actions_[current_]->state() == 2 && actions_[current_]->presetComplete()) {
  }
  if (current_ < count()) {
    prompt();
    return;
  }
  running_ = false;
  int again = processor_ ? processor_(this) : 0;
  // The processor may have started another task or left the module.
  const Input& i = in();
  const bool alive = i.task.get() == this || i.view_task.get() == this || i.sys_task.get() == this;
  if (!alive) return;
  if (again && (i.task.get() == this || i.view_task.get() == this)) start();
  // Completed without starting again: the command ended.
  if (!running_) krn::task_stopped(this);
}

bool guiTask::onButton(float x, float y, int button) {
  guiAction* a = current();
  if (!a || (button != 1 && button != 3)) return false;
  if (a->pick(x, y, button)) {
    advance();
  } else if (button == 3 && a->state() == 0) {
    // The right button before anything was picked ends the task.
    clear_rubber();
    stop();
    krn::repaint_view();
  }
  return true;
}

bool guiTask::onMove(float x, float y) {
  guiAction* a = current();
  if (!a) return false;
  a->move(x, y);
  return false;  // the module still sees the move
}

bool guiTask::onKey(int key) {
  guiAction* a = current();
  if (!a) return false;
  if (key == 27) {
    clear_rubber();
    stop();
    krn::task_left(this);
    krn::repaint_view();
    return true;
  }
  if (key == 26) {
    // Ctrl+Z takes the last pick back; at the first pick, or for an action
    // that takes its own points back only by the key, the module's undo goes
    // on.
    if (krn::task_undo(this) || undoLast()) return true;
    a->key(key);
    return false;
  }
  if (a->key(key)) {
    advance();
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- session handlers

void* guiSession::GetHandler(int word) const {
  switch (word) {
    case KRN_H_MOVE:
      return reinterpret_cast<void*>(handlers_.move);
    case KRN_H_DOWN:
      return reinterpret_cast<void*>(handlers_.down);
    case KRN_H_UP:
      return reinterpret_cast<void*>(handlers_.up);
    case KRN_H_DBLCLICK:
      return reinterpret_cast<void*>(handlers_.dblclick);
    case KRN_H_KEY:
      return reinterpret_cast<void*>(handlers_.key);
    case KRN_H_WHEEL:
      return reinterpret_cast<void*>(handlers_.wheel);
    default:
      return nullptr;
  }
}

void guiSession::ChangeMenuW(int index) {
  menu_index_ = index;
  if (krn::ScreenHost* h = krn::screen_host()) h->barsChanged();
}

namespace krn {

void on_module_entered() {
  krn_release_message();
  Input& i = in();
  i.task = std::make_unique<guiTask>();
  i.view_task.reset();
  i.sys_task.reset();
  i.panning = false;
  i.pan_armed = false;
  forget_views();
  sessionMgr::GetCurrSession()->setHandlers({});
  command_state_reset();
  forget_arrangement();
  // The drawing of the module left goes; the new module draws at the first
  // refresh.
  cg_erase_wind(0);
  set_disp_changed(1);
  setupGui(0);
}

void repaint_view() {
  if (ScreenHost* h = screen_host()) h->repaintView();
}

void view_changing(bool wheel) {
  ViewHistory& h = views();
  // The steps of one turn of the wheel are one change.
  if (!(wheel && h.wheel_run)) keep_window(h.back, window_now());
  h.forward.clear();
  h.wheel_run = wheel;
}

void forget_views() { views() = ViewHistory{}; }

void reset_interactive() {
  Input& i = in();
  i = Input{};
}

}  // namespace krn

namespace {
guiTask* running_task() {
  if (guiTask* v = in().view_task.get(); v && v->running()) return v;
  if (guiTask* v = in().sys_task.get(); v && v->running()) return v;
  guiTask* t = in().task.get();
  return t && t->running() ? t : nullptr;
}
}  // namespace

namespace {
// A button event for the running pick, else the module's handler, else the
// view's own zoom and pan while a pick runs.
int deliver_button(int kind, int button, float x, float y) {
  const guiSession::Handlers& h = sessionMgr::GetCurrSession()->handlers();
  guiTask* t = running_task();
  if (t && kind == 1 && t->onButton(x, y, button)) return 1;
  KrnButtonHandler f = kind == 1 ? h.down : kind == 0 ? h.up : h.dblclick;
  if (f) {
    f(x, y, button);
    return 1;
  }
  if (t) {
    // During picks the view still zooms and pans for a module without handlers.
    if (kind == 1) return ViewMouseDown(x, y, button);
    if (kind == 0) return ViewMouseUp(x, y, button);
    return 1;
  }
  return 0;
}
}  // namespace

namespace krn {
bool task_button(float x, float y, int button) {
  guiTask* t = running_task();
  return t && t->onButton(x, y, button);
}

bool task_key(float, float, int key) {
  guiTask* t = running_task();
  return t && t->onKey(key);
}
}  // namespace krn

extern "C" {

int gui_start_dialog(const wchar16* title, int module, KrnMoveHandler move, KrnButtonHandler down, KrnButtonHandler up,
                     KrnButtonHandler dblclick, KrnKeyHandler key, KrnWheelHandler wheel) {
  guiSession* s = sessionMgr::GetCurrSession();
  s->setHandlers({move, down, up, dblclick, key, wheel});
  krn::set_idle_message(title ? title : u"", module);
  if (title && *title) krn_set_curr_msg(title);
  return 1;
}

int krn_input_move(float x, float y) {
  Input& i = in();
  i.last_x = x;
  i.last_y = y;
  if (i.pan_armed && !i.panning) {
    int cx, cy, gx, gy;
    cg_scrnxyf(x, y, &cx, &cy);
    cg_scrnxyf(i.grab_x, i.grab_y, &gx, &gy);
    if (std::abs(cx - gx) >= kDragPixels || std::abs(cy - gy) >= kDragPixels) {
      // The press was the start of a drag: the module hears it now, during
      // the pan (action state 3).
      krn::view_changing(false);
      i.panning = true;
      deliver_button(1, 4, i.grab_x, i.grab_y);
      i.panning = true;
    }
  }
  // A drag with the panning button moves the picture, not what the module
  // would move under the cursor.
  if (i.panning && i.pan_armed) return ViewMouseMove(x, y);
  bool used = false;
  if (guiTask* t = running_task()) {
    t->onMove(x, y);
    used = true;
  }
  if (auto h = sessionMgr::GetCurrSession()->handlers().move) {
    h(x, y);
    return 1;
  }
  if (i.panning) return ViewMouseMove(x, y);
  return used ? 1 : 0;
}

int krn_input_button(int kind, int button, float x, float y) {
  if (kind == 1) krn_release_message();
  Input& i = in();
  // The panning button (the middle one, unless the preference gives it to
  // the module) pans by dragging in every module. Its press waits: a move of
  // a few pixels makes it a drag, which the module hears as a press and a
  // release during the pan (action state 3); a release without a drag hands
  // the module its click (press and release) outside a pan.
  if (button == 4 && kind == 1) {
    i.pan_armed = true;
    i.panning = false;
    i.grab_x = x;
    i.grab_y = y;
    return 1;
  }
  if (button == 4 && kind == 0 && i.pan_armed) {
    if (!i.panning) deliver_button(1, 4, i.grab_x, i.grab_y);
    deliver_button(0, 4, x, y);
    i.pan_armed = i.panning = false;
    return 1;
  }
  return deliver_button(kind, button, x, y);
}

int krn_input_key(float x, float y, int key) {
  krn_release_message();
  if (guiTask* t = running_task(); t && t->onKey(key)) return 1;
  if (auto f = sessionMgr::GetCurrSession()->handlers().key) {
    f(x, y, key);
    return 1;
  }
  if (running_task()) return ViewMouseChar(x, y, key);
  return 0;
}

int krn_input_wheel(float x, float y, int delta) {
  if (auto f = sessionMgr::GetCurrSession()->handlers().wheel) {
    f(x, y, delta);
    return 1;
  }
  if (running_task()) return ViewMouseWheel(x, y, delta);
  return 0;
}

void krn_get_current_context_cursor_loc(float* x, float* y) {
  if (x) *x = in().last_x;
  if (y) *y = in().last_y;
}

void krn_set_current_context_cursor_loc(float x, float y) {
  in().last_x = x;
  in().last_y = y;
}

int get_pref(void) { return in().pref; }
void set_pref(int v) { in().pref = v ? 1 : 0; }
int get_flSTATE(void) { return running_task() ? 10 : 0; }

void get_scale_xy(float* sx, float* sy) {
  if (sx) *sx = in().scale_x;
  if (sy) *sy = in().scale_y;
}

void set_scale_xy(float sx, float sy) {
  in().scale_x = sx != 0 ? sx : 1;
  in().scale_y = sy != 0 ? sy : 1;
}

namespace {
int g_runtest = 0;
}  // namespace
void set_runtest(int mode) { g_runtest = mode >= 1 && mode <= 3 ? mode : 0; }
int get_runtest(void) { return g_runtest; }

void set_scale_ang(float sx) { set_scale_xy(sx, in().scale_y); }
float get_scale_ang(void) { return in().scale_x; }
void set_scale_ang_y(float sx, float sy) { set_scale_xy(sx, sy); }
float get_scale_ang_y(void) { return in().scale_y; }

void krn_set_status_bar_but(int button) { in().bar_button = button >= 0 && button <= 3 ? button : 0; }
int krn_get_status_bar_but(void) { return in().bar_button; }

void help_module(void) {
  // Each module's help is the message numbered after its id (module id +
  // 100000); a module without one gets the general help text.
  int m = get_module();
  const wchar16* t = m > 0 ? GetVexoMessage(100000 + m) : u"";
  if (*t)
    krn_cd_message(1, 100000 + m);
  else
    krn_cd_message(1, 9649);
}

// ---------------------------------------------------------------- view actions

int ViewMouseDown(float x, float y, int button) {
  if (button != 4) return 0;
  Input& i = in();
  i.panning = true;
  i.grab_x = x;
  i.grab_y = y;
  return 1;
}

int ViewMouseUp(float, float, int button) {
  if (button != 4 || !in().panning) return 0;
  in().panning = false;
  return 1;
}

int ViewMouseMove(float x, float y) {
  Input& i = in();
  if (!i.panning) return 0;
  // (x, y) is where the cursor is now; the grabbed point moves there.
  int cx, cy, gx, gy;
  cg_scrnxyf(x, y, &cx, &cy);
  cg_scrnxyf(i.grab_x, i.grab_y, &gx, &gy);
  if (cx == gx && cy == gy) return 1;
  cg_pan_pixels(cx - gx, cy - gy);
  krn::mark_view_zoomed();
  krn::repaint_view();
  return 1;
}

int ViewMouseWheel(float x, float y, int delta) {
  if (delta == 0) return 0;
  float f = float(std::pow(1.25, delta / 120.0));
  const ViewWindow before = window_now();
  if (!cg_zoom_at(f, x, y)) return 0;
  {
    // Kept as it was before this step of the wheel.
    const ViewWindow after = window_now();
    cg_set_window(before.x0, before.y0, before.w, before.h);
    krn::view_changing(true);
    cg_set_window(after.x0, after.y0, after.w, after.h);
  }
  krn::mark_view_zoomed();
  krn::repaint_view();
  return 1;
}

int ViewMouseChar(float x, float y, int key) {
  switch (key) {
    case '+':
    case '-':
      krn::view_changing(false);
      return cg_zoom_at(key == '+' ? 2.f : 0.5f, x, y) ? (krn::mark_view_zoomed(), krn::repaint_view(), 1) : 0;
    case '0':
      krn::view_changing(false);
      FULL_Func();
      return 1;
    default:
      return 0;
  }
}

}  // extern "C"

namespace {
// The processors of the view's own tasks.
int zoom_box_done(guiTask* t) {
  const float box[4] = {act_get_result_real(t->action(0), 0), act_get_result_real(t->action(0), 1),
                        act_get_result_real(t->action(0), 2), act_get_result_real(t->action(0), 3)};
  krn::view_changing(false);
  cg_align(box, 0);
  krn::mark_view_zoomed();
  krn::repaint_view();
  return 0;
}

// Zoom In/Out: the second point above the first zooms in, below it out
// (twice for every 100 pixels), about the first point.
int zoom_inout_done(guiTask* t) {
  const RealPoint a = t->action(0)->point, b = t->action(1)->point;
  int ax, ay, bx, by;
  cg_scrnxyf(a.x, a.y, &ax, &ay);
  cg_scrnxyf(b.x, b.y, &bx, &by);
  const float f = std::pow(2.f, float(ay - by) / 100.f);
  krn::view_changing(false);
  cg_zoom_at(f, a.x, a.y);
  krn::mark_view_zoomed();
  krn::repaint_view();
  return 0;
}

int pan_done(guiTask* t) {
  int x0, y0, x1, y1;
  cg_scrnxyf(t->action(0)->point.x, t->action(0)->point.y, &x0, &y0);
  cg_scrnxyf(t->action(1)->point.x, t->action(1)->point.y, &x1, &y1);
  krn::view_changing(false);
  cg_pan_pixels(x1 - x0, y1 - y0);
  krn::mark_view_zoomed();
  krn::repaint_view();
  return 0;
}

// A view task runs in place of the application task.
guiTask* fresh_view_task(KrnProcessor p) {
  // The view command before ends first (its button, if a bar's, is released).
  if (in().view_task) in().view_task->stop();
  in().view_task = std::make_unique<guiTask>();
  in().view_task->setProcessor(p);
  return in().view_task.get();
}
}  // namespace

extern "C" {

int view_init_actions(int id) {
  ViewHistory& h = views();
  switch (id) {
    case 604:  // Full screen
    case 609:  // Cursor range: the whole drawing
      krn::view_changing(false);
      FULL_Func();
      return 1;
    case 606:    // Previous Screen
    case 610: {  // Next Screen: back to where Previous Screen came from
      std::vector<ViewWindow>& from = id == 606 ? h.back : h.forward;
      std::vector<ViewWindow>& to = id == 606 ? h.forward : h.back;
      if (from.empty()) return 1;
      const ViewWindow v = from.back();
      from.pop_back();
      keep_window(to, window_now());
      h.wheel_run = false;
      cg_set_window(v.x0, v.y0, v.w, v.h);
      krn::mark_view_zoomed();
      krn::repaint_view();
      return 1;
    }
    case 611:  // Redraw
      krn_refresh_current_view();
      return 1;
    case 602: {
      in().view_command = 602;
      guiTask* t = fresh_view_task(zoom_box_done);
      act_add_action(t, "RUBBER_BOX", KRN_ACT_BOX, 0, 0, 0, 0, 0);
      return t->start() ? 1 : 0;
    }
    case 603:
    case 605: {
      in().view_command = id;
      guiTask* t = fresh_view_task(id == 603 ? zoom_inout_done : pan_done);
      act_add_action(t, "ANY_POINT", KRN_ACT_POINT, 0, 0, 0, 0, 0);
      act_add_action(t, "ANY_POINT", KRN_ACT_POINT, 0, 0, 0, 0, 0);
      return t->start() ? 1 : 0;
    }
    case 607:
    case 608: {
      float x0, y0, w, h2;
      cg_inq_window(&x0, &y0, &w, &h2);
      krn::view_changing(false);
      cg_zoom_at(id == 607 ? 2.f : 0.5f, x0 + w / 2, y0 + h2 / 2);
      krn::mark_view_zoomed();
      krn::repaint_view();
      return 1;
    }
    default:
      return 0;
  }
}

int krn_view_command_of(int id) {
  switch (id) {
    case 651: return 602;  // the context menus' Zoom,
    case 652: return 604;  // Full Screen,
    case 654: return 606;  // Previous Screen,
    case 655: return 607;  // Double Scale
    case 656: return 608;  // and Half Scale
    default: return id >= 602 && id <= 611 ? id : 0;
  }
}

// ---------------------------------------------------------------- task entries

guiTask* act_get_app_task(void) { return in().task.get(); }

guiAction* act_add_action(guiTask* task, const char* name, int kind, long prompt, int a, int b, int c, int d) {
  if (!task) return nullptr;
  std::string n = name ? name : "";
  std::unique_ptr<guiAction> act;
  if (AppModule* app = sessionMgr::GetCurrSession()->curApp())
    act.reset(app->act_add_action(task, n.c_str(), kind, prompt, a, b, c, d));
  if (!act) {
    switch (kind) {
      case KRN_ACT_POINT:
        act = std::make_unique<PointAction>(task, n, kind, prompt, a, b, c, d);
        break;
      case KRN_ACT_BOX:
        act = std::make_unique<BoxAction>(task, n, kind, prompt, a, b, c, d);
        break;
      case KRN_ACT_POLYGON:
        act = std::make_unique<PolygonAction>(task, n, kind, prompt, a, b, c, d);
        break;
      case KRN_ACT_LINE:
      case KRN_ACT_ENTITY:
      case KRN_ACT_RUBBER_LINE:
      case KRN_ACT_GEO_POINT:
      case KRN_ACT_DRAW_POINT:
        act = krn::make_draw_action(task, n, kind, prompt, a, b, c, d);
        break;
      default:
        printc_f_dbg("action %s of kind %d: no one makes that kind", n.c_str(), kind);
        return nullptr;
    }
  }
  return task->addAction(std::move(act));
}

guiAction* act_new_polygon_action(guiTask* task, const char* name, int kind, long prompt, int a, int b, int c,
                                  int d) {
  return new PolygonAction(task, name ? name : "", kind, prompt, a, b, c, d);
}

void act_set_processor_cb(guiTask* task, KrnProcessor processor) {
  if (task) task->setProcessor(processor);
}

void act_clear_task(guiTask* task) {
  if (task && !task->running()) krn::task_cleared(task);
  if (task) task->clear();
}

int act_get_view_command(void) {
  guiTask* v = in().view_task.get();
  return v && v->running() ? in().view_command : 0;
}

guiTask* act_get_sys_task(void) {
  if (!in().sys_task) in().sys_task = std::make_unique<guiTask>();
  return in().sys_task.get();
}

int doSysStart(void) {
  guiTask* t = act_get_sys_task();
  return t->start() ? 1 : 0;
}

int act_do_task_restart(void) { return doAppStart(); }

void act_clear_actionMgr(void) {
  act_cancel_task();
  if (guiTask* t = in().task.get()) t->clear();
  if (guiTask* t = in().sys_task.get()) t->clear();
}

int doAppStart(void) {
  guiTask* t = in().task.get();
  return t && t->start() ? 1 : 0;
}

void act_cancel_task(void) {
  for (guiTask* t : {in().view_task.get(), in().sys_task.get(), in().task.get()})
    if (t && t->running()) {
      t->stop();
      krn::task_left(t);
    }
  clear_rubber();
}

int act_get_cur_action_state(void) {
  // A drag with the panning button is the pan view action.
  if (in().panning) return 3;
  guiTask* t = running_task();
  guiAction* a = t ? t->current() : nullptr;
  return a ? a->kind() : -1;
}

guiAction* act_get_action_by_index(guiTask* task, int i) { return task ? task->action(i) : nullptr; }

float act_get_result_real(guiAction* action, int i) { return action ? action->getResReal(i) : 0.f; }

int act_get_arr_real(guiAction* action, float** values) {
  if (!action) {
    if (values) *values = nullptr;
    return 0;
  }
  if (values) *values = action->reals().empty() ? nullptr : action->reals().data();
  return int(action->reals().size());
}

int act_get_result_int(guiAction* action, int i) { return action ? action->getResInt(i) : 0; }

void act_set_result_int(guiAction* action, int i, int v) {
  if (!action) return;
  // Before its task runs the value is the action's own (it stays through
  // the starts of the task); afterwards it is a result like the others.
  if (action->task() && action->task()->running())
    action->setResInt(i, v);
  else
    action->presetInt(i, v);
}

}  // extern "C"

// The bevel test run's pieces (see corekit.h).
namespace {
struct BevelTest {
  std::vector<krn::BevelTestCut> cuts;
  double width = 0;
};
BevelTest& bevel_test() {
  static BevelTest t;
  return t;
}
}  // namespace

namespace krn {
void set_bevel_test_cuts(std::vector<BevelTestCut> cuts, double width) {
  bevel_test().cuts = std::move(cuts);
  bevel_test().width = width;
}
const std::vector<BevelTestCut>& bevel_test_cuts() { return bevel_test().cuts; }
double bevel_test_width() { return bevel_test().width; }
}  // namespace krn
