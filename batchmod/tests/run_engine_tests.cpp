// The batch run's state machine driven step by step over a small in-memory
// shop: orders that hold so many copies per plate, scripted cuts and
// answers, a call log. The report data file goes to a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "basekit.h"
#include "run_engine.h"

namespace fs = std::filesystem;
using namespace batchrun;

namespace {

struct FakeOrder {
  std::u16string name, material;
  float thickness = 0;
  std::map<std::u16string, int> waiting;  // part -> copies still to place
  std::map<std::u16string, int> placed_of;
  int placed = 0, cut = 0, not_cut = 0;
  int kodfrm = -1;
  float w = 0, h = 0;
};

class Shop : public Roads {
 public:
  RunList list;
  std::set<std::u16string> files;  // order files in the Orders folder
  std::vector<std::string> log;
  std::vector<int> answers;        // ask() answers, 0 when used up
  std::vector<int> not_cut_script; // cut() not-cut counts, 0 when used up
  std::vector<int> enlarge_script; // enlarge_offsets() answers, 1 when used up
  std::map<int, float> util_by_heads{{3, 80}, {2, 78}, {1, 70}};
  int per_plate = 3;
  int lead_bits = 0;
  bool fail_new_order = false;
  int remnant_result = 0;
  int stop_after_steps = -1;
  int steps = 0;
  int nests = 0;
  int panes_cleared = 0;
  void clear_panes() override { ++panes_cleared; }
  std::vector<int> nest_heads;
  std::vector<std::vector<aorun::HeadEntry>> cuts;
  std::u16string folder;
  FakeOrder cur;
  bool loaded = false;

  explicit Shop(std::u16string dir) : folder(std::move(dir)) {}

  void say(const std::string& s) { log.push_back(s); }

