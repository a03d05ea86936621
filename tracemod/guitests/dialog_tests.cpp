// The core's Import and Start Point dialogs as the screen shows them,
// answered by the dialog script: the sample bracket of the Cad Files folder
// imported into the drawing, a typed start point, and Cancel.
#include <QApplication>
#include <gtest/gtest.h>

#include "basekit.h"
#include "cadimport.h"
#include "corekit.h"
#include "qtapp.h"
#include "shapestore.h"
#include "testsupport.h"
#include "vexodlg.h"

// Each test queues a DialogStep of control ids and values, calls the dialog's function, then
// checks the return value and what the call left in the drawing or the output arguments. The step
// has to be queued first, because the call returns only once the dialog has been answered.
int vxw_import_dialog_registered();
int vxw_start_point_dialog_registered();

namespace {

// The script and the drawing outlive a test, so both are emptied before and after each one. A
// failed ASSERT in SetUp skips the test body, but TearDown still runs.
class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    vxtest::qt_app();
    ASSERT_EQ(bk_init_workspace(), 1);
    ASSERT_EQ(cadimport_registered(), 1);
    ASSERT_EQ(vxw_import_dialog_registered(), 1);
    ASSERT_EQ(vxw_start_point_dialog_registered(), 1);
    vxw::DialogScript::clear();
    n_geomet_free();
  }
  void TearDown() override {
    vxw::DialogScript::clear();
    n_geomet_free();
  }
};

TEST_F(Dialogs, ImportTakesTheChosenFileAndDrawing) {
  vxw::DialogStep s;
  s.dialog_id = 5190;
  s.fields = {{6501, "BRACKET.IGS"}, {6503, "0"}};
  vxw::DialogScript::push(s);
  EXPECT_EQ(GetImpFileDlg(), 1);
  EXPECT_EQ(GetGeocutFree(), 0) << "the box left unchecked keeps the path";
  EXPECT_EQ(n_npgeo_a(), 9);
  // Stops the test here when nothing was recorded, since back() on an empty list is undefined.
  ASSERT_FALSE(vxw::DialogScript::outcomes().empty());
  EXPECT_EQ(vxw::DialogScript::outcomes().back().problem, "");

  // The step keeps its fields, so the same file is still named and only the answer differs.
  s.ok = false;
  vxw::DialogScript::push(s);
  EXPECT_EQ(GetImpFileDlg(), 0);
  EXPECT_EQ(n_npgeo_a(), 9) << "Cancel imports nothing";
}

TEST_F(Dialogs, StartPointTypedOrPicked) {
  vxw::DialogStep s;
  s.dialog_id = 5189;
  s.fields = {{6403, "1"}, {6404, "12.5"}, {6405, "7"}};
  vxw::DialogScript::push(s);
  // Start values that differ from the expected results, so an argument left unwritten shows up.
  int mode = -1;
  float x = 1, y = 2;
  EXPECT_EQ(GetStartPointDlg(&mode, &x, &y), 1);
  EXPECT_EQ(mode, 2);
  EXPECT_FLOAT_EQ(x, 12.5f);
  EXPECT_FLOAT_EQ(y, 7);

  s.fields = {{6402, "1"}};
  vxw::DialogScript::push(s);
  // Clears the typed 12.5 and 7, so that x still being 1 proves the call did not write it.
  x = 1, y = 2;
  EXPECT_EQ(GetStartPointDlg(&mode, &x, &y), 1);
  EXPECT_EQ(mode, 1);
  EXPECT_FLOAT_EQ(x, 1) << "a pick leaves the point to the pick";

  s.ok = false;
  vxw::DialogScript::push(s);
  // The previous call left 1 here; without this reset an untouched mode could not be told from a
  // written one.
  mode = -1;
  EXPECT_EQ(GetStartPointDlg(&mode, &x, &y), 0);
  EXPECT_EQ(mode, -1);
}

}  // namespace
