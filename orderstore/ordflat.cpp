// The flat interface over the current order and its by-reference entries.
#include "ordflat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "cutlist.h"
#include "ordrecords.h"
#include "pending_calls.h"
#include "prefkit.h"

namespace {

// The pointer is fetched anew at each use rather than kept, because setCurOrder and order_free
// delete the object that a kept pointer would still name.
VexoOrder* cur() { return getCurOrder(); }

// Both values belong to the interface, not to an order: nothing in the functions below clears them
// when another order becomes current.
int g_changed = 0;
int g_change_count = 0;

// The index is not checked here, so a position such as -1, made from a missing argument or a
// stored number 0, goes on to getUPart. Callers must test the answer for null.
UPart* upart(int i) {
  VexoOrder* o = cur();
  return o ? o->getUPart(i) : nullptr;
}

NPart* npart(int i) {
  VexoOrder* o = cur();
  return o ? o->getNPart(i) : nullptr;
}

// A stored enclosing radius that the point searches can use: 0, a negative
// value or a damaged one means the radius was never measured.
bool radius_known(float r) { return r > 0 && std::isfinite(r); }

// The enclosing radius about the origin of an outline given as a marker
// list: the farthest point, an arc counted by its centre's distance plus its
// radius (it may bulge beyond its ends); other records are passed over.
float outline_reach(const RealPoint* pts, int n) {
  // Lengths are worked out in double and each one is tested for being finite before it counts, so
  // one damaged coordinate cannot spoil the whole radius. A null list or one without usable points
  // gives 0.
  double best = 0;
  for (int i = 0; pts && i < n; ++i) {
    const RealPoint& q = pts[i];
    const cutl::Kind k = cutl::kind_of(q);
    // An open arc needs the two records after it, so one that starts in the last two places is
    // passed over instead of reading beyond the list. With its centre at (3, 4) and a radius of -2
    // the reach is 5 + 2 = 7; the sign of the radius does not matter.
    if (k == cutl::Kind::ArcOpen && i + 2 < n) {
      const RealPoint& c = pts[i + 2];
      const double reach = std::hypot(double(c.x), double(c.y)) + std::fabs(double(pts[i + 1].x));
      if (std::isfinite(reach)) best = std::max(best, reach);
      i += 2;  // the (radius, direction) pair and the centre are no outline points
      continue;
    }
    if (k != cutl::Kind::Point) continue;
    const double d = std::hypot(double(q.x), double(q.y));
    if (std::isfinite(d)) best = std::max(best, d);
  }
  return float(best);
}

// A setting value that names an application-information value is resolved.
float resolved(float v) { return pk_ref_value(v, nullptr); }

// Copies at most cap - 1 characters of s and a terminating 0.
int copy_text(const std::u16string& s, wchar16* buf, int cap) {
  // The answer leaves out the terminating 0. A null buffer or a capacity of 0 or less writes
  // nothing at all, while a capacity of 1 writes just the terminator.
  if (!buf || cap <= 0) return 0;
  size_t n = std::min(s.size(), size_t(cap - 1));
  std::memcpy(buf, s.data(), n * sizeof(wchar16));
  buf[n] = 0;
  return int(n);
}

// Part and model names: at most 64 characters, then element 64 is 0.
void copy_name64(const std::u16string* s, wchar16* buf) {
  // A short name is terminated twice: "AB" sets buf[2] and buf[64] to 0 and leaves elements 3 to
  // 63 as they were. With s null the earlier text stays in the buffer, so the caller has to clear
  // it first if it will show the result regardless.
  if (!buf) return;
  if (s) copy_text(*s, buf, 65);
  buf[64] = 0;
}

// A missing by-reference argument counts as 0, which for a value is a real setting: SET_KONT with
// null stores 0.
int deref(const int* p) { return p ? *p : 0; }
float dereff(const float* p) { return p ? *p : 0.0f; }

}  // namespace

// The strip values kept by the interface.
#define ORD_DEF_STRIP_STORE(name) float g_##name = 0;
namespace {
// Gives one float for each row, such as g_xhedlim, starting at 0. This has to stand before the
// accessors generated further down, which use these names.
ORD_STRIP_VALUES(ORD_DEF_STRIP_STORE)
}
#undef ORD_DEF_STRIP_STORE

