// Offsets: of the chain at a pick, of a chain given as arrays, and of one
// item with a slant (bevel offsets).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "corekit.h"
#include "curves_internal.h"
#include "planekit.h"

namespace {

constexpr double kMaxSlant = 1.0471975511965976;  // 60 degrees

// One polyline item of a marker list (arcs kept exactly).
int one_polyline(const float* x, const float* y, int n, int undo) {
  std::vector<float> pairs;
  for (int k = 0; k < n; ++k) pairs.insert(pairs.end(), {x[k], y[k]});
  if (cv::has_arcs(pairs.data(), n)) return cv::make_polyline(pairs.data(), n, undo);
  return n_datast1_2(x, y, n, undo);
}

// Angle of the ray from the centre through a point, 0..2π.
double ray_angle(float cx, float cy, float x, float y) { return geo_angle(1, cx, cy, cx + 1, cy, x, y); }

// Moves the points of a marker list (not its markers and radii) by (dx, dy).
void shift_points(float* x, float* y, int n, double dx, double dy) {
  for (int k = 0; k < n; ++k) {
    if (vx_is_bevel_marker(x[k])) continue;
    if (vx_is_arc_marker(x[k])) {
      // The centre moves, the marker and the radius pair do not.
      if (k + 2 < n) {
        x[k + 2] = float(x[k + 2] + dx);
        y[k + 2] = float(y[k + 2] + dy);
      }
      k += 2;
      continue;
    }
    x[k] = float(x[k] + dx);
    y[k] = float(y[k] + dy);
  }
}

}  // namespace

