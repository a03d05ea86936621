// The order's plate from a plate contour buffer: what is taken, and what is
// refused without touching the order's plate.
#include <vector>

#include "order_test_util.h"
#include "ordplate.h"

using namespace ordtest;

using PlateTest = OrderTest;

TEST_F(PlateTest, ContourBufferBecomesThePlate) {
  EXPECT_EQ(order_plt(nullptr, 0), 0);
  const std::vector<float> l = {6, 0, 110, 20, 410, 20, 410, 220, 1e25f, 0, 50, 1, 110, 220, 110, 20};
  EXPECT_EQ(order_plt(l.data(), int(l.size())), 0) << "no order";
  VexoOrder* o = new_order();
  // An L shape off the origin with an arc marker pair among its points:
  // the points are taken, the box moved to (0, 0).
  ASSERT_EQ(order_plt(l.data(), int(l.size())), 1);
  float x = 0, y = 0;
  o->getFrm(&x, &y);
  EXPECT_FLOAT_EQ(x, 300);
  EXPECT_FLOAT_EQ(y, 200);
  ASSERT_EQ(o->getNopl(), 4);
  EXPECT_FLOAT_EQ(o->getFrame()[0].x, 0);
  EXPECT_FLOAT_EQ(o->getFrame()[2].y, 200);
  struct Case {
    const char* what;
    std::vector<float> buf;
  };
  const Case refused[] = {
      {"count past the buffer", {50, 0, 0, 0, 10, 0, 10, 10, 0, 10}},
      {"three points", {3, 0, 0, 0, 10, 0, 10, 10}},
      {"no area", {4, 0, 0, 0, 10, 0, 20, 0, 0, 0}},
      {"count not finite", {std::numeric_limits<float>::quiet_NaN(), 0, 0, 0}},
  };
  for (const Case& c : refused) {
    EXPECT_EQ(order_plt(c.buf.data(), int(c.buf.size())), 0) << c.what;
    o->getFrm(&x, &y);
    EXPECT_FLOAT_EQ(x, 300) << c.what << ": the plate stays";
  }
}
