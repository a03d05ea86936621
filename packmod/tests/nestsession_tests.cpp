// A whole Nest session driven as the screen drives it (commands at the
// context cursor, clicks, moves and keys): the counts of every part hold at
// each step and the order read back after leaving equals the order left.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <tuple>
#include <vector>

#include "corekit.h"
#include "journal.h"
#include "lessonkit.h"
#include "nest_drive.h"
#include "nest_groups.h"
#include "nest_module_fixture.h"
#include "nest_test_util.h"
#include "nestmod.h"
#include "order.h"
#include "ordlife.h"
#include "oto_nest.h"
#include "prefkit.h"
#include "viewkit.h"

namespace {

using nesttest::square_pts;

class NestSessionTest : public nesttest::NestModuleOrderTest {
 protected:
  void SetUp() override {
    NestOrderTest::SetUp();
    write_two_part_order(u"NESTSESS");
    nesttest::enter_nest_module();
  }
  void TearDown() override {
    krn_leave_app(APP_START);
    for (uint32_t* plane : {packmod::oto_plane_grid(), packmod::oto_plane_part(), packmod::oto_plane_work()})
      std::fill_n(plane, packmod::kOtoMaxCells * packmod::kOtoWords, 0u);
    nestmod::dialogs() = nestmod::NestDialogs{};
    NestOrderTest::TearDown();
  }
  static int command(int id) {
    int c = id, menu = -1;
    return GuiDllOnCommand(&c, &menu);
  }
  static int at(float x, float y, int id) {
    krn_input_move(x, y);
    krn_set_current_context_cursor_loc(x, y);
    return command(id);
  }
  static void click(float x, float y, int button = 1) {
    krn_input_move(x, y);
    krn_input_button(1, button, x, y);
    krn_input_button(0, button, x, y);
  }
  // Placed (single or in a group) + waiting = ordered, for every part.
  static void counts_hold(const char* step) {
    for (int u = 1; u <= ord_inq_npart(); ++u) {
      int placed = 0;
      QUNEST(&u, &placed);
      EXPECT_EQ(placed + ord_numups(u - 1), ord_numpa(u - 1)) << "part " << u << " after " << step;
    }
  }
  const nestmod::WaitingCell* cell_of(int u) {
    GuiDllOnRefresh();
    for (const nestmod::WaitingCell& c : nestmod::waiting_cells())
      if (c.part == u) return &c;
    return nullptr;
  }
  // Floats a waiting copy of B from its cell and sets it down at (x, y).
  void float_b_to(float x, float y) {
    const nestmod::WaitingCell* c = cell_of(ub);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(at((c->x0 + c->x1) / 2, (c->y0 + c->y1) / 2, nestmod::kCmdFloatWaiting), 1);
    ASSERT_EQ(ord_inq_ndrive(), ord_inq_nparts());
    krn_input_move(x, y);
    ASSERT_EQ(at(x, y, nestmod::kCmdLocate), 1);
    EXPECT_EQ(ord_inq_ndrive(), 0);
  }
  using Placement = std::tuple<int, int, float, float, float, int>;
  static std::vector<Placement> placements() {
    std::vector<Placement> v;
    for (int i = 0; i < ord_inq_nparts(); ++i)
      v.emplace_back(ord_inq_locin(i), ord_inq_locin(i) > 0 ? 0 : 1, ord_xin(i), ord_yin(i), ord_get_angin(i),
                     ord_inq_mirin(i));
    std::sort(v.begin(), v.end());
    return v;
  }
  static int group_placements() {
    int g = 0;
    for (int i = 0; i < ord_inq_nparts(); ++i) g += ord_inq_locin(i) <= 0 && ord_inq_locgin(i) > 0;
    return g;
  }
};

TEST_F(NestSessionTest, ScriptedSessionKeepsTheCountsAndLeavesTheOrderAsShown) {
  counts_hold("entry");
  // Float a waiting copy, hang it on an edge handle, float it on, locate it.
  const nestmod::WaitingCell* c = cell_of(ub);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(at((c->x0 + c->x1) / 2, (c->y0 + c->y1) / 2, nestmod::kCmdFloatWaiting), 1);
  const int d = ord_inq_ndrive();
  ASSERT_GE(d, 1);
  EXPECT_EQ(ord_numups(ub - 1), 2);
  counts_hold("float");
  krn_input_move(600, 300);
  EXPECT_NEAR(ord_xin(d - 1), 575, 0.01) << "held by its middle";
  EXPECT_EQ(nestmod::curs_nest(600, 300), 29);
  ASSERT_EQ(at(624, 300, nestmod::kCmdEdgeHandle), 1);
  EXPECT_EQ(nestmod::curs_nest(624, 300), 32);
  ASSERT_EQ(at(624, 300, nestmod::kCmdFloatHandle), 1);
  krn_input_move(620, 300);
  ASSERT_EQ(at(620, 300, nestmod::kCmdLocate), 1);
  EXPECT_EQ(ord_inq_ndrive(), 0);
  counts_hold("locate");

  // Two more copies: one beside it (box group), one beside A (gather).
  float_b_to(720, 300);
  float_b_to(300, 150);
  EXPECT_EQ(ord_numups(ub - 1), 0);
  counts_hold("placing");
  ASSERT_EQ(command(nestmod::kCmdGroupInBox), 1);
  click(550, 250);
  click(780, 350);
  EXPECT_EQ(group_placements(), 1);
  counts_hold("box group");

  // Gather A and the copy at (275..325, 125..175): out of A, in and out of
  // the copy (the last pick taken back once), back into A.
  const int before = ord_inq_nparts();
  ASSERT_EQ(command(nestmod::kCmdGather), 1);
  click(199, 110);
  click(276, 130);
  click(276, 168);
  krn_input_key(276, 168, 26);  // Ctrl+Z: the last pick goes
  ASSERT_NE(nestmod::gather_records(), nullptr);
  EXPECT_EQ(nestmod::gather_records()->size(), 2u);
  click(276, 170);
  click(199, 190);
  EXPECT_EQ(nestmod::last_message(), 0) << "message " << nestmod::last_message();
  EXPECT_EQ(group_placements(), 2);
  EXPECT_EQ(ord_inq_nparts(), before - 1) << "two placements became one group placement";
  counts_hold("gather");

  // Return by kind: the box group goes back whole.
  ASSERT_EQ(command(nestmod::kCmdReturnSame), 1);
  click(720, 300);
  EXPECT_EQ(group_placements(), 1);
  EXPECT_EQ(ord_numups(ub - 1), 2);
  counts_hold("return same");
  // The gathered group goes back by the part picked (the nesting run
  // nests no plate holding a group).
  ASSERT_EQ(command(nestmod::kCmdReturnPart), 1);
  click(150, 150);
  EXPECT_EQ(ord_inq_nparts(), 0);
  EXPECT_EQ(ord_numups(ua - 1), 1);
  EXPECT_EQ(ord_numups(ub - 1), 3);
  counts_hold("return part");

  // Auto nests what waits, Update re-nests it.
  ASSERT_EQ(command(nestmod::kCmdAuto), 1);
  EXPECT_EQ(ord_numups(ua - 1), 0);
  EXPECT_EQ(ord_numups(ub - 1), 0);
  EXPECT_EQ(ord_inq_nparts(), 4);
  counts_hold("auto");
  ASSERT_EQ(command(nestmod::kCmdUpdate), 1);
  counts_hold("update");

  const std::vector<Placement> shown = placements();
  krn_leave_app(APP_START);
  order_free();
  std::u16string name = u"NESTSESS";
  name.resize(80, 0);
  ASSERT_EQ(reorder(name.data(), 1, APP_NEST), REORDER_READ);
  EXPECT_EQ(placements(), shown);
  counts_hold("read back");
}

}  // namespace

