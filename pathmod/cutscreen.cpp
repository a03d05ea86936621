// The cutting module's screen: its groups and bars, the mode shown on the
// menu and the mode toolbar, the status texts, the lead buttons, the
// right-button menu and the middle-button rotate.
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "autocut.h"
#include "basekit.h"
#include "corekit.h"
#include "cutlist.h"
#include "leads.h"
#include "module_ids.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "ordlife.h"
#include "ordlife.h"
#include "pathmod.h"
#include "pathmod_dispatch.h"
#include "pathmod_internal.h"
#include "pathmod_ui.h"
#include "prefkit.h"
#include "viewkit.h"

namespace {

constexpr int kBarView = 2, kBarModify = 4, kBarUndo = 5, kBarOrder = 9, kBarMode = 15, kBarPref = 16,
              kBarLeads = 17, kBarFile = 23;

int g_shown_heads = 1;
int g_lead_bitmaps[21] = {0};   // Leads bar buttons 1 to 20
int (*g_heads_dialog)(int*, int*) = nullptr;

void tick_only(int first, int last, int id) {
  for (int k = first; k <= last; ++k) mbm_check_menu_item(k, k == id);
}

void show_only(int bar, int first, int last, int id) {
  for (int k = first; k <= last; ++k) gui_hide_button(bar, k, k == id ? 0 : 1);
}

std::u16string number_text(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d", n);
  std::u16string s;
  for (const char* p = buf; *p; ++p) s.push_back(char16_t(*p));
  return s;
}

void order_combo(int, int, const wchar16* name) {
  if (get_end_cut_dro() == 0) {
    // A drawing runs: the combo goes back to the current order.
    wchar16 cur[260] = {0};
    krn_get_current_order_name(cur);
    gui_bar_ex_set_combo_sel(cur, kBarOrder);
    return;
  }
  if (name && *name) {
    krn_reorder(name, 1, APP_CUT);
    CutFunctionInit();
    CutArrangeScreen();
  }
}

}  // namespace

