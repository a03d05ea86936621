// Offset trials, the start direction of a path, tube offsets and tube leads.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "autocut.h"
#include "corekit.h"
#include "module_ids.h"
#include "planekit.h"
#include "prefkit.h"
#include "testsupport.h"

namespace {

struct Pts {
  std::vector<float> x, y;
  int n() const { return int(x.size()); }
};

Pts square(float s, bool ccw = true) {
  Pts p;
  p.x = {0, s, s, 0, 0};
  p.y = {0, 0, s, s, 0};
  if (!ccw) std::swap(p.x[1], p.x[3]), std::swap(p.y[1], p.y[3]);
  return p;
}

Pts circle(float r, float dir) {
  Pts p;
  p.x = {r, FLARC, r, 0, r};
  p.y = {0, 0, dir, 0, 0};
  return p;
}

void box(const float* x, const float* y, int n, float* b) { geo_parbox_2(x, y, n, &b[0], &b[1], &b[2], &b[3]); }

class Offsets : public ::testing::Test {
 protected:
  void SetUp() override {
    user_defaults();
    vxtest::host().shown.clear();
  }
};

TEST_F(Offsets, AddoffsTable) {
  struct Case {
    Pts in;
    int side;
    float d;
    int error;
    float box[4];  // expected box of the result
    int sense;     // expected sense (0: not checked)
  } cases[] = {
      {square(10), 0, 0.005f, 0, {0, 0, 10, 10}, 1},
      {square(10), 0, 1, 0, {-1, -1, 11, 11}, 1},
      {square(10, false), 0, 1, 0, {-1, -1, 11, 11}, -1},
      {square(10), 1, 1, 0, {1, 1, 9, 9}, 1},
      {square(10, false), 1, 1, 0, {1, 1, 9, 9}, -1},
      {square(10), 1, 6, -1, {}, 0},
      {circle(10, -1), 1, 3, 0, {-7, -7, 7, 7}, 0},
      {circle(10, -1), 0, 3, 0, {-13, -13, 13, 13}, 0},
      {circle(10, 1), 1, 3, 0, {-7, -7, 7, 7}, 0},
      {circle(10, -1), 1, 12, -1, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.side << " " << c.d << " " << c.in.n());
    float *ox = nullptr, *oy = nullptr;
    int on = -1, err = 5;
    addoffs(c.side, c.d, c.in.x.data(), c.in.y.data(), c.in.n(), 0, &ox, &oy, &on, &err);
    EXPECT_EQ(err, c.error);
    if (c.error) {
      EXPECT_EQ(ox, nullptr);
      EXPECT_EQ(on, 0);
      continue;
    }
    ASSERT_GT(on, 0);
    const bool circ = c.in.n() == 5 && vx_is_arc_marker(c.in.x[1]);
    float b[4];
    box(ox, oy, on, b);
    for (int k = 0; k < 4 && !circ; ++k) EXPECT_NEAR(b[k], c.box[k], 1e-3) << k;
    if (c.sense) {
      float area;
      EXPECT_EQ(geo_clock_2(ox, oy, on, &area), c.sense);
    }
    if (circ) {
      ASSERT_EQ(on, 5);
      EXPECT_NEAR(ox[2], c.box[2], 1e-4);  // the radius
      EXPECT_NEAR(ox[0], c.box[2], 1e-4);  // the start moved along the radius
      EXPECT_NEAR(ox[4], c.box[2], 1e-4);
      EXPECT_EQ(oy[2], c.in.y[2]);
    }
    utl_free(ox);
    utl_free(oy);
  }
  float *ox = nullptr, *oy = nullptr;
  int on = 3, err = 0;
  addoffs(0, 1, nullptr, nullptr, 0, 0, &ox, &oy, &on, &err);
  EXPECT_EQ(err, -1);
}

TEST_F(Offsets, TrialsKeepTheToleranceCodeAndHandOutPoints) {
  int code = 3;
  SET_KODTOL(&code);
  Pts s = square(10);
  std::vector<float> ox(100), oy(100);
  int on = 100, err = 0;
  n_tryoffs(0, 2, s.x.data(), s.y.data(), s.n(), ox.data(), oy.data(), &on, &err, 1, 0);
  EXPECT_EQ(err, 0);
  EXPECT_GT(on, 5);  // tolerance code 1: round corners
  int now = 0;
  GET_KODTOL(&now);
  EXPECT_EQ(now, 3);
  code = 2;
  SET_KODTOL(&code);

  const RealPoint pts[5] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  RealPoint* out = nullptr;
  n_tryoffsP(1, 2, pts, 5, &out, &on, &err, 2, 0);
  EXPECT_EQ(err, 0);
  ASSERT_NE(out, nullptr);
  float b[4];
  geo_partbox(out, on, &b[0], &b[1], &b[2], &b[3]);
  EXPECT_NEAR(b[0], 2, 1e-4);
  EXPECT_NEAR(b[2], 8, 1e-4);
  utl_free(out);

  // The RealPoint form replaces the caller's list, or gives it up on an error.
  auto* list = static_cast<RealPoint*>(utl_malloc(2 * sizeof(RealPoint)));
  addoffs_p(0, 1, pts, 5, 0, 0, 0, &list, &on, &err);
  EXPECT_EQ(err, 0);
  ASSERT_NE(list, nullptr);
  geo_partbox(list, on, &b[0], &b[1], &b[2], &b[3]);
  EXPECT_NEAR(b[2], 11, 1e-4);
  addoffs_p(1, 8, pts, 5, 0, 0, 0, &list, &on, &err);
  EXPECT_EQ(err, -1);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(on, 0);
}

TEST_F(Offsets, OrderModuleWarnsOfAnOffsetThatLostPoints) {
  // A square with a point in the middle of a side: its offset has a point less.
  const float x[6] = {0, 5, 10, 10, 0, 0}, y[6] = {0, 0, 0, 10, 10, 0};
  std::vector<float> ox(100), oy(100);
  krn_add_app_cb(APP_ORDER, [] {});
  krn_add_app_cb(APP_CUT, [] {});
  struct Case {
    int module, warn, side;
    bool message;
  } cases[] = {{APP_ORDER, 1, 0, true}, {APP_ORDER, 0, 0, false}, {APP_ORDER, 1, 1, false}, {APP_CUT, 1, 0, false}};
  for (const Case& c : cases) {
    krn_do_app_cb(c.module);
    vxtest::host().shown.clear();
    int on = 100, err = 0;
    n_tryoffs(c.side, 1, x, y, 6, ox.data(), oy.data(), &on, &err, 2, c.warn);
    EXPECT_EQ(err, 0);
    if (c.side == 0) {
      EXPECT_EQ(on, 5);
    }
    EXPECT_EQ(vxtest::host().saw(GetVexoMessage(1343)), c.message) << c.module << " " << c.warn << " " << c.side;
  }
  krn::reset_for_tests();
}

TEST_F(Offsets, SlopeAtTheStartOfAPath) {
  const float lx[2] = {0, 3}, ly[2] = {0, 4};
  float ux, uy, ox[5], oy[5];
  int count = 0;
  slope_bev(lx, ly, 0, 0, &ux, &uy, ox, oy, &count);
  EXPECT_EQ(count, 2);
  EXPECT_FLOAT_EQ(ux, 0.6f);
  EXPECT_FLOAT_EQ(uy, 0.8f);
  EXPECT_EQ(ox[1], 3);
  const float ax[5] = {10, FLARC, 10, 0, 0}, ay[5] = {0, 0, -1, 0, 10};
  slope_bev(ax, ay, 10, 0, &ux, &uy, ox, oy, &count);
  EXPECT_EQ(count, 5);
  EXPECT_FLOAT_EQ(ux, 0);
  EXPECT_FLOAT_EQ(uy, -1);
  EXPECT_EQ(oy[4], 10);
}

TEST_F(Offsets, TubeOffsets) {
  // An open polyline is only converted.
  const float px[3] = {0, 10, 20}, py[3] = {0, 5, 0};
  float *ox = nullptr, *oy = nullptr;
  int on = 0, closed = -1;
  EXPECT_EQ(n_tube_offset(px, py, 3, 0, 1, &ox, &oy, &on, &closed), 0);
  EXPECT_EQ(closed, 0);
  ASSERT_EQ(on, 3);
  EXPECT_EQ(ox[1], 10);
  utl_free(ox);
  utl_free(oy);
  // A circle shrinks by a positive offset and grows by a negative one; it
  // comes back as points on the new circle, starting beside its start.
  for (float off : {2.0f, -2.0f}) {
    Pts c = circle(10, 1);
    EXPECT_EQ(n_tube_offset(c.x.data(), c.y.data(), 5, 0, off, &ox, &oy, &on, &closed), 0);
    EXPECT_EQ(closed, 1);
    ASSERT_GT(on, 8);
    for (int k = 0; k < on; ++k) EXPECT_NEAR(std::hypot(ox[k], oy[k]), 10 - off, 1e-3) << k;
    EXPECT_NEAR(ox[0], 10 - off, 1e-3);
    EXPECT_NEAR(oy[0], 0, 1e-3);
    utl_free(ox);
    utl_free(oy);
  }
  // A square starts at its point nearest the input's first point, in the
  // direction asked.
  Pts s = square(10);
  EXPECT_EQ(n_tube_offset(s.x.data(), s.y.data(), 5, -1, 1, &ox, &oy, &on, &closed), 0);
  ASSERT_EQ(on, 5);
  EXPECT_NEAR(ox[0], 1, 1e-4);
  EXPECT_NEAR(oy[0], 1, 1e-4);
  float area;
  EXPECT_EQ(geo_clock_2(ox, oy, on, &area), -1);
  utl_free(ox);
  utl_free(oy);
  EXPECT_EQ(n_tube_offset(s.x.data(), s.y.data(), 5, 0, 6, &ox, &oy, &on, &closed), -1);
  EXPECT_EQ(on, 0);
  EXPECT_EQ(ox, nullptr);
}

TEST_F(Offsets, TubeLeads) {
  Pts s = square(40);
  float *ox = nullptr, *oy = nullptr;
  int on = 0, closed = 0;
  // Mode 2: the lead-in at the first point at once.
  float in = 5, out = 0;
  EXPECT_EQ(n_tube_lead(s.x.data(), s.y.data(), 5, 0, 2, 1, 1, &in, 1, &out, 0, &ox, &oy, &on, &closed), 0);
  EXPECT_EQ(closed, 1);
  ASSERT_EQ(on, 6);
  EXPECT_FLOAT_EQ(ox[1], 0);  // then the contour from its first point
  EXPECT_FLOAT_EQ(oy[1], 0);
  EXPECT_NEAR(geo_distan(ox[0], oy[0], 0, 0), 5, 1e-4);
  EXPECT_FLOAT_EQ(in, 5);
  utl_free(ox);
  utl_free(oy);

  // Mode 3 on a circle: the lead-in ends at its start, the lead-out leaves
  // its end, both inside.
  Pts c = circle(20, 1);
  in = 5;
  out = 4;
  EXPECT_EQ(n_tube_lead(c.x.data(), c.y.data(), 5, 1, 3, 1, 1, &in, 1, &out, 0, &ox, &oy, &on, &closed), 0);
  ASSERT_GT(on, 10);
  EXPECT_NEAR(ox[0], 15, 1e-4);
  EXPECT_NEAR(oy[0], 0, 1e-4);
  EXPECT_NEAR(ox[1], 20, 1e-4);
  EXPECT_NEAR(ox[on - 2], 20, 1e-4);
  EXPECT_NEAR(ox[on - 1], 16, 1e-4);
  EXPECT_NEAR(oy[on - 1], 0, 1e-4);
  for (int k = 2; k < on - 2; ++k) EXPECT_NEAR(std::hypot(ox[k], oy[k]), 20, 1e-3) << k;
  utl_free(ox);
  utl_free(oy);
  // Mode 0 leads run across the tube's axis: the first point of the circle
  // where such a lead lies inside is its left-most one.
  in = 5;
  out = 0;
  EXPECT_EQ(n_tube_lead(c.x.data(), c.y.data(), 5, 1, 0, 1, 1, &in, 1, &out, 0, &ox, &oy, &on, &closed), 0);
  ASSERT_GT(on, 10);
  EXPECT_NEAR(ox[0], -15, 1e-4);
  EXPECT_NEAR(oy[0], 0, 1e-4);
  EXPECT_NEAR(ox[1], -20, 1e-4);
  EXPECT_NEAR(ox[on - 1], -20, 1e-4);
  EXPECT_NEAR(oy[on - 1], 0, 1e-3);
  utl_free(ox);
  utl_free(oy);
  // In mode 1 a lead start no farther than 5 from the contour is taken only
  // when nothing better exists: the circle's start still gets it.
  in = 5;
  out = 0;
  EXPECT_EQ(n_tube_lead(c.x.data(), c.y.data(), 5, 1, 1, 1, 1, &in, 1, &out, 0, &ox, &oy, &on, &closed), 0);
  EXPECT_NEAR(ox[0], 15, 1e-4);
  EXPECT_FLOAT_EQ(in, 5);
  utl_free(ox);
  utl_free(oy);
  // A lead that does not fit inside is halved, three times at most, then left out.
  Pts small = circle(1, 1);
  struct Halving {
    float in, taken, start;
  } halvings[] = {{5, 1.25f, -0.25f}, {50, 0, 1}};
  for (const Halving& h : halvings) {
    in = h.in;
    EXPECT_EQ(n_tube_lead(small.x.data(), small.y.data(), 5, 1, 3, 1, 1, &in, 1, &out, 0, &ox, &oy, &on, &closed),
              0);
    EXPECT_FLOAT_EQ(in, h.taken);
    EXPECT_NEAR(ox[0], h.start, 1e-4);
    utl_free(ox);
    utl_free(oy);
  }

  // An overlap longer than the perimeter is shortened to a quarter of it.
  vxtest::host().shown.clear();
  in = 0;
  out = 0;
  EXPECT_EQ(n_tube_lead(s.x.data(), s.y.data(), 5, 1, 1, 1, 1, &in, 1, &out, 200, &ox, &oy, &on, &closed), 0);
  EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(11177)));
  ASSERT_EQ(on, 4);  // the last side is cut off
  EXPECT_NEAR(ox[on - 1], 0, 1e-4);
  EXPECT_NEAR(oy[on - 1], 40, 1e-4);
  utl_free(ox);
  utl_free(oy);

  // A walk of 10 back from the end cuts inside the last side.
  EXPECT_EQ(n_tube_lead(s.x.data(), s.y.data(), 5, 1, 1, 1, 1, &in, 1, &out, 10, &ox, &oy, &on, &closed), 0);
  ASSERT_EQ(on, 5);
  EXPECT_NEAR(oy[4], 10, 1e-4);
  utl_free(ox);
  utl_free(oy);

  // An open contour is only converted (here through the by-reference entry).
  const float px[3] = {0, 10, 20}, py[3] = {0, 5, 0};
  const int three = 3, one = 1, zero = 0;
  const float no_overlap = 0;
  int result = 7;
  TUBE_LEAD(px, py, &three, &one, &zero, &one, &one, &in, &one, &out, &no_overlap, &ox, &oy, &on, &closed, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(on, 3);
  utl_free(ox);
  utl_free(oy);
}

}  // namespace