namespace {

using nestmod::Mode;

// Answers key-ins from a list, in order; none left: cancelled.
class Keyins : public bk::UiHost {
 public:
  std::vector<std::u16string> answers;
  int questions = 0;
  int answer = -2;  // -2: the default answer
  void message(int, std::u16string_view) override {}
  int question(std::u16string_view, int, int def) override {
    ++questions;
    return answer == -2 ? def : answer;
  }
  bool keyin(std::u16string_view, std::u16string& value) override {
    if (answers.empty()) return false;
    value = answers.front();
    answers.erase(answers.begin());
    return true;
  }
};

class NestKeysTest : public NestSessionTest {
 protected:
  void SetUp() override {
    NestSessionTest::SetUp();
    nestmod::clear_message();
    bk::set_ui_host(&host);
  }
  void TearDown() override {
    if (act_get_cur_action_state() >= 0) act_cancel_task();
    bk::set_ui_host(nullptr);
    lk::clear_recorded();
    JournApiSetMode(0);
    NestSessionTest::TearDown();
  }
  void float_b(float x, float y) {
    const nestmod::WaitingCell* c = cell_of(ub);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(at((c->x0 + c->x1) / 2, (c->y0 + c->y1) / 2, nestmod::kCmdFloatWaiting), 1);
    krn_input_move(x, y);
  }
  Keyins host;
};

TEST_F(NestKeysTest, KeyTable) {
  // Digits wait for the automatic nesting's key check, once.
  krn_input_key(500, 300, '5');
  AppModule* nest = sessionMgr::GetCurrSession()->curApp();
  ASSERT_NE(nest, nullptr);
  EXPECT_EQ(nest->checkKey(), '5');
  EXPECT_EQ(nest->checkKey(), 0);
  // While an automatic nesting runs every key only waits.
  set_end_autonest(0);
  krn_input_key(500, 300, 'g');
  EXPECT_LT(act_get_cur_action_state(), 0) << "no command while nesting";
  EXPECT_EQ(check_key_nest(), 'g');
  set_end_autonest(1);
  // h without a pave and without a driven part: nothing at all.
  krn_input_key(500, 300, 'h');
  EXPECT_EQ(nestmod::view().mode, Mode::Idle);
  EXPECT_LT(act_get_cur_action_state(), 0);
  struct Row {
    int key;
    int state;  // the pick the command waits for
  };
  const Row picks[] = {{'g', nestmod::kGatherActionKind}, {'i', KRN_ACT_BOX}, {'u', KRN_ACT_BOX},
                       {'o', KRN_ACT_POLYGON}, {'G', nestmod::kGatherActionKind}};
  for (const Row& r : picks) {
    krn_input_key(500, 300, r.key);
    EXPECT_EQ(act_get_cur_action_state(), r.state) << char(r.key);
    krn_input_key(500, 300, 27);
    EXPECT_LT(act_get_cur_action_state(), 0);
  }
  // v over a waiting part: its attributes.
  std::vector<std::u16string> asked;
  nestmod::dialogs().part_attributes = [&](const wchar16* name) {
    asked.push_back(reinterpret_cast<const char16_t*>(name));
    return 1;
  };
  const nestmod::WaitingCell* c = cell_of(ub);
  ASSERT_NE(c, nullptr);
  krn_input_key((c->x0 + c->x1) / 2, (c->y0 + c->y1) / 2, 'v');
  EXPECT_EQ(asked, std::vector<std::u16string>{u"PB"});
  // A command started from a key and waiting for picks leaves no key flag
  // behind for the next command.
  krn_input_key(500, 300, 'i');
  krn_input_key(500, 300, 27);
  EXPECT_EQ(nestmod::key_command_flag(), 0);
  // n at a placed part: it goes back at once (the cursor is the pick).
  krn_input_key(150, 150, 'n');
  EXPECT_EQ(ord_inq_nparts(), 0);
  EXPECT_EQ(ord_numups(ua - 1), 1);
  counts_hold("n");
}

TEST_F(NestKeysTest, CursorModesAndTheirMenus) {
  struct Row {
    const char* state;
    int mode;
    int first_item;
  };
  std::vector<Row> rows;
  auto note = [&](const char* s, float x, float y) {
    const int m = nestmod::curs_nest(x, y);
    const std::vector<int> items = nestmod::popup_items(m, x, y);
    rows.push_back({s, m, items.empty() ? -1 : items.front()});
  };
  note("idle over the plate", 500, 300);
  const nestmod::WaitingCell* c = cell_of(ub);
  ASSERT_NE(c, nullptr);
  note("idle over a waiting part", (c->x0 + c->x1) / 2, (c->y0 + c->y1) / 2);
  float_b(600, 300);
  note("floating over the plate", 600, 300);
  krn_input_move(1500, 300);
  note("floating beside the plate", 1500, 300);
  krn_input_move(600, 300);
  ASSERT_EQ(at(600, 300, nestmod::kCmdRotate), 1);
  note("turning", 600, 300);
  ASSERT_EQ(at(600, 300, nestmod::kCmdStopRotation), 1);
  ASSERT_EQ(at(624, 300, nestmod::kCmdEdgeHandle), 1);
  note("edge handle", 624, 300);
  ASSERT_EQ(at(624, 300, nestmod::kCmdFloatHandle), 1);
  nestmod::hold_driven();
  note("held, cursor inside", 600, 300);
  note("held, cursor outside", 800, 300);
  nestmod::dialogs().pave = [](int* kind, int* priority, int* group) {
    *kind = 1, *priority = 1, *group = 1;
    return 1;
  };
  ASSERT_EQ(at(600, 300, nestmod::kCmdPave), 1);
  note("pave preview", 700, 300);
  const std::vector<std::tuple<std::string, int, int>> want = {
      {"idle over the plate", 24, nestmod::kCmdSetPlaced},
      {"idle over a waiting part", 30, nestmod::kCmdFloatWaiting},
      {"floating over the plate", 29, nestmod::kCmdSetTurn},
      {"floating beside the plate", 31, nestmod::kCmdReturn},
      {"turning", 39, nestmod::kCmdSetTurn},
      {"edge handle", 32, nestmod::kCmdFloatHandle},
      {"held, cursor inside", 26, nestmod::kCmdLocate},
      {"held, cursor outside", 19, nestmod::kCmdVector},
      {"pave preview", 37, nestmod::kCmdPaveMatrix}};
  ASSERT_EQ(rows.size(), want.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].state, std::get<0>(want[i]));
    EXPECT_EQ(rows[i].mode, std::get<1>(want[i])) << rows[i].state;
    EXPECT_EQ(rows[i].first_item, std::get<2>(want[i])) << rows[i].state;
  }
  // The menu while a pick runs: Undo; End Polygon while a polygon is entered.
  EXPECT_EQ(nestmod::task_popup_items(KRN_ACT_BOX), std::vector<int>{nestmod::kCmdUndo});
  EXPECT_EQ(nestmod::task_popup_items(KRN_ACT_POLYGON), (std::vector<int>{nestmod::kCmdUndo, 0, 9012}));
  EXPECT_EQ(nestmod::task_popup_items(KRN_ACT_POINT), std::vector<int>{});
}

