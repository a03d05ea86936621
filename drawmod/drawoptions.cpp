// The part and plate options of the drawing kit: a curve made a cut path or
// a mark of the part (which the part save carries into the model as they
// are) or of the plate, a text mark placed, the part name's mark placed,
// such items deleted or made plain geometry again. Each change is one undo
// step.
#include <cmath>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "drawkit.h"
#include "geoedit.h"
#include "shapestore.h"
#include "viewkit.h"

namespace {

using namespace drawkit;

// A line, arc or polyline item as a marker list (arcs as FLARC runs).
bool marker_list(int i, std::vector<float>* p) {
  p->clear();
  if (n_inq_kodgm(i) <= 0) return false;
  switch (n_inq_intgm(i)) {
    case GK_LINE: {
      float v[4];
      n_retln(i, &v[0], &v[1], &v[2], &v[3]);
      p->assign(v, v + 4);
      return true;
    }
    case GK_ARC: {
      float r, cx, cy, sx, sy, ex, ey;
      const int dir = int(n_retar(i, &r, &cx, &cy, &sx, &sy, &ex, &ey));
      *p = {sx, sy, FLARC, 0, r, float(dir), cx, cy, ex, ey};
      return true;
    }
    case GK_STRING: {
      const int n = n_ret_len_st(i);
      if (n < 2) return false;
      p->resize(size_t(2 * n));
      n_retst_p(i, p->data());
      return true;
    }
    default: return false;
  }
}

// The curve picked made a cut path (kind 0 part, 1 plate) or a mark.
int curve_to(guiTask* t, bool cut, int plate) {
  const int i = entity(t, 0);
  std::vector<float> p;
  if (!marker_list(i, &p)) {
    refused(99908);
    return 1;
  }
  const int n = int(p.size() / 2);
  const int k = cut ? n_data_geocut1(plate, p.data(), n, 1) : n_data_geomark1(plate, p.data(), n, 1);
  if (k < 0) {
    refused(99908);
    return 1;
  }
  n_delent1(i, 0);
  n_drogeo_w();
  return 1;
}

int part_cut(guiTask* t) { return curve_to(t, true, 0); }
int part_mark(guiTask* t) { return curve_to(t, false, 0); }
int plate_cut(guiTask* t) { return curve_to(t, true, 1); }
int plate_mark(guiTask* t) { return curve_to(t, false, 1); }

// A text typed and placed at the point picked: a part text mark or a plate
// text, at the angle and height of the fields.
int text_at(guiTask* t, bool plate) {
  wchar16 text[81] = {0};
  if (!krn_get_text(99909, text, 80) || !text[0]) return 1;
  const Pt p = at(t, 0);
  const float angle = float(field(F_ANGLE) * kPi / 180), height = field(F_HEIGHT);
  const int k = plate ? n_data_ord_text1(p.x, p.y, angle, height, text, 1)
                      : n_data_part_text1(0, p.x, p.y, angle, height, 0, 0, text, 1);
  if (k < 0) refused(99957);
  n_drogeo_w();
  return 1;
}

int part_text(guiTask* t) { return text_at(t, false); }
int plate_text(guiTask* t) { return text_at(t, true); }

// The part name's mark placed at the point (one per part: a second placing
// moves it).
int part_name(guiTask* t) {
  wchar16 name[65] = {0};
  get_part_nameTB(name);
  if (!name[0]) {
    refused(99958);
    return 1;
  }
  const Pt p = at(t, 0);
  n_data_part_text1(1, p.x, p.y, float(field(F_ANGLE) * kPi / 180), field(F_HEIGHT), 0, 0, name, 1);
  n_drogeo_w();
  return 1;
}

}  // namespace

