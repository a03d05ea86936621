/*
 * Holds one stock list in memory, either plates or remnants, and reads, changes, filters, draws
 * and writes it. repltrem loads a library through plates::read_file into g_list and sets g_kind;
 * later calls address an entry by its index in g_list, and those that take a kind compare it with
 * g_kind first. Additions, deletions and edits change memory alone until wrpltrem writes the list
 * back. An entry with an empty outline is a plain rectangle from (0,0) to its sizes, and the
 * geometry functions build its corners when they need them. The filter is separate state that
 * stays when another list is loaded.
 */
#include "plates.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <unordered_map>

#include "basekit.h"
#include "planekit.h"
#include "corekit.h"
#include "prefkit.h"
#include "records.h"
#include "viewkit.h"

namespace {

int g_kind = -1;  // -1: nothing in memory
// An entry's number is its index here. Numbers and pointers obtained earlier go stale when the
// list is replaced or an entry is erased, and adding an entry can move the storage too.
std::vector<PlateEntry> g_list;
std::u16string g_filter_material;
float g_filter_thickness = 0;

// Limits the entry count and the further contours per entry when reading a file, and also the
// points of an outline handed in by a caller.
constexpr int kMaxEntries = VX_MAX_FILE_COUNT;

// The sign is tested before the cast, since a negative n would turn into a huge size_t. The
// pointer points into g_list, so use it before the list changes.
const PlateEntry* entry(int n) { return n >= 0 && size_t(n) < g_list.size() ? &g_list[size_t(n)] : nullptr; }

// Cuts the text to cap - 1 units and ends it with a zero, so a 70-unit name in a buffer of 65
// becomes 64 units. The answer is the number of units copied, not the full length; a null buffer
// or a cap of 0 gives 0 and writes nothing.
int copy_out(const std::u16string& s, wchar16* buf, int cap) {
  if (!buf || cap <= 0) return 0;
  size_t n = std::min(s.size(), size_t(cap - 1));
  std::copy_n(s.data(), n, buf);
  buf[n] = 0;
  return int(n);
}

// Gives the width and height of a point list, not its position. Non-finite points are refused up
// front, because a NaN makes the comparison of the box limits below meaningless. On false, w and h
// keep their old values.
bool box_of(const std::vector<RealPoint>& p, float& w, float& h) {
  for (const RealPoint& q : p)
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) return false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  geo_partbox(p.data(), int(p.size()), &x0, &y0, &x1, &y1);
  if (x0 > x1) return false;  // no point
  w = x1 - x0;
  h = y1 - y0;
  return true;
}

bool name_known(const wchar16* name) { return get_plt_number_by_name(name) >= 0; }

}  // namespace

// Compares floats exactly, without a tolerance. The contour counts and lengths are checked before
// the loops, which index both entries with the same subscripts and would otherwise run past the
// shorter one.
bool PlateEntry::operator==(const PlateEntry& o) const {
  if (name != o.name || material != o.material || order != o.order || thickness != o.thickness ||
      xsize != o.xsize || ysize != o.ysize || quantity != o.quantity || outline.size() != o.outline.size() ||
      inner.size() != o.inner.size())
    return false;
  for (size_t k = 0; k < inner.size(); ++k) {
    if (inner[k].size() != o.inner[k].size()) return false;
    for (size_t i = 0; i < inner[k].size(); ++i)
      if (inner[k][i].x != o.inner[k][i].x || inner[k][i].y != o.inner[k][i].y) return false;
  }
  for (int k = 0; k < 3; ++k)
    if (loc[k] != o.loc[k]) return false;
  for (size_t i = 0; i < outline.size(); ++i)
    if (outline[i].x != o.outline[i].x || outline[i].y != o.outline[i].y) return false;
  return true;
}

