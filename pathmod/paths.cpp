// Contour paths as elements (lines and arcs of the marker form): lengths,
// tangents, splitting, and the start and end gaps of a contour cut.
#include <cmath>

#include "pathmod_internal.h"

namespace pathmod {
namespace {

// Point lists in marker form become elements through parse_path, and emit_path writes them back.
// Between the two, start_gap and end_gap edit the element vector in place: they find the element
// where the gap falls by adding up elem_length, and cut it with split_elem. Neighbouring elements
// share their end point, and both the parser and the writer rely on that chain. Arc measures rest
// on sweep, which reads the direction sign and the whole-circle flag.
constexpr double kTwoPi = 6.283185307179586;

double angle_of(RealPoint p, RealPoint c) { return std::atan2(double(p.y) - c.y, double(p.x) - c.x); }

// Sweep of an arc in its direction, in (0, 2π].
double sweep(const Elem& e) {
  // From 0 to 90 degrees with dir -1 the difference is -π/2, which the loop raises to 3π/2. Equal
  // ends give 0 and so become a whole turn.
  double a = (angle_of(e.b, e.c) - angle_of(e.a, e.c)) * e.dir;
  while (a <= 1e-9) a += kTwoPi;
  while (a > kTwoPi + 1e-9) a -= kTwoPi;
  // The flag overrules the angles, so rounding in the two ends cannot turn a whole circle into a
  // tiny arc.
  if (e.flag == 1) a = kTwoPi;
  return a;
}

}  // namespace

std::vector<Elem> parse_path(const RealPoint* pts, int n) {
  std::vector<Elem> out;
  if (!pts || n < 2) return out;
  int i = 0;
  while (i + 1 < n) {
    Elem e;
    e.a = pts[i];
    if (vx_is_arc_marker(pts[i + 1].x) && i + 4 < n) {
      e.arc = true;
      e.flag = int(pts[i + 1].y);
      e.r = pts[i + 2].x;
      e.dir = pts[i + 2].y < 0 ? -1 : 1;
      e.c = pts[i + 3];
      e.b = pts[i + 4];
      // An arc uses five points, but the index moves on by four, since its end point is also the
      // start of the next element.
      i += 4;
    } else if (vx_is_arc_marker(pts[i + 1].x)) {
      break;  // an arc cut short by the list's end
    } else {
      e.b = pts[i + 1];
      i += 1;
    }
    out.push_back(e);
  }
  return out;
}

std::vector<RealPoint> emit_path(const std::vector<Elem>& path) {
  std::vector<RealPoint> out;
  if (path.empty()) return out;
  // The start is written for the first element alone; the others add just their end, so the
  // elements must join.
  out.push_back(path.front().a);
  for (const Elem& e : path) {
    if (e.arc) {
      out.push_back({FLARC, float(e.flag)});
      out.push_back({e.r, float(e.dir)});
      out.push_back(e.c);
    }
    out.push_back(e.b);
  }
  return out;
}

double elem_length(const Elem& e) {
  if (e.arc) return double(e.r) * sweep(e);
  return std::hypot(double(e.b.x) - e.a.x, double(e.b.y) - e.a.y);
}

double path_length(const std::vector<Elem>& path) {
  double l = 0;
  for (const Elem& e : path) l += elem_length(e);
  return l;
}

RealPoint elem_tangent(const Elem& e, bool at_end) {
  double tx, ty;
  if (e.arc) {
    const RealPoint p = at_end ? e.b : e.a;
    const double rx = double(p.x) - e.c.x, ry = double(p.y) - e.c.y;
    // The tangent is the radius turned a quarter: at (1, 0) from the centre, dir 1 gives (0, 1)
    // and dir -1 gives (0, -1).
    tx = -ry * e.dir;
    ty = rx * e.dir;
  } else {
    tx = double(e.b.x) - e.a.x;
    ty = double(e.b.y) - e.a.y;
  }
  const double l = std::hypot(tx, ty);
  // A zero-length element has no direction; (1, 0) stands in, so callers still get a unit vector.
  if (l < 1e-12) return {1, 0};
  return {float(tx / l), float(ty / l)};
}

void elem_pairs(const Elem& e, float* x, float* y) {
  // Both arrays need room for five values; a line leaves the last three at zero.
  for (int k = 0; k < 5; ++k) x[k] = y[k] = 0;
  x[0] = e.a.x;
  y[0] = e.a.y;
  if (e.arc) {
    x[1] = FLARC;
    y[1] = float(e.flag);
    x[2] = e.r;
    y[2] = float(e.dir);
    x[3] = e.c.x;
    y[3] = e.c.y;
    x[4] = e.b.x;
    y[4] = e.b.y;
  } else {
    x[1] = e.b.x;
    y[1] = e.b.y;
  }
}

void split_elem(const Elem& e, double s, Elem* head, Elem* tail) {
  RealPoint p;
  if (e.arc) {
    const double a = angle_of(e.a, e.c) + e.dir * s / e.r;
    p = {float(e.c.x + e.r * std::cos(a)), float(e.c.y + e.r * std::sin(a))};
  } else {
    const double l = elem_length(e), t = l > 0 ? s / l : 0;
    p = {float(e.a.x + (double(e.b.x) - e.a.x) * t), float(e.a.y + (double(e.b.y) - e.a.y) * t)};
  }
  Elem h = e, t = e;
  h.b = p;
  t.a = p;
  // With the flag kept, sweep would count a piece of a whole circle as a full turn.
  h.flag = t.flag = 0;
  if (head) *head = h;
  if (tail) *tail = t;
}

// Moves the start of a closed path on by s; the length stays the same. With lines of 10, 20 and 30
// and s 15 the result is 15, 30, 10, 5.
bool start_gap(std::vector<Elem>& path, double s) {
  const double total = path_length(path);
  if (path.empty() || s <= 0 || s >= total) return false;
  double walked = 0;
  for (size_t k = 0; k < path.size(); ++k) {
    const double l = elem_length(path[k]);
    // The last element is taken in any case, so a rounding error in the sum cannot run past the
    // end.
    if (walked + l > s || k + 1 == path.size()) {
      Elem head, tail;
      split_elem(path[k], s - walked, &head, &tail);
      std::vector<Elem> out;
      if (elem_length(tail) > 1e-6) out.push_back(tail);
      out.insert(out.end(), path.begin() + long(k) + 1, path.end());
      out.insert(out.end(), path.begin(), path.begin() + long(k));
      if (elem_length(head) > 1e-6) out.push_back(head);
      path = out;
      return true;
    }
    walked += l;
  }
  return false;
}

bool end_gap(std::vector<Elem>& path, double g) {
  const double total = path_length(path);
  if (path.empty() || std::fabs(g) >= total) return false;
  if (g > 0) {
    double left = g;
    // Elements of 10 and 4 with a gap of 6: the 4 goes whole, 2 are left, and the 10 is cut to 8.
    while (!path.empty()) {
      const double l = elem_length(path.back());
      // An element shorter than the gap by a rounding error goes whole: a
      // piece of it that short would be written with both ends equal, and
      // an arc whose ends are equal reads back as a whole circle.
      if (l > left + 1e-5) {
        Elem head;
        split_elem(path.back(), l - left, &head, nullptr);
        path.back() = head;
        return true;
      }
      left -= l;
      path.pop_back();
      if (left <= 1e-5) return !path.empty();
    }
    return false;
  }
  // Overlap: run on over the path's own beginning.
  double left = -g;
  // The copy is needed because the loop appends to path, which would invalidate its iterators.
  // Elements of 10 and 20 with g -12 gain a further 10 and 2.
  const std::vector<Elem> start = path;
  for (const Elem& e : start) {
    const double l = elem_length(e);
    if (l >= left - 1e-9) {
      Elem head;
      split_elem(e, left, &head, nullptr);
      if (elem_length(head) > 1e-6) path.push_back(head);
      return true;
    }
    path.push_back(e);
    left -= l;
  }
  return false;
}

}  // namespace pathmod
