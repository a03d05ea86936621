// The order module driven as the shell drives it: entering, commands through
// the command road, picks and the right-button menu in world coordinates,
// saving, deleting and leaving.
#include "job_fixture.h"
#include "jobmod.h"
#include "journal.h"
#include "lessonkit.h"
#include "ordmodule.h"
#include "platesel.h"
#include "viewkit.h"
#include "viewwords.h"
#include "ordervalues.h"
#include "ordsummary.h"

using namespace jobtest;

namespace {

int run(int id) {
  int menu = -1;
  return GuiDllOnCommand(&id, &menu);
}

void enter_order_module() {
  Order();
  ASSERT_TRUE(krn_do_app_cb(APP_ORDER));
  ASSERT_TRUE(krn_app_start(APP_ORDER));
}

// Picks the entry text of a bar's combo as the user would.
void choose(int bar, const std::u16string& text) {
  GuiToolBar* b = sessionMgr::GetToolBarById(bar);
  ASSERT_NE(b, nullptr);
  const int i = gui_bar_ex_find_combo_string(text.c_str(), bar);
  ASSERT_GE(i, 0) << vxtest::u8(text);
  gui_bar_combo_chosen(bar, i);
}

// Centre of model part name in the order view.
void centre_of(const std::u16string& name, float* x, float* y) {
  const int mp = mod_part_number(name.c_str());
  for (const auto& v : jobmod::view_parts())
    if (v.part == mp) {
      *x = (v.box[0] + v.box[2]) / 2;
      *y = (v.box[1] + v.box[3]) / 2;
      return;
    }
  ADD_FAILURE() << "part not shown";
}

class OrderModule : public JobTest {
 protected:
  void SetUp() override {
    JobTest::SetUp();
    jobmod::set_new_order_runner(nullptr);
    jobmod::set_attr_runner(nullptr);
    jobmod::set_plate_sel_runner(nullptr);
    krn_set_current_order_name(u"");
    krn_set_current_model_name(u"");
    enter_order_module();
  }
  void TearDown() override {
    krn::set_popup_chooser(nullptr);
    int next = 0;
    vxtest::host().answers = {1, 1, 1};
    OrderExit(&next);
    JobTest::TearDown();
  }
  static void refresh() { GuiDllOnRefresh(); }
};

}  // namespace

TEST_F(OrderModule, UserMakesAnOrderFromTwoModelsWithQuantities) {
  EXPECT_EQ(get_module(), APP_ORDER);
  // New order without a model is refused.
  EXPECT_EQ(run(11523), 1);
  EXPECT_EQ(getCurOrder(), nullptr);
  choose(10, u"BRACKETS");
  ASSERT_TRUE(mod_is_model());
  vxtest::host().keyins = {u"job 1.ord"};
  EXPECT_EQ(run(11523), 1);
  ASSERT_NE(getCurOrder(), nullptr);
  wchar16 name[65];
  get_order_name(name, 65);
  EXPECT_EQ(std::u16string(name), u"job1");
  EXPECT_GE(ord_get_nopl(), 4);

  // "Quantity By List": every part of the model with its model quantity.
  EXPECT_EQ(run(10455), 1);
  EXPECT_EQ(ord_inq_npart(), 2);
  EXPECT_EQ(ord_numpa(ord_UPart_number(u"BR1")), 2);

  // Right button on BR2 in the order view, item "7".
  refresh();
  float x = 0, y = 0;
  centre_of(u"BR2", &x, &y);
  krn::set_popup_chooser([](const std::vector<KrnPopupItem>& items) {
    for (const auto& i : items)
      if (i.text == u"7") return i.id;
    return 0;
  });
  krn_input_button(1, 3, x, y);
  krn_input_button(0, 3, x, y);
  EXPECT_EQ(ord_numpa(ord_UPart_number(u"BR2")), 7);

  // The second model: "Quantity Per Part" 4 and a pick on FL1.
  choose(10, u"FLANGES");
  refresh();
  centre_of(u"FL1", &x, &y);
  vxtest::host().keyins = {u"4"};
  EXPECT_EQ(run(10453), 1);
  krn_input_button(1, 1, x, y);
  krn_input_button(0, 1, x, y);
  act_cancel_task();
  ASSERT_EQ(ord_inq_npart(), 3);
  EXPECT_EQ(ord_numpa(ord_UPart_number(u"FL1")), 4);
  wchar16 model[65];
  ord_get_modlpa(ord_UPart_number(u"FL1"), model);
  model[64] = 0;
  EXPECT_EQ(std::u16string(model), u"FLANGES");

  // F2 writes it; read back equal.
  EXPECT_EQ(ord_save_work(), 1);
  order_free();
  std::u16string n = u"job1";
  ASSERT_EQ(reorder(n.data(), 1, APP_ORDER), REORDER_READ);
  EXPECT_EQ(ord_inq_npart(), 3);
  EXPECT_EQ(ord_numpa(ord_UPart_number(u"BR1")), 2);
  EXPECT_EQ(ord_numpa(ord_UPart_number(u"BR2")), 7);
  EXPECT_EQ(ord_numpa(ord_UPart_number(u"FL1")), 4);
}

