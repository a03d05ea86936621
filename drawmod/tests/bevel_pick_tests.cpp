// One pick of a bevel run on small parts: the part bevel stretch by stretch
// (refusals, Cancel leaving the drawing as it was, the item's markers and
// side), the segment bevel's stretch and markers, the pre-cut's start and
// turns, and the dispatcher's pre-cut without thickness.
#include "bevel.h"
#include "bevelcalls.h"
#include "bevelstore.h"
#include "geo_fixture.h"

using namespace geotest;
using drawmod::BevelRow;
using drawmod::BevelRun;
using drawmod::BevelValues;

namespace {

struct Item {
  std::vector<float> x, y;
};

Item item(int i) {
  Item it;
  float p[2 * 8000];
  const int n = n_retst_p(i, p);
  for (int k = 0; k < n; ++k) {
    it.x.push_back(p[2 * k]);
    it.y.push_back(p[2 * k + 1]);
  }
  return it;
}

std::vector<int> bevel_items() {
  std::vector<int> v;
  for (int i = 0; i < npgeo(); ++i)
    if (n_inq_kodgm(i) > 0 && n_inq_intgm(i) == GK_BEVELCUT) v.push_back(i);
  return v;
}

std::vector<float> marker_values(const Item& it, float kind) {
  std::vector<float> v;
  for (size_t k = 2; k < it.x.size(); ++k)
    if (it.x[k] == kind) v.push_back(it.y[k]);
  return v;
}

class BevelPick : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    set_UserReal(83, 2);
    set_UserReal(84, 150);
    set_UserReal(40, 0.01f);
    set_UserReal(48, 1);
    set_UserInt(51, 0);
    drawmod::set_stretch_asker(nullptr);
  }
  void TearDown() override {
    drawmod::set_stretch_asker(nullptr);
    GeoTest::TearDown();
  }
  // The part's contours merged for a run; every contour not done.
  static BevelRun make_run() {
    BevelRun run;
    int failures = 0, pairs = 0, contours = 0;
    float *x = nullptr, *y = nullptr;
    EXPECT_EQ(c_merg_bev(&failures, &x, &y, &pairs, &contours), 0);
    run.mx.assign(x, x + pairs);
    run.my.assign(y, y + pairs);
    utl_free(x);
    utl_free(y);
    run.contours = contours;
    run.table.assign(size_t(2 * contours), -1.0f);
    return run;
  }
  static BevelValues part_values(float angle, int direction = 1) {
    BevelValues v;
    v.mode = 1;
    v.angle = angle;
    v.lead_in = 1;
    v.lead_in_off = 5;
    v.lead_out = 1;
    v.lead_out_off = 5;
    v.turn = 5;
    v.land = 0;
    v.thickness = 10;
    v.direction = direction;
    v.code = 1;
    return v;
  }
};

}  // namespace

TEST_F(BevelPick, MergedContoursComeOuterFirstWithHeaders) {
  rectangle(0, 0, 100, 50);
  circle(30, 25, 10);
  circle(70, 25, 0.5f);
  BevelRun run = make_run();
  ASSERT_EQ(run.contours, 3);
  EXPECT_EQ(run.mx[0], 5);   // the rectangle: five points
  EXPECT_EQ(run.my[0], 0);
  EXPECT_EQ(run.mx[6], 17);  // a circle as four quarter arcs
  EXPECT_EQ(run.my[6], 1);
  float area;
  EXPECT_EQ(geo_clock_2(&run.mx[1], &run.my[1], 5, &area), 1);
  EXPECT_EQ(geo_clock_2(&run.mx[7], &run.my[7], 17, &area), -1);
  // The small circle is picked as its polygon.
  std::vector<float> cx, cy;
  float d;
  int seg;
  float t, px, py;
  EXPECT_EQ(drawmod::bev_pick_contour(70.5f, 25, run, nullptr, &cx, &cy, &d, &seg, &t, &px, &py), 2);
  for (float v : cx) EXPECT_FALSE(vx_is_arc_marker(v));
  EXPECT_GT(cx.size(), 4u);
}

