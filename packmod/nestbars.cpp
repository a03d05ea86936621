// The Nest module's bars (View, File, Modify, order with its combo box,
// Nest), the highlight of a part distance below its reference, the order
// change from the combo box, and the clean-up before the module is left.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "module_ids.h"
#include "nest_drive.h"
#include "nestmod.h"
#include "ordflat.h"
#include "viewkit.h"
#include "ordlife.h"

namespace nestmod {
namespace {

std::u16string order_name() {
  wchar16 name[80] = {0};
  // The current order by its own name (a batch run's order was never read
  // through the core), else the one the core last read.
  if (ord_is_order()) get_order_name(name, 65);
  if (!name[0]) krn_get_current_order_name(name);
  std::u16string s;
  for (int i = 0; i < 80 && name[i]; ++i) s.push_back(char16_t(name[i]));
  return s;
}

const wchar16* w(const std::u16string& s) { return reinterpret_cast<const wchar16*>(s.c_str()); }

}  // namespace


int NestCreateBars() {
  struct Group {
    const char16_t* title;
    int bar;
    const char* resource;
    int first, last;
  };
  static const Group groups[] = {{u"View", kBarView, "5015", 601, 611},
                                 {u"File", kBarFile, "5027", 401, 403},
                                 {u"Modify", kBarModify, "5036", 10661, 10664}};
  for (const Group& g : groups) {
    if (gui_exec_group(reinterpret_cast<const wchar16*>(g.title), 0, g.bar, g.resource, g.first, g.last, -1, 0) == 0)
      return 0;
  }
  gui_hide_button(kBarView, 601, 1);
  gui_hide_button(kBarView, 609, 1);
  if (gui_toolbar_ex(101002, 2370, 101002, kBarOrder, 5046, 2, kBarDrive, 11521, 11527, 0, 0, 3, 120, NestOrderComboChanged) == 0) return 0;
  gui_hide_button(kBarOrder, 11523, 1);
  gui_hide_button(kBarOrder, 11525, 1);
  gui_hide_button(kBarOrder, 11526, 1);
  if (gui_exec_group(reinterpret_cast<const wchar16*>(u"Nest"), 0, kBarNest, "5069", 410, 412, 0, 0) == 0) return 0;
  gui_set_switching(kBarNest, 0);
  fill_order_combo();
  return 1;
}

// The order combo lists the orders of the Orders folder by name (the
// current one too, even before it is first written) and shows the current.
void fill_order_combo() {
  gui_bar_ex_clear_combo(kBarOrder);
  std::vector<std::u16string> names;
  const wchar16* dir = get_global_path(VXF_ORDERS);
  std::error_code ec;
  if (dir && *dir)
    for (std::filesystem::directory_iterator it(bk::path8(reinterpret_cast<const char16_t*>(dir)), ec), end;
         !ec && it != end; it.increment(ec)) {
      std::error_code fe;
      if (!it->is_regular_file(fe)) continue;
      const std::string f = it->path().filename().string();
      if (f.size() > 4 && (f.compare(f.size() - 4, 4, ".ORD") == 0 || f.compare(f.size() - 4, 4, ".ord") == 0))
        names.push_back(bk::from_utf8(f.substr(0, f.size() - 4)));
    }
  const std::u16string name = order_name();
  if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  for (const std::u16string& n : names) gui_bar_ex_add_combo_string(kBarOrder, w(n));
  if (!name.empty()) gui_bar_ex_set_combo_sel(w(name), kBarOrder);
}

unsigned distance_background(float d, float reference) {
  return std::fabs(d - reference) > 0.001f && d < reference ? kBelowReference : kButtonFace;
}

void NestPrepareToExit() {
  put_driven_back();
  if (get_pave_mode()) {
    drw_clear_temp_geo(kPaveOverlay);
    set_pave_mode(0);
  }
  drop_handle();
  ord_set_ndrive(0);
  ord_set_kont(0);
  view().mode = Mode::Idle;
  view().picked = 0;
  // Groups without any grouped placement are dropped.
  bool grouped = false;
  for (int i = 0; i < ord_inq_nparts() && !grouped; ++i) grouped = ord_inq_locgin(i) >= 1;
  if (!grouped) ord_delete_AllGroups();
  n_free_ind();
}

void NestOrderComboChanged(int bar, int, const wchar16* chosen) {
  if (bar != kBarOrder || !chosen || !ord_is_order()) return;
  std::u16string name;
  for (int i = 0; i < 80 && chosen[i]; ++i) name.push_back(char16_t(chosen[i]));
  if (name == order_name()) return;
  if (gui_bar_ex_find_combo_string(w(name), kBarOrder) < 0) {
    const wchar16* t = GetVexoMessage(99631);
    krn_utl_message_boxS(t ? t : reinterpret_cast<const wchar16*>(u""), 5);
    gui_bar_ex_set_combo_sel(w(order_name()), kBarOrder);
    return;
  }
  NestPrepareToExit();
  set_order_changed(1);
  if (wrorder(0, APP_NEST) == WRORDER_NOT_WRITTEN) {
    // The order could not be written: it stays loaded and changed.
    say_message(198);
    gui_bar_ex_set_combo_sel(w(order_name()), kBarOrder);
    return;
  }
  std::u16string buf = name;
  buf.resize(std::max<size_t>(buf.size() + 1, 80), u'\0');
  krn_reorder(reinterpret_cast<wchar16*>(buf.data()), 1, APP_NEST);
  fill_order_combo();
  NestFunctionInit();
  set_disp_changed(1);
}

}  // namespace nestmod
