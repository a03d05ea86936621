// A small batch list run fully automatic through the program's own modules
// on a fresh workspace (the seeded SAMPLES model and posts): orders written,
// parts nested and cut, the report data file, the plates used.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>

#include "basekit.h"
#include "batchmod.h"
#include "batchrun_report.h"
#include "corekit.h"
#include "cutlist.h"
#include "lessonkit.h"
#include "ncpost.h"
#include "order.h"
#include "ordflat.h"
#include "ordervalues.h"
#include "ordlife.h"
#include "outlines.h"
#include "partkit.h"
#include "pathmod_internal.h"
#include "pathmod.h"
#include "pathmod_dispatch.h"
#include "pathmod_ui.h"
#include "autocut_run.h"
#include "plates.h"
#include "printsheet.h"
#include "prefkit.h"
#include "qtapp.h"
#include "run_commands.h"
#include "run_engine.h"
#include "run_state.h"
#include "run_steps.h"
#include "run_stop.h"
#include "oto_nest.h"
#include "nestmod.h"
#include "testsupport.h"

namespace fs = std::filesystem;

namespace {

// The plates of a stopped run (plate entries by size) and how it starts.
struct Plates {
  std::u16string plate = u"SHEET";
  int plates = 1;
  float width = 1500, height = 1000;
  bool saved = false;  // the list's settings saved first
  bool enter = true;   // the batch module entered first (the core's callbacks)
};

class RunRoads : public ::testing::Test {
 protected:
  void SetUp() override {
    vxtest::qt_app();
    ASSERT_EQ(bk_init_workspace(), 1);
    set_UserMilim(1);
    JournApiSetMode(0);
    batchmod::reset_for_tests();
    clear_ao_lists();
    ASSERT_GT(get_number_of_posts("NAME"), 0);
    ASSERT_EQ(n_rmodel(u"SAMPLES", 2115), MOD_READ);
    ASSERT_GT(model_ndets(), 0);
    orders = fs::path(bk::path8(get_global_path(VXF_ORDERS)));
    for (const auto& e : fs::directory_iterator(orders)) {
      const std::string x = e.path().extension().string();
      if (x == ".ORD" || x == ".RPP" || x == ".ord") fs::remove(e.path());
    }
  }
  void TearDown() override {
    order_free();
    clear_ao_lists();
    krn_set_auto_run(0);
  }
  // Part i of SAMPLES with quantity q as a part entry.
  BatchEntry part(int i, int q) {
    ModelPart* p = mod_part(i);
    BatchEntry e;
    e.name = p->getPartName();
    e.model = u"SAMPLES";
    e.material = p->getPartMaterial();
    e.thickness = p->getPartThickness();
    e.quantity = q;
    e.index = i;
    return e;
  }
  void settings_for(const std::u16string& list) {
    AutordSettings& s = batchmod::settings();
    wchar16 post[70] = {0};
    n_repost(1, post);
    s.list = list;
    s.base = u"";
    s.post = post;
    s.post_number = 1;
    s.run_mode = 1;
    s.view = 0;
    s.heads[0] = 1;
    s.heads[1] = 0;
  }
  // A semi-automatic run of list with part entry a that the user stops
  // after its nest (Yes to the first question); answers the out module.
  int stop_after_nest(const std::u16string& list, const BatchEntry& a, const Plates& p = {}) {
    EXPECT_EQ(add_ao_info(&a, AO_RIGHT_PARTS), 1);
    EXPECT_EQ(add_def_plate(p.plate.c_str(), a.material.c_str(), a.thickness, p.plates, p.width, p.height), 1);
    settings_for(list);
    batchmod::settings().run_mode = 0;
    if (p.saved) {
      EXPECT_EQ(batchmod::save_settings(list), 0);
    }
    if (p.enter) batchrun::batch_module_entered();
    vxtest::host().answers = {1};
    int out = 0;
    run_au_order(list.c_str(), &out);
    return out;
  }
  fs::path orders;
};

TEST_F(RunRoads, SmallListRunsFullyAutomatic) {
  const BatchEntry a = part(0, 4);
  ASSERT_EQ(add_ao_info(&a, AO_RIGHT_PARTS), 1);
  ASSERT_EQ(add_def_plate(u"SHEET", a.material.c_str(), a.thickness, 2, 1500, 1000), 1);
  settings_for(u"ITRUN");
  int out = 0;
  run_au_order(u"ITRUN", &out);
  EXPECT_EQ(out, 2115);
  const batchrun::RunRecord& r = batchrun::record();
  EXPECT_EQ(r.step, batchrun::Step::Done);
  EXPECT_TRUE(r.succeeded);
  rpp::Report rep;
  ASSERT_EQ(rpp::read_file(bk::from_utf8((orders / "ITRUN.RPP").string()), rep), 0);
  ASSERT_GE(rep.orders.size(), 1u);
  EXPECT_EQ(rep.orders[0].name, u"ITRUN01");
  EXPECT_EQ(rep.orders.back().status % 100, 1);
  EXPECT_TRUE(fs::exists(orders / "ITRUN01.ORD") || fs::exists(orders / "ITRUN01.ord"));
  int placed = 0, cut = 0;
  for (const rpp::OrderRecord& o : rep.orders) placed += o.cut + o.not_cut, cut += o.cut;
  EXPECT_EQ(placed, 4) << "every copy placed once (a plate nested again starts empty)";
  // Fully automatic: the round holes of the sample part get leads that keep
  // the pierce offset, so every copy is cut without falling back.
  EXPECT_EQ(cut, 4);
  // The order names the model as orders made by hand do: without ".mod",
  // so that the commit and model look-ups find its parts.
  ASSERT_EQ(krn_reorder(u"ITRUN01", 1, 2115), 0);
  ASSERT_NE(getCurOrder(), nullptr);
  ASSERT_GE(getCurOrder()->getUParts(), 1);
  EXPECT_EQ(getCurOrder()->getUPartModel(0), u"SAMPLES");
  order_free();
  if (getenv("RUNROADS_DUMP")) {
    std::printf("%s\n", bk::to_utf8(rpp::to_text(rep)).c_str());
    for (const auto& e : fs::recursive_directory_iterator(orders.parent_path()))
      if (e.path().filename().string().find("ITRUN") != std::string::npos)
        std::printf("FILE %s\n", e.path().string().c_str());
  }
  for (const auto& n : rep.notes) EXPECT_EQ(n.find(u"No NC program"), std::u16string::npos);
  int succeeded = 0;
  EXPECT_EQ(get_notnest(&succeeded), 0);
  EXPECT_EQ(succeeded, 1);
}

TEST_F(RunRoads, TwoHeadsNestAndCutTheirCopiesTogether) {
  // Kinds 0 (fixed) and 1 (head search over 2 and 1 heads): the nest places
  // copies for the second head at the plate's head distance and the
  // automatic cut gets the run's head entries, so the written cutting list
  // holds a two-head block whose contours are cut by both heads.
  for (int kind : {0, 1}) {
    SCOPED_TRACE(kind);
    clear_ao_lists();
    const BatchEntry a = part(0, 4);
    ASSERT_EQ(add_ao_info(&a, AO_RIGHT_PARTS), 1);
    ASSERT_EQ(add_def_plate(u"SHEET", a.material.c_str(), a.thickness, 2, 1500, 1000), 1);
    const std::u16string list = kind == 0 ? u"HEADS" : u"HSEARCH";
    settings_for(list);
    batchmod::settings().heads[0] = 2;
    batchmod::settings().heads[1] = kind;
    batchmod::settings().heads[2] = 0;  // any utilisation will do
    int out = 0;
    run_au_order(list.c_str(), &out);
    EXPECT_EQ(out, 2115);
    EXPECT_EQ(otordf(nullptr, nullptr), 0) << "the run's end leaves no automatic run";
    EXPECT_EQ(get_au_hed(), 1);
    rpp::Report rep;
    ASSERT_EQ(rpp::read_file(bk::from_utf8((orders / (bk::to_utf8(list) + ".RPP")).string()), rep), 0);
    ASSERT_GE(rep.orders.size(), 1u);
    wchar16 name[70] = {0};
    u16ncpy0(name, rep.orders[0].name.c_str(), 65);
    ASSERT_EQ(reorder(name, 1, 2108), 0);
    int head_blocks = 0, two_head_contours = 0;
    float distance = 0;
    for (const cutl::Element& e : cutl::Reader().elements()) {
      if (e.code == CC_HEAD && int(cut_xct(e.begin + 1)) == 2) ++head_blocks, distance = cut_yct(e.begin + 1);
      if (e.code == CC_CONTOUR && e.heads.size() == 2) ++two_head_contours;
    }
    EXPECT_GE(head_blocks, 1) << "a head change to two heads";
    EXPECT_GT(distance, 100.f) << "at the plate's head distance";
    EXPECT_GT(two_head_contours, 0) << "contours cut by both heads";
    // Both heads' copies are cut: none of the placed copies is left.
    int not_cut = 0;
    for (int i = 0; i < ord_inq_nparts(); ++i) not_cut += ord_inq_kutnum(i) == 0;
    EXPECT_EQ(not_cut, 0);
    EXPECT_EQ(ord_inq_nparts(), 4);
    order_free();
  }
}

TEST_F(RunRoads, ASemiAutomaticStopResumesWhenTheNestModuleIsLeftForTheBatchModule) {
  const BatchEntry a = part(0, 4);
  int out = stop_after_nest(u"SEMI", a);
  EXPECT_EQ(out, 2107);
  EXPECT_EQ(get_semi(), 1) << "the stop is the core's";
  EXPECT_EQ(otordf(nullptr, nullptr), 0) << "the user edits by hand";
  // Another module left, or another entered: the run waits.
  EXPECT_EQ(krn_resume_batch_run(2109, 2115), 0);
  EXPECT_EQ(krn_resume_batch_run(2107, 2101), 0);
  EXPECT_EQ(batchrun::record().step, batchrun::Step::Stopped);
  // The Nest module left for the batch module: cut, then "go on" after the cut.
  vxtest::host().answers = {0};
  EXPECT_EQ(krn_resume_batch_run(2107, 2115), 0) << "the run ended: the batch module is entered";
  EXPECT_EQ(batchrun::record().step, batchrun::Step::Done);
  EXPECT_EQ(get_semi(), 0);
  std::u16string done;
  EXPECT_TRUE(batchrun::take_resumed_run_done(&done));
  EXPECT_EQ(done, u"SEMI") << "its report is shown on entry";
  rpp::Report rep;
  ASSERT_EQ(rpp::read_file(bk::from_utf8((orders / "SEMI.RPP").string()), rep), 0);
  ASSERT_EQ(rep.orders.size(), 1u);
  EXPECT_EQ(rep.orders[0].cut, 4) << "cut after the resumption";
}

// What is still to nest counts the copies asked for less the copies placed,
// so a copy the user takes off the plate by hand during a stop counts again.
TEST_F(RunRoads, PartsLeftCountsCopiesAskedForLessCopiesPlaced) {
  EXPECT_EQ(batchrun::ao_parts_left(), 0) << "no order";
  const BatchEntry a = part(0, 40);
  int out = stop_after_nest(u"LEFT", a, {.plate = u"SMALL", .width = 400, .height = 400});
  ASSERT_EQ(out, 2107);
  VexoOrder* o = getCurOrder();
  ASSERT_NE(o, nullptr);
  const int placed = o->getNParts();
  ASSERT_GT(placed, 1);
  ASSERT_LT(placed, 40);
  EXPECT_EQ(batchrun::ao_parts_left(), 40 - placed);
  o->deleteNPart(0);
  ASSERT_EQ(o->getNParts(), placed - 1);
  EXPECT_EQ(batchrun::ao_parts_left(), 41 - placed);
}

// The box of a part is its outer contour's, arcs within the arc tolerance.
TEST_F(RunRoads, PartBoxIsTheOuterContoursBox) {
  float w = -1, h = -1;
  EXPECT_FALSE(batchrun::ao_part_box(nullptr, &w, &h));
  EXPECT_EQ(w, 0);
  ModelPart empty;
  EXPECT_FALSE(batchrun::ao_part_box(&empty, &w, &h));
  for (int i = 0; i < model_ndets(); ++i) {
    ModelPart* p = mod_part(i);
    float x0, y0, x1, y1;
    ASSERT_TRUE(p->limits(&x0, &y0, &x1, &y1));
    ASSERT_TRUE(batchrun::ao_part_box(p, &w, &h)) << i;
    const float tol = std::max(0.01f, get_UserReal(40)) + 1e-3f;
    EXPECT_NEAR(w, x1 - x0, 2 * tol) << i;
    EXPECT_NEAR(h, y1 - y0, 2 * tol) << i;
  }
}

// The batch cut starts its path with the start point and the feed block,
// like every cutting path: the NC program and the path edits read them
// there. Straight after a cut, and after a cut resumed from a nest stop.
TEST_F(RunRoads, TheBatchCutKeepsTheStartPointAndFeedBlockFirst) {
  for (const bool resumed : {false, true}) {
    SCOPED_TRACE(resumed ? "resumed after the nest stop" : "cut in the run");
    TearDown();
    SetUp();
    const BatchEntry a = part(0, 4);
    ASSERT_EQ(add_ao_info(&a, AO_RIGHT_PARTS), 1);
    ASSERT_EQ(add_def_plate(u"SHEET", a.material.c_str(), a.thickness, 1, 1500, 1000), 1);
    settings_for(u"PROLOGUE");
    batchmod::settings().run_mode = 0;
    batchrun::batch_module_entered();
    int out = 0;
    if (resumed) {
      vxtest::host().answers = {1};  // stop after the nest
      run_au_order(u"PROLOGUE", &out);
      ASSERT_EQ(out, 2107);
      vxtest::host().answers = {1};  // stop after the cut
      krn_resume_batch_run(2107, 2115);
    } else {
      vxtest::host().answers = {0, 1};  // go on after the nest, stop after the cut
      run_au_order(u"PROLOGUE", &out);
      ASSERT_EQ(out, 2108);
    }
    ASSERT_GT(cut_inq_npct(), 8);
    EXPECT_LT(cut_xct(0), 1e20f) << "record 0 is the start point";
    EXPECT_EQ(cut_xct(1), CUT23);
    EXPECT_EQ(int(cut_yct(1)), int(CC_FEED));
    EXPECT_EQ(cut_xct(7), CUT23);
    EXPECT_EQ(int(cut_yct(7)), int(CC_FEED_END));
    int cut = 0;
    for (int i = 0; i < ord_inq_nparts(); ++i) cut += ord_inq_kutnum(i) != 0;
    EXPECT_EQ(cut, ord_inq_nparts());
  }
}

// Division kind 2 with three heads: the nest's rows of equal copies are
// shared among the heads, and every copy is cut once.
TEST_F(RunRoads, ThreeHeadsShareTheRowsOfEqualCopies) {
  const int i = mod_part_name(u"PLATE_4H");
  ASSERT_GE(i, 0);
  const BatchEntry a = part(i, 48);
  ASSERT_EQ(add_ao_info(&a, AO_RIGHT_PARTS), 1);
  ASSERT_EQ(add_def_plate(u"SHEET", a.material.c_str(), a.thickness, 2, 1500, 1000), 1);
  settings_for(u"KIND2");
  AutordSettings& s = batchmod::settings();
  s.heads[0] = 3;
  s.heads[1] = 2;
  s.heads[2] = 0;
  s.heads[3] = 0;  // no minimum distance between the heads
  int out = 0;
  run_au_order(u"KIND2", &out);
  EXPECT_EQ(out, 2115);
  rpp::Report rep;
  ASSERT_EQ(rpp::read_file(bk::from_utf8((orders / "KIND2.RPP").string()), rep), 0);
  ASSERT_GE(rep.orders.size(), 1u);
  int placed = 0, cut = 0;
  for (const rpp::OrderRecord& o : rep.orders) placed += o.cut + o.not_cut, cut += o.cut;
  EXPECT_EQ(placed, 48);
  EXPECT_EQ(cut, 48);
  for (const auto& n : rep.notes) EXPECT_EQ(n.find(u"no rows of equal copies"), std::u16string::npos);

  int head_blocks = 0, multi_head_contours = 0, nparts = 0;
  std::map<int, int> contours_of;  // contours cut, by placement
  for (const rpp::OrderRecord& o : rep.orders) {
    SCOPED_TRACE(bk::to_utf8(o.name));
    wchar16 name[70] = {0};
    u16ncpy0(name, o.name.c_str(), 65);
    ASSERT_EQ(reorder(name, 1, 2108), 0);
    std::map<std::pair<int, int>, int> cuts;  // (placement, contour): times cut
    for (const cutl::Element& e : cutl::Reader().elements()) {
      if (e.code == CC_HEAD && int(cut_xct(e.begin + 1)) > 1) ++head_blocks;
      if (e.code != CC_CONTOUR) continue;
      if (e.heads.size() > 1) ++multi_head_contours;
      for (const cutl::HeadEntry& h : e.heads) ++cuts[{h.part, h.second}];
    }
    for (const auto& [key, times] : cuts) EXPECT_EQ(times, 1) << "placement " << key.first << " contour " << key.second;
    for (int i = 0; i < ord_inq_nparts(); ++i) {
      int n = 0;
      for (const auto& [key, times] : cuts) n += key.first == i + 1;
      EXPECT_GT(n, 0) << "placement " << i + 1 << " is cut";
      EXPECT_NE(ord_inq_kutnum(i), 0) << i + 1;
    }
    nparts += ord_inq_nparts();
    order_free();
  }
  EXPECT_EQ(nparts, 48);
  EXPECT_GE(head_blocks, 1) << "a head change to more than one head";
  EXPECT_GT(multi_head_contours, 0) << "contours cut by several heads at once";
}


TEST_F(RunRoads, ContinuationOrdersOnSmallPlatesKeepEarlierOrders) {
  const BatchEntry a = part(0, 10);
  ASSERT_EQ(add_ao_info(&a, AO_RIGHT_PARTS), 1);
  ASSERT_EQ(add_def_plate(u"SMALL", a.material.c_str(), a.thickness, 6, 400, 400), 1);
  settings_for(u"CONT");
  // An order of an earlier run under the second name stays as it is.
  std::ofstream(orders / "CONT02.ORD") << "earlier";
  int out = 0;
  run_au_order(u"CONT", &out);
  EXPECT_EQ(out, 2115);
  rpp::Report rep;
  ASSERT_EQ(rpp::read_file(bk::from_utf8((orders / "CONT.RPP").string()), rep), 0);
  ASSERT_GE(rep.orders.size(), 2u);
  int cut = 0;
  for (size_t i = 0; i < rep.orders.size(); ++i) {
    cut += rep.orders[i].cut + rep.orders[i].not_cut;
    EXPECT_EQ(rep.orders[i].not_cut, 0) << "order " << i << ": every placed copy cut";
    EXPECT_NE(rep.orders[i].name, u"CONT02");
    EXPECT_EQ(rep.orders[i].status % 100, i + 1 == rep.orders.size() ? 1 : 0);
  }
  int waiting = 0;
  for (const rpp::NotNestedRecord& n : rep.not_nested) waiting += n.quantity;
  EXPECT_EQ(cut + waiting, 10) << "every copy placed once or listed";
  std::ifstream f(orders / "CONT02.ORD");
  std::string kept;
  std::getline(f, kept);
  EXPECT_EQ(kept, "earlier");
  bool noted = false;
  for (const auto& n : rep.notes) noted |= n.find(u"CONT02") != std::u16string::npos;
  EXPECT_TRUE(noted);
}

TEST_F(RunRoads, PrepareRefusesOrRunsOrMakesASingleOrder) {
  int show = -1, verify = -1, out = 0;
  wchar16 name[70] = {0};
  // No plates: refused.
  const BatchEntry a = part(0, 2);
  ASSERT_EQ(add_ao_info(&a, AO_RIGHT_PARTS), 1);
  EXPECT_EQ(prepare_run_auto_order(1, u"PREP", name, &show, 1, 0, 0, 1, 0, &verify, &out), -1);
  ASSERT_EQ(add_def_plate(u"SHEET", a.material.c_str(), a.thickness, 1, 1500, 1000), 1);
  // A list name that is no plain file name: refused.
  EXPECT_EQ(prepare_run_auto_order(1, u"../x", name, &show, 1, 0, 0, 1, 0, &verify, &out), -1);
  settings_for(u"PREP");
  EXPECT_EQ(prepare_run_auto_order(1, u"PREP", name, &show, 1, 0, 0, 1, 0, &verify, &out), 0);
  EXPECT_EQ(out, 199);
  EXPECT_EQ(show, 1);
  EXPECT_EQ(std::u16string(name), u"PREP");
  // Single order: made, nested, the Nest module next; no report file.
  out = 0;
  EXPECT_EQ(prepare_run_auto_order(0, u"PREP", name, &show, 1, 0, 0, 1, 0, &verify, &out), 0);
  EXPECT_EQ(out, 2107);
  EXPECT_TRUE(fs::exists(orders / "PREP01.ORD"));
  EXPECT_FALSE(fs::exists(orders / "PREP.RPP"));
  EXPECT_GT(getCurOrder() ? getCurOrder()->getNParts() : 0, 0);
}

TEST_F(RunRoads, AKeyDuringTheNestStopsTheRunKeepingWhatIsDone) {
  const BatchEntry a = part(0, 40);
  ASSERT_EQ(add_ao_info(&a, AO_RIGHT_PARTS), 1);
  ASSERT_EQ(add_def_plate(u"SHEET", a.material.c_str(), a.thickness, 3, 3000, 1500), 1);
  settings_for(u"KEYRUN");
  // The key comes through the session as the screen delivers it, while
  // the nest is placing copies.
  int keyed = 0;
  packmod::oto_callbacks().progress = [&](int placed, int) {
    if (placed == 3 && !keyed++) krn_input_key(0, 0, 27);
  };
  int out = 0;
  run_au_order(u"KEYRUN", &out);
  packmod::oto_callbacks().progress = nullptr;
  EXPECT_EQ(keyed, 1);
  EXPECT_EQ(out, 2115);
  const batchrun::RunRecord& r = batchrun::record();
  EXPECT_EQ(r.step, batchrun::Step::Done);
  EXPECT_TRUE(r.user_stop);
  EXPECT_FALSE(batchrun::stop_key_armed()) << "the keys are given back after the run";
  EXPECT_FALSE(packmod::oto_callbacks().stop);
  rpp::Report rep;
  ASSERT_EQ(rpp::read_file(bk::from_utf8((orders / "KEYRUN.RPP").string()), rep), 0);
  ASSERT_EQ(rep.orders.size(), 1u) << "the order the run was on is kept and reported";
  const int placed = rep.orders[0].cut + rep.orders[0].not_cut;
  EXPECT_GT(placed, 0);
  EXPECT_LT(placed, 40) << "the nest stopped at its next check";
  EXPECT_EQ(rep.orders[0].cut, 0) << "no cut after the stop";
  bool noted = false;
  for (const auto& n : rep.notes) noted |= n.find(u"stopped by the user") != std::u16string::npos;
  EXPECT_TRUE(noted);
  EXPECT_TRUE(fs::exists(orders / "KEYRUN01.ORD"));
  // A key pressed before a run does not stop the next one.
  batchrun::post_key_autord('x');
  run_au_order(u"KEYRUN", &out);
  EXPECT_FALSE(batchrun::record().user_stop);
}

TEST_F(RunRoads, AKeyDuringTheAutomaticCutStopsIt) {
  const BatchEntry a = part(0, 6);
  ASSERT_EQ(add_ao_info(&a, AO_RIGHT_PARTS), 1);
  ASSERT_EQ(add_def_plate(u"SHEET", a.material.c_str(), a.thickness, 1, 1500, 1000), 1);
  settings_for(u"KEYCUT");
  // The key arrives once the nest is done, while the cut goes on.
  int calls = 0;
  bool keyed = false;
  batchrun::set_cut_poll_probe([&] {
    if (++calls == 2 && !keyed) keyed = true, krn_input_key(0, 0, 'q');
  });
  int out = 0;
  run_au_order(u"KEYCUT", &out);
  batchrun::set_cut_poll_probe(nullptr);
  EXPECT_TRUE(keyed);
  EXPECT_TRUE(batchrun::record().user_stop);
  rpp::Report rep;
  ASSERT_EQ(rpp::read_file(bk::from_utf8((orders / "KEYCUT.RPP").string()), rep), 0);
  ASSERT_EQ(rep.orders.size(), 1u);
  EXPECT_EQ(rep.orders[0].cut + rep.orders[0].not_cut, 6) << "the nest was whole";
  EXPECT_GT(rep.orders[0].not_cut, 0) << "the cut stopped before its end";
  EXPECT_GT(rep.orders[0].cut, 0) << "what was cut is kept (no new nest after a stop)";
}

// With auto printouts on, every order of the run is printed once, whatever
// the heads settings; with them off none is.
TEST_F(RunRoads, AutoPrintoutsPrintEveryOrder) {
  const BatchEntry a = part(0, 12);
  ASSERT_EQ(add_ao_info(&a, AO_RIGHT_PARTS), 1);
  ASSERT_EQ(add_def_plate(u"SMALL", a.material.c_str(), a.thickness, 5, 600, 400), 1);
  int printed = 0;
  const prn::PrinterChooser chooser = prn::printer_chooser();
  const prn::SheetPrinter printer = prn::sheet_printer();
  prn::set_printer_chooser([](bool, bool) {
    prn::PrinterChoice c;
    c.ok = true, c.printer = u"shop";
    return c;
  });
  prn::set_sheet_printer([&](const prn::PrinterChoice&, const std::function<void(prn::PlotSink&, float, float)>&) {
    ++printed;
    return 0;
  });
  for (const int printouts : {1, 0}) {
    SCOPED_TRACE(printouts);
    printed = 0;
    settings_for(u"PRINTS");
    batchmod::settings().printouts = printouts;
    int out = 0;
    run_au_order(u"PRINTS", &out);
    rpp::Report rep;
    ASSERT_EQ(rpp::read_file(bk::from_utf8((orders / "PRINTS.RPP").string()), rep), 0);
    ASSERT_GE(rep.orders.size(), 2u);
    EXPECT_EQ(printed, printouts ? int(rep.orders.size()) : 0);
    for (const auto& e : fs::directory_iterator(orders))
      if (e.path().filename().string().rfind("PRINTS", 0) == 0) fs::remove(e.path());
  }
  prn::set_printer_chooser(chooser);
  prn::set_sheet_printer(printer);
}

TEST_F(RunRoads, TheRunsProgressLineStaysOverTheModulesPrompts) {
  const BatchEntry a = part(0, 6);
  ASSERT_EQ(add_ao_info(&a, AO_RIGHT_PARTS), 1);
  ASSERT_EQ(add_def_plate(u"SHEET", a.material.c_str(), a.thickness, 1, 1500, 1000), 1);
  settings_for(u"LINECUT");
  // What the status line says while the automatic cut goes on (the Cut
  // module's entry put its own prompt there).
  std::vector<std::u16string> seen;
  batchrun::set_cut_poll_probe(
      [&] { seen.push_back(std::u16string(sessionMgr::GetCurrSession()->GetCurrentMessage())); });
  int out = 0;
  run_au_order(u"LINECUT", &out);
  batchrun::set_cut_poll_probe(nullptr);
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen.back().rfind(u"Group 1/1  Plate 1  cut", 0), 0u) << bk::to_utf8(seen.back());
}

