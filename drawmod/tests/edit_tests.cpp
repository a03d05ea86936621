// The editing commands on a small drawing: deletion by area and by pick,
// offset, stretch, trim, chain, scale and origin, each checked by what it
// leaves (lengths, ends, crossings) and undone by one Ctrl-Z.
#include "geo_fixture.h"

using namespace geotest;

namespace {

// Items inside, crossing and outside the square (0, 0)..(100, 100).
struct Fixture {
  int in_line, in_circle, in_text, in_string, cross_line, cross_arc, out_line, out_point;
};

Fixture drawing() {
  Fixture f{};
  f.in_line = line(10, 10, 20, 20);
  f.in_circle = circle(50, 50, 10);
  f.in_text = text(30, 70, u"AB");
  const float s[6] = {60, 10, 80, 10, 80, 30};
  f.in_string = n_datast1(s, 3, 1);
  f.cross_line = line(50, 80, 150, 80);
  f.cross_arc = n_dataar1(20, 1, 100, 40, 120, 40, 80, 40, 1);
  f.out_line = line(200, 200, 300, 200);
  f.out_point = n_datapt1(-50, -50, 1);
  return f;
}

bool alive(int i) { return n_inq_kodgm(i) > 0; }

}  // namespace

TEST_F(GeoTest, AreaDeleteTakesWhatItsModeSays) {
  enter();
  const float box[5][2] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}, {0, 0}};
  float bx[5], by[5];
  for (int k = 0; k < 5; ++k) bx[k] = box[k][0], by[k] = box[k][1];
  // A polygon outline of the same square, the other way round.
  const float px[5] = {0, 100, 100, 0, 0}, py[5] = {0, 0, 100, 100, 0};
  struct Case {
    int mode;
    bool inside, crossing, outside;  // deleted
  } table[] = {{1, true, true, false}, {2, true, true, false}, {3, false, false, true},
               {4, false, false, true}, {5, true, false, false}, {6, true, false, false}};
  for (const Case& c : table) {
    SCOPED_TRACE(c.mode);
    n_geomet_free();
    free_undo();
    const Fixture f = drawing();
    const bool polygon = c.mode % 2 == 0;
    const int gone = n_delgeo(c.mode, polygon ? px : bx, polygon ? py : by, 5);
    for (int i : {f.in_line, f.in_circle, f.in_text, f.in_string}) EXPECT_EQ(alive(i), !c.inside) << i;
    for (int i : {f.cross_line, f.cross_arc}) EXPECT_EQ(alive(i), !c.crossing) << i;
    for (int i : {f.out_line, f.out_point}) EXPECT_EQ(alive(i), !c.outside) << i;
    EXPECT_EQ(gone, (c.inside ? 4 : 0) + (c.crossing ? 2 : 0) + (c.outside ? 2 : 0));
    // One undo brings every deleted item back.
    n_undog(0);
    EXPECT_EQ(live(), 8);
  }
  // All points, everything; an outline of two points deletes nothing.
  EXPECT_EQ(n_delgeo(1, bx, by, 2), 0);
  EXPECT_EQ(n_delgeo(8, nullptr, nullptr, 0), 1);
  EXPECT_EQ(live(GK_POINT), 0);
  EXPECT_EQ(n_delgeo(13, nullptr, nullptr, 0), 7);
  EXPECT_EQ(live(), 0);
}

