// The plate selection dialog run from the script: a remnant of the stock
// chosen for a new order, Cancel dropping the new order, a typed rectangle
// with its format name, and a size that is no number refused.
#include <filesystem>

#include "dialog_fixture.h"
#include "dlg_platesel.h"
#include "orddefaults.h"
#include "ordmodule.h"
#include "plates.h"
#include "platesel.h"
#include "vexodlg.h"

using namespace jobtest;

namespace {

const std::vector<RealPoint> kRemnant = {{0, 0}, {900, 0}, {900, 400}, {300, 700}, {0, 700}, {0, 0}};

class PlateDialog : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_EQ(n_rmodel(u"BRACKETS", APP_ORDER), 0);
    PlateEntry p;
    p.name = u"P3015";
    p.material = u"ST37";
    p.thickness = 10;
    p.quantity = 2;
    p.xsize = 3000;
    p.ysize = 1500;
    PlateEntry r = p;
    r.name = u"R9";
    r.quantity = 1;
    r.xsize = 900;
    r.ysize = 700;
    r.outline = kRemnant;
    for (int kind : {0, 1}) {
      const std::u16string path = plates::library_path(kind);
      std::filesystem::create_directories(std::filesystem::path(bk::path8(path)).parent_path());
      ASSERT_TRUE(plates::write_file(path, kind, {kind == 0 ? p : r}));
    }
  }
  void TearDown() override {
    for (int kind : {0, 1}) std::filesystem::remove(bk::path8(plates::library_path(kind)));
    DialogTest::TearDown();
  }
};

}  // namespace

TEST_F(PlateDialog, NewOrderTakesTheRemnantChosenInTheDialog) {
  vxw::DialogScript::push({5138, {{10508, "REM1"}, {10502, "10"}}, true});
  vxw::DialogScript::push({5171, {{10540, "R9"}}, true});
  wchar16 name[80] = {0};
  ASSERT_EQ(ord_new_order(name, 0), 1);
  EXPECT_EQ(std::u16string(name), u"REM1");
  EXPECT_TRUE(same(order_outline(), kRemnant));
  wchar16 format[65];
  float x = 0, y = 0;
  // A remnant is a plate given by its outline: form code 1.
  EXPECT_EQ(ord_inq_forma(format, &x, &y), 1);
  EXPECT_EQ(std::u16string(format), u"R9");
  ASSERT_EQ(vxw::DialogScript::outcomes().size(), 2u);
  EXPECT_EQ(vxw::DialogScript::outcomes()[1].problem, "");
}

TEST_F(PlateDialog, CancelDropsTheNewOrder) {
  vxw::DialogScript::push({5138, {{10508, "DROP"}, {10502, "10"}}, true});
  vxw::DialogScript::push({5171, {}, false});
  wchar16 name[80] = {0};
  EXPECT_EQ(ord_new_order(name, 0), 2);
  EXPECT_EQ(name[0], 0);
  EXPECT_EQ(getCurOrder(), nullptr);
  EXPECT_FALSE(jobmod::order_file_exists(u"DROP"));
}

TEST_F(PlateDialog, ChangePlateTakesATypedRectangleAndRefusesNonsense) {
  set_UserMilim(1);
  make_two_model_order(u"RECT");
  const auto before = order_outline();
  float x = 3000, y = 1500;
  wchar16 format[65] = {0};
  vxw::DialogScript::push({5171, {{10541, "abc"}, {10542, "800"}}, true});
  EXPECT_EQ(jobmod::run_plate_selection(1, &x, &y, format, u"ST37", 10), 2);
  EXPECT_TRUE(same(order_outline(), before));
  vxw::DialogScript::push({5171, {{10541, "1500"}, {10542, "800"}, {10543, "F-1"}}, true});
  ASSERT_EQ(jobmod::run_plate_selection(1, &x, &y, format, u"ST37", 10), 1);
  EXPECT_TRUE(same(order_outline(), {{0, 0}, {1500, 0}, {1500, 800}, {0, 800}, {0, 0}}));
  EXPECT_FLOAT_EQ(x, 1500);
  EXPECT_FLOAT_EQ(y, 800);
  EXPECT_EQ(std::u16string(format), u"F-1");
  EXPECT_EQ(ord_inq_kodfrm(), 1);
}

TEST_F(PlateDialog, ShowsTheChosenPlatesOutline) {
  // The picture: same scale on both axes, centred, y upwards.
  const auto pts = plate_preview_points(kRemnant, 212, 112);
  ASSERT_EQ(pts.size(), kRemnant.size());
  EXPECT_NEAR(pts[0].y(), 106, 1e-6) << "(0, 0) at the bottom";
  EXPECT_NEAR(pts[4].y(), 6, 1e-6) << "the top edge at the margin";
  const double s = 100.0 / 700;
  EXPECT_NEAR(pts[1].x() - pts[0].x(), 900 * s, 1e-6);
  EXPECT_NEAR(pts[0].x(), (212 - 900 * s) / 2, 1e-6);
  EXPECT_TRUE(plate_preview_points({{5, 5}, {5, 5}}, 100, 100).empty()) << "no extent";
  EXPECT_TRUE(plate_preview_points({{0, 0}, {NAN, 1}}, 100, 100).empty());
  EXPECT_TRUE(plate_preview_points(kRemnant, 10, 10).empty()) << "no room";

  jobmod::PlateSelection sel;
  sel.options = jobmod::plate_options(u"ST37", 10);
  ASSERT_EQ(sel.options.size(), 2u);
  sel.x = 2000;
  sel.y = 1000;
  CPlateSelDlg d(sel);
  vxw::DialogScript::push({5171, {{10540, "R9"}}, true});
  EXPECT_EQ(d.run(), 1);
  EXPECT_TRUE(same(d.shownOutline(), kRemnant));
  CPlateSelDlg typed(sel);
  vxw::DialogScript::push({5171, {{10541, "1200"}, {10542, "800"}}, false});
  typed.run();
  const std::vector<RealPoint> rect = {{0, 0}, {1200, 0}, {1200, 800}, {0, 800}, {0, 0}};
  EXPECT_TRUE(same(typed.shownOutline(), rect)) << "the typed rectangle";
}
