// Part names on the printout: their first placement (n_namsee), their
// drawing (prpnam, n_dronam), and the commands that move, turn, size,
// mirror and clear them.
#include "partnames.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "hardcopymod.h"
#include "ordflat.h"
#include "ordpick.h"
#include "outlines.h"
#include "planekit.h"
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

// The entries of the arrays that start with h: one per placement (no more
// than the module's block holds when they are its arrays).
int entries_of(const float* h) {
  if (!ord_is_order()) return 0;
  const NameBlock* b = name_block();
  const int n = std::max(ord_inq_nparts(), 0);
  return b && b->data && h == b->array(0) ? std::min(b->n, n) : n;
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

// A name's text box: about 0.7 of its height per letter, its height high.
float name_width(const std::u16string& s, float h) { return 0.7f * h * float(std::max<size_t>(s.size(), 1)); }

// The placed contours of placement i: the outline first, then its holes.
std::vector<std::vector<RealPoint>> placed_rings(int i) {
  std::vector<std::vector<RealPoint>> rings;
  int total = 0, inner = 0;
  if (n_get_maxns(i, &total, &inner) <= 0) return rings;
  for (int k = 0; k <= std::max(inner, 0); ++k) {
    RealPoint* pts = nullptr;
    const int n = ord_getpin(i, k, &pts);
    if (pts && n >= 3) rings.emplace_back(pts, pts + n);
    utl_free(pts);
    if (k == 0 && rings.empty()) break;
  }
  return rings;
}

// Whether an upright text box centred on (cx, cy) lies in the steel of the
// part: inside its outline, clear of its holes.
bool box_in_steel(const std::vector<std::vector<RealPoint>>& rings, float cx, float cy, float hw, float hh) {
  for (int a = -2; a <= 2; ++a)
    for (int b = -1; b <= 1; ++b) {
      const float x = cx + hw * float(a) / 2, y = cy + hh * float(b);
      if (!geo_inpoly(x, y, rings[0].data(), int(rings[0].size()))) return false;
      for (size_t k = 1; k < rings.size(); ++k)
        if (geo_inpoly(x, y, rings[k].data(), int(rings[k].size()))) return false;
    }
  // A hole smaller than the spacing of the samples: none of its points may
  // lie in the box.
  for (size_t k = 1; k < rings.size(); ++k)
    for (const RealPoint& p : rings[k])
      if (std::fabs(p.x - cx) < hw && std::fabs(p.y - cy) < hh) return false;
  return true;
}

// The first placement of one name: the point of the part's steel nearest
// the middle of its box where the whole text fits, at the height h or, when
// it fits nowhere, a smaller one (down to a quarter); the middle of the box
// at h when even that fails. Answers the height.
float place_in_steel(int i, const std::u16string& text, float h, float* x, float* y) {
  float x0, y0, x1, y1;
  ord_getpin_lim(i, 0, &x0, &y0, &x1, &y1);
  *x = (x0 + x1) / 2, *y = (y0 + y1) / 2;
  const std::vector<std::vector<RealPoint>> rings = placed_rings(i);
  if (rings.empty() || !(x1 > x0) || !(y1 > y0)) return h;
  constexpr int kSteps = 24;
  std::vector<std::pair<float, RealPoint>> spots;
  for (int a = 0; a <= kSteps; ++a)
    for (int b = 0; b <= kSteps; ++b) {
      const float px = x0 + (x1 - x0) * float(a) / kSteps, py = y0 + (y1 - y0) * float(b) / kSteps;
      spots.push_back({std::hypot(px - *x, py - *y), RealPoint{px, py}});
    }
  std::sort(spots.begin(), spots.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
  for (float hh = h; hh >= h / 4; hh *= 0.75f)
    for (const auto& sp : spots)
      if (box_in_steel(rings, sp.second.x, sp.second.y, name_width(text, hh) / 2, hh / 2)) {
        *x = sp.second.x, *y = sp.second.y;
        return hh;
      }
  return h;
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

void names_draw_all() {
  if (count() <= 0 || !arr(0)) return;
  prpnam(1, 0, arr(0), arr(1), arr(2), arr(3));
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

extern "C" {

int n_namsee(int mode, float* h, float* a, float* x, float* y) {
  const int n = prn::entries_of(h);
  if (!h || !a || !x || !y) return 0;
  std::vector<bool> seen(size_t(std::max(ord_inq_npart(), 0)) + 1, false);
  int placed = 0;
  for (int i = 0; i < n; ++i) {
    h[i] = 0;
    a[i] = 0;
    const int part = ord_inq_locin(i);
    if (part <= 0 || part > ord_inq_npart() || seen[size_t(part)]) continue;
    seen[size_t(part)] = true;
    float x0, y0, x1, y1;
    ord_getpin_lim(i, 0, &x0, &y0, &x1, &y1);
    if (x1 < x0 || y1 < y0) continue;
    // A name never outgrows its part.
    float hh = float(prn::marking_height());
    const float size = std::min(x1 - x0, y1 - y0);
    if (size > 0) hh = std::min(hh, size / 3);
    h[i] = prn::place_in_steel(i, prn::placement_name(i), hh, &x[i], &y[i]);
    // Upright on the sheet: a mirrored placement keeps pi - angle.
    a[i] = ord_inq_mirin(i) ? float(prn::kPi) : 0.0f;
    ++placed;
  }
  if (mode == 1) prpnam(1, 0, h, a, x, y);
  return placed;
}

int prpnam(int mode, int, const float* h, const float* a, const float* x, const float* y) {
  if (mode != 1 || !h || !a || !x || !y) return 0;
  const int n = prn::entries_of(h);
  int drawn = 0;
  for (int i = 0; i < n; ++i) {
    if (h[i] <= 0) continue;
    const std::u16string name = prn::placement_name(i);
    if (name.empty()) continue;
    n_dronam(1, nullptr, nullptr, reinterpret_cast<const wchar16*>(name.c_str()), h[i], a[i], x[i], y[i],
             ord_inq_mirin(i));
    ++drawn;
  }
  return drawn;
}

void n_dronam(int mode, int*, int*, const wchar16* name, float h, float a, float x, float y, int mirror) {
  if (mode != 1) {
    // The display list is drawn anew: a name leaves it by not being drawn.
    set_disp_changed(1);
    return;
  }
  const int col = inq_color_indx();
  set_color_ind(prn::kNameColor);
  prn::draw_name(name ? std::u16string(reinterpret_cast<const char16_t*>(name)) : std::u16string(), x, y, h,
                 prn::screen_angle(a, mirror != 0));
  set_color_ind(col);
}

}  // extern "C"
