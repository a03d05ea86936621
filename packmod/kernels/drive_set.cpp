// Picking the driven part, pointing at it, sticking it to an edge or a
// corner under the grain rule, and setting it down.
#include <algorithm>
#include <cmath>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "nest_drive.h"
#include "ordflat.h"
#include "ordpick.h"
#include "outlines.h"
#include "planekit.h"

namespace packmod {
namespace {

constexpr int kNestModule = 2107;
constexpr double kDeg = 57.29577951308232;
constexpr double kRad = 0.017453292519943295;

struct FreePts {
  RealPoint* p = nullptr;
  int n = 0;
  ~FreePts() { utl_free(p); }
};

// An outline as the x and y arrays the touch tests take.
struct XYPts {
  std::vector<float> x, y;
  XYPts() = default;
  XYPts(const RealPoint* p, int n) {
    for (int i = 0; p && i < n; ++i) x.push_back(p[i].x), y.push_back(p[i].y);
  }
  int n() const { return int(x.size()); }
};

void draw_part(int i, int draw) {
  auto& h = nest_state().hooks;
  if (h.draw_part) h.draw_part(i, draw);
}

bool grain_free(int m) { return m == 0 || m == 1; }
bool excluded(int m, int g) {
  if (m == 2 || m == 3 || m == 7) return g == -90 || g == 90 || g == 270;
  if (m == 6) return g == -180 || g == 180;
  return false;
}

// The nearest point of a closed outline: distance, segment from 0, t, foot.
struct Near {
  float d = 1e7f, fx = 0, fy = 0, t = 0;
  int seg = -1;
};
Near nearest(const DriveOutline& o, float x, float y) {
  Near r;
  if (o.n() < 2) return r;
  r.d = ord_shorts(x, y, o.x.data(), o.y.data(), o.n(), &r.fx, &r.fy, &r.seg, &r.t);
  return r;
}

}  // namespace

void n_grain_check(float angle, int mirror, int* flip, int* acceptable, float* snapped) {
  int f = 0, ok = 1;
  double e = double(angle) * kDeg;
  double out = e;
  const int drv = ord_inq_ndrive();
  const int mo = ord_inq_igrain();
  int mp = 0, h = 0;
  if (drv >= 1 && drv <= ord_inq_nparts()) {
    const int u = ord_inq_locin(drv - 1);
    if (u >= 1) mp = ord_inq_pgrain(u - 1);
    h = ord_inq_mirin(drv - 1);
  }
  if (!(grain_free(mo) && grain_free(mp))) {
    ok = 0;
    const double ag = ord_get_agrain();
    // One range for the angle before the search, so that every orientation
    // compares the same value (an angle of 350 degrees is -10).
    e = std::fmod(e, 360.0);
    if (e > 180) e -= 360;
    if (e <= -180) e += 360;
    out = e;
    double best = 1000;
    int gend = 360;  // no window held the angle
    for (int g : {-180, -90, 0, 90, 180, 270}) {
      if (excluded(mo, g) || excluded(mp, g)) continue;
      const double r = ag + g, o = g - ag;
      if (o - 0.001 < e && e < r + 0.001) {
        ok = 1;
        out = e;
        gend = g;
        break;
      }
      if (std::fabs(r - e) < best) {
        best = std::fabs(r - e);
        out = r;
      }
      if (std::fabs(o - e) < best) {
        best = std::fabs(o - e);
        out = o;
      }
    }
    const bool m6 = mo == 6 || mp == 6, m7 = mo == 7 || mp == 7;
    if (((std::abs(gend) == 90 && m6) || (std::abs(gend) == 180 && m7)) && h == mirror) f = 1;
    if (gend == 0 && (m6 || m7) && h != mirror) f = 1;
  }
  if (flip) *flip = f;
  if (acceptable) *acceptable = ok;
  if (snapped) *snapped = float(out * kRad);
}

// The set-down tests of the driven part at its pose: -1 its insertion point
// lies off the frame; 0 free (host and host contour set when it lies in a
// hole); 1 it meets a part; 2 its drive outline leaves the frame. Mode 1
// looks only at parts numbered below it. Changes nothing.
int drive_check(int m, int drv, int* host_out, int* hostc_out) {
  int code = 0, host = 0, hostc = 0;
  const int nf = ord_inq_nplt();
  std::vector<RealPoint> frame(size_t(std::max(nf, 0) + 10));
  int got = 0;
  if (nf > 0) ord_get_pltP(frame.data(), &got);
  got = std::min(got, nf);
  const float xi = ord_xin(drv - 1), yi = ord_yin(drv - 1);
  if (got < 3 || !geo_inpoly(xi, yi, frame.data(), got)) return -1;
  FreePts D;
  D.n = ord_getdrv(&D.p);
  // A part resting at exactly the part distance (after a run, a slide or a
  // stick) touches its neighbour's outline with its drive outline: that is
  // free. The tests use the drive outline 0.005 smaller, so that only a
  // real crossing counts.
  if (D.n >= 3) {
    std::vector<float> x(static_cast<size_t>(D.n)), y(static_cast<size_t>(D.n));
    for (int i = 0; i < D.n; ++i) x[size_t(i)] = D.p[i].x, y[size_t(i)] = D.p[i].y;
    const float d = 0.005f;
    int on = D.n * 12 + 40, err = 0;
    std::vector<float> ox(static_cast<size_t>(on)), oy(static_cast<size_t>(on));
    TRYIFF(&d, x.data(), y.data(), &D.n, ox.data(), oy.data(), &on, &err);
    if (err == 0 && on >= 3) {
      RealPoint* q = static_cast<RealPoint*>(utl_malloc(size_t(on) * sizeof(RealPoint)));
      if (q) {
        for (int i = 0; i < on; ++i) q[i] = RealPoint{ox[size_t(i)], oy[size_t(i)]};
        utl_free(D.p);
        D.p = q;
        D.n = on;
      }
    }
  }
  // The drive outline lies inside the frame without touching it.
  const XYPts d(D.p, D.n), f(frame.data(), got);
  const int dn = d.n(), fn = f.n();
  int in_frame = 0;
  if (D.n >= 3) TOUCH(d.x.data(), d.y.data(), &dn, f.x.data(), f.y.data(), &fn, &in_frame);
  if (in_frame != -1) {
    code = 2;
  } else {
    float bx0 = 1e30f, by0 = 1e30f, bx1 = -1e30f, by1 = -1e30f;
    for (int i = 0; i < D.n; ++i) {
      bx0 = std::min(bx0, D.p[i].x), by0 = std::min(by0, D.p[i].y);
      bx1 = std::max(bx1, D.p[i].x), by1 = std::max(by1, D.p[i].y);
    }
    PlacementIndex& idx = placement_index();
    idx.refresh();
    std::vector<int> cand;
    idx.query(bx0 - 0.01f, by0 - 0.01f, bx1 + 0.01f, by1 + 0.01f, &cand);
    std::sort(cand.rbegin(), cand.rend());
    const bool drv_group = ord_inq_locin(drv - 1) <= 0;
    for (int i : cand) {
      if (i + 1 == drv) continue;
      if (m == 1 && i + 1 > drv) continue;
      if (m == 1 && ord_inq_intin(i) == drv) continue;
      FreePts O;
      O.n = ord_getpin(i, 0, &O.p);
      if (O.n < 3) continue;
      // Crossing, touching, or the part inside the drive outline: they
      // meet. The drive outline inside the part: only a hole may hold it.
      const XYPts o(O.p, O.n);
      const int on = o.n();
      int t = 0;
      TOUCH(d.x.data(), d.y.data(), &dn, o.x.data(), o.y.data(), &on, &t);
      if (t == 0) continue;
      if (t == 1) {
        code = 1;
        break;
      }
      const int u = ord_inq_locin(i);
      if (u <= 0 || ord_intpa(u - 1) <= 0) {
        code = 1;
        break;
      }
      int hole = 0;
      for (int k = 1; k <= ord_intpa(u - 1) && !hole; ++k) {
        FreePts H;
        H.n = ord_getpin(i, k, &H.p);
        const XYPts h(H.p, H.n);
        const int hn = h.n();
        int in_hole = 0;
        if (hn >= 3) INSIDE(d.x.data(), d.y.data(), &dn, h.x.data(), h.y.data(), &hn, &in_hole);
        if (in_hole == 1) hole = k;
      }
      if (!hole) {
        code = 1;
        break;
      }
      if (drv_group) {
        nest_message(1, 2381);
        code = 1;
        break;
      }
      // Inside a hole: the other parts (also those in the same hole) are
      // still checked.
      host = i + 1;
      hostc = hole;
    }
  }
  *host_out = host;
  *hostc_out = hostc;
  return code;
}

}  // namespace packmod

