// The automatic nesting driver: orders the unique parts, walks the plate in
// strips, hands class-2 parts to the pave runs and fills the rest into the
// free space with the raster placement.
#include <algorithm>
#include <cmath>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "leads.h"
#include "module_ids.h"
#include "nest_drive.h"
#include "nest_kernel.h"
#include "orddraw.h"
#include "ordflat.h"
#include "ordlife.h"
#include "oto_nest.h"
#include "oto_pave.h"
#include "oto_shared.h"
#include "outlines.h"
#include "pave_kernel.h"
#include "pave_order.h"

namespace packmod {
namespace {

constexpr int kMaxPairs = 40;

struct HeadList {
  int count = 0;
  int heads[kMaxPairs] = {};
  float dist[kMaxPairs] = {};
  // Appends one pair; false when the list is full.
  bool add(int h, float d) {
    if (count >= kMaxPairs) return false;
    heads[count] = h;
    dist[count] = d;
    ++count;
    return true;
  }
  void compact() {
    bool changed = true;
    while (changed) {
      changed = false;
      for (int j = 0; j + 1 < count; ++j) {
        if (heads[j] == 0 && heads[j + 1] != 0) {
          std::swap(heads[j], heads[j + 1]);
          std::swap(dist[j], dist[j + 1]);
          changed = true;
        } else if (heads[j] != 0 && heads[j] == heads[j + 1] && std::fabs(dist[j] - dist[j + 1]) < 0.01f) {
          for (int k = j + 1; k + 1 < count; ++k) {
            heads[k] = heads[k + 1];
            dist[k] = dist[k + 1];
          }
          --count;
          changed = true;
        }
      }
    }
    while (count > 0 && heads[count - 1] == 0) --count;
  }
};

HeadList g_list;
OtoSummary g_summary;

struct Run {
  int type = 1, mode = 1, tight = 0;
  float d = 0;  // frame offset
  std::vector<int> primary, cls, secondary;
  std::vector<long> area;  // box area in 100 mm2 units, by unique part
  bool stopped = false;
  bool pave = true;    // lay paves of the class-2 parts
  bool paved = false;  // a pave was laid
  int pave_key = 0;    // a key that ended paving
  int min_cols = 0;    // paves of at most min_cols - 1 whole columns go to the fill
  // Mode 2: the head configuration the last pave set in the order (0: none
  // left set), kept after the run.
  int set_heads = 0;
  float set_dist = 0;
  bool bell = false;  // ring when the run ends
};

// The order's head set-up: count, distances and head strip limit.
struct Heads {
  int n = ord_inq_nesheds();
  float hx = 0, hy = 0, ylim = ord_get_yhedlim();
  Heads() { ord_inq_xynshead(&hx, &hy); }
  void put() const {
    ord_set_nesheds(n);
    ord_set_xynshead(hx, hy);
    ord_set_yhedlim(ylim);
  }
};

// Everything a run changes in the order and the kernel state, put back on
// every way out.
struct Restore {
  Heads heads;
  float offdrv = ord_get_offdrv();
  float sta = ord_get_xpltsta(), lim = ord_get_xpltlim(), end = ord_get_xpltend();
  float d = ord_get_offplt() - ord_get_offdrv();
  bool frame = false;
  ~Restore() {
    heads.put();
    ord_set_offdrv(offdrv);
    ord_set_xpltsta(0);
    ord_set_xpltlim(0);
    ord_set_xpltend(0);
    if (frame) ord_addplt(d, APP_NEST);
    ord_set_ndrive(0);
    ord_set_indrv(0, 0);
    ord_set_nsolid(0);
    ord_set_kont(0);
  }
};

void rebuild_frame(float d) {
  if (ord_inq_nesheds() == 1) {
    ord_set_nesheds(101);
    ord_addplt(d, APP_NEST);
    ord_set_nesheds(1);
  } else {
    ord_addplt(d, APP_NEST);
  }
}

float part_area(int u) {
  float a, b, c, e, area = 0;
  n_getpup_lim(u, 0, &a, &b, &c, &e, &area);
  return std::fabs(area);
}

// Part gap allowance, kind 1 (fill) or 2 (pave).
float part_gap(int u, int kind) {
  float res = 0;
  // A part a trial cut found too close to its neighbours keeps the distance
  // the cut needed, with half a millimetre to spare.
  int count = 0;
  int parts[KRN_OTO_FAILS] = {};
  float dist[KRN_OTO_FAILS] = {};
  n_oto_fails(&count, parts, dist);
  for (int i = 0; i < std::min(count, int(KRN_OTO_FAILS)); ++i)
    if (parts[i] == u + 1 && dist[i] > ord_get_offdrv()) res = dist[i] + 0.5f;
  if (kind == 1) {
    float x0, y0, x1, y1, area = 0;
    n_getpup_lim(u, 0, &x0, &y0, &x1, &y1, &area);
    const float box = (x1 - x0) * (y1 - y0);
    if (box > 0 && std::fabs(area) / box > 0.95f) {
      float lead = 0, entry = 0;
      n_get_offsets(&lead, &entry);
      const float s = lead + entry;
      if (s > res && s > ord_get_offdrv() + 0.2f) res = s + 0.2f;
    }
  }
  return res;
}

bool later_class2(const Run& r, size_t p) {
  for (size_t q = p + 1; q < r.cls.size(); ++q)
    if (r.cls[q] == 2) return true;
  return false;
}

// One fill pass over the primary order from position start (primary) or over
// the whole secondary order. Answers the last position handled.
size_t fill_pass(Run& r, bool primary, size_t start, double area_limit, int tight, int hole_rule) {
  const int heads = std::max(1, ord_inq_nesheds());
  float cell = 100, x0, y0, W, H, rem;
  int cols, rows;
  oto_grid_setup(&cell, 0, &x0, &y0, &W, &H, &rem, &cols, &rows);
  float usable = W;
  const float lim = ord_get_xpltlim();
  if (lim > 1) usable = std::max(0.0f, W - lim);
  const double m2 = double(usable) * H * 0.000001;
  const int R = (m2 < 0.5 ? 12 : m2 < 2 ? 10 : m2 < 4.5 ? 8 : m2 < 8 ? 6 : m2 < 10.5 ? 4 : m2 < 22.5 ? 3 : m2 < 40.5 ? 2 : 1) *
                std::max(1, oto_fill_style().fine);
  float hx = 0, hy = 0;
  ord_inq_xynshead(&hx, &hy);
  const float top = (heads > 1 && hx > 0.5f) ? hy + ord_get_offplt() : 1e30f;
  const float yhed = ord_get_yhedlim();
  int level = 2;
  oto_grid_fine() = false;
  auto lay = [&]() {
    const float want = float(1 << (8 - level));
    cell = want;
    oto_grid_setup(&cell, 0, &x0, &y0, &W, &H, &rem, &cols, &rows);
    // On a long plate the column cap can make the cells coarser than the
    // refinement asks for the parts: coarse cells hide the gaps between
    // placed parts, and copies that fit went to the next plate. The grid
    // then takes the finer column cap.
    if (cell > want + 0.001f && !oto_grid_fine()) {
      oto_grid_fine() = true;
      cell = want;
      oto_grid_setup(&cell, 0, &x0, &y0, &W, &H, &rem, &cols, &rows);
    }
    const float sta = ord_get_xpltsta();
    for (int i = 0; i < ord_inq_nparts(); ++i) {
      if (ord_xin(i) < sta) continue;
      if (heads > 1 && hy > 0) {
        // Every placement, and where it lies in the first strip seen from
        // each further head: a spot there would put a head copy on it. Only
        // the shifts that bring it onto the grid are drawn.
        float bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
        ord_getpin_lim(i, 0, &bx0, &by0, &bx1, &by1);
        for (int k = 0; k < heads; ++k) {
          const float dy = float(k) * hy;
          if (by1 - dy < y0 - 0.01f || by0 - dy > y0 + H + 0.01f) continue;
          oto_mark_placement_shifted(i, 1, dy);
        }
        continue;
      }
      if (ord_yin(i) > top) continue;
      if (heads > 1 && ord_yin(i) > yhed) continue;
      oto_mark_placement(i, 1);
    }
  };
  lay();
  const std::vector<int>& list = primary ? r.primary : r.secondary;
  const int c0 = primary && start < r.cls.size() ? r.cls[start] : 0;
  size_t last = start;
  for (size_t p = primary ? start : 0; p < list.size(); ++p) {
    const int u = list[p] - 1;
    if (ord_if_part_dummy(u)) continue;
    if (primary && r.cls[p] != c0) break;
    if (ord_numups(u) <= 0) {
      if (primary) last = p;
      continue;
    }
    const double a = part_area(u);
    if (level < 7 && std::sqrt(a) * 0.5 / R < 0.75 * cell) {
      while (level < 7 && std::sqrt(a) * 0.5 / R < 0.75 * float(1 << (8 - level))) ++level;
      ++oto_counters().refinements;
      lay();
    }
    if (a > area_limit) continue;
    const float keep = ord_get_offdrv();
    const float gap = part_gap(u, 1);
    if (gap > 0) ord_set_offdrv(gap);
    int key = 0;
    oto_place_part(u, ord_numups(u), x0, y0, tight, hole_rule, cell, &key);
    // Copies the grid found no room for may still fit where the cells are
    // too coarse to show the gaps between placed parts: in a pass over the
    // whole plate with one head (the last chance of these copies on it) the
    // grid is refined (down to its finest cell, then past the column cap of
    // a long plate) and the part tried again.
    const int per_copy = heads * std::max(1, ord_inq_nesplt());
    const bool whole = heads == 1 && ord_get_xpltsta() <= 1 && ord_get_xpltlim() <= 1 && ord_get_xpltend() <= 10;
    while (whole && (key <= 0 || key == 705) && (level < 7 || !oto_grid_fine()) && ord_numups(u) >= per_copy &&
           !r.stopped) {
      const float before = cell;
      if (level < 7)
        ++level;
      else
        oto_grid_fine() = true;
      ++oto_counters().refinements;
      lay();
      if (cell >= before) continue;  // no finer grid: the next step or none
      oto_place_part(u, ord_numups(u), x0, y0, tight, hole_rule, cell, &key);
    }
    ord_set_offdrv(keep);
    if (primary) last = p;
    if (key > 0 && key != 705) {
      if (key == 27) r.stopped = true;
      break;
    }
  }
  oto_grid_fine() = false;
  if (ord_get_xpltlim() > r.d) {
    ord_set_xpltlim(0);
    rebuild_frame(r.d);
  }
  ord_set_indrv(0, 0);
  return last;
}

float used_end();
bool mode2_fills(Run& r, int u, size_t p, int rows, float pitch, float* L, float* E);

// Paves every class-2 part of the run that has copies enough; what is left
// of them falls to the fill passes.
size_t pave_run(Run& r, size_t s, float* L, float* E) {
  size_t last = s;
  const int c0 = r.cls[s];
  for (size_t p = s; p < r.primary.size(); ++p) {
    const int u = r.primary[p] - 1;
    if (ord_if_part_dummy(u)) continue;
    if (r.cls[p] != c0) break;
    last = p;
    if (!r.pave || !pave::pave_enabled() || r.stopped || r.pave_key) continue;
    const float keep = ord_get_offdrv();
    const float gap = part_gap(u, 2);
    if (gap > 0) ord_set_offdrv(gap);
    int key = 0, rows = 1;
    float pitch = 0;
    oto_pave_min_columns() = r.min_cols;
    const int res = oto_pave_part(u, r.mode, *L, E, &rows, &pitch, &key);
    oto_pave_min_columns() = 0;
    if (res == 0) {
      r.paved = true;
      // The pave proposes a head configuration: its rows at its row pitch.
      if (rows > 1 && pitch > 0) g_list.add(rows, pitch);
    }
    if (key > 0 && key != 705) r.pave_key = key;
    if (key == 27) r.stopped = true;
    ord_set_offdrv(keep);
    ord_set_drv(nullptr, nullptr, 0);
    *E = std::max(*E, used_end());
    ord_set_xpltsta(*E);
    if (r.mode == 2 && res == 0 && rows >= 1 && pitch >= 0 && !r.stopped && !r.pave_key &&
        mode2_fills(r, u, p, rows, pitch, L, E))
      break;
  }
  return last;
}

// Mode 2 after the pave of part u at position p: the order takes the pave's
// rows as its heads at the pave's row pitch, the strip is filled with parts
// smaller than the paved one (head copies in every row), then, when more
// paves follow, once more with one head and no part in another's hole.
// True when the pave run ends here.
bool mode2_fills(Run& r, int u, size_t p, int rows, float pitch, float* L, float* E) {
  float W = 0;
  {
    float a, b, c, d;
    ord_getplt_lim(&a, &b, &c, &d);
    W = c - a;
  }
  ord_set_xpltsta(0);
  ord_set_xpltlim(*L);
  ord_set_xpltend(*E);
  int setup = 3, heads = rows, quiet = 1;
  float fixed = rows > 1 ? 1.0f : 0.0f, dist = rows > 1 ? pitch : 0;
  n_heads_setup(&setup, &heads, &fixed, &dist, &quiet);
  r.set_heads = rows;
  r.set_dist = dist;
  rebuild_frame(r.d);
  const double limit = 0.99 * part_area(u);
  fill_pass(r, false, 0, limit, r.tight, 0);
  *E = std::max(*E, used_end());
  if (r.stopped || p + 1 >= r.primary.size() || !later_class2(r, p)) return true;
  // The next pave and the second fill work with one head.
  int one = 1;
  float zero = 0, zero2 = 0;
  n_heads_setup(&setup, &one, &zero, &zero2, &quiet);
  r.set_heads = 0;
  ord_set_xpltsta(0);
  ord_set_xpltlim(*L);
  ord_set_xpltend(*E);
  rebuild_frame(r.d);
  fill_pass(r, false, 0, limit, r.tight, 1);
  *E = std::max(*E, used_end());
  *L = *E;
  ord_set_xpltsta(*E);
  ord_set_xpltlim(*E);
  ord_set_xpltend(0);
  rebuild_frame(r.d);
  return r.stopped || r.pave_key || *E > 0.9f * W || g_list.count > 11;
}

bool any_waiting() {
  for (int i = 0; i < ord_inq_npart(); ++i)
    if (ord_numups(i) > 0 && !ord_if_part_dummy(i)) return true;
  return false;
}

float used_end() {
  float e = 0;
  for (int i = 0; i < ord_inq_nparts(); ++i) {
    float a, b, c, d;
    a = b = c = d = 0;
    ord_getpin_lim(i, 0, &a, &b, &c, &d);
    e = std::max(e, c);
  }
  return e;
}

// The drive's reach tests need every part's enclosing radius; a part whose
// radius was never set (no parts display yet) gets it from its outline.
void ensure_radii() {
  for (int i = 0; i < ord_inq_npart(); ++i) {
    double r2 = 0;
    for (int k = 0; k <= std::max(0, ord_intpa(i)); ++k) {
      float* x = nullptr;
      float* y = nullptr;
      int n = 0;
      ord_getpup(i, k, &x, &y, &n);
      for (int j = 0; x && j < n; ++j) {
        const double px = double(x[j]) - n_xup(i), py = double(y[j]) - n_yup(i);
        r2 = std::max(r2, px * px + py * py);
      }
      utl_free(x);
      utl_free(y);
    }
    const float r = float(std::sqrt(r2)) + 0.01f;
    if (ord_get_radpa(i) < r) ord_set_radpa(i, r);
  }
}

void build_order(Run& r) {
  const int nu = ord_inq_npart();
  float cell = 18, x0, y0, W, H, rem;
  int cols, rows;
  oto_grid_setup(&cell, 2, &x0, &y0, &W, &H, &rem, &cols, &rows);
  const long M = long(double(W) * H * 0.01);
  const int heads = std::max(1, ord_inq_nesheds());
  const int plates = std::max(1, ord_inq_nesplt());
  r.primary.resize(size_t(nu));
  r.secondary.resize(size_t(nu));
  r.cls.resize(size_t(nu));
  r.area.resize(size_t(nu));
  std::vector<long long> k1(static_cast<size_t>(nu));
  std::vector<double> k2(static_cast<size_t>(nu));
  for (int i = 0; i < nu; ++i) {
    float a, b, c, d, ar;
    a = b = c = d = ar = 0;
    n_getpup_lim(i, 0, &a, &b, &c, &d, &ar);
    const long A = long(double(c - a) * (d - b) * 0.01);
    r.area[size_t(i)] = A;
    const int cnt = ord_numups(i) / plates;
    int cl = 2;
    if (cnt / heads < (r.mode == 4 ? 2 : 4)) cl = 1;
    if (r.mode != 4 && double(cnt) * A < 0.025 * M) cl = 1;
    if (A > M / 2) cl = 3;
    const long long prio = ord_inq_pprior(i);
    k1[size_t(i)] = prio * 10000000LL + cl * 1000000LL + A;
    k2[size_t(i)] = double(prio * 10000000LL + A);
    r.primary[size_t(i)] = i + 1;
    r.secondary[size_t(i)] = i + 1;
    r.cls[size_t(i)] = cl == 3 ? 1 : cl;
  }
  // Stable sorts, high keys first (equal keys keep the lower part first).
  std::vector<size_t> idx(static_cast<size_t>(nu));
  for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
  std::vector<size_t> p1 = idx, p2 = idx;
  std::stable_sort(p1.begin(), p1.end(), [&](size_t a, size_t b) { return k1[a] > k1[b]; });
  // Other fill orders of the style: the same priorities, other sizes.
  const OtoFillStyle& st = oto_fill_style();
  if (st.order != 0 || st.seed != 0) {
    unsigned seed = st.seed;
    for (int i = 0; i < nu; ++i) {
      float a, b, c, d, ar;
      a = b = c = d = ar = 0;
      n_getpup_lim(i, 0, &a, &b, &c, &d, &ar);
      const double w = double(c) - a, h = double(d) - b, longer = std::max(w, h);
      double key = w * h;
      if (st.order == 1) key = longer;
      if (st.order == 2) key = h;
      if (st.order == 3) key = std::fabs(double(ar)) * longer;
      if (st.order == 4) key = w;
      if (seed != 0) {
        seed = seed * 1103515245u + 12345u;
        key *= 1.0 + 0.4 * (double((seed >> 8) & 0xffff) / 65536.0 - 0.5);
      }
      k2[size_t(i)] = double(ord_inq_pprior(i)) * 1e13 + std::min(key, 1e12);
    }
  }
  std::stable_sort(p2.begin(), p2.end(), [&](size_t a, size_t b) { return k2[a] > k2[b]; });
  std::vector<int> cls(static_cast<size_t>(nu));
  for (size_t i = 0; i < p1.size(); ++i) {
    cls[i] = r.cls[p1[i]];
    r.primary[i] = int(p1[i]) + 1;
    r.secondary[i] = int(p2[i]) + 1;
  }
  r.cls = cls;
}

void engine(Run& r) {
  const int nu = ord_inq_npart();
  const int np = ord_inq_nparts();
  const int kodfrm = ord_inq_kodfrm();
  if (nu <= 0) return;
  long waiting = 0;
  for (int i = 0; i < nu; ++i) waiting += std::max(0, ord_numups(i));
  oto_counters() = OtoCounters{};
  oto_counters().total = waiting;
  if (np > 0) {
    if (waiting == 0) return;
    float free_area = 0;
    if (kodfrm == 1) {
      ord_get_plate_area(&free_area);
    } else {
      float a, b, c, d;
      ord_getplt_lim(&a, &b, &c, &d);
      free_area = (c - a) * (d - b);
    }
    for (int i = 0; i < nu; ++i) free_area -= part_area(i) * float(ord_numpa(i) - ord_numups(i));
    bool any = false;
    for (int i = 0; i < nu; ++i)
      if (ord_numups(i) > 0 && part_area(i) < free_area) any = true;
    if (!any) return;
  }
  if (r.mode == 0) {
    r.mode = r.type;
    if (r.type == 3) {
      r.mode = 1;
      r.tight = 1;
    }
    if (r.type == 2 && ord_inq_nesheds() > 1) r.mode = 1;
  }
  if (r.type == 3) r.tight = 1;
  if (r.mode == 4) {
    if (nu >= 2) return nest_message(1, 2600);
    if (kodfrm == 1) return nest_message(1, 2601);
    if (np > 0) return nest_message(1, 2602);
  } else if (np > 0) {
    r.mode = 3;
  }
  int fa = 0, fb = 0;
  const int state = otordf(&fa, &fb);
  // The bell says the run is over, unless a batch run goes on unattended.
  r.bell = state == 0 || (state == 1 && (fa == 0 || fb == 1));
  bool busy = ord_inq_ndrive() > 0;
  for (int i = 0; i < np && !busy; ++i)
    if (ord_inq_locgin(i) > 0) busy = true;
  Restore restore;
  if (busy) {
    nest_message(1, 2390);
    return;
  }
  restore.frame = true;
  ord_set_indrv(0, 0);
  n_set_otonest(1);
  ord_set_xpltsta(0);
  ord_set_xpltlim(0);
  ord_set_xpltend(0);
  r.d = ord_get_offplt() - ord_get_offdrv();
  restore.d = r.d;
  ensure_radii();
  build_order(r);
  oto_pave_reset();
  float L = 0, E = 0;
  float W = 0;
  {
    float a, b, c, d;
    ord_getplt_lim(&a, &b, &c, &d);
    W = c - a;
  }
  if (r.mode == 3 || (r.mode != 4 && kodfrm == 1)) {
    for (int i = 0; i < ord_inq_nparts(); ++i) {
      if (ord_if_npart_dummy(i)) continue;
      float a, b, c, d;
      a = b = c = d = 0;
      ord_getpin_lim(i, 0, &a, &b, &c, &d);
      E = std::max(E, c);
    }
    ord_set_xpltsta(E);
    ord_set_xpltlim(0);
    ord_set_xpltend(0);
    rebuild_frame(r.d);
    fill_pass(r, false, 0, 1e10, 1, 0);
  } else {
    for (size_t p = 0; p < r.primary.size() && !r.stopped && !r.pave_key; ++p) {
      if (r.cls[p] == 2) {
        ord_set_xpltsta(E);
        ord_set_xpltend(0);
        ord_set_xpltlim(E);
        L = E;
        p = pave_run(r, p, &L, &E);
        if (E > 0.9f * W || g_list.count > 11) break;
        continue;
      }
      if (r.mode == 4 || p + 1 == r.primary.size() || !later_class2(r, p)) break;
      ord_set_xpltsta(L);
      L = E;
      ord_set_xpltlim(E);
      ord_set_xpltend(0);
      rebuild_frame(r.d);
      const int before = ord_inq_nparts();
      p = fill_pass(r, true, p, 1e10, r.tight, 0);
      E = used_end();
      ord_set_xpltsta(0);
      ord_set_xpltlim(L);
      ord_set_xpltend(E);
      if (ord_inq_nparts() > before && !r.stopped) {
        rebuild_frame(r.d);
        fill_pass(r, false, 0, 1e10, r.tight, 0);
      }
    }
    if (g_list.count > 1) g_list.compact();
    // Mode 2 leaves the order with the heads of its last pave.
    if (r.set_heads > 0) {
      restore.heads = Heads{};
      restore.heads.n = r.set_heads;
    }
    if (r.mode != 4 && !r.stopped && !r.pave_key) {
      ord_set_xpltsta(0);
      ord_set_xpltlim(0);
      ord_set_xpltend(0);
      rebuild_frame(r.d);
      fill_pass(r, false, 0, 1e10, r.tight, 0);
    }
    // The head mode fills between its paves with one head as well: what
    // its last heads could not take (fewer copies than a set of head copies
    // needs, parts taller than a head's strip, no room for a whole set) is
    // placed singly on the rest of the plate.
    if (r.mode == 2 && ord_inq_nesheds() > 1 && !r.stopped && !r.pave_key && any_waiting()) {
      const Heads kept;
      int setup = 3, one = 1, quiet = 1;
      float zero = 0, zero2 = 0;
      n_heads_setup(&setup, &one, &zero, &zero2, &quiet);
      ord_set_xpltsta(0);
      ord_set_xpltlim(0);
      ord_set_xpltend(0);
      rebuild_frame(r.d);
      fill_pass(r, false, 0, 1e10, r.tight, 0);
      kept.put();
      rebuild_frame(r.d);
    }
  }
}

// What a run adds to the order, so that a run can be taken back: the
// placements after the first n and the waiting counts.
struct Snapshot {
  Heads heads;
  int nparts = ord_inq_nparts();
  int npaves = ord_inq_npaves();
  std::vector<int> waiting;
  Snapshot() {
    for (int i = 0; i < ord_inq_npart(); ++i) waiting.push_back(ord_numups(i));
  }
  double placed_area() const {
    double a = 0;
    for (int i = nparts; i < ord_inq_nparts(); ++i) {
      const int u = ord_inq_locin(i) - 1;
      if (u >= 0) a += part_area(u);
    }
    return a;
  }
  void undo() const {
    for (int i = ord_inq_nparts() - 1; i >= nparts; --i) cut_linest(0, i);
    for (size_t i = 0; i < waiting.size() && int(i) < ord_inq_npart(); ++i) ord_set_numups(int(i), waiting[i]);
    ord_set_npaves(npaves);
    heads.put();
    placement_index().clear();
  }
};

// The placements a run added, kept so that the best of several runs can be
// laid again without running it again.
struct Layout {
  struct Rec {
    int locin, mirin, intin, inpave, ntran;
    float x, y, angle;
  };
  std::vector<Rec> recs;
  std::vector<int> waiting;
  int npaves = 0;
  HeadList list;
  long placed = 0;
  void take(const Snapshot& from) {
    recs.clear();
    for (int i = from.nparts; i < ord_inq_nparts(); ++i)
      recs.push_back(Rec{ord_inq_locin(i), ord_inq_mirin(i), ord_inq_intin(i), ord_inq_inpave(i), ord_inq_ntran(i),
                         ord_xin(i), ord_yin(i), ord_get_angin(i)});
    waiting.clear();
    for (int i = 0; i < ord_inq_npart(); ++i) waiting.push_back(ord_numups(i));
    npaves = ord_inq_npaves();
    list = g_list;
    placed = oto_counters().placed;
  }
  // Lays the kept placements on the order as it was before the runs.
  void lay() const {
    for (const Rec& r : recs) {
      n_nstdet_export_order(r.locin, r.x, r.y, r.angle, r.mirin);
      const int n = ord_inq_nparts() - 1;
      ord_set_intin(n, r.intin);
      ord_set_inpave(n, r.inpave);
      ord_set_ntran(n, r.ntran);
    }
    for (size_t i = 0; i < waiting.size() && int(i) < ord_inq_npart(); ++i) ord_set_numups(int(i), waiting[i]);
    ord_set_npaves(npaves);
    g_list = list;
    oto_counters().placed = placed;
    placement_index().clear();
  }
};

// Fill styles tried besides the first on small jobs, in this order (the
// order key, the shake seed, the choice of the spot, the grid factor): by
// height, the right end and top of the spots the scan finds; by area times
// the longer side, each spot slid, the right end winning; by the longer
// side shaken, each spot slid, the right end and top; by area times the
// longer side, slid, right end and top; by box area, slid, right end; by
// height, slid, right end; by the longer side with another shake, slid,
// right end; by box area shaken, slid, right end; by the longer side
// shaken, the spots as found, right end and top; by width, slid, right end.
const OtoFillStyle kStyles[] = {{2, 0, 3, 1}, {3, 0, 1, 1}, {1, 23, 2, 1}, {3, 0, 2, 1}, {0, 0, 1, 1},
                                {2, 0, 1, 1}, {1, 31, 1, 1}, {0, 7, 1, 1},  {1, 23, 3, 1}, {4, 0, 1, 1}};
// Jobs of up to this many copies try them, while all the runs after the
// first (the pave variants too) stay within kStyleWork times its work, or
// within kStyleFloor units of work where that is more (a small job's runs
// take a few milliseconds each), for each pave setting tried.
// (Kept at 40: on larger jobs a style may win that leaves the batch run's
// head division fewer rows of equal copies.)
constexpr long kStyleCopies = 40;
constexpr double kStyleWork = 2.2;
constexpr double kStyleFloor = 20000;

// The run with paves of the class-2 parts, kept only when it places at
// least the area of the run without them in no longer a strip: paving never
// lowers the density. Then, on small jobs, the same run with other fill
// styles. The variants are laid once each; the best is laid again from its
// kept placements.
void best_run(Run& r) {
  const HeadList list0 = g_list;
  const Snapshot snap;
  const bool draw = oto_callbacks().draw;
  oto_callbacks().draw = false;
  const OtoFillStyle style0 = oto_fill_style();
  struct Result {
    double area;
    float end;
  };
  auto measure = [&] { return Result{snap.placed_area(), used_end()}; };
  // More area placed, or the same area in a shorter used length.
  auto better = [](const Result& a, const Result& b) {
    return a.area > b.area * (1 + 1e-9) || (a.area >= b.area * (1 - 1e-9) && a.end < b.end - 0.01f);
  };
  Run first = r;
  engine(first);
  const long copies = oto_counters().total, first_work = oto_counters().work;
  // A key or a stop seen by the first run is the operator's: that run
  // stands; so does the run of the head mode (its heads come from the
  // paves) and of single-part paving.
  if (first.stopped || first.pave_key || first.mode != 1) {
    r = first;
  } else {
    struct Cand {
      Run run;
      Layout lay;
      Result res;
    };
    Cand best{first, Layout{}, measure()};
    best.lay.take(snap);
    long positions = oto_counters().positions, trials = oto_counters().trials,
         refinements = oto_counters().refinements, work = oto_counters().work;
    bool halted = false, plain_done = false;
    long extra_work = 0;  // work of the runs after the first
    // Runs v with style st; true when it ran to its end (a stop or a key
    // ends the trying, the best so far stands).
    auto attempt = [&](Run v, const OtoFillStyle& st) {
      snap.undo();
      g_list = list0;
      oto_fill_style() = st;
      engine(v);
      oto_counters().total = copies;
      positions += oto_counters().positions;
      trials += oto_counters().trials;
      refinements += oto_counters().refinements;
      work += oto_counters().work;
      extra_work += oto_counters().work;
      if (v.stopped || v.pave_key) {
        halted = true;
        return;
      }
      // A variant meant to pave that laid no pave is the plain run.
      if (v.min_cols > 0 && !v.paved) {
        v.min_cols = 0;
        v.pave = false;
        plain_done = true;
      }
      const Result res = measure();
      if (better(res, best.res)) {
        best.run = v;
        best.res = res;
        best.lay.take(snap);
      }
    };
    // The pave variants: every class-2 part paved; only paves of more than
    // one whole column (the short ones to the fill); no pave at all.
    if (first.paved) {
      Run v = r;
      v.min_cols = 2;
      attempt(v, style0);
      v = r;
      v.pave = false;
      if (!halted && !plain_done) attempt(v, style0);
    }
    // Other fill styles with the pave setting that won, while the job is
    // small: each style is a whole run, and one that slides every
    // orientation first costs more.
    const std::vector<OtoFillStyle> styles(std::begin(kStyles), std::end(kStyles));
    double allowed = std::max(kStyleWork * double(first_work), kStyleFloor);
    // Each style with the pave setting that won and, when the first run
    // laid paves, with the other one too: a style may fill better than it
    // paves, or pave better than it fills, and the better layout is kept.
    struct Setting {
      bool pave;
      int min_cols;
    };
    std::vector<Setting> settings{{best.run.pave, best.run.min_cols}};
    if (first.paved) settings.push_back(best.run.pave ? Setting{false, 0} : Setting{true, 0});
    allowed *= double(settings.size());
    bool over = false;
    for (size_t k = 0; k < styles.size() && !halted && !over && copies <= kStyleCopies && oto_styles_on(); ++k) {
      const double cost = double(first_work) * (styles[k].choice == 1 || styles[k].choice == 2 ? 1.6 : 1.0) *
                          styles[k].fine * styles[k].fine;
      for (const Setting& set : settings) {
        if (halted || double(extra_work) + cost > allowed) {
          over = true;
          break;
        }
        Run v = r;
        v.pave = set.pave;
        v.min_cols = set.min_cols;
        attempt(v, styles[k]);
      }
    }
    oto_fill_style() = style0;
    snap.undo();
    best.lay.lay();
    oto_counters().positions = positions;
    oto_counters().trials = trials;
    oto_counters().refinements = refinements;
    oto_counters().work = work;
    r = best.run;
  }
  oto_fill_style() = style0;
  oto_callbacks().draw = draw;
  if (draw)
    for (int i = snap.nparts; i < ord_inq_nparts(); ++i) ord_dropin(i, 1, 1, 0, 1);
}

}  // namespace

const OtoSummary& oto_last_summary() { return g_summary; }

int oto_unplaced_reason(int i, bool stopped) {
  float* x = nullptr;
  float* y = nullptr;
  int n = 0;
  if (oto_offset_outline(i, &x, &y, &n) != 0 || n < 4) {
    utl_free(x);
    utl_free(y);
    return kOtoNoOutline;
  }
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int k = 1; k < n; ++k) {
    x0 = std::min(x0, x[k]), x1 = std::max(x1, x[k]);
    y0 = std::min(y0, y[k]), y1 = std::max(y1, y[k]);
  }
  utl_free(x);
  utl_free(y);
  const float w = x1 - x0, h = y1 - y0;
  // Quarter turns: every grain code but those of 0 and 180 degrees only.
  const int g = oto_grain(i);
  const bool turns = !(g == 2 || g == 3 || g == 7);
  auto fits = [&](float W, float H) { return (w <= W && h <= H) || (turns && h <= W && w <= H); };
  // The plate: its outline's box less the plate margin (the part's outline
  // is grown by the part distance already), whatever strip of it the heads
  // give the first head.
  float a = 0, b = 0, c = 0, d = 0;
  ord_getopl_lim(&a, &b, &c, &d);
  const float m = std::max(0.0f, ord_get_offplt() - ord_get_offdrv());
  if (!fits(c - a - 2 * m - 0.02f, d - b - 2 * m - 0.02f)) return kOtoTooLarge;
  if (stopped) return kOtoStopped;
  const int heads = ord_inq_nesheds();
  if (heads > 1) {
    // With several heads a copy goes with a copy per further head, in the
    // first head's strip.
    if (ord_numups(i) < heads * std::max(1, ord_inq_nesplt())) return kOtoHeadSet;
    ord_getplt_lim(&a, &b, &c, &d);
    if (!fits(c - a - 0.02f, d - b - 0.02f)) return kOtoHeadStrip;
  }
  return kOtoNoRoom;
}

}  // namespace packmod

