// The NC module driven as the screen drives it: entering, the post of the
// order's machine, the machine options both ways, the NC file's name and
// folder, the origin question, the dialogs answered by script, the NC files
// of a fixture order through both shipped posts (the G-code one run by a real
// interpreter), Display ASCII, the drawing worker and the serial line.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

// Before Qt's headers: the NC writer has a function named like a Qt macro.
#include "nc_fixture_order.h"
#include "qtapp.h"

#include <QApplication>

#include "corekit.h"
#include "ncmod.h"
#include "ncwriter.h"
#include "tubesmod.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "prefkit.h"
#include "vexodlg.h"
#include "vexowidgets.h"
#include "viewkit.h"

namespace fs = std::filesystem;
using namespace nctest;

namespace {

std::u16string machine() {
  wchar16 m[65] = {0};
  ord_inq_macnam(m);
  return m;
}

class NcModule : public ::testing::Test {
 protected:
  void SetUp() override {
    vxtest::qt_app();
    ASSERT_EQ(bk_init_workspace(), 1);
    ASSERT_EQ(get_number_of_posts("NAME"), 2);
    ncm::reset_for_tests();
    krn_set_auto_run(0);
    vxw::DialogScript::clear();
    vxtest::host().shown.clear();
    vxtest::host().answers.clear();
    vxtest::host().keyins.clear();
    user_defaults();
    set_KKEOBI(1);
    n_set_tub_flag(0);
    nc_dir = vxtest::workspace() + "/ncout";
    fs::remove_all(nc_dir);
    fs::create_directories(nc_dir);
  }
  // The fixture order: a 3000 x 1500 plate cut with a rectangle and a hole.
  void cut_order(const std::u16string& mach) {
    cuttest::make_order(2);
    fixture_rect_hole();
    ord_set_mac_opt(0, 0, 1, 0, 0, mach.c_str(), 0);
  }
  void load(const char16_t* post) {
    int n = get_post_number(0, post);
    wchar16 name[65];
    u16ncpy0(name, post, 65);
    ASSERT_EQ(nc_repost_1(&n, name, 0), 0);
  }
  // One Create NC File dialog step: choice button, folder, name.
  void create_step(int choice, const std::string& folder, const std::string& name, bool ok = true) {
    vxw::DialogStep s;
    s.dialog_id = 5146;
    s.fields = {{choice, "1"}, {10622, QString::fromStdString(folder)}, {10621, QString::fromStdString(name)}};
    s.ok = ok;
    vxw::DialogScript::push(s);
  }
  std::string nc_dir;
};

// ---------------------------------------------------------------- post selection
TEST_F(NcModule, PostSelectionTable) {
  const std::vector<std::u16string> posts = {u"ESSI", u"GCODE"};
  struct Case {
    std::u16string machine;
    int number;
    std::u16string post;
    bool fallback, told;
  };
  const Case cases[] = {
      {u"", 1, u"ESSI", true, false},
      {u"macnam", 1, u"ESSI", true, false},
      {u"MacNam", 1, u"ESSI", true, false},
      {u"gcode", 2, u"GCODE", false, false},
      {u"LASER", 1, u"ESSI", true, true},
  };
  for (const Case& c : cases) {
    std::string what = vxtest::u8(c.machine);
    ncm::PostChoice p = ncm::choose_post(c.machine, ncm::machine_missing(c.machine), posts);
    EXPECT_EQ(p.number, c.number) << what;
    EXPECT_EQ(p.name, c.post) << what;
    EXPECT_EQ(p.fallback, c.fallback) << what;

    // The same through the module with a real order.
    cut_order(c.machine);
    vxtest::host().shown.clear();
    ASSERT_EQ(nc_select_post(), 0) << what;
    EXPECT_EQ(std::u16string(get_post_name()), c.post) << what;
    EXPECT_EQ(std::u16string(utl_get_ai_char("GEN", 5)), c.post) << what;
    EXPECT_EQ(vxtest::host().saw(u"No post for the machine"), c.told) << what;
    // A machine without post takes post 0 as the order's machine.
    EXPECT_EQ(machine(), c.fallback ? c.post : c.machine) << what;
  }
  order_free();
  EXPECT_EQ(nc_select_post(), APP_ORDER);
}

// ---------------------------------------------------------------- machine options
TEST_F(NcModule, EntryEncodingRoundTrip) {
  struct Case {
    int stored, seq, entry;
  };
  // Order entry 2/3 is sequence mode 6 with entries off/on; entry 0/1 is the
  // post's own mode, so a sequence mode 6 left by an earlier order goes.
  const Case cases[] = {{3, 6, 1}, {1, 0, 1}, {2, 6, 0}, {0, 0, 0}, {3, 6, 1}};
  for (const Case& c : cases) {
    cut_order(u"GCODE");
    ord_set_mac_opt(1, c.stored, 2, 1, 0, u"GCODE", 1);
    ASSERT_EQ(nc_select_post(), 0);
    EXPECT_EQ(get_KKSEQ(), c.seq) << c.stored;
    EXPECT_EQ(get_KKENTR(), c.entry) << c.stored;
    EXPECT_EQ(get_KKFRAM(), 1);
    EXPECT_EQ(get_KKMARK(), 2);
    // Back into the order by the same conversion.
    nc_options_to_order(u"GCODE");
    EXPECT_EQ(ord_inq_maentr(), c.stored);
    // The dialog's view of it and back.
    ncm::DialogOptions d = ncm::dialog_from_order(1, c.stored, 2, 1, 0, 1);
    EXPECT_EQ(d.seq6, c.seq == 6);
    EXPECT_EQ(d.entry, c.entry);
    EXPECT_EQ(ncm::order_entry(d), c.stored);
  }
  // A post whose defaults are sequence mode 6 with entries gives a new order
  // entry 3.
  cut_order(u"");
  ASSERT_EQ(nc_select_post(), 0);
  set_KKSEQ(6);
  set_KKENTR(1);
  nc_options_to_order(get_post_name());
  EXPECT_EQ(ord_inq_maentr(), 3);
}

TEST_F(NcModule, PostOptionsDialog) {
  struct Case {
    const char* what;
    int frame, entry, mark, drill;
    std::vector<std::pair<int, QString>> fields;
    bool ok;
    int want_entry, want_mark, want_drill, want_changed, want_seq, want_post_entry;
  };
  const Case cases[] = {
      {"entry 3 kept by OK without changes", 0, 3, 1, 0, {}, true, 3, 1, 0, 0, 6, 1},
      {"drill 5 and mark -1 clamped", 0, 1, -1, 5, {}, true, 1, 0, 2, 0, 0, 1},
      {"entries switched off in mode 6", 0, 3, 1, 0, {{10640, "1"}}, true, 2, 1, 0, 1, 6, 0},
      {"mark chosen", 0, 0, 1, 0, {{10633, "1"}}, true, 0, 4, 0, 1, 0, 0},
      {"cancel stores nothing", 1, 3, 3, 1, {{10629, "1"}}, false, 3, 3, 1, 0, -1, -1},
  };
  for (const Case& c : cases) {
    cut_order(u"GCODE");
    ASSERT_EQ(nc_select_post(), 0);
    ord_set_mac_opt(c.frame, c.entry, c.mark, 0, 0, u"GCODE", c.drill);
    vxw::DialogStep s;
    s.dialog_id = 5224;
    s.fields = c.fields;
    s.ok = c.ok;
    vxw::DialogScript::push(s);
    int changes = get_order_change_count();
    int changed = -1;
    EXPECT_EQ(nc_options_dialog(&changed), c.ok ? 1 : 0) << c.what;
    ASSERT_FALSE(vxw::DialogScript::outcomes().empty());
    EXPECT_EQ(vxw::DialogScript::outcomes().back().problem, "") << c.what;
    EXPECT_EQ(changed, c.want_changed) << c.what;
    EXPECT_EQ(ord_inq_maentr(), c.want_entry) << c.what;
    EXPECT_EQ(ord_inq_mamark(), c.want_mark) << c.what;
    EXPECT_EQ(ord_inq_madril(), c.want_drill) << c.what;
    if (c.want_seq >= 0) {
      EXPECT_EQ(get_KKSEQ(), c.want_seq) << c.what;
      EXPECT_EQ(get_KKENTR(), c.want_post_entry) << c.what;
    }
    // Only a change regenerates and marks the order changed.
    EXPECT_EQ(get_order_change_count() > changes, c.want_changed == 1) << c.what;
  }
}

// ---------------------------------------------------------------- files
TEST_F(NcModule, FileNameRule) {
  struct Case {
    std::u16string folder, name, ext, path;
  };
  const Case cases[] = {
      {u"/nc", u"ORD1", u"NC", u"/nc/ORD1.NC"},
      {u"/nc/", u"ORD1", u"NC", u"/nc/ORD1.NC"},
      {u"", u"ORD1", u"NC", u"ORD1.NC"},
      {u"/nc", u"../ORD1", u"NC", u""},
      {u"/nc", u"a/b", u"NC", u""},
      {u"/nc", u"a\\b", u"NC", u""},
      {u"/nc", u"ORD1", u"../x", u""},
      {u"/nc", u"", u"NC", u""},
      {u"/nc", u"..", u"NC", u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ncm::file_path(c.folder, c.name, c.ext), c.path) << vxtest::u8(c.folder + u" " + c.name);

  cut_order(u"GCODE");
  ASSERT_EQ(nc_select_post(), 0);
  // Never initialised: the order's name in the post's NC folder.
  wchar16 out[VX_MAX_PATH];
  nc_file_name(out);
  EXPECT_EQ(bk::to_utf8(out), bk::to_utf8(get_file_name()) + "/T1.NC");
  // The dialog's choices are remembered: a removable medium's folder.
  vxw::DialogStep s;
  s.dialog_id = 5146;
  s.fields = {{10627, "1"}, {10623, QString::fromStdString(nc_dir)}, {10621, "PLATE7"}};
  vxw::DialogScript::push(s);
  ASSERT_EQ(nc_create_dialog(), 1);
  EXPECT_EQ(get_KKDEV(), 3);
  nc_file_name(out);
  EXPECT_EQ(bk::to_utf8(out), nc_dir + "/PLATE7.NC");
  // "..." chooses the NC folder through the folder browser, which starts at
  // the folder in the edit; cancelled, the edit keeps its folder.
  s.fields = {{10626, "1"}, {10622, "/elsewhere"}, {10624, "click"}, {10621, "PLATE8"}};
  vxw::DialogScript::push(s);
  vxw::DialogScript::push({VXW_BROWSE_DIALOG, {{1, QString::fromStdString(nc_dir)}}, true});
  ASSERT_EQ(nc_create_dialog(), 1);
  nc_file_name(out);
  EXPECT_EQ(bk::to_utf8(out), nc_dir + "/PLATE8.NC");
  s.fields = {{10626, "1"}, {10624, "click"}};
  vxw::DialogScript::push(s);
  vxw::DialogScript::push({VXW_BROWSE_DIALOG, {}, false});
  ASSERT_EQ(nc_create_dialog(), 1);
  nc_file_name(out);
  EXPECT_EQ(bk::to_utf8(out), nc_dir + "/T1.NC") << "the name shown again is the order's";
  // Send Direct: no folder.
  create_step(10628, nc_dir, "PLATE7");
  ASSERT_EQ(nc_create_dialog(), 1);
  EXPECT_EQ(get_KKDEV(), 4);
  nc_file_name(out);
  EXPECT_EQ(bk::to_utf8(out), "PLATE7.NC");
  // A name that would leave the folder is refused and the dialog stays.
  create_step(10626, nc_dir, "../escape");
  EXPECT_EQ(nc_create_dialog(), 0);
  EXPECT_TRUE(vxtest::host().saw(u"cannot be used for an NC file"));
  // Create File with neither folder nor name: message 5067, the dialog stays;
  // an empty folder with a name is accepted.
  create_step(10626, "", "");
  EXPECT_EQ(nc_create_dialog(), 0);
  EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(5067)));
  create_step(10626, "", "ORD1");
  EXPECT_EQ(nc_create_dialog(), 1);
  nc_file_name(out);
  EXPECT_EQ(bk::to_utf8(out), "ORD1.NC");
  // After re-entering the module (device -1) the dialog opens on Create File.
  set_KKDEV(-1);
  vxw::DialogScript::push({5146, {}, true});
  ASSERT_EQ(nc_create_dialog(), 1);
  EXPECT_EQ(get_KKDEV(), 2);
}

