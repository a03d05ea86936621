// Rapid moves around cut contours (see rapidavoid.h).
#include "rapidavoid.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "basekit.h"
#include "cutlist.h"
#include "outlines.h"
#include "pathmod_internal.h"
#include "planekit.h"

namespace pathmod {
namespace {

// Plans rapid moves round outlines and measures the rapid moves of the cutting list. add stores an
// outline with its hop outline, offset by the clearance, and files the segments of both in a grid.
// n_find_path asks first for the nearest obstacle on the straight line, tries the corners of its
// box, and otherwise lets n_over_part walk the hop outline and search again from where it leaves.
// The queries share mutable stamp arrays, so one object must not be queried from two threads at
// once. The reading side replays the list through walk_list.
double dist(RealPoint a, RealPoint b) { return std::hypot(double(a.x) - b.x, double(a.y) - b.y); }

// Where segments a-b and c-d cross: t along a-b, u along c-d (both in
// [0, 1]); parallel segments do not cross.
bool cross(RealPoint a, RealPoint b, RealPoint c, RealPoint d, double* t, double* u) {
  const double rx = double(b.x) - a.x, ry = double(b.y) - a.y;
  const double sx = double(d.x) - c.x, sy = double(d.y) - c.y;
  const double den = rx * sy - ry * sx;
  // The limit grows with both lengths, so the parallel test does not depend on the scale.
  // Collinear segments that overlap also answer false.
  if (std::fabs(den) < 1e-12 * (std::fabs(rx) + std::fabs(ry) + 1) * (std::fabs(sx) + std::fabs(sy) + 1)) return false;
  const double qx = double(c.x) - a.x, qy = double(c.y) - a.y;
  // For (0,0)-(10,0) and (4,-5)-(4,5) den is 100, tt is 40/100 = 0.4 and uu is 50/100 = 0.5.
  const double tt = (qx * sy - qy * sx) / den, uu = (qx * ry - qy * rx) / den;
  if (tt < -1e-9 || tt > 1 + 1e-9 || uu < -1e-9 || uu > 1 + 1e-9) return false;
  *t = std::clamp(tt, 0.0, 1.0), *u = std::clamp(uu, 0.0, 1.0);
  return true;
}

bool inside(const std::vector<RealPoint>& poly, const Box& b, RealPoint p) {
  // The box test comes first and spares the polygon test for points far away.
  return poly.size() >= 3 && b.has(p) && geo_inpoly(p.x, p.y, poly.data(), int(poly.size())) != 0;
}

// Nearest point of a closed polygon (first point not repeated) to p: the
// point, its edge and its distance.
RealPoint nearest_on(const std::vector<RealPoint>& r, RealPoint p, size_t* edge, double* d) {
  // An empty ring gives back p itself with the distance 1e300, so a caller comparing distances
  // sees it as far off.
  RealPoint best = r.empty() ? p : r[0];
  double bd = 1e300;
  *edge = 0;
  for (size_t i = 0; i < r.size(); ++i) {
    const RealPoint a = r[i], b = r[(i + 1) % r.size()];
    const double vx = double(b.x) - a.x, vy = double(b.y) - a.y;
    const double l2 = vx * vx + vy * vy;
    // The clamp turns a foot beyond an edge's end into that vertex; a zero-length edge uses its
    // start and avoids a division by zero.
    const double t = l2 > 0 ? std::clamp(((double(p.x) - a.x) * vx + (double(p.y) - a.y) * vy) / l2, 0.0, 1.0) : 0.0;
    const RealPoint q{float(a.x + t * vx), float(a.y + t * vy)};
    const double dd = dist(p, q);
    if (dd < bd) bd = dd, best = q, *edge = i;
  }
  *d = bd;
  return best;
}

// A closed outline as points, first point not repeated, arcs broken into points.
std::vector<RealPoint> plain_ring(const RealPoint* pts, int n) {
  // The ring stays empty when the arcs cannot be broken into points, so callers must check its
  // size. Closing points within 1e-4 of the first are dropped, because the users of a ring wrap
  // from its last point to its first.
  std::vector<RealPoint> v;
  bool arcs = false;
  for (int i = 0; i < n; ++i) arcs = arcs || vx_is_arc_marker(pts[i].x);
  if (arcs) {
    RealPoint* out = nullptr;
    const int m = geo_ucrtoor_tol(0.2f, 0, pts, n, &out);
    if (out) {
      v.assign(out, out + std::max(0, m));
      // The converted points are copied above, and the buffer is released here.
      utl_free(out);
    }
  } else {
    v.assign(pts, pts + n);
  }
  while (v.size() > 1 && dist(v.front(), v.back()) < 1e-4) v.pop_back();
  return v;
}

// The outline grown (outer) or shrunk (hole) by d; empty when it cannot be made.
std::vector<RealPoint> offset_ring(const std::vector<RealPoint>& ring, bool inner, float d) {
  if (ring.size() < 3) return {};
  std::vector<float> xs, ys;
  for (const RealPoint& p : ring) xs.push_back(p.x), ys.push_back(p.y);
  // The offset routines get the ring closed, with its first point repeated.
  xs.push_back(ring[0].x), ys.push_back(ring[0].y);
  const int n = int(xs.size());
  // Error 1522 repeats the call with arrays four times as large: a triangle has n 4 and starts at
  // 288, then 1152. Past 1048576 the ring counts as impossible and comes back empty.
  for (int cap = 8 * n + 256; cap <= (1 << 20); cap *= 4) {
    std::vector<float> ox(static_cast<size_t>(cap)), oy(static_cast<size_t>(cap));
    int on = cap, err = 0;
    if (inner)
      TRYIFF(&d, xs.data(), ys.data(), &n, ox.data(), oy.data(), &on, &err);
    else
      TRYOFF(&d, xs.data(), ys.data(), &n, ox.data(), oy.data(), &on, &err);
    if (err == 1522) continue;
    if (err != 0 || on < 3) return {};
    std::vector<RealPoint> pts(static_cast<size_t>(on));
    for (int i = 0; i < on; ++i) pts[size_t(i)] = {ox[size_t(i)], oy[size_t(i)]};
    std::vector<RealPoint> r = plain_ring(pts.data(), on);
    if (r.size() < 3) return {};
    return r;
  }
  return {};
}

}  // namespace

// Obstacles, their segments and the grid over them. Segments refer to obstacles by index, so the
// order of obs must not change once segments are filed.
struct RapidAvoider::Impl {
  float off = 0;
  double cell = 50;
  struct Obs {
    std::vector<RealPoint> outline, hop;
    // ob bounds the outline and hb the hop outline; they serve the quick tests in inside, and ob
    // also gives the corners to go round.
    Box ob, hb;
    bool inner = false;
  };
  std::vector<Obs> obs;
  struct Seg {
    RealPoint a, b;
    int obs;
    bool outline;  // a segment of the contour itself, else of its hop outline
  };
  std::vector<Seg> segs;
  // Each cell holds indices into segs, not into obs.
  std::unordered_map<long long, std::vector<int>> cells;
  // An entry equal to stamp was already handled in the running query, so nothing has to be cleared
  // between queries.
  mutable std::vector<unsigned> seg_stamp, obs_stamp;
  mutable std::vector<signed char> obs_mode;  // 0 hop, 1 outline, 2 none
  mutable unsigned stamp = 0;

