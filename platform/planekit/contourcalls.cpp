// Calls over the plane kernel for the contour editing of the drawing
// module: crossings of a line with a list together with the element each
// lies on, containment of one closed outline in another, points of a list
// inside an outline, the outline of a text and a mirrored angle.
#include <cmath>
#include <cstdlib>

#include "planekit.h"

namespace {

// A pair that is no plain point: the arc marker, the bevel markers.
bool marker_value(float v) { return std::fabs(v) >= 1e24f; }

}  // namespace

int geo_xastst(float tol, float x1, float y1, float x2, float y2, const float* xs, const float* ys, int n,
               float** x, float** y, float** t1, float** t2, int** seg) {
  if (seg) *seg = nullptr;
  const int count = geo_xlnst(tol, x1, y1, x2, y2, xs, ys, n, x, y, t1, t2);
  if (count <= 0 || !seg) return count;
  int* k = static_cast<int*>(std::malloc(sizeof(int) * size_t(count)));
  if (!k) {
    std::free(*x), std::free(*y), std::free(*t1), std::free(*t2);
    *x = *y = *t1 = *t2 = nullptr;
    return 0;
  }
  for (int c = 0; c < count; ++c) {
    int s = -1;
    float t = 0, fx = 0, fy = 0;
    geo_closst_2(xs, ys, n, (*x)[c], (*y)[c], &s, &t, &fx, &fy);
    k[c] = s + 1;
  }
  *seg = k;
  return count;
}

int n_insideP(const float* xs1, const float* ys1, int n1, const float* xs2, const float* ys2, int n2) {
  if (n1 < 3 || n2 < 1) return 0;
  // A point of the second outline that is no marker decides once the two
  // boundaries are known not to meet.
  int probe = -1;
  for (int k = 0; k < n2; ++k)
    if (!marker_value(xs2[k]) && !marker_value(ys2[k])) {
      probe = k;
      break;
    }
  if (probe < 0 || !geo_inpoly2(xs2[probe], ys2[probe], xs1, ys1, n1)) return 0;
  if (n2 < 3) return 1;
  RealPoint* a = static_cast<RealPoint*>(std::malloc(sizeof(RealPoint) * size_t(n1)));
  RealPoint* b = static_cast<RealPoint*>(std::malloc(sizeof(RealPoint) * size_t(n2)));
  int answer = 0;
  if (a && b) {
    for (int k = 0; k < n1; ++k) a[k] = RealPoint{xs1[k], ys1[k]};
    for (int k = 0; k < n2; ++k) b[k] = RealPoint{xs2[k], ys2[k]};
    answer = geo_touchP(a, n1, b, n2) == -1 ? 1 : 0;
  }
  std::free(a);
  std::free(b);
  return answer;
}

int geo_instrp(const float* xs, const float* ys, int n, const float* px, const float* py, int np) {
  if (n < 3 || np < 1) return 0;
  int tested = 0;
  for (int k = 0; k < np; ++k) {
    if (marker_value(px[k]) || marker_value(py[k])) {
      // An arc marker is followed by its (radius, direction) pair.
      if (std::fabs(px[k]) > 0.9e25f && std::fabs(px[k]) < 1.1e25f) ++k;
      continue;
    }
    if (!geo_inpoly2(px[k], py[k], xs, ys, n)) return 0;
    ++tested;
  }
  return tested > 0 ? 1 : 0;
}

void geo_rectan(float x, float y, float height, float length, float angle, float* xs, float* ys) {
  const double c = std::cos(double(angle)), s = std::sin(double(angle));
  const double ux = length * c, uy = length * s, vx = -height * s, vy = height * c;
  xs[0] = x, ys[0] = y;
  xs[1] = float(x + ux), ys[1] = float(y + uy);
  xs[2] = float(x + ux + vx), ys[2] = float(y + uy + vy);
  xs[3] = float(x + vx), ys[3] = float(y + vy);
  xs[4] = x, ys[4] = y;
}

double geo_get_mir_ang(float x1, float y1, float x2, float y2, double angle) {
  const double line = std::atan2(double(y2) - y1, double(x2) - x1);
  double a = 2 * line - angle;
  const double two_pi = 2 * 3.14159265358979323846;
  a = std::fmod(a, two_pi);
  if (a < 0) a += two_pi;
  return a;
}
