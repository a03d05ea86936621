// The nest state: module variables, cursor modes, constants and the small
// services that the kernels and the module's commands share.
#include <algorithm>
#include <cmath>
#include <vector>

#include "corekit.h"
#include "nest_kernel.h"
#include "ordflat.h"
#include "outlines.h"
#include "planekit.h"

namespace packmod {

NestState& nest_state() {
  static NestState s;
  return s;
}

void nest_state_reset() { nest_state() = NestState{}; }

void nest_message(int level, long number) {
  auto& h = nest_state().hooks;
  if (h.message)
    h.message(level, number);
  else if (level == 0)
    cd_message(0, number);
  else
    krn_cd_message(level, number);
}

}  // namespace packmod

using packmod::nest_state;

extern "C" {

void NEST_VALUES(int* values) {
  (void)values;
  const int code = 2;
  SET_KODTOL(&code);
}

int n_get_kurmod(void) { return nest_state().kurmod; }

void n_set_kurmod(int mode) {
  nest_state().kurmod = mode;
  if (nest_state().hooks.set_kurmod) nest_state().hooks.set_kurmod(mode);
}

void CURSM(int* s, int* a, int* b, int* d, float* x, float* y, float* e, int* m, int* k) {
  if (!s || !a || !b || !d || !x || !y || !e || !m || !k) return;
  if (*a < 0) return;
  auto& h = nest_state().hooks;
  int mode;
  if (*s == 0) {
    mode = *b <= 0 ? packmod::kCurSelectBox : (*b == 15 ? packmod::kCurSelectKind15 : packmod::kCurSelectPoly);
  } else if (*d != 0) {
    mode = ord_indrv(*x, *y) ? packmod::kCurInsideDrive
                             : (*k != 0 ? packmod::kCurDrivenContact : packmod::kCurDrivenFree);
  } else {
    const int sub = h.active_subfunction ? h.active_subfunction() : 0;
    if (sub != 0) {
      if (h.journal_click_mode) h.journal_click_mode(1);
    } else if (h.journal_recompute) {
      h.journal_recompute(*x, *y);
    }
    mode = *y > *e ? packmod::kCurAboveNest : packmod::kCurNestArea;
  }
  if (mode != *m) {
    *m = mode;
    n_set_kurmod(mode);
  }
}

void VECOFF(int* kind, float* dist, float* out1, float* out2) {
  float a = 0, b = 0;
  if (nest_state().hooks.vecoff) nest_state().hooks.vecoff(kind ? *kind : 0, dist ? *dist : 0, &a, &b);
  if (out1) *out1 = a;
  if (out2) *out2 = b;
}

int IPAV_MOD(void) { return nest_state().pave_mode; }
int get_pave_mode(void) { return nest_state().pave_mode; }

void end_pave_mode(int hide_first, int show_after, int reset_display) {
  auto& h = nest_state().hooks;
  if (hide_first && h.draw_drive) h.draw_drive(0, 1);
  nest_state().pave_mode = 0;
  if (h.clear_temp_group12) h.clear_temp_group12();
  if (show_after && h.draw_drive) h.draw_drive(1, 1);
  if (reset_display && h.restore_drive_display) h.restore_drive_display();
}

void set_pave_mode(int m) {
  if (nest_state().pave_mode != 0) end_pave_mode(0, 0, 0);
  nest_state().pave_mode = m;
  if (nest_state().hooks.set_zpave) nest_state().hooks.set_zpave(m);
}

void set_run_length(float v) { nest_state().run_length = v; }
void set_run_gap(float v) { nest_state().run_gap = v; }
float get_run_length(void) { return nest_state().run_length; }
float get_run_gap(void) { return nest_state().run_gap; }
int set_drag_active(int v) { return nest_state().drag_active = v; }
int get_drag_active(void) { return nest_state().drag_active; }

void n_drive_steps(float* a, float* b) {
  if (a) *a = nest_state().run_length;
  if (b) *b = nest_state().run_gap;
}

int get_end_autonest(void) { return nest_state().end_autonest; }
void set_end_autonest(int v) { nest_state().end_autonest = v; }

int check_key_nest(void) {
  const int k = nest_state().pending_key;
  nest_state().pending_key = 0;
  nest_state().end_autonest = 1;
  return k;
}

void n_set_pending_key(int key) { nest_state().pending_key = key; }

int n_swing_past(float tx, float ty, const float* x, const float* y, int n, int seg, float u, int next_seg,
                 float next_u) {
  if (!x || !y || seg < 0 || next_seg < 0 || seg + 1 >= n || next_seg + 1 >= n) return 0;
  auto at = [&](int s, float t, double* px, double* py) {
    *px = x[s] + double(t) * (double(x[s + 1]) - x[s]);
    *py = y[s] + double(t) * (double(y[s + 1]) - y[s]);
  };
  double cx, cy, nx, ny;
  at(seg, u, &cx, &cy);
  at(next_seg, next_u, &nx, &ny);
  const double dc = (cx - tx) * (cx - tx) + (cy - ty) * (cy - ty);
  const double dn = (nx - tx) * (nx - tx) + (ny - ty) * (ny - ty);
  return dn > dc ? 1 : 0;
}

void n_contact_candidates(int* flags) {
  const int np = ord_inq_nparts();
  if (!flags || np <= 0) return;
  const int drv = ord_inq_ndrive();  // from 1
  const int solid = ord_inq_nsolid();
  const int inp = ord_inq_inpdrv();
  for (int i = 0; i < np; ++i) flags[i] = 0;
  if (solid == 0) {
    for (int i = 0; i < np; ++i) flags[i] = (i + 1 != drv) ? 1 : 0;
    return;
  }
  if (inp >= 1) {
    for (int i = 0; i < np; ++i)
      if (i + 1 != drv && (i + 1 == inp || ord_inq_intin(i) == inp)) flags[i] = 1;
    return;
  }
  if (solid < 1 || solid > np || drv < 1 || drv > np) return;
  // Parts within reach of part nsolid: searched through the placement grid.
  const float sx = ord_xin(solid - 1), sy = ord_yin(solid - 1);
  const float rs = ord_radall(solid - 1), rd = ord_radall(drv - 1), off = ord_get_offdrv();
  packmod::PlacementIndex& idx = packmod::placement_index();
  idx.refresh();
  // A part's box lies within its enclosing radius of its insertion point, so
  // every candidate's box meets the square of this half width about part
  // nsolid's insertion point; the reach test below is exact.
  const float reach0 = rs + 2 * (off + rd);
  float rmax = 0;
  for (int i = 0; i < np; ++i) rmax = std::max(rmax, ord_radall(i));
  const float R = reach0 + 2 * rmax;
  std::vector<int> near;
  idx.query(sx - R, sy - R, sx + R, sy + R, &near);
  for (int i : near) {
    if (i + 1 == drv || i + 1 == solid) continue;
    const double dx = double(ord_xin(i)) - sx, dy = double(ord_yin(i)) - sy;
    if (std::sqrt(dx * dx + dy * dy) <= ord_radall(i) + reach0) flags[i] = 1;
  }
}

void n_swadrv(int a, int b, int c, float dx, float dy, int f, int* status) {
  int out1 = 0, out2 = 0;
  n_place_check(a, b, c, dx, dy, f, &out1, &out2);
  if (status) *status = out1;
  auto& h = nest_state().hooks;
  const int drv = ord_inq_ndrive();
  if (out2 >= 1) {
    if (status) *status = -1;
    if (c >= 1) return;
    if (c != 0) {
      ord_set_ndrive(0);
      if (h.redraw_placement && drv >= 1) h.redraw_placement(drv - 1);
    }
    packmod::nest_message(0, 2370 + out2);
  }
  if (drv >= 1 && h.cursor_to) h.cursor_to(ord_xin(drv - 1), ord_yin(drv - 1));
}

void SWADRV(int* a, int* b, int* c, float* dx, float* dy, int* f, int* status) {
  n_swadrv(a ? *a : 0, b ? *b : 0, c ? *c : 0, dx ? *dx : 0, dy ? *dy : 0, f ? *f : 0, status);
}

// Command availability: nothing reads these.
void ENABLN(void) {}
void ENABLE_RETURN(int*) {}
void ENABLE_EDGE(int*) {}
void ENABLE_CORNER(int*) {}
void ENABLE_COPY(int*) {}
void ENABLE_FLOAT(int*) {}
void ENABLE_PAVE(int*) {}
void ENABLE_PAVE_MODE(int*) {}
void ENABLE_PART_COPY(int*) {}
void ENABLE_PART(int*) {}
void ENABLE_GROUP_MODE(int*) {}
void ENABLE_GROUP_GATHER(int*) {}
void ENABLE_PLATES(int*) {}
void ENABLE_BOX_GROUP(int*) {}
void ENABLE_DIV_GROUP(int*) {}
void ENABLE_DRAW(int*) {}
void ENABLE_RENEST(int*) {}
void ENABLE_HEADS(int*) {}

}  // extern "C"
