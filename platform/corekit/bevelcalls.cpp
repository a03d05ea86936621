// The core's bevel calls: element offsets, corner measures, tangent circles
// and the bevel run's shared state.
#include "bevelcalls.h"

#include <cmath>
#include <vector>

#include "planekit.h"

namespace {

// Offsets segments, arcs and point strings, measures the angle and bisector at a corner, finds
// circles touching two others, and keeps the state of a bevel run. The geometry calls work on
// their arguments: normal_line settles which side is left, and cross_lines joins neighbouring
// offset segments. The run calls share one BevRun for the whole process, so a value set by one
// caller is what the next one reads until it is set again or bev_run_reset clears the counts and
// flag.
constexpr double kPi = 3.14159265358979323846;

struct BevRun {
  GEOMETRY saved{};
  int contours = 0, done = 0, undo = 0, flag = 0;
};
// Built on the first call and kept at one address, so the pointer from get_bev_params stays valid.
BevRun& run() {
  static BevRun r;
  return r;
}

// Treats both as endless lines, since offset segments may stop short of each other. Parallel lines
// answer false and leave x and y unset.
bool cross_lines(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy, double* x,
                 double* y) {
  const double rx = bx - ax, ry = by - ay, sx = dx - cx, sy = dy - cy;
  const double den = rx * sy - ry * sx;
  if (std::fabs(den) < 1e-12) return false;
  // t may lie outside 0..1: (0,0)-(2,0) and (3,-1)-(3,1) give 1.5, hence the crossing (3,0).
  const double t = ((cx - ax) * sy - (cy - ay) * sx) / den;
  *x = ax + rx * t;
  *y = ay + ry * t;
  return true;
}

}  // namespace

