// The automatic cutting order (see autocut_run.h).
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "autocut.h"
#include "autocut_run.h"
#include "corekit.h"
#include "cutlist.h"
#include "leads.h"
#include "module_ids.h"
#include "ordflat.h"
#include "outlines.h"
#include "pathmod.h"
#include "pathmod_edit.h"
#include "pathmod_internal.h"
#include "planekit.h"
#include "prefkit.h"
#include "rapidavoid.h"
#include "runmarks.h"
#include "shapestore.h"

namespace pathmod {
namespace {


// A uniform grid of item numbers over a box; an item sits in every cell its
// box touches.
class Grid {
 public:
  void init(const Box& world, int items) {
    world_ = world;
    const double w = std::max(1e-3f, world.x1 - world.x0), h = std::max(1e-3f, world.y1 - world.y0);
    const double per = std::sqrt(w * h / std::max(1, items));
    cell_ = std::max(per, 1e-3);
    nx_ = std::clamp(int(w / cell_) + 1, 1, 4096);
    ny_ = std::clamp(int(h / cell_) + 1, 1, 4096);
    cells_.assign(size_t(nx_) * ny_, {});
  }
  int cx(float x) const { return std::clamp(int((x - world_.x0) / cell_), 0, nx_ - 1); }
  int cy(float y) const { return std::clamp(int((y - world_.y0) / cell_), 0, ny_ - 1); }
  void insert(int item, const Box& b) {
    for (int j = cy(b.y0); j <= cy(b.y1); ++j)
      for (int i = cx(b.x0); i <= cx(b.x1); ++i) cells_[size_t(j) * nx_ + i].push_back(item);
  }
  void erase(int item, RealPoint p) {
    auto& c = cells_[size_t(cy(p.y)) * nx_ + cx(p.x)];
    auto it = std::find(c.begin(), c.end(), item);
    if (it != c.end()) {
      *it = c.back();
      c.pop_back();
    }
  }
  const std::vector<int>& at(RealPoint p) const { return cells_[size_t(cy(p.y)) * nx_ + cx(p.x)]; }
  // Calls f for every item of the cells a box touches (an item may come more than once).
  template <class F>
  void each_in(const Box& b, F f) const {
    for (int j = cy(b.y0); j <= cy(b.y1); ++j)
      for (int i = cx(b.x0); i <= cx(b.x1); ++i)
        for (int item : cells_[size_t(j) * nx_ + i]) f(item);
  }
  // Nearest item by the caller's distance, searching rings of cells outward
  // from p; items are points (inserted with a zero box). -1 when none.
  template <class Dist>
  int nearest(RealPoint p, int live, Dist dist) const {
    if (live <= 0) return -1;
    const int ix = cx(p.x), iy = cy(p.y);
    int best = -1;
    double bd = 1e300;
    const int rmax = std::max(nx_, ny_);
    for (int r = 0; r <= rmax; ++r) {
      if (best >= 0 && (r - 1) * cell_ > bd) break;
      for (int j = iy - r; j <= iy + r; ++j) {
        if (j < 0 || j >= ny_) continue;
        const bool edge = j == iy - r || j == iy + r;
        for (int i = ix - r; i <= ix + r; i += edge ? 1 : 2 * r) {
          if (i >= 0 && i < nx_)
            for (int item : cells_[size_t(j) * nx_ + i]) {
              const double d = dist(item);
              if (d < bd || (d == bd && item < best)) bd = d, best = item;
            }
          if (r == 0) break;
        }
      }
    }
    return best;
  }

 private:
  Box world_;
  double cell_ = 1;
  int nx_ = 1, ny_ = 1;
  std::vector<std::vector<int>> cells_;
};

struct Item {
  int part = 0, contour = 0;
  std::vector<RealPoint> poly;  // nesting outline, placed
  Box box;
  int holder = -1;   // the item that must wait for this one
  int pending = 0;   // items still to cut before this one
  bool done = false, failed = false;
  bool copy = false;  // cut by another head together with its master
  bool later = false; // a placement without all its head copies, left to a later group of fewer heads
  int little = -1;    // a little hole: its index in the little-hole table (contour -1 - item)
  bool holds = false;  // a hole other parts lie in
  std::vector<RealPoint> exact;  // the stored contour when it has arcs (the poly then only approximates it)
};

struct Plate {
  std::vector<Item> items;
  std::vector<std::vector<int>> of_part;  // items of each placement, outer first
  Grid parts;                             // placements' outer boxes
  Box frame;
  Box sheet;                 // the plate's box, for the cell sweep
  bool plate_frame = false;  // the frame is the plate outline's box
};

// The contours the cutting list cuts already, by hand or by an earlier run:
// (placement from 0, contour) of every head entry of its contour sections (a
// little hole's contour is -1 - item); a common cut cuts the outer contours
// of both its parts.
long long contour_key(int part, int contour) { return (static_cast<long long>(part) << 32) ^ static_cast<unsigned>(contour); }
std::unordered_set<long long> contours_in_list() {
  std::unordered_set<long long> cut;
  if (cut_inq_npct() <= 8) return cut;
  const cutl::Reader rd;
  for (const cutl::Element& e : rd.elements()) {
    if (e.begin < 8) continue;
    if (e.code == CC_CONTOUR)
      for (const cutl::HeadEntry& h : e.heads) cut.insert(contour_key(h.part - 1, h.second));
    else if (e.code == CC_COMMON)
      for (const cutl::HeadEntry& h : e.heads) cut.insert(contour_key(h.part - 1, 0)), cut.insert(contour_key(h.second - 1, 0));
  }
  return cut;
}

// The placements' contours and what waits for what. A placement cut in part
// (by hand, or by a run that was stopped) brings its contours too: those
// already cut are done from the start (they keep their place in the list)
// and the rest are cut in the usual order, holes before the outer contour;
// a placement cut whole stays out. With `partly_cut` false every placement
// with a cut stays out (the duplicate cut counts such a placement as cut).
void collect(Plate& pl, bool partly_cut = true) {
  const int np = ord_inq_nparts();
  pl.of_part.assign(size_t(std::max(0, np)), {});
  Box world;
  // Little holes: their table first, so that a placement cut in part whose
  // contours are all cut still comes for its little holes.
  cut_build_little_holes();
  int nholes = 0;
  LITTLEHOLE* table = get_Holes(&nholes);
  std::vector<char> little_left(size_t(std::max(0, np)), 0);
  for (int h = 0; table && h < nholes; ++h)
    if (table[h].state < 0 && table[h].radius > 0 && table[h].part >= 0 && table[h].part < np)
      little_left[size_t(table[h].part)] = 1;
  std::unordered_set<long long> in_list;
  bool listed = false;
  for (int i = 0; i < np; ++i) {
    const bool begun = ord_inq_kutnum(i) > 0;
    if (begun && !partly_cut) continue;
    if (begun && !listed) in_list = contours_in_list(), listed = true;
    int total = 0, inner = 0;
    if (n_get_maxns(i, &total, &inner) <= 0) continue;
    const size_t first = pl.items.size();
    Box own_box;
    bool left = little_left[size_t(i)] != 0;
    for (int k = 0; k <= inner; ++k) {
      RealPoint* pts = nullptr;
      const int n = ord_getpin(i, k, &pts);
      if (n < 3 || !pts) {
        if (pts) utl_free(pts);
        continue;
      }
      Item it;
      it.part = i, it.contour = k;
      it.done = begun && in_list.count(contour_key(i, k)) > 0;
      left = left || !it.done;
      it.poly.assign(pts, pts + n);
      utl_free(pts);
      // A contour with arcs keeps them too: its nesting outline lies up to
      // the arc tolerance inside a hole's arc (outside an outer one).
      RealPoint* st = nullptr;
      const int ns = ord_getpan(i, k, &st);
      for (int j = 0; st && j < ns; ++j)
        if (vx_is_arc_marker(st[j].x)) {
          it.exact.assign(st, st + ns);
          break;
        }
      if (st) utl_free(st);
      for (const RealPoint& p : it.poly) it.box.add(p);
      if (k == 0 && !it.box.valid()) break;
      own_box.add({it.box.x0, it.box.y0});
      own_box.add({it.box.x1, it.box.y1});
      pl.of_part[size_t(i)].push_back(int(pl.items.size()));
      pl.items.push_back(std::move(it));
    }
    auto& own = pl.of_part[size_t(i)];
    if (begun && !left) {
      // Cut whole already.
      pl.items.resize(first);
      own.clear();
      continue;
    }
    if (own_box.valid()) world.add({own_box.x0, own_box.y0}), world.add({own_box.x1, own_box.y1});
    if (!own.empty() && pl.items[size_t(own[0])].contour != 0) own.clear();
  }
  // Little holes: holes of their part, their outline a polygon round the circle.
  for (int h = 0; table && h < nholes; ++h) {
    const LITTLEHOLE& lh = table[h];
    if (lh.state >= 0 || !(lh.radius > 0) || lh.part < 0 || lh.part >= np || pl.of_part[size_t(lh.part)].empty())
      continue;
    Item it;
    it.part = lh.part, it.contour = -1 - lh.item, it.little = h;
    const int sides = 16;
    const double r = lh.radius / std::cos(M_PI / sides);
    for (int k = 0; k <= sides; ++k) {
      const double a = 2 * M_PI * (k % sides) / sides;
      it.poly.push_back({float(lh.x + r * std::cos(a)), float(lh.y + r * std::sin(a))});
    }
    for (const RealPoint& p : it.poly) it.box.add(p);
    pl.of_part[size_t(lh.part)].push_back(int(pl.items.size()));
    pl.items.push_back(std::move(it));
  }
  float fx0 = 0, fy0 = 0, fx1 = 0, fy1 = 0;
  ord_getopl_lim(&fx0, &fy0, &fx1, &fy1);
  pl.frame = Box{fx0, fy0, fx1, fy1};
  pl.plate_frame = pl.frame.valid() && !(fx0 == 0 && fy0 == 0 && fx1 == 0 && fy1 == 0);
  if (!pl.plate_frame) pl.frame = world;
  pl.sheet = pl.frame;
  world.add({pl.frame.x0, pl.frame.y0});
  world.add({pl.frame.x1, pl.frame.y1});
  const int count = int(pl.items.size());
  pl.parts.init(world, count);
  Grid holes;
  holes.init(world, count);
  for (int i = 0; i < count; ++i) {
    const Item& it = pl.items[size_t(i)];
    if (it.contour == 0)
      pl.parts.insert(it.part, it.box);
    else
      holes.insert(i, it.box);
  }
  // Holes before their part. What is cut already waits for nothing and
  // holds nothing up.
  for (const auto& own : pl.of_part) {
    if (own.empty() || pl.items[size_t(own[0])].done) continue;
    for (size_t k = 1; k < own.size(); ++k) {
      if (pl.items[size_t(own[k])].done) continue;
      pl.items[size_t(own[k])].holder = own[0];
      pl.items[size_t(own[0])].pending++;
    }
  }
  // A part lying in a hole of another part before that hole: the smallest
  // hole that holds it.
  for (const auto& own : pl.of_part) {
    if (own.empty()) continue;
    Item& outer = pl.items[size_t(own[0])];
    int best = -1;
    double area = 1e300;
    for (int h : holes.at(outer.box.centre())) {
      const Item& hole = pl.items[size_t(h)];
      if (hole.part == outer.part || hole.little >= 0 || !hole.box.holds(outer.box)) continue;
      if (!geo_inpoly(outer.poly[0].x, outer.poly[0].y, hole.poly.data(), int(hole.poly.size()))) continue;
      const double a = double(hole.box.x1 - hole.box.x0) * (hole.box.y1 - hole.box.y0);
      if (a < area) area = a, best = h;
    }
    if (best >= 0) pl.items[size_t(best)].holds = true;
    if (best >= 0 && !outer.done && !pl.items[size_t(best)].done) {
      outer.holder = best;
      pl.items[size_t(best)].pending++;
    }
  }
}

// Inside placement p's material: inside its outer outline and in none of its holes.
// Distance of q to the nearest contour outline of placement p.
double to_outlines(const Plate& pl, int p, RealPoint q) {
  double best = 1e25;
  for (int i : pl.of_part[size_t(p)]) {
    const Item& c = pl.items[size_t(i)];
    int seg = 0;
    float t = 0, fx = 0, fy = 0;
    best = std::min(best, geo_closst(&c.poly[0].x, int(c.poly.size()), q.x, q.y, &seg, &t, &fx, &fy));
  }
  return best;
}

bool in_material(const Plate& pl, int p, RealPoint q) {
  const auto& own = pl.of_part[size_t(p)];
  if (own.empty()) return false;
  const Item& outer = pl.items[size_t(own[0])];
  if (!outer.box.has(q) || !geo_inpoly(q.x, q.y, outer.poly.data(), int(outer.poly.size()))) return false;
  for (size_t k = 1; k < own.size(); ++k) {
    const Item& h = pl.items[size_t(own[k])];
    // Inside a hole or on its edge is scrap.
    if (h.box.has(q) && geo_inpoly(q.x, q.y, h.poly.data(), int(h.poly.size()))) return false;
  }
  // On the outer edge counts as outside.
  int seg = 0;
  float t = 0, fx = 0, fy = 0;
  return geo_closst(&outer.poly[0].x, int(outer.poly.size()), q.x, q.y, &seg, &t, &fx, &fy) > 1e-3;
}

double g_rapid = 0;  // the rapid-move plan's length and torch
RealPoint g_rapid_last{0, 0};
bool g_rapid_any = false;

Plate* g_plate = nullptr;  // the plate of the running automatic cut, for test_leads
struct PierceIndex {
  double cell = 10;
  std::unordered_map<long long, std::vector<RealPoint>> cells;
  long long key(long long i, long long j) const { return (i << 32) ^ (j & 0xffffffffLL); }
  long long ci(float v) const { return (long long)std::floor(v / cell); }
  void add(RealPoint p) { cells[key(ci(p.x), ci(p.y))].push_back(p); }
  void remove(RealPoint p) {
    auto it = cells.find(key(ci(p.x), ci(p.y)));
    if (it == cells.end()) return;
    auto& v = it->second;
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i].x == p.x && v[i].y == p.y) {
        v[i] = v.back();
        v.pop_back();
        return;
      }
  }
  bool near(RealPoint p, float d) const {
    for (long long j = ci(p.y) - 1; j <= ci(p.y) + 1; ++j)
      for (long long i = ci(p.x) - 1; i <= ci(p.x) + 1; ++i) {
        auto it = cells.find(key(i, j));
        if (it == cells.end()) continue;
        for (const RealPoint& q : it->second)
          if (std::hypot(double(q.x) - p.x, double(q.y) - p.y) < d) return true;
      }
    return false;
  }
};
PierceIndex* g_pierces = nullptr;

