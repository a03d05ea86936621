// The message language file (the program's numbered message texts).
#include "fuzz_home.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxfuzz::Home& h = vxfuzz::home();
  h.tick();
  const std::u16string path = bk::from_utf8(h.dir() + "/MESS_FZ.VXO");
  vxfuzz::put(path, data, size);
  bk_load_messages(path.c_str());
  wchar16 buf[64];
  for (long n : {0L, 17L, 2370L, 19303L}) c_get_mess(n, 64, buf);
  (void)get_country();
  return 0;
}