TEST_F(NestKeysTest, PicksOverTheWaitingPartsAreJournalled) {
  JournApiSetMode(2);
  const size_t before = lk::current_journal().events.size();
  const nestmod::WaitingCell* c = cell_of(ub);
  ASSERT_NE(c, nullptr);
  const float x = (c->x0 + c->x1) / 2, y = (c->y0 + c->y1) / 2;
  krn_input_move(x, y);
  krn_input_button(1, 1, x, y);
  krn_input_button(0, 1, x, y);
  nestmod::NestAbandonDrive();
  const auto& ev = lk::current_journal().events;
  ASSERT_GE(ev.size(), before + 1);
  const lk::JournEvent& e = ev[before];
  EXPECT_EQ(e.kind, "Widget");
  EXPECT_EQ(e.t(0), u"pickup_OK");
  EXPECT_EQ(e.t(3), u"pikpart");
  EXPECT_EQ(e.i(0), ub) << "the part picked";
  // Return is journalled with its command.
  ASSERT_EQ(at(150, 150, nestmod::kCmdReturn), 1);
  ASSERT_GE(ev.size(), before + 2);
  EXPECT_EQ(ev.back().t(0), u"return_drive");
  EXPECT_EQ(ev.back().t(3), u"return");
}

TEST_F(NestKeysTest, AutoPriorityItemShowsThePriority) {
  const nestmod::WaitingCell* c = cell_of(ub);
  ASSERT_NE(c, nullptr);
  ord_set_pprior(ub - 1, 4);
  const std::u16string t = nestmod::popup_item_text(9096, (c->x0 + c->x1) / 2, (c->y0 + c->y1) / 2);
  ASSERT_GE(t.size(), 5u);
  EXPECT_EQ(t.substr(t.size() - 5), u"    4");
}

TEST_F(NestKeysTest, TheOrderComboListsEveryOrderAndSwitchesToTheChosenOne) {
  const std::string dir = bk::path8(reinterpret_cast<const char16_t*>(get_global_path(VXF_ORDERS)));
  std::error_code ec;
  std::filesystem::copy_file(dir + "/NESTSESS.ORD", dir + "/ANOTHER.ORD",
                             std::filesystem::copy_options::overwrite_existing, ec);
  ASSERT_FALSE(ec);
  std::filesystem::create_directory(dir + "/NOTANORDER.ORD", ec);
  std::ofstream(dir + "/README.TXT") << "not an order";
  nestmod::fill_order_combo();
  GuiToolBar* ob = sessionMgr::GetToolBarById(9);
  ASSERT_NE(ob, nullptr);
  // Every order of the folder (other tests leave theirs), by name; nothing
  // else.
  const std::vector<std::u16string> list = ob->comboStrings();
  EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
  auto at_ = [&](const std::u16string& n) { return int(std::find(list.begin(), list.end(), n) - list.begin()); };
  ASSERT_LT(at_(u"ANOTHER"), int(list.size()));
  ASSERT_LT(at_(u"NESTSESS"), int(list.size()));
  EXPECT_EQ(at_(u"README"), int(list.size()));
  EXPECT_EQ(at_(u"NOTANORDER"), int(list.size()));
  EXPECT_EQ(ob->comboSelection(), at_(u"NESTSESS"));
  // The chosen order is loaded and selected; the list stays whole.
  nestmod::NestOrderComboChanged(9, 0, reinterpret_cast<const wchar16*>(u"ANOTHER"));
  wchar16 now[80] = {0};
  krn_get_current_order_name(now);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(now)), u"ANOTHER");
  EXPECT_EQ(ob->comboStrings(), list);
  EXPECT_EQ(ob->comboSelection(), at_(u"ANOTHER"));
  counts_hold("combo");
  for (const char* f : {"/README.TXT", "/NOTANORDER.ORD"}) std::filesystem::remove(dir + f, ec);
}

