// The tube accessors and the tube NC kernel over a Tubes module holding
// round and square tubes: the records the kernel writes, its rotary
// coordinates, its error paths, and the G-code program with the rotary word
// that the interpreter runs.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "cut_builders.h"
#include "kernelvals.h"
#include "nc_test_util.h"
#include "ncpost.h"
#include "prefkit.h"
#include "tubeaccess.h"
#include "tubes_fort.h"
#include "tubesmod.h"

namespace {

using tubes::Loop;
using tubes::Operation;
using tubes::Section;
using tubes::Shape;
using tubes::Tube;

Loop rect_loop(double w, double h) { return Loop{{0, w, w, 0, 0}, {0, 0, h, h, 0}, 1}; }

Tube round_tube(const char16_t* name = u"T1") {
  Tube t;
  t.name = name;
  t.section = Section::Round;
  t.size = 50;  // R 25
  t.stations = {0, 500, 1000};
  t.wall = 0.5;
  t.kerf = 1.5;
  Shape s;
  s.x = 100;
  s.y = 0;
  s.loops.push_back(rect_loop(20, 10));
  t.shapes.push_back(s);
  t.ops.push_back(Operation{1, 1});
  return t;
}

Tube square_tube() {
  Tube t = round_tube(u"SQ");
  t.section = Section::Square;
  t.size = 40;  // perimeter 160
  return t;
}

struct Rec {
  float x, y;
};
std::vector<Rec> records_after(int from) {
  std::vector<Rec> r;
  for (int i = from; i < cut_inq_npct(); ++i) r.push_back({cut_xct(i), cut_yct(i)});
  return r;
}

class TubeKernel : public ::testing::Test {
 protected:
  void SetUp() override {
    order_free();
    user_defaults();
    set_UserMilim(1);
    cuttest::make_order(0);
    ini_cutlst(0, 0, 0);
    prologue_ = cut_inq_npct();
    ncpost::Definition d = nctest::shipped("GCODE");
    post_ = d;
    ASSERT_TRUE(bk_init_workspace());
    int n = 0;
    wchar16 name[80] = u"GCODE";
    ASSERT_EQ(nc_repost_1(&n, name, 0), 0);
    const int v = 4;
    TAPE_VALUES(&v);
    vxtest::host().shown.clear();
  }
  void TearDown() override {
    tubes::uninstall();
    n_set_tub_flag(0);
    order_free();
  }
  static bool shown(long number) {
    const std::u16string t = GetVexoMessage(number);
    const std::u16string alt = u"Message " + bk::from_utf8(std::to_string(number));
    for (const auto& s : vxtest::host().shown)
      if (s.text == (t.empty() ? alt : t)) return true;
    return false;
  }
  int run() {
    int err = 99;
    TUBES(&err);
    return err;
  }
  int prologue_ = 0;
  ncpost::Definition post_;
};

// ---------------------------------------------------------------- accessors

TEST_F(TubeKernel, AccessorsShiftNumbersAndConvertPrecision) {
  tubes::install({round_tube(), square_tube()});
  int t = 0, len = 65;
  ASSERT_EQ(TUB_INIT(u"SQ", &len, &t), 0);
  EXPECT_EQ(t, 2);
  float a = -1, b = -1;
  int i = 1;
  ASSERT_EQ(TUB_GET_SECTION_DATA(&t, &i, &a, &b), 0);  // section 1 is the module's section 0
  EXPECT_FLOAT_EQ(a, 0);
  EXPECT_FLOAT_EQ(b, float(2 * 160 / (2 * std::numbers::pi)));
  i = 3;
  ASSERT_EQ(TUB_GET_SECTION_DATA(&t, &i, &a, &b), 0);
  EXPECT_FLOAT_EQ(a, 1000);
  int n = 0;
  EXPECT_EQ(TUB_GET_NUM_SECTIONS(&t, &n), 0);
  EXPECT_EQ(n, 3);
  i = 1;
  int s = 0, type = 0;
  EXPECT_EQ(TUB_CUT_GET_SHAPE_OBJ(&t, &i, &s), 0);
  EXPECT_EQ(s, 2001);
  EXPECT_EQ(TUB_CUT_GET_OPER_TYPE(&t, &i, &type), 0);
  EXPECT_EQ(type, 1);
  int c = 0, np = 0, kind = 0;
  EXPECT_EQ(TUB_GET_SHAPE_CURVE(&s, &i, &c, &np, &kind), 0);
  EXPECT_EQ(np, 5);
  std::vector<float> x(static_cast<size_t>(np)), y(static_cast<size_t>(np));
  EXPECT_EQ(TUB_CONVERT_SHAPE(&c, &np, x.data(), y.data()), 0);
  EXPECT_FLOAT_EQ(x[2], 20);
  EXPECT_FLOAT_EQ(y[2], 10);
  float v = 0;
  EXPECT_EQ(TUB_GET_PLASMA_KERF(&t, &v), 0);
  EXPECT_FLOAT_EQ(v, 1.5f);
}

TEST_F(TubeKernel, MissingSlotsAndNegativeNumbersAnswerTheirMissingValue) {
  // Without a Tubes module: no operations (the kernel writes nothing).
  int t = 1, n = 7;
  EXPECT_EQ(TUB_CUT_GET_NUM_OPER(&t, &n), 0);
  EXPECT_EQ(n, 7);
  tubes::install({round_tube()});
  tubes::drop_slot(4);
  float v = 3.25f;
  EXPECT_EQ(TUB_GET_DRILL_DIA(&t, &v), -1);
  EXPECT_FLOAT_EQ(v, 3.25f) << "the caller's value stays";
  const int neg = -1;
  EXPECT_EQ(TUB_GET_WALL_THICKNESS(&neg, &v), -1);
  EXPECT_FLOAT_EQ(v, 3.25f);
  float a = 5, b = 6;
  int i = 1;
  EXPECT_EQ(TUB_GET_SECTION_DATA(&neg, &i, &a, &b), -1);
  EXPECT_FLOAT_EQ(a, 5);
  EXPECT_EQ(TUB_GET_NUM_LOOPS(&neg, &n), 0);
  tubes::drop_slot(3);
  wchar16 name[8] = u"keep";
  const int len = 8;
  EXPECT_EQ(TUB_GET_NAME(&t, name, &len), -1);
  EXPECT_EQ(std::u16string(name), u"keep");
}

TEST_F(TubeKernel, NameBuffersAreHonoured) {
  tubes::install({round_tube(u"A-LONG-TUBE-NAME")});
  wchar16 small[5] = {};
  EXPECT_EQ(NC_tub_get_current_name(small, 5), 1);
  EXPECT_EQ(std::u16string(small), u"A-LO");
  int r = 0;
  const int zero = 0;
  EXPECT_EQ(TUB_GET_CURRENT_NAME(small, &zero, &r), -1);
  // A name that does not end inside its buffer is refused.
  const wchar16 unterminated[3] = {u'A', u'B', u'C'};
  const int three = 3;
  int t = 0;
  EXPECT_EQ(TUB_INIT(unterminated, &three, &t), -1);
  EXPECT_EQ(TUB_SET_CURRENT_NAME(unterminated, &three), -1);
}

TEST_F(TubeKernel, SelectingATubeEndsItsWorkAndMakesItCurrent) {
  tubes::install({round_tube(), square_tube()});
  EXPECT_EQ(nc_select_tube(u"NONE"), 1);
  EXPECT_EQ(tubes::current(), 1);
  EXPECT_EQ(nc_select_tube(u"SQ"), 0);
  EXPECT_EQ(tubes::current(), 2);
  EXPECT_EQ(tubes::ended_count(), 1);
}

// ---------------------------------------------------------------- numbers

TEST_F(TubeKernel, RotaryCoordinateOfAQuarterTurnIsMinus90) {
  for (const Tube& tb : {round_tube(), square_tube()}) {
    tubes::install({tb});
    const float r = float(tb.radius());
    const float a = float(std::numbers::pi) * r / 2, x = 100, off = 0, units = 360;
    const float sa[2] = {0, 1000}, sb[2] = {2 * r, 2 * r};
    const int c1 = 1, ns = 2, kind = 1;
    float out = 0;
    ASSERT_EQ(TUB_GET_TAPE_ANGLE(&a, &x, &off, &units, &c1, sa, sb, &ns, &kind, &out), 0);
    EXPECT_NEAR(out, -90, 1e-3) << bk::to_utf8(tb.name);
    // Curve kinds 2 and 3 take the value as an angle; an offset adds to it.
    const int pattern = 2;
    const float deg = 30, off10 = 10;
    ASSERT_EQ(TUB_GET_TAPE_ANGLE(&deg, &x, &off10, &units, &c1, sa, sb, &ns, &pattern, &out), 0);
    EXPECT_NEAR(out, -40, 1e-4);
    // Cut kind 3: the arc tangent of the distance over the radius, taken
    // round the radius once more by a post of mode 1.
    const int k3 = 3;
    ASSERT_EQ(TUB_GET_TAPE_ANGLE(&r, &x, &off, &units, &k3, sa, sb, &ns, &kind, &out), 0);
    EXPECT_NEAR(out, -45 / r * 180 / std::numbers::pi, 1e-3);
    // Inches: times 25.4001.
    set_UserMilim(0);
    const float one = 1;
    ASSERT_EQ(TUB_GET_TAPE_ANGLE(&one, &x, &off, &units, &c1, sa, sb, &ns, &pattern, &out), 0);
    EXPECT_NEAR(out, -25.4001, 1e-3);
    set_UserMilim(1);
  }
  tubes::uninstall();
  const float a = 1, x = 0, off = 0, units = 360, sa[2] = {0, 1}, sb[2] = {1, 1};
  const int c1 = 1, ns = 2, kind = 1;
  float out = 7;
  EXPECT_EQ(TUB_GET_TAPE_ANGLE(&a, &x, &off, &units, &c1, sa, sb, &ns, &kind, &out), -1) << "no radius";
  EXPECT_EQ(out, 0);
}

TEST_F(TubeKernel, CircleLoopPointCount) {
  EXPECT_EQ(tube_circle_points(10, 0.1f), 24);  // 2pi / (2 acos 0.99) = 22.2 -> 20 + 4
  EXPECT_EQ(tube_circle_points(10, 25), 4);     // a step past the diameter: one turn
  EXPECT_EQ(tube_circle_points(0, 0.1f), 0);
  EXPECT_EQ(tube_circle_points(10, 0), 0);
  EXPECT_EQ(tube_circle_points(-3, 0.1f), 0);
}

TEST_F(TubeKernel, UnitsPerRevolutionGuardsItsDivisor) {
  float units = 0, factor = 0;
  int mode = 0;
  const float d = 50;
  UNITS_PER_REV(&d, &units, &mode, &factor);
  EXPECT_EQ(mode, 1);
  EXPECT_FLOAT_EQ(units, 360);
  n_set_com_int_val(17, 1, 2);
  n_set_com_int_val(17, 2, 100);
  n_set_com_int_val(17, 3, 2);
  UNITS_PER_REV(&d, &units, &mode, &factor);
  EXPECT_FLOAT_EQ(units, 100 * 2 / 50.0f);
  const float zero = 0;
  UNITS_PER_REV(&zero, &units, &mode, &factor);
  EXPECT_FLOAT_EQ(units, 100) << "no diameter: unscaled";
  n_set_com_int_val(17, 2, 0);
  UNITS_PER_REV(&d, &units, &mode, &factor);
  EXPECT_TRUE(std::isfinite(units) && units > 0);
}

// ---------------------------------------------------------------- the kernel's records

TEST_F(TubeKernel, OneRectangularLoopGivesItsGoldenRecords) {
  // The 20 x 10 rectangle at x 100 on a round tube (R 25) and on a square one
  // (side 40: the radius of its perimeter, 80 / pi): the kerf block, the item
  // header (loop 1, tool -1 for the last operation), the points with the
  // rotary coordinate -(y / R) * 180 / pi, run the side's way round, and the
  // closing record.
  const float k = 1.5f;
  const float round_a = float(-10 / 25.0 * 180 / std::numbers::pi), square_a = -22.5f;
  for (auto [tb, a] : {std::pair{round_tube(), round_a}, std::pair{square_tube(), square_a}}) {
    order_free();
    cuttest::make_order(0);
    ini_cutlst(0, 0, 0);
    tubes::install({tb});
    ASSERT_EQ(run(), 0);
    const std::vector<Rec> got = records_after(prologue_);
    const std::vector<Rec> want = {{CUT23, 13}, {k, k},   {k, k},   {k, k},   {k, k},    {k, k},
                                   {CUT23, 14}, {CUT23, 11}, {1, 0}, {1, -1}, {0, 0},    {0, 0},
                                   {0, 0},      {100, 0}, {100, a}, {120, a}, {120, 0},  {100, 0},
                                   {CUT23, 12}};
    ASSERT_EQ(got.size(), want.size()) << bk::to_utf8(tb.name);
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(got[i].x, want[i].x) << i;
      EXPECT_NEAR(got[i].y, want[i].y, 1e-4) << i;
    }
    EXPECT_EQ(tubes::ended_count(), 1);
    EXPECT_TRUE(vxtest::host().shown.empty());
  }
}

