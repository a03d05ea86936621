// Point transforms of pair lists and marker lists.
#include <cmath>
#include <utility>
#include <vector>

#include "planekit_internal.h"

namespace {

// Calls point(x, y) on every coordinate pair of a marker list and radius(r) on
// the radius of every arc; markers are left alone.
template <class Point, class Radius>
void each_coord(float* xs, float* ys, int stride, int n, Point point, Radius radius) {
  for (int i = 0; i < n; ++i) {
    float& x = xs[i * stride];
    if (pk::is_arc(x)) {
      if (i + 1 < n) radius(xs[(i + 1) * stride]);
      ++i;  // the centre that follows is moved like a point
      continue;
    }
    if (pk::is_bevel(x)) continue;
    point(x, ys[i * stride]);
  }
}

// Reverses a pair list given by accessors; see geo_flipo.
void flip(float* xs, float* ys, int stride, int n) {
  if (n < 2) return;
  // Token boundaries: each plain pair alone; an arc's marker, (radius,
  // direction) and centre pairs together with the bevel markers right before.
  std::vector<std::pair<int, int>> tokens;  // [begin, end) pair indices
  int i = 0;
  while (i < n) {
    int j = i;
    while (j < n && pk::is_bevel(xs[j * stride])) ++j;
    if (j + 2 < n && pk::is_arc(xs[j * stride])) {
      tokens.emplace_back(i, j + 3);
      i = j + 3;
    } else {
      tokens.emplace_back(i, i + 1);
      ++i;
    }
  }
  std::vector<float> cx(n), cy(n);
  for (int k = 0; k < n; ++k) {
    cx[k] = xs[k * stride];
    cy[k] = ys[k * stride];
  }
  int out = 0;
  for (auto t = tokens.rbegin(); t != tokens.rend(); ++t) {
    for (int k = t->first; k < t->second; ++k, ++out) {
      xs[out * stride] = cx[k];
      ys[out * stride] = cy[k];
      if (k > 0 && pk::is_arc(cx[k - 1]) && k - 1 >= t->first) ys[out * stride] = -cy[k];
    }
  }
}

}  // namespace

extern "C" void geo_scale_string(float* pts, int n, float f) {
  if (!pts || n <= 0) return;
  const double af = std::fabs(static_cast<double>(f));
  each_coord(
      pts, pts + 1, 2, n,
      [f](float& x, float& y) {
        x = static_cast<float>(static_cast<double>(x) * f);
        y = static_cast<float>(static_cast<double>(y) * f);
      },
      [af](float& r) { r = static_cast<float>(r * af); });
}

extern "C" void geo_shift_string(float* pts, int n, float dx, float dy) {
  if (!pts || n <= 0) return;
  each_coord(
      pts, pts + 1, 2, n,
      [dx, dy](float& x, float& y) {
        x = static_cast<float>(static_cast<double>(x) - dx);
        y = static_cast<float>(static_cast<double>(y) - dy);
      },
      [](float&) {});
}

extern "C" void geo_rotapt(float xc, float yc, float sn, float cs, float* x, float* y) {
  if (!x || !y) return;
  const double dx = static_cast<double>(*x) - xc, dy = static_cast<double>(*y) - yc;
  *x = static_cast<float>(xc + dx * cs + dy * sn);
  *y = static_cast<float>(yc - dx * sn + dy * cs);
}

extern "C" void geo_rotat_string(float* pts, int n, float xc, float yc, float sn, float cs) {
  if (!pts || n <= 0) return;
  each_coord(
      pts, pts + 1, 2, n, [=](float& x, float& y) { geo_rotapt(xc, yc, sn, cs, &x, &y); },
      [](float&) {});
}

extern "C" void geo_flipo(float* pts, int n) {
  if (pts) flip(pts, pts + 1, 2, n);
}

extern "C" void geo_flipo_2(float* x, float* y, int n) {
  if (x && y) flip(x, y, 1, n);
}

extern "C" void geo_mirrpt(float x1, float y1, float x2, float y2, float* x, float* y) {
  if (!x || !y) return;
  float fx, fy, t;
  geo_dsptln(*x, *y, x1, y1, x2, y2, &fx, &fy, &t);
  *x = 2 * fx - *x;
  *y = 2 * fy - *y;
}

extern "C" void geo_rotate(float px, float py, float uy, float ux, const float* xs, const float* ys,
                           int n, float* ox, float* oy) {
  if (!xs || !ys || !ox || !oy) return;
  const double l = std::hypot(static_cast<double>(ux), static_cast<double>(uy));
  const double c = l > 0 ? ux / l : 1, s = l > 0 ? uy / l : 0;
  for (int i = 0; i < n; ++i) {
    if (pk::is_marker(xs[i])) {  // markers and the (radius, direction) pair stay
      ox[i] = xs[i];
      oy[i] = ys[i];
      if (pk::is_arc(xs[i]) && i + 1 < n) {
        ox[i + 1] = xs[i + 1];
        oy[i + 1] = ys[i + 1];
        ++i;
      }
      continue;
    }
    const double dx = static_cast<double>(xs[i]) - px, dy = static_cast<double>(ys[i]) - py;
    ox[i] = static_cast<float>(dx * c + dy * s);
    oy[i] = static_cast<float>(-dx * s + dy * c);
  }
}
