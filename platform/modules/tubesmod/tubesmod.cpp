// The Tubes module's tubes and the functions it registers in the tube
// callback table. Shape numbers are tube * 1000 + shape index (from 1),
// curve numbers shape number * 100 + loop index (from 1).
#include "tubesmod.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tubes {
namespace {

std::vector<Tube> g_tubes;
int g_current = 0;
int g_ended = 0;
int g_unfolded = 0;

const Tube* tube_of(const int* t) {
  if (!t || *t < 1 || size_t(*t) > g_tubes.size()) return nullptr;
  return &g_tubes[size_t(*t - 1)];
}
const Shape* shape_of(const int* s) {
  if (!s || *s < 1) return nullptr;
  const int t = *s / 1000, i = *s % 1000;
  const Tube* tb = tube_of(&t);
  if (!tb || i < 1 || size_t(i) > tb->shapes.size()) return nullptr;
  return &tb->shapes[size_t(i - 1)];
}
const Loop* loop_of(int c) {
  const int s = c / 100, j = c % 100;
  const Shape* sh = shape_of(&s);
  if (!sh || j < 1 || size_t(j) > sh->loops.size()) return nullptr;
  return &sh->loops[size_t(j - 1)];
}
int copy_name(const std::u16string& from, wchar16* to, int cap) {
  if (!to || cap < 1) return -1;
  const size_t n = std::min(from.size(), size_t(cap - 1));
  std::copy_n(from.data(), n, reinterpret_cast<char16_t*>(to));
  to[n] = 0;
  return 1;
}
int find(const wchar16* name) {
  if (!name) return 0;
  const std::u16string n(reinterpret_cast<const char16_t*>(name));
  for (size_t i = 0; i < g_tubes.size(); ++i)
    if (g_tubes[i].name == n) return g_tubes[i].refuse ? -5 : int(i + 1);
  return 0;
}

int s_current_name(const int*, wchar16* name, int cap) {
  if (g_current < 1) return 0;
  return copy_name(g_tubes[size_t(g_current - 1)].name, name, cap);
}
int s_init(const int*, const wchar16* name) { return find(name); }
int s_get_name(const int* k, wchar16* name, int cap) {
  const Tube* t = tube_of(k);
  return t ? copy_name(t->name, name, cap) : 0;
}
template <double Tube::*M>
int s_real(const int* t, double* v) {
  const Tube* tb = tube_of(t);
  if (!tb) return -1;
  *v = tb->*M;
  return 0;
}
int s_plasma_dir(const int* t) { return tube_of(t) ? tube_of(t)->side : 0; }
int s_num_sections(const int* t) { return tube_of(t) ? int(tube_of(t)->stations.size()) : 0; }
int s_section(const int* t, int i, double* a, double* b) {
  const Tube* tb = tube_of(t);
  if (!tb || i < 0 || size_t(i) >= tb->stations.size()) return -1;
  *a = tb->stations[size_t(i)];
  *b = 2 * tb->radius();  // the diameter the rotary units are scaled from
  return 0;
}
int s_params(const int* t, int, double* f1, int* i1, double* f2, int* i2, double* f3, int* i3, double* f4,
             double* f5, double* spare) {
  const Tube* tb = tube_of(t);
  if (!tb) return -1;
  *f1 = tb->offset;
  *i1 = tb->lead_in;
  *f2 = tb->lead_in_len;
  *i2 = tb->lead_out;
  *f3 = tb->lead_out_len;
  *i3 = tb->side;
  *f4 = tb->lead_extra;
  *f5 = tb->kerf;
  *spare = 0;
  return 0;
}
int s_shape_offs(const int* s, int, int* k, double*) {
  if (!shape_of(s)) return -1;
  *k = 0;
  return 0;
}
int s_num_shapes(const int* t) { return tube_of(t) ? int(tube_of(t)->shapes.size()) : 0; }
int s_num_oper(const int* t) { return tube_of(t) ? int(tube_of(t)->ops.size()) : 0; }
int s_shape_obj(const int* t, int i) {
  const Tube* tb = tube_of(t);
  return tb && i >= 0 && size_t(i) < tb->shapes.size() ? *t * 1000 + i + 1 : 0;
}
int s_cut_shape_obj(const int* t, int i) {
  const Tube* tb = tube_of(t);
  if (!tb || i < 0 || size_t(i) >= tb->ops.size()) return 0;
  const int s = tb->ops[size_t(i)].shape;
  return s > 0 ? *t * 1000 + s : 0;
}
int s_shape_name(const int* t, int, wchar16* name, int b) {
  return tube_of(t) ? copy_name(u"SHAPE", name, b) : -1;
}
int s_oper_type(const int* t, int i) {
  const Tube* tb = tube_of(t);
  return tb && i >= 0 && size_t(i) < tb->ops.size() ? tb->ops[size_t(i)].type : 0;
}
int s_pattern_loc(const int* s, double* x, double* y) {
  const Shape* sh = shape_of(s);
  if (!sh) return -1;
  *x = sh->px;
  *y = sh->py;
  return 0;
}
int s_shape_loc(const int* s, double* x, double* y, int* k) {
  const Shape* sh = shape_of(s);
  if (!sh) return -1;
  *x = sh->x;
  *y = sh->y;
  *k = 0;
  return 0;
}
int s_orient(const int* s, double* a, int* k) {
  const Shape* sh = shape_of(s);
  if (!sh) return -1;
  *a = sh->orient;
  *k = 0;
  return 0;
}
int s_cut_data(const int* s, int* c1, int* c2, int* c3, int* c4) {
  const Shape* sh = shape_of(s);
  if (!sh) return -1;
  *c1 = sh->cut_kind;
  *c2 = *c3 = *c4 = 0;
  return 0;
}
int s_num_loops(const int* s) { return shape_of(s) ? int(shape_of(s)->loops.size()) : 0; }
int s_curve(const int* s, int i, int* c, int* n, int* kind) {
  const Shape* sh = shape_of(s);
  if (!sh || i < 0 || size_t(i) >= sh->loops.size()) return -1;
  const Loop& l = sh->loops[size_t(i)];
  *c = l.x.empty() ? 0 : *s * 100 + i + 1;
  *n = int(l.x.size());
  *kind = l.kind;
  return 0;
}
int s_convert(const int* c, int n, double* x, double* y) {
  const Loop* l = c ? loop_of(*c) : nullptr;
  if (!l || n < 0) return -1;
  const size_t k = std::min(size_t(n), l->x.size());
  std::copy_n(l->x.begin(), k, x);
  std::copy_n(l->y.begin(), k, y);
  return 0;
}
int s_end(const int* t) {
  if (!tube_of(t)) return -1;
  ++g_ended;
  return 0;
}
int s_set_current(const int*, const wchar16* name) {
  const int t = find(name);
  if (t < 1) return -1;
  g_current = t;
  return 0;
}
int s_unfold(const int* t, int s, int, const double*, const double*, int, const double* x, const double* y, int n,
             double* xo, double* yo, int* no, int* kind, int* u, int* err) {
  const Shape* sh = shape_of(&s);
  *err = 0;
  if (!tube_of(t) || !sh) {
    *err = 1;
    return -1;
  }
  const int cap = *no;
  *u = 0;
  if (*kind == 3 && n > 0) {
    // A circle takes the points the caller made room for: one layer.
    const double r = -x[0];
    const int m = std::max(4, cap - 100);
    if (m + 1 > cap || r <= 0) {
      *err = 2;
      return -1;
    }
    for (int i = 0; i <= m; ++i) {
      const double a = std::numbers::pi + 2 * std::numbers::pi * i / m;
      xo[i] = sh->x + sh->px + r * std::cos(a);
      yo[i] = sh->y + r * std::sin(a);
    }
    *no = g_unfolded = m + 1;
    return 0;
  }
  if (n > cap) {
    *err = 2;
    return -1;
  }
  for (int i = 0; i < n; ++i) {
    xo[i] = x[i] + sh->x + sh->px;
    yo[i] = y[i] + sh->y;
  }
  *no = g_unfolded = n;
  return 0;
}
int s_rad(const int*, double, const double*, const double*, int, double* r) {
  if (g_current < 1) return -1;
  *r = g_tubes[size_t(g_current - 1)].radius();
  return 0;
}
int s_npts(const int*, double, int, const double*, const double*, const int* n, int* m) {
  *m = n ? *n : 0;
  return 0;
}

template <class F>
void put(int k, F f) {
  tube_set_cb_item(k, reinterpret_cast<TubeCbItem>(f));
}

}  // namespace