extern "C" {

// ---------------------------------------------------------------- generated accessors

#define ORD_DEF_INT_VALUE(get, set, mget, mset, neutral) \
  int get(void) { return cur() ? cur()->mget() : (neutral); } \
  void set(int v) {                                      \
    if (cur()) cur()->mset(v);                           \
  }
// The row for ord_inq_kont becomes ord_inq_kont(), which calls getKont(), and ord_set_kont(v),
// which calls setKont(v). The last column matters for ord_getInout and ord_getKutpar: they answer
// -1 without an order, where the other rows answer 0.
ORD_INT_VALUES(ORD_DEF_INT_VALUE)
#undef ORD_DEF_INT_VALUE

#define ORD_DEF_INT_GETTER(get, mget) \
  int get(void) { return cur() ? cur()->mget() : 0; }
ORD_INT_GETTERS(ORD_DEF_INT_GETTER)
#undef ORD_DEF_INT_GETTER

#define ORD_DEF_FLOAT_VALUE(get, set, mget, mset) \
  float get(void) { return cur() ? cur()->mget() : 0.0f; } \
  void set(float v) {                             \
    if (cur()) cur()->mset(v);                    \
  }
ORD_FLOAT_VALUES(ORD_DEF_FLOAT_VALUE)
#undef ORD_DEF_FLOAT_VALUE

#define ORD_DEF_FLOAT_INFO_VALUE(get, set, mget, mset) \
  float get(void) { return cur() ? cur()->mget() : 0.0f; } \
  void set(float v) {                                  \
    if (cur()) cur()->mset(resolved(v));               \
  }
ORD_FLOAT_INFO_VALUES(ORD_DEF_FLOAT_INFO_VALUE)
#undef ORD_DEF_FLOAT_INFO_VALUE

#define ORD_DEF_STRIP_VALUE(name)   \
  float ord_set_##name(float v) {   \
    g_##name = v;                   \
    return v;                       \
  }                                 \
  float ord_get_##name(void) { return g_##name; }
ORD_STRIP_VALUES(ORD_DEF_STRIP_VALUE)
#undef ORD_DEF_STRIP_VALUE

float ord_get_ypltsta(void) { return 0.0f; }

// Placement accessors go through npart, so a position without a placement reads as 0 and a write
// to it is dropped silently. A caller cannot tell that 0 from a stored 0.
#define ORD_DEF_NPART_INT_VALUE(get, set, mget, mset) \
  int get(int i) {                                    \
    NPart* p = npart(i);                              \
    return p ? p->mget() : 0;                         \
  }                                                   \
  void set(int i, int v) {                            \
    if (NPart* p = npart(i)) p->mset(v);              \
  }
// For example ord_inq_mirin(2) reads getMirin() of the third placement, and INQ_MIRIN reaches the
// same one with the number 3.
ORD_NPART_INT_VALUES(ORD_DEF_NPART_INT_VALUE)
#undef ORD_DEF_NPART_INT_VALUE

#define ORD_DEF_UPART_INT_VALUE(get, set, mget, mset) \
  int get(int i) {                                    \
    UPart* p = upart(i);                              \
    return p ? p->mget() : 0;                         \
  }                                                   \
  void set(int i, int v) {                            \
    if (UPart* p = upart(i)) p->mset(v);              \
  }
ORD_UPART_INT_VALUES(ORD_DEF_UPART_INT_VALUE)
#undef ORD_DEF_UPART_INT_VALUE

#define ORD_DEF_UPART_INT_GETTER(get, mget) \
  int get(int i) {                          \
    UPart* p = upart(i);                    \
    return p ? p->mget() : 0;               \
  }
ORD_UPART_INT_GETTERS(ORD_DEF_UPART_INT_GETTER)
#undef ORD_DEF_UPART_INT_GETTER

#define ORD_DEF_BYREF_INT_GETTER(name, fn) \
  int name(void) { return fn(); }
ORD_BYREF_INT_GETTERS(ORD_DEF_BYREF_INT_GETTER)
#undef ORD_DEF_BYREF_INT_GETTER

#define ORD_DEF_BYREF_INT_SETTER(name, fn) \
  void name(int* v) { fn(deref(v)); }
ORD_BYREF_INT_SETTERS(ORD_DEF_BYREF_INT_SETTER)
#undef ORD_DEF_BYREF_INT_SETTER

#define ORD_DEF_BYREF_FLOAT_GETTER(name, fn) \
  float name(void) { return fn(); }
ORD_BYREF_FLOAT_GETTERS(ORD_DEF_BYREF_FLOAT_GETTER)
#undef ORD_DEF_BYREF_FLOAT_GETTER

// Numbers from 1 become positions from 0; a missing argument names nothing.
#define ORD_DEF_BYREF_INDEXED_GETTER(type, name, fn) \
  type name(int* n) { return fn(n ? *n - 1 : -1); }
#define ORD_DEF_BYREF_INDEXED_INT_GETTER(name, fn) ORD_DEF_BYREF_INDEXED_GETTER(int, name, fn)
#define ORD_DEF_BYREF_INDEXED_FLOAT_GETTER(name, fn) ORD_DEF_BYREF_INDEXED_GETTER(float, name, fn)
ORD_BYREF_NPART_INT_GETTERS(ORD_DEF_BYREF_INDEXED_INT_GETTER)
ORD_BYREF_NPART_FLOAT_GETTERS(ORD_DEF_BYREF_INDEXED_FLOAT_GETTER)
ORD_BYREF_UPART_INT_GETTERS(ORD_DEF_BYREF_INDEXED_INT_GETTER)
#undef ORD_DEF_BYREF_INDEXED_INT_GETTER
#undef ORD_DEF_BYREF_INDEXED_FLOAT_GETTER
#undef ORD_DEF_BYREF_INDEXED_GETTER

