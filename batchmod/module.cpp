// The batch module object, its entry with the bars and boxes, the input
// handlers of the drawing view and the command actions.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "basekit.h"
#include "batchmod.h"
#include "run_commands.h"
#include "run_stop.h"
#include "corekit.h"
#include "filters.h"
#include "lessonkit.h"
#include "ncmod.h"
#include "ncpost.h"
#include "overview.h"
#include "partkit.h"
#include "planekit.h"
#include "plates.h"
#include "printlist.h"
#include "remnorient.h"
#include "prefkit.h"
#include "viewkit.h"

using namespace batchmod;

namespace {

// view_group sets both of these once a group is drawn. g_view_group keeps its last value after the
// view has ended, so it means something only while g_view_mode is set; view_group_shown checks the
// mode first for that reason.
int g_view_mode = 0;
int g_view_group = 0;
float g_last_pick[2] = {0, 0};
// Set by disp_ao_filtered_mod_parts after a successful draw and dropped by set_ao_display_model.
// While it is off, clicks are not looked up as model parts.
bool g_display_model = false;
int g_display_count = 0;  // parts the model display shows
// A copy of the caller's integer, so that app_data_ can point at storage that outlives the call to
// setAppData.
int g_app_data = 0;
int g_plate_kind = 0;  // the library listed last (0 plates, 1 remnants)

// A null and an empty message text both give the fallback, so callers need no check of their own.
std::u16string msg(long n, const char16_t* fallback) {
  const wchar16* t = GetVexoMessage(n);
  return t && *t ? std::u16string(t) : std::u16string(fallback);
}

// Runs the callback registered under id, which must have the signature int(void*). With nothing
// registered the result is 0, which a caller cannot tell from a callback that returned 0.
int service(int id, void* arg) {
  UtlCbItem f = utl_get_cb_item(id);
  return f ? reinterpret_cast<int (*)(void*)>(f)(arg) : 0;
}

// Trailing blanks are cut because the text is compared with names and with the None message. A box
// holding nothing but blanks therefore reads as empty, which the callers take as no choice.
std::u16string box_text(int bar) {
  wchar16 t[80] = {0};
  gui_bar_ex_get_combo_sel(t, bar);
  std::u16string s = t;
  while (!s.empty() && s.back() == u' ') s.pop_back();
  return s;
}

// The current entries go; the next pick makes a new one.
void clear_current() { clear_current_entries(); }

int part_at(float x, float y) { return n_getdetPiano(x, y); }

// The left-list row of model part i, made current and selected in the pane.
int select_model_part(int i) {
  wchar16 name[80] = {0}, model[VX_MAX_PATH] = {0};
  if (!mod_prtnam(i, name, 80)) return -1;
  get_model_name(model, VX_MAX_PATH);
  std::u16string m = model;
  // The cut is at the last dot: A.B.MOD becomes A.B. The left list is searched by the model name
  // without its extension.
  if (const size_t dot = m.rfind(u'.'); dot != std::u16string::npos) m.resize(dot);
  const int row = find_ao_item(AO_LEFT_PARTS, name, m.c_str(), nullptr);
  struct Pair {
    const wchar16* first;
    const wchar16* second;
  } pair{name, m.c_str()};
  // The pair points into name and m, which live on this stack frame, so the pointers are good only
  // until this function returns.
  service(118, &pair);
  // A part that the left list does not hold gives a negative row. The pair has been sent by then,
  // but no current entry is set, and the caller sees the miss in the return value.
  if (row >= 0) set_ao_part(AO_LEFT_PARTS, row, name, m.c_str(), u"", 0);
  return row;
}

// ------------------------------------------------------------ handlers

void AutordMouseDown(float x, float y, int button) {
  int picked = -1;
  if (g_display_model) {
    if (JournApiGetMode() == 1 || JournApiGetMode() == 3) {
      x = g_last_pick[0];
      y = g_last_pick[1];
    }
    picked = part_at(x, y);
    g_last_pick[0] = x, g_last_pick[1] = y;
    // A press that hits no part is recorded too, with index -1 and the text for outside.
    krnJournApiRecordWidgetEvent("UserClick", 0, picked < 0 ? u"outside" : u"getdet", picked, u"user_def", 0, 0, 0, 0,
                                 picked < 0 ? u"getdet_failed" : u"getdet_OK", u"-", 0, 0, x, y);
  }
  setNC_fl(1);
  const int s = act_get_cur_action_state();
  // State 21 hands the press straight to cd_mouse_up. States 1 to 19 belong to the view: the press
  // is noted with set_pressed, so that the matching release in AutordMouseUp is let through.
  if (button == 1 && s == 21) {
    cd_mouse_up(x, y, 0, 2);
  } else if (button == 1 && s >= 1 && s <= 19) {
    set_pressed(1);
    ViewMouseDown(x, y, button);
  } else if (button == 3 && picked >= 0) {
    select_model_part(picked);
    krn_set_current_context_cursor_loc(x, y);
    set_red_button(3);
    // Both menu ids are bound in bind_commands to ao_list_init_actions. The part was made current
    // before the menu opens, so the chosen command finds it.
    const int menu = mbm_create_menu();
    mbm_append_item(menu, 9051, msg(17529, u"Show the part").c_str(), 0);
    mbm_append_item(menu, 9061, msg(17524, u"Add all").c_str(), 0);
    int sx = 0, sy = 0;
    // The click is in view coordinates while the menu is placed by integer screen coordinates,
    // hence the conversion.
    cg_scrnxyf(x, y, &sx, &sy);
    mbm_show_menu(menu, 1, sx, sy);
  }
}

void AutordMouseUp(float x, float y, int button) {
  const int s = act_get_cur_action_state();
  // A negative state means that no action is running. The release is then used up here even when
  // it hits no part, and the current selection stays as it was.
  if (button == 1 && s < 0 && g_display_model) {
    const int p = part_at(x, y);
    if (p >= 0) select_model_part(p);
    return;
  }
  // State 0 and states from 20 up end here; states 1 to 19 go on to the view's release below, as
  // does a negative state outside the model display.
  if (s >= 0 && (s == 0 || s > 19)) {
    cd_mouse_up(x, y, 0, 2);
    return;
  }
  // Mouse down sets this flag. If it is still set at the release, the release is spent on clearing
  // it and the view hears nothing.
  if (getNC_fl()) {
    setNC_fl(0);
    return;
  }
  // A release without a noted press is ignored. The note is cleared before state 7 is tested, so
  // that state leaves no stale press behind although the view is not told.
  if (!get_pressed()) return;
  set_pressed(0);
  if (s != 7) ViewMouseUp(x, y, button);
}

void AutordDoubleClick(float x, float y, int button) {
  if (button != 1 || act_get_cur_action_state() >= 0 || !g_display_model) return;
  // The part is looked up before the model display is switched off, while the point still refers
  // to what is on the screen.
  const int p = part_at(x, y);
  if (p < 0) return;
  set_ao_display_model(0);
  if (select_model_part(p) >= 0) display_ao(0, 1);
}

void AutordKey(float x, float y, int key) {
  // While a group is shown, every key ends inside this block, so none of them reaches the save key
  // or the view's own key handling below.
  if (g_view_mode) {
    if (key == 27) {
      batchmod::end_view_mode();
      return;
    }
    // A key press reaches the handler twice: as its key code (letters as
    // 1000 + code, digits as themselves) and as the character it types.
    // One press is one step: key codes are left to their characters, and a
    // digit's second arrival is let go.
    if (key >= 1000) return;
    static int last_digit = -1;
    static std::chrono::steady_clock::time_point last_at;
    const auto now = std::chrono::steady_clock::now();
    if (key >= '0' && key <= '9') {
      // Example: '5' arrives as 53 and is taken; a second 53 within 50 ms is the same press and is
      // dropped. Dropping it sets last_digit to -1, so a third 53 counts as a new press however
      // soon it comes.
      const bool twice = key == last_digit && now - last_at < std::chrono::milliseconds(50);
      last_digit = twice ? -1 : key;
      last_at = now;
      if (twice) return;
    }
    // Any other key: the next group that can be drawn; after the last one
    // the view ends.
    for (int g = g_view_group + 1, n = get_nlists(); g < n; ++g)
      if (batchmod::view_group(g) >= 0) {
        // view_group has stored the new group number by now, so the next key goes on from there.
        // Groups for which it returned -1 have been stepped over.
        krn_refresh_current_view();  // a key alone does not repaint the view
        return;
      }
    batchmod::end_view_mode();
    return;
  }
  if (key == 'C' || key == 'c') return;
  // This key saves the file and is still passed on to the view handlers.
  if (key == 1113) save_current_file();
  // A nonzero result means the key has been dealt with, so it must not go to ViewMouseChar as
  // well.
  if (ViewMouseChar_verify(x, y, key, 0)) return;
  ViewMouseChar(x, y, key);
}

// ------------------------------------------------------------ bars

void build_bars() {
  // The order of the calls matters: every bar after the file bar is given the bar built just
  // before it as its neighbour. To insert a bar, change the neighbour of the one that follows it.
  gui_appl_selector(0, 0, APP_AUTORD);
  gui_set_switching(1, 1);
  gui_exec_group(u"File", 0, kBarFile, "batchmod", 11251, 11251, 1, 0);
  gui_toolbar_ex(101001, 2370, 101001, kBarModel, 5043, 2, kBarFile, 12296, 12298, 0, 0, 3, 120, AutordModelCombo);
  // The bar is given the whole id range 12296 to 12298, so unwanted ids are hidden one by one,
  // which leaves 12298. The parts, plates and run bars do the same with the first two ids of their
  // ranges.
  gui_hide_button(kBarModel, 12296, 1);
  gui_hide_button(kBarModel, 12297, 1);
  gui_toolbar_ex(10116, 2370, 10116, kBarParts, 5044, 2, kBarModel, 12301, 12305, 0, 0, 5, -1, nullptr);
  gui_hide_button(kBarParts, 12301, 1);
  gui_hide_button(kBarParts, 12302, 1);
  gui_toolbar_ex(101028, 2370, 101028, kBarPlates, 5045, 2, kBarParts, 12311, 12315, 0, 0, 5, -1, nullptr);
  gui_hide_button(kBarPlates, 12311, 1);
  gui_hide_button(kBarPlates, 12312, 1);
  gui_bar_selector(5101, kBarMaterial, 101013, 2, kBarPlates, -1);
  gui_bar_add_box(kBarMaterial, 101013, -1, 120, 101013, -1, u"", AutordMaterialCombo);
  gui_bar_selector(5101, kBarThickness, 101014, 2, kBarMaterial, -1);
  gui_bar_add_box(kBarThickness, 101014, -1, 70, 101014, -1, u"", AutordThicknessCombo);
  gui_toolbar_ex(101006, 2370, 101006, kBarRun, 5047, 2, kBarThickness, 12331, 12337, 0, 0, 3, 140, AutordListCombo);
  gui_hide_button(kBarRun, 12331, 1);
  gui_hide_button(kBarRun, 12332, 1);
  gui_bar_selector(5101, kBarMachine, 101012, 2, kBarRun, -1);
  gui_bar_add_box(kBarMachine, 101012, -1, 120, 101012, -1, u"", GetAutordMachine);
  for (int k = 0; k < get_UserMachu(); ++k) gui_bar_combo_add_string(kBarMachine, 0, get_UserMacName(k), 0);
  gui_toolbar_ex(101004, 0, 101004, kBarPost, 5101, 2, kBarMachine, 0, 0, 0, 0, 2, 150, GetPostNC);
  gui_toolbar_ex(101021, 2370, 101021, kBarHeads, 5048, 2, kBarPost, 12323, 12323, 0, 0, 5, -1, nullptr);
  gui_bar_ex_add_static(kBarHeads, 0, 30, 0);
  gui_bar_ex_add_static(kBarHeads, 1, 90, 0);
  // The boxes are filled last because the bars that hold them must exist first.
  FillBarThickness(kBarThickness, 0);
  FillBarMaterial(kBarMaterial, 0);
  FillExModelCombo(0);
}

// An id must be listed here to reach its handler's switch. Several bound ids, such as 9052 or
// 12311, have no case of their own and fall to the default, which returns 1.
void bind_commands() {
  for (int id : {12298, 12301, 12302, 12303, 12304, 12305}) mbm_add_item_to_table(id, ao_part_init_actions);
  for (int id : {12311, 12312, 12313, 12314, 12315, 12323}) mbm_add_item_to_table(id, ao_plate_init_actions);
  for (int id = 12331; id <= 12337; ++id) mbm_add_item_to_table(id, ao_autord_init_actions);
  for (int id = 9051; id <= 9062; ++id) mbm_add_item_to_table(id, ao_list_init_actions);
  for (int id : {11251, 10401}) mbm_add_item_to_table(id, ao_file_init_actions);
}

// The parts of the model in the model box that pass the part filter and
// the material and thickness boxes: the left part list.
void part_source(std::vector<BatchEntry>& out) {
  const std::u16string model = box_text(kBarModel);
  if (model.empty() || model == msg(49, u"None")) return;
  std::vector<std::u16string> names;
  if (getFilterInfModParts(model.c_str(), names) < 0) return;
  const AutordSettings& s = settings();
  // An empty material, the None text and a star all switch the material test off.
  const bool any_mat = s.material.empty() || s.material == msg(49, u"None") || s.material == u"*";
  for (const auto& n : names) {
    const int i = inf_mod_part_number(n.c_str());
    if (i < 0) continue;
    BatchEntry e;
    wchar16 mat[80] = {0};
    inf_mod_part_material(i, mat, 80);
    // Names, models and materials are cut to 64 characters in the entry, while the lookup by
    // number above used the full part name.
    e.name = n.substr(0, 64);
    e.model = model.substr(0, 64);
    e.material = std::u16string(mat).substr(0, 64);
    e.thickness = inf_mod_part_thickness(i);
    e.model_quantity = std::max(0, inf_mod_part_qunet(i));
    e.index = i;
    // A part whose own material is a star fits any chosen material. Case does not matter in the
    // comparison.
    if (!any_mat && bk::upper(e.material) != bk::upper(s.material) && e.material != u"*") continue;
    // A thickness of 0 on either side passes. With 3 chosen, a part of 3.0004 is kept and one of
    // 3.002 is left out.
    if (s.thickness > 0 && e.thickness > 0 && std::fabs(e.thickness - s.thickness) >= 0.001f) continue;
    out.push_back(std::move(e));
  }
}

// The contours of part entries for the verify view: each model read once
// (not made current), its parts found by name.
void part_shapes(const std::vector<const BatchEntry*>& parts, std::vector<std::vector<std::vector<RealPoint>>>& out) {
  // There is one slot per entry, in the order of parts. An entry whose model or part is not found
  // keeps an empty slot, so the indices of both vectors stay in step.
  out.assign(parts.size(), {});
  std::map<std::u16string, std::unique_ptr<VexoModel>> models;  // upper-cased name; null: not readable
  for (size_t i = 0; i < parts.size(); ++i) {
    const BatchEntry& e = *parts[i];
    // The upper-cased key lets entries that spell a model differently share one read. Failures are
    // stored as null too, so a model that cannot be read is tried once and not once per part.
    const std::u16string key = bk::upper(e.model);
    auto it = models.find(key);
    if (it == models.end()) {
      std::unique_ptr<VexoModel> m;
      wchar16 file[VX_MAX_PATH] = {0};
      if (partkit::plain_file_name(e.model)) {
        std::u16string base = e.model;
        // The extension is dropped before the file search adds its own: PLATE.MOD is searched as
        // PLATE. A name of just four characters is left whole, so the base cannot become empty.
        if (base.size() > 4 && bk::upper(base.substr(base.size() - 4)) == u".MOD") base.resize(base.size() - 4);
        if (file_name_any_case(base.c_str(), u".mod", VXF_MODELS, file) && file[0]) {
          m = std::make_unique<VexoModel>();
          if (partkit::read_file(bk::global_name(file, VXF_MODELS), *m) != MOD_READ) m.reset();
        }
      }
      it = models.emplace(key, std::move(m)).first;
    }
    if (!it->second) continue;
    const int k = it->second->find(e.name, true);
    if (k < 0) continue;
    const ModelPart& p = *it->second->parts[size_t(k)];
    for (int c = 0; c < p.getContourCount(); ++c) out[i].push_back(p.getContour(c)->points());
  }
}

// Common start of the part, plate, run and list actions.
void common_start(int id, bool list_action) {
  if (list_action)
    appSetupGuiSubfun(id);
  else {
    appSetupGui(id);
    cg_erase_wind(13);
  }
  // Both displays are given up before a command runs, so that later clicks and keys are not taken
  // for the former picture.
  set_ao_display_model(0);
  g_view_mode = 0;
}

// ------------------------------------------------------------ module object

class AutordModule : public AppModule {
 public:
  int initInstance() override { return 1; }
  int appEnter(int) override { return app_autord(); }
  void appArrange() override {}
  void fullScreen() override {
    // A shown group is redrawn first. If it can no longer be drawn, control falls through to the
    // model's parts or to the current entry.
    if (g_view_mode && batchmod::view_group(g_view_group) >= 0) return;
    if (get_ao_display_model() && mod_is_model() && model_ndets() > 0)
      disp_ao_filtered_mod_parts(1);
    else
      display_ao(0, 1);
  }
  void appFunctionInit(int) override { AutordFunctionInit(); }
  int appExit(int* next) override {
    AutordExit(next);
    return -1;
  }
  void appRefresh() override {
    save_screen(-1);
    autord_rfs();
  }
  void setRC() override {
    // The resource name follows the current module, not this object. A module without a case here
    // leaves the name set earlier in place.
    switch (get_module()) {
      case APP_NEST: set_RC("packmod"); break;
      case APP_CUT: set_RC("pathmod"); break;
      case APP_NC: set_RC("ncmod"); break;
      case APP_PRINT: set_RC("hardcopymod"); break;
      case APP_AUTORD:
      case -1: set_RC("batchmod"); break;
      default: break;
    }
  }
  const char* getRC() override { return get_RC(); }
  int checkKey() override { return batchrun::check_key_autord(); }
  void getAppBars(int ids[], int* count) override {
    const int bars[] = {kBarFile, kBarParts, kBarRun, kBarPlates, kBarModel, kBarHeads, kBarExtra};
    // A caller may pass null for ids to learn just the count; otherwise the array needs room for
    // seven.
    if (ids) std::copy(bars, bars + 7, ids);
    if (count) *count = 7;
  }
  int saveWork() override {
    std::u16string list = list_box_text();
    // The name AUTORD, in any case of letters, is passed on as an empty list name. save_settings
    // reports success with 0, while this method reports it with 1.
    if (bk::upper(list) == u"AUTORD") list.clear();
    return save_settings(list) == 0 ? 1 : 0;
  }
  // The side panes' row requests (1 to 4) with the rows' vector.
  int appFunction(void* a, void* b) override {
    const int request = a ? *static_cast<int*>(a) : 0;
    return pane_rows(request, b);
  }
  void appDlgs() override {
    // The dialogs are opened with sample values and their results are dropped; no list is changed
    // here.
    BatchEntry e;
    e.name = u"PART", e.model = u"MODEL", e.material = u"*", e.quantity = 1;
    entry_dialog(0, e, AO_LEFT_PARTS);
    wchar16 name[80] = {0}, mat[80] = {0};
    float th = 0, size[2] = {0, 0};
    int q = 1;
    GetDefPlatePars(name, mat, &th, &q, size);
    capture_dialogs();
  }
  void setAppData(void* data) override {
    g_app_data = data ? *static_cast<int*>(data) : 0;
    app_data_ = data ? &g_app_data : nullptr;
  }
};

// Built at the first call, so the object does not depend on the order in which static objects of
// different files are initialised.
AutordModule& module() {
  static AutordModule m;
  return m;
}

// Runs during static initialisation: it registers the module's entry callback and gives the list
// code its sources of parts and contours.
const bool g_registered = [] {
  krn_add_app_cb(APP_AUTORD, [] { changeCurApp(&module()); });
  ao::set_part_source(part_source);
  ao::set_part_shapes(part_shapes);
  return true;
}();

}  // namespace

