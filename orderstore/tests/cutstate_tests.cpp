// Cut-state tests and searches: which contours count as cut, head copies,
// separate paths, stored cut paths, macros and the second pass over the
// insertion list.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "nest_fixture.h"
#include "shapestore.h"

using namespace nesttest;
using cuttest::head_block;

namespace {

class CutState : public NestTest {
 protected:
  void two_parts() {
    const int u = add_part(plate_part());
    place(u, 0, 0);
    place(u, 200, 0);
  }
};

TEST_F(CutState, ContoursCountAsCutAfterEachStepOfAList) {
  two_parts();
  cut_build_little_holes();
  // (part, contour) asked after each step; a negative part asks a hole.
  struct Ask {
    int part, contour;
  };
  const Ask asks[] = {{1, 0}, {1, 1}, {2, 0}, {2, 1}, {-1, 1}, {-1, 0}};
  struct Step {
    std::function<void()> add;
    std::vector<int> cut;  // 1 when asks[k] counts as cut
  };
  int hole_section = -1;
  std::vector<Step> steps = {
      {[] {}, {0, 0, 0, 0, 0, 0}},
      {[&] { cut(CC_CONTOUR, {{1, 1}}, {{10, 10}, {30, 10}, {30, 30}, {10, 30}, {10, 10}}); }, {0, 1, 0, 0, 0, 0}},
      {[&] {
         hole_section = cut(CC_CONTOUR, {{1, -1}}, {{73, 25}, {73, 25}});
         cut_set_hole_index(1, -1, hole_section);
       },
       {0, 1, 0, 0, 1, 0}},
      // A common cut between the two parts counts for every contour of both.
      {[&] { cut(CC_COMMON, {{1, 2}}, {{100, 0}, {100, 50}}); }, {1, 1, 1, 1, 1, 0}},
      {[&] { cut(CC_CONTOUR, {{2, 1}}, {{210, 10}, {230, 10}, {230, 30}, {210, 30}, {210, 10}}); },
       {1, 1, 1, 1, 1, 0}},
  };
  for (size_t s = 0; s < steps.size(); ++s) {
    steps[s].add();
    for (size_t k = 0; k < std::size(asks); ++k) {
      SCOPED_TRACE(testing::Message() << "step " << s << " ask " << k);
      EXPECT_EQ(cut_locpar(asks[k].part, asks[k].contour, 0, 0, 0, 0.1f) != 0, steps[s].cut[k] != 0);
    }
  }
  // The answer is the head entry's index + 1.
  EXPECT_EQ(cut_locpar(-1, 1, 0, 0, 0, 0.1f), hole_section + 1);
}

TEST_F(CutState, SecondHeadAndNearTests) {
  two_parts();
  head_block(2, 0, 200);
  const int s = cut(CC_CONTOUR, {{1, 1}, {2, 1}}, {{10, 10}, {30, 10}, {30, 30}});
  // The second head's entry, not the first.
  EXPECT_EQ(cut_locpar(2, 1, 0, 0, 0, 0.1f), s + 3);
  EXPECT_EQ(cut_locpar(1, 1, 0, 0, 0, 0.1f), s + 2);
  // Near: the second head cuts the path moved by the head distance.
  struct Near {
    int part;
    float x, y;
    bool cut;
  } cases[] = {
      {1, 20, 10.05f, true},  {1, 20, 10.15f, false}, {2, 20, 210.05f, true}, {2, 20, 10.05f, false},
      {1, 30.05f, 29, true},  {1, 30, 30.05f, false}, {1, 10, 10.0f, true},   {1, 35, 30, false},    {2, 30, 230.0f, true},
  };
  for (const Near& c : cases) {
    SCOPED_TRACE(testing::Message() << c.part << " " << c.x << " " << c.y);
    EXPECT_EQ(cut_locpar(c.part, 1, c.x, c.y, 1, 0.1f) != 0, c.cut);
  }
  // Start and end of the head path near a point.
  float ex = 0, ey = 0;
  int found = 0;
  n_leparn(0, 2, 1, 30.05f, 229.95f, &ex, &ey, &found, 0.1f);
  EXPECT_EQ(found, 1);
  EXPECT_FLOAT_EQ(ex, 30);
  EXPECT_FLOAT_EQ(ey, 230);
  found = 0;
  n_leparn(0, 1, 1, 10, 10.02f, &ex, &ey, &found, 0.1f);
  EXPECT_EQ(found, 1);
  EXPECT_FLOAT_EQ(ey, 10);
  found = 0;
  n_leparn(0, 1, 1, 20, 10, &ex, &ey, &found, 0.1f);
  EXPECT_EQ(found, 0);
  n_leparn(1, 1, 1, 10, 10, &ex, &ey, &found, 0.1f);  // the insertion list is empty
  EXPECT_EQ(found, 0);
}

TEST_F(CutState, SeparatePathsAndPartItemSections) {
  two_parts();
  const int p = ctl(CC_PATH);
  rec(50, 60);
  rec(100, 60);
  ctl(CC_PATH_END);
  // A part item section whose item records hold a y of 17 and a control-like
  // value: only real sections are found.
  const int it = ctl(CC_ITEM);
  rec(1, 0);
  rec(3, 0);
  rec(5, 17);
  rec(CUT23 / 2, 17);
  rec(7, 17);
  rec(5, 17);
  rec(40, 80);
  ctl(CC_ITEM_END);
  struct Case {
    float x, y;
    int tsttg, locctg, loccto;
  } cases[] = {
      {50, 60.05f, -1, p, 0}, {75, 60, 2, 0, 0}, {100.05f, 60, -1, 0, 0}, {5, 17.05f, 2, 0, it}, {40, 80, 2, 0, it},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
    EXPECT_EQ(cut_tsttg(0, c.x, c.y, 0.1f), c.tsttg);
    int idx = -1;
    EXPECT_EQ(n_locctg(c.x, c.y, &idx, 0.1f), c.locctg);
    EXPECT_EQ(idx, c.locctg);
    EXPECT_EQ(n_loccto(c.x, c.y, &idx, 0.1f), c.loccto ? 1 : 0);
    EXPECT_EQ(idx, c.loccto);
  }
  // The item of part 1 is cut; part 2's copy is not.
  EXPECT_EQ(cut_tstto2(0, 1, 3), 1);
  EXPECT_EQ(cut_tstto2(0, 1, 4), 0);
  EXPECT_EQ(n_tstto(1, 3), 1);
  EXPECT_EQ(n_tstto(2, 3), 0);
}

TEST_F(CutState, SecondPassAsksTheInsertionListToo) {
  two_parts();
  cut(CC_CONTOUR, {{1, 0}}, {{0, 0}, {100, 0}});
  const int it = ctl(CC_ITEM);
  rec(2, 0);
  rec(4, 0);
  rec(0, 0);
  rec(0, 0);
  rec(0, 0);
  rec(200, 0);
  rec(300, 0);
  ctl(CC_ITEM_END);
  const int sep = ctl(CC_PATH);
  rec(500, 500);
  rec(600, 500);
  ctl(CC_PATH_END);
  // Everything from the item section on moves into the insertion list.
  float hx, hy;
  cut_reins(cut_inq_npct() - it, 0, 0, 1, 0, 0, 0, 0, &hx, &hy);
  ASSERT_GT(cut_inq_npct_ins(), 0);
  EXPECT_EQ(n_tstto(2, 4), 0);
  EXPECT_EQ(cut_tsttg(0, 600, 500, 0.1f), 2);
  cut_set_KUTPAR(2);
  EXPECT_EQ(n_tstto(2, 4), 1);
  EXPECT_EQ(cut_tstto2(1, 2, 4), 1);
  EXPECT_EQ(cut_tsttg(1, 600, 500, 0.1f), -1);
  (void)sep;
}

TEST_F(CutState, HeadCopiesAreWrittenAndCounted) {
  const int u = add_part(plate_part());
  // The master at y 300, copies below at 200 and 100 and above at 400.
  for (float y : {300.0f, 200.0f, 100.0f, 400.0f}) place(u, 0, y);
  place(u, 0, 500, 0.5f);  // a copy at 500 with another angle
  cut_build_little_holes();
  const int start = cut_inq_npct();
  cut_lstheads(1, -1, 4, 2, 100, CC_CONTOUR);
  ASSERT_EQ(cut_inq_npct(), start + 3);
  const RealPoint want[] = {{2, -1}, {3, -1}, {4, -1}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(cut_xct(start + k), want[k].x);
    EXPECT_EQ(cut_yct(start + k), want[k].y);
  }
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(ord_inq_kutnum(i), 1) << i;
  EXPECT_EQ(ord_inq_kutnum(0), 0);
  // Each copy's hole is marked with the list count when its entry is written.
  int n = 0;
  LITTLEHOLE* h = get_Holes(&n);
  ASSERT_EQ(n, 5);
  const int states[] = {-1, start + 2, start + 1, start, -1};  // placements 5, 4, 3, 2, 1
  for (int k = 0; k < n; ++k) EXPECT_EQ(h[k].state, states[k]) << k;
  EXPECT_EQ(cut_locpar(-1, 2, 0, 0, 0, 0), start + 2);

  // Head tests: none (1), another angle (7), already cut (9), fine (0).
  vxtest::host().shown.clear();
  EXPECT_EQ(cut_tstheads(1, 0, 0, 0, 0, 2, 0, 100, 0.1f, 1), 0);   // copy at 400
  EXPECT_EQ(cut_tstheads(1, 0, 0, 0, 0, 2, 1, 1000, 0.1f, 1), 1);  // nothing at -700
  EXPECT_EQ(vxtest::host().shown.size(), 1u);
  EXPECT_EQ(cut_tstheads(1, 0, 0, 0, 0, 3, 0, 100, 0.1f, 0), 7);   // the copy at 500 is turned
  set_auto_cut_flag(1);
  vxtest::host().shown.clear();
  EXPECT_EQ(cut_tstheads(1, 0, 0, 0, 0, 2, 1, 1000, 0.1f, 1), 1);
  EXPECT_TRUE(vxtest::host().shown.empty());
  set_auto_cut_flag(0);
  cut(CC_CONTOUR, {{4, 0}}, {{0, 400}, {100, 400}});
  EXPECT_EQ(cut_tstheads(1, 0, 50, 300, 1, 2, 0, 100, 0.1f, 0), 9);
  EXPECT_EQ(cut_tstheads(1, 0, 50, 300, 0, 2, 0, 100, 0.1f, 0), 0);

  // Item copies: the copy of part 1 at +100 is part 4; at +200 the turned one.
  EXPECT_EQ(cut_tsthto(1, 3, 0, 100), 0);
  EXPECT_EQ(cut_tsthto(1, 3, 0, 200), -7);
  EXPECT_EQ(cut_tsthto(1, 3, 0, 300), -1);
  EXPECT_EQ(cut_tsthto(1, 3, -1, 100), 0);
}

TEST_F(CutState, UndoOfASectionLowersCutNumbersNotBelowZero) {
  two_parts();
  cut_build_little_holes();
  head_block(2, 0, 0);
  ord_set_kutnum(0, 2);
  ord_set_kutnum(1, 0);
  const int s = section(CC_CONTOUR, {{1, -1}, {2, 0}}, {{70, 28}, {70, 28}});
  cut_set_hole_index(1, -1, s);
  EXPECT_EQ(cut_uncut_couple(0, s), 3);
  EXPECT_EQ(ord_inq_kutnum(0), 1);
  EXPECT_EQ(ord_inq_kutnum(1), 0);
  int not_cut = 0;
  int n = 0;
  get_Holes(&n);
  for (int k = 0; k < n; ++k) {
    get_little_hole_ind(k, &not_cut);
    EXPECT_EQ(not_cut, 1);
  }
  ord_set_kutnum(0, 1);
  ord_set_kutnum(1, 1);
  const int c = section(CC_COMMON, {{1, 2}, {0, 0}}, {{100, 0}, {100, 50}});
  EXPECT_EQ(cut_uncut_couple(0, c), 3);
  EXPECT_EQ(ord_inq_kutnum(0), 0);
  EXPECT_EQ(ord_inq_kutnum(1), 0);
}

TEST_F(CutState, MacrosAndStoredCutPaths) {
  const int u = add_part(plate_part());
  UPart* p = ord_spart(u);
  p->addGeo(pair_item(GK_CUT, {{0, 0}, {0, 0}, {10, 60}, {20, 60}, {30, 70}}));
  p->addGeo(pair_item(GK_BEVELCUT, {{0, 3}, {0, 0}, {BEVSTART, 30}, {50, 100}, {50, 140}, {BEVEND, 0}}));
  place(u, 0, 0);
  place(u, 300, 0, float(M_PI));
  cuttest::macro_block(4, {2}, {250, 20}, std::vector<std::u16string>(10, u"A"));
  float x = 250.05f, y = 20;
  int idx = 0, contour = -1;
  EXPECT_EQ(n_lookma(0, &x, &y, &idx, &contour, 0.1f), 2);
  EXPECT_EQ(contour, 0);
  EXPECT_FLOAT_EQ(x, 250);
  x = 200;
  EXPECT_EQ(n_lookma(0, &x, &y, &idx, &contour, 0.1f), 0);

  struct Case {
    float x, y;
    int part, item, end;
  } cases[] = {
      {10, 60.05f, 1, 2, 0},   // first point of the cut path of part 1
      {30, 70.05f, 1, 2, 1},   // its last point
      {290, -60.05f, 2, 2, 0}, // the turned copy
      {50.05f, 120, 1, 3, 0},  // only the bevel path lies within tol
      {20, 65, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
    int part = -1, item = 0, end = -1, n = 0;
    float sx, sy;
    EXPECT_EQ(cut_lookto(c.x, c.y, 1, &part, &item, &end, &n, &sx, &sy, 0.1f), 0);
    EXPECT_EQ(part, c.part);
    if (c.part) {
      EXPECT_EQ(item, c.item);
      EXPECT_EQ(end, c.end);
    }
  }
  // A bevel path of the second type may not be used without leave.
  p->addGeo(pair_item(GK_BEVELCUT, {{0, 4}, {0, 1}, {60, 0}, {70, 0}}));
  vxtest::host().shown.clear();
  int part = 0, item = 0, end = 0, n = 0;
  float sx, sy;
  EXPECT_EQ(cut_lookto(10, 60, 0, &part, &item, &end, &n, &sx, &sy, 0.1f), -1);
  EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(1906)));
}

