// The Nest module's controller and module object: entry and exit, the
// drive-values status fields, the hand-drive commands and the session's
// input handlers. The kernels' hooks are filled here with the core's calls.
#include "nestmod.h"
#include "pave_order.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "module_ids.h"
#include "nest_drive.h"
#include "nest_groups.h"
#include "nest_kernel.h"
#include "oto_nest.h"
#include "orddraw.h"
#include "ordflat.h"
#include "ordlife.h"
#include "outlines.h"
#include "viewkit.h"
#include "viewwords.h"

namespace nestmod {
bool automatic();
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kDriveBar = 15;
long g_last_message = 0;

void say(long number) {
  g_last_message = number;
  if (!automatic()) krn_cd_message(0, number);
}

}  // namespace

NestView& view() {
  static NestView v;
  return v;
}

long last_message() { return g_last_message; }
void say_message(long number) { say(number); }
void clear_message() { g_last_message = 0; }

bool automatic() {
  int a = 0, b = 0;
  return otordf(&a, &b) != 0;
}

namespace {

int driven() {
  const int d = ord_inq_ndrive();
  return d >= 1 && d <= ord_inq_nparts() ? d : 0;
}

void changed() {
  set_order_changed(1);
  set_disp_changed(1);
  NestFunctionInit();
  krn_update_screen();
}

// The kernels' calls to the screen and the session.
void fill_hooks() {
  packmod::NestHooks& h = packmod::nest_state().hooks;
  h.active_subfunction = [] { return NestActiveSubfunction(); };
  // Lessons record every move while a part is driven or a pick runs, else
  // only where the clicks happen.
  h.journal_click_mode = [](int mode) { krnJournApiSetMouseMoveClickMode(mode); };
  h.journal_recompute = [](float x, float y) { ord_recompute_journ_mouse_click_mode(x, y); };
  krn_set_journ_click_rule([](float, float) { return ord_inq_ndrive() >= 1 || NestActiveSubfunction() != 0 ? 1 : 0; });
  h.message = [](int level, long number) {
    g_last_message = number;
    if (!automatic()) krn_cd_message(level, number);
  };
  h.draw_part = [](int, int) { set_disp_changed(1); };
  h.udist = [](int pixels) {
    float w = 0;
    G_GET_UDIST(&pixels, &w);
    return w > 0 && std::isfinite(w) ? w : 1.0f;
  };
  h.question = [](int number) {
    const wchar16* t = GetVexoMessage(number);
    return krn_cd_question(t ? t : u"", 1, 1);
  };
  h.redraw_waiting = [](int u, int count, int) {
    draw_waiting_part(u, 1, count);
    set_disp_changed(1);
  };
  h.redraw_placement = [](int) { set_disp_changed(1); };
  h.restore_drive_display = [] { set_disp_changed(1); };
  h.draw_drive = [](int, int) { set_disp_changed(1); };
  h.cursor_to = [](float x, float y) { krn_set_current_context_cursor_loc(x, y); };
  // The pave's count display: the waiting part erased, then drawn with the
  // count the pave would leave.
  packmod::pave::pave_hooks().disnum = [](int u, int count, int, int, float, float, int draw) {
    draw_waiting_part(u, draw, count);
  };
  packmod::NestServiceHooks& s = packmod::nest_service_hooks();
  s.mark_changed = [] { changed(); };
  s.set_cursor_location = [](float x, float y) { krn_set_current_context_cursor_loc(x, y); };
  s.reread_order = [](const std::u16string& name) {
    std::u16string n = name;
    n.resize(std::max<size_t>(n.size(), 65), u'\0');
    return reorder(reinterpret_cast<wchar16*>(n.data()), 1, APP_NEST) == 0 && ord_is_order();
  };
}

// The part's box centre in its own coordinates, turned and mirrored as the
// placement is: the cursor holds the part by its middle.
void part_centre(int u, float* cx, float* cy) {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  n_getpup_lim(u - 1, 0, &x0, &y0, &x1, &y1, nullptr);
  *cx = (x0 + x1) / 2;
  *cy = (y0 + y1) / 2;
}

void grab_offset_of(int d) {
  const float a = ord_get_angin(d - 1);
  float cx = 0, cy = 0;
  part_centre(ord_inq_locin(d - 1), &cx, &cy);
  if (ord_inq_mirin(d - 1)) cy = -cy;  // a mirrored part is mirrored in its own y
  const float c = std::cos(a), s = std::sin(a);
  view().grab_dx = -(c * cx - s * cy);
  view().grab_dy = -(s * cx + c * cy);
}

void end_drive() {
  drop_handle();
  if (get_pave_mode()) {
    // A pave of the part ends with it.
    drw_clear_temp_geo(kPaveOverlay);
    set_pave_mode(0);
  }
  ord_set_ndrive(0);
  ord_set_kont(0);
  view().mode = Mode::Idle;
  view().picked = 0;
}

}  // namespace

