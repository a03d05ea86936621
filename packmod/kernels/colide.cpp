// Contact distance: how far outline A travels along +x before it touches
// outline B. Vertex-against-element tests in both directions and curve-
// against-curve tests for arcs; pairs are found through a grid over y so that
// only elements whose height ranges meet are compared.
#include <algorithm>
#include <cmath>
#include <vector>

#include "nest_kernel.h"
#include "planekit.h"

namespace packmod {
namespace {

// Height limits closer to zero than this are set to exactly 0 in read_elems.
constexpr float kSnap = 0.001f;

// One segment or arc of an outline. The flag chooses its tests: 1 uses only the start vertex, 2
// only the body, 3 both, and elements with 0 are left out by read_elems.
struct El {
  int k = 0;  // start index
  bool arc = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float lo = 0, hi = 0;  // snapped height range
  float r = 0;
  int dir = 0;
  float cx = 0, cy = 0;
  float flag = 0;
};

// Coordinates this large cannot be real points; in x they announce that the entries after them
// describe an arc.
bool is_marker(float v) { return v >= 1e24f; }

// The elements of a marker list with their flags; an arc whose entries run
// past the end ends the list.
std::vector<El> read_elems(const float* x, const float* y, int n, const float* f) {
  std::vector<El> out;
  if (!x || !y || !f || n <= 1) return out;
  int k = 0;
  while (k < n - 1) {
    El e;
    e.k = k;
    e.flag = f[k];
    e.x0 = x[k];
    e.y0 = y[k];
    if (is_marker(x[k + 1])) {
      // An arc takes entries k to k+4: start, marker, radius with direction in y, centre, end. The
      // end is also the start of the next element, hence the step of 4.
      if (k + 4 >= n) break;
      e.arc = true;
      e.r = x[k + 2];
      e.dir = y[k + 2] > 0 ? 1 : (y[k + 2] < 0 ? -1 : 0);
      e.cx = x[k + 3];
      e.cy = y[k + 3];
      e.x1 = x[k + 4];
      e.y1 = y[k + 4];
      // For arcs the flag slots k+1 and k+2 carry the lowest and highest y, as put there by
      // contact_flags, so that function must have filled f for an outline with arcs.
      e.lo = f[k + 1];
      e.hi = f[k + 2];
      k += 4;
    } else {
      e.x1 = x[k + 1];
      e.y1 = y[k + 1];
      e.lo = std::min(e.y0, e.y1);
      e.hi = std::max(e.y0, e.y1);
      k += 1;
    }
    if (std::fabs(e.lo) < kSnap) e.lo = 0;
    if (std::fabs(e.hi) < kSnap) e.hi = 0;
    if (e.flag != 0) out.push_back(e);
  }
  return out;
}

// Elements of B bucketed by height.
class YGrid {
 public:
  // Keeps a reference to the elements, so the vector must outlive the grid and stay unchanged.
  // Each element is listed in every bucket its height range touches: 100 elements over heights 0
  // to 50 give buckets 0.5 high, and one from 1.2 to 2.1 goes into buckets 2, 3 and 4.
  explicit YGrid(const std::vector<El>& es) : es_(es) {
    // A short outline is searched whole: buckets would cost more than they
    // save.
    if (es.size() <= kFlat) return;
    stamp_.assign(es.size(), 0);
    lo_ = es[0].lo;
    float hi = es[0].hi;
    for (const El& e : es) {
      lo_ = std::min(lo_, e.lo);
      hi = std::max(hi, e.hi);
    }
    nb_ = int(std::min<size_t>(es.size(), 4096));
    h_ = (hi - lo_) / float(nb_);
    // With all elements at one height the bucket height is 0 and would divide by zero in bucket(),
    // so a single bucket is used.
    if (!(h_ > 0)) {
      h_ = 1;
      nb_ = 1;
    }
    buckets_.resize(size_t(nb_));
    for (size_t j = 0; j < es.size(); ++j)
      for (int b = bucket(es[j].lo); b <= bucket(es[j].hi); ++b) buckets_[size_t(b)].push_back(int(j));
  }
  // Elements whose ranges meet [lo, hi], ascending.
  void query(float lo, float hi, std::vector<int>* out) {
    out->clear();
    if (es_.empty()) return;
    if (es_.size() <= kFlat) {
      for (int j = 0; j < int(es_.size()); ++j)
        if (!(es_[size_t(j)].lo > hi || es_[size_t(j)].hi < lo)) out->push_back(j);
      return;
    }
    // A new epoch per query marks elements already seen in another bucket without clearing stamp_.
    // It is raised before use, so the initial stamps of 0 do not match the first query.
    ++epoch_;
    for (int b = bucket(lo); b <= bucket(hi); ++b)
      for (int j : buckets_[size_t(b)]) {
        if (stamp_[size_t(j)] == epoch_) continue;
        stamp_[size_t(j)] = epoch_;
        if (es_[size_t(j)].lo > hi || es_[size_t(j)].hi < lo) continue;
        out->push_back(j);
      }
    // Buckets yield elements out of order. Sorting gives the same order as the flat search, which
    // matters because among equal distances the first pair tried is kept.
    std::sort(out->begin(), out->end());
  }

