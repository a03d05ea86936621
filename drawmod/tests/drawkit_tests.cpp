// The drawing kit's lines, circles and arcs, corners and points, driven as a
// user drives them: a small drawing, a command, its fields typed, clicks in
// world coordinates. Each case is checked by every live item it leaves and
// taken back whole by one undo step.
#include <functional>

#include "geo_fixture.h"

using namespace geotest;

namespace {

constexpr float kTol = 2e-3f;

// An item the drawing should hold: a line (x1 y1 x2 y2, either way round),
// an arc (r cx cy sx sy ex ey; a circle's start and end are not compared) or
// a point (x y).
struct Want {
  int kind;
  std::vector<double> v;
};

bool near(double a, double b) { return std::fabs(a - b) <= kTol; }

bool holds(const Want& w) {
  for (int i = 0; i < npgeo(); ++i) {
    if (n_inq_kodgm(i) <= 0 || n_inq_intgm(i) != w.kind) continue;
    if (w.kind == GK_LINE) {
      float a, b, c, d;
      n_retln(i, &a, &b, &c, &d);
      if ((near(a, w.v[0]) && near(b, w.v[1]) && near(c, w.v[2]) && near(d, w.v[3])) ||
          (near(a, w.v[2]) && near(b, w.v[3]) && near(c, w.v[0]) && near(d, w.v[1])))
        return true;
    } else if (w.kind == GK_ARC) {
      float r, cx, cy, sx, sy, ex, ey;
      const int dir = int(n_retar(i, &r, &cx, &cy, &sx, &sy, &ex, &ey));
      if (!near(r, w.v[0]) || !near(cx, w.v[1]) || !near(cy, w.v[2])) continue;
      if (w.v.size() < 7) {
        if (dir == 0) return true;
        continue;
      }
      if (near(sx, w.v[3]) && near(sy, w.v[4]) && near(ex, w.v[5]) && near(ey, w.v[6])) return true;
      if (near(sx, w.v[5]) && near(sy, w.v[6]) && near(ex, w.v[3]) && near(ey, w.v[4]) && dir != 0) return true;
    } else {
      float x, y;
      n_retpt(i, &x, &y);
      if (near(x, w.v[0]) && near(y, w.v[1])) return true;
    }
  }
  return false;
}

std::string dump() {
  std::string s;
  for (int i = 0; i < npgeo(); ++i) {
    if (n_inq_kodgm(i) <= 0) continue;
    char b[200];
    if (n_inq_intgm(i) == GK_LINE) {
      float v[4];
      n_retln(i, &v[0], &v[1], &v[2], &v[3]);
      snprintf(b, sizeof b, "line %g %g %g %g\n", v[0], v[1], v[2], v[3]);
    } else if (n_inq_intgm(i) == GK_ARC) {
      float v[7];
      const int d = int(n_retar(i, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]));
      snprintf(b, sizeof b, "arc r %g c %g %g s %g %g e %g %g dir %d\n", v[0], v[1], v[2], v[3], v[4], v[5], v[6], d);
    } else {
      float x, y;
      n_retpt(i, &x, &y);
      snprintf(b, sizeof b, "kind %d %g %g\n", n_inq_intgm(i), x, y);
    }
    s += b;
  }
  return s;
}

void lines_xy() {
  line(0, 0, 100, 0);
  line(0, 0, 0, 100);
}

}  // namespace

