// The Leads (5222) and DXF Layers (5144) dialogs as the screen shows them,
// answered by the dialog script: icon boxes of the five kinds, a kind chosen
// in force at once, OK committing the lengths; a layer chosen from the list.
#include <QApplication>
#include <QComboBox>
#include <gtest/gtest.h>

#include "basekit.h"
#include "corekit.h"
#include "gecleads.h"
#include "prefkit.h"
#include "qtapp.h"
#include "tracemod.h"
#include "vexodlg.h"

int vxw_gec_leads_dialogs_registered();

namespace {

class LeadsDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    vxtest::qt_app();
    ASSERT_EQ(bk_init_workspace(), 1);
    ASSERT_EQ(vxw_gec_leads_dialogs_registered(), 1);
    vxw::DialogScript::clear();
    gec_reset_dialogs();
    set_UserMilim(1);
  }
  void TearDown() override {
    vxw::DialogScript::clear();
    gec_reset_dialogs();
  }
};

TEST_F(LeadsDialog, KindsFromTheIconBoxesAndLengthsOnOk) {
  Set_Cec_Pre_Attr(1, 2, 1, 2);
  vxw::DialogStep s;
  s.dialog_id = 5222;
  s.fields = {{2908, "#2"}, {2901, "4.5"}, {2909, "#4"}, {2903, "6"}};
  vxw::DialogScript::push(s);
  EXPECT_EQ(gec::leads_dialog(), 1);
  ASSERT_FALSE(vxw::DialogScript::outcomes().empty());
  EXPECT_EQ(vxw::DialogScript::outcomes().back().problem, "");
  int ik = 0, ok = 0;
  float il = 0, ol = 0;
  Get_Cec_Pre_Attr(&ik, &il, &ok, &ol);
  EXPECT_EQ(ik, 3);
  EXPECT_EQ(ok, 4);
  EXPECT_FLOAT_EQ(il, 4.5f);
  EXPECT_FLOAT_EQ(ol, 6);

  // Cancel after choosing no lead-out: the choice stays, its length goes.
  s.fields = {{2909, "#0"}};
  s.ok = false;
  vxw::DialogScript::push(s);
  EXPECT_EQ(gec::leads_dialog(), 0);
  Get_Cec_Pre_Attr(&ik, &il, &ok, &ol);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(ol, 0);
  EXPECT_EQ(ik, 3);
}

TEST_F(LeadsDialog, ALayerIsChosenFromTheList) {
  gec::layer_names() = {u"0", u"CUT", u"MARK"};
  vxw::DialogStep s;
  s.dialog_id = 5144;
  s.fields = {{10746, "select 2"}};
  vxw::DialogScript::push(s);
  EXPECT_EQ(gec::layers_dialog(), 1);
  EXPECT_EQ(gec::layer_index(), 2);
  EXPECT_EQ(gec::layer_name(), u"MARK");
  gec::layer_names().clear();
}

}  // namespace