namespace batchrun {
int module_check_key() { return module().checkKey(); }
}  // namespace batchrun

namespace batchmod {
int view_group(int g, int fit) {
  const int groups = get_nlists();
  std::vector<int> plates, parts;
  // A group that does not exist, cannot be read or cannot be drawn returns -1 before any state
  // changes, so the view shown earlier and its prompt still stand. The key handler relies on this
  // to try one group after another.
  if (g < 0 || g >= groups || getVerifyInds(g, &plates, &parts) < 0) return -1;
  const int r = ao_view(g, plates, parts, fit ? 1 : 0);
  if (r < 0) return -1;
  g_view_group = g;
  g_view_mode = 1;
  std::u16string t = msg(17633, u"Group");
  // Groups count from 0 inside and from 1 for the user: group 0 of 3 reads 1 / 3.
  t += bk::format(" %d / %d   ", g + 1, groups);
  t += msg(17634, u"Any key shows the next group, Esc ends the view");
  // The line stays until the user acts: the command that opened the view
  // would put the module's idle line over it.
  krn_hold_message(t.c_str());
  return r;
}

void end_view_mode() {
  g_view_mode = 0;
  // The prompt held by view_group has to be released before the idle line can take its place.
  krn_release_message();
  cg_erase_wind(13);
  gui_message(msg(2370, u"Ready").c_str());
  krn_set_curr_msg(msg(2370, u"Ready").c_str());  // the line the view's prompt stood on
  krn_refresh_current_view();
}

int view_group_shown() { return g_view_mode ? g_view_group : -1; }
}  // namespace batchmod

