// The parameter graphs: the y scale, the points of curve and test graphs,
// the drawing read back from the display list, dragging, and storing the
// spline so that it reopens alike.
#include <algorithm>

#include "bev_fixture.h"
#include "shapestore.h"

using namespace bevtest;
using bevgraph::graph;

namespace {

class BevGraph : public BevTest {
 protected:
  void SetUp() override {
    BevTest::SetUp();
    vk::reset();
    cg_resize(800, 600);
    empty_data_base();
    set_current(u"STEEL", 10, u"PLASMA");
    reset_bevel_params();
    graph().points = std::make_unique<std::vector<RealPoint>>();
  }
  static std::vector<const vk::Item*> items(vk::Kind kind) {
    std::vector<const vk::Item*> v;
    for (const vk::Item& it : vk::items())
      if (it.kind == kind && it.overlay == 12) v.push_back(&it);
    return v;
  }
  static std::vector<std::u16string> texts() {
    std::vector<std::u16string> v;
    for (const vk::Item* it : items(vk::Kind::Text)) v.push_back(it->text);
    return v;
  }
  // A valid angle-table row of one side (0 positive, 1 negative): set angle
  // s measured with an error within the tolerance.
  static void angle_row(int row, int side, float s, float error) {
    BevTable& t = bev::st().record.angle;
    const int c = side == 0 ? 0 : 4;
    t.set(row, c, s);
    t.set(row, c + 1, 1);
    t.set(row, c + 2, 2);
    t.set(row, c + 3, error);
  }
};

}  // namespace

TEST_F(BevGraph, YScaleRule) {
  const struct {
    float top, bottom, scale;
  } cases[] = {{0.5f, 0, 100}, {0.6f, 0.5f, 100}, {1, 0, 10}, {6, 0, 10}, {7, 0, 1}, {100, 95, 1}, {-2, -5, 10}};
  for (const auto& c : cases) EXPECT_EQ(bevgraph::yscale_rule(c.top, c.bottom), c.scale) << c.top << " " << c.bottom;
}

// Seven zero Current values: y scale 10, an axis from 0 to 10; the grid,
// its labels and the markers stand in the display list.
TEST_F(BevGraph, ZeroCurrentCurveDrawsAxisZeroToTen) {
  ASSERT_EQ(prepare_graph(2), bevgraph::kPrepared);
  EXPECT_EQ(graph().yscale, 10);
  ASSERT_EQ(graph().points->size(), 7u);
  float x0, y0, x1, y1;
  BevGeo(&x0, &y0, &x1, &y1);
  EXPECT_FLOAT_EQ(y0, 0);
  EXPECT_FLOAT_EQ(y1, 10);
  // 19 vertical lines every 5 degrees and 5 horizontal ones.
  EXPECT_EQ(items(vk::Kind::Path).size(), 19u + 5u + 1u);
  const auto t = texts();
  for (const char16_t* want : {u"-45", u"-15", u"15", u"45", u"0.00", u"1.00", u"0.50"})
    EXPECT_NE(std::find(t.begin(), t.end(), want), t.end()) << vxtest::u8(want);
  EXPECT_EQ(items(vk::Kind::Point).size(), 7u);
}

// Positive-side angle rows all beyond the tolerance: the spline is fitted
// through the negative side and evaluated at all 19 positions; the positive
// positions are drawn as flagged markers (colour 13).
TEST_F(BevGraph, AngleFittedThroughTheNegativeSide) {
  for (int row = 0; row < 10; ++row) {
    angle_row(row, 1, 2.0f * float(row), 0.5f);  // negative side, valid
    angle_row(row, 0, 99, 5);                    // positive side, beyond
  }
  ASSERT_EQ(prepare_graph(5), bevgraph::kPrepared);
  const auto& P = *graph().points;
  ASSERT_EQ(P.size(), 19u);
  // Angle points are (x, 2 x - set angle): position 0 (-45) is row 9 (18).
  EXPECT_NEAR(P[0].y, 2 * -45.0f - 18, 0.05);
  EXPECT_NEAR(P[9].y, 0, 0.05);
  const auto& flags = graph().position_flag;
  ASSERT_EQ(flags.size(), 19u);
  for (int k = 0; k < 19; ++k) EXPECT_EQ(flags[size_t(k)], k >= 10 ? 1 : 0) << k;
  float b[4];
  BevGeo(&b[0], &b[1], &b[2], &b[3]);
  const auto pts = items(vk::Kind::Point);
  ASSERT_EQ(pts.size(), 19u);
  EXPECT_EQ(std::count_if(pts.begin(), pts.end(), [](const vk::Item* it) { return it->color == 13; }), 9);
}