TEST_F(OrderModule, LeavingAndSavingAskBeforeAnOrderIsDiscarded) {
  choose(10, u"BRACKETS");
  vxtest::host().keyins = {u"EMPTY"};
  ASSERT_EQ(run(11523), 1);
  ASSERT_NE(getCurOrder(), nullptr);
  // No parts: F2 asks; "no" keeps the order.
  vxtest::host().answers = {0};
  EXPECT_EQ(ord_save_work(), 0);
  EXPECT_NE(getCurOrder(), nullptr);
  // Leaving: "no" stays in the module.
  int next = 0;
  vxtest::host().answers = {0};
  OrderExit(&next);
  EXPECT_EQ(next, APP_ORDER);
  EXPECT_NE(getCurOrder(), nullptr);
  // With parts and a plate the order is written without a question.
  run(10455);
  vxtest::host().answers.clear();
  OrderExit(&next);
  EXPECT_EQ(next, -1);
  EXPECT_TRUE(order_file(u"EMPTY"));
}

TEST_F(OrderModule, DeleteAsksAndRemovesOnlyThatOrdersFile) {
  make_two_model_order(u"KEEP");
  ASSERT_TRUE(jobmod::write_current_order());
  order_free();
  make_two_model_order(u"GONE");
  ASSERT_TRUE(jobmod::write_current_order());
  order_free();
  std::u16string keep = u"KEEP";
  ASSERT_EQ(reorder(keep.data(), 1, APP_ORDER), REORDER_READ);
  set_order_changed(1);  // unsaved work in the current order
  // Not confirmed: nothing changes.
  vxtest::host().answers = {0};
  EXPECT_EQ(ord_delete_order(u"GONE"), 0);
  EXPECT_TRUE(order_file(u"GONE"));
  // Confirmed: the other order's file goes, the current order stays.
  vxtest::host().answers = {1};
  EXPECT_EQ(ord_delete_order(u"GONE"), 1);
  EXPECT_FALSE(order_file(u"GONE"));
  EXPECT_TRUE(order_file(u"KEEP"));
  ASSERT_NE(getCurOrder(), nullptr);
  EXPECT_EQ(get_order_changed(), 1);
  // Names that leave the folder are refused without a question.
  vxtest::host().answers = {1};
  EXPECT_EQ(ord_delete_order(u"../KEEP"), 0);
  EXPECT_EQ(vxtest::host().answers.size(), 1u);
  // A part with placed copies stays.
  ord_set_numups(0, ord_numpa(0) - 1);
  EXPECT_EQ(ord_delete_part(0), 0);
  ord_set_numups(0, ord_numpa(0));
  EXPECT_EQ(ord_delete_part(0), 1);
  EXPECT_EQ(ord_inq_npart(), 1);
}

