// Part names on the printout: their first placement, their drawing, and
// the commands that move, turn, size, mirror and clear them.
#include "partnames.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "hardcopymod.h"
#include "ordflat.h"
#include "ordpick.h"
#include "outlines.h"
#include "prefkit.h"
#include "viewkit.h"

namespace prn {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kNameColor = 10;

NameEdit& edit() {
  static NameEdit e;
  return e;
}
// Values before the pick, for Undo.
NameEdit& before() {
  static NameEdit e;
  return e;
}
bool g_first_use = true;
double g_last_height = 0;
// What the next click does.
enum class Mode { None, Modify, Rotate, ClearOne, ClearSame };
Mode g_mode = Mode::None;
// Display group of the name on the move (0 none).
int g_moving_group = 0;

float* arr(int k) {
  const NameBlock* b = name_block();
  return b ? b->array(k) : nullptr;
}
int count() {
  const NameBlock* b = name_block();
  if (!b || !ord_is_order()) return 0;
  return std::min(b->n, ord_inq_nparts());
}

double marking_height() {
  float h = get_UserRealValue(25, nullptr);
  return h > 0 ? h : 10.0;
}

// A name drawn centred on its point and turned about it by angle; answers
// its display group.
int draw_name(const std::u16string& s, float x, float y, float h, double angle) {
  if (s.empty() || h <= 0) return 0;
  int g = cg_begin_group();
  cg_draw_text_centred(x, y, h, reinterpret_cast<const wchar16*>(s.c_str()));
  cg_end_group();
  if (angle != 0) cg_turn_group(g, x, y, float(angle));
  return g;
}

void clear_moving() {
  if (g_moving_group) cg_delete_group(g_moving_group);
  g_moving_group = 0;
}

// The name on the move as a temporary text at its position (mode 0:
// following the cursor, 2: turning towards it; both draw the same).
void name_temp_text(int) {
  clear_moving();
  const NameEdit& e = edit();
  if (!e.picked) return;
  int col = inq_color_indx();
  set_color_ind(kNameColor);
  g_moving_group = cg_begin_group();
  cg_draw_text_centred(e.x, e.y, float(e.height),
                       reinterpret_cast<const wchar16*>(placement_name(e.part).c_str()));
  drw_mark_point(e.x, e.y);
  cg_end_group();
  double a = screen_angle(e.angle, e.mirror);
  if (a != 0) cg_turn_group(g_moving_group, e.x, e.y, float(a));
  set_color_ind(col);
  if (krn::ScreenHost* h = krn::screen_host()) h->repaintView();
}
void draw_moving() { name_temp_text(g_mode == Mode::Rotate ? 2 : 0); }

void redraw() {
  set_disp_changed(1);
  krn_refresh_current_view();
}

// The cut placement (from 0) of a unique part under the point; -1 none.
int pick_placement(float x, float y) {
  int number = 0;
  ord_pikdn(APP_PRINT, x, y, &number);
  if (number <= 0 || number > count()) return -1;
  int i = number - 1;
  // A group placement has no part name of its own.
  if (ord_inq_locin(i) <= 0) return -1;
  return i;
}

bool name_pick_part(float x, float y) {
  int i = pick_placement(x, y);
  if (i < 0) return false;
  NameEdit& e = edit();
  e.part = i;
  e.mirror = ord_inq_mirin(i) != 0;
  e.height = arr(0)[i];
  e.angle = arr(1)[i];
  e.x = arr(2)[i];
  e.y = arr(3)[i];
  before() = e;
  if (e.height > 0) {
    // The name leaves the plate while it moves.
    arr(0)[i] = 0;
    redraw();
  } else {
    e.x = x;
    e.y = y;
    if (g_first_use) {
      e.height = marking_height();
      g_first_use = false;
    } else {
      e.height = g_last_height > 0 ? g_last_height : marking_height();
    }
  }
  e.picked = true;
  return true;
}

void name_place_done() {
  NameEdit& e = edit();
  if (!e.picked || e.part < 0 || e.part >= count()) return;
  bool pm = ord_inq_mirin(e.part) != 0;
  double a = stored_angle(e.angle, pm, e.mirror);
  arr(0)[e.part] = float(e.height);
  arr(1)[e.part] = float(a);
  arr(2)[e.part] = e.x;
  arr(3)[e.part] = e.y;
  g_last_height = e.height;
  e.picked = false;
  e.part = -1;
  clear_moving();
  redraw();
}

void clear_name(int i) {
  if (i < 0 || i >= count()) return;
  arr(0)[i] = 0;
}

int name_select_handler(guiTask* task) {
  guiAction* a = act_get_action_by_index(task, 0);
  float x = act_get_result_real(a, 0), y = act_get_result_real(a, 1);
  NameEdit& e = edit();
  switch (g_mode) {
    case Mode::Modify:
      if (!e.picked) {
        if (name_pick_part(x, y)) draw_moving();
      } else {
        e.x = x;
        e.y = y;
        name_place_done();
      }
      return 1;
    case Mode::Rotate:
      if (e.picked) {
        e.angle = rotate_angle(e.x, e.y, x, y, e.mirror);
        g_mode = Mode::Modify;
        name_place_done();
      }
      return 1;
    case Mode::ClearOne:
      clear_name(pick_placement(x, y));
      redraw();
      return 1;
    case Mode::ClearSame: {
      int i = pick_placement(x, y);
      if (i >= 0) {
        int part = ord_inq_locin(i);
        for (int j = 0; j < count(); ++j)
          if (ord_inq_locin(j) == part) clear_name(j);
        redraw();
      }
      return 1;
    }
    case Mode::None:
      break;
  }
  return 0;
}

void start_picks(Mode m, long prompt) {
  g_mode = m;
  guiTask* t = act_get_app_task();
  if (!t) return;
  if (t->count() == 0) act_add_action(t, "ANY_POINT", KRN_ACT_POINT, prompt, 2301, 2047, 0, 0);
  act_set_processor_cb(t, name_select_handler);
  doAppStart();
}

}  // namespace

