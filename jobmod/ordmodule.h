// The order module (APP_ORDER): the module object, its bars and commands,
// entering and leaving, and the order view of the model's parts.
#pragma once
#include <vector>

#include "ordervalues.h"
#include "vexo_types.h"

namespace jobmod {

// The dialogs the commands run: the new order dialog (mode 0 new, 1
// continuation; answers 1 OK, 2 Cancel, 10 open the existing order of
// v.name), and the attribute dialog (read_only 1 shows the values and lets
// only the attributes change; answers 1 OK, 2 Cancel). The Qt dialogs
// install themselves; without them the values are asked as key-ins.
using NewOrderRunner = int (*)(OrderValues& v, int mode);
using AttrRunner = int (*)(OrderValues& v, int read_only);
void set_new_order_runner(NewOrderRunner runner);
void set_attr_runner(AttrRunner runner);
// The values a new order dialog starts from: the defaults for the current
// model's first part material and thickness (the order's in continuation).
OrderValues new_order_start_values(int mode);

// The order view: the current model's parts side by side; the part under a
// world point (model part index, -1 none) and its box.
struct ViewPart {
  int part;          // model part index
  float box[4];      // xmin, ymin, xmax, ymax where it is drawn
  float dx, dy;      // the shift from model to view
};
const std::vector<ViewPart>& view_parts();
void display_model_in_Order(int kind, int* out, int fit, int erase);
int n_getdetInModel(float x, float y);
// The order's unique part of model part i (-1 none).
int n_getdetInOrder(int model_part);

// The quantity change a pick, a key-in or the right-button menu makes:
// grain check, then the model part added with quantity q (0 keeps it in
// the order with no copies). Answers the unique part's index, -1 refused.
int ord_change_quantity(int quantity, int model_part);

}  // namespace jobmod

VX_BEGIN_C
int app_order(void);
void OrderArrangeScreen(void);
void OrderFunctionInit(void);
void OrderExit(int* next);
void order_rfs(void);
void ord_full_screen(void);
int ord_save_work(void);
int ord_new_order(wchar16* name, int continuation);
int ord_change_attributes(void);
int ord_show_attributes(const wchar16* name);
int ord_list_init_actions(int id);
int ord_quan_init_actions(int id);
int ord_edit_init_actions(int id);
int ord_order_init_actions(int id);
int ord_mb3_init_actions(int id);
int ord_change_plate(int id);
// Sets the current order's quantity of model part model_part (0 keeps the
// part in the order without copies; copies already placed stay placed),
// adding the part when the order lacks it. The unique part's index, -1
// without order or part or for a negative quantity.
int Change_Quantity(int model_part, int quantity);
// Selects name in the box of bar and runs the box's choice, as a user's
// choice would. label names the box (a bar has one). 1 selected, 0 when the
// bar or the name is not there.
int GetModelPart1(int bar, const wchar16* label, const wchar16* name);
// Loads the summary of the order name (its head, read without loading the
// order) for the order browsers; inf_reorder's answer (INF_READ read).
int GetOrderStatAttributes(const wchar16* name);
// Deletes the order of that name: asks first, frees it only when it is the
// current one, removes only its own file. 1 deleted.
int ord_delete_order(const wchar16* name);
// Deletes unique part i when none of its copies is placed. 1 deleted.
int ord_delete_part(int i);
VX_END_C