TEST_F(TubeKernel, TubeCommandsAndOperationsWithoutShape) {
  Tube t = round_tube();
  t.weld_clear = 5;
  t.shapes[0].x = 40;
  t.shapes[0].y = float(std::numbers::pi * 25 / 2);
  t.ops = {Operation{2, 0}, Operation{3, 0}};
  tubes::install({t});
  ASSERT_EQ(run(), 0);
  // The type-2 operation without shape writes nothing; the type-3 one writes
  // a point and the "OK" text (no shape: at the origin, rotary 0).
  const std::vector<Rec> got = records_after(prologue_);
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[0].x, 5);
  EXPECT_EQ(got[0].y, -0.0f);
  EXPECT_EQ(got[1].y, 3);
  EXPECT_EQ(got[3].x, 79);
  EXPECT_EQ(got[3].y, 75);
  EXPECT_EQ(got[4].y, 4);
  // Type 3 with a shape: at the shape's place, its angle, then its loop.
  t.ops = {Operation{3, 1}};
  tubes::install({t});
  const int before = cut_inq_npct();
  ASSERT_EQ(run(), 0);
  const std::vector<Rec> again = records_after(before);
  ASSERT_GT(again.size(), 5u);
  EXPECT_FLOAT_EQ(again[0].x, 45);
  EXPECT_NEAR(again[0].y, -90, 1e-3);
  EXPECT_EQ(again[3].x, 79);
  EXPECT_EQ(again[5].x, CUT23);
  EXPECT_EQ(again[5].y, 13);
}

