// The single contour cut with every lead kind: layout, geometry, pierce and
// the list left as it was when a piece cannot be built.
#include "cut_fixture.h"

using namespace cuttest2;

namespace {

constexpr float kPx = 200, kPy = 300;  // where the part is placed

// Values of a kind (gaps 0): the lead lies 5 from the contour where it can.
std::vector<float> values_of(int kind) {
  switch (kind) {
    case 3: return {45, 5};
    case 4: return {3, 5};
    case 11: return {45, 5, 3};
    case 12:
    case 15: return {3, 5, 2};
    case 14: return {45, 5, 2};
    case 16: return {30, 5};
    case 10: return {5, 3};
    case 17: return {5, 3, 0};
    case 6: return {5, 0};
    default: return {5};
  }
}

CUTSETDSC with(int kin, int kout, int direction) {
  CUTSETDSC d{};
  d.kin = kin;
  auto vi = values_of(kin);
  for (size_t k = 0; k < vi.size() && k < 3; ++k) d.pin[k] = vi[k];
  d.kout = kout;
  auto vo = values_of(kout);
  for (size_t k = 0; k < vo.size() && k < 4; ++k) d.pout[k] = vo[k];
  // Lead-outs: no gap (the gap value follows the kind's parameters).
  const int code = n_inq_kutkod(kout);
  const int gi = code <= 0 ? 0 : code < 10 ? 1 : code < 100 ? 2 : 3;
  d.pout[gi] = 0;
  if (kout == 1) d.pout[0] = 0;
  d.kkw = direction;
  return d;
}

bool inside_rect(RealPoint p, float x0, float y0, float x1, float y1) {
  return p.x > x0 && p.x < x1 && p.y > y0 && p.y < y1;
}

class ContourCut : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    add_part(nesttest::plate_part());
    place(1, kPx, kPy);
  }
};

struct Where {
  const char* name;
  int contour;
  float x, y;  // pick, part coordinates
};

TEST_F(ContourCut, EveryLeadKindOnEdgeAndCornerOfOuterAndInnerContourBothDirections) {
  const Where wheres[] = {{"outer edge", 0, 50, -1},
                          {"outer corner", 0, 99.5f, -0.5f},
                          {"inner edge", 1, 20, 11},
                          {"inner corner", 1, 29.8f, 12}};
  const int in_kinds[] = {2, 3, 4, 5, 6, 10, 11, 12, 14, 15, 16, 17};
  const int out_kinds[] = {1, 2, 3, 4, 10, 11, 12, 14, 15, 16};  // 5: refused as a lead-out
  for (int side = 0; side < 2; ++side) {
    for (int kind : side == 0 ? std::vector<int>(std::begin(in_kinds), std::end(in_kinds))
                              : std::vector<int>(std::begin(out_kinds), std::end(out_kinds))) {
      for (const Where& w : wheres) {
        for (int direction : {1, -1}) {
          SCOPED_TRACE(testing::Message() << (side == 0 ? "lead-in " : "lead-out ") << kind << " " << w.name
                                          << " direction " << direction);
          // A lead-out goes with a lead-in of its group (the material rules).
          int partner = 2;
          for (int k : in_kinds) {
            int refused = 0;
            n_cutmat(k, kind, 1, &refused);
            if (!refused) {
              partner = k;
              break;
            }
          }
          const CUTSETDSC d = side == 0 ? with(kind, 1, direction) : with(partner, kind, direction);
          ord_setExtern(&d);
          ord_setIntern(&d);
          const int from = cut_inq_npct();
          int error = -1;
          n_cutand(w.x + kPx, w.y + kPy, 0, w.contour, 0, 0, 0, 0, &error);
          ASSERT_EQ(error, 0);
          auto cuts = read_cuts(from);
          ASSERT_EQ(cuts.size(), 1u);
          const ReadCut& c = cuts[0];
          ASSERT_EQ(c.section.heads.size(), 1u);
          EXPECT_EQ(c.section.heads[0].part, 1);
          EXPECT_EQ(c.section.heads[0].second, w.contour);
          EXPECT_EQ(c.in.lead_kind, side == 0 ? kind : partner);
          EXPECT_EQ(c.out.lead_kind, side == 1 ? kind : 1);
          expect_path_is_outline(c.path, outline(w.contour, kPx, kPy));
          // Orientation: the outer contour turns clockwise for direction -1
          // (reversed), holes for direction 1.
          const bool reversed = (direction == -1) == (w.contour == 0);
          EXPECT_EQ(c.section.direction, reversed ? 1 : 2);
          // The pierce lies in the waste: outside the part, inside the hole.
          // Tangent leads (5) pierce on the contour's line, and in a hole the
          // corner kinds run along the next edge: only their distance is kept.
          const RealPoint pierce = c.in_pts.front();
          cut_inq_cutinout_type(w.contour == 0 ? 1 : 2, 0, APP_CUT);
          const bool corner_kind = cut_is_corner(1) || cut_is_corner_gap(1);
          const int lead_in = side == 0 ? kind : partner;
          const bool own_side = w.contour == 0 || (!corner_kind && lead_in != 5);
          if (own_side && lead_in != 5) {
            EXPECT_GT(dist_to(outline(w.contour, kPx, kPy), pierce), w.contour == 1 && w.x > 25 ? 0.5 : 1.0)
                << "pierce off the contour";
          }
          if (own_side) {
            if (w.contour == 0)
              EXPECT_FALSE(inside_rect(pierce, kPx, kPy, kPx + 100, kPy + 50)) << pierce.x << "," << pierce.y;
            else if (w.x < 25)
              EXPECT_TRUE(inside_rect(pierce, kPx + 10, kPy + 10, kPx + 30, kPy + 30)) << pierce.x << "," << pierce.y;
          }
          // The lead-out leaves into the waste of an outer contour.
          if (w.contour == 0)
            for (size_t k = 1; k < c.out_pts.size(); ++k)
              if (!vx_is_arc_marker(c.out_pts[k].x) && (k < 2 || !vx_is_arc_marker(c.out_pts[k - 1].x)) &&
                  (k < 3 || !vx_is_arc_marker(c.out_pts[k - 2].x)))
                EXPECT_FALSE(inside_rect(c.out_pts[k], kPx + 0.01f, kPy + 0.01f, kPx + 99.99f, kPy + 49.99f))
                    << "lead-out point " << k;
          cut_reloc_npct(from);
        }
      }
    }
  }
}