namespace plates {

// Hands out the live list and not a copy, so what the reference shows changes with the next load,
// addition or deletion.
const std::vector<PlateEntry>& entries() { return g_list; }

// A kind other than 1 gives the plates path, so the kind has to be checked before coming here, as
// repltrem and wrpltrem do.
std::u16string library_path(int kind) {
  return kind == 1 ? bk::global_name(u"REMNAN.VXO", VXF_REMNANTS) : bk::global_name(u"PLATE.VXO", VXF_PLATES);
}

// Parses into locals and assigns kind and out just before the successful return. A refused file
// therefore leaves both arguments as the caller had them, and closer shuts the file on each way
// out.
int read_file(std::u16string_view path, int& kind, std::vector<PlateEntry>& out) {
  BkFile* f = FileOpenText(std::u16string(path).c_str(), 0);
  if (!f) return -1;
  bk::FileCloser closer{f};
  std::u16string line;
  int version = 0, k = -1, n = -1;
  // The prefix with its tab is 13 units long, so the version number starts at offset 13. A version
  // above PLATE_FILE_VERSION is refused, since its layout is unknown here.
  if (!bk::get_line(f, line) || line.rfind(u"VEXO5 PLATES\t", 0) != 0 ||
      bk_sscanf(line.c_str() + 13, "%d", &version) != 1 || version < 1 || version > PLATE_FILE_VERSION)
    return 1;
  if (!bk::get_line(f, line) || bk_sscanf(line.c_str(), "%d", &k) != 1 || (k != 0 && k != 1)) return 1;
  // The count is bounded before the loop, so a damaged number cannot drive it without limit.
  if (!bk::get_line(f, line) || bk_sscanf(line.c_str(), "%d", &n) != 1 || n < 0 || n > kMaxEntries) return 1;
  std::vector<PlateEntry> list;
  for (int i = 0; i < n; ++i) {
    PlateEntry e;
    if (!bk::get_line(f, e.name) || !bk::get_line(f, e.material) || !bk::get_line(f, line)) return 1;
    if (bk_sscanf(line.c_str(), "%f %d %f %f", &e.thickness, &e.quantity, &e.xsize, &e.ysize) != 4 ||
        !std::isfinite(e.thickness) || !std::isfinite(e.xsize) || !std::isfinite(e.ysize))
      return 1;
    if (!bk::get_line(f, e.order)) return 1;
    for (auto& l : e.loc)
      if (!bk::get_line(f, l)) return 1;
    // The outline record is read for plates too. One without points leaves the outline empty,
    // which marks the entry as a rectangle.
    PartInternal c;
    if (!c.Read(f)) return 1;
    e.outline = c.points();
    // In version 1 the next line is already the next entry's name or END; reading a count there
    // would shift all that follows by a line.
    if (version >= 2) {
      int m = -1;
      if (!bk::get_line(f, line) || bk_sscanf(line.c_str(), "%d", &m) != 1 || m < 0 || m > kMaxEntries) return 1;
      for (int j = 0; j < m; ++j) {
        PartInternal h;
        if (!h.Read(f) || h.getInternalSize() < 3) return 1;
        e.inner.push_back(h.points());
      }
    }
    list.push_back(std::move(e));
  }
  // Finding END exactly here shows that the entry count matched the data; a cut-off file or
  // surplus entries fail at this point.
  if (!bk::get_line(f, line) || line != u"END") return 1;
  kind = k;
  out = std::move(list);
  return 0;
}

// Writes the current version whatever version the list was read from, so saving a version 1
// library upgrades it. The order of fields must match read_file line for line.
bool write_file(std::u16string_view path, int kind, const std::vector<PlateEntry>& list) {
  return bk::write_whole_file(path, bk_get_plain_files(), [&](BkFile* f) {
    FileWriteFormat(f, "VEXO5 PLATES\t%d\r\n%d\r\n%d\r\n", PLATE_FILE_VERSION, kind, int(list.size()));
    for (const auto& e : list) {
      // Nine significant digits are enough to tell one float from its neighbours, so sizes and
      // thickness survive a write and a read unchanged.
      FileWriteFormat(f, "%s\r\n%s\r\n%.9g %d %.9g %.9g\r\n%s\r\n", bk::line8(e.name).c_str(),
                      bk::line8(e.material).c_str(), double(e.thickness), e.quantity, double(e.xsize),
                      double(e.ysize), bk::line8(e.order).c_str());
      for (const auto& l : e.loc) FileWriteFormat(f, "%s\r\n", bk::line8(l).c_str());
      // An empty outline still gets its record, because read_file expects one for each entry.
      PartInternal c;
      for (const auto& p : e.outline) c.AddXY(p.x, p.y);
      c.Write(f);
      FileWriteFormat(f, "%d\r\n", int(e.inner.size()));
      for (const auto& h : e.inner) {
        PartInternal r;
        for (const auto& p : h) r.AddXY(p.x, p.y);
        r.Write(f);
      }
    }
    FileWriteFormat(f, "END\r\n");
  });
}

// The list is taken by value and moved in, so a caller that is done with its copy can pass it with
// std::move. A bad kind leaves the held list alone.
bool set_list(int kind, std::vector<PlateEntry> list) {
  if (kind != 0 && kind != 1) return false;
  g_kind = kind;
  g_list = std::move(list);
  return true;
}

// With an outline ending at (0,0) and a hole (2,2), (2,4), (4,4), the result goes on after the
// outline with (2,2), (2,4), (4,4), (2,2), (0,0). The step to (2,2) and the one back to (0,0) run
// over the same line and enclose nothing. outline_rings undoes this.
std::vector<RealPoint> nest_outline(const PlateEntry& e) {
  if (e.outline.empty()) return {{0, 0}, {e.xsize, 0}, {e.xsize, e.ysize}, {0, e.ysize}, {0, 0}};
  std::vector<RealPoint> out = e.outline;
  // Copied before the loop, because out.back() changes as points are added and a reference into
  // out would dangle once the vector grows.
  const RealPoint back = out.back();
  for (const auto& h : e.inner) {
    if (h.empty()) continue;
    out.insert(out.end(), h.begin(), h.end());
    // An open hole is closed here; otherwise the way back to the outline would start from another
    // point than the way in, and the two cuts would not coincide.
    if (h.back().x != h.front().x || h.back().y != h.front().y) out.push_back(h.front());
    out.push_back(back);
  }
  return out;
}

std::vector<std::vector<RealPoint>> outline_rings(const RealPoint* pts, int n) {
  // Tokens: a plain point, or an arc's four records ending at its end point.
  struct Token {
    int first, count;
    RealPoint end;
    bool arc;
  };
  // Walks the tokens and keeps the still open ones in path. When a token ends at a point already
  // in path, the tokens since that point form a loop, which goes to ring_of and is cut off. For a
  // square from (0,0) joined to a hole at (2,2), the square closes first, then the hole at (2,2),
  // and the return to (0,0) leaves the loop (0,0), (2,2), (0,0) with area 0, which is dropped.
  std::vector<std::vector<RealPoint>> out;
  if (!pts || n <= 0) return out;
  // Rounds to thousandths, so 1.2341 and 1.2344 both count as 1234 and meet as one point. The cast
  // through uint32_t keeps a negative y from spreading its sign bits over the half that holds x.
  auto key = [](RealPoint p) {
    const auto q = [](float v) { return uint64_t(uint32_t(int32_t(std::lround(double(v) * 1000.0)))); };
    return (q(p.x) << 32) | q(p.y);
  };
  std::vector<Token> path;
  // Maps a point's key to its index in path. The two must change together: an entry left behind
  // after path is shortened would point past its end.
  std::unordered_map<uint64_t, size_t> at;
  // Starts from the end point of path[from] and not its records, because an arc stored there leads
  // up to the loop and is no part of it.
  auto ring_of = [&](size_t from, const Token& last) {
    std::vector<RealPoint> r{path[from].end};
    bool arc = last.arc;
    double area = 0;
    RealPoint prev = path[from].end;
    auto add = [&](const Token& t) {
      for (int k = 0; k < t.count; ++k) r.push_back(pts[t.first + k]);
      arc = arc || t.arc;
      // Sums the cross products over the chords between end points, which gives twice the enclosed
      // area with a sign for the direction.
      area += double(prev.x) * t.end.y - double(t.end.x) * prev.y;
      prev = t.end;
    };
    for (size_t k = from + 1; k < path.size(); ++k) add(path[k]);
    add(last);
    // The sum is twice the area, so loops up to 0.01 are dropped. Loops with an arc are kept
    // regardless: two half circles there and back have a chord area of 0 and still enclose a disc.
    if (arc || std::fabs(area) > 0.02) out.push_back(std::move(r));
  };
  for (int i = 0; i < n;) {
    Token t{i, 1, pts[i], false};
    if (vx_is_arc_marker(pts[i].x)) {
      // An arc with fewer than four records left ends the walk; what path holds by then is still
      // handled below.
      if (i + 3 >= n) break;
      t = Token{i, 4, pts[i + 3], true};
    }
    i += t.count;
    const uint64_t k = key(t.end);
    const auto f = at.find(k);
    // Holds for plain points alone. An arc that ends where it began is a full circle and must go
    // on to ring_of.
    if (!t.arc && !path.empty() && key(path.back().end) == k) continue;  // a repeated point
    if (f != at.end()) {
      ring_of(f->second, t);
      // Keys are erased before path is shortened, since they are computed from the tokens about to
      // go. The meeting point itself stays, as the next loop may start from it.
      for (size_t j = f->second + 1; j < path.size(); ++j) at.erase(key(path[j].end));
      path.resize(f->second + 1);
      continue;
    }
    if (path.empty() && t.arc) continue;  // an arc needs a point before it
    at[k] = path.size();
    path.push_back(t);
  }
  // What remains was never closed. Three or more tokens are answered as one ring, without adding a
  // closing point; a lone start point left over from closed loops is discarded.
  if (path.size() >= 3) {
    std::vector<RealPoint> r;
    for (const Token& t : path)
      for (int k = 0; k < t.count; ++k) r.push_back(pts[t.first + k]);
    out.push_back(std::move(r));
  }
  return out;
}

// Builds the whole entry before touching g_list, so a refusal at a late contour adds nothing. The
// sizes come from the outline's box, and the boxes of the further contours serve just to reject
// non-finite points.
int add_remnant(const wchar16* name, const wchar16* material, float thickness, int quantity,
                std::vector<RealPoint> outline, std::vector<std::vector<RealPoint>> inner, const wchar16* order,
                const std::u16string loc[3]) {
  if (g_kind != 1 || !name || !*name || name_known(name) || outline.size() < 3 ||
      outline.size() > size_t(kMaxEntries) || inner.size() > size_t(kMaxEntries))
    return 0;
  PlateEntry e;
  e.outline = std::move(outline);
  if (!box_of(e.outline, e.xsize, e.ysize)) return 0;
  for (auto& h : inner) {
    float w = 0, hh = 0;
    if (h.size() < 3 || !box_of(h, w, hh)) return 0;
    e.inner.push_back(std::move(h));
  }
  e.name = bk::single_line(name);
  e.material = bk::single_line(material && *material ? material : u"*");
  e.order = bk::single_line(order ? order : u"");
  e.thickness = thickness;
  e.quantity = std::max(0, quantity);
  if (loc)
    for (int k = 0; k < 3; ++k) e.loc[k] = bk::single_line(loc[k]);
  g_list.push_back(std::move(e));
  return 1;
}

}  // namespace plates

