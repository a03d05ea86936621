/*
 * Answers whether points and outlines lie on the plate's material with a margin to its edges, and
 * where a level line crosses that material. build splits the plate's points into rings, sorts the
 * largest to the front and spreads the edges over a grid of cells and rows for the queries to
 * search; a plain rectangle is answered from its box alone. frame_steel reads the plate at each
 * call and rebuilds its one shared object when the points differ, so a reference held from an
 * earlier call then shows the new plate. drive_on_steel puts the driven part's outline to that
 * object.
 */
#include "frame_steel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "basekit.h"
#include "ordflat.h"
#include "outlines.h"
#include "planekit.h"

namespace packmod {
namespace {

// Signed by the direction of the ring, so callers compare absolute values. The edge from the last
// point back to the first is included; 2 by 3 counter-clockwise gives 6.
double ring_area(const std::vector<RealPoint>& r) {
  double a = 0;
  for (size_t i = 0, j = r.size() - 1; i < r.size(); j = i++) a += double(r[j].x) * r[i].y - double(r[i].x) * r[j].y;
  return a / 2;
}

// Points closer than this are the same point of the frame.
constexpr float kSame = 0.001f;

// Rounds to steps of 0.001 and packs both numbers into one key. The detour through 32 unsigned
// bits keeps a negative y from spilling into the half that holds x.
uint64_t key_of(RealPoint p) {
  const auto q = [](float v) { return uint64_t(uint32_t(int32_t(std::lround(double(v) / kSame)))); };
  return (q(p.x) << 32) | q(p.y);
}

// The rings of a frame whose loops may be joined by cuts of no width.
std::vector<std::vector<RealPoint>> split_rings(const RealPoint* p, int n) {
  std::vector<std::vector<RealPoint>> out;
  std::vector<RealPoint> path;
  std::unordered_map<uint64_t, size_t> at;  // point -> its place on the path
  // Cuts the loop off the path but keeps the point where it began, as the path goes on from there.
  // The points A B C D A P Q R P A yield ABCD and PQR, and the way back from P to A leaves two
  // points that are dropped.
  auto close_loop = [&](size_t from) {
    std::vector<RealPoint> ring(path.begin() + long(from), path.end());
    for (size_t k = from + 1; k < path.size(); ++k) at.erase(key_of(path[k]));
    path.resize(from + 1);
    if (ring.size() >= 3 && std::fabs(ring_area(ring)) > 0.01) out.push_back(std::move(ring));
  };
  for (int i = 0; i < n; ++i) {
    const RealPoint q = p[i];
    if (!path.empty() && std::fabs(q.x - path.back().x) <= kSame && std::fabs(q.y - path.back().y) <= kSame) continue;
    const auto f = at.find(key_of(q));
    if (f != at.end()) {
      close_loop(f->second);
      continue;
    }
    at[key_of(q)] = path.size();
    path.push_back(q);
  }
  if (path.size() >= 3 && std::fabs(ring_area(path)) > 0.01) out.push_back(path);
  return out;
}

// Whether segments a-b and c-d cross properly (not merely touch or run
// along each other within a hair).
bool crosses(RealPoint a, RealPoint b, RealPoint c, RealPoint d) {
  constexpr double band = 0.0015;
  const double ex = double(b.x) - a.x, ey = double(b.y) - a.y, L = std::hypot(ex, ey);
  const double fx = double(d.x) - c.x, fy = double(d.y) - c.y, M = std::hypot(fx, fy);
  if (L == 0 || M == 0) return false;
  const double d1 = (ex * (double(c.y) - a.y) - ey * (double(c.x) - a.x)) / L;
  const double d2 = (ex * (double(d.y) - a.y) - ey * (double(d.x) - a.x)) / L;
  const double e1 = (fx * (double(a.y) - c.y) - fy * (double(a.x) - c.x)) / M;
  const double e2 = (fx * (double(b.y) - c.y) - fy * (double(b.x) - c.x)) / M;
  if (!(d1 * d2 < 0 && e1 * e2 < 0)) return false;
  return std::fabs(d1) >= band && std::fabs(d2) >= band && std::fabs(e1) >= band && std::fabs(e2) >= band;
}

bool in_polygon(float x, float y, const RealPoint* q, int n) {
  bool in = false;
  for (int i = 0, j = n - 1; i < n; j = i++)
    if ((q[i].y > y) != (q[j].y > y) && x < (q[j].x - q[i].x) * (y - q[i].y) / (q[j].y - q[i].y) + q[i].x) in = !in;
  return in;
}

double seg_dist(float x, float y, float x0, float y0, float x1, float y1) {
  const double dx = double(x1) - x0, dy = double(y1) - y0, l = dx * dx + dy * dy;
  double t = l > 0 ? ((double(x) - x0) * dx + (double(y) - y0) * dy) / l : 0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(double(x) - (x0 + t * dx), double(y) - (y0 + t * dy));
}

double seg_seg_dist(RealPoint a, RealPoint b, RealPoint c, RealPoint d) {
  if (crosses(a, b, c, d)) return 0;
  return std::min({seg_dist(a.x, a.y, c.x, c.y, d.x, d.y), seg_dist(b.x, b.y, c.x, c.y, d.x, d.y),
                   seg_dist(c.x, c.y, a.x, a.y, b.x, b.y), seg_dist(d.x, d.y, a.x, a.y, b.x, b.y)});
}

}  // namespace

void FrameSteel::build(const RealPoint* p, int n) {
  // Kept as handed in, because frame_steel compares the next plate with these points and not with
  // the rings.
  points_.assign(p, p + std::max(0, n));
  rings_ = split_rings(p, n);
  edges_.clear();
  cells_.clear();
  rows_.clear();
  // Without a ring this stays true, and drive_on_steel then accepts the part, while point_in
  // answers false.
  plain_ = true;
  if (rings_.empty()) return;
  bx0_ = by0_ = 1e30f;
  bx1_ = by1_ = -1e30f;
  for (const auto& r : rings_)
    for (const RealPoint& q : r) {
      bx0_ = std::min(bx0_, q.x), bx1_ = std::max(bx1_, q.x);
      by0_ = std::min(by0_, q.y), by1_ = std::max(by1_, q.y);
    }
  // The outline first.
  std::stable_sort(rings_.begin(), rings_.end(), [](const auto& a, const auto& b) {
    return std::fabs(ring_area(a)) > std::fabs(ring_area(b));
  });
  const double box = (double(bx1_) - bx0_) * (double(by1_) - by0_);
  // One ring that fills its box is an upright rectangle. The grid is not built for it, so queries
  // have to look at plain_ before they use cells or rows.
  plain_ = rings_.size() == 1 && std::fabs(ring_area(rings_[0])) >= box * (1 - 1e-5);
  if (plain_) return;
  for (const auto& r : rings_)
    for (size_t i = 0; i < r.size(); ++i) {
      const RealPoint a = r[i], b = r[(i + 1) % r.size()];
      edges_.push_back(Edge{a.x, a.y, b.x, b.y});
    }
  // About one cell per edge within the limits: 400 edges give 20 by 20.
  const int side = std::clamp(int(std::sqrt(double(edges_.size()))), 1, 256);
  gx_ = gy_ = side;
  cw_ = std::max((bx1_ - bx0_) / float(side), 1e-3f);
  ch_ = std::max((by1_ - by0_) / float(side), 1e-3f);
  cells_.assign(size_t(gx_) * size_t(gy_), {});
  rows_.assign(size_t(gy_), {});
  for (int e = 0; e < int(edges_.size()); ++e) {
    const Edge& g = edges_[size_t(e)];
    const int c0 = std::clamp(int((std::min(g.x0, g.x1) - bx0_) / cw_), 0, gx_ - 1);
    const int c1 = std::clamp(int((std::max(g.x0, g.x1) - bx0_) / cw_), 0, gx_ - 1);
    const int r0 = std::clamp(int((std::min(g.y0, g.y1) - by0_) / ch_), 0, gy_ - 1);
    const int r1 = std::clamp(int((std::max(g.y0, g.y1) - by0_) / ch_), 0, gy_ - 1);
    for (int r = r0; r <= r1; ++r) {
      // A row holds an edge once, however many cells it spans, so that counting crossings by row
      // does not count it twice.
      rows_[size_t(r)].push_back(e);
      for (int c = c0; c <= c1; ++c) cells_[size_t(r) * size_t(gx_) + size_t(c)].push_back(e);
    }
  }
}

bool FrameSteel::point_in(float x, float y) const {
  if (rings_.empty()) return false;
  if (x < bx0_ - kSame || x > bx1_ + kSame || y < by0_ - kSame || y > by1_ + kSame) return false;
  if (plain_) return true;
  const int c = std::clamp(int((x - bx0_) / cw_), 0, gx_ - 1);
  const int r = std::clamp(int((y - by0_) / ch_), 0, gy_ - 1);
  for (int e : cells_[size_t(r) * size_t(gx_) + size_t(c)]) {
    const Edge& g = edges_[size_t(e)];
    if (seg_dist(x, y, g.x0, g.y0, g.x1, g.y1) < 1e-4) return true;
  }
  bool in = false;
  // Crossings to the right are counted over all rings, so a point in a hole meets the hole's edge
  // as well as the outline and comes out as outside.
  for (int e : rows_[size_t(r)]) {
    const Edge& g = edges_[size_t(e)];
    if ((g.y0 > y) != (g.y1 > y) && x < (g.x1 - g.x0) * (y - g.y0) / (g.y1 - g.y0) + g.x0) in = !in;
  }
  return in;
}

bool FrameSteel::outline_in(const RealPoint* d, int n, float margin) const {
  if (!d || n < 3) return false;
  int m = n;
  if (m > 3 && d[m - 1].x == d[0].x && d[m - 1].y == d[0].y) --m;
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int i = 0; i < m; ++i) {
    if (!point_in(d[i].x, d[i].y)) return false;
    x0 = std::min(x0, d[i].x), x1 = std::max(x1, d[i].x);
    y0 = std::min(y0, d[i].y), y1 = std::max(y1, d[i].y);
  }
  if (plain_) {
    // The 0.01 lets a part standing exactly at the margin pass: with a margin of 10 and the edge
    // at 0, 9.995 is accepted.
    return x0 >= bx0_ + margin - 0.01f && x1 <= bx1_ - margin + 0.01f && y0 >= by0_ + margin - 0.01f &&
           y1 <= by1_ - margin + 0.01f;
  }
  // No frame edge nearer to an edge of the outline than the margin (which
  // also finds every crossing); the edges looked at are those of the cells
  // round the edge.
  const float reach = std::max(0.0f, margin);
  // With a margin of 0.01 or less this is not positive, and just crossings are tested.
  const double need = double(margin) - 0.01;
  for (int i = 0; i < m; ++i) {
    const RealPoint a = d[i], b = d[(i + 1) % m];
    const int c0 = std::clamp(int((std::min(a.x, b.x) - reach - bx0_) / cw_), 0, gx_ - 1);
    const int c1 = std::clamp(int((std::max(a.x, b.x) + reach - bx0_) / cw_), 0, gx_ - 1);
    const int r0 = std::clamp(int((std::min(a.y, b.y) - reach - by0_) / ch_), 0, gy_ - 1);
    const int r1 = std::clamp(int((std::max(a.y, b.y) + reach - by0_) / ch_), 0, gy_ - 1);
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c)
        for (int e : cells_[size_t(r) * size_t(gx_) + size_t(c)]) {
          const Edge& g = edges_[size_t(e)];
          const RealPoint p{g.x0, g.y0}, q{g.x1, g.y1};
          if (crosses(a, b, p, q)) return false;
          if (need > 0 && seg_seg_dist(a, b, p, q) < need) return false;
        }
  }
  // A hole wholly inside the outline touches none of its edges.
  for (size_t k = 1; k < rings_.size(); ++k) {
    // No crossing was found above, so one point of the hole speaks for all of it.
    const RealPoint h = rings_[k][0];
    if (h.x < x0 || h.x > x1 || h.y < y0 || h.y > y1) continue;
    if (in_polygon(h.x, h.y, d, m)) return false;
  }
  return true;
}

