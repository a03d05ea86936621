// One pick of a bevel run: the part bevel of a contour stretch by stretch,
// the segment bevel of one stretch, the pre-cut of a contour, and the
// dispatcher that runs the pick's mode. Every item they make is a bevel cut
// path (kind 19, layout in bevel.h).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "basekit.h"
#include "bevel.h"
#include "bevelcalls.h"
#include "bevelstore.h"
#include "corekit.h"
#include "drawmod_internal.h"
#include "elements.h"
#include "geoedit.h"
#include "krngeo.h"
#include "autocut.h"
#include "planekit.h"
#include "prefkit.h"
#include "shapestore.h"
#include "viewkit.h"

namespace drawmod {

namespace {

// Turns one pick into one stored cut path. bev_dispatch picks the mode, then the mode's function
// copies the nearest contour out of the run, turns it to the run's direction and, for the two
// bevel modes, makes the drawn marks vertices of it. The part and segment bevels next offset the
// path, while the pre-cut stays on the contour and may round its corners. Leads and markers are
// gathered in a Writer and stored with n_data_bevelcut. BevelRun carries the contours, the done
// table and the undo count from pick to pick, and pair indices go stale whenever a contour is
// flipped, rotated or split.
constexpr double kDeg = 0.017453292;

// Function-local: the dialog installs itself while the library loads.
StretchAsker& asker() {
  static StretchAsker a;
  return a;
}
// Negative means not measured yet. The first segment bevel written sets it, and later ones reuse
// it, so their angle texts keep one size even when the zoom changes.
float g_segment_text_height = -1;

using Vec = std::vector<float>;

// Pick tolerances are given in pixels and turned into drawing units here, so they follow the zoom.
// The result is 0 when the call leaves d alone.
float udist(int pixels) {
  float d = 0;
  cg_get_udist(pixels, &d);
  return d;
}

// Entries of contour k of the merged arrays: header index and count.
bool contour_span(const BevelRun& run, int k, size_t* header, int* count) {
  // Each contour is a header pair whose x is the count n, followed by n pairs, so the walk jumps
  // by 1 + n. With contours of 5 and 17 pairs the headers lie at 0 and 6. A negative count or one
  // that reaches past the array ends the walk with false, so callers may index the whole span
  // after true.
  size_t h = 0;
  for (int c = 0; c < run.contours; ++c) {
    if (h >= run.mx.size()) return false;
    const int n = int(run.mx[h]);
    if (n < 0 || h + 1 + size_t(n) > run.mx.size()) return false;
    if (c == k) {
      *header = h;
      *count = n;
      return true;
    }
    h += 1 + size_t(n);
  }
  return false;
}

// The contour at header h replaced by new entries (header (count, 0)).
void bev_replace_contour(BevelRun* run, size_t h, const Vec& x, const Vec& y) {
  // The old count has to be read before the header is overwritten, since it tells how many pairs
  // to erase. When the new contour has another length, the headers of all later contours move, so
  // header indices kept for them are void. The flag becomes 0, which also stops bev_pick_contour
  // from taking the contour for a small circle.
  const int old = int(run->mx[h]);
  const auto first = long(h) + 1, last = long(h) + 1 + old;
  run->mx.erase(run->mx.begin() + first, run->mx.begin() + last);
  run->my.erase(run->my.begin() + first, run->my.begin() + last);
  run->mx.insert(run->mx.begin() + first, x.begin(), x.end());
  run->my.insert(run->my.begin() + first, y.begin(), y.end());
  run->mx[h] = float(x.size());
  run->my[h] = 0;
}

// A gap of up to 0.01 counts as closed and is left as it is; the last point is not moved onto the
// first.
void close_contour(Vec& x, Vec& y) {
  if (x.empty()) return;
  if (std::hypot(x.back() - x.front(), y.back() - y.front()) > 0.01f) {
    x.push_back(x.front());
    y.push_back(y.front());
  }
}

// The contour turned to run the way of the run: the orientation it has then.
int orient(Vec& x, Vec& y, int direction) {
  float area;
  // A direction of 0 counts as +1. Flipping renumbers the pairs, so an element index or parameter
  // found before this call no longer fits and the caller has to search again.
  int o = geo_clock_2(x.data(), y.data(), int(x.size()), &area);
  const int want = direction < 0 ? -1 : 1;
  if (o != want) {
    geo_flipo_2(x.data(), y.data(), int(x.size()));
    o = -o;
  }
  return o;
}

// The elements of a marker list with the pair index where each starts.
std::vector<pk::Elem> elems(const Vec& x, const Vec& y) {
  return pk::chain_arrays(x.data(), y.data(), int(x.size())).elems;
}

// Rotates a closed contour to start at parameter t of the element that
// starts at pair `seg` (insert: the point is inserted, else the nearer end).
void rotate_to(Vec& x, Vec& y, int seg, int insert, float t, float* px, float* py) {
  // The eight spare pairs give geo_shuffl room to insert the start point and close the list again.
  // n comes back as the new length and the vectors are cut to it. Element indices from before the
  // call are void.
  int n = int(x.size());
  x.resize(x.size() + 8);
  y.resize(y.size() + 8);
  geo_shuffl(x.data(), y.data(), &n, seg + 1, insert, t, px, py);
  geo_double_a(x.data(), y.data(), &n);
  x.resize(size_t(n));
  y.resize(size_t(n));
}

// Unit direction of the element list's start at the point (slope_bev).
void slope_at(const float* x, const float* y, float px, float py, float* ux, float* uy) {
  float ox[5], oy[5];
  int c = 0;
  slope_bev(x, y, px, py, ux, uy, ox, oy, &c);
  // A degenerate start gives no direction; the x axis stands in for it so that the lead routines
  // do not get a zero vector.
  if (std::hypot(*ux, *uy) < 1e-6f) {
    *ux = 1;
    *uy = 0;
  }
}

// A pair writer bounded by the working arrays.
struct Writer {
  Vec p;  // x, y interleaved
  bool full = false;
  // A pair beyond the capacity is dropped and full stays set, so the callers can write without
  // checking each pair. They have to test full before they use the list, because a dropped pair
  // may leave an arc or a marker incomplete.
  void add(float x, float y) {
    if (p.size() / 2 >= size_t(kBevCap)) {
      full = true;
      return;
    }
    p.push_back(x);
    p.push_back(y);
  }
  bool last(float* x, float* y) const {
    // Finds the latest real point by walking back over markers. The two pairs after an arc marker
    // hold (radius, direction) and the centre; they look like points, so they are told apart by
    // the marker one or two pairs before them. Without that a radius of 20 could be taken for x =
    // 20.
    for (size_t k = p.size() / 2; k-- > 0;) {
      const float vx = p[2 * k];
      if (vx_is_bevel_marker(vx) || vx_is_arc_marker(vx)) continue;
      if (k >= 2 && vx_is_arc_marker(p[2 * (k - 2)])) continue;  // (r, dir) of an arc
      if (k >= 1 && vx_is_arc_marker(p[2 * (k - 1)])) continue;
      *x = vx;
      *y = p[2 * k + 1];
      return true;
    }
    return false;
  }
  // The comparison looks past markers, so a point repeated after a BEVSTART is dropped and the
  // marker keeps referring to the one point before it.
  void point(float x, float y, float tol = 0.01f) {
    float lx, ly;
    if (last(&lx, &ly) && std::hypot(x - lx, y - ly) <= tol) return;
    add(x, y);
  }
  // A marker list: points apart by more than tol, arcs as they stand.
  void list(const float* x, const float* y, int n) {
    // An arc's four pairs go through add unchecked, because radius and centre are no positions to
    // compare and a missing end point would break the run. Its start was written before as an
    // ordinary point. k moves on by 3 here and by 1 in the loop.
    for (int k = 0; k < n; ++k) {
      if (vx_is_arc_marker(x[k]) && k + 3 < n) {
        for (int j = 0; j < 4; ++j) add(x[k + j], y[k + j]);
        k += 3;
        continue;
      }
      point(x[k], y[k]);
    }
  }
  int pairs() const { return int(p.size() / 2); }
};

// The point s before the start of a lead (its first segment or the tangent
// of its first arc), or beyond its end when after.
void lead_extension(const float* x, const float* y, int n, float s, bool after, float* px, float* py) {
  // A lead of one point has no direction, so that point is returned as it is. At least one point
  // is required.
  if (n < 2) {
    *px = x[0];
    *py = y[0];
    return;
  }
  float ux = 0, uy = 0, bx, by;
  if (!after) {
    bx = x[0];
    by = y[0];
    // An arc run is start, marker, (radius, direction), centre, end, so a marker at index 1 means
    // the lead begins with an arc and the extension follows its tangent. For a line from (0, 0) to
    // (10, 0) and s = 3 the result is (-3, 0), or (13, 0) with after set.
    if (n >= 5 && vx_is_arc_marker(x[1]))
      geo_tanarc(1, x[3], y[3], x[2], y[2] > 0 ? 1 : -1, x[0], y[0], x[4], y[4], &ux, &uy);
    else
      geo_vector(x[0], y[0], x[1], y[1], &ux, &uy);
    *px = bx - s * ux;
    *py = by - s * uy;
  } else {
    bx = x[n - 1];
    by = y[n - 1];
    // Seen from the end, a final arc has its marker at n - 4 and its start at n - 5.
    if (n >= 5 && vx_is_arc_marker(x[n - 4]))
      geo_tanarc(2, x[n - 2], y[n - 2], x[n - 3], y[n - 3] > 0 ? 1 : -1, x[n - 5], y[n - 5], x[n - 1], y[n - 1], &ux,
                 &uy);
    else
      geo_vector(x[n - 2], y[n - 2], x[n - 1], y[n - 1], &ux, &uy);
    *px = bx + s * ux;
    *py = by + s * uy;
  }
}

// The markers of a new item on the overlay.
void show_markers(const Vec& p) {
  // A marker belongs to the point before it, so the inner loop walks back to the nearest pair that
  // is no marker. This holds after an arc too, since the last pair of an arc is its end point.
  // Starts and ends are drawn as kinds 0 and 1.
  for (size_t k = 1; k < p.size() / 2; ++k) {
    const float m = p[2 * k];
    if (m != BEVSTART && m != BEVEND) continue;
    for (size_t j = k; j-- > 0;) {
      const float x = p[2 * j];
      if (vx_is_bevel_marker(x) || vx_is_arc_marker(x)) continue;
      white_point(1, m == BEVSTART ? 0 : 1, x, p[2 * j + 1]);
      break;
    }
  }
}

// A value of 0 or more is a height measured earlier and is kept. Otherwise it is 2 percent of the
// drawing's shorter side, but at least 12 pixels: a drawing of 1000 by 500 gives 10 unless 12
// pixels are more.
float text_height(float cached) {
  if (cached >= 0) return cached;
  float x0, y0, x1, y1;
  n_limgeo(&x0, &y0, &x1, &y1);
  return std::max(0.02f * std::min(x1 - x0, y1 - y0), udist(12));
}

// The mark items (points, bevel marks) on drawing item i.
int marks_on_item(int i, float tol) {
  // Counts the marks that lie within tol of the item. A colour code of 0 still counts here, while
  // bev_break_points and bevel_marks_drawn want a code above 0.
  int count = 0;
  for (int k = 0; k < npgeo(); ++k) {
    const int kind = n_inq_intgm(k);
    if ((kind != GK_POINT && kind != GK_BEVELMARK) || n_inq_kodgm(k) < 0) continue;
    float px, py, fx, fy, t;
    n_retpt(k, &px, &py);
    int hit = 0;
    n_xptcu(px, py, i, tol, &fx, &fy, &t, &hit);
    if (hit) ++count;
  }
  return count;
}

}  // namespace

// ---------------------------------------------------------------- picks and marks

bool bevel_marks_drawn() {
  for (int i = 0; i < npgeo(); ++i) {
    const int kind = n_inq_intgm(i);
    if ((kind == GK_POINT || kind == GK_BEVELMARK) && n_inq_kodgm(i) > 0) return true;
  }
  return false;
}

// An empty function takes the dialog away: bev_ask_stretch then accepts the shown values, and
// bev_contour_loop cancels on a refused value instead of asking again.
void set_stretch_asker(StretchAsker a) { asker() = std::move(a); }

int bev_ask_stretch(BevelRow* values) {
  save_screen(0);
  int answer = 1;  // without a dialog the shown values stand
  if (asker()) answer = asker()(values);
  save_screen(2);
  // An upright stretch has no bevel face, so a land left over from an earlier tilt is cleared
  // before the row is stored.
  if (answer == 1 && std::fabs(values->angle) < 0.01f) values->land = 0;
  // Answers other than OK and undo are treated as cancel. The values may have been changed by the
  // dialog even then, so callers use them after a 1 alone.
  return answer == 1 ? 1 : (answer == -2 ? -2 : -1);
}

void white_point(int on, int kind, float x, float y) {
  // Overlay, colour and raster are saved here and put back at the end, so that a marker drawn in
  // the middle of a command does not change how the next item is drawn.
  const int ovl = inq_ovl(), colour = inq_color_indx(), raster = inq_raster();
  set_ovl(0);
  int style = kind, col = on;
  if (kind == 0) {
    style = 12;
    col = 10;
  } else if (kind == 1) {
    style = 8;
    col = 15;
  } else if (kind == 2 || kind == 3) {
    set_raster(3);
    col = on ? (kind == 2 ? 10 : 12) : 13;
  }
  // With the palette on, the colours chosen above give way to 10 for on and 0 for off. Without it
  // kinds 0 and 1 look the same whatever on is, and kinds 2 and 3 change to 13 when switched off.
  if (get_Paletta()) col = on ? 10 : 0;
  set_color_ind(col);
  if (kind == 2 || kind == 3)
    cg_circle(x, y, udist(3));
  else
    cg_point_usr(x, y, style);
  set_raster(raster);
  set_color_ind(colour);
  set_ovl(ovl);
}

void bev_mark_stretch(const float* ex, const float* ey, int en, int on) {
  // One colour is kept for all stretches, so a stretch has to be switched off before another one
  // with a different colour is switched on.
  static int remembered = 0;
  const int colour = inq_color_indx();
  if (on) remembered = get_koges();
  set_color_ind(on ? 18 : (remembered > 0 ? remembered : colour));
  if (en == 5 && vx_is_arc_marker(ex[1]))
    cg_arc2pc(ex[0], ey[0], ex[4], ey[4], ex[3], ey[3], ey[2] > 0 ? 1 : -1);
  else if (en >= 2)
    cg_line(ex[0], ey[0], ex[1], ey[1]);
  set_color_ind(colour);
  // The item is looked for at the element's middle, because at its ends the neighbouring elements
  // would be just as near.
  float mx = ex[0], my = ey[0];
  if (en == 5 && vx_is_arc_marker(ex[1]))
    geo_xyarc(ex[2], ey[2] > 0 ? 1 : -1, ex[3], ey[3], ex[0], ey[0], ex[4], ey[4], 0.5f, &mx, &my);
  else if (en >= 2)
    geo_xyseg(ex[0], ey[0], ex[1], ey[1], 0.5f, &mx, &my);
  const int item = pick_curve(mx, my, udist(12));
  if (item < 0) return;
  // The item's present colour decides, not the value of on: 18 goes back to the remembered colour,
  // or to 1 when none is known, and anything else becomes 18. Calls therefore have to come in
  // pairs, one on and one off.
  const int code = n_inq_kodgm(item);
  if (code == 18) {
    n_set_kodgm(item, remembered > 0 ? remembered : 1);
  } else {
    n_set_kodgm(item, 18);
  }
}

int bev_pick_contour(float x, float y, const BevelRun& run, int* header, Vec* cx, Vec* cy, float* dist, int* seg,
                     float* t, float* px, float* py) {
  // Contours farther away than this are not found. Those with fewer than two pairs or a broken
  // header are passed over.
  double best = 1e6;
  int found = -1;
  size_t bh = 0;
  for (int c = 0; c < run.contours; ++c) {
    size_t h;
    int n;
    if (!contour_span(run, c, &h, &n) || n < 2) continue;
    int s;
    float tt, fx, fy;
    const double d = geo_closst_2(&run.mx[h + 1], &run.my[h + 1], n, x, y, &s, &tt, &fx, &fy);
    if (d < best) {
      best = d;
      found = c;
      bh = h;
    }
  }
  if (found < 0) return -1;
  const int n = int(run.mx[bh]);
  cx->assign(run.mx.begin() + long(bh) + 1, run.mx.begin() + long(bh) + 1 + n);
  cy->assign(run.my.begin() + long(bh) + 1, run.my.begin() + long(bh) + 1 + n);
  // A small full circle (four quarter arcs) is cut as its polygon.
  if (run.my[bh] != 0 && n == 17 && vx_is_arc_marker((*cx)[1]) && std::fabs((*cx)[2]) <= get_UserReal(48)) {
    // 17 pairs are one start point and four arcs of four pairs each. When the conversion yields no
    // usable polygon the arcs are kept.
    float *ox = nullptr, *oy = nullptr;
    int on = 0;
    geo_crtoor(get_UserReal(40), 2103, cx->data(), cy->data(), &n, &ox, &oy, &on);
    if (ox && oy && on > 1) {
      cx->assign(ox, ox + on);
      cy->assign(oy, oy + on);
    }
    utl_free(ox);
    utl_free(oy);
  }
  if (header) *header = int(bh);
  int s = -1;
  float tt = 0, fx = x, fy = y;
  // Searched again on the copy, because the polygon of a small circle has other pair indices than
  // the arcs in the run. The header still points to the contour in the run, whose own entries are
  // unchanged.
  const double d = geo_closst_2(cx->data(), cy->data(), int(cx->size()), x, y, &s, &tt, &fx, &fy);
  if (dist) *dist = float(d);
  if (seg) *seg = s;
  if (t) *t = tt;
  if (px) *px = fx;
  if (py) *py = fy;
  return found;
}

int bev_break_points(Vec* cx, Vec* cy, std::vector<int>* idx, int* breaks) {
  const float tol = get_UserReal(40) + 0.01f;
  idx->clear();
  struct Mark {
    double pos;   // along the contour, 0..1
    int elem;     // element number
    float t;      // parameter on it
    float x, y;
  };
  std::vector<Mark> marks;
  // The first pass finds the marks and makes vertices of those inside elements; the second walks
  // the longer contour, where these marks fall on element starts and get valid indices. When
  // nothing was split the first pass is enough.
  for (int pass = 0; pass < 2; ++pass) {
    const std::vector<pk::Elem> es = elems(*cx, *cy);
    const double total = geo_lenst(cx->data(), cy->data(), int(cx->size()));
    if (es.empty() || total <= 0) break;
    std::vector<double> before(es.size() + 1, 0);
    for (size_t k = 0; k < es.size(); ++k) before[k + 1] = before[k] + pk::elem_len(es[k]);
    marks.clear();
    for (int i = 0; i < npgeo(); ++i) {
      const int kind = n_inq_intgm(i);
      if ((kind != GK_POINT && kind != GK_BEVELMARK) || n_inq_kodgm(i) <= 0) continue;
      float px, py;
      n_retpt(i, &px, &py);
      for (size_t k = 0; k < es.size(); ++k) {
        const pk::Elem& e = es[k];
        float ex[5], ey[5];
        int en = 2;
        if (e.arc) {
          ex[0] = float(e.x0), ey[0] = float(e.y0), ex[1] = FLARC, ey[1] = 0, ex[2] = float(e.r),
          ey[2] = float(e.dir), ex[3] = float(e.cx), ey[3] = float(e.cy), ex[4] = float(e.x1), ey[4] = float(e.y1);
          en = 5;
        } else {
          ex[0] = float(e.x0), ey[0] = float(e.y0), ex[1] = float(e.x1), ey[1] = float(e.y1);
        }
        float fx, fy, t, d;
        if (!geo_xptseg(tol, px, py, ex, ey, en, &fx, &fy, &t, &d)) continue;
        int el = int(k);
        const double len = pk::elem_len(e);
        // A mark in the first or last hundredth of an element snaps to its vertex, so no tiny
        // pieces arise. Near the end it becomes the start of the next element; after the last
        // element that number equals es.size() and stands for the contour's end.
        if (t <= 0.01f) {
          t = 0;
        } else if (t >= 0.99f) {
          t = 0;
          el = int(k) + 1;
        }
        // Position as a share of the whole length, used to sort and merge the marks. With elements
        // of 10, 20 and 10, a mark halfway along the second lies at (10 + 0.5 * 20) / 40 = 0.5.
        const double pos = el >= int(es.size()) ? 1.0 : (before[size_t(el)] + t * (el == int(k) ? len : 0)) / total;
        marks.push_back({pos, el, t, fx, fy});
        // The first element that is hit takes the mark, so a mark on a corner is not counted for
        // both of its sides.
        break;
      }
    }
    std::sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) { return a.pos < b.pos; });
    // Marks closer together than 0.0001 of the contour's length count as one; otherwise a stretch
    // of practically no length would be asked for.
    std::vector<Mark> merged;
    for (const Mark& m : marks)
      if (merged.empty() || m.pos - merged.back().pos > 0.0001) merged.push_back(m);
    marks = merged;
    // Marks inside elements split the drawing items there and become
    // vertices; the contour is then walked again.
    bool split = false;
    // Worked from the back, so that inserting pairs does not shift the indices of elements still
    // to be split. Two marks on one segment both go in before its end: the later one first, then
    // the earlier one in front of it, which leaves start, m1, m2, end.
    for (auto m = marks.rbegin(); m != marks.rend(); ++m) {
      if (m->t <= 0 || m->elem >= int(es.size())) continue;
      const pk::Elem& e = es[size_t(m->elem)];
      const pk::P2 mid = pk::elem_at(e, 0.5);
      int item = -1;
      // Breaking the item changes the drawing itself, which is why part_bevel takes a copy
      // beforehand. When no item is found here the contour still gets its vertex.
      if (pick_curve_pt(float(mid.x), float(mid.y), udist(12), &item, nullptr) == 0 && item >= 0) {
        int broken = 0;
        break_entity1(item, m->x, m->y, &broken);
        if (broken) n_delent(item, 0);
      }
      // A segment gets the mark as a vertex; an arc is split in two arcs
      // of its circle: start .. mark, mark .. end.
      const size_t at = size_t(e.last);
      if (e.arc) {
        const Vec ix{m->x, FLARC, float(e.r), float(e.cx)}, iy{m->y, 0, float(e.dir), float(e.cy)};
        cx->insert(cx->begin() + long(at), ix.begin(), ix.end());
        cy->insert(cy->begin() + long(at), iy.begin(), iy.end());
      } else {
        cx->insert(cx->begin() + long(at), m->x);
        cy->insert(cy->begin() + long(at), m->y);
      }
      split = true;
    }
    if (!split || cx->size() > size_t(kBevCap)) break;
  }
  if (cx->size() > size_t(kBevCap)) {
    *breaks = 0;
    idx->push_back(0);
    return -1;
  }
  const std::vector<pk::Elem> es = elems(*cx, *cy);
  for (const Mark& m : marks) {
    const int at = m.elem >= int(es.size()) ? es.back().last : es[size_t(m.elem)].first;
    if (idx->empty() || idx->back() != at) idx->push_back(at);
  }
  *breaks = int(idx->size());
  // The contour's last pair closes the list of stretches but is no mark, so breaks was taken
  // before it is added. Marks at pairs 3 and 7 of a contour of 10 pairs give the indices 3, 7, 9,
  // with breaks 2 and the answer 3. Without marks the list is just 0.
  const int last = int(cx->size()) - 1;
  if (idx->empty()) {
    idx->push_back(0);
  } else if (idx->back() != last) {
    idx->push_back(last);
  }
  return int(idx->size());
}

