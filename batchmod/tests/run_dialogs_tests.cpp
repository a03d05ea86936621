// The run's dialogs offscreen (by script) and their rules; the report shown
// and committed against real orders, plates library and models of a fresh
// workspace.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <fstream>

#include "basekit.h"
#include "batchmod.h"
#include "batchrun_report.h"
#include "corekit.h"
#include "lessonkit.h"
#include "ncpost.h"
#include "orddefaults.h"
#include "order.h"
#include "ordervalues.h"
#include "ordflat.h"
#include "ordlife.h"
#include "partkit.h"
#include "plates.h"
#include "platesel.h"
#include "prefkit.h"
#include "qtapp.h"
#include "report_commit.h"
#include "run_dialogs.h"
#include "testsupport.h"
#include "vexodlg.h"

namespace fs = std::filesystem;
using namespace batchrun;

namespace {

// Queues one step for the next dialog with this id. Each pair is a control id and what to do with
// it: a value to enter, "click", or "select n" with n counted from 0, so "select 1" picks the
// second row. With ok false the dialog ends by Cancel.
void script(int dialog, std::vector<std::pair<int, QString>> fields, bool ok = true) {
  vxw::DialogStep s;
  s.dialog_id = dialog;
  s.fields = std::move(fields);
  s.ok = ok;
  vxw::DialogScript::push(s);
}

// The run choices, the display choice and the script queue outlive a dialog, so each test starts
// from defaults; otherwise a choice or an unused step of one test would steer the next.
class RunDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    vxtest::qt_app();
    ASSERT_EQ(bk_init_workspace(), 1);
    set_UserMilim(1);
    JournApiSetMode(0);
    vxw::DialogScript::clear();
    run_choices() = RunChoices{};
    display_choice() = DisplayChoice{};
  }
  void TearDown() override { vxw::DialogScript::clear(); }
};

// State 0 gives mode 1 and state 1 gives mode 0. State 2 gives mode 2 only with several heads of
// kind 1, as in {2, 3, 1}; with one head, or kind 0 or 2, it falls back to mode 1.
TEST_F(RunDialogs, RunModeMapping) {
  struct Case {
    int state, heads, kind;
    int mode, view;
  } cases[] = {
      {0, 1, 0, 1, 1}, {1, 1, 0, 0, 1}, {2, 3, 1, 2, 1}, {2, 1, 1, 1, 1}, {2, 3, 0, 1, 1}, {2, 3, 2, 1, 1},
  };
  for (const Case& c : cases) {
    RunChoices rc;
    rc.state = c.state;
    rc.view = 1;
    // The four values are the number of heads, their kind, a percentage in hundredths (6000 is 60
    // %) and a length in whole mm.
    const int heads[4] = {c.heads, c.kind, 6000, 0};
    int mode = -1, view = -1;
    run_mode_of(rc, heads, &mode, &view);
    EXPECT_EQ(mode, c.mode) << c.state << " " << c.heads << " " << c.kind;
    EXPECT_EQ(view, c.view) << c.state << " " << c.heads << " " << c.kind;
  }
  // Run modes 0 and 2 show the modules whatever the view choice.
  RunChoices semi;
  semi.state = 1, semi.view = 0;
  const int one[4] = {1, 0, 0, 0};
  int mode = 0, view = 0;
  run_mode_of(semi, one, &mode, &view);
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(view, 1);
  // A stored state 2 opens as fully automatic with kind 0.
  RunChoices stored;
  stored.state = 2;
  EXPECT_EQ(opening_state(stored, one), 0);
}

// The same settings go through all four dialogs, so each result is also the next one's starting
// point. The refused heads selection ends in mode 0, not in the mode 1 that run_mode_of gives for
// state 2 with one head.
TEST_F(RunDialogs, RunAutordDialogStoresTheRunMode) {
  AutordSettings s;
  s.heads[0] = 1, s.heads[1] = 0;
  script(5201, {{12372, "1"}, {12375, "1"}, {12376, "1"}, {12378, "1"}});
  ASSERT_EQ(RunAutordDlg(s), 1);
  EXPECT_EQ(s.run_mode, 0);
  EXPECT_EQ(s.view, 1);
  EXPECT_EQ(s.printouts, 1);
  EXPECT_EQ(s.remnants, 1);
  // The heads selection needs 2 heads of kind 1: refused, semi-automatic.
  script(5201, {{12373, "1"}});
  ASSERT_EQ(RunAutordDlg(s), 1);
  EXPECT_EQ(s.run_mode, 0);
  s.heads[0] = 3, s.heads[1] = 1;
  script(5201, {{12373, "1"}});
  ASSERT_EQ(RunAutordDlg(s), 1);
  EXPECT_EQ(s.run_mode, 2);
  EXPECT_EQ(s.view, 1);
  // Cancel keeps what was there.
  script(5201, {{12371, "1"}}, false);
  EXPECT_EQ(RunAutordDlg(s), 0);
  EXPECT_EQ(s.run_mode, 2);
}