void FrameSteel::spans_at(float y, std::vector<float>* out) const {
  out->clear();
  if (rings_.empty() || y < by0_ || y > by1_) return;
  if (plain_) {
    out->push_back(bx0_);
    out->push_back(bx1_);
    return;
  }
  const int r = std::clamp(int((y - by0_) / ch_), 0, gy_ - 1);
  for (int e : rows_[size_t(r)]) {
    const Edge& g = edges_[size_t(e)];
    // A corner at height y counts for one of two edges passing through it, so the crossings pair
    // up: a plate from 0 to 100 with a hole from 40 to 60 gives 0, 40, 60, 100.
    if ((g.y0 > y) != (g.y1 > y)) out->push_back((g.x1 - g.x0) * (y - g.y0) / (g.y1 - g.y0) + g.x0);
  }
  std::sort(out->begin(), out->end());
  if (out->size() % 2) out->pop_back();
}

const FrameSteel& frame_steel() {
  static FrameSteel s;
  const int nopl = std::max(0, ord_get_nopl());
  std::vector<RealPoint> plate(size_t(nopl) + 1);
  int n = 0;
  float a, b, c, e;
  if (nopl > 0) ord_getoplP(plate.data(), &n, &a, &b, &c, &e);
  if (n < 0 || n > nopl) n = 0;
  plate.resize(size_t(n));
  bool arcs = false;
  // An x of 1e24 or more marks an arc, which has to become straight pieces before the rings are
  // formed.
  for (const RealPoint& q : plate) arcs = arcs || q.x >= 1e24f;
  if (arcs) {
    RealPoint* flat = nullptr;
    const int m = geo_ucrtoor_tol(0.01f, 0, plate.data(), n, &flat);
    plate.assign(flat, flat + (flat ? m : 0));
    utl_free(flat);
  }
  const bool same = plate.size() == s.points_.size() &&
                    std::equal(plate.begin(), plate.end(), s.points_.begin(),
                               [](RealPoint p, RealPoint q) { return p.x == q.x && p.y == q.y; });
  if (!same) s.build(plate.data(), int(plate.size()));
  return s;
}

// Plate distance 10 and part distance 4 leave 6; a part distance above the plate's gives 0.
float steel_margin() { return std::max(0.0f, ord_get_offplt() - ord_get_offdrv()); }

bool drive_on_steel() {
  const FrameSteel& s = frame_steel();
  if (s.plain()) return true;
  RealPoint* d = nullptr;
  int n = ord_getdrv(&d);
  if (d && n > 0) {
    bool arcs = false;
    for (int i = 0; i < n; ++i) arcs = arcs || d[i].x >= 1e24f;
    if (arcs) {
      RealPoint* flat = nullptr;
      n = geo_ucrtoor_tol(0.001f, 0, d, n, &flat);
      // The old list is released before d takes the new one, so the single release at the end fits
      // both cases. If flattening gives nothing, d is null and the answer is false.
      utl_free(d);
      d = flat;
    }
  }
  const bool ok = d && n >= 3 && s.outline_in(d, n, steel_margin());
  utl_free(d);
  return ok;
}

}  // namespace packmod