double Tube::radius() const { return section == Section::Round ? size / 2 : 4 * size / (2 * std::numbers::pi); }

void install(std::vector<Tube> tubes) {
  g_tubes = std::move(tubes);
  g_current = g_tubes.empty() ? 0 : 1;
  g_ended = 0;
  tube_clear_cb_items();
  put(1, TubSlotName(s_current_name));
  put(2, TubSlotInit(s_init));
  put(3, TubSlotGetName(s_get_name));
  put(4, TubSlotReal(s_real<&Tube::drill_dia>));
  put(5, TubSlotReal(s_real<&Tube::kerf>));
  put(6, TubSlotReal(s_real<&Tube::lead_in_len>));
  put(7, TubSlotReal(s_real<&Tube::lead_out_len>));
  put(8, TubSlotReal(s_real<&Tube::lead_in_len>));
  put(9, TubSlotReal(s_real<&Tube::lead_out_len>));
  put(10, TubSlotReal(s_real<&Tube::weld_clear>));
  put(11, TubSlotReal(s_real<&Tube::weld_clear>));
  put(12, TubSlotReal(s_real<&Tube::wall>));
  put(13, TubSlotReal(s_real<&Tube::offset>));
  put(14, TubSlotOfTube(s_plasma_dir));
  put(15, TubSlotOfTube(s_plasma_dir));
  put(16, TubSlotOfTube(s_plasma_dir));
  put(17, TubSlotOfTube(s_num_sections));
  put(18, TubSlotSection(s_section));
  put(21, TubSlotParams(s_params));
  put(22, TubSlotShapeOffs(s_shape_offs));
  put(23, TubSlotOfTube(s_num_shapes));
  put(24, TubSlotOfTube(s_num_oper));
  put(25, TubSlotIndexed(s_shape_obj));
  put(26, TubSlotIndexed(s_cut_shape_obj));
  put(27, TubSlotShapeName(s_shape_name));
  put(28, TubSlotIndexed(s_oper_type));
  put(29, TubSlotXY(s_pattern_loc));
  put(30, TubSlotXYK(s_shape_loc));
  put(31, TubSlotOrient(s_orient));
  put(32, TubSlotCutData(s_cut_data));
  put(33, TubSlotOfTube(s_num_loops));
  put(34, TubSlotCurve(s_curve));
  put(35, TubSlotConvert(s_convert));
  put(36, TubSlotOfTube(s_end));
  put(37, TubSlotInit(s_set_current));
  put(38, TubSlotUnfold(s_unfold));
  put(39, TubSlotRad(s_rad));
  put(41, TubSlotNpts(s_npts));
}

void uninstall() {
  tube_clear_cb_items();
  g_tubes.clear();
  g_current = 0;
}
void drop_slot(int k) { tube_set_cb_item(k, nullptr); }
int current() { return g_current; }
const std::vector<Tube>& held() { return g_tubes; }
int ended_count() { return g_ended; }
int last_unfold_count() { return g_unfolded; }

}  // namespace tubes