#define ORD_DEF_BYREF_INDEXED_INT_SETTER(name, fn) \
  void name(int* n, int* v) { fn(n ? *n - 1 : -1, deref(v)); }
ORD_BYREF_NPART_INT_SETTERS(ORD_DEF_BYREF_INDEXED_INT_SETTER)
#undef ORD_DEF_BYREF_INDEXED_INT_SETTER

#define ORD_DEF_BYREF_CONSTANT(name, value) \
  int name(int*) { return value; }
ORD_BYREF_CONSTANTS(ORD_DEF_BYREF_CONSTANT)
#undef ORD_DEF_BYREF_CONSTANT

// ---------------------------------------------------------------- changed flag

int set_order_changed(int v) {
  // The flag takes any value, but the counter moves just for values above 0. Calls with 1, 1 and 0
  // leave the flag at 0 and add 2 to the count, so clearing the flag does not undo counted
  // changes.
  g_changed = v;
  if (v > 0) ++g_change_count;
  return v;
}

int get_order_changed(void) { return g_changed; }
int get_order_change_count(void) { return g_change_count; }
// Leaves the flag alone; the two are cleared separately.
void reset_order_change_count(void) { g_change_count = 0; }

// ---------------------------------------------------------------- order-level values

int ord_is_order(void) { return cur() ? 1 : 0; }

// Calls the two-argument form at the end of this source, not itself, and drops the count that form
// answers.
void get_order_name(wchar16* buf) { get_order_name(buf, 65); }

void ord_get_frame(float* x, float* y) {
  // The outs are cleared before the order is asked, so without an order the caller gets 0, 0
  // instead of its own old values. The other functions that fill an x and y pair do the same.
  if (x) *x = 0;
  if (y) *y = 0;
  if (cur()) cur()->getFrm(x, y);
}

void ord_set_frame(float x, float y) {
  if (cur()) cur()->setFrm(x, y);
}

void ord_set_indrv(int p, int h) {
  if (cur()) cur()->setIndrv(p, h);
}

void ord_inq_xynshead(float* x, float* y) {
  if (x) *x = 0;
  if (y) *y = 0;
  if (cur()) cur()->getPnshead(x, y);
}

void ord_set_xynshead(float x, float y) {
  if (cur()) cur()->setPnshead(x, y);
}

float ord_inq_areplt(void) { return cur() ? cur()->getAreplt() : 0.0f; }

void ord_get_plate_area(float* a) {
  VexoOrder* o = cur();
  // Worked out from the outline at each call without going through getAreplt, so the area kept in
  // the order is not used here. The sign that geo_clock may give is dropped, and an outline
  // without points gives 0.
  float v = o && o->getNopl() > 0 ? std::fabs(geo_clock(o->getFrame(), o->getNopl())) : 0.0f;
  if (a) *a = v;
}

// Despite its name this hands a value out: *a is overwritten with the order's getAreplt() and its
// incoming value is not read. The order is asked even when a is null.
void ord_set_plate_area(float* a) {
  float v = cur() ? cur()->getAreplt() : 0.0f;
  if (a) *a = v;
}

void ord_setAredrv(float v) {
  if (cur()) cur()->setAredrv(v);
}

void ord_setLastPoint(float x, float y) {
  if (cur()) cur()->setLastPoint(x, y);
}

void ord_set_ctl(float a, float b) {
  if (cur()) cur()->setCtl(a, b);
}

// The count travels through a local because it is the answer rather than an out; it stays 0
// without an order.
int ord_inq_ord_sums(float* x, float* y) {
  if (x) *x = 0;
  if (y) *y = 0;
  int n = 0;
  if (cur()) cur()->getCheckSum(x, y, &n);
  return n;
}

void ord_setCheckSum(float x, float y, int n) {
  if (cur()) cur()->setCheckSum(x, y, n);
}

void ord_getDis(float* d0, float* d1, float* d2, float* d3, float* d4, float* d5, float* d6) {
  // The order fills an array of seven, which is then dealt out to the outs by position. Any out
  // may be null, so a caller can ask for single totals.
  float d[7] = {0, 0, 0, 0, 0, 0, 0};
  if (cur()) cur()->getDis(d);
  float* out[7] = {d0, d1, d2, d3, d4, d5, d6};
  for (int k = 0; k < 7; ++k)
    if (out[k]) *out[k] = d[k];
}

void ord_zero_distim(void) {
  // Clears all seven totals together, including the first one, which ord_get_discut reads.
  const float d[7] = {0, 0, 0, 0, 0, 0, 0};
  if (cur()) cur()->setDis(d);
}

float ord_get_discut(void) {
  float d[7] = {0, 0, 0, 0, 0, 0, 0};
  if (cur()) cur()->getDis(d);
  // The first of the seven totals, the same one that ord_getDis puts into d0.
  return d[0];
}

