// The settings module's dialogs on screen (offscreen): the Defaults sheet,
// the access-code dialog and the configuration dialog, by keys and by the
// dialog script.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "basekit.h"
#include "corekit.h"
#include "dlg_auth.h"
#include "dlg_config.h"
#include "dlg_defaults.h"
#include "journal.h"
#include "lessonkit.h"
#include "prefkit.h"
#include "qtapp.h"
#include "setupmod.h"
#include "testsupport.h"

// The leak checker looks this function up by its C name at run time, hence extern "C". Leaks with
// libfontconfig in their call stack are then left out of its report.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

// The settings, the read-only flag and the script are shared by the whole process, so each test
// starts from known values (real 34 is 0.1, integer 1 is 2) and an empty script, and leaves no
// steps for the next one.
class Dialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // The application object has to exist before a widget is created.
    vxtest::qt_app();
    user_defaults();
    set_UserMilim(1);
    set_UserReal(34, 0.1f);
    set_UserInt(1, 2);
    krn_set_info_user(0);
    vxtest::host().shown.clear();
    vxw::DialogScript::clear();
  }
  void TearDown() override {
    krn_set_info_user(0);
    vxw::DialogScript::clear();
  }
};

// Builds one scripted visit to a dialog. Each field pairs a control id with what to enter: a text,
// "1" for a button to set, "#2" for a list entry by its index, or "click" to press a button. The
// fields are taken in order, then OK or Cancel ends the visit.
vxw::DialogStep step(int id, std::vector<std::pair<int, QString>> fields, bool ok) {
  vxw::DialogStep s;
  s.dialog_id = id;
  s.fields = std::move(fields);
  s.ok = ok;
  return s;
}

// The same two entries are made twice. Cancel must bring back 0.1 and 2, and only then does OK
// show that 0.25 and 3 are kept.
TEST_F(Dialogs, ScriptedDimensionPageOKKeepsAndCancelRestores) {
  vxw::DialogScript::push(step(setup::kDefaultsSheetId, {{13455, "0.25"}, {13457, "3"}}, false));
  EXPECT_EQ(setup::run_defaults_sheet(), 2);
  EXPECT_FLOAT_EQ(get_UserReal(34), 0.1f);
  EXPECT_EQ(get_UserInt(1), 2);
  vxw::DialogScript::push(step(setup::kDefaultsSheetId, {{13455, "0.25"}, {13457, "3"}}, true));
  EXPECT_EQ(setup::run_defaults_sheet(), 1);
  EXPECT_FLOAT_EQ(get_UserReal(34), 0.25f);
  EXPECT_EQ(get_UserInt(1), 3);
  // An empty problem shows that the script had nothing to report about a step.
  for (const auto& o : vxw::DialogScript::outcomes()) EXPECT_EQ(o.problem, "") << o.dialog_id;
}

TEST_F(Dialogs, ScriptedPagesTakeFieldsButtonsAndFeedTables) {
  // The start values differ from the expected ones, so a field that was not taken would show. The
  // loop fills reals 110 to 115 with 10, 20, up to 60.
  set_UserInt(2, 3);
  set_UserInt(44, -1);
  for (int k = 0; k < 6; ++k) set_UserReal(110 + k, 10.0f * float(k + 1));
  vxw::DialogScript::push(step(setup::kDefaultsSheetId,
                               {{13139, "7"}, {13263, "1"}, {13810, "1"}, {13507, "150"}, {13401, "#2"}}, true));
  EXPECT_EQ(setup::run_defaults_sheet(), 1);
  EXPECT_FLOAT_EQ(get_UserReal(7), 7.0f);
  EXPECT_EQ(get_UserInt(2), 0);
  EXPECT_EQ(get_UserInt(44), 1);
  // 150 was typed, but the value is held at 100.
  EXPECT_FLOAT_EQ(get_UserReal(116), 100.0f);
  EXPECT_EQ(get_UserInt(3), 2);
  for (const auto& o : vxw::DialogScript::outcomes()) EXPECT_EQ(o.problem, "") << o.dialog_id;
  // Radii out of order: OK keeps the sheet open (the script reports it).
  vxw::DialogScript::clear();
  // 13503 belongs to real 112, the third radius. With 20 in it the row reads 10, 20, 20, which
  // counts as out of order because each radius must be larger than the one before. The sheet ends
  // as cancelled and 30 comes back.
  vxw::DialogScript::push(step(setup::kDefaultsSheetId, {{13503, "20"}}, true));
  EXPECT_EQ(setup::run_defaults_sheet(), 2);
  EXPECT_FLOAT_EQ(get_UserReal(112), 30.0f);
}

TEST_F(Dialogs, ScriptedListAndSerialDialogs) {
  auto& d = setup::dialogs();
  set_UserInt(11, 1);
  vxw::DialogScript::push(step(152, {{12984, "1"}, {12979, "1"}, {12974, "2048"}}, true));
  // other() answers the runner installed for the dialog id; the second pair of brackets runs it.
  EXPECT_EQ(d.other(152)(), 1);
  EXPECT_EQ(get_UserInt(11), 2);
  EXPECT_EQ(get_UserInt(6), 1);
  EXPECT_EQ(get_UserInt(10), 2048);
  set_UserTitle(1, u"Middle");
  // A title of blanks only is not taken, so title 1 keeps "Middle" while title 0 changes in the
  // same visit.
  vxw::DialogScript::push(step(154, {{13022, "  "}, {13021, "Left"}}, true));
  EXPECT_EQ(d.other(154)(), 1);
  wchar16 t[PK_TITLE_LEN + 1];
  get_UserTitle(1, t);
  EXPECT_EQ(std::u16string(t), u"Middle");
  get_UserTitle(0, t);
  EXPECT_EQ(std::u16string(t), u"Left");
  while (get_UserThick_Num() > 0) delete_UserThick(0);
  // Pressing 13211 asks for the thickness, so the reply must be queued before the dialog runs.
  vxtest::host().keyins = {u"12.5"};
  vxw::DialogScript::push(step(161, {{13211, "click"}}, true));
  EXPECT_EQ(d.other(161)(), 1);
  ASSERT_EQ(get_UserThick_Num(), 1);
  EXPECT_FLOAT_EQ(get_UserThick(0), 12.5f);
  for (const auto& o : vxw::DialogScript::outcomes()) EXPECT_EQ(o.problem, "") << o.dialog_id;
}

