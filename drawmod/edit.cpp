// The editing commands: the ten delete commands, the "Modify" group, the two
// stretch commands and trim. Each prepares its picks or asks one value and
// hands the work to one of the store's editing calls (geoedit.h), which make
// one undo step each.
#include <cmath>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "drawmod.h"
#include "drawmod_internal.h"
#include "gapbridge.h"
#include "geoedit.h"
#include "relocate.h"
#include "planekit.h"
#include "prefkit.h"
#include "shapestore.h"
#include "viewkit.h"

namespace {

// Kept in millimetres so that a change of unit between two offsets does not alter it.
float g_remembered_offset = 0;  // millimetres, 0 until the first offset

bool millimetres() { return get_UserMilim() == 1; }
float to_display(float mm) { return millimetres() ? mm : mm * drawmod::kInchPerMm; }
float to_mm(float shown) { return millimetres() ? shown : float(shown * drawmod::kMmPerInch); }

// Starts the picks of a command the standard way: the task emptied, its
// actions added by the caller, the processor set, the picks started.
guiTask* begin_picks(KrnProcessor processor) {
  act_cancel_task();
  guiTask* t = act_get_app_task();
  act_clear_task(t);
  act_set_processor_cb(t, processor);
  return t;
}

// Called last, once the actions are in the task. It returns 1 so that the command functions can
// end with it as their own "handled" result.
int start_picks() {
  if (krn_context_change_flag() == 1) changeContexts();
  doAppStart();
  return 1;
}

guiAction* first_action(guiTask* t) { return act_get_action_by_index(t, 0); }

void redraw() {
  set_disp_changed(1);
  krn_refresh_current_view();
}

// ---------------------------------------------------------------- delete processors

int delete_polygon(guiTask* t) {
  guiAction* a = first_action(t);
  const int mode = act_get_result_int(a, 0);
  float* v = nullptr;
  const int count = act_get_arr_real(a, &v);
  // A polygon needs three corners; fewer delete nothing.
  if (v && count >= 6) {
    std::vector<float> x, y;
    for (int k = 0; k + 1 < count; k += 2) {
      x.push_back(v[k]);
      y.push_back(v[k + 1]);
    }
    // Closes the outline when the last corner is more than 0.01 from the first: three corners
    // become four points. A polygon already closed by the user gets no second copy of its start.
    if (geo_distan(x.front(), y.front(), x.back(), y.back()) > 0.01f) {
      x.push_back(x.front());
      y.push_back(y.front());
    }
    n_delgeo(mode, x.data(), y.data(), int(x.size()));
  }
  resetAppData();
  set_flRubber(0);
  drw_clear_temp_geo(0);
  redraw();
  return 1;
}

int delete_box(guiTask* t) {
  guiAction* a = first_action(t);
  float* v = nullptr;
  const int count = act_get_arr_real(a, &v);
  const int mode = act_get_result_int(a, 0);
  resetAppData();
  if (v && count >= 4) {
    const float x1 = v[0], y1 = v[1], x2 = v[2], y2 = v[3];
    // A box flat in either direction encloses nothing, so nothing is deleted.
    if (std::fabs(x1 - x2) > 0.001f && std::fabs(y1 - y2) > 0.001f) {
      const float x[5] = {x1, x1, x2, x2, x1}, y[5] = {y1, y2, y2, y1, y1};
      n_delgeo(mode, x, y, 5);
    }
  }
  drw_clear_temp_geo(0);
  redraw();
  return 1;
}

int delete_point(guiTask* t) {
  guiAction* a = first_action(t);
  const int item = act_get_result_int(a, 0), found = act_get_result_int(a, 2);
  // Deletes only when the index lies within the store and result 2 says that a point was found;
  // otherwise the click just redraws.
  if (item >= 0 && item < npgeo() && found == 1) n_delent(item, 1);
  redraw();
  return 1;
}

int delete_chain(guiTask* t) {
  guiAction* a = first_action(t);
  const int item = act_get_result_int(a, 0);
  drw_clear_last_mark_point();
  float tol = 0;
  cg_get_udist(12, &tol);
  int chain = -1, n = 0;
  float *x = nullptr, *y = nullptr;
  build_chain(item, &chain, 0, 1, &x, &y, &n, 1);
  // Only the chain's number is wanted here, so the coordinate arrays are given back at once.
  utl_free(x);
  utl_free(y);
  // The chain made of several items joins the step that made it: one undo
  // brings the items back.
  if (chain >= 0) n_delent(chain, chain == item ? 1 : 0);
  redraw();
  return 1;
}

// ---------------------------------------------------------------- modify processors

int move_origin(guiTask* t) {
  guiAction* a = first_action(t);
  // Not const, because c_sftwin below takes their addresses. The origin is changed first, with the
  // values as picked.
  float x = act_get_result_real(a, 0), y = act_get_result_real(a, 1);
  n_change_origin(x, y);
  drw_clear_last_mark_point();
  c_sftwin(&x, &y);
  redraw();
  return 0;
}

int offset_chain(guiTask* t) {
  guiAction* a = first_action(t);
  const float x = act_get_result_real(a, 0), y = act_get_result_real(a, 1);
  const int item = act_get_result_int(a, 0);
  // The name must match the one modify_init_actions gave the field, and the value is in the user's
  // unit until converted.
  const float mm = to_mm(prm_get_real_value(1, "Offset"));
  // Offered again by the next offset command. Keying 0 amounts to forgetting it: the next command
  // then starts from the default.
  g_remembered_offset = mm;
  drw_clear_last_mark_point();
  make_string_offset(item, x, y, mm);
  redraw();
  return 1;
}

int chain_at_pick(guiTask* t) {
  guiAction* a = first_action(t);
  const float x = act_get_result_real(a, 0), y = act_get_result_real(a, 1);
  drw_clear_last_mark_point();
  chain_ent(x, y);
  n_drogeo_w();
  return 1;
}

int points_at_pick(guiTask* t) {
  guiAction* a = first_action(t);
  const float x = act_get_result_real(a, 0), y = act_get_result_real(a, 1);
  drw_clear_last_mark_point();
  const int chain = chain_ent(x, y);
  // A negative number means no chain came of the pick, and there is nothing to break up.
  if (chain >= 0) break_to_pts(chain);
  redraw();
  return 1;
}

int stretch_entity(guiTask* t) {
  guiAction* a = first_action(t);
  // Slot 4 was filled by stretch_init_actions: 1 for command 2001, 2 for 2002. Only mode 2 has a
  // distance field to read; anything else runs as mode 1 with distance 0.
  int mode = act_get_result_int(a, 4);
  float distance = 0;
  if (mode == 2)
    distance = to_mm(prm_get_real_value(1, "Distance"));
  else
    mode = 1;
  const float x = act_get_result_real(a, 0), y = act_get_result_real(a, 1);
  const int item = act_get_result_int(a, 0);
  drw_clear_last_mark_point();
  n_stretch(mode, item, x, y, distance);
  redraw();
  return 1;
}

}  // namespace

