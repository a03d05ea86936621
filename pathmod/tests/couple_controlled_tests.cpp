// Couple cuts of two touching rectangles worked out by hand (gaps, corner
// loops, two heads, leads the user points at) and the controlled cut's
// leads and material switch.
#include "basekit.h"
#include "corekit.h"
#include "cut_fixture.h"
#include "order.h"
#include "pathmod_dispatch.h"
#include "pathmod_ui.h"
#include "testsupport.h"
#include "viewkit.h"

using namespace cuttest2;

namespace {

class TwoRectangles : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    frame_plate({-20, -20}, {600, 200});
    ASSERT_NO_FATAL_FAILURE(enter_cut_module());
    set_end_cut_dro(1);
    SetCornerCutParam(0, 0, 0);
    leads(dsc(2, {5}, 1, {0}));
    add_part(nesttest::plate_part());
    // Two 100 x 50 parts sharing the edge x = 100 from A (100, 0) to B (100, 50).
    place(1, 0, 0);
    place(1, 100, 0);
  }
  void TearDown() override {
    krn_leave_app(APP_START);
    CutTest::TearDown();
  }
  static void leads(const CUTSETDSC& d) { set_leads(d); }
  static void click(float x, float y) {
    krn_input_button(1, 1, x, y);
    krn_input_button(0, 1, x, y);
  }
  // The common section's path and the lead records around it.
  struct Couple {
    std::vector<RealPoint> path, in, out;
    int sections = 0;
  };
  static Couple couple() {
    cutl::Reader r;
    Couple c;
    const auto els = r.elements();
    for (size_t k = 0; k < els.size(); ++k) {
      if (els[k].code != CC_COMMON) continue;
      ++c.sections;
      for (int i = els[k].path_begin; i < els[k].path_end; ++i) c.path.push_back(r.at(i));
      if (k > 0 && els[k - 1].code == CC_LEAD_IN)
        for (int i = els[k - 1].path_begin; i < els[k - 1].path_end; ++i) c.in.push_back(r.at(i));
      if (k + 1 < els.size() && els[k + 1].code == CC_LEAD_OUT)
        for (int i = els[k + 1].path_begin; i < els[k + 1].path_end; ++i) c.out.push_back(r.at(i));
    }
    return c;
  }
  static double length(const std::vector<RealPoint>& p) { return geo_lenst_p(&p[0].x, int(p.size())); }
  static void couple_mode() {
    cut_set_Inout_mode(3);
    ASSERT_EQ(cut_get_Inout_mode(), 3);
  }
};

constexpr RealPoint kA{100, 0}, kB{100, 50};

TEST_F(TwoRectangles, CoupleGapsByHand) {
  // Both outlines (300 each) less the common edge (50) once: 550. The pick
  // on the common edge starts the cut at B; round the first part and back
  // along the common edge to B, round the second part to A, where both
  // outlines' last vertices meet (d1 = d2).
  struct Row {
    const char* name;
    CUTSETDSC d;
    double start_gap, end_gap;
  } rows[] = {
      {"no gaps", dsc(2, {5}, 1, {0}), 0, 0},
      {"end gap 5 of a straight lead-out", dsc(2, {5}, 2, {3, 5}), 0, 5},
      {"start gap 4 of a corner-gap lead-in", dsc(17, {5, 2, 4}, 2, {3, 0}), 4, 0},
      {"both", dsc(17, {5, 2, 4}, 2, {3, 5}), 4, 5},
  };
  couple_mode();
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    leads(r.d);
    const int from = cut_inq_npct();
    click(99.8f, 25);
    const Couple c = couple();
    ASSERT_EQ(c.sections, 1);
    EXPECT_NEAR(length(c.path), 550 - r.start_gap - r.end_gap, 1e-2);
    // The start lies the start gap from B round the first part, the end the
    // end gap short of A on the second part's last edge.
    EXPECT_NEAR(std::hypot(c.path.front().x - kB.x, c.path.front().y - kB.y), r.start_gap, 1e-3);
    EXPECT_NEAR(c.path.back().x, 100 + r.end_gap, 1e-3);
    EXPECT_NEAR(c.path.back().y, 0, 1e-3);
    ASSERT_FALSE(c.in.empty());
    EXPECT_TRUE(near(c.in.back(), c.path.front())) << "the lead-in meets the start";
    EXPECT_EQ(ord_inq_kutnum(0), 1);
    EXPECT_EQ(ord_inq_kutnum(1), 1);
    cut_undone(from, nullptr, nullptr);
    ASSERT_EQ(ord_inq_kutnum(0), 0);
  }
  // A start gap longer than the way round the first part (250): refused,
  // nothing written.
  leads(dsc(17, {5, 2, 260}, 2, {3, 0}));
  const int n = cut_inq_npct();
  click(99.8f, 25);
  EXPECT_EQ(cut_inq_npct(), n);
  EXPECT_EQ(ord_inq_kutnum(0), 0);
}

