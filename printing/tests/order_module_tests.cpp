// The order print module entered from the print module: the plate with its
// names on the page, orientation, title approval and the plot file.
#include "basekit.h"
#include "orderprint.h"
#include "print_fixture.h"

namespace {

class OrderPrintModule : public ::testing::Test {
 protected:
  void SetUp() override {
    prntest::gui_app();
    krn::reset_for_tests();
    prn::register_print_module();
    prn::register_order_print_module();
    vk::reset();
    user_defaults();
    prntest::make_order();
    cg_resize(1000, 600);
    ASSERT_EQ(krn_do_app_cb(APP_PRINT), 1);
    ASSERT_EQ(krn_app_start(APP_PRINT), 1);
    GuiDllOnRefresh();
    // Print Order: the print module hands over to order printing.
    ASSERT_EQ(krn_do_app_cb(APP_PRINTORD), 1);
    ASSERT_EQ(krn_app_start(APP_PRINTORD), 1);
    GuiDllOnRefresh();
  }
  void TearDown() override {
    krn_leave_app(0);
    order_free();
  }
};

TEST_F(OrderPrintModule, PlateWithNamesOnThePageAndPlotFile) {
  ASSERT_EQ(get_module(), APP_PRINTORD);
  prn::PageRecord& r = prn::order_page();
  EXPECT_EQ(r.layout_ready, 1);
  EXPECT_GT(r.scale, 0);
  // The sheet is on screen with the names placed in the print module.
  int names = 0;
  for (const vk::Item& it : vk::items()) names += it.kind == vk::Kind::Text && (it.text == u"FLANGE" || it.text == u"BRACKET");
  EXPECT_EQ(names, 2);
  // Portrait: the page exchanges its sides and the fit changes.
  float landscape = r.scale;
  EXPECT_EQ(prn_ord_actions(12057), 1);
  EXPECT_EQ(r.orientation, 1);
  EXPECT_LT(r.scale, landscape);
  EXPECT_EQ(prn_ord_actions(12061), 1);
  EXPECT_EQ(r.orientation, 0);
  EXPECT_NEAR(r.scale, landscape, 1e-6);

  // Print: the title block is approved once, the file name keyed in.
  auto& host = vxtest::host();
  host.shown.clear();
  std::string file = vxtest::workspace() + "/ord7.pdf";
  host.answers = {1};
  host.keyins = {bk::from_utf8(file)};
  ASSERT_EQ(prn_ord_actions(12060), 1);
  EXPECT_EQ(r.title_accepted, 1);
  EXPECT_EQ(vxtest::read_bytes(file).substr(0, 4), "%PDF");
  EXPECT_TRUE(host.saw(u"The order print was written to the file " + bk::from_utf8(file)));
  // The second print asks no approval (an answer "no" would stop it).
  std::remove(file.c_str());
  host.answers = {0};
  host.keyins = {bk::from_utf8(file)};
  prn_ord_actions(12060);
  EXPECT_EQ(vxtest::read_bytes(file).substr(0, 4), "%PDF");
  EXPECT_EQ(host.answers.size(), 1u) << "no question asked";
  host.answers.clear();
  // A plain name goes into the Listings folder (never the program's own),
  // and the message says where.
  host.keyins = {u"ORD7"};
  ASSERT_EQ(prn_ord_actions(12060), 1);
  const std::u16string listed = bk::global_name(u"ORD7.pdf", VXF_LISTINGS);
  EXPECT_EQ(vxtest::read_bytes(bk::path8(listed)).substr(0, 4), "%PDF");
  EXPECT_TRUE(host.saw(u"The order print was written to the file " + listed));
}

TEST_F(OrderPrintModule, BackToPrintKeepsTheNamesElseFreed) {
  ASSERT_NE(prn::name_block(), nullptr);
  prn::name_block()->array(0)[1] = 9;
  int next = APP_PRINT;
  PrintOrdExit(&next);
  ASSERT_NE(prn::name_block(), nullptr);
  EXPECT_EQ(prn::name_block()->array(0)[1], 9);
  PrintOrdFunctionInit();
  next = APP_START;
  PrintOrdExit(&next);
  EXPECT_EQ(prn::name_block(), nullptr);
}

}  // namespace
