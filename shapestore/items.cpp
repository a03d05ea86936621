// The current geometry: its item array, the appender, the creators of points,
// lines, polylines, texts and symbol references, the accessors, deletion and
// squeeze, the current code, the change flag and the kept values.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "corekit.h"
#include "planekit.h"
#include "prefkit.h"
#include "shapestore_internal.h"

namespace {

GEOMETRY g_geo = {0, 0, 0.0f, 0.0f, 1e25f, 1e25f, nullptr};
// Spare capacity of the item array; valid only while the array is the one
// the appender sized (other code may hand the geometry an exact array).
int g_cap = 0;
// Address of the array that g_cap describes. capacity() compares it with g_geo.items, so a stale
// g_cap is ignored as soon as another array is in place.
GEOITEM* g_cap_items = nullptr;

// Shared by the point, line, arc and polyline creators, which also derive the pen from it. Cuts,
// marks, texts and symbols pass fixed codes instead.
int koges = 15;  // the code new items take
int g_changed = 1;
// Item count seen by the last n_is_geo_changed() that found a difference. Starting at -1 makes the
// first query with an item array report a change.
int g_last_count = -1;
int g_kodadd = 0;
void* g_lorgin = nullptr;
int g_refresh = 0;

// The array of a geometry just freed, kept for the next one: filling a large
// drawing again then reuses memory the system has already handed out.
GEOITEM* g_spare = nullptr;
// Capacity in items, not bytes; it moves to g_cap together with the array when append_geo_item()
// adopts the spare.
int g_spare_cap = 0;

// Frees the array alone. A spare holds no live payloads, because n_geomet_free() releases those of
// its items before parking it.
void drop_spare() {
  utl_free(g_spare);
  g_spare = nullptr;
  g_spare_cap = 0;
}

// Slots that may be written without growing. An array the appender did not size counts as exactly
// full, so the next append reallocates it: a handed-in array of 40 items gives 40 here and grows
// to 80.
int capacity() { return g_geo.items && g_geo.items == g_cap_items ? g_cap : g_geo.count; }

// Ends the process, so append_geo_item() has no failure result and its callers index the new item
// without a check.
[[noreturn]] void items_growth_failed(int wanted) {
  char text[64];
  std::snprintf(text, sizeof text, "realloc for Geomet.items(%d) failed", wanted);
  bk::ui_host().message(2, bk::from_utf8(text));
  std::fprintf(stderr, "%s\n", text);
  std::exit(EXIT_FAILURE);
}

// Null for a bad index or an empty geometry. The pointer is good only until the next append,
// deletion or squeeze, since those move or free items.
GEOITEM* item_at(int i) { return ss::valid_index(i) ? &g_geo.items[i] : nullptr; }

bool is_pair_kind(const GEOITEM& it) { return geo_is_pair_kind(it.intgm); }
bool is_text_kind(const GEOITEM& it) { return geo_is_text_kind(it.intgm); }

// The points of item i (see n_ret_len_st) into xs and ys, stride floats
// apart; answers their number.
int points_out(int i, float* xs, float* ys, int stride) {
  // The item is dereferenced only after n > 0 is known; n_ret_len_st() gives 0 for a bad index, so
  // a null pointer never gets past that test.
  GEOITEM* it = item_at(i);
  int n = n_ret_len_st(i);
  if (n <= 0 || !xs || !ys) return 0;
  if (it->intgm == GK_POINT || it->intgm == GK_LINE) {
    xs[0] = it->p1x;
    ys[0] = it->p1y;
    if (n == 2) {
      xs[stride] = it->p2x;
      ys[stride] = it->p2y;
    }
    return n;
  }
  // With stride 2 and ys = xs + 1 the output is interleaved: k = 3 writes xs[6] and ys[6], which
  // are floats 6 and 7 of the pair array.
  for (int k = 0; k < n; ++k) {
    xs[k * stride] = it->pts[2 * k];
    ys[k * stride] = it->pts[2 * k + 1];
  }
  return n;
}

// Allocates a copy of n pairs; null for n <= 0 or when memory fails (reported).
float* copy_pairs(const float* pairs, int n, const char* tag) {
  if (n <= 0) return nullptr;
  auto* p = static_cast<float*>(utl_malloc(sizeof(float) * 2 * size_t(n)));
  if (!p) {
    NoMem(tag);
    return nullptr;
  }
  // With null pairs the block is returned unfilled, and the caller has to write every pair.
  if (pairs) std::memcpy(p, pairs, sizeof(float) * 2 * size_t(n));
  return p;
}

// Appends a pair-list item that takes over pts (n pairs).
int append_pairs(int kind, int code, int pen, float* pts, int n, int undo) {
  // The item owns pts from here on and geo_free_item() releases it, so the block must come from
  // the utl_ allocator and must not be shared with another item.
  int k = append_geo_item(kind, code, pen, undo);
  g_geo.items[k].npts = n;
  g_geo.items[k].pts = pts;
  return k;
}

// Point filter of the polyline creators: a later point is kept when it lies
// at least `dist` from the last kept one; a final point that is too close
// replaces the last kept point.
int filter_points(const float* x, const float* y, int n, float dist, float* out) {
  // The output never gets ahead of the input, so n pairs of room are enough. With dist 0.1 and x
  // values 0, 0.05, 0.2, 0.25 on one row, 0.05 is dropped, 0.2 is kept, and the final 0.25
  // replaces 0.2, leaving 0 and 0.25.
  int kept = 0;
  out[0] = x[0];
  out[1] = y[0];
  kept = 1;
  for (int k = 1; k < n; ++k) {
    double dx = double(x[k]) - out[2 * (kept - 1)], dy = double(y[k]) - out[2 * (kept - 1) + 1];
    if (std::sqrt(dx * dx + dy * dy) >= dist) {
      out[2 * kept] = x[k];
      out[2 * kept + 1] = y[k];
      ++kept;
    } else if (k == n - 1) {
      out[2 * (kept - 1)] = x[k];
      out[2 * (kept - 1) + 1] = y[k];
    }
  }
  return kept;
}

// Point, line or polyline from parallel arrays (the decision is made on n
// before filtering); spline keeps every point.
int make_string(const float* x, const float* y, int n, int undo, bool filter) {
  if (n < 1 || !x || !y) return -1;
  // One or two points become a point or a line item, and the line creator may still refuse a short
  // pair with -1. Three or more stay a polyline even if filtering leaves fewer.
  if (n == 1) return n_datapt1(x[0], y[0], undo);
  if (n == 2) return n_dataln1(x[0], y[0], x[1], y[1], undo);
  auto* pts = static_cast<float*>(utl_malloc(sizeof(float) * 2 * size_t(n)));
  if (!pts) {
    NoMem("datage2");
    return -1;
  }
  int kept = n;
  if (filter) {
    // Uses the setting as it is, without the 0.05 floor of line_min(); at 0 each point passes the
    // distance test.
    kept = filter_points(x, y, n, get_UserReal(46), pts);
  } else {
    for (int k = 0; k < n; ++k) {
      pts[2 * k] = x[k];
      pts[2 * k + 1] = y[k];
    }
  }
  if (kept < n) {
    // Shrinking is only an economy: if it fails, the larger block remains valid and is used as it
    // is.
    if (void* p = utl_realloc(pts, sizeof(float) * 2 * size_t(kept))) pts = static_cast<float*>(p);
  }
  return append_pairs(GK_STRING, koges, ss::pen_of_code(koges), pts, kept, undo);
}

// Length of a text in units, kept within what an int16 count can carry.
size_t text_units(const wchar16* s) { return std::min<size_t>(u16len(s), 32766); }

int append_text(int kind, int code, int pen, int mirror, const float reals[4], const wchar16* text, bool upper,
                int undo, const char* tag_str, const char* tag_reals) {
  // The payload is built in a temporary first, so a failed allocation returns -1 without leaving a
  // half-filled item in the array or a journal entry.
  GEOITEM tmp{};
  if (!ss::make_text(tmp, text, int(text_units(text)), reals, tag_str, tag_reals)) return -1;
  if (upper) u16upper_str(tmp.str);
  int k = append_geo_item(kind, code, pen, undo);
  GEOITEM& it = g_geo.items[k];
  it.len = tmp.len;
  it.shown = 0;
  it.mirror = int16_t(mirror);
  // Ownership of both blocks passes from the temporary to the item; tmp is simply dropped and must
  // not be freed.
  it.reals = tmp.reals;
  it.str = tmp.str;
  return k;
}

}  // namespace