TEST_F(GeoTest, DeleteCommandsByClicks) {
  enter();
  const Fixture f = drawing();
  // In box: two corners; a crossing item goes with the inside ones.
  command(1501);
  click(-10, -10);
  click(110, 110);
  EXPECT_FALSE(alive(f.in_line));
  EXPECT_FALSE(alive(f.cross_line));
  EXPECT_TRUE(alive(f.out_line));
  key(26);
  EXPECT_EQ(live(), 8) << "one Ctrl-Z undoes the box delete";
  // A degenerate box deletes nothing; the command stays armed.
  click(-10, -10);
  click(-10, 110);
  EXPECT_EQ(live(), 8);
  // Only in polygon of three corners, ended with Enter.
  command(1506);
  click(-10, -10);
  click(250, -10);
  click(-10, 250);
  key(13);
  EXPECT_FALSE(alive(f.in_line));
  EXPECT_FALSE(alive(f.cross_arc)) << "the arc lies wholly inside the triangle";
  EXPECT_TRUE(alive(f.out_line)) << "it lies beyond the triangle's long side";
  key(26);
  // A polygon of two corners is never completed: nothing is deleted.
  command(1502);
  click(-10, -10);
  click(250, -10);
  key(13);
  EXPECT_EQ(live(), 8);
  act_cancel_task();
  // A point by its pick; a chain by one of its items.
  command(1507);
  click(-50, -50);
  EXPECT_FALSE(alive(f.out_point));
  rectangle(400, 0, 500, 100);
  const int before = live();
  command(1509);
  click(450, 0);
  EXPECT_EQ(live(), before - 4);
  key(26);
  EXPECT_EQ(live(), before) << "the chain comes back in one step";
}

TEST_F(GeoTest, DeleteAllAsksAndRearmsDeleteInBox) {
  enter();
  drawing();
  host().answers = {0};
  command(1510);
  EXPECT_EQ(live(), 8);
  EXPECT_EQ(gui_get_current_subfun_id(), 1501) << "delete in box is armed again";
  host().answers = {1};
  command(1510);
  EXPECT_EQ(live(), 0);
  command(1508);
  EXPECT_EQ(gui_get_current_subfun_id(), 1501);
}

TEST_F(GeoTest, OffsetAndStretchDefaultsFollowTheUnit) {
  struct Case {
    int mm;
    const char16_t *offset, *distance;
  } table[] = {{1, u"10", u"50"}, {0, u"0.5", u"2"}};
  for (const Case& c : table) {
    SCOPED_TRACE(c.mm);
    set_UserMilim(c.mm);
    drawmod::set_remembered_offset(0);
    enter();
    command(1006);
    GuiToolBar* bar = sessionMgr::GetDialogBarById(KRN_PRM_BAR);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->field(GuiBarItem::Edit, 1)->text, c.offset);
    command(2002);
    bar = sessionMgr::GetDialogBarById(KRN_PRM_BAR);
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->field(GuiBarItem::Edit, 1)->text, c.distance);
    leave();
  }
  // In inches an offset of 0.25 is offered again as 0.25.
  set_UserMilim(0);
  enter();
  line(0, 0, 100, 0);
  command(1006);
  prm_set_real_text(1, "Offset", u"0.25");
  click(50, 1);
  EXPECT_NEAR(drawmod::remembered_offset(), 6.35, 1e-3);
  command(1006);
  EXPECT_EQ(sessionMgr::GetDialogBarById(KRN_PRM_BAR)->field(GuiBarItem::Edit, 1)->text, u"0.25");
  // During a lesson the offset starts from the default again: not checked
  // here (no lesson runs); the default after a reset is.
  set_UserMilim(1);
}

