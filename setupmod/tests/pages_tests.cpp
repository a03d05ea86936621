// The page mechanics of the Defaults sheet, driven as the screen drives them.
#include <gtest/gtest.h>

#include "corekit.h"
#include "pages.h"
#include "prefkit.h"
#include "settingsmap.h"
#include "testsupport.h"

namespace {

// Drives the Dimension page of a fresh Defaults sheet through typing, leaving a field and closing,
// and compares the texts shown with the settings store. Opening a page fills its controls and
// takes the snapshot that Cancel goes back to, so a test opens the page before it edits. Leaving a
// field stores its value at once, and OK, Apply and Cancel then go through the sheet. The store
// and the read-only flag are global, which is why the fixture sets known values first and clears
// the flag afterwards.
class Pages : public ::testing::Test {
 protected:
  void SetUp() override {
    user_defaults();
    set_UserMilim(1);
    krn_set_info_user(0);
    vxtest::host().shown.clear();
    // Real 34 is shown in control 13455, real 36 in control 13451 and integer 1 in the accuracy
    // list.
    set_UserReal(34, 0.1f);
    set_UserReal(36, 5.0f);
    set_UserInt(1, 2);
  }
  void TearDown() override { krn_set_info_user(0); }
  setup::DefaultsSheet sheet;
  setup::SettingsPage& dim() { return *sheet.page(setup::kDimPageTab); }
};

TEST_F(Pages, TheDimensionPageShowsItsRowsAndItsList) {
  dim().open();
  EXPECT_EQ(dim().text(13451), u"5");
  EXPECT_EQ(dim().text(13455), u"0.1");
  EXPECT_EQ(dim().entries(setup::DimPage::kAccuracyList),
            (std::vector<std::u16string>{u"0", u"1", u"2", u"3", u"4"}));
  EXPECT_EQ(dim().selection(setup::DimPage::kAccuracyList), 2);
  // The page's rows are the map's rows.
  for (const setup::PageRow& r : dim().rows()) {
    // The integer and real stores are numbered separately, so the row's kind must pick the store
    // before its index means anything.
    const SettingDescriptor m = pk::descriptor(r.d.kind == 1 ? pk::kInt : pk::kReal, int(r.d.index));
    EXPECT_EQ(r.d.label, m.label);
    EXPECT_EQ(r.d.kind, m.kind);
    EXPECT_EQ(r.d.flag, m.flag);
    EXPECT_EQ(r.d.min, m.min);
    EXPECT_EQ(r.d.max, m.max);
  }
  set_UserMilim(0);
  // The store stays in millimetres whatever the unit: 25.4 is shown as 1 inch.
  set_UserReal(36, 25.4f);
  dim().open();
  EXPECT_EQ(dim().text(13451), u"1") << "a length in inches";
  EXPECT_EQ(dim().text(13455), u"0.1") << "a tolerance has no unit";
}

TEST_F(Pages, AValueStoredWhenLeftComesBackOnCancel) {
  dim().open();
  dim().type(13455, u"0.25");
  // Typing changes the text alone; leaving the field is what checks and stores it.
  dim().fieldLeft(13455);
  EXPECT_FLOAT_EQ(get_UserReal(34), 0.25f) << "stored before OK";
  EXPECT_TRUE(dim().modified());
  EXPECT_TRUE(sheet.anyModified());
  sheet.defaults_on_cancel();
  EXPECT_FLOAT_EQ(get_UserReal(34), 0.1f);
}

TEST_F(Pages, ARefusedValueStaysTypedAndStoresNothing) {
  dim().open();
  dim().type(13451, u"150");
  dim().fieldLeft(13451);
  EXPECT_FLOAT_EQ(get_UserReal(36), 5.0f);
  // The refused text is left in place for correction, and the message names the field by its
  // label.
  EXPECT_EQ(dim().text(13451), u"150");
  EXPECT_TRUE(vxtest::host().saw(u"Dimension Font 1"));
}

TEST_F(Pages, AccuracyIsStoredAtOnceAndCancelRestoresIt) {
  dim().open();
  // A list has no leaving step, so the choice itself stores the value.
  dim().listChanged(setup::DimPage::kAccuracyList, 3);
  EXPECT_EQ(get_UserInt(1), 3);
  sheet.defaults_on_cancel();
  EXPECT_EQ(get_UserInt(1), 2);
}

TEST_F(Pages, PagesNeverShownWriteAndRestoreNothing) {
  // The sheet closes without the Dimension page being shown: a value set
  // meanwhile elsewhere stays, with OK and with Cancel.
  set_UserReal(34, 0.5f);
  // Had the unopened page written its fields or a snapshot, the 0.5 would be lost here or at the
  // Cancel below.
  EXPECT_EQ(sheet.defaults_on_ok(), 1);
  EXPECT_FLOAT_EQ(get_UserReal(34), 0.5f);
  sheet.defaults_on_cancel();
  EXPECT_FLOAT_EQ(get_UserReal(34), 0.5f);
  EXPECT_FALSE(dim().initialised());
}

TEST_F(Pages, AReadOnlyVisitTypesButStoresNothingAndOKSaysSo) {
  krn_set_info_user(1);
  dim().open();
  dim().type(13455, u"0.3");
  dim().fieldLeft(13455);
  EXPECT_FLOAT_EQ(get_UserReal(34), 0.1f) << "nothing stored when the field is left";
  EXPECT_FALSE(dim().modified()) << "Apply stays disabled";
  dim().listChanged(setup::DimPage::kAccuracyList, 4);
  // The list was asked for 4, but the store keeps the 2 set by the fixture.
  EXPECT_EQ(get_UserInt(1), 2);
  EXPECT_EQ(sheet.defaults_on_ok(), 2) << "the sheet closes as cancelled";
  EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(99954)));
}

TEST_F(Pages, ApplyKeepsTheSnapshotOfTheOpening) {
  dim().open();
  dim().type(13455, u"0.2");
  dim().fieldLeft(13455);
  sheet.defaults_on_apply(setup::kDimPageTab);
  // The second Apply would expose a snapshot renewed by the first: Cancel would then give 0.2 and
  // not 0.1.
  sheet.defaults_on_apply(setup::kDimPageTab);
  EXPECT_FALSE(dim().modified());
  EXPECT_FLOAT_EQ(get_UserReal(34), 0.2f);
  sheet.defaults_on_cancel();
  EXPECT_FLOAT_EQ(get_UserReal(34), 0.1f) << "Cancel after Apply: the values of the opening";
}

TEST_F(Pages, EveryPageHasItsRowsAndATitle) {
  for (int t = 0; t < setup::kPageCount; ++t) {
    ASSERT_NE(sheet.page(t), nullptr);
    // Tab 12 holds the feed tables, whose fields come from FeedPage::fields() and not from rows().
    if (t != 12) EXPECT_FALSE(sheet.page(t)->rows().empty()) << t;
    EXPECT_EQ(sheet.page(t)->dialog(), setup::page_dialog(t));
    EXPECT_FALSE(setup::DefaultsSheet::tabTitle(t).empty()) << t;
  }
}

}  // namespace
