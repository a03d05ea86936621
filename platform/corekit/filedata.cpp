/*
 * Turns the model and order files of the workspace into display texts, either as a sorted list or
 * for one named file. Both queries map the folder number to a slot of a shared reader table, take
 * the dates from the file system and the part count from the reader in that slot. A missing or
 * failing reader only brings the count down to 0. Counts therefore appear only for folders whose
 * reader was registered before the query runs.
 */
#include "filedata.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "basekit.h"
#include "corekit_internal.h"
#include "prefkit.h"

namespace {

// Indexed by slot(): 0 for models, 1 for orders.
KrnFileSummary g_readers[2] = {nullptr, nullptr};

// The -1 is no index; callers test it before they touch g_readers.
int slot(int folder) { return folder == VXF_MODELS ? 0 : folder == VXF_ORDERS ? 1 : -1; }
const char* extension(int folder) { return folder == VXF_MODELS ? "mod" : "ord"; }

// The length of 4 includes the dot, so ".MOD" matches "mod" while ".mode" does not.
bool same_ext(const std::string& ext, const char* want) {
  if (ext.size() != 4 || ext[0] != '.') return false;
  for (int i = 0; i < 3; ++i)
    if (std::tolower(static_cast<unsigned char>(ext[size_t(i) + 1])) != want[i]) return false;
  return true;
}

// yyyymmdd of a time in the user's date format.
std::u16string date_text(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  std::u16string d = changeDateFormat(bk::from_utf8(buf), 12, getUserDateFormat());
  // When the conversion gives nothing, the plain digits are shown, such as 20260105 for 5 January
  // 2026.
  return d.empty() ? bk::from_utf8(buf) : d;
}

struct FileTimes {
  std::time_t created = 0, modified = 0;
};

bool file_times(const std::string& path, FileTimes& t) {
  struct statx sx {};
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_MTIME | STATX_BTIME, &sx) != 0) return false;
  t.modified = std::time_t(sx.stx_mtime.tv_sec);
  // statx can succeed without a creation time; only the returned mask tells whether that field was
  // filled.
  t.created = (sx.stx_mask & STATX_BTIME) ? std::time_t(sx.stx_btime.tv_sec) : t.modified;
  return true;
}

std::u16string count_text(int n) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "  %d", n);
  return bk::from_utf8(buf);
}

}  // namespace

void krn_set_file_summary(int folder, KrnFileSummary reader) {
  if (const int s = slot(folder); s >= 0) g_readers[s] = reader;
}

int GetFilteredFiles(int folder, std::vector<std::u16string>* names, std::vector<std::u16string>* counts,
                     std::vector<std::u16string>* dates) {
  const int s = slot(folder);
  if (s < 0) return -1;
  namespace fs = std::filesystem;
  std::vector<std::pair<std::u16string, fs::path>> files;
  std::error_code ec;
  const fs::path dir = bk::path8(get_global_path(folder));
  // The error code form throws nothing for an unreadable folder: the loop does not start and the
  // answer is 0 files, not -1.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || !same_ext(it->path().extension().string(), extension(folder))) continue;
    files.push_back({bk::from_utf8(it->path().stem().string()), it->path()});
  }
  // Names equal but for case, such as "Part" and "PART", fall back to the exact comparison, so
  // their order does not depend on the directory.
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    const std::u16string ua = bk::upper(a.first), ub = bk::upper(b.first);
    return ua != ub ? ua < ub : a.first < b.first;
  });
  if (names) names->clear();
  if (counts) counts->clear();
  if (dates) dates->clear();
  int n = 0;
  for (const auto& [name, path] : files) {
    int count = 0;
    std::u16string material;
    float thickness = 0;
    const std::u16string full = bk::from_utf8(path.string());
    const bool read = g_readers[s] && g_readers[s](full.c_str(), &count, &material, &thickness) == 1;
    // A reader that failed may have written a count already.
    if (!read) count = 0;
    // A filtered order is left before any list grows, so the three lists keep equal length and
    // matching positions.
    if (folder == VXF_ORDERS)
      if (KrnOrderListFilter f = krn::order_list_filter(); f && !f(name.c_str())) continue;
    FileTimes t;
    file_times(path.string(), t);
    if (names) names->push_back(name);
    if (counts) counts->push_back(count_text(count));
    if (dates) dates->push_back(date_text(t.modified));
    ++n;
  }
  return n;
}

int GetOneFileData(int folder, const wchar16* pattern, const wchar16* name, int* count, std::u16string* created,
                   std::u16string* modified) {
  const int s = slot(folder);
  if (s < 0 || !name || !*name) return 0;
  std::u16string file = name;
  if (file.find_first_of(u"/\\") != std::u16string::npos || file == u"." || file == u"..") return 0;
  // The pattern's extension is added to a name given without one.
  const std::u16string pat = pattern ? pattern : u"";
  const size_t dot = pat.rfind(u'.');
  // With "*.mod", "part1" becomes "part1.mod"; a name that already holds a dot is left as it is.
  if (file.find(u'.') == std::u16string::npos && dot != std::u16string::npos) file += pat.substr(dot);
  std::string path = bk::path8(bk::global_name(file, folder));
  FileTimes t;
  if (!file_times(path, t)) {
    // The extension may be in capitals on disk.
    const size_t d = file.rfind(u'.');
    if (d == std::u16string::npos) return 0;
    // The path itself is replaced, so the reader below opens the spelling that was found.
    path = bk::path8(bk::global_name(file.substr(0, d) + bk::upper(file.substr(d)), folder));
    if (!file_times(path, t)) return 0;
  }
  int c = 0;
  std::u16string material;
  float thickness = 0;
  if (!(g_readers[s] && g_readers[s](bk::from_utf8(path).c_str(), &c, &material, &thickness) == 1)) c = 0;
  if (count) *count = c;
  if (created) *created = date_text(t.created);
  if (modified) *modified = date_text(t.modified);
  return 1;
}
