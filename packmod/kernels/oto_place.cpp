// Raster placement of one part: up to eight orientations scanned over the
// occupancy grid, each grid-free spot tried exactly with the kernel's
// placement check, the best copy dropped, slid down and left, and marked.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include <cstdio>
#include <cstdlib>

#include "basekit.h"
#include "corekit.h"
#include "module_ids.h"
#include "nest_drive.h"
#include "nest_kernel.h"
#include "orddraw.h"
#include "ordflat.h"
#include "frame_steel.h"
#include "oto_nest.h"
#include "oto_shared.h"
#include "outlines.h"
#include "pave_order.h"
#include "planekit.h"
#include "prefkit.h"

namespace packmod {

OtoCounters& oto_counters() {
  static OtoCounters c;
  return c;
}
OtoSpot& oto_best_spot() {
  static OtoSpot b;
  return b;
}
OtoPartBox& oto_part_box() {
  static OtoPartBox b;
  return b;
}
bool& oto_styles_on() {
  static bool on = true;
  return on;
}
OtoFillStyle& oto_fill_style() {
  static OtoFillStyle s;
  return s;
}
OtoCallbacks& oto_callbacks() {
  static OtoCallbacks c;
  return c;
}

namespace {

// Signed area of points [b, e) of a contour list.
double signed_area(const std::vector<float>& x, const std::vector<float>& y, size_t b, size_t e) {
  double a = 0;
  for (size_t i = b; i + 1 < e; ++i) a += double(x[i]) * y[i + 1] - double(x[i + 1]) * y[i];
  if (e > b + 1) a += double(x[e - 1]) * y[b] - double(x[b]) * y[e - 1];
  return a / 2;
}

// Outer contour counter-clockwise, holes clockwise: the rasterizer's span
// rule reads the sense of each crossing.
void orient_list(std::vector<float>* x, std::vector<float>* y) {
  size_t i = 0;
  bool outer = true;
  while (i < x->size()) {
    const size_t n = size_t(std::max(0.0f, (*x)[i]));
    const size_t b = i + 1, e = std::min(x->size(), b + n);
    const double a = signed_area(*x, *y, b, e);
    if ((outer && a < 0) || (!outer && a > 0)) {
      std::reverse(x->begin() + long(b), x->begin() + long(e));
      std::reverse(y->begin() + long(b), y->begin() + long(e));
    }
    outer = false;
    i = e;
  }
}

// Orientation table: angle in degrees and mirror flag.
constexpr float kAngle[9] = {0, 0, 0, 180, 180, 90, -90, 90, -90};
constexpr int kMirror[9] = {0, 0, 1, 1, 0, 1, 0, 0, 1};

// Orientations each grain code allows (bit o for orientation o).
constexpr unsigned kGrainAllows[8] = {
    0x1FE,                                       // 0: all
    (1u << 1) | (1u << 4) | (1u << 6) | (1u << 7),  // 1
    (1u << 1) | (1u << 2) | (1u << 3) | (1u << 4),  // 2
    (1u << 1) | (1u << 4),                          // 3
    0x1FE,                                          // 4
    (1u << 1) | (1u << 4) | (1u << 6) | (1u << 7),  // 5
    (1u << 1) | (1u << 4) | (1u << 5) | (1u << 8),  // 6
    (1u << 1) | (1u << 3),                          // 7
};

// The outline's points in orientation o, moved to its box corner and
// rounded to 0.05 mm, sorted: equal lists are the same shape.
std::vector<std::pair<long, long>> posed_key(const std::vector<float>& x, const std::vector<float>& y, int o) {
  const double a = kAngle[o] * 0.017453292519943295, c = std::cos(a), sn = std::sin(a);
  std::vector<std::pair<double, double>> p;
  double x0 = 1e300, y0 = 1e300;
  const size_t n = std::min(x.size(), size_t(std::max(0.0f, x.empty() ? 0.0f : x[0])) + 1);
  for (size_t i = 1; i < n; ++i) {
    const double u = x[i], v = kMirror[o] ? -y[i] : y[i];
    p.push_back({u * c - v * sn, u * sn + v * c});
    x0 = std::min(x0, p.back().first);
    y0 = std::min(y0, p.back().second);
  }
  std::vector<std::pair<long, long>> k;
  for (const auto& q : p) k.push_back({std::lround((q.first - x0) * 20), std::lround((q.second - y0) * 20)});
  std::sort(k.begin(), k.end());
  k.erase(std::unique(k.begin(), k.end()), k.end());
  return k;
}

// Orientations of `set` whose outline repeats that of an earlier one of it.
unsigned repeated_orientations(const std::vector<float>& x, const std::vector<float>& y, unsigned set) {
  std::vector<std::pair<long, long>> keys[9];
  unsigned out = 0;
  for (int o = 1; o <= 8; ++o) {
    if (!(set & (1u << o))) continue;
    keys[o] = posed_key(x, y, o);
    for (int e = 1; e < o; ++e)
      if ((set & (1u << e)) && !(out & (1u << e)) && keys[e] == keys[o]) {
        out |= 1u << o;
        break;
      }
  }
  return out;
}

struct MaskSnap {
  OtoMask geo;
  std::vector<uint32_t> bits;  // rows x kOtoWords
  std::vector<OtoRun> runs;    // the mask's runs, for the scan
};

// The runs of the mask loaded last (oto_try_orientation takes them rather
// than reading the mask again).
const std::vector<OtoRun>* g_loaded_runs = nullptr;
// The scan of the next orientation ends where the part's left edge passes
// this (a spot further right cannot win).
float g_left_limit = 1e30f;

void snap(MaskSnap* s, bool runs) {
  s->geo = oto_mask();
  const size_t n = size_t(std::min(s->geo.rows, kOtoMaxCells)) * kOtoWords;
  s->bits.assign(oto_plane_work(), oto_plane_work() + n);
  s->runs.clear();
  if (runs) oto_mask_runs(&s->runs);
}

// A part's offset outline and its masks for one cell size, kept for the
// whole automatic run: its fill passes and the runs it compares place the
// same parts on grids of the same cells again.
struct PartMasks {
  int part = 0, tight = 0, grain = 0;
  float cell = 0, dist = 0, gw = 0, gh = 0;
  std::vector<float> lx, ly;
  OtoMask m0;
  OtoPartBox box;
  unsigned set = 0;  // orientations to try (0: the part fits no way)
  MaskSnap masks[9];
};
std::vector<PartMasks> g_part_masks;
constexpr size_t kMaxPartMasks = 256;

}  // namespace

void oto_place_forget() {
  g_part_masks.clear();
  g_part_masks.shrink_to_fit();
}

namespace {
void load(const MaskSnap& s) {
  oto_mask() = s.geo;
  std::memcpy(oto_plane_work(), s.bits.data(), s.bits.size() * sizeof(uint32_t));
  g_loaded_runs = &s.runs;
}

}  // namespace

// The grain code the automatic engine uses for unique part i.
int oto_grain(int i) {
  const int p = ord_inq_pgrain(i);
  const int g = p > 0 ? p : ord_inq_igrain();
  return (g >= 0 && g <= 7) ? g : 0;
}

// Marks placement i in the grid (tight or inclusive).
void oto_mark_placement(int i, int tight) { oto_mark_placement_shifted(i, tight, 0); }

void oto_mark_placement_shifted(int i, int tight, float dy) {
  oto_counters().work += 12;
  float* x = nullptr;
  float* y = nullptr;
  int n = 0, holes = 0;
  if (oto_placed_outline(i, &x, &y, &n, &holes) != 0 || n <= 0) return;
  if (dy != 0)
    for (int k = 0; k < n; ++k)
      if (y[k] < 1e19f) y[k] -= dy;
  const float X = ord_xin(i), Y = ord_yin(i) - dy;
  OtoCellBox b;
  oto_cell_box(x, y, n, X, Y, &b);
  oto_rasterize(x, y, n, tight, X, Y, b.dx, b.dy, b.cols, b.rows);
  oto_mark_grid(b.col, b.row, b.cols, b.rows);
  utl_free(x);
  utl_free(y);
}

}  // namespace packmod

