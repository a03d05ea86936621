// Damaged records in the cutting list: values that are no whole number the
// list can hold (NaN, infinities, values beyond the int range) never become
// a code, count, index or size.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "cut_builders.h"
#include "cutlist.h"

using namespace cuttest;

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

class DamagedCutList : public ::testing::Test {
 protected:
  void SetUp() override {
    make_order(2);
    ini_cutlst(0, 0, 0);
  }
  void TearDown() override {
    order_free();
    cut_freect();
  }
};

TEST(CutListValues, DamagedWholeNumbersReadAsNone) {
  for (float v : {kNaN, kInf, -kInf, 1e30f, -3e9f, 2147483520.0f})
    EXPECT_EQ(cutl::as_int(v), cutl::kBadInt) << v;
  EXPECT_EQ(cutl::as_int(5.7f), 5);
  EXPECT_EQ(cutl::as_int(-2.5f), -2);
  for (float v : {kNaN, 1e30f}) {
    EXPECT_EQ(cutl::code_of(RealPoint{CUT23, v}), cutl::kBadInt);
    EXPECT_FALSE(cutl::is_control(RealPoint{CUT23, v}, 0));
  }
  // A text record whose pool index is damaged holds no text, also while the
  // pool holds texts (-0.5 truncates to the first one's index).
  cut_listxy_text(u"X");
  wchar16 buf[9] = {'x'};
  ASSERT_GE(cut_text_of_record(CUTTXT, 0.f, buf), 0);
  for (float v : {kNaN, 1e20f, -0.5f, -1.f, kInf}) {
    buf[0] = 'x';
    EXPECT_EQ(cut_text_of_record(CUTTXT, v, buf), -1) << v;
    EXPECT_EQ(buf[0], 0);
  }
  cut_freect();
}

TEST(CutListValues, ReaderTakesNoCountBeyondTheList) {
  // (kind, count) of a lead that announces 100 million parameters: a
  // 16-byte list must not ask for 400 MB.
  std::vector<RealPoint> lead = {{CUT23, CC_LEAD_IN}, {2, 1e8f}};
  cutl::Reader r(lead.data(), int(lead.size()));
  auto e = r.elements();
  ASSERT_EQ(e.size(), 1u);
  EXPECT_LE(e[0].params.size(), 2u);
  EXPECT_FALSE(e[0].complete);
  // Damaged counts of a macro and of a lead and heads: parsed without harm.
  std::vector<RealPoint> recs = {{CUT23, CC_HEAD}, {kNaN, kInf},  {-7, 0},       {CUT23, CC_HEAD_END},
                                 {CUT23, CC_CONTOUR}, {1, 0},     {1, 1},        {4, 4},
                                 {CUT23, CC_MACRO},  {1, 1e9f},   {CUT23, kNaN}, {CUT23, CC_LEAD_OUT},
                                 {2, kNaN},          {3e9f, -1e30f}};
  cutl::Reader d(recs.data(), int(recs.size()));
  EXPECT_EQ(d.heads_before(4), 1);
  auto all = d.elements();
  ASSERT_GE(all.size(), 4u);
  EXPECT_EQ(all[1].code, CC_CONTOUR);
  EXPECT_EQ(all[1].heads.size(), 1u) << "one head entry for a damaged head count";
}

TEST_F(DamagedCutList, HeadValuesOfADamagedBlockAreThoseOfNoBlock) {
  struct Case {
    RealPoint heads, below;
  } cases[] = {{{kNaN, 5}, {0, 0}}, {{1e10f, 5}, {0, 0}}, {{2, kNaN}, {kNaN, 0}}, {{-3, 5}, {1e12f, 0}}};
  for (const Case& c : cases) {
    ini_cutlst(0, 0, 0);
    ctl(CC_HEAD);
    rec(c.heads.x, c.heads.y);
    rec(c.below.x, c.below.y);
    ctl(CC_HEAD_END);
    int h = -1, b = -1;
    float d = -1;
    cut_before_h(0, cut_inq_npct(), &h, &b, &d);
    EXPECT_EQ(h, c.heads.x == 2 ? 2 : 1);
    EXPECT_EQ(b, 0);
    EXPECT_TRUE(std::isfinite(d));
    int m = 0;
    find_head_max(&m);
    EXPECT_LE(m, cutl::kMaxHeads);
  }
}

TEST_F(DamagedCutList, TorchPositionBehindAMacroWithADamagedCount) {
  // The macro point lies count + 2 records on: a count near the int range
  // must not wrap around to a record before the list.
  for (float count : {2147483520.0f, kNaN, 1e9f, -4.0f}) {
    std::vector<RealPoint> recs;
    for (int k = 0; k < 200; ++k) recs.push_back(RealPoint{float(k), 1});
    recs.push_back(RealPoint{CUT23, CC_MACRO});
    recs.push_back(RealPoint{1, count});
    recs.push_back(RealPoint{CUT23, CC_MACRO_END});
    float x = -1, y = -1;
    EXPECT_EQ(cut_before_p_XY(recs.data(), int(recs.size()), &x, &y), 0) << count;
  }
}

}  // namespace