namespace ss {

GEOMETRY& cur() { return g_geo; }
void changed() { g_changed = 1; }
// For callers that swap the item array themselves. Capacity is recognised by address alone, so
// forgetting it here prevents a new array that happens to land at the old address from inheriting
// the old size.
void items_replaced() {
  g_cap_items = nullptr;
  g_cap = 0;
  drop_spare();
}
bool valid_index(int i) { return g_geo.items && i >= 0 && i < g_geo.count; }

// Shortest line accepted, never below 0.05: a setting of 0.02 gives 0.05, a setting of 0.3 gives
// 0.3.
float line_min() {
  float s = get_UserReal(46);
  return s > 0.05f ? s : 0.05f;
}

// Smallest arc radius accepted. Unlike line_min() this is a fallback and not a floor: 0.02 is used
// as set, while 0.005 is replaced by 0.05.
float arc_min() {
  float s = get_UserReal(47);
  return s >= 0.01f ? s : 0.05f;
}

// Codes without an entry, such as 17, get pen 0.
int pen_of_code(int code) {
  switch (code) {
    case 10: return 22;
    case 11: return 6;
    case 12: return 5;
    case 15: return 4;
    case 18: return 23;
    case 25: return 26;
    case 29: return 24;
    case 31: return 25;
    default: return 0;
  }
}

// Allocates both payload blocks and touches the item only once both exist, so on false it is
// unchanged. Old blocks of the item are not freed here; the caller does that. Null text gives an
// empty string and null reals give four zeros.
bool make_text(GEOITEM& it, const wchar16* text, int len, const float reals[4], const char* tag_str,
               const char* tag_reals) {
  if (len < 0) len = 0;
  auto* s = static_cast<wchar16*>(utl_malloc(sizeof(wchar16) * (size_t(len) + 1)));
  if (!s) {
    NoMem(tag_str);
    return false;
  }
  auto* r = static_cast<float*>(utl_malloc(sizeof(float) * 4));
  if (!r) {
    NoMem(tag_reals);
    utl_free(s);
    return false;
  }
  size_t n = 0;
  if (text)
    while (n < size_t(len) && text[n]) {
      s[n] = text[n];
      ++n;
    }
  s[n] = 0;
  for (int k = 0; k < 4; ++k) r[k] = reals ? reals[k] : 0.0f;
  // The stored length includes the terminator: "AB" gives 3. The caller keeps len at 32766 or less
  // so that this fits an int16.
  it.len = int16_t(n + 1);
  it.shown = 0;
  it.reals = r;
  it.str = s;
  return true;
}

}  // namespace ss

