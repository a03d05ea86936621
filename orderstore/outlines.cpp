// Placed outlines, plate outline and frame, box database, plate-size holder
// and their by-reference entries.
#include "outlines.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "corekit.h"
#include "module_ids.h"
#include "ordflat.h"
#include "planekit.h"
#include "prefkit.h"

namespace {

using Points = std::vector<RealPoint>;

VexoOrder* cur() { return getCurOrder(); }

// Pose of a placement.
struct Pose {
  double x = 0, y = 0, a = 0;
  bool mirror = false;
};

Pose pose_of(const NPart& p) { return Pose{p.getIn().x, p.getIn().y, p.getAngin(), p.getMirin() != 0}; }

// The y flip comes before the turn; swapping the two would give another pose. Example: (2, 1)
// mirrored, turned by 90 degrees and inserted at (10, 10) becomes (2, -1), then (1, 2), then (11,
// 12). The sums run in double and are rounded to float once, at the end.
RealPoint place_point(double x, double y, const Pose& ps) {
  if (ps.mirror) y = -y;
  const double c = std::cos(ps.a), s = std::sin(ps.a);
  return RealPoint{float(x * c - y * s + ps.x), float(y * c + x * s + ps.y)};
}

// Last point = first; a mirrored outline is reversed so that it keeps its
// sense of rotation (arcs stay arcs).
void close_outline(Points& p, bool reverse) {
  if (p.empty()) return;
  // The last point is overwritten, not appended, so the count stays the same. The source must
  // therefore already carry a closing point in its last place.
  p.back() = p.front();
  // The cast treats the RealPoint array as consecutive x, y floats, while the count passed is in
  // points, not floats.
  if (reverse) geo_flipo(reinterpret_cast<float*>(p.data()), int(p.size()));
}

// Places plain points (a nesting contour or a group outline).
void place_points(Points& p, const Pose& ps) {
  for (RealPoint& q : p) q = place_point(q.x, q.y, ps);
  close_outline(p, ps.mirror);
}

// Places a stored contour: arc marker pairs and the (radius, direction) pair
// after them stay (a mirrored arc turns the other way), bevel markers stay,
// centres and end points move like points.
void place_marker_list(Points& p, const Pose& ps) {
  for (size_t i = 0; i < p.size(); ++i) {
    if (vx_is_arc_marker(p[i].x)) {
      // Only the sign of the direction changes; the radius in x stays. A marker in the last place
      // has no pair after it, hence the bounds test.
      if (i + 1 < p.size() && ps.mirror) p[i + 1].y = -p[i + 1].y;
      // Together with the loop's own increment this steps over the marker and its pair, so a
      // radius is neither tested as a marker nor moved as a point.
      ++i;
      continue;
    }
    if (vx_is_bevel_marker(p[i].x)) continue;
    p[i] = place_point(p[i].x, p[i].y, ps);
  }
  close_outline(p, ps.mirror);
}

// Part numbers count from 1 and positions from 0, so number 3 reads position 2. Zero and negative
// numbers mean no part and give null.
UPart* part_of(VexoOrder* o, int number) { return o && number > 0 ? o->getUPart(number - 1) : nullptr; }

// Copies the contour so that callers can move the points without touching the order. On false, out
// is empty, which the callers that ignore the result rely on.
bool contour_points(const PartInternal* c, Points& out) {
  out.clear();
  if (!c) return false;
  out = c->points();
  return !out.empty();
}

// The outline placement i places, unplaced: nesting contour k of its part,
// or its group's outline.
bool placed_source(VexoOrder* o, int i, int k, Points& out, const NPart** np) {
  out.clear();
  const NPart* p = o ? o->getNPart(i) : nullptr;
  if (!p) return false;
  // Set as soon as the placement exists, before its outline is looked up. Callers should read it
  // only when the result is true.
  if (np) *np = p;
  // A part number above 0 takes precedence over the group number, and k is used only on this path.
  if (p->getLocin() > 0) {
    UPart* u = part_of(o, p->getLocin());
    return u && contour_points(u->getUPartIor(k), out);
  }
  UGroup* g = p->getLocgin() > 0 ? o->getUGroup(p->getLocgin() - 1) : nullptr;
  if (!g || g->getGroupNPoints() <= 0 || !g->groupOutline()) return false;
  out.assign(g->groupOutline(), g->groupOutline() + g->getGroupNPoints());
  return true;
}

// A copy from utl_malloc with room for spare more points; null on failure.
RealPoint* hand_out(const Points& p, int spare, const char* tag) {
  // The spare points are allocated but left unset; only the first p.size() entries hold data.
  auto* r = static_cast<RealPoint*>(utl_malloc(sizeof(RealPoint) * (p.size() + size_t(spare))));
  if (!r) {
    NoMem(tag);
    return nullptr;
  }
  std::memcpy(r, p.data(), sizeof(RealPoint) * p.size());
  return r;
}

// Two float arrays from utl_malloc with room for spare more values each.
bool hand_out_2(const Points& p, int spare, float** x, float** y, const char* tag) {
  auto* a = static_cast<float*>(utl_malloc(sizeof(float) * (p.size() + size_t(spare))));
  auto* b = static_cast<float*>(utl_malloc(sizeof(float) * (p.size() + size_t(spare))));
  // Both arrays are handed out or neither is: when one allocation fails the other is released and
  // both outputs become null.
  if (!a || !b) {
    utl_free(a);
    utl_free(b);
    NoMem(tag);
    if (x) *x = nullptr;
    if (y) *y = nullptr;
    return false;
  }
  for (size_t i = 0; i < p.size(); ++i) a[i] = p[i].x, b[i] = p[i].y;
  // A caller may ask for one array only. The array nobody asked for is released here because no
  // pointer to it leaves the function.
  if (x) *x = a; else utl_free(a);
  if (y) *y = b; else utl_free(b);
  return true;
}

// Answers the count and hands out the copy (nothing for no points).
int give(const Points& p, int spare, RealPoint** pts, const char* tag) {
  // Cleared first so that each early return leaves a null array. A failed allocation also answers
  // 0, so a count above 0 means the array was filled.
  if (pts) *pts = nullptr;
  if (p.empty()) return 0;
  RealPoint* r = hand_out(p, spare, tag);
  if (!r) return 0;
  if (pts)
    *pts = r;
  else
    utl_free(r);
  return int(p.size());
}

int give_2(const Points& p, int spare, float** x, float** y, const char* tag) {
  if (x) *x = nullptr;
  if (y) *y = nullptr;
  if (p.empty()) return 0;
  return hand_out_2(p, spare, x, y, tag) ? int(p.size()) : 0;
}

bool placed_outline(int i, int k, Points& out) {
  const NPart* np = nullptr;
  if (!placed_source(cur(), i, k, out, &np)) return false;
  // np can be dereferenced here because placed_source answers true only after setting it.
  place_points(out, pose_of(*np));
  return true;
}

bool placed_drive(Points& out) {
  out.clear();
  VexoOrder* o = cur();
  if (!o || o->getNdrive() <= 0) return false;
  // The driven placement's number counts from 1, with 0 or less meaning none. The order supplies
  // the outline itself, and this placement supplies only the pose.
  const NPart* p = o->getNPart(o->getNdrive() - 1);
  int n = 0;
  const RealPoint* src = o->getDrv(n);
  if (!p || !src || n <= 0) return false;
  out.assign(src, src + n);
  place_points(out, pose_of(*p));
  return true;
}

// Nesting contour k of member j of the group placed by placement i, placed.
bool group_member(int i, int j, int k, Points& out) {
  // Applies two poses in one pass: the member's mirror, angle and location inside the group, then
  // the group's mirror and angle about its insertion point. The member location is added before
  // the group mirror, so mirroring the group also moves its members to the other side.
  out.clear();
  VexoOrder* o = cur();
  const NPart* p = o ? o->getNPart(i) : nullptr;
  if (!p || p->getLocin() > 0 || p->getLocgin() <= 0) return false;
  UGroup* g = o->getUGroup(p->getLocgin() - 1);
  OUnion* mb = g ? g->getPartInGroup(j) : nullptr;
  UPart* u = mb ? part_of(o, mb->getUpNumber()) : nullptr;
  if (!u || !contour_points(u->getUPartIor(k), out)) return false;
  const double X = p->getIn().x, Y = p->getIn().y, A = p->getAngin();
  const bool M = p->getMirin() != 0, m = mb->getMirror() != 0;
  const double a = mb->getAngle(), lx = mb->getLocation().x, ly = mb->getLocation().y;
  const double ca = std::cos(a), sa = std::sin(a), cA = std::cos(A), sA = std::sin(A);
  for (RealPoint& q : out) {
    double x = q.x, y = m ? -q.y : q.y;
    double xr = x * ca - y * sa + X + lx;
    double yr = y * ca + x * sa + Y + ly;
    // Reflects about the horizontal line through the insertion point. Example: point (1, 0),
    // member angle 0 and location (5, 2), group mirrored at (100, 50) and turned by 90 degrees:
    // (106, 52) reflects to (106, 48), the difference (6, -2) turns to (2, 6), and the result is
    // (102, 56).
    if (M) yr = 2 * Y - yr;
    const double dx = xr - X, dy = yr - Y;
    q.x = float(X + dx * cA - dy * sA);
    q.y = float(Y + dy * cA + dx * sA);
  }
  // Two mirrors cancel out, so the outline is reversed only when exactly one of member and group
  // is mirrored.
  close_outline(out, m != M);
  return true;
}

// Nesting contour k of unique part i moved by its box-database offset.
bool part_with_offset(int i, int k, Points& out);

// The box goes through local values so that a caller can pass null for the sides it does not need.
void box_of(const Points& p, float* xmin, float* ymin, float* xmax, float* ymax) {
  float b[4];
  geo_partbox(p.data(), int(p.size()), &b[0], &b[1], &b[2], &b[3]);
  if (xmin) *xmin = b[0];
  if (ymin) *ymin = b[1];
  if (xmax) *xmax = b[2];
  if (ymax) *ymax = b[3];
}

// ---- box database

struct BoxDb {
  // Parallel arrays, each holding count entries while count is above 0. Accessors taking an index
  // go through has() first, which also rejects negative positions.
  std::vector<float> xmin, ymin, xmax, ymax;
  std::vector<RealPoint> up;
  int count = 0;
  bool has(int i) const { return count > 0 && i >= 0 && i < count; }
};

BoxDb& boxdb() {
  static BoxDb db;
  return db;
}

// ---- plate-size holder

struct PlateSizeHolder {
  float x = 0, y = 0;
  // The plate utilisation stored with the sizes (percent); kept for the
  // order it was stored for until that order is freed.
  bool has_util = false;
  float util = 0;
};

PlateSizeHolder& plate_size() {
  static PlateSizeHolder h;
  return h;
}

bool part_with_offset(int i, int k, Points& out) {
  out.clear();
  UPart* u = cur() ? cur()->getUPart(i) : nullptr;
  if (!u || !contour_points(u->getUPartIor(k), out)) return false;
  const BoxDb& db = boxdb();
  // Without an entry for the part, the outline stays in its own coordinates. The offset is a plain
  // shift, so neither the point count nor the sense of rotation changes.
  if (db.has(i)) {
    const RealPoint d = db.up[size_t(i)];
    for (RealPoint& q : out) q.x += d.x, q.y += d.y;
  }
  return true;
}

// ---- one-outline caches of the by-reference entries

struct Cache {
  Points pts;
  int n = -1, m = -1, k = -1;  // owner; n -1 when empty
  // The n >= 0 test keeps an emptied cache from matching a request whose numbers are all -1.
  bool holds(int a, int b, int c) const { return n >= 0 && n == a && m == b && k == c; }
  void fill(Points&& p, int a, int b, int c) {
    pts = std::move(p);
    n = a, m = b, k = c;
  }
  void clear() {
    // Swapping with a temporary gives the memory back, whereas vector::clear would keep the
    // capacity.
    Points().swap(pts);
    n = m = k = -1;
  }
};

// Each kind of outline has a cache of its own, so a counting call for a group or the drive does
// not disturb a pending placement fetch.
Cache& pin_cache() {
  static Cache c;
  return c;
}
Cache& grp_cache() {
  static Cache c;
  return c;
}
Cache& drv_cache() {
  static Cache c;
  return c;
}

int deref(const int* p) { return p ? *p : 0; }

// Copies at most *count points (all when want < 0) into x, y and sets *count.
void copy_out(const Points& p, int want, float* x, float* y, int* count) {
  // The sign is tested before the cast, since a negative value would turn into a huge size. With 8
  // points and want 5, five are copied and *count becomes 5; with want 20, all 8 are copied.
  size_t n = want < 0 ? p.size() : std::min(p.size(), size_t(want));
  for (size_t i = 0; i < n; ++i) {
    if (x) x[i] = p[i].x;
    if (y) y[i] = p[i].y;
  }
  if (count) *count = int(n);
}

// Writes the points of an order list into the caller's arrays.
void list_out(const RealPoint* pts, int n, float* x, float* y, RealPoint* out, int* count) {
  // A null list copies nothing and reports 0 even when n is larger.
  for (int i = 0; pts && i < n; ++i) {
    if (x) x[i] = pts[i].x;
    if (y) y[i] = pts[i].y;
    if (out) out[i] = pts[i];
  }
  if (count) *count = pts ? n : 0;
}

// The current order's plate outline into the caller's arrays (x and y, or
// pts) with its box; no order: no points and the box untouched.
void plate_outline_out(float* x, float* y, RealPoint* pts, int* n, float* xmin, float* ymin, float* xmax,
                       float* ymax) {
  VexoOrder* o = cur();
  if (!o) {
    if (n) *n = 0;
    return;
  }
  list_out(o->getFrame(), o->getNopl(), x, y, pts, n);
  // A null outline gives an empty range here, whatever the stored count says.
  Points p(o->getFrame(), o->getFrame() + (o->getFrame() ? o->getNopl() : 0));
  box_of(p, xmin, ymin, xmax, ymax);
}

void set_frame(VexoOrder* o, const Points& p) {
  // The points are split because setNFrame takes x and y separately. As in the other frame writers
  // here, the frame count is reset to 0 just before the new frame is set.
  std::vector<float> x(p.size()), y(p.size());
  for (size_t i = 0; i < p.size(); ++i) x[i] = p[i].x, y[i] = p[i].y;
  o->setNplt(0);
  o->setNFrame(int(p.size()), x.data(), y.data());
}

// The frame from the plate outline offset by d (inward for d >= 0) with its
// arcs turned into points; the frame stays as it was when the offset fails.
void frame_by_offset(VexoOrder* o, float d, int module) {
  const int n0 = o->getNopl();
  const RealPoint* opl = o->getFrame();
  if (n0 <= 0 || !opl) return;
  // Works on copies, since the steps below rewrite and reverse the arrays in place. After
  // geo_double2 the valid count is n, not n0.
  std::vector<float> x(static_cast<size_t>(n0)), y(static_cast<size_t>(n0));
  for (int i = 0; i < n0; ++i) x[size_t(i)] = opl[i].x, y[size_t(i)] = opl[i].y;
  int n = n0;
  geo_double2(x.data(), y.data(), &n);
  float area = 0;
  const int sense = geo_clock_2(x.data(), y.data(), n, &area);
  const bool inward = d >= 0;
  // Brings the outline into the sense each offset routine is given: sense 1 is reversed for an
  // inward offset, sense -1 for an outward one.
  if ((inward && sense == 1) || (!inward && sense == -1)) geo_flipo_2(x.data(), y.data(), n);
  // The distance is passed as a magnitude; the side is decided by which routine is called. d = -3
  // becomes an outward offset by 3.
  const float dist = inward ? d : -d;
  // The result may hold more points than the outline (round corners, arcs):
  // the arrays grow until it fits.
  std::vector<float> ox, oy;
  int on = 0, err = 0;
  // Example: 5 points start with max(84, 256) = 256 entries, 100 points with 464. Each retry
  // quadruples the size, and the limit tested below ends the loop before cap could overflow an
  // int.
  for (int cap = std::max(4 * n + 64, 256);; cap *= 4) {
    ox.assign(size_t(cap), 0.0f);
    oy.assign(size_t(cap), 0.0f);
    // on carries the capacity into the call and the result count out of it, so it has to be set
    // again for each attempt.
    on = cap;
    err = 0;
    if (inward)
      TRYIFF(&dist, x.data(), y.data(), &n, ox.data(), oy.data(), &on, &err);
    else
      TRYOFF(&dist, x.data(), y.data(), &n, ox.data(), oy.data(), &on, &err);
    // Only code 1522 leads to another attempt with larger arrays. Success and other errors leave
    // the loop at once.
    if (err != 1522 || cap > (1 << 22)) break;
  }
  if (err != 0) {
    if (err > 1) krn_cd_message(1, err);
    return;
  }
  // Reverses the result of an outward offset before its arcs are turned into points; an inward
  // result goes on as it is.
  if (!inward) geo_flipo_2(ox.data(), oy.data(), on);
  geo_double2(ox.data(), oy.data(), &on);
  float* px = nullptr;
  float* py = nullptr;
  int pn = 0;
  geo_crtoor(get_UserReal(40), module, ox.data(), oy.data(), &on, &px, &py, &pn);
  // The old frame is replaced only once a usable point list exists. Both arrays are released below
  // in either case.
  if (px && py && pn > 0) {
    o->setNplt(0);
    o->setNFrame(pn, px, py);
  }
  utl_free(px);
  utl_free(py);
}

}  // namespace