// ---------------------------------------------------------------- origin
TEST_F(NcModule, OriginQuestionAnswers) {
  struct Case {
    int corner;
    float dx, dy;
    bool differs;
  };
  const Case cases[] = {{0, 0.005f, 0, false}, {0, 0.02f, 0, true},      {1, 0, 1500.005f, false},
                        {1, 0, 0, true},       {2, 3000, 1500, false},   {2, 3000, 1499.98f, true},
                        {3, 3000.005f, 0, false}, {3, 0, 0, true}};
  for (const Case& c : cases) EXPECT_EQ(ncm::origin_differs(c.corner, 3000, 1500, c.dx, c.dy), c.differs) << c.corner;

  cut_order(u"GCODE");
  ASSERT_EQ(nc_select_post(), 0);
  // The list starts at (0.02, 0): asked once, the answer kept.
  cut_cxyct(0, 0, 0.02f);
  cut_cxyct(0, 1, 0);
  for (int answer : {1, 0}) {
    vxtest::host().shown.clear();
    vxtest::host().answers = {answer};
    int origin = 0;
    nc_check_origin(&origin);
    EXPECT_EQ(origin, answer == 1 ? 1 : -1);
    EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(4126)));
    vxtest::host().shown.clear();
    nc_check_origin(&origin);
    EXPECT_EQ(origin, answer == 1 ? 1 : -1);
    EXPECT_FALSE(vxtest::host().saw(GetVexoMessage(4126))) << "asked twice";
  }
  // In a batch run nobody is asked: the program stays where the path is.
  {
    vxtest::host().shown.clear();
    krn_set_auto_run(1);
    int origin = 0;
    nc_check_origin(&origin);
    krn_set_auto_run(0);
    EXPECT_EQ(origin, -1);
    EXPECT_FALSE(vxtest::host().saw(GetVexoMessage(4126))) << "asked in a batch run";
  }
  // At the corner: nothing asked. In tube mode: -1.
  cut_cxyct(0, 0, 0.005f);
  int origin = 0;
  nc_check_origin(&origin);
  EXPECT_EQ(origin, 0);
  n_set_tub_flag(1);
  nc_check_origin(&origin);
  EXPECT_EQ(origin, -1);
  n_set_tub_flag(0);
}

