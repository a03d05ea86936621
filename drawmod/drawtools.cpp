// The drawing kit: lines, boxes, circles and arcs, slots, points, fillets
// and the verify commands. Each command is a task of point picks (which
// follow the pick context and show the snap marker) with a rubber band of
// the item it would make; each finished item is one undo step, and the
// command goes on for the next item until Escape or the right button.
#include <cmath>
#include <string>

#include "basekit.h"
#include "corekit.h"
#include "drawmod.h"
#include "drawmod_internal.h"
#include "geoedit.h"
#include "prefkit.h"
#include "shapestore.h"
#include "viewkit.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

bool millimetres() { return get_UserMilim() == 1; }
float to_display(float mm) { return millimetres() ? mm : mm * drawmod::kInchPerMm; }
float to_mm(float shown) { return millimetres() ? shown : float(shown * drawmod::kMmPerInch); }
std::u16string shown_length(double mm) { return bk::format(millimetres() ? "%.3f" : "%.4f", double(to_display(float(mm)))); }

// The radius field of the circle, slot and fillet commands (millimetres;
// shown in the user's unit).
float g_radius = 10.0f;

float radius_field() {
  const float r = to_mm(prm_get_real_value(1, "Radius"));
  if (std::isfinite(r) && r > 0) g_radius = r;
  return g_radius;
}

void add_radius_field() {
  prm_add_real(1, "Radius", GetVexoMessage(99936), to_display(g_radius), 0.0001f, 1000000.0f);
}

guiTask* begin(KrnProcessor processor, KrnRubber rubber) {
  act_cancel_task();
  guiTask* t = act_get_app_task();
  act_clear_task(t);
  act_set_processor_cb(t, processor);
  act_set_rubber_cb(t, rubber);
  return t;
}

void point_pick(guiTask* t, long prompt) { act_add_action(t, "GET_POINT", KRN_ACT_DRAW_POINT, prompt, 0, 0, 0, 0); }
void entity_pick(guiTask* t, long prompt) { act_add_action(t, "GET_ENTITY", KRN_ACT_ENTITY, prompt, 0, 0, 0, 0); }

int start() {
  if (krn_context_change_flag() == 1) changeContexts();
  doAppStart();
  return 1;
}

struct Pt {
  float x, y;
};

// Point pick k of the task (its result).
Pt at(guiTask* t, int k) {
  guiAction* a = act_get_action_by_index(t, k);
  return {act_get_result_real(a, 0), act_get_result_real(a, 1)};
}

// The points picked so far in the running task (at most n).
int picked(guiTask* t, Pt* p, int n) {
  int k = 0;
  for (; k < n; ++k) {
    guiAction* a = act_get_action_by_index(t, k);
    if (!a || a->state() != 2) break;
    p[k] = at(t, k);
  }
  return k;
}

double dist(Pt a, Pt b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); }

void refused(long message) { krn_cd_message(0, message); }

// ---------------------------------------------------------------- items

// A circle of radius r about c (one step).
int make_circle(Pt c, float r, int undo) { return n_dataar(1, r, 0, c.x, c.y, c.x + r, c.y, c.x + r, c.y, undo); }