TEST_F(TubeKernel, ALoopStartingCloseToTheLastGetsARetreatPoint) {
  Tube t = round_tube();
  t.shapes[0].loops.push_back(rect_loop(5, 5));  // starts at x 100, the first loop ends there too
  tubes::install({t});
  ASSERT_EQ(run(), 0);
  const std::vector<Rec> got = records_after(prologue_);
  // Find the second kerf block; the record before it is the retreat point.
  size_t second = 0;
  int blocks = 0;
  for (size_t i = 0; i < got.size(); ++i)
    if (got[i].x == CUT23 && got[i].y == 13 && ++blocks == 2) second = i;
  ASSERT_GT(second, 1u);
  // The first loop's last point, its closing record, the retreat point 2.5
  // before the second loop's start at the first loop's last angle.
  ASSERT_GT(second, 3u);
  const Rec end_of_first = got[second - 3];
  EXPECT_EQ(got[second - 2].x, CUT23);
  EXPECT_EQ(got[second - 2].y, 12);
  const Rec first_of_second = got[second + 13];
  EXPECT_FLOAT_EQ(got[second - 1].x, first_of_second.x - 2.5f);
  EXPECT_EQ(got[second - 1].y, end_of_first.y);
  // Loops far apart get none.
  Tube apart = round_tube();
  Shape far = apart.shapes[0];
  far.x = 300;
  apart.shapes.push_back(far);
  apart.ops.push_back(Operation{1, 2});
  tubes::install({apart});
  const int before = cut_inq_npct();
  ASSERT_EQ(run(), 0);
  const std::vector<Rec> two = records_after(before);
  for (size_t i = 1; i < two.size(); ++i)
    if (two[i].x == CUT23 && two[i].y == 13) EXPECT_EQ(two[i - 1].x, CUT23) << "no retreat point";
}

