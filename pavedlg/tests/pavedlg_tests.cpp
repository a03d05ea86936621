// The Pave dialog answered through the dialog script.
#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>

#include "pave_order.h"
#include "pavedlg.h"
#include "qtapp.h"
#include "vexodlg.h"

namespace {

class PaveDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    vxtest::qt_app();
    vxw::DialogScript::clear();
  }
  void TearDown() override { vxw::DialogScript::clear(); }
  static void step(std::vector<std::pair<int, QString>> fields, bool ok) {
    vxw::DialogStep s;
    s.dialog_id = CPaveDlg::kId;
    s.fields = std::move(fields);
    s.ok = ok;
    vxw::DialogScript::push(s);
  }
  struct Choice {
    int kind = 0, priority = 0, group = 0;
  };
  static Choice options() {
    Choice c;
    n_pave_options(&c.kind, &c.priority, &c.group);
    return c;
  }
};

TEST_F(PaveDialog, OkStoresTheChoicesAndEveryOpeningStartsFromTheDefaults) {
  step({{12562, "1"}, {12564, "1"}, {12566, "1"}}, true);
  int kind = 0, prio = 0, group = 0;
  EXPECT_EQ(n_pave_dialog(&kind, &prio, &group), IDOK);
  EXPECT_EQ(kind, 2);
  EXPECT_EQ(prio, 2);
  EXPECT_EQ(group, 2);
  const Choice c = options();
  EXPECT_EQ(c.kind, 2);
  EXPECT_EQ(c.priority, 2);
  EXPECT_EQ(c.group, 2);
  const packmod::pave::PaveOptions& o = packmod::pave::pave_options();
  EXPECT_EQ(o.horizontal_vertical + o.directional, 1);
  EXPECT_EQ(o.horizontal_first + o.vertical_first, 1);
  // The next opening shows the defaults whatever was chosen before.
  step({}, true);
  EXPECT_EQ(n_pave_dialog(&kind, &prio, &group), IDOK);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(prio, 1);
  EXPECT_EQ(group, 1);
  ASSERT_EQ(vxw::DialogScript::outcomes().size(), 2u);
  EXPECT_TRUE(vxw::DialogScript::outcomes().back().problem.empty());
}

TEST_F(PaveDialog, CancelLeavesTheDefaultsAndOutputsAlone) {
  step({{12561, "1"}, {12562, "1"}}, true);  // first a directional pave...
  int kind = 0, prio = 0, group = 0;
  n_pave_dialog(&kind, &prio, &group);
  step({{12562, "1"}, {12564, "1"}, {12566, "1"}}, false);
  kind = prio = group = -1;
  EXPECT_EQ(n_pave_dialog(&kind, &prio, &group), IDCANCEL);
  EXPECT_EQ(kind, -1);
  const Choice c = options();
  EXPECT_EQ(c.kind, 1);
  EXPECT_EQ(c.priority, 1);
  EXPECT_EQ(c.group, 1);
}

TEST_F(PaveDialog, BreakGroupCannotBeClearedByClickingAgain) {
  CPaveDlg dlg;
  auto* brk = qobject_cast<QRadioButton*>(dlg.control(12566));
  ASSERT_NE(brk, nullptr);
  brk->click();
  EXPECT_TRUE(brk->isChecked());
  brk->click();
  EXPECT_TRUE(brk->isChecked());
  // The pairs stay exclusive.
  auto* hv = qobject_cast<QRadioButton*>(dlg.control(12561));
  auto* dir = qobject_cast<QRadioButton*>(dlg.control(12562));
  hv->click();
  dir->click();
  EXPECT_FALSE(hv->isChecked());
  EXPECT_TRUE(dir->isChecked());
}

}  // namespace
