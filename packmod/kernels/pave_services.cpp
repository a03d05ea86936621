// Pave pitches, counts, the copy test, the matrix and circle packing.
#include <algorithm>
#include <cmath>
#include <vector>
#include <limits>

#include "pave_kernel.h"

namespace packmod::pave {
namespace {

// Ray p + t*u against segment q0-q1: t >= 0 of the hit, or -1.
double ray_hit(Pt p, double ux, double uy, Pt q0, Pt q1) {
  const double ex = q1.x - q0.x, ey = q1.y - q0.y;
  const double den = ux * ey - uy * ex;
  if (std::fabs(den) < 1e-12) return -1;
  const double wx = q0.x - p.x, wy = q0.y - p.y;
  const double t = (wx * ey - wy * ex) / den;
  const double s = (wx * uy - wy * ux) / den;
  if (s < -1e-9 || s > 1 + 1e-9) return -1;
  return t;
}

// A shape without points leaves an inverted box, its minima above its maxima.
void box_of(const Shape& s, double* x0, double* y0, double* x1, double* y1) {
  *x0 = *y0 = std::numeric_limits<double>::max();
  *x1 = *y1 = -std::numeric_limits<double>::max();
  for (const auto& p : s)
    for (const auto& q : p) {
      *x0 = std::min(*x0, q.x), *y0 = std::min(*y0, q.y);
      *x1 = std::max(*x1, q.x), *y1 = std::max(*y1, q.y);
    }
}

// True only for a real crossing, where each segment has its ends strictly on both sides of the
// other. A shared end, a touch or collinear segments give false, so outlines that merely abut
// along an edge do not cross.
bool seg_cross(Pt a, Pt b, Pt c, Pt d) {
  auto o = [](Pt p, Pt q, Pt r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
  const double d1 = o(c, d, a), d2 = o(c, d, b), d3 = o(a, b, c), d4 = o(a, b, d);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

bool inside(Pt p, const Poly& poly) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Pt a = poly[i], b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// Crossing edges are sought first. Without any, the outlines are apart or nested, and one vertex
// of each against the other tells which.
bool polys_overlap(const Poly& a, const Poly& b) {
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < b.size(); ++j)
      if (seg_cross(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()])) return true;
  return (!a.empty() && inside(a[0], b)) || (!b.empty() && inside(b[0], a));
}

Shape turned(const Shape& s, double x0, double y0, double sn, double cs) {
  // into the pave frame: rotate by -theta about (x0, y0)
  Shape r = s;
  for (auto& p : r)
    for (auto& q : p) {
      // The result is relative to (x0, y0) and not shifted back: with sn 1 and cs 0 a point 5
      // above the centre becomes (5, 0).
      const double dx = q.x - x0, dy = q.y - y0;
      q = {dx * cs + dy * sn, -dx * sn + dy * cs};
    }
  return r;
}

}  // namespace

Shape moved(const Shape& s, double dx, double dy) {
  Shape r = s;
  for (auto& p : r)
    for (auto& q : p) q.x += dx, q.y += dy;
  return r;
}

// The sign gives the direction of travel: (0,0), (2,0), (2,1), (0,1) runs counterclockwise and
// gives 2, the reverse order -2.
double area(const Poly& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const Pt u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a / 2;
}

double contact_distance(const Shape& moving, const Shape& fixed, double ux, double uy, bool* found) {
  return contact_distance(moving, 0, 0, fixed, 0, 0, ux, uy, found);
}

// First contact of two polygons always involves a vertex of one of them, so vertices are shot at
// edges both ways and the shortest hit wins. (ux, uy) must have length 1, or the distance comes
// out scaled. The offsets place the shapes without copying them.
double contact_distance(const Shape& moving, double mx, double my, const Shape& fixed, double fx, double fy,
                        double ux, double uy, bool* found) {
  double best = std::numeric_limits<double>::max();
  // In the frame of the direction: `along` it and `across` it. A ray from v
  // keeps v's coordinate across; it meets an edge whose span across holds
  // that coordinate, at the edge's along coordinate there. Small outlines
  // test every vertex against every edge; large ones (arcs carry hundreds
  // of points) put the edges in buckets of the across coordinate, so that
  // each vertex meets the few edges of its bucket. The spans are padded, so
  // no hit is lost.
  struct Edge {
    double c0, a0, c1, a1, lo, hi;
  };
  // Kept between calls: the searches make thousands of them.
  static thread_local std::vector<Edge> edges;
  // Each sweep clears what it uses, so nothing but capacity carries over, and each thread has its
  // own set.
  static thread_local std::vector<std::vector<int>> buckets;
  static thread_local std::vector<int> wide;
  auto sweep = [&](const Shape& from, double ox, double oy, const Shape& to, double tx, double ty, double vx,
                   double vy) {
    edges.clear();
    double lo = std::numeric_limits<double>::max(), hi = -lo;
    for (const auto& e : to)
      for (size_t i = 0; i < e.size(); ++i) {
        const Pt a = e[i], b = e[(i + 1) % e.size()];
        const double ax = a.x + tx, ay = a.y + ty, bx = b.x + tx, by = b.y + ty;
        // For direction +x the across coordinate is simply y and the along coordinate x.
        const double ca = -ax * vy + ay * vx, cb = -bx * vy + by * vx;
        // Parallel to the direction: never hit (as a ray meets no edge
        // along its own line).
        if (std::fabs(cb - ca) < 1e-12) continue;
        // The pad exceeds the tolerance of 1e-9 of the span that test() allows, so the quick span
        // check cannot drop a hit that test() would accept.
        const double pad = 1e-6 * std::fabs(ca - cb) + 1e-9;
        edges.push_back(Edge{ca, ax * vx + ay * vy, cb, bx * vx + by * vy, std::min(ca, cb) - pad,
                             std::max(ca, cb) + pad});
        lo = std::min(lo, edges.back().lo);
        hi = std::max(hi, edges.back().hi);
      }
    if (edges.empty()) return;
    auto test = [&](double c, double a, const Edge& e) {
      const double t = (c - e.c0) / (e.c1 - e.c0);
      if (t < -1e-9 || t > 1 + 1e-9) return;
      // Edge (10,0)-(20,10), vertex (0,5), direction +x: t is 0.5, the edge lies at 15 there, so d
      // is 15. A negative d is behind the vertex; 0 is contact already.
      const double d = e.a0 + t * (e.a1 - e.a0) - a;
      if (d >= 0 && d < best) best = d;
    };
    if (edges.size() <= 48) {
      for (const auto& p : from)
        for (const auto& v : p) {
          const double x = v.x + ox, y = v.y + oy;
          const double c = -x * vy + y * vx, a = x * vx + y * vy;
          if (c < lo || c > hi) continue;
          for (const Edge& e : edges)
            if (c >= e.lo && c <= e.hi) test(c, a, e);
        }
      return;
    }
    // One bucket per edge, up to 4096. Buckets left from a larger call are neither cleared nor
    // read.
    const int K = int(std::min<size_t>(edges.size(), 4096));
    const double w = (hi - lo) / K;
    if (buckets.size() < size_t(K)) buckets.resize(size_t(K));
    for (int b = 0; b < K; ++b) buckets[size_t(b)].clear();
    wide.clear();
    // Edges and vertices must share this mapping: since it never decreases, a vertex within an
    // edge's span lands in one of that edge's buckets. The clamp brings c == hi, which would give
    // K, back to the last bucket.
    auto bucket = [&](double c) { return std::clamp(w > 0 ? int((c - lo) / w) : 0, 0, K - 1); };
    for (int i = 0; i < int(edges.size()); ++i) {
      const int b0 = bucket(edges[size_t(i)].lo), b1 = bucket(edges[size_t(i)].hi);
      // An edge across more than 17 buckets is listed once and tested for every vertex, which
      // avoids entering it in up to thousands of buckets.
      if (b1 - b0 > 16) {
        wide.push_back(i);
        continue;
      }
      for (int b = b0; b <= b1; ++b) buckets[size_t(b)].push_back(i);
    }
    for (const auto& p : from)
      for (const auto& v : p) {
        const double x = v.x + ox, y = v.y + oy;
        const double c = -x * vy + y * vx, a = x * vx + y * vy;
        if (c < lo || c > hi) continue;
        for (int i : buckets[size_t(bucket(c))]) test(c, a, edges[size_t(i)]);
        for (int i : wide) test(c, a, edges[size_t(i)]);
      }
  };
  sweep(moving, mx, my, fixed, fx, fy, ux, uy);
  // Fixed vertices look backwards at the moving edges; the travel is the same length, so both
  // sweeps share best.
  sweep(fixed, fx, fy, moving, mx, my, -ux, -uy);
  *found = best != std::numeric_limits<double>::max();
  // A 0 with found true means contact at the start; a 0 with found false means the shapes never
  // meet.
  return *found ? best : 0;
}

// Builds the upper or lower outline as one straight piece per interval between neighbouring vertex
// x values. Both ends of a piece are stored, so a step at a breakpoint is kept, and has stays 0
// where no edge spans the interval.
Profile profile(const Shape& s, bool upper) {
  Profile p;
  p.upper = upper;
  struct Seg {
    double x0, y0, x1, y1;
  };
  std::vector<Seg> segs;
  for (const Poly& poly : s)
    for (size_t i = 0; i < poly.size(); ++i) {
      Pt a = poly[i], b = poly[(i + 1) % poly.size()];
      // Taken before the vertical edge is skipped, so each vertex gives a breakpoint.
      p.x.push_back(a.x);
      if (a.x == b.x) continue;  // vertical: its ends belong to its neighbours
      // Left to right, so the divisor g.x1 - g.x0 below is positive.
      if (a.x > b.x) std::swap(a, b);
      segs.push_back({a.x, a.y, b.x, b.y});
    }
  std::sort(p.x.begin(), p.x.end());
  p.x.erase(std::unique(p.x.begin(), p.x.end()), p.x.end());
  // One interval fewer than breakpoints; the test keeps the unsigned subtraction from wrapping
  // when there are none.
  const size_t k = p.x.size() > 1 ? p.x.size() - 1 : 0;
  p.y0.assign(k, 0);
  p.y1.assign(k, 0);
  p.has.assign(k, 0);
  // Within one interval no two edges cross (the outlines are simple and
  // apart), so the highest (lowest) edge at its middle is it throughout.
  std::vector<double> mid(k);
  for (size_t i = 0; i < k; ++i) mid[i] = (p.x[i] + p.x[i + 1]) / 2;
  for (const Seg& g : segs) {
    // Edge ends are breakpoints themselves, so each edge covers whole intervals and never ends
    // within one.
    const size_t i0 = size_t(std::lower_bound(p.x.begin(), p.x.end(), g.x0) - p.x.begin());
    for (size_t i = i0; i < k && p.x[i] < g.x1; ++i) {
      const double t = (mid[i] - g.x0) / (g.x1 - g.x0);
      const double ym = g.y0 + t * (g.y1 - g.y0);
      // The piece is straight, so the mean of its ends is its height at the middle. For edge
      // (0,0)-(10,5) and interval 4 to 6 the ends are 2 and 3, the middle 2.5.
      const double ym_old = (p.y0[i] + p.y1[i]) / 2;
      if (!p.has[i] || (upper ? ym > ym_old : ym < ym_old)) {
        const double s0 = (p.x[i] - g.x0) / (g.x1 - g.x0), s1 = (p.x[i + 1] - g.x0) / (g.x1 - g.x0);
        p.y0[i] = g.y0 + s0 * (g.y1 - g.y0);
        p.y1[i] = g.y0 + s1 * (g.y1 - g.y0);
        p.has[i] = 1;
      }
    }
  }
  return p;
}

// Compares the end of the left piece with the start of the right one and takes the outer value:
// with 3 on the left and 8 on the right an upper profile reads 8, a lower one 3. Without a piece
// on either side it returns false and leaves y alone.
bool Profile::at_break(size_t j, double* y) const {
  const size_t k = has.size();
  bool any = false;
  double best = 0;
  if (j > 0 && j - 1 < k && has[j - 1]) best = y1[j - 1], any = true;
  if (j < k && has[j]) {
    const double w = y0[j];
    if (!any || (upper ? w > best : w < best)) best = w;
    any = true;
  }
  if (any) *y = best;
  return any;
}

bool Profile::at(double v, double* y) const {
  const size_t k = has.size();
  if (k == 0 || v < x.front() || v > x.back()) return false;
  const size_t j = size_t(std::lower_bound(x.begin(), x.end(), v) - x.begin());
  if (j < x.size() && x[j] == v) return at_break(j, y);
  // j is at least 1 here: v lies above the first breakpoint, as equality was dealt with just
  // before.
  const size_t i = j - 1;
  if (!has[i]) return false;
  const double t = (v - x[i]) / (x[i + 1] - x[i]);
  *y = y0[i] + t * (y1[i] - y0[i]);
  return true;
}

// Least vertical clearance from the upper line to the lower line of a shape shifted by (dx, dy):
// lines at 5 and 2 with dy 10 give 2 + 10 - 5 = 7.
double profile_gap(const Profile& upper, const Profile& lower, double dx, double dy, bool* found) {
  *found = false;
  if (upper.x.empty() || lower.x.empty()) return 0;
  const double lo = std::max(upper.x.front(), lower.x.front() + dx);
  const double hi = std::min(upper.x.back(), lower.x.back() + dx);
  if (lo > hi) return 0;
  double best = std::numeric_limits<double>::max();
  // The difference of two piecewise linear lines is least at a breakpoint
  // of either (or at an end of the span they share); each line is read at
  // its own breakpoints by index, so that a step there is seen whole.
  for (size_t j = 0; j < upper.x.size(); ++j) {
    // Within the shared span v - dx can leave the other profile's range only by rounding; the
    // clamp below pulls it back so that the end is still read.
    const double v = upper.x[j];
    if (v < lo || v > hi) continue;
    double u = 0, l = 0;
    if (upper.at_break(j, &u) && lower.at(std::clamp(v - dx, lower.x.front(), lower.x.back()), &l))
      best = std::min(best, l + dy - u);
  }
  for (size_t j = 0; j < lower.x.size(); ++j) {
    const double v = lower.x[j] + dx;
    if (v < lo || v > hi) continue;
    double u = 0, l = 0;
    if (lower.at_break(j, &l) && upper.at(std::clamp(v, upper.x.front(), upper.x.back()), &u))
      best = std::min(best, l + dy - u);
  }
  *found = best != std::numeric_limits<double>::max();
  // Overlapping lines give a negative gap, reported as 0 with found true.
  return *found ? std::max(0.0, best) : 0;
}

// The contour starts R ahead along (b, a) and c along the left normal; what is left of R after the
// travel is the pitch. For a 10 x 10 square used as both shapes, along +x with c 0, R is about
// 43.43, d 33.43 and the pitch 10 plus the margin.
double PAVDIS(double a, double b, double c, const Shape& drive, const Shape& contour, bool* found) {
  double x0, y0, x1, y1;
  box_of(drive, &x0, &y0, &x1, &y1);
  // far enough ahead that the fixed copy starts clear of the moving one
  const double R = 3 * std::hypot(x1 - x0, y1 - y0) + 1;
  const double d = contact_distance(drive, 0, 0, contour, b * R - a * c, a * R + b * c, b, a, found);
  return *found ? R - d + kPitchMargin : 0;
}

PaveHit PAVHIT(int priority, double s, double c, double gap_along, double gap_across, const Shape& drive,
               const Shape& contour, double x0, double y0) {
  PaveHit h;
  double bx0, by0, bx1, by1;
  box_of(turned(drive, x0, y0, s, c), &bx0, &by0, &bx1, &by1);
  h.xmin = bx0, h.ymin = by0, h.xmax = bx1, h.ymax = by1;
  bool f1, f2;
  // Measures with the contour on one side and then at the opposite point, since drive and contour
  // may differ and a copy has neighbours on both sides. The larger pitch suits both; a side that
  // never meets counts as 0.
  auto pair_max = [&](double a1, double b1, double a2, double b2, double lat, bool* any) {
    const double p1 = PAVDIS(a1, b1, lat, drive, contour, &f1);
    const double p2 = PAVDIS(a2, b2, lat, drive, contour, &f2);
    *any = f1 || f2;
    return std::max(f1 ? p1 : 0.0, f2 ? p2 : 0.0);
  };
  bool any;
  if (priority != 2) {
    h.along = pair_max(s, c, -s, -c, 0, &any) + gap_along;
    // Must come before the division by the pitch below.
    if (h.along <= 0) return h;  // no usable first pitch
    // A copy in the next row can meet several columns of this one, so each column within reach is
    // tried as lateral offset. A box 100 wide at pitch 30 gives n = 4, offsets from -120 to 120.
    // The offsets use the pitch with its gap, so the first pitch has to be final here.
    const int n = std::abs(static_cast<int>((h.xmax - h.xmin) / h.along)) + 1;
    double best = 0;
    for (int j = -n; j <= n; ++j) best = std::max(best, pair_max(-c, s, c, -s, j * h.along, &any));
    h.across = best + gap_across;
  } else {
    // The same with the roles swapped: the across pitch is fixed first and the along pitch is
    // taken over the rows.
    h.across = pair_max(c, -s, -c, s, 0, &any) + gap_across;
    if (h.across <= 0) return h;
    const int n = std::abs(static_cast<int>((h.ymax - h.ymin) / h.across)) + 1;
    double best = 0;
    for (int j = -n; j <= n; ++j) best = std::max(best, pair_max(s, c, -s, -c, j * h.across, &any));
    h.along = best + gap_along;
  }
  return h;
}

void n_pave_counts(int kind, double s, double c, const PaveHit& b, double x0, double y0, double cx, double cy,
                   double* pa, double* pc, int* cols, int* rows) {
  const double dx = cx - x0, dy = cy - y0;
  double al = dx, ac = dy;
  // Kind 1 counts along the plate axes; otherwise the vector is turned into the pave direction.
  if (kind != 1) al = dx * c + dy * s, ac = dy * c - dx * s;
  // Takes off the part's own extent on the side the point lies, so that the last copy does not
  // reach past it.
  al = al >= 0 ? al - b.xmax : al - b.xmin;
  ac = ac >= 0 ? ac - b.ymax : ac - b.ymin;
  auto count = [](double v, double* p, int* n) {
    const double q = std::fabs(*p);
    if (q <= 0) {  // unusable pitch: one copy only
      *n = 1;
      return;
    }
    // Cuts to whole pitches, and the pitch takes the sign of the direction. With 100 to go, extent
    // 20 and pitch 30, 80 / 30 gives 2, so 3 copies; at -100 with extent -20 it is again 3, with
    // pitch -30.
    const int t = static_cast<int>(v / q);
    if (t < 0) *n = 1 - t, *p = -q;
    else *n = t + 1, *p = q;
  };
  count(al, pa, cols);
  count(ac, pc, rows);
}

void Obstacles::add(const Shape& s) {
  Item it{s, 0, 0, 0, 0};
  box_of(s, &it.x0, &it.y0, &it.x1, &it.y1);
  const int id = static_cast<int>(items_.size());
  items_.push_back(std::move(it));
  const Item& r = items_.back();
  // The item is entered in every cell its box meets: with cells of 100 a box from 50 to 250 takes
  // columns 0, 1 and 2.
  for (long long gx = static_cast<long long>(std::floor(r.x0 / cell_)); gx <= std::floor(r.x1 / cell_); ++gx)
    for (long long gy = static_cast<long long>(std::floor(r.y0 / cell_)); gy <= std::floor(r.y1 / cell_); ++gy) {
      // Two cells sharing a key would only add candidates, which the box test in touches() sorts
      // out.
      const long long key = gx * 1000003LL + gy;
      int c = find_cell(key);
      if (c < 0) {
        // keys_ stays sorted for the binary search in find_cell, and grid_ runs parallel to it, so
        // both inserts must use the same position.
        auto pos = std::lower_bound(keys_.begin(), keys_.end(), key) - keys_.begin();
        keys_.insert(keys_.begin() + pos, key);
        grid_.insert(grid_.begin() + pos, std::vector<int>{});
        c = static_cast<int>(pos);
      }
      grid_[c].push_back(id);
    }
}

int Obstacles::find_cell(long long key) const {
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
  return (it != keys_.end() && *it == key) ? static_cast<int>(it - keys_.begin()) : -1;
}

// Contours are compared one pair at a time, so a drive lying in a hole of an obstacle still
// overlaps its outer contour and counts as touching.
bool Obstacles::touches(const Shape& drive) const {
  double x0, y0, x1, y1;
  box_of(drive, &x0, &y0, &x1, &y1);
  // An item listed in several cells is tested only once.
  std::vector<int> seen;
  for (long long gx = static_cast<long long>(std::floor(x0 / cell_)); gx <= std::floor(x1 / cell_); ++gx)
    for (long long gy = static_cast<long long>(std::floor(y0 / cell_)); gy <= std::floor(y1 / cell_); ++gy) {
      const int c = find_cell(gx * 1000003LL + gy);
      if (c < 0) continue;
      for (int id : grid_[c]) {
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) continue;
        seen.push_back(id);
        const Item& it = items_[id];
        if (it.x1 < x0 || it.x0 > x1 || it.y1 < y0 || it.y0 > y1) continue;
        for (const auto& a : drive)
          for (const auto& b : it.s)
            if (polys_overlap(a, b)) return true;
      }
    }
  return false;
}

