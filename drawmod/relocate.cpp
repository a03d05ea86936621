// Relocate: move, copy, rotate, mirror or align what lies inside a box or a
// polygon, once or up to 1000 times. The engine n_reloca re-creates each
// selected item at its new place with the creator of its kind; a run is one
// undo step.
#include "relocate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "drawmod.h"
#include "geoedit.h"
#include "krngeo.h"
#include "planekit.h"
#include "shapestore.h"
#include "viewkit.h"

namespace {

// The picks are built from these settings and later read back by them, so operation and area must
// not change between relocate_init_actions and relocate_processor.
drawmod::RelocateSettings g_settings;
drawmod::RelocateRunner g_runner = nullptr;

constexpr double kDegToRad = 0.017453292519943295;

bool is_arc_marker(float v) { return vx_is_arc_marker(v) != 0; }
// Takes in the arc markers too, so list() has to test for those first: the entry after an arc
// marker is no coordinate and needs its own treatment.
bool is_marker(float v) { return std::fabs(v) >= 1e24f; }

// One pass's transform.
struct Transform {
  int op = 1;
  float dx = 0, dy = 0;          // transfer
  float cx = 0, cy = 0, a = 0;   // rotate and align: centre and angle (radians)
  // Sine and cosine of -a, worked out once per pass in n_reloca and used for each point of that
  // pass.
  float sn = 0, cs = 1;
  float mx1 = 0, my1 = 0, mx2 = 0, my2 = 0;  // mirror line
  // Align is a rotation whose angle came from two picked lines, so it shares the rotation branch.
  // An unknown operation leaves the point where it is.
  void point(float* x, float* y) const {
    switch (op) {
      case 1: *x += dx, *y += dy; break;
      case 2: case 4: geo_rotapt(cx, cy, sn, cs, x, y); break;
      case 3: geo_mirrpt(mx1, my1, mx2, my2, x, y); break;
      default: break;
    }
  }
  bool mirror() const { return op == 3; }
  // A marker list moved in place: the arc marker and the (radius,
  // direction) pair after it stay (mirroring turns the arc's sense), bevel
  // markers stay.
  void list(float* x, float* y, int n) const {
    // For the entries point, arc marker, (5, 1), point, the first and last are moved. The marker
    // and the pair (5, 1) keep their x, and a mirror run turns the pair into (5, -1).
    for (int k = 0; k < n; ++k) {
      if (is_arc_marker(x[k])) {
        if (mirror()) {
          y[k] = -y[k];
          if (k + 1 < n) y[k + 1] = -y[k + 1];
        }
        ++k;
        continue;
      }
      // A marker in either half keeps the whole entry from being moved.
      if (is_marker(x[k]) || is_marker(y[k])) continue;
      point(&x[k], &y[k]);
    }
  }
  // Angles are radians, and a already holds the angle times the pass number. A transfer leaves the
  // angle alone.
  float text_angle(float angle) const {
    if (op == 2 || op == 4) return angle + a;
    if (op == 3) return float(geo_get_mir_ang(mx1, my1, mx2, my2, angle));
    return angle;
  }
};

// The worker of one run. n_reloca sets the transform, keep and the reference point for each pass,
// selected() tests an item against the outline, and transform() re-creates it. The outline arrays
// are borrowed and must outlive the engine. Once failed is set it stays set, and the loops stop on
// it.
struct Engine {
  const float *ax, *ay;
  int an;
  Transform tf;
  // True while the sources of the pass must stay.
  bool keep = true;
  int undo = 1;
  bool failed = false;
  float p1x = 0, p1y = 0;
  const char* tag = "cutran";

  // Answers 1 the first time and 0 from then on, so the first store call of the run opens the undo
  // step and later ones join it. Each delete and each creator must therefore take its flag from
  // here. An undo of 0 also tells n_reloca that there is a step to take back.
  int step() {
    const int u = undo;
    undo = 0;
    return u;
  }
  // The source's code and pen, which the creators do not take: a copy is
  // the same kind of path (a mark's type, a line made a mark) in its pen.
  int code = 0, pen = -1;
  // Each creator's result passes through here. A negative index ends the run and keeps the tag for
  // NoMem; otherwise the source's code and pen are put on the new item, with code 0 and pen -1
  // meaning that the creator's own stay.
  void made(int index, const char* which) {
    if (index < 0) {
      failed = true;
      tag = which;
      return;
    }
    if (code > 0) n_set_kodgm(index, code);
    if (pen >= 0) n_set_geopen(index, pen);
  }
  // Runs before the new item is created, so whatever is needed from the source has to be copied
  // out before this call.
  void remove(int i) {
    if (!keep) n_delent(i, step());
  }

