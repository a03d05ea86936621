// A definition file, plain or scrambled, loaded into the script host's safe
// interpreter under a small command and time limit, then one event fired:
// whatever the file holds, the host answers and stays usable.
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz_home.h"
#include "tclroot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxfuzz::Home& home = vxfuzz::home();
  home.tick();
  if (size > 8192) return 0;
  static const std::string dir = home.dir() + "/definitions";
  static const std::u16string path = bk::from_utf8(dir + "/fuzz.def");
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  vxfuzz::put(path, data, size);
  // The information file of the built-in procedures stays small.
  std::filesystem::remove(bk::path8(get_global_path(VXF_LISTINGS)) + "/ctcl_information.out", ec);

  CTclRoot host;
  host.setEvalLimits(500, 100);
  if (host.initialize() != 0) __builtin_trap();
  host.setInt("count", 3);
  host.loadEventHandlers(bk::path8(path).c_str());
  host.doEvent("go");
  host.setString("after", "x");
  int error = 1;
  host.getInteger("count", &error);
  if (host.doEvent("go; exit") != 1) __builtin_trap();
  return 0;
}
