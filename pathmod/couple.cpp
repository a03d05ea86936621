// Couple (common-line) cut: two parts whose outer contours touch along an
// edge are cut in one section, the common edge once. From the end of the
// common edge nearer the pick the torch runs round the first outline back to
// it (the common edge is cut on the way back), round the second outline, and
// ends at the nearer of the two outlines' last vertices on the common line.
//
// Overlap test of the controlled cut: a piece of path that would run again
// along a section already cut (contour, common or separate path sections).
#include <algorithm>
#include <cmath>
#include <vector>

#include "autocut.h"
#include "basekit.h"
#include "cutlist.h"
#include "leads.h"
#include "module_ids.h"
#include "ordflat.h"
#include "outlines.h"
#include "pathmod.h"
#include "pathmod_internal.h"
#include "pathmod_dispatch.h"
#include "pathmod_ui.h"
#include "planekit.h"

namespace {

constexpr float kTouch = 0.05f;

// Outer outline of a placement (from 0) as straight points, counter-clockwise.
std::vector<RealPoint> outer_outline(int part) {
  RealPoint* pts = nullptr;
  int n = ord_getpan(part, 0, &pts);
  std::vector<RealPoint> v;
  if (n >= 3 && pts) {
    geo_strait_p(&pts[0].x, &n);
    v.assign(pts, pts + n);
  }
  if (pts) utl_free(pts);
  if (v.size() < 3) return {};
  if (std::hypot(v.front().x - v.back().x, v.front().y - v.back().y) > 1e-4f) v.push_back(v.front());
  double area = 0;
  for (size_t i = 0; i + 1 < v.size(); ++i) area += double(v[i].x) * v[i + 1].y - double(v[i + 1].x) * v[i].y;
  if (area < 0) std::reverse(v.begin(), v.end());
  return v;
}

double dist_seg(RealPoint p, RealPoint a, RealPoint b, double* t) {
  const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  double u = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0;
  u = std::clamp(u, 0.0, 1.0);
  if (t) *t = u;
  return std::hypot(a.x + u * dx - p.x, a.y + u * dy - p.y);
}

bool same(RealPoint a, RealPoint b, float tol = 1e-3f) { return std::hypot(a.x - b.x, a.y - b.y) <= tol; }

// An outline walked once round from P (on it): P, every vertex, P again;
// reversed when asked.
std::vector<RealPoint> round_from(std::vector<RealPoint> o, RealPoint p, bool reverse) {
  if (reverse) std::reverse(o.begin(), o.end());
  const int m = int(o.size()) - 1;
  int s = -1;
  double best = 1e30;
  for (int i = 0; i < m; ++i) {
    double t = 0;
    const double d = dist_seg(p, o[size_t(i)], o[size_t(i + 1)], &t);
    // P at a segment's end belongs to the next segment.
    if (t < 1 - 1e-6 && d < best) best = d, s = i;
  }
  if (s < 0) return {};
  std::vector<RealPoint> out{p};
  for (int k = 1; k <= m; ++k) {
    const RealPoint v = o[size_t((s + k) % m)];
    if (!same(out.back(), v)) out.push_back(v);
  }
  if (!same(out.back(), p)) out.push_back(p);
  return out;
}

// The outline from P round, leaving P away from the common edge (which runs
// from P towards `other`).
std::vector<RealPoint> leaving(const std::vector<RealPoint>& o, RealPoint p, RealPoint other) {
  const double ux = other.x - p.x, uy = other.y - p.y, ul = std::hypot(ux, uy);
  for (bool rev : {false, true}) {
    std::vector<RealPoint> t = round_from(o, p, rev);
    if (t.size() < 4) continue;
    const double vx = t[1].x - p.x, vy = t[1].y - p.y, vl = std::hypot(vx, vy);
    if (ul <= 0 || vl <= 0) continue;
    // Along the common edge: the other way round.
    if ((ux * vx + uy * vy) / (ul * vl) > 1 - 1e-6) continue;
    return t;
  }
  return {};
}

}  // namespace