// A damaged order chosen in the order box is refused with a message naming
// it; the box still lists the workspace's orders and shows the order that
// stays current.
TEST_F(OrderModule, ADamagedOrderLeavesTheOrderBoxListed) {
  for (const char16_t* n : {u"KEEP", u"OTHER", u"BROKEN"}) {
    make_two_model_order(n);
    ASSERT_TRUE(jobmod::write_current_order());
    order_free();
  }
  const std::string broken = bk::path8(bk::global_name(u"BROKEN.ORD", VXF_ORDERS));
  const std::string bytes = vxtest::read_bytes(broken);
  vxtest::write_bytes(broken, bytes.substr(0, bytes.size() / 2));
  auto current = [] {
    wchar16 name[65] = {0};
    if (getCurOrder()) get_order_name(name, 65);
    return std::u16string(name);
  };
  FillExOrderCombo();
  choose(9, u"KEEP");
  ASSERT_NE(getCurOrder(), nullptr);
  vxtest::host().shown.clear();
  choose(9, u"BROKEN");
  EXPECT_TRUE(vxtest::host().saw(u"BROKEN"));
  EXPECT_EQ(current(), u"KEEP");
  GuiToolBar* orders = sessionMgr::GetToolBarById(9);
  ASSERT_NE(orders, nullptr);
  const std::vector<std::u16string> listed(orders->comboStrings().begin(), orders->comboStrings().end());
  for (const char16_t* n : {u"KEEP", u"OTHER"})
    EXPECT_NE(std::find(listed.begin(), listed.end(), std::u16string(n)), listed.end()) << vxtest::u8(n);
  ASSERT_GE(orders->comboSelection(), 0);
  EXPECT_EQ(orders->comboStrings()[size_t(orders->comboSelection())], u"KEEP");
  // The other orders can still be chosen.
  choose(9, u"OTHER");
  EXPECT_EQ(current(), u"OTHER");

  // The damaged order clicked in Start and the module entered: the same.
  int next = 0;
  vxtest::host().answers = {1, 1, 1};
  OrderExit(&next);
  order_free();
  krn_set_current_order_name(u"BROKEN");
  vxtest::host().shown.clear();
  enter_order_module();
  EXPECT_TRUE(vxtest::host().saw(u"BROKEN"));
  EXPECT_EQ(getCurOrder(), nullptr);
  orders = sessionMgr::GetToolBarById(9);
  ASSERT_NE(orders, nullptr);
  // The box does not show the damaged order as the one open, and the order
  // views do not read it again.
  EXPECT_LT(orders->comboSelection(), 0);
  wchar16 kept[65] = {0};
  krn_get_current_order_name(kept);
  EXPECT_EQ(std::u16string(kept), u"");
  const std::vector<std::u16string> again(orders->comboStrings().begin(), orders->comboStrings().end());
  for (const char16_t* n : {u"KEEP", u"OTHER"})
    EXPECT_NE(std::find(again.begin(), again.end(), std::u16string(n)), again.end()) << vxtest::u8(n);
  choose(9, u"OTHER");
  EXPECT_EQ(current(), u"OTHER");
}

TEST_F(OrderModule, ContinuationFromTheNewOrderCommandKeepsTheMachine) {
  make_two_model_order(u"SRC");
  ord_set_mac_type(u"LASER4");
  ord_set_macnam(u"LASER4");
  ord_set_numups(0, 1);  // BR1: 2 of 3 placed
  ord_set_numups(1, 0);  // FL1: all placed
  auto* np = new NPart;
  np->setLocin(1);
  ord_AddNestPart(np);
  ASSERT_TRUE(jobmod::write_current_order());
  ASSERT_EQ(n_rmodel(u"BRACKETS", APP_ORDER), 0);
  vxtest::host().answers = {1};  // make a continuation
  vxtest::host().keyins = {u"SRC2"};
  ASSERT_EQ(run(11523), 1);
  wchar16 buf[65];
  get_order_name(buf, 65);
  EXPECT_EQ(std::u16string(buf), u"SRC2");
  ASSERT_EQ(ord_inq_npart(), 1);
  EXPECT_EQ(ord_numpa(0), 1);
  ord_inq_macnam(buf);
  EXPECT_EQ(std::u16string(buf), u"LASER4");
  ord_inq_ncmash(buf);
  EXPECT_EQ(std::u16string(buf), u"LASER4");
  EXPECT_TRUE(order_file(u"SRC2"));
}

TEST_F(OrderModule, ThicknessFieldAndMessagesWithoutOrder) {
  // Order commands other than New and Filter need an order.
  vxtest::host().shown.clear();
  EXPECT_EQ(run(11524), 1);
  EXPECT_FALSE(vxtest::host().shown.empty());
  make_two_model_order(u"TH");
  struct Row {
    float t;
    int milim;
    const char16_t* want;
  };
  for (const Row& r : {Row{0, 1, u"*"}, Row{9999, 1, u"*"}, Row{-1, 1, u""}, Row{12.5f, 1, u"12.5"},
                       Row{25.4001f, 0, u"1"}}) {
    set_UserMilim(r.milim);
    ord_par(u"ST37", r.t);
    OrderArrangeScreen();
    GuiToolBar* b = sessionMgr::GetDialogBarById(30);
    ASSERT_NE(b, nullptr);
    GuiBarItem* f = b->field(GuiBarItem::Static, 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->text, r.want) << r.t;
  }
}