// The dialog reads and writes the same array, so the second call opens with what the first one
// stored.
TEST_F(RunDialogs, HeadsDialog) {
  int heads[4] = {1, 0, 6000, 0};
  int kind_set = -1;
  // One head cannot keep kind 1 or 2; 150 % is stored as 100 %.
  script(5200, {{12351, "1"}, {12356, "150"}, {12357, "40"}});
  GetAutoHeads(heads, &kind_set);
  EXPECT_EQ(heads[0], 1);
  EXPECT_EQ(heads[1], 0);
  EXPECT_EQ(heads[2], 10000);
  EXPECT_EQ(kind_set, 0);
  script(5200, {{12351, "3"}, {12355, "1"}, {12357, "45.5"}});
  EXPECT_EQ(GetAutoHeads(heads, &kind_set), 1);
  EXPECT_EQ(heads[0], 3);
  EXPECT_EQ(heads[1], 2);
  // 45.5 is stored as 45: the length loses its fraction and is not rounded up.
  EXPECT_EQ(heads[3], 45);
  EXPECT_EQ(kind_set, 1);
  int h[4] = {0, 0, 0, 0};
  // The flag says that the length is in inches. 55.5 % becomes 5550, and the length is converted
  // to mm before its fraction is dropped.
  heads_from_dialog(2, 1, 55.5f, 2.0f, true, h);
  EXPECT_EQ(h[2], 5550);
  EXPECT_EQ(h[3], 50);  // 2 in = 50.8 mm
  // Negative percentages and lengths are stored as 0, and a single head loses kind 2 just as it
  // does in the dialog.
  heads_from_dialog(1, 2, -5, -1, false, h);
  EXPECT_EQ(h[1], 0);
  EXPECT_EQ(h[2], 0);
  EXPECT_EQ(h[3], 0);
}

TEST_F(RunDialogs, HeadsSelectionPicksARowOrKeepsThePreset) {
  // The rows handed to the dialog are bare pointers into these two strings, which therefore have
  // to live until both calls are over.
  const std::u16string a = aorun::head_trial_text({78, 1000, 0, 2}, false);
  const std::u16string b = aorun::head_trial_text({70, 1000, 0, 1}, false);
  const wchar16* rows[] = {a.c_str(), b.c_str()};
  script(5244, {{12436, "select 1"}});
  EXPECT_EQ(GetHeadsSel(rows, 2, 0), 1);
  script(5244, {});
  EXPECT_EQ(GetHeadsSel(rows, 2, 0), 0);
}

