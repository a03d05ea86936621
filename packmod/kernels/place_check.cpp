// Placement check of the driven part: on the plate, clear of the plate's
// edge and of every placed part, or wholly inside a hole of one; small
// overlaps are pushed out along a direction, along the axes or by a turn.
// Neighbours come from a grid of placement boxes.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "frame_steel.h"
#include "nest_kernel.h"
#include "order.h"
#include "ordflat.h"
#include "outlines.h"
#include "planekit.h"

namespace packmod {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct FreeDel {
  void operator()(RealPoint* p) const { utl_free(p); }
};
using Pts = std::unique_ptr<RealPoint, FreeDel>;

struct Outline {
  Pts pts;
  int n = 0;
};

bool has_arcs(const RealPoint* p, int n) {
  for (int i = 0; i < n; ++i)
    if (p[i].x >= 1e24f) return true;
  return false;
}

// The overlap tests work on points: an outline that still carries arcs has
// them broken into points first.
Outline points_only(RealPoint* p, int n) {
  Outline o;
  o.pts.reset(p);
  o.n = p ? n : 0;
  if (o.n > 0 && has_arcs(p, n)) {
    RealPoint* flat = nullptr;
    const int m = geo_ucrtoor_tol(0.001f, 0, p, n, &flat);
    o.pts.reset(flat);
    o.n = flat ? m : 0;
  }
  return o;
}

Outline placed(int i, int k) {
  RealPoint* p = nullptr;
  const int n = ord_getpin(i, k, &p);
  return points_only(p, n);
}

Outline drive() {
  RealPoint* p = nullptr;
  const int n = ord_getdrv(&p);
  return points_only(p, n);
}

// Number of vertices to visit: a closed list's last point repeats its first.
int open_count(const RealPoint* p, int n) {
  if (n > 1 && p[n - 1].x == p[0].x && p[n - 1].y == p[0].y) return n - 1;
  return n;
}

void box_of(const RealPoint* p, int n, float b[4]) {
  b[0] = b[1] = 1e25f;
  b[2] = b[3] = -1e25f;
  for (int i = 0; i < n; ++i) {
    b[0] = std::min(b[0], p[i].x);
    b[1] = std::min(b[1], p[i].y);
    b[2] = std::max(b[2], p[i].x);
    b[3] = std::max(b[3], p[i].y);
  }
}

bool boxes_meet(const float a[4], const float b[4]) {
  return a[0] <= b[2] && b[0] <= a[2] && a[1] <= b[3] && b[1] <= a[3];
}

// Winding angle of the polygon about (x, y): 2 pi times its winding number,
// counted by the edges crossing the point's level (no arc tangents); a
// point on an edge, between its ends, answers pi, as the sum of the angles
// the edges subtend does.
double winding(double x, double y, const RealPoint* b, int nb) {
  const int m = open_count(b, nb);
  int wn = 0;
  for (int i = 0; i < m; ++i) {
    const RealPoint& p = b[i];
    const RealPoint& q = b[(i + 1) % m];
    const double ax = p.x - x, ay = p.y - y, bx = q.x - x, by = q.y - y;
    const double cr = ax * by - ay * bx;
    if (cr == 0 && ax * bx + ay * by <= 0 && (ax != 0 || ay != 0 || bx != 0 || by != 0)) return kPi;
    if (ay <= 0) {
      if (by > 0 && cr > 0) ++wn;
    } else if (by <= 0 && cr < 0) {
      --wn;
    }
  }
  return 2 * kPi * wn;
}

// Closest point of the closed polygon to v.
double closest(RealPoint v, const RealPoint* b, int nb, RealPoint* f) {
  const int m = open_count(b, nb);
  double best = 1e30;
  for (int i = 0; i < m; ++i) {
    const RealPoint& p = b[i];
    const RealPoint& q = b[(i + 1) % m];
    const double dx = double(q.x) - p.x, dy = double(q.y) - p.y;
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((double(v.x) - p.x) * dx + (double(v.y) - p.y) * dy) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double fx = p.x + t * dx, fy = p.y + t * dy;
    const double d = std::hypot(fx - v.x, fy - v.y);
    if (d < best) {
      best = d;
      f->x = float(fx);
      f->y = float(fy);
    }
  }
  return best;
}

}  // namespace

// ---------------------------------------------------------------- overlap test

