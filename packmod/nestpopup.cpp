// The Nest module's right-button menu: its items depend on the cursor mode
// (what the cursor is over and what a click does).
#include <cstdio>
#include <string>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "module_ids.h"
#include "nest_kernel.h"
#include "nestmod.h"
#include "ordflat.h"
#include "ordpick.h"
#include "viewkit.h"

namespace nestmod {
namespace {

constexpr int kSep = 0;
constexpr int kFullScreen = 652, kDoubleScale = 655, kHalfScale = 656;

struct ModeItems {
  int mode;
  std::vector<int> items;  // command ids, 0 a separator
};

// Items per cursor mode; mode 24 gets its group items at the cursor.
const std::vector<ModeItems>& table() {
  static const std::vector<ModeItems> t = {
      {19, {kCmdVector, kSep, kFullScreen, kDoubleScale, kHalfScale}},
      {24, {kCmdSetPlaced, kCmdCopy, kCmdFloatPlaced, kSep, kCmdReturn, 9023, kSep}},
      {25, {kCmdVector, kCmdSlide, kCmdSwing, kSep, kFullScreen, kDoubleScale, kHalfScale}},
      {26, {kCmdLocate, kCmdEdgeHandle, kCmdCornerHandle, kSep, kCmdReturn, 9023, kSep, kFullScreen, kDoubleScale,
            kHalfScale}},
      {28, {kCmdHit, 9089, kSep, kCmdRunLength, kCmdRunGap, kSep, kFullScreen, kDoubleScale, kHalfScale}},
      {29, {kCmdSetTurn, kCmdRotate, kCmdMirror, kSep, kCmdEnterAngle, kCmdAngleCcw, kCmdAngleCw, kCmdAngle180,
            kSep, kCmdReturn, kSep, kFullScreen, kDoubleScale, kHalfScale}},
      {30, {9071, 9081, 9076, kSep, 9023, 9025, kSep, 9096}},
      {31, {kCmdReturn, kSep}},
      {32, {9072, kCmdEdgeStick, kSep, kCmdReturn}},
      {33, {9072, kCmdCornerStick, kSep, kCmdReturn}},
      {37, {9097, 9098, 9099, kSep, 9103, 9102}},
      {39, {kCmdSetTurn, 9021, kCmdMirror, kSep, kCmdReturn}},
      {281, {9087, 9089}},
  };
  return t;
}

}  // namespace

std::vector<int> popup_items(int mode, float x, float y) {
  for (const ModeItems& m : table()) {
    if (m.mode != mode) continue;
    std::vector<int> items = m.items;
    if (mode == 24) {
      // A group placement under the cursor adds the break commands.
      int r = 0;
      const int n = ord_is_order() ? ord_pikdn(APP_NEST, x, y, &r) : 0;
      if (n > 0 && n <= ord_inq_nparts() && ord_inq_locin(n - 1) == 0 && ord_inq_locgin(n - 1) > 0)
        items.insert(items.end(), {kCmdBreakGroup, kCmdBreakSamePopup, kSep});
      items.insert(items.end(), {kFullScreen, kDoubleScale, kHalfScale});
    }
    return items;
  }
  return {};
}

int popup_text_base(int id) {
  // Items whose action runs with a mouse button name that button: message
  // base + 0 (left button, the middle one pans) or + 1 (middle button).
  switch (id) {
    case kCmdSlide: return 99070;
    case kCmdRotate: return 99072;
    case 9021: return 99074;  // Stop Rotation
    case kCmdCopy: return 99076;
    case kCmdCornerStick: return 99078;
    case kCmdEdgeHandle:
    case kCmdEdgeStick:
    case 9081: return 99080;  // Edge of a waiting part
    case 9098: return 99082;  // End Pave
    default: return 0;
  }
}

std::u16string popup_item_text(int id, float x, float y) {
  wchar16 text[256] = {0};
  c_get_mess(id, 255, text);
  std::u16string t(reinterpret_cast<const char16_t*>(text));
  if (const int base = popup_text_base(id)) {
    const wchar16* m = GetVexoMessage(base + (get_pref() == 1 ? 1 : 0));
    if (m && *m) t = reinterpret_cast<const char16_t*>(m);
  }
  if (id == 9096) {
    const int u = ord_is_order() ? waiting_part_at(x, y) : 0;
    char num[32];
    std::snprintf(num, sizeof num, "    %d", u >= 1 ? ord_inq_pprior(u - 1) : 0);
    t += std::u16string(num, num + std::char_traits<char>::length(num));
  }
  return t;
}

int NestPopup(float x, float y) {
  if (act_get_cur_action_state() >= 0) return NestTaskPopup(x, y);  // a pick runs: its own menu
  const std::vector<int> items = popup_items(n_get_kurmod(), x, y);
  if (items.empty()) return 0;
  const int menu = mbm_create_menu();
  if (menu <= 0) return 0;
  for (int id : items) {
    if (id == kSep) {
      mbm_append_separator(menu);
      continue;
    }
    const std::u16string text = popup_item_text(id, x, y);
    mbm_append_item(menu, id, reinterpret_cast<const wchar16*>(text.c_str()), 0);
  }
  int sx = 0, sy = 0;
  cg_scrnxyf(x, y, &sx, &sy);
  krn_set_current_context_cursor_loc(x, y);
  return mbm_show_menu(menu, 1, sx, sy);
}

}  // namespace nestmod
