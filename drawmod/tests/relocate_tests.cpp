// Relocate's engine on small drawings: copies and moves by count and
// offset, rotation sense, mirroring, symbol groups, items made by the run
// never taken again, and the command's picks by clicks.
#include "geo_fixture.h"
#include "relocate.h"

using namespace geotest;

namespace {

const float kBoxX[5] = {-1, 51, 51, -1, -1}, kBoxY[5] = {-1, -1, 51, 51, -1};

// Live lines whose first end is (x, y).
int lines_from(float x, float y) {
  int n = 0;
  for (int i = 0; i < npgeo(); ++i) {
    if (n_inq_kodgm(i) <= 0 || n_inq_intgm(i) != GK_LINE) continue;
    float a, b, c, d;
    n_retln(i, &a, &b, &c, &d);
    if (std::fabs(a - x) < 1e-3 && std::fabs(b - y) < 1e-3) ++n;
  }
  return n;
}

}  // namespace

TEST_F(GeoTest, RelocateCopiesAndMovesByCountAndOffset) {
  enter();
  struct Case {
    const char* what;
    float copies;
    int keep;
    int lines;
    std::vector<float> at;  // x of the first end of each line expected
  };
  const Case cases[] = {
      {"copy once", 1, 1, 2, {0, 100}},
      {"move once", 1, 0, 1, {100}},
      {"copy three times", 3, 1, 4, {0, 100, 200, 300}},
      {"move with three: two copies, the source to the third place", 3, 0, 3, {100, 200, 300}},
      {"copies clamped to 1000", 5000, 1, 1001, {0, 100000}},
      {"copies below 1 taken as 1", 0, 1, 2, {0, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    n_geomet_free();
    free_undo();
    line(0, 0, 50, 50);
    line(200, 200, 250, 200);  // outside the box: never moved
    n_reloca(1, c.copies, c.keep, 0, 0, 0, 100, 0, kBoxX, kBoxY, 5);
    EXPECT_EQ(live(GK_LINE), c.lines + 1);
    for (float x : c.at) EXPECT_EQ(lines_from(x, 0), 1) << x;
    EXPECT_EQ(lines_from(200, 200), 1);
    // One undo takes the whole run back.
    n_undog(0);
    EXPECT_EQ(live(GK_LINE), 2);
    EXPECT_EQ(lines_from(0, 0), 1);
  }
}

TEST_F(GeoTest, RelocateNeverTakesWhatItMade) {
  enter();
  line(0, 0, 10, 0);
  // The copies land inside the area too; a later pass must not copy them.
  const float bx[5] = {-1, 100, 100, -1, -1}, by[5] = {-1, -1, 10, 10, -1};
  EXPECT_EQ(n_reloca(1, 3, 1, 0, 0, 0, 20, 0, bx, by, 5), 3);
  EXPECT_EQ(live(GK_LINE), 4);
}

TEST_F(GeoTest, RelocateRotatesCounterClockwiseForAPositiveAngle) {
  enter();
  line(10, 0, 20, 0);
  n_datapt1(0, 0, 1);  // at the centre: its copy would double it
  n_reloca(2, 1, 1, float(3.14159265 / 2), 0, 0, 0, 0, kBoxX, kBoxY, 5);
  EXPECT_GE(find_line(0, 10, 0, 20, 1e-3f), 0);
  EXPECT_EQ(live(GK_POINT), 1);
  // Move mode: the point at the centre stays where it is (moved onto itself).
  n_geomet_free();
  free_undo();
  n_datapt1(0, 0, 1);
  n_reloca(2, 1, 0, 1.0f, 0, 0, 0, 0, kBoxX, kBoxY, 5);
  EXPECT_EQ(live(GK_POINT), 1);
}

TEST_F(GeoTest, RelocateMirrorReversesPolylinesAndKeepsMarkers) {
  enter();
  const float s[6] = {10, 10, 20, 10, 20, 30};
  const int poly = n_datast1(s, 3, 1);
  ASSERT_GE(poly, 0);
  line(0, 0, 0, 40);  // on the mirror line: no copy of it
  const int arc = n_dataar1(5, 1, 30, 30, 35, 30, 25, 30, 1);
  ASSERT_GE(arc, 0);
  n_reloca(3, 1, 1, 0, 0, 0, 0, 1, kBoxX, kBoxY, 5);
  EXPECT_EQ(live(GK_LINE), 1);
  int mirrored = -1;
  for (int i = 0; i < npgeo(); ++i)
    if (i != poly && n_inq_kodgm(i) > 0 && n_inq_intgm(i) == GK_STRING) mirrored = i;
  ASSERT_GE(mirrored, 0);
  float x[3], y[3];
  ASSERT_EQ(n_retst(mirrored, x, y), 3);
  EXPECT_FLOAT_EQ(x[0], -20);
  EXPECT_FLOAT_EQ(y[0], 30);
  EXPECT_FLOAT_EQ(x[2], -10);
  // The mirrored arc: the upper half of the circle about (-30, 30), still
  // counter-clockwise, from the mirrored end to the mirrored start.
  int marc = -1;
  for (int i = 0; i < npgeo(); ++i)
    if (i != arc && n_inq_kodgm(i) > 0 && n_inq_intgm(i) == GK_ARC) marc = i;
  ASSERT_GE(marc, 0);
  float r, cx, cy, sx, sy, ex, ey;
  EXPECT_EQ(int(n_retar(marc, &r, &cx, &cy, &sx, &sy, &ex, &ey)), 1);
  EXPECT_FLOAT_EQ(cx, -30);
  EXPECT_FLOAT_EQ(sx, -25);
  EXPECT_FLOAT_EQ(ex, -35);
  // A mark path with an arc keeps its arc marker and (radius, direction) pair.
  n_geomet_free();
  free_undo();
  const float m[10] = {10, 10, 1e25f, 0, 5, 1, 15, 10, 20, 10};
  n_data_geomark1(0, m, 5, 1);
  n_reloca(1, 1, 1, 0, 0, 0, 5, 5, kBoxX, kBoxY, 5);
  const float* p = get_geo_items_g(npgeo() - 1);
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p[0], 15);
  EXPECT_TRUE(vx_is_arc_marker(p[2]));
  EXPECT_FLOAT_EQ(p[4], 5);
  EXPECT_FLOAT_EQ(p[5], 1);
  EXPECT_FLOAT_EQ(p[6], 20);
}

TEST_F(GeoTest, RelocateMovesASymbolGroupWhole) {
  enter();
  // A symbol inside the box with a member polyline reaching outside it,
  // then a polyline that is no member.
  n_data_symbol(3, 1, 10, 10, 1, 1, 1);
  const float member[4] = {10, 10, 200, 10};
  n_datast1(member, 2, 0);
  const float after[4] = {300, 300, 310, 300};
  n_datast1(after, 2, 1);
  const int before = live();
  n_reloca(1, 1, 0, 0, 0, 0, 5, 0, kBoxX, kBoxY, 5);
  EXPECT_EQ(live(), before);
  int sym = -1;
  for (int i = 0; i < npgeo(); ++i)
    if (n_inq_kodgm(i) > 0 && n_inq_intgm(i) == GK_SYMBOL) sym = i;
  ASSERT_GE(sym, 0);
  EXPECT_FLOAT_EQ(get_geo_items_g(sym)[2], 15);
  EXPECT_GE(find_line(15, 10, 205, 10, 1e-3f), 0);  // the member came along
  EXPECT_GE(find_line(300, 300, 310, 300, 1e-3f), 0);
}

TEST_F(GeoTest, RelocateByClicksAndCopiesClamped) {
  enter();
  cg_set_window(-100, -100, 500, 300);
  line(0, 0, 20, 0);
  drawmod::relocate_settings() = drawmod::RelocateSettings{};
  drawmod::relocate_settings().copy_mode = 1;
  drawmod::relocate_settings().copies = u"5";
  drawmod::set_relocate_runner([] { return 1; });  // the dialog's OK on these settings
  ASSERT_EQ(command(1001), 1);
  drawmod::set_relocate_runner(nullptr);
  click(0, 0);    // from
  click(0, 30);   // to
  click(-5, -5);  // box
  click(25, 5);
  EXPECT_EQ(live(GK_LINE), 6);
  EXPECT_GE(find_line(0, 150, 20, 150, 1e-2f), 0);
  // The picks start again after a run; Escape leaves them.
  EXPECT_EQ(act_get_cur_action_state(), KRN_ACT_POINT);
  EXPECT_EQ(point_submenu_enabled(), 0);
  key(27);
  EXPECT_EQ(point_submenu_enabled(), 1);
  EXPECT_EQ(drawmod::clamp_copies(u"0"), 1);
  EXPECT_EQ(drawmod::clamp_copies(u"5000"), 1000);
  EXPECT_EQ(drawmod::clamp_copies(u"abc"), 1);
}

// Undo while the relocate picks run takes the last pick back (the point
// picked again, a box's first corner); at the first pick it takes the last
// run back.
TEST_F(GeoTest, RelocateUndoTakesPicksBackThenTheRun) {
  enter();
  cg_set_window(-100, -100, 500, 300);
  line(0, 0, 20, 0);
  drawmod::relocate_settings() = drawmod::RelocateSettings{};
  drawmod::relocate_settings().copy_mode = 1;
  drawmod::relocate_settings().copies = u"1";
  drawmod::set_relocate_runner([] { return 1; });
  ASSERT_EQ(command(1001), 1);
  drawmod::set_relocate_runner(nullptr);
  click(0, 0);  // from
  key(26);
  EXPECT_EQ(act_get_cur_action_state(), KRN_ACT_POINT) << "the from point is picked again";
  click(0, 0);
  click(0, 30);   // to
  click(-5, -5);  // the box's first corner
  ASSERT_EQ(command(9015), 1);  // the Undo command
  EXPECT_EQ(act_get_cur_action_state(), KRN_ACT_BOX);
  key(26);
  EXPECT_EQ(act_get_cur_action_state(), KRN_ACT_GEO_POINT) << "the to point is picked again";
  EXPECT_EQ(live(GK_LINE), 1) << "the drawing is as it was";
  click(0, 40);
  click(-5, -5);
  click(25, 5);
  EXPECT_EQ(live(GK_LINE), 2);
  EXPECT_GE(find_line(0, 40, 20, 40, 1e-2f), 0);
  // The picks start again; Undo at the first pick takes the run back.
  key(26);
  EXPECT_EQ(live(GK_LINE), 1);
  EXPECT_EQ(act_get_cur_action_state(), KRN_ACT_POINT) << "the picks still run";
  key(27);
}

// Mirroring a mark or cut path about the y axis: its points mirrored, the
// arc marker kept with its radius and the arc's sense turned (its centre
// mirrored like a point), the bevel markers with their values unchanged.
TEST_F(GeoTest, RelocateMirrorKeepsArcAndBevelMarkers) {
  enter();
  const std::vector<float> path = {10, 10, FLARC, 0, 5, 1, 15, 10, 20, 10, BEVSTART, 45, 30, 10, BEVEND, 0, 40, 20};
  const std::vector<float> mirrored = {-10, 10, FLARC, 0, 5, -1, -15, 10, -20, 10, BEVSTART, 45, -30, 10, BEVEND, 0,
                                       -40, 20};
  struct Case {
    const char* what;
    int kind;
    int header;  // pairs before the path in the item
    int (*make)(const std::vector<float>&);
  };
  const Case cases[] = {
      {"part mark", GK_MARK, 0, [](const std::vector<float>& p) { return n_data_geomark1(0, p.data(), int(p.size() / 2), 1); }},
      // A mark of another type keeps its code and pen in the copy.
      {"mark of type 2", GK_MARK, 0,
       [](const std::vector<float>& p) { return n_data_geomark1(2, p.data(), int(p.size() / 2), 1); }},
      {"order mark", GK_ORDMARK, 0,
       [](const std::vector<float>& p) { return n_data_geomark1(1, p.data(), int(p.size() / 2), 1); }},
      {"part cut", GK_CUT, 2, [](const std::vector<float>& p) { return n_data_geocut1(0, p.data(), int(p.size() / 2), 1); }},
      {"order cut", GK_ORDCUT, 2,
       [](const std::vector<float>& p) { return n_data_geocut1(1, p.data(), int(p.size() / 2), 1); }},
      {"bevel cut", GK_BEVELCUT, 2,
       [](const std::vector<float>& p) {
         std::vector<float> h = {0, 0, 0, 2};  // its own header: code 14
         h.insert(h.end(), p.begin(), p.end());
         return n_data_bevelcut1(h.data(), int(h.size() / 2), 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    n_geomet_free();
    free_undo();
    const int source = c.make(path);
    ASSERT_GE(source, 0);
    const int code = n_inq_kodgm(source), pen = n_inq_pen(source);
    ASSERT_EQ(n_reloca(3, 1, 1, 0, 0, 0, 0, 1, kBoxX, kBoxY, 5), 1);
    const int made = npgeo() - 1;
    ASSERT_EQ(n_inq_intgm(made), c.kind);
    EXPECT_EQ(n_inq_kodgm(made), code);
    EXPECT_EQ(n_inq_pen(made), pen);
    const GEOITEM* it = n_get_geoitem(made);
    ASSERT_NE(it, nullptr);
    ASSERT_EQ(it->npts, c.header + int(mirrored.size() / 2));
    for (size_t k = 0; k < mirrored.size(); ++k)
      EXPECT_FLOAT_EQ(it->pts[2 * c.header + int(k)], mirrored[k]) << "pair " << k / 2;
    // The source stays as it was.
    const GEOITEM* src = n_get_geoitem(source);
    for (size_t k = 0; k < path.size(); ++k) EXPECT_FLOAT_EQ(src->pts[2 * c.header + int(k)], path[k]);
  }
  // A bevel mark (one point) is mirrored as a point.
  n_geomet_free();
  free_undo();
  const float mark[2] = {25, 25};
  ASSERT_GE(n_data_bmark1(mark, 1), 0);
  ASSERT_EQ(n_reloca(3, 1, 0, 0, 0, 0, 0, 1, kBoxX, kBoxY, 5), 1);
  EXPECT_EQ(live(GK_BEVELMARK), 1);
  const float* p = get_geo_items_g(npgeo() - 1);
  ASSERT_NE(p, nullptr);
  EXPECT_FLOAT_EQ(p[0], -25);
  EXPECT_FLOAT_EQ(p[1], 25);
}

// An item the store refuses to make again ends the run: what the run did so
// far is taken back and the user is told.
TEST_F(GeoTest, RelocateThatFailsHalfwayTakesItsStepBack) {
  enter();
  line(0, 0, 20, 0);
  const int t = text(10, 10, u"AB");
  ASSERT_GE(t, 0);
  n_get_geoitem(t)->reals[3] = 0.001f;  // a height the text creator refuses
  int count = 0, pos = 0;
  n_get_undo_ptrs(&count, &pos);
  EXPECT_EQ(n_reloca(1, 3, 0, 0, 0, 0, 100, 0, kBoxX, kBoxY, 5), -1);
  EXPECT_EQ(live(), 2);
  EXPECT_GE(find_line(0, 0, 20, 0), 0);
  EXPECT_GT(n_inq_kodgm(t), 0);
  int c2 = 0, p2 = 0;
  n_get_undo_ptrs(&c2, &p2);
  EXPECT_EQ(c2, count);
  EXPECT_EQ(p2, pos);
  EXPECT_TRUE(shown(9695));
}

// The drawing stays on the screen while the relocate picks are taken back
// and left: only the picks' own marks go.
TEST_F(GeoTest, RelocatePicksLeaveTheDrawingShown) {
  enter();
  cg_set_window(-100, -100, 500, 300);
  line(0, 0, 20, 0);
  line(0, 10, 20, 10);
  n_drogeo_w();
  const int before = drawing_items_shown();
  ASSERT_GT(before, 0);
  drawmod::relocate_settings() = drawmod::RelocateSettings{};
  drawmod::set_relocate_runner([] { return 1; });
  ASSERT_EQ(command(1001), 1);
  drawmod::set_relocate_runner(nullptr);
  click(0, 0);
  key(26);  // the from point taken back
  EXPECT_EQ(drawing_items_shown(), before);
  key(27);  // the picks left
  EXPECT_EQ(drawing_items_shown(), before);
}
