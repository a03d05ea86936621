// The Bevel Cut dialog run by the dialog script, offscreen, in inches: a land
// within the thickness is taken (in millimetres), one beyond it is refused
// with its message and the stretch keeps its values.
#include <QApplication>

#include "../geo_fixture.h"
#include "bevel.h"
#include "bevelrun.h"
#include "qtapp.h"
#include "vexodlg.h"

using namespace geotest;

namespace {

class BevelDialogs : public GeoTest {
 protected:
  void SetUp() override {
    vxtest::qt_app();
    GeoTest::SetUp();
    vxw::DialogScript::clear();
    drawmod::reset_bevel_dialog_data();
  }
  void TearDown() override {
    vxw::DialogScript::clear();
    drawmod::reset_bevel_dialog_data();
    set_UserMilim(1);
    GeoTest::TearDown();
  }
};

}  // namespace

TEST_F(BevelDialogs, InchLandWithinTheThicknessIsTakenBeyondItRefused) {
  set_UserMilim(0);
  drawmod::bevel_dialog_data().thickness = 19.05f;  // 0.75 inch
  drawmod::BevelRow row{2, 30, 0, 0};
  struct Case {
    const char* land;
    int answer;
    float land_mm;  // the row's land afterwards
    bool refused;
  } cases[] = {{"0.5", 1, 12.7f, false}, {"0.8", -1, 12.7f, true}, {"0.75", 1, 19.05f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.land);
    host().shown.clear();
    vxw::DialogScript::push({5116, {{351, "30"}, {353, c.land}}, true});
    EXPECT_EQ(drawmod::bev_ask_stretch(&row), c.answer);
    EXPECT_NEAR(row.land, c.land_mm, 0.01);
    EXPECT_EQ(shown(1936), c.refused);
  }
}