// The outputs are cleared before the entry is looked up, so a failed call leaves no stale pointer
// for the caller to free.
int n_getrem(int n, float** pairs, int* npairs, void*) {
  if (pairs) *pairs = nullptr;
  if (npairs) *npairs = 0;
  const PlateEntry* e = entry(n);
  if (!e || !pairs || !npairs) return -1;
  std::vector<std::vector<RealPoint>> rings;
  // Takes the bare outline instead of nest_outline when there is one, because the further contours
  // follow as polylines of their own and need no joining cuts.
  rings.push_back(e->outline.empty() ? plates::nest_outline(*e) : e->outline);
  for (const auto& h : e->inner) rings.push_back(h);
  size_t total = 0;
  // The extra 1 is the leading pair with the point count. An outline of 5 points and a contour of
  // 4 make 6 + 5 = 11 pairs, or 22 floats.
  for (const auto& r : rings) total += r.size() + 1;
  auto* buf = static_cast<float*>(utl_malloc(2 * total * sizeof(float)));
  if (!buf) return -1;
  size_t k = 0;
  for (const auto& r : rings) {
    buf[k++] = float(r.size());
    buf[k++] = 0;
    for (const RealPoint& p : r) {
      buf[k++] = p.x;
      buf[k++] = p.y;
    }
  }
  *pairs = buf;
  *npairs = int(total);
  return 0;
}

