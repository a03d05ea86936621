// Pop-up menus as data, shown by the screen or answered by a chooser.
#include <map>

#include "corekit_internal.h"

namespace {

struct Popups {
  std::map<int, std::vector<KrnPopupItem>> menus;
  int last = 0;
  std::function<int(const std::vector<KrnPopupItem>&)> chooser;
  bool shown = false;
  // The items of the menu on screen, and the choice a lesson played into it.
  const std::vector<KrnPopupItem>* showing = nullptr;
  int played = 0;
};

Popups& pp() {
  static Popups p;
  return p;
}

}  // namespace

namespace krn {
void set_popup_chooser(std::function<int(const std::vector<KrnPopupItem>&)> chooser) {
  pp().chooser = std::move(chooser);
}
void reset_popups() { pp() = Popups{}; }
}  // namespace krn

extern "C" {

int mbm_create_menu(void) {
  int id = ++pp().last;
  pp().menus[id];
  return id;
}

int mbm_append_item(int menu, int id, const wchar16* text, int flags) {
  auto it = pp().menus.find(menu);
  if (it == pp().menus.end() || id <= 0) return 0;
  KrnPopupItem item;
  item.id = id;
  item.text = text ? text : u"";
  item.checked = (flags & 1) != 0;
  item.greyed = (flags & 2) != 0;
  it->second.push_back(std::move(item));
  return 1;
}

int mbm_append_separator(int menu) {
  auto it = pp().menus.find(menu);
  if (it == pp().menus.end()) return 0;
  it->second.push_back(KrnPopupItem{});
  return 1;
}

int mbm_show_menu(int menu, int, int sx, int sy) {
  auto it = pp().menus.find(menu);
  if (it == pp().menus.end()) return 0;
  std::vector<KrnPopupItem> items = std::move(it->second);
  pp().menus.erase(it);
  int chosen = 0;
  if (pp().chooser) {
    chosen = pp().chooser(items);
  } else if (krn::ScreenHost* h = krn::screen_host()) {
    pp().shown = true;
    pp().showing = &items;
    pp().played = 0;
    chosen = h->showPopup(items, sx, sy);
    pp().shown = false;
    pp().showing = nullptr;
    if (pp().played) chosen = pp().played;
    pp().played = 0;
  }
  // Only a live item of this menu can be chosen.
  bool known = false;
  for (const KrnPopupItem& i : items) known |= i.id != 0 && i.id == chosen && !i.greyed;
  if (!known) return 0;
  gui_exec_msg(chosen);
  return chosen;
}

void mbm_delete_last_menu(void) {
  if (!pp().shown) return;
  if (krn::ScreenHost* h = krn::screen_host()) h->closePopup();
}

// A lesson plays a command while a menu is on screen: a live item of that
// command is chosen and the menu closes; the menu then runs it.
int mbm_play_menu(int id, int) {
  if (!pp().shown || !pp().showing || id <= 0) return 0;
  for (const KrnPopupItem& i : *pp().showing)
    if (i.id == id && !i.greyed) {
      pp().played = id;
      if (krn::ScreenHost* h = krn::screen_host()) h->closePopup();
      return 1;
    }
  return 0;
}

}  // extern "C"
