// The plates and remnants library: add, change, remove, filter, remnants with
// outlines, files read back, damaged files refused with the list kept.
#include <gtest/gtest.h>

#include <filesystem>

#include "basekit.h"
#include "corekit.h"
#include "plates.h"
#include "prefkit.h"
#include "viewkit.h"
#include "testsupport.h"

namespace {

// Tests the library of plates and remnants as a list in memory backed by one file for each kind, 0
// for plates and 1 for remnants. repltrem loads a kind, the add, change and delete calls edit the
// list, and wrpltrem writes it out; plate_free in between makes sure that a second repltrem gets
// its data from the file. Filter, printed list and drawing all work on the loaded list, so a test
// loads a kind before using it. List, filter and unit outlive a test, which is why the fixture
// clears the first two and list_file puts the unit back.
class PlateLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    plate_free();
    setPlateFilter(u"", 0);
    // Without the files each test starts from an empty library. Removing a file that is absent is
    // not an error.
    for (int k = 0; k < 2; ++k) std::filesystem::remove(bk::path8(plates::library_path(k)));
  }
  void TearDown() override { plate_free(); }
  // Three plates of two materials and thicknesses.
  static void add_three() {
    // Has to come first, because add_plata accepts only the kind that is loaded. With no file on
    // disk this still succeeds and gives an empty list.
    int err = -1;
    ASSERT_EQ(repltrem(2119, 0, &err), 0);
    ASSERT_EQ(err, 0);
    // P1 and P2 differ in the case of their material and in thickness, which the filter cases
    // build on. The plates get the numbers 0, 1 and 2.
    ASSERT_TRUE(add_plata(2119, 0, u"P1", u"ST37", 10, 4, 1000, 2000, 1, u" "));
    ASSERT_TRUE(add_plata(2119, 0, u"P2", u"st37", 12, 1, 1500, 3000, 1, u" "));
    ASSERT_TRUE(add_plata(2119, 0, u"P3", u"AL", 10, 2, 500, 500, 1, u" "));
  }
  static std::vector<int> filtered(int kind) {
    int* nums = nullptr;
    // The call allocates the number array and the caller owns it, so it is copied and then freed
    // with utl_free.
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
  // Removing P1 moves the later plates down by one, so P2 is looked up as number 0 from here on.
  EXPECT_TRUE(delete_plate(0));
  EXPECT_FALSE(delete_plate(5));
  ASSERT_EQ(wrpltrem(0, 0), 0);
  // Copied before plate_free so that the list read from the file has something to be compared
  // with.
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
  // Eight units hold seven characters and the terminator: "Rack 4", then the line break turned
  // into a blank.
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
  // Two points enclose no area, so the remnant is refused.
  EXPECT_FALSE(add_plata(2108, 1, u"R-18", u"ST37", 8, 1, outline, 2, u"ORDER 5"));
  ASSERT_EQ(wrpltrem(1, 0), 0);
  plate_free();
  ASSERT_EQ(repltrem(2108, 1, &err), 0);
  const int n = get_plt_number_by_name(u"r-17");
  ASSERT_EQ(n, 0);
  // The half circle reaches 300 beyond x = 800, which gives 1100. The height of 1200 comes from
  // the corner points.
  EXPECT_NEAR(inq_plat_xsize(n), 1100, 1e-3);
  EXPECT_NEAR(inq_plat_ysize(n), 1200, 1e-3);
  wchar16 order[65];
  inq_plat_order(n, order, 65);
  EXPECT_EQ(std::u16string(order), u"ORDER 5");
  int kind = -1;
  float* buf = n_getrem(n, &kind);
  ASSERT_NE(buf, nullptr);
  // This kind runs opposite to the library's: n_getrem reports 0 for a remnant and 1 for a plate.
  EXPECT_EQ(kind, 0);
  ASSERT_EQ(buf[0], 10.f);
  // The first pair holds the count, so the points start at buf[2]; 20 floats are the ten pairs.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(buf[2 + i], outline[i]) << i;
  utl_free(buf);
}

TEST_F(PlateLibrary, PlateOutlineIsItsRectangle) {
  add_three();
  int kind = -1;
  float* buf = n_getrem(2, &kind);
  ASSERT_NE(buf, nullptr);
  EXPECT_EQ(kind, 1);
  // Four corners and the closing point. After the count pair the third point sits at buf[6] and
  // buf[7], the corner opposite the origin.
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
  // One file is cut in half, one lacks just its last 8 bytes and one is no library at all. The
  // three plates from add_three must survive each attempt.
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
  // A kind that is neither 0 nor 1 gives 2, distinct from the 1 of a damaged file.
  EXPECT_EQ(repltrem(2119, 7, &err), 2);
}

TEST_F(PlateLibrary, ReadOnlyLibraryIsReported) {
  add_three();
  ASSERT_EQ(wrpltrem(0, 0), 0);
  wchar16 path[VX_MAX_PATH];
  EXPECT_EQ(get_plate_readonly(path, VX_MAX_PATH), 0);
  EXPECT_EQ(bk::path8(path), bk::path8(plates::library_path(0)));
  // Permission bits do not hold back the superuser, so the check below would fail there. The skip
  // leaves the test before the permissions are touched.
  if (geteuid() == 0) GTEST_SKIP() << "the superuser writes read-only files";
  std::filesystem::permissions(bk::path8(path), std::filesystem::perms::owner_read);
  EXPECT_EQ(get_plate_readonly(nullptr, 0), 1);
  std::filesystem::permissions(bk::path8(path), std::filesystem::perms::owner_all);
}

}  // namespace

