// Two-point cuts: a contour cut from a picked start to a picked end; stitch
// cuts from a pick in stitch mode.
#include <cmath>

#include "basekit.h"
#include "corekit.h"
#include "cut_fixture.h"
#include "order.h"
#include "pathmod_dispatch.h"
#include "pieces.h"
#include "prefkit.h"
#include "testsupport.h"
#include "viewkit.h"

using namespace cuttest2;

namespace {

// Parses the raw records before measuring, so an arc counts with its length along the curve: half
// the hole gives 31.416, not the 20 between its ends.
double length_of(const std::vector<RealPoint>& v) {
  return pathmod::path_length(pathmod::parse_path(v.data(), int(v.size())));
}

// A 100 x 50 rectangle with a round hole of radius 10 about (50, 25).
class TwoPoint : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    auto* p = new UPart;
    p->setUPartName(u"TWO");
    auto rect = [] { return ordtest::contour({{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}}); };
    auto circle = [] {
      // An arc takes four records after its start point: the FLARC mark, the radius with a second
      // value, the centre and the end. Two half circles go from (60, 25) to (40, 25) and back.
      return ordtest::contour({{60, 25}, {FLARC, 0}, {10, 1}, {50, 25}, {40, 25}, {FLARC, 0}, {10, 1}, {50, 25}, {60, 25}});
    };
    // The order of these calls sets the contour numbers the tests use: 0 is the rectangle, 1 the
    // hole.
    p->addInternal(rect(), rect());
    p->addInternal(circle(), circle());
    add_part(p);
    place(1, 0, 0);
    const CUTSETDSC d = dsc(2, {2}, 1, {0});
    ord_setExtern(&d);
    ord_setIntern(&d);
    SetCornerCutParam(0, 0, 0);
    const RealPoint frame[] = {{-20, -20}, {400, -20}, {400, 200}, {-20, 200}, {-20, -20}};
    getCurOrder()->setFrameP(5, frame);
    cg_resize(800, 600);
    cg_set_window(-20, -20, 420, 220);
  }
  // A test that stops between cut_piece_start and cut_piece_end leaves a lead-in waiting for its
  // end; the cancel takes it back before the base class cleans up.
  void TearDown() override {
    int e = 0;
    cut_piece_cancel(&e);
    CutTest::TearDown();
  }
};

