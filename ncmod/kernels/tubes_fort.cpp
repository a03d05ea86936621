// The tube NC kernel: the cut operations of the current tube written as
// cutting-list records, loop by loop, through the tube accessors.
#include "tubes_fort.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "autocut.h"
#include "basekit.h"
#include "cutlist.h"
#include "kernelvals.h"
#include "planekit.h"
#include "tubeaccess.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr float kMarker = 1e23f;
float g_mm_per_inch = 25.4001f;
float g_inch_per_mm = 1.0f / 25.4001f;

void rec(float x, float y) { LISTXY(&x, &y); }
void marker(float code) { rec(kMarker, code); }

struct Sections {
  std::vector<float> a, b;
  int n() const { return int(a.size()); }
};

float radius_at(float x, const float* sa, const float* sb, const int* ns) {
  float r = 0;
  if (TUB_GET_RAD(&x, sa, sb, ns, &r) != 0) return 0;
  return r;
}

// Offset correction of a closed loop into growable arrays.
void correct_offset(const Sections& sec, int side, float offset, const float* x, const float* y, int n,
                    std::vector<float>& xo, std::vector<float>& yo) {
  xo.clear();
  yo.clear();
  const int ns = sec.n(), q = 0;
  for (int i = 1; i <= n - 1; ++i) {
    const int p = i == 1 ? n - 1 : i - 1;
    const float px = x[p - 1], py = y[p - 1], qx = x[i - 1], qy = y[i - 1], sx = x[i], sy = y[i];
    float u1x, u1y, d1p, d1q, u2x, u2y, d2q, d2s;
    GET_SEG_TUB_OFF(&q, sec.a.data(), sec.b.data(), &ns, &offset, &side, &px, &py, &qx, &qy, &u1x, &u1y, &d1p, &d1q);
    GET_SEG_TUB_OFF(&q, sec.a.data(), sec.b.data(), &ns, &offset, &side, &qx, &qy, &sx, &sy, &u2x, &u2y, &d2q, &d2s);
    const double cross = double(-u1x) * u2y - double(-u1y) * u2x, dot = double(-u1x) * u2x + double(-u1y) * u2y;
    const double angle = std::abs(std::atan2(cross, dot)) * 180 / kPi;
    float nx, ny;
    if (std::abs(angle - 180) >= 3) {
      // The two offset lines, extended so that their crossing is found.
      const float ax = px, ay = py + d1p, bx = qx, by = qy + d1q, cx = qx, cy = qy + d2q, dx = sx, dy = sy + d2s;
      const float ex = bx - ax, ey = by - ay, fx = dx - cx, fy = dy - cy;
      const float a1x = ax - 1000 * ex, a1y = ay - 1000 * ey, b1x = bx + 1000 * ex, b1y = by + 1000 * ey;
      const float c1x = cx - 1000 * fx, c1y = cy - 1000 * fy, d1x = dx + 1000 * fx, d1y = dy + 1000 * fy;
      const float tol = 0.001f;
      int count = 0;
      LINEX(&tol, &a1x, &a1y, &b1x, &b1y, &c1x, &c1y, &d1x, &d1y, &nx, &ny, &count);
      if (count < 1) break;
    } else {
      nx = qx;
      ny = qy + (d1q + d2q) / 2;
    }
    xo.push_back(nx);
    yo.push_back(ny);
  }
  if (!xo.empty()) {
    xo.push_back(xo.front());
    yo.push_back(yo.front());
  }
}

}  // namespace

int tube_circle_points(float r, float step) {
  if (!(r > 0) || !(step > 0)) return 0;
  const double c = std::clamp(double(r - step) / r, -1.0, 1.0);
  const double alpha = 2 * std::acos(c);
  if (!(alpha > 0)) return 0;
  int q = int(2 * kPi / alpha);
  return q / 4 * 4 + 4;
}

