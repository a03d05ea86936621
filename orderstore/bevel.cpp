// Bevel-cut items of the unique parts: type and angle, the plain points, the
// items of a contour, the sections and the rotation points that the NC output
// reads.
//
// A bevel-cut item holds pair 0 with the bevel key in y, pair 1 with
// (bevel type - 1) in y, then points interleaved with BEVSTART (y the angle,
// plus 1400 when the section carries the extra flag), BEVEND (y the end
// value) and BEVPOS (a rotation point) markers.
#include <cmath>
#include <algorithm>
#include <vector>

#include "autocut_internal.h"
#include "basekit.h"
#include "ordflat.h"

namespace {

// The writer adds 1400 for the height sensor. Angles lie within -89..89, so
// any value of magnitude 1000 or more carries it: 1370 is -30 with the sensor.
constexpr float kExtra = 1400.0f;
bool has_extra(float y) { return std::fabs(y) >= 1000.0f; }

bool is_bevel_item(const GEOITEM* g) { return g && g->intgm == GK_BEVELCUT && g->pts && g->npts >= 2; }
RealPoint pair(const GEOITEM* g, int k) { return RealPoint{g->pts[2 * k], g->pts[2 * k + 1]}; }
bool is_bevel_marker(float x) { return x == BEVSTART || x == BEVEND || x == BEVPOS; }

// Unique part n (from 1) with geometry items and bevel, else null.
UPart* bevel_part(int n) {
  if (!ord_is_order() || n < 1) return nullptr;
  UPart* u = ord_spart(n);
  if (!u || u->getUPartNptm() == 0 || !u->getUPartBevel()) return nullptr;
  return u;
}

// Rotation cache.
struct Rotation {
  int part = 0, item = 0;
  std::vector<int> index;
  std::vector<float> before, after;
} g_rot;

}  // namespace