// ---------------------------------------------------------------- the part bevel

namespace {
BevelRow g_part_values;  // the Bevel dialog's part values the stretches start from
}

void set_bevel_part_values(float angle, float turn, float land, int code) {
  g_part_values = BevelRow{turn, angle, land, code};
}
BevelRow bevel_part_values() { return g_part_values; }

int bev_contour_loop(const BevelValues& v, int contour, int orientation, Vec* cx, Vec* cy,
                     std::vector<BevelRow>* rows, Vec* list) {
  // Fills one row per element, first from the run's values and then from the answers for each
  // stretch between marks, and hands them to build_bev_list. cx and cy may gain a closing point
  // and vertices on the way, and the drawing may be split, so a caller that wants to take a
  // failure back has to restore both.
  close_contour(*cx, *cy);
  std::vector<int> idx;
  int breaks = 0;
  if (bev_break_points(cx, cy, &idx, &breaks) < 0) return -1;
  for (int k = 0; k < breaks; ++k) white_point(1, 3, (*cx)[size_t(idx[size_t(k)])], (*cy)[size_t(idx[size_t(k)])]);
  const std::vector<pk::Elem> es = elems(*cx, *cy);
  const BevelRow run_row{v.turn, v.angle, v.land, v.code};
  g_part_values = run_row;  // the dialog opens with the run's part values
  rows->assign(es.size(), BevelRow{});
  if (!rows->empty() && v.turn >= 0) (*rows)[0] = run_row;
  if (breaks > 0 && v.turn >= 0) {
    // Stretches: [0, b0) takes the run's values, then [b_k, b_k+1) asked.
    std::vector<int> bounds(idx.begin(), idx.end());
    // bounds gets a leading 0 when the first mark lies further on, so stretch s runs from
    // bounds[s] to bounds[s + 1] in both cases. Marks at 4 and 8 with the last pair 12 give 0, 4,
    // 8, 12, and asking starts with s = 1.
    if (bounds.front() != 0) bounds.insert(bounds.begin(), 0);
    auto elements_of = [&](int from, int to) {
      std::vector<size_t> out;
      for (size_t k = 0; k < es.size(); ++k)
        if (es[k].first >= from && es[k].first < to) out.push_back(k);
      return out;
    };
    white_point(1, 2, (*cx)[0], (*cy)[0]);
    size_t s = 0;
    if (idx.front() != 0) {
      for (size_t k : elements_of(0, idx.front())) (*rows)[k] = run_row;
      s = 1;
    }
    // Answers are kept by stretch number, so that an undo can show the values given before.
    std::vector<BevelRow> answered(bounds.size(), run_row);
    const size_t first_asked = s;
    BevelRow prev_answer = run_row;
    bool prev_had_turn = true;
    while (s + 1 < bounds.size()) {
      const std::vector<size_t> part = elements_of(bounds[s], bounds[s + 1]);
      auto mark = [&](int on) {
        for (size_t k : part) {
          const pk::Elem& e = es[k];
          const Vec ex = e.arc ? Vec{float(e.x0), FLARC, float(e.r), float(e.cx), float(e.x1)}
                               : Vec{float(e.x0), float(e.x1)};
          const Vec ey = e.arc ? Vec{float(e.y0), 0, float(e.dir), float(e.cy), float(e.y1)}
                               : Vec{float(e.y0), float(e.y1)};
          bev_mark_stretch(ex.data(), ey.data(), int(ex.size()), on);
        }
      };
      mark(1);
      BevelRow a = g_part_values;
      const int r = bev_ask_stretch(&a);
      if (r == -1) {
        mark(0);
        return -2;
      }
      if (r == -2 && s > first_asked) {
        mark(0);
        // Undo steps back one stretch and shows its earlier answer. If that stretch begins at pair
        // 0 the contour is given up with -13 instead. With bounds 0, 4, 8, an undo on the second
        // stretch returns -13; with 0, 4, 8, 12, where asking began at 4, an undo at 8 goes back
        // to 4.
        if (bounds[s - 1] == 0) return -13;
        --s;
        g_part_values = answered[s];
        prev_answer = s > first_asked ? answered[s - 1] : run_row;
        continue;
      }
      if (r == -2) a = g_part_values;  // undo on the first stretch takes the shown values
      // Without a dialog a refused answer cannot change: the contour is cancelled.
      auto refuse = [&](long message) {
        // Takes the highlight off before the stretch is asked again, since the next round switches
        // it on once more and the colours would be swapped the wrong way otherwise.
        cd_message(1, message);
        mark(0);
        return !asker();
      };
      // The order of the checks decides the message. After a stretch of 30 degrees, an answer of
      // 45 with turn 0 gets 1979 for the changed angle, while 30 with turn 0 passes this test and
      // gets 1975 for a tilt without a turn.
      if (std::fabs(a.angle - prev_answer.angle) > 0.01f && a.turn < 0.01f) {
        if (refuse(1979)) return -2;
        continue;
      }
      if (std::fabs(a.angle) > 0.01f && a.turn < 0.01f) {
        if (refuse(1975)) return -2;
        continue;
      }
      // A tilted stretch also needs the stretch before it to have had a turn radius or bevel
      // distance. The flag starts as true, so the first stretch asked is not refused for this.
      if (std::fabs(a.angle) > 0.01f && a.turn >= 0.01f && !prev_had_turn) {
        if (refuse(1976)) return -2;
        continue;
      }
      mark(0);
      for (size_t k : part) (*rows)[k] = a;
      answered[s] = a;
      prev_answer = a;
      prev_had_turn = a.turn >= 0.01f;
      g_part_values = a;
      ++s;
    }
  } else {
    for (auto& row : *rows) row = run_row;
  }
  list->clear();
  float* l = nullptr;
  int lc = 0;
  // build_bev_list works in place and overwrites its arrays with the offset path, so it gets
  // copies enlarged to the full capacity. The contour fits, because bev_break_points has refused a
  // longer one.
  Vec wx = *cx, wy = *cy;
  wx.resize(size_t(kBevCap));
  wy.resize(size_t(kBevCap));
  int n = int(cx->size());
  if (build_bev_list(contour, v.thickness, v.direction < 0 ? -1 : 1, orientation, rows->data(), int(rows->size()),
                     wx.data(), wy.data(), &n, &l, &lc) != 0)
    return -1;
  list->assign(l, l + 2 * lc);
  utl_free(l);
  return 0;
}

