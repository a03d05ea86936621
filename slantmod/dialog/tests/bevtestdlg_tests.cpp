// The Bevel Test dialog on the screen, run by the dialog script offscreen:
// its combos come from the user's lists, typed cells reach the data base,
// OK writes the file and its backup, a graph button ends with its code.
#include <gtest/gtest.h>

#include <map>

#include <QApplication>
#include <QFontMetrics>
#include <QTimer>

#include "bevelbase.h"
#include "bevtestdlg.h"
#include "prefkit.h"
#include "qtapp.h"
#include "slantmod.h"
#include "testsupport.h"
#include "vexodlg.h"

namespace {

class BevDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    vxtest::qt_app();
    user_defaults();
    set_UserMilim(1);
    insert_UserMaterial(0, u"STEEL");
    add_UserThick(10);
    put_UserMachine(u"PLASMA", nullptr, nullptr, nullptr, nullptr);
    bevel_module_reset();
    bev::reset_state();
    for (const char16_t* n : {u"BEVEL.VXO", u"BEVEL.VXB"})
      std::remove(vxtest::u8(bk::global_name(n, VXF_POST)).c_str());
    vxw::DialogScript::clear();
    vxw::DialogScript::setAutomatic(false);
    vxtest::host().answers.clear();
  }
  void TearDown() override { vxw::DialogScript::clear(); }
};

}  // namespace

TEST_F(BevDialog, OkByScriptWritesFileAndBackup) {
  read_bevel_data_base();
  vxw::DialogScript::push(
      {5206, {{12471, "#0"}, {12472, "#0"}, {12473, "#0"}, {12476, "1,1=150"}, {12476, "2,4=2500"}}, true});
  EXPECT_EQ(run_bevel_test_dialog(), 1);
  ASSERT_FALSE(vxw::DialogScript::outcomes().empty());
  EXPECT_EQ(vxw::DialogScript::outcomes().back().problem, "");
  EXPECT_TRUE(file_exists(u"BEVEL.VXO", VXF_POST));
  EXPECT_TRUE(file_exists(u"BEVEL.VXB", VXF_POST));
  // Read back: the set with the typed values.
  bev_info_free();
  bev::reset_state();
  read_bevel_data_base();
  EXPECT_EQ(bev::st().material, u"STEEL");
  EXPECT_EQ(bev::st().machine, u"PLASMA");
  EXPECT_FLOAT_EQ(bev::st().record.curve[0].v[0], 150);
  EXPECT_FLOAT_EQ(bev::st().record.curve[1].v[3], 2500);
}

TEST_F(BevDialog, GraphButtonEndsWithItsCode) {
  read_bevel_data_base();
  vxw::DialogScript::push({5206, {{12471, "#0"}, {12472, "#0"}, {12473, "#0"}, {12491, "click"}}, true});
  EXPECT_EQ(run_bevel_test_dialog(), 3);
  // A test run without its splines stays open: the script's Cancel, refused
  // by the questions' default, closes it as the close box does.
  vxw::DialogScript::push({5206, {{12487, "click"}}, false});
  EXPECT_EQ(run_bevel_test_dialog(), 100);
  EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(100595)));
}

// At the first opening every grid shows its row labels whole: the labels'
// column is as wide as its longest text.
TEST_F(BevDialog, RowLabelsShowWholeAtFirstOpening) {
  read_bevel_data_base();
  bool checked = false;
  QTimer::singleShot(0, [&] {
    CBevelTestDlg* d = CBevelTestDlg::openDialog();
    ASSERT_NE(d, nullptr);
    for (int id : {12476, 12477, 12478}) {
      auto* g = qobject_cast<CGridCtrl*>(d->control(id));
      ASSERT_NE(g, nullptr);
      const QFontMetrics fm(g->font());
      int need = 0;
      for (int r = 1; r < g->GetRowCount(); ++r) need = std::max(need, fm.horizontalAdvance(g->GetItemText(r, 0)));
      EXPECT_GT(need, 20) << id;
      EXPECT_GE(g->columnWidth(0), need) << id;
    }
    checked = true;
    d->close();
  });
  run_bevel_test_dialog();
  EXPECT_TRUE(checked);
}

// A value typed into a cell keeps every grid as wide as the dialog gave it:
// the columns do not shrink to their texts after an edit.
TEST_F(BevDialog, GridsKeepTheirWidthAfterAnEdit) {
  read_bevel_data_base();
  bool checked = false;
  QTimer::singleShot(0, [&] {
    CBevelTestDlg* d = CBevelTestDlg::openDialog();
    ASSERT_NE(d, nullptr);
    auto total = [](CGridCtrl* g) {
      int w = 0;
      for (int c = 0; c < g->GetColumnCount(); ++c) w += g->columnWidth(c);
      return w;
    };
    std::map<int, int> before;
    for (int id : {12476, 12477, 12478}) before[id] = total(qobject_cast<CGridCtrl*>(d->control(id)));
    auto* params = qobject_cast<CGridCtrl*>(d->control(12476));
    ASSERT_NE(params, nullptr);
    params->SetItemText(2, 2, QStringLiteral("1500"));
    ASSERT_TRUE(params->onEndEdit);
    params->onEndEdit(2, 2);
    for (int id : {12476, 12477, 12478}) {
      auto* g = qobject_cast<CGridCtrl*>(d->control(id));
      EXPECT_EQ(total(g), before[id]) << id;
      EXPECT_EQ(total(g), g->viewport()->width()) << id;
    }
    checked = true;
    d->close();
  });
  run_bevel_test_dialog();
  EXPECT_TRUE(checked);
}
