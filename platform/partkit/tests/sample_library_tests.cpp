// What a new workspace is given so that the road from a model to a cut plate
// can be walked on the first day: a sample model whose parts are closed
// contours a shop would cut, a stock plate of their material and thickness,
// and a machine in the user settings.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "basekit.h"
#include "basekit_internal.h"
#include "partkit.h"
#include "planekit.h"
#include "plates.h"
#include "prefkit.h"
#include "testsupport.h"

namespace {

namespace fs = std::filesystem;

double dist(RealPoint a, RealPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// Every arc of a contour: its ends lie on its circle and it turns one way.
void check_arcs(const std::vector<RealPoint>& p, const std::string& what) {
  for (size_t i = 0; i < p.size(); ++i) {
    if (!vx_is_arc_marker(p[i].x)) continue;
    ASSERT_TRUE(i >= 1 && i + 3 < p.size()) << what << ": a whole arc group";
    const float r = p[i + 1].x, dir = p[i + 1].y;
    const RealPoint c = p[i + 2];
    EXPECT_GT(r, 0) << what;
    EXPECT_TRUE(dir == 1 || dir == -1) << what << ": direction " << dir;
    EXPECT_NEAR(dist(p[i - 1], c), r, 1e-3) << what << ": the arc's start lies on its circle";
    EXPECT_NEAR(dist(p[i + 3], c), r, 1e-3) << what << ": the arc's end lies on its circle";
    i += 3;
  }
}

}  // namespace

TEST(SampleLibrary, NewWorkspaceHoldsSampleModelPlateAndMachine) {
  // A workspace made now, seeded from the program's data.
  const std::string home = vxtest::workspace() + "/fresh";
  setenv("VEXO5_HOME", home.c_str(), 1);
  bk::reset_for_tests();
  ASSERT_EQ(bk_init_workspace(), 1);

  ASSERT_EQ(n_rmodel(u"SAMPLES", 2105), MOD_READ);
  const std::set<std::u16string> want = {u"PLATE_4H", u"BRACKET", u"FLANGE", u"GUSSET"};
  std::set<std::u16string> got;
  ASSERT_EQ(model_ndets(), 4);
  std::u16string material;
  float thickness = 0;
  for (int i = 0; i < model_ndets(); ++i) {
    const ModelPart* p = mod_part(i);
    const std::string name = bk::to_utf8(p->getPartName());
    got.insert(p->getPartName());
    material = p->getPartMaterial();
    thickness = p->getPartThickness();
    EXPECT_GT(p->getPartQuantity(), 0) << name;
    ASSERT_GE(p->getContourCount(), 2) << name << ": an outer contour and its holes";
    const auto& outer = p->getContour(0)->points();
    for (int k = 0; k < p->getContourCount(); ++k) {
      const auto& c = p->getContour(k)->points();
      const std::string what = name + " contour " + std::to_string(k);
      ASSERT_GE(c.size(), 4u) << what;
      EXPECT_EQ(c.front().x, c.back().x) << what << " is closed";
      EXPECT_EQ(c.front().y, c.back().y) << what << " is closed";
      check_arcs(c, what);
      const double area = geo_clock(c.data(), int(c.size()));
      if (k == 0) {
        EXPECT_GT(area, 0) << what << ": the outer contour runs counter-clockwise";
        continue;
      }
      EXPECT_LT(area, 0) << what << ": a hole runs clockwise";
      EXPECT_EQ(geo_touchP(c.data(), int(c.size()), outer.data(), int(outer.size())), -1)
          << what << " lies inside the outer contour without touching it";
      for (int j = 1; j < k; ++j) {
        const auto& o = p->getContour(j)->points();
        EXPECT_EQ(geo_touchP(c.data(), int(c.size()), o.data(), int(o.size())), 0) << what << " and hole " << j;
      }
    }
    float b[4];
    ASSERT_TRUE(p->limits(&b[0], &b[1], &b[2], &b[3]));
    EXPECT_GT(b[2] - b[0], 100) << name;
    EXPECT_GT(b[3] - b[1], 100) << name;
  }
  EXPECT_EQ(got, want);
  // The flange is round where it is round: its box is its outer circle's.
  float b[4];
  ASSERT_EQ(n_modlim(2105, mod_part_number(u"FLANGE"), &b[0], &b[1], &b[2], &b[3], 0, 0), 0);
  EXPECT_NEAR(b[2] - b[0], 200, 1e-3);
  EXPECT_NEAR(b[3] - b[1], 200, 1e-3);

  // A stock plate of the parts' material and thickness.
  int err = -1;
  ASSERT_EQ(repltrem(2106, 0, &err), 0);
  int* nums = nullptr;
  setPlateFilter(u"", 0);
  ASSERT_GE(getFilterPlates(0, &nums), 1);
  utl_free(nums);
  wchar16 mat[65];
  inq_plat_material(0, mat, 65);
  EXPECT_EQ(bk::upper(mat), bk::upper(material));
  EXPECT_FLOAT_EQ(inq_plat_thickness(0), thickness);
  EXPECT_GE(inq_plat_xsize(0), 1000);
  EXPECT_GT(inq_plat_quantity(0), 0);
  plate_free();

  // A machine for the order's machine list; the unit system is still the
  // user's first choice.
  ASSERT_EQ(n_reuser(0), 1);
  ASSERT_GE(get_UserMachu(), 1);
  EXPECT_NE(std::u16string(get_UserMacName(0)), u"");
  EXPECT_EQ(get_UserMilim(), -1);
  // The lists a material or thickness is chosen from offer the samples' own.
  bool has_material = false, has_thickness = false;
  for (int k = 0; k < get_UserMaterial_Num(); ++k)
    has_material |= bk::upper(get_UserMaterial(k)) == bk::upper(material);
  for (int k = 0; k < get_UserThick_Num(); ++k) has_thickness |= get_UserThick(k) == thickness;
  EXPECT_TRUE(has_material) << bk::to_utf8(material);
  EXPECT_TRUE(has_thickness) << thickness;
  model_free();
}

// The shipped files are in the writers' own layout, byte for byte (as plain
// text), so that they read exactly as the program writes them.
TEST(SampleLibrary, ShippedFilesAreInTheWritersLayout) {
  const fs::path seed = fs::path(bk::path8(bk::program_dir())) / "seed";
  const std::u16string model = bk::from_utf8((seed / "Models" / "SAMPLES.mod").string());
  VexoModel m;
  ASSERT_EQ(partkit::read_file(model, m), MOD_READ);
  const std::u16string copy = bk::from_utf8(vxtest::workspace() + "/SAMPLES.copy");
  bk_set_plain_files(1);
  ASSERT_TRUE(partkit::write_file(copy, m));
  EXPECT_EQ(vxtest::read_bytes(bk::path8(copy)), vxtest::read_bytes(bk::path8(model)));
  const std::u16string plates = bk::from_utf8((seed / "Plates" / "PLATE.VXO").string());
  int kind = -1;
  std::vector<PlateEntry> list;
  ASSERT_EQ(plates::read_file(plates, kind, list), 0);
  ASSERT_TRUE(plates::write_file(copy, kind, list));
  EXPECT_EQ(vxtest::read_bytes(bk::path8(copy)), vxtest::read_bytes(bk::path8(plates)));
  bk_set_plain_files(0);
}