extern "C" {

// Adds a zeroed item with its kind, code and pen, and returns its index; the creators fill in the
// rest. Growing may move the array, so every GEOITEM pointer or reference taken before the call
// must be fetched again. A negative undo skips the journal.
int append_geo_item(int kind, int code, int pen, int undo) {
  GEOMETRY& g = g_geo;
  // The spare is adopted only when there is no array at all; taking it otherwise would lose the
  // current items.
  if (!g.items && g_spare) {
    g.items = g_cap_items = g_spare;
    g_cap = g_spare_cap;
    g_spare = nullptr;
    g_spare_cap = 0;
  }
  int cap = capacity();
  if (g.count >= cap) {
    // Doubling keeps the number of reallocations low: from empty the capacity goes 16, 32, 64 and
    // so on.
    size_t ncap = cap < 16 ? 16 : size_t(cap) * 2;
    void* p = utl_realloc(g.items, ncap * sizeof(GEOITEM));
    if (!p) items_growth_failed(g.count + 1);
    g.items = static_cast<GEOITEM*>(p);
    g_cap = int(ncap);
    g_cap_items = g.items;
  }
  if (undo >= 0) n_prundo(undo);
  GEOITEM& it = g.items[g.count];
  // The slot may hold bytes of an item that was moved or deleted earlier. Clearing it keeps stale
  // pts, str and reals pointers from being freed a second time.
  std::memset(&it, 0, sizeof it);
  it.intgm = kind;
  it.kodgm = code;
  it.pen = int16_t(pen);
  ++g.count;
  g_changed = 1;
  return g.count - 1;
}

// ---------------------------------------------------------------- creators

int n_datapt1(float x, float y, int undo) {
  int k = append_geo_item(GK_POINT, koges, ss::pen_of_code(koges), undo);
  g_geo.items[k].p1x = x;
  g_geo.items[k].p1y = y;
  return k;
}

int n_dataln1(float x1, float y1, float x2, float y2, int undo) {
  double dx = double(x2) - x1, dy = double(y2) - y1;
  // The negated comparison also refuses a NaN length, which a plain less-than test would let
  // through.
  if (!(std::sqrt(dx * dx + dy * dy) >= ss::line_min())) return -1;
  int k = append_geo_item(GK_LINE, koges, ss::pen_of_code(koges), undo);
  GEOITEM& it = g_geo.items[k];
  it.p1x = x1;
  it.p1y = y1;
  it.p2x = x2;
  it.p2y = y2;
  return k;
}

int n_dataar1(float radius, int direction, float cx, float cy, float sx, float sy, float ex, float ey, int undo) {
  bool ok = radius >= ss::arc_min();
  if (ok) {
    double lmin = ss::line_min();
    double swept = std::fabs(geo_angle(direction, cx, cy, sx, sy, ex, ey));
    // An arc passes if its swept angle is large enough, its chord exceeds the minimum line, or its
    // direction is 0. With radius 10 and a minimum line of 0.05 the angle must exceed 0.005; with
    // radius 1000 the quotient is 0.00005, so the fixed 0.0001 decides.
    ok = (swept > 0.0001 && swept > lmin / radius) || std::hypot(double(ex) - sx, double(ey) - sy) > lmin ||
         direction == 0;
  }
  if (!ok) {
    printc_f_dbg("loc = -1");
    return -1;
  }
  // Stored as four pairs: radius and direction, centre, start, end. n_retar() and n_allgeo_pts()
  // read the floats by these positions.
  const float src[8] = {radius, float(direction), cx, cy, sx, sy, ex, ey};
  float* pts = copy_pairs(src, 4, "datage1");
  if (!pts) return -1;
  return append_pairs(GK_ARC, koges, ss::pen_of_code(koges), pts, 4, undo);
}

int n_datast1(const float* pairs, int n, int undo) {
  if (n < 1 || !pairs) return -1;
  if (n == 1) return n_datapt1(pairs[0], pairs[1], undo);
  if (n == 2) return n_dataln1(pairs[0], pairs[1], pairs[2], pairs[3], undo);
  // make_string() takes separate x and y arrays, so the interleaved pairs are split into
  // temporaries first.
  std::vector<float> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    x[size_t(k)] = pairs[2 * k];
    y[size_t(k)] = pairs[2 * k + 1];
  }
  return make_string(x.data(), y.data(), n, undo, true);
}

