// In-place clean-up of marker lists: doubled points, straight runs, arcs,
// and turning a closed list to a new start.
#include <algorithm>
#include <cmath>
#include <vector>

#include "planekit_internal.h"

using pk::Elem;
using pk::P2;

namespace pk {

namespace {
int g_kodtol = 2;
}

int kodtol() { return g_kodtol; }
void set_kodtol(int code) {
  if (code >= 1 && code <= 3) g_kodtol = code;
}
double merge_tol() {
  switch (g_kodtol) {
    case 1: return 1e-4;
    case 3: return 1e-2;
    default: return 1e-3;
  }
}

void put_back(const std::vector<float>& v, float* xs, float* ys, int stride, int* n) {
  const int m = static_cast<int>(v.size() / 2);
  for (int i = 0; i < m; ++i) {
    xs[i * stride] = v[2 * i];
    ys[i * stride] = v[2 * i + 1];
  }
  *n = m;
}

bool put_arrays(const std::vector<float>& v, float* xs, float* ys, int* n, int cap) {
  const int m = static_cast<int>(v.size() / 2);
  if (m > cap) return false;
  put_back(v, xs, ys, 1, n);
  return true;
}

bool new_arrays(const std::vector<float>& v, float** xs, float** ys, int* n) {
  const size_t m = v.size() / 2;
  float* a = alloc_floats(m);
  float* b = alloc_floats(m);
  if (!a || !b) {
    if (a) pk_mem::g_free(a);
    if (b) pk_mem::g_free(b);
    return false;
  }
  for (size_t i = 0; i < m; ++i) {
    a[i] = v[2 * i];
    b[i] = v[2 * i + 1];
  }
  *xs = a;
  *ys = b;
  *n = static_cast<int>(m);
  return true;
}

}  // namespace pk

namespace {

// The pairs of a chain; a chain without elements keeps its single point.
std::vector<float> pairs_of(const pk::Chain& c, const std::vector<Elem>& es) {
  if (!es.empty()) return pk::to_pairs(es);
  if (c.first < 0) return {};
  return {static_cast<float>(c.px0), static_cast<float>(c.py0)};
}

std::vector<Elem> drop_doubled(const std::vector<Elem>& in, double tol, bool drop_flat_arcs) {
  std::vector<Elem> out;
  for (Elem e : in) {
    if (!out.empty()) {  // start where the kept list ends
      e.x0 = out.back().x1;
      e.y0 = out.back().y1;
    }
    if (!e.arc) {
      if (pk::dist(pk::p0(e), pk::p1(e)) <= tol) continue;
    } else if (drop_flat_arcs && e.dir != 0 && pk::dist(pk::p0(e), pk::p1(e)) <= tol) {
      continue;  // sweeps nothing
    }
    out.push_back(e);
  }
  return out;
}

std::vector<Elem> straighten(const std::vector<Elem>& in, double tol) {
  std::vector<Elem> out;
  for (const Elem& e : in) {
    if (!out.empty() && !e.arc && !out.back().arc) {
      Elem& prev = out.back();
      const P2 a = pk::p0(prev), b = pk::p1(prev), c = pk::p1(e);
      const P2 ac = c - a;
      const double l = pk::len(ac);
      if (l > 0 && std::fabs(pk::cross(ac, b - a)) / l <= tol && pk::dot(b - a, c - b) > 0) {
        prev.x1 = c.x;
        prev.y1 = c.y;
        continue;
      }
    }
    out.push_back(e);
  }
  return out;
}

std::vector<Elem> check_arcs(const std::vector<Elem>& in, double tol) {
  std::vector<Elem> out;
  for (Elem e : in) {
    if (e.arc) {
      e.r = pk::dist(pk::ctr(e), pk::p0(e));
      const double sw = std::fabs(pk::arc_sweep(e));
      const bool flat = e.r <= tol || (e.dir != 0 && e.r * (1 - std::cos(sw / 2)) <= tol);
      if (flat) {
        if (e.dir == 0) continue;  // a circle too small to matter
        e.arc = false;
      }
    }
    out.push_back(e);
  }
  return out;
}

template <class F>
void clean(float* xs, float* ys, int stride, int* n, F f) {
  if (!xs || !ys || !n || *n <= 0) return;
  const pk::Chain c = pk::read_chain(xs, ys, stride, *n);
  pk::put_back(pairs_of(c, f(c.elems)), xs, ys, stride, n);
}

void shuffle(float* xs, float* ys, int stride, int* n, int seg1, int insert, float t, float* px,
             float* py) {
  if (!xs || !ys || !n || *n <= 0) return;
  const pk::Chain c = pk::read_chain(xs, ys, stride, *n);
  std::vector<Elem> es = c.elems;
  if (es.empty()) return;
  if (pk::dist(pk::p1(es.back()), pk::p0(es.front())) > 0) {
    const P2 a = pk::p1(es.back()), b = pk::p0(es.front());
    es.push_back(pk::make_seg(a.x, a.y, b.x, b.y));
  }
  size_t k = 0;
  while (k < c.elems.size() && c.elems[k].first != seg1 - 1) ++k;
  if (k == c.elems.size()) k = 0;
  const double tt = std::clamp(static_cast<double>(t), 0.0, 1.0);
  const Elem e = es[k];
  const P2 q = pk::elem_at(e, tt);
  size_t start = k;
  if (e.arc && e.dir == 0) {
    es[k].x0 = es[k].x1 = q.x;
    es[k].y0 = es[k].y1 = q.y;
  } else if (insert && tt > 1e-9 && tt < 1 - 1e-9) {
    Elem a = e, b = e;
    a.x1 = b.x0 = q.x;
    a.y1 = b.y0 = q.y;
    es[k] = a;
    es.insert(es.begin() + static_cast<long>(k) + 1, b);
    start = k + 1;
  } else if (!insert && tt >= 0.5) {
    start = (k + 1) % es.size();
  } else if (insert && tt >= 1 - 1e-9) {
    start = (k + 1) % es.size();
  }
  std::rotate(es.begin(), es.begin() + static_cast<long>(start), es.end());
  if (px) *px = static_cast<float>(es.front().x0);
  if (py) *py = static_cast<float>(es.front().y0);
  pk::put_back(pk::to_pairs(es), xs, ys, stride, n);
}

}  // namespace

