// Cutting-list navigation, the insertion list (re-insertion of a tail),
// renumbering and the path transforms and contour walks.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "cutlist.h"
#include "cutlist_internal.h"
#include "ordflat.h"
#include "planekit.h"

using namespace cutstore;

namespace {

bool has_order() { return ord_is_order() != 0; }

// Walks back from record n - 1 for the torch position (see cut_before_p).
int before_p(const RealPoint* recs, int count, int n, float* x, float* y) {
  if (!recs) return 0;
  if (n > count) n = count;
  int k = n - 1;
  if (k >= 0 && code(recs[k]) == CC_MACRO) --k;
  bool outside = true;
  for (; k >= 0; --k) {
    const RealPoint& r = recs[k];
    if (is_ctl(r)) {
      switch (code(r)) {
        case CC_TEXT:
        case CC_FEED:
        case CC_HEAD:
          outside = true;
          break;
        case CC_TEXT_END:
        case CC_FEED_END:
        case CC_HEAD_END:
        case CC_MACRO_END:
          outside = false;
          break;
        case CC_MACRO: {
          if (k + 1 >= count) return 0;
          int m = cutl::as_int(recs[k + 1].y);
          if (m < 0 || m >= count - k - 2) return 0;
          int at = k + m + 2;
          if (x) *x = recs[at].x;
          if (y) *y = recs[at].y;
          return at;
        }
        default:
          break;
      }
      continue;
    }
    if (outside && is_point(r)) {
      if (x) *x = r.x;
      if (y) *y = r.y;
      return k;
    }
  }
  return 0;
}

// A value of record i of the insertion list (flag set and the list there), or
// of the cutting list.
float ins_value(int flag, int i, float RealPoint::*field, float (*of_list)(int)) {
  const RecordArray& a = ins_list();
  if (flag && a.recs) {
    if (i >= 0 && i < a.count) return a.recs[i].*field;
    printc_f_dbg("Invalid index: NUM=%ld npct=%ld", long(i), long(a.count));
    c_trace_err();
    return -1.0f;
  }
  return of_list(i);
}

}  // namespace

