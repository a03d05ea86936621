// Enclosing radii that were never measured (0, or a damaged stored value)
// are taken from the outline when a point search needs them.
#include <cmath>
#include <limits>

#include "module_ids.h"
#include "ordfile_fixture.h"
#include "ordpick.h"
#include "outlines.h"

namespace {

using ordtest::OrderTest;

class UnmeasuredRadius : public OrderTest {};

// NaN stands beside 0 and -1 because it fails ordinary comparisons, so a plain test for "not above
// zero" would let it through.
TEST_F(UnmeasuredRadius, PartIsPickedAtItsFarCorner) {
  const float stored[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()};
  for (float r : stored) {
    VexoOrder* o = new_order(u"RAD");
    auto* bar = new UPart;
    bar->setUPartName(u"BAR");
    // Each call builds a new contour, so the two arguments of addInternal do not share one.
    const auto outline = [] { return ordtest::contour({{0, 0}, {200, 0}, {200, 10}, {0, 10}, {0, 0}}); };
    bar->addInternal(outline(), outline());
    bar->setUPartRadpa(r);
    o->addUPart(bar);
    NPart* p = placement(1);
    p->setIn(500, 300);
    o->addNPart(p);
    int found = 0;
    // The point lies (180, 9) from the placement, about 180.2 away, within the true radius of
    // about 200.2. A search trusting a stored 0 would rule the part out.
    EXPECT_EQ(ord_pikdn(APP_NEST, 500 + 180, 300 + 9, &found), 1) << "stored radius " << r;
    EXPECT_NEAR(ord_get_radpa(0), std::hypot(200.f, 10.f), 1e-3) << "kept for the next search";
    // Freed in each turn so that index 0 and part number 1 mean this turn's bar.
    order_free();
  }
}

TEST_F(UnmeasuredRadius, ArcBulgeCountsInTheRadius) {
  VexoOrder* o = new_order(u"ARC");
  // 100 x 20 with a round right end about (100, 10): it reaches (110, 10).
  auto* p = new UPart;
  p->setUPartName(u"ROUND");
  // The marker group reads: FLARC, then radius 10 and direction 1, then the centre (100, 10). The
  // arc runs from (100, 0) to (100, 20).
  const auto outline = [] {
    return ordtest::contour({{0, 0}, {100, 0}, {FLARC, 0}, {10, 1}, {100, 10}, {100, 20}, {0, 20}, {0, 0}});
  };
  p->addInternal(outline(), outline());
  o->addUPart(p);
  // Corners alone give at most hypot(100, 20), about 102. The farthest arc point is the centre's
  // distance plus the radius, about 110.5, which the upper bound allows.
  EXPECT_GE(ord_get_radpa(0), std::hypot(110.f, 10.f));
  EXPECT_LE(ord_get_radpa(0), std::hypot(100.f, 10.f) + 10.f + 1e-3f);
}

TEST_F(UnmeasuredRadius, GroupReadWithoutItsRadiusIsPicked) {
  VexoOrder* o = new_order(u"GRP");
  o->addUPart(part(u"A", 10));
  auto* g = new UGroup;
  const RealPoint outline[5] = {{0, 0}, {150, 0}, {150, 60}, {0, 60}, {0, 0}};
  g->setGroupNPoints(5, outline);
  o->addUGroup(g);
  ASSERT_EQ(g->getGroupRad(), 0.0f) << "as the older order layout leaves it";
  NPart* gp = placement(0, 1);
  gp->setIn(100, 100);
  o->addNPart(gp);
  int found = 0;
  // Relative to the placement this is (140, 50), inside the 150 x 60 outline; the next point is
  // (160, 50), past its right side.
  EXPECT_EQ(ord_pikdn(APP_NEST, 240, 150, &found), 1);
  EXPECT_EQ(ord_pikdn(APP_NEST, 260, 150, &found), 0) << "outside the outline";
}

}  // namespace