  bool read_list(const std::u16string&, RunList& out) override {
    out = list;
    return true;
  }
  bool order_exists(const std::u16string& name) override { return files.count(name) > 0; }
  bool load_post(const std::u16string&, int) override { return true; }
  bool new_order(const std::u16string& name, const std::u16string& material, float thickness, const std::u16string&,
                 const std::u16string&) override {
    say("order " + bk::to_utf8(name));
    if (fail_new_order) return false;
    cur = FakeOrder{};
    cur.name = name, cur.material = material, cur.thickness = thickness;
    loaded = true;
    return true;
  }
  int lead_check() override { return lead_bits; }
  int add_part(const BatchEntry& p) override {
    if (p.model == u"MISSING") return 0;
    cur.waiting[p.name] += p.quantity;
    return 1;
  }
  bool part_facts(const BatchEntry& p, OrderFacts::Waiting& w) override {
    if (p.model == u"MISSING") return false;
    w.name = p.name, w.model = p.model, w.quantity = 5, w.width = 100, w.height = 50;
    return true;
  }
  int set_plate(const BatchEntry& p) override {
    say("plate " + bk::to_utf8(p.name));
    cur.kodfrm = p.library == 1 ? 1 : 0;
    cur.w = p.width, cur.h = p.height;
    cur.placed = cur.cut = cur.not_cut = 0;
    cur.placed_of.clear();
    return p.library == 1 ? 2 : 1;
  }
  void nest(int heads) override {
    ++nests;
    nest_heads.push_back(heads);
    // Back to waiting what a former nest of this plate placed.
    for (auto& [n, c] : cur.placed_of) cur.waiting[n] += c;
    cur.placed_of.clear();
    cur.placed = 0;
    int room = per_plate;
    for (auto& [n, c] : cur.waiting) {
      const int k = std::min(c, room);
      c -= k, room -= k, cur.placed += k;
      if (k) cur.placed_of[n] = k;
    }
  }
  bool no_rows = false;  // the nest leaves no rows of equal copies
  std::vector<aorun::CopyRow> nest_rows() override {
    if (no_rows) return {};
    return {{cur.placed, 100}};
  }
  int trial_cut(const std::vector<aorun::HeadEntry>&, int* not_cut) override {
    *not_cut = 0;
    return 0;
  }
  float heads_length(int) override { return 1000; }
  float nest_util() override { return util_by_heads.count(nest_heads.back()) ? util_by_heads[nest_heads.back()] : 50; }
  int enlarge_offsets() override {
    say("enlarge");
    if (enlarge_script.empty()) return 1;
    const int v = enlarge_script.front();
    enlarge_script.erase(enlarge_script.begin());
    return v;
  }
  void reset_offsets() override {}
  int cut(const std::vector<aorun::HeadEntry>& e, int* not_cut) override {
    cuts.push_back(e);
    int n = 0;
    if (!not_cut_script.empty()) n = not_cut_script.front(), not_cut_script.erase(not_cut_script.begin());
    *not_cut = n;
    cur.not_cut = n;
    cur.cut = cur.placed - n;
    say("cut");
    return 0;
  }
  void restart_cut() override {}
  int remnant() override {
    say("remnant");
    return remnant_result;
  }
  int nc() override {
    say("nc " + bk::to_utf8(cur.name));
    return 0;
  }
  int print() override {
    say("print");
    return 0;
  }
  bool continuation(const std::u16string& next) override {
    say("continue " + bk::to_utf8(next));
    cur.name = next;
    cur.placed = cur.cut = cur.not_cut = 0;
    cur.placed_of.clear();
    cur.kodfrm = -1;
    return true;
  }
  OrderFacts facts() override {
    OrderFacts f;
    f.name = cur.name, f.material = cur.material, f.thickness = cur.thickness;
    f.width = cur.w, f.height = cur.h, f.kodfrm = cur.kodfrm;
    f.placed = cur.placed, f.cut = cur.cut, f.not_cut = cur.not_cut;
    f.util = cur.placed * 10.0f;
    for (auto& [n, c] : cur.waiting) {
      f.waiting += c;
      if (c > 0) f.waiting_parts.push_back({n, u"M", c, 10, 20});
    }
    return f;
  }
  void write_order() override {
    if (loaded) files.insert(cur.name);
  }
  void remove_order(const std::u16string& name) override {
    say("remove " + bk::to_utf8(name));
    files.erase(name);
  }
  void free_order() override { loaded = false; }
  int ask(int after) override {
    say(after ? "ask cut" : "ask nest");
    if (answers.empty()) return 0;
    const int v = answers.front();
    answers.erase(answers.begin());
    return v;
  }
  int choose_heads(const std::vector<aorun::HeadTrial>&, int preset) override {
    say("choose");
    return preset;
  }
  bool stop_requested() override { return stop_after_steps >= 0 && ++steps > stop_after_steps; }
  void status(const std::u16string&) override {}
  void message(int n) override { say("message " + std::to_string(n)); }
  std::u16string report_path(const std::u16string& base) override { return folder + u"/" + base + u".RPP"; }

  bool logged(const std::string& s) const { return std::find(log.begin(), log.end(), s) != log.end(); }
  int count(const std::string& s) const { return int(std::count(log.begin(), log.end(), s)); }
};

BatchEntry part(const char16_t* name, int q, const char16_t* model = u"M", const char16_t* mat = u"ST37", float th = 10) {
  BatchEntry e;
  e.name = name, e.model = model, e.material = mat, e.thickness = th, e.quantity = q, e.index = 0;
  return e;
}
BatchEntry plate(const char16_t* name, int q, const char16_t* mat = u"ST37", float th = 10, int library = 0) {
  BatchEntry e;
  e.name = name, e.material = mat, e.thickness = th, e.quantity = q, e.index = -1, e.width = 3000, e.height = 1500;
  e.library = library;
  return e;
}

class RunEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("batchrun_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    shop = std::make_unique<Shop>(bk::from_utf8(dir.string()));
    shop->list.base = u"JOB";
    shop->list.settings.run_mode = 1;
    shop->list.settings.heads[0] = 1;
  }
  void TearDown() override { fs::remove_all(dir); }
  void one_group(int parts, int plates) {
    shop->list.parts = {part(u"A", parts)};
    shop->list.plates = {plate(u"P1", plates)};
    shop->list.part_counts = {1};
    shop->list.plate_counts = {1};
  }
  rpp::Report report() {
    rpp::Report r;
    EXPECT_EQ(rpp::read_file(bk::from_utf8((dir / "L.RPP").string()), r), 0);
    return r;
  }
  fs::path dir;
  std::unique_ptr<Shop> shop;
  RunRecord rec;
};

