// The module's picture: the drawing in the geocut colours, the path of the
// cutting list (traverse lines dashed, start circles, cut elements), the
// candidate that waits for an accept and the traverse line to the pick.
// Everything is drawn again from the state at each refresh (the display
// list keeps world coordinates, so zooming needs no redraw).
#include <cmath>
#include <vector>

#include "corekit.h"
#include "cutlist.h"
#include "gecstate.h"
#include "krngeo.h"
#include "planekit.h"
#include "shapestore.h"
#include "viewkit.h"

namespace gec {

namespace {

constexpr int kHighlightOverlay = 14;
constexpr int kTraverseColour = 3, kHighlightColour = 10;

struct Traverse {
  bool set = false;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
Traverse g_traverse;

void traverse_line(float x1, float y1, float x2, float y2) {
  if (std::hypot(double(x2) - x1, double(y2) - y1) < 0.01) return;
  set_color_ind(kTraverseColour);
  set_line_type(1);
  cg_line(x1, y1, x2, y2);
  set_line_type(0);
}

void draw_marker_list(const std::vector<RealPoint>& pts) {
  if (pts.size() >= 2) cg_polygon_P(pts.data(), int(pts.size()), 0);
}

// A candidate's item as a marker list starting at its connection point.
std::vector<RealPoint> candidate_points(const ChainCandidate& c) {
  std::vector<RealPoint> pts;
  const int type = item_type_any(c.item);
  if (type == kCircle) {
    float r, cx, cy, sx, sy, ex, ey;
    arc_data(c.item, r, cx, cy, sx, sy, ex, ey);
    const float ox = 2 * cx - st().circ_sx, oy = 2 * cy - st().circ_sy;
    const float d = float(st().side);
    pts = {{st().circ_sx, st().circ_sy}, {FLARC, 0}, {r, d}, {cx, cy}, {ox, oy}};
    return pts;
  }
  std::vector<float> p = item_pairs(c.item);
  for (size_t k = 0; k + 1 < p.size(); k += 2) pts.push_back({p[k], p[k + 1]});
  if (pts.size() >= 2 && std::hypot(double(pts.back().x) - c.cx, double(pts.back().y) - c.cy) <
                             std::hypot(double(pts.front().x) - c.cx, double(pts.front().y) - c.cy)) {
    std::vector<float> xs, ys;
    for (const RealPoint& q : pts) xs.push_back(q.x), ys.push_back(q.y);
    geo_flipo_2(xs.data(), ys.data(), int(xs.size()));
    for (size_t k = 0; k < pts.size(); ++k) pts[k] = {xs[k], ys[k]};
  }
  return pts;
}

// The kerf marks' side: left of the direction for kerf left, right for
// kerf right, none without a kerf.
int mark_side() {
  const int k = kerf_value();
  return k == 1 ? -1 : k == 2 ? 1 : 0;
}

float arrow_size() {
  float a = 0;
  cg_get_udist(8, &a);
  return a > 0 ? a : 1.0f;
}

// An arc from (sx, sy) to (ex, ey) about (cx, cy): an arrow with the kerf
// mark at its middle, or at its end when it is shorter than two arrows.
void arc_arrow(float r, int dir, float cx, float cy, float sx, float sy, float ex, float ey, int side) {
  float mx = ex, my = ey;
  const double a0 = std::atan2(sy - cy, sx - cx), a1 = std::atan2(ey - cy, ex - cx);
  double sweep = dir > 0 ? a1 - a0 : a0 - a1;
  while (sweep <= 1e-9) sweep += 2 * M_PI;
  if (r * sweep >= 2 * arrow_size()) geo_xyarc(r, dir, cx, cy, sx, sy, ex, ey, 0.5f, &mx, &my);
  n_eroarc(cx, cy, dir, mx, my, side);
}

// A full circle from its start S to the opposite point O turning with the
// side: the arrow on that half, the circle in the background colour, the
// other half plain, the half the cut takes highlighted.
void circle_highlight(const ChainCandidate& c, int colour) {
  float r, cx, cy, sx, sy, ex, ey;
  arc_data(c.item, r, cx, cy, sx, sy, ex, ey);
  const GeocutState& s = st();
  const int d = s.side >= 0 ? 1 : -1;
  const float ox = 2 * cx - s.circ_sx, oy = 2 * cy - s.circ_sy;
  arc_arrow(r, d, cx, cy, s.circ_sx, s.circ_sy, ox, oy, mark_side());
  set_color_ind(7);
  cg_circle(cx, cy, r);
  set_color_ind(17);
  cg_arc2pc(ox, oy, s.circ_sx, s.circ_sy, cx, cy, d);
  set_color_ind(colour);
  cg_arc2pc(s.circ_sx, s.circ_sy, ox, oy, cx, cy, d);
}

// Half of a closed polyline from its start point: n / 2 + 1 points from the
// start in the item's sense when that is the side, else backwards.
void closed_half_highlight(const ChainCandidate& c) {
  std::vector<float> p = item_pairs(c.item);
  if (p.size() < 6) return;
  const GeocutState& s = st();
  int n = int(p.size() / 2);
  int seg = 0;
  float t = 0, fx = 0, fy = 0;
  geo_closst(p.data(), n, s.circ_sx, s.circ_sy, &seg, &t, &fx, &fy);
  p.resize(p.size() + 8);
  float nx = fx, ny = fy;
  geo_shuffl_p(p.data(), &n, seg + 1, 1, t, &nx, &ny);
  std::vector<RealPoint> pts;
  for (int k = 0; k < n; ++k) pts.push_back({p[size_t(2 * k)], p[size_t(2 * k + 1)]});
  const int sense = geo_clock(pts.data(), int(pts.size())) >= 0 ? 1 : -1;
  const size_t half = size_t(n / 2 + 1);
  std::vector<RealPoint> part;
  if (sense == s.side) {
    part.assign(pts.begin(), pts.begin() + long(std::min(half, pts.size())));
  } else {
    part.push_back(pts.front());
    for (size_t k = pts.size() - 1; k > 0 && part.size() < half; --k) part.push_back(pts[k]);
  }
  // Arc markers are not kept whole by a cut at a point count: draw plain
  // points only.
  std::erase_if(part, [](const RealPoint& q) { return vx_is_arc_marker(q.x); });
  draw_marker_list(part);
  n_eropol_gc(part.data(), int(part.size()), mark_side());
  krn_SetIndication(s.pick_x, s.pick_y);
}

// The candidate waiting for an accept, in the highlight overlay: its item
// from the connection point with the direction arrow and kerf mark, and the
// lead it would get when the kerf is left open.
void draw_highlight() {
  GeocutState& s = st();
  if (s.current < 0 || s.current >= int(s.cand.size())) return;
  const ChainCandidate& c = s.cand[size_t(s.current)];
  const int overlay = inq_ovl(), colour = inq_color_indx();
  const float width = inq_line_width();
  set_ovl(kHighlightOverlay);
  set_color_ind(kHighlightColour);
  set_line_width(3);
  const int side = mark_side();
  const std::vector<RealPoint> pts = candidate_points(c);
  switch (item_type_any(c.item)) {
    case kPoint:
      cg_point_usr(c.cx, c.cy, 10);
      break;
    case kLine: {
      float hx = c.fx, hy = c.fy;
      if (std::hypot(double(c.fx) - c.cx, double(c.fy) - c.cy) >= 2 * arrow_size())
        hx = (c.cx + c.fx) / 2, hy = (c.cy + c.fy) / 2;
      n_erolin_gc(c.cx, c.cy, hx, hy, side);
      draw_marker_list(pts);
      break;
    }
    case kArc:
      if (pts.size() >= 5) {
        const int dir = pts[2].y >= 0 ? 1 : -1;
        arc_arrow(pts[2].x, dir, pts[3].x, pts[3].y, pts[0].x, pts[0].y, pts[4].x, pts[4].y, side);
      }
      draw_marker_list(pts);
      break;
    case kCircle:
      circle_highlight(c, kHighlightColour);
      break;
    case kClosedPolyline:
      closed_half_highlight(c);
      break;
    default:
      n_eropol_gc(pts.data(), int(pts.size()), side);
      draw_marker_list(pts);
      break;
  }
  set_line_width(width);
  if (kerf_value() == 0 && leads_on() && s.first_element) {
    int check = 1;
    build_lead(c.item, 1, 0, s.side, c.cx, c.cy, 0, check, 0, 1);
  }
  set_ovl(overlay);
  set_color_ind(colour);
}

}  // namespace

void redraw() {
  set_disp_changed(1);
  krn_update_screen();
}

void remember_traverse(float x1, float y1, float x2, float y2) {
  g_traverse = {true, x1, y1, x2, y2};
  set_move_for_zoom(x1, y1, x2, y2);
}

void highlight_current(int on) {
  GeocutState& s = st();
  if (on && s.current >= 0 && s.current < int(s.cand.size())) {
    const ChainCandidate& c = s.cand[size_t(s.current)];
    const std::vector<RealPoint> pts = candidate_points(c);
    std::vector<float> flat;
    for (const RealPoint& q : pts) flat.push_back(q.x), flat.push_back(q.y);
    set_for_zoom(c.item, flat.data(), int(pts.size()), kHighlightColour, s.side, s.dir_choice, 1, s.mode,
                 kerf_value());
  } else {
    set_for_zoom(-1, nullptr, 0, 0, 0, 0, 0, 0, 0);
  }
  set_disp_changed(1);
}

void preview_lead(const float* x, const float* y, int n, int colour) {
  if (n < 2) return;
  const int overlay = inq_ovl(), old = inq_color_indx();
  set_ovl(kHighlightOverlay);
  set_color_ind(colour);
  std::vector<RealPoint> pts;
  for (int k = 0; k < n; ++k) pts.push_back({x[k], y[k]});
  draw_marker_list(pts);
  set_ovl(overlay);
  set_color_ind(old);
}

}  // namespace gec

using namespace gec;

extern "C" void gec_rfs(void) {
  if (get_gec_end_draw() == 0) return;
  set_gec_end_draw(0);
  cg_erase_wind(7);
  set_ovl(0);
  set_line_width(1);
  n_drogeo();
  GeocutState& s = st();
  if (s.mode == kSelBranch) draw_highlight();
  if (!leads_on() && g_traverse.set && s.mode == kSelBranch) traverse_line(s.cur_x, s.cur_y, s.pick_x, s.pick_y);
  // The path as the replay draws it, without delays.
  if (cut_inq_npct() > 0) replay_cut_list(0, 0);
  set_gec_end_draw(1);
  set_ovl(0);
}