TEST_F(NestKeysTest, AWaitingPartIsErasedAndRedrawnAloneAndThePaveShowsItsCount) {
  auto items_of = [](int group) {
    int n = 0;
    for (const vk::Item& it : vk::items()) n += group > 0 && it.group == group;
    return n;
  };
  const nestmod::WaitingCell* c = cell_of(ub);
  ASSERT_NE(c, nullptr);
  const int total = int(vk::items().size()), before = items_of(c->group);
  ASSERT_GT(before, 0);
  // Erase: only this part's drawing leaves the display list.
  ASSERT_EQ(nestmod::draw_waiting_part(ub - 1, 0), 1);
  EXPECT_EQ(int(vk::items().size()), total - before);
  // Draw again with another count: the same items come back.
  ASSERT_EQ(nestmod::draw_waiting_part(ub - 1, 1, 1), 1);
  const nestmod::WaitingCell* c2 = nullptr;
  for (const nestmod::WaitingCell& w : nestmod::waiting_cells())
    if (w.part == ub) c2 = &w;
  ASSERT_NE(c2, nullptr);
  EXPECT_EQ(c2->count, 1);
  EXPECT_EQ(items_of(c2->group), before);
  EXPECT_EQ(int(vk::items().size()), total);
  EXPECT_EQ(nestmod::draw_waiting_part(ord_inq_npart() + 3, 1), 0) << "no such part";
  // The by-reference entries reach the same drawing: a count shown at a
  // point of the part's cell, the part erased and drawn by its number.
  {
    int count = 3, side_count = 0, side = 0, draw = 1, u = ub, zero = 0;
    float x = (c2->x0 + c2->x1) / 2, y = (c2->y0 + c2->y1) / 2, scale = 1;
    DISNUM(&count, &side_count, &side, &x, &y, &draw);
    auto count_now = [&] {
      for (const nestmod::WaitingCell& w : nestmod::waiting_cells())
        if (w.part == ub) return w.count;
      return -1;
    };
    EXPECT_EQ(count_now(), 3);
    DROPUP(&u, &scale, &zero, &zero);
    EXPECT_EQ(int(vk::items().size()), total - before);
    DROPUP(&u, &scale, &zero, &draw);
    EXPECT_EQ(int(vk::items().size()), total);
    NESDRO();
    EXPECT_EQ(count_now(), ord_numups(ub - 1)) << "the redraw shows the count as it stands";
  }
  // A pave preview shows what the matrix would leave waiting; Undo Pave
  // shows the count as it stands again.
  nestmod::dialogs().pave = [](int* kind, int* priority, int* group) {
    *kind = 1, *priority = 1, *group = 1;
    return 1;
  };
  float_b(400, 100);
  ASSERT_EQ(at(400, 100, nestmod::kCmdPave), 1);
  krn_input_move(700, 100);
  auto shown = [&] {
    for (const nestmod::WaitingCell& w : nestmod::waiting_cells())
      if (w.part == ub) return w.count;
    return -1;
  };
  EXPECT_EQ(nestmod::pave_view().limit, 2);
  EXPECT_EQ(shown(), 0) << "both waiting copies go into the matrix";
  ASSERT_EQ(at(700, 100, nestmod::kCmdUndoPave), 1);
  EXPECT_EQ(shown(), 2);
}

TEST_F(NestKeysTest, ItemsNameTheButtonTheirActionUses) {
  struct Row {
    int id, base;
  };
  const Row rows[] = {{nestmod::kCmdSlide, 99070},       {nestmod::kCmdRotate, 99072},
                      {nestmod::kCmdStopRotation, 99074}, {nestmod::kCmdCopy, 99076},
                      {nestmod::kCmdCornerStick, 99078},  {nestmod::kCmdEdgeHandle, 99080},
                      {nestmod::kCmdEdgeStick, 99080},    {nestmod::kCmdEdgeWaiting, 99080},
                      {nestmod::kCmdEndPave, 99082}};
  const int pref = get_pref();
  for (int p : {0, 1}) {
    set_pref(p);
    for (const Row& r : rows) {
      const std::u16string t = nestmod::popup_item_text(r.id, 500, 300);
      EXPECT_EQ(t, reinterpret_cast<const char16_t*>(GetVexoMessage(r.base + p))) << r.id;
      EXPECT_NE(t.find(p ? u"middle" : u"left"), std::u16string::npos) << r.id;
    }
    // Other items keep their own text.
    wchar16 own[256] = {0};
    c_get_mess(nestmod::kCmdLocate, 255, own);
    EXPECT_EQ(nestmod::popup_item_text(nestmod::kCmdLocate, 500, 300), reinterpret_cast<const char16_t*>(own));
  }
  set_pref(pref);
}

