// Returning placed parts to the waiting area and keeping the remaining counts
// (and their numbers on screen) in step with what is placed.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "nest_drive.h"
#include "ordflat.h"
#include "ordpick.h"
#include "outlines.h"
#include "planekit.h"

namespace packmod {
namespace {

constexpr int kNestModule = 2107;

NestHooks& hooks() { return nest_state().hooks; }

bool automatic_run() {
  int a = 0, b = 0;
  otordf(&a, &b);
  return a != 0;
}

// With several heads, placement i (from 0) is returned only from the first
// strip and only with all of its copies.
bool head_filter_passes(int i) {
  const int h = ord_inq_nesheds();
  if (h < 2) return true;
  if (ord_yin(i) > ord_get_yhedlim()) return false;
  std::vector<int> list(size_t(h), 0);
  int n = i + 1, room = h, complete = 0;
  CHKHED(&n, list.data(), &room, &complete);
  return complete == 1;
}

// Placement i (from 0) of a dummy part (the kernels' by-reference twin).
bool dummy(int i) {
  int n = i + 1;
  return IF_NPART_DUMMY(&n) > 0;
}

bool is_group(int i) { return ord_inq_locin(i) <= 0; }

}  // namespace

}  // namespace packmod

using namespace packmod;

extern "C" {

void n_moreup(int u, int amount, int mode) {
  if (u < 0 || u >= ord_inq_npart()) return;
  const int h = ord_inq_nesheds();
  if (h > 1) amount *= h;
  if (ord_if_part_dummy(u)) return;
  int a = 0, b = 0;
  const bool display = !(otordf(&a, &b) && a == 1 && b == 0);
  const int e = ord_numups(u);
  const int g = mode <= 0 ? e + amount : e;
  auto numbers = [&](int count) {
    if (display && hooks().redraw_waiting) hooks().redraw_waiting(u, count, 0);
  };
  auto part = [&](int count) {
    if (display && hooks().redraw_waiting) hooks().redraw_waiting(u, count, 1);
  };
  if (mode >= 2 || (mode == 1 && e != 0)) {
    numbers(e);
    return;
  }
  if (mode == 1) {
    part(0);
    return;
  }
  if (mode <= -2) {
    ord_set_numups(u, g);
    numbers(g);
    return;
  }
  ord_set_numups(u, g);
  if (e != 0 && g != 0)
    numbers(g);
  else
    part(g);
}

void MOREUP(int* u, int* amount, int* mode) {
  if (!u || !amount) return;
  n_moreup(*u - 1, *amount, mode ? *mode : 0);
}

void n_consume_drive(void) {
  const int drv = ord_inq_ndrive();
  if (drv < 1 || drv > ord_inq_nparts()) return;
  const int p = ord_inq_nesplt();
  const int u = ord_inq_locin(drv - 1);
  if (u >= 1) {
    n_moreup(u - 1, -p, 0);
    return;
  }
  const int g = ord_inq_locgin(drv - 1) - 1;
  for (int j = 0; j < ord_inq_parts_numb_in_group(g); ++j) {
    const int m = ord_inq_up_part_from_group(g, j);
    if (m >= 1) n_moreup(m - 1, -p, 0);
  }
}

void RETGUP(int* n, int* give_back) {
  if (!n) return;
  const int i = *n - 1;
  if (i < 0 || i >= ord_inq_nparts()) return;
  const int g = ord_inq_locgin(i) - 1;
  if (g < 0 || g >= ord_inq_ngrup()) return;
  if (give_back && *give_back)
    for (int j = 0; j < ord_inq_parts_numb_in_group(g); ++j) {
      const int m = ord_inq_up_part_from_group(g, j);
      if (m >= 1) n_moreup(m - 1, ord_inq_nesplt(), 0);
    }
  bool shared = false;
  for (int k = 0; k < ord_inq_nparts() && !shared; ++k)
    if (k != i && ord_inq_locin(k) <= 0 && ord_inq_locgin(k) == g + 1) shared = true;
  cut_linest(0, i);
  if (!shared) ord_deleteGroup(g);
}

int NestRemovePlacement(int placement, int give_back) {
  const int* n = &placement;
  const int i = *n - 1;
  if (i < 0 || i >= ord_inq_nparts()) return 0;
  if (dummy(i)) return 0;
  const bool group = is_group(i);
  if (!group && ord_inq_kutnum(i) >= 1) return 1;
  // Group numbers from 1000 on are kept; the caller learns it as a refusal.
  if (group && ord_inq_locgin(i) >= 1000) return 1;
  const int drv = ord_inq_ndrive();
  const bool contact_part = ord_inq_nsolid() == *n;
  auto& h = hooks();
  if (contact_part) {
    if (h.draw_drive) h.draw_drive(0, 1);
    ord_set_nsolid(0);
    ord_set_kont(0);
  }
  if (*n == drv) {
    if (h.draw_drive) h.draw_drive(0, 1);
  } else if (h.draw_part) {
    h.draw_part(i, 0);
  }
  if (*n == drv) {
    ord_set_ndrive(0);
    ord_set_nsolid(0);
    ord_set_kont(0);
    n_set_kurmod(kCurNestArea);
    if (h.draw_drive) h.draw_drive(1, 1);
  }
  const int g = give_back;
  if (group) {
    int nn = *n, gg = g;
    RETGUP(&nn, &gg);
  } else {
    if (g == 1) n_moreup(ord_inq_locin(i) - 1, ord_inq_nesplt(), 0);
    cut_linest(0, i);
  }
  if (contact_part && h.draw_drive) h.draw_drive(1, 1);
  return 0;
}

void BACKIT(int* n, int* give_back, int* refused) {
  if (refused) *refused = 0;
  if (!n) return;
  const int r = NestRemovePlacement(*n, give_back ? *give_back : 0);
  if (refused) *refused = r;
}

int NestReturnPlacement(int n, float x, float y) {
  const int np = ord_inq_nparts();
  if (np <= 0) return 0;
  int p = n;
  if (p > 0) {
    if (p > np) return 0;
  } else {
    if (!(y < ord_get_yuplim())) return 0;
    int r = 0;
    p = ord_pikdn(kNestModule, x, y, &r);
    if (p < 1) return 0;
  }
  if (dummy(p - 1)) return 0;
  const int h = ord_inq_nesheds();
  if (h >= 2 && p != ord_inq_ndrive()) {
    std::vector<int> list(size_t(h), 0);
    int room = h, complete = 0;
    CHKHED(&p, list.data(), &room, &complete);
    if (!complete) return 0;
    int k = h;
    DELHED(&p, list.data(), &k);
  }
  return NestRemovePlacement(p, 1);
}

void BACKUP(int* n, float* x, float* y, int* refused) {
  if (refused) *refused = 0;
  if (!n) return;
  if (*n <= 0 && (!x || !y)) return;
  const int r = NestReturnPlacement(*n, x ? *x : 0.0f, y ? *y : 0.0f);
  if (refused) *refused = r;
}

void BAKDRV(void) {
  const int drv = ord_inq_ndrive();
  ord_set_kont(0);
  if (drv < 1 || drv > ord_inq_nparts()) {
    ord_set_ndrive(0);
    return;
  }
  int n = drv, one = 1;
  if (is_group(drv - 1)) {
    RETGUP(&n, &one);
  } else {
    n_moreup(ord_inq_locin(drv - 1) - 1, ord_inq_nesplt(), 0);
    cut_linest(0, drv - 1);
  }
  ord_set_ndrive(0);
}

void RETALL(void) {
  if (!automatic_run()) {
    // Odd answers (yes) go on; even ones (no, cancel) keep the parts.
    const int answer = hooks().question ? hooks().question(9295) : 1;
    if (answer % 2 == 0) return;
  }
  int refused = 0;
  for (int i = ord_inq_nparts() - 1; i >= 0; --i) {
    if (i >= ord_inq_nparts()) continue;
    if (dummy(i)) continue;
    if (!head_filter_passes(i)) continue;
    int n = i + 1, r = 0;
    BACKUP(&n, nullptr, nullptr, &r);
    refused += r;
  }
  if (refused) nest_message(1, 2396);
  int zero = 0;
  SET_DRV(nullptr, nullptr, &zero);
}

void RETBOX(int*, int*, float* x, float* y, int* n) {
  if (!x || !y || !n || *n < 3) return;
  float bx0, by0, bx1, by1;
  PARBOX(x, y, n, &bx0, &by0, &bx1, &by1);
  int refused = 0;
  PlacementIndex& idx = placement_index();
  idx.refresh();
  std::vector<int> cand;
  idx.query(bx0, by0, bx1, by1, &cand);
  std::sort(cand.rbegin(), cand.rend());
  for (int i : cand) {
    if (i >= ord_inq_nparts()) continue;
    if (dummy(i) || !head_filter_passes(i)) continue;
    if (ord_inq_kutnum(i) != 0) continue;
    const float r = ord_radall(i), xi = ord_xin(i), yi = ord_yin(i);
    if (xi + r < bx0 || xi - r > bx1 || yi + r < by0 || yi - r > by1) continue;
    RealPoint* c = nullptr;
    const int cn = ord_getpin(i, 0, &c);
    std::vector<float> cx, cy;
    for (int k = 0; c && k < cn; ++k) cx.push_back(c[k].x), cy.push_back(c[k].y);
    utl_free(c);
    // Returned when its outline lies inside the polygon, or the polygon
    // inside it; one the polygon's edge crosses, or one apart from it,
    // stays.
    const int m = int(cx.size());
    int t = 0;
    if (m >= 3) TOUCH_IN(cx.data(), cy.data(), &m, x, y, n, &t);
    if (t == 0 || t == 2) continue;
    int num = i + 1, ref = 0;
    BACKUP(&num, nullptr, nullptr, &ref);
    refused += ref;
  }
  if (refused) nest_message(1, 2396);
  int sel = 100, state = 0, kind = 0, drv = ord_inq_ndrive(), mode = n_get_kurmod(), kont = ord_inq_kont();
  float lx = x[*n - 1], ly = y[*n - 1], yup = ord_get_yuplim();
  CURSM(&sel, &state, &kind, &drv, &lx, &ly, &yup, &mode, &kont);
}

void RETSAM(float* x, float* y) {
  if (!x || !y) return;
  const int drv = ord_inq_ndrive();
  if (drv < 0) ord_set_ndrive(-drv);
  int r = 0;
  const int p = ord_pikdn(kNestModule, *x, *y, &r);
  if (p < 1) return;
  if (!is_group(p - 1) && ord_inq_kutnum(p - 1) >= 1) {
    nest_message(1, 2387);
    return;
  }
  int refused = 0, in_groups = 0;
  const int u = ord_inq_locin(p - 1), g = ord_inq_locgin(p - 1);
  for (int i = ord_inq_nparts() - 1; i >= 0; --i) {
    if (i >= ord_inq_nparts() || !head_filter_passes(i)) continue;
    if (u >= 1) {
      if (ord_inq_locin(i) == u) {
        int n = i + 1, ref = 0;
        BACKUP(&n, nullptr, nullptr, &ref);
        refused += ref;
      } else if (is_group(i)) {
        const int gi = ord_inq_locgin(i) - 1;
        for (int j = 0; j < ord_inq_parts_numb_in_group(gi); ++j)
          if (ord_inq_up_part_from_group(gi, j) == u) ++in_groups;
      }
    } else if (is_group(i) && ord_inq_locgin(i) == g) {
      int n = i + 1, ref = 0;
      BACKUP(&n, nullptr, nullptr, &ref);
      refused += ref;
    }
  }
  if (refused) nest_message(1, 2396);
  if (in_groups) nest_message(1, 2397);
}

void RETPAV(float* x, float* y) {
  if (!x || !y) return;
  const int drv = ord_inq_ndrive();
  if (drv < 0) ord_set_ndrive(-drv);
  int r = 0;
  const int p = ord_pikdn(kNestModule, *x, *y, &r);
  if (p < 1) return;
  if (!is_group(p - 1) && ord_inq_kutnum(p - 1) >= 1) return;
  const int pave = ord_inq_inpave(p - 1);
  if (pave == 0) return;
  int refused = 0;
  for (int i = ord_inq_nparts() - 1; i >= 0; --i) {
    if (i >= ord_inq_nparts() || !head_filter_passes(i)) continue;
    if (ord_inq_inpave(i) / 100 != pave / 100) continue;
    int n = i + 1, ref = 0;
    BACKUP(&n, nullptr, nullptr, &ref);
    refused += ref;
  }
  if (refused) nest_message(1, 2396);
}

int n_plate_count_change(int old_plates, int new_plates) {
  const int nu = ord_inq_npart();
  std::vector<long> scratch(size_t(std::max(nu, 0)));
  for (int u = 0; u < nu; ++u) scratch[size_t(u)] = ord_numups(u);
  const long d = long(old_plates) - new_plates;
  for (int i = 0; i < ord_inq_nparts(); ++i) {
    const int u = ord_inq_locin(i);
    if (u >= 1 && u <= nu) {
      scratch[size_t(u - 1)] += d;
    } else if (u <= 0) {
      const int g = ord_inq_locgin(i) - 1;
      for (int j = 0; j < ord_inq_parts_numb_in_group(g); ++j) {
        const int m = ord_inq_up_part_from_group(g, j);
        if (m >= 1 && m <= nu) scratch[size_t(m - 1)] += d;
      }
    }
  }
  for (long v : scratch)
    if (v < 0) {
      nest_message(1, 2377);
      return 1;
    }
  // The head copies are placements of their own and already counted: the
  // change applies unmultiplied.
  const int heads = ord_inq_nesheds();
  ord_set_nesheds(1);
  for (int u = 0; u < nu; ++u) {
    const long diff = scratch[size_t(u)] - ord_numups(u);
    if (diff != 0) n_moreup(u, int(diff), 0);
  }
  ord_set_nesheds(heads);
  return 0;
}

}  // extern "C"
