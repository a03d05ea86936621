// The Bridge and Relocate dialogs run by the dialog script, offscreen: their
// values reach the settings in millimetres, a copies entry is clamped and a
// text that is no number keeps the dialog from closing.
#include <QApplication>

#include "../geo_fixture.h"
#include "gapbridge.h"
#include "qtapp.h"
#include "relocate.h"
#include "vexodlg.h"

using namespace geotest;

namespace {

class ModifyDialogs : public GeoTest {
 protected:
  void SetUp() override {
    vxtest::qt_app();
    GeoTest::SetUp();
    vxw::DialogScript::clear();
  }
  void TearDown() override {
    vxw::DialogScript::clear();
    GeoTest::TearDown();
  }
};

}  // namespace

TEST_F(ModifyDialogs, BridgeDialogTakesTheUnitAndChecksNumbers) {
  drawmod::reset_bridge_settings();
  set_UserMilim(0);
  vxw::DialogScript::push({5079, {{14169, "0.4"}, {14170, "0.2"}}, true});
  EXPECT_EQ(drawmod::run_bridge_dialog(), 1);
  float w, r;
  drawmod::bridge_settings(&w, &r);
  EXPECT_NEAR(w, 10.16, 0.01);  // inches typed, millimetres kept
  EXPECT_NEAR(r, 5.08, 0.01);
  set_UserMilim(1);
  vxw::DialogScript::push({5079, {{14169, "wide"}}, true});
  EXPECT_EQ(drawmod::run_bridge_dialog(), 0);
  drawmod::bridge_settings(&w, &r);
  EXPECT_NEAR(w, 10.16, 0.01);
}

TEST_F(ModifyDialogs, RelocateDialogStoresItsChoicesAndClampsCopies) {
  drawmod::reset_relocate_settings();
  vxw::DialogScript::push({5112, {{3402, "1"}, {3405, "1"}, {3404, "1"}, {3409, "5000"}, {3410, "90"}}, true});
  enter();
  ASSERT_EQ(command(1001), 1);
  const drawmod::RelocateSettings& s = drawmod::relocate_settings();
  EXPECT_EQ(s.copy_mode, 1);
  EXPECT_EQ(s.operation, 2);
  EXPECT_EQ(s.area, 1);
  EXPECT_EQ(s.copies, u"1000");
  EXPECT_DOUBLE_EQ(s.angle, 90);
  // The rotate picks wait: the centre first.
  EXPECT_EQ(act_get_cur_action_state(), KRN_ACT_POINT);
}
