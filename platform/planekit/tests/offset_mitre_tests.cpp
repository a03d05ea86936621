// Sharp closed offsets of polygons (TRYOFF grows, TRYIFF shrinks, tolerance
// code 2) against a brute-force oracle built here from the definition of the
// result, independent of the offset code:
//   grown  = P ∪ {points nearer than d to P's boundary} ∪ corner caps,
//   shrunk = {points of P at least d from the boundary and in no cap},
// where a cap stands at every corner whose offsets leave a gap: the mitre
// v, a, m, b for a turn of up to 120 degrees, else the corner cut square at d
// beyond the vertex: v, a, a + r·t1, b - r·t2, b with r = d·tan(turn / 4).
// Where caps of several corners overlap, or a cap overlaps the band of another
// part, the result is the plain union.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "pk_test_util.h"

namespace {

struct V {
  double x = 0, y = 0;
};
V operator+(V a, V b) { return {a.x + b.x, a.y + b.y}; }
V operator-(V a, V b) { return {a.x - b.x, a.y - b.y}; }
V operator*(V a, double s) { return {a.x * s, a.y * s}; }
double dot(V a, V b) { return a.x * b.x + a.y * b.y; }
double cross(V a, V b) { return a.x * b.y - a.y * b.x; }
double len(V a) { return std::hypot(a.x, a.y); }

double signed_area(const std::vector<V>& p) {
  double s = 0;
  for (size_t i = 0; i < p.size(); ++i) s += cross(p[i], p[(i + 1) % p.size()]);
  return s / 2;
}

struct Box {
  double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
  void add(V p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  bool near(V p, double r) const { return p.x >= x0 - r && p.x <= x1 + r && p.y >= y0 - r && p.y <= y1 + r; }
};

// Sorted, merged intervals and their measures.
using Spans = std::vector<std::pair<double, double>>;
Spans merged(Spans s) {
  std::sort(s.begin(), s.end());
  Spans out;
  for (const auto& iv : s) {
    if (iv.second <= iv.first) continue;
    if (!out.empty() && iv.first <= out.back().second)
      out.back().second = std::max(out.back().second, iv.second);
    else
      out.push_back(iv);
  }
  return out;
}
double measure(const Spans& s) {
  double m = 0;
  for (const auto& iv : s) m += iv.second - iv.first;
  return m;
}
double common_measure(const Spans& a, const Spans& b) {  // both merged
  double m = 0;
  for (size_t i = 0, j = 0; i < a.size() && j < b.size();) {
    m += std::max(0.0, std::min(a[i].second, b[j].second) - std::max(a[i].first, b[j].first));
    if (a[i].second < b[j].second) ++i; else ++j;
  }
  return m;
}

// Where the horizontal line at y crosses a convex polygon: false when it misses.
bool convex_span(const std::vector<V>& c, double y, double* lo, double* hi) {
  double a = 1e300, b = -1e300;
  for (size_t i = 0; i < c.size(); ++i) {
    const V p = c[i], q = c[(i + 1) % c.size()];
    if ((p.y > y) != (q.y > y)) {
      const double x = p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y);
      a = std::min(a, x), b = std::max(b, x);
    }
  }
  *lo = a, *hi = b;
  return a < b;
}

// The sides of a closed polygon sorted into horizontal strips, so that the
// inside test and the distance of a point look at a few sides only (the
// last point may repeat the first).
class Strips {
 public:
  explicit Strips(const std::vector<V>& pts) : p_(pts) {
    for (const V& v : p_) y0_ = std::min(y0_, v.y), y1_ = std::max(y1_, v.y);
    const size_t n = p_.size();
    k_ = std::max(1, int(n / 3));
    h_ = y1_ > y0_ ? (y1_ - y0_) / k_ : 1;
    strips_.resize(size_t(k_));
    for (size_t i = 0; i < n; ++i) {
      const double a = p_[i].y, b = p_[(i + 1) % n].y;
      for (int s = strip(std::min(a, b)); s <= strip(std::max(a, b)); ++s) strips_[size_t(s)].push_back(i);
    }
  }

  int winding(V q) const {
    if (p_.empty() || q.y < y0_ || q.y > y1_) return 0;
    int w = 0;
    const size_t n = p_.size();
    const V* p = p_.data();
    const std::vector<size_t>& list = strips_[size_t(strip(q.y))];
    const size_t* ids = list.data();
    for (size_t m = 0; m < list.size(); ++m) {
      const size_t i = ids[m], i1 = i + 1 == n ? 0 : i + 1;
      const double ax = p[i].x, ay = p[i].y, bx = p[i1].x, by = p[i1].y;
      const double side = (bx - ax) * (q.y - ay) - (by - ay) * (q.x - ax);
      if (ay <= q.y) {
        if (by > q.y && side > 0) ++w;
      } else if (by <= q.y && side < 0) {
        --w;
      }
    }
    return w;
  }

