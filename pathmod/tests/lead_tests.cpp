// Lead records: their layout by kind, the interactive kinds and the automatic
// cutting's plain leads.
#include "cut_fixture.h"

using namespace cuttest2;

namespace {

class LeadRecord : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    add_part(nesttest::plate_part());
    place(1, 0, 0);
  }
};

TEST_F(LeadRecord, LayoutByKind) {
  struct Case {
    int kind, cls;
  } cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 2}, {11, 3}, {16, 2}, {17, 3}, {21, 0}};
  const float xs[3] = {0, 1, 2}, ys[3] = {0, 0, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(cut_lead_class(c.kind), c.cls);
    const CUTSETDSC d = dsc(c.kind == 1 ? 2 : c.kind, {7, 8, 9}, c.kind, {1, 2, 3, 4});
    ord_setExtern(&d);
    cut_inq_cutinout_type(1, 0, APP_CUT);
    for (int in : {1, 0}) {
      const int from = cut_inq_npct();
      float ex = 0, ey = 0;
      int first = 0;
      ASSERT_EQ(cut_wrlead(in, c.kind, 0, 1, 0, xs, ys, 3, &ex, &ey, &first), 0);
      cutl::Reader r;
      auto e = r.element_at(from);
      ASSERT_TRUE(e.has_value());
      EXPECT_EQ(e->lead_kind, c.kind);
      // The reader takes (n + 1) / 2 value records for n values.
      EXPECT_EQ(int(e->params.size()), in ? c.cls : c.cls + 1);
      EXPECT_EQ(first, e->path_begin);
      ASSERT_EQ(e->path_end - e->path_begin, 3);
      // A lead-in is written from the pierce, a lead-out from the contour.
      EXPECT_EQ(r.at(e->path_begin).x, in ? 2.0f : 0.0f);
      EXPECT_EQ(ex, in ? 0.0f : 2.0f);
      if (!in) EXPECT_TRUE(r.is_control(e->path_end, CC_LEAD_OUT_END));
      cut_reloc_npct(from);
    }
  }
  // Nothing to write: refused, nothing written.
  const int n = cut_inq_npct();
  EXPECT_EQ(cut_wrlead(1, 2, 0, 1, 0, xs, ys, 0, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(cut_inq_npct(), n);
}

TEST_F(LeadRecord, DefaultCounts) {
  const int want[18] = {1, 2, 2, 5, 2, 2, 2, 2, 2, 3, 3, 6, 3, 3, 6, 3, 3, 1};
  for (int k = 1; k <= 18; ++k) EXPECT_EQ(cut_lead_default_count(k), want[k - 1]) << k;
  EXPECT_EQ(cut_lead_default_count(21), 0);
}

TEST_F(LeadRecord, IndicatedLeads) {
  const CUTSETDSC d = dsc(7, {6}, 13, {5, 2});
  ord_setExtern(&d);
  cut_inq_cutinout_type(1, 0, APP_CUT);
  // Kind 7: a lead of value 0 towards the indicated point, pierce first.
  int from = cut_inq_npct(), first = 0;
  cut_piO07(1, 7, 50, 0, 1, 0, 50, -20, &first);
  cutl::Reader r;
  auto e = r.element_at(from);
  ASSERT_TRUE(e.has_value());
  EXPECT_TRUE(near(r.at(e->path_begin), {50, -6}));
  EXPECT_TRUE(near(r.at(e->path_begin + 1), {50, 0}));
  // Kind 13 lead-out: square out by value 0, then value 1 towards the point.
  cut_inq_cutinout_type(1, 1, APP_CUT);
  from = cut_inq_npct();
  int error = -1;
  cut_piO13(1, 0, 0, 0, 50, 0, 1, 0, 80, -5, &first, &error);
  EXPECT_EQ(error, 0);
  cutl::Reader r2;
  auto o = r2.element_at(from);
  ASSERT_TRUE(o.has_value());
  ASSERT_EQ(o->path_end - o->path_begin, 3);
  EXPECT_NEAR(std::hypot(r2.at(o->path_begin + 1).x - 50, r2.at(o->path_begin + 1).y), 5, 1e-3);
  const RealPoint a = r2.at(o->path_begin + 1), b = r2.at(o->path_begin + 2);
  EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), 2, 1e-3);
  float lx = 0, ly = 0;
  cut_get_last(&lx, &ly);
  EXPECT_TRUE(near({lx, ly}, b));
}

