// The settings module entered through the core: bars, commands, the guard
// and the settings file written on leaving.
#include <gtest/gtest.h>

#include <filesystem>

#include "basekit.h"
#include "corekit.h"
#include "prefkit.h"
#include "setupmod.h"
#include "testsupport.h"

namespace {

// Enters the settings module through the core the way a user does, then checks its bars, its
// command handlers, the access code and what leaving it writes. The fixture swaps the module's
// dialog runners for stubs that count their calls, so a command can be followed to its dialog
// without a screen. Answers to prompts are queued in the test host, which also records the
// messages shown. Settings, current module and read-only flag are global, so the fixture resets
// them around each test and enter() has to come before the handlers are called.
int g_runs[3];
// One counter for the seven dialogs that are looked up by id, so it tells how many ran but not
// which.
int g_other;

// A bar of either kind (the boxes sit on dialog bars).
GuiToolBar* bar_of(int id) {
  // The two kinds of bar are looked up separately; the dialog bars are tried when no toolbar has
  // the id.
  GuiToolBar* b = sessionMgr::GetToolBarById(id);
  return b ? b : sessionMgr::GetDialogBarById(id);
}

class UserModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    User();
    user_defaults();
    set_UserMilim(1);
    auto& d = setup::dialogs();
    saved = d;
    g_runs[0] = g_runs[1] = g_runs[2] = 0;
    // The comma expression counts the call and then returns the result. The 1 of the
    // configurations stub matters: usconfig_init_actions refreshes the units and machine boxes on
    // that result alone.
    d.defaults = [] { return ++g_runs[0], 1; };
    d.config = [] { return ++g_runs[1], 1; };
    d.auth = [] { return ++g_runs[2], 2; };
    // These are the ids user_run_all_dialogs passes to other(); it sends 183 and 169 to the auth
    // and config runners instead.
    for (int id : {184, 162, 160, 182, 161, 152, 154}) d.setOther(id, [] { return ++g_other, 2; });
    g_other = 0;
    setAuthCode(u"");
    vxtest::host().shown.clear();
    vxtest::host().keyins.clear();
  }
  void TearDown() override {
    setup::dialogs() = saved;
    setAuthCode(u"");
    // A test may leave the read-only flag at 1, and the flag outlives the fixture.
    krn_set_info_user(0);
  }
  // The callback registered by the module's constructor makes it the current application, and the
  // start then builds the bars. A failing ASSERT here returns from enter() only, so the calling
  // test runs on.
  void enter() {
    ASSERT_EQ(krn_do_app_cb(APP_USER), 1);
    ASSERT_EQ(krn_app_start(APP_USER), 1);
    ASSERT_EQ(get_module(), APP_USER);
  }
  setup::Dialogs saved;
};

TEST_F(UserModuleTest, EnteringBuildsTheBarsAndBindsTheCommands) {
  // The machines must exist before entering, because the box is filled while the bars are being
  // built.
  put_UserMachine(u"Plasma", nullptr, nullptr, nullptr, nullptr);
  put_UserMachine(u"Oxy", nullptr, nullptr, nullptr, nullptr);
  enter();
  for (int bar : {37, 21, 20, 17, 19}) EXPECT_NE(bar_of(bar), nullptr) << bar;
  GuiToolBar* edit = sessionMgr::GetToolBarById(37);
  for (int id : {10005, 10006, 10007}) EXPECT_TRUE(edit->button(id)->hidden) << id;
  EXPECT_FALSE(edit->button(10003)->hidden);
  GuiToolBar* leads = sessionMgr::GetToolBarById(17);
  for (int id : {9605, 9610, 9615}) EXPECT_TRUE(leads->button(id)->hidden) << id;
  EXPECT_EQ(leads->comboStrings(), (std::vector<std::u16string>{u"Plasma", u"Oxy"}));
  EXPECT_EQ(leads->comboSelection(), 0);
  ASSERT_NE(bar_of(21), nullptr);
  EXPECT_EQ(bar_of(21)->comboSelection(), 1) << "millimetres";
  ASSERT_NE(bar_of(20), nullptr);
  // One entry for each message from 9161 to 9169.
  EXPECT_EQ(bar_of(20)->comboStrings().size(), 9u);
  EXPECT_EQ(bar_of(20)->comboSelection(), 0) << "English for the country of the English texts";
  // Samples the ends of the ranges that user_register_actions binds: 10001 alone, 10003 to 10010,
  // 10051 to 10056 and 9599 to 9642.
  for (int id : {10001, 10003, 10010, 10051, 10056, 9599, 9642}) EXPECT_EQ(mbm_item_in_table(id), 1) << id;
  int ids[4], n = 0;
  AppModule* m = sessionMgr::GetCurrSession()->curApp();
  m->getAppBars(ids, &n);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(ids[0], 37);
  EXPECT_EQ(ids[1], 19);
  // app_user passes 9 to COMMON_VALUES on entering.
  EXPECT_EQ(krn::common_values(), 9);
}

TEST_F(UserModuleTest, TheDialogCaptureRunsEveryDialogOnce) {
  enter();
  sessionMgr::GetCurrSession()->curApp()->appDlgs();
  EXPECT_EQ(g_runs[0], 1) << "Defaults sheet";
  EXPECT_EQ(g_runs[1], 1) << "configurations";
  EXPECT_EQ(g_runs[2], 1) << "access code";
  EXPECT_EQ(g_other, 7) << "the seven list, title, serial line and project dialogs";
}

