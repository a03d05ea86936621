// The images buttons were given in place of their own (a filter button that
// shows whether a filter is set).
#include <map>
#include <utility>

#include "corekit.h"

namespace {
std::map<std::pair<int, int>, int> g_images;

GuiBarItem* nth_button(int bar, int button) {
  GuiToolBar* b = sessionMgr::GetToolBarById(bar);
  if (!b || button < 0) return nullptr;
  int k = 0;
  for (GuiBarItem& i : b->items())
    if (i.type == GuiBarItem::Button && k++ == button) return &i;
  return nullptr;
}
}  // namespace

extern "C" {

int gui_change_button_bitmap(int bar, int button, int image) {
  if (!nth_button(bar, button)) return 0;
  g_images[{bar, button}] = image;
  return 1;
}

int gui_get_button_bitmap(int bar, int button) {
  if (!nth_button(bar, button)) return -1;
  auto it = g_images.find({bar, button});
  return it == g_images.end() ? 0 : it->second;
}

}  // extern "C"

// ---------------------------------------------------------------- save as order

namespace {
KrnSaveAsOrder g_save_as_order = nullptr;
}

extern "C" {
int SaveAsOrder(void) { return g_save_as_order ? g_save_as_order() : -1; }
void krn_set_save_as_order(KrnSaveAsOrder fn) { g_save_as_order = fn; }
}
