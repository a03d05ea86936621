// The plate of an order chosen from the stock: plates and remnants of the
// order's material and thickness offered, the chosen outline put on the new
// order (and kept through writing and reading), a cancelled selection
// dropping the new order, and "Change Plate" asking first and keeping the
// order as it was on refusal.
#include <filesystem>

#include "job_fixture.h"
#include "jobmod.h"
#include "orddefaults.h"
#include "ordmodule.h"
#include "plates.h"
#include "platesel.h"

using namespace jobtest;

namespace {

int run(int id) {
  int menu = -1;
  return GuiDllOnCommand(&id, &menu);
}

PlateEntry plate(const char16_t* name, const char16_t* material, float th, int qty, float x, float y) {
  PlateEntry e;
  e.name = name;
  e.material = material;
  e.thickness = th;
  e.quantity = qty;
  e.xsize = x;
  e.ysize = y;
  return e;
}

// An L-shaped remnant 800 x 600.
const std::vector<RealPoint> kRemnant = {{0, 0}, {800, 0}, {800, 300}, {400, 300}, {400, 600}, {0, 600}, {0, 0}};

void write_stock() {
  std::vector<PlateEntry> p = {plate(u"P3015", u"ST37", 10, 4, 3000, 1500), plate(u"P2010", u"ST37", 12, 2, 2000, 1000),
                               plate(u"ANY", u"*", 10, 1, 2500, 1250), plate(u"EMPTY", u"ST37", 10, 0, 1000, 1000),
                               plate(u"ALU", u"ALMG3", 10, 3, 1000, 1000)};
  PlateEntry r = plate(u"R7", u"st37", 10, 1, 800, 600);
  r.outline = kRemnant;
  for (int kind : {0, 1}) {
    const std::u16string path = plates::library_path(kind);
    std::filesystem::create_directories(std::filesystem::path(bk::path8(path)).parent_path());
    ASSERT_TRUE(plates::write_file(path, kind, kind == 0 ? p : std::vector<PlateEntry>{r}));
  }
}

// What the stub selection does next: choose the entry of that name, a
// rectangle, a bad index, or cancel.
std::u16string g_pick;
int g_calls = 0;
std::vector<std::u16string> g_offered;
int stub_runner(jobmod::PlateSelection& s, int) {
  ++g_calls;
  g_offered.clear();
  for (const auto& o : s.options) g_offered.push_back(o.name);
  if (g_pick == u"cancel") return 2;
  if (g_pick == u"bad") {
    s.chosen = int(s.options.size()) + 3;
    return 1;
  }
  if (g_pick == u"rect") {
    s.chosen = -1;
    s.x = 1234;
    s.y = 567;
    return 1;
  }
  for (size_t i = 0; i < s.options.size(); ++i)
    if (s.options[i].name == g_pick) s.chosen = int(i);
  return 1;
}

class PlateSelection : public JobTest {
 protected:
  void SetUp() override {
    JobTest::SetUp();
    write_stock();
    jobmod::set_new_order_runner(nullptr);
    jobmod::set_attr_runner(nullptr);
    jobmod::set_plate_sel_runner(stub_runner);
    g_calls = 0;
    krn_set_current_order_name(u"");
    krn_set_current_model_name(u"");
    Order();
    ASSERT_TRUE(krn_do_app_cb(APP_ORDER));
    ASSERT_TRUE(krn_app_start(APP_ORDER));
    ASSERT_EQ(n_rmodel(u"BRACKETS", APP_ORDER), 0);
  }
  void TearDown() override {
    jobmod::set_plate_sel_runner(nullptr);
    int next = 0;
    vxtest::host().answers = {1, 1, 1};
    OrderExit(&next);
    for (int kind : {0, 1}) std::filesystem::remove(bk::path8(plates::library_path(kind)));
    JobTest::TearDown();
  }
};

}  // namespace

TEST_F(PlateSelection, StockOfTheOrdersMaterialAndThicknessIsOffered) {
  const auto all = jobmod::plate_options(u"ST37", 10);
  std::vector<std::u16string> names;
  for (const auto& o : all) names.push_back(o.name);
  // Plates first, then remnants; none out of stock, of another material or thickness.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"P3015", u"ANY", u"R7"}));
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].kind, 0);
  EXPECT_TRUE(same(all[0].outline, {{0, 0}, {3000, 0}, {3000, 1500}, {0, 1500}, {0, 0}}));
  EXPECT_EQ(all[2].kind, 1);
  EXPECT_TRUE(same(all[2].outline, kRemnant));
  EXPECT_EQ(jobmod::plate_options(u"*", 0).size(), 5u);  // all in stock
  const auto twelve = jobmod::plate_options(u"ST37", 12);
  ASSERT_EQ(twelve.size(), 1u);
  EXPECT_EQ(twelve[0].name, u"P2010");
}

