// The Plates module's commands: the list choice, Attributes, Quantity,
// Delete, New Plate and Info List.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "corekit.h"
#include "plates.h"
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

// Gives the list in memory back as it was, on every way out of Info List.
class HeldList {
 public:
  HeldList() : kind_(inq_plt_kodlib()), list_(plates::entries()) {}
  ~HeldList() {
    if (kind_ >= 0)
      plates::set_list(kind_, std::move(list_));
    else
      plate_free();
  }
  int kind() const { return kind_; }

 private:
  int kind_;
  std::vector<PlateEntry> list_;
};

// A private file in the Listings folder (other users and the print lists use
// that folder too); "" when none can be made.
std::u16string private_file() {
  const std::u16string dir = get_global_path(VXF_LISTINGS);
  std::filesystem::create_directories(bk::path8(dir));
  std::string t = bk::path8(dir);
  if (!t.empty() && t.back() != '/') t += '/';
  t += "PLISTXXXXXX";
  const int fd = mkstemp(t.data());
  if (fd < 0) return u"";
  close(fd);
  return bk::from_utf8(t);
}

void cannot_write(const std::u16string& path) {
  bk::ui_host().message(1, message(9645, u"The file cannot be written:") + u" " + path);
}

int info_list() {
  const KrnInfoStruct* info = getInfoStruct();
  if (!info) return 1;
  std::vector<int> flags(std::max(info->plates.size(), info->remnants.size()), 1);
  HeldList held;
  if (held.kind() >= 0) wrpltrem(held.kind(), 0);
  int kind = 0;
  const int r = plate_print_dialog(&kind, flags.data(), int(flags.size()));
  gui_set_button_pressed(kBarPlate, kInfoList, 0);
  if (r != 10 && r != 11 && r != 12) return 1;
  if (r != 10 && ifTutorRecordPlay()) {
    krn_cd_message(1, 103110);
    return 1;
  }
  if (kind != held.kind()) {
    int err = 0;
    repltrem(APP_PLATES, kind, &err);
    if (err || inq_plt_kodlib() != kind) return 1;
  }
  int* list = nullptr;
  wchar16 material[65] = {0};
  float thickness = 0;
  const int count = getFilterPlates1(kind, &list, material, &thickness);
  if (count <= 0) {
    utl_free(list);
    return 1;
  }
  // One flag per entry of the list in memory (rows the dialog did not show
  // stay selected).
  std::vector<int> selected(plates::entries().size(), 1);
  for (size_t i = 0; i < selected.size() && i < flags.size(); ++i) selected[i] = flags[i];
  int length = 0, lines = 0;
  if (r == 12) {
    const std::u16string file = plate_print_file_name();
    if (pltrem_prt(list, count, thickness, material, file.c_str(), nullptr, &length, 2, &lines, selected.data()) != 0)
      cannot_write(file);
  } else {
    const std::u16string file = private_file();
    if (file.empty() ||
        pltrem_prt(list, count, thickness, material, file.c_str(), nullptr, &length, r == 10 ? 0 : 1, &lines,
                   selected.data()) != 0) {
      cannot_write(file.empty() ? std::u16string(get_global_path(VXF_LISTINGS)) : file);
    } else if (r == 10) {
      krn_set_ascii_file(file.c_str());
      DispASCII(100675);
      krn_set_ascii_file(nullptr);
    } else {
      G_PRFILE(file.c_str(), length);
    }
    if (!file.empty()) std::filesystem::remove(bk::path8(file));
  }
  utl_free(list);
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
        call_service(102, name);
        gui_bar_ex_set_static_text(kBarPlate, 0, u"");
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
