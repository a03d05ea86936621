// Workspace, configurations ("CONFIG.VXO") and folders by index.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "basekit.h"
#include "basekit_internal.h"

namespace fs = std::filesystem;

namespace {

const char16_t* const kFolderNames[VXF_COUNT] = {
    u"User",     u"Program",  u"Attributes", u"Models",  u"Orders",   u"Plates",
    u"Remnants", u"Symbols",  u"Info",       u"Post",    u"CadFiles", u"Listings",
    u"Dimension", u"Geocut",  u"Tubes",      u"Patterns", u"TubeDXF", u"3DViewer"};

const long kConfigVersion = 20070101;

struct Config {
  std::u16string name;
  std::u16string auth;  // hash of the access code ("" none)
  std::u16string paths[VXF_COUNT];
};

struct State {
  bool init = false;
  bool usable = false;
  std::u16string workspace;
  std::u16string program;
  std::vector<Config> configs;
  int current = 0;
  std::u16string cur_paths[VXF_COUNT]; // the current configuration in memory
  std::u16string cur_name;
  std::u16string cur_auth;
};

State& st() {
  static State s;
  return s;
}

std::u16string default_workspace() {
  if (const char* h = std::getenv("VEXO5_HOME"); h && *h) return bk::from_utf8(h);
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return bk::from_utf8(std::string(x) + "/vexo5");
  const char* home = std::getenv("HOME");
  return bk::from_utf8(std::string(home && *home ? home : "/tmp") + "/.local/share/vexo5");
}

Config default_config(const std::u16string& ws) {
  Config c;
  c.name = u"Default";
  for (int i = 0; i < VXF_COUNT; ++i) c.paths[i] = bk::join_path(ws, kFolderNames[i]);
  c.paths[VXF_PROGRAM] = bk::program_dir();
  return c;
}

std::u16string config_file() { return bk::join_path(st().workspace, u"CONFIG.VXO"); }

// Copies the program's seed files of a folder into it (the shipped posts,
// symbol libraries, sample models, stock plate and machine), never over a
// file.
void seed_folder(int folder, const std::u16string& dest) {
  std::error_code ec;
  fs::path src = fs::path(bk::path8(bk::program_dir())) / "seed" / bk::path8(kFolderNames[folder]);
  if (!fs::is_directory(src, ec)) return;
  for (auto& e : fs::directory_iterator(src, ec)) {
    if (!e.is_regular_file()) continue;
    fs::path to = fs::path(bk::path8(dest)) / e.path().filename();
    if (!fs::exists(to, ec)) fs::copy_file(e.path(), to, ec);
  }
}

void make_folders(const Config& c) {
  std::error_code ec;
  for (int i = 0; i < VXF_COUNT; ++i) {
    if (i == VXF_PROGRAM || c.paths[i].empty()) continue;
    // The program's own definitions (posts, symbol libraries) that are
    // missing are put back at every start; the samples of the user's data
    // (models, the stock plate, the settings with a machine) only go into a
    // folder made now, so that what the user deleted stays deleted.
    const bool user_data = i == VXF_USER || i == VXF_MODELS || i == VXF_PLATES;
    const bool made_now = !fs::exists(bk::path8(c.paths[i]), ec);
    fs::create_directories(bk::path8(c.paths[i]), ec);
    if (made_now || !user_data) seed_folder(i, c.paths[i]);
  }
}

void make_current(int k) {
  State& s = st();
  s.current = k;
  const Config& c = s.configs[size_t(k)];
  s.cur_name = c.name;
  s.cur_auth = c.auth;
  for (int i = 0; i < VXF_COUNT; ++i) s.cur_paths[i] = c.paths[i];
  s.cur_paths[VXF_PROGRAM] = s.program; // the program's own folder wherever it was installed
}

// Reads a configuration file (CONFIG.VXO); false when it is missing or
// damaged. An access code that an earlier version kept in clear is hashed
// here; *clear_codes (when given) counts them.
bool read_config_file(const std::u16string& path, std::vector<Config>& out, std::u16string& current,
                      int* clear_codes = nullptr) {
  BkFile* f = FileOpenText(path.c_str(), 0);
  if (!f) return false;
  std::u16string line;
  bool ok = false;
  long version = 0;
  int count = 0;
  if (bk::get_line(f, line) && bk_sscanf(line.c_str(), "%ld", &version) == 1 && version > 0 &&
      bk::get_line(f, current) && bk::get_line(f, line) && bk_sscanf(line.c_str(), "%d", &count) == 1 &&
      count >= 1 && count <= 1000) {
    ok = true;
    for (int k = 0; k < count && ok; ++k) {
      Config c;
      ok = bk::get_line(f, c.name) && !c.name.empty() && bk::get_line(f, c.auth);
      if (ok && !c.auth.empty() && !bk::is_auth_hash(c.auth)) {
        c.auth = bk::hash_auth_code(c.auth);
        if (clear_codes) ++*clear_codes;
      }
      for (int i = 0; i < VXF_COUNT && ok; ++i) ok = bk::get_line(f, c.paths[i]);
      if (ok) out.push_back(std::move(c));
    }
  }
  FileClose(f);
  return ok;
}

void ensure_init() {
  if (!st().init) bk_init_workspace();
}

}  // namespace

