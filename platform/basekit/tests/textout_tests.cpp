// Files written whole (open_new) and memory text files.
#include <gtest/gtest.h>

#include <filesystem>

#include "basekit.h"
#include "basekit_internal.h"
#include "testsupport.h"
#include "textout.h"

namespace fs = std::filesystem;
using vxtest::read_bytes;

namespace {

// Starts each test with an existing listings folder that has no R.REP in it, and repairs that
// folder afterwards.
class NewFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(bk_init_workspace(), 1);
    dir = fs::path(bk::path8(get_global_path(VXF_LISTINGS)));
    fs::create_directories(dir);
    fs::remove(dir / "R.REP");
  }
  // Also runs after a failed ASSERT, so faults may still be armed and the folder may be missing or
  // replaced by a file. The error_code forms keep a file system error from throwing here.
  void TearDown() override {
    bk_set_write_fault(-1);
    bk_set_alloc_fault(-1);
    std::error_code ec;
    if (fs::is_regular_file(dir, ec)) fs::remove(dir, ec);
    fs::create_directories(dir, ec);
  }
  // Lists files whose name contains "_TEMP" directly in the folder. The folder must exist, as the
  // iterator throws otherwise.
  std::vector<std::string> leftovers() const {
    std::vector<std::string> v;
    for (const auto& e : fs::directory_iterator(dir))
      if (e.path().filename().string().find("_TEMP") != std::string::npos) v.push_back(e.path().string());
    return v;
  }
  fs::path dir;
};

TEST_F(NewFile, NothingOnDiskUntilClosedThenTheWholeText) {
  for (int plain : {1, 0}) {
    BkNewFile* f = open_new(u"R.REP", VXF_LISTINGS, plain);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(bk::path8(new_path(f)), (dir / "R.REP").string());
    EXPECT_EQ(new_write(f, u"  \r\n"), 1);
    EXPECT_EQ(new_write(f, u" Block \u00e4\r\n"), 1);
    EXPECT_FALSE(fs::exists(dir / "R.REP")) << "collected, not yet written";
    EXPECT_TRUE(leftovers().empty()) << "the probe's temporary is gone";
    EXPECT_EQ(close_new(f), 0);
    const std::string b = read_bytes((dir / "R.REP").string());
    if (plain) {
      EXPECT_EQ(b, "  \r\n Block \xC3\xA4\r\n");
    } else {
      // The length is given because the expected bytes contain a zero, at which a plain literal
      // would end. The byte-order mark is there without a call for it.
      EXPECT_EQ(b.substr(0, 4), std::string("\xFF\xFE \0", 4));
      // The first line has 4 units and the second 10, so 14 units of two bytes and the mark make
      // 30 bytes.
      EXPECT_EQ(b.size(), 2 + 2 * 14u);
    }
    // The next pass checks again that nothing is on disk before the close.
    fs::remove(dir / "R.REP");
  }
}

// A write that fails at close (disk full, the folder gone) leaves the old
// file as it was and no temporary file; a dropped file writes nothing.
TEST_F(NewFile, AFailedWriteKeepsTheOldFile) {
  vxtest::write_bytes((dir / "R.REP").string(), "old report\r\n");
  BkNewFile* f = open_new(u"R.REP", VXF_LISTINGS, 1);
  ASSERT_NE(f, nullptr);
  new_write(f, u"a new report that will not reach the disk\r\n");
  // new_write only collects the text in memory, so the fault takes effect in close_new, which is
  // the call whose result has to be checked.
  bk_set_write_fault(8);
  EXPECT_EQ(close_new(f), -1);
  bk_set_write_fault(-1);
  EXPECT_EQ(read_bytes((dir / "R.REP").string()), "old report\r\n");
  EXPECT_TRUE(leftovers().empty());

  f = open_new(u"R.REP", VXF_LISTINGS, 1);
  ASSERT_NE(f, nullptr);
  new_write(f, u"new\r\n");
  fs::remove_all(dir);  // the folder went away while the report was written
  EXPECT_EQ(close_new(f), -1);
  // Closing must not bring the folder back just to have a place for the report.
  EXPECT_FALSE(fs::exists(dir));
  fs::create_directories(dir);

  vxtest::write_bytes((dir / "R.REP").string(), "old report\r\n");
  f = open_new(u"R.REP", VXF_LISTINGS, 1);
  new_write(f, u"new\r\n");
  // Takes the place of close_new: the collected text is given up and the handle is not used again.
  drop_new(f);
  EXPECT_EQ(read_bytes((dir / "R.REP").string()), "old report\r\n");
}

