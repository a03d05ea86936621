// State shared by the NC module's sources.
#pragma once
#include <atomic>
#include <string>
#include <vector>

#include "ncmod.h"
#include "ncwriter.h"

namespace ncm {

struct State {
  // Controller.
  std::u16string entry_order, current_order, saved_path;
  int origin = 0;
  std::atomic<int> pending_key{0}, key_flag{0};
  int macrun_reset = 1;
  int tube_list = 0;
  // Drawing flags: done 0 while the NC path is drawn or written.
  std::atomic<int> done{1}, drawn{0};
  std::atomic<int> steps{0};
  // Remembered output choice of the Create NC File dialog.
  bool initialised = false;
  std::u16string file_name, nc_folder, disk_folder;
  int choice = 1;  // 1 Create File, 2 Write Diskette, 3 Send Direct
  // Remembered flags of the Post Options dialog.
  DialogOptions opts;
  // Display ASCII.
  std::u16string display_copy, ascii_text, temp_folder;
  // The program a bevel test run wrote, drawn in place of the order's path
  // while that order stays current in the module.
  std::vector<nc::Step> test_steps;
  std::u16string test_order;
};
State& st();

// Batch state: nonzero in an automatic run; silent when the hide flag is
// set and the show flag clear.
bool in_batch();
bool silent_batch();
bool batch_shows();
// 1 while an NC drawing runs.
inline bool drawing() { return st().done.load() == 0; }
// The current order's name (empty without order).
std::u16string order_name();
// Shows a message by number, or the text when the number has none.
void say(int level, long number, std::u16string_view fallback);
// The NC path: the order and the program drawn at once (after a bevel test
// run, the plate and the test program's steps).
void draw_all();
// Display ASCII shows its text through corekit's DispASCII, the folder
// fields browse through widgetkit's Browse_NC and the drawing speed is
// corekit's get_drawing_speed: one of each for every module.

}  // namespace ncm
