// NC output: fixture cutting lists through the shipped posts against golden
// files, and every G-code program run through a real interpreter, every ESSI
// program read back, compared with what the cutting list asks for.
#include <gtest/gtest.h>

#include <filesystem>

#include "nc_test_util.h"
#include "orddefaults.h"
#include "prefkit.h"

using namespace nctest;
namespace fs = std::filesystem;

namespace {

class NcOutput : public ::testing::Test {
 protected:
  void SetUp() override {
    user_defaults();
    cuttest::make_order(2);
    set_KKEOBI(1);
    std::string err;
    ASSERT_TRUE(ncpost::read_macros(source_file("resources/seed/Post/MACROS.VXM"), ncpost::macros(), &err)) << err;
  }
  nc::BuildOptions opts() const {
    nc::BuildOptions o;
    o.kerf = 1.5;
    o.default_feed = 2000;
    return o;
  }
  std::string out(const std::string& post, const nc::BuildOptions& o) {
    cutl::Reader r;
    return nc::emit(nc::build(r, o), shipped(post), u"FIXTURE");
  }
  std::string file(const std::string& name, const std::string& text) {
    std::string p = vxtest::workspace() + "/" + name;
    vxtest::write_bytes(p, text);
    return p;
  }
  // The interpreter's check of one G-code text (skipped outside CI when the
  // interpreter is missing).
  Rs274 interpret(const std::string& name, const std::string& text) {
    return run_rs274(file(name, text));
  }
  bool need_rs274() {
    if (have_rs274()) return true;
    if (in_ci()) ADD_FAILURE() << "rs274 (package linuxcnc-uspace) is missing";
    return false;
  }
};

TEST_F(NcOutput, GoldenFilesOfBothPosts) {
  const bool update = getenv("VEXO_UPDATE_GOLDEN") != nullptr;
  for (const Fixture& f : kFixtures) {
    for (const char* post : {"GCODE", "ESSI"}) {
      f.make();
      std::string text = out(post, opts());
      std::string golden = std::string(VEXO_NC_TEST_DATA) + "/" + f.name + "." + post + ".txt";
      if (update) vxtest::write_bytes(golden, text);
      EXPECT_EQ(text, vxtest::read_bytes(golden)) << f.name << " through " << post;
    }
  }
}

TEST_F(NcOutput, ProgramTotalsMatchTheCuttingList) {
  for (const Fixture& f : kFixtures) {
    f.make();
    cutl::Reader r;
    nc::Totals t = nc::totals(nc::build(r, opts()));
    Tot got{t.rapid, t.cut, t.arcs, t.torch_starts};
    expect_near(got, list_totals(), f.name);
  }
}

TEST_F(NcOutput, InterpreterRunsEveryGcodeProgramAsTheListAsks) {
  if (!need_rs274()) GTEST_SKIP() << "rs274 not installed";
  for (const Fixture& f : kFixtures) {
    f.make();
    Tot want = list_totals();
    std::string text = out("GCODE", opts());
    Rs274 r = interpret(std::string(f.name) + ".ngc", text);
    ASSERT_TRUE(r.ok) << f.name << "\n" << r.output;
    expect_near(r.tot, want, std::string(f.name) + " by the interpreter");

    // With the controller's kerf compensation the program must still be
    // accepted (the interpreter then moves along the offset path).
    nc::BuildOptions comp = opts();
    comp.opt.comp = 1;
    std::string ctext = out("GCODE", comp);
    if (f.make == fixture_arcs_stop) {
      EXPECT_NE(ctext.find("G41.1 D1.500"), std::string::npos);
      EXPECT_NE(ctext.find("G42.1 D1.500"), std::string::npos);
    }
    Rs274 rc = interpret(std::string(f.name) + "_comp.ngc", ctext);
    EXPECT_TRUE(rc.ok) << f.name << " with compensation\n" << rc.output;
    EXPECT_EQ(rc.tot.starts, want.starts) << f.name;
    EXPECT_EQ(rc.tot.arcs >= want.arcs, true) << f.name;
  }
}

// With compensation the kerf goes to the waste: outside an outer contour,
// inside a hole, whichever way the path runs.
TEST_F(NcOutput, KerfCompensationCutsOnTheWasteSide) {
  if (!need_rs274()) GTEST_SKIP() << "rs274 not installed";
  nc::BuildOptions comp = opts();
  comp.opt.comp = 1;
  fixture_rect_hole();
  std::string g = out("GCODE", comp);
  EXPECT_LT(g.find("G41.1 D1.500"), g.find("G42.1 D1.500")) << g; // the hole first
  Rs274 r = interpret("waste.ngc", g);
  ASSERT_TRUE(r.ok) << r.output;
  // The hole of radius 10 is cut at radius 9.25 ((9.2195, 0.75) from its
  // centre), the outer rectangle's bottom edge (running in +x) at 10 - 0.75.
  EXPECT_NE(r.output.find("ARC_FEED(59.2195, 39.2500, 50.0000, 40.0000, 1"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("STRAIGHT_FEED(110.0000, 9.2500"), std::string::npos) << r.output;
  // The triangle of the second fixture runs clockwise: its kerf goes left.
  fixture_arcs_stop();
  g = out("GCODE", comp);
  size_t tri = g.find("G0 X425.000 Y80.000");
  ASSERT_NE(tri, std::string::npos);
  EXPECT_NE(g.find("G41.1", tri), std::string::npos);
  EXPECT_LT(g.find("G42.1"), tri);
}

TEST_F(NcOutput, EssiReadBackMatchesTheCuttingList) {
  for (const Fixture& f : kFixtures) {
    f.make();
    Essi e = read_essi(out("ESSI", opts()), 100);
    ASSERT_TRUE(e.ok) << f.name << ": " << e.error;
    expect_near(e.tot, list_totals(), std::string(f.name) + " read back from ESSI");
  }
}

TEST_F(NcOutput, StopsMacrosAndHeadsCarrySafeTexts) {
  fixture_arcs_stop();
  std::string g = out("GCODE", opts());
  EXPECT_NE(g.find("M0 (MSG, CHECK PLATE)"), std::string::npos) << g;
  fixture_heads_macro_path();
  g = out("GCODE", opts());
  // "A(B)" would end the comment early: the parentheses are left out.
  EXPECT_NE(g.find("(MACRO 3 Macro3 10 20.5 AB * * * * * * 9)"), std::string::npos) << g;
  EXPECT_NE(g.find("(HEADS 2 DISTANCE 500.000 BELOW 1)"), std::string::npos) << g;
  Essi e = read_essi(out("ESSI", opts()), 100);
  ASSERT_TRUE(e.ok) << e.error;
  EXPECT_NE(std::find(e.comments.begin(), e.comments.end(), "MACRO 3 Macro3 10 20.5 AB * * * * * * 9"),
            e.comments.end());
}

// The machine options change the program in one place each.
TEST_F(NcOutput, MachineOptionsShapeTheProgram) {
  struct Case {
    const char* what;
    void (*set)(nc::BuildOptions&);
    void (*check)(const nc::Totals& base, const nc::Totals& t, const std::string& g);
  };
  const Case cases[] = {
      {"frame check traverses the plate first",
       [](nc::BuildOptions& o) {
         o.opt.frame = 1;
         o.frame_w = 3000;
         o.frame_h = 1500;
       },
       [](const nc::Totals& b, const nc::Totals& t, const std::string& g) {
         EXPECT_GT(t.rapid, b.rapid + 9000 - 1);
         EXPECT_NE(g.find("G0 X3000.000 Y1500.000"), std::string::npos);
         EXPECT_NEAR(t.cut, b.cut, 1e-9);
       }},
      {"the Mark option leaves a separate path where it is: a cut",
       [](nc::BuildOptions& o) { o.opt.mark = 4; },
       [](const nc::Totals& b, const nc::Totals& t, const std::string& g) {
         EXPECT_EQ(g.find("M8"), std::string::npos) << g;
         EXPECT_EQ(t.torch_starts, b.torch_starts);
         EXPECT_NEAR(t.cut, b.cut, 1e-6);
       }},
      {"drill 1 drills every pierce point first",
       [](nc::BuildOptions& o) { o.opt.drill = 1; },
       [](const nc::Totals& b, const nc::Totals& t, const std::string& g) {
         size_t first_drill = g.find("M7"), first_pierce = g.find("M3 S1");
         EXPECT_LT(first_drill, first_pierce);
         EXPECT_EQ(t.torch_starts, b.torch_starts);
       }},
      {"sequence entries number every block",
       [](nc::BuildOptions& o) { o.opt.entry = 1; },
       [](const nc::Totals&, const nc::Totals&, const std::string& g) {
         EXPECT_NE(g.find("N90 G0 X20.000 Y15.000"), std::string::npos) << g;
         EXPECT_NE(g.find("N100 M3 S1"), std::string::npos) << g;
       }},
      {"sequence mode 6 numbers the pierces only",
       [](nc::BuildOptions& o) {
         o.opt.entry = 1;
         o.opt.seq = 6;
       },
       [](const nc::Totals&, const nc::Totals&, const std::string& g) {
         EXPECT_NE(g.find("N10 M3 S1"), std::string::npos) << g;
         EXPECT_NE(g.find("N20 M3 S1"), std::string::npos) << g;
         EXPECT_NE(g.find("N30 M3 S1"), std::string::npos) << g;  // the separate path is pierced too
         EXPECT_EQ(g.find("N40"), std::string::npos) << g;
         EXPECT_NE(g.find("\nG0 X20.000"), std::string::npos) << g;
       }},
      {"origin corner 2 shifts to the upper right corner",
       [](nc::BuildOptions& o) {
         o.corner = 2;
         o.frame_w = 3000;
         o.frame_h = 1500;
       },
       [](const nc::Totals& b, const nc::Totals& t, const std::string& g) {
         EXPECT_NE(g.find("G0 X-2980.000 Y-1485.000"), std::string::npos) << g;
         EXPECT_NEAR(t.cut, b.cut, 1e-9);
       }},
      {"origin -1 keeps plate coordinates",
       [](nc::BuildOptions& o) {
         o.origin = -1;
         o.corner = 2;
         o.frame_w = 3000;
         o.frame_h = 1500;
       },
       [](const nc::Totals&, const nc::Totals&, const std::string& g) {
         EXPECT_NE(g.find("G0 X20.000 Y15.000"), std::string::npos) << g;
       }},
      {"height sensor on after each pierce",
       [](nc::BuildOptions& o) { o.opt.sens = 1; },
       [](const nc::Totals&, const nc::Totals&, const std::string& g) {
         size_t p = g.find("M3 S1");
         EXPECT_LT(p, g.find("(HEIGHT SENSOR ON)"));
         EXPECT_LT(g.find("(HEIGHT SENSOR OFF)"), g.find("M5"));
       }},
  };
  fixture_heads_macro_path();
  cutl::Reader r;
  nc::Totals base = nc::totals(nc::build(r, opts()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    nc::BuildOptions o = opts();
    c.set(o);
    nc::Program p = nc::build(r, o);
    std::string g = nc::emit(p, shipped("GCODE"), u"T");
    c.check(base, nc::totals(p), g);
    if (have_rs274()) {
      Rs274 rr = interpret("option.ngc", g);
      EXPECT_TRUE(rr.ok) << rr.output;
      EXPECT_NEAR(rr.tot.cut, nc::totals(p).cut, 0.01);
    }
  }
}

TEST_F(NcOutput, InchOutputDividesLengthsAndFeeds) {
  fixture_rect_hole();
  ncpost::Definition post = shipped("GCODE");
  post.tables[3].items[1].value = 1;
  cutl::Reader r;
  std::string g = nc::emit(nc::build(r, opts()), post, u"T");
  EXPECT_NE(g.find("G20 G90"), std::string::npos);
  EXPECT_NE(g.find("G1 X4.331 Y0.394"), std::string::npos) << g; // (110, 10) mm
  EXPECT_NE(g.find("F78.740"), std::string::npos) << g;           // 2000 mm/min
}

TEST_F(NcOutput, FixedRoleItemsOfThePostShapeTheProgram) {
  fixture_rect_hole();
  cutl::Reader r;
  const nc::Program p = nc::build(r, opts());
  const std::string base = nc::emit(p, shipped("GCODE"), u"T");
  // An old post file says the same as the shipped version 2 file.
  std::string v1 = source_file("resources/seed/Post/GCODE.VXP");
  v1.replace(0, 12, "VEXO5 POST 1");
  for (const char* from : {"ITEM 2 0 4 0 -1 -1 \n", "ITEM 1 0 2 0 -1 -1 \n"}) v1.erase(v1.find(from), strlen(from));
  v1.replace(v1.find("ITEM 8 0 2 3"), 6, "ITEM 2");
  v1.replace(v1.find("ITEM 2 0 2 2000"), 6, "ITEM 1");
  ncpost::Definition old;
  std::string err;
  ASSERT_TRUE(ncpost::read_text(v1, old, &err)) << err;
  EXPECT_EQ(nc::emit(p, old, u"T"), base);

  // Whole increments (1000 per mm in GCODE) for coordinates; the feed keeps
  // its decimal point.
  ncpost::Definition post = shipped("GCODE");
  post.tables[3].items[2].value = 1;
  std::string g = nc::emit(p, post, u"T");
  EXPECT_NE(g.find("G1 X110000 Y10000"), std::string::npos) << g;
  EXPECT_NE(g.find("F2000.000"), std::string::npos) << g;
  EXPECT_EQ(g.find("X110.000"), std::string::npos) << g;

  // The corner code follows the corner choice; the feed reduction code is
  // written only when the controller reduces (item 1 below 2).
  post = shipped("GCODE");
  post.stations[0].push_back({u"[CORNERCODE][FEEDRED]", -1});
  post.tables[6].items[12].text = u" M52";
  struct {
    int corner, reduce;
    double by;
    const char* line;
  } cases[] = {{0, 0, 0, "\nG61\n"}, {1, 0, 0, "\nG64\n"}, {0, 1, 1, "\nG61 M52\n"}, {0, 1, 2, "\nG61\n"}};
  for (const auto& c : cases) {
    post.tables[10].items[1].value = c.corner;
    post.tables[6].items[11].value = c.reduce;
    post.tables[6].items[1].value = c.by;
    EXPECT_NE(nc::emit(p, post, u"T").find(c.line), std::string::npos) << c.line;
  }
  // The default feed now stands in Feed item 2.
  ncpost::current_post() = shipped("GCODE");
  ncpost::current_post().tables[6].items[2].value = 1234;
  EXPECT_EQ(nc::options_for_current(0).default_feed, 1234);
}

TEST_F(NcOutput, EntriesWriteTheProgramOnlyWithAValidName) {
  fixture_rect_hole();
  int n = 0;
  ASSERT_TRUE(bk_init_workspace());
  wchar16 name[80] = u"GCODE";
  ASSERT_EQ(nc_repost_1(&n, name, 0), 0);
  EXPECT_EQ(std::u16string(get_post_name()), u"GCODE");
  int origin = 0;
  EXPECT_EQ(n_geotap(u"T1", &origin), 0);
  set_KKDEV(2);
  ASSERT_EQ(n_pospro(u"PLATE1", 1, &origin, 1), 0) << ifunc_err();
  std::string path = bk::path8(nc_last_file());
  EXPECT_EQ(fs::path(path).filename(), "PLATE1.NC");
  EXPECT_EQ(fs::path(path).parent_path(), fs::path(bk::path8(get_global_path(VXF_LISTINGS))));
  EXPECT_NE(vxtest::read_bytes(path).find("G3 X60.000 Y40.000 I-10.000 J0.000"), std::string::npos);
  for (const char16_t* bad : {u"../PLATE", u"a/b", u"", u".."}) {
    EXPECT_EQ(n_pospro(bad, 1, &origin, 1), -1) << bk::to_utf8(bad);
    EXPECT_EQ(ifunc_err(), 2);
  }
  // The display copy lands in the User folder.
  set_KKDEV(-2);
  ASSERT_EQ(n_pospro(u"PLATE1", 1, &origin, 1), 0);
  EXPECT_EQ(bk::path8(nc_last_file()), bk::path8(get_global_path(VXF_USER)) + "/TMP.NC");
  // Without a cut nothing is written.
  ini_cutlst(0, 0, 0);
  set_KKDEV(2);
  EXPECT_EQ(n_pospro(u"EMPTY", 1, &origin, 1), -1);
  EXPECT_EQ(ifunc_err(), 4);
  EXPECT_EQ(n_geotap(u"T1", &origin), 1);
}

// A damaged list (points that are not numbers or lie beyond any plate) never
// puts such a number into a program.
TEST_F(NcOutput, PointsThatAreNoNumbersStayOutOfTheProgram) {
  ini_cutlst(0, 0, 0);
  lead(CC_LEAD_IN, {10, 5}, {10, 10});
  contour(1, 1, 1);
  cuttest::recs({{10, 10}, {NAN, 10}, {110, 10}, {INFINITY, 5}, {110, 90}, {3e30f, 1}, {10, 10}});
  arc(5, 1, {NAN, 0}, {20, 20});
  lead(CC_LEAD_OUT, {10, 10}, {5, 10});
  cuttest::ctl(CC_VIA);
  cuttest::rec(-INFINITY, 0);
  cuttest::head_block(2, 0, NAN);
  for (const char* post : {"GCODE", "ESSI"}) {
    std::string g = out(post, opts());
    for (const char* bad : {"nan", "inf", "NAN", "INF", "e+"}) EXPECT_EQ(g.find(bad), std::string::npos) << post << g;
    if (std::string(post) == "GCODE" && have_rs274()) {
      Rs274 r = interpret("damaged.ngc", g);
      EXPECT_TRUE(r.ok) << r.output;
      EXPECT_NEAR(r.tot.cut, 5 + 100 + 80 + std::hypot(100, 80) + 5, 0.01);
    }
  }
}

TEST_F(NcOutput, TheOrdersMachineOptionsGoToThePostAndBack) {
  // (frame, entry, mark, comp, sens, drill) of the order -> options in force.
  const struct {
    int fram, entr, mark, comp, sens, dril;
    ncpost::Options want;
  } cases[] = {
      {0, 0, 1, 0, 0, 0, {0, 0, 1, 0, 0, 0, 0}},
      {1, 1, 2, 1, 1, 2, {1, 1, 2, 1, 1, 2, 0}},
      {0, 2, 0, 0, 0, 1, {0, 0, 0, 0, 0, 1, 6}},
      {0, 3, 4, 0, 1, 0, {0, 1, 4, 0, 1, 0, 6}},
      {0, 1, -1, 0, 0, 5, {0, 1, 0, 0, 0, 2, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entr);
    set_KKSEQ(6); // a previous order's mode 6 must not stay
    ord_set_mac_opt(c.fram, c.entr, c.mark, c.comp, c.sens, u"GCODE", c.dril);
    nc_options_from_order();
    ncpost::Options o = ncpost::options();
    EXPECT_EQ(o.frame, c.want.frame);
    EXPECT_EQ(o.entry, c.want.entry);
    EXPECT_EQ(o.mark, c.want.mark);
    EXPECT_EQ(o.comp, c.want.comp);
    EXPECT_EQ(o.sens, c.want.sens);
    EXPECT_EQ(o.drill, c.want.drill);
    EXPECT_EQ(o.seq, c.want.seq);
    ord_set_mac_opt(9, 9, 9, 9, 9, u"X", 9);
    nc_options_to_order(u"GCODE");
    int f, e, m, k, s, d;
    ord_get_mac_opt(&f, &e, &m, &k, &s, &d);
    EXPECT_EQ(e, nc_entry_to_order(c.want.seq, c.want.entry));
    EXPECT_EQ(m, c.want.mark);
    EXPECT_EQ(d, c.want.drill);
  }
}

}  // namespace

namespace {

// A chain of two parts as the Cut module writes it: the first piece above the
// material, then In Material for the links, the second part and the way
// back, Above Material again; a plain cut after it.
void fixture_chain() {
  ini_cutlst(0, 0, 0);
  feeds(2000, 1000, 1500, 800, 0.5f);
  lead(CC_LEAD_IN, {0, -5}, {0, 0});
  contour(1, 0, 1);
  cuttest::recs({{0, 0}, {100, 0}, {100, 20}});
  lead(CC_LEAD_OUT, {100, 20}, {100, 20});
  cuttest::ctl(CC_MAT_IN);
  lead(CC_LEAD_IN, {110, 20}, {110, 20});  // the link from (100, 20)
  contour(2, 0, 1);
  cuttest::recs({{110, 20}, {110, 0}, {210, 0}, {210, 50}, {110, 50}, {110, 23}});
  lead(CC_LEAD_OUT, {110, 23}, {110, 23});
  lead(CC_LEAD_IN, {100, 23}, {100, 23});  // the link back
  contour(1, 0, 1);
  cuttest::recs({{100, 23}, {100, 50}, {0, 50}, {0, 3}});
  lead(CC_LEAD_OUT, {0, 3}, {-5, 3});
  cuttest::ctl(CC_MAT_ABOVE);
  lead(CC_LEAD_IN, {300, -5}, {300, 0});
  contour(3, 0, 1);
  cuttest::recs({{300, 0}, {350, 0}, {350, 50}, {300, 0}});
  lead(CC_LEAD_OUT, {300, 0}, {295, 0});
}

// The links of a chain are cut in one run of the torch, as the Cut screen
// draws them: one pierce for the chain, one for the cut after it.
TEST_F(NcOutput, ChainLinksInTheMaterialAreCutWithoutAPierce) {
  fixture_chain();
  cutl::Reader r;
  const nc::Program p = nc::build(r, opts());
  int pierces = 0, offs = 0;
  bool link = false, back = false;
  double x = p.start_x, y = p.start_y;
  for (const nc::Move& m : p.moves) {
    pierces += m.op == nc::Op::Pierce;
    offs += m.op == nc::Op::TorchOff;
    if (m.op == nc::Op::Line && std::hypot(x - 100, y - 20) < 1e-4 && std::hypot(m.x - 110, m.y - 20) < 1e-4) link = true;
    if (m.op == nc::Op::Line && std::hypot(x - 110, y - 23) < 1e-4 && std::hypot(m.x - 100, m.y - 23) < 1e-4) back = true;
    if (m.op == nc::Op::Rapid || m.op == nc::Op::Line || m.op == nc::Op::Arc) x = m.x, y = m.y;
  }
  EXPECT_EQ(pierces, 2);
  EXPECT_EQ(offs, 2);
  EXPECT_TRUE(link) << "the link to the second part is cut";
  EXPECT_TRUE(back) << "the link back is cut";
  if (!need_rs274()) return;
  const Rs274 g = interpret("chain.ngc", out("GCODE", opts()));
  ASSERT_TRUE(g.ok) << g.output;
  EXPECT_EQ(g.tot.starts, 2) << g.output;
  // Everything but the moves to the two pierce points is cut.
  EXPECT_NEAR(g.tot.rapid, 5 + std::hypot(300 + 5, 3 + 5), 0.01);
}

}  // namespace
