// Sliding the driven part along the outline it rests against, and rolling it
// about its contact: the step rules, the contact of a moving or turning
// outline with its neighbours, and the set-down at the end.
#include <algorithm>
#include <cmath>
#include <vector>

#include "basekit.h"
#include "nest_drive.h"
#include "ordflat.h"
#include "ordpick.h"
#include "outlines.h"
#include "planekit.h"

namespace packmod {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Contact and pose of the driven part, kept so that a refused move can be undone. Segments are
// numbered from 1, and a parameter runs from 0 at a segment's start to 1 at its end. nsolid names
// the obstacle, with -1 standing for the part that ord_inq_inpdrv names.
struct State {
  int isegd, isegs, nsolid;
  float usegd, usegs;
  float xin, yin, ang;
};

State note_state(int drv) {
  return State{ord_inq_isegd(), ord_inq_isegs(), ord_inq_nsolid(), ord_get_usegd(), ord_get_usegs(),
               ord_xin(drv - 1), ord_yin(drv - 1), ord_get_angin(drv - 1)};
}

// Leaves the pose alone, so it is enough by itself where a turn is refused before the outline has
// moved; restore adds the pose.
void put_contact(const State& s) {
  ord_set_isegd(s.isegd);
  ord_set_isegs(s.isegs);
  ord_set_nsolid(s.nsolid);
  ord_set_usegd(s.usegd);
  ord_set_usegs(s.usegs);
}

// A closed point list held by the kernel.
struct Poly {
  std::vector<float> x, y;
  int n() const { return int(x.size()); }
  void box(float* x0, float* y0, float* x1, float* y1) const {
    *x0 = *y0 = 1e30f;
    *x1 = *y1 = -1e30f;
    for (int i = 0; i < n(); ++i) {
      *x0 = std::min(*x0, x[size_t(i)]);
      *y0 = std::min(*y0, y[size_t(i)]);
      *x1 = std::max(*x1, x[size_t(i)]);
      *y1 = std::max(*y1, y[size_t(i)]);
    }
  }
};

Poly from(const DriveOutline& o) { return Poly{o.x, o.y}; }
Poly from(const float* x, const float* y, int n) { return Poly{std::vector<float>(x, x + n), std::vector<float>(y, y + n)}; }

// Point at parameter u on segment s (from 1).
void seg_point(const float* x, const float* y, int s, float u, double* px, double* py) {
  *px = x[s - 1] + double(u) * (double(x[s]) - x[s - 1]);
  *py = y[s - 1] + double(u) * (double(y[s]) - y[s - 1]);
}

// A closed list of n points has n - 1 segments, and segment s joins the points at index s - 1 and
// s. A square given as 5 points takes s from 1 to 4; a 5 would read past the end.
bool valid_seg(int s, int n) { return s >= 1 && s <= n - 1; }

// The obstacle's whole contact state is usable for this pair of outlines.
bool contact_ok(int nd, int no) { return valid_seg(ord_inq_isegd(), nd) && valid_seg(ord_inq_isegs(), no); }

// Snaps the driven contact point onto the obstacle's; moves the insertion
// point with it.
void n_contact_align(int drv, float* dx, float* dy, int n, const float* ox, const float* oy) {
  // Reads the contact from the shared state, so segments and parameters must be set for these two
  // outlines before the call.
  double ax, ay, bx, by;
  seg_point(dx, dy, ord_inq_isegd(), ord_get_usegd(), &ax, &ay);
  seg_point(ox, oy, ord_inq_isegs(), ord_get_usegs(), &bx, &by);
  const float ddx = float(ax - bx), ddy = float(ay - by);
  for (int i = 0; i < n; ++i) {
    dx[i] -= ddx;
    dy[i] -= ddy;
  }
  // The insertion point takes the same shift as the outline; otherwise the next PAROFS would
  // rebuild the part somewhere else.
  ord_set_xin(drv - 1, ord_xin(drv - 1) - ddx, ord_yin(drv - 1) - ddy);
}

struct Turned {
  std::vector<float> x, y, f;
  float lo = 0, hi = 0;
};

void turn(const float* x, const float* y, int n, float px, float py, float ux, float uy, Turned* t) {
  t->x.resize(size_t(n));
  t->y.resize(size_t(n));
  t->f.assign(size_t(n), 3.0f);
  if (n > 0) t->f[size_t(n - 1)] = 0;
  // Both outlines of a pair have to be turned about the same point with the same direction, or
  // their distance along x means nothing. The turn is rigid, so that distance is also the length
  // of travel.
  geo_rotate(px, py, uy, ux, x, y, n, t->x.data(), t->y.data());
  t->lo = 1e9f;
  t->hi = -1e9f;
  for (int i = 0; i < n; ++i) {
    t->lo = std::min(t->lo, t->y[size_t(i)]);
    t->hi = std::max(t->hi, t->y[size_t(i)]);
  }
}

// Distance to contact along u from the turned driven outline to one
// obstacle (kind -1: the target point).
Contact n_contact_along(int kind, int a, float px, float py, float ux, float uy, const Turned& d, const float* ox,
                      const float* oy, int on) {
  Turned o;
  if (kind == -1) {
    float tx, ty;
    geo_rotate(px, py, uy, ux, ox, oy, 1, &tx, &ty);
    if (ty < d.lo || ty > d.hi) return {};
    // The target becomes a small closed triangle with its tip on the point, since contact_distance
    // works on outlines.
    o.x = {tx, tx + 1, tx + 1, tx};
    o.y = {ty, ty - 1, ty + 1, ty};
    o.f = {1, 0, 0, 0};
    return contact_distance(a == 1 ? 1 : -1, d.x.data(), d.y.data(), int(d.x.size()), o.x.data(), o.y.data(), 4,
                            d.f.data(), o.f.data());
  }
  if (on < 2) return {};
  turn(ox, oy, on, px, py, ux, uy, &o);
  // Outlines that share less than 0.001 across the travel slide past each other: with d.lo at 5
  // and o.hi at 5.0005 there is no contact. Without this margin, an edge rubbing along a neighbour
  // could stop the part through rounding.
  if (o.hi < d.lo + 0.001f || d.hi - 0.001f <= o.lo) return {};
  return contact_distance(a == 1 ? 1 : -1, d.x.data(), d.y.data(), int(d.x.size()), o.x.data(), o.y.data(), on,
                          d.f.data(), o.f.data());
}

// The next slide step: kind 0, 1 or 2, unit direction and length.
void n_slide_step(int a, const float* dx, const float* dy, int n, const float* ox, const float* oy, int on, int* k,
                float* ux, float* uy, float* L) {
  // A parameter other than 0 puts the contact within that segment, and the step runs to the
  // segment's end or start. With both at 0 two corners meet, and the edges next to them decide.
  // Kind 1 or 2 tells slide_impl to change to the neighbouring driven or obstacle segment after a
  // full step; 0 keeps both.
  const int s = ord_inq_isegd(), t = ord_inq_isegs();
  const float ud = ord_get_usegd(), us = ord_get_usegs();
  auto vec = [](const float* x, const float* y, int sg, double* vx, double* vy) {
    *vx = double(x[sg]) - x[sg - 1];
    *vy = double(y[sg]) - y[sg - 1];
    return std::hypot(*vx, *vy);
  };
  double vx, vy, wx, wy;
  *k = 0;
  *ux = *uy = 0;
  *L = 0;
  if (ud != 0) {
    const double l = vec(dx, dy, s, &vx, &vy);
    // A segment without length gives no direction; the zero direction set above makes slide_impl
    // stop.
    if (l <= 0) return;
    // In direction 1 the part moves against its own edge, so the contact travels forward along it.
    // For ud 0.25 on a length of 8 there are 6 left in direction 1 and 2 in direction -1.
    if (a == 1) {
      *ux = float(-vx / l), *uy = float(-vy / l), *L = float((1 - ud) * l), *k = 1;
    } else {
      *ux = float(vx / l), *uy = float(vy / l), *L = float(ud * l), *k = 0;
    }
    return;
  }
  if (us != 0) {
    const double l = vec(ox, oy, t, &vx, &vy);
    if (l <= 0) return;
    if (a == 1) {
      *ux = float(vx / l), *uy = float(vy / l), *L = float((1 - us) * l), *k = 2;
    } else {
      *ux = float(-vx / l), *uy = float(-vy / l), *L = float(us * l), *k = 0;
    }
    return;
  }
  // Segment s starts at the contact corner, so going forward uses segments s and t themselves and
  // going backward the ones before them.
  const int sd = a == 1 ? s : n_next_seg(-1, n, s), so = a == 1 ? t : n_next_seg(-1, on, t);
  const double ld = vec(dx, dy, sd, &vx, &vy), lo = vec(ox, oy, so, &wx, &wy);
  if (ld <= 0 || lo <= 0) return;
  // Cross product of the two unit directions, so its sign depends on the corner and not on the
  // edge lengths. With the driven edge along (1, 0) and the obstacle's along (0, -1) it is -1, and
  // direction 1 slides the part along its own edge by (-1, 0).
  const double cr = (vx / ld) * (wy / lo) - (vy / ld) * (wx / lo);
  if (a == 1) {
    if (cr < 0) {
      *ux = float(-vx / ld), *uy = float(-vy / ld), *L = float(ld), *k = 1;
    } else {
      *ux = float(wx / lo), *uy = float(wy / lo), *L = float(lo), *k = 2;
    }
  } else {
    if (cr > 0) {
      *ux = float(vx / ld), *uy = float(vy / ld), *L = float(ld), *k = 1;
    } else {
      *ux = float(-wx / lo), *uy = float(-wy / lo), *L = float(lo), *k = 2;
    }
  }
}

// Stop test of the slide: 1 when moving the driven contact point 0.01
// further along u would not bring it nearer the target.
int n_slide_past(float px, float py, float ux, float uy, const float* dx, const float* dy) {
  double cx, cy;
  seg_point(dx, dy, ord_inq_isegd(), ord_get_usegd(), &cx, &cy);
  // Squares order the same way as distances. From contact (4, 0) to target (10, 0) d0 is 36; a
  // step along (1, 0) gives about 35.88 and goes on, one along (0, 1) gives 36.0001 and stops.
  const double d0 = (cx - px) * (cx - px) + (cy - py) * (cy - py);
  const double nx = cx + 0.01 * ux, ny = cy + 0.01 * uy;
  return (nx - px) * (nx - px) + (ny - py) * (ny - py) < d0 ? 0 : 1;
}

// Sets the pose reached down: the part distance lowered by 0.01 for the
// check, the drive outline rebuilt afterwards. Answers the check's status.
int set_down(int drv) {
  const float off = ord_get_offdrv();
  // Without this allowance, a part standing exactly at its distance from a neighbour could be
  // refused through rounding. A distance of 0.01 or less is left as it is, so it is not lowered to
  // 0 or below.
  if (off > 0.01f) ord_set_offdrv(off - 0.01f);
  int n = drv;
  PAROFS(&n);
  int status = 1;
  if (n != 0) {
    int mode = 0, report = 0;
    SETDRV(&mode, &status, &report);
  } else {
    status = -1;
  }
  // Has to come before the second PAROFS, so that the drive outline is built with the full
  // distance again.
  ord_set_offdrv(off);
  n = drv;
  PAROFS(&n);
  if (n == 0) ord_set_ndrive(0);
  return status;
}

// Puts back pose, contact state and the caller's outline after a refusal.
void restore(int drv, const State& s, float* dx, float* dy, const std::vector<float>& sx,
             const std::vector<float>& sy) {
  ord_set_xin(drv - 1, s.xin, s.yin);
  ord_set_angin(drv - 1, s.ang);
  put_contact(s);
  // set_down can have cleared the driven part number, so it is set again before PAROFS.
  ord_set_ndrive(drv);
  std::copy(sx.begin(), sx.end(), dx);
  std::copy(sy.begin(), sy.end(), dy);
  int n = drv;
  PAROFS(&n);
}

// Candidate parts whose boxes meet the box (with their flags set).
void near_flagged(const std::vector<int>& flags, float x0, float y0, float x1, float y1, std::vector<int>* out) {
  PlacementIndex& idx = placement_index();
  idx.refresh();
  idx.query(x0, y0, x1, y1, out);
  out->erase(std::remove_if(out->begin(), out->end(),
                            [&](int i) { return i < 0 || size_t(i) >= flags.size() || !flags[size_t(i)]; }),
             out->end());
  // Callers let a later hit at equal distance replace an earlier one, so a fixed order keeps the
  // outcome independent of the order the index answers in.
  std::sort(out->begin(), out->end());
}

// The obstacle named by nsolid as a point list.
Poly reload(int nsolid) { return from(obstacle_outline(nsolid)); }

}  // namespace