using namespace packmod;

namespace packmod {
namespace {
// Head copy j (from 0) clear of the plate's margin and of every other
// placement, checked with its own outline grown by the part distance; the
// drive outline is put back afterwards.
bool head_copy_clear(int j) {
  RealPoint* saved = nullptr;  // the order's own array: copied, never freed
  const int ns = ord_get_drv(&saved);
  std::vector<float> sx, sy;
  for (int q = 0; saved && q < ns; ++q) sx.push_back(saved[q].x), sy.push_back(saved[q].y);
  RealPoint* p = nullptr;
  const int n = ord_getpin_up(j, 0, &p);
  std::vector<float> x, y, gx, gy;
  for (int i = 0; p && i < n; ++i) x.push_back(p[i].x), y.push_back(p[i].y);
  utl_free(p);
  // The fill sets copies exactly at the part distance, so do the first
  // row's copies: the test allows a hair less.
  const float d = ord_get_offdrv() - 0.02f;
  bool ok = false;
  if (d <= 0.01f) {
    gx = x, gy = y;
  } else if (x.size() < 3 || grow_contour(d, x, y, &gx, &gy) != 0) {
    gx.clear();
  }
  if (gx.size() > 2) {
    ord_set_drv(gx.data(), gy.data(), int(gx.size()));
    ok = pave::pave_head_copy_free(j + 1);
  }
  ord_set_drv(sx.empty() ? nullptr : sx.data(), sy.empty() ? nullptr : sy.data(), int(sx.size()));
  return ok;
}
// Placement n (from 1), whose host is placement `host` (from 0, -1 none)
// and hole: slid down until first contact (not with the upper origin
// corners), then left; (*x, *y) the insertion point before and after.
void slide_down_left(int n, int host, int hole, int origin_flag, float* x, float* y) {
  oto_counters().work += 20;
  float a = 0, b = 0;
  n_drive_steps(&a, &b);
  auto slide = [&](float tx, float ty, float* rx, float* ry) {
    ord_set_ndrive(n);
    ord_set_indrv(host + 1, hole);
    ord_set_nsolid(0);
    ord_set_kont(0);
    *rx = tx;
    *ry = ty;
    int moved = 0;
    n_run(rx, ry, 2, a, b, &moved);
  };
  // A slide that would carry the copy off a remnant's steel (over a hole,
  // past a notch of its outline) is not taken: the copy stays where the
  // slide began.
  auto on_steel = [&](float px, float py) {
    ord_set_xin(n - 1, px, py);
    ord_set_ndrive(n);
    return drive_on_steel();
  };
  float rx = *x, ry = *y;
  slide(*x, origin_flag ? *y : *y - 100, &rx, &ry);
  float x1 = rx + 0.002f, y1 = ry;
  if (!on_steel(x1, y1)) x1 = *x, y1 = *y;
  ord_set_xin(n - 1, x1, y1);
  slide(x1 - 100, y1, &rx, &ry);
  float x2 = rx, y2 = ry - 0.002f;
  if (!on_steel(x2, y2)) x2 = x1, y2 = y1;
  ord_set_xin(n - 1, x2, y2);
  *x = x2;
  *y = y2;
}
}  // namespace
}  // namespace packmod