int n_datast1_2(const float* x, const float* y, int n, int undo) { return make_string(x, y, n, undo, true); }

int n_datast_spline1(const float* x, const float* y, int n, int undo) { return make_string(x, y, n, undo, false); }

// A path of exactly one full circle (start, marker, (radius, 0), centre, end)
// becomes the 17 points of a polygon; false when pairs are no such circle.
static bool full_circle(const float* pairs, int n, float* x, float* y) {
  // The length test comes first, so pairs is not read when it is null or shorter than five pairs.
  if (n != 5 || !vx_is_arc_marker(pairs[2]) || pairs[5] != 0.0f) return false;
  for (int k = 0; k < 5; ++k) {
    x[k] = pairs[2 * k];
    y[k] = pairs[2 * k + 1];
  }
  return geo_cutcir(0, x, y) == 17;
}

int n_data_geocut1(int flag, const float* pairs, int n, int undo) {
  if (n < 0 || (n > 0 && !pairs)) return -1;
  float x[17], y[17];
  bool circle = full_circle(pairs, n, x, y);
  // Two header pairs precede the path. With n = 3 there are 5 pairs, and the points occupy floats
  // 4 to 9; n = 0 leaves the header alone.
  int count = 2 + (circle ? 17 : n);
  // The zero fill matters: nothing below writes the two header pairs, so they are stored as zeros.
  auto* pts = static_cast<float*>(utl_calloc(size_t(count) * 2, sizeof(float)));
  if (!pts) {
    NoMem("datage3");
    return -1;
  }
  if (circle) {
    for (int k = 0; k < 17; ++k) {
      pts[4 + 2 * k] = x[k];
      pts[5 + 2 * k] = y[k];
    }
  } else if (n > 0) {
    std::memcpy(pts + 4, pairs, sizeof(float) * 2 * size_t(n));
  }
  // The code is 18 whatever the current code is; flag selects only the kind and the pen.
  return flag == 0 ? append_pairs(GK_CUT, 18, 7, pts, count, undo) : append_pairs(GK_ORDCUT, 18, 12, pts, count, undo);
}

int n_data_geomark1(int type, const float* pairs, int n, int undo) {
  if (n < 1 || !pairs) return -1;
  // Defaults for type 3 and for unlisted types; the cases below override only what differs. Type
  // 2, for instance, keeps GK_MARK and code 10 but takes pen 11.
  int kind = GK_MARK, code = 10, pen = 3;
  switch (type) {
    case 0: code = 8; pen = 10; break;
    case 1: kind = GK_ORDMARK; code = 11; pen = 13; break;
    case 2: pen = 11; break;
    case 3: pen = 2; break;
    default: break;
  }
  float x[17], y[17];
  if (full_circle(pairs, n, x, y)) {
    auto* pts = static_cast<float*>(utl_malloc(sizeof(float) * 2 * 17));
    if (!pts) {
      NoMem("datage4");
      return -1;
    }
    for (int k = 0; k < 17; ++k) {
      pts[2 * k] = x[k];
      pts[2 * k + 1] = y[k];
    }
    return append_pairs(kind, code, pen, pts, 17, undo);
  }
  float* pts = copy_pairs(pairs, n, "datage5");
  if (!pts) return -1;
  // A pair is kept when it lies farther than 0.001 from the last kept one.
  int kept = 1;
  // Compacts in place, which works because kept never exceeds k, so no pair is overwritten before
  // it is read. Unlike filter_points(), a last pair that is too close is dropped and does not
  // replace its predecessor.
  for (int k = 1; k < n; ++k) {
    double dx = double(pts[2 * k]) - pts[2 * (kept - 1)], dy = double(pts[2 * k + 1]) - pts[2 * (kept - 1) + 1];
    if (std::sqrt(dx * dx + dy * dy) > 0.001) {
      pts[2 * kept] = pts[2 * k];
      pts[2 * kept + 1] = pts[2 * k + 1];
      ++kept;
    }
  }
  if (kept < n)
    if (void* p = utl_realloc(pts, sizeof(float) * 2 * size_t(kept))) pts = static_cast<float*>(p);
  return append_pairs(kind, code, pen, pts, kept, undo);
}

