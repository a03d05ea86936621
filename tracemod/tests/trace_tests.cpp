// Chain tracing: what a pick writes into the cutting list, on rectangles,
// junctions, circles and closed polylines, with and without leads.
#include <sstream>

#include "gec_fixture.h"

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

}  // namespace
