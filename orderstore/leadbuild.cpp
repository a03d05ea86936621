// The built-in lead builders: the points of a lead of kinds 1 to 17 (but 7,
// 8, 9 and 13, which the cutting-path module builds from a point the user
// indicates) at a contour point, from the parameters of the selected
// descriptor.
#include <cmath>

#include "basekit.h"
#include "corekit.h"
#include "leads.h"
#include "planekit.h"

namespace {

// Parameter k of the lead being built (lead-in when side is 1).
float param(int side, int k, float size) { return side == 1 ? cut_get_cutin(k, size) : cut_get_cutout(k, size); }

// A null count is allowed here, so the single-piece builders can run without one.
void set_count(int* count, int n) {
  if (count) *count = n;
}

// A straight lead at the angle and length: 2 points, or count 0 and the
// message when it cannot be placed.
bool straight(int d, int side, int c, float x, float y, float dx, float dy, float angle, float length, float* xs,
              float* ys, int* count, int* error) {
  // The point is computed before anything is stored, so a refusal leaves xs and ys untouched and
  // only count 0, the message and the optional error tell the caller.
  float px = x, py = y;
  int err = 0;
  geo_appstr(side, x, y, dx, dy, angle, length, d, c, nullptr, nullptr, &px, &py, &err);
  if (err) {
    set_count(count, 0);
    if (error) *error = err;
    cdf_message_movable(1, 11112);
    return false;
  }
  xs[0] = x;
  ys[0] = y;
  xs[1] = px;
  ys[1] = py;
  set_count(count, 2);
  return true;
}

// A piece square to the contour after point k - 1 (kinds 12 and 14).
void square_piece(int d, int c, float dx, float dy, float len, float* xs, float* ys, int* count) {
  // The piece starts at the last record stored, so count must be non-null and at least 1, and the
  // arrays need one more free place.
  int k = *count;
  float ex = xs[k - 1], ey = ys[k - 1];
  // A zero c puts the piece on the opposite side. With direction (1, 0), d 1 and len 5 the end is
  // (ex, ey + 5) when c is not 0 and (ex, ey - 5) when it is.
  if (c != 0) {
    xs[k] = ex + len * (-dy * float(d));
    ys[k] = ey + len * (dx * float(d));
  } else {
    xs[k] = ex + len * (dy * float(d));
    ys[k] = ey + len * (-dx * float(d));
  }
  *count = k + 1;
}

// The arc lead of kinds 4, 12 and 15: 5 records, 9 when the contour records
// begin with an arc opening; false when it is refused.
bool arc(int d, int side, int c, float x, float y, float dx, float dy, const float* segx, const float* segy,
         int silent, int* error, float* xs, float* ys, int* count, float size) {
  float r = param(side, 0, size), len = param(side, 1, size);
  // Error and count are cleared first, so every refusal below leaves an empty lead, and kinds 12
  // and 15 stop there without adding their last piece.
  if (error) *error = 0;
  set_count(count, 0);
  // Contour records that are given must number at least three. When record 1 is an arc marker, x2
  // is that arc's radius: for a lead radius of 5, an arc of 5 is refused and one of 5.02 passes.
  float x0 = segx ? segx[0] : 0, x1 = segx ? segx[1] : 0, x2 = segx ? segx[2] : 0;
  float y1 = segy ? segy[1] : 0, y2 = segy ? segy[2] : 0;
  // A hole's arc no larger than the lead's radius, or a lead too short.
  if ((vx_is_arc_marker(x1) && !(x2 - 0.01f > r) && c > 0) || len < 0.1f) {
    if (error) *error = 1;
    if (!silent) {
      // The message number depends on the side: 11033 for a lead-in, 11034 for a lead-out.
      krn_cd_message(1, 11034 - (side == 1 ? 1 : 0));
      krn_cd_message(1, 11035);
    }
    return false;
  }
  int dir = 0, err = 0;
  float cx = 0, cy = 0, ex = 0, ey = 0;
  geo_apparc(side, x, y, dx, dy, r, len, d, c, &dir, &cx, &cy, &ex, &ey, &err);
  if (err) {
    if (error) *error = err;
    if (!silent) krn_cd_message(1, 11034 - (side == 1 ? 1 : 0));
    return false;
  }
  // An arc takes four records after its start point: the marker, radius with direction, centre and
  // end. The end comes last because kinds 12 and 15 continue from the last record.
  const float pts[5][2] = {{x, y}, {FLARC, 0}, {r, float(dir)}, {cx, cy}, {ex, ey}};
  for (int k = 0; k < 5; ++k) {
    xs[k] = pts[k][0];
    ys[k] = pts[k][1];
  }
  int n = 5;
  // A contour that itself opens with an arc gets a second arc of half the radius in the same
  // direction, with contour records 1 and 2 as its centre and end. The arrays therefore need 9
  // places, and 10 for kinds 12 and 15.
  if (vx_is_arc_marker(x0)) {
    const float more[4][2] = {{FLARC, 0}, {r / 2, float(dir)}, {x1, y1}, {x2, y2}};
    for (int k = 0; k < 4; ++k) {
      xs[n + k] = more[k][0];
      ys[n + k] = more[k][1];
    }
    n = 9;
  }
  set_count(count, n);
  return true;
}

}  // namespace