// ---------------------------------------------------------------- slide

void slide_impl(int a, float px, float py, float* dx, float* dy, int n, const float* ox0, const float* oy0,
                int on0) {
  const int drv = ord_inq_ndrive();
  if (drv < 1 || drv > ord_inq_nparts() || !dx || !dy || n < 3 || !ox0 || !oy0 || on0 < 2) return;
  if (a != 1) a = -1;
  Poly O = from(ox0, oy0, on0);
  if (!contact_ok(n, O.n())) return;
  const State start = note_state(drv);
  const std::vector<float> sx(dx, dx + n), sy(dy, dy + n);
  float bx0, by0, bx1, by1;
  geo_parbox_2(O.x.data(), O.y.data(), O.n(), &bx0, &by0, &bx1, &by1);
  // Twice the perimeter of the obstacle's box: 100 by 50 allows 600. It ends a slide that keeps
  // circling the obstacle.
  const float limit = 4 * ((bx1 - bx0) + (by1 - by0));
  std::vector<int> flags(size_t(ord_inq_nparts()), 0);
  n_contact_candidates(flags.data());
  int k = 0;
  float ux = 0, uy = 0, L = 0;
  n_slide_step(a, dx, dy, n, O.x.data(), O.y.data(), O.n(), &k, &ux, &uy, &L);
  float travelled = L;
  // Steps of length 0 add nothing to travelled, so the passes are bounded as well; 5 and 9 points
  // give 120.
  const int cap = 4 * (n + on0) + 64;
  bool finish = false, moved_any = false;
  Turned td;
  std::vector<int> near;
  for (int pass = 0; travelled <= limit && pass < cap; ++pass) {
    if (!(L >= 0) || (ux == 0 && uy == 0)) break;
    // Left out on the first pass, so a step is tried even when it leads away from the target at
    // first.
    if (pass > 0 && n_slide_past(px, py, ux, uy, dx, dy)) break;
    const int t = ord_inq_isegs();
    const float pvx = O.x[size_t(t - 1)], pvy = O.y[size_t(t - 1)];
    turn(dx, dy, n, pvx, pvy, ux, uy, &td);
    // The step ends at the target for -1, runs in full for 0, meets the present obstacle again for
    // 1 and meets another one for 2.
    int end = 0;
    Contact got;
    int got_solid = ord_inq_nsolid();
    const float tp[2] = {px, py};
    Contact c = n_contact_along(-1, a, pvx, pvy, ux, uy, td, &tp[0], &tp[1], 1);
    // L shrinks with each hit that is accepted, so a later candidate has to be at least as near.
    // At equal distance the later one wins, which lets an obstacle take precedence over the
    // target.
    if (c.found && c.dist <= L) {
      L = c.dist;
      end = -1;
    }
    c = n_contact_along(1, a, pvx, pvy, ux, uy, td, O.x.data(), O.y.data(), O.n());
    // The contact the part already rests on, met again at distance 0, is
    // not an obstacle ahead (the step would never start).
    if (c.found && c.dist <= 0.0005f && valid_seg(c.elem_a + 1, n)) {
      // elem_a counts from 0, the contact state from 1. The hit is dropped when it lies within
      // 0.002 of the present contact on the driven outline; another corner touching at distance 0
      // still stops the step.
      double ax, ay, bx, by;
      seg_point(dx, dy, c.elem_a + 1, c.pos_a, &ax, &ay);
      seg_point(dx, dy, ord_inq_isegd(), ord_get_usegd(), &bx, &by);
      if (std::hypot(ax - bx, ay - by) < 0.002) c.found = 0;
    }
    if (c.found && c.dist <= L) {
      L = c.dist;
      end = 1;
      got = c;
    }
    // Parts whose boxes meet the box swept by the step.
    float qx0, qy0, qx1, qy1;
    geo_parbox_2(dx, dy, n, &qx0, &qy0, &qx1, &qy1);
    // L has already been cut by the target and the present obstacle, which keeps this box small.
    // Apart from the 0.01 margin, the sweep widens just the side the part moves to: an ex of -3
    // lowers the left edge by 3 and leaves the right one.
    const float ex = L * ux, ey = L * uy;
    near_flagged(flags, qx0 + std::min(0.0f, ex) - 0.01f, qy0 + std::min(0.0f, ey) - 0.01f,
                 qx1 + std::max(0.0f, ex) + 0.01f, qy1 + std::max(0.0f, ey) + 0.01f, &near);
    const int inp = ord_inq_inpdrv(), hole = ord_inq_intdrv();
    for (int j : near) {
      if (j + 1 == drv) continue;
      const DriveOutline P = placed_outline(j, j + 1 == inp ? hole : 0);
      c = n_contact_along(2, a, pvx, pvy, ux, uy, td, P.x.data(), P.y.data(), P.n());
      if (c.found && c.dist <= L) {
        L = c.dist;
        end = 2;
        got = c;
        got_solid = j + 1 == inp ? -1 : j + 1;
      }
    }
    if (ord_inq_nsolid() > 0) {
      const DriveOutline F = obstacle_outline(0);
      c = n_contact_along(2, a, pvx, pvy, ux, uy, td, F.x.data(), F.y.data(), F.n());
      if (c.found && c.dist <= L) {
        L = c.dist;
        end = 2;
        got = c;
        got_solid = 0;
      }
    }
    if (end == 1 || end == 2) {
      ord_set_isegd(got.elem_a + 1);
      ord_set_usegd(got.pos_a);
      ord_set_isegs(got.elem_b + 1);
      ord_set_usegs(got.pos_b);
      if (end == 2) {
        // The new obstacle has to be set before the reload and the check, because the segment just
        // stored counts on its outline and not on the old one.
        ord_set_nsolid(got_solid);
        O = reload(got_solid);
        if (!contact_ok(n, O.n())) {
          restore(drv, start, dx, dy, sx, sy);
          return;
        }
      }
    } else if (end == 0) {
      // After a full step the contact stands at a segment start, so both parameters become 0.
      // Going backward from within a segment that start belongs to the present one, which is why
      // kind 0 changes neither number.
      if (k == 1) ord_set_isegd(n_next_seg(a, n, ord_inq_isegd()));
      if (k == 2) ord_set_isegs(n_next_seg(a, O.n(), ord_inq_isegs()));
      ord_set_usegd(0);
      ord_set_usegs(0);
    } else {
      const float us = ord_get_usegs(), ud = ord_get_usegd();
      auto seglen = [](const std::vector<float>& x, const std::vector<float>& y, int s) {
        return std::hypot(double(x[size_t(s)]) - x[size_t(s - 1)], double(y[size_t(s)]) - y[size_t(s - 1)]);
      };
      const std::vector<float> Dx(dx, dx + n), Dy(dy, dy + n);
      // The target was reached within the step, so the contact moves by L as a share of its
      // segment: us 0.25 with L 2 on a length of 8 becomes 0.5 in direction 1.
      if (us > 0 || (a == 1 && k == 2)) {
        const double l = seglen(O.x, O.y, ord_inq_isegs());
        if (l > 0) ord_set_usegs(float(us + a * L / l));
      } else if (ud > 0 || (a == 1 && k == 1)) {
        const double l = seglen(Dx, Dy, ord_inq_isegd());
        if (l > 0) ord_set_usegd(float(ud + a * L / l));
      } else if (k == 2) {
        // Going backward from a corner, the contact enters the previous segment from its end, so L
        // 2 on a length of 8 gives 0.75.
        const int p = n_next_seg(-1, O.n(), ord_inq_isegs());
        const double l = seglen(O.x, O.y, p);
        ord_set_isegs(p);
        if (l > 0) ord_set_usegs(float(1 - L / l));
      } else {
        const int p = n_next_seg(-1, n, ord_inq_isegd());
        const double l = seglen(Dx, Dy, p);
        ord_set_isegd(p);
        if (l > 0) ord_set_usegd(float(1 - L / l));
      }
    }
    // This is what moves the part: the step has changed just the contact state, and the outline
    // follows by matching the two contact points. Rounding in L therefore does not add up over the
    // steps.
    n_contact_align(drv, dx, dy, n, O.x.data(), O.y.data());
    moved_any = true;
    if (end == -1 || end == 2) {
      finish = true;
      break;
    }
    n_slide_step(a, dx, dy, n, O.x.data(), O.y.data(), O.n(), &k, &ux, &uy, &L);
    travelled += L;
  }
  if (!moved_any) return;
  // The pose reached is set down; a refused pose puts everything back.
  if (set_down(drv) != 1) restore(drv, start, dx, dy, sx, sy);
  (void)finish;
}


