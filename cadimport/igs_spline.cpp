// B-spline curves (plain or rational) evaluated with de Boor's algorithm and
// sampled into polylines whose chords keep within a tolerance of the curve.
#include <algorithm>
#include <cmath>

#include "igs_internal.h"

namespace igs {
namespace {

constexpr size_t kMaxPoints = 1000000;
constexpr int kMaxDepth = 24;

struct Curve {
  int p = 0;
  size_t n = 0;
  const std::vector<double>* ctrl = nullptr;
  const std::vector<double>* w = nullptr;
  const std::vector<double>* u = nullptr;
  mutable std::vector<double> hx, hy, hw;

  void eval(double t, double* x, double* y) const {
    const std::vector<double>& U = *u;
    // Span k with U[k] <= t < U[k+1], kept within p .. n-1.
    size_t k = size_t(std::upper_bound(U.begin() + p, U.begin() + long(n), t) - U.begin());
    k = k == 0 ? 0 : k - 1;
    k = std::clamp<size_t>(k, size_t(p), n - 1);
    while (k > size_t(p) && !(U[k] < U[k + 1])) --k;  // the end parameter: last non-empty span
    hx.resize(size_t(p) + 1);
    hy.resize(size_t(p) + 1);
    hw.resize(size_t(p) + 1);
    for (int j = 0; j <= p; ++j) {
      size_t i = k - size_t(p) + size_t(j);
      double wi = w ? (*w)[i] : 1.0;
      hx[size_t(j)] = (*ctrl)[2 * i] * wi;
      hy[size_t(j)] = (*ctrl)[2 * i + 1] * wi;
      hw[size_t(j)] = wi;
    }
    for (int r = 1; r <= p; ++r) {
      for (int j = p; j >= r; --j) {
        size_t i = k - size_t(p) + size_t(j);
        double den = U[i + size_t(p) - size_t(r) + 1] - U[i];
        double a = den > 0 ? (t - U[i]) / den : 0;
        hx[size_t(j)] = (1 - a) * hx[size_t(j) - 1] + a * hx[size_t(j)];
        hy[size_t(j)] = (1 - a) * hy[size_t(j) - 1] + a * hy[size_t(j)];
        hw[size_t(j)] = (1 - a) * hw[size_t(j) - 1] + a * hw[size_t(j)];
      }
    }
    *x = hx[size_t(p)] / hw[size_t(p)];
    *y = hy[size_t(p)] / hw[size_t(p)];
  }
};

double deviation(double ax, double ay, double bx, double by, double px, double py) {
  double dx = bx - ax, dy = by - ay;
  double len = std::hypot(dx, dy);
  if (len < 1e-12) return std::hypot(px - ax, py - ay);
  return std::fabs((px - ax) * dy - (py - ay) * dx) / len;
}

// Adds the points after (ta, a) up to (tb, b), splitting where the curve
// leaves the chord by more than tol.
bool refine(const Curve& c, double ta, double ax, double ay, double tb, double bx, double by, double tol, int depth,
            std::vector<double>* out) {
  double tm = 0.5 * (ta + tb), mx, my;
  c.eval(tm, &mx, &my);
  double q1x, q1y, q3x, q3y;
  c.eval(0.5 * (ta + tm), &q1x, &q1y);
  c.eval(0.5 * (tm + tb), &q3x, &q3y);
  double dev = std::max({deviation(ax, ay, bx, by, mx, my), deviation(ax, ay, bx, by, q1x, q1y),
                         deviation(ax, ay, bx, by, q3x, q3y)});
  if (dev > tol && depth < kMaxDepth) {
    return refine(c, ta, ax, ay, tm, mx, my, tol, depth + 1, out) &&
           refine(c, tm, mx, my, tb, bx, by, tol, depth + 1, out);
  }
  if (out->size() / 2 >= kMaxPoints) return false;
  out->push_back(bx);
  out->push_back(by);
  return true;
}

}  // namespace

bool bspline_polyline(int degree, const std::vector<double>& ctrl, const std::vector<double>* weights,
                      const std::vector<double>& knots, double t0, double t1, double tol,
                      std::vector<double>* out) {
  out->clear();
  size_t n = ctrl.size() / 2;
  if (degree < 1 || n < size_t(degree) + 1 || knots.size() != n + size_t(degree) + 1) return false;
  if (weights && weights->size() != n) return false;
  for (double v : ctrl)
    if (!std::isfinite(v)) return false;
  for (size_t k = 0; k < knots.size(); ++k)
    if (!std::isfinite(knots[k]) || (k > 0 && knots[k] < knots[k - 1])) return false;
  if (weights)
    for (double v : *weights)
      if (!std::isfinite(v) || v <= 0) return false;
  double lo = knots[size_t(degree)], hi = knots[n];
  if (!(lo < hi)) return false;
  if (!(t0 < t1) || t0 < lo || t1 > hi) {
    t0 = lo;
    t1 = hi;
  }
  if (!(tol > 0)) return false;
  Curve c;
  c.p = degree;
  c.n = n;
  c.ctrl = &ctrl;
  c.w = weights;
  c.u = &knots;
  // The parameters to split at: the ends and every distinct knot between them.
  std::vector<double> ts{t0};
  for (double k : knots)
    if (k > ts.back() && k < t1) ts.push_back(k);
  ts.push_back(t1);
  double px, py;
  c.eval(t0, &px, &py);
  out->push_back(px);
  out->push_back(py);
  for (size_t s = 0; s + 1 < ts.size(); ++s) {
    // Four pieces per span to start with, so that no turn hides between samples.
    for (int q = 0; q < 4; ++q) {
      double ta = ts[s] + (ts[s + 1] - ts[s]) * q / 4.0;
      double tb = q == 3 ? ts[s + 1] : ts[s] + (ts[s + 1] - ts[s]) * (q + 1) / 4.0;
      double bx, by;
      c.eval(tb, &bx, &by);
      if (!refine(c, ta, px, py, tb, bx, by, tol, 0, out)) return false;
      px = bx;
      py = by;
    }
  }
  return true;
}

}  // namespace igs
