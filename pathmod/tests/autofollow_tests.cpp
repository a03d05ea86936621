// The automatic order's follow-up steps on small nests: the remnant cut off
// after a batch run that cut every part, duplicate mode copying a cut
// placement's records, the start search on arcs, and the own-clearance lead
// test.
#include <filesystem>

#include "autocut_run.h"
#include "corekit.h"
#include "outlines.h"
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

// Duplicate mode copies the records of the placement cut last onto each
// other placement of its part: the same leads moved with the placement. A
// copy whose lead-in would enter a neighbour is refused and the part left.
TEST_F(AutoFollow, DuplicateModeCopiesTheFirstPlacementsCut) {
  auto* d = new UPart;
  d->setUPartName(u"D");
  auto rc = [](float x0, float y0, float x1, float y1) {
    return ordtest::contour({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
  };
  d->addInternal(rc(0, 0, 100, 50), rc(0, 0, 100, 50));
  d->addInternal(rc(10, 10, 30, 30), rc(10, 10, 30, 30));
  add_part(d);
  auto* n = new UPart;
  n->setUPartName(u"N");
  n->addInternal(rc(0, 0, 10, 10), rc(0, 0, 10, 10));
  add_part(n);
  place(1, 100, 100);
  place(1, 300, 100);
  place(1, 500, 100);
  place(2, 545, 88);  // where the third placement's lead-in would go
  const RealPoint pl[] = {{0, 0}, {800, 0}, {800, 300}, {0, 300}, {0, 0}};
  ord_setopl_p(pl, 5);
  int error = 0;
  n_cutand(115, 30, 0, 1, 0, 0, 0, 0, &error);  // the hole
  ASSERT_EQ(error, 0);
  n_cutand(150, 99, 0, 0, 0, 0, 0, 0, &error);  // the outline, from below
  ASSERT_EQ(error, 0);
  const int from = cut_inq_npct();
  const std::vector<ReadCut> source = read_cuts(8);
  ASSERT_EQ(source.size(), 2u);
  ASSERT_LT(source[1].in_pts.front().y, 100) << "the lead-in starts below the part";
  pathmod::AutoCutOptions o;
  o.mode = 1;
  const pathmod::AutoCutStats s = pathmod::run_automatic_cutting(o);
  EXPECT_EQ(s.duplicated, 2);
  EXPECT_EQ(ord_inq_kutnum(1), ord_inq_kutnum(0));
  EXPECT_EQ(ord_inq_kutnum(2), 0) << "its lead-in would enter the neighbour";
  EXPECT_EQ(ord_inq_kutnum(3), 0) << "nothing to copy";
  const std::vector<ReadCut> copy = read_cuts(from);
  ASSERT_EQ(copy.size(), 2u);
  for (size_t k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(copy[k].section.heads[0].part, 2);
    EXPECT_EQ(copy[k].section.heads[0].second, source[k].section.heads[0].second);
    EXPECT_EQ(copy[k].in.lead_kind, source[k].in.lead_kind);
    EXPECT_EQ(copy[k].out.lead_kind, source[k].out.lead_kind);
    for (const auto& [a, b] : {std::pair{&copy[k].in_pts, &source[k].in_pts}, {&copy[k].path, &source[k].path},
                               {&copy[k].out_pts, &source[k].out_pts}}) {
      ASSERT_EQ(a->size(), b->size());
      for (size_t i = 0; i < a->size(); ++i) {
        if (vx_is_arc_marker((*b)[i].x)) continue;
        if (i > 0 && vx_is_arc_marker((*b)[i - 1].x)) continue;  // radius and direction
        EXPECT_NEAR((*a)[i].x, (*b)[i].x + 200, 1e-3);
        EXPECT_NEAR((*a)[i].y, (*b)[i].y, 1e-3);
      }
    }
  }
}

}  // namespace