double reduce_angle(double a) {
  if (!std::isfinite(a)) return 0;
  a = std::fmod(a, 2 * kPi);
  if (a > kPi) a -= 2 * kPi;
  if (a < -kPi) a += 2 * kPi;
  return a;
}

double rotate_angle(double cx, double cy, double x, double y, bool mirror) {
  double a;
  if (x == cx) {
    a = y > cy ? kPi / 2 : (y < cy ? -kPi / 2 : 0);
  } else {
    a = std::atan((y - cy) / (x - cx));
    if (x < cx) a += kPi;
  }
  if (mirror) a = kPi - a;
  return reduce_angle(a);
}

double stored_angle(double shown, bool placement_mirror, bool name_mirror) {
  if (placement_mirror != name_mirror) return reduce_angle(kPi - shown);
  return reduce_angle(shown);
}

const NameEdit& name_edit() { return edit(); }

double screen_angle(double angle, bool mirror) { return mirror ? reduce_angle(kPi - angle) : angle; }

double name_display_angle(int i) {
  if (i < 0 || i >= count() || !arr(1)) return 0;
  return screen_angle(arr(1)[i], ord_inq_mirin(i) != 0);
}

void name_rotate_handler(float x, float y) {
  NameEdit& e = edit();
  if (!e.picked || g_mode != Mode::Rotate) return;
  e.angle = rotate_angle(e.x, e.y, x, y, e.mirror);
  name_temp_text(2);
}

std::u16string placement_name(int i) {
  if (!ord_is_order() || i < 0 || i >= ord_inq_nparts()) return {};
  int part = ord_inq_locin(i);
  if (part <= 0 || part > ord_inq_npart()) return {};
  wchar16 buf[80] = {};
  ord_get_detpa(part - 1, buf);
  std::u16string s(reinterpret_cast<const char16_t*>(buf));
  for (char16_t& c : s)
    if (c >= u'a' && c <= u'z') c = char16_t(c - 32);
  return s;
}

void place_names_anew() {
  int n = count();
  float* h = arr(0);
  if (!h) return;
  std::vector<bool> seen(size_t(ord_inq_npart()) + 1, false);
  for (int i = 0; i < n; ++i) {
    h[i] = 0;
    arr(1)[i] = 0;
    int part = ord_inq_locin(i);
    if (part <= 0 || part > ord_inq_npart() || seen[size_t(part)]) continue;
    seen[size_t(part)] = true;
    float x0, y0, x1, y1;
    ord_getpin_lim(i, 0, &x0, &y0, &x1, &y1);
    if (x1 < x0 || y1 < y0) continue;
    float size = std::min(x1 - x0, y1 - y0);
    float hh = float(marking_height());
    // A name never outgrows its part.
    if (size > 0) hh = std::min(hh, size / 3);
    h[i] = hh;
    arr(2)[i] = (x0 + x1) / 2;
    arr(3)[i] = (y0 + y1) / 2;
  }
}

void names_draw_all() {
  int n = count();
  if (n <= 0 || !arr(0)) return;
  int col = inq_color_indx();
  set_color_ind(kNameColor);
  for (int i = 0; i < n; ++i)
    if (arr(0)[i] > 0) draw_name(placement_name(i), arr(2)[i], arr(3)[i], arr(0)[i], name_display_angle(i));
  set_color_ind(col);
  g_moving_group = 0;
  if (edit().picked) draw_moving();
}

void names_reset_state() {
  edit() = NameEdit{};
  g_mode = Mode::None;
  g_moving_group = 0;
}

}  // namespace prn

using prn::edit;

