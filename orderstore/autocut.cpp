// Working state of the automatic cutting order: the automatic-cut flag, the
// pseudo parts that keep later leads clear of the leads already placed, the
// pick-failure table, the roll-back of an incomplete automatic cut, and the
// questions about contours and holes the automatic cut asks.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "autocut_internal.h"
#include "ordpick.h"
#include "basekit.h"
#include "leads.h"
#include "module_ids.h"
#include "ordflat.h"
#include "outlines.h"
#include "planekit.h"
#include "prefkit.h"

namespace {

int g_auto_cut_flag = 0;

PseudoPart* g_pdb = nullptr;
int g_nb_db = 0;

constexpr int kMaxFails = 10;
PIKFAIL g_fails[kMaxFails];
int g_nfails = 0;
float g_min_offset = 0;

// An owned placed outline from a planekit or outline call.
struct Outline {
  RealPoint* pts = nullptr;
  int n = 0;
  ~Outline() { utl_free(pts); }
  std::vector<float> flat() const {
    std::vector<float> f;
    for (int k = 0; k < n; ++k) {
      f.push_back(pts[k].x);
      f.push_back(pts[k].y);
    }
    return f;
  }
};

}  // namespace

extern "C" {

int get_auto_cut_flag(void) { return g_auto_cut_flag; }
int set_auto_cut_flag(int v) { return g_auto_cut_flag = v; }

// ---------------------------------------------------------------- pseudo parts
int n_build_pseudo_part(float d, int kind, const RealPoint* pts, int n, RealPoint* out, float* radius, float* cx,
                        float* cy) {
  (void)kind;
  if (!pts || n <= 0 || !out) return -1;
  if (n == 2 && geo_distan(pts[0].x, pts[0].y, pts[1].x, pts[1].y) < 0.01) n = 1;
  if (n == 1) {
    const float px = pts[0].x, py = pts[0].y;
    const RealPoint sq[5] = {{px - d, py - d}, {px - d, py + d}, {px + d, py + d}, {px + d, py - d}, {px - d, py - d}};
    std::copy(sq, sq + 5, out);
    if (radius) *radius = d;
    if (cx) *cx = px;
    if (cy) *cy = py;
    return 5;
  }
  // The lead's points with arcs broken into points; the count is checked
  // before anything is copied.
  std::vector<RealPoint> p;
  if (n < 4) {
    p.assign(pts, pts + n);
  } else {
    RealPoint* broken = nullptr;
    int m = geo_ucrtoor_tol(get_UserReal(40), APP_CUT, pts, n, &broken);
    if (m > 0 && broken) p.assign(broken, broken + m);
    utl_free(broken);
    if (m <= 0) return -1;
  }
  if (p.size() > 1023) return -1;
  // There and back: b points become 2b - 1, the last equal to the first.
  const int b = int(p.size());
  for (int k = b - 2; k >= 0; --k) p.push_back(p[size_t(k)]);
  const int m = int(p.size());
  std::vector<float> xs(static_cast<size_t>(m)), ys(static_cast<size_t>(m));
  for (int k = 0; k < m; ++k) {
    xs[size_t(k)] = p[size_t(k)].x;
    ys[size_t(k)] = p[size_t(k)].y;
  }
  const int cap = 12 * m + 10;
  std::vector<float> ox(static_cast<size_t>(cap)), oy(static_cast<size_t>(cap));
  int on = cap - 3, err = 0;
  TRYOFF(&d, xs.data(), ys.data(), &m, ox.data(), oy.data(), &on, &err);
  if (err == 1521) {
    // The there-and-back chain encloses no area, which the closed offset
    // refuses: offset it as an open chain with sharp corners (its far end is
    // squared off at the distance) and square off its start the same way.
    int closed = 0, corner = 0, side = 1;
    on = cap - 3;
    err = 0;
    OFFSET(xs.data(), ys.data(), &m, &closed, &corner, &side, &d, ox.data(), oy.data(), &on, &err);
    float ux = 0, uy = 0;
    for (int k = 1; k < b && ux == 0 && uy == 0; ++k) geo_vector(xs[0], ys[0], xs[size_t(k)], ys[size_t(k)], &ux, &uy);
    if (err == 0 && on >= 2) {
      const float fx = ox[0], fy = oy[0], lx = ox[size_t(on - 1)], ly = oy[size_t(on - 1)];
      ox[size_t(on)] = lx - d * ux;
      oy[size_t(on)] = ly - d * uy;
      ox[size_t(on + 1)] = fx - d * ux;
      oy[size_t(on + 1)] = fy - d * uy;
      ox[size_t(on + 2)] = fx;
      oy[size_t(on + 2)] = fy;
      on += 3;
    }
  }
  if (err != 0 || on <= 0 || on > 1023) return -1;
  for (int k = 0; k < on; ++k) out[k] = RealPoint{ox[size_t(k)], oy[size_t(k)]};
  float gx = 0, gy = 0, area = 0;
  if (geo_cegrav(ox.data(), oy.data(), on, &gx, &gy, &area) != 0) {
    float x0, y0, x1, y1;
    geo_parbox_2(ox.data(), oy.data(), on, &x0, &y0, &x1, &y1);
    gx = (x0 + x1) / 2;
    gy = (y0 + y1) / 2;
  }
  std::vector<RealPoint> moved(out, out + on);
  for (RealPoint& q : moved)
    if (acut::is_point(q)) {
      q.x -= gx;
      q.y -= gy;
    }
  if (radius) *radius = n_parradP(moved.data(), on);
  if (cx) *cx = gx;
  if (cy) *cy = gy;
  return on;
}

void inc_nbDB(void) { ++g_nb_db; }
int get_nbDB(void) { return g_nb_db; }
PseudoPart* get_pdb_first(void) { return g_pdb; }
PseudoPart* get_pdb_first_next(void) { return g_pdb ? g_pdb->next : nullptr; }
PseudoPart* set_pdb_first(PseudoPart* p) { return g_pdb = p; }

PseudoPart* free_pseudo_db(int level) {
  while (g_pdb && (level <= 0 || g_pdb->level >= level)) {
    PseudoPart* next = g_pdb->next;
    utl_free(g_pdb);
    g_pdb = next;
    if (g_nb_db > 0) --g_nb_db;
  }
  if (!g_pdb) g_nb_db = 0;
  return g_pdb;
}

int build_pseudo_db(float d) {
  // Records still linked are freed, not lost.
  free_pseudo_db(-1);
  int built = 0;
  cutl::Reader r;
  const int n = r.size();
  for (int a = 8; a < n; ++a) {
    const int code = r.code(a);
    if (code != CC_LEAD_IN && code != CC_LEAD_OUT) continue;
    if (a + 1 >= n) break;
    const int m = std::clamp(cutl::as_int(r.at(a + 1).y), 0, n);
    std::vector<RealPoint> pts;
    int k = a + (m + 1) / 2 + 3;
    for (; k < n && !cutl::is_control(r.at(k)) && pts.size() < 20; ++k) pts.push_back(r.at(k));
    a = k;  // the loop's step goes one past the record where collecting stopped
    if (pts.size() < 2) continue;
    auto* rec = static_cast<PseudoPart*>(utl_malloc(sizeof(PseudoPart)));
    if (!rec) {
      NoMem("autocut12>15");
      break;
    }
    std::memset(rec, 0, sizeof(PseudoPart));
    rec->next = g_pdb;
    g_pdb = rec;
    ++g_nb_db;
    rec->kind = code == CC_LEAD_IN ? 1 : 0;
    rec->level = 0;
    rec->count = n_build_pseudo_part(d, rec->kind, pts.data(), int(pts.size()), rec->outline, &rec->radius, &rec->cx,
                                     &rec->cy);
    ++built;
  }
  return built;
}

void n_auto_uncomplete_backup(int start, int a, int b, int* pa, int* pb) {
  if (pa) *pa = a;
  if (pb) *pb = b;
  int h = 1;
  cut_before_h(0, cut_inq_npct(), &h, nullptr, nullptr);
  if (h < 1) h = 1;
  cutl::Reader r;
  auto lower = [](int part) {
    NPart* p = acut::nested(part);
    if (p) p->setKutnum(std::max(0, p->getKutnum() - 1));
  };
  for (int i = std::max(start, 0); i < r.size(); ++i) {
    const int code = r.code(i);
    if (code != CC_CONTOUR && code != CC_ITEM) continue;
    for (int j = 1; j <= h && i + j < r.size() && !cutl::is_control(r.at(i + j)); ++j) {
      const int part = cutl::as_int(r.at(i + j).x), contour = cutl::as_int(r.at(i + j).y);
      if (code == CC_CONTOUR && contour < 0) cut_set_hole_index(part, contour, -1);
      lower(part);
    }
  }
  free_pseudo_db(start);
}

void set_min_current_offset(float v) { g_min_offset = v; }
float get_min_current_offset(void) { return g_min_offset; }

// ---------------------------------------------------------------- pick failures
void pk_process_pikpar_failed(float ax, float ay, float bx, float by, int k) {
  float *x = nullptr, *y = nullptr;
  int n = 0;
  ord_getpin_2(std::abs(k) - 1, 0, &x, &y, &n);
  if (!x || !y || n <= 0) {
    utl_free(x);
    utl_free(y);
    return;
  }
  float cx, cy, t;
  double d;
  if (geo_cutpar_2(ax, ay, bx, by, x, y, n, &cx, &cy, &t) > 0) {
    d = geo_distan(bx, by, cx, cy);
  } else {
    int seg;
    float fx, fy;
    d = geo_closst_2(x, y, n, bx, by, &seg, &t, &fx, &fy);
  }
  if (d < g_min_offset) g_min_offset = float(d);
  utl_free(x);
  utl_free(y);
}

PIKFAIL* pk_find_curr_pikfail(int key) {
  for (int k = 0; k < g_nfails; ++k)
    if (g_fails[k].key == key) return &g_fails[k];
  return nullptr;
}

int pk_save_pikfail(int key) {
  if (PIKFAIL* f = pk_find_curr_pikfail(key)) {
    ++f->count;
    f->offset = std::max(f->offset, g_min_offset);
    return 1;
  }
  if (g_nfails >= kMaxFails) return -3;
  g_fails[g_nfails++] = PIKFAIL{key, g_min_offset, 1};
  return 1;
}

void correct_pikfailDB(float a, float b) {
  const float add = std::max(a, b);
  for (int k = 0; k < g_nfails; ++k) g_fails[k].offset += add;
}

void set_pikfail_size(int n) { g_nfails = std::clamp(n, 0, kMaxFails); }
void put_cnt_fail(int n) { set_pikfail_size(n); }

int oto_fail(int* n, PIKFAIL** table) {
  if (n) *n = g_nfails;
  if (table) *table = g_fails;
  return 0;
}

void cut_oto_fails(int* n, int* keys, float* offsets, int f1, int f2) {
  if (f1 == 0 && f2 == 0) {
    g_nfails = 0;
    if (n) *n = 0;
    return;
  }
  for (int k = 0; k < g_nfails; ++k) {
    if (keys) keys[k] = g_fails[k].key;
    if (offsets) offsets[k] = g_fails[k].offset;
  }
  if (n) *n = g_nfails;
}

}  // extern "C"

