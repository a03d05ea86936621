// Small helpers of the dialogs: number fields, preview fitting, file copies
// and write checks, questions and today's date.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "basekit.h"

namespace fs = std::filesystem;

namespace {

std::u16string message_or(long number, const char16_t* fallback) {
  const wchar16* t = GetVexoMessage(number);
  return t && *t ? std::u16string(t) : std::u16string(fallback);
}

}  // namespace

extern "C" {

void skip_trailing_zeros(wchar16* text) {
  if (!text) return;
  size_t n = u16len(text);
  size_t point = n;
  for (size_t i = 0; i < n; ++i)
    if (text[i] == u'.') point = i;
  if (point == n) return;
  while (n > point + 1 && text[n - 1] == u'0') --n;
  if (n == point + 1) --n;
  text[n] = 0;
}

int check_string_input(const wchar16* text, float* value, long message, const wchar16* name) {
  std::string t = bk::to_utf8(text ? text : u"");
  // One ',' stands for the decimal point when there is no '.'.
  if (t.find('.') == std::string::npos) {
    size_t c = t.find(',');
    if (c != std::string::npos && t.find(',', c + 1) == std::string::npos) t[c] = '.';
  }
  double v = 0;
  char extra = 0;
  const bool ok = std::sscanf(t.c_str(), " %lf %c", &v, &extra) == 1 && std::isfinite(v) && std::fabs(v) < 3.0e38;
  if (value) *value = ok ? float(v) : 0.f;
  if (ok) return 0;
  if (message > 0) {
    bk::ui_host().message(1, message_or(message, u"Please enter a number."));
  } else if (name && *name) {
    bk::ui_host().message(1, std::u16string(name) + u": " + message_or(9641, u"Please enter a number."));
  }
  return -1;
}

void dial_align(const int rect[4], const float limits[4], float* scale, float* xoff, float* yoff) {
  float s = 1, cx = 0, cy = 0, rx = 0, ry = 0;
  if (rect && limits) {
    const float w = float(std::abs(rect[2] - rect[0])), h = float(std::abs(rect[3] - rect[1]));
    const float dx = limits[2] - limits[0], dy = limits[3] - limits[1];
    // A tenth of the rectangle stays free around the drawing.
    const float fx = dx > 1e-6f ? 0.9f * w / dx : 0, fy = dy > 1e-6f ? 0.9f * h / dy : 0;
    s = fx > 0 && fy > 0 ? std::min(fx, fy) : fx > 0 ? fx : fy > 0 ? fy : 1.f;
    cx = (limits[0] + limits[2]) / 2;
    cy = (limits[1] + limits[3]) / 2;
    rx = float(rect[0] + rect[2]) / 2;
    ry = float(rect[1] + rect[3]) / 2;
  }
  if (scale) *scale = s;
  if (xoff) *xoff = rx - s * cx;
  if (yoff) *yoff = ry + s * cy;
}

int n_copy_file(const wchar16* from, const wchar16* to, int, int) {
  if (!from || !to || !*from || !*to) return -1;
  std::ifstream in(bk::path8(from), std::ios::binary);
  if (!in) return -1;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return -1;
  const std::u16string temp = std::u16string(to) + u"_TEMP";
  BkFile* f = FileCreateText(temp.c_str(), 1);
  if (!f) return -1;
  const bool written = bytes.empty() || FileWriteBuf(f, bytes.data(), bytes.size()) == 1;
  const bool closed = FileClose(f) == 0;
  if (!written || !closed || FileRename(temp.c_str(), to, 1) != 0) {
    FileRemove(temp.c_str());
    return -1;
  }
  return 0;
}

int cd_question(const wchar16* text, int kind, int def) { return bk::ui_host().question(text ? text : u"", kind, def); }

unsigned n_inq_date(void) {
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return unsigned((t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday);
}

int test_file_for_write(const wchar16* name, int folder, int flag) {
  if (!name || !*name) return 0;
  const std::u16string path = folder < 0 ? std::u16string(name) : bk::global_name(name, folder);
  const std::string p8 = bk::path8(path);
  std::error_code ec;
  bool ok;
  if (fs::exists(p8, ec)) {
    ok = !fs::is_directory(p8, ec) && ::access(p8.c_str(), W_OK) == 0;
  } else {
    fs::path dir = fs::path(p8).parent_path();
    if (dir.empty()) dir = ".";
    ok = fs::is_directory(dir, ec) && ::access(dir.c_str(), W_OK) == 0;
  }
  if (!ok && (flag & 2)) bk::ui_host().message(1, message_or(9645, u"The file cannot be written:") + u" " + path);
  return ok ? 1 : 0;
}

}  // extern "C"