double seg_distance(RealPoint p, RealPoint a, RealPoint b) {
  const double vx = double(b.x) - a.x, vy = double(b.y) - a.y, wx = double(p.x) - a.x, wy = double(p.y) - a.y;
  const double l2 = vx * vx + vy * vy;
  const double t = l2 > 0 ? std::clamp((wx * vx + wy * vy) / l2, 0.0, 1.0) : 0.0;
  return std::hypot(wx - t * vx, wy - t * vy);
}

// The leads already placed, as segments in a hash grid: a later lead keeps
// the lead offset from every one of them.
struct LeadIndex {
  double cell = 10;
  std::vector<std::pair<RealPoint, RealPoint>> segs;
  std::unordered_map<long long, std::vector<int>> cells;
  long long key(long long i, long long j) const { return (i << 32) ^ (j & 0xffffffffLL); }
  long long ci(double v) const { return (long long)std::floor(v / cell); }
  template <class F>
  void each_cell(RealPoint a, RealPoint b, double pad, F f) {
    for (long long j = ci(std::min(a.y, b.y) - pad); j <= ci(std::max(a.y, b.y) + pad); ++j)
      for (long long i = ci(std::min(a.x, b.x) - pad); i <= ci(std::max(a.x, b.x) + pad); ++i) f(key(i, j));
  }
  void add(RealPoint a, RealPoint b) {
    const int id = int(segs.size());
    segs.push_back({a, b});
    each_cell(a, b, 0, [&](long long k) { cells[k].push_back(id); });
  }
  // Takes back the segments added after the first n.
  void truncate(size_t n) {
    while (segs.size() > n) {
      const int id = int(segs.size()) - 1;
      each_cell(segs.back().first, segs.back().second, 0, [&](long long k) {
        auto& v = cells[k];
        v.erase(std::remove(v.begin(), v.end(), id), v.end());
      });
      segs.pop_back();
    }
  }
  bool near(RealPoint p, double d) const {
    for (long long j = ci(p.y - d); j <= ci(p.y + d); ++j)
      for (long long i = ci(p.x - d); i <= ci(p.x + d); ++i) {
        auto it = cells.find(key(i, j));
        if (it == cells.end()) continue;
        for (int id : it->second)
          if (seg_distance(p, segs[size_t(id)].first, segs[size_t(id)].second) < d) return true;
      }
    return false;
  }
};
LeadIndex* g_leads = nullptr;
float g_lead_offset = 0;
int g_run_heads = 1;  // heads in force during the run
float g_clearance = 1;

// The lead points (arc markers skipped, segment midpoints added) of the leads
// written from record `from` on, with the pierce and the lead-out's end.
struct LeadPoints {
  std::vector<RealPoint> pts;
  RealPoint pierce{0, 0}, end{0, 0};
  std::vector<cutl::HeadEntry> heads;  // the section's (part, contour) entries
  std::vector<std::pair<RealPoint, RealPoint>> segs;  // the leads' segments (arcs as chords)
  std::vector<RealPoint> in_seq, out_seq;  // each lead's points in the order cut (arcs as chords)
  // The points where the leads meet their contour (the lead-in's last, the
  // lead-out's first): on the contour by construction.
  std::vector<RealPoint> on_contour;
  bool ok = false;
};
LeadPoints lead_points(int from) {
  LeadPoints lp;
  const int n = cut_inq_npct();
  if (from >= n) return lp;
  cutl::Reader rd(cut_get_ct_list() + from, n - from);
  bool in = false, out = false;
  // The head entries follow the section's control record; the head block
  // in force lies before the records read here.
  for (int i = 0; i + 1 < rd.size(); ++i)
    if (rd.is_control(i, CC_CONTOUR)) {
      for (int h = 0; h < g_run_heads && i + 1 + h < rd.size(); ++h)
        lp.heads.push_back({int(rd.at(i + 1 + h).x), int(rd.at(i + 1 + h).y)});
      break;
    }
  for (const auto& e : rd.elements()) {
    if (e.code != CC_LEAD_IN && e.code != CC_LEAD_OUT) continue;
    std::vector<RealPoint> v;
    for (int i = e.path_begin; i >= 0 && i < e.path_end; ++i) {
      if (vx_is_arc_marker(rd.at(i).x)) {
        i += 2;
        continue;
      }
      v.push_back(rd.at(i));
    }
    if (v.empty()) continue;
    for (size_t i = 0; i < v.size(); ++i) {
      if (i + 1 < v.size()) lp.segs.push_back({v[i], v[i + 1]});
      lp.pts.push_back(v[i]);
      if (i + 1 < v.size()) lp.pts.push_back({0.5f * (v[i].x + v[i + 1].x), 0.5f * (v[i].y + v[i + 1].y)});
    }
    if (e.code == CC_LEAD_IN) lp.pierce = v.front(), in = true, lp.in_seq = v, lp.on_contour.push_back(v.back());
    if (e.code == CC_LEAD_OUT) lp.end = v.back(), out = true, lp.out_seq = v, lp.on_contour.push_back(v.front());
  }
  lp.ok = in && out;
  return lp;
}

float g_pierce_offset = 0;  // a pierce keeps this from every contour of its own part (0 off)

// True when segment a-b crosses segment c-d at a point farther than tol
// from a and from b; touching it at an end and running along it do not count.
bool seg_crosses(RealPoint a, RealPoint b, RealPoint c, RealPoint d, double tol) {
  const double rx = double(b.x) - a.x, ry = double(b.y) - a.y, sx = double(d.x) - c.x, sy = double(d.y) - c.y;
  const double len = std::hypot(rx, ry), sl = std::hypot(sx, sy);
  const double den = rx * sy - ry * sx;
  if (len < 1e-9 || sl < 1e-9 || std::fabs(den) < 1e-12 * len * sl) return false;
  const double qx = double(c.x) - a.x, qy = double(c.y) - a.y;
  const double t = (qx * sy - qy * sx) / den, u = (qx * ry - qy * rx) / den;
  if (u < -1e-9 || u > 1 + 1e-9) return false;
  const double e = tol / len;
  return t > e && t < 1 - e;
}

// True when a lead segment crosses a contour of any placement near it.
bool crosses_a_contour(const Plate& pl, RealPoint a, RealPoint b) {
  Box sb;
  sb.add(a), sb.add(b);
  bool hit = false;
  pl.parts.each_in(sb, [&](int p) {
    if (hit || p < 0 || p >= int(pl.of_part.size())) return;
    for (int i : pl.of_part[size_t(p)]) {
      const Item& c = pl.items[size_t(i)];
      if (c.little >= 0 || c.box.x1 < sb.x0 || c.box.x0 > sb.x1 || c.box.y1 < sb.y0 || c.box.y0 > sb.y1) continue;
      if (!c.exact.empty()) {
        // A contour with arcs is crossed where its arcs are, not where its
        // outline's chords are.
        std::vector<float> xs(c.exact.size()), ys(c.exact.size());
        for (size_t k = 0; k < c.exact.size(); ++k) xs[k] = c.exact[k].x, ys[k] = c.exact[k].y;
        float *px = nullptr, *py = nullptr, *t1 = nullptr, *t2 = nullptr;
        const int m = geo_xlnst(1e-4f, a.x, a.y, b.x, b.y, xs.data(), ys.data(), int(xs.size()), &px, &py, &t1, &t2);
        const double len = std::max(1e-9, std::hypot(double(b.x) - a.x, double(b.y) - a.y));
        for (int k = 0; k < m && !hit; ++k) hit = t1[k] * len > 1e-3 && (1 - t1[k]) * len > 1e-3;
        utl_free(px);
        utl_free(py);
        utl_free(t1);
        utl_free(t2);
      } else {
        for (size_t k = 0; k + 1 < c.poly.size() && !hit; ++k) hit = seg_crosses(a, b, c.poly[k], c.poly[k + 1], 1e-3);
      }
      if (hit) return;
    }
  });
  return hit;
}

// The test of a lead the duplicate cut maps onto placement `self` (from 0):
// every point inside the leads' frame and out of every part's material.
// 0 passed, 1 refused.
int duplic_lead_test(const RealPoint* pts, int n, int self, int lead_in) {
  (void)self;
  const Plate* pl = g_plate;
  if (!pl) return 0;
  auto refused = [&](RealPoint q, bool on_contour) {
    if (!pl->frame.has(q)) return true;
    // The point where the lead meets its contour lies on the outline (a
    // mapped copy only to within rounding).
    if (on_contour) return false;
    for (int p : pl->parts.at(q))
      if (in_material(*pl, p, q)) return true;
    return false;
  };
  const int end = lead_in ? n - 1 : 0;
  for (int i = 0; i < n; ++i) {
    if (refused(pts[i], i == end)) return 1;
    if (i + 1 < n && refused({0.5f * (pts[i].x + pts[i + 1].x), 0.5f * (pts[i].y + pts[i + 1].y)}, false)) return 1;
  }
  return 0;
}

// self: the placement whose contours a pierce keeps the pierce offset from
// (-1 none: a little hole's lead is the hole's own).
// How far the nesting outline of an arc may lie from the arc itself (the
// arc tolerance the outlines were made with), and a little more.
float arc_deviation() { return std::max(0.001f, get_UserReal(40)) + 0.001f; }

bool is_contour_point(const LeadPoints& lp, RealPoint q) {
  for (const RealPoint& c : lp.on_contour)
    if (c.x == q.x && c.y == q.y) return true;
  return false;
}

