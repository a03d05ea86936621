// Pieces shared by the curve operations of the geometry store (chains,
// intersections, measurements): reading items as chains of segments and
// arcs, positions along them, and making pieces back into items. Not part of
// the flat interface.
#pragma once
#include <vector>

#include "elements.h"
#include "shapestore_internal.h"

namespace cv {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;

// Elements of a marker list, as planekit reads them, with two rules of the
// store: a list that opens with an arc (no start for it) gives no element,
// and radii are taken as their absolute values. A list of one point gives no
// element.
using Elem = pk::Elem;
std::vector<Elem> elements(const float* pairs, int n);
// The unit direction of travel at fraction t of an element.
void tangent_at(const Elem& e, double t, double* tx, double* ty);
// The part of a chain between the lengths a and b (a < b) from its start, as
// a marker list; arcs stay arcs.
std::vector<float> sub_chain(const std::vector<Elem>& es, double a, double b);
// True when the list holds an arc marker.
bool has_arcs(const float* pairs, int n);

// The live item i, or null (deleted, or out of range).
GEOITEM* live(int i);
// Kind of item i when it is a line, arc or polyline with its points, else 0;
// curve_kind asks for a live one.
int shape_kind(int i);
int curve_kind(int i);
bool is_full_circle(int i);
// Start and end point of a line, arc or polyline item (first and last plain
// point); false for other kinds.
bool ends(int i, float* sx, float* sy, float* ex, float* ey);
// Item i (line, arc, polyline) as a marker list.
std::vector<float> as_pairs(int i);
// The pairs of a polyline item as two arrays.
void as_arrays(int i, std::vector<float>& x, std::vector<float>& y);

// Nearest point of a line, arc or polyline item: answers the distance (1e25
// for other kinds) with the foot, the foot's parameter along the item
// (limited to 0..1) and the routine's flag for a foot beyond an end.
double nearest(int i, float x, float y, float tol, float* fx, float* fy, float* t, int* out);

// Makes a marker list into one item: a line for two points, a polyline
// (n_datast1) for more points; a list with arcs is stored as it stands so
// that no marker pair is filtered. Answers the index or -1.
int make_polyline(const float* pairs, int n, int undo);

// Hands out undo steps: the caller's for the first item made, then 0.
class Steps {
 public:
  explicit Steps(int first) : first_(first) {}
  int next() const { return made_ ? 0 : first_; }
  int take(int k) {
    if (k >= 0) made_ = true;
    return k;
  }
  bool made() const { return made_; }

 private:
  int first_;
  bool made_ = false;
};

// The crossing tolerance of the current module (see n_xcucu).
float cross_tolerance();

// True when items a and b (kind of a not above b's) cross or touch within
// tol; the items are never moved.
bool items_cross(int a, int b, float tol);

// Picking: the live item nearest to (x, y) within tol among points (mask 1),
// lines (2), arcs (4) and polylines (8) whose foot lies on the item; ties keep
// the earlier item. Answers the index or -1 with the kind, foot and
// parameter.
int pick(float x, float y, float tol, int mask, int* kind, float* fx, float* fy, float* t);

}  // namespace cv
