// The command table of the geometry design module, its bars and menu, and
// the small commands of the module object: the "Create" group, help, undo
// and "Undo to Redo", the model and order commands and the part commands.
#include <cstring>

#include "basekit.h"
#include "bevelrun.h"
#include "bevelstore.h"
#include "corekit.h"
#include "drawmod.h"
#include "drawmod_internal.h"
#include "textchains.h"
#include "geoedit.h"
#include "hatch.h"
#include "ordflat.h"
#include "partkit.h"
#include "plates.h"
#include "prefkit.h"
#include "savepart.h"
#include "shapestore.h"
#include "viewkit.h"

namespace {

void bind(int first, int last, KrnCmdHandler h) {
  for (int id = first; id <= last; ++id) mbm_add_item_to_table(id, h);
}

// The view commands of the View bar and the context menu.
int geometry_view_commands(int id) {
  switch (id) {
    case 602: case 605: case 607: case 608: case 609: return view_init_actions(id);
    case 651: return view_init_actions(602);
    case 654: return view_init_actions(606);  // Previous Screen
    case 652: return view_init_actions(604);  // Full Screen
    case 655: return view_init_actions(607);
    case 656: return view_init_actions(608);
    default: return 0;
  }
}

// Box callbacks of the part, model and order bars.
void GetPartName(int, int, const wchar16* text) {
  if (text) set_part_nameTB(text);
}

void GetModel(int, int, const wchar16* text) {
  if (!text || !*text) return;
  if (krn_rmodel(text, APP_GEOMETRY) == 0) utl_set_ai_char("GEN8", text, 130);
  FillExModelCombo(0);
}

void GetOrder(int, int, const wchar16* text) {
  if (!text || !*text) return;
  if (krn_reorder(text, 1, APP_GEOMETRY) == 0) {
    utl_set_ai_char("GEN1", text, 130);
    utl_set_ai_float("GEN14", ord_get_ord_thickness());
    wchar16 mat[80] = {0};
    ord_get_ord_mater(mat);
    utl_set_ai_char("GEN3", mat, 130);
  }
  FillExOrderCombo();
}

void GetColorCB(int bar, const wchar16* name, unsigned rgb) { GetColor(bar, name, rgb); }

// Falls back to the line command after a refused create command.
void fall_back_to_line(int command, int* next) {
  gui_bar_set_last_subfun_id(12, 0);
  gui_set_button_pressed(12, command, 0);
  dummy();
  appSetupGui(902);
  *next = 1701;
}

int undo_to_redo_step(guiTask*) {
  act_clear_task(act_get_sys_task());
  if (krn_context_change_flag() == 1) changeContexts();
  // A step of its own in the journal, through the store (a short line that
  // the store could refuse is not needed for it).
  n_undo_mark(0);
  return 0;
}

}  // namespace

