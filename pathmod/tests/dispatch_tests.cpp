// Picks driven through the shell's input road: contours cut in each cut mode,
// free points, couple cuts of two touching parts, the overlap test, and the
// Display Order animation.
#include "basekit.h"
#include "corekit.h"
#include "cut_fixture.h"
#include "order.h"
#include "pathmod_dispatch.h"
#include "testsupport.h"
#include "viewkit.h"

using namespace cuttest2;

namespace {


class Dispatch : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(enter_framed_cut_module());
    cut_set_click_mode(100);
    set_end_cut_dro(1);
    const CUTSETDSC d = dsc(2, {5}, 1, {0});
    ord_setExtern(&d);
    ord_setIntern(&d);
    ord_setExtra(&d);  // the module enters with the Extra switch on
    SetCornerCutParam(0, 0, 0);

  }
  void TearDown() override {
    cut_display_order_stop();
    krn_leave_app(APP_START);
    CutTest::TearDown();
  }
  // A left click at a world point, as the view delivers it.
  static void click(float x, float y) {
    ASSERT_EQ(krn_input_button(1, 1, x, y), 1);
    krn_input_button(0, 1, x, y);
  }
  static int count(int code) {
    cutl::Reader r;
    int n = 0;
    for (const auto& e : r.elements()) n += e.code == code;
    return n;
  }
};

TEST_F(Dispatch, CutModeOnePicksCutEachContourOnceInOrder) {
  add_part(nesttest::plate_part());
  place(1, 0, 0);
  cut_set_Inout_mode(1);
  const int from = cut_inq_npct();
  click(20, 9);    // the square hole, picked from the material
  click(50, 1);    // the outer contour
  const auto cuts = read_cuts(from);
  ASSERT_EQ(cuts.size(), 2u);
  expect_path_is_outline(cuts[0].path, outline(1, 0, 0));
  expect_path_is_outline(cuts[1].path, outline(0, 0, 0));
  EXPECT_EQ(ord_inq_kutnum(0), 2);
  // A contour cut already is refused and the list stays.
  const int n = cut_inq_npct();
  click(50, 1);
  EXPECT_EQ(cut_inq_npct(), n);
  EXPECT_EQ(times_shown(11151), 1);
  EXPECT_EQ(ord_inq_kutnum(0), 2);
}

TEST_F(Dispatch, ModesThatCutNothingOrHandTheContourBack) {
  add_part(nesttest::plate_part());
  place(1, 0, 0);
  struct Case {
    int mode;
    int answer;
    bool handed;
  } cases[] = {{2, 0, true}, {5, 0, true}, {4, 0, true}};
  for (const Case& c : cases) {
    cut_set_Inout_mode(c.mode);
    if (cut_get_Inout_mode() != c.mode) continue;  // refused with these leads
    const int n = cut_inq_npct();
    int rec = 0, part = 0, kind = -1;
    EXPECT_EQ(cut_pick_contour(20, 9, &rec, &part, &kind), c.answer) << c.mode;
    EXPECT_EQ(cut_inq_npct(), n) << c.mode;
    EXPECT_EQ(part, 1) << c.mode;
    EXPECT_EQ(kind, 1) << c.mode;
  }
  // Other click modes leave the pick to their tasks.
  cut_set_click_mode(104);
  int rec = 0, part = 0, kind = 0;
  EXPECT_EQ(cut_pick_contour(20, 9, &rec, &part, &kind), 0);
  EXPECT_EQ(part, 0);
}

TEST_F(Dispatch, FreePointsOnThePlateOnlyAndNotTwice) {
  add_part(nesttest::plate_part());
  place(1, 0, 0);
  const int n = cut_inq_npct();
  click(200, 100);  // on the plate, off every part
  ASSERT_EQ(cut_inq_npct(), n + 1);
  cutl::Reader r;
  EXPECT_EQ(r.at(n).x, 200);
  EXPECT_EQ(r.at(n).y, 100);
  click(200.005f, 100);  // within 0.01 of the last point: nothing
  EXPECT_EQ(cut_inq_npct(), n + 1);
  // Off the plate: refused every time, the fourth too.
  for (int k = 1; k <= 4; ++k) {
    click(500, 100);
    EXPECT_EQ(cut_inq_npct(), n + 1);
    EXPECT_EQ(times_shown(11135), k);
    EXPECT_EQ(cut_get_free_refusals(), k);
  }
  click(210, 100);  // back on the plate: appended, the count starts again
  EXPECT_EQ(cut_inq_npct(), n + 2);
  EXPECT_EQ(cut_get_free_refusals(), 0);
}

