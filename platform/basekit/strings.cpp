// Wide strings (UTF-16 code units), UTF-8 conversion and dates.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "basekit.h"

namespace bk {

std::string to_utf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD; // lone surrogate
    }
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u16string from_utf8(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    unsigned char b = s[i];
    char32_t c;
    size_t n;
    if (b < 0x80) {
      c = b;
      n = 1;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      n = 2;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      n = 3;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07;
      n = 4;
    } else {
      // Not UTF-8: take the byte as Latin-1 so that old plain files still read.
      out += char16_t(b);
      ++i;
      continue;
    }
    bool ok = i + n <= s.size();
    for (size_t k = 1; ok && k < n; ++k) {
      unsigned char t = s[i + k];
      if ((t & 0xC0) != 0x80) ok = false;
      else c = (c << 6) | (t & 0x3F);
    }
    // An encoded surrogate or a value past U+10FFFF is no character: such
    // bytes are taken as Latin-1 too, so no lone surrogate enters a text.
    if (!ok || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) {
      out += char16_t(b);
      ++i;
      continue;
    }
    i += n;
    if (c >= 0x10000) {
      c -= 0x10000;
      out += char16_t(0xD800 + (c >> 10));
      out += char16_t(0xDC00 + (c & 0x3FF));
    } else {
      out += char16_t(c);
    }
  }
  return out;
}

std::u16string format(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  va_list ap2;
  va_copy(ap2, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, ap);
  va_end(ap);
  std::string buf(n > 0 ? n : 0, '\0');
  if (n > 0) std::vsnprintf(buf.data(), n + 1, fmt, ap2);
  va_end(ap2);
  return from_utf8(buf);
}

std::string path8(std::u16string_view p) { return to_utf8(p); }

std::u16string single_line(std::u16string_view s) {
  std::u16string t(s);
  for (char16_t& c : t)
    if (c == u'\r' || c == u'\n') c = u' ';
  return t;
}

namespace {
bool blank(char16_t c) { return c == u' ' || c == u'\t'; }
}  // namespace

void RecordFields::skip_blanks() {
  while (i_ < line_.size() && blank(line_[i_])) ++i_;
}

std::u16string RecordFields::word() {
  skip_blanks();
  const size_t from = i_;
  while (i_ < line_.size() && !blank(line_[i_]) && !(commas_ && line_[i_] == u',')) ++i_;
  std::u16string w(line_.substr(from, i_ - from));
  if (commas_ && i_ < line_.size() && line_[i_] == u',') ++i_;
  return w;
}

std::u16string RecordFields::text() {
  skip_blanks();
  std::u16string t(line_.substr(i_));
  i_ = line_.size();
  if (t.size() >= 5 && t.compare(t.size() - 5, 5, u"\t <<<") == 0) t.resize(t.size() - 5);
  while (!t.empty() && (t.back() == u'\t' || t.back() == u'\r')) t.pop_back();
  return t;
}

std::u16string unescape_text(std::u16string_view s) {
  std::u16string r;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'\\' && i + 1 < s.size() && (s[i + 1] == u'n' || s[i + 1] == u't')) {
      r += s[i + 1] == u'n' ? u'\n' : u'\t';
      ++i;
    } else {
      r += s[i];
    }
  }
  return r;
}

}  // namespace bk

extern "C" {

size_t u16len(const wchar16* s) {
  if (!s) return 0;
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

size_t u16ncpy0(wchar16* dst, const wchar16* src, size_t cap) {
  if (!dst || cap == 0) return 0;
  size_t n = 0;
  if (src)
    while (n + 1 < cap && src[n]) {
      dst[n] = src[n];
      ++n;
    }
  dst[n] = 0;
  return n;
}

int u16cmp(const wchar16* a, const wchar16* b) {
  if (!a) a = u"";
  if (!b) b = u"";
  while (*a && *a == *b) ++a, ++b;
  return int(*a) - int(*b);
}

void c_zero_sl(wchar16* buf, int n) {
  if (!buf || n <= 0) return;
  int len = 0;
  while (len < n - 1 && buf[len]) ++len;
  buf[len] = 0;
  while (len > 0 && buf[len - 1] == u' ') buf[--len] = 0;
}

void c_zero_slc(wchar16* buf, const wchar16* name, int n) {
  if (!buf || n <= 0) return;
  u16ncpy0(buf, name, size_t(n));
  c_zero_sl(buf, n);
}

int c_dlsufe(wchar16* buf, const wchar16* ext, int flag, int cap) {
  if (!buf || cap <= 0) return 0;
  buf[cap - 1] = 0;
  size_t n = u16len(buf);
  size_t start = 0;
  for (size_t i = 0; i < n; ++i)
    if (buf[i] == u'/' || buf[i] == u'\\') start = i + 1;
  for (size_t i = n; i > start; --i)
    if (buf[i - 1] == u'.') {
      n = i - 1;
      buf[n] = 0;
      break;
    }
  if (flag == 1 && ext && *ext) {
    const size_t e = u16len(ext);
    if (n + 1 + e < size_t(cap)) {
      buf[n] = u'.';
      for (size_t i = 0; i < e; ++i) buf[n + 1 + i] = ext[i];
      n += 1 + e;
      buf[n] = 0;
    }
  }
  return int(n);
}

long n_get_full_date(long date) {
  if (date <= 0) return date;
  if (date / 10000 > 1000) return date; // already yyyymmdd
  long yy = date / 10000;
  return date + (yy < 80 ? 20000000L : 19000000L);
}

static wchar16 g_date[16], g_time[16];

const wchar16* ss_get_date(void) {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  // Month, day, year in 3, 2 and 2 characters ("Dec1726"): the order cuts
  // the date into these three pieces when it shows it (" Dec 17 26").
  static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char b[48];
  std::snprintf(b, sizeof b, "%s%02d%02d", kMonths[tm.tm_mon % 12], tm.tm_mday, tm.tm_year % 100);
  u16ncpy0(g_date, bk::from_utf8(b).c_str(), 16);
  return g_date;
}

const wchar16* ss_get_time(void) {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char b[48];
  std::snprintf(b, sizeof b, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  u16ncpy0(g_time, bk::from_utf8(b).c_str(), 16);
  return g_time;
}

}  // extern "C"