TEST_F(BevelPick, PartBevelOfTheOuterContour) {
  rectangle(0, 0, 100, 50);
  n_datapt1(50, 0, 1);  // a mark in the middle of the bottom side
  BevelRun run = make_run();
  int asked = 0;
  drawmod::set_stretch_asker([&](BevelRow* r) {
    ++asked;
    *r = BevelRow{5, 30, 0, 1};
    return 1;
  });
  ASSERT_EQ(drawmod::part_bevel(part_values(30), 51, 1, &run), 0);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(run.undo, 1);
  EXPECT_EQ(run.done, 1);
  const auto items = bevel_items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(run.table[0], float(items[0]));
  const Item it = item(items[0]);
  EXPECT_EQ(it.x[0], 0);
  EXPECT_EQ(it.y[0], 0);
  EXPECT_EQ(it.x[1], 1);
  EXPECT_EQ(it.y[1], 1);
  const auto starts = marker_values(it, BEVSTART);
  ASSERT_GE(starts.size(), 1u);
  EXPECT_FLOAT_EQ(starts[0], 1430);
  EXPECT_FALSE(marker_values(it, BEVEND).empty());
  // The bottom line was split at the mark.
  EXPECT_EQ(live(GK_LINE), 5);
  // Every path point between the lead-in and the lead-out lies outside.
  const double d = std::tan(30 * 0.017453292) * 10;
  int outside = 0, mitres = 0;
  for (size_t k = 2; k < it.x.size(); ++k) {
    if (vx_is_bevel_marker(it.x[k]) || vx_is_arc_marker(it.x[k])) continue;
    const float x = it.x[k], y = it.y[k];
    if (x > -0.01f && x < 100.01f && y > -0.01f && y < 50.01f) ADD_FAILURE() << "point inside " << x << " " << y;
    const std::vector<float> rx{0, 100, 100, 0, 0}, ry{0, 0, 50, 50, 0};
    int seg;
    float t, fx, fy;
    const double dist = geo_closst_2(rx.data(), ry.data(), 5, x, y, &seg, &t, &fx, &fy);
    if (std::fabs(dist - d) < 1e-3) ++outside;  // on a side's offset
    if (std::fabs(dist - d * std::sqrt(2.0)) < 1e-3) ++mitres;  // at a corner's mitre
  }
  EXPECT_GE(outside, 2);
  EXPECT_EQ(mitres, 4);
  // The contour is done: picked again it is refused.
  EXPECT_EQ(drawmod::part_bevel(part_values(30), 51, 1, &run), -1);
  EXPECT_TRUE(shown(11151));
  EXPECT_EQ(bevel_items().size(), 1u);
}

TEST_F(BevelPick, PartBevelOfAHoleLiesInsideTheHoleBothDirections) {
  for (int dir : {1, -1}) {
    n_geomet_free();
    free_undo();
    rectangle(0, 0, 100, 100);
    rectangle(40, 40, 60, 60);
    n_datapt1(50, 40, 1);
    BevelRun run = make_run();
    ASSERT_EQ(drawmod::part_bevel(part_values(20, dir), 50.5f, 40.2f, &run), 0) << dir;
    const auto items = bevel_items();
    ASSERT_EQ(items.size(), 1u);
    const Item it = item(items[0]);
    EXPECT_EQ(it.y[0], 1);
    EXPECT_EQ(it.x[1], float(dir));
    for (size_t k = 2; k < it.x.size(); ++k) {
      if (vx_is_bevel_marker(it.x[k]) || vx_is_arc_marker(it.x[k])) continue;
      EXPECT_TRUE(it.x[k] > 40 && it.x[k] < 60 && it.y[k] > 40 && it.y[k] < 60)
          << dir << ": " << it.x[k] << " " << it.y[k];
    }
  }
}