extern "C" {

void TAPE_VALUES(const int*) {
  g_mm_per_inch = 25.4001f;
  g_inch_per_mm = 1.0f / 25.4001f;
  const int code = 2;
  SET_KODTOL(&code);
}

void UNITS_PER_REV(const float* d, float* units, int* mode, float* factor) {
  const int table = 17, i1 = 1, i2 = 2, i3 = 3;
  *mode = INQ_COM_INT_VAL(&table, &i1);
  *units = 360;
  *factor = 0;
  if (*mode == 0 || *mode == 2) {
    const float u = GET_COM_REAL_VAL(&table, &i2);
    if (u > 0) *units = u;  // a post without units keeps degrees
  }
  if (*mode == 2 || *mode == 3) {
    *factor = GET_COM_REAL_VAL(&table, &i3);
    // No diameter or no factor: the units stay unscaled.
    if (d && *d > 0 && *factor > 0) *units = *units * *factor / *d;
  }
}

int TUB_GET_TAPE_ANGLE(const float* a, const float* x, const float* offset, const float* units, const int* c1,
                       const float* sa, const float* sb, const int* ns, const int* kind, float* out) {
  *out = 0;
  float u, factor;
  int mode;
  UNITS_PER_REV(sb, &u, &mode, &factor);
  (void)units;
  if (!(u > 0)) return -1;
  const double g = 360.0 / u;
  const double r = radius_at(*x, sa, sb, ns);
  double b;
  if (*c1 == 3) {
    if (!(r > 0)) return -1;
    double A = std::atan(*a / r) * 180 / kPi;
    if (mode == 1 || mode == 3) A = A / r * 180 / kPi;
    b = A + *offset;
  } else {
    double A;
    if (*kind == 2 || *kind == 3) {
      A = *a;
    } else {
      if (!(r > 0)) return -1;
      A = *a / r * 180 / kPi;
    }
    b = A + *offset;
  }
  b = FGET_MILIM() == 1 ? b / g : b * g_mm_per_inch / g;
  *out = float(-b);
  return 0;
}

void SEND_TUBE_COMMAND(const int* type, const int* t, const int* s, const float* L, const float* units,
                       const int* c1, const float* sa, const float* sb, const int* ns, const int* kind) {
  (void)L;
  if (*type != 3) return;
  float px = 0, py = 0, sx = 0, sy = 0, w = 0, angle = 0;
  int k = 0;
  TUB_GET_PATTERN_LOC(s, &px, &py);
  TUB_GET_SHAPE_LOC(s, &sx, &sy, &k);
  const float x = sx + px;
  TUB_GET_TAPE_ANGLE(&sy, &x, &py, units, c1, sa, sb, ns, kind, &angle);
  TUB_GET_SHAPE_WELD_CLEAR(t, &w);
  rec(w + x, angle);
  marker(3);
  rec(0, 0);
  rec(79, 75);
  marker(4);
}

void SEND_LOOP_TO_TAPE(const int* t, const int* s, const float* units, const float* p1, const float* sa,
                       const float* sb, const int* ns, const float* x, const float* y, const int* n, int* counter,
                       float* last_x, float* last_a, const float* p8, const int* kind, int* err) {
  (void)t, (void)p1, (void)units;
  const int milim = FGET_MILIM();
  *err = 0;
  float u, factor;
  int mode;
  UNITS_PER_REV(sb, &u, &mode, &factor);
  float px = 0, py = 0, sx = 0, sy = 0;
  int k = 0, c1 = 0, c2 = 0, c3 = 0, c4 = 0;
  TUB_GET_PATTERN_LOC(s, &px, &py);
  TUB_GET_SHAPE_LOC(s, &sx, &sy, &k);
  TUB_GET_SHAPE_CUT_DATA(s, &c1, &c2, &c3, &c4);
  if (*n < 1) {
    *err = 1;
    return;
  }
  // Every point's angle first: a point without a usable radius writes nothing.
  std::vector<float> angles(static_cast<size_t>(*n));
  for (int i = 0; i < *n; ++i)
    if (TUB_GET_TAPE_ANGLE(&y[i], &x[i], &py, &u, &c1, sa, sb, ns, kind, &angles[size_t(i)]) != 0) {
      *err = 1;
      return;
    }
  ++*counter;
  const int tool = FGET_INTOOL();
  if (x[0] - *last_x < 1.0f) rec(x[0] - 2.5f, *last_a);
  const double r = radius_at(sx + px, sa, sb, ns);
  double c = 2 * kPi * r;
  if (milim == 2) c *= g_inch_per_mm;
  double kerf = *p8;
  if (c > 0 && u / c < 0.999) kerf = u / c * *p8;
  if (milim == 2) kerf = kerf * g_inch_per_mm + 0.001;
  marker(13);
  for (int i = 0; i < 5; ++i) rec(float(kerf), float(kerf));
  marker(14);
  marker(11);
  rec(1, 0);
  rec(float(*counter), float(tool));
  for (int i = 0; i < 3; ++i) rec(0, 0);
  for (int i = 0; i < *n; ++i) {
    rec(x[i], angles[size_t(i)]);
    *last_x = x[i];
    *last_a = angles[size_t(i)];
  }
  marker(12);
}

void CORRECT_TUB_OFF(const int* c1, const float* sa, const float* sb, const int* ns, const int* side,
                     const float* offset, const float* x, const float* y, const int* n, float* xo, float* yo, int* no,
                     int* err) {
  (void)c1;
  *err = 0;
  Sections sec;
  sec.a.assign(sa, sa + *ns);
  sec.b.assign(sb, sb + *ns);
  std::vector<float> ox, oy;
  correct_offset(sec, *side, *offset, x, y, *n, ox, oy);
  const int cap = *no;
  if (int(ox.size()) > cap) {
    *err = 1;
    *no = 0;
    return;
  }
  std::copy(ox.begin(), ox.end(), xo);
  std::copy(oy.begin(), oy.end(), yo);
  *no = int(ox.size());
}

void GET_SEG_TUB_OFF(const int* q, const float* sa, const float* sb, const int* ns, const float* offset,
                     const int* side, const float* ax, const float* ay, const float* bx, const float* by, float* ux,
                     float* uy, float* da, float* db) {
  float len = 0;
  VECTOR(ax, ay, bx, by, ux, uy, &len);
  GET_DELTA_TUB_OFF(q, sa, sb, ns, offset, ax, ay, da);
  GET_DELTA_TUB_OFF(q, sa, sb, ns, offset, bx, by, db);
  if ((*side == 1 && *bx < *ax) || (*side == -1 && *ax < *bx)) *da = -*da, *db = -*db;
  if (std::abs(*ax - *bx) < 0.01f) *da = *db = 0;
}

void GET_DELTA_TUB_OFF(const int* q, const float* sa, const float* sb, const int* ns, const float* offset,
                       const float* x, const float* y, float* delta) {
  (void)q;
  *delta = 0;
  const double o = *offset, r = radius_at(*x, sa, sb, ns), h = std::abs(*y);
  const double a = (h + o) * (h + o) + r * r, b = -2 * o * (h + o), c = o * o - r * r;
  const double disc = b * b - 4 * a * c;
  if (!(a > 0) || disc < 0) return;  // no tube radius or no real root: no correction
  const double r1 = (-b + std::sqrt(disc)) / (2 * a), r2 = (-b - std::sqrt(disc)) / (2 * a);
  const double root = r2 >= 0 ? r2 : r1;
  if (!(std::abs(root) > 1e-12)) return;
  const double d = o / root - o;
  *delta = d < 0.01 ? 0.0f : float(d);
}

void TUBES(int* err) {
  *err = 0;
  int lead = 0, kind = 0, counter = 0, c1 = 0, c2 = 0, c3 = 0, c4 = 0, t = 0;
  float step = 1.0f, last_x = 0, last_a = 0;
  Sections sec;
  wchar16 name[65] = {0};
  const int length = 65;
  int r = 0;
  bool have_tube = false;
  auto finish = [&] {
    if (have_tube) TUBE_END(&t);
    int m = 0;
    if (*err == 3) {
      m = 9708, MESSAGE(&m);
    } else if (*err > 0 || *err == -3) {
      m = 9709, MESSAGE(&m);
      m = *err == 1 ? 9667 : 9707, MESSAGE(&m);
    } else if (*err == -1) {
      m = 99000, MESSAGE(&m);
    } else if (*err == -2) {
      m = 9990, MESSAGE(&m);
    }
  };
  TUB_GET_CURRENT_NAME(name, &length, &r);
  if (r < 1) {
    *err = -1;
    return finish();
  }
  if (TUB_INIT(name, &length, &t) != 0 || t < 1) {
    *err = t == -5 ? 2 : -1;
    return finish();
  }
  have_tube = true;
  int ns = 0;
  TUB_GET_NUM_SECTIONS(&t, &ns);
  if (ns < 2) return finish();
  sec.a.resize(size_t(ns));
  sec.b.resize(size_t(ns));
  for (int i = 1; i <= ns; ++i) TUB_GET_SECTION_DATA(&t, &i, &sec.a[size_t(i - 1)], &sec.b[size_t(i - 1)]);
  const float L = sec.a.back();
  float units, factor;
  int mode;
  UNITS_PER_REV(&sec.b[0], &units, &mode, &factor);
  int nop = 0;
  TUB_CUT_GET_NUM_OPER(&t, &nop);
  std::vector<float> x1, y1, x2, y2, x3, y3;
  for (int i = 1; i <= nop; ++i) {
    int s = 0, type = 0;
    TUB_CUT_GET_SHAPE_OBJ(&t, &i, &s);
    TUB_CUT_GET_OPER_TYPE(&t, &i, &type);
    int code = std::max(type, 1);
    FSET_INTOOL(&code);
    if (i < nop) {
      int next = 0, j = i + 1;
      TUB_CUT_GET_OPER_TYPE(&t, &j, &next);
      if (next != code) code = -code;
    } else {
      code = -1;
    }
    FSET_INTOOL(&code);
    if (s == 0 || type == 3) SEND_TUBE_COMMAND(&type, &t, &s, &L, &units, &c1, sec.a.data(), sec.b.data(), &ns, &kind);
    if (s == 0) continue;
    float p1 = 0, p3 = 0, p5 = 0, p7 = 0, p8 = 0;
    int p2 = 0, p4 = 0, p6 = 0, k = 0, nl = 0;
    TUB_GET_TUBE_PARAMS(&t, &type, &p1, &p2, &p3, &p4, &p5, &p6, &p7, &p8);
    TUB_GET_SHAPE_OFFS(&s, &type, &k, &p1);
    p6 = -p6;
    TUB_GET_NUM_LOOPS(&s, &nl);
    TUB_GET_SHAPE_CUT_DATA(&s, &c1, &c2, &c3, &c4);
    for (int j = 1; j <= nl; ++j) {
      int c = 0, n = 0;
      if (TUB_GET_SHAPE_CURVE(&s, &j, &c, &n, &kind) != 0 || c == 0 || n < 1) {
        *err = -3;
        return finish();
      }
      x1.assign(size_t(n + 10), 0);
      y1.assign(size_t(n + 10), 0);
      TUB_CONVERT_SHAPE(&c, &n, x1.data(), y1.data());
      const int coarse = 0, normal = 1;
      CHTOL(&coarse);
      int m = n;
      GET_NPTS_1(x1.data(), y1.data(), &n, &m);
      float wall = 0;
      TUB_GET_WALL_THICKNESS(&t, &wall);
      const int layers = int(std::max(0.0f, wall) / step) + 1;
      if (kind == 3) {
        const int k105 = 105;
        const float next_step = GET_DEFREAL(&k105);
        if (next_step > 0) step = next_step;  // a missing default keeps the step in force
        const int q = tube_circle_points(-x1[0], step);
        if (q == 0) {
          CHTOL(&normal);
          *err = -3;
          return finish();
        }
        m = std::max(m, q);
      }
      m = layers * std::max(m, 1) + 100;
      x2.assign(size_t(m), 0);
      y2.assign(size_t(m), 0);
      int u = 0, e = 0;
      TUB_UNFOLD_SHAPE(&t, &s, &type, sec.a.data(), sec.b.data(), &ns, x1.data(), y1.data(), &n, x2.data(),
                       y2.data(), &m, &kind, &u, &e);
      CHTOL(&normal);
      if (e != 0) {
        *err = e;
        return finish();
      }
      if (m < 1) {
        *err = -3;
        return finish();
      }
      x2.resize(size_t(m));
      y2.resize(size_t(m));
      if (c1 == 3) {
        correct_offset(sec, p6, p1, x2.data(), y2.data(), m, x3, y3);
        if (x3.empty()) {
          *err = -3;
          return finish();
        }
        x2 = x3;
        y2 = y3;
        m = int(x2.size());
      }
      float* lx = nullptr;
      float* ly = nullptr;
      int m2 = 0, closed = 0;
      TUBE_LEAD(x2.data(), y2.data(), &m, &p6, &kind, &u, &p2, &p3, &p4, &p5, &p7, &lx, &ly, &m2, &closed, &lead);
      if (lead == 0 && lx && ly && m2 > 0) {
        x3.assign(lx, lx + m2);
        y3.assign(ly, ly + m2);
      }
      utl_free(lx);
      utl_free(ly);
      if (lead != 0 || m2 < 1) {
        *err = 3;
        return finish();
      }
      if (kind == 2) {
        float px = 0, py = 0;
        TUB_GET_PATTERN_LOC(&s, &px, &py);
      }
      int e2 = 0;
      SEND_LOOP_TO_TAPE(&t, &s, &units, &p1, sec.a.data(), sec.b.data(), &ns, x3.data(), y3.data(), &m2, &counter,
                        &last_x, &last_a, &p8, &kind, &e2);
      if (e2 != 0) {
        *err = 1;
        return finish();
      }
    }
  }
  finish();
}

}  // extern "C"
