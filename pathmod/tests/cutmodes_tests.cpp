// The cut modes with tasks of their own, driven as the operator does: the
// mode commands and clicks through the shell's input road start and feed the
// mode's task; a mode change and leaving the module end it without leaving a
// piece half made.
#include <cmath>

#include "basekit.h"
#include "corekit.h"
#include "cut_fixture.h"
#include "order.h"
#include "pathmod_dispatch.h"
#include "pathmod_ui.h"
#include "pieces.h"
#include "testsupport.h"
#include "viewkit.h"

using namespace cuttest2;

namespace {

std::vector<uint64_t> list_records() {
  std::vector<uint64_t> v;
  for (int i = 0; i < cut_inq_npct(); ++i) v.push_back(cut_xyct(i));
  return v;
}

class CutModes : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(two_parts_in_cut_module());
    set_leads(dsc(2, {5}, 1, {0}));
    cut_set_continuation_gap(0);
    command(9131);
  }
  void TearDown() override {
    if (!left_) krn_leave_app(APP_START);
    CutTest::TearDown();
  }
  static void click(float x, float y, int button = 1) {
    ASSERT_EQ(krn_input_button(1, button, x, y), 1);
    krn_input_button(0, button, x, y);
  }
  // A command as the menu runs it (the module's command table).
  static void command(int id) { ASSERT_EQ(gui_exec_msg(id), 1) << id; }
  // Restart Cutting, its question answered yes.
  static void restart_now() {
    vxtest::host().answers = {1};
    restart_cutt();
    vxtest::host().answers.clear();
  }
  static std::string running() {
    guiTask* t = act_get_app_task();
    if (!t || !t->running() || !t->current()) return "";
    return t->current()->name();
  }
  bool left_ = false;
};

TEST_F(CutModes, TwoPointModeCommandAndClicksCutAPiece) {
  const int from = cut_inq_npct();
  command(9132);
  EXPECT_EQ(cut_get_Inout_mode(), 2);
  EXPECT_EQ(cut_two_pick_running(), 1);
  click(20, 0.5f);
  click(99.5f, 25);
  ASSERT_EQ(read_cuts(from).size(), 1u);
  EXPECT_EQ(cut_two_pick_running(), 1) << "the picks start again";
  // A first pick, then another mode: the open lead-in goes back.
  const auto before = list_records();
  click(170, 0.5f);
  ASSERT_GT(cut_inq_npct(), int(before.size()));
  command(9131);
  EXPECT_EQ(list_records(), before);
  EXPECT_EQ(cut_two_pick_running(), 0);
  EXPECT_EQ(running(), "INDICATE_POINT");
}

TEST_F(CutModes, APickHandedBackByTheIndicateTaskStartsTheModesTask) {
  // Mode 2 set while the indicate task is armed (as after Delete Section):
  // the click becomes the two-pick task's first pick.
  cut_set_Inout_mode(2);
  cut_set_click_mode(100);
  ASSERT_EQ(running(), "INDICATE_POINT");
  const int from = cut_inq_npct();
  click(20, 0.5f);
  EXPECT_EQ(cut_two_pick_running(), 1);
  EXPECT_GT(cut_inq_npct(), from) << "the lead-in of the first pick";
  click(99.5f, 25);
  EXPECT_EQ(read_cuts(from).size(), 1u);
}

TEST_F(CutModes, RearmStartsTheTaskOfTheMode) {
  struct Row {
    int mode;
    const char* task;
  } rows[] = {{2, "SECTION_PT"}, {1, "INDICATE_POINT"}, {6, "SECTION_PT"}, {3, "INDICATE_POINT"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode);
    cut_set_Inout_mode(r.mode);
    cut_rearm_mode();
    EXPECT_EQ(running(), r.task);
  }
  // Chain mode: the rearm leaves the task as it is.
  cut_set_Inout_mode(1);
  cut_rearm_mode();
  cut_set_Inout_mode(5);
  cut_rearm_mode();
  EXPECT_EQ(running(), "INDICATE_POINT");
  // While a Modify command is current nothing is rearmed.
  cut_set_Inout_mode(2);
  gui_set_current_fun_id(9172);
  cut_rearm_mode();
  EXPECT_EQ(running(), "INDICATE_POINT");
  gui_set_current_fun_id(0);
}