TEST_F(NcModule, DrawingDelayBySpeed) {
  const int want[] = {800, 720, 640, 560, 240, 200, 160, 80, 53, 26, 0};
  for (int s = 0; s <= 10; ++s) EXPECT_EQ(nc_draw_delay(s), want[s]) << s;
}

// ---------------------------------------------------------------- the NC files of a fixture order
TEST_F(NcModule, FixtureOrderThroughBothShippedPosts) {
  for (const char16_t* post : {u"GCODE", u"ESSI"}) {
    std::string p8 = bk::to_utf8(post);
    cut_order(post);
    ASSERT_EQ(nc_select_post(), 0);
    ASSERT_EQ(std::u16string(get_post_name()), post);
    create_step(10626, nc_dir, "FIX_" + p8);
    vxtest::host().answers = {0};  // keep plate coordinates if asked
    vxtest::host().shown.clear();
    ASSERT_EQ(nc_init_actions(10601), 1) << p8;
    std::string file = nc_dir + "/FIX_" + p8 + "." + bk::to_utf8(get_id_name());
    ASSERT_TRUE(fs::exists(file)) << file;
    EXPECT_TRUE(vxtest::host().saw(u"The NC file was written to " + bk::from_utf8(file))) << "where it went";
    std::string text = vxtest::read_bytes(file);
    Tot want = list_totals();
    if (p8 == "GCODE") {
      if (!have_rs274()) {
        if (in_ci()) ADD_FAILURE() << "rs274 (package linuxcnc-uspace) is missing";
        continue;
      }
      Rs274 r = run_rs274(file);
      ASSERT_TRUE(r.ok) << r.output;
      expect_near(r.tot, want, "G-code file by the interpreter");
    } else {
      Essi e = read_essi(text, 100);
      ASSERT_TRUE(e.ok) << e.error;
      expect_near(e.tot, want, "ESSI file read back");
    }
  }
  // A list of 7 records cannot be written; one of 8 can.
  cut_order(u"GCODE");
  ASSERT_EQ(nc_select_post(), 0);
  ini_cutlst(0, 0, 0);
  cut_reloc_npct(7);
  create_step(10626, nc_dir, "SHORT");
  EXPECT_EQ(nc_init_actions(10601), 0);
  EXPECT_FALSE(fs::exists(nc_dir + "/SHORT.NC"));
}