TEST_F(TwoPoint, PieceBetweenTwoPicks) {
  struct Case {
    const char* name;
    int contour;
    RealPoint start, end;
    // Both ways round are accepted. For the rectangle that is 80 + 25 = 105, or the rest of the
    // 300 round, 195; for the quarter arc, a quarter or three quarters of 62.83.
    std::vector<double> lengths;  // either way round
  } cases[] = {
      {"rectangle", 0, {20, 0}, {100, 25}, {105, 195}},
      {"arc contour", 1, {60, 25}, {39.8f, 25}, {31.4159265, 31.4159265}},
      {"arc contour, a quarter", 1, {60, 25}, {50, 35.2f}, {15.7079633, 47.1238898}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes the list back to its first 8 records, so the cases don't see each other's cuts; the
    // cut number is zeroed for the check at the end of the loop.
    cut_undone(8, nullptr, nullptr);
    ord_set_kutnum(0, 0);
    const int from = cut_inq_npct();
    float x = c.start.x, y = c.start.y, dx = 0, dy = 0, gap = 0;
    int error = -1;
    ASSERT_EQ(cut_piece_start(&x, &y, 1, c.contour, &gap, 0, 0, 0, &dx, &dy, &error), 1);
    EXPECT_EQ(error, 0);
    EXPECT_TRUE(near({x, y}, c.start)) << "the start is the picked contour point";
    EXPECT_GT(cut_inq_npct(), from) << "the lead-in is written at the first pick";
    // The first pick writes records but doesn't count as a cut; the number goes up when the piece
    // is ended.
    EXPECT_EQ(ord_inq_kutnum(0), 0);
    float ox = 0, oy = 0;
    ASSERT_EQ(cut_piece_end(&x, &y, c.end.x, c.end.y, 1, c.contour, &gap, 0, &ox, &oy, &error), 1);
    EXPECT_EQ(error, 0);
    // The end picks lie up to 0.2 off the contour, such as 39.8 for 40, and the piece ends on the
    // contour itself, hence the wide tolerance.
    EXPECT_LT(std::hypot(ox - c.end.x, oy - c.end.y), 0.25);
    const auto cuts = read_cuts(from);
    ASSERT_EQ(cuts.size(), 1u);
    const ReadCut& cut = cuts[0];
    EXPECT_TRUE(near(cut.path.front(), c.start, 1e-2));
    EXPECT_TRUE(near(cut.path.back(), {ox, oy}, 1e-3));
    const double len = length_of(cut.path);
    EXPECT_TRUE(std::fabs(len - c.lengths[0]) < 1e-2 || std::fabs(len - c.lengths[1]) < 1e-2) << len;
    ASSERT_FALSE(cut.section.heads.empty());
    EXPECT_EQ(cut.section.heads[0].part, 1);
    EXPECT_EQ(cut.section.heads[0].second, c.contour);
    EXPECT_EQ(ord_inq_kutnum(0), 1);
  }
}

TEST_F(TwoPoint, SecondPickOnAnotherContourWritesNothingAndCancelTakesTheLeadInBack) {
  const int from = cut_inq_npct();
  float lx0 = 0, ly0 = 0;
  cut_get_last(&lx0, &ly0);
  float x = 20, y = 0, dx = 0, dy = 0, gap = 0;
  int error = 0;
  ASSERT_EQ(cut_piece_start(&x, &y, 1, 0, &gap, 0, 0, 0, &dx, &dy, &error), 1);
  const int after_lead = cut_inq_npct();
  float ox = 0, oy = 0;
  EXPECT_EQ(cut_piece_end(&x, &y, 60, 25, 1, 1, &gap, 0, &ox, &oy, &error), 0) << "the hole";
  // (60, 25) lies 25 from the nearest side of the rectangle. A refused end leaves the lead-in
  // pending, so another end could still be picked and the cancel below has something to take back.
  EXPECT_EQ(cut_piece_end(&x, &y, 60, 25, 1, 0, &gap, 0, &ox, &oy, &error), 0) << "a point off the outline";
  EXPECT_EQ(cut_inq_npct(), after_lead);
  cut_piece_cancel(&error);
  EXPECT_EQ(error, 4);
  EXPECT_EQ(cut_inq_npct(), from);
  float lx = 0, ly = 0;
  cut_get_last(&lx, &ly);
  EXPECT_EQ(lx, lx0);
  EXPECT_EQ(ly, ly0);
  // Nothing pending: the end does nothing.
  EXPECT_EQ(cut_piece_end(&x, &y, 100, 25, 1, 0, &gap, 0, &ox, &oy, &error), 0);
  EXPECT_EQ(cut_inq_npct(), from);
}

TEST_F(TwoPoint, ContinuationStartsTheGapAfterThePieceBefore) {
  float x = 20, y = 0, dx = 0, dy = 0, gap = 0;
  int error = 0;
  ASSERT_EQ(cut_piece_start(&x, &y, 1, 0, &gap, 0, 0, 0, &dx, &dy, &error), 1);
  float ox = 0, oy = 0;
  ASSERT_EQ(cut_piece_end(&x, &y, 100, 25, 1, 0, &gap, 0, &ox, &oy, &error), 1);
  const RealPoint end{ox, oy};
  const int from = cut_inq_npct();
  // Given ends: the second piece starts at the first one's end, 5 further on.
  gap = 5;
  x = end.x, y = end.y;
  // The 1 says that the end of the piece before is given, here (100, 25). Both that point and the
  // new start lie on the straight right edge, so the plain distance between them equals the gap
  // along the contour.
  ASSERT_EQ(cut_piece_start(&x, &y, 1, 0, &gap, 1, end.x, end.y, &dx, &dy, &error), 1);
  ASSERT_EQ(cut_piece_end(&x, &y, 20, 50, 1, 0, &gap, 1, &ox, &oy, &error), 1);
  const auto cuts = read_cuts(from);
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_NEAR(std::hypot(cuts[0].path.front().x - end.x, cuts[0].path.front().y - end.y), 5, 1e-2);
  EXPECT_EQ(ord_inq_kutnum(0), 2);
}

TEST_F(TwoPoint, StitchModePickCutsStitches) {
  Cut();
  ASSERT_EQ(krn_do_app_cb(APP_CUT), 1);
  ASSERT_EQ(krn_app_start(APP_CUT), 1);
  cut_set_click_mode(100);
  set_end_cut_dro(1);
  cut_set_Inout_mode(7);
  ASSERT_EQ(cut_get_Inout_mode(), 7);
  // Confirmed after the mode is chosen, because coming to mode 7 from another mode leaves no
  // confirmation, as the second half of the test shows. 300 / (40 + 10) gives the six stitches.
  cut_stitch_confirm(40, 10);
  const int from = cut_inq_npct();
  int record = 0, part = 0, kind = 0;
  EXPECT_EQ(cut_pick_contour(50, 0.5f, &record, &part, &kind), 1);
  const auto cuts = read_cuts(from);
  EXPECT_EQ(cuts.size(), 6u) << "300 round in stitches of 40 with bridges of 10";
  for (const auto& c : cuts) EXPECT_NEAR(length_of(c.path), 40, 1e-2);
  // Another mode clears the confirmation; stitch mode then cuts the contour whole.
  cut_set_Inout_mode(1);
  cut_set_Inout_mode(7);
  const int from2 = cut_inq_npct();
  EXPECT_EQ(cut_pick_contour(60.5f, 25, &record, &part, &kind), 1);
  EXPECT_EQ(read_cuts(from2).size(), 1u);
}

TEST_F(TwoPoint, StitchLengthsTooSmallAreRefused) {
  struct Case {
    float cut, gap;
  } cases[] = {{0, 1}, {0.001f, 1}, {10, -1}, {NAN, 1}};
  for (const Case& c : cases) {
    const int from = cut_inq_npct();
    int error = 0;
    EXPECT_EQ(cut_stitch(50, -1, 1, 0, c.cut, c.gap, &error), 0);
    EXPECT_EQ(error, CUT_ERR_GAP);
    EXPECT_EQ(cut_inq_npct(), from);
  }
}

}  // namespace

