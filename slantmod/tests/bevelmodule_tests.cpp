// The module: the dialog loop with a scripted dialog, Cancel restoring the
// file, a test run into the NC module with the shipped test order, leaving
// with a graph shown, the module reset.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "bev_fixture.h"
#include "slantmod.h"
#include "module_ids.h"
#include "order.h"
#include "ordflat.h"

using namespace bevtest;

namespace {

// The dialog as the loop sees it: each pass runs the next step on a form
// opened as the dialog opens, and answers its code.
std::vector<std::function<int(bevform::Form&)>> g_steps;
int g_runs = 0;
int scripted_dialog() {
  ++g_runs;
  if (g_steps.empty()) return bevform::kClosed;
  auto step = g_steps.front();
  g_steps.erase(g_steps.begin());
  bevform::Form f;
  f.material.entries = {u"STEEL"};
  f.thickness.entries = {u"10"};
  f.machine.entries = {u"PLASMA"};
  bevform::init_dialog(f);
  // The user picks the one set the lists hold.
  for (int kind = 0; kind < 3; ++kind) {
    bevform::Combo& c = kind == 0 ? f.material : kind == 1 ? f.thickness : f.machine;
    if (c.sel != 0) {
      c.sel = 0;
      bevform::change_set(f, kind);
    }
  }
  return step(f);
}

class BevModule : public BevTest {
 protected:
  void SetUp() override {
    BevTest::SetUp();
    g_steps.clear();
    g_runs = 0;
    static const BevTestDialog d{scripted_dialog, nullptr};
    bev_set_test_dialog(&d);
    // The module object is the core's current application (its data).
    bevel_register_module();
    krn_do_app_cb(APP_BEVEL);
    set_current(u"STEEL", 10, u"PLASMA");
  }
  void TearDown() override { bev_set_test_dialog(nullptr); }
};

int press_with(bevform::Form& f, int control) {
  const int r = bevform::press(f, control);
  return r == bevform::kStay ? bevform::kClosed : r;
}

}  // namespace

// The shipped test order: strips of the nominal test width, read as an order.
TEST_F(BevModule, ShippedTestOrderReads) {
  const std::u16string shipped = bk::global_name(u"BEV_TEST.VXO", VXF_PROGRAM);
  ASSERT_TRUE(file_exists(u"BEV_TEST.VXO", VXF_PROGRAM));
  const std::u16string to = bk::global_name(u"BEV_TEST.ORD", VXF_ORDERS);
  ASSERT_EQ(n_copy_file(shipped.c_str(), to.c_str(), 1, 0), 0);
  VexoOrder o;
  ASSERT_EQ(o.Read(to.c_str(), APP_CUT), 0);
  ASSERT_GE(o.getUParts(), 1);
  float x0 = 1e9f, x1 = -1e9f;
  const UPart* p = o.getUPart(0);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->getUPartIcr(0), nullptr);
  for (const RealPoint& q : p->getUPartIcr(0)->points()) {
    x0 = std::min(x0, q.x);
    x1 = std::max(x1, q.x);
  }
  EXPECT_NEAR(x1 - x0, 101.6, 0.01);
  EXPECT_GE(o.getNParts(), 2);
}

// Cancel, answered yes twice, restores the file from its backup and ends
// with an empty screen; entering again opens the dialog again.
TEST_F(BevModule, CancelRestoresTheBackup) {
  g_steps = {[](bevform::Form& f) {
    f.param.at(1, 1) = u"120";
    return press_with(f, bevform::kOk);
  }};
  bevel_test_init_actions();
  const std::string ok = vxtest::read_bytes(post8(u"BEVEL.VXO"));
  ASSERT_FALSE(ok.empty());
  EXPECT_EQ(vxtest::read_bytes(post8(u"BEVEL.VXB")), ok);
  EXPECT_EQ(bev::st().db, nullptr);  // freed when the loop ended

  g_steps = {[](bevform::Form& f) {
    f.param.at(1, 1) = u"555";
    // The close box writes the file; Cancel brings back the backup.
    bevform::close_with_save(f, bevform::kClosed);
    vxtest::host().answers = {1, 1};
    return press_with(f, 2);
  }};
  bevel_test_init_actions();
  EXPECT_EQ(g_runs, 2);
  EXPECT_EQ(vxtest::read_bytes(post8(u"BEVEL.VXO")), ok);
  EXPECT_EQ(get_flSpline(), 0);
  EXPECT_EQ(drw_count_temp(), 0);
}

