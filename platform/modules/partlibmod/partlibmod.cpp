#include "partlibmod.h"

#include <string>
#include <vector>

#include "corekit.h"
#include "partattrs.h"
#include "partkit.h"
#include "viewkit.h"

namespace {

krn::PendingModule& module0() {
  static krn::PendingModule m(APP_MODEL, u"Model", "partlibmod");
  return m;
}

// The module object exists, and its callback is registered, once the
// library is loaded.
const bool g_registered = [] {
  krn_add_app_cb(APP_MODEL, [] { changeCurApp(&module0()); });
  return true;
}();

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
  if (!mod_is_model()) return -1;
  cg_erase_wind(13);
  for (int i = 0; i < model_ndets(); ++i) mod_dropal(APP_MODEL, i, nullptr, nullptr, nullptr, nullptr, 0, 1);
  return 0;
}