void n_push_out(const OverlapInput& in, int side, RealPoint v, RealPoint f, PushAmounts* push) {
  const double vx = side == 1 ? double(f.x) - v.x : double(v.x) - f.x;
  const double vy = side == 1 ? double(f.y) - v.y : double(v.y) - f.y;
  const double L = std::hypot(vx, vy);
  if (in.mode == 1) {
    if (L == 0) return;
    const double c = (vx * in.dx + vy * in.dy) / L;
    if (std::fabs(c) < 0.001) return;
    const double travel = std::clamp(L / c, -2.0 * in.T, 2.0 * in.T);
    if (travel > 0)
      push->pd = std::max(push->pd, float(travel));
    else
      push->md = std::max(push->md, float(-travel));
    return;
  }
  if (vx >= 0)
    push->px = std::max(push->px, float(vx));
  else
    push->mx = std::max(push->mx, float(-vx));
  if (vy >= 0)
    push->py = std::max(push->py, float(vy));
  else
    push->my = std::max(push->my, float(-vy));
  if (in.mode != 3 || L == 0) return;
  // The turn about the insertion point that carries the moving point onto
  // the line through the goal point across the push.
  const RealPoint I = in.in;
  const RealPoint M = side == 1 ? v : f;
  const RealPoint G = side == 1 ? f : v;
  const double cr = (double(G.y) - I.y) * (double(M.x) - I.x) - (double(G.x) - I.x) * (double(M.y) - I.y);
  const int sense = cr < 0 ? -1 : 1;
  const double mx = double(M.x) - I.x, my = double(M.y) - I.y;
  const double R = std::hypot(mx, my);
  if (R == 0) return;
  // Line through G along (-vy, vx); circle |p - I| = R.
  const double ux = -vy / L, uy = vx / L;
  const double gx = double(G.x) - I.x, gy = double(G.y) - I.y;
  const double bq = gx * ux + gy * uy, cq = gx * gx + gy * gy - R * R;
  const double disc = bq * bq - cq;
  if (disc < 0) return;
  const double a0 = std::atan2(my, mx);
  double best = -1;
  for (int s = -1; s <= 1; s += 2) {
    const double t = -bq + s * std::sqrt(disc);
    if (std::fabs(t) > 1000) continue;
    const double px = gx + t * ux, py = gy + t * uy;
    double ang = (std::atan2(py, px) - a0) * sense;
    ang = std::fmod(ang, 2 * kPi);
    if (ang < 0) ang += 2 * kPi;
    if (ang > kPi) continue;  // not on the half circle
    if (best < 0 || ang < best) best = ang;
  }
  if (best < 0) return;
  if (sense > 0)
    push->pd = std::max(push->pd, float(best));
  else
    push->md = std::max(push->md, float(best));
}

int n_vertex_inside(const OverlapInput& in, int side, RealPoint v, const RealPoint* b, int nb, int* correction,
                    PushAmounts* push) {
  int inside = 1;
  bool boundary = false;
  const int m = open_count(b, nb);
  for (int i = 0; i < m && !boundary; ++i)
    if (std::fabs(v.x - b[i].x) <= 0.0005f && std::fabs(v.y - b[i].y) <= 0.0005f) boundary = true;
  if (!boundary && std::fabs(winding(v.x, v.y, b, nb)) < 0.01) inside = 0;
  if (!boundary) {
    if (side == 0 && !inside) return 0;
    if (side == 1 && in.kind == 1 && !inside) return 0;
    if (side == 1 && in.kind != 1 && inside) return 1;
  }
  if (*correction != 1) return inside;
  if (!boundary) {
    RealPoint f{0, 0};
    const double d = closest(v, b, nb, &f);
    if (d >= 0.0015) {
      if (d > in.T)
        *correction = 0;
      else
        n_push_out(in, side, v, f, push);
      return inside;
    }
  }
  // On the boundary: inside the plate or a hole, clear of a part.
  return in.kind == 1 ? 0 : 1;
}

int n_vertices_inside(const OverlapInput& in, int side, const RealPoint* a, int na, const RealPoint* b, int nb,
                      int* correction, PushAmounts* push) {
  *correction = 1;
  float bb[4];
  box_of(b, nb, bb);
  const float m = (side == 0 && in.kind != 1) ? -0.001f : 0.001f;
  bool any_in = false, any_out = false;
  const int cnt = open_count(a, na);
  for (int i = 0; i < cnt; ++i) {
    const RealPoint v = a[i];
    const bool in_box = v.x >= bb[0] - m && v.x <= bb[2] + m && v.y >= bb[1] - m && v.y <= bb[3] + m;
    if (!in_box) {
      any_out = true;
      if (!(side == 1 && in.kind != 1)) continue;
    }
    if (n_vertex_inside(in, side, v, b, nb, correction, push))
      any_in = true;
    else
      any_out = true;
  }
  if (any_in && !any_out) return -1;
  if (any_in) return 1;
  return 0;
}