TEST_F(NestKeysTest, SetWithTwoHeadsTakesTheCopiesAlong) {
  ord_set_kodfrm(0);
  int kind = 3, heads = 2, draw = 0;
  float fixed = 0, distance = 250;
  n_heads_setup(&kind, &heads, &fixed, &distance, &draw);
  // A without its copy in the second strip: refused.
  ASSERT_EQ(at(150, 150, nestmod::kCmdSetPlaced), 1);
  EXPECT_EQ(nestmod::last_message(), 11198);
  EXPECT_EQ(ord_inq_ndrive(), 0);
  // With its copy: the copy goes while A is driven and comes back when it
  // is set down.
  ord_set_ndrive(1);
  int unused = 0;
  ADDHED(&unused);
  ord_set_ndrive(0);
  ASSERT_EQ(ord_inq_nparts(), 2);
  nestmod::clear_message();
  ASSERT_EQ(at(150, 150, nestmod::kCmdSetPlaced), 1);
  EXPECT_EQ(ord_inq_ndrive(), 1);
  EXPECT_EQ(ord_inq_nparts(), 1);
  krn_input_move(170, 150);
  ASSERT_EQ(at(170, 150, nestmod::kCmdLocate), 1);
  EXPECT_EQ(ord_inq_ndrive(), 0);
  ASSERT_EQ(ord_inq_nparts(), 2);
  EXPECT_NEAR(ord_yin(1) - ord_yin(0), 250, 0.01);
  // Picked again and the module left: back at its pose with its copy.
  ASSERT_EQ(at(170, 150, nestmod::kCmdSetPlaced), 1);
  EXPECT_EQ(ord_inq_nparts(), 1);
  krn_input_move(600, 150);
  krn_leave_app(APP_START);
  ASSERT_EQ(ord_inq_nparts(), 2);
  EXPECT_NEAR(ord_xin(0), 120, 0.01);
  EXPECT_NEAR(ord_yin(1) - ord_yin(0), 250, 0.01);
}



TEST_F(NestKeysTest, FileCommandsAreTheModulesUntilItIsLeft) {
  int printed = 0;
  nestmod::dialogs().print = [&] { return ++printed; };
  EXPECT_EQ(command(nestmod::kCmdPrint), 1);
  EXPECT_EQ(printed, 1);
  for (int id : {400, 404, 409, 413}) EXPECT_EQ(command(id), 0) << id;
  krn_leave_app(APP_START);
  EXPECT_EQ(command(nestmod::kCmdAuto), 0) << "Auto is no longer the module's";
  EXPECT_EQ(command(nestmod::kCmdSaveWork), 1) << "the core's save";
  EXPECT_EQ(printed, 1);
}

TEST_F(NestKeysTest, AnOutlinePlateIsNestedWithOneHead) {
  ord_set_kodfrm(1);
  ord_set_nesheds(3);
  ord_set_xynshead(0, 120);
  nestmod::NestFunctionInit();
  EXPECT_EQ(ord_inq_nesheds(), 1);
  float fx = -1, fy = -1;
  ord_inq_xynshead(&fx, &fy);
  EXPECT_EQ(fx, 0);
  EXPECT_EQ(fy, 0);
  host.answers = {u"2"};
  EXPECT_EQ(command(nestmod::kCmdHeads), 1);
  EXPECT_EQ(nestmod::last_message(), 2376);
  EXPECT_EQ(ord_inq_nesheds(), 1);
}

TEST_F(NestKeysTest, HeadsMarginAndOffsetValues) {
  struct Row {
    std::vector<std::u16string> answers;
    int heads;
    float fixed;
    bool distance_is_divided;
  };
  ord_set_kodfrm(0);  // a plate given by its size
  ord_set_nesheds(2);
  ord_set_xynshead(0, 250);
  // A cancelled key-in keeps the heads the order had.
  host.answers = {};
  EXPECT_EQ(command(nestmod::kCmdHeads), 1);
  EXPECT_EQ(ord_inq_nesheds(), 2);
  // 0 stores one head without a distance.
  host.answers = {u"0"};
  command(nestmod::kCmdHeads);
  EXPECT_EQ(ord_inq_nesheds(), 1);
  float fx = -1, fy = -1;
  ord_inq_xynshead(&fx, &fy);
  EXPECT_EQ(fx, 0);
  EXPECT_EQ(fy, 0);
  KrnBatchHooks divide{};
  divide.divhed = [](int* heads, float* distance) { *distance = 500.0f / float(std::max(1, *heads)); };
  krn_set_batch_hooks(&divide);
  // Two heads: the divided distance offered; within 0.1 of it the distance
  // is free, further away it is fixed.
  host.answers = {u"2"};
  command(nestmod::kCmdHeads);
  EXPECT_EQ(ord_inq_nesheds(), 2);
  ord_inq_xynshead(&fx, &fy);
  const float divided = fy;
  EXPECT_GT(divided, 0);
  EXPECT_EQ(fx, 0);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", double(divided + 0.05f));
  host.answers = {u"2", std::u16string(buf, buf + std::strlen(buf))};
  command(nestmod::kCmdHeads);
  ord_inq_xynshead(&fx, &fy);
  EXPECT_EQ(fx, 0);
  EXPECT_NEAR(fy, divided + 0.05f, 0.01);
  std::snprintf(buf, sizeof buf, "%.2f", double(divided - 20));
  host.answers = {u"2", std::u16string(buf, buf + std::strlen(buf))};
  command(nestmod::kCmdHeads);
  ord_inq_xynshead(&fx, &fy);
  EXPECT_EQ(fx, 1);
  EXPECT_NEAR(fy, divided - 20, 0.01);
  // Offset and Margin do nothing with two heads.
  const float margin = ord_get_offplt();
  host.answers = {u"7"};
  command(nestmod::kCmdMargin);
  EXPECT_EQ(ord_get_offplt(), margin);
  EXPECT_EQ(host.answers.size(), 1u) << "nothing was asked";
  // One head: a margin of 0.02 or less is stored as 0.02.
  host.answers = {u"0"};
  command(nestmod::kCmdHeads);
  host.answers = {u"0.01"};
  command(nestmod::kCmdMargin);
  EXPECT_FLOAT_EQ(ord_get_offplt(), 0.02f);
  host.answers = {u"7"};
  command(nestmod::kCmdMargin);
  EXPECT_FLOAT_EQ(ord_get_offplt(), 7);
  host.answers = {u"3"};
  command(nestmod::kCmdOffset);
  EXPECT_FLOAT_EQ(ord_get_offdrv(), 3);
  KrnBatchHooks none{};
  krn_set_batch_hooks(&none);
}

