// The interactive layer driven headless: handlers, picks, view actions,
// bars, drawing and the data and batch hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "corekit.h"
#include "testsupport.h"
#include "viewkit.h"

namespace {

// What the callbacks record, as globals because the handlers are plain functions. g_seen holds the
// input that reached the module, g_results one row per action; g_again is what keep_results
// answers.
std::vector<std::string> g_seen;
std::vector<std::vector<float>> g_results;
int g_again = 0;

void on_move(float x, float y) { g_seen.push_back("move " + std::to_string(int(x)) + "," + std::to_string(int(y))); }
void on_down(float x, float y, int b) {
  g_seen.push_back("down " + std::to_string(b) + " " + std::to_string(int(x)) + "," + std::to_string(int(y)));
}
void on_key(float, float, int k) { g_seen.push_back("key " + std::to_string(k)); }

// Keeps every action's reals.
int keep_results(guiTask* t) {
  for (int i = 0; i < t->count(); ++i) {
    // act_get_arr_real only points v at the numbers, so they are copied out before the task can
    // start again and pick new ones.
    float* v = nullptr;
    int n = act_get_arr_real(act_get_action_by_index(t, i), &v);
    g_results.emplace_back(v, v + n);
    // Int 0 goes on as the last number of the row. For a clicked point it is -1 unless a part was
    // found there; boxes, polygons and rubber lines give 0.
    g_results.back().push_back(float(act_get_result_int(act_get_action_by_index(t, i), 0)));
  }
  return g_again;
}

// A module that draws a square and takes picks.
class PickModule : public AppModule {
 public:
  // Read by appEnter, so a test has to set it before it enters the module.
  bool with_handlers = true;
  int appEnter(int id) override {
    if (with_handlers) gui_start_dialog(u"Pick", id, on_move, on_down, nullptr, nullptr, on_key, nullptr);
    return 0;
  }
  void appArrange() override {}
  void appFunctionInit(int) override {}
  int appExit(int* next) override {
    *next = -1;
    return 0;
  }
  void appRefresh() override {
    ++refreshes;
    // Erased first, so a refresh does not add a second outline to the one before. The outline is
    // 100 wide and 50 high, and the tests' fitted width of 110 comes from it.
    cg_erase_wind(0);
    int c = 7;
    G_SET_COLOR(&c);
    float x[4] = {0, 100, 100, 0}, y[4] = {0, 0, 50, 50};
    int n = 4;
    G_POLYGON(x, y, &n);
  }
  void setRC() override {}
  void getAppBars(int[], int* count) override { *count = 0; }
  int saveWork() override { return ++saves; }
  int appFunction(void* a, void*) override { return *static_cast<int*>(a) * 2; }
  const char* getRC() override { return ""; }
  void appDlgs() override {}
  int refreshes = 0, saves = 0;
};

// One module object serves all tests; SetUp sets back with_handlers but neither counter.
PickModule g_pick;

// Works in two steps: the callback registered for the id makes the module current, then
// krn_app_start starts it. When the first step fails the answer is 0 and nothing starts. SetUp
// also puts this function into the command table for APP_NEST.
int enter(int id) {
  if (!krn_do_app_cb(id)) return 0;
  krn_app_start(id);
  return 1;
}

// Stands in for the screen: it counts the calls and keeps the commands. Answering true tells the
// core that the command was taken.
struct BarHost : krn::ScreenHost {
  int bar_changes = 0, repaints = 0;
  std::vector<int> commands;
  void barsChanged() override { ++bar_changes; }
  void repaintView() override { ++repaints; }
  bool runCommand(int id) override {
    commands.push_back(id);
    return true;
  }
};

class Interactive : public ::testing::Test {
 protected:
  BarHost host;
  void SetUp() override {
    krn::reset_for_tests();
    vk::reset();
    cg_resize(800, 600);
    g_seen.clear();
    g_results.clear();
    g_again = 0;
    g_pick.with_handlers = true;
    krn_add_app_cb(APP_NEST, [] { changeCurApp(&g_pick); });
    mbm_add_item_to_table(APP_NEST, enter);
    RegisterInGuiDll(&host, nullptr);
  }
  void TearDown() override {
    // The core was given the address of host, a member of this fixture, so the reset comes while
    // host still exists.
    krn::reset_for_tests();
    vk::reset();
  }
};

TEST_F(Interactive, HandlersReceiveInputInWorldCoordinates) {
  EXPECT_EQ(krn_input_button(1, 1, 5, 5), 0) << "no module: the click is dropped";
  ASSERT_EQ(enter(APP_NEST), 1);
  guiSession* s = sessionMgr::GetCurrSession();
  EXPECT_NE(s->GetHandler(KRN_H_MOVE), nullptr);
  EXPECT_EQ(s->GetHandler(KRN_H_UP), nullptr);
  EXPECT_EQ(s->GetHandler(KRN_H_WHEEL), nullptr);
  EXPECT_EQ(krn_input_move(12.5f, 7), 1);
  EXPECT_EQ(krn_input_button(1, 3, 1, 2), 1);
  EXPECT_EQ(krn_input_button(0, 3, 1, 2), 0) << "no up handler";
  EXPECT_EQ(krn_input_key(0, 0, 1112), 1);
  EXPECT_EQ(g_seen, (std::vector<std::string>{"move 12,7", "down 3 1,2", "key 1112"}));
  float x, y;
  // The place is still that of the move: neither the click at (1, 2) nor the key at (0, 0) changed
  // it.
  krn_get_current_context_cursor_loc(&x, &y);
  EXPECT_EQ(x, 12.5f);
  EXPECT_EQ(y, 7.f);
}

TEST_F(Interactive, TwoPicksCompleteTheTaskByClicks) {
  ASSERT_EQ(enter(APP_NEST), 1);
  guiTask* t = act_get_app_task();
  ASSERT_NE(t, nullptr);
  ASSERT_NE(act_add_action(t, "ANY_POINT", KRN_ACT_POINT, 2370, 0, 0, 0, 0), nullptr);
  ASSERT_NE(act_add_action(t, "ANY_POINT", KRN_ACT_POINT, 2370, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(act_add_action(t, "NOTHING", 999, 0, 0, 0, 0, 0), nullptr) << "a kind nobody makes";
  act_set_processor_cb(t, keep_results);
  ASSERT_EQ(doAppStart(), 1);
  EXPECT_EQ(get_flSTATE(), 10);
  EXPECT_EQ(act_get_cur_action_state(), KRN_ACT_POINT);

  EXPECT_EQ(krn_input_button(1, 1, 10, 20), 1);
  EXPECT_TRUE(g_results.empty()) << "one pick of two";
  krn_input_button(0, 1, 10, 20);  // the release is not a pick
  EXPECT_EQ(krn_input_button(1, 1, 30, 40), 1);
  ASSERT_EQ(g_results.size(), 2u);
  // The clicked place comes first; the -1 behind it is int 0, as no part was found there.
  EXPECT_EQ(g_results[0], (std::vector<float>{10, 20, -1}));
  EXPECT_EQ(g_results[1], (std::vector<float>{30, 40, -1}));
  EXPECT_EQ(get_flSTATE(), 0) << "the processor answered 0: the task ended";
  EXPECT_TRUE(g_seen.empty()) << "picks do not reach the module's handler";
  krn_input_button(1, 1, 1, 1);
  EXPECT_EQ(g_seen.size(), 1u) << "after the task the module's handler has the clicks";
}

TEST_F(Interactive, TasksRepeatCancelAndFindParts) {
  // The last entry finds the part at a point: 3 right of x = 50, else -1. Static, because the core
  // is handed its address.
  static const KrnDataHooks order_hooks = {nullptr, nullptr, nullptr, nullptr,
                                           [](int, float x, float) { return x > 50 ? 3 : -1; }};
  krn_set_data_hooks(0, &order_hooks);
  ASSERT_EQ(enter(APP_NEST), 1);
  guiTask* t = act_get_app_task();
  act_add_action(t, "INDICATE_PART", KRN_ACT_POINT, 0, 0, 0, 0, 0);
  act_set_processor_cb(t, keep_results);
  // With an answer of 1 the task would go on for good, so Escape has to end it below.
  g_again = 1;
  ASSERT_EQ(doAppStart(), 1);
  // There is one action only, so each click completes a round: (60, 0) lies on part 3, (10, 0) on
  // none.
  krn_input_button(1, 1, 60, 0);
  krn_input_button(1, 1, 10, 0);
  ASSERT_EQ(g_results.size(), 2u) << "the processor answered 1: the picks start again";
  EXPECT_EQ(g_results[0].back(), 3);
  EXPECT_EQ(g_results[1].back(), -1);
  EXPECT_EQ(krn_input_key(0, 0, 27), 1) << "Escape ends the task";
  EXPECT_EQ(get_flSTATE(), 0);
  krn_set_data_hooks(0, nullptr);
}

TEST_F(Interactive, BoxAndPolygonPicks) {
  g_pick.with_handlers = false;
  ASSERT_EQ(enter(APP_NEST), 1);
  guiTask* t = act_get_app_task();
  act_add_action(t, "RUBBER_BOX", KRN_ACT_BOX, 0, 0, 0, 0, 0);
  act_add_action(t, "RUBBER_POLYGON", KRN_ACT_POLYGON, 0, 0, 0, 0, 0);
  act_set_processor_cb(t, keep_results);
  ASSERT_EQ(doAppStart(), 1);
  // The box goes from (50, 5) to (20, 30), yet the result is in order: least x, least y, greatest
  // x, greatest y.
  krn_input_button(1, 1, 50, 5);
  krn_input_move(20, 30);
  bool rubber = false;
  for (const vk::Item& it : vk::items()) rubber |= it.overlay == 13;
  EXPECT_TRUE(rubber) << "the box follows the cursor";
  krn_input_button(1, 1, 20, 30);
  for (auto [x, y] : {std::pair{0.f, 0.f}, {10.f, 0.f}}) krn_input_button(1, 1, x, y);
  EXPECT_EQ(krn_input_key(0, 0, 13), 0) << "two points are no polygon yet";
  krn_input_button(1, 1, 10, 10);
  // Button 3 closes the polygon; its own place (0, 0) does not become a fourth point.
  krn_input_button(1, 3, 0, 0);
  ASSERT_EQ(g_results.size(), 2u);
  EXPECT_EQ(g_results[0], (std::vector<float>{20, 5, 50, 30, 0}));
  EXPECT_EQ(g_results[1], (std::vector<float>{0, 0, 10, 0, 10, 10, 0}));
  for (const vk::Item& it : vk::items()) EXPECT_NE(it.overlay, 13) << "no rubber left";
}

TEST_F(Interactive, ViewZoomsAndPansForAModuleWithoutHandlers) {
  g_pick.with_handlers = false;
  ASSERT_EQ(enter(APP_NEST), 1);
  // Marks the drawing as changed; the rebuild and the fit come with the next GuiDllOnRefresh.
  set_disp_changed(2);
  GuiDllOnRefresh();
  EXPECT_EQ(g_pick.refreshes, 1);
  EXPECT_EQ(vk::items().size(), 1u);
  EXPECT_EQ(vk::items()[0].segs.size(), 4u) << "G_POLYGON closes the outline";
  float x0, y0, w, h;
  cg_inq_window(&x0, &y0, &w, &h);
  // The drawing is 100 x 50 in a picture of 800 x 600, so the width decides: 100 plus 10 makes
  // 110, and the height of 82.5 leaves room for the 50.
  EXPECT_NEAR(w, 110, 1e-3) << "fitted with a margin";
  GuiDllOnRefresh();
  EXPECT_EQ(g_pick.refreshes, 1) << "nothing changed: nothing rebuilt";

  // The wheel at a world point keeps it under the cursor.
  float wx, wy;
  cg_findwf(300, 200, &wx, &wy);
  EXPECT_EQ(ViewMouseWheel(wx, wy, 240), 1);
  int sx, sy;
  cg_scrnxyf(wx, wy, &sx, &sy);
  EXPECT_NEAR(sx, 300, 1);
  EXPECT_NEAR(sy, 200, 1);
  // Dragging with the panning button: the grabbed point follows the cursor.
  ASSERT_EQ(ViewMouseDown(wx, wy, 4), 1);
  float nx, ny;
  // The target is turned into world coordinates before the move, while the window is still the one
  // the press saw; after the pan the same pixel is another world point.
  cg_findwf(350, 260, &nx, &ny);
  ViewMouseMove(nx, ny);
  ViewMouseUp(nx, ny, 4);
  cg_scrnxyf(wx, wy, &sx, &sy);
  EXPECT_NEAR(sx, 350, 1);
  EXPECT_NEAR(sy, 260, 1);
  EXPECT_EQ(ViewMouseMove(0, 0), 0) << "no drag after the release";
  EXPECT_GT(host.repaints, 0);
  EXPECT_EQ(view_init_actions(609), 1);
  cg_inq_window(&x0, &y0, &w, &h);
  EXPECT_NEAR(w, 110, 1e-3);
  EXPECT_EQ(view_init_actions(1), 0);
}

TEST_F(Interactive, EnteringAModuleClearsTheDrawingAndAsksForItsOwn) {
  cg_line(0, 0, 1, 1);  // what the module before drew
  g_pick.refreshes = 0;
  ASSERT_EQ(enter(APP_NEST), 1);
  EXPECT_TRUE(vk::items().empty());
  // No set_disp_changed is needed: entering a module is enough to make the next refresh rebuild.
  GuiDllOnRefresh();
  EXPECT_EQ(g_pick.refreshes, 1);
  EXPECT_EQ(vk::items().size(), 1u);
}

TEST_F(Interactive, BarsBelongToTheirModule) {
  ASSERT_EQ(gui_exec_group(u"Modules", 0, 1, "shell", APP_START, APP_CUT, -1, 0), 1);
  ASSERT_EQ(enter(APP_NEST), 1);
  // Static, as the callback is a plain function pointer and cannot capture; cleared because it
  // outlives the test body.
  static std::vector<int> chosen;
  chosen.clear();
  ASSERT_EQ(gui_toolbar_ex(2370, 2370, 2370, 7, 5046, 2, 0, 9001, 9003, 0, 0, 2, -1, [](int, int i, const wchar16*) {
              chosen.push_back(i);
            }),
            7);
  // The last id lies below the first, so bar 8 is refused and the count of shown bars below stays
  // 2.
  EXPECT_EQ(gui_exec_group(u"bad", 0, 8, "x", 5, 4, -1, 0), 0);
  for (const wchar16* s : {u"ORD1", u"ORD2", u"ORD3"}) gui_bar_ex_add_combo_string(7, s);
  EXPECT_EQ(gui_bar_ex_set_combo_sel(u"ORD2", 7), 1);
  EXPECT_EQ(gui_bar_ex_find_combo_string(u"ORD9", 7), -1);
  // With ORD1 gone, ORD2 moves from entry 1 to entry 0 and the selection moves along; ORD3 is now
  // entry 1, the one chosen next.
  EXPECT_EQ(gui_bar_ex_delete_combo_name(u"ORD1", 7), 0);
  EXPECT_EQ(gui_bar_ex_get_combo_sel1(7), 0) << "the selection follows its entry";
  gui_bar_combo_chosen(7, 1);
  EXPECT_EQ(chosen, std::vector<int>{1});
  gui_bar_ex_add_static(7, 0, 10, 1);
  gui_bar_ex_set_static_text(7, 0, u"12 parts");
  EXPECT_EQ(sessionMgr::GetToolBarById(7)->field(GuiBarItem::Static, 0)->text, u"12 parts");
  // A bar owns the whole range of its button ids, so 9002 is found between 9001 and 9003.
  EXPECT_EQ(sessionMgr::GetToolBarByButton(9002)->GetBarId(), 7);
  EXPECT_EQ(sessionMgr::GetToolBarByButton(APP_CUT)->GetBarId(), 1);
  EXPECT_EQ(sessionMgr::GetToolBarByButton(4711), nullptr);
  EXPECT_EQ(krn::shown_bars().size(), 2u);
  gui_appl_selector(0, 0, APP_NEST);
  EXPECT_TRUE(sessionMgr::GetToolBarById(1)->button(APP_NEST)->pressed);
  EXPECT_FALSE(sessionMgr::GetToolBarById(1)->button(APP_START)->pressed);
  EXPECT_GT(host.bar_changes, 0);
  EXPECT_EQ(gui_exec_msg(APP_START), 1);
  EXPECT_EQ(host.commands, std::vector<int>{APP_START}) << "commands go the screen's road";
}

TEST_F(Interactive, DataAndBatchHooks) {
  static std::vector<std::u16string> reads;
  reads.clear();
  // The entries in order: read by name (0 is success), tell whether data is loaded, free, draw,
  // find. The reads list doubles as the "loaded" state, so clearing it is what makes krn_is_order
  // answer 0.
  static const KrnDataHooks order_hooks = {[](const wchar16* n, int, int) {
                                             reads.push_back(n);
                                             return std::u16string(n) == u"GOOD" ? 0 : 1;
                                           },
                                           [] { return int(!reads.empty()); }, [] { reads.clear(); },
                                           [] { cg_line(0, 0, 3000, 1500); }, nullptr};
  EXPECT_NE(krn_reorder(u"GOOD", 1, APP_NEST), 0) << "nobody reads orders yet";
  krn_set_data_hooks(0, &order_hooks);
  EXPECT_EQ(krn_reorder(u"BAD", 1, APP_NEST), 1);
  EXPECT_EQ(krn_reorder(u"GOOD", 1, APP_NEST), 0);
  wchar16 name[65];
  krn_get_current_order_name(name);
  EXPECT_EQ(std::u16string(name), u"GOOD");
  EXPECT_EQ(krn_is_order(), 1);
  EXPECT_EQ(krn_is_model(), 0);
  StartArrangeScreen(0);
  ASSERT_EQ(vk::items().size(), 1u) << "the Start screen shows the order";
  krn_free_order();
  EXPECT_EQ(krn_is_order(), 0);
  krn_get_current_order_name(name);
  EXPECT_EQ(name[0], 0);
  krn_set_data_hooks(0, nullptr);

  int a = 9, b = 9;
  EXPECT_EQ(otordf(&a, &b), 0);
  krn_set_auto_run(1);
  EXPECT_NE(otordf(&a, &b), 0);
  krn_set_auto_run(0);
  wchar16 text[64] = u"x";
  // Filled with ones so that the zeros read afterwards prove that autoinf wrote each of them.
  int w[6] = {1, 1, 1, 1, 1, 1};
  autoinf(text, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5]);
  EXPECT_EQ(text[0], 0);
  for (int v : w) EXPECT_EQ(v, 0);
  int ints[32] = {}, back[32] = {};
  float floats[32] = {}, fback[32] = {};
  // One value stands in the first slot and one in the last, so a copy cut short would show.
  ints[0] = 5;
  floats[31] = 2.5f;
  after_nest(17, ints, floats);
  EXPECT_EQ(krn_get_nest_summary(back, fback), 17);
  EXPECT_EQ(back[0], 5);
  EXPECT_EQ(fback[31], 2.5f);
  int heads = 0;
  float dist = -1;
  DIVHED(&heads, &dist);
  EXPECT_EQ(heads, 1);
  EXPECT_EQ(dist, 0);
}

TEST_F(Interactive, ApplicationDataFunctionsAndTexts) {
  int value = 21;
  EXPECT_EQ(krn_app_function(&value, nullptr), 0) << "no module";
  ASSERT_EQ(enter(APP_NEST), 1);
  krn_set_application_data(&value);
  EXPECT_EQ(krn_get_application_data(), &value);
  EXPECT_EQ(g_pick.appData(), &value);
  EXPECT_EQ(krn_app_function(&value, nullptr), 42);
  krn_set_data_for_app(APP_PRINTORD, &value);
  EXPECT_EQ(krn_get_data_from_app(APP_PRINTORD), &value);
  EXPECT_EQ(krn_get_data_from_app(APP_PRINT), nullptr);
  setupGui(605);
  setupGuiSubfun(2);
  EXPECT_EQ(gui_get_current_fun_id(), 605);
  EXPECT_EQ(gui_get_current_subfun_id(), 2);
  // Setting the function also puts the sub-function back to 0, so setupGuiSubfun has to come after
  // setupGui.
  setupGui(0);
  EXPECT_EQ(gui_get_current_subfun_id(), 0);

  gui_exec_group(u"Ways", 0, 9, "x", 100, 102, -1, 0);
  // Switching makes the bar's buttons exclude one another, so pressing 102 lets 100 go.
  gui_set_switching(9, 1);
  gui_set_button_pressed(9, 100, 1);
  gui_set_button_pressed(9, 102, 1);
  EXPECT_FALSE(sessionMgr::GetToolBarById(9)->button(100)->pressed) << "one of the group at a time";
  EXPECT_TRUE(sessionMgr::GetToolBarById(9)->button(102)->pressed);

  auto& ui = vxtest::host();
  ui.keyins = {u"PLATE 7"};
  // Six units hold five characters and the closing zero, so "PLATE 7" is cut before the blank.
  wchar16 text[6] = u"A";
  EXPECT_EQ(krn_get_text(2370, text, 6), 1);
  EXPECT_EQ(std::u16string(text), u"PLATE") << "cut to the buffer";
  // The first answer is no whole number and the question is asked again; the second is taken as
  // typed, with its blanks.
  ui.keyins = {u"1.5", u" 12 "};
  wchar16 number[KRN_KEYIN_TEXT] = u"3";
  EXPECT_EQ(GetKeyinIntNumber_c(u"Count", number), 1);
  EXPECT_EQ(std::u16string(number), u" 12 ");
  ui.keyins.clear();
  EXPECT_EQ(GetKeyinIntNumber_c(u"Count", number), 0) << "cancelled";
  // The value is a local, so this entry must not keep its address beyond the test.
  krn_set_data_for_app(APP_PRINTORD, nullptr);
}

TEST_F(Interactive, PopupMenusAreAnsweredAndRunTheirCommand) {
  int m = mbm_create_menu();
  mbm_append_item(m, 11521, u"Order attributes", 0);
  mbm_append_separator(m);
  mbm_append_item(m, 11522, u"Greyed", 2);
  EXPECT_EQ(mbm_append_item(m + 5, 1, u"x", 0), 0) << "no such menu";
  std::vector<KrnPopupItem> seen;
  int answer = 11521;
  // The chooser refers to locals of this test, so it is taken away at the end. Its answer alone is
  // not enough: the core checks the id against the menu's items and their greying.
  krn::set_popup_chooser([&](const std::vector<KrnPopupItem>& items) {
    seen = items;
    return answer;
  });
  EXPECT_EQ(mbm_show_menu(m, 1, 10, 10), 11521);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1].id, 0) << "the separator";
  EXPECT_TRUE(seen[2].greyed);
  EXPECT_EQ(host.commands, std::vector<int>{11521}) << "the choice runs as a command";
  EXPECT_EQ(mbm_show_menu(m, 1, 10, 10), 0) << "a menu is shown once";
  // A shown menu is used up, so each further case builds its own.
  int m2 = mbm_create_menu();
  mbm_append_item(m2, 11522, u"Greyed", 2);
  answer = 11522;
  EXPECT_EQ(mbm_show_menu(m2, 1, 0, 0), 0) << "a greyed item cannot be chosen";
  int m3 = mbm_create_menu();
  mbm_append_item(m3, 1, u"One", 0);
  answer = 4711;
  EXPECT_EQ(mbm_show_menu(m3, 1, 0, 0), 0) << "nor an id the menu does not hold";
  EXPECT_EQ(host.commands.size(), 1u);
  krn::set_popup_chooser(nullptr);
}