// The questions between the steps are asked under the run's line (the
// module just left put its own prompt there).
struct LineAtQuestion : bk::ScriptedUiHost {
  std::vector<std::u16string> lines;
  int question(std::u16string_view text, int kind, int def) override {
    const wchar16* m = sessionMgr::GetCurrSession() ? sessionMgr::GetCurrSession()->GetCurrentMessage() : nullptr;
    lines.push_back(m ? m : u"");
    return ScriptedUiHost::question(text, kind, def);
  }
};

TEST_F(RunRoads, TheRunsQuestionsAreAskedUnderItsLine) {
  LineAtQuestion host;
  host.answers = {0, 0};  // go on after the nest and after the cut
  bk::set_ui_host(&host);
  const BatchEntry a = part(0, 4);
  ASSERT_EQ(add_ao_info(&a, AO_RIGHT_PARTS), 1);
  ASSERT_EQ(add_def_plate(u"SHEET", a.material.c_str(), a.thickness, 1, 1500, 1000), 1);
  settings_for(u"ASKED");
  batchmod::settings().run_mode = 0;
  batchmod::settings().view = 1;
  int out = 0;
  run_au_order(u"ASKED", &out);
  bk::set_ui_host(nullptr);
  ASSERT_EQ(host.lines.size(), 2u);
  for (const std::u16string& l : host.lines) EXPECT_EQ(l.rfind(u"Group 1/1  Plate 1", 0), 0u) << bk::to_utf8(l);
}