namespace pathmod {

int couple_pieces(int p1, int p2, float x, float y, CouplePieces* out) {
  const auto o1 = outer_outline(p1), o2 = outer_outline(p2);
  if (o1.empty() || o2.empty()) return 11155;
  // The common edge: the segment of o1 nearest the pick against a collinear
  // segment of o2 within the touch tolerance; A and B its ends.
  int s1 = -1;
  double best = 1e30;
  for (int i = 0; i + 1 < int(o1.size()); ++i) {
    const double d = dist_seg({x, y}, o1[size_t(i)], o1[size_t(i + 1)], nullptr);
    if (d < best) best = d, s1 = i;
  }
  if (s1 < 0) return 11155;
  const RealPoint a = o1[size_t(s1)], b = o1[size_t(s1 + 1)];
  const double len = std::hypot(b.x - a.x, b.y - a.y);
  if (len <= 0) return 11155;
  double lo = 0, hi = 0;
  bool found = false;
  for (int j = 0; j + 1 < int(o2.size()); ++j) {
    const RealPoint c = o2[size_t(j)], d = o2[size_t(j + 1)];
    auto off = [&](RealPoint q) {
      return std::fabs((double(b.x) - a.x) * (q.y - a.y) - (double(b.y) - a.y) * (q.x - a.x)) / len;
    };
    if (off(c) > kTouch || off(d) > kTouch) continue;
    auto par = [&](RealPoint q) { return ((q.x - a.x) * (double(b.x) - a.x) + (q.y - a.y) * (double(b.y) - a.y)) / (len * len); };
    const double tc = par(c), td = par(d);
    const double l = std::max(0.0, std::min(tc, td)), h = std::min(1.0, std::max(tc, td));
    if (h - l > 1e-6 && h - l > hi - lo) lo = l, hi = h, found = true;
  }
  if (!found) return 11155;
  const RealPoint A{float(a.x + lo * (b.x - a.x)), float(a.y + lo * (b.y - a.y))};
  const RealPoint B{float(a.x + hi * (b.x - a.x)), float(a.y + hi * (b.y - a.y))};
  // The cut starts at the end of the common edge nearer the pick (B when
  // both are as near), where a lead-in can come from outside both parts.
  const bool at_a = std::hypot(x - A.x, y - A.y) < std::hypot(x - B.x, y - B.y) - 1e-3;
  const RealPoint p = at_a ? A : B, other = at_a ? B : A;
  // Both outlines run round from it away from the common edge, so they
  // come back to it along the common edge.
  const std::vector<RealPoint> t1 = leaving(o1, p, other), t2 = leaving(o2, p, other);
  if (t1.size() < 4 || t2.size() < 4) return 11155;
  // Each outline's last vertex before it comes back; the first part's way
  // round cuts the common edge, and the cut ends at the last vertex nearer
  // the common point.
  const RealPoint v1 = t1[t1.size() - 2], v2 = t2[t2.size() - 2];
  out->d1 = std::hypot(v1.x - p.x, v1.y - p.y);
  out->d2 = std::hypot(v2.x - p.x, v2.y - p.y);
  out->first = t1;
  out->second.assign(t2.begin(), t2.end() - 1);
  out->last2 = out->second.size() - 1;
  if (out->d1 - out->d2 <= 0 && !same(v1, v2)) out->second.push_back(v1);
  out->common = p;
  return 0;
}

int couple_path(int p1, int p2, float x, float y, std::vector<RealPoint>* path) {
  CouplePieces c;
  if (const int m = couple_pieces(p1, p2, x, y, &c)) return m;
  std::vector<RealPoint> v = c.first;
  v.insert(v.end(), c.second.begin() + 1, c.second.end());
  *path = std::move(v);
  return 0;
}

}  // namespace pathmod

namespace pathmod {

}  // namespace pathmod

extern "C" {

}  // extern "C"

