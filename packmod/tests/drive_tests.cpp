// Driving a placed part by hand: scripted drives on a small plate.
#include <cstdio>
#include <random>

#include "nest_drive.h"
#include "nest_test_util.h"
#include "ordpick.h"

namespace {

using nesttest::square_pts;

class Drive : public nesttest::NestOrderTest {
 protected:
  void SetUp() override {
    NestOrderTest::SetUp();
    ord_set_offdrv(2);
    ord_set_nesplt(1);
  }
  // A unique part with its enclosing radius set (what the box database
  // does at load).
  int part(const std::vector<std::vector<RealPoint>>& contours) {
    const int u = add_part(contours);
    float r = 0;
    for (const RealPoint& p : contours[0]) r = std::max(r, std::hypot(p.x, p.y));
    ord_set_radpa(u - 1, r);
    return u;
  }
  // Makes placement n (from 1) the driven part with its drive outline.
  void start_drive(int n) {
    ord_set_ndrive(n);
    int m = n;
    PAROFS(&m);
    ASSERT_EQ(m, n);
  }
  // The smallest distance between the outer contours of two placements.
  float gap(int a, int b) {
    const packmod::DriveOutline A = packmod::placed_outline(a - 1, 0), B = packmod::placed_outline(b - 1, 0);
    float best = 1e9f;
    for (int pass = 0; pass < 2; ++pass) {
      const auto& P = pass ? B : A;
      const auto& Q = pass ? A : B;
      for (int i = 0; i < P.n(); ++i) {
        float fx, fy, t;
        int seg;
        best = std::min(best, ord_shorts(P.x[size_t(i)], P.y[size_t(i)], Q.x.data(), Q.y.data(), Q.n(), &fx, &fy,
                                         &seg, &t));
      }
    }
    return best;
  }
  // Placements of unique part u plus its remaining count.
  int accounted(int u) {
    int n = 0;
    for (int i = 0; i < ord_inq_nparts(); ++i) n += ord_inq_locin(i) == u ? ord_inq_nesheds() > 1 ? 1 : 1 : 0;
    return n * std::max(1, ord_inq_nesplt()) + ord_numups(u - 1);
  }
  // Placement b, driven, free of every other part and inside the frame.
  void expect_clear(int b) {
    for (int i = 1; i <= ord_inq_nparts(); ++i)
      if (i != b) EXPECT_GE(gap(i, b), 1.99f) << "against placement " << i;
    float x0, y0, x1, y1;
    ord_getpin_lim(b - 1, 0, &x0, &y0, &x1, &y1);
    EXPECT_GE(x0, 1.99f);
    EXPECT_GE(y0, 1.99f);
    EXPECT_LE(x1, 998.01f);
    EXPECT_LE(y1, 498.01f);
  }
  void dump(const char* what) {
    const int d = ord_inq_ndrive();
    std::printf("%s: drive %d at (%.4f, %.4f) a %.4f kont %d nsolid %d isegd %d usegd %.4f isegs %d usegs %.4f\n",
                what, d, d ? ord_xin(d - 1) : 0, d ? ord_yin(d - 1) : 0, d ? ord_get_angin(d - 1) : 0, ord_inq_kont(),
                ord_inq_nsolid(), ord_inq_isegd(), ord_get_usegd(), ord_inq_isegs(), ord_get_usegs());
  }
};

// Part A (100 x 100) at (200, 100), part B (50 x 50) at (500, 120), part
// distance 2: B runs left onto A's right edge.
class DriveScene : public Drive {
 protected:
  void SetUp() override {
    Drive::SetUp();
    ua = part({square_pts(0, 0, 100, 100)});
    ub = part({square_pts(0, 0, 50, 50)});
    a = place(ua, 200, 100);
    b = place(ub, 500, 120);
    ord_set_numpa(ub - 1, 3);
    ord_set_numups(ub - 1, 2);
    start_drive(b);
  }
  int run(float x, float y, int mode = 0, float L = 0, float G = 0) {
    int moved = 0;
    RUN(&x, &y, &mode, &L, &G, &moved);
    return moved;
  }
  int ua = 0, ub = 0, a = 0, b = 0;
};

TEST_F(DriveScene, RunLeftStopsAtThePartDistanceWithTheContactRecorded) {
  EXPECT_EQ(run(400, 120), 1);
  // 198 free, less the kernel's 0.001 clearance.
  EXPECT_FLOAT_EQ(ord_xin(b - 1), 302.001f);
  EXPECT_FLOAT_EQ(ord_yin(b - 1), 120.0f);
  EXPECT_NEAR(gap(a, b), 2.001f, 1e-4f);
  EXPECT_EQ(ord_inq_kont(), 1);
  EXPECT_EQ(ord_inq_nsolid(), a);
  EXPECT_EQ(ord_inq_isegs(), 2);  // A's right edge
  EXPECT_NEAR(ord_get_usegs(), 0.18f, 1e-4f);
  EXPECT_EQ(accounted(ub), 3);
}

TEST_F(DriveScene, RunTable) {
  // A target nearer than 1: nothing moves.
  EXPECT_EQ(run(500.5f, 120), 0);
  EXPECT_FLOAT_EQ(ord_xin(b - 1), 500);
  // Nothing in reach upwards: the frame stops it (top at 500, distance 2).
  EXPECT_EQ(run(500, 400), 1);
  EXPECT_NEAR(ord_yin(b - 1), 500 - 2 - 50 - 0.001f, 1e-3f);
  EXPECT_EQ(ord_inq_nsolid(), 0);
  EXPECT_EQ(ord_inq_kont(), 1);
  // A run length beyond the free distance: message 2388, no move, contact kept.
  messages.clear();
  const float y0 = ord_yin(b - 1);
  EXPECT_EQ(run(500, 100, 1, 1000), 0);
  EXPECT_FLOAT_EQ(ord_yin(b - 1), y0);
  EXPECT_EQ(ord_inq_kont(), 1);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().second, 2388);
  // A run gap of 5 towards A 198 away: 197.999 free, 192.999 travelled.
  EXPECT_EQ(run(0, y0, 1, 0, 5), 1);
  EXPECT_EQ(ord_inq_kont(), 0);
  // A gap beyond the free distance: message 11177.
  messages.clear();
  EXPECT_EQ(run(0, y0, 1, 0, 500), 0);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().second, 11177);
}

