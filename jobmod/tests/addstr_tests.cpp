// Contour clean-up: doubled and straight-run points go, contours are turned
// to their role, the part's area is kept, and the offset is by the half kerf.
#include <cmath>
#include <vector>

#include "addstr.h"
#include "job_fixture.h"
#include "planekit.h"

using namespace jobtest;

namespace {

double area_of(const RealPoint* p, int n) { return geo_clock(p, n); }

struct Contour {
  std::vector<float> x, y;
  void add(float a, float b) {
    x.push_back(a);
    y.push_back(b);
  }
  int n() const { return int(x.size()); }
};

// Square of side s at (x0, y0) with a doubled corner and a point in the
// middle of a side; clockwise when cw.
Contour messy_square(float x0, float y0, float s, bool cw) {
  Contour c;
  std::vector<std::pair<float, float>> p = {
      {x0, y0}, {x0 + s / 2, y0}, {x0 + s, y0}, {x0 + s, y0}, {x0 + s, y0 + s}, {x0, y0 + s}, {x0, y0}};
  if (cw) std::reverse(p.begin(), p.end());
  for (auto [a, b] : p) c.add(a, b);
  return c;
}

}  // namespace

class ContourCleanUp : public JobTest {
 protected:
  void SetUp() override {
    JobTest::SetUp();
    jobmod::OrderValues v = jobmod::order_defaults(u"ST37", 10);
    v.name = u"CLEAN";
    ASSERT_TRUE(jobmod::make_new_order(v));
    ord_set_floff(1.0f);
  }
};

TEST_F(ContourCleanUp, OuterThenHoleKeepTheAreaAndOffsetByTheHalfKerf) {
  UPart part;
  // Outer 10 x 10 given clockwise, hole 4 x 4 given counter-clockwise.
  Contour outer = messy_square(0, 0, 10, true);
  RealPoint* out = nullptr;
  int err = 7;
  int n = addstr(0, 0, outer.x.data(), outer.y.data(), outer.n(), &part, &out, &err);
  ASSERT_GT(n, 0);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(err, 0);
  EXPECT_NEAR(part.getUPartArea(), 100, 1e-3);
  // Cleaned in place: the doubled and the straight-run points are gone, and
  // the contour now runs counter-clockwise.
  float a = 0;
  EXPECT_EQ(geo_clock_2(outer.x.data(), outer.y.data(), 5, &a), 1);
  // Offset outward by 1: 12 x 12, no doubled points left.
  EXPECT_NEAR(std::fabs(area_of(out, n)), 144, 0.05);
  for (int k = 1; k < n; ++k) EXPECT_FALSE(out[k].x == out[k - 1].x && out[k].y == out[k - 1].y);
  utl_free(out);

  Contour hole = messy_square(3, 3, 4, false);
  n = addstr(0, 1, hole.x.data(), hole.y.data(), hole.n(), &part, &out, &err);
  ASSERT_GT(n, 0);
  EXPECT_NEAR(part.getUPartArea(), 84, 1e-3);
  EXPECT_EQ(geo_clock_2(hole.x.data(), hole.y.data(), 5, &a), -1);
  // Inward by 1: 2 x 2.
  EXPECT_NEAR(std::fabs(area_of(out, n)), 4, 0.05);
  utl_free(out);
}

TEST_F(ContourCleanUp, DegenerateContoursAndFailedOffsetsLeaveTheAreaAlone) {
  UPart part;
  part.setUPartArea(50);
  RealPoint* out = reinterpret_cast<RealPoint*>(&part);  // must be cleared
  int err = 0;
  // All points doubled or on one line: nothing of a contour is left.
  Contour flat;
  for (auto [a, b] : {std::pair{0.f, 0.f}, {0.f, 0.f}, {5.f, 0.f}, {10.f, 0.f}, {0.f, 0.f}}) flat.add(a, b);
  EXPECT_EQ(addstr(0, 0, flat.x.data(), flat.y.data(), flat.n(), &part, &out, &err), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_NE(err, 0);
  EXPECT_EQ(part.getUPartArea(), 50);
  // A hole of 1 x 1 cannot shrink by 1 on each side.
  Contour tiny = messy_square(0, 0, 1, true);
  EXPECT_EQ(addstr(0, 1, tiny.x.data(), tiny.y.data(), tiny.n(), &part, &out, &err), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_NE(err, 0);
  EXPECT_EQ(part.getUPartArea(), 50);
  EXPECT_EQ(addstr(0, 0, nullptr, nullptr, 0, &part, &out, &err), 0);
}

TEST(ContourCleanUpSizes, WorkArrays) {
  EXPECT_EQ(jobmod::addstr_work_size(100), 7934);
  EXPECT_EQ(jobmod::addstr_work_size(7934), 7934);
  EXPECT_EQ(jobmod::addstr_work_size(8000), 8010);
}