int pick_waiting(int u, float x, float y) {
  if (!ord_is_order() || u < 1 || u > ord_inq_npart()) return 0;
  if (driven()) {
    say(2392);
    return 0;
  }
  const int per_set = std::max(1, ord_inq_nesplt()) * std::max(1, ord_inq_nesheds());
  if (ord_numups(u - 1) < per_set) {
    say(2377);
    return 0;
  }
  // Check first, then consume: the counts never go below zero.
  n_nstdet_export_order(u, x, y, 0, 0);
  int n = ord_inq_nparts();
  ord_set_ndrive(n);
  grab_offset_of(n);
  ord_set_xin(n - 1, x + view().grab_dx, y + view().grab_dy);
  int m = n;
  PAROFS(&m);
  if (m == 0) {
    de_nstdet();
    ord_set_ndrive(0);
    say(2391);
    return 0;
  }
  n_consume_drive();
  view().mode = Mode::Follow;
  view().picked = n;
  changed();
  return 1;
}

int pick_placed(float x, float y) {
  if (!ord_is_order() || driven()) return 0;
  int skip = 0, n = 0, failed = 0;
  SETPAR(&x, &y, &skip, &n, &failed);
  if (failed || n < 1 || !driven()) return 0;
  if (ord_inq_nesheds() > 1) {
    // With several heads the copies in the other strips go with the part:
    // all of them must be found, then they are taken away until it is set.
    int* list = NestGetHeadCopyList();
    int heads = kHeadCopyListSize, ok = 0;
    CHKHED(&n, list, &heads, &ok);
    if (!ok) {
      ord_set_ndrive(0);
      say(11198);
      set_disp_changed(1);
      return 0;
    }
    int k = std::min(heads - 1, kHeadCopyListSize);
    DELHED(&n, list, &k);
    ord_set_ndrive(n);
  }
  view().from_x = ord_xin(n - 1);
  view().from_y = ord_yin(n - 1);
  view().from_a = ord_get_angin(n - 1);
  view().from_m = ord_inq_mirin(n - 1);
  grab_offset_of(n);
  ord_set_xin(n - 1, x + view().grab_dx, y + view().grab_dy);
  view().mode = Mode::Follow;
  view().picked = 0;
  changed();
  return 1;
}

void start_follow(int d, float x, float y, int picked) {
  grab_offset_of(d);
  NestCentreDisplay(x + view().grab_dx, y + view().grab_dy);
  view().mode = Mode::Follow;
  view().picked = picked ? d : 0;
}

void hold_driven() {
  if (driven()) view().mode = Mode::Contact;
}

int NestFloatMove(float x, float y) {
  const int d = driven();
  if (!d || view().mode != Mode::Follow) return 0;
  ord_set_kont(0);
  NestMoveDisplay(x + view().grab_dx, y + view().grab_dy);
  return 1;
}

void NestCentreDisplay(float x, float y) {
  const int d = driven();
  if (d) ord_set_xin(d - 1, x, y);
}

void NestMoveDisplay(float x, float y) {
  if (!driven()) return;
  NestCentreDisplay(x, y);
  set_disp_changed(1);
  krn_update_screen();
}

