// Hatching of the plate skeleton on a fixture order (a 1000 x 500 plate,
// three placed 100 x 50 rectangles, one turned): the grid the first use
// draws, the pieces the second use keeps and the cutting-list records it
// writes, a grid line off the plate, Cancel giving the drawing back, and
// the pieces written as cuts through the G-code post and its interpreter.
#include "nc_test_util.h"
#include "geo_fixture.h"
#include "cutlist.h"
#include "hatch.h"
#include "order.h"
#include "ordervalues.h"
#include "ordlife.h"
#include "outlines.h"
#include "plates.h"

using namespace geotest;

namespace {

drawmod::HatchValues g_values;
int g_answer = 1;
int stub_hatch(drawmod::HatchValues& v) {
  v = g_values;
  return g_answer;
}

class Hatching : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    drawmod::set_hatch_runner(stub_hatch);
    g_values = {};
    g_answer = 1;
    enter();
    open_model(u"HM");
    rectangle(0, 0, 100, 50);
    SavePartState& s = drawmod::save_state();
    s.name = u"R";
    s.material = u"ST37";
    s.thickness = 8;
    drawmod::fill_default_attributes(s.attrs);
    int caller = 0;
    ASSERT_EQ(save_part_in_model(0, 0, 0, &caller), 0);
    n_geomet_free();
    jobmod::OrderValues v = jobmod::order_defaults(u"ST37", 8);
    v.name = u"HATCHORD";
    v.plateX = 1000;
    v.plateY = 500;
    v.plateMargin = 0;
    v.partOffset = 0;
    ASSERT_TRUE(jobmod::make_new_order(v));
    ASSERT_GE(jobmod::add_model_part(*mod_part(0), u"HM", 3), 0);
    place(100, 100, 0);
    place(400, 100, 0);
    place(700, 200, 90);
    ini_cutlst(0, 0, 0);
  }
  void TearDown() override {
    drawmod::set_hatch_runner(nullptr);
    set_sw_mode(0);
    cut_freect();
    GeoTest::TearDown();
  }
  static void place(float x, float y, float angle) {
    auto* p = new NPart;
    p->setLocin(1);
    p->setIn(x, y);
    p->setAngin(angle);
    ord_AddNestPart(p);
  }
  static std::vector<int> lines_x() {
    std::vector<int> xs;
    for (int i = 0; i < npgeo(); ++i)
      if (n_inq_kodgm(i) > 0 && n_inq_intgm(i) == GK_LINE) {
        float a, b, c, d;
        n_retln(i, &a, &b, &c, &d);
        xs.push_back(a == c ? int(std::lround(a)) : -int(std::lround(b)));
      }
    return xs;
  }
};

}  // namespace

TEST_F(Hatching, FirstUseDrawsSkeletonAndGrid) {
  struct Case {
    int x, y;
    std::vector<int> want;  // x of vertical lines, -y of horizontal ones
  } cases[] = {{1, 1, {}}, {3, 1, {333, 667}}, {1, 2, {-250}}, {2, 2, {500, -250}}};
  for (const auto& c : cases) {
    set_sw_mode(0);
    n_geomet_free();
    g_values.x_sections = c.x;
    g_values.y_sections = c.y;
    command(385);
    EXPECT_EQ(get_sw_mode(), 1);
    EXPECT_EQ(n_inq_intgm(0), GK_STRING) << "the plate outline first";
    EXPECT_EQ(live(GK_STRING), 4) << "plate and three parts";
    EXPECT_EQ(lines_x(), c.want) << c.x << " x " << c.y;
  }
}