int get_platelim(int n, float* xmin, float* ymin, float* xmax, float* ymax, int) {
  const PlateEntry* e = entry(n);
  if (!e) return -1;
  float x0 = 0, y0 = 0, x1 = e->xsize, y1 = e->ysize;
  if (!e->outline.empty()) {
    geo_partbox(e->outline.data(), int(e->outline.size()), &x0, &y0, &x1, &y1);
    // Written as a negation so that a NaN limit fails as well as a reversed box. The outputs are
    // not touched on this way out.
    if (!(x0 <= x1) || !std::isfinite(x0) || !std::isfinite(x1)) return -1;
  }
  if (xmin) *xmin = x0;
  if (ymin) *ymin = y0;
  if (xmax) *xmax = x1;
  if (ymax) *ymax = y1;
  return 0;
}

int repltrem(int, int kind, int* error) {
  int err = 0;
  if (kind != 0 && kind != 1) {
    err = 2;
  } else {
    const std::u16string path = plates::library_path(kind);
    int k = kind;
    std::vector<PlateEntry> list;
    const int r = plates::read_file(path, k, list);
    // A library that exists but does not open is an error and not an empty list; taken as empty,
    // it could be overwritten by the next wrpltrem.
    if (r == -1 && !std::filesystem::exists(bk::path8(path))) {
      g_kind = kind;  // no library yet: an empty one
      g_list.clear();
    } else if (r != 0 || k != kind) {
      // Also reached when the file is well formed but holds the other kind.
      err = 1;
      ErrMsg(1, "The library %s is damaged; it was not read", bk::path8(path).c_str());
    } else {
      g_kind = kind;
      g_list = std::move(list);
    }
  }
  if (error) *error = err;
  return err;
}

