// The access-code dialog's OK, as a table of what was stored and typed.
#include <gtest/gtest.h>

#include <filesystem>

#include "authform.h"
#include "basekit.h"
#include "corekit.h"
#include "testsupport.h"

namespace {

using setup::AuthCodeForm;

std::string config_path() { return vxtest::workspace() + "/CONFIG.VXO"; }

// The configuration file as text, whatever its encoding.
std::string config_text() {
  const std::string b = vxtest::read_bytes(config_path());
  std::string t;
  // Dropping the zero bytes leaves UTF-16 text in Latin letters as one byte per character, so a
  // search for its UTF-8 form works in either encoding.
  for (char c : b)
    if (c) t += c;
  return t;
}

// Each row stores a code, fills the three fields in turn and runs OK. Codes compare without regard
// to case and on five characters: "1234567" is kept as "12345", so "123456" matches it afterwards
// and "1234" does not.
TEST(AuthCodeDialog, OKAsATable) {
  struct Case {
    const char* what;
    std::u16string stored, old_code, new1, new2;
    // 1 when OK wrote the code, 0 when it closed without writing, -1 when it refused the codes
    // with message 99953.
    int result;
    bool written;
    std::u16string matches_after;  // a text that matches the code afterwards
    std::u16string fails_after;    // one that does not ("-": skip)
  };
  const Case cases[] = {
      {"no code, nothing typed: the empty code again", u"", u"", u"", u"", 1, true, u"", u"x"},
      {"a code, nothing typed: closes without writing", u"ABCDE", u"", u"", u"", 0, false, u"abcde", u""},
      {"old code in other case", u"abcde", u"ABCDE", u"x", u"X", 1, true, u"X", u"abcde"},
      {"old code longer than five characters", u"ABCDE", u"ABCDEFG", u"NEW", u"new", 1, true, u"new", u"abcde"},
      {"old code only the beginning", u"ABCDE", u"ABC", u"NEW", u"NEW", -1, false, u"ABCDE", u"NEW"},
      {"empty old code while a code is set", u"ABCDE", u"", u"NEW", u"NEW", -1, false, u"ABCDE", u"NEW"},
      {"old code while none is set", u"", u"X", u"NEW", u"NEW", -1, false, u"", u"NEW"},
      {"seven characters keep five", u"", u"", u"1234567", u"1234567", 1, true, u"123456", u"1234"},
      {"new codes of different length", u"", u"", u"ABC", u"ABCD", -1, false, u"", u"ABC"},
      {"an empty new code removes the code", u"ABCDE", u"abcde", u"", u"", 1, true, u"", u"abcde"},
  };
  for (const Case& c : cases) {
    krn_set_info_user(0);
    setAuthCode(c.stored.c_str());
    ASSERT_EQ(n_write_config(), 1);
    // With the file gone, its existence after OK shows whether OK wrote it.
    std::filesystem::remove(config_path());
    vxtest::host().shown.clear();
    AuthCodeForm f;
    f.open();
    f.fieldLeft(AuthCodeForm::kOld, c.old_code);
    f.fieldLeft(AuthCodeForm::kNew, c.new1);
    f.fieldLeft(AuthCodeForm::kAgain, c.new2);
    EXPECT_EQ(f.ok(), c.result) << c.what;
    EXPECT_EQ(std::filesystem::exists(config_path()), c.written) << c.what;
    EXPECT_EQ(checkAuthCode(c.matches_after.c_str()), 1) << c.what;
    if (c.fails_after != u"-") {
      EXPECT_EQ(checkAuthCode(c.fails_after.c_str()), 0) << c.what;
    }
    EXPECT_EQ(vxtest::host().saw(GetVexoMessage(99953)), c.result == -1) << c.what;
    EXPECT_TRUE(f.empty()) << c.what << ": the typed texts are wiped";
    // Very short texts are skipped because one or two letters can turn up in the file by chance.
    // The search takes the first five characters, the longest part a code keeps.
    if (c.written && c.new1.size() >= 3) {
      EXPECT_EQ(config_text().find(vxtest::u8(c.new1.substr(0, 5))), std::string::npos)
          << c.what << ": the file never holds the typed text";
    }
    // A row that wrote nothing leaves no file, so it is put back for what runs next.
    if (!std::filesystem::exists(config_path())) n_write_config();
  }
  setAuthCode(u"");
  n_write_config();
}

// OK answers 0 for a read-only user even with the right old code, and still wipes the fields.
TEST(AuthCodeDialog, ReadOnlyAndCancelChangeNothingAndWipe) {
  setAuthCode(u"ABCDE");
  krn_set_info_user(1);
  AuthCodeForm f;
  f.open();
  f.fieldLeft(AuthCodeForm::kOld, u"ABCDE");
  f.fieldLeft(AuthCodeForm::kNew, u"Z");
  f.fieldLeft(AuthCodeForm::kAgain, u"Z");
  EXPECT_EQ(f.ok(), 0);
  EXPECT_EQ(checkAuthCode(u"ABCDE"), 1);
  EXPECT_TRUE(f.empty());
  krn_set_info_user(0);
  f.fieldLeft(AuthCodeForm::kNew, u"Z");
  f.cancel();
  EXPECT_TRUE(f.empty());
  // Typed after the cancel, so that only the next open() can empty it.
  f.fieldLeft(AuthCodeForm::kOld, u"typed");
  f.open();
  EXPECT_TRUE(f.empty()) << "opening empties what an earlier opening left";
  setAuthCode(u"");
  n_write_config();
}

TEST(AuthCodeDialog, AFailedWriteKeepsTheOldCode) {
  setAuthCode(u"ABCDE");
  ASSERT_EQ(n_write_config(), 1);
  vxtest::host().shown.clear();
  AuthCodeForm f;
  f.open();
  // The old code is right apart from its case, so the -1 below comes from the failed write and not
  // from the code check.
  f.fieldLeft(AuthCodeForm::kOld, u"abcde");
  f.fieldLeft(AuthCodeForm::kNew, u"QQ");
  f.fieldLeft(AuthCodeForm::kAgain, u"QQ");
  bk_set_write_fault(5);
  EXPECT_EQ(f.ok(), -1);
  // The fault is switched off before the cleanup at the end writes the file again.
  bk_set_write_fault(-1);
  EXPECT_EQ(checkAuthCode(u"ABCDE"), 1) << "memory keeps the code the file holds";
  EXPECT_EQ(checkAuthCode(u"QQ"), 0);
  EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(113021)));
  setAuthCode(u"");
  n_write_config();
}

}  // namespace
