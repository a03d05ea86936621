// Stitch cuts: pieces of one length with uncut bridges round a contour.
#include <cmath>
#include "cut_fixture.h"
#include "pathmod_internal.h"
#include "prefkit.h"

using namespace cuttest2;

namespace {

// A 100 x 50 rectangle with a round hole of radius 10 about (50, 25).
class StitchCut : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    auto* p = new UPart;
    p->setUPartName(u"STITCH");
    auto rect = [] { return ordtest::contour({{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}}); };
    auto circle = [] {
      return ordtest::contour({{60, 25}, {FLARC, 0}, {10, 1}, {50, 25}, {40, 25}, {FLARC, 0}, {10, 1}, {50, 25}, {60, 25}});
    };
    p->addInternal(rect(), rect());
    p->addInternal(circle(), circle());
    add_part(p);
    place(1, 0, 0);
    const CUTSETDSC d = dsc(2, {2}, 1, {0});
    ord_setExtern(&d);
    ord_setIntern(&d);
    SetCornerCutParam(0, 0, 0);  // no corner loops: the stitches' lengths are the path's
  }
};

double length_of(const std::vector<RealPoint>& v) {
  return pathmod::path_length(pathmod::parse_path(v.data(), int(v.size())));
}

TEST_F(StitchCut, BridgeCountAndWidth) {
  const double circle = 2 * 3.14159265358979 * 10;
  struct Case {
    const char* name;
    int contour;
    RealPoint pick;
    float cut, gap;
    std::vector<double> pieces;  // length of each stitch
  } cases[] = {
      {"rectangle, even", 0, {50, -1}, 40, 10, {40, 40, 40, 40, 40, 40}},
      {"rectangle, short last", 0, {50, -1}, 45, 10, {45, 45, 45, 45, 45, 15}},
      {"rectangle, one stitch", 0, {50, -1}, 500, 10, {290}},
      {"circle", 1, {59, 25}, 10, 5, {10, 10, 10, 10}},
      {"circle, last shortened", 1, {59, 25}, 12, 4, {12, 12, 12, circle - 48 - 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cut_undone(8, nullptr, nullptr);
    const int from = cut_inq_npct();
    int error = -1;
    const int n = cut_stitch(c.pick.x, c.pick.y, 1, c.contour, c.cut, c.gap, &error);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(n, int(c.pieces.size()));
    EXPECT_EQ(ord_inq_kutnum(0), n);
    const auto cuts = read_cuts(from);
    ASSERT_EQ(cuts.size(), c.pieces.size());
    for (size_t i = 0; i < cuts.size(); ++i) {
      EXPECT_NEAR(length_of(cuts[i].path), c.pieces[i], 1e-2) << "stitch " << i;
      const RealPoint end = cuts[i].path.back();
      const RealPoint next = cuts[(i + 1) % cuts.size()].path.front();
      const double bridge = std::hypot(double(next.x) - end.x, double(next.y) - end.y);
      if (i + 1 < cuts.size() && c.contour == 1) {
        EXPECT_NEAR(bridge, 20 * std::sin(c.gap / 20.0), 1e-2) << "bridge " << i;
      } else if (i + 1 < cuts.size()) {
        EXPECT_GT(bridge, c.gap * 0.7 - 1e-3) << "bridge " << i;
      }
    }
  }
}

TEST_F(StitchCut, RefusalsWriteNothing) {
  const int from = cut_inq_npct();
  int error = -1;
  EXPECT_EQ(cut_stitch(50, -1, 1, 0, 0, 10, &error), 0);
  EXPECT_EQ(error, CUT_ERR_GAP);
  EXPECT_EQ(cut_stitch(50, -1, 1, 0, 10, -1, &error), 0);
  EXPECT_EQ(cut_inq_npct(), from);
  EXPECT_EQ(ord_inq_kutnum(0), 0);
}

TEST_F(StitchCut, LengthsFromSettingsUntilConfirmed) {
  set_UserReal(106, 30);
  set_UserReal(107, 4);
  cut_stitch_reset_dialog();
  cut_reset_stich();
  float cut = 0, gap = 0;
  EXPECT_EQ(cut_inq_stich_param(&cut, &gap), 0);
  EXPECT_EQ(cut, 30);
  EXPECT_EQ(gap, 4);
  cut_stitch_confirm(12, 2);
  EXPECT_EQ(cut_inq_stich_param(&cut, &gap), 1);
  EXPECT_EQ(cut, 12);
  EXPECT_EQ(gap, 2);
  cut_set_Inout_mode(1);
  EXPECT_EQ(cut_inq_stich_param(&cut, &gap), 0) << "another cut mode clears the confirmation";
  cut_stitch_reset_dialog();
}

}  // namespace

namespace {

// Chain pieces on the rectangle: out and back leave two bridges of the
// chain gap, a whole last part one.
TEST_F(StitchCut, ChainPiecesLeaveTheirBridges) {
  float gap = 4;
  int error = -1;
  const int from = cut_inq_npct();
  ASSERT_EQ(cut_chain_piece(0, 50, -1, 101, 25, 0, 0, &gap, 1, 0, 0, 0, 0, 0, &error), 1);
  EXPECT_EQ(error, 0);
  auto cuts = read_cuts(from);
  ASSERT_EQ(cuts.size(), 1u);
  const double out = length_of(cuts[0].path);
  EXPECT_TRUE(std::fabs(out - 75) < 1e-2 || std::fabs(out - 225) < 1e-2) << out;
  EXPECT_GT(cuts[0].in_pts.size(), 1u) << "the configured lead-in going out";
  const int back_from = cut_inq_npct();
  ASSERT_EQ(cut_chain_piece(0, 101, 25, 50, -1, 0, 0, &gap, 1, 0, 1, 0, 0, 0, &error), 1);
  cuts = read_cuts(back_from);
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_NEAR(length_of(cuts[0].path), 300 - out - 2 * gap, 1e-2) << "a bridge at each end";
  EXPECT_EQ(cuts[0].in_pts.size(), 1u) << "a single-point lead-in coming back";
  EXPECT_EQ(ord_inq_kutnum(0), 2);

  cut_undone(8, nullptr, nullptr);
  const int whole_from = cut_inq_npct();
  ASSERT_EQ(cut_chain_piece(1, 50, -1, 50, -1, 0, 0, &gap, 0, 1, 0, 0, 0, 0, &error), 1);
  cuts = read_cuts(whole_from);
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_NEAR(length_of(cuts[0].path), 300 - gap, 1e-2) << "one bridge before the entry";

  // A gap longer than what is left fails and writes nothing.
  const int n = cut_inq_npct();
  float huge = 400;
  EXPECT_EQ(cut_chain_piece(0, 50, -1, 101, 25, 0, 0, &huge, 1, 0, 1, 0, 0, 0, &error), 0);
  EXPECT_EQ(error, CUT_ERR_GAP);
  EXPECT_EQ(cut_inq_npct(), n);
}

}  // namespace

namespace {

TEST_F(StitchCut, ChainOfTwoPartsOutAndBack) {
  place(1, 200, 0);
  cut_set_chain_gap(3);
  cut_set_Inmat_mode(0);
  std::vector<float> data(32, 0);
  data[10] = 1, data[11] = 101, data[12] = 20;           // enters the first part on its right side
  data[16 + 3] = 101, data[16 + 4] = 35;                 // leaves it higher up
  data[16 + 10] = 2, data[16 + 11] = 199, data[16 + 12] = 25;
  const int from = cut_inq_npct();
  EXPECT_EQ(cut_chain(data.data(), int(data.size())), 3);
  // Sections and material switches in list order.
  cutl::Reader r;
  std::vector<double> sections;
  std::vector<int> material;
  for (const auto& e : r.elements()) {
    if (e.begin < from) continue;
    if (e.code == CC_MAT_IN || e.code == CC_MAT_ABOVE) material.push_back(e.code);
    if (e.code != CC_CONTOUR) continue;
    std::vector<RealPoint> v;
    for (int i = e.path_begin; i >= 0 && i < e.path_end; ++i) v.push_back(r.at(i));
    sections.push_back(length_of(v));
  }
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_NEAR(sections[0] + sections[2], 300 - 2 * 3, 1e-2) << "two bridges";
  EXPECT_NEAR(sections[1], 300 - 3, 1e-2) << "one bridge on the last part";
  EXPECT_EQ(material, (std::vector<int>{CC_MAT_IN, CC_MAT_ABOVE}));
  EXPECT_EQ(ord_inq_kutnum(0), 2);
  EXPECT_EQ(ord_inq_kutnum(1), 1);
  EXPECT_EQ(cut_get_Inmat_mode(), 0) << "material mode put back";
  EXPECT_EQ(cut_chain(data.data(), 16), 0) << "one part is no chain";
  data[10] = 9;
  EXPECT_EQ(cut_chain(data.data(), 32), 0) << "a part number off the plate";
  cut_set_chain_gap(-1000);
}

}  // namespace
