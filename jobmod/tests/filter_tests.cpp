// The part and order filters and the part attribute editing as the module
// uses their answers: the part combo and the order combo keep only what
// passes, Cancel changes nothing, leaving the module clears the filters, and
// the attribute values reach the model part.
#include "filters.h"
#include "job_fixture.h"
#include "jobmod.h"
#include "ordmodule.h"
#include "platesel.h"

using namespace jobtest;

namespace {

int run(int id) {
  int menu = -1;
  return GuiDllOnCommand(&id, &menu);
}

std::vector<std::u16string> combo(int bar) {
  GuiToolBar* b = sessionMgr::GetToolBarById(bar);
  return b ? b->comboStrings() : std::vector<std::u16string>{};
}

void choose(int bar, const std::u16string& text) {
  const int i = gui_bar_ex_find_combo_string(text.c_str(), bar);
  ASSERT_GE(i, 0) << vxtest::u8(text);
  gui_bar_combo_chosen(bar, i);
}

// What the stub dialogs answer.
jobmod::StockFilter g_next;
int g_answer = 1;
std::vector<std::u16string> g_values;
int stub_filter(jobmod::StockFilter& f, int) {
  if (g_answer == 1) f = g_next;
  return g_answer;
}
int stub_attrs(std::u16string_view, std::vector<jobmod::PartAttrField>& fields) {
  for (size_t k = 0; k < fields.size() && k < g_values.size(); ++k) fields[k].value = g_values[k];
  return g_answer;
}

class Filters : public JobTest {
 protected:
  void SetUp() override {
    JobTest::SetUp();
    std::vector<std::unique_ptr<ModelPart>> m;
    m.push_back(model_part(u"S1", 100, 100, 1));
    auto alu = model_part(u"A1", 50, 50, 1);
    alu->setPartMaterial(u"ALMG3");
    alu->setPartThickness(5);
    m.push_back(std::move(alu));
    write_model(u"MIXED.mod", std::move(m));
    // Two orders on file: ST37 10 and ALMG3 5.
    for (auto [name, mat, th] : {std::tuple{u"OST", u"ST37", 10.0f}, std::tuple{u"OALU", u"ALMG3", 5.0f}}) {
      jobmod::OrderValues v = jobmod::order_defaults(mat, th);
      v.name = name;
      ASSERT_TRUE(jobmod::make_new_order(v));
      ASSERT_EQ(n_rmodel(u"BRACKETS", APP_ORDER), 0);
      ASSERT_GE(jobmod::add_model_part(*mod_part(0), u"BRACKETS", 1), 0);
      ASSERT_EQ(wrorder(1, APP_ORDER), WRORDER_WRITTEN);
      order_free();
    }
    model_free();
    jobmod::set_new_order_runner(nullptr);
    jobmod::set_plate_sel_runner(nullptr);
    jobmod::set_filter_runner(stub_filter);
    jobmod::set_part_attr_runner(stub_attrs);
    g_answer = 1;
    krn_set_current_order_name(u"");
    krn_set_current_model_name(u"");
    Order();
    ASSERT_TRUE(krn_do_app_cb(APP_ORDER));
    ASSERT_TRUE(krn_app_start(APP_ORDER));
    choose(10, u"MIXED");
    ASSERT_TRUE(mod_is_model());
  }
  void TearDown() override {
    jobmod::set_filter_runner(nullptr);
    jobmod::set_part_attr_runner(nullptr);
    ResetModFilters();
    int next = 0;
    vxtest::host().answers = {1, 1, 1};
    OrderExit(&next);
    JobTest::TearDown();
  }
};

}  // namespace