class Couple : public Dispatch {
 protected:
  void SetUp() override {
    Dispatch::SetUp();
    add_part(nesttest::plate_part());
    place(1, 0, 0);
    cut_set_Inout_mode(3);
    ASSERT_EQ(cut_get_Inout_mode(), 3);
  }
};

TEST_F(Couple, TwoPartsSharingAnEdgeOneCommonSection) {
  place(1, 100, 0);
  click(99.8f, 25);
  cutl::Reader r;
  std::vector<cutl::Element> common;
  for (const auto& e : r.elements())
    if (e.code == CC_COMMON) common.push_back(e);
  ASSERT_EQ(common.size(), 1u);
  EXPECT_EQ(count(CC_LEAD_IN), 1);
  EXPECT_EQ(count(CC_LEAD_OUT), 1);
  EXPECT_EQ(ord_inq_kutnum(0), 1);
  EXPECT_EQ(ord_inq_kutnum(1), 1);
  // The path: both outlines with the common edge once, from one end of the
  // edge to the other.
  std::vector<RealPoint> path;
  for (int i = common[0].path_begin; i < common[0].path_end; ++i) path.push_back(r.at(i));
  ASSERT_GE(path.size(), 8u);
  EXPECT_NEAR(geo_lenst_p(&path[0].x, int(path.size())), 300 + 300 - 50, 1e-2);
  for (RealPoint v : {RealPoint{0, 0}, RealPoint{0, 50}, RealPoint{200, 0}, RealPoint{200, 50}})
    EXPECT_LT(dist_to(path, v), 1e-3);
  EXPECT_NEAR(path.front().x, 100, 1e-3);
  EXPECT_NEAR(path.back().x, 100, 1e-3);
  // The order of pieces: lead-in, common section, lead-out.
  const auto els = r.elements();
  std::vector<int> codes;
  for (const auto& e : els)
    if (e.code == CC_LEAD_IN || e.code == CC_COMMON || e.code == CC_LEAD_OUT) codes.push_back(e.code);
  EXPECT_EQ(codes, (std::vector<int>{CC_LEAD_IN, CC_COMMON, CC_LEAD_OUT}));
  // Either part again: already cut.
  const int n = cut_inq_npct();
  click(100.2f, 25);
  EXPECT_EQ(cut_inq_npct(), n);
  EXPECT_GE(times_shown(11151), 1);
}

TEST_F(Couple, RefusalsAnswerFailureAndLeaveTheList) {
  struct Case {
    const char* name;
    float px;        // where the second part is placed (none: < 0)
    float x, y;      // pick
    long message;
  } cases[] = {
      {"gap 0.06", 100.06f, 99.8f, 25, 11155},
      {"no partner", -1, 99.8f, 25, 11155},
      {"the hole, not an outer contour", 100, 30.2f, 20, 11155},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // fresh nest per case
    TearDown();
    SetUp();
    if (c.px >= 0) place(1, c.px, 0);
    const int n = cut_inq_npct();
    EXPECT_EQ(cut_couple(c.x, c.y), -1);
    EXPECT_EQ(cut_inq_npct(), n);
    EXPECT_EQ(times_shown(c.message), 1);
    EXPECT_EQ(ord_inq_kutnum(0), 0);
  }
  // Second part already cut.
  TearDown();
  SetUp();
  place(1, 100, 0);
  cut_set_Inout_mode(1);
  click(150, 1);
  ASSERT_EQ(ord_inq_kutnum(1), 1);
  cut_set_Inout_mode(3);
  const int n = cut_inq_npct();
  EXPECT_EQ(cut_couple(99.8f, 25), -1);
  EXPECT_EQ(cut_inq_npct(), n);
  EXPECT_EQ(times_shown(11151), 1);
  EXPECT_EQ(ord_inq_kutnum(0), 0);
}