TEST_F(RunRoads, ASemiAutomaticStopResumesAfterARestart) {
  const BatchEntry a = part(0, 4);
  // Yes after the nest: stop to adjust it.
  int out = stop_after_nest(u"SEMI", a, {.plates = 2, .saved = true, .enter = false});
  ASSERT_EQ(out, 2107);
  runstate::RunState st;
  ASSERT_EQ(batchrun::read_run_state(u"SEMI", st), 0);
  EXPECT_EQ(st.resume, 2107);
  EXPECT_EQ(st.order, u"SEMI01");
  // Saving the list's settings keeps the record.
  ASSERT_EQ(batchmod::save_settings(u"SEMI"), 0);
  ASSERT_EQ(batchrun::read_run_state(u"SEMI", st), 0);
  // The program is closed and started again: nothing of the run in memory.
  batchrun::record() = batchrun::RunRecord{};
  order_free();
  ASSERT_TRUE(batchrun::restore_run_state(u"SEMI", batchrun::record(), batchrun::module_roads()));
  EXPECT_TRUE(ord_is_order());
  // No after the cut: go on to the end.
  vxtest::host().answers = {0};
  run_au_order(u"SEMI", &out);
  EXPECT_EQ(out, 2115);
  EXPECT_EQ(batchrun::record().step, batchrun::Step::Done);
  rpp::Report rep;
  ASSERT_EQ(rpp::read_file(bk::from_utf8((orders / "SEMI.RPP").string()), rep), 0);
  ASSERT_EQ(rep.orders.size(), 1u);
  EXPECT_EQ(rep.orders[0].name, u"SEMI01");
  EXPECT_EQ(rep.orders[0].cut, 4);
  EXPECT_EQ(batchrun::read_run_state(u"SEMI", st), -1) << "the record goes with the run's end";
  // A record the list no longer fits is dropped, not resumed.
  batchrun::RunRecord gone;
  gone.list = u"SEMI", gone.group = 5, gone.resume = 2107, gone.naming.stem = u"SEMI", gone.semi = true;
  ASSERT_TRUE(batchrun::write_run_state(gone, u""));
  EXPECT_FALSE(batchrun::restore_run_state(u"SEMI", batchrun::record(), batchrun::module_roads()));
  EXPECT_EQ(batchrun::read_run_state(u"SEMI", st), -1);
}