int test_points(const Plate& pl, const LeadPoints& lp, int self) {
  // The part's own material counts too: a hole's lead stays in the hole.
  for (const RealPoint& q : lp.pts)
    if (!pl.frame.has(q)) return 1;
  if (g_pierce_offset > 0 && self >= 0 && self < int(pl.of_part.size()))
    for (int i : pl.of_part[size_t(self)]) {
      const Item& c = pl.items[size_t(i)];
      // Measured to the contour itself: arcs as arcs.
      const std::vector<RealPoint>& to = c.exact.empty() ? c.poly : c.exact;
      int seg = 0;
      float t = 0, fx = 0, fy = 0;
      if (geo_closst(&to[0].x, int(to.size()), lp.pierce.x, lp.pierce.y, &seg, &t, &fx, &fy) <
          g_pierce_offset - 0.001f)
        return 5;
    }
  // Where a lead meets its contour it lies on the contour, which on an arc
  // is up to the arc tolerance off the outline the tests use: that point is
  // not tested for material (crossings are tested against the arcs).
  // A lead runs close along its own contour where it meets it: a point
  // within the arc tolerance of its own part's outlines is not its material.
  const float dev = arc_deviation();
  for (const RealPoint& q : lp.pts)
    if (!is_contour_point(lp, q))
      for (int p : pl.parts.at(q))
        if (in_material(pl, p, q) && !(p == self && to_outlines(pl, p, q) <= dev)) return 2;
  // A lead segment may not cross a contour between the points looked at.
  for (const auto& sg : lp.segs)
    if (crosses_a_contour(pl, sg.first, sg.second)) return 2;
  // Having left its own contour's clearance, a lead does not come back into it.
  if (!lp.heads.empty() && self >= 0 && self < int(pl.of_part.size())) {
    const int k = lp.heads[0].second;
    for (int i : pl.of_part[size_t(self)]) {
      const Item& c = pl.items[size_t(i)];
      if (c.little >= 0 || c.contour != k || k < 0) continue;
      const double d = std::max(0.1, double(g_lead_offset));
      std::vector<RealPoint> in(lp.in_seq.rbegin(), lp.in_seq.rend());
      if (!lead_leaves_contour_once(in, c.poly, d) || !lead_leaves_contour_once(lp.out_seq, c.poly, d)) return 6;
      break;
    }
  }
  if (g_pierces && g_pierces->near(lp.pierce, g_clearance)) return 3;
  if (g_leads && g_lead_offset > 0)
    for (const RealPoint& q : lp.pts)
      if (g_leads->near(q, g_lead_offset)) return 4;
  return 0;
}

// Start points of an item: the outline point nearest the torch, then its
// vertices and edge midpoints by distance from the torch (at most max); with
// the fine search then the edges' quarter points and, on edges up to 20
// long, points at ever finer fractions f (f, 3f, 5f ... while f > 0.01),
// edges nearest first; at most 12 points per outline point (and 7884) in all.
std::vector<RealPoint> start_points(const Item& it, RealPoint torch, int max, bool fine) {
  std::vector<RealPoint> c;
  int seg = 0;
  float t = 0, fx = torch.x, fy = torch.y;
  geo_closst(&it.poly[0].x, int(it.poly.size()), torch.x, torch.y, &seg, &t, &fx, &fy);
  c.push_back({fx, fy});
  std::vector<RealPoint> more;
  for (size_t i = 0; i + 1 < it.poly.size(); ++i) {
    more.push_back({0.5f * (it.poly[i].x + it.poly[i + 1].x), 0.5f * (it.poly[i].y + it.poly[i + 1].y)});
    more.push_back(it.poly[i]);
  }
  auto d2 = [&](RealPoint p) { return std::pow(double(p.x) - torch.x, 2) + std::pow(double(p.y) - torch.y, 2); };
  std::sort(more.begin(), more.end(), [&](RealPoint a, RealPoint b) { return d2(a) < d2(b); });
  for (const RealPoint& p : more) {
    if (int(c.size()) >= max) break;
    c.push_back(p);
  }
  if (!fine) return c;
  const size_t cap = size_t(std::min<size_t>(12 * it.poly.size() + 10, 7884));
  std::vector<size_t> edges;
  for (size_t i = 0; i + 1 < it.poly.size(); ++i) edges.push_back(i);
  auto dseg = [&](size_t i) { return d2(it.poly[i]); };
  std::stable_sort(edges.begin(), edges.end(), [&](size_t a, size_t b) { return dseg(a) < dseg(b); });
  auto at = [&](size_t i, double t) {
    const RealPoint a = it.poly[i], b = it.poly[i + 1];
    return RealPoint{float(a.x + t * (b.x - a.x)), float(a.y + t * (b.y - a.y))};
  };
  auto len = [&](size_t i) {
    return std::hypot(double(it.poly[i + 1].x) - it.poly[i].x, double(it.poly[i + 1].y) - it.poly[i].y);
  };
  for (size_t i : edges)
    if (len(i) * 0.25 >= 0.5)
      for (double t : {0.25, 0.75})
        if (c.size() < cap) c.push_back(at(i, t));
  for (double f = 0.125; f > 0.01 && c.size() < cap; f *= 0.5)
    for (size_t i : edges) {
      const double l = len(i);
      if (l > 20) continue;
      if (l <= 0.1 || (l >= 1 && l * f < 0.5) || (l < 1 && f < 0.4)) break;
      for (double t = f; t < 1 && c.size() < cap; t += 2 * f) c.push_back(at(i, t));
    }
  return c;
}

// Start points of a contour that has arcs, on its real elements rather than
// the nesting polygon: the straight elements nearest first (by their start
// from ref) at their middles, then their quarters, then the arcs the same
// way; with the fine search then finer fractions, straight elements first.
// Empty for a contour without arcs.
std::vector<RealPoint> element_starts(int part, int contour, RealPoint ref, bool fine) {
  RealPoint* raw = nullptr;
  const int n = ord_getpan(part, contour, &raw);
  std::vector<Elem> els = raw && n >= 2 ? parse_path(raw, n) : std::vector<Elem>{};
  if (raw) utl_free(raw);
  bool arcs = false;
  for (const Elem& e : els) arcs = arcs || e.arc;
  if (!arcs) return {};
  auto d2 = [&](RealPoint p) { return std::pow(double(p.x) - ref.x, 2) + std::pow(double(p.y) - ref.y, 2); };
  std::vector<size_t> lines, bows;
  for (size_t i = 0; i < els.size(); ++i) (els[i].arc ? bows : lines).push_back(i);
  for (auto* v : {&lines, &bows})
    std::stable_sort(v->begin(), v->end(), [&](size_t a, size_t b) { return d2(els[a].a) < d2(els[b].a); });
  std::vector<RealPoint> c;
  const size_t cap = std::min<size_t>(12 * els.size() + 10, 7884);
  auto at = [&](size_t i, double t) {
    const Elem& e = els[i];
    if (!e.arc) return RealPoint{float(e.a.x + t * (e.b.x - e.a.x)), float(e.a.y + t * (e.b.y - e.a.y))};
    Elem head, tail;
    split_elem(e, t * elem_length(e), &head, &tail);
    return head.b;
  };
  auto coarse = [&](const std::vector<size_t>& v) {
    for (size_t i : v)
      if (elem_length(els[i]) * 0.5 >= 0.5 && c.size() < cap) c.push_back(at(i, 0.5));
    for (size_t i : v)
      if (elem_length(els[i]) * 0.25 >= 0.5)
        for (double t : {0.25, 0.75})
          if (c.size() < cap) c.push_back(at(i, t));
  };
  coarse(lines);
  coarse(bows);
  if (!fine) return c;
  for (double f = 0.125; f > 0.01 && c.size() < cap; f *= 0.5)
    for (const auto* v : {&lines, &bows})
      for (size_t i : *v) {
        const double l = elem_length(els[i]);
        if (l > 20) continue;
        if (l <= 0.1 || (l >= 1 && l * f < 0.5) || (l < 1 && f < 0.4)) break;
        for (double t = f; t < 1 && c.size() < cap; t += 2 * f) c.push_back(at(i, t));
      }
  return c;
}

// Lead-in kinds whose start is looked for at the outline's vertices (the
// others along its edges); of these the corner kinds want a real corner.
bool vertex_kind(int kind, float first) {
  switch (kind) {
    case 1: case 2: case 3: case 4: case 10: case 11: case 12: case 13: case 14: case 15: case 18: return false;
    default: break;
  }
  if (kind >= 21) return (first > 99 ? first - 100 : first) != 0;
  return true;
}

// Vertex starts: with a corner kind the vertices that turn enough (an outer
// contour's corners turning by 0.7753981 or more, any corner or straight
// vertex of a hole, every vertex for kind 16), sharpest first and among the
// sharp ones (1.5607963 or more) nearest the reference first; otherwise
// every vertex, nearest first.
std::vector<RealPoint> vertex_points(const Item& it, RealPoint ref, bool corner, int kind) {
  std::vector<RealPoint> v = it.poly;
  while (v.size() > 1 && v.front().x == v.back().x && v.front().y == v.back().y) v.pop_back();
  const size_t n = v.size();
  if (n < 3) return {};
  double area = 0;
  for (size_t i = 0; i < n; ++i) area += double(v[i].x) * v[(i + 1) % n].y - double(v[(i + 1) % n].x) * v[i].y;
  const double sense = area >= 0 ? 1 : -1;
  auto d2 = [&](RealPoint p) { return std::pow(double(p.x) - ref.x, 2) + std::pow(double(p.y) - ref.y, 2); };
  struct C {
    RealPoint p;
    double turn;
  };
  std::vector<C> c;
  for (size_t i = 0; i < n; ++i) {
    const RealPoint a = v[(i + n - 1) % n], b = v[i], e = v[(i + 1) % n];
    const double ix = double(b.x) - a.x, iy = double(b.y) - a.y, ox = double(e.x) - b.x, oy = double(e.y) - b.y;
    const double turn = sense * std::atan2(ix * oy - iy * ox, ix * ox + iy * oy);  // > 0 convex
    if (corner) {
      const bool ok = it.contour == 0 ? turn >= 0.7753981 : (turn >= -1e-9 || kind == 16);
      if (!ok) continue;
    }
    c.push_back({b, turn});
  }
  if (!corner) {
    std::stable_sort(c.begin(), c.end(), [&](const C& x, const C& y) { return d2(x.p) < d2(y.p); });
  } else {
    std::stable_sort(c.begin(), c.end(), [](const C& x, const C& y) { return std::fabs(x.turn) > std::fabs(y.turn) + 0.001; });
    size_t sharp = 0;
    while (sharp < c.size() && std::fabs(c[sharp].turn) >= 1.5607963) ++sharp;
    std::stable_sort(c.begin(), c.begin() + long(sharp), [&](const C& x, const C& y) { return d2(x.p) < d2(y.p); });
  }
  std::vector<RealPoint> out;
  for (const C& k : c) out.push_back(k.p);
  return out;
}

// True when contour k of placement i is made of arcs only.
bool arcs_only(int i, int k) {
  RealPoint* pts = nullptr;
  const int n = ord_getpan(i, k, &pts);
  int arcs = 0, lines = 0;
  for (int j = 0; pts && j + 1 < n; ++j) {
    if (vx_is_arc_marker(pts[j].x)) {
      ++arcs;
      j += 2;  // (radius, direction), centre; the end is the next point
      continue;
    }
    if (!vx_is_arc_marker(pts[j + 1].x)) ++lines;
  }
  if (pts) utl_free(pts);
  return arcs > 0 && lines == 0;
}

// Set while the head groups of a batch cut run and a later group has fewer
// heads: a placement without all its head copies waits for that group.
bool g_leave_incomplete = false;

