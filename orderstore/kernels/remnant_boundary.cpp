// Remnant boundaries: the scan box and grid, narrow strips cut off the free
// region, and the stepped or straight boundary.
#include <algorithm>
#include <cmath>

#include "planekit.h"
#include "remnant.h"
#include "remnant_internal.h"

namespace rem {

namespace {

// Whole cells of size step in length; one more when the rest exceeds half a
// step, never fewer than one and never more than a million.
int cells(float length, float step) {
  const double whole = std::floor(double(length) / step);
  if (!(whole < 1e6)) return 1000000;
  int c = static_cast<int>(whole);
  if (length - float(c) * step > step / 2) ++c;
  return std::max(c, 1);
}

}  // namespace

ScanBox scan_box(int method, float offset, float hstep, float vstep, float left, float bottom,
                 float right, float top) {
  ScanBox s;
  const float margin = 4 * offset;
  if (method == 2) {
    const float w = right - left, h = top - bottom;
    s.columns = cells(w, hstep);
    s.column_width = w / float(s.columns);
    s.rows = cells(h, vstep);
    s.row_height = h / float(s.rows);
    const int k = static_cast<int>(margin / s.column_width) + 2;
    s.columns += k;
    s.left = left - float(k) * s.column_width;
    s.right = right + 299;
    const int r = static_cast<int>(margin / s.row_height) + 1;
    s.rows += 2 * r;
    s.bottom = bottom - float(r) * s.row_height;
    s.top = top + float(r) * s.row_height;
  } else {
    s.left = left - margin;
    s.bottom = bottom - margin;
    s.right = right + margin + 299;
    s.top = top + margin;
  }
  return s;
}

bool strip_removal(const Poly& p, float m, Poly& out) {
  out.clear();
  Poly a, b;
  if (!offset_in(m / 2, p, a)) return false;
  flip(a);
  if (!offset_out(m / 2 + 0.1f, a, b)) return false;
  flip(b);
  // Walk p; where b crosses it a strip was cut off, and the walk follows b
  // from that crossing to the next one.
  const SegIndex index(b);
  const int nb = b.n(), np = p.n();
  const int limit = 5 * np + 10;
  bool on_b = false;
  int joined = 0;
  for (int i = 0; i + 1 < np; ++i) {
    float cx = 0, cy = 0;
    int j = -1;
    const float l = std::min(p.x[i], p.x[i + 1]), r = std::max(p.x[i], p.x[i + 1]);
    const float bo = std::min(p.y[i], p.y[i + 1]), t = std::max(p.y[i], p.y[i + 1]);
    for (int s : index.near(l, bo, r, t)) {
      if (std::max(b.x[s], b.x[s + 1]) < l || std::min(b.x[s], b.x[s + 1]) > r ||
          std::max(b.y[s], b.y[s + 1]) < bo || std::min(b.y[s], b.y[s + 1]) > t)
        continue;
      if (geo_linex(0, p.x[i], p.y[i], p.x[i + 1], p.y[i + 1], b.x[s], b.y[s], b.x[s + 1],
                    b.y[s + 1], &cx, &cy) == 1) {
        j = s;
        break;
      }
    }
    if (j < 0) {
      if (!on_b) out.add(p.x[i], p.y[i]);
    } else if (!on_b) {
      out.add(p.x[i], p.y[i]);
      out.add(cx, cy);
      on_b = true;
      joined = j;
    } else {
      // b's points after the joining segment's start up to point j, going
      // round b's closing point when the strip spans it.
      for (int q = joined + 1; q != j + 1; ++q) {
        if (q >= nb - 1) q = 0;
        out.add(b.x[q], b.y[q]);
        if (q == j || out.n() > limit) break;
      }
      out.add(cx, cy);
      on_b = false;
    }
    if (out.n() > limit) return false;
  }
  if (out.empty()) return false;
  out.add(out.x[0], out.y[0]);
  return true;
}

bool in_box(const float* x, const float* y, int n, float l, float b, float r, float t) {
  for (int i = 0; i + 1 < n; ++i) {
    const float sl = std::min(x[i], x[i + 1]), sr = std::max(x[i], x[i + 1]);
    const float sb = std::min(y[i], y[i + 1]), st = std::max(y[i], y[i + 1]);
    if (!(sl <= r && l <= sr && sb <= t && b <= st)) continue;
    for (int e = i; e <= i + 1; ++e)
      if (x[e] >= l && x[e] <= r && y[e] >= b && y[e] <= t) return true;
    const float edges[4][4] = {{l, b, r, b}, {r, b, r, t}, {l, t, r, t}, {l, b, l, t}};
    for (const auto& g : edges) {
      float cx, cy;
      if (geo_linex(0, x[i], y[i], x[i + 1], y[i + 1], g[0], g[1], g[2], g[3], &cx, &cy) > 0)
        return true;
    }
  }
  if (n == 1) return x[0] >= l && x[0] <= r && y[0] >= b && y[0] <= t;
  return false;
}

void steps(int method, const ScanBox& box, const Poly& bd, Poly& out) {
  out.clear();
  const float sb = box.bottom, sr = box.right, st = box.top;
  if (method == 1) {
    float l, b, r, t;
    int n = bd.n();
    PARBOX(bd.x.data(), bd.y.data(), &n, &l, &b, &r, &t);
    out.add(r, st);
    out.add(r, sb);
    return;
  }
  const int rows = std::max(box.rows, 1), cols = std::max(box.columns, 1);
  const float rh = box.row_height, cw = box.column_width;
  // The largest x of the boundary within each row, edges included: the
  // first cell from the right that the boundary passes through holds it.
  std::vector<float> most(rows + 1, -1e30f);
  auto row_top = [&](int j) { return st - float(j - 1) * rh; };
  auto row_bottom = [&](int j) { return st - float(j) * rh; };
  for (int i = 0; i + 1 < bd.n() || (bd.n() == 1 && i == 0); ++i) {
    const int i2 = bd.n() == 1 ? i : i + 1;
    const float x1 = bd.x[i], y1 = bd.y[i], x2 = bd.x[i2], y2 = bd.y[i2];
    const float lo = std::min(y1, y2), hi = std::max(y1, y2);
    const int j0 = std::max(1, static_cast<int>(std::floor((st - hi) / rh)));
    const int j1 = std::min(rows, static_cast<int>(std::floor((st - lo) / rh)) + 2);
    for (int j = j0; j <= j1; ++j) {
      const float rb = row_bottom(j), rt = row_top(j);
      if (hi < rb || lo > rt) continue;
      float m;
      if (y1 == y2) {
        m = std::max(x1, x2);
      } else {
        const double ta = (double(rb) - y1) / (double(y2) - y1), tb = (double(rt) - y1) / (double(y2) - y1);
        const double t0 = std::max(0.0, std::min(ta, tb)), t1 = std::min(1.0, std::max(ta, tb));
        if (t0 > t1) continue;
        m = float(std::max(x1 + t0 * (double(x2) - x1), x1 + t1 * (double(x2) - x1)));
      }
      most[j] = std::max(most[j], m);
    }
  }
  const float grid_left = sr - float(cols) * cw;
  for (int j = 1; j <= rows; ++j) {
    float x = grid_left;
    if (most[j] > -1e29f && most[j] >= grid_left) {
      int i = std::max(1, static_cast<int>(std::ceil((sr - most[j]) / cw)));
      const bool leftmost_missed = i == cols && most[j] < grid_left + 0.1f;
      if (i <= cols && !leftmost_missed) x = sr - float(i - 1) * cw;
    }
    out.add(x, row_top(j));
    out.add(x, row_bottom(j));
  }
  clean(out);
}

}  // namespace rem