void ADD_DISTIN(int* k, float* v) {
  if (!cur()) return;
  float d[7];
  cur()->getDis(d);
  // The totals are read, changed and written back as a whole set. With *k = 2 and *v = 1.5 the
  // third total grows by 1.5; a *k outside 0 to 6 writes the set back unchanged. A null k counts
  // as 0 and so adds to the first total.
  int i = deref(k);
  if (i >= 0 && i < 7) d[i] += dereff(v);
  cur()->setDis(d);
}

void get_order_autocut_pars(float* f1, float* f2, float* f3, int* n1, int* n2, int* n3, int* n4, int* n5, int* n6,
                            int* n7) {
  float f[3] = {0, 0, 0};
  int n[7] = {0, 0, 0, 0, 0, 0, 0};
  if (cur()) cur()->get_order_au_pars(f, n);
  // The outs are listed in the same sequence in which set_order_autocut_pars fills its arrays.
  // Keep the two in step, or values that are read and stored again would change places.
  float* fo[3] = {f1, f2, f3};
  int* no[7] = {n1, n2, n3, n4, n5, n6, n7};
  for (int k = 0; k < 3; ++k)
    if (fo[k]) *fo[k] = f[k];
  for (int k = 0; k < 7; ++k)
    if (no[k]) *no[k] = n[k];
}

void set_order_autocut_pars(float f1, float f2, float f3, int n1, int n2, int n3, int n4, int n5, int n6, int n7) {
  const float f[3] = {f1, f2, f3};
  const int n[7] = {n1, n2, n3, n4, n5, n6, n7};
  if (cur()) cur()->set_order_au_pars(f, n);
}

float ord_get_auto_entry_off(void) { return cur() ? cur()->getAutoEntryOffset() : 0.0f; }

void get_startp(float* x, float* y) {
  if (x) *x = 0;
  if (y) *y = 0;
  if (cur()) cur()->get_startp(x, y);
}

void get_startp2(float* x, float* y) {
  // The cutting list is asked first, so its being empty wins over any start point the order holds.
  // The case of no order is left to get_startp.
  if (cut_inq_npct() <= 0) {
    if (x) *x = 0;
    if (y) *y = 0;
    return;
  }
  get_startp(x, y);
}

void ord_redef_startp(int kind, const RealPoint* pts, int n) {
  if (cur()) cur()->defineStartPoint(kind, pts, n);
}

void n_set_startpp(int kind, const RealPoint* pts, int n) {
  if (cur()) cur()->set_startp(kind, pts, n);
}

void ord_getComment(wchar16* buf) {
  if (!buf) return;
  // Without an order an empty text is copied, so buf[0] becomes 0; this differs from
  // ord_get_detpa, which then leaves the start of the buffer alone. The caller must provide 81
  // elements.
  copy_text(cur() ? cur()->getComment() : std::u16string(), buf, 81);
}

void ord_setComment(const wchar16* text) {
  // A null text is stored as an empty one, so it clears the comment.
  if (cur()) cur()->setComment(text ? text : u"");
}

void ord_get_ord_mater(wchar16* buf) { ord_get_ord_mater(buf, 65); }

float ord_get_ord_thickness(void) { return cur() ? cur()->getOrderThickness() : 0.0f; }

// ---------------------------------------------------------------- unique parts

int ord_inq_not_dummy_npart(void) {
  // Counts the parts whose name is_dummy_name does not recognise, so the result can be lower than
  // ord_inq_npart().
  int n = 0;
  for (int i = 0; cur() && i < cur()->getUParts(); ++i)
    if (!ordrec::is_dummy_name(cur()->getUPart(i)->getUPartName())) ++n;
  return n;
}

// Takes a number from 1, unlike most functions of this group: ord_spart(1) is the part at position
// 0.
UPart* ord_spart(int n) { return upart(n - 1); }

int ord_get_detpa(int i, wchar16* buf) {
  UPart* p = upart(i);
  copy_name64(p ? &p->getUPartName() : nullptr, buf);
  // The total is answered whatever i is, so a result above 0 does not show that a name was copied.
  return cur() ? cur()->getUParts() : 0;
}

int ord_get_modlpa(int i, wchar16* buf) {
  UPart* p = upart(i);
  copy_name64(p ? &p->getUPartModel() : nullptr, buf);
  return cur() ? cur()->getUParts() : 0;
}

void ord_set_modlpa(int i, const wchar16* text) {
  if (UPart* p = upart(i)) p->setUPartModel(text ? text : u"");
}

int ord_get_detparts(wchar16*** names) {
  if (names) *names = nullptr;
  const int n = cur() ? cur()->getUParts() : 0;
  if (!names || n <= 0) return 0;
  // The result is all or nothing. *names was set to null above and receives the array just after
  // every buffer is filled, so a caller never sees a half-built list.
  auto** a = static_cast<wchar16**>(utl_calloc(size_t(n), sizeof(wchar16*)));
  if (!a) {
    NoMem("ord_get_detparts");
    return 0;
  }
  for (int i = 0; i < n; ++i) {
    a[i] = static_cast<wchar16*>(utl_malloc(65 * sizeof(wchar16)));
    if (!a[i]) {
      NoMem("ord_get_detparts");
      // Frees the buffers made so far, 0 to i - 1, and then the array. The answer 0 is the same as
      // for an order without parts; NoMem is what reports the difference.
      for (int j = 0; j < i; ++j) utl_free(a[j]);
      utl_free(a);
      return 0;
    }
    copy_text(cur()->getUPart(i)->getUPartName(), a[i], 65);
  }
  *names = a;
  return n;
}

