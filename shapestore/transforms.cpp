// Item-by-item transforms of the current geometry: scale, move, rotate and
// reverse. The header pairs of cut and bevel paths are no coordinates and
// stay as they are; pair lists go through planekit, which keeps arc markers.
#include <cmath>
#include <utility>

#include "planekit.h"
#include "shapestore_internal.h"

namespace {

// The coordinate pairs of a pair-list item: past the header of paths.
bool coordinate_pairs(GEOITEM& it, float*& pts, int& n) {
  if (!it.pts || it.npts <= 0) return false;
  // Two header pairs are four floats: with npts 5 the coordinates begin at pts[4] and n is 3. On
  // false neither output is set, so callers may use them only after true.
  int skip = geo_has_header_pairs(it.intgm) ? 2 : 0;
  if (it.npts <= skip) return false;
  pts = it.pts + 2 * skip;
  n = it.npts - skip;
  return true;
}

bool list_kind(int kind) {
  switch (kind) {
    case 4: case 5: case 7: case 15: case 17: case 19: case 21: return true;
    default: return false;
  }
}

bool moving_text(int kind) { return kind == 8 || kind == 10 || kind == 18 || kind == 20; }

// Changes the item without calling ss::changed(); n_geoscl does that once after its loop.
void scale_item(GEOITEM& it, float f) {
  int kind = it.intgm;
  float* pts;
  int n;
  if (kind == GK_POINT || kind == GK_LINE) {
    it.p1x *= f;
    it.p1y *= f;
    if (kind == GK_LINE) {
      it.p2x *= f;
      it.p2y *= f;
    }
  } else if (kind == GK_ARC) {
    if (!it.pts || it.npts < 4) return;
    // The first value is scaled by the size of the factor, so it keeps its sign: 5 becomes 10 for
    // a factor of 2 and for -2. The three pairs from pts[2] on take the signed factor; pts[1] is
    // left as it is.
    it.pts[0] = float(it.pts[0] * std::fabs(double(f)));
    geo_scale_string(it.pts + 2, 3, f);
  } else if (list_kind(kind)) {
    if (coordinate_pairs(it, pts, n)) geo_scale_string(pts, n, f);
  } else if (moving_text(kind)) {
    if (!it.reals) return;
    it.reals[0] *= f;
    it.reals[1] *= f;
    // With pen 19 reals[3] does not follow the scale; only the position does.
    if (it.pen != 19) it.reals[3] *= f;
  } else if (kind == GK_SYMBOL) {
    // Three pairs are needed because pts[5] is the highest value touched.
    if (!it.pts || it.npts < 3) return;
    it.pts[2] *= f;
    it.pts[3] *= f;
    it.pts[5] *= f;
  }
}

}  // namespace