  bool inside_points(const float* x, const float* y, int n) const {
    return geo_instrp(ax, ay, an, x, y, n) != 0;
  }

  // The item's pairs split into x and y; for cut paths without the header.
  static void pairs_of(int i, int skip, std::vector<float>& x, std::vector<float>& y) {
    const GEOITEM* it = n_get_geoitem(i);
    // Cleared first, so an item without points gives two empty lists.
    x.clear(), y.clear();
    if (!it || !it->pts) return;
    for (int k = skip; k < it->npts; ++k) x.push_back(it->pts[2 * k]), y.push_back(it->pts[2 * k + 1]);
  }

  // The first two pairs of a cut path are a header and not places on the drawing; they must be
  // neither tested against the outline nor moved as points.
  static int header_of(int kind) { return kind == GK_CUT || kind == GK_ORDCUT || kind == GK_BEVELCUT ? 2 : 0; }

  // Deleted items (code 0 or below) and kinds without a case are not selected. Symbols are among
  // the latter, because n_reloca judges them together with their members.
  bool selected(int i) const {
    const GEOITEM* it = n_get_geoitem(i);
    if (!it || it->kodgm <= 0) return false;
    switch (it->intgm) {
      case GK_POINT: return geo_inpoly2(it->p1x, it->p1y, ax, ay, an) != 0;
      case GK_LINE: {
        const float x[2] = {it->p1x, it->p2x}, y[2] = {it->p1y, it->p2y};
        return inside_points(x, y, 2);
      }
      case GK_ARC: {
        float r, cx, cy, sx, sy, ex, ey;
        n_retar(i, &r, &cx, &cy, &sx, &sy, &ex, &ey);
        // Centre, start and end stand for the arc; the curve between them is not sampled.
        const float x[3] = {cx, sx, ex}, y[3] = {cy, sy, ey};
        return inside_points(x, y, 3);
      }
      case GK_STRING: case GK_MARK: case GK_ORDMARK: case GK_BEVELMARK:
      case GK_CUT: case GK_ORDCUT: case GK_BEVELCUT: {
        std::vector<float> x, y;
        pairs_of(i, header_of(it->intgm), x, y);
        // A path without pairs after its header is not selected.
        return !x.empty() && inside_points(x.data(), y.data(), int(x.size()));
      }
      case GK_TEXT: case GK_PARTNAME: case GK_ORDTEXT: case GK_UPTEXT: {
        if (!it->reals) return false;
        float x[5], y[5];
        // The text is tested by a box with the height as one side and height times character count
        // as the other: height 10 with 4 characters gives 10 by 40. An empty text counts as one
        // character, so that its box keeps an area.
        geo_rectan(it->reals[0], it->reals[1], it->reals[3], it->reals[3] * float(std::max<int>(it->len, 1)),
                   it->reals[2], x, y);
        return inside_points(x, y, 5);
      }
      default: return false;
    }
  }