// Makes the whole bevel item of one contour. The run's contour, table and counters change after
// the item is stored, so an earlier refusal leaves them alone apart from picked.
int part_bevel(const BevelValues& v, float x, float y, BevelRun* run) {
  Vec cx, cy;
  int header = -1, seg = -1;
  float dist = 0, t = 0, px = 0, py = 0;
  const int contour = bev_pick_contour(x, y, *run, &header, &cx, &cy, &dist, &seg, &t, &px, &py);
  if (contour < 0 || dist > udist(10)) return -1;
  run->picked = contour;
  // The table holds the item made for the contour, and a value of 0 or more means it is done
  // already.
  if (size_t(2 * contour + 1) < run->table.size() && run->table[size_t(2 * contour)] >= 0) {
    cd_message(1, 11151);
    return -1;
  }
  const int o = orient(cx, cy, v.direction);
  // orient may have flipped the contour, so the element and parameter of the pick are found anew.
  geo_closst_2(cx.data(), cy.data(), int(cx.size()), x, y, &seg, &t, &px, &py);
  int item = -1;
  c_pikent(px, py, udist(10), &item);
  if (item < 0 || marks_on_item(item, udist(10)) == 0) {
    cd_message(1, 1997);
    return -1;
  }
  // The drawing as it stands: a refused or cancelled pick leaves it so.
  GEOMETRY before{};
  copy_geo_nodel(0, &before);
  auto restore = [&] {
    copy_geo_nodel(1, &before);
    geo_free(&before);
    n_drogeo();
  };
  std::vector<int> idx;
  int breaks = 0;
  if (bev_break_points(&cx, &cy, &idx, &breaks) < 0) {
    restore();
    return -1;
  }
  geo_closst_2(cx.data(), cy.data(), int(cx.size()), px, py, &seg, &t, &px, &py);
  float sx = px, sy = py;
  // The cut starts at the last mark at or before the picked element, and wraps round to the
  // contour's last mark when the pick lies before the first. With marks at pairs 4 and 9, a pick
  // in the element at 6 starts at 4, one at 2 or 12 starts at 9.
  if (breaks > 0) {
    int start = idx[size_t(breaks - 1)];
    for (int k = 0; k < breaks; ++k)
      if (idx[size_t(k)] <= seg) start = idx[size_t(k)];
    if (seg < idx[0] || seg >= idx[size_t(breaks - 1)]) start = idx[size_t(breaks - 1)];
    sx = cx[size_t(start)];
    sy = cy[size_t(start)];
    if (start != 0) {
      // The element starting at the vertex: rotate to its start.
      const std::vector<pk::Elem> es = elems(cx, cy);
      // A mark on the closing point begins no element; nothing is rotated then, since the contour
      // already starts there.
      for (const pk::Elem& e : es)
        if (e.first == start) {
          rotate_to(cx, cy, start, 0, 0, &sx, &sy);
          break;
        }
    }
  } else {
    rotate_to(cx, cy, seg, 1, t, &sx, &sy);
  }
  // The contour as rotated and split is kept apart from the arrays handed to the loop. The angle
  // texts and the run's contour are taken from it once the item is stored.
  const Vec split_x = cx, split_y = cy;
  std::vector<BevelRow> rows;
  Vec list;
  const int loop = bev_contour_loop(v, contour, o, &cx, &cy, &rows, &list);
  if (loop == -13 || loop != 0) {
    restore();
    return loop == -13 ? -13 : -1;
  }
  if (list.size() < 6 || rows.empty()) {
    cd_message(1, 1925);
    restore();
    return -1;
  }
  // The saved drawing is freed here, so restore must not be called from this point on.
  geo_free(&before);
  Vec rx = split_x, ry = split_y;
  close_contour(rx, ry);
  const size_t lp = list.size() / 2;
  // The list's points (pairs 2..) and its first and last elements.
  Vec lx, ly;
  // The element and lead routines expect plain points and arcs, so the bevel markers are filtered
  // out into lx, ly. Indices in that list differ from those in list.
  for (size_t k = 2; k < lp; ++k) {
    if (vx_is_bevel_marker(list[2 * k])) continue;
    lx.push_back(list[2 * k]);
    ly.push_back(list[2 * k + 1]);
  }
  if (lx.size() < 2) {
    cd_message(1, 1925);
    return -1;
  }
  // Both offsets are raised to at least 0.02, so the part bevel asks for a lead-in even when 0 was
  // typed; the segment bevel leaves its leads out at 0.01 or less.
  const float in_off = std::max(v.lead_in_off, 0.02f), out_off = std::max(v.lead_out_off, 0.02f);
  float fx, fy, ft, ux, uy;
  // Lead-in at the foot from the start on the first element.
  if (lx.size() >= 5 && vx_is_arc_marker(lx[1]))
    geo_dsptar(sx, sy, lx[2], ly[2] > 0 ? 1 : -1, lx[3], ly[3], lx[0], ly[0], lx[4], ly[4], &fx, &fy, &ft);
  else
    geo_dsptln(sx, sy, lx[0], ly[0], lx[1], ly[1], &fx, &fy, &ft);
  // The offset path runs beside the contour, so the start point is projected onto its first
  // element and the lead is built at that foot, along the element's direction there.
  slope_at(lx.data(), ly.data(), fx, fy, &ux, &uy);
  float inx[GEO_LEAD_MAX_PAIRS], iny[GEO_LEAD_MAX_PAIRS], outx[GEO_LEAD_MAX_PAIRS], outy[GEO_LEAD_MAX_PAIRS];
  int inn = 0, outn = 0;
  const int nl = int(lx.size());
  bool bad = add_inout(in_off, o, fx, fy, ux, uy, lx.data(), ly.data(), nl, v.lead_in, 1, contour, inx, iny, &inn) != 0;
  // Lead-out at the foot on the last element.
  float gx, gy;
  size_t le = size_t(nl) - 2;
  const bool last_arc = nl >= 5 && vx_is_arc_marker(lx[size_t(nl) - 4]);
  if (last_arc) {
    le = size_t(nl) - 5;
    geo_dsptar(sx, sy, lx[le + 2], ly[le + 2] > 0 ? 1 : -1, lx[le + 3], ly[le + 3], lx[le], ly[le], lx[le + 4],
               ly[le + 4], &gx, &gy, &ft);
  } else {
    geo_dsptln(sx, sy, lx[le], ly[le], lx[le + 1], ly[le + 1], &gx, &gy, &ft);
  }
  slope_at(&lx[le], &ly[le], gx, gy, &ux, &uy);
  if (v.lead_out > 0)
    bad |= add_inout(out_off, o, gx, gy, ux, uy, lx.data(), ly.data(), nl, v.lead_out, 0, contour, outx, outy,
                     &outn) != 0;
  if (bad) {
    cdf_message_movable(1, 11112);
    return -1;
  }
  // The item.
  const BevelRow& r0 = rows.front();
  const BevelRow& rl = rows.back();
  Writer w;
  w.add(list[0], list[1]);
  w.add(list[2], list[3]);
  bool open = false;
  // A point |turn| ahead of the lead, on its straight extension, gives the tilt marker something
  // to stand behind, so the lead itself is already cut tilted.
  if (inn >= 2 && std::fabs(r0.turn) > 0.01f) {
    float ax, ay;
    lead_extension(inx, iny, inn, std::fabs(r0.turn), false, &ax, &ay);
    w.point(ax, ay);
  } else if (inn == 1) {
    w.point(inx[0], iny[0]);
  }
  if (std::fabs(r0.angle) > 0.01f) {
    // Two pairs mean that just the header has been written. A BEVSTART refers to the point before
    // it, so the lead's first point has to go in first.
    if (w.pairs() == 2) w.point(inx[0], iny[0]);
    // Code and angle share one number: code 1 with 30 degrees gives 1430, with -30 degrees 1370,
    // and code 0 with 30 degrees gives 30.
    w.add(BEVSTART, float(r0.code) * 1400 + r0.angle);
    open = true;
  }
  w.list(inx, iny, inn);
  bool held_end = false;
  float held_value = 0;
  for (size_t k = 2; k < lp; ++k) {
    const float mx = list[2 * k], my = list[2 * k + 1];
    if (mx == BEVSTART) {
      w.add(mx, my);
      open = true;
    } else if (mx == BEVEND) {
      // A BEVEND at the very end of the list is held back and written after the lead-out, so that
      // the lead-out keeps the tilt of the last stretch.
      if (k + 1 == lp) {  // the list's own end: after the lead-out
        held_end = true;
        held_value = my;
      } else {
        w.add(mx, my);
        open = false;
      }
    } else if (mx == BEVPOS) {
      // The index stored in the list no longer fits, because the lead-in has pushed the pairs on.
      // It is set anew to the pair just before the marker: with 7 pairs written so far it becomes
      // 6.
      w.add(mx, float(w.pairs() - 1));
    } else if (vx_is_arc_marker(mx) && k + 3 < lp) {
      for (size_t j = 0; j < 4; ++j) w.add(list[2 * (k + j)], list[2 * (k + j) + 1]);
      k += 3;
    } else {
      w.point(mx, my);
    }
  }
  if (held_end) open = true;
  if (outn > 0) {
    w.point(outx[0], outy[0]);
    w.list(outx + 1, outy + 1, outn - 1);
  }
  float last_angle = rl.angle;
  // An angle carrying 1400 marks a continued piece; 1430 is 30 degrees, and without this step a
  // continued 0 would look tilted.
  if (std::fabs(last_angle) >= 1000) last_angle -= 1400;
  const float D = std::fabs(rl.turn) > 0.01f ? std::fabs(rl.turn) : std::fabs(r0.turn);
  if (open && (std::fabs(last_angle) > 0.01f || held_end)) {
    w.add(BEVEND, held_end ? held_value : D);
    // After the tilt has ended the torch runs on straight by D, the last row's turn or, failing
    // that, the first row's.
    if (outn >= 2 && D > 0.01f) {
      float ax, ay;
      lead_extension(outx, outy, outn, D, true, &ax, &ay);
      w.point(ax, ay);
    }
  }
  if (w.full) return -1;
  // (Points within 0.01 of the one before were not written: the list keeps
  // its markers, which the store's clean-up would drop.)
  const int made = n_data_bevelcut(1, w.p.data(), w.pairs(), 1);
  if (made < 0) return -1;
  ++run->undo;
  show_markers(w.p);
  // Angle texts at the first element of every new angle.
  const float h = text_height(bevel_cached_real());
  set_bevel_cached_real(h);
  const std::vector<pk::Elem> es = elems(rx, ry);
  float prev = 1000;
  for (size_t k = 0; k < rows.size() && k < es.size(); ++k) {
    const BevelRow& r = rows[k];
    // prev starts at 1000, which no angle equals, so the first tilted row gets its text. Rows of
    // 30, 30 and 45 get texts at the first and the third. A continued piece of 1430 fails the
    // range test and gets none, but counts as 30 for the next row.
    const float pa = prev > 1000 ? prev - 1400 : prev;
    if (std::fabs(r.angle - pa) > 0.01f && r.angle > -90 && r.angle < 90 && std::fabs(r.angle) > 0.01f &&
        r.turn > 0.01f) {
      const pk::P2 m = pk::elem_at(es[k], 0.5);
      char t8[32];
      std::snprintf(t8, sizeof t8, "%6.1f", double(r.angle));
      std::u16string t16(t8, t8 + std::char_traits<char>::length(t8));
      n_data_part_btext(1, float(m.x) + 0.1f * h, float(m.y) + 0.1f * h, 0, h, 0, 0, t16.c_str(), 0);
    }
    prev = r.angle;
  }
  // header is still valid, since the run's arrays have not changed since the pick. Later picks on
  // this contour see the vertices added at the marks.
  bev_replace_contour(run, size_t(header), rx, ry);
  if (size_t(2 * contour + 1) < run->table.size()) {
    run->table[size_t(2 * contour)] = float(made);
    run->table[size_t(2 * contour + 1)] = float(run->done);
  }
  ++run->done;
  // The height is dropped again, so the next part bevel measures it for the drawing and zoom of
  // that moment.
  set_bevel_cached_real(-1);
  return 0;
}

