// The occupancy raster grid of the automatic nesting: three bit planes, the
// scanline rasterizer, the mask transforms and the word-wise overlap test.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "oto_nest.h"
#include "outlines.h"

namespace packmod {
namespace {

// The masks: 640 rows of 20 words. The plate grid: 640 rows of up to 640
// words (a long plate gets more columns than rows); its row stride is the
// grid's own, and 20 words for any grid of up to 640 columns.
constexpr int kPlane = kOtoMaxCells * kOtoWords;
constexpr int kGridPlane = kOtoMaxCells * kOtoGridWords;
uint32_t g_grid[kGridPlane], g_part[kPlane], g_work[kPlane];
OtoGrid g_geo;
OtoMask g_mask;

inline bool get_bit(const uint32_t* p, int c, int r) {  // c, r from 0
  return (p[size_t(r) * kOtoWords + size_t(c >> 5)] >> (31 - (c & 31))) & 1u;
}
inline void set_bit(uint32_t* p, int c, int r) { p[size_t(r) * kOtoWords + size_t(c >> 5)] |= 1u << (31 - (c & 31)); }
inline size_t grid_stride() { return size_t(std::max(kOtoWords, g_geo.stride)); }

void clear_mask(uint32_t* p, int rows) {
  std::memset(p, 0, sizeof(uint32_t) * size_t(std::min(rows, kOtoMaxCells)) * kOtoWords);
}

struct Crossing {
  float at;
  int dir;
};

}  // namespace

uint32_t* oto_plane_grid() { return g_grid; }
uint32_t* oto_plane_part() { return g_part; }
uint32_t* oto_plane_work() { return g_work; }
const OtoGrid& oto_grid() { return g_geo; }

int oto_max_columns(float W, float H) {
  const double k = H > 0 ? std::floor(double(W) / (10.0 * H)) : 1.0;
  return kOtoMaxCells * int(std::clamp(k, 1.0, double(kOtoMaxGridCols / kOtoMaxCells)));
}
OtoMask& oto_mask() { return g_mask; }

}  // namespace packmod

namespace packmod {
namespace {
// Writes the part mask from the work mask through f(c, r_bottom) -> new
// (c, r_bottom), then copies it back.
template <typename F>
void remap(int newC, int newR, F f) {
  const int C = g_mask.cols, R = g_mask.rows;
  clear_mask(g_part, kOtoMaxCells);
  for (int i = 1; i <= std::min(R, kOtoMaxCells); ++i)
    for (int c = 1; c <= std::min(C, kOtoMaxCells); ++c) {
      if (!get_bit(g_work, c - 1, i - 1)) continue;
      const int rb = R - i + 1;
      int nc = 0, nrb = 0;
      f(c, rb, &nc, &nrb);
      const int top = newR - nrb + 1;
      if (nc >= 1 && nc <= kOtoMaxCells && top >= 1 && top <= kOtoMaxCells) set_bit(g_part, nc - 1, top - 1);
    }
  g_mask.cols = newC;
  g_mask.rows = newR;
  g_mask.words = (newC + 31) / 32;
  std::memcpy(g_work, g_part, sizeof(g_part));
}
}  // namespace
}  // namespace packmod

using namespace packmod;