TEST_F(NestKeysTest, DeleteAndPriorityOfAWaitingPart) {
  const nestmod::WaitingCell* a = cell_of(ua);
  ASSERT_NE(a, nullptr);
  const float ax = (a->x0 + a->x1) / 2, ay = (a->y0 + a->y1) / 2;
  // A has its copy placed: it stays.
  EXPECT_EQ(at(ax, ay, nestmod::kCmdDeletePart), 1);
  EXPECT_EQ(ord_inq_npart(), 2);
  EXPECT_EQ(nestmod::last_message(), 100712);
  // Priorities are stored as keyed, 0 included.
  for (const char16_t* p : {u"7", u"0"}) {
    host.answers = {p};
    at(ax, ay, nestmod::kCmdAutoPriority);
    EXPECT_EQ(ord_inq_pprior(ua - 1), p[0] - u'0');
  }
  // B has nothing placed: it goes.
  const nestmod::WaitingCell* b = cell_of(ub);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(at((b->x0 + b->x1) / 2, (b->y0 + b->y1) / 2, nestmod::kCmdDeletePart), 1);
  EXPECT_EQ(ord_inq_npart(), 1);
  counts_hold("delete");
}

TEST_F(NestKeysTest, RotationFollowsTheCursorUnderTheGrainRule) {
  float_b(600, 300);
  const int d = ord_inq_ndrive();
  ASSERT_EQ(at(600, 300, nestmod::kCmdRotate), 1);
  krn_input_move(600, 400);  // straight above the middle
  EXPECT_NEAR(ord_get_angin(d - 1), 3.14159265f / 2, 1e-3);
  krn_input_move(500, 300);  // to its left
  EXPECT_NEAR(std::fabs(ord_get_angin(d - 1)), 3.14159265f, 1e-3);
  ASSERT_EQ(at(500, 300, nestmod::kCmdSetTurn), 1);
  EXPECT_EQ(ord_inq_ndrive(), 0);
  counts_hold("rotation");
  // An order grain that forbids turning: refused.
  ord_set_igrain(2);
  ord_set_agrain(0);
  float_b(800, 300);
  at(800, 300, nestmod::kCmdRotate);
  EXPECT_NE(nestmod::view().mode, Mode::Rotate);
  EXPECT_EQ(nestmod::last_message(), 2400);
}

TEST_F(NestKeysTest, PaveOfTheDrivenPart) {
  nestmod::dialogs().pave = [](int* kind, int* priority, int* group) {
    *kind = 1, *priority = 1, *group = 1;
    return 1;
  };
  // Without a driven part, and with it over another part: refused.
  EXPECT_EQ(at(600, 300, nestmod::kCmdPave), 0);
  EXPECT_EQ(nestmod::last_message(), 2385);
  float_b(150, 150);
  EXPECT_EQ(at(150, 150, nestmod::kCmdPave), 0);
  EXPECT_EQ(nestmod::last_message(), 2380);
  krn_input_move(400, 100);
  ASSERT_EQ(at(400, 100, nestmod::kCmdPave), 1);
  EXPECT_EQ(get_pave_mode(), 1);
  // Undo Pave: the part stays driven, nothing laid.
  ASSERT_EQ(at(600, 100, nestmod::kCmdUndoPave), 1);
  EXPECT_EQ(get_pave_mode(), 0);
  EXPECT_GE(ord_inq_ndrive(), 1);
  // Again, with a horizontal space of 10, to the right: two more copies
  // (all that wait) are laid in a row.
  ASSERT_EQ(at(400, 100, nestmod::kCmdPave), 1);
  host.answers = {u"10"};
  ASSERT_EQ(at(400, 100, nestmod::kCmdHorizontalSpace), 1);
  krn_input_move(700, 100);
  GuiDllOnRefresh();  // a redraw keeps the preview
  int preview = 0;
  for (const vk::Item& it : vk::items()) preview += it.overlay == nestmod::kPaveOverlay;
  EXPECT_EQ(preview, 2) << "the two copies to come";
  const nestmod::PaveView& p = nestmod::pave_view();
  EXPECT_GE(p.cols, 3);
  EXPECT_EQ(p.limit, 2) << "the copies still waiting";
  EXPECT_NEAR(p.along, 50 + 2 + 10, 0.5) << "part, part distance and space";
  ASSERT_EQ(at(700, 100, nestmod::kCmdEndPave), 1);
  EXPECT_EQ(ord_inq_ndrive(), 0);
  EXPECT_EQ(ord_numups(ub - 1), 0);
  EXPECT_EQ(ord_inq_nparts(), 4);
  counts_hold("pave");
  std::vector<float> xs;
  for (int i = 0; i < ord_inq_nparts(); ++i)
    if (ord_inq_locin(i) == ub) xs.push_back(ord_xin(i));
  std::sort(xs.begin(), xs.end());
  ASSERT_EQ(xs.size(), 3u);
  EXPECT_NEAR(xs[1] - xs[0], p.along, 0.01);
  EXPECT_NEAR(xs[2] - xs[1], p.along, 0.01);
}

// End Pave of a group placement: laid whole, or broken into its members,
// each member paved with its own copies; the counts hold either way.
TEST_F(NestKeysTest, EndPaveLaysAGroupPlacementWholeOrBroken) {
  struct Row {
    int group;  // pave dialog's group choice: 1 whole, 2 broken
    int group_placements, placements, groups;
  };
  for (const Row r : {Row{1, 3, 3, 1}, Row{2, 0, 6, 0}}) {
    SCOPED_TRACE(r.group);
    TearDown();
    SetUp();
    float_b_to(240, 125);  // B beside A
    ASSERT_EQ(command(nestmod::kCmdGroupInBox), 1);
    click(90, 90);
    click(280, 210);
    ASSERT_EQ(group_placements(), 1);
    ASSERT_EQ(ord_inq_ngrup(), 1);
    ord_set_numpa(ua - 1, 3);
    ord_set_numups(ua - 1, 2);
    counts_hold("group");
    static int choice;
    choice = r.group;
    nestmod::dialogs().pave = [](int* kind, int* priority, int* group) {
      *kind = 1, *priority = 1, *group = choice;
      return 1;
    };
    ASSERT_EQ(at(150, 150, nestmod::kCmdFloatPlaced), 1);
    ASSERT_GE(ord_inq_ndrive(), 1);
    ASSERT_EQ(at(150, 150, nestmod::kCmdPave), 1);
    krn_input_move(900, 150);
    EXPECT_EQ(nestmod::pave_view().limit, 2) << "two more of each member wait";
    ASSERT_EQ(at(900, 150, nestmod::kCmdEndPave), 1);
    EXPECT_EQ(ord_inq_ndrive(), 0);
    EXPECT_EQ(group_placements(), r.group_placements);
    EXPECT_EQ(ord_inq_nparts(), r.placements);
    EXPECT_EQ(ord_inq_ngrup(), r.groups);
    EXPECT_EQ(ord_numups(ua - 1), 0);
    EXPECT_EQ(ord_numups(ub - 1), 0);
    counts_hold("group pave");
    // The copies stand one pitch apart along the row.
    std::vector<float> xs;
    for (int i = 0; i < ord_inq_nparts(); ++i)
      if (ord_inq_locin(i) == (r.group == 2 ? ua : 0)) xs.push_back(ord_xin(i));
    std::sort(xs.begin(), xs.end());
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_NEAR(xs[1] - xs[0], nestmod::pave_view().along, 0.01);
    EXPECT_NEAR(xs[2] - xs[1], nestmod::pave_view().along, 0.01);
  }
}

}  // namespace