int ord_UPart_number(const wchar16* name) {
  // The answer -1 covers both no order and an order without parts. In other cases the result is
  // that of getUPartNumber, with a null name looked up as an empty one.
  if (!cur() || cur()->getUParts() == 0) return -1;
  return cur()->getUPartNumber(name ? name : u"");
}

int ord_if_part_dummy(int i) {
  UPart* p = upart(i);
  return p && ordrec::is_dummy_name(p->getUPartName()) ? 1 : 0;
}

// This and the next two answer 0 for any part, as the by-reference NUMUPR, NUMPR and MSIDE do.
int ord_numupr(int) { return 0; }
int ord_numpr(int) { return 0; }
int ord_mside(int) { return 0; }

// The outer contour is taken off: a count of 4 gives 3 inner ones. If the order answers a count of
// 0, the result is -1.
int ord_intpa(int i) { return cur() ? cur()->getUPartNintern(i) - 1 : 0; }

float ord_get_areapa(int i) {
  UPart* p = upart(i);
  return p ? p->getUPartArea() : 0.0f;
}

// This getter can write. A radius that is not usable is measured from the outline and stored in
// the part, so later calls skip the measuring. Without a contour, or with no usable point in it, 0
// is stored, which still counts as unknown, and the next call tries again.
float ord_get_radpa(int i) {
  UPart* p = upart(i);
  if (!p) return 0.0f;
  float r = p->getUPartRadpa();
  if (!radius_known(r)) {
    // Not measured yet (a part added in the Order module, or read with a
    // radius of 0): taken from its outer nesting contour and kept.
    const PartInternal* c = p->getUPartIor(0);
    r = c ? outline_reach(c->points().data(), c->getInternalSize()) : 0.0f;
    p->setUPartRadpa(r);
  }
  return r;
}

void ord_set_radpa(int i, float r) {
  // The value is stored as given. Giving 0 or a negative number therefore makes the next
  // ord_get_radpa measure the radius again, which is useful after the outline has changed.
  if (UPart* p = upart(i)) p->setUPartRadpa(r);
}

void getNameSizeParams(int i, float* a, float* b, float* c, float* d) {
  // The part hands back (b, a, c, d) of its stored order.
  if (UPart* p = upart(i)) {
    // The first two outs are crossed on purpose to match the crossing in setNameSizeParams. Change
    // one of the two functions and the other must follow.
    p->getUPartSizeName(b, a, c, d);
    return;
  }
  for (float* v : {a, b, c, d})
    if (v) *v = 0;
}

void setNameSizeParams(int i, float a, float b, float c, float d) {
  // Values a = 10 and b = 20 go to the part as 20, 10, and getNameSizeParams hands them back as a
  // = 10, b = 20.
  if (UPart* p = upart(i)) p->setUPartSizeName(b, a, c, d);
}

// Takes a part number from 1 and answers b, the value that getUPartSizeName delivers through its
// first argument.
float ord_sizpa(int n) {
  float a = 0, b = 0;
  getNameSizeParams(n - 1, &a, &b, nullptr, nullptr);
  return b;
}

PartInternal* ord_get_UPart_internal(int i, int k) {
  UPart* p = upart(i);
  return p ? p->getUPartIcr(k) : nullptr;
}

PartInternal* ord_get_UPart_ior(int i, int k) {
  UPart* p = upart(i);
  return p ? p->getUPartIor(k) : nullptr;
}

int ord_get_UPart_icr(int i, int k, RealPoint** pts, int* n) {
  if (pts) *pts = nullptr;
  if (n) *n = 0;
  PartInternal* c = ord_get_UPart_internal(i, k);
  if (!c || !pts) return 0;
  const int m = c->getInternalSize();
  // An empty contour still yields an array, with room for the ten spare points, which the caller
  // has to free. Since the answer is 0 both then and on failure, *pts being null is what marks the
  // failure.
  auto* a = static_cast<RealPoint*>(utl_calloc(size_t(m) + 10, sizeof(RealPoint)));
  if (!a) {
    NoMem("ord_get_UPart_icr");
    return 0;
  }
  if (m > 0) std::memcpy(a, c->points().data(), sizeof(RealPoint) * size_t(m));
  *pts = a;
  if (n) *n = m;
  return m;
}

GEOITEM* ord_get_UPart_geoitem(int i, int j) {
  UPart* p = upart(i);
  return p ? p->getUPartGeoItem(j) : nullptr;
}

VexoAttribute* ord_get_UPart_attr(int i, int j) {
  UPart* p = upart(i);
  return p ? p->getUPartAttr(j) : nullptr;
}