// ---------------------------------------------------------------- contours and holes
namespace {

bool inside_outline(int i, float x, float y) {
  Outline o;
  o.n = ord_getpin(i, 0, &o.pts);
  return o.n > 0 && o.pts && geo_inpoly(x, y, o.pts, o.n) == 1;
}

// The first element of a lead: a segment or an arc from (s) to the reference
// point, for the crossing test of cut_pikpar_for_lead.
struct LeadElement {
  bool valid = false, arc = false;
  RealPoint s{0, 0}, e{0, 0}, c{0, 0};
  float r = 0;
  int dir = 0;
};

bool element_crosses(const LeadElement& el, int i) {
  Outline o;
  o.n = ord_getpin(i, 0, &o.pts);
  if (o.n < 2 || !o.pts) return false;
  float bx0, by0, bx1, by1;
  std::vector<float> f = o.flat();
  std::vector<float> xs, ys;
  for (int k = 0; k < o.n; ++k) {
    xs.push_back(o.pts[k].x);
    ys.push_back(o.pts[k].y);
  }
  geo_parbox_2(xs.data(), ys.data(), o.n, &bx0, &by0, &bx1, &by1);
  float min[2] = {1e25f, 1e25f}, max[2] = {-1e25f, -1e25f};
  if (el.arc) {
    geo_boxarc(el.c.x, el.c.y, el.r, el.dir, el.s.x, el.s.y, el.e.x, el.e.y, min, max);
  } else {
    geo_lnbox(el.s.x, el.s.y, el.e.x, el.e.y, &min[0], &min[1], &max[0], &max[1]);
  }
  if (max[0] < bx0 || min[0] > bx1 || max[1] < by0 || min[1] > by1) return false;
  for (int k = 0; k + 1 < o.n; ++k) {
    const RealPoint a = o.pts[k], b = o.pts[k + 1];
    float x[2], y[2], t1[2], t2[2];
    const bool last = k + 2 == o.n;
    if (!el.arc) {
      int c = geo_lineline(0.00001f, el.s.x, el.s.y, el.e.x, el.e.y, a.x, a.y, b.x, b.y, x, y, t1, t2);
      for (int q = 0; q < c; ++q)
        if (geo_distan(x[q], y[q], el.s.x, el.s.y) >= 0.01 && (t1[q] < 1 || (t1[q] == 1 && last))) return true;
    } else {
      int c = geo_linearc(0.00001f, a.x, a.y, b.x, b.y, el.r, el.dir, el.c.x, el.c.y, el.s.x, el.s.y, el.e.x, el.e.y,
                          x, y, t1, t2);
      for (int q = 0; q < c; ++q)
        if (t2[q] >= 0 && t2[q] <= 1.001f) return true;
    }
  }
  return false;
}

// The placement to cut at (x, y) (from 0), or -1 for none; el, when given,
// also accepts a candidate whose outline the lead's first element crosses.
int find_placement(float x, float y, const LeadElement* el, bool* dummy) {
  *dummy = false;
  const int np = acut::nparts();
  std::vector<char> ruled(size_t(np), 0);
  for (int i = np - 1; i >= 0; --i) {
    if (ord_inq_intin(i) == 0) continue;
    NPart* p = acut::npart(i);
    const float r = ord_radall(i);
    if (geo_distan(x, y, p->getIn().x, p->getIn().y) <= r && inside_outline(i, x, y)) {
      if (ord_if_npart_dummy(i)) {
        *dummy = true;
        return -1;
      }
      return i;
    }
    ruled[size_t(i)] = 1;
  }
  for (;;) {
    int cand = -1;
    float best = 1e9f;
    for (int i = 0; i < np; ++i) {
      if (ruled[size_t(i)] || ord_inq_intin(i) >= 1) continue;
      NPart* p = acut::npart(i);
      const float dx = x - p->getIn().x, dy = y - p->getIn().y, d2 = dx * dx + dy * dy;
      const float r = ord_radall(i);
      if (d2 > r * r) {
        ruled[size_t(i)] = 1;
        continue;
      }
      if (d2 < best) {
        best = d2;
        cand = i;
        if (ord_if_npart_dummy(i)) {
          *dummy = true;
          return -1;
        }
      }
    }
    if (cand < 0) return -1;
    if (inside_outline(cand, x, y) || (el && el->valid && element_crosses(*el, cand))) return cand;
    ruled[size_t(cand)] = 1;
  }
}

int pikpar(float x, float y, bool holes, const LeadElement* el, int* contour, float* dist, float* fx, float* fy) {
  int dummy_c = 0;
  float dummy_f = 0;
  if (!contour) contour = &dummy_c;
  if (!dist) dist = &dummy_f;
  *contour = 0;
  *dist = 0;
  int hcount = 0;
  get_Holes(&hcount);
  int hpart = 0, hindex = 0;
  float hx = 0, hy = 0, hd = 1e25f;
  if (holes) {
    hindex = cut_inq_closest_hole_in_part(x, y, &hpart, &hx, &hy, &hd);
    if (hindex < 0) return 0;
  }
  if (acut::nparts() <= 0) return 0;
  bool dummy = false;
  const int i = find_placement(x, y, el, &dummy);
  if (i < 0) return 0;
  if (el) return i + 1;
  Outline outer;
  outer.n = ord_getpan(i, 0, &outer.pts);
  float bx = x, by = y;
  if (outer.n > 0 && outer.pts) {
    std::vector<float> f = outer.flat();
    int seg;
    float t;
    *dist = float(geo_closst(f.data(), outer.n, x, y, &seg, &t, &bx, &by));
  }
  const int nk = ord_intpa(ord_inq_locin(i) - 1);
  for (int k = 1; k <= nk; ++k) {
    Outline h;
    h.n = ord_getpan(i, k, &h.pts);
    if (h.n <= 0 || !h.pts) continue;
    float x0, y0, x1, y1;
    geo_partbox(h.pts, h.n, &x0, &y0, &x1, &y1);
    if (x >= x0 && x <= x1 && y >= y0 && y <= y1 && geo_inpoly(x, y, h.pts, h.n) == 1) return 0;
    std::vector<float> f = h.flat();
    int seg;
    float t, hfx, hfy;
    float d = float(geo_closst(f.data(), h.n, x, y, &seg, &t, &hfx, &hfy));
    if (d < *dist) {
      *dist = d;
      *contour = k;
      bx = hfx;
      by = hfy;
    }
  }
  int answer = i + 1;
  if (holes && hcount > 0 && hd <= *dist) {
    answer = -hpart;
    *contour = hindex;
    *dist = hd;
    bx = hx;
    by = hy;
  }
  if (fx) *fx = bx;
  if (fy) *fy = by;
  return answer;
}

}  // namespace