// The refusal counts as a normal end of the visit: the user sees message 99954, the sheet answers
// 2, and the script reports no problem.
TEST_F(Dialogs, AReadOnlyOKSaysSoAndClosesAsCancelled) {
  krn_set_info_user(1);
  vxw::DialogScript::push(step(setup::kDefaultsSheetId, {{13455, "0.5"}}, true));
  EXPECT_EQ(setup::run_defaults_sheet(), 2);
  EXPECT_FLOAT_EQ(get_UserReal(34), 0.1f);
  EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(99954)));
  ASSERT_FALSE(vxw::DialogScript::outcomes().empty());
  EXPECT_EQ(vxw::DialogScript::outcomes().back().problem, "");
}

TEST_F(Dialogs, EnterOnTheSheetRecordsOneEventAndRunsOKOnce) {
  const std::u16string journal = bk::from_utf8(vxtest::workspace() + "/enter.jou");
  ASSERT_EQ(JournApiRecordJurnal(journal.c_str()), 1);
  CDefaults sheet;
  int finished = 0;
  QObject::connect(&sheet, &QDialog::finished, [&](int) { ++finished; });
  // DoModal blocks until the sheet closes, so the keys are sent from a timer that fires inside its
  // event loop.
  QTimer::singleShot(0, [&] {
    sheet.setActivePage(setup::kDimPageTab);
    auto* edit = qobject_cast<QLineEdit*>(sheet.control(13455));
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, "0.3");
    // Enter in a field moves on (and stores the field)...
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FLOAT_EQ(get_UserReal(34), 0.3f);
    EXPECT_TRUE(sheet.isVisible());
    // ...Enter on a button reaches the sheet and runs OK.
    auto* ok = qobject_cast<QPushButton*>(sheet.control(IDOK));
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
  });
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(finished, 1);
  // Recording ends here, before the journal file is read back.
  JournApiReset();
  lk::Journal j;
  std::string error;
  ASSERT_TRUE(lk::read_journal(journal, j, error)) << error;
  int clicks = 0;
  // The event name can stand in field 2 or field 3 of a record; either way one event adds 1.
  for (const auto& e : j.events) clicks += e.t(3) == u"ButtonClick" || e.t(2) == u"ButtonClick";
  EXPECT_EQ(clicks, 1);
}

TEST_F(Dialogs, TheCodeFieldsAreHiddenAndEmptyAfterOK) {
  setAuthCode(u"");
  CAuthDlg d;
  for (int id : {14072, 14073, 14074}) {
    auto* e = qobject_cast<QLineEdit*>(d.control(id));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->echoMode(), QLineEdit::Password);
  }
  // The two new codes differ only in case and so agree. Five characters are kept, which is why
  // "secre" matches afterwards.
  vxw::DialogScript::push(step(183, {{14073, "Secret"}, {14074, "SECRET"}}, true));
  EXPECT_EQ(d.DoModal(), IDOK);
  EXPECT_EQ(checkAuthCode(u"secre"), 1);
  for (int id : {14072, 14073, 14074}) EXPECT_TRUE(qobject_cast<QLineEdit*>(d.control(id))->text().isEmpty());
  // A wrong old code: the dialog closes as cancelled with its message.
  vxw::DialogScript::push(step(183, {{14072, "nope"}, {14073, "X"}, {14074, "X"}}, true));
  EXPECT_EQ(setup::run_auth_dialog(), 2);
  EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(99953)));
  // The refused change must leave the code from the first visit in force.
  EXPECT_EQ(checkAuthCode(u"SECRET"), 1);
  setAuthCode(u"");
  n_write_config();
}

TEST_F(Dialogs, AConfigurationWithItsOwnOrdersFolderByScript) {
  const std::string orders = vxtest::workspace() + "/DlgShopOrders";
  vxtest::host().keyins = {u"DlgShop"};
  vxtest::host().answers = {1};
  // The click comes first: it creates DlgShop with the queued name, so the orders folder entered
  // next belongs to that configuration and not to Default.
  vxw::DialogScript::push(step(169, {{17549, "click"}, {17556, QString::fromStdString(orders)}}, true));
  EXPECT_EQ(setup::run_config_dialog(), 1);
  EXPECT_EQ(std::u16string(get_config_name()), u"DlgShop");
  EXPECT_EQ(bk::path8(get_global_path(VXF_ORDERS)), orders);
  EXPECT_TRUE(std::filesystem::is_directory(orders));
  for (const auto& o : vxw::DialogScript::outcomes()) EXPECT_EQ(o.problem, "") << o.dialog_id;
  // The current configuration outlives the test, so Default is made current again.
  ReadConfig(u"Default");
}

}  // namespace
