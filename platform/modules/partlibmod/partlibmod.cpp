// The Model module: the model library in the tree pane (every model of the
// Models folder with its parts), the chosen model's parts side by side in
// the drawing, or one chosen part alone. The model chosen here is the
// current model, which the Order module takes for a new order.
#include "partlibmod.h"

#include <algorithm>
#include <string>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "partattrs.h"
#include "partfilters.h"
#include "partkit.h"
#include "viewkit.h"
#include "viewwords.h"

namespace {

// The View bar.
constexpr int kBarView = 2;
// The tree pane's commands the module takes: a row chosen, a row drawn.
constexpr int kTreeRowChosen = 9059, kTreeRowDrawn = 9056;

// Where each part of the model stands in the side-by-side drawing.
struct ShownPart {
  int part;
  float box[4];
};
std::vector<ShownPart> g_shown;

template <class F>
F service(int id) {
  return reinterpret_cast<F>(utl_get_cb_item(id));
}

// The tree services 5 (make the chosen row's model and part current) and 6
// (draw the chosen row), for the models tree.
int choose_row() {
  int models = 1;
  auto f = service<int (*)(int*)>(5);
  return f ? f(&models) : 0;
}
int draw_row() {
  int models = 1;
  auto f = service<int (*)(int*)>(6);
  const int r = f ? f(&models) : -1;
  FULL_Func();
  return r;
}

int tree_command(int id) {
  if (id == kTreeRowChosen) {
    choose_row();
    draw_row();
    return 1;
  }
  if (id == kTreeRowDrawn) {
    draw_row();
    return 1;
  }
  return 0;
}

// The model part under a world point of the side-by-side drawing, -1 none.
int part_at(float x, float y) {
  if (is_display_model() <= 0) return -1;
  for (const ShownPart& s : g_shown)
    if (x >= s.box[0] && x <= s.box[2] && y >= s.box[1] && y <= s.box[3]) return s.part;
  return -1;
}

// A click on a part chooses its row in the tree (service 19); a double
// click draws it alone.
bool select_part_row(int part) {
  wchar16 name[80] = {0};
  if (part < 0 || !mod_prtnam(part, name, 65)) return false;
  auto f = service<int (*)(const wchar16*)>(19);
  return f && f(name) == 1;
}

void on_move(float x, float y) { ViewMouseMove(x, y); }
void on_down(float, float, int) {}
void on_up(float x, float y, int b) {
  if (b == 1 && act_get_cur_action_state() < 0) select_part_row(part_at(x, y));
}
void on_dblclick(float x, float y, int b) {
  if (b == 1 && select_part_row(part_at(x, y))) draw_row();
}
void on_key(float x, float y, int k) {
  if (k == 1113) {
    // F2: a changed model (a part renamed in the tree) is written.
    n_wmodel_full(0);
    return;
  }
  ViewMouseChar(x, y, k);
}
void on_wheel(float x, float y, int d) { ViewMouseWheel(x, y, d); }

void build_bars() {
  gui_appl_selector(0, 0, APP_MODEL);
  if (gui_exec_group(u"View", 0, kBarView, "5015", 601, 611, 1, 0))
    for (int id : {601, 603, 609}) gui_hide_button(kBarView, id, 1);
}

// The current model's part at its place in the tree, or the model's row.
void show_current() {
  if (!mod_is_model()) {
    set_display_model(0);
    return;
  }
  set_display_model(1);
  disp_filtered_mod_parts(1);
  FULL_Func();
}

class ModelModule : public AppModule {
 public:
  ModelModule() { krn_add_app_cb(APP_MODEL, [] { changeCurApp(&instance()); }); }
  static ModelModule& instance() {
    static ModelModule m;
    return m;
  }
  int appEnter(int id) override {
    gui_start_dialog(u"Model", id, on_move, on_down, on_up, on_dblclick, on_key, on_wheel);
    mbm_add_item_to_table(kTreeRowChosen, tree_command);
    mbm_add_item_to_table(kTreeRowDrawn, tree_command);
    build_bars();
    appFunctionInit(id);
    // The tree lists the whole library: every model with its parts.
    int all = 0;
    if (auto refresh = service<int (*)(int*)>(1)) refresh(&all);
    appArrange();
    return 0;
  }
  void appArrange() override { show_current(); }
  void appFunctionInit(int) override {
    krn_set_curr_msg(GetVexoMessage(120805));
    gui_buttons(GetVexoMessage(120806), u"", u"");
  }
  int appExit(int* next) override {
    // A model changed here (a part renamed) is written before it is left.
    n_wmodel_full(0);
    set_display_model(0);
    g_shown.clear();
    if (next) *next = -1;
    return 0;
  }
  void appRefresh() override {
    if (is_display_model() > 0) disp_filtered_mod_parts(1);
  }
  void setRC() override { set_RC("partlibmod"); }
  void getAppBars(int ids[], int* count) override {
    if (ids) ids[0] = kBarView;
    if (count) *count = 1;
  }
  int saveWork() override { return n_wmodel_full(0) == 0 ? 1 : 0; }
  const char* getRC() override { return get_RC(); }
  void appDlgs() override {}
};

// The module object exists, and its callback is registered, once the
// library is loaded.
const bool g_registered = (ModelModule::instance(), true);

// "*" then the entries; the single entry chosen, else "*".
int fill_box(int bar, const std::vector<std::u16string>& entries) {
  gui_bar_ex_clear_combo(bar);
  gui_bar_ex_add_combo_string(bar, u"*");
  for (const std::u16string& e : entries) gui_bar_ex_add_combo_string(bar, e.c_str());
  gui_bar_ex_set_combo_sel1(entries.size() == 1 ? 1 : 0, bar);
  return int(entries.size());
}

}  // namespace