// A graph result draws the graph (spline mode 15) and writes the file; End
// Spline stores the spline and opens the dialog again. Leaving while a
// graph is shown asks 1060; no leaves the file as written.
TEST_F(BevModule, GraphEndSplineAndLeaving) {
  g_steps = {[](bevform::Form& f) {
    for (int c = 1; c <= 7; ++c) f.param.at(2, c) = bk::format("%d", 1000 + 100 * c);
    return press_with(f, bevform::kFeedrateGraphButton);
  }};
  vxtest::host().shown.clear();
  bevel_test_init_actions();
  EXPECT_EQ(get_flSpline(), 15);
  EXPECT_TRUE(saw(120003)) << "the status line names the spline commands";
  int kind = 0;
  get_spline_type(&kind);
  EXPECT_EQ(kind, 3);
  EXPECT_GT(drw_count_temp(), 20);
  EXPECT_EQ(krn_get_application_data(), bevgraph::graph().points.get());

  // Edit, move the point at 0 degrees up, end: stored, dialog again.
  EXPECT_EQ(bev_spline_actions(9014), 1);
  EXPECT_EQ(get_flSpline(), 16);
  auto& P = *bevgraph::graph().points;
  const float unit = bevgraph::graph().yscale * bevgraph::graph().yfactor;
  P[3].y += 50 * unit;
  bool seen = false;
  g_steps = {[&seen](bevform::Form&) {
    const BevPointList& l = bev::st().record.list[BEV_LIST_FEEDRATE];
    seen = l.count() == 7 && std::fabs(l.pts[3].y - 1450) < 0.01f;
    return bevform::kCancel;
  }};
  EXPECT_EQ(bev_spline_actions(9013), 1);
  EXPECT_TRUE(seen);

  // Leaving with a graph shown: question 1060, answered no.
  g_steps = {[](bevform::Form& f) { return press_with(f, bevform::kCurrentGraphButton); }};
  bevel_test_init_actions();
  ASSERT_EQ(get_flSpline(), 15);
  const std::string written = vxtest::read_bytes(post8(u"BEVEL.VXO"));
  vxtest::host().shown.clear();
  vxtest::host().answers = {0};
  int answer = 0;
  BevelExit(&answer);
  EXPECT_EQ(answer, -1);
  EXPECT_TRUE(saw(1060));
  EXPECT_EQ(vxtest::read_bytes(post8(u"BEVEL.VXO")), written);
  EXPECT_EQ(get_flSpline(), 0);
  EXPECT_EQ(drw_count_temp(), 0);
  EXPECT_EQ(krn_get_application_data(), nullptr);
}

// The spline commands from the menu while no graph is shown: they say so and
// neither store anything nor open the dialog again.
TEST_F(BevModule, SplineCommandsWithoutAGraphSaySo) {
  ASSERT_EQ(get_flSpline(), 0);
  for (int id : {9013, 9014}) {
    vxtest::host().shown.clear();
    g_runs = 0;
    EXPECT_EQ(bev_spline_actions(id), 1);
    EXPECT_TRUE(saw(120002)) << id;
    EXPECT_EQ(g_runs, 0) << id;
    EXPECT_EQ(get_flSpline(), 0) << id;
  }
}

// Run Test1 with a Feedrate spline: run-test mode 1, the order "BEV_TEST"
// current with the set's material and thickness.
TEST_F(BevModule, RunTest1MakesTheTestOrder) {
  g_steps = {[](bevform::Form& f) {
    bev::st().record.list[BEV_LIST_FEEDRATE].pts = {{-45, 1}, {45, 1}};
    f.param.at(2, 1) = u"900";
    return press_with(f, bevform::kRunTest1Button);
  }};
  bevel_test_init_actions();
  EXPECT_EQ(get_runtest(), 1);
  VexoOrder* o = getCurOrder();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(std::u16string(o->getOrderMaterial()), u"STEEL");
  EXPECT_FLOAT_EQ(o->getOrderThickness(), 10);
  EXPECT_TRUE(file_exists(u"BEV_TEST.ORD", VXF_ORDERS));
  // The NC module gets one test piece per angle from -45 to 45 by 5, tilted
  // by its angle, at the spline's feed.
  const auto& cuts = krn::bevel_test_cuts();
  ASSERT_EQ(cuts.size(), 19u);
  for (size_t k = 0; k < cuts.size(); ++k) {
    EXPECT_EQ(cuts[k].angle, -45 + 5.0 * double(k));
    EXPECT_EQ(cuts[k].tilt, cuts[k].angle);
    EXPECT_NEAR(cuts[k].feed, 1, 1e-6);
    EXPECT_EQ(cuts[k].widen, 0);
  }
  EXPECT_NEAR(krn::bevel_test_width(), 101.6, 0.01);
  set_runtest(0);
  order_free();
}

