// planekit for C++ callers: a marker list read as its elements (segments and
// arcs) and the measures of an element. The flat interface is planekit.h;
// this header serves the libraries built on planekit that walk marker lists
// themselves.
#pragma once
#include <cmath>
#include <vector>

namespace pk {

struct P2 {
  double x = 0, y = 0;
};
inline P2 operator+(P2 a, P2 b) { return {a.x + b.x, a.y + b.y}; }
inline P2 operator-(P2 a, P2 b) { return {a.x - b.x, a.y - b.y}; }
inline P2 operator*(P2 a, double k) { return {a.x * k, a.y * k}; }
inline double dot(P2 a, P2 b) { return a.x * b.x + a.y * b.y; }
inline double cross(P2 a, P2 b) { return a.x * b.y - a.y * b.x; }
inline double len(P2 a) { return std::hypot(a.x, a.y); }
inline double dist(P2 a, P2 b) { return len(a - b); }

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

inline P2 p0(const Elem& e) { return {e.x0, e.y0}; }
inline P2 p1(const Elem& e) { return {e.x1, e.y1}; }
inline P2 ctr(const Elem& e) { return {e.cx, e.cy}; }

// A pair list (x at xs[i*stride], y at ys[i*stride]) read into its elements.
// Bevel markers are skipped; an arc whose pairs run past the end ends the
// reading. An arc before any plain point starts at its own end (first ==
// last). The radius stands as the list holds it. npoints counts the plain
// points (arc ends included).
struct Chain {
  std::vector<Elem> elems;
  int npoints = 0;
  double px0 = 0, py0 = 0;  // the first point
  int first = -1;           // its pair index
};
Chain read_chain(const float* xs, const float* ys, int stride, int n);
// A chain from pairs or from two arrays.
inline Chain chain_pairs(const float* p, int n) { return read_chain(p, p + 1, 2, n); }
inline Chain chain_arrays(const float* x, const float* y, int n) { return read_chain(x, y, 1, n); }

// Arc measures. The start angle, and the signed sweep (positive ccw); a full
// circle (dir 0) sweeps 2π counter-clockwise; a +1/-1 arc with equal ends
// sweeps nothing.
double arc_a0(const Elem& e);
double arc_sweep(const Elem& e);
// Radius used for an arc's points: |r|, or the distance of the centre from
// the start when r is 0.
double arc_r(const Elem& e);
// Length of an element, and of elements one after the other.
double elem_len(const Elem& e);
double elems_len(const std::vector<Elem>& es);
inline double chain_len(const Chain& c) { return elems_len(c.elems); }
// Point and unit tangent (direction of travel) at fraction t of the element.
P2 elem_at(const Elem& e, double t);
P2 elem_tangent(const Elem& e, double t);

// A marker list of elements (the first element's start, then each element's
// arc marker pairs and end), as pairs; arcs with dir +1/-1/0.
std::vector<float> to_pairs(const std::vector<Elem>& es);

}  // namespace pk
