// Derived order figures, the part filter, the order geometry and the nest
// drawn into the current geometry.
#include "ordfigures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "corekit.h"
#include "module_ids.h"
#include "ordflat.h"
#include "ordrecords.h"
#include "outlines.h"
#include "planekit.h"
#include "prefkit.h"
#include "shapestore.h"

namespace {

// Works out utilisation, extents, check sums and filtered part lists from the current order,
// copies drawing items into it and draws its nest. The order is fetched through cur() at the start
// of a call and not kept, so results follow a change of current order; ordfig::nest_util_of takes
// its order as an argument instead and serves any order. A placement leads to its part or group
// through a number that starts at 1, with 0 meaning none, while direct loops over the order count
// from 0. The display toggles are the only state held here between calls; the sums of ord_chordn
// live in the caller's variables.
VexoOrder* cur() { return getCurOrder(); }

// Held per process and not per order, so changing the current order leaves them as they are.
int g_kuttgs = 0, g_martgs = 0, g_ktxtgs = 0, g_newtg = 0;

bool is_order_item_kind(int kind) { return kind == GK_ORDCUT || kind == GK_ORDMARK || kind == GK_ORDTEXT; }

// A null part counts as an ordinary one, so callers that read the part afterwards still need their
// own null test.
bool is_dummy(const UPart* u) { return u && ordrec::is_dummy_name(u->getUPartName()); }

// Widens min/max by the box bmin/bmax unless that box is empty.
void widen_by(const float* bmin, const float* bmax, float* min, float* max) {
  // An empty box has min above max; passing its corners on would pull the limits out to its start
  // values.
  if (bmin[0] > bmax[0] || bmin[1] > bmax[1]) return;
  geo_limxy(bmin, min, max);
  geo_limxy(bmax, min, max);
}

// Text bounds and values compared as the framework compares strings.
bool between(const std::u16string& v, const std::u16string& a, const std::u16string& b) {
  // The bounds may come in either order and both ends are included. Comparison goes by code unit,
  // so case matters and a longer word sorts after its own beginning: with bounds "A" and "M",
  // "Lid" passes but "Ma" does not.
  const std::u16string& lo = std::min(a, b);
  const std::u16string& hi = std::max(a, b);
  return lo.compare(v) <= 0 && v.compare(hi) <= 0;
}

std::u16string trim_blanks(const std::u16string& s) {
  size_t b = s.find_first_not_of(u' ');
  if (b == std::u16string::npos) return {};
  size_t e = s.find_last_not_of(u' ');
  return s.substr(b, e - b + 1);
}

// The words of a key-word attribute: split at ")", ",", ";" and blanks,
// trimmed, without empty and repeated words.
std::vector<std::u16string> key_words(const std::u16string& v) {
  // Example: "steel, thin;steel" gives "steel" and "thin". The blank after the comma closes an
  // empty word, which is dropped, and the second "steel" is already in the list.
  std::vector<std::u16string> out;
  std::u16string w;
  auto flush = [&] {
    std::u16string t = trim_blanks(w);
    w.clear();
    if (!t.empty() && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
  };
  for (char16_t c : v) {
    if (c == u')' || c == u',' || c == u';' || c == u' ')
      flush();
    else
      w += c;
  }
  // The last word has no separator behind it, so it is stored only by this call.
  flush();
  return out;
}

bool same_without_case(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t x = a[i], y = b[i];
    // Only the letters A to Z are folded; accented and other letters must match exactly.
    if (x >= u'A' && x <= u'Z') x = char16_t(x + 32);
    if (y >= u'A' && y <= u'Z') y = char16_t(y + 32);
    if (x != y) return false;
  }
  return true;
}

// One attribute of a part tested against a filter attribute and its bounds.
bool attribute_passes(const VexoAttribute& a, const VexoAttribute& f, const std::u16string& low,
                      const std::u16string& high) {
  const int cat = f.getAttrCategory();
  if (cat == 100) {
    // The part's value is read with the part's own format and the bounds with the filter's, so the
    // two may be written differently and still compare as dates.
    const long v = get_full_date_from_format(a.getAttrValue(), a.getAttrFormat());
    const long l = get_full_date_from_format(low, f.getAttrFormat());
    const long h = get_full_date_from_format(high, f.getAttrFormat());
    return std::min(l, h) <= v && v <= std::max(l, h);
  }
  if (cat == 102) {
    // Text that does not scan as a number leaves its variable at 0, so it is compared as 0. Bounds
    // of 10 and 5 accept 7, because the smaller one is taken as the lower.
    double v = 0, l = 0, h = 0;
    bk_sscanf(a.getAttrValue().c_str(), "%lf", &v);
    bk_sscanf(low.c_str(), "%lf", &l);
    bk_sscanf(high.c_str(), "%lf", &h);
    return std::min(l, h) <= v && v <= std::max(l, h);
  }
  // One word within the bounds is enough here, whereas other text is compared as a whole.
  if (same_without_case(a.getAttrName(), u"Key word")) {
    for (const std::u16string& w : key_words(a.getAttrValue()))
      if (between(w, low, high)) return true;
    return false;
  }
  return between(a.getAttrValue(), low, high);
}

// The filter pointer refers into the caller's vector and holds only while that vector is
// unchanged; the bounds are copies.
struct ActiveFilter {
  const VexoAttribute* filter;
  std::u16string low, high;
};

// A matching attribute out of bounds rejects the part at once, whatever the other filters say.
// With an empty list of active filters the answer is false, so the caller must handle the
// unfiltered case itself.
bool part_passes(const UPart& p, const std::vector<ActiveFilter>& active) {
  bool passing = false;
  for (const ActiveFilter& af : active) {
    for (int j = 0; j < p.getUPartAttrNumber(); ++j) {
      const VexoAttribute* a = p.getUPartAttr(j);
      if (a->getAttrName() != af.filter->getAttrName() || a->getAttrCategory() != af.filter->getAttrCategory())
        continue;
      if (!attribute_passes(*a, *af.filter, af.low, af.high)) return false;
      passing = true;
    }
    if (!passing) return false;
  }
  return passing;
}

}  // namespace