TEST_F(CutModes, DuplicateModeCopiesThroughClicks) {
  // Cut the first placement, define its section, then duplicate by a click.
  click(50, 0.5f);
  ASSERT_EQ(ord_inq_kutnum(0), 1);
  cuttest2::take_first_cut_as_section();
  command(9134);
  EXPECT_EQ(cut_get_Inout_mode(), 4);
  EXPECT_EQ(running(), "DUPLICATE_PT");
  const int end = cut_inq_npct();
  click(200, 0.5f);
  EXPECT_EQ(cut_inq_npct() - end, cut_get_Locd2() + 1 - cut_get_Locd1());
  EXPECT_EQ(ord_inq_kutnum(1), 1);
  // Without a section the duplicate task starts with the section's definition.
  command(9131);
  cut_set_Locd1(0);
  cut_set_Locd2(0);
  command(9134);
  EXPECT_EQ(running(), "DEF_SECTION");
  // Define Duplicate of the menu is bound too.
  command(9131);
  command(9041);
  EXPECT_EQ(running(), "DEF_SECTION");
}

TEST_F(CutModes, ChainModeCommandAndClicksCutTheChain) {
  const int from = cut_inq_npct();
  command(9135);
  EXPECT_EQ(get_click_mode(), 107);
  EXPECT_EQ(running(), "RUBBER_POLYGON");
  click(50, 0.5f);
  click(200, 0.5f);
  click(250, 100, 3);  // the right button ends the chain
  EXPECT_GT(cut_inq_npct(), from);
  EXPECT_GT(ord_inq_kutnum(0), 0);
  EXPECT_GT(ord_inq_kutnum(1), 0);
  EXPECT_EQ(cut_get_Inout_mode(), 1) << "a chain goes back to cut mode 1";
  // The next click rearms the usual task and is its pick (a free point).
  const int n = cut_inq_npct();
  click(300, 150);
  EXPECT_GT(cut_inq_npct(), n);
  EXPECT_EQ(running(), "INDICATE_POINT");
}

// A chain ended with Enter, as the prompt offers: drawn at once, the line
// says it is cut and that the mode is In and Out again; the same parts
// picked for a chain again are refused (they are loose already).
TEST_F(CutModes, ChainEndedWithEnterIsDrawnAndNotCutTwice) {
  const int from = cut_inq_npct();
  command(9135);
  click(50, 0.5f);
  click(200, 0.5f);
  vk::reset();
  ASSERT_EQ(krn_input_key(250, 100, 13), 1);
  ASSERT_GT(cut_inq_npct(), from);
  int cut_strokes = 0;
  for (const vk::Item& it : vk::items()) cut_strokes += it.color == 1 && !it.segs.empty();
  EXPECT_GT(cut_strokes, 0) << "the chain is drawn";
  const std::u16string line = sessionMgr::GetCurrSession()->GetCurrentMessage();
  EXPECT_NE(line.find(u"2"), std::u16string::npos) << vxtest::u8(line);
  EXPECT_EQ(krn_message_held(), 1);
  EXPECT_EQ(cut_get_Inout_mode(), 1);
  // The chain again on the same parts.
  const int n = cut_inq_npct();
  const int refusals = times_shown(11151);
  command(9135);
  click(50, 0.5f);
  click(200, 0.5f);
  krn_input_key(250, 100, 13);
  EXPECT_EQ(cut_inq_npct(), n) << "nothing cut twice";
  EXPECT_EQ(times_shown(11151), refusals + 2);
  EXPECT_EQ(ord_inq_kutnum(0), 2);
  EXPECT_EQ(ord_inq_kutnum(1), 1);
}

// A couple pick in the gap between two parts that do not touch is refused:
// no point of the torch's way is added (the NC would rapid to it); in the
// usual mode such a point is added and the order is to be saved.
TEST_F(CutModes, CouplePickBesideThePartsAddsNoPoint) {
  command(9133);
  ASSERT_EQ(cut_get_Inout_mode(), 3);
  const auto before = list_records();
  const int refusals = times_shown(11155);
  click(125, 25);
  click(50, 0.5f);  // on the first part: no second part touches it
  EXPECT_EQ(list_records(), before);
  EXPECT_EQ(times_shown(11155), refusals + 2);
  command(9131);
  set_order_changed(0);
  click(125, 25);
  EXPECT_EQ(cut_inq_npct(), int(before.size()) + 1) << "a free point in mode 1";
  EXPECT_EQ(get_order_changed(), 1);
}

// The right button that ends a chain opens no menu on its release.
TEST_F(CutModes, RightButtonEndingAChainOpensNoMenu) {
  int opened = 0;
  krn::set_popup_chooser([&opened](const std::vector<KrnPopupItem>&) { return ++opened, 0; });
  command(9135);
  click(50, 0.5f);
  click(200, 0.5f);
  click(250, 100, 3);
  EXPECT_GT(ord_inq_kutnum(0), 0);
  EXPECT_EQ(opened, 0);
  krn::set_popup_chooser(nullptr);
}

