// One contour of one placed part cut completely: start, gaps, lead-in,
// section with corner loops, lead-out, all or nothing.
#include <cmath>
#include <cstring>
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
#include "pieces.h"
#include "planekit.h"

namespace {

using pathmod::Elem;

// The list and the parts' cut numbers, to be put back when a cut fails.
struct Snapshot {
  int count = 0;
  int only = -1;  // with one head only this placement's cut number can change
  std::vector<int> kutnum;
  void take(int part = -1) {
    count = cut_inq_npct();
    kutnum.clear();
    only = part;
    if (only >= 0) {
      kutnum.push_back(ord_inq_kutnum(only));
      return;
    }
    for (int i = 0; i < ord_inq_nparts(); ++i) kutnum.push_back(ord_inq_kutnum(i));
  }
  void restore() const {
    cut_reloc_npct(count);
    if (only >= 0) {
      if (!kutnum.empty()) ord_set_kutnum(only, kutnum[0]);
      return;
    }
    for (int i = 0; i < int(kutnum.size()) && i < ord_inq_nparts(); ++i) ord_set_kutnum(i, kutnum[size_t(i)]);
  }
};

// Heads in force at the list's end while a caller that writes no head block
// (the automatic order) keeps it, so a cut need not search the list back.
struct HeadsHint {
  bool on = false;
  int heads = 1, below = 0;
  float distance = 0;
} g_heads_hint;

// What steps 1 to 8 of a contour cut find: the kinds, the direction, the
// contour turned to its start, its size and the heads in force.
struct Prepared {
  int error = 0;
  int direction = 1, kin = 2, kout = 1;
  int side = 1;  // the builders' direction: the contour's sense as cut (1 counter-clockwise)
  int orientation = 2;
  float size = 0;
  int heads = 1, below = 0;
  float distance = 0;
  std::vector<Elem> path;
};

int gap_class(int kind) {
  const int code = n_inq_kutkod(kind);
  return code <= 0 ? 0 : code < 10 ? 1 : code < 100 ? 2 : 3;
}

Prepared prepare(float x, float y, int part, int contour) {
  Prepared p;
  const int automatic = get_auto_cut_flag();
  int dir = 0;
  n_get_cut_pars(contour, &dir, &p.kin, &p.kout);
  p.direction = dir == 1 ? 1 : -1;
  if (automatic == 2) p.kin = p.kout = 2;
  int refused = 0;
  n_cutmat(p.kin, p.kout, 1, &refused);
  if (refused) {
    p.error = CUT_ERR_MATERIAL;
    return p;
  }
  if (g_heads_hint.on) {
    p.heads = g_heads_hint.heads, p.below = g_heads_hint.below, p.distance = g_heads_hint.distance;
  } else {
    cut_before_h(0, cut_inq_npct(), &p.heads, &p.below, &p.distance);
  }
  if (p.heads < 1) p.heads = 1;
  int fail = 0;
  cut_tsthed(part + 1, contour, x, y, 1, p.heads, p.below, p.distance, 1, &fail);
  if (fail) {
    p.error = CUT_ERR_HEADS;
    return p;
  }
  RealPoint* pts = nullptr;
  int n = ord_getpan(part, contour, &pts);
  if (n < 3 || !pts) {
    if (pts) utl_free(pts);
    p.error = CUT_ERR_OUTLINE;
    return p;
  }
  const bool reverse = (p.direction == -1 && contour == 0) || (p.direction == 1 && contour != 0);
  if (reverse) geo_flipo(&pts[0].x, n);
  p.orientation = reverse ? 1 : 2;
  p.size = pathmod::contour_size(pts, n);
  int seg = 0;
  float t = 0, fx = x, fy = y;
  geo_closst(&pts[0].x, n, x, y, &seg, &t, &fx, &fy);
  if (seg < 0) seg = 0;
  // Corner leads start at the vertex at or just after the picked element.
  cut_inq_cutinout_type(contour == 0 ? 1 : 2, 0, APP_CUT);
  if (cut_is_corner(1) || cut_is_corner_gap(1)) {
    if (t >= 0.99f) {
      seg += (seg + 1 < n && vx_is_arc_marker(pts[seg + 1].x) && seg + 4 < n) ? 4 : 1;
      if (seg >= n - 1) seg = 0;
    }
    t = 0;
  }
  float sx = fx, sy = fy;
  geo_shuffl_p(&pts[0].x, &n, seg + 1, 1, t, &sx, &sy);
  p.path = pathmod::parse_path(pts, n);
  utl_free(pts);
  // The scrap side follows from the contour's sense as it is cut, whatever
  // the sense it was stored in.
  double area = 0;
  for (const Elem& e : p.path) area += double(e.a.x) * e.b.y - double(e.b.x) * e.a.y;
  p.side = area >= 0 ? 1 : -1;
  if (p.path.empty()) {
    p.error = CUT_ERR_OUTLINE;
    return p;
  }
  // Start gap of corner-gap leads, relative values scaled by the contour's size.
  if (cut_is_corner_gap(1)) {
    const float len = cut_get_cutin(p.kin == 17 ? 2 : 1, p.size);
    if (std::fabs(len) > 0 && !pathmod::start_gap(p.path, std::fabs(len))) p.error = CUT_ERR_GAP;
  }
  return p;
}

void write_section(const Prepared& p, int part, int contour, std::vector<RealPoint>& path, float angle, float edge,
                   int type) {
  cut_listxy(CUT23, float(CC_CONTOUR));
  cut_listxy(float(part + 1), float(contour));
  cut_lstheads(part + 1, contour, p.heads, p.below, p.distance, 5);
  ord_set_kutnum(part, ord_inq_kutnum(part) + 1);
  float method = 1;
  n_get_CIO_sel_method(contour, 0, &method);
  cut_listxy(method, float(p.orientation));
  if (angle > 1 && edge > 0 && path.size() > 2) {
    int count = int(path.size());
    auto* buf = static_cast<RealPoint*>(utl_malloc(size_t(count) * sizeof(RealPoint)));
    if (buf) {
      std::memcpy(buf, path.data(), size_t(count) * sizeof(RealPoint));
      n_tricor_p(edge, angle, type, contour, 1, p.direction, &buf, &count);
      path.assign(buf, buf + count);
      utl_free(buf);
    }
  }
  for (const RealPoint& q : path) cut_listxy(q.x, q.y);
}

// Leaves the gap of the lead-out's gap class at the section's end; when the
// section is too short for it the list is put back and the error set.
bool leave_end_gap(Prepared& p, int contour, Snapshot& snap, int* error) {
  const int cls = gap_class(p.kout);
  cut_inq_cutinout_type(contour == 0 ? 1 : 2, 1, APP_CUT);
  const float gap = cut_get_cutout_gap_value(cls, p.size);
  if (gap == 0 || pathmod::end_gap(p.path, gap)) return true;
  snap.restore();
  if (error) *error = CUT_ERR_GAP;
  return false;
}

}  // namespace

