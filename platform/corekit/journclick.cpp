// How the lesson journal records mouse moves in the drawing view, as the
// module in front decides it.
#include "corekit_internal.h"
#include "lessonkit.h"

namespace {
KrnJournClickRule g_rule = nullptr;
}  // namespace

extern "C" {

void krnJournApiSetMouseMoveClickMode(int mode) { JournApiSetMouseMoveClickMode(mode); }

void krn_set_journ_click_rule(KrnJournClickRule rule) { g_rule = rule; }

void ord_recompute_journ_mouse_click_mode(float x, float y) {
  // Without a rule every move is kept: nothing a pick needs can be lost.
  JournApiSetMouseMoveClickMode(g_rule ? (g_rule(x, y) ? 1 : 0) : 1);
}

}  // extern "C"
