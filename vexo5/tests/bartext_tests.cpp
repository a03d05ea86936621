// The buttons of the Nest and Cut modules' bars carry a name from the
// program's string table: without bitmaps the name is all a user sees.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "corekit.h"
#include "mainfrm.h"
#include "nestmod.h"
#include "pathmod_ui.h"
#include "shell.h"

namespace {

// Commands on these bars that have no name yet; they show "-".
const std::set<int> kNotYetNamed = {606, 610, 611, 11521, 11522};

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
      if (it.type != GuiBarItem::Button || it.hidden || kNotYetNamed.count(it.id)) continue;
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
  ASSERT_EQ(nestmod::make_bars(), 1);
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