extern "C" {

int cut_build_bars(void) {
  gui_appl_selector(0, 0, APP_CUT);
  gui_set_switching(1, 1);
  if (!gui_exec_group(u"View", 0, kBarView, "5015", 601, 611, 1, 0)) return 0;
  gui_hide_button(kBarView, 601, 1);
  gui_hide_button(kBarView, 609, 1);
  if (!gui_exec_group(u"Preferences", 0, kBarPref, "5023", 9207, 9212, 1, 0)) return 0;
  gui_hide_button(kBarPref, get_UserInt(13) == 2 ? 9207 : 9208, 1);
  gui_hide_button(kBarPref, get_UserInt(12) != 0 ? 9209 : 9210, 1);
  gui_hide_button(kBarPref, get_UserInt(23) != 0 ? 9211 : 9212, 1);
  if (!gui_exec_group(u"File", 0, kBarFile, "5021", 9111, 9114, 1, 0)) return 0;
  if (!gui_toolbar_ex(101007, 2370, 2370, kBarMode, 5020, 2, 1, 9144, 9158, 0, 0, 5, -1, nullptr)) return 0;
  for (int id = 9144; id <= 9158; ++id)
    gui_hide_button(kBarMode, id, id == 9144 || id == 9151 || id == 9153 || id == 9157 ? 0 : 1);
  gui_bar_ex_add_static(kBarMode, 14, 25, 1);
  gui_bar_ex_set_static_text(kBarMode, 14, u"1");
  if (!gui_exec_group(u"Modify", 0, kBarModify, "5022", 9171, 9179, 1, 0)) return 0;
  gui_hide_button(kBarModify, 9177, 1);
  if (!gui_toolbar_ex(101002, 2370, 101002, kBarOrder, 5046, 2, kBarMode, 11521, 11527, 0, 0, 3, 120, order_combo)) return 0;
  gui_hide_button(kBarOrder, 11523, 1);
  gui_hide_button(kBarOrder, 11526, 1);
  if (!gui_exec_group(u"Leads", 0, kBarLeads, "5024", 9599, 9637, 1, 0)) return 0;
  for (int id = 9620; id <= 9637; ++id) gui_hide_button(kBarLeads, id, 1);
  for (int id : {9600, 9605, 9610}) gui_hide_button(kBarLeads, id, 1);
  if (!gui_exec_group(u"Undo", 0, kBarUndo, "5017", 9115, 9115, 1, 0)) return 0;
  return 1;
}

long cut_curtxt_message(int code) {
  if (code >= 1 && code <= 7) return 45 + code;
  switch (code) {
    case 8: return 103;
    case 9: return 2;
    case 10: return 1;
    case 11: return 11;
    case 12: return 63;
    case 14: return 53;
    default: return 1;
  }
}

void n_curtxt(int code) { gui_message(GetVexoMessage(cut_curtxt_message(code))); }

void cut_xinout(int mode) {
  if (mode < 1 || mode > 7) mode = 1;
  tick_only(9131, 9137, 9130 + mode);
  show_only(kBarMode, 9144, 9150, 9143 + mode);
}

void cut_xinout_ex(int* mode, int stitch) {
  int m = mode ? *mode : 1;
  if (stitch) {
    m = 7;
  } else if (m == 5) {
    m = 1;
  } else if (m == 6) {
    ord_setInout(2);
  } else {
    ord_setInout(m);
  }
  if (mode) *mode = m;
  cut_set_Inout_mode(m);
}

void cut_xinmat(int mode) {
  mbm_check_menu_item(9138, mode == 0);
  mbm_check_menu_item(9139, mode != 0);
  gui_hide_button(kBarMode, 9151, mode == 0 ? 0 : 1);
  gui_hide_button(kBarMode, 9152, mode == 0 ? 1 : 0);
}

void cut_xinhed(void) {
  int below = 0;
  float distance = 0;
  int heads = cut_inq_heads(&below, &distance);
  if (heads < 1) heads = 1;
  g_shown_heads = heads;
  gui_bar_ex_set_static_text(kBarMode, 14, number_text(heads).c_str());
}

int cut_shown_heads(void) { return g_shown_heads; }

int cut_menu_checked(int id) {
  return mbm_menu_item_checked(id);
}

void cut_set_heads_dialog(int (*run)(int* heads, int* below)) { g_heads_dialog = run; }

int cut_heads_command(int apply) {
  if (!apply) {
    cut_chghed(1, 0, 0, 0);
    cut_xinhed();
    return 1;
  }
  if (!g_heads_dialog) return 0;
  int heads = 1, below = 0;
  const int r = g_heads_dialog(&heads, &below);
  if (r == 2) return 1;
  if (r == 10 && heads > 1) {
    // The distance between heads is picked next.
    cut_set_headdist_flag(1);
    gui_message(GetVexoMessage(11196));
    return 1;
  }
  if (heads < 1) heads = 1;
  if (below < 0 || below >= heads) below = 0;
  int b = 0;
  float distance = 0;
  cut_inq_heads(&b, &distance);
  cut_chghed(heads, below, distance, 1);
  cut_xinhed();
  set_order_changed(1);
  return 1;
}

void cut_lead_buttons(void) {
  // Buttons per class: in, out, direction at 3, 4, 5 (outer), 8, 9, 10
  // (inner), 13, 14, 15 (holes), 18, 19, 20 (extra).
  for (int cls = 1; cls <= 4; ++cls) {
    int kin = cut_inq_cutinout_type(cls, 0, APP_CUT), kout = cut_inq_cutinout_type(cls, 1, APP_CUT);
    if (kin < 2) kin = 2;
    if (kout < 1) kout = 1;
    const int at = 5 * (cls - 1) + 3;
    g_lead_bitmaps[at] = kin > 19 ? 38 : kin + 20;
    g_lead_bitmaps[at + 1] = kout > 19 ? 38 : kout + 20;
    int dir = cut_inq_cutinout_direct(cls, APP_CUT);
    const int lo = cls == 4 ? 0 : 1;
    // The buttons know 1 (counter-clockwise) and 2 (clockwise); -1 is the
    // clockwise word the lead commands set, so it stays clockwise.
    if (dir == -1) dir = 2;
    if (dir < lo || dir > 2) dir = 1;
    if (cls == 3) {
      const int inner = cut_inq_cutinout_direct(2, APP_CUT);
      if (inner >= 1 && inner <= 2) dir = inner;
    }
    if (dir != cut_inq_cutinout_direct(cls, APP_CUT)) cut_set_cutinout_direct(cls, dir, APP_CUT);
    g_lead_bitmaps[at + 2] = dir == 1 ? 10 : dir == 2 ? 5 : 20;
  }
}

int cut_lead_button_bitmap(int button) { return button >= 1 && button <= 20 ? g_lead_bitmaps[button] : 0; }

int cut_mb3_menu(float x, float y) {
  const int menu = mbm_create_menu();
  if (!menu) return 0;
  auto item = [&](int id, int flags = 0) {
    const std::u16string text = pathmod::menu_item_text(id);
    mbm_append_item(menu, id, text.c_str(), flags);
  };
  if (cut_get_Inout_mode() == 4) {
    item(9041);
    mbm_append_separator(menu);
  }
  const int state = act_get_cur_action_state();
  if (state == 20) {
    for (int id : {9044, 9017, 9018, 9019}) item(id);
    mbm_append_separator(menu);
  } else if (state == 22) {
    item(9044);
    item(9021);
  } else if (state == 13 || get_click_mode() == 104) {
    // A polygon (the new order of Change Sequence): its end, and Undo.
    item(9012);
    mbm_append_separator(menu);
    item(9115);
  } else {
    if (cut_get_insert_state(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)) item(9046);
    if (get_click_mode() == 107) item(9047);
    item(9115);
    mbm_append_separator(menu);
    item(9039);
  }
  mbm_append_separator(menu);
  const int grey = state >= 1 && state <= 7 ? 2 : 0;
  for (int id : {652, 651, 655, 656, 654}) item(id, id == 652 ? 0 : grey);
  int sx = 0, sy = 0;
  cg_scrnxyf(x, y, &sx, &sy);
  krn_set_current_context_cursor_loc(x, y);
  return mbm_show_menu(menu, 1, sx, sy);
}

void cut_rotate_mid(float x, float y) {
  (void)x, (void)y;
  // No part is rotated in the Cut module: the middle button undoes.
  cut_file_init_actions(9115);
  set_order_changed(1);
  set_disp_changed(1);
}

int cut_corner_dialog(void) {
  const int r = cut_run_dialog(5128);
  if (r != 1) return 2;
  const int type = GetCornerCut();
  cut_set_Icorner_mode(type);
  tick_only(9140, 9143, 9140 + type);
  show_only(kBarMode, 9153, 9156, 9153 + type);
  return 1;
}

int cut_attributes_at(float x, float y, int* part, int* contour, int* record) {
  float tol = 0;
  cg_get_udist(10, &tol);
  if (!(tol > 0)) tol = 1;
  int index = -1;
  const int n = cut_inq_npct();
  int p = 0, c = -1, rec = -1;
  if (n_loccto(x, y, &index, tol) > 0 && index >= 0 && index < n) {
    // The section's part number is in the record after the found one, the
    // point six records on; both only when inside the list.
    if (index + 1 < n) p = int(cut_xct(index + 1));
    rec = index + 6 < n ? index + 6 : -1;
  } else {
    float dist = 0, fx = x, fy = y;
    p = cut_pikpar(x, y, &c, &dist, &fx, &fy);
    if (p > 0) rec = cut_locpar(p, c, x, y, 1, tol);
  }
  if (p <= 0 || p > ord_inq_nparts() || rec < 0 || ord_inq_locin(p - 1) <= 0) {
    krn_cd_message(1, 99621);
    return 0;
  }
  if (part) *part = p;
  if (contour) *contour = c;
  if (record) *record = rec;
  return 1;
}

}  // extern "C"

