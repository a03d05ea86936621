// Lesson folders, the current journal's location and the play settings.
#include <string>

#include "basekit.h"
#include "lessonkit.h"

namespace {
JournalPlayModes g_modes{1, 0, 5, 5};
std::u16string g_jpath, g_jname, g_tdir, g_udir, g_conf;
int g_user = 0;
int g_new = 0;

std::u16string folder(int index) {
  std::u16string p = get_global_path(index);
  while (!p.empty() && (p.back() == u'/' || p.back() == u'\\')) p.pop_back();
  return p + u"/Tutor";
}
}  // namespace

namespace lk {
bool plain_name(std::u16string_view name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (char16_t c : name)
    if (c == u'/' || c == u'\\' || c < 0x20 || c == u':') return false;
  return true;
}
}  // namespace lk

extern "C" {

void getJournPlayMode(JournalPlayModes* out) {
  if (out) *out = g_modes;
}
void setJournPlayMode(const JournalPlayModes* in) {
  if (in) g_modes = *in;
}
const wchar16* getJournFilePath(void) { return g_jpath.c_str(); }
const wchar16* getJournFileName(void) { return g_jname.c_str(); }
void setJournFilePath(const wchar16* path) { g_jpath = path ? path : u""; }
void setJournFileName(const wchar16* name) { g_jname = name ? name : u""; }

const wchar16* get_tutor_dir(void) {
  g_tdir = folder(VXF_PROGRAM);
  return g_tdir.c_str();
}
const wchar16* get_user_tutor_dir(void) {
  g_udir = folder(VXF_USER);
  return g_udir.c_str();
}
int get_u_tut(void) { return g_user; }
void set_u_tut(int user) { g_user = user ? 1 : 0; }
void setNewTutor(int on) { g_new = on ? 1 : 0; }
int getNewTutor(void) { return g_new; }

const wchar16* get_tutor_conf_dir(const wchar16* lesson) {
  std::u16string l = lesson ? lesson : u"";
  if (!lk::plain_name(l)) {
    g_conf.clear();
    return g_conf.c_str();
  }
  g_conf = (g_user ? get_user_tutor_dir() : get_tutor_dir()) + std::u16string(u"/") + l;
  return g_conf.c_str();
}

void JournApiSetArrayTutors(const wchar16* const* lessons, int count, int, int) {
  JournApiSetTutorList(lessons, count);
}
void JournApiResetUserData(void) { JournApiSetTutorList(nullptr, 0); }

}  // extern "C"