TEST_F(Hatching, SecondUseKeepsPiecesOnThePlateOutsideThePartsAndWritesThem) {
  g_values.x_sections = 3;  // vertical lines at 333.3 and 666.7
  g_values.y_sections = 2;  // a horizontal one at 250
  command(385);
  // A line wholly off the plate gives nothing.
  n_dataln(1, 1200, -50, 1200, 600, 1);
  host().answers = {1};
  const int before = cut_inq_npct();
  command(385);
  EXPECT_EQ(get_sw_mode(), 0);
  // Records: the text block once, then one 15 … 16 sequence per piece.
  std::vector<int> codes;
  for (int i = before; i < cut_inq_npct(); ++i)
    if (cut_xct(i) == CUT23) codes.push_back(int(cut_yct(i)));
  int texts = 0, opens = 0, closes = 0;
  for (int c : codes) texts += c == CC_TEXT, opens += c == CC_PATH, closes += c == CC_PATH_END;
  EXPECT_EQ(texts, 1);
  EXPECT_EQ(opens, closes);
  // Yes: the pieces became the order's own cut lines.
  int ordcuts = 0;
  for (int j = 0; j < getCurOrder()->getNordgeo(); ++j)
    ordcuts += getCurOrder()->getOrdgeo(j)->intgm == GK_ORDCUT;
  EXPECT_EQ(ordcuts, opens);
  // The line at x 333.3 crosses nothing but the plate: one piece; 666.7
  // crosses the turned part (x 650 .. 700 for 90°? it is cut round it) —
  // every piece's midpoint lies on the plate and outside the parts.
  EXPECT_GE(opens, 4);
  int i = 0;
  for (; i < cut_inq_npct(); ++i)
    if (cut_xct(i) == CUT23 && int(cut_yct(i)) == CC_TEXT) break;
  ASSERT_LT(i + 5, cut_inq_npct());
  EXPECT_EQ(cut_xct(i + 2), float(u'H'));
  EXPECT_EQ(cut_yct(i + 2), float(u'A'));
  EXPECT_EQ(cut_xct(i + 5), float(u'N'));
  EXPECT_EQ(cut_yct(i + 5), float(u'G'));
  for (int k = 0; k < cut_inq_npct(); ++k) {
    if (!(cut_xct(k) == CUT23 && int(cut_yct(k)) == CC_PATH)) continue;
    const float mx = (cut_xct(k + 1) + cut_xct(k + 2)) / 2, my = (cut_yct(k + 1) + cut_yct(k + 2)) / 2;
    EXPECT_TRUE(mx >= 0 && mx <= 1000 && my >= 0 && my <= 500) << mx << ", " << my;
    const bool in_part = (mx > 100 && mx < 200 && my > 100 && my < 150) || (mx > 400 && mx < 500 && my > 100 && my < 150);
    EXPECT_FALSE(in_part) << mx << ", " << my;
  }
}

TEST_F(Hatching, CancelGivesTheDrawingBack) {
  rectangle(10, 10, 20, 20);
  g_answer = 2;
  command(385);
  EXPECT_EQ(get_sw_mode(), 0);
  EXPECT_EQ(live(GK_LINE), 4);
  EXPECT_EQ(live(GK_STRING), 0);
}

TEST_F(Hatching, WithoutAnOrderSaysSo) {
  order_free();
  command(385);
  EXPECT_TRUE(shown(99606));
  EXPECT_EQ(get_sw_mode(), 0);
}

TEST_F(Hatching, NoGivesTheOrderBackAsItWasOnFile) {
  ASSERT_EQ(wrorder(0, APP_GEOMETRY), WRORDER_WRITTEN);
  const int before = cut_inq_npct();
  g_values.x_sections = 3;
  command(385);
  host().answers = {0};
  command(385);
  EXPECT_EQ(get_sw_mode(), 0);
  ASSERT_TRUE(ord_is_order()) << "read again from its file";
  EXPECT_EQ(cut_inq_npct(), before) << "the cutting list as before the second use";
  EXPECT_EQ(live(GK_STRING), 4) << "the skeleton drawn again";
  EXPECT_EQ(live(GK_ORDCUT), 0);
}

namespace {
// Index of the first record (CUT23, code) from `from`, -1 none.
int find_code(int code, int from = 0) {
  for (int i = from; i < cut_inq_npct(); ++i)
    if (cut_xct(i) == CUT23 && int(cut_yct(i)) == code) return i;
  return -1;
}
}  // namespace

