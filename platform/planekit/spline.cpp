// Interpolating splines as polylines. The curve through the points is a
// natural cubic spline in the chord-length parameter: x(t) and y(t) are cubic
// on each piece between two given points, with continuous first and second
// derivatives and no curvature at the two ends. The polyline keeps every
// given point and adds, on each piece, equal parameter steps short enough
// that no chord lies farther than the tolerance from the curve.
#include <algorithm>
#include <cmath>
#include <vector>

#include "basekit.h"
#include "planekit.h"
#include "planekit_internal.h"

namespace {

// Second derivatives of a natural cubic spline through (t[i], v[i]).
std::vector<double> natural_moments(const std::vector<double>& t, const std::vector<double>& v) {
  const size_t n = t.size();
  std::vector<double> m(n, 0.0);
  if (n < 3) return m;
  // Tridiagonal system of the inner moments, solved by elimination.
  std::vector<double> diag(n, 0.0), rhs(n, 0.0);
  for (size_t i = 1; i + 1 < n; ++i) {
    const double h0 = t[i] - t[i - 1], h1 = t[i + 1] - t[i];
    diag[i] = 2 * (h0 + h1);
    rhs[i] = 6 * ((v[i + 1] - v[i]) / h1 - (v[i] - v[i - 1]) / h0);
  }
  for (size_t i = 2; i + 1 < n; ++i) {
    const double sub = t[i] - t[i - 1];
    const double f = sub / diag[i - 1];
    diag[i] -= f * sub;
    rhs[i] -= f * rhs[i - 1];
  }
  for (size_t i = n - 2; i >= 1; --i) {
    const double sup = t[i + 1] - t[i];
    m[i] = (rhs[i] - sup * m[i + 1]) / diag[i];
  }
  return m;
}

double piece_value(double a, double b, double v0, double v1, double m0, double m1, double h) {
  return a * v0 + b * v1 + ((a * a * a - a) * m0 + (b * b * b - b) * m1) * h * h / 6.0;
}

}  // namespace

extern "C" int geo_spline(const float* x, const float* y, int n, float tol, float** ox, float** oy) {
  if (ox) *ox = nullptr;
  if (oy) *oy = nullptr;
  if (!x || !y || !ox || !oy || n < 2) return 0;
  if (!(tol > 0)) tol = 0.01f;
  // Points that repeat the one before them add no piece.
  std::vector<double> px, py;
  for (int i = 0; i < n; ++i) {
    if (!std::isfinite(x[i]) || !std::isfinite(y[i])) return 0;
    if (!px.empty() && std::hypot(x[i] - px.back(), y[i] - py.back()) <= 1e-9) continue;
    px.push_back(x[i]);
    py.push_back(y[i]);
  }
  const size_t k = px.size();
  if (k < 2) return 0;
  std::vector<double> t(k, 0.0);
  for (size_t i = 1; i < k; ++i) t[i] = t[i - 1] + std::hypot(px[i] - px[i - 1], py[i] - py[i - 1]);
  const std::vector<double> mx = natural_moments(t, px), my = natural_moments(t, py);

  std::vector<float> rx, ry;
  rx.push_back(float(px[0]));
  ry.push_back(float(py[0]));
  for (size_t i = 0; i + 1 < k; ++i) {
    const double h = t[i + 1] - t[i];
    // The second derivative is linear on the piece: its largest size is at
    // an end. A chord of parameter length s lies within s^2 / 8 times it of
    // the curve.
    const double curv = std::max(std::hypot(mx[i], my[i]), std::hypot(mx[i + 1], my[i + 1]));
    int steps = 1;
    if (curv > 0) steps = int(std::ceil(h * std::sqrt(curv / (8.0 * tol))));
    steps = std::clamp(steps, 1, GEO_SPLINE_MAX_STEPS);
    for (int s = 1; s < steps; ++s) {
      const double b = double(s) / steps, a = 1 - b;
      rx.push_back(float(piece_value(a, b, px[i], px[i + 1], mx[i], mx[i + 1], h)));
      ry.push_back(float(piece_value(a, b, py[i], py[i + 1], my[i], my[i + 1], h)));
    }
    rx.push_back(float(px[i + 1]));
    ry.push_back(float(py[i + 1]));
  }
  const size_t m = rx.size();
  auto* bx = static_cast<float*>(pk_mem::g_malloc(m * sizeof(float)));
  auto* by = static_cast<float*>(pk_mem::g_malloc(m * sizeof(float)));
  if (!bx || !by) {
    if (bx) pk_mem::g_free(bx);
    if (by) pk_mem::g_free(by);
    NoMem("geo_spline");
    return 0;
  }
  std::copy(rx.begin(), rx.end(), bx);
  std::copy(ry.begin(), ry.end(), by);
  *ox = bx;
  *oy = by;
  return int(m);
}