TEST_F(RunEngine, FullyAutomaticOrdersPlatesAndReport) {
  // 7 copies, 3 to a plate, a plate entry of quantity 3: three orders.
  one_group(7, 3);
  EXPECT_EQ(run(rec, *shop, u"L"), 2115);
  EXPECT_EQ(rec.step, Step::Done);
  EXPECT_TRUE(rec.succeeded);
  EXPECT_TRUE(shop->logged("order JOB01"));
  EXPECT_TRUE(shop->logged("continue JOB02"));
  EXPECT_TRUE(shop->logged("continue JOB03"));
  EXPECT_EQ(shop->count("plate P1"), 3);
  EXPECT_EQ(shop->count("ask nest") + shop->count("ask cut"), 0);  // nobody asked
  const rpp::Report r = report();
  ASSERT_EQ(r.orders.size(), 3u);
  EXPECT_EQ(r.orders[0].name, u"JOB01");
  EXPECT_EQ(r.orders[0].status, 0);
  EXPECT_EQ(r.orders[2].name, u"JOB03");
  EXPECT_EQ(r.orders[2].status, 1);
  EXPECT_EQ(r.orders[2].cut, 1);
  EXPECT_EQ(r.groups, 1);
}

TEST_F(RunEngine, ExistingOrdersAreNotOverwritten) {
  one_group(7, 3);
  shop->files = {u"JOB02"};
  run(rec, *shop, u"L");
  EXPECT_TRUE(shop->logged("order JOB01"));
  EXPECT_TRUE(shop->logged("continue JOB03"));
  EXPECT_TRUE(shop->logged("continue JOB04"));
  const rpp::Report r = report();
  ASSERT_FALSE(r.notes.empty());
  EXPECT_NE(r.notes[0].find(u"JOB02"), std::u16string::npos);
}

TEST_F(RunEngine, PlatesByQuantityAcrossOrdersAndShortage) {
  // Quantity 1 of the first entry, a non-matching entry, then quantity 1:
  // two plates for 7 copies, the rest noted as a shortage.
  shop->list.parts = {part(u"A", 7)};
  shop->list.plates = {plate(u"P1", 1), plate(u"THIN", 5, u"ST37", 10.001f), plate(u"P2", 1, u"st37", 10.0005f)};
  shop->list.part_counts = {1};
  shop->list.plate_counts = {3};
  run(rec, *shop, u"L");
  EXPECT_EQ(shop->count("plate P1"), 1);
  EXPECT_EQ(shop->count("plate THIN"), 0);
  EXPECT_EQ(shop->count("plate P2"), 1);
  EXPECT_EQ(rec.groups_short, 1);
  const rpp::Report r = report();
  ASSERT_EQ(r.orders.size(), 2u);
  bool shortage = false;
  for (const auto& n : r.notes) shortage |= n.find(u"Not enough plates") != std::u16string::npos;
  EXPECT_TRUE(shortage);
  // The continuation order that found no plate is gone, its parts listed.
  EXPECT_TRUE(shop->logged("remove JOB03"));
  ASSERT_EQ(r.not_nested.size(), 1u);
  EXPECT_EQ(r.not_nested[0].quantity, 1);
}

TEST_F(RunEngine, GroupWithoutPlatesOnlyListsItsParts) {
  shop->list.parts = {part(u"A", 2), part(u"B", 4, u"M", u"AL", 3)};
  shop->list.plates = {plate(u"P1", 1)};
  shop->list.part_counts = {1, 1};
  shop->list.plate_counts = {1, 0};
  run(rec, *shop, u"L");
  const rpp::Report r = report();
  ASSERT_EQ(r.orders.size(), 1u);
  ASSERT_EQ(r.not_nested.size(), 1u);
  EXPECT_EQ(r.not_nested[0].name, u"B");
  EXPECT_EQ(r.not_nested[0].group, 2);
  EXPECT_EQ(r.not_nested[0].quantity, 4);
  EXPECT_EQ(shop->count("order JOB02"), 0);
}