namespace {

class NestGatherTest : public NestKeysTest {
 protected:
  void SetUp() override {
    NestKeysTest::SetUp();
    nestmod::clear_message();
    ord_set_numups(ub - 1, 2);
    place(ub, 275, 125);  // beside A (100..200)
    GuiDllOnRefresh();
  }
};

TEST(NestGatherOutline, CrossingsAreFoundInEveryPairOfEdges) {
  auto pts = [](std::initializer_list<RealPoint> l) { return std::vector<RealPoint>(l); };
  EXPECT_FALSE(nestmod::outline_crosses(pts({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}})));
  EXPECT_TRUE(nestmod::outline_crosses(pts({{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}})));
  // The only crossing lies between two edges of the outline's second half.
  EXPECT_TRUE(nestmod::outline_crosses(
      pts({{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 4}, {2, 6}, {4, 6}, {1, 2}, {0, 0}})));
}

TEST_F(NestGatherTest, AChainInTheOtherTurningSenseIsTurnedRound) {
  ASSERT_EQ(command(nestmod::kCmdGather), 1);
  click(199, 190);  // out of A at its upper right
  click(276, 170);  // into the copy, out again lower down
  click(276, 130);
  click(199, 110);  // back into A
  EXPECT_EQ(nestmod::last_message(), 0);
  EXPECT_EQ(group_placements(), 1);
  ASSERT_EQ(ord_inq_nparts(), 1);
  // The group's outline holds both parts.
  RealPoint* p = nullptr;
  const int n = ord_getpin(0, 0, &p);
  ASSERT_GE(n, 4);
  float x0 = 1e9f, x1 = -1e9f;
  for (int i = 0; i < n; ++i) x0 = std::min(x0, p[i].x), x1 = std::max(x1, p[i].x);
  utl_free(p);
  EXPECT_NEAR(x0, 100, 0.01);
  EXPECT_NEAR(x1, 325, 0.01);
  counts_hold("gather");
}

TEST_F(NestGatherTest, RefusedPicksAndTheHostGroup) {
  ASSERT_EQ(command(nestmod::kCmdGather), 1);
  // A cut part is not picked.
  ord_set_kutnum(1, 1);
  click(276, 130);
  EXPECT_EQ(nestmod::last_message(), 2387);
  EXPECT_TRUE(nestmod::gather_records()->empty());
  ord_set_kutnum(1, 0);
  // A part already in the chain cannot be entered again.
  ord_set_numups(ub - 1, 1);
  place(ub, 375, 125);
  click(199, 150);  // out of A
  click(276, 150);  // into the first copy and out of it
  click(276, 160);
  click(376, 150);  // into the second copy and out of it
  click(376, 160);
  click(280, 150);  // the first copy again: refused
  EXPECT_EQ(nestmod::gather_records()->size(), 5u);
  krn_input_key(0, 0, 27);
  // A part and an empty point: A hosts no part, so no group.
  ASSERT_EQ(command(nestmod::kCmdGather), 1);
  click(150, 150);
  click(600, 400);
  EXPECT_EQ(nestmod::last_message(), 2382);
  EXPECT_EQ(group_placements(), 0);
  counts_hold("refused");
}

TEST_F(NestGatherTest, BreakGroupWithTwoHeadsBreaksItsCopyToo) {
  ord_set_kodfrm(0);
  int kind = 3, heads = 2, draw = 0;
  float fixed = 0, distance = 250;
  n_heads_setup(&kind, &heads, &fixed, &distance, &draw);
  place(ub, 375, 125);
  std::vector<int> mask(size_t(ord_inq_nparts()), 0);
  mask[1] = mask[2] = 1;  // the two copies of B
  const std::vector<float> ox = {-75, 75, 75, -75, -75}, oy = {-25, -25, 25, 25, -25};
  const int g = n_add_main_to_group(mask.data(), 350, 150, ox.data(), oy.data(), 5);
  ASSERT_GE(g, 0);
  ord_set_ndrive(g + 1);
  int unused = 0;
  ADDHED(&unused);
  ord_set_ndrive(0);
  ASSERT_EQ(group_placements(), 2) << "the group and its copy in the second strip";
  ASSERT_EQ(command(nestmod::kCmdBreakGroupCmd), 1);
  click(300, 150);
  EXPECT_EQ(nestmod::last_message(), 0);
  EXPECT_EQ(group_placements(), 0);
  EXPECT_EQ(ord_inq_nparts(), 5) << "A and the four copies";
}

TEST_F(NestGatherTest, AutoGroupByBoxOutlinesTheCollectedParts) {
  ord_set_numups(ub - 1, 1);
  place(ub, 375, 125);
  GuiDllOnRefresh();
  ASSERT_EQ(command(nestmod::kCmdAutoGroupByBox), 1);
  click(260, 110);
  click(440, 190);
  ASSERT_EQ(group_placements(), 1);
  const int g = ord_inq_nparts() - 1;
  ASSERT_LE(ord_inq_locin(g), 0);
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  ord_getpin_lim(g, 0, &x0, &y0, &x1, &y1);
  EXPECT_NEAR(x0, 275, 0.5);
  EXPECT_NEAR(x1, 425, 0.5);
  counts_hold("auto group");
}

