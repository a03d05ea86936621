// The run of the driven part to contact, its reach flags, the facing codes,
// the move-to step and the outlines the drive works with.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "basekit.h"
#include "nest_drive.h"
#include "ordflat.h"
#include "ordpick.h"
#include "outlines.h"
#include "planekit.h"

namespace packmod {
namespace {

bool has_arcs(const RealPoint* p, int n) {
  for (int i = 0; i < n; ++i)
    if (p[i].x >= 1e24f) return true;
  return false;
}

// Takes an allocated point list (freed here) into a closed point outline,
// turned to the sense asked for (1 counter-clockwise, -1 clockwise).
DriveOutline take_points(RealPoint* p, int n, int sense) {
  DriveOutline o;
  if (!p || n < 2) {
    utl_free(p);
    return o;
  }
  RealPoint* flat = nullptr;
  int m = n;
  const RealPoint* src = p;
  if (has_arcs(p, n)) {
    m = geo_ucrtoor_tol(0.001f, 0, p, n, &flat);
    src = flat;
  }
  if (src && m >= 2) {
    o.x.reserve(size_t(m) + 1);
    o.y.reserve(size_t(m) + 1);
    for (int i = 0; i < m; ++i) {
      o.x.push_back(src[i].x);
      o.y.push_back(src[i].y);
    }
    if (o.x.back() != o.x.front() || o.y.back() != o.y.front()) {
      o.x.push_back(o.x.front());
      o.y.push_back(o.y.front());
    }
  }
  utl_free(flat);
  utl_free(p);
  double area = 0;
  for (int i = 0; i + 1 < o.n(); ++i)
    area += double(o.x[size_t(i)]) * o.y[size_t(i + 1)] - double(o.x[size_t(i + 1)]) * o.y[size_t(i)];
  if ((sense > 0 && area < 0) || (sense < 0 && area > 0)) {
    std::reverse(o.x.begin(), o.x.end());
    std::reverse(o.y.begin(), o.y.end());
  }
  return o;
}

}  // namespace

DriveOutline drive_outline_points() {
  RealPoint* p = nullptr;
  const int n = ord_getdrv(&p);
  return take_points(p, n, 1);
}

DriveOutline placed_outline(int i, int contour) {
  RealPoint* p = nullptr;
  const int n = ord_getpin(i, contour, &p);
  return take_points(p, n, contour == 0 ? 1 : -1);
}

DriveOutline obstacle_outline(int nsolid) {
  if (nsolid == 0) {
    const int n = ord_inq_nplt();
    if (n <= 0) return {};
    RealPoint* p = static_cast<RealPoint*>(utl_malloc(size_t(n + 10) * sizeof(RealPoint)));
    if (!p) return {};
    int m = 0;
    ord_get_pltP(p, &m);
    return take_points(p, std::min(m, n), -1);
  }
  if (nsolid == -1) {
    const int inp = ord_inq_inpdrv(), h = ord_inq_intdrv();
    if (inp < 1 || h < 1) return {};
    return placed_outline(inp - 1, h);
  }
  if (nsolid > 0 && nsolid <= ord_inq_nparts()) return placed_outline(nsolid - 1, 0);
  return {};
}

namespace {

struct Turned {
  std::vector<float> x, y, f;
  float lo = 0, hi = 0;
};

void turn(const DriveOutline& o, float px, float py, float ux, float uy, Turned* t) {
  const int n = o.n();
  t->x.resize(size_t(n));
  t->y.resize(size_t(n));
  t->f.assign(size_t(n), 3.0f);
  if (n > 0) t->f[size_t(n - 1)] = 0;
  geo_rotate1(px, py, ux, uy, o.x.data(), o.y.data(), n, t->x.data(), t->y.data());
  t->lo = 1e9f;
  t->hi = -1e9f;
  for (int i = 0; i < n; ++i) {
    t->lo = std::min(t->lo, t->y[size_t(i)]);
    t->hi = std::max(t->hi, t->y[size_t(i)]);
  }
}

constexpr float kStepAhead = 0.01f;

// The turned drive moved by dx along +x lies clear of the obstacle: apart
// from a part, inside the frame or a hole (inner).
bool clear_at(const Turned& d, const Turned& o, int nd, int no, bool inner, float dx) {
  static thread_local std::vector<RealPoint> a, b;
  a.resize(static_cast<size_t>(nd));
  b.resize(static_cast<size_t>(no));
  for (int i = 0; i < nd; ++i) a[size_t(i)] = RealPoint{d.x[size_t(i)] + dx, d.y[size_t(i)]};
  for (int i = 0; i < no; ++i) b[size_t(i)] = RealPoint{o.x[size_t(i)], o.y[size_t(i)]};
  const int t = geo_touchP(a.data(), nd, b.data(), no);
  if (!inner) return t == 0;
  return t == -1 && geo_inpoly(a[0].x, a[0].y, b.data(), no);
}

// The boxes of the two turned outlines meet (within 0.01).
bool near(const Turned& a, const Turned& b) {
  float ax0 = 1e30f, ax1 = -1e30f, bx0 = 1e30f, bx1 = -1e30f;
  for (float v : a.x) ax0 = std::min(ax0, v), ax1 = std::max(ax1, v);
  for (float v : b.x) bx0 = std::min(bx0, v), bx1 = std::max(bx1, v);
  return ax0 <= bx1 + 0.01f && bx0 <= ax1 + 0.01f && a.lo <= b.hi + 0.01f && b.lo <= a.hi + 0.01f;
}

bool misses(const Turned& a, const Turned& b) { return b.hi < a.lo + 0.001f || a.hi - 0.001f <= b.lo; }

// The reach test of n_inran1 for placement k: it lies within reach of the
// drive's circle, or ahead of it within reach of the run's line; in a hole
// only the parts of the same hole count.
bool reach_flag(int k, int inp, float x0, float y0, float c, float s, float R) {
  if (inp >= 1 && ord_inq_intin(k) != inp) return false;
  const double dx = double(ord_xin(k)) - x0, dy = double(ord_yin(k)) - y0;
  const double ri = ord_radall(k), reach = ri + R;
  return dx * dx + dy * dy <= reach * reach || (c * dx + s * dy > 0 && std::fabs(c * dy - s * dx) <= reach);
}

// The largest enclosing radius a placement can have: over the unique parts
// and the groups (not over the placements, which are many more).
float largest_radius() {
  float r = 0;
  for (int u = 0; u < ord_inq_npart(); ++u) r = std::max(r, ord_get_radpa(u));
  for (int g = 1; g <= ord_inq_ngrup(); ++g) r = std::max(r, ord_group_radius(g));
  return r;
}

}  // namespace

float run_drive(float* x, float* y, int mode, float L, float G, int* moved) {
  if (moved) *moved = 0;
  const int drv = ord_inq_ndrive();
  if (!x || !y || drv < 1 || drv > ord_inq_nparts()) return kNoContact;
  const DriveOutline D = drive_outline_points();
  if (D.n() < 3) return kNoContact;
  const float x0 = ord_xin(drv - 1), y0 = ord_yin(drv - 1);
  const double len = std::hypot(double(*x) - x0, double(*y) - y0);
  if (len < 1.0) return kNoContact;
  const float c = float((*x - x0) / len), s = float((*y - y0) / len);
  const int np = ord_inq_nparts();
  Turned td, to;
  turn(D, x0, y0, c, s, &td);
  Contact best;
  int kind = -2;
  auto test = [&](const DriveOutline& o, int k, bool strict, bool ignore_skip) {
    if (o.n() < 2) return;
    turn(o, x0, y0, c, s, &to);
    if (!ignore_skip && misses(td, to)) return;
    Contact ct = contact_distance(0, td.x.data(), td.y.data(), D.n(), to.x.data(), to.y.data(), o.n(), td.f.data(),
                                  to.f.data());
    // Touching or a little inside already (a vertex on the other outline
    // answers 0 in every direction; one 0.002 inside is not met at all):
    // when the part moved 0.01 ahead is clear of this obstacle the contact
    // separates and the distance is measured from there; otherwise it is
    // blocked at once, with the contact found from 0.01 behind.
    if (near(td, to) && !clear_at(td, to, D.n(), o.n(), k <= 0, 0)) {
      if (!clear_at(td, to, D.n(), o.n(), k <= 0, kStepAhead)) {
        std::vector<float> sx = td.x;
        for (float& v : sx) v -= kStepAhead;
        const Contact back = contact_distance(0, sx.data(), td.y.data(), D.n(), to.x.data(), to.y.data(), o.n(),
                                              td.f.data(), to.f.data());
        if (back.found) ct = back;
        ct.found = 1;
        ct.dist = 0;
      }
    }
    if (!ct.found) return;
    if (ct.dist <= 0.001f && clear_at(td, to, D.n(), o.n(), k <= 0, kStepAhead)) {
      std::vector<float> sx = td.x;
      for (float& v : sx) v += kStepAhead;
      ct = contact_distance(0, sx.data(), td.y.data(), D.n(), to.x.data(), to.y.data(), o.n(), td.f.data(),
                            to.f.data());
      if (!ct.found) return;
      ct.dist += kStepAhead;
    }
    // Parts come nearest first (below): of two at the same distance the
    // lower numbered one holds the contact, as when taken in their order.
    if ((strict ? ct.dist < best.dist : ct.dist <= best.dist) ||
        (k > 0 && kind > 0 && k < kind && ct.dist == best.dist)) {
      best = ct;
      kind = k;
    }
  };
  if (ord_inq_inpdrv() != 0) test(obstacle_outline(-1), -1, true, false);
  float pxmin = -1e30f, pymin, pxmax, pymax;
  if (mode == 3) ord_getopl_lim(&pxmin, &pymin, &pxmax, &pymax);
  // The parts ahead, nearest first by a bound on the distance to each: the
  // drive outline's reach along the run against the near side of the
  // part's box. Once the bound passes the nearest contact found, no later
  // part can come nearer. They are taken from a corridor along the run that
  // grows until it holds the contact: a part outside a corridor of length w
  // can only be met after the drive's front passed w.
  PlacementIndex& idx = placement_index();
  idx.refresh();
  float reach = -1e30f;
  for (int i = 0; i < D.n(); ++i) reach = std::max(reach, D.x[size_t(i)] * c + D.y[size_t(i)] * s);
  const float front = reach - (x0 * c + y0 * s);
  const float R = ord_radall(drv - 1) + ord_get_offdrv();
  // The drive outline lies within R of the insertion point: a part whose
  // box stays farther than that from the run's line is never met.
  const float pad = R + 1;
  const float far = float(idx.extent_diagonal() + std::hypot(double(x0) - idx.extent_x(), double(y0) - idx.extent_y()) + 1);
  const int inp = ord_inq_inpdrv();
  // Parts already taken from a smaller corridor, stamped.
  static std::vector<uint32_t> stamp;
  static uint32_t epoch = 0;
  if (stamp.size() < size_t(np)) stamp.resize(size_t(np), 0);
  if (++epoch == 0) {
    std::fill(stamp.begin(), stamp.end(), 0);
    epoch = 1;
  }
  std::vector<int> near;
  std::vector<std::pair<float, int>> ahead;
  for (float w = std::max(100.0f, 2 * R);; w *= 4) {
    const float wl = std::min(w, far);
    const float ex = x0 + wl * c, ey = y0 + wl * s;
    idx.query(std::min(x0, ex) - pad, std::min(y0, ey) - pad, std::max(x0, ex) + pad, std::max(y0, ey) + pad,
              &near);
    ahead.clear();
    for (int k : near) {
      if (k + 1 == drv || k >= np || stamp[size_t(k)] == epoch) continue;
      stamp[size_t(k)] = epoch;
      if (!reach_flag(k, inp, x0, y0, c, s, R)) continue;
      if (mode == 3 && ord_xin(k) < pxmin) continue;
      const PlacementIndex::Box& b = idx.box(k);
      const float bound = std::min(std::min(b.x0 * c + b.y0 * s, b.x1 * c + b.y0 * s),
                                   std::min(b.x0 * c + b.y1 * s, b.x1 * c + b.y1 * s)) -
                          reach;
      ahead.push_back({bound, k});
    }
    std::stable_sort(ahead.begin(), ahead.end(), [](const std::pair<float, int>& a, const std::pair<float, int>& b) {
      return a.first < b.first || (a.first == b.first && a.second < b.second);
    });
    for (const auto& [bound, k] : ahead) {
      if (best.found && bound - 0.01f > best.dist) break;
      test(placed_outline(k, 0), k + 1, true, false);
    }
    if (wl >= far || (best.found && best.dist < wl - front - 0.02f)) break;
  }
  if (kind != -1 && mode != 3) test(obstacle_outline(0), 0, true, true);
  // Nothing ahead: the part stays (a run of a million units would only
  // have to be taken back by the caller).
  if (!best.found || kind == -2) {
    if (mode <= 1) ord_set_kont(0);
    return kNoContact;
  }
  float d = best.dist;
  bool applied = false;
  if (mode == 1) {
    if (L > 0.001f) {
      if (L > d) {
        nest_message(0, 2388);
        return best.dist;
      }
      d = L;
      ord_set_kont(0);
      applied = true;
    }
    if (G > 0.001f) {
      if (G > d) {
        nest_message(0, 11177);
        return best.dist;
      }
      d -= G;
      ord_set_kont(0);
      applied = true;
    }
  }
  const float nx = x0 + d * c, ny = y0 + d * s;
  // A hand run never ends in an overlap: when the pose reached fails the
  // set-down tests that the starting pose passed, the part stays.
  int host = 0, hostc = 0;
  const bool was_clear = mode <= 1 && d > 0 && drive_check(0, drv, &host, &hostc) == 0;
  ord_set_xin(drv - 1, nx, ny);
  if (was_clear && drive_check(0, drv, &host, &hostc) != 0) {
    ord_set_xin(drv - 1, x0, y0);
    return best.dist;
  }
  *x = nx;
  *y = ny;
  if (moved) *moved = d != 0 ? 1 : 0;
  if (!applied && mode <= 1) {
    ord_set_kont(1);
    ord_set_isegd(best.elem_a + 1);
    ord_set_usegd(best.pos_a);
    ord_set_isegs(best.elem_b + 1);
    ord_set_usegs(best.pos_b);
    ord_set_nsolid(kind);
  }
  return best.dist;
}

}  // namespace packmod