// The two parts differ in material and thickness, so they form two groups, each with a plate of
// its own. The fixture does not clear the lists, so the test does it at both ends.
TEST_F(RunDialogs, GroupListsArePickedByScript) {
  clear_ao_lists();
  BatchEntry a;
  a.name = u"A", a.model = u"M", a.material = u"ST37", a.thickness = 10, a.quantity = 2, a.index = 0;
  BatchEntry b = a;
  b.name = u"B", b.material = u"AL", b.thickness = 3, b.quantity = 5;
  ASSERT_GT(add_ao_info(&a, AO_RIGHT_PARTS), 0);
  ASSERT_GT(add_ao_info(&b, AO_RIGHT_PARTS), 0);
  ASSERT_GT(add_def_plate(u"P1", u"ST37", 10, 1, 1000, 1000), 0);
  ASSERT_GT(add_def_plate(u"P2", u"AL", 3, 1, 1000, 1000), 0);
  ASSERT_EQ(ao_verify(), 2);
  // Looks at the last dialog only: an empty problem text means that every scripted field could be
  // applied. Without this check a row that does not exist would go unnoticed, as the return value
  // alone does not tell.
  auto ran_as_written = [] {
    const auto& o = vxw::DialogScript::outcomes();
    return !o.empty() && o.back().problem.empty();
  };
  // Run Autord lists the groups, a row can be picked.
  AutordSettings s;
  script(5201, {{12380, "select 1"}, {12371, "1"}});
  ASSERT_EQ(RunAutordDlg(s), 1);
  EXPECT_TRUE(ran_as_written());
  script(5201, {{12380, "select 2"}}, false);
  EXPECT_EQ(RunAutordDlg(s), 0);
  EXPECT_FALSE(ran_as_written()) << "no third row to pick";
  // Verify: View Group on the second row shows that group.
  int verify = 0;
  script(5205, {{12459, "select 1"}, {12461, "click"}});
  // The result is the group to view, counted from 1: row 1 gives group 2, and 0 means that there
  // is none to view.
  EXPECT_EQ(VerifyAutordDlg(&verify), 2);
  EXPECT_EQ(verify, 1);
  // View Group and Delete Group without a row say so and change nothing.
  for (int button : {12461, 12460}) {
    // Emptied for each button, or the message shown for the first would also satisfy the check for
    // the second.
    vxtest::host().shown.clear();
    script(5205, {{12459, "select"}, {button, "click"}});
    EXPECT_EQ(VerifyAutordDlg(&verify), 0) << button;
    EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(17619))) << button;
    EXPECT_EQ(ao_verify(), 2);
  }
  // Delete Group on the first row, answered No, then Yes.
  vxtest::host().answers = {0};
  script(5205, {{12459, "select 0"}, {12460, "click"}});
  VerifyAutordDlg(&verify);
  EXPECT_EQ(ao_verify(), 2);
  vxtest::host().answers = {1};
  script(5205, {{12459, "select 0"}, {12460, "click"}});
  VerifyAutordDlg(&verify);
  EXPECT_EQ(ao_verify(), 1);
  clear_ao_lists();
}

// The grain is held within 0 to 7. A picked row, counted from 0, becomes a group number by adding
// 1, so row 2 is group 3.
TEST_F(RunDialogs, GrainAndViewGroupRules) {
  EXPECT_EQ(grain_shown(8), 7);
  EXPECT_EQ(grain_shown(-1), 0);
  EXPECT_EQ(grain_shown(3), 3);
  EXPECT_EQ(view_group_of(11, -1), 0);  // nothing picked: no group 1
  EXPECT_EQ(view_group_of(13, 2), 3);
}

// Refusing sets the output to 0, and an output chosen while No stands is dropped. Accepting again
// does not bring the old output back, so the order of the calls matters.
TEST_F(RunDialogs, DisplayAsciiNoForcesNone) {
  DisplayChoice c;
  choose_output(c, 2);
  EXPECT_EQ(c.output, 2);
  choose_accept(c, 0);
  EXPECT_EQ(c.output, 0);
  choose_output(c, 1);
  EXPECT_EQ(c.output, 0);
  choose_accept(c, 1);
  EXPECT_EQ(c.output, 0);  // Yes keeps None until another output is chosen
  choose_output(c, 1);
  EXPECT_EQ(c.output, 1);

  script(5245, {{12852, "1"}, {12853, "1"}});
  int accept = -1, output = -1;
  AODispASCII(17416, &accept, &output);
  EXPECT_EQ(accept, 0);
  EXPECT_EQ(output, 0);
  script(5245, {{12851, "1"}, {12854, "1"}});
  AODispASCII(17416, &accept, &output);
  EXPECT_EQ(accept, 1);
  EXPECT_EQ(output, 1);
}

// ------------------------------------------------------------ report and commit

DisplayChoice g_choice;
int g_shown = 0;
// Takes the place of the Display ASCII dialog: it counts the call and returns the answer the test
// has put in g_choice, whatever the lines are.
DisplayChoice answer(const std::u16string&, const std::vector<std::u16string>&) {
  ++g_shown;
  return g_choice;
}

