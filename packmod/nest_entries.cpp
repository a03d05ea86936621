// Entry points that gather the module's command sets under one name each.
#include "nestmod.h"

namespace nestmod {

int NestValueCommand(int id) {
  if (id == kCmdPlates) return nest_value_command(id);
  if (id == kCmdOffset || id == kCmdMargin || id == kCmdHeads) return nest_value_command2(id);
  return 0;
}

int NestGroupCommand(int id, float x, float y) {
  krn_set_current_context_cursor_loc(x, y);
  const int done = nest_group_command2(id);
  return done ? done : nest_group_command(id);
}

int NestReturnCommandSet(int id, float x, float y) {
  krn_set_current_context_cursor_loc(x, y);
  return nest_return_command(id);
}

}  // namespace nestmod