// True means not free. The plate is a plain box here, and lying exactly on its edge is allowed;
// without others only the plate counts.
bool PAVSET(const Shape& drive, double px0, double py0, double px1, double py1, const Obstacles* others) {
  double x0, y0, x1, y1;
  box_of(drive, &x0, &y0, &x1, &y1);
  if (x0 < px0 || y0 < py0 || x1 > px1 || y1 > py1) return true;
  return others && others->touches(drive);
}

std::vector<Pt> PAVADD(const PaveMatrix& m, double x0, double, const std::function<bool(double, double)>& free) {
  std::vector<Pt> out;
  const double pa = m.along;
  // Staggered rows drift sideways, so extra columns are tried before the anchor's: 4 rows, stagger
  // 25 and pitch 100 give (100 + 75) / 100 = 1, and i starts at 0.
  const int shift = (m.stagger != 0 && pa != 0) ? static_cast<int>((m.rows * std::fabs(m.stagger) + 0.75 * pa) / pa) : 0;
  for (int i = 1 - shift; i <= m.cols; ++i)
    for (int k = 1; k <= m.rows; ++k) {
      if (i == 1 && k == 1) continue;  // the anchor
      // A negative limit means no limit. Only positions found free count towards it, not the ones
      // tried.
      if (m.limit >= 0 && static_cast<int>(out.size()) >= m.limit) return out;
      double dx = (i - 1) * pa * m.cos_t - (k - 1) * m.across * m.sin_t;
      const double dy = (i - 1) * pa * m.sin_t + (k - 1) * m.across * m.cos_t;
      // The stagger moves a row along plate x, whatever the direction of the pave.
      dx += (k - 1) * m.stagger;
      if (x0 + dx < 0) continue;
      if (free(dx, dy)) out.push_back({dx, dy});
    }
  return out;
}