TEST_F(DriveScene, AnAutomaticRunWithNothingAheadAnswersTheDistanceWithoutMoving) {
  // Mode 3 tests no frame: up from B nothing lies ahead.
  float x = 500, y = 400;
  int moved = -1;
  EXPECT_EQ(packmod::run_drive(&x, &y, 3, 0, 0, &moved), packmod::kNoContact);
  EXPECT_EQ(moved, 0);
  EXPECT_FLOAT_EQ(ord_yin(b - 1), 120);
  // Towards A it answers the free distance and moves there, leaving the
  // contact state alone.
  ord_set_kont(0);
  x = 0, y = 120;
  EXPECT_NEAR(packmod::run_drive(&x, &y, 3, 0, 0, &moved), 197.999f, 1e-3f);
  EXPECT_EQ(moved, 1);
  EXPECT_EQ(ord_inq_kont(), 0);
}

TEST_F(DriveScene, RunGapLeavesTheGapBeforeTheObstacle) {
  EXPECT_EQ(run(400, 120, 1, 0, 5), 1);
  EXPECT_NEAR(ord_xin(b - 1), 307.001f, 1e-3f);
  EXPECT_EQ(ord_inq_kont(), 0);
  // No contact: slide and roll are refused with 2369.
  messages.clear();
  float x = 320, y = 400;
  SLIDER(&x, &y);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().second, 2369);
  EXPECT_NEAR(ord_xin(b - 1), 307.001f, 1e-3f);
}

TEST_F(DriveScene, SlideUpStopsAtTheTarget) {
  run(400, 120);
  // The target 18 above the drive outline's top edge.
  float x = 330, y = 190;
  SLIDER(&x, &y);
  EXPECT_NEAR(ord_yin(b - 1), 138, 0.01f);
  EXPECT_NEAR(ord_xin(b - 1), 302, 0.01f);
  EXPECT_EQ(ord_inq_ndrive(), b);
  EXPECT_EQ(ord_inq_nsolid(), a);
  expect_clear(b);
  EXPECT_EQ(accounted(ub), 3);
  // Resting exactly on A, it can still run away from A (to the frame), but
  // not into A.
  EXPECT_EQ(run(200, 138), 0);
  EXPECT_EQ(run(600, 150), 1);
  EXPECT_NEAR(ord_xin(b - 1), 1000 - 2 - 50 - 0.001f, 1e-3f);
  EXPECT_EQ(ord_inq_nsolid(), 0);
}

TEST_F(DriveScene, SlideRoundACornerAndAlongTheTopEdge) {
  run(400, 120);
  float x = 150, y = 260;
  SLIDER(&x, &y);
  // Round A's upper right corner and along its top to its left end.
  EXPECT_NEAR(ord_yin(b - 1), 202, 0.01f);
  EXPECT_NEAR(ord_xin(b - 1), 148, 0.01f);
  EXPECT_EQ(ord_inq_nsolid(), a);
  EXPECT_EQ(ord_inq_kont(), 1);
  expect_clear(b);
  EXPECT_LE(gap(a, b), 2.83f);
  EXPECT_EQ(accounted(ub), 3);
}

