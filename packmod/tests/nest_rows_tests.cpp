// Rows of equal copies: read from placements, and handed to the batch by a
// batch nest whose heads divide the rows among them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "corekit.h"
#include "nest_rows.h"
#include "nest_test_util.h"
#include "nestmod.h"
#include "ordflat.h"
#include "oto_nest.h"

using nestmod::CopyPlace;
using nestmod::CopyRun;

namespace {

int total(const std::vector<CopyRun>& rows) {
  int n = 0;
  for (const CopyRun& r : rows) n += r.copies;
  return n;
}

TEST(NestRows, RowsOfEqualCopiesInPlacements) {
  // A grid of cols x rows copies at pitch (px, py), the last `missing` of
  // the last column left out.
  auto grid = [](int cols, int rows, float px, float py, int missing) {
    std::vector<CopyPlace> v;
    for (int c = 0; c < cols; ++c)
      for (int r = 0; r < rows; ++r)
        if (c < cols - 1 || r < rows - missing) v.push_back(CopyPlace{0, 0, 0, 10 + c * px, 10 + r * py});
    return v;
  };
  struct Case {
    const char* name;
    std::vector<CopyPlace> places;
    int in_rows;                    // copies that lie in rows
    std::vector<CopyRun> configs;  // distinct (copies, pitch), most copies first
  };
  std::vector<Case> cases = {
      {"7 x 7 less one", grid(7, 7, 70, 52.5f, 1), 48, {{7, 52.5f}, {6, 52.5f}}},
      {"one copy", grid(1, 1, 70, 50, 0), 0, {}},
      {"one row across", grid(5, 1, 70, 50, 0), 0, {}},
      {"x within 0.01 joins", {{0, 0, 0, 10, 0}, {0, 0, 0, 10.006f, 50}, {0, 0, 0, 9.997f, 100}}, 3, {{3, 50}}},
      {"x off by 0.05 splits", {{0, 0, 0, 10, 0}, {0, 0, 0, 10.05f, 50}, {0, 0, 0, 10, 100}}, 2, {{2, 100}}},
      {"other parts, turns and mirrors are not equal copies",
       {{0, 0, 0, 10, 0}, {1, 0, 0, 10, 50}, {0, 0, 1.5708f, 10, 100}, {0, 1, 0, 10, 150}},
       0,
       {}},
      {"a whole turn is none", {{0, 0, 0, 10, 0}, {0, 0, 6.2831853f, 10, 40}, {0, 0, -6.2831853f, 10, 80}}, 3, {{3, 40}}},
      {"a changed pitch starts a new row",
       {{0, 0, 0, 10, 0}, {0, 0, 0, 10, 40}, {0, 0, 0, 10, 80}, {0, 0, 0, 10, 150}, {0, 0, 0, 10, 200}},
       5,
       {{3, 40}, {2, 50}}},
      {"pitch within 0.01 holds", {{0, 0, 0, 10, 0}, {0, 0, 0, 10, 40.004f}, {0, 0, 0, 10, 80}}, 3, {{3, 40}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<CopyRun> rows = nestmod::copy_rows(c.places);
    EXPECT_EQ(total(rows), c.in_rows);
    for (const CopyRun& r : rows) EXPECT_GE(r.copies, 2);
    const std::vector<CopyRun> conf = nestmod::row_configurations(rows, 32);
    ASSERT_EQ(conf.size(), c.configs.size());
    for (size_t i = 0; i < conf.size(); ++i) {
      EXPECT_EQ(conf[i].copies, c.configs[i].copies) << i;
      EXPECT_NEAR(conf[i].pitch, c.configs[i].pitch, 0.01f) << i;
    }
  }
  // Many distinct rows keep the cap.
  std::vector<CopyRun> many;
  for (int i = 0; i < 50; ++i) many.push_back({2 + i, 40});
  EXPECT_EQ(nestmod::row_configurations(many, 32).size(), 32u);
  EXPECT_EQ(nestmod::row_configurations(many, 32)[0].copies, 51);
}

int g_heads = 1, g_division = 0;
int batch_info(wchar16*, int* w1, int* w2, int*, int*, int*, int*) {
  *w1 = g_heads;
  *w2 = g_division;
  return 1;
}

class NestRowsBatch : public nesttest::NestOrderTest {
 protected:
  void SetUp() override {
    NestOrderTest::SetUp();
    packmod::oto_callbacks() = packmod::OtoCallbacks{};
    packmod::oto_callbacks().save = [] {};
    packmod::oto_callbacks().draw = false;
    ord_set_nesheds(1);
    ord_set_nesplt(1);
    const float x[5] = {0, 1500, 1500, 0, 0}, y[5] = {0, 0, 1000, 1000, 0};
    ord_setopl(x, y, 5);
    ord_set_offplt(10);
    ord_set_offdrv(5);
    ord_addplt(5, 2107);
    KrnBatchHooks h{};
    h.autoinf = batch_info;
    krn_set_batch_hooks(&h);
    after_nest(0, nullptr, nullptr);
  }
  void TearDown() override {
    krn_set_auto_run(0);
    KrnBatchHooks none{};
    krn_set_batch_hooks(&none);
    after_nest(0, nullptr, nullptr);
    packmod::oto_callbacks() = packmod::OtoCallbacks{};
    NestOrderTest::TearDown();
  }
};

TEST_F(NestRowsBatch, DivisionTwoWithHeadsHandsTheRowsOfTheKeptLayout) {
  // 48 copies of a small rectangle: the kept layout stands in columns of
  // equal copies; with 3 heads and division 2 the batch gets them as rows.
  const int u = add_part({nesttest::square_pts(0, 0, 60, 40)});
  ord_set_numpa(u - 1, 48);
  ord_set_numups(u - 1, 48);
  g_heads = 3, g_division = 2;
  krn_set_auto_run(1);
  nestmod::NestAutoNest();
  krn_set_auto_run(0);
  ASSERT_EQ(ord_inq_nparts(), 48);
  EXPECT_EQ(ord_numups(u - 1), 0);
  int ints[32] = {};
  float floats[32] = {};
  const int n = krn_get_nest_summary(ints, floats);
  ASSERT_GE(n, 1) << "rows of equal copies reach the batch";
  // The summary names the row configurations of the placements: each row
  // of the layout is one of them, and the rows hold every copy at most once.
  const std::vector<CopyRun> rows = nestmod::order_copy_rows();
  if (getenv("ROWS_DUMP")) {
    for (int i = 0; i < n; ++i) printf("summary %d at %.3f\n", ints[i], floats[i]);
    for (const CopyRun& r : rows) printf("row %d at %.3f\n", r.copies, r.pitch);
    for (int i = 0; i < ord_inq_nparts(); ++i) printf("place %d %.3f %.3f %.1f\n", ord_inq_locin(i), ord_xin(i), ord_yin(i), ord_get_angin(i));
  }
  EXPECT_GT(total(rows), 24);
  EXPECT_LE(total(rows), 48);
  for (const CopyRun& r : rows) {
    bool named = false;
    for (int i = 0; i < n; ++i) named |= ints[i] == r.copies && std::fabs(floats[i] - r.pitch) <= 0.01f;
    EXPECT_TRUE(named) << r.copies << " at " << r.pitch;
  }
  for (int i = 0; i < n; ++i) {
    EXPECT_GE(ints[i], 2);
    EXPECT_GE(floats[i], 40.f) << "at least the part's height apart";
  }
}

TEST_F(NestRowsBatch, OtherDivisionsAndOneHeadKeepTheEnginesProposals) {
  struct Case {
    int heads, division;
  };
  for (const Case c : {Case{1, 2}, Case{3, 0}, Case{3, 1}}) {
    SCOPED_TRACE(testing::Message() << c.heads << " heads, division " << c.division);
    for (int i = ord_inq_nparts() - 1; i >= 0; --i) cut_linest(0, i);
    if (ord_inq_npart() == 0) add_part({nesttest::square_pts(0, 0, 60, 40)});
    ord_set_numpa(0, 48);
    ord_set_numups(0, 48);
    after_nest(0, nullptr, nullptr);
    g_heads = c.heads, g_division = c.division;
    krn_set_auto_run(1);
    nestmod::NestAutoNest();
    krn_set_auto_run(0);
    int ints[32] = {};
    float floats[32] = {};
    const packmod::OtoSummary& s = packmod::oto_last_summary();
    ASSERT_EQ(krn_get_nest_summary(ints, floats), s.pairs);
    for (int i = 0; i < s.pairs; ++i) EXPECT_EQ(ints[i], s.heads[i]) << i;
  }
}

}  // namespace
