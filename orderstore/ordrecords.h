// Helpers of the order's text records (inside the library only).
#pragma once
#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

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
  bool text(const std::u16string& s) { return line("%s\r\n", bk::line8(s).c_str()); }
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

// Owned lists (parts, placements, groups, attributes): the entry at i, or
// null outside the list.
template <class T>
T* at(const std::vector<std::unique_ptr<T>>& v, int i) {
  return i >= 0 && size_t(i) < v.size() ? v[size_t(i)].get() : nullptr;
}
// Takes x over into slot i, or appends it when i lies outside the list; a
// null x changes nothing.
template <class T>
void put_at(std::vector<std::unique_ptr<T>>& v, int i, T* x) {
  if (!x) return;
  std::unique_ptr<T> owned(x);
  if (i >= 0 && size_t(i) < v.size())
    v[size_t(i)] = std::move(owned);
  else
    v.push_back(std::move(owned));
}
// Takes x over at the end; a null x changes nothing.
template <class T>
void append(std::vector<std::unique_ptr<T>>& v, T* x) {
  if (x) v.push_back(std::unique_ptr<T>(x));
}
// Removes (and frees) the entry at i; nothing outside the list.
template <class T>
void erase_at(std::vector<std::unique_ptr<T>>& v, int i) {
  if (i >= 0 && size_t(i) < v.size()) v.erase(v.begin() + i);
}

// A default attribute of a new order or part: a copy of the user's
// definition (an empty attribute without one) with the value "*".
inline std::unique_ptr<VexoAttribute> default_attr(const VexoAttribute* definition) {
  auto a = definition ? std::make_unique<VexoAttribute>(*definition) : std::make_unique<VexoAttribute>();
  a->setAttrValue(u"*");
  return a;
}

// Reads n attribute records into slots 0 .. n-1 of a list; false on a fault.
inline bool read_attrs(BkFile* file, int n, AttribArray& v) {
  for (int k = 0; k < n; ++k) {
    auto a = std::make_unique<VexoAttribute>();
    if (a->Read(file) != 1) return false;
    put_at(v, k, a.release());
  }
  return true;
}
// An attribute list as the files hold it: a count line, then the records.
inline bool read_attr_list(BkFile* file, AttribArray& v) {
  int n = 0;
  return read_count(file, n) && read_attrs(file, n, v);
}
inline void write_attr_list(Writer& w, const AttribArray& v) {
  w.line(frmd, int(v.size()));
  for (const auto& a : v) w.check(a->Write(w.file) == 1);
}

// A new zeroed item record from utl_malloc (null when memory is short).
GEOITEM* new_item();
// Releases an item record and what it owns.
void free_item(GEOITEM* item);
// Item lists (the records belong to the list): the item at j, or null
// outside the list; releasing every item and emptying the list.
inline GEOITEM* item_at(const std::vector<GEOITEM*>& items, int j) {
  return j >= 0 && size_t(j) < items.size() ? items[size_t(j)] : nullptr;
}
inline void free_items(std::vector<GEOITEM*>& items) {
  for (GEOITEM* g : items) free_item(g);
  items.clear();
}
// Reads n item records onto the end of items; false on a fault (a shortage
// of memory reported under `tag`). The items read stay in the list.
bool read_items(BkFile* file, int n, std::vector<GEOITEM*>& items, const char* tag);

// Dummy parts: names beginning "##dumm".
inline bool is_dummy_name(const std::u16string& name) { return name.compare(0, 6, u"##dumm") == 0; }

}  // namespace ordrec