  // Distance from q to the polygon's sides: strips outward from q's own
  // until the next ones lie farther than the best found. Distances beyond
  // limit are not needed: the answer is then only known to pass it.
  double dist(V q, double limit = 1e150) const {
    double best = limit * limit;
    const size_t n = p_.size();
    const V* p = p_.data();
    const int s0 = strip(q.y);
    auto gap = [&](int s) {
      const double lo = y0_ + s * h_, hi = lo + h_;
      const double g = lo > q.y ? lo - q.y : q.y > hi ? q.y - hi : 0;
      return g * g;
    };
    for (int r = 0; r <= k_; ++r) {
      const bool below = s0 - r >= 0, above = s0 + r < k_;
      if (!below && !above) break;
      if (std::min(below ? gap(s0 - r) : 1e300, above ? gap(s0 + r) : 1e300) >= best) break;
      for (const int s : {s0 - r, s0 + r}) {
        if (s < 0 || s >= k_ || (r == 0 && s != s0) || gap(s) >= best) continue;
        const std::vector<size_t>& list = strips_[size_t(s)];
        const size_t* ids = list.data();
        for (size_t m = 0; m < list.size(); ++m) {
          const size_t i = ids[m], i1 = i + 1 == n ? 0 : i + 1;
          const double ax = p[i].x, ay = p[i].y, bx = p[i1].x, by = p[i1].y;
          const double ex = bx - ax, ey = by - ay, wx = q.x - ax, wy = q.y - ay;
          const double l2 = ex * ex + ey * ey;
          double t = l2 > 0 ? (wx * ex + wy * ey) / l2 : 0;
          t = t < 0 ? 0 : t > 1 ? 1 : t;
          const double dx = wx - t * ex, dy = wy - t * ey, d2 = dx * dx + dy * dy;
          if (d2 < best) best = d2;
        }
      }
    }
    return std::sqrt(best);
  }

 private:
  int strip(double y) const { return std::clamp(int(std::floor((y - y0_) / h_)), 0, k_ - 1); }

  std::vector<V> p_;
  double y0_ = 1e300, y1_ = -1e300, h_ = 1;
  int k_ = 1;
  std::vector<std::vector<size_t>> strips_;
};

// The oracle region of one offset.
class Oracle {
 public:
  Oracle(std::vector<V> poly, double d, bool grow) : d_(d), grow_(grow), strips_(poly) {
    if (signed_area(poly) < 0) std::reverse(poly.begin(), poly.end());
    p_ = poly;
    for (const V& v : p_) box_.add(v);
    // Outward normal of a counter-clockwise edge: right of travel; for a
    // shrink the caps stand on the inner side.
    const double s = grow ? 1 : -1;
    const size_t n = p_.size();
    for (size_t i = 0; i < n; ++i) {
      const V v = p_[i], u = p_[(i + n - 1) % n], w = p_[(i + 1) % n];
      const V t1 = (v - u) * (1 / len(v - u)), t2 = (w - v) * (1 / len(w - v));
      if (s * cross(t1, t2) <= 1e-12) continue;  // no gap between the offsets
      const V n1 = V{t1.y, -t1.x} * s, n2 = V{t2.y, -t2.x} * s;
      const V a = v + n1 * d, b = v + n2 * d;
      const double turn = std::atan2(std::fabs(cross(t1, t2)), dot(t1, t2));
      std::vector<V> cap;
      if (turn <= 2 * pkt::kPi / 3 + 1e-12) {
        const double lam = cross(b - a, t2) / cross(t1, t2);
        cap = {v, a, a + t1 * lam, b};
      } else {
        // Cut off square at d beyond the vertex: along each side by d tan(turn / 4).
        const double run = d * std::tan(turn / 4);
        cap = {v, a, a + t1 * run, b - t2 * run, b};
      }
      if (signed_area(cap) < 0) std::reverse(cap.begin(), cap.end());
      Box cb;
      for (const V& c : cap) cb.add(c);
      caps_.push_back(cap);
      cap_boxes_.push_back(cb);
    }
  }

  double d() const { return d_; }
  const std::vector<V>& poly() const { return p_; }
  const Box& box() const { return box_; }

  double boundary_dist(V q) const { return strips_.dist(q); }

  // Whether q lies in P and its distance from P's boundary (exact up to 3d).
  void probe(V q, bool* in, double* bd) const {
    *in = strips_.winding(q) != 0;
    *bd = strips_.dist(q, 3 * d_);
  }

  // +1 when q lies inside the region by more than eps, -1 outside by more
  // than eps, 0 when that is not sure (near the boundary of some piece).
  int classify(V q, double eps) const {
    bool in_p;
    double bd;
    probe(q, &in_p, &bd);
    // The grown region of P (grow) or of its complement (shrink).
    bool sure_in = (grow_ ? in_p : !in_p) || bd < d_ - eps;
    bool sure_out = !sure_in && bd > d_ + eps;
    for (size_t k = 0; k < caps_.size() && !sure_in; ++k) {
      if (!cap_boxes_[k].near(q, eps)) continue;
      const double m = cap_margin(k, q);
      if (m > eps) sure_in = true;
      if (m >= -eps) sure_out = false;
    }
    if (sure_in) sure_out = false;
    const int g = sure_in ? 1 : sure_out ? -1 : 0;
    return grow_ ? g : -g;
  }

  bool exact(V q) const { return classify(q, 0) > 0; }