 private:
  int bucket(float y) const {
    const float t = (y - lo_) / h_;
    // Heights below the grid, and NaN, fall into bucket 0; the line below puts the top edge and
    // anything above it into the last bucket.
    if (!(t > 0)) return 0;
    return std::min(nb_ - 1, int(t));
  }
  static constexpr size_t kFlat = 48;
  const std::vector<El>& es_;
  std::vector<uint32_t> stamp_;
  uint32_t epoch_ = 0;
  std::vector<std::vector<int>> buckets_;
  float lo_ = 0, h_ = 1;
  int nb_ = 1;
};

struct Best {
  float d = kNoContact;
  int i = -1, j = -1;
  float yc = 0;
  double xb = 0;  // contact x on B
  double xa = 0;  // contact x on A before the travel
};

bool at_extreme(float y, const El& e) { return y == e.lo || y == e.hi; }

// Mirrors an arc in x (the travel direction turns round).
void mirror_arc(const El& e, float* cx, float* x0, float* x1, int* dir) {
  *cx = -e.cx;
  *x0 = -e.x0;
  *x1 = -e.x1;
  *dir = -e.dir;
}

// The x on an element at height y nearest to xr (arcs: the roots on the arc).
double x_on(const El& e, double y, double xr) {
  if (!e.arc) {
    const double dy = double(e.y1) - e.y0;
    // On a horizontal segment every x fits the height, so the wanted x is just limited to the
    // segment's span.
    if (dy == 0) return std::clamp(xr, double(std::min(e.x0, e.x1)), double(std::max(e.x0, e.x1)));
    const double t = std::clamp((y - e.y0) / dy, 0.0, 1.0);
    return e.x0 + t * (double(e.x1) - e.x0);
  }
  // When no radius is given, the distance from centre to start point serves instead.
  const double r = std::fabs(e.r) > 0 ? std::fabs(e.r) : std::hypot(e.x0 - e.cx, e.y0 - e.cy);
  const double h = y - e.cy;
  // Rounding can put y slightly beyond the circle; the lower limit of 0 keeps the square root
  // defined and gives the top or bottom point.
  const double w = std::sqrt(std::max(0.0, r * r - h * h));
  const double a = e.cx - w, b = e.cx + w;
  // Both roots belong to the full circle and xr decides between them: radius 5 about the origin at
  // y = 3 gives -4 and 4, and xr = 3 picks 4.
  return std::fabs(a - xr) <= std::fabs(b - xr) ? a : b;
}

void take(Best* best, double d, int i, int j, float yc, double xa, double xb) {
  best->d = float(d);
  best->i = i;
  best->j = j;
  best->yc = yc;
  best->xa = xa;
  best->xb = xb;
}

// Position along an element at the contact point; may pass to the next one.
void position(const El& e, int n, double px, float yc, float flat, float last, int* elem, float* pos) {
  *elem = e.k;
  if (e.arc) {
    *pos = geo_uarc(e.r, e.dir, e.cx, e.cy, e.x0, e.y0, e.x1, e.y1, float(px), yc);
    return;
  }
  // A segment position is the fraction of its height, so a nearly level one, or a contact at its
  // start height, is reported as 0. Past last, the contact counts as the start of the next
  // element: from y 0 to 10 with last 0.9995, a contact at 9.998 gives 0.9998 and moves on.
  const float dy = e.y1 - e.y0;
  if (yc == e.y0 || std::fabs(dy) < flat) {
    *pos = 0;
    return;
  }
  float u = (yc - e.y0) / dy;
  if (u > last) {
    u = 0;
    *elem = e.k + 1;
    // Entry n - 1 is the end of the list and starts no element, so the position wraps to the first
    // one.
    if (*elem >= n - 1) *elem = 0;
  }
  *pos = u;
}

}  // namespace

// Prepares the f array that contact_distance needs: 3 for an ordinary entry, 0 for the last one,
// and the height range in the two slots after an arc's start. It writes n values, and an arc that
// would run past the end keeps plain 3s.
void contact_flags(const float* x, const float* y, int n, float* f) {
  if (!x || !y || !f) return;
  for (int k = 0; k < n; ++k) f[k] = 3;
  for (int k = 0; k + 1 < n; ++k) {
    if (!is_marker(x[k + 1]) || k + 4 >= n) continue;
    float mn[2] = {1e25f, 1e25f}, mx[2] = {-1e25f, -1e25f};
    geo_boxarc(x[k + 3], y[k + 3], x[k + 2], y[k + 2] > 0 ? 1 : (y[k + 2] < 0 ? -1 : 0), x[k], y[k], x[k + 4],
               y[k + 4], mn, mx);
    f[k + 1] = mn[1];
    f[k + 2] = mx[1];
    f[k + 3] = 3;
    // Together with the loop's own increment this lands on the arc's end point, which may start
    // the next element.
    k += 3;
  }
  if (n > 0) f[n - 1] = 0;
}

Contact contact_distance(int mode, const float* xa, const float* ya, int na, const float* xb, const float* yb,
                         int nb, const float* fa, const float* fb) {
  Contact c;
  const std::vector<El> A = read_elems(xa, ya, na, fa);
  const std::vector<El> B = read_elems(xb, yb, nb, fb);
  if (A.empty() || B.empty()) return c;
  YGrid grid(B);
  std::vector<int> cand;
  Best best;
  for (int i = 0; i < int(A.size()); ++i) {
    const El& a = A[size_t(i)];
    grid.query(a.lo, a.hi, &cand);
    if (cand.empty()) continue;
    // A's start vertex is used in T1, its body in T2 and T3; flag 3 runs all of them.
    const bool pass1 = a.flag != 2, pass2 = a.flag != 1;
    if (pass1) {
      for (int j : cand) {
        const El& b = B[size_t(j)];
        if (b.flag == 1) continue;
        // T1: A's start vertex against B's element.
        double d = 0;
        const float y = a.y0;
        if (!b.arc) {
          bool run;
          if (mode == 1) {
            // Each height range is open at one end so that a vertex shared by two segments is not
            // taken by both. For b from 0 to 10 and an extreme vertex, mode 1 takes y = 10 but not
            // 0. Other modes take 0 but not 10, except that mode 0 also accepts heights within
            // 0.001 of either end.
            run = at_extreme(y, a) ? (b.lo + 0.001f <= y && y <= b.hi) : (b.lo < y && y <= b.hi);
          } else if (at_extreme(y, a)) {
            run = (mode == 0 && (std::fabs(y - b.y0) <= 0.001f || std::fabs(y - b.y1) <= 0.001f)) ||
                  (b.lo <= y && y <= b.hi - 0.001f);
          } else {
            run = b.lo <= y && y < b.hi;
          }
          if (!run) continue;
          d = geo_cxptsg(1, a.x0, a.y0, b.x0, b.y0, b.x1, b.y1);
        } else if (!geo_cxptar(1, a.x0, a.y0, b.r, b.dir, b.cx, b.cy, b.x0, b.y0, b.x1, b.y1, &d)) {
          continue;
        }
        // A slight overlap, down to -0.001, still counts as touching. The strict comparison keeps
        // the first pair found among equals.
        if (d > -0.001 && d < best.d) take(&best, d, i, j, y, a.x0, a.x0 + d);
      }
    }
    if (!pass2) continue;
    for (int j : cand) {
      const El& b = B[size_t(j)];
      if (b.flag != 2) {
        // T2: B's start vertex against A's element.
        double d = 0;
        const float y = b.y0;
        bool run = true;
        if (!a.arc) {
          // When both elements span the same heights within 0.001 and A's is taller than 0.01, the
          // range test is skipped, so a rounding difference at the ends cannot lose the contact.
          // Otherwise the open end is opposite to that of T1.
          if (!(a.hi - a.lo > 0.01f && std::fabs(b.lo - a.lo) <= 0.001f && std::fabs(b.hi - a.hi) <= 0.001f)) {
            if (mode == 1)
              run = at_extreme(y, b) ? (a.lo <= y && y <= a.hi - 0.001f) : (a.lo <= y && y < a.hi);
            else
              run = at_extreme(y, b) ? (a.lo + 0.001f <= y && y <= a.hi) : (a.lo < y && y <= a.hi);
          }
          if (run) d = geo_cxptsg(2, b.x0, b.y0, a.x0, a.y0, a.x1, a.y1);
        } else {
          run = geo_cxptar(0, b.x0, b.y0, a.r, a.dir, a.cx, a.cy, a.x0, a.y0, a.x1, a.y1, &d) != 0;
        }
        // Here the contact x is known on B, and the point on A before the travel lies d to its
        // left.
        if (run && d > -0.001 && d < best.d) take(&best, d, i, j, y, b.x0 - d, b.x0);
      }
      if (b.flag == 1 || (!a.arc && !b.arc)) continue;
      // T3: curve against curve (arcs of either sense).
      float yc = 0;
      double d = 0;
      int got = 0;
      if (!a.arc) {
        got = geo_cxsgar(a.x0, a.y0, a.x1, a.y1, b.r, b.dir, b.cx, b.cy, b.x0, b.y0, b.x1, b.y1, &yc, &d);
      } else if (!b.arc) {
        // The arc travels towards the segment: mirrored, the segment travels.
        float cx, x0, x1;
        int dir;
        mirror_arc(a, &cx, &x0, &x1, &dir);
        // Mirroring both elements in x reverses their roles and leaves the distance and height
        // unchanged, so the segment-against-arc routine serves this case too. The arc's direction
        // must flip with it.
        got = geo_cxsgar(-b.x0, b.y0, -b.x1, b.y1, a.r, dir, cx, a.cy, x0, a.y0, x1, a.y1, &yc, &d);
      } else {
        got = geo_cxarar(a.r, a.dir, a.cx, a.cy, a.x0, a.y0, a.x1, a.y1, b.r, b.dir, b.cx, b.cy, b.x0, b.y0,
                         b.x1, b.y1, &yc, &d);
      }
      // Written with negations so that a NaN distance is rejected as well. Unlike the vertex
      // tests, no negative distance is accepted.
      if (!got || !(d >= 0) || !(d < best.d)) continue;
      // Only the height is returned, and a circle has two points at that height. A first guess on
      // A plus the travel picks the point on B, and that point moved back by d then picks the
      // matching one on A.
      const double xbv = x_on(b, yc, x_on(a, yc, b.cx) + d);
      take(&best, d, i, j, yc, x_on(a, yc, xbv - d), xbv);
    }
  }
  if (best.d == kNoContact || best.i < 0) return c;
  float d = best.d;
  // Distances within 0.001 become 0, and longer ones are cut by 0.001 so that A stops just short
  // of B: 12.5 becomes 12.499.
  if (std::fabs(d) <= 0.001f)
    d = 0;
  else if (d > 0.001f)
    d -= 0.001f;
  c.dist = d;
  c.found = 1;
  position(A[size_t(best.i)], na, best.xa, best.yc, 0.00005f, 0.9995f, &c.elem_a, &c.pos_a);
  position(B[size_t(best.j)], nb, best.xb, best.yc, 0.00001f, 0.99999f, &c.elem_b, &c.pos_b);
  return c;
}

}  // namespace packmod

