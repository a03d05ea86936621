// The information input dialog over corekit's information record: its
// fields filled from the record, OK taking the values, a wrong value kept
// back with a message, Cancel changing nothing.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <filesystem>
#include <fstream>

#include "basekit.h"
#include "corekit.h"
#include "datafree.h"
#include "infoinputdlg.h"
#include "inforecord.h"
#include "qtapp.h"
#include "testsupport.h"
#include "vexodlg.h"

namespace {

std::string file_bytes() {
  std::ifstream in(bk::path8(inforec::file_path()), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class InfoInput : public ::testing::Test {
 protected:
  void SetUp() override {
    vxtest::qt_app();
    std::filesystem::create_directories(std::filesystem::path(bk::path8(inforec::file_path())).parent_path());
    std::ofstream(bk::path8(inforec::file_path()), std::ios::binary)
        << "VEXO5 INFO 1\r\nREQUEST 1\r\nFIELD INF1\tCustomer\tOld Co\r\nFIELD INF2\tJob\t\r\n";
    info_free();
    vxw::DialogScript::clear();
    vxtest::host().shown.clear();
  }
  void TearDown() override {
    vxw::DialogScript::clear();
    vxw::set_info_input_observer(nullptr);
    std::filesystem::remove(bk::path8(inforec::file_path()));
    info_free();
  }
};

TEST_F(InfoInput, FieldsShowTheRecordAndOkTakesTheValues) {
  static QStringList seen;
  seen.clear();
  vxw::set_info_input_observer([](VexoDlg* d) {
    for (QLabel* l : d->findChildren<QLabel*>()) seen << l->text();
    seen << d->controlText(vxw::kInfoFirstField) << d->controlText(vxw::kInfoFirstField + 1);
  });
  vxw::DialogScript::push({vxw::kInfoInputDialog, {{vxw::kInfoFirstField + 1, QStringLiteral("  J-77 ")}}, true});
  EXPECT_EQ(GetInfoInputDlg(), 1);
  EXPECT_TRUE(seen.contains(QStringLiteral("Customer")));
  EXPECT_TRUE(seen.contains(QStringLiteral("Job")));
  EXPECT_TRUE(seen.contains(QStringLiteral("Old Co"))) << "the field starts from the kept value";
  EXPECT_EQ(krn_info_record().fields[1].value, u"J-77") << "blanks round the value are cut";
  EXPECT_EQ(std::u16string(utl_get_ai_char("INF", 2)), u"J-77");
  EXPECT_EQ(file_bytes(), "VEXO5 INFO 1\r\nREQUEST 1\r\nFIELD INF1\tCustomer\tOld Co\r\nFIELD INF2\tJob\tJ-77\r\n");
}

TEST_F(InfoInput, AWrongValueIsSaidAndCancelChangesNothing) {
  const std::string before = file_bytes();
  // A tab cannot stand in the file: refused with the field's name.
  vxw::DialogScript::push({vxw::kInfoInputDialog, {{vxw::kInfoFirstField, QStringLiteral("A\tB")}}, true});
  EXPECT_EQ(GetInfoInputDlg(), 2);
  ASSERT_FALSE(vxtest::host().shown.empty());
  const std::string said = bk::to_utf8(vxtest::host().shown.back().text);
  EXPECT_NE(said.find("Customer"), std::string::npos) << said;
  EXPECT_EQ(file_bytes(), before);
  vxw::DialogScript::push({vxw::kInfoInputDialog, {{vxw::kInfoFirstField, QStringLiteral("New Co")}}, false});
  EXPECT_EQ(GetInfoInputDlg(), 2);
  EXPECT_EQ(krn_info_record().fields[0].value, u"Old Co");
  EXPECT_EQ(file_bytes(), before);
}

// The capture of dialog texts opens the dialog with OK and stores nothing.
TEST_F(InfoInput, TextCaptureOpensTheDialogAndKeepsTheRecord) {
  const std::string before = file_bytes();
  // Every core dialog answers by itself; the information dialog with a value
  // typed and OK.
  vxw::DialogScript::setAutomatic(true);
  static bool typed = false;
  typed = false;
  vxw::set_info_input_observer([](VexoDlg* d) {
    if (auto* e = d->findChild<QLineEdit*>()) e->setText(QStringLiteral("Captured"));
    typed = true;
  });
  krn_krn_dlgs();
  vxw::DialogScript::setAutomatic(false);
  EXPECT_TRUE(typed) << "the dialog was opened";
  EXPECT_EQ(krn_info_record().fields[0].value, u"Old Co");
  EXPECT_EQ(file_bytes(), before);
}

}  // namespace