extern "C" {

void cut_piO01(float x, float y, float* xs, float* ys, int* count) {
  xs[0] = x;
  ys[0] = y;
  set_count(count, 1);
}

// The angle is fixed at 90 and parameter 0 is the length. There is no error output, so a failed
// placement shows only as count 0 and the message.
void cut_piO02(int d, int side, int c, float x, float y, float dx, float dy, float* xs, float* ys, int* count,
               float size) {
  straight(d, side, c, x, y, dx, dy, 90, param(side, 0, size), xs, ys, count, nullptr);
}

void cut_piO03(int d, int side, int c, float x, float y, float dx, float dy, const float*, const float*, int* error,
               float* xs, float* ys, int* count, float size) {
  // The helper writes error only on failure, so it has to be cleared here for a good lead to
  // report 0.
  if (error) *error = 0;
  straight(d, side, c, x, y, dx, dy, param(side, 0, size), param(side, 1, size), xs, ys, count, error);
}

void cut_piO04(int d, int side, int c, float x, float y, float dx, float dy, const float* segx, const float* segy,
               int silent, int* error, float* xs, float* ys, int* count, float size) {
  arc(d, side, c, x, y, dx, dy, segx, segy, silent, error, xs, ys, count, size);
}

void cut_piO05(int, int side, float x, float y, float dx, float dy, float* xs, float* ys, int* count, float size) {
  float p0 = param(side, 0, size);
  xs[0] = x;
  ys[0] = y;
  if (p0 > 0) {
    // The lead lies along the contour direction, behind the point for a lead-in and ahead of it
    // for a lead-out. With x 100, direction (1, 0) and length 10 the second point is at 90 or 110.
    // A length of zero or less leaves the contour point alone.
    float s = side == 1 ? -p0 : p0;
    xs[1] = x + s * dx;
    ys[1] = y + s * dy;
    set_count(count, 2);
  } else {
    set_count(count, 1);
  }
}

void cut_piO06(int d, int side, int c, float x, float y, float dx, float dy, float* xs, float* ys, int* count,
               float size) {
  cut_piO02(d, side, c, x, y, dx, dy, xs, ys, count, size);
}

void cut_piO10(int d, int side, int c, float x, float y, float dx, float dy, float* xs, float* ys, int* count,
               float size) {
  if (!straight(d, side, c, x, y, dx, dy, 90, param(side, 0, size), xs, ys, count, nullptr)) return;
  // The second piece runs along the contour direction from the end of the square piece, backwards
  // for a lead-in and forwards for a lead-out.
  float e = side == 1 ? -param(side, 1, size) : param(side, 1, size);
  xs[2] = xs[1] + dx * e;
  ys[2] = ys[1] + dy * e;
  set_count(count, 3);
}

void cut_piO11(int d, int side, int c, float x, float y, float dx, float dy, const float*, const float*, int* error,
               float* xs, float* ys, int* count, float size) {
  if (error) *error = 0;
  if (!straight(d, side, c, x, y, dx, dy, param(side, 0, size), param(side, 1, size), xs, ys, count, error)) return;
  // Parameters 0 and 1 are already used as angle and length, so the piece along the contour takes
  // parameter 2, with the same signs as kind 10.
  float e = side == 1 ? -param(side, 2, size) : param(side, 2, size);
  xs[2] = xs[1] + dx * e;
  ys[2] = ys[1] + dy * e;
  set_count(count, 3);
}

void cut_piO12(int d, int side, int c, float x, float y, float dx, float dy, const float* segx, const float* segy,
               int silent, int* error, float* xs, float* ys, int* count, float size) {
  if (!arc(d, side, c, x, y, dx, dy, segx, segy, silent, error, xs, ys, count, size)) return;
  // The arc ends in its last record whether it took 5 or 9, so the square piece becomes record 6
  // or 10. It reads count directly, which must not be null.
  square_piece(d, c, dx, dy, param(side, 2, size), xs, ys, count);
}

void cut_piO14(int d, int side, int c, float x, float y, float dx, float dy, const float*, const float*, int* error,
               float* xs, float* ys, int* count, float size) {
  if (error) *error = 0;
  if (!straight(d, side, c, x, y, dx, dy, param(side, 0, size), param(side, 1, size), xs, ys, count, error)) return;
  square_piece(d, c, dx, dy, param(side, 2, size), xs, ys, count);
}

void cut_piO15(int d, int side, int c, float x, float y, float dx, float dy, const float* segx, const float* segy,
               int silent, int* error, float* xs, float* ys, int* count, float size) {
  if (!arc(d, side, c, x, y, dx, dy, segx, segy, silent, error, xs, ys, count, size)) return;
  int k = *count;
  // The value is subtracted below, so the piece runs opposite to that of kinds 10 and 11: with
  // parameter 2 at 4 and direction (1, 0), a lead-in ends 4 beyond the arc's end in x and a
  // lead-out 4 before it.
  float e = side == 1 ? -param(side, 2, size) : param(side, 2, size);
  xs[k] = xs[k - 1] - dx * e;
  ys[k] = ys[k - 1] - dy * e;
  set_count(count, k + 1);
}

void cut_piO16(int d, int side, int c, float x, float y, float dx, float dy, float* xs, float* ys, int* count,
               float size) {
  const float a = param(side, 0, size), l = param(side, 1, size);
  // Chooses the side of the contour: s takes the normal (dy, -dx), otherwise (-dy, dx) is used.
  // The turn changes sign with it, so both sides give mirrored leads.
  const bool s = (c != 0 && d == -1) || (c == 0 && d == 1);
  float turn;
  if (!s) {
    dy = -dy;
    turn = side == 1 ? a - 90 : 90 - a;
  } else {
    dx = -dx;
    turn = side == 1 ? 90 - a : a - 90;
  }
  double ddx = dy * l, ddy = dx * l;
  double px = x + ddx, py = y + ddy;
  if (!(turn > 85 && turn < 95)) {
    // The factor turns degrees into radians, and a positive turn is clockwise with y upward. For a
    // lead-in with direction (1, 0), s false and angle 60, turn is -30 and the end lies at (x -
    // 0.5 l, y + 0.866 l).
    double t = turn * 0.01745329277777778;
    px = x + std::cos(t) * ddx + std::sin(t) * ddy;
    py = y + std::cos(t) * ddy - std::sin(t) * ddx;
  }
  xs[0] = x;
  ys[0] = y;
  xs[1] = float(px);
  ys[1] = float(py);
  set_count(count, 2);
}

void cut_piO17(int d, int side, int c, float x, float y, float dx, float dy, float* xs, float* ys, int* count,
               float size) {
  // The shape is that of kind 10, which reads parameters 0 and 1 only; a gap held in parameter 2
  // does not move these points.
  cut_piO10(d, side, c, x, y, dx, dy, xs, ys, count, size);
}

void au_appdir(float xc, float yc, float, float angle, float* x, float* y, int* flag) {
  // geo_rotapt turns clockwise: by -angle counter-clockwise.
  if (x && y) geo_rotapt(xc, yc, std::sin(angle), std::cos(angle), x, y);
  // The point is turned in place about the centre, by an angle in radians. The flag is set to 0
  // even when a null coordinate pointer means nothing was turned.
  if (flag) *flag = 0;
}

}  // extern "C"