int ord_get_all_UPart_attr_values(int j, AttrValueArray* array) {
  // Here -1 means that nothing was looked up, for want of an order or of an array to fill.
  if (!cur() || !array) return -1;
  return cur()->getAllUPartAttrValues(j, array);
}

float order_part_holes(int i, float* area, float* perim, float* holesperim) {
  // The four values are gathered in locals so that any out may be null; a position without a part
  // leaves them all at 0.
  float a = 0, p = 0, ha = 0, hp = 0;
  if (UPart* u = upart(i)) u->partHoles(&a, &p, &ha, &hp);
  if (area) *area = a;
  if (perim) *perim = p;
  if (holesperim) *holesperim = hp;
  return ha;
}

void ord_AddPart(UPart* p) {
  // Without an order p is neither taken nor deleted, so the caller still holds it. ord_AddNestPart
  // and ord_AddGroup behave alike.
  if (cur()) cur()->addUPart(p);
}

// Note the swapped arguments: the position comes first here and second in replaceUPart. The answer
// is -1 without an order.
int ord_replacePart(int i, UPart* p) { return cur() ? cur()->replaceUPart(p, i) : -1; }

int ord_deletePart(int i) {
  // A negative position, which DELPAR produces from a null argument or the number 0, is stopped
  // here with 0. The upper bound is left to deleteUPart.
  if (!cur() || i < 0) return 0;
  return cur()->deleteUPart(i);
}

// ---------------------------------------------------------------- placements

NPart* ord_nest(int n) { return npart(n - 1); }

int ord_inq_locin(int i) {
  // No order or a negative position gives -1, while ord_inq_mirin and the other generated
  // placement getters give 0 in these cases. ord_inq_locgin follows the same rule as this one.
  if (!cur() || i < 0) return -1;
  return cur()->getNPartLocin(i);
}

void ord_set_locin(int i, int n) {
  if (NPart* p = npart(i)) p->setLocin(n);
}

int ord_inq_locgin(int i) {
  if (!cur() || i < 0) return -1;
  return cur()->getNPartLocgin(i);
}

void ord_set_locgin(int i, int n) {
  if (NPart* p = npart(i)) p->setLocgin(n);
}

int ord_inq_idays(int i) {
  NPart* p = npart(i);
  return p ? p->getIdays() : 0;
}

float ord_xin(int i) {
  NPart* p = npart(i);
  return p ? p->getIn().x : 0.0f;
}

float ord_yin(int i) {
  NPart* p = npart(i);
  return p ? p->getIn().y : 0.0f;
}

void ord_set_xin(int i, float x, float y) {
  // Both coordinates are set in one call; to move a placement along one axis, read the other with
  // ord_xin or ord_yin and pass it back.
  if (NPart* p = npart(i)) p->setIn(x, y);
}

float ord_get_angin(int i) {
  NPart* p = npart(i);
  return p ? p->getAngin() : 0.0f;
}

void ord_set_angin(int i, float a) {
  if (NPart* p = npart(i)) p->setAngin(a);
}

int ord_if_npart_dummy(int i) {
  NPart* p = npart(i);
  // The stored part number counts from 1, so locin 3 asks about the part at position 2. A
  // placement whose locin is not above 0, such as a group, answers 0.
  return p && p->getLocin() > 0 ? ord_if_part_dummy(p->getLocin() - 1) : 0;
}

int check_if_order_nest_parts(void) { return cur() ? ord_inq_nparts() : 0; }

int check_if_order_drive_group(void) {
  const int d = ord_inq_ndrive();
  // The range test must come before the lookup: ndrive is a number from 1, and 0 means no
  // placement to look at. With 5 placements and ndrive 3, the placement at position 2 decides.
  // Without an order both counts are 0 and so is the answer.
  return d >= 1 && d <= ord_inq_nparts() && ord_inq_locgin(d - 1) > 0 ? 1 : 0;
}

int check_if_order_cut_parts(int flag) {
  // Without an order ord_inq_nparts() is 0, so the loop does not run and the answer is 0 for any
  // flag.
  int n = 0;
  for (int i = 0; i < ord_inq_nparts(); ++i)
    if (ord_inq_kutnum(i) >= 1) ++n;
  if (flag == 1 && cut_inq_npct() <= 8) return 0;
  return n;
}

float ord_radall(int i) {
  NPart* p = npart(i);
  if (!p) return 0.0f;
  // The two branches count differently: ord_get_radpa wants a position from 0, hence the minus
  // one, while ord_group_radius wants the stored group number as it stands. Adjusting both alike
  // would pick the neighbouring group.
  if (p->getLocin() > 0) return ord_get_radpa(p->getLocin() - 1);
  return ord_group_radius(p->getLocgin());
}

// Works as ord_get_radpa does for parts: a radius that is not usable is measured once and written
// into the group, and a result of 0 is measured again at the next call.
float ord_group_radius(int n) {
  UGroup* g = cur() ? cur()->getUGroup(n - 1) : nullptr;
  if (!g) return 0.0f;
  float r = g->getGroupRad();
  if (!radius_known(r)) {
    // A group read without its radius: taken from its outline and kept.
    r = outline_reach(g->groupOutline(), g->getGroupNPoints());
    g->setGroupRad(r);
  }
  return r;
}

