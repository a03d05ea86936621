// The candidates that continue a chain at a point, and which drawing items
// the path already uses.
#include <algorithm>
#include <cmath>

#include "corekit.h"
#include "cutlist.h"
#include "gecstate.h"
#include "krngeo.h"
#include "planekit.h"
#include "prefkit.h"
#include "shapestore.h"

namespace gec {

namespace {

// ---------------------------------------------------------------- used items
// Which items the cutting list and the open contour reference, kept up to
// date as records are appended; found again from scratch when records were
// removed or changed (used_dirty).
struct UsedMarks {
  std::vector<char> used;
  int scanned = 0;       // cutting-list records looked at
  size_t open_seen = 0;  // open-contour floats looked at
  bool dirty = true;

  void mark(float x) {
    if (!(x >= 0) || x > 1e9f) return;
    const size_t i = size_t(x);
    if (used.size() <= i) used.resize(i + 1, 0);
    used[i] = 1;
  }

  void sync() {
    const int n = cut_inq_npct();
    const std::vector<float>& open = st().open;
    if (dirty || n < scanned || open.size() < open_seen) {
      used.clear();
      scanned = 0;
      open_seen = 0;
      dirty = false;
    }
    // A marker at the last record looked at may have its pair now.
    for (int i = std::max(scanned - 1, 0); i + 1 < n; ++i) {
      const float x = cut_xct(i), y = cut_yct(i);
      if (x == CUT23 && (int(y) == 30 || int(y) == 31)) mark(cut_xct(i + 1));
    }
    scanned = n;
    for (size_t k = open_seen >= 2 ? open_seen - 2 : 0; k + 3 < open.size(); k += 2)
      if (open[k] == CUT23 && int(open[k + 1]) == 31) mark(open[k + 2]);
    open_seen = open.size();
  }

