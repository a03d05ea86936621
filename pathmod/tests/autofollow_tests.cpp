// The automatic order's follow-up steps on small nests: the remnant cut off
// after a batch run that cut every part, duplicate mode copying a cut
// placement's records, the start search on arcs, and the own-clearance lead
// test.
#include <filesystem>

#include "autocut_run.h"
#include "corekit.h"
#include "cut_fixture.h"
#include "pathmod_edit.h"
#include "plates.h"
#include "prefkit.h"
#include "shapestore.h"

using namespace cuttest2;

namespace {

class AutoFollow : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    CUTSETDSC d = dsc(2, {5}, 1, {0});
    ord_setExtern(&d);
    ord_setIntern(&d);
  }
  void TearDown() override {
    cut_set_auto_remnant(0);
    krn_set_auto_run(0);
    plate_free();
    n_geomet_free();
    pathmod::wait_automatic_cutting();
    CutTest::TearDown();
  }
  static std::vector<cutl::Element> elements() {
    cutl::Reader r;
    return r.elements();
  }
};

// A batch run with auto remnants on: every part cut, then the remnant saved
// under the order's name and its separating line cut after the parts. With
// a part left uncut the plate keeps its rest.
TEST_F(AutoFollow, BatchRunCutsTheRemnantOffOnceEveryPartIsCut) {
  for (bool all_cut : {true, false}) {
    SCOPED_TRACE(all_cut);
    TearDown();
    SetUp();
    plate_free();
    std::filesystem::remove(bk::path8(plates::library_path(1)));
    add_part(nesttest::plate_part());
    place(1, 100, 100);
    if (!all_cut) place(1, 2990, 100);  // beyond the plate's right end: no lead fits
    krn_set_auto_run(1);
    set_UserInt(21, 2);  // straight line
    const float v[6] = {10, 50, 5, 5, 100, 100};
    for (int k = 0; k < 6; ++k) set_UserReal(49 + k, v[k]);
    cut_set_auto_remnant(1);
    int parts = 0, failed = -1, pierces = 0, stopped = 0;
    automatic_cutting(1, &parts, &failed, &pierces, &stopped);
    wchar16 name[65] = {};
    get_order_name(name);
    int last_contour = -1, path = -1, paths = 0;
    std::vector<RealPoint> line;
    cutl::Reader r;
    for (const auto& e : r.elements()) {
      if (e.code == CC_CONTOUR) last_contour = e.begin;
      if (e.code != CC_PATH) continue;
      ++paths;
      path = e.begin;
      for (int i = e.path_begin; i < e.path_end; ++i) line.push_back(r.at(i));
    }
    if (!all_cut) {
      EXPECT_GT(failed, 0);
      EXPECT_EQ(cut_inq_auto_remnant_result(), 1) << "not run";
      EXPECT_EQ(paths, 0);
      EXPECT_LT(get_plt_number_by_name(name), 0);
      continue;
    }
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(parts, 3) << "outline, hole and little hole";
    EXPECT_EQ(cut_inq_auto_remnant_result(), 1) << "one separating line";
    ASSERT_EQ(paths, 1);
    EXPECT_GT(path, last_contour) << "after the parts";
    ASSERT_GE(line.size(), 2u);
    EXPECT_GE(line.front().x, 209.99f) << "10 clear of the part's right side at 200";
    EXPECT_NEAR(line.front().x, line.back().x, 0.01);
    EXPECT_GE(get_plt_number_by_name(name), 0) << "remnant kept";
    // A second run (nothing left) finds the line cut and writes nothing more.
    const int n = cut_inq_npct();
    cut_set_auto_remnant(0);
    automatic_cutting(1, &parts, &failed, &pierces, &stopped);
    EXPECT_EQ(cut_inq_npct(), n);
  }
}

}  // namespace
