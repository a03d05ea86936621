/*
 * Runs the settings store, its material and thickness lists, date conversion, attribute tables,
 * in-use locks and unit conversion through their calls, and checks return values, files on disk
 * and messages shown. The store is shared by the whole program, so the tests that change settings
 * first call user_defaults() or reload from a file they wrote. A restart is played by saving with
 * n_wruser(0) and dropping the memory with user_free(); the next getter then loads the file again.
 * The damage tests use the same path, but write the bytes themselves and clear the message log
 * before the load.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cmath>
#include <filesystem>

#include "basekit_internal.h"
#include "prefkit.h"
#include "testsupport.h"

TEST(Settings, DefaultsAndRanges) {
  user_defaults();
  EXPECT_EQ(get_UserMilim(), -1);
  EXPECT_EQ(get_UserInt(55), 0);
  EXPECT_FLOAT_EQ(get_UserReal(46), 0.05f);
  set_UserInt(56, 7); // out of range: ignored
  set_UserReal(141, 7);
  EXPECT_EQ(get_UserInt(56), 0);
  // An index outside the range reads as 0, so a getter's 0 does not tell a missing slot from a
  // stored 0.
  EXPECT_EQ(get_UserReal(-1), 0);
  // The setter of index 55 also passes the value on to the file layer, which keeps its own copy;
  // the two must move together.
  set_UserInt(55, 1);
  EXPECT_EQ(bk_get_plain_files(), 1) << "the plain-text choice reaches the file layer";
  set_UserInt(55, 0);
  EXPECT_EQ(bk_get_plain_files(), 0);
}

TEST(Settings, SurviveARestart) {
  user_defaults();
  // 0 differs from the default -1, as 0.02 below differs from 0.05, so a load that quietly fell
  // back to defaults would be noticed.
  set_UserMilim(0);
  set_UserInt(53, 1);
  set_UserReal(140, 12.345f);
  set_UserReal(46, 0.02f);
  CUTSETDSC ext = *get_UserExtern();
  ext.kin = 7;
  ext.pin[2] = 1002.5f;
  // The name carries a letter outside ASCII, which shows that the file's encoding keeps it.
  put_UserMachine(u"Plasma \u00c5", &ext, nullptr, nullptr, nullptr);
  ASSERT_EQ(n_wruser(0), 1);

  // Forgets the values in memory, so the getters below can get them only from the saved file.
  user_free();
  EXPECT_EQ(get_UserMilim(), 0);
  EXPECT_EQ(get_UserInt(53), 1);
  EXPECT_FLOAT_EQ(get_UserReal(140), 12.345f);
  EXPECT_FLOAT_EQ(get_UserReal(46), 0.02f);
  ASSERT_EQ(get_UserMachu(), 1);
  EXPECT_EQ(std::u16string(get_UserMacName(0)), u"Plasma \u00c5");
  CUTSETDSC e{}, i{};
  wchar16 name[64];
  // get_UserMachine answers 0 for success and -1 for an index past the end, unlike n_wruser, where
  // 1 is success.
  EXPECT_EQ(get_UserMachine(0, name, &e, &i, nullptr, nullptr), 0);
  EXPECT_EQ(e.kin, 7);
  EXPECT_FLOAT_EQ(e.pin[2], 1002.5f);
  EXPECT_EQ(get_UserMachine(1, name, &e, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(get_UserMacNumber(u"nope"), -1);
}

TEST(Settings, DamagedFileKeepsDefaultsAndTheFile) {
  std::string path = bk::path8(pk_settings_path());
  // The third sample has a good MILIM 0 before its damaged lead line. The unit must still read -1
  // afterwards, so nothing read ahead of the damage is kept.
  for (std::string bytes : {std::string("20070101\nMACHINES 2\nonly one\n"),
                            std::string("20070101\nLEAD0\n"),  // a lead tag without its values
                            std::string("20070101\nMILIM 0\nLEAD3\r\n"),
                            std::string("20070101\nLEAD1 4 5\n")}) {
    vxtest::write_bytes(path, bytes);
    vxtest::host().shown.clear();
    user_free();
    // This getter triggers the load, so it has to come before the check for the message.
    EXPECT_EQ(get_UserMilim(), -1) << bytes;
    EXPECT_TRUE(vxtest::host().saw(u"damaged")) << bytes;
    EXPECT_EQ(vxtest::read_bytes(path), bytes);
  }
}

TEST(Dates, FormatsConvertThroughTheIntegerDate) {
  // The calls below show the format codes: 0 is day/month/year, 1 month/day/year, 2 year-month-day
  // with dashes and 12 eight digits without separators.
  EXPECT_EQ(changeDateFormat(u"20261224", 12, 0), u"24/12/2026");
  EXPECT_EQ(changeDateFormat(u"24/12/2026", 0, 12), u"20261224");
  EXPECT_EQ(changeDateFormat(u"12/24/2026", 1, 2), u"2026-12-24");
  // Text that is no date gives empty text.
  EXPECT_EQ(changeDateFormat(u"*", 0, 12), u"");
  // The integer date is year * 10000 + month * 100 + day: 20260000 + 100 + 2 = 20260102.
  EXPECT_EQ(get_full_date_from_format(u"2026-01-02", 2), 20260102);
}

TEST(Attributes, DefaultsForPartsAndOrders) {
  EXPECT_EQ(getUserPartAttrCount(), 6);
  EXPECT_EQ(getUserOrderAttrCount(), 4);
  ASSERT_NE(getUserPartAttr(1), nullptr);
  EXPECT_EQ(getUserPartAttr(1)->getAttrCategory(), 100);
  // Six attributes have the indices 0 to 5, so 6 is the first one past the end and gives null.
  EXPECT_EQ(getUserPartAttr(6), nullptr);
  EXPECT_EQ(getUserOrderAttr(-1), nullptr);
}

TEST(InUseLock, SecondHolderGetsReadOnlyAndStaleLocksClear) {
  int state = -1;
  // use_check returns 0 in each case here; the answer is in state, 0 when the lock is ours and 1
  // when another holds it.
  ASSERT_EQ(use_check(1, 1, u"A.ORD", 22, &state, u"", 2106), 0);
  EXPECT_EQ(state, 0);
  std::string lock = bk::path8(pk::lock_path(u"A.ORD", 22));
  ASSERT_TRUE(std::filesystem::exists(lock));
  // Taking it again from this program keeps it ours.
  EXPECT_EQ(use_check(1, 1, u"A.ORD", 22, &state, u"", 2106), 0);
  EXPECT_EQ(state, 0);

  // Another workstation holds B.
  vxtest::write_bytes(bk::path8(pk::lock_path(u"B.ORD", 22)), "otherhost 4242");
  EXPECT_EQ(use_check(1, 1, u"B.ORD", 22, &state, u"", 2106), 0);
  EXPECT_EQ(state, 1);
  EXPECT_EQ(delete_use(u"B.ORD", 22, &state), 0) << "a lock of another is never removed";
  EXPECT_TRUE(std::filesystem::exists(bk::path8(pk::lock_path(u"B.ORD", 22))));

  // A lock left by a crashed program of this computer is taken over.
  wchar16 host[128];
  get_computer_name(host, 128);
  // A lock file holds the computer's name and a number. With this computer's own name the lock can
  // be judged stale, which counts on no program running here under 999999.
  vxtest::write_bytes(bk::path8(pk::lock_path(u"C.ORD", 22)), bk::to_utf8(host) + " 999999");
  EXPECT_EQ(use_check(1, 1, u"C.ORD", 22, &state, u"", 2106), 0);
  EXPECT_EQ(state, 0);

  // delete_use returns 1 when it removed the lock, against 0 for the foreign one above.
  EXPECT_EQ(delete_use(u"A.ORD", 22, &state), 1);
  EXPECT_FALSE(std::filesystem::exists(lock));
  // Disabled locking never locks.
  EXPECT_EQ(use_check(1, 0, u"D.ORD", 22, &state, u"", 2106), 0);
  EXPECT_FALSE(std::filesystem::exists(bk::path8(pk::lock_path(u"D.ORD", 22))));
  // C.ORD is still held at this point; releasing it keeps later tests from meeting it.
  delete_all_in_use();
}

TEST(Lists, MaterialsAndThicknessesSurviveARestart) {
  user_defaults();
  EXPECT_EQ(get_UserMaterial_Num(), 0);
  EXPECT_EQ(get_UserThick_Num(), 0);
  // Insert at the front, the end and between; set, delete.
  EXPECT_EQ(insert_UserMaterial(0, u"ST37"), 1);
  EXPECT_EQ(insert_UserMaterial(1, u"AL"), 1);
  // Inserting at 1 pushes AL to 2, where the set below replaces it: ST37, INOX, AlMg3. Index 3
  // would still append, but 4 leaves a gap and is refused.
  EXPECT_EQ(insert_UserMaterial(1, u"INOX \u00c5"), 1);
  EXPECT_EQ(insert_UserMaterial(4, u"X"), 0) << "past the end";
  EXPECT_EQ(set_UserMaterial(2, u"AlMg3"), 1);
  // Thicknesses keep the order of entry and are not sorted: 10, 2.5, 25.4 becomes 10, 3, 25.4,
  // then 10, 3 and at last 10, 3, 12.5.
  for (float t : {10.f, 2.5f, 25.4f}) EXPECT_EQ(add_UserThick(t), 1);
  EXPECT_EQ(set_UserThick(1, 3.f), 1);
  EXPECT_EQ(delete_UserThick(2), 1);
  EXPECT_EQ(add_UserThick(12.5f), 1);
  ASSERT_EQ(n_wruser(0), 1);

  user_free();
  ASSERT_EQ(get_UserMaterial_Num(), 3);
  wchar16 name[PK_NAME_LEN + 1];
  const char16_t* want[] = {u"ST37", u"INOX \u00c5", u"AlMg3"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(get_UserMaterial(i, name), 1);
    EXPECT_EQ(std::u16string(name), want[i]);
    EXPECT_EQ(std::u16string(get_UserMaterial(i)), want[i]);
  }
  EXPECT_EQ(get_UserMaterial(3, name), 0);
  // A failed read empties the buffer, which would otherwise still hold the last name of the loop.
  EXPECT_EQ(std::u16string(name), u"");
  EXPECT_EQ(std::u16string(get_UserMaterial(-1)), u"");
  ASSERT_EQ(get_UserThick_Num(), 3);
  EXPECT_FLOAT_EQ(get_UserThick(0), 10.f);
  EXPECT_FLOAT_EQ(get_UserThick(1), 3.f);
  EXPECT_FLOAT_EQ(get_UserThick(2), 12.5f);
  // 0 can stand for "no such entry" because a thickness of 0 is refused on entry.
  EXPECT_EQ(get_UserThick(3), 0.f);
  EXPECT_EQ(delete_UserMaterial(0), 1);
  EXPECT_EQ(delete_UserMaterial(5), 0);
  EXPECT_EQ(get_UserMaterial_Num(), 2);
}

TEST(Lists, EntriesTheListsCannotHoldAreRefused) {
  user_defaults();
  insert_UserMaterial(0, u"ST37");
  add_UserThick(5);
  const std::u16string long_name(PK_NAME_LEN + 1, u'A');
  // The file keeps one name on a line, so a line break inside a name would split it and upset the
  // count.
  for (const char16_t* bad : {u"A\tB", u"line\nbreak", u"\x7f"}) {
    EXPECT_EQ(insert_UserMaterial(0, bad), 0);
    EXPECT_EQ(set_UserMaterial(0, bad), 0);
  }
  EXPECT_EQ(insert_UserMaterial(0, long_name.c_str()), 0);
  // The limit itself is allowed; only one character more is refused.
  EXPECT_EQ(insert_UserMaterial(0, std::u16string(PK_NAME_LEN, u'A').c_str()), 1);
  EXPECT_EQ(insert_UserMaterial(0, nullptr), 0);
  for (float t : {0.f, -1.f, 9999.f, 1e30f, std::nanf("")}) {
    EXPECT_EQ(add_UserThick(t), 0) << t;
    EXPECT_EQ(set_UserThick(0, t), 0) << t;
  }
  EXPECT_FLOAT_EQ(get_UserThick(0), 5.f);
  // ST37 and the name of full length; the refused entries added nothing.
  EXPECT_EQ(get_UserMaterial_Num(), 2);
}

TEST(Lists, DamagedListsKeepTheDefaultsAndTheFile) {
  // The file of the Attributes folder (which an earlier test may have
  // written) would be read in place of the one of the User folder.
  std::remove(bk::path8(pk_settings_path()).c_str());
  std::string path = bk::path8(bk::global_name(u"USERSET.VXO", VXF_USER));
  // The older folder's file is read only while the Attributes folder has none
  // (an earlier test of the same run may have saved one there).
  std::remove(bk::path8(bk::global_name(u"USERSET.VXO", VXF_ATTRIBUTES)).c_str());
  for (std::string bytes : {std::string("20070101\nMATERIALS 3\nST37\nAL\n"),     // one name short
                            std::string("20070101\nMATERIALS 99999\nST37\n"),     // a count beyond reason
                            std::string("20070101\nMATERIALS -1\n"),
                            std::string("20070101\nTHICKS 2\n10\nten\n"),         // not a number
                            std::string("20070101\nTHICKS 1\n-5\n"),              // no thickness
                            std::string("20070101\nTHICKS 1\n10 mm\n"),
                            std::string("20070101\nMATERIALS 1\n" + std::string(70, 'A') + "\n")}) {
    vxtest::write_bytes(path, bytes);
    vxtest::host().shown.clear();
    user_free();
    EXPECT_EQ(get_UserMaterial_Num(), 0) << bytes;
    // In the sample with "ten" the good 10 before it is dropped too: a damaged list leaves no
    // partial list behind.
    EXPECT_EQ(get_UserThick_Num(), 0) << bytes;
    EXPECT_TRUE(vxtest::host().saw(u"damaged")) << bytes;
    EXPECT_EQ(vxtest::read_bytes(path), bytes);
  }
  // An older file without lists reads as empty lists.
  vxtest::write_bytes(path, "20070101\nMILIM 1\n");
  user_free();
  // The default is -1, so a 1 proves that the file was read and not merely passed over.
  EXPECT_EQ(get_UserMilim(), 1);
  EXPECT_EQ(get_UserMaterial_Num(), 0);
}

TEST(Units, LengthsBetweenMillimetresAndTheUsersUnit) {
  user_defaults();
  set_UserMilim(1);
  EXPECT_DOUBLE_EQ(WriteConvertUnits(25.4), 25.4);
  EXPECT_DOUBLE_EQ(ReadConvertUnits(25.4), 25.4);
  set_UserMilim(0);
  // An inch is 25.4001 mm here, not 25.4: the factor is 0.0393699259 per mm, and 25.4 would give
  // 0.9999961, outside the tolerance.
  EXPECT_NEAR(WriteConvertUnits(25.4001), 1.0, 1e-7);
  EXPECT_NEAR(ReadConvertUnits(1.0), 25.4001, 1e-4);
  EXPECT_NEAR(ReadConvertUnits(WriteConvertUnits(123.456)), 123.456, 1e-9);
  set_UserMilim(1);
}