  bool is_used(int i) {
    sync();
    return i >= 0 && size_t(i) < used.size() && used[size_t(i)];
  }
};

UsedMarks g_used;

// The direction in which item i leaves P (before the reference is applied).
double leaving_direction(int i, float px, float py) {
  switch (item_type_any(i)) {
    case kLine: {
      float sx, sy, ex, ey;
      item_ends(i, sx, sy, ex, ey);
      return std::atan2(double(ey) - sy, double(ex) - sx);
    }
    case kArc:
    case kCircle: {
      float r, cx, cy, sx, sy, ex, ey;
      arc_data(i, r, cx, cy, sx, sy, ex, ey);
      return std::atan2(double(cy) - py, double(cx) - px) - M_PI / 2;
    }
    default: {
      const std::vector<float> p = item_pairs(i);
      if (p.size() < 4) return 0;
      return std::atan2(double(p[3]) - p[1], double(p[2]) - p[0]);
    }
  }
}

float candidate_angle(int i, float px, float py, int direction) {
  const double a = leaving_direction(i, px, py);
  const float qx = float(px + 10 * std::cos(a)), qy = float(py + 10 * std::sin(a));
  double angle = geo_angle(1, px, py, qx, qy, st().pick_x, st().pick_y);
  if (direction < 0) angle += M_PI;
  if (angle >= 2 * M_PI) angle -= 2 * M_PI;
  if (angle < 0) angle += 2 * M_PI;
  return float(angle);
}

// The pair where a closed polyline of n pairs is broken: index n/2 - 1, or
// the plain point before it when that pair belongs to an arc's markers.
int middle_point(int i) {
  const GEOITEM* g = n_get_geoitem(i);
  if (!g || !g->pts) return -1;
  int mid = g->npts / 2 - 1;
  auto is_marker_pair = [&](int k) {
    for (int b = 0; b <= 2 && k - b >= 0; ++b)
      if (vx_is_arc_marker(g->pts[2 * (k - b)])) return true;
    return false;
  };
  while (mid > 0 && is_marker_pair(mid)) --mid;
  return mid;
}

}  // namespace

void used_dirty() { g_used.dirty = true; }
void used_open_flushed() { g_used.open_seen = 0; }

int item_is_free(int item) {
  if (cut_inq_npct() == 0 && st().open.empty()) return 1;
  int test = item;
  if (item_type_any(item) == kCircle) {
    // A full circle the module broke stays hidden in the drawing; the path
    // names that one.
    float r, cx, cy, sx, sy, ex, ey;
    arc_data(item, r, cx, cy, sx, sy, ex, ey);
    const std::vector<int> ids = index_near(cx - r, cy - r, cx + r, cy + r);
    for (int j : ids) {
      if (j == item || n_inq_kodgm(j) >= 0 || n_inq_intgm(j) != GK_ARC) continue;
      float r2, cx2, cy2, sx2, sy2, ex2, ey2;
      arc_data(j, r2, cx2, cy2, sx2, sy2, ex2, ey2);
      if (std::fabs(r2 - r) < 1e-4f && std::fabs(cx2 - cx) < 1e-4f && std::fabs(cy2 - cy) < 1e-4f) {
        test = j;
        break;
      }
    }
  }
  return g_used.is_used(test) ? 0 : 1;
}

int find_candidates(float px, float py) {
  GeocutState& s = st();
  s.cand.clear();
  s.used_count = 0;
  s.first_free = 0;
  s.current = -1;

  const float ur45 = get_UserReal(45), ur46 = get_UserReal(46), ur47 = get_UserReal(47);
  // 1. The tolerance: below the shortest curve of the drawing.
  float tol = index_shortest(ur46, 0.8f, ur47);
  tol -= 0.001f;
  if (tol < ur46) tol = ur46;
  if (tol < 0.01f) tol = 0.01f;
  const float cursor = cursor_tolerance();
  const float tol2 = std::min(cursor, std::max(ur45, 0.01f));
  const float tol_circle = std::min(cursor, ur45);

  auto consider = [&](int i) {
    const int t = item_type(i);
    if (t == kNoItem || t == kPoint) return;
    ChainCandidate c;
    c.item = i;
    c.length = float(n_lenent(i));
    if (t == kCircle) {
      // 4. A full circle through P: it leaves P and comes back there.
      float r, cx, cy, sx, sy, ex, ey;
      arc_data(i, r, cx, cy, sx, sy, ex, ey);
      const double d = std::hypot(double(px) - cx, double(py) - cy);
      const double diff = d - r;
      if (std::fabs(diff) > tol_circle || d == 0) return;
      float qx = px, qy = py;
      // Moved onto the circle (the radial foot of P).
      if (std::fabs(px - cx) > 0.01f) qx = float(px - diff * (px - cx) / d);
      if (std::fabs(py - cy) > 0.01f) qy = float(py - diff * (py - cy) / d);
      c.cx = c.fx = qx;
      c.cy = c.fy = qy;
      c.angle = 0;
      s.cand.push_back(c);
      return;
    }
    float sx, sy, ex, ey;
    if (!item_ends(i, sx, sy, ex, ey)) return;
    float fx, fy, pt;
    const double dist = project(i, px, py, tol, fx, fy, pt);
    int direction = 0;
    if (dist < tol && (std::fabs(pt) < 0.01f || (pt > 0.99f && pt < 1.01f))) {
      if (t == kPolyline || t == kClosedPolyline) {
        if (std::hypot(double(ex) - sx, double(ey) - sy) < ur46) {
          // 3. A closed polyline is broken at its middle point; the two
          // pieces come at the end of the geometry and are looked at there.
          const int mid = middle_point(i);
          if (mid > 0) {
            const GEOITEM* g = n_get_geoitem(i);
            const float bx = g->pts[2 * mid], by = g->pts[2 * mid + 1];
            const int before = npgeo();
            int broken = 0;
            break_entity(i, &bx, &by, nullptr, 1, &broken);
            if (broken && npgeo() >= before + 2) {
              split_add(i, before, before + 1);
              n_set_kodgm(i, -std::abs(n_inq_kodgm(i)));
            }
          }
          return;
        }
      }
      direction = pt < 0.01f ? 1 : -1;
      const bool line = t == kLine;
      c.cx = line ? fx : px;
      c.cy = line ? fy : py;
    } else {
      const double ds = std::hypot(double(sx) - px, double(sy) - py);
      const double de = std::hypot(double(ex) - px, double(ey) - py);
      if (ds < tol2 && ds < de) {
        direction = 1;
        c.cx = sx, c.cy = sy;
      } else if (de < tol2 && de < ds) {
        direction = -1;
        c.cx = ex, c.cy = ey;
      } else {
        return;
      }
    }
    if (direction > 0) {
      c.fx = ex, c.fy = ey;
    } else {
      c.fx = sx, c.fy = sy;
    }
    c.angle = candidate_angle(i, px, py, direction);
    s.cand.push_back(c);
  };

  // 2. Every live item near P, in index order; pieces appended meanwhile
  // are looked at after them.
  const float reach = std::max({tol, tol2, tol_circle}) + 0.02f;
  const int before = npgeo();
  const std::vector<int> ids = index_near(px - reach, py - reach, px + reach, py + reach);
  for (int i : ids) consider(i);
  for (int i = before; i < npgeo(); ++i) consider(i);

  if (s.cand.empty()) {
    cdf_message_movable(1, 1506);
    return 0;
  }

  // 7. Ordered by how straight on they leave (|angle - π|), reversed unless
  // the kerf is left; then short ones go while three or more remain. Every
  // candidate is tested, also one that moved into a freed place.
  for (size_t a = 0; a < s.cand.size(); ++a)
    for (size_t b = a + 1; b < s.cand.size(); ++b)
      if (std::fabs(s.cand[b].angle - M_PI) < std::fabs(s.cand[a].angle - M_PI)) std::swap(s.cand[a], s.cand[b]);
  if (kerf_value() != 1) std::reverse(s.cand.begin(), s.cand.end());
  const float tol3 = std::max(ur45, 0.01f);
  for (size_t k = 0; k < s.cand.size() && s.cand.size() >= 3;) {
    if (s.cand[k].length < tol3)
      s.cand.erase(s.cand.begin() + long(k));
    else
      ++k;
  }

  // 8. Used marks.
  bool have_free = false;
  for (size_t k = 0; k < s.cand.size(); ++k) {
    s.cand[k].used = item_is_free(s.cand[k].item) ? 0 : 1;
    if (s.cand[k].used) {
      ++s.used_count;
    } else if (!have_free) {
      have_free = true;
      s.first_free = int(k);
    }
  }
  return int(s.cand.size());
}

}  // namespace gec