TEST_F(RunRoads, ANestStopResumesWhenTheModuleFreedTheOrder) {
  const BatchEntry a = part(0, 4);
  int out = stop_after_nest(u"SEMI2", a, {.plates = 2, .enter = false});
  ASSERT_EQ(out, 2107);
  // The user moves a copy in the Nest module, which saves the order; the
  // batch module's entry frees it before the run goes on.
  ASSERT_TRUE(ord_is_order());
  const float x = ord_xin(0), y = ord_yin(0);
  ord_set_xin(0, x + 0.5f, y);
  ASSERT_TRUE(jobmod::write_current_order());
  order_free();
  vxtest::host().answers = {0};
  run_au_order(u"SEMI2", &out);
  EXPECT_EQ(out, 2115);
  rpp::Report rep;
  ASSERT_EQ(rpp::read_file(bk::from_utf8((orders / "SEMI2.RPP").string()), rep), 0);
  ASSERT_EQ(rep.orders.size(), 1u) << "the stopped order was read again and finished";
  EXPECT_EQ(rep.orders[0].cut, 4);
}

}  // namespace

namespace {
TEST_F(RunRoads, ARemnantIsLaidAsItsListEntryShowsIt) {
  // A standing remnant (600 wide, 1400 tall) added to the list turned a
  // quarter: the run's order takes it lying, 1400 x 600.
  const BatchEntry a = part(0, 2);
  ASSERT_EQ(add_ao_info(&a, AO_RIGHT_PARTS), 1);
  int err = 0;
  repltrem(2115, 1, &err);
  ASSERT_EQ(err, 0);
  if (int n = get_plt_number_by_name(u"STANDING"); n >= 0) delete_plate(n);
  const float outline[10] = {0, 0, 600, 0, 600, 1400, 0, 1400, 0, 0};
  ASSERT_NE(add_plata(2115, 1, u"STANDING", a.material.c_str(), a.thickness, 1, outline, 5, u""), 0);
  ASSERT_EQ(wrpltrem(1, 0), 0);
  BatchEntry rem;
  rem.name = u"STANDING";
  rem.model = u"REMNANT";
  rem.material = a.material;
  rem.thickness = a.thickness;
  rem.library = 1;
  rem.quantity = 1;
  rem.index = get_plt_number_by_name(u"STANDING");
  rem.width = 1400, rem.height = 600;
  const float turn[4] = {0, -1, 1, 0};
  std::copy(turn, turn + 4, rem.matrix);
  ASSERT_GE(rem.index, 0);
  ASSERT_EQ(add_ao_info(&rem, AO_RIGHT_PLATES), 1);
  settings_for(u"REMN");
  int out = 0;
  run_au_order(u"REMN", &out);
  EXPECT_EQ(out, 2115);
  rpp::Report rep;
  ASSERT_EQ(rpp::read_file(bk::from_utf8((orders / "REMN.RPP").string()), rep), 0);
  ASSERT_GE(rep.orders.size(), 1u);
  wchar16 name[70] = {0};
  u16ncpy0(name, rep.orders[0].name.c_str(), 65);
  ASSERT_EQ(reorder(name, 1, 2108), 0);
  float x = 0, y = 0;
  getCurOrder()->getFrm(&x, &y);
  EXPECT_FLOAT_EQ(x, 1400);
  EXPECT_FLOAT_EQ(y, 600);
  EXPECT_EQ(ord_inq_nparts(), 2) << "both copies nested on the laid remnant";
}
}  // namespace

