// The cutting module's commands: Modify, cut and material modes, corners,
// End Insert and Display Order, as bound in the core's command table.
#include <string>

#include "autocut.h"
#include "basekit.h"
#include "corekit.h"
#include "cutlist.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "pathmod.h"
#include "pathmod_dispatch.h"
#include "pathmod_edit.h"
#include "pathmod_internal.h"
#include "pathmod_names.h"
#include "pathmod_ui.h"
#include "sectionpick.h"
#include "pieces.h"
#include "viewkit.h"

namespace {

int (*g_runner)(int) = nullptr;

bool inserting() { return cut_get_insert_state(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) != 0; }

bool opens_block(int code) {
  switch (code) {
    case CC_TEXT:
    case CC_CONTOUR:
    case CC_COMMON:
    case CC_LEAD_IN:
    case CC_LEAD_OUT:
    case CC_ITEM:
    case CC_FEED:
    case CC_PATH:
    case CC_HEAD:
    case CC_MACRO:
    case CC_GEOCUT:
      return true;
    default:
      return false;
  }
}

bool closes_block(int code) {
  return code == CC_TEXT_END || code == CC_LEAD_OUT_END || code == CC_ITEM_END || code == CC_FEED_END ||
         code == CC_PATH_END || code == CC_HEAD_END || code == CC_MACRO_END;
}

int code_at(int i) { return cutl::code_of(RealPoint{cut_xct(i), cut_yct(i)}); }

}  // namespace

