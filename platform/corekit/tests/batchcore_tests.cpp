// The core's share of a batch run: heads and head entries handed between
// the batch, nesting and cutting modules, the cut's outcome, the offset
// enlargement, the one semi-automatic flag, and the resumption of a stopped
// run when the Nest or Cut module is left for the batch module.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "corekit.h"
#include "testsupport.h"

namespace {

// The core keeps its run state behind free functions, so what one test sets is still there for the
// next. The fixture clears it on both sides of a test, which also covers a test left early by a
// failed ASSERT.
class BatchCore : public ::testing::Test {
 protected:
  void SetUp() override { clean(); }
  void TearDown() override { clean(); }
  static void clean() {
    reset_oto();
    set_semi(0);
    ao_init_table();
    krn_set_not_cut_counter(nullptr);
    // Mode 1 counts afresh and keeps the result. It comes after the counter is taken away, so the
    // count kept by the last test goes and mode 0 starts from 0 again.
    iscut(1, nullptr);
    vxtest::host().answers.clear();
    vxtest::host().shown.clear();
  }
};

}  // namespace

TEST_F(BatchCore, AutoinfAnswersTheRunInForceOnlyWhileARunIsOn) {
  const int heads[4] = {3, 1, 6000, 250};
  krn_set_au_list(u"NIGHT");
  // Compared with the second call further down, this shows where the arguments come back: the
  // first as the third word (0, later 1), the third as the fifth (2, later 0), the fourth as the
  // fourth (1, later 0). The first two words come from heads.
  set_autoinf(0, 1, 2, 1, 1, heads);
  wchar16 text[70] = {0};
  // The 9s stand for "not written". The 0 expected below therefore shows that autoinf clears the
  // heads word even when it answers that no run is on.
  int w[6] = {9, 9, 9, 9, 9, 9};
  EXPECT_EQ(autoinf(text, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5]), 0) << "no run on";
  EXPECT_EQ(w[0], 0);
  krn_set_auto_run(1);
  EXPECT_EQ(autoinf(text, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5]), 1);
  EXPECT_EQ(std::u16string(text), u"NIGHT");
  // Heads, division kind, auto remnants, auto printouts (the print module
  // reads the fourth word), run mode, view.
  EXPECT_EQ((std::vector<int>{w, w + 6}), (std::vector<int>{3, 1, 0, 1, 2, 1}));
  set_autoinf(1, 1, 0, 0, 1, heads);
  autoinf(text, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5]);
  EXPECT_EQ((std::vector<int>{w, w + 6}), (std::vector<int>{3, 1, 1, 0, 0, 1}));
  // The head search lowers the heads of the next nest.
  set_au_hed(2);
  autoinf(text, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5]);
  // The lowered value replaces the 3 handed over in heads[0] without another set_autoinf.
  EXPECT_EQ(w[0], 2);
  set_au_hed(0);
  EXPECT_EQ(get_au_hed(), 1) << "never fewer than one head";
  reset_oto();
  EXPECT_EQ(otordf(nullptr, nullptr), 0) << "the run's end switches the automatic run off";
  EXPECT_EQ(get_au_hed(), 1);
}

