// The Bevel Test dialog's logic on its form: typed numbers, the angle check,
// the choice of another set, the buttons' warnings, OK and Cancel.
#include "bev_fixture.h"

using namespace bevtest;
using namespace bevform;

namespace {

// A form opened on the data base, with combos holding the sets used here.
struct Opened {
  Form f;
  explicit Opened() {
    f.material.entries = {u"ALU", u"STEEL"};
    f.thickness.entries = {u"10", u"1", u"12.5"};
    f.machine.entries = {u"LASER", u"PLASMA"};
    init_dialog(f);
  }
};

void choose(Form& f, int kind, int entry) {
  Combo& c = kind == 0 ? f.material : kind == 1 ? f.thickness : f.machine;
  c.sel = entry;
  change_set(f, kind);
}

}  // namespace

TEST_F(BevTest, NumberFilter) {
  const struct {
    std::u16string in;
    double value;
  } cases[] = {
      {u"1,5", 1.5},            // ',' is a decimal point
      {u"-2.5.1", -2.51},       // one point, the rest of the digits kept
      {u"  + 3", 3},            // leading blanks and sign
      {u"- 4x2", -42},          // other characters removed
      {u"7\u30025", 7.5},       // the ideographic full stop
      {u"1-2", 1},              // a sign after the digits ends the number
      {u"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(vxtest::u8(c.in));
    EXPECT_NEAR(scan_number(c.in), c.value, 1e-9);
  }
}

// t = 10 mm, m1 = 0, m2 = 2, s = 5.7106: about 0 and green at tolerance 1;
// nothing measured: 0 on light red.
TEST_F(BevTest, AngleErrorCells) {
  empty_data_base();
  Opened o;
  bev::st().work_thickness = 10;
  Grid& g = o.f.angle;
  g.at(1, 2) = u"5.7106";
  g.at(2, 2) = u"0";
  g.at(3, 2) = u"2";
  grid_cell_edited(o.f, kAngleGrid, 3, 2);
  EXPECT_NEAR(scan_number(g.at(4, 2)), 0, 1e-3);
  EXPECT_EQ(g.bk(4, 2), kGreen);
  EXPECT_EQ(g.at(3, 2), u"   2.0000");
  // The negative side of the same column is empty: light red.
  EXPECT_EQ(g.at(8, 2), u"   0.0000");
  EXPECT_EQ(g.bk(8, 2), kLightRed);
  // A tolerance below the error turns it red.
  g.at(1, 2) = u"8";
  o.f.tolerance = u"1,5";
  apply_tolerance(o.f);
  EXPECT_EQ(o.f.tolerance, u"  1.50");
  EXPECT_EQ(g.bk(4, 2), kLightRed);
  // The error row itself is not an input.
  g.at(4, 2) = u"99";
  grid_cell_edited(o.f, kAngleGrid, 4, 2);
  EXPECT_EQ(g.bk(4, 2), kLightRed);
  EXPECT_NEAR(angle_error(5.7106, 0, 2, 10), 0, 1e-3);
}

// Another material stores the set left; choosing it again brings its values
// back. Combos take the exact entry before one that begins with the text.
TEST_F(BevTest, ChangeSetStoresAndRestores) {
  empty_data_base();
  set_current(u"STEEL", 10, u"PLASMA");
  Opened o;
  EXPECT_EQ(o.f.material.sel, 1);
  EXPECT_EQ(o.f.thickness.sel, 0);
  EXPECT_EQ(find_entry(o.f.thickness.entries, u"1"), 1);
  EXPECT_EQ(find_entry(o.f.thickness.entries, u"12"), 2);
  o.f.param.at(2, 3) = u"1234.5";
  o.f.angle.at(2, 1) = u"0.7";
  choose(o.f, 0, 0);  // ALU
  EXPECT_EQ(bev::st().material, u"ALU");
  EXPECT_EQ(o.f.param.at(2, 3), u"   0.0000");
  ASSERT_EQ(find_material(u"STEEL"), 0);
  choose(o.f, 0, 1);  // STEEL again
  EXPECT_EQ(o.f.param.at(2, 3), u"1234.5000");
  EXPECT_EQ(o.f.angle.at(2, 1), u"   0.7000");
  // Another thickness is another set.
  choose(o.f, 1, 2);
  EXPECT_FLOAT_EQ(bev::st().thickness, 12.5f);
  EXPECT_EQ(o.f.param.at(2, 3), u"   0.0000");
}

// Buttons whose data are missing warn and keep the dialog open.
TEST_F(BevTest, ButtonWarnings) {
  empty_data_base();
  set_current(u"STEEL", 10, u"PLASMA");
  Opened o;
  const struct {
    int control;
    long warning;
  } cases[] = {{kRunTest1Button, 100595}, {kRunTest2Button, 100594}, {kRunTest3Button, 100594},
               {kAngleGraphButton, 100596}, {kKerfGraphButton, 100597}, {kAdjustGraphButton, 100597}};
  for (const auto& c : cases) {
    vxtest::host().shown.clear();
    EXPECT_EQ(press(o.f, c.control), kStay) << c.control;
    EXPECT_TRUE(saw(c.warning)) << c.control;
  }
  // Run Test3 needs the Adjust spline too.
  BevelParams& r = bev::st().record;
  for (int l : {BEV_LIST_FEEDRATE, BEV_LIST_ANGLE, BEV_LIST_KERF}) r.list[l].pts = {{-45, 1}, {45, 2}};
  vxtest::host().shown.clear();
  EXPECT_EQ(press(o.f, kRunTest3Button), kStay);
  EXPECT_TRUE(saw(100594));
  r.list[BEV_LIST_ADJUST].pts = {{-45, 1}, {45, 2}};
  EXPECT_EQ(press(o.f, kRunTest3Button), kRunTest3);
  // A reset empties its list.
  EXPECT_EQ(press(o.f, kResetAdjust), kStay);
  EXPECT_TRUE(r.list[BEV_LIST_ADJUST].pts.empty());
}

// OK stores the set, writes the file and its backup; an incomplete set is
// not stored but the dialog still closes. Cancel answered no keeps the
// file; answered yes twice restores it from the backup.
TEST_F(BevTest, OkCloseAndCancel) {
  empty_data_base();
  set_current(u"STEEL", 10, u"PLASMA");
  Opened o;
  o.f.param.at(1, 1) = u"150";
  EXPECT_EQ(press(o.f, kOk), kOk);
  EXPECT_TRUE(exists(u"BEVEL.VXO"));
  EXPECT_TRUE(exists(u"BEVEL.VXB"));
  const std::string saved = vxtest::read_bytes(post8(u"BEVEL.VXO"));
  EXPECT_NE(file_text().find("STEEL"), std::string::npos);

  // The close box with no machine: warned, closed, nothing stored for it.
  Opened p;
  p.f.machine.sel = -1;
  p.f.param.at(1, 1) = u"999";
  vxtest::host().shown.clear();
  EXPECT_EQ(press(p.f, kClosed), kClosed);
  EXPECT_TRUE(saw(100600));
  EXPECT_TRUE(saw(100592));
  ASSERT_NE(bev::current_base(), nullptr);
  EXPECT_EQ(bev::current_base()->pool.size(), 1u);
  EXPECT_FLOAT_EQ(bev::current_base()->pool[0].curve[0].v[0], 150);
  EXPECT_EQ(bev::current_base()->machines.size(), 1u);
  const std::string after_close = vxtest::read_bytes(post8(u"BEVEL.VXO"));

  // Cancel: yes, then no: nothing happens.
  vxtest::host().answers = {1, 0};
  EXPECT_EQ(press(p.f, 2), kStay);
  EXPECT_EQ(vxtest::read_bytes(post8(u"BEVEL.VXO")), after_close);
  // Yes, yes: the file as it was at OK.
  vxtest::host().answers = {1, 1};
  set_runtest(2);
  EXPECT_EQ(press(p.f, 2), kCancel);
  EXPECT_EQ(vxtest::read_bytes(post8(u"BEVEL.VXO")), saved);
  EXPECT_EQ(get_runtest(), 0);
}

// Restart asks twice and then sets every value of the set to zero.
TEST_F(BevTest, RestartAsksTwice) {
  empty_data_base();
  set_current(u"STEEL", 10, u"PLASMA");
  bev::st().record = sample_record();
  Opened o;
  EXPECT_EQ(o.f.param.at(1, 1), u"  10.0000");
  vxtest::host().answers = {1, 0};
  press(o.f, kRestart);
  EXPECT_EQ(o.f.param.at(1, 1), u"  10.0000");
  vxtest::host().answers = {1, 1};
  press(o.f, kRestart);
  EXPECT_EQ(o.f.param.at(1, 1), u"   0.0000");
  EXPECT_FALSE(params_have_values(&bev::st().record));
}
