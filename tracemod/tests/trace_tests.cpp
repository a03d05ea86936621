// Chain tracing: what a pick writes into the cutting list, on rectangles,
// junctions, circles and closed polylines, with and without leads.
#include <sstream>

#include "gec_fixture.h"
#include "planekit.h"

using namespace gectest;

namespace {

using Trace = GecTest;

// The rectangle (0, 0) - (40, 20) as four lines, counter-clockwise.
void rectangle() {
  line(0, 0, 40, 0);
  line(40, 0, 40, 20);
  line(40, 20, 0, 20);
  line(0, 20, 0, 0);
}

TEST_F(Trace, RectanglePickedMidSideWithLeadsIsOneContourOfFiveElements) {
  rectangle();
  loaded();
  leads(1, 3, 1, 2);
  kerf(0);  // kerf left
  // Picked inside the rectangle, just above the bottom side: the part side.
  EXPECT_GE(geocut_pick(20, 0.3f), 0);
  EXPECT_EQ(get_mode_sel(), -1) << "traced without a question";
  EXPECT_EQ(codes(), (std::vector<int>{30, 31, 31, 31, 31, 32})) << dump();
  const auto r = records();
  // The machine start point, then the header of the broken bottom side.
  EXPECT_TRUE(near(r[0].x, r[0].y, 0, 0));
  // The lead-in: square to the side, 3 long, on the kerf side (outside, below).
  EXPECT_TRUE(near(r[3].x, r[3].y, 20, -3)) << dump();
  EXPECT_TRUE(near(r[4].x, r[4].y, 20, 0)) << dump();
  // Five different items, each named once; the contour ends back at the
  // pick with the lead-out (2 long, outside) before the (32).
  const auto named = items_named();
  ASSERT_EQ(named.size(), 5u);
  for (size_t a = 0; a < named.size(); ++a)
    for (size_t b = a + 1; b < named.size(); ++b) EXPECT_NE(named[a], named[b]);
  const Rec end = r[r.size() - 2], before = r[r.size() - 3];
  EXPECT_TRUE(near(before.x, before.y, 20, 0)) << dump();
  EXPECT_TRUE(near(end.x, end.y, 20, -2)) << dump();
}

TEST_F(Trace, RectangleWithoutLeadsAsksTheDirectionFirst) {
  rectangle();
  loaded();
  no_leads();
  kerf(0);
  geocut_pick(20, 0.3f);
  EXPECT_EQ(get_mode_sel(), 2) << "the direction is asked at the start";
  EXPECT_EQ(codes(), std::vector<int>{}) << "nothing but the start point yet";
  EXPECT_EQ(cut_inq_npct(), 1);
  geocut_pick(20, 0.3f);  // accepts the highlighted direction
  EXPECT_EQ(get_mode_sel(), -1);
  EXPECT_EQ(codes(), (std::vector<int>{30, 31, 31, 31, 31, 32})) << dump();
}

// A T: the trace stops where three items meet, with (32); Change Direction
// steps through the free branches only; the accepted branch goes on as a
// new (30) segment that the end of the selection merges into (31).
TEST_F(Trace, TJunctionStopsAndTheChosenBranchIsMerged) {
  const int a = line(0, 0, 10, 0);
  const int b = line(10, 0, 20, 0);
  const int c = line(10, 0, 10, 10);
  loaded();
  no_leads();
  kerf(0);
  geocut_pick(0.05f, -0.3f);  // at the start of a, right of it
  ASSERT_EQ(get_mode_sel(), 2) << dump();
  EXPECT_EQ(codes(), (std::vector<int>{30, 32})) << dump();
  auto highlighted = [] { return gec::st().cand[size_t(gec::st().current)].item; };
  const int first = highlighted();
  EXPECT_TRUE(first == b || first == c);
  next_candidate();
  const int second = highlighted();
  EXPECT_TRUE(second == b || second == c);
  EXPECT_NE(second, first);
  next_candidate();
  EXPECT_EQ(highlighted(), first) << "the used item a is never offered";
  geocut_pick(10, 0);  // accept
  EXPECT_EQ(get_mode_sel(), -1);
  EXPECT_EQ(codes(), (std::vector<int>{30, 31, 32})) << dump();
  EXPECT_EQ(items_named(), (std::vector<int>{a, first}));
  const auto r = records();
  const Rec end = r[r.size() - 2];
  EXPECT_TRUE(first == b ? near(end.x, end.y, 20, 0) : near(end.x, end.y, 10, 10)) << dump();
}

// A full circle: without leads it waits for the accept; with leads and a
// kerf it is written at once, in two halves from the pick's foot.
TEST_F(Trace, FullCircleWaitsWithoutLeadsAndIsCutAtOnceWithThem) {
  const int ci = circle(10, 30, 30);
  loaded();
  no_leads();
  kerf(0);
  geocut_pick(30, 20.2f);  // inside, near the bottom
  EXPECT_EQ(get_mode_sel(), 2);
  EXPECT_EQ(cut_inq_npct(), 1);
  geocut_pick(30, 20.2f);
  EXPECT_EQ(get_mode_sel(), -1);
  const auto r = records();
  ASSERT_EQ(r.size(), 15u) << dump();
  // (30)(circle, kerf) P, arc, opposite, (31)(circle, kerf), arc, P, (32).
  EXPECT_EQ(codes(), (std::vector<int>{30, 31, 32}));
  EXPECT_EQ(items_named(), (std::vector<int>{ci, ci}));
  EXPECT_TRUE(near(r[3].x, r[3].y, 30, 20)) << dump();
  EXPECT_EQ(r[4].x, FLARC);
  EXPECT_EQ(r[5].x, 10);
  EXPECT_EQ(r[5].y, -1) << "the pick inside marks the part: the kerf left outside, clockwise";
  EXPECT_TRUE(near(r[6].x, r[6].y, 30, 30));
  EXPECT_TRUE(near(r[7].x, r[7].y, 30, 40));
  EXPECT_TRUE(near(r[13].x, r[13].y, 30, 20));

  fremem1();
  leads(1, 3, 1, 2);
  geocut_pick(30, 20.2f);
  EXPECT_EQ(get_mode_sel(), -1) << "written at once";
  const auto w = records();
  EXPECT_EQ(codes(), (std::vector<int>{30, 31, 32})) << dump();
  // Lead-in outside the circle (the scrap round a disc), square to it.
  EXPECT_TRUE(near(w[3].x, w[3].y, 30, 17)) << dump();
  EXPECT_TRUE(near(w[4].x, w[4].y, 30, 20)) << dump();
  const Rec out = w[w.size() - 2];
  EXPECT_TRUE(near(out.x, out.y, 30, 18)) << dump();
}

// A closed polyline: with leads and a kerf it is one contour starting at the
// point nearest the pick; without leads it waits for the accept.
TEST_F(Trace, ClosedPolylineWithAndWithoutLeads) {
  const int p = polyline({0, 0, 20, 0, 20, 10, 0, 10, 0, 0});
  loaded();
  leads(1, 2, 1, 2);
  kerf(0);
  geocut_pick(10, 10.3f);  // outside, above the top side
  EXPECT_EQ(get_mode_sel(), -1);
  auto r = records();
  EXPECT_EQ(codes(), (std::vector<int>{30, 32})) << dump();
  EXPECT_EQ(items_named(), (std::vector<int>{p}));
  // The pick outside marks the part there (the polyline is a hole): the
  // lead lies inside, the contour starts and ends at the top side's middle.
  EXPECT_TRUE(near(r[3].x, r[3].y, 10, 8)) << dump();
  EXPECT_TRUE(near(r[4].x, r[4].y, 10, 10)) << dump();
  EXPECT_TRUE(near(r[r.size() - 2].x, r[r.size() - 2].y, 10, 8)) << dump();

  fremem1();
  no_leads();
  geocut_pick(10, 10.3f);
  EXPECT_EQ(get_mode_sel(), 2);
  geocut_pick(10, 10.3f);
  EXPECT_EQ(codes(), (std::vector<int>{30, 32})) << dump();
  EXPECT_EQ(records().size(), 3u + 5u + 1u) << dump();
}

TEST_F(Trace, ClickInEmptySpaceOnAnEmptyListWritesStartAndClick) {
  line(0, 0, 10, 0);
  loaded();
  set_geocut_start_points(-5, -5);
  geocut_pick(30, 30);
  const auto r = records();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_TRUE(near(r[0].x, r[0].y, -5, -5));
  EXPECT_TRUE(near(r[1].x, r[1].y, 30, 30));
  // A point item near the click is taken instead.
  n_datapt1(40, 40, -1);
  geocut_pick(40.05f, 40.05f);
  EXPECT_TRUE(near(records().back().x, records().back().y, 40, 40));
}

TEST_F(Trace, PickingAUsedItemLeavesTheListAsItWas) {
  const int a = line(0, 0, 10, 0);
  loaded();
  no_leads();
  kerf(0);
  geocut_pick(0.05f, -0.3f);
  ASSERT_EQ(items_named(), (std::vector<int>{a}));
  const std::string before = dump();
  EXPECT_LT(geocut_pick(5, -0.3f), 0);
  EXPECT_EQ(dump(), before);
}

// A pick marks the part's side of whatever is picked: a chain of lines, a
// full circle and a closed polyline, picked on the same side with the same
// kerf, turn the same way and get their lead-in (pierce) on the other side,
// the scrap's.
TEST_F(Trace, ThePickMarksThePartsSideOfChainsAndWholeItemsAlike) {
  struct Shape {
    const char* name;
    void (*make)();
    float ix, iy, ox, oy;  // picks just inside and just outside
    float cx, cy;          // a point well inside
  };
  const Shape shapes[] = {
      {"rectangle of lines",
       [] {
         line(0, 0, 40, 0), line(40, 0, 40, 20), line(40, 20, 0, 20), line(0, 20, 0, 0);
       },
       20, 0.3f, 20, -0.3f, 20, 10},
      {"full circle", [] { circle(10, 30, 30); }, 30, 20.3f, 30, 19.7f, 30, 30},
      {"closed polyline", [] { polyline({0, 0, 20, 0, 20, 10, 0, 10, 0, 0}); }, 10, 0.3f, 10, -0.3f, 10, 5},
  };
  for (const Shape& sh : shapes)
    for (int k : {0, 1})
      for (bool pick_inside : {true, false}) {
        SCOPED_TRACE(testing::Message() << sh.name << (k == 0 ? ", kerf left" : ", kerf right")
                                        << (pick_inside ? ", picked inside" : ", picked outside"));
        n_geomet_free();
        cut_freect();
        gec::reset_state();
        sh.make();
        loaded();
        leads(1, 3, 1, 2);
        kerf(k);
        geocut_pick(pick_inside ? sh.ix : sh.ox, pick_inside ? sh.iy : sh.oy);
        end_selection();
        const auto r = records();
        ASSERT_GT(r.size(), 4u) << dump();
        // The pierce point: the first point after (30)(item, kerf).
        const Rec pierce = r[3];
        const bool pierce_inside = std::hypot(pierce.x - sh.cx, pierce.y - sh.cy) <
                                   std::hypot(r[4].x - sh.cx, r[4].y - sh.cy);
        EXPECT_NE(pierce_inside, pick_inside) << "the lead lies on the scrap's side\n" << dump();
        // The sense: with the kerf left the part lies right of the path.
        std::vector<RealPoint> path;
        for (size_t i = 4; i + 1 < r.size(); ++i) {
          if (r[i].x == CUT23) {
            ++i;
            continue;
          }
          path.push_back({r[i].x, r[i].y});
        }
        const double area = geo_clock(path.data(), int(path.size()));
        const int part_right = (area < 0) == pick_inside ? 1 : 0;
        EXPECT_EQ(part_right, k == 0 ? 1 : 0) << dump();
      }
}

}  // namespace
