// The Plates module's commands: the list choice, Attributes, Quantity,
// Delete, New Plate and Info List.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "corekit.h"
#include "plates.h"
#include "printlist.h"
#include "stockmod.h"
#include "viewkit.h"

using namespace stockmod;

namespace {

int call_service(int id, void* arg) {
  UtlCbItem f = utl_get_cb_item(id);
  return f ? reinterpret_cast<int (*)(void*)>(f)(arg) : 0;
}

void pane_service(int id, int kind) { call_service(id, &kind); }

std::u16string message(long n, const char16_t* fallback) {
  std::u16string t = GetVexoMessage(n);
  return t.empty() ? std::u16string(fallback) : t;
}

std::u16string lower(std::u16string s) {
  for (auto& c : s)
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  return s;
}

int current_plate() {
  if (!plt_is_plate()) return -1;
  const std::u16string n = current_name();
  return n.empty() ? -1 : get_plt_number_by_name(n.c_str());
}

// Shows plates (0) or remnants (1): the list shown is written back, the other
// read and the side pane refilled (or cleared when it cannot be read).
int switch_list(int kind) {
  const int item = kind ? kRemnantsMenu : kPlatesMenu;
  if (mbm_menu_item_checked(item)) return 1;
  mbm_check_menu_item(kPlatesMenu, kind ? 0 : 1);
  mbm_check_menu_item(kRemnantsMenu, kind);
  gui_set_button_pressed(kBarFile, kPlatesButton, kind ? 0 : 1);
  gui_set_button_pressed(kBarFile, kRemnantsButton, kind);
  gui_hide_button(kBarPlate, kNewPlate, kind);
  if (plt_is_plate()) wrpltrem(inq_plt_kodlib(), 0);
  int err = 0;
  repltrem(APP_PLATES, kind, &err);
  if (err) gui_bar_ex_set_static_text(kBarPlate, 0, u"");
  pane_service(err == 0 ? 106 : 107, 3);
  PlateArrangeScreen();
  krn_refresh_current_view();
  return 1;
}

int info_list() {
  const KrnInfoStruct* info = getInfoStruct();
  if (!info) return 1;
  std::vector<int> flags(std::max(info->plates.size(), info->remnants.size()), 1);
  // The list shown is written first: the dialog and the output read the file.
  if (inq_plt_kodlib() >= 0) wrpltrem(inq_plt_kodlib(), 0);
  const int r = plate_print_dialog(nullptr, flags.data(), int(flags.size()));
  gui_set_button_pressed(kBarPlate, kInfoList, 0);
  if (r == 10 || r == 11 || r == 12) estimate(nullptr, r);
  return 1;
}

// The body shared by the tool bar and the right-button menu.
int edit_command(int id) {
  const int kind = inq_plt_kodlib();
  if (id == kNewPlate || id == kMbNew) {
    if (kind == 1) {
      krn_cd_message(1, 100904);
      return 0;
    }
    wchar16 name[65] = {0};
    if (!plate_add_from_dialog(name)) return 1;
    pane_service(106, 3);
    call_service(109, name);
    gui_bar_ex_set_static_text(kBarPlate, 0, name);
    PlateArrangeScreen();
    krn_refresh_current_view();
    return 1;
  }
  if (id == 12231 || id == 12232 || id == kMbDisplay) return 1;
  const int n = current_plate();
  if (n < 0) return 0;
  switch (id) {
    case kAttributes:
    case kMbAttributes:
      save_screen(0);
      PlateAttributesDlg(n);
      save_screen(2);
      return 1;
    case kQuantity:
    case kMbQuantity: {
      int q = inq_plat_quantity(n);
      if (!krn_get_int(100900 + kind, &q)) return 1;
      if (q < 0) {
        krn_cd_message(1, 100906);
        return 0;
      }
      change_plate_quantity(n, q);
      pane_service(112, 0);
      return 1;
    }
    case kDelete:
    case kMbDelete: {
      const std::u16string text = message(100910, u"Are you sure you want to delete the selected") + u" " +
                                  lower(message(100902 + kind, kind ? u"Remnant" : u"Plate"));
      if (AreYouSureDlg(text.c_str()) != 1) return 1;
      wchar16 name[65] = {0};
      inq_plat_name(n, name, 65);
      if (delete_plate(n)) {
        // The side pane chooses the row that takes its place (and names it
        // in the bar); without the pane none is chosen.
        if (!call_service(102, name)) gui_bar_ex_set_static_text(kBarPlate, 0, u"");
        PlateArrangeScreen();
        krn_refresh_current_view();
      }
      return 1;
    }
    case kInfoList:
      return info_list();
    default:
      return 1;
  }
}

}  // namespace

namespace stockmod {
void reset_for_tests() { plate_print_reset(); }
}  // namespace stockmod

extern "C" {

int plate_file_init_actions(int id) {
  appSetupGui(id);
  switch (id) {
    case kPlatesButton:
    case kPlatesMenu:
      return switch_list(0);
    case kRemnantsButton:
    case kRemnantsMenu:
      return switch_list(1);
    default:
      return 1;
  }
}

int plate_edit_init_actions(int id) {
  appSetupGui(id);
  return edit_command(id);
}

int plt_mb3_actions(int id) { return edit_command(id); }

}  // extern "C"
