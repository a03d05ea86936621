// The order-bound pave entries: PAVADD lays the copies of the driven
// placement as new placements (each tested with the placement check),
// NUMSUP books them, PAVUP limits a pave to the quantity, DISPUP redraws a
// waiting count.
#include "pave_order.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "corekit.h"
#include "nest_drive.h"
#include "nest_kernel.h"
#include "ordflat.h"
#include "oto_nest.h"
#include "outlines.h"
#include "pave_kernel.h"

namespace packmod::pave {

PaveHooks& pave_hooks() {
  static PaveHooks h;
  return h;
}

PaveOptions& pave_options() {
  static PaveOptions o;
  return o;
}

bool& pave_enabled() {
  static bool on = true;
  return on;
}

namespace {

std::vector<int> g_counts(kPaveMaxParts, 0);

void draw(int i, int on) {
  if (nest_state().hooks.draw_part) nest_state().hooks.draw_part(i, on);
}

}  // namespace

bool pave_copy_free(int n) {
  const int i = n - 1;
  const float x = ord_xin(i), y = ord_yin(i);
  ord_set_ndrive(n);
  ord_set_indrv(0, 0);
  // Every head's copy is a placement of its own here: the check sees all
  // parts (with several heads it would leave the other heads' bands to the
  // head copies it makes itself).
  const int heads = ord_inq_nesheds();
  ord_set_nesheds(1);
  int o1 = 0, o2 = 1;
  n_place_check(0, 2, 2, 0, 0, 0, &o1, &o2);
  ord_set_nesheds(heads);
  const bool moved = std::fabs(ord_xin(i) - x) > 0.001f || std::fabs(ord_yin(i) - y) > 0.001f;
  return o1 == 1 && o2 == 0 && !moved;
}

namespace {

// A new placement of unique part u (from 0) with the anchor's pose.
int new_copy(int u, float x, float y, float angle, int mirror, int pave_id) {
  n_nstdet_export_order(u + 1, x, y, angle, mirror);
  const int n = ord_inq_nparts();
  ord_set_ntran(n - 1, 1);
  ord_set_inpave(n - 1, pave_id);
  return n;
}

}  // namespace
}  // namespace packmod::pave

using namespace packmod;
using namespace packmod::pave;

void n_pave_options(int* kind, int* priority, int* group) {
  const PaveOptions& o = pave_options();
  if (kind) *kind = o.horizontal_vertical ? 1 : 2;
  if (priority) *priority = o.horizontal_first ? 1 : 2;
  if (group) *group = o.break_group ? 2 : 1;
}

const int* pave_copy_counts(void) { return g_counts.data(); }

