// Module switching, the command core, the command entry and the service
// table, on the program's frame.
#include <gtest/gtest.h>

#include <QAction>
#include <QTableWidget>
#include <QMenuBar>
#include <QToolBar>
#include <string>

#include "corekit.h"
#include "lessonkit.h"
#include "listlistview.h"
#include "mainfrm.h"
#include "ordflat.h"
#include "shell.h"
#include "testapp.h"
#include "vexomenu.h"

namespace {

// A module that stays when entered and notes whether an order was loaded
// when it was left.
class StayModule : public PlainModule {
 public:
  // Notes the order before the base class does its part of the exit. A value of 1 means the order
  // was still loaded, 0 that it was already gone, and -1 that the module was never left.
  int appExit(int* next) override {
    order_at_exit = ord_is_order();
    return PlainModule::appExit(next);
  }
  int order_at_exit = -1;
};
// One object for each module, so that a switch between two of them is a real change of module and
// g_cut keeps its own note.
StayModule g_geo, g_dim, g_nc, g_cut;

// The frame, with modules that stay in place of some that are not built.
CMainFrame* frame() {
  CMainFrame* f = test_frame();
  krn_add_app_cb(APP_GEOMETRY, [] { changeCurApp(&g_geo); });
  krn_add_app_cb(APP_DIMENSION, [] { changeCurApp(&g_dim); });
  krn_add_app_cb(APP_NC, [] { changeCurApp(&g_nc); });
  krn_add_app_cb(APP_CUT, [] { changeCurApp(&g_cut); });
  // Messages shown during an earlier case must not count for the next one.
  vxtest::host().shown.clear();
  return f;
}

std::u16string app_file() {
  wchar16 buf[VX_MAX_PATH];
  GET_APP_FILE(buf, VX_MAX_PATH);
  return buf;
}

// Passes over actions that open a submenu, so that triggering the result runs a command. The
// action belongs to the widget: after a switch has replaced the menu bar it has to be looked up
// again.
QAction* find_action(QWidget* w, int id) {
  for (QAction* a : w->findChildren<QAction*>())
    if (a->data().toInt() == id && !a->menu()) return a;
  return nullptr;
}

// Takes the frame's place as screen host, so that Exit is counted and the test's own window stays
// open.
struct CloseHost : krn::ScreenHost {
  int closes = 0;
  void closeFrame() override { ++closes; }
};

}  // namespace

TEST(Switch, ApplicationFileTubeFlagAndUnknownIds) {
  frame();
  ASSERT_EQ(SwitchModule(APP_GEOMETRY), 1);
  SET_APP_FILE(u"part.geo");
  // The flag is set again before the switch to NC because the switches before it have cleared it;
  // otherwise the check after NC would prove nothing.
  n_set_tub_flag(1);
  ASSERT_EQ(SwitchModule(APP_DIMENSION), 1);
  EXPECT_EQ(app_file(), u"part.geo") << "Geometry to Dimension keeps the application file";
  EXPECT_EQ(n_get_tub_flag(), 0) << "every switch but NC clears the tube flag";
  ASSERT_EQ(SwitchModule(APP_GEOMETRY), 1);
  EXPECT_EQ(app_file(), u"part.geo") << "and back";
  n_set_tub_flag(1);
  ASSERT_EQ(SwitchModule(APP_NC), 1);
  EXPECT_EQ(n_get_tub_flag(), 1) << "NC keeps the tube flag";
  EXPECT_EQ(app_file(), u"") << "any other switch resets the application file";
  // These ids are refused with 0 and the module stays. Exit is among them: it is a matter for
  // RunCommand, which answers 1 to it.
  for (int id : {int(APP_EXIT), int(APP_NOMODULE), 2200, 0, -5}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(SwitchModule(id), 0);
    EXPECT_EQ(get_module(), APP_NC);
  }
  // A result of 1 says that the request was dealt with, not that the module changed. Who needs to
  // know that has to ask get_module as well.
  EXPECT_EQ(SwitchModule(APP_TUBES), 1) << "the Tubes module is not there: nothing happens";
  EXPECT_EQ(get_module(), APP_NC);
  EXPECT_EQ(SwitchModule(APP_DIRECTIONS), 1);
  EXPECT_EQ(get_module(), APP_NC);
}

