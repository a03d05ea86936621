// Remnants with further contours (library file version 2): written and read
// back, a version 1 library still read, the geometry module's outline form
// (count-prefixed polylines) and limits, and the outline an order's plate
// takes, with every hole joined so that the nesting sees it as outside.
#include <gtest/gtest.h>

#include <filesystem>

#include "basekit.h"
#include "corekit.h"
#include "planekit.h"
#include "plates.h"
#include "testsupport.h"

namespace {

class RemnantContours : public ::testing::Test {
 protected:
  void SetUp() override {
    plate_free();
    for (int k = 0; k < 2; ++k) std::filesystem::remove(bk::path8(plates::library_path(k)));
    int err = -1;
    ASSERT_EQ(repltrem(2103, 1, &err), 0);
  }
  void TearDown() override { plate_free(); }
  // A 400 x 300 remnant with a rounded corner (arc) and two square holes.
  static void add_holed() {
    std::vector<RealPoint> outline = {{0, 0}, {300, 0}, {FLARC, 0}, {100, 1}, {300, 100}, {400, 100},
                                      {400, 300}, {0, 300}, {0, 0}};
    std::vector<std::vector<RealPoint>> inner = {{{50, 50}, {50, 100}, {100, 100}, {100, 50}, {50, 50}},
                                                 {{200, 150}, {200, 250}, {300, 250}, {300, 150}, {200, 150}}};
    const std::u16string loc[3] = {u"Rack 1", u"", u"row 3"};
    ASSERT_TRUE(plates::add_remnant(u"R-H", u"ST37", 10, 2, outline, inner, u"ORD1", loc));
  }
};

TEST_F(RemnantContours, FurtherContoursAreWrittenAndReadBack) {
  add_holed();
  ASSERT_EQ(wrpltrem(1, 0), 0);
  const std::vector<PlateEntry> kept = plates::entries();
  plate_free();
  int err = -1;
  ASSERT_EQ(repltrem(2103, 1, &err), 0);
  ASSERT_EQ(plates::entries(), kept);
  ASSERT_EQ(plates::entries()[0].inner.size(), 2u);
  wchar16 loc[16];
  get_plt_loc(0, 2, loc, 16);
  EXPECT_EQ(std::u16string(loc), u"row 3");
}

TEST_F(RemnantContours, VersionOneLibraryIsStillRead) {
  const std::string path = bk::path8(plates::library_path(1));
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  vxtest::write_bytes(path,
                      "VEXO5 PLATES\t1\r\n1\r\n1\r\nR-1\r\nST37\r\n8 1 800 1200\r\nORDER 5\r\n\r\n\r\n\r\n"
                      "5\r\n0\t0\r\n800\t0\r\n800\t1200\r\n0\t1200\r\n0\t0\r\nEND\r\n");
  int err = -1;
  ASSERT_EQ(repltrem(2103, 1, &err), 0);
  ASSERT_EQ(err, 0);
  ASSERT_EQ(plates::entries().size(), 1u);
  EXPECT_TRUE(plates::entries()[0].inner.empty());
  EXPECT_EQ(plates::entries()[0].outline.size(), 5u);
  // Written again (as version 2) it reads the same.
  const std::vector<PlateEntry> kept = plates::entries();
  ASSERT_EQ(wrpltrem(1, 0), 0);
  plate_free();
  ASSERT_EQ(repltrem(2103, 1, &err), 0);
  EXPECT_EQ(plates::entries(), kept);
  EXPECT_EQ(plates::entries().size(), 1u);
}

TEST_F(RemnantContours, OutlineAsPolylinesAndLimits) {
  add_holed();
  float* pairs = nullptr;
  int count = 0;
  ASSERT_EQ(n_getrem(0, &pairs, &count, nullptr), 0);
  ASSERT_EQ(count, 9 + 1 + 5 + 1 + 5 + 1);
  EXPECT_EQ(pairs[0], 9.f) << "the outline first, after its count";
  EXPECT_EQ(pairs[2 * 10], 5.f) << "then the first hole";
  EXPECT_EQ(pairs[2 * 11], 50.f);
  EXPECT_EQ(pairs[2 * 16], 5.f) << "then the second";
  utl_free(pairs);
  EXPECT_EQ(n_getrem(1, &pairs, &count, nullptr), -1);
  EXPECT_EQ(pairs, nullptr);
  EXPECT_EQ(count, 0);
  float lim[4];
  ASSERT_EQ(get_platelim(0, &lim[0], &lim[1], &lim[2], &lim[3], 5), 0);
  EXPECT_FLOAT_EQ(lim[0], 0);
  EXPECT_FLOAT_EQ(lim[1], 0);
  EXPECT_NEAR(lim[2], 400, 1e-3);
  EXPECT_NEAR(lim[3], 300, 1e-3);
  EXPECT_EQ(get_platelim(3, &lim[0], &lim[1], &lim[2], &lim[3], 5), -1);
}

TEST_F(RemnantContours, NestOutlineLeavesEveryHoleOutside) {
  add_holed();
  const std::vector<RealPoint> o = plates::nest_outline(plates::entries()[0]);
  // Inside the steel, inside the holes, outside the remnant.
  struct Case {
    float x, y;
    bool inside;
  } cases[] = {{20, 20, true}, {150, 200, true}, {75, 75, false}, {250, 200, false}, {500, 100, false},
               {390, 290, true}};
  for (const auto& c : cases)
    EXPECT_EQ(geo_inpoly(c.x, c.y, o.data(), int(o.size())) != 0, c.inside) << c.x << ", " << c.y;
  // A plate's rectangle stays its rectangle.
  PlateEntry plate;
  plate.xsize = 100, plate.ysize = 50;
  EXPECT_EQ(plates::nest_outline(plate).size(), 5u);
}

}  // namespace

TEST(RemnantRings, TheNestOutlineSplitsBackIntoItsRings) {
  PlateEntry e;
  // An outline with an arc, a square hole and a round one of two arcs.
  e.outline = {{0, 0}, {500, 0}, {FLARC, 0}, {100, 1}, {500, 100}, {500, 200}, {0, 200}, {0, 0}};
  e.inner = {{{50, 50}, {50, 100}, {100, 100}, {100, 50}, {50, 50}},
             {{300, 120}, {FLARC, 0}, {20, 1}, {300, 100}, {300, 80}, {FLARC, 0}, {20, 1}, {300, 100}, {300, 120}}};
  const std::vector<RealPoint> joined = plates::nest_outline(e);
  const auto rings = plates::outline_rings(joined.data(), int(joined.size()));
  ASSERT_EQ(rings.size(), 3u);
  auto same = [](const std::vector<RealPoint>& a, const std::vector<RealPoint>& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
      if (a[k].x != b[k].x || a[k].y != b[k].y) return false;
    return true;
  };
  EXPECT_TRUE(same(rings[0], e.outline));
  EXPECT_TRUE(same(rings[1], e.inner[0]));
  EXPECT_TRUE(same(rings[2], e.inner[1]));
  // A plain rectangle is its one ring.
  const RealPoint box[5] = {{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}};
  const auto one = plates::outline_rings(box, 5);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].size(), 5u);
}