// A list whose only group has no plate makes no order: the report still
// stands, listing the parts left without a plate, so the run does not end
// without a word.
TEST_F(RunEngine, AListWithoutAPlateForItsPartsKeepsTheReportThatSaysSo) {
  shop->list.parts = {part(u"A", 2, u"M", u"AL", 3)};
  shop->list.plates = {plate(u"P1", 1)};
  shop->list.part_counts = {1};
  shop->list.plate_counts = {0};
  run(rec, *shop, u"L");
  ASSERT_TRUE(fs::exists(dir / "L.RPP")) << "the report of a run that made no order";
  const rpp::Report r = report();
  EXPECT_TRUE(r.orders.empty());
  ASSERT_EQ(r.not_nested.size(), 1u);
  EXPECT_EQ(r.not_nested[0].name, u"A");
  EXPECT_EQ(r.not_nested[0].quantity, 2);
}

TEST_F(RunEngine, SemiAutomaticStopsAndResumes) {
  one_group(3, 1);
  shop->list.settings.run_mode = 0;
  shop->list.settings.heads[0] = 2;
  shop->answers = {1, 1};  // stop after the nest, then after the cut
  EXPECT_EQ(run(rec, *shop, u"L"), 2107);
  EXPECT_EQ(rec.step, Step::Stopped);
  EXPECT_TRUE(rec.semi);
  EXPECT_EQ(shop->panes_cleared, 1) << "a new run clears the panes";
  const int nests = shop->nests;
  // The user moved a part in the Nest module; the run goes on at the cut,
  // with the heads it had.
  rec.heads = 7;
  EXPECT_EQ(run(rec, *shop, u"L"), 2108);
  EXPECT_EQ(shop->nests, nests);
  ASSERT_EQ(shop->cuts.size(), 1u);
  EXPECT_EQ(shop->cuts[0].front().heads, 2);
  EXPECT_EQ(run(rec, *shop, u"L"), 2115);
  EXPECT_EQ(rec.step, Step::Done);
  EXPECT_EQ(shop->panes_cleared, 1) << "resumptions leave them";
  EXPECT_TRUE(shop->logged("nc JOB01"));
  EXPECT_EQ(shop->cuts.size(), 1u);
  EXPECT_EQ(report().orders.size(), 1u);
}

TEST_F(RunEngine, CancelAtTheFirstQuestionRemovesTheReport) {
  one_group(3, 1);
  shop->list.settings.run_mode = 0;
  shop->answers = {-1};
  EXPECT_EQ(run(rec, *shop, u"L"), 2115);
  EXPECT_TRUE(rec.cancelled);
  EXPECT_FALSE(fs::exists(dir / "L.RPP"));
}

TEST_F(RunEngine, UncutPartsRenestOrFallBack) {
  one_group(3, 1);
  shop->not_cut_script = {1, 1, 1};
  shop->enlarge_script = {1, 0};
  run(rec, *shop, u"L");
  // Enlarged once (new nest), then no more: the order falls back to
  // semi-automatic (a question in a fully automatic run), cut as it is.
  EXPECT_EQ(shop->count("enlarge"), 2);
  EXPECT_EQ(shop->nests, 3);
  EXPECT_EQ(shop->count("ask nest"), 1);
  EXPECT_EQ(shop->count("ask cut"), 1);
  EXPECT_EQ(rec.mode, 1);  // back to fully automatic after that order
}

TEST_F(RunEngine, StopAfterCutDoesNotOutliveItsOrder) {
  // Semi-automatic: a stop after the first order's cut; the second order's
  // uncut parts must still enlarge the offsets.
  one_group(6, 2);
  shop->list.settings.run_mode = 0;
  shop->answers = {0, 1};
  EXPECT_EQ(run(rec, *shop, u"L"), 2108);
  shop->not_cut_script = {1};
  run(rec, *shop, u"L");
  EXPECT_EQ(shop->count("enlarge"), 1);
}

TEST_F(RunEngine, HeadSearchNestsWithFewerHeadsAndChooses) {
  one_group(3, 1);
  shop->list.settings.heads[0] = 3;
  shop->list.settings.heads[1] = 1;
  shop->list.settings.heads[2] = 6000;
  run(rec, *shop, u"L");
  // 3, 2, 1 heads, then once more with the choice (80, 78, 70: 2 heads).
  EXPECT_EQ(shop->nest_heads, (std::vector<int>{3, 2, 1, 2}));
  EXPECT_EQ(shop->count("choose"), 0);  // mode 1 takes the choice
  ASSERT_EQ(shop->cuts.size(), 1u);
  EXPECT_EQ(shop->cuts[0].front().heads, 2);
}