using namespace packmod;

extern "C" {

void otomat(int type, int mode, int* count, int* ints, float* floats) {
  g_list = HeadList{};
  const int n = count ? std::clamp(*count, 0, 32) : 0;
  for (int i = 0; i < n && ints && floats; ++i) g_list.add(ints[i], floats[i]);
  set_end_autonest(1);
  set_order_changed(1);
  if (oto_callbacks().save)
    oto_callbacks().save();
  else
    wrorder(0, APP_CUT);
  set_end_autonest(0);
  Run r;
  r.type = type;
  r.mode = mode;
  oto_pave_forget();
  oto_place_forget();
  best_run(r);
  if (r.bell) c_bell();
  n_set_otonest(0);
  oto_pave_forget();
  oto_place_forget();
  set_end_autonest(1);
  set_order_changed(1);
  g_summary = OtoSummary{};
  g_summary.placed = int(oto_counters().placed);
  for (int i = 0; i < ord_inq_npart(); ++i) g_summary.waiting += std::max(0, ord_numups(i));
  g_summary.stopped = r.stopped ? 1 : 0;
  for (int i = 0; i < ord_inq_npart(); ++i)
    if (ord_numups(i) > 0 && !ord_if_part_dummy(i))
      g_summary.unplaced.push_back(OtoUnplaced{i, ord_numups(i), oto_unplaced_reason(i, r.stopped || r.pave_key)});
  g_summary.pairs = g_list.count;
  for (int i = 0; i < g_list.count; ++i) {
    g_summary.heads[i] = g_list.heads[i];
    g_summary.dist[i] = g_list.dist[i];
  }
}

void n_autonest(int mode) {
  int count = 0;
  int ints[32] = {};
  float floats[32] = {};
  otomat(1, mode, &count, ints, floats);
  // The batch learns the head configurations the run proposed.
  const OtoSummary& s = oto_last_summary();
  const int k = std::min(s.pairs, 32);
  for (int i = 0; i < k; ++i) {
    ints[i] = s.heads[i];
    floats[i] = s.dist[i];
  }
  after_nest(k, ints, floats);
}

}  // extern "C"