extern "C" {

// ---------------------------------------------------------------- reading back

int cut_before_p(int flag, int n, float* x, float* y) {
  const RecordArray& a = flag ? ins_list() : list();
  int count = a.recs ? a.count : 0;
  if (count > 0) {
    if (x) *x = a.recs[0].x;
    if (y) *y = a.recs[0].y;
  }
  if (!has_order()) return 0;
  return before_p(a.recs, count, n, x, y);
}

int cut_before_p_XY(const RealPoint* records, int n, float* x, float* y) {
  if (records && n > 0) {
    if (x) *x = records[0].x;
    if (y) *y = records[0].y;
  }
  return before_p(records, n, n, x, y);
}

int n_before_p(int n, float* x, float* y) { return cut_before_p(0, n, x, y); }

int cut_before_c(int n, int set) {
  if (!has_order()) return 0;
  const RecordArray& a = list();
  int count = a.recs ? a.count : 0;
  if (n > count) n = count;
  int found = 0;
  for (int k = n - 2; k >= 0; --k)
    if (code(a.recs[k]) == CC_FEED) {
      found = k + 1;
      break;
    }
  if (!found) {
    bool any = false;
    for (int k = 0; k < count && !any; ++k) any = code(a.recs[k]) == CC_FEED;
    if (!any) return 0;
    found = 2;
  }
  if (set >= 0) cut_list_to_feeds(found, set);
  return found;
}

int n_before_c(int n, int* mode, int set) {
  int m = cut_inmat_before(0, n);
  if (mode) *mode = m;
  return cut_before_c(n, set);
}

int start_of_section(int* i) {
  const RecordArray& a = ins_list().count > 0 ? ins_list() : list();
  int count = a.recs ? a.count : 0;
  int from = i ? *i : 0;
  int result = -1;
  for (int k = std::max(from, 0); k < count; ++k) {
    int c = code(a.recs[k]);
    if (c == CC_LEAD_IN || c == CC_ITEM || c == CC_PATH || c == CC_MACRO) {
      result = k;
      break;
    }
  }
  if (i) *i = result;
  return result;
}

int get_cut_start_last(float* sx, float* sy, float* lx, float* ly) {
  float x = 0, y = 0;
  const RecordArray& a = list();
  int count = a.recs ? a.count : 0;
  if (count > 0) {
    x = a.recs[0].x;
    y = a.recs[0].y;
  } else {
    get_startp(&x, &y);
  }
  if (sx) *sx = x;
  if (sy) *sy = y;
  float ex = x, ey = y;
  int k = cut_before_p(0, count, &ex, &ey);
  if (lx) *lx = ex;
  if (ly) *ly = ey;
  return k;
}

// ---------------------------------------------------------------- re-insertion

void cut_reins(int a, int keep, int mode, int heads, int below, float distance, float x0, float y0, float* hx,
               float* hy) {
  RecordArray& l = list();
  int count = l.recs ? l.count : 0;
  if (a <= 0 || a > count) return;
  // The tail moved is [start, count): never a prologue record, and nothing is
  // both kept and moved, or dropped between the two.
  int start = std::max(count - a, 8);
  if (start >= count) return;
  if (keep != start) printc_f_dbg("cut_reins: keep %d taken as %d (tail of %d records)", keep, start, count - start);
  int moved = count - start;
  RecordArray& ins = ins_list();
  ins.release();
  if (!ins.resize(moved + 13, "cut_reins")) return;
  RealPoint* r = ins.recs;
  float f[10];
  cut_get_feeds(5, f);
  r[0] = RealPoint{x0, y0};
  r[1] = RealPoint{CUT23, float(mode + 1)};
  r[2] = RealPoint{CUT23, CC_FEED};
  for (int k = 0; k < 5; ++k) r[3 + k] = RealPoint{f[2 * k], f[2 * k + 1]};
  r[8] = RealPoint{CUT23, CC_FEED_END};
  r[9] = RealPoint{CUT23, CC_HEAD};
  r[10] = RealPoint{float(heads), distance};
  r[11] = RealPoint{float(below), 0};
  r[12] = RealPoint{CUT23, CC_HEAD_END};
  std::memcpy(r + 13, l.recs + start, size_t(moved) * sizeof(RealPoint));
  for (int k = 13; k < ins.count; ++k) {
    if (code(r[k]) != CC_LEAD_IN || k + 1 >= ins.count) continue;
    int np = cutl::as_int(r[k + 1].y);
    int at = k + (np + 1) / 2 + 3;
    if (np >= 0 && at < ins.count) {
      if (hx) *hx = r[at].x;
      if (hy) *hy = r[at].y;
    }
    break;
  }
  cut_reloc_npct(start);
}

void cut_deins(int mode, int heads, int below, float distance, float xe, float ye, int flag) {
  RecordArray& ins = ins_list();
  cut_copy_feeds(0, 2);
  int h = heads, b = below;
  float d = distance;
  int cur = mode;
  int last_emitted = -1;
  bool emitting = false;
  // Work on a copy: appending to the cutting list never touches it, but the
  // insertion list is freed at the end.
  std::vector<RealPoint> r(ins.recs, ins.recs + (ins.recs ? ins.count : 0));
  const int n = int(r.size());
  for (int k = 1; k < n; ++k) {
    const RealPoint& rec = r[size_t(k)];
    if (emitting) {
      cut_listxy(rec.x, rec.y);
      continue;
    }
    int c = code(rec);
    if (c == CC_MAT_ABOVE || c == CC_MAT_IN) {
      cur = c - 1;
      if (flag > 0 && cur != last_emitted) {
        cut_listxy(CUT23, float(c));
        last_emitted = cur;
      }
      continue;
    }
    if (c == CC_FEED) {
      float f[10] = {};
      int j = k + 1;
      for (int m = 0; j < n && code(r[size_t(j)]) != CC_FEED_END; ++j, ++m)
        if (m < 5) {
          f[2 * m] = r[size_t(j)].x;
          f[2 * m + 1] = r[size_t(j)].y;
        }
      cut_save_feeds(2, f);
      k = j;
      continue;
    }
    if (c == CC_HEAD) {
      if (k + 1 < n) {
        h = cutl::heads_in(cutl::as_int(r[size_t(k + 1)].x));
        d = r[size_t(k + 1)].y;
      }
      if (k + 2 < n) b = cutl::as_int(r[size_t(k + 2)].x);
      int j = k + 1;
      while (j < n && code(r[size_t(j)]) != CC_HEAD_END) ++j;
      k = j;
      continue;
    }
    if (!is_ctl(rec) && is_point(rec) && std::hypot(double(rec.x - xe), double(rec.y - ye)) < 0.01) continue;
    // The first record that is emitted.
    if (!is_ctl(rec) || flag == 0) {
      bool feeds_differ = !cut_is_equel_feeds(2, 0);
      if (cur != mode || feeds_differ) {
        cut_listxy(r[0].x, r[0].y);
        if (cur != mode) cut_adjust(2, mode, 0, cur, 0, nullptr);
        // The tail goes on with the feeds it was cut with.
        if (feeds_differ) cut_add_feeds_to_list(2);
      }
    }
    if (h != heads || b != below || std::fabs(d - distance) > 0.01f) cut_chghed(h, b, d, 1);
    cut_listxy(rec.x, rec.y);
    emitting = true;
  }
  cut_ins_free();
}

void cut_ins_free(void) { ins_list().release(); }

int cut_inq_npct_ins(void) { return ins_list().recs ? ins_list().count : 0; }

RealPoint* cut_get_ins_list(void) { return ins_list().recs; }

float cut_xctI(int flag, int i) { return ins_value(flag, i, &RealPoint::x, cut_xct); }
float cut_yctI(int flag, int i) { return ins_value(flag, i, &RealPoint::y, cut_yct); }

// ---------------------------------------------------------------- renumbering

int cut_lincxy(int new_number, int old_number) {
  RecordArray& l = list();
  int n = l.recs ? l.count : 0;
  if (n <= 4) return 0;
  RealPoint* r = l.recs;
  const float nw = float(new_number);
  int changed = 0;
  auto swap = [&](float& v) {
    if (cutl::as_int(v) == old_number) {
      v = nw;
      ++changed;
    }
  };
  int e = 1;
  for (int k = 4; k < n; ++k) {
    if (!is_ctl(r[k])) continue;
    int c = code(r[k]);
    if (c == CC_HEAD && k + 1 < n) {
      e = cutl::heads_in(cutl::as_int(r[k + 1].x));
    } else if (c == CC_CONTOUR) {
      for (int j = 1; j <= e && k + j < n; ++j) swap(r[k + j].x);
    } else if (c == CC_COMMON) {
      for (int j = 1; j <= e && k + j < n; ++j) {
        swap(r[k + j].x);
        swap(r[k + j].y);
      }
    } else if (c == CC_ITEM) {
      if (k + 1 < n) swap(r[k + 1].x);
    } else if (c == CC_MACRO && k + 1 < n) {
      int m = cutl::as_int(r[k + 1].y);
      for (int j = 1; j <= m && k + 1 + j < n; ++j) swap(r[k + 1 + j].x);
    }
  }
  return changed;
}

// ---------------------------------------------------------------- transforms

void cut_trtpnt(int mirror, float s, float c, float dx, float dy, float* x, float* y) {
  float px = *x, py = *y;
  if (mirror) py = -py;
  *x = px * c - py * s + dx;
  *y = px * s + py * c + dy;
}

void cut_trtopl(const RealPoint* records, int n, int mirror, float angle, float dx, float dy, RealPoint* out) {
  if (!records || !out) return;
  float s = std::sin(angle), c = std::cos(angle);
  for (int k = 0; k < n; ++k) {
    RealPoint r = records[k];
    if (kind_is_marker(r)) {
      out[k] = r;
    } else if (k > 0 && vx_is_arc_marker(records[k - 1].x)) {
      out[k] = RealPoint{r.x, mirror ? -r.y : r.y};
    } else {
      cut_trtpnt(mirror, s, c, dx, dy, &r.x, &r.y);
      out[k] = r;
    }
  }
}

void cut_dupxy(float x0, float y0, float ay, float ax, int mirror, float sx, float sy, float s, float c, float l0,
               float, float l1, float, float x, float y, float* ox, float* oy, float* previous_x) {
  float rx = x, ry = y;
  float prev = previous_x ? *previous_x : 0.0f;
  if (kind_is_marker(RealPoint{x, y})) {
    // arc openings and bevel markers are copied
  } else if (vx_is_arc_marker(prev)) {
    if (mirror == 1) ry = -y;
  } else {
    double px = x, py = y;
    if (mirror == 1) {
      // Mirror about the line through (x0, y0) and (x0, y0) + (l1 - l0) * (ax, ay).
      float x2 = x0 + (l1 - l0) * ax, y2 = y0 + (l1 - l0) * ay;
      if (x2 != x0 || y2 != y0) {
        float fx, fy, t;
        geo_dsptln(x, y, x0, y0, x2, y2, &fx, &fy, &t);
        px = 2.0 * fx - px;
        py = 2.0 * fy - py;
      }
    }
    double ddx = px - x0, ddy = py - y0;
    rx = float(x0 + ddx * c - ddy * s + sx);
    ry = float(y0 + ddx * s + ddy * c + sy);
  }
  if (ox) *ox = rx;
  if (oy) *oy = ry;
  if (previous_x) *previous_x = x;
}

void cut_dupdxy(float, float, float a, float b, int mirror, float s, float c, float u, float v, float* ou,
                float* ov) {
  if (mirror == 1) {
    float m = a * a - b * b, p = 2 * a * b;
    float nu = v * p - u * m;
    float nv = u * p + v * m;
    u = nu;
    v = nv;
  }
  if (ov) *ov = c * v - s * u;
  if (ou) *ou = c * u + s * v;
}

// ---------------------------------------------------------------- contour operations

int n_lastsegn(const RealPoint* records, int n, int* index) {
  int r = -1;
  if (records && n >= 2) {
    if (n >= 5 && vx_is_arc_marker(records[n - 4].x))
      r = n - 5;
    else
      r = n - 2;
  }
  if (index) *index = r;
  return r;
}

void n_prerub(float factor, float dx, float dy, int flag, float* x, float* y) {
  float f = factor;
  float e = flag ? -f : f;
  float g = flag ? f * dx : -f * dx;
  float h = flag ? -f * dy : f * dy;
  *x -= (e * g + h) * 10;
  *y -= (g - e * h) * 10;
}

}  // extern "C"

