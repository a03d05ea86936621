// The Nest module's File commands 400-413, the Modify bar (Change Plate,
// Group, Pave, Return) and the value buttons of the drive-values bar
// (Offset, Margin, Heads; Plates lives with the nest commands).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "module_ids.h"
#include "nest_drive.h"
#include "nest_groups.h"
#include "nest_kernel.h"
#include "nestmod.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "outlines.h"
#include "planekit.h"
#include "prefkit.h"
#include "viewkit.h"

namespace nestmod {
// Routes the ids in the command table to handlers that edit the current order through the ord_
// getters and setters. The File range goes to file_command, the Modify bar to NestModifyCommand,
// and the three value buttons to nest_value_command2. Most paths make the command current with
// setupGui and finish in NestEndCommand, which sets function 0 again. The order holds lengths in
// millimetres; shown_length and keyed_length convert at the text boundary.
void abandon_drive_for_modify(int id);
namespace {

constexpr int kFirstFile = 400, kLastFile = 413;

void abandon_drive() {
  if (ord_inq_ndrive() != 0) NestAbandonDrive();
  if (get_pave_mode()) {
    int set = 0;
    pave_preview(0, 0, 0, 0, 0, nullptr, nullptr, 0, 0, 0, 0, &set);
    set_pave_mode(0);
  }
}

// Entry units of lengths: inches when the user works in inches.
bool millimetres() { return get_UserMilim() != 0; }
// The width of 9 pads with blanks, which are stripped below. In inches, 25.4 mm gives 0.999996 +
// 0.0001 and is shown as "1.000".
std::u16string shown_length(float v) {
  char buf[64];
  if (millimetres())
    std::snprintf(buf, sizeof buf, "%9.2f", double(v));
  else
    std::snprintf(buf, sizeof buf, "%9.3f", double(v) * 0.03936993 + 0.0001);
  std::string s(buf);
  s.erase(0, s.find_first_not_of(' '));
  return std::u16string(s.begin(), s.end());
}
// The keyed length in millimetres; false for a text that is no number.
bool keyed_length(const wchar16* text, float* v) {
  std::string s;
  for (int i = 0; i < KRN_KEYIN_TEXT && text[i]; ++i) s.push_back(text[i] < 128 ? char(text[i]) : '?');
  float e = 0;
  // Only the leading number counts, so "5 mm" reads as 5; isfinite refuses the "inf" and "nan"
  // that %f accepts. On failure *v stays untouched. A keyed 1 inch becomes about 25.4002 mm.
  if (std::sscanf(s.c_str(), "%f", &e) != 1 || !std::isfinite(e)) return false;
  *v = millimetres() ? e : float(e / 0.03936993 + 0.0001);
  return true;
}

// The target must hold KRN_KEYIN_TEXT characters; longer text is cut to leave room for the
// terminator.
void set_text(wchar16* text, const std::u16string& s) {
  const size_t n = std::min(s.size(), size_t(KRN_KEYIN_TEXT - 1));
  std::copy(s.begin(), s.begin() + long(n), text);
  text[n] = 0;
}

void field(int position, const std::u16string& text) {
  if (sessionMgr::GetDialogBarById(kBarDrive))
    gui_bar_ex_set_static_text(kBarDrive, position, reinterpret_cast<const wchar16*>(text.c_str()));
}

// The driven part's insertion point lies in another placement's outline.
bool driven_inside_other() {
  // The driven number counts from 1 but the ord_ accessors from 0, hence d - 1. The caller must
  // have checked that a driven part exists, as the Pave case does.
  const int d = ord_inq_ndrive();
  const float x = ord_xin(d - 1), y = ord_yin(d - 1);
  for (int i = 0; i < ord_inq_nparts(); ++i) {
    if (i == d - 1) continue;
    RealPoint* p = nullptr;
    const int n = ord_getpin(i, 0, &p);
    const bool in = p && n >= 3 && geo_inpoly(x, y, p, n) == 1;
    // The outline array belongs to this loop, so it is freed before the early return.
    utl_free(p);
    if (in) return true;
  }
  return false;
}

int file_command(int id) {
  if (id == kCmdPrint) {
    abandon_drive();
    setupGui(id);
    if (dialogs().print) dialogs().print();
    NestEndCommand();
    return 1;
  }
  if (id == kCmdSaveWork || id == kCmdCancelWork || (id >= kCmdAuto && id <= kCmdUtilization))
    return NestFileCommand(id);
  return 0;  // the other File commands are not the module's
}

}  // namespace

void bind_all_file_commands() {
  for (int id = kFirstFile; id <= kLastFile; ++id) mbm_add_item_to_table(id, file_command);
  for (int id = kCmdChangePlate; id <= kCmdReturnBar; ++id) mbm_add_item_to_table(id, NestModifyCommand);
  for (int id : {kCmdOffset, kCmdMargin, kCmdHeads}) mbm_add_item_to_table(id, nest_value_command2);
}

// Hands back the File range only; the Modify and value ids keep their handlers.
void unbind_file_commands() {
  for (int id = kFirstFile; id <= kLastFile; ++id) mbm_add_item_to_table(id, file_init_actions);
}

int NestModifyCommand(int id) {
  abandon_drive_for_modify(id);
  switch (id) {
    case kCmdChangePlate: {
      if (!ord_is_order()) return 1;
      wchar16 material[80] = {0}, format[80] = {0};
      ord_get_ord_mater(material, 65);
      const float thickness = ord_get_ord_thickness();
      float w = 0, h = 0;
      ord_inq_forma(format, &w, &h);
      int answer = 1;
      // The question is asked only when plates are already nested; otherwise the preset 1 lets the
      // change go on.
      if (ord_inq_nplt() > 0) answer = krn_cdf_question(7092, 4, 0);
      if (answer != 0) {
        const int plates = std::max(1, ord_inq_nesplt());
        if (dialogs().plate_selection) {
          set_plate_sel(1);
          set_disp_changed(1);
          dialogs().plate_selection(&w, &h, format, material, thickness);
          set_plate_sel(0);
        }
        const int now = std::max(1, ord_inq_nesplt());
        if (now != plates) {
          // The waiting copies follow the new plate count, counted with one
          // head; a count that would go below zero keeps the old plates.
          const int heads = ord_inq_nesheds();
          ord_set_nesheds(1);
          // With 3 plates before the dialog and 5 after, the count goes back to 3 for the call and
          // becomes 5 only on a result of 0.
          ord_set_nesplt(plates);
          if (n_plate_count_change(plates, now) == 0) ord_set_nesplt(now);
          ord_set_nesheds(heads);
        }
        drw_clear_temp_geo(kPaveOverlay);
        set_order_changed(1);
        set_disp_changed(1);
        NestFunctionInit();
      }
      NestEndCommand();
      return 1;
    }
    // No NestEndCommand here: the bar's function must stay current for the subcommands, and
    // start_pick picks one itself only when the current function is 0.
    case kCmdGroupBar:
    case kCmdReturnBar: return 1;
    case kCmdPave: {
      // This range check must come before driven_inside_other, which indexes with the driven
      // number.
      if (ord_inq_ndrive() < 1 || ord_inq_ndrive() > ord_inq_nparts()) {
        say_message(2385);
        NestEndCommand();
        return 0;
      }
      if (driven_inside_other()) {
        say_message(2380);
        NestEndCommand();
        return 0;
      }
      if (ord_inq_kont() == 1) {
        ord_set_kont(0);
        ord_set_nsolid(0);
      }
      int kind = 1, priority = 1, group = 1;
      // Result 2 is the cancel answer; a missing dialog counts as a cancel, so the preset values
      // never start a pave.
      const int r = dialogs().pave ? dialogs().pave(&kind, &priority, &group) : 2;
      if (r == 2) {
        NestEndCommand();
        return 0;
      }
      // The dialog fills kind, priority, group, but NestStartPave takes group before priority.
      const int started = NestStartPave(kind, group, priority);
      set_order_changed(1);
      set_disp_changed(1);
      return started;
    }
    default: NestEndCommand(); return 0;
  }
}

// Modify commands start from a nest without a driven part or pave, except
// Pave itself, which paves the driven part.
void abandon_drive_for_modify(int id) {
  if (id != kCmdPave) abandon_drive();
  setupGui(id);
}

int nest_value_command2(int id) {
  setupGui(id);
  if (id != kCmdOffset && id != kCmdMargin && id != kCmdHeads) return 0;
  if (!ord_is_order()) {
    NestEndCommand();
    return 1;
  }
  switch (id) {
    case kCmdOffset: {
      if (ord_inq_nesheds() > 1) break;  // one head only
      packmod::NestServiceHooks& s = packmod::nest_service_hooks();
      // The hook outlives this command, so the lambda captures nothing. A cancelled key-in leaves
      // t as it was.
      s.keyin_float = [](long prompt, std::string& t) {
        wchar16 text[KRN_KEYIN_TEXT] = {0};
        set_text(text, std::u16string(t.begin(), t.end()));
        const wchar16* p = GetVexoMessage(prompt);
        if (GetKeyinFloatNumber_c(p ? p : u"", text) != 1) return false;
        t.clear();
        for (int i = 0; i < KRN_KEYIN_TEXT && text[i]; ++i) t.push_back(text[i] < 128 ? char(text[i]) : '?');
        return true;
      };
      char16_t shown[64] = {0};
      if (n_keyin_part_distance(shown, 64) != 0) set_order_changed(1);
      NestFunctionInit();
      break;
    }
    case kCmdMargin: {
      if (ord_inq_nesheds() > 1) break;
      wchar16 text[KRN_KEYIN_TEXT] = {0};
      set_text(text, shown_length(ord_get_ploff()));
      const wchar16* prompt = GetVexoMessage(100251);
      float m = 0;
      if (GetKeyinFloatNumber_c(prompt ? prompt : u"", text) != 1 || !keyed_length(text, &m)) break;
      std::u16string t = shown_length(m);
      // The margin has a floor of 0.02 mm: keying 0 or a negative number stores 0.02 but shows
      // "0".
      if (m <= 0.02f) {
        m = 0.02f;
        t = u"0";
      }
      field(1, t);
      // The colour is worked out before the setters below, while ord_get_ploff() still gives the
      // margin in force so far.
      if (sessionMgr::GetDialogBarById(kBarDrive))
        gui_bar_ex_change_static_bk(kBarDrive, 1, distance_background(m, ord_get_ploff()));
      ord_set_offplt(m);
      ord_set_ploffm(m);
      set_order_changed(1);
      break;
    }
    case kCmdHeads: {
      if (ord_inq_ndrive() != 0) {
        say_message(2392);
        break;
      }
      if (ord_inq_kodfrm() != 0) {
        say_message(2376);
        break;
      }
      wchar16 text[KRN_KEYIN_TEXT] = {0};
      set_text(text, u"1");
      const wchar16* prompt = GetVexoMessage(100254);
      // A cancelled key-in keeps the heads the order had.
      if (GetKeyinIntNumber_c(prompt ? prompt : u"", text) != 1) break;
      // atoi gives 0 for text without a number, so that, "0" and "-3" all end as one head.
      int h = std::atoi(std::string(text, text + std::char_traits<wchar16>::length(text)).c_str());
      h = std::max(1, h);
      float fixed = 0, distance = 0;
      if (h > 1) {
        float d = 0;
        // DIVHED takes the head count by address and may alter it, so the lower limit is applied
        // again.
        DIVHED(&h, &d);
        h = std::max(1, h);
        set_text(text, shown_length(d));
        const wchar16* p2 = GetVexoMessage(100253);
        float e = d;
        if (GetKeyinFloatNumber_c(p2 ? p2 : u"", text) == 1 && keyed_length(text, &e)) {
          // The tolerance absorbs rounding in the text: 333.333 mm is shown as 13.123 inches and
          // reads back as about 333.326, which still counts as the proposed distance. Keying 340
          // mm instead sets fixed to 1.
          fixed = std::fabs(e - d) > 0.1f ? 1.0f : 0.0f;
          distance = e;
        } else {
          // Cancelling this second prompt keeps the new head count with the proposed distance.
          distance = d;
        }
      }
      ord_set_nesheds(h);
      int kind = 3, draw = 0;
      n_heads_setup(&kind, &h, &fixed, &distance, &draw);
      // Stored again because n_heads_setup also receives h by address.
      ord_set_nesheds(h);
      // break_group_at steps through the strips by this distance: at 400 mm the second head's copy
      // is looked for at y + 400. One head stores 0.
      ord_set_xynshead(fixed, h > 1 ? distance : 0);
      set_order_changed(1);
      set_disp_changed(1);
      NestFunctionInit();
      break;
    }
    default: break;
  }
  NestEndCommand();
  return 1;
}

void NestEndCommand() {
  drw_clear_temp_geo(kPaveOverlay);
  setupGui(0);
}

}  // namespace nestmod
