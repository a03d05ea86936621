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
#include "nest_groups.h"
#include "order.h"
#include "oto_nest.h"
#include "oto_shared.h"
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

// A new placement like placement j (from 0: its unique part or group, pose,
// idays) at (x, y).
int new_copy_of(int j, float x, float y, int pave_id) {
  const int u = ord_inq_locin(j) - 1;
  if (u >= 0) {
    const int n = new_copy(u, x, y, ord_get_angin(j), ord_inq_mirin(j), pave_id);
    if (NPart* q = ord_nest(n)) q->setIdays(ord_inq_idays(j));
    return n;
  }
  const NPart* src = ord_nest(j + 1);
  auto* p = new NPart;
  p->setLocin(0);
  p->setLocgin(ord_inq_locgin(j));
  p->setIn(x, y);
  p->setAngin(ord_get_angin(j));
  p->setMirin(ord_inq_mirin(j));
  if (src) p->setIdays(src->getIdays());
  ord_AddNestPart(p);
  const int n = ord_inq_nparts();
  ord_set_ntran(n - 1, 1);
  ord_set_inpave(n - 1, pave_id);
  return n;
}

// The unique part (from 0) an anchor books first: its own, or a group's
// first member's.
int anchor_part(int j) {
  const int u = ord_inq_locin(j) - 1;
  if (u >= 0) return u;
  const int g = ord_inq_locgin(j);
  return g >= 1 ? ord_inq_up_part_from_group(g - 1, 0) - 1 : -1;
}

// The drive outline the copies of anchor j are checked with: its outline
// (a group's envelope) grown by the part distance.
void set_drive_of(int j) {
  RealPoint* p = nullptr;
  const int n = ord_getpin_up(j, 0, &p);
  std::vector<float> x, y, gx, gy;
  for (int i = 0; p && i < n; ++i) x.push_back(p[i].x), y.push_back(p[i].y);
  utl_free(p);
  const float d = ord_get_offdrv();
  if (x.size() >= 3 && grow_contour(d < 0.5f ? 0.5f : d + 0.01f, x, y, &gx, &gy) == 0 && gx.size() > 2)
    ord_set_drv(gx.data(), gy.data(), int(gx.size()));
}

