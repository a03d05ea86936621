// The head search's figures, the trial cut's answer and the stopped run's
// record as text.
#include <gtest/gtest.h>

#include <cmath>

#include "basekit.h"
#include "run_heads.h"
#include "run_state_text.h"

using namespace batchrun;

namespace {

// Feeds hand-made figures to the head search, the trial cut's answer and the run record, with no
// order or nest loaded. The partner tests work on one list of placements: a search from a leading
// copy marks the copies that further heads would take, and the contour length then counts each
// such group once. The record tests start from sample(), turn it into lines and read it back, then
// spoil one line at a time to see the whole record refused.
TEST(RunHeads, NestExtentAndUtilisation) {
  EXPECT_FLOAT_EQ(ao_nest_extent({}).x, 0);
  // The largest x, 300, comes from the second box and the largest y, 130, from the third, so the
  // two must be found separately.
  const NestExtent e = ao_nest_extent({{10, 0, 110, 50}, {120, 20, 300, 80}, {0, 90, 40, 130}});
  EXPECT_FLOAT_EQ(e.x, 300);
  EXPECT_FLOAT_EQ(e.y, 130);
  struct Case {
    const char* what;
    NestExtent extent;
    float height;
    std::vector<PlacedArea> placed;
    float util;
  } cases[] = {
      {"half the box", {200, 100}, 1000, {{50000, false}, {50000, false}}, 50},
      {"the dummy's area is taken off the box", {200, 100}, 1000, {{50000, false}, {100000, true}}, 50},
      {"over the extent's x, not the plate", {100, 100}, 1000, {{100000, false}}, 100},
      {"nothing placed", {0, 0}, 1000, {}, 0},
      {"the dummies fill the box", {100, 100}, 100, {{10000, true}, {5000, false}}, 0},
  };
  // The box is the extent's x times the given height; the extent's y plays no part. With the
  // dummy, 200 x 1000 less 100000 leaves 100000, and the real 50000 is 50 percent of it. In the
  // last case the dummies take all 10000, and the answer must be 0 rather than a division by zero.
  for (const Case& c : cases) EXPECT_NEAR(ao_nest_util(c.extent, c.height, c.placed), c.util, 1e-3) << c.what;
}

TEST(RunHeads, HeadPartnersAndTheOuterContourLength) {
  // Part 0: a column of three copies 100 apart, one copy off by 0.02, a
  // copy of part 1 where the third copy of part 0 would be.
  const std::vector<Placement> p = {{0, 10, 0},     {0, 10, 100}, {0, 10, 200}, {0, 500, 0},
                                    {0, 500.02f, 100}, {1, 700, 0}, {1, 700, 100}};
  const PartnerIndex index(p);
  {
    // One flag per placement, carried from call to call in this block, so the order of the calls
    // below matters.
    std::vector<char> counted(p.size(), 0);
    // Three heads from placement 0 need copies at y 100 and 200. Those two get marked; the leading
    // copy itself does not.
    EXPECT_TRUE(ao_head_partners(p, index, 0, 3, 100, counted));
    EXPECT_EQ(counted, (std::vector<char>{0, 1, 1, 0, 0, 0, 0}));
    EXPECT_FALSE(ao_head_partners(p, index, 0, 2, 100, counted)) << "copies counted are not taken again";
    EXPECT_FALSE(ao_head_partners(p, index, 3, 2, 100, counted)) << "0.02 off in x";
    EXPECT_TRUE(ao_head_partners(p, index, 5, 2, 100, counted));
    EXPECT_FALSE(ao_head_partners(p, index, 1, 2, 100, counted)) << "only later placements";
  }
  {
    std::vector<char> counted(p.size(), 0);
    // The copies at y 100 and 200 exist and only the one at 300 is missing, so a search that
    // marked as it went would leave two flags set.
    EXPECT_FALSE(ao_head_partners(p, index, 0, 4, 100, counted)) << "a fourth copy is missing";
    EXPECT_EQ(counted, std::vector<char>(p.size(), 0)) << "nothing marked when not all are found";
  }
  // The two parts' lengths differ a hundredfold, so a wrong sum shows which part was grouped
  // wrongly.
  const auto per = [](int part) { return part == 0 ? 10.0f : 1000.0f; };
  const auto dist = [](int) { return 100.0f; };
  struct Case {
    int heads;
    float length;
  } cases[] = {
      // One head: every copy once.
      {1, 5 * 10 + 2 * 1000},
      // Two heads: (0,1), (2 alone), 3, 4, (5,6).
      {2, 4 * 10 + 1000},
      // Three heads: 0 with 1 and 2 for three heads; 3, 4 alone; 5 with 6 for two.
      {3, 3 * 10 + 1000},
  };
  // The sums are 2050, 1040 and 1030. With three heads placement 5 finds no copy at y 200, so it
  // falls back to two heads with 6 and the pair counts 1000 once.
  for (const Case& c : cases) EXPECT_FLOAT_EQ(ao_heads_length(p, c.heads, dist, per), c.length) << c.heads;
}

TEST(RunHeads, ManyPlacementsStayNearLinear) {
  // 20,000 copies in columns of four: the index finds each partner in its
  // cells (an all-pairs search would take minutes under the sanitizers).
  std::vector<Placement> p;
  // Neighbouring columns differ in x and in part number, so partners can be found only within a
  // column.
  for (int c = 0; c < 5000; ++c)
    for (int k = 0; k < 4; ++k) p.push_back({c % 3, float(c) * 7.5f, float(k) * 250});
  // Each column of four counts its length of 1 once, which gives 5000; every partner missed would
  // add to the sum.
  EXPECT_FLOAT_EQ(ao_heads_length(p, 4, [](int) { return 250.0f; }, [](int) { return 1.0f; }), 5000);
}

TEST(RunHeads, TrialCutAnswers) {
  struct Case {
    int result, errors, failures, not_cut, inc;
    int answer;
    bool asked;
  } cases[] = {
      {0, 0, 0, 0, 1, 0, false},  {-1, 0, 0, 0, 1, -3, false}, {0, 2, 0, 0, 1, -3, false},
      {0, 0, 1, 3, 1, -3, false}, {0, 0, 0, 3, 1, -2, true},   {0, 0, 0, 3, 0, -1, true},
  };
  // An error, a failure or a negative result gives -3 without the question, even with copies left
  // uncut. Only a clean cut that leaves copies asks, and the reply chooses between -2 for 1 and -1
  // for 0.
  for (const Case& c : cases) {
    bool asked = false;
    EXPECT_EQ(ao_trial_cut_answer(c.result, c.errors, c.failures, c.not_cut,
                                  [&] {
                                    asked = true;
                                    return c.inc;
                                  }),
              c.answer);
    EXPECT_EQ(asked, c.asked);
  }
}

// The number rows in the damage table below repeat these figures with one of them spoiled. Change
// both together, or a row may be refused for another reason than the one it names.
runstate::RunState sample() {
  runstate::RunState s;
  s.list = u"NIGHT", s.order = u"NIGHT03", s.stem = u"NIGHT", s.first = 1;
  s.post = u"ESSI", s.machine = u"PLASMA", s.material = u"STEEL", s.thickness = 10;
  s.counter = 4, s.group = 1, s.part_cursor = 3, s.plate_base = 2, s.plate_cursor = 3, s.plate_uses = 1;
  s.plate_quantity = 3, s.mode = 0, s.heads = 2, s.saved_heads = 2, s.resume = 2108, s.stop_after_cut = 1;
  s.trials = {{78.5f, 12000, 0, 3}, {70, 11000, 1, 2}};
  return s;
}

TEST(RunState, RecordRoundTripAndDamagedRecords) {
  const runstate::RunState s = sample();
  // The record follows the list's own END, so the reader has to look beyond it.
  std::u16string text = u"VEXO5 AUTORD\t1\r\nNIGHT\r\nEND\r\n";
  for (const std::u16string& l : runstate::to_lines(s)) text += l + u"\r\n";
  runstate::RunState back;
  ASSERT_EQ(runstate::parse_text(text, back), 0);
  EXPECT_EQ(back, s);
  // A text without a record answers -1, while a damaged record answers 1.
  EXPECT_EQ(runstate::parse_text(u"VEXO5 AUTORD\t1\r\nEND\r\n", back), -1) << "no record";
  // Each damage refuses the record whole.
  struct Case {
    const char* what;
    int line;            // line of the block to replace (from 0)
    std::u16string with;
  } cases[] = {
      {"newer version", 0, u"RUN\t2"},
      {"list with a separator", 1, u"../x"},
      {"order with a separator", 2, u"a/b"},
      {"empty stem", 3, u""},
      {"a control character", 4, u"ES\x01SI"},
      {"too few numbers", 7, u"1 2 3"},
      {"resume step unknown", 7, u"1 4 1 3 2 3 1 3 0 0 1 2 2 2109 1 0 0 0 -1 0 1 0 0 0 1 0 0 10"},
      {"negative cursor", 7, u"1 4 1 -1 2 3 1 3 0 0 1 2 2 2108 1 0 0 0 -1 0 1 0 0 0 1 0 0 10"},
      {"plate cursor before its group", 7, u"1 4 1 3 2 1 1 3 0 0 1 2 2 2108 1 0 0 0 -1 0 1 0 0 0 1 0 0 10"},
      {"no heads", 7, u"1 4 1 3 2 3 1 3 0 0 1 0 2 2108 1 0 0 0 -1 0 1 0 0 0 1 0 0 10"},
      {"a flag of 2", 7, u"1 4 1 3 2 3 1 3 0 0 2 2 2 2108 1 0 0 0 -1 0 1 0 0 0 1 0 0 10"},
      {"a fraction", 7, u"1 4.5 1 3 2 3 1 3 0 0 1 2 2 2108 1 0 0 0 -1 0 1 0 0 0 1 0 0 10"},
      {"not a number", 7, u"1 4 1 3 2 3 1 3 0 0 1 2 2 2108 1 0 0 0 -1 0 1 0 0 0 1 0 0 nan"},
      {"too many trials", 8, u"TRIALS 100"},
      {"more trials than rows", 8, u"TRIALS 3"},
      {"a trial of 0 heads", 9, u"78.5 12000 0 0"},
      {"end marker missing", 11, u"END"},
  };
  const std::vector<std::u16string> good = runstate::to_lines(s);
  // The table replaces lines by fixed position, so a change in the record's layout must stop the
  // test here.
  ASSERT_EQ(good.size(), 12u);
  for (const Case& c : cases) {
    std::vector<std::u16string> lines = good;
    lines[size_t(c.line)] = c.with;
    runstate::RunState out = sample();
    // 99 differs from the sample's counter of 4, so a parse that fills its output before it
    // refuses would show.
    out.counter = 99;
    EXPECT_EQ(runstate::parse(lines, out), 1) << c.what;
    EXPECT_EQ(out.counter, 99) << c.what << ": the output stays";
  }
  std::vector<std::u16string> cut = good;
  // The eleven lines left are all valid; only the end marker tells that the record was cut short.
  cut.pop_back();
  EXPECT_EQ(runstate::parse(cut, back), 1) << "truncated";
}

}  // namespace
