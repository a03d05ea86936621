// Paving: pitches and counts by hand, the matrix order and limits, circle
// packing, and paved layouts checked by an independent polygon test.
#include <gtest/gtest.h>

#include <cmath>

#include "pave_kernel.h"

namespace pv = packmod::pave;

namespace {

pv::Poly rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Mitred outward offset of a convex counter-clockwise polygon.
pv::Poly grow(const pv::Poly& p, double d) {
  const size_t n = p.size();
  pv::Poly r(n);
  for (size_t i = 0; i < n; ++i) {
    const pv::Pt a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
    auto normal = [](pv::Pt u, pv::Pt v) {
      const double l = std::hypot(v.x - u.x, v.y - u.y);
      return pv::Pt{(v.y - u.y) / l, -(v.x - u.x) / l};
    };
    const pv::Pt n1 = normal(a, b), n2 = normal(b, c);
    // b + d * (n1 + n2) / (1 + n1.n2)
    const double k = d / (1 + n1.x * n2.x + n1.y * n2.y);
    r[i] = {b.x + k * (n1.x + n2.x), b.y + k * (n1.y + n2.y)};
  }
  return r;
}

pv::Shape grow(const pv::Shape& s, double d) {
  pv::Shape r;
  for (const auto& p : s) r.push_back(grow(p, d));
  return r;
}

// Independent check: segment distances between two polygons and containment.
double seg_dist(pv::Pt p, pv::Pt a, pv::Pt b) {
  const double vx = b.x - a.x, vy = b.y - a.y;
  double t = ((p.x - a.x) * vx + (p.y - a.y) * vy) / (vx * vx + vy * vy);
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - a.x - t * vx, p.y - a.y - t * vy);
}
bool crosses(pv::Pt a, pv::Pt b, pv::Pt c, pv::Pt d) {
  auto o = [](pv::Pt p, pv::Pt q, pv::Pt r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
  return o(a, b, c) * o(a, b, d) < 0 && o(c, d, a) * o(c, d, b) < 0;
}
bool in_poly(pv::Pt p, const pv::Poly& q) {
  int w = 0;
  for (size_t i = 0; i < q.size(); ++i) {
    const pv::Pt a = q[i], b = q[(i + 1) % q.size()];
    if (a.y <= p.y && b.y > p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) > 0) ++w;
    if (a.y > p.y && b.y <= p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) < 0) --w;
  }
  return w != 0;
}
// Smallest gap between two shapes; -1 when they cross or one holds the other.
double gap(const pv::Shape& s, const pv::Shape& t) {
  double g = 1e18;
  for (const auto& a : s)
    for (const auto& b : t) {
      for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j) {
          const pv::Pt a0 = a[i], a1 = a[(i + 1) % a.size()], b0 = b[j], b1 = b[(j + 1) % b.size()];
          if (crosses(a0, a1, b0, b1)) return -1;
          g = std::min({g, seg_dist(a0, b0, b1), seg_dist(b0, a0, a1)});
        }
      if (in_poly(a[0], b) || in_poly(b[0], a)) return -1;
    }
  return g;
}

const pv::Shape kRect = {rect(0, 0, 100, 50)};
// A turned pair: a right triangle and its half turn, 10 apart along x.
const pv::Shape kPair = {{{0, 0}, {100, 0}, {0, 50}}, {{110, 50}, {10, 50}, {110, 0}}};

