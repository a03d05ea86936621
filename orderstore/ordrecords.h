// Helpers of the order's text records (inside the library only).
#pragma once
#include <cstdarg>
#include <string>

#include "basekit.h"
#include "order.h"

namespace ordrec {

inline bool valid_count(int n) { return n >= 0 && n <= ORD_MAX_COUNT; }

// Writes formatted lines and remembers whether every write succeeded.
struct Writer {
  BkFile* file;
  bool ok = true;
  explicit Writer(BkFile* f) : file(f) {}
  bool line(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list ap;
    va_start(ap, format);
    bool r = FileWriteFormatV(file, format, ap) == 1;
    va_end(ap);
    ok = ok && r;
    return r;
  }
  bool text(const std::u16string& s) { return line("%s\r\n", bk::to_utf8(s).c_str()); }
  // Reports a failure of writes done by others on the same file (a file
  // whose writing failed refuses every further write, even an empty one).
  bool probe() {
    bool r = FileWriteString(file, u"") == 1;
    ok = ok && r;
    return r;
  }
  bool check(bool r) {
    ok = ok && r;
    return r;
  }
};

// One line of the file; false at its end.
inline bool next_line(BkFile* file, std::u16string& line) { return bk::get_line(file, line); }

// Reads a line holding one count within 0 .. ORD_MAX_COUNT.
inline bool read_count(BkFile* file, int& n) {
  std::u16string line;
  n = 0;
  return next_line(file, line) && bk_sscanf(line.c_str(), "%d", &n) == 1 && valid_count(n);
}

// Skips k lines; false when the file ends first.
inline bool skip_lines(BkFile* file, int k) {
  std::u16string line;
  for (int i = 0; i < k; ++i)
    if (!next_line(file, line)) return false;
  return true;
}

// A new zeroed item record from utl_malloc (null when memory is short).
GEOITEM* new_item();
// Releases an item record and what it owns.
void free_item(GEOITEM* item);

// Dummy parts: names beginning "##dumm".
inline bool is_dummy_name(const std::u16string& name) { return name.compare(0, 6, u"##dumm") == 0; }

}  // namespace ordrec