int ord_all_pts(void) {
  int total = 0;
  for (int i = 0; cur() && i < cur()->getNParts(); ++i) {
    // A part counts once for each placement: three placements of a part with 40 contour points add
    // 120. A placement for which no unique part is found, such as a group, adds nothing.
    UPart* u = upart(cur()->getNPart(i)->getLocin() - 1);
    if (!u) continue;
    for (const auto& c : u->nestingContours()) total += c->getInternalSize();
  }
  return total;
}

void ord_AddNestPart(NPart* p) {
  if (cur()) cur()->addNPart(p);
}

void n_nstdet_export_order(int n, float x, float y, float a, int m) {
  if (!cur()) return;
  // The order was tested before this allocation, so no placement is made that nobody would take.
  // The number n is that of the unique part, counted from 1, and is stored unchanged.
  auto* p = new NPart;
  p->setLocin(n);
  p->setIn(x, y);
  p->setAngin(a);
  p->setMirin(m);
  p->setNtran(2);
  cur()->addNPart(p);
  // These two belong to the order, not to the placement, and are cleared again with each placement
  // that is added.
  cur()->setKont(0);
  cur()->setNsolid(0);
}

void ord_reset_nparts(void) {
  if (cur()) cur()->resetNParts();
}

void ord_delete_AllNest(void) {
  if (cur()) cur()->deleteAllNest();
}

void cut_linest(int mode, int i) {
  if (cur()) cur()->linest(mode, i);
}

void ord_reline(int i) {
  if (cur()) cur()->reline(i);
}

void ord_ret_head_drive(void) {
  VexoOrder* o = cur();
  // With one head there is nothing to give back, and ndrive 0 means that no placement is being
  // driven.
  if (!o || o->getNdrive() <= 0 || o->getNheads() <= 1) return;
  NPart* p = o->getNPart(o->getNdrive() - 1);
  if (!p) return;
  // With 3 heads the count rises by 2, so a part with 5 left goes to 7. A number without a unique
  // part is ignored by give.
  const int more = o->getNheads() - 1;
  auto give = [&](int number) {
    if (UPart* u = o->getUPart(number - 1)) u->setUPartNumUps(u->getUPartNumUps() + more);
  };
  if (p->getLocin() > 0) {
    give(p->getLocin());
  } else if (UGroup* g = o->getUGroup(p->getLocgin() - 1)) {
    // Each member gives on its own, so a part that occurs twice in the group gets the amount
    // twice: with 3 heads, 4 in all.
    for (int j = 0; j < g->getNPartsInGroup(); ++j) give(g->getPartInGroup(j)->getUpNumber());
  }
}

// ---------------------------------------------------------------- groups and the rest

UGroup* ord_ugu(int n) {
  // Takes a group number from 1. The two functions that follow take a position from 0 instead, so
  // the same group is ord_ugu(1) and ord_inq_parts_numb_in_group(0).
  if (!cur() || n <= 0) return nullptr;
  return cur()->getUGroup(n - 1);
}

int ord_inq_parts_numb_in_group(int g) {
  UGroup* p = cur() ? cur()->getUGroup(g) : nullptr;
  return p ? p->getNPartsInGroup() : 0;
}

int ord_inq_up_part_from_group(int g, int j) {
  UGroup* p = cur() ? cur()->getUGroup(g) : nullptr;
  OUnion* m = p ? p->getPartInGroup(j) : nullptr;
  // Part numbers count from 1, so 0 can stand for a missing group or member.
  return m ? m->getUpNumber() : 0;
}

void ord_AddGroup(UGroup* p) {
  if (cur()) cur()->addUGroup(p);
}

void ord_deleteGroup(int g) {
  if (cur()) cur()->deleteUGroup(g);
}

void ord_delete_AllGroups(void) {
  if (cur()) cur()->deleteAllGroups();
}

GEOITEM* ord_ordgeo(int j) { return cur() ? cur()->getOrdgeo(j) : nullptr; }

void ord_deleteAllGeo(void) {
  if (cur()) cur()->free_Geo();
}

VexoAttribute* ord_get_ord_attr(int j) { return cur() ? cur()->getOrderAttr(j) : nullptr; }

void ord_set_ord_attr(int j, VexoAttribute* a) {
  if (cur()) cur()->setOrderAttr(j, a);
}

// Without an order the attribute is deleted here, unlike the parts, placements and groups given to
// the other adders. The caller must not use a, or delete it, after such a call.
void ord_add_ord_attr(VexoAttribute* a) {
  if (cur())
    cur()->addOrderAttrib(a);
  else
    delete a;
}

void ord_delete_ord_attr(int j) {
  if (cur()) cur()->deleteOrdAttr(j);
}

