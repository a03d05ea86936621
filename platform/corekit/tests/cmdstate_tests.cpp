// A bar command's button and the status line follow the command: pressed
// while its picks run, released when it ends however it ends; a pick's prompt
// gives way to the module's idle text when the picks end.
#include <gtest/gtest.h>

#include <string>

#include "corekit.h"
#include "testsupport.h"
#include "viewkit.h"

namespace {

constexpr int kBar = 77;
// The numbers must stay consecutive, with kPick lowest and kReport highest: appEnter binds the
// handler by counting from one to the other.
constexpr int kPick = 9401, kRepeat = 9402, kRefused = 9403, kReport = 9404;

// The answer of the pick processor done. With 0 the command ends after its pick, with 1 the same
// pick starts again. SetUp sets it back, since kPick itself does not.
int g_again = 0;

void status(const wchar16* text) { krn_set_curr_msg(text); }

int done(guiTask*) { return g_again; }
// Writes its result as the last act of the command. This text has to stay in the status line and
// not be replaced by the idle text.
int report_done(guiTask*) {
  status(u"Length 40");
  return 0;
}

// Puts a command of one point pick in place of whatever actions were waiting. Message 2370 is its
// prompt, and p is called when the point is there. Clearing first is what makes a new command take
// over from the one before.
int start_pick(KrnProcessor p) {
  act_clear_actionMgr();
  guiTask* t = act_get_app_task();
  act_add_action(t, "ANY_POINT", KRN_ACT_POINT, 2370, 0, 0, 0, 0);
  act_set_processor_cb(t, p);
  return doAppStart();
}

int command(int id) {
  switch (id) {
    case kPick:
      return start_pick(done);
    case kRepeat:
      g_again = 1;
      return start_pick(done);
    case kReport:
      return start_pick(report_done);
    case kRefused:
      // The picks of the command before are ended first and the reason is written afterwards. The
      // other way round, the idle text that comes back on a cancel would cover it. No pick is
      // started, so the command is over when this returns, yet it counts as handled.
      act_cancel_task();
      status(u"Nothing to measure.");
      return 1;
    default:
      return 0;
  }
}

// The module the commands run in. On entry it sets the idle text through its dialog, puts up the
// bar and binds the four commands to the handler. The remaining methods do nothing, and -1 on
// leaving asks for no other module.
class IdleModule : public AppModule {
 public:
  int appEnter(int id) override {
    gui_start_dialog(u"Choose a command", id, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    gui_exec_group(u"Tools", 0, kBar, "", kPick, kReport, -1, 0);
    for (int c = kPick; c <= kReport; ++c) mbm_add_item_to_table(c, command);
    return 0;
  }
  void appArrange() override {}
  void appFunctionInit(int) override {}
  int appExit(int* next) override {
    *next = -1;
    return 0;
  }
  void appRefresh() override {}
  void setRC() override {}
  void getAppBars(int[], int* count) override { *count = 0; }
  int saveWork() override { return 0; }
  const char* getRC() override { return ""; }
  void appDlgs() override {}
};

// A global, because the core keeps a pointer to the current module beyond a single test.
IdleModule g_module;

struct PressHost : krn::ScreenHost {
  int press_changes = 0;
  void barPressesChanged() override { ++press_changes; }
};

// A click on a bar button as the screen makes it.
void click(int id) {
  // The press is noted before the command runs, so the button already shows while the handler is
  // at work. The last call settles whether it stays pressed, which depends on picks still waiting.
  krn::bar_command_begin(kBar, id);
  int cmd = id, menu = -1;
  GuiDllOnCommand(&cmd, &menu);
  krn::bar_command_dispatched();
}

std::u16string line() { return sessionMgr::GetCurrSession()->GetCurrentMessage(); }

// Each test starts with the module entered and no command running. The core and the view are reset
// before the host is registered and the module started, and the view gets a size so that the
// clicks have somewhere to fall.
class CommandState : public ::testing::Test {
 protected:
  PressHost host;
  void SetUp() override {
    krn::reset_for_tests();
    vk::reset();
    cg_resize(800, 600);
    g_again = 0;
    RegisterInGuiDll(&host, nullptr);
    krn_add_app_cb(APP_NEST, [] { changeCurApp(&g_module); });
    ASSERT_EQ(krn_do_app_cb(APP_NEST), 1);
    krn_app_start(APP_NEST);
  }
  void TearDown() override {
    // The host is a member of the fixture and is about to be destroyed, so the core has to let go
    // of it first.
    RegisterInGuiDll(nullptr, nullptr);
    krn::reset_for_tests();
    vk::reset();
  }
};

TEST_F(CommandState, TheButtonIsReleasedAndThePromptGoesHoweverTheCommandEnds) {
  const std::u16string prompt = GetVexoMessage(2370);
  ASSERT_EQ(line(), u"Choose a command");
  // Every row starts a command by a click and ends it in another way. The rows run one after the
  // other in one session, so each also shows that the one before left no button pressed.
  struct Case {
    const char* what;
    int command;
    void (*end)();
    const char16_t* line_after;
  };
  const Case cases[] = {
      {"its pick completed", kPick, [] { krn_input_button(1, 1, 10, 10); }, u"Choose a command"},
      {"Escape", kPick, [] { krn_input_key(0, 0, 27); }, u"Choose a command"},
      {"the right button before a pick", kPick, [] { krn_input_button(1, 3, 10, 10); }, u"Choose a command"},
      {"another module's cancel", kPick, [] { act_cancel_task(); }, u"Choose a command"},
      {"its report written at the end", kReport, [] { krn_input_button(1, 1, 10, 10); }, u"Length 40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int before = host.press_changes;
    click(c.command);
    EXPECT_TRUE(krn::bar_command_held(kBar, c.command)) << "pressed while its pick waits";
    // Only the button that was clicked is held, not others on the same bar.
    EXPECT_FALSE(krn::bar_command_held(kBar, kRefused));
    EXPECT_EQ(line(), prompt);
    EXPECT_EQ(host.press_changes, before + 2) << "the screen learns at the start and after the dispatch";
    c.end();
    EXPECT_FALSE(krn::bar_command_held(kBar, c.command)) << "released when the command ended";
    EXPECT_EQ(host.press_changes, before + 3) << "and the screen is told";
    EXPECT_EQ(line(), c.line_after);
  }
}

// While a command's dispatch runs (its dialog is open), its button shows
// pressed and the one of the command before released; a command over at once
// that left the picks before alone gives their button back.
int g_held_inside = -1, g_before_held_inside = -1;
// Stands for a command with a dialog. It runs inside the dispatch and notes there which buttons
// are held, since the state is different again once click returns. It starts no picks and cancels
// none.
int look_inside(int) {
  g_held_inside = krn::bar_command_held(kBar, kRefused + 10) ? 1 : 0;
  g_before_held_inside = krn::bar_command_held(kBar, kPick) ? 1 : 0;
  return 1;
}

TEST_F(CommandState, WhileItsDialogIsOpenTheButtonClickedIsTheOnePressed) {
  // This number lies outside the range bound by the module, so the test binds it itself.
  mbm_add_item_to_table(kRefused + 10, look_inside);
  click(kPick);
  const int before = host.press_changes;
  click(kRefused + 10);
  EXPECT_EQ(g_held_inside, 1);
  EXPECT_EQ(g_before_held_inside, 0);
  EXPECT_GE(host.press_changes, before + 1);
  EXPECT_FALSE(krn::bar_command_held(kBar, kRefused + 10)) << "over when its dispatch returned";
  EXPECT_TRUE(krn::bar_command_held(kBar, kPick)) << "the picks before it go on, and show so again";
  krn_input_key(0, 0, 27);
  EXPECT_FALSE(krn::bar_command_held(kBar, kPick));
}

// Unlike the command with a dialog above, this one cancels the picks before it. So the earlier
// button is not given back, and neither of the two stays pressed.
TEST_F(CommandState, ARefusedCommandIsReleasedAtOnceAndKeepsItsReason) {
  click(kPick);
  ASSERT_TRUE(krn::bar_command_held(kBar, kPick));
  click(kRefused);
  EXPECT_FALSE(krn::bar_command_held(kBar, kPick)) << "the command before was left";
  EXPECT_FALSE(krn::bar_command_held(kBar, kRefused)) << "a command over at once is not shown running";
  EXPECT_EQ(line(), u"Nothing to measure.");
}

TEST_F(CommandState, ARepeatingCommandStaysPressedUntilLeft) {
  click(kRepeat);
  // After each pick the processor answers 1 and the pick is set up anew, so button and prompt have
  // to survive the change from one pick to the next.
  for (int k = 0; k < 3; ++k) {
    krn_input_button(1, 1, float(10 * k), 5);
    EXPECT_TRUE(krn::bar_command_held(kBar, kRepeat)) << "pick " << k;
    EXPECT_EQ(line(), GetVexoMessage(2370)) << "its prompt again";
  }
  // Escape ends the command although g_again is still 1: the processor's answer counts only for a
  // completed pick.
  krn_input_key(0, 0, 27);
  EXPECT_FALSE(krn::bar_command_held(kBar, kRepeat));
  EXPECT_EQ(line(), u"Choose a command");
}

// Starting the second command clears the first one's actions, and the button moves with them, so
// two are not held at once.
TEST_F(CommandState, AnotherCommandTakesTheButtonOver) {
  click(kPick);
  click(kRepeat);
  EXPECT_FALSE(krn::bar_command_held(kBar, kPick));
  EXPECT_TRUE(krn::bar_command_held(kBar, kRepeat));
  // Entering a module ends every command.
  krn_app_start(APP_NEST);
  EXPECT_FALSE(krn::bar_command_held(kBar, kRepeat));
}

}  // namespace