namespace pathmod {
void set_heads_hint(bool on) {
  g_heads_hint.on = false;
  if (!on) return;
  cut_before_h(0, cut_inq_npct(), &g_heads_hint.heads, &g_heads_hint.below, &g_heads_hint.distance);
  if (g_heads_hint.heads < 1) g_heads_hint.heads = 1;
  g_heads_hint.on = true;
}

float contour_size(const RealPoint* pts, int n) {
  float xmin = 1e30f, ymin = 1e30f, xmax = -1e30f, ymax = -1e30f;
  for (int i = 0; i < n; ++i) {
    if (vx_is_arc_marker(pts[i].x)) {
      // An arc counts with its whole circle (a round hole: its radius).
      if (i + 2 < n) {
        const float r = std::fabs(pts[i + 1].x), cx = pts[i + 2].x, cy = pts[i + 2].y;
        xmin = std::min(xmin, cx - r);
        ymin = std::min(ymin, cy - r);
        xmax = std::max(xmax, cx + r);
        ymax = std::max(ymax, cy + r);
      }
      i += 2;
      continue;
    }
    xmin = std::min(xmin, pts[i].x);
    ymin = std::min(ymin, pts[i].y);
    xmax = std::max(xmax, pts[i].x);
    ymax = std::max(ymax, pts[i].y);
  }
  if (xmax < xmin) return 0;
  return 0.5f * std::min(xmax - xmin, ymax - ymin);
}

float size_at(float x, float y, int contour) {
  constexpr double kOn = 0.01;
  if (contour < 0) {
    int n = 0;
    const LITTLEHOLE* t = get_Holes(&n);
    for (int i = 0; t && i < n; ++i)
      if (t[i].radius > 0 && std::fabs(std::hypot(double(x) - t[i].x, double(y) - t[i].y) - t[i].radius) <= kOn)
        return t[i].radius;
    return 0;
  }
  for (int i = 0; i < ord_inq_nparts(); ++i) {
    RealPoint* pts = nullptr;
    const int n = ord_getpan(i, contour, &pts);
    float size = 0;
    if (n > 1 && pts) {
      float fx = 0, fy = 0, t = 0;
      int k = 0, out = 0;
      if (geo_disstr_p(x, y, &pts[0].x, n, 0, &fx, &fy, &t, &k, &out) <= kOn) size = contour_size(pts, n);
    }
    if (pts) utl_free(pts);
    if (size > 0) return size;
  }
  return 0;
}
}  // namespace pathmod

