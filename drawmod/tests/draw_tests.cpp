// The drawing kit driven as a user drives it: a command, clicks in world
// coordinates (with the cursor moving between them), key-ins; each case is
// checked by the items it leaves and undone by one undo step.
#include "geo_fixture.h"
#include "ordervalues.h"
#include "order.h"

using namespace geotest;

namespace {

constexpr double kTol = 1e-3;

// The newest live item of a kind, -1 none.
int newest(int kind) {
  for (int i = npgeo() - 1; i >= 0; --i)
    if (n_inq_kodgm(i) > 0 && n_inq_intgm(i) == kind) return i;
  return -1;
}

struct Arc {
  float r, cx, cy, sx, sy, ex, ey;
  int dir;
};
Arc arc_of(int i) {
  Arc a{};
  a.dir = int(n_retar(i, &a.r, &a.cx, &a.cy, &a.sx, &a.sy, &a.ex, &a.ey));
  return a;
}

double dist_to_line(int i, float x, float y) {
  float x1, y1, x2, y2;
  n_retln(i, &x1, &y1, &x2, &y2);
  return std::fabs((x2 - x1) * (y1 - y) - (x1 - x) * (y2 - y1)) / std::hypot(x2 - x1, y2 - y1);
}

}  // namespace

TEST_F(GeoTest, EachDrawingCommandMakesItsItemAsOneUndoStep) {
  enter();
  struct Case {
    int command;
    std::vector<std::pair<float, float>> clicks;
    int kind, count;                    // items made
    std::vector<float> expect;          // line: x1 y1 x2 y2; arc: r cx cy sx sy ex ey; point: x y
  } table[] = {
      {1701, {{10, 10}, {110, 60}}, GK_LINE, 1, {10, 10, 110, 60}},
      {1702, {{10, 10}, {110, 60}}, GK_LINE, 1, {10, 10, 110, 10}},
      {1703, {{10, 10}, {110, 60}}, GK_LINE, 1, {10, 10, 10, 60}},
      {904, {{0, 100}, {200, 0}}, GK_LINE, 4, {0, 100, 0, 0}},
      {1301, {{50, 50}}, GK_ARC, 1, {10, 50, 50, 60, 50, 60, 50}},
      {1302, {{50, 50}, {50, 80}}, GK_ARC, 1, {30, 50, 50, 80, 50, 80, 50}},
      {1303, {{0, 0}, {10, 10}, {20, 0}}, GK_ARC, 1, {10, 10, 0, 0, 0, 20, 0}},
      {1304, {{0, 0}, {10, 0}, {0, 30}}, GK_ARC, 1, {10, 0, 0, 10, 0, 0, 10}},
      {1312, {{100, 50}, {140, 50}}, GK_ARC, 2, {10, 100, 50, 100, 60, 100, 40}},
      {1801, {{33, 44}}, GK_POINT, 1, {33, 44}},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.command);
    n_geomet_free();
    free_undo();
    ASSERT_EQ(command(c.command), 1);
    for (auto [x, y] : c.clicks) {
      krn_input_move(x + 3, y + 3);  // the rubber band follows the cursor
      click(x, y);
    }
    EXPECT_EQ(live(c.kind), c.count);
    const int i = newest(c.kind);
    ASSERT_GE(i, 0);
    if (c.kind == GK_LINE) {
      float v[4];
      n_retln(i, &v[0], &v[1], &v[2], &v[3]);
      for (int k = 0; k < 4; ++k) EXPECT_NEAR(v[k], c.expect[k], kTol) << k;
    } else if (c.kind == GK_ARC) {
      const Arc a = arc_of(i);
      const float v[7] = {a.r, a.cx, a.cy, a.sx, a.sy, a.ex, a.ey};
      for (int k = 0; k < 7; ++k) EXPECT_NEAR(v[k], c.expect[k], kTol) << k;
    } else {
      float x, y;
      n_retpt(i, &x, &y);
      EXPECT_NEAR(x, c.expect[0], kTol);
      EXPECT_NEAR(y, c.expect[1], kTol);
    }
    // The command waits for the next item; one undo takes the item back.
    EXPECT_EQ(act_get_cur_action_state(), KRN_ACT_DRAW_POINT);
    n_undog(0);
    EXPECT_EQ(live(), 0);
    key(27);
    EXPECT_EQ(act_get_cur_action_state(), -1);
  }
  // The slot is closed: two sides and two round ends, one step.
  n_geomet_free();
  free_undo();
  command(1312);
  click(100, 50);
  click(140, 50);
  EXPECT_EQ(live(GK_LINE), 2);
  EXPECT_NE(find_line(100, 40, 140, 40), -1);
  EXPECT_NE(find_line(140, 60, 100, 60), -1);
  EXPECT_NEAR(total_length(), 80 + 2 * 3.14159265 * 10, 1e-3);
}