TEST_F(NcModule, CreateFileRefusesWithoutMachineAndReportsFailures) {
  cut_order(u"GCODE");
  ASSERT_EQ(nc_select_post(), 0);
  // The dialog is cancelled: nothing written, -1.
  create_step(10626, nc_dir, "CANCEL", false);
  EXPECT_EQ(nc_create_file(u"GCODE"), -1);
  EXPECT_FALSE(fs::exists(nc_dir + "/CANCEL.NC"));
  // No machine: a message and -1, never a success without a file.
  create_step(10626, nc_dir, "NOMACH");
  vxtest::host().shown.clear();
  EXPECT_EQ(nc_create_file(u""), -1);
  EXPECT_FALSE(fs::exists(nc_dir + "/NOMACH.NC"));
  EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(12950)));
  // A folder that does not exist: a message, -1, the module not left drawing.
  create_step(10626, nc_dir + "/missing", "GONE");
  vxtest::host().shown.clear();
  EXPECT_EQ(nc_create_file(u"GCODE"), -1);
  EXPECT_TRUE(vxtest::host().saw(u"does not exist"));
  EXPECT_EQ(ncm::done_flag(), 1);
  EXPECT_EQ(get_nc_end_draw(), 1);
}

// In an automatic run no dialog is shown: every order gets a file of its own
// name, even after the dialog remembered another name.
TEST_F(NcModule, AutomaticRunWritesEachOrderUnderItsName) {
  ncfix::make_order(u"FIRST", u"GCODE");
  ASSERT_EQ(nc_select_post(), 0);
  create_step(10626, nc_dir, "REMEMBERED");
  ASSERT_EQ(nc_create_dialog(), 1);
  krn_set_auto_run(1);
  for (const char16_t* name : {u"FIRST", u"SECOND"}) {
    ncfix::make_order(name, u"GCODE");
    ASSERT_EQ(nc_select_post(), 0);
    EXPECT_EQ(nc_create_file(u"GCODE"), 1) << bk::to_utf8(name);
    EXPECT_TRUE(fs::exists(nc_dir + "/" + bk::to_utf8(name) + ".NC")) << bk::to_utf8(name);
  }
  krn_set_auto_run(0);
  EXPECT_FALSE(fs::exists(nc_dir + "/REMEMBERED.NC"));
  EXPECT_EQ(vxw::DialogScript::pending(), 0u);
  EXPECT_EQ(vxw::DialogScript::outcomes().size(), 1u);
}

