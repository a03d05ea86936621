// Side panes offscreen: the fills' columns and texts, the list services that
// find rows by their whole name, and the tree of models and orders.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableWidget>
#include <QTreeWidget>
#include <filesystem>

#include "basekit.h"
#include "corekit.h"
#include "infovalues.h"
#include "shapestore.h"
#include "listlistview.h"
#include "order.h"
#include "ordflat.h"
#include "paneformat.h"
#include "partlibmod.h"
#include "viewkit.h"
#include "paneservices.h"
#include "partkit.h"
#include "plates.h"
#include "prefkit.h"
#include "stockmod.h"
#include "testapp.h"
#include "tlviewview.h"
#include "viewwords.h"

namespace {

// Holds the unit setting for one scope: the constructor keeps the old value and the destructor
// puts it back, also when a failed ASSERT returns early from the test. In these tests 1 gives
// millimetres and 0 inches.
struct Units {
  // The old value is read in the initialiser, before the body overwrites the setting. The other
  // way round, the destructor would restore the new value.
  explicit Units(int milim) : old(get_UserMilim()) { set_UserMilim(milim); }
  ~Units() { set_UserMilim(old); }
  int old;
};

// Writes a model file in which each named part has the same material, thickness and quantity;
// several tests expect texts made from these values, such as "    12.5" and "  4". The name is
// passed with its extension, so a test can choose its case. The ASSERT at the end returns from
// this helper and not from the calling test.
void write_model(const std::u16string& file, std::initializer_list<const char16_t*> parts) {
  std::filesystem::create_directories(bk::path8(get_global_path(VXF_MODELS)));
  VexoModel m;
  for (const char16_t* n : parts) {
    auto p = std::make_unique<ModelPart>();
    p->setPartName(n);
    p->setPartMaterial(u"ST37");
    p->setPartThickness(12.5f);
    p->setPartQuantity(4);
    // The model takes the part over here, so p is empty afterwards and must not be used again in
    // this turn.
    m.parts.push_back(std::move(p));
  }
  ASSERT_TRUE(partkit::write_file(bk::global_name(file, VXF_MODELS), m));
}

// Empties a folder by removing it and making it again. The tests count rows, so a file left by an
// earlier test would change their numbers.
void clear_folder(int folder) {
  const std::string d = bk::path8(get_global_path(folder));
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
}

// Fixture for the pane tests. The loaded model, the order, the plates and the pane pointers are
// global state, so SetUp brings them to a known start and TearDown lets go of them again. The
// panes are members and are therefore new for each test.
class Panes : public ::testing::Test {
 protected:
  void SetUp() override {
    test_app();
    model_free();
    order_free();
    plate_free();
    krn_set_current_model_name(u"");
    krn_set_current_order_name(u"");
    clear_folder(VXF_MODELS);
    clear_folder(VXF_ORDERS);
    // At 804 pixels the filled lists get the same column widths as the column functions give for
    // 800, for example three of 266 for models. Another size here changes the widths the tests
    // expect.
    left.resize(804, 400);
    right.resize(804, 400);
    tree.resize(904, 400);
    // The services get no pane as an argument and find the panes through this global, so it must
    // be set before a test calls call_pane_service.
    side_panes() = SidePanes{&left, &right, &tree, 0};
    RegisterPaneServices();
  }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed. Clearing the global here keeps it
    // from pointing at panes that no longer exist.
    side_panes() = SidePanes{};
    model_free();
    order_free();
    plate_free();
  }
  static std::vector<int> widths(QTableWidget* t) {
    std::vector<int> w;
    for (int c = 0; c < t->columnCount(); ++c) w.push_back(t->horizontalHeader()->sectionSize(c));
    return w;
  }
  // Collects a whole row so that one comparison covers the texts and the number of columns. The
  // cast is there because getListCtrl is not a const method; the control is just asked for its
  // column count.
  static QStringList row(const CListListView& p, int r) {
    QStringList s;
    for (int c = 0; c < const_cast<CListListView&>(p).getListCtrl()->columnCount(); ++c) s << p.cell(r, c);
    return s;
  }
  static QApplication* app_ready() { return test_app(); }
  // Members are built in the order of their declaration, so this one must stay above the panes: Qt
  // needs its QApplication before the first widget is constructed. SetUp would be too late, since
  // it runs after all members exist.
  QApplication* app_ = app_ready();
  CListListView left, right;
  CTLViewView tree;
};