TEST_F(GeoTest, EscapeOrRightButtonMidCommandLeavesNoPartialItem) {
  enter();
  for (int command_id : {1701, 904, 1303, 1312}) {
    SCOPED_TRACE(command_id);
    for (bool escape : {true, false}) {
      command(command_id);
      click(10, 10);
      krn_input_move(50, 40);
      if (escape)
        key(27);
      else
        click(50, 40, 3);
      EXPECT_EQ(live(), 0);
      EXPECT_EQ(act_get_cur_action_state(), -1);
    }
  }
  // Same points twice and three points on one line draw nothing, and say so.
  command(1701);
  click(10, 10);
  click(10, 10);
  EXPECT_TRUE(shown(99941));
  command(1303);
  click(0, 0);
  click(10, 0);
  click(20, 0);
  EXPECT_TRUE(shown(99942));
  EXPECT_EQ(live(), 0);
}

TEST_F(GeoTest, EveryPickModeSnapsThePointPicked) {
  enter();
  line(0, 0, 100, 0);
  line(50, -50, 50, 50);
  circle(150, 0, 20);
  n_datapt1(200, 200, 1);
  struct Case {
    int context;
    float cx, cy;  // the click
    float x, y;    // the point made
  } table[] = {
      {2301, 33, 44, 33, 44},  {2302, 98, 1, 100, 0},   {2304, 20, 1, 50, 0},  {2305, 170, 1, 150, 0},
      {2306, 95, 1, 100, 0},   {2307, 30, 2, 30, 0},    {2308, 201, 199, 200, 200},
      {2309, 52, 2, 50, 0},    {2311, 52, 3, 50, 0},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.context);
    command(c.context);
    command(1801);
    krn_input_move(c.cx, c.cy);  // the snap marker shows where the point goes
    click(c.cx, c.cy);
    const int i = newest(GK_POINT);
    float x = 0, y = 0;
    n_retpt(i, &x, &y);
    EXPECT_NEAR(x, c.x, kTol);
    EXPECT_NEAR(y, c.y, kTol);
    n_undog(0);
    key(27);
  }
  // Key-in and delta take millimetres or inches as the unit flag says.
  struct KeyCase {
    int milim;
    std::u16string x, y, dx, dy;
    float ex, ey, edx, edy;
  } keys[] = {{1, u"12", u"34", u"10", u"-4", 12, 34, 22, 30},
              {0, u"1", u"2", u"0.5", u"0", float(25.4000998), float(50.8001997), float(38.1001497),
               float(50.8001997)}};
  for (const KeyCase& k : keys) {
    SCOPED_TRACE(k.milim);
    set_UserMilim(k.milim);
    command(2303);
    command(1701);
    host().keyins = {k.x, k.y};
    click(0, 0);
    command(2310);
    host().keyins = {k.dx, k.dy};
    click(0, 0);
    const int i = newest(GK_LINE);
    float v[4];
    n_retln(i, &v[0], &v[1], &v[2], &v[3]);
    EXPECT_NEAR(v[0], k.ex, kTol);
    EXPECT_NEAR(v[1], k.ey, kTol);
    EXPECT_NEAR(v[2], k.edx, kTol);
    EXPECT_NEAR(v[3], k.edy, kTol);
    n_undog(0);
    key(27);
  }
  set_UserMilim(1);
  // A cancelled key-in picks nothing.
  command(2303);
  command(1801);
  host().keyins.clear();
  click(5, 5);
  EXPECT_EQ(live(GK_POINT), 1);
  key(27);
}

