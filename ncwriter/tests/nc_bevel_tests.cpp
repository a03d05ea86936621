// Bevel paths in the NC program: a bevelled part of an order, placed once as
// it is and once mirrored, its bevel path cut as the Cut module writes it
// (an item section of the placed plain points), written through the shipped
// posts. The G-code is run through the interpreter: every feed move's tilt is
// its stretch's angle (0 elsewhere, negated on the mirrored placement) and
// its heading the path's direction; ESSI, which cannot tilt, refuses.
#include <gtest/gtest.h>

#include <cmath>

#include "nc_test_util.h"
#include "nest_fixture.h"

using namespace nctest;

namespace {

// The part bevel of the outer contour of a 100 x 60 plate with one rounded
// corner: a lead from (-10, -10), a 30 degree stretch with the height sensor
// (1430) from (0, 0) round to (90, 60), a turn point marked at (100, 0), a
// -20 degree stretch without the sensor back to (0, 0), a run-off to (-5, -5).
constexpr RealPoint kItem[] = {{0, 0},       {1, 1},       {-10, -10}, {0, 0},      {BEVSTART, 1430}, {100, 0},
                               {BEVPOS, 3},  {100, 50},    {FLARC, 0}, {10, 1},     {90, 50},         {90, 60},
                               {BEVEND, 2},  {BEVSTART, -20}, {0, 60}, {0, 0},      {BEVEND, 2},      {-5, -5}};

// What each feed move of one placement must be: its end (plate
// coordinates), its tilt, and its heading in degrees (modulo 360) at the end.
struct Want {
  double x, y, tilt, head;
};

class NcBevel : public nesttest::NestTest {
 protected:
  int part = 0;
  void SetUp() override {
    NestTest::SetUp();
    user_defaults();
    set_KKEOBI(1);
    UPart* p = nesttest::plate_part();
    p->setUPartBevel(1);
    GEOITEM* g = static_cast<GEOITEM*>(utl_calloc(1, sizeof(GEOITEM)));
    g->intgm = GK_BEVELCUT;
    g->kodgm = 1;
    g->npts = int(std::size(kItem));
    g->pts = static_cast<float*>(utl_malloc(std::size(kItem) * 2 * sizeof(float)));
    for (size_t k = 0; k < std::size(kItem); ++k) {
      g->pts[2 * k] = kItem[k].x;
      g->pts[2 * k + 1] = kItem[k].y;
    }
    p->addGeo(g);  // item 2 (from 1): item 1 is the little hole
    part = add_part(p);
  }
  void TearDown() override {
    nc_clear_bevel_rotation_parameters();
    NestTest::TearDown();
  }
  // The item section of the bevel path of placement `place` as the Cut
  // module writes it: the placed plain points, no markers.
  void bevel_section(int place) {
    const GEOITEM* g = ord_spart(part)->getUPartGeoItem(1);
    RealPoint* plain = nullptr;
    int count = 0, sections = 0;
    build_bev_start_end(g, &plain, &count, &sections);
    std::vector<RealPoint> placed(static_cast<size_t>(count));
    cut_trtopl(plain, count, ord_inq_mirin(place - 1), ord_get_angin(place - 1), ord_xin(place - 1),
               ord_yin(place - 1), placed.data());
    utl_free(plain);
    cuttest::ctl(CC_ITEM);
    cuttest::rec(float(place), 0);
    cuttest::rec(2, 0);
    cuttest::rec(2, 1);                 // part bevel, direction +1
    cuttest::rec(float(part), 0);
    cuttest::rec(2, float(sections));
    for (const RealPoint& r : placed) cuttest::rec(r.x, r.y);
    cuttest::ctl(CC_ITEM_END);
  }
  // The list: the plate placed at (200, 100) as it is and at (500, 100)
  // mirrored, each bevel path cut, then the hole of the first placement.
  void list() {
    place(part, 200, 100);
    place(part, 500, 100, 0, 1);
    ini_cutlst(0, 0, 0);
    feeds(2000, 1000, 1500, 800, 0.5f);
    bevel_section(1);
    bevel_section(2);
    cut(CC_CONTOUR, {{1, 1}}, {{210, 110}, {230, 110}, {230, 130}, {210, 130}, {210, 110}});
  }
  // The feed moves wanted of placement p: upright lead, the 30 degree
  // stretch with its arc, the -20 degree stretch, upright run-off. A
  // mirrored placement runs the other way round the mirror image with the
  // tilt negated.
  static std::vector<Want> wanted(int p) {
    const bool m = ord_inq_mirin(p - 1) != 0;
    RealPoint pts[7] = {{0, 0}, {100, 0}, {100, 50}, {90, 60}, {0, 60}, {0, 0}, {-5, -5}};
    std::vector<Want> w;
    const double s = m ? -1 : 1;
    for (RealPoint& q : pts) {
      RealPoint placed;
      cut_trtopl(&q, 1, ord_inq_mirin(p - 1), ord_get_angin(p - 1), ord_xin(p - 1), ord_yin(p - 1), &placed);
      q = placed;
    }
    auto head = [&](RealPoint a, RealPoint b) { return std::atan2(b.y - a.y, b.x - a.x) * 180 / M_PI; };
    w.push_back({pts[0].x, pts[0].y, 0, 0});
    w.push_back({pts[1].x, pts[1].y, 30 * s, head(pts[0], pts[1])});
    w.push_back({pts[2].x, pts[2].y, 30 * s, head(pts[1], pts[2])});
    // The arc ends along its tangent: counter-clockwise round its centre,
    // clockwise on the mirror image.
    RealPoint c{90, 50}, pc{};
    cut_trtopl(&c, 1, ord_inq_mirin(p - 1), ord_get_angin(p - 1), ord_xin(p - 1), ord_yin(p - 1), &pc);
    const double rx = pts[3].x - pc.x, ry = pts[3].y - pc.y;
    w.push_back({pts[3].x, pts[3].y, 30 * s, m ? std::atan2(-rx, ry) * 180 / M_PI : std::atan2(rx, -ry) * 180 / M_PI});
    w.push_back({pts[4].x, pts[4].y, -20 * s, head(pts[3], pts[4])});
    w.push_back({pts[5].x, pts[5].y, -20 * s, head(pts[4], pts[5])});
    w.push_back({pts[6].x, pts[6].y, 0, 0});
    return w;
  }
  std::string gcode(const nc::BuildOptions& o) {
    cutl::Reader r;
    return nc::emit(nc::build(r, o), shipped("GCODE"), u"BEVEL");
  }
  nc::BuildOptions opts() const {
    nc::BuildOptions o;
    o.default_feed = 2000;
    return o;
  }
};

double mod360(double a) {
  a = std::fmod(a, 360.0);
  return a < 0 ? a + 360 : a;
}
bool same_heading(double a, double b) {
  const double d = mod360(a - b);
  return d < 0.01 || d > 359.99;
}

}  // namespace