namespace {

// A couple cut between its two phases (the lead-in and the section with its
// lead-out), so that leads the user points at can come between them.
struct CoupleCut {
  int p1 = 0, p2 = 0, kin = 2, kout = 1, count = 0, k1 = 0, k2 = 0;
  float size = 0;
  std::vector<RealPoint> path;
  bool live = false;
};
CoupleCut g_couple;

bool interactive_kind(int k) { return k == 7 || k == 8 || k == 9 || k == 13; }

int gap_class(int kind) {
  const int code = n_inq_kutkod(kind);
  return code <= 0 ? 0 : code < 10 ? 1 : code < 100 ? 2 : 3;
}

// The open path without its first `len` (a start gap); false when it does
// not fit on the path.
bool trim_start(std::vector<RealPoint>& path, double len) {
  std::vector<pathmod::Elem> e = pathmod::parse_path(path.data(), int(path.size()));
  double walked = 0;
  for (size_t i = 0; i < e.size(); ++i) {
    const double l = pathmod::elem_length(e[i]);
    if (walked + l > len + 1e-6) {
      pathmod::Elem head, tail;
      pathmod::split_elem(e[i], len - walked, &head, &tail);
      std::vector<pathmod::Elem> rest{tail};
      rest.insert(rest.end(), e.begin() + long(i) + 1, e.end());
      path = pathmod::emit_path(rest);
      return path.size() >= 2;
    }
    walked += l;
  }
  return false;
}

// Corner loops on an open piece of an outline (its ends are no corners).
std::vector<RealPoint> with_corners(const std::vector<RealPoint>& piece, int type, float angle, float edge) {
  if (piece.size() < 3) return piece;
  int n = int(piece.size());
  auto* pts = static_cast<RealPoint*>(utl_malloc(sizeof(RealPoint) * size_t(n)));
  if (!pts) return piece;
  std::copy(piece.begin(), piece.end(), pts);
  n_tricor_p(edge, angle, type, 0, 0, 1, &pts, &n);
  std::vector<RealPoint> out(pts, pts + n);
  utl_free(pts);
  return out;
}

// The couple path with corner loops round each part. The pieces' ends (the
// common point, the end point) get none; the last vertex of an outline is
// held out too when the other part runs on past it (closer than the part
// offset), as a loop there would cut into the other part.
std::vector<RealPoint> couple_corners(const pathmod::CouplePieces& c, double* first_way) {
  int type = 0;
  float angle = 0, edge = 0;
  GetCornerCutParam(&type, &angle, &edge);
  const bool loops = type != 0 && angle > 1 && edge > 0;
  // With no part offset a loop at a vertex the other part runs on past
  // would still cut into it: the touch tolerance is the least.
  const double offset = std::max(double(ord_get_offplm()), double(kTouch));
  auto corners = [&](const std::vector<RealPoint>& piece, size_t hold) {
    if (!loops) return piece;
    if (hold == 0 || hold + 1 >= piece.size()) return with_corners(piece, type, angle, edge);
    std::vector<RealPoint> a = with_corners({piece.begin(), piece.begin() + long(hold) + 1}, type, angle, edge);
    const std::vector<RealPoint> b = with_corners({piece.begin() + long(hold), piece.end()}, type, angle, edge);
    a.insert(a.end(), b.begin() + 1, b.end());
    return a;
  };
  std::vector<RealPoint> out = corners(c.first, c.d1 - c.d2 < offset ? c.first.size() - 2 : 0);
  // The first part's way round, up to its last vertex (the common edge
  // after it is no place for a start gap).
  if (first_way) *first_way = geo_lenst_p(&out[0].x, int(out.size())) - c.d1;
  // The second outline's last vertex: before the end point when the cut
  // ends on the first outline's last vertex.
  const std::vector<RealPoint> second = corners(c.second, c.d2 - c.d1 < offset ? c.last2 : 0);
  out.insert(out.end(), second.begin() + 1, second.end());
  return out;
}

void couple_undo() {
  CoupleCut& c = g_couple;
  cut_reloc_npct(c.count);
  ord_set_kutnum(c.p1 - 1, c.k1);
  ord_set_kutnum(c.p2 - 1, c.k2);
  c.live = false;
}

// Phase 1: the two parts, the path and the lead-in (unless the user points
// at it). 0, or -1 refused with a message.
int couple_begin(float x, float y) {
  CoupleCut& c = g_couple;
  c.live = false;
  int contour = 0;
  float dist = 0, fx = x, fy = y;
  const int p1 = cut_pikpar(x, y, &contour, &dist, &fx, &fy);
  if (p1 <= 0 || contour != 0) {
    cd_message(1, 11155);
    return -1;  // not an outer contour: a refusal, never "done"
  }
  // The second part lies across the edge: the pick mirrored about its foot.
  const float mx = 2 * fx - x, my = 2 * fy - y;
  int c2 = 0;
  float d2 = 0, gx = 0, gy = 0;
  const int p2 = cut_pikpar(mx, my, &c2, &d2, &gx, &gy);
  if (p2 <= 0 || c2 != 0 || p2 == p1 || std::fabs(gx - fx) > kTouch || std::fabs(gy - fy) > kTouch) {
    cd_message(1, 11155);
    return -1;
  }
  if (ord_inq_kutnum(p1 - 1) > 0 || ord_inq_kutnum(p2 - 1) > 0) {
    cd_message(1, 11151);
    return -1;
  }
  pathmod::CouplePieces pieces;
  if (const int m = pathmod::couple_pieces(p1 - 1, p2 - 1, x, y, &pieces)) {
    cd_message(1, m);
    return -1;
  }
  int heads = 1, below = 0;
  float distance = 0;
  cut_before_h(0, cut_inq_npct(), &heads, &below, &distance);
  if (heads > 1) {
    // Every head must be able to cut both parts.
    int fail = 0;
    cut_tsthed(p1, 0, fx, fy, 1, heads, below, distance, 1, &fail);
    if (!fail) cut_tsthed(p2, 0, gx, gy, 1, heads, below, distance, 1, &fail);
    if (fail) {
      cd_message(1, 11194);
      return -1;
    }
  }
  int dir = 0;
  c.kin = 2;
  c.kout = 1;
  n_get_cut_pars(0, &dir, &c.kin, &c.kout);
  c.p1 = p1;
  c.p2 = p2;
  c.count = cut_inq_npct();
  c.k1 = ord_inq_kutnum(p1 - 1);
  c.k2 = ord_inq_kutnum(p2 - 1);
  std::vector<RealPoint> o1 = outer_outline(p1 - 1);
  c.size = pathmod::contour_size(o1.data(), int(o1.size()));
  // Corner loops round each part, then the start gap of corner-gap leads.
  double first_way = 0;
  std::vector<RealPoint> path = couple_corners(pieces, &first_way);
  cut_inq_cutinout_type(1, 0, APP_CUT);
  if (cut_is_corner_gap(1)) {
    const float len = std::fabs(cut_get_cutin(c.kin == 17 ? 2 : 1, c.size));
    // The gap stays on the first part's way round.
    if (len > 0 && (len >= first_way || !trim_start(path, len))) {
      cd_message(1, 11177);
      return -1;
    }
  }
  c.path = std::move(path);
  c.live = true;
  if (interactive_kind(c.kin)) return 0;
  const RealPoint s = c.path[0], s1 = c.path[1];
  const float l0 = std::hypot(s1.x - s.x, s1.y - s.y);
  const float tx = (s1.x - s.x) / l0, ty = (s1.y - s.y) / l0;
  float sx[5] = {s.x, s1.x}, sy[5] = {s.y, s1.y};
  int first = 0, err = 0;
  float lx = s.x, ly = s.y;
  cut_pinout_sized(s.x, s.y, tx, ty, sx, sy, c.kin, 1, 0, 1, c.size, &first, &lx, &ly, &err);
  if (err > 0) {
    couple_undo();
    return -1;
  }
  return 0;
}

// Phase 0: the common section and the lead-out (unless the user points at
// it). 0, or -1 (everything of the cut taken back).
int couple_finish() {
  CoupleCut& c = g_couple;
  if (!c.live || c.path.size() < 2) return -1;
  int heads = 1, below = 0;
  float distance = 0;
  cut_before_h(0, cut_inq_npct(), &heads, &below, &distance);
  if (heads < 1) heads = 1;
  // The end gap of the lead-out shortens the common edge; an overlap would
  // run into the first part's cut again and is not made.
  cut_inq_cutinout_type(1, 1, APP_CUT);
  const float gap = cut_get_cutout_gap_value(gap_class(c.kout), c.size);
  if (gap > 0) {
    std::vector<pathmod::Elem> e = pathmod::parse_path(c.path.data(), int(c.path.size()));
    if (!pathmod::end_gap(e, gap)) {
      cd_message(1, 11177);
      couple_undo();
      return -1;
    }
    c.path = pathmod::emit_path(e);
  }
  cut_listxy(CUT23, float(CC_COMMON));
  cut_listxy(float(c.p1), float(c.p2));
  cut_lstheads(c.p1, c.p2, heads, below, distance, CC_COMMON);
  ord_set_kutnum(c.p1 - 1, ord_inq_kutnum(c.p1 - 1) + 1);
  ord_set_kutnum(c.p2 - 1, ord_inq_kutnum(c.p2 - 1) + 1);
  float method = 1;
  n_get_CIO_sel_method(0, 0, &method);
  cut_listxy(method, 0);
  for (const RealPoint& q : c.path) cut_listxy(q.x, q.y);
  const RealPoint e = c.path.back();
  cut_set_last(e.x, e.y);
  if (interactive_kind(c.kout)) return 0;
  // The common edge ends between the parts: the lead-out is the end point.
  const RealPoint e0 = c.path[c.path.size() - 2];
  const float le = std::hypot(e.x - e0.x, e.y - e0.y);
  float ex = 0, ey = 0;
  int first = 0;
  if (cut_wrlead(0, c.kout, c.size, (e.x - e0.x) / le, (e.y - e0.y) / le, &e.x, &e.y, 1, &ex, &ey, &first) != 0) {
    couple_undo();
    return -1;
  }
  c.live = false;
  return 0;
}

}  // namespace

