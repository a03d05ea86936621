// The Nest module's group and return commands: each adds one pick (a rubber
// box, a rubber polygon or a part) to the application task, and the task's
// processor acts on what was picked.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ordpick.h"
#include <vector>

#include "corekit.h"
#include "module_ids.h"
#include "nest_drive.h"
#include "nest_groups.h"
#include "nest_kernel.h"
#include "nestmod.h"
#include "ordflat.h"
#include "viewkit.h"

namespace nestmod {
namespace {

constexpr int kNestModuleId = APP_NEST;

// The end of a box or polygon pick: its rubber lines (layer 12) go.
void NestRubberEnd(guiAction*) { drw_clear_temp_geo(kPaveOverlay); }

// The first action of the task, or null.
guiAction* first_action(guiTask* task) { return task ? act_get_action_by_index(task, 0) : nullptr; }

// The closed rectangle of a box action; false for a box thinner than 0.001.
bool box_outline(guiAction* a, std::vector<float>* x, std::vector<float>* y) {
  const float x1 = act_get_result_real(a, 0), y1 = act_get_result_real(a, 1);
  const float x2 = act_get_result_real(a, 2), y2 = act_get_result_real(a, 3);
  if (!(std::fabs(x1 - x2) > 0.001f && std::fabs(y1 - y2) > 0.001f)) return false;
  *x = {x1, x1, x2, x2, x1};
  *y = {y1, y2, y2, y1, y1};
  return true;
}

// The closed polygon of a polygon action; false with fewer than three points.
bool polygon_outline(guiAction* a, std::vector<float>* x, std::vector<float>* y) {
  float* v = nullptr;
  const int n = act_get_arr_real(a, &v) / 2;
  if (n < 3 || !v) return false;
  x->clear();
  y->clear();
  for (int i = 0; i < n; ++i) x->push_back(v[2 * i]), y->push_back(v[2 * i + 1]);
  if (std::hypot(x->back() - x->front(), y->back() - y->front()) > 0.01f) {
    x->push_back(x->front());
    y->push_back(y->front());
  }
  return true;
}

// A part in contact is let go before parts are returned around it.
void contact_reset() {
  if (ord_inq_kont() == 1) {
    ord_set_kont(0);
    ord_set_nsolid(0);
    set_disp_changed(1);
  }
}

void return_outline(std::vector<float>& x, std::vector<float>& y) {
  contact_reset();
  drw_clear_temp_geo(kPaveOverlay);
  int a = 1, b = 0, n = int(x.size());
  RETBOX(&a, &b, x.data(), y.data(), &n);
}

int NestReturnInBox(guiTask* t) {
  std::vector<float> x, y;
  if (box_outline(first_action(t), &x, &y)) return_outline(x, y);
  NestEndSubfunction();
  return 0;
}

int NestReturnInPolygon(guiTask* t) {
  std::vector<float> x, y;
  if (polygon_outline(first_action(t), &x, &y)) return_outline(x, y);
  NestEndSubfunction();
  return 0;
}

void picked_point(guiTask* t, float* x, float* y) {
  *x = act_get_result_real(first_action(t), 0);
  *y = act_get_result_real(first_action(t), 1);
}

int NestReturnSame(guiTask* t) {
  float x, y;
  picked_point(t, &x, &y);
  RETSAM(&x, &y);
  NestEndSubfunction();
  return 0;
}

int NestReturnPart(guiTask* t) {
  float x, y;
  picked_point(t, &x, &y);
  // The placement under the point (the kernel's own pick skips points above
  // the plate's upper limit).
  int r = 0, refused = 0;
  int n = ord_pikdn(kNestModuleId, x, y, &r);
  if (n >= 1) BACKUP(&n, &x, &y, &refused);
  if (refused) say_message(2387);
  NestEndSubfunction();
  return 0;
}

int NestReturnInPave(guiTask* t) {
  float x, y;
  picked_point(t, &x, &y);
  RETPAV(&x, &y);
  NestEndSubfunction();
  return 0;
}

int NestBreakSame(guiTask* t) {
  float x, y;
  picked_point(t, &x, &y);
  BRKSAM(&x, &y);
  NestEndSubfunction();
  return 0;
}

void group_outline(int mode, std::vector<float>& x, std::vector<float>& y) {
  drw_clear_temp_geo(kPaveOverlay);
  int m = mode, k = 0, n = int(x.size()), state = 0, error = 0;
  std::vector<int> list(size_t(std::max(ord_inq_nparts(), packmod::kGroupSelectLimit)) + 1);
  GRLBOX(&m, &k, x.data(), y.data(), &n, &state, list.data(), &error);
  if (error == 0 && k > 0) {
    int created = 0;
    clear_message();
    GRPBOX(&m, &k, list.data(), &created);
    // The automatic modes: the collected parts are outlined together and
    // become one group placement (unless the checks refused them).
    if (m > 1 && last_message() == 0) automatic_group_outline(k, list.data());
  }
}

int NestGroupByBox(guiTask* t) {
  guiAction* a = first_action(t);
  std::vector<float> x, y;
  if (box_outline(a, &x, &y)) group_outline(act_get_result_int(a, 0), x, y);
  NestEndSubfunction();
  return 0;
}

int NestGroupByPolygon(guiTask* t) {
  guiAction* a = first_action(t);
  std::vector<float> x, y;
  if (polygon_outline(a, &x, &y)) group_outline(act_get_result_int(a, 0), x, y);
  NestEndSubfunction();
  return 0;
}


int start_task(guiAction* a) {
  if (!a) return 0;
  doAppStart();
  return 1;
}

}  // namespace

void NestEndSubfunction() {
  NestRubberEnd(nullptr);
  setupGuiSubfun(0);
}

// Common start: the drive is abandoned and the task gets one pick.
guiAction* start_pick(int id, const char* name, int kind, long prompt, KrnProcessor processor) {
  if (ord_inq_ndrive() != 0) NestAbandonDrive();
  // Started from a key or a menu item the command runs under its bar's
  // function (Group or Return), as from the bar.
  if (gui_get_current_fun_id() == 0) setupGui(id >= kCmdReturnAll && id <= kCmdReturnPart ? kCmdReturnBar : kCmdGroupBar);
  setupGuiSubfun(id);
  guiTask* t = act_get_app_task();
  if (!t) return nullptr;
  if (act_get_cur_action_state() >= 0) act_cancel_task();
  act_clear_task(t);
  set_order_changed(1);
  set_disp_changed(1);
  guiAction* a = kind == KRN_ACT_POINT ? act_add_action(t, name, kind, prompt, 2301, 2047, 1, 0)
                                       : act_add_action(t, name, kind, prompt, 0, 0, 1, 1);
  if (!a) return nullptr;
  act_set_processor_cb(t, processor);
  return a;
}

int nest_group_command(int id) {
  switch (id) {
    case kCmdBreakAll: {
      if (ord_inq_ndrive() >= 1) {
        say_message(2392);
        NestEndSubfunction();
        return 1;
      }
      // Every group placement is broken into its members (at most one pass
      // per placement there was, so a refused break cannot loop).
      for (int left = ord_inq_nparts(); left > 0; --left) {
        int g = -1;
        for (int i = 0; i < ord_inq_nparts() && g < 0; ++i)
          if (ord_inq_locin(i) == 0 && ord_inq_locgin(i) > 0) g = i;
        if (g < 0 || packmod::n_break_group(g) < 0) break;
      }
      set_order_changed(1);
      set_disp_changed(1);
      NestEndSubfunction();
      return 1;
    }
    case kCmdGroupInBox:
    case kCmdAutoGroupByBox:
    case kCmdAutoGroupByPoly: {
      if (ord_inq_ndrive() >= 1) {
        say_message(2392);
        NestEndSubfunction();
        return 1;
      }
      const bool poly = id == kCmdAutoGroupByPoly;
      guiAction* a = poly ? start_pick(id, "RUBBER_POLYGON", KRN_ACT_POLYGON, 99521, NestGroupByPolygon)
                          : start_pick(id, "RUBBER_BOX", KRN_ACT_BOX, 99520, NestGroupByBox);
      if (a) act_set_result_int(a, 0, id == kCmdGroupInBox ? 1 : poly ? 3 : 2);
      return start_task(a);
    }
    case kCmdBreakSame:
      if (ord_inq_ndrive() >= 1) {
        say_message(2392);
        NestEndSubfunction();
        return 1;
      }
      return start_task(start_pick(id, "INDICATE_GROUP", KRN_ACT_POINT, 99563, NestBreakSame));
    default: return 0;
  }
}

int nest_return_command(int id) {
  switch (id) {
    case kCmdReturnAll:
      if (ord_inq_ndrive() != 0) NestAbandonDrive();
      RETALL();
      set_order_changed(1);
      set_disp_changed(1);
      NestEndSubfunction();
      return 1;
    case kCmdReturnInBox: return start_task(start_pick(id, "RUBBER_BOX", KRN_ACT_BOX, 99520, NestReturnInBox));
    case kCmdReturnInPolygon:
      return start_task(start_pick(id, "RUBBER_POLYGON", KRN_ACT_POLYGON, 99521, NestReturnInPolygon));
    case kCmdReturnSame: return start_task(start_pick(id, "INDICATE_PART", KRN_ACT_POINT, 99563, NestReturnSame));
    case kCmdReturnInPave: return start_task(start_pick(id, "INDICATE_PART", KRN_ACT_POINT, 99563, NestReturnInPave));
    case kCmdReturnPart: return start_task(start_pick(id, "INDICATE_PART", KRN_ACT_POINT, 99563, NestReturnPart));
    default: return 0;
  }
}

int NestPopupGroupCommand(int id) {
  if (ord_inq_ndrive() >= 1) {
    say_message(2392);
    return 1;
  }
  // The menu's cursor point is the pick.
  float x = 0, y = 0;
  krn_get_current_context_cursor_loc(&x, &y);
  if (id == kCmdBreakSamePopup) {
    BRKSAM(&x, &y);
  } else if (id == kCmdBreakGroup) {
    int r = 0;
    const int n = ord_pikdn(kNestModuleId, x, y, &r);
    if (n < 1 || packmod::n_break_group(n - 1) < 0) return 1;
  } else {
    return 0;
  }
  set_order_changed(1);
  set_disp_changed(1);
  return 1;
}

void bind_group_commands() {
  for (int id : {kCmdBreakGroup, kCmdBreakSamePopup})
    mbm_add_item_to_table(id, [](int c) { return NestPopupGroupCommand(c); });
  for (int id : {kCmdBreakAll, kCmdGroupInBox, kCmdAutoGroupByPoly, kCmdAutoGroupByBox, kCmdBreakSame})
    mbm_add_item_to_table(id, [](int c) { return nest_group_command(c); });
  for (int id : {kCmdReturnAll, kCmdReturnInBox, kCmdReturnInPolygon, kCmdReturnSame, kCmdReturnInPave,
                 kCmdReturnPart})
    mbm_add_item_to_table(id, [](int c) { return nest_return_command(c); });
}

}  // namespace nestmod