namespace {

TEST_F(TwoPoint, StitchSettingsGetTheDialogFloors) {
  const float c0 = get_UserReal(106), g0 = get_UserReal(107);
  struct Case {
    // The two settings are judged separately: -4 with 2 gives 10 with 2, and 12 with 3 passes
    // unchanged.
    float cut, gap, want_cut, want_gap;
  } cases[] = {{0, 0, 10, 1}, {0.05f, 0.05f, 10, 1}, {-4, 2, 10, 2}, {12, 3, 12, 3}};
  for (const Case& c : cases) {
    set_UserReal(106, c.cut);
    set_UserReal(107, c.gap);
    cut_stitch_reset_dialog();
    float cut = 0, gap = 0;
    GetStitchCutParams(&cut, &gap);
    EXPECT_EQ(cut, c.want_cut);
    EXPECT_EQ(gap, c.want_gap);
  }
  set_UserReal(106, c0);
  set_UserReal(107, g0);
  // Reset once more after the old settings are back, so the dialog doesn't keep the last case's 12
  // and 3.
  cut_stitch_reset_dialog();
}

TEST_F(TwoPoint, ChainPutsTheMaterialModeBackWhenAPieceFails) {
  place(1, 200, 0);
  cut_set_chain_gap(400);  // longer than any contour: the first piece fails
  cut_set_Inmat_mode(0);
  std::vector<float> data(32, 0);
  // The chain data holds 16 floats per part. Slots 10 to 12 give the part number and the point
  // where the chain enters it; slots 3 and 4 give the point where it leaves the part before, so
  // the first row has none. The points may lie slightly off the contour, as 101 and 199 do here.
  data[10] = 1, data[11] = 101, data[12] = 20;
  data[16 + 3] = 101, data[16 + 4] = 35;
  data[16 + 10] = 2, data[16 + 11] = 199, data[16 + 12] = 25;
  ord_set_kutnum(0, 1);  // the first part continues: its piece starts the gap on
  const int from = cut_inq_npct();
  EXPECT_EQ(cut_chain(data.data(), int(data.size())), 0);
  EXPECT_EQ(cut_get_Inmat_mode(), 0);
  EXPECT_EQ(cut_inq_npct(), from);
  // A chain that fails after its first piece: the switch back is recorded.
  ord_set_kutnum(0, 0);
  cut_set_chain_gap(3);
  data[16 + 10] = 1;  // the same part twice: the last piece cannot leave its gap
  const int n = cut_chain(data.data(), int(data.size()));
  EXPECT_GE(n, 1);
  EXPECT_EQ(cut_get_Inmat_mode(), 0) << "material mode put back";
  // If records were left behind, the last must be the switch back, or the list would end in the
  // other material mode than the one now set.
  if (cut_inq_npct() > from) EXPECT_EQ(cut_yct(cut_inq_npct() - 1), float(CC_MAT_ABOVE));
  // This class's TearDown doesn't touch the chain gap, so the chain tests set it to -1000
  // themselves.
  cut_set_chain_gap(-1000);
}

}  // namespace