bool n_interior_inside(const RealPoint* a, int na, const RealPoint* b, int nb) {
  const int ma = open_count(a, na), mb = open_count(b, nb);
  if (ma < 3 || mb < 3) return false;
  double area = 0;
  for (int i = 0; i < ma; ++i) {
    const RealPoint p = a[i], q = a[(i + 1) % ma];
    area += double(p.x) * q.y - double(q.x) * p.y;
  }
  if (area == 0) return false;
  const double side = area > 0 ? 1 : -1;  // the inside lies left of each edge when counter-clockwise
  float bb[4];
  box_of(b, nb, bb);
  for (int i = 0; i < ma; ++i) {
    const RealPoint p = a[i], q = a[(i + 1) % ma];
    const double ex = double(q.x) - p.x, ey = double(q.y) - p.y, L = std::hypot(ex, ey);
    if (L < 0.1) continue;
    // The middle of the edge, 0.01 towards a's inside.
    const double x = (double(p.x) + q.x) / 2 - side * ey / L * 0.01;
    const double y = (double(p.y) + q.y) / 2 + side * ex / L * 0.01;
    if (x < bb[0] || x > bb[2] || y < bb[1] || y > bb[3]) continue;
    if (std::fabs(winding(x, y, b, nb)) < 0.01) continue;
    RealPoint f{0, 0};
    if (closest(RealPoint{float(x), float(y)}, b, nb, &f) > 0.0015) return true;
  }
  return false;
}

bool n_outlines_cross(const RealPoint* d, int nd, const RealPoint* o, int no) {
  const int md = open_count(d, nd), mo = open_count(o, no);
  if (md < 2 || mo < 2) return false;
  constexpr double band = 0.0015, end_gap = 0.01;
  for (int i = 0; i < md; ++i) {
    const RealPoint p1 = d[i], p2 = d[(i + 1) % md];
    const double ex = double(p2.x) - p1.x, ey = double(p2.y) - p1.y;
    const double L = std::hypot(ex, ey);
    if (L == 0) continue;
    const double sx0 = std::min(p1.x, p2.x), sx1 = std::max(p1.x, p2.x);
    const double sy0 = std::min(p1.y, p2.y), sy1 = std::max(p1.y, p2.y);
    for (int j = 0; j < mo; ++j) {
      const RealPoint q1 = o[j], q2 = o[(j + 1) % mo];
      if (std::max(q1.x, q2.x) < sx0 || std::min(q1.x, q2.x) > sx1 || std::max(q1.y, q2.y) < sy0 ||
          std::min(q1.y, q2.y) > sy1)
        continue;
      const double fx = double(q2.x) - q1.x, fy = double(q2.y) - q1.y;
      const double M = std::hypot(fx, fy);
      if (M == 0) continue;
      // Signed distances of each segment's ends from the other's line.
      const double d1 = (ex * (double(q1.y) - p1.y) - ey * (double(q1.x) - p1.x)) / L;
      const double d2 = (ex * (double(q2.y) - p1.y) - ey * (double(q2.x) - p1.x)) / L;
      const double e1 = (fx * (double(p1.y) - q1.y) - fy * (double(p1.x) - q1.x)) / M;
      const double e2 = (fx * (double(p2.y) - q1.y) - fy * (double(p2.x) - q1.x)) / M;
      if (!(d1 * d2 < 0 && e1 * e2 < 0)) continue;
      if (std::fabs(d1) < band || std::fabs(d2) < band || std::fabs(e1) < band || std::fabs(e2) < band) continue;
      const double u = e1 / (e1 - e2);
      if (u * L < end_gap || (1 - u) * L < end_gap) continue;
      return true;
    }
  }
  return false;
}

void n_overlap_check(const OverlapInput& in, const RealPoint* d, int nd, const RealPoint* o, int no,
                     int* correction, int* result, PushAmounts* push) {
  *result = 0;
  if (!d || !o || nd < 2 || no < 2) return;
  float bd[4], bo[4];
  box_of(d, nd, bd);
  box_of(o, no, bo);
  if (!boxes_meet(bd, bo)) return;
  const int r = n_vertices_inside(in, 1, d, nd, o, no, correction, push);
  if (r == 1) {
    *result = 1;
    if (*correction == 0) return;
  }
  // A drive whose vertices all lie inside is wholly inside only when no
  // obstacle vertex lies inside it and no edges cross.
  const int corr_drive = *correction;
  const int r3 = n_vertices_inside(in, 0, o, no, d, nd, correction, push);
  *correction = std::min(*correction, corr_drive);
  if (r3 != 0) {
    *result = 1;
    return;
  }
  if (r == 1) return;
  if (n_outlines_cross(d, nd, o, no)) {
    *result = 1;
    *correction = 0;
    return;
  }
  // No vertex strictly inside and no proper crossing can still hide an
  // overlap: outlines whose edges run along each other (a copy shifted by
  // the part distance along its own edges) have every vertex on the other's
  // boundary. A point just inside each edge of either outline settles it.
  if (r == 0 && in.kind == 1 && (n_interior_inside(o, no, d, nd) || n_interior_inside(d, nd, o, no))) {
    *result = 1;
    *correction = 0;
    return;
  }
  *result = r;
}

// ---------------------------------------------------------------- corrections

