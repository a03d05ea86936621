// The order dialogs run from the script: a new order named and set from the
// dialog's fields, a name that would leave the Orders folder refused, the
// change dialog's Cancel leaving the order as it was, and the view dialog
// changing only the attributes.

#include <QDate>
#include <QDateTime>
#include <QFile>

#include "dialog_fixture.h"
#include "dlg_orderattr.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "ordmodule.h"
#include "vexodlg.h"

using namespace jobtest;

namespace {

class OrderDialogs : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_EQ(n_rmodel(u"BRACKETS", APP_ORDER), 0);
  }
  void TearDown() override {
    DialogTest::TearDown();
  }
};

}  // namespace

TEST_F(OrderDialogs, NewOrderTakesTheFieldsOfTheDialog) {
  set_UserMilim(1);
  vxw::DialogScript::push({5138,
                           {{10508, " Plate 7.ord"},
                            {10502, "10"},
                            {10503, "1.2"},
                            {10504, "0.01"},
                            {10505, "6"},
                            {10512, "3"},
                            {10516, "P-1"},
                            {10519, ""}},
                           true});
  wchar16 name[80] = {0};
  ASSERT_EQ(ord_new_order(name, 0), 1);
  EXPECT_EQ(std::u16string(name), u"Plate7");
  jobmod::OrderValues v = jobmod::current_order_values();
  EXPECT_EQ(v.name, u"Plate7");
  EXPECT_EQ(v.material, u"ST37");
  EXPECT_FLOAT_EQ(float(v.thickness), 10);
  EXPECT_FLOAT_EQ(float(v.halfKerf), 1.2f);
  EXPECT_FLOAT_EQ(float(v.plateMargin), 0.02f);
  EXPECT_FLOAT_EQ(float(v.partOffset), 6);
  EXPECT_FLOAT_EQ(float(v.grainTolerance), 3);
  EXPECT_EQ(v.attrs[0], u"P-1");
  EXPECT_EQ(v.attrs[3], u"*");
  ASSERT_EQ(vxw::DialogScript::outcomes().size(), 1u);
  EXPECT_EQ(vxw::DialogScript::outcomes()[0].result, IDOK);
}

TEST_F(OrderDialogs, NamesLeavingTheFolderAndCancelChangeNothing) {
  make_two_model_order(u"HELD");
  vxw::DialogScript::push({5138, {{10508, "..\\x"}}, true});
  wchar16 name[80] = {0};
  EXPECT_EQ(ord_new_order(name, 0), 2);
  wchar16 cur[65];
  get_order_name(cur, 65);
  EXPECT_EQ(std::u16string(cur), u"HELD");
  EXPECT_EQ(ord_inq_npart(), 2);
  vxw::DialogScript::push({5138, {{10508, "OTHER"}}, false});
  EXPECT_EQ(ord_new_order(name, 0), 2);
  get_order_name(cur, 65);
  EXPECT_EQ(std::u16string(cur), u"HELD");
}

TEST_F(OrderDialogs, ChangeDialogCancelKeepsTheOrderAndViewChangesOnlyAttributes) {
  make_two_model_order(u"CHG");
  const jobmod::OrderValues before = jobmod::current_order_values();
  vxw::DialogScript::push({5226, {{10501, "S355"}, {10503, "3"}}, false});
  EXPECT_EQ(ord_change_attributes(), 2);
  EXPECT_EQ(jobmod::current_order_values(), before);
  vxw::DialogScript::push({5226, {{10501, "S355"}, {10503, "3"}}, true});
  EXPECT_EQ(ord_change_attributes(), 1);
  EXPECT_EQ(jobmod::current_order_values().material, u"S355");
  EXPECT_FLOAT_EQ(float(jobmod::current_order_values().halfKerf), 3);
  const jobmod::OrderValues changed = jobmod::current_order_values();
  vxw::DialogScript::push({5233, {{10517, "ID-9"}}, true});
  EXPECT_EQ(ord_show_attributes(u"CHG"), 1);
  jobmod::OrderValues after = jobmod::current_order_values();
  EXPECT_EQ(after.attrs[1], u"ID-9");
  after.attrs[1] = changed.attrs[1];
  EXPECT_EQ(after, changed);
}