TEST_F(RunEngine, RefusedAndFailedGroupsEndAndTheRunGoesOn) {
  shop->list.parts = {part(u"A", 2), part(u"B", 2)};
  shop->list.plates = {plate(u"P1", 1), plate(u"P2", 1)};
  shop->list.part_counts = {1, 1};
  shop->list.plate_counts = {1, 1};
  shop->lead_bits = aorun::kLeadKind;
  run(rec, *shop, u"L");
  EXPECT_EQ(shop->count("message 17462"), 2);
  EXPECT_EQ(shop->count("cut"), 0);

  RunRecord again;
  shop->lead_bits = 0;
  shop->fail_new_order = true;
  shop->log.clear();
  run(again, *shop, u"L");
  EXPECT_EQ(shop->count("message 17058"), 2);
  bool noted = false;
  for (const auto& n : again.report.notes) noted |= n.find(u"could not be made") != std::u16string::npos;
  EXPECT_TRUE(noted);
}

TEST_F(RunEngine, RemnantFailureAndUserStopReachTheReport) {
  one_group(7, 3);
  shop->list.settings.remnants = 1;
  shop->remnant_result = -1;
  shop->stop_after_steps = 12;
  run(rec, *shop, u"L");
  EXPECT_TRUE(rec.user_stop);
  EXPECT_EQ(rec.step, Step::Done);
  const rpp::Report r = report();
  bool remnant = false, stopped = false;
  for (const auto& n : r.notes) {
    remnant |= n.find(u"remnant") != std::u16string::npos;
    stopped |= n.find(u"stopped") != std::u16string::npos;
  }
  EXPECT_TRUE(remnant);
  EXPECT_TRUE(stopped);
  EXPECT_FALSE(shop->logged("continue JOB03"));
}

TEST_F(RunEngine, MissingPartsMarkTheLastStatus) {
  shop->list.parts = {part(u"A", 2), part(u"X", 2, u"MISSING")};
  shop->list.plates = {plate(u"P1", 1)};
  shop->list.part_counts = {2};
  shop->list.plate_counts = {1};
  run(rec, *shop, u"L");
  const rpp::Report r = report();
  ASSERT_EQ(r.orders.size(), 1u);
  EXPECT_EQ(r.orders[0].status, 101);
}

}  // namespace

namespace {

bool has_note(const rpp::Report& r, const std::u16string& text) {
  for (const auto& n : r.notes)
    if (n.find(text) != std::u16string::npos) return true;
  return false;
}

TEST_F(RunEngine, AStopBeforeTheNcProgramSaysTheOrderHasNone) {
  // Steps of one order: start, group, order, lead check, parts, plate,
  // nest (7), cut (8), remnant (9), NC (10). The stop is seen after so
  // many steps; the order stays in the report either way. Seen after the NC
  // step of the list's only order, it stopped nothing: no stop.
  struct Case {
    int steps;
    bool no_nc;
    bool stopped = true;
  };
  for (const Case c : {Case{6, true}, Case{7, true}, Case{8, true}, Case{9, false, false}}) {
    SCOPED_TRACE(c.steps);
    RunRecord r;
    shop = std::make_unique<Shop>(bk::from_utf8(dir.string()));
    shop->list.base = u"JOB";
    shop->list.settings.run_mode = 1;
    one_group(3, 1);
    shop->stop_after_steps = c.steps;
    run(r, *shop, u"L");
    EXPECT_EQ(r.user_stop, c.stopped);
    const rpp::Report rep = report();
    ASSERT_EQ(rep.orders.size(), 1u);
    EXPECT_EQ(has_note(rep, u"No NC program for JOB01"), c.no_nc);
    EXPECT_EQ(shop->logged("nc JOB01"), !c.no_nc);
  }
}

TEST_F(RunEngine, AGroupThatAsksForNoCopiesTriesNoPlate) {
  // Group 2's only entry asks for no copies: no plate of it is nested, no
  // order made, no shortage noted; group 3 goes on under the next name.
  shop->list.parts = {part(u"A", 2), part(u"B", 0, u"M", u"AL", 3), part(u"C", 2, u"M", u"CU", 2)};
  shop->list.plates = {plate(u"P1", 1), plate(u"P2", 5, u"AL", 3), plate(u"P3", 1, u"CU", 2)};
  shop->list.part_counts = {1, 1, 1};
  shop->list.plate_counts = {1, 1, 1};
  run(rec, *shop, u"L");
  EXPECT_EQ(shop->count("plate P2"), 0);
  const rpp::Report r = report();
  ASSERT_EQ(r.orders.size(), 2u);
  EXPECT_EQ(r.orders[1].name, u"JOB02");
  EXPECT_FALSE(has_note(r, u"Not enough plates"));
  EXPECT_EQ(rec.groups_short, 0);
}

}  // namespace

