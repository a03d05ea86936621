#include "orddraw.h"

#include "plates.h"

#include <map>
#include <vector>
#include <vector>

#include "corekit.h"
#include "autocut_internal.h"
#include "cutlist.h"
#include "ordflat.h"
#include "ordlife.h"
#include "outlines.h"
#include "planekit.h"
#include "viewkit.h"

namespace {

// Placement -> display group of its drawing.
std::map<int, int>& groups() {
  static std::map<int, int> g;
  return g;
}

constexpr int kPlateColor = 3, kPartColor = 7, kCutColor = 1, kRapidColor = 6;

// The array of a getter, released when it goes out of scope.
struct Owned {
  RealPoint* p = nullptr;
  ~Owned() { utl_free(p); }
};

void draw_placement(int i) {
  int contours = ord_inq_locin(i) > 0 ? ord_intpa(ord_inq_locin(i) - 1) + 1 : 1;
  for (int k = 0; k < contours; ++k) {
    Owned pts;
    // The stored contour keeps its arcs; a group has only its outline.
    int n = ord_getpan(i, k, &pts.p);
    if (n <= 0) {
      utl_free(pts.p);
      pts.p = nullptr;
      n = ord_getpin(i, k, &pts.p);
    }
    if (n > 1) cg_polygon_P(pts.p, n, 0);
  }
}

int read_order(const wchar16* name, int mode, int module) {
  wchar16 buf[65];
  u16ncpy0(buf, name, 65);
  int r = reorder(buf, mode, module);
  return r == REORDER_READ ? 0 : (r == 0 ? 1 : r);
}

void free_order() {
  groups().clear();
  order_free();
}

int indicate(int, float x, float y) { return ord_find_placement(x, y); }

const bool g_hooks = [] {
  static const KrnDataHooks hooks = {read_order, ord_is_order, free_order, ord_draw_order, indicate};
  krn_set_data_hooks(0, &hooks);
  return true;
}();

}  // namespace

namespace {

// A section's path is a cut whatever the material mode; the mode rules the
// moves between sections.
bool is_section(int code) {
  switch (code) {
    case CC_CONTOUR: case CC_COMMON: case CC_LEAD_IN: case CC_LEAD_OUT: case CC_ITEM:
    case CC_PATH: case CC_GEOCUT: case CC_GEOCUT2:
      return true;
    default:
      return false;
  }
}

// The points of a path moved dy along y (markers and radii stay).
std::vector<RealPoint> moved(std::vector<RealPoint> pts, float dy) {
  geo_shift_string(reinterpret_cast<float*>(pts.data()), int(pts.size()), 0, -dy);
  return pts;
}

}  // namespace

void cut_draw_records(const cutl::Reader& r, int from, int to, int highlight, bool moves) {
  const int col = inq_color_indx();
  bool rapid = true;  // material mode above until a record says otherwise
  int heads = 1, below = 0;
  float distance = 0;
  bool have = false;
  RealPoint cur{0, 0};
  auto stroke = [&](const std::vector<RealPoint>& pts, bool as_rapid) {
    if (pts.size() < 2) return;
    set_color_ind(highlight >= 0 ? highlight : (as_rapid ? kRapidColor : kCutColor));
    set_line_type(highlight < 0 && as_rapid ? 1 : 0);
    cg_polygon_P(pts.data(), int(pts.size()), 0);
  };
  for (const cutl::Element& e : r.elements()) {
    if (e.begin > to) break;
    if (e.code == CC_HEAD) {
      heads = e.heads_count, below = e.below, distance = e.distance;
      acut::sane_heads(&heads, &below);
      continue;
    }
    if (e.code == CC_MAT_ABOVE || e.code == CC_MAT_IN) {
      rapid = e.code == CC_MAT_ABOVE;
      continue;
    }
    const bool shown = e.begin >= from;
    if (e.code == CC_VIA) {
      if (shown && moves && have) stroke({cur, e.point}, true);
      cur = e.point, have = true;
      continue;
    }
    if (e.path_begin < 0 || e.path_end <= e.path_begin) continue;
    std::vector<RealPoint> pts;
    for (int i = e.path_begin; i < e.path_end && i < r.size(); ++i) {
      const cutl::Kind k = r.kind(i);
      if (k == cutl::Kind::Point || k == cutl::Kind::ArcOpen) pts.push_back(r.at(i));
    }
    if (pts.empty()) continue;
    const bool cut = is_section(e.code) || !rapid;
    if (shown) {
      // The move to the path: one stroke with it when both are drawn alike.
      if (moves && have && !(pts[0].x == cur.x && pts[0].y == cur.y)) {
        if (cut == !rapid)
          pts.insert(pts.begin(), cur);
        else
          stroke({cur, pts[0]}, rapid);
      }
      stroke(pts, !cut);
      // The further heads make the same cut, each its offset away in y.
      if (cut && heads > 1)
        for (int h = 2; h <= heads; ++h) stroke(moved(pts, acut::head_offset(h, below, distance)), false);
    }
    // The last plain point is where the path ends.
    for (auto it = pts.rbegin(); it != pts.rend(); ++it)
      if (!vx_is_arc_marker(it->x)) {
        cur = *it, have = true;
        break;
      }
  }
  set_line_type(0);
  set_color_ind(col);
}