// ---------------------------------------------------------------- little-hole marks
// The automatic cutting marks each little hole it works on in an overlay of
// the view: the automatic cut may run on a worker, so the marks are queued
// here and drawn on the user-interface thread with the rest of the path.
#include <mutex>
#include <vector>

namespace {
constexpr int kHoleOverlay = 11;
struct HoleMark {
  int hole;
  float x, y, r;
  int color;
};
std::mutex g_marks_lock;
std::vector<HoleMark> g_marks;
}  // namespace

extern "C" {

void cut_mark_little_hole(int hole, float cx, float cy, float r, int color) {
  std::lock_guard<std::mutex> lock(g_marks_lock);
  for (HoleMark& m : g_marks)
    if (m.hole == hole) {
      m = {hole, cx, cy, r, color};
      return;
    }
  g_marks.push_back({hole, cx, cy, r, color});
}

int cut_hole_mark_color(int hole) {
  std::lock_guard<std::mutex> lock(g_marks_lock);
  for (const HoleMark& m : g_marks)
    if (m.hole == hole) return m.color;
  return -1;
}

void cut_clear_hole_marks(void) {
  std::lock_guard<std::mutex> lock(g_marks_lock);
  g_marks.clear();
}

int cut_draw_hole_marks(void) {
  std::vector<HoleMark> marks;
  {
    std::lock_guard<std::mutex> lock(g_marks_lock);
    marks = g_marks;
  }
  if (marks.empty()) {
    drw_clear_temp_geo(kHoleOverlay);
    return 0;
  }
  const int overlay = inq_ovl(), color = inq_color_indx();
  drw_clear_temp_geo(kHoleOverlay);  // drawn afresh, never twice
  set_ovl(kHoleOverlay);
  for (const HoleMark& m : marks) {
    set_color_ind(m.color);
    cg_circle(m.x, m.y, m.r);
  }
  set_line_width(0);
  set_color_ind(color);
  set_ovl(overlay);
  return int(marks.size());
}

}  // extern "C"