extern "C" {

void cut_set_display_runner(int (*runner)(int speed)) { g_runner = runner; }

void cut_inmat_record(int mode) {
  // A contour or piece still being built (its lead-in written, its lead-out
  // still to come) is taken back as a whole with its task, so that the task
  // does not go on writing onto records the cut-back removes.
  if (guiAction* a = cut_indicate_action(); a && cut_indicate_stage(a) >= 3) cut_indicate_restart(a);
  if (cut_controlled_active()) cut_controlled_undo();
  int n = cut_inq_npct();
  if (n > 0 && (code_at(n - 1) == CC_MAT_ABOVE || code_at(n - 1) == CC_MAT_IN)) cut_reloc_npct(--n);
  // Back to the last closing record; open blocks after it are cut off.
  int last_close = -1;
  bool open_after = false;
  for (int i = n - 1; i >= 0; --i) {
    const int c = code_at(i);
    if (closes_block(c)) {
      last_close = i;
      break;
    }
    if (opens_block(c)) open_after = true;
  }
  if (open_after && last_close >= 0) cut_reloc_npct(last_close + 1);
  cut_listxy(CUT23, float(mode ? CC_MAT_IN : CC_MAT_ABOVE));
}

int cut_modify_prepare(int id) {
  if (inserting()) {
    // While Insert Section runs only Insert Section itself (which ends it).
    if (id == 9173) return 1;
    cd_message(1, 11163);
    gui_message(GetVexoMessage(11104));
    return 0;
  }
  if (id == 9173) {
    // Sections are inserted in the plain cut modes only.
    const int m = cut_get_Inout_mode();
    if (m >= 3 && m <= 7) cut_set_Inout_mode(1);
  } else if (id == 9176 && cut_get_Inout_mode() != 1) {
    cut_set_Inout_mode(1);
  }
  return 1;
}

int cut_modify_init_actions(int id) {
  if (id < 9171 || id > 9179) return 0;
  if (id != 9171 && !cut_modify_prepare(id)) return 1;
  const bool few = cut_inq_npct() < 9;
  switch (id) {
    case 9171:
      cut_set_Inout_mode(1);
      restart_cutt();
      cut_set_click_mode(100);
      cut_rfs();
      return 1;
    case 9172:
      if (few) {
        cut_set_click_mode(100);
        cut_rearm_mode();
        return 1;
      }
      // Click mode 101 and the two-point section pick of the range to delete.
      cut_set_click_mode(101);
      if (cut_delete_section_start()) set_order_changed(1);
      return 1;
    case 9173:
      if (inserting()) {
        cut_insert_end(0, 0, 3);
        cut_rfs();
        return 1;
      }
      if (few) {
        cut_set_click_mode(100);
        return 1;
      }
      cut_set_click_mode(102);
      gui_message(GetVexoMessage(11165));
      set_order_changed(1);
      return 1;
    case 9176:
      if (few) {
        cut_set_click_mode(100);
        return 1;
      }
      cut_set_Inout_mode(1);
      cut_set_click_mode(105);
      gui_set_button_pressed(4, 9176, 1);
      gui_message(GetVexoMessage(11149));
      return 1;
    case 9174:
      if (!cut_start_point_command()) cut_set_click_mode(100);
      return 1;
    case 9175:
      if (few) {
        cut_set_click_mode(100);
        return 1;
      }
      cut_sequence_pick();
      return 1;
    case 9177:
      return 0;
    case 9178:
      cut_stop_command();
      return 1;
    case 9179:
      cut_macro_command();
      return 1;
    default:
      cut_set_click_mode(100);
      return 1;
  }
}

int cut_params_apply(int id, int apply, int value) {
  (void)value;
  if ((id >= 9131 && id <= 9137) || (id >= 9144 && id <= 9150)) {
    if (!apply) return 2;  // the mode stays; only its action is shown
    int mode = id <= 9137 ? id - 9130 : id - 9143;
    if (id >= 9144 && pathmod::screen_shown()) {
      // The mode toolbar opens the Modes dialog when the dialogs' library has
      // it: its answer is the mode's index (-2: cancelled; -1: no dialog).
      const int index = cut_run_dialog(5137);
      if (index < -1) return 1;
      if (index >= 0) mode = index + 1;
    }
    if (inserting() && mode != 1 && mode != 2) {
      cd_message(1, 11179);
      return 1;
    }
    cut_set_Inout_mode(mode);  // a refused mode shows 11178 and keeps the old one
    return 2;
  }
  if (id == 9138 || id == 9139 || id == 9151 || id == 9152) {
    // Menu and toolbar alike: the module's mode and a record in the list, so
    // the screen, the module and the list agree.
    if (!apply) return 1;
    const int mode = id == 9139 || id == 9151 ? 1 : 0;
    if (mode != cut_get_Inmat_mode() || id >= 9151) {
      cut_set_Inmat_mode(mode);
      cut_inmat_record(mode);
    }
    return 1;
  }
  if (id >= 9153 && id <= 9156) {
    if (!apply) return 1;
    // The toolbar's corner buttons open the Corner Cutting dialog; Cancel
    // keeps the corner mode.
    if (cut_corner_dialog() != 1) gui_set_button_pressed(15, id, 0);
    return 1;
  }
  if (id >= 9140 && id <= 9143) {
    if (!apply) return 1;
    cut_set_Icorner_mode(id - 9140);
    return 1;
  }
  if (id == 9157) return cut_heads_command(apply);
  return 0;
}

int params_init_actions(int id) {
  const int r = cut_params_apply(id, 1, 0);
  if (r == 2) cut_mode_action(id);
  return r != 0 ? 1 : 0;
}

void cut_params_show(int id, int value) {
  if (cut_params_apply(id, 0, value) != 0) cut_mode_action(id);
}

void cut_mode_action(int id) {
  if (!pathmod::screen_shown()) return;
  // The tasks of the mode left end first (a waiting first pick goes back).
  cut_two_pick_end();
  switch (cut_get_Inout_mode()) {
    case 2:
      cut_two_pick_start();
      break;
    case 4:
      cut_duplicate_start();
      break;
    case 5:
      cut_set_click_mode(107);
      cut_chain_start();
      break;
    case 6:
      if (cut_mode_allowed(6, -1)) {
        cut_two_pick_start();
      } else {
        krn_cd_message(1, 11178);
        cut_set_click_mode(100);
      }
      break;
    default:
      cut_set_click_mode(100);
  }
  gui_set_current_fun_id(id);
}

int cut_auto_cut_command(int id) {
  if (get_end_cut_dro() == 0) {
    reset_cut_draw();
    return 1;
  }
  // A half-made piece does not stay under the automatic cut.
  cut_two_pick_end();
  if (inserting()) cut_insert_end(0, 0, 3);
  gui_set_current_fun_id(id);
  int failed = 0, errors = 0, bits = 0, close = 0;
  // Outside a batch run this is the dialog road: the dialog, the run, and
  // at its end the run's own questions (99124 among them), asked once there.
  automatic_cutting(0, &failed, &errors, &bits, &close);
  gui_message(u"");
  ord_set_macrun(0);
  set_order_changed(1);
  cut_set_click_mode(100);
  // The plate is drawn afresh with its new path (the drawing before the run
  // would stay under it) and shown at once.
  if (pathmod::screen_shown()) cg_erase_wind(13);
  cut_rfs();
  krn_update_screen();
  // Contours begun by hand are the user's, left as they are: say so (over
  // the plate as now cut) when one keeps its part joined to the plate.
  if (const int partly = cut_partly_cut_contours(); partly > 0) {
    std::u16string t = GetVexoMessage(120203);
    const size_t at = t.find(u"%d");
    if (at != std::u16string::npos) t.replace(at, 2, bk::from_utf8(std::to_string(partly)));
    krn_utl_message_boxS(t.c_str(), 1);
  }
  return 1;
}

int cut_order_init_actions(int id) {
  if (id == 9046) {
    if (inserting()) cut_insert_end(0, 0, 3);
    cut_rfs();
    return 1;
  }
  if (id == 11525) {
    // The speed of the drawing is asked first; Cancel draws nothing.
    save_screen(0);
    int speed = 5, unused = 0;
    const int asked = get_drawing_speed(&speed, &unused);
    save_screen(2);
    if (asked != 1) return 0;
    if (g_runner) {
      g_runner(speed);
    } else if (cut_display_order_start(speed) > 0) {
      while (cut_display_order_step()) {
      }
    }
    // The whole plate again, the button released, and the end said.
    cut_rfs();
    gui_set_button_pressed(9, 11525, 0);
    krn_update_screen();
    krn_hold_message(GetVexoMessage(1500));
    return 1;
  }
  return 0;
}

void cut_bind_commands(void) {
  for (int id = 9171; id <= 9179; ++id) mbm_add_item_to_table(id, cut_modify_init_actions);
  for (int id = 9131; id <= 9156; ++id) mbm_add_item_to_table(id, params_init_actions);
  mbm_add_item_to_table(9157, params_init_actions);
  for (int id : {9111, 9112, 9115}) mbm_add_item_to_table(id, cut_file_init_actions);
  for (int id = 9201; id <= 9212; ++id) mbm_add_item_to_table(id, cut_pref_init_actions);
  mbm_add_item_to_table(9046, cut_order_init_actions);
  mbm_add_item_to_table(9113, cut_auto_remnant_command);
  mbm_add_item_to_table(9114, cut_auto_cut_command);
  mbm_add_item_to_table(9041, [](int) { return CutDefineSection(); });
  // End Polygon (the new order of Change Sequence) and Chain Cut End of the
  // right-button menu end the running pick as Enter does.
  for (int id : {9012, 9047})
    mbm_add_item_to_table(id, [](int) {
      guiTask* t = act_get_app_task();
      if (!t || !t->running()) return 0;
      t->onKey(13);
      return 1;
    });
  // Display Order of the order toolbar (the modules that show that toolbar
  // bind its commands on entry).
  mbm_add_item_to_table(11525, cut_order_init_actions);
  mbm_add_item_to_table(9039, [](int) {
    float x = 0, y = 0;
    krn_get_current_context_cursor_loc(&x, &y);
    int part = 0, contour = 0, record = 0;
    if (cut_attributes_at(x, y, &part, &contour, &record)) {
      // The part's number on the status line (the attributes pane shows the rest).
      std::u16string t = u"Part ";
      for (char ch : std::to_string(part)) t.push_back(char16_t(ch));
      gui_message(t.c_str());
    }
    return 1;
  });
}

}  // extern "C"