  // Exact area by horizontal lines. The region is a polygon (every outer
  // corner of the band is covered by its cap), so between the heights of
  // the corners of P, of the bands' rectangles and of the caps the length
  // along a line is continuous and piecewise linear in y: the midpoint rule
  // on each stretch between those heights leaves only the small error of
  // the kinks where sides cross.
  double area(int lines) const {
    std::vector<double> ys;
    for (size_t k = 0, j = p_.size() - 1; k < p_.size(); j = k++) {
      const V p = p_[j], q = p_[k];
      const V t = (q - p) * (1 / len(q - p)), nn{-t.y * d_, t.x * d_};
      for (const V c : {p, p + nn, p - nn, q + nn, q - nn}) ys.push_back(c.y);
    }
    for (const auto& c : caps_)
      for (const V& v : c) ys.push_back(v.y);
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    const double h0 = (ys.back() - ys.front()) / lines;
    double a = 0;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
      const double span = ys[i + 1] - ys[i];
      const int m = std::max(1, int(std::ceil(span / h0)));
      for (int k = 0; k < m; ++k) a += length_at(ys[i] + span * (k + 0.5) / m) * span / m;
    }
    return a;
  }

  // The length of the region along the horizontal line at y.
  double length_at(double y) const {
    Spans ps, us;
    std::vector<std::pair<double, int>> xs;  // crossings of the line and the sense of the side
    for (size_t k = 0, j = p_.size() - 1; k < p_.size(); j = k++) {
      const V p = p_[j], q = p_[k];
      if (std::min(p.y, q.y) > y + d_ || std::max(p.y, q.y) < y - d_) continue;
      if ((p.y > y) != (q.y > y)) xs.push_back({p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y), q.y > p.y ? 1 : -1});
      // The band of the edge: two discs and a rectangle, convex together.
      double lo = 1e300, hi = -1e300, l, r;
      for (const V c : {p, q}) {
        const double dy = y - c.y;
        if (std::fabs(dy) < d_) {
          const double dx = std::sqrt(d_ * d_ - dy * dy);
          lo = std::min(lo, c.x - dx), hi = std::max(hi, c.x + dx);
        }
      }
      const V t = (q - p) * (1 / len(q - p)), nn{-t.y * d_, t.x * d_};
      if (convex_span({p + nn, q + nn, q - nn, p - nn}, y, &l, &r)) lo = std::min(lo, l), hi = std::max(hi, r);
      if (lo < hi) us.push_back({lo, hi});
    }
    // P where the winding is not 0 (a chain that overlaps itself counts once).
    std::sort(xs.begin(), xs.end());
    int w = 0;
    for (size_t k = 0; k + 1 < xs.size(); ++k) {
      w += xs[k].second;
      if (w != 0) ps.push_back({xs[k].first, xs[k + 1].first});
    }
    for (size_t k = 0; k < caps_.size(); ++k) {
      double l, r;
      if (cap_boxes_[k].y0 <= y && cap_boxes_[k].y1 >= y && convex_span(caps_[k], y, &l, &r)) us.push_back({l, r});
    }
    const Spans pm = merged(ps), um = merged(us);
    return grow_ ? measure(pm) + measure(um) - common_measure(pm, um) : measure(pm) - common_measure(pm, um);
  }

  const std::vector<std::vector<V>>& caps() const { return caps_; }

  // Whether q lies in a cap and not in P or its band: only a sharp corner
  // brings it into a grown region (or takes it out of a shrunk one).
  bool cap_only(V q) const {
    bool in_p;
    double bd;
    probe(q, &in_p, &bd);
    if ((grow_ ? in_p : !in_p) || bd < d_) return false;
    for (size_t k = 0; k < caps_.size(); ++k)
      if (cap_margin(k, q) > 0) return true;
    return false;
  }

 private:
  // The least signed distance of q to the lines of cap k's sides (positive
  // inside): inside, the distance to the cap's boundary; outside, at least
  // minus the distance to the cap.
  double cap_margin(size_t k, V q) const {
    const auto& c = caps_[k];
    double m = 1e300;
    for (size_t i = 0; i < c.size(); ++i) {
      const V a = c[i], b = c[(i + 1) % c.size()];
      const double l = len(b - a);
      if (l <= 0) continue;
      m = std::min(m, cross(b - a, q - a) / l);
    }
    return m;
  }

  std::vector<V> p_;
  double d_;
  bool grow_;
  Strips strips_;
  Box box_;
  std::vector<std::vector<V>> caps_;
  std::vector<Box> cap_boxes_;
};

// The offset as planekit answers it.
struct Answer {
  int err = -1;
  std::vector<V> pts;  // closed: last = first where planekit closes it
  bool arcs = false;
};

Answer run(const std::vector<V>& poly, double d, bool grow) {
  std::vector<float> xs, ys;
  for (const V& p : poly) xs.push_back(float(p.x)), ys.push_back(float(p.y));
  xs.push_back(xs[0]), ys.push_back(ys[0]);
  int n = int(xs.size()), on = 64 * n + 1000, err = -1, code = 2, old = 1;
  std::vector<float> ox(static_cast<size_t>(on)), oy(static_cast<size_t>(on));
  const float fd = float(d);
  GET_KODTOL(&old);
  SET_KODTOL(&code);
  (grow ? TRYOFF : TRYIFF)(&fd, xs.data(), ys.data(), &n, ox.data(), oy.data(), &on, &err);
  SET_KODTOL(&old);
  Answer a;
  a.err = err;
  for (int i = 0; i < on; ++i) {
    if (ox[size_t(i)] == FLARC) a.arcs = true;
    a.pts.push_back({ox[size_t(i)], oy[size_t(i)]});
  }
  return a;
}

