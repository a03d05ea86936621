// The input handlers of the geometry design module: mouse buttons with the
// middle-button pan that resumes the view command it interrupted, the keys
// and the right-button context menu.
#include <cstdio>
#include <string>
#include <vector>

#include "basekit.h"
#include "drawkit.h"
#include "corekit.h"
#include "drawmod.h"
#include "drawmod_internal.h"
#include "viewkit.h"

namespace {

// View state noted by the middle-button press for its release to resume; -100 means nothing was
// noted. A press of any button resets it first, so an old state does not carry over into a new
// pan.
int g_pending_view_state = -100;
// Id of the pick item ticked when the context menu last listed the pick items; 0 if none was
// ticked or they were dimmed.
int g_checked_pick_item = 0;
float g_bevel_cached_real = -1.0f;

// P of the handlers: a pan runs and the middle button pans.
bool pan_state(int s) { return s == 3 && get_pref() == 0; }

void run_part_option(int command, float x, float y) { opt_char(command, x, y); }

// Appends the value after four spaces with two decimals, so "Angle" and 45 give "Angle    45.00".
// The number is formatted in a narrow buffer and widened character by character, because snprintf
// does not write UTF-16.
std::u16string with_value(std::u16string t, double v) {
  char b[48];
  std::snprintf(b, sizeof b, "    %3.2f", v);
  for (const char* p = b; *p; ++p) t.push_back(char16_t(*p));
  return t;
}

}  // namespace

namespace drawmod {

// Reduces the running view command or drawing action to one state number for the handlers. The
// view command is asked first, so a pan started in the middle of a polygon answers 3, not 13.
// Without a view command, 0 means no action and 8 any action not listed.
int action_state() {
  switch (act_get_view_command()) {
    case 602: return 1;
    case 605: return 3;
    default: break;
  }
  switch (act_get_cur_action_state()) {
    case -1: return 0;
    case KRN_ACT_POLYGON: return 13;
    case KRN_ACT_RUBBER_LINE: return 10;
    default: return 8;
  }
}

int pending_view_state() { return g_pending_view_state; }
void set_pending_view_state(int s) { g_pending_view_state = s; }
int checked_pick_item() { return g_checked_pick_item; }
float bevel_cached_real() { return g_bevel_cached_real; }
void set_bevel_cached_real(float v) { g_bevel_cached_real = v; }

// Maps a noted view state to the command that restarts it, or 0 for nothing to restart. State 1
// gives 602 again; a negative state, such as -100, gives 605; state 3 gives 0.
int resume_command(int state) {
  switch (state) {
    case 1: return 602;
    case 5: return 608;
    case 6: return 607;
    case 7: return 609;
    default: return state < 0 ? 605 : 0;
  }
}

// Looks for the text in the message table first, then in the tooltip, then takes the fallback. Of
// a tooltip with a line break only the part after the first break is used: "Trim\nTrim here" gives
// "Trim here".
std::u16string item_text(int id, const char16_t* fallback) {
  const wchar16* m = GetVexoMessage(id);
  if (m && *m) return m;
  wchar16 buf[256] = {0};
  if (krn_get_app_tooltip(id, buf) > 0) {
    std::u16string s = buf;
    const size_t nl = s.find(u'\n');
    return nl == std::u16string::npos ? s : s.substr(nl + 1);
  }
  return fallback;
}

}  // namespace drawmod