TEST_F(DriveScene, SlideIntoAThirdPartStopsThere) {
  // Part C above A's right end, in the way of the slide.
  const int c = place(ua, 290, 230);
  run(400, 120);
  float x = 330, y = 480;
  SLIDER(&x, &y);
  EXPECT_NEAR(ord_yin(b - 1), 230 - 2 - 50, 0.01f);
  EXPECT_EQ(ord_inq_nsolid(), c);
  expect_clear(b);
}

TEST_F(DriveScene, RollAboutTheContact) {
  run(400, 120);
  const float a0 = ord_get_angin(b - 1);
  float x = 330, y = 400;
  ROLL(&x, &y);
  // B turns a quarter counter-clockwise over A's upper right corner and
  // lies on its next side.
  EXPECT_NEAR(ord_get_angin(b - 1) - a0, 1.5708f, 1e-3f);
  EXPECT_NEAR(ord_xin(b - 1), 352, 0.01f);
  EXPECT_NEAR(ord_yin(b - 1), 174, 0.01f);
  EXPECT_EQ(ord_inq_ndrive(), b);
  expect_clear(b);
  EXPECT_LE(gap(a, b), 2.02f);
  EXPECT_EQ(accounted(ub), 3);
}

TEST_F(DriveScene, RollRefusedByTheGrainRuleLeavesThePart) {
  run(400, 120);
  ord_set_igrain(2);
  ord_set_agrain(5);
  const int isegd = ord_inq_isegd(), isegs = ord_inq_isegs();
  const float usegs = ord_get_usegs(), x0 = ord_xin(b - 1), y0 = ord_yin(b - 1);
  messages.clear();
  float x = 330, y = 400;
  ROLL(&x, &y);
  // The quarter turn is refused; at most the first, nearly flat step (the
  // run's 0.001 clearance closed) stands.
  EXPECT_NEAR(ord_get_angin(b - 1), 0, 1e-3f);
  EXPECT_NEAR(ord_xin(b - 1), x0, 0.01f);
  EXPECT_NEAR(ord_yin(b - 1), y0, 0.01f);
  (void)isegd, (void)isegs, (void)usegs;
  expect_clear(b);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().second, 2400);
}

TEST_F(Drive, SlideOverACircleKeepsToItsOutline) {
  // The nesting contour of a round part: 72 points on the circle.
  std::vector<RealPoint> pts;
  for (int k = 0; k <= 72; ++k) {
    const float t = 6.2831853f * float(k % 72) / 72;
    pts.push_back({50 * std::cos(t), 50 * std::sin(t)});
  }
  const int uc = part({pts});
  const int ub = part({square_pts(0, 0, 30, 30)});
  const int a = place(uc, 250, 150);
  const int b = place(ub, 500, 140);
  start_drive(b);
  float x = 400, y = 140;
  int mode = 0, moved = 0;
  float L = 0, G = 0;
  RUN(&x, &y, &mode, &L, &G, &moved);
  ASSERT_EQ(moved, 1);
  EXPECT_EQ(ord_inq_nsolid(), a);
  EXPECT_NEAR(gap(a, b), 2.0f, 0.01f);
  // Up and over the top of the circle.
  float tx = 250, ty = 400;
  SLIDER(&tx, &ty);
  EXPECT_GT(ord_yin(b - 1), 180.0f);
  EXPECT_EQ(ord_inq_ndrive(), b);
  // Resting on the circle (a corner of the drive outline may be the
  // contact: up to 2 x sqrt(2) between the part outlines).
  EXPECT_GE(gap(a, b), 1.99f);
  EXPECT_LE(gap(a, b), 2.83f);
}

