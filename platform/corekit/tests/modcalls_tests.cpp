// The bar boxes and the small module-object calls: boxes filled, chosen and
// read back as the modules do, the input words of their handlers, the screen
// parameters, menu check marks and the lesson tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corekit.h"
#include "lessonkit.h"
#include "testsupport.h"
#include "viewkit.h"

namespace {

// Drives the kernel's toolbar, menu, pick and journal calls the way program modules do and checks
// what comes back. A test creates a bar, gives it a box and entries, then reads the result through
// the gui_bar calls or the bar object that sessionMgr returns. Answers in the other direction land
// in recorders: on_choice fills g_chosen, the pick processor counts in g_processed, and Host keeps
// the screen callbacks. The kernel state is shared by the whole process, so the ModCalls fixture
// resets it around each test. A bar has to exist before its box, and a pick needs start_pick
// first.
std::vector<std::string> g_chosen;

// Joins the three arguments into one string, such as "29:1:ALU", so a single comparison checks
// bar, position and text together.
void on_choice(int bar, int index, const wchar16* text) {
  g_chosen.push_back(std::to_string(bar) + ":" + std::to_string(index) + ":" + vxtest::u8(text));
}

// Reads through a buffer of KRN_BOX_TEXT units, so a long text arrives here already cut. The
// buffer starts uninitialised, so the call has to write a terminator even when nothing is chosen.
std::u16string box_text(int bar) {
  wchar16 buf[KRN_BOX_TEXT];
  gui_bar_ex_get_combo_sel(buf, bar);
  return buf;
}

// Only records what the kernel asks of the screen. It is a fixture member and gtest builds a new
// fixture for each test, so both lists start empty.
struct Host : krn::ScreenHost {
  std::vector<std::pair<int, int>> menus;
  std::vector<std::pair<int, bool>> checks;
  void replaceMenu(int index, int keep) override { menus.push_back({index, keep}); }
  void menuCheckChanged(int id, bool on) override { checks.push_back({id, on}); }
};

// A module with a polygon pick running.
class Picker : public AppModule {
 public:
  int appEnter(int) override { return 0; }
  void appArrange() override {}
  void appFunctionInit(int) override {}
  // Writes through next without a check, so the caller must pass a valid pointer.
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
// Global because the lambda in start_pick captures nothing and the kernel works with its address
// after start_pick has returned.
Picker g_picker;
int g_processed = 0;

class ModCalls : public ::testing::Test {
 protected:
  Host host;
  // Both resets come first, since the view size and the host registered after them would otherwise
  // be at risk of being wiped. The recorders are globals and would carry entries over from the
  // test before.
  void SetUp() override {
    krn::reset_for_tests();
    vk::reset();
    cg_resize(800, 600);
    g_chosen.clear();
    g_processed = 0;
    RegisterInGuiDll(&host, nullptr);
  }
  void TearDown() override {
    // Puts the journal mode back, so a test that changes it cannot influence the next one.
    JournApiSetMode(0);
    krn::reset_for_tests();
    vk::reset();
  }
  // Enters the picker module with a task of one pick of the given kind.
  void start_pick(int kind) {
    // The order matters: the registered callback makes g_picker the current module, krn_app_start
    // comes next, and only then is the task fetched to take its action. A failed ASSERT here
    // leaves this helper only; the calling test runs on.
    krn_add_app_cb(APP_NEST, [] { changeCurApp(&g_picker); });
    ASSERT_EQ(krn_do_app_cb(APP_NEST), 1);
    krn_app_start(APP_NEST);
    guiTask* t = act_get_app_task();
    ASSERT_NE(act_add_action(t, "PICK", kind, 2370, 0, 0, 0, 0), nullptr);
    // Counts completed picks. Having no captures, the lambda can reach the counter only because it
    // is a global.
    act_set_processor_cb(t, [](guiTask*) {
      ++g_processed;
      return 0;
    });
    ASSERT_EQ(doAppStart(), 1);
  }
};

TEST_F(ModCalls, BoxesOnDialogBarsAreFilledChosenAndReadBack) {
  // The Plates module's material box: a dialog bar, a box, entries.
  ASSERT_EQ(gui_bar_selector(5101, 29, 101013, 2, 1, -1), 29);
  EXPECT_NE(sessionMgr::GetDialogBarById(29), nullptr);
  EXPECT_EQ(gui_bar_selector(5101, 0, 101013, 2, 1, -1), 0) << "a bad bar id";
  EXPECT_EQ(gui_bar_add_box(31, 101013, -1, 150, 101013, -1, u"", on_choice), 0) << "no such bar";
  ASSERT_EQ(gui_bar_add_box(29, 101002, -1, 150, 101013, -1, u"", on_choice), 1);
  GuiToolBar* b = sessionMgr::GetDialogBarById(29);
  EXPECT_EQ(b->comboLabel(), GetVexoMessage(101002));
  EXPECT_EQ(b->comboWidth(), 150);
  EXPECT_TRUE(b->comboStrings().empty()) << "an empty text adds no entry";
  // The entries take positions 0, 1 and 2 in this order, which the selections below rely on.
  for (const wchar16* t : {u"STEEL", u"ALU", u"STEEL 2"}) EXPECT_GE(gui_bar_combo_add_string(29, 0, t, 1), 0);
  EXPECT_EQ(gui_bar_combo_add_string(29, 1, u"X", 1), -1) << "a bar has one box";

  // Starts with "old" to show that a read without a selection empties the buffer rather than
  // leaving it alone.
  wchar16 text[KRN_BOX_TEXT] = u"old";
  EXPECT_EQ(gui_bar_combo_get_selection(29, 0, text), -1);
  EXPECT_EQ(std::u16string(text), u"") << "nothing chosen yet";
  EXPECT_EQ(gui_bar_combo_set_selection(29, 0, u"STEEL 2"), 2);
  EXPECT_EQ(gui_bar_combo_set_selection(29, 0, u"STEE"), -1) << "only a whole text matches";
  EXPECT_EQ(gui_bar_combo_get_selection(29, 0, text), 2) << "a refused text keeps the selection";
  EXPECT_EQ(std::u16string(text), u"STEEL 2");
  // Acts as the user's choice of entry 1. The one-element list expected next also proves that the
  // selections set by code above did not call on_choice.
  gui_bar_combo_chosen(29, 1);
  EXPECT_EQ(g_chosen, (std::vector<std::string>{"29:1:ALU"}));

  // A box that starts with a text; its choice reads back through the ex forms.
  ASSERT_EQ(gui_bar_selector(5101, 20, 101015, 2, 21, -1), 20);
  // The starting text becomes entry 0, which is why position 0 can be selected without adding a
  // string. This box has no choice callback.
  ASSERT_EQ(gui_bar_add_box(20, 101015, -1, 100, 2370, -1, u"English", nullptr, 0), 1);
  EXPECT_EQ(gui_bar_ex_set_combo_sel1(0, 20), 0);
  EXPECT_EQ(box_text(20), u"English");
}

TEST_F(ModCalls, BoxEntriesByPositionAndLongTexts) {
  ASSERT_EQ(gui_toolbar_ex(101004, 2370, 101004, 34, 5041, 2, 1, 10711, 10720, 0, 0, 2, -1, on_choice), 34);
  for (const wchar16* t : {u"GCODE", u"ESSI", u"MINE"}) gui_bar_ex_add_combo_str(t, 34);
  EXPECT_EQ(gui_bar_ex_set_combo_sel(u"MINE", 34), 2);
  // Post rename: the entry at the position takes the new name, still chosen.
  EXPECT_EQ(gui_bar_ex_change_combo_str(u"MINE2", 2, 34), 2);
  EXPECT_EQ(box_text(34), u"MINE2");
  // The entries stand at 0 to 2, so position 3 is just past the end.
  EXPECT_EQ(gui_bar_ex_change_combo_str(u"X", 3, 34), -1);
  // Post delete: the entry at the position goes, so does the selection.
  EXPECT_EQ(gui_bar_ex_delete_combo_str(gui_bar_ex_get_combo_sel1(34), 34), 2);
  EXPECT_EQ(gui_bar_ex_get_combo_sel1(34), -1);
  // -1 is also what gui_bar_ex_get_combo_sel1 gives when nothing is chosen, so passing its result
  // straight on is refused, not taken as a position.
  EXPECT_EQ(gui_bar_ex_delete_combo_str(-1, 34), -1);
  EXPECT_EQ(gui_bar_ex_delete_combo_str(5, 34), -1);
  // The list is now GCODE, ESSI with ESSI chosen at 1. Removing entry 0 moves ESSI, and the
  // selection with it, to 0.
  EXPECT_EQ(gui_bar_ex_set_combo_sel(u"ESSI", 34), 1);
  EXPECT_EQ(gui_bar_ex_delete_combo_str(0, 34), 0);
  EXPECT_EQ(gui_bar_ex_get_combo_sel1(34), 0) << "the selection follows its entry";
  EXPECT_EQ(gui_bar_ex_delete_combo_name(u"ESSI", 34), 0);
  // A text longer than the buffer is cut to KRN_BOX_TEXT - 1 units.
  std::u16string long_name(100, u'A');
  // The deletions above emptied the list, so this text becomes entry 0.
  gui_bar_ex_add_combo_str(long_name.c_str(), 34);
  gui_bar_ex_set_combo_sel1(0, 34);
  EXPECT_EQ(box_text(34), long_name.substr(0, KRN_BOX_TEXT - 1));
  gui_bar_ex_reset_combo(34);
  EXPECT_TRUE(sessionMgr::GetToolBarById(34)->comboStrings().empty());
  EXPECT_EQ(box_text(34), u"");
  EXPECT_EQ(gui_bar_ex_get_combo_sel(nullptr, 99), -1) << "no bar, no buffer: nothing written";
}

TEST_F(ModCalls, ToolbarStylesGiveTheirBoxes) {
  struct Case {
    int style, width;
    bool box, editable;
    int shown_width;
  };
  // Columns are style, width passed, box present, box editable and width read back. A width of -1
  // reads back as 0, and so does the 40 of style 5, which has no box to apply it to.
  const Case cases[] = {{1, 130, true, false, 130}, {2, -1, true, false, 0}, {3, 120, true, true, 120},
                        {5, 40, false, false, 0}};
  for (const Case& c : cases) {
    // Every round reuses bar id 9, so a call must replace the earlier bar. If it added to it, the
    // seven buttons would pile up from the second round on.
    ASSERT_EQ(gui_toolbar_ex(101002, 2370, 101002, 9, 5046, 2, 4, 11521, 11527, 0, 0, c.style, c.width, on_choice), 9);
    GuiToolBar* b = sessionMgr::GetToolBarById(9);
    EXPECT_EQ(b->hasCombo(), c.box) << c.style;
    EXPECT_EQ(b->comboEditable(), c.editable) << c.style;
    EXPECT_EQ(b->comboWidth(), c.shown_width) << c.style;
    EXPECT_EQ(b->neighbour(), 4);
    EXPECT_EQ(int(b->items().size()), 7) << "buttons 11521..11527";
  }
  // The last button id, 5, lies below the first, 10, so no toolbar is made and 0 comes back
  // instead of the bar id.
  EXPECT_EQ(gui_toolbar_ex(101002, 2370, 101002, 9, 5046, 2, 4, 10, 5, 0, 0, 3, 120, nullptr), 0) << "bad range";

  // The geocut file box is editable: a typed name is read back, and names
  // an entry only when it is one.
  ASSERT_EQ(gui_toolbar_ex(101000, 2370, 101000, 26, 5052, 2, 25, 10421, 10427, 0, 0, 3, 120, on_choice), 26);
  gui_bar_ex_add_combo_str(u"PART1", 26);
  gui_bar_combo_typed(26, u"NEWPART");
  EXPECT_EQ(gui_bar_ex_get_combo_sel1(26), -1);
  EXPECT_EQ(box_text(26), u"NEWPART");
  gui_bar_combo_typed(26, u"PART1");
  EXPECT_EQ(gui_bar_ex_get_combo_sel1(26), 0);
  EXPECT_TRUE(g_chosen.empty()) << "typing chooses nothing";
  gui_bar_combo_typed(9, u"ORD") ;  // a drop-down box takes no typing
  EXPECT_EQ(sessionMgr::GetToolBarById(9)->comboText(), u"");
}

TEST_F(ModCalls, ImageBoxAndLastSubfunction) {
  ASSERT_EQ(gui_bar_selector(5101, 21, 101032, 2, 37, -1), 21);
  const int icons[2] = {206, 205};
  // Two icons give two entries, although no texts are passed.
  ASSERT_EQ(gui_bar_add_box_ex(21, 101032, 45, icons, 0, 1, 16, 16, 101032, -1, 0, on_choice), 1);
  GuiToolBar* b = sessionMgr::GetDialogBarById(21);
  EXPECT_EQ(b->comboIcons(), (std::vector<int>{206, 205}));
  EXPECT_EQ(b->comboStrings().size(), 2u);
  EXPECT_EQ(gui_bar_comboEx_set_selection(21, 0, 1), 1);
  // With two entries the positions are 0 and 1, so 2 is refused. The next line is refused for its
  // box index, as a bar has one box.
  EXPECT_EQ(gui_bar_comboEx_set_selection(21, 0, 2), -1);
  EXPECT_EQ(gui_bar_comboEx_set_selection(21, 1, 0), -1);
  // A missing icon list is refused, and the box made earlier stays: its second icon is still there
  // after the deletion below.
  EXPECT_EQ(gui_bar_add_box_ex(21, 101032, 45, nullptr, 0, 1, 16, 16, 101032, -1, 0, on_choice), 0);
  // Deleting an entry keeps icons and texts in step.
  gui_bar_ex_delete_combo_str(0, 21);
  EXPECT_EQ(b->comboIcons(), (std::vector<int>{205}));

  gui_bar_set_last_subfun_id(21, 1005);
  EXPECT_EQ(gui_bar_get_last_subfun_id(21), 1005);
  gui_bar_set_last_subfun_id(21, 0);
  EXPECT_EQ(gui_bar_get_last_subfun_id(21), 0);
  // No bar 77 exists, so the value is dropped. Reading gives 0, the same answer as for a bar whose
  // id was set to 0.
  gui_bar_set_last_subfun_id(77, 5);
  EXPECT_EQ(gui_bar_get_last_subfun_id(77), 0);
}

TEST_F(ModCalls, ModuleObjectCalls) {
  appSetupGui(902);
  EXPECT_EQ(gui_get_current_fun_id(), 902);
  appSetupGuiSubfun(1701);
  EXPECT_EQ(gui_get_current_subfun_id(), 1701);
  // Entering another function clears the subfunction: 1701 was set under 902 and is 0 under 903.
  appSetupGui(903);
  EXPECT_EQ(gui_get_current_subfun_id(), 0);
  dummy();

  EXPECT_EQ(Menu_creation(APP_PLATES), 0);
  // The return value is 0 for a known and an unknown id alike; only the host's record tells them
  // apart. The session's menu index also stays at the plates menu.
  EXPECT_EQ(Menu_creation(4711), 0);
  EXPECT_EQ(host.menus, (std::vector<std::pair<int, int>>{{APP_PLATES - APP_START, 1}}))
      << "the layout stays; an id without a menu shows nothing";
  EXPECT_EQ(sessionMgr::GetCurrSession()->menuIndex(), APP_PLATES - APP_START);

  int v = 17;
  COMMON_VALUES(&v);
  // A null pointer is ignored and the 17 stored before it remains.
  COMMON_VALUES(nullptr);
  EXPECT_EQ(krn::common_values(), 17);

  set_current_module(APP_NEST);
  EXPECT_EQ(get_module(), APP_NEST);
  EXPECT_EQ(krn_get_last_application_id(), 0) << "the module before stays";
  set_current_module(APP_CUT);
  EXPECT_EQ(get_module(), APP_CUT);

  set_pressed(1);
  EXPECT_EQ(get_pressed(), 1);
  set_pressed(0);
  EXPECT_EQ(get_pressed(), 0);
  // A non-zero value is stored as 1, so 5 reads back as 1.
  setNC_fl(5);
  EXPECT_EQ(getNC_fl(), 1);
  setNC_fl(0);
  EXPECT_EQ(getNC_fl(), 0);
  set_red_button(3);
  EXPECT_EQ(krn_get_status_bar_but(), 3);
  float x = 4, y = 5;
  reset_wheel();
  reset_wheel_coord(&x, &y);
  EXPECT_EQ(x, 4);
}

TEST_F(ModCalls, ScreenParametersAndTheZoomFlag) {
  setScrParam(0, 0, 400, 300);
  float v[4];
  // Starts at -1 so that the 0 expected below must have been written by the call.
  int zoom = -1;
  getScrParam(&v[0], &v[1], &v[2], &v[3], &zoom);
  EXPECT_EQ(zoom, 0);
  EXPECT_EQ(v[2], 400);
  EXPECT_EQ(v[3], 300);
  // The user zooms with the wheel: the window shown replaces the limits.
  const float box[4] = {0, 0, 400, 300};
  // 400 x 300 has the same 4:3 shape as the 800 x 600 view, so a changed width at the end points
  // to the wheel and not to fitting the shape.
  cg_align(box, 1);
  ASSERT_EQ(ViewMouseWheel(100, 100, 120), 1);
  getScrParam(&v[0], &v[1], &v[2], &v[3], &zoom);
  EXPECT_EQ(zoom, 1);
  float x0, y0, w, h;
  cg_inq_window(&x0, &y0, &w, &h);
  EXPECT_FLOAT_EQ(v[0], x0);
  // getScrParam gives the right edge while cg_inq_window gives a width, hence the sum.
  EXPECT_FLOAT_EQ(v[2], x0 + w);
  EXPECT_NE(v[2] - v[0], 400.f);
  // The module fits again: the flag goes.
  setScrParam(-10, -10, 10, 10);
  // Null pointers are allowed for values the caller does not want.
  getScrParam(nullptr, nullptr, &v[2], nullptr, &zoom);
  EXPECT_EQ(zoom, 0);
  EXPECT_EQ(v[2], 10);
  view_init_actions(607);
  getScrParam(nullptr, nullptr, nullptr, nullptr, &zoom);
  EXPECT_EQ(zoom, 1) << "a view command zooms too";
}

TEST_F(ModCalls, ReleasesAndKeysReachTheRunningPick) {
  EXPECT_EQ(cd_mouse_up(1, 1, 0, 2), 0) << "no pick runs";
  EXPECT_EQ(ViewMouseChar_verify(1, 1, 27, 0), 0);
  start_pick(KRN_ACT_POINT);
  // The unknown code leaves the pick running, as the next release still completes it.
  EXPECT_EQ(cd_mouse_up(5, 6, 0, 7), 0) << "an unknown code";
  EXPECT_EQ(cd_mouse_up(5, 6, 0, 2), 1);
  EXPECT_EQ(g_processed, 1);
  EXPECT_EQ(act_get_cur_action_state(), -1);

  // A polygon ends by code 4 (as Enter) once it has three points.
  start_pick(KRN_ACT_POLYGON);
  // The points are (0, 0), (1, 1) and (2, 4), which do not lie on one line and so span a real
  // polygon.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cd_mouse_up(float(i), float(i * i), 0, 2), 1);
  EXPECT_EQ(g_processed, 1) << "points taken, the polygon goes on";
  EXPECT_EQ(cd_mouse_up(0, 0, 0, 4), 1);
  // The counter runs on through the whole test: one from the point pick, one from this polygon.
  EXPECT_EQ(g_processed, 2);

  // Escape ends a pick without its processor; other keys go to the pick.
  start_pick(KRN_ACT_POLYGON);
  // The letter returns 0 and does not end the pick, otherwise Escape would find nothing to end.
  EXPECT_EQ(ViewMouseChar_verify(0, 0, 'a', 1), 0);
  EXPECT_EQ(ViewMouseChar_verify(0, 0, 27, 1), 1);
  EXPECT_EQ(act_get_cur_action_state(), -1);
  EXPECT_EQ(g_processed, 2);
}

TEST_F(ModCalls, MenuCheckMarksReachTheScreenOnChange) {
  mbm_check_menu_item(12224, 1);
  // Clearing an item that was never marked counts as no change, so the host hears nothing, yet the
  // item is remembered and appears as off in the list at the end.
  mbm_check_menu_item(12225, 0);
  mbm_check_menu_item(12224, 1);  // no change: not sent again
  mbm_check_menu_item(12224, 0);
  EXPECT_EQ(host.checks, (std::vector<std::pair<int, bool>>{{12224, true}, {12224, false}}));
  EXPECT_EQ(mbm_menu_item_checked(12224), 0);
  EXPECT_EQ(mbm_menu_item_checked(4711), 0);
  mbm_check_menu_item(10371, 1);
  EXPECT_EQ(mbm_menu_item_checked(10371), 1);
  // The list is ordered by id, not by time of marking: 10371 was set last and comes first. Asking
  // about 4711 did not add it.
  EXPECT_EQ(krn::menu_checks(),
            (std::vector<std::pair<int, bool>>{{10371, true}, {12224, false}, {12225, false}}));
}

TEST_F(ModCalls, LessonTestsFollowTheJournal) {
  struct Case {
    int mode, record_play, play, stop;
  };
  // Columns are mode, record or play, play, and stop. The first answer is 1 for the three non-zero
  // modes, the second for 1 and 3, the third for 3 alone.
  for (const Case& c : {Case{0, 0, 0, 0}, Case{1, 1, 1, 0}, Case{2, 1, 0, 0}, Case{3, 1, 1, 1}}) {
    JournApiSetMode(c.mode);
    EXPECT_EQ(ifTutorRecordPlay(), c.record_play) << c.mode;
    EXPECT_EQ(ifTutorPlay(), c.play) << c.mode;
    EXPECT_EQ(ifTutorPlayStop(), c.stop) << c.mode;
  }
  lk::clear_recorded();
  JournApiSetMode(2);
  krnJournApiRecordWidgetEvent("Dialog", 5223, u"Routines", 1, u"OK", 0, 0, 0, 0, u"ButtonClick", u"-", 0, 0, 0, 0);
  JournApiSetMode(0);
  // The same event is sent in mode 2 and in mode 0, and just the first is kept, hence a count of
  // 1.
  krnJournApiRecordWidgetEvent("Dialog", 5223, u"Routines", 1, u"OK", 0, 0, 0, 0, u"ButtonClick", u"-", 0, 0, 0, 0);
  EXPECT_EQ(lk::recorded().size(), 1u);
}

}  // namespace

namespace {

std::u16string g_printed;
// Serves as the print hook. It copies the path so the test can compare it after the call, and its
// 1 is what G_PRFILE hands back.
int print_ok(const wchar16* path) {
  g_printed = path;
  return 1;
}

TEST_F(ModCalls, TextFilesShownPrintedAndQuestions) {
  bk::ScriptedUiHost& h = vxtest::host();
  h.shown.clear();
  const std::string path = vxtest::workspace() + "/DATAFILE.TMP";
  // FF FE marks little-endian UTF-16, followed by A, CR, LF and B in two bytes each. The lengths
  // are given because the text contains zero bytes. Read back, CR LF becomes one LF and the last
  // line gains one.
  vxtest::write_bytes(path, std::string("\xFF\xFE", 2) + std::string("A\0\r\0\n\0B\0", 8));
  const std::u16string p16 = bk::from_utf8(path);

  // Without a screen the text is read (an automatic run shows nothing).
  krn_set_ascii_file(p16.c_str());
  EXPECT_EQ(DispASCII(100675), 1);
  EXPECT_EQ(krn::last_ascii_text(), u"A\nB\n");
  krn_set_ascii_file(u"");
  EXPECT_EQ(DispASCII(100675), 0);
  krn_set_ascii_file((p16 + u".missing").c_str());
  EXPECT_EQ(DispASCII(100675), 0);
  ASSERT_FALSE(h.shown.empty());
  EXPECT_TRUE(h.saw(GetVexoMessage(9643))) << "the missing file is named";
  EXPECT_TRUE(h.saw(u".missing"));
  krn_set_ascii_file(u"");

  // Printing needs the print library's hook; the length cuts the path.
  h.shown.clear();
  krn_set_print_file(nullptr);
  EXPECT_EQ(G_PRFILE(p16.c_str(), int(p16.size())), 0);
  EXPECT_TRUE(h.saw(GetVexoMessage(9644)));
  krn_set_print_file(print_ok);
  const std::u16string longer = p16 + u"XYZ";
  // The length stops before "XYZ", so the hook receives exactly the existing file's path.
  EXPECT_EQ(G_PRFILE(longer.c_str(), int(p16.size())), 1);
  EXPECT_EQ(g_printed, p16);
  EXPECT_EQ(G_PRFILE(longer.c_str(), 0), 0) << "no such file";
  krn_set_print_file(nullptr);

  // Are you sure: yes, no, cancel; the No form offers No first.
  h.answers = {1, 0, -1, 1};
  EXPECT_EQ(AreYouSureDlg(u"Delete?"), 1);
  EXPECT_EQ(AreYouSureDlg(u"Delete?"), 0);
  EXPECT_EQ(AreYouSureDlg(u"Delete?"), 0) << "cancel is no";
  EXPECT_EQ(AreYouSureNoDlg(u"Continue?"), 1);
  h.answers.clear();
  EXPECT_EQ(AreYouSureNoDlg(u"Continue?"), 0) << "unanswered: the default No";
  EXPECT_EQ(AreYouSureDlg(u"Delete?"), 1) << "unanswered: the default Yes";
}

}  // namespace
