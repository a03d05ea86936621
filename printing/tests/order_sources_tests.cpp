// The order print module's drawings from the Nest and Dimension modules, and
// its screen modes: the sheet, the drawing with room around, the bare paper
// and the screen left alone while the output runs.
#include "basekit.h"
#include "geoedit.h"
#include "krngeo.h"
#include "orderprint.h"
#include "shapestore.h"
#include "print_fixture.h"
#include "printpicture.h"

namespace {

krn::PendingModule& nest_stand_in() {
  static krn::PendingModule m(APP_NEST, u"Nest", "packmod");
  return m;
}
krn::PendingModule& dim_stand_in() {
  static krn::PendingModule m(APP_DIMENSION, u"Dimension", "measuremod");
  return m;
}

int count_text(const std::u16string& t) {
  int n = 0;
  for (const vk::Item& it : vk::items()) n += it.kind == vk::Kind::Text && it.text.find(t) != std::u16string::npos;
  return n;
}

class OrderPrintSources : public ::testing::Test {
 protected:
  void SetUp() override {
    prntest::gui_app();
    krn::reset_for_tests();
    prn::register_print_module();
    prn::register_order_print_module();
    krn_add_app_cb(APP_NEST, [] { changeCurApp(&nest_stand_in()); });
    krn_add_app_cb(APP_DIMENSION, [] { changeCurApp(&dim_stand_in()); });
    vk::reset();
    user_defaults();
    prntest::make_order();
    cg_resize(1000, 600);
  }
  void TearDown() override {
    krn_leave_app(0);
    order_free();
  }
  static void enter(int from) {
    ASSERT_EQ(krn_do_app_cb(from), 1);
    ASSERT_EQ(krn_app_start(from), 1);
    ASSERT_EQ(krn_do_app_cb(APP_PRINTORD), 1);
    ASSERT_EQ(krn_app_start(APP_PRINTORD), 1);
    GuiDllOnRefresh();
  }
};

TEST_F(OrderPrintSources, NestIsPrintedWithoutNames) {
  enter(APP_NEST);
  ASSERT_EQ(get_module(), APP_PRINTORD);
  EXPECT_EQ(prn::order_page().layout_ready, 1);
  EXPECT_GT(count_text(u"ORD7"), 0) << "the sheet with its title block";
  // The nest has no names of its own.
  EXPECT_EQ(count_text(u"FLANGE"), 0);
}

TEST_F(OrderPrintSources, EmptyNestSendsTheUserBack) {
  prn::Picture pic;
  order_free();
  EXPECT_EQ(prn::nest_to_print(1, &pic), 1);
  EXPECT_TRUE(pic.items.empty());
  prntest::make_order();
  EXPECT_EQ(prn::nest_to_print(1, &pic), 0);
  const prn::Rect r = prn::picture_range(pic);
  EXPECT_NEAR(r.left, 0, 1e-3);
  EXPECT_NEAR(r.right, 3000, 1e-3);
}

TEST_F(OrderPrintSources, DimensionDrawingIsTheCurrentGeometry) {
  prn::Picture pic;
  n_geomet_free();
  EXPECT_EQ(prn::DIM_TO_PRINT(&pic), 1) << "no geometry: nothing to print";
  n_dataln(0, 10, 20, 110, 20, 0);
  n_dataln(0, 110, 20, 110, 70, 0);
  ASSERT_EQ(prn::DIM_TO_PRINT(&pic), 0);
  const prn::Rect r = prn::picture_range(pic);
  EXPECT_NEAR(r.left, 10, 1e-3);
  EXPECT_NEAR(r.top, 70, 1e-3);
  enter(APP_DIMENSION);
  EXPECT_EQ(prn::order_page().layout_ready, 1);
  n_geomet_free();
}

TEST_F(OrderPrintSources, ScreenModes) {
  enter(APP_PRINT);
  prn::PageRecord& r = prn::order_page();
  ASSERT_EQ(r.screen_mode, 0);
  EXPECT_GT(count_text(u"ORD7"), 0) << "the title block on the sheet";
  EXPECT_EQ(count_text(u"FLANGE"), 1);
  // The bare paper: the drawing without the title block.
  EXPECT_EQ(m_draw_paper(1, 0, 0), 1);
  EXPECT_EQ(r.screen_mode, 12);
  EXPECT_EQ(count_text(u"ORD7"), 0);
  EXPECT_EQ(count_text(u"FLANGE"), 1);
  m_draw_paper(1, 1, 0);
  EXPECT_EQ(r.screen_mode, 0);
  EXPECT_GT(count_text(u"ORD7"), 0);
  // Window: the drawing alone, with room around the sheet.
  float x0, y0, w0, h0;
  cg_inq_window(&x0, &y0, &w0, &h0);
  krn_input_key(0, 0, 'W');
  EXPECT_EQ(r.screen_mode, 11);
  EXPECT_EQ(count_text(u"ORD7"), 0);
  EXPECT_EQ(count_text(u"FLANGE"), 1);
  float x1, y1, w1, h1;
  cg_inq_window(&x1, &y1, &w1, &h1);
  EXPECT_GT(w1, w0 * 1.5f);
  krn_input_key(0, 0, 27);
  EXPECT_EQ(r.screen_mode, 0);
  // While the output runs nothing is drawn; then the sheet again.
  ASSERT_EQ(out_prepare(), 1);
  EXPECT_EQ(r.screen_mode, 13);
  n_outrfs();
  EXPECT_EQ(r.screen_mode, 0);
  EXPECT_TRUE(vk::items().empty());
}

}  // namespace
