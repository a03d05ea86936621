#pragma once
#include <cmath>
#include <vector>

#include "bigmem.h"
#include "elements.h"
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
  if (!(std::fabs(a) < kTwoPi)) a = std::fmod(a, kTwoPi);  // fmod leaves a smaller angle as it is
  if (a < 0) a += kTwoPi;
  if (a >= kTwoPi) a -= kTwoPi;
  return a;
}

// Swept angle in [0, 2π) from direction a1 to direction a2, ccw for dir >= 0.
inline double sweep(double a1, double a2, int dir) {
  return dir >= 0 ? norm_angle(a2 - a1) : norm_angle(a1 - a2);
}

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

// Nearest point of an element to p: distance, foot (on the element), and the
// parameter of the perpendicular foot (for a segment its projection on the
// line, for an arc the radial projection's angle over the sweep; below 0
// before the start, above 1 after the end). out: 1 when the perpendicular
// foot lies farther than tol beyond an end.
struct Near {
  double d = 0;
  P2 foot;
  double t = 0;
  int out = 0;
};
Near elem_near(const Elem& e, P2 p, double tol);
// The parameter of a point of the element's line or circle (see elem_near).
double elem_param(const Elem& e, P2 p);

// Intersections of two elements: up to two points with parameters on each,
// accepting points within tol beyond the elements' ends. Overlapping
// collinear segments or arcs of one circle give the ends of the overlap.
struct Hit {
  P2 p;
  double t1 = 0, t2 = 0;
};
int elem_cross(const Elem& a, const Elem& b, double tol, Hit out[2]);
// An element's length and, for an arc, its start angle and sweep, worked out
// once for many crossing questions; elem_cross answers the same with them.
struct Measures {
  double len = 0, sweep = 0, a0 = 0;
};
Measures elem_measures(const Elem& e);
int elem_cross(const Elem& a, const Measures& ma, const Elem& b, const Measures& mb, double tol, Hit out[2]);

// Current tolerance code (1, 2, 3) and the point-merge distance it stands for.
int kodtol();
void set_kodtol(int code);
double merge_tol();

inline Elem make_seg(double x0, double y0, double x1, double y1) {
  Elem e;
  e.x0 = x0;
  e.y0 = y0;
  e.x1 = x1;
  e.y1 = y1;
  return e;
}
inline Elem make_arc(double r, int dir, double cx, double cy, double sx, double sy, double ex,
                     double ey) {
  Elem e = make_seg(sx, sy, ex, ey);
  e.arc = true;
  e.r = std::fabs(r);
  e.dir = dir > 0 ? 1 : (dir < 0 ? -1 : 0);
  e.cx = cx;
  e.cy = cy;
  return e;
}

// A sharp corner that turns by more than 120 degrees (turn, radians) is cut
// off square at the distance d beyond its vertex: the square side runs from
// each moved side's end on along that side by this much (d tan(turn / 4)),
// where the line square to the corner's bisector at d from the vertex meets
// it.
inline double square_cut_run(double d, double turn) { return d * std::tan(std::fabs(turn) / 4); }

// Where the line through a along ta meets the line through b along tb;
// false when they are (nearly) parallel.
inline bool line_meet(P2 a, P2 ta, P2 b, P2 tb, P2* m) {
  const double den = cross(ta, tb);
  if (std::fabs(den) < 1e-12) return false;
  *m = a + ta * (cross(b - a, tb) / den);
  return true;
}

// Nearest element of a chain to p: index, and the element's Near.
struct ChainNear {
  int idx = -1;
  Near nr;
};
ChainNear chain_near(const Chain& c, P2 p, double tol);

// Signed area (ccw positive) and area-weighted centre of a closed chain.
double chain_area(const Chain& c, P2* centroid);
// The same of a closed run of elements (the origin's centre when empty).
double chain_area(const std::vector<Elem>& elems, P2* centroid);

// Winding test: 1 inside or on the boundary (within tol), 0 outside.
int chain_inside(const Chain& c, P2 p, double tol);

// Fills caller-owned output arrays from a pair vector; false when they do not hold it.
bool put_arrays(const std::vector<float>& v, float* xs, float* ys, int* n, int cap);
// A chain rebuilt into pairs replaces the list in place (count updated).
void put_back(const std::vector<float>& v, float* xs, float* ys, int stride, int* n);

// Working lists of many megabytes in large pages.
template <class T>
using WorkList = bk::WorkList<T>;

// Allocates n floats through the planekit hooks; null for n <= 0 or failure.
float* alloc_floats(size_t n);
// A pair vector into two new arrays (planekit hooks) with their count; false,
// with nothing set, when it is empty or memory is short.
bool new_arrays(const std::vector<float>& v, float** xs, float** ys, int* n);

}  // namespace pk