extern "C" {

// ---------------------------------------------------------------- placed outlines

int ord_getpin(int i, int k, RealPoint** pts) {
  if (pts) *pts = nullptr;
  // Tested separately because placed_outline answers false both without an order and for a
  // placement with no outline.
  if (!cur()) return -1;
  Points p;
  if (!placed_outline(i, k, p)) return 0;
  return give(p, 10, pts, "getpin");
}

void ord_getpin_2(int i, int k, float** x, float** y, int* n) {
  if (i < 0) return;
  Points p;
  // The result can be ignored: on failure p is empty, and give_2 turns that into null arrays and a
  // count of 0.
  placed_outline(i, k, p);
  int c = give_2(p, 10, x, y, "cut_getpin>1");
  if (n) *n = c;
}

int ord_getpin_up(int i, int k, RealPoint** pts) {
  Points p;
  if (!placed_source(cur(), i, k, p, nullptr)) {
    if (pts) *pts = nullptr;
    return 0;
  }
  // Not reversed even for a mirrored placement, because the outline stays in its own coordinates.
  close_outline(p, false);
  return give(p, 10, pts, "getpin_up");
}

void ord_getpin_lim(int i, int k, float* xmin, float* ymin, float* xmax, float* ymax) {
  Points p;
  if (!placed_outline(i, k, p)) return;
  box_of(p, xmin, ymin, xmax, ymax);
}

int ord_getpan(int i, int k, RealPoint** pts) {
  if (pts) *pts = nullptr;
  VexoOrder* o = cur();
  const NPart* np = o ? o->getNPart(i) : nullptr;
  // A part found here implies that np is not null, so the pose can be read below.
  UPart* u = np && np->getLocin() > 0 ? part_of(o, np->getLocin()) : nullptr;
  Points p;
  if (!u || !contour_points(u->getUPartIcr(k), p)) return 0;
  place_marker_list(p, pose_of(*np));
  return give(p, 10, pts, "getpan");
}

void ord_getpup(int i, int k, float** x, float** y, int* n) {
  Points p;
  part_with_offset(i, k, p);
  int c = give_2(p, 10, x, y, "getpin3");
  if (n) *n = c;
}

void ord_getpup_pol(int i, int k, RealPoint** pts, int* n) {
  Points p;
  part_with_offset(i, k, p);
  int c = give(p, 10, pts, "getpin3");
  if (n) *n = c;
}

void n_getpup_lim(int i, int k, float* xmin, float* ymin, float* xmax, float* ymax, float* area) {
  UPart* u = cur() ? cur()->getUPart(i) : nullptr;
  Points p;
  if (!u || !contour_points(u->getUPartIor(k), p)) return;
  box_of(p, xmin, ymin, xmax, ymax);
  if (area) *area = float(geo_clock(p.data(), int(p.size())));
}

int ord_getdrv(RealPoint** pts) {
  Points p;
  placed_drive(p);
  return give(p, 0, pts, "getdrv0");
}

int ord_getdrv_2(float** x, float** y) {
  Points p;
  placed_drive(p);
  return give_2(p, 0, x, y, "getdrv0");
}

void ord_getdrv_lim(float* xmin, float* ymin, float* xmax, float* ymax) {
  Points p;
  if (!placed_drive(p)) return;
  float b[4];
  geo_parbox_p(reinterpret_cast<const float*>(p.data()), int(p.size()), &b[0], &b[1], &b[2], &b[3]);
  if (xmin) *xmin = b[0];
  if (ymin) *ymin = b[1];
  if (xmax) *xmax = b[2];
  if (ymax) *ymax = b[3];
}

int ord_getgrp(int i, int j, int k, RealPoint** pts) {
  Points p;
  group_member(i, j, k, p);
  return give(p, 0, pts, "getgrp");
}

int ord_getgrp_2(int i, int j, int k, float** x, float** y) {
  Points p;
  group_member(i, j, k, p);
  return give_2(p, 0, x, y, "getgrp");
}

int n_get_maxnp(int* max, int* total) {
  VexoOrder* o = cur();
  int mx = 0, tot = 0;
  const int n = o ? o->getNParts() : 0;
  // Example: a part with contours of 5 and 9 points and a group outline of 7 give a maximum of 9
  // and a total of 21. A placement with a negative part number is reported and adds no points, yet
  // it is included in the answered count.
  for (int i = 0; i < n; ++i) {
    const NPart* p = o->getNPart(i);
    if (p->getLocin() < 0) {
      printc_f_dbg("Wrong Nest!");
      continue;
    }
    if (p->getLocin() > 0) {
      UPart* u = part_of(o, p->getLocin());
      if (!u) continue;
      for (const auto& c : u->nestingContours()) {
        mx = std::max(mx, c->getInternalSize());
        tot += c->getInternalSize();
      }
    } else if (UGroup* g = p->getLocgin() > 0 ? o->getUGroup(p->getLocgin() - 1) : nullptr) {
      mx = std::max(mx, g->getGroupNPoints());
      tot += g->getGroupNPoints();
    }
  }
  if (max) *max = mx;
  if (total) *total = tot;
  return n;
}

int n_get_maxnp_uniq(int* max, int* total) {
  VexoOrder* o = cur();
  int mx = 0, tot = 0;
  const int n = o ? o->getUParts() : 0;
  for (int i = 0; i < n; ++i) {
    UPart* u = o->getUPart(i);
    // Leaves without writing max or total, so the caller must check for 0 before reading them.
    if (!u) return 0;
    for (int k = 0; k < u->getUPartNinterns(); ++k) {
      PartInternal* c = u->getUPartIor(k);
      if (!c) return 0;
      mx = std::max(mx, c->getInternalSize());
      tot += c->getInternalSize();
    }
  }
  if (max) *max = mx;
  if (total) *total = tot;
  return n;
}

int n_get_maxns(int i, int* total, int* inner) {
  VexoOrder* o = cur();
  const NPart* p = o ? o->getNPart(i) : nullptr;
  if (!p) return 0;
  if (p->getLocin() > 0) {
    UPart* u = part_of(o, p->getLocin());
    if (!u || u->nestingContours().empty()) return 0;
    int tot = 0;
    for (const auto& c : u->nestingContours()) tot += c->getInternalSize();
    if (total) *total = tot;
    // Contour 0 is the outer one, hence the subtraction. Contours of 12, 5 and 4 points give a
    // total of 21, 2 holes and the answer 12.
    if (inner) *inner = int(u->nestingContours().size()) - 1;
    return u->nestingContours()[0]->getInternalSize();
  }
  UGroup* g = p->getLocgin() > 0 ? o->getUGroup(p->getLocgin() - 1) : nullptr;
  if (!g) return 0;
  if (total) *total = g->getGroupNPoints();
  return g->getGroupNPoints();
}

// ---------------------------------------------------------------- plate outline and frame

void ord_getopl(float* x, float* y, int* n, float* xmin, float* ymin, float* xmax, float* ymax) {
  plate_outline_out(x, y, nullptr, n, xmin, ymin, xmax, ymax);
}

void ord_getoplP(RealPoint* pts, int* n, float* xmin, float* ymin, float* xmax, float* ymax) {
  plate_outline_out(nullptr, nullptr, pts, n, xmin, ymin, xmax, ymax);
}

void ord_getopl_lim(float* xmin, float* ymin, float* xmax, float* ymax) {
  VexoOrder* o = cur();
  if (!o) return;
  Points p(o->getFrame(), o->getFrame() + (o->getFrame() ? o->getNopl() : 0));
  box_of(p, xmin, ymin, xmax, ymax);
}

void ord_get_plt(float* x, float* y, int* n) {
  VexoOrder* o = cur();
  if (!o) {
    if (n) *n = 0;
    return;
  }
  list_out(o->getNFrame(), o->getNplt(), x, y, nullptr, n);
}

void ord_get_pltP(RealPoint* pts, int* n) {
  VexoOrder* o = cur();
  if (!o) {
    if (n) *n = 0;
    return;
  }
  list_out(o->getNFrame(), o->getNplt(), nullptr, nullptr, pts, n);
}

void ord_getplt_lim(float* xmin, float* ymin, float* xmax, float* ymax) {
  VexoOrder* o = cur();
  if (!o) return;
  Points p(o->getNFrame(), o->getNFrame() + (o->getNFrame() ? o->getNplt() : 0));
  box_of(p, xmin, ymin, xmax, ymax);
}

void ord_setopl(const float* x, const float* y, int n) {
  if (cur()) cur()->setFrame(n, x, y);
}

void ord_setopl_p(const RealPoint* pts, int n) {
  // A null array is passed on with a count of 0, whatever n says.
  if (cur()) cur()->setFrameP(pts ? n : 0, pts);
}

void ord_build_plate(const float* x, const float* y, int n) {
  VexoOrder* o = cur();
  if (!o) return;
  o->setNplt(0);
  o->setNFrame(n, x, y);
}

void n_boxplt(float w, float h, RealPoint* pts, int set) {
  // Five points, as the first corner is repeated to close the rectangle. For positive sizes it
  // runs clockwise, going up the left side first.
  const RealPoint r[5] = {{0, 0}, {0, h}, {w, h}, {w, 0}, {0, 0}};
  if (pts) std::memcpy(pts, r, sizeof r);
  if (set == 1 && cur()) cur()->setFrameP(5, r);
}

void n_boxplt_2(float w, float h, float* x, float* y, int set) {
  RealPoint r[5];
  n_boxplt(w, h, r, set);
  for (int i = 0; i < 5; ++i) {
    if (x) x[i] = r[i].x;
    if (y) y[i] = r[i].y;
  }
}

// Chooses between three ways to build the frame. Only the single-strip and offset cases use d; the
// shared rectangle takes its margins from the order.
void ord_addplt(float d, int module) {
  VexoOrder* o = cur();
  if (!o) return;
  const int h = o->getNheads();
  if (module == APP_NEST && h >= 2) {
    // Without a plate outline this case empties the frame, while the other two leave the existing
    // one in place.
    if (o->getNopl() <= 0) {
      o->setNplt(0);
      return;
    }
    const float D = o->getOffdrv(), m = o->getOffplt() - D;
    // These values stand when there are more than 100 heads: the pitch hy is then 0, and the
    // rectangle reaches up to ymax - m.
    float hx = 1, hy = 0;
    if (h <= 100) o->getPnshead(&hx, &hy);
    float xmin, ymin, xmax, ymax;
    ord_getopl_lim(&xmin, &ymin, &xmax, &ymax);
    const float sta = ord_get_xpltsta(), end = ord_get_xpltend();
    // A start of 1 or less counts as not set, and the margin is used instead. Both are plate
    // coordinates, not distances from xmin.
    const float xs = sta > 1 ? sta : m;
    // With hx above 0.5, hy is a pitch and the height loses h - 1 of them; otherwise hy itself
    // sets the height. Example with ymax 2000, m 10, D 5, h 3, hy 500: 1990 - 1000 = 990 in the
    // first case, 500 + 10 + 5 = 515 in the second.
    const float y1 = hx > 0.5f ? (ymax - m) - float(h - 1) * hy : hy + m + D;
    // The end is accepted only above 10 and more than 10 short of the right margin. With xmax 6000
    // and m 10, an end of 5000 is used, but 5985 gives 5990.
    const float xe = end > 10 && end < xmax - m - 10 ? end : xmax - m;
    set_frame(o, Points{{xs, m}, {xs, y1}, {xe, y1}, {xe, m}, {xs, m}});
    return;
  }
  if (module == APP_NEST && h == -1) {
    float x[5], y[5];
    int n = 0;
    ord_divgrx(d, x, y, &n);
    // Five points mean that ord_divgrx built a strip; with any other count the frame stays as it
    // was.
    if (n == 5) {
      o->setNplt(0);
      o->setNFrame(5, x, y);
    }
    return;
  }
  frame_by_offset(o, d, module);
}

void ord_divgrx(float d, float* x, float* y, int* n) {
  VexoOrder* o = cur();
  // Set to 0 first, so each early return reports no rectangle; ord_addplt depends on that.
  if (n) *n = 0;
  if (!o || o->getNopl() <= 0 || !x || !y) return;
  float xmin, ymin, xmax, ymax;
  ord_getopl_lim(&xmin, &ymin, &xmax, &ymax);
  xmax -= 0.1f;
  ymax -= 0.1f;
  const float D = o->getOffdrv(), m = o->getOffplt() - D;
  float hx = 0, hy = 0;
  o->getPnshead(&hx, &hy);
  // Whole numbers of strips; fewer than one strip is one strip.
  const int nx = std::max(int(hx), 1), ny = std::max(int(hy), 1);
  const float s = m + d;
  // xw is the x of the right side, not a width. Example: xmin 0, xmax 1000 after the reduction, m
  // 10, D 5, d 2, 3 strips: (1000 - 20 - 20) / 3 = 320, plus 10, less 2, gives 328, and the strip
  // runs from s = 12 to 328.
  const float xw = ((xmax - xmin - 2 * m - float(nx + 1) * D) / float(nx) + 2 * D) - d;
  const float yw = ((ymax - ymin - 2 * m - float(ny + 1) * D) / float(ny) + 2 * D) - d;
  const float px[5] = {s, s, xw, xw, s}, py[5] = {s, yw, yw, s, s};
  std::memcpy(x, px, sizeof px);
  std::memcpy(y, py, sizeof py);
  if (n) *n = 5;
}

// ---------------------------------------------------------------- box database

void n_alloc_boxdb(int count) {
  // The old database goes first, so a count of 0 or less simply leaves none.
  n_free_boxdb();
  if (count <= 0) return;
  BoxDb& db = boxdb();
  try {
    const size_t c = size_t(count);
    db.xmin.assign(c, 0.0f);
    db.ymin.assign(c, 0.0f);
    db.xmax.assign(c, 0.0f);
    db.ymax.assign(c, 0.0f);
    db.up.assign(c, RealPoint{0, 0});
    // Set last: has() answers false until the arrays are complete. When memory runs out, the
    // handler drops whatever was already allocated.
    db.count = count;
  } catch (const std::bad_alloc&) {
    db = BoxDb{};
    NoMem("boxdb0");
  }
}

void n_free_boxdb(void) {
  if (boxdb().count == 0) return;
  boxdb() = BoxDb{};
}

void ord_boxpar(void) {
  VexoOrder* o = cur();
  n_alloc_boxdb(o ? o->getUParts() : 0);
  BoxDb& db = boxdb();
  // Also covers a missing order, since the count asked for is then 0; o can be used freely below.
  if (db.count == 0) return;
  bool any = false;
  for (int i = 0; i < db.count; ++i) {
    Points p;
    // Only the outer contour counts. A part without one keeps the zero box from the allocation,
    // and its radius is not set.
    if (!contour_points(o->getUPart(i)->getUPartIor(0), p)) continue;
    any = true;
    // n_alloc_boxdb has just zeroed the offsets, so boxes and radii come out in the part's own
    // coordinates. An offset set later by n_set_xup does not move the stored box.
    const RealPoint off = db.up[size_t(i)];
    double r2 = 0;
    for (RealPoint& q : p) {
      q.x += off.x, q.y += off.y;
      // Squares are compared and the root is taken once per part: (3, 4) gives 25 and a radius of
      // 5.
      r2 = std::max(r2, double(q.x) * q.x + double(q.y) * q.y);
    }
    geo_parbox_p(reinterpret_cast<const float*>(p.data()), int(p.size()), &db.xmin[size_t(i)], &db.ymin[size_t(i)],
                 &db.xmax[size_t(i)], &db.ymax[size_t(i)]);
    // The enclosing radius: the largest distance of a point from the origin.
    ord_set_radpa(i, float(std::sqrt(r2)));
  }
  // When no part has any points the database is dropped again, so n_boxdb_count answers 0 and
  // get_up null.
  if (!any) n_free_boxdb();
}

void n_set_boxdb(int i, float xmin, float ymin, float xmax, float ymax) {
  BoxDb& db = boxdb();
  if (!db.has(i)) return;
  db.xmin[size_t(i)] = xmin;
  db.ymin[size_t(i)] = ymin;
  db.xmax[size_t(i)] = xmax;
  db.ymax[size_t(i)] = ymax;
}

float n_xmipa(int i) { return boxdb().has(i) ? boxdb().xmin[size_t(i)] : 0.0f; }
float n_ymipa(int i) { return boxdb().has(i) ? boxdb().ymin[size_t(i)] : 0.0f; }
float n_xmapa(int i) { return boxdb().has(i) ? boxdb().xmax[size_t(i)] : 0.0f; }
float n_ymapa(int i) { return boxdb().has(i) ? boxdb().ymax[size_t(i)] : 0.0f; }

// The pointer is valid only until the database is next allocated, rebuilt or freed, as each of
// these replaces the array.
RealPoint* get_up(void) { return boxdb().count > 0 ? boxdb().up.data() : nullptr; }

float n_xup(int i) { return boxdb().has(i) ? boxdb().up[size_t(i)].x : 0.0f; }
float n_yup(int i) { return boxdb().has(i) ? boxdb().up[size_t(i)].y : 0.0f; }

int n_boxdb_count(void) { return boxdb().count; }

void n_set_xup(int i, float x, float y) {
  if (boxdb().has(i)) boxdb().up[size_t(i)] = RealPoint{x, y};
}

void n_get_boxdb_size(float* xmin, float* ymin, float* xmax, float* ymax) {
  const BoxDb& db = boxdb();
  // Also guards the dereferences below, which need at least one entry. Entries whose box was not
  // set take part as zeros.
  if (db.count <= 0) return;
  if (xmin) *xmin = *std::min_element(db.xmin.begin(), db.xmin.end());
  if (ymin) *ymin = *std::min_element(db.ymin.begin(), db.ymin.end());
  if (xmax) *xmax = *std::max_element(db.xmax.begin(), db.xmax.end());
  if (ymax) *ymax = *std::max_element(db.ymax.begin(), db.ymax.end());
}

float n_get_boxdb_sq(void) {
  const BoxDb& db = boxdb();
  // Boxes are summed one by one, so overlapping areas count more than once. The sum is kept in
  // double to limit rounding over many parts.
  double s = 0;
  for (int i = 0; i < db.count; ++i)
    s += double(db.xmax[size_t(i)] - db.xmin[size_t(i)]) * double(db.ymax[size_t(i)] - db.ymin[size_t(i)]);
  return float(s);
}

// ---------------------------------------------------------------- plate-size holder

void ord_set_plate_size(float x, float y) {
  plate_size().x = x;
  plate_size().y = y;
}

void n_frm(void) {
  VexoOrder* o = cur();
  // Without a plate outline the sizes stored earlier remain.
  if (!o || o->getNopl() <= 0) return;
  float xmin, ymin, xmax, ymax;
  ord_getopl_lim(&xmin, &ymin, &xmax, &ymax);
  // The largest coordinates are stored, not the extents: an outline from x = 10 to x = 110 gives
  // 110.
  ord_set_plate_size(xmax, ymax);
}

float ord_get_xplate(void) { return plate_size().x; }
float ord_get_yplate(void) { return plate_size().y; }

void ord_set_plate_util_db(float u) {
  n_frm();
  PlateSizeHolder& h = plate_size();
  // Infinite values are rejected as well as NaN, and either one discards a utilisation kept
  // before.
  h.has_util = std::isfinite(u);
  h.util = h.has_util ? u : 0.0f;
}

int ord_get_plate_util_db(float* u) {
  const PlateSizeHolder& h = plate_size();
  if (u) *u = h.has_util ? h.util : 0.0f;
  return h.has_util ? 1 : 0;
}

void ord_forget_plate_util_db(void) {
  // Only the utilisation is forgotten; the plate sizes stay.
  plate_size().has_util = false;
  plate_size().util = 0;
}

// ---------------------------------------------------------------- by-reference entries

int GETPIN_NUM(int* n, int* k, int* count) {
  Cache& c = pin_cache();
  c.clear();
  Points p;
  placed_outline(deref(n) - 1, deref(k), p);
  // The count is taken before the points are moved into the cache, as p must not be relied on
  // afterwards.
  const int cnt = int(p.size());
  // The key is the caller's number from 1, not the position from 0, and GETPIN compares it in the
  // same form. A missing outline is cached too, with no points.
  c.fill(std::move(p), deref(n), 0, deref(k));
  if (count) *count = cnt;
  return cnt;
}

void GETPIN(int* n, int* k, float* x, float* y, int* count) {
  Cache& c = pin_cache();
  if (c.holds(deref(n), 0, deref(k))) {
    // On a hit, *count is read as the limit of the caller's arrays. On a miss it is only an output
    // and all points are copied, so the arrays must then hold the whole outline.
    copy_out(c.pts, count ? *count : -1, x, y, count);
  } else {
    c.clear();
    Points p;
    placed_outline(deref(n) - 1, deref(k), p);
    copy_out(p, -1, x, y, count);
  }
  // A counted outline serves one fetch; a second GETPIN computes it again and so sees later
  // changes to the placement.
  c.clear();
}

void GETPIN_UP(int* n, int* k, float* x, float* y, int* count) {
  Points p;
  if (placed_source(cur(), deref(n) - 1, deref(k), p, nullptr)) close_outline(p, false);
  copy_out(p, -1, x, y, count);
}

void GETPIN_LIM(int* n, int* k, float* xmin, float* ymin, float* xmax, float* ymax) {
  ord_getpin_lim(deref(n) - 1, deref(k), xmin, ymin, xmax, ymax);
}

int GETPUP_NUM(int* n, int* k, int* count) {
  UPart* u = cur() ? cur()->getUPart(deref(n) - 1) : nullptr;
  PartInternal* c = u ? u->getUPartIor(deref(k)) : nullptr;
  // Needs no cache: moving the contour by its offset does not change its point count.
  const int cnt = c ? c->getInternalSize() : 0;
  if (count) *count = cnt;
  return cnt;
}

void GETPUP(int* n, int* k, float* x, float* y, int* count) {
  Points p;
  part_with_offset(deref(n) - 1, deref(k), p);
  copy_out(p, -1, x, y, count);
}

void GETPUP_LIM(int* n, int* k, float* xmin, float* ymin, float* xmax, float* ymax, float* area) {
  n_getpup_lim(deref(n) - 1, deref(k), xmin, ymin, xmax, ymax, area);
}

int GETDRV_NUM(int* count) {
  Cache& c = drv_cache();
  c.clear();
  Points p;
  placed_drive(p);
  const int cnt = int(p.size());
  // There is one drive outline per order, so a fixed key of zeros only marks the cache as filled.
  c.fill(std::move(p), 0, 0, 0);
  if (count) *count = cnt;
  return cnt;
}

void GETDRV(float* x, float* y, int* count) {
  Cache& c = drv_cache();
  if (!c.holds(0, 0, 0)) {
    Points p;
    placed_drive(p);
    c.fill(std::move(p), 0, 0, 0);
    // On a miss the incoming *count is replaced by the full count, so that the copy below is not
    // cut short by a stale value.
    if (count) *count = int(c.pts.size());
  }
  copy_out(c.pts, count ? *count : -1, x, y, count);
  c.clear();
}

void GETDRV_LIM(float* xmin, float* ymin, float* xmax, float* ymax) { ord_getdrv_lim(xmin, ymin, xmax, ymax); }

int GETGRP_NUM(int* n, int* m, int* k, int* count) {
  Cache& c = grp_cache();
  c.clear();
  Points p;
  // Placement and member numbers count from 1 here and are turned into positions; the contour
  // index already counts from 0.
  group_member(deref(n) - 1, deref(m) - 1, deref(k), p);
  const int cnt = int(p.size());
  c.fill(std::move(p), deref(n), deref(m), deref(k));
  if (count) *count = cnt;
  return cnt;
}

void GETGRP(int* n, int* m, int* k, float* x, float* y, int* count) {
  Cache& c = grp_cache();
  if (c.holds(deref(n), deref(m), deref(k))) {
    copy_out(c.pts, count ? *count : -1, x, y, count);
  } else {
    Points p;
    group_member(deref(n) - 1, deref(m) - 1, deref(k), p);
    copy_out(p, -1, x, y, count);
  }
  c.clear();
}

int GET_MAX_NP(int* max) { return n_get_maxnp(max, nullptr); }

int GET_MAX_NSUM(int* n, int* total, int* inner) { return n_get_maxns(deref(n) - 1, total, inner); }

int GETNOPL(int* n) {
  const int v = ord_get_nopl();
  if (n) *n = v;
  return v;
}

void GETOPL(float* x, float* y, int* n, float* xmin, float* ymin, float* xmax, float* ymax) {
  ord_getopl(x, y, n, xmin, ymin, xmax, ymax);
}

void GETOPL_LIM(float* xmin, float* ymin, float* xmax, float* ymax) { ord_getopl_lim(xmin, ymin, xmax, ymax); }

void GETPLT(float* x, float* y, int* n) { ord_get_plt(x, y, n); }

void GETPLT_LIM(float* xmin, float* ymin, float* xmax, float* ymax) { ord_getplt_lim(xmin, ymin, xmax, ymax); }

// A null distance is read as 0, which ord_addplt handles as an inward offset when it offsets the
// outline.
void ADDPLT(float* d, int* module) { ord_addplt(d ? *d : 0.0f, deref(module)); }

}  // extern "C"