namespace {

bool part_item(int kind) {
  return kind == GK_CUT || kind == GK_MARK || kind == GK_TEXT || kind == GK_UPTEXT || kind == GK_PARTNAME ||
         kind == GK_SPECTEXT;
}
bool plate_item(int kind) { return kind == GK_ORDCUT || kind == GK_ORDMARK || kind == GK_ORDTEXT; }

double segment_distance(Pt p, Pt a, Pt b) {
  const Pt f = foot(a, b, p);
  const double l = dist(a, b), s = dist(a, f) + dist(f, b);
  return s <= l * (1 + 1e-9) + 1e-9 ? dist(p, f) : std::min(dist(p, a), dist(p, b));
}

// How far p lies from a cut path or mark (its marker list; arcs by their
// circle) or from a text (0 inside its box).
double distance_to(int i, Pt p) {
  const int kind = n_inq_intgm(i);
  if (kind == GK_TEXT || kind == GK_UPTEXT || kind == GK_PARTNAME || kind == GK_SPECTEXT || kind == GK_ORDTEXT) {
    float x, y, angle, height;
    wchar16 none[1];
    const int len = n_ret_text(i, none, &x, &y, &angle, &height, 0);
    // Into the text's own frame: along its base line and up.
    const double c = std::cos(angle), sn = std::sin(angle), dx = p.x - x, dy = p.y - y;
    const double u = dx * c + dy * sn, v = -dx * sn + dy * c, w = height * 0.75 * std::max(len, 1);
    const double ou = u < 0 ? -u : u > w ? u - w : 0, ov = v < 0 ? -v : v > height ? v - height : 0;
    return std::hypot(ou, ov);
  }
  const float* q = get_geo_items_g(i);
  const int n = n_ret_len_st(i);
  if (!q || n < 1) return 1e300;
  const int first = kind == GK_CUT || kind == GK_ORDCUT ? 2 : 0;
  double best = 1e300;
  Pt last{q[2 * first], q[2 * first + 1]};
  best = dist(p, last);
  for (int k = first + 1; k < n; ++k) {
    if (vx_is_arc_marker(q[2 * k]) && k + 3 < n) {
      const Pt c{q[2 * (k + 2)], q[2 * (k + 2) + 1]};
      best = std::min(best, std::fabs(dist(p, c) - std::fabs(q[2 * (k + 1)])));
      last = {q[2 * (k + 3)], q[2 * (k + 3) + 1]};
      k += 3;
      continue;
    }
    const Pt b{q[2 * k], q[2 * k + 1]};
    best = std::min(best, segment_distance(p, last, b));
    last = b;
  }
  return best;
}

bool part_item(int kind);
bool plate_item(int kind);

// The part or plate item nearest the point within the pick tolerance, -1 none.
int item_near(Pt p, bool plate, bool texts) {
  float tol = 0;
  cg_get_udist(12, &tol);
  if (!(tol > 0)) tol = 0.5f;
  int best = -1;
  double best_d = tol;
  for (int i = 0; i < npgeo(); ++i) {
    const int kind = n_inq_intgm(i);
    if (n_inq_kodgm(i) <= 0 || !(plate ? plate_item(kind) : part_item(kind))) continue;
    const bool text = kind != GK_CUT && kind != GK_MARK && kind != GK_ORDCUT && kind != GK_ORDMARK;
    if (text && !texts) continue;
    const double d = distance_to(i, p);
    if (d <= best_d) {
      best_d = d;
      best = i;
    }
  }
  return best;
}

int delete_of(guiTask* t, bool plate) {
  const int i = item_near(at(t, 0), plate, true);
  const int kind = n_inq_intgm(i);
  if (n_inq_kodgm(i) <= 0 || !(plate ? plate_item(kind) : part_item(kind))) {
    refused(99959);
    return 1;
  }
  n_delent1(i, 1);
  n_drogeo_w();
  return 1;
}

int part_delete(guiTask* t) { return delete_of(t, false); }
int plate_delete(guiTask* t) { return delete_of(t, true); }

// A cut path or mark made plain lines, arcs and polylines again.
int to_geometry(guiTask* t, bool plate) {
  const int i = item_near(at(t, 0), plate, false);
  const int kind = n_inq_intgm(i);
  const bool ok = plate ? kind == GK_ORDCUT || kind == GK_ORDMARK : kind == GK_CUT || kind == GK_MARK;
  const float* p = get_geo_items_g(i);
  if (n_inq_kodgm(i) <= 0 || !ok || !p) {
    refused(99959);
    return 1;
  }
  const int skip = kind == GK_CUT || kind == GK_ORDCUT ? 2 : 0;  // the header pairs of a cut path
  const int n = n_ret_len_st(i) - skip;
  if (n < 2) {
    refused(99959);
    return 1;
  }
  const std::vector<float> pairs(p + 2 * skip, p + 2 * (skip + n));
  n_delent1(i, 1);
  n_polgeo1(pairs.data(), n, 0, -1);
  n_drogeo_w();
  return 1;
}

int part_plain(guiTask* t) { return to_geometry(t, false); }
int plate_plain(guiTask* t) { return to_geometry(t, true); }

constexpr unsigned kText = F_ANGLE | F_HEIGHT;

const Command kOptions[] = {
    {704, part_cut, nullptr, 0, "e", {99975}, nullptr},
    {705, part_text, nullptr, kText, "p", {99931}, nullptr},
    {706, part_mark, nullptr, 0, "e", {99975}, nullptr},
    {707, part_name, nullptr, kText, "p", {99931}, nullptr},
    {708, part_delete, nullptr, 0, "p", {99931}, nullptr},
    {709, part_plain, nullptr, 0, "p", {99931}, nullptr},
    {710, part_cut, nullptr, 0, "e", {99975}, nullptr},
    {711, part_mark, nullptr, 0, "e", {99975}, nullptr},
    {801, plate_plain, nullptr, 0, "p", {99931}, nullptr},
    {802, plate_cut, nullptr, 0, "e", {99975}, nullptr},
    {803, plate_text, nullptr, kText, "p", {99931}, nullptr},
    {804, plate_mark, nullptr, 0, "e", {99975}, nullptr},
    {805, plate_delete, nullptr, 0, "p", {99931}, nullptr},
    {806, plate_cut, nullptr, 0, "e", {99975}, nullptr},
    {807, plate_text, nullptr, kText, "p", {99931}, nullptr},
    {808, plate_mark, nullptr, 0, "e", {99975}, nullptr},
    {809, plate_delete, nullptr, 0, "p", {99931}, nullptr},
    {810, plate_cut, nullptr, 0, "e", {99975}, nullptr},
    {811, plate_mark, nullptr, 0, "e", {99975}, nullptr},
};

}  // namespace

const drawkit::Command* drawkit::option_commands(size_t* n) {
  *n = sizeof kOptions / sizeof kOptions[0];
  return kOptions;
}