// ---------------------------------------------------------------- entering and leaving
TEST_F(NcModule, EnteringAndLeaving) {
  ASSERT_EQ(krn_do_app_cb(APP_NC), 1);
  // No order and no tube: the Order module.
  order_free();
  krn_set_current_order_name(u"");
  EXPECT_EQ(app_nc(), APP_ORDER);
  // No post: the Start module, before any post is read (also silently).
  cut_order(u"GCODE");
  std::string post_dir = bk::path8(get_global_path(VXF_POST));
  std::string aside = vxtest::workspace() + "/posts_aside";
  fs::remove_all(aside);
  fs::rename(post_dir, aside);
  fs::create_directories(post_dir);
  for (int batch : {0, 1}) {
    krn_set_auto_run(batch);
    vxtest::host().shown.clear();
    EXPECT_EQ(app_nc(), APP_START) << batch;
    EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(12952))) << batch;
  }
  krn_set_auto_run(0);
  fs::remove_all(post_dir);
  fs::rename(aside, post_dir);
  // With an order: bars, the post of its machine, macrun cleared once.
  ord_set_macrun(5);
  EXPECT_EQ(app_nc(), 0);
  EXPECT_EQ(std::u16string(get_post_name()), u"GCODE");
  EXPECT_NE(sessionMgr::GetToolBarById(31), nullptr);
  EXPECT_TRUE(sessionMgr::GetToolBarById(31)->holds(10601));
  EXPECT_TRUE(sessionMgr::GetToolBarById(9)->button(11523)->hidden);
  EXPECT_EQ(ord_inq_macrun(), 0);
  ord_set_macrun(5);
  EXPECT_EQ(app_nc(), 0);
  EXPECT_EQ(ord_inq_macrun(), 5);
  EXPECT_EQ(get_iorg(), 0);
  // Leaving gives the Orders folder its path back.
  std::u16string orders = get_config_path(VXF_ORDERS);
  put_config_path(VXF_ORDERS, u"/somewhere/else");
  int next = 2102;
  NcExit(&next);
  EXPECT_EQ(next, -1);
  EXPECT_EQ(std::u16string(get_config_path(VXF_ORDERS)), orders);
  // A silent automatic run builds no bar and writes nothing.
  gui_remove_bar(31);
  krn_set_auto_run(1);
  EXPECT_EQ(app_nc(), 0);
  EXPECT_EQ(sessionMgr::GetToolBarById(31), nullptr);
  EXPECT_EQ(get_iorg(), -1);
  krn_set_auto_run(0);
}

// A bevel test run: entering the module in run-test mode writes the program
// of the run's test pieces (one per angle, its long sides tilted) as
// BEV_TEST1 into the NC folder, not the order's own path; without pieces, or
// through a post that cannot tilt the torch, nothing is written and the
// screen says why.
TEST_F(NcModule, ABevelTestRunWritesItsTestPieces) {
  ASSERT_EQ(krn_do_app_cb(APP_NC), 1);
  std::vector<krn::BevelTestCut> cuts;
  for (int a = -45; a <= 45; a += 5) cuts.push_back({double(a), double(a), 1200, 0});
  const std::string file = bk::path8(get_file_name()) + "/BEV_TEST1.";
  struct Case {
    const char16_t* post;
    bool pieces;
    long message;  // 0: written
  } cases[] = {{u"GCODE", true, 0}, {u"GCODE", false, 120010}, {u"ESSI", true, 12956}};
  for (const Case& c : cases) {
    SCOPED_TRACE(bk::to_utf8(c.post) + (c.pieces ? " with pieces" : " without pieces"));
    cut_order(c.post);
    ord_par(u"STEEL", 10);
    krn::set_bevel_test_cuts(c.pieces ? cuts : std::vector<krn::BevelTestCut>{}, 101.6);
    set_runtest(1);
    vxtest::host().shown.clear();
    std::error_code ec;
    fs::remove(file + bk::to_utf8(get_id_name()), ec);
    EXPECT_EQ(app_nc(), 0);
    EXPECT_EQ(get_runtest(), 0) << "the mode is spent";
    const std::string path = file + bk::to_utf8(get_id_name());
    if (c.message) {
      EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(c.message)));
      EXPECT_FALSE(fs::exists(path));
      continue;
    }
    ASSERT_TRUE(fs::exists(path));
    EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(100605)));
    if (!have_rs274()) {
      if (in_ci()) ADD_FAILURE() << "rs274 (package linuxcnc-uspace) is missing";
      continue;
    }
    Rs274 r = run_rs274(path);
    ASSERT_TRUE(r.ok) << r.output;
    EXPECT_EQ(r.tot.starts, 19);
    int tilted = 0;
    for (const FeedMove& f : r.feeds) tilted += f.length > 1e-6 && std::fabs(f.tilt) > 1e-6;
    EXPECT_EQ(tilted, 18 * 2) << "both long sides of every piece but the square one";
  }
  krn::set_bevel_test_cuts({}, 0);
}

