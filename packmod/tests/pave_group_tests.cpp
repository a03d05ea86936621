// Paving group placements (laid whole or broken into members), the group
// limit of PAVUP, and the by-reference pave services on the driven part:
// PAVHIT, PAVDIS through the contact distance, and the copy test PAVSET.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "nest_check_geom.h"
#include "nest_groups.h"
#include "nest_test_util.h"
#include "ordflat.h"
#include "oto_nest.h"
#include "outlines.h"
#include "pave_order.h"

using namespace nesttest;

namespace {

class PaveGroup : public NestOrderTest {
 protected:
  void SetUp() override {
    NestOrderTest::SetUp();
    one_plate_for_paving();
    packmod::nest_state().hooks.question = [](int) { return 1; };
  }
  void TearDown() override {
    packmod::oto_callbacks() = packmod::OtoCallbacks{};
    NestOrderTest::TearDown();
  }
  // Parts A (40 x 20) and B (30 x 20), 10 ordered each, one of each placed
  // side by side at (100, 100) and (150, 100) and grouped: answers the group
  // placement's index; the group is driven.
  int driven_group() {
    a = add_part({square_pts(0, 0, 40, 20)});
    b = add_part({square_pts(0, 0, 30, 20)});
    for (int u : {a, b}) {
      ord_set_numpa(u - 1, 10);
      ord_set_numups(u - 1, 9);
    }
    place(a, 100, 100);
    place(b, 150, 100);
    int mask[2] = {1, 1};
    float ox[5] = {0, 80, 80, 0, 0}, oy[5] = {0, 0, 20, 20, 0};
    const int gi = n_add_main_to_group(mask, 100, 100, ox, oy, 5);
    ord_set_ndrive(gi + 1);
    return gi;
  }
  void pave(float pa, float pc, int cols, int rows, int group_mode, int mode) {
    float s = 0, c = 1, st = 0, pcs = 0, e[4];
    int lim = 1000, straight = 1;
    PAVADD(&pa, &pc, &cols, &rows, &s, &c, &group_mode, &lim, &mode, &straight, &st, &pcs, &e[0], &e[1], &e[2],
           &e[3]);
  }
  // Members of every placement as outlines: a group placement's members
  // (contour 0 of each member), a single part's outline.
  std::vector<Poly> member_outlines(int skip) {
    std::vector<Poly> r;
    for (int i = 0; i < ord_inq_nparts(); ++i) {
      if (i == skip) continue;
      r.push_back(placed_outline(i));
    }
    return r;
  }
  void expect_apart(const std::vector<Poly>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
      for (const RealPoint& q : p[i]) {
        EXPECT_GE(q.x, 9.98f);
        EXPECT_LE(q.x, 990.02f);
        EXPECT_GE(q.y, 9.98f);
        EXPECT_LE(q.y, 490.02f);
      }
      for (size_t j = i + 1; j < p.size(); ++j) EXPECT_GE(outline_gap(p[i], p[j]), 5 - 0.02) << i << " " << j;
    }
  }
  int a = 0, b = 0;
};

TEST_F(PaveGroup, KeptGroupIsCopiedWholeAndBooksEveryMember) {
  const int gi = driven_group();
  const int g = ord_inq_locgin(gi);
  ASSERT_GE(g, 1);
  const int p0 = ord_inq_nparts();
  pave(90, 30, 3, 2, 1, 2);
  // Anchor plus five copies, all placements of the group.
  ASSERT_EQ(ord_inq_nparts() - p0, 6);
  for (int i = p0; i < ord_inq_nparts(); ++i) {
    EXPECT_LE(ord_inq_locin(i), 0);
    EXPECT_EQ(ord_inq_locgin(i), g);
    EXPECT_EQ(ord_inq_inpave(i), ord_inq_npaves() * 100 + 1);
  }
  EXPECT_EQ(pave_copy_counts()[p0], 5);
  int gg = g, gm = 1, x = p0, y = p0 + 1, minus = -1;
  NUMSUP(&gg, &gm, &x, &y, &minus, pave_copy_counts());
  EXPECT_EQ(ord_numups(a - 1), 4);
  EXPECT_EQ(ord_numups(b - 1), 4);
  // The driven placement goes: the anchor stands in its place.
  ord_set_ndrive(0);
  cut_linest(0, gi);
  expect_apart(member_outlines(-1));
}

TEST_F(PaveGroup, BrokenGroupPavesEveryMemberAndDropsTheGroupWhenAccepted) {
  const int gi = driven_group();
  const int g = ord_inq_locgin(gi);
  const int ngroups = ord_inq_ngrup();
  const int p0 = ord_inq_nparts();
  // Interactive run: booked through NUMSUP, the question answered yes.
  pave(90, 30, 2, 2, 2, 0);
  // The driven group placement is gone (the parts before it move down one).
  const int first = p0 - 1;
  ASSERT_EQ(ord_inq_nparts() - first, 8);  // 2 anchors + 2 x 3 copies
  int singles = 0;
  for (int i = first; i < ord_inq_nparts(); ++i) singles += ord_inq_locin(i) > 0;
  EXPECT_EQ(singles, 8);
  EXPECT_EQ(ord_numups(a - 1), 9 - 3);
  EXPECT_EQ(ord_numups(b - 1), 9 - 3);
  // No placement uses the group any more: it was deleted.
  EXPECT_EQ(ord_inq_ngrup(), ngroups - 1);
  (void)g;
  expect_apart(member_outlines(-1));
  for (int u = 0; u < ord_inq_npart(); ++u) {
    int count = 0;
    for (int i = 0; i < ord_inq_nparts(); ++i) count += ord_inq_locin(i) == u + 1;
    EXPECT_EQ(count + ord_numups(u), ord_numpa(u));
  }
}