// Dimension, Query, Info and Tubes are not part of this program: their
// buttons say so in plain words and the user stays in the module in use.
TEST(Switch, ModulesOutsideTheProgramSaySoAndTheUserStays) {
  frame();
  ASSERT_EQ(SwitchModule(APP_CUT), 1);
  // Dimension is missing from this list because frame() has put a module that stays in its place,
  // so here it can be entered.
  for (auto [id, name] : {std::pair{APP_QUERY, u"Query"}, std::pair{APP_INFO, u"Info"}, std::pair{APP_TUBES, u"Tubes"}}) {
    vxtest::host().shown.clear();
    EXPECT_EQ(SwitchModule(id), 1);
    EXPECT_TRUE(vxtest::host().saw(std::u16string(u"The ") + name + u" module is not part of this program.")) << id;
    EXPECT_EQ(get_module(), APP_CUT) << id;
  }
  // Shapes enters the geometry module, which says that its shapes library
  // cannot be loaded.
  vxtest::host().shown.clear();
  EXPECT_EQ(SwitchModule(APP_SHAPES), 1);
  EXPECT_EQ(get_module(), APP_SHAPES);
  EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(9681)));
}

TEST(Switch, GeocutIsEnteredWithItsMenu) {
  CMainFrame* f = frame();
  ASSERT_EQ(SwitchModule(APP_GEOCUT), 1);
  EXPECT_EQ(get_module(), APP_GEOCUT);
  EXPECT_EQ(f->menu().GetMenuId(), 5278);
  ASSERT_EQ(SwitchModule(APP_START), 1);
}

TEST(Switch, StartLeavesTheModuleBeforeTheOrderIsFreed) {
  frame();
  ASSERT_EQ(SwitchModule(APP_CUT), 1);
  std::u16string name = u"ORD1";
  order_init(name.data());
  ASSERT_EQ(ord_is_order(), 1);
  ASSERT_EQ(SwitchModule(APP_START), 1);
  // The order of the two steps is what counts: appExit has to run while the order is still loaded,
  // and only then may it be freed. The other way round, the note would read 0.
  EXPECT_EQ(g_cut.order_at_exit, 1) << "the module could still write its order";
  EXPECT_EQ(ord_is_order(), 0);
  EXPECT_EQ(get_module(), APP_START);
}

TEST(Switch, CommandCoreAnswers) {
  CMainFrame* f = frame();
  EXPECT_EQ(RunCommand({"Command", 0, u"-", APP_CUT, u"-", -1, 0, 0, 0}), 1);
  EXPECT_EQ(get_module(), APP_CUT);
  // The index is the distance from Start, so Start itself has index 0 and the main menu, whose id
  // is 100.
  EXPECT_EQ(f->menu().GetMenuId(), vx_menu_of_index(APP_CUT - APP_START)) << "the module's menu";
  EXPECT_EQ(sessionMgr::GetCurrSession()->menuIndex(), APP_CUT - APP_START);
  EXPECT_EQ(RunCommand({"Command", 0, u"-", 4711, u"-", -1, 0, 0, 0}), 0) << "nobody handles it";
  EXPECT_EQ(RunCommand({"Command", 0, u"-", APP_START, u"-", -1, 0, 0, 0}), 1);
  EXPECT_EQ(f->menu().GetMenuId(), 100) << "the main menu";

  // The host lives only as long as this case, so the frame must be registered again before the end
  // or the core would keep a pointer to a dead object. The checks in between are EXPECTs, which do
  // not leave the function early.
  CloseHost host;
  RegisterInGuiDll(&host, nullptr);
  EXPECT_EQ(RunCommand({"Command", 0, u"-", APP_EXIT, u"-", -1, 0, 0, 0}), 1);
  EXPECT_EQ(host.closes, 1) << "Exit closes the program";
  RegisterInGuiDll(f, f->statusBarEx());
}

TEST(Switch, ServiceTable) {
  frame();
  for (int id = 1; id <= 20; ++id) EXPECT_NE(utl_get_cb_item(id), nullptr) << id;
  for (int id = 100; id <= 120; ++id) EXPECT_NE(utl_get_cb_item(id), nullptr) << id;
  for (int id = 200; id <= 203; ++id) EXPECT_NE(utl_get_cb_item(id), nullptr) << id;
  // The ids next to the three ranges, which shows that the table has no entries just outside them.
  for (int id : {0, 21, 99, 121, 199, 204}) EXPECT_EQ(utl_get_cb_item(id), nullptr) << id;
  // The table hands out plain addresses, so the caller has to know the signature. This service
  // takes the command id through a pointer and returns whether it was handled.
  auto run = reinterpret_cast<int (*)(int*)>(utl_get_cb_item(200));
  int unknown = 4711;
  EXPECT_EQ(run(&unknown), 0) << "no bar holds it";
  int cut = APP_CUT;
  EXPECT_EQ(run(&cut), 1) << "a module changes module through the module bar";
  EXPECT_EQ(get_module(), APP_CUT);
}

