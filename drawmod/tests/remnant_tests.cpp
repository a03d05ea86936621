// The remnant commands on a temporary plate library: Save Remnant stores the
// drawing (outline with an arc, a hole) with its data, a listed name takes
// the new data, an empty name and a failed store keep the drawing and ask
// nothing; Retrieve Remnant loads a chosen remnant's outline and leaves the
// drawing alone when none is chosen; a damaged library ends both commands
// before their dialogs.
#include <filesystem>

#include "geo_fixture.h"
#include "partcmds.h"
#include "partgeo.h"
#include "plates.h"

using namespace geotest;

namespace {

drawmod::RemnantSaveData g_save;
drawmod::RemnantPick g_pick;
int g_answer = 1;
int g_runs = 0;

int stub_save(drawmod::RemnantSaveData& d) {
  ++g_runs;
  d = g_save;
  return g_answer;
}
int stub_retrieve(drawmod::RemnantPick& p) {
  ++g_runs;
  p = g_pick;
  return g_answer;
}

class Remnants : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    plate_free();
    std::filesystem::remove(bk::path8(plates::library_path(1)));
    drawmod::set_save_remnant_runner(stub_save);
    drawmod::set_retrieve_remnant_runner(stub_retrieve);
    g_save = {};
    g_pick = {};
    g_answer = 1;
    g_runs = 0;
  }
  void TearDown() override {
    drawmod::set_save_remnant_runner(nullptr);
    drawmod::set_retrieve_remnant_runner(nullptr);
    plate_free();
    GeoTest::TearDown();
  }
  // A 300 x 200 plate whose right end is a half circle (r 100), with a
  // 40 x 40 hole.
  static void draw_remnant() {
    line(0, 0, 300, 0);
    n_dataar1(100, 1, 300, 100, 300, 0, 300, 200, 0);
    line(300, 200, 0, 200);
    line(0, 200, 0, 0);
    rectangle(50, 50, 90, 90);
  }
  static const PlateEntry* stored(const std::u16string& name) {
    int err = -1;
    repltrem(APP_GEOMETRY, 1, &err);
    const int n = get_plt_number_by_name(name.c_str());
    return n >= 0 ? &plates::entries()[size_t(n)] : nullptr;
  }
};

}  // namespace

TEST_F(Remnants, SavedWithItsDataOutlineArcAndHole) {
  enter();
  draw_remnant();
  g_save.name = u"R-ARC";
  g_save.material = drawmod::remnant_material(u"st37");
  g_save.thickness = 8;
  g_save.number = 3;
  g_save.loc[0] = u"Rack 2";
  g_save.loc[2] = u"bay 5";
  host().answers = {0};  // keep the drawing
  command(409);
  EXPECT_EQ(g_runs, 1);
  EXPECT_TRUE(shown(1055));
  const PlateEntry* e = stored(u"R-ARC");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->material, u"st37");
  EXPECT_FLOAT_EQ(e->thickness, 8);
  EXPECT_EQ(e->quantity, 3);
  EXPECT_EQ(e->loc[0], u"Rack 2");
  EXPECT_EQ(e->loc[2], u"bay 5");
  ASSERT_EQ(e->inner.size(), 1u) << "the hole is a further contour";
  bool arc = false;
  for (const RealPoint& p : e->outline) arc = arc || vx_is_arc_marker(p.x);
  EXPECT_TRUE(arc) << "the half circle stays an arc";
  EXPECT_NEAR(e->xsize, 400, 1e-3);
  EXPECT_NEAR(e->ysize, 200, 1e-3);
  EXPECT_GT(live(), 0) << "answered no: the drawing stays";
  wchar16 tb[65] = {0};
  get_part_nameTB(tb);
  EXPECT_EQ(std::u16string(tb), u"R-ARC");
  EXPECT_EQ(std::u16string(utl_get_ai_Gen(4)), u"R-ARC");
}

TEST_F(Remnants, MaterialAndThicknessRules) {
  struct Case {
    const char16_t* text;
    const char16_t* want;
  } mats[] = {{u"", u"*"}, {u"  ", u"*"}, {u"NONE", u"*"}, {u"none", u"*"}, {u"ST37", u"ST37"}};
  for (const auto& c : mats) EXPECT_EQ(drawmod::remnant_material(c.text), c.want) << bk::to_utf8(c.text);
  struct Th {
    const char16_t* text;
    int entry;
    double factor;
    float want;
  } ths[] = {{u"*", 0, 1, 0},        {u"10", 0, 1, 0},   {u"10", 2, 1, 10}, {u" 12.5 ", 3, 1, 12.5f},
             {u"0.5", 1, 0.039369926, 12.7f}, {u"x", 2, 1, 0}};
  for (const auto& c : ths)
    EXPECT_NEAR(drawmod::remnant_thickness(c.text, c.entry, c.factor), c.want, 1e-3) << bk::to_utf8(c.text);
}