int wrpltrem(int kind, int) {
  // The match with g_kind keeps remnants from being written over the plates file, and the test for
  // -1 keeps a freed list from being saved as an empty library.
  if (g_kind < 0 || kind != g_kind) return -1;
  std::filesystem::create_directories(std::filesystem::path(bk::path8(plates::library_path(kind))).parent_path());
  return plates::write_file(plates::library_path(kind), kind, g_list) ? 0 : -1;
}

// Setting g_kind to -1 is what makes wrpltrem refuse afterwards. The filter is not reset.
void plate_free(void) {
  g_kind = -1;
  g_list.clear();
}

int plt_is_plate(void) { return g_kind >= 0 ? 1 : 0; }
int inq_plt_kodlib(void) { return g_kind; }

void setPlateFilter(const wchar16* material, float thickness) {
  g_filter_material = material ? material : u"";
  g_filter_thickness = thickness;
}

int getFilterPlates(int kind, int** numbers) {
  if (numbers) *numbers = nullptr;
  if (!numbers || kind != g_kind) return 0;
  const bool any_mat = g_filter_material.empty() || g_filter_material == u"*";
  // The negated test also takes a NaN thickness as no limit.
  const bool any_th = !(g_filter_thickness > 0 && g_filter_thickness < 9999);
  const std::u16string want = bk::upper(g_filter_material);
  std::vector<int> idx;
  for (size_t i = 0; i < g_list.size(); ++i) {
    const PlateEntry& e = g_list[i];
    if (!any_mat && bk::upper(e.material) != want) continue;
    // With a filter of 12, a thickness of 12.0005 passes and 12.002 does not.
    if (!any_th && std::fabs(e.thickness - g_filter_thickness) > 0.001f) continue;
    idx.push_back(int(i));
  }
  // Leaves *numbers null when nothing passes, so there is no empty array to free.
  if (idx.empty()) return 0;
  *numbers = static_cast<int*>(utl_malloc(idx.size() * sizeof(int)));
  if (!*numbers) return 0;
  std::copy(idx.begin(), idx.end(), *numbers);
  return int(idx.size());
}

int inq_plat_name(int n, wchar16* buf, int cap) {
  const PlateEntry* e = entry(n);
  return copy_out(e ? e->name : u"", buf, cap);
}
int inq_plat_material(int n, wchar16* buf, int cap) {
  const PlateEntry* e = entry(n);
  return copy_out(e ? e->material : u"", buf, cap);
}
int inq_plat_order(int n, wchar16* buf, int cap) {
  const PlateEntry* e = entry(n);
  return copy_out(e ? e->order : u"", buf, cap);
}
float inq_plat_xsize(int n) { return entry(n) ? entry(n)->xsize : 0; }
float inq_plat_ysize(int n) { return entry(n) ? entry(n)->ysize : 0; }
float inq_plat_thickness(int n) { return entry(n) ? entry(n)->thickness : 0; }
// An answer of 0 may mean an unknown entry as well as one whose stock is used up.
int inq_plat_quantity(int n) { return entry(n) ? entry(n)->quantity : 0; }

int get_plt_loc(int n, int k, wchar16* buf, int cap) {
  const PlateEntry* e = entry(n);
  return copy_out(e && k >= 0 && k < 3 ? e->loc[k] : u"", buf, cap);
}