TEST_F(Hatching, TheListIsStartedAnewOrAppendedToWithOneHead) {
  struct Case {
    const char* name;
    bool long_list;  // more than 16 records before the second use
  } cases[] = {{"a short list is started anew", false}, {"a longer one is appended to", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set_sw_mode(0);
    n_geomet_free();
    ini_cutlst(5, 5, 0);
    if (c.long_list) {
      cut_chghed(2, 0, 400, 1);  // cut with two heads so far
      cut_listxy(CUT23, float(CC_PATH));
      for (int k = 0; k < 8; ++k) cut_listxy(float(10 + k), 480);
      cut_listxy(CUT23, float(CC_PATH_END));
    }
    const int before = cut_inq_npct();
    ASSERT_EQ(before > 16, c.long_list);
    std::vector<RealPoint> kept;
    for (int i = 0; i < before; ++i) kept.push_back({cut_xct(i), cut_yct(i)});
    g_values.x_sections = 3;
    g_values.y_sections = 1;
    command(385);
    host().answers = {1};
    command(385);
    const int text = find_code(CC_TEXT);
    ASSERT_GE(text, 0);
    EXPECT_EQ(find_code(CC_TEXT, text + 1), -1) << "the HATCHING block once";
    if (c.long_list) {
      // What was cut stays in front of the block.
      for (int i = 0; i < before; ++i)
        if (cut_xct(i) != kept[size_t(i)].x || cut_yct(i) != kept[size_t(i)].y) {
          // only the head record's values may change
          const int head = find_code(CC_HEAD);
          EXPECT_TRUE(head >= 0 && i > head && i < head + 3) << "record " << i;
        }
      EXPECT_GE(text, before);
    } else {
      EXPECT_EQ(text, 8) << "the prologue and then the block";
    }
    int heads = 0, below = 0;
    float dist = 0;
    cut_before_h(0, text, &heads, &below, &dist);
    EXPECT_EQ(heads, 1) << "the pieces are cut with one head";
    // One 15 ... 16 sequence per piece, each of two points.
    int pieces = 0;
    for (int i = find_code(CC_PATH, text); i >= 0; i = find_code(CC_PATH, i + 1)) {
      ++pieces;
      EXPECT_EQ(find_code(CC_PATH_END, i), i + 3);
    }
    EXPECT_GE(pieces, 2);
  }
}

TEST_F(Hatching, AnItemThatIsNoLineEndsTheRunAndAppendsNothing) {
  g_values.x_sections = 2;
  command(385);
  // A circle drawn after the section line: "No Lines!".
  circle(500, 250, 20);
  const int before = cut_inq_npct();
  host().answers = {1};
  command(385);
  EXPECT_EQ(get_sw_mode(), 0);
  EXPECT_EQ(find_code(CC_PATH, before), -1) << "no piece appended";
  EXPECT_EQ(npgeo(), 0);
}

TEST_F(Hatching, APlateOutlineOfManyPointsIsTakenWhole) {
  // More points than a fixed array of the outline would hold.
  std::vector<RealPoint> ring;
  const int n = 9000;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * M_PI * k / n;
    ring.push_back({float(500 + 400 * std::cos(a)), float(250 + 200 * std::sin(a))});
  }
  ring.push_back(ring.front());
  ord_setopl_p(ring.data(), int(ring.size()));
  n_geomet_free();
  const int i = plate_skeleton(0);
  ASSERT_GE(i, 0);
  const GEOITEM* g = n_get_geoitem(i);
  ASSERT_TRUE(g);
  EXPECT_GE(g->npts, n);
  float mn[2], mx[2];
  n_boxstr(g->pts, g->npts, g->intgm, mn, mx);
  EXPECT_NEAR(mn[0], 100, 0.5);
  EXPECT_NEAR(mx[0], 900, 0.5);
}

TEST_F(Hatching, PiecesAlreadyInTheListAreNotAppendedAgain) {
  g_values.x_sections = 3;
  g_values.y_sections = 2;
  command(385);
  host().answers = {1};
  command(385);
  const int first = cut_inq_npct();
  int paths = 0;
  for (int i = find_code(CC_PATH); i >= 0; i = find_code(CC_PATH, i + 1)) ++paths;
  ASSERT_GE(paths, 4);
  // The same grid once more: every piece starts where a listed one does.
  set_sw_mode(0);
  command(385);
  host().answers = {1};
  command(385);
  EXPECT_EQ(find_code(CC_PATH, first), -1) << "no piece written twice";
}

