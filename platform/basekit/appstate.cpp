// State that module switches keep: the tube flag, the application file and
// the chosen start picture.
#include <string>

#include "basekit.h"

namespace {
int g_tub_flag = 0;
std::u16string g_app_file;
std::u16string g_picture;
BkAppFileIo g_app_reader = nullptr, g_app_writer = nullptr;
}  // namespace

extern "C" {

void n_set_tub_flag(int v) { g_tub_flag = v; }
int n_get_tub_flag(void) { return g_tub_flag; }

void SET_APP_FILE(const wchar16* name) {
  g_app_file = name ? name : u"";
  if (g_app_file.size() >= VX_MAX_PATH) g_app_file.resize(VX_MAX_PATH - 1);
}

int GET_APP_FILE(wchar16* buf, int cap) {
  if (!buf || cap <= 0) return 0;
  return int(u16ncpy0(buf, g_app_file.c_str(), size_t(cap)));
}

void RESET_APP_FILE(void) { g_app_file.clear(); }

void bk_set_app_file_io(BkAppFileIo reader, BkAppFileIo writer) {
  g_app_reader = reader;
  g_app_writer = writer;
}

int READ_APP_FILE(void) {
  if (g_app_file.empty() || !g_app_reader) return 0;
  return g_app_reader(g_app_file.c_str()) == 1 ? 1 : 0;
}

int SAVE_APP_FILE(void) {
  if (g_app_file.empty() || !g_app_writer) return 0;
  return g_app_writer(g_app_file.c_str()) == 1 ? 1 : 0;
}

void setPictureFile(const wchar16* name) {
  std::u16string n = name ? name : u"";
  // Only a plain name of the Program folder: no folders, no way up.
  size_t slash = n.find_last_of(u"/\\");
  if (slash != std::u16string::npos) n = n.substr(slash + 1);
  if (n.find(u"..") != std::u16string::npos) n.clear();
  g_picture = n;
}

const wchar16* getPictureFile(void) { return g_picture.c_str(); }

}  // extern "C"
