// The menu language file: sections of keyed texts, and the button texts
// (tool tips) of the current language that it holds.
#include <map>
#include <string>

#include "basekit_internal.h"
#include "corekit.h"

namespace {

std::u16string fold(std::u16string_view s) { return bk::upper(s); }

bool blank(char16_t c) { return c == u' ' || c == u'\t'; }

const char16_t* const kButtons = u"$$BUTTONS";

}  // namespace

namespace krn {

struct LangFile::Impl {
  // folded section name -> key -> text
  std::map<std::u16string, std::map<std::u16string, std::u16string>> sections;
};

LangFile::LangFile() : d_(new Impl) {}
LangFile::~LangFile() { delete d_; }
void LangFile::clear() { d_->sections.clear(); }

int LangFile::read(const std::u16string& path) {
  clear();
  BkFile* f = FileOpenText(path.c_str(), 0);
  if (!f) return -1;
  std::u16string line;
  std::map<std::u16string, std::u16string>* cur = nullptr;
  int n = 0;
  while (bk::get_line(f, line)) {
    while (!line.empty() && (line.back() == u'\r' || line.back() == u'\n')) line.pop_back();
    if (line.rfind(u"$$", 0) == 0) {
      while (!line.empty() && blank(line.back())) line.pop_back();
      cur = &d_->sections[fold(line)];
      continue;
    }
    if (!cur) continue;  // lines before the first section are comments
    size_t i = 0;
    while (i < line.size() && (blank(line[i]) || line[i] == u'0')) ++i;
    bk::RecordFields r(std::u16string_view(line).substr(i));
    const std::u16string date = r.word();
    if (date.empty() || date[0] < u'0' || date[0] > u'9') continue;
    const std::u16string key = r.word();
    if (key.empty()) continue;
    (*cur)[key] = bk::unescape_text(r.text());
    ++n;
  }
  FileClose(f);
  return n;
}

bool LangFile::text(std::u16string_view section, std::u16string_view key, std::u16string& out) const {
  auto s = d_->sections.find(fold(section));
  if (s != d_->sections.end()) {
    auto k = s->second.find(std::u16string(key));
    if (k != s->second.end()) {
      out = k->second;
      return true;
    }
  }
  out.clear();
  return false;
}

bool LangFile::hasSection(std::u16string_view section) const { return d_->sections.count(fold(section)) > 0; }

namespace {
struct MenuTexts {
  LangFile file;
  bool loaded = false;
};
MenuTexts& mt() {
  static MenuTexts m;
  return m;
}
}  // namespace

const LangFile& menu_texts() {
  MenuTexts& m = mt();
  if (!m.loaded) {
    m.loaded = true;
    m.file.read(bk::join_path(bk::program_dir(), u"MENU_EN.VXO"));
  }
  return m.file;
}

void reload_menu_texts() {
  mt().loaded = false;
  mt().file.clear();
}

int load_menu_texts(const std::u16string& path) {
  mt().loaded = true;
  return mt().file.read(path);
}

}  // namespace krn

extern "C" {

int krn_read_buttons_text_file(void) {
  krn::reload_menu_texts();
  return krn::menu_texts().hasSection(kButtons) ? 1 : 0;
}

int krn_get_app_tooltip(int id, wchar16* buf) {
  if (!buf) return 0;
  buf[0] = 0;
  std::u16string t;
  if (!krn::menu_texts().text(kButtons, bk::format("%d", id), t)) return 0;
  return int(u16ncpy0(buf, t.c_str(), 256));
}

}  // extern "C"