extern "C" {

int oto_offset_outline(int i, float** ox, float** oy, int* on) {
  *ox = *oy = nullptr;
  *on = 0;
  float* x = nullptr;
  float* y = nullptr;
  int n = 0;
  ord_getpup(i, 0, &x, &y, &n);
  if (!x || n < 3) {
    utl_free(x);
    utl_free(y);
    return 1;
  }
  std::vector<float> px(x, x + n), py(y, y + n);
  utl_free(x);
  utl_free(y);
  for (int k = 0; k < n; ++k) {
    px[size_t(k)] -= n_xup(i);
    py[size_t(k)] -= n_yup(i);
  }
  const float dist = ord_get_offdrv();
  std::vector<float> gx, gy;
  if (grow_contour(dist < 0.5f ? 0.5f : dist + 0.01f, px, py, &gx, &gy) != 0) return 1;
  const int m = int(gx.size());
  *ox = static_cast<float*>(utl_malloc(sizeof(float) * size_t(m + 1)));
  *oy = static_cast<float*>(utl_malloc(sizeof(float) * size_t(m + 1)));
  (*ox)[0] = float(m);
  (*oy)[0] = 1e20f;
  std::copy(gx.begin(), gx.end(), *ox + 1);
  std::copy(gy.begin(), gy.end(), *oy + 1);
  *on = m + 1;
  return 0;
}

int oto_placed_outline(int i, float** ox, float** oy, int* on, int* holes) {
  *ox = *oy = nullptr;
  *on = 0;
  if (holes) *holes = 0;
  if (i < 0 || i >= ord_inq_nparts()) return 1;
  const int u = ord_inq_locin(i) - 1;
  const int nh = u >= 0 ? std::max(0, ord_intpa(u)) : 0;
  std::vector<float> x, y;
  for (int k = 0; k <= nh; ++k) {
    RealPoint* pts = nullptr;
    const int n = ord_getpin(i, k, &pts);
    if (pts && n > 0) {
      x.push_back(float(n));
      y.push_back(1e20f);
      for (int j = 0; j < n; ++j) {
        x.push_back(pts[j].x);
        y.push_back(pts[j].y);
      }
    }
    utl_free(pts);
  }
  if (x.empty()) return 1;
  orient_list(&x, &y);
  *ox = static_cast<float*>(utl_malloc(sizeof(float) * x.size()));
  *oy = static_cast<float*>(utl_malloc(sizeof(float) * y.size()));
  std::copy(x.begin(), x.end(), *ox);
  std::copy(y.begin(), y.end(), *oy);
  *on = int(x.size());
  if (holes) *holes = nh;
  return 0;
}

void oto_find_host(int* host, int* hole) {
  *host = -1;
  *hole = 0;
  const int np = ord_inq_nparts();
  if (np < 2) return;
  const int me = np - 1;
  RealPoint* d = nullptr;
  const int nd = ord_getdrv(&d);
  if (!d || nd < 3) {
    utl_free(d);
    return;
  }
  const float r = ord_radall(me) + ord_get_offdrv();
  PlacementIndex& idx = placement_index();
  idx.refresh();
  float rmax = 0;
  std::vector<int> near;
  float bx0 = 1e30f, by0 = 1e30f, bx1 = -1e30f, by1 = -1e30f;
  for (int k = 0; k < nd; ++k) {
    bx0 = std::min(bx0, d[k].x);
    by0 = std::min(by0, d[k].y);
    bx1 = std::max(bx1, d[k].x);
    by1 = std::max(by1, d[k].y);
  }
  idx.query(bx0, by0, bx1, by1, &near);
  std::sort(near.begin(), near.end(), std::greater<int>());
  (void)rmax;
  for (int j : near) {
    if (j == me) continue;
    const double dx = double(ord_xin(j)) - ord_xin(me), dy = double(ord_yin(j)) - ord_yin(me);
    if (std::sqrt(dx * dx + dy * dy) >= ord_radall(j) + r) continue;
    RealPoint* o = nullptr;
    const int no = ord_getpin(j, 0, &o);
    const int t = (o && no > 2) ? geo_touchP(d, nd, o, no) : 1;
    utl_free(o);
    if (t != -1) continue;
    const int u = ord_inq_locin(j) - 1;
    const int nh = u >= 0 ? ord_intpa(u) : 0;
    if (nh <= 0) break;
    bool found = false;
    for (int k = 1; k <= nh && !found; ++k) {
      RealPoint* h = nullptr;
      const int nhp = ord_getpin(j, k, &h);
      const int th = (h && nhp > 2) ? geo_touchP(d, nd, h, nhp) : 0;
      if (th == 1 || (th == -1 && geo_inpoly(d[0].x, d[0].y, h, nhp))) {
        *host = j;
        *hole = k;
        found = true;
      }
      utl_free(h);
    }
    if (found) break;
  }
  utl_free(d);
}

int oto_trial_drop(int part, float x, float y, float angle_deg, int mirror, int hole_rule, float* ox, float* oy) {
  ++oto_counters().trials;
  oto_counters().work += 10;
  const int saved_drive = ord_inq_ndrive();
  n_nstdet_export_order(part + 1, x, y, angle_deg * 0.017453292519943295f, mirror);
  const int n = ord_inq_nparts();
  ord_set_ndrive(n);
  int o1 = 0, o2 = 1;
  n_place_check(0, 2, 2, 0, 0, hole_rule, &o1, &o2);
  const int ok = (o1 == 1 && o2 == 0) ? 1 : 0;
  if (ok) {
    *ox = ord_xin(n - 1);
    *oy = ord_yin(n - 1);
  }
  // The trial placement never stays.
  cut_linest(0, n - 1);
  ord_set_ndrive(saved_drive < n ? saved_drive : 0);
  ord_set_indrv(0, 0);
  return ok;
}

void oto_drop_copy(int part, float x, float y, float angle_deg, int mirror, int origin_flag) {
  n_nstdet_export_order(part + 1, x, y, angle_deg * 0.017453292519943295f, mirror);
  const int n = ord_inq_nparts();
  n_moreup(part, -std::max(1, ord_inq_nesplt()), 0);
  int host = -1, hole = 0;
  ord_set_ndrive(n);
  oto_find_host(&host, &hole);
  ord_set_intin(n - 1, host + 1);
  float rx = x, ry = y;
  slide_down_left(n, host, hole, origin_flag, &rx, &ry);
  ord_set_ndrive(0);
  ord_set_indrv(0, 0);
  ord_set_nsolid(0);
  ord_set_kont(0);
  if (oto_callbacks().draw) ord_dropin(n - 1, 1, 1, 0, 1);
}

void oto_slide_trial(int part, float x, float y, float angle_deg, int mirror, int origin_flag, float* ox,
                     float* oy) {
  const int saved = ord_inq_ndrive();
  n_nstdet_export_order(part + 1, x, y, angle_deg * 0.017453292519943295f, mirror);
  const int n = ord_inq_nparts();
  int host = -1, hole = 0;
  ord_set_ndrive(n);
  oto_find_host(&host, &hole);
  *ox = x;
  *oy = y;
  slide_down_left(n, host, hole, origin_flag, ox, oy);
  // The trial copy never stays.
  cut_linest(0, n - 1);
  ord_set_ndrive(saved < n ? saved : 0);
  ord_set_indrv(0, 0);
  ord_set_nsolid(0);
  ord_set_kont(0);
}

void oto_try_orientation(int part, int o, int first_col, int origin_flag, int hole_rule, float fx0, float fy0,
                         float* bx, float* by, int* bo) {
  if (o < 1 || o > 8 || !bx || !by || !bo) return;
  first_col = std::max(1, first_col);
  const OtoMask& m = oto_mask();
  const OtoGrid& g = oto_grid();
  const float s = g.cell;
  if (s <= 0) return;
  // The part's box in this orientation, centred in its mask box.
  const bool turned = o >= 5;
  const float pw = turned ? oto_part_box().h : oto_part_box().w;
  const float ph = turned ? oto_part_box().w : oto_part_box().h;
  // Columns and rows of the scan: every position where the mask lies in the
  // grid, and beyond it those where the part itself still fits the frame
  // once moved back against the frame's right (top) edge by less than a
  // cell: a part nearly as large as the frame is not lost to the cells.
  const int plane_cols = g.stride * 32;
  int last_col = std::max(g.cols - m.cols + 1, int(std::floor((g.w - 0.02f - (m.wm + pw) / 2) / s)) + 2);
  last_col = std::min(last_col, plane_cols);
  // Spots are compared by the part's left edge and its bottom (top for the
  // upper origin corners), not by the insertion point, which lies on
  // another side of the part in every turn: compared by it, a half or
  // quarter turn almost never won.
  const float ex = (m.wm - pw) / 2 - m.xoff, ey = (m.hm - ph) / 2 - m.yoff + (origin_flag ? ph : 0);
  OtoSpot& best = oto_best_spot();
  if (!*bo) best = OtoSpot{};
  if (*bo) last_col = std::min(last_col, int((best.x - g.x0 - (m.wm - pw) / 2 + 0.01f) / s) + 1);
  const int last_row = std::max(g.rows - m.rows + 1, int(std::floor((g.h - 0.02f - (m.hm + ph) / 2) / s)) + 2);
  if (pw > g.w - 0.02f || ph > g.h - 0.02f) return;
  bool found = false;
  // The overlap test of oto_cell_free, a whole column at a time: the rows
  // at which the mask meets a set cell come from the column-major copy of
  // the grid. Mask cells beyond the grid's top or beyond the plane are not
  // tested (the part is moved back into the frame and tried exactly).
  static std::vector<OtoRun> own;
  static std::vector<uint64_t> blocked;
  const std::vector<OtoRun>* given = g_loaded_runs;
  g_loaded_runs = nullptr;
  const float left_limit = g_left_limit;
  g_left_limit = 1e30f;
  if (!given) oto_mask_runs(&own);
  const std::vector<OtoRun>& runs = given ? *given : own;
  blocked.resize(size_t(oto_row_words()));
  const float right = g.x0 + g.w - 0.01f, topy = g.y0 + g.h - 0.01f;
  long tested = 0, columns = 0;
  for (int c = first_col; c <= last_col && !found; ++c) {
    float cx = float(c - 1) * s + fx0 + m.xoff + 0.01f;
    const float xl = cx - m.xoff + (m.wm - pw) / 2;  // the part's left edge
    if (xl > left_limit) break;
    if (xl + pw > right) cx -= xl + pw - right;
    if (cx - m.xoff + (m.wm - pw) / 2 < g.x0) continue;
    oto_blocked_rows(runs, c, blocked.data(), last_row);
    ++columns;
    tested += last_row;
    for (int t = 0; t < last_row && !found; ++t) {
      const int r = origin_flag ? last_row - t : 1 + t;
      const uint64_t w = blocked[size_t((r - 1) >> 6)];
      if (w == ~uint64_t(0)) {
        // a whole word of blocked rows: go on after (before) it
        const int edge = origin_flag ? ((r - 1) & ~63) + 1 : ((r - 1) | 63) + 1;
        t += origin_flag ? (r - edge) : (edge - r);
        continue;
      }
      if ((w >> ((r - 1) & 63)) & 1u) continue;
      float cy = float(r - 1) * s + fy0 + m.yoff + 0.01f;
      const float yb = cy - m.yoff + (m.hm - ph) / 2;
      if (yb + ph > topy) cy -= yb + ph - topy;
      if (cy - m.yoff + (m.hm - ph) / 2 < g.y0) continue;
      float px = 0, py = 0;
      if (!oto_trial_drop(part, cx, cy, kAngle[o], kMirror[o], hole_rule, &px, &py)) continue;
      found = true;
      const float qx = px + ex, qy = py + ey;
      const bool wins = !*bo || qx < best.x - 0.01f ||
                        (std::fabs(qx - best.x) < 0.01f && (origin_flag ? qy > best.y : qy < best.y));
      if (wins) {
        *bx = px;
        *by = py;
        *bo = o;
        best = OtoSpot{qx, qy};
      }
    }
  }
  oto_counters().positions += tested;
  oto_counters().work += columns / 4;
}

void oto_place_part(int part, int waiting, float fx0, float fy0, int tight, int hole_rule, float cell, int* key) {
  int k0 = 0;
  if (!key) key = &k0;
  *key = 0;
  if (ord_if_part_dummy(part)) return;
  const int HP = std::max(1, ord_inq_nesheds()) * std::max(1, ord_inq_nesplt());
  const int corner = get_UserInt(3);
  const int origin_flag = (corner == 1 || corner == 2) ? 1 : 0;
  const int grain = oto_grain(part);

  const OtoGrid& g = oto_grid();
  const float dist = ord_get_offdrv();
  const PartMasks* pm = nullptr;
  for (const PartMasks& c : g_part_masks)
    if (c.part == part && c.tight == tight && c.grain == grain && c.cell == cell && c.dist == dist && c.gw == g.w &&
        c.gh == g.h) {
      pm = &c;
      break;
    }
  if (!pm) {
    PartMasks c;
    c.part = part, c.tight = tight, c.grain = grain, c.cell = cell, c.dist = dist, c.gw = g.w, c.gh = g.h;
    float* ox = nullptr;
    float* oy = nullptr;
    int on = 0;
    if (oto_offset_outline(part, &ox, &oy, &on) != 0) return;
    c.lx.assign(ox, ox + on);
    c.ly.assign(oy, oy + on);
    utl_free(ox);
    utl_free(oy);
    orient_list(&c.lx, &c.ly);
    oto_mask_size(c.lx.data(), c.ly.data(), on, cell);
    c.m0 = oto_mask();
    const OtoMask& m0 = c.m0;
    // Which way the part fits is decided on its outline's box against the
    // frame, not on whole cells: a part nearly as large as the frame fits.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int k = 1; k < on; ++k) {
      x0 = std::min(x0, c.lx[size_t(k)]), x1 = std::max(x1, c.lx[size_t(k)]);
      y0 = std::min(y0, c.ly[size_t(k)]), y1 = std::max(y1, c.ly[size_t(k)]);
    }
    c.box = OtoPartBox{x1 - x0, y1 - y0};
    const float pw = c.box.w, ph = c.box.h;
    const bool fits_plain = pw <= g.w - 0.02f && ph <= g.h - 0.02f && m0.cols <= kOtoMaxCells &&
                            m0.rows <= kOtoMaxCells;
    const bool fits_turned = ph <= g.w - 0.02f && pw <= g.h - 0.02f && m0.cols <= kOtoMaxCells &&
                             m0.rows <= kOtoMaxCells;
    if (fits_plain || fits_turned) {
      unsigned set = (fits_plain && fits_turned) ? 0x1FE : fits_plain ? 0x1E : 0x1E0;
      oto_rasterize(c.lx.data(), c.ly.data(), on, tight, 0, 0, m0.xoff, m0.yoff, m0.cols, m0.rows);
      oto_work_to_part();
      // An orientation is skipped only when the part's outline in it
      // repeats its outline in an earlier orientation that is tried: the
      // coarse mask of a small part looks symmetric when the part is not,
      // and under a grain that forbids mirroring, a turn is no repeat of
      // the mirrored pose that the mask's symmetry pairs it with.
      set &= kGrainAllows[grain];
      set &= ~repeated_orientations(c.lx, c.ly, set);
      c.set = set;
      // The eight masks, built once by the incremental transforms.
      snap(&c.masks[1], set & (1u << 1));
      for (int o = 2; o <= 8; ++o) {
        if (o == 3 || o == 7)
          oto_half_turn();
        else if (o == 5)
          oto_quarter_turn();
        else
          oto_reverse_rows();
        snap(&c.masks[o], set & (1u << o));
      }
    }
    if (g_part_masks.size() >= kMaxPartMasks) g_part_masks.erase(g_part_masks.begin());
    g_part_masks.push_back(std::move(c));
    pm = &g_part_masks.back();
  }
  const std::vector<float>& lx = pm->lx;
  const std::vector<float>& ly = pm->ly;
  const int on = int(lx.size());
  ord_set_drv(lx.data() + 1, ly.data() + 1, on - 1);
  const OtoMask m0 = pm->m0;
  oto_part_box() = pm->box;
  if (pm->set == 0) return;
  const unsigned set = pm->set;
  const MaskSnap* masks = pm->masks;
  int budget[2] = {9999, 9999};
  int first_col = 1;
  const float lim = ord_get_xpltlim();
  if (lim > 1) first_col = std::max(1, int((lim - g.x0) / g.cell) - m0.cols + 1);
  const int first_col0 = first_col;

  for (int k = waiting - HP; k >= 0; k -= HP) {
    if (oto_poll_stop(key)) break;
    float bx = 1e20f, by = -1e20f;
    int bo = 0;
    bool stop = false;
    // The first style's choice: the spot of each orientation as the scan finds it,
    // the leftmost winning. The other choices slide each orientation's spot
    // first and compare where the copy ends: by its right end (the length
    // it takes), or by its right end and a tenth of its top.
    // The scan starts one reach left of the last copy; when it finds no
    // spot from there, the gaps left further back (from the first column
    // of the pass) are scanned too before the part counts as done: copies
    // otherwise went to a next plate while this one still had room.
    for (int scan = 0; scan < 2; ++scan) {
      const OtoFillStyle& st = oto_fill_style();
      float bright = 1e30f, bvert = 1e30f;
      for (int o = 1; o <= 8 && !stop; ++o) {
        if (!(set & (1u << o)) || !(kGrainAllows[grain] & (1u << o))) continue;
        if (budget[kMirror[o]] < HP) continue;
        load(masks[o]);
        if (st.choice == 0) {
          oto_try_orientation(part, o, first_col, origin_flag, hole_rule, fx0, fy0, &bx, &by, &bo);
        } else {
          float cx = 0, cy = 0;
          int co = 0;
          if (bo && st.choice >= 3) {
            // Without slides a spot's right end is its left edge plus the
            // width: the scan stops where that can no longer win.
            const bool turned = o >= 5;
            const float pw = turned ? oto_part_box().h : oto_part_box().w;
            const float ph = turned ? oto_part_box().w : oto_part_box().h;
            const float vmin = origin_flag ? ph : g.y0 + ph;
            g_left_limit = st.choice == 4 ? bright + 0.02f - pw : bright + 0.1f * bvert - pw - 0.1f * vmin + 0.02f;
          }
          oto_try_orientation(part, o, first_col, origin_flag, hole_rule, fx0, fy0, &cx, &cy, &co);
          if (co) {
            float fx = cx, fy = cy;
            if (st.choice <= 2) oto_slide_trial(part, cx, cy, kAngle[o], kMirror[o], origin_flag, &fx, &fy);
            const OtoMask& m = masks[o].geo;
            const bool turned = o >= 5;
            const float pw = turned ? oto_part_box().h : oto_part_box().w;
            const float ph = turned ? oto_part_box().w : oto_part_box().h;
            const float right = fx + (m.wm - pw) / 2 - m.xoff + pw;
            const float bottom = fy + (m.hm - ph) / 2 - m.yoff;
            // Low is good with the lower origin corners, high with the upper.
            const float vert = origin_flag ? (g.y0 + g.h) - bottom : bottom + ph;
            bool wins = false;
            if (st.choice == 1 || st.choice == 4)
              wins = !bo || right < bright - 0.01f || (std::fabs(right - bright) <= 0.01f && vert < bvert);
            else
              wins = !bo || right + 0.1f * vert < bright + 0.1f * bvert - 0.01f;
            if (wins) {
              bx = fx;
              by = fy;
              bo = o;
              bright = right;
              bvert = vert;
            }
          }
        }
        if (oto_poll_stop(key)) stop = true;
      }
      if (bo || stop || first_col <= first_col0) break;
      first_col = first_col0;
    }
    if (!bo) break;
    first_col = std::max(1, int((bx - masks[bo].geo.reach - g.x0 - 0.01f) / g.cell) + 1);
    oto_drop_copy(part, bx, by, kAngle[bo], kMirror[bo], origin_flag);
    budget[kMirror[bo]] -= HP;
    ++oto_counters().placed;
    const int last = ord_inq_nparts() - 1;
    oto_mark_placement(last, tight);
    if (ord_inq_nesheds() > 1) {
      ord_set_ndrive(last + 1);
      int one = 1;
      ADDHED(&one);
      ord_set_ndrive(0);
      // The other head rows need not hold what the first one holds (paves
      // of other row pitches, earlier strips): a head copy that meets
      // anything takes the whole set back. The spot stays marked, so it is
      // not tried again.
      bool clear = true;
      for (int j = last + 1; j < ord_inq_nparts() && clear; ++j) clear = head_copy_clear(j);
      if (!clear) {
        for (int j = ord_inq_nparts() - 1; j >= last; --j) cut_linest(0, j);
        placement_index().clear();
        n_moreup(part, std::max(1, ord_inq_nesplt()), 0);
        budget[kMirror[bo]] += HP;
        --oto_counters().placed;
        if (stop) break;
        continue;
      }
      // The set is marked where it lies and where each of its copies lies
      // seen from every further head.
      float hx = 0, hy = 0;
      ord_inq_xynshead(&hx, &hy);
      const int heads = ord_inq_nesheds();
      for (int j = last; j < ord_inq_nparts(); ++j)
        for (int h = 0; h < heads; ++h)
          if (j > last || h > 0) oto_mark_placement_shifted(j, 0, float(h) * hy);
    }
    if (oto_callbacks().progress) oto_callbacks().progress(int(oto_counters().placed), int(oto_counters().total));
    if (stop) break;
  }
  oto_mask() = m0;
}

}  // extern "C"