int n_push_dir(RealPoint p, const PushAmounts& a, float dx, float dy, RealPoint* out) {
  if (a.pd > 0 && a.md > 0) return 1;
  if (a.pd > 0) {
    out->x = p.x + dx * (a.pd + 0.001f);
    out->y = p.y + dy * (a.pd + 0.001f);
  } else {
    out->x = p.x - dx * (a.md + 0.001f);
    out->y = p.y - dy * (a.md + 0.001f);
  }
  return 0;
}

namespace {
// Shift along one axis from its two push amounts: the larger side wins, with
// 0.001 more beyond 0.01; the minus side of y carries one extra 0.001.
float axis_shift(float plus, float minus, float minus_extra) {
  if (plus >= minus) return plus + (plus > 0.01f ? 0.001f : 0.0f);
  const float m = minus + minus_extra;
  return -(m + (m > 0.01f ? 0.001f : 0.0f));
}
}  // namespace

int n_push_axes(RealPoint p, const PushAmounts& a, RealPoint* out) {
  if (a.px > 0.01f && a.mx > 0.01f && a.py > 0.01f && a.my > 0.01f) return 1;
  out->x = p.x + axis_shift(a.px, a.mx, 0.0f);
  out->y = p.y + axis_shift(a.py, a.my, 0.001f);
  return 0;
}

int n_push_turn(const PushAmounts& a, float* turn) {
  if (a.pd > 0 && a.md > 0) return 1;
  *turn = a.pd > 0 ? a.pd + 0.005f : -(a.md + 0.005f);
  return 0;
}

// ---------------------------------------------------------------- placement index

PlacementIndex& placement_index() {
  static PlacementIndex idx;
  return idx;
}

void PlacementIndex::clear() {
  order_ = nullptr;
  keys_.clear();
  boxes_.clear();
  cells_.clear();
  stamp_.clear();
  gw_ = gh_ = 0;
  synced_ = false;
  ptrs_.clear();
  serials_.clear();
  where_.clear();
}

// Hold state: while held, the singleton index trusts the full scan made at
// the first refresh and later re-checks only the placements that can move
// under the holder (see PlacementIndexHold).
namespace {
struct HoldState {
  int depth = 0;
  bool scanned = false;  // a full scan was made under the hold
  const void* order = nullptr;
  int np = -1, changes = -1;
  std::vector<int> watch;  // re-checked at the next refresh
};
HoldState& hold_state() {
  static HoldState h;
  return h;
}
}  // namespace

PlacementIndexHold::PlacementIndexHold() {
  HoldState& h = hold_state();
  if (h.depth++ == 0) {
    h.scanned = false;
    h.watch.clear();
  }
}

PlacementIndexHold::~PlacementIndexHold() {
  HoldState& h = hold_state();
  if (--h.depth == 0) {
    h.scanned = false;
    h.watch.clear();
  }
}

void placement_index_touch(int i) {
  HoldState& h = hold_state();
  if (h.depth > 0 && i >= 0) h.watch.push_back(i);
}

PlacementIndex::Key PlacementIndex::key_of(int i) const {
  Key k{};
  const VexoOrder* o = getCurOrder();
  const NPart* p = o ? o->getNPart(i) : nullptr;
  if (!p) return k;
  k.locin = p->getLocin();
  k.locgin = p->getLocgin();
  k.mirin = p->getMirin();
  k.x = p->getIn().x;
  k.y = p->getIn().y;
  k.a = p->getAngin();
  if (k.locin > 0) {
    const UPart* u = ord_spart(k.locin);
    k.shape = u;
    k.npts = (u && !u->nestingContours().empty()) ? u->nestingContours()[0]->getInternalSize() : 0;
  } else {
    k.shape = ord_ugu(k.locgin);
    k.npts = n_get_maxns(i, nullptr, nullptr);
  }
  return k;
}

PlacementIndex::Box PlacementIndex::box_of(int i) const {
  Box b{1e25f, 1e25f, -1e25f, -1e25f};
  ord_getpin_lim(i, 0, &b.x0, &b.y0, &b.x1, &b.y1);
  return b;
}

// Remembers the placement objects behind every index and takes the edit
// log: later refreshes read from it what changed.
void PlacementIndex::note_placements() {
  if (this != &placement_index()) return;
  const VexoOrder* o = getCurOrder();
  const int np = int(keys_.size());
  ptrs_.assign(size_t(np), nullptr);
  serials_.assign(size_t(np), 0);
  where_.clear();
  where_.reserve(size_t(np) * 2);
  for (int i = 0; i < np; ++i) {
    const NPart* p = o ? o->getNPart(i) : nullptr;
    ptrs_[size_t(i)] = p;
    serials_[size_t(i)] = p ? p->serial() : 0;
    if (p) where_[p] = i;
  }
  NPartEdits& e = npart_edits();
  revision_ = e.revision;
  e.take();
  synced_ = true;
}