namespace {

// Turns the driven part about its middle to angle a (mirror m), keeping the
// middle where it is; the drive outline follows the new pose.
int set_pose(float a, int m) {
  const int d = driven();
  if (!d) return 0;
  const float mx = ord_xin(d - 1) - view().grab_dx, my = ord_yin(d - 1) - view().grab_dy;
  const float old_a = ord_get_angin(d - 1);
  const int old_m = ord_inq_mirin(d - 1);
  ord_set_angin(d - 1, a);
  ord_set_mirin(d - 1, m);
  grab_offset_of(d);
  ord_set_xin(d - 1, mx + view().grab_dx, my + view().grab_dy);
  int n = d;
  PAROFS(&n);
  if (n == 0) {  // no drive outline at the new pose: back to the old one
    ord_set_angin(d - 1, old_a);
    ord_set_mirin(d - 1, old_m);
    grab_offset_of(d);
    ord_set_xin(d - 1, mx + view().grab_dx, my + view().grab_dy);
    int k = d;
    PAROFS(&k);
    ord_set_ndrive(d);
    return 0;
  }
  ord_set_kont(0);
  if (view().mode != Mode::Idle) view().mode = Mode::Follow;
  changed();
  return 1;
}

float wrap(float a) {
  while (a > kPi) a -= 2 * kPi;
  while (a <= -kPi) a += 2 * kPi;
  return a;
}

}  // namespace

int turn_quarter() { return turn_by(kPi / 2); }

int NestStoreTurn() {
  int d = ord_inq_ndrive();
  if (d < 0 && -d <= ord_inq_nparts()) ord_set_ndrive(d = -d);  // a suspended drive goes on
  if (!driven()) return 0;
  float a = ord_get_angin(d - 1);
  if (!std::isfinite(a)) return 0;
  a = std::fmod(a, 2 * kPi);
  if (a >= kPi) a -= 2 * kPi;
  if (a < -kPi) a += 2 * kPi;
  ord_set_angin(d - 1, a);
  return 1;
}

int NestAngleCommand(int id) {
  const int d = driven();
  if (!d) return 0;
  float t = 0;
  switch (id) {
    case kCmdEnterAngle: {
      float deg = 0;  // offered from 0
      if (krn_get_real(52, &deg) != 1 || !std::isfinite(deg)) return 0;
      t = deg * kPi / 180;
      break;
    }
    case kCmdAngleCw: t = -kPi / 2; break;
    case kCmdAngleCcw: t = kPi / 2; break;
    case kCmdAngle180: t = kPi; break;
    default: return 0;
  }
  const float now = ord_get_angin(d - 1);
  const int u = ord_inq_locin(d - 1);
  int mirror = ord_inq_mirin(d - 1);
  if (ord_inq_igrain() > 1 || (u >= 1 && ord_inq_pgrain(u - 1) > 1)) {
    // The grain takes the angle it allows nearest to the one asked, and may
    // ask for the part mirrored.
    int flip = 0, ok = 0;
    float snapped = now + t;
    packmod::n_grain_check(now + t, mirror, &flip, &ok, &snapped);
    if (!ok) {
      say(2400);
      return 0;
    }
    t = snapped - now;
    if (flip) mirror = 1 - mirror;
  }
  if (!set_pose(wrap(now + t), mirror)) return 0;
  NestStoreTurn();
  set_disp_changed(1);
  return 1;
}

int turn_by(float t) {
  const int d = driven();
  if (!d || !std::isfinite(t)) return 0;
  const float want = wrap(ord_get_angin(d - 1) + t);
  int flip = 0, ok = 0;
  float snapped = want;
  packmod::n_grain_check(want, ord_inq_mirin(d - 1), &flip, &ok, &snapped);
  if (!ok) {
    say(2400);
    return 0;
  }
  return set_pose(want, flip ? 1 - ord_inq_mirin(d - 1) : ord_inq_mirin(d - 1));
}