int set_plt_loc(int n, int k, const wchar16* text) {
  if (!entry(n) || k < 0 || k >= 3 || !text) return 0;
  // Reduced to one line because the library file gives each location a single line; a break inside
  // would shift the lines after it.
  g_list[size_t(n)].loc[k] = bk::single_line(text);
  return 1;
}

// The first match wins. Names are checked on adding, but neither read_file nor set_list looks for
// duplicates.
int get_plt_number_by_name(const wchar16* name) {
  if (!name) return -1;
  const std::u16string want = bk::upper(name);
  for (size_t i = 0; i < g_list.size(); ++i)
    if (bk::upper(g_list[i].name) == want) return int(i);
  return -1;
}

int change_plate_quantity(int n, int quantity) {
  if (!entry(n)) return 0;
  // A negative quantity becomes 0, and an entry at 0 stays in the list until delete_plate removes
  // it.
  g_list[size_t(n)].quantity = std::max(0, quantity);
  return 1;
}

// Later entries move down by one: after deleting 2, the former 3 is number 2. When deleting
// several, go from the highest number to the lowest.
int delete_plate(int n) {
  if (!entry(n)) return 0;
  g_list.erase(g_list.begin() + n);
  return 1;
}

int add_plata(int, int kind, const wchar16* name, const wchar16* material, float thickness, int quantity,
              float xsize, float ysize, int, const wchar16* order) {
  // The sizes are tested as !(x > 0) so that a NaN is refused along with zero and negative values.
  // The outline stays empty, which makes the entry a rectangle for the other functions.
  if (kind != g_kind || !name || !*name || name_known(name) || !(xsize > 0) || !(ysize > 0) || !std::isfinite(xsize) ||
      !std::isfinite(ysize))
    return 0;
  PlateEntry e;
  e.name = bk::single_line(name);
  e.material = bk::single_line(material ? material : u"*");
  e.order = bk::single_line(order ? order : u"");
  e.thickness = thickness;
  e.quantity = std::max(0, quantity);
  e.xsize = xsize;
  e.ysize = ysize;
  g_list.push_back(std::move(e));
  return 1;
}

int add_plata(int, int kind, const wchar16* name, const wchar16* material, float thickness, int quantity,
              const float* outline, int npairs, const wchar16* order) {
  if (kind != g_kind || !name || !*name || name_known(name) || !outline || npairs < 3 || npairs > kMaxEntries)
    return 0;
  PlateEntry e;
  for (int i = 0; i < npairs; ++i) e.outline.push_back({outline[2 * i], outline[2 * i + 1]});
  // Fills the entry's sizes from the box, so xsize and ysize are extents and say nothing about
  // where the outline lies.
  if (!box_of(e.outline, e.xsize, e.ysize)) return 0;
  e.name = bk::single_line(name);
  e.material = bk::single_line(material ? material : u"*");
  e.order = bk::single_line(order ? order : u"");
  e.thickness = thickness;
  e.quantity = std::max(0, quantity);
  g_list.push_back(std::move(e));
  return 1;
}

// Gives the outline without the further contours, unlike the overload with pairs. A 100 x 50 plate
// yields 12 floats: 5, 0, then (0,0), (100,0), (100,50), (0,50), (0,0).
float* n_getrem(int n, int* kind) {
  const PlateEntry* e = entry(n);
  if (!e) return nullptr;
  std::vector<RealPoint> pts = e->outline;
  const bool rect = pts.empty();
  if (rect) pts = {{0, 0}, {e->xsize, 0}, {e->xsize, e->ysize}, {0, e->ysize}, {0, 0}};
  auto* buf = static_cast<float*>(utl_malloc((2 + 2 * pts.size()) * sizeof(float)));
  if (!buf) return nullptr;
  buf[0] = float(pts.size());
  buf[1] = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    buf[2 + 2 * i] = pts[i].x;
    buf[3 + 2 * i] = pts[i].y;
  }
  if (kind) *kind = rect ? 1 : 0;
  return buf;
}