TEST_F(GeoTest, EveryDrawingCommandMakesWhatItsTableSaysInOneUndoStep) {
  enter();
  const double s30 = 0.5, c30 = std::sqrt(3.0) / 2, t = 100 * c30 + 50 * s30;
  const double h = std::sqrt(400.0 - 100.0);  // two points 20 apart on a radius 20
  struct Case {
    int command;
    std::function<void()> drawing;
    std::vector<std::pair<const char*, const char16_t*>> fields;
    std::vector<std::pair<float, float>> clicks;
    std::vector<Want> want;  // every live item after the command
  } table[] = {
      // Lines.
      {1704, nullptr, {{"Angle", u"30"}}, {{0, 0}, {100, 50}}, {{GK_LINE, {0, 0, t * c30, t * s30}}}},
      {1705, [] { line(0, 0, 100, 0); }, {{"Distance", u"10"}}, {{50, 0}, {50, 30}},
       {{GK_LINE, {0, 0, 100, 0}}, {GK_LINE, {0, 10, 100, 10}}}},
      {1705, [] { line(0, 0, 100, 0); }, {{"Distance", u"10"}}, {{50, 0}, {50, -3}},
       {{GK_LINE, {0, 0, 100, 0}}, {GK_LINE, {0, -10, 100, -10}}}},
      {1706, [] { line(0, 0, 100, 0); }, {}, {{30, 40}, {80, 0}}, {{GK_LINE, {0, 0, 100, 0}}, {GK_LINE, {30, 40, 30, 0}}}},
      {1706, [] { circle(100, 100, 20); }, {}, {{100, 0}, {120, 100}}, {{GK_ARC, {20, 100, 100}}, {GK_LINE, {100, 0, 100, 80}}}},
      {1707, [] { circle(0, 0, 10); }, {}, {{20, 0}, {5, 8.66f}},
       {{GK_ARC, {10, 0, 0}}, {GK_LINE, {20, 0, 5, 10 * c30}}}},
      {1708, [] { circle(0, 0, 10); circle(50, 0, 10); }, {}, {{0, 10}, {50, 10}},
       {{GK_ARC, {10, 0, 0}}, {GK_ARC, {10, 50, 0}}, {GK_LINE, {0, 10, 50, 10}}}},
      {1708, [] { circle(0, 0, 10); circle(50, 0, 10); }, {}, {{8, 6}, {42, -6}},  // the crossing tangent
       {{GK_ARC, {10, 0, 0}}, {GK_ARC, {10, 50, 0}}, {GK_LINE, {4, 9.1652, 46, -9.1652}}}},
      {1709, lines_xy, {}, {{50, 0}, {0, 50}},
       {{GK_LINE, {0, 0, 100, 0}}, {GK_LINE, {0, 0, 0, 100}}, {GK_LINE, {0, 0, 50 / std::sqrt(2.0), 50 / std::sqrt(2.0)}}}},
      {1710, nullptr, {}, {{0, 0}, {10, 0}, {10, 10}}, {{GK_LINE, {0, 0, 10, 0}}, {GK_LINE, {10, 0, 10, 10}}}},
      {1711, nullptr, {{"Length", u"50"}, {"Angle", u"90"}}, {{5, 5}}, {{GK_LINE, {5, 5, 5, 55}}}},
      {1712, [] { circle(0, 0, 5); circle(40, 30, 5); }, {}, {{5, 0}, {45, 30}},
       {{GK_ARC, {5, 0, 0}}, {GK_ARC, {5, 40, 30}}, {GK_LINE, {0, 0, 40, 30}}}},
      {1713, [] { line(0, 0, 100, 0); }, {{"Angle", u"90"}}, {{50, 0}, {20, 20}, {25, 60}},
       {{GK_LINE, {0, 0, 100, 0}}, {GK_LINE, {20, 20, 20, 60}}}},
      {1714, nullptr, {}, {{0, 0}, {0, 50}}, {{GK_LINE, {0, 0, 0, 50}}}},
      // Circles and arcs.
      {1305, nullptr, {}, {{0, 0}, {20, 0}}, {{GK_ARC, {10, 10, 0}}}},
      {1306, nullptr, {}, {{0, 10}, {10, 0}, {0, -10}}, {{GK_ARC, {10, 0, 0}}}},
      {1307, nullptr, {{"Radius", u"20"}}, {{0, 0}, {20, 0}, {10, 10}}, {{GK_ARC, {20, 10, -h, 0, 0, 20, 0}}}},
      {1307, nullptr, {{"Radius", u"20"}}, {{0, 0}, {20, 0}, {10, 30}}, {{GK_ARC, {20, 10, h, 0, 0, 20, 0}}}},
      {1308, lines_xy, {{"Radius", u"5"}}, {{50, 0}, {0, 50}}, {{GK_LINE, {0, 0, 100, 0}}, {GK_LINE, {0, 0, 0, 100}}, {GK_ARC, {5, 5, 5}}}},
      {1308, [] { line(-50, 0, 50, 0); circle(0, 30, 20); }, {{"Radius", u"10"}}, {{30, 0}, {15, 17}},
       {{GK_LINE, {-50, 0, 50, 0}}, {GK_ARC, {20, 0, 30}}, {GK_ARC, {10, std::sqrt(500.0), 10}}}},
      {1309, [] { line(0, 0, 30, 0); line(30, 0, 0, 40); line(0, 40, 0, 0); }, {}, {{15, 0}, {15, 20}, {0, 20}},
       {{GK_LINE, {0, 0, 30, 0}}, {GK_LINE, {30, 0, 0, 40}}, {GK_LINE, {0, 40, 0, 0}}, {GK_ARC, {10, 10, 10}}}},
      {1310, [] { circle(0, 0, 10); }, {{"Distance", u"5"}}, {{10, 0}}, {{GK_ARC, {10, 0, 0}}, {GK_ARC, {15, 0, 0}}}},
      {1310, [] { circle(0, 0, 10); }, {{"Distance", u"-4"}}, {{10, 0}}, {{GK_ARC, {10, 0, 0}}, {GK_ARC, {6, 0, 0}}}},
      {1311, [] { line(0, 0, 50, 0); }, {}, {{45, 0}, {50, 20}}, {{GK_LINE, {0, 0, 50, 0}}, {GK_ARC, {10, 50, 10, 50, 0, 50, 20}}}},
      {1313, nullptr, {{"Diameter", u"30"}}, {{5, 5}}, {{GK_ARC, {15, 5, 5}}}},
      {1314, nullptr, {{"Radius", u"10"}, {"StartAngle", u"0"}, {"EndAngle", u"90"}}, {{0, 0}},
       {{GK_ARC, {10, 0, 0, 10, 0, 0, 10}}}},
      // Corners: the two lines picked on the parts that stay.
      {1402, lines_xy, {{"Distance", u"10"}, {"Distance2", u"20"}}, {{50, 0}, {0, 50}},
       {{GK_LINE, {10, 0, 100, 0}}, {GK_LINE, {0, 20, 0, 100}}, {GK_LINE, {10, 0, 0, 20}}}},
      {1403, lines_xy, {{"Distance", u"10"}, {"Angle", u"45"}}, {{50, 0}, {0, 50}},
       {{GK_LINE, {10, 0, 100, 0}}, {GK_LINE, {0, 10, 0, 100}}, {GK_LINE, {10, 0, 0, 10}}}},
      {1404, [] { line(10, 0, 100, 0); line(0, -20, 0, 100); }, {}, {{50, 0}, {0, 50}},
       {{GK_LINE, {0, 0, 100, 0}}, {GK_LINE, {0, 0, 0, 100}}}},
      {1405, lines_xy, {{"Radius", u"5"}}, {{50, 0}, {0, 50}},
       {{GK_LINE, {5, 0, 100, 0}}, {GK_LINE, {0, 5, 0, 100}}, {GK_ARC, {5, 0, 0, 5, 0, 0, 5}}}},
      // Fillet against a whole circle: the line is cut, the circle stays.
      {1401, [] { line(-100, 0, 100, 0); circle(0, 30, 20); }, {{"Radius", u"10"}}, {{60, 0}, {14.9f, 16.7f}},
       {{GK_LINE, {std::sqrt(500.0), 0, 100, 0}}, {GK_ARC, {20, 0, 30}},
        {GK_ARC, {10, std::sqrt(500.0), 10, std::sqrt(500.0), 0, std::sqrt(500.0) * 2 / 3, 30 - 20 * 2 / 3.0}}}},
      // Points.
      {1802, [] { line(0, 0, 100, 0); }, {{"Distance", u"30"}}, {{10, 0}}, {{GK_LINE, {0, 0, 100, 0}}, {GK_POINT, {30, 0}}}},
      {1803, [] { line(0, 0, 100, 0); }, {{"Number", u"4"}}, {{50, 0}},
       {{GK_LINE, {0, 0, 100, 0}}, {GK_POINT, {0, 0}}, {GK_POINT, {25, 0}}, {GK_POINT, {50, 0}}, {GK_POINT, {75, 0}}, {GK_POINT, {100, 0}}}},
      {1803, [] { circle(0, 0, 10); }, {{"Number", u"4"}}, {{0, 10}},
       {{GK_ARC, {10, 0, 0}}, {GK_POINT, {10, 0}}, {GK_POINT, {0, 10}}, {GK_POINT, {-10, 0}}, {GK_POINT, {0, -10}}}},
      {1804, [] { line(-20, 0, 20, 0); circle(0, 0, 10); }, {}, {{-15, 0}, {0, 10}},
       {{GK_LINE, {-20, 0, 20, 0}}, {GK_ARC, {10, 0, 0}}, {GK_POINT, {10, 0}}, {GK_POINT, {-10, 0}}}},
      {1805, [] { circle(3, 4, 5); }, {}, {{8, 4}}, {{GK_ARC, {5, 3, 4}}, {GK_POINT, {3, 4}}}},
      {1806, [] { line(0, 0, 10, 0); }, {}, {{5, 0}}, {{GK_LINE, {0, 0, 10, 0}}, {GK_POINT, {0, 0}}, {GK_POINT, {10, 0}}}},
      {1807, [] { line(0, 0, 10, 0); }, {}, {{3, 0}}, {{GK_LINE, {0, 0, 10, 0}}, {GK_POINT, {5, 0}}}},
      {1808, nullptr, {{"Number", u"3"}}, {{0, 0}, {10, 0}}, {{GK_POINT, {0, 0}}, {GK_POINT, {5, 0}}, {GK_POINT, {10, 0}}}},
      {1812, nullptr, {}, {{7, 8}}, {{GK_POINT, {7, 8}}}},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.command);
    n_geomet_free();
    free_undo();
    if (c.drawing) c.drawing();
    const int before = live();
    const double length_before = total_length();
    ASSERT_EQ(command(c.command), 1);
    EXPECT_NE(act_get_cur_action_state(), -1) << "the command waits for its first pick";
    for (auto [name, text] : c.fields) EXPECT_EQ(prm_set_real_text(1, name, text), 1) << name;
    for (auto [x, y] : c.clicks) {
      krn_input_move(x + 2, y + 3);  // the rubber band follows the cursor
      click(x, y);
    }
    EXPECT_EQ(live(), int(c.want.size())) << dump();
    for (const Want& w : c.want) EXPECT_TRUE(holds(w)) << ::testing::PrintToString(w.v) << "\n" << dump();
    // The command waits for the next item; one undo takes this one back.
    EXPECT_NE(act_get_cur_action_state(), -1);
    key(27);
    EXPECT_EQ(act_get_cur_action_state(), -1);
    n_undog(0);
    if (c.command != 1710) {  // a chain of lines is a step per line
      EXPECT_EQ(live(), before) << dump();
      EXPECT_NEAR(total_length(), length_before, 1e-3);
    }
  }
}

