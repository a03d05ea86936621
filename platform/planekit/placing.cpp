// Placing part points on the plate, and the leads of plate and tube contours.
#include <cmath>

#include "planekit.h"

extern "C" {

void geo_coordin(float x0, float y0, float sn, float cs, int mirror, float* x, float* y) {
  if (!x || !y) return;
  double px = *x, py = mirror ? -double(*y) : double(*y);
  *x = float(x0 + px * cs - py * sn);
  *y = float(y0 + px * sn + py * cs);
}

}  // extern "C"

namespace {

// A lead as a marker list under construction.
struct Lead {
  float* x;
  float* y;
  int n = 0;
  void point(double px, double py) {
    x[n] = float(px);
    y[n] = float(py);
    ++n;
  }
  // An arc from the last point to (ex, ey) about (cx, cy).
  void arc(double r, int dir, double cx, double cy, double ex, double ey) {
    point(1e25, 0);
    x[n] = float(r);
    y[n] = float(dir);
    ++n;
    point(cx, cy);
    point(ex, ey);
  }
};

// The tube form: inside the contour, kinds 2 and 3 a quarter arc. Worked in
// floats, as the tube conversion expects its points.
void tube_lead(float* ox, float* oy, int* on, float length, int o, float x, float y, float dx, float dy, int kind,
               int side) {
  const double len = std::hypot(double(dx), double(dy));
  const float ux = float(dx / len), uy = float(dy / len);
  const float dir = o < 0 ? -1.0f : 1.0f;
  const float nx = -uy * dir, ny = ux * dir;  // inside normal
  if (kind == 2 || kind == 3) {
    const float cx = x + length * nx, cy = y + length * ny;
    const float far_x = side == 1 ? cx - length * ux : cx + length * ux;
    const float far_y = side == 1 ? cy - length * uy : cy + length * uy;
    const float sx = side == 1 ? far_x : x, sy = side == 1 ? far_y : y;
    const float ex = side == 1 ? x : far_x, ey = side == 1 ? y : far_y;
    const float px[5] = {sx, 1e25f, length, cx, ex}, py[5] = {sy, 0, dir, cy, ey};
    for (int k = 0; k < 5; ++k) {
      ox[k] = px[k];
      oy[k] = py[k];
    }
    *on = 5;
    return;
  }
  const float fx = x + length * nx, fy = y + length * ny;
  ox[0] = side == 1 ? fx : x;
  oy[0] = side == 1 ? fy : y;
  ox[1] = side == 1 ? x : fx;
  oy[1] = side == 1 ? y : fy;
  *on = 2;
}

// The plate form; n is the unit normal towards the lead's side, dir the
// turning sense of its arcs.
void plate_lead(Lead& l, double len, double x, double y, double ux, double uy, double nx, double ny, int dir,
                int kind, int side) {
  const bool in = side == 1;
  switch (kind) {
    case GEO_LEAD_LINE_ARC: {
      const double r = len / 2;
      const double cx = x + r * nx, cy = y + r * ny;
      if (in) {
        const double qx = cx - r * ux, qy = cy - r * uy;
        l.point(qx + (len - r) * nx, qy + (len - r) * ny);
        l.point(qx, qy);
        l.arc(r, dir, cx, cy, x, y);
      } else {
        const double qx = cx + r * ux, qy = cy + r * uy;
        l.point(x, y);
        l.arc(r, dir, cx, cy, qx, qy);
        l.point(qx + (len - r) * nx, qy + (len - r) * ny);
      }
      return;
    }
    case GEO_LEAD_ARC: {
      const double cx = x + len * nx, cy = y + len * ny;
      if (in) {
        l.point(cx - len * ux, cy - len * uy);
        l.arc(len, dir, cx, cy, x, y);
      } else {
        l.point(x, y);
        l.arc(len, dir, cx, cy, cx + len * ux, cy + len * uy);
      }
      return;
    }
    case GEO_LEAD_HALF_ARC: {
      const double r = len / 2;
      const double cx = x + r * nx, cy = y + r * ny;
      if (in) {
        l.point(x + len * nx, y + len * ny);
        l.arc(r, dir, cx, cy, x, y);
      } else {
        l.point(x, y);
        l.arc(r, dir, cx, cy, x + len * nx, y + len * ny);
      }
      return;
    }
    case GEO_LEAD_CORNER:
      if (in) {
        l.point(x - len * ux, y - len * uy);
        l.point(x, y);
      } else {
        l.point(x, y);
        l.point(x + len * ux, y + len * uy);
      }
      return;
    default:
      if (in) {
        l.point(x + len * nx, y + len * ny);
        l.point(x, y);
      } else {
        l.point(x, y);
        l.point(x + len * nx, y + len * ny);
      }
      return;
  }
}

}  // namespace

extern "C" {

int add_inout(float length, int o, float x, float y, float dx, float dy, const float*, const float*, int, int kind,
              int side, int flag, float* ox, float* oy, int* on) {
  const double len = std::hypot(double(dx), double(dy));
  if (!(length > 0) || len == 0 || !ox || !oy || !on) return -1;
  if (flag == GEO_LEAD_TUBE) {
    tube_lead(ox, oy, on, length, o, x, y, dx, dy, kind, side);
    return 0;
  }
  const double ux = dx / len, uy = dy / len;
  Lead l{ox, oy};
  {
    const int sign = (o < 0 ? -1 : 1) * (flag ? -1 : 1);
    const bool right = sign > 0;
    // The right-hand normal of (ux, uy) is (uy, -ux).
    const double nx = right ? uy : -uy, ny = right ? -ux : ux;
    plate_lead(l, length, x, y, ux, uy, nx, ny, right ? -1 : 1, kind, side);
  }
  *on = l.n;
  return 0;
}

}  // extern "C"