extern "C" {

void n_scale_geo_item(GEOITEM* item, float f) {
  if (item) scale_item(*item, f);
}

void n_geoscl(float f) {
  GEOMETRY& g = ss::cur();
  for (int i = 0; g.items && i < g.count; ++i) scale_item(g.items[i], f);
  ss::changed();
}

void n_shift_geo_item(float dx, float dy, GEOITEM* item) {
  if (!item) return;
  GEOITEM& it = *item;
  int kind = it.intgm;
  float* pts;
  int n;
  if (kind == GK_POINT || kind == GK_LINE) {
    // Shifts are subtracted: dx 10 takes a point from x 25 to x 15.
    it.p1x -= dx;
    it.p1y -= dy;
    if (kind == GK_LINE) {
      it.p2x -= dx;
      it.p2y -= dy;
    }
  } else if (kind == GK_LITTLEHOLE) {
    // This kind is moved, and turned below, by its second point alone; p1x and p1y stay.
    it.p2x -= dx;
    it.p2y -= dy;
  } else if (kind == GK_ARC) {
    if (it.pts && it.npts >= 4) geo_shift_string(it.pts + 2, 3, dx, dy);
  } else if (list_kind(kind)) {
    if (coordinate_pairs(it, pts, n)) geo_shift_string(pts, n, dx, dy);
  } else if (moving_text(kind)) {
    if (it.reals) {
      it.reals[0] -= dx;
      it.reals[1] -= dy;
    }
  } else if (kind == GK_SYMBOL) {
    if (it.pts && it.npts >= 2) {
      it.pts[2] -= dx;
      it.pts[3] -= dy;
    }
  }
  ss::changed();
}

void n_geosft(float dx, float dy) {
  GEOMETRY& g = ss::cur();
  for (int i = 0; g.items && i < g.count; ++i) n_shift_geo_item(dx, dy, &g.items[i]);
  // Shifting an item already calls ss::changed(); this call also covers an empty geometry.
  ss::changed();
}

// The sine and cosine must belong to the negated angle, as n_rotgeo passes them. Points use only
// that pair and texts also add the angle itself, so a mismatch would turn a text's position and
// its direction differently.
void n_rotate_geo_item(GEOITEM* item, float xc, float yc, float angle, float sine, float cosine) {
  if (!item) return;
  GEOITEM& it = *item;
  int kind = it.intgm;
  float* pts;
  int n;
  if (kind == GK_POINT) {
    geo_rotapt(xc, yc, sine, cosine, &it.p1x, &it.p1y);
  } else if (kind == GK_LINE) {
    geo_rotapt(xc, yc, sine, cosine, &it.p2x, &it.p2y);
    geo_rotapt(xc, yc, sine, cosine, &it.p1x, &it.p1y);
  } else if (kind == GK_LITTLEHOLE) {
    geo_rotapt(xc, yc, sine, cosine, &it.p2x, &it.p2y);
  } else if (kind == GK_ARC) {
    if (it.pts && it.npts >= 4) geo_rotat_string(it.pts + 2, 3, xc, yc, sine, cosine);
  } else if (list_kind(kind)) {
    if (coordinate_pairs(it, pts, n)) geo_rotat_string(pts, n, xc, yc, sine, cosine);
  } else if (moving_text(kind)) {
    if (it.reals) {
      geo_rotapt(xc, yc, sine, cosine, &it.reals[0], &it.reals[1]);
      it.reals[2] += angle;
    }
  } else if (kind == GK_SYMBOL) {
    if (it.pts && it.npts >= 2) geo_rotapt(xc, yc, sine, cosine, &it.pts[2], &it.pts[3]);
  }
}

void n_rotgeo(float angle, float xc, float yc) {
  // planekit turns points clockwise for a positive sine: the negated angle
  // turns them counter-clockwise, the way texts add the angle. Deleted items
  // turn with the rest, so that an undone deletion brings them back in place.
  float sn = float(std::sin(-double(angle))), cs = float(std::cos(-double(angle)));
  GEOMETRY& g = ss::cur();
  for (int i = 0; g.items && i < g.count; ++i) n_rotate_geo_item(&g.items[i], xc, yc, angle, sn, cs);
  ss::changed();
}

void change_direction(int i) {
  GEOITEM* it = n_get_geoitem(i);
  if (!it) return;
  if (it->intgm == GK_LINE) {
    std::swap(it->p1x, it->p2x);
    std::swap(it->p1y, it->p2y);
  } else if (it->intgm == GK_ARC) {
    if (!it->pts || it->npts < 4) return;
    // Reversal keeps the pair at pts[2], negates pts[1] and exchanges the last two pairs: 90 with
    // pairs (1,0) and (0,1) becomes -90 with (0,1) and (1,0).
    it->pts[1] = -it->pts[1];
    std::swap(it->pts[4], it->pts[6]);
    std::swap(it->pts[5], it->pts[7]);
  } else if (it->intgm == GK_STRING) {
    if (it->pts) geo_flipo(it->pts, it->npts);
  } else {
    // Other kinds are left alone, and the geometry is not reported as changed.
    return;
  }
  ss::changed();
}

}  // extern "C"
