// The buttons of the Nest and Cut modules' bars carry a name from the
// program's string table: without bitmaps the name is all a user sees.
#include <gtest/gtest.h>

#include <QAction>
#include <QToolBar>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "corekit.h"
#include "mainfrm.h"
#include "menus.h"
#include "order.h"
#include "ordflat.h"
#include "ordlife.h"
#include "outlines.h"
#include "testapp.h"
#include "nestmod.h"
#include "pathmod_ui.h"
#include "shell.h"

namespace {


void remove_all_bars() {
  std::vector<int> ids;
  for (GuiToolBar* b : krn::all_bars()) ids.push_back(b->GetBarId());
  for (int id : ids) gui_remove_bar(id);
}

// The shown buttons of every bar, with the frame's name of each.
int check_shown_buttons(const char* module) {
  int buttons = 0;
  for (GuiToolBar* b : krn::all_bars()) {
    for (const GuiBarItem& it : b->items()) {
      if (it.type != GuiBarItem::Button || it.hidden) continue;
      ++buttons;
      const std::u16string name = CommandText(it.id);
      EXPECT_NE(name, u"-") << module << ": button " << it.id << " on bar " << b->GetBarId();
      EXPECT_LE(name.size(), 40u) << module << ": button " << it.id << " has a tip as its name";
    }
  }
  return buttons;
}

}  // namespace

TEST(BarTexts, NestAndCutButtonsShowNames) {
  krn::reload_menu_texts();
  remove_all_bars();
  ASSERT_EQ(nestmod::NestCreateBars(), 1);
  EXPECT_GE(check_shown_buttons("Nest"), 15);
  remove_all_bars();
  ASSERT_EQ(cut_build_bars(), 1);
  EXPECT_GE(check_shown_buttons("Cut"), 30);
  remove_all_bars();
}

TEST(BarTexts, NameAndTipLines) {
  krn::reload_menu_texts();
  // The first line names the button; the rest is its tip.
  EXPECT_EQ(CommandText(9111), u"Save");
  EXPECT_EQ(LoadStringRes(9111), u"Save\nSave work in module  F2");
  EXPECT_EQ(CommandText(9172), u"Delete Section");
  EXPECT_EQ(CommandText(410), u"Auto");
  EXPECT_EQ(CommandText(12345), u"-");
}

TEST(BarTexts, NcAndPrintCommandsAreNamed) {
  krn::reload_menu_texts();
  // NC; Print's File and Part groups; the order print bar.
  const std::vector<std::pair<int, int>> ranges = {{10601, 10604}, {12001, 12006}, {12016, 12023}, {12053, 12060}};
  for (auto [first, last] : ranges)
    for (int id = first; id <= last; ++id) EXPECT_NE(CommandText(id), u"-") << id;
}

// Every module the user can enter shows only buttons with a name: the bars
// of each module, entered through the frame with an order and a model.
TEST(BarTexts, EveryModulesShownButtonsAreNamed) {
  test_frame();
  krn::reload_menu_texts();
  ASSERT_EQ(SwitchModule(APP_START), 1);
  std::u16string name = u"BARS";
  order_init(name.data());
  VexoOrder* o = getCurOrder();
  const RealPoint plate[5] = {{0, 0}, {1000, 0}, {1000, 500}, {0, 500}, {0, 0}};
  o->setFrameP(5, plate);
  const float px[5] = {0, 1000, 1000, 0, 0}, py[5] = {0, 0, 500, 500, 0};
  ord_build_plate(px, py, 5);
  auto* part = new UPart;
  part->setUPartName(u"P");
  auto* c = new PartInternal;
  for (RealPoint p : {RealPoint{0, 0}, RealPoint{100, 0}, RealPoint{100, 50}, RealPoint{0, 50}, RealPoint{0, 0}})
    c->AddXY(p.x, p.y);
  part->addInternal(c, new PartInternal(*c));
  o->addUPart(part);
  auto* np = new NPart;
  np->setLocin(1);
  np->setIn(10, 10);
  o->addNPart(np);
  ord_set_numpa(0, 1);
  ord_set_numups(0, 0);
  set_order_changed(0);
  std::set<std::string> unnamed, blank_runs;
  for (int id = APP_START; id <= APP_PRINTORD; ++id) {
    if (vx_module_name(id).empty()) continue;
    // Entering Bevel opens its Test dialog at once and waits for the user;
    // its buttons are the dialog's (slantdlg tests), it shows no module bar.
    if (id == APP_BEVEL) continue;
    SwitchModule(id);
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    for (GuiToolBar* b : krn::shown_bars())
      for (const GuiBarItem& it : b->items()) {
        if (it.type != GuiBarItem::Button || it.hidden) continue;
        std::u16string n = vx_module_name(it.id);
        if (n.empty()) n = CommandText(it.id);
        if (n == u"-" || n.empty())
          unnamed.insert(std::to_string(get_module()) + ": button " + std::to_string(it.id) + " on bar " +
                         std::to_string(b->GetBarId()));
      }
    // A key hint after a run of blanks would read as a second, unnamed button.
    for (QToolBar* tb : test_frame()->findChildren<QToolBar*>())
      for (QAction* a : tb->actions())
        if (a->text().contains(QStringLiteral("  ")))
          blank_runs.insert(std::to_string(get_module()) + ": " + a->text().toStdString());
  }
  for (const std::string& u : unnamed) ADD_FAILURE() << u << " has no name";
  for (const std::string& u : blank_runs) ADD_FAILURE() << "button \"" << u << "\" shows a run of blanks";
  set_order_changed(0);
  SwitchModule(APP_START);
  order_free();
}