int get_plate_readonly(wchar16* path, int cap) {
  if (g_kind < 0) return 0;
  const std::u16string p = plates::library_path(g_kind);
  copy_out(p, path, cap);
  const std::string p8 = bk::path8(p);
  // An existing file is judged by its own write permission. With no file the folder decides, and a
  // missing folder counts as writable because wrpltrem creates it.
  if (std::filesystem::exists(p8)) return access(p8.c_str(), W_OK) == 0 ? 0 : 1;
  const std::string dir = std::filesystem::path(p8).parent_path().string();
  return std::filesystem::exists(dir) && access(dir.c_str(), W_OK) != 0 ? 1 : 0;
}

namespace {

int entry_pars(int want_kind, int n, wchar16* name, wchar16* material, float* thickness, int* quantity,
               float* xsize, float* ysize, wchar16* order) {
  // The kind is compared before the look-up, since the same number may well exist in the other
  // list.
  const PlateEntry* e = g_kind == want_kind ? entry(n) : nullptr;
  if (!e) return -1;
  copy_out(e->name, name, 65);
  copy_out(e->material, material, 65);
  copy_out(e->order, order, 65);
  if (thickness) *thickness = e->thickness;
  if (quantity) *quantity = e->quantity;
  if (xsize) *xsize = e->xsize;
  if (ysize) *ysize = e->ysize;
  return 0;
}

}  // namespace

const KrnInfoStruct* getInfoStruct(void) {
  // The result lives in this static, so the caller must not free it, and the next successful call
  // replaces its contents. Work goes on in next, so a failure leaves the earlier summary whole.
  static KrnInfoStruct info;
  KrnInfoStruct next;
  for (int kind = 0; kind < 2; ++kind) {
    std::vector<std::u16string>& names = kind == 0 ? next.plates : next.remnants;
    // The held list is used instead of its file, so changes not yet saved show up in the names.
    if (kind == g_kind) {
      for (const PlateEntry& e : g_list) names.push_back(e.name);
      continue;
    }
    int k = kind;
    std::vector<PlateEntry> list;
    const std::u16string path = plates::library_path(kind);
    const int r = plates::read_file(path, k, list);
    // A file that does not open answers -1 and passes this test with an empty list.
    if (r > 0 || (r == 0 && k != kind)) {
      std::u16string t = GetVexoMessage(9646);
      if (t.empty()) t = u"The plate library file is damaged:";
      bk::ui_host().message(1, t + u" " + path);
      return nullptr;
    }
    for (const PlateEntry& e : list) names.push_back(e.name);
  }
  const KrnInfoRecord& record = krn_info_record();
  next.input_request = record.input_request;
  next.fields = record.fields;
  info = std::move(next);
  return &info;
}

int n_get_plate_pars(int n, wchar16* name, wchar16* material, float* thickness, int* quantity, float* xsize,
                     float* ysize, wchar16* order) {
  return entry_pars(0, n, name, material, thickness, quantity, xsize, ysize, order);
}

int n_get_remnant_pars(int n, wchar16* name, wchar16* material, float* thickness, int* quantity, float* xsize,
                       float* ysize, wchar16* order) {
  return entry_pars(1, n, name, material, thickness, quantity, xsize, ysize, order);
}

// ---------------------------------------------------------------- drawing and list file

int drorem(int, int kind, int n, int color, int fit, float screen[4]) {
  const PlateEntry* e = kind == g_kind ? entry(n) : nullptr;
  if (!e || !screen) return 0;
  std::vector<RealPoint> pts = e->outline;
  if (pts.empty()) pts = {{0, 0}, {e->xsize, 0}, {e->xsize, e->ysize}, {0, e->ysize}, {0, 0}};
  if (fit) {
    float w = 0, h = 0;
    float box[4] = {0, 0, e->xsize, e->ysize};
    if (!e->outline.empty() && box_of(pts, w, h)) {
      // The outline's own corner: box_of gives only the sizes.
      float x0 = 1e30f, y0 = 1e30f;
      // box_of gives no position, so the lower left corner is searched here. At an arc marker the
      // marker and the record after it are skipped, while the arc's last two records count as
      // points.
      for (size_t i = 0; i < pts.size(); ++i) {
        if (pts[i].x > 1e20f) {
          if (vx_is_arc_marker(pts[i].x)) ++i;
          continue;
        }
        x0 = std::min(x0, pts[i].x), y0 = std::min(y0, pts[i].y);
      }
      box[0] = x0, box[1] = y0, box[2] = x0 + w, box[3] = y0 + h;
    }
    cg_align(box, 0.05f);
    float x0, y0, ww, hh;
    // The window is read back after the fit, so screen reports what the view really shows and can
    // be passed in again with fit 0.
    cg_inq_window(&x0, &y0, &ww, &hh);
    screen[0] = x0, screen[1] = y0, screen[2] = x0 + ww, screen[3] = y0 + hh;
  } else if (std::isfinite(screen[0]) && std::isfinite(screen[1]) && screen[2] > screen[0] && screen[3] > screen[1]) {
    // screen holds two corners while the call takes a corner and a size: 10, 20, 110, 70 becomes
    // 10, 20 with 100 by 50. With an unusable window the view stays as it is and the entry is
    // still drawn.
    cg_set_window(screen[0], screen[1], screen[2] - screen[0], screen[3] - screen[1]);
  }
  const int old = inq_color_indx();
  set_color_ind(color);
  cg_polygon_P(pts.data(), int(pts.size()), 0);
  set_color_ind(old);
  return 1;
}