int n_data_bevelcut1(const float* pairs, int n, int undo) {
  // The list carries its own 2 header pairs; the second one tells the code.
  if (n < 2 || !pairs) return -1;
  float* pts = copy_pairs(pairs, n, "datage8");
  if (!pts) return -1;
  // pairs[3] is the second value of the second header pair, which is why at least two pairs are
  // required above.
  int code = pairs[3] == 2.0f ? 14 : 18;
  return append_pairs(GK_BEVELCUT, code, 7, pts, n, undo);
}

int n_data_bmark1(const float* pair, int undo) {
  if (!pair) return -1;
  float* pts = copy_pairs(pair, 1, "datage9");
  if (!pts) return -1;
  return append_pairs(GK_BEVELMARK, 8, 10, pts, 1, undo);
}

int n_data_part_text1(int selector, float x, float y, float angle, float height, int mirror, int pen,
                      const wchar16* text, int undo) {
  // Written as a negation so that a NaN height is refused along with heights up to 0.01.
  if (!(height > 0.01f)) return -1;
  const float reals[4] = {x, y, angle, height};
  if (selector == 1) {
    // One part name per geometry: an existing one is replaced in place.
    for (int i = 0; i < g_geo.count; ++i) {
      GEOITEM& it = g_geo.items[i];
      if (it.intgm != GK_PARTNAME) continue;
      GEOITEM tmp{};
      // The new payload is made before the old one is freed: on failure the existing name
      // survives, and text may even point into the old string.
      if (!ss::make_text(tmp, text, int(text_units(text)), reals, "datage12", "datage13")) return -1;
      if (it.str) utl_free(it.str);
      if (it.reals) utl_free(it.reals);
      it.len = tmp.len;
      it.shown = 0;
      it.mirror = int16_t(mirror);
      it.reals = tmp.reals;
      it.str = tmp.str;
      it.kodgm = 8;
      it.pen = 8;
      // Journal item numbers count from 1, hence i + 1.
      if (undo >= 0) ss::record_undo(i + 1, undo);
      g_changed = 1;
      return i;
    }
    return append_text(GK_PARTNAME, 8, pen ? pen : 8, mirror, reals, text, get_UserInt(53) != 0, undo, "datage10",
                       "datage11");
  }
  int def = selector == 0 ? 9 : 11;
  return append_text(GK_TEXT, 8, pen ? pen : def, mirror, reals, text, false, undo, "datage10", "datage11");
}

int n_data_part_btext1(float x, float y, float angle, float height, int mirror, int pen, const wchar16* text,
                       int undo) {
  if (!(height > 0.01f)) return -1;
  const float reals[4] = {x, y, angle, height};
  return append_text(GK_UPTEXT, 8, pen ? pen : 9, mirror, reals, text, true, undo, "datage14", "datage15");
}

int n_data_ord_text1(float x, float y, float angle, float height, const wchar16* text, int undo) {
  const float reals[4] = {x, y, angle, height};
  return append_text(GK_ORDTEXT, 11, 14, 0, reals, text, false, undo, "datage16", "datage17");
}

int n_data_symbol(int symbol, int members, float x, float y, float v1, float v2, int undo) {
  // The member count is kept as a float in the first pair, where n_delsym1() reads it to find the
  // items that follow the symbol and belong to it.
  const float src[6] = {float(symbol), float(members), x, y, v1, v2};
  float* pts = copy_pairs(src, 3, "datage18");
  if (!pts) return -1;
  return append_pairs(GK_SYMBOL, 8, 11, pts, 3, undo);
}

// ---------------------------------------------------------------- accessors

int npgeo(void) { return g_geo.count; }

// Counts items that are not deleted: deletion leaves a code that is negative or 0, and such items
// still occupy an index until n_sqzgeo().
int n_npgeo_a(void) {
  if (!g_geo.items) return 0;
  int n = 0;
  for (int i = 0; i < g_geo.count; ++i)
    if (g_geo.items[i].kodgm > 0) ++n;
  return n;
}