extern "C" {

void n_cutand(float x, float y, int part, int contour, float angle, float edge, int type, int direction, int* error) {
  (void)direction;  // the descriptor's direction word decides
  int err = 0;
  Prepared p = prepare(x, y, part, contour);
  if (p.error) {
    if (error) *error = p.error;
    return;
  }
  Snapshot snap;
  snap.take(p.heads <= 1 ? part : -1);
  // Lead-in at the start.
  const Elem& e0 = p.path.front();
  float sx5[5], sy5[5];
  pathmod::elem_pairs(e0, sx5, sy5);
  const RealPoint t0 = pathmod::elem_tangent(e0, false);
  const int from = cut_inq_npct();
  int first = 0;
  float lx = e0.a.x, ly = e0.a.y;
  cut_pinout_sized(e0.a.x, e0.a.y, t0.x, t0.y, sx5, sy5, p.kin, 1, contour, p.side, p.size, &first, &lx, &ly,
                   &err);
  if (err > 0) {
    snap.restore();
    if (error) *error = err;
    return;
  }
  cut_drostp(from, CC_LEAD_IN);
  cut_set_last(lx, ly);
  // End gap by the lead-out's gap class.
  if (!leave_end_gap(p, contour, snap, error)) return;
  const Elem& el = p.path.back();
  const RealPoint te = pathmod::elem_tangent(el, true);
  float ex5[5], ey5[5];
  pathmod::elem_pairs(el, ex5, ey5);
  std::vector<RealPoint> path = pathmod::emit_path(p.path);
  const int section = cut_inq_npct();
  write_section(p, part, contour, path, angle, edge, type);
  cut_drostp(section, CC_CONTOUR);
  const int out = cut_inq_npct();
  float ox = el.b.x, oy = el.b.y;
  cut_pinout_sized(el.b.x, el.b.y, te.x, te.y, ex5, ey5, p.kout, 0, contour, p.side, p.size, &first, &ox, &oy,
                   &err);
  if (err > 0) {
    snap.restore();
    if (error) *error = err;
    return;
  }
  cut_drostp(out, CC_LEAD_OUT);
  if (error) *error = 0;
}

void n_cutand_flex(int phase, float x, float y, float* sx, float* sy, int part_number, int contour, float* tx,
                   float* ty, int* first, int* error) {
  const int part = part_number - 1;
  int err = 0;
  Prepared p = prepare(x, y, part, contour);
  if (p.error) {
    if (error) *error = p.error;
    return;
  }
  auto interactive = [](int k) { return k == 7 || k == 8 || k == 9 || k == 13; };
  if (phase == 1) {
    const Elem& e0 = p.path.front();
    const RealPoint t0 = pathmod::elem_tangent(e0, false);
    if (sx) *sx = e0.a.x;
    if (sy) *sy = e0.a.y;
    if (tx) *tx = t0.x;
    if (ty) *ty = t0.y;
    if (first) *first = cut_inq_npct() + 1;
    if (!interactive(p.kin)) {
      float x5[5], y5[5], lx = 0, ly = 0;
      int f = 0;
      pathmod::elem_pairs(e0, x5, y5);
      cut_pinout_sized(e0.a.x, e0.a.y, t0.x, t0.y, x5, y5, p.kin, 1, contour, p.side, p.size, &f, &lx, &ly,
                       &err);
      if (err <= 0) cut_set_last(lx, ly);
    }
    if (error) *error = err > 0 ? err : 0;
    return;
  }
  // Phase 0: the section from the point where the lead-in met the contour.
  Snapshot snap;
  snap.take();
  if (first && *first > 0 && *first - 1 <= snap.count) snap.count = *first - 1;
  if (sx && sy) p.path.front().a = {*sx, *sy};
  if (!leave_end_gap(p, contour, snap, error)) return;
  const Elem& el = p.path.back();
  const RealPoint te = pathmod::elem_tangent(el, true);
  std::vector<RealPoint> path = pathmod::emit_path(p.path);
  int type = 0;
  float angle = 0, edge = 0;
  GetCornerCutParam(&type, &angle, &edge);
  write_section(p, part, contour, path, angle, edge, type);
  if (interactive(p.kout)) {
    if (tx) *tx = te.x;
    if (ty) *ty = te.y;
    if (sx) *sx = el.b.x;
    if (sy) *sy = el.b.y;
    if (error) *error = 0;
    return;
  }
  float x5[5], y5[5], ox = 0, oy = 0;
  int f = 0;
  pathmod::elem_pairs(el, x5, y5);
  cut_pinout_sized(el.b.x, el.b.y, te.x, te.y, x5, y5, p.kout, 0, contour, p.side, p.size, &f, &ox, &oy, &err);
  if (err > 0) snap.restore();
  if (error) *error = err > 0 ? err : 0;
}

int cut_build_tchub(int direction, int in, float x, float y, float tx, float ty, int contour, const RealPoint* seg,
                    int* count, RealPoint* out) {
  float sx[10] = {0}, sy[10] = {0};
  const int nseg = count ? std::min(std::max(*count, 0), 10) : 5;
  for (int k = 0; seg && k < nseg; ++k) {
    sx[k] = seg[k].x;
    sy[k] = seg[k].y;
  }
  const int cls = pathmod::lead_class(contour);
  int kind = cut_inq_cutinout_type(cls, in ? 0 : 1, APP_CUT);
  // A little hole's size is its radius (the fifth value of its circle pairs);
  // a contour's is found through the point.
  const float size = contour < 0 ? sx[2] : pathmod::size_at(x, y, contour);
  const int c = contour < 0 ? 1 : contour;
  float xs[16], ys[16];
  int n = 0;
  const int built = kind;
  // A little hole is built as an inner contour, from the holes' own values.
  const int err = pathmod::build_lead(&kind, in, cls, c, direction, x, y, tx, ty, sx, sy, size, xs, ys, &n);
  (void)built;
  if (err > 0) {
    if (count) *count = 0;
    return (kind == 3 || kind == 11 || kind == 14) ? -4 : -1;
  }
  for (int k = 0; k < n && out; ++k) out[k] = {xs[k], ys[k]};
  if (count) *count = n;
  return n > 0 ? n : -1;
}

void cut_partial_points(float angle, float edge, int type, int contour, int direction, float sx, float sy, float ex,
                        float ey, int first, int last, RealPoint** points, int* count, int no_corners) {
  if (!points || !*points || !count) return;
  const int n = *count;
  std::vector<RealPoint> out;
  out.push_back({sx, sy});
  for (int i = first + 1; i <= last && i < n; ++i)
    if (i >= 0) out.push_back((*points)[i]);
  out.push_back({ex, ey});
  const int m = int(out.size());
  auto* buf = static_cast<RealPoint*>(utl_realloc(*points, size_t(std::max(m, n)) * sizeof(RealPoint)));
  if (!buf) return;
  std::memcpy(buf, out.data(), size_t(m) * sizeof(RealPoint));
  *points = buf;
  *count = m;
  if (m > 2 && !no_corners && angle > 1 && edge > 0) {
    n_tricor_p(edge, angle, type, contour, 0, direction, points, count);
    if (*count >= 1) (*points)[*count - 1] = {ex, ey};
  }
}

}  // extern "C"