extern "C" {

void geometry_mouse_down(float x, float y, int button) {
  const int context = krn_get_current_context_id();
  setNC_fl(0);
  // State and pan flag are read before anything below can start a view command, so they describe
  // what the press interrupts.
  int s = drawmod::action_state();
  const bool p = pan_state(s);
  reset_wheel_coord(&x, &y);
  g_pending_view_state = -100;
  if (button == 4) {
    if (!p) {
      if (!RotateMidCB(x, y)) trim_at_point(x, y);
      return;
    }
    // During such a pan button 4 acts as button 2; the release handler makes the same change, so
    // press and release stay a pair.
    button = 2;
  } else if (button == 3) {
    if (p) return;
    krn_set_current_context_cursor_loc(x, y);
    int sx = 0, sy = 0;
    cg_scrnxyf(x, y, &sx, &sy);
    set_cursis(sx, sy);
    set_red_button(3);
    geometry_context_menu(x, y);
    return;
  } else if (button == 1) {
    // With no action running the left press is dropped here; the pick is then made by the release,
    // which handles state 0 before it looks at the pressed flag.
    if (!(s > 0 && s < 20)) return;
  } else if (button != 2) {
    return;
  }
  // Only presses that get this far set the flag; in a state above 0 the release is ignored without
  // it.
  set_pressed(1);
  if (button == 1 && !p) {
    // A rubber line takes a point at the press as well as at the release, so one drag can give
    // both ends.
    if (s == 10) cd_mouse_up(x, y, context, 2);
    if (s == 16) processRubberSpline(x, y);
  }
  if (button == 2) {
    if (s == 2 || s == 3) {
      if (p) g_pending_view_state = s;
    } else {
      // Only view states are noted. A drawing action such as 8 or 13 leaves -100, and the release
      // then answers with 605.
      if (s >= 1 && s <= 7) g_pending_view_state = s;
      krn_set_current_context_cursor_loc(x, y);
      view_init_actions(605);
      s = 3;
    }
  }
  ViewMouseDown(x, y, button);
}

void geometry_mouse_up(float x, float y, int button) {
  const int context = krn_get_current_context_id();
  const int s = drawmod::action_state();
  const bool p = pan_state(s);
  if (button == 4) {
    if (!p) return;
    button = 2;
  }
  if (button == 1 && (s == 0 || s == 14 || s == 15 || s >= 20)) {
    cd_mouse_up(x, y, context, 2);
    return;
  }
  if (button != 1 && button != 2) return;
  if (s > 0) {
    // The flag swallows one release and is cleared by it; the next press clears it too.
    if (getNC_fl()) {
      setNC_fl(0);
      return;
    }
    if (!get_pressed()) return;
  }
  set_pressed(0);
  if (button == 1 && !p && s >= 10) {
    // States 10 to 13 take their point here, before the view gets the release; state 8 passes to
    // the view alone.
    if (s >= 10 && s <= 13) cd_mouse_up(x, y, context, 2);
    if (s == 16) {
      exitRubberSpline();
      cd_mouse_up(x, y, context, 2);
    }
  }
  ViewMouseUp(x, y, button);
  // s was read before ViewMouseUp, so the release still counts as the end of a pan even if that
  // call changed the view command.
  if (button == 2 && s == 3) {
    const int resume = drawmod::resume_command(g_pending_view_state);
    // Cleared only after the resume command is worked out: clearing first would turn state 3 into
    // -100 and restart 605 instead of nothing.
    if (g_pending_view_state >= 2 && g_pending_view_state <= 4) g_pending_view_state = -100;
    if (resume) view_init_actions(resume);
  }
}

void geometry_double_click(float, float, int) {}

// Cases that return keep the key from the view; those that break, and unlisted keys, go on to
// ViewMouseChar.
void geometry_key(float x, float y, int key) {
  switch (key) {
    case 1:
      // Does what button 4 does outside a pan, but only with preference 1; otherwise the key is
      // swallowed without effect.
      if (get_pref() == 1) {
        set_disp_changed(1);
        if (!RotateMidCB(x, y)) trim_at_point(x, y);
      }
      return;
    case 26:
      set_disp_changed(1);
      // Runs the command the context menu lists as Undo, so both take the same path.
      gui_exec_msg(9015);
      return;
    case 'E': case 'e': run_part_option(809, x, y); return;
    case 'K': case 'k': run_part_option(704, x, y); return;
    case 'L': case 'l': run_part_option(705, x, y); return;
    case 'M': case 'm': run_part_option(706, x, y); return;
    case 'N': case 'n': run_part_option(707, x, y); return;
    case 'O': case 'o': run_part_option(806, x, y); return;
    case 'R': case 'r': run_part_option(808, x, y); return;
    case 'T': case 't': run_part_option(807, x, y); return;
    case 'U': case 'u': run_part_option(708, x, y); return;
    case 'V': case 'v': geo_char(701); return;
    case 13:
      if (drawkit::finish_points()) return;  // Enter ends a polyline or spline
      break;
    case 1113:
      save_files(0);
      free_display_list();
      // The display list went: the drawing is drawn again at the next refresh.
      set_disp_changed(1);
      break;
    default:
      break;
  }
  ViewMouseChar(x, y, key);
}

void geometry_context_menu(float x, float y) {
  const int context = krn_get_current_context_id();
  int sx = 0, sy = 0;
  cg_scrnxyf(x, y, &sx, &sy);
  const int s = drawmod::action_state();
  // Dims Trim below; only the final else, for states without entries of their own, sets it to 0.
  int dim = 1;
  const int menu = mbm_create_menu();
  if (menu <= 0) return;
  // Flag 1 ticks an item, 2 dims it, 0 leaves it plain.
  auto add = [&](int id, const std::u16string& text, int flags = 0) { mbm_append_item(menu, id, text.c_str(), flags); };
  auto text = [](int id, const char16_t* f) { return drawmod::item_text(id, f); };
  const int pref = get_pref();
  if (s == 13 || s == 14) {
    add(9012, text(9012, u"End Polygon"));
    mbm_append_separator(menu);
    // The End Polygon item again, dimmed as the polygon asks.
    add(9012, text(9012, u"End Polygon"), if_end_poly() ? 2 : 0);
  } else if (s == 15) {
    add(9014, text(9014, u"Edit Spline"), if_end_spline() ? 2 : 0);
    add(9013, text(9013, u"End Spline"), if_end_spline() ? 2 : 0);
    mbm_append_separator(menu);
  } else if (s == 16) {
    add(9014, text(9014, u"Edit Spline"), 2);
    add(9013, text(9013, u"End Spline"));
    mbm_append_separator(menu);
  } else if (s == 20) {
    float angle = 0, size = 0;
    int mirror = 0;
    const int fun = gui_get_current_fun_id();
    if (fun == 383 || fun == 2207) getTxtPrmsUnits(&angle, &size, &mirror);
    if (fun == 909 || fun == 910) getSymbolPrmsUnits(&angle, &size, &mirror);
    add(9044, text(9044, u"Locate"));
    add(9017, text(99072 + pref, u"Rotate"));
    add(9018, with_value(text(9018, u"Angle"), angle));
    add(9019, with_value(text(9019, u"Size"), size));
    if (fun == 910) add(9020, text(9020, u"Mirror"), mirror ? 1 : 0);
    mbm_append_separator(menu);
  } else if (s == 22) {
    add(9044, text(9044, u"Locate"));
    add(9021, text(99074 + pref, u"Stop Rotation"));
    mbm_append_separator(menu);
  } else {
    dim = 0;
  }
  // The preference changes only the wording: preference 1 takes text 99111, while the command
  // stays 9016.
  add(9016, text(99110 + pref, u"Trim"), dim ? 2 : 0);
  add(9015, text(99112, u"Undo"));
  add(9048, text(9048, u"Undo to Redo"));
  mbm_append_separator(menu);
  const bool sw = get_sw_mode() != 0;
  if (gui_get_current_fun_id() != 901) {
    std::vector<int> picks{2301};
    // In switch mode just 2301 is offered, unless function 1114 runs; function 901 gets no pick
    // items at all.
    if (!sw || gui_get_current_fun_id() == 1114)
      for (int id = 2302; id <= 2311; ++id) picks.push_back(id);
    g_checked_pick_item = 0;
    const bool dimmed = if_dim_point() != 0;
    for (int id : picks) {
      int flags = 0;
      // Dimming wins over the tick, so while the picks are dimmed the current context is not
      // marked and the noted item stays 0.
      if (dimmed)
        flags = 2;
      else if (id == context)
        flags = 1;
      if (flags == 1) g_checked_pick_item = id;
      // The last six go under "More" (shown flat, after a separator).
      if (id == 2306) mbm_append_separator(menu);
      add(id, text(id, u"Pick"), flags);
    }
    mbm_append_separator(menu);
  }
  if (!sw) {
    const int view_dim = s >= 1 && s <= 7 ? 2 : 0;
    // 652 stays selectable while a view command runs; the other four are dimmed in states 1 to 7.
    for (int id : {652, 651, 655, 656, 654}) add(id, text(id, u"View"), id == 652 ? 0 : view_dim);
    mbm_append_separator(menu);
    const int verify_dim = (s >= 1 && s <= 7) || s == 21 ? 2 : 0;
    for (int id = 7002; id <= 7006; ++id) add(id, text(id, u"Verify"), verify_dim);
  }
  if (get_move_flag())
    mbm_show_menu_u(menu, 1, sx, sy);
  else
    mbm_show_menu(menu, 1, sx, sy);
}

}  // extern "C"