// The float rounding of a coordinate of size c, with room for a few steps.
double rounding(double c) { return 8 * std::fabs(c) * std::numeric_limits<float>::epsilon(); }

struct Case {
  std::string name;
  std::vector<V> poly;
  double d;
  bool grow;
};

// Checks one offset against the oracle; answers the first problems found as
// text (empty when the offset is right).
std::string check(const Case& c, int grid = 90, int randoms = 1500) {
  const Oracle o(c.poly, c.d, c.grow);
  const Box& pb = o.box();
  const double far = std::max({std::fabs(pb.x0), std::fabs(pb.x1), std::fabs(pb.y0), std::fabs(pb.y1)}) + 2 * c.d;
  const double eps = 2e-3 * std::max(1.0, c.d) + rounding(far);
  const Answer a = run(c.poly, c.d, c.grow);
  std::string out;
  char buf[400];
  int problems = 0;
  auto note = [&](const char* text) {
    if (++problems <= 6) out += text, out += "\n";
  };
  // Sample points: a grid over the box grown by 2d (and the result's box),
  // and random ones.
  Box sb = pb;
  for (const V& p : a.pts) sb.add(p);
  sb.x0 -= 2 * c.d, sb.y0 -= 2 * c.d, sb.x1 += 2 * c.d, sb.y1 += 2 * c.d;
  std::vector<V> samples;
  for (int i = 0; i < grid; ++i)
    for (int j = 0; j < grid; ++j)
      samples.push_back({sb.x0 + (sb.x1 - sb.x0) * (i + 0.5) / grid, sb.y0 + (sb.y1 - sb.y0) * (j + 0.5) / grid});
  std::mt19937 rng(12345);
  std::uniform_real_distribution<double> ux(sb.x0, sb.x1), uy(sb.y0, sb.y1);
  for (int i = 0; i < randoms; ++i) samples.push_back({ux(rng), uy(rng)});
  // And a small grid over every corner cap, where sharp corners go wrong.
  for (const auto& cap : o.caps()) {
    Box cb;
    for (const V& v : cap) cb.add(v);
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 8; ++j)
        samples.push_back({cb.x0 + (cb.x1 - cb.x0) * (i + 0.37) / 7.5, cb.y0 + (cb.y1 - cb.y0) * (j + 0.41) / 7.5});
  }
  std::vector<int> cls(samples.size());
  bool any_in = false;
  for (size_t i = 0; i < samples.size(); ++i) cls[i] = o.classify(samples[i], eps), any_in |= cls[i] > 0;

  // Nothing is left when no sample lies inside and the exact area is nil.
  const bool empty = !any_in && o.area(600) <= eps * eps;
  if (a.err == 1521) {
    if (!empty) note("answered 1521 (nothing left) but the region is not empty");
    return out;
  }
  if (a.err != 0) {
    std::snprintf(buf, sizeof buf, "error %d", a.err);
    note(buf);
    return out;
  }
  if (empty) note("answered a contour but nothing should be left (1521)");
  if (a.arcs) {
    note("the sharp offset of a polygon holds arcs");
    return out;
  }
  if (a.pts.size() < 4) {
    note("result has fewer than 4 points");
    return out;
  }

  const Strips rs(a.pts);  // the result, for the inside test

  // Pieces of the region on the grid (a shrink can fall apart; the largest
  // piece is answered). Grid points of other pieces are not asked.
  std::vector<char> exact(size_t(grid) * grid);
  for (int s = 0; s < grid * grid; ++s) {
    // Sure answers stand; only points near the boundary are asked again.
    const int k = cls[size_t(s)];
    exact[size_t(s)] = k != 0 ? k > 0 : o.exact(samples[size_t(s)]);
  }
  std::vector<int> comp(size_t(grid) * grid, -1), sizes;
  for (int s = 0; s < grid * grid; ++s) {
    if (comp[size_t(s)] >= 0 || !exact[size_t(s)]) continue;
    const int id = int(sizes.size());
    sizes.push_back(0);
    std::vector<int> stack{s};
    comp[size_t(s)] = id;
    while (!stack.empty()) {
      const int k = stack.back();
      stack.pop_back();
      ++sizes.back();
      const int i = k / grid, j = k % grid;
      for (const int nb : {i > 0 ? k - grid : -1, i + 1 < grid ? k + grid : -1, j > 0 ? k - 1 : -1, j + 1 < grid ? k + 1 : -1})
        if (nb >= 0 && comp[size_t(nb)] < 0 && exact[size_t(nb)]) comp[size_t(nb)] = id, stack.push_back(nb);
    }
  }
  // Holes of a grown region (pockets closed off where offsets meet): the
  // one contour answered cannot hold them, so points in them, and points off
  // the grid next to them, are not asked. Outside points are reached from
  // the grid's border.
  std::vector<char> open_out(size_t(grid) * grid, 0);
  {
    std::vector<int> stack;
    for (int s = 0; s < grid * grid; ++s) {
      const int i = s / grid, j = s % grid;
      if ((i == 0 || j == 0 || i + 1 == grid || j + 1 == grid) && comp[size_t(s)] < 0) open_out[size_t(s)] = 1, stack.push_back(s);
    }
    while (!stack.empty()) {
      const int k = stack.back();
      stack.pop_back();
      const int i = k / grid, j = k % grid;
      for (const int nb : {i > 0 ? k - grid : -1, i + 1 < grid ? k + grid : -1, j > 0 ? k - 1 : -1, j + 1 < grid ? k + 1 : -1})
        if (nb >= 0 && comp[size_t(nb)] < 0 && !open_out[size_t(nb)]) open_out[size_t(nb)] = 1, stack.push_back(nb);
    }
  }
  bool holes = false;
  for (int s = 0; s < grid * grid; ++s) holes |= comp[size_t(s)] < 0 && !open_out[size_t(s)];
  // Whether an outside point lies off every hole: on the grid, reached from
  // the border; off the grid, with the four grid points round it so.
  auto open_outside = [&](size_t i) {
    if (!holes) return true;
    if (i < size_t(grid) * grid) return open_out[i] != 0;
    const V q = samples[i];
    const double fx = (q.x - sb.x0) / (sb.x1 - sb.x0) * grid - 0.5, fy = (q.y - sb.y0) / (sb.y1 - sb.y0) * grid - 0.5;
    const int gi = int(std::floor(fx)), gj = int(std::floor(fy));
    for (int di = 0; di < 2; ++di)
      for (int dj = 0; dj < 2; ++dj) {
        const int ii = gi + di, jj = gj + dj;
        if (ii < 0 || jj < 0 || ii >= grid || jj >= grid) continue;
        if (!open_out[size_t(ii * grid + jj)]) return false;
      }
    return true;
  };
  const bool pieces = sizes.size() > 1;
  int main_piece = 0;
  if (pieces) {
    std::vector<int> hits(sizes.size(), 0);
    for (int s = 0; s < grid * grid; ++s)
      if (comp[size_t(s)] >= 0 && rs.winding(samples[size_t(s)]) != 0) ++hits[size_t(comp[size_t(s)])];
    main_piece = int(std::max_element(hits.begin(), hits.end()) - hits.begin());
    const int largest = *std::max_element(sizes.begin(), sizes.end());
    if (sizes[size_t(main_piece)] < largest * 9 / 10) note("the answered piece is not the largest one");
  }

  // (1) Inside the result exactly where the oracle says so.
  int wrong_in = 0, wrong_out = 0, corner_round = 0;
  V first_in{}, first_out{};
  for (size_t i = 0; i < samples.size(); ++i) {
    if (cls[i] == 0) continue;
    const bool in = rs.winding(samples[i]) != 0;
    if (pieces && cls[i] > 0) {
      // Only the grid points of the answered piece must be inside.
      if (i >= size_t(grid) * grid || comp[i] != main_piece) continue;
    }
    if (cls[i] < 0 && !open_outside(i)) continue;
    if (in && cls[i] < 0) {
      if (wrong_in++ == 0) first_in = samples[i];
      if (o.cap_only(samples[i])) ++corner_round;
    } else if (!in && cls[i] > 0) {
      if (wrong_out++ == 0) first_out = samples[i];
      if (o.cap_only(samples[i])) ++corner_round;
    }
  }
  if (wrong_in + wrong_out > 0) {
    std::snprintf(buf, sizeof buf,
                  "%d points inside the result but outside the region (first %.4f %.4f), %d outside but "
                  "inside (first %.4f %.4f); %d of them lie only in a corner cap (corner left round)",
                  wrong_in, first_in.x, first_in.y, wrong_out, first_out.x, first_out.y, corner_round);
    note(buf);
  }

  // (2) Area.
  double ra = 0;
  for (size_t i = 0; i + 1 < a.pts.size(); ++i) ra += cross(a.pts[i], a.pts[i + 1]);
  ra += cross(a.pts.back(), a.pts.front());
  ra = std::fabs(ra) / 2;
  if (!pieces && !holes) {
    const double oa = o.area(600);
    const double tol = 1e-4 * oa + 4 * eps * std::sqrt(oa);
    if (std::fabs(ra - oa) > tol) {
      std::snprintf(buf, sizeof buf, "area %.6f, the region's %.6f", ra, oa);
      note(buf);
    }
  }

  // (3) Every result vertex between d and 2d from P's boundary.
  for (const V& p : a.pts) {
    const double bd = o.boundary_dist(p);
    if (bd < c.d - eps || bd > 2 * c.d + eps) {
      std::snprintf(buf, sizeof buf, "vertex %.4f %.4f lies %.5f from the boundary", p.x, p.y, bd);
      note(buf);
    }
  }
  if (problems > 6) out += std::to_string(problems - 6) + " more\n";
  return out;
}

