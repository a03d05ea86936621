// The plates and remnants library: add, change, remove, filter, remnants with
// outlines, files read back, damaged files refused with the list kept.
#include <gtest/gtest.h>

#include <filesystem>

#include "basekit.h"
#include "plates.h"
#include "testsupport.h"

namespace {

class PlateLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    plate_free();
    setPlateFilter(u"", 0);
    for (int k = 0; k < 2; ++k) std::filesystem::remove(bk::path8(plates::library_path(k)));
  }
  void TearDown() override { plate_free(); }
  // Three plates of two materials and thicknesses.
  static void add_three() {
    int err = -1;
    ASSERT_EQ(repltrem(2119, 0, &err), 0);
    ASSERT_EQ(err, 0);
    ASSERT_TRUE(add_plata(2119, 0, u"P1", u"ST37", 10, 4, 1000, 2000, 1, u" "));
    ASSERT_TRUE(add_plata(2119, 0, u"P2", u"st37", 12, 1, 1500, 3000, 1, u" "));
    ASSERT_TRUE(add_plata(2119, 0, u"P3", u"AL", 10, 2, 500, 500, 1, u" "));
  }
  static std::vector<int> filtered(int kind) {
    int* nums = nullptr;
    int n = getFilterPlates(kind, &nums);
    std::vector<int> v(nums, nums + n);
    utl_free(nums);
    return v;
  }
};

TEST_F(PlateLibrary, AddChangeRemoveAndReadBack) {
  add_three();
  EXPECT_FALSE(add_plata(2119, 0, u"p1", u"ST37", 10, 1, 10, 10, 1, u" ")) << "known name, case ignored";
  EXPECT_FALSE(add_plata(2119, 0, u"", u"ST37", 10, 1, 10, 10, 1, u" "));
  EXPECT_FALSE(add_plata(2119, 0, u"P9", u"ST37", 10, 1, 0, 10, 1, u" "));
  EXPECT_FALSE(add_plata(2119, 1, u"P9", u"ST37", 10, 1, 10, 10, 1, u" ")) << "remnants are not in memory";
  EXPECT_EQ(get_plt_number_by_name(u"P2"), 1);
  EXPECT_EQ(get_plt_number_by_name(u"P"), -1);
  EXPECT_TRUE(change_plate_quantity(1, 8));
  EXPECT_TRUE(set_plt_loc(1, 2, u"Rack 4\nrow 2"));
  EXPECT_TRUE(delete_plate(0));
  EXPECT_FALSE(delete_plate(5));
  ASSERT_EQ(wrpltrem(0, 0), 0);
  const std::vector<PlateEntry> kept = plates::entries();
  plate_free();
  EXPECT_EQ(plt_is_plate(), 0);
  EXPECT_EQ(inq_plt_kodlib(), -1);
  int err = -1;
  ASSERT_EQ(repltrem(2119, 0, &err), 0);
  EXPECT_EQ(plates::entries(), kept);
  EXPECT_EQ(inq_plt_kodlib(), 0);
  ASSERT_EQ(get_plt_number_by_name(u"P2"), 0);
  EXPECT_EQ(inq_plat_quantity(0), 8);
  EXPECT_FLOAT_EQ(inq_plat_xsize(0), 1500);
  EXPECT_FLOAT_EQ(inq_plat_ysize(0), 3000);
  EXPECT_FLOAT_EQ(inq_plat_thickness(0), 12);
  wchar16 buf[8];
  get_plt_loc(0, 2, buf, 8);
  EXPECT_EQ(std::u16string(buf), u"Rack 4 ") << "one line, cut to the buffer";
  inq_plat_material(0, buf, 8);
  EXPECT_EQ(std::u16string(buf), u"st37");
  EXPECT_EQ(inq_plat_quantity(7), 0);
}

TEST_F(PlateLibrary, FilterByMaterialAndThickness) {
  add_three();
  struct Case {
    const char16_t* material;
    float thickness;
    std::vector<int> want;
  } cases[] = {
      {u"", 0, {0, 1, 2}},  {u"*", 9999, {0, 1, 2}}, {u"ST37", 0, {0, 1}},
      {u"st37", 10, {0}},   {u"", 10, {0, 2}},       {u"CU", 0, {}},
  };
  for (const auto& c : cases) {
    setPlateFilter(c.material, c.thickness);
    EXPECT_EQ(filtered(0), c.want) << bk::to_utf8(c.material) << " " << c.thickness;
  }
  setPlateFilter(u"", 0);
  EXPECT_TRUE(filtered(1).empty()) << "the list in memory holds plates";
}