extern "C" {

int cut_couple(float x, float y) {
  if (couple_begin(x, y) != 0) return -1;
  return couple_finish() == 0 ? 1 : -1;
}

int cut_couple_flex(int phase, float x, float y, float* sx, float* sy, int* part, float* tx, float* ty, int* first,
                    int* error) {
  (void)x, (void)y;
  if (error) *error = 0;
  CoupleCut& c = g_couple;
  const int r = phase == 1 ? couple_begin(x, y) : couple_finish();
  if (r != 0) {
    if (error) *error = CUT_ERR_LEAD;
    return -1;
  }
  const size_t n = c.path.size();
  const RealPoint a = phase == 1 ? c.path[0] : c.path[n - 1];
  const RealPoint b = phase == 1 ? c.path[1] : c.path[n - 2];
  const float l = std::hypot(b.x - a.x, b.y - a.y);
  if (sx) *sx = a.x;
  if (sy) *sy = a.y;
  if (tx) *tx = l > 0 ? (phase == 1 ? (b.x - a.x) : (a.x - b.x)) / l : 1;
  if (ty) *ty = l > 0 ? (phase == 1 ? (b.y - a.y) : (a.y - b.y)) / l : 0;
  if (phase == 1) {
    if (part) *part = c.p1;
    if (first) *first = c.count + 1;
  }
  return 0;
}

}  // extern "C"

