// The occupancy raster grid of the automatic nesting: three bit planes, the
// scanline rasterizer, the mask transforms and the word-wise overlap test.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "frame_steel.h"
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

// The column-major copy: bits[g * rw + w]; dilations dil[(g * levels + k)
// * rw + w], bit r set when any of rows r .. r + 2^k - 1 is; a column's
// dilations are rebuilt when it is next read after a marking.
struct ColGrid {
  int cols = 0, rw = 1, levels = 1;
  std::vector<uint64_t> bits, dil;
  std::vector<char> dirty;
};
ColGrid g_cg;

// out = in >> s (multiword, zeros shifted in), or'ed into out.
inline void or_shift(uint64_t* out, const uint64_t* in, int s, int rw) {
  const int q = s >> 6, b = s & 63;
  if (b == 0) {
    for (int w = 0; w + q < rw; ++w) out[w] |= in[w + q];
    return;
  }
  for (int w = 0; w + q < rw; ++w) {
    uint64_t v = in[w + q] >> b;
    if (w + q + 1 < rw) v |= in[w + q + 1] << (64 - b);
    out[w] |= v;
  }
}

const uint64_t* col_levels(int g) {
  uint64_t* d = g_cg.dil.data() + size_t(g) * size_t(g_cg.levels) * size_t(g_cg.rw);
  if (g_cg.dirty[size_t(g)]) {
    const int rw = g_cg.rw;
    std::memcpy(d, g_cg.bits.data() + size_t(g) * size_t(rw), sizeof(uint64_t) * size_t(rw));
    for (int k = 1; k < g_cg.levels; ++k) {
      uint64_t* cur = d + size_t(k) * size_t(rw);
      const uint64_t* prev = cur - rw;
      std::memcpy(cur, prev, sizeof(uint64_t) * size_t(rw));
      or_shift(cur, prev, 1 << (k - 1), rw);
    }
    g_cg.dirty[size_t(g)] = 0;
  }
  return d;
}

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

// On a remnant's frame the cells whose centre lies off the steel (outside
// its outline, inside a hole) are taken from the start, in both copies of
// the grid: the scan never offers a spot there. A plain rectangle's grid is
// left as it is.
void mark_off_steel() {
  const FrameSteel& steel = frame_steel();
  if (steel.plain()) return;
  const int last = std::min(g_geo.stride * 32, g_geo.cols + (g_geo.rem > 0.001f ? 1 : 0));
  const size_t stride = grid_stride();
  static thread_local std::vector<float> spans;
  for (int r = 1; r <= g_geo.rows; ++r) {
    const float y = g_geo.y0 + (float(r) - 0.5f) * g_geo.cell;
    steel.spans_at(y, &spans);
    uint32_t* grow = g_grid + size_t(r - 1) * stride;
    const size_t rword = size_t((r - 1) >> 6);
    const uint64_t rbit = uint64_t(1) << ((r - 1) & 63);
    size_t k = 0;
    for (int c = 1; c <= last; ++c) {
      const float x = g_geo.x0 + (float(c) - 0.5f) * g_geo.cell;
      while (k + 1 < spans.size() && spans[k + 1] < x) k += 2;
      if (k + 1 < spans.size() && spans[k] <= x) continue;  // on the steel
      grow[size_t((c - 1) >> 5)] |= 1u << (31 - ((c - 1) & 31));
      if (c <= g_cg.cols) {
        g_cg.bits[size_t(c - 1) * size_t(g_cg.rw) + rword] |= rbit;
        g_cg.dirty[size_t(c - 1)] = 1;
      }
    }
  }
}

}  // namespace

uint32_t* oto_plane_grid() { return g_grid; }
uint32_t* oto_plane_part() { return g_part; }
uint32_t* oto_plane_work() { return g_work; }
const OtoGrid& oto_grid() { return g_geo; }

bool& oto_grid_fine() {
  static bool fine = false;
  return fine;
}

int oto_max_columns(float W, float H) {
  // The fine grid of a retry: as many columns per plate height as rows.
  const double k = H <= 0 ? 1.0 : oto_grid_fine() ? std::ceil(double(W) / H) : std::floor(double(W) / (10.0 * H));
  return kOtoMaxCells * int(std::clamp(k, 1.0, double(kOtoMaxGridCols / kOtoMaxCells)));
}
OtoMask& oto_mask() { return g_mask; }

