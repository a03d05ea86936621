// Files written whole and memory text files (see textout.h).
#include "textout.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <new>
#include <system_error>

struct BkNewFile {
  std::u16string path;
  int plain = 1;
  std::u16string text;
};

struct BkMemText {
  std::u16string name;  // empty: private
  int width = 0;
  std::vector<std::u16string> lines;
};

namespace {

bool plain_name(std::u16string_view n) {
  if (n.empty() || n.size() > 255 || n == u"." || n == u"..") return false;
  for (char16_t c : n)
    if (c == u'/' || c == u'\\' || c < 0x20) return false;
  return true;
}

// The open memory files by name.
std::map<std::u16string, BkMemText*>& open_mems() {
  static std::map<std::u16string, BkMemText*> m;
  return m;
}

}  // namespace

extern "C" {

BkNewFile* open_new(const wchar16* name, int folder, int plain) {
  if (!name || !plain_name(name)) return nullptr;
  const std::u16string path = bk::global_name(name, folder);
  std::error_code ec;
  if (std::filesystem::is_directory(bk::path8(path), ec)) return nullptr;
  // The folder must take the file: its temporary is created and removed.
  const std::u16string tmp = path + u"_TEMP";
  BkFile* probe = FileCreateText(tmp.c_str(), 1);
  if (!probe) return nullptr;
  FileClose(probe);
  FileRemove(tmp.c_str());
  auto* f = new (std::nothrow) BkNewFile;
  if (!f) return nullptr;
  f->path = path;
  f->plain = plain ? 1 : 0;
  return f;
}

int new_write(BkNewFile* file, const wchar16* text) {
  if (!file) return 0;
  if (text) file->text += text;
  return 1;
}

const wchar16* new_path(const BkNewFile* file) { return file ? file->path.c_str() : u""; }

int close_new(BkNewFile* file) {
  if (!file) return -1;
  const bool ok = bk::write_whole_file(file->path, file->plain, [&](BkFile* f) { FileWriteString(f, file->text.c_str()); });
  delete file;
  return ok ? 0 : -1;
}

void drop_new(BkNewFile* file) { delete file; }

BkMemText* mem_open(const wchar16* name, int width) {
  const std::u16string n = name ? name : u"";
  if (n.size() > kMemTextMaxName || width < 1 || width > kMemTextMaxWidth) return nullptr;
  if (!n.empty() && open_mems().count(n)) return nullptr;
  // Taken through basekit's allocator, so that running out of memory is a
  // refusal the caller reports.
  void* block = utl_malloc(sizeof(BkMemText));
  if (!block) return nullptr;
  auto* m = new (block) BkMemText;
  m->name = n;
  m->width = width;
  if (!n.empty()) open_mems()[n] = m;
  return m;
}

BkMemText* mem_find(const wchar16* name) {
  if (!name || !*name) return nullptr;
  auto it = open_mems().find(name);
  return it == open_mems().end() ? nullptr : it->second;
}

int mem_add_line(BkMemText* mem, const wchar16* text) {
  if (!mem || mem->lines.size() >= size_t(kMemTextMaxLines)) return 0;
  mem->lines.push_back(bk::mem_line(text ? text : u"", mem->width));
  return 1;
}

int mem_line_count(const BkMemText* mem) { return mem ? int(mem->lines.size()) : 0; }
int mem_width(const BkMemText* mem) { return mem ? mem->width : 0; }

int mem_get_line(const BkMemText* mem, int i, wchar16* buf, int cap) {
  if (!mem || i < 0 || size_t(i) >= mem->lines.size()) return -1;
  const std::u16string& l = mem->lines[size_t(i)];
  if (buf && cap > 0) {
    const size_t n = std::min(l.size(), size_t(cap - 1));
    l.copy(buf, n);
    buf[n] = 0;
  }
  return int(l.size());
}

void mem_close(BkMemText* mem) {
  if (!mem) return;
  if (!mem->name.empty()) {
    auto it = open_mems().find(mem->name);
    if (it != open_mems().end() && it->second == mem) open_mems().erase(it);
  }
  mem->~BkMemText();
  utl_free(mem);
}

}  // extern "C"

namespace bk {

std::vector<std::u16string> mem_lines(const BkMemText* mem) { return mem ? mem->lines : std::vector<std::u16string>{}; }

std::u16string mem_line(std::u16string_view text, int width) {
  std::u16string t = single_line(text);
  if (width >= 0 && t.size() > size_t(width)) {
    t.resize(size_t(width));
    // A character of two units is not cut in half.
    if (!t.empty() && t.back() >= 0xD800 && t.back() <= 0xDBFF) t.pop_back();
  }
  return t;
}

}  // namespace bk