int mirror_driven() {
  const int d = driven();
  if (!d) return 0;
  const int u = ord_inq_locin(d - 1);
  const int og = ord_inq_igrain(), pg = u >= 1 ? ord_inq_pgrain(u - 1) : 0;
  auto refused = [](int g) { return g >= 0 && g < 8 && packmod::kManualMirrorRefused[g]; };
  if (refused(og) || refused(pg)) {
    say(2400);
    return 0;
  }
  if (!set_pose(ord_get_angin(d - 1), 1 - ord_inq_mirin(d - 1))) return 0;
  NestStoreTurn();
  return 1;
}

int run_to(float x, float y) {
  const int d = driven();
  if (!d) return 0;
  // Towards the cursor from the part's middle.
  const float mx = ord_xin(d - 1) - view().grab_dx, my = ord_yin(d - 1) - view().grab_dy;
  float tx = ord_xin(d - 1) + (x - mx), ty = ord_yin(d - 1) + (y - my);
  int mode = 0, moved = 0;
  float L = 0, G = 0;
  RUN(&tx, &ty, &mode, &L, &G, &moved);
  if (!moved) return 0;
  view().mode = Mode::Contact;
  changed();
  return 1;
}

int NestSetDown() {
  const int d = driven();
  if (!d) return 0;
  if (ord_inq_nesheds() > 1) {
    // The copies in the other strips must be clear as well.
    int failed = 0;
    n_head_check(&failed, NestGetHeadCopyList());
    if (failed) {
      if (g_last_message == 0) say(2371);
      return 0;
    }
  }
  int mode = 0, result = 0, report = 1;
  SETDRV(&mode, &result, &report);
  if (result <= 0) {
    if (g_last_message == 0) say(2371);
    return 0;
  }
  if (ord_inq_nesheds() > 1) {
    int unused = 0;
    ADDHED(&unused);
  }
  end_drive();
  changed();
  return 1;
}

int NestAbandonDrive() {
  if (!driven()) return 0;
  BAKDRV();
  end_drive();
  changed();
  return 1;
}

int NestCancelDrive() {
  if (!put_driven_back()) return 0;
  end_drive();
  changed();
  return 1;
}

bool put_driven_back() {
  const int d = driven();
  if (!d) return false;
  if (view().picked) {
    BAKDRV();
  } else {
    ord_set_xin(d - 1, view().from_x, view().from_y);
    ord_set_angin(d - 1, view().from_a);
    ord_set_mirin(d - 1, view().from_m);
    // Its copies in the other head strips were taken away when it was
    // picked: they come back with it.
    if (ord_inq_nesheds() > 1) {
      int unused = 0;
      ADDHED(&unused);
    }
  }
  return true;
}

int waiting_part_at(float x, float y) {
  for (const WaitingCell& c : waiting_cells())
    if (x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1) return c.part;
  return 0;
}

// ---------------------------------------------------------------- input
// While a directional pave waits for its direction the part stays put.
void NestNoMove(float, float) {}

void NestMouseMove(float x, float y) {
  if (view().mode == Mode::Rotate)
    NestRotateMove(x, y);
  else if (view().mode == Mode::Pave)
    pave_follow(x, y);
  else if (view().mode == Mode::PaveDir)
    NestNoMove(x, y);
  else if (view().mode == Mode::Aim)
    NestVectorMove(x, y);
  else
    NestFloatMove(x, y);
  curs_nest(x, y);
}