namespace {

// Direction at element i of a path given as two arrays (see n_slope).
void slope_at(const float* xs, const float* ys, int i, float x, float y, float* ux, float* uy) {
  double tx, ty;
  if (vx_is_arc_marker(xs[i + 1])) {
    double r = xs[i + 2];
    int d = cutl::as_int(ys[i + 2]);
    double cx = xs[i + 3], cy = ys[i + 3];
    if (r == 0) r = 1;
    tx = -(double(y) - cy) / r * d;
    ty = (double(x) - cx) / r * d;
  } else {
    tx = double(xs[i + 1]) - xs[i];
    ty = double(ys[i + 1]) - ys[i];
    double l = std::hypot(tx, ty);
    if (l > 0) {
      tx /= l;
      ty /= l;
    }
  }
  if (ux) *ux = float(tx);
  if (uy) *uy = float(ty);
}

}  // namespace

extern "C" {

void n_slope(const float* xs, const float* ys, int i, float x, float y, float* ux, float* uy, float* ox, float* oy) {
  if (!xs || !ys || i < 0) return;
  slope_at(xs, ys, i, x, y, ux, uy);
  // The five records from i - 1. Records past i + 1 are read only when the
  // element is an arc (a straight element may end the path); the others read
  // zero, as does the record before the path's first.
  bool arc = vx_is_arc_marker(xs[i + 1]);
  for (int k = 0; k < 5; ++k) {
    int at = i - 1 + k;
    bool ok = at >= 0 && (at <= i + 1 || arc);
    if (ox) ox[k] = ok ? xs[at] : 0.0f;
    if (oy) oy[k] = ok ? ys[at] : 0.0f;
  }
}

void n_slope_p(const RealPoint* records, int i, float x, float y, float* ux, float* uy, float* ox, float* oy) {
  if (!records || i < 0) return;
  // The five records from i; past i + 1 only for an arc element.
  bool arc = vx_is_arc_marker(records[i + 1].x);
  float xs[5] = {}, ys[5] = {};
  for (int k = 0; k < (arc ? 5 : 2); ++k) {
    xs[k] = records[i + k].x;
    ys[k] = records[i + k].y;
  }
  slope_at(xs, ys, 0, x, y, ux, uy);
  for (int k = 0; k < 5; ++k) {
    if (ox) ox[k] = xs[k];
    if (oy) oy[k] = ys[k];
  }
}

}  // extern "C"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Swept angle of an arc about (cx, cy) from (x1, y1) to (x2, y2) in direction d.
double sweep(int d, double cx, double cy, double x1, double y1, double x2, double y2) {
  return geo_angle(d >= 0 ? 1 : -1, float(cx), float(cy), float(x1), float(y1), float(x2), float(y2));
}