void oto_mask_runs(std::vector<OtoRun>* runs) {
  runs->clear();
  const int C = std::min(g_mask.cols, kOtoMaxCells), R = std::min(g_mask.rows, kOtoMaxCells);
  for (int c = 0; c < C; ++c) {
    int from = -1;
    for (int rb = 0; rb <= R; ++rb) {
      const bool on = rb < R && get_bit(g_work, c, R - 1 - rb);
      if (on && from < 0) from = rb;
      if (!on && from >= 0) {
        runs->push_back(OtoRun{c, from, rb - from});
        from = -1;
      }
    }
  }
  // Longest runs first: they block most rows, so a column that is blocked
  // everywhere is known after a few.
  std::stable_sort(runs->begin(), runs->end(), [](const OtoRun& a, const OtoRun& b) { return a.len > b.len; });
}

int oto_row_words() { return g_cg.rw; }

void oto_blocked_rows(const std::vector<OtoRun>& runs, int col, uint64_t* out, int upto) {
  const int rw = g_cg.rw;
  std::fill(out, out + rw, 0);
  const int rows = g_geo.rows;
  // Once every row up to `upto` is blocked the rest cannot free one.
  const int full_words = std::min(rw, std::max(0, upto) >> 6);
  const uint64_t tail = (upto & 63) ? (uint64_t(1) << (upto & 63)) - 1 : 0;
  const bool tail_word = (upto & 63) && full_words < rw;
  int done = 0, next_check = 1;
  for (const OtoRun& u : runs) {
    // Checked after the first run (the longest, which alone blocks most
    // columns), then after 2, 4, 8, ... runs.
    if (upto > 0 && done == next_check) {
      next_check *= 2;
      bool all = true;
      for (int w = 0; w < full_words && all; ++w) all = out[w] == ~uint64_t(0);
      if (all && tail_word) all = (out[full_words] & tail) == tail;
      if (all) return;
    }
    const int g = col - 1 + u.col;
    if (g < 0 || g >= g_cg.cols) continue;
    const int len = std::min(u.len, rows + 1);
    int k = 0;
    while ((2 << k) <= len) ++k;
    k = std::min(k, g_cg.levels - 1);
    const uint64_t* d = col_levels(g) + size_t(k) * size_t(rw);
    or_shift(out, d, u.from, rw);
    const int rest = len - (1 << k);
    if (rest > 0) or_shift(out, d, u.from + rest, rw);
    ++done;
  }
}

}  // namespace packmod