TEST_F(ContourCut, StraightLeadPierceDistanceAndSquareToTheEdge) {
  for (float length : {2.0f, 5.0f, 12.5f}) {
    const CUTSETDSC d = dsc(2, {length}, 1, {0});
    ord_setExtern(&d);
    const int from = cut_inq_npct();
    int error = -1;
    n_cutand(kPx + 50, kPy - 1, 0, 0, 0, 0, 0, 0, &error);
    ASSERT_EQ(error, 0);
    auto cuts = read_cuts(from);
    ASSERT_EQ(cuts.size(), 1u);
    ASSERT_EQ(cuts[0].in_pts.size(), 2u);
    const RealPoint pierce = cuts[0].in_pts[0], start = cuts[0].in_pts[1];
    EXPECT_NEAR(start.x, kPx + 50, 1e-3);
    EXPECT_NEAR(start.y, kPy, 1e-3);
    EXPECT_NEAR(pierce.x, kPx + 50, 1e-3) << "square to the edge";
    EXPECT_NEAR(pierce.y, kPy - length, 1e-3) << "outside the part";
    EXPECT_NEAR(dist_to(outline(0, kPx, kPy), pierce), length, 1e-3);
    cut_reloc_npct(from);
  }
}

TEST_F(ContourCut, CutNumbersRiseAndSectionKeepsMethod) {
  const CUTSETDSC d = dsc(2, {5}, 1, {0});
  ord_setExtern(&d);
  ord_setIntern(&d);
  int error = -1;
  n_cutand(kPx + 20, kPy + 11, 0, 1, 0, 0, 0, 0, &error);
  ASSERT_EQ(error, 0);
  n_cutand(kPx + 50, kPy - 1, 0, 0, 0, 0, 0, 0, &error);
  ASSERT_EQ(error, 0);
  EXPECT_EQ(ord_inq_kutnum(0), 2);
  auto cuts = read_cuts(8);
  ASSERT_EQ(cuts.size(), 2u);
  EXPECT_EQ(cuts[0].section.method, 2) << "inner";
  EXPECT_EQ(cuts[1].section.method, 1) << "outer";
}

