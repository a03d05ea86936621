// Paving: pitches between copies of one part (single or a pair) at a given
// pave direction, the matrix size up to a cursor, the copy test against the
// plate and the parts already there, the laying of the matrix and the
// circle packing for round parts.
//
// These are the headless bodies: outlines are passed in (a part may be
// several polygons, e.g. a turned pair), nothing is drawn and nothing is read
// from the order. Positions and pitches are in plate millimetres.
#pragma once
#include <functional>
#include <vector>

namespace packmod::pave {

struct Pt {
  double x = 0, y = 0;
};
using Poly = std::vector<Pt>;
using Shape = std::vector<Poly>;  // one or more closed polygons

// Clearance added to every measured pitch (the contact keeps 0.001 back,
// the pitch adds 0.01 so copies never meet at the part distance).
constexpr double kPitchMargin = 0.011;

Shape moved(const Shape& s, double dx, double dy);

// First contact distance when `moving` travels along the unit vector (ux, uy)
// towards `fixed`; found = false when they never meet.
double contact_distance(const Shape& moving, const Shape& fixed, double ux, double uy, bool* found);
// The same with `moving` moved by (mx, my) and `fixed` by (fx, fy).
double contact_distance(const Shape& moving, double mx, double my, const Shape& fixed, double fx, double fy,
                        double ux, double uy, bool* found);

// The top (upper) or bottom (lower) line of a shape over x: piecewise
// linear between the x of its vertices; undefined where no edge spans x.
// At a vertex x it is the highest (lowest) of the lines meeting there.
struct Profile {
  std::vector<double> x;          // breakpoints, ascending
  std::vector<double> y0, y1;     // interval i: value at x[i] and at x[i + 1]
  std::vector<char> has;          // interval i is spanned
  bool upper = true;
  // Value at v (false outside or where undefined).
  bool at(double v, double* y) const;
  // Value at breakpoint j.
  bool at_break(size_t j, double* y) const;
};
Profile profile(const Shape& s, bool upper);
// The distance `lower`, moved by (dx, dy), falls straight down before it
// meets `upper`: the least lower(x - dx) + dy - upper(x) over the x both
// cover. The same as contact_distance(lower's shape moved, upper's shape,
// 0, -1) when the moved shape starts wholly above. found = false when they
// share no x.
double profile_gap(const Profile& upper, const Profile& lower, double dx, double dy, bool* found);

// Pitch between two copies. The motion direction is (b, a), (-a, b) the
// lateral one; the fixed copy (the part's own contour) stands c to the side.
// drive: the part's outline grown by the part distance; contour: its outline.
// Returns 0 with found = false when the copies never meet.
double PAVDIS(double a, double b, double c, const Shape& drive, const Shape& contour, bool* found);

struct PaveHit {
  double xmin = 0, ymin = 0, xmax = 0, ymax = 0;  // drive box in the pave frame, from (x0, y0)
  double along = 0, across = 0;                   // pitches
};
// Pitches of a pave with priority 1 (along first) or 2 (across first). The
// second pitch clears the neighbouring row or column at any alignment.
PaveHit PAVHIT(int priority, double sin_t, double cos_t, double gap_along, double gap_across, const Shape& drive,
               const Shape& contour, double x0, double y0);

// Matrix size from the cursor. kind 1: horizontal and vertical, otherwise
// along the direction. Pitches come back signed (negative: leftwards or
// downwards); columns and rows are at least 1. A zero pitch gives 1.
void n_pave_counts(int kind, double sin_t, double cos_t, const PaveHit& box, double x0, double y0, double cx,
                   double cy, double* pitch_along, double* pitch_across, int* cols, int* rows);

// Copy test: touch = true when the copy's drive outline leaves the plate
// box or comes within the part distance of another part (others' contours
// against the copy's drive outline). Parts are tested with a grid index.
struct Obstacles {
  explicit Obstacles(double cell = 100.0) : cell_(cell) {}
  void add(const Shape& contour);
  // true when `drive` crosses or overlaps any obstacle contour
  bool touches(const Shape& drive) const;

 private:
  struct Item {
    Shape s;
    double x0, y0, x1, y1;
  };
  double cell_;
  std::vector<Item> items_;
  std::vector<std::vector<int>> grid_;
  std::vector<long long> keys_;
  int find_cell(long long key) const;
};
bool PAVSET(const Shape& drive, double plate_x0, double plate_y0, double plate_x1, double plate_y1,
            const Obstacles* others);

// One pave: copy (i, k) of the anchor at (x0, y0) + offset. stagger != 0
// moves row k by (k - 1) * stagger and tries `shift` extra columns to the
// left. limit: most copies besides the anchor (< 0: no limit). free(dx, dy)
// tells whether the copy moved by (dx, dy) from the anchor is free.
struct PaveMatrix {
  double along = 0, across = 0, sin_t = 0, cos_t = 1, stagger = 0;
  int cols = 1, rows = 1, limit = -1;
};
std::vector<Pt> PAVADD(const PaveMatrix& m, double x0, double y0, const std::function<bool(double, double)>& free);

// Largest number of copies a pave may still lay: W = cols * rows - 1 wanted,
// bounded by the quantity still waiting over the plate count and heads.
int PAVUP(int cols, int rows, int waiting, int plates, int heads);

// Circles of diameter d (part distance included) on a w x h plate: the
// better of the square and the hexagonal packing, with their centres.
struct CirclePack {
  bool hex = false;
  std::vector<Pt> centres;
};
CirclePack pave_circles(double w, double h, double d);

// Polygon area, signed (counter-clockwise positive).
double area(const Poly& p);

}  // namespace packmod::pave
