#include "ordmodule.h"

#include "jobmod.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "basekit.h"
#include "corekit.h"
#include "module_ids.h"
#include "orddraw.h"
#include "order.h"
#include "ordflat.h"
#include "ordlife.h"
#include "ordsummary.h"
#include "outlines.h"
#include "partkit.h"
#include "plates.h"
#include "orddefaults.h"
#include "filters.h"
#include "platesel.h"
#include "prefkit.h"
#include "viewkit.h"
#include "viewwords.h"

namespace jobmod {
namespace {

// Bars of the module.
constexpr int kBarFile = 23, kBarModel = 10, kBarOrder = 9, kBarPart = 27, kBarQuantity = 28, kBarMaterial = 29,
              kBarThickness = 30, kBarView = 2;

int g_pending_quantity = 0;
float g_last_click[2] = {0, 0};
std::vector<ViewPart> g_view;
NewOrderRunner g_new_runner = nullptr;
AttrRunner g_attr_runner = nullptr;

std::u16string msg(long n, const char16_t* fallback) {
  const wchar16* t = GetVexoMessage(n);
  return t && *t ? std::u16string(t) : std::u16string(fallback);
}

// A message text with %s (or its first conversion) replaced by value; the
// text itself is never used as a format.
std::u16string with_value(std::u16string text, std::u16string_view value) {
  size_t p = text.find(u'%');
  if (p == std::u16string::npos || p + 1 >= text.size()) return text + u" " + std::u16string(value);
  size_t e = p + 1;
  while (e < text.size() && !std::isalpha(int(text[e] < 128 ? text[e] : 'x'))) ++e;
  return text.substr(0, p) + std::u16string(value) + (e < text.size() ? text.substr(e + 1) : u"");
}

std::u16string cur_order_name() {
  wchar16 b[80];
  get_order_name(b, 65);
  return b;
}

// The current model's name without its extension (as orders name models).
std::u16string cur_model_name() {
  wchar16 b[80];
  get_model_name(b, 65);
  std::u16string n = b;
  const size_t dot = n.rfind(u'.');
  if (dot != std::u16string::npos && dot > 0) n.resize(dot);
  return n;
}

void FillParts() {
  std::vector<std::u16string> names;
  for (int i = 0; i < std::max(0, model_ndets()); ++i)
    if (ModelPart* p = mod_part(i); p && part_filter().passes(p->getPartMaterial(), p->getPartThickness()))
      names.push_back(p->getPartName());
  gui_bar_ex_clear_combo(kBarPart);
  for (const auto& n : names) gui_bar_ex_add_combo_string(kBarPart, n.c_str());
}

// The model and order boxes are the core's (the order list through this
// module's order filter, registered with the core).
void FillModelCombo() { FillExModelCombo(0); }
void FillOrderCombo() { FillExOrderCombo(); }

// The side pane's order tree (shell service 2), when the shell has it.
void refresh_order_tree() {
  using Svc = int (*)(int*);
  if (UtlCbItem f = utl_get_cb_item(2)) {
    int m = -1;
    reinterpret_cast<Svc>(f)(&m);
  }
}

void redraw() {
  set_disp_changed(1);
  krn_refresh_current_view();
}

// Combo callbacks: the chosen model or order becomes current.
void GetModel(int, int, const wchar16* text) {
  if (!text || !*text) return;
  if (krn_rmodel(text, APP_ORDER) == 0) {
    FillParts();
    refresh_order_tree();
    set_display_order(1);
    OrderArrangeScreen();
    FULL_Func();
  }
}

void GetOrder(int, int, const wchar16* text) {
  if (!text || !*text || cur_order_name() == text) return;
  if (getCurOrder() && ord_inq_npart() > 0 && ord_get_nopl() > 0) wrorder_full(1, APP_ORDER);
  if (krn_reorder(text, 1, APP_ORDER) != 0) {
    FillOrderCombo();
    return;
  }
  set_display_order(1);
  refresh_order_tree();
  OrderArrangeScreen();
  FULL_Func();
}

void GetModelPart(int, int, const wchar16* text) {
  if (!text || mod_part_number(text) < 0) return;
  ord_forget_shown_part();
  set_display_order(-1);
  redraw();
}

// Key-ins in place of the dialogs (tests, no screen).
int keyin_new_order(OrderValues& v, int) {
  wchar16 buf[80] = {0};
  for (size_t k = 0; k < v.name.size() && k < 64; ++k) buf[k] = v.name[k];
  if (krn_get_text(99640, buf, 65) != 1) return 2;
  v.name = clean_order_name(buf);
  if (v.name.empty()) {
    ordlife::refuse_name(buf);
    return 2;
  }
  return 1;
}

int keyin_attrs(OrderValues&, int) { return 1; }

int grain_conflict(int model_part) {
  const int og = ord_inq_igrain(), pg = mod_part_grain(model_part);
  return og > 0 && pg > 0 && og != pg;
}

void show_quantity(int q) {
  char b[32];
  std::snprintf(b, sizeof b, "%d", q);
  std::u16string t;
  for (const char* c = b; *c; ++c) t += char16_t(*c);
  gui_bar_ex_set_static_text(kBarQuantity, 0, t.c_str());
}

// The model part of the part box's choice (-1 none).
int chosen_model_part() {
  const int sel = gui_bar_ex_get_combo_sel1(kBarPart);
  GuiToolBar* b = sessionMgr::GetToolBarById(kBarPart);
  if (!b || sel < 0 || size_t(sel) >= b->comboStrings().size()) return -1;
  return mod_part_number(b->comboStrings()[size_t(sel)].c_str());
}

// The model part a click at (x, y) stands for: in the order view the part
// drawn there, in the part view the part shown when it is in the order;
// -1 otherwise.
int clicked_model_part(float x, float y) {
  if (is_display_order() == 1) return n_getdetInModel(x, y);
  if (is_display_order() == -1) {
    const int mp = chosen_model_part();
    return mp >= 0 && n_getdetInOrder(mp) >= 0 ? mp : -1;
  }
  return -1;
}

int ord_quan_part_indicated(guiTask* task) {
  guiAction* a = act_get_action_by_index(task, 0);
  if (!a) return 0;
  const float x = act_get_result_real(a, 0), y = act_get_result_real(a, 1);
  int mp = -1;
  if (is_display_order() == 1)
    mp = n_getdetInModel(x, y);
  else if (is_display_order() == -1)
    mp = chosen_model_part();
  if (mp < 0) return 1;  // keep picking
  ord_change_quantity(g_pending_quantity, mp);
  return 1;
}

// Input handlers.
void ord_on_mouse_move(float x, float y) {
  // Whether a lesson records every move here or only the clicks.
  ord_recompute_journ_mouse_click_mode(x, y);
  ViewMouseMove(x, y);
}
// A click in the order view goes into a lesson being recorded: the part
// under it (from 1; 0 none) and the click relative to that part's box, so
// that playback finds the part wherever it is drawn then.
void record_click(float x, float y, int b) {
  if (is_display_order() != 1 || !getCurOrder()) return;
  g_last_click[0] = x;
  g_last_click[1] = y;
  const ViewPart* hit = nullptr;
  for (const ViewPart& v : g_view)
    if (x >= v.box[0] && x <= v.box[2] && y >= v.box[1] && y <= v.box[3]) {
      hit = &v;
      break;
    }
  const float rx = hit ? x - hit->box[0] : x, ry = hit ? y - hit->box[1] : y;
  krnJournApiRecordWidgetEvent("UserClick", hit ? hit->part + 1 : 0, hit ? u"getdet_OK" : u"getdet_failed",
                               hit ? 1 : 0, u"user_def", b, 0, 0, 0, u"Order", hit ? u"getdet" : u"outside", 0, 0,
                               rx, ry);
}

void ord_on_button_down(float x, float y, int b) {
  record_click(x, y, b);
  setNC_fl(0);
  if (b == 1) {
    g_last_click[0] = x;
    g_last_click[1] = y;
  }
  if (b == 2 || b == 4) ViewMouseDown(x, y, 4);
}

// The right button's menu at (x, y): Part Attributes, Quantity and the
// quantities 0 to 10 of the part clicked (in the part view: the part shown
// when it is in the order). Elsewhere it says that there is no part there.
void ord_context_menu(float x, float y) {
  if (ifTutorPlay()) {
    x = g_last_click[0];
    y = g_last_click[1];
  }
  int sx = 0, sy = 0;
  cg_scrnxyf(x, y, &sx, &sy);
  if (!getCurOrder() || clicked_model_part(x, y) < 0) {
    cdf_message_movable(1, 100716);
    return;
  }
  int menu = mbm_create_menu();
  if (!menu) return;
  mbm_append_item(menu, 9023, msg(99651, u"Part Attributes").c_str(), 0);
  mbm_append_item(menu, 9027, msg(99652, u"Quantity").c_str(), 0);
  for (int q = 0; q <= 10; ++q) {
    std::u16string t;
    for (char c : std::to_string(q)) t += char16_t(c);
    mbm_append_item(menu, 9028 + q, t.c_str(), 0);
  }
  mbm_show_menu(menu, 1, sx, sy);
}

void ord_on_button_up(float x, float y, int b) {
  // Played back, the click recorded at button down stands.
  if (ifTutorPlay() && (b == 1 || b == 3)) {
    x = g_last_click[0];
    y = g_last_click[1];
  }
  if (b == 2 || b == 4) {
    ViewMouseUp(x, y, 4);
    return;
  }
  if (b == 1 && act_get_cur_action_state() < 0 && is_display_order() == 1) {
    // The part clicked becomes the part box's choice and the tree's row.
    const int mp = n_getdetInModel(x, y);
    wchar16 name[80];
    if (mp >= 0 && mod_prtnam(mp, name, 65)) {
      gui_bar_ex_set_combo_sel(name, kBarPart);
      if (auto select_child = reinterpret_cast<int (*)(const wchar16*)>(utl_get_cb_item(10))) select_child(name);
    }
  }
  if (b == 3) {
    krn_set_current_context_cursor_loc(x, y);
    g_last_click[0] = x;
    g_last_click[1] = y;
    set_red_button(3);
    ord_context_menu(x, y);
  }
}
void ord_on_double_click(float x, float y, int b) {
  if (b != 1 || act_get_cur_action_state() >= 0 || is_display_order() != 1) return;
  const int mp = n_getdetInModel(x, y);
  wchar16 name[80];
  if (mp < 0 || !mod_prtnam(mp, name, 65)) return;
  gui_bar_ex_set_combo_sel(name, kBarPart);
  ord_forget_shown_part();
  set_display_order(-1);
  redraw();
  FULL_Func();
}
void ord_on_key(float x, float y, int k) {
  if (k == 'W' || k == 'w') {
    ord_order_init_actions(11524);
    return;
  }
  if (k == 1113) {
    ord_save_work();
    return;
  }
  ViewMouseChar(x, y, k);
}
void ord_on_wheel(float x, float y, int d) { ViewMouseWheel(x, y, d); }

void ord_register_commands() {
  for (int id = 9051; id <= 9062; ++id) mbm_add_item_to_table(id, ord_list_init_actions);
  for (int id = 10451; id <= 10455; ++id) mbm_add_item_to_table(id, ord_quan_init_actions);
  for (int id = 10101; id <= 10107; ++id) mbm_add_item_to_table(id, ord_edit_init_actions);
  for (int id = 11521; id <= 11527; ++id) mbm_add_item_to_table(id, ord_order_init_actions);
  for (int id = 9023; id <= 9048; ++id) mbm_add_item_to_table(id, ord_mb3_init_actions);
  mbm_add_item_to_table(413, ord_change_plate);
  mbm_add_item_to_table(401, [](int) { return ord_save_work(), 1; });
}

void ord_build_bars() {
  gui_appl_selector(0, 0, APP_ORDER);
  // The View bar: zoom, full screen, pan, previous screen, scales.
  if (!gui_exec_group(u"View", 0, kBarView, "5015", 601, 611, 1, 0)) return;
  for (int id : {603, 609, 601}) gui_hide_button(kBarView, id, 1);
  if (!gui_exec_group(u"File", 0, kBarFile, "jobmod", 401, 413, 1, 0)) return;
  for (int id = 402; id <= 412; ++id) gui_hide_button(kBarFile, id, 1);
  gui_toolbar_ex(101001, 2370, 101001, kBarModel, 5043, 2, kBarFile, 10151, 10158, 0, 0, 3, 120, GetModel);
  for (int id = 10151; id <= 10158; ++id) gui_hide_button(kBarModel, id, 1);
  gui_toolbar_ex(101002, 2370, 101002, kBarOrder, 5046, 2, kBarModel, 11521, 11527, 0, 0, 3, 120, GetOrder);
  gui_hide_button(kBarOrder, 11521, 1);
  gui_hide_button(kBarOrder, 11522, 1);
  gui_toolbar_ex(101003, 2370, 101003, kBarPart, 5028, 2, kBarOrder, 10101, 10107, 0, 0, 3, 120, GetModelPart);
  for (int id : {10101, 10102, 10104, 10105, 10106}) gui_hide_button(kBarPart, id, 1);
  gui_toolbar_ex(101008, 2370, 2370, kBarQuantity, 5031, 2, kBarPart, 10451, 10455, 0, 0, 5, 40, nullptr);
  gui_hide_button(kBarQuantity, 10451, 1);
  gui_hide_button(kBarQuantity, 10452, 1);
  gui_bar_ex_add_static(kBarQuantity, 0, 6, 0);
  gui_exec_group(msg(99653, u"Material").c_str(), 1, kBarMaterial, "jobmod", 0, 0, 0, 0);
  gui_bar_ex_add_static(kBarMaterial, 0, 16, 0);
  gui_exec_group(msg(99654, u"Thickness").c_str(), 1, kBarThickness, "jobmod", 0, 0, 0, 0);
  gui_bar_ex_add_static(kBarThickness, 0, 10, 0);
  gui_set_switching(kBarFile, 1);
}

// The copies of the order still to place: the sum of each unique part's
// count still to nest (0 without an order).
int ord_total_unplaced() {
  int to_place = 0;
  for (int i = 0; getCurOrder() && i < ord_inq_npart(); ++i) to_place += ord_numups(i);
  return to_place;
}

class OrderModule : public AppModule {
 public:
  OrderModule() { krn_add_app_cb(APP_ORDER, [] { changeCurApp(&instance()); }); }
  static OrderModule& instance() {
    static OrderModule m;
    return m;
  }
  int appEnter(int) override { return app_order(); }
  void appArrange() override { OrderArrangeScreen(); }
  void fullScreen() override { ord_full_screen(); }
  void appFunctionInit(int) override { OrderFunctionInit(); }
  int appExit(int* next) override {
    save_screen(-1);
    OrderExit(next);
    return 0;
  }
  void appRefresh() override { order_rfs(); }
  void setRC() override { set_RC("jobmod"); }
  const char* getRC() override { return get_RC(); }
  void getAppBars(int ids[], int* count) override {
    const int bars[] = {kBarFile, kBarPart, kBarQuantity, kBarModel, kBarOrder, kBarMaterial, kBarThickness};
    int n = 0;
    for (int b : bars) {
      if (ids) ids[n] = b;
      ++n;
    }
    if (count) *count = n;
  }
  int saveWork() override { return ord_save_work(); }
  void appDlgs() override {}
};

}  // namespace

void set_new_order_runner(NewOrderRunner r) { g_new_runner = r; }
void set_attr_runner(AttrRunner r) { g_attr_runner = r; }

OrderValues new_order_start_values(int mode) {
  if (mode == 1 && getCurOrder()) {
    OrderValues v = current_order_values();
    v.name.clear();
    return v;
  }
  std::u16string material = u"*";
  double thickness = 0;
  if (mod_is_model() && model_ndets() > 0) {
    material = mod_part(0)->getPartMaterial();
    thickness = mod_part(0)->getPartThickness();
  }
  return order_defaults(material, thickness);
}

const std::vector<ViewPart>& view_parts() { return g_view; }

void display_model_in_Order(int, int* out, int, int erase) {
  if (out) *out = 0;
  if (erase) cg_erase_wind(13);
  g_view.clear();
  if (!mod_is_model()) return;
  float x = 0, gap = 0;
  for (int i = 0; i < model_ndets(); ++i) {
    float b[4];
    if (n_modlim(APP_ORDER, i, &b[0], &b[1], &b[2], &b[3], 0, 0) != 0) continue;
    gap = std::max(gap, 0.15f * std::max(b[2] - b[0], b[3] - b[1]));
  }
  for (int i = 0; i < model_ndets(); ++i) {
    float b[4];
    if (n_modlim(APP_ORDER, i, &b[0], &b[1], &b[2], &b[3], 0, 0) != 0) continue;
    ViewPart v{i, {x, 0, x + b[2] - b[0], b[3] - b[1]}, x - b[0], -b[1]};
    const int u = n_getdetInOrder(i);
    const int group = cg_begin_group();
    ModelPart* p = mod_part(i);
    set_color_ind(u >= 0 && ord_numpa(u) > 0 ? 2 : 7);
    for (int k = 0; k < p->getContourCount(); ++k) {
      const auto& pts = p->getContour(k)->points();
      cg_polygon_P(pts.data(), int(pts.size()), 0);
    }
    cg_end_group();
    cg_move_group(group, v.dx, v.dy);
    // The name and the quantity in the order under the part.
    const float h = std::max(gap * 0.35f, 1.0f);
    set_color_ind(3);
    cg_draw_text(v.box[0], -1.4f * h, h, p->getPartName().c_str());
    if (u >= 0) {
      std::u16string q = u"x ";
      for (char c : std::to_string(ord_numpa(u))) q += char16_t(c);
      set_color_ind(2);
      cg_draw_text(v.box[0], -2.8f * h, h, q.c_str());
    }
    g_view.push_back(v);
    x = v.box[2] + gap;
  }
}

int n_getdetInModel(float x, float y) {
  for (const ViewPart& v : g_view)
    if (x >= v.box[0] && x <= v.box[2] && y >= v.box[1] && y <= v.box[3]) return v.part;
  return -1;
}

int n_getdetInOrder(int model_part) {
  ModelPart* p = mod_part(model_part);
  if (!p || !getCurOrder()) return -1;
  return ord_UPart_number(p->getPartName().c_str());
}

int ord_change_quantity(int quantity, int model_part) {
  if (!mod_part(model_part) || !getCurOrder()) return -1;
  if (quantity > 0 && grain_conflict(model_part)) {
    krn_cd_message(1, 2401);
    quantity = 0;
  }
  const int u = Change_Quantity(model_part, quantity);
  if (u >= 0) {
    refresh_order_tree();
    redraw();
  }
  return u;
}

}  // namespace jobmod