extern "C" {

int n_offcha(float distance, int side, float* x, float* y, int n, int* closed, int mode) {
  if (!x || !y || n < 1) return -1;
  // Room for every corner of the chain becoming an arc.
  int cap = std::max(7884, 12 * n + 10);
  auto* ox = static_cast<float*>(utl_malloc(sizeof(float) * size_t(cap)));
  auto* oy = static_cast<float*>(utl_malloc(sizeof(float) * size_t(cap)));
  if (!ox || !oy) {
    NoMem("geo_data36");
    utl_free(ox);
    utl_free(oy);
    return -1;
  }
  int on = 0;
  if (distance != 0) {
    int c = std::fabs(x[0] - x[n - 1]) <= 0.01f && std::fabs(y[0] - y[n - 1]) <= 0.01f ? 1 : 0;
    if (closed) *closed = c;
    int corner = 1, s = side >= 0 ? 1 : -1, err = 0;
    on = cap;
    OFFSET(x, y, &n, &c, &corner, &s, &distance, ox, oy, &on, &err);
    if (err != 0 || on < 1) {
      cd_message(1, 1510);
      utl_free(ox);
      utl_free(oy);
      return -1;
    }
  } else {
    std::memcpy(ox, x, sizeof(float) * size_t(n));
    std::memcpy(oy, y, sizeof(float) * size_t(n));
    on = n;
  }
  geo_double2(ox, oy, &on);
  geo_strait(ox, oy, &on);
  int r;
  if (mode == 1) {
    n_polgeo1_2(ox, oy, on, 1, -1);
    r = -2;
  } else {
    r = one_polyline(ox, oy, on, 1);
  }
  utl_free(ox);
  utl_free(oy);
  return r;
}

int string_offset(float tolerance, int unused, float x, float y, float distance) {
  (void)unused;
  float *cx = nullptr, *cy = nullptr;
  int n = 0, closed = 1, side = 1, found = 0;
  if (n_chain(tolerance, x, y, &cx, &cy, &n, &closed, &side, &found) != 0) return -1;
  int item = -1, r = -1;
  if (!c_pikent(x, y, tolerance, &item)) {
    utl_free(cx);
    utl_free(cy);
    return -1;
  }
  if (n == 2 && n_inq_intgm(item) == GK_LINE) {
    float a, b, c, d;
    if (n_parlof(item, x, y, distance, &a, &b, &c, &d)) r = n_dataln1(a, b, c, d, 1);
  } else if (n == 5 && vx_is_arc_marker(cx[1]) && n_inq_intgm(item) == GK_ARC) {
    float nr, ccx, ccy;
    if (n_offarc(distance, item, x, y, &nr, &ccx, &ccy) == 0) {
      const float* p = n_get_geoitem(item)->pts;
      if (p[1] == 0.0f) {
        float sx, sy, ex, ey;
        int dir = geo_defarc(nr, ccx, ccy, 0, cv::kTwoPi, &sx, &sy, &ex, &ey);
        r = n_dataar1(nr, dir, ccx, ccy, sx, sy, ex, ey, 1);
      } else {
        // An open arc keeps its sweep: its ends move along their rays.
        double k = nr / p[0];
        r = n_dataar1(nr, int(p[1]), ccx, ccy, float(ccx + (p[4] - ccx) * k), float(ccy + (p[5] - ccy) * k),
                      float(ccx + (p[6] - ccx) * k), float(ccy + (p[7] - ccy) * k), 1);
      }
    }
  } else {
    r = n_offcha(distance, side, cx, cy, n, &closed, 1);
  }
  utl_free(cx);
  utl_free(cy);
  return r;
}

int string_off(float distance, float angle, int i, int side, int* closed) {
  if (closed) *closed = 0;
  if (i < 0 || i >= npgeo() || !(distance >= 0.01f) || !(std::fabs(angle) <= kMaxSlant)) return -1;
  GEOITEM* it = n_get_geoitem(i);
  double slide = angle != 0 ? std::tan(double(angle)) * distance : 0;
  if (it->intgm == GK_LINE) {
    double dx = double(it->p2x) - it->p1x, dy = double(it->p2y) - it->p1y, l = std::hypot(dx, dy);
    if (l <= 0) return -1;
    double ux = dx / l, uy = dy / l, s = side >= 0 ? 1 : -1;
    // A point on the wanted side: right of the direction of travel for side >= 0.
    float px = float((it->p1x + it->p2x) / 2.0 + uy * s), py = float((it->p1y + it->p2y) / 2.0 - ux * s);
    float a, b, c, d;
    n_parlof(i, px, py, distance, &a, &b, &c, &d);
    return n_dataln1(float(a - ux * slide), float(b - uy * slide), float(c - ux * slide), float(d - uy * slide), 1);
  }
  if (it->intgm == GK_ARC && it->pts && it->npts >= 4) {
    const float* p = it->pts;
    float r0 = p[0], cx = p[2], cy = p[3], sx = p[4], sy = p[5], ex = p[6], ey = p[7];
    int dir = p[1] > 0 ? 1 : p[1] < 0 ? -1 : 0;
    // Side >= 0 is right of the direction of travel: inside a clockwise arc
    // (and, as for it, a full circle), outside a counter-clockwise one.
    bool grow = dir > 0 ? side >= 0 : side < 0;
    float rx = grow ? sx : ex, ry = grow ? sy : ey;
    double rl = std::hypot(double(rx) - cx, double(ry) - cy);
    if (rl <= 0) return -1;
    double at = grow ? r0 + distance : r0 - distance;
    float qx = float(cx + (rx - cx) / rl * at), qy = float(cy + (ry - cy) / rl * at);
    float nr, ncx, ncy;
    if (n_offarc(distance, i, qx, qy, &nr, &ncx, &ncy) != 0) return -1;
    double as = ray_angle(cx, cy, sx, sy), ae = ray_angle(cx, cy, ex, ey);
    // The slant moves both ends back against the direction of travel.
    double turn = dir > 0 ? -angle : angle;
    as += turn;
    ae += turn;
    float a1x, a1y, a2x, a2y;
    if (dir == 0) {
      int d0 = geo_defarc(nr, ncx, ncy, as, as + cv::kTwoPi, &a1x, &a1y, &a2x, &a2y);
      return n_dataar1(nr, d0, ncx, ncy, a1x, a1y, a2x, a2y, 1);
    }
    if (dir > 0) {
      geo_defarc(nr, ncx, ncy, as, ae, &a1x, &a1y, &a2x, &a2y);
      return n_dataar1(nr, 1, ncx, ncy, a1x, a1y, a2x, a2y, 1);
    }
    // Counter-clockwise from the end to the start, reversed to stay clockwise.
    geo_defarc(nr, ncx, ncy, ae, as, &a1x, &a1y, &a2x, &a2y);
    return n_dataar1(nr, -1, ncx, ncy, a2x, a2y, a1x, a1y, 1);
  }
  if (it->intgm == GK_STRING && it->pts && it->npts >= 2) {
    float sx, sy, ex, ey;
    cv::ends(i, &sx, &sy, &ex, &ey);
    if (std::fabs(sx - ex) <= 0.01f && std::fabs(sy - ey) <= 0.01f) {
      if (closed) *closed = 1;
      return -2;
    }
    std::vector<float> xs, ys;
    cv::as_arrays(i, xs, ys);
    int n = int(xs.size()), cap = std::max(7884, 12 * n + 10), on = cap, c = 0, corner = 1, err = 0;
    int s = side >= 0 ? 1 : -1;
    std::vector<float> ox(static_cast<size_t>(cap)), oy(static_cast<size_t>(cap));
    OFFSET(xs.data(), ys.data(), &n, &c, &corner, &s, &distance, ox.data(), oy.data(), &on, &err);
    if (err != 0 || on < 2) return -1;
    geo_strait(ox.data(), oy.data(), &on);
    geo_double_a(ox.data(), oy.data(), &on);
    if (slide != 0) {
      std::vector<cv::Elem> es = cv::elements(it->pts, it->npts);
      double tx = 0, ty = 0;
      if (!es.empty()) cv::tangent_at(es[0], 0, &tx, &ty);
      shift_points(ox.data(), oy.data(), on, -tx * slide, -ty * slide);
    }
    return one_polyline(ox.data(), oy.data(), on, 1);
  }
  return -1;
}

}  // extern "C"
