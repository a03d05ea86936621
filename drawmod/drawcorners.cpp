// The corner commands of the drawing kit beyond the fillet: chamfers by two
// distances or a distance and an angle, the trimmed corner and the notch.
// Each picks the two lines on the parts that stay; the corner and the lines
// in their new form are one undo step.
#include <cmath>

#include "drawkit.h"
#include "geoedit.h"
#include "shapestore.h"
#include "viewkit.h"

namespace {

using namespace drawkit;

// Both picks lines, and two different ones; else says so.
bool two_lines(guiTask* t) {
  const int i = entity(t, 0), j = entity(t, 1);
  if (i != j && n_inq_intgm(i) == GK_LINE && n_inq_intgm(j) == GK_LINE && n_inq_kodgm(i) > 0 && n_inq_kodgm(j) > 0)
    return true;
  refused(99987);
  return false;
}

// A corner of the store's corner kinds: 1 notch, 2 chamfer by two
// distances, 3 by a distance and an angle.
int corner(guiTask* t, int mode, float v1, float v2) {
  if (!two_lines(t)) return 1;
  const Pt p = at(t, 0), q = at(t, 1);
  int error = 1;
  n_chamfr1(mode, entity(t, 0), GK_LINE, p.x, p.y, entity(t, 1), GK_LINE, q.x, q.y, v1, v2, 1, &error);
  if (error) refused(99944);
  n_drogeo_w();
  return 1;
}

int make_chamfer2(guiTask* t) { return corner(t, 2, std::fabs(field(F_DISTANCE)), std::fabs(field(F_DISTANCE2))); }
int make_chamfer_angle(guiTask* t) { return corner(t, 3, std::fabs(field(F_DISTANCE)), float(field(F_ANGLE) * kPi / 180)); }
int make_notch(guiTask* t) { return corner(t, 1, field(F_RADIUS), 0); }

// The line remade from a to b with the old one's code and pen.
void remake(int code, int pen, Pt a, Pt b, int undo) {
  const int k = n_dataln(1, a.x, a.y, b.x, b.y, undo);
  if (k >= 0) {
    n_set_kodgm(k, code);
    n_set_geopen(k, pen);
  }
}

// Trim corner: each line cut or extended to where the two meet, keeping
// its end on the side picked.
int make_trim_corner(guiTask* t) {
  if (!two_lines(t)) return 1;
  const int i = entity(t, 0), j = entity(t, 1);
  Pt a0, a1, b0, b1, x;
  line_of(i, &a0, &a1);
  line_of(j, &b0, &b1);
  if (!meet(a0, a1, b0, b1, &x)) {
    refused(99944);
    return 1;
  }
  // The kept end: the end on the pick's side of the corner, the farther one.
  auto kept = [&](Pt e0, Pt e1, Pt pick) {
    const double ux = double(e1.x) - e0.x, uy = double(e1.y) - e0.y;
    const double sp = (double(pick.x) - x.x) * ux + (double(pick.y) - x.y) * uy;
    const double s0 = (double(e0.x) - x.x) * ux + (double(e0.y) - x.y) * uy;
    const double s1 = (double(e1.x) - x.x) * ux + (double(e1.y) - x.y) * uy;
    return (sp >= 0) == (s1 >= s0) ? e1 : e0;
  };
  const Pt ka = kept(a0, a1, at(t, 0)), kb = kept(b0, b1, at(t, 1));
  if (dist(ka, x) < 1e-4 || dist(kb, x) < 1e-4) {
    refused(99944);
    return 1;
  }
  const int ci = n_inq_kodgm(i), pi = n_inq_pen(i), cj = n_inq_kodgm(j), pj = n_inq_pen(j);
  n_delent(i, 1);
  n_delent(j, 0);
  remake(ci, pi, ka, x, 0);
  remake(cj, pj, x, kb, 0);
  n_drogeo_w();
  return 1;
}

const Command kCorners[] = {
    {1402, make_chamfer2, nullptr, F_DISTANCE | F_DISTANCE2, "ee", {99932, 99933}, nullptr},
    {1403, make_chamfer_angle, nullptr, F_DISTANCE | F_ANGLE, "ee", {99932, 99933}, nullptr},
    {1404, make_trim_corner, nullptr, 0, "ee", {99932, 99933}, nullptr},
    {1405, make_notch, nullptr, F_RADIUS, "ee", {99932, 99933}, nullptr},
};

}  // namespace

const drawkit::Command* drawkit::corner_commands(size_t* n) {
  *n = sizeof kCorners / sizeof kCorners[0];
  return kCorners;
}
