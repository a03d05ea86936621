// The continuation order: what is left of an order after a plate was nested
// becomes a new order that the next plate starts from.
#include <algorithm>
#include <string>

#include "basekit.h"
#include "corekit.h"
#include "cutlist.h"
#include "module_ids.h"
#include "orddefaults.h"
#include "order.h"
#include "ordervalues.h"
#include "ordflat.h"
#include "ordlife.h"
#include "prefkit.h"

namespace {

// Removes the parts whose quantity is 0 (the index stays where a part went).
void drop_empty_parts() {
  for (int i = 0; i < ord_inq_npart();) {
    if (ord_numpa(i) <= 0) ord_deletePart(i);
    else ++i;
  }
}

// A new cutting list: the start point and the feed block of the old list.
void restart_cut_list() {
  const bool feeds = cut_inq_npct() >= 8;
  if (feeds) cut_list_to_feeds(2, 0);
  cut_freect();
  cut_listxy(0, 0);
  if (feeds) cut_add_feeds_to_list(0);
}

bool same_name(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  auto up = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
  for (size_t k = 0; k < a.size(); ++k)
    if (up(a[k]) != up(b[k])) return false;
  return true;
}

}  // namespace

extern "C" int continuation_order(wchar16* name, int cap) {
  if (!getCurOrder()) return -1;
  if (!name || cap <= 0) return -2;
  std::u16string clean = jobmod::clean_order_name(std::u16string_view(name, u16len(name)));
  wchar16 source[80];
  get_order_name(source, 65);
  const std::u16string src = source;
  if (clean.empty() || int(clean.size()) >= cap || same_name(clean, src)) {
    if (clean.empty() || int(clean.size()) >= cap) ordlife::refuse_name(std::u16string_view(name, u16len(name)));
    else krn_cd_message(1, 7441);
    return -2;
  }
  for (size_t k = 0; k < clean.size(); ++k) name[k] = clean[k];
  name[clean.size()] = 0;

  // Remaining counts first: an order with nothing left makes no continuation.
  int left = 0;
  for (int i = 0; i < ord_inq_npart(); ++i) left += std::max(0, ord_numups(i));
  if (left == 0) return -3;

  // The source order file must hold what was placed before it is left.
  wchar16 macnam[65];
  ord_inq_macnam(macnam);
  int mafram, maentr, mamark, macomp, masens, madril;
  ord_get_mac_opt(&mafram, &maentr, &mamark, &macomp, &masens, &madril);

  ord_set_namord(clean.c_str());
  float area[4] = {0, 0, 0, 0};
  ord_set_plate_area(area);
  ord_setAredrv(0);
  ord_set_usegd(0);
  ord_set_usegs(0);
  ord_setCheckSum(0, 0, 0);
  ord_setDateTime(u"LEDATEaa", u"LETIMEaa");
  utl_set_ai_char("GEN1", clean.c_str(), int(clean.size()) + 1);
  utl_set_ai_char("GEN2", u" LED AT  EA LETIM", 18);
  ord_set_forma(-1, u" ");
  ord_setComment(u" ");
  // The machine stays the order's: the NC module chooses its post by it.
  ord_set_mac_opt(-1, maentr, mamark, macomp, masens, macnam[0] ? macnam : u"macnam", madril);
  ord_set_drv(nullptr, nullptr, 0);
  ord_set_ndrive(0);
  ord_set_indrv(0, 0);
  ord_delete_AllGroups();
  ord_delete_AllNest();
  ord_deleteAllGeo();
  ord_setLastPoint(0, 0);
  ord_set_ctl(0, 0);
  restart_cut_list();
  // Copies still to place become the quantities.
  for (int i = 0; i < ord_inq_npart(); ++i) ord_set_numpa(i, std::max(0, ord_numups(i)));
  drop_empty_parts();
  if (!jobmod::write_current_order()) return -4;
  set_order_changed(0);

  if (get_UserInt(46) == 1) {
    // The source order keeps what was placed.
    if (krn_reorder(src.c_str(), 1, APP_ORDER) == 0 && ord_inq_nparts() > 0) {
      bool changed = false;
      for (int i = 0; i < ord_inq_npart(); ++i) {
        const int u = ord_numups(i);
        if (u == 0) continue;
        ord_set_numpa(i, ord_numpa(i) - u);
        ord_set_numups(i, 0);
        changed = true;
      }
      for (int i = 0; i < ord_inq_npart();) {
        if (ord_numpa(i) == 0 && ord_numpa(i) - ord_numups(i) == 0) {
          ord_deletePart(i);
          changed = true;
        } else {
          ++i;
        }
      }
      if (changed && !jobmod::write_current_order()) krn_cd_message(1, 7441);
    }
    if (krn_reorder(clean.c_str(), 1, APP_ORDER) != 0) return -4;
  }
  return 0;
}