// ---------------------------------------------------------------- offsets of a stretch

int bev_offset_chain(const float* dists, int ndists, const int* starts, int elements, int side_flag, int orientation,
                     const float* x, const float* y, int n, Vec* ox, Vec* oy, std::vector<int>* map) {
  // Offsets each element by itself, joins neighbours where they meet and strings the pieces
  // together. map gets the element number of each piece that is left, so it can be shorter than
  // the chain when arcs collapse.
  ox->clear();
  oy->clear();
  map->clear();
  (void)starts;
  Vec wx(x, x + n), wy(y, y + n);
  std::vector<float> d(dists, dists + std::max(ndists, 1));
  bool any = false;
  for (float v : d) any |= std::fabs(v) >= 0.01f;
  if (!any) {
    *ox = wx;
    *oy = wy;
    // Without a distance of at least 0.01 the chain is returned as it came and each element maps
    // to itself.
    map->assign(size_t(std::max(elements, 0)), 0);
    for (int k = 0; k < elements; ++k) (*map)[size_t(k)] = k;
    return 0;
  }
  const bool reverse = orientation == 1;
  if (reverse) {
    // A chain of orientation 1 is worked backwards, so that the side depends on side_flag alone.
    // The distances are reversed with it to stay with their elements, and path and map are turned
    // back at the end.
    geo_flipo_2(wx.data(), wy.data(), n);
    std::reverse(d.begin(), d.end());
  }
  const std::vector<pk::Elem> es = elems(wx, wy);
  const int side = side_flag ? -1 : 1;
  struct Piece {
    Vec x, y;
    int elem;
  };
  std::vector<Piece> pieces;
  for (size_t k = 0; k < es.size(); ++k) {
    const pk::Elem& e = es[k];
    // One distance serves all elements. With a list that is too short the last distance is used
    // for the remaining ones.
    const float dist = std::fabs(d.size() == 1 ? d[0] : d[std::min(k, d.size() - 1)]);
    Vec ex, ey;
    if (e.arc) {
      ex = {float(e.x0), FLARC, float(e.r), float(e.cx), float(e.x1)};
      ey = {float(e.y0), 0, float(e.dir), float(e.cy), float(e.y1)};
    } else {
      ex = {float(e.x0), float(e.x1)};
      ey = {float(e.y0), float(e.y1)};
    }
    float px[8], py[8];
    int pn = 0;
    const int r = bev_offset_element(dist, side, e.arc ? 3 : 2, ex.data(), ey.data(), int(ex.size()), px, py, &pn);
    if (r < 0) {
      cd_message_t(1, u"geo21,0>NO MEMORY FOR OFFSET");
      return -1;
    }
    // A collapsed arc leaves no piece, so the elements on either side of it become neighbours and
    // are joined to each other below.
    if (r > 0 || pn < 2) continue;
    pieces.push_back({Vec(px, px + pn), Vec(py, py + pn), reverse ? int(es.size() - 1 - k) : int(k)});
  }
  // Joined where consecutive pieces (or their lines) cross near the corner.
  const float far = 4 * std::fabs(d[0]) + 0.01f;
  for (size_t k = 0; k + 1 < pieces.size(); ++k) {
    Piece& a = pieces[k];
    Piece& b = pieces[k + 1];
    float cx[2], cy[2], t1[2], t2[2];
    // The pieces themselves are crossed first, which finds the overlap at a corner where they must
    // be cut back. If they do not meet, the second call also takes crossings on their extensions,
    // for corners where a gap has to be filled.
    int c = geo_cross_segm(0.00001f, 0, a.x.data(), a.y.data(), int(a.x.size()), b.x.data(), b.y.data(),
                           int(b.x.size()), cx, cy, t1, t2);
    if (c <= 0)
      c = geo_cross_segm(0.00001f, 1, a.x.data(), a.y.data(), int(a.x.size()), b.x.data(), b.y.data(),
                         int(b.x.size()), cx, cy, t1, t2);
    if (c <= 0) continue;
    int best = 0;
    // A line and a circle can cross twice; the crossing nearer to the end of the first piece is
    // the one at the corner.
    if (c == 2 && std::hypot(cx[1] - a.x.back(), cy[1] - a.y.back()) <
                      std::hypot(cx[0] - a.x.back(), cy[0] - a.y.back()))
      best = 1;
    // Beyond four offsets the mitre would be a long spike: with an offset of 5 the limit is 20.01.
    // The pieces then stay apart and a straight link runs between them.
    if (std::hypot(cx[best] - a.x.back(), cy[best] - a.y.back()) > far) continue;
    // Cutting back must not turn either piece round.
    if (t1[best] < 0 || t2[best] > 1) continue;
    a.x.back() = cx[best];
    a.y.back() = cy[best];
    b.x.front() = cx[best];
    b.y.front() = cy[best];
  }
  for (const Piece& p : pieces) {
    for (size_t j = 0; j < p.x.size(); ++j) {
      // Joined pieces share a point, which is written once. Where no join was made both points
      // stay, and the step between them is the link.
      if (j == 0 && !ox->empty() && std::hypot(p.x[0] - ox->back(), p.y[0] - oy->back()) <= 0.0001f) continue;
      ox->push_back(p.x[j]);
      oy->push_back(p.y[j]);
    }
    map->push_back(p.elem);
  }
  int on = int(ox->size());
  geo_double_a(ox->data(), oy->data(), &on);
  ox->resize(size_t(on));
  oy->resize(size_t(on));
  if (reverse) {
    geo_flipo_2(ox->data(), oy->data(), on);
    std::reverse(map->begin(), map->end());
  }
  return ox->size() > size_t(kBevCap) ? -1 : 0;
}

