// Intersections of items, the cut points along one item, splitting items at
// cut points, and the whole-geometry split of the geocut module.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <set>
#include <vector>

#include "corekit.h"
#include "curves_internal.h"
#include "planekit.h"

namespace {

// Crossing tolerance while the geocut module runs; cross_tolerance() ignores it in the other
// modules.
double g_min_gap = 0.001;
// Optional finder of the items near a box, set together with its context. While it is null,
// n_curcuts_t tests the whole index range.
GeoNearItems g_near = nullptr;
void* g_near_context = nullptr;

double dist(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// Crossings of two items before they are handed out.
struct Cuts {
  // Parallel arrays, one entry per crossing: t1 is the parameter on the first item given, t2 on
  // the second. They must keep equal lengths, so entries go in and out through add and drop.
  std::vector<float> x, y, t1, t2;
  void add(float px, float py, float a, float b) {
    x.push_back(px);
    y.push_back(py);
    t1.push_back(a);
    t2.push_back(b);
  }
  int size() const { return int(x.size()); }
  // Later entries move down by one, so a caller dropping several must start with the highest
  // index.
  void drop(int k) {
    x.erase(x.begin() + k);
    y.erase(y.begin() + k);
    t1.erase(t1.begin() + k);
    t2.erase(t2.begin() + k);
  }
  // The points belong to both items and stay; only the parameters change sides, for callers that
  // passed the items in the other order.
  void swap_sides() { std::swap(t1, t2); }
};

void take_two(Cuts& c, int n, const float* x, const float* y, const float* t1, const float* t2) {
  for (int k = 0; k < n; ++k) c.add(x[k], y[k], t1[k], t2[k]);
}

// Takes over the arrays a planekit list crossing allocated.
void take_list(Cuts& c, int n, float* x, float* y, float* t1, float* t2) {
  // A missing array means no cuts are taken, but the arrays are still given back below.
  for (int k = 0; k < n && x && y && t1 && t2; ++k) c.add(x[k], y[k], t1[k], t2[k]);
  utl_free(x);
  utl_free(y);
  utl_free(t1);
  utl_free(t2);
}

// Writes a polyline's arrays back into its pairs (after a geocut crossing
// moved its ends).
void put_back(int i, const std::vector<float>& x, const std::vector<float>& y) {
  GEOITEM* it = n_get_geoitem(i);
  // Bounded by both the item's own pair count and the copy's length, so a differing length cannot
  // write past either.
  for (int k = 0; k < it->npts && size_t(k) < x.size(); ++k) {
    it->pts[2 * k] = x[size_t(k)];
    it->pts[2 * k + 1] = y[size_t(k)];
  }
  ss::changed();
}

// In the NC output module, crossings of neighbouring items that lie within
// 0.1 of either end of the first item are not crossings.
void drop_near_ends(Cuts& c, float sx, float sy, float ex, float ey) {
  auto near_end = [&](int k) {
    return dist(c.x[size_t(k)], c.y[size_t(k)], sx, sy) < 0.1 || dist(c.x[size_t(k)], c.y[size_t(k)], ex, ey) < 0.1;
  };
  // Index 1 is tested before index 0, because dropping 0 first would move the other cut into its
  // place. With both cuts near the ends, drop(1) and then drop(0) leave none.
  if (c.size() == 2 && near_end(1)) c.drop(1);
  if (c.size() >= 1 && near_end(0)) c.drop(0);
}

// Crossings of items a and b, a of a kind not above b's (parameters t1 on a).
Cuts cross(int a, int b, float tol, int module) {
  // Each branch handles one pair of kinds in rising order; a pair in falling order reaches the end
  // and yields no cuts. In the geocut module the call can also move the items themselves, so it is
  // not a pure query there.
  Cuts c;
  GEOITEM* A = n_get_geoitem(a);
  GEOITEM* B = n_get_geoitem(b);
  int ka = A->intgm, kb = B->intgm;
  bool geocut = module == APP_GEOCUT;
  float x[2], y[2], t1[2], t2[2];
  if (ka == GK_LINE && kb == GK_LINE) {
    // Shared ends meet exactly there.
    const float ea[2][2] = {{A->p1x, A->p1y}, {A->p2x, A->p2y}};
    const float eb[2][2] = {{B->p1x, B->p1y}, {B->p2x, B->p2y}};
    // At most one shared end is recorded, and a's end is the point kept, so b's end may lie up to
    // tol away from it. Two lines with the same ends therefore give one crossing, at a's first
    // end.
    for (auto& p : ea)
      for (auto& q : eb)
        if (c.size() == 0 && dist(p[0], p[1], q[0], q[1]) <= tol)
          c.add(p[0], p[1], geo_useg(A->p1x, A->p1y, A->p2x, A->p2y, p[0], p[1]),
                geo_useg(B->p1x, B->p1y, B->p2x, B->p2y, p[0], p[1]));
    // Leaving here also keeps the geocut branch from moving lines that already share an end.
    if (c.size()) return c;
    int n;
    if (geocut) {
      // The geocut routine works on copies of the ends; they go back into the items only when a
      // crossing was found.
      float la[4] = {A->p1x, A->p1y, A->p2x, A->p2y}, lb[4] = {B->p1x, B->p1y, B->p2x, B->p2y};
      n = geocut_lineline(tol, la, lb, x, y, t1, t2);
      if (n > 0) {
        A->p1x = la[0], A->p1y = la[1], A->p2x = la[2], A->p2y = la[3];
        B->p1x = lb[0], B->p1y = lb[1], B->p2x = lb[2], B->p2y = lb[3];
        ss::changed();
      }
    } else {
      n = geo_lineline(tol, A->p1x, A->p1y, A->p2x, A->p2y, B->p1x, B->p1y, B->p2x, B->p2y, x, y, t1, t2);
    }
    take_two(c, n, x, y, t1, t2);
    return c;
  }
  if (ka == GK_LINE && kb == GK_ARC) {
    // Layout of an arc's pts: radius, direction (0 for a full circle, otherwise its sign gives the
    // sense), centre x and y, start x and y, end x and y.
    float* q = B->pts;
    int n;
    if (geocut) {
      float la[4] = {A->p1x, A->p1y, A->p2x, A->p2y};
      // The line goes in as a copy and is written back on success, while the arc's own array is
      // handed over directly.
      n = geocut_linearc(tol, la, q, x, y, t1, t2);
      if (n > 0) {
        A->p1x = la[0], A->p1y = la[1], A->p2x = la[2], A->p2y = la[3];
        ss::changed();
      }
    } else {
      n = geo_linearc(tol, A->p1x, A->p1y, A->p2x, A->p2y, q[0], int(q[1]), q[2], q[3], q[4], q[5], q[6], q[7], x,
                      y, t1, t2);
    }
    take_two(c, n, x, y, t1, t2);
    // Neighbouring means adjacent item numbers, such as 7 and 8. The line is the first item here,
    // so its ends are the ones tested.
    if (module == APP_NC && std::abs(a - b) == 1) drop_near_ends(c, A->p1x, A->p1y, A->p2x, A->p2y);
    return c;
  }
  if (ka == GK_LINE && kb == GK_STRING) {
    std::vector<float> xs, ys;
    // The crossing routines want separate x and y arrays, while the item stores pairs; hence the
    // copies, and put_back when geocut has moved something.
    cv::as_arrays(b, xs, ys);
    float *px = nullptr, *py = nullptr, *pt1 = nullptr, *pt2 = nullptr;
    int n;
    if (geocut) {
      float la[4] = {A->p1x, A->p1y, A->p2x, A->p2y};
      n = geocut_xlnst(tol, la, xs.data(), ys.data(), int(xs.size()), &px, &py, &pt1, &pt2);
      if (n > 0) {
        A->p1x = la[0], A->p1y = la[1], A->p2x = la[2], A->p2y = la[3];
        // put_back also reports the change, which covers the line's new ends written just above.
        put_back(b, xs, ys);
      }
    } else {
      n = geo_xlnst(tol, A->p1x, A->p1y, A->p2x, A->p2y, xs.data(), ys.data(), int(xs.size()), &px, &py, &pt1,
                    &pt2);
    }
    take_list(c, n, px, py, pt1, pt2);
    return c;
  }
  if (ka == GK_ARC && kb == GK_ARC) {
    // The smaller circle first.
    bool swap = B->pts[0] < A->pts[0];
    // p and q follow the radius, not the argument order, so t1 belongs to p until swap_sides below
    // returns it to a. With radii 5 for a and 2 for b, p is b's arc.
    float* p = swap ? B->pts : A->pts;
    float* q = swap ? A->pts : B->pts;
    int n;
    if (geocut)
      n = geocut_arcarc(tol, p, q, x, y, t1, t2);
    else
      n = geo_arcarc(tol, p[0], int(p[1]), p[2], p[3], p[4], p[5], p[6], p[7], q[0], int(q[1]), q[2], q[3], q[4],
                     q[5], q[6], q[7], x, y, t1, t2);
    if (geocut && n > 0) ss::changed();
    take_two(c, n, x, y, t1, t2);
    // The ends tested are those of p, the smaller circle, which need not be item a.
    if (module == APP_NC && std::abs(a - b) == 1) drop_near_ends(c, p[4], p[5], p[6], p[7]);
    if (swap) c.swap_sides();
    return c;
  }
  if (ka == GK_ARC && kb == GK_STRING) {
    std::vector<float> xs, ys;
    cv::as_arrays(b, xs, ys);
    float* q = A->pts;
    float *px = nullptr, *py = nullptr, *pt1 = nullptr, *pt2 = nullptr;
    int n;
    if (geocut) {
      n = geocut_xarst(tol, q, xs.data(), ys.data(), int(xs.size()), &px, &py, &pt1, &pt2);
      if (n > 0) {
        ss::changed();
        put_back(b, xs, ys);
      }
    } else {
      n = geo_xarst(tol, q[0], int(q[1]), q[2], q[3], q[4], q[5], q[6], q[7], xs.data(), ys.data(), int(xs.size()),
                    &px, &py, &pt1, &pt2);
    }
    take_list(c, n, px, py, pt1, pt2);
    return c;
  }
  if (ka == GK_STRING && kb == GK_STRING) {
    std::vector<float> xa, ya, xb, yb;
    cv::as_arrays(a, xa, ya);
    float *px = nullptr, *py = nullptr, *pt1 = nullptr, *pt2 = nullptr;
    int n;
    // A polyline against itself has its own routine; both parameters then lie on the same item,
    // and n_curcuts_t uses both as cuts.
    if (a == b) {
      n = geo_xstit(tol, xa.data(), ya.data(), int(xa.size()), &px, &py, &pt1, &pt2);
    } else {
      cv::as_arrays(b, xb, yb);
      n = geo_xstst(tol, xa.data(), ya.data(), int(xa.size()), xb.data(), yb.data(), int(xb.size()), &px, &py, &pt1,
                    &pt2);
    }
    take_list(c, n, px, py, pt1, pt2);
  }
  return c;
}

// Allocates n floats, or reports the failure with the tag.
float* floats(int n, const char* tag) {
  // The result is null on failure, so callers must test it; a block they get is released with
  // utl_free.
  auto* p = static_cast<float*>(utl_malloc(sizeof(float) * size_t(n)));
  if (!p) NoMem(tag);
  return p;
}

// An item for which cv::ends fails counts as not far, so break_entity1 leaves it alone.
bool point_far_from_ends(int i, float x, float y) {
  float sx, sy, ex, ey;
  if (!cv::ends(i, &sx, &sy, &ex, &ey)) return false;
  return dist(x, y, sx, sy) > 0.01 && dist(x, y, ex, ey) > 0.01;
}

// Open items (lines, arcs that are no full circle, polylines whose ends lie
// 0.01 or more apart) are split only at a cut strictly inside 0.01..0.99.
bool worth_splitting(int i, const float* t, int n) {
  float sx, sy, ex, ey;
  // Full circles, closed polylines and items without ends are not open, so any cut is accepted for
  // them. A line with cuts at 0.005 and 1.0 is refused, but one more cut at 0.5 lets it through.
  bool open = !cv::is_full_circle(i) && cv::ends(i, &sx, &sy, &ex, &ey) &&
              (n_inq_intgm(i) != GK_STRING || dist(sx, sy, ex, ey) >= 0.01);
  if (!open) return true;
  for (int k = 0; k < n; ++k)
    if (t[k] > 0.01f && t[k] < 0.99f) return true;
  return false;
}

// Position along a polyline's pairs of the point nearest to (x, y).
double position(const float* pts, int n, const std::vector<cv::Elem>& es, float x, float y) {
  // Adds the length up to the nearest segment and the share of that segment's element. For pairs
  // (0,0), (10,0), (10,10) and the point (10,4), seg is 1 and t is 0.4, giving 10 + 0.4 * 10 = 14.
  // The elements must come from the same pairs, since they are matched by pair index.
  int seg = -1;
  float t = 0, fx, fy;
  geo_closst(pts, n, x, y, &seg, &t, &fx, &fy);
  if (seg < 0) return 0;
  double before = geo_lenst_p(pts, seg + 1);
  for (const cv::Elem& e : es)
    if (e.first == seg) return before + t * pk::elem_len(e);
  return before;
}

// Splits a polyline at its split points (positions along it) into items.
void split_polyline(int i, std::vector<double> at, cv::Steps& steps) {
  GEOITEM* it = n_get_geoitem(i);
  // The pairs are copied before any piece is made, so nothing below reads item i again while items
  // are being added.
  std::vector<float> pts(it->pts, it->pts + 2 * it->npts);
  std::vector<cv::Elem> es = cv::elements(pts.data(), it->npts);
  // Neighbours in sorted order bound the pieces, so callers may pass positions in any order. {0,
  // 20, 14} gives the pieces 0 to 14 and 14 to 20.
  std::sort(at.begin(), at.end());
  for (size_t k = 0; k + 1 < at.size(); ++k) {
    std::vector<float> piece = cv::sub_chain(es, at[k], at[k + 1]);
    int m = int(piece.size() / 2);
    // Repeated positions produce an empty or tiny piece, which is skipped here.
    if (m < 2 || dist(piece[0], piece[1], piece[2 * size_t(m) - 2], piece[2 * size_t(m) - 1]) <= 0.01) continue;
    steps.take(cv::make_polyline(piece.data(), m, steps.next()));
  }
}

// Cuts of item i with all live items, as create_new_geo1 collects them.
struct Collected {
  // Owns the arrays n_curcuts_t allocates and frees them on leaving the scope. Pass it by
  // reference: a copy would free the same blocks twice.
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

// Splits item i at its collected cuts; a broken item is deleted in the step
// of its pieces. Answers whether it was broken.
bool split_at_cuts(int i, const Collected& c) {
  if (c.n == 0 || !worth_splitting(i, c.t, c.n)) return false;
  int broken = 0;
  break_entity(i, c.x, c.y, c.t, c.n, &broken);
  // Deletion comes after the break, since break_entity reads the geometry of item i to build the
  // pieces.
  if (broken) n_delent1(i, 0);
  return broken != 0;
}

}  // namespace

namespace cv {

float cross_tolerance() {
  // n_xcucu takes its tolerance from here and not from its caller, so the running module decides
  // how close counts as a crossing.
  switch (get_module()) {
    case APP_GEOCUT: return float(g_min_gap);
    case APP_CUT: return 0.0001f;
    default: return 0.00001f;
  }
}

// The module is passed as 0 instead of being read, so the answer does not depend on the module
// running. The kinds must be in rising order, as cross expects.
bool items_cross(int a, int b, float tol) { return cross(a, b, tol, 0).size() > 0; }

}  // namespace cv

extern "C" {

void set_min_gap(double gap) { g_min_gap = gap; }

// The provider returns a count and points ids at its own list, which is read at once and not freed
// here. A negative count or null list falls back to testing the whole range. It must report item i
// itself as well, or a polyline's crossings with itself are missed. A null provider switches this
// off.
void set_geo_near_items(GeoNearItems provider, void* context) {
  g_near = provider;
  g_near_context = context;
}

// Hands out all crossings of two items and returns their number. Any output pointer may be null;
// the arrays received belong to the caller, who releases them with utl_free.
int n_xcucu(float tolerance, int i, int ki, int j, int kj, float** x, float** y, float** t1, float** t2, int* n) {
  (void)tolerance;
  (void)ki;
  (void)kj;
  // Cleared before any test, so that every early return leaves null arrays and a zero count.
  if (x) *x = nullptr;
  if (y) *y = nullptr;
  if (t1) *t1 = nullptr;
  if (t2) *t2 = nullptr;
  if (n) *n = 0;
  int ka = cv::shape_kind(i), kb = cv::shape_kind(j);
  if (!ka || !kb) return 0;
  // Of the three kinds, only a polyline can cross itself.
  if (i == j && ka != GK_STRING) return 0;
  int module = get_module();
  float tol = cv::cross_tolerance();
  // cross needs the lower kind first; the parameters are exchanged afterwards so that t1 refers to
  // item i again.
  bool swap = kb < ka;
  Cuts c = swap ? cross(j, i, tol, module) : cross(i, j, tol, module);
  if (swap) c.swap_sides();
  int m = c.size();
  if (m == 0) return 0;
  float* ax = floats(m, "geo_data34");
  float* ay = floats(m, "geo_data34");
  float* a1 = floats(m, "geo_data34");
  float* a2 = floats(m, "geo_data34");
  // All four arrays or none: a partial result is released and reported as no crossings.
  if (!ax || !ay || !a1 || !a2) {
    utl_free(ax);
    utl_free(ay);
    utl_free(a1);
    utl_free(a2);
    return 0;
  }
  std::copy(c.x.begin(), c.x.end(), ax);
  std::copy(c.y.begin(), c.y.end(), ay);
  std::copy(c.t1.begin(), c.t1.end(), a1);
  std::copy(c.t2.begin(), c.t2.end(), a2);
  if (x) *x = ax; else utl_free(ax);
  if (y) *y = ay; else utl_free(ay);
  if (t1) *t1 = a1; else utl_free(a1);
  if (t2) *t2 = a2; else utl_free(a2);
  if (n) *n = m;
  return m;
}

// Nearest place on item i to a point. hit is set in all cases, but fx, fy and t stay untouched
// when the item is of another kind or no place is found, so callers should read them only after a
// hit or preset them.
void n_xptcu(float x, float y, int i, float tolerance, float* fx, float* fy, float* t, int* hit) {
  if (hit) *hit = 0;
  GEOITEM* it = n_get_geoitem(i);
  if (!it || (it->intgm != GK_LINE && it->intgm != GK_ARC && it->intgm != GK_STRING)) return;
  float px, py, pt;
  int out = 0;
  double d = cv::nearest(i, x, y, tolerance, &px, &py, &pt, &out);
  if (d >= 1e25) return;
  if (fx) *fx = px;
  if (fy) *fy = py;
  if (t) *t = pt;
  // The limit for a hit is a fixed 0.01, whatever tolerance was passed; that one only goes to
  // cv::nearest.
  if (hit) *hit = d < 0.01 && out == 0 ? 1 : 0;
}

// Collects the cuts along item i made by items first to last - 1, points included, in five
// parallel arrays that the caller releases with utl_free. With sort set, the cuts come out ordered
// by parameter and without near duplicates.
int n_curcuts_t(int i, int first, int last, int kind, float** x, float** y, float** t, int** kinds, int** items,
                int* n, int sort, float tolerance) {
  (void)kind;
  if (!x || !y || !t || !kinds || !items || !n) return 0;
  *x = *y = *t = nullptr;
  *kinds = *items = nullptr;
  *n = 0;
  int count = npgeo();
  if (i < 0 || i >= count || count < 2) return 0;
  // The range is clamped to the existing items, so callers may pass npgeo() or more as last.
  last = std::min(last, count);
  first = std::max(first, 0);
  constexpr int kBlock = 256;
  int cap = 0, m = 0;
  bool failed = false;
  // Appends one cut, growing the arrays by 256 entries at a time. After a failed allocation
  // further cuts are ignored, and those already stored are still returned.
  auto put = [&](float px, float py, float pt, int k, int j) {
    if (failed) return;
    if (m >= cap) {
      int ncap = cap + kBlock;
      auto* nx = static_cast<float*>(utl_realloc(*x, sizeof(float) * size_t(ncap)));
      // Each new pointer is stored at once, because a successful realloc makes the old one invalid
      // even if a later array fails. cap rises only after all five have grown.
      if (nx) *x = nx;
      auto* ny = static_cast<float*>(utl_realloc(*y, sizeof(float) * size_t(ncap)));
      if (ny) *y = ny;
      auto* nt = static_cast<float*>(utl_realloc(*t, sizeof(float) * size_t(ncap)));
      if (nt) *t = nt;
      auto* nk = static_cast<int*>(utl_realloc(*kinds, sizeof(int) * size_t(ncap)));
      if (nk) *kinds = nk;
      auto* ni = static_cast<int*>(utl_realloc(*items, sizeof(int) * size_t(ncap)));
      if (ni) *items = ni;
      if (!nx || !ny || !nt || !nk || !ni) {
        NoMem("geo_data35");
        failed = true;
        return;
      }
      cap = ncap;
    }
    (*x)[m] = px;
    (*y)[m] = py;
    (*t)[m] = pt;
    (*kinds)[m] = k;
    (*items)[m] = j;
    ++m;
  };
  // The items to test: all of first..last-1, or those the provider finds
  // about item i's box (crossings lie at most the crossing tolerance beyond
  // an end, points on the item within the tolerance).
  std::vector<int> near;
  bool all = true;
  float bmin[2], bmax[2];
  if (g_near && n_item_box(i, bmin, bmax)) {
    // With a tolerance of 0.01 and a crossing tolerance of 0.00001 the box grows by 0.01 + 0.00001
    // + 0.01 = 0.02001 on each side.
    const float pad = std::max(std::fabs(tolerance), 0.01f) + cv::cross_tolerance() + 0.01f;
    const int* ids = nullptr;
    const int c = g_near(g_near_context, bmin[0] - pad, bmin[1] - pad, bmax[0] + pad, bmax[1] + pad, &ids);
    if (c >= 0 && ids) {
      all = false;
      for (int q = 0; q < c; ++q)
        if (ids[q] >= first && ids[q] < last) near.push_back(ids[q]);
    }
  }
  const int tests = all ? last - first : int(near.size());
  for (int q = 0; q < tests; ++q) {
    const int j = all ? first + q : near[size_t(q)];
    GEOITEM* other = cv::live(j);
    if (!other) continue;
    int k = other->intgm;
    if (k == GK_POINT) {
      float fx, fy, pt;
      int hit = 0;
      n_xptcu(other->p1x, other->p1y, i, tolerance, &fx, &fy, &pt, &hit);
      if (hit) put(other->p1x, other->p1y, pt, k, j);
    } else if (k >= GK_LINE && k <= GK_STRING) {
      // These need no initial values: n_xcucu sets them to null and c to 0 before anything else.
      // The q of the loop below hides the outer one, which keeps its value.
      float *cx, *cy, *c1, *c2;
      int c = 0;
      n_xcucu(0, i, n_inq_intgm(i), j, k, &cx, &cy, &c1, &c2, &c);
      for (int q = 0; q < c; ++q) {
        put(cx[q], cy[q], c1[q], k, j);
        // A polyline that crosses itself is cut at both places.
        if (j == i) put(cx[q], cy[q], c2[q], k, j);
      }
      if (c > 0) {
        utl_free(cx);
        utl_free(cy);
        utl_free(c1);
        utl_free(c2);
      }
    }
  }
  if (sort && m > 0) {
    // Entries within 0.0001 of an earlier kept one go; the rest by parameter.
    std::set<float> kept_t;
    std::vector<int> keep;
    for (int q = 0; q < m; ++q) {
      float v = (*t)[q];
      // Only the first kept value at or above v - 0.0001 has to be tested, as the set is ordered.
      // With 0.5 kept, 0.50005 is dropped and 0.7 stays. The cut found first wins, and the kind
      // and item of a dropped one go with it.
      auto it = kept_t.lower_bound(v - 0.0001f);
      if (it != kept_t.end() && *it < v + 0.0001f && std::fabs(*it - v) < 0.0001f) continue;
      kept_t.insert(v);
      keep.push_back(q);
    }
    std::stable_sort(keep.begin(), keep.end(), [&](int a, int b) { return (*t)[a] < (*t)[b]; });
    // Gathered in separate arrays first, since writing the new order straight into the old arrays
    // would overwrite entries not yet moved.
    std::vector<float> sx, sy, st;
    std::vector<int> sk, si;
    for (int q : keep) {
      sx.push_back((*x)[q]);
      sy.push_back((*y)[q]);
      st.push_back((*t)[q]);
      sk.push_back((*kinds)[q]);
      si.push_back((*items)[q]);
    }
    m = int(keep.size());
    std::copy(sx.begin(), sx.end(), *x);
    std::copy(sy.begin(), sy.end(), *y);
    std::copy(st.begin(), st.end(), *t);
    std::copy(sk.begin(), sk.end(), *kinds);
    std::copy(si.begin(), si.end(), *items);
  }
  if (m == 0) {
    // Even without cuts some arrays may exist, when the first growth succeeded for only part of
    // them.
    utl_free(*x);
    utl_free(*y);
    utl_free(*t);
    utl_free(*kinds);
    utl_free(*items);
    *x = *y = *t = nullptr;
    *kinds = *items = nullptr;
  } else {
    // Trims the block to the cuts plus two spare entries. If a trim fails, the larger block stays
    // valid and is kept.
    size_t keep = size_t(m) + 2;
    if (auto* p = utl_realloc(*x, sizeof(float) * keep)) *x = static_cast<float*>(p);
    if (auto* p = utl_realloc(*y, sizeof(float) * keep)) *y = static_cast<float*>(p);
    if (auto* p = utl_realloc(*t, sizeof(float) * keep)) *t = static_cast<float*>(p);
    if (auto* p = utl_realloc(*kinds, sizeof(int) * keep)) *kinds = static_cast<int*>(p);
    if (auto* p = utl_realloc(*items, sizeof(int) * keep)) *items = static_cast<int*>(p);
  }
  *n = m;
  return m;
}

// The sorted form of n_curcuts_t.
int n_cucuts_t(int i, int first, int last, int kind, float** x, float** y, float** t, int** kinds, int** items, int* n,
               float tolerance) {
  return n_curcuts_t(i, first, last, kind, x, y, t, kinds, items, n, 1, tolerance);
}

// Makes new items from the pieces of item i between the given cuts. Item i itself is not deleted:
// broken becomes -1 when at least one piece was made, and the caller then deletes it. Without t,
// nearness to the ends is judged by distance.
void break_entity(int i, const float* x, const float* y, const float* t, int n, int* broken) {
  if (broken) *broken = 0;
  int kind = cv::shape_kind(i);
  if (!kind || n <= 0 || !x || !y) return;
  GEOITEM* it = n_get_geoitem(i);
  float sx, sy, ex, ey;
  cv::ends(i, &sx, &sy, &ex, &ey);
  auto inside = [](float v) { return v >= 0.01f && v <= 0.99f; };
  auto at_start = [&](int k) { return t ? t[k] < 0.01f : dist(x[k], y[k], sx, sy) <= 0.01; };
  auto at_end = [&](int k) { return t ? t[k] > 0.99f : dist(x[k], y[k], ex, ey) <= 0.01; };
  auto usable = [&](int k) { return t ? inside(t[k]) : !at_start(k) && !at_end(k); };
  if (n == 1 && !usable(0)) return;
  // Two cuts that merely mark the ends would only reproduce the item. Larger sets go on, and the
  // length tests below discard tiny pieces.
  if (n == 2) {
    if (kind == GK_LINE && !usable(0) && !usable(1)) return;
    if (kind != GK_LINE && ((at_start(0) && at_end(1)) || (at_start(1) && at_end(0)))) return;
  }

  cv::Steps steps(1);
  if (kind == GK_LINE) {
    // Cuts are ordered by their share of the length, with the ends at 0 and 1. For (0,0) to (10,0)
    // cut at x = 7 and x = 3, the order 0, 0.3, 0.7, 1 gives three pieces. A line of no length
    // puts its cuts at 0 instead of dividing by zero.
    double len = dist(sx, sy, ex, ey);
    std::vector<std::pair<double, std::pair<float, float>>> p;
    p.push_back({0.0, {sx, sy}});
    for (int k = 0; k < n; ++k) p.push_back({len > 0 ? dist(sx, sy, x[k], y[k]) / len : 0.0, {x[k], y[k]}});
    p.push_back({1.0, {ex, ey}});
    std::stable_sort(p.begin(), p.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (size_t k = 0; k + 1 < p.size(); ++k) {
      auto [ax, ay] = p[k].second;
      auto [bx, by] = p[k + 1].second;
      // Also absorbs cuts at the ends and repeated cuts, whose pieces are shorter than this.
      if (dist(ax, ay, bx, by) > 0.01) steps.take(n_dataln1(ax, ay, bx, by, steps.next()));
    }
  } else if (kind == GK_ARC) {
    const float* q = it->pts;
    float r = q[0], cx = q[2], cy = q[3];
    int dir = int(q[1]);
    // Cut points ordered along the arc (for a full circle from its start).
    std::vector<std::pair<float, std::pair<float, float>>> p;
    for (int k = 0; k < n; ++k) {
      float fx, fy, u = 0;
      // The parameter is worked out from the point, so the order is right whether or not t was
      // passed.
      geo_dsptar(x[k], y[k], r, dir, cx, cy, sx, sy, ex, ey, &fx, &fy, &u);
      p.push_back({u, {x[k], y[k]}});
    }
    std::stable_sort(p.begin(), p.end(), [](auto& a, auto& b) { return a.first < b.first; });
    if (dir == 0) {
      if (n == 1) {
        // One cut leaves a circle in one piece, so the opposite point is added and two halves
        // result. With centre (5,5) and cut (8,5) it is (2,5). The halves get direction 1, as 0
        // would mean a full circle.
        float px = x[0], py = y[0], ox = 2 * cx - px, oy = 2 * cy - py;
        steps.take(n_dataar1(r, 1, cx, cy, px, py, ox, oy, steps.next()));
        steps.take(n_dataar1(r, 1, cx, cy, ox, oy, px, py, steps.next()));
      } else {
        for (size_t k = 0; k < p.size(); ++k) {
          auto [ax, ay] = p[k].second;
          // The index wraps round, so cuts A, B, C give A-B, B-C and C-A.
          auto [bx, by] = p[(k + 1) % p.size()].second;
          if (dist(ax, ay, bx, by) > 0.01) steps.take(n_dataar1(r, 1, cx, cy, ax, ay, bx, by, steps.next()));
        }
      }
    } else {
      // The extreme keys keep the arc's own ends first and last, whatever parameters the cuts
      // have. They are added after sorting.
      p.insert(p.begin(), {-1e9f, {sx, sy}});
      p.push_back({1e9f, {ex, ey}});
      for (size_t k = 0; k + 1 < p.size(); ++k) {
        auto [ax, ay] = p[k].second;
        auto [bx, by] = p[k + 1].second;
        if (dist(ax, ay, bx, by) > 0.01) steps.take(n_dataar1(r, dir, cx, cy, ax, ay, bx, by, steps.next()));
      }
    }
  } else {
    const float* pts = it->pts;
    int np = it->npts;
    std::vector<cv::Elem> es = cv::elements(pts, np);
    // Starts with the item's start; a cut within 0.01 of the point before it is merged into that
    // point.
    std::vector<std::pair<float, float>> split{{sx, sy}};
    for (int k = 0; k < n; ++k)
      if (dist(x[k], y[k], split.back().first, split.back().second) > 0.01) split.push_back({x[k], y[k]});
    if (dist(ex, ey, split.back().first, split.back().second) > 0.01) split.push_back({ex, ey});
    std::vector<double> at;
    for (auto [px, py] : split) at.push_back(position(pts, np, es, px, py));
    // The two ends are the ends, however near they lie to each other.
    at.front() = 0;
    // On a closed polyline the end coincides with the start, and looking it up by position could
    // give 0; the full length keeps the last piece.
    if (split.size() > 1 && split.back() == std::make_pair(ex, ey)) at.back() = pk::elems_len(es);
    // A closed square with side 10 has np = 5, so mid is 1. If each side is one element, the
    // vertex is pair 1, at position 10. A cut at 15 then gives 0, 10, 15, 40, 40 after sorting:
    // three pieces, and the repeated 40 adds none.
    if (dist(sx, sy, ex, ey) < 0.01 && np > 2 && n == 1) {
      // A closed polyline cut once is also cut at its middle vertex.
      int mid = np / 2 - 1, vertex = -1;
      for (const cv::Elem& e : es)
        if (e.last >= mid) {
          vertex = e.last;
          break;
        }
      if (vertex >= 0) at.push_back(position(pts, np, es, pts[2 * vertex], pts[2 * vertex + 1]));
      at.push_back(pk::elems_len(es));
    }
    split_polyline(i, at, steps);
  }
  if (broken && steps.made()) *broken = -1;
}

// Splits item i at a single point away from its ends. As with break_entity, the item stays and
// broken tells the caller whether pieces were made.
void break_entity1(int i, float x, float y, int* broken) {
  if (broken) *broken = 0;
  int kind = cv::curve_kind(i);
  if (!kind || !point_far_from_ends(i, x, y)) return;
  GEOITEM* it = n_get_geoitem(i);
  cv::Steps steps(1);
  if (kind == GK_LINE) {
    if (dist(it->p1x, it->p1y, x, y) > 0.01) steps.take(n_dataln1(it->p1x, it->p1y, x, y, steps.next()));
    if (dist(x, y, it->p2x, it->p2y) > 0.01) steps.take(n_dataln1(x, y, it->p2x, it->p2y, steps.next()));
  } else if (kind == GK_ARC) {
    const float* q = it->pts;
    float r = q[0], cx = q[2], cy = q[3], sx = q[4], sy = q[5], ex = q[6], ey = q[7];
    int dir = int(q[1]);
    if (dir == 0) {
      // As in break_entity, a full circle is split into halves through the opposite point.
      float ox = 2 * cx - x, oy = 2 * cy - y;
      steps.take(n_dataar1(r, 1, cx, cy, x, y, ox, oy, steps.next()));
      steps.take(n_dataar1(r, 1, cx, cy, ox, oy, x, y, steps.next()));
    } else {
      if (dist(sx, sy, x, y) > 0.01) steps.take(n_dataar1(r, dir, cx, cy, sx, sy, x, y, steps.next()));
      if (dist(x, y, ex, ey) > 0.01) steps.take(n_dataar1(r, dir, cx, cy, x, y, ex, ey, steps.next()));
    }
  } else {
    std::vector<cv::Elem> es = cv::elements(it->pts, it->npts);
    double at = position(it->pts, it->npts, es, x, y);
    split_polyline(i, {0.0, at, pk::elems_len(es)}, steps);
  }
  if (broken && steps.made()) *broken = -1;
}

// Splits item i at the given points without parameters, so nearness to the ends is judged by
// distance. Returns -1 for an item that is not live and 0 otherwise, even when nothing was split.
int create_new_geo_items(int i, const float* x, const float* y, int n) {
  if (!cv::live(i)) return -1;
  int broken = 0;
  break_entity(i, x, y, nullptr, n, &broken);
  // The split item goes in the step of its pieces, so that undo brings it back.
  if (broken) n_delent1(i, 0);
  return 0;
}

// Splits item i where others meet it, then splits those others.
void create_new_geo1(int i, float tolerance) {
  if (!cv::curve_kind(i)) return;
  Collected first;
  n_curcuts_t(i, 0, npgeo(), n_inq_intgm(i), &first.x, &first.y, &first.t, &first.kind, &first.item, &first.n, 1,
              tolerance);
  if (first.n == 0) return;
  split_at_cuts(i, first);
  // An item may meet i several times, so the numbers are sorted and made unique; otherwise it
  // would be handled again after being split.
  std::vector<int> met(first.item, first.item + first.n);
  std::sort(met.begin(), met.end());
  met.erase(std::unique(met.begin(), met.end()), met.end());
  for (int j : met) {
    if (j == i || !cv::curve_kind(j)) continue;
    Collected c;
    // Collected afresh, because item i may by now be deleted and replaced by its pieces.
    n_curcuts_t(j, 0, npgeo(), n_inq_intgm(j), &c.x, &c.y, &c.t, &c.kind, &c.item, &c.n, 1, tolerance);
    split_at_cuts(j, c);
  }
}

void create_new_geo(void) {
  // Set before any piece is made; the last loop reads the value back with get_koges().
  set_koges(17);
  // Taken before splitting, so both loops cover the original items and not the pieces. The
  // collecting call reads npgeo() again and so also tests items added since.
  int count = npgeo();
  std::vector<char> broken(size_t(count), 0);
  for (int i = 0; i < count; ++i) {
    if (!cv::curve_kind(i)) continue;
    Collected c;
    n_curcuts_t(i, i, npgeo(), n_inq_intgm(i), &c.x, &c.y, &c.t, &c.kind, &c.item, &c.n, 1, 0.01f);
    // Cuts exactly at 0 or 1 do not count; others go on to break_entity, which applies its own
    // limits.
    bool inner = false;
    for (int k = 0; k < c.n; ++k)
      if (c.t[k] != 0.0f && c.t[k] != 1.0f) inner = true;
    if (!inner) continue;
    int b = 0;
    break_entity(i, c.x, c.y, c.t, c.n, &b);
    // Deleted at once, in the step of its pieces: later items only look at
    // items after themselves, so nothing else changes.
    if (b) {
      n_delent1(i, 0);
      broken[size_t(i)] = 1;
    }
  }
  for (int i = 0; i < count; ++i) {
    GEOITEM* it = cv::live(i);
    // Deleted items must be passed over: a duplicate removed by n_del_double_geo has a negative
    // kodgm, and a positive value written here would bring it back.
    if (!it || broken[size_t(i)]) continue;
    switch (it->intgm) {
      case 7: case 10: case 17: it->kodgm = 2; break;
      case 5: case 15: case 19: it->kodgm = 18; break;
      default: it->kodgm = get_koges(); break;
    }
  }
  ss::changed();
}

}  // extern "C"
