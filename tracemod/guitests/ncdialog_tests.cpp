// Create NC File (5182) as the screen shows it, answered by the dialog
// script: a name longer than the field is cut, the folder keeps one '/'
// before the name, Cancel restores the name.
#include <QApplication>
#include <gtest/gtest.h>

#include <filesystem>

#include "basekit.h"
#include "corekit.h"
#include "cutlist.h"
#include "gecnc.h"
#include "ncpost.h"
#include "qtapp.h"
#include "shapestore.h"
#include "testsupport.h"
#include "tracemod.h"
#include "vexodlg.h"

int vxw_gec_dialogs_registered();

namespace {

namespace fs = std::filesystem;

TEST(GecNcDialog, NameCutFolderJoinedAndCancelRestores) {
  vxtest::qt_app();
  ASSERT_EQ(bk_init_workspace(), 1);
  ASSERT_EQ(vxw_gec_dialogs_registered(), 1);
  vxw::DialogScript::clear();
  gec::nc_target_reset();
  int n = 1;
  wchar16 name[VX_MAX_PATH] = {0};
  ASSERT_EQ(nc_repost_1(&n, name, 1), 0);
  // A path of eight records: a traverse point and a contour.
  n_geomet_free();
  n_dataln1(0, 0, 10, 0, -1);
  n_dataln1(10, 0, 10, 10, -1);
  cut_freect();
  for (auto [x, y] : std::vector<std::pair<float, float>>{
           {0, 0}, {1, 1}, {CUT23, 30}, {0, 1}, {0, 0}, {10, 0}, {CUT23, 31}, {1, 1}, {10, 10}, {CUT23, 32}})
    cut_listxy(x, y);
  const fs::path out = fs::path(vxtest::workspace()) / "nc";
  fs::create_directories(out);

  vxw::DialogStep s;
  s.dialog_id = 5182;
  s.fields = {{10356, "1"}, {10352, QString::fromStdString(out.string() + "/")}, {10351, QString(70, QChar('p'))}};
  vxw::DialogScript::push(s);
  EXPECT_EQ(gec::create_nc_command(), 1);
  ASSERT_FALSE(vxw::DialogScript::outcomes().empty());
  const std::string file = std::string(63, 'p') + "." + bk::to_utf8(get_id_name());
  EXPECT_TRUE(fs::exists(out / file)) << "63 units of the name, one '/' before it";
  EXPECT_EQ(gec::nc_target().folder, bk::from_utf8(out.string()));

  s.fields = {{10351, "other"}};
  s.ok = false;
  vxw::DialogScript::push(s);
  EXPECT_EQ(gec::create_nc_command(), 0);
  EXPECT_EQ(gec::nc_target().file, bk::from_utf8(file)) << "Cancel keeps the name";
  vxw::DialogScript::clear();
  cut_freect();
  n_geomet_free();
}

}  // namespace
