// Contact distance between outlines: hand-computed tables and a seeded
// property test on random outlines.
#include <random>

#include "nest_test_util.h"

using nesttest::circle;
using nesttest::contact;
using nesttest::Ml;
using nesttest::poly;
using nesttest::rect;

namespace {

// The outline turned so that the direction (ux, uy) becomes +x.
Ml turned(const Ml& m, float ux, float uy) {
  Ml out = m;
  geo_rotate(0, 0, uy, ux, m.x.data(), m.y.data(), m.n(), out.x.data(), out.y.data());
  return out;
}

TEST(NestContact, RectangleToRectangleInFourDirections) {
  const Ml a = rect(0, 0, 10, 10);
  struct Case {
    float ux, uy;
    Ml b;
  };
  // B lies 10 away in the direction of travel each time.
  const Case cases[] = {
      {1, 0, rect(20, 2, 30, 8)},
      {-1, 0, rect(-20, 2, -10, 8)},
      {0, 1, rect(2, 20, 8, 30)},
      {0, -1, rect(2, -20, 8, -10)},
  };
  for (const Case& c : cases) {
    const packmod::Contact r = contact(0, turned(a, c.ux, c.uy), turned(c.b, c.ux, c.uy));
    EXPECT_EQ(r.found, 1) << c.ux << "," << c.uy;
    EXPECT_NEAR(r.dist, 9.999f, 1e-4f) << c.ux << "," << c.uy;
  }
}

TEST(NestContact, GapsAndMisses) {
  const Ml a = rect(0, 0, 10, 10);
  struct Case {
    Ml b;
    float dist;
    int found;
  };
  const Case cases[] = {
      {rect(10, 0, 20, 10), 0, 1},                   // touching
      {rect(10.0005f, 0, 20, 10), 0, 1},             // within the clearance
      {rect(20, 0, 30, 10), 9.999f, 1},              // gap 10
      {rect(20, 10.5f, 30, 20), 1000000, 0},         // entirely above
      {rect(-30, 0, -20, 10), 1000000, 0},           // behind
  };
  for (const Case& c : cases) {
    const packmod::Contact r = contact(0, a, c.b);
    EXPECT_EQ(r.found, c.found);
    EXPECT_NEAR(r.dist, c.dist, 1e-4f);
  }
}

TEST(NestContact, ContactElementsAndPositions) {
  // A's right edge (element 1) meets B's lower left corner at height 2 of
  // 10; B's first element is level, so its position is 0.
  int ea = -1, eb = -1, found = 0;
  float pa = -1, pb = -1, d = 0;
  const Ml a = rect(0, 0, 10, 10), b = rect(20, 2, 30, 8);
  std::vector<float> fa = a.flags(), fb = b.flags();
  colide(0, a.x.data(), a.y.data(), a.n(), b.x.data(), b.y.data(), b.n(), fa.data(), fb.data(), &ea, &pa, &eb, &pb,
         &d, &found);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(ea, 1);
  EXPECT_NEAR(pa, 0.2f, 1e-6f);
  EXPECT_EQ(eb, 0);
  EXPECT_EQ(pb, 0.0f);

  // A triangle's tip meets the end of B's last element: the contact passes
  // to element 0 (number 1 by reference). B's first element is switched
  // off, so it cannot be met first.
  Ml tri = poly({{0, -5}, {10, 0}, {0, 5}});
  Ml wedge = poly({{20, 0}, {30, -5}, {30, 5}});
  fa = tri.flags();
  fb = wedge.flags();
  fb[0] = 0;
  int mode = 0, na = tri.n(), nb = wedge.n();
  COLIDE(&mode, tri.x.data(), tri.y.data(), &na, wedge.x.data(), wedge.y.data(), &nb, fa.data(), fb.data(), &ea, &pa,
         &eb, &pb, &d, &found);
  EXPECT_EQ(found, 1);
  EXPECT_NEAR(d, 9.999f, 1e-4f);
  EXPECT_EQ(ea, 2);  // element from point 1, counted from 1
  EXPECT_EQ(pa, 0.0f);
  EXPECT_EQ(eb, 1);
  EXPECT_EQ(pb, 0.0f);
}

TEST(NestContact, FlagZeroRemovesAnElement) {
  const Ml a = rect(0, 0, 10, 10), b = rect(20, 0, 30, 10);
  std::vector<float> fa = a.flags(), fb = b.flags();
  for (float& f : fa) f = 0;
  int ea, eb, found = 1;
  float pa, pb, d = 0;
  colide(0, a.x.data(), a.y.data(), a.n(), b.x.data(), b.y.data(), b.n(), fa.data(), fb.data(), &ea, &pa, &eb, &pb,
         &d, &found);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(d, 1000000.0f);
}

TEST(NestContact, ElementTravelConventions) {
  // Point and segment x = 10 (from y 0 to 10) at height 5.
  EXPECT_DOUBLE_EQ(geo_cxptsg(1, 2, 5, 10, 0, 10, 10), 8);   // the point travels
  EXPECT_DOUBLE_EQ(geo_cxptsg(2, 12, 5, 10, 0, 10, 10), 2);  // the segment travels
  EXPECT_DOUBLE_EQ(geo_cxptsg(1, 12, 5, 10, 0, 10, 10), -2); // behind
  // Point and the right half of a circle of radius 5 about (20, 0).
  double d = 0;
  ASSERT_EQ(geo_cxptar(1, 0, 3, 5, 1, 20, 0, 20, -5, 20, 5, &d), 1);
  EXPECT_NEAR(d, 24, 1e-6);  // meets the right half at x = 24
  EXPECT_EQ(geo_cxptar(1, 0, 6, 5, 1, 20, 0, 20, -5, 20, 5, &d), 0);  // above the circle
  ASSERT_EQ(geo_cxptar(0, 30, 3, 5, 1, 20, 0, 20, -5, 20, 5, &d), 1);
  EXPECT_NEAR(d, 6, 1e-6);  // the arc travels to the point
  // Segment x = 0 travelling to a circle of radius 5 about (20, 0): it
  // touches the circle's leftmost point.
  float y = 9;
  ASSERT_EQ(geo_cxsgar(0, -10, 0, 10, 5, 1, 20, 0, 20, 5, 20, -5, &y, &d), 1);
  EXPECT_NEAR(d, 15, 1e-6);
  EXPECT_NEAR(y, 0, 1e-6);
  // Circles of radius 5 and 3 about (0, 0) and (20, 0): the right half of
  // the first meets the left half of the second after 12; its left half
  // meets the second's right half only after 28.
  ASSERT_EQ(geo_cxarar(5, 1, 0, 0, 0, -5, 0, 5, 3, 1, 20, 0, 20, 3, 20, -3, &y, &d), 1);
  EXPECT_NEAR(d, 12, 1e-6);
  ASSERT_EQ(geo_cxarar(5, 1, 0, 0, 0, 5, 0, -5, 3, 1, 20, 0, 20, -3, 20, 3, &y, &d), 1);
  EXPECT_NEAR(d, 28, 1e-6);
}

TEST(NestContact, ArcCutShortEndsTheOutline) {
  // A circle whose second arc lacks its centre and end: the first arc still
  // counts, nothing is read past the list.
  const Ml full = circle(0, 0, 5);
  Ml cut = full;
  cut.x.resize(7);
  cut.y.resize(7);
  const Ml b = rect(20, -10, 30, 10);
  std::vector<float> fa(cut.x.size()), fb = b.flags();
  packmod::contact_flags(cut.x.data(), cut.y.data(), cut.n(), fa.data());
  const packmod::Contact r = packmod::contact_distance(0, cut.x.data(), cut.y.data(), cut.n(), b.x.data(),
                                                       b.y.data(), b.n(), fa.data(), fb.data());
  // The left half alone reaches x = 0 at the top and bottom ends.
  EXPECT_EQ(r.found, 1);
  EXPECT_NEAR(r.dist, 19.999f, 1e-3f);
}

TEST(NestContact, ArcsCountAsArcs) {
  // Distances worked out by hand from the circles' tangencies.
  struct Case {
    const char* what;
    Ml a, b;
    float dist;
  };
  Ml line;  // a single straight element at x = 20
  line.pt(20, -10);
  line.pt(20, 10);
  Ml slant;  // the line 2x - y = 50
  slant.pt(20, -10);
  slant.pt(30, 10);
  const float t_slant = 25.0f - 2.5f * std::sqrt(5.0f);  // |2t - 50| / sqrt(5) = 5
  const float t_circles = 20.0f - std::sqrt(48.0f);      // centres 8 apart, 4 above
  const Case cases[] = {
      {"circle to vertical line", circle(0, 0, 5), line, 15 - 0.001f},
      {"circle to slanted line", circle(0, 0, 5), slant, t_slant - 0.001f},
      {"circle to circle", circle(0, 0, 5), circle(20, 4, 3), t_circles - 0.001f},
      {"line to circle", line.moved(-40, 0), circle(0, 0, 5), 15 - 0.001f},
  };
  for (const Case& c : cases) {
    const packmod::Contact r = contact(0, c.a, c.b);
    EXPECT_EQ(r.found, 1) << c.what;
    EXPECT_NEAR(r.dist, c.dist, 2e-3f) << c.what;
  }
}

TEST(NestContact, ConcaveShapesMeetInsideTheirNotch) {
  // B is an L lying on its side with its tall arm on the right; A runs above
  // the low arm into the notch.
  const Ml l = poly({{20, 0}, {40, 0}, {40, 30}, {30, 30}, {30, 10}, {20, 10}});
  struct Case {
    Ml a, b;
    float dist;
  };
  const Case cases[] = {
      {rect(0, 15, 5, 20), l, 24.999f},  // into the notch: the tall arm's face at x = 30
      {rect(0, 5, 5, 8), l, 14.999f},    // level with the low arm: its face at x = 20
      // A is the L: its upper arm reaches the square first, inside A's notch.
      {poly({{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, 20}, {0, 20}}), rect(12, 8, 20, 15), 6.999f},
  };
  for (const Case& c : cases) {
    const packmod::Contact r = contact(0, c.a, c.b);
    EXPECT_EQ(r.found, 1);
    EXPECT_NEAR(r.dist, c.dist, 1e-4f);
  }
}

// ---------------------------------------------------------------- property test

struct Seg {
  double x0, y0, x1, y1;
};

// The outline as segments, arcs broken finely.
std::vector<Seg> segments(const Ml& m, float dx) {
  std::vector<Seg> out;
  int k = 0;
  while (k < m.n() - 1) {
    if (m.x[size_t(k + 1)] >= 1e24f) {
      float* pts = nullptr;
      const int c = geo_brkarc(m.x[size_t(k + 2)], int(m.y[size_t(k + 2)]), m.x[size_t(k + 3)], m.y[size_t(k + 3)],
                               m.x[size_t(k)], m.y[size_t(k)], m.x[size_t(k + 4)], m.y[size_t(k + 4)], 1e-4f, &pts);
      for (int i = 0; i + 1 < c; ++i)
        out.push_back({pts[2 * i] + dx, pts[2 * i + 1], pts[2 * i + 2] + dx, pts[2 * i + 3]});
      utl_free(pts);
      k += 4;
    } else {
      out.push_back({m.x[size_t(k)] + double(dx), m.y[size_t(k)], m.x[size_t(k + 1)] + double(dx), m.y[size_t(k + 1)]});
      k += 1;
    }
  }
  return out;
}

double seg_point(const Seg& s, double px, double py) {
  const double dx = s.x1 - s.x0, dy = s.y1 - s.y0, l2 = dx * dx + dy * dy;
  double t = l2 > 0 ? ((px - s.x0) * dx + (py - s.y0) * dy) / l2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(s.x0 + t * dx - px, s.y0 + t * dy - py);
}

bool inside(const std::vector<Seg>& poly, double px, double py) {
  bool in = false;
  for (const Seg& s : poly)
    if ((s.y0 > py) != (s.y1 > py) && px < s.x0 + (py - s.y0) * (s.x1 - s.x0) / (s.y1 - s.y0)) in = !in;
  return in;
}

// Smallest distance between the two boundaries up to cap, negative when
// they cross or one holds a point of the other.
double clearance(const std::vector<Seg>& a, const std::vector<Seg>& b, double cap = 1.0) {
  double best = cap;
  for (const Seg& s : a) {
    const double sx0 = std::min(s.x0, s.x1) - cap, sx1 = std::max(s.x0, s.x1) + cap;
    const double sy0 = std::min(s.y0, s.y1) - cap, sy1 = std::max(s.y0, s.y1) + cap;
    for (const Seg& t : b) {
      if (std::max(t.x0, t.x1) < sx0 || std::min(t.x0, t.x1) > sx1 || std::max(t.y0, t.y1) < sy0 ||
          std::min(t.y0, t.y1) > sy1)
        continue;
      const double o1 = (s.x1 - s.x0) * (t.y0 - s.y0) - (s.y1 - s.y0) * (t.x0 - s.x0);
      const double o2 = (s.x1 - s.x0) * (t.y1 - s.y0) - (s.y1 - s.y0) * (t.x1 - s.x0);
      const double o3 = (t.x1 - t.x0) * (s.y0 - t.y0) - (t.y1 - t.y0) * (s.x0 - t.x0);
      const double o4 = (t.x1 - t.x0) * (s.y1 - t.y0) - (t.y1 - t.y0) * (s.x1 - t.x0);
      if (o1 * o2 < 0 && o3 * o4 < 0) return -1;
      best = std::min({best, seg_point(t, s.x0, s.y0), seg_point(t, s.x1, s.y1), seg_point(s, t.x0, t.y0),
                       seg_point(s, t.x1, t.y1)});
    }
  }
  if (inside(b, a[0].x0, a[0].y0) || inside(a, b[0].x0, b[0].y0)) return -1;
  return best;
}

// Does a horizontal ray from (px, py) in direction dir meet a segment?
bool ray_hits(const std::vector<Seg>& segs, double px, double py, int dir) {
  for (const Seg& s : segs) {
    if ((s.y0 > py) == (s.y1 > py) && s.y0 != py && s.y1 != py) continue;
    if (s.y0 == s.y1) {
      if (s.y0 == py && (dir > 0 ? std::max(s.x0, s.x1) >= px : std::min(s.x0, s.x1) <= px)) return true;
      continue;
    }
    const double x = s.x0 + (py - s.y0) * (s.x1 - s.x0) / (s.y1 - s.y0);
    if (dir > 0 ? x >= px : x <= px) return true;
  }
  return false;
}

// A random outline about (cx, cy): convex (points on an ellipse), star-
// shaped (concave), or a circle of two arcs.
Ml random_outline(std::mt19937& rng, float cx, float cy) {
  std::uniform_real_distribution<float> U(0, 1);
  const int kind = int(U(rng) * 3);
  if (kind == 2) return circle(cx, cy, 3 + 10 * U(rng));
  const int n = 3 + int(U(rng) * 12);
  std::vector<float> ang(static_cast<size_t>(n), 0.0f);
  for (float& a : ang) a = U(rng) * 6.2831853f;
  std::sort(ang.begin(), ang.end());
  const float rx = 4 + 10 * U(rng), ry = 4 + 10 * U(rng);
  Ml m;
  for (int i = 0; i < n; ++i) {
    const float s = kind == 0 ? 1.0f : 0.35f + 0.65f * U(rng);
    m.pt(cx + s * rx * std::cos(ang[size_t(i)]), cy + s * ry * std::sin(ang[size_t(i)]));
  }
  m.pt(m.x[0], m.y[0]);
  return m;
}

TEST(NestContact, RandomOutlinesTouchAndNeverOverlap) {
  std::mt19937 rng(20261217);
  std::uniform_real_distribution<float> U(0, 1);
  int touched = 0;
  for (int iter = 0; iter < 400; ++iter) {
    const Ml a = random_outline(rng, 0, 0);
    const Ml b = random_outline(rng, 40 + 20 * U(rng), -20 + 40 * U(rng));
    const packmod::Contact r = contact(iter % 3, a, b);
    const std::vector<Seg> sb = segments(b, 0);
    if (!r.found) {
      // Nothing ahead: no point of A sees B ahead, no point of B sees A behind.
      const std::vector<Seg> sa = segments(a, 0);
      for (const Seg& s : sa) ASSERT_FALSE(ray_hits(sb, s.x0, s.y0, 1)) << iter;
      for (const Seg& s : sb) ASSERT_FALSE(ray_hits(sa, s.x0, s.y0, -1)) << iter;
      continue;
    }
    ++touched;
    const double gap = clearance(segments(a, r.dist), sb);
    ASSERT_GE(gap, 0) << "overlap, case " << iter;
    ASSERT_LE(gap, 0.0025) << "no touch, case " << iter;
  }
  EXPECT_GT(touched, 100);
}

}  // namespace