bool PlacementIndex::refresh_from_log() {
  NPartEdits& e = npart_edits();
  const VexoOrder* o = getCurOrder();
  if (this != &placement_index() || !synced_ || !o || o != order_ || e.overflow || e.revision != revision_)
    return false;
  const int np = o->getNParts();
  const int old = int(keys_.size());
  if (int(ptrs_.size()) != old) return false;
  // Placements from the low water mark on left the list or are new; those
  // before it changed only when the log queued them.
  const int low = std::min({e.low_water, old, np});
  bool rebuild = gw_ == 0 && np > 0;
  auto fits = [&](const Box& b) {
    return b.x0 > b.x1 ||
           (b.x0 >= gx0_ && b.y0 >= gy0_ && b.x1 <= gx0_ + cell_ * gw_ && b.y1 <= gy0_ + cell_ * gh_);
  };
  auto drop = [&](std::vector<int>& cell, int i) {
    auto it = std::find(cell.begin(), cell.end(), i);
    if (it != cell.end()) cell.erase(it);
  };
  for (int i = low; i < old; ++i) {
    if (!rebuild) cover(boxes_[size_t(i)], [&](std::vector<int>& cell) { drop(cell, i); });
    auto it = where_.find(ptrs_[size_t(i)]);
    if (it != where_.end() && it->second == i) where_.erase(it);
  }
  std::vector<std::pair<int, Box>> moved;
  for (const auto& [ptr, serial] : e.queue) {
    auto it = where_.find(ptr);
    if (it == where_.end()) continue;
    const int i = it->second;
    if (i >= low || serials_[size_t(i)] != serial) continue;
    const Key k = key_of(i);
    if (keys_[size_t(i)] == k) continue;
    keys_[size_t(i)] = k;
    moved.push_back({i, boxes_[size_t(i)]});
    boxes_[size_t(i)] = box_of(i);
    rebuild = rebuild || !fits(boxes_[size_t(i)]);
  }
  keys_.resize(size_t(np));
  boxes_.resize(size_t(np));
  stamp_.resize(size_t(np), 0);
  ptrs_.resize(size_t(np));
  serials_.resize(size_t(np));
  for (int i = low; i < np; ++i) {
    const NPart* p = o->getNPart(i);
    ptrs_[size_t(i)] = p;
    serials_[size_t(i)] = p ? p->serial() : 0;
    if (p) where_[p] = i;
    keys_[size_t(i)] = key_of(i);
    boxes_[size_t(i)] = box_of(i);
    rebuild = rebuild || !fits(boxes_[size_t(i)]);
  }
  e.take();
  // Cells sized for far fewer placements than it holds now: built anew.
  if (rebuild || np > 2 * built_count_ + 64) {
    rebuild_grid();
    return true;
  }
  for (const auto& m : moved) {
    cover(m.second, [&](std::vector<int>& cell) { drop(cell, m.first); });
    cover(boxes_[size_t(m.first)], [&](std::vector<int>& cell) { cell.push_back(m.first); });
  }
  for (int i = low; i < np; ++i) cover(boxes_[size_t(i)], [&](std::vector<int>& cell) { cell.push_back(i); });
  return true;
}

void PlacementIndex::refresh() {
  const void* ord = getCurOrder();
  if (ord != order_) {
    clear();
    order_ = ord;
  }
  if (refresh_from_log()) return;
  const int np = ord_inq_nparts();
  // Under a hold, only the driven placement and those watched since the last
  // refresh are compared, as long as the order, its placement count and its
  // change counter are the ones of the full scan.
  HoldState& h = hold_state();
  const bool held = h.depth > 0 && this == &placement_index();
  const int changes = get_order_change_count();
  bool partial = held && h.scanned && h.order == ord && h.np == np && h.changes == changes &&
                 np == int(keys_.size());
  std::vector<int> check;
  if (partial) {
    check.swap(h.watch);
    const int drv = ord_inq_ndrive() - 1;
    if (drv >= 0) check.push_back(drv);
    // The driven placement is compared again at the next refresh: the check
    // may move it after this one.
    if (drv >= 0) h.watch.push_back(drv);
  } else if (held) {
    h.scanned = true;
    h.order = ord;
    h.np = np;
    h.changes = changes;
    h.watch.clear();
    const int drv = ord_inq_ndrive() - 1;
    if (drv >= 0) h.watch.push_back(drv);
  }
  bool rebuild = np < int(keys_.size());
  const int old = std::min(np, int(keys_.size()));
  keys_.resize(size_t(np));
  boxes_.resize(size_t(np));
  stamp_.resize(size_t(np), 0);
  std::vector<int> added;
  std::vector<std::pair<int, Box>> moved;
  VexoOrder* o = getCurOrder();
  auto compare = [&](int i) {
    if (!o || !o->getNPart(i)) return;
    const Key k = key_of(i);
    if (i < old && keys_[size_t(i)] == k) return;
    keys_[size_t(i)] = k;
    const Box b = box_of(i);
    if (i < old) moved.push_back({i, boxes_[size_t(i)]});
    else added.push_back(i);
    boxes_[size_t(i)] = b;
  };
  if (partial) {
    std::sort(check.begin(), check.end());
    check.erase(std::unique(check.begin(), check.end()), check.end());
    for (int i : check)
      if (i < np) compare(i);
  } else {
    for (int i = 0; i < np; ++i) compare(i);
  }
  // Changed and new placements move in the grid while they stay within its
  // extent; anything else builds the grid anew.
  auto fits = [&](const Box& b) {
    return b.x0 > b.x1 ||
           (b.x0 >= gx0_ && b.y0 >= gy0_ && b.x1 <= gx0_ + cell_ * gw_ && b.y1 <= gy0_ + cell_ * gh_);
  };
  if (gw_ == 0 && (!added.empty() || !moved.empty())) rebuild = true;
  if (np > 2 * built_count_ + 64) rebuild = true;
  for (int i : added) rebuild = rebuild || !fits(boxes_[size_t(i)]);
  for (const auto& m : moved) rebuild = rebuild || !fits(boxes_[size_t(m.first)]);
  if (rebuild) {
    rebuild_grid();
    if (!partial) note_placements();
    return;
  }
  for (const auto& m : moved) {
    cover(m.second, [&](std::vector<int>& cell) {
      auto it = std::find(cell.begin(), cell.end(), m.first);
      if (it != cell.end()) cell.erase(it);
    });
    cover(boxes_[size_t(m.first)], [&](std::vector<int>& cell) { cell.push_back(m.first); });
  }
  for (int i : added) cover(boxes_[size_t(i)], [&](std::vector<int>& cell) { cell.push_back(i); });
  if (!partial) note_placements();
}

