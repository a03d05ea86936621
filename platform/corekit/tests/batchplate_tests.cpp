// A remnant turned for a run (check_turn), the report data file opened new
// or for adding, and the single order through the batch service.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "aureport.h"
#include "basekit.h"
#include "batchcalls.h"
#include "corekit.h"
#include "remnorient.h"

namespace {

// A 100 x 300 rectangle standing at (10, 20).
std::vector<float> standing() { return {5, 0, 10, 20, 110, 20, 110, 320, 10, 320, 10, 20}; }

TEST(BatchPlate, CheckTurnLaysTheRemnantAsItsEntryShowsIt) {
  struct Case {
    const char* what;
    std::vector<float> matrix;  // the entry's; empty: no entry
    int mode, want, kind;
    float w, h;  // the box afterwards (from (0, 0) when turned)
  };
  const Case cases[] = {
      {"entry turned a quarter", {0, -1, 1, 0}, 1, 1, 1, 300, 100},
      {"entry as it lies", {1, 0, 0, 1}, 1, 0, 1, 100, 300},
      {"entry turned the other way", {0, 1, -1, 0}, 1, 1, 1, 300, 100},
      {"damaged orientation: laid longer side along x", {2, 0, 0, 7}, 1, 1, 1, 300, 100},
      {"no entry: laid longer side along x", {}, 1, 1, 1, 300, 100},
      {"mode 0 answers only", {0, -1, 1, 0}, 0, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    BatchEntry e;
    if (!c.matrix.empty()) std::copy(c.matrix.begin(), c.matrix.end(), e.matrix);
    std::vector<float> buf = standing();
    int kind = -5;
    EXPECT_EQ(check_turn(c.matrix.empty() ? nullptr : &e, buf.data(), &kind, c.mode), c.want) << c.what;
    EXPECT_EQ(kind, c.kind) << c.what;
    if (c.mode != 1) {
      EXPECT_EQ(buf, standing()) << c.what << ": left alone";
      continue;
    }
    float w = 0, h = 0, x0 = 1e9f, y0 = 1e9f;
    for (int i = 0; i < 5; ++i) {
      x0 = std::min(x0, buf[2 + 2 * i]), y0 = std::min(y0, buf[3 + 2 * i]);
      w = std::max(w, buf[2 + 2 * i]), h = std::max(h, buf[3 + 2 * i]);
    }
    EXPECT_FLOAT_EQ(x0, 0) << c.what;
    EXPECT_FLOAT_EQ(y0, 0) << c.what;
    EXPECT_FLOAT_EQ(w, c.w) << c.what;
    EXPECT_FLOAT_EQ(h, c.h) << c.what;
  }
  // An outline that is no rectangle keeps kind 0; a buffer without points
  // is refused and left alone.
  std::vector<float> l = {6, 0, 0, 0, 300, 0, 300, 100, 100, 100, 100, 200, 0, 0};
  int kind = 1;
  EXPECT_EQ(check_turn(nullptr, l.data(), &kind, 1), 0) << "wider than tall: left as it lies";
  EXPECT_EQ(kind, 0);
  std::vector<float> bad = {1, 0, 5, 5};
  EXPECT_EQ(check_turn(nullptr, bad.data(), &kind, 1), -1);
  EXPECT_EQ(bad, (std::vector<float>{1, 0, 5, 5}));
  EXPECT_EQ(check_turn(nullptr, nullptr, &kind, 1), -1);
}

TEST(BatchPlate, ReportFileOpenedNewOrForAdding) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vexo_aureport";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::u16string path = bk::from_utf8((dir / "LIST.RPP").string());
  rpp::Report r;
  r.notes.push_back(u"old");
  ASSERT_EQ(au_open_new(path, 3, &r), 1);
  EXPECT_EQ(r.groups, 3);
  EXPECT_TRUE(r.notes.empty());
  rpp::Report back;
  ASSERT_EQ(rpp::read_file(path, back), 0) << "the header is on disk at once";
  EXPECT_EQ(back.groups, 3);
  // A record added and written; reopened for adding after a restart, the
  // run's records follow what the file holds.
  r.notes.push_back(u"first");
  ASSERT_TRUE(rpp::write_file(path, r));
  rpp::Report again;
  ASSERT_EQ(au_open_add(path, 9, &again), 1);
  EXPECT_EQ(again, r);
  // Missing or damaged: started afresh, answered 0.
  EXPECT_EQ(au_open_add(bk::from_utf8((dir / "NONE.RPP").string()), 2, &again), 0);
  EXPECT_EQ(again.groups, 2);
  EXPECT_TRUE(again.notes.empty());
  ASSERT_TRUE(bk::write_file_bytes(path, std::string("damaged\r\n")));
  EXPECT_EQ(au_open_add(path, 4, &again), 0);
  EXPECT_EQ(again.groups, 4);
  EXPECT_EQ(au_open_new(u"", 1, &again), 0) << "no path: nothing written";
  std::filesystem::remove_all(dir);
}

int g_group_seen = -1;
void order_service(const wchar16*, int* io) {
  g_group_seen = *io;
  *io = g_group_seen == 1 ? 2107 : 0;
}

TEST(BatchPlate, SingleOrderGoesThroughTheBatchService) {
  ao_init_table();
  EXPECT_EQ(single_order(u"L", 0), -1) << "no service";
  ao_add_cb_item(2, order_service);
  EXPECT_EQ(single_order(u"L", 1), 2107);
  EXPECT_EQ(g_group_seen, 1);
  EXPECT_EQ(single_order(u"L", 0), -1) << "no order made";
  g_group_seen = -1;
  EXPECT_EQ(single_order(u"L", -1), -1);
  EXPECT_EQ(g_group_seen, -1) << "a group below 0 never reaches the engine";
  ao_init_table();
}

}  // namespace
