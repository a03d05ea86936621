// The two text forms of a geometry: the space-separated block (body of
// geometry files, symbol libraries and geocut files) and the tab-separated
// block that order files embed. Readers refuse damaged input: a missing or
// short line, a count out of range or a failed allocation makes the item
// damaged, and nothing of a damaged item stays allocated.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>

#include "shapestore_internal.h"

namespace {

// ---------------------------------------------------------------- writing the space-separated form

// Collects the lines of a block and hands them to the file in large pieces.
class BlockWriter {
 public:
  explicit BlockWriter(BkFile* f) : f_(f) {}
  ~BlockWriter() { flush(); }
  bool ok() {
    flush();
    return ok_;
  }
  void ascii(std::string_view s) {
    for (char c : s) buf_ += char16_t(static_cast<unsigned char>(c));
  }
  void wide(const wchar16* s, size_t n) {
    buf_ += bk::single_line({s, n});
  }
  void integer(long v) {
    char b[24];
    auto r = std::to_chars(b, b + sizeof b, v);
    ascii({b, size_t(r.ptr - b)});
  }
  // printf's "%11.7g"
  void g11(float v) {
    char b[48];
    auto r = std::to_chars(b, b + sizeof b, double(v), std::chars_format::general, 7);
    size_t n = size_t(r.ptr - b);
    for (size_t k = n; k < 11; ++k) buf_ += u' ';
    ascii({b, n});
  }
  // printf's "%f"
  void f6(float v) {
    char b[80];
    auto r = std::to_chars(b, b + sizeof b, double(v), std::chars_format::fixed, 6);
    ascii({b, size_t(r.ptr - b)});
  }
  // A line of whole numbers: two tabs, the numbers one blank apart.
  void integers(std::initializer_list<long> vs) {
    ascii("\t\t");
    const char* gap = "";
    for (long v : vs) {
      ascii(gap);
      integer(v);
      gap = " ";
    }
    ascii("\r\n");
  }
  void coords(float x, float y) {
    ascii("\t\t\t");
    g11(x);
    ascii("\t");
    g11(y);
    ascii("\r\n");
  }
  void maybe_flush() {
    if (buf_.size() > 32768) flush();
  }

 private:
  void flush() {
    if (buf_.empty()) return;
    if (FileWriteString(f_, buf_.c_str()) != 1) ok_ = false;
    buf_.clear();
  }
  BkFile* f_;
  std::u16string buf_;
  bool ok_ = true;
};

// The count field of an item line: the index for coordinate kinds, else the
// 32-bit word at npts (for texts len in the low and shown in the high half).
long count_field(const GEOITEM& it, long index) {
  if (it.intgm == GK_POINT || it.intgm == GK_LINE || it.intgm == GK_LITTLEHOLE) return index;
  return it.npts;
}

// Texts are written with the length of their string up to its zero, without
// trailing blanks; the item's len follows.
void normalise_text(GEOITEM& it) {
  if (!it.str) {
    it.len = 1;
    return;
  }
  if (it.len > 0) c_zero_sl(it.str, it.len);
  it.len = int16_t(u16len(it.str) + 1);
}

void write_item(BlockWriter& w, GEOITEM& it, long index) {
  if (geo_is_text_kind(it.intgm)) normalise_text(it);
  w.integers({it.intgm, it.kodgm, it.pen, index, count_field(it, index)});
  switch (it.intgm) {
    case GK_POINT:
      w.coords(it.p1x, it.p1y);
      break;
    case GK_LINE:
    case GK_LITTLEHOLE:
      w.coords(it.p2x, it.p2y);
      w.coords(it.p1x, it.p1y);
      break;
    case 3: case 4: case 5: case 7: case 9: case 15: case 17: case 19:
      for (int k = 0; it.pts && k < it.npts; ++k) w.coords(it.pts[2 * k], it.pts[2 * k + 1]);
      break;
    case GK_BEVELMARK:
      if (it.pts && it.npts > 0) w.coords(it.pts[0], it.pts[1]);
      else w.coords(0, 0);
      break;
    case 8: case 10: case 18: case 20: case 28: {
      w.integers({it.len, it.shown, it.mirror});
      const float* r = it.reals;
      w.coords(r ? r[0] : 0, r ? r[1] : 0);
      w.coords(r ? r[2] : 0, r ? r[3] : 0);
      if (it.str) w.wide(it.str, u16len(it.str));
      w.ascii("\r\n");
      break;
    }
    default:
      break;
  }
  w.maybe_flush();
}

int write_block(GEOMETRY* g, long tag, BkFile* file) {
  if (!g || !file) return 0;
  BlockWriter w(file);
  int count = g->items ? g->count : 0;
  w.ascii("\t");
  w.integer(count);
  w.ascii(" ");
  w.f6(g->xmin);
  w.ascii(" ");
  w.g11(g->ymin);
  w.ascii(" ");
  w.g11(g->xmax);
  w.ascii(" ");
  w.g11(g->ymax);
  w.ascii(" ");
  w.integer(g->NumReg);
  w.ascii(" ");
  w.integer(tag);
  w.ascii("\r\n");
  for (int i = 0; i < count; ++i) write_item(w, g->items[i], i);
  return w.ok() ? 1 : 0;
}

// ---------------------------------------------------------------- reading the space-separated form

// Reads numbers from one line as scanf would with blanks between them, in
// the C notation whatever the locale.
class Scan {
 public:
  explicit Scan(const std::u16string& line) {
    size_t n = std::min<size_t>(line.size(), sizeof buf_ - 1);
    size_t k = 0;
    for (; k < n; ++k) {
      char16_t c = line[k];
      if (c >= 0x80) break;
      buf_[k] = char(c);
    }
    p_ = buf_;
    e_ = buf_ + k;
  }
  template <class T>
  bool integer(T& out) {
    skip();
    long long v;
    auto r = std::from_chars(p_, e_, v);
    if (r.ec != std::errc()) return false;
    p_ = r.ptr;
    out = T(v);
    return true;
  }
  bool real(float& out) {
    skip();
    float v;
    auto r = std::from_chars(p_, e_, v);
    if (r.ec != std::errc()) return false;
    p_ = r.ptr;
    out = v;
    return true;
  }