TEST_F(TubeKernel, CircleLoopIsCutWith24PointsPerLayer) {
  Tube t = round_tube();
  Loop circle;
  circle.kind = 3;
  for (int i = 0; i <= 8; ++i) {
    const double a = std::numbers::pi + 2 * std::numbers::pi * i / 8;
    circle.x.push_back(10 * std::cos(a));
    circle.y.push_back(10 * std::sin(a));
  }
  t.shapes[0].loops = {circle};
  tubes::install({t});
  set_UserReal(105, 0.1f);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(tubes::last_unfold_count(), 24 + 1) << "24 points and the closing one";
  EXPECT_GT(cut_inq_npct(), prologue_ + 13);
}

TEST_F(TubeKernel, ErrorPaths) {
  // No tube at all: reported, nothing written.
  EXPECT_EQ(run(), -1);
  EXPECT_TRUE(shown(99000));
  EXPECT_EQ(cut_inq_npct(), prologue_);

  // One section: nothing to cut, no error.
  Tube one = round_tube();
  one.stations = {0};
  tubes::install({one});
  vxtest::host().shown.clear();
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(cut_inq_npct(), prologue_);
  EXPECT_EQ(tubes::ended_count(), 1);

  // Refused by the Tubes module.
  Tube refused = round_tube();
  refused.refuse = true;
  tubes::install({refused});
  EXPECT_EQ(run(), 2);
  EXPECT_TRUE(shown(9709));
  EXPECT_TRUE(shown(9707));

  // A loop without points: -3, reported, the work on the tube ended.
  Tube empty = round_tube();
  empty.shapes[0].loops.push_back(Loop{});
  tubes::install({empty});
  vxtest::host().shown.clear();
  const int before = cut_inq_npct();
  EXPECT_EQ(run(), -3);
  EXPECT_TRUE(shown(9709));
  EXPECT_EQ(tubes::ended_count(), 1);
  EXPECT_GT(cut_inq_npct(), before) << "the first loop's records stay";

  // A circle loop of no radius.
  Tube bad = round_tube();
  bad.shapes[0].loops = {Loop{{0, 0}, {0, 0}, 3}};
  tubes::install({bad});
  EXPECT_EQ(run(), -3);

  // An unfolding that answers more points than it was given room for.
  Tube big = round_tube();
  Loop many;
  for (int i = 0; i < 50; ++i) many.x.push_back(i), many.y.push_back(0);
  big.shapes[0].loops = {many};
  tubes::install({big});
  tubes::drop_slot(41);  // no point count: the kernel sizes from n
  EXPECT_EQ(run(), 0) << "room for n points and more";
}