// ---------------------------------------------------------------- swing
namespace {

// Point on a circle about C through P turning in direction dir against the
// segment AB: the smallest angle to a point of the segment, its point and
// its parameter; false when the circle misses the segment.
bool n_arc_hit_segment(double cx, double cy, int dir, float px, float py, float ax, float ay, float bx, float by,
                     double* ang, double* qx, double* qy, float* t) {
  if (std::fabs(px - cx) < 0.01 && std::fabs(py - cy) < 0.01) {
    *ang = 0;
    *qx = px, *qy = py;
    *t = geo_useg(ax, ay, bx, by, px, py);
    return true;
  }
  const double R = std::hypot(px - cx, py - cy);
  float fx, fy, ft;
  const double h = geo_dsptln(float(cx), float(cy), ax, ay, bx, by, &fx, &fy, &ft);
  if (h > R) return false;
  double lx = double(bx) - ax, ly = double(by) - ay;
  const double l = std::hypot(lx, ly);
  if (l <= 0) return false;
  lx /= l, ly /= l;
  bool any = false;
  auto consider = [&](double x, double y) {
    const float u = geo_useg(ax, ay, bx, by, float(x), float(y));
    if (u < 0 || u > 1) return;
    const double a = geo_angle(dir, float(cx), float(cy), px, py, float(x), float(y));
    if (!any || a < *ang) {
      *ang = a, *qx = x, *qy = y, *t = u;
      any = true;
    }
  };
  // Within 0.01 of touching, the circle meets the line in one point, the foot. Otherwise there are
  // two, half a chord to either side: radius 5 and distance 3 give 4. When the line runs through
  // the centre, the centre serves as foot and the radius as half chord.
  if (std::fabs(h - R) >= 0.01) {
    const double w = std::sqrt(std::max(0.0, R * R - h * h));
    const double ox = h < 0.01 ? cx : fx, oy = h < 0.01 ? cy : fy, ww = h < 0.01 ? R : w;
    consider(ox + ww * lx, oy + ww * ly);
    consider(ox - ww * lx, oy - ww * ly);
  } else {
    consider(fx, fy);
  }
  return any;
}

struct SwingHit {
  bool found = false;
  double ang = 1e6;
  int isegd = 0, isegs = 0;
  float usegd = 0, usegs = 0;
};

// Swept boxes of the driven outline turning by the signed angle sa about C:
// four floats per point (its arc's box) into pb, their union into all.
void n_swing_boxes(double cx, double cy, int a, float sa, const float* dx, const float* dy, int n,
                   std::vector<float>* pb, float all[4]) {
  pb->assign(size_t(n) * 4, 0.f);
  all[0] = all[1] = 1e9f;
  all[2] = all[3] = -1e9f;
  for (int i = 0; i < n; ++i) {
    float mn[2] = {dx[i], dy[i]}, mx[2] = {dx[i], dy[i]};
    const double r = std::hypot(dx[i] - cx, dy[i] - cy);
    if (r > 0.001) {
      const double a0 = std::atan2(dy[i] - cy, dx[i] - cx) + sa;
      const float ex = float(cx + r * std::cos(a0)), ey = float(cy + r * std::sin(a0));
      // The arc's two ends are not enough for its box: half a turn from (10, 0) to (-10, 0) about
      // the origin also reaches 10 up or down.
      geo_boxarc(float(cx), float(cy), float(r), a, dx[i], dy[i], ex, ey, mn, mx);
    } else {
      mn[0] = mx[0] = float(cx);
      mn[1] = mx[1] = float(cy);
    }
    float* b = pb->data() + size_t(i) * 4;
    b[0] = mn[0], b[1] = mn[1], b[2] = mx[0], b[3] = mx[1];
    all[0] = std::min(all[0], b[0]), all[1] = std::min(all[1], b[1]);
    all[2] = std::max(all[2], b[2]), all[3] = std::max(all[3], b[3]);
  }
}

// An angle to contact next to 0 or a full turn is 0 or 2 pi by the side the
// segment hit (s0 to s1) runs past the contact q: pass 0 a driven point
// turning against an obstacle segment, pass 1 an obstacle point against a
// driven segment.
double n_swing_angle(double ang, int pass, int a, double cx, double cy, double qx, double qy, float sx0, float sy0,
                     float sx1, float sy1) {
  // Rounding can turn a contact at the start into 0.001 or into 6.282, so near both ends a side
  // test decides instead. An answer of 0 stops the turn at once, while a full turn lies beyond a
  // smaller step angle and lets the part swing away. At a product of 0 all branches give 0.
  if (ang >= 0.005 && ang <= 6.2781854) return ang;
  double px = qx, py = qy;
  if (std::fabs(px - cx) < 1e-9 && std::fabs(py - cy) < 1e-9) px = sx0, py = sy0;
  const double prod = (cx - px) * (double(sx1) - sx0) + (cy - py) * (double(sy1) - sy0);
  if (pass == 0) return a == 1 ? (prod > 0 ? kTwoPi : 0) : (prod >= 0 ? 0 : kTwoPi);
  return a == 1 ? (prod >= 0 ? 0 : kTwoPi) : (prod > 0 ? kTwoPi : 0);
}

// Angle at which the driven outline, turning by up to A about C in
// direction a, first meets the obstacle.
SwingHit n_swing_contact(double cx, double cy, int a, double A, const float* dx, const float* dy, int n,
                       const float* ox, const float* oy, int on) {
  SwingHit best;
  if (n < 2 || on < 1) return best;
  std::vector<float> bx, by;
  const float* X = ox;
  const float* Y = oy;
  // A lone target point becomes a segment without length, so that the loops below can handle it.
  if (on == 1) {
    bx = {ox[0], ox[0]};
    by = {oy[0], oy[0]};
    X = bx.data(), Y = by.data(), on = 2;
  }
  std::vector<float> pb;
  float all[4];
  n_swing_boxes(cx, cy, a, float(a) * float(A), dx, dy, n, &pb, all);
  float ob[4];
  geo_parbox_2(X, Y, on, &ob[0], &ob[1], &ob[2], &ob[3]);
  if (ob[2] < all[0] || ob[0] > all[2] || ob[3] < all[1] || ob[1] > all[3]) return best;
  for (int i = 0; i + 1 < n; ++i) {
    // While the segment turns, its points lie between its two ends, so the box round both end arcs
    // holds the whole sweep, and obstacle segments outside it can be skipped.
    const float s0 = std::min(pb[size_t(i) * 4], pb[size_t(i + 1) * 4]);
    const float s1 = std::min(pb[size_t(i) * 4 + 1], pb[size_t(i + 1) * 4 + 1]);
    const float s2 = std::max(pb[size_t(i) * 4 + 2], pb[size_t(i + 1) * 4 + 2]);
    const float s3 = std::max(pb[size_t(i) * 4 + 3], pb[size_t(i + 1) * 4 + 3]);
    for (int j = 0; j + 1 < on; ++j) {
      const float j0 = std::min(X[j], X[j + 1]), j1 = std::min(Y[j], Y[j + 1]);
      const float j2 = std::max(X[j], X[j + 1]), j3 = std::max(Y[j], Y[j + 1]);
      if (j2 < s0 || j0 > s2 || j3 < s1 || j1 > s3) continue;
      for (int pass = 0; pass < 2; ++pass) {
        double ang, qx, qy;
        float t;
        bool hit;
        float sx0, sy0, sx1, sy1;  // the segment that was hit
        if (pass == 0) {
          if (on == 2) continue;  // a two-point obstacle (the target) turns only its points
          if (std::hypot(dx[i] - cx, dy[i] - cy) < 0.01) continue;
          sx0 = X[j], sy0 = Y[j], sx1 = X[j + 1], sy1 = Y[j + 1];
          hit = n_arc_hit_segment(cx, cy, a, dx[i], dy[i], sx0, sy0, sx1, sy1, &ang, &qx, &qy, &t);
        } else {
          if (std::hypot(X[j] - cx, Y[j] - cy) < 0.01) continue;
          sx0 = dx[i], sy0 = dy[i], sx1 = dx[i + 1], sy1 = dy[i + 1];
          // The driven outline turning one way against a fixed point is the same as the point
          // turning the other way against the outline at rest, hence -a.
          hit = n_arc_hit_segment(cx, cy, -a, X[j], Y[j], sx0, sy0, sx1, sy1, &ang, &qx, &qy, &t);
        }
        if (!hit) continue;
        ang = n_swing_angle(ang, pass, a, cx, cy, qx, qy, sx0, sy0, sx1, sy1);
        if (ang < best.ang) {
          best.ang = ang;
          best.found = true;
          best.isegd = i + 1;
          best.isegs = j + 1;
          best.usegd = pass == 1 ? t : 0;
          best.usegs = pass == 0 ? t : 0;
        }
      }
    }
  }
  best.found = best.ang < 1e6;
  return best;
}

// One roll: turning by A about the pivot lays a driven edge against an obstacle edge, and the
// other fields are the contact this leaves.
struct Step {
  double cx = 0, cy = 0, A = 0;
  int isegd = 0, isegs = 0;
  float usegd = 0, usegs = 0;
};

// Pivot, full step angle and the contact after a full step.
Step n_swing_step(int a, const float* D, const float* Dy, int n, const float* O, const float* Oy, int on) {
  Step st;
  const int s = ord_inq_isegd(), t = ord_inq_isegs();
  const float ud = ord_get_usegd(), us = ord_get_usegs();
  auto nx = [](int i, int m) { return i + 1 > m - 1 ? 1 : i + 1; };
  auto pv = [](int i, int m) { return i - 1 < 1 ? m - 1 : i - 1; };
  auto dp = [&](int i, double* x, double* y) { *x = D[i - 1], *y = Dy[i - 1]; };
  auto op = [&](int i, double* x, double* y) { *x = O[i - 1], *y = Oy[i - 1]; };
  auto ang = [&](double x0, double y0, double x1, double y1, double x2, double y2) {
    return geo_angle(a, float(x0), float(y0), float(x1), float(y1), float(x2), float(y2));
  };
  double ax, ay, bx, by, qx, qy;
  // Two corners meet, so the pivot is the obstacle's corner and A is the angle between the two
  // edges that close up. Once they lie together, the end of the shorter one touches the longer
  // one, and that end becomes the next contact.
  if (ud == 0 && us == 0) {
    op(t, &st.cx, &st.cy);
    dp(s, &qx, &qy);
    if (a == 1) {
      dp(pv(s, n), &ax, &ay), op(nx(t, on), &bx, &by);
      st.A = ang(qx, qy, ax, ay, bx, by);
      const double e = std::hypot(qx - ax, qy - ay), f = std::hypot(st.cx - bx, st.cy - by);
      st.isegd = pv(s, n);
      // With e 4 and f 10 the driven corner lands at 0.4 of the obstacle's edge. With e 10 and f 4
      // the obstacle's corner lands at 0.6 of the driven edge, which is counted from its far end.
      if (f > e) {
        st.isegs = t, st.usegs = float(e / f);
      } else if (f < e) {
        st.usegd = float(1 - f / e), st.isegs = nx(t, on);
      } else {
        st.isegs = nx(t, on);
      }
    } else {
      dp(nx(s, n), &ax, &ay), op(pv(t, on), &bx, &by);
      st.A = ang(qx, qy, ax, ay, bx, by);
      const double e = std::hypot(qx - ax, qy - ay), f = std::hypot(st.cx - bx, st.cy - by);
      st.isegs = pv(t, on);
      if (f > e) {
        st.isegd = nx(s, n), st.usegs = float(1 - e / f);
      } else if (f < e) {
        st.isegd = s, st.usegd = float(f / e);
      } else {
        st.isegd = nx(s, n);
      }
    }
  } else if (us > 0) {
    // A driven corner rests within an obstacle edge and is the pivot, so what counts is the
    // stretch of that edge ahead of it: us 0.2 on a length of 10 leaves r 8, and a driven edge of
    // 3 ends at 0.5.
    dp(s, &st.cx, &st.cy);
    double o0x, o0y, o1x, o1y;
    op(t, &o0x, &o0y), op(nx(t, on), &o1x, &o1y);
    const double ol = std::hypot(o1x - o0x, o1y - o0y);
    if (a == 1) {
      dp(pv(s, n), &ax, &ay);
      st.A = ang(st.cx, st.cy, ax, ay, o1x, o1y);
      const double e = std::hypot(st.cx - ax, st.cy - ay), r = (1 - us) * ol;
      st.isegd = pv(s, n);
      if (r > e) {
        st.isegs = t, st.usegs = float(us + e / ol);
      } else if (r < e) {
        st.usegd = float(1 - r / e), st.isegs = nx(t, on);
      } else {
        st.isegs = nx(t, on);
      }
    } else {
      dp(nx(s, n), &ax, &ay);
      st.A = ang(st.cx, st.cy, ax, ay, o0x, o0y);
      const double e = std::hypot(st.cx - ax, st.cy - ay), r = us * ol;
      st.isegs = t;
      if (r > e) {
        st.isegd = nx(s, n), st.usegs = float(us - e / ol);
      } else if (r < e) {
        st.isegd = s, st.usegd = float(r / e);
      } else {
        st.isegd = nx(s, n);
      }
    }
  } else {
    // An obstacle corner rests within the driven edge and is the pivot. In direction 1 the stretch
    // before the corner closes up: ud 0.8 on a length of 10 with an obstacle edge of 3 moves the
    // contact to 0.5.
    op(t, &st.cx, &st.cy);
    double d0x, d0y, d1x, d1y;
    dp(s, &d0x, &d0y), dp(nx(s, n), &d1x, &d1y);
    const double g = std::hypot(d1x - d0x, d1y - d0y);
    if (a == 1) {
      op(nx(t, on), &bx, &by);
      st.A = ang(st.cx, st.cy, d0x, d0y, bx, by);
      const double r = ud * g, f = std::hypot(st.cx - bx, st.cy - by);
      st.isegd = s;
      if (f > r) {
        st.isegs = t, st.usegs = float(r / f);
      } else if (f < r) {
        st.isegs = nx(t, on), st.usegd = float(ud - f / g);
      } else {
        st.isegs = nx(t, on);
      }
    } else {
      op(pv(t, on), &bx, &by);
      st.A = ang(st.cx, st.cy, d1x, d1y, bx, by);
      const double r = (1 - ud) * g, f = std::hypot(st.cx - bx, st.cy - by);
      st.isegs = pv(t, on);
      if (f > r) {
        st.isegd = nx(s, n), st.usegs = float(1 - r / f);
      } else if (f < r) {
        st.isegd = s, st.usegd = float(ud + f / g);
      } else {
        st.isegd = nx(s, n);
      }
    }
  }
  return st;
}

void n_swing_rotate(int drv, double cx, double cy, double turn, float* dx, float* dy, int n) {
  const double c = std::cos(turn), s = std::sin(turn);
  auto rot = [&](float* x, float* y) {
    const double px = *x - cx, py = *y - cy;
    *x = float(cx + px * c - py * s);
    *y = float(cy + px * s + py * c);
  };
  for (int i = 0; i + 1 < n; ++i) rot(&dx[i], &dy[i]);
  // The end point is copied instead of turned, so it equals the first exactly.
  dx[n - 1] = dx[0], dy[n - 1] = dy[0];
  float x = ord_xin(drv - 1), y = ord_yin(drv - 1);
  rot(&x, &y);
  ord_set_xin(drv - 1, x, y);
  ord_set_angin(drv - 1, float(ord_get_angin(drv - 1) + turn));
}

}  // namespace