TEST_F(PaveGroup, GroupLimitCountsEveryMemberOfThePart) {
  // A group of two copies of A: a 3 x 3 pave wants 8 copies, 16 parts A;
  // with 7 waiting only 3 group copies fit.
  a = add_part({square_pts(0, 0, 40, 20)});
  ord_set_numpa(a - 1, 9);
  ord_set_numups(a - 1, 7);
  place(a, 100, 100);
  place(a, 150, 100);
  int mask[2] = {1, 1};
  float ox[5] = {0, 90, 90, 0, 0}, oy[5] = {0, 0, 20, 20, 0};
  const int gi = n_add_main_to_group(mask, 100, 100, ox, oy, 5);
  ord_set_ndrive(gi + 1);
  int shown = 0, last = -1;
  packmod::pave::pave_hooks().disnum = [&](int, int count, int, int, float, float, int draw) {
    ++shown;
    if (draw) last = count;
  };
  int mode = 1, oc = 1, orow = 1, c = 3, r = 3, most = -1;
  float f1 = 0, f2 = 0;
  PAVUP(&mode, &oc, &orow, &c, &r, &f1, &f2, &most);
  packmod::pave::pave_hooks().disnum = nullptr;
  EXPECT_EQ(most, 3);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(last, 7 - 3 * 2);
}

TEST_F(PaveGroup, ByReferenceServicesOnTheDrivenPart) {
  // A 100 x 50 rectangle driven at (100, 100), distance 5.
  const int u = add_part({square_pts(0, 0, 100, 50)});
  ord_set_numpa(u - 1, 5);
  ord_set_numups(u - 1, 4);
  const int n = place(u, 100, 100);
  drive(n, square_pts(-5, -5, 110, 60));
  int prio = 1;
  float s = 0, c = 1, g0 = 0, g1 = 0, x0, y0, x1, y1, pa, pc;
  PAVHIT(&prio, &s, &c, &g0, &g1, &x0, &y0, &x1, &y1, &pa, &pc);
  EXPECT_NEAR(pa, 105.011f, 0.002f);
  EXPECT_NEAR(pc, 55.011f, 0.002f);
  EXPECT_NEAR(x0, -5, 1e-3);
  EXPECT_NEAR(x1, 105, 1e-3);

  // PAVDIS through the contact distance gives the same pitch.
  std::vector<float> mx, my, fx, fy;
  for (const RealPoint& p : square_pts(95, 95, 110, 60)) mx.push_back(p.x), my.push_back(p.y);
  for (const RealPoint& p : square_pts(100, 100, 100, 50)) fx.push_back(p.x), fy.push_back(p.y);
  int nm = int(mx.size()), nf = int(fx.size()), found = 0;
  float a = 0, bb = 1, cc = 0, pitch = 0;
  PAVDIS(&a, &bb, &cc, mx.data(), my.data(), &nm, fx.data(), fy.data(), &nf, &found, &pitch);
  EXPECT_EQ(found, 1);
  EXPECT_NEAR(pitch, 105.011f, 0.002f);
  // Across, against the across direction (the copy above).
  a = 1, bb = 0;
  PAVDIS(&a, &bb, &cc, mx.data(), my.data(), &nm, fx.data(), fy.data(), &nf, &found, &pitch);
  EXPECT_NEAR(pitch, 55.011f, 0.002f);
  // Far to the side: the copies never meet.
  cc = 500;
  PAVDIS(&a, &bb, &cc, mx.data(), my.data(), &nm, fx.data(), fy.data(), &nf, &found, &pitch);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(pitch, 0);

  // PAVSET: a part with a 200 x 200 hole at (400, 100) (its number 2).
  const int h = add_part({square_pts(0, 0, 300, 300), square_pts(50, 50, 200, 200)});
  ord_set_numpa(h - 1, 1);
  const int host = place(h, 400, 100);
  auto test = [&](float x, float y, int hole_rule, int plate, int part, int* hole) {
    std::vector<float> cx, cy;
    for (const RealPoint& p : square_pts(x, y, 100, 50)) cx.push_back(p.x), cy.push_back(p.y);
    int p0 = 0, anchor = n, gm = 1, cnt = int(cx.size()), touch = -1;
    PAVSET(&p0, &anchor, &gm, &x, &y, cx.data(), cy.data(), &cnt, &hole_rule, &plate, &part, hole, &touch);
    return touch;
  };
  int hole = -1;
  EXPECT_EQ(test(100, 300, 0, 1, 0, &hole), 0);  // free
  EXPECT_EQ(hole, 0);
  EXPECT_EQ(test(380, 120, 0, 1, 0, &hole), 1);  // across the host's rim
  EXPECT_EQ(test(100, 460, 0, 1, 0, &hole), 1);  // off the frame
  EXPECT_EQ(test(100, 460, 0, 0, 0, &hole), 0);  // no plate test
  EXPECT_EQ(test(100, 100, 0, 1, 0, &hole), 0);  // the driven part itself is no obstacle
  EXPECT_EQ(test(500, 250, 0, 1, 0, &hole), 0);  // wholly in the hole
  EXPECT_EQ(hole, host);
  EXPECT_EQ(test(500, 250, 1, 1, 0, &hole), 1);  // hole rule 1: no hole placement
  EXPECT_EQ(test(380, 120, 0, 1, 1, &hole), 0);  // part test off
}

}  // namespace
