// Pave strategies of the automatic nesting, headless: the pair search and
// the pair's pitches by hand for a triangle, the straightening tilt, the
// round test and the circle layouts against counts worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "oto_pave.h"

namespace pv = packmod::pave;
using packmod::PaveMember;
using packmod::PaveUnit;

namespace {

// Mitred outward offset of a convex counter-clockwise polygon.
pv::Poly grown(const pv::Poly& p, double d) {
  const size_t n = p.size();
  pv::Poly r(n);
  for (size_t i = 0; i < n; ++i) {
    const pv::Pt a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
    auto normal = [](pv::Pt u, pv::Pt v) {
      const double l = std::hypot(v.x - u.x, v.y - u.y);
      return pv::Pt{(v.y - u.y) / l, -(v.x - u.x) / l};
    };
    const pv::Pt n1 = normal(a, b), n2 = normal(b, c);
    const double k = d / (1 + n1.x * n2.x + n1.y * n2.y);
    r[i] = {b.x + k * (n1.x + n2.x), b.y + k * (n1.y + n2.y)};
  }
  return r;
}

}  // namespace

TEST(OtoPave, TurnedTrianglePairByHand) {
  // Triangle (0,0) (80,0) (40,70), part distance 5. The half-turned partner
  // drops onto the seed's right flank: the flanks are parallel, so it rests
  // where they stand 5 apart, i.e. 5 * |flank| / 70 further right; its base
  // cannot sink below the seed's base (+0.01).
  const pv::Shape tri = {{{0, 0}, {80, 0}, {40, 70}}};
  const pv::Shape drive = {grown(tri[0], 5)};
  const double flank = std::hypot(40.0, 70.0), shift = 5 * flank / 70;
  const std::vector<PaveUnit> pairs = packmod::oto_pair_search(tri, drive, 0, 0, 5);
  ASSERT_FALSE(pairs.empty());
  const PaveUnit& p = pairs[0];  // the smallest box
  ASSERT_EQ(p.members.size(), 2u);
  EXPECT_DOUBLE_EQ(p.members[1].angle, 180);
  EXPECT_NEAR(p.members[1].dy, 70.01 + 0.05, 0.02);
  // Right of the seed (flank against flank) or, the same box, left of it.
  const double dx = p.members[1].dx;
  EXPECT_NEAR(std::fabs(dx - 80), 40 + shift, 0.15);

  // Pitches of the pair: along, the pair is a band of width 80 + shift
  // whose next copy clears the outer flank the same way: 80 + 2 shift;
  // across, the mitred apex of the grown seed (5 / sin of the half apex
  // angle above its tip) meets the base of the row above.
  const pv::PaveHit h = pv::PAVHIT(1, 0, 1, 0, 0, p.drive, p.contour, 0, 0);
  EXPECT_NEAR(h.along, 80 + 2 * shift, 0.05);
  EXPECT_NEAR(h.across, 70 + 5 * flank / 40 + pv::kPitchMargin, 0.02);

  // A 1000 x 500 strip, 40 copies wanted: 20 pairs column by column.
  packmod::PaveFrame f;
  f.x1 = 1000, f.y1 = 500, f.aspect = 0.25;
  const packmod::PaveTrial t = packmod::oto_pave_matrix(p, 1, f, 40);
  ASSERT_TRUE(t.ok);
  const int rows = int((500 - (t.ry + p.y1)) / t.pc) + 1;
  EXPECT_EQ(t.rows, rows);
  EXPECT_EQ(t.cols, (20 + rows - 1) / rows);
  EXPECT_EQ(t.copies, 40);
  EXPECT_NEAR(t.end, t.rx + (t.cols - 1) * t.pa + p.x1, 1e-9);
}

TEST(OtoPave, StraighteningTiltAndTurnedUnits) {
  // A rectangle 100 x 20 turned by 30 degrees: the tilt brings it back.
  const pv::Shape r = {{{0, 0}, {100, 0}, {100, 20}, {0, 20}}};
  PaveUnit u = packmod::pave_single(r, r, 30, 0);
  EXPECT_NEAR(packmod::oto_tilt_pair(u), 30 * M_PI / 180, 1e-6);
  const PaveUnit back = packmod::pave_turned(u, -30);
  EXPECT_NEAR(back.x1 - back.x0, 100, 1e-6);
  EXPECT_NEAR(back.y1 - back.y0, 20, 1e-6);
  EXPECT_NEAR(back.members[0].angle, 0, 1e-9);
  // A mirrored copy flips y before the turn.
  const PaveUnit m = packmod::pave_single(r, r, 90, 1);
  EXPECT_NEAR(m.x0, 0, 1e-9);
  EXPECT_NEAR(m.x1, 20, 1e-9);
  EXPECT_NEAR(m.y0, 0, 1e-9);
  EXPECT_NEAR(m.y1, 100, 1e-9);
}