extern "C" {

void oto_grid_setup(float* cell, int mode, float* x0, float* y0, float* w, float* h, float* rem, int* cols,
                    int* rows) {
  float xa = 0, ya = 0, xb = 0, yb = 0;
  ord_getplt_lim(&xa, &ya, &xb, &yb);
  const float W = std::max(0.0f, xb - xa), H = std::max(0.0f, yb - ya);
  float s = (cell && *cell > 0) ? *cell : 64;
  // A long plate may have more columns: up to 640 for each ten heights of
  // length, at most kOtoMaxGridCols.
  const int cmax = oto_max_columns(W, H);
  int r = int(H / s);
  if (r < 1) r = 1;
  if (H - float(r) * s > 0.01f) {
    ++r;
  }
  if (H > 0) s = H / float(r);
  int c = int(W / s);
  if (c > cmax || r > kOtoMaxCells) {
    const float hh = W / float(cmax);
    if (hh >= H * 0.0015625f) {
      r = int(H / hh);
      if (r >= 1 && H - hh * float(r) > 0.01f) --r;
      r = std::max(1, r);  // a frame far wider than high keeps one row
      s = H / float(r);
      c = int(W / s);
    } else {
      s = H * 0.0015625f;
      r = kOtoMaxCells;
      c = int(W / s);
    }
  }
  float remainder = W - float(c) * s;
  if (mode == 2 && remainder > s * 0.5f) ++c;
  c = std::clamp(c, 0, cmax);
  r = std::clamp(r, 1, kOtoMaxCells);
  remainder = std::max(0.0f, W - float(c) * s);
  const int words = (c + 31) / 32;
  g_geo = OtoGrid{xa, ya, W, H, s, remainder, c, r, words, std::max(kOtoWords, words)};
  std::memset(g_grid, 0, sizeof(uint32_t) * size_t(kOtoMaxCells) * grid_stride());
  if (cell) *cell = s;
  if (x0) *x0 = xa;
  if (y0) *y0 = ya;
  if (w) *w = W;
  if (h) *h = H;
  if (rem) *rem = remainder;
  if (cols) *cols = c;
  if (rows) *rows = r;
}

void oto_mask_size(const float* x, const float* y, int n, float cell) {
  OtoMask m;
  float xmin = 1e30f, ymin = 1e30f, xmax = -1e30f, ymax = -1e30f;
  int cnt = (n > 0 && y[0] >= 1e19f) ? int(x[0]) : n;
  int start = (n > 0 && y[0] >= 1e19f) ? 1 : 0;
  cnt = std::min(cnt, n - start);
  for (int i = start; i < start + cnt; ++i) {
    xmin = std::min(xmin, x[i]);
    xmax = std::max(xmax, x[i]);
    ymin = std::min(ymin, y[i]);
    ymax = std::max(ymax, y[i]);
  }
  if (cnt <= 0 || cell <= 0) {
    g_mask = m;
    return;
  }
  const float w = xmax - xmin, h = ymax - ymin;
  m.cols = int(w / cell);
  if (w - float(m.cols) * cell > 0.01f) ++m.cols;
  m.rows = int(h / cell);
  if (h - float(m.rows) * cell > 0.01f) ++m.rows;
  m.cols = std::max(1, m.cols);
  m.rows = std::max(1, m.rows);
  m.words = (m.cols + 31) / 32;
  m.wm = float(m.cols) * cell;
  m.hm = float(m.rows) * cell;
  m.xoff = (m.wm - w) / 2 - xmin;
  m.yoff = (m.hm - h) / 2 - ymin;
  m.reach = std::max({m.xoff, m.wm - m.xoff, m.yoff, m.hm - m.yoff});
  g_mask = m;
}

void oto_cell_box(const float* x, const float* y, int n, float X, float Y, OtoCellBox* box) {
  if (!box) return;
  const float s = g_geo.cell;
  float xmin = 1e30f, ymin = 1e30f, xmax = -1e30f, ymax = -1e30f;
  int i = 0;
  // The outer contour: the first contour of the list.
  int cnt = n, start = 0;
  if (n > 0 && y[0] >= 1e19f) {
    cnt = std::min(int(x[0]), n - 1);
    start = 1;
  }
  for (i = start; i < start + cnt; ++i) {
    xmin = std::min(xmin, x[i] - g_geo.x0);
    xmax = std::max(xmax, x[i] - g_geo.x0);
    ymin = std::min(ymin, y[i] - g_geo.y0);
    ymax = std::max(ymax, y[i] - g_geo.y0);
  }
  OtoCellBox b;
  if (cnt <= 0 || s <= 0) {
    *box = b;
    return;
  }
  b.col = int(std::floor(xmin / s)) + 1;
  int last = int(std::floor(xmax / s));
  if (xmax - float(last) * s > 0.01f) ++last;
  b.cols = std::max(1, last - b.col + 1);
  b.row = int(std::floor(ymin / s)) + 1;
  int lastr = int(std::floor(ymax / s));
  if (ymax - float(lastr) * s > 0.01f) ++lastr;
  b.rows = std::max(1, lastr - b.row + 1);
  b.words = (b.cols + 31) / 32;
  b.w = float(b.cols) * s;
  b.h = float(b.rows) * s;
  b.dx = X - (float(b.col - 1) * s + g_geo.x0);
  b.dy = Y - (float(b.row - 1) * s + g_geo.y0);
  *box = b;
}

void oto_rasterize(const float* x, const float* y, int n, int tight, float X, float Y, float dx, float dy,
                   int C, int R) {
  const float s = g_geo.cell > 0 ? g_geo.cell : 1;
  const int Cc = std::clamp(C, 0, kOtoMaxCells), Rc = std::clamp(R, 0, kOtoMaxCells);
  clear_mask(g_work, Rc);
  if (n <= 0 || C <= 0 || R <= 0) return;
  // Cell coordinates; edges between consecutive non-header points.
  std::vector<float> u(static_cast<size_t>(n)), v(static_cast<size_t>(n));
  std::vector<char> hdr(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    hdr[size_t(i)] = y[i] >= 1e19f;
    if (hdr[size_t(i)]) continue;
    float a = (x[i] - X + dx) / s, b = (y[i] - Y + dy) / s;
    if (a <= 0) a += 0.01f;
    if (a >= float(C)) a -= 0.01f;
    if (b <= 0) b += 0.01f;
    if (b >= float(R)) b -= 0.01f;
    u[size_t(i)] = a;
    v[size_t(i)] = b;
  }
  struct Edge {
    float u0, v0, u1, v1;
  };
  std::vector<Edge> edges;
  for (int i = 0; i + 1 < n; ++i)
    if (!hdr[size_t(i)] && !hdr[size_t(i + 1)])
      edges.push_back(Edge{u[size_t(i)], v[size_t(i)], u[size_t(i + 1)], v[size_t(i + 1)]});
  std::vector<Crossing> xs;
  auto hits_vertex = [&](float val, bool rows) {
    for (const Edge& e : edges)
      if ((rows ? e.v0 : e.u0) == val || (rows ? e.v1 : e.u1) == val) return true;
    return false;
  };
  auto crossings = [&](float val, bool rows) {
    while (hits_vertex(val, rows)) val += 0.001f;
    xs.clear();
    for (const Edge& e : edges) {
      const float a0 = rows ? e.v0 : e.u0, a1 = rows ? e.v1 : e.u1;
      const float b0 = rows ? e.u0 : e.v0, b1 = rows ? e.u1 : e.v1;
      if (std::fabs(a1 - a0) < 0.01f) continue;
      if (val < std::min(a0, a1) || val > std::max(a0, a1)) continue;
      const float at = b0 + (val - a0) * (b1 - b0) / (a1 - a0);
      xs.push_back({at, a1 > a0 ? 1 : -1});
    }
    std::stable_sort(xs.begin(), xs.end(), [](const Crossing& p, const Crossing& q) { return p.at < q.at; });
  };
  // Row passes (row i from the top, 1-based).
  for (int i = 1; i <= Rc; ++i) {
    const float centre = float(R - i) + 0.5f;
    const float vals[2] = {centre - 0.5f, centre + 0.5f};
    const int nv = tight ? 1 : 2;
    for (int k = 0; k < nv; ++k) {
      crossings(tight ? centre : vals[k], true);
      for (size_t j = 0; j + 1 < xs.size(); ++j) {
        if (xs[j].dir > 0 && xs[j + 1].dir < 0) continue;
        // cell columns (1-based) of the two crossings
        const int c0 = int(std::floor(xs[j].at)) + 1, c1 = int(std::floor(xs[j + 1].at)) + 1;
        const int from = tight ? c0 + 1 : c0, to = tight ? c1 - 1 : c1;
        for (int c = std::max(1, from); c <= std::min(Cc, to); ++c) set_bit(g_work, c - 1, i - 1);
      }
    }
  }
  // Column passes.
  for (int j = 1; j <= Cc; ++j) {
    const float centre = float(j) - 0.5f;
    const float vals[2] = {centre - 0.5f, centre + 0.5f};
    const int nv = tight ? 1 : 2;
    for (int k = 0; k < nv; ++k) {
      crossings(tight ? centre : vals[k], false);
      for (size_t q = 0; q + 1 < xs.size(); ++q) {
        if (xs[q].dir < 0 && xs[q + 1].dir > 0) continue;
        const int r0 = int(std::floor(xs[q].at)) + 1, r1 = int(std::floor(xs[q + 1].at)) + 1;  // from bottom
        auto put = [&](int rb) {
          if (rb >= 1 && rb <= R) {
            const int top = R - rb + 1;
            if (top >= 1 && top <= Rc) set_bit(g_work, j - 1, top - 1);
          }
        };
        if (tight) {
          put(r0);
          put(r1);
        } else {
          for (int rb = std::max(1, r0); rb <= std::min(R, r1); ++rb) put(rb);
        }
      }
    }
  }
}

void oto_mark_grid(int col, int row, int C, int R) {
  // Work mask row i (top first) lands on plate row row + R - i. Cells of the
  // last, partial column of the frame (right of the whole columns) are
  // marked too, so that a part placed there is seen.
  const int last = std::min(g_geo.stride * 32, g_geo.cols + (g_geo.rem > 0.001f ? 1 : 0));
  const size_t stride = grid_stride();
  for (int i = 1; i <= std::min(R, kOtoMaxCells); ++i) {
    const int pr = row + R - i;
    if (pr < 1 || pr > g_geo.rows) continue;
    for (int c = 1; c <= std::min(C, kOtoMaxCells); ++c) {
      const int pc = col + c - 1;
      if (pc < 1 || pc > last) continue;
      if (get_bit(g_work, c - 1, i - 1)) g_grid[size_t(pr - 1) * stride + size_t((pc - 1) >> 5)] |= 1u << (31 - ((pc - 1) & 31));
    }
  }
}

int oto_cell_free(int col, int row, int C, int R) {
  if (C <= 0 || R <= 0) return 1;
  if (col < 1 || row < 1 || col + C - 1 > g_geo.cols || row + R - 1 > g_geo.rows) return 0;
  const int shift = (col - 1) & 31, base = (col - 1) >> 5;
  const int words = (C + 31) / 32;
  const size_t stride = grid_stride();
  for (int i = 1; i <= R; ++i) {
    const uint32_t* m = g_work + size_t(i - 1) * kOtoWords;
    const uint32_t* g = g_grid + size_t(row + R - i - 1) * stride;
    for (int w = 0; w < words; ++w) {
      const uint32_t mw = m[w];
      if (!mw) continue;
      if (g[base + w] & (mw >> shift)) return 0;
      if (shift && size_t(base + w + 1) < stride && (g[base + w + 1] & (mw << (32 - shift)))) return 0;
    }
  }
  return 1;
}


void oto_reverse_rows(void) {
  const int R = g_mask.rows;
  remap(g_mask.cols, R, [R](int c, int rb, int* nc, int* nr) {
    *nc = c;
    *nr = R + 1 - rb;
  });
  g_mask.yoff = g_mask.hm - g_mask.yoff;
}

void oto_half_turn(void) {
  const int C = g_mask.cols, R = g_mask.rows;
  remap(C, R, [C, R](int c, int rb, int* nc, int* nr) {
    *nc = C + 1 - c;
    *nr = R + 1 - rb;
  });
  g_mask.xoff = g_mask.wm - g_mask.xoff;
  g_mask.yoff = g_mask.hm - g_mask.yoff;
}

void oto_quarter_turn(void) {
  const int C = g_mask.cols, R = g_mask.rows;
  remap(R, C, [C, R](int c, int rb, int* nc, int* nr) {
    *nc = R + 1 - rb;
    *nr = C + 1 - c;
  });
  const float xo = g_mask.hm - g_mask.yoff, yo = g_mask.wm - g_mask.xoff;
  g_mask.xoff = xo;
  g_mask.yoff = yo;
  std::swap(g_mask.wm, g_mask.hm);
}

void oto_part_to_work(void) { std::memcpy(g_work, g_part, sizeof(g_part)); }
void oto_work_to_part(void) { std::memcpy(g_part, g_work, sizeof(g_work)); }

void oto_mask_symmetry(int* rows_sym, int* bits_sym, int* square) {
  const int C = std::min(g_mask.cols, kOtoMaxCells), R = std::min(g_mask.rows, kOtoMaxCells);
  bool rs = true, bs = true;
  for (int i = 0; i < R && (rs || bs); ++i)
    for (int c = 0; c < C; ++c) {
      const bool b = get_bit(g_work, c, i);
      if (rs && b != get_bit(g_work, c, R - 1 - i)) rs = false;
      if (bs && b != get_bit(g_work, C - 1 - c, i)) bs = false;
    }
  if (rows_sym) *rows_sym = rs;
  if (bits_sym) *bits_sym = bs;
  if (square) *square = g_mask.cols == g_mask.rows;
}

int oto_fit_kind(int mc, int mr, int gc, int gr) {
  if (mc < gc - 1 && mr < gc - 1 && mc < gr - 1 && mr < gr - 1) return 1;
  if (mc <= gr - 1 && mr <= gc - 1) return 3;
  if (mc <= gc - 1 && mr <= gr - 1) return 2;
  return 0;
}

}  // extern "C"