TEST_F(PlateLibrary, RemnantsKeepTheirOutline) {
  int err = -1;
  ASSERT_EQ(repltrem(2108, 1, &err), 0);
  // An L-shaped remnant whose lower part ends in a half circle (radius 300
  // about (800, 300)): its box takes the bulge, not the arc's centre.
  const float outline[] = {0, 0, 800, 0, FLARC, 0, 300, 1, 800, 300, 800, 600, 300, 600, 300, 1200, 0, 1200, 0, 0};
  ASSERT_TRUE(add_plata(2108, 1, u"R-17", u"ST37", 8, 1, outline, 10, u"ORDER 5"));
  EXPECT_FALSE(add_plata(2108, 1, u"R-18", u"ST37", 8, 1, outline, 2, u"ORDER 5"));
  ASSERT_EQ(wrpltrem(1, 0), 0);
  plate_free();
  ASSERT_EQ(repltrem(2108, 1, &err), 0);
  const int n = get_plt_number_by_name(u"r-17");
  ASSERT_EQ(n, 0);
  EXPECT_NEAR(inq_plat_xsize(n), 1100, 1e-3);
  EXPECT_NEAR(inq_plat_ysize(n), 1200, 1e-3);
  wchar16 order[65];
  inq_plat_order(n, order, 65);
  EXPECT_EQ(std::u16string(order), u"ORDER 5");
  int kind = -1;
  float* buf = n_getrem(n, &kind);
  ASSERT_NE(buf, nullptr);
  EXPECT_EQ(kind, 0);
  ASSERT_EQ(buf[0], 10.f);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(buf[2 + i], outline[i]) << i;
  utl_free(buf);
}

TEST_F(PlateLibrary, PlateOutlineIsItsRectangle) {
  add_three();
  int kind = -1;
  float* buf = n_getrem(2, &kind);
  ASSERT_NE(buf, nullptr);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(buf[0], 5.f);
  EXPECT_EQ(buf[6], 500.f);
  EXPECT_EQ(buf[7], 500.f);
  utl_free(buf);
  EXPECT_EQ(n_getrem(3, &kind), nullptr);
}

TEST_F(PlateLibrary, DamagedFileIsRefusedAndTheListKept) {
  add_three();
  ASSERT_EQ(wrpltrem(0, 0), 0);
  const std::string path = bk::path8(plates::library_path(0));
  const std::string good = vxtest::read_bytes(path);
  for (const std::string& bad : {good.substr(0, good.size() / 2), good.substr(0, good.size() - 8), std::string("xx")}) {
    vxtest::write_bytes(path, bad);
    int err = 0;
    EXPECT_EQ(repltrem(2119, 0, &err), 1);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(plates::entries().size(), 3u);
  }
  // A file of the other kind under the plates' name is refused too.
  vxtest::write_bytes(path, good);
  int k = -1;
  std::vector<PlateEntry> list;
  EXPECT_EQ(plates::read_file(plates::library_path(0), k, list), 0);
  EXPECT_EQ(k, 0);
  int err = 0;
  EXPECT_EQ(repltrem(2119, 7, &err), 2);
}

TEST_F(PlateLibrary, ReadOnlyLibraryIsReported) {
  add_three();
  ASSERT_EQ(wrpltrem(0, 0), 0);
  wchar16 path[VX_MAX_PATH];
  EXPECT_EQ(get_plate_readonly(path, VX_MAX_PATH), 0);
  EXPECT_EQ(bk::path8(path), bk::path8(plates::library_path(0)));
  if (geteuid() == 0) GTEST_SKIP() << "the superuser writes read-only files";
  std::filesystem::permissions(bk::path8(path), std::filesystem::perms::owner_read);
  EXPECT_EQ(get_plate_readonly(nullptr, 0), 1);
  std::filesystem::permissions(bk::path8(path), std::filesystem::perms::owner_all);
}

}  // namespace