TEST_F(NewFile, RefusedWhenTheFolderTakesNoFile) {
  // The folder is a file.
  fs::remove_all(dir);
  vxtest::write_bytes(dir.string(), "not a folder");
  EXPECT_EQ(open_new(u"R.REP", VXF_LISTINGS, 1), nullptr);
  fs::remove(dir);
  fs::create_directories(dir);
  // The name is a folder, or not a plain name.
  fs::create_directories(dir / "SUB");
  struct Case {
    const char16_t* name;
  } refused[] = {{u"SUB"}, {u""}, {u".."}, {u"../R.REP"}, {u"A/B"}, {u"A\\B"}, {u"A\nB"}};
  // Only a plain file name is accepted. Both kinds of slash, the parent folder and control
  // characters are refused, so a name cannot lead out of the listings folder.
  for (const Case& c : refused) EXPECT_EQ(open_new(c.name, VXF_LISTINGS, 1), nullptr) << bk::to_utf8(c.name);
  EXPECT_EQ(open_new(nullptr, VXF_LISTINGS, 1), nullptr);
  fs::remove(dir / "SUB");
  EXPECT_EQ(close_new(nullptr), -1);
  EXPECT_EQ(new_write(nullptr, u"x"), 0);
}

TEST(MemText, WidthLinesAndName) {
  BkMemText* m = mem_open(u"temp2", 10);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(mem_width(m), 10);
  EXPECT_EQ(mem_find(u"temp2"), m);
  EXPECT_EQ(mem_open(u"temp2", 10), nullptr) << "a name is open once";
  struct Case {
    std::u16string in, kept;
  } cases[] = {
      {u"  ", u"  "},
      {u"", u""},
      {u"0123456789", u"0123456789"},
      {u"0123456789ABC", u"0123456789"},            // cut, not wrapped
      {u" a\tb\r\nc", u" a\tb  c"},                  // one line stays one line
      {u"123456789\U0001F600", u"123456789"},        // no half character
  };
  // A line is kept up to 10 units, and CR and LF become one blank each while a tab stays. The
  // symbol after "123456789" needs two units where one is left, so it is dropped whole.
  for (const Case& c : cases) EXPECT_EQ(mem_add_line(m, c.in.c_str()), 1);
  ASSERT_EQ(mem_line_count(m), int(std::size(cases)));
  const std::vector<std::u16string> lines = bk::mem_lines(m);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(lines[i], cases[i].kept) << i;
  wchar16 buf[5];
  // The result is the full length of the line, 10, though the buffer of 5 takes only four
  // characters and the zero. A caller can tell from this that the text was cut.
  EXPECT_EQ(mem_get_line(m, 3, buf, 5), 10);
  EXPECT_EQ(std::u16string(buf), u"0123") << "cut to the buffer";
  // Six lines have the indexes 0 to 5, so 6 is the first one outside.
  EXPECT_EQ(mem_get_line(m, 6, buf, 5), -1);
  EXPECT_EQ(mem_get_line(m, -1, buf, 5), -1);
  mem_close(m);
  EXPECT_EQ(mem_find(u"temp2"), nullptr);

  // Opened again: a new, empty file.
  m = mem_open(u"temp2", 122);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(mem_line_count(m), 0);
  // Private files are never found and do not take a name.
  BkMemText* p = mem_open(nullptr, 5);
  BkMemText* q = mem_open(u"", 5);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(mem_find(u""), nullptr);
  mem_close(p), mem_close(q), mem_close(m);
  mem_close(nullptr);
  EXPECT_EQ(mem_add_line(nullptr, u"x"), 0);
  EXPECT_EQ(mem_line_count(nullptr), 0);
}

TEST(MemText, RefusedOpens) {
  // The width must lie between 1 and kMemTextMaxWidth.
  for (int w : {0, -3, kMemTextMaxWidth + 1}) EXPECT_EQ(mem_open(u"W", w), nullptr) << w;
  EXPECT_EQ(mem_open(std::u16string(kMemTextMaxName + 1, u'n').c_str(), 10), nullptr);
  bk_set_alloc_fault(0);
  EXPECT_EQ(mem_open(u"temp2", 122), nullptr) << "out of memory";
  bk_set_alloc_fault(-1);
  // If the name had been registered before the allocation failed, it would stay taken and the open
  // below would be refused.
  EXPECT_EQ(mem_find(u"temp2"), nullptr) << "a failed open leaves no name behind";
  BkMemText* m = mem_open(u"temp2", 122);
  EXPECT_NE(m, nullptr);
  mem_close(m);
}

TEST(MemText, FullFileRefusesMoreLines) {
  BkMemText* m = mem_open(nullptr, 1);
  // ASSERT ends the test at the first refused line, where EXPECT would repeat the failure for the
  // lines that follow.
  for (int i = 0; i < kMemTextMaxLines; ++i) ASSERT_EQ(mem_add_line(m, u"x"), 1);
  // A full file answers 0 and keeps its line count, so a writer that ignores the result loses only
  // the lines beyond the limit.
  EXPECT_EQ(mem_add_line(m, u"x"), 0);
  EXPECT_EQ(mem_line_count(m), kMemTextMaxLines);
  mem_close(m);
}

}  // namespace