namespace pathmod {

// Stitches of one contour: pieces of length `cut` separated by uncut gaps of
// length `gap`, from the picked start round the contour; the last piece ends
// `gap` before the first one's start. Each piece has the contour's leads and
// its own section; a failing piece is taken back whole and ends the row.
int stitch_pieces(float x, float y, int part, int contour, float cut, float gap, float angle, float edge, int type,
                  int* pieces) {
  if (pieces) *pieces = 0;
  if (!(cut > 0) || !(gap >= 0)) return CUT_ERR_GAP;
  Prepared base = prepare(x, y, part, contour);
  if (base.error) return base.error == CUT_ERR_MATERIAL ? CUT_ERR_MATERIAL : base.error;
  const double perimeter = path_length(base.path);
  for (double s = 0; s < perimeter; s += double(cut) + gap) {
    const double e = std::min(s + cut, perimeter - gap);
    if (e - s < 0.01) break;
    Prepared p = base;
    if (s > 0 && !start_gap(p.path, s)) return CUT_ERR_GAP;
    const double back = path_length(p.path) - (e - s);
    if (back > 1e-6 && !end_gap(p.path, float(back))) return CUT_ERR_GAP;
    Snapshot snap;
    snap.take(p.heads <= 1 ? part : -1);
    const Elem& e0 = p.path.front();
    float sx5[5], sy5[5];
    elem_pairs(e0, sx5, sy5);
    const RealPoint t0 = elem_tangent(e0, false);
    int first = 0, err = 0;
    float lx = e0.a.x, ly = e0.a.y;
    cut_pinout_sized(e0.a.x, e0.a.y, t0.x, t0.y, sx5, sy5, p.kin, 1, contour, p.side, p.size, &first, &lx, &ly,
                     &err);
    if (err > 0) {
      snap.restore();
      return err;
    }
    cut_set_last(lx, ly);
    const Elem& el = p.path.back();
    const RealPoint te = elem_tangent(el, true);
    float ex5[5], ey5[5];
    elem_pairs(el, ex5, ey5);
    std::vector<RealPoint> path = emit_path(p.path);
    write_section(p, part, contour, path, angle, edge, type);
    float ox = el.b.x, oy = el.b.y;
    cut_pinout_sized(el.b.x, el.b.y, te.x, te.y, ex5, ey5, p.kout, 0, contour, p.side, p.size, &first, &ox, &oy,
                     &err);
    if (err > 0) {
      snap.restore();
      return err;
    }
    cut_set_last(ox, oy);
    if (pieces) ++*pieces;
  }
  return 0;
}

}  // namespace pathmod