TEST_F(Interactive, AZoomBoxBetweenPicksLeavesThePicksWhereTheyWere) {
  g_pick.with_handlers = false;
  ASSERT_EQ(enter(APP_NEST), 1);
  guiTask* t = act_get_app_task();
  act_add_action(t, "ANY_POINT", KRN_ACT_POINT, 0, 0, 0, 0, 0);
  act_add_action(t, "ANY_POINT", KRN_ACT_POINT, 0, 0, 0, 0, 0);
  act_set_processor_cb(t, keep_results);
  ASSERT_EQ(doAppStart(), 1);
  krn_input_button(1, 1, 1, 1);
  // The zoom box is a pick laid over the running task: its two corners go to the zoom, then the
  // waiting pick goes on.
  ASSERT_EQ(view_init_actions(602), 1);
  EXPECT_EQ(act_get_cur_action_state(), KRN_ACT_BOX);
  krn_input_button(1, 1, 0, 0);
  krn_input_button(1, 1, 200, 100);
  float x0, y0, w, h;
  cg_inq_window(&x0, &y0, &w, &h);
  EXPECT_NEAR(w, 200, 1e-3) << "zoomed to the box (800 x 600 shows 200 x 150)";
  EXPECT_TRUE(g_results.empty());
  EXPECT_EQ(act_get_cur_action_state(), KRN_ACT_POINT) << "the second pick still waits";
  krn_input_button(1, 1, 2, 2);
  ASSERT_EQ(g_results.size(), 2u);
  EXPECT_EQ(g_results[0][0], 1);
  EXPECT_EQ(g_results[1][0], 2);
}

}  // namespace