TEST(PaveServices, PitchesByHand) {
  // 100 x 50 at part distance 5: the drive box plus the pitch margin.
  for (int prio : {1, 2}) {
    const pv::PaveHit h = pv::PAVHIT(prio, 0, 1, 0, 0, grow(kRect, 5), kRect, 0, 0);
    EXPECT_NEAR(h.along, 105.011, 1e-6) << prio;
    EXPECT_NEAR(h.across, 55.011, 1e-6) << prio;
    EXPECT_NEAR(h.xmin, -5, 1e-9);
    EXPECT_NEAR(h.ymax, 55, 1e-9);
  }
  // Extra gaps add to both pitches.
  const pv::PaveHit g = pv::PAVHIT(1, 0, 1, 2, 3, grow(kRect, 5), kRect, 0, 0);
  EXPECT_NEAR(g.along, 107.011, 1e-6);
  EXPECT_NEAR(g.across, 58.011, 1e-6);
  // The pair: along, the pair's own box grown by 5; across, the grown
  // hypotenuse of the lower triangle (50x + 100y = 5000 + 5 * |(50, 100)|)
  // meets the upper copy's corner at x = 0.
  const pv::PaveHit p = pv::PAVHIT(1, 0, 1, 0, 0, grow(kPair, 5), kPair, 0, 0);
  EXPECT_NEAR(p.along, 115.011, 1e-6);
  EXPECT_NEAR(p.across, 50 + 5 * std::sqrt(12500.0) / 100 + 0.011, 1e-6);
  // A quarter turn swaps the pitches of the rectangle.
  const pv::PaveHit q = pv::PAVHIT(1, 1, 0, 0, 0, grow(kRect, 5), kRect, 0, 0);
  EXPECT_NEAR(q.along, 55.011, 1e-6);
  EXPECT_NEAR(q.across, 105.011, 1e-6);
  // Copies that never meet: no pitch.
  bool found = true;
  EXPECT_EQ(pv::PAVDIS(0, 1, 1000, grow(kRect, 5), kRect, &found), 0);
  EXPECT_FALSE(found);
}

TEST(PaveServices, CountsFromTheCursor) {
  const pv::PaveHit h = pv::PAVHIT(1, 0, 1, 0, 0, grow(kRect, 5), kRect, 0, 0);
  struct Case {
    double cx, cy;
    int cols, rows;
    bool left, down;
  } cases[] = {
      {50, 20, 1, 1, false, false},     // inside the part's own box
      {400, 200, 3, 3, false, false},   // 295 / 105.011 and 145 / 55.011
      {-300, 0, 3, 1, true, false},     // leftwards: 1 - trunc(-295 / 105.011)
      {0, -130, 1, 3, false, true},     // downwards
  };
  for (const auto& c : cases) {
    double pa = h.along, pc = h.across;
    int cols = 0, rows = 0;
    pv::n_pave_counts(1, 0, 1, h, 0, 0, c.cx, c.cy, &pa, &pc, &cols, &rows);
    EXPECT_EQ(cols, c.cols) << c.cx << "," << c.cy;
    EXPECT_EQ(rows, c.rows) << c.cx << "," << c.cy;
    EXPECT_EQ(pa < 0, c.left);
    EXPECT_EQ(pc < 0, c.down);
  }
  // A zero pitch cannot count: one column.
  double pa = 0, pc = 55;
  int cols = 0, rows = 0;
  pv::n_pave_counts(1, 0, 1, h, 0, 0, 900, 0, &pa, &pc, &cols, &rows);
  EXPECT_EQ(cols, 1);
}

TEST(PaveKernel, MatrixOrderLimitAndStagger) {
  pv::PaveMatrix m;
  m.along = 10, m.across = 20, m.cols = 3, m.rows = 3, m.limit = 2;
  auto all = [](double, double) { return true; };
  auto c = pv::PAVADD(m, 0, 0, all);
  ASSERT_EQ(c.size(), 2u);  // column 1, rows 2 and 3
  EXPECT_EQ(c[0].x, 0);
  EXPECT_EQ(c[0].y, 20);
  EXPECT_EQ(c[1].y, 40);
  m.limit = 0;
  EXPECT_TRUE(pv::PAVADD(m, 0, 0, all).empty());
  m.limit = -1;
  EXPECT_EQ(pv::PAVADD(m, 0, 0, all).size(), 8u);
  // Copies left of x = 0 are skipped; staggered rows add columns to the left.
  m.cols = 2, m.rows = 2, m.stagger = 5;
  c = pv::PAVADD(m, 12, 0, all);
  for (const auto& p : c) EXPECT_GE(12 + p.x, 0);
  bool left = false;
  for (const auto& p : c) left = left || p.x < 0;
  EXPECT_TRUE(left);
  // Negative pitch across lays rows downwards.
  m.stagger = 0, m.across = -20;
  c = pv::PAVADD(m, 0, 100, all);
  EXPECT_EQ(c[0].y, -20);
}

