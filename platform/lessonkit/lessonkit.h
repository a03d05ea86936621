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

// ---------------------------------------------------------------- recording
// The journal's mode (the engine and tests set it).
void JournApiSetMode(int mode);
// Each record call is kept while the mode is 2 (recording); otherwise it is
// dropped. A widget event: type, bar id, bar title, command id, text, two
// words, parameter, a word, two texts, two words and a point.
void JournApiRecordWidgetEvent(const char* type, int bar_id, const wchar16* bar_title, int id, const wchar16* text,
                               int w1, int w2, long param, int w3, const wchar16* t1, const wchar16* t2, int w4,
                               int w5, float x, float y);
void JournApiRecordMouseMove(int flags, float x, float y);
// kind 0 down, 1 up, 2 double click.
void JournApiRecordMouseButton(int button, int kind, int flags, float x, float y);
void JournApiRecordOnChar(unsigned ch, int repeat, int flags);
void JournApiRecordOnKey(unsigned key, int repeat, int flags);
// F3 (0) and F6 (1) of the journal; answers 1 when the journal took the key.
int JournApiJournalControl(int from);

VX_END_C

#ifdef __cplusplus
#include <string>
#include <vector>
namespace lk {
// What was recorded, one line per record ("Toolbar 7 2102", "Button 1 0",
// ...), and forgetting it (tests).
const std::vector<std::string>& recorded();
void clear_recorded();
}  // namespace lk
#endif