  // Transforms item i; answers false when a creator failed.
  void transform(int i) {
    // A failure is reported through failed and tag, since nothing is returned. Each case reads its
    // values first, then removes the source, then creates.
    const GEOITEM* it = n_get_geoitem(i);
    if (!it) return;
    const int kind = it->intgm;
    code = it->kodgm, pen = n_inq_pen(i);
    switch (kind) {
      case GK_POINT: {
        float x = it->p1x, y = it->p1y;
        tf.point(&x, &y);
        // A copy that lands on the reference point (transfer) or stays at the
        // centre (rotate) would double its source: not made while the
        // source stays.
        const bool skip = keep && ((tf.op == 1 && std::fabs(x - p1x) <= 0.01f && std::fabs(y - p1y) <= 0.01f) ||
                                   ((tf.op == 2 || tf.op == 4) && std::fabs(it->p1x - tf.cx) <= 0.01f &&
                                    std::fabs(it->p1y - tf.cy) <= 0.01f));
        // Skip can only be true while keep is, so a source is not deleted without its replacement
        // being made.
        remove(i);
        if (!skip) made(n_datapt(1, x, y, step()), "cutran1");
        return;
      }
      case GK_LINE: {
        float x1 = it->p1x, y1 = it->p1y, x2 = it->p2x, y2 = it->p2y;
        tf.point(&x1, &y1);
        tf.point(&x2, &y2);
        // A line lying on the mirror line falls on itself, as (0,0)-(10,0) does when mirrored in
        // the x axis; the copy would only double it.
        const bool skip = keep && tf.mirror() && std::fabs(x1 - it->p1x) <= 0.01f &&
                          std::fabs(y1 - it->p1y) <= 0.01f && std::fabs(x2 - it->p2x) <= 0.01f &&
                          std::fabs(y2 - it->p2y) <= 0.01f;
        remove(i);
        if (!skip) made(n_dataln(1, x1, y1, x2, y2, step()), "cutran2");
        return;
      }
      case GK_ARC: {
        float r, cx, cy, sx, sy, ex, ey;
        const int d = int(n_retar(i, &r, &cx, &cy, &sx, &sy, &ex, &ey));
        tf.point(&cx, &cy);
        tf.point(&sx, &sy);
        tf.point(&ex, &ey);
        remove(i);
        // Mirroring reverses the arc's sense, so start and end change places and d can stay. An
        // arc counter-clockwise from (1,0) to (0,1), mirrored in the x axis, runs
        // counter-clockwise from (0,-1) to (1,0).
        if (tf.mirror())
          made(n_dataar(1, r, d, cx, cy, ex, ey, sx, sy, step()), "cutmirr2");
        else
          made(n_dataar(1, r, d, cx, cy, sx, sy, ex, ey, step()), "cutran3");
        return;
      }
      case GK_STRING: {
        std::vector<float> x, y;
        pairs_of(i, 0, x, y);
        tf.list(x.data(), y.data(), int(x.size()));
        // Comes after list() has moved the points and turned the arc directions. Only strings take
        // this step; marks and cuts keep the order of their pairs.
        if (tf.mirror()) geo_flipo_2(x.data(), y.data(), int(x.size()));
        remove(i);
        made(n_datast_2(1, x.data(), y.data(), int(x.size()), step()), "cutran4");
        return;
      }
      case GK_MARK: case GK_ORDMARK: case GK_BEVELMARK:
      case GK_CUT: case GK_ORDCUT: case GK_BEVELCUT: {
        // The bevel items keep their own headers and kinds.
        const int skip = kind == GK_BEVELCUT ? 0 : header_of(kind);
        std::vector<float> x, y;
        pairs_of(i, skip, x, y);
        if (kind == GK_BEVELCUT) {
          // The whole list was fetched because the creator wants the header back. Only the part
          // after the first two pairs is moved and then copied over the old values, so the list
          // must hold at least those two pairs.
          std::vector<float> hx(x.begin() + 2, x.end()), hy(y.begin() + 2, y.end());
          tf.list(hx.data(), hy.data(), int(hx.size()));
          std::copy(hx.begin(), hx.end(), x.begin() + 2);
          std::copy(hy.begin(), hy.end(), y.begin() + 2);
        } else {
          tf.list(x.data(), y.data(), int(x.size()));
        }
        std::vector<float> p;
        // The creators take x and y interleaved, while n counts pairs: 3 pairs make 6 floats.
        for (size_t k = 0; k < x.size(); ++k) p.push_back(x[k]), p.push_back(y[k]);
        remove(i);
        const int n = int(x.size());
        if (kind == GK_MARK || kind == GK_ORDMARK)
          made(n_data_geomark(1, kind == GK_MARK ? 0 : 1, p.data(), n, step()), "cutran5");
        else if (kind == GK_BEVELMARK)
          made(n_data_bmark(1, p.data(), step()), "cut_rotate1");
        else if (kind == GK_BEVELCUT)
          made(n_data_bevelcut(1, p.data(), n, step()), "cut_rotate2");
        else
          made(n_data_geocut(1, kind == GK_ORDCUT ? 1 : 0, p.data(), n, step()), "cut_rotate3");
        return;
      }
      case GK_TEXT: case GK_PARTNAME: case GK_ORDTEXT: case GK_UPTEXT: {
        if (!it->reals || !it->str) return;
        // A copy of its own, since the item's string cannot be relied on once the source is
        // removed.
        std::u16string text(it->str, size_t(std::max<int>(it->len, 0)));
        float x = it->reals[0], y = it->reals[1];
        const float angle = tf.text_angle(it->reals[2]), height = it->reals[3];
        // The mirror flag goes on unchanged even in a mirror run, where position and angle alone
        // are altered.
        const int mirror = it->mirror, pen = it->pen;
        tf.point(&x, &y);
        remove(i);
        if (kind == GK_UPTEXT)
          made(n_data_part_btext(1, x, y, angle, height, mirror, pen, text.c_str(), step()), "cut_rotate4");
        else if (kind < 11)
          made(n_data_part_text(1, kind == GK_PARTNAME ? 1 : 0, x, y, angle, height, mirror, pen, text.c_str(),
                                step()),
               "cut_rotate5");
        else
          made(n_data_ord_text(1, x, y, angle, height, text.c_str(), step()), "cutmirr1");
        return;
      }
      default:
        return;
    }
  }
};

}  // namespace

