// The Cut module's screen after entry: its bars and the buttons shown, the
// modes ticked and shown, the status texts, the line attributes, the
// right-button menu, the Heads command and the lead buttons.
#include "basekit.h"
#include "corekit.h"
#include "cut_fixture.h"
#include "order.h"
#include "pathmod_dispatch.h"
#include "pathmod_ui.h"
#include "prefkit.h"
#include "testsupport.h"
#include "viewkit.h"

using namespace cuttest2;

namespace {

// Enters the Cut module with one placed part and checks that its screen follows its state. Tests
// change the state by setters or command ids, then look up bar items by bar and id to see which
// are hidden, or ask for ticks, bitmaps and texts. The popup menu and the heads dialog are
// replaced by hooks, so that a test can read the menu or supply the answers without a user.
// Descriptors are stored before entry, and the hooks are cleared before the module is left.
class CutScreen : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    cg_resize(800, 600);
    cg_set_window(-20, -20, 420, 220);
    const CUTSETDSC d = dsc(2, {5}, 1, {0});
    ord_setExtern(&d);
    ord_setIntern(&d);
    ord_setHoles(&d);
    ord_setExtra(&d);
    Cut();
    ASSERT_EQ(krn_do_app_cb(APP_CUT), 1);
    ASSERT_EQ(krn_app_start(APP_CUT), 1);
    set_end_cut_dro(1);
    add_part(nesttest::plate_part());
    place(1, 0, 0);
  }
  void TearDown() override {
    // The choosers hold references to locals of the tests and of menu_at, so none may stay
    // installed for the next test.
    krn::set_popup_chooser(nullptr);
    cut_set_heads_dialog(nullptr);
    krn_leave_app(APP_START);
    CutTest::TearDown();
  }
  // A missing bar or button answers false just as a hidden one does, so only a true answer proves
  // that the button exists.
  static bool shown(int bar, int id) {
    GuiToolBar* b = sessionMgr::GetToolBarById(bar);
    GuiBarItem* i = b ? b->button(id) : nullptr;
    return i && !i->hidden;
  }
  // A missing field answers "?", which differs from the texts expected here, so the comparison
  // fails instead of crashing.
  static std::u16string static_text(int bar, int position) {
    GuiToolBar* b = sessionMgr::GetToolBarById(bar);
    GuiBarItem* f = b ? b->field(GuiBarItem::Static, position) : nullptr;
    return f ? f->text : u"?";
  }
  static std::vector<int> menu_at(float x, float y) {
    std::vector<int> ids;
    // Stands in for the popup: it records the item ids in menu order, separators as 0, and answers
    // 0 instead of an item's id.
    krn::set_popup_chooser([&ids](const std::vector<KrnPopupItem>& items) {
      for (const auto& i : items) ids.push_back(i.id);
      return 0;
    });
    cut_mb3_menu(x, y);
    return ids;
  }
};

TEST_F(CutScreen, EntryBuildsTheBarsWithTheirButtonsShown) {
  struct Row {
    int bar, id;
    bool shown;
  } rows[] = {{2, 602, true},     {2, 601, false},    {2, 609, false},   {23, 9111, true},  {23, 9114, true},
              {15, 9144, true},   {15, 9145, false},  {15, 9151, true},  {15, 9152, false}, {15, 9153, true},
              {15, 9154, false},  {15, 9157, true},   {15, 9158, false}, {4, 9171, true},   {4, 9177, false},
              {9, 11525, true},   {9, 11523, false},  {9, 11526, false}, {17, 9599, true},  {17, 9600, false},
              {17, 9620, false},  {5, 9115, true}};
  for (const Row& r : rows) EXPECT_EQ(shown(r.bar, r.id), r.shown) << r.bar << " " << r.id;
  EXPECT_EQ(static_text(15, 14), u"1") << "the heads number";
  EXPECT_EQ(mbm_item_in_table(11525), 1) << "Display Order is the module's";
  EXPECT_EQ(mbm_item_in_table(9039), 1);
}

TEST_F(CutScreen, TheModeInForceIsTickedAndShown) {
  // Each mode is checked against all seven, so a tick or button left over from the previous mode
  // fails too. Mode 3, for example, must tick 9133 alone and show 9146 alone.
  for (int mode : {3, 2, 7, 1}) {
    cut_set_Inout_mode(mode);
    for (int m = 1; m <= 7; ++m) {
      EXPECT_EQ(cut_menu_checked(9130 + m), m == mode) << mode << " " << m;
      EXPECT_EQ(shown(15, 9143 + m), m == mode) << mode << " " << m;
    }
  }
  params_init_actions(9151);  // Above Material shown: switch to In Material
  EXPECT_EQ(cut_get_Inmat_mode(), 1);
  EXPECT_TRUE(shown(15, 9152));
  EXPECT_FALSE(shown(15, 9151));
  EXPECT_EQ(cut_menu_checked(9139), 1);
}