// Each test gets real files to commit to: a library plate with a stock of 5 and orders made from
// part 0 of SAMPLES. Results are read back from disk, so they show what was written and not what
// is still in memory.
class ReportCommit : public RunDialogs {
 protected:
  void SetUp() override {
    RunDialogs::SetUp();
    clear_ao_lists();
    orders = fs::path(bk::path8(get_global_path(VXF_ORDERS)));
    // Files of an earlier test would disturb this one; a journal left here, for instance, holds
    // steps that finish_leftover_commit would carry out.
    for (const auto& e : fs::directory_iterator(orders)) {
      const std::string x = e.path().extension().string();
      if (x == ".ORD" || x == ".RPP" || x == ".JRN") fs::remove(e.path());
    }
    set_display_runner(answer);
    g_shown = 0;
    g_choice = DisplayChoice{};
    // These two settings turn on the commit work; the report text tests set both to 0 because
    // their orders do not exist as files.
    set_UserInt(19, 1);
    set_UserInt(20, 1);
    ASSERT_EQ(n_rmodel(u"SAMPLES", 2115), MOD_READ);
    part_name = mod_part(0)->getPartName();
    material = mod_part(0)->getPartMaterial();
    thickness = mod_part(0)->getPartThickness();
    // A library plate of stock 5.
    int err = 0;
    repltrem(2115, 0, &err);
    // A plate left by an earlier test is deleted first, so that the name finds the new one with
    // its stock of 5. add_plata reports success with a non-zero value, wrpltrem with 0.
    if (int n = get_plt_number_by_name(u"STOCK3000"); n >= 0) delete_plate(n);
    ASSERT_NE(add_plata(2115, 0, u"STOCK3000", material.c_str(), thickness, 5, 3000, 1500, 0, u""), 0);
    ASSERT_EQ(wrpltrem(0, 0), 0);
  }
  void TearDown() override {
    set_display_runner(nullptr);
    order_free();
    RunDialogs::TearDown();
  }
  // An order named name of part 0 with quantity q, placed copies p, on the
  // library plate (or a plate of that name defined by size).
  void make_order(const std::u16string& name, int q, int p, const std::u16string& plate) {
    jobmod::OrderValues v = jobmod::order_defaults(material, thickness);
    v.name = name;
    ASSERT_TRUE(jobmod::make_new_order(v));
    ASSERT_EQ(n_rmodel(u"SAMPLES", 2115), MOD_READ);
    const int u = jobmod::add_model_part(*mod_part(0), u"SAMPLES", q);
    ASSERT_GE(u, 0);
    VexoOrder* o = getCurOrder();
    for (int k = 0; k < p; ++k) {
      auto* n = new NPart;
      // The placed copy refers to its part by a number counted from 1, while add_model_part
      // returns an index counted from 0.
      n->setLocin(u + 1);
      n->setIn(10.0f + 200.0f * k, 10);
      n->setKutnum(k + 1);
      o->addNPart(n);
    }
    // What is still to be placed: with 6 ordered and 4 placed, 2 remain.
    o->setUPartNumUps(u, q - p);
    jobmod::PlateSelection sel;
    sel.chosen = -1, sel.x = 3000, sel.y = 1500, sel.format = plate;
    ASSERT_TRUE(jobmod::apply_plate_selection(sel));
    // The order has to be on disk before it is freed, because the commit and quantity_in load it
    // by name.
    ASSERT_TRUE(jobmod::write_current_order());
    order_free();
  }
  // Loads the order from its file and frees it again, so no order stays current between checks.
  // Returns -1 if it cannot be read.
  int quantity_in(const std::u16string& order) {
    wchar16 b[70] = {0};
    u16ncpy0(b, order.c_str(), 65);
    if (reorder(b, 1, 2115) != 0) return -1;
    const int q = getCurOrder()->getUPartNumInOrder(0);
    order_free();
    return q;
  }
  // Rereads the library first, since the plates in memory may be older than the file. Returns -1
  // if the plate is gone.
  int stock() {
    int err = 0;
    repltrem(2115, 0, &err);
    const int n = get_plt_number_by_name(u"STOCK3000");
    return n < 0 ? -1 : inq_plat_quantity(n);
  }
  rpp::Report report_of(std::vector<std::u16string> names) {
    rpp::Report r;
    r.groups = 1;
    for (const auto& n : names) {
      rpp::OrderRecord o;
      o.name = n, o.material = material, o.thickness = thickness, o.width = 3000, o.height = 1500;
      r.orders.push_back(o);
    }
    // The last order of a group carries status 1, as in the reports the run writes. The list of
    // names must not be empty, or there is no last record to mark.
    r.orders.back().status = 1;
    return r;
  }
  fs::path orders;
  std::u16string part_name, material;
  float thickness = 0;
};

