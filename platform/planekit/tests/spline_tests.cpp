// The interpolating spline: through every point, smooth, within its
// tolerance of the curve it stands for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "basekit.h"
#include "planekit.h"

namespace {

struct Poly {
  std::vector<float> x, y;
};

Poly spline(const std::vector<float>& x, const std::vector<float>& y, float tol) {
  float *ox = nullptr, *oy = nullptr;
  int n = geo_spline(x.data(), y.data(), int(x.size()), tol, &ox, &oy);
  Poly p;
  if (n > 0) {
    p.x.assign(ox, ox + n);
    p.y.assign(oy, oy + n);
  }
  utl_free(ox);
  utl_free(oy);
  return p;
}

double dist_to_polyline(const Poly& p, double x, double y) {
  double best = 1e30;
  for (size_t i = 0; i + 1 < p.x.size(); ++i) {
    double ax = p.x[i], ay = p.y[i], bx = p.x[i + 1], by = p.y[i + 1];
    double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / l2, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(ax + t * dx - x, ay + t * dy - y));
  }
  return best;
}

// A bevel graph's shape: seven values at 15-degree steps.
const std::vector<float> kX{-45, -30, -15, 0, 15, 30, 45};
const std::vector<float> kY{12, 8, 5.5f, 5, 6, 9, 14};

TEST(Spline, PassesThroughEveryPointInOrder) {
  Poly p = spline(kX, kY, 0.05f);
  ASSERT_GT(p.x.size(), kX.size());
  size_t at = 0;
  for (size_t i = 0; i < kX.size(); ++i) {
    while (at < p.x.size() && !(p.x[at] == kX[i] && p.y[at] == kY[i])) ++at;
    EXPECT_LT(at, p.x.size()) << "point " << i << " missing or out of order";
  }
  EXPECT_EQ(p.x.front(), kX.front());
  EXPECT_EQ(p.y.back(), kY.back());
}

TEST(Spline, KeepsWithinItsToleranceOfTheCurve) {
  // The curve sampled far more finely stands for the curve itself.
  const Poly fine = spline(kX, kY, 1e-5f);
  for (float tol : {0.5f, 0.05f, 0.005f}) {
    SCOPED_TRACE(tol);
    const Poly coarse = spline(kX, kY, tol);
    double worst = 0;
    for (size_t i = 0; i < fine.x.size(); ++i) worst = std::max(worst, dist_to_polyline(coarse, fine.x[i], fine.y[i]));
    EXPECT_LE(worst, tol * 1.05);
    // A tighter tolerance takes more points, never fewer.
    if (tol < 0.5f) EXPECT_GT(coarse.x.size(), spline(kX, kY, tol * 10).x.size());
  }
}

TEST(Spline, StraightPointsGiveAStraightLineAndEdgesAreRefused) {
  Poly p = spline({0, 1, 2, 3}, {0, 2, 4, 6}, 0.01f);
  ASSERT_FALSE(p.x.empty());
  for (size_t i = 0; i < p.x.size(); ++i) EXPECT_NEAR(p.y[i], 2 * p.x[i], 1e-4);
  // Two points: the segment; repeated points are dropped.
  p = spline({0, 0, 5}, {0, 0, 5}, 0.01f);
  EXPECT_EQ(p.x, (std::vector<float>{0, 5}));
  // Fewer than two distinct points, a point that is no number.
  float *ox = reinterpret_cast<float*>(1), *oy = ox;
  const float one[] = {3, 3}, nan[] = {0, NAN};
  EXPECT_EQ(geo_spline(one, one, 2, 0.01f, &ox, &oy), 0);
  EXPECT_EQ(ox, nullptr);
  EXPECT_EQ(geo_spline(nan, nan, 2, 0.01f, &ox, &oy), 0);
  EXPECT_EQ(geo_spline(one, one, 1, 0.01f, &ox, &oy), 0);
}

}  // namespace

namespace {

struct Sample {
  std::vector<double> xy;
  int ok = 0;
};

Sample sample(GEO_BSPLINE* c, double tol) {
  Sample s;
  int n = 0;
  double* p = nullptr;
  s.ok = geo_spl_to_2d_polyline(c, tol, &n, &p);
  if (s.ok) s.xy.assign(p, p + 2 * size_t(n));
  geo_spl_dal_mem(p);
  return s;
}

// A quarter of the unit circle as a rational quadratic: every sampled point
// and every chord's middle lie on the circle within the tolerance.
TEST(BSpline, RationalQuarterCircleKeepsWithinItsTolerance) {
  const double r2 = std::sqrt(0.5);
  const double ctrl[] = {1, 0, 1, 1, 0, 1};
  const double w[] = {1, r2, 1};
  const double knots[] = {0, 0, 0, 1, 1, 1};
  GEO_BSPLINE* c = geo_spl_ctrlpts_to_bspl(2, 2, 1, 0, 0, 3, ctrl, w, 1e-6, 6, knots, 1e-6);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->rational, 1);
  const Sample s = sample(c, 0.001);
  ASSERT_EQ(s.ok, 1);
  const size_t n = s.xy.size() / 2;
  ASSERT_GE(n, 3u);
  EXPECT_NEAR(s.xy[0], 1, 1e-12);
  EXPECT_NEAR(s.xy[2 * n - 1], 1, 1e-12);
  for (size_t k = 0; k < n; ++k) EXPECT_NEAR(std::hypot(s.xy[2 * k], s.xy[2 * k + 1]), 1, 1e-9);
  for (size_t k = 0; k + 1 < n; ++k) {
    const double mx = (s.xy[2 * k] + s.xy[2 * k + 2]) / 2, my = (s.xy[2 * k + 1] + s.xy[2 * k + 3]) / 2;
    EXPECT_LE(1 - std::hypot(mx, my), 0.001);
  }
  // Taken as a plain curve the same points make a parabola, not the circle.
  GEO_BSPLINE* plain = geo_spl_ctrlpts_to_bspl(2, 2, 0, 0, 0, 3, ctrl, w, 1e-6, 6, knots, 1e-6);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->rational, 0);
  plain->t0 = plain->t1 = 0.5;  // an empty range samples the whole curve
  const Sample p = sample(plain, 0.001);
  ASSERT_EQ(p.ok, 1);
  double far = 0;
  for (size_t k = 0; k < p.xy.size() / 2; ++k) far = std::max(far, std::fabs(std::hypot(p.xy[2 * k], p.xy[2 * k + 1]) - 1));
  EXPECT_GT(far, 0.05);
  geo_spl_free_bs(plain);
  geo_spl_free_bs(c);
}