TEST_F(OrderModule, RightButtonQuantitiesAndTheGrainRule) {
  choose(10, u"BRACKETS");
  vxtest::host().keyins = {u"GRAIN"};
  ASSERT_EQ(run(11523), 1);
  refresh();
  float x = 0, y = 0;
  centre_of(u"BR1", &x, &y);
  struct Row {
    int order_grain, part_grain, item, want;
  };
  // Items 9028..9038 are the quantities 0..10; differing grains force 0.
  for (const Row& r : {Row{0, 0, 9028, 0}, Row{0, 0, 9038, 10}, Row{0, 2, 9031, 3}, Row{1, 1, 9033, 5},
                       Row{1, 2, 9035, 0}, Row{2, 0, 9030, 2}}) {
    ord_set_igrain(r.order_grain);
    partkit::current()->parts[size_t(mod_part_number(u"BR1"))]->setPartGrain(r.part_grain);
    vxtest::host().shown.clear();
    krn::set_popup_chooser([item = r.item](const std::vector<KrnPopupItem>&) { return item; });
    krn_input_button(1, 3, x, y);
    krn_input_button(0, 3, x, y);
    EXPECT_EQ(ord_numpa(ord_UPart_number(u"BR1")), r.want) << r.item;
    // The part clicked is the part box's choice; the order view stays.
    GuiToolBar* parts = sessionMgr::GetToolBarById(27);
    ASSERT_NE(parts, nullptr);
    ASSERT_GE(parts->comboSelection(), 0);
    EXPECT_EQ(parts->comboStrings()[size_t(parts->comboSelection())], u"BR1");
    EXPECT_EQ(is_display_order(), 1);
    EXPECT_EQ(vxtest::host().shown.empty(), r.want != 0 || r.item == 9028) << r.item;
  }
  // A right click beside every part offers no menu.
  bool offered = false;
  krn::set_popup_chooser([&](const std::vector<KrnPopupItem>&) { return offered = true, 0; });
  krn_input_button(1, 3, -1000, -1000);
  krn_input_button(0, 3, -1000, -1000);
  EXPECT_FALSE(offered);
}

// The quantity of a model part set by number, a part chosen in the part box
// by name, an order's summary read by name.
TEST_F(OrderModule, QuantityPartChoiceAndOrderSummaryByName) {
  const int mp0 = mod_part_number(u"BR1");
  EXPECT_EQ(Change_Quantity(mp0, 2), -1) << "no order";
  choose(10, u"BRACKETS");
  vxtest::host().keyins = {u"QTY"};
  ASSERT_EQ(run(11523), 1);
  const int mp = mod_part_number(u"BR1");
  ASSERT_GE(mp, 0);
  EXPECT_EQ(Change_Quantity(-1, 3), -1);
  EXPECT_EQ(Change_Quantity(mp, -1), -1);
  const int u = Change_Quantity(mp, 4);
  ASSERT_GE(u, 0);
  EXPECT_EQ(ord_numpa(u), 4);
  EXPECT_EQ(ord_numups(u), 4);
  // Two copies placed: they stay, whatever is asked.
  ord_set_numups(u, 2);
  EXPECT_EQ(Change_Quantity(mp, 1), u);
  EXPECT_EQ(ord_numpa(u), 2);
  EXPECT_EQ(ord_numups(u), 0);
  EXPECT_EQ(Change_Quantity(mp, 5), u);
  EXPECT_EQ(ord_numups(u), 3);

  EXPECT_EQ(GetModelPart1(27, u"Part", u"NO SUCH PART"), 0);
  EXPECT_EQ(GetModelPart1(99, u"Part", u"BR1"), 0);
  EXPECT_EQ(GetModelPart1(27, u"Part", nullptr), 0);
  ASSERT_EQ(GetModelPart1(27, u"Part", u"BR1"), 1);
  GuiToolBar* parts = sessionMgr::GetToolBarById(27);
  EXPECT_EQ(parts->comboStrings()[size_t(parts->comboSelection())], u"BR1");
  EXPECT_EQ(is_display_order(), -1) << "the box's choice shows the part";

  ASSERT_TRUE(jobmod::write_current_order());
  EXPECT_EQ(GetOrderStatAttributes(u"QTY"), INF_READ);
  wchar16 name[65] = {0};
  inf_get_order_name(name);
  EXPECT_EQ(std::u16string(name), u"QTY");
  EXPECT_EQ(GetOrderStatAttributes(u"NOT THERE"), INF_NOT_FOUND);
  EXPECT_EQ(GetOrderStatAttributes(u"../QTY"), INF_NOT_FOUND);
  EXPECT_EQ(GetOrderStatAttributes(u""), INF_NOT_FOUND);
}

