// The indicate-point task as the operator drives it: clicks through the
// shell's input road move its stages; leads the user points at are built
// from the clicks; undo and restart take back what the task wrote; the
// module's other pick kinds and Modify Part Cut.
#include "basekit.h"
#include "corekit.h"
#include "cut_fixture.h"
#include "order.h"
#include "pathmod_dispatch.h"
#include "pathmod_edit.h"
#include "pathmod_ui.h"
#include "testsupport.h"
#include "viewkit.h"

using namespace cuttest2;

namespace {

class Indicate : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(two_parts_in_cut_module());
  }
  void TearDown() override {
    krn_leave_app(APP_START);
    CutTest::TearDown();
  }
  static void leads(int kin, int kout) {
    // No end gap: the section is the whole outline.
    set_leads(dsc(kin, {5, 3}, kout, {kout == 1 ? 0.f : 4.f, 0, 0, 0}));
    cut_set_Inout_mode(1);
    cut_set_click_mode(100);
  }
  static void click(float x, float y, int button = 1) {
    krn_input_button(1, button, x, y);
    krn_input_button(0, button, x, y);
  }
  static int stage() { return cut_indicate_stage(cut_indicate_action()); }
};

TEST_F(Indicate, ClicksMoveTheStagesByTheLeadsTheUserPointsAt) {
  // Each row: lead kinds, then the clicks and the stage after each; a
  // finished contour arms the task again (stage 1).
  struct Row {
    int kin, kout;
    std::vector<std::pair<RealPoint, int>> clicks;
  } rows[] = {
      {2, 1, {{{50, 1}, 1}}},
      {7, 1, {{{50, 1}, 3}, {{50, -30}, 1}}},
      {9, 1, {{{50, 1}, 3}, {{50, -30}, 1}}},
      {2, 7, {{{50, 1}, 4}, {{20, -30}, 1}}},
      {7, 7, {{{50, 1}, 3}, {{50, -30}, 4}, {{20, -30}, 1}}},
      {13, 13, {{{50, 1}, 3}, {{60, -30}, 4}, {{20, -30}, 1}}},
      {8, 8, {{{50, 1}, 3}, {{50, -30}, 4}, {{20, -30}, 1}}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "leads " << r.kin << "/" << r.kout);
    leads(r.kin, r.kout);
    ASSERT_NE(cut_indicate_action(), nullptr) << "click mode 100 arms the task";
    EXPECT_EQ(stage(), 1);
    const int from = cut_inq_npct();
    for (const auto& [p, want] : r.clicks) {
      click(p.x, p.y);
      EXPECT_EQ(stage(), want) << p.x << "," << p.y;
    }
    const auto cuts = read_cuts(from);
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_EQ(cuts[0].in.lead_kind, r.kin);
    EXPECT_EQ(cuts[0].out.lead_kind, r.kout);
    expect_path_is_outline(cuts[0].path, outline(0, 0, 0));
    EXPECT_EQ(ord_inq_kutnum(0), 1);
    if (r.kin == 7) {
      // The pierce lies the lead's length from the contour point towards the click.
      EXPECT_NEAR(cuts[0].in_pts.front().x, 50, 1e-3);
      EXPECT_NEAR(cuts[0].in_pts.front().y, -5, 1e-3);
    }
    // The next contour needs the task again: undo the whole cut for the next row.
    cut_undone(from, nullptr, nullptr);
    ASSERT_EQ(cut_inq_npct(), from);
    ASSERT_EQ(ord_inq_kutnum(0), 0);
  }
}

TEST_F(Indicate, UndoGoesBackOneStageAndRestartTakesTheContourBack) {
  leads(7, 7);
  const int from = cut_inq_npct();
  click(50, 1);
  ASSERT_EQ(stage(), 3);
  click(50, -30);
  ASSERT_EQ(stage(), 4);
  const int after_in = cut_inq_npct();
  EXPECT_GT(after_in, from);
  // Undo: the lead-in and section go, the lead-in is pointed at again.
  EXPECT_EQ(cut_indicate_undo(cut_indicate_action()), 1);
  EXPECT_EQ(stage(), 3);
  EXPECT_EQ(cut_inq_npct(), from);
  click(60, -30);
  ASSERT_EQ(stage(), 4);
  // The right button takes the unfinished contour back and arms the task;
  // no menu opens on its release.
  int menus = 0;
  krn::set_popup_chooser([&menus](const std::vector<KrnPopupItem>&) { return ++menus, 0; });
  click(0, 0, 3);
  krn::set_popup_chooser(nullptr);
  EXPECT_EQ(menus, 0);
  EXPECT_EQ(stage(), 1);
  EXPECT_EQ(cut_inq_npct(), from);
  EXPECT_EQ(ord_inq_kutnum(0), 0);
  // Undo with nothing done does nothing.
  EXPECT_EQ(cut_indicate_undo(cut_indicate_action()), 0);
}

TEST_F(Indicate, APointOnTheContourItselfIsNoLead) {
  leads(7, 1);
  const int from = cut_inq_npct();
  click(50, 1);
  ASSERT_EQ(stage(), 3);
  float sx = 0, sy = 0;
  cut_get_last(&sx, &sy);
  click(sx, sy);  // no direction to point the lead in
  EXPECT_EQ(stage(), 3);
  EXPECT_EQ(cut_inq_npct(), from);
}