TEST(Switch, CommandEntryRecordsInTheJournal) {
  CMainFrame* f = frame();
  // Mode 2 makes the journal record. It is a global setting and goes back to 0 at the end of the
  // case.
  JournApiSetMode(2);
  lk::clear_recorded();
  EXPECT_TRUE(f->doCommand(APP_START, nullptr, 0));
  ASSERT_EQ(lk::recorded().size(), 1u);
  EXPECT_EQ(lk::recorded()[0], "Command 0 2102 0");

  GuiToolBar* bar = sessionMgr::GetToolBarByButton(APP_CUT);
  ASSERT_NE(bar, nullptr);
  // The count of presses goes on through the life of the bar, so only the difference is checked.
  int presses = bar->presses();
  // Set around this single call. The command still runs and the press is counted, but nothing is
  // added to the journal.
  krn_set_auto_run(1);
  EXPECT_TRUE(f->doCommand(APP_CUT, bar, 0));
  krn_set_auto_run(0);
  EXPECT_EQ(get_module(), APP_CUT) << "it runs";
  EXPECT_EQ(lk::recorded().size(), 1u) << "a toolbar command in an automatic run is not recorded";
  EXPECT_EQ(bar->presses(), presses + 1);
  EXPECT_TRUE(f->doCommand(APP_START, bar, 0));
  EXPECT_EQ(lk::recorded().size(), 2u);
  // A command given with a bar is recorded under another word and with the bar's id, here 1 for
  // the module bar; from the menu it was "Command 0".
  EXPECT_EQ(lk::recorded()[1], "Toolbar 1 2102 0");
  f->doCommand(4711, nullptr, 7);
  EXPECT_EQ(lk::recorded().size(), 2u) << "a control notification is not recorded";
  JournApiSetMode(0);
}

TEST(Switch, FrameSwitchesModulesByMenuAndModuleBar) {
  CMainFrame* f = frame();
  ASSERT_EQ(SwitchModule(APP_START), 1);
  QApplication::processEvents();
  QAction* cut = find_action(f->menuBar(), APP_CUT);
  ASSERT_NE(cut, nullptr);
  // A menu command has taken effect when trigger returns. A command from a bar waits for the
  // events, which is why the bar's part below runs them before it checks the module.
  cut->trigger();
  EXPECT_EQ(get_module(), APP_CUT);
  EXPECT_EQ(f->menu().GetMenuId(), vx_menu_of_index(APP_CUT - APP_START));

  // The Cut menu offers Start; the module bar too.
  QAction* start = find_action(f->menuBar(), APP_START);
  ASSERT_NE(start, nullptr);
  start->trigger();
  EXPECT_EQ(get_module(), APP_START);
  QApplication::processEvents();
  QToolBar* bar = f->toolBar(1);
  ASSERT_NE(bar, nullptr);
  QAction* nc = nullptr;
  for (QAction* a : bar->actions())
    if (a->data().toInt() == APP_NC) nc = a;
  ASSERT_NE(nc, nullptr);
  EXPECT_EQ(nc->text(), QStringLiteral("NC"));
  nc->trigger();
  QApplication::processEvents();  // the command runs once the click is over
  EXPECT_EQ(get_module(), APP_NC);
  // The bar is fetched again instead of using the earlier pointer, as the switch may have built
  // its widgets anew.
  for (QAction* a : f->toolBar(1)->actions())
    if (a->data().toInt() == APP_NC) {
      EXPECT_TRUE(a->isChecked()) << "the selector shows the module";
    }
}