namespace {

int g_fix_calls = 0, g_fix_mode_seen = 0;
int fix_run() {
  ++g_fix_calls;
  g_fix_mode_seen = fix_mode();
  // The inner call must answer 0 without running fix_run again; the 2 carries that out to the
  // test, while -1 would tell of another answer.
  return fix_auto_cut() == 0 ? 2 : -1;  // a fix run inside a fix run does nothing
}

// The rubber items (overlay 13) of the display list.
std::vector<vk::Item> rubber_items() {
  std::vector<vk::Item> r;
  for (const vk::Item& it : vk::items())
    if (it.overlay == 13) r.push_back(it);
  return r;
}

TEST_F(Interactive, UndoOfAPickTaskTakesBackTheLastPoint) {
  g_pick.with_handlers = false;
  ASSERT_EQ(enter(APP_NEST), 1);
  EXPECT_EQ(UndoGroupPolyTaskCB(act_get_app_task()), 0) << "no task runs";
  guiTask* t = act_get_app_task();
  act_add_action(t, "RUBBER_POLYGON", KRN_ACT_POLYGON, 0, 0, 0, 0, 0);
  act_add_action(t, "RUBBER_BOX", KRN_ACT_BOX, 0, 0, 0, 0, 0);
  act_set_processor_cb(t, keep_results);
  ASSERT_EQ(doAppStart(), 1);
  for (auto [x, y] : {std::pair{0.f, 0.f}, {10.f, 0.f}, {10.f, 10.f}, {99.f, 99.f}}) krn_input_button(1, 1, x, y);
  // Undo removes one point, not the whole pick; three points are left, enough for Enter to close
  // the polygon.
  EXPECT_EQ(UndoGroupPolyTaskCB(t), 1);
  EXPECT_EQ(krn_input_key(0, 0, 13), 1);
  // The box: its first corner taken back by Ctrl+Z, then two corners.
  krn_input_button(1, 1, 70, 70);
  // The polygon is complete by now, so the undo reaches the box's corner and leaves the polygon
  // alone.
  krn_input_key(0, 0, 26);
  krn_input_button(1, 1, 1, 2);
  krn_input_button(1, 1, 3, 4);
  ASSERT_EQ(g_results.size(), 2u);
  EXPECT_EQ(g_results[0], (std::vector<float>{0, 0, 10, 0, 10, 10, 0})) << "(99, 99) was taken back";
  EXPECT_EQ(g_results[1], (std::vector<float>{1, 2, 3, 4, 0}));
}

// Undo while a command's picks run takes the last pick back, whatever its
// kind: a point of the pick in progress, else the pick before waits again.
// At the first pick Ctrl+Z goes on to the module (its own undo).
TEST_F(Interactive, UndoDuringACommandTakesBackTheLastPick) {
  ASSERT_EQ(enter(APP_NEST), 1);
  EXPECT_EQ(act_undo_last(), 0) << "no task runs";
  guiTask* t = act_get_app_task();
  act_add_action(t, "GET_POINT", KRN_ACT_POINT, 0, 0, 0, 0, 0);
  act_add_action(t, "RUBBER_2PT", KRN_ACT_RUBBER_LINE, 0, 0, 0, 0, 0);
  act_add_action(t, "RUBBER_BOX", KRN_ACT_BOX, 0, 0, 0, 0, 0);
  act_set_processor_cb(t, keep_results);
  ASSERT_EQ(doAppStart(), 1);
  EXPECT_EQ(act_undo_last(), 0) << "the first pick: nothing to take back";
  // Key 26 is Ctrl+Z. As the undo finds nothing to take back, the key is not used up here and
  // reaches the module's handler.
  krn_input_key(0, 0, 26);
  EXPECT_EQ(g_seen, (std::vector<std::string>{"key 26"})) << "the module's undo goes on";
  g_seen.clear();
  krn_input_button(1, 1, 1, 1);
  ASSERT_EQ(act_get_cur_action_state(), KRN_ACT_RUBBER_LINE);
  // The line has no point yet, so the undo goes back to the finished point pick and opens it
  // again.
  EXPECT_EQ(act_undo_last(), 1);
  EXPECT_EQ(act_get_cur_action_state(), KRN_ACT_POINT) << "the point is picked again";
  krn_input_button(1, 1, 2, 2);
  krn_input_button(1, 1, 3, 3);  // the line's first point
  // The module's undo reaches the running task: the line loses its first point but stays the
  // current pick.
  EXPECT_EQ(g_pick.undo(0), 1) << "a module's undo takes the pick back too";
  EXPECT_EQ(act_get_cur_action_state(), KRN_ACT_RUBBER_LINE) << "the line waits for its first point";
  krn_input_button(1, 1, 4, 4);
  krn_input_button(1, 1, 5, 5);
  krn_input_button(1, 1, 6, 6);  // the box's first corner
  // This undo takes the corner, and the box waits on; the next one finds the box empty and opens
  // the line again, where both (4, 4) and (5, 5) are given up.
  krn_input_key(0, 0, 26);
  EXPECT_EQ(act_get_cur_action_state(), KRN_ACT_BOX);
  krn_input_key(0, 0, 26);
  EXPECT_EQ(act_get_cur_action_state(), KRN_ACT_RUBBER_LINE) << "the line is picked again";
  EXPECT_TRUE(g_seen.empty()) << "Ctrl+Z that took a pick back goes no further";
  krn_input_button(1, 1, 7, 7);
  krn_input_button(1, 1, 8, 8);
  krn_input_button(1, 1, 0, 0);
  krn_input_button(1, 1, 9, 9);
  ASSERT_EQ(g_results.size(), 3u);
  EXPECT_EQ(g_results[0], (std::vector<float>{2, 2, -1}));
  EXPECT_EQ(g_results[1], (std::vector<float>{7, 7, 8, 8, 0}));
  EXPECT_EQ(g_results[2], (std::vector<float>{0, 0, 9, 9, 0}));
}

// A pick the core made itself (complete from the start) is never taken back
// nor waited for, wherever it stands among the picks.
TEST_F(Interactive, UndoPassesPicksCompleteFromTheStart) {
  g_pick.with_handlers = false;
  ASSERT_EQ(enter(APP_NEST), 1);
  guiTask* t = act_get_app_task();
  // The order is preset, clicked, preset, clicked, so an undo from the fourth has to step over the
  // third to reach the second.
  act_add_action(t, "ANY_POINT", KRN_ACT_POINT, 0, 0, 0, 0, 0)->presetDone({40, 41});
  act_add_action(t, "ANY_POINT", KRN_ACT_POINT, 0, 0, 0, 0, 0);
  act_add_action(t, "ANY_POINT", KRN_ACT_POINT, 0, 0, 0, 0, 0)->presetDone({50, 51});
  act_add_action(t, "ANY_POINT", KRN_ACT_POINT, 0, 0, 0, 0, 0);
  act_set_processor_cb(t, keep_results);
  ASSERT_EQ(doAppStart(), 1);
  EXPECT_EQ(act_undo_last(), 0) << "only the core's pick lies before";
  krn_input_button(1, 1, 1, 1);
  EXPECT_EQ(act_undo_last(), 1);
  EXPECT_EQ(act_undo_last(), 0);
  krn_input_button(1, 1, 2, 2);
  krn_input_button(1, 1, 3, 3);
  ASSERT_EQ(g_results.size(), 4u);
  // The preset actions have 0 as int 0, where a clicked point without a part has -1.
  EXPECT_EQ(g_results[0], (std::vector<float>{40, 41, 0}));
  EXPECT_EQ(g_results[1], (std::vector<float>{2, 2, -1}));
  EXPECT_EQ(g_results[2], (std::vector<float>{50, 51, 0}));
  EXPECT_EQ(g_results[3], (std::vector<float>{3, 3, -1}));
}

TEST_F(Interactive, RubberLinesAndRapidMovesInTheDisplayList) {
  // The first pair is the moving end, the second the fixed one: x0 is 5 and y1 is 40. Both
  // functions share one rubber line, so the second call replaces what the first drew.
  RubberLineMouseMove(10, 20, 0, 0, 1);
  RubberGroupMouseMove(30, 40, 5, 5, 0);
  std::vector<vk::Item> r = rubber_items();
  ASSERT_EQ(r.size(), 1u) << "one rubber line at a time";
  ASSERT_EQ(r[0].segs.size(), 1u);
  EXPECT_EQ(r[0].segs[0].x0, 5.f);
  EXPECT_EQ(r[0].segs[0].y1, 40.f);
  RubberLineMouseMove(10, 20, 0, 0, 0);
  EXPECT_TRUE(rubber_items().empty());
  RubberGroupMouseMove(1, 1, 0, 0, 1);
  drw_clear_rubber();
  EXPECT_TRUE(rubber_items().empty());
  set_color_ind(3);
  cut_dromuv(0, 0, 100, 50, 0);
  cut_dromuv(100, 50, 120, 50, 1);
  ASSERT_GE(vk::items().size(), 2u);
  const vk::Item& a = vk::items()[vk::items().size() - 2];
  const vk::Item& b = vk::items().back();
  // The last argument of cut_dromuv sets rapid moves (0) apart from the others (1), and each kind
  // has its own colour, whatever the drawing colour is.
  EXPECT_EQ(a.color, 6);
  EXPECT_EQ(a.line_type, 1) << "rapid moves are dashed";
  EXPECT_EQ(a.segs[0].x1, 100.f);
  EXPECT_EQ(b.color, 2);
  EXPECT_EQ(inq_color_indx(), 3) << "the drawing colour is kept";
  EXPECT_GT(host.repaints, 0);
}

// The drawing speed question is tested with the lists (one function asks it).
TEST_F(Interactive, TheFixRun) {
  EXPECT_EQ(fix_auto_cut(), 0) << "no fix run registered";
  krn_set_fix_run(fix_run);
  EXPECT_EQ(fix_auto_cut(), 2);
  EXPECT_EQ(g_fix_calls, 1);
  EXPECT_EQ(g_fix_mode_seen, 1);
  EXPECT_EQ(fix_mode(), 0) << "the fix state ends with the run";
  krn_set_fix_run(nullptr);
}

}  // namespace