int bev_offset_stretch(float d, int side_flag, int orientation, const Vec& sx, const Vec& sy, Vec* ox, Vec* oy) {
  std::vector<int> starts;
  for (const pk::Elem& e : elems(sx, sy)) starts.push_back(e.first);
  // The caller has already turned the sign of d into side_flag, so the size alone is passed on.
  const float dd = std::fabs(d);
  std::vector<int> map;
  return bev_offset_chain(&dd, 1, starts.data(), int(starts.size()), side_flag, orientation, sx.data(), sy.data(),
                          int(sx.size()), ox, oy, &map);
}

// ---------------------------------------------------------------- the segment bevel

int bev_write_segment(const BevelValues& v, int orientation, const Vec& sx, const Vec& sy, int contour, int* undo) {
  const int n = int(sx.size());
  if (n < 2) return -1;
  const float S = v.turn;
  float A = v.angle;
  const int H = v.code;
  // The sensor code travels in the BEVSTART value, and an angle of 0 gets no such marker. The
  // small angle lifts a square cut above the 0.01 limit, so the code is written, as 1400.099 for
  // code 1.
  if (std::fabs(A) < 0.01f && H) A = 0.099f;
  float ax, ay, rx, ry;
  lead_extension(sx.data(), sy.data(), n, std::fabs(S), false, &ax, &ay);
  lead_extension(sx.data(), sy.data(), n, std::fabs(S), true, &rx, &ry);
  Writer w;
  w.add(0, float(contour));
  w.add(v.direction < 0 ? -1.0f : 1.0f, 2);
  float inx[GEO_LEAD_MAX_PAIRS], iny[GEO_LEAD_MAX_PAIRS], outx[GEO_LEAD_MAX_PAIRS], outy[GEO_LEAD_MAX_PAIRS];
  int inn = 0, outn = 0;
  float ux, uy;
  if (v.lead_in_off > 0.01f) {
    slope_at(sx.data(), sy.data(), sx[0], sy[0], &ux, &uy);
    if (add_inout(v.lead_in_off, orientation, sx[0], sy[0], ux, uy, sx.data(), sy.data(), n, v.lead_in, 1, contour,
                  inx, iny, &inn) != 0) {
      cdf_message_movable(1, 11112);
      return -1;
    }
  }
  const bool tilt = std::fabs(A) > 0.01f;
  const float start_value = float(H) * 1400 + A;
  bool started = false;
  if (inn == 0) {
    if (S > 0.01f) w.point(ax, ay);
    if (tilt) {
      // When no run-in point was written, the stretch's own first point has to stand before the
      // marker.
      if (w.pairs() == 2) w.point(sx[0], sy[0]);
      w.add(BEVSTART, start_value);
      started = true;
    }
  } else if (inn == 1) {
    w.point(inx[0], iny[0]);
    if (tilt) {
      w.add(BEVSTART, start_value);
      started = true;
    }
  } else {
    float bx, by;
    // With a real lead-in the run-in point lies ahead of the lead instead of ahead of the stretch,
    // and the tilt begins there.
    lead_extension(inx, iny, inn, std::fabs(S), false, &bx, &by);
    w.point(bx, by);
    if (tilt) {
      w.add(BEVSTART, start_value);
      started = true;
    }
  }
  w.list(inx, iny, inn);
  w.list(sx.data(), sy.data(), n);
  const double len = geo_lenst(sx.data(), sy.data(), n);
  float tx = sx[0], ty = sy[0];
  // The text's place depends on the angle, as a percentage of the length: 0 degrees lies at 50, 30
  // at 80 and -30 at 20. Two bevels of one stretch with different angles therefore get their texts
  // apart.
  geo_divst_arc(sx.data(), sy.data(), n, (double(A) + 50) / 100 * len, &tx, &ty);
  if (v.lead_out > 0 && v.lead_out_off > 0.01f) {
    const int last = n >= 5 && vx_is_arc_marker(sx[size_t(n) - 4]) ? n - 5 : n - 2;
    slope_at(&sx[size_t(last)], &sy[size_t(last)], sx.back(), sy.back(), &ux, &uy);
    if (add_inout(v.lead_out_off, orientation, sx.back(), sy.back(), ux, uy, sx.data(), sy.data(), n, v.lead_out, 0,
                  contour, outx, outy, &outn) != 0) {
      cdf_message_movable(1, 11112);
      return -1;
    }
  }
  if (outn == 0) {
    // Without a lead-out the tilt ends at the last point of the stretch and the torch runs on
    // upright to the run-out point. When S is 0 that point equals the last one and is not written
    // again.
    if (started) w.add(BEVEND, S);
    w.point(rx, ry);
  } else {
    w.list(outx, outy, outn);
    // With a lead-out the tilt is kept through it, and the marker and the run-out point follow
    // after the lead.
    if (outn >= 2 && started && tilt) {
      w.add(BEVEND, std::fabs(S));
      if (std::fabs(S) > 0.01f) {
        float ex, ey;
        lead_extension(outx, outy, outn, std::fabs(S), true, &ex, &ey);
        w.point(ex, ey);
      }
    }
  }
  if (w.full) return -1;
  if (w.pairs() <= 2) return 0;
  if (n_data_bevelcut(1, w.p.data(), w.pairs(), 1) < 0) return -1;
  if (undo) ++*undo;
  show_markers(w.p);
  if (g_segment_text_height < 0) {
    g_segment_text_height = text_height(bevel_cached_real());
    set_bevel_cached_real(g_segment_text_height);
  }
  // The angle the stretch is cut with (0.099 for a square cut with the
  // height sensor on).
  char t8[32];
  std::snprintf(t8, sizeof t8, "%6.1f", double(A));
  std::u16string t16(t8, t8 + std::char_traits<char>::length(t8));
  n_data_part_btext(1, tx, ty, 0, g_segment_text_height, 0, 0, t16.c_str(), 0);
  return 0;
}