TEST(PaveKernel, CopyLimitFromTheQuantity) {
  struct Case {
    int cols, rows, waiting, plates, heads, n;
  } cases[] = {{3, 3, 100, 1, 1, 8}, {3, 3, 5, 1, 1, 5}, {3, 3, 9, 2, 1, 4}, {3, 3, 9, 1, 2, 4}, {1, 1, 9, 1, 1, 0},
               {4, 4, 0, 1, 1, 0}};
  for (const auto& c : cases) EXPECT_EQ(pv::PAVUP(c.cols, c.rows, c.waiting, c.plates, c.heads), c.n);
}

TEST(PaveKernel, CirclesReachTheHexagonalCount) {
  // 1000 x 1000, 100 across: 11 rows of 10 and 9 alternately = 105 > 100.
  pv::CirclePack p = pv::pave_circles(1000, 1000, 100);
  EXPECT_TRUE(p.hex);
  EXPECT_EQ(p.centres.size(), 105u);
  for (size_t i = 0; i < p.centres.size(); ++i) {
    const auto a = p.centres[i];
    EXPECT_GE(a.x, 50 - 1e-9);
    EXPECT_LE(a.x, 950 + 1e-9);
    EXPECT_LE(a.y, 950 + 1e-9);
    for (size_t j = i + 1; j < p.centres.size(); ++j)
      EXPECT_GE(std::hypot(a.x - p.centres[j].x, a.y - p.centres[j].y), 100 - 1e-6);
  }
  // Where the staggered rows gain nothing the square packing stays.
  p = pv::pave_circles(200, 200, 100);
  EXPECT_FALSE(p.hex);
  EXPECT_EQ(p.centres.size(), 4u);
  // A plate too low for two square rows takes a staggered second row.
  p = pv::pave_circles(250, 190, 100);
  EXPECT_TRUE(p.hex);
  EXPECT_EQ(p.centres.size(), 4u);
  EXPECT_TRUE(pv::pave_circles(50, 50, 100).centres.empty());
}

// Paves of the rectangle and of the pair around an obstacle: every copy on
// the plate and at least the part distance from every other copy and part.
TEST(PaveKernel, PavedCopiesNeverOverlap) {
  const double dist = 5, W = 1000, H = 600;
  for (int which = 0; which < 2; ++which) {
    const pv::Shape& part = which ? kPair : kRect;
    const pv::Shape drive = grow(part, dist);
    const pv::Shape obstacle = {{{400, 200}, {600, 230}, {560, 420}, {420, 380}}};
    pv::Obstacles obs;
    obs.add(obstacle);
    const double x0 = 10, y0 = 10;
    for (int prio : {1, 2}) {
      const pv::PaveHit h = pv::PAVHIT(prio, 0, 1, 0, 0, drive, part, 0, 0);
      pv::PaveMatrix m;
      m.along = h.along, m.across = h.across, m.cols = 12, m.rows = 12;
      auto copies = pv::PAVADD(m, x0, y0, [&](double dx, double dy) {
        return !pv::PAVSET(pv::moved(drive, x0 + dx, y0 + dy), 0, 0, W, H, &obs);
      });
      std::vector<pv::Shape> laid = {pv::moved(part, x0, y0)};
      for (const auto& c : copies) laid.push_back(pv::moved(part, x0 + c.x, y0 + c.y));
      EXPECT_GT(laid.size(), 30u);
      for (size_t i = 0; i < laid.size(); ++i) {
        for (const auto& p : laid[i])
          for (const auto& q : p) {
            EXPECT_GE(q.x, dist - 1e-6);
            EXPECT_LE(q.y, H - dist + 1e-6);
          }
        EXPECT_GE(gap(laid[i], obstacle), dist - 0.02) << which << " copy " << i;
        for (size_t j = i + 1; j < laid.size(); ++j) ASSERT_GE(gap(laid[i], laid[j]), dist - 0.02) << i << "," << j;
      }
    }
  }
}

}  // namespace
