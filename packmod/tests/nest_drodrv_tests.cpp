// The module's request to draw or erase the driven part.
#include "corekit.h"
#include "nest_module_fixture.h"
#include "nestmod.h"
#include "order.h"
#include "viewkit.h"

namespace {

class NestDriveDrawTest : public nesttest::NestModuleOrderTest {
 protected:
  void SetUp() override {
    NestOrderTest::SetUp();
    write_two_part_order(u"NEST1");
    ASSERT_EQ(krn_do_app_cb(APP_NEST), 1);
    ASSERT_EQ(krn_app_start(APP_NEST), 1);
    ASSERT_TRUE(ord_is_order());
  }
  void TearDown() override {
    krn_leave_app(APP_START);
    NestOrderTest::TearDown();
  }
};

// The dashed drive outline (colour 6) stands for the driven part's drawing.
int drive_outlines() {
  int n = 0;
  for (const vk::Item& it : vk::items())
    if (it.kind == vk::Kind::Path && it.color == 6) ++n;
  return n;
}

TEST_F(NestDriveDrawTest, DrivenPartIsErasedOnRequestAndShowsAgainOnTheNextRedraw) {
  ASSERT_EQ(nestmod::pick_waiting(ub, 600, 300), 1);
  int draw = 1, erase = 0, unused = 0;
  // Through the module object, as the core's application function asks.
  krn_app_function(&draw, &unused);
  EXPECT_GE(drive_outlines(), 1);
  krn_app_function(&erase, &unused);
  EXPECT_EQ(drive_outlines(), 0);
  EXPECT_NE(ord_inq_ndrive(), 0) << "erasing the drawing leaves the drive as it was";
  nestmod::NestRedrawNest();
  EXPECT_GE(drive_outlines(), 1);
  // Without a driven part nothing of it is drawn.
  ASSERT_EQ(nestmod::NestAbandonDrive(), 1);
  nestmod::F_NEST_DRODRV(&draw, &unused);
  EXPECT_EQ(drive_outlines(), 0);
}

}  // namespace