struct Path {
  const float* x;
  const float* y;
  int n;
  bool arc(int e) const { return e + 4 < n && vx_is_arc_marker(x[e + 1]); }
  int next(int e) const { return arc(e) ? e + 4 : e + 1; }
  int last() const { return n >= 5 && vx_is_arc_marker(x[n - 4]) ? n - 5 : n - 2; }
  int prev(int e) const {
    if (e <= 0) return last();
    return e >= 4 && vx_is_arc_marker(x[e - 3]) ? e - 4 : e - 1;
  }
  double radius(int e) const { return std::fabs(double(x[e + 2])); }
  int dir(int e) const { return cutl::as_int(y[e + 2]); }
  // Length of the arc of element e from (ax, ay) to (bx, by); a full circle
  // (start on end) is a whole turn when measured from its own start.
  double arc_len(int e, double ax, double ay, double bx, double by, bool whole_if_closed) const {
    double cx = x[e + 3], cy = y[e + 3];
    double a = sweep(dir(e), cx, cy, ax, ay, bx, by);
    if (a < 1e-9 && whole_if_closed && std::hypot(double(x[e]) - x[e + 4], double(y[e]) - y[e + 4]) < 1e-6)
      a = kTwoPi;
    return radius(e) * a;
  }
};

}  // namespace

