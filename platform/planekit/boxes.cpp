// Extents and boxes of points, arcs, rectangles and marker lists.
#include <cmath>

#include "planekit_internal.h"

namespace pk {

Chain read_chain(const float* xs, const float* ys, int stride, int n) {
  Chain c;
  if (n > 0) c.elems.reserve(static_cast<size_t>(n));  // at most one element a pair
  bool have = false;  // a current point exists
  double px = 0, py = 0;
  int pidx = 0;
  for (int i = 0; i < n; ++i) {
    const float x = xs[i * stride], y = ys[i * stride];
    if (is_bevel(x)) continue;
    if (is_arc(x)) {
      if (i + 3 >= n) break;  // a cut-off arc: nothing more to read
      Elem e;
      e.arc = true;
      e.r = xs[(i + 1) * stride];
      e.dir = sense(ys[(i + 1) * stride]);
      e.cx = xs[(i + 2) * stride];
      e.cy = ys[(i + 2) * stride];
      e.x1 = xs[(i + 3) * stride];
      e.y1 = ys[(i + 3) * stride];
      e.x0 = have ? px : e.x1;
      e.y0 = have ? py : e.y1;
      if (!have) {
        c.px0 = e.x1;
        c.py0 = e.y1;
        c.first = i + 3;
      }
      e.first = have ? pidx : i + 3;
      e.last = i + 3;
      c.elems.push_back(e);
      px = e.x1;
      py = e.y1;
      pidx = i + 3;
      if (!have) ++c.npoints;
      have = true;
      ++c.npoints;
      i += 3;
      continue;
    }
    if (!have) {
      c.px0 = x;
      c.py0 = y;
      c.first = i;
    }
    if (have) {
      Elem e;
      e.x0 = px;
      e.y0 = py;
      e.x1 = x;
      e.y1 = y;
      e.first = pidx;
      e.last = i;
      c.elems.push_back(e);
    }
    px = x;
    py = y;
    pidx = i;
    have = true;
    ++c.npoints;
  }
  return c;
}

void box_arc(Box& b, double cx, double cy, double r, int dir, double sx, double sy, double ex,
             double ey) {
  r = std::fabs(r);
  if (dir == 0) {
    b.add(cx - r, cy - r);
    b.add(cx + r, cy + r);
    return;
  }
  b.add(sx, sy);
  b.add(ex, ey);
  const double a1 = std::atan2(sy - cy, sx - cx), a2 = std::atan2(ey - cy, ex - cx);
  const double sw = (sx == ex && sy == ey) ? 0.0 : sweep(a1, a2, dir);
  static const double qx[4] = {1, 0, -1, 0}, qy[4] = {0, 1, 0, -1};
  for (int q = 0; q < 4; ++q) {
    const double aq = q * kPi / 2;
    if (sweep(a1, aq, dir) <= sw) b.add(cx + r * qx[q], cy + r * qy[q]);
  }
}

}  // namespace pk

namespace {

void chain_box(const float* xs, const float* ys, int stride, int n, float* xmin, float* ymin,
               float* xmax, float* ymax) {
  pk::Box b;
  if (xs && ys && n > 0) {
    bool any = false;
    pk::Chain c = pk::read_chain(xs, ys, stride, n);
    for (const pk::Elem& e : c.elems) {
      any = true;
      if (e.arc)
        pk::box_arc(b, e.cx, e.cy, e.r, e.dir, e.x0, e.y0, e.x1, e.y1);
      else {
        b.add(e.x0, e.y0);
        b.add(e.x1, e.y1);
      }
    }
    if (!any) {  // a single point
      for (int i = 0; i < n; ++i)
        if (!pk::is_marker(xs[i * stride])) b.add(xs[i * stride], ys[i * stride]);
    }
  }
  if (xmin) *xmin = static_cast<float>(b.xmin);
  if (ymin) *ymin = static_cast<float>(b.ymin);
  if (xmax) *xmax = static_cast<float>(b.xmax);
  if (ymax) *ymax = static_cast<float>(b.ymax);
}

}  // namespace

extern "C" void geo_limxy(const float* pt, float* min, float* max) {
  if (pt) geo_limxy_2(pt[0], pt[1], min, max);
}

extern "C" void geo_limxy_2(float x, float y, float* min, float* max) {
  if (!min || !max) return;
  if (x < min[0]) min[0] = x;
  if (y < min[1]) min[1] = y;
  if (x > max[0]) max[0] = x;
  if (y > max[1]) max[1] = y;
}

extern "C" void geo_boxarc(float cx, float cy, float r, int dir, float sx, float sy, float ex,
                           float ey, float* min, float* max) {
  if (!min || !max) return;
  pk::Box b;
  pk::box_arc(b, cx, cy, r, dir, sx, sy, ex, ey);
  geo_limxy_2(static_cast<float>(b.xmin), static_cast<float>(b.ymin), min, max);
  geo_limxy_2(static_cast<float>(b.xmax), static_cast<float>(b.ymax), min, max);
}

extern "C" void geo_parbox_p(const float* pts, int n, float* xmin, float* ymin, float* xmax,
                             float* ymax) {
  chain_box(pts, pts ? pts + 1 : nullptr, 2, n, xmin, ymin, xmax, ymax);
}

extern "C" void geo_parbox_2(const float* x, const float* y, int n, float* xmin, float* ymin,
                             float* xmax, float* ymax) {
  chain_box(x, y, 1, n, xmin, ymin, xmax, ymax);
}

extern "C" void geo_partbox(const RealPoint* pts, int n, float* xmin, float* ymin, float* xmax,
                            float* ymax) {
  const float* p = reinterpret_cast<const float*>(pts);
  chain_box(p, p ? p + 1 : nullptr, 2, n, xmin, ymin, xmax, ymax);
}

extern "C" void set_rect_p(float x, float y, float w, float h, float angle, float* min,
                           float* max) {
  if (!min || !max) return;
  const double c = std::cos(angle), s = std::sin(angle);
  pk::Box b;
  b.add(x, y);
  b.add(x + w * c, y + w * s);
  b.add(x + w * c - h * s, y + w * s + h * c);
  b.add(x - h * s, y + h * c);
  min[0] = static_cast<float>(b.xmin);
  min[1] = static_cast<float>(b.ymin);
  max[0] = static_cast<float>(b.xmax);
  max[1] = static_cast<float>(b.ymax);
}

extern "C" void geo_lnbox(float x1, float y1, float x2, float y2, float* xmin, float* ymin,
                          float* xmax, float* ymax) {
  if (xmin) *xmin = x1 < x2 ? x1 : x2;
  if (ymin) *ymin = y1 < y2 ? y1 : y2;
  if (xmax) *xmax = x1 > x2 ? x1 : x2;
  if (ymax) *ymax = y1 > y2 ? y1 : y2;
}
