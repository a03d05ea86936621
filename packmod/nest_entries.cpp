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

// By-reference entries of the nest drawing for the kernels' callers.
extern "C" {

void DROPUP(int* u, float* scale, int* colour, int* draw) {
  (void)scale;
  (void)colour;
  if (u && *u >= 1) nestmod::draw_waiting_part(*u - 1, draw ? *draw : 1);
}

void NESDRO(void) { nestmod::NestRedrawNest(); }

void DISNUM(int* count, int* side_count, int* side, float* x, float* y, int* draw) {
  (void)side_count;
  (void)side;
  if (!count || !x || !y || !draw) return;
  // The count belongs to the waiting part whose cell holds (x, y).
  const int u = nestmod::waiting_part_at(*x, *y);
  if (u > 0) nestmod::draw_waiting_part(u - 1, *draw, *count);
}

}  // extern "C"