// A frame with a rounded corner (an arc): the part slides up the right edge
// and round the arc without cutting into it.
TEST_F(Drive, SlideAlongAnArcOfTheFrame) {
  nesttest::Ml f;
  f.pt(0, 0);
  f.pt(1000, 0);
  f.pt(1000, 400);
  f.arc(100, 1, 900, 400, 900, 500);
  f.pt(0, 500);
  f.pt(0, 0);
  ord_build_plate(f.x.data(), f.y.data(), f.n());
  const int ub = part({square_pts(0, 0, 50, 50)});
  const int b = place(ub, 800, 250);
  start_drive(b);
  float x = 900, y = 250;
  int mode = 0, moved = 0;
  float L = 0, G = 0;
  RUN(&x, &y, &mode, &L, &G, &moved);
  EXPECT_NEAR(ord_xin(b - 1), 947.999f, 1e-3f);
  EXPECT_EQ(ord_inq_nsolid(), 0);
  float tx = 600, ty = 700;
  SLIDER(&tx, &ty);
  EXPECT_EQ(ord_inq_ndrive(), b);
  EXPECT_GT(ord_yin(b - 1), 350.0f);
  // The part's upper right corner keeps the part distance from the arc.
  float x0, y0, x1, y1;
  ord_getpin_lim(b - 1, 0, &x0, &y0, &x1, &y1);
  if (x1 > 900 && y1 > 400) EXPECT_LE(std::hypot(x1 - 900, y1 - 400), 98.01f);
  EXPECT_LE(x1, 998.01f);
  EXPECT_LE(y1, 498.01f);
}

// Seeded drives among random parts: after every run, slide and roll the
// driven part overlaps nothing and stays inside the frame, and the counts
// stay whole.
class RandomDrive : public Drive, public ::testing::WithParamInterface<unsigned> {};

TEST_P(RandomDrive, NeverOverlaps) {
  std::mt19937 rng(GetParam());
  std::uniform_real_distribution<float> U(0, 1);
  const int ub = part({square_pts(0, 0, 40, 25)});
  ord_set_numpa(ub - 1, 1);
  ord_set_numups(ub - 1, 0);
  for (int k = 0; k < 14; ++k) {
    const float w = 20 + 60 * U(rng), h = 20 + 60 * U(rng);
    const int u = part({{{0, 0}, {w, 0}, {w, h}, {w * 0.4f, h * 1.3f}, {0, h}, {0, 0}}});
    place(u, 30 + 130 * float(k % 7) + 20 * U(rng), 40 + 220 * float(k / 7) + 40 * U(rng));
  }
  const int b = place(ub, 470, 180);
  start_drive(b);
  int moves[3] = {0, 0, 0};
  for (int step = 0; step < 150; ++step) {
    float x = 1000 * U(rng), y = 500 * U(rng);
    const int what = step % 3;
    const float x0 = ord_xin(b - 1), y0 = ord_yin(b - 1), a0 = ord_get_angin(b - 1);
    if (what == 0 || ord_inq_kont() != 1) {
      int mode = 0, moved = 0;
      float L = 0, G = 0;
      RUN(&x, &y, &mode, &L, &G, &moved);
    } else if (what == 1) {
      SLIDER(&x, &y);
    } else {
      ROLL(&x, &y);
    }
    ASSERT_EQ(ord_inq_ndrive(), b) << "step " << step;
    if (ord_xin(b - 1) != x0 || ord_yin(b - 1) != y0 || ord_get_angin(b - 1) != a0) ++moves[what];
    expect_clear(b);
    ASSERT_EQ(accounted(ub), 1);
    if (HasFailure()) {
      std::printf("step %d (%d)\n", step, what);
      dump("after");
      break;
    }
  }
  // The drives do move: runs, slides and rolls alike.
  EXPECT_GT(moves[0], 5);
  EXPECT_GT(moves[1], 5);
  EXPECT_GT(moves[2], 5);
}

// Seed 30 once drove a part slightly inside its neighbour (0.002, left by a
// roll) through that neighbour's edge.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomDrive, ::testing::Values(17u, 30u, 41u, 59u));

TEST(SlideCodes, FacingCodesAndRange) {
  // A counter-clockwise square: moving along +x its right side leads.
  const float x[5] = {0, 10, 10, 0, 0}, y[5] = {0, 0, 10, 10, 0};
  float codes[5], lo = 0, hi = 0;
  int skip = -1;
  SKIPCO(0, x, y, 5, codes, &lo, &hi, &skip);
  EXPECT_EQ(skip, 0);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 10);
  EXPECT_EQ(std::vector<float>(codes, codes + 5), (std::vector<float>{1, 3, 1, 0, 0}));
  // As the fixed outline its left side faces the moving one.
  SKIPCO(1, x, y, 5, codes, &lo, &hi, &skip);
  EXPECT_EQ(skip, 0);
  EXPECT_EQ(std::vector<float>(codes, codes + 5), (std::vector<float>{1, 0, 1, 3, 0}));
  // Wholly above the moving outline's range: skipped.
  lo = 20, hi = 30;
  SKIPCO(1, x, y, 5, codes, &lo, &hi, &skip);
  EXPECT_EQ(skip, 1);
  // Segment numbers wrap both ways.
  EXPECT_EQ(n_next_seg(1, 5, 4), 1);
  EXPECT_EQ(n_next_seg(-1, 5, 1), 4);
  EXPECT_EQ(n_next_seg(1, 5, 2), 3);
}