TEST_F(UserModuleTest, CommandsRunTheirDialogs) {
  enter();
  EXPECT_EQ(user_edit_init_actions(10003), 1);
  EXPECT_EQ(user_edit_init_actions(10010), 1);
  EXPECT_EQ(user_edit_init_actions(10005), 0) << "hidden buttons have no action";
  // Needs the module to be current: outside APP_USER this handler returns 0 without running the
  // dialog.
  EXPECT_EQ(usconfig_init_actions(10001), 1);
  EXPECT_EQ(g_runs[0], 1);
  EXPECT_EQ(g_runs[1], 1);
  EXPECT_EQ(g_runs[2], 1);
  EXPECT_EQ(usconfig_init_actions(10003), 0);
}

TEST_F(UserModuleTest, TheMachineCommandRebuildsTheMachineBox) {
  put_UserMachine(u"Plasma", nullptr, nullptr, nullptr, nullptr);
  enter();
  // Added after the box was filled, so it can appear there only through the refresh that follows
  // command 10053. The refresh empties the box first, otherwise Plasma would be listed twice.
  put_UserMachine(u"Laser", nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(user_cut_init_actions(10053), 1);
  GuiToolBar* leads = sessionMgr::GetToolBarById(17);
  EXPECT_EQ(leads->comboStrings(), (std::vector<std::u16string>{u"Plasma", u"Laser"}));
  EXPECT_EQ(leads->comboSelection(), 0);
  EXPECT_EQ(std::u16string(krn_settings_machine()), u"Plasma");
}

TEST_F(UserModuleTest, LeavingWritesTheSettingsFileEvenUnchanged) {
  enter();
  const std::string path = bk::path8(pk_settings_path());
  // With the old file gone, its presence afterwards proves that leaving wrote it.
  std::filesystem::remove(path);
  int next = APP_START;
  UserExit(&next);
  EXPECT_EQ(next, -1);
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(UserModuleTest, WithACodeTheWrongAnswerGivesAReadOnlyVisit) {
  setAuthCode(u"Shop1");
  vxtest::host().keyins = {u"wrong"};
  enter();
  EXPECT_EQ(getInfoUserFl(), 1);
  // The code was set as Shop1; the answer is accepted in other letter case, and the new entry
  // lifts the read-only state.
  vxtest::host().keyins = {u"SHOP1"};
  enter();
  EXPECT_EQ(getInfoUserFl(), 0);
}

TEST_F(UserModuleTest, LeadButtonsEditTheChosenMachinesLeads) {
  CUTSETDSC ext = *get_UserExtern();
  // Start values that differ from the later results, so the change of kind from 4 to 2 and of
  // direction from 1 to -1 can be seen.
  ext.kin = 4;
  ext.kkw = 1;
  put_UserMachine(u"Plasma", &ext, nullptr, nullptr, nullptr);
  enter();
  ASSERT_EQ(get_UserExtern()->kin, 4);
  // Lead-in of outer contours: kind 2, its values asked one by one.
  vxtest::host().keyins = {u"2", u"7", u"7", u"7", u"7"};
  // Leaves only the prompts of the next command for the search below.
  vxtest::host().shown.clear();
  EXPECT_EQ(gui_exec_msg(9602), 1);
  EXPECT_EQ(get_UserExtern()->kin, 2);
  EXPECT_EQ(leads_init_actions(9604), 1);  // direction turns
  EXPECT_EQ(get_UserExtern()->kkw, -1);
  CUTSETDSC back{};
  wchar16 name[65];
  ASSERT_EQ(get_UserMachine(0, name, &back, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(back.kin, 2) << "the machine keeps what was edited";
  EXPECT_EQ(back.kkw, -1);
  // The key-in names every kind it takes.
  {
    std::u16string prompt;
    for (const auto& m : vxtest::host().shown)
      if (m.level == -2 && prompt.empty()) prompt = m.text;  // the kind's, asked first
    EXPECT_NE(prompt.find(u"4 " + std::u16string(GetVexoMessage(120317))), std::u16string::npos) << bk::to_utf8(prompt);
    EXPECT_NE(prompt.find(u"17 " + std::u16string(GetVexoMessage(120330))), std::u16string::npos);
    // The line break before and the space after the digit keep kinds such as 11 from matching.
    EXPECT_EQ(prompt.find(u"\n1 "), std::u16string::npos) << "a lead-in is of kind 2 or more";
  }
  // A kind out of range is asked again; cancelling leaves the leads.
  vxtest::host().keyins = {u"40"};
  vxtest::host().shown.clear();
  // The queue holds 40 and nothing more, so the repeated question finds no answer and counts as
  // cancelled.
  EXPECT_EQ(leads_init_actions(9602), 1);
  EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(113062)));
  EXPECT_EQ(get_UserExtern()->kin, 2);
  // The lead database of a lead-out kind.
  vxtest::host().keyins = {u"1", u"3", u"3", u"3", u"3"};
  EXPECT_EQ(user_cut_init_actions(10056), 1);
  EXPECT_GT(get_UserKarout(1), 0);
  // A read-only visit changes no lead.
  krn_set_info_user(1);
  vxtest::host().keyins = {u"3", u"1", u"1", u"1", u"1"};
  // The command still reports itself as handled; only the lead stays as it was.
  EXPECT_EQ(leads_init_actions(9602), 1);
  EXPECT_EQ(get_UserExtern()->kin, 2);
  vxtest::host().keyins.clear();
}

TEST(LanguageBox, CountriesSelectTheirEntries) {
  struct Case {
    int country, entry;
  };
  // 30 and 972 share entry 7, while 44 and 33 have no case of their own and fall to entry 0,
  // English.
  for (Case c : {Case{1, 0}, Case{46, 1}, Case{34, 2}, Case{7, 3}, Case{49, 4}, Case{90, 5}, Case{86, 6},
                 Case{30, 7}, Case{972, 7}, Case{44, 0}, Case{33, 0}})
    EXPECT_EQ(setup::language_entry(c.country), c.entry) << c.country;
}

}  // namespace
