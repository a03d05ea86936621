// Shared set-up of the fuzz programs: a temporary workspace (VEXO5_HOME),
// removed when the program ends, and a host that answers every message and
// question without a screen, so that readers which report damage run headless.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "basekit.h"
#include "basekit_internal.h"

namespace vxfuzz {

// Takes every message and gives every question its default answer.
class QuietHost : public bk::UiHost {
 public:
  void message(int, std::u16string_view) override {}
  int question(std::u16string_view, int, int def) override { return def; }
  bool keyin(std::u16string_view, std::u16string&) override { return false; }
};

class Home {
 public:
  Home() {
    // Under TMPDIR, which scripts/fuzz points into the build folder, so
    // that a run that crashed leaves nothing behind in /tmp.
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/vexo5-fuzz-XXXXXX";
    if (const char* d = mkdtemp(tmpl.data())) dir_ = d;
    setenv("VEXO5_HOME", dir_.c_str(), 1);
    bk::set_ui_host(&host_);
    // A clear access code read from a file is hashed: quickly here, so that
    // the hashing runs for every input without slowing the search down.
    bk::set_fast_code_hash(true);
    bk_init_workspace();
  }
  ~Home() {
    bk::set_ui_host(nullptr);
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  const std::string& dir() const { return dir_; }
  // Called once per input: keeps the trace file of the workspace small over
  // millions of runs.
  void tick() {
    if (++runs_ % 4096 != 0) return;
    std::error_code ec;
    std::filesystem::resize_file(bk::path8(bk::global_name(u"vexo5.log", VXF_USER)), 0, ec);
  }

 private:
  std::string dir_;
  QuietHost host_;
  unsigned long runs_ = 0;
};

// The workspace of this fuzz program, made on first use.
inline Home& home() {
  static Home h;
  return h;
}

// Writes the input as the whole file at path.
inline void put(const std::u16string& path, const uint8_t* data, size_t size) {
  std::ofstream out(bk::path8(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

}  // namespace vxfuzz