namespace {
// The contour sections of the cutting list from record `from` on, as
// (placement from 0, contour) in list order, head copies included.
std::vector<std::pair<int, int>> contour_sections(int from) {
  std::vector<std::pair<int, int>> v;
  cutl::Reader rd;
  for (const cutl::Element& e : rd.elements())
    if (e.begin >= from && e.code == CC_CONTOUR)
      for (const cutl::HeadEntry& h : e.heads) v.push_back({h.part - 1, h.second});
  return v;
}

// A point in the middle of the first straight piece of a placement's contour.
bool contour_point(int placement, int contour, float* x, float* y) {
  RealPoint* pts = nullptr;
  const int n = ord_getpan(placement, contour, &pts);
  bool found = false;
  for (int j = 0; pts && j + 1 < n && !found; ++j) {
    if (vx_is_arc_marker(pts[j].x) || vx_is_arc_marker(pts[j + 1].x)) continue;
    *x = 0.5f * (pts[j].x + pts[j + 1].x), *y = 0.5f * (pts[j].y + pts[j + 1].y);
    found = true;
  }
  if (pts) utl_free(pts);
  return found;
}

int g_hand_polls = 0;
bool hand_cut_poll() { return ++g_hand_polls > 2; }

TEST_F(RunRoads, CutsMadeByHandDuringANestStopAreKept) {
  const BatchEntry a = part(0, 4);
  int out = stop_after_nest(u"HAND", a);
  ASSERT_EQ(out, 2107);
  // In the Cut module the user cuts some of the copies (an automatic cut
  // of the Cut module, stopped after a few contours).
  ASSERT_EQ(app_cut(), 0);
  g_hand_polls = 0;
  pathmod::set_automatic_cutting_poll(hand_cut_poll);
  int failed = 0, errors = 0, bits = 0, close = 0;
  automatic_cutting(1, &failed, &errors, &bits, &close);
  pathmod::set_automatic_cutting_poll(nullptr);
  std::vector<int> by_hand;
  for (int i = 0; i < ord_inq_nparts(); ++i) by_hand.push_back(int(ord_inq_kutnum(i)));
  const int hand = int(std::count_if(by_hand.begin(), by_hand.end(), [](int k) { return k != 0; }));
  ASSERT_GT(hand, 0);
  ASSERT_LT(hand, 4);
  const int list_before = cut_inq_npct();
  const std::vector<RealPoint> hand_records(cut_get_ct_list(), cut_get_ct_list() + list_before);
  // Leaving the Cut module resumes the run at its cut step; No after the cut.
  vxtest::host().answers = {0};
  krn_resume_batch_run(2108, 2115);
  ASSERT_EQ(batchrun::record().step, batchrun::Step::Done);
  rpp::Report rep;
  ASSERT_EQ(rpp::read_file(bk::from_utf8((orders / "HAND.RPP").string()), rep), 0);
  ASSERT_EQ(rep.orders.size(), 1u);
  EXPECT_EQ(rep.orders[0].cut, 4) << "the automatic cut took the copies left";
  bool noted = false;
  for (const std::u16string& n : rep.notes) noted |= n.find(u"made by hand") != std::u16string::npos;
  EXPECT_TRUE(noted) << "the report says the hand cuts were kept";
  wchar16 name[70] = {0};
  u16ncpy0(name, rep.orders[0].name.c_str(), 65);
  ASSERT_EQ(reorder(name, 1, 2108), 0);
  EXPECT_GT(cut_inq_npct(), list_before) << "cut on after the hand cuts";
  for (int i = 0; i < list_before; ++i) {
    EXPECT_EQ(cut_get_ct_list()[i].x, hand_records[size_t(i)].x) << "hand cut record " << i << " kept";
    EXPECT_EQ(cut_get_ct_list()[i].y, hand_records[size_t(i)].y) << "hand cut record " << i << " kept";
  }
  // A copy the stopped cut left with some of its contours cut has the rest
  // cut after the hand cuts: every contour once.
  std::map<std::pair<int, int>, int> times;
  for (const auto& c : contour_sections(0)) times[c]++;
  for (size_t i = 0; i < by_hand.size(); ++i) {
    int total = 0, inner = 0;
    ASSERT_GT(n_get_maxns(int(i), &total, &inner), 0);
    for (int k = 0; k <= inner; ++k) EXPECT_EQ(times[std::make_pair(int(i), k)], 1) << i << "/" << k;
    EXPECT_GE(int(ord_inq_kutnum(int(i))), by_hand[i]) << "hand cut " << i << " kept";
  }
}

TEST_F(RunRoads, ContoursLeftByHandCutsAreCutOnResumption) {
  // A part with holes, four copies; stopped after the nest.
  int with_holes = -1;
  for (int i = 0; i < model_ndets() && with_holes < 0; ++i)
    if (mod_part(i) && mod_part(i)->getContourCount() >= 2) with_holes = i;
  ASSERT_GE(with_holes, 0) << "the samples have a part with holes";
  const BatchEntry a = part(with_holes, 4);
  int out = stop_after_nest(u"HOLES", a);
  ASSERT_EQ(out, 2107);
  // In the Cut module the user cuts the outer contour of the first copy and
  // one hole of the second by hand.
  ASSERT_EQ(app_cut(), 0);
  ASSERT_GE(ord_inq_nparts(), 2);
  int total = 0, inner = 0;
  ASSERT_GT(n_get_maxns(1, &total, &inner), 0);
  ASSERT_GE(inner, 1);
  const int start = cut_inq_npct();
  float x = 0, y = 0;
  int error = 0;
  ASSERT_TRUE(contour_point(0, 0, &x, &y));
  n_cutand(x, y, 0, 0, 0, 0, 0, 0, &error);
  ASSERT_EQ(error, 0);
  ASSERT_TRUE(contour_point(1, 1, &x, &y));
  n_cutand(x, y, 1, 1, 0, 0, 0, 0, &error);
  ASSERT_EQ(error, 0);
  const std::vector<std::pair<int, int>> hand = contour_sections(start);
  ASSERT_EQ(hand.size(), 2u);
  std::vector<RealPoint> hand_records(cut_get_ct_list() + start, cut_get_ct_list() + cut_inq_npct());
  // Leaving the Cut module resumes the run at its cut step; No after the cut.
  vxtest::host().answers = {0};
  krn_resume_batch_run(2108, 2115);
  ASSERT_EQ(batchrun::record().step, batchrun::Step::Done);
  rpp::Report rep;
  ASSERT_EQ(rpp::read_file(bk::from_utf8((orders / "HOLES.RPP").string()), rep), 0);
  ASSERT_EQ(rep.orders.size(), 1u);
  EXPECT_EQ(rep.orders[0].cut, 4);
  wchar16 order_name[70] = {0};
  u16ncpy0(order_name, rep.orders[0].name.c_str(), 65);
  ASSERT_EQ(reorder(order_name, 1, 2108), 0);
  // The hand cuts stay as they were, first in the list.
  ASSERT_GE(cut_inq_npct(), start + int(hand_records.size()));
  for (size_t i = 0; i < hand_records.size(); ++i) {
    EXPECT_EQ(cut_get_ct_list()[start + int(i)].x, hand_records[i].x) << i;
    EXPECT_EQ(cut_get_ct_list()[start + int(i)].y, hand_records[i].y) << i;
  }
  // Every contour of every copy cut once; the second copy's holes before its
  // outer contour.
  const std::vector<std::pair<int, int>> all = contour_sections(start);
  ASSERT_EQ(all.size(), size_t(4 * (inner + 1)));
  EXPECT_EQ(all[0], hand[0]);
  EXPECT_EQ(all[1], hand[1]);
  std::map<std::pair<int, int>, size_t> at;
  for (size_t i = 0; i < all.size(); ++i) EXPECT_TRUE(at.emplace(all[i], i).second) << "cut twice";
  for (int p = 0; p < 4; ++p)
    for (int k = 0; k <= inner; ++k) EXPECT_EQ(at.count({p, k}), 1u) << p << "/" << k;
  for (int p : {1, 2, 3})
    for (int k = 1; k <= inner; ++k)
      EXPECT_LT(at[std::make_pair(p, k)], at[std::make_pair(p, 0)]) << "hole before the outline of " << p;
}

TEST_F(RunRoads, TheStopMessageStaysOnTheLineUntilTheUserActs) {
  // Stopped after the nest, then after the cut: the Nest and the Cut
  // module each show the stop's message, and a prompt set after it (the
  // pick the module arms) does not cover it until a key is pressed.
  const BatchEntry a = part(0, 4);
  int out = stop_after_nest(u"LINE", a);
  ASSERT_EQ(out, 2107);
  auto line = [] { return std::u16string(sessionMgr::GetCurrSession()->GetCurrentMessage()); };
  for (int module : {2107, 2108}) {
    SCOPED_TRACE(module);
    const std::u16string stop = GetVexoMessage(module == 2107 ? 120100 : 120101);
    ASSERT_FALSE(stop.empty());
    if (module == 2107) ASSERT_EQ(nestmod::app_nest(), 0);
    else ASSERT_EQ(app_cut(), 0);
    EXPECT_EQ(line(), stop);
    krn_set_curr_msg(u"Indicate a part");
    EXPECT_EQ(line(), stop) << "the prompt waits behind the stop's message";
    krn_input_key(0, 0, 'x');
    EXPECT_EQ(line(), u"Indicate a part") << "the user acted: the prompt shows";
  }
  krn_release_message();
}

TEST_F(RunRoads, AStoppedRunSaysHowItGoesOnAndGoesOnThatWay) {
  // Stopped after the nest: the Nest module says to press Cut or Autord;
  // leaving it leads to Cut, where the plate is still uncut and the line
  // says the run cuts the rest once Autord is pressed; leaving Cut for the
  // batch module resumes the run, which stops after the cut when asked to,
  // and the Cut module then says that Autord goes on with the NC program.
  const BatchEntry a = part(0, 4);
  ASSERT_EQ(stop_after_nest(u"GOON", a), 2107);
  auto line = [] { return std::u16string(sessionMgr::GetCurrSession()->GetCurrentMessage()); };
  auto says = [&](const char16_t* word) { return line().find(word) != std::u16string::npos; };
  ASSERT_EQ(nestmod::app_nest(), 0);
  EXPECT_EQ(line(), GetVexoMessage(120100));
  EXPECT_TRUE(says(u"Cut") && says(u"Autord")) << bk::to_utf8(line());
  int next = 2115;
  nestmod::NestExit(&next);
  EXPECT_EQ(next, 2108) << "leaving Nest leads to Cut";
  ASSERT_EQ(app_cut(), 0);
  EXPECT_EQ(line(), GetVexoMessage(120101));
  EXPECT_TRUE(says(u"Autord")) << bk::to_utf8(line());
  EXPECT_EQ(ord_inq_nparts(), 4);
  for (int i = 0; i < ord_inq_nparts(); ++i) EXPECT_EQ(ord_inq_kutnum(i), 0) << "nothing cut yet";
  next = 2115;
  CutExit(&next);
  EXPECT_EQ(next, 2115) << "leaving Cut goes to the batch module";
  vxtest::host().answers = {1};  // stop after the cut
  EXPECT_EQ(krn_resume_batch_run(2108, 2115), 2108);
  ASSERT_EQ(app_cut(), 0);
  EXPECT_EQ(line(), GetVexoMessage(120102));
  EXPECT_TRUE(says(u"Autord")) << bk::to_utf8(line());
  next = 2115;
  CutExit(&next);
  EXPECT_EQ(krn_resume_batch_run(2108, 2115), 0) << "the run ends in the batch module";
  EXPECT_EQ(batchrun::record().step, batchrun::Step::Done);
  EXPECT_EQ(get_semi(), 0);
  rpp::Report rep;
  ASSERT_EQ(rpp::read_file(bk::from_utf8((orders / "GOON.RPP").string()), rep), 0);
  ASSERT_EQ(rep.orders.size(), 1u);
  EXPECT_EQ(rep.orders[0].cut, 4);
  krn_release_message();
}

TEST_F(RunRoads, CancelWorkInTheCutModuleEndsAStoppedRun) {
  const BatchEntry a = part(0, 4);
  ASSERT_EQ(add_ao_info(&a, AO_RIGHT_PARTS), 1);
  ASSERT_EQ(add_def_plate(u"SHEET", a.material.c_str(), a.thickness, 1, 1500, 1000), 1);
  settings_for(u"CANC");
  batchmod::settings().run_mode = 0;
  batchrun::batch_module_entered();
  vxtest::host().answers = {0, 1};  // go on after the nest, stop after the cut
  int out = 0;
  run_au_order(u"CANC", &out);
  ASSERT_EQ(out, 2108);
  runstate::RunState st;
  ASSERT_EQ(batchrun::read_run_state(u"CANC", st), 0);
  // In the Cut module: Cancel work.
  ASSERT_EQ(app_cut(), 0);
  set_end_cut_dro(1);
  cut_file_init_actions(9112);
  EXPECT_EQ(get_semi(), 0);
  EXPECT_EQ(batchrun::record().step, batchrun::Step::Done);
  EXPECT_TRUE(ord_is_order()) << "the order stays with the Cut module";
  EXPECT_NE(batchrun::read_run_state(u"CANC", st), 0) << "the state record is gone";
  std::u16string done;
  EXPECT_TRUE(batchrun::take_resumed_run_done(&done)) << "the report is shown on entering the batch module";
  rpp::Report rep;
  ASSERT_EQ(rpp::read_file(bk::from_utf8((orders / "CANC.RPP").string()), rep), 0);
  ASSERT_EQ(rep.orders.size(), 1u);
  EXPECT_EQ(rep.orders[0].cut, 4);
  bool noted = false;
  for (const std::u16string& n : rep.notes) noted |= n.find(u"cancelled in the Cut module") != std::u16string::npos;
  EXPECT_TRUE(noted);
}
}  // namespace