// ---------------------------------------------------------------- shapes

std::vector<V> shifted(std::vector<V> p, double dx, double dy) {
  for (V& v : p) v.x += dx, v.y += dy;
  return p;
}
std::vector<V> reversed(std::vector<V> p) {
  std::reverse(p.begin(), p.end());
  return p;
}
std::vector<V> rect(double x0, double y0, double w, double h) { return {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}}; }
std::vector<V> ell() { return {{0, 0}, {40, 0}, {40, 12}, {12, 12}, {12, 30}, {0, 30}}; }
// A U of two arms of width arm with a slot of width gap between them, depth deep.
std::vector<V> you(double arm, double gap, double deep) {
  const double w = 2 * arm + gap, h = deep + arm;
  return {{0, 0}, {w, 0}, {w, h}, {arm + gap, h}, {arm + gap, arm}, {arm, arm}, {arm, h}, {0, h}};
}
// Teeth 200 long and 7 wide, 3 apart, on a back 20 wide (the offset bench's comb).
std::vector<V> comb(int teeth) {
  std::vector<V> c;
  for (int k = 0; k < teeth; ++k) {
    const double y = 10.0 * k;
    c.push_back({0, y}), c.push_back({200, y}), c.push_back({200, y + 7}), c.push_back({0, y + 7});
  }
  c.push_back({0, 10.0 * teeth}), c.push_back({-20, 10.0 * teeth}), c.push_back({-20, 0});
  // Drop the repeated first point and collinear runs on the back.
  std::vector<V> out;
  for (const V& v : c)
    if (out.empty() || len(v - out.back()) > 0) out.push_back(v);
  return out;
}
// k points on a circle of radius r, every other one depth further in.
std::vector<V> star(int k, double r, double depth) {
  std::vector<V> s;
  for (int i = 0; i < k; ++i) {
    const double a = 2 * pkt::kPi * i / k, ri = i % 2 ? r - depth : r;
    s.push_back({ri * std::cos(a), ri * std::sin(a)});
  }
  return s;
}
// A random polygon star-shaped about the origin: n points at increasing
// angles, radii between lo·R and R.
std::vector<V> random_star(unsigned seed, int n, double R, double lo) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> ur(lo * R, R), ua(0.2, 1.0);
  std::vector<double> steps(static_cast<size_t>(n));
  double tot = 0;
  for (double& s : steps) tot += (s = ua(rng));
  std::vector<V> p;
  double a = 0;
  for (int i = 0; i < n; ++i) {
    const double r = ur(rng);
    p.push_back({r * std::cos(a), r * std::sin(a)});
    a += 2 * pkt::kPi * steps[size_t(i)] / tot;
  }
  return p;
}
// A polygon on an integer grid of step g: a bottom run of k columns and a top
// profile of random heights, each column joined to the next either by a
// step or by a slope; equal heights leave collinear points in place.
std::vector<V> grid_profile(unsigned seed, int k, double g) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> uh(1, 5), coin(0, 2);
  std::vector<V> p{{0, 0}, {k * g, 0}};
  for (int i = k - 1; i >= 0; --i) {
    const int h = uh(rng);
    if (i + 1 < k && coin(rng) == 0) {
      p.push_back({i * g, h * g});  // a slope
    } else {
      p.push_back({(i + 1) * g, h * g}), p.push_back({i * g, h * g});  // a step
    }
  }
  std::vector<V> out;
  for (const V& v : p)
    if (out.empty() || len(v - out.back()) > 0) out.push_back(v);
  while (out.size() > 1 && len(out.back() - out.front()) == 0) out.pop_back();
  return out;
}