extern "C" int FillModMaterial(void) {
  return fill_box(kModelBarMaterial, mod_is_model() ? partkit::model_materials() : std::vector<std::u16string>{});
}

extern "C" int FillModThickness(void) {
  std::vector<std::u16string> texts;
  if (mod_is_model())
    for (float t : partkit::model_thicknesses()) {
      const std::u16string s = krn::thickness_text(t);
      if (s != u"*" && (texts.empty() || texts.back() != s)) texts.push_back(s);
    }
  return fill_box(kModelBarThickness, texts);
}

extern "C" void Model(void) { (void)g_registered; }

extern "C" int disp_filtered_mod_parts(int) {
  g_shown.clear();
  if (!mod_is_model()) return -1;
  cg_erase_wind(13);
  // The parts that pass the part filter, side by side from left to right
  // with a gap of a seventh of the largest, each with its name under it.
  std::vector<std::pair<int, std::vector<float>>> parts;
  float gap = 0;
  for (int i = 0; i < model_ndets(); ++i) {
    const ModelPart* p = mod_part(i);
    if (!p || !krn::part_filter().passes(p->getPartMaterial(), p->getPartThickness())) continue;
    float b[4];
    if (n_modlim(APP_MODEL, i, &b[0], &b[1], &b[2], &b[3], 0, 0) != 0 || b[2] < b[0] || b[3] < b[1]) continue;
    gap = std::max(gap, 0.15f * std::max(b[2] - b[0], b[3] - b[1]));
    parts.push_back({i, {b[0], b[1], b[2], b[3]}});
  }
  const float h = std::max(gap * 0.35f, 1.0f);
  float x = 0;
  for (const auto& [i, b] : parts) {
    ModelPart* p = mod_part(i);
    const int group = cg_begin_group();
    set_color_ind(7);
    for (int k = 0; k < p->getContourCount(); ++k) {
      const auto& pts = p->getContour(k)->points();
      cg_polygon_P(pts.data(), int(pts.size()), 0);
    }
    cg_end_group();
    cg_move_group(group, x - b[0], -b[1]);
    set_color_ind(3);
    cg_draw_text(x, -1.4f * h, h, p->getPartName().c_str());
    g_shown.push_back({i, {x, 0, x + b[2] - b[0], b[3] - b[1]}});
    x += b[2] - b[0] + gap;
  }
  return 0;
}
