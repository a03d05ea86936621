// Chain tracing: a pick starts a contour on the item under the cursor; the
// chain of connected items is followed from it while exactly one way goes
// on; where it branches the operator chooses (Change Direction steps through
// the free branches, a pick accepts one).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "corekit.h"
#include "cutlist.h"
#include "gecstate.h"
#include "krngeo.h"
#include "planekit.h"
#include "prefkit.h"
#include "shapestore.h"
#include "tracemod.h"
#include "viewkit.h"

namespace gec {

namespace {

// The side of the leads for an open item: a set kerf decides it (left gives
// -1, right +1); without a kerf the pick's side of the item does, turned by
// the direction choice.
int side_for(int item) {
  switch (kerf_value()) {
    case 1: return -1;
    case 2: return 1;
    default: {
      const int s = left_side(item, st().pick_x, st().pick_y);
      return st().dir_choice == 2 ? -s : s;
    }
  }
}

// Candidates at P, each free one split at its crossings first; when that
// made new items, the candidates are found again.
int candidates_with_splits(float px, float py) {
  int n = find_candidates(px, py);
  if (n == 0) return 0;
  const int before = npgeo();
  const float tol = cursor_tolerance();
  std::vector<int> free_items;
  for (const ChainCandidate& c : st().cand)
    if (!c.used) free_items.push_back(c.item);
  for (int item : free_items) create_new_geo1(item, tol);
  if (npgeo() != before) n = find_candidates(px, py);
  return n;
}

int free_count() { return int(st().cand.size()) - st().used_count; }

int candidate_of(int item) {
  for (size_t k = 0; k < st().cand.size(); ++k)
    if (st().cand[k].item == item) return int(k);
  return -1;
}

// The loop of the automatic trace from the current candidate: each element
// is added, then the candidates at its far end decide how it goes on.
int run_chain(int phase) {
  GeocutState& s = st();
  const int kerf = kerf_value();
  for (;;) {
    if (s.current < 0 || s.current >= int(s.cand.size())) return -1;
    const ChainCandidate c = s.cand[size_t(s.current)];
    put_in_lst(c.item, c.cx, c.cy, phase, 0, s.check, kerf);
    s.check = 1;
    s.first_element = 0;
    s.item = c.item;
    s.conn_x = c.cx, s.conn_y = c.cy, s.far_x = c.fx, s.far_y = c.fy;
    const int n = candidates_with_splits(c.fx, c.fy);
    if (n == 0 || free_count() == 0) {
      // The chain came back onto itself (or ends): the contour ends at the
      // element just added, with the lead-out.
      const int k = candidate_of(c.item);
      const float ex = k >= 0 ? s.cand[size_t(k)].cx : c.fx, ey = k >= 0 ? s.cand[size_t(k)].cy : c.fy;
      put_in_lst(c.item, ex, ey, 4, 0, s.check, kerf);
      s.cur_x = ex, s.cur_y = ey;
      build_lead(c.item, 0, kerf, s.side, ex, ey, 1, s.check, 0, 1);
      s.last_x = s.cur_x, s.last_y = s.cur_y;
      redraw();
      end_selection();
      return 0;
    }
    if (free_count() == 1 && s.used_count <= 1) {
      phase = 0;
      s.current = s.first_free;
      continue;
    }
    // A branch: the contour ends here and the operator chooses.
    put_in_lst(c.item, c.fx, c.fy, 4, 0, s.check, kerf);
    s.cur_x = c.fx, s.cur_y = c.fy;
    s.last_x = c.fx, s.last_y = c.fy;
    redraw();
    return enter_selection() < 0 ? -1 : 0;
  }
}

// The pick lies on a whole closed item (a full circle or closed polyline
// that nothing crosses): it is cut at once with a kerf and leads, else
// highlighted until the operator accepts it.
int closed_item(int item, float px, float py) {
  GeocutState& s = st();
  const int kerf = kerf_value();
  s.mode = kSelNone;
  float qx = px, qy = py, t = 0;
  project(item, px, py, cursor_tolerance(), qx, qy, t);
  int side;
  if (item_type(item) == kCircle) {
    float r, cx, cy, sx, sy, ex, ey;
    arc_data(item, r, cx, cy, sx, sy, ex, ey);
    // The pick marks the part's side, as on a chain: the kerf goes to the
    // other side (kerf left: the part on the right of travel).
    const bool inside = std::hypot(double(px) - cx, double(py) - cy) < r;
    side = kerf == 2 ? (inside ? 1 : -1) : (inside ? -1 : 1);
    set_pstart(qx, qy);
    set_pend(2 * cx - qx, 2 * cy - qy);
  } else {
    const std::vector<float> p = item_pairs(item);
    std::vector<RealPoint> pts;
    for (size_t k = 0; k + 1 < p.size(); k += 2) pts.push_back({p[k], p[k + 1]});
    const int sense = geo_clock(pts.data(), int(pts.size())) >= 0 ? 1 : -1;
    // The inside test reads plain points; arcs count by their chords.
    std::vector<RealPoint> plain;
    for (size_t k = 0; k < pts.size(); ++k) {
      if (vx_is_arc_marker(pts[k].x)) {
        k += 2;
        continue;
      }
      plain.push_back(pts[k]);
    }
    const bool inside = geo_inpoly(px, py, plain.data(), int(plain.size())) != 0;
    // The pick marks the part's side, as for a circle: counter-clockwise
    // keeps an inside part on the left, so the kerf right.
    side = (kerf == 2 ? 1 : -1) * (inside ? 1 : -1);
    if (sense != side) change_direction(item);
    set_pstart(qx, qy);
    set_pend(qx, qy);
  }
  s.side = side;
  s.item = item;
  if (kerf != 0 && leads_on()) {
    cut_closed_item(item, side, qx, qy, kerf);
    return item;
  }
  // Waits for the accept (and, without leads, Change Direction to flip the side).
  ChainCandidate c;
  c.item = item;
  c.cx = c.fx = qx;
  c.cy = c.fy = qy;
  c.length = float(n_lenent(item));
  s.cand.assign(1, c);
  s.current = 0;
  s.first_free = 0;
  s.used_count = 0;
  s.entered_free = 1;
  s.mode = kSelBranch;
  highlight_current(1);
  return item;
}

// Splits the item at (px, py) and records it; answers the new item under
// the point (the piece that starts there), or -1.
int break_at(int item, float& px, float& py, float tol) {
  const int before = npgeo();
  int broken = 0;
  break_entity(item, &px, &py, nullptr, 1, &broken);
  if (!broken || npgeo() < before + 1) return item;
  split_add(item, before, npgeo() >= before + 2 ? before + 1 : -1);
  n_set_kodgm(item, -std::abs(n_inq_kodgm(item)));
  redraw();
  int kind = 0, again = -1;
  float t = 0;
  if (n_pick_start(&px, &py, tol, &again, &kind, &t) != 0) return -1;
  return again;
}

}  // namespace

int pick_contour(float px, float py) {
  GeocutState& s = st();
  const float cursor = cursor_tolerance();
  const float t0 = std::min(cursor, std::max(get_UserReal(45), 0.1f));
  const float ur46 = get_UserReal(46);
  const int kerf = kerf_value();
  s.pick_x = px, s.pick_y = py;
  krn_SetIndication(px, py);
  cg_get_udist(3, &s.start_mark_size);

  int item = -1;
  if (!c_pikent(px, py, cursor, &item)) {
    // Empty space: a traverse point (a point item near it is taken).
    const std::vector<int> near = index_near(px - t0, py - t0, px + t0, py + t0);
    double best = t0;
    for (int i : near) {
      if (item_type(i) != kPoint) continue;
      float x, y;
      n_retpt(i, &x, &y);
      const double d = std::hypot(double(x) - px, double(y) - py);
      if (d < best) best = d, px = x, py = y;
    }
    if (list_count() == 0) list_add(s.cur_x, s.cur_y);
    list_add(px, py);
    remember_traverse(s.cur_x, s.cur_y, px, py);
    s.cur_x = px, s.cur_y = py;
    s.last_x = px, s.last_y = py;
    redraw();
    return -1;
  }
  if (!item_is_free(item)) return -1;
  const int before = npgeo();
  create_new_geo1(item, t0);
  if (npgeo() != before && !c_pikent(px, py, cursor, &item)) return -1;

  int type = item_type(item);
  if (type != kClosedPolyline) {
    const int left = left_side(item, px, py);
    if ((left > 0 && (kerf == 1 || kerf == 0)) || (left < 0 && kerf == 2)) change_direction(item);
  }

  bool whole = type == kCircle || type == kClosedPolyline;
  bool crossed = false;
  if (whole && n_npgeo_a() > 1) {
    // Crossings with the other items: inside either item they make the
    // closed item one of a chain; only at the ends, it is broken at the pick.
    int counted = 0, at_ends = 0;
    float mn[2], mx[2];
    if (n_item_box(item, mn, mx)) {
      const std::vector<int> near = index_near(mn[0] - 0.05f, mn[1] - 0.05f, mx[0] + 0.05f, mx[1] + 0.05f);
      auto inside = [](float v) { return v >= 0.01f && v <= 0.99f; };
      for (int j : near) {
        if (j == item || n_inq_kodgm(j) <= 0 || n_inq_intgm(j) < GK_LINE || n_inq_intgm(j) > GK_STRING) continue;
        float *x = nullptr, *y = nullptr, *t1 = nullptr, *t2 = nullptr;
        int n = 0;
        n_xcucu(0, item, n_inq_intgm(item), j, n_inq_intgm(j), &x, &y, &t1, &t2, &n);
        for (int k = 0; k < n; ++k) {
          if (inside(t1[k]) || inside(t2[k]))
            ++counted;
          else
            ++at_ends;
        }
        utl_free(x);
        utl_free(y);
        utl_free(t1);
        utl_free(t2);
      }
    }
    if (counted) {
      whole = false;
      crossed = true;
    } else if (at_ends) {
      float qx, qy, t;
      project(item, px, py, cursor, qx, qy, t);
      item = break_at(item, qx, qy, t0);
      if (item < 0) return -1;
      px = qx, py = qy;
      whole = false;
      type = item_type(item);
    }
  }

  float sx = px, sy = py, fx = px, fy = py;
  if (!whole && !crossed) {
    // An open item: where P lies on it decides whether it is broken there.
    float qx, qy, r;
    project(item, px, py, cursor, qx, qy, r);
    const double len = n_lenent(item);
    float ax, ay, bx, by;
    item_ends(item, ax, ay, bx, by);
    const LeadValues lv = leads();
    bool break_rule = true;
    if (lv.in_kind == 5 || lv.out_kind == 5) {
      // Corner leads start at an end, or at a polyline's vertex.
      float vx = ax, vy = ay;
      if (type == kPolyline) {
        std::vector<float> p = item_pairs(item), xs, ys;
        for (size_t k = 0; k + 1 < p.size(); k += 2) xs.push_back(p[k]), ys.push_back(p[k + 1]);
        int seg = 0;
        float t = 0, fx2, fy2;
        geo_closst_2(xs.data(), ys.data(), int(xs.size()), qx, qy, &seg, &t, &fx2, &fy2);
        // The vertex of that element nearer the foot.
        int next = seg + 1;
        if (next < int(xs.size()) && vx_is_arc_marker(xs[size_t(next)])) next = seg + 4;
        next = std::min(next, int(xs.size()) - 1);
        const bool first = t <= 0.5f;
        vx = first ? xs[size_t(seg)] : xs[size_t(next)];
        vy = first ? ys[size_t(seg)] : ys[size_t(next)];
        qx = vx, qy = vy;
        float tt;
        project(item, qx, qy, cursor, qx, qy, tt);
        r = tt;
      } else {
        const bool first = std::hypot(double(ax) - qx, double(ay) - qy) <= std::hypot(double(bx) - qx, double(by) - qy);
        qx = first ? ax : bx;
        qy = first ? ay : by;
        r = first ? 0 : 1;
        break_rule = false;
      }
    }
    bool at_end = false;
    if (len > 0) {
      if (r < t0 / len) r = 0;
      if (r > 1 - t0 / len) r = 1;
      at_end = r > 0.99f || (1 - r) * len < ur46;
      if (break_rule && ((r <= 0.5f && r * len > ur46) || (r > 0.5f && (1 - r) * len > ur46))) {
        s.dir_choice = kerf;
        item = break_at(item, qx, qy, t0);
        if (item < 0) return -1;
        px = qx, py = qy;
        at_end = false;
      }
    }
    item_ends(item, ax, ay, bx, by);
    if (at_end && std::hypot(double(bx) - px, double(by) - py) < std::hypot(double(ax) - px, double(ay) - py)) {
      sx = bx, sy = by, fx = ax, fy = ay;
    } else {
      sx = ax, sy = ay, fx = bx, fy = by;
    }
  } else if (whole) {
    float t;
    project(item, px, py, cursor, sx, sy, t);
    fx = sx, fy = sy;
  }

  if (list_count() == 0) list_add(s.cur_x, s.cur_y);
  remember_traverse(s.cur_x, s.cur_y, sx, sy);
  // Without leads the start becomes the reference of the candidates'
  // angles. With leads the pick stays the reference: the side of a closed
  // item's leads is taken from it.
  if (!leads_on()) s.pick_x = sx, s.pick_y = sy;
  redraw();

  if (whole) return closed_item(item, px, py);
  if (trace_chain(item, sx, sy, fx, fy) < 0) end_selection();
  return item;
}

int trace_chain(int item, float sx, float sy, float fx, float fy) {
  GeocutState& s = st();
  const int kerf = kerf_value();
  s.item = item;
  s.conn_x = sx, s.conn_y = sy, s.far_x = fx, s.far_y = fy;
  s.side = side_for(item);
  if (s.first_element) s.contour_x = sx, s.contour_y = sy;
  s.contour_count = list_count();

  candidates_with_splits(sx, sy);
  if (free_count() <= 0) return -1;
  const bool lead = leads_on();
  const bool automatic =
      free_count() == 1 || (s.first_element && lead && kerf != 0 && s.cand.size() == 2 && s.used_count == 0);
  if (!automatic) return enter_selection() < 0 ? -1 : 0;

  s.check = 1;
  if (lead && s.first_element) {
    // The picked item starts the contour; when the candidate search left it
    // out (a crumb shorter than the gap where three meet), the first free
    // candidate does, and the lead-in is built on that one.
    s.current = candidate_of(item);
    if (s.current < 0) s.current = s.first_free;
    if (kerf == 0) {
      // The direction is chosen with Change Direction and accepted with a pick.
      s.mode = kSelBranch;
      s.entered_free = 1;
      highlight_current(1);
      return 0;
    }
    const ChainCandidate& c = s.cand[size_t(s.current)];
    build_lead(c.item, 1, kerf, s.side, c.cx, c.cy, 1, s.check, 0, 1);
    s.first_element = 0;
  } else {
    s.current = s.first_free;
  }
  return run_chain(2);
}

int continue_chain() {
  GeocutState& s = st();
  if (s.current < 0 || s.current >= int(s.cand.size())) return -1;
  if (s.first_element) {
    ChainCandidate& c = s.cand[size_t(s.current)];
    s.side = side_for(c.item);
    float ax, ay, bx, by;
    if (item_ends(c.item, ax, ay, bx, by) &&
        std::hypot(double(bx) - c.cx, double(by) - c.cy) < std::hypot(double(ax) - c.cx, double(ay) - c.cy)) {
      change_direction(c.item);
    }
    build_lead(c.item, 1, kerf_value(), s.side, c.cx, c.cy, 1, s.check, 0, 1);
    s.first_element = 0;
  }
  return run_chain(s.next_phase);
}

int enter_selection() {
  GeocutState& s = st();
  s.mode = kSelBranch;
  s.entered_free = 0;
  const int n = int(s.cand.size());
  for (int k = 0; k < n; ++k) {
    const int at = (s.first_free + k) % n;
    if (!s.cand[size_t(at)].used) {
      s.current = at;
      s.entered_free = 1;
      highlight_current(1);
      return at;
    }
  }
  return -1;
}

int end_pending_selection() {
  GeocutState& s = st();
  if (s.mode != kSelBranch) return 0;
  highlight_current(0);
  if (s.first_element && list_count() <= 1) {
    // Nothing of the contour was written: the drawing goes back as it was.
    cut_freect();
    used_dirty();
    saved_restore();
    s.cur_x = s.start_x, s.cur_y = s.start_y;
  } else {
    s.cur_x = s.last_x, s.cur_y = s.last_y;
  }
  end_selection();
  return 1;
}

// The accept of the highlighted candidate (a pick while a branch waits).
int accept_candidate() {
  GeocutState& s = st();
  if (s.current < 0 || s.current >= int(s.cand.size())) {
    end_selection();
    return -1;
  }
  const ChainCandidate c = s.cand[size_t(s.current)];
  s.item = c.item;
  s.conn_x = c.cx, s.conn_y = c.cy, s.far_x = c.fx, s.far_y = c.fy;
  s.changed = 1;
  const int type = item_type(c.item);
  if (type == kCircle || type == kClosedPolyline) {
    highlight_current(0);
    cut_closed_item(c.item, s.side, s.circ_sx, s.circ_sy, kerf_value());
    return c.item;
  }
  highlight_current(0);
  const int n = int(s.cand.size());
  if (free_count() == 1 && s.used_count <= 1 && n >= 2) {
    s.next_phase = 0;
  } else if (n != 1) {
    if (!s.entered_free) {
      end_selection();
      return 0;
    }
    s.next_phase = 2;
  }
  s.mode = kSelNone;
  if (continue_chain() < 0) end_selection();
  return c.item;
}

}  // namespace gec

