// The batch run's report data file, its text report, and the commit journal
// (a child process killed at every step of a commit, then the commit
// finished on re-entry: all or nothing).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "basekit.h"
#include "batchrun_journal.h"
#include "batchrun_report.h"
#include "testsupport.h"

namespace fs = std::filesystem;

namespace {

// The process id in the name keeps test programs that run side by side apart. What a former run
// left under the same name is removed first, so a test starts from an empty directory. The caller
// removes it at the end.
fs::path temp_dir(const char* what) {
  fs::path d = fs::temp_directory_path() / (std::string("batchrun_") + what + "_" + std::to_string(::getpid()));
  fs::remove_all(d);
  fs::create_directories(d);
  return d;
}
std::u16string wide(const fs::path& p) { return bk::from_utf8(p.string()); }

// Sample shared by several tests. JOB01 and JOB02 are 10 and 10.0005 thick and so fall into one
// block. JOB03 has status 101 and 2 parts not nested, which is what raises the missing flag in
// shown_orders. Changing a value here changes the golden text too.
rpp::Report three_orders() {
  rpp::Report r;
  r.groups = 2;
  r.orders = {
      {u"JOB01", u"ST37", 3000, 1500, 0, 10, 0, 0, 12, 0, 71.25f},
      {u"JOB02", u"ST37", 2000, 1000, 1, 10.0005f, 0, 0, 5, 1, 40.5f},
      {u"JOB03", u"AL", 3000, 1500, 0, 3, 101, 2, 4, 0, 33.0f},
  };
  r.not_nested = {{u"FLANGE", u"AL", u"PUMP", 3, 210.5f, 100, 2, 2}};
  r.notes = {u"Not enough plates for group 2 (AL 3.00)"};
  return r;
}

TEST(BatchReport, GoldenFileAndReadBack) {
  const rpp::Report r = three_orders();
  const std::u16string text = rpp::to_text(r);
  // The second line is the number of groups (2), not of orders (3): the text holds no order count,
  // and the line @@@@@ ends the orders. Widths are fixed, 5 places for each plate size and 10 with
  // 4 decimals for the thickness, so 10.0005 comes back unrounded.
  const std::string golden =
      "Autoorder Report\r\n2\r\n"
      "JOB01\r\nST37\r\n 3000x 1500\r\n0\r\n   10.0000\r\n0\r\n0  Not nested\r\n12   Cut\r\n0   Not cut\r\n71.25\r\n"
      "JOB02\r\nST37\r\n 2000x 1000\r\n1\r\n   10.0005\r\n0\r\n0  Not nested\r\n5   Cut\r\n1   Not cut\r\n40.50\r\n"
      "JOB03\r\nAL\r\n 3000x 1500\r\n0\r\n    3.0000\r\n101\r\n2  Not nested\r\n4   Cut\r\n0   Not cut\r\n33.00\r\n"
      "@@@@@\r\n1\r\nFLANGE\r\nAL\r\nPUMP\r\n3.000000\r\n210.5 100.0\r\n2 2\r\n"
      "NOTES\r\n1\r\nNot enough plates for group 2 (AL 3.00)\r\n";
  EXPECT_EQ(bk::to_utf8(text), golden);

  const fs::path d = temp_dir("golden");
  const std::u16string path = wide(d / "L.RPP");
  ASSERT_TRUE(rpp::write_file(path, r));
  // UTF-16LE with a byte-order mark.
  std::ifstream f(d / "L.RPP", std::ios::binary);
  char bom[2];
  f.read(bom, 2);
  EXPECT_EQ(uint8_t(bom[0]), 0xFF);
  EXPECT_EQ(uint8_t(bom[1]), 0xFE);
  rpp::Report back;
  ASSERT_EQ(rpp::read_file(path, back), 0);
  EXPECT_EQ(back.orders.size(), 3u);
  EXPECT_EQ(back.orders[2].status, 101);
  EXPECT_EQ(back.not_nested, r.not_nested);
  EXPECT_EQ(back.notes, r.notes);
  // The temporary file must not be left beside the finished one.
  EXPECT_FALSE(fs::exists(d / "L.RPP_TEMP"));
  // A file that is not there gives -1, which keeps it apart from 1, the answer for text that is
  // refused.
  EXPECT_EQ(rpp::read_file(wide(d / "NONE.RPP"), back), -1);
  fs::remove_all(d);
}

TEST(BatchReport, WriterWidthsAreWhatTheReaderTakes) {
  rpp::Report r;
  r.groups = 1;
  rpp::OrderRecord o;
  o.name = std::u16string(200, u'N');
  // The reader takes one field from each line, so a line break inside a material would push all
  // later fields down a line. The writer has to keep it out of the text as well as cut the field
  // to its width.
  o.material = std::u16string(100, u'M') + u"\r\nX";
  o.status = 1;
  r.orders = {o};
  rpp::Report back;
  ASSERT_EQ(rpp::parse(rpp::to_text(r), back), 0);
  EXPECT_EQ(back.orders[0].name.size(), rpp::kNameWidth);
  EXPECT_EQ(back.orders[0].material.size(), rpp::kMaterialWidth);
}

TEST(BatchReport, DamagedFilesAreRefused) {
  const std::u16string good = rpp::to_text(three_orders());
  struct Case {
    const char* what;
    std::u16string text;
  } cases[] = {
      {"empty", u""},
      {"title", u"Autoorder\r\n2\r\n@@@@@\r\n0\r\n"},
      {"cut short", good.substr(0, good.size() / 2)},
      {"huge count", u"Autoorder Report\r\n2\r\n@@@@@\r\n99999999\r\n"},
      {"negative count", u"Autoorder Report\r\n-1\r\n@@@@@\r\n0\r\n"},
      {"long line", u"Autoorder Report\r\n2\r\n" + std::u16string(300, u'x') + u"\r\n"},
      {"not a number", u"Autoorder Report\r\nzwei\r\n@@@@@\r\n0\r\n"},
      {"extra lines", good + u"more\r\n"},
      // A carriage return inside a name (found by fuzzing): the writer
      // never makes one, and writing it back would change the name.
      {"break inside a line", u"Autoorder Report\r\n1\r\nJOB01\rX\r\nST37\r\n 3000x 1500\r\n0\r\n   10.0000\r\n1\r\n"
                              u"0  Not nested\r\n1   Cut\r\n0   Not cut\r\n50.00\r\n@@@@@\r\n0\r\n"},
  };
  // Every text has to be refused with 1. Several of them are the short valid report parsed below
  // with one thing changed, so that the refusal comes from that change.
  for (const Case& c : cases) {
    rpp::Report r;
    EXPECT_EQ(rpp::parse(c.text, r), 1) << c.what;
  }
  // The shortest report that is accepted: no groups, no orders, nothing left un-nested. It also
  // shows that the NOTES section may be absent.
  rpp::Report r;
  EXPECT_EQ(rpp::parse(u"Autoorder Report\r\n0\r\n@@@@@\r\n0\r\n", r), 0);
  // The literal is split because A is a hex digit and would otherwise be read as part of the \xFE
  // escape. The two bytes after the opening quote are the byte-order mark, and the third is only
  // half of a UTF-16 unit.
  EXPECT_EQ(rpp::parse_bytes(std::string("\xFF\xFE" "A", 3), r), 1);  // odd byte count
}

TEST(BatchReport, ShownOrdersAndBlocks) {
  rpp::Report r = three_orders();
  bool missing = false;
  EXPECT_EQ(rpp::shown_orders(r, &missing).size(), 3u);
  EXPECT_TRUE(missing);
  r.orders.back().status = 2;  // last order without plate: left out
  // The flag still holds true from the call before, so this call has to write false itself and not
  // merely leave the flag alone.
  EXPECT_EQ(rpp::shown_orders(r, &missing).size(), 2u);
  EXPECT_FALSE(missing);

  // Two orders share a block when their materials agree without regard to case and their
  // thicknesses nearly agree: a difference of 0.0005 stays in the block, one of 0.002 starts a new
  // one.
  struct Case {
    const char16_t* m1;
    float t1;
    const char16_t* m2;
    float t2;
    bool split;
  } cases[] = {{u"ST37", 10, u"ST37", 10.0005f, false},
               {u"ST37", 10, u"ST37", 10.002f, true},
               {u"ST37", 10, u"st37", 10, false},
               {u"ST37", 10, u"AL", 10, true}};
  for (const Case& c : cases) {
    rpp::OrderRecord a, b;
    a.material = c.m1, a.thickness = c.t1, b.material = c.m2, b.thickness = c.t2;
    EXPECT_EQ(rpp::new_block(a, b), c.split) << vxtest::u8(c.m2) << " " << c.t2;
  }
}

TEST(BatchReport, TextReportLayout) {
  rpp::TextReportWords w;
  w.titles = {u"SHOP", u"", u"LINE 3"};
  w.heading = u"   Automatic order report";
  w.heads1 = u"Order Plate Plate Util. Cut";
  w.heads2 = u"name type size % parts";
  w.block_label = u"Block";
  w.missing = u"Parts are missing";
  w.nn_total = u"Not nested parts: %d";
  w.nn_heads = u"Part Qty Material Thick Model Size Group";
  const std::vector<std::u16string> lines = rpp::text_report(three_orders(), w, false);
  std::u16string all;
  for (const auto& l : lines) {
    // No line of the report may be longer than 122 characters, tabs included as one each.
    EXPECT_LE(l.size(), 122u);
    all += l + u"\n";
  }
  const std::string t = bk::to_utf8(all);
  // Two blocks: ST37 10 (JOB01, JOB02 within 0.001), AL 3.
  EXPECT_NE(t.find(" Block \t 01\t ST37"), std::string::npos) << t;
  EXPECT_NE(t.find(" Block \t 02\t AL"), std::string::npos) << t;
  EXPECT_EQ(t.find(" Block \t 03"), std::string::npos) << t;
  // Records and column heads are set after one blank and written after
  // another.
  EXPECT_NE(t.find("\n  JOB02       \t R   \t"), std::string::npos) << t;
  // The head word Plate shows as Plat: a head is cut to the width of its column, so that the tabs
  // stay in place.
  EXPECT_NE(t.find("\n  Order       \t Plat\t"), std::string::npos) << t;
  EXPECT_NE(t.find("Parts are missing"), std::string::npos);
  // The %d of nn_total is filled with 2, which is the figure both in JOB03 and in the FLANGE
  // entry.
  EXPECT_NE(t.find("Not nested parts: 2"), std::string::npos);
  EXPECT_NE(t.find("FLANGE      \t    2\t AL"), std::string::npos) << t;
  EXPECT_NE(t.find("Not enough plates"), std::string::npos);
  EXPECT_NE(t.find("Automatic order report"), std::string::npos);
  // Inches: the thickness in the block line.
  const std::vector<std::u16string> inch = rpp::text_report(three_orders(), w, true);
  std::string ti;
  for (const auto& l : inch) ti += bk::to_utf8(l) + "\n";
  // 10 mm divided by 25.4 is 0.3937, written with three decimals as 0.394.
  EXPECT_NE(ti.find("  0.394"), std::string::npos) << ti;
  // No orders: nothing.
  rpp::Report none;
  EXPECT_TRUE(rpp::text_report(none, w, false).empty());
}

// ------------------------------------------------------------ journal

// A little file store: each file "name.txt" holds "item=value" lines, written
// through a temporary file as the real writers do.
using Store = std::map<std::string, std::map<std::string, int>>;

// Reads back what the data files hold, so that two states of the directory can be compared with
// ==. Lines without an equals sign are passed over, and a file with no item does not appear in the
// result.
Store read_store(const fs::path& d) {
  Store s;
  for (const auto& e : fs::directory_iterator(d)) {
    // The journal and temporary files lie in the same directory and must not count as data.
    if (e.path().extension() != ".txt") continue;
    std::ifstream f(e.path());
    std::string l;
    while (std::getline(f, l)) {
      const size_t eq = l.find('=');
      if (eq != std::string::npos) s[e.path().stem().string()][l.substr(0, eq)] = std::stoi(l.substr(eq + 1));
    }
  }
  return s;
}
void write_file(const fs::path& d, const std::string& name, const std::map<std::string, int>& items) {
  const fs::path tmp = d / (name + ".tmp");
  {
    // The inner block closes the stream, and so writes out its buffer, before the rename. Without
    // it an incomplete file could be moved into place.
    std::ofstream f(tmp);
    for (const auto& [k, v] : items) f << k << "=" << v << "\n";
  }
  fs::rename(tmp, d / (name + ".txt"));
}

// Makes the callback that carries out one journal step on the store. It captures the directory by
// value, so it can outlive the caller's variable. Each change sets an item to a value and adds
// nothing, so a step done twice, as can happen when a commit is finished after a kill, gives the
// same result as once. Items the step does not name keep their values.
aojournal::Apply store_apply(const fs::path& d) {
  return [d](const aojournal::Step& s) {
    Store all = read_store(d);
    auto& items = all[bk::to_utf8(s.file)];
    for (const aojournal::Change& c : s.changes) items[bk::to_utf8(c.item)] = c.value;
    write_file(d, bk::to_utf8(s.file), items);
    return true;
  };
}

// Four steps over three kinds of file. Every value differs from the one seed writes, for example
// JOB07 A goes from 5 to 3 and P3000 from 4 to 2, so a step left out shows in the comparison.
aojournal::Journal sample_journal() {
  aojournal::Journal j;
  j.steps = {{aojournal::kOrder, u"JOB07", false, {{u"A", 3, u""}, {u"B", 0, u""}}},
             {aojournal::kOrder, u"JOB08", false, {{u"A", 2, u""}}},
             {aojournal::kLibrary, u"PLATE", false, {{u"P3000", 2, u""}}},
             {aojournal::kModel, u"PUMP", false, {{u"A", 5, u"2026-12-17"}}}};
  return j;
}

// The state before a commit. No step of sample_journal names JOB09, so it must come through each
// commit unchanged.
void seed(const fs::path& d) {
  write_file(d, "JOB07", {{"A", 5}, {"B", 4}});
  write_file(d, "JOB08", {{"A", 5}});
  write_file(d, "PLATE", {{"P3000", 4}});
  write_file(d, "PUMP", {{"A", 10}});
  write_file(d, "JOB09", {{"A", 9}});  // a stale order of another run
}

TEST(BatchJournal, TextRoundTripAndDamage) {
  const aojournal::Journal j = sample_journal();
  aojournal::Journal back;
  ASSERT_EQ(aojournal::parse(aojournal::to_text(j), back), 0);
  EXPECT_EQ(back, j);
  const std::string t = aojournal::to_text(j);
  // The last four characters are END and its line feed. Without that closing line a journal cannot
  // be told from one cut off while being written, so it is refused.
  EXPECT_EQ(aojournal::parse(t.substr(0, t.size() - 4), back), 1);  // no END
  EXPECT_EQ(aojournal::parse("VEXO5 BATCH JOURNAL\t2\nEND\n", back), 1);
  EXPECT_EQ(aojournal::parse("VEXO5 BATCH JOURNAL\t1\nSET\tA\t1\t\nEND\n", back), 1);  // a change before a step
  // Like the next text but for the step's first field, where 9 is not accepted.
  EXPECT_EQ(aojournal::parse("VEXO5 BATCH JOURNAL\t1\nSTEP\t9\tX\t0\nEND\n", back), 1);
  // 99999999999 does not fit a 32-bit int, whose largest value is 2147483647. It must be refused
  // and not wrapped or cut.
  EXPECT_EQ(aojournal::parse("VEXO5 BATCH JOURNAL\t1\nSTEP\t1\tX\t0\nSET\tA\t99999999999\t\nEND\n", back), 1);
}

// One undisturbed commit gives the state to expect. Then, for each fail point, a child process
// commits and is stopped there, and the parent finishes what is left. The result must be the old
// state or the finished one, never a mixture.
TEST(BatchJournal, KilledAtEveryStepThenFinishedOnReEntry) {
  const fs::path d = temp_dir("journal");
  const std::u16string jpath = wide(d / "L.JRN");
  // What the files hold when the commit is done.
  seed(d);
  ASSERT_EQ(aojournal::commit(jpath, sample_journal(), store_apply(d)), 0);
  const Store done = read_store(d);
  EXPECT_EQ(done.at("JOB07").at("B"), 0);
  EXPECT_EQ(done.at("PLATE").at("P3000"), 2);
  EXPECT_EQ(done.at("JOB09").at("A"), 9);
  EXPECT_FALSE(fs::exists(d / "L.JRN"));

  // With four steps the points run from 0 to 5. Point 0 stops before the journal is in place, so
  // the old state stays; from point 1 on the commit must end complete.
  for (int point = 0; point < 2 + int(sample_journal().steps.size()); ++point) {
    for (const auto& e : fs::directory_iterator(d)) fs::remove(e.path());
    seed(d);
    const Store before = read_store(d);
    // The fail point ends the whole process, so it is set in a child only. The parent's copy stays
    // unset and finish_leftover there runs to its end.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      aojournal::set_fail_point(point);
      aojournal::commit(jpath, sample_journal(), store_apply(d));
      // Reached only if the fail point did not strike. _exit leaves without running the exit
      // handlers inherited from the test program, and status 0 makes the parent's check fail.
      _exit(0);
    }
    int st = 0;
    waitpid(child, &st, 0);
    ASSERT_TRUE(WIFEXITED(st));
    // 99 is the status of a child stopped at its fail point. A point beyond the last one would
    // give 0, so the upper bound of the loop is tested as well.
    EXPECT_EQ(WEXITSTATUS(st), 99) << "point " << point;
    // Entering again finishes what the journal holds.
    EXPECT_EQ(aojournal::finish_leftover(jpath, store_apply(d)), 0) << "point " << point;
    const Store after = read_store(d);
    if (point == 0)
      EXPECT_EQ(after, before) << "the journal was never in place: nothing changed";
    else
      EXPECT_EQ(after, done) << "point " << point;
    EXPECT_FALSE(fs::exists(d / "L.JRN"));
    // The journal's own temporary file has to be gone too, even at point 0, where there is no
    // journal to finish.
    EXPECT_FALSE(fs::exists(d / "L.JRN_TEMP"));
  }
  fs::remove_all(d);
}

