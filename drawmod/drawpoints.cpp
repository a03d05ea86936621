// The point commands of the drawing kit beyond a point at a position: on a
// curve at a distance, dividing a curve, at the crossings of two curves, at
// an arc's centre, at a curve's ends and middle, a row between two points.
// The points of one command are one undo step.
#include <cmath>
#include <vector>

#include "basekit.h"
#include "drawkit.h"
#include "geoedit.h"
#include "shapestore.h"
#include "viewkit.h"

namespace {

using namespace drawkit;

// The points made in one step; false (and says so) when there are none.
bool make_points(const std::vector<Pt>& p, long none) {
  // The caller gives its own message for an empty result, so a command with nothing to make only
  // has to pass an empty list.
  if (p.empty()) {
    refused(none);
    return false;
  }
  // Undo is 1 for the first point and 0 for the rest, which ties them all to the first one's step.
  int undo = 1;
  for (const Pt& q : p) {
    n_datapt(1, q.x, q.y, undo);
    undo = 0;
  }
  return true;
}

// Only lines, arcs and strings pass, and only with a code above 0; points and symbol references
// are turned away before a curve call sees them.
bool curve(int i) {
  const int k = n_inq_intgm(i);
  return n_inq_kodgm(i) > 0 && (k == GK_LINE || k == GK_ARC || k == GK_STRING);
}

int make_at_distance(guiTask* t) {
  const int i = entity(t, 0);
  const Pt p = at(t, 0);
  float x, y, u;
  int error = 1;
  // The sign of the field is dropped, so -10 works like 10. x and y are used only when the call
  // returned 0; otherwise an empty list brings up the refusal.
  if (!curve(i) || n_atdist_1(i, n_inq_intgm(i), std::fabs(field(F_DISTANCE)), p.x, p.y, 0.01f, &x, &y, &u, &error) != 0) {
    make_points({}, 99988);
    return 1;
  }
  make_points({{x, y}}, 99988);
  return 1;
}

// Walks the curve's parameter from 0 to 1. With 4 parts it takes 0, 0.25, 0.5, 0.75 and 1: five
// points on an open curve, four on a full circle, where the last would fall on the first.
int make_divided(guiTask* t) {
  const int i = entity(t, 0);
  const int parts = int(field(F_COUNT));
  std::vector<Pt> p;
  if (curve(i) && parts >= 1) {
    const int kind = n_inq_intgm(i);
    // The start, then the end of every part (a full circle's end is its start).
    float sx, sy;
    n_curuxy(i, kind, 0, &sx, &sy);
    p.push_back({sx, sy});
    for (int k = 1; k <= parts; ++k) {
      float x, y;
      n_curuxy(i, kind, float(double(k) / parts), &x, &y);
      if (k == parts && dist({x, y}, p.front()) < 1e-4) break;
      p.push_back({x, y});
    }
  }
  make_points(p, 99988);
  return 1;
}

int make_crossings(guiTask* t) {
  const int i = entity(t, 0), j = entity(t, 1);
  std::vector<Pt> p;
  if (curve(i) && curve(j) && i != j) {
    float *x = nullptr, *y = nullptr, *t1 = nullptr, *t2 = nullptr;
    int n = 0;
    // The call fills four arrays that belong to this method afterwards. The crossings are copied
    // into p first, then all four are freed, the unused parameters t1 and t2 too.
    n_xcucu(0.0001f, i, n_inq_intgm(i), j, n_inq_intgm(j), &x, &y, &t1, &t2, &n);
    for (int k = 0; k < n; ++k) p.push_back({x[k], y[k]});
    for (float* a : {x, y, t1, t2}) utl_free(a);
  }
  make_points(p, 99986);
  return 1;
}

int make_centre(guiTask* t) {
  Pt c;
  double r;
  if (!circle_of(entity(t, 0), &c, &r)) {
    refused(99947);
    return 1;
  }
  make_points({c}, 99947);
  return 1;
}

int make_ends(guiTask* t) {
  const int i = entity(t, 0);
  std::vector<Pt> p;
  if (curve(i)) {
    const int kind = n_inq_intgm(i);
    float x0, y0, x1, y1;
    n_curuxy(i, kind, 0, &x0, &y0);
    n_curuxy(i, kind, 1, &x1, &y1);
    p.push_back({x0, y0});
    // Ends closer than 1e-4 count as one, so a closed curve gets a single point and not two on top
    // of each other.
    if (dist({x0, y0}, {x1, y1}) >= 1e-4) p.push_back({x1, y1});
  }
  make_points(p, 99988);
  return 1;
}

int make_middle(guiTask* t) {
  const int i = entity(t, 0);
  float x, y;
  std::vector<Pt> p;
  if (curve(i) && n_midcu(i, n_inq_intgm(i), &x, &y) == 0) p.push_back({x, y});
  make_points(p, 99988);
  return 1;
}

void rubber_row(guiTask* t, float x, float y) {
  Pt p[1];
  if (picked(t, p, 1) < 1) return;
  // At least two points, because the spacing below divides by n - 1.
  const int n = std::max(2, int(field(F_COUNT)));
  for (int k = 0; k < n; ++k) {
    const float s = float(k) / float(n - 1);
    cg_circle(p[0].x + (x - p[0].x) * s, p[0].y + (y - p[0].y) * s, 0.5f);
  }
}

// Both ends are included: from (0,0) to (30,0) with a count of 4, s runs 0, 1/3, 2/3, 1 and the
// points land at x 0, 10, 20 and 30.
int make_row(guiTask* t) {
  const Pt a = at(t, 0), b = at(t, 1);
  const int n = std::max(2, int(field(F_COUNT)));
  if (dist(a, b) < 1e-4) {
    refused(99941);
    return 1;
  }
  std::vector<Pt> p;
  for (int k = 0; k < n; ++k) {
    const double s = double(k) / (n - 1);
    p.push_back({float(a.x + (b.x - a.x) * s), float(a.y + (b.y - a.y) * s)});
  }
  make_points(p, 99988);
  return 1;
}

int make_point_here(guiTask* t) {
  const Pt p = at(t, 0);
  n_datapt(1, p.x, p.y, 1);
  return 1;
}

// Each row holds the command number, processor, rubber band, field bits, picks, prompts and start
// hook. In the picks "e" asks for an item and "p" for a point; the prompts follow the same order,
// and the processor reads the results by that index.
const Command kPoints[] = {
    {1802, make_at_distance, nullptr, F_DISTANCE, "e", {99975}, nullptr},
    {1803, make_divided, nullptr, F_COUNT, "e", {99975}, nullptr},
    {1804, make_crossings, nullptr, 0, "ee", {99976, 99977}, nullptr},
    {1805, make_centre, nullptr, 0, "e", {99969}, nullptr},
    {1806, make_ends, nullptr, 0, "e", {99975}, nullptr},
    {1807, make_middle, nullptr, 0, "e", {99975}, nullptr},
    {1808, make_row, rubber_row, F_COUNT, "pp", {99920, 99921}, nullptr},
    {1809, make_point_here, nullptr, 0, "p", {99931}, nullptr},
    {1810, make_point_here, nullptr, 0, "p", {99931}, nullptr},
    {1811, make_point_here, nullptr, 0, "p", {99931}, nullptr},
    {1812, make_point_here, nullptr, 0, "p", {99931}, nullptr},
    {1813, make_point_here, nullptr, 0, "p", {99931}, nullptr},
    {1814, make_point_here, nullptr, 0, "p", {99931}, nullptr},
};

}  // namespace

const drawkit::Command* drawkit::point_commands(size_t* n) {
  *n = sizeof kPoints / sizeof kPoints[0];
  return kPoints;
}

