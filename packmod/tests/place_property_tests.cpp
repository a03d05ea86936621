// Seeded drops among random parts: whatever the check answers, a part that
// is let stay overlaps nothing, and a refused part stays where it was.
#include <random>

#include "nest_test_util.h"

namespace {

// Signed distance from p to the line of a->b, scaled to length.
double side_of(RealPoint a, RealPoint b, RealPoint p) {
  const double ex = double(b.x) - a.x, ey = double(b.y) - a.y, L = std::hypot(ex, ey);
  return L > 0 ? (ex * (double(p.y) - a.y) - ey * (double(p.x) - a.x)) / L : 0;
}

// Depth of p inside the closed polygon (0 when outside or on it).
double depth_inside(RealPoint p, const std::vector<RealPoint>& poly) {
  bool in = false;
  double best = 1e30;
  for (size_t i = 0; i + 1 < poly.size(); ++i) {
    const RealPoint a = poly[i], b = poly[i + 1];
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    best = std::min(best, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
  }
  return in ? best : 0;
}

// Does a vertex of a lie more than tol inside b?
bool vertex_inside(const std::vector<RealPoint>& a, const std::vector<RealPoint>& b, double tol) {
  for (const RealPoint& p : a)
    if (depth_inside(p, b) > tol) return true;
  return false;
}

// Do edges of a and b cross, each reaching more than tol past the other?
bool edges_cross(const std::vector<RealPoint>& a, const std::vector<RealPoint>& b, double tol) {
  for (size_t i = 0; i + 1 < a.size(); ++i)
    for (size_t j = 0; j + 1 < b.size(); ++j) {
      const double d1 = side_of(a[i], a[i + 1], b[j]), d2 = side_of(a[i], a[i + 1], b[j + 1]);
      const double e1 = side_of(b[j], b[j + 1], a[i]), e2 = side_of(b[j], b[j + 1], a[i + 1]);
      if (d1 * d2 < 0 && e1 * e2 < 0 && std::min(std::fabs(d1), std::fabs(d2)) > tol &&
          std::min(std::fabs(e1), std::fabs(e2)) > tol)
        return true;
    }
  return false;
}

bool overlap(const std::vector<RealPoint>& a, const std::vector<RealPoint>& b, double tol) {
  return vertex_inside(a, b, tol) || vertex_inside(b, a, tol) || edges_cross(a, b, tol);
}

std::vector<RealPoint> random_poly(std::mt19937& rng, float r) {
  std::uniform_real_distribution<float> U(0, 1);
  const int n = 3 + int(U(rng) * 9);
  std::vector<float> ang(static_cast<size_t>(n), 0.0f);
  for (float& a : ang) a = U(rng) * 6.2831853f;
  std::sort(ang.begin(), ang.end());
  const bool star = U(rng) < 0.5f;
  std::vector<RealPoint> pts;
  for (float a : ang) {
    const float s = star ? 0.4f + 0.6f * U(rng) : 1.0f;
    pts.push_back({s * r * std::cos(a), s * r * std::sin(a)});
  }
  pts.push_back(pts.front());
  return pts;
}

std::vector<RealPoint> placed_outline(int i, int k) {
  RealPoint* p = nullptr;
  const int n = ord_getpin(i, k, &p);
  std::vector<RealPoint> out(p, p + (p ? n : 0));
  utl_free(p);
  return out;
}

class PlaceCheckProperty : public nesttest::NestOrderTest {};

TEST_F(PlaceCheckProperty, KeptPartsOverlapNothingAndRefusedPartsStay) {
  std::mt19937 rng(1217);
  std::uniform_real_distribution<float> U(0, 1);
  // Placed parts on a grid of pitch 40, a part with a 30 x 30 hole among them.
  const int holed = add_part({nesttest::square_pts(-25, -25, 50, 50), nesttest::square_pts(-15, -15, 30, 30)});
  for (int k = 0; k < 40; ++k) {
    const float x = 40 + 40 * float(k % 8), y = 40 + 40 * float(k / 8);
    if (k == 19) {
      place(holed, x + 20, y);
      continue;
    }
    place(add_part({random_poly(rng, 8 + 8 * U(rng))}), x, y);
  }
  const int np = ord_inq_nparts();
  int kept = 0, refused = 0, in_hole = 0;
  for (int iter = 0; iter < 300; ++iter) {
    const std::vector<RealPoint> shape = random_poly(rng, 3 + 6 * U(rng));
    const int u = add_part({shape});
    const float x0 = 20 + 340 * U(rng), y0 = 20 + 200 * U(rng), a0 = U(rng) * 3;
    const int n = place(u, x0, y0, a0);
    drive(n, shape);
    const int mode = 1 + iter % 3;
    const float dir = U(rng) * 6.2831853f;
    int out1 = 0, out2 = 0;
    n_place_check(0, mode, 0, std::cos(dir), std::sin(dir), 0, &out1, &out2);
    if (out1 != 1 || out2 != 0) {
      ++refused;
      ASSERT_EQ(ord_xin(n - 1), x0) << iter;
      ASSERT_EQ(ord_yin(n - 1), y0) << iter;
      ASSERT_EQ(ord_get_angin(n - 1), a0) << iter;
      ASSERT_EQ(ord_inq_intin(n - 1), 0) << iter;
    } else {
      ++kept;
      RealPoint* d = nullptr;
      const int nd = ord_getdrv(&d);
      const std::vector<RealPoint> drv(d, d + nd);
      utl_free(d);
      const int host = ord_inq_intin(n - 1);
      for (int q = 0; q < np; ++q) {
        if (q + 1 == host) {
          ++in_hole;
          const std::vector<RealPoint> hole = placed_outline(q, ord_inq_intdrv());
          for (const RealPoint& p : drv) ASSERT_GT(depth_inside(p, hole), 0.0) << iter;
          ASSERT_FALSE(vertex_inside(hole, drv, 0.002) || edges_cross(drv, hole, 0.002)) << iter;
          continue;
        }
        ASSERT_FALSE(overlap(drv, placed_outline(q, 0), 0.002)) << "case " << iter << " against " << q;
      }
    }
    getCurOrder()->deleteNPart(n - 1);
  }
  EXPECT_GT(kept, 30);
  EXPECT_GT(refused, 30);
  EXPECT_GT(in_hole, 0);
}

}  // namespace