float ordfig::nest_util_of(const VexoOrder& o) {
  const int nopl = o.getNopl();
  // The absolute value makes the direction in which the outline runs irrelevant.
  double plate = nopl > 0 && o.getFrame() ? std::fabs(geo_clock(o.getFrame(), nopl)) : 0.0;
  double S = 0;
  for (int i = 0; i < o.getNParts(); ++i) {
    const NPart* p = o.getNPart(i);
    if (p->getLocin() > 0) {
      UPart* up = o.getUPart(p->getLocin() - 1);
      if (!up) continue;
      // A placeholder takes area away from the plate instead of adding to the used area. With a
      // plate of 1000, a placeholder of 200 and parts of 400 the result is 400 / 800, or 50
      // percent.
      if (is_dummy(up))
        plate -= std::fabs(up->getUPartArea());
      else
        S += up->getUPartArea();
    } else if (UGroup* g = p->getLocgin() > 0 ? o.getUGroup(p->getLocgin() - 1) : nullptr) {
      for (int j = 0; j < g->getNPartsInGroup(); ++j)
        if (UPart* up = o.getUPart(g->getPartInGroup(j)->getUpNumber() - 1)) S += up->getUPartArea();
    }
  }
  // A plate without area (or one that the placeholders use up) has no
  // utilisation.
  return plate > 0 ? float(S / plate * 100) : 0.0f;
}

