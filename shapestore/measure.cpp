// Read-only questions about the curves of the current geometry: lengths,
// points along them, snaps, dimension data, division for text, and picking.
#include <algorithm>
#include <cmath>
#include <vector>

#include "corekit.h"
#include "curves_internal.h"
#include "planekit.h"

namespace {

double dist(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// Kind of a curve item (line, arc, polyline with its points), else 0. The
// kind arguments of the flat functions are the callers'; the item decides.
int kind_of(int i) { return cv::shape_kind(i); }

// Swept angle of arc item i (2π for a full circle).
double arc_sweep(const float* p) {
  // A 0 in p[1] marks a full circle; otherwise its sign gives the direction of travel. p[0] is the
  // radius, p[2] and p[3] the centre, p[4] and p[5] the start, p[6] and p[7] the end.
  if (p[1] == 0.0f) return cv::kTwoPi;
  return geo_angle(int(p[1]), p[2], p[3], p[4], p[5], p[6], p[7]);
}

// Parameter of the foot of (x, y) on curve i.
float pick_parameter(int i, float x, float y, float tol) {
  float fx, fy, t = 0;
  int hit;
  n_xptcu(x, y, i, tol, &fx, &fy, &t, &hit);
  return t;
}

// The sorted cut parameters of curve i with all items.
std::vector<float> cut_parameters(int i, float tol, std::vector<float>* xs = nullptr,
                                  std::vector<float>* ys = nullptr) {
  float *x = nullptr, *y = nullptr, *t = nullptr;
  int *k = nullptr, *it = nullptr, n = 0;
  // The five arrays handed back belong to this function: what is wanted is copied into vectors
  // first, then all five are freed. With n left at 0 the vectors are empty.
  n_cucuts_t(i, 0, npgeo(), n_inq_intgm(i), &x, &y, &t, &k, &it, &n, tol);
  std::vector<float> r(t, t + n);
  if (xs) xs->assign(x, x + n);
  if (ys) ys->assign(y, y + n);
  utl_free(x);
  utl_free(y);
  utl_free(t);
  utl_free(k);
  utl_free(it);
  return r;
}

// The point at the given distance along curve i from the cut or end nearest
// to the pick, as a fraction `step` of its length.
int along_from_cut(int i, float step, float px, float py, float tol, float* x, float* y, float* t) {
  // The step goes from the reference towards the pick. A result of 1 means there is no such point
  // on the curve, and x, y and t are then untouched.
  float tp = pick_parameter(i, px, py, tol);
  std::vector<float> cuts = cut_parameters(i, tol);
  float u;
  if (cv::is_full_circle(i)) {
    if (cuts.empty() || n_circlu(tp, cuts.data(), int(cuts.size()), step, &u) != 0) return 1;
  } else {
    // Both ends stand in as cuts, so ref always exists. With a cut at 0.3 and a step of 0.05, a
    // pick at 0.4 gives 0.35 and a pick at 0.2 gives 0.25.
    cuts.push_back(0);
    cuts.push_back(1);
    float ref = cuts[0];
    for (float c : cuts)
      if (std::fabs(c - tp) < std::fabs(ref - tp)) ref = c;
    if (tp < ref) {
      u = ref - step;
      if (u < 0) return 1;
    } else {
      u = ref + step;
      // Written as a negation so that a NaN is refused along with 1 and above.
      if (!(u < 1)) return 1;
    }
  }
  n_curuxy(i, kind_of(i), u, x, y);
  if (t) *t = u;
  return 0;
}

// With flag 0 the caller gets only its return code; nothing is shown either when c_get_mess
// returns a negative value.
void show_no_angle(int flag) {
  if (!flag) return;
  wchar16 text[64] = {};
  if (c_get_mess(1077, 64, text) < 0) return;
  text[20] = 0;  // at most 20 characters
  cd_message_t(0, text);
}

// The dimension arc about (cx, cy) between two rays: its radius and ends.
void dimension_arc(double cx, double cy, double ux, double uy, double vx, double vy, double r, float* sx,
                   float* sy, float* ex, float* ey, float* radius) {
  // (ux, uy) and (vx, vy) must be unit vectors, or the ends would not lie at the radius: about (0,
  // 0) with r 5 the ray (0.6, 0.8) ends at (3, 4).
  if (sx) *sx = float(cx + ux * r);
  if (sy) *sy = float(cy + uy * r);
  if (ex) *ex = float(cx + vx * r);
  if (ey) *ey = float(cy + vy * r);
  if (radius) *radius = float(r);
}

// Null outputs are passed over, so callers of the measuring functions can ask for the distance
// alone.
void put2(float* x1, float* y1, float* x2, float* y2, double a, double b, double c, double d) {
  if (x1) *x1 = float(a);
  if (y1) *y1 = float(b);
  if (x2) *x2 = float(c);
  if (y2) *y2 = float(d);
}

// Plain points of a marker list (markers, radii and centres left out).
std::vector<std::pair<float, float>> vertices(int i) {
  std::vector<std::pair<float, float>> v;
  GEOITEM* it = n_get_geoitem(i);
  std::vector<cv::Elem> es = cv::elements(it->pts, it->npts);
  // A list without elements may still hold a lone point, which is then the only vertex.
  if (es.empty()) {
    if (it->npts >= 1) v.push_back({it->pts[0], it->pts[1]});
    return v;
  }
  // The start of the first element and then the end of each: n elements give n + 1 vertices.
  v.push_back({float(es[0].x0), float(es[0].y0)});
  for (const cv::Elem& e : es) v.push_back({float(e.x1), float(e.y1)});
  return v;
}

// Gap between two curves with kind(a) <= kind(b); 1 when they meet.
int gap(int a, int b, float* d, float* x1, float* y1, float* x2, float* y2) {
  // In each case below the first output point lies on a and the second on b, and arcs are measured
  // as the whole circles they lie on. d is written only when the result is 0. Kinds passed in the
  // wrong order fall through to the final 1.
  GEOITEM* A = n_get_geoitem(a);
  GEOITEM* B = n_get_geoitem(b);
  int ka = kind_of(a), kb = kind_of(b);
  float tol = cv::cross_tolerance();
  if (ka == GK_LINE && kb == GK_LINE) {
    float fx, fy, gx, gy, t;
    double d1 = geo_dsptln(A->p1x, A->p1y, B->p1x, B->p1y, B->p2x, B->p2y, &fx, &fy, &t);
    double d2 = geo_dsptln(B->p1x, B->p1y, A->p1x, A->p1y, A->p2x, A->p2y, &gx, &gy, &t);
    // The distance is taken from the start of each line to the other one; when the two differ by
    // more than 0.01 the lines do not count as parallel and no gap is reported.
    if (std::fabs(d1 - d2) > 0.01) return 1;
    *d = float(d1);
    put2(x1, y1, x2, y2, A->p1x, A->p1y, fx, fy);
    return 0;
  }
  if (ka == GK_LINE && kb == GK_ARC) {
    const float* q = B->pts;
    float fx, fy, t;
    double h = geo_dsptln(q[2], q[3], A->p1x, A->p1y, A->p2x, A->p2y, &fx, &fy, &t);
    if (h <= q[0]) return 1;
    *d = float(h - q[0]);
    // k shortens the way from the centre to the foot down to the radius: with the centre 8 from
    // the line and a radius of 5 the gap is 3 and k is 0.625, so the second point lies 5 from the
    // centre.
    double k = q[0] / h;
    put2(x1, y1, x2, y2, fx, fy, q[2] + (fx - q[2]) * k, q[3] + (fy - q[3]) * k);
    return 0;
  }
  if (ka == GK_LINE && kb == GK_STRING) {
    // Crossing has to be ruled out first, because vertex distances do not show it: a line through
    // the middle of a segment can be far from both of its ends.
    if (cv::items_cross(a, b, tol)) return 1;
    double best = 1e30;
    for (auto [vx, vy] : vertices(b)) {
      float fx, fy, t;
      double h = geo_dsptln(vx, vy, A->p1x, A->p1y, A->p2x, A->p2y, &fx, &fy, &t);
      if (h < best) {
        best = h;
        put2(x1, y1, x2, y2, fx, fy, vx, vy);
      }
    }
    *d = float(best);
    return 0;
  }
  if (ka == GK_ARC && kb == GK_ARC) {
    const float *p = A->pts, *q = B->pts;
    double c = dist(p[2], p[3], q[2], q[3]);
    if (c < 0.01) {
      double g = std::fabs(double(p[0]) - q[0]);
      if (g < 0.01) return 1;
      // Around a common centre the gap is the same everywhere, so it is shown on the ray through
      // the start of a, or along (1, 0) if that start coincides with the centre.
      double ux = p[4] - p[2], uy = p[5] - p[3], l = std::hypot(ux, uy);
      ux = l > 0 ? ux / l : 1;
      uy = l > 0 ? uy / l : 0;
      *d = float(g);
      put2(x1, y1, x2, y2, p[2] + ux * p[0], p[3] + uy * p[0], p[2] + ux * q[0], p[3] + uy * q[0]);
      return 0;
    }
    double ux = (q[2] - p[2]) / c, uy = (q[3] - p[3]) / c;
    // Circles apart: centres 10 apart with radii 3 and 4 leave a gap of 3.
    if (c > double(p[0]) + q[0]) {
      *d = float(c - p[0] - q[0]);
      put2(x1, y1, x2, y2, p[2] + ux * p[0], p[3] + uy * p[0], q[2] - ux * q[0], q[3] - uy * q[0]);
      return 0;
    }
    double big = std::max(p[0], q[0]), small = std::min(p[0], q[0]);
    // One circle inside the other: radii 10 and 2 with centres 5 apart leave 10 - 5 - 2 = 3.
    // Circles that are neither apart nor nested touch or cross, and end in the 1 below.
    if (c < big - small) {
      *d = float(big - c - small);
      // Along the line from the larger centre through the smaller one.
      bool a_big = p[0] >= q[0];
      const float* L = a_big ? p : q;
      const float* S = a_big ? q : p;
      double vx = (S[2] - L[2]) / c, vy = (S[3] - L[3]) / c;
      double bx = L[2] + vx * L[0], by = L[3] + vy * L[0], sx = S[2] + vx * S[0], sy = S[3] + vy * S[0];
      // The points were worked out as larger and smaller circle; this puts the one on a first
      // again.
      if (a_big)
        put2(x1, y1, x2, y2, bx, by, sx, sy);
      else
        put2(x1, y1, x2, y2, sx, sy, bx, by);
      return 0;
    }
    return 1;
  }
  if (ka == GK_ARC && kb == GK_STRING) {
    const float* q = A->pts;
    std::vector<float> xs, ys;
    cv::as_arrays(b, xs, ys);
    float fx, fy, t;
    int k, out;
    double h = geo_disstr(q[2], q[3], xs.data(), ys.data(), int(xs.size()), 1e9f, &fx, &fy, &t, &k, &out);
    if (h <= q[0]) return 1;
    *d = float(h - q[0]);
    // s pulls the first point back from the foot on the polyline to the circle, as k does for a
    // line and an arc.
    double s = q[0] / h;
    put2(x1, y1, x2, y2, q[2] + (fx - q[2]) * s, q[3] + (fy - q[3]) * s, fx, fy);
    return 0;
  }
  if (ka == GK_STRING && kb == GK_STRING) {
    std::vector<float> xb, yb;
    cv::as_arrays(b, xb, yb);
    if (cv::items_cross(a, b, tol)) return 1;
    double best = 1e30;
    for (auto [vx, vy] : vertices(a)) {
      float fx, fy, t;
      int k, out;
      double h = geo_disstr(vx, vy, xb.data(), yb.data(), int(xb.size()), 1e9f, &fx, &fy, &t, &k, &out);
      if (h < best) {
        best = h;
        put2(x1, y1, x2, y2, vx, vy, fx, fy);
      }
    }
    *d = float(best);
    return 0;
  }
  return 1;
}

// Shared walk of the curve pickers: the nearest live line, arc or polyline
// whose foot lies on it within tol, with the kind filter of pick_curve_1
// when `filter` is set, the second point on the same item with mode 1 and
// the foot of a third point on a polyline when `third` is set.
int pick_curve(float x, float y, float x2, float y2, int mode, const float* third, bool filter, int* item, int* kind,
               float* fx, float* fy, float* t, float tol) {
  // kind is read as well as written: with filter set its incoming value decides which items count,
  // and a null kind stands for 0.
  int best = -1, k = kind ? *kind : 0;
  double bd = 0;
  float bx = 0, by = 0, bt = 0;
  for (int i = 0; i < npgeo(); ++i) {
    if (!cv::curve_kind(i)) continue;
    int ki = n_inq_intgm(i);
    if (filter) {
      // The arc kind admits arcs alone, the line kind admits lines and polylines, and any other
      // value admits polylines alone.
      bool counts = ki == GK_ARC ? k == GK_ARC : ki == GK_LINE ? k == GK_LINE : k != GK_ARC;
      if (!counts) continue;
    }
    float px, py, pt;
    int out = 0;
    double d = cv::nearest(i, x, y, tol, &px, &py, &pt, &out);
    if (out || d > tol) continue;
    // Mode 1 demands that the second point lie on this same item too, which settles the choice
    // between curves that share the first point.
    if (mode == 1) {
      int out2 = 0;
      if (cv::nearest(i, x2, y2, tol, nullptr, nullptr, nullptr, &out2) > tol || out2) continue;
    }
    // The strict comparison keeps the lowest index among equally near items.
    if (best < 0 || d < bd) {
      best = i;
      bd = d;
      // The third point replaces only the reported foot and parameter; the ranking still rests on
      // the distance of the first point.
      if (third && ki == GK_STRING) cv::nearest(i, third[0], third[1], tol, &px, &py, &pt, &out);
      bx = px;
      by = py;
      bt = pt;
      // Taking on the kind of the best item so far changes the filter for the items after it:
      // behind a polyline, lines no longer count, while behind a line, polylines still do.
      if (filter) k = ki;
    }
  }
  if (item) *item = best;
  if (best < 0) return 1;
  if (kind) *kind = n_inq_intgm(best);
  if (fx) *fx = bx;
  if (fy) *fy = by;
  if (t) *t = bt;
  return 0;
}

}  // namespace

extern "C" {

// ================================================================ length and position

double n_curlen(int i, int kind) {
  (void)kind;
  // The item itself selects the formula. An arc is radius times sweep, so radius 10 over a quarter
  // turn gives about 15.7. Anything that is no curve gives 0, which EquPoints and CurveDiv take as
  // a refusal.
  GEOITEM* it = n_get_geoitem(i);
  switch (kind_of(i)) {
    case GK_LINE: return dist(it->p1x, it->p1y, it->p2x, it->p2y);
    case GK_ARC: return std::fabs(it->pts[0]) * arc_sweep(it->pts);
    case GK_STRING: return geo_lenst_p(it->pts, it->npts);
    default: return 0;
  }
}

void n_curuxy(int i, int kind, float t, float* x, float* y) {
  (void)kind;
  GEOITEM* it = n_get_geoitem(i);
  float px = 0, py = 0;
  switch (kind_of(i)) {
    case GK_LINE:
      px = float(it->p1x + (double(it->p2x) - it->p1x) * t);
      py = float(it->p1y + (double(it->p2y) - it->p1y) * t);
      break;
    case GK_ARC: {
      const float* p = it->pts;
      geo_xyarc(p[0], int(p[1]), p[2], p[3], p[4], p[5], p[6], p[7], t, &px, &py);
      break;
    }
    case GK_STRING: {
      double L = geo_lenst_p(it->pts, it->npts);
      float sx, sy, ex, ey;
      cv::ends(i, &sx, &sy, &ex, &ey);
      // Within 0.01 of length from either end the stored end itself is returned, so rounding
      // cannot put the point just beside it: with length 50, t up to 0.0002 gives the start. A
      // length of 0 sets snap to 1 and avoids the division.
      double snap = L > 0 ? 0.01 / L : 1;
      if (t <= snap) {
        px = sx, py = sy;
      } else if (std::fabs(t - 1.0) <= snap) {
        px = ex, py = ey;
      } else {
        geo_divst(it->pts, it->npts, t, &px, &py);
      }
      break;
    }
    default:
      return;
  }
  if (x) *x = px;
  if (y) *y = py;
}

// Places points at q / count for q from 1 to the whole part of count: 4 gives 0.25, 0.5, 0.75 and
// 1, while 2.5 gives 0.4 and 0.8. Below 2 nothing is placed. x and y need room for one point more
// than the whole part, for the start of a circle.
int n_equdis(int i, int kind, float count, float* x, float* y, int* n) {
  if (n) *n = 0;
  int m = int(std::floor(count));
  if (m < 2 || !kind_of(i) || !x || !y) return 0;
  int k = 0;
  for (int q = 1; q <= m; ++q, ++k) n_curuxy(i, kind, float(q / double(count)), &x[k], &y[k]);
  // A full circle also gets its start, unless the last point is that start.
  if (cv::is_full_circle(i) && double(m) != double(count)) {
    x[k] = n_get_geoitem(i)->pts[4];
    y[k] = n_get_geoitem(i)->pts[5];
    ++k;
  }
  if (n) *n = k;
  return k;
}

// Divides what lies between the margins start and end, both given as lengths: length 100, margins
// 10 and 20 and 2 parts give points at 10, 45 and 80. A margin of 0 adds no point, and a full
// circle gets its start as the last one, so x and y need room for parts + 2.
int EquPoints(int i, int parts, float* x, float* y, int* n, float start, float end) {
  if (n) *n = 0;
  if (n_npgeo_a() == 0 || !kind_of(i) || parts < 1 || !x || !y) return 0;
  int kind = kind_of(i);
  double L = n_curlen(i, kind), span = L - start - end;
  // Margins that use up the length leave nothing to divide; the negated tests refuse a NaN as
  // well.
  if (!(L > 0) || !(span > 0)) return 0;
  int k = 0;
  auto at = [&](double s) {
    n_curuxy(i, kind, float(s / L), &x[k], &y[k]);
    ++k;
  };
  if (start > 0) at(start);
  for (int q = 1; q < parts; ++q) at(start + span * q / parts);
  if (end > 0) at(L - end);
  if (cv::is_full_circle(i)) {
    x[k] = n_get_geoitem(i)->pts[4];
    y[k] = n_get_geoitem(i)->pts[5];
    ++k;
  }
  if (n) *n = k;
  return k;
}

// ================================================================ reference points

int n_endcu_1(int i, int kind, float x, float y, float* ex, float* ey, float tolerance) {
  (void)kind;
  float sx, sy, fx, fy;
  if (!kind_of(i) || !cv::ends(i, &sx, &sy, &fx, &fy)) return 1;
  // The end is chosen by parameter, not by straight distance, so on a strongly bent curve it can
  // be the one farther from the pick.
  bool end = pick_parameter(i, x, y, tolerance) >= 0.5f;
  if (ex) *ex = end ? fx : sx;
  if (ey) *ey = end ? fy : sy;
  return 0;
}

int n_nearno_1(int i, int kind, float x, float y, float* nx, float* ny, float tolerance) {
  // Other kinds have no inner nodes, so n_endcu_1 answers for them; it also returns 1 for an item
  // that is no curve.
  if (kind_of(i) != GK_STRING) return n_endcu_1(i, kind, x, y, nx, ny, tolerance);
  GEOITEM* it = n_get_geoitem(i);
  float fx, fy, t = 0;
  int out = 0;
  cv::nearest(i, x, y, tolerance, &fx, &fy, &t, &out);
  int seg = -1;
  float u = 0, gx, gy;
  // The foot is located again in the raw point list to learn which segment holds it; u of 0.5 or
  // more then selects the end of that segment, less its start.
  geo_closst(it->pts, it->npts, fx, fy, &seg, &u, &gx, &gy);
  for (const cv::Elem& e : cv::elements(it->pts, it->npts)) {
    if (e.first != seg) continue;
    if (nx) *nx = float(u >= 0.5f ? e.x1 : e.x0);
    if (ny) *ny = float(u >= 0.5f ? e.y1 : e.y0);
    return 0;
  }
  // Reached when no element begins at the segment found: the first point of the list is the answer
  // then.
  if (nx) *nx = it->pts[0];
  if (ny) *ny = it->pts[1];
  return 0;
}

int n_midcu(int i, int kind, float* x, float* y) {
  (void)kind;
  GEOITEM* it = n_get_geoitem(i);
  float px, py;
  switch (kind_of(i)) {
    case GK_LINE:
      px = float((double(it->p1x) + it->p2x) / 2);
      py = float((double(it->p1y) + it->p2y) / 2);
      break;
    case GK_ARC: {
      const float* p = it->pts;
      if (p[1] == 0.0f) {
        // The middle of a full circle lies opposite its start: centre (5, 5) and start (8, 5) give
        // (2, 5).
        px = 2 * p[2] - p[4];
        py = 2 * p[3] - p[5];
      } else {
        geo_xyarc(p[0], int(p[1]), p[2], p[3], p[4], p[5], p[6], p[7], 0.5f, &px, &py);
      }
      break;
    }
    case GK_STRING:
      geo_divst(it->pts, it->npts, 0.5f, &px, &py);
      break;
    default:
      return 1;
  }
  if (x) *x = px;
  if (y) *y = py;
  return 0;
}

int n_center(int i, float* cx, float* cy) {
  if (kind_of(i) != GK_ARC) return 1;
  const float* p = n_get_geoitem(i)->pts;
  if (cx) *cx = p[2];
  if (cy) *cy = p[3];
  return 0;
}

int n_nearcu_1(int i, int kind, float x, float y, float* fx, float* fy, float tolerance) {
  (void)kind;
  if (!kind_of(i)) return 1;
  float t;
  int hit;
  // The hit value is not passed on, so a result of 0 says only that item i is a curve, not that
  // the point lies within tolerance.
  n_xptcu(x, y, i, tolerance, fx, fy, &t, &hit);
  return 0;
}

int n_lenode_1(float tolerance, float x, float y, float* px, float* py, int* error) {
  // error is read before it is written: 2 on entry suppresses the message for a miss. The outcome
  // overwrites it, so the caller has to set 2 again before each call.
  int quiet = error && *error == 2;
  int i = -1, kind = 0;
  float fx, fy, t;
  if (n_pickcu(x, y, tolerance, &i, &kind, &fx, &fy, &t) != 0) {
    if (!quiet) cdf_message_movable(1, 99600);
    if (error) *error = 1;
    return 1;
  }
  if (error) *error = 0;
  float bx = fx, by = fy;
  if (kind != GK_POINT) {
    std::vector<float> cx, cy;
    std::vector<float> cuts = cut_parameters(i, tolerance, &cx, &cy);
    if (cv::is_full_circle(i)) {
      if (cuts.empty()) {
        // A circle without cuts offers its start and the other three quarter points instead.
        for (float q : {0.0f, 0.25f, 0.5f, 0.75f}) {
          float qx, qy;
          n_curuxy(i, kind, q, &qx, &qy);
          cx.push_back(qx);
          cy.push_back(qy);
        }
      }
      // Candidates are compared by distance in the plane, because on a closed circle 0.98 and 0.02
      // are neighbours although the parameters differ by 0.96.
      double bd = 1e30;
      for (size_t k = 0; k < cx.size(); ++k)
        if (dist(cx[k], cy[k], fx, fy) < bd) {
          bd = dist(cx[k], cy[k], fx, fy);
          bx = cx[k];
          by = cy[k];
        }
    } else {
      float sx, sy, ex, ey;
      cv::ends(i, &sx, &sy, &ex, &ey);
      // The end on the side of t is the first choice, and a cut replaces it only when strictly
      // closer in parameter: with t 0.4 a cut at 0.3 wins, being 0.1 away instead of 0.4.
      float bt = t >= 0.5f ? 1.0f : 0.0f;
      bx = t >= 0.5f ? ex : sx;
      by = t >= 0.5f ? ey : sy;
      for (size_t k = 0; k < cuts.size(); ++k)
        if (std::fabs(cuts[k] - t) < std::fabs(bt - t)) {
          bt = cuts[k];
          bx = cx[k];
          by = cy[k];
        }
    }
  }
  if (px) *px = bx;
  if (py) *py = by;
  return 0;
}

// Turns the distance into a fraction of the length for along_from_cut: 20 on a curve of length 80
// is a step of 0.25. error is set to 1 at the outset, so each early return reports failure.
int n_atdist_1(int i, int kind, float distance, float px, float py, float tolerance, float* x, float* y, float* t,
               int* error) {
  (void)kind;
  if (error) *error = 1;
  if (distance == 0 || !kind_of(i)) return 1;
  double L = n_curlen(i, kind_of(i));
  if (!(L > distance)) return 1;
  if (along_from_cut(i, float(distance / L), px, py, tolerance, x, y, t) != 0) return 1;
  if (error) *error = 0;
  return 0;
}

// Works like n_atdist_1 with the angle, in radians, as a fraction of the sweep: pi/8 on a quarter
// circle is a step of 0.25.
int n_atangl_1(int i, float angle, float px, float py, float tolerance, float* x, float* y, float* t, int* error) {
  if (error) *error = 1;
  if (kind_of(i) != GK_ARC || angle == 0) return 1;
  double S = arc_sweep(n_get_geoitem(i)->pts);
  if (!(angle < S)) return 1;
  if (along_from_cut(i, float(angle / S), px, py, tolerance, x, y, t) != 0) return 1;
  if (error) *error = 0;
  return 0;
}

// Finds the cut nearest to the pick round the circle and steps from it towards the pick. With cuts
// 0.1 and 0.5, pick 0.95 and step 0.2 the signed distances are -0.15 and 0.45, so the step goes
// back from 0.1 to -0.1, which becomes 0.9.
int n_circlu(float pick, const float* cuts, int n, float step, float* t) {
  if (!cuts || n <= 0) return 1;
  auto round = [](double d) {  // signed distance taken round the closure, in [-0.5, 0.5)
    d = std::fmod(d, 1.0);
    if (d < -0.5) d += 1;
    if (d >= 0.5) d -= 1;
    return d;
  };
  int best = 0;
  for (int k = 1; k < n; ++k)
    if (std::fabs(round(pick - cuts[k])) < std::fabs(round(pick - cuts[best]))) best = k;
  double u = cuts[best] + (round(pick - cuts[best]) >= 0 ? step : -step);
  u = std::fmod(u, 1.0);
  // fmod keeps the sign of its operand, so a negative result still has to be moved up into the
  // range from 0 to 1.
  if (u < 0) u += 1;
  if (t) *t = float(u);
  return 0;
}

// ================================================================ measurements

int n_verpt(float x, float y, float* px, float* py, int* done) {
  if (px) *px = x;
  if (py) *py = y;
  if (done) *done = 1;
  return 0;
}

double n_veptpt(float x1, float y1, float x2, float y2, float* ox1, float* oy1, float* ox2, float* oy2, int* done) {
  put2(ox1, oy1, ox2, oy2, x1, y1, x2, y2);
  if (done) *done = 1;
  return dist(x1, y1, x2, y2);
}

double n_veptcu(float x, float y, int i, int kind, int* done, float* px, float* py, float* fx, float* fy) {
  (void)kind;
  if (done) *done = 0;
  GEOITEM* it = n_get_geoitem(i);
  float gx = 0, gy = 0, t;
  switch (kind_of(i)) {
    case GK_LINE:
      geo_dsptln(x, y, it->p1x, it->p1y, it->p2x, it->p2y, &gx, &gy, &t);
      break;
    case GK_ARC: {
      const float* p = it->pts;
      double d = dist(x, y, p[2], p[3]);
      // At the centre there is no direction to project along and d may be 0, so the start is used;
      // this test must stay ahead of the divisions by d.
      if (std::fabs(x - p[2]) < 0.01f && std::fabs(y - p[3]) < 0.01f) {
        gx = p[4], gy = p[5];
        break;
      }
      float u = geo_uarc(p[0], int(p[1]), p[2], p[3], p[4], p[5], p[6], p[7], x, y);
      // Within the arc the foot is the radial projection: centre (0, 0), radius 5 and point (6, 8)
      // give (3, 4) at distance 5. Beyond the arc the nearer end takes its place.
      if (u > 0 && u < 1) {
        gx = float(p[2] + (x - p[2]) * p[0] / d);
        gy = float(p[3] + (y - p[3]) * p[0] / d);
      } else {
        bool start = dist(x, y, p[4], p[5]) <= dist(x, y, p[6], p[7]);
        gx = start ? p[4] : p[6];
        gy = start ? p[5] : p[7];
      }
      break;
    }
    case GK_STRING: {
      int k, out;
      geo_disstr_p(x, y, it->pts, it->npts, 1000000.0f, &gx, &gy, &t, &k, &out);
      break;
    }
    default:
      return 0;
  }
  put2(px, py, fx, fy, x, y, gx, gy);
  if (done) *done = 1;
  return dist(x, y, gx, gy);
}

int n_vecucu(int i, int ki, int j, int kj, float* distance, float* x1, float* y1, float* x2, float* y2, int* done) {
  (void)ki;
  (void)kj;
  if (done) *done = 0;
  if (!kind_of(i) || !kind_of(j)) return 1;
  float d = 0;
  // gap wants the lower kind first, so the items may be swapped; x1, y1 then lies on j and x2, y2
  // on i.
  int r = kind_of(j) < kind_of(i) ? gap(j, i, &d, x1, y1, x2, y2) : gap(i, j, &d, x1, y1, x2, y2);
  if (r != 0) return 1;
  if (distance) *distance = d;
  if (done) *done = 1;
  return 0;
}

// Returns the radius, with the centre as first point and the point of the circle towards (x, y) as
// second. Within 0.01 of the centre there is no direction, so the start of the arc is used.
double n_verad(int i, float x, float y, int* done, float* cx, float* cy, float* px, float* py) {
  if (done) *done = 0;
  if (kind_of(i) != GK_ARC) return 0;
  const float* p = n_get_geoitem(i)->pts;
  double d = dist(x, y, p[2], p[3]);
  double qx = p[4], qy = p[5];
  if (d >= 0.01) {
    qx = p[2] + (x - p[2]) * p[0] / d;
    qy = p[3] + (y - p[3]) * p[0] / d;
  }
  put2(cx, cy, px, py, p[2], p[3], qx, qy);
  if (done) *done = 1;
  return p[0];
}

int n_ang3pt(float x1, float y1, float x2, float y2, float x3, float y3, int flag, float* angle, float* sx, float* sy,
             float* ex, float* ey, float* radius) {
  double l1 = dist(x2, y2, x1, y1), l2 = dist(x2, y2, x3, y3);
  // Point 2 is the vertex. The sign of this cross product selects the turning direction given to
  // m_angle: (1, 0), (0, 0), (0, 1) yields 1 and so direction 1.
  double cr = (double(x1) - x2) * (double(y3) - y2) - (double(y1) - y2) * (double(x3) - x2);
  double a = l1 < 0.01 || l2 < 0.01 ? 0 : m_angle(cr >= 0 ? 1 : -1, x2, y2, x1, y1, x3, y3);
  // The divisions by l1 and l2 below rely on this return for short legs.
  if (l1 < 0.01 || l2 < 0.01 || a < 0.001) {
    show_no_angle(flag);
    return 1;
  }
  if (angle) *angle = float(a);
  dimension_arc(x2, y2, (x1 - x2) / l1, (y1 - y2) / l1, (x3 - x2) / l2, (y3 - y2) / l2, std::min(l1, l2) / 2, sx, sy,
                ex, ey, radius);
  return 0;
}

int n_anglns(int i, int j, float px1, float py1, float px2, float py2, int flag, float* angle, float* cx, float* cy,
             float* sx, float* sy, float* ex, float* ey, float* radius) {
  if (angle) *angle = 0;
  GEOITEM* A = n_get_geoitem(i);
  GEOITEM* B = n_get_geoitem(j);
  if (!A || !B || A->intgm != GK_LINE || B->intgm != GK_LINE) return 1;
  double ux = double(A->p2x) - A->p1x, uy = double(A->p2y) - A->p1y, lu = std::hypot(ux, uy);
  double vx = double(B->p2x) - B->p1x, vy = double(B->p2y) - B->p1y, lv = std::hypot(vx, vy);
  // The quotient is the sine of the angle between the lines; below 0.001 they count as parallel,
  // with no usable crossing. The length tests stand first so that nothing is divided by 0.
  if (lu <= 0 || lv <= 0 || std::fabs((ux * vy - uy * vx) / (lu * lv)) < 0.001) {
    show_no_angle(flag);
    return 1;
  }
  ux /= lu, uy /= lu, vx /= lv, vy /= lv;
  float qx, qy;
  geo_linex(0, A->p1x, A->p1y, A->p2x, A->p2y, B->p1x, B->p1y, B->p2x, B->p2y, &qx, &qy);
  // Each ray leaves the crossing towards the side of its pick.
  double a1 = (px1 - qx) * ux + (py1 - qy) * uy, a2 = (px2 - qx) * vx + (py2 - qy) * vy;
  if (a1 < 0) ux = -ux, uy = -uy;
  if (a2 < 0) vx = -vx, vy = -vy;
  // The angle runs from the first ray to the second, and a negative one is brought into the full
  // turn: -pi/2 becomes 3pi/2. Swapping the lines therefore changes the result.
  double a = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
  if (a < 0) a = cv::kTwoPi - std::fabs(a);
  if (angle) *angle = float(a);
  if (cx) *cx = qx;
  if (cy) *cy = qy;
  // The arc is drawn at half the distance of the nearer pick, measured along its line. A pick
  // level with the crossing would make that 0, so a quarter of the shorter line steps in.
  double r = std::min(std::fabs(a1), std::fabs(a2)) / 2;
  if (r <= 0) r = std::min(lu, lv) / 4;
  dimension_arc(qx, qy, ux, uy, vx, vy, r, sx, sy, ex, ey, radius);
  return 0;
}

// The differences are signed, second point minus first; px and py must each have room for two
// values.
int n_delpts(float x1, float y1, float x2, float y2, float* dx, float* dy, float* px, float* py, int* n) {
  if (dx) *dx = x2 - x1;
  if (dy) *dy = y2 - y1;
  if (px) px[0] = x1, px[1] = x2;
  if (py) py[0] = y1, py[1] = y2;
  if (n) *n = 2;
  return 0;
}

double n_velent_t(float tolerance, int i, float x, float y, float* x1, float* y1, float* x2, float* y2, int* done) {
  if (done) *done = 0;
  int picked = -1;
  // Item i is measured alone when c_pikent returns 0 and i is a curve; otherwise the length is
  // that of the chain n_chain gathers from (x, y).
  if (!c_pikent(x, y, tolerance, &picked) && kind_of(i)) {
    float sx, sy, ex, ey;
    cv::ends(i, &sx, &sy, &ex, &ey);
    put2(x1, y1, x2, y2, sx, sy, ex, ey);
    if (done) *done = 1;
    return n_curlen(i, kind_of(i));
  }
  float *xs = nullptr, *ys = nullptr;
  int n = 0, closed = 0, side = 0, found = 0;
  if (n_chain(tolerance, x, y, &xs, &ys, &n, &closed, &side, &found) != 0 || n < 1) {
    utl_free(xs);
    utl_free(ys);
    return 0;
  }
  double L = geo_lenst(xs, ys, n);
  // The first and last points are read out before the arrays are freed.
  put2(x1, y1, x2, y2, xs[0], ys[0], xs[n - 1], ys[n - 1]);
  utl_free(xs);
  utl_free(ys);
  if (done) *done = 1;
  return L;
}

// Tries three outlines in turn: item i as a full circle, item i as a polyline whose ends lie
// within 0.01 of each other, and the chain gathered from (x, y).
double n_vearea_t(float tolerance, int i, float x, float y, float* cx, float* cy, int* done) {
  if (done) *done = 0;
  if (cv::is_full_circle(i)) {
    const float* p = n_get_geoitem(i)->pts;
    if (cx) *cx = p[2];
    if (cy) *cy = p[3];
    if (done) *done = 1;
    return 3.1415927f * p[0] * p[0];
  }
  std::vector<float> xs, ys;
  float sx, sy, ex, ey;
  if (kind_of(i) == GK_STRING && cv::ends(i, &sx, &sy, &ex, &ey) && dist(sx, sy, ex, ey) < 0.01) {
    cv::as_arrays(i, xs, ys);
  } else {
    float *ax = nullptr, *ay = nullptr;
    int n = 0, closed = 1, side = 0, found = 0;
    int r = n_chain(tolerance, x, y, &ax, &ay, &n, &closed, &side, &found);
    // Only a closed chain of more than two points bounds an area. Otherwise xs stays empty and,
    // once both arrays are freed, 0 is returned with done at 0.
    if (r == 0 && closed == 1 && n > 2) {
      xs.assign(ax, ax + n);
      ys.assign(ay, ay + n);
    }
    utl_free(ax);
    utl_free(ay);
    if (xs.empty()) return 0;
  }
  float area = 0, gx, gy, ga;
  geo_clock_2(xs.data(), ys.data(), int(xs.size()), &area);
  // If no centre can be computed, cx and cy keep their old values and the area is still returned.
  if (geo_cegrav(xs.data(), ys.data(), int(xs.size()), &gx, &gy, &ga) == 0) {
    if (cx) *cx = gx;
    if (cy) *cy = gy;
  }
  if (done) *done = 1;
  return area;
}

// ================================================================ division for text

int CurveDiv(int i, const wchar16* chars, int count, const float* widths, float* x, float* y, int* n, float start,
             float end, float spacing, int mode) {
  // The return value is only a status, 0 or -1; n carries the number of points. x and y need room
  // for 2 * count + 2: two for each character, less one, plus both margins and the start of a
  // circle.
  if (n) *n = 0;
  int kind = kind_of(i);
  double L = n_curlen(i, kind);
  if (!kind || !(L > 0) || !chars || !widths || !x || !y || count < 1) return -1;
  auto blank = [&](int k) { return chars[k] == 32; };
  double s = start / L, e = end / L;
  double maxw = 0;
  for (int k = 0; k < count; ++k)
    if (!blank(k)) maxw = std::max(maxw, double(widths[k]));
  std::vector<double> rel(size_t(count), 100.0);
  double S = 0;
  int B = 0, R = 0;
  for (int k = 0; k < count; ++k) {
    if (blank(k)) {
      ++B;
      // R counts the blanks directly before a character, so one for each run of blanks except a
      // trailing one.
      if (k + 1 < count && !blank(k + 1)) ++R;
      continue;
    }
    // All widths 0: the characters share alike.
    if (maxw > 0) rel[size_t(k)] = widths[k] * 100.0 / maxw;
    S += rel[size_t(k)];
  }
  // den is the number of gaps g that the steps below use up, and spacing is a percentage of the
  // curve. Three characters with a blank in the middle, mode 2 and spacing 10 give den 2 and g
  // 0.05.
  double den = count - 1 + (mode - 2) * R + (mode - 1) * (B - R);
  double g = den > 0 ? spacing * 0.01 / den : 0;  // a single character has no gaps
  double avail = 1 - s - e - spacing * 0.01;

  enum Kind { kStart, kChar, kEnd };
  struct Step {
    double adv;
    bool half;
    Kind kind;
  };
  std::vector<Step> steps;
  if (s > 0.01) steps.push_back({s, false, kStart});
  for (int k = 0; k < count; ++k) {
    if (!blank(k)) {
      steps.push_back({S > 0 ? avail * rel[size_t(k)] / S : 0, false, kChar});
    } else if (k == 0 || !blank(k - 1)) {
      // A blank is made of its own advance plus the gap after it. The first of a run comes to
      // (mode - 1) * g, in mode 2 as two halves; each later one comes to mode * g, in mode 1 as
      // two halves. den counts on exactly these sums.
      steps.push_back(mode == 2 ? Step{g / 2, true, kChar} : Step{g * (mode - 2), false, kChar});
    } else {
      steps.push_back(mode == 1 ? Step{g / 2, true, kChar} : Step{g * (mode - 1), false, kChar});
    }
  }
  if (e > 0.01) steps.push_back({e, false, kEnd});

  int m = 0;
  double p = 0;
  auto put = [&](double u) {
    n_curuxy(i, kind, float(u), &x[m], &y[m]);
    ++m;
  };
  for (size_t k = 0; k < steps.size(); ++k) {
    // With the blank in the middle, equal widths, no margins, mode 2 and spacing 10, the points
    // fall at 0.45, 0.5, 0.525, 0.55 and 1.
    p += steps[k].adv;
    put(p);
    bool last = k + 1 == steps.size();
    bool before_end = !last && steps[k + 1].kind == kEnd;
    // No gap follows the start margin, the last step or the step before the end margin.
    if (steps[k].kind == kStart || last || before_end) continue;
    p += steps[k].half ? g / 2 : g;
    put(p);
  }
  if (cv::is_full_circle(i)) {
    x[m] = n_get_geoitem(i)->pts[4];
    y[m] = n_get_geoitem(i)->pts[5];
    ++m;
  }
  if (n) *n = m;
  return 0;
}

// Sets characters one after another until the curve is full. count goes in as the number offered
// and comes back as the number placed, and widths is overwritten with relative widths except at
// blanks. x and y need room for 2 * count + 1 points.
int CurveDivW(int i, int* count, const wchar16* chars, float height, float scale, float spacing, float blank_width,
              float* widths, const float* widths2, float* x, float* y, int* n, float start) {
  if (n) *n = 0;
  int kind = kind_of(i);
  double L = n_curlen(i, kind);
  int c = count ? *count : 0;
  if (!kind || !(L > 0) || !chars || !widths || !x || !y || c < 1) {
    cd_message(1, 1356);
    return -1;
  }
  auto blank = [&](int k) { return chars[k] == 32; };
  double maxw = 0, maxw2 = 0;
  for (int k = 0; k < c; ++k) {
    if (!blank(k)) maxw = std::max(maxw, double(widths[k]));
    if (widths2) maxw2 = std::max(maxw2, double(widths2[k]));
  }
  std::vector<double> step(static_cast<size_t>(c));
  for (int k = 0; k < c; ++k) {
    if (blank(k)) {
      step[size_t(k)] = blank_width;
      continue;
    }
    double rel;
    // From a height of 0.01 up, the advance is the height times the width relative to the widest
    // character: width 5 against 10 at height 8 advances 4. Below that, scale takes the place of
    // the height.
    if (height >= 0.01f) {
      rel = maxw > 0 ? widths[k] / maxw : 1;
      step[size_t(k)] = rel * height;
    } else {
      double w = widths2 ? widths2[k] : widths[k];
      rel = maxw2 > 0 ? w / maxw2 : 1;
      step[size_t(k)] = scale * rel;
    }
    widths[k] = float(rel);
  }
  int m = 0, placed = 0;
  double acc = 0;
  // take refuses a step past the end and then changes nothing. Length 100, start 10, three
  // characters of 30 and spacing 5 give 0.1, 0.4, 0.45, 0.75 and 0.8; the third character would
  // reach 1.1, so count becomes 2.
  auto take = [&](double f) {
    if (acc + f > 1) return false;
    acc += f;
    n_curuxy(i, kind, float(acc), &x[m], &y[m]);
    ++m;
    return true;
  };
  bool room = !(start > 0) || take(start / L);
  for (int k = 0; room && k < c; ++k) {
    if (!take(step[size_t(k)] / L)) break;
    ++placed;
    if (spacing > 0 && k + 1 < c && !blank(k) && !take(spacing / L)) break;
  }
  if (placed == 0) {
    cd_message(1, 1356);
    return -1;
  }
  if (count) *count = placed;
  if (cv::is_full_circle(i)) {
    x[m] = n_get_geoitem(i)->pts[4];
    y[m] = n_get_geoitem(i)->pts[5];
    ++m;
  }
  if (n) *n = m;
  return 0;
}

int CurveDivNew(int i, float distance, float angle, const float* x, const float* y, float* ox, float* oy, int n) {
  int kind = kind_of(i);
  if (!kind || !x || !y || !ox || !oy) return -1;
  GEOITEM* it = n_get_geoitem(i);
  std::vector<float> pairs = cv::as_pairs(i);
  std::vector<cv::Elem> es = cv::elements(pairs.data(), int(pairs.size() / 2));
  // slide shifts along the travel, on top of distance to its left; angle is in radians. On a
  // counterclockwise arc about (0, 0) the point (10, 0) has the tangent (0, 1), so distance 2 at
  // 45 degrees moves it to (8, 2).
  double slide = angle != 0 ? std::tan(double(angle)) * distance : 0;
  for (int k = 0; k < n; ++k) {
    // This direction stays in force for a point at the centre of an arc or on a segment that no
    // element matches.
    double tx = 1, ty = 0;
    if (kind == GK_ARC) {
      // Radially: the tangent of travel at the point.
      const float* p = it->pts;
      double rx = x[k] - p[2], ry = y[k] - p[3], l = std::hypot(rx, ry);
      double s = p[1] < 0 ? -1 : 1;
      if (l > 0) tx = -ry / l * s, ty = rx / l * s;
    } else {
      int seg = -1;
      float u = 0, fx, fy;
      geo_closst(pairs.data(), int(pairs.size() / 2), x[k], y[k], &seg, &u, &fx, &fy);
      for (const cv::Elem& e : es)
        if (e.first == seg) cv::tangent_at(e, u, &tx, &ty);
    }
    // Positive distances lie left of the direction of travel.
    ox[k] = float(x[k] - ty * distance + tx * slide);
    // x[k] is not read again once ox[k] is written, so the output arrays may be the input arrays.
    oy[k] = float(y[k] + tx * distance + ty * slide);
  }
  return 0;
}

// ================================================================ picking

int n_pickcu(float x, float y, float tolerance, int* i, int* kind, float* fx, float* fy, float* t) {
  float px, py, pt = 0;
  int k = 0;
  int best = cv::pick(x, y, tolerance, 1 | 2 | 4 | 8, &k, &px, &py, &pt);
  // i is written on a miss too, as a negative index; the other outputs change only on a hit.
  if (i) *i = best;
  if (best < 0) return 1;
  if (kind) *kind = k;
  if (fx) *fx = px;
  if (fy) *fy = py;
  if (t) *t = k == GK_POINT ? 0 : pt;
  return 0;
}

// Returns 1 on a hit and 0 on a miss, the reverse of n_pickcu. x and y go in as the pick and come
// back as the foot, unchanged on a miss.
int c_pikent_1(float* x, float* y, float tolerance, int* i, int* kind) {
  if (!x || !y) return 0;
  float fx, fy, t;
  if (n_pickcu(*x, *y, tolerance, i, kind, &fx, &fy, &t) != 0) return 0;
  *x = fx;
  *y = fy;
  return 1;
}

int c_pikentP_1(RealPoint* p, float tolerance, int* i, int* kind) {
  if (!p) return 0;
  return c_pikent_1(&p->x, &p->y, tolerance, i, kind);
}

int pick_curve_1(float x, float y, float x2, float y2, int mode, int* i, int* kind, float* fx, float* fy, float* t,
                 float tolerance) {
  return pick_curve(x, y, x2, y2, mode, nullptr, true, i, kind, fx, fy, t, tolerance);
}

int pick_curve_pt_1(float x, float y, float x2, float y2, int mode, float x3, float y3, int* i, int* kind, float* fx,
                    float* fy, float* t, float tolerance) {
  const float third[2] = {x3, y3};
  return pick_curve(x, y, x2, y2, mode, third, true, i, kind, fx, fy, t, tolerance);
}

int pick_curveP_1(RealPoint p, int* i, int* kind, float* fx, float* fy, float* t, float tolerance) {
  // Without the filter kind is purely an output, whereas pick_curve_1 needs it set before the
  // call.
  return pick_curve(p.x, p.y, p.x, p.y, 0, nullptr, false, i, kind, fx, fy, t, tolerance);
}

int n_findpt_1(float x, float y, float* px, float* py, int* i, float tolerance) {
  float fx, fy;
  int best = cv::pick(x, y, tolerance, 1, nullptr, &fx, &fy, nullptr);
  if (i) *i = best;
  if (best < 0) return 1;
  if (px) *px = fx;
  if (py) *py = fy;
  return 0;
}

int n_pick_start(float* x, float* y, float tolerance, int* i, int* kind, float* t) {
  if (!x || !y) return 1;
  int best = -1;
  double bd = 0;
  // The foot is kept aside until the loop ends, because *x and *y must remain the pick for each
  // item.
  float bt = 1, bx = 0, by = 0;
  for (int k = 0; k < npgeo(); ++k) {
    if (!cv::curve_kind(k)) continue;
    float fx, fy, u;
    int out = 0;
    double d = cv::nearest(k, *x, *y, tolerance, &fx, &fy, &u, &out);
    if (out || d > tolerance) continue;
    // At equal distance the smaller parameter wins: where one line ends (1) and another begins
    // (0), the one that begins there is taken, whatever their order in the list.
    if (best < 0 || d < bd || (d == bd && u < bt)) {
      best = k;
      bd = d;
      bt = u;
      bx = fx;
      by = fy;
    }
  }
  if (i) *i = best;
  if (best < 0) return 1;
  if (kind) *kind = n_inq_intgm(best);
  if (t) *t = bt;
  *x = bx;
  *y = by;
  return 0;
}

}  // extern "C"