// With more than one head: from the lowest placement up, a placement not yet
// taken is a master and the placements at its heads' offsets (the distance
// times 1.. below it, then above it) its copies, cut with it. A master that
// lacks a copy is cut with all heads, unless a later group of fewer heads
// takes it (then it is left whole and its found copies stay free).
void mark_copies(Plate& pl) {
  int heads = 1, below = 0;
  float distance = 0;
  cut_before_h(0, cut_inq_npct(), &heads, &below, &distance);
  if (heads <= 1 || !(distance > 0)) return;
  std::vector<float> offsets;
  for (int k = 1; k <= below; ++k) offsets.push_back(-k * distance);
  for (int k = 1; k <= heads - 1 - below; ++k) offsets.push_back(k * distance);
  std::vector<int> order;
  for (size_t p = 0; p < pl.of_part.size(); ++p)
    if (!pl.of_part[p].empty()) order.push_back(int(p));
  auto outer = [&](int p) -> const Item& { return pl.items[size_t(pl.of_part[size_t(p)][0])]; };
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return outer(a).box.y0 < outer(b).box.y0; });
  // A copy goes with its master's cuts: what is cut of the two must match.
  auto same_cut = [&](int p, int q) {
    const auto &a = pl.of_part[size_t(p)], &b = pl.of_part[size_t(q)];
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
      if (pl.items[size_t(a[k])].done != pl.items[size_t(b[k])].done) return false;
    return true;
  };
  std::vector<char> taken(pl.of_part.size(), 0);
  std::vector<std::vector<int>> copies_of(pl.of_part.size());
  for (int p : order) {
    if (taken[size_t(p)]) continue;
    taken[size_t(p)] = 1;
    const Box& m = outer(p).box;
    std::vector<int> found;
    for (float off : offsets) {
      const RealPoint at{m.centre().x, m.centre().y + off};
      for (int q : pl.parts.at(at)) {
        const Box& b = outer(q).box;
        if (taken[size_t(q)] || std::fabs(b.x0 - m.x0) > 0.01f || std::fabs(b.y0 - (m.y0 + off)) > 0.01f) continue;
        if (!same_cut(p, q)) continue;  // cut in part otherwise than its master: cut on its own
        found.push_back(q);
        break;
      }
    }
    if (g_leave_incomplete && found.size() < offsets.size()) {
      for (int i : pl.of_part[size_t(p)]) pl.items[size_t(i)].later = true;
      continue;
    }
    for (int q : found) {
      taken[size_t(q)] = 1;
      for (int i : pl.of_part[size_t(q)]) pl.items[size_t(i)].copy = true;
    }
    copies_of[size_t(p)] = found;
  }
  // What waits for a placement left for later (the part whose hole it lies
  // in, and so on outwards) is left with it, and so are that part's head
  // copies. One pass per nesting level.
  auto leave = [&](int q) {
    if (q < 0 || q >= int(pl.of_part.size())) return;
    for (int k : pl.of_part[size_t(q)]) pl.items[size_t(k)].later = true;
    for (int c : copies_of[size_t(q)])
      for (int k : pl.of_part[size_t(c)]) pl.items[size_t(k)].later = true, pl.items[size_t(k)].copy = false;
  };
  for (bool changed = true; changed;) {
    changed = false;
    for (const Item& it : pl.items) {
      if (!it.later || it.holder < 0 || pl.items[size_t(it.holder)].later) continue;
      pl.items[size_t(it.holder)].later = true;
      leave(pl.items[size_t(it.holder)].part);
      changed = true;
    }
  }
}

// Whether contour k of placement i has a bevel path that goes round it
// whole (a pre-cut or a part bevel of a bevelled part; a segment bevel
// bevels one stretch only).
bool bevel_path_round(int i, int k) {
  if (inq_bevel_of_perimeter(i, k) <= 0) return false;
  const int u = ord_inq_locin(i);
  if (u <= 0) return false;
  for (int j = 0; j < ord_get_UPart_nptm(u - 1); ++j) {
    const GEOITEM* g = ord_get_UPart_geoitem(u - 1, j);
    if (!g || g->kodgm <= 0 || g->intgm != GK_BEVELCUT || !g->pts || g->npts < 4) continue;
    int type = 0;
    float angle = 0;
    inq_bevel_type_and_angle(g, &type, &angle);
    if (int(g->pts[1]) == k && (type == 1 || type == 2)) return true;
  }
  return false;
}

// ---------------------------------------------------------------- stored cut paths
// The stored cut paths of placement i (its unique part's path items of two
// points or more, not yet cut), each as a section (CUT23, 11) ... (CUT23,
// 12) with its head copies; the path nearest the torch next. Pass 2 takes
// the plain cut paths, reversed when their end is the nearer (those with
// arcs keep their direction); the bevel passes take bevel paths, which keep
// their direction: 0 those of bevel type 3 at an angle within 0.01 of 0, 1
// those of type 3, 3 those whose first header value is not 0, 4 all.
// Answers the paths written, -1 when the list cannot say whether one is cut.
int run_stored_paths(int i, RealPoint* torch, std::vector<RealPoint>* starts, int pass) {
  const int u = ord_inq_locin(i);
  if (u <= 0) return 0;
  const int n = ord_get_UPart_nptm(u - 1);
  struct Path {
    int item;
    std::vector<RealPoint> pts;  // placed
    bool arcs = false;
    RealPoint header{0, 0}, header2{0, 0};  // a bevel path's header pairs
    int markers = 0;                        // a bevel path's marked sections
  };
  std::vector<Path> left;
  const int mirror = ord_inq_mirin(i);
  const float angle = ord_get_angin(i), dx = ord_xin(i), dy = ord_yin(i);
  for (int j = 0; j < n; ++j) {
    const GEOITEM* g = ord_get_UPart_geoitem(u - 1, j);
    if (!g || g->kodgm <= 0 || g->npts <= 3 || !g->pts) continue;
    if (pass == 2 ? g->intgm != GK_CUT : g->intgm != GK_BEVELCUT) continue;
    if (pass != 2 && pass != 4) {
      int type = 0;
      float bev = 0;
      inq_bevel_type_and_angle(g, &type, &bev);
      const float first = reinterpret_cast<const RealPoint*>(g->pts)[0].y;
      if ((pass == 0 || pass == 1) && type != 3) continue;
      if (pass == 0 && std::fabs(bev) > 0.01f) continue;
      if (pass == 3 && std::trunc(first) == 0) continue;
    }
    // Nothing of a placement with no cut number is in the list yet (head
    // copies count too): the list is searched only after its first cut.
    const int state = ord_inq_kutnum(i) > 0 ? cut_tstto1(0, i + 1, j + 1) : 0;
    if (state < 0) return -1;
    if (state > 0) continue;
    Path p{j + 1, {}, false};
    const auto* raw = reinterpret_cast<const RealPoint*>(g->pts) + 2;
    if (g->intgm == GK_BEVELCUT) {
      RealPoint* plain = nullptr;
      int count = 0, sections = 0;
      build_bev_start_end(g, &plain, &count, &sections);
      if (count >= 2) {
        p.pts.resize(size_t(count));
        cut_trtopl(plain, count, mirror, angle, dx, dy, p.pts.data());
      }
      if (plain) utl_free(plain);
      if (p.pts.size() < 2) continue;
      p.arcs = true;  // a bevel path keeps its direction
      p.header = reinterpret_cast<const RealPoint*>(g->pts)[0];
      p.header2 = reinterpret_cast<const RealPoint*>(g->pts)[1];
      p.markers = sections;
    } else {
      p.pts.resize(size_t(g->npts - 2));
      cut_trtopl(raw, g->npts - 2, mirror, angle, dx, dy, p.pts.data());
      for (const RealPoint& r : p.pts) p.arcs = p.arcs || vx_is_arc_marker(r.x);
    }
    left.push_back(std::move(p));
  }
  if (left.empty()) return 0;
  int heads = 1, below = 0;
  float distance = 0;
  cut_before_h(0, cut_inq_npct(), &heads, &below, &distance);
  int written = 0;
  auto d2 = [&](RealPoint a) { return std::pow(double(a.x) - torch->x, 2) + std::pow(double(a.y) - torch->y, 2); };
  while (!left.empty()) {
    size_t best = 0;
    bool rev = false;
    double bd = 1e300;
    for (size_t k = 0; k < left.size(); ++k) {
      const double a = d2(left[k].pts.front()), b = left[k].arcs ? 1e300 : d2(left[k].pts.back());
      if (a < bd) bd = a, best = k, rev = false;
      if (b < bd) bd = b, best = k, rev = true;
    }
    Path p = std::move(left[best]);
    left.erase(left.begin() + long(best));
    const bool bevel = pass != 2;
    if (rev) std::reverse(p.pts.begin(), p.pts.end());
    cut_listxy(CUT23, float(CC_ITEM));
    const float second = bevel ? p.header.y : (rev ? 1.f : 0.f);
    cut_listxy(float(i + 1), second);
    cut_lstheads(i + 1, std::max(0, int(second)), heads, below, distance, 5);
    ord_set_kutnum(i, ord_inq_kutnum(i) + 1);
    cut_listxy(float(p.item), 0);
    if (bevel) {
      cut_listxy(p.header2.y + 1, std::trunc(p.header2.x));
      cut_listxy(float(u), 0);
      cut_listxy(float(p.item), float(p.markers));
    } else {
      for (int k = 0; k < 3; ++k) cut_listxy(0, 0);
    }
    for (const RealPoint& r : p.pts) cut_listxy(r.x, r.y);
    cut_listxy(CUT23, float(CC_ITEM_END));
    plan_rapid_record(p.pts.front().x, p.pts.front().y);
    plan_rapid_at(p.pts.back().x, p.pts.back().y);
    if (starts) starts->push_back(p.pts.front());
    *torch = p.pts.back();
    ++written;
  }
  return written;
}

// ---------------------------------------------------------------- separating cut lines
// The order's own cut lines (items of two points or more whose first point
// no separate path block of the list starts or ends at yet), nearest first
// from the torch (the end only when strictly nearer, then the line
// reversed unless it has arcs), each as a separate path block (CUT23, 15)
// ... (CUT23, 16) with the material state cleared around it. Answers the
// lines written.
int run_separating_lines(RealPoint* torch) {
  struct Line {
    std::vector<RealPoint> pts;
    bool arcs = false;
  };
  std::vector<Line> left;
  const int n = ord_inq_nordgeo();
  for (int j = 0; j < n; ++j) {
    const GEOITEM* g = ord_ordgeo(j);
    if (!g || g->kodgm <= 0 || g->intgm != GK_ORDCUT || g->npts <= 3 || !g->pts) continue;
    const auto* raw = reinterpret_cast<const RealPoint*>(g->pts) + 2;
    Line l;
    l.pts.assign(raw, raw + (g->npts - 2));
    for (const RealPoint& r : l.pts) l.arcs = l.arcs || vx_is_arc_marker(r.x);
    if (vx_is_arc_marker(l.pts.front().x) || vx_is_arc_marker(l.pts.back().x)) continue;
    if (cut_tsttg(0, l.pts.front().x, l.pts.front().y, 0.01f) == -1) continue;  // cut already
    left.push_back(std::move(l));
  }
  int written = 0;
  auto d = [&](RealPoint a) { return std::hypot(double(a.x) - torch->x, double(a.y) - torch->y); };
  while (!left.empty()) {
    size_t best = 0;
    bool rev = false;
    double bd = 1e300;
    for (size_t k = 0; k < left.size(); ++k) {
      if (d(left[k].pts.front()) < bd) bd = d(left[k].pts.front()), best = k, rev = false;
      if (!left[k].arcs && d(left[k].pts.back()) < bd) bd = d(left[k].pts.back()), best = k, rev = true;
    }
    Line l = std::move(left[best]);
    left.erase(left.begin() + long(best));
    if (rev) std::reverse(l.pts.begin(), l.pts.end());
    cut_set_INMAT(0);
    cut_listxy(CUT23, float(CC_PATH));
    for (const RealPoint& r : l.pts) cut_listxy(r.x, r.y);
    cut_listxy(CUT23, float(CC_PATH_END));
    cut_set_INMAT(0);
    plan_rapid_record(l.pts.front().x, l.pts.front().y);
    plan_rapid_at(l.pts.back().x, l.pts.back().y);
    *torch = l.pts.back();
    ++written;
  }
  return written;
}

// ---------------------------------------------------------------- the cell sweep
// Step of a frame dimension d for a nominal step s: s when it divides d (to
// within 1), else d cut into one more equal cell.
double cell_step(double d, double s) {
  if (!(s > 0)) s = 250;
  if (!(d > 0)) return s;
  const double n = std::floor(d / s);
  return d - n * s > 1 ? d / (n + 1) : s;
}

// Nominal row step: 250 with one head; with more, a share of the heads'
// distance so that a row holds what one head cuts.
double row_nominal(int heads, double h) {
  if (heads <= 1 || !(h > 0)) return 250;
  if (h > 1000) return 0.2 * h;
  if (h > 800) return h / 4;
  if (h > 600) return h * 0.33333334;
  return h;
}

struct Sweep {
  std::vector<int> items;          // items in cutting order
  std::vector<signed char> upward;  // per item: 1 when its column went upward
  std::vector<int> group;           // per position: the plate-level part it belongs to (-1 none)
};

