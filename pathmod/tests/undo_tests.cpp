// Taking cuts back: after the undo the list, cut numbers, little holes,
// material mode, heads and last point are those before the cut.
#include <cstring>
#include <functional>
#include "autocut.h"
#include "cut_fixture.h"

using namespace cuttest2;

namespace {

struct State {
  std::vector<uint64_t> records;
  std::vector<int> kutnum;
  std::vector<int> holes;  // state of each little hole
  int inmat = 0, heads = 0, below = 0;
  float distance = 0, lx = 0, ly = 0;
};

State snapshot() {
  State s;
  for (int i = 0; i < cut_inq_npct(); ++i) s.records.push_back(cut_xyct(i));
  for (int i = 0; i < ord_inq_nparts(); ++i) s.kutnum.push_back(ord_inq_kutnum(i));
  int count = 0;
  const LITTLEHOLE* h = get_Holes(&count);
  for (int i = 0; i < count; ++i) s.holes.push_back(h[i].state);
  s.inmat = cut_inq_INMAT();
  s.heads = cut_inq_heads(&s.below, &s.distance);
  cut_get_last(&s.lx, &s.ly);
  return s;
}

void expect_same(const State& a, const State& b) {
  EXPECT_EQ(a.records, b.records) << "the list record for record";
  EXPECT_EQ(a.kutnum, b.kutnum);
  EXPECT_EQ(a.holes, b.holes);
  EXPECT_EQ(a.inmat, b.inmat);
  EXPECT_EQ(a.heads, b.heads);
  EXPECT_EQ(a.below, b.below);
  EXPECT_EQ(a.distance, b.distance);
  EXPECT_EQ(a.lx, b.lx);
  EXPECT_EQ(a.ly, b.ly);
}

class UndoCut : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    add_part(nesttest::plate_part());
    place(1, 0, 0);
    add_part(nesttest::plate_part());
    place(2, 200, 0);
    const CUTSETDSC d = dsc(2, {5}, 1, {0});
    ord_setExtern(&d);
    ord_setIntern(&d);
    const CUTSETDSC hd = dsc(2, {1}, 1, {0}, 1);
    ord_setHoles(&hd);
    cut_build_little_holes();
  }
  static void outer(int part) {
    int error = -1;
    n_cutand(50 + 200.0f * part, -1, part, 0, 0, 0, 0, 0, &error);
    ASSERT_EQ(error, 0);
  }
  static void inner(int part) {
    int error = -1;
    n_cutand(20 + 200.0f * part, 11, part, 1, 0, 0, 0, 0, &error);
    ASSERT_EQ(error, 0);
  }
  static void little(int hole) {
    float x = 73, y = 25;
    int found = 0, error = -1;
    cut_little_hole(hole, 0, 1, 0, &x, &y, &found, &error);
    ASSERT_EQ(error, 0);
  }
};

TEST_F(UndoCut, TakesEachKindOfStepBack) {
  struct Case {
    const char* name;
    std::function<void()> before;  // cuts already in the list
    std::function<void()> step;    // what is taken back
    bool last;                     // through cut_undo_last, else cut_undone(from)
  } cases[] = {
      {"outer contour", [] { inner(0); }, [] { outer(0); }, true},
      {"hole", [] { outer(1); }, [] { inner(0); }, true},
      {"little hole", [] { inner(0); }, [] { little(0); }, true},
      {"little hole first", [] {}, [] { little(0); }, false},
      {"via point before a lead-in",
       [] { inner(0); },
       [] {
         cut_listxy(CUT23, CC_VIA);
         cut_listxy(120, -20);
         outer(1);
       },
       false},
      {"material record", [] { outer(0); }, [] { cut_listxy(CUT23, CC_MAT_IN); cut_set_INMAT(1); }, false},
      {"head block", [] { outer(0); }, [] { cut_chghed(2, 0, 200, 1); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cut_undone(8, nullptr, nullptr);  // the previous row's cuts
    cut_restart_little_holes();
    cut_build_little_holes();
    c.before();
    const State was = snapshot();
    const int from = cut_inq_npct();
    c.step();
    ASSERT_GT(cut_inq_npct(), from);
    if (c.last) {
      EXPECT_EQ(cut_undo_last(), 1);
    } else {
      float x = -1, y = -1;
      cut_undone(from, &x, &y);
      EXPECT_EQ(x, was.lx);
      EXPECT_EQ(y, was.ly);
    }
    expect_same(snapshot(), was);
  }
}

TEST_F(UndoCut, ViaPointGoesWithItsLeadIn) {
  outer(0);
  const State was = snapshot();
  cut_listxy(CUT23, CC_VIA);
  cut_listxy(120, -20);
  const int lead = cut_inq_npct();
  outer(1);
  cut_undone(lead, nullptr, nullptr);
  expect_same(snapshot(), was);
}

TEST_F(UndoCut, NothingBeforeTheCutsOrPastTheEnd) {
  outer(0);
  const State was = snapshot();
  for (int h : {0, 3, 7, cut_inq_npct(), cut_inq_npct() + 5}) {
    SCOPED_TRACE(h);
    cut_undone(h, nullptr, nullptr);
    expect_same(snapshot(), was);
  }
}

TEST_F(UndoCut, UndoneLittleHoleCanBeCutAgain) {
  little(0);
  ASSERT_EQ(cut_undo_last(), 1);
  little(0);
  EXPECT_EQ(read_cuts(8).size(), 1u);
}

TEST_F(UndoCut, UndoInsideTheDuplicateSectionLeavesIt) {
  outer(0);
  cut_set_Locd1(8);
  cut_set_Locd2(cut_inq_npct());
  inner(1);
  ASSERT_EQ(cut_undo_last(), 1);
  EXPECT_EQ(cut_get_Locd1(), 8) << "a cut after the section keeps it";
  ASSERT_EQ(cut_undo_last(), 1);
  EXPECT_EQ(cut_get_Locd1(), 0);
  EXPECT_EQ(cut_get_Locd2(), 0);
  EXPECT_EQ(cut_get_Inout_mode(), 1);
}

}  // namespace