bool group_used(int g) {
  for (int i = 0; i < ord_inq_nparts(); ++i)
    if (ord_inq_locin(i) <= 0 && ord_inq_locgin(i) == g) return true;
  return false;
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
  const int mode = *run_mode;
  const int drv = ord_inq_ndrive() - 1;  // driven placement, from 0
  const int p0 = ord_inq_nparts();
  if (drv < 0 || drv >= p0 || p0 + 1 >= kPaveMaxParts) return;
  // A single part, or a group placement: laid whole, or (group mode 2)
  // broken into its members, each member an anchor of its own.
  const int udrv = ord_inq_locin(drv) - 1;
  const int group = udrv < 0 ? ord_inq_locgin(drv) : 0;
  if (udrv >= ord_inq_npart() || (udrv < 0 && (group < 1 || group > ord_inq_ngrup()))) return;
  const bool brk = group > 0 && *group_mode == 2;
  const int heads = std::max(1, ord_inq_nesheds());
  float hx = 0, hy = 0;
  if (heads > 1) ord_inq_xynshead(&hx, &hy);
  const int plates = std::max(1, ord_inq_nesplt());
  ord_set_npaves(ord_inq_npaves() + 1);
  const int pave_id = ord_inq_npaves() * 100 + 1;
  float px0, py0, px1, py1;
  ord_getplt_lim(&px0, &py0, &px1, &py1);
  const float x0 = ord_xin(drv), y0 = ord_yin(drv);
  const float nudge = (mode == 0 && brk) ? 0.03f : 0.0f;
  const int intin = ord_inq_intin(drv);
  const int anchor = new_copy_of(drv, x0 + nudge, y0 + nudge, pave_id);  // from 1
  ord_set_intin(anchor - 1, intin);
  ord_set_ndrive(drv + 1);
  if (brk) {
    int n = anchor, draw_it = mode != 1 ? 1 : 0;
    float bx = x0, by = y0;
    BRKGUP(&n, &bx, &by, &draw_it);
    for (int j = p0; j < ord_inq_nparts(); ++j) {
      ord_set_ntran(j, 1);
      ord_set_inpave(j, pave_id);
    }
    ord_set_ndrive(drv + 1);
  } else if (mode != 1) {
    draw(anchor - 1, 0);
    draw(anchor - 1, 1);
  }
  const int p1 = std::min(ord_inq_nparts(), kPaveMaxParts);
  if (p1 <= p0) return;
  const int u = anchor_part(p1 - 1);
  // The copies are checked with each anchor's outline grown by the part
  // distance; the caller's drive outline comes back afterwards.
  RealPoint* saved = nullptr;  // the order's own array: copied, never freed
  const int nsaved = ord_get_drv(&saved);
  std::vector<float> sx, sy;
  for (int q = 0; saved && q < nsaved; ++q) {
    sx.push_back(saved[q].x);
    sy.push_back(saved[q].y);
  }
  std::fill(g_counts.begin(), g_counts.end(), 0);

  int shift = 0;
  if (*straight == 0) {
    *pc = *pc_stagger;
    if (*pa != 0) shift = int((*n_across * *stagger + 0.75f * *pa) / *pa);
    const int half = u >= 0 ? ((ord_numups(u) / plates) / heads) / 2 : 0;
    *limit = std::min(*n_across * (*n_along + shift), half - 1);
  }
  const float A = *pa, C = *pc, s = *sin_t, c = *cos_t;
  auto halt = [&] { return mode == 2 && pave_hooks().after_copy && pave_hooks().after_copy(); };
  bool halted = halt();
  for (int j = p0; j < p1 && !halted; ++j) {  // anchors, from 0
    const float xj = ord_xin(j), yj = ord_yin(j);
    set_drive_of(j);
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
          const int n = new_copy_of(j, xc, yc + (h - 1) * hy, pave_id);
          made.push_back(n);
          if (!(h == 1 ? pave_copy_free(n) : pave_head_copy_free(n))) all_free = false;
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
    int grp = group, gm = *group_mode, a = p0, b = p1, minus = -1, plus = 1;
    NUMSUP(&grp, &gm, &a, &b, &minus, g_counts.data());
    // The screen is kept while the question is open and given back after.
    int keep = 0, back = 2;
    FSAVE_SCREEN(&keep);
    const int answer = nest_state().hooks.question ? nest_state().hooks.question(2233) : 1;
    FSAVE_SCREEN(&back);
    if (nest_state().hooks.cursor_to) nest_state().hooks.cursor_to(x0, y0);
    if ((answer & 1) == 0) {
      NUMSUP(&grp, &gm, &a, &b, &plus, g_counts.data());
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
      // A broken group's group goes with its last placement (one still
      // placed elsewhere keeps it).
      if (brk && !group_used(group)) {
        int gg = group;
        DELGUP(&gg);
      }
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
  const int first = *p0;  // the first anchor is part P0 + 1, index P0
  const int last = std::min({*p1, ord_inq_nparts(), kPaveMaxParts});
  if (first < 0 || first >= last) return;
  const int plates = std::max(1, ord_inq_nesplt());
  auto book = [&](int u, int count) {
    const int change = count * plates;
    if (u >= 0 && u < ord_inq_npart() && change != 0) n_moreup(u, *sign < 0 ? -change : change, 0);
  };
  const int g = group ? *group : 0;
  if (g >= 1 && group_mode && *group_mode == 2) {
    // Broken group: every anchor books its own copies for its own part.
    for (int j = first; j < last; ++j) book(ord_inq_locin(j) - 1, counts[j]);
  } else if (g >= 1) {
    // Kept group: the copies once for every member.
    const int nm = ord_inq_parts_numb_in_group(g - 1);
    for (int m = 0; m < nm; ++m) book(ord_inq_up_part_from_group(g - 1, m) - 1, counts[first]);
  } else {
    book(ord_inq_locin(first) - 1, counts[first]);
  }
}

void PAVUP(int* mode, int* old_cols, int* old_rows, int* cols, int* rows, float* unused1, float* unused2,
           int* most) {
  (void)unused1;
  (void)unused2;
  const int drv = ord_inq_ndrive() - 1;
  *most = 0;
  if (drv < 0 || drv >= ord_inq_nparts()) return;
  const int heads = std::max(1, ord_inq_nesheds()), plates = std::max(1, ord_inq_nesplt());
  const int W = *cols * *rows - 1, W0 = *old_cols * *old_rows - 1;
  const int u = ord_inq_locin(drv) - 1;
  if (u >= ord_inq_npart()) return;
  if (u >= 0) {
    *most = packmod::pave::PAVUP(*cols, *rows, ord_numups(u), plates, heads);
    if (*mode == 1) {
      int uu = u + 1, zero = 0, side = 0, needed = *most * plates * heads;
      DISPUP(&uu, &zero, &needed, &zero, &zero, &side);
      if (*most < W) nest_message(0, 2377);
    }
    return;
  }
  // A group: its members counted per unique part (multiplicity c).
  const int g = ord_inq_locgin(drv);
  if (g < 1 || g > ord_inq_ngrup()) return;
  std::vector<std::pair<int, int>> parts;  // unique part from 0, c
  for (int m = 0; m < ord_inq_parts_numb_in_group(g - 1); ++m) {
    const int mu = ord_inq_up_part_from_group(g - 1, m) - 1;
    if (mu < 0 || mu >= ord_inq_npart()) continue;
    auto it = std::find_if(parts.begin(), parts.end(), [&](const auto& q) { return q.first == mu; });
    if (it == parts.end())
      parts.push_back({mu, 1});
    else
      ++it->second;
  }
  int N = std::max(0, W);
  for (const auto& [mu, c] : parts)
    if (long(W) * c * plates * heads > ord_numups(mu))
      N = std::min(N, std::max(0, ((ord_numups(mu) / c) / plates) / heads));
  *most = N;
  if (*mode == 1) {
    for (const auto& [mu, c] : parts) {
      int uu = mu + 1, zero = 0, side = 0, olddec = std::max(0, W0) * c * plates * heads,
          newdec = N * c * plates * heads;
      DISPUP(&uu, &olddec, &newdec, &zero, &zero, &side);
    }
    if (N < W) nest_message(0, 2377);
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