// The items in the order of the cell sweep: the plate's parts column by
// column (250-mm columns widened to take in the parts they cut into), row
// line by row line with three cell passes each; in a cell the leftmost part
// first, parts within a quarter column of each other by height (lowest
// first going up, highest going down). Each chosen part brings first the
// parts lying in its holes (swept the same way, no cells), then its holes
// and little holes (left to right, those within 100 mm across bottom to
// top), then its outer contour.
Sweep sweep_order(const Plate& pl, const AutoCutOptions& o) {
  Sweep sw;
  sw.upward.assign(pl.items.size(), 1);
  const int np = int(pl.of_part.size());
  auto outer = [&](int p) -> const Item& { return pl.items[size_t(pl.of_part[size_t(p)][0])]; };
  std::vector<int> top;
  std::vector<std::vector<int>> held(size_t(std::max(0, np)));
  for (int p = 0; p < np; ++p) {
    if (pl.of_part[size_t(p)].empty() || outer(p).copy || outer(p).later) continue;
    const int h = outer(p).holder;
    if (h >= 0)
      held[size_t(pl.items[size_t(h)].part)].push_back(p);
    else
      top.push_back(p);
  }
  int heads = 1, below = 0;
  float distance = 0;
  cut_before_h(0, cut_inq_npct(), &heads, &below, &distance);
  const int direction = heads > 1 ? 0 : std::clamp(o.direction, 0, 3);
  const double fx = pl.sheet.x0, fy = pl.sheet.y0;
  const double W = pl.sheet.x1 - fx, H = pl.sheet.y1 - fy;
  const double X = cell_step(W, 250), Y = cell_step(H, row_nominal(heads, distance));
  struct B {
    double x0, y0, x1, y1;
  };
  auto box = [&](int p) {
    const Box& b = outer(p).box;
    return B{b.x0 - fx, b.y0 - fy, b.x1 - fx, b.y1 - fy};
  };
  // The next part among `from` (not yet taken, in the cell when `cell`).
  auto choose = [&](const std::vector<int>& from, const std::vector<char>& taken, double s, auto in_cell) {
    int best = -1;
    B bb{};
    for (size_t e = 0; e < from.size(); ++e) {
      if (taken[e]) continue;
      const B b = box(from[e]);
      if (!in_cell(b)) continue;
      bool wins = best < 0;
      if (!wins) {
        if (std::fabs(b.x0 - bb.x0) < X / 4)
          wins = s >= 0 ? b.y0 < bb.y0 : b.y0 > bb.y0;
        else
          wins = b.x0 < bb.x0;
      }
      if (wins) best = int(e), bb = b;
    }
    return best;
  };
  int group = -1;
  // A part, then (recursively) what lies in its holes before its own contours.
  auto emit = [&](auto& self, int p, bool up) -> void {
    auto& kids = held[size_t(p)];
    std::vector<char> taken(kids.size(), 0);
    for (;;) {
      const int e = choose(kids, taken, Y, [](const B&) { return true; });
      if (e < 0) break;
      taken[size_t(e)] = 1;
      self(self, kids[size_t(e)], up);
    }
    const auto& own = pl.of_part[size_t(p)];
    std::vector<int> inner(own.begin() + 1, own.end());
    std::vector<char> used(inner.size(), 0);
    for (size_t n = 0; n < inner.size(); ++n) {
      int best = -1;
      for (size_t e = 0; e < inner.size(); ++e) {
        if (used[e]) continue;
        if (best < 0) {
          best = int(e);
          continue;
        }
        const RealPoint a = pl.items[size_t(inner[e])].box.centre(), b = pl.items[size_t(inner[size_t(best)])].box.centre();
        if (std::fabs(a.x - b.x) > 100 ? a.x < b.x : a.y < b.y) best = int(e);
      }
      used[size_t(best)] = 1;
      sw.items.push_back(inner[size_t(best)]);
      sw.group.push_back(group);
      sw.upward[size_t(inner[size_t(best)])] = up;
    }
    sw.items.push_back(own[0]);
    sw.group.push_back(group);
    sw.upward[size_t(own[0])] = up;
  };
  std::vector<char> taken(top.size(), 0);
  size_t left = top.size();
  double s = direction >= 2 ? -Y : Y;
  bool productive = false;
  for (int col = 1; left > 0 && col * X <= W + 1; ++col) {
    const double x = col * X;
    double xc = x;
    for (size_t e = 0; e < top.size(); ++e) {
      if (taken[e]) continue;
      const B b = box(top[e]);
      if (b.x0 < x - X / 2 && b.x1 > xc) xc = b.x1;
    }
    xc = x + X * std::max(0.0, std::ceil((xc - x) / X - 0.5));
    if (W - xc < 200) xc = W;
    if ((direction == 1 || direction == 3) && productive) s = -s;
    productive = false;
    // The column's parts: those not cut whose left side and centre lie left of its edge.
    std::vector<int> colp;
    std::vector<size_t> at;
    for (size_t e = 0; e < top.size(); ++e) {
      if (taken[e]) continue;
      const B b = box(top[e]);
      if (b.x0 >= xc || (b.x0 + b.x1) - 2 * xc > 0) continue;
      colp.push_back(top[e]);
      at.push_back(e);
    }
    if (colp.empty()) continue;
    std::vector<char> ctaken(colp.size(), 0);
    const double a = std::fabs(s);
    auto pass = [&](double yy) {
      for (;;) {
        const int e = choose(colp, ctaken, s, [&](const B& b) {
          if (s >= 0) return !(b.y0 > yy || ((b.y0 + b.y1) * 0.5 > yy && yy - b.y0 < a / 2));
          return !(b.y1 < yy || ((b.y0 + b.y1) * 0.5 < yy && b.y1 - yy < a / 2));
        });
        if (e < 0) return;
        ctaken[size_t(e)] = 1;
        taken[at[size_t(e)]] = 1;
        --left;
        productive = true;
        group = colp[size_t(e)];
        emit(emit, colp[size_t(e)], s >= 0);
      }
    };
    const int rows = int(std::floor(H / a + 1e-9));
    for (int r = 1; r <= std::max(rows, 1); ++r) {
      const double y = s >= 0 ? r * a : H - r * a;
      for (double yy : {y - s, y, y + s}) pass(yy);
    }
    // Whatever the row lines missed (a part taller than the plate) closes the column.
    pass(s >= 0 ? 1e30 : -1e30);
  }
  // Parts beyond the frame's last column, left to right.
  for (;;) {
    const int e = choose(top, taken, Y, [](const B&) { return true; });
    if (e < 0) break;
    taken[size_t(e)] = 1;
    group = top[size_t(e)];
    emit(emit, top[size_t(e)], s >= 0);
  }
  return sw;
}

// ---------------------------------------------------------------- rapid-avoid plan
// The start points the sweep chose, part by part in its order: the part's
// little holes, its inner contours and its outer contour.
struct Planned {
  int contour = 0;
  RealPoint s{0, 0}, pierce{0, 0};
  double turn = 0;  // the turn of kind-8 leads it was cut with
};

// Turns (radians) to try a kind-8 lead at: a lead-in at 0, +5, -5 ... +45,
// -45 degrees, a lead-out at 0, +15, -15 ... +75, -75; one turn serves both
// leads, so with both of kind 8 the lead-out's wider turns come last.
std::vector<double> kind8_turns(bool in, bool out) {
  std::vector<double> t{0};
  auto add = [&](int deg) {
    for (int sgn : {1, -1}) {
      const double r = sgn * deg * M_PI / 180;
      if (std::find(t.begin(), t.end(), r) == t.end()) t.push_back(r);
    }
  };
  if (in)
    for (int d = 5; d <= 45; d += 5) add(d);
  if (out)
    for (int d = 15; d <= 75; d += 15) add(d);
  return t;
}
struct PlanEntry {
  int part = -1;
  std::vector<int> little;  // items
  std::vector<Planned> inner;
  bool has_outer = false;
  Planned outer;
};

// ---------------------------------------------------------------- run state and channel
std::atomic<bool> g_busy{false};
std::atomic<bool> g_stop{false};
std::atomic<bool (*)()> g_poll{nullptr};

// The stop asked for, by stop_automatic_cutting or the poll.
bool stop_asked() {
  if (bool (*p)() = g_poll.load(); p && p()) g_stop = true;
  return g_stop.load();
}
std::mutex g_mutex;
std::deque<std::string> g_messages;
int g_draws = 0;
std::thread g_worker;
AutoCutStats g_result;
std::atomic<bool> g_threaded{false};
bool g_refuse_worker = false;
std::atomic<bool> g_hold_worker{false};

void post(std::string m) {
  std::lock_guard<std::mutex> l(g_mutex);
  g_messages.push_back(std::move(m));
}
void queue_draw() {
  std::lock_guard<std::mutex> l(g_mutex);
  ++g_draws;
}