int PAVUP(int cols, int rows, int waiting, int plates, int heads) {
  // The anchor is laid already, so a 3 x 4 pave wants 11 copies.
  const int want = std::max(0, cols * rows - 1);
  plates = std::max(1, plates), heads = std::max(1, heads);
  // Each copy is cut once per plate and head. With 30 waiting, 2 plates and 2 heads, 11 copies
  // would need 44, so 30 / 2 / 2 = 7 remain. The wider type keeps the product from overflowing.
  if (static_cast<long long>(want) * plates * heads <= waiting) return want;
  return std::max(0, waiting / plates / heads);
}

// Fills the rectangle with a square and a hexagonal grid and returns the fuller one, the square
// one on a tie. In 10 x 10 with diameter 2 the square grid holds 25, the other 5 + 4 + 5 + 4 + 5 =
// 23.
CirclePack pave_circles(double w, double h, double d) {
  CirclePack sq, hx;
  if (d <= 0 || w < d || h < d) return sq;
  const double r = d / 2;
  // The 1e-9 keeps a last row or column that fits exactly from being lost to summed rounding.
  for (double y = r; y <= h - r + 1e-9; y += d)
    for (double x = r; x <= w - r + 1e-9; x += d) sq.centres.push_back({x, y});
  hx.hex = true;
  // Rows shifted by a radius touch at this height; the 1e-6 keeps rounding from making them
  // overlap.
  const double dy = d * std::sqrt(3.0) / 2 + 1e-6;
  int row = 0;
  for (double y = r; y <= h - r + 1e-9; y += dy, ++row)
    for (double x = r + (row % 2) * r; x <= w - r + 1e-9; x += d) hx.centres.push_back({x, y});
  return hx.centres.size() > sq.centres.size() ? hx : sq;
}

}  // namespace packmod::pave