TEST(Switch, JournalSwapsTheSessionsHandlers) {
  frame();
  ASSERT_EQ(SwitchModule(APP_START), 1);
  // The hooks come in pairs, 5 and 6 to get and set the move handler, 16 and 17 for the down
  // handler. They are stored under a general type and must be cast to their real signatures before
  // a call.
  auto get_move = reinterpret_cast<void* (*)()>(JournApiGetHook(5));
  auto set_move = reinterpret_cast<void (*)(void*)>(JournApiGetHook(6));
  auto get_down = reinterpret_cast<void* (*)()>(JournApiGetHook(16));
  auto set_down = reinterpret_cast<void (*)(void*)>(JournApiGetHook(17));
  ASSERT_TRUE(get_move && set_move && get_down && set_down);
  void* module_move = get_move();
  EXPECT_NE(module_move, nullptr) << "the Start module follows the cursor";
  static int moves = 0;
  // Without captures the lambda converts to a plain function pointer, which is what a handler is;
  // the counter is static for that reason.
  KrnMoveHandler mine = [](float, float) { ++moves; };
  set_move(reinterpret_cast<void*>(mine));
  DispatchMouseMove(0, 0, 0, 1, 1);
  EXPECT_EQ(moves, 1);
  // Puts the module's own handler back, or later mouse moves in Start would go on to the counter.
  set_move(module_move);
  EXPECT_EQ(get_move(), module_move);
  EXPECT_EQ(get_down(), sessionMgr::GetCurrSession()->GetHandler(KRN_H_DOWN));
}

TEST(Switch, StartShowsTheModelsAndOrdersAgainWhenComeBackTo) {
  CMainFrame* f = frame();
  ASSERT_EQ(SwitchModule(APP_GEOMETRY), 1);
  ASSERT_EQ(SwitchModule(APP_START), 1);
  // The side lists carry their headings (model / order, parts, date) again,
  // not the empty lists the shell's layout leaves on later entries.
  EXPECT_EQ(f->leftList()->getListCtrl()->columnCount(), 3);
  EXPECT_EQ(f->rightList()->getListCtrl()->columnCount(), 3);
}

#include <QTreeWidget>

#include "partkit.h"
#include "tlviewview.h"
#include "viewkit.h"
#include "viewwords.h"

namespace {

// Builds a rectangle with one corner at the origin. The outline has five points because the last
// repeats the first to close it.
std::unique_ptr<ModelPart> rect_part(const std::u16string& name, float w, float h) {
  auto p = std::make_unique<ModelPart>();
  p->setPartName(name);
  p->setPartMaterial(u"ST37");
  p->setPartThickness(10);
  p->setPartQuantity(1);
  PartInternal c;
  for (auto [x, y] : {std::pair{0.f, 0.f}, {w, 0.f}, {w, h}, {0.f, h}, {0.f, 0.f}}) c.AddXY(x, y);
  p->addContour(c);
  return p;
}

// Finds the row of a model, or of a part beneath it when a part is named. Returns null when there
// is none, so callers check before they click.
QTreeWidgetItem* row(QTreeWidget* t, const QString& top, const QString& part = QString()) {
  for (int i = 0; i < t->topLevelItemCount(); ++i) {
    QTreeWidgetItem* it = t->topLevelItem(i);
    if (it->text(0) != top) continue;
    if (part.isEmpty()) return it;
    for (int k = 0; k < it->childCount(); ++k)
      if (it->child(k)->text(0) == part) return it->child(k);
  }
  return nullptr;
}

// No mouse is involved: the row is made current and the signal sent by hand, so a handler finds
// the same state as after a real click.
void click(QTreeWidget* t, QTreeWidgetItem* it) {
  t->setCurrentItem(it);
  emit t->itemClicked(it, 0);
}

}  // namespace