TEST_F(ContourCut, FailingLeadLeavesListAndCutNumbersUnchanged) {
  // Lead-outs that cannot be placed (an arc lead too short, an interactive
  // kind), and a start gap longer than the contour.
  struct Case {
    const char* name;
    CUTSETDSC d;
    int error;
  } cases[] = {
      {"arc lead-out too short", dsc(2, {5}, 4, {3, 0.01f, 0}), 0},
      {"interactive lead-out", dsc(2, {5}, 13, {5, 5}), CUT_ERR_LEAD},
      {"interactive lead-in", dsc(7, {5}, 1, {0}), CUT_ERR_LEAD},
      {"start gap longer than the contour", dsc(6, {5, 400}, 1, {0}), CUT_ERR_GAP},
      {"end gap longer than the contour", dsc(2, {5}, 1, {400}), CUT_ERR_GAP},
      {"lead-out kind refused for the mode", dsc(2, {5}, 5, {5}), CUT_ERR_MATERIAL},
  };
  // One cut already in the list.
  const CUTSETDSC ok = dsc(2, {5}, 1, {0});
  ord_setIntern(&ok);
  int error = -1;
  n_cutand(kPx + 20, kPy + 11, 0, 1, 0, 0, 0, 0, &error);
  ASSERT_EQ(error, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ord_setExtern(&c.d);
    cutl::Reader before;
    std::vector<RealPoint> was(&before.at(0), &before.at(0) + before.size());
    const int kut = ord_inq_kutnum(0);
    error = 0;
    n_cutand(kPx + 50, kPy - 1, 0, 0, 0, 0, 0, 0, &error);
    EXPECT_GT(error, 0);
    if (c.error) {
      EXPECT_EQ(error, c.error);
    }
    cutl::Reader after;
    ASSERT_EQ(after.size(), int(was.size()));
    for (int i = 0; i < after.size(); ++i) {
      EXPECT_EQ(after.at(i).x, was[size_t(i)].x) << i;
      EXPECT_EQ(after.at(i).y, was[size_t(i)].y) << i;
    }
    EXPECT_EQ(ord_inq_kutnum(0), kut);
  }
}

TEST_F(ContourCut, FailuresAreReportedNotCountedAsCut) {
  const CUTSETDSC d = dsc(2, {5}, 1, {0});
  ord_setExtern(&d);
  int error = 0;
  n_cutand(kPx + 50, kPy - 1, 0, 5, 0, 0, 0, 0, &error);  // no such contour
  EXPECT_EQ(error, CUT_ERR_OUTLINE);
  error = 0;
  n_cutand(kPx + 50, kPy - 1, 7, 0, 0, 0, 0, 0, &error);  // no such placement
  EXPECT_EQ(error, CUT_ERR_OUTLINE);
  EXPECT_EQ(cut_inq_npct(), 8);
}

TEST_F(ContourCut, RelativeLeadValuesScaledByTheContourSize) {
  // 1010: ten times the contour's size (half the smaller side: 25).
  const CUTSETDSC d = dsc(2, {1000.2f}, 1, {0});
  ord_setExtern(&d);
  int error = -1;
  n_cutand(kPx + 50, kPy - 1, 0, 0, 0, 0, 0, 0, &error);
  ASSERT_EQ(error, 0);
  auto cuts = read_cuts(8);
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_NEAR(dist_to(outline(0, kPx, kPy), cuts[0].in_pts.front()), 0.2 * 25, 1e-2);
  EXPECT_FLOAT_EQ(cuts[0].in.params.at(0), 1000.2f) << "the record keeps the value as stored";
}

TEST_F(ContourCut, LeadOfLengthZeroPiercesOnTheContour) {
  const CUTSETDSC d = dsc(2, {0}, 1, {0});
  ord_setExtern(&d);
  int error = -1;
  n_cutand(kPx + 50, kPy - 1, 0, 0, 0, 0, 0, 0, &error);
  ASSERT_EQ(error, 0);
  auto cuts = read_cuts(8);
  ASSERT_EQ(cuts.size(), 1u);
  ASSERT_EQ(cuts[0].in_pts.size(), 1u);
  EXPECT_TRUE(near(cuts[0].in_pts[0], {kPx + 50, kPy}));
}