namespace {

// The y offsets of the head copies of a section (the master's 0 first):
// below heads at -1, -2 ... times the distance, the others at +1, +2 ...
std::vector<float> head_offsets(int heads, int below, float distance) {
  std::vector<float> o{0};
  if (heads <= 1) return o;
  if (below < 0 || below >= heads) below = 0;
  for (int j = 1; j <= below; ++j) o.push_back(-float(j) * distance);
  for (int j = 1; j <= heads - below - 1; ++j) o.push_back(float(j) * distance);
  return o;
}

// Calls f(piece) for every straight piece (2 points) and every arc (5 pairs:
// start, marker, radius and direction, centre, end) of the sections already
// cut, once for each head copy.
template <class F>
bool any_cut_piece(F f) {
  cutl::Reader r;
  int heads = 1, below = 0;
  float distance = 0;
  for (const auto& el : r.elements()) {
    if (el.code == CC_HEAD) {
      heads = el.heads_count < 1 ? 1 : el.heads_count;
      below = el.below;
      distance = el.distance;
      continue;
    }
    if (el.code != CC_CONTOUR && el.code != CC_COMMON && el.code != CC_ITEM && el.code != CC_PATH) continue;
    for (float dy : head_offsets(heads, below, distance)) {
      auto at = [&](int i) { return RealPoint{r.at(i).x, r.at(i).y + dy}; };
      for (int i = el.path_begin; i >= 0 && i + 1 < el.path_end; ++i) {
        if (vx_is_arc_marker(r.at(i + 1).x)) {
          if (i + 4 >= el.path_end) break;
          const RealPoint arc[5] = {at(i), r.at(i + 1), r.at(i + 2), at(i + 3), at(i + 4)};
          if (f(arc, 5)) return true;
          i += 3;
          continue;
        }
        const RealPoint seg[2] = {at(i), at(i + 1)};
        if (f(seg, 2)) return true;
      }
    }
  }
  return false;
}

bool straight_overlap(float ax, float ay, float bx, float by, const RealPoint& c, const RealPoint& d, float tol) {
  const double len = std::hypot(bx - ax, by - ay);
  const double ux = (double(bx) - ax) / len, uy = (double(by) - ay) / len;
  auto off = [&](RealPoint p) { return std::fabs((p.x - ax) * uy - (p.y - ay) * ux); };
  if (off(c) > tol || off(d) > tol) return false;
  const double tc = (c.x - ax) * ux + (c.y - ay) * uy, td = (d.x - ax) * ux + (d.y - ay) * uy;
  const double lo = std::max(0.0, std::min(tc, td)), hi = std::min(len, std::max(tc, td));
  return hi - lo > tol;
}

struct Arc {
  RealPoint s, e, c;
  double r;
  int dir;  // +1 counter-clockwise
};

constexpr double kTwoPi = 6.283185307179586;

double sweep_of(const Arc& a, const RealPoint& p) {
  // The angle from the arc's start to p in the arc's direction, 0 to 2 pi.
  const double a0 = std::atan2(a.s.y - a.c.y, a.s.x - a.c.x), ap = std::atan2(p.y - a.c.y, p.x - a.c.x);
  double d = (ap - a0) * a.dir;
  while (d < 0) d += kTwoPi;
  while (d >= kTwoPi) d -= kTwoPi;
  return d;
}

double total_sweep(const Arc& a) {
  const double t = sweep_of(a, a.e);
  return t < 1e-9 ? kTwoPi : t;
}

// Distance of p from the arc and the foot's parameter (0 at the start, 1 at
// the end; outside the sweep: the nearer end).
double arc_distance(const Arc& a, const RealPoint& p, double* t) {
  const double total = total_sweep(a), sw = sweep_of(a, p);
  if (sw <= total) {
    *t = sw / total;
    return std::fabs(std::hypot(p.x - a.c.x, p.y - a.c.y) - a.r);
  }
  const double ds = std::hypot(p.x - a.s.x, p.y - a.s.y), de = std::hypot(p.x - a.e.x, p.y - a.e.y);
  *t = ds <= de ? 0 : 1;
  return std::min(ds, de);
}

bool same_point(const RealPoint& a, const RealPoint& b, float tol) { return std::hypot(a.x - b.x, a.y - b.y) <= tol; }

bool arcs_overlap(const Arc& n, const Arc& o, float tol) {
  if (n.dir == o.dir && same_point(n.s, o.s, tol) && same_point(n.e, o.e, tol)) return true;
  if (n.dir != o.dir && same_point(n.s, o.e, tol) && same_point(n.e, o.s, tol)) return true;
  double t = 0;
  if (arc_distance(o, n.e, &t) > tol) return false;
  if (t > 0 && t < 1) return true;
  if (arc_distance(o, n.s, &t) <= tol && t > 0 && t < 1) return true;
  if (arc_distance(n, o.s, &t) > tol) return false;
  if (t > 0 && t < 1) return true;
  return arc_distance(n, o.e, &t) <= tol && t > 0 && t < 1;
}

}  // namespace

extern "C" {

int cut_overlaps_cut(float ax, float ay, float bx, float by, float tol) {
  if (std::hypot(bx - ax, by - ay) <= tol) return 0;
  return any_cut_piece([&](const RealPoint* p, int n) {
    return n == 2 && straight_overlap(ax, ay, bx, by, p[0], p[1], tol);
  }) ? 1 : 0;
}

int cut_overlaps_cut_arc(float sx, float sy, float ex, float ey, float cx, float cy, float r, int dir, float tol) {
  const Arc nw{{sx, sy}, {ex, ey}, {cx, cy}, std::fabs(double(r)), dir >= 0 ? 1 : -1};
  return any_cut_piece([&](const RealPoint* p, int n) {
    if (n != 5) return false;
    const Arc old{p[0], p[4], p[3], std::fabs(double(p[2].x)), p[2].y >= 0 ? 1 : -1};
    return arcs_overlap(nw, old, tol);
  }) ? 1 : 0;
}

}  // extern "C"