  // The column fills the upper 32 bits and the row the lower; the mask stops the sign of a
  // negative row from spilling into the column.
  long long key(long long i, long long j) const { return (i << 32) ^ (j & 0xffffffffLL); }
  // Rounding down matters below zero: with cell 50, -10 belongs to cell -1, where a plain cast
  // would give 0.
  long long ci(double v) const { return (long long)std::floor(v / cell); }

  // The cells a segment passes through (column by column).
  template <class F>
  void along(RealPoint a, RealPoint b, F f) const {
    const double x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
    // The margin files a segment lying on a cell border under both neighbours, so a query from
    // either side finds it.
    const long long i0 = ci(x0 - 1e-3), i1 = ci(x1 + 1e-3);
    for (long long i = i0; i <= i1; ++i) {
      double ya, yb;
      if (std::fabs(double(b.x) - a.x) < 1e-9) {
        ya = a.y, yb = b.y;
      } else {
        // The segment is clipped to the column to find its rows. From (10,10) to (90,50) with cell
        // 50, column 0 spans y 10 to 30 and gives row 0; column 1 spans 30 to 50 and, with the
        // margin, gives rows 0 and 1.
        const double xa = std::max(x0, double(i) * cell), xb = std::min(x1, double(i + 1) * cell);
        const double k = (double(b.y) - a.y) / (double(b.x) - a.x);
        ya = a.y + k * (xa - a.x), yb = a.y + k * (xb - a.x);
      }
      const long long j0 = ci(std::min(ya, yb) - 1e-3), j1 = ci(std::max(ya, yb) + 1e-3);
      for (long long j = j0; j <= j1; ++j) f(key(i, j));
    }
  }

