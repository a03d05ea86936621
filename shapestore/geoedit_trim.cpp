// Trim and stretch of one curve against the others. Both make the changed
// item as new pieces (lines, arcs or polylines with the item's code and pen)
// and delete the old item in the same undo step.
#include <algorithm>
#include <cmath>
#include <vector>

#include "corekit.h"
#include "curves_internal.h"
#include "geoedit.h"
#include "planekit.h"

namespace {

using pk::Elem;
using pk::P2;

constexpr double kEnd = 1e-4;  // cuts this near an end (as a fraction) are the end

struct Collected {
  float *x = nullptr, *y = nullptr, *t = nullptr;
  int *kind = nullptr, *item = nullptr;
  int n = 0;
  ~Collected() {
    utl_free(x);
    utl_free(y);
    utl_free(t);
    utl_free(kind);
    utl_free(item);
  }
};

// Makes a marker list into an item with the given code and pen: two points a
// line, one arc an arc, else a polyline. Answers its index or -1.
int make_piece(const std::vector<float>& p, int code, int pen, int undo) {
  const int n = int(p.size() / 2);
  int k = -1;
  if (n == 2) {
    k = n_dataln1(p[0], p[1], p[2], p[3], undo);
  } else if (n == 5 && vx_is_arc_marker(p[2])) {
    const int dir = p[5] > 0 ? 1 : p[5] < 0 ? -1 : 0;
    k = n_dataar1(std::fabs(p[4]), dir, p[6], p[7], p[0], p[1], p[8], p[9], undo);
  } else if (n > 2) {
    k = cv::make_polyline(p.data(), n, undo);
  }
  if (k >= 0) {
    n_set_kodgm(k, code);
    n_set_geopen(k, pen);
  }
  return k;
}

std::vector<float> join(std::vector<float> a, const std::vector<float>& b) {
  if (a.empty()) return b;
  if (b.size() > 2) a.insert(a.end(), b.begin() + 2, b.end());
  return a;
}

// ---------------------------------------------------------------- meeting points

// Where element e meets element f: the points, with the fraction along e.
struct Meet {
  double s;  // fraction along e
  P2 p;
};

// Fraction of point p along arc e (0..1), or -1 when p lies off its sweep.
double arc_fraction(const Elem& e, const P2& p) {
  const double sweep = pk::arc_sweep(e);
  if (sweep == 0) return -1;
  double turn = std::atan2(p.y - e.cy, p.x - e.cx) - pk::arc_a0(e);
  if (sweep < 0) turn = -turn;
  while (turn < 0) turn += cv::kTwoPi;
  while (turn >= cv::kTwoPi) turn -= cv::kTwoPi;
  const double f = turn / std::fabs(sweep);
  if (f <= 1 + 1e-9) return std::min(f, 1.0);
  // Just before the start counts as the start.
  if ((cv::kTwoPi - turn) * pk::arc_r(e) < 1e-4) return 0;
  return -1;
}

double seg_fraction(const Elem& e, const P2& p) {
  const double dx = e.x1 - e.x0, dy = e.y1 - e.y0, l2 = dx * dx + dy * dy;
  if (l2 <= 0) return -1;
  const double s = ((p.x - e.x0) * dx + (p.y - e.y0) * dy) / l2;
  return s >= -1e-9 && s <= 1 + 1e-9 ? std::clamp(s, 0.0, 1.0) : -1;
}

double fraction(const Elem& e, const P2& p) { return e.arc ? arc_fraction(e, p) : seg_fraction(e, p); }

// Points where the circles or lines that carry e and f meet.
std::vector<P2> carrier_meets(const Elem& e, const Elem& f) {
  std::vector<P2> out;
  auto line_circle = [&](const Elem& l, const Elem& c) {
    const double dx = l.x1 - l.x0, dy = l.y1 - l.y0, r = pk::arc_r(c);
    const double fx = l.x0 - c.cx, fy = l.y0 - c.cy;
    const double a = dx * dx + dy * dy, b = 2 * (fx * dx + fy * dy), cc = fx * fx + fy * fy - r * r;
    if (a <= 0) return;
    double disc = b * b - 4 * a * cc;
    if (disc < 0) {
      if (disc > -1e-9 * a * r * r) disc = 0;  // a tangent within rounding
      else return;
    }
    const double root = std::sqrt(disc);
    for (double u : {(-b - root) / (2 * a), (-b + root) / (2 * a)}) out.push_back({l.x0 + u * dx, l.y0 + u * dy});
    if (disc == 0) out.pop_back();
  };
  if (!e.arc && !f.arc) {
    const double ex = e.x1 - e.x0, ey = e.y1 - e.y0, fx = f.x1 - f.x0, fy = f.y1 - f.y0;
    const double den = ex * fy - ey * fx;
    if (std::fabs(den) < 1e-12) return out;
    const double s = ((f.x0 - e.x0) * fy - (f.y0 - e.y0) * fx) / den;
    out.push_back({e.x0 + s * ex, e.y0 + s * ey});
  } else if (!e.arc) {
    line_circle(e, f);
  } else if (!f.arc) {
    line_circle(f, e);
  } else {
    const double r0 = pk::arc_r(e), r1 = pk::arc_r(f);
    const double dx = f.cx - e.cx, dy = f.cy - e.cy, d = std::hypot(dx, dy);
    if (d <= 0 || d > r0 + r1 + 1e-9 || d < std::fabs(r0 - r1) - 1e-9) return out;
    const double a = (r0 * r0 - r1 * r1 + d * d) / (2 * d), h2 = r0 * r0 - a * a, h = h2 > 0 ? std::sqrt(h2) : 0;
    const double mx = e.cx + a * dx / d, my = e.cy + a * dy / d;
    out.push_back({mx + h * dy / d, my - h * dx / d});
    if (h > 0) out.push_back({mx - h * dy / d, my + h * dx / d});
  }
  return out;
}

// Meeting points of e with f, both within their ends.
void meets(const Elem& e, const Elem& f, std::vector<Meet>& out) {
  for (const P2& p : carrier_meets(e, f)) {
    const double s = fraction(e, p);
    if (s < 0 || fraction(f, p) < 0) continue;
    out.push_back({s, p});
  }
}

// The elements of every live curve but one (its own and other kinds skipped).
template <class F>
void each_other_elem(int skip, F f) {
  const int count = npgeo();
  for (int j = 0; j < count; ++j) {
    if (j == skip || !cv::curve_kind(j)) continue;
    const std::vector<float> p = cv::as_pairs(j);
    for (const Elem& e : cv::elements(p.data(), int(p.size() / 2))) f(e);
  }
}

double box_diagonal() {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  n_get_limgeo(&x0, &y0, &x1, &y1);
  return std::hypot(double(x1) - x0, double(y1) - y0) + 1;
}

// ---------------------------------------------------------------- stretch

// The new end of straight element e moved at its end `at_end` (else its
// start): by the distance (mode 2), or to the nearest cut beyond it (mode 1).
bool stretched_segment(const Elem& e, bool at_end, int mode, double distance, int skip, P2* to) {
  const P2 a = at_end ? P2{e.x0, e.y0} : P2{e.x1, e.y1}, b = at_end ? P2{e.x1, e.y1} : P2{e.x0, e.y0};
  const double l = std::hypot(b.x - a.x, b.y - a.y);
  if (l <= 0) return false;
  const double ux = (b.x - a.x) / l, uy = (b.y - a.y) / l;
  if (mode == 2) {
    if (!(l + distance > 0.01)) return false;
    *to = {b.x + ux * distance, b.y + uy * distance};
    return distance != 0;
  }
  Elem ray;
  ray.x0 = b.x;
  ray.y0 = b.y;
  ray.x1 = b.x + ux * box_diagonal() * 2;
  ray.y1 = b.y + uy * box_diagonal() * 2;
  const double ray_len = std::hypot(ray.x1 - ray.x0, ray.y1 - ray.y0);
  double best = -1;
  std::vector<Meet> m;
  each_other_elem(skip, [&](const Elem& f) {
    m.clear();
    meets(ray, f, m);
    for (const Meet& q : m) {
      const double along = q.s * ray_len;
      if (along > 1e-4 && (best < 0 || along < best)) best = along;
    }
  });
  if (best < 0) return false;
  *to = {b.x + ux * best, b.y + uy * best};
  return true;
}

// The arc (r, dir, centre, start, end) stretched at its end or start.
bool stretched_arc(const float* q, bool at_end, int mode, double distance, int skip, P2* to) {
  const double r = std::fabs(q[0]);
  const int dir = q[1] > 0 ? 1 : -1;
  if (r <= 0 || q[1] == 0) return false;
  Elem arc;
  arc.arc = true;
  arc.r = r;
  arc.dir = dir;
  arc.cx = q[2];
  arc.cy = q[3];
  arc.x0 = q[4];
  arc.y0 = q[5];
  arc.x1 = q[6];
  arc.y1 = q[7];
  const double sweep = std::fabs(pk::arc_sweep(arc));
  // Turning onwards from the moving end: the arc's direction at its end,
  // against it at its start.
  const int onward = at_end ? dir : -dir;
  const P2 from = at_end ? P2{q[6], q[7]} : P2{q[4], q[5]};
  const double a0 = std::atan2(from.y - arc.cy, from.x - arc.cx);
  double turn;
  if (mode == 2) {
    turn = distance / r;
    if (!(sweep + turn > 1e-4) || !(sweep + turn < cv::kTwoPi - 1e-4) || turn == 0) return false;
  } else {
    Elem circle = arc;
    circle.dir = 0;
    circle.x0 = circle.x1 = arc.cx + r;
    circle.y0 = circle.y1 = arc.cy;
    double best = -1;
    std::vector<Meet> m;
    each_other_elem(skip, [&](const Elem& f) {
      m.clear();
      meets(circle, f, m);
      for (const Meet& q2 : m) {
        double t = (std::atan2(q2.p.y - arc.cy, q2.p.x - arc.cx) - a0) * onward;
        while (t < 0) t += cv::kTwoPi;
        while (t >= cv::kTwoPi) t -= cv::kTwoPi;
        if (t * r > 1e-4 && sweep + t < cv::kTwoPi - 1e-4 && (best < 0 || t < best)) best = t;
      }
    });
    if (best < 0) return false;
    turn = best;
  }
  const double a = a0 + onward * turn;
  *to = {arc.cx + r * std::cos(a), arc.cy + r * std::sin(a)};
  return true;
}

}  // namespace