void PAVADD(float* pa, float* pc, int* n_along, int* n_across, float* sin_t, float* cos_t, int* group_mode,
            int* limit, int* run_mode, int* straight, float* stagger, float* pc_stagger, float* x13, float* y14,
            float* x15, float* y16) {
  *x13 = *y14 = *x15 = *y16 = 0;
  (void)group_mode;  // a group placement is laid as a whole
  const int mode = *run_mode;
  const int drv = ord_inq_ndrive() - 1;  // driven placement, from 0
  const int p0 = ord_inq_nparts();
  if (drv < 0 || drv >= p0 || p0 + 1 >= kPaveMaxParts) return;
  const int u = ord_inq_locin(drv) - 1;
  if (u < 0 || u >= ord_inq_npart()) return;
  const int heads = std::max(1, ord_inq_nesheds());
  float hx = 0, hy = 0;
  if (heads > 1) ord_inq_xynshead(&hx, &hy);
  const int plates = std::max(1, ord_inq_nesplt());
  ord_set_npaves(ord_inq_npaves() + 1);
  const int pave_id = ord_inq_npaves() * 100 + 1;
  float px0, py0, px1, py1;
  ord_getplt_lim(&px0, &py0, &px1, &py1);
  const float x0 = ord_xin(drv), y0 = ord_yin(drv);
  const float angle = ord_get_angin(drv);
  const int mirror = ord_inq_mirin(drv);
  const int intin = ord_inq_intin(drv);
  const int anchor = new_copy(u, x0, y0, angle, mirror, pave_id);  // from 1
  ord_set_intin(anchor - 1, intin);
  ord_set_ndrive(drv + 1);
  if (mode != 1) {
    draw(anchor - 1, 0);
    draw(anchor - 1, 1);
  }
  const int p1 = ord_inq_nparts();
  // The copies are checked with the part's own outline grown by the part
  // distance; the caller's drive outline comes back afterwards.
  RealPoint* saved = nullptr;  // the order's own array: copied, never freed
  const int nsaved = ord_get_drv(&saved);
  std::vector<float> sx, sy;
  for (int q = 0; saved && q < nsaved; ++q) {
    sx.push_back(saved[q].x);
    sy.push_back(saved[q].y);
  }
  {
    float* ox = nullptr;
    float* oy = nullptr;
    int on = 0;
    if (oto_offset_outline(u, &ox, &oy, &on) == 0 && on > 1) ord_set_drv(ox + 1, oy + 1, on - 1);
    utl_free(ox);
    utl_free(oy);
  }
  std::fill(g_counts.begin(), g_counts.end(), 0);

  int shift = 0;
  if (*straight == 0) {
    *pc = *pc_stagger;
    if (*pa != 0) shift = int((*n_across * *stagger + 0.75f * *pa) / *pa);
    const int half = ((ord_numups(u) / plates) / heads) / 2;
    *limit = std::min(*n_across * (*n_along + shift), half - 1);
  }
  const float A = *pa, C = *pc, s = *sin_t, c = *cos_t;
  auto halt = [&] { return mode == 2 && pave_hooks().after_copy && pave_hooks().after_copy(); };
  bool halted = halt();
  for (int j = p0; j < p1 && !halted; ++j) {  // anchors, from 0
    const float xj = ord_xin(j), yj = ord_yin(j);
    float bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    ord_getpin_lim(j, 0, &bx0, &by0, &bx1, &by1);
    *x13 = std::max(*x13, bx1);
    *x15 = std::max(*x15, bx1);
    float ex = bx1 - xj, ey;
    if (C > 0) {
      *y14 = std::max(*y14, by1);
      *y16 = std::max(*y16, by1);
      ey = by1 - yj;
    } else {
      *y14 = std::max(*y14, py1 - by0);
      *y16 = std::max(*y16, py1 - by0);
      ey = yj - by0;
    }
    int counter = *limit != 0 ? 1 : 0;
    bool done = false;
    for (int i = 1 - shift; i <= *n_along && !done; ++i)
      for (int k = 1; k <= *n_across; ++k) {
        if (*limit < counter || halted) {
          done = true;
          break;
        }
        if (*limit == 0) counter = 1;
        float dx = (i - 1) * A * c - (k - 1) * C * s;
        const float dy = (i - 1) * A * s + (k - 1) * C * c;
        if (*straight == 0) dx += (k - 1) * *stagger;
        const float xc = xj + dx, yc = yj + dy;
        if (xc < 0) continue;
        if (heads == 1 && i == 1 && k == 1) continue;  // the anchor itself
        // One trial copy per head; the position is used when all are free.
        std::vector<int> made;
        bool all_free = true;
        for (int h = 1; h <= heads && all_free; ++h) {
          if (i == 1 && k == 1 && h == 1) continue;
          const int n = new_copy(u, xc, yc + (h - 1) * hy, angle, mirror, pave_id);
          made.push_back(n);
          if (!pave_copy_free(n)) all_free = false;
          if (h == 1 && all_free) {
            ++counter;
            if (mode != 0) {
              const float rx = ex + xc, ry = C > 0 ? ey + yc : (py1 - yc) + ey;
              float* ox = i == *n_along ? x15 : x13;
              float* oy = i == *n_along ? y16 : y14;
              *ox = std::max(*ox, rx);
              *oy = std::max(*oy, ry);
            }
          }
        }
        // The head copies at the anchor's own position belong to the driven
        // part, which was booked for every head when it was taken: they are
        // not counted again.
        const bool own = i == 1 && k == 1;
        if (all_free && mode != 1) {
          if (!own) ++g_counts[size_t(j)];
          for (int n : made) {
            int host = -1, hole = 0;
            ord_set_ndrive(n);
            // oto_find_host looks at the newest placement only.
            if (n == ord_inq_nparts()) oto_find_host(&host, &hole);
            ord_set_intin(n - 1, host + 1);
            draw(n - 1, 1);
          }
          halted = halt();
        } else {
          if (all_free && !own) ++g_counts[size_t(j)];
          for (auto it = made.rbegin(); it != made.rend(); ++it) cut_linest(0, *it - 1);
          // Removals renumber placements: the placement lookup is rebuilt.
          placement_index().clear();
        }
        ord_set_ndrive(drv + 1);
        ord_set_indrv(0, 0);
      }
  }
  ord_set_ndrive(drv + 1);
  ord_set_indrv(0, 0);
  ord_set_drv(sx.empty() ? nullptr : sx.data(), sy.empty() ? nullptr : sy.data(), int(sx.size()));

  if (mode == 0) {
    int group = 0, gm = *group_mode, a = p0, b = p1, minus = -1, plus = 1;
    NUMSUP(&group, &gm, &a, &b, &minus, g_counts.data());
    const int answer = nest_state().hooks.question ? nest_state().hooks.question(2233) : 1;
    if (nest_state().hooks.cursor_to) nest_state().hooks.cursor_to(x0, y0);
    if ((answer & 1) == 0) {
      NUMSUP(&group, &gm, &a, &b, &plus, g_counts.data());
      for (int n = ord_inq_nparts(); n > p0; --n) {
        draw(n - 1, 0);
        cut_linest(0, n - 1);
      }
      placement_index().clear();
    } else {
      ord_set_ndrive(0);
      draw(drv, 0);
      cut_linest(0, drv);
      placement_index().clear();
    }
  } else {
    if (mode == 1)
      for (int n = p1; n > p0; --n) cut_linest(0, n - 1);
    placement_index().clear();
    if (*x13 < *x15) std::swap(*x13, *x15);
    if (*y14 < *y16) std::swap(*y14, *y16);
  }
}

