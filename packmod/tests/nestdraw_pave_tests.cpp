// The pave-matrix preview: copies counted in rows and columns, the first
// one not drawn, the limit, the head images.
#include <algorithm>

#include "corekit.h"
#include "nest_test_util.h"
#include "nestmod.h"
#include "viewkit.h"

namespace {

class PavePreview : public nesttest::NestOrderTest {
 protected:
  void SetUp() override {
    NestOrderTest::SetUp();
    krn::reset_for_tests();
    vk::reset();
    cg_resize(1000, 600);
  }
  static int outlines(float* min_x = nullptr, float* max_y = nullptr) {
    int n = 0;
    float mx = 1e30f, my = -1e30f;
    for (const vk::Item& it : vk::items()) {
      if (it.overlay != nestmod::kPaveOverlay || it.kind != vk::Kind::Path) continue;
      ++n;
      for (const auto& s : it.segs) mx = std::min(mx, s.x0), my = std::max(my, s.y0);
    }
    if (min_x) *min_x = mx;
    if (max_y) *max_y = my;
    return n;
  }
  const float x[5] = {0, 10, 10, 0, 0}, y[5] = {0, 0, 10, 10, 0};
};

TEST_F(PavePreview, CountsLimitAndClearing) {
  struct Case {
    int rows, cols, limit, want;
  };
  const Case cases[] = {{1, 1, 10, 0}, {2, 3, 3, 3}, {2, 3, 100, 5}, {3, 1, 100, 2}};
  for (const Case& c : cases) {
    int set = 0;
    EXPECT_EQ(nestmod::pave_preview(1, 0, 1, 20, 30, x, y, 5, c.rows, c.cols, c.limit, &set), c.want);
    EXPECT_EQ(set, 1);
    EXPECT_EQ(outlines(), c.want) << c.rows << "x" << c.cols << " limit " << c.limit;
  }
  // Columns run along (-a, b) = (-1, 0) here: the third column lies at x -60.
  nestmod::pave_preview(1, 1, 0, 20, 30, x, y, 5, 1, 3, 100, nullptr);
  float min_x = 0;
  outlines(&min_x);
  EXPECT_FLOAT_EQ(min_x, -60);
  nestmod::pave_preview(0, 0, 1, 20, 30, x, y, 5, 2, 3, 100, nullptr);
  EXPECT_EQ(outlines(), 0) << "mode 0 clears";
}

TEST_F(PavePreview, HeadImages) {
  ord_set_nesheds(2);
  ord_set_xynshead(0, 100);
  EXPECT_EQ(nestmod::pave_preview(1, 0, 1, 20, 30, x, y, 5, 2, 1, 100, nullptr), 1);
  EXPECT_EQ(outlines(), 3) << "copy (1, 0), its head image, and the head image of (0, 0)";
  nestmod::pave_preview(3, 0, 1, 20, 30, x, y, 5, 2, 1, 100, nullptr);
  EXPECT_EQ(outlines(), 2) << "mode 3: no head image of (0, 0)";
}

}  // namespace
