// Extents of the current geometry, of single marker lists and of texts, and
// the part name.
#include <algorithm>
#include <cmath>

#include "planekit.h"
#include "shapestore_internal.h"

namespace {

// Computes bounding boxes by starting from an inverted box and widening it point by point.
// `add_item` chooses the measure for each kind, calling `n_boxstr` for marker lists and `n_boxtxt`
// for texts, and the drawing limits gather the live items in one Box. `n_limgeo` also adds a
// margin and stores the result, while `n_get_limgeo` only reports the bare box. The part name is
// read from the same current geometry.
struct Box {
  // Minimum above maximum means empty, so the first point added sets both corners.
  float min[2] = {1e25f, 1e25f};
  float max[2] = {-1e25f, -1e25f};
  bool any = false;
  void add(float x, float y) {
    geo_limxy_2(x, y, min, max);
    any = true;
  }
  void add(const float* bmin, const float* bmax) {
    // A box still inverted comes from a list without points; adding it would set `any` and spoil
    // the result.
    if (bmin[0] > bmax[0] || bmin[1] > bmax[1]) return;
    add(bmin[0], bmin[1]);
    add(bmax[0], bmax[1]);
  }
};

// Widens the box by one item, whatever its code.
void add_item(const GEOITEM& it, Box& box) {
  float mn[2], mx[2];
  switch (it.intgm) {
    case GK_POINT:
      box.add(it.p1x, it.p1y);
      break;
    case GK_LINE:
      box.add(it.p1x, it.p1y);
      box.add(it.p2x, it.p2y);
      break;
    case GK_ARC: {
      if (!it.pts || it.npts < 4) break;
      const float* p = it.pts;
      // geo_boxarc widens the box it is given, so it has to start inverted.
      mn[0] = mn[1] = 1e25f;
      mx[0] = mx[1] = -1e25f;
      geo_boxarc(p[2], p[3], p[0], int(p[1]), p[4], p[5], p[6], p[7], mn, mx);
      box.add(mn, mx);
      break;
    }
    case 4: case 5: case 7: case 15: case 17: case 19:
      if (!it.pts) break;
      n_boxstr(it.pts, it.npts, it.intgm, mn, mx);
      box.add(mn, mx);
      break;
    case 8: case 10: case 18: case 20: {
      // The length comes from the string itself, not from the item's len field.
      int len = int(u16len(it.str));
      if (len == 0 || !it.reals) break;
      n_boxtxt(&it, len, mn, mx);
      box.add(mn, mx);
      break;
    }
    default:
      break;
  }
}

// Widens the box by the live items that count for the drawing limits.
void box_of_items(Box& box) {
  GEOMETRY& g = ss::cur();
  for (int i = 0; g.items && i < g.count; ++i)
    if (g.items[i].kodgm > 0) add_item(g.items[i], box);
}

}  // namespace