// The circle through three points: false when they lie on one line.
bool circle3(Pt a, Pt b, Pt c, Pt* centre, double* r) {
  const double d = 2 * (double(a.x) * (b.y - c.y) + double(b.x) * (c.y - a.y) + double(c.x) * (a.y - b.y));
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

// Counter-clockwise turn a -> b -> c: +1, clockwise -1, none 0.
int turn(Pt a, Pt b, Pt c) {
  const double z = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
  return z > 0 ? 1 : z < 0 ? -1 : 0;
}

void draw_arc(Pt c, double r, Pt s, Pt e, int direction) {
  const double a0 = std::atan2(s.y - c.y, s.x - c.x), a1 = std::atan2(e.y - c.y, e.x - c.x);
  double sweep = direction >= 0 ? a1 - a0 : a0 - a1;
  while (sweep <= 0) sweep += 2 * kPi;
  cg_arc(c.x, c.y, float(r), float(direction >= 0 ? a0 : a1), float(sweep));
}

// ---------------------------------------------------------------- lines and boxes

int command_id = 0;  // the running drawing command

// The second point of a horizontal or vertical line.
Pt aligned(Pt a, Pt b) {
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
  if (std::fabs(b.x - a.x) < 1e-4 || std::fabs(b.y - a.y) < 1e-4) {
    refused(99941);
    return 1;
  }
  // Counter-clockwise from the lower left corner, one step.
  const float x0 = std::fmin(a.x, b.x), x1 = std::fmax(a.x, b.x), y0 = std::fmin(a.y, b.y), y1 = std::fmax(a.y, b.y);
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
  if (!circle3(a, m, e, &c, &r) || dist(a, e) < 1e-4) {
    refused(99942);
    return 1;
  }
  n_dataar(1, float(r), turn(a, m, e), c.x, c.y, a.x, a.y, e.x, e.y, 1);
  return 1;
}

// The end of an arc about c from s, in the direction of q.
Pt on_circle(Pt c, Pt s, Pt q) {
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
  n_dataar(1, float(r), 1, c.x, c.y, s.x, s.y, e.x, e.y, 1);
  return 1;
}

// A slot between two centres: its two sides and round ends, counter-clockwise.
void slot_outline(Pt a, Pt b, float r, bool make) {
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
  if (n_fillet(i, ki, act_get_result_real(a, 0), act_get_result_real(a, 1), j, kj, act_get_result_real(b, 0),
               act_get_result_real(b, 1), radius_field(), arc, r1, r2, nullptr, nullptr, nullptr, nullptr, nullptr,
               nullptr) != 0) {
    refused(99944);
    return 1;
  }
  const int ci = n_inq_kodgm(i), pi = n_inq_pen(i), cj = n_inq_kodgm(j), pj = n_inq_pen(j);
  // One step: both items go, their trimmed forms and the fillet come.
  n_delent(i, 1);
  n_delent(j, 0);
  remake(ki, r1, ci, pi);
  remake(kj, r2, cj, pj);
  const int k = n_dataar(1, arc[0], int(arc[1]), arc[2], arc[3], arc[4], arc[5], arc[6], arc[7], 0);
  if (k >= 0) {
    n_set_kodgm(k, ci);
    n_set_geopen(k, pi);
  }
  n_drogeo_w();
  return 1;
}

// ---------------------------------------------------------------- verify

void say(const std::u16string& text) {
  gui_message(text.c_str());
}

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

int draw_tool(int id) {
  guiTask* t = nullptr;
  prm_clear();
  switch (id) {
    case 1701:
    case 1702:
    case 1703:
      t = begin(make_line, rubber_line);
      point_pick(t, 99920);
      point_pick(t, 99921);
      break;
    case 904:
      t = begin(make_box, rubber_box);
      point_pick(t, 99922);
      point_pick(t, 99923);
      break;
    case 1301:
      t = begin(make_circle_r, rubber_circle_r);
      add_radius_field();
      point_pick(t, 99924);
      break;
    case 1302:
      t = begin(make_circle_pt, rubber_circle_pt);
      point_pick(t, 99924);
      point_pick(t, 99925);
      break;
    case 1303:
      t = begin(make_arc3, rubber_arc3);
      point_pick(t, 99926);
      point_pick(t, 99927);
      point_pick(t, 99928);
      break;
    case 1304:
      t = begin(make_arc_cse, rubber_arc_cse);
      point_pick(t, 99924);
      point_pick(t, 99926);
      point_pick(t, 99928);
      break;
    case 1312:
      t = begin(make_slot, rubber_slot);
      add_radius_field();
      point_pick(t, 99929);
      point_pick(t, 99930);
      break;
    case 1801:
      t = begin(make_point, nullptr);
      point_pick(t, 99931);
      break;
    case 1401:
      t = begin(make_fillet, nullptr);
      add_radius_field();
      entity_pick(t, 99932);
      entity_pick(t, 99933);
      break;
    case 7002:
      t = begin(verify_point, nullptr);
      point_pick(t, 99931);
      break;
    case 7003:
      t = begin(verify_distance, rubber_line);
      point_pick(t, 99920);
      point_pick(t, 99921);
      break;
    case 7004:
      t = begin(verify_arc, nullptr);
      entity_pick(t, 99934);
      break;
    case 7005:
      t = begin(verify_length, nullptr);
      entity_pick(t, 99935);
      break;
    default:
      return 0;
  }
  command_id = id;
  appSetupGuiSubfun(id);
  gui_set_current_subfun_id(id);
  return start();
}

}  // namespace

namespace drawmod {

void register_draw_kit() { krn_set_draw_kit(draw_tool); }
void set_draw_radius(float mm) { g_radius = mm > 0 ? mm : 10.0f; }

}  // namespace drawmod