// The view of an order with parts shows its plate's name and size in the
// user's units with one decimal: 3000 x 1500 mm is 118.1 x 59.1 in.
TEST_F(OrderDialogs, ViewShowsThePlateNameAndSize) {
  make_two_model_order(u"PLT");
  ord_set_forma(1, u"BIG SHEET");
  ord_set_frame(3000, 1500);
  struct Row {
    int milim;
    const char* size;
  };
  for (const Row& r : {Row{1, "3000.0  x  1500.0"}, Row{0, "118.1  x  59.1"}}) {
    set_UserMilim(r.milim);
    jobmod::OrderValues v = jobmod::current_order_values();
    COrdAttrParamDlg d(v);
    vxw::DialogScript::push({5233, {}, true});
    EXPECT_EQ(d.run(), 1);
    EXPECT_EQ(d.controlText(10520), QStringLiteral("BIG SHEET"));
    EXPECT_EQ(d.controlText(10521), QString::fromUtf8(r.size)) << r.milim;
  }
  set_UserMilim(1);
  jobmod::OrderValues v = jobmod::current_order_values();
  CChangeOrdAttrDlg c(v);
  EXPECT_EQ(c.control(10520), nullptr) << "the change dialog has no plate fields";
  EXPECT_EQ(c.dialogId(), 5226);
}

TEST_F(OrderDialogs, CreatedAndModifiedInTheUserDateFormat) {
  make_two_model_order(u"DATED");
  // Without a file both are today.
  const QDate today = QDate::currentDate();
  struct Row {
    int format;
    QString want;
  };
  for (const Row& r : {Row{2, today.toString(QStringLiteral("yyyy-MM-dd"))},
                       Row{0, today.toString(QStringLiteral("dd/MM/yyyy"))},
                       Row{1, today.toString(QStringLiteral("MM/dd/yyyy"))}}) {
    setUserDateFormat(r.format);
    std::u16string made, changed;
    jobmod::order_file_dates(u"NO SUCH ORDER", &made, &changed);
    EXPECT_EQ(QString::fromStdU16String(made), r.want) << r.format;
    EXPECT_EQ(made, changed);
  }
  // A file: its change date, shown in both dialogs.
  setUserDateFormat(2);
  wchar16 path[VX_MAX_PATH] = {0};
  get_global_name(u"DATED.ORD", VXF_ORDERS, path);
  {
    QFile f(QString::fromStdU16String(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  const QDate old(2024, 3, 5);
  {
    QFile f(QString::fromStdU16String(path));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(old, QTime(12, 0)), QFileDevice::FileModificationTime));
  }
  std::u16string made, changed;
  jobmod::order_file_dates(u"DATED", &made, &changed);
  EXPECT_EQ(changed, u"2024-03-05");
  jobmod::OrderValues v = jobmod::current_order_values();
  COrdAttrParamDlg d(v);
  vxw::DialogScript::push({5233, {}, true});
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(d.controlText(11103), QStringLiteral("2024-03-05"));
  EXPECT_FALSE(d.controlText(11102).isEmpty());
  EXPECT_EQ(COrderAttrDlg(0, v).control(11102), nullptr) << "the new order has no file dates";
  QFile::remove(QString::fromStdU16String(path));
  setUserDateFormat(0);
}

TEST_F(OrderDialogs, ExistingNameOpensThatOrderOrCancels) {
  wchar16 path[VX_MAX_PATH] = {0};
  get_global_name(u"KEPT.ORD", VXF_ORDERS, path);
  {
    QFile f(QString::fromStdU16String(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
  }
  struct Row {
    int answer, want;
  };
  for (const Row& r : {Row{1, 10}, Row{-1, 2}}) {
    jobmod::OrderValues v = jobmod::new_order_start_values(0);
    COrderAttrDlg d(0, v);
    vxtest::host().answers = {r.answer};
    vxtest::host().shown.clear();
    vxw::DialogScript::push({5138, {{10508, "KEPT"}}, true});
    EXPECT_EQ(d.run(), r.want) << r.answer;
    if (r.want == 10) EXPECT_EQ(v.name, u"KEPT");
  }
  QFile::remove(QString::fromStdU16String(path));
}