TEST_F(GeoTest, FilletsAreTangentAndOneStep) {
  enter();
  struct Case {
    const char* what;
    void (*draw)();
    float p1x, p1y, p2x, p2y;  // the picks, on the parts that stay
  } table[] = {
      {"line-line", [] { n_dataln1(0, 0, 100, 0, 1); n_dataln1(0, 0, 0, 100, 1); }, 50, 0, 0, 50},
      {"line-arc", [] { n_dataln1(-100, 0, 100, 0, 1); n_dataar1(30, 1, 0, 40, -30, 40, 30, 40, 1); }, 80, 0, 21.2f, 18.8f},
      {"arc-arc", [] { n_dataar1(30, 1, 0, 0, 0, -30, 0, 30, 1); n_dataar1(30, 1, 70, 0, 70, 30, 70, -30, 1); }, 21.2f, 21.2f, 48.8f, 21.2f},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.what);
    n_geomet_free();
    free_undo();
    c.draw();
    const int before = live();
    command(1401);
    prm_set_real_text(1, "Radius", u"5");
    click(c.p1x, c.p1y);
    click(c.p2x, c.p2y);
    const int f = newest(GK_ARC);
    ASSERT_GE(f, 0);
    const Arc a = arc_of(f);
    EXPECT_NEAR(a.r, 5, kTol);
    // Tangent: the fillet's centre lies its radius from each item (lines)
    // or the sum/difference of radii from each circle's centre (arcs).
    for (int i = 0; i < npgeo(); ++i) {
      if (n_inq_kodgm(i) <= 0 || i == f) continue;
      if (n_inq_intgm(i) == GK_LINE) {
        EXPECT_NEAR(dist_to_line(i, a.cx, a.cy), 5, kTol);
      } else if (n_inq_intgm(i) == GK_ARC) {
        const Arc o = arc_of(i);
        const double d = std::hypot(o.cx - a.cx, o.cy - a.cy);
        EXPECT_TRUE(std::fabs(d - (o.r + 5)) < kTol || std::fabs(d - std::fabs(o.r - 5)) < kTol) << d;
      }
    }
    EXPECT_GT(live(), before - 1);
    // One undo: the two items as they were, no fillet.
    n_undog(0);
    EXPECT_EQ(live(), before);
    EXPECT_EQ(live(GK_ARC), c.draw == table[0].draw ? 0 : (c.p1x == 80 ? 1 : 2));
    key(27);
  }
  // Too big a radius changes nothing and says so.
  n_geomet_free();
  free_undo();
  n_dataln1(0, 0, 10, 0, 1);
  n_dataln1(0, 0, 0, 10, 1);
  command(1401);
  prm_set_real_text(1, "Radius", u"500");
  click(5, 0);
  click(0, 5);
  EXPECT_TRUE(shown(99944));
  EXPECT_EQ(live(), 2);
}

TEST_F(GeoTest, VerifyShowsCoordinatesDistanceRadiusAndLength) {
  enter();
  circle(50, 50, 20);
  line(0, 0, 30, 40);
  command(7002);
  click(12, 34);
  EXPECT_TRUE(host().saw(u"X 12.000  Y 34.000"));
  key(27);
  command(7003);
  click(0, 0);
  click(30, 40);
  EXPECT_TRUE(host().saw(u"50.000"));
  key(27);
  command(7004);
  click(70, 50);
  EXPECT_TRUE(host().saw(u" 20.000  X 50.000  Y 50.000"));
  key(27);
  set_UserMilim(0);
  command(7005);
  click(15, 20);
  EXPECT_TRUE(host().saw(u" 1.9685"));  // 50 mm in inches
  set_UserMilim(1);
}

// A user draws a 200 x 100 plate with four R10 corners, a 30 mm hole and a
// slot by commands and clicks, saves it as a part and adds it to an order.
TEST_F(GeoTest, RoadDrawAPlateByClicksSaveItAndOrderIt) {
  enter();
  open_model(u"DRAWN");
  command(904);
  click(0, 0);
  click(200, 100);
  key(27);
  command(1401);
  prm_set_real_text(1, "Radius", u"10");
  const float corners[4][4] = {{50, 0, 0, 50}, {150, 0, 200, 50}, {200, 50, 150, 100}, {50, 100, 0, 50}};
  for (const auto& p : corners) {
    click(p[0], p[1]);
    click(p[2], p[3]);
  }
  key(27);
  EXPECT_EQ(live(GK_ARC), 4);
  command(1301);
  prm_set_real_text(1, "Radius", u"15");
  click(50, 50);
  key(27);
  command(1312);
  prm_set_real_text(1, "Radius", u"10");
  click(120, 50);
  click(160, 50);
  key(27);
  EXPECT_EQ(live(GK_ARC), 7);
  EXPECT_EQ(live(GK_LINE), 6);
  set_part_nameTB(u"PLATE200");
  drawmod::set_save_part_runner([] {
    SavePartState& s = drawmod::save_state();
    wchar16 name[65];
    get_part_nameTB(name);
    s.name = name;
    s.material = u"ST37";
    s.thickness = 10;
    s.quantity = 2;
    return 1;
  });
  host().answers = {0};
  command(701);
  model_free();
  ASSERT_EQ(n_rmodel(u"DRAWN", APP_GEOMETRY), 0);
  const int pi = mod_part_number(u"PLATE200");
  ASSERT_GE(pi, 0);
  const ModelPart* p = mod_part(pi);
  ASSERT_EQ(p->getContourCount(), 3);
  const double pi_ = 3.14159265358979;
  const PartInternal* outer = p->getContour(0);
  EXPECT_NEAR(geo_clock(outer->points().data(), outer->getInternalSize()), 20000 - 4 * (100 - 25 * pi_), 1);
  jobmod::OrderValues v = jobmod::order_defaults(u"ST37", 10);
  v.name = u"DRAWNORDER";
  ASSERT_TRUE(jobmod::make_new_order(v));
  const int u = jobmod::add_model_part(*p, u"DRAWN", 2);
  ASSERT_GE(u, 0);
  UPart* up = ord_spart(u + 1);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->getUPartNinterns(), 3);  // the outer contour and two holes
}