// Bevels the one stretch between marks that was picked. Neither the done table nor the done count
// is touched, so the same contour can be picked again for its other stretches.
int segment_bevel(const BevelValues& v, float x, float y, BevelRun* run) {
  Vec cx, cy;
  int header = -1, seg = -1;
  float dist = 0, t = 0, px = 0, py = 0;
  const int contour = bev_pick_contour(x, y, *run, &header, &cx, &cy, &dist, &seg, &t, &px, &py);
  if (contour < 0 || dist > udist(10)) return -1;
  run->picked = contour;
  const int o = orient(cx, cy, v.direction);
  close_contour(cx, cy);
  std::vector<int> idx;
  int breaks = 0;
  const int nidx = bev_break_points(&cx, &cy, &idx, &breaks);
  if (nidx < 0) return -1;
  if (breaks == 0) {
    cd_message(1, 1997);
    return -1;
  }
  geo_closst_2(cx.data(), cy.data(), int(cx.size()), x, y, &seg, &t, &px, &py);
  Vec stx, sty;
  const int n = int(cx.size());
  auto take = [&](int from, int to) {  // pairs from..to, both included
    for (int k = from; k <= to && k < n; ++k) {
      if (k == from && !stx.empty() && std::hypot(cx[size_t(k)] - stx.back(), cy[size_t(k)] - sty.back()) <= 0.01f)
        continue;
      stx.push_back(cx[size_t(k)]);
      sty.push_back(cy[size_t(k)]);
    }
  };
  // The stretches lie between the indices (the marks and the contour's end).
  const int first = idx[0], last = idx[size_t(nidx - 1)];
  // The last index is the contour's closing pair. With the indices 3, 7, 9, a pick in element 1
  // takes the closing pair and then pairs 0 to 3, where the repeated start point is skipped; a
  // pick in element 4 takes 3 to 7, one in element 8 takes 7 to 9.
  if (seg < first || seg >= last) {
    take(last, n - 1);
    take(0, first);
  } else {
    int k = 0;
    while (k + 1 < nidx && idx[size_t(k + 1)] <= seg) ++k;
    take(idx[size_t(k)], idx[size_t(k + 1)]);
  }
  if (stx.size() < 2) return -1;
  // Width of the bevel on the plate: 45 degrees with a thickness of 20 and a land of 5 gives 15.
  // The angle's sign carries over into d.
  const double d = std::tan(double(v.angle) * kDeg) * (double(v.thickness) - v.land);
  // The flag is set for a positive offset on a hole and for a negative one on the outer contour,
  // because the scrap lies on opposite sides of the two.
  const int side_flag = (d >= 0 && contour != 0) || (d < 0 && contour == 0) ? 1 : 0;
  Vec ox, oy;
  if (bev_offset_stretch(float(d), side_flag, o, stx, sty, &ox, &oy) != 0) return -1;
  // The item is written before the run's contour is replaced, so a refused lead or a full list
  // leaves the run's arrays as they were.
  if (bev_write_segment(v, o, ox, oy, contour, &run->undo) != 0) return -1;
  if (header >= 0) bev_replace_contour(run, size_t(header), cx, cy);
  return 0;
}