using namespace gec;

extern "C" void next_candidate(void) {
  GeocutState& s = st();
  if (s.mode != kSelBranch || s.current < 0 || s.current >= int(s.cand.size())) return;
  const int type = item_type(s.cand[size_t(s.current)].item);
  if (type == kCircle || type == kClosedPolyline) {
    highlight_current(0);
    s.side = -s.side;
    highlight_current(1);
    return;
  }
  const int n = int(s.cand.size());
  if (n > 1) {
    highlight_current(0);
    for (int k = 1; k <= n; ++k) {
      const int at = (s.current + k) % n;
      if (!s.cand[size_t(at)].used) {
        s.current = at;
        highlight_current(1);
        return;
      }
    }
    s.mode = kSelNone;
    return;
  }
  if (kerf_value() == 0) {
    s.dir_choice = s.dir_choice == 2 ? 1 : 2;
    highlight_current(1);
    return;
  }
  end_pending_selection();
}

extern "C" void end_selection(void) {
  GeocutState& s = st();
  set_ovl(0);
  set_color_ind(17);
  comp_cut_list(0);
  s.cand.clear();
  s.used_count = 0;
  s.first_free = 0;
  s.current = -1;
  s.mode = kSelNone;
  s.item = -1;
  set_gec_end_draw(1);
  redraw();
}

extern "C" int geocut_pick(float x, float y) {
  GeocutState& s = st();
  if (s.mode == kSelBranch) return accept_candidate();
  if (s.mode != kSelNone) return -1;
  s.changed = 1;
  if (list_count() == 0) s.cur_x = s.start_x, s.cur_y = s.start_y;
  s.first_element = 1;
  if (leads_on()) krn_cd_message(0, 1661);
  s.dir_choice = 1;
  const int r = pick_contour(x, y);
  if (r < 0) s.mode = kSelNone;
  return r;
}