TEST_F(GeoTest, DrawingCommandsRefuseWhatDoesNotFitAndSaySo) {
  enter();
  struct Case {
    int command;
    std::function<void()> drawing;
    std::vector<std::pair<float, float>> clicks;
    long message;
  } table[] = {
      {1705, [] { circle(0, 0, 10); }, {{10, 0}, {30, 30}}, 99979},           // parallel to a circle
      {1707, [] { circle(0, 0, 10); }, {{5, 0}, {10, 0}}, 99980},             // tangent from inside
      {1709, [] { line(0, 0, 100, 0); line(0, 10, 100, 10); }, {{50, 0}, {50, 10}}, 99980},  // parallel lines
      {1306, nullptr, {{0, 0}, {10, 0}, {20, 0}}, 99942},
      {1307, nullptr, {{0, 0}, {100, 0}, {50, 10}}, 99942},                    // radius 10 cannot span 100
      {1309, [] { line(0, 0, 100, 0); line(0, 10, 100, 10); line(0, 20, 100, 20); }, {{50, 0}, {50, 10}, {50, 20}}, 99981},
      {1402, [] { line(0, 0, 100, 0); circle(0, 50, 10); }, {{50, 0}, {10, 50}}, 99987},
      {1404, [] { line(0, 0, 100, 0); line(0, 10, 100, 10); }, {{50, 0}, {50, 10}}, 99944},
      {1804, [] { line(0, 0, 100, 0); line(0, 10, 100, 10); }, {{50, 0}, {50, 10}}, 99986},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.command);
    n_geomet_free();
    free_undo();
    host().shown.clear();
    if (c.drawing) c.drawing();
    const int before = live();
    command(c.command);
    for (auto [x, y] : c.clicks) click(x, y);
    EXPECT_TRUE(shown(c.message)) << dump();
    // In a box: the next prompt on the status line would hide it at once.
    bool boxed = false;
    for (const auto& m : host().shown) boxed |= m.level >= 1 && m.text == GetVexoMessage(c.message);
    EXPECT_TRUE(boxed);
    EXPECT_EQ(live(), before) << dump();
    key(27);
  }
}