namespace {

TEST_F(TwoPoint, ChainOfThreePartsPiercesOnce) {
  place(1, 200, 0);
  place(1, 400, 0);
  const CUTSETDSC d = dsc(2, {2}, 2, {2});
  ord_setExtern(&d);
  cut_set_chain_gap(3);
  cut_set_Inmat_mode(0);
  std::vector<float> data(48, 0);
  data[10] = 1, data[11] = 100, data[12] = 20;
  data[16 + 3] = 100, data[16 + 4] = 35;
  data[16 + 10] = 2, data[16 + 11] = 200, data[16 + 12] = 25;
  data[32 + 3] = 300, data[32 + 4] = 30;
  data[32 + 10] = 3, data[32 + 11] = 400, data[32 + 12] = 25;
  const int from = cut_inq_npct();
  // Five pieces for three parts: the chain cuts part of 1 and of 2 on the way out, goes round 3,
  // then finishes 2 and 1 on the way back. The cut numbers 2, 2 and 1 below add up to the same
  // five.
  EXPECT_EQ(cut_chain(data.data(), int(data.size())), 5);
  cutl::Reader r;
  std::vector<int> ins, outs, material;
  std::vector<double> per_part(3, 0);
  for (const auto& e : r.elements()) {
    if (e.begin < from) continue;
    if (e.code == CC_LEAD_IN) ins.push_back(e.lead_kind);
    if (e.code == CC_LEAD_OUT) outs.push_back(e.lead_kind);
    if (e.code == CC_MAT_IN || e.code == CC_MAT_ABOVE) material.push_back(e.code);
    if (e.code != CC_CONTOUR || e.heads.empty()) continue;
    std::vector<RealPoint> v;
    // The test for i >= 0 skips an element whose path_begin is negative. Lengths are summed by
    // part, since a part's contour may be cut in two visits.
    for (int i = e.path_begin; i >= 0 && i < e.path_end; ++i) v.push_back(r.at(i));
    per_part[size_t(e.heads[0].part - 1)] += length_of(v);
  }
  EXPECT_EQ(ins, (std::vector<int>{2, 1, 1, 1, 1})) << "one pierce with the configured lead-in";
  EXPECT_EQ(outs, (std::vector<int>{1, 1, 1, 1, 2})) << "the configured lead-out at the end";
  EXPECT_EQ(material, (std::vector<int>{CC_MAT_IN, CC_MAT_ABOVE}));
  // One gap of 3 is left per piece: the first two parts have two pieces each and keep 294 of 300,
  // the last has one and keeps 297.
  EXPECT_NEAR(per_part[0], 300 - 2 * 3, 1e-2);
  EXPECT_NEAR(per_part[1], 300 - 2 * 3, 1e-2);
  EXPECT_NEAR(per_part[2], 300 - 3, 1e-2);
  for (int p = 0; p < 3; ++p) EXPECT_EQ(ord_inq_kutnum(p), p == 2 ? 1 : 2);
  cut_set_chain_gap(-1000);
}


// A first part picked next to the second: the chain enters it where it
// leaves it. The part is cut round once (one bridge) on the way out and not
// again on the way back; the chain ends with the configured lead-out.
TEST_F(TwoPoint, ChainEnteringAPartWhereItLeavesItCutsItOnce) {
  place(1, 200, 0);
  const CUTSETDSC d = dsc(2, {2}, 2, {2});
  ord_setExtern(&d);
  cut_set_chain_gap(3);
  cut_set_Inmat_mode(0);
  std::vector<float> data(32, 0);
  data[10] = 1, data[11] = 100, data[12] = 25;  // the first part, picked at its side next to the second
  data[16 + 3] = 100, data[16 + 4] = 25;        // where the chain leaves it: the same point
  data[16 + 10] = 2, data[16 + 11] = 200, data[16 + 12] = 25;
  const int from = cut_inq_npct();
  // The exact count is left open; the lengths below decide. 297 on the first part leaves just the
  // one gap uncut, so a second visit can't have cut it again.
  EXPECT_GE(cut_chain(data.data(), int(data.size())), 2);
  cutl::Reader r;
  std::vector<double> per_part(2, 0);
  std::vector<int> outs;
  for (const auto& e : r.elements()) {
    if (e.begin < from) continue;
    if (e.code == CC_LEAD_OUT) outs.push_back(e.lead_kind);
    if (e.code != CC_CONTOUR || e.heads.empty()) continue;
    std::vector<RealPoint> v;
    for (int i = e.path_begin; i >= 0 && i < e.path_end; ++i) v.push_back(r.at(i));
    per_part[size_t(e.heads[0].part - 1)] += length_of(v);
  }
  EXPECT_NEAR(per_part[0], 300 - 3, 1e-2) << "round once, one bridge";
  EXPECT_NEAR(per_part[1], 300 - 3, 1e-2);
  // Must stop the test here, as back() on an empty vector is undefined.
  ASSERT_FALSE(outs.empty());
  EXPECT_EQ(outs.back(), 2) << "the configured lead-out at the end";
  EXPECT_EQ(cut_get_Inmat_mode(), 0);
  cut_set_chain_gap(-1000);
}

}  // namespace

