// Text files: UTF-16LE (with or without a byte-order mark) or plain UTF-8,
// read line by line and written through a temporary file that then takes the
// final name.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "basekit.h"
#include "basekit_internal.h"

namespace fs = std::filesystem;

struct BkFile {
  FILE* fp = nullptr;
  bool plain = false;
  bool writing = false;
  bool failed = false;
  std::string path;   // file-system path
  std::u16string text; // decoded text not yet read (from pos on) when reading
  size_t pos = 0;
  std::string pending; // bytes read but not yet decoded
  bool eof = false;    // every byte of the file has been read
};

const char frml[] = "%ld\r\n";
const char frml_r[] = "%ld";
const char frmd[] = "%d\r\n";
const char frmd_r[] = "%d";
const char frmd2[] = "%d\t%d\r\n";
const char frmd2_r[] = "%d %d";
const char frmd3[] = "%d\t%d\t%d\r\n";
const char frmd3_r[] = "%d %d %d";
const char frmd4[] = "%d\t%d\t%d\t%d\r\n";
const char frmd4_r[] = "%d %d %d %d";
const char frmf1[] = "%.9g\r\n";
const char frmf1_r[] = "%f";
const char frmf2[] = "%.9g\t%.9g\r\n";
const char frmf2_r[] = "%f %f";
const char frmf3[] = "%.9g\t%.9g\t%.9g\r\n";
const char frmf3_r[] = "%f %f %f";
const char frmf4[] = "%.9g\t%.9g\t%.9g\t%.9g\r\n";
const char frmf4_r[] = "%f %f %f %f";
const char frmdf[] = "%d\t%.9g\r\n";
const char frmdf_r[] = "%d %f";
const char frmdf2[] = "%d\t%.9g\t%.9g\r\n";
const char frmdf2_r[] = "%d %f %f";
const char frmd2f[] = "%d\t%d\t%.9g\r\n";
const char frmd2f_r[] = "%d %d %f";
const char frmf2d[] = "%.9g\t%.9g\t%d\r\n";
const char frmf2d_r[] = "%f %f %d";
const char frmlin[] = "%d\t%.9g\t%.9g\t%.9g\r\n";
const char frmlin_r[] = "%d %f %f %f";
const char frmlout[] = "%d\t%.9g\t%.9g\t%.9g\t%.9g\t%d\r\n";
const char frmlout_r[] = "%d %f %f %f %f %d";
const char frms[] = "%s\r\n";