 private:
  void skip() {
    while (p_ < e_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\r' || *p_ == '\n' || *p_ == '\v' || *p_ == '\f')) ++p_;
    // scanf takes a plus sign before a number
    if (p_ + 1 < e_ && *p_ == '+' && ((p_[1] >= '0' && p_[1] <= '9') || p_[1] == '.')) ++p_;
  }
  char buf_[256];
  const char* p_;
  const char* e_;
};

class LineReader {
 public:
  explicit LineReader(BkFile* f) : f_(f) {}
  // One line; with skip, one empty line before it is passed over.
  bool next(bool skip = true) {
    if (!bk::get_line(f_, line)) return false;
    if (skip && line.empty()) return bk::get_line(f_, line);
    return true;
  }
  bool pair(float& x, float& y) {
    if (!next()) return false;
    Scan s(line);
    return s.real(x) && s.real(y);
  }
  std::u16string line;

 private:
  BkFile* f_;
};

bool fits16(long v) { return v >= -32768 && v <= 32767; }
// Kinds and codes are negated to mark an item (deleted, hidden), so the
// int's lowest value, which has no negation, is refused with the values
// beyond the int.
bool fits32(long long v) { return v > -2147483648LL && v <= 2147483647LL; }

// Frees what a damaged item holds and leaves it without payload.
int damaged(GEOITEM* item) {
  geo_free_item(item);
  item->npts = 0;
  item->pts = nullptr;
  return 0;
}

// The pair list of an item: `field` pairs, each read by pair(x, y). 0 for a
// count out of range or a shortage of memory (reported under `tag`), and a
// damaged item when a pair does not read.
template <class Pair>
int read_pair_list(GEOITEM* item, long field, const char* tag, Pair pair) {
  if (field < 1 || field > ss::kMaxFileCount) return 0;
  auto* pts = static_cast<float*>(utl_malloc(sizeof(float) * 2 * size_t(field)));
  if (!pts) {
    NoMem(tag);
    return 0;
  }
  item->pts = pts;
  item->npts = int32_t(field);
  for (long k = 0; k < field; ++k)
    if (!pair(pts[2 * k], pts[2 * k + 1])) return damaged(item);
  return 1;
}

// An arc item holds (radius, direction), centre, start and end; its
// direction is -1, 0 or +1 (a damaged file's NaN or huge value would become
// an int further on). 1 when the item is not an arc or a sound one, else the
// item is released and 0 answered.
int arc_checked(GEOITEM* item) {
  if (item->intgm != GK_ARC) return 1;
  if (item->npts >= 4 && item->pts && std::fabs(item->pts[1]) < 2.0f) return 1;
  return damaged(item);
}

bool alloc_text(GEOITEM* item, int len) {
  item->str = static_cast<wchar16*>(utl_calloc(size_t(len) + 1, sizeof(wchar16)));
  item->reals = static_cast<float*>(utl_calloc(4, sizeof(float)));
  if (!item->str || !item->reals) {
    NoMem("geo_read1");
    return false;
  }
  return true;
}

bool read_text_reals(LineReader& in, GEOITEM* item) {
  return in.pair(item->reals[0], item->reals[1]) && in.pair(item->reals[2], item->reals[3]);
}

int read_item(BkFile* file, long version, GEOITEM* item) {
  std::memset(item, 0, sizeof *item);
  LineReader in(file);
  if (!in.next()) return 0;
  long kind, code, pen, index, field;
  {
    Scan s(in.line);
    if (!(s.integer(kind) && s.integer(code) && s.integer(pen) && s.integer(index) && s.integer(field))) return 0;
  }
  if (!fits32(kind) || !fits32(code) || !fits16(pen)) return 0;
  item->intgm = int32_t(kind);
  item->kodgm = int32_t(code);
  item->pen = int16_t(pen);
  long date = n_get_full_date(version);
  switch (kind) {
    case GK_LINE:
    case GK_LITTLEHOLE:
      if (!in.pair(item->p2x, item->p2y)) return 0;
      return in.pair(item->p1x, item->p1y) ? 1 : 0;
    case GK_POINT:
      return in.pair(item->p1x, item->p1y) ? 1 : 0;
    case 3: case 4: case 5: case 7: case 9: case 15: case 17: case 19: case 21:
      if (!read_pair_list(item, field, "geo_read2", [&](float& x, float& y) { return in.pair(x, y); })) return 0;
      return arc_checked(item);
    case 8: case 10: case 18: case 20: case 28:
      break;
    default:
      return 1;
  }
  if (date > 19940516) {
    if (!in.next()) return 0;
    long len, shown, mirror;
    Scan s(in.line);
    if (!(s.integer(len) && s.integer(shown) && s.integer(mirror))) return 0;
    if (len < 1 || !fits16(len) || !fits16(shown) || !fits16(mirror)) return 0;
    item->len = int16_t(len);
    item->shown = int16_t(std::max(shown, 0L));
    item->mirror = int16_t(mirror);
    if (!alloc_text(item, int(len))) return damaged(item);
    if (!read_text_reals(in, item)) return damaged(item);
    if (!in.next(false)) return damaged(item);
    size_t n = std::min<size_t>(in.line.size(), size_t(len - 1));
    std::copy(in.line.begin(), in.line.begin() + long(n), item->str);
    item->str[n] = 0;
    return 1;
  }
  // Texts of 1994 and before: the characters come two to a line as codes.
  long pairs = field;
  if (pairs < 2 || pairs > (32767 + 4) / 2) return 0;  // the text's length fits 16 bits
  int len = int(2 * pairs - 4);
  item->len = int16_t(len);
  long shown = 0;
  if (kind == GK_SPECTEXT) {
    if (!in.next()) return 0;
    Scan s(in.line);
    if (!s.integer(shown)) return 0;
  } else {
    shown = kind; // read from the item line itself
  }
  if (date > 19940219) {
    if (!in.next()) return 0;
    Scan s(in.line);
    if (!s.integer(shown)) return 0;
  }
  if (!fits16(shown)) return 0;
  item->shown = int16_t(std::max(shown, 0L));
  if (!alloc_text(item, len)) return damaged(item);
  if (!read_text_reals(in, item)) return damaged(item);
  for (long k = 0; pairs >= 3 && k < pairs - 2; ++k) {
    float a, b;
    if (!in.pair(a, b)) return damaged(item);
    // A code outside 0..127 (NaN included) ends the text there.
    item->str[2 * k] = (a >= 0 && a <= 127) ? wchar16(int(a)) : 0;
    item->str[2 * k + 1] = (b >= 0 && b <= 127) ? wchar16(int(b)) : 0;
  }
  if (len > 0 && item->str[len - 1] == u' ') item->str[len - 1] = 0;
  return 1;
}

// ---------------------------------------------------------------- the tab-separated form

int write_item_io(BkFile* file, GEOITEM* it, int tag) {
  int ok = 1;
  ok &= FileWriteFormat(file, frmd3, it->intgm, it->kodgm, int(it->pen));
  bool coord = it->intgm == GK_POINT || it->intgm == GK_LINE || it->intgm == GK_LITTLEHOLE;
  ok &= FileWriteFormat(file, frmd2, tag, coord ? tag : it->npts);
  switch (it->intgm) {
    case GK_POINT:
      ok &= FileWriteFormat(file, frmf2, double(it->p1x), double(it->p1y));
      break;
    case GK_LINE:
    case GK_LITTLEHOLE:
      ok &= FileWriteFormat(file, frmf2, double(it->p2x), double(it->p2y));
      ok &= FileWriteFormat(file, frmf2, double(it->p1x), double(it->p1y));
      break;
    case 3: case 4: case 5: case 7: case 9: case 15: case 17: case 19:
      for (int k = 0; it->pts && k < it->npts; ++k)
        ok &= FileWriteFormat(file, frmf2, double(it->pts[2 * k]), double(it->pts[2 * k + 1]));
      break;
    case GK_BEVELMARK:
      ok &= FileWriteFormat(file, frmf2, double(it->pts && it->npts > 0 ? it->pts[0] : 0),
                            double(it->pts && it->npts > 0 ? it->pts[1] : 0));
      break;
    case 8: case 10: case 18: case 20: case 28: {
      ok &= FileWriteFormat(file, frmd3, int(it->len), int(it->shown), int(it->mirror));
      const float* r = it->reals;
      ok &= FileWriteFormat(file, frmf2, double(r ? r[0] : 0), double(r ? r[1] : 0));
      ok &= FileWriteFormat(file, frmf2, double(r ? r[2] : 0), double(r ? r[3] : 0));
      std::u16string s;
      if (it->str) {
        size_t n = 0;
        while ((it->len <= 0 || n < size_t(it->len)) && it->str[n]) ++n;
        s.assign(it->str, n);
      }
      ok &= FileWriteFormat(file, frms, bk::line8(s).c_str());
      break;
    }
    default:
      break;
  }
  return ok;
}

int write_block_io(BkFile* file, long count, float xmin, float ymin, float xmax, float ymax, int numreg,
                   GEOITEM* (*item)(void*, int), void* ctx) {
  if (!file) return 0;
  int ok = 1;
  ok &= FileWriteFormat(file, "%ld\t%11.7g\t%11.7g\r\n", count, double(xmin), double(ymin));
  ok &= FileWriteFormat(file, "%11.7g\t%11.7g\t%d\r\n", double(xmax), double(ymax), numreg);
  for (int i = 0; i < count; ++i) ok &= write_item_io(file, item(ctx, i), i);
  return ok;
}

int read_item_io(BkFile* file, GEOITEM* item) {
  std::memset(item, 0, sizeof *item);
  std::u16string line;
  auto next = [&] { return bk::get_line(file, line); };
  auto pair = [&](float& x, float& y) { return next() && bk_sscanf(line.c_str(), frmf2_r, &x, &y) == 2; };
  int kind, code, pen, tag, field;
  if (!next() || bk_sscanf(line.c_str(), frmd3_r, &kind, &code, &pen) != 3) return 0;
  if (!next() || bk_sscanf(line.c_str(), frmd2_r, &tag, &field) != 2) return 0;
  if (!fits32(kind) || !fits32(code) || !fits16(pen)) return 0;
  item->intgm = kind;
  item->kodgm = code;
  item->pen = int16_t(pen);
  switch (kind) {
    case GK_LINE:
    case GK_LITTLEHOLE:
      return pair(item->p2x, item->p2y) && pair(item->p1x, item->p1y) ? 1 : 0;
    case GK_POINT:
      return pair(item->p1x, item->p1y) ? 1 : 0;
    case 3: case 4: case 5: case 7: case 9: case 15: case 17: case 19: case 21:
      if (!read_pair_list(item, field, "geo_read3", pair)) return 0;
      return arc_checked(item);
    case 8: case 10: case 18: case 20: case 28: {
      int len, shown, mirror;
      if (!next() || bk_sscanf(line.c_str(), frmd3_r, &len, &shown, &mirror) != 3) return 0;
      if (len < 1 || len > 32767 || !fits16(shown) || !fits16(mirror)) return 0;
      item->len = int16_t(len);
      item->shown = int16_t(std::max(shown, 0));
      item->mirror = int16_t(mirror);
      if (!alloc_text(item, len)) return damaged(item);
      if (!pair(item->reals[0], item->reals[1]) || !pair(item->reals[2], item->reals[3])) return damaged(item);
      if (!next()) return damaged(item);
      size_t n = std::min<size_t>(line.size(), size_t(len));
      std::copy(line.begin(), line.begin() + long(n), item->str);
      item->str[n] = 0;
      return 1;
    }
    default:
      return 1;
  }
}

// A block read that failed: an array without a single item read is released.
int no_items_read(GEOMETRY* g) {
  if (g->count == 0) {
    utl_free(g->items);
    g->items = nullptr;
  }
  return 0;
}

GEOITEM* item_of(void* g, int i) { return &static_cast<GEOMETRY*>(g)->items[i]; }
GEOITEM* current_item(void*, int i) { return n_get_geoitem(i); }

}  // namespace

extern "C" {

int write_geo(GEOMETRY* geometry, long tag, BkFile* file) { return write_block(geometry, tag, file); }

int write_current_geo(long tag, BkFile* file) { return write_block(&ss::cur(), tag, file); }

int write_geo_item(GEOITEM* item, long index, BkFile* file) {
  if (!item || !file) return 0;
  BlockWriter w(file);
  write_item(w, *item, index);
  return w.ok() ? 1 : 0;
}

int read_geo(BkFile* file, GEOMETRY* geometry, long version) {
  if (!file || !geometry) return 0;
  LineReader in(file);
  if (!in.next()) return 0;
  long count = 0, tag = 0;
  float lim[4] = {0, 0, 0, 0};
  int numreg = 0;
  Scan s(in.line);
  int values = 0;
  if (s.integer(count)) ++values;
  for (int k = 0; values == 1 + k && k < 4; ++k)
    if (s.real(lim[k])) ++values;
  if (values == 5 && s.integer(numreg)) ++values;
  if (values == 6 && s.integer(tag)) ++values;
  if (values < 6) return 0;
  geometry->xmin = lim[0];
  geometry->ymin = lim[1];
  geometry->xmax = lim[2];
  geometry->ymax = lim[3];
  geometry->NumReg = numreg;
  geometry->items = nullptr;
  geometry->count = 0;
  if (count <= 0) return 1;
  if (count > ss::kMaxFileCount) return 0;
  auto* items = static_cast<GEOITEM*>(utl_calloc(size_t(count), sizeof(GEOITEM)));
  if (!items) {
    NoMem("geo_read4");
    return 0;
  }
  geometry->items = items;
  for (long i = 0; i < count; ++i) {
    if (!read_item(file, version, &items[i])) return no_items_read(geometry);
    geometry->count = int(i + 1);
  }
  return 1;
}

int read_geo_item(BkFile* file, long version, GEOITEM* item) {
  if (!file || !item) return 0;
  return read_item(file, version, item);
}

int write_geoIO(BkFile* file, GEOMETRY* geometry) {
  if (!geometry) return 0;
  long count = geometry->items ? geometry->count : 0;
  return write_block_io(file, count, geometry->xmin, geometry->ymin, geometry->xmax, geometry->ymax,
                        geometry->NumReg, item_of, geometry);
}

int write_current_geoIO(BkFile* file) {
  float x0, y0, x1, y1;
  getCurLimits(&x0, &y0, &x1, &y1);
  return write_block_io(file, npgeo(), x0, y0, x1, y1, geoNumReg(), current_item, nullptr);
}

int write_geo_itemIO(BkFile* file, GEOITEM* item, int tag) {
  if (!file || !item) return 0;
  return write_item_io(file, item, tag);
}

int read_geoIO(BkFile* file, GEOMETRY* geometry) {
  if (!file || !geometry) return 0;
  std::u16string line;
  long count;
  float x0, y0, x1, y1;
  int numreg;
  if (!bk::get_line(file, line) || bk_sscanf(line.c_str(), "%ld\t%f\t%f", &count, &x0, &y0) != 3) return 0;
  if (!bk::get_line(file, line) || bk_sscanf(line.c_str(), "%f\t%f\t%d", &x1, &y1, &numreg) != 3) return 0;
  geometry->xmin = x0;
  geometry->ymin = y0;
  geometry->xmax = x1;
  geometry->ymax = y1;
  geometry->NumReg = numreg;
  geometry->items = nullptr;
  geometry->count = 0;
  if (count < 0 || count > ss::kMaxFileCount) return 0;
  if (count == 0) return 1;
  auto* items = static_cast<GEOITEM*>(utl_calloc(size_t(count), sizeof(GEOITEM)));
  if (!items) {
    NoMem("geo_read5");
    return 0;
  }
  geometry->items = items;
  for (long i = 0; i < count; ++i) {
    if (!read_item_io(file, &items[i])) return no_items_read(geometry);
    geometry->count = int(i + 1);
  }
  return 1;
}

int read_geo_itemIO(BkFile* file, GEOITEM* item) {
  if (!file || !item) return 0;
  return read_item_io(file, item);
}

}  // extern "C"
