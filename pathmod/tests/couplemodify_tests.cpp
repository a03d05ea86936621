// Modify Part Cut on a part cut by a couple cut, through the module's
// command and clicks: both parts are cut again together in the couple's
// place of the order, or nothing changes.
#include <algorithm>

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

class CoupleModify : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(enter_framed_cut_module());
    set_end_cut_dro(1);
    const CUTSETDSC d = dsc(2, {5}, 1, {0});
    ord_setExtern(&d);
    ord_setIntern(&d);
    ord_setExtra(&d);
    SetCornerCutParam(0, 0, 0);
    add_part(nesttest::plate_part());
    place(1, 0, 0);    // two rectangles touching along x = 100
    place(1, 100, 0);
    place(1, 250, 0);  // a third part cut after the couple
    cut_set_click_mode(100);
    cut_set_Inout_mode(3);
    click(99.8f, 25);
    cut_set_Inout_mode(1);
    click(250.2f, 25);
    ASSERT_EQ(ord_inq_kutnum(0), 1);
    ASSERT_EQ(ord_inq_kutnum(1), 1);
    ASSERT_EQ(ord_inq_kutnum(2), 1);
  }
  void TearDown() override {
    krn_leave_app(APP_START);
    CutTest::TearDown();
  }
  static void click(float x, float y) {
    ASSERT_EQ(krn_input_button(1, 1, x, y), 1);
    krn_input_button(0, 1, x, y);
  }
  // The pieces of the cuts in list order: a section as its code and its
  // parts (the couple's two in either order), leads as their codes.
  static std::vector<int> order_of_cuts() {
    cutl::Reader r;
    std::vector<int> v;
    for (const auto& e : r.elements()) {
      if (e.code == CC_LEAD_IN || e.code == CC_LEAD_OUT) v.push_back(e.code);
      if (e.code == CC_CONTOUR && !e.heads.empty()) v.push_back(e.code * 100 + e.heads[0].part);
      if (e.code == CC_COMMON && !e.heads.empty())
        v.push_back(e.code * 100 + std::min(e.heads[0].part, e.heads[0].second) * 10 +
                    std::max(e.heads[0].part, e.heads[0].second));
    }
    return v;
  }
  static std::vector<uint64_t> records() {
    std::vector<uint64_t> v;
    for (int i = 0; i < cut_inq_npct(); ++i) v.push_back(cut_xyct(i));
    return v;
  }
};

TEST_F(CoupleModify, BothPartsAreCutAgainInTheirPlace) {
  const auto sequence = order_of_cuts();
  ASSERT_EQ(sequence, (std::vector<int>{CC_LEAD_IN, 612, CC_LEAD_OUT, CC_LEAD_IN, 503, CC_LEAD_OUT}));
  ASSERT_EQ(gui_exec_msg(9176), 1);
  ASSERT_EQ(get_click_mode(), 105);
  click(100.2f, 10);  // the second part, on the common edge
  EXPECT_EQ(order_of_cuts(), sequence) << "one couple section, still before the third part";
  EXPECT_EQ(ord_inq_kutnum(0), 1) << "the partner keeps its cut";
  EXPECT_EQ(ord_inq_kutnum(1), 1);
  EXPECT_EQ(ord_inq_kutnum(2), 1);
  // Cut again from the pick: the picked part is the couple's first part now.
  cutl::Reader r;
  for (const auto& e : r.elements())
    if (e.code == CC_COMMON) EXPECT_EQ(e.heads[0].part, 2) << "the picked part first";
}

TEST_F(CoupleModify, APickOffTheCommonEdgeChangesNothing) {
  const auto before = records();
  ASSERT_EQ(gui_exec_msg(9176), 1);
  click(0.2f, 25);  // the first part's far edge: no partner across it
  EXPECT_EQ(records(), before);
  EXPECT_EQ(ord_inq_kutnum(0), 1);
  EXPECT_EQ(ord_inq_kutnum(1), 1);
  EXPECT_EQ(ord_inq_kutnum(2), 1);
}

}  // namespace