namespace {

long g_write_fault = -1;
int g_plain_files = 0;
// Files whose writing failed: a rename never gives them another name.
std::map<std::string, bool> g_failed_temps;

bool raw_write(BkFile* f, const void* data, size_t n) {
  if (!f || !f->fp || !f->writing) return false;
  if (f->failed) return false;
  if (bk::write_fault_hit(n)) {
    f->failed = true;
    return false;
  }
  if (n && std::fwrite(data, 1, n, f->fp) != n) {
    f->failed = true;
    return false;
  }
  return true;
}

bool write_text(BkFile* f, std::u16string_view s) {
  if (f && f->plain) {
    std::string u = bk::to_utf8(s);
    return raw_write(f, u.data(), u.size());
  }
  std::string b;
  b.resize(s.size() * 2);
  for (size_t i = 0; i < s.size(); ++i) {
    b[2 * i] = char(s[i] & 0xFF);
    b[2 * i + 1] = char(s[i] >> 8);
  }
  return raw_write(f, b.data(), b.size());
}

BkFile* open_for_write(const std::string& path, bool plain, const char* mode) {
  FILE* fp = std::fopen(path.c_str(), mode);
  if (!fp) return nullptr;
  g_failed_temps.erase(path);
  auto* f = new BkFile;
  f->fp = fp;
  f->plain = plain;
  f->writing = true;
  f->path = path;
  return f;
}

// Bytes of pending that form whole UTF-8 sequences: a sequence cut by the end
// of a chunk waits for the next chunk.
size_t whole_utf8(const std::string& b) {
  size_t n = b.size();
  for (size_t back = 1; back <= 3 && back <= n; ++back) {
    unsigned char c = (unsigned char)b[n - back];
    if ((c & 0xC0) == 0x80) continue;
    size_t need = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
    return need > back ? n - back : n;
  }
  return n;
}

void decode_pending(BkFile* f) {
  std::string& b = f->pending;
  if (!f->plain) {
    size_t units = b.size() / 2;
    size_t old = f->text.size();
    f->text.resize(old + units);
    for (size_t i = 0; i < units; ++i)
      f->text[old + i] = char16_t((unsigned char)b[2 * i] | ((unsigned char)b[2 * i + 1] << 8));
    b.erase(0, units * 2);
    if (f->eof) b.clear(); // a lone last byte is no character
  } else {
    size_t cut = f->eof ? b.size() : whole_utf8(b);
    f->text += bk::from_utf8(std::string_view(b).substr(0, cut));
    b.erase(0, cut);
  }
}

// Reads and decodes the next piece of a file opened for reading: a file is
// read in chunks, so that reading a large file needs little memory.
void refill(BkFile* f) {
  if (f->eof || !f->fp) return;
  if (f->pos > 0) {
    f->text.erase(0, f->pos);
    f->pos = 0;
  }
  char buf[1 << 16];
  size_t n = std::fread(buf, 1, sizeof buf, f->fp);
  if (n < sizeof buf) f->eof = true;
  f->pending.append(buf, n);
  decode_pending(f);
}

BkFile* open_for_read(const std::string& path) {
  FILE* fp = std::fopen(path.c_str(), "rb");
  if (!fp) return nullptr;
  // The encoding comes from the first bytes.
  char head[3];
  size_t h = std::fread(head, 1, sizeof head, fp);
  if (std::ferror(fp)) {
    std::fclose(fp);
    return nullptr;
  }
  auto* f = new BkFile;
  f->fp = fp;
  f->path = path;
  f->eof = h < sizeof head;
  bool bom = h >= 2 && (unsigned char)head[0] == 0xFF && (unsigned char)head[1] == 0xFE;
  // UTF-16LE without a mark: its first character is ASCII with a zero high byte.
  bool bare16 = !bom && h >= 2 && head[0] != 0 && head[1] == 0;
  size_t skip = 0;
  if (bom || bare16) {
    f->plain = false;
    skip = bom ? 2 : 0;
  } else {
    f->plain = true;
    skip = (h == 3 && (unsigned char)head[0] == 0xEF && (unsigned char)head[1] == 0xBB &&
            (unsigned char)head[2] == 0xBF)
               ? 3
               : 0;
  }
  f->pending.assign(head + skip, h - skip);
  decode_pending(f);
  refill(f);
  return f;
}

std::string temp_fs_path(int folder, const wchar16* tag) {
  wchar16 buf[VX_MAX_PATH];
  bk_temp_path(folder, tag, buf);
  return bk::path8(buf);
}

}  // namespace

