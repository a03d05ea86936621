// The Nest module's drive commands as menu commands: each takes the cursor
// from the current context and calls the drive kernels. The same handlers
// serve the menus, the keys and the tests (nest_command).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "corekit.h"
#include "module_ids.h"
#include "nest_drive.h"
#include "nest_groups.h"
#include "nest_kernel.h"
#include "nestmod.h"
#include "ordflat.h"
#include "ordpick.h"
#include "outlines.h"

namespace nestmod {
namespace {

// The handle taken on the driven part's outline (Edge/Corner handle): the
// outline element and its parameter, the element's direction and the handle
// point relative to the insertion point.
struct Handle {
  int on = 0;
  int kind = 0;  // 2 edge, 3 corner
  int elem = 0;
  float pos = 0, angle = 0, dx = 0, dy = 0;
};
Handle g_handle;
RunValues g_run;

int driven_now() {
  const int d = ord_inq_ndrive();
  return d >= 1 && d <= ord_inq_nparts() ? d : 0;
}

void cursor(float* x, float* y) { krn_get_current_context_cursor_loc(x, y); }

void contact_off() {
  ord_set_kont(0);
  ord_set_nsolid(0);
}

void done() {
  set_order_changed(1);
  set_disp_changed(1);
  NestFunctionInit();
  krn_update_screen();
}

// The driven part's pose, kept to be put back when a step is refused.
struct Pose {
  float x, y, a;
  int m;
};
Pose pose_of(int d) { return {ord_xin(d - 1), ord_yin(d - 1), ord_get_angin(d - 1), ord_inq_mirin(d - 1)}; }
void put_back(int d, const Pose& p) {
  ord_set_xin(d - 1, p.x, p.y);
  ord_set_angin(d - 1, p.a);
  ord_set_mirin(d - 1, p.m);
  int n = d;
  PAROFS(&n);
  ord_set_ndrive(d);
}

// The placement under the cursor (from 1), 0 none.
int placement_at(float x, float y) {
  int r = -1;
  const int n = ord_pikdn(APP_NEST, x, y, &r);
  return n >= 1 && n <= ord_inq_nparts() ? n : 0;
}

// A copy of placement n (same part, pose and mirror) becomes the driven
// part, following the cursor by the same hold as the original.
int copy_placement(float x, float y) {
  if (driven_now()) {
    say_message(2392);
    return 0;
  }
  contact_off();
  const int n = placement_at(x, y);
  if (!n) return 0;
  if (ord_inq_kutnum(n - 1) != 0) {
    say_message(2387);
    return 0;
  }
  const int u = ord_inq_locin(n - 1);
  if (u < 1 || u > ord_inq_npart()) return 0;
  const int per_set = std::max(1, ord_inq_nesplt()) * std::max(1, ord_inq_nesheds());
  if (ord_numups(u - 1) < per_set) {
    say_message(2377);
    return 0;
  }
  n_nstdet_export_order(u, ord_xin(n - 1), ord_yin(n - 1), ord_get_angin(n - 1), ord_inq_mirin(n - 1));
  const int c = ord_inq_nparts();
  ord_set_ndrive(c);
  int m = c;
  PAROFS(&m);
  if (m == 0) {
    de_nstdet();
    ord_set_ndrive(0);
    say_message(2391);
    return 0;
  }
  n_consume_drive();
  start_follow(c, x, y, 1);
  done();
  return 1;
}

// Float a placed part: refused for a cut part and for one that hosts another
// part in a hole.
int float_placement(float x, float y) {
  if (driven_now()) {
    say_message(2392);
    return 0;
  }
  contact_off();
  const int n = placement_at(x, y);
  if (!n) return 0;
  if (ord_inq_kutnum(n - 1) >= 1) {
    say_message(2387);
    return 0;
  }
  for (int i = 0; i < ord_inq_nparts(); ++i)
    if (i != n - 1 && ord_inq_intin(i) == n) {
      say_message(2372);
      return 0;
    }
  return pick_placed(x, y);
}

// Takes the handle on the driven part's outline nearest to the cursor.
int take_handle(int kind, float x, float y) {
  const int d = driven_now();
  if (!d) return 0;
  contact_off();
  Handle h;
  int failed = 0;
  PTDRV(&x, &y, &h.dx, &h.dy, &h.elem, &h.pos, &h.angle, &failed);
  if (failed || h.pos <= 0 || h.pos >= 1) {
    g_handle = Handle{};
    return 0;
  }
  h.on = 1;
  h.kind = kind;
  g_handle = h;
  hold_driven();
  return 1;
}

// Sticks the driven part by its handle to the edge or corner at the cursor.
// A pose that fails the set-down tests is refused and the part stays.
int stick(int kind, float x, float y) {
  const int d = driven_now();
  if (!d || !g_handle.on) return 0;
  contact_off();
  const Pose before = pose_of(d);
  int mode = kind, failed = 0;
  float nx = 0, ny = 0;
  STICK(&x, &y, &mode, &g_handle.elem, &g_handle.pos, &g_handle.angle, &nx, &ny, &failed);
  if (failed) {
    put_back(d, before);
    return 0;
  }
  int n = d;
  PAROFS(&n);
  int host = 0, hostc = 0;
  int code = n == 0 ? 1 : packmod::drive_check(0, d, &host, &hostc);
  if (n != 0 && code != 0 && kind == 3) {
    // The corner point lands moved in from the target edge only; the part
    // distance to the other edge of the corner is kept by moving it along
    // the edge, away from the corner.
    const float sx = ord_xin(d - 1), sy = ord_yin(d - 1);
    const float stand = ord_get_offdrv() + 0.003f;
    for (int sense : {1, -1}) {
      ord_set_xin(d - 1, sx - sense * ny * stand, sy + sense * nx * stand);
      code = packmod::drive_check(0, d, &host, &hostc);
      if (code == 0) break;
    }
    if (code != 0) ord_set_xin(d - 1, sx, sy);
  }
  if (n == 0 || code != 0) {
    say_message(2371);
    put_back(d, before);
    return 0;
  }
  g_handle = Handle{};
  hold_driven();
  done();
  return 1;
}

// Slide along (roll 0) or swing about (roll 1) the present contact towards
// the cursor.
int slide_or_swing(int roll, float x, float y) {
  const int d = driven_now();
  if (!d) return 0;
  if (ord_inq_kont() != 1) {
    say_message(2369);
    return 0;
  }
  const Pose before = pose_of(d);
  if (roll)
    ROLL(&x, &y);
  else
    SLIDER(&x, &y);
  const Pose after = pose_of(d);
  if (after.x == before.x && after.y == before.y && after.a == before.a) return 0;
  hold_driven();
  done();
  return 1;
}

// Runs the driven part towards the cursor with the run length and gap.
int hit(float x, float y) {
  const int d = driven_now();
  if (!d) return 0;
  // The cursor aims the part's middle; the run is of the insertion point.
  x += view().grab_dx;
  y += view().grab_dy;
  int mode = 1, moved = 0;
  float L = g_run.length, G = g_run.gap;
  RUN(&x, &y, &mode, &L, &G, &moved);
  if (!moved) return 0;
  hold_driven();
  done();
  return 1;
}

// The placed part under the cursor goes back to the waiting parts.
int return_at(float x, float y) {
  const int n = placement_at(x, y);
  if (!n) return 0;
  int skip = 0, m = 0, failed = 0;
  SETPAR(&x, &y, &skip, &m, &failed);
  if (failed || !driven_now()) return 0;
  BAKDRV();
  ord_set_ndrive(0);
  contact_off();
  done();
  return 1;
}

constexpr int kCommands[] = {kCmdRotate, kCmdMirror,  kCmdCopy,   kCmdLocate, kCmdFloatPlaced, kCmdCornerStick,
                             kCmdCornerHandle, kCmdSetTurn, kCmdSetPlaced, kCmdEdgeHandle, kCmdEdgeStick,
                             kCmdReturn, kCmdVector, kCmdSlide, kCmdSwing, kCmdHit, kCmdRunLength, kCmdRunGap,
                             kCmdEnterAngle, kCmdAngleCw, kCmdAngleCcw, kCmdAngle180};
constexpr float kPi = 3.14159265358979f;

// Asks for a run value (from 0); negative and non-finite answers are refused.
int ask_run_value(long message, float* value) {
  float v = 0;
  if (!krn_get_real(message, &v)) return 0;
  if (!std::isfinite(v) || v < 0) {
    say_message(9641);
    return 0;
  }
  *value = v;
  set_order_changed(1);
  return 1;
}

}  // namespace

RunValues& run_values() { return g_run; }

int handle_mode() { return g_handle.on && driven_now() ? (g_handle.kind == 3 ? 33 : 32) : 0; }
void drop_handle() { g_handle = Handle{}; }

int nest_command(int id) {
  if (!ord_is_order()) return 0;
  float x = 0, y = 0;
  cursor(&x, &y);
  clear_message();
  switch (id) {
    case kCmdSetPlaced: return pick_placed(x, y);
    case kCmdCopy: return copy_placement(x, y);
    case kCmdFloatPlaced: return float_placement(x, y);
    case kCmdRotate: return rotate_start();
    case kCmdMirror: return mirror_driven();
    case kCmdSetTurn:
      if (view().mode == Mode::Rotate) {
        view().mode = Mode::Contact;
        if (NestSetDown()) return 1;
        view().mode = Mode::Rotate;
        return 0;
      }
      return NestSetDown();
    case kCmdLocate: return NestSetDown();
    case kCmdEdgeHandle: return take_handle(2, x, y);
    case kCmdCornerHandle: return take_handle(3, x, y);
    case kCmdEdgeStick: return stick(2, x, y);
    case kCmdCornerStick: return stick(3, x, y);
    case kCmdReturn:
      journal_return(id);
      return driven_now() ? NestAbandonDrive() : return_at(x, y);
    case kCmdVector: return run_to(x, y);
    case kCmdSlide: return slide_or_swing(0, x, y);
    case kCmdSwing: return slide_or_swing(1, x, y);
    case kCmdHit: return hit(x, y);
    case kCmdRunLength: return ask_run_value(2234, &g_run.length);
    case kCmdRunGap: return ask_run_value(2235, &g_run.gap);
    case kCmdAngleCw: return turn_by(-kPi / 2) ? (done(), 1) : 0;
    case kCmdAngleCcw: return turn_by(kPi / 2) ? (done(), 1) : 0;
    case kCmdAngle180: return turn_by(kPi) ? (done(), 1) : 0;
    case kCmdEnterAngle: {
      if (!driven_now()) return 0;
      float deg = 0;
      if (!krn_get_real(52, &deg)) return 0;
      return turn_by(deg * kPi / 180) ? (done(), 1) : 0;
    }
    default: return 0;
  }
}

void bind_commands() {
  for (int id : kCommands) mbm_add_item_to_table(id, [](int c) {
      nest_command(c);
      return 1;
    });
}

}  // namespace nestmod