TEST_F(TwoRectangles, CoupleCornerLoopsRoundEachPart) {
  couple_mode();
  SetCornerCutParam(1, 95, 2);
  click(99.8f, 25);
  const Couple c = couple();
  ASSERT_EQ(c.sections, 1);
  // Four outer corners away from the common edge, each a triangle loop of
  // 2 + 2 + 2 * sqrt(2); the common edge's ends keep their path.
  EXPECT_NEAR(length(c.path), 550 + 4 * (4 + 2 * std::sqrt(2.0)), 1e-2);
  for (RealPoint corner : {RealPoint{0, 0}, RealPoint{0, 50}, RealPoint{200, 0}, RealPoint{200, 50}}) {
    int visits = 0;
    for (const RealPoint& p : c.path) visits += near(p, corner);
    EXPECT_EQ(visits, 2) << corner.x << "," << corner.y << ": in and out of the loop";
  }
}

TEST_F(TwoRectangles, CoupleWithTwoHeadsNeedsTheCopies) {
  couple_mode();
  cut_chghed(2, 0, 100, 1);  // a second head 100 up
  const int n = cut_inq_npct();
  click(99.8f, 25);
  EXPECT_EQ(cut_inq_npct(), n) << "no parts under the second head";
  EXPECT_EQ(couple().sections, 0);
  place(1, 0, 100);
  place(1, 100, 100);
  click(99.8f, 25);
  const Couple c = couple();
  EXPECT_EQ(c.sections, 1);
  // The copies are cut by the second head.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ord_inq_kutnum(i), 1) << i;
}

TEST_F(TwoRectangles, CoupleWithLeadsTheUserPointsAt) {
  leads(dsc(7, {5}, 1, {0}));
  couple_mode();
  click(99.8f, 25);
  EXPECT_EQ(cut_indicate_stage(cut_indicate_action()), 3);
  click(100, 80);  // the lead-in points up, away from both parts
  EXPECT_EQ(cut_indicate_stage(cut_indicate_action()), 1);
  const Couple c = couple();
  ASSERT_EQ(c.sections, 1);
  ASSERT_EQ(c.in.size(), 2u);
  EXPECT_TRUE(near(c.in.front(), {100, 55})) << "5 from B towards the click";
  EXPECT_TRUE(near(c.in.back(), kB));
  EXPECT_NEAR(length(c.path), 550, 1e-2);
}

// Relative lead values of a controlled piece are scaled by its contour's size
// (100 x 50: 25), as the contour cut scales them.
TEST_F(TwoRectangles, ControlledPieceScalesRelativeLeadValues) {
  leads(dsc(2, {1000.2f}, 2, {1000.4f}));
  ini_cutlst(-10, -10, 0);
  cut_set_last(-10, -10);
  cut_set_Inout_mode(6);
  const int from = cut_inq_npct();
  int rec = 0, part = 0, kind = 0;
  ASSERT_EQ(cut_pick_contour(1, 1, &rec, &part, &kind), 1);
  ASSERT_EQ(cut_pick_contour(99, 1, &rec, &part, &kind), 1);
  const auto cuts = read_cuts(from);
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_NEAR(length(cuts[0].in_pts), 5, 1e-3);
  EXPECT_NEAR(length(cuts[0].out_pts), 10, 1e-3);
}

TEST_F(TwoRectangles, ControlledPiecesHaveLeadsAndGoOnInTheMaterial) {
  ini_cutlst(-10, -10, 0);  // the torch starts off the parts
  cut_set_last(-10, -10);
  cut_set_Inout_mode(6);
  ASSERT_EQ(cut_get_Inout_mode(), 6);
  const int from = cut_inq_npct();
  int rec = 0, part = 0, kind = 0;
  ASSERT_EQ(cut_pick_contour(1, 1, &rec, &part, &kind), 1);    // start at (0, 0)
  ASSERT_EQ(cut_pick_contour(99, 1, &rec, &part, &kind), 1);   // end at (100, 0)
  const auto first = read_cuts(from);
  ASSERT_EQ(first.size(), 1u) << "lead-in, the piece, lead-out";
  EXPECT_EQ(first[0].path.size(), 2u);
  EXPECT_EQ(cut_get_Inmat_mode(), 0);
  // The next piece starts where the last one ended: in the material, and
  // back above it after.
  const int mark = cut_inq_npct();
  ASSERT_EQ(cut_pick_contour(99, 2, &rec, &part, &kind), 1);   // start at (100, 0)
  EXPECT_EQ(cut_get_Inmat_mode(), 1);
  ASSERT_EQ(cut_pick_contour(99, 48, &rec, &part, &kind), 1);  // end at (100, 50)
  EXPECT_EQ(cut_get_Inmat_mode(), 0);
  std::vector<int> codes;
  for (int i = mark; i < cut_inq_npct(); ++i)
    if (cut_xct(i) == CUT23) codes.push_back(int(cut_yct(i)));
  EXPECT_EQ(codes, (std::vector<int>{CC_MAT_IN, CC_LEAD_IN, CC_CONTOUR, CC_LEAD_OUT, CC_LEAD_OUT_END, CC_MAT_ABOVE}));
  // Undo of a start puts the material mode back with the list.
  const int n = cut_inq_npct();
  ASSERT_EQ(cut_pick_contour(99, 48, &rec, &part, &kind), 1);
  cut_controlled_undo();
  EXPECT_EQ(cut_inq_npct(), n);
  EXPECT_EQ(cut_get_Inmat_mode(), 0);
}

}  // namespace