void add_both(std::vector<Case>& cs, const std::string& name, const std::vector<V>& p, double d, bool grow) {
  char buf[64];
  std::snprintf(buf, sizeof buf, " d=%g %s", d, grow ? "grow" : "shrink");
  cs.push_back({name + buf + " ccw", p, d, grow});
  cs.push_back({name + buf + " cw", reversed(p), d, grow});
}

void expect_all(const std::vector<Case>& cs) {
  for (const Case& c : cs) {
    const std::string problems = check(c, c.poly.size() > 60 ? 40 : 52, 300);
    EXPECT_TRUE(problems.empty()) << c.name << " (" << c.poly.size() << " points):\n" << problems;
  }
}

}  // namespace

// The oracle itself, on regions whose exact form is plain: a rectangle, a
// comb whose gaps fill, U shapes whose slot fills to a flat top, and the
// square cut of a sharp tip.
TEST(OffsetMitre, OracleKnowsThePlainCases) {
  EXPECT_NEAR(Oracle(rect(0, 0, 100, 50), 2, true).area(600), 104.0 * 54, 1e-6);
  EXPECT_NEAR(Oracle(reversed(rect(0, 0, 100, 50)), 2, false).area(600), 96.0 * 46, 1e-6);
  EXPECT_NEAR(Oracle(rect(0, 0, 3, 1), 2, false).area(600), 0, 1e-9);
  // The comb grown by 2: the box [-22, 202] x [-2, 79] and the back's top.
  const Oracle c(comb(8), 2, true);
  EXPECT_NEAR(c.area(600), 224.0 * 81 + 24.0 * 3, 1e-6);
  for (const V q : {V{201, 8.5}, V{201.9, 78.9}, V{-21.9, 81.9}, V{100, 8.5}}) EXPECT_EQ(c.classify(q, 1e-3), 1) << q.x << " " << q.y;
  for (const V q : {V{202.1, 8.5}, V{100, 79.1}, V{2.1, 81}}) EXPECT_EQ(c.classify(q, 1e-3), -1) << q.x << " " << q.y;
  EXPECT_EQ(c.classify({202, 8.5}, 1e-3), 0);
  // U shapes whose slot is narrower than 2d and exactly 2d wide: flat tops.
  EXPECT_NEAR(Oracle(you(10, 3, 25), 2, true).area(600), 27.0 * 39, 1e-6);
  EXPECT_NEAR(Oracle(you(10, 4, 25), 2, true).area(600), 28.0 * 39, 1e-6);
  // A tip turning by more than 120 degrees is cut square at the distance
  // beyond it: the triangle (0,0), (10,0), (0,1) grown by 1 reaches 1 beyond
  // its tip (about x = 10.95 on its first side's offset), never its far
  // mitre point.
  const Oracle t({{0, 0}, {10, 0}, {0, 1}}, 1, true);
  EXPECT_EQ(t.classify({10.9, -0.9}, 1e-3), 1);
  EXPECT_EQ(t.classify({10.99, 0}, 1e-3), 1);
  EXPECT_EQ(t.classify({11.02, 0}, 1e-3), -1);
  EXPECT_EQ(t.classify({13, 0}, 1e-3), -1);
  // Shrinking the L by 7: the cap of the inner corner takes the last sliver.
  EXPECT_NEAR(Oracle(ell(), 7, false).area(600), 0, 1e-9);
}

