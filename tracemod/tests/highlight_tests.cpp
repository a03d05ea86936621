// The candidate waiting for an accept as the refresh draws it in the
// highlight overlay: a full circle's half the cut takes, turning the way it
// will be written; half of a closed polyline from the pick; a line with its
// direction arrow.
#include "gec_fixture.h"

using namespace gectest;

namespace {

constexpr int kHighlightOverlay = 14;

std::vector<vk::Item> drawn(int colour) {
  std::vector<vk::Item> v;
  for (const vk::Item& i : vk::items())
    if (i.overlay == kHighlightOverlay && i.color == colour && i.kind == vk::Kind::Path) v.push_back(i);
  return v;
}

// The summed sweep of the arcs among the items (radians, + counter-clockwise).
double sweep_of(const std::vector<vk::Item>& items) {
  double s = 0;
  for (const vk::Item& i : items)
    for (const vk::Seg& g : i.segs)
      if (g.arc) s += g.sweep;
  return s;
}

class Highlight : public GecTest {
 protected:
  static void refresh() {
    vk::reset();
    cg_resize(800, 600);
    cg_set_window(-10, -10, 100, 75);
    set_gec_end_draw(1);
    gec_rfs();
  }
};

TEST_F(Highlight, AFullCircleShowsTheHalfItsCutTakesFirst) {
  circle(10, 30, 30);
  loaded();
  no_leads();
  kerf(0);
  geocut_pick(30, 20.2f);
  ASSERT_EQ(get_mode_sel(), 2);
  refresh();
  EXPECT_NEAR(sweep_of(drawn(10)), -M_PI, 1e-3) << "clockwise from the pick to the opposite point";
  EXPECT_NEAR(std::fabs(sweep_of(drawn(17))), M_PI, 1e-3) << "the other half plain";
  next_candidate();
  refresh();
  EXPECT_NEAR(sweep_of(drawn(10)), M_PI, 1e-3) << "Change Direction turns it";
  geocut_pick(30, 20.2f);
  const auto r = records();
  ASSERT_GT(r.size(), 5u) << dump();
  EXPECT_EQ(r[5].y, 1) << "the cut turns as the highlight did";
}

TEST_F(Highlight, AClosedPolylineShowsItsHalfFromThePick) {
  polyline({0, 0, 20, 0, 20, 20, 0, 20, 0, 0});
  loaded();
  no_leads();
  kerf(0);
  geocut_pick(10, 0.3f);
  ASSERT_EQ(get_mode_sel(), 2);
  refresh();
  bool half = false;
  for (const vk::Item& i : drawn(10)) {
    if (i.segs.size() != 3) continue;
    const vk::Seg& a = i.segs.front();
    // From the pick on the bottom side, three of the six sides' pieces.
    half = half || near(a.x0, a.y0, 10, 0, 0.05);
  }
  EXPECT_TRUE(half);
}

TEST_F(Highlight, ALineCandidateCarriesItsArrow) {
  line(0, 0, 10, 0);
  line(10, 0, 20, 0);
  line(10, 0, 10, 10);
  loaded();
  no_leads();
  kerf(0);
  geocut_pick(5, 0.2f);
  ASSERT_EQ(get_mode_sel(), 2) << dump();
  refresh();
  const auto items = drawn(10);
  ASSERT_GE(items.size(), 2u) << "the item and its direction arrow";
}

}  // namespace