void NestMouseDown(float x, float y, int button) {
  // The panning middle button during its pan (action state 3) only moves
  // the picture: it neither ends a pave nor picks.
  if (button == 4 && act_get_cur_action_state() == 3 && get_pref() == 0) return;
  g_last_message = 0;
  note_click(x, y, button);
  const Mode m = view().mode;
  if (m == Mode::Aim) {
    // The vector waits for its target: the left button hits, the middle
    // button drops the vector, the right button opens the menu.
    krn_set_current_context_cursor_loc(x, y);
    if (button == 3) {
      curs_nest(x, y);
      NestPopup(x, y);
    } else if (button == 1 || button == 2) {
      NestHitCommand(button);
    }
    return;
  }
  if (m == Mode::Rotate || m == Mode::Pave || m == Mode::PaveDir) {
    // Rotation and pave take their clicks: the left button sets the part /
    // shows the matrix / gives the direction, the middle button ends the
    // pave, the right button opens the menu of the mode.
    krn_set_current_context_cursor_loc(x, y);
    if (button == 3) {
      curs_nest(x, y);
      NestPopup(x, y);
    } else if (m == Mode::Rotate && button == 1) {
      view().mode = Mode::Contact;
      if (!NestSetDown()) view().mode = Mode::Rotate;
    } else if (m == Mode::PaveDir) {
      nest_pave_command(button == 1 ? kCmdPaveHit : kCmdHitUndo, x, y);
    } else if (m == Mode::Pave) {
      nest_pave_command(button == 1 ? kCmdPaveMatrix : kCmdEndPave, x, y);
    }
    return;
  }
  if (button == 3) {
    // With a part driven the right button gives it back; otherwise it opens
    // the menu of the cursor mode.
    if (ord_inq_ndrive() != 0) {
      NestAbandonDrive();
    } else {
      NestPopup(x, y);
    }
    return;
  }
  if (button != 1) return;
  if (driven()) {
    NestSetDown();
    return;
  }
  const int u = waiting_part_at(x, y);
  if (u) pick_waiting(u, x, y);
  else pick_placed(x, y);
}

void NestKey(float x, float y, int key) {
  g_last_message = 0;
  // Digits and every key during an automatic nesting wait for checkKey;
  // the module's letters follow the key table.
  if (nest_key_taken(x, y, key)) return;
  switch (key) {
    case 't': case 'T': turn_quarter(); break;
    case 'm': case 'M': mirror_driven(); break;
    case 'h': case 'H':
      // First press: the part stops and a vector from it aims at the
      // cursor; the next press runs it along the vector.
      krn_set_current_context_cursor_loc(x, y);
      if (view().mode == Mode::Aim)
        NestHitCommand(kCmdHit);
      else if (driven())
        NestStartVector();
      break;
    case 'l': case 'L': NestSetDown(); break;
    case 's': case 'S':
    case 'w': case 'W':
    case 'c': case 'C':
      // Slide, swing and copy at the cursor, as their menu commands.
      krn_set_current_context_cursor_loc(x, y);
      nest_command(key == 's' || key == 'S' ? kCmdSlide : key == 'w' || key == 'W' ? kCmdSwing : kCmdCopy);
      break;
    case 27: NestCancelDrive(); break;
    default: break;
  }
}

// ---------------------------------------------------------------- status
void NestFunctionInit() {
  if (ord_is_order() && ord_inq_kodfrm() != 0 && ord_inq_nesheds() > 1) {
    // A plate given by its outline is nested with one head.
    ord_set_nesheds(1);
    ord_set_xynshead(0, 0);
  }
  if (automatic() || !sessionMgr::GetDialogBarById(kDriveBar)) return;
  char buf[64];
  auto put = [](int pos, const char* s) {
    std::u16string t(s, s + std::strlen(s));
    gui_bar_ex_set_static_text(kDriveBar, pos, reinterpret_cast<const wchar16*>(t.c_str()));
  };
  // Each field follows its button (Offset, Margin, Plates, Heads): the part
  // distance and the plate margin (marked when below their references),
  // the plates to nest and the heads.
  auto distance = [&](int pos, float d, float reference) {
    if (d <= 0.02f) std::snprintf(buf, sizeof buf, "0.0");
    else std::snprintf(buf, sizeof buf, "%.2f", double(d));
    put(pos, buf);
    gui_bar_ex_change_static_bk(kDriveBar, pos, distance_background(d, reference));
  };
  distance(0, ord_get_offdrv(), ord_get_offplm());
  distance(1, ord_get_offplt(), ord_get_ploff());
  std::snprintf(buf, sizeof buf, "%4d", std::max(1, ord_inq_nesplt()));
  put(2, buf);
  std::snprintf(buf, sizeof buf, "%4d", std::max(1, ord_inq_nesheds()));
  put(3, buf);
}