TEST_F(CutState, CuttingSideOfAPartItemSection) {
  two_parts();
  struct Case {
    float item_y, entry_y;
    int side;
  } cases[] = {{1, 0, -1}, {1, 2, 1}, {-1, 2, -1}, {-1, 0, 1}, {0, 0, 1}};
  for (const Case& c : cases) {
    const int i = ctl(CC_ITEM);
    rec(1, c.entry_y);
    rec(3, 0);
    rec(5, c.item_y);
    rec(0, 0);
    rec(0, 0);
    rec(1, 1);
    rec(2, 2);
    ctl(CC_ITEM_END);
    int at = i + 1, side = 0, result = 5;
    INQ_ISIDE(&at, &side, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(side, c.side);
  }
  int at = 3, side = 0, result = 0;
  INQ_ISIDE(&at, &side, &result);
  EXPECT_EQ(result, -1);
  at = cut_inq_npct();
  INQ_ISIDE(&at, &side, &result);
  EXPECT_EQ(result, -1);
}

TEST_F(CutState, PolhedMovesPointsForTheHead) {
  const RealPoint in[] = {{9, 9}, {9, 9}, {0, 0}, {10, 0}, {FLARC, 0}, {5, 1}, {10, 5}, {10, 10}};
  RealPoint out[6];
  struct Case {
    int head;
    float dy;
  } cases[] = {{1, 0}, {2, -50}, {3, -100}, {4, 50}};
  for (const Case& c : cases) {
    polhed(c.head, 2, 50, 0, in, 6, out);
    EXPECT_FLOAT_EQ(out[0].y, c.dy);
    EXPECT_FLOAT_EQ(out[2].x, FLARC);
    EXPECT_FLOAT_EQ(out[3].y, 1);  // the direction stays
    EXPECT_FLOAT_EQ(out[4].y, 5 + c.dy);
    EXPECT_FLOAT_EQ(out[5].y, 10 + c.dy);
  }
}

}  // namespace

