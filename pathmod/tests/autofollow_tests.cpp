// The automatic order's follow-up steps on small nests: the remnant cut off
// after a batch run that cut every part, duplicate mode copying a cut
// placement's records, the start search on arcs, and the own-clearance lead
// test.
#include <cmath>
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
    int failed = -1, errors = 0, bits = 0, close = 0;
    automatic_cutting(1, &failed, &errors, &bits, &close);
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
    int sections = 0;
    {
      cutl::Reader rd_;
      for (const cutl::Element& e : rd_.elements()) sections += e.code == CC_CONTOUR;
    }
    EXPECT_EQ(sections, 3) << "outline, hole and little hole";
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
    automatic_cutting(1, &failed, &errors, &bits, &close);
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
  EXPECT_EQ(s.contours, 2);
  EXPECT_EQ(s.failed, 3) << "the refused copy's two contours and the neighbour";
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

// A circle is searched on its arcs: the start lies on the real circle at
// the middle of the arc nearest the reference corner, not on the nesting
// polygon. A circle none of whose starts serves fails with the bit of
// arcs only.
TEST_F(AutoFollow, CircleSearchedOnItsArcs) {
  struct Case {
    float lead;
    float x0, y0, x1, y1;  // the plate
    bool cut;
  };
  const Case cases[] = {{5, 0, 0, 300, 300, true}, {30, 98, 98, 142, 142, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lead);
    TearDown();
    SetUp();
    CUTSETDSC d = dsc(2, {c.lead}, 1, {0});
    ord_setExtern(&d);
    auto* p = new UPart;
    p->setUPartName(u"C");
    auto* poly = new PartInternal;
    for (int k = 0; k <= 8; ++k)
      poly->AddXY(float(20 + 20 * std::cos(k * M_PI / 4)), float(20 + 20 * std::sin(k * M_PI / 4)));
    p->addInternal(ordtest::contour({{40, 20}, {FLARC, 0}, {20, 1}, {20, 20}, {0, 20}, {FLARC, 0}, {20, 1}, {20, 20},
                                     {40, 20}}),
                   poly);
    add_part(p);
    place(1, 100, 100);
    const RealPoint pl[] = {{c.x0, c.y0}, {c.x1, c.y0}, {c.x1, c.y1}, {c.x0, c.y1}, {c.x0, c.y0}};
    ord_setopl_p(pl, 5);
    pathmod::AutoCutOptions o;
    const pathmod::AutoCutStats s = pathmod::run_automatic_cutting(o);
    if (!c.cut) {
      EXPECT_EQ(s.contours, 0);
      EXPECT_NE(s.error_bits & 32, 0);
      continue;
    }
    ASSERT_EQ(s.contours, 1);
    const std::vector<ReadCut> cuts = read_cuts(8);
    ASSERT_EQ(cuts.size(), 1u);
    const RealPoint start = cuts[0].in_pts.back();
    EXPECT_NEAR(std::hypot(start.x - 120, start.y - 120), 20, 1e-3) << "on the circle";
    EXPECT_TRUE(near(start, {120, 140}, 1e-2)) << start.x << " " << start.y;
  }
}

// The lead tests: a lead-in whose segment crosses a thin neighbour between
// the points looked at is refused as entering a neighbour; the same lead
// with the neighbour elsewhere passes. A lead that leaves its contour's
// clearance and comes back into it is refused; one that runs along the
// contour and then away passes.
TEST_F(AutoFollow, LeadTestsCrossingAndOwnClearance) {
  for (float strip_x : {145.f, 300.f}) {
    SCOPED_TRACE(strip_x);
    TearDown();
    SetUp();
    CUTSETDSC d = dsc(2, {30}, 1, {0});
    ord_setExtern(&d);
    auto rc = [](float x0, float y0, float x1, float y1) {
      return ordtest::contour({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}});
    };
    auto* a = new UPart;
    a->setUPartName(u"A");
    a->addInternal(rc(0, 0, 100, 50), rc(0, 0, 100, 50));
    add_part(a);
    auto* strip = new UPart;
    strip->setUPartName(u"S");
    strip->addInternal(rc(0, 0, 10, 2), rc(0, 0, 10, 2));
    add_part(strip);
    place(1, 100, 100);
    place(2, strip_x, 76);  // across the lead-in from (150, 70) to (150, 100)
    const RealPoint pl[] = {{0, 0}, {400, 0}, {400, 300}, {0, 300}, {0, 0}};
    ord_setopl_p(pl, 5);
    const int from = cut_inq_npct();
    int error = 0;
    n_cutand(150, 99, 0, 0, 0, 0, 0, 0, &error);
    ASSERT_EQ(error, 0);
    const std::vector<ReadCut> cuts = read_cuts(from);
    ASSERT_EQ(cuts.size(), 1u);
    ASSERT_TRUE(near(cuts[0].in_pts.front(), {150, 70}, 1e-3));
    EXPECT_EQ(pathmod::test_leads(from, 0), strip_x < 200 ? 2 : 0);
  }
  const std::vector<RealPoint> outline = {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}};
  struct Case {
    const char* what;
    std::vector<RealPoint> lead;  // from the contour outward
    bool keeps_away;
  };
  const Case cases[] = {
      {"straight away", {{50, 0}, {50, -30}}, true},
      {"along the contour, then away", {{50, 0}, {60, 0}, {60, -30}}, true},
      {"out and back to its own corner", {{50, 0}, {50, -30}, {105, -30}, {101, -1}}, false},
      {"out and back along the side", {{100, 25}, {130, 25}, {130, 45}, {100.5f, 45}}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pathmod::lead_leaves_contour_once(c.lead, outline, 2), c.keeps_away) << c.what;
}

}  // namespace