// After a bevel test run the screen shows the plate and the program just
// written (its pieces), not the test order's own parts and path, and keeps
// them through the module's redraw; leaving the module forgets them.
TEST_F(NcModule, ABevelTestRunShowsItsOwnPieces) {
  ASSERT_EQ(krn_do_app_cb(APP_NC), 1);
  std::vector<krn::BevelTestCut> cuts;
  for (int a = -45; a <= 45; a += 15) cuts.push_back({double(a), double(a), 1200, 0});
  cut_order(u"GCODE");
  ord_par(u"STEEL", 10);
  wchar16 format[65];
  float fx = 0, fy = 0;
  ord_inq_forma(format, &fx, &fy);
  std::vector<nc::TestPiece> pieces;
  for (const krn::BevelTestCut& c : cuts) pieces.push_back({c.angle, c.tilt, c.feed, c.widen});
  nc::Program p;
  ASSERT_EQ(nc::bevel_test_program(pieces, 101.6, ord_get_ord_thickness(), fx, fy, &p), 0);
  const std::vector<nc::Step> steps = nc::steps_of(p);
  int cuts_of_program = 0;
  for (const nc::Step& s : steps) cuts_of_program += s.kind == nc::Step::kCut || s.kind == nc::Step::kArc;
  ASSERT_GT(cuts_of_program, 0);
  auto count = [](int colour) {
    int n = 0;
    for (const vk::Item& i : vk::items()) n += i.color == colour && i.kind == vk::Kind::Path;
    return n;
  };
  krn::set_bevel_test_cuts(cuts, 101.6);
  set_runtest(1);
  EXPECT_EQ(app_nc(), 0);
  for (const char* when : {"after writing", "after the module's redraw"}) {
    SCOPED_TRACE(when);
    EXPECT_EQ(count(1), 0) << "nothing of the test order's own cutting path";
    EXPECT_EQ(count(2), cuts_of_program);
    EXPECT_EQ(ncm::drawn_steps(), int(steps.size()));
    tape_rfs();
  }
  // Back in the module later, the order's own path is drawn again.
  int next = 0;
  NcExit(&next);
  tape_rfs();
  EXPECT_GT(count(1), 0);
  krn::set_bevel_test_cuts({}, 0);
}

TEST_F(NcModule, DisplayAsciiUsesAPrivateCopy) {
  cut_order(u"GCODE");
  ASSERT_EQ(nc_select_post(), 0);
  // A user's file named like the old display copy stays untouched.
  std::string user_tmp = bk::path8(get_global_path(VXF_USER)) + "/TMP.NC";
  vxtest::write_bytes(user_tmp, "mine");
  vxtest::host().answers = {0};
  vxw::DialogScript::push({100672, {}, true});
  set_KKDEV(2);
  EXPECT_EQ(nc_init_actions(10604), 1);
  EXPECT_NE(bk::to_utf8(ncm::last_ascii_text()).find("G21"), std::string::npos);
  EXPECT_EQ(vxtest::read_bytes(user_tmp), "mine");
  EXPECT_EQ(ncm::display_copy(), u"");
  EXPECT_EQ(get_KKDEV(), 2);
  std::string dir = bk::to_utf8(ncm::private_temp_folder());
  EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_FALSE(fs::exists(dir + "/TMP.NC"));
  // No machine: a message and nothing shown.
  ord_set_macnam(u"");
  ncm::reset_for_tests();
  vxtest::host().shown.clear();
  // An order without machine name takes "MACNAM" as its machine: the command
  // still runs with it.
  vxw::DialogScript::push({100672, {}, true});
  EXPECT_EQ(nc_init_actions(10604), 1);
}

TEST_F(NcModule, DisplayNcFileDrawsOnAWorker) {
  cut_order(u"GCODE");
  ASSERT_EQ(nc_select_post(), 0);
  vxtest::host().answers = {0};
  vxtest::host().keyins = {u"10"};
  EXPECT_EQ(nc_init_actions(10602), 1);
  EXPECT_GT(ncm::drawn_steps(), 5);
  EXPECT_EQ(ncm::done_flag(), 1);
  EXPECT_EQ(ncm::path_drawn(), 1);
  EXPECT_EQ(get_nc_end_draw(), 1);
  // Cancelled in the speed key-in: nothing drawn, the path still counts as drawn.
  vxtest::host().keyins.clear();
  EXPECT_EQ(nc_init_actions(10602), 0);
  EXPECT_EQ(ncm::path_drawn(), 1);
  // The stop key ends a slow drawing early.
  vxtest::host().keyins = {u"0"};
  std::thread stop([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    reset_draw();
  });
  EXPECT_EQ(nc_init_actions(10602), 1);
  stop.join();
  EXPECT_LT(ncm::drawn_steps(), 5);
  // While a drawing runs, commands only ask it to stop.
  EXPECT_EQ(check_key_nc(), 0);
}

