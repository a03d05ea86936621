// The Corner Cutting dialog through the dialog script: its values reach the
// module's corner parameters, the corner mode and the mode toolbar.
#include <QApplication>

#include "cut_fixture.h"
#include "qapp.h"
#include "pathdlg.h"
#include "pathmod_dispatch.h"
#include "pathmod_ui.h"
#include "prefkit.h"
#include "vexodlg.h"

using namespace cuttest2;

namespace {

// Runs the Corner Cutting dialog without a user: step() queues the answers for dialog 5128, the
// call under test opens the dialog and takes them, and expect_params() reads back what was stored.
// Each test starts in millimetres from type 1, angle 60 and edge 2, so a cancelled or refused
// dialog must leave exactly those values.
class CornerDialog : public CutTest {
 protected:
  void SetUp() override {
    ensure_qapp();
    CutTest::SetUp();
    vxw::DialogScript::clear();
    set_UserMilim(1);
    SetCornerCutParam(1, 60, 2);
  }
  void TearDown() override {
    vxw::DialogScript::clear();
    ResetCornerCutParam();
    CutTest::TearDown();
  }
  static void step(std::vector<std::pair<int, QString>> fields, bool ok = true) {
    vxw::DialogStep s;
    s.dialog_id = 5128;
    s.fields = std::move(fields);
    s.ok = ok;
    vxw::DialogScript::push(s);
  }
  static void expect_params(int type, float angle, float edge) {
    // Starting at -1 makes a value that is never written fail the check. The angle comes before
    // the edge here, while in the dialog 6352 is the edge and 6353 the angle.
    int t = -1;
    float a = -1, e = -1;
    GetCornerCutParam(&t, &a, &e);
    EXPECT_EQ(t, type);
    EXPECT_FLOAT_EQ(a, angle);
    EXPECT_FLOAT_EQ(e, edge);
  }
};

TEST_F(CornerDialog, OkSetsTheParametersAndTheCornerMode) {
  step({{6351, "Arc"}, {6352, "3.5"}, {6353, "80"}});
  EXPECT_EQ(params_init_actions(9155), 1);
  expect_params(2, 80, 3.5f);
  EXPECT_EQ(cut_get_Icorner_mode(), 2);
  EXPECT_EQ(cut_menu_checked(9142), 1);
  EXPECT_EQ(cut_menu_checked(9141), 0);
}

TEST_F(CornerDialog, StraightStoresTypeZeroWhateverTheFieldsHold) {
  step({{6351, "Straight"}, {6352, "nonsense"}, {6353, "80"}});
  EXPECT_EQ(cut_corner_dialog(), 1);
  expect_params(0, 0, 0);
}

TEST_F(CornerDialog, CancelAndBadNumbersKeepTheParameters) {
  step({{6351, "Fillet"}, {6352, "4"}, {6353, "90"}}, false);
  EXPECT_EQ(cut_corner_dialog(), 2);
  expect_params(1, 60, 2);
  step({{6351, "Fillet"}, {6352, "4mm"}, {6353, "90"}});
  EXPECT_EQ(cut_corner_dialog(), 2) << "a field that is not a number";
  expect_params(1, 60, 2);
  EXPECT_EQ(cut_get_Icorner_mode(), 0) << "the corner mode stays";
}

TEST_F(CornerDialog, InchesAreConvertedToMillimetres) {
  set_UserMilim(0);
  step({{6351, "Triangle"}, {6352, "0.5"}, {6353, "45"}});
  EXPECT_EQ(cut_corner_dialog(), 1);
  // 0.5 inch times 25.4 gives 12.7 mm; the angle is no length and stays 45.
  expect_params(1, 45, 12.7f);
  // TearDown does not restore the unit, so it is put back here.
  set_UserMilim(1);
}

TEST_F(CornerDialog, EveryDialogOfTheModuleRunsOnce) {
  vxw::DialogScript::setAutomatic(true);
  // No steps are queued, as automatic mode stands in for them. The count must follow when the
  // module gains or loses a dialog.
  EXPECT_EQ(cut_run_all_dialogs(), 10) << "every dialog of the module";
  vxw::DialogScript::setAutomatic(false);
  EXPECT_EQ(cut_run_dialog(5999), -1) << "a dialog this library does not have";
}

}  // namespace
