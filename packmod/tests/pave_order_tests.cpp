// Paving in the order: copies laid as placements never overlap each other or
// other parts, and placed plus waiting copies always equal the ordered count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "nest_check_geom.h"
#include "nest_test_util.h"
#include "ordflat.h"
#include "oto_nest.h"
#include "outlines.h"
#include "pave_order.h"

using namespace nesttest;

namespace {

class PaveOrder : public NestOrderTest {
 protected:
  void SetUp() override {
    NestOrderTest::SetUp();
    one_plate_for_paving();
    nest_state().hooks.question = [this](int n) {
      asked.push_back(n);
      return answer;
    };
  }
  void TearDown() override {
    packmod::oto_callbacks() = packmod::OtoCallbacks{};
    NestOrderTest::TearDown();
  }
  packmod::NestState& nest_state() { return packmod::nest_state(); }
  // A part with qty ordered and one copy already placed and driven at (x, y).
  // (Taking a part books one copy per head.)
  int driven_part(const std::vector<RealPoint>& outline, int qty, float x, float y) {
    const int u = add_part({outline});
    ord_set_numpa(u - 1, qty);
    ord_set_numups(u - 1, qty - std::max(1, ord_inq_nesheds()));
    ord_set_ndrive(place(u, x, y));
    return u;
  }
  void obstacle(float x, float y) {
    const int u = add_part({{{0, 0}, {120, 0}, {160, 90}, {10, 110}, {0, 0}}});
    ord_set_numpa(u - 1, 1);
    ord_set_numups(u - 1, 0);
    place(u, x, y);
  }
  void pave(float pa, float pc, int cols, int rows, int limit, int mode, float out[4]) {
    float s = 0, c = 1, st = 0, pcs = 0;
    int gm = 0, straight = 1;
    PAVADD(&pa, &pc, &cols, &rows, &s, &c, &gm, &limit, &mode, &straight, &st, &pcs, &out[0], &out[1], &out[2],
           &out[3]);
  }
  // No two placements closer than the part distance (the driven part and its
  // anchor share one pose and are skipped as a pair), all on the plate.
  void check_layout(int skip_a = -1, int skip_b = -1) {
    const int np = ord_inq_nparts();
    for (int i = 0; i < np; ++i) {
      for (const RealPoint& p : placed_outline(i)) {
        EXPECT_GE(p.x, 9.98f);
        EXPECT_GE(p.y, 9.98f);
        EXPECT_LE(p.x, 990.02f);
        EXPECT_LE(p.y, 490.02f);
      }
      for (int j = i + 1; j < np; ++j) {
        if (i == skip_a && j == skip_b) continue;
        EXPECT_GE(outline_gap(placed_outline(i), placed_outline(j)), 5 - 0.02) << "placements " << i << " and " << j;
      }
    }
  }
  void check_counts() {
    for (int u = 0; u < ord_inq_npart(); ++u) {
      int count = 0;
      for (int i = 0; i < ord_inq_nparts(); ++i) count += ord_inq_locin(i) == u + 1;
      EXPECT_EQ(count + ord_numups(u), ord_numpa(u)) << "part " << u;
    }
  }
  std::vector<int> asked;
  int answer = 1;
};

const std::vector<RealPoint> kRect = square_pts(0, 0, 100, 50);

TEST_F(PaveOrder, FinalPaveAroundAnObstacleKeepsApartAndBooksEveryCopy) {
  obstacle(400, 180);
  const int u = driven_part(kRect, 60, 15, 15);
  const int before = ord_inq_nparts();
  float ext[4];
  pave(105.011f, 55.011f, 9, 8, 1000, 2, ext);
  const int p0 = before;
  const int made = ord_inq_nparts() - before;
  EXPECT_GT(made, 40);  // the obstacle takes a few of the 72 positions
  EXPECT_LT(made, 72);
  // The copies are one pave, and the anchor counts them.
  for (int i = p0; i < ord_inq_nparts(); ++i) {
    EXPECT_EQ(ord_inq_inpave(i), ord_inq_npaves() * 100 + 1);
    EXPECT_EQ(ord_inq_ntran(i), 1);
  }
  EXPECT_EQ(pave_copy_counts()[p0], made - 1);
  // Book them as the automatic run does, then drop the driven part: the
  // anchor stands in its place.
  int g = 0, gm = 0, a = p0, b = p0 + 1, minus = -1;
  NUMSUP(&g, &gm, &a, &b, &minus, pave_copy_counts());
  const int drv = ord_inq_ndrive() - 1;
  ord_set_ndrive(0);
  cut_linest(0, drv);
  check_layout();
  check_counts();
  EXPECT_EQ(ord_numups(u - 1), 60 - made);
  EXPECT_GE(ext[0], ext[2]);
  EXPECT_GE(ext[1], ext[3]);
  EXPECT_GT(ext[0], 800);
}

TEST_F(PaveOrder, InteractivePaveAskedAndAcceptedOrRejected) {
  for (int ans : {0, 1}) {
    SCOPED_TRACE(ans);
    new_order();
    SetUp();
    answer = ans;
    obstacle(300, 100);
    const int u = driven_part(kRect, 20, 15, 15);
    const int np = ord_inq_nparts();
    float ext[4];
    pave(105.011f, 55.011f, 5, 5, 1000, 0, ext);
    ASSERT_EQ(asked, std::vector<int>{2233});
    asked.clear();
    if (ans == 0) {
      EXPECT_EQ(ord_inq_nparts(), np);
      EXPECT_EQ(ord_numups(u - 1), 19);
      EXPECT_EQ(ord_inq_ndrive(), np);
    } else {
      EXPECT_EQ(ord_inq_ndrive(), 0);
      EXPECT_GT(ord_inq_nparts(), np + 5);
      check_layout();
    }
    check_counts();
  }
}

TEST_F(PaveOrder, LimitCountOnlyAndTooShortPitch) {
  const int u = driven_part(kRect, 20, 15, 15);
  const int np = ord_inq_nparts();
  float ext[4];
  // Limit 2 on 3 x 3: the anchor and column 1 rows 2 and 3.
  pave(105.011f, 55.011f, 3, 3, 2, 2, ext);
  ASSERT_EQ(ord_inq_nparts(), np + 3);
  EXPECT_NEAR(ord_yin(np + 1) - ord_yin(np), 55.011f, 0.01f);
  EXPECT_NEAR(ord_yin(np + 2) - ord_yin(np), 110.022f, 0.01f);
  EXPECT_NEAR(ord_xin(np + 2), ord_xin(np), 0.01f);
  for (int n = ord_inq_nparts(); n > np; --n) cut_linest(0, n - 1);
  // Count only: nothing stays, the extents tell the reach.
  pave(105.011f, 55.011f, 4, 2, 1000, 1, ext);
  EXPECT_EQ(ord_inq_nparts(), np);
  EXPECT_EQ(pave_copy_counts()[np], 7);
  EXPECT_NEAR(ext[0], ord_xin(np - 1) + 0 + 3 * 105.011f + (placed_outline(np - 1)[1].x - ord_xin(np - 1)), 0.05f);
  // Pitches shorter than the part: only every second column and row is
  // free ((1, 3), (3, 1), (3, 3)); the rest touch and stay empty.
  pave(60, 30, 3, 3, 1000, 2, ext);
  EXPECT_EQ(ord_inq_nparts(), np + 4);
  EXPECT_EQ(pave_copy_counts()[np], 3);
  check_layout(np - 1, np);
  (void)u;
}

TEST_F(PaveOrder, TwoHeadsUseAPositionOnlyWhenBothCopiesAreFree) {
  ord_set_nesheds(2);
  ord_set_xynshead(1.0f, 240);
  obstacle(250, 260);  // in the second head's band only
  const int u = driven_part(kRect, 60, 15, 15);
  const int np = ord_inq_nparts();
  float ext[4];
  pave(105.011f, 55.011f, 8, 4, 1000, 2, ext);
  const int made = ord_inq_nparts() - np;
  // The anchor and its second head copy, then one copy per head for every
  // other position used.
  const int positions = pave_copy_counts()[np];
  EXPECT_EQ(made, 2 + 2 * positions);
  EXPECT_GT(positions, 10);
  EXPECT_LT(positions, 31);  // the obstacle takes some in the second band
  for (int i = np; i < ord_inq_nparts(); ++i) {
    bool partner = false;
    for (int j = np; j < ord_inq_nparts(); ++j)
      if (std::fabs(ord_xin(j) - ord_xin(i)) < 0.01f && std::fabs(std::fabs(ord_yin(j) - ord_yin(i)) - 240) < 0.01f)
        partner = true;
    EXPECT_TRUE(partner) << "placement " << i << " has no head partner";
  }
  int g = 0, gm = 0, a = np, b = np + 1, minus = -1;
  NUMSUP(&g, &gm, &a, &b, &minus, pave_copy_counts());
  const int drv = ord_inq_ndrive() - 1;
  ord_set_ndrive(0);
  cut_linest(0, drv);
  check_layout();
  // The driven part booked both head copies at the anchor's position; every
  // other pair is booked once.
  EXPECT_EQ(ord_numups(u - 1), 58 - 2 * positions);
  check_counts();
}

TEST_F(PaveOrder, LimitFromTheQuantityAndRedrawnCount) {
  const int u = driven_part(kRect, 7, 15, 15);  // 6 waiting
  std::vector<std::vector<int>> shown;
  packmod::pave::pave_hooks().disnum = [&](int p, int count, int, int, float, float, int d) {
    shown.push_back({p, count, d});
  };
  int mode = 1, oc = 1, orows = 1, c = 3, r = 3, most = -1;
  float f1 = 0, f2 = 0;
  PAVUP(&mode, &oc, &orows, &c, &r, &f1, &f2, &most);
  EXPECT_EQ(most, 6);
  EXPECT_EQ(shown, (std::vector<std::vector<int>>{{u - 1, 6, 0}, {u - 1, 0, 1}}));
  EXPECT_FALSE(messages.empty());
  packmod::pave::pave_hooks() = {};
  // An unknown part number is refused without any access.
  int bad = 99, z = 0;
  DISPUP(&bad, &z, &z, &z, &z, &z);
}

}  // namespace