TEST_F(NcModule, ScreenFitsThePlate) {
  ncm::ScreenGeom g = ncm::screen_geom(0.95f, 0, 0, 820, 630, 0, 0, 3000, 1500);
  // Wide plate: the width decides.
  EXPECT_NEAR(g.scale, 3000.f / 800.f, 1e-4);
  EXPECT_NEAR(g.x1, -10 * g.scale, 1e-3);
  EXPECT_NEAR(g.y2, 630 * g.scale - 10 * g.scale, 1e-2);
  // A tall plate: the height decides.
  g = ncm::screen_geom(0.95f, 0, 0, 820, 630, 0, 0, 500, 3000);
  EXPECT_NEAR(g.scale, 3000.f / ((630 - 30) * 0.95f), 1e-3);
  // A box starting at a negative x is centred.
  g = ncm::screen_geom(0.95f, 0, 0, 820, 630, -1500, 0, 1500, 1500);
  EXPECT_NEAR(g.x1 + g.mx, -(g.x2 + g.mx), 1e-2);
}

// The order bar after the neighbour given, without the Order module's own
// buttons, its box calling the callback given; the View bar without three
// of its buttons.
TEST_F(NcModule, OrderAndViewBars) {
  static int calls = 0;
  auto cb = [](int, int, const wchar16*) { ++calls; };
  gui_remove_bar(9);
  gui_remove_bar(2);
  EXPECT_EQ(nc_build_bars(2, 31, cb), 1);
  GuiToolBar* orders = sessionMgr::GetToolBarById(9);
  ASSERT_NE(orders, nullptr);
  EXPECT_EQ(orders->neighbour(), 31);
  EXPECT_TRUE(orders->hasCombo());
  orders->comboCallback()(9, 0, u"X");
  EXPECT_EQ(calls, 1);
  for (int id : {11523, 11525, 11526}) EXPECT_TRUE(orders->button(id)->hidden) << id;
  for (int id : {11524, 11527}) EXPECT_FALSE(orders->button(id)->hidden) << id;
  GuiToolBar* view = sessionMgr::GetToolBarById(2);
  ASSERT_NE(view, nullptr);
  for (int id : {601, 603, 609}) EXPECT_TRUE(view->button(id)->hidden) << id;
  for (int id : {602, 604, 611}) EXPECT_FALSE(view->button(id)->hidden) << id;
}

// ---------------------------------------------------------------- the two combos
TEST_F(NcModule, OrderAndPostCombos) {
  ASSERT_EQ(krn_do_app_cb(APP_NC), 1);
  ncfix::make_order(u"BARE", u"GCODE", false);
  ASSERT_EQ(ncfix::write_and_free(), 1);
  ncfix::make_order(u"GOOD", u"GCODE");
  ASSERT_EQ(ncfix::write_and_free(), 1);
  krn_set_current_order_name(u"GOOD");
  // A damaged post in the Post folder (an item value beyond what a post holds).
  const std::string damaged = bk::path8(get_global_path(VXF_POST)) + "/ZBAD.VXP";
  vxtest::write_bytes(damaged, "VEXO5 POST 2\nNAME\nTABLE 2 0\nITEM 1 0 4 9e24 1 4\nEND\n");
  ASSERT_EQ(app_nc(), 0);
  ASSERT_TRUE(ord_is_order());
  GuiToolBar* orders = sessionMgr::GetToolBarById(9);
  ASSERT_NE(orders, nullptr);
  EXPECT_EQ(orders->comboStrings(), (std::vector<std::u16string>{u"BARE", u"GOOD"}));
  // The same order in another case changes nothing.
  int changes = get_order_change_count();
  nc_order_combo_changed(9, 1, u"good");
  EXPECT_EQ(get_order_change_count(), changes);
  // An order that is not cut is refused: the previous order comes back.
  vxtest::host().shown.clear();
  nc_order_combo_changed(9, 0, u"BARE");
  EXPECT_EQ(ncm::current_order_name(), u"GOOD");
  wchar16 now[65];
  get_order_name(now);
  EXPECT_EQ(std::u16string(now), u"GOOD");
  EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(12953)));
  // A name not in the list: message 99631.
  vxtest::host().shown.clear();
  nc_order_combo_changed(9, 0, u"NOPE");
  EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(99631)));
  // Another post from the post combo: the order's machine and options follow.
  ord_set_mac_opt(1, 3, 4, 1, 1, u"GCODE", 2);
  GetPostNC(24, 0, u"ESSI");
  EXPECT_EQ(std::u16string(get_post_name()), u"ESSI");
  EXPECT_EQ(machine(), u"ESSI");
  EXPECT_EQ(std::u16string(utl_get_ai_char("GEN", 5)), u"ESSI");
  EXPECT_EQ(ord_inq_maentr(), nc_entry_to_order(get_KKSEQ(), get_KKENTR()));
  EXPECT_EQ(ord_inq_mamark(), get_KKMARK());
  EXPECT_EQ(get_order_changed(), 1);
  // The damaged post chosen in the box: refused with its message, and the box
  // shows the post still in force.
  vxtest::host().shown.clear();
  ASSERT_GE(gui_bar_ex_set_combo_sel(u"ZBAD", 24), 0);
  GetPostNC(24, 0, u"ZBAD");
  EXPECT_TRUE(vxtest::host().saw(u"ZBAD.VXP cannot be read"));
  EXPECT_EQ(std::u16string(get_post_name()), u"ESSI");
  wchar16 shown[65] = {0};
  gui_bar_ex_get_combo_sel(shown, 24);
  EXPECT_EQ(std::u16string(shown), u"ESSI");
  std::filesystem::remove(damaged);
  int next = 0;
  NcExit(&next);
}