TEST_F(PlateSelection, NewOrderTakesTheChosenRemnantAndKeepsItWhenWritten) {
  g_pick = u"R7";
  vxtest::host().keyins = {u"rem job"};
  wchar16 name[80] = {0};
  ASSERT_EQ(ord_new_order(name, 0), 1);
  EXPECT_EQ(g_calls, 1);
  EXPECT_EQ(g_offered, (std::vector<std::u16string>{u"P3015", u"ANY", u"R7"}));
  EXPECT_TRUE(same(order_outline(), kRemnant));
  wchar16 format[65];
  float x = 0, y = 0;
  EXPECT_EQ(ord_inq_forma(format, &x, &y), 1);  // a remnant is given by its outline
  EXPECT_EQ(std::u16string(format), u"R7");
  EXPECT_FLOAT_EQ(x, 800);
  EXPECT_FLOAT_EQ(y, 600);
  ASSERT_GE(jobmod::add_model_part(*mod_part(mod_part_number(u"BR1")), u"BRACKETS", 2), 0);
  ASSERT_EQ(wrorder(1, APP_ORDER), WRORDER_WRITTEN);
  order_free();
  ASSERT_EQ(krn_reorder(u"remjob", 1, APP_ORDER), 0);
  EXPECT_TRUE(same(order_outline(), kRemnant));
}

TEST_F(PlateSelection, CancelledSelectionDropsTheNewOrder) {
  make_two_model_order(u"HELD");
  ASSERT_EQ(wrorder(1, APP_ORDER), WRORDER_WRITTEN);
  krn_set_current_order_name(u"HELD");
  g_pick = u"cancel";
  vxtest::host().keyins = {u"GONE"};
  wchar16 name[80] = {0};
  EXPECT_EQ(ord_new_order(name, 0), 2);
  EXPECT_EQ(name[0], 0);
  EXPECT_EQ(getCurOrder(), nullptr);
  wchar16 cur[80] = {0};
  krn_get_current_order_name(cur);
  EXPECT_EQ(cur[0], 0);
  // The order held before was written and is still there.
  ASSERT_EQ(krn_reorder(u"HELD", 1, APP_ORDER), 0);
  EXPECT_EQ(ord_inq_npart(), 2);
}

TEST_F(PlateSelection, ChangePlateAsksThenPutsTheChoiceOrNothing) {
  g_pick = u"P3015";
  vxtest::host().keyins = {u"CHG"};
  wchar16 name[80] = {0};
  ASSERT_EQ(ord_new_order(name, 0), 1);
  const auto first = order_outline();
  set_order_changed(0);

  // "No" to question 7092: no selection, nothing changed.
  g_calls = 0;
  vxtest::host().answers = {0};
  EXPECT_EQ(run(413), 1);
  EXPECT_EQ(g_calls, 0);
  EXPECT_TRUE(same(order_outline(), first));

  // A selection that is no plate (bad index) or cancelled changes nothing.
  for (const char16_t* pick : {u"bad", u"cancel"}) {
    g_pick = pick;
    vxtest::host().answers = {1};
    EXPECT_EQ(run(413), 1);
    EXPECT_TRUE(same(order_outline(), first));
    EXPECT_EQ(get_order_changed(), 0);
  }

  // A rectangle of the typed size.
  g_pick = u"rect";
  vxtest::host().answers = {1};
  EXPECT_EQ(run(413), 1);
  EXPECT_TRUE(same(order_outline(), {{0, 0}, {1234, 0}, {1234, 567}, {0, 567}, {0, 0}}));
  wchar16 format[65];
  float x = 0, y = 0;
  EXPECT_EQ(ord_inq_forma(format, &x, &y), 1);
  EXPECT_FLOAT_EQ(x, 1234);
  EXPECT_FLOAT_EQ(y, 567);
  EXPECT_EQ(get_order_changed(), 1);

  // Without a dialog the size is keyed in; a refused key-in keeps the plate.
  jobmod::set_plate_sel_runner(nullptr);
  vxtest::host().answers = {1};
  vxtest::host().keyins = {u"2000", u"1000"};
  EXPECT_EQ(run(413), 1);
  EXPECT_TRUE(same(order_outline(), {{0, 0}, {2000, 0}, {2000, 1000}, {0, 1000}, {0, 0}}));
  vxtest::host().answers = {1};
  vxtest::host().keyins = {u"-5", u"1000"};
  EXPECT_EQ(run(413), 1);
  EXPECT_TRUE(same(order_outline(), {{0, 0}, {2000, 0}, {2000, 1000}, {0, 1000}, {0, 0}}));
}