TEST_F(BevelPick, RefusalsAndCancelLeaveTheDrawingAsItWas) {
  rectangle(0, 0, 100, 50);
  BevelRun run = make_run();
  // No mark on the picked side.
  EXPECT_EQ(drawmod::part_bevel(part_values(30), 50, 1, &run), -1);
  EXPECT_TRUE(shown(1997));
  // Too far from every contour: refused without a word.
  host().shown.clear();
  EXPECT_EQ(drawmod::part_bevel(part_values(30), 50, 30, &run), -1);
  EXPECT_TRUE(host().shown.empty());
  // Cancel in the stretch dialog: the split side is whole again, no item.
  n_datapt1(50, 0, 1);
  drawmod::set_stretch_asker([](BevelRow*) { return -1; });
  EXPECT_EQ(drawmod::part_bevel(part_values(30), 51, 1, &run), -1);
  EXPECT_EQ(live(GK_LINE), 4);
  EXPECT_TRUE(bevel_items().empty());
  EXPECT_EQ(run.done, 0);
}

TEST_F(BevelPick, StretchAnswersAreChecked) {
  rectangle(0, 0, 100, 50);
  n_datapt1(50, 0, 1);
  n_datapt1(100, 25, 1);
  BevelRun run = make_run();
  std::vector<BevelRow> answers{{0, 30, 0, 0}, {5, 30, 0, 0}, {5, 10, 0, 0}};
  size_t next = 0;
  drawmod::set_stretch_asker([&](BevelRow* r) {
    if (next >= answers.size()) return -1;
    *r = answers[next++];
    return 1;
  });
  ASSERT_EQ(drawmod::part_bevel(part_values(30), 51, 1, &run), 0);
  EXPECT_TRUE(shown(1975));  // angle 30 without a turn radius: asked again
  EXPECT_EQ(next, 3u);
  const Item it = item(bevel_items().at(0));
  const auto starts = marker_values(it, BEVSTART);
  EXPECT_NE(std::find(starts.begin(), starts.end(), 10.0f), starts.end());  // the second stretch, sensor off
}

TEST_F(BevelPick, SegmentBevelMarkersAndStretch) {
  struct Case {
    float angle;
    int code;
    float lead;
    size_t starts;
    float value;
  };
  const Case cases[] = {{0, 1, 0, 1, 1400.099f}, {0, 0, 0, 0, 0}, {25, 0, 3, 1, 25}};
  for (const Case& k : cases) {
    n_geomet_free();
    free_undo();
    rectangle(0, 0, 100, 50);
    n_datapt1(50, 0, 1);
    BevelRun run = make_run();
    BevelValues v = part_values(k.angle);
    v.mode = 2;
    v.code = k.code;
    v.lead_in_off = k.lead;
    v.lead_out_off = k.lead;
    v.turn = 4;
    // The picked point lies on the contour's second half (from the mark on).
    ASSERT_EQ(drawmod::segment_bevel(v, 100, 20, &run), 0) << k.angle;
    const auto items = bevel_items();
    ASSERT_EQ(items.size(), 1u);
    const Item it = item(items[0]);
    EXPECT_EQ(it.y[1], 2);
    const auto starts = marker_values(it, BEVSTART);
    ASSERT_EQ(starts.size(), k.starts) << k.angle;
    if (k.starts) {
      EXPECT_FLOAT_EQ(starts[0], k.value);
    }
    EXPECT_EQ(marker_values(it, BEVEND).size(), k.starts);
    EXPECT_EQ(run.undo, 1);
    EXPECT_EQ(run.done, 0);  // the segment bevel leaves the table alone
    if (k.lead == 0) {
      // The stretch from the mark to the contour's end, (50, 0) round to
      // (0, 0): approach and run-off at S before and after it.
      EXPECT_NEAR(it.x[2], 46, 1e-3);
      EXPECT_NEAR(it.y[2], 0, 1e-3);
      EXPECT_NEAR(it.x.back(), 0, 1e-3);
      EXPECT_NEAR(it.y.back(), -4, 1e-3);
    }
  }
}