void swing_impl(int a, float px, float py, float* dx, float* dy, int n, const float* ox0, const float* oy0, int on0,
                int* result) {
  if (result) *result = 0;
  const int drv = ord_inq_ndrive();
  if (drv < 1 || drv > ord_inq_nparts() || !dx || !dy || n < 3 || !ox0 || !oy0 || on0 < 2) return;
  if (a != 1) a = -1;
  Poly O = from(ox0, oy0, on0);
  if (!contact_ok(n, O.n())) return;
  const State start = note_state(drv);
  const std::vector<float> sx(dx, dx + n), sy(dy, dy + n);
  std::vector<int> flags(size_t(ord_inq_nparts()), 0);
  n_contact_candidates(flags.data());
  const int cap = 4 * (n + on0);
  bool turned = false;
  std::vector<int> near;
  for (int pass = 0; pass < cap; ++pass) {
    // Taken again in each pass: a turn refused by n_grain_check goes back to this contact, while
    // the turns before it stand.
    const State noted = note_state(drv);
    const Step st = n_swing_step(a, dx, dy, n, O.x.data(), O.y.data(), O.n());
    if (pass > 0 && valid_seg(st.isegs, O.n()) &&
        n_swing_past(px, py, O.x.data(), O.y.data(), O.n(), noted.isegs - 1, noted.usegs, st.isegs - 1, st.usegs))
      break;
    double A = st.A;
    int kind = 0;
    SwingHit got;
    int got_solid = ord_inq_nsolid();
    const float tp[2] = {px, py};
    SwingHit h = n_swing_contact(st.cx, st.cy, a, A, dx, dy, n, &tp[0], &tp[1], 1);
    if (h.found && h.ang <= A) A = h.ang, kind = -1;
    h = n_swing_contact(st.cx, st.cy, a, A, dx, dy, n, O.x.data(), O.y.data(), O.n());
    if (h.found && h.ang <= A) A = h.ang, kind = 1, got = h;
    const double r = [&] {
      double m = 0;
      for (int i = 0; i < n; ++i) m = std::max(m, std::hypot(dx[i] - st.cx, dy[i] - st.cy));
      return m;
    }();
    // The circle through the point farthest from the pivot holds the outline at each angle of the
    // turn, so its box finds the neighbours whatever A is.
    near_flagged(flags, float(st.cx - r - 0.01), float(st.cy - r - 0.01), float(st.cx + r + 0.01),
                 float(st.cy + r + 0.01), &near);
    const int inp = ord_inq_inpdrv(), hole = ord_inq_intdrv();
    for (int j : near) {
      if (j + 1 == drv) continue;
      const DriveOutline P = placed_outline(j, j + 1 == inp ? hole : 0);
      h = n_swing_contact(st.cx, st.cy, a, A, dx, dy, n, P.x.data(), P.y.data(), P.n());
      if (h.found && h.ang <= A) A = h.ang, kind = 2, got = h, got_solid = j + 1 == inp ? -1 : j + 1;
    }
    if (ord_inq_nsolid() > 0) {
      const DriveOutline F = obstacle_outline(0);
      h = n_swing_contact(st.cx, st.cy, a, A, dx, dy, n, F.x.data(), F.y.data(), F.n());
      if (h.found && h.ang <= A) A = h.ang, kind = 2, got = h, got_solid = 0;
    }
    if (kind == 1 || kind == 2) {
      ord_set_isegd(got.isegd), ord_set_usegd(got.usegd), ord_set_isegs(got.isegs), ord_set_usegs(got.usegs);
      if (kind == 2) {
        ord_set_nsolid(got_solid);
        O = reload(got_solid);
      }
    } else if (kind == 0) {
      ord_set_isegd(st.isegd), ord_set_usegd(st.usegd), ord_set_isegs(st.isegs), ord_set_usegs(st.usegs);
    }
    const double turn = a == 1 ? A : -A;
    int flip = 0, ok = 1;
    float snapped = 0;
    // Checked on the angle the part would have, before the outline is turned, so that a refusal
    // has just the contact to put back. An answer that asks for a flip is refused as well.
    n_grain_check(ord_get_angin(drv - 1) + float(turn), ord_inq_mirin(drv - 1), &flip, &ok, &snapped);
    if (!ok || flip) {
      put_contact(noted);
      if (kind == 2) O = reload(noted.nsolid);
      if (result) *result = 1;
      break;
    }
    if (A != 0) {
      n_swing_rotate(drv, st.cx, st.cy, turn, dx, dy, n);
      turned = true;
    }
    // Takes out the rounding of the turn, so that the contact does not drift over many rolls.
    if (A != 0 && (kind == 0 || kind == 1) && contact_ok(n, O.n()))
      n_contact_align(drv, dx, dy, n, O.x.data(), O.y.data());
    if (A == 0 || kind == -1 || kind == 2) break;
  }
  if (!turned) return;
  const int keep = result ? *result : 0;
  if (set_down(drv) != 1) {
    restore(drv, start, dx, dy, sx, sy);
    return;
  }
  if (result) *result = keep;
}

}  // namespace packmod