// ---------------------------------------------------------------- the pre-cut

int pre_cut_turns(int contour, int orientation, float max_angle, float radius, Vec* cx, Vec* cy) {
  close_contour(*cx, *cy);
  const std::vector<pk::Elem> es = elems(*cx, *cy);
  if (es.empty()) return 0;
  auto entries = [](const pk::Elem& e, Vec* x, Vec* y) {
    if (e.arc) {
      *x = {float(e.x0), FLARC, float(e.r), float(e.cx), float(e.x1)};
      *y = {float(e.y0), 0, float(e.dir), float(e.cy), float(e.y1)};
    } else {
      *x = {float(e.x0), float(e.x1)};
      *y = {float(e.y0), float(e.y1)};
    }
  };
  Writer w;
  float sx = float(es[0].x0), sy = float(es[0].y0);  // where the current element starts
  w.add(sx, sy);
  for (size_t k = 0; k < es.size(); ++k) {
    Vec ax, ay;
    entries(es[k], &ax, &ay);
    // The element begins where the turn before it ended. An arc keeps its centre and radius, since
    // the turn's points lie on it.
    ax.front() = sx;
    ay.front() = sy;
    Vec tx(16), ty(16);
    int tn = 0;
    // The last element has no successor here, so the corner at the start of the cut, where the
    // leads sit, is not rounded.
    if (k + 1 < es.size()) {
      Vec bx, by;
      entries(es[k + 1], &bx, &by);
      bev_corner_turn(1, max_angle, radius, contour, orientation, ax.data(), ay.data(), int(ax.size()), bx.data(),
                      by.data(), int(bx.size()), ax.back(), ay.back(), tx.data(), ty.data(), &tn, 16);
    }
    // Five pairs are a complete arc run. The element is cut back to the turn's first point, and
    // the turn's last point becomes the start of the next element; with fewer pairs the corner
    // stays sharp.
    if (tn >= 5) {
      ax.back() = tx[0];
      ay.back() = ty[0];
    }
    for (size_t j = 1; j < ax.size(); ++j) w.add(ax[j], ay[j]);
    if (tn >= 5) {
      for (int j = 1; j < tn; ++j) w.add(tx[size_t(j)], ty[size_t(j)]);
      sx = tx[size_t(tn - 1)];
      sy = ty[size_t(tn - 1)];
    } else {
      sx = ax.back();
      sy = ay.back();
    }
  }
  if (w.full) return -1;
  Vec x, y;
  for (int k = 0; k < w.pairs(); ++k) {
    x.push_back(w.p[size_t(2 * k)]);
    y.push_back(w.p[size_t(2 * k + 1)]);
  }
  int n = int(x.size());
  geo_double_a(x.data(), y.data(), &n);
  n_strait_bev_string(x.data(), y.data(), &n);
  x.resize(size_t(n));
  y.resize(size_t(n));
  *cx = x;
  *cy = y;
  return 0;
}

