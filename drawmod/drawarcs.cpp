// The circle and arc commands of the drawing kit beyond centre and radius,
// centre and point, three points, centre-start-end and slots: by a
// diameter, by three points, by two points and a radius, tangent to two
// curves or three lines, concentric, tangent to a line's end, by centre and
// diameter and by centre, radius and angles.
#include <cmath>

#include "drawkit.h"
#include "geoedit.h"
#include "shapestore.h"
#include "viewkit.h"

namespace {

using namespace drawkit;

Pt mid(Pt a, Pt b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// ---------------------------------------------------------------- 1305 diameter, 1306 three points

void rubber_diameter(guiTask* t, float x, float y) {
  Pt p[1];
  if (picked(t, p, 1) == 1) cg_circle(mid(p[0], {x, y}).x, mid(p[0], {x, y}).y, float(dist(p[0], {x, y}) / 2));
}

int make_diameter(guiTask* t) {
  const Pt a = at(t, 0), b = at(t, 1);
  if (dist(a, b) < 1e-4) {
    refused(99941);
    return 1;
  }
  make_circle(mid(a, b), float(dist(a, b) / 2), 1);
  return 1;
}

void rubber_circle3(guiTask* t, float x, float y) {
  Pt p[2], c;
  double r;
  const int n = picked(t, p, 2);
  if (n == 1) cg_line(p[0].x, p[0].y, x, y);
  if (n == 2 && circle3(p[0], p[1], {x, y}, &c, &r)) cg_circle(c.x, c.y, float(r));
}

int make_circle3(guiTask* t) {
  Pt c;
  double r;
  if (!circle3(at(t, 0), at(t, 1), at(t, 2), &c, &r)) {
    refused(99942);
    return 1;
  }
  make_circle(c, float(r), 1);
  return 1;
}

// ---------------------------------------------------------------- 1307 two points and a radius

// Of the four arcs of radius r from s to e (two centres, each the short or
// the long way), the one whose middle lies nearest q.
bool arc_sr(Pt s, Pt e, double r, Pt q, Pt* c, int* direction) {
  const double d = dist(s, e);
  if (d < 1e-6 || 2 * r < d * (1 - 1e-7)) return false;
  const Pt m = mid(s, e);
  const double h = std::sqrt(std::max(0.0, r * r - d * d / 4));
  const double nx = -(double(e.y) - s.y) / d, ny = (double(e.x) - s.x) / d;
  double best = 1e300;
  for (int side : {1, -1})
    for (int dir : {1, -1}) {
      const Pt cc{float(m.x + side * h * nx), float(m.y + side * h * ny)};
      // The middle of the arc from s to e about cc in direction dir.
      const double a0 = std::atan2(s.y - cc.y, s.x - cc.x), a1 = std::atan2(e.y - cc.y, e.x - cc.x);
      double sweep = dir > 0 ? a1 - a0 : a0 - a1;
      while (sweep <= 0) sweep += 2 * kPi;
      const Pt middle = polar(cc, a0 + dir * sweep / 2, r);
      if (dist(middle, q) < best) {
        best = dist(middle, q);
        *c = cc;
        *direction = dir;
      }
    }
  return true;
}

void rubber_arc_sr(guiTask* t, float x, float y) {
  Pt p[2], c;
  int dir;
  const int n = picked(t, p, 2);
  if (n == 1) cg_line(p[0].x, p[0].y, x, y);
  if (n == 2 && arc_sr(p[0], p[1], field(F_RADIUS), {x, y}, &c, &dir)) draw_arc(c, field(F_RADIUS), p[0], p[1], dir);
}

int make_arc_sr(guiTask* t) {
  Pt c;
  int dir;
  const double r = field(F_RADIUS);
  if (!arc_sr(at(t, 0), at(t, 1), r, at(t, 2), &c, &dir)) {
    refused(99942);
    return 1;
  }
  make_arc(c, r, at(t, 0), at(t, 1), dir, 1);
  return 1;
}

// ---------------------------------------------------------------- 1308 tangent to two curves, 1309 three lines

// Centres at r from a line (both sides) or a circle (outside and inside):
// each curve as a set of offset curves; the centres are where an offset of
// one meets an offset of the other.
struct Offset {
  bool circle;
  Pt a, b;   // a line through a and b
  Pt c;      // a circle about c
  double r;  // of radius r
};

int offsets(int i, double r, Offset* o) {
  Pt a, b, c;
  double rr;
  if (line_of(i, &a, &b)) {
    const double l = dist(a, b);
    if (l <= 0) return 0;
    const double nx = -(double(b.y) - a.y) / l * r, ny = (double(b.x) - a.x) / l * r;
    for (int s : {1, -1}) {
      o->circle = false;
      o->a = {float(a.x + s * nx), float(a.y + s * ny)};
      o->b = {float(b.x + s * nx), float(b.y + s * ny)};
      ++o;
    }
    return 2;
  }
  if (!circle_of(i, &c, &rr)) return 0;
  int n = 0;
  for (double R : {rr + r, rr - r})
    if (R > 1e-9) {
      o[n].circle = true;
      o[n].c = c;
      o[n].r = R;
      ++n;
    }
  return n;
}

// The crossings of two offset curves.
int crossings(const Offset& p, const Offset& q, Pt* out) {
  if (!p.circle && !q.circle) {
    Pt x;
    if (!meet(p.a, p.b, q.a, q.b, &x)) return 0;
    out[0] = x;
    return 1;
  }
  if (!p.circle || !q.circle) {
    const Offset& l = p.circle ? q : p;
    const Offset& k = p.circle ? p : q;
    const Pt f = foot(l.a, l.b, k.c);
    const double d = dist(f, k.c);
    if (d > k.r) return 0;
    const double h = std::sqrt(k.r * k.r - d * d), len = dist(l.a, l.b);
    const double ux = (double(l.b.x) - l.a.x) / len, uy = (double(l.b.y) - l.a.y) / len;
    out[0] = {float(f.x + h * ux), float(f.y + h * uy)};
    out[1] = {float(f.x - h * ux), float(f.y - h * uy)};
    return 2;
  }
  const double d = dist(p.c, q.c);
  if (d < 1e-9 || d > p.r + q.r || d < std::fabs(p.r - q.r)) return 0;
  const double a = (p.r * p.r - q.r * q.r + d * d) / (2 * d), h = std::sqrt(std::max(0.0, p.r * p.r - a * a));
  const double ux = (double(q.c.x) - p.c.x) / d, uy = (double(q.c.y) - p.c.y) / d;
  const Pt m{float(p.c.x + a * ux), float(p.c.y + a * uy)};
  out[0] = {float(m.x - h * uy), float(m.y + h * ux)};
  out[1] = {float(m.x + h * uy), float(m.y - h * ux)};
  return 2;
}

// The centre of the circle of radius r tangent to curves i and j whose
// touching points lie nearest the picks qi and qj.
bool tangent_centre(int i, Pt qi, int j, Pt qj, double r, Pt* centre) {
  Offset oi[2], oj[2];
  const int ni = offsets(i, r, oi), nj = offsets(j, r, oj);
  double best = 1e300;
  for (int a = 0; a < ni; ++a)
    for (int b = 0; b < nj; ++b) {
      Pt x[2];
      const int n = crossings(oi[a], oj[b], x);
      for (int k = 0; k < n; ++k) {
        const double score = dist(x[k], qi) + dist(x[k], qj);
        if (score < best) {
          best = score;
          *centre = x[k];
        }
      }
    }
  return best < 1e300;
}

int make_tangent2(guiTask* t) {
  Pt c;
  const float r = field(F_RADIUS);
  if (entity(t, 0) == entity(t, 1) || !tangent_centre(entity(t, 0), at(t, 0), entity(t, 1), at(t, 1), r, &c)) {
    refused(99981);
    return 1;
  }
  make_circle(c, r, 1);
  return 1;
}

int make_tangent3(guiTask* t) {
  const int i = entity(t, 0), j = entity(t, 1), k = entity(t, 2);
  const Pt q{(at(t, 0).x + at(t, 1).x + at(t, 2).x) / 3, (at(t, 0).y + at(t, 1).y + at(t, 2).y) / 3};
  float r = 0, cx = 0, cy = 0;
  if (i == j || j == k || i == k || n_ar3lin(i, j, k, q.x, q.y, &r, &cx, &cy) != 0 || !(r > 1e-4)) {
    refused(99981);
    return 1;
  }
  make_circle({cx, cy}, r, 1);
  return 1;
}

// ---------------------------------------------------------------- 1310 concentric

int make_concentric(guiTask* t) {
  Pt c;
  double r;
  if (!circle_of(entity(t, 0), &c, &r)) {
    refused(99947);
    return 1;
  }
  // The distance field outwards; a negative one inwards.
  const double nr = r + field(F_DISTANCE);
  if (!(nr > 1e-4)) {
    refused(99981);
    return 1;
  }
  make_circle(c, float(nr), 1);
  return 1;
}

// ---------------------------------------------------------------- 1311 tangent to a line's end

// The arc that leaves the end of line i nearer the pick along the line's
// direction and runs through q.
bool arc_from_end(int i, Pt pick, Pt q, Pt* s, Pt* c, double* r, int* direction) {
  Pt a, b;
  if (!line_of(i, &a, &b)) return false;
  const bool at_b = dist(b, pick) <= dist(a, pick);
  const Pt e = at_b ? b : a, o = at_b ? a : b;
  const double l = dist(o, e);
  if (l <= 0) return false;
  const double ux = (double(e.x) - o.x) / l, uy = (double(e.y) - o.y) / l, nx = -uy, ny = ux;
  const double wx = double(q.x) - e.x, wy = double(q.y) - e.y, wn = wx * nx + wy * ny;
  if (std::fabs(wn) < 1e-9) return false;  // q straight ahead: no arc
  const double tc = (wx * wx + wy * wy) / (2 * wn);
  *s = e;
  *c = {float(e.x + nx * tc), float(e.y + ny * tc)};
  *r = std::fabs(tc);
  *direction = tc > 0 ? 1 : -1;
  return true;
}

void rubber_arc_end(guiTask* t, float x, float y) {
  Pt p[1], s, c;
  double r;
  int dir;
  if (picked(t, p, 1) == 1 && arc_from_end(entity(t, 0), p[0], {x, y}, &s, &c, &r, &dir)) draw_arc(c, r, s, {x, y}, dir);
}

int make_arc_end(guiTask* t) {
  Pt s, c;
  double r;
  int dir;
  const Pt q = at(t, 1);
  if (!arc_from_end(entity(t, 0), at(t, 0), q, &s, &c, &r, &dir) || dist(s, q) < 1e-4) {
    refused(99942);
    return 1;
  }
  make_arc(c, r, s, q, dir, 1);
  return 1;
}

// ---------------------------------------------------------------- 1313 diameter field, 1314 angles

void rubber_circle_d(guiTask*, float x, float y) { cg_circle(x, y, field(F_DIAMETER) / 2); }

int make_circle_d(guiTask* t) {
  make_circle(at(t, 0), field(F_DIAMETER) / 2, 1);
  return 1;
}

bool angles_arc(Pt c, Pt* s, Pt* e) {
  const double r = field(F_RADIUS), a0 = field(F_START_ANGLE) * kPi / 180, a1 = field(F_END_ANGLE) * kPi / 180;
  *s = polar(c, a0, r);
  *e = polar(c, a1, r);
  return std::fabs(std::remainder(a1 - a0, 2 * kPi)) > 1e-6;
}

void rubber_arc_angles(guiTask*, float x, float y) {
  Pt s, e;
  if (angles_arc({x, y}, &s, &e)) draw_arc({x, y}, field(F_RADIUS), s, e, 1);
}

int make_arc_angles(guiTask* t) {
  Pt s, e;
  const Pt c = at(t, 0);
  if (!angles_arc(c, &s, &e)) {
    make_circle(c, field(F_RADIUS), 1);  // the same angle twice: the whole circle
    return 1;
  }
  make_arc(c, field(F_RADIUS), s, e, 1, 1);
  return 1;
}

const Command kArcs[] = {
    {1305, make_diameter, rubber_diameter, 0, "pp", {99984, 99985}, nullptr},
    {1306, make_circle3, rubber_circle3, 0, "ppp", {99925, 99925, 99925}, nullptr},
    {1307, make_arc_sr, rubber_arc_sr, F_RADIUS, "ppp", {99926, 99928, 99968}, nullptr},
    {1308, make_tangent2, nullptr, F_RADIUS, "ee", {99976, 99977}, nullptr},
    {1309, make_tangent3, nullptr, 0, "eee", {99970, 99971, 99972}, nullptr},
    {1310, make_concentric, nullptr, F_DISTANCE, "e", {99969}, nullptr},
    {1311, make_arc_end, rubber_arc_end, 0, "ep", {99982, 99983}, nullptr},
    {1313, make_circle_d, rubber_circle_d, F_DIAMETER, "p", {99924}, nullptr},
    {1314, make_arc_angles, rubber_arc_angles, F_RADIUS | F_START_ANGLE | F_END_ANGLE, "p", {99924}, nullptr},
};

}  // namespace

const drawkit::Command* drawkit::arc_commands(size_t* n) {
  *n = sizeof kArcs / sizeof kArcs[0];
  return kArcs;
}