namespace {
struct TreeText {
  wchar16* text;
  int cap;
};
int g_tree_row = -2;
std::u16string g_tree_name;
int fake_tree_item(TreeText* t) {
  for (size_t k = 0; k < g_tree_name.size() && int(k) + 1 < t->cap; ++k) t->text[k] = g_tree_name[k];
  t->text[std::min(int(g_tree_name.size()), t->cap - 1)] = 0;
  return g_tree_row;
}
}  // namespace

TEST_F(OrderModule, PaneDeleteTakesTheSelectedTreeRow) {
  make_two_model_order(u"OTHER");
  ASSERT_TRUE(jobmod::write_current_order());
  order_free();
  make_two_model_order(u"TREE");
  ASSERT_TRUE(jobmod::write_current_order());
  utl_add_cb_item(8, reinterpret_cast<UtlCbItem>(fake_tree_item));
  // A part row: the part goes from the current order.
  g_tree_row = 0;
  g_tree_name = u"FL1";
  EXPECT_EQ(run(9054), 1);
  EXPECT_EQ(ord_UPart_number(u"FL1"), -1);
  EXPECT_EQ(ord_inq_npart(), 1);
  // An order row of another order: asked, then only its file goes.
  g_tree_row = -1;
  g_tree_name = u"OTHER";
  vxtest::host().answers = {1};
  EXPECT_EQ(run(9054), 1);
  EXPECT_FALSE(order_file(u"OTHER"));
  EXPECT_TRUE(order_file(u"TREE"));
  EXPECT_NE(getCurOrder(), nullptr);
  // Nothing selected: nothing happens.
  g_tree_row = -2;
  EXPECT_EQ(run(9054), 0);
  utl_add_cb_item(8, nullptr);
}

namespace {
std::vector<std::pair<int, int>> g_tree_calls;  // (service, its argument)
int fake_select(int* order_tree) { g_tree_calls.push_back({5, order_tree ? *order_tree : -9}); return 1; }
int fake_display(int* order_tree) { g_tree_calls.push_back({6, order_tree ? *order_tree : -9}); return 1; }
}  // namespace

// The tree's row menu: Display draws the chosen row of the order tree, but
// only with a model (else the user is told); a click makes the row current.
TEST_F(OrderModule, TreeRowDisplayAndSelectGoToTheOrderTreesServices) {
  make_two_model_order(u"ROWS");
  utl_add_cb_item(5, reinterpret_cast<UtlCbItem>(fake_select));
  utl_add_cb_item(6, reinterpret_cast<UtlCbItem>(fake_display));
  g_tree_calls.clear();
  model_free();
  vxtest::host().shown.clear();
  EXPECT_EQ(run(9056), 0);
  EXPECT_TRUE(g_tree_calls.empty()) << "nothing drawn without a model";
  EXPECT_FALSE(vxtest::host().shown.empty()) << "the user is told there is no model";
  EXPECT_EQ(run(9059), 1);
  ASSERT_EQ(g_tree_calls.size(), 1u);
  EXPECT_EQ(g_tree_calls[0], std::make_pair(5, 0)) << "the order tree's row made current";
  auto m = std::make_unique<VexoModel>();
  m->name = u"ROWMODEL";
  partkit::set_current(std::move(m));
  ASSERT_EQ(mod_is_model(), 1);
  EXPECT_EQ(run(9056), 1);
  ASSERT_EQ(g_tree_calls.size(), 2u);
  EXPECT_EQ(g_tree_calls[1], std::make_pair(6, 0));
  utl_add_cb_item(5, nullptr);
  utl_add_cb_item(6, nullptr);
}

