// Arcs of marker lists broken into points.
#include <cmath>
#include <vector>

#include "planekit_internal.h"

namespace {

std::vector<float> points_of(const pk::Chain& c, float tol) {
  std::vector<float> v;
  if (c.elems.empty()) {
    if (c.first >= 0) v = {static_cast<float>(c.px0), static_cast<float>(c.py0)};
    return v;
  }
  v.push_back(static_cast<float>(c.elems[0].x0));
  v.push_back(static_cast<float>(c.elems[0].y0));
  for (const pk::Elem& e : c.elems) {
    if (e.arc) {
      float* p = nullptr;
      const int m = geo_brkarc(static_cast<float>(pk::arc_r(e)), e.dir, static_cast<float>(e.cx),
                               static_cast<float>(e.cy), static_cast<float>(e.x0),
                               static_cast<float>(e.y0), static_cast<float>(e.x1),
                               static_cast<float>(e.y1), tol, &p);
      if (m >= 2) {
        v.insert(v.end(), p + 2, p + 2 * m);  // the start is there already
        pk_mem::g_free(p);
        continue;
      }
      if (p) pk_mem::g_free(p);
    }
    v.push_back(static_cast<float>(e.x1));
    v.push_back(static_cast<float>(e.y1));
  }
  return v;
}

}  // namespace

extern "C" int geo_ucrtoor_tol(float tol, int /*module*/, const RealPoint* pts, int n,
                               RealPoint** out) {
  if (!out) return 0;
  *out = nullptr;
  if (!pts || n <= 0) return 0;
  const std::vector<float> v =
      points_of(pk::chain_pairs(reinterpret_cast<const float*>(pts), n), tol);
  float* a = pk::alloc_floats(v.size());
  if (!a) return 0;
  std::copy(v.begin(), v.end(), a);
  *out = reinterpret_cast<RealPoint*>(a);
  return static_cast<int>(v.size() / 2);
}

extern "C" int geo_crtoor(float tol, int /*module*/, const float* xs, const float* ys, const int* n,
                          float** ox, float** oy, int* on) {
  if (ox) *ox = nullptr;
  if (oy) *oy = nullptr;
  if (on) *on = 0;
  if (!xs || !ys || !n || *n <= 0 || !ox || !oy || !on) return 0;
  return pk::new_arrays(points_of(pk::chain_arrays(xs, ys, *n), tol), ox, oy, on) ? *on : 0;
}