// ---------------------------------------------------------------- entry and exit
// Message: the order has no plate to nest on.
constexpr int kNoPlateFrame = 2394;
// Message: there is no order.
constexpr int kNoOrder = 99606;

int app_nest() {
  fill_hooks();
  view() = NestView{};
  if (!ord_is_order()) {
    // Take the name before anything frees the order, then read it.
    wchar16 name[65] = {0};
    krn_get_current_order_name(name);
    if (name[0]) krn_reorder(name, 1, APP_NEST);
  }
  // A refusal that sends the user back to the Order module is shown in a
  // box: a status-line text would be overwritten by the next module at once.
  if (!ord_is_order()) {
    if (!automatic()) krn_cd_message(1, kNoOrder);
    return APP_ORDER;
  }
  // An order whose plate has an outline but whose nesting frame was never
  // built gets it now.
  if (ord_inq_nplt() < 3 && ord_get_nopl() > 3 && ord_inq_kodfrm() >= 0) ord_addplt(ord_get_ploff(), APP_ORDER);
  if (ord_inq_nplt() < 3) {
    g_last_message = kNoPlateFrame;
    if (!automatic()) krn_cd_message(1, kNoPlateFrame);
    return APP_ORDER;
  }
  // A drive left from before (also a suspended one) ends; its placement
  // stays where it is.
  if (ord_inq_ndrive() != 0) {
    ord_set_ndrive(0);
    ord_set_kont(0);
  }
  view().entered = 1;
  NestBindCommands();
  bind_file_commands();
  bind_group_commands();
  bind_part_pave_commands();
  bind_all_file_commands();
  bind_group_commands2();
  bind_module_commands();
  if (automatic()) {
    // A batch order run of the automatic-order module: the waiting parts
    // are nested automatically and the order is written at once.
    wchar16 text[64] = {0};
    int w[6] = {0};
    if (autoinf(text, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5]) != 0) {
      NestAutoNest();
      int next = APP_AUTORD;
      NestExit(&next);
    }
    return 0;
  }
  clear_gui_buttons();
  if (!NestCreateBars()) std::fprintf(stderr, "Nest: a bar could not be made\n");
  // The wheel zooms the view (the core's).
  gui_start_dialog(u"Nest", APP_NEST, NestMouseMove, NestMouseDown, nullptr, NestDoubleClick, NestKey,
                   [](float x, float y, int delta) { ViewMouseWheel(x, y, delta); });
  // The drive-values bar is made anew on every visit, like the other bars:
  // it then stands in the same place each time, and a bar of the same
  // number that another module made is not taken for it.
  {
    if (gui_exec_group(u"Drive values", 1, kDriveBar, "5077", 0, 0, 0, 0) == 0)
      std::fprintf(stderr, "Nest: the drive-values bar could not be made\n");
    // Each value's button names its field.
    const int buttons[4] = {kCmdOffset, kCmdMargin, kCmdPlates, kCmdHeads};
    for (int pos = 0; pos < 4; ++pos) {
      gui_bar_add_button(kDriveBar, buttons[pos]);
      gui_bar_ex_add_static(kDriveBar, pos, 8, 0);  // 8 characters: a value like "1500.00"
    }
  }
  NestFunctionInit();
  // A semi-automatic batch stop: its message (change the nest, then Cut or
  // Autord goes on) stays on the line until the user acts.
  if (get_semi() == 1) {
    say(17491);
    krn_hold_message(GetVexoMessage(semi_stop_message(APP_NEST)));
  }
  set_disp_changed(1);
  return 0;
}

