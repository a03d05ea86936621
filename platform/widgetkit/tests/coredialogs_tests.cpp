// The core's dialogs of the screen library run once each for the capture of
// dialog texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <vector>

#include "corekit.h"
#include "qtapp.h"
#include "infoinputdlg.h"
#include "vexodlg.h"

int vxw_gec_dialogs_registered();
int vxw_start_point_dialog_registered();
int vxw_import_dialog_registered();

namespace {

int g_fake_runs = 0;
int fake_runner() { return ++g_fake_runs; }

TEST(CoreDialogs, CaptureRunsEveryRegisteredDialogOnceInIdOrder) {
  vxtest::qt_app();
  ASSERT_EQ(vxw_gec_dialogs_registered() + vxw_start_point_dialog_registered() + vxw_import_dialog_registered() + vxw::info_input_dialog_registered(), 4);
  int ids[16] = {};
  const int n = krn_core_dialog_ids(ids, 16);
  EXPECT_EQ(std::vector<int>(ids, ids + std::min(n, 16)), (std::vector<int>{5182, 5183, 5189, 5190, 5191}));

  vxw::DialogScript::clear();
  vxw::DialogScript::setAutomatic(true);
  const size_t before = vxw::DialogScript::outcomes().size();
  krn_krn_dlgs();
  vxw::DialogScript::setAutomatic(false);
  std::vector<int> ran;
  for (size_t i = before; i < vxw::DialogScript::outcomes().size(); ++i)
    ran.push_back(vxw::DialogScript::outcomes()[i].dialog_id);
  EXPECT_EQ(ran, (std::vector<int>{5182, 5183, 5189, 5190, 5191})) << "each dialog opened once, none left out";
  vxw::DialogScript::clear();

  // A runner added later takes its place; removing it leaves the others.
  krn_add_core_dialog(5185, fake_runner);
  EXPECT_EQ(krn_core_dialog_ids(nullptr, 0), 6);
  krn_add_core_dialog(5185, nullptr);
  EXPECT_EQ(krn_core_dialog_ids(ids, 2), 5) << "the count is whole even when the room is not";
  EXPECT_EQ(ids[0], 5182);
  EXPECT_EQ(g_fake_runs, 0);
}

}  // namespace
