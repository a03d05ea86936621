// Accessors over the tube callback table: fetch the slot, convert, call.
#include "tubeaccess.h"

#include <vector>

#include "corekit.h"
#include "prefkit.h"
#include "tubeslots.h"

namespace {

template <class F>
F slot(int k) {
  return reinterpret_cast<F>(tube_get_cb_item(k));
}

// A real of tube t from slot k.
int real_of(int k, const int* t, float* v) {
  if (!t || !v || *t < 0) return -1;
  auto f = slot<TubSlotReal>(k);
  if (!f) return -1;
  double d = 0;
  const int r = f(t, &d);
  if (r < 0) return -1;
  *v = float(d);
  return 0;
}
// An integer answer of slot k for number t; missing gives miss.
int int_of(int k, const int* t, int* out, int miss) {
  if (!t || !out || *t < 0) return miss;
  auto f = slot<TubSlotOfTube>(k);
  if (!f) return miss;
  *out = f(t);
  return 0;
}
// The answer of slot k for (t, i - 1); missing gives 0.
int indexed_of(int k, const int* t, const int* i, int* out) {
  if (!t || !i || !out || *t < 0) return 0;
  auto f = slot<TubSlotIndexed>(k);
  if (!f) return 0;
  *out = f(t, *i - 1);
  return 0;
}
const int kOne = 1;
int g_tolerance_switch = 1;

}  // namespace