int n_inq_intgm(int i) { return ss::valid_index(i) ? g_geo.items[i].intgm : -1; }
// The -1 for a bad index is also what a deleted item of code 1 returns, so check the index first
// where the difference matters.
int n_inq_kodgm(int i) { return ss::valid_index(i) ? g_geo.items[i].kodgm : -1; }
int n_inq_pen(int i) { return ss::valid_index(i) ? g_geo.items[i].pen : -1; }
GEOITEM* n_get_geoitem(int i) { return item_at(i); }

float* get_geo_items_g(int i) {
  GEOITEM* it = item_at(i);
  return it && is_pair_kind(*it) ? it->pts : nullptr;
}

void inq_geo_items_g(int i, int j, float* x, float* y) {
  GEOITEM* it = item_at(i);
  if (!it || !x || !y) return;
  // j is an end selector for lines (0 for the first end, anything else for the second), is ignored
  // for points, and is a pair index for lists. Where nothing matches, x and y keep the caller's
  // values.
  switch (it->intgm) {
    case GK_LINE:
    case GK_LITTLEHOLE:
      *x = j ? it->p2x : it->p1x;
      *y = j ? it->p2y : it->p1y;
      return;
    case GK_POINT:
      *x = it->p1x;
      *y = it->p1y;
      return;
    case 3: case 4: case 5: case 7: case 9: case 15: case 17: case 19:
      if (it->pts && j >= 0 && j < it->npts) {
        *x = it->pts[2 * j];
        *y = it->pts[2 * j + 1];
      }
      return;
    default:
      return;
  }
}

void n_retpt(int i, float* x, float* y) {
  GEOITEM* it = item_at(i);
  if (!it) return;
  // A bevel mark keeps its point in its pair list, not in p1.
  if (it->intgm == GK_BEVELMARK) {
    if (!it->pts || it->npts < 1) return;
    if (x) *x = it->pts[0];
    if (y) *y = it->pts[1];
    return;
  }
  if (x) *x = it->p1x;
  if (y) *y = it->p1y;
}

// The kind is not checked: any valid index returns 1 with whatever the p1 and p2 fields hold, so
// callers must know that the item has two ends.
int n_retln(int i, float* x1, float* y1, float* x2, float* y2) {
  GEOITEM* it = item_at(i);
  if (!it) return 0;
  if (x1) *x1 = it->p1x;
  if (y1) *y1 = it->p1y;
  if (x2) *x2 = it->p2x;
  if (y2) *y2 = it->p2y;
  return 1;
}

float n_retar(int i, float* r, float* cx, float* cy, float* sx, float* sy, float* ex, float* ey) {
  GEOITEM* it = item_at(i);
  // Returns 0 for an item that is no arc and leaves the outputs alone. A stored direction of 0
  // returns the same value, so it is no proof of failure.
  if (!it || it->intgm != GK_ARC || !it->pts || it->npts < 4) return 0.0f;
  const float* p = it->pts;
  if (r) *r = p[0];
  if (cx) *cx = p[2];
  if (cy) *cy = p[3];
  if (sx) *sx = p[4];
  if (sy) *sy = p[5];
  if (ex) *ex = p[6];
  if (ey) *ey = p[7];
  return p[1];
}

// The buffer needs max + 1 units, as the loops fill indexes 0 to max and pad with zeros. The
// result is the full text length, so a value above max tells the caller that the copy was cut.
int n_ret_text(int i, wchar16* buffer, float* x, float* y, float* angle, float* height, int max) {
  GEOITEM* it = item_at(i);
  if (!it || !is_text_kind(*it)) return 0;
  int len = int(u16len(it->str));
  if (buffer && max >= 0) {
    int k = 0;
    for (; k < max && k < len; ++k) buffer[k] = it->str[k];
    for (; k <= max; ++k) buffer[k] = 0;
  }
  if (it->reals) {
    if (x) *x = it->reals[0];
    if (y) *y = it->reals[1];
    if (angle) *angle = it->reals[2];
    if (height) *height = it->reals[3];
  }
  return len;
}

int n_ret_text_len(int i) {
  GEOITEM* it = item_at(i);
  return it && is_text_kind(*it) ? int(u16len(it->str)) : 0;
}

int n_ret_mirror(int i) {
  GEOITEM* it = item_at(i);
  return it && is_text_kind(*it) ? it->mirror : 0;
}

// Gives the size the arrays for n_retst() must have; for n_retst_p() it is twice as many floats.
int n_ret_len_st(int i) {
  GEOITEM* it = item_at(i);
  if (!it) return 0;
  if (it->intgm == GK_POINT) return 1;
  if (it->intgm == GK_LINE) return 2;
  return is_pair_kind(*it) && it->pts ? std::max(it->npts, 0) : 0;
}