extern "C" void KNIREM(float* x, float* y, int* n, float* strip, float* out_x, float* out_y,
                       int* out_n, int* fail) {
  rem::Poly out;
  const bool ok = rem::strip_removal(rem::Poly::of(x, y, *n), *strip, out);
  *fail = !(ok && rem::put(out, out_x, out_y, out_n));
  if (*fail) *out_n = 0;
}

extern "C" void STPREM(int* method, float* scan_bottom, float* scan_right, float* scan_top,
                       int* columns, float* column_width, int* rows, float* row_height, float* x,
                       float* y, int* n, float* out_x, float* out_y, int* out_n) {
  rem::ScanBox box;
  box.bottom = *scan_bottom;
  box.right = *scan_right;
  box.top = *scan_top;
  box.columns = *columns;
  box.column_width = *column_width;
  box.rows = *rows;
  box.row_height = *row_height;
  rem::Poly out;
  rem::steps(*method, box, rem::Poly::of(x, y, *n), out);
  rem::put(out, out_x, out_y, out_n);
}

extern "C" void INBOXS(float* x, float* y, int* n, float* left, float* bottom, float* right,
                       float* top, int* hit) {
  *hit = rem::in_box(x, y, *n, *left, *bottom, *right, *top) ? 1 : 0;
}