AutoCutStats run(const AutoCutOptions& o) {
  AutoCutStats st;
  const bool avoid = o.mode == 2, duplicate = o.mode == 1;
  Plate pl;
  collect(pl, !duplicate);
  const int run_start = cut_inq_npct();
  set_pikfail_size(0);
  // The marks of an earlier run go.
  on_screen([] { clear_run_marks(); });
  std::vector<PlanEntry> plan;
  // Duplicate mode: per unique part the placement cut last.
  std::unordered_map<int, int> dup_source;
  std::unordered_map<int, std::vector<int>> dup_waiting;  // items left to the part's copy
  if (duplicate) {
    cutl::Reader rd;
    for (const cutl::Element& e : rd.elements()) {
      if ((e.code != CC_CONTOUR && e.code != CC_ITEM) || e.heads.empty()) continue;
      const int p = e.heads[0].part - 1;
      if (p < 0 || p >= ord_inq_nparts()) continue;
      dup_source[ord_inq_locin(p)] = p;
    }
    set_duplic_lead_test(duplic_lead_test);
  }
  // The leads' frame: the plate less its margin (plate offset - 0.25 -
  // pierce offset), never beyond the plate itself.
  if (pl.plate_frame && !o.pierce_in_margin) {
    const float d = std::min(ord_get_ploff() - 0.25f - o.pierce_offset,
                             0.5f * std::min(pl.frame.x1 - pl.frame.x0, pl.frame.y1 - pl.frame.y0));
    if (d > 0) pl.frame = Box{pl.frame.x0 + d, pl.frame.y0 + d, pl.frame.x1 - d, pl.frame.y1 - d};
  }
  PierceIndex pierces;
  g_plate = &pl;
  g_pierces = &pierces;
  LeadIndex leads;
  leads.cell = std::max(10.0, double(o.lead_offset));
  g_leads = &leads;
  g_lead_offset = std::max(0.f, o.lead_offset);
  g_clearance = o.pierce_clearance;
  g_pierce_offset = std::max(0.f, o.pierce_offset);
  // Per class (0 outer, 1 inner): the lead-in kind's search and the lead-in's
  // reach against the pierce offset.
  struct ClassSearch {
    int kind = 0, kout = 0;
    bool vertex = false, corner = false, short_reach = false;
  } cls[2];
  for (int c = 0; c < 2; ++c) {
    int dir = 0, kin = 0, kout = 0;
    n_get_cut_pars(c, &dir, &kin, &kout);
    const float* v = cut_get_cutinout_params(c + 1, 0, APP_CUT);
    cls[c].kind = kin;
    cls[c].kout = kout;
    cls[c].vertex = vertex_kind(kin, v ? v[0] : 0);
    cls[c].corner = cls[c].vertex && cut_is_corner(1);
    cls[c].short_reach = o.pierce_offset > 0 && cut_lead_reach(c + 1, o.pierce_offset) == 1;
  }
  bool told_17116 = false;
  plan_rapid_reset();
  const int old_flag = get_auto_cut_flag();
  set_auto_cut_flag(avoid ? 3 : 1);
  set_heads_hint(true);
  int type = 0;
  float angle = 0, edge = 0;
  GetCornerCutParam(&type, &angle, &edge);
  if (!GetCornerCut()) angle = edge = 0;
  const int count = int(pl.items.size());
  mark_copies(pl);
  {
    int below = 0;
    float distance = 0;
    cut_before_h(0, cut_inq_npct(), &g_run_heads, &below, &distance);
    if (g_run_heads < 1) g_run_heads = 1;
  }
  Grid ready;
  Box world = pl.frame;
  for (const Item& it : pl.items) world.add({it.box.x0, it.box.y0}), world.add({it.box.x1, it.box.y1});
  ready.init(world, count);
  int live = 0;
  auto make_ready = [&](int i) {
    if (pl.items[size_t(i)].done) return;  // cut before the run
    const RealPoint c = pl.items[size_t(i)].box.centre();
    ready.insert(i, Box{c.x, c.y, c.x, c.y});
    ++live;
  };
  for (int i = 0; i < count; ++i)
    if (pl.items[size_t(i)].pending == 0 && !pl.items[size_t(i)].copy && !pl.items[size_t(i)].later) make_ready(i);
  // A contour cut by another head: done, and what waited for it may go.
  std::vector<int>* grp_done = nullptr;  // the journal of the part being cut
  auto done_by_head = [&](int part, int contour) {
    if (part < 0 || part >= int(pl.of_part.size())) return;
    for (int i : pl.of_part[size_t(part)]) {
      Item& c = pl.items[size_t(i)];
      if (c.contour != contour || c.done) continue;
      c.done = true;
      if (grp_done) grp_done->push_back(i);
      st.contours++;
      st.order.push_back({c.part, c.contour});
      if (c.holder >= 0 && --pl.items[size_t(c.holder)].pending == 0 && !pl.items[size_t(c.holder)].failed &&
          !pl.items[size_t(c.holder)].copy)
        make_ready(c.holder);
    }
  };
  RealPoint torch{o.start_x, o.start_y};
  plan_rapid_at(torch.x, torch.y);
  // A failed contour fails whatever waits for it: a part whose hole stayed
  // uncut is not cut free, nor a hole whose inner part stayed.
  auto fail_chain = [&](int i) {
    for (int h = pl.items[size_t(i)].holder; h >= 0; h = pl.items[size_t(h)].holder) {
      Item& w = pl.items[size_t(h)];
      if (w.failed) break;
      w.failed = true;
      st.failed++;
      post("contour not cut: part " + std::to_string(w.part + 1) + " contour " + std::to_string(w.contour));
    }
  };
  // The ready contour nearest the torch (box distance; centre distance breaks ties).
  auto nearest_ready = [&] {
    return ready.nearest(torch, live, [&](int i) {
      const Box& b = pl.items[size_t(i)].box;
      const double dx = std::max({double(b.x0) - torch.x, 0.0, double(torch.x) - b.x1});
      const double dy = std::max({double(b.y0) - torch.y, 0.0, double(torch.y) - b.y1});
      return std::hypot(dx, dy) + 1e-6 * std::hypot(double(b.centre().x) - torch.x, double(b.centre().y) - torch.y);
    });
  };
  const bool sweep = o.order == AutoCutOptions::cell_sweep;
  Sweep sw;
  if (sweep) sw = sweep_order(pl, o);
  size_t pos = 0, deferred = 0;
  int left = int(std::count_if(pl.items.begin(), pl.items.end(), [](const Item& c) { return !c.done; }));
  // A plate-level part with what lies in its holes is cut whole or not at
  // all: where one of its contours fails, what it had cut is taken back.
  struct Group {
    int id = -1;
    int length = 0;  // list length before it
    RealPoint torch{0, 0};
    double rapid = 0;
    RealPoint rapid_last{0, 0};
    bool rapid_any = false;
    size_t order = 0;
    size_t leads = 0;  // lead segments before it
    size_t plan = 0;   // plan entries before it
    std::vector<int> done;           // items done since
    std::vector<RealPoint> pierces;  // pierces made since
    int paths = 0;                   // stored paths written since
    bool failed = false;
  } grp;
  grp_done = &grp.done;
  int hard_failures = 0;  // contours that found no start point
  std::vector<char> paths_done(pl.of_part.size(), 0);
  auto roll_back = [&] {
    n_auto_uncomplete_backup(grp.length, 0, 0, nullptr, nullptr);
    if (grp.length < cut_inq_npct()) cut_reloc_npct(grp.length);
    for (int i : grp.done) {
      Item& c = pl.items[size_t(i)];
      // A part taken back is no source for the duplicate cut.
      auto f = dup_source.find(ord_inq_locin(c.part));
      if (f != dup_source.end() && f->second == c.part) dup_source.erase(f);
      c.done = false;
      c.failed = true;
      st.contours--;
      st.failed++;
      st.rolled_back++;
    }
    for (const RealPoint& p : grp.pierces) pierces.remove(p), st.pierces--;
    leads.truncate(grp.leads);
    plan.resize(grp.plan);
    st.order.resize(grp.order);
    st.paths -= grp.paths;
    grp.paths = 0;
    torch = grp.torch;
    g_rapid = grp.rapid, g_rapid_last = grp.rapid_last, g_rapid_any = grp.rapid_any;
    grp.done.clear();
    grp.pierces.clear();
    post("part " + std::to_string(grp.id + 1) + " not cut: its cut was taken back");
  };
  for (;;) {
    if (hard_failures >= 4) {
      st.gave_up = true;
      post("automatic cutting stopped: 4 contours failed");
      break;
    }
    if (stop_asked()) {
      st.stopped = true;
      break;
    }
    bool blocked = false;
    int next = -1;
    if (sweep) {
      if (pos >= sw.items.size()) break;
      const int g = sw.group[pos];
      next = sw.items[pos++];
      if (g != grp.id || g < 0) {
        grp.id = g;
        grp.length = cut_inq_npct();
        grp.torch = torch;
        grp.rapid = g_rapid, grp.rapid_last = g_rapid_last, grp.rapid_any = g_rapid_any;
        grp.order = st.order.size();
        grp.leads = leads.segs.size();
        grp.plan = plan.size();
        grp.done.clear();
        grp.pierces.clear();
        grp.paths = 0;
        grp.failed = false;
      }
      if (grp.failed) {
        // The rest of a part taken back stays uncut.
        Item& c = pl.items[size_t(next)];
        if (!c.done && !c.failed && !c.copy) c.failed = true, st.failed++;
        continue;
      }
      const Item& c = pl.items[size_t(next)];
      if (c.done || c.copy) continue;
      if (c.pending > 0 && !c.failed) {
        // Waits on a contour another head cuts later: once more at the end.
        if (deferred < sw.items.size()) {
          ++deferred;
          sw.items.push_back(next);
          sw.group.push_back(-1);
          continue;
        }
        blocked = true;
      }
    } else {
      if (left <= 0) break;
      next = nearest_ready();
      if (next < 0) break;  // nothing ready: the rest waits on failed contours
      ready.erase(next, pl.items[size_t(next)].box.centre());
      --live;
      --left;
    }
    Item& it = pl.items[size_t(next)];
    if (it.done) continue;  // cut meanwhile by another head
    // Starts are looked for from the torch; an outer contour's in the sweep
    // from the corner of its box the settings name.
    RealPoint ref = torch;
    if (sweep && it.contour == 0 && it.little < 0) {
      const Box& b = it.box;
      switch (o.corner) {
        case 0: ref = {b.x0, b.y0}; break;
        case 1: ref = {b.x0, b.y1}; break;
        case 2: ref = {b.x1, b.y1}; break;
        case 3: ref = {b.x1, b.y0}; break;
        default: ref = sw.upward[size_t(next)] ? RealPoint{b.x1, b.y1} : RealPoint{b.x0, b.y0};
      }
    }
    // A part's plain stored cut paths go before its contours, its bevel
    // paths before its outer contour; a list that cannot say whether a path
    // is cut fails the part.
    auto paths = [&](int pass) {
      std::vector<RealPoint> starts;
      const int w = run_stored_paths(it.part, &torch, &starts, pass);
      if (w < 0) blocked = true;
      if (w <= 0) return;
      st.paths += w;
      st.pierces += w;
      if (grp.id >= 0) grp.paths += w;
      for (const RealPoint& p : starts) {
        pierces.add(p);
        if (grp.id >= 0) grp.pierces.push_back(p);
      }
      queue_draw();
    };
    if (!blocked && !it.failed && paths_done[size_t(it.part)] == 0) {
      paths_done[size_t(it.part)] = 1;
      paths(2);
    }
    if (!blocked && !it.failed && it.contour == 0 && it.little < 0 && paths_done[size_t(it.part)] == 1) {
      paths_done[size_t(it.part)] = 2;
      for (int pass : {0, 1, 3, 4})
        if (!blocked) paths(pass);
    }
    if (!(sweep && it.contour == 0 && it.little < 0)) ref = torch;
    // Inner contours only: outer contours and holes that hold parts are
    // passed over (the part counts as done without them).
    if (o.inner_only && !duplicate && it.little < 0 && (it.contour == 0 || it.holds) && !it.failed) {
      it.done = true;
      if (it.holder >= 0 && --pl.items[size_t(it.holder)].pending == 0 && !pl.items[size_t(it.holder)].failed &&
          !pl.items[size_t(it.holder)].copy)
        make_ready(it.holder);
      continue;
    }
    // A contour that one of its part's bevel paths cuts (they are written
    // with the outer contour, above) is not cut square as well.
    if (!duplicate && it.little < 0 && !it.failed && !blocked && bevel_path_round(it.part, it.contour)) {
      if (avoid && (plan.empty() || plan.back().part != it.part)) plan.push_back(PlanEntry{it.part, {}, {}, false, {}});
      it.done = true;
      if (grp.id >= 0) grp.done.push_back(next);
      if (it.holder >= 0 && --pl.items[size_t(it.holder)].pending == 0 && !pl.items[size_t(it.holder)].failed &&
          !pl.items[size_t(it.holder)].copy)
        make_ready(it.holder);
      continue;
    }
    // The start points to try: in duplicate mode the one the part's last
    // cut placement used, else the search's.
    std::vector<RealPoint> candidates;
    const bool tests = true;
    const int unique = ord_inq_locin(it.part);
    if (duplicate && !it.failed && !blocked) {
      auto f = dup_source.find(unique);
      if (f == dup_source.end() || f->second == it.part) {
        blocked = true;  // no placement of this part was cut: nothing to copy
        post("no cut placement of part " + std::to_string(it.part + 1) + " to copy");
      } else if (it.contour != 0 || it.little >= 0) {
        // Holes and little holes go with the copy of the whole part, when
        // its outer contour comes up; what waits on them may go now.
        it.done = true;
        dup_waiting[it.part].push_back(next);
        if (grp.id >= 0) grp.done.push_back(next);
        if (it.holder >= 0 && --pl.items[size_t(it.holder)].pending == 0 && !pl.items[size_t(it.holder)].failed &&
            !pl.items[size_t(it.holder)].copy)
          make_ready(it.holder);
        continue;
      } else {
        const int from = cut_inq_npct();
        const int r = auto_duplicate_cut(it.part, !o.inner_only);
        if (r == 0) {
          st.stopped = true;
          break;
        }
        if (r == 1) {
          // The copied leads count for the leads placed after them.
          const LeadPoints lp = lead_points(from);
          for (const auto& sg : lp.segs) leads.add(sg.first, sg.second);
          float x = torch.x, y = torch.y;
          cut_before_p(0, cut_inq_npct(), &x, &y);
          plan_rapid_at(x, y);
          torch = {x, y};
          auto& w = dup_waiting[it.part];
          st.contours += int(w.size()) + 1;
          st.duplicated += int(w.size()) + 1;
          for (int i : w) st.order.push_back({pl.items[size_t(i)].part, pl.items[size_t(i)].contour});
          st.order.push_back({it.part, 0});
          w.clear();
          dup_source[unique] = it.part;
          it.done = true;
          if (grp.id >= 0) grp.done.push_back(next);
          queue_draw();
          if (it.holder >= 0 && --pl.items[size_t(it.holder)].pending == 0 && !pl.items[size_t(it.holder)].failed &&
              !pl.items[size_t(it.holder)].copy)
            make_ready(it.holder);
          continue;
        }
        blocked = true;  // refused: the part is not cut
        post("the cut of part " + std::to_string(it.part + 1) + " could not be copied");
      }
      if (blocked)
        for (int i : dup_waiting[it.part]) {
          // Never cut: failed here, and not in the part's journal, which a
          // roll-back would count down as cut.
          Item& c = pl.items[size_t(i)];
          c.done = false;
          c.failed = true;
          st.failed++;
          grp.done.erase(std::remove(grp.done.begin(), grp.done.end(), i), grp.done.end());
        }
      dup_waiting.erase(it.part);
    }
    // A part whose outer contour failed four times is not tried again.
    const bool outer = it.contour == 0 && it.little < 0;
    if (outer && !blocked && !it.failed) {
      const PIKFAIL* f = pk_find_curr_pikfail(unique);
      if (f && f->count > 3) {
        blocked = true;
        ++st.refused_parts;
      }
    }
    bool cut = false;
    bool neighbour_failed = false;
    int bits = 0;
    const ClassSearch& cs = cls[it.contour == 0 ? 0 : 1];
    bool searched = true;
    if (it.little < 0 && candidates.empty() && !blocked && !it.failed) {
      if (cs.short_reach) {
        bits |= 4;  // the lead-in cannot reach past the pierce offset
        searched = false;
        if (screen_shown()) {
          // Shown at one start: where the lead-in ends, the pierce offset round it.
          const std::vector<RealPoint> one = start_points(it, ref, 1, false);
          const int from = cut_inq_npct();
          int error = 0;
          if (!one.empty()) n_cutand(one[0].x, one[0].y, it.part, it.contour, angle, edge, type, 0, &error);
          if (!one.empty() && error == 0) {
            const LeadPoints lp = lead_points(from);
            if (lp.ok) mark_pierce_reach(lp.pierce, o.pierce_offset);
          }
          if (cut_inq_npct() > from) cut_undone(from, nullptr, nullptr);
        }
      } else if (cs.vertex) {
        candidates = vertex_points(it, ref, cs.corner, cs.kind);
        if (candidates.empty()) {
          bits |= 16;
          if (cs.corner && !told_17116) {
            told_17116 = true;
            st.end_messages.push_back(17116);
          }
          searched = false;
        }
      }
    }
    if (searched && !blocked && !it.failed && true) {
      auto_material_switch(it.contour);
      // A contour with arcs is searched on its own lines and arcs.
      if (candidates.empty() && it.little < 0) candidates = element_starts(it.part, it.contour, ref, o.fine_search);
      if (candidates.empty()) candidates = start_points(it, ref, std::max(1, o.max_starts), o.fine_search);
      // Kind-8 leads are tried turned too (the lead builder turns them by the
      // corner flex while cutting automatically).
      const double old_flex = get_corner_flex();
      const std::vector<double> turns =
          it.little < 0 && tests ? kind8_turns(cs.kind == 8, cs.kout == 8) : std::vector<double>{0};
      std::vector<std::pair<RealPoint, double>> tries;
      for (const RealPoint& p : candidates)
        for (double t : turns) tries.push_back({p, old_flex + t});
      for (const auto& [s, turn] : tries) {
        set_corner_flex(turn);
        const int from = cut_inq_npct();
        int error = 0;
        if (it.little >= 0) {
          // A little hole starts where the line from its centre to the torch meets it.
          float x = torch.x, y = torch.y;
          if (std::hypot(double(x) - it.box.centre().x, double(y) - it.box.centre().y) < 1e-3) x += 1;
          int found = 0;
          cut_little_hole(it.little, 0, 1, 0, &x, &y, &found, &error);
          if (error != 0) break;  // a little hole has one way to be cut
        } else {
          n_cutand(s.x, s.y, it.part, it.contour, angle, edge, type, 0, &error);
        }
        if (error != 0) {
          // A gap that does not fit here may fit from another start.
          bits |= error == CUT_ERR_GAP ? 8 : 2;
          continue;
        }
        const LeadPoints lp = lead_points(from);
        const int failed_test = !lp.ok ? 1 : tests ? test_points(pl, lp, it.little >= 0 ? -1 : it.part) : 0;
        if (o.visual_search && lp.ok) show_candidate({lp.in_seq, lp.out_seq}, failed_test != 0);
        if (failed_test != 0) {
          if (failed_test == 2) neighbour_failed = true;
          cut_undone(from, nullptr, nullptr);
          if (it.little >= 0) break;
          continue;
        }
        for (size_t h = 1; h < lp.heads.size(); ++h) done_by_head(lp.heads[h].part - 1, lp.heads[h].second);
        pierces.add(lp.pierce);
        for (const auto& sg : lp.segs) leads.add(sg.first, sg.second);
        if (grp.id >= 0) grp.pierces.push_back(lp.pierce);
        plan_rapid_record(lp.pierce.x, lp.pierce.y);
        plan_rapid_at(lp.end.x, lp.end.y);
        torch = lp.end;
        cut = true;
        st.pierces++;
        if (avoid) {
          // The sweep plans; the contours are cut again when the plan is replayed.
          if (plan.empty() || plan.back().part != it.part) plan.push_back(PlanEntry{it.part, {}, {}, false, {}});
          PlanEntry& pe = plan.back();
          if (it.little >= 0)
            pe.little.push_back(next);
          else if (it.contour == 0)
            pe.has_outer = true, pe.outer = Planned{0, s, lp.pierce, turn};
          else
            pe.inner.push_back(Planned{it.contour, s, lp.pierce, turn});
        }
        break;
      }
      set_corner_flex(old_flex);
    }
    if (!cut && !blocked && searched && !(bits & 8)) {
      bits |= 16;  // no start point served
      if (it.little < 0 && arcs_only(it.part, it.contour)) bits |= 32;
    }
    if (!cut) st.error_bits |= bits;
    if (!cut && outer && neighbour_failed) pk_save_pikfail(unique);
    if (cut) {
      if (grp.id >= 0) grp.done.push_back(next);
      it.done = true;
      st.contours++;
      st.order.push_back({it.part, it.contour});
      queue_draw();
      if (it.holder >= 0 && --pl.items[size_t(it.holder)].pending == 0 && !pl.items[size_t(it.holder)].failed &&
          !pl.items[size_t(it.holder)].copy)
        make_ready(it.holder);
    } else {
      if (!it.failed) {
        it.failed = true;
        st.failed++;
        if (!blocked) ++hard_failures;
        post("contour not cut: part " + std::to_string(it.part + 1) + " contour " + std::to_string(it.contour));
      }
      fail_chain(next);
      if (sweep && grp.id >= 0) {
        grp.failed = true;
        if (!grp.done.empty()) roll_back();
      }
    }
  }
  // Copies whose master was not cut stay uncut.
  if (!st.stopped && !st.gave_up)
    for (Item& c : pl.items)
      if (c.copy && !c.done && !c.failed) {
        c.failed = true;
        st.failed++;
        post("contour not cut: part " + std::to_string(c.part + 1) + " contour " + std::to_string(c.contour));
      }
  // Whatever else never became ready waits on a failed contour and was counted.
  if (o.mode == 0 && !st.stopped && !st.gave_up) {
    st.lines = run_separating_lines(&torch);
    if (st.lines > 0) queue_draw();
  }
  st.rapid = plan_rapid_length();
  if (avoid && !st.stopped && !st.gave_up) {
    // Replay: the list goes back to where the run began and the plan is cut
    // part by part, each contour's rapid move routed round what is cut.
    n_auto_uncomplete_backup(run_start, 0, 0, nullptr, nullptr);
    if (run_start < cut_inq_npct()) cut_reloc_npct(run_start);
    set_auto_cut_flag(1);
    float off = o.auto_avoid_off;
    const float floff = ord_get_floff();
    if (off < floff) off = floff + 0.1f;
    double cell = 50, sum = 0;
    int parts = 0;
    for (const Item& c : pl.items)
      if (c.contour == 0) sum += std::max(c.box.x1 - c.box.x0, c.box.y1 - c.box.y0), ++parts;
    if (parts > 0) cell = std::max(10.0, sum / parts);
    RapidAvoider av(off, cell);
    auto add_cut = [&](int part, int contour) {
      if (part < 0 || part >= int(pl.of_part.size()) || contour < 0) return;
      for (int i : pl.of_part[size_t(part)]) {
        const Item& c = pl.items[size_t(i)];
        if (c.contour == contour && c.little < 0) return av.add(c.poly, contour != 0);
      }
      RealPoint* pts = nullptr;
      const int n = ord_getpin(part, contour, &pts);
      if (pts && n >= 3) av.add(std::vector<RealPoint>(pts, pts + n), contour != 0);
      if (pts) utl_free(pts);
    };
    {
      cutl::Reader rd;
      for (const cutl::Element& e : rd.elements())
        if (e.code == CC_CONTOUR)
          for (const cutl::HeadEntry& h : e.heads) add_cut(h.part - 1, h.second);
    }
    auto here = [&] {
      float x = o.start_x, y = o.start_y;
      cut_before_p(0, cut_inq_npct(), &x, &y);
      return RealPoint{x, y};
    };
    auto lost = [&](int part, int contour) {
      st.contours--;
      st.failed++;
      post("contour not cut: part " + std::to_string(part + 1) + " contour " + std::to_string(contour));
    };
    auto cut_planned = [&](int part, const Planned& pc) {
      std::vector<RealPoint> moves;
      RealPoint at = here();
      const int r = av.n_find_path(at, pc.pierce, o.straight_moves, &moves);
      // Each move of the way round is written and drawn as a rapid move.
      for (const RealPoint& m : moves) {
        cut_listxy(m.x, m.y);
        on_screen([at, m] { cut_dromuv(at.x, at.y, m.x, m.y, 0); });
        at = m;
      }
      if (r == 1) {
        cut_listxy(CUT23, float(CC_VIA));
        cut_listxy(pc.s.x, pc.s.y);
        ++st.straight_marked;
      } else if (!moves.empty()) {
        ++st.detours;
      }
      const int from = cut_inq_npct();
      int error = 0;
      const double old_flex = get_corner_flex();
      set_corner_flex(pc.turn);
      n_cutand(pc.s.x, pc.s.y, part, pc.contour, angle, edge, type, 0, &error);
      set_corner_flex(old_flex);
      if (error != 0) return lost(part, pc.contour);
      for (const cutl::HeadEntry& h : lead_points(from).heads) add_cut(h.part - 1, h.second);
      queue_draw();
    };
    for (const PlanEntry& pe : plan) {
      if (stop_asked()) {
        st.stopped = true;
        break;
      }
      RealPoint t = here();
      run_stored_paths(pe.part, &t, nullptr, 2);
      // Little holes nearest first from the torch.
      std::vector<int> holes = pe.little;
      while (!holes.empty()) {
        const RealPoint c = here();
        size_t best = 0;
        double bd = 1e300;
        for (size_t k = 0; k < holes.size(); ++k) {
          const RealPoint m = pl.items[size_t(holes[k])].box.centre();
          const double d = std::hypot(double(m.x) - c.x, double(m.y) - c.y);
          if (d < bd) bd = d, best = k;
        }
        const Item& h = pl.items[size_t(holes[best])];
        holes.erase(holes.begin() + long(best));
        float x = c.x, y = c.y;
        if (std::hypot(double(x) - h.box.centre().x, double(y) - h.box.centre().y) < 1e-3) x += 1;
        int found = 0, error = 0;
        cut_little_hole(h.little, 0, 1, 0, &x, &y, &found, &error);
        if (error != 0) lost(h.part, h.contour);
      }
      for (const Planned& pc : pe.inner) cut_planned(pe.part, pc);
      t = here();
      for (int pass : {0, 1, 3, 4}) run_stored_paths(pe.part, &t, nullptr, pass);
      if (pe.has_outer) cut_planned(pe.part, pe.outer);
    }
    const std::vector<RapidMove> moves = list_rapid_moves(run_start);
    st.rapid = rapid_length(moves);
  }
  set_heads_hint(false);
  set_auto_cut_flag(old_flag);
  g_plate = nullptr;
  set_duplic_lead_test(nullptr);
  g_pierces = nullptr;
  g_leads = nullptr;
  post(st.stopped ? "automatic cutting stopped" : "automatic cutting done");
  return st;
}

}  // namespace