CUTSETDSC* ord_getExtern(void) { return cur() ? cur()->getExternLead() : nullptr; }
CUTSETDSC* ord_getIntern(void) { return cur() ? cur()->getInternLead() : nullptr; }
CUTSETDSC* ord_getHoles(void) { return cur() ? cur()->getHolesLead() : nullptr; }
CUTSETDSC* ord_getExtra(void) { return cur() ? cur()->getExtraLead() : nullptr; }

void ord_setExtern(const CUTSETDSC* d) {
  if (cur()) cur()->setExternLead(d);
}
void ord_setIntern(const CUTSETDSC* d) {
  if (cur()) cur()->setInternLead(d);
}
void ord_setHoles(const CUTSETDSC* d) {
  if (cur()) cur()->setHolesLead(d);
}
void ord_setExtra(const CUTSETDSC* d) {
  if (cur()) cur()->setExtraLead(d);
}

int ord_getMac(int k, wchar16* name, CUTSETDSC* ext, CUTSETDSC* in, CUTSETDSC* hol, CUTSETDSC* xtr) {
  // Valid positions run from 0 to get_UserMachu() - 1. An order is required as well, even though
  // the machine is looked up by k alone.
  if (!cur() || k < 0 || k >= get_UserMachu()) return -1;
  return get_UserMachine(k, name, ext, in, hol, xtr);
}

int ord_get_drv(RealPoint** p) {
  int n = 0;
  // getDrv sets n through its reference parameter. The pointer is passed on as received; no copy
  // is made here.
  RealPoint* pts = cur() ? cur()->getDrv(n) : nullptr;
  if (p) *p = pts;
  return n;
}

void ord_set_drv(const float* x, const float* y, int n) {
  if (!cur()) return;
  std::vector<RealPoint> pts;
  // A null x or y, or n of 0 or less, leaves the list empty, and the order is then given an
  // outline of 0 points rather than being left as it was. The array handed to setDrv lasts just
  // until this function returns.
  for (int i = 0; x && y && i < n; ++i) pts.push_back(RealPoint{x[i], y[i]});
  cur()->setDrv(pts.data(), int(pts.size()));
}

int ord_indrv(float x, float y) {
  if (!cur()) return 0;
  RealPoint* pts = nullptr;
  int n = ord_getdrv(&pts);
  // This uses ord_getdrv, not ord_get_drv above, and releases the array it receives. The release
  // has to follow the test, which still reads the points. Without an outline the point counts as
  // outside.
  int in = n > 0 && pts ? geo_inpoly(x, y, pts, n) : 0;
  utl_free(pts);
  return in ? 1 : 0;
}

// ---------------------------------------------------------------- by-reference entries

void SET_OFFDRV(float* v) { ord_set_offdrv(dereff(v)); }

// Both values go through unchanged, with no step from number to position.
void SET_INDRV(int* p, int* h) { ord_set_indrv(deref(p), deref(h)); }

void INQ_XYNSHEAD(float* x, float* y) { ord_inq_xynshead(x, y); }

// The number 1 becomes position 0, and a null n becomes -1; a missing coordinate is stored as 0.
void SET_XIN(int* n, float* x, float* y) { ord_set_xin(n ? *n - 1 : -1, dereff(x), dereff(y)); }

void SET_ANGIN(int* n, float* a) { ord_set_angin(n ? *n - 1 : -1, dereff(a)); }

void RADALL(int* n, float* r) {
  // The radius is asked for even when r is null, so the call can still measure and store it in the
  // part or group.
  float v = ord_radall(n ? *n - 1 : -1);
  if (r) *r = v;
}

// The part count that ord_get_detpa answers is dropped.
void GET_DETPA(int* n, wchar16* buf) { ord_get_detpa(n ? *n - 1 : -1, buf); }

int INQ_PARTS_NUMB_IN_GROUP(int* n) { return ord_inq_parts_numb_in_group(n ? *n - 1 : -1); }

int INQ_UP_PART_FROM_GROUP(int* n, int* m) {
  return ord_inq_up_part_from_group(n ? *n - 1 : -1, m ? *m - 1 : -1);
}

int DELPAR(int* n) { return ord_deletePart(n ? *n - 1 : -1); }

// Only the placement is turned into a position; the mode passes as given, with 0 for a missing
// one.
void LINEST(int* mode, int* n) { cut_linest(deref(mode), n ? *n - 1 : -1); }

// A null n counts as 0 points and so empties the drive outline.
void SET_DRV(float* x, float* y, int* n) { ord_set_drv(x, y, deref(n)); }

// The record number *i is handed on as it is, without the decrease that placement and part numbers
// get.
int BEFORE_H(int* f, int* i, int* h, int* b, float* d) { return cut_before_h(deref(f), deref(i), h, b, d); }

}  // extern "C"

// ---------------------------------------------------------------- forms with a capacity

int get_order_name(wchar16* buf, int cap) {
  // This form stands outside the extern "C" block because two overloads of one name cannot both
  // have C linkage.
  return copy_text(cur() ? cur()->getNamord() : std::u16string(), buf, cap);
}

int ord_get_ord_mater(wchar16* buf, int cap) {
  return copy_text(cur() ? cur()->getOrderMaterial() : std::u16string(), buf, cap);
}