template <typename F>
void PlacementIndex::cover(const Box& b, F f) {
  if (b.x0 > b.x1 || gw_ == 0) return;
  auto cell_of = [&](float v, float origin, int n) {
    const float t = (v - origin) / cell_;
    if (!(t > 0)) return 0;
    return std::min(n - 1, int(t));
  };
  const int cx0 = cell_of(b.x0, gx0_, gw_), cx1 = cell_of(b.x1, gx0_, gw_);
  const int cy0 = cell_of(b.y0, gy0_, gh_), cy1 = cell_of(b.y1, gy0_, gh_);
  for (int cy = cy0; cy <= cy1; ++cy)
    for (int cx = cx0; cx <= cx1; ++cx) f(cells_[size_t(cy * gw_ + cx)]);
}

void PlacementIndex::rebuild_grid() {
  cells_.clear();
  gw_ = gh_ = 0;
  float x0 = 1e25f, y0 = 1e25f, x1 = -1e25f, y1 = -1e25f;
  double size = 0;
  int cnt = 0;
  for (const Box& b : boxes_) {
    if (b.x0 > b.x1) continue;
    x0 = std::min(x0, b.x0);
    y0 = std::min(y0, b.y0);
    x1 = std::max(x1, b.x1);
    y1 = std::max(y1, b.y1);
    size += std::max(b.x1 - b.x0, b.y1 - b.y0);
    ++cnt;
  }
  built_count_ = cnt;
  if (cnt == 0) return;
  // Cells about the size of a part, at most a few per placement; the extent
  // takes in the plate frame and is padded so that placements added later
  // near the edge still fit: by a quarter of its size at least, so that a
  // nest growing along a long plate rebuilds the grid a few times, not once
  // every few parts.
  if (ord_inq_nplt() > 0) {
    float a = 0, b = 0, c = 0, d = 0;
    ord_getplt_lim(&a, &b, &c, &d);
    if (a <= c && b <= d && std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d)) {
      x0 = std::min(x0, a);
      y0 = std::min(y0, b);
      x1 = std::max(x1, c);
      y1 = std::max(y1, d);
    }
  }
  const float pad = float(size / cnt) * 4 + 1;
  const float padx = std::max(pad, (x1 - x0) / 4), pady = std::max(pad, (y1 - y0) / 4);
  x0 -= padx;
  y0 -= pady;
  x1 += padx;
  y1 += pady;
  float cell = std::max(float(size / cnt), 1e-3f);
  const double limit = 4.0 * cnt + 64;
  while (double((x1 - x0) / cell + 1) * double((y1 - y0) / cell + 1) > limit) cell *= 1.5f;
  gx0_ = x0;
  gy0_ = y0;
  cell_ = cell;
  gw_ = int((x1 - x0) / cell) + 1;
  gh_ = int((y1 - y0) / cell) + 1;
  cells_.assign(size_t(gw_) * size_t(gh_), {});
  for (int i = 0; i < int(boxes_.size()); ++i) cover(boxes_[size_t(i)], [&](std::vector<int>& cell) { cell.push_back(i); });
}

