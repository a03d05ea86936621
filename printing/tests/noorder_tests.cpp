// The print module entered without an order: it says what is missing, shows
// no empty title block and refuses to print or to take a comment.
#include "print_fixture.h"

namespace {

const int kTitleBars[] = {38, 9, 15, 39};

class PrintWithoutOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    krn::reset_for_tests();
    prn::register_print_module();
    vk::reset();
    user_defaults();
    cg_resize(1000, 600);
    vxtest::host().shown.clear();
  }
  void TearDown() override {
    krn_leave_app(0);
    order_free();
  }
  static void enter() {
    ASSERT_EQ(krn_do_app_cb(APP_PRINT), 1);
    ASSERT_EQ(krn_app_start(APP_PRINT), 1);
    GuiDllOnRefresh();
  }
  static std::u16string line() { return sessionMgr::GetCurrSession()->GetCurrentMessage(); }
};

TEST_F(PrintWithoutOrder, SaysThereIsNoOrderAndShowsNoEmptyTitleBlock) {
  // A visit with an order leaves its title bars made.
  prntest::make_order();
  enter();
  for (int bar : kTitleBars) ASSERT_NE(sessionMgr::GetDialogBarById(bar), nullptr) << bar;
  EXPECT_NE(line(), GetVexoMessage(20021));
  krn_leave_app(0);
  order_free();

  enter();
  ASSERT_FALSE(ord_is_order());
  const std::u16string want = GetVexoMessage(20021);
  ASSERT_FALSE(want.empty()) << "the message has its text";
  EXPECT_EQ(line(), want);
  for (int bar : kTitleBars) EXPECT_EQ(sessionMgr::GetDialogBarById(bar), nullptr) << "title bar " << bar;
  // A resize of the view does not bring them back.
  if (AppModule* m = sessionMgr::GetCurrSession()->curApp()) m->appSize(1200, 700);
  for (int bar : kTitleBars) EXPECT_EQ(sessionMgr::GetDialogBarById(bar), nullptr) << "title bar " << bar;
  // The commands stay: print and comment say why they do nothing.
  EXPECT_NE(sessionMgr::GetToolBarById(23), nullptr);
  for (int id : {12006, 12004}) {
    vxtest::host().shown.clear();
    prn_file_init_actions(id);
    EXPECT_TRUE(vxtest::host().saw(want)) << id;
  }
}

}  // namespace
