// Calls of the drawing modules: parameter fields of a command, modes and
// flags of the picks, the work-file writer, illustrations, the part name and
// colour of the bars, the model and order boxes, and the commands and
// libraries that come with later versions (each says so).
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bevelcalls.h"
#include "corekit_internal.h"
#include "viewkit.h"

namespace {

struct Param {
  int position = 0;
  float value = 0, min = 0, max = 0;
};

struct DrawCalls {
  std::map<std::string, Param> params;
  int sw_mode = 0;
  int context_change = 0;
  int rubber = 0, box = 0;
  KrnSaveFiles save = nullptr;
  std::vector<float> ill;  // x1, y1, x2, y2 per line
  unsigned color = 0xFFFFFF;
  std::set<std::pair<int, int>> dropped;
  int bevel = 0;
};

// Registered once by the order module when it loads: kept through resets.
KrnOrderListFilter g_order_filter = nullptr;

DrawCalls& dc() {
  static DrawCalls d;
  return d;
}

constexpr int kPartBar = 27, kModelBar = 10, kOrderBar = 9;

std::u16string number_text(float v) {
  wchar16 buf[64];
  bk_sprintf(buf, 64, "%.4f", double(v));
  skip_trailing_zeros(buf);
  std::u16string t = buf;
  const size_t a = t.find_first_not_of(u' ');
  return a == std::u16string::npos ? t : t.substr(a);
}

std::u16string trimmed(std::u16string t) {
  const size_t a = t.find_first_not_of(u" \t"), b = t.find_last_not_of(u" \t");
  return a == std::u16string::npos ? std::u16string() : t.substr(a, b - a + 1);
}

// A later version brings the command.
int not_yet(int) {
  krn_cd_message(0, 9683);
  return 1;
}

KrnDrawKit g_draw_kit = nullptr;

// A drawing command: the registered kit's, else "comes with a later version".
int draw_kit(int id) {
  if (g_draw_kit && g_draw_kit(id)) return 1;
  return not_yet(id);
}

// Names of the files of a folder with the extension (case ignored), sorted,
// without the extension.
std::vector<std::u16string> folder_names(int folder, std::u16string_view ext) {
  std::vector<std::u16string> r;
  const wchar16* dir = get_global_path(folder);
  if (!dir || !*dir) return r;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(std::filesystem::path(bk::path8(dir)), ec), end; !ec && it != end;
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::u16string n = bk::from_utf8(it->path().filename().string());
    if (n.size() <= ext.size()) continue;
    if (bk::upper(n.substr(n.size() - ext.size())) != bk::upper(ext)) continue;
    r.push_back(n.substr(0, n.size() - ext.size()));
  }
  std::sort(r.begin(), r.end());
  return r;
}

std::u16string without_extension(std::u16string n) {
  const size_t dot = n.rfind(u'.');
  if (dot != std::u16string::npos && dot > 0) n.resize(dot);
  return n;
}

int fill_names(int bar, const std::vector<std::u16string>& names, const std::u16string& current) {
  gui_bar_ex_clear_combo(bar);
  for (const auto& n : names) gui_bar_ex_add_combo_string(bar, n.c_str());
  if (!current.empty() && gui_bar_ex_find_combo_string(current.c_str(), bar) < 0)
    gui_bar_ex_add_combo_string(bar, current.c_str());
  if (current.empty())
    gui_bar_ex_set_combo_sel1(-1, bar);
  else
    gui_bar_ex_set_combo_sel(current.c_str(), bar);
  GuiToolBar* b = sessionMgr::GetToolBarById(bar);
  return b ? int(b->comboStrings().size()) : int(names.size());
}

}  // namespace

namespace krn {
void reset_draw_calls() { dc() = DrawCalls{}; }
}  // namespace krn

