// A drawing brought in from an IGES file and sent out as one, through the
// module's File commands: Import (406) adds the chosen drawing or replaces
// the drawing with it (one undo gives the old drawing back), the imported
// bracket is saved as a part into a model, and Export (407) writes the
// drawing as an IGES file that reads back as the same lines and arcs.
#include <filesystem>

#include "cadimport.h"
#include "geo_fixture.h"

using namespace geotest;

namespace {

class Import : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    ASSERT_EQ(cadimport_registered(), 1);
    const std::string cad = bk::path8(get_global_path(VXF_CADFILES));
    std::filesystem::create_directories(cad);
    std::filesystem::copy_file(std::string(VEXO_SOURCE_DIR) + "/resources/seed/CadFiles/BRACKET.IGS",
                               cad + "/BRACKET.IGS", std::filesystem::copy_options::overwrite_existing);
    g_drop = 1;
    g_file = u"BRACKET.IGS";
    krn_set_import_dialog([](wchar16* file, int* item, int* drop) {
      std::copy(g_file.begin(), g_file.end(), file);
      file[g_file.size()] = 0;
      *item = 0;
      *drop = g_drop;
      return 1;
    });
  }
  void TearDown() override {
    krn_set_import_dialog(nullptr);
    GeoTest::TearDown();
  }
  static int counted(int kind) {
    int n = 0;
    for (int i = 0; i < npgeo(); ++i) n += n_inq_kodgm(i) > 0 && n_inq_intgm(i) == kind;
    return n;
  }
  static inline int g_drop = 1;
  static inline std::u16string g_file;
};

}  // namespace

TEST_F(Import, TheBracketBecomesAPartOfAModel) {
  enter();
  open_model(u"IGESPARTS");
  line(-500, -500, -400, -500);  // drawn before: replaced
  g_drop = 1;
  ASSERT_EQ(command(406), 1);
  // Seven sides and two holes of the sample bracket, the line gone.
  EXPECT_EQ(counted(GK_LINE) + counted(GK_ARC), 9);
  EXPECT_LT(find_line(-500, -500, -400, -500), 0);
  set_part_nameTB(u"BRACKET");
  drawmod::set_save_part_runner([] {
    SavePartState& s = drawmod::save_state();
    s.name = u"BRACKET";
    s.material = u"ST37";
    s.thickness = 8;
    s.quantity = 1;
    return 1;
  });
  host().answers = {0};  // keep the drawing
  command(701);
  model_free();
  ASSERT_EQ(n_rmodel(u"IGESPARTS", APP_GEOMETRY), 0);
  const int pi = mod_part_number(u"BRACKET");
  ASSERT_GE(pi, 0) << "the imported drawing was saved as a part";
  EXPECT_EQ(mod_part(pi)->getContourCount(), 3) << "the outline and its two holes";
}

TEST_F(Import, KeptOrReplacedAndOneUndoGivesTheOldDrawingBack) {
  enter();
  line(-500, -500, -400, -500);
  g_drop = 0;
  ASSERT_EQ(command(406), 1);
  EXPECT_GE(find_line(-500, -500, -400, -500), 0) << "kept";
  EXPECT_EQ(counted(GK_LINE) + counted(GK_ARC), 10);
  n_geomet_free();
  free_undo();
  line(-500, -500, -400, -500);
  g_drop = 1;
  ASSERT_EQ(command(406), 1);
  EXPECT_LT(find_line(-500, -500, -400, -500), 0) << "replaced";
  command(9015);  // undo
  EXPECT_GE(find_line(-500, -500, -400, -500), 0) << "the old drawing back";
  EXPECT_EQ(counted(GK_LINE) + counted(GK_ARC), 1);
}

TEST_F(Import, ExportWritesAnIgesFileThatReadsBackTheSame) {
  enter();
  ASSERT_EQ(command(406), 1);
  const int lines = counted(GK_LINE), arcs = counted(GK_ARC);
  ASSERT_EQ(lines + arcs, 9);
  // A polyline with an arc goes out as its lines and arcs; a text stays.
  const float poly[] = {0, 300, 50, 300, FLARC, 0, 25, 1, 50, 325, 50, 350, 0, 350};
  ASSERT_GE(n_datast1(poly, 7, 1), 0);
  text(10, 400, u"NOTE");
  host().keyins = {u"OUT"};
  host().shown.clear();
  ASSERT_EQ(command(407), 1);
  const std::u16string path = bk::global_name(u"OUT.IGS", VXF_CADFILES);
  ASSERT_TRUE(std::filesystem::exists(bk::path8(path)));
  EXPECT_TRUE(host().saw(path)) << "the message names the file";
  EXPECT_TRUE(host().saw(u"1 texts, symbols or paths were left out")) << "the text left out is said";
  // Read back into an empty drawing: the same lines and arcs.
  n_geomet_free();
  g_file = u"OUT.IGS";
  g_drop = 1;
  ASSERT_EQ(command(406), 1);
  EXPECT_EQ(counted(GK_LINE), lines + 2);
  EXPECT_EQ(counted(GK_ARC), arcs + 1);
  // The sample's arcs keep their circles: the two holes come back as full
  // circles at their places.
  int circles = 0;
  for (int i = 0; i < npgeo(); ++i) {
    if (n_inq_kodgm(i) <= 0 || n_inq_intgm(i) != GK_ARC) continue;
    float r, cx, cy, sx, sy, ex, ey;
    circles += n_retar(i, &r, &cx, &cy, &sx, &sy, &ex, &ey) == 0;
  }
  EXPECT_EQ(circles, 2);
  // An existing file is replaced only when the user says so.
  host().keyins = {u"OUT"};
  host().answers = {0};
  const auto before = std::filesystem::last_write_time(bk::path8(path));
  ASSERT_EQ(command(407), 1);
  EXPECT_EQ(std::filesystem::last_write_time(bk::path8(path)), before);
}

// The imported drawing fills the view: a drawing far from what was shown
// before is not left as a speck in its middle.
TEST_F(Import, TheViewFitsTheImportedDrawing) {
  enter();
  line(-5000, -5000, 5000, 5000);
  FULL_Func();
  g_drop = 1;
  ASSERT_EQ(command(406), 1);
  float l[4], x0 = 0, y0 = 0, w = 0, h = 0;
  n_limgeo(&l[0], &l[1], &l[2], &l[3]);
  cg_inq_window(&x0, &y0, &w, &h);
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  const float dw = l[2] - l[0], dh = l[3] - l[1];
  EXPECT_GT(std::max(dw / w, dh / h), 0.5f) << "drawing " << dw << " x " << dh << ", view " << w << " x " << h;
  EXPECT_LE(x0, l[0]);
  EXPECT_LE(y0, l[1]);
}
