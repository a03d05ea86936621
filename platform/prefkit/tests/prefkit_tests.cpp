#include <gtest/gtest.h>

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
  EXPECT_EQ(get_UserReal(-1), 0);
  set_UserInt(55, 1);
  EXPECT_EQ(bk_get_plain_files(), 1) << "the plain-text choice reaches the file layer";
  set_UserInt(55, 0);
  EXPECT_EQ(bk_get_plain_files(), 0);
}

TEST(Settings, SurviveARestart) {
  user_defaults();
  set_UserMilim(0);
  set_UserInt(53, 1);
  set_UserReal(140, 12.345f);
  set_UserReal(46, 0.02f);
  CUTSETDSC ext = *get_UserExtern();
  ext.kin = 7;
  ext.pin[2] = 1002.5f;
  insert_UserMachine(u"Plasma \u00c5", &ext, nullptr, nullptr, nullptr);
  ASSERT_EQ(n_wruser(0), 1);

  user_free();
  EXPECT_EQ(get_UserMilim(), 0);
  EXPECT_EQ(get_UserInt(53), 1);
  EXPECT_FLOAT_EQ(get_UserReal(140), 12.345f);
  EXPECT_FLOAT_EQ(get_UserReal(46), 0.02f);
  ASSERT_EQ(get_UserMachu(), 1);
  EXPECT_EQ(std::u16string(get_UserMacName(0)), u"Plasma \u00c5");
  CUTSETDSC e{}, i{};
  wchar16 name[64];
  EXPECT_EQ(get_UserMachine(0, name, &e, &i, nullptr, nullptr), 0);
  EXPECT_EQ(e.kin, 7);
  EXPECT_FLOAT_EQ(e.pin[2], 1002.5f);
  EXPECT_EQ(get_UserMachine(1, name, &e, nullptr, nullptr, nullptr), -1);
  EXPECT_EQ(get_UserMacNumber(u"nope"), -1);
}

TEST(Settings, DamagedFileKeepsDefaultsAndTheFile) {
  std::string path = bk::path8(bk::global_name(u"USERSET.VXO", VXF_USER));
  for (std::string bytes : {std::string("20070101\nMACHINES 2\nonly one\n"),
                            std::string("20070101\nLEAD0\n"),  // a lead tag without its values
                            std::string("20070101\nMILIM 0\nLEAD3\r\n"),
                            std::string("20070101\nLEAD1 4 5\n")}) {
    vxtest::write_bytes(path, bytes);
    vxtest::host().shown.clear();
    user_free();
    EXPECT_EQ(get_UserMilim(), -1) << bytes;
    EXPECT_TRUE(vxtest::host().saw(u"damaged")) << bytes;
    EXPECT_EQ(vxtest::read_bytes(path), bytes);
  }
}

TEST(Dates, FormatsConvertThroughTheIntegerDate) {
  EXPECT_EQ(changeDateFormat(u"20261224", 12, 0), u"24/12/2026");
  EXPECT_EQ(changeDateFormat(u"24/12/2026", 0, 12), u"20261224");
  EXPECT_EQ(changeDateFormat(u"12/24/2026", 1, 2), u"2026-12-24");
  EXPECT_EQ(changeDateFormat(u"*", 0, 12), u"");
  EXPECT_EQ(get_full_date_from_format(u"2026-01-02", 2), 20260102);
}

TEST(Attributes, DefaultsForPartsAndOrders) {
  EXPECT_EQ(getUserPartAttrCount(), 6);
  EXPECT_EQ(getUserOrderAttrCount(), 4);
  ASSERT_NE(getUserPartAttr(1), nullptr);
  EXPECT_EQ(getUserPartAttr(1)->getAttrCategory(), 100);
  EXPECT_EQ(getUserPartAttr(6), nullptr);
  EXPECT_EQ(getUserOrderAttr(-1), nullptr);
}

TEST(InUseLock, SecondHolderGetsReadOnlyAndStaleLocksClear) {
  int state = -1;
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
  vxtest::write_bytes(bk::path8(pk::lock_path(u"C.ORD", 22)), bk::to_utf8(host) + " 999999");
  EXPECT_EQ(use_check(1, 1, u"C.ORD", 22, &state, u"", 2106), 0);
  EXPECT_EQ(state, 0);

  EXPECT_EQ(delete_use(u"A.ORD", 22, &state), 1);
  EXPECT_FALSE(std::filesystem::exists(lock));
  // Disabled locking never locks.
  EXPECT_EQ(use_check(1, 0, u"D.ORD", 22, &state, u"", 2106), 0);
  EXPECT_FALSE(std::filesystem::exists(bk::path8(pk::lock_path(u"D.ORD", 22))));
  delete_all_in_use();
}