extern "C" {

int NC_tub_get_current_name(wchar16* name, int length) {
  auto f = slot<TubSlotName>(1);
  if (!f || !name || length < 1) return -1;
  name[0] = 0;
  return f(&kOne, name, length);
}
int TUB_GET_CURRENT_NAME(wchar16* name, const int* length, int* r) {
  const int v = NC_tub_get_current_name(name, length ? *length : 0);
  if (r) *r = v;
  return v;
}
int TUB_INIT(const wchar16* name, const int* length, int* t) {
  auto f = slot<TubSlotInit>(2);
  if (!f || !name || !length || *length < 1 || !t) return -1;
  // The name must end inside the buffer the caller gave.
  int n = 0;
  while (n < *length && name[n]) ++n;
  if (n == *length) return -1;
  *t = f(&kOne, name);
  return 0;
}
int TUB_GET_NAME(const int* k, wchar16* name, const int* length) {
  auto f = slot<TubSlotGetName>(3);
  if (!f || !k || !name || !length || *length < 1) return -1;
  return f(k, name, *length);
}
int TUB_GET_DRILL_DIA(const int* t, float* v) { return real_of(4, t, v); }
int TUB_GET_PLASMA_KERF(const int* t, float* v) { return real_of(5, t, v); }
int TUB_GET_LEADIN_PLASMA_LENGTH(const int* t, float* v) { return real_of(6, t, v); }
int TUB_GET_LEADOUT_PLASMA_LENGTH(const int* t, float* v) { return real_of(7, t, v); }
int TUB_GET_LEADIN_MILL_LENGTH(const int* t, float* v) { return real_of(8, t, v); }
int TUB_GET_LEADOUT_MILL_LENGTH(const int* t, float* v) { return real_of(9, t, v); }
int TUB_GET_SHAPE_WELD_CLEAR(const int* t, float* v) { return real_of(10, t, v); }
int TUB_GET_TUBE_CHANGE_CLEAR(const int* t, float* v) { return real_of(11, t, v); }
int TUB_GET_WALL_THICKNESS(const int* t, float* v) { return real_of(12, t, v); }
int TUB_GET_SHAPE_PLASMA_TO_MILL_OFF(const int* t, float* v) { return real_of(13, t, v); }
int TUB_GET_PLASMA_DIR(const int* t, int* r) { return int_of(14, t, r, -1); }
int TUB_GET_MILL_DIR(const int* t, int* r) { return int_of(15, t, r, -1); }
int TUBE_GET_WELD_DIR(const int* t, int* r) { return int_of(16, t, r, -1); }
int TUB_GET_NUM_SECTIONS(const int* t, int* n) { return int_of(17, t, n, -1); }

int TUB_GET_SECTION_DATA(const int* t, const int* i, float* a, float* b) {
  if (!t || !i || !a || !b || *t < 0) return -1;
  auto f = slot<TubSlotSection>(18);
  if (!f) return -1;
  double da = 0, db = 0;
  if (f(t, *i - 1, &da, &db) < 0) return -1;
  *a = float(da);
  *b = float(db);
  return 0;
}

int TUB_GET_TUBE_PARAMS(const int* t, const int* type, float* f1, int* i1, float* f2, int* i2, float* f3, int* i3,
                        float* f4, float* f5) {
  if (!t || !type || *t < 0) return -1;
  auto f = slot<TubSlotParams>(21);
  if (!f) return -1;
  double d1 = 0, d2 = 0, d3 = 0, d4 = 0, d5 = 0, spare = 0;
  int j1 = 0, j2 = 0, j3 = 0;
  const int r = f(t, *type, &d1, &j1, &d2, &j2, &d3, &j3, &d4, &d5, &spare);
  *f1 = float(d1), *f2 = float(d2), *f3 = float(d3), *f4 = float(d4), *f5 = float(d5);
  *i1 = j1, *i2 = j2, *i3 = j3;
  return r;
}

int TUB_GET_SHAPE_OFFS(const int* s, const int* type, int* k, float* v) {
  if (!s || !type || !k || !v || *s < 0) return -1;
  auto f = slot<TubSlotShapeOffs>(22);
  if (!f) return -1;
  double d = *v;
  const int r = f(s, *type, k, &d);
  *v = float(d);
  return r;
}
int TUB_GET_NUM_SHAPES_IN_TUBE(const int* t, int* n) { return int_of(23, t, n, 0); }
int TUB_CUT_GET_NUM_OPER(const int* t, int* n) { return int_of(24, t, n, 0); }
int TUB_GET_SHAPE_OBJ(const int* t, const int* i, int* s) { return indexed_of(25, t, i, s); }
int TUB_CUT_GET_SHAPE_OBJ(const int* t, const int* i, int* s) { return indexed_of(26, t, i, s); }
int TUB_CUT_GET_SHAPE_NAME(const int* t, const int* a, wchar16* name, const int* b) {
  if (!t || !a || !b || *t < 0) return -1;
  auto f = slot<TubSlotShapeName>(27);
  if (!f) return -1;
  f(t, *a, name, *b);
  return 0;
}
int TUB_CUT_GET_OPER_TYPE(const int* t, const int* i, int* type) { return indexed_of(28, t, i, type); }

int TUB_GET_PATTERN_LOC(const int* s, float* x, float* y) {
  if (!s || !x || !y || *s < 0) return -1;
  auto f = slot<TubSlotXY>(29);
  if (!f) return -1;
  double dx = 0, dy = 0;
  const int r = f(s, &dx, &dy);
  if (r < 0) return -1;
  *x = float(dx), *y = float(dy);
  return r;
}
int TUB_GET_SHAPE_LOC(const int* s, float* x, float* y, int* k) {
  if (!s || !x || !y || !k || *s < 0) return -1;
  auto f = slot<TubSlotXYK>(30);
  if (!f) return -1;
  double dx = 0, dy = 0;
  const int r = f(s, &dx, &dy, k);
  if (r < 0) return -1;
  *x = float(dx), *y = float(dy);
  return r;
}
int TUB_GET_SHAPE_ORIENT(const int* s, float* a, int* k) {
  if (!s || !a || !k || *s < 0) return -1;
  auto f = slot<TubSlotOrient>(31);
  if (!f) return -1;
  double d = 0;
  const int r = f(s, &d, k);
  if (r < 0) return -1;
  *a = float(d);
  return r;
}
int TUB_GET_SHAPE_CUT_DATA(const int* s, int* c1, int* c2, int* c3, int* c4) {
  if (!s || *s < 0) return -1;
  auto f = slot<TubSlotCutData>(32);
  if (!f) return -1;
  return f(s, c1, c2, c3, c4);
}
int TUB_GET_NUM_LOOPS(const int* s, int* n) { return int_of(33, s, n, 0); }
int TUB_GET_SHAPE_CURVE(const int* s, const int* i, int* c, int* n, int* kind) {
  if (!s || !i || *s < 0) return -1;
  auto f = slot<TubSlotCurve>(34);
  if (!f) return -1;
  return f(s, *i - 1, c, n, kind);
}
int TUB_CONVERT_SHAPE(const int* c, const int* n, float* x, float* y) {
  if (!c || !n || *c < 0 || *n < 0) return -1;
  auto f = slot<TubSlotConvert>(35);
  if (!f) return -1;
  std::vector<double> dx(static_cast<size_t>(*n)), dy(static_cast<size_t>(*n));
  const int r = f(c, *n, dx.data(), dy.data());
  for (int i = 0; i < *n; ++i) x[i] = float(dx[size_t(i)]), y[i] = float(dy[size_t(i)]);
  return r;
}
int TUBE_END(const int* t) {
  if (!t || *t < 0) return -1;
  auto f = slot<TubSlotOfTube>(36);
  if (!f) return -1;
  f(t);
  return 0;
}
int TUB_SET_CURRENT_NAME(const wchar16* name, const int* length) {
  auto f = slot<TubSlotInit>(37);
  if (!f || !name || !length || *length < 1) return -1;
  int n = 0;
  while (n < *length && name[n]) ++n;
  if (n == *length) return -1;
  return f(&kOne, name);
}

int TUB_UNFOLD_SHAPE(const int* t, const int* s, const int* type, const float* sa, const float* sb, const int* ns,
                     const float* x, const float* y, const int* n, float* xo, float* yo, int* no, int* kind, int* u,
                     int* err) {
  if (!t || !s || !no || *t < 0 || *s < 0) return -1;
  auto f = slot<TubSlotUnfold>(38);
  if (!f) return -1;
  const int cap = *no;
  std::vector<double> da(sa, sa + *ns), db(sb, sb + *ns), dx(x, x + *n), dy(y, y + *n);
  std::vector<double> ox(size_t(std::max(cap, 0))), oy(size_t(std::max(cap, 0)));
  int count = cap;
  const int r = f(t, *s, *type, da.data(), db.data(), *ns, dx.data(), dy.data(), *n, ox.data(), oy.data(), &count,
                  kind, u, err);
  if (count < 0 || count > cap) {
    *err = 1;
    *no = 0;
    return -1;
  }
  for (int i = 0; i < count; ++i) xo[i] = float(ox[size_t(i)]), yo[i] = float(oy[size_t(i)]);
  *no = count;
  return r;
}

int TUB_GET_RAD(const float* x, const float* sa, const float* sb, const int* n, float* r) {
  auto f = slot<TubSlotRad>(39);
  if (!f || !x || !n || !r || *n < 0) return -1;
  std::vector<double> da(sa, sa + *n), db(sb, sb + *n);
  double d = 0;
  if (f(&kOne, *x, da.data(), db.data(), *n, &d) < 0) return -1;
  *r = float(d);
  return 0;
}

int GET_NPTS_1(const float* x, const float* y, const int* n, int* m) {
  auto f = slot<TubSlotNpts>(41);
  if (!f || !n || !m || *n < 0) return -1;
  std::vector<double> dx(x, x + *n), dy(y, y + *n);
  int count = *n;
  f(&kOne, get_UserReal(40), get_module(), dx.data(), dy.data(), &count, m);
  return 0;
}

int CHTOL(const int* v) {
  const int old = g_tolerance_switch;
  if (v) g_tolerance_switch = *v;
  return old;
}
void START_ENDCUT(void*, void*, void*, void*, void*) {}

int nc_select_tube(const wchar16* name) {
  int n = 0;
  auto init = slot<TubSlotInit>(2);
  if (!init || !name || (n = init(&kOne, name)) <= 0) return 1;
  if (auto end = slot<TubSlotOfTube>(36)) end(&n);
  if (auto set = slot<TubSlotInit>(37)) set(&kOne, name);
  return 0;
}

}  // extern "C"