TEST_F(GeoTest, TheRunningCommandsGroupIsOneBarAway) {
  enter();
  command(1704);
  GuiToolBar* b = sessionMgr::GetToolBarById(13);
  ASSERT_TRUE(b);
  for (int id = 1701; id <= 1714; ++id) EXPECT_TRUE(b->holds(id)) << id;
  command(1308);
  b = sessionMgr::GetToolBarById(13);
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->holds(1314));
  EXPECT_FALSE(b->holds(1701));
  // Every button of the group has its text.
  for (auto [first, last] : {std::pair{1701, 1714}, {1301, 1314}, {1401, 1405}, {1801, 1808}, {1901, 1903}, {951, 953}, {7002, 7006}})
    for (int id = first; id <= last; ++id) {
      std::u16string t;
      EXPECT_TRUE(krn::menu_texts().text(u"$$STRINGS", bk::format("%d", id), t) && !t.empty()) << id;
    }
  command(904);
  EXPECT_EQ(sessionMgr::GetToolBarById(13), nullptr);
}

namespace {

// The points of the newest polyline.
std::vector<std::pair<float, float>> newest_string() {
  for (int i = npgeo() - 1; i >= 0; --i)
    if (n_inq_kodgm(i) > 0 && n_inq_intgm(i) == GK_STRING) {
      const int n = n_ret_len_st(i);
      std::vector<float> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
      n_retst(i, x.data(), y.data());
      std::vector<std::pair<float, float>> p;
      for (int k = 0; k < n; ++k) p.push_back({x[size_t(k)], y[size_t(k)]});
      return p;
    }
  return {};
}

bool passes(const std::vector<std::pair<float, float>>& p, float x, float y) {
  for (auto [a, b] : p)
    if (std::hypot(a - x, b - y) < 1e-3) return true;
  return false;
}

}  // namespace

