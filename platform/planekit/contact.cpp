// Travel along +x to the first contact of two elements: a point against a
// segment or an arc, a segment against an arc, an arc against an arc. Every
// candidate these routines give is a pose at which the two really touch, so
// the smallest candidate over all pairs of two outlines is their first
// contact.
#include <cmath>

#include "elements.h"
#include "planekit.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
// Angular slack when a point is tested against an arc's sweep (radians).
constexpr double kSweepSlack = 1e-7;

pk::Elem make_arc(float r, int dir, float cx, float cy, float x0, float y0, float x1, float y1) {
  pk::Elem e;
  e.arc = true;
  e.r = r;
  e.dir = dir > 0 ? 1 : (dir < 0 ? -1 : 0);
  e.cx = cx;
  e.cy = cy;
  e.x0 = x0;
  e.y0 = y0;
  e.x1 = x1;
  e.y1 = y1;
  return e;
}

// Does the point at angle a about the arc's centre lie within its sweep?
bool on_sweep(const pk::Elem& e, double a) {
  if (e.dir == 0) return true;
  const double sw = pk::arc_sweep(e);
  double rel = (a - pk::arc_a0(e)) * (sw >= 0 ? 1 : -1);
  rel = std::fmod(rel, kTwoPi);
  if (rel < 0) rel += kTwoPi;
  const double s = std::fabs(sw);
  return rel <= s + kSweepSlack || rel >= kTwoPi - kSweepSlack;
}

bool on_arc(const pk::Elem& e, double x, double y) { return on_sweep(e, std::atan2(y - e.cy, x - e.cx)); }

// Keeps the smallest candidate that is not far behind.
struct Best {
  double d = 0;
  double y = 0;
  bool found = false;
  void take(double dd, double yy) {
    if (!found || dd < d) {
      d = dd;
      y = yy;
      found = true;
    }
  }
};

// The x of the segment at height y (parameter held to the segment).
double seg_x_at(double x0, double y0, double x1, double y1, double y) {
  const double dy = y1 - y0;
  if (dy == 0) return x0;
  double t = (y - y0) / dy;
  if (t < 0) t = 0;
  if (t > 1) t = 1;
  return x0 + t * (x1 - x0);
}

// Segment (moving along +x) against an arc: the tangent points of the arc
// whose tangent runs along the segment, reached on the horizontal by the
// segment's inside.
bool seg_arc(double x0, double y0, double x1, double y1, const pk::Elem& arc, double* yc, double* d) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double L = std::hypot(dx, dy);
  if (L == 0 || std::fabs(dy) < 1e-9 * L) return false;
  const double r = pk::arc_r(arc);
  if (r <= 0) return false;
  const double nx = -dy / L, ny = dx / L;
  Best best;
  for (int s = -1; s <= 1; s += 2) {
    const double px = arc.cx + s * r * nx, py = arc.cy + s * r * ny;
    if (!on_arc(arc, px, py)) continue;
    const double t = (py - y0) / dy;
    if (t < 0 || t > 1) continue;
    best.take(px - (x0 + t * dx), py);
  }
  if (!best.found) return false;
  *yc = best.y;
  *d = best.d;
  return true;
}

}  // namespace

extern "C" {

double geo_cxptsg(int side, float px, float py, float x0, float y0, float x1, float y1) {
  if (y0 == y1) {
    // A level segment is met at its nearer end.
    if (side == 1) return double(std::fmin(x0, x1)) - px;
    return double(px) - std::fmax(x0, x1);
  }
  const double xs = seg_x_at(x0, y0, x1, y1, py);
  return side == 1 ? xs - px : px - xs;
}

int geo_cxptar(int side, float px, float py, float r, int dir, float xc, float yc, float x0, float y0,
               float x1, float y1, double* d) {
  const pk::Elem e = make_arc(r, dir, xc, yc, x0, y0, x1, y1);
  const double rr = pk::arc_r(e);
  const double h = double(py) - yc;
  if (rr <= 0 || std::fabs(h) > rr) return 0;
  const double w = std::sqrt(std::fmax(0.0, rr * rr - h * h));
  Best ahead, behind;
  for (int s = -1; s <= 1; s += 2) {
    const double x = xc + s * w;
    if (!on_sweep(e, std::atan2(h, s * w))) continue;
    const double t = side == 1 ? x - px : px - x;
    if (t > -0.001)
      ahead.take(t, py);
    else if (!behind.found || t > behind.d)
      behind = Best{t, double(py), true};
  }
  if (!ahead.found && !behind.found) return 0;
  if (d) *d = ahead.found ? ahead.d : behind.d;
  return 1;
}

int geo_cxsgar(float x0, float y0, float x1, float y1, float r, int dir, float xc, float yc, float sx,
               float sy, float ex, float ey, float* cy, double* d) {
  const pk::Elem arc = make_arc(r, dir, xc, yc, sx, sy, ex, ey);
  double y = 0, t = 0;
  if (!seg_arc(x0, y0, x1, y1, arc, &y, &t)) return 0;
  if (cy) *cy = float(y);
  if (d) *d = t;
  return 1;
}

int geo_cxarar(float r1, int dir1, float xc1, float yc1, float sx1, float sy1, float ex1, float ey1,
               float r2, int dir2, float xc2, float yc2, float sx2, float sy2, float ex2, float ey2, float* cy,
               double* d) {
  const pk::Elem a = make_arc(r1, dir1, xc1, yc1, sx1, sy1, ex1, ey1);
  const pk::Elem b = make_arc(r2, dir2, xc2, yc2, sx2, sy2, ex2, ey2);
  const double ra = pk::arc_r(a), rb = pk::arc_r(b);
  if (ra <= 0 || rb <= 0) return 0;
  const double h = b.cy - a.cy;
  Best best;
  // Centres at distance ra + rb (outside each other) or |ra - rb| (one
  // inside the other) after the travel t.
  const double R[2] = {ra + rb, std::fabs(ra - rb)};
  for (int k = 0; k < 2; ++k) {
    if (R[k] <= 0 || std::fabs(h) > R[k]) continue;
    const double w = std::sqrt(std::fmax(0.0, R[k] * R[k] - h * h));
    for (int s = -1; s <= 1; s += 2) {
      const double t = b.cx - a.cx + s * w;
      const double ax = a.cx + t;
      const double ux = (b.cx - ax) / R[k], uy = h / R[k];
      // The touching point on a's circle, along the centre line (for the
      // inside case away from the larger circle's centre).
      double px, py;
      if (k == 0 || ra >= rb) {
        px = ax + ra * ux;
        py = a.cy + ra * uy;
      } else {
        px = ax - ra * ux;
        py = a.cy - ra * uy;
      }
      if (!on_sweep(a, std::atan2(py - a.cy, px - ax))) continue;
      if (!on_arc(b, px, py)) continue;
      best.take(t, py);
    }
  }
  if (!best.found) return 0;
  if (cy) *cy = float(best.y);
  if (d) *d = best.d;
  return 1;
}

}  // extern "C"