namespace {
// The width alone measures the zoom, since the height follows from the picture's shape.
float window_width() {
  float x0, y0, w, h;
  cg_inq_window(&x0, &y0, &w, &h);
  return w;
}
// Sends the id down the core's command road, where a module's own binding is tried before the
// core's view commands.
int command(int id) {
  int menu = -1;
  return GuiDllOnCommand(&id, &menu);
}
}  // namespace

// The module binds no view command: Full screen, Previous and Next Screen of
// the View bar and the context menus' view items reach the core, which keeps
// the window before each zoom, scale or fit (one turn of the wheel is one
// change) and steps back and forth through them.
TEST_F(Interactive, ViewCommandsFitAndStepBackThroughTheWindowsKept) {
  ASSERT_EQ(enter(APP_NEST), 1);
  set_disp_changed(2);
  GuiDllOnRefresh();
  const float fit = window_width();
  ASSERT_NEAR(fit, 110, 1e-3);
  EXPECT_EQ(command(606), 1) << "nothing kept yet: the view stays";
  EXPECT_NEAR(window_width(), fit, 1e-3);

  ASSERT_EQ(command(607), 1);  // Double scale
  EXPECT_NEAR(window_width(), fit / 2, 1e-3);
  // Wheel steps in a row leave one kept window. After this the windows are fit, fit / 2 and the
  // wheeled one, which Previous and Next walk through below.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(ViewMouseWheel(50, 25, 120), 1);
  const float wheeled = window_width();
  ASSERT_LT(wheeled, fit / 2);
  ASSERT_EQ(command(654), 1);  // the context menu's Previous Screen
  EXPECT_NEAR(window_width(), fit / 2, 1e-3) << "the three wheel steps are one change";
  ASSERT_EQ(command(606), 1);
  EXPECT_NEAR(window_width(), fit, 1e-3) << "back to the fitted view";
  // Two steps forward: fit / 2 first, then the wheeled window. Going back did not drop the windows
  // it left.
  ASSERT_EQ(command(610), 1);  // Next Screen
  ASSERT_EQ(command(610), 1);
  EXPECT_NEAR(window_width(), wheeled, 1e-3);

  ASSERT_EQ(command(604), 1);  // Full screen: the module's drawing fitted
  EXPECT_NEAR(window_width(), fit, 1e-3);
  ASSERT_EQ(command(606), 1);
  EXPECT_NEAR(window_width(), wheeled, 1e-3) << "the fit is a change too";
  ASSERT_EQ(command(652), 1);  // the context menu's Full Screen
  EXPECT_NEAR(window_width(), fit, 1e-3);

  // Entering a module forgets the windows of the module before.
  ASSERT_EQ(command(608), 1);
  // Previous Screen must not lead back into the module left, so after entering it leaves the
  // window as it is.
  ASSERT_EQ(enter(APP_NEST), 1);
  const float entered = window_width();
  ASSERT_EQ(command(606), 1);
  EXPECT_NEAR(window_width(), entered, 1e-3);

  // A module that binds a view command keeps it; one whose handler does not
  // take it leaves it to the core.
  static int own = 0;
  // An answer other than 0 tells the core that the module took the command; the 0 from the handler
  // for 606 below hands it on to the core.
  mbm_add_item_to_table(604, [](int) { return ++own; });
  ASSERT_EQ(command(604), 1);
  EXPECT_EQ(own, 1);
  mbm_add_item_to_table(606, [](int) { return 0; });
  ASSERT_EQ(command(607), 1);
  ASSERT_EQ(command(606), 1);
  EXPECT_NEAR(window_width(), entered, 1e-3) << "the core's Previous Screen";
  // Zoom In/Out: a second point 100 pixels above the first zooms in twice.
  const float before = window_width();
  ASSERT_EQ(command(603), 1);
  float ax, ay, bx, by;
  // Both points are worked out before the first click, in the window as it is then. 100 pixels up
  // doubles the scale, so the width is halved.
  cg_findwf(400, 300, &ax, &ay);
  cg_findwf(400, 200, &bx, &by);
  ASSERT_EQ(krn_input_button(1, 1, ax, ay), 1);
  ASSERT_EQ(krn_input_button(1, 1, bx, by), 1);
  EXPECT_NEAR(window_width(), before / 2, 1e-2);
  ASSERT_EQ(command(606), 1);
  EXPECT_NEAR(window_width(), before, 1e-2) << "and Previous Screen takes it back";
}

