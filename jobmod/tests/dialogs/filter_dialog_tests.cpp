// The filter and part attribute dialogs run from the script: the typed
// material and thickness become the part filter, a thickness that is no
// number is refused with the filter kept, and typed attribute values reach
// the model part.

#include "dialog_fixture.h"
#include "dlg_filters.h"
#include "filters.h"
#include "vexodlg.h"

using namespace jobtest;

namespace {

class FilterDialogs : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ResetModFilters();
    ASSERT_EQ(n_rmodel(u"BRACKETS", APP_ORDER), 0);
  }
  void TearDown() override {
    ResetModFilters();
    DialogTest::TearDown();
  }
};

}  // namespace

TEST_F(FilterDialogs, TypedMaterialAndThicknessBecomeThePartFilter) {
  set_UserMilim(1);
  vxw::DialogScript::push({5172, {{10550, "ST37"}, {10551, "10"}}, true});
  EXPECT_EQ(GetFilterDlg(), 1);
  EXPECT_EQ(jobmod::part_filter().material, u"ST37");
  EXPECT_FLOAT_EQ(jobmod::part_filter().thickness, 10);
  EXPECT_EQ(GetPartFiltersCount(), 1);
  // A thickness that is no number: refused, the filter kept.
  vxw::DialogScript::push({5172, {{10550, "*"}, {10551, "ten"}}, true});
  EXPECT_EQ(GetFilterDlg(), 2);
  EXPECT_EQ(jobmod::part_filter().material, u"ST37");
  // "*" for both: no filter; the order filter is a separate one.
  vxw::DialogScript::push({5172, {{10550, "*"}, {10551, "*"}}, true});
  EXPECT_EQ(GetModFilterDlg(0), 1);
  EXPECT_EQ(GetPartFiltersCount(), 0);
  vxw::DialogScript::push({5172, {{10550, "ALMG3"}, {10551, "*"}}, true});
  EXPECT_EQ(GetModFilterDlg(1), 1);
  EXPECT_EQ(GetModFiltersCount(1), 1);
  EXPECT_EQ(GetPartFiltersCount(), 0);
}

TEST_F(FilterDialogs, PartAttributesAreTakenFromTheFields) {
  vxw::DialogScript::push({5173, {{10560, "red"}, {10561, ""}}, true});
  EXPECT_EQ(GetPartAttr4(u"BR1"), 1);
  const auto f = jobmod::part_attr_fields(u"BR1");
  ASSERT_GE(f.size(), 2u);
  EXPECT_EQ(f[0].value, u"red");
  EXPECT_EQ(f[1].value, u"*");
  vxw::DialogScript::push({5173, {{10560, "green"}}, false});
  EXPECT_EQ(GetPartAttr4(u"BR1"), 2);
  EXPECT_EQ(jobmod::part_attr_fields(u"BR1")[0].value, u"red");
  EXPECT_EQ(GetPartAttr4(u"NOPE"), 2);
}