TEST_F(GeoTest, PolylinesAndSplinesTakePointsUntilEnterOrEndSpline) {
  enter();
  // A polyline: three clicks and Enter; one undo takes it back.
  command(907);
  for (auto [x, y] : {std::pair{0.f, 0.f}, {10.f, 0.f}, {10.f, 10.f}}) click(x, y);
  EXPECT_EQ(live(), 0) << "nothing is made before Enter";
  key(13);
  auto p = newest_string();
  EXPECT_EQ(p, (std::vector<std::pair<float, float>>{{0, 0}, {10, 0}, {10, 10}}));
  EXPECT_EQ(act_get_cur_action_state(), KRN_ACT_DRAW_POINT) << "the command goes on for the next polyline";
  n_undog(0);
  EXPECT_EQ(live(), 0);
  // Escape mid-polyline leaves nothing, and a later Enter makes nothing.
  click(0, 0);
  click(5, 5);
  key(27);
  key(13);
  EXPECT_EQ(live(), 0);
  // A spline through three points, ended by End Spline; then one of its
  // points moved: the spline goes through the new point.
  command(1901);
  for (auto [x, y] : {std::pair{0.f, 0.f}, {10.f, 10.f}, {20.f, 0.f}}) click(x, y);
  command(1903);
  p = newest_string();
  EXPECT_GT(p.size(), 3u) << "a smooth curve";
  for (auto [x, y] : {std::pair{0.f, 0.f}, {10.f, 10.f}, {20.f, 0.f}}) EXPECT_TRUE(passes(p, x, y)) << x << " " << y;
  EXPECT_EQ(live(), 1);
  key(27);
  command(1902);
  click(10, 10);
  click(10, 20);
  p = newest_string();
  EXPECT_EQ(live(), 1);
  EXPECT_TRUE(passes(p, 10, 20));
  EXPECT_FALSE(passes(p, 10, 10));
  n_undog(0);
  EXPECT_TRUE(passes(newest_string(), 10, 10)) << "one undo gives the spline back as it was";
  key(27);
  // An ellipse by its centre, an axis end and the other half axis.
  n_geomet_free();
  free_undo();
  command(906);
  click(0, 0);
  click(20, 0);
  krn_input_move(3, 10);
  click(3, 10);
  p = newest_string();
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p.front(), p.back()) << "closed";
  for (auto [x, y] : {std::pair{20.f, 0.f}, {0.f, 10.f}, {-20.f, 0.f}, {0.f, -10.f}}) EXPECT_TRUE(passes(p, x, y)) << x << " " << y;
  key(27);
}