// The sections read back from the order: the plain indices of each stretch
// and its angle with the sensor code.
TEST_F(NcBevel, SectionsOfThePartBevel) {
  struct Case {
    int seq, start, end;
    float angle;
    int flag;
  } cases[] = {{1, 2, 8, 30, 1}, {2, 8, 10, -20, 0}};
  for (const Case& c : cases) {
    int n = part, k = 2, seq = c.seq, start = -9, end = -9, flag = -1;
    float angle = 0, ev = 0;
    GET_BEVEL_TABLE_PARAMETERS(&n, &k, &seq, &start, &end, &angle, &ev, &flag);
    EXPECT_EQ(start, c.start) << c.seq;
    EXPECT_EQ(end, c.end) << c.seq;
    EXPECT_FLOAT_EQ(angle, c.angle) << c.seq;
    EXPECT_EQ(flag, c.flag) << c.seq;
  }
}

// The interpreter runs the program; its moves have the list's lengths, arcs
// and torch starts, and each feed move the tilt and heading its stretch asks
// for, on the mirrored placement the other way.
TEST_F(NcBevel, InterpreterTiltsTheTorchAlongEachStretch) {
  if (!have_rs274()) {
    if (in_ci()) FAIL() << "rs274 (package linuxcnc-uspace) is missing";
    GTEST_SKIP() << "rs274 not installed";
  }
  list();
  const Tot want_tot = list_totals();
  const std::string text = gcode(opts());
  const std::string path = vxtest::workspace() + "/bevel.ngc";
  vxtest::write_bytes(path, text);
  Rs274 r = run_rs274(path);
  ASSERT_TRUE(r.ok) << r.output << "\n" << text;
  expect_near(r.tot, want_tot, "bevel program");
  EXPECT_EQ(r.tot.starts, 3);

  // The moves with a length, in order: both placements' bevel paths, then
  // the hole's lead-in, contour and lead-out (upright).
  std::vector<FeedMove> moves;
  for (const FeedMove& f : r.feeds)
    if (f.length > 1e-6) moves.push_back(f);
  std::vector<Want> want = wanted(1);
  const std::vector<Want> mirrored = wanted(2);
  want.insert(want.end(), mirrored.begin(), mirrored.end());
  ASSERT_EQ(moves.size(), want.size() + 6) << text;
  for (size_t i = 0; i < moves.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "feed move " << i << " to " << moves[i].x << ", " << moves[i].y);
    if (i >= want.size()) {
      EXPECT_EQ(moves[i].tilt, 0) << "the hole is cut upright";
      continue;
    }
    EXPECT_NEAR(moves[i].x, want[i].x, 0.001);
    EXPECT_NEAR(moves[i].y, want[i].y, 0.001);
    EXPECT_NEAR(moves[i].tilt, want[i].tilt, 0.001);
    if (want[i].tilt != 0) EXPECT_TRUE(same_heading(moves[i].head, want[i].head)) << moves[i].head << " " << want[i].head;
  }
  // The turns on the spot: at the corner (100, 0), where the tilt changes at
  // (90, 60) and at the corner (0, 60) of each placement; the tilt never
  // changes on a move with a length except from or to upright.
  int turns = 0;
  double last_tilt = 0;
  for (const FeedMove& f : r.feeds) {
    if (f.length <= 1e-6 && (f.tilt != last_tilt || f.tilt != 0)) ++turns;
    last_tilt = f.tilt;
  }
  EXPECT_EQ(turns, 2 * (3 + 2)) << "three turns and bevel on and off per placement\n" << text;
}

