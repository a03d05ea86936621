// Picking, distances, the nest's margin, the drive step and the plate shift.
#include "ordpick.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "cutlist.h"
#include "module_ids.h"
#include "ordflat.h"
#include "outlines.h"
#include "planekit.h"
#include "prefkit.h"

namespace {

VexoOrder* cur() { return getCurOrder(); }

// An outline from utl_malloc, freed when the holder goes.
struct Outline {
  RealPoint* pts = nullptr;
  int n = 0;
  ~Outline() { utl_free(pts); }
  bool contains(float x, float y) const { return pts && n > 0 && geo_inpoly(x, y, pts, n) != 0; }
};

bool in_placed(int i, int k, float x, float y) {
  Outline o;
  o.n = ord_getpin(i, k, &o.pts);
  return o.contains(x, y);
}

bool in_part(int i, int k, float x, float y) {
  Outline o;
  ord_getpup_pol(i, k, &o.pts, &o.n);
  return o.contains(x, y);
}

// The search of the picks: over the candidates not yet ruled out, the one
// whose centre lies nearest (within its radius) is tested by `inside`; the
// first that holds the point is the answer (its position), -1 when none.
template <class Centre, class Inside>
int nearest_holding(int count, std::vector<int32_t>& out, const std::vector<bool>& skip, Centre centre,
                    Inside inside) {
  for (;;) {
    double best = 1e9;
    int cand = -1;
    for (int i = 0; i < count; ++i) {
      if (out[size_t(i)] || skip[size_t(i)]) continue;
      float cx = 0, cy = 0, r = 0;
      centre(i, cx, cy, r);
      const double d2 = double(cx) * cx + double(cy) * cy;
      if (d2 > double(r) * r) {
        out[size_t(i)] = 1;
        continue;
      }
      if (d2 < best) {
        best = d2;
        cand = i;
      }
    }
    if (cand < 0) return -1;
    if (inside(cand)) return cand;
    out[size_t(cand)] = 1;
  }
}

int pick_placement(int module, float x, float y, int* result, bool dummies) {
  const bool rule_out_driven = result && *result == -1;
  if (result) *result = 0;
  VexoOrder* o = cur();
  const int n = o ? o->getNParts() : 0;
  if (n == 0) return 0;
  if (module == APP_NEST && o->getNheads() >= 2 && y > ord_get_yhedlim()) return 0;
  std::vector<int32_t> out(size_t(n), 0);
  std::vector<bool> skip(size_t(n), false);
  for (int i = 0; i < n && !dummies; ++i) skip[size_t(i)] = ord_if_npart_dummy(i) != 0;
  const int driven = o->getNdrive();
  if (rule_out_driven && driven >= 1 && driven <= n) out[size_t(driven - 1)] = 1;
  auto centre = [&](int i, float& cx, float& cy, float& r) {
    const RealPoint in = o->getNPart(i)->getIn();
    cx = x - in.x;
    cy = y - in.y;
    r = ord_radall(i);
  };
  auto inside = [&](int i) {
    if (i + 1 == driven) return ord_indrv(x, y) != 0;
    if (!in_placed(i, 0, x, y)) return false;
    const int locin = o->getNPart(i)->getLocin();
    if (locin <= 0) return true;  // a group
    const int holes = ord_intpa(locin - 1);
    for (int k = 1; k <= holes; ++k)
      if (in_placed(i, k, x, y)) return false;
    return true;
  };
  const int found = nearest_holding(n, out, skip, centre, inside);
  if (found < 0) return 0;
  if (result) *result = found + 1;
  return found + 1;
}

// Shortest distance to a polyline of points given by at(i).
template <class At>
float shortest(float x, float y, int n, At at, float* fx, float* fy, int* seg, float* t) {
  if (seg) *seg = 0;
  if (t) *t = 0;
  if (n < 2) {
    const RealPoint p = n == 1 ? at(0) : RealPoint{x, y};
    if (fx) *fx = p.x;
    if (fy) *fy = p.y;
    return 10000.0f;
  }
  double best = 1e8;
  RealPoint f = at(0);
  int s = 0;
  double tt = 0;
  auto take = [&](double d2, RealPoint p, int i, double ti) {
    if (d2 < best && best - d2 > 0.0001) {
      best = d2;
      f = p;
      s = i;
      tt = ti;
    }
  };
  int last = -1;
  for (int i = 0; i + 1 < n; ++i) {
    const RealPoint a = at(i), b = at(i + 1);
    const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    if (std::fabs(dx) < 0.01 && std::fabs(dy) < 0.01) continue;
    last = i;
    const double ax = double(x) - a.x, ay = double(y) - a.y;
    take(ax * ax + ay * ay, a, i, 0);
    const double ti = (ay * dy + ax * dx) / (dy * dy + dx * dx);
    if (ti >= -0.0001 && ti <= 1.0001) {
      const RealPoint p{float(a.x + dx * ti), float(a.y + dy * ti)};
      const double px = double(x) - p.x, py = double(y) - p.y;
      take(px * px + py * py, p, i, ti);
    }
  }
  // The end of an open polyline counts as well.
  if (last >= 0) {
    const RealPoint e = at(last + 1);
    const double ex = double(x) - e.x, ey = double(y) - e.y;
    take(ex * ex + ey * ey, e, last, 1);
  }
  if (fx) *fx = f.x;
  if (fy) *fy = f.y;
  if (seg) *seg = s;
  if (t) *t = float(tt);
  return float(std::sqrt(best));
}

float shortest_p(float x, float y, const RealPoint* p, int n, float* fx = nullptr, float* fy = nullptr,
                 int* seg = nullptr, float* t = nullptr) {
  return shortest(x, y, p ? n : 0, [&](int i) { return p[i]; }, fx, fy, seg, t);
}

// The plate outline moved by nothing; the placed outer contour of placement i.
std::vector<RealPoint> plate_outline(const VexoOrder& o) {
  const RealPoint* p = o.getFrame();
  return p ? std::vector<RealPoint>(p, p + o.getNopl()) : std::vector<RealPoint>();
}

void move_placements(VexoOrder& o, float dx, float dy) {
  for (int i = 0; i < o.getNParts(); ++i) {
    NPart* p = o.getNPart(i);
    p->setIn(p->getIn().x + dx, p->getIn().y + dy);
  }
}

// Moves the coordinates of the cutting list (paths, text positions, macro
// and via points; not the start point of the cut, which belongs to the
// plate) and the order's last point.
void move_cut_list(VexoOrder& o, float dx, float dy) {
  const cutl::Reader rd;
  const int n = rd.size();
  RealPoint* recs = cut_get_ct_list();
  if (!recs || n != cut_inq_npct()) return;
  std::vector<RealPoint> in(recs, recs + n), out = in;
  auto move_one = [&](int k) {
    if (k > 0 && k < n && cutl::kind_of(in[size_t(k)]) == cutl::Kind::Point) {
      out[size_t(k)].x = in[size_t(k)].x + dx;
      out[size_t(k)].y = in[size_t(k)].y + dy;
    }
  };
  for (const cutl::Element& e : rd.elements()) {
    if (e.path_begin >= 0 && e.path_end > e.path_begin) {
      const int from = std::max(e.path_begin, 1);
      if (e.path_end > from)
        cut_trtopl(&in[size_t(from)], e.path_end - from, 0, 0, dx, dy, &out[size_t(from)]);
    }
    switch (e.code) {
      case CC_TEXT:
      case CC_VIA:
        move_one(e.begin + 1);
        break;
      case CC_MACRO:
        if (e.complete) move_one(e.begin + 2 + int(e.heads.size()));
        break;
      default:
        break;
    }
  }
  std::memcpy(recs, out.data(), sizeof(RealPoint) * size_t(n));
  const RealPoint lp = o.getLastPoint();
  o.setLastPoint(lp.x + dx, lp.y + dy);
}

// The outline offset inward by d (outward for d < 0), its arcs as points.
std::vector<RealPoint> inward(const RealPoint* outline, int n0, float d) {
  std::vector<float> x(static_cast<size_t>(n0)), y(static_cast<size_t>(n0));
  for (int i = 0; i < n0; ++i) x[size_t(i)] = outline[i].x, y[size_t(i)] = outline[i].y;
  int n = n0;
  geo_double2(x.data(), y.data(), &n);
  std::vector<float> ox, oy;
  int on = 0, err = 0;
  const float dist = std::fabs(d);
  for (int cap = std::max(4 * n + 64, 256);; cap *= 4) {
    ox.assign(size_t(cap), 0.0f);
    oy.assign(size_t(cap), 0.0f);
    on = cap;
    err = 0;
    if (d >= 0)
      TRYIFF(&dist, x.data(), y.data(), &n, ox.data(), oy.data(), &on, &err);
    else
      TRYOFF(&dist, x.data(), y.data(), &n, ox.data(), oy.data(), &on, &err);
    if (err != 1522 || cap > (1 << 22)) break;
  }
  if (err != 0 || on < 3) return {};
  std::vector<RealPoint> pts(static_cast<size_t>(on));
  for (int i = 0; i < on; ++i) pts[size_t(i)] = RealPoint{ox[size_t(i)], oy[size_t(i)]};
  RealPoint* flat = nullptr;
  const int m = geo_ucrtoor_tol(get_UserReal(40), APP_NEST, pts.data(), on, &flat);
  std::vector<RealPoint> r(flat, flat + (flat ? m : 0));
  utl_free(flat);
  return r;
}

}  // namespace