TEST_F(OrderModule, ClicksInTheOrderViewGoIntoARecordedLesson) {
  make_two_model_order(u"LESSON");
  choose(10, u"BRACKETS");
  refresh();
  float x = 0, y = 0;
  centre_of(u"BR2", &x, &y);
  const int mp = mod_part_number(u"BR2");
  float box_x = 0, box_y = 0;
  for (const auto& v : jobmod::view_parts())
    if (v.part == mp) box_x = v.box[0], box_y = v.box[1];
  lk::clear_recorded();
  JournApiSetMode(2);
  krn_input_button(1, 1, x, y);
  krn_input_button(0, 1, x, y);
  krn_input_button(1, 1, -5000, -5000);  // beside every part
  krn_input_button(0, 1, -5000, -5000);
  JournApiSetMode(0);
  std::vector<const lk::JournEvent*> clicks;
  for (const lk::JournEvent& e : lk::current_journal().events)
    if (e.type == "UserClick") clicks.push_back(&e);
  ASSERT_EQ(clicks.size(), 2u);
  // The part from 1, found, and the click relative to its box.
  EXPECT_EQ(clicks[0]->i(0), mp + 1);
  EXPECT_EQ(clicks[0]->i(1), 1);
  EXPECT_EQ(clicks[0]->t(0), u"getdet_OK");
  EXPECT_EQ(clicks[0]->t(3), u"getdet");
  EXPECT_NEAR(clicks[0]->x, x - box_x, 1e-3);
  EXPECT_NEAR(clicks[0]->y, y - box_y, 1e-3);
  // Nothing there: the click itself.
  EXPECT_EQ(clicks[1]->i(0), 0);
  EXPECT_EQ(clicks[1]->t(0), u"getdet_failed");
  EXPECT_EQ(clicks[1]->t(3), u"outside");
  EXPECT_NEAR(clicks[1]->x, -5000, 1e-3);
  // Not recording: nothing is kept.
  lk::clear_recorded();
  krn_input_button(1, 1, x, y);
  krn_input_button(0, 1, x, y);
  EXPECT_TRUE(lk::recorded().empty());
}

namespace {
std::u16string g_tree_child;
int tree_child(const wchar16* name) {
  g_tree_child = name ? name : u"";
  return 1;
}
}  // namespace

// The mouse in the order view: a left click on a part makes it the part
// box's choice and the tree's row (service 10); the right button's menu
// works in the part view on the part shown when it is in the order, and
// beside every part a message box says that no part is there.
TEST_F(OrderModule, ClicksChooseTheTreeRowAndTheMenuWorksInThePartView) {
  utl_add_cb_item(10, reinterpret_cast<UtlCbItem>(&tree_child));
  choose(10, u"BRACKETS");
  vxtest::host().keyins = {u"CLICKS"};
  ASSERT_EQ(run(11523), 1);
  refresh();
  float x = 0, y = 0;
  centre_of(u"BR1", &x, &y);
  g_tree_child.clear();
  krn_input_button(1, 1, x, y);
  krn_input_button(0, 1, x, y);
  EXPECT_EQ(g_tree_child, u"BR1") << "the tree's row follows the click";

  vxtest::host().shown.clear();
  krn_input_button(1, 3, -1000, -1000);
  krn_input_button(0, 3, -1000, -1000);
  ASSERT_EQ(vxtest::host().shown.size(), 1u);
  EXPECT_EQ(vxtest::host().shown[0].level, 1) << "a message box at the point";
  EXPECT_EQ(vxtest::host().shown[0].text, std::u16string(GetVexoMessage(100716)));

  // BR1 in the order with 2, then shown alone: the menu sets its quantity.
  krn::set_popup_chooser([](const std::vector<KrnPopupItem>&) { return 9030; });
  krn_input_button(1, 3, x, y);
  krn_input_button(0, 3, x, y);
  ASSERT_EQ(ord_numpa(ord_UPart_number(u"BR1")), 2);
  krn_input_button(2, 1, x, y);  // double click: the part view
  ASSERT_EQ(is_display_order(), -1);
  bool offered = false;
  krn::set_popup_chooser([&](const std::vector<KrnPopupItem>&) { return offered = true, 9033; });
  krn_input_button(1, 3, 1, 1);
  krn_input_button(0, 3, 1, 1);
  EXPECT_TRUE(offered);
  EXPECT_EQ(ord_numpa(ord_UPart_number(u"BR1")), 5);
  utl_add_cb_item(10, nullptr);
}