AutoCutStats run_automatic_cutting(const AutoCutOptions& o) {
  bool expected = false;
  if (!g_busy.compare_exchange_strong(expected, true)) {
    AutoCutStats s;
    s.stopped = true;
    return s;
  }
  g_stop = false;
  AutoCutStats s = run(o);
  g_busy = false;
  return s;
}

bool start_automatic_cutting(const AutoCutOptions& o) {
  bool expected = false;
  if (!g_busy.compare_exchange_strong(expected, true)) return false;
  if (g_worker.joinable()) g_worker.join();
  g_stop = false;
  {
    std::lock_guard<std::mutex> l(g_mutex);
    g_messages.clear();
    g_draws = 0;
  }
  try {
    if (g_refuse_worker) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    g_worker = std::thread([o] {
      pathmod::set_worker_thread(true);
      while (g_hold_worker.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      AutoCutStats s = run(o);
      {
        std::lock_guard<std::mutex> l(g_mutex);
        g_result = std::move(s);
      }
      g_busy = false;
    });
  } catch (const std::system_error&) {
    // No worker: the module is not left locked.
    g_busy = false;
    post("automatic cutting could not start");
    return false;
  }
  g_threaded = true;
  return true;
}

bool poll_automatic_cutting(std::vector<std::string>* messages, int* draws) {
  // The drawings the worker asked for are made here, on the caller's thread.
  run_screen_queue();
  std::lock_guard<std::mutex> l(g_mutex);
  if (messages) messages->assign(g_messages.begin(), g_messages.end());
  g_messages.clear();
  if (draws) *draws = g_draws;
  g_draws = 0;
  return g_busy.load();
}

AutoCutStats wait_automatic_cutting() {
  if (g_worker.joinable()) g_worker.join();
  run_screen_queue();
  g_threaded = false;
  std::lock_guard<std::mutex> l(g_mutex);
  return g_result;
}

void stop_automatic_cutting() { g_stop = true; }
void set_automatic_cutting_poll(bool (*poll)()) { g_poll = poll; }
void refuse_worker_start(bool on) { g_refuse_worker = on; }
void hold_automatic_cutting(bool on) { g_hold_worker = on; }
bool automatic_cutting_busy() { return g_busy.load(); }

int test_leads(int from, int self) {
  if (!g_plate) {
    Plate pl;
    collect(pl);
    return test_points(pl, lead_points(from), self);
  }
  return test_points(*g_plate, lead_points(from), self);
}

AutoCutStats run_head_groups(const std::vector<std::pair<int, float>>& groups, const AutoCutOptions& base) {
  AutoCutStats total;
  int prev = -1;
  for (size_t g = 0; g < groups.size(); ++g) {
    const auto& [heads, distance] = groups[g];
    g_leave_incomplete = false;
    for (size_t k = g + 1; k < groups.size(); ++k) g_leave_incomplete |= groups[k].first < heads;
    if (heads != prev) {
      cut_chghed(std::max(1, heads), 0, distance, 1);
      cut_xinhed();
      prev = heads;
    }
    AutoCutOptions o = base;
    float x = o.start_x, y = o.start_y;
    if (cut_before_p(0, cut_inq_npct(), &x, &y) >= 0) o.start_x = x, o.start_y = y;
    const AutoCutStats s = run_automatic_cutting(o);
    total.contours += s.contours;
    total.failed += s.failed;
    total.pierces += s.pierces;
    total.rapid += s.rapid;
    total.paths += s.paths;
    total.rolled_back += s.rolled_back;
    total.detours += s.detours;
    total.straight_marked += s.straight_marked;
    total.duplicated += s.duplicated;
    total.refused_parts += s.refused_parts;
    total.error_bits = s.error_bits;
    total.order.insert(total.order.end(), s.order.begin(), s.order.end());
    total.gave_up = s.gave_up;
    if (s.stopped) {
      total.stopped = true;
      break;
    }
    if (total.failed > 3) break;  // more than three failed: the groups after are not tried
  }
  g_leave_incomplete = false;
  return total;
}

AutoCutOptions options_from_list() {
  AutoCutOptions o;
  float x = 0, y = 0;
  if (cut_before_p(0, cut_inq_npct(), &x, &y) >= 0) o.start_x = x, o.start_y = y;
  float f1 = 0, f2 = 0, f3 = 0;
  int mode = 0, internals = 0, straight = 0, direction = 0, corner = 0, visual = 0, margin = 0;
  get_order_autocut_pars(&f1, &f2, &f3, &mode, &internals, &straight, &direction, &corner, &visual, &margin);
  o.direction = std::clamp(direction, 0, 3);
  o.corner = corner >= 0 && corner <= 3 ? corner : -1;
  o.pierce_offset = std::max(0.f, f1);
  o.pierce_in_margin = margin != 0;
  o.lead_offset = std::max(0.f, f2);
  o.mode = mode >= 0 && mode <= 2 ? mode : 0;
  o.auto_avoid_off = std::max(0.f, f3);
  o.straight_moves = straight != 0;
  o.inner_only = internals != 0;
  o.visual_search = visual != 0;
  return o;
}

bool lead_leaves_contour_once(const std::vector<RealPoint>& lead, const std::vector<RealPoint>& outline,
                              double distance) {
  if (lead.size() < 2 || outline.size() < 2) return true;
  auto away = [&](RealPoint q) {
    int seg = 0;
    float t = 0, fx = 0, fy = 0;
    return double(geo_closst(&outline[0].x, int(outline.size()), q.x, q.y, &seg, &t, &fx, &fy));
  };
  bool left = false;
  for (size_t i = 0; i + 1 < lead.size(); ++i) {
    const RealPoint a = lead[i], b = lead[i + 1];
    const double len = std::hypot(double(b.x) - a.x, double(b.y) - a.y);
    const int steps = std::clamp(int(std::ceil(len / (0.5 * distance))), 1, 64);
    for (int s = 1; s <= steps; ++s) {
      const double t = double(s) / steps;
      const double d = away({float(a.x + t * (b.x - a.x)), float(a.y + t * (b.y - a.y))});
      if (d >= distance) left = true;
      else if (left && d < distance - 1e-3) return false;
    }
  }
  return true;
}

void plan_rapid_reset() {
  g_rapid = 0;
  g_rapid_any = false;
}
void plan_rapid_record(float x, float y) {
  if (g_rapid_any) g_rapid += std::hypot(double(x) - g_rapid_last.x, double(y) - g_rapid_last.y);
  g_rapid_last = {x, y};
  g_rapid_any = true;
}
void plan_rapid_at(float x, float y) {
  g_rapid_last = {x, y};
  g_rapid_any = true;
}
double plan_rapid_length() { return g_rapid; }
int auto_duplicate_cut(int placement, bool complete) {
  if (placement < 0 || placement >= ord_inq_nparts()) return -1;
  if (ord_inq_kutnum(placement) != 0) return 1;
  if (g_stop.load()) return 0;
  const int unique = ord_inq_locin(placement);
  const cutl::Reader rd;
  const std::vector<cutl::Element> els = rd.elements();
  // The source: the placement of the same part the list cut last.
  int source = -1;
  for (size_t k = els.size(); k-- > 0 && source < 0;) {
    const cutl::Element& e = els[k];
    if (e.begin < 8 || (e.code != CC_CONTOUR && e.code != CC_ITEM) || e.heads.empty()) continue;
    const int p = e.heads[0].part - 1;
    if (p >= 0 && p < ord_inq_nparts() && p != placement && ord_inq_locin(p) == unique) source = p;
  }
  if (source < 0) return -2;
  float wx0 = 0, wy0 = 0, wx1 = 0, wy1 = 0;
  ord_getopl_lim(&wx0, &wy0, &wx1, &wy1);
  const int length = cut_inq_npct();
  auto copy = [&](int first, int last) {
    float lx = 0, ly = 0;
    cut_before_p(0, cut_inq_npct(), &lx, &ly);
    int target = placement + 1, error = 0;
    cut_duplic(first, last, cut_inmat_before(0, first), &target, 0, wx0, wy0, wx1, wy1, lx, ly, &error);
    return error;
  };
  // Each lead-in ... lead-out of the source's contours (its outer one only
  // when complete parts are cut), and each of its stored paths, in list order.
  for (size_t k = 0; k < els.size(); ++k) {
    const cutl::Element& e = els[k];
    if (e.begin < 8) continue;
    int first = -1, last = -1;
    if (e.code == CC_LEAD_IN && k + 1 < els.size() && els[k + 1].code == CC_CONTOUR) {
      const cutl::Element& c = els[k + 1];
      if (c.heads.empty() || c.heads[0].part - 1 != source || (!complete && c.heads[0].second == 0)) continue;
      for (size_t j = k + 2; j < els.size() && last < 0; ++j) {
        if (els[j].code == CC_LEAD_OUT) last = els[j].close >= 0 ? els[j].close : els[j].end - 1;
        if (els[j].code == CC_LEAD_IN || els[j].code == CC_CONTOUR) break;
      }
      if (last < 0) continue;
      first = e.begin;
    } else if (e.code == CC_ITEM && !e.heads.empty() && e.heads[0].part - 1 == source) {
      first = e.begin;
      last = e.close >= 0 ? e.close : e.end - 1;
    } else {
      continue;
    }
    const int error = copy(first, last);
    if (error != 0) {
      // The part is cut whole or not at all: its copies so far go back.
      n_auto_uncomplete_backup(length, 0, 0, nullptr, nullptr);
      if (length < cut_inq_npct()) cut_reloc_npct(length);
      return error < 0 ? 0 : -1;
    }
    if (g_stop.load()) return 0;
  }
  return 1;
}
int auto_remnant_blocks(float* x, float* y) {
  float lx = 0, ly = 0;
  cut_before_p(0, cut_inq_npct(), &lx, &ly);
  int before = 0;
  {
    cutl::Reader rd;
    for (const cutl::Element& e : rd.elements()) before += e.code == CC_PATH;
  }
  const int r = make_auto_remnant(&lx, &ly);
  cut_before_p(0, cut_inq_npct(), &lx, &ly);
  if (x) *x = lx;
  if (y) *y = ly;
  if (r < 0) return r;
  int after = 0;
  cutl::Reader rd;
  for (const cutl::Element& e : rd.elements()) after += e.code == CC_PATH;
  return after - before;
}
int auto_material_switch(int) { return cut_inq_INMAT(); }

}  // namespace pathmod