// JOB07 asked for 6 and placed 4, so its quantity becomes 4; JOB08 placed both of its 2. The model
// part gets the sum of the two, 4 + 2 = 6, and the return value 2 is the number of orders
// committed.
TEST_F(ReportCommit, AcceptedReportCommitsExactlyItsOrders) {
  make_order(u"JOB07", 6, 4, u"STOCK3000");
  make_order(u"JOB08", 2, 2, u"STOCK3000");
  make_order(u"JOB09", 9, 1, u"STOCK3000");  // a stale order of an earlier run
  ASSERT_TRUE(rpp::write_file(bk::from_utf8((orders / "L.RPP").string()), report_of({u"JOB07", u"JOB08"})));
  g_choice.accept = 1, g_choice.output = 0;
  int out = -1;
  EXPECT_EQ(get_report(u"L", &out), 2);
  EXPECT_EQ(out, 0);
  EXPECT_EQ(g_shown, 1);
  EXPECT_EQ(quantity_in(u"JOB07"), 4);  // the quantity placed
  EXPECT_EQ(quantity_in(u"JOB08"), 2);
  EXPECT_EQ(quantity_in(u"JOB09"), 9) << "a stale order is not touched";
  EXPECT_EQ(stock(), 3) << "a plate used twice goes down by 2";
  ASSERT_EQ(n_rmodel(u"SAMPLES", 2115), MOD_READ);
  EXPECT_EQ(mod_part(0)->getPartQuantity(), 6);
  wchar16 date[70] = {0};
  get_model_part_date_attr(0, date, 65);
  EXPECT_EQ(std::u16string(date), today_text());
  EXPECT_FALSE(fs::exists(orders / "L.RPP"));
  EXPECT_FALSE(fs::exists(orders / "AUTORD.JRN"));
}

// After an accepted run the selection's Nested column holds the copies the
// run placed of each entry; a refused report changes nothing there.
TEST_F(ReportCommit, AnAcceptedReportShowsTheCopiesNestedInTheList) {
  BatchEntry e;
  e.name = part_name, e.model = u"SAMPLES", e.material = material, e.thickness = thickness;
  e.quantity = 8, e.index = 0;
  ASSERT_EQ(add_ao_info(&e, AO_RIGHT_PARTS), 1);
  BatchEntry other = e;
  other.name = mod_part(1)->getPartName(), other.index = 1, other.nested = 3;
  ASSERT_EQ(add_ao_info(&other, AO_RIGHT_PARTS), 2);
  // Set on the stored entry itself, so the old count is there whether or not add_ao_info keeps the
  // one it is given.
  ao::list(AO_RIGHT_PARTS)->back().nested = 3;  // placed by an earlier run
  ASSERT_EQ(batchmod::save_settings(u"L"), 0);
  make_order(u"JOB07", 6, 4, u"STOCK3000");
  make_order(u"JOB08", 2, 2, u"STOCK3000");
  ASSERT_TRUE(rpp::write_file(bk::from_utf8((orders / "L.RPP").string()), report_of({u"JOB07", u"JOB08"})));
  g_choice.accept = 1;
  ASSERT_EQ(get_report(u"L", nullptr), 2);
  auto nested = [] {
    std::vector<std::u16string> v;
    for (const auto& row : ao::pane_rows(AO_RIGHT_PARTS)) v.push_back(row.at(2));
    return v;
  };
  // The first entry gets 4 + 2 = 6 copies from the two orders. The second had 3 from before and
  // none in this run, so it goes to 0: the column is replaced, not added to.
  EXPECT_EQ(nested(), (std::vector<std::u16string>{u"6", u"0"}));
  // Refused: as it was.
  make_order(u"JOB09", 2, 1, u"STOCK3000");
  ASSERT_TRUE(rpp::write_file(bk::from_utf8((orders / "L.RPP").string()), report_of({u"JOB09"})));
  g_choice.accept = 0;
  get_report(u"L", nullptr);
  EXPECT_EQ(nested(), (std::vector<std::u16string>{u"6", u"0"}));
}