int n_retst(int i, float* x, float* y) { return points_out(i, x, y, 1); }

int n_retst_p(int i, float* pairs) { return points_out(i, pairs, pairs ? pairs + 1 : nullptr, 2); }

// Adds up points over the whole array, deleted items included, since the code is not looked at. An
// arc counts its four stored pairs plus what geo_brkarc_pts() reports for the tolerance and mode.
int n_allgeo_pts(float tolerance, int mode) {
  if (!g_geo.items) return 0;
  int total = 0;
  for (int i = 0; i < g_geo.count; ++i) {
    const GEOITEM& it = g_geo.items[i];
    switch (it.intgm) {
      case GK_POINT: total += 1; break;
      case GK_LINE: total += 2; break;
      case GK_ARC:
        if (it.pts && it.npts >= 4) {
          const float* p = it.pts;
          total += 4 + geo_brkarc_pts(p[0], int(p[1]), p[2], p[3], p[4], p[5], p[6], p[7], tolerance, mode);
        }
        break;
      case 4: case 5: case 7: case 15: case 17: case 19:
        if (it.pts) total += std::max(it.npts, 0);
        break;
      default: break;
    }
  }
  return total;
}

void getCurLimits(float* xmin, float* ymin, float* xmax, float* ymax) {
  if (xmin) *xmin = g_geo.xmin;
  if (ymin) *ymin = g_geo.ymin;
  if (xmax) *xmax = g_geo.xmax;
  if (ymax) *ymax = g_geo.ymax;
}

int geoNumReg(void) { return g_geo.NumReg; }

void n_set_geo_limits(float xmin, float ymin, float xmax, float ymax) {
  g_geo.xmin = xmin;
  g_geo.ymin = ymin;
  g_geo.xmax = xmax;
  g_geo.ymax = ymax;
}

// ---------------------------------------------------------------- setters and deletion

void n_set_geopen(int i, int pen) {
  GEOITEM* it = item_at(i);
  if (!it) return;
  it->pen = int16_t(pen);
  g_changed = 1;
}

void n_set_kodgm(int i, int code) {
  if (GEOITEM* it = item_at(i)) it->kodgm = code;
  g_changed = 1;
}

// Marks an item as deleted by negating its code, so the item keeps its index and payload until
// n_sqzgeo(): code 18 becomes -18. An item already deleted returns 0 without a second journal
// entry.
int n_delent1(int i, int increment) {
  GEOITEM* it = item_at(i);
  if (!it) return -1;
  if (it->kodgm <= 0) return 0;
  it->kodgm = -(it->kodgm & 255);
  int n = ss::record_undo(i + 1, increment);
  g_changed = 1;
  return n;
}

void n_delsym1(int i, int mode, int increment) {
  GEOITEM* it = item_at(i);
  if (!it || it->intgm != GK_SYMBOL || !it->pts || it->npts < 1) return;
  int members = int(it->pts[1]);
  // The stored count may reach past the end, so it is limited to the items that follow. With i =
  // 5, 8 items and a stored count of 4, only 2 remain and the range is 5 to 7.
  members = std::clamp(members, 0, g_geo.count - 1 - i);
  if (mode != 0) {
    // This mode sets the codes to 0 and writes no journal entry; the original codes are lost, and
    // the next squeeze removes the items.
    for (int k = i; k <= i + members; ++k) g_geo.items[k].kodgm = 0;
    g_changed = 1;
    return;
  }
  n_delent1(i, increment);
  // Only the symbol itself carries the caller's increment; its members are recorded with 0.
  for (int k = i + 1; k <= i + members; ++k) n_delent1(k, 0);
}

int n_delete_geo_item(int i) {
  if (!ss::valid_index(i)) return g_geo.count;
  // Removing the only item empties the whole geometry, which also parks the array for reuse.
  if (g_geo.count < 2) {
    n_geomet_free();
    return 0;
  }
  geo_free_item(&g_geo.items[i]);
  // Payload pointers move along with their items. The removed item's payload was freed just
  // before, as the move overwrites the only pointers to it.
  std::memmove(&g_geo.items[i], &g_geo.items[i + 1], sizeof(GEOITEM) * size_t(g_geo.count - i - 1));
  --g_geo.count;
  // Later items were renumbered: the journal's item numbers no longer hold.
  n_inundog();
  g_changed = 1;
  return g_geo.count;
}

