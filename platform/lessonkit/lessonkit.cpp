#include "lessonkit.h"

namespace {
JournHook g_hooks[JOURN_HOOK_COUNT] = {};
}

extern "C" {

void JournApiRegister(JournHook noop, JournHook start, JournHook end, JournHook reset, JournHook play,
                      JournHook get_move, JournHook set_move, JournHook to_world, JournHook to_screen,
                      JournHook escape, JournHook play_dialog, JournHook button, JournHook move, JournHook key,
                      JournHook widget, JournHook widget_in_dialog, JournHook get_down, JournHook set_down,
                      JournHook get_up, JournHook set_up) {
  JournHook h[JOURN_HOOK_COUNT] = {noop,     start,       end,    reset, play,   get_move,         set_move,
                                   to_world, to_screen,   escape, play_dialog,   button, move,     key,
                                   widget,   widget_in_dialog, get_down, set_down, get_up, set_up};
  for (int i = 0; i < JOURN_HOOK_COUNT; ++i) g_hooks[i] = h[i];
}

JournHook JournApiGetHook(int i) { return i >= 0 && i < JOURN_HOOK_COUNT ? g_hooks[i] : nullptr; }

}  // extern "C"