TEST_F(GeoTest, VerifyAngleAndTheVerifyBar) {
  enter();
  line(0, 0, 10, 0);
  line(0, 0, 10, 10);
  command(7006);
  click(5, 0);
  click(5, 5);
  EXPECT_TRUE(host().saw(u"45.000  135.000"));
  key(27);
  command(1114);
  EXPECT_EQ(act_get_cur_action_state(), KRN_ACT_DRAW_POINT) << "the verify bar starts with Verify Point";
  GuiToolBar* b = sessionMgr::GetToolBarById(13);
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->holds(7006));
  key(27);
}

TEST_F(GeoTest, SymbolsArePlacedTurnedMirroredKeyedInAndExploded) {
  enter();
  GEOSYMLIB* lib = get_userdraw();
  symbol_free(lib);
  // The library's one symbol: a line and a small circle.
  n_geomet_free();
  n_dataln1(0, 0, 10, 0, -1);
  n_dataar1(2, 0, 5, 5, 7, 5, 7, 5, -1);
  GEOMETRY g{};
  save_Geometry(&g);
  add_geo(&g, 0, lib);
  geo_free(&g);
  n_geomet_free();
  free_undo();
  // Moving the symbol's placement before one is placed says so.
  command(9017);
  EXPECT_TRUE(shown(99950));
  command(951);
  prm_set_real_text(1, "Symbol", u"1");
  prm_set_real_text(1, "Angle", u"0");
  prm_set_real_text(1, "Scale", u"2");
  krn_input_move(90, 90);  // the symbol follows the cursor
  click(100, 100);
  EXPECT_EQ(live(GK_SYMBOL), 1);
  EXPECT_TRUE(holds({GK_LINE, {100, 100, 120, 100}})) << dump();
  EXPECT_TRUE(holds({GK_ARC, {4, 110, 110}})) << dump();
  n_undog(0);
  EXPECT_EQ(live(), 0) << "the symbol and its members are one step";
  // Turned a quarter while placed, then back and mirrored in x.
  command(9017);
  click(0, 0);
  EXPECT_TRUE(holds({GK_LINE, {0, 0, 0, 20}})) << dump();
  EXPECT_TRUE(holds({GK_ARC, {4, -10, 10}})) << dump();
  command(9021);
  command(9018);
  click(200, 0);
  EXPECT_TRUE(holds({GK_LINE, {200, 0, 220, 0}})) << dump();
  EXPECT_TRUE(holds({GK_ARC, {4, 210, -10}})) << dump();
  // The placement point keyed in.
  command(9021);
  host().keyins = {u"50", u"60"};
  command(9044);
  EXPECT_TRUE(holds({GK_LINE, {50, 60, 70, 60}})) << dump();
  key(27);
  // Exploded: the reference goes, the members stay as plain items.
  const int before = live();
  command(953);
  click(60, 60);
  EXPECT_EQ(live(), before - 1);
  EXPECT_EQ(live(GK_SYMBOL), 2);
  EXPECT_TRUE(holds({GK_LINE, {50, 60, 70, 60}}));
  key(27);
  // A symbol number the library does not hold places nothing and says so.
  command(951);
  prm_set_real_text(1, "Symbol", u"7");
  click(300, 300);
  EXPECT_TRUE(shown(99939));
  EXPECT_EQ(live(), before - 1);
  key(27);
  symbol_free(lib);
}