extern "C" {

int krn_get_ireal(long message, float* value) { return krn_get_real(message, value); }

// ---------------------------------------------------------------- parameter fields

int prm_add_real(int, const char* name, const wchar16* label, float value, float min, float max) {
  if (!name || !*name) return 0;
  DrawCalls& d = dc();
  if (!sessionMgr::GetDialogBarById(KRN_PRM_BAR) && !sessionMgr::GetToolBarById(KRN_PRM_BAR))
    gui_bar_selector(0, KRN_PRM_BAR, 0, 1, 0, 0);
  auto it = d.params.find(name);
  int position;
  if (it != d.params.end()) {
    position = it->second.position;
  } else {
    position = int(d.params.size()) * 2;
    gui_bar_ex_add_static(KRN_PRM_BAR, position, 0, 0);
    gui_bar_add_edit_str(KRN_PRM_BAR, position + 1, 10, u"");
  }
  d.params[name] = {position, value, min, max};
  gui_bar_ex_set_static_text(KRN_PRM_BAR, position, label ? label : u"");
  gui_bar_change_edit_str_value(KRN_PRM_BAR, position + 1, number_text(value).c_str());
  return 1;
}

float prm_get_real_value(int, const char* name) {
  DrawCalls& d = dc();
  auto it = name ? d.params.find(name) : d.params.end();
  if (it == d.params.end()) return 0;
  Param& p = it->second;
  GuiToolBar* b = sessionMgr::GetDialogBarById(KRN_PRM_BAR);
  if (!b) b = sessionMgr::GetToolBarById(KRN_PRM_BAR);
  GuiBarItem* f = b ? b->field(GuiBarItem::Edit, p.position + 1) : nullptr;
  if (!f) return p.value;
  std::string t = bk::to_utf8(trimmed(f->text));
  std::replace(t.begin(), t.end(), ',', '.');
  char* end = nullptr;
  const double v = t.empty() ? 0 : std::strtod(t.c_str(), &end);
  if (t.empty() || !end || *end || !std::isfinite(v) || v < p.min || v > p.max) {
    // Not a number within the bounds: the value shown last stays.
    gui_bar_change_edit_str_value(KRN_PRM_BAR, p.position + 1, number_text(p.value).c_str());
    return p.value;
  }
  p.value = float(v);
  return p.value;
}

int prm_set_real_text(int, const char* name, const wchar16* text) {
  DrawCalls& d = dc();
  auto it = name ? d.params.find(name) : d.params.end();
  if (it == d.params.end()) return 0;
  gui_bar_change_edit_str_value(KRN_PRM_BAR, it->second.position + 1, text ? text : u"");
  return 1;
}

void prm_clear(void) {
  if (!dc().params.empty() || sessionMgr::GetDialogBarById(KRN_PRM_BAR)) gui_remove_bar(KRN_PRM_BAR);
  dc().params.clear();
}

// ---------------------------------------------------------------- modes and flags

int get_sw_mode(void) { return dc().sw_mode; }
void set_sw_mode(int on) { dc().sw_mode = on ? 1 : 0; }
int RotateMidCB(float, float) { return 0; }
void GeometryMouseMove(float x, float y) { ViewMouseMove(x, y); }
int get_move_flag(void) { return 0; }
int krn_context_change_flag(void) { return dc().context_change; }
void changeContexts(void) { dc().context_change = 0; }
void gui_set_current_subfun_id(int id) { setupGuiSubfun(id); }
void dummy_subf(void) {}
void set_flRubber(int on) { dc().rubber = on ? 1 : 0; }
void set_flBox(int on) { dc().box = on ? 1 : 0; }
void resetAppData(void) { krn_set_application_data(nullptr); }

// ---------------------------------------------------------------- work files

void krn_set_save_files(KrnSaveFiles writer) { dc().save = writer; }
int save_files(int flag) { return dc().save ? dc().save(flag) : 0; }

// ---------------------------------------------------------------- illustrations and view steps

void krn_ill_add_line(float x1, float y1, float x2, float y2) { dc().ill.insert(dc().ill.end(), {x1, y1, x2, y2}); }
int krn_ill_count(void) { return int(dc().ill.size() / 4); }

void DRAW_ILL(void) {
  const std::vector<float>& l = dc().ill;
  if (l.empty()) return;
  const int col = inq_color_indx();
  set_color_ind(12);
  for (size_t k = 0; k + 3 < l.size(); k += 4) cg_line(l[k], l[k + 1], l[k + 2], l[k + 3]);
  set_color_ind(col);
}

void n_free_ill(void) { dc().ill.clear(); }

int zoom_scr(int mode, float x1, float y1, float x2, float y2) {
  if (mode != 1) return 0;
  const float box[4] = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  if (!(box[2] > box[0]) || !(box[3] > box[1])) return 0;
  cg_align(box, 0);
  krn::mark_view_zoomed();
  krn::repaint_view();
  return 1;
}

void c_sftwin(float* dx, float* dy) {
  if (!dx || !dy) return;
  float x0, y0, w, h;
  cg_inq_window(&x0, &y0, &w, &h);
  cg_set_window(x0 - *dx, y0 - *dy, w, h);
  krn::repaint_view();
}

// ---------------------------------------------------------------- bars: part name, colour, buttons

void set_part_nameTB(const wchar16* name) {
  std::u16string n = name ? name : u"";
  if (n.size() > 64) n.resize(64);
  n = trimmed(n);
  if (gui_bar_ex_find_combo_string(n.c_str(), kPartBar) >= 0)
    gui_bar_ex_set_combo_sel(n.c_str(), kPartBar);
  else
    gui_bar_combo_typed(kPartBar, n.c_str());
  if (GuiToolBar* b = sessionMgr::GetToolBarById(kPartBar)) {
    if (b->comboSelection() < 0) b->setComboText(n);
  }
  // The box shows the name at once.
  if (krn::ScreenHost* h = krn::screen_host()) h->barsChanged();
}

int get_part_nameTB(wchar16* name) {
  wchar16 buf[KRN_BOX_TEXT] = {0};
  gui_bar_ex_get_edit_text(kPartBar, buf);
  std::u16string n = trimmed(buf);
  if (n.size() > 64) n.resize(64);
  if (name) u16ncpy0(name, n.c_str(), 65);
  return int(n.size());
}

int gui_bar_ex_get_edit_text(int bar, wchar16* text) {
  wchar16 buf[KRN_BOX_TEXT] = {0};
  gui_bar_ex_get_combo_sel(buf, bar);
  if (text) u16ncpy0(text, buf, KRN_BOX_TEXT);
  int n = 0;
  while (n < KRN_BOX_TEXT && buf[n]) ++n;
  return n;
}

int gui_bar_add_color(int bar, const wchar16* label, int width, const wchar16*, int, KrnColorCallback) {
  if (!sessionMgr::GetDialogBarById(bar) && !sessionMgr::GetToolBarById(bar)) return 0;
  gui_bar_ex_add_static(bar, 0, 0, 0);
  gui_bar_ex_set_static_text(bar, 0, label ? label : u"");
  gui_bar_ex_add_static(bar, 1, width > 0 ? width / 8 : 4, 0);
  gui_bar_ex_change_static_bk(bar, 1, dc().color);
  return 1;
}

void GetColor(int bar, const wchar16*, unsigned rgb) {
  dc().color = rgb & 0xFFFFFF;
  gui_bar_ex_change_static_bk(bar, 1, dc().color);
}

unsigned krn_get_draw_color(void) { return dc().color; }

void gui_set_button_dropped(int bar, int id) { dc().dropped.insert({bar, id}); }
int gui_button_dropped(int bar, int id) { return dc().dropped.count({bar, id}) ? 1 : 0; }

// ---------------------------------------------------------------- libraries of later versions

void bmp_ini_dll(const void*) {}
void bmp_exit_dll(void) {}

int shapes_load_symbols(void) {
  krn_cd_message(1, 9681);
  return 0;
}
void shapes_unload_symbols(void) {}
void* shapes_get_vtbl(void) { return nullptr; }
int shapes_init_actions(int) { return 0; }
void free_shp_mess(void) {}

void gui_customize_toolbar(int) { krn_cd_message(1, 9682); }

int geo_help(int* topic) {
  if (topic) *topic = get_module();
  return 1;
}

void DispHelp(int) { help_module(); }

int mbm_show_menu_u(int menu, int mode, int sx, int sy) { return mbm_show_menu(menu, mode, sx, sy); }

int if_end_poly(void) {
  // End Polygon ends a polygon pick that holds three points or more.
  guiTask* t = act_get_app_task();
  guiAction* a = t ? t->current() : nullptr;
  return a && a->kind() == KRN_ACT_POLYGON && a->reals().size() >= 6 ? 0 : 1;
}
int if_end_spline(void) { return 1; }
int if_dim_point(void) { return 0; }
void processRubberSpline(float, float) {}
void exitRubberSpline(void) {}
int getTxtPrmsUnits(float*, float*, int*) { return 0; }
int getSymbolPrmsUnits(float*, float*, int*) { return 0; }

void reset_bev(void) {
  dc().bevel = 0;
  bev_run_reset();
}
void reset_bev1(void) {
  dc().bevel = 0;
  bev_run_reset();
}

void krn_set_draw_kit(KrnDrawKit kit) { g_draw_kit = kit; }

int verify_init_actions(int id) { return draw_kit(id); }
int verify_bar_init_actions(int id) { return draw_kit(id); }
int line_init_actions(int id) { return draw_kit(id); }
int arc_init_actions(int id) { return draw_kit(id); }
int point_init_actions(int id) { return draw_kit(id); }
int spline_init_actions(int id) { return draw_kit(id); }
int corner_init_actions(int id) { return draw_kit(id); }
int symbols_init_actions(int id) { return draw_kit(id); }
int ellipse_init_actions(int id) { return draw_kit(id); }
int polyline_init_actions(int id) { return draw_kit(id); }
int box_init_actions(int id) { return draw_kit(id); }
int part_opt_init_actions(int id) { return draw_kit(id); }
int move_entity(int id) { return draw_kit(id); }
int LocateCB(int id) { return draw_kit(id); }
int opt_char(int command, float, float) { return part_opt_init_actions(command); }

// ---------------------------------------------------------------- model and order boxes

int FillExModelCombo(int) {
  wchar16 cur[80] = {0};
  krn_get_current_model_name(cur);
  return fill_names(kModelBar, folder_names(VXF_MODELS, u".mod"), without_extension(cur));
}

int FillExOrderCombo(void) {
  std::vector<std::u16string> names = folder_names(VXF_ORDERS, u".ORD");
  if (KrnOrderListFilter f = g_order_filter) {
    std::vector<std::u16string> kept;
    for (const auto& n : names)
      if (f(n.c_str())) kept.push_back(n);
    names = std::move(kept);
  }
  wchar16 cur[80] = {0};
  krn_get_current_order_name(cur);
  return fill_names(kOrderBar, names, cur);
}

void krn_set_order_list_filter(KrnOrderListFilter filter) { g_order_filter = filter; }

}  // extern "C"

KrnOrderListFilter krn::order_list_filter() { return g_order_filter; }