namespace drawmod {
float remembered_offset() { return g_remembered_offset; }
void set_remembered_offset(float mm) { g_remembered_offset = mm; }
}  // namespace drawmod

extern "C" {

// Returns 0 for a number outside 1501 to 1510, so that the caller can tell it was not handled.
// Commands 1508 and 1510 act at once; the others set up picks, and their processors do the
// deleting.
int delete_init_actions(int command) {
  if (command < 1501 || command > 1510) return 0;
  prm_clear();
  appSetupGuiSubfun(command);
  if (command == 1508 || command == 1510) {
    if (command == 1508) {
      n_delgeo(8, nullptr, nullptr, 0);
    } else if (cdf_question(99602, 7, 1) == 1) {
      // Done only when the question is answered with 1; any other answer deletes nothing, though
      // the steps after it still run.
      n_delgeo(13, nullptr, nullptr, 0);
      n_free_ill();
    }
    redraw();
    // These two commands need no picks, so they release their own button and pass on to 1501,
    // leaving a box delete ready.
    gui_set_current_subfun_id(0);
    gui_set_button_pressed(13, command, 0);
    gui_exec_msg(1501);
    return 1;
  }
  // The last digit of the command is the mode: 1503 gives 3. Boxes use 1, 3 and 5, polygons 2, 4
  // and 6. It travels in result 0 of the action, where the processor reads it back.
  const int mode = command - 1500;
  guiAction* a = nullptr;
  switch (command) {
    case 1501: case 1503: case 1505:
      a = act_add_action(begin_picks(delete_box), "RUBBER_BOX", KRN_ACT_BOX, 99520, 0, 0, 0, 0);
      act_set_result_int(a, 0, mode);
      break;
    case 1502: case 1504: case 1506:
      a = act_add_action(begin_picks(delete_polygon), "RUBBER_POLYGON", KRN_ACT_POLYGON, 99521, 0, 0, 0, 0);
      act_set_result_int(a, 0, mode);
      break;
    case 1507:
      act_add_action(begin_picks(delete_point), "INDICATE_GIVEN_POINT", KRN_ACT_POINT, 99852, 2301, 256, 256, 0);
      break;
    case 1509:
      act_add_action(begin_picks(delete_chain), "INDICATE_CURVE", KRN_ACT_ENTITY, 99854, 0, 0, 0, 0);
      break;
    default:
      return 0;
  }
  gui_set_current_subfun_id(command);
  return start_picks();
}

int modify_init_actions(int command) {
  if (command < 1001 || command > 1010) return 0;
  prm_clear();
  appSetupGui(command);
  // Contexts are changed before the current one is read, so that the origin pick below gets the
  // new context's number.
  if (krn_context_change_flag() == 1) changeContexts();
  const int context = krn_get_current_context_id();
  switch (command) {
    case 1001:
      return drawmod::relocate_command();
    case 1009:
      drawmod::start_gap_picks();
      return 1;
    case 1010:
      drawmod::start_bridge_picks();
      return 1;
    // Two entries of this group only lead on to other commands: 1002 to the box delete 1501 and
    // 1003 to the stretch 2001.
    case 1002:
      gui_exec_msg(1501);
      return 1;
    case 1003:
      gui_exec_msg(2001);
      return 1;
    case 1004:
      act_add_action(begin_picks(move_origin), "GET_POINT", KRN_ACT_POINT, 99856, context, 2047, 0, 0);
      return start_picks();
    case 1005: {
      float factor = 1.0f;
      // A cancelled key-in, or a factor that is not above 0, scales nothing.
      if (krn_get_ireal(99857, &factor) == 1) {
        if (std::isfinite(factor) && factor > 0)
          n_scale_geometry(factor);
        else
          krn_cd_message(1, 99889);
      }
      // Runs after a cancelled key-in as well, and the button is released either way, since this
      // command does not stay active.
      FULL_Func();
      redraw();
      gui_bar_set_last_subfun_id(4, 0);
      gui_set_button_pressed(4, 1005, 0);
      return 1;
    }
    case 1006: {
      act_add_action(begin_picks(offset_chain), "GET_ENTITY", KRN_ACT_ENTITY, 99858, 0, 0, 0, 0);
      // A replay starts from the default, so its result does not depend on an offset used earlier
      // in the session.
      if (ifTutorRecordPlay()) g_remembered_offset = 0;
      // 0 stands for "none yet": the first offer is 10 mm, or half an inch turned into
      // millimetres.
      if (g_remembered_offset == 0) g_remembered_offset = millimetres() ? 10.0f : to_mm(0.5f);
      prm_add_real(1, "Offset", GetVexoMessage(9745), to_display(g_remembered_offset), 0.0f, 1000000.0f);
      return start_picks();
    }
    case 1007:
      act_add_action(begin_picks(chain_at_pick), "GET_ENTITY", KRN_ACT_ENTITY, 99859, 0, 0, 0, 0);
      return start_picks();
    case 1008:
      act_add_action(begin_picks(points_at_pick), "GET_ENTITY", KRN_ACT_ENTITY, 99825, 0, 0, 0, 0);
      return start_picks();
    default:
      return 0;
  }
}

int stretch_init_actions(int command) {
  if (command != 2001 && command != 2002) return 0;
  prm_clear();
  appSetupGuiSubfun(command);
  guiAction* a = act_add_action(begin_picks(stretch_entity), "GET_ENTITY", KRN_ACT_ENTITY, 99855, 0, 0, 0, 0);
  // Tells stretch_entity which of the two commands is running, since both share it.
  act_set_result_int(a, 4, command - 2000);
  // The default is given directly in the user's unit, 50 mm or 2 inches, and is not remembered
  // between uses. Negative distances are allowed.
  if (command == 2002)
    prm_add_real(1, "Distance", GetVexoMessage(9747), millimetres() ? 50.0f : 2.0f, -1000000.0f, 1000000.0f);
  return start_picks();
}

int trim_at_point(float x, float y) {
  int item = -1, kind = 0;
  float fx = 0, fy = 0, t = 0;
  // No curve under the point gives 0 and leaves the display alone.
  if (c_pickcu(x, y, &item, &kind, &fx, &fy, &t) != 0) return 0;
  // While get_sw_mode is on, only lines are trimmed.
  if (get_sw_mode() && kind != GK_LINE) return 0;
  const int r = triment(x, y, item, kind, 0, 1, 1, 1);
  // Redrawn whatever triment returned; its result goes back to the caller unchanged.
  n_drogeo_w();
  set_disp_changed(1);
  return r;
}

// Trims at the cursor's place in the current context. The argument is not used, and the result is
// 1 even when nothing was trimmed.
int trim_at_cursor(int) {
  float x = 0, y = 0;
  krn_get_current_context_cursor_loc(&x, &y);
  trim_at_point(x, y);
  return 1;
}

}  // extern "C"
