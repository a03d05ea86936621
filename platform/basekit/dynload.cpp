// Libraries loaded by name at run time, text conversion between the narrow
// (UTF-8) and wide (UTF-16) forms, and the plain message box.
//
// A library is named by a plain name only ("scriptbind", "libprobe.so",
// "tcl_ui.dll"): no folder, no "..", nothing but letters, digits, '_', '-'
// and '.'. It is looked for in the Program folder, then in the Program
// folder's script library folder, so that no caller can make the loader open
// a file elsewhere.
#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "basekit.h"
#include "basekit_internal.h"

namespace fs = std::filesystem;

namespace {

struct Image {
  void* handle = nullptr;
  int count = 0;
};

// Loaded libraries by the name they were asked for.
std::map<std::string, Image>& images() {
  static std::map<std::string, Image> m;
  return m;
}

bool ends_with(const std::string& s, const char* tail) {
  size_t n = std::strlen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The file names a plain library name may stand for, in the order tried.
std::vector<std::string> file_names(const std::string& name) {
  if (ends_with(name, ".so")) return {name};
  std::string base = ends_with(name, ".dll") ? name.substr(0, name.size() - 4) : name;
  return {"lib" + base + ".so", base + ".so"};
}

void report_failure(int report, const char* name, const char* why) {
  if (report) printc_f_dbg("library %s not loaded: %s", name, why);
}

}  // namespace

namespace bk {

bool plain_library_name(std::string_view name) {
  if (name.empty() || name.size() > 128 || name[0] == '.') return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '.';
    if (!ok) return false;
  }
  return name.find("..") == std::string_view::npos;
}

std::u16string script_library_folder() { return join_path(program_dir(), u"ScriptLib"); }

std::string library_file(std::string_view name) {
  if (!plain_library_name(name)) return {};
  const std::string folders[] = {path8(program_dir()), path8(script_library_folder())};
  std::error_code ec;
  for (const std::string& folder : folders)
    for (const std::string& file : file_names(std::string(name))) {
      fs::path p = fs::path(folder) / file;
      if (fs::is_regular_file(p, ec)) return p.string();
    }
  return {};
}

}  // namespace bk

extern "C" {

void* dld_load_image(const char* name, int flags, int report, int* status) {
  int dummy = 0;
  int& st = status ? *status : dummy;
  std::string n = name ? name : "";
  if (!bk::plain_library_name(n)) {
    st = 1;
    report_failure(report, n.c_str(), "not a plain library name");
    return nullptr;
  }
  auto it = images().find(n);
  if (it != images().end()) {
    ++it->second.count;
    st = 0;
    return it->second.handle;
  }
  std::string file = bk::library_file(n);
  if (file.empty()) {
    st = 2;
    report_failure(report, n.c_str(), "not found in the Program folder or its script library folder");
    return nullptr;
  }
  void* h = dlopen(file.c_str(), RTLD_NOW | ((flags & 1) ? RTLD_GLOBAL : RTLD_LOCAL));
  if (!h) {
    st = 3;
    const char* e = dlerror();
    report_failure(report, n.c_str(), e ? e : "cannot be loaded");
    return nullptr;
  }
  images()[n] = Image{h, 1};
  st = 0;
  return h;
}

void* dld_find_symbol(void* image, const char* symbol) {
  if (!image || !symbol || !*symbol) return nullptr;
  dlerror();
  return dlsym(image, symbol);
}

int dld_unload_image_by_name(const char* name) {
  auto it = images().find(name ? name : "");
  if (it == images().end()) return 1;
  if (--it->second.count <= 0) {
    dlclose(it->second.handle);
    images().erase(it);
  }
  return 0;
}

void* dld_load_module(const char* name, const char* entry, int version) {
  int status = 0;
  void* image = dld_load_image(name, 0, 1, &status);
  if (!image) return nullptr;
  auto fn = reinterpret_cast<DldModuleEntry>(dld_find_symbol(image, entry));
  if (!fn) {
    printc_f_dbg("library %s has no entry %s", name, entry ? entry : "");
    dld_unload_image_by_name(name);
    return nullptr;
  }
  int answered = 0;
  void* result = fn(&answered);
  if (answered != version) {
    printc_f_dbg("library %s answers version %d, %d expected", name, answered, version);
    return nullptr;
  }
  return result;
}

int AnsiToUnicode(const char* text, wchar16* out, int cap) {
  if (!out || cap <= 0) return -1;
  std::u16string w = bk::from_utf8(text ? text : "");
  return int(u16ncpy0(out, w.c_str(), size_t(cap)));
}

int UnicodeToAnsi(const wchar16* text, char* out, int cap) {
  if (!out || cap <= 0) return -1;
  std::string s = bk::to_utf8(text ? std::u16string_view(text) : std::u16string_view());
  size_t n = s.size();
  if (n > size_t(cap) - 1) {
    n = size_t(cap) - 1;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n; // whole characters only
  }
  std::memcpy(out, s.data(), n);
  out[n] = 0;
  return int(n);
}

int utl_message_box(int type, const wchar16* text) { return utl_message_boxS(type, text); }

}  // extern "C"