namespace {


TEST_F(TwoPoint, EndAtAPieceStopsTheGapBeforeItOrIsRefusedWhenItRunsTheSameWay) {
  // The outer contour is cut counter-clockwise: (20, 0) to (100, 25) first.
  float x = 20, y = 0, dx = 0, dy = 0, gap = 4;
  int error = 0;
  ASSERT_EQ(cut_piece_start(&x, &y, 1, 0, &gap, 0, 0, 0, &dx, &dy, &error), 1);
  float ox = 0, oy = 0;
  ASSERT_EQ(cut_piece_end(&x, &y, 99.8f, 25, 1, 0, &gap, 0, &ox, &oy, &error), 1);
  const int from = cut_inq_npct();
  // A second piece from the top edge, picked far from the first one.
  x = 50, y = 50;
  ASSERT_EQ(cut_piece_start(&x, &y, 1, 0, &gap, 0, 0, 0, &dx, &dy, &error), 1);
  // Cleared so that the count of message 11154 covers the refused end alone.
  vxtest::host().shown.clear();
  // Ending where the first piece ends: it would run over the first piece.
  EXPECT_EQ(cut_piece_end(&x, &y, 99.8f, 25, 1, 0, &gap, 0, &ox, &oy, &error), 0);
  EXPECT_EQ(times_shown(11154), 1);
  // Ending where the first piece begins: the gap stays before it.
  ASSERT_EQ(cut_piece_end(&x, &y, 20, 0.2f, 1, 0, &gap, 0, &ox, &oy, &error), 1);
  const auto cuts = read_cuts(from);
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_TRUE(near(cuts[0].path.front(), {50, 50}, 1e-2));
  EXPECT_TRUE(near(cuts[0].path.back(), {16, 0}, 1e-2));
  EXPECT_NEAR(length_of(cuts[0].path), 116, 1e-2);
}

}  // namespace