namespace {

TEST_F(RunEngine, AHeadDivisionWithoutRowsCutsWithOneHeadAndSaysSo) {
  for (const bool rows : {true, false}) {
    SCOPED_TRACE(rows);
    RunRecord r;
    shop = std::make_unique<Shop>(bk::from_utf8(dir.string()));
    shop->list.base = u"JOB";
    shop->list.settings.run_mode = 1;
    shop->list.settings.heads[0] = 3;
    shop->list.settings.heads[1] = 2;
    shop->no_rows = !rows;
    one_group(3, 1);
    run(r, *shop, u"L");
    ASSERT_EQ(shop->cuts.size(), 1u);
    EXPECT_EQ(shop->cuts[0].front().heads, rows ? 3 : 1);
    EXPECT_EQ(has_note(report(), u"JOB01: the nest gave no rows"), !rows);
  }
}

}  // namespace

namespace {

// The stop key seen only once every order of the list is nested, cut and
// has its NC program: nothing was left to stop, so the report says no stop
// and ends as an unstopped run does. Seen during the first order's nest, it
// ends the run at that step's end and the report says where and what was
// left undone.
TEST_F(RunEngine, AStopReportsOnlyWhatItLeftUndone) {
  auto fresh = [&] {
    shop = std::make_unique<Shop>(bk::from_utf8(dir.string()));
    shop->list.base = u"JOB";
    shop->list.settings.run_mode = 1;
    // Two groups: 9 copies three to a plate (three orders), then 2 copies
    // of another material.
    shop->list.parts = {part(u"A", 9), part(u"B", 2, u"M", u"AL", 3)};
    shop->list.plates = {plate(u"P1", 3), plate(u"P2", 1, u"AL", 3)};
    shop->list.part_counts = {1, 1};
    shop->list.plate_counts = {1, 1};
  };
  fresh();
  shop->stop_after_steps = 1000000;  // counts the step ends, never stops
  RunRecord whole;
  run(whole, *shop, u"L");
  const int ends = shop->steps;
  const rpp::Report unstopped = report();
  ASSERT_EQ(unstopped.orders.size(), 4u);
  ASSERT_TRUE(shop->logged("nc JOB04"));
  // The last step ends: next group, group, end.
  for (int seen : {ends - 3, ends - 2, ends - 1}) {
    SCOPED_TRACE(seen);
    fresh();
    shop->stop_after_steps = seen;
    RunRecord r;
    run(r, *shop, u"L");
    EXPECT_FALSE(r.user_stop);
    EXPECT_TRUE(r.succeeded);
    EXPECT_EQ(report(), unstopped) << "the report of a run that was not stopped";
  }
  // Start, group, order, lead check, parts, plate, nest: seen at the end of
  // the first order's nest.
  fresh();
  shop->stop_after_steps = 6;
  RunRecord r;
  run(r, *shop, u"L");
  EXPECT_TRUE(r.user_stop);
  EXPECT_EQ(shop->count("cut"), 0) << "nothing after the step the stop was seen in";
  EXPECT_FALSE(shop->logged("continue JOB02"));
  const rpp::Report rep = report();
  ASSERT_EQ(rep.orders.size(), 1u);
  EXPECT_EQ(rep.orders[0].name, u"JOB01");
  EXPECT_EQ(rep.orders[0].not_nested, 6);
  EXPECT_TRUE(has_note(rep, u"The run was stopped by the user after its nest step on JOB01")) << bk::to_utf8(rep.notes.front());
  EXPECT_TRUE(has_note(rep, u"No NC program for JOB01"));
  EXPECT_TRUE(has_note(rep, u"JOB01: 6 copies were left without a place"));
  EXPECT_TRUE(has_note(rep, u"Group 2 was not run"));
}

}  // namespace