TEST(OtoPave, RoundTestAndHexagonalCircleCounts) {
  pv::Poly c48, off;
  for (int k = 0; k < 48; ++k) {
    const double a = k * 2 * M_PI / 48;
    c48.push_back({50 * std::cos(a), 50 * std::sin(a)});
    off.push_back({60 + 50 * std::cos(a), 60 + 50 * std::sin(a)});
  }
  double r = 0, cx = -1, cy = -1;
  EXPECT_TRUE(packmod::oto_round_test({c48}, &r, &cx, &cy));
  EXPECT_NEAR(r, 50, 1e-9);
  EXPECT_EQ(cx, 0);
  // Round about its box middle rather than its reference point.
  EXPECT_TRUE(packmod::oto_round_test({off}, &r, &cx, &cy));
  EXPECT_NEAR(cx, 60, 1e-9);
  EXPECT_FALSE(packmod::oto_round_test({{{0, 0}, {100, 0}, {100, 100}, {0, 100}}}, &r, &cx, &cy));

  // Pitch 105.035 in 985.035 x 485.035 (centres 52.5 from the edges): the
  // square grid holds 9 x 4 = 36; staggered rows (row distance 90.96) hold
  // 5 rows of 9, 8, 9, 8, 9 = 43; staggered columns 10 columns of 4 = 40.
  const double P = 105.035;
  bool hex = false;
  std::vector<pv::Pt> c = packmod::oto_circle_layout(879.91 + P, 379.91 + P, P, 1000, &hex);
  EXPECT_EQ(c.size(), 43u);
  EXPECT_TRUE(hex);
  // No two centres closer than the pitch, all inside.
  for (size_t i = 0; i < c.size(); ++i) {
    EXPECT_GE(c[i].x, P / 2 - 1e-9);
    EXPECT_LE(c[i].y, 379.91 + P / 2 + 1e-9);
    for (size_t j = i + 1; j < c.size(); ++j) EXPECT_GE(std::hypot(c[i].x - c[j].x, c[i].y - c[j].y), P - 1e-6);
  }
  // Few copies: the layout that ends first, taken column by column.
  c = packmod::oto_circle_layout(879.91 + P, 379.91 + P, P, 9, &hex);
  ASSERT_EQ(c.size(), 9u);
  double end = 0;
  for (const pv::Pt& p : c) end = std::max(end, p.x);
  // Staggered rows give columns of 3, 2, 3, 2 at half pitches: the ninth
  // centre at 2P; the square grid would need 3 columns (2.5P), the
  // staggered columns 3 (about 2.23P).
  EXPECT_NEAR(end, 2 * P, 1e-3);
  // Too small a box: nothing.
  EXPECT_TRUE(packmod::oto_circle_layout(100, 500, P, 10, &hex).empty());
}