void PlacementIndex::query(float x0, float y0, float x1, float y1, std::vector<int>* out) {
  out->clear();
  if (gw_ == 0 || boxes_.empty()) return;
  ++epoch_;
  auto cell_of = [&](float v, float origin, int n) {
    const float t = (v - origin) / cell_;
    if (!(t > 0)) return 0;
    return std::min(n - 1, int(t));
  };
  const int cx0 = cell_of(x0, gx0_, gw_), cx1 = cell_of(x1, gx0_, gw_);
  const int cy0 = cell_of(y0, gy0_, gh_), cy1 = cell_of(y1, gy0_, gh_);
  for (int cy = cy0; cy <= cy1; ++cy)
    for (int cx = cx0; cx <= cx1; ++cx)
      for (int i : cells_[size_t(cy * gw_ + cx)]) {
        if (stamp_[size_t(i)] == epoch_) continue;
        stamp_[size_t(i)] = epoch_;
        const Box& b = boxes_[size_t(i)];
        if (b.x0 <= x1 && x0 <= b.x1 && b.y0 <= y1 && y0 <= b.y1) out->push_back(i);
      }
}

}  // namespace packmod

// ---------------------------------------------------------------- the check

namespace {

using packmod::OverlapInput;
using packmod::PushAmounts;

struct Pose {
  float x, y, a;
};

void set_pose(int di, const Pose& p) {
  ord_set_xin(di, p.x, p.y);
  ord_set_angin(di, p.a);
}

// Neighbours of the drive at its current pose, highest number first.
std::vector<int> neighbours(int di, float T) {
  std::vector<int> out;
  float b[4] = {1e25f, 1e25f, -1e25f, -1e25f};
  ord_getdrv_lim(&b[0], &b[1], &b[2], &b[3]);
  if (b[0] > b[2]) return out;
  packmod::PlacementIndex& idx = packmod::placement_index();
  idx.refresh();
  idx.query(b[0] - T, b[1] - T, b[2] + T, b[3] + T, &out);
  const bool heads = ord_inq_nesheds() >= 2;
  const float ylim = heads ? ord_get_yhedlim() : 0;
  out.erase(std::remove_if(out.begin(), out.end(),
                           [&](int i) { return i == di || (heads && idx.box(i).y0 > ylim); }),
            out.end());
  std::sort(out.begin(), out.end(), std::greater<int>());
  return out;
}

}  // namespace