  void insert_ring(const std::vector<RealPoint>& r, int o, bool outline) {
    for (size_t i = 0; i < r.size(); ++i) {
      const int id = int(segs.size());
      segs.push_back({r[i], r[(i + 1) % r.size()], o, outline});
      along(segs.back().a, segs.back().b, [&](long long k) {
        auto& v = cells[k];
        if (v.empty() || v.back() != id) v.push_back(id);
      });
    }
  }

  std::vector<RealPoint> hop_of(const Obs& o, float d) const {
    std::vector<RealPoint> h = offset_ring(o.outline, o.inner, d);
    if (!h.empty()) return h;
    // A hole too narrow to shrink keeps its own outline as hop outline, so no clearance is held
    // there.
    if (o.inner) return o.outline;
    // No grown outline: the box grown by the clearance keeps the clearance too.
    return {{o.ob.x0 - d, o.ob.y0 - d}, {o.ob.x1 + d, o.ob.y0 - d}, {o.ob.x1 + d, o.ob.y1 + d}, {o.ob.x0 - d, o.ob.y1 + d}};
  }

  // Answers the index of the obstacle met nearest to a, or -1. In ends, bit 1 says that a is a
  // true end of the whole move and bit 2 that b is; corners on the way are passed without their
  // bit, so they get no leave to lie inside an outline or its clearance.
  int first(RealPoint a, RealPoint b, RealPoint* hit, int ends) const {
    // When the counter wraps, old stamps could match again, so all are cleared. Counting goes on
    // from 1 because 0 marks new entries.
    if (++stamp == 0) {
      std::fill(seg_stamp.begin(), seg_stamp.end(), 0u);
      std::fill(obs_stamp.begin(), obs_stamp.end(), 0u);
      stamp = 1;
    }
    seg_stamp.resize(segs.size(), 0u);
    obs_stamp.resize(obs.size(), 0u);
    obs_mode.resize(obs.size(), 0);
    const double len = dist(a, b);
    if (len < 1e-6) return -1;
    // Crossings within 0.2 of a are passed over, so a move can leave an outline it stands on. For
    // a move of length 10 that is t below 0.02.
    const double tmin = 0.2 / len;
    // 2 lies above any crossing's t, so the first one taken replaces it.
    double best = 2;
    int found = -1;
    auto take = [&](double t, int o) {
      if (t >= tmin && t < best) best = t, found = o;
    };
    along(a, b, [&](long long k) {
      auto it = cells.find(k);
      if (it == cells.end()) return;
      for (int id : it->second) {
        // A segment is filed in several cells but is tested once a query.
        if (seg_stamp[size_t(id)] == stamp) continue;
        seg_stamp[size_t(id)] = stamp;
        const Seg& s = segs[size_t(id)];
        const Obs& o = obs[size_t(s.obs)];
        if (obs_stamp[size_t(s.obs)] != stamp) {
          obs_stamp[size_t(s.obs)] = stamp;
          signed char m = 0;
          if (((ends & 1) && inside(o.outline, o.ob, a)) || ((ends & 2) && inside(o.outline, o.ob, b)))
            m = 2;
          else if (((ends & 1) && inside(o.hop, o.hb, a)) || ((ends & 2) && inside(o.hop, o.hb, b)))
            m = 1;
          obs_mode[size_t(s.obs)] = m;
        }
        // Where the move starts or ends in the clearance the contour itself is in the way.
        const signed char m = obs_mode[size_t(s.obs)];
        // An obstacle whose outline holds a true end is ignored altogether. With an end just in
        // the clearance its own outline counts, otherwise its hop outline, so one of the two rings
        // is tested and not both.
        if (m == 2 || (m == 1) != s.outline) continue;
        double t = 0, u = 0;
        if (cross(a, b, s.a, s.b, &t, &u)) take(t, s.obs);
      }
    });
    if (found >= 0 && hit) *hit = {float(a.x + best * (double(b.x) - a.x)), float(a.y + best * (double(b.y) - a.y))};
    return found;
  }
  bool free(RealPoint a, RealPoint b, int ends) const { return first(a, b, nullptr, ends) < 0; }