TEST(OffsetMitre, SimpleShapesMatchTheMitreUnion) {
  std::vector<Case> cs;
  for (const double d : {0.5, 2.0, 7.0})
    for (const bool grow : {true, false}) {
      add_both(cs, "rectangle 100x50", rect(0, 0, 100, 50), d, grow);
      if (grow || d < 7) add_both(cs, "L", ell(), d, grow);  // the L shrunk by 7: see below
      add_both(cs, "U with a wide slot", you(10, 20, 25), d, grow);
    }
  add_both(cs, "thin rectangle shrunk to nothing", rect(0, 0, 3, 1), 2, false);
  for (const bool grow : {true, false}) {
    add_both(cs, "star", star(16, 20, 8), 1, grow);
    add_both(cs, "far L", shifted(ell(), 1985, 1990), 0.5, grow);
    add_both(cs, "far rectangle", rect(1990, 1995, 20, 10), 0.5, grow);
    add_both(cs, "far random star", shifted(random_star(7, 30, 10, 0.6), 2000, 1990), 0.5, grow);
  }
  expect_all(cs);
}

// Random polygons star-shaped about the origin (seeded) and polygons on a
// coarse integer grid (collinear points, offsets that touch exactly).
struct RandomCase {
  enum Kind { kStar, kGrid } kind;
  unsigned seed;
  int n;
  double d;
  bool grow;
};
void add_random(std::vector<Case>& cs, const RandomCase& r) {
  if (r.kind == RandomCase::kStar)
    add_both(cs, "random star seed " + std::to_string(r.seed) + " n " + std::to_string(r.n), random_star(r.seed, r.n, 50, 0.6),
             r.d, r.grow);
  else
    add_both(cs, "grid profile seed " + std::to_string(r.seed), grid_profile(r.seed, 8, 2), r.d, r.grow);
}

TEST(OffsetMitre, RandomPolygonsMatchTheMitreUnion) {
  std::vector<Case> cs;
  for (const unsigned seed : {1u, 2u, 3u})
    for (const int n : {8, 30, 80})
      for (const bool grow : {true, false}) add_random(cs, {RandomCase::kStar, seed, n, n > 60 ? 0.7 : 2.5, grow});
  for (const unsigned seed : {1u, 2u, 3u})
    for (const bool grow : {true, false}) add_random(cs, {RandomCase::kGrid, seed, 8, 0.5, grow});
  for (const unsigned seed : {1u, 2u}) add_random(cs, {RandomCase::kGrid, seed, 8, 1, true});
  add_random(cs, {RandomCase::kGrid, 3, 8, 2.5, false});
  expect_all(cs);
}

// Where the caps of neighbouring corners meet, or a cap reaches the band of
// another part, the result is still the plain union of the mitres: no corner
// of it stays round, and no notch is left between them.
TEST(OffsetMitre, MitreUnionWhereCornersMeet) {
  std::vector<Case> cs;
  add_both(cs, "comb of 8 teeth, gaps narrower than 2d", comb(8), 2, true);
  add_both(cs, "U with a slot narrower than 2d", you(10, 3, 25), 2, true);
  add_both(cs, "U with a slot exactly 2d wide", you(10, 4, 25), 2, true);
  // The cap of the inner corner takes the last sliver: nothing is left.
  add_both(cs, "L whose inner corner cap takes the rest", ell(), 7, false);
  for (const unsigned seed : {1u, 2u, 3u})
    for (const bool grow : {true, false}) add_random(cs, {RandomCase::kStar, seed, 200, 0.7, grow});
  for (const unsigned seed : {1u, 2u, 3u}) {
    // Shrunk by 0.9, not 1: by exactly half its height the bottom strip
    // leaves pieces joined by a line of no width, which one contour cannot
    // answer either way.
    add_random(cs, {RandomCase::kGrid, seed, 8, 0.9, false});
    add_random(cs, {RandomCase::kGrid, seed, 8, 2.5, true});
  }
  add_random(cs, {RandomCase::kGrid, 3, 8, 1, true});
  for (const unsigned seed : {1u, 2u}) add_random(cs, {RandomCase::kGrid, seed, 8, 2.5, false});
  expect_all(cs);
  // The grown comb's tooth ends form one straight side at x = 202: no notch
  // between the teeth.
  for (const bool ccw : {true, false}) {
    const Answer a = run(ccw ? comb(8) : reversed(comb(8)), 2, true);
    ASSERT_EQ(a.err, 0);
    int notch = 0;
    for (const V& p : a.pts) notch += p.x > 200 + 1e-3 && p.x < 202 - 1e-3;
    EXPECT_EQ(notch, 0) << "grown comb (" << (ccw ? "ccw" : "cw") << "): vertices between x = 200 and 202";
  }
}

