// The Query module (APP_QUERY): the library loads with the program
// and its module object registers with the core. The module itself is not
// built yet: entering it says so and goes back to the Start module.
#pragma once
#include "vexo_types.h"

VX_BEGIN_C
// Empty entry: the module switch calls it; it only binds the library.
void Query(void);

// What the list panes hand the module after a click on a query row.
// Icons of the query bar by the chosen kind (1 model, 2 order, 3 part).
void change_qu_icons(int kind);
// The chosen part: name, model, configuration, order, thickness in
// millimetres (0 any, -1 the any-material text), with_order 1 when the
// query lists parts of orders.
void set_part(const wchar16* part, const wchar16* model, const wchar16* config, const wchar16* order,
              float thickness, int with_order);
// Marks the query's drawing for update.
void setQuUpdate(int on);
VX_END_C

#ifdef __cplusplus
#include <string>
namespace searchmod {
struct QueryChoice {
  int icons = 0;
  int update = 0;
  std::u16string part, model, config, order;
  float thickness = 0;
  int with_order = 0;
};
// The last choice the panes handed over.
const QueryChoice& choice();
}  // namespace searchmod
#endif