// ---------------------------------------------------------------- File and Preferences commands
namespace {
// Line attributes of the path drawing: thickness 1 or 2, the above-material
// line dotted, the cutting direction in different colours.
struct LineAttributes {
  int thickness = 1, dotted = 0, colours = 0;
};
LineAttributes g_lines;

void show_line_buttons() {
  // The toolbar shows the button that switches to the other state.
  gui_hide_button(kBarPref, 9207, g_lines.thickness == 2 ? 0 : 1);
  gui_hide_button(kBarPref, 9208, g_lines.thickness == 2 ? 1 : 0);
  gui_hide_button(kBarPref, 9209, g_lines.dotted ? 0 : 1);
  gui_hide_button(kBarPref, 9210, g_lines.dotted ? 1 : 0);
  gui_hide_button(kBarPref, 9211, g_lines.colours ? 0 : 1);
  gui_hide_button(kBarPref, 9212, g_lines.colours ? 1 : 0);
  mbm_check_menu_item(9201, g_lines.thickness == 2);
  mbm_check_menu_item(9202, g_lines.thickness != 2);
  mbm_check_menu_item(9203, g_lines.dotted != 0);
  mbm_check_menu_item(9204, g_lines.dotted == 0);
  mbm_check_menu_item(9205, g_lines.colours == 0);
  mbm_check_menu_item(9206, g_lines.colours != 0);
}
}  // namespace