// One valid position: warning 9591, the dialog again, the drawing left alone.
TEST_F(BevGraph, OneValidAngleRowAsksForTheDialog) {
  const int line = n_dataln1(0, 0, 5, 5, -1);
  angle_row(3, 1, 10, 0.2f);
  for (int row = 0; row < 10; ++row) angle_row(row, 0, 1, 5);
  EXPECT_EQ(prepare_graph(5), bevgraph::kDialogAgain);
  EXPECT_TRUE(saw(9591));
  EXPECT_NE(n_get_geoitem(line), nullptr);
  EXPECT_GT(n_get_geoitem(line)->kodgm, 0);
  n_geomet_free();
}

// A Kerf spline shown at y scale 10 and stored reopens with the same curve.
TEST_F(BevGraph, KerfSplineStoredReopensAlike) {
  BevTable& k = bev::st().record.kerf;
  for (int row = 0; row < 10; ++row) {
    for (int c : {0, 4}) {
      k.set(row, c, 5.0f * float(row));
      k.set(row, c + 1, 101.6004f - 2.0f - 0.1f * float(row));  // kerf 1 + 0.05 r
      k.set(row, c + 2, 1);
      k.set(row, c + 3, 0.1f);
    }
  }
  ASSERT_EQ(prepare_graph(6), bevgraph::kPrepared);
  EXPECT_EQ(graph().yscale, 10);
  float b[4];
  BevGeo(&b[0], &b[1], &b[2], &b[3]);
  std::vector<RealPoint> shown = *graph().points;
  const float unit = graph().yscale * graph().yfactor;
  ASSERT_EQ(Bev_spline(6), 0);
  const BevPointList& l = bev::st().record.list[BEV_LIST_KERF];
  ASSERT_EQ(l.count(), 19);
  EXPECT_NEAR(l.pts[0].y, 1 + 0.05 * 9, 1e-3);
  // Reopened: measured mode, the same curve in the same plotted units.
  set_scale_ang_y(1, 1);
  ASSERT_EQ(prepare_graph(6), bevgraph::kPrepared);
  EXPECT_TRUE(graph().measured);
  BevGeo(&b[0], &b[1], &b[2], &b[3]);
  ASSERT_EQ(graph().points->size(), shown.size());
  for (size_t i = 0; i < shown.size(); ++i)
    EXPECT_NEAR((*graph().points)[i].y / (graph().yscale * graph().yfactor), shown[i].y / unit, 1e-4) << i;
}

// The status line while dragging snaps the angle to whole or half degrees;
// a move near the spline drags the nearest point to the cursor's y.
TEST_F(BevGraph, DragStatusAndMove) {
  auto& P = *graph().points;
  graph().kind = 2;
  const float xs = 2;
  for (int i = 0; i < 7; ++i) P.push_back(RealPoint{(15.0f * float(i) - 45) * xs, 5});
  set_scale_ang_y(xs, 1);
  graph().yscale = graph().yfactor = 1;
  const struct {
    float angle;
    const char* shown;
  } cases[] = {{12.4f, "X=   12.0;"}, {12.5f, "X=   12.5;"}, {12.6f, "X=   13.0;"}};
  for (const auto& c : cases) {
    graph().has_prev = false;
    bevel_drag(c.angle * xs, 50);  // remembered only
    vxtest::host().shown.clear();
    bevel_drag(c.angle * xs, 50);
    ASSERT_FALSE(vxtest::host().shown.empty());
    EXPECT_EQ(vxtest::u8(vxtest::host().shown.back().text).substr(0, 10), c.shown) << c.angle;
  }
  // Near the spline: the point at 15 degrees takes the cursor's y.
  float pick = 1;
  cg_get_udist(12, &pick);
  graph().has_prev = false;
  bevel_drag(15 * xs, 5 + pick / 4);
  bevel_drag(15 * xs, 9);
  EXPECT_FLOAT_EQ(P[4].y, 9);
  EXPECT_FLOAT_EQ(P[3].y, 5);
  EXPECT_FLOAT_EQ(P[4].x, 15 * xs);
}
