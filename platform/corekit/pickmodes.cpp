// The pick context of the running command, the end of a multi-point pick
// from a menu, the undo of the last pick of a task, the Start Point dialog
// of the screen, and the geocut files offered in a bar's box.
#include <algorithm>
#include <filesystem>

#include "corekit_internal.h"

namespace fs = std::filesystem;

namespace {
int g_context = 2301;
KrnStartPointDialog g_start_point = nullptr;
}  // namespace

extern "C" {

void krn_set_current_context_id(int id) { g_context = id; }
int krn_get_current_context_id(void) { return g_context; }

int GeometryChangeMethod(int id) {
  if (id >= 2301 && id <= 2311) {
    krn_set_current_context_id(id);
    return 1;
  }
  if (id == 9012 || id == 9013) {
    // End Polygon / End Spline: the running multi-point pick ends as with Enter.
    if (act_get_cur_action_state() < 0) return 0;
    float x = 0, y = 0;
    krn_get_current_context_cursor_loc(&x, &y);
    return krn_input_key(x, y, 13);
  }
  return 0;
}

int act_undo_last(void) {
  guiTask* t = act_get_app_task();
  if (!t || !t->running() || !t->current()) return 0;
  if (krn::task_undo(t)) return 1;
  return t->undoLast();
}

void krn_set_start_point_dialog(KrnStartPointDialog dialog) { g_start_point = dialog; }

int GetStartPointDlg(int* mode, float* x, float* y) {
  if (!g_start_point) return 0;
  int m = 0;
  float px = x ? *x : 0, py = y ? *y : 0;
  if (g_start_point(&m, &px, &py) != 1) return 0;
  if (mode) *mode = m;
  if (m == 2) {
    if (x) *x = px;
    if (y) *y = py;
  }
  return 1;
}

int FillExGecCombo(void) {
  gui_bar_ex_clear_combo(26);
  std::vector<std::u16string> names;
  const wchar16* dir = get_global_path(VXF_GEOCUT);
  if (dir && *dir) {
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(bk::path8(dir)), ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      const std::string fn = it->path().filename().string();
      if (fn.size() <= 4) continue;
      std::string ext = fn.substr(fn.size() - 4);
      for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
      if (ext == ".gec") names.push_back(bk::from_utf8(fn.substr(0, fn.size() - 4)));
    }
  }
  std::sort(names.begin(), names.end(), [](const std::u16string& a, const std::u16string& b) {
    const std::u16string ua = bk::upper(a), ub = bk::upper(b);
    return ua != ub ? ua < ub : a < b;
  });
  for (const std::u16string& n : names) gui_bar_ex_add_combo_string(26, n.c_str());
  return int(names.size());
}

}  // extern "C"

int guiAction::undoLast() { return 0; }