// Drops every item whose code is below 1. Codes 18, -18, 0, 8 leave the first and last items at
// indexes 0 and 1, so indexes held by callers are invalid afterwards.
int n_sqzgeo(void) {
  if (!g_geo.items || g_geo.count == 0) return g_geo.count;
  // One compaction pass keeps the order of the items that stay.
  int out = 0;
  for (int i = 0; i < g_geo.count; ++i) {
    GEOITEM& it = g_geo.items[i];
    if (it.kodgm < 1) {
      geo_free_item(&it);
      continue;
    }
    // A plain struct copy hands over the payload pointers. The old slot still holds them but is
    // either overwritten later or lies beyond the new count, so it must not be freed.
    if (out != i) g_geo.items[out] = it;
    ++out;
  }
  if (out == 0) {
    utl_free(g_geo.items);
    g_geo.items = nullptr;
    g_cap_items = nullptr;
    g_cap = 0;
  }
  g_geo.count = out;
  n_inundog();
  g_changed = 1;
  return g_geo.count;
}

void geo_free_item(GEOITEM* item) {
  if (!item) return;
  // A negative kind is turned positive first; otherwise neither kind test would match and the
  // payload would leak.
  if (item->intgm < 0) item->intgm = -item->intgm;
  if (geo_is_pair_kind(item->intgm)) {
    if (item->pts) utl_free(item->pts);
    item->pts = nullptr;
    item->npts = 0;
  } else if (geo_is_text_kind(item->intgm)) {
    if (item->str) utl_free(item->str);
    if (item->reals) utl_free(item->reals);
    item->str = nullptr;
    item->reals = nullptr;
    item->len = 0;
  }
  g_changed = 1;
}

void geo_free(GEOMETRY* geometry) {
  if (!geometry) return;
  for (int i = 0; i < geometry->count && geometry->items; ++i) geo_free_item(&geometry->items[i]);
  if (geometry->items) utl_free(geometry->items);
  // Without this reset the capacity would stay tied to an address that has been freed and may be
  // handed out again.
  if (geometry->items == g_cap_items) {
    g_cap_items = nullptr;
    g_cap = 0;
  }
  geometry->items = nullptr;
  geometry->count = 0;
  g_changed = 1;
}

void n_geomet_free(void) {
  n_inundog();
  // Only an array whose capacity is known can become the spare; one handed in from elsewhere is
  // freed outright by geo_free().
  if (g_geo.items && g_geo.items == g_cap_items) {
    // The emptied array is kept as the spare of the next geometry.
    for (int i = 0; i < g_geo.count; ++i) geo_free_item(&g_geo.items[i]);
    // Releases any older spare before its pointer is overwritten, which would otherwise leak it.
    drop_spare();
    g_spare = g_geo.items;
    g_spare_cap = g_cap;
    g_geo.items = nullptr;
    g_geo.count = 0;
    g_cap_items = nullptr;
    g_cap = 0;
  } else {
    geo_free(&g_geo);
  }
  g_changed = 1;
}

// ---------------------------------------------------------------- current code, flags, kept values

int set_koges(int code) { return koges = code; }
int geodb_set_koges(int code) { return koges = code; }
int get_koges(void) { return koges; }
int geodb_get_koges(void) { return koges; }

void geocut_colors(void) {
  // The current code stays 17 after the call, so points, lines and polylines created later take it
  // as well.
  koges = 17;
  for (int i = 0; i < g_geo.count; ++i) {
    GEOITEM& it = g_geo.items[i];
    if (it.kodgm <= 0) continue; // deleted items stay deleted
    switch (it.intgm) {
      case 5: case 15: case 19: it.kodgm = 18; break;
      case 7: case 10: case 17: it.kodgm = 2; break;
      default: it.kodgm = koges; break;
    }
  }
  g_changed = 1;
}

void n_force_geo_changed(void) { g_changed = 1; }
void n_reset_geo_changed(void) { g_changed = 0; }

// Comparing counts also catches items added or removed without raising the flag. The query itself
// updates g_last_count, but the flag stays up until n_reset_geo_changed(): after a reset at 5
// items, a swap to 7 makes this return 1.
int n_is_geo_changed(void) {
  if (g_geo.items && g_geo.count != g_last_count) {
    g_changed = 1;
    g_last_count = g_geo.count;
  }
  return g_changed;
}

// Only the pointer is kept; nothing here reads through it or frees it.
void n_set_lorgin(void* value) { g_lorgin = value; }
void* n_inq_lorgin(void) { return g_lorgin; }
void setRefresh(int value) { g_refresh = value; }
int getRefresh(void) { return g_refresh; }
void ClearSwapBuffer(void) {}
void RenderGeo(void) {}
void n_pr_undo_lst(void) {}

// Returns the previous value so that a caller can put it back afterwards.
int n_new_kodadd(int value) {
  int old = g_kodadd;
  g_kodadd = value;
  return old;
}

}  // extern "C"