TEST(BatchJournal, FailedStepKeepsTheJournalAndDamagedOnesAreSetAside) {
  const fs::path d = temp_dir("journal_fail");
  const std::u16string jpath = wide(d / "L.JRN");
  seed(d);
  int calls = 0;
  // The first step is applied, the second reports failure without touching a file, and later calls
  // work again.
  auto flaky = [&](const aojournal::Step& s) {
    if (++calls == 2) return false;
    return store_apply(d)(s);
  };
  EXPECT_EQ(aojournal::commit(jpath, sample_journal(), flaky), 1);
  aojournal::Journal left;
  ASSERT_EQ(aojournal::read(jpath, left), 0);
  // The journal on disk records how far the commit came: JOB07 is marked done, JOB08 is not. That
  // is what lets finish_leftover go on from there.
  EXPECT_TRUE(left.steps[0].done);
  EXPECT_FALSE(left.steps[1].done);
  EXPECT_EQ(aojournal::finish_leftover(jpath, store_apply(d)), 0);
  EXPECT_EQ(read_store(d).at("JOB08").at("A"), 2);

  // The unnamed stream is destroyed at the end of the statement, so the text is in the file before
  // the next call reads it.
  std::ofstream(d / "L.JRN") << "VEXO5 BATCH JOURNAL\t1\nSTEP\t1\tJOB07\t0\n";  // cut short
  EXPECT_EQ(aojournal::finish_leftover(jpath, store_apply(d)), 2);
  EXPECT_TRUE(fs::exists(d / "L.JRN_DAMAGED"));
  // The damaged journal now has another name, so entering again finds nothing to finish and is not
  // held up a second time.
  EXPECT_EQ(aojournal::finish_leftover(jpath, store_apply(d)), 0);
  fs::remove_all(d);
}

}  // namespace

// The underline of a listing line keeps its blanks and tabs so that the
// dashes stand under the words of the line they underline.
TEST(BatchReportText, UnderlinesKeepTheLineLayout) {
  // Each character other than a blank or tab becomes one dash, also in a placeholder such as %d,
  // which gives two. The umlaut counts as one character, not as its two UTF-8 bytes. under_p gives
  // the same line with one more blank in front, even for empty text.
  struct Case {
    std::u16string text, under_t, under_p;
  } cases[] = {
      {u"Report", u"------", u" ------"},
      {u" %d\tab  c", u" --\t--  -", u"  --\t--  -"},
      {u"", u"", u" "},
      {u"\x00C4rger", u"-----", u" -----"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(under_t(c.text), c.under_t) << bk::to_utf8(c.text);
    EXPECT_EQ(under_p(c.text), c.under_p) << bk::to_utf8(c.text);
  }
}
