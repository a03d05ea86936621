// The pop-up menus modules show: the last one is kept so that a click
// elsewhere closes it.
#include <QMenu>
#include <QPointer>

#include "vexomenu.h"

namespace {
QPointer<QMenu> g_last_popup;
}

extern "C" {

void mbm_delete_last_menu(void) {
  if (g_last_popup) g_last_popup->close();
  g_last_popup = nullptr;
}

int mbm_play_menu(int, int) { return 0; }

}  // extern "C"
