// Placement check: a plate with parts, holes that take a part or not, plus-
// shaped overlaps, the push-out amounts, the pose after a refusal, and seeded
// drops among random parts (a part let stay overlaps nothing, a refused one
// stays where it was).
#include <random>

#include "nest_test_util.h"

using nesttest::square_pts;

namespace {

// A 10 x 10 part driven with its outline grown by 1, a 10 x 10 part placed
// at (100, 100), a 200 x 200 part without holes at (300, 100) and a 100 x 100
// part with a 40 x 40 hole at (600, 100), the hole at (630..670, 130..170).
class PlaceCheck : public nesttest::NestOrderTest {
 protected:
  void SetUp() override {
    NestOrderTest::SetUp();
    small = add_part({square_pts(0, 0, 10, 10)});
    big = add_part({square_pts(0, 0, 200, 200)});
    holed = add_part({square_pts(0, 0, 100, 100), square_pts(30, 30, 40, 40)});
    place(small, 100, 100);  // 1
    place(big, 300, 100);    // 2
    place(holed, 600, 100);  // 3
  }
  // Drives a new placement of the small part at (x, y); answers its number.
  int drive_small_at(float x, float y) {
    const int n = place(small, x, y);
    drive(n, square_pts(-1, -1, 12, 12));
    return n;
  }
  struct Result {
    int out1, out2;
    float x, y, a;
  };
  Result check(int b = 2, int c = 0, float dx = 0, float dy = 0, int f = 0) {
    Result r{};
    n_place_check(0, b, c, dx, dy, f, &r.out1, &r.out2);
    const int i = ord_inq_ndrive() - 1;
    r.x = ord_xin(i);
    r.y = ord_yin(i);
    r.a = ord_get_angin(i);
    return r;
  }
  int small = 0, big = 0, holed = 0;
};

TEST_F(PlaceCheck, DropsOnAPlateWithParts) {
  struct Case {
    const char* what;
    float x, y;
    int out1, out2;
    float ex, ey;  // pose afterwards
  };
  const Case cases[] = {
      {"free", 200, 200, 1, 0, 200, 200},
      {"off the plate", -50, 100, 0, 0, -50, 100},
      {"over the plate edge", 0.5f, 200, 1, 0, 1.001f, 200},  // pushed 0.5 + 0.001 in +x
      {"0.5 over a part in x", 89.5f, 100, 1, 0, 88.999f, 100},
      {"0.5 over a part in y", 100, 89.5f, 1, 0, 100, 88.998f},
      {"wholly inside a part without holes", 390, 190, 1, 1, 390, 190},
      {"deep overlap", 104, 104, 1, 1, 104, 104},
  };
  for (const Case& c : cases) {
    const int n = drive_small_at(c.x, c.y);
    const Result r = check();
    EXPECT_EQ(r.out1, c.out1) << c.what;
    EXPECT_EQ(r.out2, c.out2) << c.what;
    EXPECT_NEAR(r.x, c.ex, 2e-4f) << c.what;
    EXPECT_NEAR(r.y, c.ey, 2e-4f) << c.what;
    EXPECT_EQ(r.a, 0.0f) << c.what;
    EXPECT_EQ(ord_inq_intin(n - 1), 0) << c.what;
    getCurOrder()->deleteNPart(n - 1);
  }
}

TEST_F(PlaceCheck, NoDrivenPart) {
  ord_set_ndrive(0);
  int out1 = 0, out2 = 5;
  n_place_check(0, 2, 0, 0, 0, 0, &out1, &out2);
  EXPECT_EQ(out1, -1);
}

TEST_F(PlaceCheck, HoleTakesAPartOnlyWhenItFits) {
  // Fits: the drive (643..655) lies inside the hole (630..670).
  int n = drive_small_at(644, 144);
  Result r = check();
  EXPECT_EQ(r.out2, 0);
  EXPECT_EQ(ord_inq_intin(n - 1), 3);
  EXPECT_EQ(ord_inq_inpdrv(), 3);
  EXPECT_EQ(ord_inq_intdrv(), 1);
  getCurOrder()->deleteNPart(n - 1);

  // Too big for the hole: a 50 x 50 part whose drive covers the hole.
  const int wide = add_part({square_pts(0, 0, 50, 50)});
  n = place(wide, 625, 125);
  drive(n, square_pts(-1, -1, 52, 52));
  r = check();
  EXPECT_EQ(r.out2, 1);
  EXPECT_EQ(r.x, 625.0f);
  EXPECT_EQ(r.y, 125.0f);
  EXPECT_EQ(ord_inq_intin(n - 1), 0);
  EXPECT_EQ(ord_inq_inpdrv(), 0);
  getCurOrder()->deleteNPart(n - 1);

  // Inside the part's outline but beside the hole: not in a hole, refused.
  n = drive_small_at(608, 108);
  r = check(1, 0, 1, 0);
  EXPECT_EQ(r.out2, 1);
  EXPECT_EQ(ord_inq_intin(n - 1), 0);
}

TEST_F(PlaceCheck, PlusShapedOverlapIsRefused) {
  // A 60 x 10 bar at (100, 400) and a 10 x 60 bar crossing it: no vertex of
  // either lies inside the other.
  const int bar = add_part({square_pts(0, 0, 60, 10)});
  const int post = add_part({square_pts(0, 0, 10, 60)});
  place(bar, 100, 400);
  const int n = place(post, 125, 375);
  drive(n, square_pts(0, 0, 10, 60));
  const Result r = check();
  EXPECT_EQ(r.out2, 1);
  EXPECT_EQ(r.x, 125.0f);
  EXPECT_EQ(r.y, 375.0f);
}

TEST_F(PlaceCheck, PartWhollyInsideTheDriveIsAnOverlap) {
  const int tiny = add_part({square_pts(0, 0, 4, 4)});
  place(tiny, 800, 400);
  const int n = drive_small_at(797, 397);  // drive 796..808 holds 800..804
  const Result r = check(1, 0, 1, 0);      // along +x only: both sides offend
  EXPECT_EQ(r.out2, 1);
  EXPECT_EQ(r.x, 797.0f);
  EXPECT_EQ(r.y, 397.0f);
  (void)n;
}

TEST_F(PlaceCheck, LaterPassFailureLeavesThePartWhereItWas) {
  // Pushed 0.501 left off placement 1, the drive runs 0.2 into a part on the
  // left; pushed back right it meets placement 1 again and the check gives up.
  const int strip = add_part({square_pts(0, 0, 10, 10)});
  place(strip, 78.2f, 100);  // 78.2..88.2, 0.3 clear of the drive at first
  drive_small_at(89.5f, 100);
  const Result r = check();
  EXPECT_EQ(r.out2, 1);
  EXPECT_EQ(r.x, 89.5f);
  EXPECT_EQ(r.y, 100.0f);
}

TEST_F(PlaceCheck, PlateOnlyAndShapedPlateInAutomaticRuns) {
  drive_small_at(104, 104);  // over placement 1
  Result r = check(2, 1);    // c = 1: the plate alone
  EXPECT_EQ(r.out1, 1);
  EXPECT_EQ(r.out2, 0);

  ord_set_kodfrm(1);
  const int n = drive_small_at(995, 200);  // drive reaches past the plate's right edge
  r = check(2, 2);
  EXPECT_EQ(r.out1, 0);
  EXPECT_EQ(r.x, 995.0f);
  (void)n;
}

TEST_F(PlaceCheck, HeadsIgnorePartsAboveTheStripLimit) {
  ord_set_nesheds(2);
  ord_set_yhedlim(50);
  drive_small_at(104, 104);  // over placement 1, whose lowest y 100 lies above 50
  Result r = check();
  EXPECT_EQ(r.out2, 0);
  ord_set_yhedlim(150);
  r = check();
  EXPECT_EQ(r.out2, 1);
}

TEST_F(PlaceCheck, DropRoutineReleasesARefusedNewDrive) {
  drive_small_at(390, 190);  // inside the big part
  int status = 0;
  n_swadrv(1, 2, -1, 0, 0, 0, &status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(ord_inq_ndrive(), 0);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().second, 2371);

  messages.clear();
  const int n = drive_small_at(390, 190);
  n_swadrv(1, 2, 2, 0, 0, 0, &status);  // automatic nesting: no message, drive kept
  EXPECT_EQ(status, -1);
  EXPECT_EQ(ord_inq_ndrive(), n);
  EXPECT_TRUE(messages.empty());
}

// The overlap test alone, on the shapes that a count of crossings or of
// inside vertices misses.
TEST_F(PlaceCheck, OverlapResultTable) {
  struct Case {
    const char* what;
    std::vector<RealPoint> d, o;
    int kind, result;
  };
  const Case cases[] = {
      {"apart", square_pts(0, 0, 10, 10), square_pts(20, 0, 10, 10), 1, 0},
      {"touching along an edge", square_pts(0, 0, 10, 10), square_pts(10, 0, 10, 10), 1, 0},
      {"drive wholly inside", square_pts(40, 40, 10, 10), square_pts(0, 0, 100, 100), 1, -1},
      {"obstacle wholly inside the drive", square_pts(0, 0, 100, 100), square_pts(40, 40, 10, 10), 1, 1},
      {"plus-shaped", square_pts(0, 20, 60, 10), square_pts(25, 0, 10, 60), 1, 1},
      {"inside a hole", square_pts(40, 40, 10, 10), square_pts(30, 30, 40, 40), 2, -1},
      {"over a hole's edge", square_pts(25, 40, 10, 10), square_pts(30, 30, 40, 40), 2, 1},
      // A U-shaped obstacle with a bar lying across its gap, both ends in
      // its arms: all drive vertices inside, yet the arms' inner edges cross.
      {"across a notch",
       square_pts(5, 20, 50, 5),
       {{0, 0}, {60, 0}, {60, 40}, {50, 40}, {50, 10}, {10, 10}, {10, 40}, {0, 40}, {0, 0}},
       1,
       1},
      // A triangle's drive grown by 0.5 and moved 0.5 along both legs: the
      // legs run along the placed triangle's, every vertex of it lies on the
      // drive's boundary and no edges cross, yet the two overlap.
      {"legs along the other's legs",
       {{267.645f, 184.31f}, {343.852f, 184.31f}, {267.645f, 260.517f}, {267.645f, 184.31f}},
       {{267.645f, 184.312f}, {342.645f, 184.312f}, {267.645f, 259.312f}, {267.645f, 184.312f}},
       1,
       1},
      {"the same outline twice", square_pts(0, 0, 10, 10), square_pts(0, 0, 10, 10), 1, 1},
  };
  for (const Case& c : cases) {
    packmod::OverlapInput in;
    in.kind = c.kind;
    int corr = 0, result = 9;
    packmod::PushAmounts push;
    packmod::n_overlap_check(in, c.d.data(), int(c.d.size()), c.o.data(), int(c.o.size()), &corr, &result, &push);
    EXPECT_EQ(result, c.result) << c.what;
  }
}

TEST_F(PlaceCheck, PushCorrections) {
  packmod::PushAmounts a;
  RealPoint p{10, 10}, out{0, 0};
  a.my = 0.5f;
  ASSERT_EQ(packmod::n_push_axes(p, a, &out), 0);
  EXPECT_NEAR(out.y, 10 - 0.502f, 1e-5f);
  EXPECT_NEAR(out.x, 10.0f, 1e-6f);
  a = {};
  a.mx = 0.5f;
  ASSERT_EQ(packmod::n_push_axes(p, a, &out), 0);
  EXPECT_NEAR(out.x, 10 - 0.501f, 1e-5f);
  a = {};
  a.px = a.mx = a.py = a.my = 0.02f;
  EXPECT_EQ(packmod::n_push_axes(p, a, &out), 1);

  a = {};
  a.pd = 2;
  ASSERT_EQ(packmod::n_push_dir(p, a, 0, 1, &out), 0);
  EXPECT_NEAR(out.y, 12.001f, 1e-5f);
  a.md = 1;
  EXPECT_EQ(packmod::n_push_dir(p, a, 0, 1, &out), 1);

  float turn = 0;
  a = {};
  a.pd = 0.1f;
  ASSERT_EQ(packmod::n_push_turn(a, &turn), 0);
  EXPECT_NEAR(turn, 0.105f, 1e-6f);
  a.md = 0.1f;
  EXPECT_EQ(packmod::n_push_turn(a, &turn), 1);
}

TEST_F(PlaceCheck, ToleranceBands) {
  packmod::OverlapInput in;
  in.kind = 1;
  packmod::PushAmounts push;
  const std::vector<RealPoint> part = square_pts(0, 0, 10, 10);
  int corr = 1;
  // On a part's outline (within 0.0015): not inside.
  EXPECT_EQ(packmod::n_vertex_inside(in, 1, RealPoint{10.001f, 5}, part.data(), 5, &corr, &push), 0);
  EXPECT_EQ(packmod::n_vertex_inside(in, 1, RealPoint{9.999f, 5}, part.data(), 5, &corr, &push), 0);
  // Within 0.0005 of a vertex of a hole: inside it.
  in.kind = 2;
  EXPECT_EQ(packmod::n_vertex_inside(in, 1, RealPoint{10.0004f, 10.0004f}, part.data(), 5, &corr, &push), 1);
  // A crossing within 0.01 of a drive edge's end is not counted: a triangle
  // whose edge cuts the drive's corner 0.005 from it, and one 0.1 from it.
  const std::vector<RealPoint> d = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  const std::vector<RealPoint> o = {{8.995f, -1}, {12, -1}, {12, 2.005f}, {8.995f, -1}};
  EXPECT_FALSE(packmod::n_outlines_cross(d.data(), 5, o.data(), 4));
  const std::vector<RealPoint> o2 = {{8.9f, -1}, {12, -1}, {12, 2.1f}, {8.9f, -1}};
  EXPECT_TRUE(packmod::n_outlines_cross(d.data(), 5, o2.data(), 4));
}

}  // namespace