using namespace jobmod;

namespace {
const bool g_registered = (OrderModule::instance(), true);
}

extern "C" {

void Order(void) { (void)g_registered; }

int app_order(void) {
  clear_gui_buttons();
  gui_start_dialog(msg(208, u"Order").c_str(), APP_ORDER, ord_on_mouse_move, ord_on_button_down, ord_on_button_up,
                   ord_on_double_click, ord_on_key, ord_on_wheel);
  ord_register_commands();
  g_pending_quantity = 0;
  ord_build_bars();
  // The model and the order the user had.
  wchar16 name[80] = {0};
  if (!mod_is_model()) {
    krn_get_current_model_name(name);
    if (name[0]) krn_rmodel(name, APP_ORDER);
  }
  FillModelCombo();
  if (mod_is_model()) FillParts();
  if (!getCurOrder()) {
    name[0] = 0;
    krn_get_current_order_name(name);
    // An order that cannot be read (damaged, locked) is said once and is no
    // longer the current one: the box then shows none chosen among the
    // workspace's orders, and no later view reads it again.
    if (name[0] && krn_reorder(name, 1, APP_ORDER) != 0 && !getCurOrder()) krn_set_current_order_name(u"");
  }
  FillOrderCombo();
  OrderFunctionInit();
  gui_buttons(u"  ", u"  ", msg(23, u"Menu").c_str());
  set_display_order(mod_is_model() ? 1 : 0);
  OrderArrangeScreen();
  return 0;
}

void OrderFunctionInit(void) { krn_set_application_data(nullptr); }

void OrderArrangeScreen(void) {
  const UnitConv u = UnitConv::current();
  std::u16string material, thickness;
  if (getCurOrder()) {
    int shared = 0;
    if (get_order_status(&shared) > 0 && shared == 0) {
      std::u16string n = cur_order_name();
      order_free();
      krn_reorder(n.c_str(), 1, APP_ORDER);
    }
  }
  if (getCurOrder()) {
    // The nesting frame of the order's plate: the Nest module nests inside
    // it (an order made here has none until it is built).
    if (ord_inq_kodfrm() >= 0) ord_addplt(ord_get_ploff(), APP_ORDER);
    wchar16 b[80];
    ord_get_ord_mater(b, 65);
    material = b;
    const float t = ord_get_ord_thickness();
    if (t == 0 || t == 9999) thickness = u"*";
    else if (t > 0) thickness = u.shown(t);
  }
  gui_bar_ex_set_static_text(kBarMaterial, 0, material.c_str());
  gui_bar_ex_set_static_text(kBarThickness, 0, thickness.c_str());
  redraw();
}

void order_rfs(void) {
  cg_erase_wind(13);
  g_view.clear();
  // An order part the tree showed from the order itself.
  if (is_display_order() == -1 && ord_shown_part() >= 0) {
    draw_ord_part(ord_shown_part());
    return;
  }
  if (is_display_order() == -1 && mod_is_model()) {
    const int sel = gui_bar_ex_get_combo_sel1(kBarPart);
    GuiToolBar* b = sessionMgr::GetToolBarById(kBarPart);
    if (!b || sel < 0 || size_t(sel) >= b->comboStrings().size()) return;
    const int part = mod_part_number(b->comboStrings()[size_t(sel)].c_str());
    float x0, y0, x1, y1;
    if (part < 0 || mod_dropal(APP_ORDER, part, &x0, &y0, &x1, &y1, 0, 1) != 0) return;
    char t[64];
    if (get_UserMilim() == 0) std::snprintf(t, sizeof t, "%.1f x %.1f", (x1 - x0) * 0.039369926 + 0.000001, (y1 - y0) * 0.039369926 + 0.000001);
    else std::snprintf(t, sizeof t, "%.0f x %.0f", double(x1 - x0), double(y1 - y0));
    std::u16string w;
    for (const char* c = t; *c; ++c) w += char16_t(*c);
    gui_sys_message(w.c_str());
    return;
  }
  if (is_display_order() == 1) {
    int out = 0;
    display_model_in_Order(2, &out, 0, 0);
  }
}

void ord_full_screen(void) {
  float box[4];
  if (cg_group_box(0, box)) cg_align(box, 0.08f);
}

int ord_save_work(void) {
  if (!getCurOrder()) return 0;
  if (ord_inq_npart() > 0 && ord_get_nopl() > 0) return write_current_order() ? 1 : 0;
  // An order that cannot be kept is discarded only when the user says so.
  const std::u16string name = cur_order_name();
  if (krn_cd_question(with_value(msg(99633, u"The order %s has no parts. Delete it?"), name).c_str(), 4, 0) != 1)
    return 0;
  order_free();
  krn_set_current_order_name(u"");
  if (order_file_exists(name)) remove_order((name + u".ORD").c_str(), 0);
  FillOrderCombo();
  OrderArrangeScreen();
  return 1;
}

void OrderExit(int* next) {
  int stay = -1;
  ResetModFilters();
  set_display_order(0);
  drw_clear_temp_geo(0);
  if (getCurOrder()) {
    if (ord_inq_not_dummy_npart() > 0 && ord_get_nopl() > 0) {
      if (get_order_changed()) wrorder_full(1, APP_ORDER);
    } else {
      const std::u16string name = cur_order_name();
      const int yes =
          krn_cd_question(with_value(msg(99633, u"The order %s has no parts. Delete it?"), name).c_str(), 4, 0);
      if (yes == 1) {
        order_free();
        krn_set_current_order_name(u"");
        if (!name.empty() && order_file_exists(name)) remove_order((name + u".ORD").c_str(), 0);
      } else {
        stay = APP_ORDER;
      }
    }
  }
  plate_free();
  if (next) *next = stay;
}

int ord_new_order(wchar16* name, int continuation) {
  const std::u16string previous = cur_order_name();
  OrderValues v = new_order_start_values(continuation ? 1 : 0);
  if (name && name[0]) v.name = name;
  save_screen(0);
  const int r = (g_new_runner ? g_new_runner : keyin_new_order)(v, continuation ? 1 : 0);
  save_screen(2);
  if (r == 10) {
    // The user chose to open the existing order of that name.
    if (getCurOrder() && ord_inq_npart() > 0 && ord_get_nopl() > 0) wrorder_full(1, APP_ORDER);
    if (krn_reorder(v.name.c_str(), 1, APP_ORDER) == 0) {
      set_display_order(1);
      GetOrderStatAttributes(v.name.c_str());
    }
    if (name) name[0] = 0;
    return 2;
  }
  if (r != 1) {
    if (name) name[0] = 0;
    return 2;
  }
  v.name = clean_order_name(v.name);
  if (v.name.empty()) return 2;
  if (continuation) {
    const double previous_kerf = ord_get_floff();
    apply_order_values(v);
    // A changed half kerf builds the parts again from their models.
    int kept = 0;
    refresh_parts_for_kerf(previous_kerf, &kept);
    if (kept > 0)
      krn_utl_message_boxS(
          msg(120299, u"Some parts keep their previous shape: their model part was not found.").c_str(), 1);
    std::u16string n = v.name;
    n.resize(80, 0);
    if (continuation_order(n.data(), 80) != 0) return 2;
    v.name = n.c_str();
  } else {
    // The order the user had is kept (written) before the new one takes its place.
    if (getCurOrder() && ord_inq_npart() > 0 && ord_get_nopl() > 0) wrorder_full(1, APP_ORDER);
    if (!make_new_order(v)) return 2;
  }
  // The plate: from the stock of the order's material and thickness, or the
  // rectangle the dialog left. No plate chosen: the new order is dropped
  // (a continuation's file stays as written).
  {
    float pw = 0, ph = 0;
    wchar16 format[65] = {0};
    ord_inq_forma(format, &pw, &ph);
    if (GetPlateSelDlg(&pw, &ph, format, v.material.c_str(), float(v.thickness)) != 1) {
      order_free();
      krn_set_current_order_name(u"");
      if (name) name[0] = 0;
      set_display_order(1);
      OrderArrangeScreen();
      return 2;
    }
  }
  krn_set_current_order_name(v.name.c_str());
  (void)previous;
  if (name) {
    size_t k = 0;
    for (; k < v.name.size() && k < 64; ++k) name[k] = v.name[k];
    name[k] = 0;
  }
  set_order_changed(1);
  return 1;
}

int ord_change_attributes(void) {
  if (!getCurOrder()) return 2;
  OrderValues v = current_order_values();
  const OrderValues before = v;
  save_screen(0);
  const int r = (g_attr_runner ? g_attr_runner : keyin_attrs)(v, 0);
  save_screen(2);
  if (r == 1 && !(v == before)) apply_order_values(v);
  set_display_order(1);
  OrderArrangeScreen();
  return r;
}

int ord_show_attributes(const wchar16* name) {
  if (!getCurOrder()) return 2;
  // Only the current order is shown: another one would have to replace it.
  if (name && *name && cur_order_name() != name) return 2;
  OrderValues v = current_order_values();
  const OrderValues before = v;
  save_screen(0);
  const int r = (g_attr_runner ? g_attr_runner : keyin_attrs)(v, 1);
  save_screen(2);
  if (r == 1 && v.attrs != before.attrs) {
    OrderValues w = before;
    w.attrs = v.attrs;
    apply_order_values(w);
  }
  return r;
}

int Change_Quantity(int model_part, int quantity) {
  ModelPart* p = mod_part(model_part);
  if (!p || !getCurOrder() || quantity < 0) return -1;
  return add_model_part(*p, cur_model_name(), quantity);
}

int GetModelPart1(int bar, const wchar16*, const wchar16* name) {
  GuiToolBar* b = sessionMgr::GetToolBarById(bar);
  if (!b || !name || !*name) return 0;
  const std::vector<std::u16string>& list = b->comboStrings();
  const auto it = std::find(list.begin(), list.end(), std::u16string(name));
  if (it == list.end()) return 0;
  const int row = int(it - list.begin());
  gui_bar_ex_set_combo_sel1(row, bar);
  if (KrnComboCallback cb = b->comboCallback()) cb(bar, row, name);
  return 1;
}

int GetOrderStatAttributes(const wchar16* name) {
  if (!name || !*name) return INF_NOT_FOUND;
  wchar16 buf[65] = {0};
  for (int k = 0; k < 64 && name[k]; ++k) buf[k] = name[k];
  return inf_reorder(buf, 0);
}

int ord_delete_order(const wchar16* name) {
  if (!name || !*name) return 0;
  const std::u16string n = name;
  if (!ordlife::safe_file_name(n)) {
    ordlife::refuse_name(n);
    return 0;
  }
  if (!order_file_exists(n) && cur_order_name() != n) return 0;
  // Ask first; the current order is freed only when it is the one deleted.
  if (krn_cdf_question(9295, 4, 0) != 1) return 0;
  if (cur_order_name() == n) {
    order_free();
    krn_set_current_order_name(u"");
  }
  if (order_file_exists(n) && remove_order((n + u".ORD").c_str(), 0) != 0) return 0;
  FillOrderCombo();
  refresh_order_tree();
  OrderArrangeScreen();
  return 1;
}

int ord_delete_part(int i) {
  if (!getCurOrder() || i < 0 || i >= ord_inq_npart()) return 0;
  if (ord_numpa(i) - ord_numups(i) >= 1) {
    wchar16 b[80];
    ord_get_detpa(i, b);
    b[64] = 0;
    krn_utl_message_boxS((std::u16string(b) + u":  " + msg(100712, u"copies of the part are placed")).c_str(), 5);
    return 0;
  }
  ord_deletePart(i);
  set_order_changed(1);
  refresh_order_tree();
  redraw();
  return 1;
}

int ord_list_init_actions(int id) {
  setupGuiSubfun(id);
  if (id == 9054) {
    // Delete the row selected in the side pane's tree (shell service 8:
    // -1 an order row, 0 or more a part row, -2 nothing); without the
    // service the order chosen in the order combo.
    struct TreeText {
      wchar16* text;
      int cap;
    };
    if (UtlCbItem f = utl_get_cb_item(8)) {
      wchar16 buf[80] = {0};
      TreeText t{buf, 65};
      const int row = reinterpret_cast<int (*)(TreeText*)>(f)(&t);
      if (row == -1) return ord_delete_order(buf);
      if (row >= 0) {
        const int i = ord_UPart_number(buf);
        return i >= 0 ? ord_delete_part(i) : 0;
      }
      return 0;
    }
    const int sel = gui_bar_ex_get_combo_sel1(kBarOrder);
    GuiToolBar* b = sessionMgr::GetToolBarById(kBarOrder);
    if (!b || sel < 0 || size_t(sel) >= b->comboStrings().size()) return 0;
    return ord_delete_order(b->comboStrings()[size_t(sel)].c_str());
  }
  if (id == 9057) {
    // A part row of the tree edits that part's attributes in the model.
    struct TreeText {
      wchar16* text;
      int cap;
    };
    if (UtlCbItem f = utl_get_cb_item(8)) {
      wchar16 buf[80] = {0};
      TreeText t{buf, 65};
      const int row = reinterpret_cast<int (*)(TreeText*)>(f)(&t);
      if (row >= 0) {
        if (mod_is_model() && mod_part_number(buf) >= 0 && ord_UPart_number(buf) >= 0) GetPartAttr4(buf);
        return 1;
      }
    }
    return ord_order_init_actions(11524);
  }
  if (id == 9056 || id == 9059) {
    // Display draws the tree's chosen row (shell service 6); 9059 makes it
    // current: its model read, the model and part boxes set (service 5).
    if (id == 9056 && !mod_is_model()) {
      krn_cd_message(1, 99605);
      return 0;
    }
    utl_call_cb_int(id == 9056 ? 6 : 5, 0);
    return 1;
  }
  return 0;
}

int ord_quan_init_actions(int id) {
  setupGui(id);
  if (!getCurOrder()) {
    krn_utl_message_boxS(msg(99606, u"There is no order.").c_str(), 1);
    return 1;
  }
  if (id == 10453) {
    if (krn_get_int(100707, &g_pending_quantity) != 1) return 1;
    show_quantity(g_pending_quantity);
    guiTask* task = act_get_app_task();
    if (!act_add_action(task, "INDICATE_PART", 5, 99563, 2301, 2047, 1, 0)) return 1;
    act_set_processor_cb(task, ord_quan_part_indicated);
    doAppStart();
    return 1;
  }
  if (id == 10454 || id == 10455) {
    if (!mod_is_model()) {
      krn_cd_message(1, 99605);
      return 0;
    }
    int units = 1;
    if (id == 10454 && krn_get_int(100708, &units) != 1) return 1;
    add_model_units(units);
    refresh_order_tree();
    redraw();
    return 1;
  }
  return 0;
}

int ord_edit_init_actions(int id) {
  setupGui(id);
  if (id == 10107) {
    if (!mod_is_model()) {
      krn_cd_message(1, 99605);
      return 0;
    }
    if (GetFilterDlg() == 1) {
      FillParts();
      refresh_order_tree();
      redraw();
    }
    return 1;
  }
  if (id == 10103) {
    // The part chosen in the part combo.
    const int sel = gui_bar_ex_get_combo_sel1(kBarPart);
    GuiToolBar* b = sessionMgr::GetToolBarById(kBarPart);
    if (!b || sel < 0 || size_t(sel) >= b->comboStrings().size()) return 0;
    GetPartAttr4(b->comboStrings()[size_t(sel)].c_str());
    return 1;
  }
  return 0;
}

int ord_order_init_actions(int id) {
  setupGui(id);
  if (!getCurOrder() && id != 11523 && id != 11527) {
    krn_utl_message_boxS(msg(99606, u"There is no order.").c_str(), 1);
    return 1;
  }
  switch (id) {
    case 11523: {
      if (!mod_is_model() || model_ndets() <= 0) {
        krn_cd_message(1, mod_is_model() ? 7435 : 7403);
        return 1;
      }
      const int to_place = ord_total_unplaced();
      int cont = 0;
      if (to_place > 0 && ord_inq_nparts() > 0 && AreYouSureNoDlg(GetVexoMessage(7097)) == 1) cont = 1;
      wchar16 name[80] = {0};
      if (ord_new_order(name, cont) == 1) {
        FillOrderCombo();
        refresh_order_tree();
        set_display_order(1);
        OrderArrangeScreen();
      }
      FULL_Func();
      return 1;
    }
    case 11524:
      return ord_inq_npart() > 0 ? (ord_show_attributes(cur_order_name().c_str()), 1) : (ord_change_attributes(), 1);
    case 11525:
      if (!mod_is_model()) {
        krn_cd_message(1, 99605);
        return 0;
      }
      set_display_order(1);
      redraw();
      FULL_Func();
      return 1;
    case 11526: {
      return ord_delete_order(cur_order_name().c_str());
    }
    case 11527:
      if (GetModFilterDlg(1) == 1) FillOrderCombo();
      return 1;
    default:
      return 0;
  }
}

int ord_mb3_init_actions(int id) {
  if (!getCurOrder()) return 0;
  const int mp = clicked_model_part(g_last_click[0], g_last_click[1]);
  if (mp < 0) return 0;
  if (ModelPart* p = mod_part(mp)) {
    // The part clicked becomes the part box's choice; the view stays.
    const int shown = is_display_order();
    GetModelPart1(kBarPart, u"Part", p->getPartName().c_str());
    set_display_order(shown);
  }
  if (id == 9023) {
    if (ModelPart* p = mod_part(mp)) GetPartAttr4(p->getPartName().c_str());
    return 1;
  }
  int q = 0;
  if (id == 9027) {
    if (grain_conflict(mp)) {
      krn_cd_message(1, 2401);
    } else {
      const int u = n_getdetInOrder(mp);
      q = u >= 0 ? ord_numpa(u) : 0;
      if (krn_get_int(100707, &q) != 1) return 0;
    }
  } else if (id >= 9028 && id <= 9038) {
    q = id - 9028;
  } else {
    return 0;
  }
  gui_bar_ex_set_static_text(kBarQuantity, 0, u"  ");
  ord_change_quantity(q, mp);
  return 1;
}

int ord_change_plate(int id) {
  if (id != 413 || get_module() != APP_ORDER || !getCurOrder()) return 0;
  if (!mod_is_model()) {
    krn_cd_message(1, 99605);
    return 0;
  }
  wchar16 material[80] = {0}, format[65] = {0};
  ord_get_ord_mater(material, 65);
  const float thickness = ord_get_ord_thickness();
  float x = 0, y = 0;
  ord_inq_forma(format, &x, &y);
  if (ord_get_nopl() > 0 && krn_cdf_question(7092, 4, 0) == 0) return 1;
  if (jobmod::run_plate_selection(1, &x, &y, format, material, thickness) == 1) OrderArrangeScreen();
  return 1;
}

}  // extern "C"