TEST_F(LeadRecord, KindEightLeads) {
  // Lead-out with value 0 of 0: one point value 1 back along the tangent.
  const CUTSETDSC d = dsc(8, {4}, 8, {0, 3});
  ord_setExtern(&d);
  cut_inq_cutinout_type(1, 1, APP_CUT);
  float xs[4], ys[4];
  int count = 0, first = 0, error = -1;
  cut_piO08(1, 0, 0, 0, 10, 20, 0, 0, 1, 0, xs, ys, &count, &first, &error);
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(near({xs[0], ys[0]}, {7, 20}));
  // Automatic: back along the tangent by value 0, turned by the kept angle;
  // the turned point stays the lead's end.
  cut_inq_cutinout_type(1, 0, APP_CUT);
  set_auto_cut_flag(1);
  set_corner_flex(0);
  cut_piO08(1, 1, 0, 0, 10, 20, 99, 99, 1, 0, xs, ys, &count, &first, &error);
  EXPECT_EQ(count, 2);
  EXPECT_TRUE(near({xs[1], ys[1]}, {6, 20}));
  set_corner_flex(3.141592653589793 / 2);
  cut_piO08(1, 1, 0, 0, 10, 20, 99, 99, 1, 0, xs, ys, &count, &first, &error);
  EXPECT_NEAR(std::hypot(xs[1] - 10, ys[1] - 20), 4, 1e-3);
  EXPECT_FALSE(near({xs[1], ys[1]}, {99, 99}));
  set_corner_flex(0);
  set_auto_cut_flag(0);
}

// Relative values (|v| > 1000) of the plain lead calls are scaled by the size
// of the contour through the point, as the contour cut scales them: the plate
// part is 100 x 50 (size 25), its square hole 20 x 20 (size 10).
TEST_F(LeadRecord, PlainLeadCallsScaleRelativeValuesByTheContour) {
  struct Case {
    const char* name;
    bool drawn;  // n_pinout, else cut_pinout
    int in, contour;
    RealPoint at, tangent;
    float value;
    double length;  // -1: refused
  } cases[] = {
      {"cut_pinout lead-in, outer contour", false, 1, 0, {50, 0}, {1, 0}, 1000.2f, 5},
      {"n_pinout lead-in, outer contour", true, 1, 0, {50, 0}, {1, 0}, 1000.2f, 5},
      {"n_pinout lead-out, inner contour", true, 0, 1, {20, 10}, {-1, 0}, 1000.5f, 5},
      {"cut_pinout lead-out, inner contour", false, 0, 1, {20, 10}, {-1, 0}, 1001, 10},
      {"an absolute value stays a length", true, 1, 0, {50, 0}, {1, 0}, 7, 7},
      {"relative, at a point of no contour", false, 1, 0, {50, 20}, {1, 0}, 1000.2f, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CUTSETDSC d = dsc(2, {c.value}, 2, {c.value});
    ord_setExtern(&d);
    ord_setIntern(&d);
    const int from = cut_inq_npct();
    const float sx[2] = {c.at.x - c.tangent.x, c.at.x}, sy[2] = {c.at.y - c.tangent.y, c.at.y};
    int first = 0, error = -1;
    float ex = 0, ey = 0;
    if (c.drawn)
      n_pinout(c.at.x, c.at.y, c.tangent.x, c.tangent.y, sx, sy, 2, c.in, c.contour, 1, &ex, &ey, &error);
    else
      cut_pinout(c.at.x, c.at.y, c.tangent.x, c.tangent.y, sx, sy, 2, c.in, c.contour, 1, &first, &ex, &ey, &error);
    if (c.length < 0) {
      EXPECT_GT(error, 0);
      EXPECT_EQ(cut_inq_npct(), from) << "nothing written";
      continue;
    }
    ASSERT_EQ(error, 0);
    cutl::Reader r;
    auto e = r.element_at(from);
    ASSERT_TRUE(e.has_value());
    ASSERT_EQ(e->path_end - e->path_begin, 2);
    const RealPoint a = r.at(e->path_begin), b = r.at(e->path_begin + 1);
    EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), c.length, 1e-3);
    EXPECT_FLOAT_EQ(e->params.at(0), c.value) << "the record keeps the value as stored";
    cut_reloc_npct(from);
  }
}