// A cubic over a straight control polygon in (x, y, z) stays on the line;
// a narrowed range starts and ends inside; equal weights make a plain curve.
TEST(BSpline, RangesDimensionsAndEqualWeights) {
  const double ctrl[] = {0, 0, 5, 10, 0, 5, 20, 0, 5, 30, 0, 5};
  const double w[] = {2, 2, 2, 2};
  const double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
  GEO_BSPLINE* c = geo_spl_ctrlpts_to_bspl(3, 3, 1, 0, 0, 4, ctrl, w, 1e-6, 8, knots, 1e-6);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->rational, 0);
  EXPECT_EQ(c->t0, 0);
  EXPECT_EQ(c->t1, 1);
  Sample s = sample(c, 0.01);
  ASSERT_EQ(s.ok, 1);
  for (size_t k = 0; k < s.xy.size() / 2; ++k) EXPECT_NEAR(s.xy[2 * k + 1], 0, 1e-12);
  EXPECT_NEAR(s.xy.front(), 0, 1e-12);
  EXPECT_NEAR(s.xy[s.xy.size() - 2], 30, 1e-12);
  c->t0 = 0.5;
  s = sample(c, 0.01);
  ASSERT_EQ(s.ok, 1);
  EXPECT_NEAR(s.xy.front(), 15, 1e-9);
  EXPECT_NEAR(s.xy[s.xy.size() - 2], 30, 1e-12);
  EXPECT_EQ(sample(c, 0).ok, 0);
  EXPECT_EQ(sample(nullptr, 0.01).ok, 0);
  geo_spl_free_bs(c);
}

TEST(BSpline, CurvesThatCannotBeBuiltAreRefused) {
  const double ctrl[] = {0, 0, 10, 0, 20, 5};
  const double w[] = {1, 1, 1};
  const double nan = std::nan("");
  struct Case {
    const char* what;
    int degree, dimension, n, nknots;
    std::vector<double> knots, weights, points;
  } cases[] = {
      {"knots going back", 2, 2, 3, 6, {0, 0, 0, 1, 0.5, 1}, {1, 1, 1}, {}},
      {"a weight of 0", 2, 2, 3, 6, {0, 0, 0, 1, 1, 1}, {1, 0, 1}, {}},
      {"a negative weight", 2, 2, 3, 6, {0, 0, 0, 1, 1, 1}, {1, -1, 1}, {}},
      {"a knot count that does not fit", 2, 2, 3, 5, {0, 0, 0, 1, 1, 1}, {1, 1, 1}, {}},
      {"too few points for the degree", 3, 2, 3, 7, {0, 0, 0, 0, 1, 1, 1}, {1, 1, 1}, {}},
      {"an empty domain", 2, 2, 3, 6, {0, 0, 0, 0, 0, 0}, {1, 1, 1}, {}},
      {"a knot that is not a number", 2, 2, 3, 6, {0, 0, 0, nan, 1, 1}, {1, 1, 1}, {}},
      {"a point that is not finite", 2, 2, 3, 6, {0, 0, 0, 1, 1, 1}, {1, 1, 1}, {0, 0, 1e308 * 10, 0, 20, 5}},
      {"dimension 4", 2, 4, 3, 6, {0, 0, 0, 1, 1, 1}, {1, 1, 1}, {}},
  };
  for (const Case& c : cases) {
    const double* pts = c.points.empty() ? ctrl : c.points.data();
    EXPECT_EQ(geo_spl_ctrlpts_to_bspl(c.degree, c.dimension, 1, 0, 0, c.n, pts, c.weights.data(), 1e-6, c.nknots,
                                      c.knots.data(), 1e-6),
              nullptr)
        << c.what;
  }
  // A knot a hair below the one before it is taken as equal to it.
  const double close[] = {0, 0, 0, 1, 1 - 1e-9, 1};
  GEO_BSPLINE* c = geo_spl_ctrlpts_to_bspl(2, 2, 1, 0, 0, 3, ctrl, w, 1e-6, 6, close, 1e-6);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->knots[4], 1);
  geo_spl_free_bs(c);
  geo_spl_free_bs(nullptr);
  geo_spl_dal_mem(nullptr);
}

}  // namespace
