// lessonkit: the lesson journal engine. For now it keeps the twenty hooks the
// program registers; recording and playback come later.
#pragma once
#include "vexo_types.h"

VX_BEGIN_C

// A hook of the program; each slot has its own signature, cast to this type
// for registration and back by the engine.
typedef void (*JournHook)(void);
#define JOURN_HOOK_COUNT 20

// The twenty hooks, in this order: no-op service, journal start, journal end,
// reset data for a journal, play the current journal, get move handler, set
// move handler, screen to world, world to screen, record-escape result, play
// dialog, mouse button dispatch, mouse move dispatch, key dispatch, play a
// widget event, play a widget event inside dialogs, get down handler, set
// down handler, get up handler, set up handler.
void JournApiRegister(JournHook noop, JournHook start, JournHook end, JournHook reset, JournHook play,
                      JournHook get_move, JournHook set_move, JournHook to_world, JournHook to_screen,
                      JournHook escape, JournHook play_dialog, JournHook button, JournHook move, JournHook key,
                      JournHook widget, JournHook widget_in_dialog, JournHook get_down, JournHook set_down,
                      JournHook get_up, JournHook set_up);
// Hook i (0..19) as registered; null before registration or out of range.
JournHook JournApiGetHook(int i);
// 0 no journal, 1 playing, 2 recording, 3 playing.
int JournApiGetMode(void);

VX_END_C