namespace {
int (*g_auto_runner)(int*, int*) = nullptr;
int g_auto_remnant = 0;
int g_auto_remnant_result = 1;

// The placed parts the cut has not reached yet (dummies aside): what the
// core's iscut answers to the batch run.
int count_not_cut() {
  if (!ord_is_order()) return 0;
  int n = 0;
  for (int i = 0; i < ord_inq_nparts(); ++i)
    if (ord_inq_kutnum(i) == 0 && ord_if_npart_dummy(i) <= 0) ++n;
  return n;
}
const bool g_not_cut_counter_set = [] {
  krn_set_not_cut_counter(count_not_cut);
  return true;
}();
}  // namespace

extern "C" {

void cut_set_auto_interactive_runner(int (*runner)(int* cut, int* failed)) { g_auto_runner = runner; }
void cut_set_auto_remnant(int on) { g_auto_remnant = on ? 1 : 0; }
int cut_inq_auto_remnant(void) { return g_auto_remnant; }
int cut_inq_auto_remnant_result(void) { return g_auto_remnant_result; }

int automatic_cutting(int mode, int* failed, int* errors, int* bits, int* close) {
  if (close) *close = 0;
  // The Auto Cut command outside a batch run: the dialog road.
  int batch_a = 0, batch_b = 0;
  if (mode == 0 && g_auto_runner && otordf(&batch_a, &batch_b) == 0) {
    int cut = 0, left = 0;
    const int r = g_auto_runner(&cut, &left);
    if (failed) *failed = left;
    if (errors) *errors = left;
    if (bits) *bits = 0;
    return r == 1 ? 1 : 0;
  }
  pathmod::AutoCutOptions o = pathmod::options_from_list();
  // A batch run cuts complete parts in the plain mode.
  o.pierce_in_margin = false;
  o.mode = 0;
  o.auto_avoid_off = 0;
  o.straight_moves = false;
  o.inner_only = false;
  o.visual_search = false;
  // In a batch run the head entries the batch handed over are cut one after
  // the other (a head change where the number of heads changes); without
  // entries the plate is cut with the heads in force.
  const bool batch = otordf(&batch_a, &batch_b) != 0;
  int heads[KRN_OTO_ENTRIES] = {};
  float distances[KRN_OTO_ENTRIES] = {};
  const int entries = batch ? get_for_otoord(nullptr, KRN_OTO_ENTRIES, heads, distances) : 0;
  pathmod::AutoCutStats s;
  if (entries > 0) {
    std::vector<std::pair<int, float>> groups;
    for (int i = 0; i < entries; ++i) groups.push_back({heads[i], distances[i]});
    s = pathmod::run_head_groups(groups, o);
  } else {
    s = pathmod::run_automatic_cutting(o);
  }
  if (batch) {
    set_otocut_er(0);
    const int bits_seen = s.error_bits | (s.stopped ? 1 : 0);
    if (s.failed == 0 && bits_seen == 0) {
      iscut(1, close);
    } else {
      iscut(1, nullptr);
      if (list_of_ers(mode, 0, 0, s.failed, bits_seen) != 0) set_otocut_er(-1);
    }
  }
  // With auto remnants on, a plate whose every part was cut has its
  // remnant cut off; a plate with parts left keeps its rest for them.
  g_auto_remnant_result = 1;
  if (g_auto_remnant && s.failed == 0 && !s.stopped && !s.gave_up && s.contours > 0) {
    float x = 0, y = 0;
    s.remnant = pathmod::auto_remnant_blocks(&x, &y);
    g_auto_remnant_result = s.remnant;
  }
  if (failed) *failed = s.failed;
  if (errors) *errors = s.failed;
  if (bits) *bits = s.error_bits | (s.stopped ? 1 : 0);
  return s.failed > 0 || s.stopped ? 1 : 0;
}

}  // extern "C"