namespace {
TEST_F(RunRoads, AfterARestartEnteringTheBatchModuleResumesTheStoppedRun) {
  const BatchEntry a = part(0, 4);
  int out = stop_after_nest(u"SEMI", a, {.plates = 2, .saved = true});
  ASSERT_EQ(out, 2107);
  // The program is closed and started again: no run in memory, the core's
  // stop flag gone, no order.
  batchrun::record() = batchrun::RunRecord{};
  n_reset_semi(0);
  order_free();
  ASSERT_EQ(batchmod::current_list(), u"SEMI");
  // Entering the batch module: the record comes back with the core's flag and
  // the run goes on by the same road; No after the cut.
  vxtest::host().answers = {0};
  EXPECT_EQ(batchrun::batch_module_entered(), 0);
  EXPECT_EQ(batchrun::record().step, batchrun::Step::Done);
  EXPECT_EQ(get_semi(), 0);
  runstate::RunState st;
  EXPECT_NE(batchrun::read_run_state(u"SEMI", st), 0) << "the record is gone";
  rpp::Report rep;
  ASSERT_EQ(rpp::read_file(bk::from_utf8((orders / "SEMI.RPP").string()), rep), 0);
  ASSERT_EQ(rep.orders.size(), 1u);
  EXPECT_EQ(rep.orders[0].cut, 4);
}
}  // namespace