// Reports the filter in normal form: an empty material comes back as "*", and a thickness of 9999
// as 0.
int getFilterPlates1(int kind, int** numbers, wchar16* material, float* thickness) {
  if (material) copy_out(g_filter_material.empty() ? std::u16string(u"*") : g_filter_material, material, 65);
  if (thickness) *thickness = g_filter_thickness > 0 && g_filter_thickness < 9999 ? g_filter_thickness : 0;
  return getFilterPlates(kind, numbers);
}

int pltrem_prt(const int* numbers, int count, float thickness, const wchar16* material, const wchar16* file,
               const wchar16* folder, int* length, int, int* lines, const int* selected) {
  if (lines) *lines = 0;
  if (length) *length = 0;
  // material and thickness just fill the heading; which rows appear depends on numbers and
  // selected.
  if (!file || !*file || g_kind < 0 || count < 0 || (count > 0 && !numbers)) return -1;
  std::u16string path = file;
  // A file name starting with a slash is taken as a full path and the folder is ignored.
  if (folder && *folder && path.front() != u'/') {
    path = folder;
    if (path.back() != u'/') path += u'/';
    path += file;
  }
  const bool mm = get_UserMilim() != 0;
  // Sizes are kept in millimetres, so 254 x 127 prints as 10.00 x 5.00 for a user of inches.
  const double f = mm ? 1.0 : 1.0 / 25.4;
  auto th = [&](float t) { return bk::to_utf8(krn::thickness_text(t)); };
  const std::string mat = material && *material ? bk::line8(material) : std::string("*");
  int rows = 0;
  const bool ok = bk::write_whole_file(path, 1, [&](BkFile* out) {
    FileWriteFormat(out, "%s\r\n", g_kind == 1 ? "Remnants" : "Plates");
    FileWriteFormat(out, "Material: %s   Thickness: %s   Unit: %s\r\n\r\n", mat.c_str(), th(thickness).c_str(),
                    mm ? "mm" : "inch");
    FileWriteFormat(out, "%-24s %-21s %8s %-12s %10s %-16s %s\r\n", "Name", "Size", "Quantity", "Material",
                    "Thickness", "Order", "Locations");
    for (int i = 0; i < count; ++i) {
      const PlateEntry* e = entry(numbers[i]);
      // The entry is checked first, so selected is not indexed with a number outside the list. The
      // flag is looked up by entry number and not by the position i.
      if (!e || (selected && !selected[numbers[i]])) continue;
      char size[64];
      std::snprintf(size, sizeof size, "%.*f x %.*f", mm ? 1 : 2, e->xsize * f, mm ? 1 : 2, e->ysize * f);
      std::string loc;
      for (const auto& l : e->loc) {
        // Empty locations are passed over, so "A", "" and "C" print as "A; C".
        if (l.empty()) continue;
        if (!loc.empty()) loc += "; ";
        loc += bk::line8(l);
      }
      FileWriteFormat(out, "%-24s %-21s %8d %-12s %10s %-16s %s\r\n", bk::line8(e->name).c_str(), size, e->quantity,
                      bk::line8(e->material).c_str(), th(e->thickness).c_str(), bk::line8(e->order).c_str(),
                      loc.c_str());
      ++rows;
    }
  });
  // On failure *lines and *length keep the 0 set at the start.
  if (!ok) return -1;
  if (lines) *lines = rows;
  if (length) *length = int(path.size());
  return 0;
}
