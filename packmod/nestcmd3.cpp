// The Nest module's cursor modes, rotation by the cursor, the commands on the
// part at the cursor (attributes, delete, priority) and the pave of the
// driven part (preview matrix, spacings, directional pave, end and undo).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "module_ids.h"
#include "nest_drive.h"
#include "nest_groups.h"
#include "nest_kernel.h"
#include "nestmod.h"
#include "order.h"
#include "ordflat.h"
#include "ordpick.h"
#include "outlines.h"
#include "pave_kernel.h"
#include "pave_order.h"
#include "planekit.h"

// The program's dialog libraries, when loaded.
extern "C" __attribute__((weak)) int n_pave_dialog(int* kind, int* priority, int* group);
// A weak symbol that nothing defines has a null address, so the entries in dialogs() test each of
// these before calling it.
extern "C" __attribute__((weak)) int GetPartAttr4(const wchar16* name);
extern "C" __attribute__((weak)) int GetPlateSelDlg(float* w, float* h, wchar16* format, const wchar16* material,
                                                    float thickness);

namespace nestmod {
namespace {

constexpr float kPi = 3.14159265358979f;
// The one pave in progress. NestStartPave resets it, show_matrix stores each new matrix in it, and
// draw_preview and the kCmdEndPave case read it back, so what is laid is the matrix shown last.
PaveView g_pave;

// Gives the 1 based number of the driven placement, or 0 when there is none or the stored number
// is beyond the placements. The placement calls count from 0, hence the d - 1 throughout.
int driven_now() {
  const int d = ord_inq_ndrive();
  return d >= 1 && d <= ord_inq_nparts() ? d : 0;
}

void touched() {
  set_order_changed(1);
  set_disp_changed(1);
  NestFunctionInit();
  krn_update_screen();
}

bool over_plate(float x, float y) {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  ord_getplt_lim(&x0, &y0, &x1, &y1);
  return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

// A grain code restricts turning (codes above 1).
bool grain_restricted(int d) {
  // Part numbers are 1 based too, and a group placement has none (0 or less), so the part's own
  // grain code is read only when u is at least 1.
  const int u = ord_inq_locin(d - 1);
  return ord_inq_igrain() > 1 || (u >= 1 && ord_inq_pgrain(u - 1) > 1);
}

// Takes over the kernel's buffer: the points are copied and p is freed whatever n is, so the
// caller must not use or free p afterwards.
std::vector<RealPoint> owned(RealPoint* p, int n) {
  std::vector<RealPoint> v;
  if (p && n > 0) v.assign(p, p + n);
  utl_free(p);
  return v;
}

// The outlines that stand for placement i in a pave: its own outline, or
// for a group without one the outlines of its members.
std::vector<std::vector<RealPoint>> pave_outlines(int i) {
  std::vector<std::vector<RealPoint>> out;
  RealPoint* p = nullptr;
  const int n = ord_getpin(i, 0, &p);
  std::vector<RealPoint> own = owned(p, n);
  if (own.size() >= 3) {
    out.push_back(std::move(own));
    return out;
  }
  // A single part without a usable outline ends here with an empty list; only a group goes on to
  // its members.
  if (ord_inq_locin(i) > 0) return out;
  // The members end at the first j that yields no points; the bound keeps the loop finite if that
  // never happens.
  for (int j = 0; j < 10000; ++j) {
    RealPoint* q = nullptr;
    const int m = ord_getgrp(i, j, 0, &q);
    if (m <= 0) {
      utl_free(q);
      break;
    }
    std::vector<RealPoint> v = owned(q, m);
    if (v.size() >= 3) out.push_back(std::move(v));
  }
  return out;
}

// Points with an x of 1e20 or more in size are dropped, and a polygon left with fewer than 3
// points is skipped. The result can therefore be empty, which pave_matrix tests for.
packmod::pave::Shape shape_of(const std::vector<std::vector<RealPoint>>& polys) {
  packmod::pave::Shape s;
  for (const auto& v : polys) {
    packmod::pave::Poly p;
    for (const RealPoint& q : v)
      if (std::fabs(q.x) < 1e20f) p.push_back({q.x, q.y});
    if (p.size() >= 3) s.push_back(std::move(p));
  }
  return s;
}

// Pitches and counts of the pave for the cursor at (cx, cy): false when
// nothing can be paved (no outline).
bool pave_matrix(float cx, float cy, PaveView* m) {
  // m is input and output: priority, kind, direction and spacings are read from it, and the
  // pitches, counts and limit are written back. When the result is false, m is unchanged.
  const int d = driven_now();
  if (!d) return false;
  const packmod::pave::Shape contour = shape_of(pave_outlines(d - 1));
  RealPoint* p = nullptr;
  const int n = ord_getdrv(&p);
  packmod::pave::Shape drive = shape_of({owned(p, n)});
  if (contour.empty()) return false;
  // Without a usable drive outline the pitches are worked out from the contour alone.
  if (drive.empty()) drive = contour;
  const double x0 = ord_xin(d - 1), y0 = ord_yin(d - 1);
  const packmod::pave::PaveHit h =
      packmod::pave::PAVHIT(m->priority, m->sin_t, m->cos_t, m->hspace, m->vspace, drive, contour, x0, y0);
  double pa = h.along, pc = h.across;
  int cols = 1, rows = 1;
  packmod::pave::n_pave_counts(m->kind == 2 ? 2 : 1, m->sin_t, m->cos_t, h, x0, y0, cx, cy, &pa, &pc, &cols, &rows);
  m->along = float(pa);
  m->across = float(pc);
  m->cols = cols;
  m->rows = rows;
  // The limit on copies comes from the part's waiting count for a single part, and from the global
  // ::PAVUP for a group.
  const int u = ord_inq_locin(d - 1);
  if (u >= 1) {
    m->limit =
        packmod::pave::PAVUP(cols, rows, ord_numups(u - 1), std::max(1, ord_inq_nesplt()), std::max(1, ord_inq_nesheds()));
  } else {
    // A group: the copies its scarcest member still allows.
    int quiet = 0, c0 = cols, r0 = rows, most = 0;
    float unused = 0;
    ::PAVUP(&quiet, &c0, &r0, &cols, &rows, &unused, &unused, &most);
    // m->cols and m->rows were stored before the call, so whatever ::PAVUP writes through its
    // pointers to the local counts does not reach them.
    m->limit = most;
  }
  return true;
}

// Mode 0, or no driven part, only clears the preview overlay; otherwise the matrix held in g_pave
// is drawn as it is, with nothing computed anew.
void draw_preview(int mode) {
  const int d = driven_now();
  int set = 0;
  if (!d || mode == 0) {
    pave_preview(0, 0, 0, 0, 0, nullptr, nullptr, 0, 0, 0, 0, &set);
    return;
  }
  std::vector<PreviewOutline> outlines;
  for (const auto& v : pave_outlines(d - 1)) {
    PreviewOutline o;
    for (const RealPoint& q : v)
      if (std::fabs(q.x) < 1e20f) o.x.push_back(q.x), o.y.push_back(q.y);
    outlines.push_back(std::move(o));
  }
  // The callee counts its rows along (cos_t, sin_t) in steps of along, so cols goes in as its rows
  // and rows as its cols. With sin_t 0, cos_t 1, along 100, across 50, cols 3 and rows 2, the
  // copies fall at x 0, 100, 200 and y 0, 50, if the limit allows them.
  pave_preview_outlines(mode, g_pave.sin_t, g_pave.cos_t, g_pave.along, g_pave.across, outlines, g_pave.cols,
                        g_pave.rows, g_pave.limit, &set);
}

// The waiting counts of the driven part (or of a driven group's members)
// shown as they stand.
void show_driven_counts() {
  const int d = driven_now();
  if (!d) return;
  const int u = ord_inq_locin(d - 1);
  if (u >= 1) {
    draw_waiting_part(u - 1, 1);
    return;
  }
  const int g = ord_inq_locgin(d - 1);
  if (g < 1 || g > ord_inq_ngrup()) return;
  for (int m = 0; m < ord_inq_parts_numb_in_group(g - 1); ++m)
    draw_waiting_part(ord_inq_up_part_from_group(g - 1, m) - 1, 1);
}

// Leaves the pave without laying anything. The waiting cells are redrawn because show_matrix had
// them show what the matrix would leave. A part that is still driven goes back to Contact mode
// with cursor 26.
void end_pave_state() {
  show_driven_counts();
  draw_preview(0);
  krn_update_screen();
  set_pave_mode(0);
  g_pave.hspace = g_pave.vspace = 0;
  g_pave.previews = 0;
  if (driven_now()) view().mode = Mode::Contact;
  n_set_kurmod(driven_now() ? 26 : 24);
  NestEndCommand();
}

// Shows the matrix for the cursor; 1 when it changed.
int show_matrix(float x, float y) {
  // Worked on as a copy, so that a failed computation leaves the last shown matrix in place.
  PaveView m = g_pave;
  if (!pave_matrix(x, y, &m)) return 0;
  // A priority direction that reaches one copy only hands over to the other.
  if ((m.priority == 1 && m.cols == 1) || (m.priority == 2 && m.rows == 1)) {
    // The swapped priority is stored with the matrix, so later cursor moves start from it. If the
    // second computation fails, the first matrix is kept.
    PaveView other = m;
    other.priority = m.priority == 1 ? 2 : 1;
    if (pave_matrix(x, y, &other)) m = other;
  }
  // With previews at 0 nothing counts as the same, so the first call after a start or a new
  // spacing always draws.
  const bool same = m.cols == g_pave.cols && m.rows == g_pave.rows && m.along == g_pave.along &&
                    m.across == g_pave.across && g_pave.previews > 0;
  if (same) return 0;
  m.previews = g_pave.previews + 1;
  // The waiting counts show what the new matrix would leave.
  int shown = 1, oc = g_pave.previews > 0 ? g_pave.cols : 1, orr = g_pave.previews > 0 ? g_pave.rows : 1,
      nc = m.cols, nr = m.rows, most = 0;
  float unused = 0;
  // Stored only now: the old counts oc and orr had to be read from g_pave first, and draw_preview
  // below needs the new values there.
  g_pave = m;
  ::PAVUP(&shown, &oc, &orr, &nc, &nr, &unused, &unused, &most);
  set_pave_mode(1);
  draw_preview(1);
  krn_update_screen();
  return 1;
}

void dialog_name(int u, std::u16string* name) {
  VexoOrder* o = getCurOrder();
  UPart* p = o ? o->getUPart(u - 1) : nullptr;
  *name = p ? p->getUPartName() : std::u16string();
}

// Returns 1 only when the dialog answers 1; a part without a name, a missing dialog or another
// answer gives 0.
int part_attributes(int u) {
  std::u16string name;
  dialog_name(u, &name);
  if (name.empty() || !dialogs().part_attributes) return 0;
  return dialogs().part_attributes(reinterpret_cast<const wchar16*>(name.c_str())) == 1 ? 1 : 0;
}

}  // namespace

PaveView& pave_view() { return g_pave; }

// NestRedrawNest calls this after drawing the nest, to put the current matrix back over it.
void redraw_pave_preview() {
  if (view().mode == Mode::Pave && driven_now() && get_pave_mode()) draw_preview(1);
}

// Built on the first call and returned by reference, so a caller can replace an entry. Without the
// libraries the pave and attribute entries answer 2 and the plate selection answers 0.
NestDialogs& dialogs() {
  static NestDialogs d = [] {
    NestDialogs n;
    n.pave = [](int* kind, int* priority, int* group) { return n_pave_dialog ? n_pave_dialog(kind, priority, group) : 2; };
    n.part_attributes = [](const wchar16* name) { return GetPartAttr4 ? GetPartAttr4(name) : 2; };
    n.plate_selection = [](float* w, float* h, wchar16* f, const wchar16* m, float t) {
      return GetPlateSelDlg ? GetPlateSelDlg(w, h, f, m, t) : 0;
    };
    n.print = [] { return GetPrintDlg(); };
    return n;
  }();
  return d;
}

// ---------------------------------------------------------------- cursor modes
int curs_nest(float x, float y) {
  int mode = 24;
  const int d = driven_now();
  switch (view().mode) {
    case Mode::Rotate: mode = over_plate(x, y) ? 39 : 31; break;
    case Mode::Pave: mode = 37; break;
    case Mode::PaveDir: mode = 281; break;
    case Mode::Aim: mode = 28; break;
    case Mode::Follow: mode = over_plate(x, y) ? 29 : 31; break;
    default:
      // Idle and Contact have no fixed cursor: it depends on the driven part and its contact, or,
      // with nothing driven, on whether a waiting part lies under the cursor.
      if (d) {
        mode = ord_indrv(x, y) == 1 ? 26 : (ord_inq_kont() == 1 ? 25 : 19);
      } else {
        mode = waiting_part_at(x, y) ? 30 : 24;
      }
  }
  // In Contact mode a nonzero handle mode overrides the cursor chosen above.
  if (d && view().mode == Mode::Contact && handle_mode()) mode = handle_mode();
  n_set_kurmod(mode);
  return mode;
}

// ---------------------------------------------------------------- rotation by the cursor
int rotate_start() {
  const int d = driven_now();
  if (!d) return 0;
  const int u = ord_inq_locin(d - 1);
  const bool free_turn = ord_inq_igrain() <= 1 && (u < 1 || ord_inq_pgrain(u - 1) < 2);
  // A part restricted by its grain may still turn if the order has a grain tolerance of at least
  // 0.01; otherwise message 2400 is shown and the mode stays.
  if (!free_turn && ord_get_agrain() < 0.01f) {
    say_message(2400);
    return 0;
  }
  view().mode = Mode::Rotate;
  n_set_kurmod(39);
  set_disp_changed(1);
  return 1;
}

int NestRotateMove(float x, float y) {
  const int d = driven_now();
  if (!d || view().mode != Mode::Rotate) return 0;
  // The turn is measured around the placement point less the grab offset, not around the placement
  // point itself.
  const float mx = ord_xin(d - 1) - view().grab_dx, my = ord_yin(d - 1) - view().grab_dy;
  const float dx = x - mx, dy = y - my;
  // Near the middle the direction means nothing: the part keeps its angle.
  float bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
  ord_getpin_lim(d - 1, 0, &bx0, &by0, &bx1, &by1);
  // A quarter of the longer side of the box: for a part of 200 by 80 the cursor must be at least
  // 50 away.
  const float half = 0.25f * std::max(bx1 - bx0, by1 - by0);
  if (std::hypot(dx, dy) < half) return 0;
  float a = 0;
  if (std::fabs(dx) >= 0.001f) {
    // atan covers only the right half plane, so kPi is added on the left. For dx -10 and dy 10,
    // atan gives -0.785 and a becomes 2.356, which is 135 degrees.
    a = std::atan(dy / dx);
    if (dx <= 0) a += kPi;
  } else {
    a = std::fabs(dy) < 0.001f ? 0 : (dy > 0 ? kPi / 2 : 3 * kPi / 2);
  }
  float now = ord_get_angin(d - 1);
  // The turn is brought into the range above -kPi up to kPi, so the part goes the short way round:
  // from 0.1 to 4.712 is 4.612, which becomes -1.671.
  float t = a - now;
  while (t > kPi) t -= 2 * kPi;
  while (t <= -kPi) t += 2 * kPi;
  if (std::fabs(t) < 1e-4f) return 0;
  if (grain_restricted(d)) {
    // Only the angles the grain accepts, and only beyond the tolerance.
    int flip = 0, ok = 0;
    float snapped = a;
    packmod::n_grain_check(a, ord_inq_mirin(d - 1), &flip, &ok, &snapped);
    // The threshold is twice ord_get_agrain(), converted from degrees to radians: 1.5 gives 3
    // degrees, about 0.052.
    if (!ok || std::fabs(snapped - now) <= ord_get_agrain() * 2 * kPi / 180) return 0;
  }
  // A refused turn during a cursor move should leave no message behind, but one that stood before
  // the move is kept.
  const long before = last_message();
  const int done = turn_by(t);
  if (!done && before == 0) clear_message();
  view().mode = Mode::Rotate;
  return done;
}

// ---------------------------------------------------------------- part at the cursor
int NestPartCommand(int id, float x, float y) {
  if (!ord_is_order()) return 0;
  // A waiting part at the cursor is taken first; only without one is a placed part looked for, and
  // a group placement then gives 0.
  const int w = waiting_part_at(x, y);
  if (!w) {
    int r = 0;
    const int n = ord_pikdn(APP_NEST, x, y, &r);
    if (n < 1 || n > ord_inq_nparts() || ord_inq_locin(n - 1) <= 0) return 0;
    if (id == kCmdPartAttributes) return part_attributes(ord_inq_locin(n - 1));
    return id == kCmdAutoPriority ? 1 : 0;
  }
  const int u = w;
  switch (id) {
    case kCmdPartAttributes: return part_attributes(u);
    case kCmdDeletePart: {
      if (ord_numpa(u - 1) > ord_numups(u - 1)) {
        // Copies of it are placed: it stays.
        std::u16string name;
        dialog_name(u, &name);
        wchar16 msg[256] = {0};
        c_get_mess(100712, 255, msg);
        std::u16string text = name + u":  " + std::u16string(reinterpret_cast<const char16_t*>(msg));
        say_message(100712);
        krn_utl_message_boxS(reinterpret_cast<const wchar16*>(text.c_str()), 5);
        return 0;
      }
      const int before = ord_inq_npart();
      ord_deletePart(u - 1);
      // The delete counts as done only if the number of parts fell by exactly one; otherwise
      // nothing is marked as changed.
      if (ord_inq_npart() != before - 1) return 0;
      touched();
      return 1;
    }
    case kCmdAutoPriority: {
      // The present priority is passed in as the starting value, and any answer but 1 leaves it
      // alone.
      int p = ord_inq_pprior(u - 1);
      if (krn_get_int(100711, &p) != 1) return 0;
      ord_set_pprior(u - 1, p);
      set_order_changed(1);
      return 1;
    }
    default: return 0;
  }
}

// ---------------------------------------------------------------- pave
bool contact_point(float* x, float* y) {
  if (!driven_now() || ord_inq_kont() != 1) return false;
  RealPoint* p = nullptr;
  const int n = ord_getdrv(&p);
  const std::vector<RealPoint> v = owned(p, n);
  const int k = ord_inq_isegd() - 1;
  // The contact segment runs from point k to k + 1, so both must exist in the drive outline.
  if (k < 0 || k + 1 >= int(v.size())) return false;
  // The fraction along the segment is held to 0 to 1, which keeps the point on it: from (0, 0) to
  // (10, 4), 0.25 gives (2.5, 1).
  const float u = std::clamp(ord_get_usegd(), 0.0f, 1.0f);
  const RealPoint a = v[size_t(k)];
  RealPoint b = v[size_t(k + 1)];
  if (b.x == FLARC) b = a;  // an arc: its start point stands for it
  *x = a.x + u * (b.x - a.x);
  *y = a.y + u * (b.y - a.y);
  return true;
}

int NestStartPave(int kind, int group, int priority) {
  const int d = driven_now();
  if (!d) {
    say_message(2385);
    return 0;
  }
  ord_set_kont(0);
  ord_set_nsolid(0);
  // Drops the direction, spacings and preview count of an earlier pave. Below, any kind, priority
  // or group other than 2 is taken as 1.
  g_pave = PaveView{};
  g_pave.kind = kind == 2 ? 2 : 1;
  g_pave.priority = priority == 2 ? 2 : 1;
  g_pave.group = group == 2 ? 2 : 1;
  set_pave_mode(1);
  // A directional pave shows no matrix yet: it waits in PaveDir until kCmdPaveHit gives the
  // direction.
  if (g_pave.kind == 2) {
    view().mode = Mode::PaveDir;
    n_set_kurmod(281);
    set_disp_changed(1);
    return 1;
  }
  view().mode = Mode::Pave;
  n_set_kurmod(37);
  float x = 0, y = 0;
  krn_get_current_context_cursor_loc(&x, &y);
  // The result is not needed: if no matrix can be shown here, pave_follow tries again at the next
  // cursor move.
  show_matrix(x, y);
  set_disp_changed(1);
  return 1;
}

int pave_follow(float x, float y) {
  if (view().mode != Mode::Pave || !driven_now()) return 0;
  return show_matrix(x, y);
}

int nest_pave_command(int id, float x, float y) {
  const int d = driven_now();
  switch (id) {
    case kCmdPaveMatrix:
      if (!d || view().mode != Mode::Pave) return 0;
      return show_matrix(x, y);
    case kCmdPaveHit: {
      if (!d || view().mode != Mode::PaveDir) return 0;
      const float dx = x - ord_xin(d - 1), dy = y - ord_yin(d - 1);
      // A point on the placement's own origin gives no direction and would divide by zero below;
      // the mode stays PaveDir for another try.
      if (std::fabs(dx) < 0.001f && std::fabs(dy) < 0.001f) return 0;
      const float l = std::hypot(dx, dy);
      // The direction is stored as a unit vector: dx 30 and dy 40 have length 50 and give cos_t
      // 0.6 and sin_t 0.8.
      g_pave.cos_t = dx / l;
      g_pave.sin_t = dy / l;
      view().mode = Mode::Pave;
      n_set_kurmod(37);
      show_matrix(x, y);
      return 1;
    }
    case kCmdHitUndo:
    case kCmdUndoPave:
      if (view().mode != Mode::Pave && view().mode != Mode::PaveDir) return 0;
      end_pave_state();
      set_disp_changed(1);
      return 1;
    case kCmdVerticalSpace:
    case kCmdHorizontalSpace:
      // Set first because NestRunValueCommand reads the cursor back from the context to show the
      // matrix again.
      krn_set_current_context_cursor_loc(x, y);
      return NestRunValueCommand(id);
    case kCmdEndPave: {
      if (!d || view().mode != Mode::Pave) return 0;
      const int u = ord_inq_locin(d - 1);
      const int group = u < 1 ? ord_inq_locgin(d - 1) : 0;
      draw_preview(0);
      set_pave_mode(0);
      if ((u < 1 && (group < 1 || group > ord_inq_ngrup())) || g_pave.limit <= 0) {
        // Nothing to lay (no part or group, or no copies are left): the
        // part stays driven.
        end_pave_state();
        return 0;
      }
      // A group placement is laid whole (group mode 1) or broken into its
      // members, each paved on its own (group mode 2).
      float pa = g_pave.along, pc = g_pave.across, s = g_pave.sin_t, c = g_pave.cos_t, st = 0, pcs = 0, e[4];
      // These are copies, since PAVADD takes pointers and g_pave should not change under it. gm is
      // 0 for a single part, 1 for a whole group and 2 for a broken one.
      int cols = g_pave.cols, rows = g_pave.rows, gm = group > 0 ? (g_pave.group == 2 ? 2 : 1) : 0,
          limit = g_pave.limit, mode = 2, straight = 1;
      // Taken before PAVADD so that the new placements can be told from the old: with 12 before
      // and 18 after, NUMSUP gets 12 and 18.
      const int p0 = ord_inq_nparts();
      PAVADD(&pa, &pc, &cols, &rows, &s, &c, &gm, &limit, &mode, &straight, &st, &pcs, &e[0], &e[1], &e[2], &e[3]);
      int g = group, a = p0, b = ord_inq_nparts(), minus = -1;
      NUMSUP(&g, &gm, &a, &b, &minus, pave_copy_counts());
      // The pave's first copy stands where the driven part stood and keeps
      // its booked copies: the driven placement goes.
      ord_set_ndrive(0);
      ord_set_kont(0);
      // Done only after NUMSUP, because removing a placement shortens the list and the range a to
      // b would no longer fit. From here on d must not be used.
      cut_linest(0, d - 1);
      // Cleared after the cut so that no entry outlives the placement just removed.
      packmod::placement_index().clear();
      if (group > 0 && gm == 2) {
        // A broken group goes with its last placement.
        bool used = false;
        // Searches for another placement of the same group; the group is deleted only when none is
        // left.
        for (int i = 0; i < ord_inq_nparts() && !used; ++i)
          used = ord_inq_locin(i) <= 0 && ord_inq_locgin(i) == group;
        if (!used) {
          int gg = group;
          DELGUP(&gg);
        }
      }
      ord_set_indrv(0, 0);
      view().mode = Mode::Idle;
      view().picked = 0;
      g_pave.hspace = g_pave.vspace = 0;
      n_set_kurmod(24);
      NestEndCommand();
      touched();
      return 1;
    }
    default: return 0;
  }
}

int NestRunValueCommand(int id) {
  set_order_changed(1);
  if (id == kCmdRunLength || id == kCmdRunGap) {
    float v = 0;  // offered from 0
    if (krn_get_real(id == kCmdRunLength ? 2234 : 2235, &v) != 1) return 0;
    if (!std::isfinite(v) || v < 0) {
      say_message(9641);
      return 0;
    }
    if (id == kCmdRunLength)
      set_run_length(v);
    else
      set_run_gap(v);
    return 1;
  }
  if (id != kCmdVerticalSpace && id != kCmdHorizontalSpace) return 0;
  if (!driven_now() || (view().mode != Mode::Pave && view().mode != Mode::PaveDir)) return 0;
  float& space = id == kCmdVerticalSpace ? g_pave.vspace : g_pave.hspace;
  // The entry goes into a copy, so a cancelled or non-finite value leaves the spacing as it was.
  float v = space;
  if (krn_get_real(id == kCmdVerticalSpace ? 2232 : 2231, &v) != 1) return 0;
  if (!std::isfinite(v)) {
    say_message(9641);
    return 0;
  }
  // The sign is dropped: an entry of -5 gives a spacing of 5.
  space = std::fabs(v);
  g_pave.previews = 0;  // the matrix is shown again with the new pitches
  // In PaveDir the spacing is only stored; it takes effect when kCmdPaveHit shows the first
  // matrix.
  if (view().mode == Mode::Pave) {
    float x = 0, y = 0;
    krn_get_current_context_cursor_loc(&x, &y);
    show_matrix(x, y);
  }
  return 1;
}

void bind_part_pave_commands() {
  for (int id : {kCmdPartAttributes, kCmdDeletePart, kCmdAutoPriority})
    mbm_add_item_to_table(id, [](int c) {
      float x = 0, y = 0;
      krn_get_current_context_cursor_loc(&x, &y);
      clear_message();
      NestPartCommand(c, x, y);
      return 1;
    });
  for (int id : {kCmdPaveHit, kCmdHitUndo, kCmdPaveMatrix, kCmdEndPave, kCmdUndoPave, kCmdVerticalSpace,
                 kCmdHorizontalSpace})
    mbm_add_item_to_table(id, [](int c) {
      float x = 0, y = 0;
      krn_get_current_context_cursor_loc(&x, &y);
      clear_message();
      // kCmdHitUndo serves two purposes: during a pave it ends the pave through nest_pave_command,
      // otherwise it goes to NestHitCommand.
      if (c == kCmdHitUndo && view().mode != Mode::Pave && view().mode != Mode::PaveDir) {
        // Undo of a vector: the part is held where it is.
        NestHitCommand(c);
        return 1;
      }
      nest_pave_command(c, x, y);
      return 1;
    });
  // Stopping a rotation does not drop the part: it follows the cursor again from the current
  // position. In another mode the command does nothing.
  mbm_add_item_to_table(kCmdStopRotation, [](int) {
    if (view().mode == Mode::Rotate) {
      float x = 0, y = 0;
      krn_get_current_context_cursor_loc(&x, &y);
      start_follow(ord_inq_ndrive(), x, y, view().picked);
    }
    return 1;
  });
}

}  // namespace nestmod