extern "C" void geo_double2(float* xs, float* ys, int* n) {
  clean(xs, ys, 1, n, [](const std::vector<Elem>& es) { return drop_doubled(es, pk::merge_tol(), false); });
}

extern "C" void geo_double(float* pts, int* n) {
  if (!pts) return;
  clean(pts, pts + 1, 2, n, [](const std::vector<Elem>& es) { return drop_doubled(es, pk::merge_tol(), false); });
}

extern "C" void geo_double_a(float* xs, float* ys, int* n) {
  clean(xs, ys, 1, n, [](const std::vector<Elem>& es) { return drop_doubled(es, pk::merge_tol(), true); });
}

extern "C" void geo_strait(float* xs, float* ys, int* n) {
  clean(xs, ys, 1, n, [](const std::vector<Elem>& es) { return straighten(es, pk::merge_tol()); });
}

extern "C" void geo_strait_p(float* pts, int* n) {
  if (!pts) return;
  clean(pts, pts + 1, 2, n, [](std::vector<Elem> es) {
    for (Elem& e : es) e.arc = false;
    return straighten(drop_doubled(es, pk::merge_tol(), false), pk::merge_tol());
  });
}

extern "C" void geo_chkcir(float* xs, float* ys, int* n) {
  clean(xs, ys, 1, n, [](const std::vector<Elem>& es) { return check_arcs(es, pk::merge_tol()); });
}

extern "C" void geo_shuffl(float* xs, float* ys, int* n, int seg1, int insert, float t, float* px,
                           float* py) {
  shuffle(xs, ys, 1, n, seg1, insert, t, px, py);
}

extern "C" void geo_shuffl_p(float* pts, int* n, int seg1, int insert, float t, float* px,
                             float* py) {
  if (pts) shuffle(pts, pts + 1, 2, n, seg1, insert, t, px, py);
}