using namespace packmod;

extern "C" {

void LGRAIN(float* angle, int* mirror, int* flip, int* acceptable, float* snapped) {
  n_grain_check(angle ? *angle : 0, mirror ? *mirror : 0, flip, acceptable, snapped);
}

void INDRV(float* x, float* y, int* inside) {
  if (!inside) return;
  *inside = 0;
  if (!x || !y) return;
  const DriveOutline D = drive_outline_points();
  if (D.n() >= 3) *inside = geo_inpoly2(*x, *y, D.x.data(), D.y.data(), D.n());
}

void PTDRV(float* x, float* y, float* dx, float* dy, int* elem, float* pos, float* angle, int* failed) {
  if (!failed) return;
  *failed = 0;
  int in = 0;
  INDRV(x, y, &in);
  const int drv = ord_inq_ndrive();
  if (!in || drv < 1) {
    *failed = 1;
    return;
  }
  const DriveOutline P = placed_outline(drv - 1, 0);
  const Near r = nearest(P, *x, *y);
  if (r.seg < 0) {
    *failed = 1;
    return;
  }
  // Single-precision positions: a vertex is within 0.00001 of an end.
  if (r.t <= 0.00001f || r.t >= 0.99999f) {
    nest_message(1, 2393);
    *failed = 1;
    return;
  }
  if (dx) *dx = r.fx - ord_xin(drv - 1);
  if (dy) *dy = r.fy - ord_yin(drv - 1);
  if (elem) *elem = r.seg + 1;
  if (pos) *pos = r.t;
  const float ex = P.x[size_t(r.seg + 1)] - P.x[size_t(r.seg)], ey = P.y[size_t(r.seg + 1)] - P.y[size_t(r.seg)];
  if (std::fabs(ex) < 0.001f && std::fabs(ey) < 0.001f) {
    *failed = 1;
    return;
  }
  if (angle) *angle = std::atan2(ey, ex);
}

void DRODRF(int* draw) {
  auto& h = nest_state().hooks;
  if (!h.draw_outline) return;
  const DriveOutline D = drive_outline_points();
  if (D.n() >= 2) h.draw_outline(draw ? *draw : 0, D.x.data(), D.y.data(), D.n());
}

void SETPAR(float* x, float* y, int* skip_check, int* n, int* failed) {
  if (!n || !failed) return;
  *failed = 0;
  *n = 0;
  if (!x || !y) {
    *failed = 1;
    return;
  }
  int r = 0;
  const int p = ord_pikdn(kNestModule, *x, *y, &r);
  if (p < 1) {
    *failed = 1;
    return;
  }
  const bool group = ord_inq_locin(p - 1) <= 0;
  if (!group && ord_inq_kutnum(p - 1) >= 1) {
    nest_message(1, 2387);
    *failed = 1;
    return;
  }
  if (!group)
    for (int i = 0; i < ord_inq_nparts(); ++i)
      if (ord_inq_intin(i) == p) {
        nest_message(1, 2372);
        *failed = 1;
        return;
      }
  draw_part(p - 1, 0);
  ord_set_ndrive(p);
  const float off = ord_get_offdrv();
  if (off > 0.001f) ord_set_offdrv(off - kPickReduction);
  int m = p;
  PAROFS(&m);
  if (m == 0) {
    ord_set_ndrive(0);
    draw_part(p - 1, 1);
    ord_set_offdrv(off);
    *failed = 1;
    return;
  }
  int ok = 1;
  if (!skip_check || *skip_check == 0) {
    auto& h = nest_state().hooks;
    if (h.busy_cursor) h.busy_cursor(1);
    n_swadrv(1, 2, -1, 0, 0, 0, &ok);
    if (h.busy_cursor) h.busy_cursor(0);
  }
  if (ok != 1) {
    ord_set_ndrive(0);
    ord_set_offdrv(off);
    *failed = 1;
    return;
  }
  ord_set_ndrive(p);
  ord_set_offdrv(off);
  m = p;
  PAROFS(&m);
  if (m == 0) {
    // The drive outline at the real distance failed: no drive, the part is
    // drawn again and the pick reports its failure.
    ord_set_ndrive(0);
    draw_part(p - 1, 1);
    *failed = 1;
    return;
  }
  *n = p;
  n_set_kurmod(kCurInsideDrive);
}

void STICK(float* x, float* y, int* mode, int* elem, float* pos, float* angle, float* nx, float* ny, int* failed) {
  if (!failed) return;
  *failed = 0;
  const int drv = ord_inq_ndrive();
  if (!x || !y || !elem || !pos || !angle || drv < 1 || drv > ord_inq_nparts()) {
    *failed = 1;
    return;
  }
  int r = 0;
  const int part = ord_pikdn_hole(kNestModule, *x, *y, &r);
  Near best;
  DriveOutline target;
  if (part < 1 || part == drv) {
    auto& h = nest_state().hooks;
    const float tol = h.udist ? h.udist(8) : 1.0f;
    target = obstacle_outline(0);
    // The frame is walked clockwise, so that the edge's normal points into
    // the plate whichever sense it was stored in.
    double area = 0;
    for (int i = 0; i + 1 < target.n(); ++i)
      area += double(target.x[size_t(i)]) * target.y[size_t(i + 1)] -
              double(target.x[size_t(i + 1)]) * target.y[size_t(i)];
    if (area > 0) {
      std::reverse(target.x.begin(), target.x.end());
      std::reverse(target.y.begin(), target.y.end());
    }
    best = nearest(target, *x, *y);
    if (best.seg < 0 || best.d >= tol) {
      *failed = 1;
      return;
    }
    const float ex = target.x[size_t(best.seg + 1)] - target.x[size_t(best.seg)];
    const float ey = target.y[size_t(best.seg + 1)] - target.y[size_t(best.seg)];
    if (std::fabs(ex) < 0.001f && std::fabs(ey) < 0.001f) {
      *failed = 1;
      return;
    }
  } else {
    const int nc = ord_inq_locin(part - 1) >= 1 ? 1 + ord_intpa(ord_inq_locin(part - 1) - 1) : 1;
    best.d = 10000000.0f;
    for (int k = 0; k < nc; ++k) {
      DriveOutline c = placed_outline(part - 1, k);
      const Near q = nearest(c, *x, *y);
      if (q.seg < 0 || !(q.d < best.d)) continue;
      const float ex = c.x[size_t(q.seg + 1)] - c.x[size_t(q.seg)], ey = c.y[size_t(q.seg + 1)] - c.y[size_t(q.seg)];
      if (std::fabs(ex) < 0.001f && std::fabs(ey) < 0.001f) continue;
      best = q;
      target = std::move(c);
    }
    if (best.seg < 0) {
      *failed = 1;
      return;
    }
  }
  const float sx = target.x[size_t(best.seg)], sy = target.y[size_t(best.seg)];
  const float ex = target.x[size_t(best.seg + 1)], ey = target.y[size_t(best.seg + 1)];
  const double L = std::hypot(double(ex) - sx, double(ey) - sy);
  const double ux = -(double(ex) - sx) / L, uy = -(double(ey) - sy) / L;
  const double edge = std::atan2(uy, ux);
  const double nnx = -uy, nny = ux;
  const bool corner = *mode == 3;
  double tx = best.fx, ty = best.fy;
  if (corner) {
    if (best.t > 0.5f) {
      tx = ex, ty = ey;
      if (*pos > 0.5f) *failed = 1;
    } else {
      tx = sx, ty = sy;
      if (!(*pos > 0.5f)) *failed = 1;
    }
    if (*failed) return;
  }
  const double stand = double(ord_get_offdrv()) + 0.001 + 0.001 + 0.001;
  const double ax = tx + stand * nnx, ay = ty + stand * nny;
  const double turn = edge - *angle;
  const float present = ord_get_angin(drv - 1);
  int flip = 0, ok = 1;
  float snapped = 0;
  n_grain_check(float(present + turn), 0, &flip, &ok, &snapped);
  if (!ok || flip) {
    nest_message(1, 2400);
    *failed = 3;
    return;
  }
  ord_set_angin(drv - 1, float(present + turn));
  const DriveOutline P = placed_outline(drv - 1, 0);
  const int e = *elem - 1;
  if (e < 0 || e + 1 >= P.n()) {
    ord_set_angin(drv - 1, present);
    *failed = 1;
    return;
  }
  double cx, cy;
  if (corner) {
    const int k = *pos > 0.5f ? e + 1 : e;
    cx = P.x[size_t(k)], cy = P.y[size_t(k)];
  } else {
    cx = P.x[size_t(e)] + double(*pos) * (double(P.x[size_t(e + 1)]) - P.x[size_t(e)]);
    cy = P.y[size_t(e)] + double(*pos) * (double(P.y[size_t(e + 1)]) - P.y[size_t(e)]);
  }
  ord_set_xin(drv - 1, float(ord_xin(drv - 1) + ax - cx), float(ord_yin(drv - 1) + ay - cy));
  *x = float(ax);
  *y = float(ay);
  if (nx) *nx = float(nnx);
  if (ny) *ny = float(nny);
}

void SETDRV(int* mode, int* result, int* report) {
  if (!result) return;
  const int m = mode ? *mode : 0;
  *result = 1;
  const int drv = ord_inq_ndrive();
  const int inp0 = ord_inq_inpdrv(), int0 = ord_inq_intdrv();
  if (drv < 1 || drv > ord_inq_nparts()) {
    *result = 0;
    return;
  }
  int host = 0, hostc = 0;
  const int code = packmod::drive_check(m, drv, &host, &hostc);
  if (code < 0) {
    *result = 0;
    return;
  }
  if (m == 1) {
    if (code > 0) *result = -1;
    return;
  }
  if (code == 0 && host > 0) {
    ord_set_intin(drv - 1, host);
    ord_set_indrv(host, hostc);
    return;
  }
  ord_set_indrv(inp0, int0);
  ord_set_intin(drv - 1, 0);
  if (code > 0) {
    *result = -1;
    if (report && *report == 1) nest_message(1, 2371);
  }
}

}  // extern "C"