namespace bk {

bool write_fault_hit(size_t bytes) {
  if (g_write_fault < 0) return false;
  if (long(bytes) > g_write_fault) {
    g_write_fault = 0;
    return true;
  }
  g_write_fault -= long(bytes);
  return false;
}

bool write_whole_file(std::u16string_view path, int plain, const std::function<void(BkFile*)>& body) {
  std::u16string final_path(path);
  std::u16string tmp = final_path + u"_TEMP";
  BkFile* f = FileCreateText(tmp.c_str(), plain);
  if (!f) return false;
  FileWriteBOM(f);
  body(f);
  if (FileClose(f) != 0 || FileRename(tmp.c_str(), final_path.c_str(), 1) != 0) {
    FileRemove(tmp.c_str());
    return false;
  }
  return true;
}

bool write_file_bytes(std::u16string_view path, std::string_view bytes, const std::function<void()>& before_rename) {
  const std::filesystem::path p(path8(path));
  std::filesystem::path tmp = p;
  tmp += "_TEMP";
  std::error_code ec;
  {
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(bytes.data(), std::streamsize(bytes.size()));
    f.flush();
    if (!f) {
      f.close();
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  if (before_rename) before_rename();
  std::filesystem::rename(tmp, p, ec);
  if (ec) std::filesystem::remove(tmp, ec);
  return !ec;
}

bool get_line(BkFile* f, std::u16string& line) {
  line.clear();
  if (!f || f->writing) return false;
  size_t end = f->text.find(u'\n', f->pos);
  while (end == std::u16string::npos && !f->eof) {
    size_t seen = f->text.size() - f->pos;
    refill(f);
    end = f->text.find(u'\n', f->pos + seen);
  }
  if (f->pos >= f->text.size()) return false;
  const std::u16string& t = f->text;
  size_t stop = end == std::u16string::npos ? t.size() : end;
  size_t last = stop;
  while (last > f->pos && (t[last - 1] == u'\r')) --last;
  line.assign(t, f->pos, last - f->pos);
  f->pos = end == std::u16string::npos ? t.size() : end + 1;
  return true;
}

}  // namespace bk

extern "C" {

void bk_set_write_fault(long bytes) { g_write_fault = bytes; }
void bk_set_plain_files(int plain) { g_plain_files = plain ? 1 : 0; }
int bk_get_plain_files(void) { return g_plain_files; }

BkFile* FileCreateText(const wchar16* path, int plain) {
  if (!path || !*path) return nullptr;
  return open_for_write(bk::path8(path), plain != 0, "wb");
}

BkFile* FileOpenText(const wchar16* path, int mode) {
  if (!path || !*path) return nullptr;
  std::string p = bk::path8(path);
  if (mode == 1) {
    // Append in the encoding the file already has.
    BkFile* probe = open_for_read(p);
    bool plain = probe ? probe->plain : g_plain_files != 0;
    bool empty = !probe || probe->text.empty();
    if (probe) FileClose(probe);
    BkFile* f = open_for_write(p, plain, "ab");
    if (f && empty && !plain) {
      struct stat st{};
      if (stat(p.c_str(), &st) == 0 && st.st_size == 0) FileWriteBOM(f);
    }
    return f;
  }
  return open_for_read(p);
}

BkFile* open_old(const wchar16* name, int folder, int mode) {
  if (!name) return nullptr;
  std::u16string full = folder < 0 ? std::u16string(name) : bk::global_name(name, folder);
  return FileOpenText(full.c_str(), mode == 1 ? 0 : 0);
}

void bk_temp_path(int folder, const wchar16* tag, wchar16* buf) {
  std::u16string dir = folder < 0 ? u"." : std::u16string(get_global_path(folder));
  std::u16string name = u"_TEMP_";
  name += tag ? tag : u"tmp";
  name += u".tmp";
  u16ncpy0(buf, bk::join_path(dir, name).c_str(), VX_MAX_PATH);
}

BkFile* open_temp(int folder, const wchar16* tag) {
  std::string p = temp_fs_path(folder, tag);
  BkFile* f = open_for_write(p, g_plain_files != 0, "wb");
  return f;
}

int rename_temp(const wchar16* name, int folder, const wchar16* tag, int replace) {
  std::string tmp = temp_fs_path(folder, tag);
  auto it = g_failed_temps.find(tmp);
  if (it != g_failed_temps.end()) {
    g_failed_temps.erase(it);
    std::remove(tmp.c_str());
    return -1;
  }
  if (!name) return -1;
  std::u16string dest = folder < 0 ? std::u16string(name) : bk::global_name(name, folder);
  return FileRename(bk::from_utf8(tmp).c_str(), dest.c_str(), replace);
}

int FileGetString(wchar16* buf, int size, BkFile* file) {
  std::u16string line;
  if (!bk::get_line(file, line)) {
    if (buf && size > 0) buf[0] = 0;
    return 0;
  }
  if (buf && size > 0) u16ncpy0(buf, line.c_str(), size_t(size));
  return 1;
}

int FileReadString(BkFile* file, wchar16* buf, int size) { return FileGetString(buf, size, file); }

int n_fgets(wchar16* buf, int limit, BkFile* file) {
  std::u16string line;
  if (!bk::get_line(file, line)) return -1;
  return int(u16ncpy0(buf, line.c_str(), size_t(limit > 0 ? limit + 1 : 1)));
}

int FileWriteString(BkFile* file, const wchar16* text) {
  return write_text(file, text ? std::u16string_view(text) : std::u16string_view()) ? 1 : 0;
}

int FileWriteFormatV(BkFile* file, const char* format, va_list args) {
  va_list a2;
  va_copy(a2, args);
  char small[512];
  int n = std::vsnprintf(small, sizeof small, format, args);
  bool ok;
  if (n < 0) {
    ok = false;
  } else if (size_t(n) < sizeof small) {
    ok = file && file->plain ? raw_write(file, small, size_t(n)) : write_text(file, bk::from_utf8({small, size_t(n)}));
  } else {
    std::string big(size_t(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, a2);
    big.resize(size_t(n));
    ok = file && file->plain ? raw_write(file, big.data(), big.size()) : write_text(file, bk::from_utf8(big));
  }
  va_end(a2);
  return ok ? 1 : 0;
}

int FileWriteFormat(BkFile* file, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  int r = FileWriteFormatV(file, format, ap);
  va_end(ap);
  return r;
}

int FileWriteBuf(BkFile* file, const void* data, size_t size) { return raw_write(file, data, size) ? 1 : 0; }

int FileWriteBOM(BkFile* file) {
  if (!file) return 0;
  if (file->plain) return 1;
  const unsigned char bom[2] = {0xFF, 0xFE};
  return raw_write(file, bom, 2) ? 1 : 0;
}

int FileIsPlain(BkFile* file) { return file && file->plain ? 1 : 0; }

int FileClose(BkFile* file) {
  if (!file) return -1;
  int result = 0;
  if (!file->writing && file->fp) std::fclose(file->fp);
  if (file->writing) {
    if (std::fflush(file->fp) != 0) file->failed = true;
    if (!file->failed && fsync(fileno(file->fp)) != 0 && errno != EINVAL) file->failed = true;
    if (std::fclose(file->fp) != 0) file->failed = true;
    if (file->failed) {
      result = -1;
      // A file whose writing failed must never replace another by a rename.
      g_failed_temps[file->path] = true;
    }
  }
  delete file;
  return result;
}

int FileRename(const wchar16* from, const wchar16* to, int replace) {
  if (!from || !to) return -1;
  std::string f = bk::path8(from), t = bk::path8(to);
  if (g_failed_temps.count(f)) {
    g_failed_temps.erase(f);
    std::remove(f.c_str());
    return -1;
  }
  std::error_code ec;
  if (!fs::exists(f, ec)) return -1;
  if (!replace && fs::exists(t, ec)) return -1;
  fs::rename(f, t, ec);
  return ec ? -1 : 0;
}

int FileRemove(const wchar16* path) {
  if (!path) return -1;
  return std::remove(bk::path8(path).c_str()) == 0 ? 0 : -1;
}

int FileCopy(const wchar16* from, const wchar16* to, int replace) {
  if (!from || !to) return -1;
  std::error_code ec;
  fs::copy_file(bk::path8(from), bk::path8(to),
                replace ? fs::copy_options::overwrite_existing : fs::copy_options::none, ec);
  return ec ? -1 : 0;
}

int RemoveDir(const wchar16* path) {
  if (!path) return -1;
  std::error_code ec;
  fs::remove_all(bk::path8(path), ec);
  return ec ? -1 : 0;
}

int n_remove(const wchar16* name, int folder) {
  if (!name) return -1;
  return FileRemove(bk::global_name(name, folder).c_str());
}

int bk_sscanf(const wchar16* line, const char* format, ...) {
  if (!line) return -1;
  std::string u = bk::to_utf8(line);
  va_list ap;
  va_start(ap, format);
  int r = std::vsscanf(u.c_str(), format, ap);
  va_end(ap);
  return r;
}

int bk_sprintf(wchar16* buf, int cap, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  char small[1024];
  std::vsnprintf(small, sizeof small, format, ap);
  va_end(ap);
  return int(u16ncpy0(buf, bk::from_utf8(small).c_str(), size_t(cap)));
}

}  // extern "C"