extern "C" {

int cut_pikpar(float x, float y, int* contour, float* dist, float* fx, float* fy) {
  return pikpar(x, y, true, nullptr, contour, dist, fx, fy);
}

int cut_pikpar_for_lead(int flag, int rec, int* contour, float* dist, float* fx, float* fy) {
  const int n = cut_inq_npct();
  if (rec < 0 || rec + 1 >= n) return 0;
  LeadElement el;
  RealPoint s{cut_xct(rec), cut_yct(rec)};
  RealPoint ref{cut_xct(rec + 1), cut_yct(rec + 1)};
  el.s = s;
  if (vx_is_arc_marker(ref.x)) {
    if (rec + 4 >= n) return 0;
    el.arc = true;
    el.r = cut_xct(rec + 2);
    el.dir = cut_yct(rec + 2) > 0 ? 1 : (cut_yct(rec + 2) < 0 ? -1 : 0);
    el.c = RealPoint{cut_xct(rec + 3), cut_yct(rec + 3)};
    ref = RealPoint{cut_xct(rec + 4), cut_yct(rec + 4)};
  }
  el.e = ref;
  el.valid = true;
  if (flag == 0) return pikpar(ref.x, ref.y, true, nullptr, contour, dist, fx, fy);
  return pikpar(ref.x, ref.y, false, &el, contour, dist, fx, fy);
}

int n_insipa(int i, int j) {
  const int np = acut::nparts();
  if (i < 0 || j < 0 || i >= np || j >= np) return 0;
  int in = ord_inq_intin(j);
  if (in == i + 1) return 1;
  // Up the chain of holes; a damaged chain that loops stops after every
  // placement was passed once.
  for (int steps = 0; in >= 1 && in <= np && steps < np; ++steps) {
    if (in == i + 1) return -1;
    in = ord_inq_intin(in - 1);
  }
  return 0;
}

int if_there_are_parts_in_the_hole(int i, int k) {
  Outline h;
  h.n = ord_getpan(i, k, &h.pts);
  if (h.n <= 0 || !h.pts) return 0;
  for (int j = 0; j < acut::nparts(); ++j) {
    if (ord_inq_intin(j) != i + 1) continue;
    NPart* p = acut::npart(j);
    if (geo_inpoly(p->getIn().x, p->getIn().y, h.pts, h.n) == 1) return 1;
  }
  return 0;
}

void n_getInternalPoint(int i, int k, float* p) {
  if (!p) return;
  NPart* np = acut::npart(i);
  PartInternal* c = np && np->getLocin() > 0 ? ord_get_UPart_internal(np->getLocin() - 1, k) : nullptr;
  if (!c) return;
  RealPoint q = c->getInternalPoint();
  const float a = np->getAngin();
  geo_coordin(np->getIn().x, np->getIn().y, std::sin(a), std::cos(a), np->getMirin(), &q.x, &q.y);
  p[0] = q.x;
  p[1] = q.y;
}

int if_was_cutt(int i, int k, int with_bevel, float tol) {
  if (cut_locpar(i + 1, k, 0, 0, 0, tol) != 0) return 1;
  if (with_bevel && inq_bevel_of_perimeter(i, k) > 0) return 1;
  return 0;
}

float get_cutout_gap(int c, float size) {
  const int kind = cut_inq_cutinout_type(c, 1, APP_CUT);
  const float* v = cut_get_cutinout_params(c, 1, APP_CUT);
  // The gap follows the kind's parameters: its index is the number of
  // digits of the kind's shape code (one digit a parameter); user leads keep
  // it in their last value.
  const int code = n_inq_kutkod(kind);
  const int idx = kind >= 21 ? 3 : code <= 0 ? 0 : code < 10 ? 1 : code < 100 ? 2 : 3;
  if (!v) return 0;
  const float value = v[idx];
  const float m = std::fabs(value);
  if (m < 1000.0f) return value;
  return acut::relative_value(value, size);
}

int n_if_duplic_auto(int reverse, int start, float x0, float y0, float ay, float ax, int mirror, float sx, float sy,
                     float s, float c, float l0, float l1, RealPoint* pts, int* n) {
  if (n) *n = 0;
  if (!pts) return 0;
  std::fill(pts, pts + 20, RealPoint{0, 0});
  int m = 0;
  float prev = 0;
  for (int k = start; k >= 0 && k < cut_inq_npct() && m < 20; ++k) {
    const float x = cut_xct(k), y = cut_yct(k);
    if (x == CUT23) break;
    float ox = x, oy = y;
    cut_dupxy(x0, y0, ay, ax, mirror, sx, sy, s, c, l0, 0, l1, 0, x, y, &ox, &oy, &prev);
    pts[m++] = RealPoint{ox, oy};
    prev = x;
  }
  if (reverse && m > 1) geo_flipo(&pts[0].x, m);
  if (n) *n = m;
  return 0;
}

float n_ang_seg(const RealPoint* pts, int n, int b) {
  if (!pts || n < 2 || b < 0 || b >= n) return 0;
  float a1 = 0, a2 = 0, c1 = 0, c2 = 0;
  if (b == 0) {
    geo_vector(pts[n - 2].x, pts[n - 2].y, pts[n - 1].x, pts[n - 1].y, &a1, &a2);
  } else if (b >= 4 && vx_is_arc_marker(pts[b - 3].x)) {
    const RealPoint st = pts[b - 4], rd = pts[b - 2], ce = pts[b - 1], en = pts[b];
    geo_tanarc(2, ce.x, ce.y, rd.x, rd.y > 0 ? 1 : (rd.y < 0 ? -1 : 0), st.x, st.y, en.x, en.y, &a1, &a2);
  } else {
    geo_vector(pts[b - 1].x, pts[b - 1].y, pts[b].x, pts[b].y, &a1, &a2);
  }
  if (b + 1 < n) geo_vector(pts[b].x, pts[b].y, pts[b + 1].x, pts[b + 1].y, &c1, &c2);
  return float(std::atan2(double(a1) * c2 - double(a2) * c1, double(a1) * c1 + double(a2) * c2));
}

}  // extern "C"
