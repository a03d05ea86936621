// The waiting parts' paths, texts and little holes, and the head strip
// lines, in the nest drawing.
#include "../../orderstore/tests/ordfile_fixture.h"
#include "corekit.h"
#include "nest_test_util.h"
#include "nestmod.h"
#include "order.h"
#include "viewkit.h"

namespace {

using nesttest::square_pts;

class NestDrawTest : public nesttest::NestOrderTest {
 protected:
  void SetUp() override {
    NestOrderTest::SetUp();
    krn::reset_for_tests();
    vk::reset();
    cg_resize(1000, 600);
    u = add_part({square_pts(0, 0, 100, 100)});
    UPart* p = getCurOrder()->getUPart(u - 1);
    // A cut path with its two header pairs, a mark path, a text, a little hole.
    p->addGeo(ordfix::pair_item(GK_CUT, {0, 0, 0, 0, 10, 10, 90, 10, 90, 90}));
    p->addGeo(ordfix::pair_item(GK_MARK, {20, 50, 80, 50}));
    p->addGeo(ordfix::text_item(GK_TEXT, u"T1", 30, 30));
    p->addGeo(ordtest::little_hole(5, 50, 70));
    ord_set_numpa(u - 1, 2);
  }
  static int count(vk::Kind kind, int colour) {
    int n = 0;
    for (const vk::Item& it : vk::items())
      if (it.kind == kind && it.color == colour) ++n;
    return n;
  }
  static bool has_text(const std::u16string& t) {
    for (const vk::Item& it : vk::items())
      if (it.kind == vk::Kind::Text && it.text == t) return true;
    return false;
  }
  int u = 0;
};

TEST_F(NestDrawTest, WaitingPartShowsPathsAndTextsOnlyWhileCopiesWait) {
  struct Case {
    int waiting;
    bool paths;
  };
  for (const Case c : {Case{2, true}, Case{0, false}}) {
    ord_set_numups(u - 1, c.waiting);
    vk::reset();
    nestmod::NestRedrawNest();
    EXPECT_EQ(count(vk::Kind::Path, 26) >= 1, c.paths) << c.waiting;  // the cut path
    EXPECT_EQ(has_text(u"T1"), c.paths) << c.waiting;
    // Colour 4: the mark path while copies wait, the little hole always.
    EXPECT_EQ(count(vk::Kind::Path, 4), c.paths ? 2 : 1) << c.waiting;
  }
}

TEST_F(NestDrawTest, StripLinesWithSeveralHeads) {
  ord_set_numups(u - 1, 2);
  vk::reset();
  nestmod::NestRedrawNest();
  const int single = count(vk::Kind::Path, 13) + count(vk::Kind::Path, 14);
  ord_set_nesheds(3);
  ord_set_xynshead(0, 100);
  vk::reset();
  nestmod::NestRedrawNest();
  EXPECT_EQ(count(vk::Kind::Path, 13) + count(vk::Kind::Path, 14) - single, 2) << "one line between each two strips";
}

}  // namespace

namespace {

TEST_F(NestDrawTest, HeadRectangleWithOneHeadStrip) {
  ord_set_numups(u - 1, 2);
  auto rectangles = [] {
    int n = 0;
    for (const vk::Item& it : vk::items())
      if (it.kind == vk::Kind::Path && it.color == 13 && it.segs.size() == 4) ++n;
    return n;
  };
  vk::reset();
  nestmod::NestRedrawNest();
  const int before = rectangles();
  ord_set_nesheds(-1);
  ord_set_xynshead(2, 0);
  vk::reset();
  nestmod::NestRedrawNest();
  EXPECT_EQ(rectangles() - before, 1);
}

}  // namespace
