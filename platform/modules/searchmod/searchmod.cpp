#include "searchmod.h"

#include "corekit.h"

namespace {

krn::PendingModule& module0() {
  static krn::PendingModule m(APP_QUERY, u"Query", "searchmod");
  return m;
}

// The module object exists, and its callback is registered, once the
// library is loaded; it only says that the module is not part of this
// program.
const bool g_registered = [] {
  krn_add_app_cb(APP_QUERY, [] { changeCurApp(&module0()); });
  // The module itself is not part of this program: its button says so.
  krn_mark_outside_app(APP_QUERY);
  return true;
}();

}  // namespace

extern "C" void Query(void) { (void)g_registered; }

namespace {
searchmod::QueryChoice g_choice;
}

const searchmod::QueryChoice& searchmod::choice() { return g_choice; }

extern "C" {
void change_qu_icons(int kind) { g_choice.icons = kind; }
void set_part(const wchar16* part, const wchar16* model, const wchar16* config, const wchar16* order, float thickness,
              int with_order) {
  g_choice.part = part ? part : u"";
  g_choice.model = model ? model : u"";
  g_choice.config = config ? config : u"";
  g_choice.order = order ? order : u"";
  g_choice.thickness = thickness;
  g_choice.with_order = with_order;
}
void setQuUpdate(int on) { g_choice.update = on; }
}