namespace {

// Lists of random records (control codes, huge counts and part numbers, arc
// openings, bevel markers) as a damaged file could give: every search, test
// and drawing answers without reading outside the list.
TEST_F(CutState, DamagedListsAreWalkedSafely) {
  two_parts();
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  const float odd[] = {0, 1, -1, 2, 5, 7, 8, 9, 11, 17, 21, 1e9f, -1e9f, 2147483647.0f, -3e38f, 3e38f};
  for (int round = 0; round < 300; ++round) {
    cut_freect();
    ini_cutlst(0, 0, 0);
    const int n = 20 + int(next() % 60);
    for (int k = 0; k < n; ++k) {
      const uint32_t r = next() % 10;
      if (r < 3) ctl(int(next() % 45));
      else if (r == 3) rec(FLARC, 0);
      else if (r == 4) rec(BEVSTART, odd[next() % 16]);
      else rec(odd[next() % 16], odd[next() % 16]);
    }
    cut_build_little_holes();
    for (int i = 0; i < cut_inq_npct(); ++i) {
      int side, result, at = i;
      INQ_ISIDE(&at, &side, &result);
      if (cut_xct(i) == CUT23) {
        cut_uncut_couple(0, i);
        cut_pikpar_for_lead(1, i, &side, nullptr, nullptr, nullptr);
      }
    }
    for (int p = -2; p <= 3; ++p) {
      cut_locpar(p, 0, 10, 10, 1, 0.5f);
      float ex, ey;
      int found = 0;
      n_leparn(0, p, 0, 10, 10, &ex, &ey, &found, 0.5f);
      cut_tstto1(0, p, 1);
    }
    int idx;
    n_locctg(0, 0, &idx, 1);
    n_loccto(0, 0, &idx, 1);
    cut_tsttg(0, 0, 0, 1);
    float x = 0, y = 0;
    n_lookma(0, &x, &y, &idx, &idx, 1);
    build_pseudo_db(1);
    free_pseudo_db(-1);
    n_geomet_free();
    save_cut_list_to_geo(1, cut_inq_npct(), 6, 0, 1, 1);
    n_geomet_free();
    int a, b;
    n_auto_uncomplete_backup(8, 0, 0, &a, &b);
    for (int i = 0; i < ord_inq_nparts(); ++i) EXPECT_GE(ord_inq_kutnum(i), 0);
  }
  free_undo();
}

}  // namespace
