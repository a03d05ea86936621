// The settings fields (shodef, moddef), the one resolver of attribute
// references, and the reader's check of stored values against the map.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "basekit_internal.h"
#include "prefkit.h"
#include "settingsmap.h"
#include "testsupport.h"

namespace {

// Gives the text shodef would put into the field, for comparing with what was typed.
std::u16string shown(const SettingDescriptor& d) {
  wchar16 t[128];
  shodef(&d, t);
  return t;
}

// Starts each test from default settings in millimetres, with no messages and no published
// attributes, as all of these outlive a single test.
class Fields : public ::testing::Test {
 protected:
  void SetUp() override {
    user_defaults();
    // Must follow user_defaults(), which sets the unit back to -1.
    set_UserMilim(1);
    vxtest::host().shown.clear();
    utl_clear_ai();
  }
  void TearDown() override { set_UserMilim(1); }
};

TEST_F(Fields, ShownAndTypedValuesAsOneTable) {
  // Rows taken from the map: a length, an angle, a kind-3 length with an
  // attribute flag, and the integer of the Dimension page.
  const SettingDescriptor table[] = {pk::descriptor(pk::kReal, 36), pk::descriptor(pk::kReal, 8),
                                     pk::descriptor(pk::kReal, 3), pk::descriptor(pk::kInt, 1),
                                     pk::descriptor(pk::kReal, 80)};
  // Runs parallel to the table: 1 lets the row take an attribute reference. Row 0 has 0, so the
  // same "[MAT12]" that row 2 accepts is refused there.
  const int attr[] = {0, 1, 1, 0, 0};
  struct Case {
    const char* what;
    int milim, row;
    std::u16string typed;
    // moddef answers 1 for a value taken, 0 for text left unchanged and -1 for a refusal.
    int result;
    // Lengths are stored in millimetres whatever the unit: 2 typed in inches is 2 / 0.0393699259,
    // about 50.8. After a refusal this is the row's default, such as 45 for the angle.
    float stored;          // what the setting holds afterwards
    std::u16string shows;  // shodef afterwards
    bool message;
  };
  // A reference is stored as a family base plus its number: MAT12 is 80000 + 12 and USR_5 is
  // 190000 + 5. A plain 20000 is therefore refused where references are allowed. In the last case
  // 2 mm shows as 0.0787 inches, which converts back to about 1.99899; the stored value must still
  // be 2. Its extra zero makes the text differ from the shown one, so it is not taken as
  // unchanged.
  const Case cases[] = {
      {"mm length", 1, 0, u" 25.4 ", 1, 25.4f, u"25.4", false},
      {"inch length", 0, 0, u"1", 1, 25.4f / 1.0f, u"1", false},
      {"inch length shown", 0, 0, u"2", 1, 2 / 0.0393699259f + 1e-6f, u"2", false},
      {"angle unchanged by inches", 0, 1, u"30", 1, 30, u"30", false},
      {"lower bound inclusive", 1, 0, u"0.0", 1, 0, u"0", false},
      {"upper bound inclusive", 1, 0, u"100", 1, 100, u"100", false},
      {"above the range", 1, 0, u"100.01", -1, 0, u"0", true},
      {"below the range", 1, 1, u"9.9", -1, 45, u"45", true},
      {"not a number", 1, 0, u"12abc", -1, 0, u"0", true},
      {"empty", 1, 0, u"", -1, 0, u"0", true},
      {"infinity", 1, 0, u"inf", -1, 0, u"0", true},
      {"reference", 1, 2, u"[MAT12]", 1, 80012, u"[MAT12]", false},
      {"reference without brackets", 1, 2, u"USR_5", 1, 190005, u"[USR_5]", false},
      {"reference not a key", 1, 2, u"[XYZ3]", -1, 1, u"1", true},
      {"reference number 0", 1, 2, u"[MAT0]", -1, 1, u"1", true},
      {"reference where no attribute is taken", 1, 0, u"[MAT12]", -1, 0, u"0", true},
      {"number that would read as a reference", 1, 2, u"20000", -1, 1, u"1", true},
      {"integer", 1, 3, u"3", 1, 3, u"3", false},
      {"integer out of range", 1, 3, u"5", -1, 0, u"0", true},
      {"integer with decimals", 1, 3, u"2.5", -1, 0, u"0", true},
      {"128 characters", 1, 0, std::u16string(128, u'1'), -1, 0, u"0", true},
      {"bound shown in inches reads back inside", 0, 4, u"0.07870", 1, 2, u"0.0787", false},
  };
  for (const Case& c : cases) {
    user_defaults();
    // Set after the defaults, which would otherwise undo the unit of the case.
    set_UserMilim(c.milim);
    vxtest::host().shown.clear();
    // No case stores -1, so a call that leaves result unwritten is caught.
    float result = -1;
    EXPECT_EQ(moddef(table, c.row, attr, c.typed.c_str(), &result), c.result) << c.what;
    const SettingDescriptor& d = table[c.row];
    // Kind 1 is kept in the integer store, the other rows of this table in the real one.
    const float now = d.kind == 1 ? float(get_UserInt(int(d.index))) : get_UserReal(int(d.index));
    EXPECT_NEAR(now, c.stored, 1e-3f) << c.what;
    // Holds for refusals too: result then carries the value still in force, not the rejected one.
    EXPECT_EQ(result, now) << c.what;
    EXPECT_EQ(vxtest::u8(shown(d)), vxtest::u8(c.shows)) << c.what;
    EXPECT_EQ(!vxtest::host().shown.empty(), c.message) << c.what;
    if (c.message && !vxtest::host().shown.empty()) {
      const std::u16string label = GetVexoMessage(long(d.label));
      EXPECT_NE(vxtest::host().shown.back().text.find(label), std::u16string::npos)
          << c.what << ": the refusal names the row's label";
    }
  }
}

TEST_F(Fields, ShownTextTypedBackChangesNothing) {
  // 0.0025 mm shows as 0.002 (three decimals): leaving the field unchanged
  // must not round the stored value.
  const SettingDescriptor row[] = {pk::descriptor(pk::kReal, 47)};
  set_UserReal(47, 0.0025f);
  // Clears the mark so that the check below sees only what moddef does.
  set_user_changed(0);
  EXPECT_EQ(shown(row[0]), u"0.002");
  float r = 0;
  // The typed text equals the shown text, so moddef answers 0 and stores nothing; parsing it would
  // have turned 0.0025 into 0.002.
  EXPECT_EQ(moddef(row, 0, nullptr, u"0.002", &r), 0);
  EXPECT_EQ(get_UserReal(47), 0.0025f);
  EXPECT_EQ(get_user_changed(), 0);
  EXPECT_EQ(moddef(row, 0, nullptr, u"0.004", &r), 1);
  EXPECT_EQ(get_user_changed(), 1);
  // Options are never given to the field functions.
  const SettingDescriptor option[] = {pk::descriptor(pk::kInt, 18)};
  // An option gives empty text and refuses even a well-formed number.
  EXPECT_EQ(shown(option[0]), u"");
  EXPECT_EQ(moddef(option, 0, nullptr, u"1", &r), -1);
}

TEST_F(Fields, OneResolverForEveryReader) {
  // Publishes the value that the stored reference 80012 stands for.
  utl_set_ai_float("MAT12", 3.5);
  set_UserMilim(0);  // inches: the store's values are millimetres all the same
  set_UserReal(3, 80012);
  int found = -1;
  EXPECT_FLOAT_EQ(get_UserRealValue(3, &found), 3.5f);
  EXPECT_EQ(found, 1);
  set_UserReal(3, 80013);  // a key nobody published
  EXPECT_EQ(get_UserRealValue(3, &found), 0.0f);
  // found tells that the setting is a reference, not that a value exists: an unpublished key gives
  // 0 with found still 1.
  EXPECT_EQ(found, 1);
  set_UserReal(3, 1.5f);
  EXPECT_EQ(get_UserRealValue(3, &found), 1.5f);
  EXPECT_EQ(found, 0);
  // A kind-0 row is never a reference, however large.
  set_UserReal(29, 12000);
  EXPECT_EQ(get_UserRealValue(29, &found), 12000.0f);
  EXPECT_EQ(found, 0);
  char key[32];
  // 80000 would be number 0 of the MAT family, and numbers start at 1. It is read as 70000 + 10000
  // instead, number 10000 of family 7, USR.
  EXPECT_EQ(pk_ref_key(80000, key, sizeof key), 7) << "an exact multiple falls to the family below";
  EXPECT_STREQ(key, "USR10000");
  // By the same rule 10000 falls to family 0, which does not exist, so there is no key.
  EXPECT_EQ(pk_ref_key(10000, key, sizeof key), 0);
  EXPECT_EQ(pk_ref_encode(u"[COM_1]"), 270001.0f);
  // 270000 + 10000 would be 280000, which is already beyond the last family; the loop below
  // confirms that 280000 is no reference.
  EXPECT_EQ(pk_ref_encode(u"COM_10000"), 0.0f);
  for (float far : {3.4e38f, 280000.0f, -80012.0f}) EXPECT_EQ(pk_is_ref(far), 0) << far;
}

TEST_F(Fields, DamagedStoredValuesTakeTheirDefaultsWithOneMessage) {
  const std::string path = bk::path8(pk_settings_path());
  vxtest::write_bytes(path,
                      "20070101\r\nMILIM 1\r\n"
                      "I 1 9\r\n"        // Dimension Accuracy 0..4
                      "I 27 0\r\n"       // lead-in kind 0: no such kind
                      "I 13 2\r\n"       // fine
                      "R 80 nan\r\n"     // chain cut gap
                      "R 36 -4\r\n"      // dimension font below 0
                      "R 3 80012\r\n"    // a reference: fine
                      "R 4 290001\r\n"   // a reference of no family
                      "R 6 1e300\r\n"    // far beyond any reference (and any float)
                      "R 14 1e30\r\n"    // unedited, finite: kept
                      "R 12 150\r\n");   // fine
  user_free();
  vxtest::host().shown.clear();
  // The load succeeds although six values are bad: each of them falls back alone and the good ones
  // stay, unlike a damaged list or lead line, which costs the whole file.
  EXPECT_EQ(n_reuser(0), 1);
  EXPECT_EQ(get_UserInt(1), pk::default_int(1));
  EXPECT_EQ(get_UserInt(27), 1);
  EXPECT_EQ(get_UserInt(13), 2);
  EXPECT_EQ(get_UserReal(80), 2.0f);
  EXPECT_EQ(get_UserReal(36), pk::default_real(36));
  EXPECT_EQ(get_UserReal(3), 80012.0f);
  EXPECT_EQ(get_UserReal(4), pk::default_real(4));
  EXPECT_EQ(get_UserReal(6), pk::default_real(6));
  EXPECT_EQ(get_UserReal(14), 1e30f);
  EXPECT_EQ(get_UserReal(12), 150.0f);
  // One message gathers all six values instead of one message for each.
  ASSERT_EQ(vxtest::host().shown.size(), 1u);
  const std::string text = vxtest::u8(vxtest::host().shown[0].text);
  // The space after the number matters: without it "UserInt 1" would also be found in "UserInt
  // 13".
  for (const char* name : {"UserInt 1 ", "UserInt 27 ", "UserReal 80 ", "UserReal 36 ", "UserReal 4 ", "UserReal 6 "})
    EXPECT_NE(text.find(name), std::string::npos) << name << " in " << text;
  EXPECT_EQ(text.find("UserInt 13 "), std::string::npos);
}

TEST_F(Fields, TheFileLivesInTheAttributesFolderAndAnOldOneIsReadOnce) {
  const std::string now = bk::path8(bk::global_name(u"USERSET.VXO", VXF_ATTRIBUTES));
  const std::string old = bk::path8(bk::global_name(u"USERSET.VXO", VXF_USER));
  EXPECT_EQ(bk::path8(pk_settings_path()), now);
  // The older file is read only while this one is missing, so whatever an earlier test saved has
  // to go first.
  std::remove(now.c_str());
  vxtest::write_bytes(old, "20070101\r\nMILIM 0\r\nR 36 7.5\r\n");
  user_free();
  EXPECT_EQ(get_UserMilim(), 0);
  EXPECT_EQ(get_UserReal(36), 7.5f);
  set_UserReal(36, 8.5f);
  // The save goes to the Attributes folder, although the values came from the User folder.
  ASSERT_EQ(n_wruser(0), 1);
  EXPECT_EQ(vxtest::read_bytes(old), "20070101\r\nMILIM 0\r\nR 36 7.5\r\n") << "the old file is left as it was";
  user_free();
  EXPECT_EQ(get_UserReal(36), 8.5f) << "the new file wins once it exists";
  // Both files go, so that later tests do not load these values.
  std::remove(old.c_str());
  std::remove(now.c_str());
}

TEST_F(Fields, AFailedWriteSaysSoAndKeepsTheFile) {
  // A good file must exist first, so that there is something the failed write could destroy.
  ASSERT_EQ(n_wruser(0), 1);
  const std::string path = bk::path8(pk_settings_path());
  const std::string before = vxtest::read_bytes(path);
  set_UserReal(36, 9);
  set_user_changed(1);
  vxtest::host().shown.clear();
  // Makes the save below fail; -1 switches the fault off again, or later saves in the same run
  // would meet it too.
  bk_set_write_fault(10);
  EXPECT_EQ(n_wruser(0), 0);
  bk_set_write_fault(-1);
  // The old content is complete, so a failed save costs only the new changes.
  EXPECT_EQ(vxtest::read_bytes(path), before);
  EXPECT_TRUE(vxtest::host().saw(u"could not be written"));
  // The settings still count as changed, so the 9 that never reached the file is not mistaken for
  // saved.
  EXPECT_EQ(get_user_changed(), 1);
}

}  // namespace
