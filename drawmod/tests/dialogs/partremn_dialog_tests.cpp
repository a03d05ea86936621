// The Save Remnant, Retrieve Remnant and Retrieve Part dialogs run by the
// dialog script, offscreen, through their commands.
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>

#include <filesystem>

#include "../geo_fixture.h"
#include "dlg_partpreview.h"
#include "partcmds.h"
#include "partgeo.h"
#include "plates.h"
#include "qtapp.h"
#include "vexodlg.h"

using namespace geotest;

namespace {

class PartRemnantDialogs : public GeoTest {
 protected:
  void SetUp() override {
    vxtest::qt_app();
    GeoTest::SetUp();
    vxw::DialogScript::clear();
    plate_free();
    std::filesystem::remove(bk::path8(plates::library_path(1)));
  }
  void TearDown() override {
    vxw::DialogScript::clear();
    plate_free();
    GeoTest::TearDown();
  }
  static void draw_remnant() {
    rectangle(0, 0, 300, 200);
    rectangle(50, 50, 90, 90);
  }
  static int last_result() { return vxw::DialogScript::outcomes().back().result; }
};

}  // namespace

TEST_F(PartRemnantDialogs, SaveRemnantTakesItsFields) {
  enter();
  draw_remnant();
  set_part_nameTB(u"");
  while (get_UserThick_Num() > 0) delete_UserThick(0);
  add_UserThick(15);
  // The thickness box: "*" first, then the user's thicknesses.
  vxw::DialogScript::push({5103, {{2604, "none"}, {2603, "#1"}, {2602, "4"}, {2607, "Rack 9"}}, true});
  host().answers = {0};
  command(409);
  ASSERT_EQ(last_result(), IDOK) << vxw::DialogScript::outcomes().back().problem;
  int err = -1;
  repltrem(APP_GEOMETRY, 1, &err);
  const int n = get_plt_number_by_name(u"Geometry");
  ASSERT_GE(n, 0) << "an empty tool bar proposes Geometry";
  const PlateEntry& e = plates::entries()[size_t(n)];
  EXPECT_EQ(e.material, u"*");
  EXPECT_FLOAT_EQ(e.thickness, 15) << "a later entry of the thickness box";
  EXPECT_EQ(e.quantity, 4);
  EXPECT_EQ(e.loc[0], u"Rack 9");
  EXPECT_EQ(e.inner.size(), 1u);
  // An empty name keeps the dialog open (a scripted run ends cancelled).
  vxw::DialogScript::push({5103, {{2601, "  "}}, true});
  command(409);
  EXPECT_EQ(last_result(), IDCANCEL);
  EXPECT_TRUE(shown(9760));
}

TEST_F(PartRemnantDialogs, RetrieveRemnantLoadsTheChosenRow) {
  enter();
  draw_remnant();
  set_part_nameTB(u"R-7");
  vxw::DialogScript::push({5103, {}, true});
  host().answers = {1};
  command(409);
  ASSERT_EQ(last_result(), IDOK);
  ASSERT_EQ(live(), 0);
  set_part_nameTB(u"");
  vxw::DialogScript::push({5105, {{2808, "select 0"}}, true});
  command(408);
  ASSERT_EQ(last_result(), IDOK) << vxw::DialogScript::outcomes().back().problem;
  EXPECT_EQ(live(GK_STRING), 2);
  // Nothing selected: the drawing stays.
  vxw::DialogScript::push({5105, {{2808, "select"}}, true});
  command(408);
  EXPECT_EQ(live(GK_STRING), 2);
}

// The preview of a listed remnant shows its hole: the hole's middle has
// the background's colour, the steel around it another one.
TEST_F(PartRemnantDialogs, TheRemnantPreviewShowsTheHoles) {
  enter();
  draw_remnant();  // 300 x 200 with a 40 x 40 hole at 50 .. 90
  set_part_nameTB(u"R-HOLE");
  vxw::DialogScript::push({5103, {}, true});
  host().answers = {0};
  command(409);
  ASSERT_EQ(last_result(), IDOK);
  const int n = get_plt_number_by_name(u"R-HOLE");
  ASSERT_GE(n, 0);
  QImage img(300, 200, QImage::Format_RGB32);
  {
    QPainter p(&img);
    drawmod::paint_remnant_preview(p, img.rect(), n);
  }
  // dial_align fits the 300 x 200 remnant into the 300 x 200 picture: find
  // the hole's middle (70, 70) and a point of steel (200, 100) through the
  // fitted scale: compare colours rather than positions' exact pixels.
  float scale = 1, xoff = 0, yoff = 0;
  const int r[4] = {0, 0, 300, 200};
  float lim[4];
  ASSERT_EQ(get_platelim(n, &lim[0], &lim[1], &lim[2], &lim[3], 5), 0);
  dial_align(r, lim, &scale, &xoff, &yoff);
  auto at = [&](float x, float y) { return img.pixelColor(int(xoff + scale * x), int(yoff - scale * y)); };
  const QColor back(35, 35, 142);
  EXPECT_EQ(at(70, 70), back) << "the hole shows the background";
  EXPECT_NE(at(200, 100), back) << "the steel is filled";
  EXPECT_NE(at(200, 100), at(70, 70));
}

TEST_F(PartRemnantDialogs, RetrievePartAddSelectAndThicknessTexts) {
  enter();
  open_model(u"RD");
  rectangle(0, 0, 100, 50);
  SavePartState& s = drawmod::save_state();
  s.name = u"ONLY";
  s.material = u"ST37";
  s.thickness = 0.005;
  drawmod::fill_default_attributes(s.attrs);
  int caller = 0;
  ASSERT_EQ(save_part_in_model(0, 0, 0, &caller), 0);
  n_geomet_free();
  set_part_nameTB(u"OTHER");
  // The model's one part is taken although the tool bar names another.
  vxw::DialogScript::push({5104, {{2715, "click"}}, true});
  command(702);
  ASSERT_EQ(last_result(), IDOK) << vxw::DialogScript::outcomes().back().problem;
  EXPECT_EQ(live(GK_STRING), 1) << "Add loaded the part";
  wchar16 tb[65] = {0};
  get_part_nameTB(tb);
  EXPECT_EQ(std::u16string(tb), u"ONLY");
  EXPECT_EQ(drawmod::save_state().name, u"ONLY");
  EXPECT_EQ(drawmod::save_state().thickness, 0) << "0.005 shows as none, which is handed on as 0";
  // Select: the drawing stays, the dialog ends with 10.
  vxw::DialogScript::push({5104, {{2737, "click"}}, true});
  command(702);
  EXPECT_EQ(last_result(), 10);
  EXPECT_EQ(live(GK_STRING), 1);
  // A thickness filter that drops the part empties its name.
  vxw::DialogScript::push({5104, {{2703, "#2"}}, false});
  command(702);
}