int NestExit(int* next) {
  NestPrepareToExit();
  view().entered = 0;
  // The order is written on leaving, whether or not its changed flag is
  // still up (a finished nest is never left unwritten); a failed write is
  // reported by the writer and the order stays marked changed in memory.
  if (ord_is_order() && ord_inq_npart() > 0) {
    set_order_changed(1);
    if (wrorder(0, APP_NEST) == WRORDER_NOT_WRITTEN)
      set_order_changed(1);
    else
      reset_order_change_count();
  }
  if (!next || *next == 0) return 0;  // the program ends
  krnJournApiSetMouseMoveClickMode(1);
  *next = -1;
  unbind_file_commands();
  if (get_semi() == 1) {
    *next = APP_CUT;
    return 1;
  }
  return automatic() ? 1 : 0;
}

// ---------------------------------------------------------------- arrangement
int NestArrangeScreen() {
  // Without an order, or with a plate that cannot be nested, nothing is shown.
  if (!ord_is_order() || ord_inq_kodfrm() < 0 || ord_inq_nplt() == 0) {
    if (!automatic()) cg_erase_wind(13);
    return -1;
  }
  // The reference part distance is at least 0.02.
  if (ord_get_offplm() <= 0.02f) ord_set_offplm(0.02f);
  set_display_order(1);
  if (!automatic()) {
    float box[4] = {0, 0, 0, 0};
    NestRedrawNest();
    if (cg_group_box(0, box)) cg_align(box, 0.05f);
  }
  return 0;
}

// The whole nest fitted to the window.
void NestFullScreen() {
  float box[4] = {0, 0, 0, 0};
  NestRedrawNest();
  if (cg_group_box(0, box)) cg_align(box, 0.05f);
}

// F2: an order with parts and a plate is written as it stands.
int NestSaveWork() {
  if (!ord_is_order() || ord_inq_npart() <= 0 || ord_inq_nplt() <= 0) return 0;
  set_order_changed(1);
  return wrorder(0, APP_NEST) != WRORDER_NOT_WRITTEN ? 1 : 0;
}

// ---------------------------------------------------------------- module object
namespace {

class NestModule : public AppModule {
 public:
  int appEnter(int) override { return app_nest(); }
  void appArrange() override { NestArrangeScreen(); }
  void fullScreen() override { NestFullScreen(); }
  void appFunctionInit(int) override { NestFunctionInit(); }
  int appExit(int* next) override {
    save_screen(-1);
    return NestExit(next);
  }
  void appRefresh() override { NestRedrawNest(); }
  int appFunction(void* a, void* b) override {
    return F_NEST_DRODRV(static_cast<int*>(a), static_cast<int*>(b));
  }
  int checkKey() override { return check_key_nest(); }
  guiAction* act_add_action(guiTask* task, const char* name, int kind, long prompt, int a, int b, int c,
                            int d) override {
    return NestAddAction(task, name, kind, prompt, a, b, c, d);
  }
  guiAction* coreAction(guiTask* task, const char* name, int kind, long prompt, int a, int b, int c, int d) {
    return AppModule::act_add_action(task, name, kind, prompt, a, b, c, d);
  }
  void setRC() override { set_RC("packmod"); }
  const char* getRC() override { return "packmod"; }
  void getAppBars(int ids[], int* count) override {
    static const int bars[] = {kBarFile, kBarModify, kBarOrder, kBarNest, kBarDrive};
    if (ids) std::copy(std::begin(bars), std::end(bars), ids);
    if (count) *count = 5;
  }
  void appDlgs() override {}
  int saveWork() override { return NestSaveWork(); }
};

NestModule& module() {
  static NestModule m;
  return m;
}

const bool g_registered = [] {
  krn_add_app_cb(APP_NEST, [] { changeCurApp(&module()); });
  return true;
}();

}  // namespace

// The module's own pick action (the gather, kind 25); the core makes the
// others.
guiAction* NestAddAction(guiTask* task, const char* name, int kind, long prompt, int a, int b, int c, int d) {
  if (kind == kGatherActionKind) return make_gather_action(task, name, prompt);
  return module().coreAction(task, name, kind, prompt, a, b, c, d);
}

void register_nest_module() {
  (void)g_registered;
  krn_add_app_cb(APP_NEST, [] { changeCurApp(&module()); });
}

}  // namespace nestmod

extern "C" void Nest(void) { nestmod::register_nest_module(); }