extern "C" {

int inq_bevel_type_and_angle(const GEOITEM* item, int* type, float* angle) {
  if (angle) *angle = 0;
  if (!item || !item->pts || item->npts < 3) return 0;
  if (type) *type = 1 + cutl::as_int(pair(item, 1).y);
  for (int k = 2; k < item->npts; ++k)
    if (pair(item, k).x == BEVSTART) {
      if (angle) *angle = pair(item, k).y;
      return 1;
    }
  return 0;
}

int build_bev_start_end(const GEOITEM* item, RealPoint** pts, int* n, int* sections) {
  std::vector<RealPoint> plain;
  int markers = 0;
  if (item && item->pts) {
    for (int k = 2; k < item->npts; ++k) {
      RealPoint p = pair(item, k);
      if (p.x == BEVSTART || p.x == BEVEND) ++markers;
      if (!is_bevel_marker(p.x)) plain.push_back(p);
    }
  }
  RealPoint* out = nullptr;
  if (!plain.empty()) {
    out = static_cast<RealPoint*>(utl_malloc(plain.size() * sizeof(RealPoint)));
    if (out) std::copy(plain.begin(), plain.end(), out);
    else NoMem("build_bev_start_end");
  }
  if (pts) *pts = out;
  else utl_free(out);
  if (n) *n = out ? int(plain.size()) : 0;
  if (sections) *sections = markers / 2;
  return 0;
}

int inq_bevel_of_perimeter(int i, int key) {
  UPart* u = acut::upart_of(i);
  if (!u || !u->getUPartBevel()) return -1;
  for (int j = 0; j < u->getUPartNptm(); ++j) {
    const GEOITEM* g = u->getUPartGeoItem(j);
    if (is_bevel_item(g) && cutl::as_int(pair(g, 0).y) == key) return j + 1;
  }
  return -1;
}

int cut_locate_bevel(int n, int key, int* flag) {
  if (flag) *flag = 0;
  UPart* u = acut::upart_of_nested(n);
  if (!u || u->getUPartNptm() == 0 || !u->getUPartBevel()) return -1;
  for (int j = 0; j < u->getUPartNptm(); ++j) {
    const GEOITEM* g = u->getUPartGeoItem(j);
    if (!is_bevel_item(g) || cutl::as_int(pair(g, 0).y) != key) continue;
    const int r = cut_tstto1(0, n, j + 1);
    if (r == 0) return j + 1;
    if (r > 0 && cutl::as_int(pair(g, 1).y) == 1 && flag) *flag = 1;
  }
  return -1;
}

void GET_BEVEL_TABLE_PARAMETERS(int* pn, int* pk, int* pseq, int* start, int* end, float* angle, float* end_value,
                                int* flag) {
  const int n = pn ? *pn : 0, k = pk ? *pk : 0, seq = pseq ? *pseq : 0;
  UPart* u = bevel_part(n);
  // Any item may be a bevel item, the part's last one too.
  if (!u || k < 1 || k > u->getUPartNptm()) return;
  const GEOITEM* g = u->getUPartGeoItem(k - 1);
  int s = -1, e = -1;
  if (is_bevel_item(g)) {
    s = 0;
    int plain = 0, found = 0;
    for (int j = 2; j < g->npts; ++j) {
      const RealPoint p = pair(g, j);
      if (p.x == BEVSTART) {
        if (++found != seq) continue;
        float a = p.y;
        int f = 0;
        if (has_extra(a)) {
          a -= kExtra;
          f = 1;
        }
        if (flag) *flag = f;
        if (angle) *angle = a;
        s = plain;
        // The section's end counts plain points as its start does: a turn
        // point marker (BEVPOS) inside it is no point of the path.
        int pairs = 0;
        int m = j + 1;
        for (; m < g->npts && pair(g, m).x != BEVEND; ++m)
          if (!is_bevel_marker(pair(g, m).x)) ++pairs;
        if (m < g->npts) {
          e = s + pairs;
          if (end_value) *end_value = pair(g, m).y;
        }
        break;
      }
      if (p.x == BEVEND || p.x == BEVPOS) continue;
      ++plain;
    }
    if (found < seq) {
      s = 0;
      e = -1;
    }
  }
  if (start) *start = s;
  if (end) *end = e;
  if (s < 0 || e < 0)
    printc_f_dbg("Wrong index> Part%ld, BevelGeo%ld, seqN = %ld, start=%ld,end=%ld\n", long(n), long(k), long(seq),
                 long(s), long(e));
}

void CLEAR_BEVEL_ROTATION_PARAMETERS(void) { g_rot = Rotation(); }
void nc_clear_bevel_rotation_parameters(void) { CLEAR_BEVEL_ROTATION_PARAMETERS(); }

void GET_BEVEL_ROTATION_PARAMETERS(int* pn, int* pk, int* count, int* pidx, int* pos, float* angle1, float* angle2,
                                   int* status) {
  if (status) *status = -1;
  if (count) *count = 0;
  const int n = pn ? *pn : 0, k = pk ? *pk : 0, idx = pidx ? *pidx : 0;
  if (idx < 1) return;
  UPart* u = bevel_part(n);
  if (!u) return;
  if (k < 1 || k > u->getUPartNptm()) {
    printc_f_dbg("Invalid CutBevelGeo index=%ld\n", long(k));
    return;
  }
  if (g_rot.part != n || g_rot.item != k) {
    CLEAR_BEVEL_ROTATION_PARAMETERS();
    g_rot.part = n;
    g_rot.item = k;
    const GEOITEM* g = u->getUPartGeoItem(k - 1);
    if (is_bevel_item(g) && cutl::as_int(pair(g, 1).y) == 1) {
      float cur = 0, prev = 0;
      int plain = 0;
      for (int j = 2; j < g->npts; ++j) {
        const RealPoint p = pair(g, j);
        if (p.x == BEVSTART) {
          cur = has_extra(p.y) ? p.y - kExtra : p.y;
          if (!g_rot.after.empty()) g_rot.after.back() = cur;
          prev = cur;
        } else if (p.x == BEVEND) {
          prev = cur;
          cur = 0;
        } else if (p.x == BEVPOS) {
          g_rot.index.push_back(plain - 1);
          g_rot.before.push_back(prev);
          g_rot.after.push_back(cur);
          prev = cur;
        } else {
          ++plain;
        }
      }
    }
  }
  const int c = int(g_rot.index.size());
  if (count) *count = c;
  if (idx > c) return;
  if (status) *status = 0;
  if (pos) *pos = g_rot.index[size_t(idx - 1)] + 1;
  if (angle1) *angle1 = g_rot.before[size_t(idx - 1)];
  if (angle2) *angle2 = g_rot.after[size_t(idx - 1)];
}

}  // extern "C"