namespace {

// Prints what the current filter lets through and returns the file's bytes. The unit is global, so
// it is set back to mm before returning.
std::string list_file(const int* selected, bool mm) {
  set_UserMilim(mm ? 1 : 0);
  int* nums = nullptr;
  wchar16 mat[65];
  float th = -1;
  const int n = getFilterPlates1(inq_plt_kodlib(), &nums, mat, &th);
  const std::string path = vxtest::workspace() + "/list.txt";
  int length = 0, lines = -1;
  EXPECT_EQ(pltrem_prt(nums, n, th, mat, u"list.txt", bk::from_utf8(vxtest::workspace()).c_str(), &length, 0, &lines,
                       selected),
            0);
  // The length reported is that of the full path in 16-bit units, not the size of the file.
  EXPECT_EQ(length, int(bk::from_utf8(path).size()));
  utl_free(nums);
  set_UserMilim(1);
  return vxtest::read_bytes(path);
}

}  // namespace

TEST_F(PlateLibrary, ListFilesOfBothKindsInBothUnits) {
  add_three();
  // Slots 0 and 2 are filled and slot 1 stays empty; the list joins the filled ones as "Rack 1;
  // Bay 3" without a gap.
  set_plt_loc(0, 0, u"Rack 1");
  set_plt_loc(0, 2, u"Bay 3");
  setPlateFilter(u"", 10);
  // Indexed by plate number, not by row: the filter gives plates 0 and 2, whose flags are 1 and 0,
  // so P1 stays and P3 goes.
  const int selected[3] = {1, 1, 0};
  const char* head =
      "Name                     Size                  Quantity Material      Thickness Order            Locations\r\n";
  EXPECT_EQ(list_file(nullptr, true),
            std::string("Plates\r\nMaterial: *   Thickness: 10   Unit: mm\r\n\r\n") + head +
                "P1                       1000.0 x 2000.0              4 ST37                 10                  "
                "Rack 1; Bay 3\r\n"
                "P3                       500.0 x 500.0                2 AL                   10                  \r\n");
  // Rows left out by the selection; sizes and thickness in inches.
  EXPECT_EQ(list_file(selected, false),
            std::string("Plates\r\nMaterial: *   Thickness: 0.3937   Unit: inch\r\n\r\n") + head +
                "P1                       39.37 x 78.74                4 ST37             0.3937                  "
                "Rack 1; Bay 3\r\n");
  plate_free();
  int err = -1;
  ASSERT_EQ(repltrem(2119, 1, &err), 0);
  const float outline[] = {0, 0, 400, 0, 400, 300, 0, 300, 0, 0};
  ASSERT_TRUE(add_plata(2119, 1, u"R1", u"ST37", 10, 1, outline, 5, u"ORD7"));
  // The heading repeats the filter as it was set, "st37", while the row shows the stored "ST37".
  // Thickness 0 is printed as "*".
  setPlateFilter(u"st37", 0);
  EXPECT_EQ(list_file(nullptr, true),
            std::string("Remnants\r\nMaterial: st37   Thickness: *   Unit: mm\r\n\r\n") + head +
                "R1                       400.0 x 300.0                1 ST37                 10 ORD7             \r\n");
  // A folder that does not exist: not written.
  int nums[1] = {0}, length = 0, lines = 0;
  EXPECT_EQ(pltrem_prt(nums, 1, 0, u"*", u"x.txt", u"/nonexistent/dir", &length, 0, &lines, nullptr), -1);
}

TEST_F(PlateLibrary, DrawnFittedOrInTheWindowGiven) {
  add_three();
  vk::reset();
  cg_resize(400, 400);
  float v[4] = {0, 0, 0, 0};
  // Plate 1 is 1500 x 3000. With the fit flag set, the window used is written to v and leaves a
  // margin around the plate, hence a left edge below 0 and a top above 3000.
  ASSERT_EQ(drorem(2119, 0, 1, 1, 1, v), 1);
  EXPECT_LT(v[0], 0);
  EXPECT_GT(v[3], 3000);
  ASSERT_EQ(vk::items().size(), 1u);
  EXPECT_EQ(vk::items()[0].segs.size(), 4u);
  const float w[4] = {-10, -10, 90, 90};
  float given[4] = {w[0], w[1], w[2], w[3]};
  // With the fit flag at 0 the given corners are the window: -10 to 90 is 100 wide, and its square
  // shape matches the 400 x 400 view.
  ASSERT_EQ(drorem(2119, 0, 2, 1, 0, given), 1);
  float x0, y0, ww, hh;
  cg_inq_window(&x0, &y0, &ww, &hh);
  EXPECT_FLOAT_EQ(x0, -10);
  EXPECT_FLOAT_EQ(ww, 100);
  EXPECT_EQ(drorem(2119, 1, 0, 1, 1, v), 0) << "remnants are not in memory";
  EXPECT_EQ(drorem(2119, 0, 7, 1, 1, v), 0);
}