TEST_F(BevelPick, PreCutStartsAndTurns) {
  struct Case {
    float px, py;  // the pick (on the bottom side of the hole, running right)
    int lead_in;
    float sx, sy;  // where the contour part of the item starts
  };
  // The hole (40, 40)..(60, 60) runs counter-clockwise from (40, 40).
  const Case cases[] = {
      {59, 40.1f, 1, 60, 40},  // parameter 0.95: the next vertex
      {50, 40.1f, 1, 50, 40},  // 0.5: the picked point
      {50, 40.1f, 5, 40, 40},  // a corner lead: the element's start
  };
  for (const Case& k : cases) {
    n_geomet_free();
    free_undo();
    rectangle(0, 0, 100, 100);
    rectangle(40, 40, 60, 60);
    BevelRun run = make_run();
    BevelValues v;
    v.mode = 0;
    v.lead_in = k.lead_in;
    v.lead_in_off = 0;
    v.lead_out = 0;
    v.direction = 1;
    ASSERT_EQ(drawmod::pre_cut_part(v, k.px, k.py, &run), 0);
    const Item it = item(bevel_items().at(0));
    EXPECT_EQ(it.y[1], 0);
    EXPECT_NEAR(it.x[2], k.sx, 1e-3) << k.px << " " << k.lead_in;
    EXPECT_NEAR(it.y[2], k.sy, 1e-3) << k.px << " " << k.lead_in;
    EXPECT_EQ(run.undo, 1);
    EXPECT_EQ(run.done, 1);
  }
  // Turns: the hole's corners (90 on the scrap side) with a limit of 90 get
  // fillets; with 80, or a radius of 0, none.
  for (float limit : {90.0f, 80.0f}) {
    for (float radius : {2.0f, 0.0f}) {
      std::vector<float> cx{40, 60, 60, 40, 40}, cy{40, 40, 60, 60, 40};
      drawmod::pre_cut_turns(1, 1, limit, radius, &cx, &cy);
      int arcs = 0;
      for (float x : cx) arcs += vx_is_arc_marker(x) ? 1 : 0;
      EXPECT_EQ(arcs, limit >= 90 && radius > 0 ? 3 : 0) << limit << " " << radius;
    }
  }
}

// A part bevel left on the thickness "*" (0) pre-cuts the contour with the
// values typed: the path kind 0, no markers, the 5 mm lead-in kept (the
// pierce off the part line); the user is told once a run.
TEST_F(BevelPick, DispatchWithoutThicknessPreCutsWithTheTypedValues) {
  rectangle(0, 0, 100, 50);
  rectangle(40, 20, 60, 30);
  BevelRun run = make_run();
  BevelValues v = part_values(30);
  v.thickness = 0;
  ASSERT_EQ(drawmod::bev_dispatch(50, 1, &run, v), 0);
  EXPECT_TRUE(shown(120000));
  const Item it = item(bevel_items().at(0));
  EXPECT_EQ(it.y[1], 0);
  for (float x : it.x) EXPECT_FALSE(vx_is_bevel_marker(x));
  // The pierce: the lead-in's first point, 5 from the contour.
  const std::vector<float> rx{0, 100, 100, 0, 0}, ry{0, 0, 50, 50, 0};
  int seg;
  float t, fx, fy;
  EXPECT_NEAR(geo_closst_2(rx.data(), ry.data(), 5, it.x[2], it.y[2], &seg, &t, &fx, &fy), 5, 0.05);
  // The next contour: no second message.
  host().shown.clear();
  ASSERT_EQ(drawmod::bev_dispatch(50, 20.5f, &run, v), 0);
  EXPECT_FALSE(shown(120000));
  // A refused pick resets the done count.
  EXPECT_EQ(drawmod::bev_dispatch(50, 1, &run, v), -1);
  EXPECT_EQ(run.done, 0);
}