extern "C" {

void cut_line_attributes_from_settings(void) {
  g_lines.thickness = get_UserInt(13) == 2 ? 2 : 1;
  g_lines.dotted = get_UserInt(12) != 0 ? 1 : 0;
  g_lines.colours = get_UserInt(23) != 0 ? 1 : 0;
  show_line_buttons();
}

void cut_get_line_attributes(int* thickness, int* dotted, int* colours) {
  if (thickness) *thickness = g_lines.thickness;
  if (dotted) *dotted = g_lines.dotted;
  if (colours) *colours = g_lines.colours;
}

int cut_pref_init_actions(int id) {
  if (get_end_cut_dro() == 0) {
    reset_cut_draw();
    return 1;
  }
  if (id < 9201 || id > 9212) return 0;
  const LineAttributes before = g_lines;
  // A menu item switches only when it is not ticked; a toolbar button
  // switches to the state it shows.
  if (id <= 9206 && cut_menu_checked(id)) return 1;
  switch (id) {
    case 9201: case 9208: g_lines.thickness = 2; break;
    case 9202: case 9207: g_lines.thickness = 1; break;
    case 9203: case 9210: g_lines.dotted = 1; break;
    case 9204: case 9209: g_lines.dotted = 0; break;
    case 9205: case 9212: g_lines.colours = 0; break;
    case 9206: case 9211: g_lines.colours = 1; break;
    default: break;
  }
  show_line_buttons();
  if (before.thickness != g_lines.thickness || before.dotted != g_lines.dotted ||
      before.colours != g_lines.colours)
    cut_rfs();
  if (!pathmod::screen_shown()) return 1;
  cut_set_click_mode(100);
  return 1;
}

int cut_file_init_actions(int id) {
  if (get_end_cut_dro() == 0) {
    reset_cut_draw();
    return 1;
  }
  switch (id) {
    case 9111:
      wrorder_full(0, APP_CUT);
      gui_set_button_pressed(kBarFile, 9111, 0);
      return 1;
    case 9112: {
      // The order as its file holds it: the work in the module is dropped.
      wchar16 name[260] = {0};
      krn_get_current_order_name(name);
      // An order a batch run made was never read through the core: its own
      // name names its file.
      if (!name[0] && ord_is_order()) get_order_name(name, 65);
      if (!name[0]) return 1;
      order_free();
      krn_reorder(name, 1, APP_CUT);
      set_order_changed(0);
      // During a batch run's stop the cancelled work ends the stop: the run
      // ends as cancelled (the batch service 3) and the flag is cleared.
      if (get_semi() == 1) {
        if (AoCbItem cancel = ao_get_cb_item(3)) {
          int done = 0;
          cancel(u"Cut", &done);
        }
        n_reset_semi(0);
      }
      CutFunctionInit();
      CutArrangeScreen();
      return 1;
    }
    case 9115: {
      if (cut_inq_KUTPAR() == 2 && get_click_mode() == 102) cut_insert_end(0, 0, 3);
      AppModule* app = sessionMgr::GetCurrSession()->curApp();
      if (app) app->undo(0);
      cut_rearm_mode();
      ord_set_macrun(0);
      set_order_changed(1);
      cut_rfs();
      return 1;
    }
    default:
      return 0;
  }
}

}  // extern "C"

namespace pathmod {

std::u16string menu_item_text(int id) {
  // End Polygon names what it ends while the new order is picked.
  if (id == 9012 && get_click_mode() == 104) {
    const wchar16* m = GetVexoMessage(99130);
    if (m && *m) return m;
  }
  // The command's own text, else its tool tip: the short form after the
  // prompt ("prompt\nshort").
  std::u16string t;
  const krn::LangFile& f = krn::menu_texts();
  char key[16];
  std::snprintf(key, sizeof key, "%d", id);
  const std::u16string k(key, key + std::strlen(key));
  if (!f.text(u"$$STRINGS", k, t) || t.empty()) f.text(u"$$BUTTONS", k, t);
  const size_t nl = t.find(u'\n');
  return nl == std::u16string::npos ? t : t.substr(nl + 1);
}

}  // namespace pathmod
