// A lesson that plays a command while a pop-up menu is on screen chooses it
// in that menu; without a menu, or for an item the menu does not offer, the
// command core runs it as usual.
#include <gtest/gtest.h>

#include "corekit.h"
#include "testsupport.h"

namespace {

std::vector<int> g_ran;
int note(int id) {
  g_ran.push_back(id);
  return 1;
}

// The screen shows the menu; while it is open the lesson plays commands.
struct MenuHost : krn::ScreenHost {
  std::vector<int> plays, answers;
  int closes = 0;
  int showPopup(const std::vector<KrnPopupItem>&, int, int) override {
    for (int id : plays) answers.push_back(mbm_play_menu(id, -1));
    return 0;  // the menu was closed, not clicked
  }
  void closePopup() override { ++closes; }
};

TEST(PopupPlay, ALessonChoosesTheItemOfTheMenuOnScreen) {
  krn::reset_for_tests();
  g_ran.clear();
  for (int id : {9001, 9002, 9003}) mbm_add_item_to_table(id, note);
  MenuHost host;
  RegisterInGuiDll(&host, nullptr);
  EXPECT_EQ(mbm_play_menu(9001, -1), 0) << "no menu on screen";

  host.plays = {9999, 9003, 9002};  // not offered, greyed, live
  int m = mbm_create_menu();
  mbm_append_item(m, 9001, u"One", 0);
  mbm_append_item(m, 9002, u"Two", 0);
  mbm_append_item(m, 9003, u"Three", 2);
  EXPECT_EQ(mbm_show_menu(m, 0, 10, 10), 9002);
  EXPECT_EQ(host.answers, (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(host.closes, 1);
  EXPECT_EQ(g_ran, std::vector<int>{9002}) << "the menu ran the played item once";
  EXPECT_EQ(mbm_play_menu(9002, -1), 0) << "the menu is gone";
  RegisterInGuiDll(nullptr, nullptr);
  krn::reset_for_tests();
}

}  // namespace