TEST_F(Indicate, PickKindsOfTheModule) {
  guiTask t;
  struct Row {
    int kind;
    bool made;
    int clicks_to_complete;  // left clicks (then Enter for polygons); 0 none
  } rows[] = {{24, false, 0}, {25, true, 3}, {26, true, 1}, {27, true, 1}, {28, true, 1}, {29, true, 1},
              {30, true, 1}, {31, true, 1}, {32, true, 0}, {33, false, 0}, {34, true, 3}, {35, false, 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "kind " << r.kind);
    std::unique_ptr<guiAction> a(cut_make_action(&t, "PICK", r.kind, 0, 0, 0, 0, 0));
    ASSERT_EQ(a != nullptr, r.made);
    if (!a) continue;
    EXPECT_EQ(a->kind(), r.kind);
    if (r.kind == 32) {
      EXPECT_EQ(cut_indicate_stage(a.get()), 1);
      continue;
    }
    int done = 0;
    for (int k = 0; k < r.clicks_to_complete && !done; ++k) done = a->pick(300.f + 10 * k, 150.f + 5 * k * k, 1);
    if (r.kind == 25 || r.kind == 34) {
      EXPECT_EQ(done, 0) << "a polygon waits for its end";
      done = a->key(13);
    }
    EXPECT_EQ(done, 1);
    EXPECT_EQ(a->state(), 2);
  }
  // The polygon's undo point: points go one by one, below eight the polygon ends.
  std::unique_ptr<guiAction> poly(cut_make_action(&t, "POLY", 25, 0, 0, 0, 0, 0));
  for (int k = 0; k < 9; ++k) poly->pick(float(k), float(k * k), 1);
  ASSERT_EQ(poly->reals().size(), 18u);
  EXPECT_EQ(cut_group_polygon_cb(poly.get()), 1);
  EXPECT_EQ(poly->reals().size(), 16u);
  EXPECT_EQ(cut_group_polygon_cb(poly.get()), 0);
  EXPECT_TRUE(poly->reals().empty());
  EXPECT_EQ(cut_get_Inout_mode(), 1);
}

TEST_F(Indicate, ModifyPartCutRemakesTheCutInItsPlace) {
  leads(2, 1);
  const int from = cut_inq_npct();
  click(50, 1);      // first part
  click(200, 1);     // second part
  auto before = read_cuts(from);
  ASSERT_EQ(before.size(), 2u);
  EXPECT_EQ(cut_modify_init_actions(9176), 1);
  EXPECT_EQ(get_click_mode(), 105);
  click(1, 25);  // the first part's outer contour again, on its left side
  // The cuts behind the remade one come back after a material record.
  auto after = read_cuts(from, true);
  ASSERT_EQ(after.size(), 2u) << "still two cuts";
  EXPECT_EQ(after[0].section.heads.at(0).part, 1) << "in the same place of the order";
  EXPECT_EQ(after[1].section.heads.at(0).part, 2);
  EXPECT_NEAR(after[0].path.front().x, 0, 1e-3) << "starting at the new pick";
  EXPECT_NEAR(after[0].path.front().y, 25, 1e-3);
  EXPECT_EQ(after[1].path.front().x, before[1].path.front().x) << "the following cut unchanged";
  EXPECT_EQ(ord_inq_kutnum(0), 1) << "cut once";
  EXPECT_EQ(ord_inq_kutnum(1), 1);
  // A contour without a cut is refused and nothing changes.
  const int n = cut_inq_npct();
  EXPECT_EQ(cut_modify_part_pick(20, 9), -1);
  EXPECT_EQ(cut_inq_npct(), n);
}

}  // namespace

namespace {

int items_in(int overlay) {
  int n = 0;
  for (const auto& i : vk::items()) n += i.overlay == overlay;
  return n;
}

TEST_F(Indicate, ARubberLineFollowsTheCursorWhileALeadIsPointedAt) {
  leads(7, 1);
  drw_clear_temp_geo(13);
  krn_input_move(60, -20);
  EXPECT_EQ(items_in(13), 0) << "nothing to point at yet";
  click(50, 1);
  ASSERT_EQ(stage(), 3);
  krn_input_move(60, -20);
  krn_input_move(55, -25);
  EXPECT_EQ(items_in(13), 1) << "one line, drawn afresh at every move";
  click(50, -30);
  EXPECT_EQ(items_in(13), 0) << "gone with the lead";
  // Kind 13: the line starts at the end of the lead's first, straight part
  // (5 from the contour point, square to it).
  cut_undone(8, nullptr, nullptr);
  leads(13, 1);
  click(50, 1);
  ASSERT_EQ(stage(), 3);
  krn_input_move(70, -20);
  const vk::Item* rubber = nullptr;
  for (const auto& i : vk::items())
    if (i.overlay == 13) rubber = &i;
  ASSERT_NE(rubber, nullptr);
  ASSERT_FALSE(rubber->segs.empty());
  EXPECT_NEAR(rubber->segs.front().x0, 50, 1e-3);
  EXPECT_NEAR(rubber->segs.front().y0, -5, 1e-3);
  click(3, 3, 3);  // back
}

}  // namespace

namespace {

TEST_F(Indicate, ACommandInTheMiddleOfAContourTakesItBack) {
  leads(2, 7);
  const int from = cut_inq_npct();
  click(50, 1);
  ASSERT_EQ(stage(), 4);
  ASSERT_GT(cut_inq_npct(), from);
  params_init_actions(9131);  // In and Out from the menu re-arms the task
  EXPECT_EQ(stage(), 1);
  EXPECT_EQ(cut_inq_npct(), from) << "no half-built contour left in the list";
  EXPECT_EQ(ord_inq_kutnum(0), 0);
}

}  // namespace