TEST_F(GeoTest, OffsetStretchTrimAndChainEachUndoneByOneCtrlZ) {
  enter();
  // Offset: the parallel 10 away on the side of the click.
  line(0, 0, 100, 0);
  command(1006);
  click(50, 3);
  EXPECT_GE(find_line(0, 10, 100, 10), 0);
  key(26);
  EXPECT_LT(find_line(0, 10, 100, 10), 0);
  act_cancel_task();
  n_geomet_free();

  // Stretch in: the end nearer the click runs to the crossing beyond it.
  line(0, 0, 50, 0);
  line(100, -10, 100, 10);
  command(2001);
  click(45, 0);
  EXPECT_GE(find_line(0, 0, 100, 0), 0);
  key(26);
  EXPECT_GE(find_line(0, 0, 50, 0), 0);
  // Stretch elongate by the distance field.
  command(2002);
  prm_set_real_text(1, "Distance", u"20");
  click(45, 0);
  EXPECT_GE(find_line(0, 0, 70, 0), 0);
  key(26);
  act_cancel_task();
  n_geomet_free();

  // Trim: the piece between the crossings around the click goes.
  line(0, 0, 100, 0);
  line(30, -10, 30, 10);
  line(70, -10, 70, 10);
  const double before = total_length();
  krn_input_move(50, 0);
  command(9016);  // at the cursor
  EXPECT_NEAR(total_length(), before - 40, 1e-3);
  EXPECT_GE(find_line(0, 0, 30, 0), 0);
  EXPECT_GE(find_line(70, 0, 100, 0), 0);
  key(26);
  EXPECT_NEAR(total_length(), before, 1e-3);
  n_geomet_free();

  // Chain: four lines become one polyline of the same length.
  rectangle(0, 0, 100, 50);
  command(1007);
  click(50, 0);
  EXPECT_EQ(live(GK_LINE), 0);
  EXPECT_EQ(live(GK_STRING), 1);
  EXPECT_NEAR(total_length(), 300, 1e-3);
  key(26);
  EXPECT_EQ(live(GK_LINE), 4);
  EXPECT_EQ(live(GK_STRING), 0);
}

TEST_F(GeoTest, TrimInHatchingModeTakesLinesOnly) {
  enter();
  line(0, 0, 100, 0);
  const int arc = n_dataar1(20, 0, 50, 0, 70, 0, 70, 0, 1);
  set_sw_mode(1);
  const double before = total_length();
  EXPECT_EQ(trim_at_point(50, 20), 0) << "the circle is no line";
  EXPECT_TRUE(alive(arc));
  EXPECT_EQ(trim_at_point(50, 0), 1);
  EXPECT_NEAR(total_length(), before - 40, 1e-3);
  set_sw_mode(0);
  EXPECT_EQ(trim_at_point(50, 20), 1);
  EXPECT_FALSE(alive(arc));
}

TEST_F(GeoTest, ScaleRefusesCancelledAndNonPositiveFactors) {
  enter();
  line(0, 0, 100, 0);
  // Cancelled key-in: nothing.
  host().keyins.clear();
  command(1005);
  EXPECT_NEAR(total_length(), 100, 1e-4);
  for (const char16_t* f : {u"0", u"-2"}) {
    host().keyins = {f};
    host().shown.clear();
    command(1005);
    EXPECT_NEAR(total_length(), 100, 1e-4) << vxtest::u8(f);
    EXPECT_TRUE(shown(99889));
  }
  host().keyins = {u"2.5"};
  command(1005);
  EXPECT_NEAR(total_length(), 250, 1e-3);
  key(26);
  EXPECT_NEAR(total_length(), 100, 1e-4);
  EXPECT_GE(find_line(0, 0, 100, 0), 0);
}

TEST_F(GeoTest, OriginMovesTheDrawingToThePoint) {
  enter();
  line(10, 5, 110, 5);
  command(1004);
  click(10, 5);
  EXPECT_GE(find_line(0, 0, 100, 0), 0);
  key(26);
  EXPECT_GE(find_line(10, 5, 110, 5), 0);
  // The point follows the pick context: End Curve takes the line's end.
  command(1004);
  krn_set_current_context_id(2306);
  click(108, 6);
  EXPECT_GE(find_line(-100, 0, 0, 0), 0);
}

