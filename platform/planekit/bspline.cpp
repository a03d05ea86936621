// B-spline curves (plain or rational): built from control points, weights
// and knots, evaluated with de Boor's algorithm and sampled into polylines
// whose chords keep within a tolerance of the curve.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "planekit.h"
#include "planekit_internal.h"

namespace {

constexpr int kMaxDepth = 24;

double* copy_of(const std::vector<double>& v) {
  auto* p = static_cast<double*>(pk_mem::g_malloc(std::max<size_t>(v.size(), 1) * sizeof(double)));
  if (p && !v.empty()) std::memcpy(p, v.data(), v.size() * sizeof(double));
  return p;
}

struct Eval {
  const GEO_BSPLINE& c;
  std::vector<double> hx, hy, hw;

  explicit Eval(const GEO_BSPLINE& curve)
      : c(curve), hx(size_t(curve.degree) + 1), hy(size_t(curve.degree) + 1), hw(size_t(curve.degree) + 1) {}

  void at(double t, double* x, double* y) {
    const int p = c.degree;
    const size_t n = size_t(c.ncontrol);
    const double* U = c.knots;
    // Span k with U[k] <= t < U[k+1], kept within p .. n-1.
    size_t k = size_t(std::upper_bound(U + p, U + n, t) - U);
    k = k == 0 ? 0 : k - 1;
    k = std::clamp<size_t>(k, size_t(p), n - 1);
    while (k > size_t(p) && !(U[k] < U[k + 1])) --k;  // the end parameter: the last span that is not empty
    for (int j = 0; j <= p; ++j) {
      const size_t i = k - size_t(p) + size_t(j);
      const double w = c.weights[i];
      hx[size_t(j)] = c.control[2 * i] * w;
      hy[size_t(j)] = c.control[2 * i + 1] * w;
      hw[size_t(j)] = w;
    }
    for (int r = 1; r <= p; ++r) {
      for (int j = p; j >= r; --j) {
        const size_t i = k - size_t(p) + size_t(j);
        const double den = U[i + size_t(p) - size_t(r) + 1] - U[i];
        const double a = den > 0 ? (t - U[i]) / den : 0;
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
  const double dx = bx - ax, dy = by - ay;
  const double len = std::hypot(dx, dy);
  if (len < 1e-12) return std::hypot(px - ax, py - ay);
  return std::fabs((px - ax) * dy - (py - ay) * dx) / len;
}

// Adds the points after (ta, a) up to (tb, b), splitting where the curve
// leaves the chord by more than tol.
bool refine(Eval& e, double ta, double ax, double ay, double tb, double bx, double by, double tol, int depth,
            std::vector<double>* out) {
  const double tm = 0.5 * (ta + tb);
  double mx, my, q1x, q1y, q3x, q3y;
  e.at(tm, &mx, &my);
  e.at(0.5 * (ta + tm), &q1x, &q1y);
  e.at(0.5 * (tm + tb), &q3x, &q3y);
  const double dev = std::max({deviation(ax, ay, bx, by, mx, my), deviation(ax, ay, bx, by, q1x, q1y),
                               deviation(ax, ay, bx, by, q3x, q3y)});
  if (dev > tol && depth < kMaxDepth) {
    return refine(e, ta, ax, ay, tm, mx, my, tol, depth + 1, out) &&
           refine(e, tm, mx, my, tb, bx, by, tol, depth + 1, out);
  }
  if (out->size() / 2 >= GEO_SPL_MAX_POINTS) return false;
  out->push_back(bx);
  out->push_back(by);
  return true;
}

}  // namespace

extern "C" GEO_BSPLINE* geo_spl_ctrlpts_to_bspl(int degree, int dimension, int rational, int closed, int periodic,
                                                int ncontrol, const double* control, const double* weights,
                                                double weight_tol, int nknots, const double* knots,
                                                double knot_tol) {
  if (!control || !knots || degree < 1 || (dimension != 2 && dimension != 3)) return nullptr;
  if (ncontrol < degree + 1 || ncontrol > GEO_SPL_MAX_CONTROL) return nullptr;
  if (nknots != ncontrol + degree + 1) return nullptr;
  if (!(weight_tol >= 0) || !(knot_tol >= 0)) return nullptr;
  const size_t n = size_t(ncontrol);
  std::vector<double> pts(2 * n), w(n, 1.0), u(static_cast<size_t>(nknots));
  for (size_t i = 0; i < n; ++i) {
    pts[2 * i] = control[i * size_t(dimension)];
    pts[2 * i + 1] = control[i * size_t(dimension) + 1];
    if (!std::isfinite(pts[2 * i]) || !std::isfinite(pts[2 * i + 1])) return nullptr;
  }
  bool weighted = false;
  if (rational && weights) {
    for (size_t i = 0; i < n; ++i) {
      if (!std::isfinite(weights[i]) || !(weights[i] > weight_tol)) return nullptr;
      w[i] = weights[i];
      if (std::fabs(weights[i] - weights[0]) > weight_tol) weighted = true;
    }
    if (!weighted) std::fill(w.begin(), w.end(), 1.0);
  }
  for (size_t k = 0; k < u.size(); ++k) {
    double v = knots[k];
    if (!std::isfinite(v)) return nullptr;
    if (k > 0) {
      if (v < u[k - 1] - knot_tol) return nullptr;
      if (v < u[k - 1] + knot_tol) v = u[k - 1];
    }
    u[k] = v;
  }
  const double lo = u[size_t(degree)], hi = u[n];
  if (!(lo < hi)) return nullptr;
  auto* c = static_cast<GEO_BSPLINE*>(pk_mem::g_malloc(sizeof(GEO_BSPLINE)));
  if (!c) return nullptr;
  std::memset(c, 0, sizeof *c);
  c->degree = degree;
  c->closed = closed;
  c->periodic = periodic;
  c->rational = weighted ? 1 : 0;
  c->ncontrol = ncontrol;
  c->nknots = nknots;
  c->control = copy_of(pts);
  c->weights = copy_of(w);
  c->knots = copy_of(u);
  c->t0 = lo;
  c->t1 = hi;
  if (!c->control || !c->weights || !c->knots) {
    geo_spl_free_bs(c);
    return nullptr;
  }
  return c;
}

extern "C" int geo_spl_to_2d_polyline(const GEO_BSPLINE* curve, double tol, int* count, double** points) {
  if (count) *count = 0;
  if (points) *points = nullptr;
  if (!curve || !count || !points || !(tol > 0)) return 0;
  const GEO_BSPLINE& c = *curve;
  const size_t n = size_t(c.ncontrol);
  const double lo = c.knots[c.degree], hi = c.knots[n];
  double t0 = c.t0, t1 = c.t1;
  if (!(t0 < t1) || t0 < lo || t1 > hi) {
    t0 = lo;
    t1 = hi;
  }
  Eval e(c);
  // The parameters to split at: the ends and every distinct knot between them.
  std::vector<double> ts{t0};
  for (int k = 0; k < c.nknots; ++k)
    if (c.knots[k] > ts.back() && c.knots[k] < t1) ts.push_back(c.knots[k]);
  ts.push_back(t1);
  std::vector<double> out;
  double px, py;
  e.at(t0, &px, &py);
  out.push_back(px);
  out.push_back(py);
  for (size_t s = 0; s + 1 < ts.size(); ++s) {
    // Four pieces per span to start with, so that no turn hides between samples.
    for (int q = 0; q < 4; ++q) {
      const double ta = ts[s] + (ts[s + 1] - ts[s]) * q / 4.0;
      const double tb = q == 3 ? ts[s + 1] : ts[s] + (ts[s + 1] - ts[s]) * (q + 1) / 4.0;
      double bx, by;
      e.at(tb, &bx, &by);
      if (!refine(e, ta, px, py, tb, bx, by, tol, 0, &out)) return 0;
      px = bx;
      py = by;
    }
  }
  double* p = copy_of(out);
  if (!p) return 0;
  *points = p;
  *count = int(out.size() / 2);
  return 1;
}

extern "C" void geo_spl_free_bs(GEO_BSPLINE* curve) {
  if (!curve) return;
  pk_mem::g_free(curve->control);
  pk_mem::g_free(curve->weights);
  pk_mem::g_free(curve->knots);
  pk_mem::g_free(curve);
}

extern "C" void geo_spl_dal_mem(void* block) {
  if (block) pk_mem::g_free(block);
}