namespace bk {

std::u16string join_path(std::u16string_view dir, std::u16string_view name) {
  if (!name.empty() && name[0] == u'/') return std::u16string(name);
  std::u16string r(dir);
  if (!r.empty() && r.back() != u'/') r += u'/';
  r += name;
  return r;
}

std::u16string program_dir() {
  State& s = st();
  if (s.program.empty()) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    s.program = ec ? u"." : from_utf8(exe.parent_path().string());
  }
  return s.program;
}

std::u16string global_name(std::u16string_view name, int folder) {
  if (!name.empty() && name[0] == u'/') return std::u16string(name);
  return join_path(get_global_path(folder), name);
}

int config_file_entries(const std::u16string& path) {
  std::vector<Config> configs;
  std::u16string current;
  return read_config_file(path, configs, current) ? int(configs.size()) : -1;
}

void reset_for_tests() {
  std::u16string program = st().program;
  st() = State{};
  st().program = program;
}

}  // namespace bk

extern "C" {

int bk_init_workspace(void) {
  State& s = st();
  s.init = true;
  s.workspace = default_workspace();
  bk::program_dir();
  std::error_code ec;
  fs::create_directories(bk::path8(s.workspace), ec);
  s.configs.clear();
  std::u16string current;
  bool exists = fs::exists(bk::path8(config_file()), ec);
  int clear_codes = 0;
  if (exists && read_config_file(config_file(), s.configs, current, &clear_codes)) {
    int k = 0;
    for (size_t i = 0; i < s.configs.size(); ++i)
      if (s.configs[i].name == current) k = int(i);
    make_current(k);
    make_folders(s.configs[size_t(k)]);
    s.usable = true;
    // A code kept in clear by an earlier version leaves the file at once.
    if (clear_codes > 0) n_write_config();
    return 1;
  }
  s.configs.clear();
  s.configs.push_back(default_config(s.workspace));
  make_current(0);
  make_folders(s.configs[0]);
  if (exists) {
    // A damaged configuration file is left as it is; the defaults serve this run.
    s.usable = true;
    bk::ui_host().message(2, u"The configuration file " + config_file() +
                                 u" is damaged; the default folders are used and the file is left unchanged.");
    return 1;
  }
  s.usable = n_write_config() == 1;
  return s.usable ? 1 : 0;
}

const wchar16* bk_workspace(void) {
  ensure_init();
  return st().workspace.c_str();
}

const wchar16* bk_workspace_folder(void) {
  static thread_local std::u16string folder;
  folder = default_workspace();
  return folder.c_str();
}

const wchar16* get_global_path(int folder) {
  ensure_init();
  if (folder < 0 || folder >= VXF_COUNT) return u"";
  return st().cur_paths[folder].c_str();
}

const wchar16* get_repdir_name(int folder) { return get_global_path(folder); }

int file_exists(const wchar16* name, int folder) {
  if (!name || !*name) return 0;
  std::error_code ec;
  std::u16string p = folder < 0 ? std::u16string(name) : bk::global_name(name, folder);
  return fs::is_regular_file(bk::path8(p), ec) ? 1 : 0;
}

int get_global_name(const wchar16* name, int folder, wchar16* buf) {
  std::u16string p = bk::global_name(name ? name : u"", folder);
  if (buf) u16ncpy0(buf, p.c_str(), VX_MAX_PATH);
  std::error_code ec;
  return fs::exists(bk::path8(p), ec) ? 1 : 0;
}

void set_par_dir(const wchar16* program_path) {
  if (!program_path || !*program_path) return;
  fs::path p(bk::path8(program_path));
  st().program = bk::from_utf8(p.parent_path().string());
  if (st().init) st().cur_paths[VXF_PROGRAM] = st().program;
}

void n_set_c_namfle(const wchar16* name, const wchar16* ext, wchar16* buf) {
  std::u16string r = name ? name : u"";
  while (!r.empty() && r.back() == u' ') r.pop_back();
  r += ext ? ext : u"";
  u16ncpy0(buf, r.c_str(), VX_MAX_PATH);
}

int file_name_any_case(const wchar16* name, const wchar16* ext, int folder, wchar16* buf) {
  std::u16string want = name ? name : u"";
  want += ext ? ext : u"";
  if (buf) u16ncpy0(buf, want.c_str(), VX_MAX_PATH);
  if (want.empty()) return 0;
  if (file_exists(want.c_str(), folder)) return 1;
  const std::u16string stem = name ? name : u"";
  const std::u16string up = bk::upper(ext ? ext : u"");
  std::error_code ec;
  const fs::path dir = fs::path(bk::path8(folder < 0 ? std::u16string(u".") : std::u16string(get_global_path(folder))));
  for (auto& e : fs::directory_iterator(dir, ec)) {
    if (!e.is_regular_file(ec)) continue;
    const std::u16string f = bk::from_utf8(e.path().filename().string());
    if (f.size() != want.size() || f.compare(0, stem.size(), stem) != 0) continue;
    if (bk::upper(std::u16string_view(f).substr(stem.size())) != up) continue;
    if (buf) u16ncpy0(buf, f.c_str(), VX_MAX_PATH);
    return 1;
  }
  return 0;
}

namespace {
BkConfigSwitchHook g_config_switch_hook = nullptr;
}

void bk_set_config_switch_hook(BkConfigSwitchHook hook) { g_config_switch_hook = hook; }

int bk_read_config(const wchar16* name) {
  ensure_init();
  State& s = st();
  for (size_t i = 0; i < s.configs.size(); ++i) {
    if (name && s.configs[i].name == name) {
      const bool other = s.cur_name != s.configs[i].name;
      make_current(int(i));
      make_folders(s.configs[i]);
      if (other && g_config_switch_hook) g_config_switch_hook();
      return 1;
    }
  }
  return -1;
}

const wchar16* get_config_name(void) {
  ensure_init();
  return st().cur_name.c_str();
}

int get_num_configs(wchar16* buf) {
  ensure_init();
  if (buf) u16ncpy0(buf, st().cur_name.c_str(), 64);
  return int(st().configs.size());
}

const wchar16* bk_config_name(int i) {
  ensure_init();
  if (i < 0 || size_t(i) >= st().configs.size()) return nullptr;
  return st().configs[size_t(i)].name.c_str();
}

int n_add_config(const wchar16* name) {
  ensure_init();
  State& s = st();
  if (!bk_config_name_ok(name)) return 0;
  for (auto& c : s.configs)
    if (c.name == name) return 0;
  Config c;
  c.name = name;
  c.auth = s.cur_auth;
  for (int i = 0; i < VXF_COUNT; ++i) c.paths[i] = s.cur_paths[i];
  s.configs.push_back(std::move(c));
  return 1;
}

int n_delete_config(const wchar16* name) {
  ensure_init();
  State& s = st();
  if (s.configs.size() <= 1) return 0; // the last configuration stays
  for (size_t i = 0; i < s.configs.size(); ++i) {
    if (name && s.configs[i].name == name) {
      s.configs.erase(s.configs.begin() + long(i));
      if (int(i) == s.current) make_current(0);
      else if (int(i) < s.current) --s.current;
      return 1;
    }
  }
  return 0;
}

int bk_rename_config(const wchar16* old_name, const wchar16* new_name) {
  ensure_init();
  State& s = st();
  if (!bk_config_name_ok(new_name)) return 0;
  for (auto& c : s.configs)
    if (c.name == new_name) return 0;
  for (size_t i = 0; i < s.configs.size(); ++i) {
    if (old_name && s.configs[i].name == old_name) {
      s.configs[i].name = new_name;
      if (int(i) == s.current) s.cur_name = new_name;
      return 1;
    }
  }
  return 0;
}

const wchar16* get_config_path(int folder) { return get_global_path(folder); }

void put_config_path(int folder, const wchar16* path) {
  ensure_init();
  if (folder < 0 || folder >= VXF_COUNT || folder == VXF_PROGRAM) return;
  std::u16string p = path ? path : u"";
  while (p.size() > 1 && p.back() == u'/') p.pop_back();
  st().cur_paths[folder] = p;
  st().configs[size_t(st().current)].paths[folder] = p;
}

const wchar16* getAuthCode(void) {
  ensure_init();
  return st().cur_auth.c_str();
}

void setAuthCode(const wchar16* code) {
  ensure_init();
  const std::u16string c = bk::hash_auth_code(code ? code : u"");
  st().cur_auth = c;
  st().configs[size_t(st().current)].auth = c;
}

void restoreAuthCode(const wchar16* stored) {
  ensure_init();
  const std::u16string s = stored ? stored : u"";
  if (!s.empty() && !bk::is_auth_hash(s)) return;
  st().cur_auth = s;
  st().configs[size_t(st().current)].auth = s;
}

int checkAuthCode(const wchar16* typed) {
  ensure_init();
  return bk::auth_code_matches(st().cur_auth, typed ? typed : u"") ? 1 : 0;
}

int bk_config_name_ok(const wchar16* name) {
  if (!name || !*name) return 0;
  const std::u16string n = name;
  if (n.size() > 64 || n.front() == u' ' || n.back() == u' ') return 0;
  for (char16_t c : n)
    if (c < 0x20 || c == 0x7F || c == u'/' || c == u'\\') return 0;
  return 1;
}

void conf_lst(int* count, wchar16** list) {
  ensure_init();
  const State& s = st();
  const int n = int(s.configs.size());
  if (count) *count = n;
  if (!list) return;
  *list = static_cast<wchar16*>(utl_calloc(size_t(n > 0 ? n : 1) * 65, sizeof(wchar16)));
  if (!*list) {
    if (count) *count = 0;
    return;
  }
  for (int i = 0; i < n; ++i) u16ncpy0(*list + size_t(i) * 65, s.configs[size_t(i)].name.c_str(), 65);
}

int bk_reread_config(const wchar16* name) {
  ensure_init();
  State& s = st();
  std::vector<Config> configs;
  std::u16string current;
  if (!read_config_file(config_file(), configs, current)) return -1;
  s.configs = std::move(configs);
  int k = -1;
  for (size_t i = 0; i < s.configs.size(); ++i)
    if (s.configs[i].name == (name && *name ? std::u16string(name) : current)) k = int(i);
  if (k < 0)
    for (size_t i = 0; i < s.configs.size(); ++i)
      if (s.configs[i].name == current) k = int(i);
  make_current(k < 0 ? 0 : k);
  return k < 0 ? 0 : 1;
}

int n_write_config(void) {
  State& s = st();
  return bk::write_whole_file(config_file(), 0, [&](BkFile* f) {
           FileWriteFormat(f, frml, kConfigVersion);
           FileWriteFormat(f, frms, bk::line8(s.cur_name).c_str());
           FileWriteFormat(f, frmd, int(s.configs.size()));
           for (const Config& c : s.configs) {
             FileWriteFormat(f, frms, bk::line8(c.name).c_str());
             FileWriteFormat(f, frms, bk::line8(c.auth).c_str());
             for (int i = 0; i < VXF_COUNT; ++i) FileWriteFormat(f, frms, bk::line8(c.paths[i]).c_str());
           }
         })
             ? 1
             : 0;
}

int get_country(void);

int get_computer_name(wchar16* buf, int cap) {
  char host[256] = {0};
  if (gethostname(host, sizeof host - 1) != 0 || !host[0]) {
    if (buf && cap > 0) buf[0] = 0;
    return 0;
  }
  return int(u16ncpy0(buf, bk::from_utf8(host).c_str(), size_t(cap)));
}

}  // extern "C"