extern "C" {

int set_KUTTGS(int v) { return g_kuttgs = v; }
int set_MARTGS(int v) { return g_martgs = v; }
int set_KTXTGS(int v) { return g_ktxtgs = v; }
int set_NEWTG(int v) { return g_newtg = v; }
int get_KUTTGS(void) { return g_kuttgs; }
int get_MARTGS(void) { return g_martgs; }
int get_KTXTGS(void) { return g_ktxtgs; }
int get_NEWTG(void) { return g_newtg; }

void stoord(void) {
  VexoOrder* o = cur();
  if (!o) return;
  // The old items go first, so a repeated call replaces the order geometry instead of adding to
  // it.
  if (o->getNordgeo() > 0) o->free_Geo();
  const int n = npgeo();
  for (int i = 0; i < n; ++i) {
    const GEOITEM* g = n_get_geoitem(i);
    if (!g || g->kodgm <= 0 || !is_order_item_kind(g->intgm)) continue;
    GEOITEM* c = ordrec::new_item();
    // When memory runs out, the copies added so far stay in the order.
    if (!c) {
      NoMem("stoord");
      return;
    }
    copy_geo_item(g, c);
    o->addGeo(c);
  }
}

void n_ordgeo(int mode, int* refused) {
  if (refused) *refused = 0;
  VexoOrder* o = cur();
  if (!o) return;
  if (o->getNdrive() != 0 || o->getGroupNum() > 0) {
    krn_cd_message(1, 1509);
    if (refused) *refused = 1;
    return;
  }
  // The first contour that really has points is passed with step 1 and later ones with 0; an empty
  // contour leaves step alone, so the next one still counts as first.
  auto draw_contour = [](int i, int k, int& step) {
    RealPoint* pts = nullptr;
    const int n = ord_getpan(i, k, &pts);
    if (n > 0 && pts) {
      n_polgeo1(reinterpret_cast<const float*>(pts), n, step, 16);
      step = 0;
    }
    utl_free(pts);
  };
  if (mode == 2 && o->getNopl() > 0 && o->getFrame()) {
    n_polgeo1(reinterpret_cast<const float*>(o->getFrame()), o->getNopl(), 1, 15);
    int step = 1;
    for (int i = 0; i < o->getNParts(); ++i)
      if (ord_if_npart_dummy(i)) draw_contour(i, 0, step);
    return;
  }
  int step = 1;
  for (int i = 0; i < o->getNParts(); ++i) {
    const NPart* p = o->getNPart(i);
    UPart* u = p->getLocin() > 0 ? o->getUPart(p->getLocin() - 1) : nullptr;
    if (!u || is_dummy(u)) continue;
    // A little hole is mirrored first, then turned, then shifted. A hole at (10, 5), mirrored,
    // turned by 90 degrees and placed at (100, 200) becomes (10, -5), then (5, 10), and is drawn
    // at (105, 210).
    const double a = p->getAngin(), c = std::cos(a), s = std::sin(a);
    for (int j = 0; j < u->getUPartNptm(); ++j) {
      const GEOITEM* g = u->getUPartGeoItem(j);
      if (!g || g->intgm != GK_LITTLEHOLE) continue;
      const float r = g->p1x;
      double x = g->p2x, y = p->getMirin() ? -g->p2y : g->p2y;
      const float cx = float(x * c - y * s + p->getIn().x), cy = float(y * c + x * s + p->getIn().y);
      // Start and end are the same point, which makes the arc a full circle.
      n_dataar1(r, 0, cx, cy, cx + r, cy, cx + r, cy, step);
    }
    // Contour 0 is the outer one, so the holes of a part are drawn before its outline.
    for (int k = 1; k < u->getUPartNinterns(); ++k) draw_contour(i, k, step);
    draw_contour(i, 0, step);
  }
}

void ord_chordn(int compare, int* count, float* sa, float* sx, float* sy, int* changed) {
  if (changed) *changed = 0;
  VexoOrder* o = cur();
  if (!o) return;
  float Sx = 0, Sy = 0, Sa = 0;
  const int n = o->getNParts();
  for (int i = 0; i < n; ++i) {
    const NPart* p = o->getNPart(i);
    Sx += p->getIn().x;
    // Keeps a growing sum in a range where neighbouring float values lie less than 0.01 apart, the
    // tolerance of the later comparison.
    if (Sx > 90000) Sx -= 90000;
    Sy += p->getIn().y;
    if (Sy > 90000) Sy -= 90000;
    Sa += p->getAngin();
    if (Sa > 90000) Sa -= 90000;
  }
  if (compare == 0) {
    if (count) *count = n;
    // The extra 1 exceeds the tolerance, so a later comparison with unchanged placements reports a
    // change after sums were stored while a part was driven.
    if (o->getNdrive() != 0 && n > 0) Sx += 1;
    if (sx) *sx = Sx;
    if (sy) *sy = Sy;
    if (sa) *sa = Sa;
    if (changed) *changed = 1;
    return;
  }
  if (!count || n != *count) {
    if (changed) *changed = 1;
    return;
  }
  // A missing stored sum counts as a change.
  const bool same = sx && sy && sa && std::fabs(Sx - *sx) <= 0.01f && std::fabs(Sy - *sy) <= 0.01f &&
                    std::fabs(Sa - *sa) <= 0.01f;
  if (changed) *changed = same ? 0 : 1;
}

int ord_lim(int module, int i, float* xmin, float* ymin, float* xmax, float* ymax, int mode, int widen) {
  VexoOrder* o = cur();
  // The index counts from 0 here, unlike the part number of a placement.
  UPart* u = o ? o->getUPart(i) : nullptr;
  if (!u) return 0;
  const PartInternal* outer = u->getUPartIcr(0);
  if (!outer || outer->getInternalSize() <= 0) return 0;
  // The limits start inverted, so the first box sets both ends.
  float min[2] = {1e25f, 1e25f}, max[2] = {-1e25f, -1e25f};
  for (int j = 0; j < u->getUPartNptm(); ++j) {
    const GEOITEM* g = u->getUPartGeoItem(j);
    if (!g) continue;
    const int kind = g->intgm;
    if (kind == GK_CUT || kind == GK_MARK || kind == GK_BEVELCUT || kind == GK_BEVELMARK) {
      if (!g->pts || g->npts <= 0) continue;
      float bmin[2], bmax[2];
      n_boxstr(g->pts, g->npts, kind, bmin, bmax);
      widen_by(bmin, bmax, min, max);
    } else if (kind == GK_LITTLEHOLE && g->p1x > 0 && g->p1x <= 1000) {
      // A little hole's radius is its first value, as everywhere else.
      const float r = g->p1x;
      geo_boxarc(g->p2x, g->p2y, r, 0, g->p2x + r, g->p2y, g->p2x + r, g->p2y, min, max);
    }
  }
  const int n = outer->getInternalSize();
  std::vector<float> xs(static_cast<size_t>(n)), ys(static_cast<size_t>(n));
  outer->getXY(xs.data(), ys.data());
  float* ox = nullptr;
  float* oy = nullptr;
  int on = 0;
  geo_crtoor(get_UserReal(40), module, xs.data(), ys.data(), &n, &ox, &oy, &on);
  // Either array may exist without the other, so both are released; the caller's outputs stay
  // untouched.
  if (!ox || !oy || on <= 0) {
    utl_free(ox);
    utl_free(oy);
    NoMem("dropal0");
    return 0;
  }
  float bmin[2], bmax[2];
  geo_parbox_2(ox, oy, on, &bmin[0], &bmin[1], &bmax[0], &bmax[1]);
  utl_free(ox);
  utl_free(oy);
  widen_by(bmin, bmax, min, max);
  if (widen) {
    const float f = mode == 2 ? 0.1f : 0.05f;
    // A box of 200 by 100 grows in mode 2 by 20 on each side, to 240 by 140; in other modes by 10.
    // The margin is worked out before the limits move, so both directions get the same amount.
    const float d = std::max(f * (max[0] - min[0]), f * (max[1] - min[1]));
    min[0] -= d, min[1] -= d, max[0] += d, max[1] += d;
  }
  if (xmin) *xmin = min[0];
  if (ymin) *ymin = min[1];
  if (xmax) *xmax = max[0];
  if (ymax) *ymax = max[1];
  return 0;
}

// Counts each unique part as often as the order asks for it, whether placed or not, whereas
// nest_util counts the placements.
void order_util(float* u) {
  float r = 0;
  VexoOrder* o = cur();
  if (o && o->getNplt() > 0) {
    float A = 0;
    ord_get_plate_area(&A);
    double S = 0, plate = A;
    for (int i = 0; i < o->getUParts(); ++i) {
      UPart* p = o->getUPart(i);
      // Widened to double before multiplying, so large quantities lose less precision.
      const double a = double(p->getUPartArea()) * p->getUPartNumInOrder();
      if (is_dummy(p))
        plate -= std::fabs(a);
      else
        S += a;
    }
    // A plate without area (or one that the placeholders use up) has no
    // utilisation.
    if (plate > 0) r = float(S / plate * 100);
  }
  if (u) *u = r;
}

void nest_util(float* u) {
  VexoOrder* o = cur();
  float r = o ? ordfig::nest_util_of(*o) : 0.0f;
  if (u) *u = r;
}

void n_utilit(int module, float* u) {
  if (module == APP_ORDER)
    order_util(u);
  else
    nest_util(u);
}

int recalc_ior_cut(float t) {
  VexoOrder* o = cur();
  if (!o) return 0;
  for (int i = 0; i < o->getUParts(); ++i) {
    UPart* p = o->getUPart(i);
    for (int j = 0; j < int(p->storedContours().size()); ++j) {
      // This reference belongs to the stored contour that is replaced below, so it must not be
      // used after the replacement.
      const std::vector<RealPoint>& src = p->storedContours()[size_t(j)]->points();
      RealPoint* pts = nullptr;
      const int m = geo_ucrtoor_tol(t, APP_CUT, src.data(), int(src.size()), &pts);
      auto c = std::make_unique<PartInternal>();
      for (int k = 0; pts && k < m; ++k) c->AddXY(pts[k].x, pts[k].y);
      utl_free(pts);
      // On success the order's part owns the new contour and the pointer must let go of it;
      // otherwise it is deleted here.
      if (p->replaceIorInternal(c.get(), j)) c.release();
    }
  }
  return o->getUParts();
}

}  // extern "C"

