#include "viewwords.h"

#include "corekit.h"

namespace {
int g_model = 0, g_order = 0;
}

int is_display_model(void) { return g_model; }
void set_display_model(int v) { g_model = v; }
int is_display_order(void) { return g_order; }
void set_display_order(int v) { g_order = v; }

void exitView(void) {
  if (get_flSTATE() == 10) act_cancel_task();
}