TEST_F(Hatching, ARemnantsHoleIsDrawnAloneAndGetsNoPiece) {
  PlateEntry e;
  e.outline = {{0, 0}, {1000, 0}, {1000, 500}, {0, 500}, {0, 0}};
  e.inner = {{{750, 350}, {750, 470}, {950, 470}, {950, 350}, {750, 350}}};
  const std::vector<RealPoint> plate = plates::nest_outline(e);
  ord_setopl_p(plate.data(), int(plate.size()));
  g_values.x_sections = 5;  // x 200, 400, 600, 800: 800 crosses the hole
  g_values.y_sections = 1;
  command(385);
  EXPECT_EQ(live(GK_STRING), 5) << "outline, hole and three parts";
  // The outline is drawn without the join to the hole: a closed ring of
  // five points.
  const GEOITEM* outline = n_get_geoitem(0);
  ASSERT_TRUE(outline);
  EXPECT_EQ(outline->npts, 5);
  host().answers = {1};
  command(385);
  int pieces = 0;
  for (int k = find_code(CC_PATH); k >= 0; k = find_code(CC_PATH, k + 1)) {
    ++pieces;
    const float mx = (cut_xct(k + 1) + cut_xct(k + 2)) / 2, my = (cut_yct(k + 1) + cut_yct(k + 2)) / 2;
    EXPECT_FALSE(mx > 750 && mx < 950 && my > 350 && my < 470) << "a piece in the hole at " << mx << ", " << my;
  }
  EXPECT_GE(pieces, 5);
}

// The pieces are cut: each is pierced, cut and the torch put off, like a
// remnant cut-off, never marked; the interpreter runs the program with the
// cutting list's lengths and one torch start per piece. The "HATCHING"
// block before them is the list's stop with its message.
TEST_F(Hatching, ThePiecesAreCutThroughTheGcodePost) {
  g_values.x_sections = 3;
  g_values.y_sections = 2;
  command(385);
  host().answers = {1};
  command(385);
  int pieces = 0;
  for (int i = find_code(CC_PATH); i >= 0; i = find_code(CC_PATH, i + 1)) ++pieces;
  ASSERT_GE(pieces, 4);
  nc::BuildOptions o;
  o.kerf = 1.5;
  o.default_feed = 2000;
  cutl::Reader r;
  const nc::Program prog = nc::build(r, o);
  EXPECT_EQ(nc::totals(prog).torch_starts, pieces);
  const std::string g = nc::emit(prog, nctest::shipped("GCODE"), u"HATCH");
  EXPECT_EQ(g.find("M8"), std::string::npos) << g;
  EXPECT_EQ(g.find("M9"), std::string::npos) << g;
  size_t stops = 0;
  for (size_t at = g.find("M0"); at != std::string::npos; at = g.find("M0", at + 1)) ++stops;
  EXPECT_EQ(stops, 1u);
  EXPECT_NE(g.find("M0 (MSG, HATCHING)"), std::string::npos) << g;
  if (!nctest::have_rs274()) {
    EXPECT_FALSE(nctest::in_ci()) << "rs274 is installed in CI";
    GTEST_SKIP() << "rs274 not installed";
  }
  const std::string file = vxtest::workspace() + "/hatch.ngc";
  vxtest::write_bytes(file, g);
  const nctest::Rs274 run = nctest::run_rs274(file);
  ASSERT_TRUE(run.ok) << run.output;
  EXPECT_EQ(run.tot.starts, pieces);
  nctest::expect_near(run.tot, nctest::list_totals(), "hatch pieces by the interpreter");
}

// The dialog's last line of instruction names the button the user sees:
// its tool tip reads "Hatching".
TEST(HatchingDialog, TheInstructionNamesTheHatchingButton) {
  const std::u16string line = GetVexoMessage(9779);
  EXPECT_NE(line.find(u"Hatching"), std::u16string::npos) << vxtest::u8(line);
  EXPECT_EQ(line.find(u"swarfing"), std::u16string::npos) << vxtest::u8(line);
}