TEST_F(CutScreen, SettingTheModeFromAValue) {
  struct Row {
    // An inout of -1 means that the stored value is not checked for that row. Value 3 with stitch
    // gives mode 7, and value 6 stays mode 6 but stores 2.
    int value, stitch, mode, inout;
  } rows[] = {{5, 0, 1, -1}, {6, 0, 6, 2}, {2, 0, 2, 2}, {3, 1, 7, -1}, {4, 0, 4, 4}};
  for (const Row& r : rows) {
    // Reset for each row, so that a value stored by the row before cannot pass for this one's.
    ord_setInout(-1);
    int m = r.value;
    cut_xinout_ex(&m, r.stitch);
    EXPECT_EQ(m, r.mode) << r.value;
    EXPECT_EQ(cut_get_Inout_mode(), r.mode) << r.value;
    if (r.inout >= 0) EXPECT_EQ(ord_getInout(), r.inout) << r.value;
  }
}

TEST_F(CutScreen, StatusTextsByCode) {
  // Pairs of status code and message number; codes 0, 10 and 13 share message 1.
  const std::pair<int, long> rows[] = {{1, 46}, {7, 52}, {8, 103}, {9, 2},  {10, 1},
                                       {11, 11}, {12, 63}, {13, 1}, {14, 53}, {0, 1}};
  for (auto [code, message] : rows) EXPECT_EQ(cut_curtxt_message(code), message) << code;
}

TEST_F(CutScreen, LineAttributeButtonsSwitchAndShowTheOtherState) {
  set_UserInt(13, 1);
  set_UserInt(12, 0);
  set_UserInt(23, 0);
  // Takes up the three settings written above, so it must come after them.
  cut_line_attributes_from_settings();
  EXPECT_TRUE(shown(16, 9208)) << "single: the button shows Double";
  EXPECT_EQ(cut_pref_init_actions(9208), 1);
  int thickness = 0, dotted = -1, colours = -1;
  cut_get_line_attributes(&thickness, &dotted, &colours);
  EXPECT_EQ(thickness, 2);
  EXPECT_TRUE(shown(16, 9207));
  EXPECT_FALSE(shown(16, 9208));
  EXPECT_EQ(cut_menu_checked(9201), 1);
  // A ticked menu item changes nothing; the other one switches back.
  cut_pref_init_actions(9201);
  cut_get_line_attributes(&thickness, nullptr, nullptr);
  EXPECT_EQ(thickness, 2);
  cut_pref_init_actions(9202);
  cut_pref_init_actions(9203);
  cut_pref_init_actions(9211);
  cut_get_line_attributes(&thickness, &dotted, &colours);
  EXPECT_EQ(thickness, 1);
  EXPECT_EQ(dotted, 1);
  EXPECT_EQ(colours, 1);
}

TEST_F(CutScreen, RightButtonMenuByState) {
  auto has_first = [](const std::vector<int>& ids, std::vector<int> want) {
    // The size is tested first because std::equal would otherwise read past the end of a shorter
    // menu.
    return ids.size() >= want.size() && std::equal(want.begin(), want.end(), ids.begin());
  };
  auto tail = std::vector<int>{0, 652, 651, 655, 656, 654};
  std::vector<int> ids = menu_at(300, 150);
  EXPECT_TRUE(has_first(ids, {9115, 0, 9039}));
  // Every item has its text (no blank entries).
  for (int id : ids)
    if (id != 0) EXPECT_FALSE(pathmod::menu_item_text(id).empty()) << id;
  // Picking a new sequence: End Polygon (named as the sequence's end) and Undo.
  cut_set_click_mode(104);
  EXPECT_TRUE(has_first(menu_at(300, 150), {9012, 0, 9115}));
  EXPECT_EQ(pathmod::menu_item_text(9012), std::u16string(GetVexoMessage(99130)));
  EXPECT_FALSE(pathmod::menu_item_text(9012).empty());
  cut_set_click_mode(100);
  // ids still holds the first menu, since the one opened in click mode 104 was only a temporary.
  // Its last six entries are the common tail.
  EXPECT_TRUE(std::equal(tail.begin(), tail.end(), ids.end() - 6));
  cut_set_Inout_mode(4);
  ids = menu_at(300, 150);
  EXPECT_TRUE(has_first(ids, {9041, 0, 9115}));
  cut_set_Inout_mode(1);
  // The right button in the view opens it while the indicate task waits.
  int opened = 0;
  krn::set_popup_chooser([&opened](const std::vector<KrnPopupItem>&) { return ++opened, 0; });
  krn_input_button(1, 3, 300, 150);
  krn_input_button(0, 3, 300, 150);
  EXPECT_EQ(opened, 1) << "once, on the release";
  EXPECT_NE(cut_indicate_action(), nullptr) << "the task stays armed";
}