TEST_F(ContourCut, GapsShortenAndOverlapTheSection) {
  // End gap 4 leaves 4 uncut; -4 runs 4 past the start.
  for (float gap : {4.0f, -4.0f}) {
    SCOPED_TRACE(gap);
    const CUTSETDSC d = dsc(2, {5}, 1, {gap});
    ord_setExtern(&d);
    const int from = cut_inq_npct();
    int error = -1;
    n_cutand(kPx + 50, kPy - 1, 0, 0, 0, 0, 0, 0, &error);
    ASSERT_EQ(error, 0);
    auto cuts = read_cuts(from);
    ASSERT_EQ(cuts.size(), 1u);
    const auto& path = cuts[0].path;
    EXPECT_NEAR(geo_lenst_p(&path[0].x, int(path.size())), 300 - gap, 1e-2);
    cut_reloc_npct(from);
  }
  // Corner-gap kind 6: the cut starts 3 past the corner.
  const CUTSETDSC d = dsc(6, {5, 3}, 1, {0});
  ord_setExtern(&d);
  int error = -1;
  n_cutand(kPx + 99.5f, kPy - 0.5f, 0, 0, 0, 0, 0, 0, &error);
  ASSERT_EQ(error, 0);
  auto cuts = read_cuts(8);
  ASSERT_EQ(cuts.size(), 1u);
  const RealPoint s = cuts[0].path.front();
  EXPECT_NEAR(dist_to(outline(0, kPx, kPy), s), 0, 1e-3);
  EXPECT_NEAR(std::min(std::hypot(s.x - (kPx + 100), s.y - kPy), std::hypot(s.x - kPx, s.y - kPy)), 3, 1e-2);
  expect_path_is_outline(cuts[0].path, outline(0, kPx, kPy));
}

// A part with an arc: the top side is a half circle of radius 50.
class ArcContour : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    auto make = [] {
      return ordtest::contour({{0, 0}, {100, 0}, {100, 50}, {FLARC, 0}, {50, 1}, {50, 50}, {0, 50}, {0, 0}});
    };
    auto circle = [] {
      return ordtest::contour({{60, 25}, {FLARC, 0}, {10, 1}, {50, 25}, {40, 25}, {FLARC, 0}, {10, 1}, {50, 25}, {60, 25}});
    };
    auto* p = new UPart;
    p->setUPartName(u"ARC");
    p->addInternal(make(), make());
    p->addInternal(circle(), circle());
    add_part(p);
    place(1, kPx, kPy);
  }
};

TEST_F(ArcContour, LeadsOnAnArcBothDirections) {
  std::vector<RealPoint> arc_outline = {{0, 0}, {100, 0}, {100, 50}, {FLARC, 0}, {50, 1}, {50, 50}, {0, 50}, {0, 0}};
  for (auto& p : arc_outline)
    if (!vx_is_arc_marker(p.x) && p.x != 50.0f) p = {p.x + kPx, p.y + kPy};
  arc_outline[4] = {50, 1};
  arc_outline[5] = {50 + kPx, 50 + kPy};
  for (int kind : {2, 3, 4, 5, 10, 16}) {
    for (int direction : {1, -1}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " direction " << direction);
      const CUTSETDSC d = with(kind, kind == 16 ? 2 : kind, direction);
      ord_setExtern(&d);
      const int from = cut_inq_npct();
      int error = -1;
      // On the arc, at 45 degrees.
      n_cutand(kPx + 50 + 36, kPy + 50 + 36, 0, 0, 0, 0, 0, 0, &error);
      ASSERT_EQ(error, 0);
      auto cuts = read_cuts(from);
      ASSERT_EQ(cuts.size(), 1u);
      expect_path_is_outline(cuts[0].path, arc_outline);
      const RealPoint start = cuts[0].path.front();
      EXPECT_NEAR(std::hypot(start.x - (kPx + 50), start.y - (kPy + 50)), 50, 1e-2) << "starts on the arc";
      const RealPoint pierce = cuts[0].in_pts.front();
      EXPECT_GT(std::hypot(pierce.x - (kPx + 50), pierce.y - (kPy + 50)), kind == 5 ? 50.01 : 50.5) << "pierce outside the part";
      cut_reloc_npct(from);
    }
  }
}

TEST_F(ArcContour, LeadsOnTheArcsOfARoundHoleBothDirections) {
  std::vector<RealPoint> circle = {{60, 25}, {FLARC, 0}, {10, 1}, {50, 25}, {40, 25},
                                   {FLARC, 0}, {10, 1}, {50, 25}, {60, 25}};
  for (size_t i = 0; i < circle.size(); ++i)
    if (!vx_is_arc_marker(circle[i].x) && !(i > 0 && vx_is_arc_marker(circle[i - 1].x)))
      circle[i] = {circle[i].x + kPx, circle[i].y + kPy};
  for (int kind : {2, 3, 4, 10}) {
    for (int direction : {1, -1}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " direction " << direction);
      const CUTSETDSC d = with(kind, kind == 10 ? 2 : kind, direction);
      ord_setIntern(&d);
      const int from = cut_inq_npct();
      int error = -1;
      n_cutand(kPx + 50 + 6, kPy + 25 + 6, 0, 1, 0, 0, 0, 0, &error);
      ASSERT_EQ(error, 0);
      auto cuts = read_cuts(from);
      ASSERT_EQ(cuts.size(), 1u);
      expect_path_is_outline(cuts[0].path, circle);
      for (const auto& pts : {cuts[0].in_pts, cuts[0].out_pts})
        for (size_t k = 0; k < pts.size(); ++k) {
          if (vx_is_arc_marker(pts[k].x) || (k > 0 && vx_is_arc_marker(pts[k - 1].x)) ||
              (k > 1 && vx_is_arc_marker(pts[k - 2].x)))
            continue;  // marker, radius and centre pairs
          EXPECT_LT(std::hypot(pts[k].x - (kPx + 50), pts[k].y - (kPy + 25)), 10.001) << "lead inside the hole";
        }
      EXPECT_LT(std::hypot(cuts[0].in_pts.front().x - (kPx + 50), cuts[0].in_pts.front().y - (kPy + 25)), 9.5)
          << "pierce in the hole";
      cut_reloc_npct(from);
    }
  }
}

}  // namespace

