// By-reference entries for the numeric kernels.
#include <cmath>
#include <vector>

#include "planekit_internal.h"

namespace {

int g_module = 0;

// Both coordinates must be below -998: (-999, -999) separates pieces, while (-999, 5) is an
// ordinary point.
bool is_sep(float x, float y) { return x < -998 && y < -998; }

// Runs a clean-up on each piece of a kernel polyline, keeping separators.
void per_piece(float* xs, float* ys, int* n, void (*f)(float*, float*, int*)) {
  // On null or non-positive input nothing is touched, not even the count.
  if (!xs || !ys || !n || *n <= 0) return;
  const int m = *n;
  int out = 0, i = 0;
  while (i < m) {
    // Separators are copied one by one, so leading, trailing and repeated ones all survive. If a
    // first piece of 3 points shrinks to 2, the separator behind it moves from index 3 to index 2.
    if (is_sep(xs[i], ys[i])) {
      xs[out] = xs[i];
      ys[out] = ys[i];
      ++out;
      ++i;
      continue;
    }
    int j = i;
    while (j < m && !is_sep(xs[j], ys[j])) ++j;
    // The clean-up works on copies and reports its new count in k. It may keep or drop points but
    // must not add any: the copies hold just j - i points, and writing back in place relies on out
    // never passing i.
    std::vector<float> px(xs + i, xs + j), py(ys + i, ys + j);
    int k = j - i;
    f(px.data(), py.data(), &k);
    for (int q = 0; q < k; ++q) {
      xs[out + q] = px[q];
      ys[out + q] = py[q];
    }
    out += k;
    i = j;
  }
  *n = out;
}

}  // namespace

extern "C" void GET_KODTOL(int* code) {
  if (code) *code = pk::kodtol();
}

extern "C" void SET_KODTOL(const int* code) {
  if (code) pk::set_kodtol(*code);
}

extern "C" void VALUES(int* module) {
  if (module) g_module = *module;
}

extern "C" void BOXARC(const float* cx, const float* cy, const float* r, const float* dir,
                       const float* sx, const float* sy, const float* ex, const float* ey,
                       float* xmin, float* ymin, float* xmax, float* ymax) {
  // The box starts inside out, minimum above maximum, the usual start for limits that are widened
  // point by point.
  float mn[2] = {1e25f, 1e25f}, mx[2] = {-1e25f, -1e25f};
  geo_boxarc(*cx, *cy, *r, pk::sense(*dir), *sx, *sy, *ex, *ey, mn, mx);
  *xmin = mn[0];
  *ymin = mn[1];
  *xmax = mx[0];
  *ymax = mx[1];
}

extern "C" void XLNLN(const float* x1, const float* y1, const float* x2, const float* y2,
                      const float* x3, const float* y3, const float* x4, const float* y4, float* x,
                      float* y, int* count) {
  // There is room for two hits because geo_lineline can report two. Only the first is passed on,
  // while count still gives the full number; with no hit x and y keep their old values.
  float xs[2], ys[2];
  const int n = geo_lineline(0, *x1, *y1, *x2, *y2, *x3, *y3, *x4, *y4, xs, ys, nullptr, nullptr);
  if (n > 0) {
    *x = xs[0];
    *y = ys[0];
  }
  *count = n;
}

// The caller's x and y go straight to geo_linearc, so both need room for two points.
extern "C" void XLNAR(const float* x1, const float* y1, const float* x2, const float* y2,
                      const float* r, const float* dir, const float* cx, const float* cy,
                      const float* sx, const float* sy, const float* ex, const float* ey, float* x,
                      float* y, int* count) {
  *count = geo_linearc(0, *x1, *y1, *x2, *y2, *r, pk::sense(*dir), *cx, *cy, *sx, *sy, *ex, *ey, x,
                       y, nullptr, nullptr);
}

extern "C" void XLNST(const float* x1, const float* y1, const float* x2, const float* y2,
                      const float* xs, const float* ys, const int* n, float* x, float* y,
                      int* count) {
  float *cx = nullptr, *cy = nullptr;
  const int m = geo_xlnst(0, *x1, *y1, *x2, *y2, xs, ys, *n, &cx, &cy, nullptr, nullptr);
  // The caller's arrays have no stated size, so at most 201 points are copied, and count gives the
  // number copied, not the number found.
  const int k = m < 201 ? m : 201;
  for (int i = 0; i < k; ++i) {
    x[i] = cx[i];
    y[i] = cy[i];
  }
  // geo_xlnst hands over ownership of both arrays, so they are released here with the free
  // function that matches their allocation. With no crossings both are null.
  if (cx) pk_mem::g_free(cx);
  if (cy) pk_mem::g_free(cy);
  *count = k;
}

// count receives the status of geo_linex and not a number of points: -1 for parallel lines, 0 for
// a meeting point outside the segments, 1 for one on both.
extern "C" void LINEX(const float* tol, const float* x1, const float* y1, const float* x2,
                      const float* y2, const float* x3, const float* y3, const float* x4,
                      const float* y4, float* x, float* y, int* count) {
  *count = geo_linex(*tol, *x1, *y1, *x2, *y2, *x3, *y3, *x4, *y4, x, y);
}

// Pieces between separators are cleaned one at a time, so points on either side of a separator are
// not compared with each other.
extern "C" void DOUBLED(float* xs, float* ys, int* n) { per_piece(xs, ys, n, geo_double2); }

extern "C" void STRAIT(float* xs, float* ys, int* n) { per_piece(xs, ys, n, geo_strait); }

extern "C" void FLIPO(float* xs, float* ys, const int* n) {
  if (n) geo_flipo_2(xs, ys, *n);
}

extern "C" void PARBOX(const float* xs, const float* ys, const int* n, float* left, float* bottom,
                       float* right, float* top) {
  geo_parbox_2(xs, ys, *n, left, bottom, right, top);
}

extern "C" void USEG(const float* x1, const float* y1, const float* x2, const float* y2,
                     const float* px, const float* py, float* t) {
  *t = geo_useg(*x1, *y1, *x2, *y2, *px, *py);
}

extern "C" void XYSEG(const float* x1, const float* y1, const float* x2, const float* y2,
                      const float* t, float* x, float* y) {
  geo_xyseg(*x1, *y1, *x2, *y2, *t, x, y);
}

extern "C" void INPOLY(const float* x, const float* y, const float* xs, const float* ys,
                       const int* n, int* inside) {
  *inside = geo_inpoly2(*x, *y, xs, ys, *n);
}

extern "C" void VECTOR(const float* x1, const float* y1, const float* x2, const float* y2,
                       float* ux, float* uy, float* length) {
  *length = static_cast<float>(geo_vector(*x1, *y1, *x2, *y2, ux, uy));
}

extern "C" void DISTAN(const float* x1, const float* y1, const float* x2, const float* y2,
                       float* d) {
  *d = static_cast<float>(geo_distan(*x1, *y1, *x2, *y2));
}

extern "C" void CEGRAV(const float* xs, const float* ys, const int* n, float* cx, float* cy,
                       float* area) {
  // On failure geo_cegrav writes none of its outputs, so an area of 0 is the caller's only sign
  // that cx and cy were not set.
  if (geo_cegrav(xs, ys, *n, cx, cy, area) != 0) *area = 0;
}