// The kerf compensation stays off over a bevel path, and the height sensor,
// when the order uses it, goes off over the stretch whose code is 0.
TEST_F(NcBevel, SensorByTheCodeAndNoCompensation) {
  list();
  nc::BuildOptions o = opts();
  o.opt.sens = 1;
  o.opt.comp = 1;
  cutl::Reader r;
  const nc::Program p = nc::build(r, o);
  std::vector<nc::Op> seen;
  int comp_in_bevel = 0;
  bool tilted = false;
  for (const nc::Move& m : p.moves) {
    if (m.op == nc::Op::BevelOn) tilted = true;
    if (m.op == nc::Op::BevelOff) tilted = false;
    if (tilted && (m.op == nc::Op::CompLeft || m.op == nc::Op::CompRight)) ++comp_in_bevel;
    if (m.op == nc::Op::BevelOn || m.op == nc::Op::BevelOff || m.op == nc::Op::BevelTurn ||
        m.op == nc::Op::SensorOn || m.op == nc::Op::SensorOff)
      seen.push_back(m.op);
  }
  EXPECT_EQ(comp_in_bevel, 0);
  using nc::Op;
  // First placement: pierce (sensor on), bevel on with the sensor, a turn,
  // the tilt changing to a stretch without it (sensor off), a turn, bevel
  // off (sensor on again), torch off (sensor off).
  const std::vector<Op> one = {Op::SensorOn,  Op::BevelOn,  Op::BevelTurn, Op::BevelTurn, Op::SensorOff,
                               Op::BevelTurn, Op::BevelOff, Op::SensorOn,  Op::SensorOff};
  ASSERT_GE(seen.size(), 2 * one.size());
  EXPECT_EQ(std::vector<Op>(seen.begin(), seen.begin() + long(one.size())), one);
  EXPECT_EQ(std::vector<Op>(seen.begin() + long(one.size()), seen.begin() + long(2 * one.size())), one);
}