// A sharp shrink that leaves area returns it. Corners turning by more than
// 120 degrees (the inner points of deep stars, sharp notches of polygons) are
// cut square at the distance beyond the vertex; cut farther out, their caps
// took the last 10 to 17 mm² and the shrink answered nothing. The areas are
// those of the mitre union (the same as Clipper's mitres with a limit of 2).
TEST(OffsetMitre, ShrinkThatLeavesAreaReturnsIt) {
  auto star_of = [](int k, double r, double depth) {
    std::vector<V> p;
    for (int i = 0; i < 2 * k; ++i) {
      const double a = pkt::kPi * i / k, ri = i % 2 ? r - depth : r;
      p.push_back({ri * std::cos(a), ri * std::sin(a)});
    }
    return p;
  };
  const std::vector<V> notched = {{29.847, 45.028},  {-34.946, 43.096}, {-18.515, 20.869}, {-28.011, 23.793},
                                  {-31.772, 16.380}, {-49.056, 9.221},  {-48.099, 7.488},  {-61.191, -3.013},
                                  {-71.814, -16.525}, {-16.629, -6.707}, {-11.688, -24.875}, {-0.508, -18.835},
                                  {35.904, -41.698}};
  const std::vector<V> spiky = {
      {43.971, 34.835},  {45.478, 52.336},  {25.813, 31.686},  {13.065, 67.401},  {7.166, 42.093},
      {-7.051, 65.231},  {-26.684, 35.866}, {-60.426, -14.833}, {-73.099, -18.957}, {-69.194, -18.876},
      {-64.772, -26.376}, {-60.200, -35.654}, {-7.855, -12.950}, {-16.706, -28.964}, {-9.482, -44.210},
      {2.689, -34.021},  {6.204, -68.870},  {19.690, -68.642}, {10.941, -29.619}, {11.848, -29.098},
      {13.038, -22.060}, {7.767, -10.905},  {23.188, -16.822}, {40.322, -14.818}, {74.025, -10.034},
      {32.475, -3.996},  {17.706, -1.287}};
  struct Case {
    const char* name;
    std::vector<V> poly;
    double area;  // 0: nothing is left
  } cases[] = {
      {"ten-pointed star, points 40 deep", star_of(10, 67.25, 40), 16.4489},
      {"nine-pointed star, points 60 deep", star_of(9, 87, 60), 13.1031},
      {"eleven-pointed star, points 40 deep", star_of(11, 67, 40), 12.9194},
      {"polygon with sharp notches", notched, 13.0125},
      {"spiky polygon", spiky, 15.3580},
      {"ten-pointed star a little smaller: nothing left", star_of(10, 65, 40), 0},
  };
  for (const Case& c : cases) {
    for (const bool ccw : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (ccw ? " ccw" : " cw"));
      const std::vector<V> poly = ccw ? c.poly : reversed(c.poly);
      const Answer a = run(poly, 25, false);
      if (c.area == 0) {
        EXPECT_EQ(a.err, 1521);
        continue;
      }
      ASSERT_EQ(a.err, 0);
      double area = 0;
      for (size_t i = 0; i + 1 < a.pts.size(); ++i) area += cross(a.pts[i], a.pts[i + 1]);
      EXPECT_NEAR(std::fabs(area) / 2, c.area, 2e-3 * c.area);
      const std::string problems = check({c.name, poly, 25, false}, 60, 400);
      EXPECT_TRUE(problems.empty()) << problems;
    }
  }
}

// A chain that overlaps itself heavily (laps of a 20-sided polygon about
// centres on a small circle) grows sharp as the union of its laps, their bands
// and their mitres, like any polygon: every corner of the outer boundary
// sharp, also where other laps pass near it.
TEST(OffsetMitre, ChainOverlappingItselfGrowsAsTheUnion) {
  for (const int laps : {20, 40}) {
    std::vector<V> p;
    for (int j = 0; j < laps; ++j) {
      const double cx = 8 * std::cos(2 * pkt::kPi * j / laps), cy = 8 * std::sin(2 * pkt::kPi * j / laps);
      for (int q = 0; q < 20; ++q)
        p.push_back({cx + 30 * std::cos(2 * pkt::kPi * q / 20), cy + 30 * std::sin(2 * pkt::kPi * q / 20)});
    }
    const std::string problems = check({"overlapping laps", p, 2, true}, 50, 400);
    EXPECT_TRUE(problems.empty()) << laps << " laps:\n" << problems;
  }
}