TEST_F(CutModes, ControlledModeFirstPickGoesBackOnAModeChange) {
  const auto before = list_records();
  command(9136);
  EXPECT_EQ(cut_get_Inout_mode(), 6);
  EXPECT_EQ(cut_two_pick_running(), 1);
  click(0.2f, 0.2f);
  EXPECT_EQ(cut_controlled_active(), 1);
  command(9131);
  EXPECT_EQ(cut_controlled_active(), 0);
  EXPECT_EQ(list_records(), before);
}

TEST_F(CutModes, LeavingTheModuleLeavesNoOpenLeadIn) {
  const auto before = list_records();
  command(9132);
  click(20, 0.5f);
  ASSERT_GT(cut_inq_npct(), int(before.size()));
  krn_leave_app(APP_START);
  left_ = true;
  EXPECT_EQ(list_records(), before);
}

}  // namespace

namespace {

// Auto Cut leaves a contour begun by hand as it is (its pieces are the
// user's): when such a contour keeps an uncut stretch longer than the
// bridges the cut modes leave, the user is told that its part stays joined
// to the plate. A plate cut whole says nothing.
TEST_F(CutModes, AutoCutTellsOfContoursLeftPartlyCut) {
  vxtest::host().answers = {0, 0};
  command(9114);
  auto told = [] {
    int n = 0;
    for (const auto& m : vxtest::host().shown) n += m.text.find(u"cut only in part") != std::u16string::npos;
    return n;
  };
  EXPECT_EQ(told(), 0);
  ASSERT_GT(ord_inq_kutnum(0), 0);
  restart_now();
  command(9132);
  click(20, 0.5f);
  click(99.5f, 25);  // the bottom and the right side of the first part
  ASSERT_EQ(ord_inq_kutnum(0), 1);
  command(9131);
  vxtest::host().answers = {0, 0};
  command(9114);
  EXPECT_EQ(told(), 1);
  int outer_sections = 0;
  cutl::Reader r;
  for (const auto& e : r.elements())
    outer_sections += e.code == CC_CONTOUR && !e.heads.empty() && e.heads[0].part == 1 && e.heads[0].second == 0;
  EXPECT_EQ(outer_sections, 1) << "the first part's outer contour: the piece alone";
  // A chain keeps only its bridges: nothing to tell.
  restart_now();
  command(9135);
  click(50, 0.5f);
  click(200, 0.5f);
  krn_input_key(250, 100, 13);
  ASSERT_GT(ord_inq_kutnum(1), 0);
  vxtest::host().answers = {0, 0};
  command(9114);
  EXPECT_EQ(told(), 1);
  vxtest::host().answers.clear();
}

TEST_F(CutModes, AutoCutCommandCutsThePlateAndRearmsTheClicks) {
  // A two-point first pick waiting: the automatic cut does not run under it.
  command(9132);
  click(20, 0.5f);
  ASSERT_EQ(cut_two_pick_running(), 1);
  vxtest::host().answers = {0, 0};
  command(9114);
  EXPECT_GT(ord_inq_kutnum(0), 0);
  EXPECT_GT(ord_inq_kutnum(1), 0);
  EXPECT_EQ(vxtest::host().answers.size(), 2u) << "nothing failed: no question";
  EXPECT_EQ(get_click_mode(), 100);
  EXPECT_EQ(cut_two_pick_running(), 0);
  vxtest::host().answers.clear();
}

}  // namespace

namespace {

// The status line shows the prompt of the pick the mode's task waits for;
// back in mode 1 the indicate task's prompt returns.
TEST_F(CutModes, EachModesTaskShowsItsOwnPrompt) {
  const auto status = [] { return std::u16string(sessionMgr::GetCurrSession()->GetCurrentMessage()); };
  const auto text = [](long n) { return std::u16string(GetVexoMessage(n)); };
  for (long n : {99563L, 11084L, 11134L}) ASSERT_FALSE(text(n).empty()) << "message " << n;
  EXPECT_EQ(status(), text(99563));

  // Duplicate: the first placement cut and taken as the section.
  click(50, 0.5f);
  ASSERT_EQ(ord_inq_kutnum(0), 1);
  cuttest2::take_first_cut_as_section();
  command(9134);
  ASSERT_EQ(running(), "DUPLICATE_PT");
  EXPECT_EQ(status(), text(11134));
  click(200, 0.5f);
  ASSERT_EQ(ord_inq_kutnum(1), 1);
  EXPECT_EQ(status(), text(11134)) << "the next duplicate pick";
  command(9131);
  EXPECT_EQ(status(), text(99563));

  // Two points: both picks show the same prompt.
  command(9132);
  ASSERT_EQ(running(), "SECTION_PT");
  EXPECT_EQ(status(), text(11084)) << "first pick";
  click(20, 0.5f);
  ASSERT_EQ(running(), "RUBBER_2PT");
  EXPECT_EQ(status(), text(11084)) << "second pick";
  command(9131);
  EXPECT_EQ(status(), text(99563));
}

}  // namespace