// Two orders use a plate of stock 1, and the count ends at 0 instead of -1. In the second half the
// list's own plate takes precedence over the library plate of the same name, whose stock stays 5.
TEST_F(ReportCommit, StockNotBelowZeroAndPlatesBySizeSkipped) {
  int err = 0;
  repltrem(2115, 0, &err);
  change_plate_quantity(get_plt_number_by_name(u"STOCK3000"), 1);
  ASSERT_EQ(wrpltrem(0, 0), 0);
  make_order(u"JOB01", 2, 1, u"STOCK3000");
  make_order(u"JOB02", 2, 1, u"STOCK3000");
  ASSERT_TRUE(rpp::write_file(bk::from_utf8((orders / "L.RPP").string()), report_of({u"JOB01", u"JOB02"})));
  g_choice.accept = 1;
  get_report(u"L", nullptr);
  EXPECT_EQ(stock(), 0);

  // A plate of the list defined by size that shares the library's name.
  repltrem(2115, 0, &err);
  change_plate_quantity(get_plt_number_by_name(u"STOCK3000"), 5);
  ASSERT_EQ(wrpltrem(0, 0), 0);
  ASSERT_EQ(add_def_plate(u"STOCK3000", material.c_str(), thickness, 1, 3000, 1500), 1);
  make_order(u"JOB03", 2, 1, u"STOCK3000");
  ASSERT_TRUE(rpp::write_file(bk::from_utf8((orders / "L.RPP").string()), report_of({u"JOB03"})));
  get_report(u"L", nullptr);
  EXPECT_EQ(stock(), 5);
}

// A refusal returns 0 and sets the out value to 1, where an accepted report leaves 0. The report
// file is removed all the same, so the second call finds none and returns -1 without a dialog.
TEST_F(ReportCommit, RefusedReportCommitsNothing) {
  make_order(u"JOB07", 6, 4, u"STOCK3000");
  ASSERT_TRUE(rpp::write_file(bk::from_utf8((orders / "L.RPP").string()), report_of({u"JOB07"})));
  g_choice.accept = 0;
  int out = 0;
  EXPECT_EQ(get_report(u"L", &out), 0);
  EXPECT_EQ(out, 1);
  EXPECT_EQ(quantity_in(u"JOB07"), 6);
  EXPECT_EQ(stock(), 5);
  EXPECT_FALSE(fs::exists(orders / "L.RPP"));
  // No report: nothing shown.
  g_shown = 0;
  EXPECT_EQ(get_report(u"L", &out), -1);
  EXPECT_EQ(g_shown, 0);
}

TEST_F(ReportCommit, ReadOnlyLibraryStillUpdatesOrders) {
  make_order(u"JOB07", 6, 4, u"STOCK3000");
  ASSERT_TRUE(rpp::write_file(bk::from_utf8((orders / "L.RPP").string()), report_of({u"JOB07"})));
  const fs::path lib(bk::path8(plates::library_path(0)));
  fs::permissions(lib, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const fs::path dir = lib.parent_path();
  // The folder is locked too, since a file that cannot be written could still be replaced by a new
  // one in a writable folder.
  fs::permissions(dir, fs::perms::owner_write, fs::perm_options::remove);
  // Some users, such as root, can write despite the permission bits; the test would then prove
  // nothing. The folder is unlocked before skipping so that later tests can use it.
  if (::access(lib.c_str(), W_OK) == 0) {
    fs::permissions(dir, fs::perms::owner_write, fs::perm_options::add);
    GTEST_SKIP() << "files stay writable for this user";
  }
  g_choice.accept = 1;
  get_report(u"L", nullptr);
  // Write access comes back before the checks, so that a failed check cannot leave the library
  // locked for the tests that follow.
  fs::permissions(dir, fs::perms::owner_write, fs::perm_options::add);
  fs::permissions(lib, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(quantity_in(u"JOB07"), 4);
  EXPECT_EQ(stock(), 5);
}

// The journal holds final values, not differences: 4 is the quantity JOB07 ends with (from 6) and
// also the stock the plate ends with (from 5). Once both steps are done the journal is removed.
TEST_F(ReportCommit, LeftoverJournalIsFinishedOnEntry) {
  make_order(u"JOB07", 6, 4, u"STOCK3000");
  aojournal::Journal j;
  j.steps = {{aojournal::kOrder, u"JOB07", false, {{part_name, 4, u""}}},
             {aojournal::kLibrary, u"PLATE", false, {{u"STOCK3000", 4, u""}}}};
  ASSERT_TRUE(aojournal::write(commit_journal_path(), j));
  EXPECT_EQ(finish_leftover_commit(), 0);
  EXPECT_EQ(quantity_in(u"JOB07"), 4);
  EXPECT_EQ(stock(), 4);
  EXPECT_FALSE(fs::exists(orders / "AUTORD.JRN"));
}

}  // namespace