// The pieces of each run: the feed of the Feedrate spline (or its curve),
// run 2 tilted by the Angle spline, run 3 widened by the Kerf spline (and
// the Adjust spline below 0 degrees); a feed of 0 at any angle (a new set)
// gives no pieces and names the angle; in the run the module says so and
// stays.
TEST_F(BevModule, TestPiecesOfTheThreeRuns) {
  BevelParams& rec = bev::st().record;
  rec.list[BEV_LIST_FEEDRATE].pts = {{-45, 1000}, {45, 2000}};
  rec.list[BEV_LIST_ANGLE].pts = {{-45, -47}, {45, 47}};
  rec.list[BEV_LIST_KERF].pts = {{-45, 1}, {45, 1}};
  rec.list[BEV_LIST_ADJUST].pts = {{-45, 0.5f}, {0, 0.5f}};
  for (int run : {1, 2, 3}) {
    const auto pieces = bevel_test_pieces(run);
    ASSERT_EQ(pieces.size(), 19u) << run;
    const auto& p30 = pieces[15];  // 30 degrees
    EXPECT_EQ(p30.angle, 30);
    EXPECT_NEAR(p30.feed, 1000 + 1000 * 75.0 / 90, 1e-3) << run;
    EXPECT_NEAR(p30.tilt, run == 1 ? 30 : 30 * 47.0 / 45, 1e-3) << run;
    EXPECT_NEAR(p30.widen, run == 3 ? 1 : 0, 1e-6) << run;
    EXPECT_NEAR(pieces[3].widen, run == 3 ? 1.5 : 0, 1e-6) << "-30 degrees, run " << run;
  }
  // Without a spline the Feedrate curve gives the feed; its zeros none.
  rec.list[BEV_LIST_FEEDRATE].pts.clear();
  for (int i = 0; i < 7; ++i) rec.curve[BEV_FEEDRATE].v[i] = 1500;
  EXPECT_NEAR(bevel_test_pieces(1)[4].feed, 1500, 1e-3);
  rec.curve[BEV_FEEDRATE].v[0] = 0;
  double bad = 99;
  EXPECT_TRUE(bevel_test_pieces(1, &bad).empty());
  EXPECT_EQ(bad, -45);

  // The run with a Feedrate spline of zeros: said, no switch, mode 0.
  g_steps = {[](bevform::Form& f) {
    for (int c = 1; c <= 7; ++c) f.param.at(2, c) = u"0";
    f.param.at(1, 1) = u"100";
    bev::st().record.list[BEV_LIST_FEEDRATE].pts = {{-45, 0}, {45, 0}};
    return press_with(f, bevform::kRunTest1Button);
  }};
  krn::set_bevel_test_cuts({}, 0);
  vxtest::host().shown.clear();
  bevel_test_init_actions();
  EXPECT_TRUE(saw(120012));
  EXPECT_EQ(get_runtest(), 0);
  EXPECT_TRUE(krn::bevel_test_cuts().empty());
  order_free();
}

// The module reset (lesson start, another configuration) frees the data
// base and forgets the set and the graph.
TEST_F(BevModule, ResetHook) {
  read_bevel_data_base();
  bevgraph::graph().kind = 6;
  bevform::tolerance_value() = 3;
  krn_reset_modules();
  EXPECT_EQ(bev::st().db, nullptr);
  EXPECT_TRUE(bev::st().material.empty());
  EXPECT_EQ(bevgraph::graph().kind, -1);
  EXPECT_EQ(bevform::tolerance_value(), 1.0f);
}

// Writes the test order shipped in resources/ when BEV_WRITE_TEST_ORDER
// names a path: strips of the nominal test width (101.6 mm by 250 mm), one
// per test angle group, on a 1000 x 500 mm plate.
TEST_F(BevModule, WriteTestOrderWhenAsked) {
  const char* path = std::getenv("BEV_WRITE_TEST_ORDER");
  if (!path) GTEST_SKIP() << "only when asked";
  order_free();
  std::u16string name = u"BEV_TEST";
  order_init(name.data());
  VexoOrder* o = getCurOrder();
  const RealPoint plate[5] = {{0, 0}, {1000, 0}, {1000, 500}, {0, 500}, {0, 0}};
  o->setFrameP(5, plate);
  o->setOrderMaterial(u"STEEL");
  o->setOrderThickness(10);
  auto* p = new UPart;
  p->setUPartName(u"BEV_STRIP");
  auto strip = [] {
    auto* c = new PartInternal;
    for (RealPoint q : {RealPoint{0, 0}, {101.6f, 0}, {101.6f, 250}, {0, 250}, {0, 0}}) c->AddXY(q.x, q.y);
    return c;
  };
  p->addInternal(strip(), strip());
  o->addUPart(p);
  for (int k = 0; k < 4; ++k) {
    auto* n = new NPart;
    n->setLocin(1);
    n->setIn(50.0f + 200 * float(k), 100);
    n->setKutnum(1);
    o->addNPart(n);
  }
  ASSERT_EQ(o->Write(u"BEV_TEST.ORD", APP_CUT), 0);
  const std::string bytes = vxtest::read_bytes(vxtest::u8(bk::global_name(u"BEV_TEST.ORD", VXF_ORDERS)));
  std::ofstream(path, std::ios::binary) << bytes;
  order_free();
}