// Thickness texts for the plate list and the tree side by side. In inches, 10 mm is 10 / 25.4 =
// 0.3937, shown with three decimals in the list and four in the tree. In millimetres the list
// writes 3 as 3.0 and the tree as 3. Zero, a negative value and 9999 give a star.
TEST(PaneTexts, PlateAndTreeFormats) {
  struct Case {
    float value;
    bool mm;
    const char* plate_thickness;
    const char* tree_thickness;
  } cases[] = {
      {12.5f, true, "   12.5", "    12.5"},   {10, false, "    0.394", "    0.3937"},
      {0, true, "*", "*"},                     {9999, true, "*", "*"},
      {-1, false, "*", "*"},                   {3, true, "    3.0", "     3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(plate_thickness_text(c.value, c.mm), QString::fromUtf8(c.plate_thickness)) << c.value;
    EXPECT_EQ(tree_thickness_text(c.value, c.mm), QString::fromUtf8(c.tree_thickness)) << c.value;
  }
  EXPECT_EQ(plate_size_text(1000, 2000, true), QStringLiteral("  1000 x   2000"));
  // The fractions of a millimetre are cut off and not rounded: 1000.9 still shows 1000.
  EXPECT_EQ(plate_size_text(1000.9f, 2000.2f, true), QStringLiteral("  1000 x   2000"));
  // In inches one decimal is kept and rounded: 1000 / 25.4 = 39.37 gives 39.4, and 2000 / 25.4 =
  // 78.74 gives 78.7.
  EXPECT_EQ(plate_size_text(1000, 2000, false), QStringLiteral("39.4 x 78.7"));
  // The last extension alone is taken off, so a dot inside the name stays.
  EXPECT_EQ(name_without_extension(QStringLiteral("A.B.mod")), QStringLiteral("A.B"));
}

// The widths are whole pixels shared out from the total. Three equal columns of 800 get 266 each,
// which leaves 2 pixels over; the other tables add up exactly, for example 200 + 200 + 100 + 200 +
// 98 + 2 = 800 and 240 + 120 + 120 + 60 + 3 * 120 = 900.
TEST(PaneTexts, ColumnTables) {
  auto w = [](const std::vector<PaneColumn>& cols) {
    std::vector<int> v;
    for (const auto& c : cols) v.push_back(c.width);
    return v;
  };
  EXPECT_EQ(w(models_columns(800)), (std::vector<int>{266, 266, 266}));
  EXPECT_EQ(w(plates_columns(800, 0)), (std::vector<int>{200, 200, 100, 200, 100}));
  EXPECT_EQ(w(plates_lib_columns(800, 1)), (std::vector<int>{200, 200, 100, 200, 98, 2}));
  EXPECT_EQ(w(tree_model_columns(900, false, false, {})), (std::vector<int>{240, 300, 300, 60}));
  EXPECT_EQ(w(tree_model_columns(900, true, true, {})), (std::vector<int>{240, 120, 120, 60, 120, 120, 120}));
  EXPECT_EQ(w(tree_order_columns(900)), (std::vector<int>{300, 300, 150, 150}));
}

TEST_F(Panes, PlatesFillInMillimetresAndInches) {
  // Only these plates: the stock plate a new workspace holds goes.
  plate_free();
  std::filesystem::remove(bk::path8(bk::global_name(u"PLATE.VXO", VXF_PLATES)));
  // Only the test's plates (a new workspace is seeded with a stock plate).
  std::filesystem::remove(bk::path8(bk::global_name(u"PLATE.VXO", VXF_PLATES)));
  int err = 0;
  ASSERT_EQ(repltrem(2111, 0, &err), 0);
  ASSERT_TRUE(add_plata(2111, 0, u"P1", u"ST37", 12.5f, 3, 1000, 2000, 1, u" "));
  ASSERT_TRUE(add_plata(2111, 0, u"P2", u"AL", 9999, 1, 1500, 3000, 1, u" "));
  setPlateFilter(u"", 0);
  {
    Units mm(1);
    left.FillListPlates();
    EXPECT_EQ(left.kind(), PANE_PLATES);
    EXPECT_EQ(widths(left.getListCtrl()), (std::vector<int>{200, 200, 100, 200, 100}));
    ASSERT_EQ(left.rowCount(), 2);
    EXPECT_EQ(row(left, 0), (QStringList{"P1", "  1000 x   2000", "     3", "ST37", "   12.5"}));
    EXPECT_EQ(row(left, 1), (QStringList{"P2", "  1500 x   3000", "     1", "AL", "*"}));
    EXPECT_EQ(left.selectedRow(), 0);
  }
  {
    // The texts are made when the list is filled, so it is filled again under the other unit. The
    // thickness of P1 becomes 12.5 / 25.4 = 0.492, while the quantity and the material read as
    // before.
    Units inch(0);
    left.FillListPlates();
    EXPECT_EQ(row(left, 0), (QStringList{"P1", "39.4 x 78.7", "     3", "ST37", "    0.492"}));
  }
  // The quantity cell follows the library.
  change_plate_quantity(0, 7);
  int col = 0;
  EXPECT_EQ(call_pane_service(112, &col), 1);
  EXPECT_EQ(left.cell(0, 2), QStringLiteral("     7")) << "aligned as filled";
}

TEST_F(Panes, AChosenPlateReachesThePlatesModuleAndDeleteTakesItsRowOnly) {
  write_model(u"P1.mod", {u"P"});
  // The loaded model has the same name as the plate deleted below. In a list of models, deleting
  // the current model's entry also frees the model, so this clash shows that a plate's entry is
  // treated differently.
  ASSERT_EQ(n_rmodel(u"P1", APP_MODEL), 0);
  // Only the test's plates (a new workspace is seeded with a stock plate).
  std::filesystem::remove(bk::path8(bk::global_name(u"PLATE.VXO", VXF_PLATES)));
  int err = 0;
  ASSERT_EQ(repltrem(2111, 0, &err), 0);
  ASSERT_TRUE(add_plata(2111, 0, u"P1", u"ST37", 10, 3, 1000, 2000, 1, u" "));
  ASSERT_TRUE(add_plata(2111, 0, u"P2", u"AL", 5, 1, 1500, 3000, 1, u" "));
  ASSERT_EQ(wrpltrem(0, 0), 0);
  setPlateFilter(u"", 0);
  Plates();
  // The Plates module runs before the list is filled, because choosing a row has to reach the
  // module's name field and service 102 has to act on plates.
  ASSERT_EQ(krn_do_app_cb(APP_PLATES), 1);
  ASSERT_EQ(krn_app_start(APP_PLATES), 1);
  left.FillListPlates();
  ASSERT_EQ(left.rowCount(), 2);
  // The module reads the name from its own bar's field.
  EXPECT_EQ(left.SelectItem(QStringLiteral("P2"), 1), 1);
  EXPECT_EQ(stockmod::current_name(), u"P2");
  left.SetListSelection(0);
  EXPECT_EQ(stockmod::current_name(), u"P1");
  // Service 102 in the Plates module removes the row; the model of that
  // name stays loaded.
  EXPECT_EQ(call_pane_service(102, const_cast<char16_t*>(u"P1")), 1);
  ASSERT_EQ(left.rowCount(), 1);
  EXPECT_EQ(left.cell(0, 0), QStringLiteral("P2"));
  EXPECT_EQ(mod_is_model(), 1);
  EXPECT_EQ(left.selectedRow(), 0) << "the next row is chosen";
  EXPECT_EQ(stockmod::current_name(), u"P2");
  // The last row goes: none is left to choose.
  EXPECT_EQ(call_pane_service(102, const_cast<char16_t*>(u"P2")), 1);
  EXPECT_EQ(left.rowCount(), 0);
  EXPECT_EQ(stockmod::current_name(), u"");
  // TearDown does not change the module, so the test goes back to APP_START itself.
  krn_leave_app(APP_START);
  krn_do_app_cb(APP_START);
}

TEST_F(Panes, DeletingAModelEntryTakesTheWholeNameOnly) {
  // One name is the beginning of the other, so a search that compared just the first letters would
  // hit the wrong row.
  write_model(u"AB.mod", {u"P"});
  write_model(u"ABC.mod", {u"P", u"Q"});
  ASSERT_EQ(n_rmodel(u"ABC", APP_MODEL), 0);
  left.FillListModels();
  ASSERT_EQ(left.rowCount(), 2);
  EXPECT_EQ(widths(left.getListCtrl()), (std::vector<int>{266, 266, 266}));
  // The third column holds the file's date, which differs from run to run, so the first two cells
  // alone are compared.
  EXPECT_EQ(row(left, 1).mid(0, 2), (QStringList{"ABC", "  2"}));
  EXPECT_EQ(left.selectedRow(), 1) << "the current model's row";

  side_panes().current_list_id = kRightMainList;
  EXPECT_EQ(call_pane_service(102, const_cast<char16_t*>(u"AB")), 0) << "only with the left list current";
  side_panes().current_list_id = kLeftMainList;
  EXPECT_EQ(call_pane_service(102, const_cast<char16_t*>(u"A")), 0) << "a prefix is no name";
  EXPECT_EQ(call_pane_service(102, const_cast<char16_t*>(u"AB")), 1);
  ASSERT_EQ(left.rowCount(), 1);
  EXPECT_EQ(left.cell(0, 0), QStringLiteral("ABC"));
  EXPECT_EQ(mod_is_model(), 1) << "another model's entry leaves the current model";
  // With AB gone, ABC has moved up from row 1 to row 0, and the selection has moved with it.
  EXPECT_EQ(left.selectedRow(), 0);

  // Service 100 writes within the capacity given.
  wchar16 buf[3];
  SvcText out{buf, 3};
  EXPECT_EQ(call_pane_service(100, &out), 1);
  EXPECT_EQ(std::u16string(buf), u"AB");

  SvcNamePair rename{u"AB", u"X"};
  // The entry AB was deleted above and ABC is the one left. Answer 0 shows that AB is not taken
  // for the start of ABC.
  EXPECT_EQ(call_pane_service(104, &rename), 0) << "rename by whole name too";

  EXPECT_EQ(call_pane_service(102, const_cast<char16_t*>(u"ABC")), 1);
  EXPECT_EQ(mod_is_model(), 0) << "the current model's entry frees it";
  EXPECT_EQ(left.selectedRow(), -1);
}

TEST_F(Panes, FilesWithUpperCaseExtensionsShowTheirCountAndDate) {
  // The extension is in upper case here. The name must still lose it, and the file must still be
  // found for its part count.
  write_model(u"UP.MOD", {u"P", u"Q", u"R"});
  left.FillListModels();
  ASSERT_EQ(left.rowCount(), 1);
  EXPECT_EQ(left.cell(0, 0), QStringLiteral("UP"));
  EXPECT_EQ(left.cell(0, 1), QStringLiteral("  3"));
  EXPECT_FALSE(left.cell(0, 2).isEmpty()) << "the file's date";
}

TEST_F(Panes, ListSelectionByNameAndRow) {
  write_model(u"M1.mod", {u"P"});
  write_model(u"M2.mod", {u"P"});
  left.FillListModels();
  EXPECT_EQ(call_pane_service(109, const_cast<char16_t*>(u"M2")), 1);
  EXPECT_EQ(left.selectedRow(), 1);
  // M begins both names and equals neither, so it counts as unknown.
  call_pane_service(109, const_cast<char16_t*>(u"M"));
  EXPECT_EQ(left.selectedRow(), 0) << "an unknown name leaves row 0 selected";
  // Row -1 asks service 108 to clear the selection.
  int row = -1;
  call_pane_service(108, &row);
  EXPECT_EQ(left.selectedRow(), -1);
  int kind = 1;
  // Service 107 empties the list and sets its kind back to none; service 106 then fills it again
  // from the two files, which were never touched.
  EXPECT_EQ(call_pane_service(107, &kind), 1);
  EXPECT_EQ(left.kind(), PANE_NONE);
  EXPECT_EQ(left.rowCount(), 0);
  EXPECT_EQ(call_pane_service(106, &kind), 1);
  EXPECT_EQ(left.rowCount(), 2);
}

TEST_F(Panes, OrderTreeShowsQuantityAndNestedCopies) {
  std::u16string name = u"JOB7";
  order_init(name.data());
  // The last two numbers are the quantity ordered and the copies still to nest. The tree shows
  // their difference as nested copies: 5 - 2 = 3 for FLANGE and 3 - 3 = 0 for RIB.
  for (auto [part, model, num, ups] : {std::tuple{u"FLANGE", u"M1", 5, 2}, {u"RIB", u"M2", 3, 3}}) {
    auto* p = new UPart;
    p->setUPartName(part);
    p->setUPartModel(model);
    p->setUPartNumInOrder(num);
    p->setUPartNumUps(ups);
    getCurOrder()->addUPart(p);
  }
  // The word is set to 1 before the fill, so that a fill which left it at 0 would be noticed.
  set_UserInt(41, 1);
  tree.FillOrders(1);
  EXPECT_EQ(get_UserInt(41), 1) << "the shared-file lock comes back";
  ASSERT_EQ(tree.tree()->topLevelItemCount(), 1);
  QTreeWidgetItem* top = tree.tree()->topLevelItem(0);
  EXPECT_EQ(top->text(0), QStringLiteral("JOB7"));
  ASSERT_EQ(top->childCount(), 2);
  EXPECT_EQ(top->child(0)->text(1), QStringLiteral("M1"));
  EXPECT_EQ(top->child(0)->text(2), QStringLiteral("  5"));
  EXPECT_EQ(top->child(0)->text(3), QStringLiteral("  3"));
  EXPECT_EQ(top->child(1)->text(3), QStringLiteral("  0"));
  EXPECT_EQ(top->font(0).bold(), true) << "the current order's row";

  // Service 8: a top row answers -1 with its name, a part row its number.
  wchar16 buf[65];
  SvcText out{buf, 65};
  tree.tree()->setCurrentItem(top);
  EXPECT_EQ(call_pane_service(8, &out), -1);
  EXPECT_EQ(std::u16string(buf), u"JOB7");
  EXPECT_EQ(call_pane_service(10, const_cast<char16_t*>(u"RI")), 0) << "whole names only";
  // Service 10 moves the selection to the part's row. That is why service 8 now answers 1, the
  // place of RIB under its order, and service 17 gives M2, the model of that part.
  EXPECT_EQ(call_pane_service(10, const_cast<char16_t*>(u"RIB")), 1);
  EXPECT_EQ(call_pane_service(8, &out), 1);
  EXPECT_EQ(call_pane_service(16, nullptr), 1);
  EXPECT_EQ(call_pane_service(17, &out), 1);
  EXPECT_EQ(std::u16string(buf), u"M2");
  tree.tree()->setCurrentItem(nullptr);
  // Without a selected row the answer is -2, which keeps it apart from -1 for an order's row and
  // from the part numbers, which start at 0.
  EXPECT_EQ(call_pane_service(8, &out), -2);
  set_UserInt(41, 0);
}

// In the Order module with another model loaded than some of the order's
// parts come from, every part of the order stays in the tree: those of the
// loaded model as they are, the others greyed.
TEST_F(Panes, TheOrdersPartsStayListedWhateverModelIsLoaded) {
  write_model(u"M1.mod", {u"FLANGE"});
  // M1 is loaded and holds FLANGE. No file is written for M2, so the part RIB has no model to be
  // found.
  ASSERT_EQ(n_rmodel(u"M1", APP_ORDER), 0);
  std::u16string name = u"JOB8";
  order_init(name.data());
  for (auto [part, model] : {std::pair{u"FLANGE", u"M1"}, {u"RIB", u"M2"}}) {
    auto* p = new UPart;
    p->setUPartName(part);
    p->setUPartModel(model);
    p->setUPartNumInOrder(2);
    p->setUPartNumUps(2);
    getCurOrder()->addUPart(p);
  }
  set_current_module(APP_ORDER);
  tree.FillOrders(1);
  // The module is put back right after the fill and before the checks, so a failed ASSERT cannot
  // leave the Order module set for later tests.
  set_current_module(APP_START);
  ASSERT_EQ(tree.tree()->topLevelItemCount(), 1);
  QTreeWidgetItem* top = tree.tree()->topLevelItem(0);
  ASSERT_EQ(top->childCount(), 2) << "the part of the other model is listed too";
  EXPECT_EQ(top->child(0)->text(0), QStringLiteral("FLANGE"));
  EXPECT_EQ(top->child(1)->text(0), QStringLiteral("RIB"));
  EXPECT_NE(top->child(1)->foreground(0).color(), top->child(0)->foreground(0).color()) << "greyed";
  order_free();
}

TEST_F(Panes, ModelTreeAllModelsAndRename) {
  write_model(u"M1.mod", {u"AB", u"ABC"});
  write_model(u"EMPTY.mod", {});
  vxtest::write_bytes(bk::path8(bk::global_name(u"BROKEN.mod", VXF_MODELS)), "xx");
  // Mode 0 lists the model files of the folder, although no model is loaded at this point.
  tree.setModelsMode(0);
  set_UserInt(41, 1);
  tree.FillModels(1);
  EXPECT_EQ(get_UserInt(41), 1);
  ASSERT_EQ(tree.tree()->topLevelItemCount(), 1) << "models without parts and damaged files are left out";
  QTreeWidgetItem* top = tree.tree()->topLevelItem(0);
  EXPECT_EQ(top->text(0), QStringLiteral("M1"));
  ASSERT_EQ(top->childCount(), 2);
  EXPECT_EQ(top->child(0)->text(1), QStringLiteral("ST37"));
  EXPECT_EQ(top->child(0)->text(2), QStringLiteral("    12.5"));
  EXPECT_EQ(top->child(0)->text(3), QStringLiteral("  4"));
  // The row of a model carries its number of parts in text 4.
  EXPECT_EQ(top->text(4), QStringLiteral("  2"));
  int kind = 1;
  EXPECT_EQ(call_pane_service(14, &kind), 0);

  // Rename a part of the loaded model: a name another part has is refused.
  ASSERT_EQ(n_rmodel(u"M1", APP_MODEL), 0);
  tree.tree()->setCurrentItem(top->child(0));
  auto& host = vxtest::host();
  // The host of the tests answers the question for a new name from this list. ABC belongs to the
  // second part, so the service answers -1 and the part keeps its name.
  host.keyins = {u"ABC"};
  int yes = 1;
  EXPECT_EQ(call_pane_service(18, &yes), -1);
  EXPECT_EQ(mod_part_number(u"AB"), 0);
  host.keyins = {u"AB2"};
  // A free name is accepted: the part keeps its number 0, its tree row shows the new name at once,
  // and the model counts as changed.
  EXPECT_EQ(call_pane_service(18, &yes), 1);
  EXPECT_EQ(mod_part_number(u"AB2"), 0);
  EXPECT_EQ(top->child(0)->text(0), QStringLiteral("AB2"));
  EXPECT_EQ(get_model_changed(), 1);
  set_UserInt(41, 0);
  tree.setModelsMode(1);
}

TEST_F(Panes, InsertedTreeFileNameCannotLeaveTheFolder) {
  tree.setModelsMode(0);
  tree.FillModels(1);
  // This name would lead out of the models folder, so it is refused with 0. The single row counted
  // below is the one for NEW, since SetUp left the folder empty.
  EXPECT_EQ(call_pane_service(11, const_cast<char16_t*>(u"../x")), 0);
  EXPECT_EQ(call_pane_service(11, const_cast<char16_t*>(u"NEW")), 1);
  ASSERT_EQ(tree.tree()->topLevelItemCount(), 1);
  EXPECT_EQ(tree.tree()->topLevelItem(0)->text(4), QStringLiteral("  0"));
  tree.setModelsMode(1);
}

TEST_F(Panes, AdditionalDateColumnIsShownWithoutChangingTheModel) {
  // Static, because the callback registered below outlives the test and hands out this object's
  // address. A local object would be gone when the callback ran again.
  static PlainModule model_module;  // the Model module of these tests
  krn_add_app_cb(APP_MODEL, [] { changeCurApp(&model_module); });
  krn_do_app_cb(APP_MODEL);
  krn_app_start(APP_MODEL);
  ASSERT_EQ(get_module(), APP_MODEL);
  {
    VexoModel m;
    auto p = std::make_unique<ModelPart>();
    p->setPartName(u"RIB");
    p->setPartAttr(6, new VexoAttribute(u"Due Date", u"2026-12-17", 100, 2));  // yyyy-mm-dd
    m.parts.push_back(std::move(p));
    ASSERT_TRUE(partkit::write_file(bk::global_name(u"DATED.mod", VXF_MODELS), m));
  }
  // The file is read before the fills so that its bytes can be compared at the end: showing a
  // column must not rewrite the model.
  const std::string before = vxtest::read_bytes(bk::path8(bk::global_name(u"DATED.mod", VXF_MODELS)));
  const int old_format = getUserDateFormat();
  setUserDateFormat(0);  // dd/mm/yyyy
  ASSERT_EQ(n_rmodel(u"DATED", APP_MODEL), 0);
  // The number of attributes is taken before the first fill. The fill runs three times below, so
  // an attribute added on each run would show up as a higher count.
  const int attrs = mod_part(0)->getPartAttrNumber();
  tree.setAdditionalColumn(10 + 1);  // the user's "Due Date"
  tree.setModelsMode(0);
  for (int k = 0; k < 3; ++k) tree.FillModels(1);
  // Four standard columns and three additional ones, as in the seven widths of the column table
  // test.
  ASSERT_EQ(tree.tree()->columnCount(), 7);
  ASSERT_EQ(tree.tree()->topLevelItemCount(), 1);
  EXPECT_EQ(tree.tree()->topLevelItem(0)->child(0)->text(4), QStringLiteral("17/12/2026"));
  EXPECT_EQ(mod_part(0)->getPartAttrNumber(), attrs);
  EXPECT_EQ(get_model_changed(), 0);
  EXPECT_EQ(vxtest::read_bytes(bk::path8(bk::global_name(u"DATED.mod", VXF_MODELS))), before);
  setUserDateFormat(old_format);
  tree.setAdditionalColumn(0);
  tree.setModelsMode(1);
}

namespace {
// A closed contour: the first corner is added again at the end, so five points make four sides and
// the length is 2 * (w + h).
PartInternal square(float x, float y, float w, float h) {
  PartInternal c;
  for (auto [px, py] : {std::pair{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}}) c.AddXY(px, py);
  return c;
}
QString trimmed(const QString& s) { return s.trimmed(); }
}  // namespace

TEST_F(Panes, ComputedColumnsShowTheCutsOfTheirPartInTheUsersUnit) {
  static PlainModule model_module;
  krn_add_app_cb(APP_MODEL, [] { changeCurApp(&model_module); });
  krn_do_app_cb(APP_MODEL);
  krn_app_start(APP_MODEL);
  ASSERT_EQ(get_module(), APP_MODEL);
  {
    VexoModel m;
    auto p = std::make_unique<ModelPart>();
    p->setPartName(u"LUG");
    p->setPartMaterial(u"ST37");
    p->setPartThickness(10);
    p->setPartQuantity(4);
    p->addContour(square(0, 0, 100, 50));   // outer: 300
    p->addContour(square(10, 10, 10, 10));  // hole: 40
    m.parts.push_back(std::move(p));
    ASSERT_TRUE(partkit::write_file(bk::global_name(u"CUTS.mod", VXF_MODELS), m));
  }
  ASSERT_EQ(n_rmodel(u"CUTS", APP_MODEL), 0);
  tree.setModelsMode(1);
  // The lengths come from the two contours: the outer one is 2 * (100 + 50) = 300 and the hole 4 *
  // 10 = 40. Type 1 shows the outer length, type 2 the sum 340, type 3 the hole, and type 4 the
  // sum times the quantity, 340 * 4 = 1360. In inches the sum is 340 / 25.4 = 13.3858.
  struct Case {
    int type, milim;
    const char* text;
    long heading;
  } cases[] = {{1, 1, "300", 103210},       {2, 1, "340", 103211},     {3, 1, "40", 103212},
               {4, 1, "1360", 103213},      {2, 0, "13.3858", 103211}, {4, 0, "53.5431", 103213}};
  for (const Case& c : cases) {
    // Lives for one turn of the loop, so the unit is back to its old value before the next case
    // sets its own.
    Units u(c.milim);
    tree.setAdditionalColumn(c.type);
    tree.FillModels(1);
    ASSERT_EQ(tree.tree()->columnCount(), 5) << c.type;
    EXPECT_EQ(tree.tree()->headerItem()->text(4), QString::fromStdU16String(GetVexoMessage(c.heading))) << c.type;
    ASSERT_EQ(tree.tree()->topLevelItemCount(), 1);
    ASSERT_EQ(tree.tree()->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(trimmed(tree.tree()->topLevelItem(0)->child(0)->text(4)), QString::fromLatin1(c.text))
        << c.type << " " << c.milim;
  }
  tree.setAdditionalColumn(0);
  tree.FillModels(1);
  EXPECT_EQ(tree.tree()->columnCount(), 4) << "no additional column";
}

TEST_F(Panes, DisplayingATreeRowStartsFromAnEmptyDrawing) {
  write_model(u"SHOWN.mod", {u"P1", u"P2"});
  ASSERT_EQ(n_rmodel(u"SHOWN", APP_MODEL), 0);
  tree.setModelsMode(1);
  tree.FillModels(1);
  ASSERT_EQ(tree.tree()->topLevelItemCount(), 1);
  // One line is drawn first and its presence checked. Without it, a count of 0 after the service
  // would prove nothing.
  n_dataln1(0, 0, 10, 10, 0);
  ASSERT_GT(n_npgeo_a(), 0);
  tree.tree()->setCurrentItem(tree.tree()->topLevelItem(0));
  int models_tree = 1;
  EXPECT_EQ(call_pane_service(6, &models_tree), 1);
  EXPECT_EQ(n_npgeo_a(), 0) << "the drawing's geometry was freed";
  tree.tree()->setCurrentItem(nullptr);
  EXPECT_EQ(call_pane_service(6, &models_tree), -1) << "no selection";
}

TEST_F(Panes, AnOrderPartOfAModelOutsideTheConfigurationIsRefusedWithItsReason) {
  tree.setModelsMode(1);
  tree.FillModels(1);
  tree.tree()->clear();
  // The rows are made by hand as an order tree would have them: the order's name on top, and below
  // it the part's name in text 0 and its model in text 1.
  auto* top = new QTreeWidgetItem(tree.tree(), QStringList{QStringLiteral("J1")});
  auto* part = new QTreeWidgetItem(top, QStringList{QStringLiteral("RIB"), QStringLiteral("ELSEWHERE")});
  tree.tree()->setCurrentItem(part);
  // The order tree: service 5 on a part row whose model file is not here.
  vxtest::host().shown.clear();
  int order_tree = 0;
  // The service answers 1 although the part is refused, so the answer alone does not tell. The
  // message shown to the user and the absence of a loaded model do.
  EXPECT_EQ(call_pane_service(5, &order_tree), 1);
  ASSERT_FALSE(vxtest::host().shown.empty()) << "the user is told";
  const std::string said = vxtest::u8(vxtest::host().shown.back().text);
  EXPECT_NE(said.find(vxtest::u8(GetVexoMessage(99632))), std::string::npos) << said;
  EXPECT_EQ(mod_is_model(), 0);
}


// An order part's row draws the part from the order's own contours, also
// when its model is not loaded (or not here at all), and tells its size.
TEST_F(Panes, AnOrderPartRowDrawsThePartWithoutItsModel) {
  std::u16string name = u"J2";
  order_init(name.data());
  auto* p = new UPart;
  p->setUPartName(u"PLATE40");
  p->setUPartModel(u"ELSEWHERE");
  // Builds a new contour on every call, so addInternal gets two separate objects below and not the
  // same pointer twice.
  auto contour = [](std::initializer_list<RealPoint> pts) {
    auto* c = new PartInternal;
    for (const RealPoint& q : pts) c->AddXY(q.x, q.y);
    return c;
  };
  const std::initializer_list<RealPoint> outer = {{0, 0}, {40, 0}, {40, 30}, {0, 30}, {0, 0}};
  const std::initializer_list<RealPoint> hole = {{10, 10}, {15, 10}, {15, 15}, {10, 15}, {10, 10}};
  p->addInternal(contour(outer), contour(outer));
  p->addInternal(contour(hole), contour(hole));
  getCurOrder()->addUPart(p);
  tree.FillOrders(1);
  ASSERT_EQ(tree.tree()->topLevelItemCount(), 1);
  ASSERT_EQ(tree.tree()->topLevelItem(0)->childCount(), 1);
  ASSERT_EQ(mod_is_model(), 0);
  tree.tree()->setCurrentItem(tree.tree()->topLevelItem(0)->child(0));
  // Removes what was drawn before, so that the items counted below come from service 6.
  vk::reset();
  int order_tree = 0;
  EXPECT_EQ(call_pane_service(6, &order_tree), 1);
  int paths = 0;
  // Each comparison adds 0 or 1 to the sum, which counts the paths in colour 7.
  for (const vk::Item& it : vk::items()) paths += it.kind == vk::Kind::Path && it.color == 7;
  EXPECT_EQ(paths, 2) << "the outline and the hole";
  EXPECT_EQ(is_display_order(), -1);
  // The window is checked against limits and not exact values: it has to hold the part from 0, 0
  // to 40, 30 and still be narrower than 200, so it was fitted to the part.
  float wx = 0, wy = 0, ww = 0, wh = 0;
  cg_inq_window(&wx, &wy, &ww, &wh);
  EXPECT_LE(wx, 0);
  EXPECT_LE(wy, 0);
  EXPECT_GE(wx + ww, 40) << "the view shows the part whole";
  EXPECT_GE(wy + wh, 30);
  EXPECT_LT(ww, 200) << "and fills the view with it";
  guiSession* session = sessionMgr::GetCurrSession();
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(std::u16string(session->GetCurrentSysMessage()), u"40 x 30");
}

// Choosing a part of another model in the models tree (models mode word set)
// fills the material and thickness boxes from that model.
TEST_F(Panes, ChoosingAModelFillsTheMaterialAndThicknessBoxes) {
  std::filesystem::create_directories(bk::path8(get_global_path(VXF_MODELS)));
  VexoModel m;
  // A and C differ in the case of their material alone and share the thickness 10, so three parts
  // give two materials and two thicknesses.
  for (auto [n, mat, t] : {std::tuple{u"A", u"ST37", 10.0f}, {u"B", u"AL", 2.5f}, {u"C", u"st37", 10.0f}}) {
    auto q = std::make_unique<ModelPart>();
    q->setPartName(n);
    q->setPartMaterial(mat);
    q->setPartThickness(t);
    q->setPartQuantity(1);
    m.parts.push_back(std::move(q));
  }
  ASSERT_TRUE(partkit::write_file(bk::global_name(u"MIX.mod", VXF_MODELS), m));
  write_model(u"ONE.mod", {u"X"});
  // Both bars and their boxes are made first, since the service fills boxes that already exist.
  ASSERT_EQ(gui_bar_selector(5101, kModelBarMaterial, 101013, 2, 1, -1), kModelBarMaterial);
  ASSERT_EQ(gui_bar_add_box(kModelBarMaterial, 101013, -1, 150, 101013, -1, u"", nullptr), 1);
  ASSERT_EQ(gui_bar_selector(5101, kModelBarThickness, 101014, 2, kModelBarMaterial, -1), kModelBarThickness);
  ASSERT_EQ(gui_bar_add_box(kModelBarThickness, 101014, -1, 70, 101014, -1, u"", nullptr), 1);
  // Looks for the bar among the dialog bars and then among the tool bars. A bar found in neither
  // gives an empty list, which fails the comparisons because they expect at least the star.
  auto box = [](int bar) {
    GuiToolBar* b = sessionMgr::GetDialogBarById(bar);
    if (!b) b = sessionMgr::GetToolBarById(bar);
    return b ? b->comboStrings() : std::vector<std::u16string>{};
  };
  Units mm(1);
  int models_tree = 1;
  // MIX comes a second time after ONE, which shows that the boxes are filled anew and keep nothing
  // of the model before.
  for (const QString model : {QStringLiteral("MIX"), QStringLiteral("ONE"), QStringLiteral("MIX")}) {
    // All models listed, then the mode word set as the module has it.
    tree.setModelsMode(0);
    tree.FillModels(1);
    ASSERT_EQ(tree.tree()->topLevelItemCount(), 2);
    tree.setModelsMode(1);
    QTreeWidgetItem* top = tree.tree()->topLevelItem(0);
    // The order of the two models in the tree is not relied on: if the first is not the wanted
    // one, the second is taken and its name checked.
    if (top->text(0) != model) top = tree.tree()->topLevelItem(1);
    ASSERT_EQ(top->text(0), model);
    tree.tree()->setCurrentItem(top->child(0));
    ASSERT_EQ(call_pane_service(5, &models_tree), 1);
    if (model == QStringLiteral("MIX")) {
      EXPECT_EQ(box(kModelBarMaterial), (std::vector<std::u16string>{u"*", u"AL", u"ST37"}));
      // The thicknesses are in order of their value. Sorted as text, 10 would come before 2.5.
      EXPECT_EQ(box(kModelBarThickness), (std::vector<std::u16string>{u"*", u"2.5", u"10"}));
      EXPECT_EQ(gui_bar_ex_get_combo_sel1(kModelBarMaterial), 0) << "two materials: any";
    } else {
      EXPECT_EQ(box(kModelBarMaterial), (std::vector<std::u16string>{u"*", u"ST37"}));
      EXPECT_EQ(box(kModelBarThickness), (std::vector<std::u16string>{u"*", u"12.5"}));
      // Entry 0 is the star, so the single material stands at 1.
      EXPECT_EQ(gui_bar_ex_get_combo_sel1(kModelBarMaterial), 1) << "the one material is chosen";
      EXPECT_EQ(gui_bar_ex_get_combo_sel1(kModelBarThickness), 1);
    }
  }
  model_free();
  // Without a model the answer is 0 and the star alone is left; the materials of the last model
  // are gone from the box.
  EXPECT_EQ(FillModMaterial(), 0);
  EXPECT_EQ(box(kModelBarMaterial), (std::vector<std::u16string>{u"*"}));
}

}  // namespace
