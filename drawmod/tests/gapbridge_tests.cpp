// Gap and bridge on small drawings: what is left of the picked item, the
// bridge's side lines and rounded corners, and the drawing and its undo
// journal untouched by a bridge that cannot be made.
#include "gapbridge.h"
#include "geo_fixture.h"

using namespace geotest;

namespace {

// Summed length of the live curves of a kind.
double length_of(int kind) {
  double l = 0;
  for (int i = 0; i < npgeo(); ++i)
    if (n_inq_kodgm(i) > 0 && n_inq_intgm(i) == kind) l += n_lenent(i);
  return l;
}

int polyline(std::vector<float> xy) { return n_datast1(xy.data(), int(xy.size() / 2), 1); }

// A closed square polyline (counter-clockwise).
int square(float x0, float y0, float s) {
  return polyline({x0, y0, x0 + s, y0, x0 + s, y0 + s, x0, y0 + s, x0, y0});
}

}  // namespace

TEST_F(GeoTest, GapLeavesWhatLiesOutsideThePicks) {
  enter();
  // The view: about 0.67 world units a pixel, so 10 screen units are under 7.
  cg_set_window(-100, -100, 500, 300);
  struct Case {
    const char* what;
    std::function<int()> make;
    float x1, y1, x2, y2;
    int lines, arcs, strings;
    double length;  // of what stays
  };
  const Case cases[] = {
      {"line, both rests kept", [] { return line(0, 0, 100, 0); }, 30, 1, 60, -1, 2, 0, 0, 70},
      {"line, a start rest of 5 dropped", [] { return line(0, 0, 100, 0); }, 5, 0, 60, 0, 1, 0, 0, 40},
      {"arc, both rests", [] { return n_dataar1(50, 1, 0, 0, 50, 0, -50, 0, 1); }, 0, 50, 35.36f, 35.36f, 0, 2, 0,
       50 * 3.14159265 * 0.75},
      {"full circle, a quarter turn", [] { return circle(0, 0, 50); }, 50, 0, 0, 50, 0, 1, 0, 50 * 3.14159265 * 1.5},
      {"closed polyline across its closing vertex", [] { return square(0, 0, 100); }, 0, 10, 10, 0, 0, 0, 1, 380},
      {"closed polyline, stretch inside", [] { return square(0, 0, 100); }, 100, 10, 100, 30, 0, 0, 1, 380},
      {"open polyline at its start", [] { return polyline({0, 0, 100, 0, 100, 100}); }, 0, 0, 50, 0, 0, 0, 1, 150},
      {"open polyline at its end", [] { return polyline({0, 0, 100, 0, 100, 100}); }, 100, 50, 100, 100, 0, 0, 1,
       150},
      {"open polyline in the middle (two-point rests become lines)",
       [] { return polyline({0, 0, 100, 0, 100, 100}); }, 50, 0, 100, 50, 2, 0, 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    n_geomet_free();
    free_undo();
    const int item = c.make();
    ASSERT_GE(item, 0);
    EXPECT_EQ(drawmod::gap(c.x1, c.y1, item, c.x2, c.y2, item), 1);
    EXPECT_EQ(live(GK_LINE), c.lines);
    EXPECT_EQ(live(GK_ARC), c.arcs);
    EXPECT_EQ(live(GK_STRING), c.strings);
    EXPECT_NEAR(total_length(), c.length, 0.5);
    // One undo brings the item back whole.
    EXPECT_GT(n_undog(0), 0);
    EXPECT_EQ(live(), 1);
    EXPECT_EQ(n_inq_kodgm(item) > 0, true);
  }
}

TEST_F(GeoTest, GapRefusesTwoItemsAndIgnoresNearPicks) {
  enter();
  const int a = line(0, 0, 100, 0), b = line(0, 50, 100, 50);
  EXPECT_EQ(drawmod::gap(10, 0, a, 20, 50, b), 0);
  EXPECT_TRUE(shown(1995));
  EXPECT_EQ(drawmod::gap(10, 0, a, 10.05f, 0, a), 1);
  EXPECT_EQ(live(), 2);
  EXPECT_NEAR(total_length(), 200, 1e-3);
}

TEST_F(GeoTest, GapByClicks) {
  enter();
  line(0, 0, 200, 0);
  ASSERT_EQ(command(1009), 1);
  click(50, 1);
  click(100, 1);
  EXPECT_EQ(live(GK_LINE), 2);
  EXPECT_NEAR(total_length(), 150, 0.5);
}

// ---------------------------------------------------------------- bridge

TEST_F(GeoTest, BridgeJoinsTwoSquaresWithRoundedCorners) {
  enter();
  rectangle(0, 0, 100, 100);
  rectangle(150, 0, 250, 100);
  drawmod::accept_bridge_values(10, 2);
  ASSERT_EQ(drawmod::bridge(100, 50, 150, 50), 1);
  // Two side lines 10 apart across the gap (shortened by the fillets).
  int sides = 0;
  for (int i = 0; i < npgeo(); ++i) {
    if (n_inq_kodgm(i) <= 0 || n_inq_intgm(i) != GK_LINE) continue;
    float x1, y1, x2, y2;
    n_retln(i, &x1, &y1, &x2, &y2);
    if (std::fabs(y1 - y2) < 1e-3 && (std::fabs(y1 - 45) < 1e-2 || std::fabs(y1 - 55) < 1e-2) &&
        std::min(x1, x2) >= 100 - 1e-3 && std::max(x1, x2) <= 150 + 1e-3)
      ++sides;
  }
  EXPECT_EQ(sides, 2);
  EXPECT_EQ(live(GK_ARC), 4);  // the four corners
  // What stays is one closed outline: squares less the two gaps plus the
  // sides; the corner arcs replace 2r of sharp corner by r·π/2 each.
  const double sharp = 400 - 10 + 400 - 10 + 2 * 50;
  EXPECT_NEAR(total_length(), sharp - 4 * (2 * 2 - 3.14159265 * 2 / 2), 0.2);
  // One undo step takes the whole bridge back.
  n_undog(0);
  EXPECT_NEAR(total_length(), 800, 1e-2);
  EXPECT_EQ(live(GK_ARC), 0);
}

TEST_F(GeoTest, BridgeFromASquareToItsHoleAndAtFortyFiveDegrees) {
  enter();
  struct Case {
    const char* what;
    float p1x, p1y, p2x, p2y;
  };
  const Case cases[] = {
      {"outer to hole", 0, 100, 70, 100},
      {"hole to outer (roles exchanged)", 70, 100, 0, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    n_geomet_free();
    free_undo();
    square(0, 0, 200);
    square(70, 70, 60);
    drawmod::accept_bridge_values(10, 0);
    ASSERT_EQ(drawmod::bridge(c.p1x, c.p1y, c.p2x, c.p2y), 1);
    EXPECT_EQ(live(GK_LINE), 2);
    EXPECT_NEAR(total_length(), 800 - 10 + 240 - 10 + 2 * 70, 0.1);
  }
  // Two squares placed diagonally: the bridge runs at 45°, its sides
  // straddle the line between the corners.
  n_geomet_free();
  free_undo();
  square(0, 0, 100);
  square(150, 150, 100);
  drawmod::accept_bridge_values(10, 0);
  ASSERT_EQ(drawmod::bridge(95, 95, 155, 155), 1);
  EXPECT_EQ(live(GK_LINE), 2);
}

TEST_F(GeoTest, BridgeNarrowsOnASmallContour) {
  enter();
  square(0, 0, 100);
  square(150, 40, 12);  // a third of 12 is below the width of 10
  drawmod::accept_bridge_values(10, 0);
  ASSERT_EQ(drawmod::bridge(100, 46, 150, 46), 1);
  for (int i = 0; i < npgeo(); ++i) {
    if (n_inq_kodgm(i) <= 0 || n_inq_intgm(i) != GK_LINE) continue;
    float x1, y1, x2, y2;
    n_retln(i, &x1, &y1, &x2, &y2);
    EXPECT_NEAR(std::fabs(y1 - 46), 2, 1e-3);  // half of the third of 12
  }
}

TEST_F(GeoTest, BridgeOnOpenChainsChangesNothing) {
  enter();
  line(0, 0, 100, 0);
  line(0, 50, 100, 50);
  square(200, 0, 50);
  n_undog(0);  // the square's step undone: the journal has a redo to keep
  int before_count = 0, before_pos = 0;
  n_get_undo_ptrs(&before_count, &before_pos);
  const int items = npgeo();
  drawmod::accept_bridge_values(5, 1);
  EXPECT_EQ(drawmod::bridge(50, 0, 50, 50), 0);
  EXPECT_TRUE(shown(1999));
  int count = 0, pos = 0;
  n_get_undo_ptrs(&count, &pos);
  EXPECT_EQ(count, before_count);
  EXPECT_EQ(pos, before_pos);
  EXPECT_EQ(npgeo(), items);
  EXPECT_EQ(live(GK_LINE), 2);
  // The earlier steps are still there to undo.
  EXPECT_GT(n_undog(0), 0);
  EXPECT_EQ(live(GK_LINE), 1);
}

TEST_F(GeoTest, BridgeSettingsFollowTheUnit) {
  drawmod::reset_bridge_settings();
  float w, r;
  drawmod::bridge_settings(&w, &r);
  EXPECT_FLOAT_EQ(w, 5);
  EXPECT_FLOAT_EQ(r, 2.5f);
  set_UserMilim(0);
  drawmod::reset_bridge_settings();
  drawmod::bridge_settings(&w, &r);
  EXPECT_FLOAT_EQ(w, 5.08f);
  EXPECT_FLOAT_EQ(r, 2.54f);
  set_UserMilim(1);
  drawmod::accept_bridge_values(0, -3);
  drawmod::bridge_settings(&w, &r);
  EXPECT_FLOAT_EQ(w, get_UserReal(46));
  EXPECT_FLOAT_EQ(r, 0);
}

TEST_F(GeoTest, BridgeByClicksGivesThePickContextBack) {
  enter();
  cg_set_window(-100, -100, 500, 300);
  square(0, 0, 100);
  square(150, 0, 100);
  drawmod::set_bridge_runner([] { return 1; });
  krn_set_current_context_id(2301);
  ASSERT_EQ(command(1010), 1);
  EXPECT_EQ(krn_get_current_context_id(), 2307);
  click(100, 50);
  click(150, 50);
  EXPECT_EQ(live(GK_LINE), 2);
  // The pick waits for the next bridge near curves; Escape ends it and the
  // user's own context comes back.
  EXPECT_EQ(krn_get_current_context_id(), 2307);
  key(27);
  EXPECT_EQ(krn_get_current_context_id(), 2301);
  drawmod::set_bridge_runner(nullptr);
}

// Undo between the bridge's two points takes the first point back and
// leaves the drawing; at the first point Undo takes the last bridge back.
TEST_F(GeoTest, UndoTakesTheBridgesFirstPointBack) {
  enter();
  cg_set_window(-100, -100, 500, 300);
  square(0, 0, 100);
  square(150, 0, 100);
  drawmod::set_bridge_runner([] { return 1; });
  ASSERT_EQ(command(1010), 1);
  click(100, 50);
  const int items = live();
  key(26);  // Ctrl+Z
  EXPECT_EQ(live(), items);
  EXPECT_EQ(act_get_cur_action_state(), KRN_ACT_RUBBER_LINE);
  // The point taken back: the next two clicks make the bridge.
  click(100, 40);
  click(150, 40);
  EXPECT_EQ(live(GK_LINE), 2);
  // The Undo command at the first point: the bridge goes.
  ASSERT_EQ(command(9015), 1);
  EXPECT_EQ(live(GK_LINE), 0);
  EXPECT_EQ(live(GK_STRING), 2);
  key(27);
  drawmod::set_bridge_runner(nullptr);
}

// A gap refused (two items) leaves the drawing on the screen.
TEST_F(GeoTest, ARefusedGapLeavesTheDrawingShown) {
  enter();
  cg_set_window(-100, -100, 500, 300);
  line(0, 0, 100, 0);
  line(0, 50, 100, 50);
  n_drogeo_w();
  const int before = drawing_items_shown();
  ASSERT_GT(before, 0);
  ASSERT_EQ(command(1009), 1);
  click(50, 0);
  click(50, 50);
  EXPECT_TRUE(shown(1995));
  EXPECT_EQ(drawing_items_shown(), before);
  key(27);
}