TEST_F(NestKeysTest, ChangePlateAsksFirstWhenThePlateHoldsParts) {
  int shown = 0;
  nestmod::dialogs().plate_selection = [&](float*, float*, wchar16*, const wchar16*, float) {
    ++shown;
    ord_set_nesplt(2);  // the user chose two plates
    return 1;
  };
  host.answer = 0;  // keep the plate
  EXPECT_EQ(command(nestmod::kCmdChangePlate), 1);
  EXPECT_EQ(host.questions, 1);
  EXPECT_EQ(shown, 0);
  host.answer = 1;
  EXPECT_EQ(command(nestmod::kCmdChangePlate), 1);
  EXPECT_EQ(shown, 1);
  // A is placed with its only copy: two plates would need a second one, so
  // the plates stay as they were.
  EXPECT_EQ(nestmod::last_message(), 2377);
  EXPECT_EQ(ord_inq_nesplt(), 1);
  counts_hold("change plate");
}

TEST_F(NestKeysTest, ThePlateStandsAloneWhileAPlateIsChosen) {
  auto count = [](int overlay) {
    int n = 0;
    for (const vk::Item& it : vk::items()) n += it.overlay == overlay;
    return n;
  };
  GuiDllOnRefresh();
  const int nest_items = count(0);
  EXPECT_EQ(count(nestmod::kPaveOverlay), 0);
  int during = -1, plate_items = -1, mode = -1;
  nestmod::dialogs().plate_selection = [&](float*, float*, wchar16*, const wchar16*, float) {
    mode = nestmod::get_plate_sel();
    GuiDllOnRefresh();  // the screen is redrawn while the dialog is up
    during = count(0);
    plate_items = count(nestmod::kPaveOverlay);
    return 1;
  };
  host.answer = 1;
  ASSERT_EQ(command(nestmod::kCmdChangePlate), 1);
  EXPECT_EQ(mode, 1);
  EXPECT_EQ(plate_items, 1) << "the plate outline alone";
  EXPECT_GT(during, 0) << "the waiting parts stay";
  EXPECT_LT(during, nest_items) << "no plate or placements of the nest";
  // Afterwards the nest is drawn as before.
  EXPECT_EQ(nestmod::get_plate_sel(), 0);
  GuiDllOnRefresh();
  EXPECT_EQ(count(0), nest_items);
  EXPECT_EQ(count(nestmod::kPaveOverlay), 0);
}

TEST_F(NestKeysTest, DirectionalPaveWaitsForItsDirection) {
  nestmod::dialogs().pave = [](int* kind, int* priority, int* group) {
    *kind = 2, *priority = 1, *group = 1;
    return 1;
  };
  float_b(400, 100);
  ASSERT_EQ(at(400, 100, nestmod::kCmdPave), 1);
  EXPECT_EQ(nestmod::curs_nest(500, 200), 281);
  // A direction of no length is no direction.
  const int d = ord_inq_ndrive();
  EXPECT_EQ(nestmod::nest_pave_command(nestmod::kCmdPaveHit, ord_xin(d - 1), ord_yin(d - 1)), 0);
  // Up: the matrix runs along +y.
  ASSERT_EQ(at(ord_xin(d - 1), ord_yin(d - 1) + 300, nestmod::kCmdPaveHit), 1);
  EXPECT_EQ(nestmod::curs_nest(500, 200), 37);
  EXPECT_NEAR(nestmod::pave_view().sin_t, 1, 1e-5);
  EXPECT_NEAR(nestmod::pave_view().cos_t, 0, 1e-5);
  // Undo: the part stays driven, no pave.
  ASSERT_EQ(at(500, 200, nestmod::kCmdHitUndo), 1);
  EXPECT_EQ(get_pave_mode(), 0);
  EXPECT_EQ(ord_inq_ndrive(), d);
  // Edge of a waiting part: picked and hung on its edge handle at once.
  nestmod::NestAbandonDrive();
  const nestmod::WaitingCell* c = cell_of(ub);
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(at((c->x0 + c->x1) / 2, (c->y0 + c->y1) / 2, nestmod::kCmdEdgeWaiting), 1);
  EXPECT_GE(ord_inq_ndrive(), 1);
  counts_hold("edge");
}

TEST_F(NestKeysTest, ArrangingTheScreenRaisesTheReferenceDistance) {
  for (auto [given, kept] : {std::pair{0.01f, 0.02f}, {0.03f, 0.03f}}) {
    ord_set_offplm(given);
    EXPECT_EQ(nestmod::NestArrangeScreen(), 0);
    EXPECT_FLOAT_EQ(ord_get_offplm(), kept);
  }
  ord_set_kodfrm(-1);
  EXPECT_EQ(nestmod::NestArrangeScreen(), -1) << "a plate form that cannot be nested";
}

TEST_F(NestKeysTest, MarginInInches) {
  ord_set_kodfrm(0);
  ord_set_nesheds(1);
  set_UserMilim(0);
  host.answers = {u"1"};
  command(nestmod::kCmdMargin);
  set_UserMilim(1);
  EXPECT_NEAR(ord_get_offplt(), 25.4, 0.01) << "one inch";
}

TEST_F(NestGatherTest, AChainThatCrossesItselfMakesNoGroup) {
  ord_set_numups(ub - 1, 1);
  place(ub, 375, 125);
  GuiDllOnRefresh();
  const int before = ord_inq_nparts();
  ASSERT_EQ(command(nestmod::kCmdGather), 1);
  // A to the far copy, back across the first bridge to the near copy, to A.
  for (auto [x, y] : {std::pair{199.f, 190.f}, {376.f, 130.f}, {376.f, 170.f}, {276.f, 130.f}, {276.f, 170.f},
                      {199.f, 110.f}})
    click(x, y);
  EXPECT_EQ(nestmod::last_message(), 2384);
  EXPECT_EQ(group_placements(), 0);
  EXPECT_EQ(ord_inq_nparts(), before);
  counts_hold("crossing chain");
}

}  // namespace