namespace {

// Length along the path to the point nearest p.
double position_on(const std::vector<Elem>& path, RealPoint p) {
  double best = 1e300, at = 0, run = 0;
  for (const Elem& e : path) {
    const double len = pathmod::elem_length(e);
    double s = 0, qx = e.a.x, qy = e.a.y;
    if (!e.arc) {
      const double dx = double(e.b.x) - e.a.x, dy = double(e.b.y) - e.a.y, l2 = dx * dx + dy * dy;
      double t = l2 > 0 ? ((double(p.x) - e.a.x) * dx + (double(p.y) - e.a.y) * dy) / l2 : 0;
      t = std::min(1.0, std::max(0.0, t));
      qx = e.a.x + t * dx, qy = e.a.y + t * dy, s = t * len;
    } else if (e.r > 0) {
      const double two_pi = 6.283185307179586;
      const double a0 = std::atan2(double(e.a.y) - e.c.y, double(e.a.x) - e.c.x);
      const double ap = std::atan2(double(p.y) - e.c.y, double(p.x) - e.c.x);
      double d = std::fmod(e.dir * (ap - a0), two_pi);
      if (d < 0) d += two_pi;
      const double sweep = len / e.r;
      if (d > sweep) d = (d - sweep < two_pi - d) ? sweep : 0;
      const double ang = a0 + e.dir * d;
      qx = e.c.x + e.r * std::cos(ang), qy = e.c.y + e.r * std::sin(ang), s = d * e.r;
    }
    const double dist = std::hypot(qx - p.x, qy - p.y);
    if (dist < best - 1e-9) best = dist, at = run + s;
    run += len;
  }
  return at;
}

}  // namespace