using namespace packmod;

extern "C" {

void n_run(float* x, float* y, int mode, float run_length, float run_gap, int* moved) {
  run_drive(x, y, mode, run_length, run_gap, moved);
}

void RUN(float* x, float* y, int* mode, float* run_length, float* run_gap, int* moved) {
  run_drive(x, y, mode ? *mode : 0, run_length ? *run_length : 0, run_gap ? *run_gap : 0, moved);
}

void n_inran1(float s, float c, int* flags) {
  const int np = ord_inq_nparts();
  if (!flags || np <= 0) return;
  for (int i = 0; i < np; ++i) flags[i] = 0;
  const int drv = ord_inq_ndrive();
  if (drv < 1 || drv > np) return;
  const int inp = ord_inq_inpdrv();
  const float x0 = ord_xin(drv - 1), y0 = ord_yin(drv - 1);
  const float R = ord_radall(drv - 1) + ord_get_offdrv();
  const float rmax = largest_radius();
  // The parts that can be flagged lie within R + rmax of the ray from the
  // insertion point; the ray runs to the far side of the index's extent.
  PlacementIndex& idx = placement_index();
  idx.refresh();
  const double far = idx.extent_diagonal() + std::hypot(double(x0) - idx.extent_x(), double(y0) - idx.extent_y()) + 1;
  const float ex = float(x0 + far * c), ey = float(y0 + far * s);
  const float pad = R + rmax + 1;
  std::vector<int> near;
  idx.query(std::min(x0, ex) - pad, std::min(y0, ey) - pad, std::max(x0, ex) + pad, std::max(y0, ey) + pad,
            &near);
  for (int i : near)
    if (i + 1 != drv && reach_flag(i, inp, x0, y0, c, s, R)) flags[i] = 1;
}

void INRAN1(float* s, float* c, int* flags) { n_inran1(s ? *s : 0, c ? *c : 1, flags); }

void SKIPCO(int side, const float*, const float* y, int n, float* codes, float* lo, float* hi, int* skip) {
  if (skip) *skip = 0;
  if (!y || n < 2) {
    if (skip && side == 1) *skip = 1;
    return;
  }
  float mn = 1e9f, mx = -1e9f;
  for (int i = 0; i + 1 < n; ++i) {
    if (y[i] == y[i + 1]) continue;
    mn = std::min(mn, y[i]);
    mx = std::max(mx, y[i]);
  }
  if (side == 0) {
    if (lo) *lo = mn;
    if (hi) *hi = mx;
  } else if (lo && hi && (*hi < mn + 0.001f || mx - 0.001f <= *lo)) {
    if (skip) *skip = 1;
    return;
  }
  if (!codes) return;
  float prev = y[0] - y[n - 2];
  for (int k = 0; k + 1 < n; ++k) {
    const float dy = y[k + 1] - y[k];
    float code = 3;
    if (dy == 0) {
      code = 1;
    } else if ((side == 0 && dy < 0) || (side != 0 && dy > 0)) {
      code = ((side == 0 && prev > 0) || (side != 0 && prev < 0)) ? 1 : 0;
    }
    codes[k] = code;
    prev = dy;
  }
  codes[n - 1] = 0;
}

void _SKIPCO(int* side, float* x, float* y, int* n, float* codes, float* lo, float* hi, int* skip) {
  SKIPCO(side ? *side : 0, x, y, n ? *n : 0, codes, lo, hi, skip);
}

int n_next_seg(int a, int n, int s) {
  s += a;
  if (s <= 0) return n - 1;
  if (s >= n) return 1;
  return s;
}

void n_movetu(float* x, float* y, const float* dx, const float* dy, int dn, const float* ox, const float* oy,
              int on, int* dir) {
  auto& h = nest_state().hooks;
  const float eps = h.udist ? h.udist(8) : 1.0f;
  const int d = ord_movetu(eps, x, y, dx, dy, dn, ox, oy, on);
  if (dir) *dir = d;
  if (h.cursor_to && x && y) h.cursor_to(*x, *y);
}

void MOVETU(float* x, float* y, float* dx, float* dy, int* dn, float* ox, float* oy, int* on, int* dir) {
  n_movetu(x, y, dx, dy, dn ? *dn : 0, ox, oy, on ? *on : 0, dir);
}

}  // extern "C"