extern "C" {

void ord_dropin(int n, int, int, int, int draw) {
  (void)g_hooks;
  if (n < 0 || n >= ord_inq_nparts()) return;
  auto it = groups().find(n);
  if (it != groups().end()) {
    cg_delete_group(it->second);
    groups().erase(it);
  }
  if (!draw) return;
  int col = inq_color_indx();
  set_color_ind(kPartColor);
  groups()[n] = cg_begin_group();
  draw_placement(n);
  cg_end_group();
  set_color_ind(col);
}

namespace {
int g_shown_part = -1;
}

int ord_shown_part(void) { return g_shown_part < ord_inq_npart() ? g_shown_part : -1; }
void ord_forget_shown_part(void) { g_shown_part = -1; }

int draw_ord_part(int i) {
  VexoOrder* o = getCurOrder();
  UPart* u = o ? o->getUPart(i) : nullptr;
  g_shown_part = -1;
  if (!u || i < 0) return -1;
  int col = inq_color_indx();
  set_color_ind(kPartColor);
  int drawn = 0;
  for (int k = 0; k < u->getUPartNinterns(); ++k) {
    // The stored contour keeps its arcs; the nesting one stands in for it.
    const PartInternal* c = u->getUPartIcr(k);
    if (!c || c->points().size() < 2) c = u->getUPartIor(k);
    if (!c || c->points().size() < 2) continue;
    const auto& pts = c->points();
    cg_polygon_P(pts.data(), int(pts.size()), 0);
    ++drawn;
  }
  set_color_ind(col);
  if (drawn > 0) g_shown_part = i;
  return drawn > 0 ? 0 : -1;
}

void ord_draw_order(void) {
  int all = 1;
  ord_cutdro(&all, 0, 0);
  if (ord_is_order()) cut_draw_path();
}

void ord_draw_plate(void) {
  if (!ord_is_order()) return;
  int col = inq_color_indx();
  int n = ord_get_nopl();
  if (n > 1 && n <= VX_MAX_FILE_COUNT) {
    std::vector<RealPoint> plate(size_t(n) + 10);
    float a, b, c, d;
    int count = 0;
    ord_getoplP(plate.data(), &count, &a, &b, &c, &d);
    set_color_ind(kPlateColor);
    // A remnant's holes are joined to its outline by cuts of no width: each
    // ring is drawn alone, so that no join shows as a line across the steel.
    if (count > 1)
      for (const auto& ring : plates::outline_rings(plate.data(), std::min(count, n)))
        cg_polygon_P(ring.data(), int(ring.size()), 0);
  }
  set_color_ind(col);
}

void ord_cutdro(int* mode, int, int) {
  (void)mode;
  groups().clear();
  if (!ord_is_order()) return;
  const int col = inq_color_indx();
  ord_draw_plate();
  for (int i = 0; i < ord_inq_nparts(); ++i) ord_dropin(i, 0, 0, 0, 1);
  set_color_ind(col);
}

void cut_draw_path(void) {
  if (cut_inq_npct() <= 0) return;
  const cutl::Reader r;
  cut_draw_records(r, 0, r.size() - 1, -1, true);
}

int ord_find_placement(float x, float y) {
  for (int i = ord_inq_nparts() - 1; i >= 0; --i) {
    float x0 = 1, y0 = 1, x1 = 0, y1 = 0;
    ord_getpin_lim(i, 0, &x0, &y0, &x1, &y1);
    if (x < x0 || x > x1 || y < y0 || y > y1) continue;
    Owned pts;
    int n = ord_getpin(i, 0, &pts.p);
    if (n > 2 && geo_inpoly(x, y, pts.p, n)) return i;
  }
  return -1;
}

}  // extern "C"