extern "C" {

int cut_chain_piece(int whole, float sx, float sy, float ex, float ey, int part, int contour, float* gap, int first,
                    int last, int return_pass, float edge, float angle, int type, int* error) {
  if (error) *error = 0;
  Prepared p = prepare(sx, sy, part, contour);
  if (p.error) {
    if (error) *error = p.error == CUT_ERR_HEADS ? 0 : (p.error == CUT_ERR_MATERIAL ? 6 : p.error);
    return 0;
  }
  // Only the chain's first part takes the configured leads: the lead-in on
  // the way out, the lead-out on the way back; all others are single points.
  const int kin = (first && !return_pass) ? p.kin : 1;
  const int kout = (first && return_pass) ? p.kout : 1;
  const double g = gap ? std::max(0.0f, *gap) : 0.0;
  const double total = pathmod::path_length(p.path);
  // A piece that continues a cut part starts the gap after the point.
  const bool continuing = ord_inq_kutnum(part) != 0;
  double s = 0;
  if (continuing && g > 0) {
    if (g >= total || !pathmod::start_gap(p.path, g)) {
      if (error) *error = CUT_ERR_GAP;
      return 0;
    }
    s = g;
  }
  double e = whole ? total : position_on(p.path, {ex, ey});
  if (!whole) {
    if (e <= 1e-6) e += total;  // the end at the start: all the way round
  } else {
    e -= s;
  }
  if ((continuing || last || return_pass) && g > 0) e -= g;
  const double len = pathmod::path_length(p.path);
  if (e < 0.01 || e > len + 1e-6) {
    if (error) *error = CUT_ERR_GAP;
    return 0;
  }
  if (len - e > 1e-6 && !pathmod::end_gap(p.path, float(len - e))) {
    if (error) *error = CUT_ERR_GAP;
    return 0;
  }
  Snapshot snap;
  snap.take(p.heads <= 1 ? part : -1);
  const Elem& e0 = p.path.front();
  float sx5[5], sy5[5];
  pathmod::elem_pairs(e0, sx5, sy5);
  const RealPoint t0 = pathmod::elem_tangent(e0, false);
  int count = 0, err = 0;
  float lx = e0.a.x, ly = e0.a.y;
  cut_pinout_sized(e0.a.x, e0.a.y, t0.x, t0.y, sx5, sy5, kin, 1, contour, p.side, p.size, &count, &lx, &ly, &err);
  if (err > 0) {
    snap.restore();
    if (error) *error = err;
    return 0;
  }
  const Elem& el = p.path.back();
  const RealPoint te = pathmod::elem_tangent(el, true);
  float ex5[5], ey5[5];
  pathmod::elem_pairs(el, ex5, ey5);
  std::vector<RealPoint> path = pathmod::emit_path(p.path);
  write_section(p, part, contour, path, angle, edge, type);
  float ox = el.b.x, oy = el.b.y;
  cut_pinout_sized(el.b.x, el.b.y, te.x, te.y, ex5, ey5, kout, 0, contour, p.side, p.size, &count, &ox, &oy, &err);
  if (err > 0) {
    snap.restore();
    if (error) *error = err;
    return 0;
  }
  cut_set_last(ox, oy);
  return 1;
}

}  // extern "C"