TEST_F(DriveScene, ASlideTowardsATargetBehindStopsAfterOneStep) {
  run(400, 120);
  const float y0 = ord_yin(b - 1);
  // The target lies below and behind: the first step runs down A's edge to
  // its lower corner's side, the stop test ends the slide there.
  float x = 330, y = 20;
  SLIDER(&x, &y);
  EXPECT_LE(ord_yin(b - 1), y0);
  EXPECT_EQ(ord_inq_ndrive(), b);
  expect_clear(b);
  EXPECT_LE(gap(a, b), 2.83f);
}

// The whole hand drive: pick, run, slide, set down, return; the counts stay
// whole after every step.
TEST_F(DriveScene, ScriptedDriveFromPickToReturn) {
  ord_set_ndrive(0);
  float x = 520, y = 140;
  int skip = 0, n = 0, failed = 1;
  SETPAR(&x, &y, &skip, &n, &failed);
  ASSERT_EQ(failed, 0);
  ASSERT_EQ(n, b);
  EXPECT_EQ(n_get_kurmod(), packmod::kCurInsideDrive);
  EXPECT_EQ(accounted(ub), 3);
  EXPECT_EQ(run(400, 120), 1);
  EXPECT_EQ(accounted(ub), 3);
  x = 330, y = 190;
  SLIDER(&x, &y);
  EXPECT_NEAR(ord_yin(b - 1), 138, 0.01f);
  EXPECT_EQ(accounted(ub), 3);
  int mode = 0, result = 0, report = 1;
  SETDRV(&mode, &result, &report);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(ord_inq_intin(b - 1), 0);
  int num = b, refused = 1;
  BACKUP(&num, nullptr, nullptr, &refused);
  EXPECT_EQ(refused, 0);
  EXPECT_EQ(ord_inq_nparts(), 1);
  EXPECT_EQ(ord_inq_ndrive(), 0);
  EXPECT_EQ(ord_numups(ub - 1), 3);
  EXPECT_EQ(accounted(ub), 3);
}

// Drives inside a hole: the hole is the obstacle (nsolid -1), the part never
// leaves it and never comes nearer its edge than the part distance.
TEST_F(Drive, RandomDrivesInsideAHole) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> U(0, 1);
  const int uh = part({square_pts(0, 0, 300, 200), square_pts(50, 40, 200, 120)});
  const int ub = part({square_pts(0, 0, 30, 20)});
  const int host = place(uh, 300, 150);  // hole 350..550 x 190..310
  const int b = place(ub, 430, 240);
  start_drive(b);
  int mode = 0, result = 0, report = 0;
  SETDRV(&mode, &result, &report);
  ASSERT_EQ(result, 1);
  ASSERT_EQ(ord_inq_inpdrv(), host);
  ASSERT_EQ(ord_inq_intdrv(), 1);
  int moves = 0;
  for (int step = 0; step < 90; ++step) {
    float x = 340 + 220 * U(rng), y = 180 + 140 * U(rng);
    const float x0 = ord_xin(b - 1), y0 = ord_yin(b - 1);
    const int what = step % 3;
    if (what == 0 || ord_inq_kont() != 1) {
      int m = 0, moved = 0;
      float L = 0, G = 0;
      RUN(&x, &y, &m, &L, &G, &moved);
      if (moved) EXPECT_EQ(ord_inq_nsolid(), -1) << "step " << step;
    } else if (what == 1) {
      SLIDER(&x, &y);
    } else {
      ROLL(&x, &y);
    }
    ASSERT_EQ(ord_inq_ndrive(), b) << "step " << step;
    if (ord_xin(b - 1) != x0 || ord_yin(b - 1) != y0) ++moves;
    const packmod::DriveOutline P = packmod::placed_outline(b - 1, 0), H = packmod::placed_outline(host - 1, 1);
    for (int i = 0; i < P.n(); ++i) {
      float fx, fy, t;
      int seg;
      ASSERT_TRUE(geo_inpoly2(P.x[size_t(i)], P.y[size_t(i)], H.x.data(), H.y.data(), H.n())) << "step " << step;
      ASSERT_GE(ord_shorts(P.x[size_t(i)], P.y[size_t(i)], H.x.data(), H.y.data(), H.n(), &fx, &fy, &seg, &t), 1.99f)
          << "step " << step;
    }
  }
  EXPECT_GT(moves, 20);
}

}  // namespace