extern "C" {

// The body does nothing, but a reference to this function makes the linker take in this file, and
// with it the registration above.
void Autord(void) { (void)g_registered; }
void AutordArrangeScreen(void) {}
void AutordFunctionInit(void) { krn_set_application_data(nullptr); }

int* AutordExit(int* out) {
  save_screen(-1);
  n_free_ind();
  ResetQuConf();
  ResetModFilters();
  inf_model_free();
  model_free();
  // The models and filters above are freed whatever module is current; settings are saved and the
  // order is freed only when this module is the one being left.
  if (get_module() == APP_AUTORD) {
    std::u16string list = list_box_text();
    // The text in the list box may not be a usable name; the settings then go under the current
    // list instead.
    if (!ao_list_name_ok(list.c_str())) list = current_list();
    save_settings(list);
    set_ao_display_model(0);
    g_view_mode = 0;
    clear_current();
    krn_free_order();
  }
  if (out) *out = -1;
  return out;
}

// Without model filters the plain fill is enough. Otherwise the box is rebuilt from the model
// directory with those models that have at least one part passing the filters, and their number is
// returned.
int FillExModelComboAll(int) {
  const int all = FillExModelCombo(0);
  if (!GetModFiltersCount(0)) return all;
  std::vector<std::u16string> names;
  const wchar16* dir = get_global_path(VXF_MODELS);
  // With an error code the directory iterator does not throw for a missing or unreadable folder;
  // the loop ends and the box is filled with what was found.
  std::error_code ec;
  if (dir && *dir)
    for (std::filesystem::directory_iterator it(std::filesystem::path(bk::path8(dir)), ec), end; !ec && it != end;
         it.increment(ec)) {
      const std::u16string n = bk::from_utf8(it->path().filename().string());
      if (n.size() > 4 && bk::upper(n.substr(n.size() - 4)) == u".MOD") names.push_back(n.substr(0, n.size() - 4));
    }
  std::sort(names.begin(), names.end());
  // The selection must be read before the box is cleared. It is put back below if its model is
  // still listed, and then the model's part information is read again; otherwise the box is left
  // with no selection.
  const std::u16string shown = box_text(kBarModel);
  gui_bar_ex_clear_combo(kBarModel);
  int kept = 0;
  for (const auto& n : names) {
    std::vector<std::u16string> parts;
    if (getFilterInfModParts(n.c_str(), parts) > 0) {
      gui_bar_ex_add_combo_string(kBarModel, n.c_str());
      ++kept;
    }
  }
  if (shown.empty() || gui_bar_ex_set_combo_sel(shown.c_str(), kBarModel) < 0)
    gui_bar_ex_set_combo_sel1(-1, kBarModel);
  else
    inf_rmodel(shown.c_str(), APP_AUTORD);
  return kept;
}

int getAOMode(void) { return getAUTOMode(); }
void set_ao_view_mode(int mode) { g_view_mode = mode ? 1 : 0; }
int get_ao_view_mode(void) { return g_view_mode; }

// ------------------------------------------------------------ the model's parts in the view

// The parts of the loaded model that the left list holds, in the part
// overview (every part while the list is empty).
int disp_ao_filtered_mod_parts(int fit) {
  if (!mod_is_model()) return -1;
  const std::vector<BatchEntry>* left = ao::list(AO_LEFT_PARTS);
  std::vector<int> parts;
  for (int i = 0; i < model_ndets(); ++i) {
    wchar16 name[80] = {0};
    mod_prtnam(i, name, 80);
    // A missing or empty left list switches this filter off, so every part of the model is shown.
    // Names are compared without regard to case.
    if (left && !left->empty() &&
        std::none_of(left->begin(), left->end(), [&](const BatchEntry& e) { return bk::upper(e.name) == bk::upper(name); }))
      continue;
    parts.push_back(i);
  }
  const int shown = parts.empty() ? 0 : showpiano(parts.data(), int(parts.size()), fit);
  // On failure the display flag and the count keep their former values, so a caller that needs
  // them off must clear them beforehand, as common_start does.
  if (shown <= 0) return -1;
  g_display_model = true;
  g_display_count = shown;
  return 0;
}

void set_ao_display_model(int on) {
  g_display_model = on != 0;
  if (!g_display_model) g_display_count = 0;
}
int get_ao_display_model(void) { return g_display_model ? 1 : 0; }

int ao_part_display(void) {
  const std::u16string model = box_text(kBarModel);
  // The model in the box is loaded first because the display works on the loaded model. With an
  // empty box, whatever is loaded already is shown.
  if (!model.empty()) n_rmodel(model.c_str(), APP_AUTORD);
  return disp_ao_filtered_mod_parts(1) == 0 ? g_display_count : 0;
}

int app_autord(void) {
  g_view_mode = 0;
  clear_gui_buttons();
  set_current_module(APP_AUTORD);
  set_nc_end_draw(1);
  gui_start_dialog(msg(216, u"Autord").c_str(), APP_AUTORD, nullptr, AutordMouseDown, AutordMouseUp,
                   AutordDoubleClick, AutordKey, nullptr);
  gui_message(msg(20013, u"Batch order").c_str());
  bind_commands();
  build_bars();
  model_free();
  // A run stopped for adjusting goes on with the order as the user left it.
  if (!batchrun::run_waiting()) krn_free_order();
  // The module cannot work without a postprocessor: the error is shown and control goes to the
  // start module before any settings are read.
  if (get_number_of_posts("NAME") == 0) {
    n_xerror(41);
    return APP_START;
  }
  FillPostCombo();
  int v = 17;
  VALUES(&v);
  // VALUES gets the address of v and may change it, so it is set again for the second call.
  v = 17;
  COMMON_VALUES(&v);
  krn_update_screen();
  AutordFunctionInit();
  int layout = 1;
  service(117, &layout);
  read_settings(u"AUTORD.VXO");
  gui_buttons(u"  ", u"  ", msg(23, u"Menu").c_str());
  Menu_creation(APP_AUTORD);
  krn_update_screen();
  getInfoStruct();
  // After a run: a commit cut short, a stopped run, a report to show.
  if (const int next = batchrun::batch_module_entered()) return next;
  // Reached only when no other module has to be entered next, so the report is shown by the module
  // that stays on the screen.
  batchrun::show_finished_report();
  return 0;
}

int ao_part_init_actions(int id) {
  common_start(id, false);
  switch (id) {
    case 12298:
      clear_current();
      if (GetModFilterDlg(0) == 1) {
        FillExModelComboAll(0);
        // The left list is refilled only if it is in use (mode 2); a cancelled dialog changes
        // neither the box nor the lists.
        if (getAUTOMode() == 2) FillAOLists(12, 2);
      }
      return 1;
    case 12303:
      clear_current();
      if (GetFilterDlg() == 1) {
        FillAOLists(12, 2);
        krn_refresh_current_view();
      }
      return 1;
    case 12304:
      clear_current();
      FillAOLists(12, 2);
      return 1;
    case 12305:
      // The display below shows just the parts held in the left list, so that list has to be
      // filled first if another mode was active.
      if (getAUTOMode() != 2) FillAOLists(12, 2);
      clear_current();
      ao_part_display();
      return 1;
    default:
      return 1;  // 12301, 12302: nothing
  }
}

int ao_plate_init_actions(int id) {
  common_start(id, false);
  clear_current();
  switch (id) {
    case 12313:
    case 12315: {
      g_plate_kind = id == 12315 ? 1 : 0;
      setAUTOMode(1);
      const AutordSettings& s = settings();
      // The None text is turned into an empty material and a thickness that is not positive into 0
      // before the filter is set.
      setPlateFilter(s.material == msg(49, u"None") ? u"" : s.material.c_str(), s.thickness > 0 ? s.thickness : 0);
      lst_plates(g_plate_kind);
      int kind = 13;
      service(106, &kind);
      return 1;
    }
    case 12314: {
      AutordSettings& s = settings();
      wchar16 name[80] = {0}, mat[80] = {0};
      const std::u16string m = s.material == msg(49, u"None") ? u"" : s.material;
      u16ncpy0(mat, m.c_str(), 65);
      float th = s.thickness;
      int q = 1;
      float size[2] = {0, 0};
      // The dialog starts from the chosen material and thickness and changes the values in place.
      // Any result but 1 leaves without adding a plate.
      if (GetDefPlatePars(name, mat, &th, &q, size) != 1) return 1;
      const int n = add_def_plate(name, mat, th, q, size[0], size[1]);
      if (n <= 0) {
        krn_cd_message(1, 17527);
        return 1;
      }
      // add_def_plate's result is used as a number counted from 1, while rows count from 0: a
      // result of 3 makes row 2 current.
      set_ao_plata(AO_RIGHT_PLATES, n - 1, name, u"", u"", 2);
      s.verify = 0;
      FillSelected();
      display_ao(0, 1);
      return 1;
    }
    case 12323:
      return batchrun::batch_run_command(id, current_list());
    default:
      return 1;
  }
}

int ao_autord_init_actions(int id) {
  common_start(id, false);
  switch (id) {
    case 12333: {  // Reset
      const std::u16string list = current_list();
      // Without a list name there is no saved state to ask about, and the lists are emptied
      // without a question.
      if (!list.empty()) {
        // Yes removes the list's saved state; No keeps it, saved as it is.
        if (cdf_question(17468, 4, 0) == 1) {
          const std::u16string path = ao_state_path(list);
          if (!path.empty()) n_remove(path.c_str(), -1);
          FillAOCutCombo();
        } else {
          save_settings(list);
        }
      }
      clear_current();
      ResetAOLists();
      FillAOLists(12, 2);
      FillSelected();
      set_ao_display_model(0);
      cg_erase_wind(13);
      return 1;
    }
    case 12335:    // Run
    case 12337: {  // Single Order
      std::u16string list = list_box_text();
      if (list.empty()) list = current_list();
      // The name comes from the box, then from the current list, and during a tutorial from a
      // fixed name, so that playback does not stop for lack of one.
      if (ifTutorPlay() && list.empty()) list = u"AL";
      if (!list.empty() && !ao_list_name_ok(list.c_str())) {
        krn_cd_message(1, 17521);
        return 0;
      }
      // The list's file must be writable: the user is told which one when
      // it is not.
      if (!list.empty() && !test_file_for_write(ao_state_path(list).c_str(), -1, 2)) return 0;
      // Playback is held until the unfreeze at the end of this case. No path between the two
      // returns; a new early return here would leave playback frozen.
      JrnFreezePlay();
      const std::u16string post = box_text(kBarPost);
      int parts = 0, plates = 0;
      get_ao_right_num(&parts, &plates);
      // The four conditions are counted, but any number above 0 gives the same message: no post
      // and no plates makes 2, and the run is refused.
      const int missing = (list.empty() ? 1 : 0) + (post.empty() || get_post_number(0, post.c_str()) <= 0 ? 1 : 0) +
                          (parts == 0 ? 1 : 0) + (plates == 0 ? 1 : 0);
      if (missing) {
        krn_cd_message(1, 17421);
      } else {
        // The state is saved before the run command is given the list's name.
        save_settings(list);
        batchrun::batch_run_command(id, list);
      }
      // Playback goes on whatever the action's end.
      JrnApiUnfreezePlay();
      return 0;
    }
    case 12334:
      settings().verify = 0;
      gui_message(msg(17055, u"Verify the batch list").c_str());
      return batchrun::batch_run_command(id, current_list());
    case 12336: {  // Info List: the library list through the shared print dialog
      wchar16 order[VX_MAX_PATH] = {0};
      krn_get_current_order_name(order);
      if (!getInfoStruct()) return 1;
      if (GetPrnListDlg(nullptr, 0) != 2) estimate(order, -9);
      return 1;
    }
    default:
      return 1;
  }
}

int ao_list_init_actions(int id) {
  common_start(id, true);
  if (JournApiGetMode() == 1 || JournApiGetMode() == 3) {
    JrnFreezePlay();
    // During playback the lists are filled again before the recorded command uses their rows:
    // plates for mode 1, parts for the other modes.
    FillAOLists(getAUTOMode() == 1 ? 13 : 12, getAUTOMode());
    JrnApiUnfreezePlay();
  }
  switch (id) {
    case 9051:
      display_ao(3, 1);
      return ao_part_init_actions(12305);
    case 9053: display_ao(1, 1); break;
    case 9054: display_ao(-1, 1); break;
    // 9056 and 9057 return here and leave the verify setting alone; the commands that break out of
    // the switch reset it below.
    case 9056: display_ao(0, 1); return 1;
    case 9057: display_ao(1, 1); return 1;
    case 9061: display_ao(2, 1); break;
    case 9062: display_ao(-2, 1); break;
    default: return 1;
  }
  settings().verify = 0;
  return 1;
}

int ao_file_init_actions(int id) {
  if (id != 11251) return 1;
  common_start(id, false);
  // A null configuration name counts as empty. Choosing the same configuration again ends below
  // without touching the lists.
  const std::u16string before = get_config_name() ? get_config_name() : u"";
  if (GetSelConfigDlg() != 1) return 1;
  const std::u16string after = get_config_name() ? get_config_name() : u"";
  if (after == before) return 1;
  // The settings must be saved before the lists are emptied and the new configuration is read, or
  // the user's present state would be lost.
  save_settings(current_list());
  ResetAOLists();
  ReadConfig(after.c_str());
  cg_erase_wind(13);
  FillBarThickness(kBarThickness, 0);
  FillBarMaterial(kBarMaterial, 0);
  plate_free();
  if (get_number_of_posts("NAME") == 0) {
    n_xerror(41);
    return 0;
  }
  FillPostCombo();
  // As in app_autord, the post box is filled before the settings are read.
  read_settings(u"AUTORD.VXO");
  getInfoStruct();
  krn_update_screen();
  krn_refresh_current_view();
  return 1;
}

}  // extern "C"