namespace drawmod {

void bind_commands() {
  bind(7002, 7006, verify_init_actions);
  mbm_add_item_to_table(1114, verify_bar_init_actions);
  bind(1001, 1010, modify_init_actions);
  mbm_add_item_to_table(1013, modify_init_actions);
  bind(2001, 2002, stretch_init_actions);
  bind(1501, 1510, delete_init_actions);
  bind(1701, 1714, line_init_actions);
  bind(1301, 1314, arc_init_actions);
  bind(1801, 1814, point_init_actions);
  bind(1901, 1903, spline_init_actions);
  bind(1401, 1405, corner_init_actions);
  bind(951, 953, symbols_init_actions);
  mbm_add_item_to_table(906, ellipse_init_actions);
  mbm_add_item_to_table(907, polyline_init_actions);
  mbm_add_item_to_table(904, box_init_actions);
  for (int id : {901, 902, 903, 905, 908, 909, 910, 911, 912, 913}) mbm_add_item_to_table(id, create_init_actions);
  bind(501, 502, help_init_actions);
  mbm_add_item_to_table(9048, undo_to_redo);
  bind(701, 703, menu_init_actions);
  bind(2203, 2208, menu_init_actions);
  bind(704, 711, part_opt_init_actions);
  bind(801, 811, part_opt_init_actions);
  bind(2301, 2311, GeometryChangeMethod);
  bind(9012, 9014, GeometryChangeMethod);
  bind(9017, 9021, move_entity);
  mbm_add_item_to_table(9044, LocateCB);
  bind(401, 407, geometry_file_commands);
  bind(408, 409, remnant_init_actions);
  mbm_add_item_to_table(9016, trim_at_cursor);
  mbm_add_item_to_table(373, model_order_commands);
  mbm_add_item_to_table(383, model_order_commands);
  bind(384, 385, hatching_commands);
  // The undo button and Ctrl-Z reach the module's undo; the View bar and
  // the context menu's view items their view commands.
  mbm_add_item_to_table(1011, undo_command);
  mbm_add_item_to_table(9015, undo_command);
  bind(601, 611, geometry_view_commands);
  bind(651, 656, geometry_view_commands);
}

void build_bars() {
  gui_bar_selector(5101, 8, 101017, 2, 1, -1);
  gui_bar_add_color(8, u"Color", 45, u"", -1, GetColorCB);
  GetColor(8, u"Color", 65280);
  if (gui_exec_group(u"File", 0, 23, "5027", 401, 409, 3, 0))
    for (int id : {403, 404, 405}) gui_hide_button(23, id, 1);
  gui_toolbar_ex(101003, 2370, 101003, 27, 5016, 2, 23, 2201, 2208, 0, 0, 1, 130, GetPartName);
  // The part bar's box is the part name's edit box (typed names are kept).
  if (GuiToolBar* b = sessionMgr::GetToolBarById(27)) b->setComboEditable(true);
  gui_toolbar_ex(101001, 2370, 101001, 10, 5074, 2, 27, 371, 373, 0, 0, 2, 130, GetModel);
  gui_toolbar_ex(101002, 2370, 101002, 9, 5075, 2, 10, 381, 385, 0, 0, 2, 130, GetOrder);
  gui_exec_group(u"Point", 0, 7, "5274", 5601, 5601, 0, 0);
  if (gui_exec_group(u"Create", 0, 12, "5003", 901, 913, 7, 0) &&
      gui_exec_group(u"Modify", 0, 4, "5007", 1001, 1010, 12, 0) &&
      gui_exec_group(u"Verify", 0, 3, "5019", 1114, 1114, 4, 0) &&
      gui_exec_group(u"View", 0, 2, "5015", 601, 611, 3, 0)) {
    for (int id : {610, 611, 609}) gui_hide_button(2, id, 1);
    Menu_creation(APP_GEOMETRY);
  }
  gui_set_switching(7, 0);
  gui_exec_group(u"Undo", 0, 5, "5017", 1011, 1011, 1, 0);
  gui_set_switching(5, 0);
  gui_set_switching(12, 1);
  gui_bar_selector(5101, 11, 101018, 2, 8, -1);
}

void leave_commands() { prm_clear(); }

}  // namespace drawmod