TEST_F(CutScreen, HeadsCommandWritesTheHeadChange) {
  struct Answer {
    int r, heads, below;
  };
  // Static, so that the dialog lambda can read it without a capture; each assignment below sets
  // the dialog's next answer.
  static Answer answer;
  cut_set_heads_dialog([](int* h, int* b) {
    *h = answer.heads;
    *b = answer.below;
    return answer.r;
  });
  const int n = cut_inq_npct();
  // Result 2 cancels, so the 3 heads offered must be dropped. Result 1 accepts and writes the
  // record, and 10 goes on to picking the distance.
  answer = {2, 3, 1};
  EXPECT_EQ(params_init_actions(9157), 1);
  EXPECT_EQ(cut_inq_npct(), n) << "cancelled";
  answer = {1, 2, 1};
  EXPECT_EQ(params_init_actions(9157), 1);
  int below = -1;
  float distance = 0;
  EXPECT_EQ(cut_inq_heads(&below, &distance), 2);
  EXPECT_EQ(below, 1);
  EXPECT_GT(cut_inq_npct(), n) << "a head change record";
  EXPECT_EQ(static_text(15, 14), u"2");
  answer = {10, 2, 0};
  params_init_actions(9157);
  EXPECT_EQ(cut_get_headdist_flag(), 1) << "the distance is picked next";
  cut_set_headdist_flag(0);
}

TEST_F(CutScreen, LeadButtonsFollowTheDescriptors) {
  CUTSETDSC outer = dsc(3, {5}, 25, {0}, 1);
  CUTSETDSC inner = dsc(5, {5}, 2, {0}, 2);
  ord_setExtern(&outer);
  ord_setIntern(&inner);
  cut_set_extra(0);  // the classes' own descriptors
  cut_lead_buttons();
  // Buttons 3 to 5 show the outer lead-in, lead-out and direction, and 8 to 10 the inner ones.
  // Types 2, 3 and 5 map to 20 plus the type, so 3 gives 23, whereas type 25 gives 38.
  EXPECT_EQ(cut_lead_button_bitmap(3), 23);
  EXPECT_EQ(cut_lead_button_bitmap(4), 38) << "a user lead";
  EXPECT_EQ(cut_lead_button_bitmap(5), 10) << "direction 1";
  EXPECT_EQ(cut_lead_button_bitmap(8), 25);
  EXPECT_EQ(cut_lead_button_bitmap(9), 22);
  EXPECT_EQ(cut_lead_button_bitmap(10), 5) << "direction 2";
  EXPECT_EQ(cut_inq_cutinout_direct(3, APP_CUT), cut_inq_cutinout_direct(2, APP_CUT)) << "holes follow inner";
  // The clockwise word of the lead commands (-1) stays clockwise: shown and
  // stored as the button's 2, never turned into counter-clockwise.
  outer.kkw = -1;
  ord_setExtern(&outer);
  cut_lead_buttons();
  EXPECT_EQ(cut_lead_button_bitmap(5), 5) << "direction -1 shows clockwise";
  int dir = 0, kin = 0, kout = 0;
  // Reads the outer direction as the cut will use it: still -1, although the button shows the same
  // bitmap as for 2.
  n_get_cut_pars(0, &dir, &kin, &kout);
  EXPECT_EQ(dir, -1) << "and cuts clockwise";
}

// The prompts and messages the Cut module shows have their texts (a key-in
// without one opens with no label).
TEST(CutTexts, PromptsAndMessagesHaveTheirTexts) {
  for (long n : {2404L, 4040L, 11070L, 11101L, 11102L, 11105L, 99130L, 99521L, 1500L, 11155L, 11151L, 120200L,
                 120201L, 120202L})
    EXPECT_NE(GetVexoMessage(n)[0], 0) << n;
}

}  // namespace