namespace drawmod {

RelocateSettings& relocate_settings() { return g_settings; }
void reset_relocate_settings() { g_settings = RelocateSettings{}; }
void set_relocate_runner(RelocateRunner runner) { g_runner = runner; }

// Blanks before the number are passed over and reading stops at the first other character: " 12x"
// gives 12, "5000" gives 1000, and both an empty text and "-5" give 1.
int clamp_copies(const std::u16string& text) {
  long v = 0;
  bool digits = false;
  for (char16_t c : text) {
    if (c == u' ' && !digits) continue;
    if (c < u'0' || c > u'9') break;
    digits = true;
    // The cap keeps a long row of digits from overflowing and, being above 1000, does not alter
    // the clamped result.
    v = std::min<long>(v * 10 + (c - u'0'), 100000);
  }
  return int(std::clamp<long>(v, 1, 1000));
}

int relocate_command() {
  save_screen(0);
  if (g_settings.openings < 2) ++g_settings.openings;
  const int ok = g_runner ? g_runner() : 1;
  save_screen(2);
  if (ok == 1) {
    // A mirror pass does not depend on the pass number, so further copies would land on the first.
    // The 1 is written into the kept settings, and the next dialog starts from it.
    if (g_settings.copy_mode == 0 || g_settings.operation == 3 || g_settings.operation == 4)
      g_settings.copies = u"1";
    relocate_init_actions();
  } else {
    dummy();
  }
  return 1;
}

}  // namespace drawmod

namespace {

int relocate_left(guiTask*) {
  drw_clear_all_temp(0);
  dim_point_submenu(1);
  return 0;
}

// Runs with the finished picks and reads them by position, in the order in which
// relocate_init_actions added them; the two must be changed together.
int relocate_processor(guiTask* t) {
  const drawmod::RelocateSettings& s = g_settings;
  drw_clear_all_temp(0);
  // The kept angle is in degrees, the engine's in radians: 90 becomes about 1.5708. Align replaces
  // it below.
  float p1x = 0, p1y = 0, p2x = 0, p2y = 0, angle = float(s.angle * kDegToRad);
  guiAction* a0 = act_get_action_by_index(t, 0);
  switch (s.operation) {
    case 1: {
      guiAction* a1 = act_get_action_by_index(t, 1);
      p1x = act_get_result_real(a0, 0), p1y = act_get_result_real(a0, 1);
      p2x = act_get_result_real(a1, 0), p2y = act_get_result_real(a1, 1);
      break;
    }
    case 2:
      p1x = act_get_result_real(a0, 0), p1y = act_get_result_real(a0, 1);
      break;
    case 3: {
      float* v = nullptr;
      if (act_get_arr_real(a0, &v) >= 4 && v) p1x = v[0], p1y = v[1], p2x = v[2], p2y = v[3];
      break;
    }
    case 4: {
      p1x = act_get_result_real(a0, 0), p1y = act_get_result_real(a0, 1);
      guiAction* l1 = act_get_action_by_index(t, 1);
      guiAction* l2 = act_get_action_by_index(t, 2);
      float *v1 = nullptr, *v2 = nullptr;
      // Each line comes as x1, y1, x2, y2. Directions of 30 and 90 degrees give a turn of 60
      // counter-clockwise; the order of a line's ends matters, as swapping them shifts the angle
      // by half a turn.
      if (act_get_arr_real(l1, &v1) >= 4 && act_get_arr_real(l2, &v2) >= 4) {
        // The angle from the first picked direction to the second.
        const double a1 = std::atan2(v1[3] - v1[1], v1[2] - v1[0]);
        const double a2 = std::atan2(v2[3] - v2[1], v2[2] - v2[0]);
        angle = float(a2 - a1);
      }
      break;
    }
    default:
      return 1;
  }
  // The area is the last pick, so its index equals the number of picks before it: two points for
  // transfer, one pick for rotate or mirror, three for align. Entry 0 only fills the place of the
  // unused operation 0.
  static const int kAreaPick[5] = {0, 2, 1, 1, 3};
  guiAction* area = act_get_action_by_index(t, kAreaPick[s.operation]);
  float* v = nullptr;
  const int count = act_get_arr_real(area, &v);
  std::vector<float> x, y;
  // Two opposite corners become a closed outline of five points: (0,0) and (10,5) give (0,0),
  // (10,0), (10,5), (0,5), (0,0).
  if (s.area == 0 && count >= 4 && v) {
    const float x0 = v[0], y0 = v[1], x1 = v[2], y1 = v[3];
    x = {x0, x1, x1, x0, x0};
    y = {y0, y0, y1, y1, y0};
  } else if (v) {
    for (int k = 0; k + 1 < count; k += 2) x.push_back(v[k]), y.push_back(v[k + 1]);
    // The engine expects a closed outline, so the first point is repeated unless the last already
    // lies within 0.01 of it.
    if (x.size() >= 3 && geo_distan(x.front(), y.front(), x.back(), y.back()) > 0.01f)
      x.push_back(x.front()), y.push_back(y.front());
  }
  // Four points are a triangle with its closing point. With fewer nothing is relocated, but the
  // clearing and redrawing below still run.
  if (x.size() >= 4)
    n_reloca(s.operation, float(drawmod::clamp_copies(s.copies)), s.copy_mode, angle, p1x, p1y, p2x, p2y,
             x.data(), y.data(), int(x.size()));
  // The area's outline goes (the display draws in palette colours, where the
  // outline is erased) and what was made or moved shows at once.
  drw_clear_temp_geo(13);
  n_drogeo_w();
  dim_point_submenu(0);
  return 1;  // the picks start again
}

}  // namespace

