// The menu language file ("$$" sections of dated key records).
#include "corekit.h"
#include "fuzz_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxfuzz::Home& h = vxfuzz::home();
  h.tick();
  const std::u16string path = bk::from_utf8(h.dir() + "/MENU_FZ.VXO");
  vxfuzz::put(path, data, size);
  krn::load_menu_texts(path);
  std::u16string t;
  krn::menu_texts().text(u"$$BUTTONS", u"1", t);
  wchar16 buf[256];
  for (int id : {0, 1, 100, 2107}) krn_get_app_tooltip(id, buf);
  return 0;
}
