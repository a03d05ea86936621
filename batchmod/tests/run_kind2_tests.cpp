// A batch run that divides the nest's rows of equal copies among three heads
// (division kind 2), through the program's own modules on a fresh workspace.
#include <gtest/gtest.h>

#include <filesystem>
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
#include "ordlife.h"
#include "partkit.h"
#include "plates.h"
#include "prefkit.h"
#include "qtapp.h"
#include "run_commands.h"
#include "run_engine.h"
#include "run_state.h"
#include "testsupport.h"

namespace fs = std::filesystem;

namespace {

// Runs one batch list with three heads and division kind 2, then checks the result from what the
// run wrote to disk. The fixture gives each test an empty list, the SAMPLES model and an orders
// folder without old orders or reports. The test queues 48 copies and a plate, fills the shared
// settings and starts the run. It reads the report for the totals, then loads each reported order
// in turn and counts in its cutting list how often each contour of each placement is cut.
class RunKind2 : public ::testing::Test {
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
    orders = fs::path(bk::path8(get_global_path(VXF_ORDERS)));
    // Orders and reports left by an earlier run could take this run's names or be read as its
    // result.
    for (const auto& e : fs::directory_iterator(orders)) {
      const std::string x = e.path().extension().string();
      if (x == ".ORD" || x == ".RPP" || x == ".ord") fs::remove(e.path());
    }
  }
  // The order, the lists and the automatic-run flag outlive the fixture, so they are cleared for
  // the next test.
  void TearDown() override {
    order_free();
    clear_ao_lists();
    krn_set_auto_run(0);
  }
  // The sample part called name with quantity q as a part entry.
  static bool part(const std::u16string& name, int q, BatchEntry* e) {
    for (int i = 0; i < model_ndets(); ++i) {
      ModelPart* p = mod_part(i);
      if (!p || p->getPartName() != name) continue;
      e->name = p->getPartName();
      e->model = u"SAMPLES";
      e->material = p->getPartMaterial();
      e->thickness = p->getPartThickness();
      e->quantity = q;
      e->index = i;
      return true;
    }
    return false;
  }
  fs::path orders;
};

TEST_F(RunKind2, ThreeHeadsShareTheRowsOfEqualCopies) {
  BatchEntry a;
  ASSERT_TRUE(part(u"PLATE_4H", 48, &a));
  ASSERT_EQ(add_ao_info(&a, AO_RIGHT_PARTS), 1);
  ASSERT_EQ(add_def_plate(u"SHEET", a.material.c_str(), a.thickness, 2, 1500, 1000), 1);
  AutordSettings& s = batchmod::settings();
  wchar16 post[70] = {0};
  // Fetches the name of post 1, which has to agree with the post_number set below.
  n_repost(1, post);
  s.list = u"KIND2";
  s.base = u"";
  s.post = post;
  s.post_number = 1;
  s.run_mode = 1;
  s.view = 0;
  s.heads[0] = 3;
  s.heads[1] = 2;
  s.heads[2] = 0;
  s.heads[3] = 0;  // no minimum distance between the heads
  int out = 0;
  run_au_order(u"KIND2", &out);
  // 2115 is the batch module: the run went through instead of stopping in Nest (2107) or Cut
  // (2108).
  EXPECT_EQ(out, 2115);
  rpp::Report rep;
  ASSERT_EQ(rpp::read_file(bk::from_utf8((orders / "KIND2.RPP").string()), rep), 0);
  ASSERT_GE(rep.orders.size(), 1u);
  int placed = 0, cut = 0;
  for (const rpp::OrderRecord& o : rep.orders) placed += o.cut + o.not_cut, cut += o.cut;
  EXPECT_EQ(placed, 48);
  EXPECT_EQ(cut, 48);
  // The totals above would also hold if one head had cut everything, so the report must not say
  // that no rows were found.
  for (const auto& n : rep.notes) EXPECT_EQ(n.find(u"no rows of equal copies"), std::u16string::npos);

  int head_blocks = 0, multi_head_contours = 0, nparts = 0;
  std::map<int, int> contours_of;  // contours cut, by placement
  for (const rpp::OrderRecord& o : rep.orders) {
    SCOPED_TRACE(bk::to_utf8(o.name));
    wchar16 name[70] = {0};
    u16ncpy0(name, o.name.c_str(), 65);
    // Loads the written order as the current one; the cutting list and the placement queries below
    // read from it.
    ASSERT_EQ(reorder(name, 1, 2108), 0);
    std::map<std::pair<int, int>, int> cuts;  // (placement, contour): times cut
    for (const cutl::Element& e : cutl::Reader().elements()) {
      // The record after the block's start holds the number of heads in x.
      if (e.code == CC_HEAD && int(cut_xct(e.begin + 1)) > 1) ++head_blocks;
      if (e.code != CC_CONTOUR) continue;
      if (e.heads.size() > 1) ++multi_head_contours;
      // A contour cut by three heads has three entries, one for each head's placement, so each
      // copy gets its own count.
      for (const cutl::HeadEntry& h : e.heads) ++cuts[{h.part, h.second}];
    }
    // This finds contours cut twice but not those left out, which have no key; the loop below
    // looks for placements without cuts.
    for (const auto& [key, times] : cuts) EXPECT_EQ(times, 1) << "placement " << key.first << " contour " << key.second;
    for (int i = 0; i < ord_inq_nparts(); ++i) {
      int n = 0;
      // The cutting list numbers placements from 1, the order queries from 0.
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

}  // namespace