TEST_F(Dispatch, OverlapTable) {
  add_part(nesttest::plate_part());
  place(1, 0, 0);
  place(1, 100, 0);
  int err = 0;
  n_cutand(50, -1, 0, 0, 0, 0, 0, 0, &err);  // a contour section round (0,0)-(100,50)
  ASSERT_EQ(err, 0);
  cut_set_Inout_mode(3);
  struct Case {
    const char* name;
    RealPoint a, b;
    int match;
  } cases[] = {
      {"the same edge", {100, 0}, {100, 50}, 1},
      {"reversed", {100, 50}, {100, 0}, 1},
      {"partial overlap", {100, 40}, {100, 80}, 1},
      {"inside the edge", {100, 10}, {100, 20}, 1},
      {"touching at an end", {100, 50}, {100, 90}, 0},
      {"crossing", {50, -10}, {50, 10}, 0},
      {"parallel apart", {0, 60}, {100, 60}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(cut_overlaps_cut(c.a.x, c.a.y, c.b.x, c.b.y, 0.01f), c.match) << c.name;
  // A common section is an obstacle too.
  cut_undo_last();
  ASSERT_EQ(cut_couple(99.8f, 25), 1);
  EXPECT_EQ(cut_overlaps_cut(200, 10, 200, 40, 0.01f), 1);
  EXPECT_EQ(cut_overlaps_cut(100, 10, 100, 40, 0.01f), 1);
  EXPECT_EQ(cut_overlaps_cut(150, 10, 150, 40, 0.01f), 0);
}

TEST_F(Dispatch, DisplayOrderReachesItsEndOrStops) {
  // Nothing but the start: ends at once.
  EXPECT_EQ(cut_display_order_start(5), 0);
  EXPECT_EQ(get_end_cut_dro(), 1);
  add_part(nesttest::plate_part());
  place(1, 0, 0);
  place(1, 150, 0);
  cut_set_Inout_mode(1);
  for (RealPoint p : {RealPoint{20, 9}, RealPoint{50, 1}, RealPoint{170, 9}, RealPoint{200, 1}}) click(p.x, p.y);
  cutl::Reader r;
  const int elements = int(r.elements().size());
  ASSERT_GE(elements, 12);
  cut_set_Inmat_mode(0);
  EXPECT_EQ(cut_display_order_start(5), 200);
  EXPECT_EQ(get_end_cut_dro(), 0);
  int steps = 0;
  while (cut_display_order_step()) ASSERT_LT(++steps, 1000);
  EXPECT_EQ(get_end_cut_dro(), 1);
  EXPECT_EQ(cut_display_order_drawn(), elements);
  // Stopped after three steps by a click: the rest is not drawn.
  ASSERT_GT(cut_display_order_start(9), 0);
  for (int k = 0; k < 3; ++k) ASSERT_EQ(cut_display_order_step(), 1);
  const int n = cut_inq_npct();
  click(300, 150);  // stops, cuts nothing
  EXPECT_EQ(get_end_cut_dro(), 1);
  EXPECT_EQ(cut_display_order_drawn(), 3);
  EXPECT_EQ(cut_display_order_step(), 0);
  EXPECT_EQ(cut_inq_npct(), n);
  EXPECT_EQ(cut_get_Inmat_mode(), 0);
}

// Display Order starts from the plate with its parts alone and adds the
// cuts one by one (each shown at once); the line says that it runs, and at
// its end that it ended, the whole plate drawn again.
TEST_F(Dispatch, DisplayOrderStartsFromThePartsAndAddsTheCuts) {
  add_part(nesttest::plate_part());
  place(1, 0, 0);
  place(1, 150, 0);
  cut_set_Inout_mode(1);
  for (RealPoint p : {RealPoint{20, 9}, RealPoint{50, 1}, RealPoint{170, 9}, RealPoint{200, 1}}) click(p.x, p.y);
  auto cut_strokes = [] {
    int n = 0;
    for (const vk::Item& it : vk::items()) n += it.color == 1 && !it.segs.empty();
    return n;
  };
  ASSERT_GT(cut_strokes(), 0) << "the plate as cut";
  ASSERT_GT(cut_display_order_start(9), 0);
  EXPECT_EQ(cut_strokes(), 0) << "the parts alone";
  EXPECT_FALSE(std::u16string(GetVexoMessage(4040)).empty());
  EXPECT_EQ(sessionMgr::GetCurrSession()->GetCurrentMessage(), std::u16string(GetVexoMessage(4040)));
  int last = 0, steps = 0;
  while (cut_display_order_step()) {
    ASSERT_LT(++steps, 1000);
    EXPECT_GE(cut_strokes(), last);
    last = cut_strokes();
  }
  EXPECT_GT(cut_strokes(), 0);
  // The command: the speed asked, the end said, its button released.
  vxtest::host().keyins = {u"9"};
  ASSERT_EQ(gui_exec_msg(11525), 1);
  EXPECT_EQ(get_end_cut_dro(), 1);
  EXPECT_EQ(sessionMgr::GetCurrSession()->GetCurrentMessage(), std::u16string(GetVexoMessage(1500)));
  EXPECT_EQ(krn_message_held(), 1) << "until the user acts";
  EXPECT_FALSE(krn::bar_command_held(9, 11525));
  EXPECT_GT(cut_strokes(), 0);
}

TEST(DisplayDelay, BySpeed) {
  const int want[] = {720, 640, 560, 240, 200, 160, 80, 53, 26};
  for (int s = 1; s <= 9; ++s) EXPECT_EQ(cut_display_delay(s), want[s - 1]) << s;
  EXPECT_EQ(cut_display_delay(0), 720);
  EXPECT_EQ(cut_display_delay(12), 26);
}

}  // namespace

namespace {

class InsertSection : public Dispatch {};

TEST_F(InsertSection, RoundTripPutsTheNewCutBetween) {
  add_part(nesttest::plate_part());
  place(1, 0, 0);
  place(1, 150, 0);
  cut_set_Inout_mode(1);
  click(50, 1);    // first part's outline
  click(200, 1);   // second part's outline
  ASSERT_EQ(read_cuts(8).size(), 2u);
  // The rapid from the first cut's end to the second's pierce.
  RealPoint a{0, 0}, b{0, 0};
  {
    const auto cuts = read_cuts(8);
    a = cuts[0].out_pts.back();
    b = cuts[1].in_pts.front();
  }
  const RealPoint mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
  float ax = 0, ay = 0, bx = 0, by = 0;
  EXPECT_GE(cut_find_rapid(mid.x, mid.y, 1, &ax, &ay, &bx, &by), 0);
  EXPECT_LT(cut_find_rapid(a.x, a.y, 1, &ax, &ay, &bx, &by), 0) << "a move's end is no pick of it";
  EXPECT_LT(cut_find_rapid(b.x, b.y, 1, &ax, &ay, &bx, &by), 0);
  cut_set_click_mode(102);
  click(mid.x, mid.y);  // begins
  EXPECT_EQ(cut_inq_KUTPAR(), 2);
  EXPECT_EQ(read_cuts(8).size(), 1u);
  click(20, 9);  // the first part's hole goes in between
  click(b.x, b.y);  // at the insertion's start: ends
  EXPECT_EQ(cut_inq_KUTPAR(), 1);
  EXPECT_EQ(get_click_mode(), 100);
  // Lead-in, section, lead-out three times (a material record may stand
  // between where the insertion came back), the hole's cut in the middle.
  cutl::Reader r;
  std::vector<int> codes;
  std::vector<std::pair<int, int>> sections;
  for (const auto& e : r.elements()) {
    if (e.code == CC_LEAD_IN || e.code == CC_CONTOUR || e.code == CC_LEAD_OUT) codes.push_back(e.code);
    if (e.code == CC_CONTOUR) sections.emplace_back(e.heads.at(0).part, e.heads.at(0).second);
  }
  EXPECT_EQ(codes, (std::vector<int>{7, 5, 8, 7, 5, 8, 7, 5, 8}));
  EXPECT_EQ(sections, (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {2, 0}}));
  EXPECT_EQ(ord_inq_kutnum(0), 2);
  EXPECT_EQ(ord_inq_kutnum(1), 1);
}

TEST_F(InsertSection, NoRapidThereIsRefused) {
  add_part(nesttest::plate_part());
  place(1, 0, 0);
  cut_set_click_mode(102);
  const int n = cut_inq_npct();
  int rec = 0, part = 0, kind = 0;
  EXPECT_EQ(cut_pick_contour(300, 150, &rec, &part, &kind), -1);
  EXPECT_EQ(times_shown(11169), 1);
  EXPECT_EQ(cut_inq_npct(), n);
  EXPECT_NE(cut_inq_KUTPAR(), 2);
}

}  // namespace