extern "C" {

namespace {
// Trim of triment; `first` is the undo step of the first piece made (1 a new
// step, 0 the current one).
int trim_in_step(float x, float y, int item, int lines_only, int first) {
  const int own = cv::curve_kind(item);
  if (!own || (lines_only && own != GK_LINE)) return 0;
  GEOITEM* it = n_get_geoitem(item);
  const int code = it->kodgm, pen = it->pen;
  const std::vector<float> pairs = cv::as_pairs(item);
  const std::vector<Elem> es = cv::elements(pairs.data(), int(pairs.size() / 2));
  const double len = pk::elems_len(es);
  if (es.empty() || !(len > 0)) return 0;
  float fx, fy, tp = 0;
  int out = 0;
  cv::nearest(item, x, y, 1e6f, &fx, &fy, &tp, &out);

  Collected c;
  n_curcuts_t(item, 0, npgeo(), own, &c.x, &c.y, &c.t, &c.kind, &c.item, &c.n, 1, cv::cross_tolerance());
  std::vector<double> cuts;
  for (int k = 0; k < c.n; ++k)
    if (c.t[k] > kEnd && c.t[k] < 1 - kEnd) cuts.push_back(c.t[k]);
  std::sort(cuts.begin(), cuts.end());

  float sx, sy, ex, ey;
  cv::ends(item, &sx, &sy, &ex, &ey);
  const bool closed = cv::is_full_circle(item) || (own == GK_STRING && std::fabs(sx - ex) <= 0.01f &&
                                                    std::fabs(sy - ey) <= 0.01f);
  std::vector<std::vector<float>> keep;
  if (closed) {
    // Around a closed item the piece kept runs from the cut after the pick
    // round to the cut before it; with fewer than two cuts nothing is kept.
    if (cuts.size() >= 2) {
      auto after = std::upper_bound(cuts.begin(), cuts.end(), double(tp));
      const double hi = after == cuts.end() ? cuts.front() : *after;
      const double lo = after == cuts.begin() ? cuts.back() : *(after - 1);
      if (hi < lo)
        keep.push_back(cv::sub_chain(es, hi * len, lo * len));
      else
        keep.push_back(join(cv::sub_chain(es, hi * len, len), cv::sub_chain(es, 0, lo * len)));
    }
  } else {
    auto after = std::upper_bound(cuts.begin(), cuts.end(), double(tp));
    const double hi = after == cuts.end() ? 1.0 : *after;
    const double lo = after == cuts.begin() ? 0.0 : *(after - 1);
    if (lo > 0) keep.push_back(cv::sub_chain(es, 0, lo * len));
    if (hi < 1) keep.push_back(cv::sub_chain(es, hi * len, len));
  }
  int step = first;
  for (const auto& p : keep)
    if (make_piece(p, code, pen, step) >= 0) step = 0;
  n_delent1(item, step);
  set_disp_changed(1);
  return 1;
}
}  // namespace

int triment(float x, float y, int item, int kind, int lines_only, int, int, int) {
  (void)kind;
  return trim_in_step(x, y, item, lines_only, 1);
}

int n_trimentB(float x, float y, int item, int kind) {
  (void)kind;
  return trim_in_step(x, y, item, 0, 0);
}

int n_stretch(int mode, int item, float x, float y, float distance) {
  const int own = cv::curve_kind(item);
  if (!own || (mode != 1 && mode != 2) || cv::is_full_circle(item) || !std::isfinite(distance)) return 0;
  GEOITEM* it = n_get_geoitem(item);
  const int code = it->kodgm, pen = it->pen;
  float sx, sy, ex, ey;
  cv::ends(item, &sx, &sy, &ex, &ey);
  const bool at_end = std::hypot(double(x) - ex, double(y) - ey) <= std::hypot(double(x) - sx, double(y) - sy);
  std::vector<float> p = cv::as_pairs(item);
  P2 to;
  if (own == GK_ARC) {
    std::vector<float> q(it->pts, it->pts + 8);
    if (!stretched_arc(q.data(), at_end, mode, distance, item, &to)) return 0;
    (at_end ? p[8] : p[0]) = float(to.x);
    (at_end ? p[9] : p[1]) = float(to.y);
  } else {
    const std::vector<Elem> es = cv::elements(p.data(), int(p.size() / 2));
    if (es.empty()) return 0;
    const Elem& e = at_end ? es.back() : es.front();
    if (e.arc) return 0;
    if (!stretched_segment(e, at_end, mode, distance, item, &to)) return 0;
    // The moving point: the list's last or first plain point.
    int k = at_end ? int(p.size() / 2) - 1 : 0;
    while (vx_is_bevel_marker(p[2 * size_t(k)]) && k > 0 && k < int(p.size() / 2) - 1) k += at_end ? -1 : 1;
    p[2 * size_t(k)] = float(to.x);
    p[2 * size_t(k) + 1] = float(to.y);
  }
  const int made = make_piece(p, code, pen, 1);
  if (made < 0) return 0;
  n_delent1(item, 0);
  set_disp_changed(1);
  return 1;
}

}  // extern "C"