extern "C" {

int ord_pikdn(int module, float x, float y, int* result) { return pick_placement(module, x, y, result, false); }

int ord_pikdn_hole(int module, float x, float y, int* result) {
  return pick_placement(module, x, y, result, true);
}

int ord_pikup(float x, float y, int* result, int* flag) {
  if (result) *result = 0;
  VexoOrder* o = cur();
  const RealPoint* up = get_up();
  const int n = o ? o->getUParts() : 0;
  if (n == 0 || !up) return 0;
  std::vector<int32_t> out(size_t(n), 0);
  std::vector<bool> skip(size_t(n), false);
  for (int i = 0; i < n; ++i) skip[size_t(i)] = ord_if_part_dummy(i) != 0;
  auto centre = [&](int i, float& cx, float& cy, float& r) {
    cx = x - n_xup(i);
    cy = y - n_yup(i);
    r = ord_get_radpa(i);
  };
  auto inside = [&](int i) {
    if (!in_part(i, 0, x, y)) return false;
    const int holes = ord_intpa(i);
    for (int k = 1; k <= holes; ++k)
      if (in_part(i, k, x, y)) return false;
    return true;
  };
  const int found = nearest_holding(n, out, skip, centre, inside);
  if (found < 0) return 0;
  if (result) *result = found + 1;
  if (flag) *flag = 0;
  return found + 1;
}

// Marker and control records of a cut path are not points and are passed over.
float n_parradP(const RealPoint* pts, int n) {
  double best = 0;
  for (int i = 0; pts && i < n; ++i)
    if (cutl::kind_of(pts[i]) == cutl::Kind::Point)
      best = std::max(best, double(pts[i].x) * pts[i].x + double(pts[i].y) * pts[i].y);
  return float(std::sqrt(best));
}

float n_parrad(const float* x, const float* y, int n) {
  float best = 0;
  for (int i = 0; x && y && i < n; ++i) best = std::max(best, float(double(x[i]) * x[i] + double(y[i]) * y[i]));
  return std::sqrt(best);
}

float ord_shorts(float x, float y, const float* px, const float* py, int n, float* fx, float* fy, int* seg,
                 float* t) {
  return shortest(x, y, px && py ? n : 0, [&](int i) { return RealPoint{px[i], py[i]}; }, fx, fy, seg, t);
}

float ord_minmar(int mode) {
  VexoOrder* o = cur();
  if (!o) return 0.0f;
  const float ploff = o->getPloff();
  if (o->getNParts() == 0) return ploff;
  const std::vector<RealPoint> plate = plate_outline(*o);
  float best = 1e9f;
  for (int i = 0; i < o->getNParts(); ++i) {
    Outline placed;
    placed.n = ord_getpin(i, 0, &placed.pts);
    for (int j = 0; j + 1 < placed.n; ++j)
      best = std::min(best, shortest_p(placed.pts[j].x, placed.pts[j].y, plate.data(), int(plate.size())));
    if (mode > 5)
      for (size_t j = 0; j + 1 < plate.size(); ++j)
        best = std::min(best, shortest_p(plate[j].x, plate[j].y, placed.pts, placed.n));
  }
  return std::min(best, ploff);
}

int ord_movetu(float eps, float* x, float* y, const float* ax, const float* ay, int an, const float* bx,
               const float* by, int bn) {
  VexoOrder* o = cur();
  if (!x || !y || !bx || !by || bn < 2) return 1;
  std::vector<RealPoint> b(static_cast<size_t>(bn));
  for (int i = 0; i < bn; ++i) b[size_t(i)] = RealPoint{bx[i], by[i]};
  const bool inside = geo_inpoly(*x, *y, b.data(), bn) != 0;
  const int inpdrv = o ? o->getInpdrv() : 0;
  const int nsolid = o ? o->getNsolid() : 0;
  const bool through = (inside && inpdrv <= 0 && nsolid != 0) || (!inside && (inpdrv > 0 || nsolid == 0));
  float fx = 0, fy = 0, t = 0;
  int s = 0;
  float d = ord_shorts(*x, *y, bx, by, bn, &fx, &fy, &s, &t);
  const int s1 = s + 1;
  if (d < 0.01f) d = 0.01f;
  const float px = *x, py = *y;
  if (through) {
    *x = fx + 0.0025f * (fx - px) / d;
    *y = fy + 0.0025f * (fy - py) / d;
  } else if (eps > d) {
    *x = fx + 0.0025f * (px - fx) / d;
    *y = fy + 0.0025f * (py - fy) / d;
  }
  const int c = o ? o->getIsegs() : 0;
  const float u = o ? o->getUsegs() : 0.0f;
  if (c == s1) {
    if (d < 3 * eps) return t < u ? -1 : 1;
    float gx = *x, gy = *y;
    ord_shorts(*x, *y, ax, ay, ax && ay ? an : 0, &gx, &gy, nullptr, nullptr);
    const float cx = bx[c - 1] + u * (bx[c] - bx[c - 1]);
    const float cy = by[c - 1] + u * (by[c] - by[c - 1]);
    return (gx - cx) * (fy - cy) - (gy - cy) * (fx - cx) < 0 ? -1 : 1;
  }
  // Which of the two positions comes first along B, and how far apart.
  int state = 0;
  double arc = 0, total = 0;
  for (int k = 1; k < bn; ++k) {
    const double L = std::hypot(double(bx[k]) - bx[k - 1], double(by[k]) - by[k - 1]);
    total += L;
    const bool contact = k == c, nearest = k == s1;
    if (state == 0) {
      if (contact) {
        state = 1;
        arc = (1 - u) * L;
      } else if (nearest) {
        state = 2;
        arc = (1 - t) * L;
      }
    } else if (state > 0) {
      if (state == 2 && contact) {
        state = -2;
        arc += u * L;
      } else if (state == 1 && nearest) {
        state = -1;
        arc += t * L;
      } else {
        arc += L;
      }
    }
  }
  if ((arc < total / 2 && state == -2) || (arc >= total / 2 && state == -1)) return -1;
  return 1;
}

void shift_plate(float dx, float dy, const RealPoint* outline, int n, int* ok) {
  if (ok) *ok = 0;
  VexoOrder* o = cur();
  if (!o || !outline || n < 3) return;
  move_placements(*o, -dx, -dy);
  const float margin = ord_minmar(n) - 0.1f;
  const std::vector<RealPoint> inner = inward(outline, n, margin);
  bool fits = !inner.empty();
  for (int i = 0; fits && i < o->getNParts(); ++i) {
    const RealPoint in = o->getNPart(i)->getIn();
    Outline placed;
    placed.n = ord_getpin(i, 0, &placed.pts);
    fits = geo_inpoly(in.x, in.y, inner.data(), int(inner.size())) != 0 &&
           (placed.n == 0 || geo_touchP(placed.pts, placed.n, inner.data(), int(inner.size())) == -1);
  }
  if (!fits) {
    move_placements(*o, dx, dy);
    return;
  }
  move_cut_list(*o, -dx, -dy);
  if (ok) *ok = 1;
}

}  // extern "C"
