// The Nest module's key table, the pending key that stops an automatic
// nesting, commands started from a key or a menu item at the cursor, the
// menu while a pick runs and the lesson-journal records of picks.
#include <cstdio>
#include <string>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "lessonkit.h"
#include "module_ids.h"
#include "nest_drive.h"
#include "nest_kernel.h"
#include "nestmod.h"
#include "ordflat.h"
#include "ordpick.h"
#include "outlines.h"
#include "viewkit.h"

namespace nestmod {
namespace {

float g_click_x = 0, g_click_y = 0;
int g_key_command = 0;
// Filled by the head-copy checks of the drive commands (CHKHED), read by
// DELHED.
int g_head_copies[kHeadCopyListSize] = {0};

bool pave_shown() { return get_pave_mode() != 0; }

void changed(int display) {
  set_order_changed(1);
  set_disp_changed(display);
}

const char16_t* u16(const char* s, std::u16string* keep) {
  keep->assign(s, s + std::char_traits<char>::length(s));
  return keep->c_str();
}

}  // namespace

void NestGetLastClick(float* x, float* y) {
  if (x) *x = g_click_x;
  if (y) *y = g_click_y;
}

int* NestGetHeadCopyList() { return g_head_copies; }

int NestActiveSubfunction() {
  const int f = gui_get_current_fun_id();
  if (f == 0 || f == kCmdPave) return 0;
  const int s = gui_get_current_subfun_id();
  if (s != 0) {
    // While picks run the journal records mouse moves as clicks.
    if (auto& h = packmod::nest_state().hooks.journal_click_mode) h(1);
  }
  return s;
}

// The view hands double clicks over in world coordinates already; the
// module does nothing with them.
void NestDoubleClick(float, float, int) {}

int key_command_flag() { return g_key_command; }

// A button down: kept as the last click; a left click over the waiting parts
// is written to the lesson journal with the part it picked.
void note_click(float x, float y, int button) {
  g_click_x = x;
  g_click_y = y;
  packmod::nest_state().pending_key = 0;
  if (NestActiveSubfunction() != 0 || (button != 1 && button != 3)) return;
  const int mode = n_get_kurmod();
  if (mode != 30 && mode != 31) return;
  const int part = waiting_part_at(x, y);
  std::u16string a, b, c, d, e;
  JournApiRecordWidgetEvent("UserClick", part, reinterpret_cast<const wchar16*>(u16(part ? "pickup_OK" : "pickup_failed", &a)),
                            0, reinterpret_cast<const wchar16*>(u16("user_def", &b)), button, 0, 0, 0,
                            reinterpret_cast<const wchar16*>(u16("Nest", &c)),
                            reinterpret_cast<const wchar16*>(u16(part ? "pikpart" : "outside", &d)), 0, 0,
                            part ? x - n_xup(part - 1) : x, part ? y - n_yup(part - 1) : y);
}

// The Return command is written to the lesson journal (its id as the word).
void journal_return(int id) {
  std::u16string a, b, c, d;
  JournApiRecordWidgetEvent("UserClick", 0, reinterpret_cast<const wchar16*>(u16("return_drive", &a)), 0,
                            reinterpret_cast<const wchar16*>(u16("user_def", &b)), id, 0, 0, 0,
                            reinterpret_cast<const wchar16*>(u16("Nest", &c)),
                            reinterpret_cast<const wchar16*>(u16("return", &d)), 0, 0, 0, 0);
}

int NestKeyCommand(int id, float x, float y) {
  g_key_command = 1;
  set_order_changed(1);
  set_disp_changed(1);
  krn_set_current_context_cursor_loc(x, y);
  int done = 0;
  if (id == kCmdReturnPart) {
    // The cursor is the pick: the placement under it goes back.
    int r = 0, refused = 0;
    int n = ord_pikdn(APP_NEST, x, y, &r);
    if (ord_inq_ndrive() != 0) NestAbandonDrive();
    if (n >= 1 && n <= ord_inq_nparts()) {
      BACKUP(&n, &x, &y, &refused);
      if (refused) say_message(2387);
      done = refused ? 0 : 1;
    }
    g_key_command = 0;
    NestFunctionInit();
  } else if (id == kCmdPartAttributes) {
    done = NestPartCommand(id, x, y);
    g_key_command = 0;
  } else {
    done = NestGroupCommand(id, x, y);
  }
  // Only a command that acts at once takes the cursor as its pick; one that
  // waits for picks gets them from the user.
  g_key_command = 0;
  return done;
}

void clear_key_command() { g_key_command = 0; }

// Answers true when the key table took the key (the module's own single
// keys of the hand drive come after it).
bool nest_key_taken(float x, float y, int key) {
  packmod::NestState& st = packmod::nest_state();
  st.pending_key = 0;
  if (get_end_autonest() == 0 || (key >= '0' && key <= '9')) {
    // Kept for checkKey: it stops an automatic nesting once.
    n_set_pending_key(key);
    return true;
  }
  switch (key) {
    case 26:
      // A running pick took it already (its own undo).
      if (act_get_cur_action_state() >= 0) return true;
      changed(1);
      gui_exec_msg(kCmdUndo);
      return true;
    case 'a': case 'A':
      if (get_drag_active() || ord_inq_ndrive() > 0) {
        changed(1);
        krn_set_current_context_cursor_loc(x, y);
        gui_exec_msg(kCmdEnterAngle);
      }
      return true;
    case 'b': case 'B': changed(1); NestKeyCommand(kCmdBreakGroupCmd, x, y); return true;
    case 'g': case 'G': changed(1); NestKeyCommand(kCmdGather, x, y); return true;
    case 'i': case 'I': changed(1); NestKeyCommand(kCmdGroupInBox, x, y); return true;
    case 'n': case 'N': changed(1); NestKeyCommand(kCmdReturnPart, x, y); return true;
    case 'o': case 'O': changed(1); NestKeyCommand(kCmdAutoGroupByPoly, x, y); return true;
    case 'u': case 'U': changed(1); NestKeyCommand(kCmdAutoGroupByBox, x, y); return true;
    case 'h': case 'H':
      if (pave_shown()) {
        changed(2);
        krn_set_current_context_cursor_loc(x, y);
        gui_exec_msg(kCmdHorizontalSpace);
        return true;
      }
      // Without a pave the hand drive's hold-and-run key (nothing when no
      // part is driven).
      return ord_inq_ndrive() == 0;
    case 'v': case 'V':
      changed(2);
      krn_set_current_context_cursor_loc(x, y);
      if (pave_shown())
        gui_exec_msg(kCmdVerticalSpace);
      else
        NestKeyCommand(kCmdPartAttributes, x, y);
      return true;
    case 'w': case 'W':
      set_order_changed(1);
      gui_exec_msg(11524);
      return true;
    case 1113:
      save_current_file();
      return false;
    default: return false;
  }
}


std::vector<int> task_popup_items(int state) {
  std::vector<int> items;
  // Undo while a box, a polygon or a gather is being picked; End Polygon
  // while a polygon is entered.
  if (state == KRN_ACT_POLYGON || state == KRN_ACT_BOX || state == kGatherActionKind) items.push_back(kCmdUndo);
  if (state == KRN_ACT_POLYGON) items.insert(items.end(), {0, 9012});
  return items;
}

// The menu while a pick runs: shown at (x, y), the choice runs as a command.
int NestTaskPopup(float x, float y) {
  const int s = act_get_cur_action_state();
  if (s < 0 || NestActiveSubfunction() == 0) return 0;
  if (JournApiGetMode() == 1 || JournApiGetMode() == 3) NestGetLastClick(&x, &y);
  const std::vector<int> items = task_popup_items(s);
  if (items.empty()) return 0;
  const int menu = mbm_create_menu();
  if (menu <= 0) return 0;
  for (int id : items) {
    if (id == 0) {
      mbm_append_separator(menu);
      continue;
    }
    wchar16 text[256] = {0};
    c_get_mess(id, 255, text);
    mbm_append_item(menu, id, text, 0);
  }
  int sx = 0, sy = 0;
  cg_scrnxyf(x, y, &sx, &sy);
  return mbm_show_menu(menu, 1, sx, sy);
}

// Float, Edge and Corner of a waiting part at the cursor; Float of a part
// hanging on a handle; Rotate by the cursor; Undo and End Polygon of a pick.
void bind_module_commands() {
  for (int id : {kCmdFloatWaiting, kCmdEdgeWaiting, kCmdCornerWaiting, kCmdFloatHandle, kCmdUndo, 9012})
    mbm_add_item_to_table(id, [](int c) {
      float x = 0, y = 0;
      krn_get_current_context_cursor_loc(&x, &y);
      clear_message();
      switch (c) {
        case kCmdUndo:
          // The running pick (gather, polygon, box) takes its last pick back.
          UndoGroupPolyTaskCB(act_get_app_task());
          return 1;
        case 9012:
          if (act_get_cur_action_state() >= 0) krn_input_key(x, y, 13);
          return 1;
        case kCmdFloatHandle:
          if (handle_mode()) {
            drop_handle();
            start_follow(ord_inq_ndrive(), x, y, view().picked);
          }
          return 1;
        default: {
          const int u = waiting_part_at(x, y);
          if (!u || !pick_waiting(u, x, y)) return 1;
          if (c == kCmdEdgeWaiting) nest_command(kCmdEdgeHandle);
          if (c == kCmdCornerWaiting) nest_command(kCmdCornerHandle);
          return 1;
        }
      }
    });
}

}  // namespace nestmod
