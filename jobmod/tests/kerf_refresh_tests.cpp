// Continuation with a changed half kerf: the order's parts are built again
// from their model parts (quantities and copies to place kept), a part whose
// model part is gone keeps its shape, the loaded model comes back, unsaved
// model edits are never dropped for it, and a change under 0.001 does
// nothing.
#include "job_fixture.h"
#include "jobmod.h"
#include "ordmodule.h"
#include "platesel.h"

using namespace jobtest;

namespace {

float area_of(const std::u16string& name) {
  const int i = ord_UPart_number(name.c_str());
  return i >= 0 ? getCurOrder()->getUPart(i)->getUPartArea() : -1;
}

class KerfRefresh : public JobTest {
 protected:
  void SetUp() override {
    JobTest::SetUp();
    make_two_model_order(u"SRC");  // BR1 x 3 (area 4600), FL1 x 5 (area 33600)
    ord_set_numups(ord_UPart_number(u"BR1"), 2);
    ord_set_numups(ord_UPart_number(u"FL1"), 5);
    // Since the order was made, BR1 grew and FL1 left its model.
    std::vector<std::unique_ptr<ModelPart>> a;
    a.push_back(model_part(u"BR1", 120, 50, 2, 20));
    a.push_back(model_part(u"BR2", 60, 60, 1));
    write_model(u"BRACKETS.mod", std::move(a));
    std::vector<std::unique_ptr<ModelPart>> b;
    b.push_back(model_part(u"FL2", 200, 200, 4, 80));
    write_model(u"FLANGES.mod", std::move(b));
    ASSERT_EQ(n_rmodel(u"FLANGES", APP_ORDER), 0);
  }
};

}  // namespace

TEST_F(KerfRefresh, PartsAreRebuiltFromTheirModelsKeepingQuantities) {
  const float kerf = ord_get_floff();
  int kept = -1;
  // Under 0.001: nothing happens.
  EXPECT_EQ(jobmod::refresh_parts_for_kerf(kerf + 0.0005, &kept), 0);
  EXPECT_FLOAT_EQ(area_of(u"BR1"), 4600);

  EXPECT_EQ(jobmod::refresh_parts_for_kerf(kerf + 0.002, &kept), 1);
  EXPECT_EQ(kept, 1);
  ASSERT_EQ(ord_inq_npart(), 2);  // FL1 kept, not dropped
  const int br = ord_UPart_number(u"BR1");
  EXPECT_FLOAT_EQ(area_of(u"BR1"), 120 * 50 - 400);
  EXPECT_EQ(ord_numpa(br), 3);
  EXPECT_EQ(ord_numups(br), 2);
  EXPECT_FLOAT_EQ(area_of(u"FL1"), 200 * 200 - 80 * 80);
  // The model loaded before is loaded again.
  wchar16 m[80];
  get_model_name(m, 65);
  EXPECT_EQ(bk::upper(std::u16string(m)).substr(0, 7), u"FLANGES");
  EXPECT_EQ(get_order_changed(), 1);
}

TEST_F(KerfRefresh, UnsavedModelEditsAreNotDroppedForARefresh) {
  set_model_changed(1);
  int kept = -1;
  EXPECT_EQ(jobmod::refresh_parts_for_kerf(ord_get_floff() + 1, &kept), 0);
  EXPECT_EQ(kept, 2);
  EXPECT_FLOAT_EQ(area_of(u"BR1"), 4600);
  EXPECT_EQ(get_model_changed(), 1);
  wchar16 m[80];
  get_model_name(m, 65);
  EXPECT_EQ(bk::upper(std::u16string(m)).substr(0, 7), u"FLANGES");
}

TEST_F(KerfRefresh, ContinuationFromTheDialogWithAnotherKerfTakesTheNewShapes) {
  ASSERT_EQ(wrorder(1, APP_ORDER), WRORDER_WRITTEN);
  jobmod::set_plate_sel_runner(nullptr);
  jobmod::set_new_order_runner([](jobmod::OrderValues& v, int mode) {
    EXPECT_EQ(mode, 1);
    v.name = u"NEXT";
    v.halfKerf += 0.5;
    return 1;
  });
  wchar16 name[80] = {0};
  ASSERT_EQ(ord_new_order(name, 1), 1);
  jobmod::set_new_order_runner(nullptr);
  EXPECT_EQ(std::u16string(name), u"NEXT");
  EXPECT_FLOAT_EQ(area_of(u"BR1"), 120 * 50 - 400);
  EXPECT_EQ(ord_numpa(ord_UPart_number(u"BR1")), 2);  // the copies still to place
  EXPECT_TRUE(vxtest::host().saw(u"previous shape"));
}