  struct Way {
    std::vector<RealPoint> pts;
    double len = 1e300;
  };

  void put(std::vector<RealPoint>* moves, RealPoint* last, RealPoint p) const {
    // A point within 0.01 of the one before is not written, yet last still moves on to it.
    if (dist(*last, p) > 0.01) moves->push_back(p);
    *last = p;
  }

  // Answers 0 with the points between c and s added to moves, neither end included, or 1 without a
  // way; moves may then hold the beginning of one. A clear line answers 0 and adds nothing.
  int n_find_path(RealPoint c, RealPoint s, bool straight, std::vector<RealPoint>* moves, RealPoint* last, int depth,
           int ends) const {
    RealPoint h{0, 0};
    const int o = first(c, s, &h, ends);
    if (o < 0) return 0;
    if (straight) return 1;
    if (depth > 2 * int(obs.size()) + 8 || depth > 200) return 1;  // a bounded search
    const Obs& ob = obs[size_t(o)];
    // The corners lie 2.01 beyond the clearance, so moves between neighbouring corners stay clear
    // of this obstacle's own hop outline.
    const float g = off + 2.01f;
    const RealPoint q[4] = {{ob.ob.x0 - g, ob.ob.y0 - g},
                            {ob.ob.x0 - g, ob.ob.y1 + g},
                            {ob.ob.x1 + g, ob.ob.y1 + g},
                            {ob.ob.x1 + g, ob.ob.y0 - g}};
    bool usable[4];
    // A corner is of use when s can be reached from it in one straight move.
    for (int i = 0; i < 4; ++i) usable[i] = free(q[i], s, 2);
    Way best;
    for (int i = 0; i < 4; ++i) {
      if (!usable[i]) continue;
      Way w;
      if (free(c, q[i], ends & 1)) {
        w.pts = {q[i]};
        w.len = dist(c, q[i]) + dist(q[i], s);
      } else {
        // The first corner j that links c to corner i is taken. For a square from (50,0) to
        // (150,100), off 2, c (0,40) and s (200,40), the way below by two corners measures about
        // 235.3 and the one above about 265.7, so the lower wins.
        for (int j = 0; j < 4; ++j)
          if (j != i && free(c, q[j], ends & 1) && free(q[j], q[i], 0)) {
            w.pts = {q[j], q[i]};
            w.len = dist(c, q[j]) + dist(q[j], q[i]) + dist(q[i], s);
            break;
          }
      }
      if (!w.pts.empty() && w.len < best.len) best = w;
    }
    if (!best.pts.empty()) {
      for (const RealPoint& p : best.pts) put(moves, last, p);
      return 0;
    }
    return n_over_part(c, s, o, h, usable, q, straight, moves, last, depth, ends);
  }