// ---------------------------------------------------------------- NC output

TEST_F(TubeKernel, TubeProgramCarriesTheRotaryWordAndRunsInTheInterpreter) {
  for (const Tube& tb : {round_tube(), square_tube()}) {
    order_free();
    cuttest::make_order(0);
    ini_cutlst(0, 0, 0);
    tubes::install({tb});
    ASSERT_EQ(run(), 0);
    n_set_tub_flag(1);
    nc::BuildOptions o = nc::options_for_current(-1);
    EXPECT_TRUE(o.rotary);
    cutl::Reader r;
    const std::string g = nc::emit(nc::build(r, o), post_, u"TUBE");
    EXPECT_NE(g.find(" A-"), std::string::npos) << g;
    EXPECT_EQ(g.find("G1 X100.000 Y"), std::string::npos) << g;
    n_set_tub_flag(0);
    const std::string plate = nc::emit(nc::build(r, nc::options_for_current(-1)), post_, u"TUBE");
    EXPECT_EQ(plate.find(" A"), std::string::npos) << "a plate program keeps Y";
    if (!nctest::have_rs274()) {
      if (nctest::in_ci()) ADD_FAILURE() << "rs274 (package linuxcnc-uspace) is missing";
      continue;
    }
    const std::string path = vxtest::workspace() + "/tube_" + bk::to_utf8(tb.name) + ".ngc";
    vxtest::write_bytes(path, g);
    nctest::Rs274 run = nctest::run_rs274(path);
    EXPECT_TRUE(run.ok) << run.output;
    // The interpreter turned the rotary axis: a feed move with a = -(10/R)*180/pi.
    const double a = -10 / tb.radius() * 180 / std::numbers::pi;
    char want[64];
    std::snprintf(want, sizeof want, "%.3f0", a);  // written with three decimals
    EXPECT_NE(run.output.find(want), std::string::npos) << want << "\n" << run.output;
  }
}