// The panning button: a drag moves the picture (the module hears the press
// during the pan, action state 3, and no moves); a press and release
// without a drag is the module's click.
TEST_F(Interactive, ThePanningButtonDragsOrClicks) {
  ASSERT_EQ(enter(APP_NEST), 1);
  set_disp_changed(2);
  GuiDllOnRefresh();
  float wx, wy, nx, ny;
  // A drag of 60 x 40 pixels, turned into world points while the window is still unmoved.
  cg_findwf(300, 200, &wx, &wy);
  cg_findwf(360, 240, &nx, &ny);
  // At the press it is still open whether a drag or a click follows, so the core holds it back
  // from the module.
  ASSERT_EQ(krn_input_button(1, 4, wx, wy), 1);
  EXPECT_TRUE(g_seen.empty()) << "the press waits";
  // The first move to another place settles it: the pan starts, and the module gets the press held
  // back, but not the move.
  ASSERT_EQ(krn_input_move(nx, ny), 1);
  EXPECT_EQ(act_get_cur_action_state(), 3) << "a pan runs";
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].substr(0, 6), "down 4") << "heard at the drag's start";
  int sx, sy;
  cg_scrnxyf(wx, wy, &sx, &sy);
  EXPECT_NEAR(sx, 360, 1);
  EXPECT_NEAR(sy, 240, 1) << "the grabbed point follows the cursor";
  krn_input_button(0, 4, nx, ny);
  EXPECT_EQ(act_get_cur_action_state(), -1);
  EXPECT_EQ(g_seen.size(), 1u) << "no move of the module during the drag";
  ASSERT_EQ(command(606), 1);
  cg_scrnxyf(wx, wy, &sx, &sy);
  EXPECT_NEAR(sx, 300, 1) << "Previous Screen takes the drag back";

  g_seen.clear();
  ASSERT_EQ(krn_input_button(1, 4, 10, 10), 1);
  // A move to the same place is no drag, so the module hears it at once; the press follows only
  // with the release. That is why the move comes before the down in g_seen.
  ASSERT_EQ(krn_input_move(10, 10), 1);
  krn_input_button(0, 4, 10, 10);
  EXPECT_EQ(g_seen, (std::vector<std::string>{"move 10,10", "down 4 10,10"})) << "a click of the module";
}