TEST_F(GeoTest, CreatorsMakeTheirKindsMarkTheDrawingAndKeepTheirUndoSteps) {
  enter();
  static const float pairs[6] = {0, 0, 50, 0, 50, 50};
  static const float xs[4] = {0, 10, 20, 30}, ys[4] = {0, 10, 0, 10};
  const float mark[2] = {5, 5};
  struct Case {
    const char* name;
    int (*make)(int draw, int undo);
    int kind;
  } table[] = {
      {"point", [](int d, int u) { return n_datapt(d, 1, 2, u); }, GK_POINT},
      {"line", [](int d, int u) { return n_dataln(d, 0, 0, 10, 0, u); }, GK_LINE},
      {"arc", [](int d, int u) { return n_dataar(d, 10, 1, 0, 0, 10, 0, 0, 10, u); }, GK_ARC},
      {"polyline", [](int d, int u) { return n_datast(d, pairs, 3, u); }, GK_STRING},
      {"polyline x, y", [](int d, int u) { return n_datast_2(d, xs, ys, 4, u); }, GK_STRING},
      {"bevel path", [](int d, int u) { return n_data_bevelcut(d, pairs, 3, u); }, GK_BEVELCUT},
      {"order text", [](int d, int u) { return n_data_ord_text(d, 0, 0, 0, 5, u"ORD", u); }, GK_ORDTEXT},
      {"part text", [](int d, int u) { return n_data_part_text(d, 0, 0, 0, 0, 5, 0, 0, u"P", u); }, GK_TEXT},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    n_geomet_free();
    free_undo();
    // Without the draw flag the display is left alone.
    set_disp_changed(0);
    const int quiet = c.make(0, 1);
    ASSERT_GE(quiet, 0);
    EXPECT_EQ(n_inq_intgm(quiet), c.kind);
    EXPECT_EQ(get_disp_changed(), 0);
    // With it the drawing shows the item at the next refresh; a second item
    // joined to the step (0) goes with it at one undo.
    const int a = c.make(1, 1);
    const int b = c.make(1, 0);
    ASSERT_GE(b, 0);
    EXPECT_NE(get_disp_changed(), 0);
    EXPECT_EQ(live(), 3);
    EXPECT_EQ(n_undog(0), 2);
    EXPECT_FALSE(alive(a));
    EXPECT_FALSE(alive(b));
    EXPECT_TRUE(alive(quiet));
  }
  // A mark point and a geometry mark path come with their own kinds.
  n_geomet_free();
  free_undo();
  EXPECT_GE(n_data_bmark(1, mark, 1), 0);
  EXPECT_GE(n_data_geomark(1, 1, pairs, 3, 1), 0);
  EXPECT_EQ(live(), 2);
  // Every step at once.
  EXPECT_EQ(n_undog(1), 2);
  EXPECT_EQ(live(), 0);
  EXPECT_EQ(n_undog(0), 0) << "nothing left to undo";
}

TEST_F(GeoTest, DeleteOneItemAndAnEmptyMarkedStep) {
  enter();
  const int l = line(0, 0, 10, 0);
  free_undo();
  // A gap's delete-and-redraw pair is one step: the delete opens it, the new
  // piece joins it.
  EXPECT_GT(n_delent(l, 1), 0);
  const int piece = n_dataln(1, 0, 0, 4, 0, 0);
  EXPECT_EQ(n_delent(l, 1), 0) << "a deleted item is not deleted twice";
  n_undog(0);
  EXPECT_TRUE(alive(l));
  EXPECT_FALSE(alive(piece));
  // A step opened by a mark names no item: undo passes over it.
  const int before = live();
  n_undo_mark(1);
  EXPECT_EQ(n_undog(0), 0);
  EXPECT_EQ(live(), before);
}

// The deletion of the item and its points are one step: one Ctrl-Z brings
// the item back and takes every point away.
TEST_F(GeoTest, BreakIntoPointsByPickIsOneStep) {
  enter();
  const float pairs[6] = {0, 0, 50, 0, 50, 50};
  n_datast1(pairs, 3, 1);
  line(200, 0, 300, 0);
  command(1008);
  click(25, 0);
  EXPECT_EQ(live(GK_STRING), 0);
  EXPECT_EQ(live(GK_POINT), 3);
  EXPECT_EQ(live(GK_LINE), 1) << "only the picked item";
  key(26);
  EXPECT_EQ(live(GK_STRING), 1);
  EXPECT_EQ(live(GK_POINT), 0);
  EXPECT_EQ(break_to_pts(find_line(200, 0, 300, 0)), 1);
  EXPECT_EQ(live(GK_POINT), 2);
  EXPECT_EQ(break_to_pts(npgeo()), 0) << "no such item";
}