extern "C" {

// Deleted items are measured too. On an answer of 0 the outputs are unchanged.
int n_item_box(int i, float* min, float* max) {
  GEOMETRY& g = ss::cur();
  if (!g.items || i < 0 || i >= g.count || !min || !max) return 0;
  Box b;
  add_item(g.items[i], b);
  if (!b.any) return 0;
  min[0] = b.min[0];
  min[1] = b.min[1];
  max[0] = b.max[0];
  max[1] = b.max[1];
  return 1;
}

int n_limgeo(float* xmin, float* ymin, float* xmax, float* ymax) {
  Box box;
  box_of_items(box);
  double x0 = -500, y0 = -500, x1 = 500, y1 = 500;
  if (box.any) {
    x0 = box.min[0];
    y0 = box.min[1];
    x1 = box.max[0];
    y1 = box.max[1];
  }
  // A flat extent is opened by 50 on both sides, so a horizontal line still gets limits with some
  // height.
  if (x1 - x0 < 0.01) {
    x0 -= 50;
    x1 += 50;
  }
  if (y1 - y0 < 0.01) {
    y0 -= 50;
    y1 += 50;
  }
  // The margin is a thirtieth of the size but at least 1. A width of 300 gets 10 on each side;
  // with no items the default of -500 to 500 becomes about -533.3 to 533.3.
  double mx = std::max(1.0, (x1 - x0) / 30), my = std::max(1.0, (y1 - y0) / 30);
  float r[4] = {float(x0 - mx), float(y0 - my), float(x1 + mx), float(y1 + my)};
  n_set_geo_limits(r[0], r[1], r[2], r[3]);
  if (xmin) *xmin = r[0];
  if (ymin) *ymin = r[1];
  if (xmax) *xmax = r[2];
  if (ymax) *ymax = r[3];
  return box.any ? 1 : 0;
}

// Without live items that have an extent, all four values are 0 and the answer is 0.
int n_get_limgeo(float* xmin, float* ymin, float* xmax, float* ymax) {
  Box box;
  box_of_items(box);
  float r[4] = {0, 0, 0, 0};
  if (box.any) {
    r[0] = box.min[0];
    r[1] = box.min[1];
    r[2] = box.max[0];
    r[3] = box.max[1];
  }
  if (xmin) *xmin = r[0];
  if (ymin) *ymin = r[1];
  if (xmax) *xmax = r[2];
  if (ymax) *ymax = r[3];
  return box.any ? 1 : 0;
}

void n_boxstr(const float* pairs, int n, int kind, float* min, float* max) {
  if (!min || !max) return;
  // The box is reset rather than widened, so a list without points leaves it inverted, which
  // callers can test.
  min[0] = min[1] = 1e25f;
  max[0] = max[1] = -1e25f;
  if (!pairs) return;
  // Kinds with header pairs keep two pairs of other data before their first point.
  int i = geo_has_header_pairs(kind) ? 2 : 0;
  for (; i < n; ++i) {
    const float* p = pairs + 2 * i;
    if (vx_is_bevel_marker(p[0])) continue;
    if (vx_is_arc_marker(p[0])) {
      // start, marker, (radius, direction), centre, end; a list cut inside
      // an arc ends there.
      if (i + 3 >= n) break;
      float r = p[2], dir = p[3];
      const float* c = p + 4;
      const float* e = p + 6;
      if (dir != 0) {
        // The arc starts at the pair before its marker, or one further back if a bevel marker
        // stands between them.
        int s = i - 1;
        if (s >= 0 && vx_is_bevel_marker(pairs[2 * s])) --s;
        if (s >= 0) {
          geo_boxarc(c[0], c[1], r, dir > 0 ? 1 : -1, pairs[2 * s], pairs[2 * s + 1], e[0], e[1], min, max);
        }
      } else {
        // Direction 0 is a full circle, whose box is the centre plus and minus the radius.
        geo_limxy_2(c[0] - r, c[1] - r, min, max);
        geo_limxy_2(c[0] + r, c[1] + r, min, max);
      }
      // Together with the loop's own step this moves three pairs on: from a marker at pair 4 to
      // the end point at pair 7.
      i += 2; // the end pair follows as a plain point
      continue;
    }
    geo_limxy(p, min, max);
  }
}

void n_boxtxt(const GEOITEM* text, int len, float* min, float* max) {
  if (!text || !text->reals || !min || !max) return;
  const float* r = text->reals;
  float h = r[3];
  if (h >= 0.01f) {
    // With height 6 and 4 characters the width is 6 * 16.5 / 6 = 16.5.
    float w = h * (4.5f * float(len) - 1.5f) / 6.0f;
    set_rect_p(r[0], r[1], w, h, r[2], min, max);
  } else {
    // A text with almost no height shrinks to its position.
    min[0] = max[0] = r[0];
    min[1] = max[1] = r[1];
  }
}

void geo_boxtxt(int i, int len, float* min, float* max) {
  GEOITEM* it = n_get_geoitem(i);
  if (it && geo_is_text_kind(it->intgm)) n_boxtxt(it, len, min, max);
}

// The buffer must hold 65 units: 64 characters padded with spaces, then a zero. The first live
// part name that has a string is used, and "AB" is followed by 62 spaces.
int geo_get_part_name(wchar16* buffer) {
  if (!buffer) return 0;
  std::fill(buffer, buffer + 64, u' ');
  buffer[64] = 0;
  GEOMETRY& g = ss::cur();
  for (int i = 0; g.items && i < g.count; ++i) {
    const GEOITEM& it = g.items[i];
    if (it.intgm != GK_PARTNAME || it.kodgm <= 0 || !it.str) continue;
    for (int k = 0; k < 64 && it.str[k]; ++k) buffer[k] = it.str[k];
    return 1;
  }
  return 0;
}

}  // extern "C"