TEST_F(BatchCore, HeadEntriesReachTheCutAsGiven) {
  struct Case {
    const char* what;
    int count;
    std::vector<int> heads;
    std::vector<float> distances;
    int want_count;
    std::vector<int> want_heads;
    std::vector<float> want_distances;
  };
  const std::vector<Case> cases = {
      {"two heads then one", 2, {2, 1}, {480.f, 0.f}, 2, {2, 1}, {480.f, 0.f}},
      {"kind 2 rows", 3, {3, 2, 1}, {200.f, 400.f, 0.f}, 3, {3, 2, 1}, {200.f, 400.f, 0.f}},
      {"heads below 1 become 1, bad distances 0", 2, {0, -4}, {-3.f, std::numeric_limits<float>::quiet_NaN()}, 2,
       {1, 1}, {0.f, 0.f}},
      {"no entries", 0, {}, {}, 0, {}, {}},
      {"a negative count is none", -5, {}, {}, 0, {}, {}},
  };
  for (const Case& c : cases) {
    // For the rows without entries data() may be null and must not be read through, so the counts
    // 0 and -5 have to be sorted out before the arrays are touched.
    set_for_otoord(1, c.count, c.heads.data(), c.distances.data(), u"JOB", u"JOB01");
    int kind = -1;
    int heads[KRN_OTO_ENTRIES] = {};
    float d[KRN_OTO_ENTRIES] = {};
    const int n = get_for_otoord(&kind, KRN_OTO_ENTRIES, heads, d);
    // The count must be right before the checks go on, because heads + n and d + n below are built
    // from it.
    ASSERT_EQ(n, c.want_count) << c.what;
    EXPECT_EQ(kind, 1) << c.what;
    EXPECT_EQ(std::vector<int>(heads, heads + n), c.want_heads) << c.what;
    EXPECT_EQ(std::vector<float>(d, d + n), c.want_distances) << c.what;
  }
  // More entries than the room: the first ones are kept; a small cap copies
  // only that many.
  std::vector<int> many(40, 2);
  std::vector<float> dist(40, 100.f);
  set_for_otoord(2, 40, many.data(), dist.data(), u"", u"");
  // Null outputs are allowed, and the answer is then just the count kept. The 40 entries given
  // come back as KRN_OTO_ENTRIES.
  EXPECT_EQ(get_for_otoord(nullptr, KRN_OTO_ENTRIES, nullptr, nullptr), KRN_OTO_ENTRIES);
  int two[2] = {};
  // The cap bounds the answer as well as the copy: with room for two, the answer is 2 although
  // more entries are kept. A caller can use the answer directly as the length of its array.
  EXPECT_EQ(get_for_otoord(nullptr, 2, two, nullptr), 2);
  fre_oto();
  EXPECT_EQ(get_for_otoord(nullptr, KRN_OTO_ENTRIES, nullptr, nullptr), 0) << "freed with the run's data";
}

TEST_F(BatchCore, TheNestSummaryIsReadAsRows) {
  const int ints[32] = {4, 2, 1};
  const float floats[32] = {120.f, 300.f, 0.f};
  after_nest(3, ints, floats);
  int n = -1, heads[KRN_OTO_ENTRIES] = {};
  float pitch[KRN_OTO_ENTRIES] = {};
  get_after_nest(&n, heads, pitch);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(std::vector<int>(heads, heads + 4), (std::vector<int>{4, 2, 1, 0}));
  EXPECT_EQ(std::vector<float>(pitch, pitch + 3), (std::vector<float>{120.f, 300.f, 0.f}));
  // The count 99 goes far beyond the 32 elements behind ints and floats, so after_nest has to hold
  // the count to its room before it copies, not afterwards.
  after_nest(99, ints, floats);
  get_after_nest(&n, nullptr, nullptr);
  EXPECT_EQ(n, KRN_OTO_ENTRIES) << "a count past the room is held to it";
  fre_oto();
  get_after_nest(&n, heads, pitch);
  EXPECT_EQ(n, 0);
}

TEST_F(BatchCore, CutOutcomeNotCutCountAndErrorList) {
  // A static needs no capture, so the lambda below still converts to a plain function pointer. It
  // also outlives the test body, and the counter stays registered until TearDown.
  static int left = 0;
  krn_set_not_cut_counter([] { return left; });
  left = 3;
  int n = -1;
  // The counter would answer 3 by now, but mode 0 does not ask it. The first count is taken by the
  // mode 1 call that follows.
  EXPECT_EQ(iscut(0, &n), 0) << "nothing counted yet";
  EXPECT_EQ(iscut(1, &n), 3);
  EXPECT_EQ(n, 3);
  left = 0;
  EXPECT_EQ(iscut(0, &n), 3) << "mode 0 answers the count kept";
  EXPECT_EQ(iscut(1, nullptr), 0);

  // The outcome is kept as -1 or 0, not as the number given: -7 reads back as -1, and a positive 1
  // as 0.
  set_otocut_er(-7);
  EXPECT_EQ(get_otocut_er(), -1);
  set_otocut_er(1);
  EXPECT_EQ(get_otocut_er(), 0);

  struct Case {
    bool batch;
    int errors, bits, want;
  };
  // Failed contours alone let the run enlarge the offsets; a stopped cut
  // or refused leads fail it, but only in a batch run.
  for (const Case& c : std::vector<Case>{{true, 2, 48, 0}, {true, 0, 1, 1}, {true, 5, 1 | 16, 1}, {false, 0, 1, 0},
                                         {true, 0, 0, 0}}) {
    krn_set_auto_run(c.batch ? 1 : 0);
    // In a batch run bit 1 decides. The value 48 is 16 | 32 and lacks it, so two errors still
    // answer 0; 1 | 16 has it and answers 1. The same bit answers 0 when no batch run is on, so
    // krn_set_auto_run has to come first in each round.
    EXPECT_EQ(list_of_ers(1, 0, 0, c.errors, c.bits), c.want) << c.batch << " " << c.errors << " " << c.bits;
  }
  set_otocut_er(-1);
  reset_oto();
  EXPECT_EQ(get_otocut_er(), 0) << "the run's end clears the outcome";
}