void NUMSUP(int* group, int* group_mode, int* p0, int* p1, int* sign, const int* counts) {
  (void)group;
  (void)group_mode;
  const int first = *p0;  // the first anchor is part P0 + 1, index P0
  if (first < 0 || first >= kPaveMaxParts || first >= ord_inq_nparts() || *p1 <= first) return;
  const int u = ord_inq_locin(first) - 1;
  const int change = counts[first] * std::max(1, ord_inq_nesplt());
  if (change != 0) n_moreup(u, *sign < 0 ? -change : change, 0);
}

void PAVUP(int* mode, int* old_cols, int* old_rows, int* cols, int* rows, float* unused1, float* unused2,
           int* most) {
  (void)unused1;
  (void)unused2;
  const int drv = ord_inq_ndrive() - 1;
  *most = 0;
  if (drv < 0 || drv >= ord_inq_nparts()) return;
  const int u = ord_inq_locin(drv) - 1;
  if (u < 0 || u >= ord_inq_npart()) return;
  const int heads = std::max(1, ord_inq_nesheds()), plates = std::max(1, ord_inq_nesplt());
  const int W = *cols * *rows - 1;
  *most = packmod::pave::PAVUP(*cols, *rows, ord_numups(u), plates, heads);
  (void)old_cols;
  (void)old_rows;
  if (*mode == 1) {
    int uu = u + 1, zero = 0, side = 0, needed = *most * plates * heads;
    DISPUP(&uu, &zero, &needed, &zero, &zero, &side);
    if (*most < W) nest_message(0, 2377);
  }
}

void DISPUP(int* u, int* old_dec, int* new_dec, int* old_side_dec, int* new_side_dec, int* side) {
  const int p = *u - 1;  // unique part, from 0
  if (p < 0 || p >= ord_inq_npart() || !pave_hooks().disnum) return;
  const float x = n_xup(p), y = n_yup(p);
  const int waiting = ord_numups(p);
  pave_hooks().disnum(p, waiting - *old_dec, -*old_side_dec, *side, x, y, 0);
  pave_hooks().disnum(p, waiting - *new_dec, -*new_side_dec, *side, x, y, 1);
}
