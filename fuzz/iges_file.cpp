// Fuzz target of the IGES reader (needs cadimport): the input becomes an IGES
// file in a temporary workspace; its item lists are built and every item is
// converted into the current geometry, which is then emptied again.
#include <stdlib.h>

#include <string>

#include "basekit.h"
#include "fuzz_home.h"
#include "cadimport.h"
#include "prefkit.h"
#include "shapestore.h"

namespace {

// Answers every question with yes, so that entities under a matrix that
// leaves the plane are read as well.
class YesHost : public bk::UiHost {
 public:
  void message(int, std::u16string_view) override {}
  int question(std::u16string_view, int, int) override { return 1; }
  bool keyin(std::u16string_view, std::u16string&) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxfuzz::Home& h = vxfuzz::home();
  static YesHost host;
  static const bool ready = [] {
    user_defaults();
    bk::set_ui_host(&host);
    return true;
  }();
  (void)ready;
  h.tick();
  const std::u16string wpath = bk::from_utf8(h.dir() + "/FUZZ.IGS");
  vxfuzz::put(wpath, data, size);
  wchar16* list = nullptr;
  int n = get_igs_list(wpath.c_str(), &list);
  for (int i = 0; i < n && i < 64; ++i) {
    int result = 0;
    read_igss(nullptr, i, &result);
  }
  utl_free(list);
  free_IGS_list();
  n_geomet_free();
  free_undo();
  return 0;
}