// Part and plate options: curves made cut paths or marks, texts and the part
// name placed, such items deleted or made plain again; the part save carries
// the part's cut paths, marks and texts into the model.
TEST_F(GeoTest, PartAndPlateOptionsMakeCutsMarksAndTextsTheSaveCarries) {
  enter();
  auto count = [](int kind) { return live(kind); };
  line(0, 0, 50, 0);
  n_dataar1(10, 1, 100, 0, 110, 0, 90, 0, 1);
  key('K', 25, 0);  // the key runs its option; the curve is picked
  click(25, 0);
  EXPECT_EQ(count(GK_CUT), 1);
  EXPECT_EQ(count(GK_LINE), 0);
  n_undog(0);
  EXPECT_EQ(count(GK_CUT), 0);
  EXPECT_EQ(count(GK_LINE), 1) << "one undo gives the line back";
  key(27);
  command(706);
  click(100, 10);
  EXPECT_EQ(count(GK_MARK), 1);
  EXPECT_EQ(count(GK_ARC), 0);
  key(27);
  command(709);  // the mark made plain geometry again: the arc
  click(100, 10);
  EXPECT_EQ(count(GK_MARK), 0);
  EXPECT_TRUE(holds({GK_ARC, {10, 100, 0, 110, 0, 90, 0}})) << dump();
  key(27);
  command(705);
  prm_set_real_text(1, "Height", u"7");
  host().keyins = {u"TAG1"};
  click(10, 30);
  EXPECT_EQ(count(GK_TEXT), 1);
  key(27);
  set_part_nameTB(u"PARTNAME");
  command(707);
  click(10, 50);
  click(20, 50);  // placed again: moved, one name
  EXPECT_EQ(count(GK_PARTNAME), 1);
  key(27);
  command(806);
  click(25, 0);
  EXPECT_EQ(count(GK_ORDCUT), 1);
  key(27);
  command(809);
  click(25, 0);
  EXPECT_EQ(count(GK_ORDCUT), 0);
  key(27);
  // Deleting a part item refuses a plain curve and says so.
  host().shown.clear();
  command(708);
  click(110, 0);
  EXPECT_TRUE(shown(99959));
  EXPECT_EQ(count(GK_ARC), 1);
  key(27);
  // The part save carries a mark and the text into the model.
  n_geomet_free();
  free_undo();
  open_model(u"OPTS");
  rectangle(0, 0, 100, 50);
  line(10, 25, 90, 25);
  command(706);
  click(50, 25);
  key(27);
  command(705);
  host().keyins = {u"T1"};
  click(20, 10);
  key(27);
  set_part_nameTB(u"OPT1");
  drawmod::set_save_part_runner([] {
    SavePartState& s = drawmod::save_state();
    s.name = u"OPT1";
    s.material = u"ST37";
    s.thickness = 10;
    s.quantity = 1;
    return 1;
  });
  host().answers = {0};
  command(701);
  model_free();
  ASSERT_EQ(n_rmodel(u"OPTS", APP_GEOMETRY), 0);
  const ModelPart* p = mod_part(mod_part_number(u"OPT1"));
  ASSERT_TRUE(p);
  EXPECT_EQ(p->getContourCount(), 1);
  int marks = 0, texts = 0;
  for (int k = 0; k < p->getItemCount(); ++k) {
    marks += p->getItem(k)->kind == GK_MARK;
    texts += p->getItem(k)->kind == GK_TEXT;
  }
  EXPECT_EQ(marks, 1);
  EXPECT_EQ(texts, 1);
}
