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
// The cursor mode before the vector started (-1 none).
int g_vector_mode = -1;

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

// Where the cursor holds the driven part (its middle): the vector's start.
void held_point(int d, float* x, float* y) {
  *x = ord_xin(d - 1) - view().grab_dx;
  *y = ord_yin(d - 1) - view().grab_dy;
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

}  // namespace

void NestSnapVector(float* x, float* y) {
  const int d = driven_now();
  if (!d || !x || !y) return;
  float ax = 0, ay = 0;
  held_point(d, &ax, &ay);
  const float dx = std::fabs(*x - ax), dy = std::fabs(*y - ay);
  if (dx < 0.0001f || dy < 0.0001f) return;
  // Within 5 degrees (the bound included) of horizontal or vertical.
  const float a = std::atan2(dy, dx), snap = 5 * kPi / 180;
  if (a <= snap) *y = ay;
  else if (a >= kPi / 2 - snap) *x = ax;
}

void NestVectorMove(float x, float y) {
  const int d = driven_now();
  if (!d) return;
  NestSnapVector(&x, &y);
  float ax = 0, ay = 0;
  held_point(d, &ax, &ay);
  RubberLineMouseMove(x, y, ax, ay, 1);
}

void NestStartVector() {
  const int d = driven_now();
  if (!d) return;
  g_vector_mode = n_get_kurmod();
  view().mode = Mode::Aim;
  n_set_kurmod(28);
  float x = 0, y = 0;
  cursor(&x, &y);
  NestVectorMove(x, y);
}

int NestVectorCommand() {
  const int d = driven_now();
  if (!d) return 0;
  if (ord_inq_kont() == 1) {
    contact_off();
    set_disp_changed(1);
  }
  float x = 0, y = 0, ax = 0, ay = 0;
  cursor(&x, &y);
  held_point(d, &ax, &ay);
  if (std::hypot(x - ax, y - ay) >= 1) {
    NestStartVector();
    return 1;
  }
  return NestSetDown();
}

int NestHitCommand(int id) {
  const int d = driven_now();
  if (!d) return 0;
  drw_clear_rubber();
  g_vector_mode = -1;
  if (id == kCmdHitUndo || id == 2) {
    // The vector goes; the part stays where it is.
    hold_driven();
    set_disp_changed(1);
    return 1;
  }
  if (id != kCmdHit && id != 1) return 0;
  hold_driven();
  float x = 0, y = 0;
  cursor(&x, &y);
  if (ord_indrv(x, y) == 1) return 0;  // the target inside the part itself
  BeginWait();
  NestSnapVector(&x, &y);
  float ax = 0, ay = 0;
  held_point(d, &ax, &ay);
  // The run is of the insertion point, by the vector.
  float tx = ord_xin(d - 1) + (x - ax), ty = ord_yin(d - 1) + (y - ay);
  int mode = 1, moved = 0;
  float L = get_run_length(), G = get_run_gap();
  RUN(&tx, &ty, &mode, &L, &G, &moved);
  set_run_length(0);
  set_run_gap(0);
  int r = 1;
  if (moved) {
    done();
  } else if (std::hypot(x - ax, y - ay) < 1) {
    r = NestSetDown();
  }
  EndWait();
  return r;
}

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
    case kCmdVector: return NestVectorCommand();
    case kCmdSlide: return slide_or_swing(0, x, y);
    case kCmdSwing: return slide_or_swing(1, x, y);
    case kCmdHit: return NestHitCommand(id);
    case kCmdRunLength:
    case kCmdRunGap: return NestRunValueCommand(id);
    case kCmdAngleCw:
    case kCmdAngleCcw:
    case kCmdAngle180:
    case kCmdEnterAngle: return NestAngleCommand(id) ? (done(), 1) : 0;
    default: return 0;
  }
}

void NestBindCommands() {
  for (int id : kCommands) mbm_add_item_to_table(id, [](int c) {
      nest_command(c);
      return 1;
    });
}

}  // namespace nestmod
