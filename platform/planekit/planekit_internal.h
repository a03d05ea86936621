#pragma once
#include <cmath>
#include <vector>

#include "planekit.h"

namespace pk_mem {
extern PkMalloc g_malloc;
extern PkRealloc g_realloc;
extern PkFree g_free;
}  // namespace pk_mem

namespace pk {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

inline bool is_arc(float x) { return vx_is_arc_marker(x) != 0; }
inline bool is_bevel(float x) { return vx_is_bevel_marker(x) != 0; }
inline bool is_marker(float x) { return is_arc(x) || is_bevel(x); }
inline int sense(double d) { return d > 0 ? 1 : (d < 0 ? -1 : 0); }

// Angle of (x, y) brought into [0, 2π).
inline double norm_angle(double a) {
  a = std::fmod(a, kTwoPi);
  if (a < 0) a += kTwoPi;
  if (a >= kTwoPi) a -= kTwoPi;
  return a;
}

// Swept angle in [0, 2π) from direction a1 to direction a2, ccw for dir >= 0.
inline double sweep(double a1, double a2, int dir) {
  return dir >= 0 ? norm_angle(a2 - a1) : norm_angle(a1 - a2);
}

// One element of a marker list: a segment from (x0, y0) to (x1, y1), or an
// arc (dir +1/-1/0) about (cx, cy) with radius r. first/last are the pair
// indices of the element's start point and end point.
struct Elem {
  bool arc = false;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double cx = 0, cy = 0, r = 0;
  int dir = 0;
  int first = 0, last = 0;
};

// Reads a pair list (x at xs[i*stride], y at ys[i*stride]) into its points
// and elements. Bevel markers are skipped; an arc whose pairs run past the
// end is dropped. Points holds the plain points in order (arc ends included).
struct Chain {
  std::vector<Elem> elems;
  int npoints = 0;
};
Chain read_chain(const float* xs, const float* ys, int stride, int n);

// Box helpers on doubles.
struct Box {
  double xmin = 1e25, ymin = 1e25, xmax = -1e25, ymax = -1e25;
  void add(double x, double y) {
    if (x < xmin) xmin = x;
    if (x > xmax) xmax = x;
    if (y < ymin) ymin = y;
    if (y > ymax) ymax = y;
  }
  bool empty() const { return xmin > xmax; }
};
void box_arc(Box& b, double cx, double cy, double r, int dir, double sx, double sy, double ex,
             double ey);

}  // namespace pk