namespace {

double seg_gap(pv::Pt p, pv::Pt a, pv::Pt b) {
  const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Smallest distance between two convex outlines that do not cross (vertex
// to edge both ways).
double poly_gap(const pv::Poly& a, const pv::Poly& b) {
  double g = 1e300;
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < b.size(); ++j) {
      g = std::min(g, seg_gap(a[i], b[j], b[(j + 1) % b.size()]));
      g = std::min(g, seg_gap(b[j], a[i], a[(i + 1) % a.size()]));
    }
  return g;
}

}  // namespace

TEST(OtoPave, StaggeredRowsInterlockDiamonds) {
  // A square on its corner (half diagonal 50), part distance 5. In a row the
  // tips meet: pitch 100 + 5 sqrt 2 (+0.011). Rows shifted by half of it sit
  // in the notches with parallel edges 5 apart (x + y = 50 against
  // x + y = pa/2 - 50 + pc): pc = 100 - pa/2 + 5 sqrt 2.
  const pv::Shape d = {{{0, -50}, {50, 0}, {0, 50}, {-50, 0}}};
  const pv::Shape drive = {grown(d[0], 5)};
  const PaveUnit u = packmod::pave_single(d, drive, 0, 0);
  const pv::PaveHit h = pv::PAVHIT(1, 0, 1, 0, 0, u.drive, u.contour, 0, 0);
  const double pa = h.along;
  EXPECT_NEAR(pa, 100 + 5 * std::sqrt(2.0) + pv::kPitchMargin, 0.01);
  const double pc = packmod::oto_stagger_pitch(u, pa, pa / 2);
  EXPECT_NEAR(pc, 100 - pa / 2 + 5 * std::sqrt(2.0) + pv::kPitchMargin, 0.02);

  // A 1000 x 500 strip: the staggered pave holds about twice the rows of
  // the square one, and no two copies come closer than the distance.
  packmod::PaveFrame f;
  f.x1 = 1000, f.y1 = 500, f.aspect = 0.25;
  const packmod::PaveTrial sq = packmod::oto_pave_matrix(u, 1, f, 1000);
  const packmod::PaveTrial st = packmod::oto_pave_staggered(u, pa, pa / 2, f, 1000);
  ASSERT_TRUE(st.ok);
  EXPECT_EQ(sq.copies, 9 * 4);
  EXPECT_GT(st.copies, 60);
  EXPECT_EQ(size_t(st.copies), st.at.size());
  for (size_t i = 0; i < st.at.size(); ++i) {
    const pv::Poly a = pv::moved(d, st.at[i].x, st.at[i].y)[0];
    for (const pv::Pt& q : a) {
      EXPECT_GE(q.x, f.x0 + 5 - 1e-6);
      EXPECT_LE(q.y, f.y1 - 5 + 1e-6);
    }
    for (size_t j = i + 1; j < st.at.size(); ++j) {
      if (std::hypot(st.at[i].x - st.at[j].x, st.at[i].y - st.at[j].y) > 150) continue;
      EXPECT_GE(poly_gap(a, pv::moved(d, st.at[j].x, st.at[j].y)[0]), 5 - 0.02) << i << " " << j;
    }
  }
  // Few copies wanted: taken column by column.
  const packmod::PaveTrial few = packmod::oto_pave_staggered(u, pa, pa / 2, f, 7);
  ASSERT_EQ(few.at.size(), 7u);
  for (size_t i = 1; i < few.at.size(); ++i) EXPECT_GE(few.at[i].x, few.at[i - 1].x - 1e-9);
}

TEST(OtoPave, SeedPoseFromTheCentroidAndTheGrain) {
  double a = 0;
  int m = 0, narrow = 0, sparse = 0;
  // A wide T (100 x 40): the bar on top, the stem a little right of the
  // middle. Centroid right of and above the box centre, relatively more in
  // y (0.26) than in x (0.023): turned by a half turn, not mirrored.
  const pv::Shape tee = {{{55, 0}, {65, 0}, {65, 30}, {100, 30}, {100, 40}, {0, 40}, {0, 30}, {55, 30}}};
  EXPECT_EQ(packmod::oto_seed_part(tee, 0, 1000, 500, 10, 5, &a, &m, &narrow, &sparse), 0);
  EXPECT_EQ(a, 180);
  EXPECT_EQ(m, 0);
  EXPECT_EQ(narrow, 0);
  EXPECT_EQ(sparse, 1);  // 10 x 1300 is far below 0.68 of the frame
  // The mass at the lower right, the bar on top: the centroid right of and
  // above the centre by 0.16 in x and 0.10 in y: -90 degrees, mirrored.
  const pv::Shape ell = {{{60, 0}, {100, 0}, {100, 40}, {0, 40}, {0, 30}, {60, 30}}};
  EXPECT_EQ(packmod::oto_seed_part(ell, 0, 1000, 500, 1000, 5, &a, &m, &narrow, &sparse), 0);
  EXPECT_EQ(a, -90);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(sparse, 0);
  // Grain 3 keeps the pose (0, 0) and never turns by a quarter.
  EXPECT_EQ(packmod::oto_seed_part(ell, 3, 1000, 500, 1000, 5, &a, &m, &narrow, &sparse), 0);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(m, 0);
  int dir = -1;
  EXPECT_EQ(packmod::oto_turn_seed(3, 100, 40, 1000, 500, 5, &a, &dir), 1);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(packmod::oto_turn_seed(0, 100, 40, 1000, 500, 5, &a, &dir), 0);
  EXPECT_EQ(a, -90);
  EXPECT_EQ(dir, 1);
  // Turned, 100 long no longer fits a frame 60 high.
  EXPECT_EQ(packmod::oto_turn_seed(0, 100, 40, 1000, 60, 5, &a, &dir), 1);
  // A frame 60 high holds the wide part only as it lies: narrow.
  EXPECT_EQ(packmod::oto_seed_part(ell, 0, 1000, 60, 1000, 5, &a, &m, &narrow, &sparse), 0);
  EXPECT_EQ(narrow, 1);
  // 45 high holds it neither way.
  EXPECT_EQ(packmod::oto_seed_part(ell, 0, 1000, 45, 1000, 5, &a, &m, &narrow, &sparse), 1);
}

TEST(OtoPave, MirroredPairRowKeepsApart) {
  // A right triangle pairs with its half-turned copy into a band; the
  // mirrored band dropped onto it gives four copies that keep the distance.
  const pv::Shape tri = {{{0, 0}, {90, 0}, {0, 40}}};
  const pv::Shape drive = {grown(tri[0], 5)};
  const std::vector<PaveUnit> pairs = packmod::oto_pair_search(tri, drive, 0, 0, 5);
  ASSERT_FALSE(pairs.empty());
  const std::vector<PaveUnit> quads = packmod::oto_mirror_pair(pairs[0], 5);
  ASSERT_FALSE(quads.empty());
  const PaveUnit& q = quads[0];
  ASSERT_EQ(q.members.size(), 4u);
  EXPECT_EQ(q.members[2].mirror, 1);
  EXPECT_EQ(q.members[2].angle, -q.members[0].angle);
  EXPECT_EQ(q.members[3].mirror, 1);
  // Each member's outline rebuilt from its pose matches the unit's.
  for (size_t i = 0; i < 4; ++i) {
    const PaveMember& m = q.members[i];
    const pv::Poly p = pv::moved(packmod::pave_posed(tri, m.angle, m.mirror), m.dx, m.dy)[0];
    for (size_t k = 0; k < p.size(); ++k) {
      bool hit = false;
      for (const pv::Pt& r : q.contour[i]) hit = hit || std::hypot(r.x - p[k].x, r.y - p[k].y) < 1e-6;
      EXPECT_TRUE(hit) << i;
    }
  }
  for (size_t i = 0; i < 4; ++i)
    for (size_t j = i + 1; j < 4; ++j) EXPECT_GE(poly_gap(q.contour[i], q.contour[j]), 5 - 0.02) << i << " " << j;
  // The four lie in a box lower than two bands stacked apart.
  EXPECT_LT(q.y1 - q.y0, 2 * (pairs[0].y1 - pairs[0].y0) + 1e-6);
}

TEST(OtoPave, PairAgainstSingles) {
  const struct {
    double ratio;
    bool pair;
  } cases[] = {{0.9, true}, {1.0, true}, {1.02, true}, {1.03, false}, {1.2, false}};
  for (const auto& c : cases) EXPECT_EQ(packmod::oto_pair_wins(10 * c.ratio, 10), c.pair) << c.ratio;
}

// The top and bottom lines of shapes give the same drop distance as the
// vertex-against-edge contact distance, for star-shaped outlines of many
// points (pairs of them as one shape too) and any offset that starts the
// moving shape wholly above.
TEST(OtoPave, ProfileGapIsTheVerticalContactDistance) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> U(0, 1);
  auto star = [&](double cx, double cy, double r, int n) {
    pv::Poly p;
    for (int k = 0; k < n; ++k) {
      const double a = 2 * 3.141592653589793 * (k + 0.3 * U(rng)) / n, rr = r * (0.35 + 0.65 * U(rng));
      p.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    return p;
  };
  for (int t = 0; t < 300; ++t) {
    pv::Shape fixed = {star(0, 0, 50, 5 + t % 30)};
    if (t % 3 == 0) fixed.push_back(star(130, 10, 40, 7));  // a pair: two outlines
    const pv::Shape moving = {star(0, 0, 45, 4 + (t * 7) % 25)};
    const pv::Profile up = pv::profile(fixed, true), low = pv::profile(moving, false);
    for (int k = 0; k < 10; ++k) {
      const double dx = -120 + 280 * U(rng), dy = 200 + 50 * U(rng);
      bool f1 = false, f2 = false;
      const double want = pv::contact_distance(moving, dx, dy, fixed, 0, 0, 0, -1, &f1);
      const double got = pv::profile_gap(up, low, dx, dy, &f2);
      ASSERT_EQ(f1, f2) << t << " " << k;
      if (f1) {
        ASSERT_NEAR(got, want, 1e-6) << t << " " << k;
      }
    }
  }
}