TEST_F(LeadRecord, AutomaticFlagTwoCutsWithPlainLeads) {
  const CUTSETDSC d = dsc(4, {3, 5}, 4, {3, 5, 0});
  ord_setExtern(&d);
  set_auto_cut_flag(2);
  int error = -1;
  n_cutand(50, -1, 0, 0, 0, 0, 0, 0, &error);
  set_auto_cut_flag(0);
  ASSERT_EQ(error, 0);
  auto cuts = read_cuts(8);
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_EQ(cuts[0].in.lead_kind, 2);
  EXPECT_EQ(cuts[0].out.lead_kind, 2);
  expect_path_is_outline(cuts[0].path, outline(0, 0, 0));
}

// Word 2 (and -1) cuts clockwise: the outer contour reversed. A word never
// set reads as 1, counter-clockwise, as the Cut module's buttons show it and
// set it, so that an order cut without them runs the same way; the word is
// then kept in the order.
TEST_F(LeadRecord, DirectionWordTwoReversesTheOuterContour) {
  for (auto [word, orient] : std::vector<std::pair<int, int>>{{2, 1}, {-1, 1}, {0, 2}, {1, 2}}) {
    SCOPED_TRACE(word);
    const CUTSETDSC d = dsc(2, {5}, 1, {0}, word);
    ord_setExtern(&d);
    ord_setIntern(&d);
    const int from = cut_inq_npct();
    int error = -1;
    n_cutand(50, -1, 0, 0, 0, 0, 0, 0, &error);
    n_cutand(20, 11, 0, 1, 0, 0, 0, 0, &error);
    ASSERT_EQ(error, 0);
    auto cuts = read_cuts(from);
    ASSERT_EQ(cuts.size(), 2u);
    EXPECT_EQ(cuts[0].section.direction, orient) << "outer";
    EXPECT_EQ(cuts[1].section.direction, 3 - orient) << "inner";
    EXPECT_EQ(ord_getExtern()->kkw, word == 0 ? 1 : word);
    cut_reloc_npct(from);
  }
}

TEST_F(LeadRecord, FlexCutInTwoPhases) {
  SetCornerCutParam(0, 0, 0);  // the two-phase cut reads the module's corner parameters
  const CUTSETDSC d = dsc(2, {5}, 1, {0});
  ord_setExtern(&d);
  float sx = 0, sy = 0, tx = 0, ty = 0;
  int first = 0, error = -1;
  n_cutand_flex(1, 50, -1, &sx, &sy, 1, 0, &tx, &ty, &first, &error);
  ASSERT_EQ(error, 0);
  EXPECT_TRUE(near({sx, sy}, {50, 0}));
  n_cutand_flex(0, 50, -1, &sx, &sy, 1, 0, &tx, &ty, &first, &error);
  ASSERT_EQ(error, 0);
  auto cuts = read_cuts(8);
  ASSERT_EQ(cuts.size(), 1u);
  expect_path_is_outline(cuts[0].path, outline(0, 0, 0));
}

}  // namespace

namespace {

class TwoHeads : public CutTest {};

TEST_F(TwoHeads, SectionNamesTheHeadCopyAndCountsIt) {
  add_part(nesttest::plate_part());
  place(1, 0, 0);
  place(1, 0, 100);
  cut_chghed(2, 0, 100, 1);
  const CUTSETDSC d = dsc(2, {5}, 1, {0});
  ord_setExtern(&d);
  const int from = cut_inq_npct();
  int error = -1;
  n_cutand(50, -1, 0, 0, 0, 0, 0, 0, &error);
  ASSERT_EQ(error, 0);
  auto cuts = read_cuts(from);
  ASSERT_EQ(cuts.size(), 1u);
  ASSERT_EQ(cuts[0].section.heads.size(), 2u);
  EXPECT_EQ(cuts[0].section.heads[1].part, 2);
  EXPECT_EQ(ord_inq_kutnum(0), 1);
  EXPECT_EQ(ord_inq_kutnum(1), 1);
  // A failing cut takes the copy's count back too.
  const CUTSETDSC bad = dsc(2, {5}, 13, {5, 5});
  ord_setExtern(&bad);
  n_cutand(50, -1, 0, 0, 0, 0, 0, 0, &error);
  EXPECT_GT(error, 0);
  EXPECT_EQ(ord_inq_kutnum(1), 1);
  // A copy that is missing refuses the cut with the heads error.
  cut_chghed(2, 0, 37, 1);
  ord_setExtern(&d);
  const int n = cut_inq_npct();
  n_cutand(50, -1, 0, 0, 0, 0, 0, 0, &error);
  EXPECT_EQ(error, CUT_ERR_HEADS);
  EXPECT_EQ(cut_inq_npct(), n);
}

}  // namespace
