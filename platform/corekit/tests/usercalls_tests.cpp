// What the settings module asks of the core: the read-only guard, the
// attribute choice and the boxes of its bars.
#include <gtest/gtest.h>

#include <string>

#include "corekit.h"
#include "prefkit.h"
#include "testsupport.h"

namespace {

class UserCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& h = vxtest::host();
    h.shown.clear();
    h.keyins.clear();
    h.answers.clear();
    setAuthCode(u"");
    krn_set_auto_run(0);
    krn_set_info_user(0);
    user_defaults();
  }
  void TearDown() override {
    setAuthCode(u"");
    krn_set_auto_run(0);
    krn_set_info_user(0);
    vxtest::host().keyins.clear();
  }
  static int keyins_asked() {
    int n = 0;
    for (const auto& s : vxtest::host().shown) n += s.level == -2;
    return n;
  }
};

TEST_F(UserCalls, TheCodeIsAskedOnceOnEnteringSettingsOrInfo) {
  struct Case {
    const char* what;
    const char16_t* code;  // "" none
    int module;
    bool automatic;
    std::vector<std::u16string> typed;  // empty: the key-in is cancelled
    int read_only, asked;
  };
  const Case cases[] = {
      {"no code: nobody is asked", u"", APP_USER, false, {}, 0, 0},
      {"the right code, other case", u"Shop1", APP_USER, false, {u"SHOP1"}, 0, 1},
      {"the right code for Info", u"Shop1", APP_INFO, false, {u"shop1"}, 0, 1},
      {"a wrong code", u"Shop1", APP_USER, false, {u"shop2"}, 1, 1},
      {"cancelled", u"Shop1", APP_USER, false, {}, 1, 1},
      {"an automatic run asks nothing", u"Shop1", APP_USER, true, {u"shop1"}, 1, 0},
      {"another module is never guarded", u"Shop1", APP_NEST, false, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    setAuthCode(c.code);
    krn_set_auto_run(c.automatic ? 1 : 0);
    vxtest::host().keyins = c.typed;
    krn_set_info_user(1);  // what the visit before left
    krn_decide_info_user(c.module);
    EXPECT_EQ(getInfoUserFl(), c.read_only) << c.what;
    EXPECT_EQ(keyins_asked(), c.asked) << c.what;
    if (c.read_only && !c.automatic) {
      EXPECT_TRUE(vxtest::host().saw(u"look")) << c.what << ": the refusal is seen";
    }
  }
}

TEST_F(UserCalls, AnAttributeIsChosenByItsKey) {
  wchar16 text[128] = u"unchanged";
  vxtest::host().keyins = {u"KERF", u"mat12"};
  EXPECT_EQ(SelectAttribute(text), 1);
  EXPECT_EQ(std::u16string(text), u"[MAT12]");
  EXPECT_TRUE(vxtest::host().saw(u"KERF")) << "the refused key is named";
  std::u16string before = text;
  EXPECT_EQ(SelectAttribute(text), 0) << "cancelled";
  EXPECT_EQ(std::u16string(text), before);
}

TEST_F(UserCalls, TheUnitsBoxSwitchesUnitsExceptOnAReadOnlyVisit) {
  set_UserMilim(1);
  GetUnits(21, 0, u"");
  EXPECT_EQ(get_UserMilim(), 0);
  EXPECT_EQ(get_user_changed(), 1);
  GetUnits(21, 1, u"");
  EXPECT_EQ(get_UserMilim(), 1);
  krn_set_info_user(1);
  vxtest::host().shown.clear();
  GetUnits(21, 0, u"");
  EXPECT_EQ(get_UserMilim(), 1);
  EXPECT_TRUE(vxtest::host().saw(u"not change"));
}

TEST_F(UserCalls, TheMachineBoxMakesTheMachinesLeadsTheUsersDefaults) {
  CUTSETDSC a = *get_UserExtern(), b = a;
  a.kin = 3;
  b.kin = 7;
  put_UserMachine(u"Plasma", &a, nullptr, nullptr, nullptr);
  put_UserMachine(u"Oxy", &b, nullptr, nullptr, nullptr);
  GetMachine(17, 1, u"Oxy");
  EXPECT_EQ(get_UserExtern()->kin, 7);
  EXPECT_EQ(std::u16string(krn_settings_machine()), u"Oxy");
  get_UserExtern()->kin = 9;
  krn_user_leads_changed();
  CUTSETDSC e{};
  wchar16 name[65];
  ASSERT_EQ(get_UserMachine(get_UserMacNumber(u"Oxy"), name, &e, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(e.kin, 9) << "the edited defaults went back into the machine";
  GetMachine(17, 0, u"Plasma");
  EXPECT_EQ(get_UserExtern()->kin, 3);
  GetMachine(17, 0, u"Nobody");
  EXPECT_EQ(get_UserExtern()->kin, 3) << "an unknown name changes nothing";
}

TEST_F(UserCalls, NamesAreKeyedInWithinTheirLength) {
  wchar16 buf[65] = u"Old";
  vxtest::host().keyins = {std::u16string(70, u'x')};
  EXPECT_EQ(Get_KeyInStr(buf, 64), 1);
  EXPECT_EQ(std::u16string(buf), std::u16string(64, u'x'));
  EXPECT_EQ(Get_KeyInStr(buf, 64), 0);
  std::u16string p;
  get_config_path_cpp(VXF_ORDERS, p);
  EXPECT_EQ(p, std::u16string(get_global_path(VXF_ORDERS)));
}

}  // namespace