  // Along the obstacle's hop outline (at the clearance + 0.01), the shorter
  // way round, to where s or a usable box corner can be reached.
  int n_over_part(RealPoint c, RealPoint s, int o, RealPoint h, const bool* usable, const RealPoint* q, bool straight,
           std::vector<RealPoint>* moves, RealPoint* last, int depth, int ends) const {
    // The walked ring lies 0.01 beyond the stored hop outline, so walking it does not count as
    // meeting that outline.
    const std::vector<RealPoint> r = hop_of(obs[size_t(o)], off + 0.01f);
    if (r.size() < 3) return 1;
    size_t ec = 0;
    double dc = 0;
    nearest_on(r, c, &ec, &dc);
    // When c is already within the clearance of the ring, the walk starts at the ring point
    // nearest c instead of where the line hit the obstacle.
    const bool c_on = dc <= off + 0.01f;
    size_t j = 0;
    double dj = 0;
    const RealPoint p0 = nearest_on(r, c_on ? c : h, &j, &dj);
    // The ring from p0 round to p0.
    std::vector<RealPoint> w{p0};
    // With four vertices and p0 on edge 1, w becomes p0, r2, r3, r0, r1, p0 and N is 5.
    for (size_t k = 1; k <= r.size(); ++k) w.push_back(r[(j + k) % r.size()]);
    w.push_back(p0);
    const size_t N = w.size() - 1;  // w[N] == p0
    // The exit: where s -> c first meets the ring.
    double bt = 2;
    size_t m = N - 1;
    RealPoint e = p0;
    for (size_t k = 0; k < N; ++k) {
      double t = 0, u = 0;
      // t runs from s, so the smallest t is the crossing nearest to s.
      if (cross(s, c, w[k], w[k + 1], &t, &u) && t < bt) {
        bt = t, m = k;
        e = {float(s.x + t * (double(c.x) - s.x)), float(s.y + t * (double(c.y) - s.y))};
      }
    }
    // bt still at 2 means the line back from s does not meet the ring. The walk then goes on only
    // for a start on the ring, in the hope that a vertex sees s or a usable corner.
    if (bt > 1) {
      if (!c_on) return 1;
    } else if (!c_on && dist(e, h) < 0.01) {
      // Leaving where the line came in would gain nothing and the search would repeat itself.
      return 1;
    }
    struct Walk {
      std::vector<size_t> idx;  // vertices of w walked
      double len = 0;
      int last = -1;   // position in idx where it leaves the ring, -1 none
      int corner = -1;  // box corner it leaves to, -1 straight to s
    };
    // Both ways round are tried up to the exit edge. With N 5 and m 2, forward visits 1, 2 and
    // backward 4, 3.
    auto eval = [&](bool fwd) {
      Walk wk;
      if (fwd)
        for (size_t k = 1; k <= m; ++k) wk.idx.push_back(k);
      else
        for (size_t k = N - 1; k >= m + 1 && k >= 1; --k) wk.idx.push_back(k);
      double acc = 0;
      RealPoint prev = p0;
      std::vector<double> at;
      for (size_t k : wk.idx) acc += dist(prev, w[k]), prev = w[k], at.push_back(acc);
      // The walk ends at the first vertex that sees s.
      for (size_t n = 0; n < wk.idx.size(); ++n)
        if (free(w[wk.idx[n]], s, 2)) {
          wk.last = int(n);
          wk.len = at[n] + dist(w[wk.idx[n]], s);
          return wk;
        }
      // Failing that, it ends at the first vertex that sees a usable corner, from which s is known
      // to be reachable.
      for (size_t n = 0; n < wk.idx.size(); ++n)
        for (int i = 0; i < 4; ++i)
          if (usable[i] && free(w[wk.idx[n]], q[i], 0)) {
            wk.last = int(n), wk.corner = i;
            wk.len = at[n] + dist(w[wk.idx[n]], q[i]) + dist(q[i], s);
            return wk;
          }
      wk.len = at.empty() ? 0 : at.back();
      return wk;
    };
    const Walk f = eval(true), b = eval(false);
    const Walk& k = f.len < b.len ? f : b;
    put(moves, last, p0);
    const size_t upto = k.last >= 0 ? size_t(k.last) + 1 : k.idx.size();
    for (size_t n = 0; n < upto; ++n) put(moves, last, w[k.idx[n]]);
    if (k.last >= 0) {
      if (k.corner >= 0) put(moves, last, q[k.corner]);
      return 0;
    }
    put(moves, last, e);
    if (bt > 1) return 1;
    // The search starts afresh at the exit. Bit 1 is dropped because e is a point on the way and
    // not the true start; the depth count bounds the recursion.
    return n_find_path(e, s, straight, moves, last, depth + 1, ends & 2);
  }
};

RapidAvoider::RapidAvoider(float offset, double cell) : d_(std::make_unique<Impl>()) {
  d_->off = std::max(0.f, offset);
  // The lower limit keeps the divisions by cell away from zero.
  d_->cell = std::max(1.0, cell);
}
RapidAvoider::~RapidAvoider() = default;
float RapidAvoider::offset() const { return d_->off; }
int RapidAvoider::count() const { return int(d_->obs.size()); }

void RapidAvoider::add(const std::vector<RealPoint>& outline, bool inner) {
  Impl::Obs o;
  o.outline = plain_ring(outline.data(), int(outline.size()));
  // An outline with fewer than three points left is dropped without notice, and count does not
  // grow.
  if (o.outline.size() < 3) return;
  o.inner = inner;
  for (const RealPoint& p : o.outline) o.ob.add(p);
  o.hop = d_->off > 0 ? d_->hop_of(o, d_->off) : o.outline;
  for (const RealPoint& p : o.hop) o.hb.add(p);
  const int id = int(d_->obs.size());
  // o is moved from here, so the rings are read from the stored obstacle below.
  d_->obs.push_back(std::move(o));
  d_->insert_ring(d_->obs.back().hop, id, false);
  d_->insert_ring(d_->obs.back().outline, id, true);
}

int RapidAvoider::first_obstacle(RealPoint a, RealPoint b, RealPoint* hit, int ends) const {
  return d_->first(a, b, hit, ends);
}

int RapidAvoider::n_find_path(RealPoint c, RealPoint s, bool straight_only, std::vector<RealPoint>* moves) const {
  std::vector<RealPoint> local;
  if (!moves) moves = &local;
  // last begins at c, so a first point that coincides with the start is not written.
  RealPoint last = c;
  return d_->n_find_path(c, s, straight_only, moves, &last, 0, 3);
}

// ---------------------------------------------------------------- reading rapid moves back
namespace {

// Calls f(move) for each rapid move from record `from` on and g(element) for
// each element after its own rapid move.
template <class F, class G>
void walk_list(int from, F f, G g) {
  cutl::Reader rd;
  RealPoint cur{0, 0};
  bool have = false;
  for (const cutl::Element& e : rd.elements()) {
    auto to = [&](RealPoint p, int rec) {
      // Records before from still move cur on, so the first move reported starts at the right
      // place. The first point of the list has nothing before it and makes no move.
      if (have && e.begin >= from && dist(cur, p) > 0.01) f(RapidMove{cur, p, rec});
      cur = p, have = true;
    };
    if (e.code == 0) {
      for (int i = e.begin; i < e.end; ++i)
        if (rd.kind(i) == cutl::Kind::Point) to(rd.at(i), i);
    } else if (e.path_begin >= 0 && e.path_end > e.path_begin) {
      // The rapid move goes to the path's first point; the path itself is cut, so cur jumps to its
      // last point without a move.
      int first = -1, lastp = -1;
      for (int i = e.path_begin; i < e.path_end; ++i)
        if (rd.kind(i) == cutl::Kind::Point) {
          if (first < 0) first = i;
          lastp = i;
        }
      if (first >= 0) {
        to(rd.at(first), e.begin);
        cur = rd.at(lastp);
      }
    }
    // g runs after the element's own move, so an outline added there is tested against later moves
    // and not against the approach to it.
    g(e);
  }
}

}  // namespace

std::vector<RapidMove> list_rapid_moves(int from) {
  std::vector<RapidMove> v;
  walk_list(from, [&](const RapidMove& m) { v.push_back(m); }, [](const cutl::Element&) {});
  return v;
}

double rapid_length(const std::vector<RapidMove>& moves) {
  double l = 0;
  for (const RapidMove& m : moves) l += dist(m.a, m.b);
  return l;
}

// Counts the moves that cross at least one outline cut before them; a move over several outlines
// counts once.
int count_rapid_crossings(int from) {
  // The outlines cut so far in a grid of their boxes.
  struct Cut {
    std::vector<RealPoint> ring;
    Box box;
  };
  std::vector<Cut> cut;
  const double cell = 100;
  std::unordered_map<long long, std::vector<int>> grid;
  auto key = [](long long i, long long j) { return (i << 32) ^ (j & 0xffffffffLL); };
  auto ci = [&](double v) { return (long long)std::floor(v / cell); };
  std::vector<unsigned> seen;
  unsigned mark = 0;
  int crossings = 0;
  auto test = [&](const RapidMove& m) {
    // A new mark for the move makes all entries of seen stale, so an outline found in several
    // cells is tested once.
    ++mark;
    seen.resize(cut.size(), 0u);
    for (long long j = ci(std::min(m.a.y, m.b.y)); j <= ci(std::max(m.a.y, m.b.y)); ++j)
      for (long long i = ci(std::min(m.a.x, m.b.x)); i <= ci(std::max(m.a.x, m.b.x)); ++i) {
        auto it = grid.find(key(i, j));
        if (it == grid.end()) continue;
        for (int id : it->second) {
          if (seen[size_t(id)] == mark) continue;
          seen[size_t(id)] = mark;
          const Cut& c = cut[size_t(id)];
          int k = 0;
          for (size_t n = 0; n < c.ring.size(); ++n) {
            double t = 0, u = 0;
            // Leaving out u = 1 counts a crossing at a shared vertex for one edge instead of two.
            // Contacts at the move's own ends do not count.
            if (cross(m.a, m.b, c.ring[n], c.ring[(n + 1) % c.ring.size()], &t, &u) && u < 1 - 1e-9 && t > 1e-6 &&
                t < 1 - 1e-6)
              ++k;
          }
          // Each end inside the outline accounts for one crossing: leaving a part gives k 1 and
          // ends 1 and is accepted, passing through gives k 2 and ends 0 and is counted.
          const int ends = int(inside(c.ring, c.box, m.a)) + int(inside(c.ring, c.box, m.b));
          if (k > ends) {
            ++crossings;
            return;
          }
        }
      }
  };
  walk_list(from, test, [&](const cutl::Element& e) {
    if (e.code != CC_CONTOUR) return;
    // A contour cut with several heads adds the outline of each head's part, when it can be had.
    for (const cutl::HeadEntry& h : e.heads) {
      if (h.part <= 0 || h.second < 0) continue;
      RealPoint* pts = nullptr;
      const int n = ord_getpin(h.part - 1, h.second, &pts);
      Cut c;
      if (pts && n >= 3) c.ring = plain_ring(pts, n);
      // The points are released here, after plain_ring has copied them.
      if (pts) utl_free(pts);
      if (c.ring.size() < 3) continue;
      for (const RealPoint& p : c.ring) c.box.add(p);
      const int id = int(cut.size());
      // The outline is filed under all cells of its box, which matches the box of cells searched
      // for a move.
      for (long long j = ci(c.box.y0); j <= ci(c.box.y1); ++j)
        for (long long i = ci(c.box.x0); i <= ci(c.box.x1); ++i) grid[key(i, j)].push_back(id);
      cut.push_back(std::move(c));
    }
  });
  return crossings;
}

}  // namespace pathmod