extern "C" {

void n_place_check(int a, int b, int c, float dx, float dy, int f, int* out1, int* out2) {
  (void)a;
  int o1 = 1, o2 = 0;
  const int nd = ord_inq_ndrive();
  const int np = ord_inq_nparts();
  if (nd < 1 || nd > np) {
    if (out1) *out1 = -1;
    if (out2) *out2 = 0;
    return;
  }
  const int di = nd - 1;
  const Pose p0{ord_xin(di), ord_yin(di), ord_get_angin(di)};

  // The nested-plate frame, read into a buffer of the size the order gives.
  const int nplt = std::max(0, ord_inq_nplt());
  std::vector<RealPoint> frame(size_t(nplt) + 1);
  int nf = 0;
  if (nplt > 0) ord_get_pltP(frame.data(), &nf);
  if (nf < 0 || nf > nplt) nf = 0;
  frame.resize(size_t(nf));
  if (packmod::has_arcs(frame.data(), nf)) {
    RealPoint* flat = nullptr;
    const int m = geo_ucrtoor_tol(0.001f, 0, frame.data(), nf, &flat);
    frame.assign(flat, flat + (flat ? m : 0));
    nf = int(frame.size());
    utl_free(flat);
  }
  frame.push_back(RealPoint{0, 0});  // never empty, so data() is a real array
  const int kodfrm = ord_inq_kodfrm();

  auto finish = [&](int r1, int r2) {
    if (out1) *out1 = r1;
    if (out2) *out2 = r2;
  };
  if (c < 1 || kodfrm == 1) {
    if (nf < 3 || !geo_inpoly(p0.x, p0.y, frame.data(), nf)) return finish(0, 0);
  }
  if (c >= 1 && kodfrm == 1) {
    RealPoint* d = nullptr;
    const int n = ord_getdrv(&d);
    const int t = (d && n > 0) ? geo_touchP(d, n, frame.data(), nf) : 0;
    utl_free(d);
    if (t != -1) return finish(0, 0);
  }
  // A remnant's frame (an outline that is no rectangle, holes): the whole
  // drive must lie on its steel, whatever the form code says.
  if (c >= 1 && !packmod::drive_on_steel()) return finish(0, 0);
  if (c == 1) return finish(1, 0);

  const float T = c < 1 ? 25.0f : 20.0f;
  const bool driven_group = ord_inq_locgin(di) >= 1 && ord_inq_locin(di) <= 0;
  bool turn_avail = false, turn_applied = false;
  float turn = 0;
  int t = 0;
  bool keep_hole = false;

  for (int pass = 1; pass <= 4; ++pass) {
    packmod::Outline drv = packmod::drive();
    if (drv.n < 2) {
      t = 1;
      break;
    }
    PushAmounts push;
    int corr = 0, touch = 0;
    t = 0;
    int hole_part = 0, hole_k = 0;
    bool ended = false;
    OverlapInput in;
    in.mode = b;
    in.T = T;
    in.dx = dx;
    in.dy = dy;
    in.in = RealPoint{ord_xin(di), ord_yin(di)};

    // The plate: only a drive wholly inside the frame is clear of it.
    if (nf >= 3) {
      in.kind = 0;
      int r = 0;
      packmod::n_overlap_check(in, drv.pts.get(), drv.n, frame.data(), nf, &corr, &r, &push);
      if (r != -1) {
        touch = 1;
        if (corr == 0) {
          t = 2;
          ended = true;
        }
      }
    }
    if (!ended) {
      for (int q : neighbours(di, T)) {
        packmod::Outline obs = packmod::placed(q, 0);
        if (obs.n < 2) continue;
        in.kind = 1;
        int r = 0;
        const PushAmounts before = push;
        packmod::n_overlap_check(in, drv.pts.get(), drv.n, obs.pts.get(), obs.n, &corr, &r, &push);
        if (r == -1 && f != 1) {
          int inner = 0;
          n_get_maxns(q, nullptr, &inner);
          if (ord_inq_locgin(q) >= 1 && ord_inq_locin(q) <= 0) inner = 0;
          if (inner < 1) {
            t = 1;
            ended = true;
            break;
          }
          push = before;
          bool found = false;
          for (int k = 1; k <= inner && !ended; ++k) {
            packmod::Outline hole = packmod::placed(q, k);
            if (hole.n < 2) continue;
            in.kind = 2;
            int r2 = 0;
            packmod::n_overlap_check(in, drv.pts.get(), drv.n, hole.pts.get(), hole.n, &corr, &r2, &push);
            if (r2 == 1) {
              touch = 1;
              if (corr == 0) {
                t = 1;
                ended = true;
              }
              break;
            }
            if (r2 == -1) {
              if (driven_group) {
                if (c < 1) packmod::nest_message(1, 2381);
                break;
              }
              found = true;
              hole_part = q + 1;
              hole_k = k;
              break;
            }
          }
          if (ended) break;
          if (!found) t = 1;
          continue;
        }
        if (r != 0) {
          touch = 1;
          if (corr == 0) {
            t = 1;
            ended = true;
            break;
          }
        }
      }
    }
    if (ended) break;
    if (!touch) {
      // Clear: in a hole when one took the part, else free.
      if (hole_part > 0 && t <= 0) {
        t = -1;
        ord_set_intin(di, hole_part);
        ord_set_indrv(hole_part, hole_k);
        keep_hole = true;
      }
      break;
    }
    // Correction for the next pass.
    RealPoint np{0, 0};
    const RealPoint cur{ord_xin(di), ord_yin(di)};
    bool stop = false;
    if (pass == 1) {
      if (b == 1) {
        if (packmod::n_push_dir(RealPoint{p0.x, p0.y}, push, dx, dy, &np))
          stop = true;
        else
          set_pose(di, Pose{np.x, np.y, p0.a});
      } else {
        const int fail = packmod::n_push_axes(RealPoint{p0.x, p0.y}, push, &np);
        if (b == 3) turn_avail = packmod::n_push_turn(push, &turn) == 0;
        if (fail) {
          if (turn_avail) {
            set_pose(di, Pose{p0.x, p0.y, p0.a + turn});
            turn_applied = true;
          } else {
            stop = true;
          }
        } else {
          set_pose(di, Pose{np.x, np.y, p0.a});
        }
      }
    } else if (pass == 2) {
      if (b == 1) {
        stop = true;
      } else if (turn_applied) {
        // The turn once more, from the entry point.
        set_pose(di, Pose{p0.x, p0.y, p0.a + 2 * turn});
        pass = 3;
      } else if (packmod::n_push_axes(cur, push, &np)) {
        stop = true;
      } else {
        set_pose(di, Pose{np.x, np.y, ord_get_angin(di)});
      }
    } else if (pass == 3) {
      if (turn_avail && !turn_applied)
        set_pose(di, Pose{p0.x, p0.y, p0.a + turn});
      else
        stop = true;
    } else {
      stop = true;
    }
    if (stop) {
      t = 1;
      break;
    }
  }
  // Where the corrections left it, the part must still lie on the steel
  // (also for a part placed by hand).
  if (t <= 0 && !packmod::drive_on_steel()) {
    t = 1;
    keep_hole = false;
  }
  if (t > 0) set_pose(di, p0);
  if (!keep_hole) {
    ord_set_indrv(0, 0);
    ord_set_intin(di, 0);
  }
  o2 = t > 0 ? 1 : 0;
  finish(o1, o2);
}

void NestCheckDrivePosition(int a, int b, int c, float x, float y, int f, int* ok, int* reason) {
  n_place_check(a, b, c, x, y, f, ok, reason);
}

}  // extern "C"