TEST_F(BatchCore, OffsetsGrowByOneMillimetreAtMostFourTimes) {
  // The caller owns all four values and hands them back at each step. At count 0 the offset is
  // taken over into first, and a limit of 0 gives the four steps seen here: 2.5 becomes 3.5, 4.5,
  // 5.5 and 6.5, and the fifth call answers 0.
  int count = 0, limit = 0;
  float first = 0, offset = 2.5f;
  std::vector<float> seen;
  while (inc_offs(&count, &first, &limit, &offset) > 0) seen.push_back(offset);
  EXPECT_EQ(seen, (std::vector<float>{3.5f, 4.5f, 5.5f, 6.5f}));
  EXPECT_EQ(count, 4);
  EXPECT_FLOAT_EQ(first, 2.5f) << "the order's own offset is kept";
  EXPECT_FLOAT_EQ(offset, 2.5f) << "no further step: the first offset again";
  // A limit of its own; a new order starts again at count 0.
  count = 0, limit = 2, offset = 1.0f;
  // Count 0 is what marks the new order: first still holds 2.5 from the order before, yet the
  // steps run from 1.0 to 2.0 and 3.0. The third call meets the limit of 2 and answers 0.
  EXPECT_EQ(inc_offs(&count, &first, &limit, &offset), 1);
  EXPECT_EQ(inc_offs(&count, &first, &limit, &offset), 1);
  EXPECT_FLOAT_EQ(offset, 3.0f);
  EXPECT_EQ(inc_offs(&count, &first, &limit, &offset), 0);
  EXPECT_EQ(inc_offs(nullptr, &first, &limit, &offset), 0) << "missing arguments refused";
}

TEST_F(BatchCore, OneSemiAutomaticFlagAndItsQuestion) {
  EXPECT_EQ(get_semi(), 0);
  set_semi(5);
  // The flag is held as 0 or 1, so the 5 reads back as 1.
  EXPECT_EQ(get_semi(), 1);
  EXPECT_EQ(n_reset_semi(1), 1);
  EXPECT_EQ(get_semi(), 0);
  EXPECT_EQ(n_reset_semi(0), 0);

  // The line a module shows at a stop follows the step the run stopped
  // after; the step goes with the flag.
  struct Line {
    int step, module;
    long message;
  };
  for (const Line& l : std::vector<Line>{{2107, 2107, 120100}, {2107, 2108, 120101}, {2108, 2108, 120102},
                                         {0, 2108, 17491}, {2109, 2108, 17491}}) {
    set_semi(1);
    // The step is set anew in each round, so the row with step 0 is not answered from the step of
    // the row before it. Steps 0 and 2109 have no line of their own and share message 17491.
    set_semi_step(l.step);
    EXPECT_EQ(semi_stop_message(l.module), l.message) << l.step << " " << l.module;
  }
  set_semi_step(2108);
  set_semi(0);
  EXPECT_EQ(get_semi_step(), 0);
  set_semi(1);
  EXPECT_EQ(get_semi_step(), 0) << "a new stop does not take the last one's step";
  set_semi_step(2107);
  // Clearing through n_reset_semi drops the step too, just as set_semi(0) does above, so neither
  // way of ending a stop leaves a step behind for the next one.
  n_reset_semi(0);
  EXPECT_EQ(get_semi_step(), 0);

  // Yes stops to edit, No goes on, Cancel ends the run.
  struct Case {
    int after, answer, want;
  };
  for (const Case& c : std::vector<Case>{{0, 1, 1}, {0, 0, 0}, {0, -1, -1}, {1, 1, 1}, {1, 0, 0}, {1, -1, -1}}) {
    // The answer is laid ready before the question is asked, and the texts shown are cleared so
    // that the check below sees this round's question. The answer comes back unchanged for both
    // values of after.
    vxtest::host().answers = {c.answer};
    vxtest::host().shown.clear();
    EXPECT_EQ(GetModifyNestCut(c.after), c.want) << c.after << " " << c.answer;
    // This must stop the test on failure, because back() on an empty container is undefined.
    ASSERT_FALSE(vxtest::host().shown.empty());
    EXPECT_FALSE(vxtest::host().shown.back().text.empty()) << "the question has a text";
  }
}

