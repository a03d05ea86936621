// Listing lines written at once into a report file and a memory text file.
#include <gtest/gtest.h>

#include <filesystem>

#include "basekit.h"
#include "listing.h"
#include "testsupport.h"

namespace fs = std::filesystem;

namespace {

// Every format w_txtf knows, and formats it refuses (a printf format from
// outside text would let that text steer the write: nothing is written).
TEST(Listing, FormatsAndTheSameLineInFileAndMemory) {
  ASSERT_EQ(bk_init_workspace(), 1);
  fs::create_directories(bk::path8(get_global_path(VXF_LISTINGS)));
  BkNewFile* f = open_new(u"LISTING.TXT", VXF_LISTINGS, 1);
  ASSERT_NE(f, nullptr);
  BkMemText* m = mem_open(u"listing-test", 12);
  ASSERT_NE(m, nullptr);
  struct Case {
    const char* format;
    std::u16string text;
    int answer;
    std::u16string line;  // "" when nothing is written
  } cases[] = {
      {w_empty, u"ignored", 1, u"  "},
      {w_title, u"  TITLE", 1, u"  TITLE"},
      {w_text, u"Block\t01", 1, u" Block\t01"},
      {w_text, u"%s%n%d and more", 1, u" %s%n%d and "},  // text is text, cut to 12
      {w_text, u"two\r\nlines", 1, u" two  lines"},
      {"%s", u"x", -1, u""},
      {"%-s%n", u"x", -1, u""},
      {"", u"x", -1, u""},
      {nullptr, u"x", -1, u""},
  };
  std::string expected;
  std::vector<std::u16string> kept;
  for (const Case& c : cases) {
    EXPECT_EQ(w_txtf(f, m, c.format, c.text), c.answer) << (c.format ? c.format : "null");
    if (c.answer == 1) expected += bk::to_utf8(c.line) + "\r\n", kept.push_back(c.line);
  }
  // Underlines keep blanks and tabs where the line has them.
  EXPECT_EQ(under_p(f, m, u"Block\t01"), 1);
  EXPECT_EQ(under_t(f, m, u" a b"), 1);
  expected += " -----\t--\r\n - -\r\n", kept.push_back(u" -----\t--"), kept.push_back(u" - -");
  const std::u16string path = new_path(f);
  ASSERT_EQ(close_new(f), 0);
  EXPECT_EQ(vxtest::read_bytes(bk::path8(path)), expected);
  EXPECT_EQ(bk::mem_lines(m), kept);
  mem_close(m);
  // Either target may be missing.
  EXPECT_EQ(w_txtf(nullptr, nullptr, w_text, u"x"), 1);
  BkMemText* full = mem_open(nullptr, 3);
  EXPECT_EQ(w_txtf(nullptr, full, w_text, u"abcdef"), 1);
  EXPECT_EQ(bk::mem_lines(full), std::vector<std::u16string>{u" ab"});
  mem_close(full);
}

}  // namespace