namespace {

// An asymmetric user lead: 4 out along its axis, then 3 to its left.
int hook_symbol(int kind, RealPoint* pts, int capacity) {
  if (kind != 21 || capacity < 3) return 0;
  pts[0] = {0, 0};
  pts[1] = {4, 0};
  pts[2] = {4, 3};
  return 3;
}

TEST_F(ContourCut, UserLeadsOnTheScrapSideInEveryRowOfTheSideTable) {
  cut_set_lead_symbols(hook_symbol);
  for (int contour : {0, 1}) {
    for (int direction : {1, -1}) {
      SCOPED_TRACE(testing::Message() << "contour " << contour << " direction " << direction);
      const CUTSETDSC d = dsc(21, {0, 1, 90}, 21, {0, 1, 90, 0}, direction);
      ord_setExtern(&d);
      ord_setIntern(&d);
      const int from = cut_inq_npct();
      int error = -1;
      const float px = contour == 0 ? 50 : 20, py = contour == 0 ? -1 : 11;
      n_cutand(kPx + px, kPy + py, 0, contour, 0, 0, 0, 0, &error);
      ASSERT_EQ(error, 0);
      auto cuts = read_cuts(from);
      ASSERT_EQ(cuts.size(), 1u);
      EXPECT_EQ(cuts[0].in.lead_kind, 21);
      ASSERT_EQ(cuts[0].in_pts.size(), 3u);
      ASSERT_EQ(cuts[0].out_pts.size(), 3u);
      for (const auto& pts : {cuts[0].in_pts, cuts[0].out_pts}) {
        for (const RealPoint& p : pts) {
          if (contour == 0)
            EXPECT_FALSE(inside_rect(p, kPx + 0.01f, kPy + 0.01f, kPx + 99.99f, kPy + 49.99f)) << p.x << "," << p.y;
          else
            EXPECT_TRUE(inside_rect(p, kPx + 9.99f, kPy + 9.99f, kPx + 30.01f, kPy + 30.01f)) << p.x << "," << p.y;
        }
      }
      // The pierce is the symbol's end: 4 from the edge.
      EXPECT_NEAR(dist_to(outline(contour, kPx, kPy), cuts[0].in_pts.front()), 4, 1e-3);
      cut_reloc_npct(from);
    }
  }
  // Without a symbol the cut falls back to kinds 2 and 1; the order keeps 21.
  cut_set_lead_symbols([](int, RealPoint*, int) { return 0; });
  int error = -1;
  n_cutand(kPx + 50, kPy - 1, 0, 0, 0, 0, 0, 0, &error);
  ASSERT_EQ(error, 0);
  auto cuts = read_cuts(8);
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_EQ(cuts[0].in.lead_kind, 2);
  EXPECT_EQ(cuts[0].out.lead_kind, 1);
  EXPECT_EQ(cut_inq_cutinout_type(1, 0, APP_CUT), 21);
  cut_set_lead_symbols(nullptr);
}

}  // namespace

namespace {

TEST(ContourSize, HalfTheSmallerSideArcsByTheirCircle) {
  const RealPoint rect[5] = {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}};
  EXPECT_FLOAT_EQ(pathmod::contour_size(rect, 5), 25);
  const RealPoint circle[9] = {{60, 25}, {FLARC, 0}, {10, 1}, {50, 25}, {40, 25},
                               {FLARC, 0}, {10, 1}, {50, 25}, {60, 25}};
  EXPECT_FLOAT_EQ(pathmod::contour_size(circle, 9), 10);
}

}  // namespace
