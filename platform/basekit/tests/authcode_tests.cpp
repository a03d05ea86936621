// The access code as CONFIG.VXO keeps it: a salted hash, never the text.
#include <gtest/gtest.h>

#include <string>

#include "basekit.h"
#include "basekit_internal.h"
#include "testsupport.h"

namespace {

std::string config_bytes() { return vxtest::read_bytes(vxtest::workspace() + "/CONFIG.VXO"); }

// The file in UTF-8 whatever its encoding (it is UTF-16 by default).
std::string config_text() {
  const std::string b = config_bytes();
  if (b.size() < 2 || static_cast<unsigned char>(b[0]) != 0xFF) return b;
  std::u16string u;
  for (size_t i = 2; i + 1 < b.size(); i += 2)
    u += char16_t(static_cast<unsigned char>(b[i]) | static_cast<unsigned char>(b[i + 1]) << 8);
  return bk::to_utf8(u);
}

class AuthCode : public ::testing::Test {
 protected:
  void SetUp() override {
    bk::reset_for_tests();
    ASSERT_EQ(bk_init_workspace(), 1);
  }
  void TearDown() override {
    bk::set_fast_code_hash(true);
    setAuthCode(u"");
    n_write_config();
  }
};

TEST_F(AuthCode, OnlyAHashIsKeptAndItMatchesFiveCharactersInAnyCase) {
  bk::set_fast_code_hash(false);  // the library's preferred slow method
  setAuthCode(u"abcdefg");
  const std::u16string stored = getAuthCode();
  EXPECT_EQ(stored.substr(0, 3), u"$y$");
  EXPECT_EQ(stored.find(u"abcde"), std::u16string::npos);
  EXPECT_EQ(stored.find(u"ABCDE"), std::u16string::npos);
  struct Case {
    std::u16string typed;
    int matches;
  };
  for (const Case& c : {Case{u"ABCDE", 1}, Case{u"abcde", 1}, Case{u"aBcDeXYZ", 1}, Case{u"abcd", 0},
                        Case{u"", 0}, Case{u"abcdf", 0}, Case{u"bcdef", 0}})
    EXPECT_EQ(checkAuthCode(c.typed.c_str()), c.matches) << vxtest::u8(c.typed);
  ASSERT_EQ(n_write_config(), 1);
  const std::string text = config_text();
  EXPECT_EQ(text.find("abcde"), std::string::npos);
  EXPECT_EQ(text.find("ABCDE"), std::string::npos);
  EXPECT_NE(text.find(vxtest::u8(stored)), std::string::npos) << "the file holds the hash";
  // Read back, the hash still matches.
  bk::reset_for_tests();
  ASSERT_EQ(bk_init_workspace(), 1);
  EXPECT_EQ(checkAuthCode(u"ABCDE"), 1);
  EXPECT_EQ(checkAuthCode(u"xyzzy"), 0);
}

TEST_F(AuthCode, NoCodeMatchesOnlyAnEmptyTextAndEachHashHasItsOwnSalt) {
  setAuthCode(u"");
  EXPECT_EQ(std::u16string(getAuthCode()), u"");
  EXPECT_EQ(checkAuthCode(u""), 1);
  EXPECT_EQ(checkAuthCode(u"x"), 0);
  setAuthCode(u"12345");
  const std::u16string first = getAuthCode();
  setAuthCode(u"12345");
  EXPECT_NE(std::u16string(getAuthCode()), first);
  EXPECT_EQ(checkAuthCode(u"12345"), 1);
}

TEST_F(AuthCode, AnOlderClearCodeIsHashedOnReadingAndLeavesTheFile) {
  ASSERT_EQ(n_write_config(), 1);
  // The configuration file of an earlier version, the code "Ab12x" in clear
  // on the line after the name.
  std::string text = config_text();
  const std::string name = "Default\r\n";
  const size_t at = text.find(name, text.find(name) + 1);
  ASSERT_NE(at, std::string::npos);
  const size_t line = at + name.size();
  text.replace(line, text.find("\r\n", line) - line, "Ab12x");
  vxtest::write_bytes(vxtest::workspace() + "/CONFIG.VXO", text);
  bk::reset_for_tests();
  ASSERT_EQ(bk_init_workspace(), 1);
  EXPECT_EQ(std::u16string(getAuthCode()).substr(0, 1), u"$");
  EXPECT_EQ(checkAuthCode(u"AB12X"), 1);
  EXPECT_EQ(config_text().find("Ab12x"), std::string::npos) << "the clear code left the file at once";
  EXPECT_EQ(bk::config_file_entries(bk::from_utf8(vxtest::workspace() + "/CONFIG.VXO")), 1);
}

TEST_F(AuthCode, ADamagedHashMatchesNothing) {
  for (const char16_t* stored : {u"$", u"$y$", u"$6$rounds=1$x", u"$$$$"})
    for (const char16_t* typed : {u"", u"ABCDE", u"$"}) EXPECT_FALSE(bk::auth_code_matches(stored, typed));
}

TEST(ConfigNames, SeparatorsControlCharactersAndBlanksAreRefused) {
  for (const char16_t* bad : {u"", u"a/b", u"a\\b", u"tab\there", u" lead", u"trail ", u"x\u007f"})
    EXPECT_EQ(bk_config_name_ok(bad), 0) << vxtest::u8(bad);
  EXPECT_EQ(bk_config_name_ok(std::u16string(65, u'n').c_str()), 0);
  // The longest name lives in a variable: a temporary in the list below would
  // be gone before the loop reads it.
  const std::u16string longest(64, u'n');
  for (const char16_t* good : {u"Shop", u"Plasma 2", u"Sk\u00e4r", longest.c_str()})
    EXPECT_EQ(bk_config_name_ok(good), 1) << vxtest::u8(good);
}

}  // namespace
