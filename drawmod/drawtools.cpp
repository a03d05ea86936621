// The drawing kit: lines, boxes, circles and arcs, slots, points, fillets
// and the verify commands. Each command is a task of point picks (which
// follow the pick context and show the snap marker) with a rubber band of
// the item it would make; each finished item is one undo step, and the
// command goes on for the next item until Escape or the right button.
#include <cmath>
#include <string>

#include "drawkit.h"

#include "basekit.h"
#include "corekit.h"
#include "drawmod.h"
#include "drawmod_internal.h"
#include "geoedit.h"
#include "prefkit.h"
#include "shapestore.h"
#include "viewkit.h"

namespace drawkit {

// The unit is asked for on each call, so a change of the user's unit shows at the next value read
// or written.
bool millimetres() { return get_UserMilim() == 1; }
namespace {
float to_display(float mm) { return millimetres() ? mm : mm * drawmod::kInchPerMm; }
float to_mm(float shown) { return millimetres() ? shown : float(shown * drawmod::kMmPerInch); }
}  // namespace
// Three decimals in millimetres, four in inches, since an inch is the larger unit. The argument is
// in millimetres whatever the user sees.
std::u16string shown_length(double mm) { return bk::format(millimetres() ? "%.3f" : "%.4f", double(to_display(float(mm)))); }

// ---------------------------------------------------------------- fields

namespace {

// One value the user can key in. Limits and value are kept in millimetres for lengths and turned
// into the user's unit only when the field is shown or read.
struct FieldEntry {
  Field bit;
  const char* name;
  long label;
  bool length;  // shown in the user's unit
  float min, max;
  float value;  // the last good value (mm, degrees or a count)
};

// The values live as long as the program, so a radius keyed for a circle is offered again by the
// slot and the fillet. The name is the key under which the value is read back, so it must be the
// same in both directions.
FieldEntry g_fields[] = {
    {F_RADIUS, "Radius", 99936, true, 0.0001f, 1000000.0f, 10.0f},
    {F_DIAMETER, "Diameter", 99911, true, 0.0001f, 1000000.0f, 20.0f},
    {F_DISTANCE, "Distance", 99946, true, -1000000.0f, 1000000.0f, 10.0f},
    {F_DISTANCE2, "Distance2", 99961, true, -1000000.0f, 1000000.0f, 10.0f},
    {F_LENGTH, "Length", 99949, true, 0.0001f, 1000000.0f, 100.0f},
    {F_ANGLE, "Angle", 99960, false, -360.0f, 360.0f, 45.0f},
    {F_START_ANGLE, "StartAngle", 99964, false, -360.0f, 360.0f, 0.0f},
    {F_END_ANGLE, "EndAngle", 99965, false, -360.0f, 360.0f, 90.0f},
    {F_COUNT, "Number", 99910, false, 1.0f, 10000.0f, 4.0f},
    {F_SCALE, "Scale", 99966, false, 0.0001f, 10000.0f, 1.0f},
    {F_SYMBOL, "Symbol", 99951, false, 1.0f, 100000.0f, 1.0f},
    {F_HEIGHT, "Height", 99919, true, 0.02f, 100000.0f, 5.0f},
};

FieldEntry* field_entry(Field f) {
  for (FieldEntry& s : g_fields)
    if (s.bit == f) return &s;
  return nullptr;
}

}  // namespace

// Reads the field as it stands now and keeps it only if it is finite and within its limits;
// otherwise the last good value is returned. With a radius of 10 stored, keying -3 still gives 10.
// An unknown field gives 0.
float field(Field f) {
  FieldEntry* s = field_entry(f);
  if (!s) return 0;
  float v = prm_get_real_value(1, s->name);
  // Converted before the range test, because the limits are in millimetres.
  if (s->length) v = to_mm(v);
  if (std::isfinite(v) && v >= s->min && v <= s->max && (v != 0 || !s->length || s->min <= 0)) s->value = v;
  // A count or symbol number is whole: 4.7 becomes 4. The limits start at 1, so rounding down
  // cannot reach 0.
  if (f == F_COUNT || f == F_SYMBOL) s->value = std::floor(s->value);
  return s->value;
}

// Stores the value without a range check. It is what add_fields shows next time; once the field is
// on screen, a good keyed value replaces it.
void set_field(Field f, float value) {
  if (FieldEntry* s = field_entry(f)) s->value = value;
}

// The argument is a sum of field bits, and the fields appear in table order, not in the order the
// command names them. Value and limits are converted alike so that they agree on screen.
void add_fields(unsigned fields) {
  for (const FieldEntry& s : g_fields)
    if (fields & s.bit)
      prm_add_real(1, s.name, GetVexoMessage(s.label), s.length ? to_display(s.value) : s.value,
                   s.length ? to_display(s.min) : s.min, s.length ? to_display(s.max) : s.max);
}

// ---------------------------------------------------------------- picks

Pt at(guiTask* t, int k) {
  // k counts the command's picks from 0, in the order of its picks string; real results 0 and 1 of
  // an action are x and y.
  guiAction* a = act_get_action_by_index(t, k);
  return {act_get_result_real(a, 0), act_get_result_real(a, 1)};
}

int entity(guiTask* t, int k) { return act_get_result_int(act_get_action_by_index(t, k), 0); }

// Copies the points already picked and stops at the first action whose state is not 2. The rubber
// bands use the count to tell how far the command has come: 0 means there is nothing to draw from
// yet.
int picked(guiTask* t, Pt* p, int n) {
  int k = 0;
  for (; k < n; ++k) {
    guiAction* a = act_get_action_by_index(t, k);
    if (!a || a->state() != 2) break;
    p[k] = at(t, k);
  }
  return k;
}

// In a message box: the status line would show the next pick's prompt at
// once, and the user would not learn why nothing was drawn.
void refused(long message) { krn_cd_message(1, message); }

void say(const std::u16string& text) {
  gui_message(text.c_str());
  cd_message_t(1, text.c_str());
}

// ---------------------------------------------------------------- items and plane helpers

bool make_line_item(Pt a, Pt b, int undo) {
  if (dist(a, b) < 1e-4) {
    refused(99941);
    return false;
  }
  return n_dataln(1, a.x, a.y, b.x, b.y, undo) >= 0;
}

// Direction 0 marks a full circle; start and end are both the point at angle 0, r to the right of
// the centre.
int make_circle(Pt c, float r, int undo) { return n_dataar(1, r, 0, c.x, c.y, c.x + r, c.y, c.x + r, c.y, undo); }

int make_arc(Pt c, double r, Pt s, Pt e, int direction, int undo) {
  return n_dataar(1, float(r), direction, c.x, c.y, s.x, s.y, e.x, e.y, undo);
}

// Solves for the point equally far from all three. For (0,0), (2,0) and (0,2), d is 8 and the
// squared lengths are 0, 4 and 4, so the centre is (8/8, 8/8) = (1,1) and the radius about 1.414.
// The result is written only once the points are known not to lie in a line.
bool circle3(Pt a, Pt b, Pt c, Pt* centre, double* r) {
  const double d = 2 * (double(a.x) * (b.y - c.y) + double(b.x) * (c.y - a.y) + double(c.x) * (a.y - b.y));
  // d is four times the triangle's signed area, so it shrinks to 0 as the points line up. The
  // limit grows with the distances between the points, as rounding does.
  if (std::fabs(d) < 1e-9 * (1 + dist(a, b) * dist(b, c))) return false;
  const double a2 = double(a.x) * a.x + double(a.y) * a.y, b2 = double(b.x) * b.x + double(b.y) * b.y,
               c2 = double(c.x) * c.x + double(c.y) * c.y;
  const double ux = (a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d;
  const double uy = (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d;
  centre->x = float(ux);
  centre->y = float(uy);
  *r = std::hypot(a.x - ux, a.y - uy);
  return *r > 1e-6;
}

// The sign of the cross product: (0,0), (1,0), (1,1) turns left and gives 1, which is the
// counter-clockwise direction the arc calls take. Points in a line give 0.
int turn(Pt a, Pt b, Pt c) {
  const double z = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
  return z > 0 ? 1 : z < 0 ? -1 : 0;
}

// Draws from s to e in the given direction. A clockwise arc is drawn as the counter-clockwise one
// from e to s: s at 90 degrees, e at 0 and direction -1 become a start of 0 and a sweep of 90. The
// sweep is raised above 0, so equal ends draw a full circle.
void draw_arc(Pt c, double r, Pt s, Pt e, int direction) {
  const double a0 = std::atan2(s.y - c.y, s.x - c.x), a1 = std::atan2(e.y - c.y, e.x - c.x);
  double sweep = direction >= 0 ? a1 - a0 : a0 - a1;
  while (sweep <= 0) sweep += 2 * kPi;
  cg_arc(c.x, c.y, float(r), float(direction >= 0 ? a0 : a1), float(sweep));
}

// Only a line with a code above 0 is read; on false a and b are left as they were.
bool line_of(int i, Pt* a, Pt* b) {
  if (n_inq_kodgm(i) <= 0 || n_inq_intgm(i) != GK_LINE) return false;
  n_retln(i, &a->x, &a->y, &b->x, &b->y);
  return true;
}

// Takes arcs and full circles alike. c and r may have been written even when the result is false,
// so a caller must look at the result first.
bool circle_of(int i, Pt* c, double* r) {
  if (n_inq_kodgm(i) <= 0 || n_inq_intgm(i) != GK_ARC) return false;
  float rr, sx, sy, ex, ey;
  n_retar(i, &rr, &c->x, &c->y, &sx, &sy, &ex, &ey);
  *r = rr;
  return rr > 0;
}

// The foot lies on the endless line through a and b and may fall outside the two points. For
// (0,0), (10,0) and p (3,4), t is 30/100 and the foot is (3,0). When a and b coincide it is a.
Pt foot(Pt a, Pt b, Pt p) {
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, l2 = dx * dx + dy * dy;
  if (l2 <= 0) return a;
  const double t = ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / l2;
  return {float(a.x + t * dx), float(a.y + t * dy)};
}

// Crosses the endless lines, not the pieces between the points. With (0,0)-(10,0) and
// (4,-1)-(4,3), den is 40 and s is 16/40, so the crossing is (4,0).
bool meet(Pt a1, Pt a2, Pt b1, Pt b2, Pt* x) {
  const double ux = double(a2.x) - a1.x, uy = double(a2.y) - a1.y, vx = double(b2.x) - b1.x, vy = double(b2.y) - b1.y;
  const double den = ux * vy - uy * vx;
  // den is the product of the lengths and the sine of the angle between the lines, so this tests
  // the angle alone, whatever the lengths. Written as a negation it also turns away a line of no
  // length and values that are not numbers.
  if (!(std::fabs(den) > 1e-9 * std::hypot(ux, uy) * std::hypot(vx, vy))) return false;
  const double s = ((double(b1.x) - a1.x) * vy - (double(b1.y) - a1.y) * vx) / den;
  *x = {float(a1.x + ux * s), float(a1.y + uy * s)};
  return true;
}

}  // namespace drawkit

namespace {

using namespace drawkit;

float radius_field() { return field(F_RADIUS); }

// ---------------------------------------------------------------- items

// ---------------------------------------------------------------- lines and boxes

int command_id = 0;  // the running drawing command

}  // namespace

int drawkit::running() { return command_id; }

namespace {

// The second point of a horizontal or vertical line.
Pt aligned(Pt a, Pt b) {
  // One processor and one rubber band serve three line commands; the running command decides which
  // coordinate is held. From (0,0) to (30,12), 1702 ends at (30,0), 1703 at (0,12), and any other
  // command at the point itself.
  if (command_id == 1702) return {b.x, a.y};
  if (command_id == 1703) return {a.x, b.y};
  return b;
}

void rubber_line(guiTask* t, float x, float y) {
  Pt p[1];
  if (picked(t, p, 1) < 1) return;
  const Pt b = aligned(p[0], {x, y});
  cg_line(p[0].x, p[0].y, b.x, b.y);
}

int make_line(guiTask* t) {
  const Pt a = at(t, 0), b = aligned(a, at(t, 1));
  if (dist(a, b) < 1e-4) {
    refused(99941);
    return 1;
  }
  n_dataln(1, a.x, a.y, b.x, b.y, 1);
  return 1;
}

void rubber_box(guiTask* t, float x, float y) {
  Pt p[1];
  if (picked(t, p, 1) < 1) return;
  const float xs[5] = {p[0].x, x, x, p[0].x, p[0].x}, ys[5] = {p[0].y, p[0].y, y, y, p[0].y};
  cg_polygon(xs, ys, 5, 0);
}

int make_box(guiTask* t) {
  const Pt a = at(t, 0), b = at(t, 1);
  // Either side too short is refused, as the box would fold into a line. The corners may be picked
  // in any order.
  if (std::fabs(b.x - a.x) < 1e-4 || std::fabs(b.y - a.y) < 1e-4) {
    refused(99941);
    return 1;
  }
  // Counter-clockwise from the lower left corner, one step.
  const float x0 = std::fmin(a.x, b.x), x1 = std::fmax(a.x, b.x), y0 = std::fmin(a.y, b.y), y1 = std::fmax(a.y, b.y);
  // Only the first side carries undo 1; the other three join its step, so one undo takes the whole
  // box.
  n_dataln(1, x0, y0, x1, y0, 1);
  n_dataln(1, x1, y0, x1, y1, 0);
  n_dataln(1, x1, y1, x0, y1, 0);
  n_dataln(1, x0, y1, x0, y0, 0);
  return 1;
}

// ---------------------------------------------------------------- circles, arcs, slots

void rubber_circle_r(guiTask*, float x, float y) { cg_circle(x, y, radius_field()); }

int make_circle_r(guiTask* t) {
  make_circle(at(t, 0), radius_field(), 1);
  return 1;
}

void rubber_circle_pt(guiTask* t, float x, float y) {
  Pt p[1];
  if (picked(t, p, 1) < 1) return;
  cg_circle(p[0].x, p[0].y, float(dist(p[0], {x, y})));
}

int make_circle_pt(guiTask* t) {
  const Pt c = at(t, 0), q = at(t, 1);
  const double r = dist(c, q);
  if (r < 1e-4) {
    refused(99941);
    return 1;
  }
  make_circle(c, float(r), 1);
  return 1;
}

// After one pick a plain line to the cursor, after two the arc through both picks to the cursor.
// While the three points lie in a line nothing is drawn.
void rubber_arc3(guiTask* t, float x, float y) {
  Pt p[2];
  const int n = picked(t, p, 2);
  if (n == 1) cg_line(p[0].x, p[0].y, x, y);
  if (n < 2) return;
  Pt c;
  double r;
  const Pt e{x, y};
  if (!circle3(p[0], p[1], e, &c, &r)) return;
  draw_arc(c, r, p[0], e, turn(p[0], p[1], e));
}

int make_arc3(guiTask* t) {
  const Pt a = at(t, 0), m = at(t, 1), e = at(t, 2);
  Pt c;
  double r;
  // Besides points in a line, an arc whose start and end coincide is refused: its ends would not
  // say how much of the circle is meant.
  if (!circle3(a, m, e, &c, &r) || dist(a, e) < 1e-4) {
    refused(99942);
    return 1;
  }
  n_dataar(1, float(r), turn(a, m, e), c.x, c.y, a.x, a.y, e.x, e.y, 1);
  return 1;
}

// The end of an arc about c from s, in the direction of q.
Pt on_circle(Pt c, Pt s, Pt q) {
  // The radius comes from s; q gives only the direction. With c (0,0), s (5,0) and q (0,20) the
  // end is (0,5). A pick on the centre has no direction and gives s back, which make_arc_cse then
  // refuses.
  const double r = dist(c, s), d = dist(c, q);
  if (d < 1e-9) return s;
  return {float(c.x + (q.x - c.x) * r / d), float(c.y + (q.y - c.y) * r / d)};
}

void rubber_arc_cse(guiTask* t, float x, float y) {
  Pt p[2];
  const int n = picked(t, p, 2);
  if (n == 1) cg_circle(p[0].x, p[0].y, float(dist(p[0], {x, y})));
  if (n == 2) draw_arc(p[0], dist(p[0], p[1]), p[1], on_circle(p[0], p[1], {x, y}), 1);
}

int make_arc_cse(guiTask* t) {
  const Pt c = at(t, 0), s = at(t, 1), e = on_circle(c, s, at(t, 2));
  const double r = dist(c, s);
  if (r < 1e-4 || dist(s, e) < 1e-4) {
    refused(99942);
    return 1;
  }
  // The direction is fixed as counter-clockwise, so an end picked just clockwise of the start
  // makes the long way round.
  n_dataar(1, float(r), 1, c.x, c.y, s.x, s.y, e.x, e.y, 1);
  return 1;
}

// A slot between two centres: its two sides and round ends, counter-clockwise.
void slot_outline(Pt a, Pt b, float r, bool make) {
  // The centres must not coincide, since l is a divisor; both callers check that first. For (0,0),
  // (10,0) and radius 2 the offset n is (0,2), so the sides run from (0,-2) to (10,-2) and back
  // from (10,2) to (0,2).
  const double l = dist(a, b);
  const double ux = (b.x - a.x) / l, uy = (b.y - a.y) / l, nx = -uy * r, ny = ux * r;
  const Pt a1{float(a.x - nx), float(a.y - ny)}, b1{float(b.x - nx), float(b.y - ny)};
  const Pt b2{float(b.x + nx), float(b.y + ny)}, a2{float(a.x + nx), float(a.y + ny)};
  if (make) {
    n_dataln(1, a1.x, a1.y, b1.x, b1.y, 1);
    n_dataar(1, r, 1, b.x, b.y, b1.x, b1.y, b2.x, b2.y, 0);
    n_dataln(1, b2.x, b2.y, a2.x, a2.y, 0);
    n_dataar(1, r, 1, a.x, a.y, a2.x, a2.y, a1.x, a1.y, 0);
  } else {
    cg_line(a1.x, a1.y, b1.x, b1.y);
    draw_arc(b, r, b1, b2, 1);
    cg_line(b2.x, b2.y, a2.x, a2.y);
    draw_arc(a, r, a2, a1, 1);
  }
}

void rubber_slot(guiTask* t, float x, float y) {
  Pt p[1];
  if (picked(t, p, 1) < 1) return;
  if (dist(p[0], {x, y}) < 1e-4) return;
  slot_outline(p[0], {x, y}, radius_field(), false);
}

int make_slot(guiTask* t) {
  const Pt a = at(t, 0), b = at(t, 1);
  if (dist(a, b) < 1e-4) {
    refused(99941);
    return 1;
  }
  slot_outline(a, b, radius_field(), true);
  return 1;
}

// ---------------------------------------------------------------- points

int make_point(guiTask* t) {
  const Pt p = at(t, 0);
  n_datapt(1, p.x, p.y, 1);
  return 1;
}

// ---------------------------------------------------------------- fillet

bool line_or_arc(int kind) { return kind == GK_LINE || kind == GK_ARC; }

// The item remade in its trimmed form with its code and pen.
void remake(int kind, const float* rec, int code, int pen) {
  // rec holds x and y of both ends for a line, or radius, direction, centre, start and end for an
  // arc. The new item joins the open step with undo 0, so something must have opened that step
  // before.
  int k = -1;
  if (kind == GK_LINE) {
    if (std::hypot(rec[2] - rec[0], rec[3] - rec[1]) < 1e-4) return;  // wholly taken by the fillet
    k = n_dataln(1, rec[0], rec[1], rec[2], rec[3], 0);
  } else {
    if (std::hypot(rec[6] - rec[4], rec[7] - rec[5]) < 1e-4) return;
    k = n_dataar(1, rec[0], int(rec[1]), rec[2], rec[3], rec[4], rec[5], rec[6], rec[7], 0);
  }
  if (k >= 0) {
    n_set_kodgm(k, code);
    n_set_geopen(k, pen);
  }
}

int make_fillet(guiTask* t) {
  guiAction* a = act_get_action_by_index(t, 0);
  guiAction* b = act_get_action_by_index(t, 1);
  const int i = act_get_result_int(a, 0), j = act_get_result_int(b, 0);
  const int ki = n_inq_intgm(i), kj = n_inq_intgm(j);
  if (i == j || !line_or_arc(ki) || !line_or_arc(kj)) {
    refused(99943);
    return 1;
  }
  float arc[8] = {}, r1[8] = {}, r2[8] = {};
  // The pick points go along with the items. A failure is reported here, before anything has been
  // deleted.
  if (n_fillet(i, ki, act_get_result_real(a, 0), act_get_result_real(a, 1), j, kj, act_get_result_real(b, 0),
               act_get_result_real(b, 1), radius_field(), arc, r1, r2, nullptr, nullptr, nullptr, nullptr, nullptr,
               nullptr) != 0) {
    refused(99944);
    return 1;
  }
  // Codes and pens are read while both items are still there, because the remade items need them
  // after the deletion.
  const int ci = n_inq_kodgm(i), pi = n_inq_pen(i), cj = n_inq_kodgm(j), pj = n_inq_pen(j);
  // One step: both items go, their trimmed forms and the fillet come. A full
  // circle stays as it is (the fillet touches it).
  const bool whole_i = ki == GK_ARC && r1[1] == 0, whole_j = kj == GK_ARC && r2[1] == 0;
  // Undo stays 1 until something has used it. If both items are full circles nothing is deleted,
  // and the fillet arc itself opens the step.
  int undo = 1;
  if (!whole_i) {
    n_delent(i, undo);
    undo = 0;
  }
  if (!whole_j) {
    n_delent(j, undo);
    undo = 0;
  }
  if (!whole_i) remake(ki, r1, ci, pi);
  if (!whole_j) remake(kj, r2, cj, pj);
  // The fillet takes code and pen from the item picked first.
  const int k = n_dataar(1, arc[0], int(arc[1]), arc[2], arc[3], arc[4], arc[5], arc[6], arc[7], undo);
  if (k >= 0) {
    n_set_kodgm(k, ci);
    n_set_geopen(k, pi);
  }
  n_drogeo_w();
  return 1;
}

// ---------------------------------------------------------------- verify


int verify_point(guiTask* t) {
  const Pt p = at(t, 0);
  say(std::u16string(GetVexoMessage(99945)) + u" X " + shown_length(p.x) + u"  Y " + shown_length(p.y));
  return 1;
}

int verify_distance(guiTask* t) {
  const Pt a = at(t, 0), b = at(t, 1);
  say(std::u16string(GetVexoMessage(99946)) + u" " + shown_length(dist(a, b)) + u"  DX " + shown_length(b.x - a.x) + u"  DY " +
      shown_length(b.y - a.y));
  return 1;
}

int verify_arc(guiTask* t) {
  guiAction* a = act_get_action_by_index(t, 0);
  const int i = act_get_result_int(a, 0);
  float r, cx, cy, sx, sy, ex, ey;
  if (n_inq_intgm(i) != GK_ARC) {
    refused(99947);
    return 1;
  }
  n_retar(i, &r, &cx, &cy, &sx, &sy, &ex, &ey);
  say(std::u16string(GetVexoMessage(99948)) + u" " + shown_length(r) + u"  X " + shown_length(cx) + u"  Y " + shown_length(cy));
  return 1;
}

int verify_length(guiTask* t) {
  guiAction* a = act_get_action_by_index(t, 0);
  const int i = act_get_result_int(a, 0);
  say(std::u16string(GetVexoMessage(99949)) + u" " + shown_length(n_curlen(i, n_inq_intgm(i))));
  return 1;
}

// ---------------------------------------------------------------- the commands

const Command kBase[] = {
    {1701, make_line, rubber_line, 0, "pp", {99920, 99921}, nullptr},
    {1702, make_line, rubber_line, 0, "pp", {99920, 99921}, nullptr},
    {1703, make_line, rubber_line, 0, "pp", {99920, 99921}, nullptr},
    {904, make_box, rubber_box, 0, "pp", {99922, 99923}, nullptr},
    {1301, make_circle_r, rubber_circle_r, F_RADIUS, "p", {99924}, nullptr},
    {1302, make_circle_pt, rubber_circle_pt, 0, "pp", {99924, 99925}, nullptr},
    {1303, make_arc3, rubber_arc3, 0, "ppp", {99926, 99927, 99928}, nullptr},
    {1304, make_arc_cse, rubber_arc_cse, 0, "ppp", {99924, 99926, 99928}, nullptr},
    {1312, make_slot, rubber_slot, F_RADIUS, "pp", {99929, 99930}, nullptr},
    {1801, make_point, nullptr, 0, "p", {99931}, nullptr},
    {1401, make_fillet, nullptr, F_RADIUS, "ee", {99932, 99933}, nullptr},
    {7002, verify_point, nullptr, 0, "p", {99931}, nullptr},
    {7003, verify_distance, rubber_line, 0, "pp", {99920, 99921}, nullptr},
    {7004, verify_arc, nullptr, 0, "e", {99934}, nullptr},
    {7005, verify_length, nullptr, 0, "e", {99935}, nullptr},
};

// Searches the tables in this order and takes the first row with the number, so a number used
// twice would reach only the earlier row.
const Command* find_command(int id) {
  using Table = const Command* (*)(size_t*);
  for (Table table : {base_commands, line_commands, arc_commands, corner_commands, point_commands, more_commands, symbol_commands, option_commands}) {
    size_t n = 0;
    const Command* c = table(&n);
    for (size_t k = 0; k < n; ++k)
      if (c[k].id == id) return &c[k];
  }
  return nullptr;
}

// The bar of the running command's group: every command of the group one
// button away (none for a command of no group).
constexpr int kGroupBar = 13;
struct Group {
  int first, last;
  long title;
};
constexpr Group kGroups[] = {{1701, 1714, 99989}, {1301, 1314, 99990}, {1401, 1405, 99991}, {1801, 1808, 99992},
                             {1901, 1903, 99993}, {951, 953, 99994},   {7002, 7006, 99995}};

void show_group_bar(int id) {
  for (const Group& g : kGroups)
    if (id >= g.first && id <= g.last) {
      GuiToolBar* b = sessionMgr::GetToolBarById(kGroupBar);
      // A bar that already holds this group is left alone; it is built only when the group
      // changes.
      if (!b || !b->holds(g.first)) {
        gui_exec_group(GetVexoMessage(g.title), 0, kGroupBar, "", g.first, g.last, 12, 0);
        gui_set_switching(kGroupBar, 1);
      }
      return;
    }
  // Reached for a number in no range, such as the box command 904.
  gui_remove_bar(kGroupBar);
}

// Every drawing command is entered here: the table gives its fields, picks
// and prompts, its processor and rubber band.
int draw_tool(int id) {
  if (id == 1903) {  // End Spline: the spline is made and the next one begins
    finish_points();
    id = 1901;
  }
  if (id == 1114) id = 7002;
  if ((id >= 9017 && id <= 9021) || id == 9044) return placement_command(id);  // the verify bar, from its first command
  const Command* c = find_command(id);
  // An unknown number leaves here before the fields and the running task are cleared.
  if (!c) return 0;
  prm_clear();
  act_cancel_task();
  guiTask* t = act_get_app_task();
  act_clear_task(t);
  act_set_processor_cb(t, c->make);
  act_set_rubber_cb(t, c->rubber);
  add_fields(c->fields);
  // At most four picks. The actions are added in the order of the string, and that order is the
  // index the processors use with at and entity.
  for (int k = 0; c->picks[k] && k < 4; ++k)
    act_add_action(t, c->picks[k] == 'e' ? "GET_ENTITY" : "GET_POINT", c->picks[k] == 'e' ? KRN_ACT_ENTITY : KRN_ACT_DRAW_POINT,
                   c->prompts[k], 0, 0, 0, 0);
  // Set before the start hook and the picks, because the processors, the rubber bands and the
  // symbol library choice ask which command is running.
  command_id = id;
  if (c->start) c->start();
  show_group_bar(id);
  appSetupGuiSubfun(id);
  gui_set_current_subfun_id(id);
  if (krn_context_change_flag() == 1) changeContexts();
  doAppStart();
  return 1;
}

}  // namespace

const drawkit::Command* drawkit::base_commands(size_t* n) {
  *n = sizeof kBase / sizeof kBase[0];
  return kBase;
}

namespace drawmod {

void register_draw_kit() { krn_set_draw_kit(draw_tool); }

void show_symbol_bar() { show_group_bar(951); }
// Anything not above 0 falls back to 10 mm, so the radius field is not offered with a useless
// value.
void set_draw_radius(float mm) { drawkit::set_field(drawkit::F_RADIUS, mm > 0 ? mm : 10.0f); }

}  // namespace drawmod