extern "C" {

void n_togap(const float* xs, const float* ys, int n, int i, float x, float y, float dist, int* j, float* gx,
             float* gy, int flag, int* error) {
  if (error) *error = 0;
  if (j) *j = i;
  if (gx) *gx = x;
  if (gy) *gy = y;
  auto fail = [&](bool message) {
    if (error) *error = 1;
    if (message) krn_cd_message(1, 11177);
  };
  if (!xs || !ys || n < 2) {
    fail(false);
    return;
  }
  Path p{xs, ys, n};
  double perim = geo_perim_2(xs, ys, n);
  double remaining = std::fabs(double(dist));
  // Compared as the caller's floats: a walk of exactly the perimeter fails.
  if (float(remaining) >= float(perim)) {
    fail(true);
    return;
  }
  bool forward = dist >= 0;
  if (i < 0 || i >= n - 1) {
    if (!forward && i < 0) printc_f_dbg("togap_err, lseg < 0!");
    fail(flag != 0);
    return;
  }
  double cx = x, cy = y;
  int e = i;
  // Less than one lap is walked: a bound on the elements visited guards
  // against a path whose measure does not add up.
  for (int steps = 0; steps <= 2 * n + 8; ++steps) {
    // The far end of element e in the walking direction, and the way to it.
    const bool arc = p.arc(e);
    double tx, ty, len;
    if (forward) {
      tx = arc ? xs[e + 4] : xs[e + 1];
      ty = arc ? ys[e + 4] : ys[e + 1];
      len = arc ? p.arc_len(e, cx, cy, tx, ty, cx == xs[e] && cy == ys[e]) : std::hypot(tx - cx, ty - cy);
    } else {
      tx = xs[e];
      ty = ys[e];
      len = arc ? p.arc_len(e, tx, ty, cx, cy, std::hypot(cx - xs[e + 4], cy - ys[e + 4]) < 1e-9)
                : std::hypot(tx - cx, ty - cy);
    }
    if (remaining < len) {
      if (arc) {
        double r = p.radius(e);
        double turn = remaining / r * p.dir(e);
        double a = std::atan2(cy - ys[e + 3], cx - xs[e + 3]) + (forward ? turn : -turn);
        if (gx) *gx = float(xs[e + 3] + r * std::cos(a));
        if (gy) *gy = float(ys[e + 3] + r * std::sin(a));
      } else {
        double t = remaining / len;
        if (gx) *gx = float(cx + (tx - cx) * t);
        if (gy) *gy = float(cy + (ty - cy) * t);
      }
      if (j) *j = e;
      return;
    }
    remaining -= len;
    if (forward) {
      e = p.next(e);
      if (e >= n - 1) e = 0;
      cx = xs[e];
      cy = ys[e];
    } else if (e == 0) {
      e = p.last();
      cx = xs[n - 1];
      cy = ys[n - 1];
    } else {
      e = p.prev(e);
      cx = xs[p.next(e)];
      cy = ys[p.next(e)];
    }
  }
  fail(flag != 0);
}

void n_togap_p(RealPoint** records, int n, int i, float x, float y, float dist, int* j, float* gx, float* gy,
               int flag, int* error) {
  if (!records || !*records || n < 2) {
    if (error) *error = 1;
    return;
  }
  std::vector<float> xs(static_cast<size_t>(n)), ys(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    xs[size_t(k)] = (*records)[k].x;
    ys[size_t(k)] = (*records)[k].y;
  }
  n_togap(xs.data(), ys.data(), n, i, x, y, dist, j, gx, gy, flag, error);
  // The list is doubled for walks that run over its end: the n points, then
  // points 1 to n - 1 and, as point n, point 1 again (the path is closed).
  int cap = 2 * (n + 5);
  void* mem = utl_realloc(*records, size_t(cap) * sizeof(RealPoint));
  if (!mem) {
    NoMem("n_togap_p");
    return;
  }
  RealPoint* r = static_cast<RealPoint*>(mem);
  *records = r;
  for (int k = 0; k < n; ++k) r[k] = RealPoint{xs[size_t(k)], ys[size_t(k)]};
  for (int k = 1; k < n; ++k) r[n + k - 1] = RealPoint{xs[size_t(k)], ys[size_t(k)]};
  r[2 * n - 1] = RealPoint{xs[1], ys[1]};
  for (int k = 2 * n; k < cap; ++k) r[k] = RealPoint{0, 0};
}

}  // extern "C"