namespace packmod {
namespace {
// Writes the part mask from the work mask through f(c, r_bottom) -> new
// (c, r_bottom), then copies it back.
template <typename F>
void remap(int newC, int newR, F f) {
  const int C = g_mask.cols, R = g_mask.rows;
  const int used = std::min(kOtoMaxCells, std::max(R, newR));
  clear_mask(g_part, used);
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
  std::memcpy(g_work, g_part, sizeof(uint32_t) * size_t(used) * kOtoWords);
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
  // length (each height on the fine grid of a retry), at most
  // kOtoMaxGridCols.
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
  g_cg.cols = g_geo.stride * 32;
  g_cg.rw = (r + 1) / 64 + 1;
  g_cg.levels = 1;
  while ((1 << g_cg.levels) <= r + 1) ++g_cg.levels;
  g_cg.bits.assign(size_t(g_cg.cols) * size_t(g_cg.rw), 0);
  g_cg.dil.assign(size_t(g_cg.cols) * size_t(g_cg.levels) * size_t(g_cg.rw), 0);
  g_cg.dirty.assign(size_t(g_cg.cols), 0);
  mark_off_steel();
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
  // Scratch kept between calls (every placed copy is rasterized).
  static thread_local std::vector<float> u, v;
  static thread_local std::vector<char> hdr;
  u.assign(static_cast<size_t>(n), 0.0f);
  v.assign(static_cast<size_t>(n), 0.0f);
  hdr.assign(static_cast<size_t>(n), 0);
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
  static thread_local std::vector<Edge> edges;
  edges.clear();
  for (int i = 0; i + 1 < n; ++i)
    if (!hdr[size_t(i)] && !hdr[size_t(i + 1)])
      edges.push_back(Edge{u[size_t(i)], v[size_t(i)], u[size_t(i + 1)], v[size_t(i + 1)]});
  static thread_local std::vector<Crossing> xs;
  // Edges by the whole cells their span across the scanning lines covers
  // (rows: by v, columns: by u), so that a line meets only the edges of its
  // cell rather than all of them.
  static thread_local std::vector<std::vector<int>> by_v, by_u;
  auto bucket = [&](std::vector<std::vector<int>>& b, int cells, bool rows) {
    if (b.size() < size_t(cells + 2)) b.resize(size_t(cells + 2));
    for (int k = 0; k < cells + 2; ++k) b[size_t(k)].clear();
    for (int i = 0; i < int(edges.size()); ++i) {
      const Edge& e = edges[size_t(i)];
      const float a0 = rows ? e.v0 : e.u0, a1 = rows ? e.v1 : e.u1;
      const int k0 = std::clamp(int(std::floor(std::min(a0, a1))), 0, cells + 1);
      const int k1 = std::clamp(int(std::floor(std::max(a0, a1))), 0, cells + 1);
      for (int k = k0; k <= k1; ++k) b[size_t(k)].push_back(i);
    }
  };
  bucket(by_v, R, true);
  bucket(by_u, C, false);
  auto near = [&](float val, bool rows) -> const std::vector<int>& {
    const int cells = rows ? R : C;
    return (rows ? by_v : by_u)[size_t(std::clamp(int(std::floor(val)), 0, cells + 1))];
  };
  auto hits_vertex = [&](float val, bool rows) {
    for (int i : near(val, rows)) {
      const Edge& e = edges[size_t(i)];
      if ((rows ? e.v0 : e.u0) == val || (rows ? e.v1 : e.u1) == val) return true;
    }
    return false;
  };
  auto crossings = [&](float val, bool rows) {
    while (hits_vertex(val, rows)) val += 0.001f;
    xs.clear();
    for (int i : near(val, rows)) {
      const Edge& e = edges[size_t(i)];
      const float a0 = rows ? e.v0 : e.u0, a1 = rows ? e.v1 : e.u1;
      const float b0 = rows ? e.u0 : e.v0, b1 = rows ? e.u1 : e.v1;
      if (std::fabs(a1 - a0) < 0.01f) continue;
      if (val < std::min(a0, a1) || val > std::max(a0, a1)) continue;
      const float at = b0 + (val - a0) * (b1 - b0) / (a1 - a0);
      xs.push_back({at, a1 > a0 ? 1 : -1});
    }
    // Insertion sort: stable, and a scanning line crosses few edges.
    for (size_t i = 1; i < xs.size(); ++i) {
      const Crossing c = xs[i];
      size_t j = i;
      for (; j > 0 && c.at < xs[j - 1].at; --j) xs[j] = xs[j - 1];
      xs[j] = c;
    }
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
  const int cc = std::min(C, kOtoMaxCells);
  const int words = (cc + 31) / 32;
  for (int i = 1; i <= std::min(R, kOtoMaxCells); ++i) {
    const int pr = row + R - i;
    if (pr < 1 || pr > g_geo.rows) continue;
    const uint32_t* m = g_work + size_t(i - 1) * kOtoWords;
    uint32_t* grow = g_grid + size_t(pr - 1) * stride;
    const size_t rword = size_t((pr - 1) >> 6);
    const uint64_t rbit = uint64_t(1) << ((pr - 1) & 63);
    for (int w = 0; w < words; ++w) {
      uint32_t bits = m[w];
      if (w == words - 1 && (cc & 31)) bits &= ~0u << (32 - (cc & 31));
      if (!bits) continue;
      // Mask columns w * 32 + 1 .. land on plate columns from c0; those
      // outside 1 .. last are dropped.
      const int c0 = col + w * 32;
      if (c0 >= 1 && c0 + 31 <= last) {
        // The whole word lies on the plate: or'ed into the row a word at a
        // time.
        const int sh = (c0 - 1) & 31;
        const size_t base = size_t((c0 - 1) >> 5);
        grow[base] |= bits >> sh;
        if (sh) grow[base + 1] |= bits << (32 - sh);
        if (c0 + 31 <= g_cg.cols) {
          while (bits) {
            const int b = __builtin_clz(bits);
            bits &= ~(0x80000000u >> b);
            const int pc = c0 + b;
            g_cg.bits[size_t(pc - 1) * size_t(g_cg.rw) + rword] |= rbit;
            g_cg.dirty[size_t(pc - 1)] = 1;
          }
          continue;
        }
      }
      while (bits) {
        const int b = __builtin_clz(bits);
        bits &= ~(0x80000000u >> b);
        const int pc = col + w * 32 + b;  // plate column of mask column w * 32 + b + 1
        if (pc < 1 || pc > last) continue;
        grow[size_t((pc - 1) >> 5)] |= 1u << (31 - ((pc - 1) & 31));
        if (pc <= g_cg.cols) {
          g_cg.bits[size_t(pc - 1) * size_t(g_cg.rw) + rword] |= rbit;
          g_cg.dirty[size_t(pc - 1)] = 1;
        }
      }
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
