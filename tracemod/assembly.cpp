// Contour assembly: the items the tracing finds are oriented, snapped onto
// their neighbours and gathered in the open contour, which goes to the
// cutting list closed by (CUT23, 32); leads come from planekit's add_inout
// with the lead settings; full circles and closed polylines are written as
// whole contours.
#include <algorithm>
#include <cmath>
#include <new>

#include "corekit.h"
#include "cutlist.h"
#include "gecstate.h"
#include "planekit.h"
#include "shapestore.h"
#include "viewkit.h"

namespace gec {

namespace {

double dist(float ax, float ay, float bx, float by) { return std::hypot(double(ax) - bx, double(ay) - by); }

// Appends pairs to the open contour; out of memory is reported and nothing
// is appended.
bool open_add(const float* p, size_t n) {
  try {
    st().open.insert(st().open.end(), p, p + n);
    return true;
  } catch (const std::bad_alloc&) {
    NoMem("geocut1>4");
    return false;
  }
}

void split_xy(const std::vector<float>& p, std::vector<float>& xs, std::vector<float>& ys) {
  xs.clear();
  ys.clear();
  for (size_t k = 0; k + 1 < p.size(); k += 2) {
    xs.push_back(p[k]);
    ys.push_back(p[k + 1]);
  }
}

std::vector<float> join_xy(const std::vector<float>& xs, const std::vector<float>& ys, int n) {
  std::vector<float> p;
  for (int k = 0; k < n; ++k) {
    p.push_back(xs[size_t(k)]);
    p.push_back(ys[size_t(k)]);
  }
  return p;
}

// Reverses a marker list (arcs keep their shape).
void reverse_pairs(std::vector<float>& p) {
  std::vector<float> xs, ys;
  split_xy(p, xs, ys);
  geo_flipo_2(xs.data(), ys.data(), int(xs.size()));
  p = join_xy(xs, ys, int(xs.size()));
}

// The first and last plain points of a marker list.
void ends_of(const std::vector<float>& p, float& sx, float& sy, float& ex, float& ey) {
  sx = p[0], sy = p[1];
  ex = p[p.size() - 2], ey = p[p.size() - 1];
}

// The end of an open list that lies within tol of P by projection (its
// parameter below 0.01: the first point; above 0.99: the last) becomes P.
void snap_end(std::vector<float>& p, float px, float py, float tol) {
  std::vector<float> xs, ys;
  split_xy(p, xs, ys);
  float fx, fy, t;
  int k = 0, out = 0;
  const double d = geo_disstr(px, py, xs.data(), ys.data(), int(xs.size()), tol, &fx, &fy, &t, &k, &out);
  if (!(d < tol)) return;
  if (t < 0.01f) {
    p[0] = px, p[1] = py;
  } else if (t > 0.99f) {
    p[p.size() - 2] = px, p[p.size() - 1] = py;
  }
}

// Phase 4: the last point of the open contour becomes P when P lies on the
// contour's last element near its end.
void end_at(float px, float py, float tol) {
  std::vector<float>& o = st().open;
  const int n = int(o.size() / 2);
  auto X = [&](int k) { return o[size_t(2 * k)]; };
  auto Y = [&](int k) { return o[size_t(2 * k + 1)]; };
  auto is31 = [&](int k) { return k >= 0 && X(k) == CUT23 && int(Y(k)) == 31; };
  float fx, fy, t = 0;
  int out = 0;
  double d = 1e25;
  if (n >= 5 && vx_is_arc_marker(X(n - 4))) {
    const int s = is31(n - 6) ? n - 7 : n - 5;
    if (s < 0) return;
    const float r = X(n - 3);
    const int dir = Y(n - 3) > 0 ? 1 : Y(n - 3) < 0 ? -1 : 0;
    d = geo_disarc(px, py, r, dir, X(n - 2), Y(n - 2), X(s), Y(s), X(n - 1), Y(n - 1), tol, &fx, &fy, &t, &out);
  } else if (n >= 2) {
    const int s = is31(n - 3) ? n - 4 : n - 2;
    if (s < 0) return;
    d = geo_disseg(px, py, X(s), Y(s), X(n - 1), Y(n - 1), tol, &fx, &fy, &t, &out);
  }
  // An arc's end moves only when P lies on its circle.
  const bool arc = n >= 5 && vx_is_arc_marker(X(n - 4));
  if (d < (arc ? 0.001f : tol) && t > 0.99f) {
    o[size_t(2 * (n - 1))] = px;
    o[size_t(2 * (n - 1) + 1)] = py;
  }
}

void write_header(int item, int kerf) {
  list_add(CUT23, 30);
  list_add(float(item), float(kerf));
}

}  // namespace

void flush_open() {
  std::vector<float>& o = st().open;
  for (size_t k = 0; k + 1 < o.size(); k += 2) list_add(o[k], o[k + 1]);
  list_add(CUT23, 32);
  o.clear();
  used_open_flushed();
}

void put_in_lst(int item, float x, float y, int phase, int direction, int& check, int kerf) {
  GeocutState& s = st();
  const float tol = gap_tolerance();
  // Ending the contour (phase 4) names the element just added, which is used.
  if (check && phase != 4 && !item_is_free(item)) return;
  std::vector<float>& o = s.open;
  if (phase == 4) {
    if (o.empty()) return;
    end_at(x, y, tol);
    flush_open();
    return;
  }
  bool header = check != 0;
  const int type = item_type(item);
  if (phase == 2) {
    if (!o.empty()) {
      flush_open();
      header = true;
    }
    if (header && type != kCircle && type != kClosedPolyline) write_header(item, kerf);
  }
  const bool whole_header = phase == 2 ? header : check != 0;
  std::vector<float> p = item_pairs(item);
  if (p.size() < 4) return;
  float sx, sy, ex, ey;
  switch (type) {
    case kLine:
    case kPolyline:
    case kArc: {
      // An arc keeps its ends on its circle; a line or polyline takes P.
      if (type != kArc) snap_end(p, x, y, tol);
      ends_of(p, sx, sy, ex, ey);
      if (o.empty()) {
        if (dist(sx, sy, x, y) >= tol && dist(ex, ey, x, y) < tol) reverse_pairs(p);
        open_add(p.data(), p.size());
        return;
      }
      const float lx = o[o.size() - 2], ly = o[o.size() - 1];
      bool connects = true;
      if (type == kArc) {
        // An arc always connects, turned so that its nearer end comes first.
        if (!(dist(ex, ey, lx, ly) > dist(sx, sy, lx, ly))) reverse_pairs(p);
      } else if (dist(sx, sy, lx, ly) < tol) {
      } else if (dist(ex, ey, lx, ly) < tol) {
        reverse_pairs(p);
      } else {
        connects = false;
      }
      if (connects) {
        const float m[4] = {CUT23, 31, float(item), float(kerf)};
        open_add(m, 4);
        // An element that opens with an arc and does not start exactly where
        // the contour is keeps its first point: a short line bridges the
        // gap, so that the arc's ends stay on its circle.
        const bool arc_first = p.size() >= 10 && vx_is_arc_marker(p[2]);
        const float gx = p[0], gy = p[1];
        const bool bridge = arc_first && dist(gx, gy, o[o.size() - 6], o[o.size() - 5]) > 1e-4;
        open_add(p.data() + (bridge ? 0 : 2), p.size() - (bridge ? 0 : 2));
      } else {
        // A gap: the contour ends here and a new one starts with this item,
        // so that nothing is cut across the gap.
        flush_open();
        write_header(item, kerf);
        open_add(p.data(), p.size());
      }
      return;
    }
    case kCircle: {
      if (!o.empty()) flush_open();
      if (whole_header) write_header(item, kerf);
      float r, cx, cy, asx, asy, aex, aey;
      arc_data(item, r, cx, cy, asx, asy, aex, aey);
      const float d = float(direction != 0 ? (direction > 0 ? 1 : -1) : 1);
      const float ox = 2 * cx - x, oy = 2 * cy - y;
      const float recs[] = {x,  y,    FLARC, d,  r,     d, cx, cy, ox, oy, CUT23, 31,  float(item), float(kerf),
                            FLARC, d, r,     d,  cx,    cy, x, y,  CUT23, 32};
      for (size_t k = 0; k + 1 < std::size(recs); k += 2) list_add(recs[k], recs[k + 1]);
      return;
    }
    case kClosedPolyline: {
      if (!o.empty()) flush_open();
      if (whole_header) write_header(item, kerf);
      std::vector<float> xs, ys;
      split_xy(p, xs, ys);
      int n = int(xs.size());
      if (leads_on()) {
        xs.resize(size_t(n) + 8);
        ys.resize(size_t(n) + 8);
        int seg = 0;
        float t = 0, fx, fy;
        geo_closst_2(xs.data(), ys.data(), n, x, y, &seg, &t, &fx, &fy);
        float nx = fx, ny = fy;
        geo_shuffl(xs.data(), ys.data(), &n, seg + 1, 1, t, &nx, &ny);
        float area = 0;
        const int sense = geo_clock_2(xs.data(), ys.data(), n, &area);
        if (direction != 0 && sense != (direction > 0 ? 1 : -1)) geo_flipo_2(xs.data(), ys.data(), n);
      }
      for (int k = 0; k < n; ++k) list_add(xs[size_t(k)], ys[size_t(k)]);
      list_add(CUT23, 32);
      return;
    }
    default:
      return;
  }
}

void build_lead(int item, int in, int kerf, int side, float x, float y, int write, int& check, int closed,
                int highlight) {
  GeocutState& s = st();
  if (!leads_on()) {
    check = 1;
    return;
  }
  const LeadValues lv = leads();
  const int kind = in ? lv.in_kind : lv.out_kind;
  const float len = in ? lv.in_len : lv.out_len;
  if (len < 0.01f || kind == 0) {
    // No lead on this end; a lead-in leaves the header to the contour.
    if (in) check = 1;
    return;
  }
  if (in && write && !s.open.empty()) flush_open();
  if (!closed) {
    if (kerf == 1) side = -1;
    if (kerf == 2) side = 1;
  }
  const int type = item_type_any(item);
  std::vector<float> p;
  int inside = 0;
  if (type == kCircle) {
    float r, cx, cy, sx, sy, ex, ey;
    arc_data(item, r, cx, cy, sx, sy, ex, ey);
    p = {x, y, FLARC, 0, r, float(side), cx, cy, x, y};
    // The pick marks the part's side of a whole item, as of a chain: the
    // scrap (and the lead) lies inside when the pick lies outside. A circle
    // traced as one piece of a chain takes its side from the kerf alone.
    if (closed) inside = std::hypot(double(s.pick_x) - cx, double(s.pick_y) - cy) < r ? 0 : 1;
  } else {
    p = item_pairs(item);
    if (p.size() < 4) return;
    float sx, sy, ex, ey;
    ends_of(p, sx, sy, ex, ey);
    if (closed && type == kClosedPolyline) {
      std::vector<float> xs, ys;
      split_xy(p, xs, ys);
      float area = 0;
      if (geo_clock_2(xs.data(), ys.data(), int(xs.size()), &area) != (side > 0 ? 1 : -1)) reverse_pairs(p);
      split_xy(p, xs, ys);
      inside = geo_inpoly2(s.pick_x, s.pick_y, xs.data(), ys.data(), int(xs.size())) ? 0 : 1;
    } else {
      // Turned so that it starts (lead-in) or ends (lead-out) at its end
      // nearer the point.
      const bool start_nearer = dist(sx, sy, x, y) <= dist(ex, ey, x, y);
      if (in ? !start_nearer : start_nearer) {
        reverse_pairs(p);
        if (type == kArc && kerf == 0) side = 1;
      }
    }
  }
  std::vector<float> xs, ys;
  split_xy(p, xs, ys);
  const int n = int(xs.size());
  int seg = 0;
  float t = 0, fx = x, fy = y;
  geo_closst_2(xs.data(), ys.data(), n, x, y, &seg, &t, &fx, &fy);
  if (seg < 0 || seg >= n - 1) seg = std::max(0, std::min(seg, n - 2));
  float ux = 1, uy = 0, b1[5], b2[5];
  n_slope(xs.data(), ys.data(), seg, fx, fy, &ux, &uy, b1, b2);
  float lx[GEO_LEAD_MAX_PAIRS], ly[GEO_LEAD_MAX_PAIRS];
  int ln = 0;
  if (add_inout(len, side, fx, fy, ux, uy, xs.data(), ys.data(), n, kind, in ? 1 : 0, inside, lx, ly, &ln) != 0 ||
      ln < 2) {
    krn_cd_message(1, 17082);
    if (in) check = 1;
    return;
  }
  if (!write) {
    if (kerf != 0) preview_lead(lx, ly, ln, highlight == 0 || highlight == -1 ? 7 : 10);
    return;
  }
  if (in) {
    check = 0;
    remember_traverse(s.cur_x, s.cur_y, lx[0], ly[0]);
    write_header(item, kerf);
    for (int k = 0; k < ln; ++k) list_add(lx[k], ly[k]);
    s.cur_x = lx[0], s.cur_y = ly[0];
  } else {
    // The lead-out takes the place of the contour's (32), and closes it again.
    const int count = list_count();
    if (count > 0 && is_marker(cut_xct(count - 1), cut_yct(count - 1), 32)) {
      cut_cxyct(count - 1, 0, lx[0]);
      cut_cxyct(count - 1, 1, ly[0]);
    } else {
      list_add(lx[0], ly[0]);
    }
    for (int k = 1; k < ln; ++k) list_add(lx[k], ly[k]);
    s.cur_x = lx[ln - 1], s.cur_y = ly[ln - 1];
    list_add(CUT23, 32);
  }
  redraw();
}

void cut_closed_item(int item, int side, float x, float y, int kerf) {
  GeocutState& s = st();
  int check = 1;
  s.side = side;
  build_lead(item, 1, kerf, side, x, y, 1, check, 1, 1);
  put_in_lst(item, x, y, 3, side, check, kerf);
  s.cur_x = x, s.cur_y = y;
  build_lead(item, 0, kerf, side, x, y, 1, check, 1, 1);
  s.last_x = s.cur_x, s.last_y = s.cur_y;
  s.first_element = 0;
  redraw();
  end_selection();
}

}  // namespace gec
