/*
 * Drives the program's main frame in-process and reads back what its menus, bars, splitter, status
 * bar and core report. The Frame cases share one frame, made on first use, so the current module,
 * the check marks and the bars outlive a case; a case that changes them puts them back at its end.
 * Some cases call the core and then look at the Qt widgets, others act on a widget and ask the
 * core what arrived. The Startup cases check the unit question, the lock on a workspace and the
 * recent file list. The case order counts in one place: the splitter case needs a process in which
 * no module but Start has run.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QListWidget>
#include <QToolBar>
#include <QMenuBar>
#include <QTreeWidget>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <set>

#include "corekit.h"
#include "lessonkit.h"
#include "viewkit.h"
#include "listlistview.h"
#include "mainfrm.h"
#include "partkit.h"
#include "menus.h"
#include "prefkit.h"
#include "scripts.h"
#include "shell.h"
#include "splitter.h"
#include "statusbar.h"
#include "testapp.h"
#include "tlviewview.h"
#include "vexoapp.h"
#include "vexomenu.h"
#include "vexodlg.h"
#include "vexoview.h"

// The font library keeps a cache for the whole run; with the leak checker of
// sanitizer builds it is not counted as a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }

namespace {

PlainModule g_plain;  // only becomes current, to leave the Start module

// Runs the callback registered for the id, which makes that module current, and then starts the
// module. For APP_NEST the callback is the one set in frame(), so g_plain takes the place of the
// real Nest module.
void enter(int id) {
  krn_do_app_cb(id);
  krn_app_start(id);
}

// One frame for the whole program, made the way start-up makes it.
CMainFrame* frame() {
  // The static is initialised by calling the lambda, so the frame is built and the Nest callback
  // replaced just once, however many cases ask for the frame.
  static CMainFrame* f = [] {
    CMainFrame* fr = test_frame();
    krn_add_app_cb(APP_NEST, [] { changeCurApp(&g_plain); });
    return fr;
  }();
  return f;
}

// A column counts as shown when the splitter does not hold it as hidden and its widget is really
// visible. Qt reports a widget as visible only while its parents are shown too, so the frame must
// be on screen for this to return anything.
std::set<int> shown_columns(CSplitterWndEx* s) {
  std::set<int> r;
  for (int c = 0; c < 3; ++c)
    if (!s->IsColumnHidden(c) && s->widget(c)->isVisible()) r.insert(c);
  return r;
}

// Puts a one-byte file into a program folder, making the folder first. That is enough where just a
// file's name is listed; a case that needs the parts of a model has to write a real one.
void touch(int folder, const char* name) {
  std::filesystem::path p = std::filesystem::path(bk::path8(get_global_path(folder))) / name;
  std::filesystem::create_directories(p.parent_path());
  vxtest::write_bytes(p.string(), "x");
}

}  // namespace

// Compares the main menu as flat rows of key and text. A key "#1" is a menu of the bar, "#4.0" a
// submenu inside menu 4, and a bare number the command id of an item.
TEST(Frame, MainMenuItemsAndIds) {
  CMainFrame* f = frame();
  f->OnReplaceMenu(0, 1);
  using Rows = std::vector<std::pair<std::u16string, std::u16string>>;
  // The comparison covers the order as well as the texts: Order printing (2122) has to stand
  // before Directions (2121), although its id is higher.
  Rows expected{{u"#0", u"File"},      {u"11251", u"Config"},       {u"11252", u"Tutor"},
                {u"11262", u"Script Events"}, {u"2101", u"Exit"},
                {u"#1", u"Module"},    {u"2102", u"Start"},         {u"2103", u"Geometry"},
                {u"2104", u"Dimension"}, {u"2105", u"Model"},
                {u"2106", u"Order"},   {u"2107", u"Nest"},          {u"2108", u"Cut"},      {u"2109", u"NC"},
                {u"2110", u"Print"},   {u"2111", u"Plates"},        {u"2112", u"Geocut"},   {u"2113", u"User"},
                {u"2114", u"Post"},    {u"2115", u"Autord"},        {u"2116", u"Query"},    {u"2117", u"Info"},
                {u"2118", u"Bevel"},   {u"2119", u"Tubes"},         {u"2122", u"Order printing"},
                {u"2121", u"Directions"},
                {u"#2", u"&View"},     {u"59392", u"&Toolbar"},     {u"59393", u"&Status Bar"},
                {u"#3", u"&Help"},     {u"501", u"Log file"},       {u"502", u"Explain\tF1"},
                {u"57664", u"&About Vexo..."},
                {u"#4", u"Preferences"}, {u"#4.0", u"Background color"}, {u"11256", u"White"},
                {u"11257", u"Light Gray"}, {u"#4.1", u"Start Picture"}, {u"11258", u"Parts"},
                {u"11259", u"Sea"},    {u"11260", u"Boat"},         {u"11261", u"Tank"},
                {u"#4.2", u"Mouse Buttons"}, {u"1201", u"Midle for Pan"}, {u"1202", u"Middle for Functions"}};
  EXPECT_EQ(f->menu().Rows(), expected);
  EXPECT_EQ(f->menu().GetMenu(), nullptr) << "the window owns the menu";
  EXPECT_EQ(f->menu().GetMenuId(), 100);

  // Every menu of a module index exists, and each of its rows has its text
  // in the menu language file.
  for (unsigned i = 0; i < VX_MENU_TABLE_SIZE; ++i) {
    int id = vx_menu_of_index(i);
    // Index entries without a menu give 0, and 5273 is an id in the table for which no menu
    // exists, as checked after the loop. LoadMenu would fail the case on either.
    if (id == 0 || id == 5273) continue;
    VexoMenu m;
    ASSERT_TRUE(m.LoadMenu(id)) << i;
    for (const auto& [key, text] : m.Rows()) {
      std::u16string t;
      EXPECT_TRUE(krn::menu_texts().text(bk::format("$$MENU %d", id), key, t)) << id << " " << bk::to_utf8(key);
    }
  }
  EXPECT_FALSE(VexoMenu::HasMenu(5273));
  // The Bevel module's menu reaches the spline commands of its graph.
  VexoMenu bevel;
  // A menu index is the module's id less 2102, the id of Start. Bevel is 2118 in the Module menu,
  // so its index is 16.
  ASSERT_TRUE(bevel.LoadMenu(vx_menu_of_index(APP_BEVEL - 2102)));
  EXPECT_NE(bevel.FindAction(9013), nullptr) << "End Spline";
  EXPECT_NE(bevel.FindAction(9014), nullptr) << "Edit Spline";
}

// The script host from the program: the shipped definitions in a new
// Scripts folder, their events listed and run with the current order's
// values, and File > Script Events running one.
TEST(Frame, ScriptEventsRunTheShippedDefinitions) {
  CMainFrame* f = frame();
  namespace fs = std::filesystem;
  const fs::path dir = bk::path8(vxscripts::folder());
  // With the folder gone, the files found below can only have been put there by the call that
  // follows, not left over from an earlier run.
  fs::remove_all(dir);
  // The reload is tried only when start returns false; one of the two has to succeed.
  ASSERT_TRUE(vxscripts::start() || vxscripts::reload());
  EXPECT_TRUE(fs::exists(dir / "SAMPLE.TCL"));
  EXPECT_EQ(vxscripts::events(), (std::vector<std::u16string>{u"order_summary", u"plate_mass"}));
  std::u16string r;
  // A blank order name stands for no current order. The length passed counts the closing zero, so
  // one blank gives 2, and "FLANGES" further down gives 7 + 1 = 8.
  utl_set_ai_char("GEN1", u" ", 2);
  EXPECT_EQ(vxscripts::run(u"order_summary", &r), 0);
  EXPECT_EQ(r.rfind(u"There is no current order", 0), 0u) << vxtest::u8(r);
  const std::pair<const char*, const char16_t*> job[] = {{"GEN1", u"FLANGES"}, {"GEN3", u"S355"}, {"GEN6", u"PLASMA-2"}};
  for (const auto& [key, text] : job) utl_set_ai_char(key, text, int(std::u16string(text).size()) + 1);
  utl_set_ai_float("GEN14", 12.5);
  utl_set_ai_float("GEN15", 3000);
  utl_set_ai_float("GEN16", 1500);
  EXPECT_EQ(vxscripts::run(u"order_summary", &r), 0);
  EXPECT_EQ(r, u"Order FLANGES: S355, 12.5 mm, machine PLASMA-2");
  const fs::path info = fs::path(bk::path8(get_global_path(VXF_LISTINGS))) / "ctcl_information.out";
  // Removed first, so that the text looked for below must come from the event run by the dialog.
  fs::remove(info);
  vxw::DialogScript::clear();
  // The answers are queued before the command because the dialog takes them while the command
  // runs. Row 1 counts from zero, so it selects plate_mass, the second event listed above; nothing
  // left pending means the dialog did open and used them.
  vxw::DialogScript::push({vxscripts::kScriptEventsDialog, {{1001, QStringLiteral("select 1")}, {1002, QStringLiteral("click")}}, false});
  EXPECT_TRUE(f->doCommand(vxscripts::kScriptEventsCommand, nullptr, 0));
  EXPECT_EQ(vxw::DialogScript::pending(), 0u);
  // The sizes come from GEN14 to GEN16: 3 m x 1.5 m x 0.0125 m is 0.05625 cubic metres, which at
  // 7850 kg per cubic metre is 441.56 kg, printed as 441.6.
  EXPECT_NE(vxtest::read_bytes(info.string()).find("Plate 3000 x 1500 x 12.5 mm: 441.6 kg"), std::string::npos);
  vxscripts::stop();
}

// The Module menu of every module and the module bar list the same
// modules in the same order, Order printing among them.
TEST(Frame, ModuleMenuAndModuleBarAgree) {
  CMainFrame* f = frame();
  std::vector<int> bar;
  GuiToolBar* modules = sessionMgr::GetToolBarById(1);
  ASSERT_NE(modules, nullptr);
  // Separators and hidden buttons are left out, as the menu rows have no counterpart for them.
  for (const GuiBarItem& it : modules->items())
    if (it.type == GuiBarItem::Button && !it.hidden) bar.push_back(it.id);
  EXPECT_NE(std::find(bar.begin(), bar.end(), int(APP_PRINTORD)), bar.end());
  for (unsigned i = 0; i < VX_MENU_TABLE_SIZE; ++i) {
    const int id = vx_menu_of_index(i);
    if (id == 0 || id == 5273) continue;
    VexoMenu m;
    ASSERT_TRUE(m.LoadMenu(id)) << i;
    std::vector<int> menu;
    bool in_module = false;
    for (const auto& [key, text] : m.Rows()) {
      // Each heading row switches collecting on or off: "#1" with the text Module turns it on, the
      // ids after it are gathered, and the next heading, such as "#2" for View, turns it off.
      // Heading keys never reach stoi, which would throw on them.
      if (key[0] == u'#') {
        in_module = text == u"Module";
        continue;
      }
      if (in_module) menu.push_back(std::stoi(bk::to_utf8(key)));
    }
    EXPECT_EQ(menu, bar) << "menu " << id;
  }
  (void)f;
}

TEST(Frame, CreationRegistersTheShellWithTheCore) {
  frame();
  EXPECT_EQ(krn_get_app_count(), 21);
  // The frame is shared, so this also relies on the cases run before it having gone back to Start.
  EXPECT_EQ(get_module(), APP_START) << "start-up ends in the Start module";
  for (int i = 0; i < 20; ++i) EXPECT_NE(JournApiGetHook(i), nullptr) << i;
  // Hooks are kept under one general function type, so the drawing functions have to be cast to it
  // before their addresses can be compared.
  EXPECT_EQ(JournApiGetHook(7), reinterpret_cast<JournHook>(&cg_findwf));
  EXPECT_EQ(JournApiGetHook(8), reinterpret_cast<JournHook>(&cg_scrnxyf));
  EXPECT_NE(utl_get_cb_item(202), nullptr);
  EXPECT_NE(utl_get_cb_item(203), nullptr);
  EXPECT_EQ(krn::screen_host(), frame());
}

TEST(Frame, MenuReplacementWithoutAMenuChangesNothing) {
  CMainFrame* f = frame();
  // Starts from the Start layout with its three columns, which the loop then expects to find
  // untouched.
  f->OnReplaceMenu(0, 0);
  QMenuBar* bar = f->menuBar();
  auto rows = f->menu().Rows();
  QList<int> sizes = f->getSplitter()->sizes();
  // These indexes have no menu to load. The last is larger than a signed int can hold, so it also
  // covers an unsigned index far past the end of the table.
  for (unsigned index : {17u, 19u, 21u, 22u, 4000000000u}) {
    f->OnReplaceMenu(index, 0);
    EXPECT_EQ(f->menuBar(), bar) << index;
    EXPECT_EQ(f->menu().Rows(), rows) << index;
    EXPECT_EQ(f->getSplitter()->sizes(), sizes) << index;
    EXPECT_EQ(shown_columns(f->getSplitter()), (std::set<int>{0, 1, 2})) << index;
  }
  // The service takes the index by address and answers 0 when there is no menu to put in place.
  int bad = 21;
  EXPECT_EQ(SvcReplaceMenu(&bad), 0);
  EXPECT_EQ(f->menuBar(), bar);
  f->OnReplaceMenu(5, 1);
  // A replaced menu comes with a new menu bar. The old pointer is only compared here and must not
  // be followed any more.
  EXPECT_NE(f->menuBar(), bar);
  EXPECT_EQ(f->menu().GetMenuId(), 5281);
  EXPECT_EQ(shown_columns(f->getSplitter()), (std::set<int>{0, 1, 2})) << "layout kept";
  f->OnReplaceMenu(0, 1);
}

TEST(Frame, MenuCheckMarksShowOnTheMenuAndFollowTheCore) {
  CMainFrame* f = frame();
  f->OnReplaceMenu(0, 1);
  mbm_check_menu_item(1201, 1);  // "Midle for Pan"
  // This action belongs to the menu now in place. It serves until the next OnReplaceMenu, after
  // which the actions are looked up afresh.
  QAction* pan = f->menu().FindAction(1201);
  ASSERT_NE(pan, nullptr);
  EXPECT_TRUE(pan->isCheckable());
  EXPECT_TRUE(pan->isChecked());
  mbm_check_menu_item(1201, 0);
  EXPECT_FALSE(pan->isChecked());
  // A menu built again shows the marks the core holds.
  mbm_check_menu_item(1202, 1);
  f->OnReplaceMenu(0, 1);
  QAction* fun = f->menu().FindAction(1202);
  ASSERT_NE(fun, nullptr);
  EXPECT_TRUE(fun->isChecked());
  EXPECT_FALSE(f->menu().FindAction(1201)->isChecked());
  // The core keeps the mark beyond the life of a menu, so it is cleared here for the cases that
  // follow.
  mbm_check_menu_item(1202, 0);
}

TEST(Frame, BarBoxesBecomeWidgets) {
  CMainFrame* f = frame();
  ASSERT_EQ(gui_bar_selector(5101, 29, 101002, 2, 1, -1), 29);
  ASSERT_EQ(gui_bar_add_box(29, 101002, -1, 150, 101002, -1, u"ST37", nullptr), 1);
  ASSERT_EQ(gui_toolbar_ex(101000, 2370, 101000, 26, 5052, 2, 25, 10421, 10427, 0, 0, 3, 120, nullptr), 26);
  // The text is given to the core before the events run and the widget is looked for; the box must
  // show it all the same.
  gui_bar_combo_typed(26, u"PART7");
  QCoreApplication::processEvents();
  QToolBar* tb = f->toolBar(29);
  ASSERT_NE(tb, nullptr);
  // A box is found by the name "box" followed by the id of its bar.
  auto* box = tb->findChild<QComboBox*>(QStringLiteral("box29"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->count(), 1);
  EXPECT_FALSE(box->isEditable());
  EXPECT_GE(box->minimumWidth(), 150);
  bool labelled = false;
  // One label with the message text is enough, so the results are gathered with "or" over the
  // labels of the bar.
  for (QLabel* l : tb->findChildren<QLabel*>()) labelled |= l->text() == QString::fromStdU16String(GetVexoMessage(101002));
  EXPECT_TRUE(labelled) << "the box's label stands before it";
  auto* typed = f->toolBar(26)->findChild<QComboBox*>(QStringLiteral("box26"));
  ASSERT_NE(typed, nullptr);
  EXPECT_TRUE(typed->isEditable());
  EXPECT_EQ(typed->currentText(), QStringLiteral("PART7"));
  // The other direction: the text is changed in the widget alone and then read back through the
  // core.
  typed->setEditText(QStringLiteral("PART8"));
  wchar16 buf[KRN_BOX_TEXT];
  gui_bar_ex_get_combo_sel(buf, 26);
  EXPECT_EQ(std::u16string(buf), u"PART8") << "what the user types reaches the core";
  gui_remove_bar(29);
  gui_remove_bar(26);
  QCoreApplication::processEvents();
}

// A bar button's command runs once the click is over. A command that takes
// its bar away and lets the events run (as a dialog or a worker's wait does)
// deletes the very button it came from; inside the click, the click would go
// on in freed memory.
TEST(Frame, ABarButtonsCommandRunsOnceItsClickIsOver) {
  CMainFrame* f = frame();
  // The command is a lambda without captures, so what it reports has to live in statics. They
  // outlast the case and are therefore set again just before the click.
  static bool click_over = false;
  static int runs = 0, inside_click = 0;
  mbm_add_item_to_table(10421, [](int) {
    ++runs;
    inside_click += click_over ? 0 : 1;
    gui_remove_bar(26);
    // Lets the removal of the bar reach the widgets while the command is still running, which is
    // the situation this case is about.
    for (int i = 0; i < 3; ++i) krn_pump_events(0);
    return 1;
  });
  ASSERT_EQ(gui_toolbar_ex(101000, 2370, 101000, 26, 5052, 2, 25, 10421, 10427, 0, 0, 5, 0, nullptr), 26);
  QCoreApplication::processEvents();
  QToolBar* tb = f->toolBar(26);
  ASSERT_NE(tb, nullptr);
  // QPointer turns null by itself when the widget is destroyed, so the last check can ask for the
  // button without touching deleted memory.
  QPointer<QWidget> button;
  for (QAction* a : tb->actions())
    if (a->data().toInt() == 10421) button = tb->widgetForAction(a);
  ASSERT_FALSE(button.isNull());
  click_over = false;
  runs = inside_click = 0;
  QTest::mouseClick(button, Qt::LeftButton);
  // Set only after mouseClick has returned. A command run from within the click would still see
  // false and be counted in inside_click.
  click_over = true;
  QTest::qWaitFor([] { return runs > 0; });
  // Objects given to deleteLater may still be waiting when the wait ends; this deletes them now,
  // so that the checks see the final state.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(inside_click, 0) << "the command ran inside the button's click";
  EXPECT_EQ(f->toolBar(26), nullptr);
  EXPECT_TRUE(button.isNull()) << "the bar went, and its button with it";
}

TEST(Frame, SplitterLayoutOfEveryModuleIndex) {
  CMainFrame* f = frame();
  CSplitterWndEx* s = f->getSplitter();
  // The widths below are worked out from W. With 1200 the Start layout is 300, 600 and the
  // remaining 300 less two handles; a layout of two columns has one handle to take off.
  const int W = f->width(), hw = s->handleWidth();
  ASSERT_EQ(W, 1200);
  // Only these files: the sample model a new workspace holds goes.
  std::filesystem::remove(bk::path8(bk::global_name(u"SAMPLES.mod", VXF_MODELS)));
  touch(VXF_MODELS, "BRACKET.mod");
  touch(VXF_ORDERS, "JOB1.ORD");

  // The Start layout fills the side lists only while no module ran yet.
  ASSERT_EQ(krn_get_last_application_id(), 0);
  f->SetSplitterColumns(0);
  EXPECT_EQ(f->leftList()->rowCount(), 1);
  EXPECT_EQ(f->rightList()->rowCount(), 1);
  enter(APP_NEST);
  enter(APP_START);
  ASSERT_EQ(krn_get_last_application_id(), APP_NEST);
  f->SetSplitterColumns(0);
  EXPECT_EQ(f->leftList()->rowCount(), 0) << "later entries of Start only clear the lists";
  EXPECT_EQ(f->rightList()->rowCount(), 0);

  struct Layout {
    std::set<int> columns;
    QList<int> sizes;
    QWidget* column0;
  };
  const Layout start{{0, 1, 2}, {W / 4, W / 2, W - W / 4 - W / 2 - 2 * hw}, f->leftList()};
  const Layout tree{{0, 1}, {W / 2, W - W / 2 - hw, 0}, f->treeView()};
  const Layout list{{0, 1}, {W / 2, W - W / 2 - hw, 0}, f->leftList()};
  const Layout alone{{1}, {0, W, 0}, nullptr};
  for (int index = 0; index < 22; ++index) {
    // The index is the module's id less 2102: 0 is Start, 3 Model, 4 Order, 9 Plates, 13 Autord
    // and 14 Query. The other sixteen show the drawing alone.
    const Layout& want = index == 0 || index == 13 ? start
                         : index == 3 || index == 4 ? tree
                         : index == 9 || index == 14 ? list
                                                     : alone;
    f->SetSplitterColumns(index);
    EXPECT_EQ(shown_columns(s), want.columns) << index;
    QList<int> got = s->sizes();
    // Only the shown columns are measured. The drawing is column 1 in all four layouts, which is
    // why it has to be the active pane for each index.
    for (int c : want.columns) EXPECT_EQ(got[c], want.sizes[c]) << index << " column " << c;
    if (want.column0) {
      EXPECT_EQ(s->GetPane(0, 0), want.column0) << index;
    }
    EXPECT_EQ(f->activeColumn(), 1) << index;
    EXPECT_EQ(s->GetActivePane(), f->drawingView()) << index;
  }
  // A model file of one part, listed when the tree shows all models.
  {
    // Takes the place of the one-byte BRACKET.mod written above, which has no parts to read.
    VexoModel m;
    m.parts.push_back(std::make_unique<ModelPart>());
    m.parts.back()->setPartName(u"GUSSET");
    ASSERT_TRUE(partkit::write_file(bk::global_name(u"BRACKET.mod", VXF_MODELS), m));
  }
  f->treeView()->setModelsMode(0);
  f->SetSplitterColumns(3);
  EXPECT_EQ(f->treeView()->tree()->topLevelItemCount(), 1) << "the Model layout lists the models";
  f->treeView()->setModelsMode(1);
  f->SetSplitterColumns(4);
  EXPECT_EQ(f->treeView()->kind(), 0) << "the Order layout lists the orders";

  // Widths only: the views and hidden columns stay.
  f->SetSplitterColumns(5);
  // A quarter of the new width, 1000 / 4 = 250, becomes the ideal width of column 0, although
  // layout 5 hides that column. The ideal width is a stored figure and not the size on screen.
  f->OnSizing(1000);
  int ideal, min;
  s->GetColumnInfo(0, ideal, min);
  EXPECT_EQ(ideal, 250);
  EXPECT_EQ(min, 10);
  EXPECT_EQ(shown_columns(s), (std::set<int>{1})) << "dragging the border keeps hidden columns hidden";
  ASSERT_EQ(get_module(), APP_START);
  // The width depends on the current module and not on the last layout: Start gives the drawing
  // half the frame, 600, and Nest gives it all 1200.
  f->SetSplitterColumnsWidth();
  s->GetColumnInfo(1, ideal, min);
  EXPECT_EQ(ideal, W / 2);
  enter(APP_NEST);
  f->SetSplitterColumnsWidth();
  s->GetColumnInfo(1, ideal, min);
  EXPECT_EQ(ideal, W);
  EXPECT_EQ(s->sizes()[1], W);
  enter(APP_START);
  f->SetSplitterColumns(0);
}

TEST(Frame, StatusPanesPromptsAndTips) {
  CMainFrame* f = frame();
  CColoredStatusBar* bar = f->statusBarEx();
  const int ids[] = {0, 9006, 9001, 9002, 9003, 9004, 9005};
  ASSERT_EQ(bar->paneCount(), 7);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(bar->paneId(i), ids[i]);
  krn_set_start_settings();
  // The button texts are set before the panes are initialised and must still stand in them
  // afterwards.
  gui_buttons(u"1: Select", u"", u"3: End");
  f->InitStatusBarInd();
  EXPECT_EQ(bar->paneText(0).toStdU16String(), GetVexoMessage(2370));
  EXPECT_EQ(bar->paneText(2), "1: Select");
  EXPECT_EQ(bar->paneText(5), "    ");

  ASSERT_EQ(get_module(), APP_START);
  // The same table is used twice. In Start a known id is reported as handled but leaves pane 0
  // alone; in Nest the pane takes the text in the last field. Ids without a text leave it as it
  // was in both.
  struct Prompt {
    int id;
    bool handled;
    const char* pane0;  // in a module other than Start
  } prompts[] = {
      {0, false, "before"},
      {APP_NEST, true, "Nest the parts of the order on its plate"},  // the core's tool tip, first line
      {59393, true, "Show or hide the status bar"},                  // the string table
      {57344, true, "Vexo,V5"},                                      // no second line: the whole text
      {4242, false, "before"},
  };
  for (const Prompt& p : prompts) {
    // Written anew for each id, so that a text left by the id before cannot pass for a result.
    bar->setPaneText(0, "before");
    EXPECT_EQ(f->OnSetMessageString(p.id), p.handled) << p.id;
    EXPECT_EQ(bar->paneText(0), "before") << "the Start module keeps its message";
  }
  gui_sys_message(u"Geometry");
  EXPECT_EQ(bar->paneText(1), "Geometry");
  // Start is already the current module, and the switch still clears the second pane.
  ASSERT_EQ(SwitchModule(APP_START), 1);
  EXPECT_EQ(bar->paneText(1), "") << "the module left takes its second pane's text with it";
  enter(APP_NEST);
  for (const Prompt& p : prompts) {
    bar->setPaneText(0, "before");
    EXPECT_EQ(f->OnSetMessageString(p.id), p.handled) << p.id;
    EXPECT_EQ(bar->paneText(0), p.pane0) << p.id;
  }
  // The last id asked was 4242, but an id that is not handled does not replace the one remembered.
  EXPECT_EQ(f->lastMessageId(), 57344);
  enter(APP_START);

  // Id 0 differs from the prompts: for a tip it counts as handled, with an empty text, while the
  // unknown 4242 does not.
  struct Tip {
    int id;
    bool handled;
    const char* tip;
  } tips[] = {{0, true, ""}, {APP_NEST, true, "Nest"}, {59393, true, "Toggle Status Bar"}, {57344, true, "Vexo,V5"},
              {4242, false, ""}};
  for (const Tip& t : tips) {
    QString tip;
    EXPECT_EQ(f->OnToolTipText(t.id, tip), t.handled) << t.id;
    EXPECT_EQ(tip, t.tip) << t.id;
  }
  // While texts are captured, the core's translated tips are not asked.
  set_write_flag(1);
  QString tip;
  EXPECT_FALSE(f->OnToolTipText(APP_NEST, tip));
  set_write_flag(0);

  // A tip is at most 80 characters.
  std::string file = vxtest::workspace() + "/MENU_LONG.VXO";
  // The doubled backslash writes a backslash and an n into the file, not a line break. That pair
  // divides the prompt from the tip, so the tip has 100 characters and is cut to 80.
  vxtest::write_bytes(file, "$$BUTTONS\r\n20261216\t 4243\t prompt\\n" + std::string(100, 'x') + "\r\n");
  krn::load_menu_texts(bk::from_utf8(file));
  EXPECT_TRUE(f->OnToolTipText(4243, tip));
  EXPECT_EQ(tip, QString(80, 'x'));
  krn::reload_menu_texts();
}

TEST(Startup, FirstSettingsRunOnceWhenNoUnitSystemWasChosen) {
  CMainFrame* f = frame();
  user_defaults();
  // A negative value means that no unit system was chosen yet; only then does ApplyStartSettings
  // ask. The answer 0 queued below is stored as the unit, so the second call finds nothing left to
  // ask.
  ASSERT_LT(get_UserMilim(), 0);
  vxtest::host().shown.clear();
  vxtest::host().answers = {0};
  CVexoApp::ApplyStartSettings(f);
  EXPECT_EQ(get_UserMilim(), 0) << "the user chose inches";
  EXPECT_EQ(vxtest::host().shown.size(), 1u);
  CVexoApp::ApplyStartSettings(f);
  EXPECT_EQ(vxtest::host().shown.size(), 1u) << "asked only once";
}

TEST(Startup, SingleInstanceAndRecentFiles) {
  test_app();
  // One workspace is opened once; another workspace opens beside it, and a
  // second name of the first workspace's folder is still that workspace.
  QTemporaryDir dir;
  const QString one = dir.path() + "/one", two = dir.path() + "/two", alias = dir.path() + "/alias";
  ASSERT_TRUE(QDir().mkpath(one));
  ASSERT_TRUE(QFile::link(one, alias));
  // Four objects stand for four starts of the program. A refused one holds nothing and may try
  // again, as b does once a has let go.
  SingleInstance a, b, c, d;
  EXPECT_EQ(a.acquire("Vexo,V5 test", one), 1);
  EXPECT_EQ(b.acquire("Vexo,V5 test", one), 0);
  EXPECT_EQ(c.acquire("Vexo,V5 test", two), 1) << "another workspace is not blocked";
  EXPECT_EQ(d.acquire("Vexo,V5 test", alias), 0) << "a link to the open workspace is the open workspace";
  a.release();
  EXPECT_EQ(b.acquire("Vexo,V5 test", one), 1);
  b.release();
  c.release();

  RecentFiles r;
  // The newest comes first, a name added again moves up instead of appearing twice, and four are
  // kept. After the second a.ord the list is a, c, b; d and e go in front, and b drops off the
  // end.
  for (const char* p : {"a.ord", "b.ord", "c.ord", "a.ord", "d.ord", "e.ord"}) r.add(p);
  EXPECT_EQ(r.files(), (QStringList{"e.ord", "d.ord", "a.ord", "c.ord"}));
  r.save();
  // A second object, so the list can only come from what save stored.
  RecentFiles back;
  back.load();
  EXPECT_EQ(back.files(), r.files());
}