namespace {
// The pre-cut's start on the contour near (px, py): a vertex near an
// element's ends or with a corner lead, else the point itself.
void precut_start(Vec& cx, Vec& cy, float px, float py, int lead_in, float* sx, float* sy) {
  int seg;
  float t, fx, fy;
  geo_closst_2(cx.data(), cy.data(), int(cx.size()), px, py, &seg, &t, &fx, &fy);
  // A pick in the first tenth of an element starts at its first vertex, one in the last tenth at
  // its end; on a line of 100 a pick at 8 moves to 0. In between the point becomes a new vertex.
  if (t < 0.1f || lead_in == 5)
    rotate_to(cx, cy, seg, 0, 0, sx, sy);
  else if (t > 0.9f)
    rotate_to(cx, cy, seg, 0, 1, sx, sy);
  else
    rotate_to(cx, cy, seg, 1, t, sx, sy);
}
}  // namespace

int pre_cut_part(const BevelValues& v, float x, float y, BevelRun* run) {
  Vec cx, cy;
  int header = -1, seg = -1;
  float dist = 0, t = 0, px = 0, py = 0;
  const int contour = bev_pick_contour(x, y, *run, &header, &cx, &cy, &dist, &seg, &t, &px, &py);
  if (contour < 0 || dist > udist(10)) return -1;
  run->picked = contour;
  if (size_t(2 * contour + 1) < run->table.size() && run->table[size_t(2 * contour)] >= 0) {
    cd_message(1, 11151);
    return -1;
  }
  const int o = orient(cx, cy, v.direction);
  close_contour(cx, cy);
  float sx, sy;
  // The start is fixed before the turns are made, because pre_cut_turns leaves the corner at the
  // start sharp.
  precut_start(cx, cy, px, py, v.lead_in, &sx, &sy);
  if (v.angle > 0 && v.turn > 0) {
    if (pre_cut_turns(contour, o, v.angle, v.turn, &cx, &cy) != 0) return -1;
    // The turns change the pairs and the clean-up may drop some, so the start is looked up again
    // near its old place.
    precut_start(cx, cy, sx, sy, v.lead_in, &sx, &sy);
  }
  const int n = int(cx.size());
  float inx[GEO_LEAD_MAX_PAIRS], iny[GEO_LEAD_MAX_PAIRS], outx[GEO_LEAD_MAX_PAIRS], outy[GEO_LEAD_MAX_PAIRS];
  int inn = 0, outn = 0;
  float ux, uy;
  bool bad = false;
  if (v.lead_in_off > 0.01f) {
    slope_at(cx.data(), cy.data(), sx, sy, &ux, &uy);
    bad |= add_inout(v.lead_in_off, o, sx, sy, ux, uy, cx.data(), cy.data(), n, v.lead_in, 1, contour, inx, iny,
                     &inn) != 0;
  }
  if (v.lead_out > 0 && v.lead_out_off > 0.01f) {
    const int last = n >= 5 && vx_is_arc_marker(cx[size_t(n) - 4]) ? n - 5 : n - 2;
    // The contour is closed, so the cut ends where it started; the lead-out uses the same point
    // but the direction of the last element.
    slope_at(&cx[size_t(last)], &cy[size_t(last)], sx, sy, &ux, &uy);
    bad |= add_inout(v.lead_out_off, o, sx, sy, ux, uy, cx.data(), cy.data(), n, v.lead_out, 0, contour, outx,
                     outy, &outn) != 0;
  }
  if (bad) {
    cdf_message_movable(1, 11112);
    return -1;
  }
  Writer w;
  w.add(0, float(contour));
  w.add(v.direction < 0 ? -1.0f : 1.0f, 0);
  // A lead needs two points to be a path; a single point is left out and the cut begins on the
  // contour.
  if (inn >= 2) w.list(inx, iny, inn);
  w.list(cx.data(), cy.data(), n);
  if (outn >= 2) w.list(outx, outy, outn);
  if (w.full) return -1;
  const int made = n_data_bevelcut(1, w.p.data(), w.pairs(), 1);
  if (made < 0) return -1;
  // Counted with the bevel items, so that the run's Undo takes it back too.
  ++run->undo;
  if (size_t(2 * contour + 1) < run->table.size()) {
    run->table[size_t(2 * contour)] = float(made);
    run->table[size_t(2 * contour + 1)] = float(run->done);
  }
  ++run->done;
  return 0;
}

// ---------------------------------------------------------------- the dispatcher

namespace {
// Goes to 0 at the first pick with a thickness and stays so until the setter puts it back.
int g_thickness_editable = 1;
}  // namespace

int bevel_thickness_editable() { return g_thickness_editable; }
void set_bevel_thickness_editable(int on) { g_thickness_editable = on; }

int bev_dispatch(float x, float y, BevelRun* run, const BevelValues& v) {
  BevelValues use = v;
  if (use.mode == 1 && use.thickness < 0.01f) {
    // No thickness: the torch cannot be tilted, the contour is pre-cut with
    // the values typed (leads, direction; the angle is the largest corner
    // angle that gets a turn, the turn radius the corner turn radius). The
    // user is told at the run's first such pick.
    use.mode = 0;
    use.thickness = 0;
    use.land = 0;
    use.code = 0;
    if (!run->told_precut) {
      run->told_precut = true;
      cd_message_box(1, 120000);
    }
  }
  // Set before the pick runs, so the thickness is locked even when that pick is refused.
  if (use.thickness > 0.01f) g_thickness_editable = 0;
  int r = -1;
  if (use.mode == 1) {
    cd_message(0, 1903);
    r = part_bevel(use, x, y, run);
    cd_message(0, 1903);
  } else if (use.mode == 2) {
    cd_message(0, 1904);
    r = segment_bevel(use, x, y, run);
  } else {
    cd_message(0, 1902);
    r = pre_cut_part(use, x, y, run);
    cd_message(0, 1903);
  }
  // Callers get three answers: other failures are folded into -1, and -13 keeps its meaning as
  // undo. Both reset the done count, so the next finished contour is numbered from 0 again.
  if (r != 0 && r != -13) r = -1;
  if (r != 0) run->done = 0;
  return r;
}

}  // namespace drawmod