namespace {

std::vector<std::string> g_calls;
int g_resume_answer = 2115;
// Stands in for the batch engine: it notes the list name it was called with and writes the module
// where the run stops next. The test changes g_resume_answer from row to row to play the different
// outcomes.
void resume_run(const wchar16* list, int* out) {
  g_calls.push_back("resume " + vxtest::u8(list ? list : u""));
  *out = g_resume_answer;
}
void free_run() { g_calls.push_back("free"); }

}  // namespace

TEST_F(BatchCore, CallbacksResumeAStoppedRunOnlyFromNestOrCutToTheBatchModule) {
  krn_init_table();
  krn_add_cb_item(10, free_run);
  ASSERT_NE(utl_get_cb_item(10), nullptr);
  utl_get_cb_item(10)();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"free"}));

  ao_init_table();
  ao_add_cb_item(1, resume_run);
  const int heads[4] = {1, 0, 0, 0};
  krn_set_au_list(u"NIGHT");
  set_autoinf(0, 1, 0, 0, 1, heads);
  struct Case {
    const char* what;
    int semi, from, to, answer, want;
    bool called;
  };
  const std::vector<Case> cases = {
      {"no stop", 0, 2107, 2115, 2115, 0, false},
      {"nest left for the batch module", 1, 2107, 2115, 2115, 0, true},
      {"cut left for the batch module, stops again after the cut", 1, 2108, 2115, 2108, 2108, true},
      {"stops again after the nest", 1, 2108, 2115, 2107, 2107, true},
      {"the run ends without an order", 1, 2108, 2115, 99, 0, true},
      {"another module left", 1, 2109, 2115, 2115, 0, false},
      {"another module entered", 1, 2107, 2101, 2115, 0, false},
  };
  for (const Case& c : cases) {
    g_calls.clear();
    set_semi(c.semi);
    g_resume_answer = c.answer;
    // The answer passes through two filters. The callback runs if a stop is on and module 2107 or
    // 2108 is left for 2115; of what it writes, 2107 and 2108 are handed on, while 2115 and 99
    // become 0, meaning there is no module to stop in.
    EXPECT_EQ(krn_resume_batch_run(c.from, c.to), c.want) << c.what;
    EXPECT_EQ(!g_calls.empty(), c.called) << c.what;
    if (c.called) EXPECT_EQ(g_calls[0], "resume NIGHT") << c.what;
  }
  ao_add_cb_item(1, nullptr);
  // With the stop set and the modules of a row that did call back, the callback taken out of slot
  // 1 is the one thing that differs, so the 0 comes from its absence.
  set_semi(1);
  g_calls.clear();
  EXPECT_EQ(krn_resume_batch_run(2107, 2115), 0) << "no callback registered";
  EXPECT_TRUE(g_calls.empty());
}

// ---------------------------------------------------------------- the list as a run reads it
#include "batchcalls.h"

namespace {

// The model is the same for all parts made here, so two entries of one list must differ in name to
// be taken as different parts.
BatchEntry run_part(const char16_t* name, const char16_t* mat, float th, int q) {
  BatchEntry e;
  e.name = name, e.model = u"M", e.material = mat, e.thickness = th, e.quantity = q, e.index = 0;
  return e;
}

class BatchRunLists : public ::testing::Test {
 protected:
  void SetUp() override { clear_ao_lists(); }
  void TearDown() override {
    clear_ao_lists();
    krn_set_putdet(nullptr);
  }
};

}  // namespace

