// Angles, arcs made from angles, arcs broken into points, vectors.
#include <algorithm>
#include <cmath>

#include "planekit_internal.h"

namespace {

constexpr int kMaxChords = 4096;

struct ArcPlan {
  double a0 = 0, step = 0;  // start angle and signed angle per chord
  int chords = 0;
  bool full = false;
};

ArcPlan plan_arc(double r, int dir, double cx, double cy, double sx, double sy, double ex,
                 double ey, double tol) {
  ArcPlan p;
  p.a0 = (sx == cx && sy == cy) ? 0.0 : std::atan2(sy - cy, sx - cx);
  const int d = dir < 0 ? -1 : 1;
  double sw;
  if (dir == 0 || (std::fabs(sx - ex) <= 1e-6 * r && std::fabs(sy - ey) <= 1e-6 * r)) {
    sw = pk::kTwoPi;
    p.full = true;
  } else {
    sw = pk::sweep(p.a0, std::atan2(ey - cy, ex - cx), d);
  }
  if (!(tol > 0) || !std::isfinite(tol)) tol = 0.01;
  double max_step = pk::kPi / 2;
  if (tol < r) max_step = std::min(max_step, 2 * std::acos(1 - tol / r));
  // An arc of damaged values (NaN, infinite) gets one chord.
  const double n = max_step > 0 ? std::ceil(sw / max_step - 1e-9) : double(kMaxChords);
  const int chords = n >= 1 && n <= kMaxChords ? static_cast<int>(n) : (n > kMaxChords ? kMaxChords : 1);
  p.chords = chords;
  p.step = d * sw / chords;
  return p;
}

}  // namespace

extern "C" double geo_angle(int dir, float x0, float y0, float x1, float y1, float x2, float y2) {
  const double ax = static_cast<double>(x1) - x0, ay = static_cast<double>(y1) - y0;
  const double bx = static_cast<double>(x2) - x0, by = static_cast<double>(y2) - y0;
  if ((ax == 0 && ay == 0) || (bx == 0 && by == 0)) return 0.0;
  const double a = pk::norm_angle(std::atan2(ax * by - ay * bx, ax * bx + ay * by));
  if (dir >= 0 || a == 0) return a;
  return pk::kTwoPi - a;
}

extern "C" int geo_defarc(float r, float cx, float cy, double a1, double a2, float* sx, float* sy,
                          float* ex, float* ey) {
  const bool full = a2 - a1 >= pk::kTwoPi - 1e-9;
  const double e = full ? a1 : a2;
  if (sx) *sx = static_cast<float>(cx + r * std::cos(a1));
  if (sy) *sy = static_cast<float>(cy + r * std::sin(a1));
  if (ex) *ex = static_cast<float>(cx + r * std::cos(e));
  if (ey) *ey = static_cast<float>(cy + r * std::sin(e));
  if (full && sx && ex) {
    *ex = *sx;
    *ey = *sy;
  }
  return full ? 0 : 1;
}

extern "C" int geo_brkarc_pts(float r, int dir, float cx, float cy, float sx, float sy, float ex,
                              float ey, float tol, int mode) {
  if (!(r > 0)) return 0;
  const ArcPlan p = plan_arc(r, dir, cx, cy, sx, sy, ex, ey, tol);
  return mode == 0 ? p.chords + 1 : p.chords;
}

extern "C" int geo_brkarc(float r, int dir, float cx, float cy, float sx, float sy, float ex,
                          float ey, float tol, float** pts) {
  if (!pts) return -1;
  *pts = nullptr;
  if (!(r > 0)) return -1;
  const ArcPlan p = plan_arc(r, dir, cx, cy, sx, sy, ex, ey, tol);
  const int n = p.chords + 1;
  float* out = static_cast<float*>(pk_mem::g_malloc(sizeof(float) * 2 * n));
  if (!out) return -1;
  out[0] = sx;
  out[1] = sy;
  for (int k = 1; k < n - 1; ++k) {
    const double a = p.a0 + k * p.step;
    out[2 * k] = static_cast<float>(cx + r * std::cos(a));
    out[2 * k + 1] = static_cast<float>(cy + r * std::sin(a));
  }
  out[2 * (n - 1)] = p.full ? sx : ex;
  out[2 * (n - 1) + 1] = p.full ? sy : ey;
  *pts = out;
  return n;
}

extern "C" int geo_cutcir(int flag, float* x, float* y) {
  if (!x || !y || !pk::is_arc(x[1]) || !(x[2] > 0)) return 0;
  const double r = x[2], cx = x[3], cy = y[3];
  const double sx = x[0], sy = y[0];
  const double a0 = (sx == cx && sy == cy) ? 0.0 : std::atan2(sy - cy, sx - cx);
  const double step = (flag == 0 ? 1 : -1) * pk::kTwoPi / 16;
  for (int k = 0; k < 16; ++k) {
    x[k] = static_cast<float>(cx + r * std::cos(a0 + k * step));
    y[k] = static_cast<float>(cy + r * std::sin(a0 + k * step));
  }
  x[16] = x[0];
  y[16] = y[0];
  return 17;
}

extern "C" double geo_vector(float x1, float y1, float x2, float y2, float* ux, float* uy) {
  const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  const double len = std::hypot(dx, dy);
  if (ux) *ux = len > 0 ? static_cast<float>(dx / len) : 0.0f;
  if (uy) *uy = len > 0 ? static_cast<float>(dy / len) : 0.0f;
  return len;
}

extern "C" double geo_distan(float x1, float y1, float x2, float y2) {
  return std::hypot(static_cast<double>(x2) - x1, static_cast<double>(y2) - y1);
}