// ---------------------------------------------------------------- two-point pieces
// A piece between two picks: the first writes the lead-in (or leaves it to
// the user for the kinds drawn by hand), the second the section from there
// to the end point and the lead-out. What the first wrote is remembered so
// that it can be taken back.
namespace {

struct PendingPiece {
  bool active = false;
  int part = -1, contour = 0;
  int count_before = 0;  // list count before the lead-in
  RealPoint last{0, 0};  // last point before the lead-in
  bool continuing = false;
  double start_gap = 0;  // the gap left after the piece continued
  Prepared p;
};
PendingPiece g_piece;
float g_piece_size = 0;  // size of the last piece's contour, for relative lead values

bool drawn_by_hand(int kind) { return kind == 7 || kind == 8 || kind == 9 || kind == 13; }

void reverse_path(std::vector<Elem>& path) {
  std::vector<Elem> r(path.rbegin(), path.rend());
  for (Elem& e : r) {
    std::swap(e.a, e.b);
    e.dir = -e.dir;
  }
  path.swap(r);
}

}  // namespace

namespace pathmod {

int piece_begin(float x, float y, int part, int contour, const RealPoint* cont, int cont_dir, float gap,
                RealPoint* start, RealPoint* tangent, int* hand_lead) {
  piece_cancel();
  if (hand_lead) *hand_lead = 0;
  Prepared p = prepare(cont ? cont->x : x, cont ? cont->y : y, part, contour);
  if (p.error == CUT_ERR_HEADS) return -1;
  if (p.error) return p.error == CUT_ERR_MATERIAL ? 6 : p.error;
  if (cont) {
    cut_inq_cutinout_type(contour == 0 ? 1 : 2, 0, APP_CUT);
    if (cut_is_corner(1) || cut_is_corner_gap(1)) {
      cd_message(1, 11152);
      return -1;
    }
    if (cont_dir < 0) reverse_path(p.path);
    const double len = path_length(p.path);
    const double g = std::fabs(gap);
    if (g > 0 && (g >= len || !start_gap(p.path, g))) return CUT_ERR_GAP;
  }
  PendingPiece pp;
  pp.part = part, pp.contour = contour, pp.continuing = cont != nullptr;
  pp.start_gap = cont ? std::fabs(gap) : 0;
  pp.count_before = cut_inq_npct();
  cut_get_last(&pp.last.x, &pp.last.y);
  const Elem& e0 = p.path.front();
  const RealPoint t0 = elem_tangent(e0, false);
  if (start) *start = e0.a;
  if (tangent) *tangent = t0;
  if (drawn_by_hand(p.kin)) {
    if (hand_lead) *hand_lead = 1;
  } else {
    float sx5[5], sy5[5];
    elem_pairs(e0, sx5, sy5);
    int first = 0, err = 0;
    float lx = e0.a.x, ly = e0.a.y;
    cut_pinout_sized(e0.a.x, e0.a.y, t0.x, t0.y, sx5, sy5, p.kin, 1, contour, p.side, p.size, &first, &lx, &ly,
                     &err);
    if (err > 0) {
      cut_reloc_npct(pp.count_before);
      return err;
    }
    cut_set_last(lx, ly);
  }
  g_piece_size = p.size;
  pp.p = std::move(p);
  pp.active = true;
  g_piece = std::move(pp);
  return 0;
}

int piece_end(float ex, float ey, int part, int contour, float gap, float angle, float edge, int type,
              RealPoint* end, RealPoint* tangent, int* hand_lead) {
  if (hand_lead) *hand_lead = 0;
  if (!g_piece.active || g_piece.part != part || g_piece.contour != contour) return -1;
  Prepared& p = g_piece.p;
  const double len = path_length(p.path);
  double e = position_on(p.path, {ex, ey});
  if (e <= 1e-6) e = len;  // the end at the start: all the way round
  // A gap is left before a piece the end runs into: one given by the caller,
  // or the start's own gap when the piece goes all the way round to it.
  double end_gap_len = std::fabs(gap);
  if (end_gap_len == 0 && g_piece.continuing && e >= len - 1e-6) end_gap_len = g_piece.start_gap;
  cut_inq_cutinout_type(contour == 0 ? 1 : 2, 1, APP_CUT);
  if (cut_is_corner(0) || cut_is_corner_gap(0)) {
    if (end_gap_len > 0) {
      cd_message(1, 11156);
      piece_cancel();
      return -1;
    }
    // A corner lead-out leaves at the vertex that ends the picked element.
    double run = 0;
    for (const Elem& el : p.path) {
      run += elem_length(el);
      if (run >= e - 1e-6) {
        e = run;
        break;
      }
    }
  }
  e -= end_gap_len;
  if (e < 0.01 || e > len + 1e-6 || (len - e > 1e-6 && !end_gap(p.path, float(len - e)))) {
    piece_cancel();
    return CUT_ERR_GAP;
  }
  Snapshot snap;
  snap.take(p.heads <= 1 ? part : -1);
  snap.count = g_piece.count_before;
  const Elem& el = p.path.back();
  const RealPoint te = elem_tangent(el, true);
  float ex5[5], ey5[5];
  elem_pairs(el, ex5, ey5);
  std::vector<RealPoint> path = emit_path(p.path);
  cut_set_Kurmod(1);
  write_section(p, part, contour, path, angle, edge, type);
  if (end) *end = el.b;
  if (tangent) *tangent = te;
  if (drawn_by_hand(p.kout)) {
    if (hand_lead) *hand_lead = 1;
  } else {
    int first = 0, err = 0;
    float ox = el.b.x, oy = el.b.y;
    cut_pinout_sized(el.b.x, el.b.y, te.x, te.y, ex5, ey5, p.kout, 0, contour, p.side, p.size, &first, &ox, &oy,
                     &err);
    if (err > 0) {
      snap.restore();
      cut_set_last(g_piece.last.x, g_piece.last.y);
      g_piece.active = false;
      return err;
    }
    cut_set_last(ox, oy);
  }
  if (drawn_by_hand(p.kout)) cut_set_last(el.b.x, el.b.y);
  g_piece.active = false;
  return 0;
}

void piece_cancel() {
  if (!g_piece.active) return;
  g_piece.active = false;
  if (cut_inq_npct() > g_piece.count_before) {
    cut_drocut(g_piece.count_before, cut_inq_npct(), -1, 0, 0);
    cut_reloc_npct(g_piece.count_before);
  }
  cut_set_last(g_piece.last.x, g_piece.last.y);
}

float piece_size() { return g_piece_size; }

bool piece_pending(int* part, int* contour, int* count_before) {
  if (part) *part = g_piece.part;
  if (contour) *contour = g_piece.contour;
  if (count_before) *count_before = g_piece.count_before;
  return g_piece.active;
}

}  // namespace pathmod
