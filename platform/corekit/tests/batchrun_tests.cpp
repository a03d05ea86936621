// The batch run's decisions without orders or screens: order names, plate
// choice, lead rules, head search and the division of a plate among heads.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "basekit.h"
#include "batchrun.h"
#include "testsupport.h"

using namespace aorun;

namespace {

TEST(BatchRunNames, BaseNamesCountersAndFreeNames) {
  // Two closing digits are the counter: PLAN12 gives PLAN and 12. A single digit stays in the
  // stem, so Job7 starts at Job701, and a base of two digits alone stays whole, since no stem
  // would be left, giving 1201. An extension is dropped before the digits are looked at, and
  // without digits counting starts at 1.
  struct Case {
    const char16_t* base;
    bool upper;
    const char16_t* stem;
    int first;
    const char16_t* name_of_first;
  } cases[] = {
      {u"PLAN12", false, u"PLAN", 12, u"PLAN12"},  {u"PLAN", false, u"PLAN", 1, u"PLAN01"},
      {u"plan", true, u"PLAN", 1, u"PLAN01"},      {u"job07.ord", false, u"job", 7, u"job07"},
      {u"Job7", false, u"Job7", 1, u"Job701"},     {u"12", false, u"12", 1, u"1201"},
  };
  for (const Case& c : cases) {
    const OrderNaming n = order_naming(c.base, c.upper);
    EXPECT_EQ(n.stem, c.stem) << vxtest::u8(c.base);
    EXPECT_EQ(n.first, c.first) << vxtest::u8(c.base);
    EXPECT_EQ(order_name(n, n.first), c.name_of_first) << vxtest::u8(c.base);
  }
  // Past 99 the counter takes as many digits as it needs.
  const OrderNaming plan = order_naming(u"PLAN", false);
  // The counter is padded to two digits, but that is a least width: 100 and 1234 are written in
  // full.
  EXPECT_EQ(order_name(plan, 99), u"PLAN99");
  EXPECT_EQ(order_name(plan, 100), u"PLAN100");
  EXPECT_EQ(order_name(plan, 1234), u"PLAN1234");
  // Names that may not name a file.
  EXPECT_EQ(order_name(order_naming(u"../x", false), 1), u"");
  // An empty result is how order_name refuses. Here there is no stem to build a name on.
  EXPECT_EQ(order_name(order_naming(u"", false), 1), u"");
  // 63 letters and two digits would make a name of 65 characters, which is too long.
  EXPECT_EQ(order_name(order_naming(std::u16string(63, u'A'), false), 1), u"");
  // A negative counter, such as the -1 of next_free_counter, gives no name either.
  EXPECT_EQ(order_name(plan, -1), u"");
}

// The search goes upward from the number it is given. From 7 it passes JOB07 and JOB08 and stops
// at 9; from 10 it gives 11 and does not go back to the gap at 9; from 3 it takes 3 at once,
// though higher numbers are in use.
TEST(BatchRunNames, ExistingOrdersAreKept) {
  const OrderNaming n = order_naming(u"JOB07", false);
  std::set<std::u16string> files = {u"JOB07", u"JOB08", u"JOB10"};
  auto exists = [&](const std::u16string& s) { return files.count(s) > 0; };
  EXPECT_EQ(next_free_counter(n, n.first, exists), 9);
  EXPECT_EQ(next_free_counter(n, 10, exists), 11);
  EXPECT_EQ(next_free_counter(n, 3, exists), 3);
  // No counter makes a usable file name from a stem with a slash, so the answer is -1 although
  // exists would say that nothing is in the way.
  EXPECT_EQ(next_free_counter(order_naming(u"a/b", false), 1, exists), -1);
}

TEST(BatchRunPlates, ThicknessAndMaterial) {
  // Materials are compared without regard to case, and * on the plate fits any of them. A plate
  // thickness of 0 fits any thickness. Otherwise the two must agree to less than 0.001: 10.0005
  // and 9.9995 pass for 10, while 10.001 does not.
  struct Case {
    const char16_t* plate_material;
    float plate_thickness;
    const char16_t* material;
    float thickness;
    bool match;
  } cases[] = {
      {u"ST37", 10.0005f, u"ST37", 10, true}, {u"ST37", 10.001f, u"ST37", 10, false},
      {u"st37", 10, u"ST37", 10, true},       {u"ST52", 10, u"ST37", 10, false},
      {u"*", 10, u"ST37", 10, true},          {u"ST37", 0, u"ST37", 8, true},
      {u"ST37", 9.9995f, u"ST37", 10, true},  {u"ST37", 9.998f, u"ST37", 10, false},
  };
  for (const Case& c : cases) {
    BatchEntry p;
    p.material = c.plate_material;
    p.thickness = c.plate_thickness;
    EXPECT_EQ(plate_matches(p, c.material, c.thickness), c.match)
        << vxtest::u8(c.plate_material) << " " << c.plate_thickness;
  }
}

TEST(BatchRunLeads, LengthRulesAndKinds) {
  // Kind 1 takes p1, kind 3 takes p2 and kind 18 takes the length before it. For kind 4, with L =
  // 2 and S = 5, S lies between 4 and 6 and the result is 4 * 2 - 5 = 3. At S = 6 it is L again,
  // and 5.95 already counts as 6, giving 2 and not 2.05.
  struct Case {
    int kind;
    float p1, p2, prev, expect;
  } cases[] = {
      {1, 5, 9, 3, 5},   {3, 5, 9, 3, 9},     {4, 2, 5, 3, 3},  // S between 2L and 3L: 4L - S
      {4, 2, 6, 3, 2},   {4, 2, 5.95f, 3, 2}, {12, 2, 7, 3, 2}, {18, 5, 9, 3, 3},
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(lead_in_length(c.kind, c.p1, c.p2, c.prev), c.expect) << c.kind << " " << c.p2;
  EXPECT_EQ(lead_kind_seen(5, 0), 5);
  // Kinds 21 and 25 are seen as 18 or 19, depending on their value: 0 gives 18, more gives 19.
  // Kind 25 first takes 100 off the whole part of the value, so 100.5 leaves 0 and 101 leaves 1.
  // Other kinds, such as 5, pass unchanged.
  EXPECT_EQ(lead_kind_seen(21, 0), 18);
  EXPECT_EQ(lead_kind_seen(21, 3), 19);
  EXPECT_EQ(lead_kind_seen(25, 100.5f), 18);  // 100 less 100
  EXPECT_EQ(lead_kind_seen(25, 101), 19);
}

TEST(BatchRunLeads, CheckTable) {
  // Only the lead-in varies between the cases. The lead-out is of kind 1 with length 1 throughout,
  // so a bit that is set comes from the lead-in, the two lengths or the pair.
  auto cls = [](int in, float p1) {
    LeadClass c;
    c.in_kind = in, c.out_kind = 1, c.in_p1 = p1, c.out_p1 = 1;
    return c;
  };
  auto no_pair = [](int, int) { return false; };
  // Each faulty row breaks one rule and expects that bit alone. The first length must not be 0 or
  // above the second, so 6 with 5 is refused. A lead-in of 4 is short against 5, while 1500 in the
  // last class is relative and is not measured against it.
  struct Case {
    const char* what;
    float a, b;
    LeadClass cl[3];
    bool pair;
    int bits;
  } cases[] = {
      {"good", 2, 5, {cls(1, 6), cls(1, 6), cls(1, 6)}, false, 0},
      {"kind 8 inner", 2, 5, {cls(1, 6), cls(8, 6), cls(1, 6)}, false, kLeadKind},
      {"length 41 of 0", 0, 0, {cls(1, 6), cls(1, 6), cls(1, 6)}, false, kLeadLengths},
      {"41 below 42", 6, 5, {cls(1, 6), cls(1, 6), cls(1, 6)}, false, kLeadLengths},
      {"short outer", 2, 5, {cls(1, 4), cls(1, 6), cls(1, 6)}, false, kLeadShort},
      {"relative hole lead", 2, 5, {cls(1, 6), cls(1, 6), cls(1, 1500)}, false, 0},
      {"pair refused", 2, 5, {cls(1, 6), cls(1, 6), cls(1, 6)}, true, kLeadPair},
  };
  for (const Case& c : cases) {
    auto pair = [&](int, int) { return c.pair; };
    // The two lambdas have different types, and the conditional operator needs a common one.
    // Turning the first into a std::function lets the other be converted to it.
    EXPECT_EQ(lead_check_bits(c.a, c.b, c.cl, c.pair ? std::function<bool(int, int)>(pair) : no_pair), c.bits)
        << c.what;
  }
  EXPECT_EQ(lead_message(kLeadKind), 17462);
  EXPECT_EQ(lead_message(kLeadLengths), 17461);
}

TEST(BatchRunLeads, AttributeReferencesAboveTenThousandResolve) {
  // For an unknown reference the resolver returns 99 and not 0, so a caller that used the number
  // without looking at found would be caught.
  auto resolver = [](float v, bool* found) {
    *found = v == 60005.0f;
    return *found ? 7.5f : 99.0f;
  };
  EXPECT_FLOAT_EQ(auto_cut_length(60005, resolver), 7.5f);
  EXPECT_FLOAT_EQ(auto_cut_length(10001, resolver), 0.0f);  // not found: 0 refuses
  // The bound itself is still a plain length; only values above 10000 are looked up.
  EXPECT_FLOAT_EQ(auto_cut_length(10000, resolver), 10000.0f);
  EXPECT_FLOAT_EQ(auto_cut_length(12.5f, resolver), 12.5f);
}

TEST(BatchRunHeads, SearchFilterAndChoice) {
  // A row is dropped when the one with fewer heads is nearly as good at the same length: 3 heads
  // with 80 give way to 2 with 78. With a gap of 10, or lengths of 1000 and 2000, both stay. In
  // the case below the minimum, 3 heads reach only 50 of 55, and the choice falls on 1 head with
  // 80, not on 2 with 60. In the walk down, 3 heads with 76 stay chosen although 1 head reaches
  // 84.
  struct Case {
    const char* what;
    std::vector<HeadTrial> rows;
    float min_util;
    std::vector<int> kept_heads;
    int chosen_heads;
  } cases[] = {
      {"80 78 70", {{80, 1000, 0, 3}, {78, 1000, 0, 2}, {70, 1000, 0, 1}}, 60, {2, 1}, 2},
      {"far apart", {{90, 1000, 0, 3}, {80, 1000, 0, 2}, {70, 1000, 0, 1}}, 60, {3, 2, 1}, 3},
      {"lengths differ", {{80, 1000, 0, 3}, {78, 2000, 0, 2}, {70, 1000, 0, 1}}, 60, {3, 2, 1}, 3},
      {"more heads below minimum",
       {{50, 1000, 0, 3}, {60, 1500, 0, 2}, {80, 1000, 0, 1}},
       55,
       {3, 2, 1},
       1},
      {"walk down", {{76, 1000, 0, 3}, {80, 1200, 0, 2}, {84, 1500, 0, 1}}, 60, {3, 2, 1}, 3},
      {"one row", {{70, 100, 0, 1}}, 60, {1}, 1},
  };
  for (const Case& c : cases) {
    const std::vector<HeadTrial> kept = filter_head_trials(c.rows);
    std::vector<int> heads;
    for (const HeadTrial& r : kept) heads.push_back(r.heads);
    EXPECT_EQ(heads, c.kept_heads) << c.what;
    // The result is an index into the filtered list, not into the rows of the case. It is -1 for
    // an empty list, so it is checked before it is used.
    const int i = choose_head_trial(kept, c.min_util);
    ASSERT_GE(i, 0) << c.what;
    EXPECT_EQ(kept[i].heads, c.chosen_heads) << c.what;
  }
  EXPECT_EQ(choose_head_trial({}, 60), -1);
  EXPECT_EQ(head_trial_text({78, 1234.5f, 0, 2}, false), u"   2   78.0     1.2 M");
  // 1000 mm divided by 304.8 is 3.28, shown as 3.3 feet. In metres the value is divided by 1000.
  EXPECT_EQ(head_trial_text({78, 1000, 0, 2}, true), u"   2   78.0      3.3 FT");
}

TEST(BatchRunHeads, DivisionTable) {
  // The distance is the copies per head times the pitch: 9 copies on 4 heads give 2 * 60 = 120. If
  // that is below the minimum, the heads are halved and the distance doubled: 4 heads at 30 become
  // 2 at 60. Copies left over get an entry of their own by the same rule: 11 copies on 4 heads
  // leave 3, at 60. With 9 copies, 5 heads and minimum 200, first 2 heads at 200 are set, then the
  // 4 left over give 2 at 200 again.
  struct Case {
    const char* what;
    std::vector<CopyRow> rows;
    int heads;
    float min_dist;
    std::vector<HeadEntry> expect;
  } cases[] = {
      {"5 copies 2 heads pitch below half", {{5, 20}}, 2, 50, {{1, 0}}},
      {"4 copies 4 heads wide pitch", {{4, 100}}, 4, 50, {{4, 100}, {1, 0}}},
      {"4 copies 4 heads halved", {{4, 30}}, 4, 50, {{2, 60}, {1, 0}}},
      {"3 copies 4 heads halved to one", {{3, 20}}, 4, 50, {{1, 0}}},
      {"9 copies 4 heads", {{9, 60}}, 4, 50, {{4, 120}, {1, 0}}},
      {"10 copies 3 heads leftover", {{10, 60}}, 3, 50, {{3, 180}, {1, 0}}},
      {"11 copies 4 heads leftover 3", {{11, 60}}, 4, 50, {{4, 120}, {3, 60}, {1, 0}}},
      {"first entry dropped", {{6, 10}}, 2, 35, {{1, 0}}},
      {"halved first, leftover dropped", {{7, 10}}, 4, 15, {{2, 20}, {1, 0}}},
      {"rows and closing", {{4, 100}, {2, 100}, {1, 0}}, 4, 50, {{4, 100}, {2, 100}, {1, 0}}},
      {"no rows", {}, 3, 50, {{1, 0}}},
      // The copies left over lie at the row's end one pitch apart: their
      // entry's heads stand on them, or it is dropped.
      {"12 copies 5 heads leftover dropped", {{12, 100}}, 5, 300, {{2, 400}, {1, 0}}},
      {"20 copies 7 heads leftover dropped", {{20, 100}}, 7, 300, {{3, 400}, {1, 0}}},
      {"14 copies 5 heads leftover dropped", {{14, 100}}, 5, 300, {{2, 400}, {1, 0}}},
      {"9 copies 5 heads leftover at twice the pitch", {{9, 100}}, 5, 200, {{2, 200}, {2, 200}, {1, 0}}},
  };
  for (const Case& c : cases) {
    const std::vector<HeadEntry> got = divide_heads(c.rows, c.heads, c.min_dist);
    EXPECT_EQ(got, c.expect) << c.what;
    // Every list ends in one head (it cuts what the others leave), and no
    // entry of more heads breaks the minimum distance or has more heads
    // than there are.
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().heads, 1) << c.what;
    for (const HeadEntry& e : got) {
      EXPECT_LE(e.heads, std::max(1, c.heads)) << c.what;
      if (e.heads > 1) {
        EXPECT_GE(e.distance, c.min_dist) << c.what;
        // Its heads stand on copies of one row: the distance is a whole
        // number of pitches and the last head still on the row.
        bool on_row = false;
        // An entry does not say which row it came from, so it is enough that one row fits it.
        for (const CopyRow& r : c.rows) {
          // A closing row has pitch 0 and would lead to a division by zero.
          if (!(r.pitch > 0)) continue;
          const float steps = e.distance / r.pitch;
          // The quotient is a float, so it is compared with the nearest whole number within a
          // small margin. For 4 heads at 120 on 9 copies of pitch 60 there are 2 steps, and the
          // last head stands 3 * 2 = 6 pitches from the first, within the 8 that the row has.
          on_row |= std::fabs(steps - std::round(steps)) < 1e-4f &&
                    (e.heads - 1) * int(std::lround(steps)) <= r.copies - 1;
        }
        EXPECT_TRUE(on_row) << c.what << ": " << e.heads << " heads at " << e.distance;
      }
    }
  }
}

}  // namespace