extern "C" {

// Any output pointer may be null. Without contact only dist and found are written, and the element
// and position outputs keep their old values.
void colide(int mode, const float* xa, const float* ya, int na, const float* xb, const float* yb, int nb,
            const float* fa, const float* fb, int* elem_a, float* pos_a, int* elem_b, float* pos_b, float* dist,
            int* found) {
  const packmod::Contact c = packmod::contact_distance(mode, xa, ya, na, xb, yb, nb, fa, fb);
  if (dist) *dist = c.dist;
  if (found) *found = c.found;
  if (!c.found) return;
  if (elem_a) *elem_a = c.elem_a;
  if (pos_a) *pos_a = c.pos_a;
  if (elem_b) *elem_b = c.elem_b;
  if (pos_b) *pos_b = c.pos_b;
}

// Same calculation with arguments by reference and elements counted from 1; a null mode or count
// is taken as 0. The element numbers are written only if found is supplied and set, since that is
// how the contact is recognised here.
void COLIDE(int* mode, float* xa, float* ya, int* na, float* xb, float* yb, int* nb, float* fa, float* fb,
            int* elem_a, float* pos_a, int* elem_b, float* pos_b, float* dist, int* found) {
  int ea = 0, eb = 0;
  colide(mode ? *mode : 0, xa, ya, na ? *na : 0, xb, yb, nb ? *nb : 0, fa, fb, &ea, pos_a, &eb, pos_b, dist, found);
  if (found && *found) {
    if (elem_a) *elem_a = ea + 1;
    if (elem_b) *elem_b = eb + 1;
  }
}

}  // extern "C"