namespace {

class Commands : public Dispatch {};

int run(int id) {
  int menu = 0;
  return GuiDllOnCommand(&id, &menu);
}

TEST_F(Commands, ModesMaterialAndInsertSectionThroughTheCommandTable) {
  add_part(nesttest::plate_part());
  place(1, 0, 0);
  place(1, 150, 0);
  EXPECT_NE(run(9133), 0);  // Couple Cut
  EXPECT_EQ(cut_get_Inout_mode(), 3);
  EXPECT_NE(run(9144), 0);  // In and Out from the toolbar
  EXPECT_EQ(cut_get_Inout_mode(), 1);
  click(50, 1);
  click(200, 1);
  // Insert Section: other Modify commands are refused until it ends.
  EXPECT_NE(run(9173), 0);
  EXPECT_EQ(get_click_mode(), 102);
  const auto cuts = read_cuts(8);
  ASSERT_EQ(cuts.size(), 2u);
  const RealPoint a = cuts[0].out_pts.back(), b = cuts[1].in_pts.front();
  click((a.x + b.x) / 2, (a.y + b.y) / 2);
  ASSERT_EQ(cut_inq_KUTPAR(), 2);
  run(9172);
  EXPECT_EQ(times_shown(11163), 1);
  run(9133);
  EXPECT_EQ(times_shown(11179), 1);
  EXPECT_EQ(cut_get_Inout_mode(), 1);
  click(20, 9);
  EXPECT_NE(run(9046), 0);  // End Insert
  EXPECT_EQ(cut_inq_KUTPAR(), 1);
  EXPECT_EQ(ord_inq_kutnum(0), 2);
  EXPECT_EQ(count(CC_CONTOUR), 3);
  // Material from the menu writes its record as the toolbar does.
  const int n = cut_inq_npct();
  run(9139);
  EXPECT_EQ(cut_get_Inmat_mode(), 1);
  ASSERT_EQ(cut_inq_npct(), n + 1);
  EXPECT_EQ(cut_xct(n), CUT23);
  EXPECT_EQ(cut_yct(n), float(CC_MAT_IN));
  run(9138);  // back: the trailing record is replaced
  EXPECT_EQ(cut_inq_npct(), n + 1);
  EXPECT_EQ(cut_yct(n), float(CC_MAT_ABOVE));
}

TEST_F(Commands, MaterialRecordTable) {
  struct Case {
    const char* name;
    std::vector<RealPoint> tail;  // after the start
    int mode;
    std::vector<int> want;  // codes of the control records after the start
  } cases[] = {
      {"ending with a material record: replaced", {{CUT23, 1}}, 1, {2}},
      {"ending with a closed lead-out: appended", {{CUT23, 8}, {2, 1}, {5, 0}, {1, 0}, {0, 0}, {CUT23, 9}}, 1, {8, 9, 2}},
      {"an open lead-in after a closed one: cut back",
       {{CUT23, 8}, {2, 1}, {5, 0}, {1, 0}, {0, 0}, {CUT23, 9}, {CUT23, 7}, {2, 1}}, 0, {8, 9, 1}},
  };
  for (const Case& c : cases) {
    ini_cutlst(0, 0, 0);
    const int from = cut_inq_npct();
    for (RealPoint p : c.tail) cut_listxy(p.x, p.y);
    cut_inmat_record(c.mode);
    std::vector<int> got;
    for (int i = from; i < cut_inq_npct(); ++i)
      if (cut_xct(i) == CUT23) got.push_back(int(cut_yct(i)));
    EXPECT_EQ(got, c.want) << c.name;
  }
}

}  // namespace