using namespace packmod;

extern "C" {

void SLIDE(int a, float px, float py, float* dx, float* dy, int n, const float* ox, const float* oy, int on) {
  slide_impl(a, px, py, dx, dy, n, ox, oy, on);
}

void _SLIDE(int* a, float* px, float* py, float* dx, float* dy, int* n, float* ox, float* oy, int* on) {
  // The scalars are read here and so tested here; slide_impl tests the outlines.
  if (!a || !px || !py || !n || !on) return;
  SLIDE(*a, *px, *py, dx, dy, *n, ox, oy, *on);
}

void SWING(int a, float px, float py, float* dx, float* dy, int n, const float* ox, const float* oy, int on,
           int* result) {
  swing_impl(a, px, py, dx, dy, n, ox, oy, on, result);
}

void _SWING(int* a, float* px, float* py, float* dx, float* dy, int* n, float* ox, float* oy, int* on, int* result) {
  if (!a || !px || !py || !n || !on) return;
  SWING(*a, *px, *py, dx, dy, *n, ox, oy, *on, result);
}

namespace {

// Slide (roll 0) or swing (roll 1) from the present contact towards (x, y).
void drive_along(float* x, float* y, int roll) {
  const int drv = ord_inq_ndrive(), solid = ord_inq_nsolid();
  if (!x || !y || drv < 1 || ord_inq_kont() != 1 || solid < -1) {
    nest_message(0, 2369);
    return;
  }
  // The kernels move this copy; the new pose is handed on through the ord_ state.
  DriveOutline D = drive_outline_points();
  const DriveOutline O = obstacle_outline(solid);
  if (D.n() < 3 || O.n() < 2 || !valid_seg(ord_inq_isegd(), D.n()) || !valid_seg(ord_inq_isegs(), O.n())) {
    nest_message(0, 2369);
    return;
  }
  auto& h = nest_state().hooks;
  if (h.busy_cursor) h.busy_cursor(1);
  // Copies, because n_movetu is given their addresses and the caller's point should stay as it is.
  float px = *x, py = *y;
  int dir = 1;
  n_movetu(&px, &py, D.x.data(), D.y.data(), D.n(), O.x.data(), O.y.data(), O.n(), &dir);
  if (!roll) {
    SLIDE(dir, px, py, D.x.data(), D.y.data(), D.n(), O.x.data(), O.y.data(), O.n());
  } else {
    int err = 0;
    SWING(dir, px, py, D.x.data(), D.y.data(), D.n(), O.x.data(), O.y.data(), O.n(), &err);
    if (err == 1) nest_message(1, 2400);
  }
  if (h.busy_cursor) h.busy_cursor(0);
}

}  // namespace

void SLIDER(float* x, float* y) { drive_along(x, y, 0); }
void ROLL(float* x, float* y) { drive_along(x, y, 1); }

}  // extern "C"