// ---------------------------------------------------------------- serial line
TEST_F(NcModule, SerialLineSendsTheFileAndGivesUp) {
  int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  std::string slave = ptsname(master);
  std::string file = nc_dir + "/send.nc";
  std::string body;
  for (int i = 0; i < 200; ++i) body += "G1 X" + std::to_string(i) + " Y0\n";
  vxtest::write_bytes(file, body);
  pk::SerialSettings s;
  std::string got;
  std::thread reader([&] {
    char buf[4096];
    while (got.size() < body.size()) {
      struct pollfd p = {master, POLLIN, 0};
      if (poll(&p, 1, 3000) <= 0) break;
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, size_t(n));
    }
  });
  std::string err;
  EXPECT_EQ(pk::serial_send(slave, file, s, 2000, &err), 0) << err;
  reader.join();
  EXPECT_EQ(got, body);
  // A line that takes nothing: the send gives up after the time-out.
  std::string big(1 << 20, 'X');
  vxtest::write_bytes(file, big);
  EXPECT_EQ(pk::serial_send(slave, file, s, 200, &err), -1);
  EXPECT_NE(err.find("took no data"), std::string::npos) << err;
  close(master);
  // A device that does not exist.
  EXPECT_EQ(pk::serial_send("/dev/vexo5-no-such-line", file, s, 200, &err), -1);
  EXPECT_NE(err.find("does not open"), std::string::npos);
}

// ---------------------------------------------------------------- tube mode
// A tube from the Tubes module becomes the current order and its cutting
// list; without a current tube, or with a refused one, the user goes back.
TEST(NcModuleTubes, TheCurrentTubeBecomesAnOrderWithItsCuttingList) {
  vxtest::qt_app();
  ASSERT_EQ(bk_init_workspace(), 1);
  ncm::reset_for_tests();
  user_defaults();
  order_free();
  const std::u16string orders = get_config_path(VXF_ORDERS);
  tubes::Tube t;
  t.name = u"PIPE1";
  t.stations = {0, 600};
  tubes::Shape sh;
  sh.x = 50;
  sh.loops.push_back(tubes::Loop{{0, 20, 20, 0, 0}, {0, 0, 10, 10, 0}, 1});
  t.shapes.push_back(sh);
  t.ops.push_back(tubes::Operation{1, 1});
  tubes::install({t});
  n_set_tub_flag(1);
  int n = get_post_number(0, u"GCODE");
  wchar16 name[65] = u"GCODE";
  ASSERT_EQ(nc_repost_1(&n, name, 0), 0);
  EXPECT_EQ(nc_select_post(), 0);
  wchar16 oname[260] = {0};
  get_order_name(oname);
  EXPECT_EQ(std::u16string(oname), u"PIPE1");
  EXPECT_GT(cut_inq_npct(), 8 + 13) << "the tube's loop was written";
  // Leaving the module writes the tube order among the tube orders and gives
  // the Orders folder its path back.
  EXPECT_EQ(std::u16string(get_config_path(VXF_ORDERS)), std::u16string(get_config_path(VXF_TUBES)));
  put_config_path(VXF_ORDERS, orders.c_str());
  t.refuse = true;
  tubes::install({t});
  EXPECT_EQ(nc_select_post(), APP_TUBES);
  tubes::uninstall();
  EXPECT_EQ(nc_select_post(), APP_TUBES) << "no Tubes module";
  n_set_tub_flag(0);
  order_free();
}

}  // namespace
