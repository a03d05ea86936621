// The interpolating spline: through every point, smooth, within its
// tolerance of the curve it stands for.
#include <gtest/gtest.h>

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