extern "C" {

// A quarter turn to the left: direction (1,0) gives normal (0,1).
void normal_line(float x1, float y1, float x2, float y2, float* nx, float* ny) {
  float ux = 0, uy = 0;
  geo_vector(x1, y1, x2, y2, &ux, &uy);
  if (nx) *nx = -uy;
  if (ny) *ny = ux;
}

// The sign of d is dropped and side 0 counts as +1. *count is read for kind 4 alone, and stays
// unchanged on -1. For an arc, ox and oy must not be the input arrays, which are still read after
// the first writes.
int segm_off1(float d, int side, int kind, const float* x, const float* y, float* ox, float* oy, int* count) {
  const double dist = std::fabs(d);
  const int s = side >= 0 ? 1 : -1;
  if (kind == 2) {
    float nx, ny;
    normal_line(x[0], y[0], x[1], y[1], &nx, &ny);
    for (int k = 0; k < 2; ++k) {
      ox[k] = float(x[k] + s * dist * nx);
      oy[k] = float(y[k] + s * dist * ny);
    }
    *count = 2;
    return 0;
  }
  if (kind == 3) {
    // Radius 5 with distance 2 and side -1 gives 3; with distance 5 nothing is left and the centre
    // is returned.
    const double r = std::fabs(x[1]), nr = r + s * dist;
    const double cx = x[2], cy = y[2];
    if (nr <= 0.0001) {
      ox[0] = float(cx);
      oy[0] = float(cy);
      *count = 1;
      return 1;
    }
    // Slides a point along its ray from the centre to the new radius: (3,4) about (0,0) with nr 10
    // becomes (6,8). A point on the centre has no ray and is put to its right.
    auto moved = [&](float px, float py, float* qx, float* qy) {
      const double l = std::hypot(px - cx, py - cy);
      *qx = float(l > 0 ? cx + (px - cx) * nr / l : cx + nr);
      *qy = float(l > 0 ? cy + (py - cy) * nr / l : cy);
    };
    moved(x[0], y[0], &ox[0], &oy[0]);
    ox[1] = FLARC;
    oy[1] = 0;
    ox[2] = float(nr);
    oy[2] = y[1];
    ox[3] = float(cx);
    oy[3] = float(cy);
    moved(x[3], y[3], &ox[4], &oy[4]);
    if (y[1] == 0) {  // a full circle keeps its end on its start
      ox[4] = ox[0];
      oy[4] = oy[0];
    }
    *count = 5;
    return 0;
  }
  if (kind == 4) {
    const int n = *count;
    if (n < 2) return -1;
    std::vector<double> sx, sy, ex, ey;  // offset segments
    for (int k = 0; k + 1 < n; ++k) {
      float nx, ny;
      normal_line(x[k], y[k], x[k + 1], y[k + 1], &nx, &ny);
      // Repeated points have no direction and are skipped.
      if (nx == 0 && ny == 0) continue;
      sx.push_back(x[k] + s * dist * nx);
      sy.push_back(y[k] + s * dist * ny);
      ex.push_back(x[k + 1] + s * dist * nx);
      ey.push_back(y[k + 1] + s * dist * ny);
    }
    if (sx.empty()) return -1;
    // One point at each end and at most two per joint make no more than 2 * (n - 1) entries.
    int m = 0;
    ox[m] = float(sx[0]);
    oy[m++] = float(sy[0]);
    for (size_t k = 0; k + 1 < sx.size(); ++k) {
      double px, py;
      const double turn = (ex[k] - sx[k]) * (ey[k + 1] - sy[k + 1]) - (ey[k] - sy[k]) * (ex[k + 1] - sx[k + 1]);
      const double along = (ex[k] - sx[k]) * (ex[k + 1] - sx[k + 1]) + (ey[k] - sy[k]) * (ey[k + 1] - sy[k + 1]);
      if (along > 0 && std::fabs(turn) > 1e-9 &&
          cross_lines(sx[k], sy[k], ex[k], ey[k], sx[k + 1], sy[k + 1], ex[k + 1], ey[k + 1], &px, &py)) {
        ox[m] = float(px);
        oy[m++] = float(py);
      } else {
        ox[m] = float(ex[k]);
        oy[m++] = float(ey[k]);
        // Ends that meet within 1e-6 are stored once.
        if (std::hypot(ex[k] - sx[k + 1], ey[k] - sy[k + 1]) > 1e-6) {
          ox[m] = float(sx[k + 1]);
          oy[m++] = float(sy[k + 1]);
        }
      }
    }
    ox[m] = float(ex.back());
    oy[m++] = float(ey.back());
    *count = m;
    return 0;
  }
  return -1;
}

// Turns counterclockwise from the onward ray to the backward one: (0,0), (1,0), (1,1) gives π -
// π/2 = π/2.
double angle_s(float x1, float y1, float x2, float y2, float x3, float y3) {
  const double back = std::atan2(y1 - y2, x1 - x2), on = std::atan2(y3 - y2, x3 - x2);
  double a = back - on;
  while (a < 0) a += 2 * kPi;
  while (a >= 2 * kPi) a -= 2 * kPi;
  return a;
}

void mid_line(float x1, float y1, float x2, float y2, float x3, float y3, float* ux, float* uy) {
  const double on = std::atan2(y3 - y2, x3 - x2);
  const double m = on + angle_s(x1, y1, x2, y2, x3, y3) / 2;
  if (ux) *ux = float(std::cos(m));
  if (uy) *uy = float(std::sin(m));
}

int tanarar(float r, float cx1, float cy1, float r1, float cx2, float cy2, float r2, float* cx, float* cy) {
  int n = 0;
  for (int a = -1; a <= 1; a += 2)
    for (int b = -1; b <= 1; b += 2) {
      // The centre lies at r1 + r for outside contact and r1 - r for inside: r1 5 and r 2 give 7
      // and 3. Four sign pairs with two crossings each make the eight.
      const float ra = r1 + a * r, rb = r2 + b * r;
      if (ra <= 0 || rb <= 0) continue;
      float px[2], py[2];
      const int k = geo_circir(cx1, cy1, ra, cx2, cy2, rb, 0.0001f, px, py);
      for (int j = 0; j < k && n < 8; ++j) {
        cx[n] = px[j];
        cy[n++] = py[j];
      }
    }
  return n;
}

void n_strait_bev_string(float* x, float* y, int* n) {
  for (int k = 0; k < *n; ++k)
    if (vx_is_arc_marker(x[k])) return;  // arcs stay exact
  geo_strait(x, y, n);
}

GEOMETRY* get_bev_params(void) { return &run().saved; }
void set_bev_params(int contours, int done) {
  run().contours = contours;
  run().done = done;
}
void get_bev_counts(int* contours, int* done) {
  if (contours) *contours = run().contours;
  if (done) *done = run().done;
}
void set_bev_nfull(int done) { run().done = done; }
int get_undo_bev(void) { return run().undo; }
void set_undo_bev(int n) { run().undo = n < 0 ? 0 : n; }
int get_bevel_flag(void) { return run().flag; }
void set_bevel_flag(int on) { run().flag = on ? 1 : 0; }
void bev_run_reset(void) {
  BevRun& r = run();
  r.contours = r.done = r.undo = r.flag = 0;
}

}  // extern "C"