// Bevel marks (kind 21) at (20, 0) and (80, 0) on a 100 x 50 rectangle, the
// segment bevel picked at (50, 0): the stretch runs from mark to mark, with
// the approach and run-off at S before and after it.
TEST_F(BevelPick, SegmentBevelRunsBetweenTwoBevelMarks) {
  rectangle(0, 0, 100, 50);
  const float m1[2] = {20, 0}, m2[2] = {80, 0};
  ASSERT_GE(n_data_bmark1(m1, 1), 0);
  ASSERT_GE(n_data_bmark1(m2, 1), 0);
  BevelRun run = make_run();
  BevelValues v = part_values(0);
  v.mode = 2;
  v.code = 0;
  v.lead_in_off = 0;
  v.lead_out_off = 0;
  v.turn = 4;
  ASSERT_EQ(drawmod::segment_bevel(v, 50, 0, &run), 0);
  const Item it = item(bevel_items().at(0));
  const std::vector<RealPoint> want{{16, 0}, {20, 0}, {80, 0}, {84, 0}};
  ASSERT_EQ(it.x.size(), want.size() + 2);
  for (size_t k = 0; k < want.size(); ++k) {
    EXPECT_NEAR(it.x[k + 2], want[k].x, 1e-3) << k;
    EXPECT_NEAR(it.y[k + 2], want[k].y, 1e-3) << k;
  }
}

// The segment bevel's angle text is the angle it is cut with: angle 0 with
// the height sensor on is cut at 0.099 and labelled "0.1"; with the sensor
// off no tilt and the text "0.0".
TEST_F(BevelPick, SegmentBevelAngleTextIsTheCutAngle) {
  for (int code : {1, 0}) {
    n_geomet_free();
    free_undo();
    rectangle(0, 0, 100, 50);
    n_datapt1(50, 0, 1);
    BevelRun run = make_run();
    BevelValues v = part_values(0);
    v.mode = 2;
    v.code = code;
    v.turn = 4;
    ASSERT_EQ(drawmod::segment_bevel(v, 100, 20, &run), 0) << code;
    std::u16string shown;
    for (int i = 0; i < npgeo(); ++i) {
      if (n_inq_kodgm(i) <= 0 || n_inq_intgm(i) != GK_UPTEXT) continue;
      wchar16 buf[32] = {0};
      float x, y, a, h;
      n_ret_text(i, buf, &x, &y, &a, &h, 31);
      shown = buf;
    }
    EXPECT_EQ(shown, code ? u"   0.1" : u"   0.0") << code;
  }
}

// A segment bevel's stretch offset as one chain: a bottom side and the right
// side of a counter-clockwise outer contour, offset 5 to the scrap side
// (outside, the mitre at the convex corner) or, with the side flag, to the
// part side (cut back at the crossing).
TEST_F(BevelPick, AStretchIsOffsetAsOneChain) {
  const std::vector<float> sx{0, 50, 50}, sy{0, 0, 30};
  struct Case {
    int flag;
    std::vector<RealPoint> want;
  } cases[] = {{0, {{0, -5}, {55, -5}, {55, 30}}}, {1, {{0, 5}, {45, 5}, {45, 30}}}};
  for (const Case& c : cases) {
    std::vector<float> ox, oy;
    ASSERT_EQ(drawmod::bev_offset_stretch(-5, c.flag, 1, sx, sy, &ox, &oy), 0);
    ASSERT_EQ(ox.size(), c.want.size()) << c.flag;
    for (size_t k = 0; k < ox.size(); ++k) {
      EXPECT_NEAR(ox[k], c.want[k].x, 1e-3) << c.flag << " " << k;
      EXPECT_NEAR(oy[k], c.want[k].y, 1e-3) << c.flag << " " << k;
    }
  }
}