TEST_F(BatchRunLists, ReadListsGroupsTheSelectionAndNamesTheOrders) {
  AoRunLists out;
  AutordSettings s;
  EXPECT_EQ(read_lists(u"NIGHT", s, &out), -1) << "nothing selected";
  EXPECT_EQ(out.status, 0);
  const BatchEntry a = run_part(u"A", u"ST37", 10, 3), b = run_part(u"B", u"AL", 5, 2),
                   c = run_part(u"C", u"st37", 10.0005f, 1);
  // B is added between A and C on purpose: the groups have to be gathered from entries that do not
  // stand side by side.
  for (const BatchEntry* e : {&a, &b, &c}) ASSERT_GT(add_ao_info(e, AO_RIGHT_PARTS), 0);
  ASSERT_GT(add_def_plate(u"P10", u"ST37", 10, 2, 2000, 1000), 0);
  ASSERT_GT(add_def_plate(u"ANY", u"*", 0, 1, 1000, 500), 0);
  EXPECT_EQ(read_lists(u"../x", s, &out), -1) << "a list name that is no file name";
  s.heads[0] = 3;
  ASSERT_EQ(read_lists(u"NIGHT", s, &out), 0);
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.base, u"NIGHT");
  EXPECT_EQ(out.settings.heads[0], 3) << "the run settings come along";
  EXPECT_EQ(out.part_counts, (std::vector<int>{2, 1})) << "A and C (case, 0.0005) in one group, B alone";
  // The counts are per group, so they may add up to more than the plates selected: two plates give
  // 2 + 1, as ANY is counted twice.
  EXPECT_EQ(out.plate_counts, (std::vector<int>{2, 1})) << "the \"*\" plate serves every group";
  ASSERT_EQ(out.parts.size(), 3u);
  // The parts lie in one row, group after group, and part_counts says where to cut it: the first
  // two are A and C, and B, added second, comes last.
  EXPECT_EQ(out.parts[2].name, u"B");
  // A base name of the settings wins; its ".ORD" is no part of it.
  s.base = u"JOB07.ord";
  read_lists(u"NIGHT", s, &out);
  EXPECT_EQ(out.base, u"JOB07");
  EXPECT_EQ(read_lists(u"NIGHT", s, nullptr), -1);
}

TEST_F(BatchRunLists, ChkFilenameAndFormLists) {
  struct Case {
    const char16_t* list;
    int want;
  };
  for (const Case& c : std::vector<Case>{{u"NIGHT", 1}, {u"", 0}, {u"../up", 0}, {u"a/b", 0}, {u"x.vxo", 0}}) {
    // The X shows that a refusal empties the name buffer instead of leaving the caller's old text
    // in it.
    wchar16 name[70] = {u'X', 0};
    EXPECT_EQ(chk_filename(c.list, name, 1, 0), c.want) << vxtest::u8(c.list);
    EXPECT_EQ(std::u16string(name), c.want ? std::u16string(c.list) : u"") << vxtest::u8(c.list);
  }
  AutordSettings s;
  wchar16 name[70] = {0};
  int count = -1, verify = 5;
  EXPECT_EQ(form_lists(u"NIGHT", name, &s, 2, 1, 1, 0, 1, &verify, &count), 0) << "nothing selected";
  EXPECT_EQ(count, 0);
  const BatchEntry a = run_part(u"A", u"ST37", 10, 3);
  ASSERT_GT(add_ao_info(&a, AO_RIGHT_PARTS), 0);
  ASSERT_GT(add_def_plate(u"P10", u"ST37", 10, 2, 2000, 1000), 0);
  // The selection is filled by now, so the name alone is the reason for the 0.
  EXPECT_EQ(form_lists(u"../x", name, &s, 2, 1, 1, 0, 1, &verify, &count), 0) << "refused name";
  // Mode 7 is held to 2. The single 0 among the numbers comes back as the view, and verify goes
  // from 5 to 0.
  EXPECT_EQ(form_lists(u"NIGHT", name, &s, 7, 1, 1, 0, 1, &verify, &count), 1);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(verify, 0);
  EXPECT_EQ(s.run_mode, 2) << "run modes are 0 to 2";
  EXPECT_EQ(s.remnants, 1);
  EXPECT_EQ(s.view, 0);
  EXPECT_EQ(std::u16string(name), u"NIGHT");
}

TEST_F(BatchRunLists, OrdPutdetGoesThroughTheRegisteredAdding) {
  EXPECT_EQ(ord_putdet(2115, 0, 3, 1), 0) << "no one registered";
  static std::vector<std::vector<int>> calls;
  // The static list outlives the test body, so it is emptied in case the test is run more than
  // once in a process.
  calls.clear();
  krn_set_putdet([](int module, int index, int quantity, int priority) {
    calls.push_back({module, index, quantity, priority});
    return index == 4 ? 0 : 1;
  });
  // 0x1FF & 0xFF is 0xFF, so the adding receives 255 as the priority.
  EXPECT_EQ(ord_putdet(2115, 2, 3, 0x1FF), 1);
  EXPECT_EQ(ord_putdet(2115, 4, 1, 0), 0) << "the adding refused";
  EXPECT_EQ(ord_putdet(2115, -1, 1, 0), 0) << "no index";
  EXPECT_EQ(ord_putdet(2115, 1, 0, 0), 0) << "no quantity";
  EXPECT_EQ(calls, (std::vector<std::vector<int>>{{2115, 2, 3, 0xFF}, {2115, 4, 1, 0}}))
      << "priority in its low byte; refusals before the adding";
}
