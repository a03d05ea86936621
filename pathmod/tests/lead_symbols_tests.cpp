// The lead-shape library the program ships: every symbol builds a user lead.
#include <gtest/gtest.h>

#include <cmath>

#include "cut_fixture.h"
#include "shapestore.h"

namespace {

using cuttest2::dsc;

constexpr float kPx = 200, kPy = 300;

bool inside_rect(RealPoint p, float x0, float y0, float x1, float y1) {
  return p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1;
}

class ShippedLeads : public cuttest2::CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    add_part(nesttest::plate_part());
    place(1, kPx, kPy);
  }
};

// The shapes as drawn: the lead runs from the contour point (the symbol's
// first point) to its far end, the pierce.
const std::vector<std::vector<RealPoint>> kShapes = {
    {{0, 0}, {4, 0}, {4, 2}},
    {{0, 0}, {2, 0}, {2, 1.5f}, {4, 1.5f}},
    {{0, 0}, {1.5f, 1}, {3, -1}, {4.5f, 0}},
    {{0, 0}, {2, 0}, {4, 2}},
};

TEST_F(ShippedLeads, EverySymbolBuildsItsLeadOnTheScrapSide) {
  GEOSYMLIB* lib = get_symbols(0);
  ASSERT_NE(lib, nullptr);
  ASSERT_EQ(get_symbols_number(lib), int(kShapes.size())) << "the workspace holds the shipped LEADS.VXO";
  for (int k = 0; k < int(kShapes.size()); ++k) {
    SCOPED_TRACE(testing::Message() << "kind " << 21 + k);
    const auto& shape = kShapes[size_t(k)];
    // Scale 1, turned so that the symbol's axis points away from the edge.
    const CUTSETDSC d = dsc(21 + k, {0, 1, 90}, 21 + k, {0, 1, 90, 0}, 1);
    ord_setExtern(&d);
    const int from = cut_inq_npct();
    int error = -1;
    n_cutand(kPx + 50, kPy - 1, 0, 0, 0, 0, 0, 0, &error);
    ASSERT_EQ(error, 0);
    auto cuts = read_cuts(from);
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_EQ(cuts[0].in.lead_kind, 21 + k) << "no fallback: the symbol was found";
    ASSERT_EQ(cuts[0].in_pts.size(), shape.size());
    // Lengths along the lead are the symbol's (no scale).
    for (size_t i = 0; i + 1 < shape.size(); ++i) {
      const RealPoint a = cuts[0].in_pts[shape.size() - 1 - i], b = cuts[0].in_pts[shape.size() - 2 - i];
      EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y),
                  std::hypot(shape[i].x - shape[i + 1].x, shape[i].y - shape[i + 1].y), 1e-3);
    }
    for (const RealPoint& p : cuts[0].in_pts)
      EXPECT_FALSE(inside_rect(p, kPx + 0.01f, kPy + 0.01f, kPx + 99.99f, kPy + 49.99f)) << p.x << "," << p.y;
    cut_reloc_npct(from);
  }
}

}  // namespace
