/*
 * Runs the core through the calls its modules and screens use, with modules and a screen that only
 * record what they are asked. A switch goes from the command table to switch_module, which makes
 * the new module current through its registered callback and then enters it; the modules write
 * their part to the shared g_log, so the order across them can be compared. The fixture resets the
 * core, the modules' answers and the scripted dialog replies before each test. Other tests cover
 * number entry, status texts, names kept between runs, language files, printing and the resumption
 * of a batch run.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include <map>
#include <string>
#include <vector>

#include "corekit.h"
#include "prefkit.h"
#include "testsupport.h"

namespace {

// One log for all modules, because the tests check the order in which one module is left and the
// next is entered.
std::vector<std::string> g_log;

// A module that records what the core asks of it.
class TestModule : public AppModule {
 public:
  explicit TestModule(const char* name) : name_(name) {}
  // What appEnter returns: 0 stays in the module, a module id sends the core there next.
  int enter_answer = 0;
  int exit_redirect = -1;  // what appExit puts into *next
  int appEnter(int id) override {
    g_log.push_back(name_ + ".enter " + std::to_string(id));
    return enter_answer;
  }
  void appArrange() override {}
  void appFunctionInit(int) override {}
  int appExit(int* next) override {
    g_log.push_back(name_ + ".exit " + std::to_string(*next));
    // The chosen id is logged before it is overwritten. At the end of the program *next is 0 and
    // stays so, since there is no module to be sent to; -1 leaves the choice as it was.
    if (*next != 0) *next = exit_redirect;
    return 0;
  }
  void appRefresh() override {}
  void setRC() override { g_log.push_back(name_ + ".setRC"); }
  void getAppBars(int[], int* count) override { *count = 0; }
  int saveWork() override { return 0; }
  const char* getRC() override { return ""; }
  void appDlgs() override {}

 private:
  std::string name_;
};

// Globals, since the callbacks below take no arguments and have to find their module by name. A
// callback only makes its module current; entering it is a separate call.
TestModule g_start("start"), g_nest("nest"), g_cut("cut");
void start_cb() { changeCurApp(&g_start); }
void nest_cb() { changeCurApp(&g_nest); }
void cut_cb() { changeCurApp(&g_cut); }

// The shell's switch as modules and menus reach it: make current, enter.
int switch_module(int id) {
  // An id without a callback gives 0 and leaves the current module alone, and the command table
  // passes this on as not handled.
  if (!krn_do_app_cb(id)) return 0;
  krn_app_start(id);
  return 1;
}

// Keeps what the core sends to the screen. A pane holds its latest text only, while menus and wait
// states are lists, so that surplus calls show too.
struct Host : krn::ScreenHost {
  std::map<int, std::u16string> panes;
  std::vector<std::pair<int, int>> menus;
  std::vector<bool> waits;
  int closes = 0;
  void setStatusText(int pane, std::u16string_view text) override { panes[pane] = text; }
  void replaceMenu(int index, int keep) override { menus.push_back({index, keep}); }
  void setWaitCursor(bool on) override { waits.push_back(on); }
  void closeFrame() override { ++closes; }
};

class Core : public ::testing::Test {
 protected:
  Host host;
  void SetUp() override {
    krn::reset_for_tests();
    g_log.clear();
    vxtest::host().shown.clear();
    vxtest::host().answers.clear();
    vxtest::host().keyins.clear();
    // The modules outlive the test, so a redirection set by an earlier one has to be taken back
    // here.
    for (TestModule* m : {&g_start, &g_nest, &g_cut}) {
      m->enter_answer = 0;
      m->exit_redirect = -1;
    }
    krn_add_app_cb(APP_START, start_cb);
    krn_add_app_cb(APP_NEST, nest_cb);
    krn_add_app_cb(APP_CUT, cut_cb);
    // The whole range of ids is bound, but only three have a module behind them. The others reach
    // switch_module and are declined there.
    for (int id = APP_EXIT; id <= APP_PRINTORD; ++id) mbm_add_item_to_table(id, switch_module);
    RegisterInGuiDll(&host, nullptr);
  }
  void TearDown() override { krn::reset_for_tests(); }
};

}  // namespace

TEST_F(Core, ModuleRegistryEntersAndLeavesInOrder) {
  EXPECT_EQ(get_module(), -1);
  EXPECT_EQ(krn_get_last_application_id(), 0);
  EXPECT_EQ(krn_do_app_cb(APP_GEOCUT), 0) << "no callback registered for this id";
  EXPECT_EQ(get_module(), -1);
  EXPECT_EQ(krn_app_start(APP_GEOCUT), 0) << "no module object is current";

  ASSERT_EQ(switch_module(APP_START), 1);
  EXPECT_EQ(get_module(), APP_START);
  EXPECT_EQ(krn_get_last_application_id(), 0) << "no module ran before the first";
  EXPECT_EQ(sessionMgr::GetCurrSession()->curApp(), &g_start);

  ASSERT_EQ(switch_module(APP_NEST), 1);
  EXPECT_EQ(get_module(), APP_NEST);
  EXPECT_EQ(krn_get_last_application_id(), APP_START);
  // The old module is left before the new one is set up. It receives the id chosen (2107) in its
  // exit, and for each module setRC comes before appEnter.
  EXPECT_EQ(g_log, (std::vector<std::string>{"start.setRC", "start.enter 2102", "start.exit 2107", "nest.setRC",
                                             "nest.enter 2107"}));
  EXPECT_EQ(host.menus, (std::vector<std::pair<int, int>>{{0, 0}, {5, 0}})) << "menu and layout of the entered module";

  g_log.clear();
  GuiDllOnExit();
  GuiDllOnExit();
  EXPECT_EQ(g_log, (std::vector<std::string>{"nest.exit 0"})) << "the program ends once, leaving the current module";
}

TEST_F(Core, ModulesCanSendTheUserElsewhere) {
  switch_module(APP_START);
  // appExit asks for another module than the one chosen: that one is entered.
  g_start.exit_redirect = APP_CUT;
  g_log.clear();
  switch_module(APP_NEST);
  EXPECT_EQ(get_module(), APP_CUT);
  // Nest was chosen but appears nowhere in the log: the redirection takes effect before its setRC
  // or appEnter is called.
  EXPECT_EQ(g_log, (std::vector<std::string>{"start.exit 2107", "cut.setRC", "cut.enter 2108"}));
  EXPECT_EQ(krn_get_last_application_id(), APP_START);

  // appEnter answers a module id: the core goes there next.
  g_nest.enter_answer = APP_START;
  g_log.clear();
  switch_module(APP_NEST);
  EXPECT_EQ(get_module(), APP_START);

  // Two modules that send the user to each other do not loop for ever.
  g_start.exit_redirect = -1;
  // Nest still answers with the start module from the step above, so now each of the two sends the
  // user to the other.
  g_start.enter_answer = APP_NEST;
  g_log.clear();
  switch_module(APP_NEST);
  // A switch writes three lines (exit, setRC, enter), so fewer than 60 lines means the core gives
  // up before 20 switches. Where it stops is left open, so either module may be current.
  EXPECT_LT(g_log.size(), 60u);
  EXPECT_TRUE(get_module() == APP_NEST || get_module() == APP_START);
}

TEST_F(Core, CommandTableAnswers) {
  mbm_add_item_to_table(500, [](int) { return 1; });
  mbm_add_item_to_table(501, [](int) { return 0; });
  switch_module(APP_START);
  // The last number is the menu handed back: that of the module now current, -1 for no change, -2
  // to close the frame. The rows run in one session, so the return to Start depends on the switch
  // to Nest before it.
  struct Case {
    int id;
    int handled;
    int menu;
  } cases[] = {
      {APP_NEST, 1, 5},    // module switch: the menu of the module now current
      {APP_START, 1, 0},   // back to Start
      {500, 1, -1},        // a handled command changes no menu
      {501, 0, -1},        // a handler that declines
      {77777, 0, -1},      // nothing bound
      {APP_EXIT, 1, -2},   // Exit: the frame closes
      {APP_GEOCUT, 0, -1}, // a module without a library: not handled
  };
  for (const Case& c : cases) {
    // 99 is none of the expected answers, so a call that left menu unwritten would be noticed.
    int id = c.id, menu = 99;
    EXPECT_EQ(GuiDllOnCommand(&id, &menu) != 0, c.handled != 0) << c.id;
    EXPECT_EQ(menu, c.menu) << c.id;
  }
  int id = 500;
  EXPECT_EQ(GuiDllOnCommand(&id, nullptr), 1);
  EXPECT_EQ(GuiDllOnCommand(nullptr, nullptr), 0);
}

TEST_F(Core, InitSettingsChoosesTheUnitSystem) {
  // Only the answer 0 chooses the other unit system. A dialog given up with -1, or with no answer
  // at all, gives 1 just as the answer 1 does.
  struct Case {
    std::vector<int> answers;
    int milim;
  } cases[] = {{{1}, 1}, {{0}, 0}, {{-1}, 1}, {{}, 1}};
  for (const Case& c : cases) {
    // Sets the unit back to -1, meaning not chosen yet, so that each case asks again.
    user_defaults();
    ASSERT_EQ(get_UserMilim(), -1);
    vxtest::host().answers = c.answers;
    vxtest::host().shown.clear();
    EXPECT_EQ(Init_Settings(), 1);
    EXPECT_EQ(get_UserMilim(), c.milim);
    EXPECT_EQ(vxtest::host().shown.size(), 1u) << "asked once";
    // Lets go of the settings held in memory, so that the next query has to rely on what was
    // saved.
    user_free();
    EXPECT_EQ(get_UserMilim(), c.milim) << "written to the settings file";
  }
}

TEST_F(Core, KeyinsRefuseTextsThatAreNotNumbers) {
  // The typed texts are used one after the other until one is accepted: abc and 12x are refused,
  // then 3 is taken. Empty text or the end of the list counts as giving up. 4.5 is no whole
  // number, and as nothing follows it, the old value 5 stays.
  struct Case {
    std::vector<std::u16string> typed;
    int accepted;
    int value;
  } cases[] = {
      {{u"42"}, 1, 42},
      {{u" -7 "}, 1, -7},
      {{u"abc", u"12x", u"3"}, 1, 3},
      {{u""}, 0, 5},
      {{}, 0, 5},
      {{u"4.5"}, 0, 5},
  };
  for (const Case& c : cases) {
    vxtest::host().keyins = c.typed;
    vxtest::host().shown.clear();
    int v = 5;
    EXPECT_EQ(krn_get_int(2234, &v), c.accepted);
    EXPECT_EQ(v, c.value);
  }
  float r = 1.5f;
  // A decimal comma is refused and not read as 0 or 5; the second entry is then taken.
  vxtest::host().keyins = {u"0,5", u"2.25"};
  EXPECT_EQ(krn_get_real(2234, &r), 1);
  EXPECT_FLOAT_EQ(r, 2.25f);
  EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(9641))) << "the refusal is explained";

  wchar16 text[KRN_KEYIN_TEXT] = u"0.02";
  vxtest::host().keyins = {u"1e-3"};
  EXPECT_EQ(GetKeyinFloatNumber_c(u"Distance", text), 1);
  // The text comes back as it was typed, not as a number formatted anew such as 0.001. Giving up,
  // as in the next call, leaves the buffer untouched.
  EXPECT_EQ(std::u16string(text), u"1e-3");
  vxtest::host().keyins = {};
  EXPECT_EQ(GetKeyinFloatNumber_c(u"Distance", text), 0);
  EXPECT_EQ(std::u16string(text), u"1e-3");
}

TEST_F(Core, StatusTextsReachTheSessionAndTheScreen) {
  krn_set_start_settings();
  EXPECT_EQ(std::u16string(sessionMgr::GetCurrSession()->GetCurrentMessage()), GetVexoMessage(2370));
  krn_set_curr_msg(u"Pick a point");
  gui_sys_message(u"Shift: second point");
  gui_buttons(u"1: Select", nullptr, u"3: End");
  guiSession* s = sessionMgr::GetCurrSession();
  EXPECT_EQ(std::u16string(s->GetCurrentMessage()), u"Pick a point");
  EXPECT_EQ(std::u16string(s->GetCurrentSysMessage()), u"Shift: second point");
  EXPECT_EQ(std::u16string(s->GetCurrentButton(0)), u"1: Select");
  // A null button text becomes an empty one, and an index past the three buttons also gives empty
  // text.
  EXPECT_EQ(std::u16string(s->GetCurrentButton(1)), u"");
  EXPECT_EQ(std::u16string(s->GetCurrentButton(3)), u"");
  EXPECT_EQ(host.panes[0], u"Pick a point");
  EXPECT_EQ(host.panes[1], u"Shift: second point");
  // The button texts follow the two message panes, so the third button is in pane 4.
  EXPECT_EQ(host.panes[4], u"3: End");

  BeginWait();
  BeginWait();
  EndWait();
  EndWait();
  // One EndWait more than there were BeginWait calls. It must neither tell the screen again nor
  // upset the count.
  EndWait();
  EXPECT_EQ(host.waits, (std::vector<bool>{true, false})) << "nested waits show one busy period";
  SendClose(0);
  EXPECT_EQ(host.closes, 1);
}

// The current model and order names outlast the run: the next start takes
// them back, unless their files went meanwhile.
TEST_F(Core, TheLastModelAndOrderNamesComeBackAtTheNextStart) {
  const std::string models = bk::path8(get_global_path(VXF_MODELS)), orders = bk::path8(get_global_path(VXF_ORDERS));
  // The names are restored only while their files exist, so the test has to create both.
  vxtest::write_bytes(models + "/KEPTM.mod", "x");
  vxtest::write_bytes(orders + "/KEPTO.ORD", "x");
  krn_set_current_model_name(u"KEPTM");
  krn_set_current_order_name(u"KEPTO");
  auto names = [] {
    wchar16 m[65] = {0}, o[65] = {0};
    krn_get_current_model_name(m);
    krn_get_current_order_name(o);
    return std::pair{std::u16string(m), std::u16string(o)};
  };
  // The reset clears the names in memory. They come back only with krn_set_start_settings, which
  // shows that they were kept outside the process state.
  krn::reset_for_tests();  // a new run
  EXPECT_EQ(names(), (std::pair{std::u16string(), std::u16string()}));
  krn_set_start_settings();
  EXPECT_EQ(names(), (std::pair{std::u16string(u"KEPTM"), std::u16string(u"KEPTO")}));

  std::remove((models + "/KEPTM.mod").c_str());
  krn::reset_for_tests();
  krn_set_start_settings();
  EXPECT_EQ(names(), (std::pair{std::u16string(), std::u16string(u"KEPTO")})) << "a model file gone is not opened";
  // The order file is still there, so an empty name afterwards can only come from the empty name
  // having been remembered.
  krn_set_current_order_name(u"");
  krn::reset_for_tests();
  krn_set_start_settings();
  EXPECT_EQ(names().second, u"") << "no current order when the last run had none";
  std::remove((orders + "/KEPTO.ORD").c_str());
}

TEST(LangFile, SectionsKeysAndEscapes) {
  std::string path = vxtest::workspace() + "/MENU_T.VXO";
  vxtest::write_bytes(path,
                      "comment line before any section\r\n"
                      "20261216\t 1\t ignored\r\n"
                      "$$MENU 100\r\n"
                      "20261216\t 2101                             \t Exit\r\n"
                      "20261216\t 502                              \t Explain\\tF1\r\n"
                      "\r\n"
                      "not a record\r\n"
                      "$$buttons\r\n"
                      "20261216\t 2107\t Nest module\\nNest\t <<<\r\n"
                      "20261216\t 9004\t x=123.456 \r\n");
  krn::LangFile f;
  // Four lines count as records: 2101, 502, 2107 and 9004. A record before the first section and a
  // line without the fields of a record are passed over without making the read fail.
  EXPECT_EQ(f.read(bk::from_utf8(path)), 4);
  std::u16string t;
  EXPECT_TRUE(f.text(u"$$MENU 100", u"2101", t));
  EXPECT_EQ(t, u"Exit");
  // Section names are found whatever their case; here the file has capitals and the query has not.
  EXPECT_TRUE(f.text(u"$$menu 100", u"502", t));
  // The file holds a backslash and a t, which the reader turns into a real tab. A real tab in the
  // file ends the text instead, which is why the <<< after Nest below is not part of it.
  EXPECT_EQ(t, u"Explain\tF1");
  EXPECT_TRUE(f.text(u"$$BUTTONS", u"2107", t));
  EXPECT_EQ(t, u"Nest module\nNest");
  EXPECT_TRUE(f.text(u"$$BUTTONS", u"9004", t));
  EXPECT_EQ(t, u"x=123.456 ") << "trailing blanks of a text are kept";
  EXPECT_FALSE(f.text(u"$$MENU 100", u"1", t));
  EXPECT_EQ(f.read(u"/nonexistent/MENU.VXO"), -1);
}

TEST(LangFile, ProgramButtonTexts) {
  krn::reset_for_tests();
  EXPECT_EQ(krn_read_buttons_text_file(), 1);
  wchar16 buf[256];
  EXPECT_GT(krn_get_app_tooltip(APP_NEST, buf), 0);
  EXPECT_NE(std::u16string(buf).find(u'\n'), std::u16string::npos) << "prompt and tip";
  // The buffer still holds the text of the call before, so the empty string must be written by
  // this call.
  EXPECT_EQ(krn_get_app_tooltip(424242, buf), 0);
  EXPECT_EQ(buf[0], 0);
}

TEST_F(Core, PrinterDialogAnswersThroughThePrintLibrary) {
  krn_set_print_dialog(nullptr);
  EXPECT_EQ(GetPrintDlg(), 0) << "no print library: nothing chosen";
  // Static, because the callback is a lambda without captures and can reach only variables that
  // outlive the function's frame.
  static int asked = 0;
  static int answer = 0;
  krn_set_print_dialog([] {
    ++asked;
    return answer;
  });
  EXPECT_EQ(GetPrintDlg(), 0) << "cancelled";
  answer = 7;
  // The callback's 7 comes back as 1: callers learn only whether a printer was chosen.
  EXPECT_EQ(GetPrintDlg(), 1) << "chosen";
  EXPECT_EQ(asked, 2);
  krn_set_print_dialog(nullptr);
}

namespace {
TestModule g_batch("batch");
void batch_cb() { changeCurApp(&g_batch); }
std::vector<int> g_resumes;
int g_resume_out = 2115;
// Stands for the batch run taking up its work. It notes the flag before clearing it, so the test
// can see that the flag was still set when the core called. Through out it names the module to go
// to next.
void resume_cb(const wchar16*, int* out) {
  g_resumes.push_back(get_semi());
  set_semi(0);
  *out = g_resume_out;
}
}  // namespace

TEST_F(Core, LeavingNestOrCutAfterAStopResumesTheBatchRun) {
  krn_add_app_cb(APP_AUTORD, batch_cb);
  mbm_add_item_to_table(APP_AUTORD, switch_module);
  ao_init_table();
  ao_add_cb_item(1, resume_cb);
  // The run is resumed only if the flag is set and the module being left is Nest or Cut. Then out
  // decides where the user lands. In the last two rows out names Nest but the batch module is
  // entered, because the callback is not called at all.
  struct Case {
    const char* what;
    int from, semi, out, want_module;
    size_t resumes;
  };
  const std::vector<Case> cases = {
      {"nest left after a stop, the run ends", APP_NEST, 1, 2115, APP_AUTORD, 1},
      {"cut left after a stop, the run stops again after the nest", APP_CUT, 1, APP_NEST, APP_NEST, 1},
      {"no stop: the batch module is entered", APP_NEST, 0, APP_NEST, APP_AUTORD, 0},
      {"the start module left: no resumption", APP_START, 1, APP_NEST, APP_AUTORD, 0},
  };
  for (const Case& c : cases) {
    switch_module(c.from);
    g_resumes.clear();
    // Set after the starting module has been entered, so that it acts on the switch under test and
    // not on the one leading up to it.
    set_semi(c.semi);
    g_resume_out = c.out;
    switch_module(APP_AUTORD);
    EXPECT_EQ(get_module(), c.want_module) << c.what;
    EXPECT_EQ(g_resumes.size(), c.resumes) << c.what;
    if (!g_resumes.empty()) EXPECT_EQ(g_resumes[0], 1) << c.what << ": the run resumes with the flag set";
  }
  // The last row set the flag and no callback cleared it. Flag and callback table are both put
  // back so that later tests do not resume a run.
  set_semi(0);
  ao_init_table();
}