namespace {

class Controlled : public Dispatch {};

TEST_F(Controlled, PiecesBetweenSnappedVerticesNeverTwiceAlongOneEdge) {
  add_part(nesttest::plate_part());
  place(1, 0, 0);
  cut_set_Inout_mode(6);
  ASSERT_EQ(cut_get_Inout_mode(), 6);
  const int from = cut_inq_npct();
  int rec = 0, part = 0, kind = 0;
  // Far from every vertex (40 pixels are about 21 mm here): refused.
  EXPECT_EQ(cut_pick_contour(50, 1, &rec, &part, &kind), -1);
  EXPECT_EQ(cut_controlled_active(), 0);
  EXPECT_EQ(cut_pick_contour(99, 1, &rec, &part, &kind), 1);  // start at (100, 0)
  EXPECT_EQ(cut_controlled_active(), 1);
  EXPECT_EQ(cut_pick_contour(99, 45, &rec, &part, &kind), 1);  // end at (100, 50)
  EXPECT_EQ(cut_controlled_active(), 0);
  cutl::Reader r;
  std::vector<cutl::Element> sections;
  for (const auto& e : r.elements())
    if (e.begin >= from && e.code == CC_CONTOUR) sections.push_back(e);
  ASSERT_EQ(sections.size(), 1u);
  ASSERT_EQ(sections[0].path_end - sections[0].path_begin, 2);
  EXPECT_TRUE(near(r.at(sections[0].path_begin), {100, 0}));
  EXPECT_TRUE(near(r.at(sections[0].path_begin + 1), {100, 50}));
  // The same edge again: refused; the start waits for another end, and its
  // undo leaves the list as it was.
  const int n = cut_inq_npct();
  EXPECT_EQ(cut_pick_contour(99, 1, &rec, &part, &kind), 1);
  EXPECT_EQ(cut_pick_contour(99, 45, &rec, &part, &kind), -1);
  EXPECT_EQ(times_shown(11151), 1);
  EXPECT_EQ(cut_controlled_active(), 1);
  cut_controlled_undo();
  EXPECT_EQ(cut_inq_npct(), n);
  EXPECT_EQ(cut_controlled_active(), 0);
  // On from there along the top edge.
  EXPECT_EQ(cut_pick_contour(99, 45, &rec, &part, &kind), 1);
  EXPECT_EQ(cut_pick_contour(1, 45, &rec, &part, &kind), 1);
  EXPECT_GT(cut_inq_npct(), n);
}

}  // namespace

namespace {

TEST_F(Commands, DeleteSectionTakesOneContourCutOut) {
  add_part(nesttest::plate_part());
  place(1, 0, 0);
  cut_set_Inout_mode(1);
  click(20, 9);
  const int one = cut_inq_npct();
  click(50, 1);
  ASSERT_EQ(ord_inq_kutnum(0), 2);
  EXPECT_NE(run(9172), 0);
  EXPECT_EQ(get_click_mode(), 101);
  vxtest::host().answers = {1};  // yes to "delete?"
  click(50, 1);  // the range's first and last cut: the outline's
  click(55, 1);
  EXPECT_EQ(cut_inq_npct(), one);
  EXPECT_EQ(ord_inq_kutnum(0), 1);
  const auto cuts = read_cuts(8);
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_EQ(cuts[0].section.heads.at(0).second, 1);
  EXPECT_EQ(get_click_mode(), 100) << "back to cutting after a deletion";
  run(9172);
  const int n = cut_inq_npct();
  click(50, 1);  // nothing of it left: the list stays
  click(55, 1);
  EXPECT_EQ(cut_inq_npct(), n);
}

}  // namespace
