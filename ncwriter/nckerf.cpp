// The kerf of a geocut path put into the path itself: each contour with a
// kerf side moves half a kerf to that side, as a controller's compensation
// moves the torch (an element's offset is its parallel, an arc's the
// concentric arc; where two offsets leave a gap the torch goes round the
// corner on an arc of half the kerf, where they cross they are cut back to
// the crossing). Used when the post leaves the compensation off, so that a
// part cut in Geocut comes out at its drawn size as an order's part does.
#include <cmath>
#include <optional>

#include "ncwriter.h"

namespace nc {

namespace {

struct V2 {
  double x = 0, y = 0;
};
V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
V2 operator*(V2 a, double s) { return {a.x * s, a.y * s}; }
double cross(V2 a, V2 b) { return a.x * b.y - a.y * b.x; }
double dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
double len(V2 a) { return std::hypot(a.x, a.y); }

constexpr double kTiny = 1e-6;

// A line or an arc of a chain (dir +1 counter-clockwise, -1 clockwise).
struct El {
  bool arc = false;
  V2 a, b, c;
  double r = 0;
  int dir = 1;
  V2 tangent_at(V2 p) const {
    if (!arc) {
      const V2 d = b - a;
      const double l = len(d);
      return l > kTiny ? d * (1 / l) : V2{1, 0};
    }
    const V2 u = p - c;
    const double l = len(u);
    if (l <= kTiny) return {1, 0};
    return V2{-u.y, u.x} * (dir / l);
  }
};

// The elements of a chain given as plain points and arc marker records.
std::vector<El> elements_of(const std::vector<RealPoint>& p) {
  std::vector<El> out;
  if (p.empty()) return out;
  V2 cur{p[0].x, p[0].y};
  for (size_t i = 1; i < p.size(); ++i) {
    if (vx_is_arc_marker(p[i].x)) {
      if (i + 3 >= p.size()) break;
      El e;
      e.arc = true;
      e.a = cur;
      e.r = p[i + 1].x;
      e.dir = p[i + 1].y < 0 ? -1 : 1;
      e.c = {p[i + 2].x, p[i + 2].y};
      e.b = {p[i + 3].x, p[i + 3].y};
      i += 3;
      cur = e.b;
      if (e.r > kTiny) out.push_back(e);
      continue;
    }
    const V2 q{p[i].x, p[i].y};
    if (len(q - cur) > kTiny) {
      El e;
      e.a = cur;
      e.b = q;
      out.push_back(e);
    }
    cur = q;
  }
  return out;
}

// The element moved by h to side s (+1 left of travel, -1 right); an arc
// that would shrink to nothing is none.
std::optional<El> offset(const El& e, double h, int s) {
  El o = e;
  if (!e.arc) {
    const V2 d = e.b - e.a;
    const double l = len(d);
    const V2 n = V2{-d.y / l, d.x / l} * (s * h);
    o.a = e.a + n;
    o.b = e.b + n;
    return o;
  }
  // Left of a counter-clockwise arc is its centre.
  o.r = e.r - s * e.dir * h;
  if (o.r < 1e-3) return std::nullopt;
  o.a = e.c + (e.a - e.c) * (o.r / e.r);
  o.b = e.c + (e.b - e.c) * (o.r / e.r);
  return o;
}

// Where the offsets p and q (extended: whole lines, whole circles) meet
// nearest the corner v.
std::optional<V2> meet(const El& p, const El& q, V2 v) {
  std::vector<V2> pts;
  auto line_line = [&](const El& l1, const El& l2) {
    const V2 d1 = l1.b - l1.a, d2 = l2.b - l2.a;
    const double den = cross(d1, d2);
    if (std::fabs(den) < 1e-12) return;
    const double t = cross(l2.a - l1.a, d2) / den;
    pts.push_back(l1.a + d1 * t);
  };
  auto line_circle = [&](const El& l, const El& k) {
    const V2 d = l.b - l.a;
    const double dl = len(d);
    if (dl <= kTiny) return;
    const V2 u = d * (1 / dl);
    const double t0 = dot(k.c - l.a, u);
    const V2 f = l.a + u * t0;
    const double h2 = k.r * k.r - dot(f - k.c, f - k.c);
    if (h2 < -1e-9) return;
    const double hh = std::sqrt(std::max(0.0, h2));
    pts.push_back(f + u * hh);
    pts.push_back(f - u * hh);
  };
  auto circle_circle = [&](const El& k1, const El& k2) {
    const V2 d = k2.c - k1.c;
    const double dd = len(d);
    if (dd <= kTiny) return;
    const double a = (k1.r * k1.r - k2.r * k2.r + dd * dd) / (2 * dd);
    const double h2 = k1.r * k1.r - a * a;
    if (h2 < -1e-9) return;
    const double hh = std::sqrt(std::max(0.0, h2));
    const V2 m = k1.c + d * (a / dd), n{-d.y / dd, d.x / dd};
    pts.push_back(m + n * hh);
    pts.push_back(m - n * hh);
  };
  if (!p.arc && !q.arc) line_line(p, q);
  else if (!p.arc) line_circle(p, q);
  else if (!q.arc) line_circle(q, p);
  else circle_circle(p, q);
  std::optional<V2> best;
  for (const V2& x : pts)
    if (!best || len(x - v) < len(*best - v)) best = x;
  return best;
}

void put(std::vector<RealPoint>& out, V2 p) { out.push_back({float(p.x), float(p.y)}); }
void put_arc(std::vector<RealPoint>& out, double r, int dir, V2 c, V2 end) {
  out.push_back({FLARC, 0});
  out.push_back({float(r), float(dir)});
  put(out, c);
  put(out, end);
}

// The chain of plain points and arc records moved by h to side s.
std::vector<RealPoint> offset_chain(const std::vector<RealPoint>& chain, double h, int s) {
  const std::vector<El> es = elements_of(chain);
  if (es.empty()) return chain;
  // The offsets, each with the corner it starts at (an arc that vanished
  // leaves its neighbours to meet).
  std::vector<El> os;
  std::vector<V2> corner;
  for (const El& e : es)
    if (auto o = offset(e, h, s)) {
      os.push_back(*o);
      corner.push_back(e.a);
    }
  if (os.empty()) return chain;
  const size_t n = os.size();
  const bool closed = len(es.front().a - es.back().b) < 1e-3;
  // What joins offset i to offset i + 1 (to 0 for a closed chain's seam):
  // nothing, an arc about the corner, or both cut back to their crossing.
  struct Join {
    bool arc = false;
  };
  std::vector<Join> joins(n);
  auto join = [&](size_t i, size_t j, V2 v) {
    El& p = os[i];
    El& q = os[j];
    if (len(p.b - q.a) < kTiny) return;
    const V2 t1 = p.tangent_at(p.b), t2 = q.tangent_at(q.a);
    const double cr = cross(t1, t2);
    const bool convex = s * cr < 0 || (std::fabs(cr) < 1e-9 && dot(t1, t2) < 0);
    if (convex) {
      joins[i].arc = true;
      return;
    }
    if (auto x = meet(p, q, v)) {
      p.b = *x;
      q.a = *x;
    }
  };
  for (size_t i = 0; i + 1 < n; ++i) join(i, i + 1, corner[i + 1]);
  if (closed && n > 1) join(n - 1, 0, es.front().a);
  std::vector<RealPoint> out;
  put(out, os[0].a);
  for (size_t i = 0; i < n; ++i) {
    const El& e = os[i];
    if (e.arc) put_arc(out, e.r, e.dir, e.c, e.b);
    else put(out, e.b);
    const bool last = i + 1 == n;
    if (last && !(closed && n > 1)) break;
    const El& next = os[last ? 0 : i + 1];
    const V2 v = last ? es.front().a : corner[i + 1];
    if (joins[i].arc) put_arc(out, h, -s, v, next.a);
    else if (len(e.b - next.a) > kTiny) put(out, next.a);
  }
  return out;
}

}  // namespace

std::vector<RealPoint> geocut_kerf_path(const cutl::Reader& r, double half) {
  std::vector<RealPoint> out;
  const int n = r.size();
  out.reserve(size_t(n));
  for (int i = 0; i < n; ++i) {
    if (!r.is_control(i, CC_GEOCUT) || i + 1 >= n) {
      out.push_back(r.at(i));
      continue;
    }
    // A contour: (30), (item, kerf), its points through its (31) seams, (32).
    const int kerf = cutl::as_int(r.at(i + 1).y);
    int end = i + 2;
    while (end < n && !r.is_control(end, CC_GEOCUT_END) && !r.is_control(end, CC_GEOCUT)) ++end;
    if ((kerf != 1 && kerf != 2) || !(half > 0)) {
      for (int k = i; k < end; ++k) out.push_back(r.at(k));
      i = end - 1;
      continue;
    }
    std::vector<RealPoint> chain;
    for (int k = i + 2; k < end; ++k) {
      if (r.is_control(k, CC_GEOCUT2)) {
        ++k;  // the (item, kerf) pair of the seam
        continue;
      }
      if (r.kind(k) == cutl::Kind::Control) continue;
      chain.push_back(r.at(k));
    }
    out.push_back(r.at(i));
    out.push_back(r.at(i + 1));
    for (const RealPoint& p : offset_chain(chain, half, kerf == 1 ? 1 : -1)) out.push_back(p);
    i = end - 1;
  }
  return out;
}

}  // namespace nc
