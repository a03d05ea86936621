// Contour assembly and the candidate search: how elements join the open
// contour, how leads take the place of the closing record, and which items
// are offered at a point.
#include "gec_fixture.h"

using namespace gectest;

namespace {

using Assembly = GecTest;
using Candidates = GecTest;

// Elements whose ends lie 0.005 apart join with (31); 0.02 apart the first
// contour is closed and the second opens with its own (30), so that nothing
// is cut across the gap.
TEST_F(Assembly, ElementsJoinWithinTheGapAndStartAgainBeyondIt) {
  set_UserReal(45, 0.01f);
  struct Case {
    float gap;
    std::vector<int> codes;
  } cases[] = {{0.005f, {30, 31, 32}}, {0.02f, {30, 32, 30, 32}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    n_geomet_free();
    cut_freect();
    gec::reset_state();
    const int a = line(0, 0, 10, 0);
    const int b = line(10 + c.gap, 0, 20, 0);
    cut_listxy(0, 0);
    int check = 1;
    gec::put_in_lst(a, 0, 0, 2, 0, check, 1);
    check = 1;
    gec::put_in_lst(b, 10 + c.gap, 0, 0, 0, check, 1);
    gec::put_in_lst(b, 20, 0, 4, 0, check, 1);
    EXPECT_EQ(codes(), c.codes) << dump();
    const auto r = records();
    if (c.codes.size() == 3) {
      // (31)(b, kerf) and only b's second point.
      EXPECT_EQ(items_named(), (std::vector<int>{a, b}));
      EXPECT_EQ(r.size(), 1u + 2u + 2u + 2u + 1u + 1u) << dump();
    } else {
      EXPECT_EQ(items_named(), (std::vector<int>{a, b}));
      EXPECT_TRUE(near(r[r.size() - 3].x, r[r.size() - 3].y, 10 + c.gap, 0)) << dump();
    }
  }
}

// A lead-out takes the place of the contour's (32) and closes it again; when
// the list does not end with a (32) it is appended instead of overwriting a
// point.
TEST_F(Assembly, LeadOutReplacesOnlyAClosingRecord) {
  const int a = line(0, 0, 10, 0);
  leads(1, 2, 1, 2);
  cut_listxy(0, 0);
  cut_listxy(CUT23, 30);
  cut_listxy(float(a), 1);
  cut_listxy(0, 0);
  cut_listxy(10, 0);
  cut_listxy(CUT23, 32);
  int check = 0;
  gec::build_lead(a, 0, 1, -1, 10, 0, 1, check, 0, 1);
  EXPECT_EQ(codes(), (std::vector<int>{30, 32})) << dump();
  auto r = records();
  ASSERT_EQ(r.size(), 8u) << dump();
  EXPECT_TRUE(near(r[5].x, r[5].y, 10, 0));
  EXPECT_TRUE(near(r[6].x, r[6].y, 10, 2)) << "kerf left: the lead lies left of travel";

  cut_freect();
  cut_listxy(0, 0);
  cut_listxy(CUT23, 30);
  cut_listxy(float(a), 1);
  cut_listxy(0, 0);
  cut_listxy(10, 0);
  gec::build_lead(a, 0, 1, -1, 10, 0, 1, check, 0, 1);
  r = records();
  ASSERT_EQ(r.size(), 8u) << dump();
  EXPECT_TRUE(near(r[4].x, r[4].y, 10, 0)) << "the contour's last point stays";
  EXPECT_EQ(codes(), (std::vector<int>{30, 32}));
}

// A lead that cannot be built (no length) leaves the header to the contour.
TEST_F(Assembly, LeadInOfNoLengthLeavesTheHeaderToTheContour) {
  const int a = line(0, 0, 10, 0);
  leads(1, 0, 1, 3);  // lead-out only: leads are on
  ASSERT_EQ(get_mode_cut(), 1);
  int check = 0;
  gec::build_lead(a, 1, 1, -1, 0, 0, 1, check, 0, 1);
  EXPECT_EQ(check, 1);
  EXPECT_EQ(cut_inq_npct(), 0);
}

// Three or more candidates: those shorter than max(UserReal 45, 0.01) go,
// each of them, also one that moves into a freed place. Two stay as they are.
TEST_F(Candidates, ShortOnesGoOnlyWhenThreeOrMoreMeet) {
  set_UserReal(45, 0.5f);
  set_UserReal(46, 0.01f);
  line(0, 0, 10, 0);
  line(0, 0, 0.3f, 0.1f);
  line(0, 0, -0.2f, 0.3f);
  line(0, 0, 0, -10);
  loaded();
  ASSERT_EQ(gec::find_candidates(0, 0), 2);
  for (const auto& c : gec::st().cand) EXPECT_GT(c.length, 0.5f);

  n_geomet_free();
  line(0, 0, 10, 0);
  line(0, 0, 0.3f, 0.1f);
  loaded();
  EXPECT_EQ(gec::find_candidates(0, 0), 2) << "two are kept, short or not";
}

// Closed polylines met at the point are broken as the scan goes: the list
// grows past two candidates per item of the drawing as it stood.
TEST_F(Candidates, BrokenClosedPolylinesAddCandidatesBeyondTheFirstCount) {
  polyline({0, 0, 10, 0, 10, 10, 0, 0});
  polyline({0, 0, -10, 0, -10, -10, 0, 0});
  loaded();
  const int n = gec::find_candidates(0, 0);
  EXPECT_EQ(n, 4);
  EXPECT_EQ(gec::st().splits.size(), 2u);
  EXPECT_EQ(npgeo(), 6);
  for (const auto& c : gec::st().cand) EXPECT_GE(c.item, 2) << "only the pieces are offered";
}

// No item at the point: message 1506 and no candidate.
TEST_F(Candidates, NothingAtThePointSaysSo) {
  line(0, 0, 10, 0);
  EXPECT_EQ(gec::find_candidates(50, 50), 0);
  EXPECT_EQ(shown(1506), 1);
}

// The side of a contour follows a set kerf whichever side the pick was on.
TEST_F(Candidates, ASetKerfDecidesTheSideWhateverThePick) {
  struct Case {
    int kerf_sel;
    float pick_y;
    int side;
  } cases[] = {{0, -0.3f, -1}, {0, 0.3f, -1}, {1, 0.3f, 1}, {1, -0.3f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kerf_sel << " " << c.pick_y);
    n_geomet_free();
    cut_freect();
    gec::reset_state();
    line(0, 0, 10, 0);
    line(10, 0, 20, 0);
    loaded();
    no_leads();
    kerf(c.kerf_sel);
    gec::st().side = -c.side;  // a side left over from before
    geocut_pick(0.05f, c.pick_y);
    EXPECT_EQ(gec::st().side, c.side);
  }
}

}  // namespace