extern "C" {

int create_init_actions(int command) {
  appSetupGui(command);
  int next = 0;
  switch (command) {
    case 901: next = 1801; break;
    case 902: next = 1701; break;
    case 903: next = 1301; break;
    case 905: next = 1401; break;
    case 908: next = 1901; break;
    case 909:
      // The symbol bar takes over: the user picks what to place from it.
      dummy_subf();
      drawmod::show_symbol_bar();
      break;
    case 910: {
      // Shapes: the library of shapes; when it cannot be loaded nothing more.
      if (shapes_load_symbols()) {
        using First = int (*)(void);
        auto* vtbl = static_cast<First*>(shapes_get_vtbl());
        const int answer = vtbl && vtbl[0] ? vtbl[0]() : 0;
        if (answer != 0) shapes_init_actions(answer);
        if (answer == 0 || answer == 5) dummy();
      }
      return 0;
    }
    case 911:
      // The text dialog, then the chain picks; a cancelled dialog falls back
      // to the line command.
      if (drawmod::text_command()) break;
      fall_back_to_line(command, &next);
      command = 902;
      break;
    case 912:
    case 913: {
      wchar16 name[65] = {0};
      get_part_nameTB(name);
      const bool drawing = npgeo() > 0;
      if (!drawing || !mod_is_model() || !name[0]) {
        // A missing name first; then the model; an empty drawing says so too.
        if (!name[0])
          cd_message_box(1, 1503);
        else if (!drawing)
          cd_message_box(1, 1986);
        else
          cd_message_box(1, 1502);
        fall_back_to_line(command, &next);
        command = 902;
        break;
      }
      // A bevel starts at a point or bevel mark on the contour: without any,
      // every pick would be refused (1997), so the command says so first.
      if (command == 912 && !drawmod::bevel_marks_drawn()) {
        cd_message_box(1, 120001);
        fall_back_to_line(command, &next);
        command = 902;
        break;
      }
      // The work file first, then the command's dialog and its pick.
      reset_bev();
      n_del_double_geo();
      n_sqzgeo();
      n_wrgeo_work(u"GEOMET.VXO");
      if (command == 912) {
        if (drawmod::run_bevel_dialog() == 1) {
          drawmod::bevel_pick_task();
          return 1;
        }
      } else {
        int failures = 0, pairs = 0, contours = 0;
        float *mx = nullptr, *my = nullptr;
        c_merg_bev(&failures, &mx, &my, &pairs, &contours);
        utl_free(mx);
        utl_free(my);
        if (failures == 0 && contours > 0) {
          if (drawmod::run_precut_dialog() == 1) {
            drawmod::precut_pick_task();
            return 1;
          }
        } else {
          cd_message_box(0, 1981);
        }
      }
      fall_back_to_line(command, &next);
      command = 902;
      break;
    }
    default:
      return 0;
  }
  gui_set_current_fun_id(command);
  if (next) gui_exec_msg(next);
  return 1;
}

int help_init_actions(int command) {
  if (command == 501) {
    gui_customize_toolbar(27);
  } else if (command == 502) {
    int topic = 0;
    geo_help(&topic);
    DispHelp(topic);
  } else {
    return 0;
  }
  dummy();
  return 1;
}

int geometry_file_commands(int command) {
  if (command != 406) return file_init_actions(command);
  // Import: the drawing chosen is added; with "Replace the current drawing"
  // the items drawn before leave in the import's undo step, so one undo
  // brings the old drawing back.
  const int before = npgeo();
  const int r = GetImpFileDlg();
  if (r == 1 && GetGeocutFree())
    for (int i = 0; i < before && i < npgeo(); ++i)
      if (n_inq_kodgm(i) > 0) n_delent1(i, 0);
  set_disp_changed(1);
  // The view fits the drawing as it now stands: its limits taken anew and
  // the drawing drawn before the fit, which takes the box of what is shown.
  float lim[4];
  n_limgeo(&lim[0], &lim[1], &lim[2], &lim[3]);
  n_drogeo_w();
  FULL_Func();
  krn_refresh_current_view();
  dummy();
  return 1;
}

int undo_command(int) {
  drawmod::module_undo(0);
  return 1;
}

int undo_to_redo(int) {
  guiTask* t = act_get_sys_task();
  act_cancel_task();
  act_clear_task(t);
  float x = 0, y = 0;
  krn_get_current_context_cursor_loc(&x, &y);
  if (guiAction* a = act_add_action(t, "ANY_POINT", KRN_ACT_POINT, 2370, 0, 0, 0, 0)) a->presetDone({x, y});
  act_set_processor_cb(t, undo_to_redo_step);
  doSysStart();
  return 1;
}

int model_order_commands(int command) {
  if (command == 383) {
    if (ord_is_order()) {
      appSetupGuiSubfun(801);
      gui_set_current_subfun_id(801);
      dummy_subf();
    } else {
      utl_message_boxS(1, GetVexoMessage(99606));
      dummy();
    }
    return 1;
  }
  if (command == 373) {
    appSetupGui(373);
    wchar16 name[65] = {0};
    const int r = GetNewModel(name);
    if (get_module() == APP_GEOMETRY) {
      if (r == 1 || r == 2) FillExModelCombo(0);
      if (r == 1 || (r == 2 && mod_is_model())) {
        std::u16string shown = name;
        gui_bar_ex_set_combo_sel(shown.c_str(), 10);
      }
    }
    dummy();
    return 1;
  }
  return 0;
}

}  // extern "C"