TEST_F(Remnants, AListedNameTakesTheNewData) {
  enter();
  draw_remnant();
  g_save.name = u"R-1";
  g_save.number = 1;
  host().answers = {0, 0};
  command(409);
  g_save.number = 5;
  g_save.material = u"AL";
  command(409);
  stored(u"R-1");
  ASSERT_EQ(plates::entries().size(), 1u);
  EXPECT_EQ(plates::entries()[0].quantity, 5);
  EXPECT_EQ(plates::entries()[0].material, u"AL");
}

TEST_F(Remnants, YesEmptiesTheDrawing) {
  enter();
  draw_remnant();
  g_save.name = u"R-Y";
  host().answers = {1};
  command(409);
  EXPECT_TRUE(stored(u"R-Y"));
  EXPECT_EQ(live(), 0);
}

TEST_F(Remnants, EmptyNameOrFailedStoreKeepsTheDrawingAndAsksNothing) {
  enter();
  line(0, 0, 100, 0);  // no closed contour
  const int before = live();
  g_save.name = u"R-OPEN";
  command(409);
  EXPECT_TRUE(shown(9761));
  EXPECT_FALSE(shown(1055));
  EXPECT_EQ(live(), before);
  EXPECT_FALSE(stored(u"R-OPEN"));
  host().shown.clear();
  draw_remnant();
  g_save.name = u"   ";
  command(409);
  EXPECT_TRUE(shown(9760));
  EXPECT_FALSE(shown(1055));
  EXPECT_EQ(plates::entries().size(), 0u);
}

// A gap cut into the outline leaves it open while the holes stay closed:
// the user is told that the outline is open (not that a contour lies
// outside another), its open ends are shown and nothing is stored.
TEST_F(Remnants, AnOutlineCutOpenIsSaidToBeOpen) {
  enter();
  line(0, 0, 140, 0);
  line(160, 0, 300, 0);  // the gap: 140 .. 160
  line(300, 0, 300, 200);
  line(300, 200, 0, 200);
  line(0, 200, 0, 0);
  rectangle(50, 50, 90, 90);
  rectangle(200, 50, 240, 90);
  g_save.name = u"R-GAP";
  command(409);
  EXPECT_TRUE(shown(120907));
  EXPECT_FALSE(shown(9762));
  EXPECT_FALSE(shown(1055));
  EXPECT_FALSE(stored(u"R-GAP"));
  EXPECT_GT(live(), 0) << "the drawing stays";
}

TEST_F(Remnants, RetrieveLoadsTheChosenOutlineOnly) {
  enter();
  draw_remnant();
  g_save.name = u"R-2";
  host().answers = {1};
  command(409);
  ASSERT_EQ(live(), 0);
  line(-50, -50, -10, -10);  // something else in the drawing
  g_pick.index = -1;         // nothing chosen
  command(408);
  EXPECT_EQ(live(), 1) << "no remnant chosen: the drawing stays";
  g_answer = 2;
  g_pick.index = 0;
  command(408);
  EXPECT_EQ(live(), 1) << "cancelled";
  g_answer = 1;
  command(408);
  EXPECT_EQ(live(GK_STRING), 2) << "outline and hole, nothing else";
  EXPECT_EQ(live(), 2);
  wchar16 tb[65] = {0};
  get_part_nameTB(tb);
  EXPECT_EQ(std::u16string(tb), u"R-2");
  // Saved again under another name it is the same remnant.
  g_save.name = u"R-3";
  host().answers = {0};
  command(409);
  const PlateEntry a = *stored(u"R-2");
  const PlateEntry* b = stored(u"R-3");
  ASSERT_TRUE(b);
  EXPECT_EQ(a.outline.size(), b->outline.size());
  EXPECT_EQ(a.inner.size(), b->inner.size());
  EXPECT_NEAR(a.xsize, b->xsize, 1e-3);
}

TEST_F(Remnants, DamagedLibraryEndsBothCommandsBeforeTheDialog) {
  const std::string path = bk::path8(plates::library_path(1));
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  vxtest::write_bytes(path, "VEXO5 PLATES\t2\r\n1\r\n5\r\n");
  enter();
  draw_remnant();
  command(408);
  command(409);
  EXPECT_EQ(g_runs, 0);
  EXPECT_GT(live(), 0);
}