// Four placements turning the same way: the heading is counted on within a
// stretch (no jump a rotary axis would take the long way round) but each
// bevel on starts within (-360, 360], so it does not grow placement by
// placement.
TEST_F(NcBevel, HeadingStartsWithinOneTurnAtEachBevelOn) {
  for (int k = 0; k < 4; ++k) place(part, 200.0f + 150.0f * float(k), 100);
  ini_cutlst(0, 0, 0);
  feeds(2000, 1000, 1500, 800, 0.5f);
  for (int k = 1; k <= 4; ++k) bevel_section(k);
  cutl::Reader r;
  const nc::Program p = nc::build(r, opts());
  int ons = 0;
  bool tilted = false;
  double last = 0;
  for (const nc::Move& m : p.moves) {
    if (m.op == nc::Op::BevelOn) {
      ++ons;
      EXPECT_GT(m.head, -360.0);
      EXPECT_LE(m.head, 360.0);
      tilted = true;
      last = m.head;
      continue;
    }
    if (m.op == nc::Op::BevelOff) tilted = false;
    if (!tilted || (m.op != nc::Op::Line && m.op != nc::Op::Arc && m.op != nc::Op::BevelTurn)) continue;
    EXPECT_LE(std::fabs(m.head - last), 180.0) << "continuous within the stretch: " << last << " to " << m.head;
    EXPECT_LT(std::fabs(m.head), 720.0);
    last = m.head;
  }
  EXPECT_EQ(ons, 4);
}

// Golden programs of both placements through GCODE; ESSI has no bevel
// stations and refuses, where it writes a program without bevels.
TEST_F(NcBevel, GoldenProgramAndEssiRefuses) {
  list();
  const std::string text = gcode(opts());
  const std::string golden = std::string(VEXO_NC_TEST_DATA) + "/bevel.GCODE.txt";
  if (getenv("VEXO_UPDATE_GOLDEN")) vxtest::write_bytes(golden, text);
  EXPECT_EQ(text, vxtest::read_bytes(golden));
  EXPECT_NE(text.find("(BEVEL 30.000 SENSOR 1)"), std::string::npos) << text;
  EXPECT_NE(text.find("(BEVEL -30.000 SENSOR 1)"), std::string::npos) << "the mirrored placement\n" << text;

  cutl::Reader r;
  const nc::Program p = nc::build(r, opts());
  EXPECT_EQ(nc::bevel_refusal(p, shipped("ESSI")), 12956);
  EXPECT_EQ(nc::bevel_refusal(p, shipped("GCODE")), 0);
  // The same plate without its bevel paths: ESSI writes it.
  ini_cutlst(0, 0, 0);
  cut(CC_CONTOUR, {{1, 1}}, {{210, 110}, {230, 110}, {230, 130}, {210, 130}, {210, 110}});
  cutl::Reader plain;
  EXPECT_EQ(nc::bevel_refusal(nc::build(plain, opts()), shipped("ESSI")), 0);
}

// The NC entry refuses a bevelled order through ESSI with its message and
// error 5, and writes nothing.
TEST_F(NcBevel, EntryRefusesBevelsThroughEssi) {
  list();
  ASSERT_TRUE(bk_init_workspace());
  int n = 0, origin = -1;
  wchar16 name[80] = u"ESSI";
  ASSERT_EQ(nc_repost_1(&n, name, 0), 0);
  set_KKDEV(2);
  vxtest::host().shown.clear();
  EXPECT_EQ(n_pospro(u"BEVELS", 1, &origin, 1), -1);
  EXPECT_EQ(ifunc_err(), 5);
  const std::u16string text = GetVexoMessage(12956);
  EXPECT_NE(text.find(u"tilt the torch"), std::u16string::npos);
  bool said = false;
  for (const auto& s : vxtest::host().shown) said = said || (s.level >= 1 && s.text == text);
  EXPECT_TRUE(said);
  wchar16 gname[80] = u"GCODE";
  n = 0;
  ASSERT_EQ(nc_repost_1(&n, gname, 0), 0);
  ASSERT_EQ(std::u16string(get_post_name()), u"GCODE");
  EXPECT_EQ(n_pospro(u"BEVELS", 1, &origin, 1), 0) << ifunc_err();
}