TEST_F(Filters, PartFilterKeepsOnlyPassingPartsAndCancelKeepsTheFilter) {
  EXPECT_EQ(combo(27), (std::vector<std::u16string>{u"S1", u"A1"}));
  g_next = {u"almg3", 5};
  EXPECT_EQ(run(10107), 1);
  EXPECT_EQ(combo(27), (std::vector<std::u16string>{u"A1"}));
  EXPECT_EQ(GetPartFiltersCount(), 1);
  // Cancel: the filter stays as it was.
  g_answer = 2;
  g_next = {u"*", 0};
  EXPECT_EQ(run(10107), 1);
  EXPECT_EQ(combo(27), (std::vector<std::u16string>{u"A1"}));
  // Thickness only.
  g_answer = 1;
  g_next = {u"", 10};
  EXPECT_EQ(run(10107), 1);
  EXPECT_EQ(combo(27), (std::vector<std::u16string>{u"S1"}));
  // Leaving the module clears it.
  int next = 0;
  OrderExit(&next);
  EXPECT_EQ(GetPartFiltersCount(), 0);
  EXPECT_EQ(GetModFiltersCount(1), 0);
}

TEST_F(Filters, OrderFilterKeepsOrdersOfThatMaterialAndThickness) {
  auto has = [](const std::u16string& n) {
    const auto c = combo(9);
    return std::find(c.begin(), c.end(), n) != c.end();
  };
  EXPECT_TRUE(has(u"OST") && has(u"OALU"));
  g_next = {u"ALMG3", 5};
  EXPECT_EQ(run(11527), 1);
  EXPECT_TRUE(has(u"OALU"));
  EXPECT_FALSE(has(u"OST"));
  EXPECT_EQ(GetModFiltersCount(1), 1);
  g_next = {u"*", 0};
  EXPECT_EQ(run(11527), 1);
  EXPECT_TRUE(has(u"OST") && has(u"OALU"));
}

TEST_F(Filters, PartAttributesReachTheModelPartOnlyOnOk) {
  choose(27, u"S1");
  const auto before = jobmod::part_attr_fields(u"S1");
  ASSERT_FALSE(before.empty());
  set_model_changed(0);
  g_answer = 2;
  g_values = {u"changed"};
  EXPECT_EQ(run(10103), 1);
  EXPECT_EQ(jobmod::part_attr_fields(u"S1")[0].value, before[0].value);
  EXPECT_EQ(get_model_changed(), 0);
  g_answer = 1;
  g_values = {u"  blue  ", u""};
  EXPECT_EQ(run(10103), 1);
  const auto after = jobmod::part_attr_fields(u"S1");
  EXPECT_EQ(after[0].value, u"blue");
  if (after.size() > 1) EXPECT_EQ(after[1].value, u"*");
  EXPECT_EQ(after[0].name, before[0].name);
  EXPECT_EQ(get_model_changed(), 1);
  // A field count that does not match the part is refused.
  EXPECT_FALSE(jobmod::set_part_attr_fields(u"S1", {{u"x", u"y"}}));
  EXPECT_FALSE(jobmod::set_part_attr_fields(u"NOPE", after));
}

namespace {
struct TreeText {
  wchar16* text;
  int cap;
};
int tree_part_row(TreeText* t) {
  const std::u16string n = u"S1";
  for (size_t k = 0; k < n.size(); ++k) t->text[k] = n[k];
  t->text[n.size()] = 0;
  return 0;
}
}  // namespace

TEST_F(Filters, TreePartRowAttributesEditThatPart) {
  jobmod::OrderValues v = jobmod::order_defaults(u"ST37", 10);
  v.name = u"TREEATTR";
  ASSERT_TRUE(jobmod::make_new_order(v));
  ASSERT_GE(jobmod::add_model_part(*mod_part(mod_part_number(u"S1")), u"MIXED", 2), 0);
  utl_add_cb_item(8, reinterpret_cast<UtlCbItem>(tree_part_row));
  g_answer = 1;
  g_values = {u"tree"};
  EXPECT_EQ(run(9057), 1);
  utl_add_cb_item(8, nullptr);
  EXPECT_EQ(jobmod::part_attr_fields(u"S1")[0].value, u"tree");
}
