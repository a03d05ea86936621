// Delete Section by two picks through the shell's input road: the cuts from
// the first picked part to the second are deleted; picks in the wrong order
// delete nothing.
#include "basekit.h"
#include "corekit.h"
#include "cut_fixture.h"
#include "order.h"
#include "pathmod_dispatch.h"
#include "pathmod_edit.h"
#include "sectionpick.h"
#include "testsupport.h"
#include "viewkit.h"

using namespace cuttest2;

namespace {

class DeleteSectionPicks : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    vxtest::host().answers.clear();
    cuttest2::frame_plate({-20, -20}, {700, 200});
    ASSERT_NO_FATAL_FAILURE(cuttest2::enter_cut_module({-20, -20}, {720, 220}));
    cut_set_click_mode(100);
    set_end_cut_dro(1);
    cuttest2::set_leads(dsc(2, {5}, 1, {0}));  // the module entered with the Extra switch on
    for (int k = 0; k < 3; ++k) {
      add_part(nesttest::plate_part());
      place(k + 1, 200.0f * k, 0);  // A, B, C
    }
    for (int k = 0; k < 3; ++k) {
      int error = -1;
      n_cutand(50 + 200.0f * k, -1, k, 0, 0, 0, 0, 0, &error);
      ASSERT_EQ(error, 0);
    }
  }
  void TearDown() override {
    vxtest::host().answers.clear();
    krn_leave_app(APP_START);
    CutTest::TearDown();
  }
  static void click(float x, float y) {
    krn_input_button(1, 1, x, y);
    krn_input_button(0, 1, x, y);
  }
  static std::vector<int> parts_cut() {
    cutl::Reader r;
    std::vector<int> v;
    for (const auto& e : r.elements())
      if (e.code == CC_CONTOUR && !e.heads.empty()) v.push_back(e.heads[0].part);
    return v;
  }
};

TEST_F(DeleteSectionPicks, FromTheFirstPickedCutToTheSecond) {
  struct Case {
    const char* what;
    float first_x, second_x;
    std::vector<int> left;
  };
  const Case cases[] = {
      {"B to C", 250, 450, {1}},
      {"A to B", 50, 250, {3}},
      {"one cut: B to B", 250, 260, {1, 3}},
      {"C before B: refused", 450, 250, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    ASSERT_EQ(parts_cut(), (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(cut_delete_section_start(), 1);
    vxtest::host().answers = {1};
    click(c.first_x, 0);
    click(c.second_x, 0);
    EXPECT_EQ(parts_cut(), c.left);
    for (int p : {1, 2, 3}) {
      const bool kept = std::find(c.left.begin(), c.left.end(), p) != c.left.end();
      EXPECT_EQ(ord_inq_kutnum(p - 1) > 0, kept) << p;
    }
  }
}

// The first pick is seen (the prompt asks for the cuts, the picked cut is
// highlighted); the deletion leaves the parts' cut numbers right, so that no
// recount has to mend them ("KUTNUM error!" at the next Save).
TEST_F(DeleteSectionPicks, FirstPickIsShownAndTheCutNumbersStayRight) {
  vxtest::host().shown.clear();
  krn::bar_command_begin(4, 9172);
  ASSERT_EQ(gui_exec_msg(9172), 1);
  krn::bar_command_dispatched();
  EXPECT_TRUE(krn::bar_command_held(4, 9172));
  const std::u16string prompt = sessionMgr::GetCurrSession()->GetCurrentMessage();
  EXPECT_EQ(prompt, std::u16string(GetVexoMessage(11101)));
  EXPECT_FALSE(prompt.empty());
  auto highlighted = [] {
    int n = 0;
    for (const vk::Item& it : vk::items()) n += it.overlay == 14 && !it.segs.empty();
    return n;
  };
  EXPECT_EQ(highlighted(), 0);
  click(250, 0);
  EXPECT_GT(highlighted(), 0) << "the first picked cut stands out";
  vxtest::host().answers = {1};
  click(450, 0);
  EXPECT_EQ(parts_cut(), (std::vector<int>{1}));
  EXPECT_EQ(ord_inq_kutnum(1), 0);
  EXPECT_EQ(ord_inq_kutnum(2), 0);
  EXPECT_FALSE(vxtest::host().saw(u"KUTNUM error!"));
  int differences = -1;
  cut_recount(APP_CUT, &differences, 0, 0);
  EXPECT_EQ(differences, 0);
  EXPECT_EQ(highlighted(), 0);
  EXPECT_FALSE(krn::bar_command_held(4, 9172)) << "the command is over";
}

// Change Sequence through the input road: each pick is checked and numbered
// at once; Enter or the right button ends the new order (the right button
// opening no menu).
using SequencePicks = DeleteSectionPicks;

TEST_F(SequencePicks, PicksAreNumberedAndEnterOrTheRightButtonEndsThem) {
  auto numbers = [] {
    int n = 0;
    for (const vk::Item& it : vk::items()) n += it.kind == vk::Kind::Text;
    return n;
  };
  int opened = 0;
  krn::set_popup_chooser([&](const std::vector<KrnPopupItem>&) { return ++opened, 0; });
  krn::bar_command_begin(4, 9175);  // pressed on its bar
  ASSERT_EQ(gui_exec_msg(9175), 1);
  krn::bar_command_dispatched();
  EXPECT_TRUE(krn::bar_command_held(4, 9175)) << "pressed while the parts are picked";
  EXPECT_EQ(get_click_mode(), 104);
  const int before = numbers();
  click(450, 0);  // C
  EXPECT_EQ(numbers(), before + 1) << "numbered at the pick";
  float readable = 0;
  cg_get_udist(18, &readable);
  EXPECT_GE(vk::items().back().size, readable * 0.999f) << "a number readable at any scale";
  click(50, 0);  // A
  click(450, 0);  // C again: not taken
  EXPECT_EQ(numbers(), before + 2);
  ASSERT_EQ(krn_input_key(300, 150, 13), 1);
  EXPECT_EQ(parts_cut(), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(get_click_mode(), 100);
  EXPECT_FALSE(krn::bar_command_held(4, 9175)) << "the command is over";
  // Again, ended by the right button: no menu on its release.
  ASSERT_EQ(gui_exec_msg(9175), 1);
  click(250, 0);  // B
  click(50, 0);   // A
  krn_input_button(1, 3, 300, 150);
  krn_input_button(0, 3, 300, 150);
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(parts_cut(), (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(get_click_mode(), 100);
  krn::set_popup_chooser(nullptr);
}

}  // namespace
