// The line commands of the drawing kit beyond two points, horizontal and
// vertical: at an angle, parallel, perpendicular, tangent, bisector,
// continuous, by length and angle, through two centres, at an angle to a
// line and the mirror axis.
#include <cmath>

#include "drawkit.h"
#include "geoedit.h"
#include "shapestore.h"
#include "viewkit.h"

namespace {

using namespace drawkit;

double rad(float degrees) { return degrees * kPi / 180.0; }

// The point of the ray from a at angle (radians) nearest to q.
Pt along(Pt a, double angle, Pt q) {
  const double t = (double(q.x) - a.x) * std::cos(angle) + (double(q.y) - a.y) * std::sin(angle);
  return polar(a, angle, t);
}

void rubber_segment(Pt a, Pt b) { cg_line(a.x, a.y, b.x, b.y); }

// ---------------------------------------------------------------- 1704 at an angle

void rubber_angle(guiTask* t, float x, float y) {
  Pt p[1];
  if (picked(t, p, 1) == 1) rubber_segment(p[0], along(p[0], rad(field(F_ANGLE)), {x, y}));
}

int make_angle(guiTask* t) {
  const Pt a = at(t, 0);
  make_line_item(a, along(a, rad(field(F_ANGLE)), at(t, 1)), 1);
  return 1;
}

// ---------------------------------------------------------------- 1705 parallel at a distance

// The parallel of line i at the distance field on the side of q.
bool parallel(int i, Pt q, Pt* a, Pt* b) {
  Pt l0, l1;
  if (!line_of(i, &l0, &l1)) return false;
  const double len = dist(l0, l1);
  if (len <= 0) return false;
  const double d = std::fabs(field(F_DISTANCE)) * turn(l0, l1, q);
  const double nx = -(double(l1.y) - l0.y) / len * d, ny = (double(l1.x) - l0.x) / len * d;
  *a = {float(l0.x + nx), float(l0.y + ny)};
  *b = {float(l1.x + nx), float(l1.y + ny)};
  return true;
}

void rubber_parallel(guiTask* t, float x, float y) {
  Pt p[1], a, b;
  if (picked(t, p, 1) == 1 && parallel(entity(t, 0), {x, y}, &a, &b)) rubber_segment(a, b);
}

int make_parallel(guiTask* t) {
  Pt a, b;
  if (!parallel(entity(t, 0), at(t, 1), &a, &b)) {
    refused(99979);
    return 1;
  }
  if (turn(a, b, at(t, 1)) == 0 && field(F_DISTANCE) != 0) {
    refused(99980);  // the side point lies on the line: no side
    return 1;
  }
  make_line_item(a, b, 1);
  return 1;
}

// ---------------------------------------------------------------- 1706 perpendicular, 1707 tangent from a point

// The foot of the perpendicular from p on curve i (a line taken endless).
bool foot_on(int i, Pt p, Pt* f) {
  Pt a, b, c;
  double r;
  if (line_of(i, &a, &b)) {
    *f = foot(a, b, p);
    return true;
  }
  if (!circle_of(i, &c, &r)) return false;
  const double d = dist(c, p);
  if (d < 1e-9) return false;
  *f = {float(c.x + (p.x - c.x) * r / d), float(c.y + (p.y - c.y) * r / d)};
  return true;
}

int make_perpendicular(guiTask* t) {
  Pt f;
  if (!foot_on(entity(t, 1), at(t, 0), &f)) {
    refused(99980);
    return 1;
  }
  make_line_item(at(t, 0), f, 1);
  return 1;
}

// The point where a line from p touches the circle of item i, on the side of
// the pick q.
bool tangent_point(int i, Pt p, Pt q, Pt* tp) {
  Pt c;
  double r;
  if (!circle_of(i, &c, &r)) return false;
  const double d = dist(c, p);
  if (d <= r * (1 + 1e-9)) return false;
  const double base = std::atan2(p.y - c.y, p.x - c.x), alpha = std::acos(r / d);
  const Pt t1 = polar(c, base + alpha, r), t2 = polar(c, base - alpha, r);
  *tp = dist(t1, q) <= dist(t2, q) ? t1 : t2;
  return true;
}

int make_tangent_point(guiTask* t) {
  Pt tp;
  if (!tangent_point(entity(t, 1), at(t, 0), at(t, 1), &tp)) {
    refused(99980);
    return 1;
  }
  make_line_item(at(t, 0), tp, 1);
  return 1;
}

// ---------------------------------------------------------------- 1708 tangent to two arcs

// Of the lines touching both circles (outer and crossing ones), the one
// whose touching points lie nearest the picks.
bool tangent_two(int i, Pt qi, int j, Pt qj, Pt* a, Pt* b) {
  Pt c1, c2;
  double r1, r2;
  if (!circle_of(i, &c1, &r1) || !circle_of(j, &c2, &r2)) return false;
  const double d = dist(c1, c2);
  if (d < 1e-9) return false;
  const double vx = (double(c2.x) - c1.x) / d, vy = (double(c2.y) - c1.y) / d;
  double best = 1e300;
  for (int s : {1, -1})
    for (int k : {1, -1}) {
      const double c = (r1 - s * r2) / d;
      if (c * c > 1) continue;
      const double h = std::sqrt(std::max(0.0, 1 - c * c));
      const double nx = vx * c - k * h * vy, ny = vy * c + k * h * vx;
      const Pt t1{float(c1.x + r1 * nx), float(c1.y + r1 * ny)}, t2{float(c2.x + s * r2 * nx), float(c2.y + s * r2 * ny)};
      if (dist(t1, t2) < 1e-6) continue;
      const double score = dist(t1, qi) + dist(t2, qj);
      if (score < best) {
        best = score;
        *a = t1;
        *b = t2;
      }
    }
  return best < 1e300;
}

int make_tangent_two(guiTask* t) {
  Pt a, b;
  if (!tangent_two(entity(t, 0), at(t, 0), entity(t, 1), at(t, 1), &a, &b)) {
    refused(99980);
    return 1;
  }
  make_line_item(a, b, 1);
  return 1;
}

// ---------------------------------------------------------------- 1709 bisector

int make_bisector(guiTask* t) {
  Pt a0, a1, b0, b1, x;
  const Pt pa = at(t, 0), pb = at(t, 1);
  if (!line_of(entity(t, 0), &a0, &a1) || !line_of(entity(t, 1), &b0, &b1)) {
    refused(99979);
    return 1;
  }
  if (!meet(a0, a1, b0, b1, &x) || dist(x, pa) < 1e-6 || dist(x, pb) < 1e-6) {
    refused(99980);
    return 1;
  }
  // Halfway between the two sides picked, as long as the farther pick.
  const double ua = std::atan2(pa.y - x.y, pa.x - x.x), ub = std::atan2(pb.y - x.y, pb.x - x.x);
  const double ux = std::cos(ua) + std::cos(ub), uy = std::sin(ua) + std::sin(ub);
  if (std::hypot(ux, uy) < 1e-9) {
    refused(99980);
    return 1;
  }
  make_line_item(x, polar(x, std::atan2(uy, ux), std::max(dist(x, pa), dist(x, pb))), 1);
  return 1;
}

// ---------------------------------------------------------------- 1710 continuous

bool g_has_last = false;
Pt g_last{0, 0};

void start_continuous() { g_has_last = false; }

void rubber_continuous(guiTask*, float x, float y) {
  if (g_has_last) rubber_segment(g_last, {x, y});
}

int make_continuous(guiTask* t) {
  const Pt p = at(t, 0);
  if (!g_has_last) {
    g_has_last = true;
    g_last = p;
  } else if (make_line_item(g_last, p, 1)) {
    g_last = p;
  }
  return 1;
}

// ---------------------------------------------------------------- 1711 length and angle, 1712 centres

void rubber_polar(guiTask*, float x, float y) { rubber_segment({x, y}, polar({x, y}, rad(field(F_ANGLE)), field(F_LENGTH))); }

int make_polar(guiTask* t) {
  const Pt a = at(t, 0);
  make_line_item(a, polar(a, rad(field(F_ANGLE)), field(F_LENGTH)), 1);
  return 1;
}

int make_centres(guiTask* t) {
  Pt c1, c2;
  double r1, r2;
  if (!circle_of(entity(t, 0), &c1, &r1) || !circle_of(entity(t, 1), &c2, &r2)) {
    refused(99947);
    return 1;
  }
  make_line_item(c1, c2, 1);
  return 1;
}

// ---------------------------------------------------------------- 1713 at an angle to a line, 1714 axis

// The direction of line i turned by the angle field (radians).
bool turned(int i, double* angle) {
  Pt a, b;
  if (!line_of(i, &a, &b)) return false;
  *angle = std::atan2(b.y - a.y, b.x - a.x) + rad(field(F_ANGLE));
  return true;
}

void rubber_to_line(guiTask* t, float x, float y) {
  Pt p[2];
  double angle;
  if (picked(t, p, 2) == 2 && turned(entity(t, 0), &angle)) rubber_segment(p[1], along(p[1], angle, {x, y}));
}

int make_to_line(guiTask* t) {
  double angle;
  if (!turned(entity(t, 0), &angle)) {
    refused(99979);
    return 1;
  }
  make_line_item(at(t, 1), along(at(t, 1), angle, at(t, 2)), 1);
  return 1;
}

void rubber_two(guiTask* t, float x, float y) {
  Pt p[1];
  if (picked(t, p, 1) == 1) rubber_segment(p[0], {x, y});
}

// The mirror axis is drawn on the mark code: a construction line, not cut.
constexpr int kMarkCode = 19;

int make_axis(guiTask* t) {
  if (make_line_item(at(t, 0), at(t, 1), 1)) n_set_kodgm(npgeo() - 1, kMarkCode);
  n_drogeo_w();
  return 1;
}

const Command kLines[] = {
    {1704, make_angle, rubber_angle, F_ANGLE, "pp", {99920, 99921}, nullptr},
    {1705, make_parallel, rubber_parallel, F_DISTANCE, "ep", {99967, 99968}, nullptr},
    {1706, make_perpendicular, nullptr, 0, "pe", {99920, 99975}, nullptr},
    {1707, make_tangent_point, nullptr, 0, "pe", {99920, 99969}, nullptr},
    {1708, make_tangent_two, nullptr, 0, "ee", {99973, 99974}, nullptr},
    {1709, make_bisector, nullptr, 0, "ee", {99970, 99971}, nullptr},
    {1710, make_continuous, rubber_continuous, 0, "p", {99978}, start_continuous},
    {1711, make_polar, rubber_polar, F_LENGTH | F_ANGLE, "p", {99920}, nullptr},
    {1712, make_centres, nullptr, 0, "ee", {99973, 99974}, nullptr},
    {1713, make_to_line, rubber_to_line, F_ANGLE, "epp", {99967, 99920, 99921}, nullptr},
    {1714, make_axis, rubber_two, 0, "pp", {99920, 99921}, nullptr},
};

}  // namespace

const drawkit::Command* drawkit::line_commands(size_t* n) {
  *n = sizeof kLines / sizeof kLines[0];
  return kLines;
}
