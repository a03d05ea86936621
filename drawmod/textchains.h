// The text command (911): the settings of its two dialogs, the runner that
// shows them, the chain picks and the engine step.
#pragma once
#include <string>

#include "corekit.h"
#include "geoedit.h"

namespace drawmod {

// The values of one text dialog (5108 closed range, 5114 open range),
// lengths in millimetres, the tilt in radians.
struct TextSettings {
  bool loaded = false;
  std::u16string text = u"TEXT";
  KrnLogFont font{};
  int cut = 1;
  int direction = 0;  // 0 .. 3: the four entries of the direction combo
  float percent = 0, upper = 0, lower = 0, start = 0, end = 0;
  std::u16string gaps = u"0";
  float smoothing = 0;
  float height = 1, width = 1, letter_space = 1, word_space = 1, tilt = 0;
};
TextSettings& text_settings(int open);
void reset_text_settings();
// The held font of a range before its first opening: weight 700 "Tahoma"
// (closed) or weight 400 "Courier New" (open).
KrnLogFont held_font(int weight, const char16_t* face);
// Loads a dialog's settings from the user settings the first time.
void load_text_settings(int open);
// The dialogs: the screen installs the runner; it shows dialog 5108 (open 0)
// or 5114 (open 1) over the settings and answers 1 OK, 5 (5108: "Open range
// about chain"), 6 (5114: "Closed range between two chains"), else Cancel.
// reopen 1: OK reads the text of message 9785. Without a runner: OK.
using TextDialogRunner = int (*)(int open, int reopen);
void set_text_dialog_runner(TextDialogRunner runner);
// The runner of Part's dialogs: *mode 0 closed, 1 open (updated); how 0
// reads the values only, 1 shows the dialog, 2 shows it again after a
// rejected result. 1 with *p filled, 3 when the mode changed during a
// reopening, -1 on Cancel. The text and font of *p point into the settings.
int run_text_dialogs(int* mode, int how, TextArtParams* p);
// The parameter set of a mode's settings (the rules of the engine's values).
void text_params(int open, TextArtParams* p);
// The chain picks: one chain (open) or two; answers doAppStart's answer.
int start_text_picks(int open);
// The mode the text command works in.
int text_mode();
// The text command's own start (911): 1 when the picks started, 0 when the
// dialog was cancelled (the caller falls back to the line command).
int text_command();

}  // namespace drawmod

VX_BEGIN_C
// Runs the engine with the set and asks the user: -1 too few live items for
// the range, 1 engine failure (drawing as before), 0 kept, 2 rejected and
// the user wants to change the values (drawing as before).
int draw_text_art(const TextArtParams* p);
VX_END_C