extern "C" {

int relocate_init_actions(void) {
  const drawmod::RelocateSettings& s = g_settings;
  // Tested before the running task is cancelled, so settings outside the values leave that task
  // alone.
  if (s.operation < 1 || s.operation > 4 || s.area < 0 || s.area > 1) return 0;
  act_cancel_task();
  guiTask* t = act_get_app_task();
  act_clear_task(t);
  dim_point_submenu(0);
  if (krn_context_change_flag() == 1) changeContexts();
  const int context = krn_get_current_context_id();
  switch (s.operation) {
    case 1:
      act_add_action(t, "GET_POINT", KRN_ACT_POINT, 99510, context, 2047, 0, 0);
      act_add_action(t, "GET_POINT", KRN_ACT_GEO_POINT, 99511, context, 2047, 0, 0);
      break;
    case 2:
      act_add_action(t, "GET_POINT", KRN_ACT_POINT, 99514, context, 2047, 0, 0);
      break;
    case 3:
      act_add_action(t, "GET_LINE", KRN_ACT_LINE, 99822, 0, 0, 0, 0);
      break;
    case 4:
      act_add_action(t, "GET_POINT", KRN_ACT_POINT, 99514, context, 2047, 0, 0);
      act_add_action(t, "GET_LINE", KRN_ACT_LINE, 99828, 0, 0, 0, 0);
      act_add_action(t, "GET_LINE", KRN_ACT_LINE, 99851, 0, 0, 0, 0);
      break;
  }
  // Added last for every operation; kAreaPick relies on it.
  if (s.area == 0)
    act_add_action(t, "RUBBER_BOX", KRN_ACT_BOX, 99520, 0, 0, 0, 0);
  else
    act_add_action(t, "RUBBER_POLYGON", KRN_ACT_POLYGON, 99521, 0, 0, 0, 0);
  act_set_processor_cb(t, relocate_processor);
  act_set_end_cb(t, relocate_left);
  act_set_undo_cb(t, UndoRelocTasksCB);
  doAppStart();
  return 1;
}

int n_reloca(int operation, float copies, int keep_last, float angle, float p1x, float p1y, float p2x, float p2y,
             const float* x, const float* y, int n) {
  if (operation < 1 || operation > 4 || !x || !y || n < 3 || !std::isfinite(copies) || !std::isfinite(angle))
    return 0;
  // The fraction is dropped before clamping: 2.9 gives 2 passes, 0.5 gives 1.
  const int passes = std::clamp(int(copies), 1, 1000);
  // Indices below this belong to items from before the run. They are used through all passes, so a
  // deletion must not shift the others.
  const int remembered = npgeo();
  // The selection, taken once: what a pass makes is never selected again.
  Engine e{x, y, n};
  // An item is stored as its index i, a symbol as -(i + 1), so that a symbol at index 0 (stored as
  // -1) can still be told from an item.
  std::vector<int> chosen;
  for (int i = 0; i < remembered; ++i) {
    if (n_inq_kodgm(i) <= 0) continue;
    const GEOITEM* it = n_get_geoitem(i);
    if (it->intgm == GK_SYMBOL) {
      // A symbol's members follow it directly and pts[1] gives their number, limited to the items
      // that are there: with 10 items and the symbol at index 6, at most 3.
      const int members = it->pts && it->npts >= 3 ? std::clamp(int(it->pts[1]), 0, remembered - i - 1) : 0;
      // A group is taken when its reference point lies inside or when one member of the kinds
      // listed below is selected; its points, lines, arcs and cuts do not decide.
      bool in = it->pts && it->npts >= 3 && geo_inpoly2(it->pts[2], it->pts[3], x, y, n);
      for (int m = 1; !in && m <= members; ++m) {
        const int k = n_inq_intgm(i + m);
        if (k == GK_STRING || k == GK_MARK || k == GK_ORDMARK || k == GK_TEXT || k == GK_ORDTEXT ||
            k == GK_UPTEXT || k == GK_PARTNAME)
          in = e.selected(i + m);
      }
      if (in) chosen.push_back(-(i + 1));  // a group: the symbol and its members
      // Steps over the members, which would otherwise be chosen a second time on their own.
      i += members;
      continue;
    }
    if (e.selected(i)) chosen.push_back(i);
  }
  if (chosen.empty()) return 0;
  int made_before = npgeo();
  // Each pass starts from the original sources and not from the copy before, so rounding does not
  // add up. That is why they may go only in the last pass: a move by 10 in three passes makes
  // items at 10, 20 and 30, and deletes the source in the third.
  for (int pass = 1; pass <= passes && !e.failed; ++pass) {
    Transform& tf = e.tf;
    tf = Transform{};
    tf.op = operation;
    e.p1x = p1x, e.p1y = p1y;
    e.keep = pass < passes || keep_last == 1;
    switch (operation) {
      case 1: tf.dx = float(pass) * (p2x - p1x), tf.dy = float(pass) * (p2y - p1y); break;
      case 2: case 4:
        tf.cx = p1x, tf.cy = p1y, tf.a = float(pass) * angle;
        // geo_rotapt turns clockwise by the angle it is given: a positive
        // angle here turns the drawing counter-clockwise.
        tf.sn = float(std::sin(-double(tf.a))), tf.cs = float(std::cos(-double(tf.a)));
        break;
      case 3: tf.mx1 = p1x, tf.my1 = p1y, tf.mx2 = p2x, tf.my2 = p2y; break;
    }
    for (int c : chosen) {
      if (e.failed) break;
      if (c >= 0) {
        if (n_inq_kodgm(c) > 0) e.transform(c);
        continue;
      }
      const int i = -c - 1;
      const GEOITEM* it = n_get_geoitem(i);
      if (!it || it->kodgm <= 0 || !it->pts) continue;
      // The symbol's values are all read before the deletion below, after which the item should
      // not be relied on.
      const int number = int(it->pts[0]), members = std::clamp(int(it->pts[1]), 0, remembered - i - 1);
      float sx = it->pts[2], sy = it->pts[3];
      const float v = it->pts[5];
      tf.point(&sx, &sy);
      // Put aside because keep is forced to true for the members, whose removal would otherwise be
      // tried again, and restored for the next chosen item.
      const bool keep = e.keep;
      if (!keep) n_delent(i, e.step());  // the members go with it
      e.keep = true;  // the members' sources went with the symbol
      e.code = 0, e.pen = -1;  // the symbol as the store makes it
      e.made(n_data_symbol(number, members, sx, sy, v, v, e.step()), "cutmirr3");
      // The members are created right after their symbol and in the same order, the layout by
      // which the selection above finds them. They are read after the symbol's deletion, so that
      // must leave their data in place.
      for (int m = 1; m <= members && !e.failed; ++m) e.transform(i + m);
      e.keep = keep;
    }
  }
  // An undo still at 1 would mean that no store call was made and there is no step to take back.
  if (e.failed) {
    // Half a selection moved helps nobody: the run's step goes back.
    if (e.undo == 0) n_undog(0);
    NoMem(e.tag);
    krn_cd_message(1, 9695);
    return -1;
  }
  return npgeo() - made_before;
}

}  // extern "C"