// One cut of two tilted stretches with an upright turn between them (as a
// bevel list's turn arc is cut): a hexagon turning left from the heading
// 170, so the heading passes 360 before the second stretch. The second bevel
// on goes on from the last heading (the torch burns while the head turns
// there), where bringing it back into one turn would spin the head a whole
// turn on the spot; the interpreter runs the program.
TEST_F(NcBevel, HeadingGoesOnAcrossAnUprightTurnWithinOneCut) {
  place(part, 200, 100);
  ini_cutlst(0, 0, 0);
  feeds(2000, 1000, 1500, 800, 0.5f);
  std::vector<RealPoint> pts{{300, 300}};
  for (int k = 0; k < 6; ++k) {
    const double a = (170 + 60 * k) * M_PI / 180;
    pts.push_back({float(pts.back().x + 50 * std::cos(a)), float(pts.back().y + 50 * std::sin(a))});
  }
  cuttest::ctl(CC_ITEM);
  cuttest::rec(1, 0);
  cuttest::rec(2, 0);
  cuttest::rec(2, 1);
  cuttest::rec(float(part), 0);
  cuttest::rec(9, 2);
  for (const RealPoint& r : pts) cuttest::rec(r.x, r.y);
  cuttest::ctl(CC_ITEM_END);
  nc::BuildOptions o = opts();
  // Moves to points 1-3 at 30 degrees, 4 upright (the turn), 5-6 at 20.
  o.bevel_section = [](int, int k, int seq, int& start, int& end, double& angle, int& code) {
    if (k != 9 || seq < 1 || seq > 2) return false;
    start = seq == 1 ? 1 : 5;
    end = seq == 1 ? 4 : 7;
    angle = seq == 1 ? 30 : 20;
    code = 0;
    return true;
  };
  cutl::Reader r;
  const nc::Program p = nc::build(r, o);
  std::vector<double> ons;
  double last = 0;
  bool tilted = false;
  for (const nc::Move& m : p.moves) {
    if (m.op == nc::Op::BevelOn) {
      if (!ons.empty()) EXPECT_LT(std::fabs(m.head - last), 180.0) << "from " << last << " to " << m.head;
      ons.push_back(m.head);
      tilted = true;
    }
    if (m.op == nc::Op::BevelOff) tilted = false;
    if (tilted && m.op != nc::Op::BevelOff) last = m.head;
  }
  ASSERT_EQ(ons.size(), 2u);
  EXPECT_NEAR(ons[0], 170, 1e-3) << "the cut's first stretch starts within one turn";
  EXPECT_NEAR(ons[1], 410, 1e-3) << "170 turned left by 60 four times";

  if (!have_rs274()) {
    if (in_ci()) FAIL() << "rs274 (package linuxcnc-uspace) is missing";
    GTEST_SKIP() << "rs274 not installed";
  }
  const std::string text = nc::emit(p, shipped("GCODE"), u"BEVEL");
  const std::string path = vxtest::workspace() + "/turn.ngc";
  vxtest::write_bytes(path, text);
  Rs274 run = run_rs274(path);
  ASSERT_TRUE(run.ok) << run.output << "\n" << text;
  std::vector<FeedMove> moves;
  for (const FeedMove& f : run.feeds)
    if (f.length > 1e-6) moves.push_back(f);
  ASSERT_EQ(moves.size(), 6u) << text;
  const double tilts[6] = {30, 30, 30, 0, 20, 20};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_NEAR(moves[i].x, pts[i + 1].x, 0.001) << i;
    EXPECT_NEAR(moves[i].y, pts[i + 1].y, 0.001) << i;
    EXPECT_NEAR(moves[i].tilt, tilts[i], 0.001) << i;
    if (tilts[i] != 0) EXPECT_TRUE(same_heading(moves[i].head, 170 + 60 * double(i))) << i << " " << moves[i].head;
  }
}
