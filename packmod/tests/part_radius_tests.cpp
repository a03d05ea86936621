// A part whose enclosing radius was never measured (the Order module adds
// parts without it and the order file keeps the 0) is placed by hand in the
// Nest module; the point searches must still find it anywhere inside.
#include <gtest/gtest.h>

#include <string>

#include "autocut.h"
#include "corekit.h"
#include "module_ids.h"
#include "nest_module_fixture.h"
#include "nestmod.h"
#include "order.h"
#include "ordpick.h"
#include "oto_nest.h"
#include "viewkit.h"

namespace {

class PartRadiusTest : public nesttest::NestOrderTest {
 protected:
  void SetUp() override {
    NestOrderTest::SetUp();
    krn::reset_for_tests();
    vk::reset();
    cg_resize(1000, 600);
    nestmod::register_nest_module();
    ord_set_offdrv(2);
    // A 200 x 40 bar: its far corner lies 204 from its origin.
    u = add_part({nesttest::square_pts(0, 0, 200, 40)});
    ASSERT_EQ(getCurOrder()->getUPart(u - 1)->getUPartRadpa(), 0.0f) << "as the Order module leaves it";
    ord_set_numpa(u - 1, 2);
    ord_set_numups(u - 1, 2);
    ASSERT_EQ(getCurOrder()->Write(reinterpret_cast<const wchar16*>(u"PARTRAD.ORD"), APP_ORDER), 0);
    order_free();
    krn_set_current_order_name(reinterpret_cast<const wchar16*>(u"PARTRAD"));
    nesttest::enter_nest_module();
  }
  void TearDown() override {
    krn_leave_app(APP_START);
    nestmod::dialogs() = nestmod::NestDialogs{};
    NestOrderTest::TearDown();
  }
  static int at(float x, float y, int id) {
    krn_input_move(x, y);
    krn_set_current_context_cursor_loc(x, y);
    int c = id, menu = -1;
    return GuiDllOnCommand(&c, &menu);
  }
  int u = 0;
};

TEST_F(PartRadiusTest, PartPlacedByHandIsFoundAnywhereInside) {
  const nestmod::WaitingCell* cell = nullptr;
  for (const nestmod::WaitingCell& c : nestmod::waiting_cells())
    if (c.part == u) cell = &c;
  ASSERT_NE(cell, nullptr);
  ASSERT_EQ(at((cell->x0 + cell->x1) / 2, (cell->y0 + cell->y1) / 2, nestmod::kCmdFloatWaiting), 1);
  const int n = ord_inq_ndrive();
  ASSERT_GE(n, 1);
  krn_input_move(400, 250);
  ASSERT_EQ(at(400, 250, nestmod::kCmdLocate), 1);
  ASSERT_EQ(ord_inq_ndrive(), 0);
  ASSERT_EQ(ord_inq_locin(n - 1), u);
  const float x0 = ord_xin(n - 1), y0 = ord_yin(n - 1);

  // Points near each corner, far from the insertion point, and the middle.
  const float picks[][2] = {{5, 5}, {195, 5}, {195, 35}, {5, 35}, {100, 20}};
  for (const auto& p : picks) {
    const float x = x0 + p[0], y = y0 + p[1];
    int found = 0;
    EXPECT_EQ(ord_pikdn(APP_NEST, x, y, &found), n) << "Nest pick at " << p[0] << ", " << p[1];
    int contour = -1;
    float dist = 0, fx = 0, fy = 0;
    EXPECT_EQ(cut_pikpar(x, y, &contour, &dist, &fx, &fy), n) << "Cut pick at " << p[0] << ", " << p[1];
  }
  int found = 0;
  EXPECT_EQ(ord_pikdn(APP_NEST, x0 + 210, y0 + 20, &found), 0) << "outside the bar";
}

}  // namespace