extern "C" {

int prn_name_command(int id) {
  switch (id) {
    case 12018:
      prn::start_picks(prn::Mode::Modify, 99501);
      return 1;
    case 12019:
      prn::start_picks(prn::Mode::ClearOne, 99563);
      return 1;
    case 12020:
      prn::start_picks(prn::Mode::ClearSame, 99563);
      return 1;
    case 12021: {
      // Every part name goes; group placements, which carry none, are
      // passed over.
      for (int i = 0; i < prn::count(); ++i)
        if (ord_inq_locin(i) > 0) prn::clear_name(i);
      prn::redraw();
      return 1;
    }
  }
  return 0;
}

int move_prn_name(int id) {
  prn::NameEdit& e = edit();
  switch (id) {
    case 9017:  // Rotate: the next click turns the name towards it
      if (e.height == 0) e.height = prn::marking_height();
      if (e.picked) {
        prn::start_picks(prn::Mode::Rotate, 99501);
        prn::draw_moving();
      }
      return 1;
    case 9018: {
      float deg = float(e.angle * 57.29577951308232);
      if (krn_get_real(52, &deg)) e.angle = deg * 0.017453292519943295;
      prn::draw_moving();
      return 1;
    }
    case 9019: {
      float h = float(e.height);
      if (krn_get_real(50, &h) && h > 0) e.height = h;
      prn::draw_moving();
      return 1;
    }
    case 9020:
      e.mirror = !e.mirror;
      e.angle = -e.angle;
      prn::draw_moving();
      return 1;
    case 9021:  // Stop Rotation: moving again from where it was turned
      if (e.height == 0) e.height = prn::marking_height();
      prn::start_picks(prn::Mode::Modify, 99501);
      return 1;
  }
  return 0;
}

int UndoNameCB(int) {
  prn::NameEdit& e = edit();
  if (e.picked) {
    // The name goes back where it was before the pick.
    const prn::NameEdit& b = prn::before();
    if (b.part >= 0 && b.part < prn::count() && b.height > 0) {
      prn::arr(0)[b.part] = float(b.height);
      prn::arr(1)[b.part] = float(b.angle);
      prn::arr(2)[b.part] = b.x;
      prn::arr(3)[b.part] = b.y;
    }
    e = prn::NameEdit{};
    prn::clear_moving();
    prn::redraw();
  }
  return 1;
}

}  // extern "C"

// The module's mouse moves carry a picked name along.
void prn_name_follow(float x, float y) {
  prn::NameEdit& e = edit();
  if (e.picked && prn::g_mode == prn::Mode::Rotate) {
    prn::name_rotate_handler(x, y);
    return;
  }
  if (!e.picked || prn::g_mode != prn::Mode::Modify) return;
  e.x = x;
  e.y = y;
  prn::draw_moving();
}

namespace {

// A command's text: its tool tip's prompt, else the fallback.
std::u16string command_text(int id, const char16_t* fallback) {
  wchar16 buf[256] = {};
  if (krn_get_app_tooltip(id, buf) > 0) {
    std::u16string s(reinterpret_cast<const char16_t*>(buf));
    return s.substr(0, s.find(u'\n'));
  }
  return fallback;
}

std::u16string with_value(std::u16string s, double v) {
  char b[40];
  std::snprintf(b, sizeof b, "    %3.2f", v);
  for (const char* p = b; *p; ++p) s.push_back(char16_t(*p));
  return s;
}

}  // namespace

extern "C" void mb3_print_cb(float x, float y) {
  const prn::NameEdit& e = edit();
  int m = mbm_create_menu();
  auto add = [&](int id, const std::u16string& text) {
    mbm_append_item(m, id, reinterpret_cast<const wchar16*>(text.c_str()), 0);
  };
  if (e.picked && prn::g_mode == prn::Mode::Rotate) {
    add(9044, command_text(9044, u"Locate"));
    add(9021, command_text(9021, u"Stop Rotation"));
    mbm_append_separator(m);
  } else if (e.picked) {
    add(9015, command_text(9015, u"Undo"));
    mbm_append_separator(m);
    add(9044, command_text(9044, u"Locate"));
    add(9017, command_text(9017, u"Rotate"));
    add(9018, with_value(command_text(9018, u"Angle"), e.angle * 57.29577951308232));
    double h = get_UserMilim() == 0 ? e.height * 0.039369924 : e.height;
    add(9019, with_value(command_text(9019, u"Size"), h));
    mbm_append_separator(m);
  } else if (act_get_cur_action_state() < 0) {
    add(12019, command_text(12019, u"Clear Part Name"));
    add(12018, command_text(12018, u"Modify Name"));
    mbm_append_separator(m);
  }
  add(609, command_text(609, u"Full Screen"));
  add(602, command_text(602, u"Zoom"));
  int sx = 0, sy = 0;
  cg_scrnxyf(x, y, &sx, &sy);
  mbm_show_menu(m, 1, sx, sy);
}