// The kernel's blocks before each loop carry the kerf in the feed block's
// place. A tube program must not cut at F = kerf nor pierce for kerf seconds:
// its feeds are those of the list's prologue (the order), else the post's
// cutting feed, and the interpreter runs it.
TEST_F(TubeKernel, TubeProgramTakesItsFeedsFromTheOrderOrThePostNotTheKerf) {
  struct Case {
    float prologue_feed, prologue_delay;  // 0: none in the prologue
    double want_feed, want_delay;
  };
  const double post_feed = ncpost::item_value(ncpost::current_post(), ncpost::kFeed, ncpost::kDefaultFeed, 0);
  ASSERT_EQ(post_feed, 2000);
  for (const Case& c : {Case{0, 0, post_feed, 0}, Case{3000, 0.5f, 3000, 0.5}}) {
    SCOPED_TRACE(c.prologue_feed);
    order_free();
    cuttest::make_order(0);
    ini_cutlst(0, 0, 0);
    float v[10] = {c.prologue_feed, 0, 0, 0, 0, 0, c.prologue_delay, 0, 0, 0};
    cut_save_feeds(9, v);
    cut_cor_feeds_to_list(1, 9);
    tubes::install({round_tube()});
    ASSERT_EQ(run(), 0);
    n_set_tub_flag(1);
    nc::BuildOptions o = nc::options_for_current(-1);
    cutl::Reader r;
    const std::string g = nc::emit(nc::build(r, o), post_, u"TUBE");
    n_set_tub_flag(0);
    int feeds = 0, dwells = 0;
    for (size_t at = 0; (at = g.find('F', at)) != std::string::npos; ++at) {
      if (at + 1 >= g.size() || !std::isdigit(static_cast<unsigned char>(g[at + 1]))) continue;
      EXPECT_DOUBLE_EQ(std::atof(g.c_str() + at + 1), c.want_feed) << g;
      ++feeds;
    }
    for (size_t at = 0; (at = g.find("G4 P", at)) != std::string::npos; ++at) {
      EXPECT_DOUBLE_EQ(std::atof(g.c_str() + at + 4), c.want_delay) << g;
      ++dwells;
    }
    EXPECT_GT(feeds, 0) << g;
    EXPECT_GT(dwells, 0) << g;
    if (!nctest::have_rs274()) {
      if (nctest::in_ci()) ADD_FAILURE() << "rs274 (package linuxcnc-uspace) is missing";
      continue;
    }
    const std::string path = vxtest::workspace() + "/tube_feed.ngc";
    vxtest::write_bytes(path, g);
    nctest::Rs274 ran = nctest::run_rs274(path);
    EXPECT_TRUE(ran.ok) << ran.output;
    char want[64];
    std::snprintf(want, sizeof want, "SET_FEED_RATE(%.4f)", c.want_feed);
    EXPECT_NE(ran.output.find(want), std::string::npos) << want << "\n" << ran.output;
  }
}

}  // namespace