// The Model module browses the model library: every model with its parts
// in the tree, a part chosen is drawn alone with its size, a model chosen
// has its parts drawn side by side and becomes the model a new order takes.
TEST(Switch, ModelModuleBrowsesTheLibraryAndChoosesTheOrdersModel) {
  CMainFrame* f = test_frame();
  ASSERT_EQ(SwitchModule(APP_START), 1);
  for (auto [file, parts] : {std::pair{u"LIBA.mod", std::vector<std::pair<std::u16string, float>>{{u"A1", 100}, {u"A2", 40}}},
                             std::pair{u"LIBB.mod", std::vector<std::pair<std::u16string, float>>{{u"B1", 250}}}}) {
    VexoModel m;
    m.name = file;
    for (auto [n, w] : parts) m.parts.push_back(rect_part(n, w, 50));
    // The files are written before the module is entered, so that they are there when it fills its
    // tree.
    ASSERT_TRUE(partkit::write_file(bk::global_name(file, VXF_MODELS), m));
  }
  ASSERT_EQ(SwitchModule(APP_MODEL), 1);
  ASSERT_EQ(get_module(), APP_MODEL) << "the module is entered, not refused";
  QTreeWidget* t = f->treeView()->tree();
  ASSERT_TRUE(f->treeView()->isVisible());
  ASSERT_NE(row(t, "LIBA", "A2"), nullptr) << "every model with its parts";
  ASSERT_NE(row(t, "LIBB", "B1"), nullptr);

  click(t, row(t, "LIBB", "B1"));
  wchar16 name[VX_MAX_PATH] = {0};
  get_model_name(name, VX_MAX_PATH);
  // Only the first four letters are compared, which leaves open whether the name comes with its
  // extension.
  EXPECT_EQ(std::u16string(name).substr(0, 4), u"LIBB");
  EXPECT_EQ(is_display_model(), -1) << "the part alone";
  EXPECT_FALSE(vk::items().empty());
  EXPECT_EQ(std::u16string(sessionMgr::GetCurrSession()->GetCurrentSysMessage()), u"250 x 50");

  click(t, row(t, "LIBA"));
  get_model_name(name, VX_MAX_PATH);
  EXPECT_EQ(std::u16string(name).substr(0, 4), u"LIBA");
  EXPECT_EQ(is_display_model(), 1) << "the model's parts side by side";
  float box[4];
  ASSERT_TRUE(cg_group_box(0, box));
  // The widths add up to 100 + 40 = 140, and a gap between the parts can only make it more. Drawn
  // on top of each other they would cover just 100.
  EXPECT_GE(box[2] - box[0], 140.f) << "A1 and A2 beside each other";

  // The Order module takes the model chosen.
  ASSERT_EQ(SwitchModule(APP_ORDER), 1);
  ASSERT_EQ(mod_is_model(), 1);
  get_model_name(name, VX_MAX_PATH);
  EXPECT_EQ(std::u16string(name).substr(0, 4), u"LIBA");
  ASSERT_EQ(SwitchModule(APP_START), 1);
}

#include <QApplication>
#include <algorithm>

namespace {
// The module's bars as they stand on the bar rows: ids by row, then from
// left to right.
std::vector<int> bar_rows(CMainFrame* f) {
  // The bars are placed while events run, so a few rounds are needed before their positions can be
  // read.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  std::vector<std::pair<std::pair<int, int>, int>> placed;
  for (GuiToolBar* b : krn::shown_bars())
    if (QToolBar* tb = f->toolBar(b->GetBarId()); tb && tb->isVisible())
      placed.push_back({{tb->geometry().y(), tb->geometry().x()}, b->GetBarId()});
  // Pairs compare by y first and then by x, which gives row by row and left to right. Bars at (y
  // 0, x 200), (y 0, x 0) and (y 30, x 0) come out as second, first, third.
  std::sort(placed.begin(), placed.end());
  std::vector<int> ids;
  for (const auto& p : placed) ids.push_back(p.second);
  return ids;
}
}  // namespace

// A module's bars stand alike on every visit, whichever module showed some
// of them before (NC has the order and View bars as well, made in another
// order).
TEST(Switch, BarsStandAlikeOnEveryVisit) {
  CMainFrame* f = test_frame();
  ASSERT_EQ(SwitchModule(APP_START), 1);
  ASSERT_EQ(SwitchModule(APP_CUT), 1);
  const std::vector<int> fresh = bar_rows(f);
  // Without this, two empty lists would compare as equal and the case would pass with no bars at
  // all.
  ASSERT_GE(fresh.size(), 3u);
  ASSERT_EQ(SwitchModule(APP_NC), 1);
  // Called for the events it runs and not for its result: NC's bars have to be really laid out
  // before Cut is entered again.
  bar_rows(f);
  ASSERT_EQ(SwitchModule(APP_CUT), 1);
  EXPECT_EQ(bar_rows(f), fresh) << "after NC";
  ASSERT_EQ(SwitchModule(APP_START), 1);
  ASSERT_EQ(SwitchModule(APP_CUT), 1);
  EXPECT_EQ(bar_rows(f), fresh) << "after Start";
  ASSERT_EQ(SwitchModule(APP_START), 1);
}