int ord_get_filter_detparts(AttrValueArray* names, AttrValueArray* models, const std::vector<VexoAttribute>* filters,
                            const AttrValueArray* lows, const AttrValueArray* highs) {
  VexoOrder* o = cur();
  if (!o || o->getUParts() == 0 || !names || !models) return 0;
  // Without user-defined part attributes the filters have nothing to refer to, and the parts are
  // listed unfiltered.
  const bool no_filter = !filters || filters->empty() || getUserPartAttrCount() == 0;
  std::vector<ActiveFilter> active;
  if (!no_filter) {
    for (int d = 0; d < getUserPartAttrCount(); ++d) {
      const VexoAttribute* def = getUserPartAttr(d);
      if (!def) continue;
      for (size_t f = 0; f < filters->size(); ++f) {
        const VexoAttribute& fa = (*filters)[f];
        // A filter takes effect only when a user-defined attribute has the same name and category.
        // The first such filter wins for each definition; filters that match no definition are
        // ignored.
        if (fa.getAttrName() != def->getAttrName() || fa.getAttrCategory() != def->getAttrCategory()) continue;
        ActiveFilter af{&fa, {}, {}};
        // A bound list shorter than the filters leaves the remaining bounds empty.
        if (lows && f < lows->size()) af.low = (*lows)[f];
        if (highs && f < highs->size()) af.high = (*highs)[f];
        active.push_back(af);
        break;
      }
    }
  }
  for (int i = 0; i < o->getUParts(); ++i) {
    const UPart* p = o->getUPart(i);
    if (!no_filter && !part_passes(*p, active)) continue;
    if (p->getUPartName() == u"##dummy_hole") continue;
    // Both arrays grow together, so entries added here keep name and model in step if the arrays
    // had equal length before the call.
    names->push_back(p->getUPartName());
    models->push_back(p->getUPartModel());
  }
  // Entries already in names before the call are included in this count.
  return int(names->size());
}