namespace {

// A plate whose upper right corner is an arc of radius 100 about (900, 400).
TEST_F(PlaceCheck, ArcCornerOfThePlateIsItsEdge) {
  const float px[9] = {0, 1000, 1000, FLARC, 100, 900, 900, 0, 0};
  const float py[9] = {0, 0, 400, 0, 1, 400, 500, 500, 0};
  ord_build_plate(px, py, 9);
  const int n = place(small, 0, 0);
  drive(n, nesttest::square_pts(-1, -1, 12, 12));
  int out1 = 0, out2 = 0;
  // In the corner's box but beyond the arc.
  ord_set_xin(n - 1, 985, 485);
  n_place_check(0, 2, 0, 0, 0, 0, &out1, &out2);
  EXPECT_EQ(out1, 0);
  // Inside, clear of the arc.
  ord_set_xin(n - 1, 960, 420);
  n_place_check(0, 2, 0, 0, 0, 0, &out1, &out2);
  EXPECT_EQ(out1, 1);
  EXPECT_EQ(out2, 0);
  EXPECT_EQ(ord_xin(n - 1), 960.0f);
  // A corner of the drive 8.7 beyond the arc: the arc runs deep through the
  // drive, the push amounts point every way, and the part stays where it was.
  ord_set_xin(n - 1, 985, 440);
  n_place_check(0, 2, 0, 0, 0, 0, &out1, &out2);
  EXPECT_EQ(out2, 1);
  EXPECT_EQ(ord_xin(n - 1), 985.0f);
  EXPECT_EQ(ord_yin(n - 1), 440.0f);
  // A corner 0.3 beyond the arc: pushed back inside.
  const float c45 = 100.3f / std::sqrt(2.0f);
  ord_set_xin(n - 1, 900 + c45 - 11, 400 + c45 - 11);
  n_place_check(0, 2, 0, 0, 0, 0, &out1, &out2);
  EXPECT_EQ(out2, 0);
  const float x = ord_xin(n - 1) + 11, y = ord_yin(n - 1) + 11;
  EXPECT_LT(x, 900 + c45);
  EXPECT_LE(std::hypot(x - 900, y - 400), 100.0f);
}

}  // namespace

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

TEST_F(PlaceCheck, RandomDropsKeepNoOverlapAndRefusedPartsStay) {
  ord_reset_nparts();
  std::mt19937 rng(1217);
  std::uniform_real_distribution<float> U(0, 1);
  // Placed parts on a grid of pitch 40, a part with a 30 x 30 hole among them.
  const int host = add_part({nesttest::square_pts(-25, -25, 50, 50), nesttest::square_pts(-15, -15, 30, 30)});
  for (int k = 0; k < 40; ++k) {
    const float x = 40 + 40 * float(k % 8), y = 40 + 40 * float(k / 8);
    if (k == 19) {
      place(host, x + 20, y);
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
