// The order print's three page settings (frame, line attributes, title
// block) with their get/set entries, and the dialogs that edit them.
#pragma once
#include <cstdint>

#include "vexo_types.h"

namespace prn {
struct FrameSettings {
  int on = 1;
  float left = 0, right = 0, up = 0, down = 0;  // millimetres
};
struct TitleSettings {
  int on = 1;
  int symbol = 0;       // list index
  int orientation = 0;  // 0 landscape, 1 portrait
  int location = 2;     // 0 down left .. 3 down right
};
enum { kLineWords = 26 };
FrameSettings& frame_settings();
TitleSettings& title_settings();
// Combo index of each line-attribute word 1..26 (index 0 unused).
int16_t* line_settings();
// The start values (frame on, title on, symbol 0, landscape, up right).
void reset_page_settings();
// The combo id of word w (1..26), and the word of a combo id (0 unknown).
int line_combo_of_word(int w);
int line_word_of_combo(int id);
// The line width (millimetres) of line-attribute word w at its setting:
// the frame and title-block words from 0.25 mm, the others from 0.18 mm, in
// the usual pen-width steps.
float line_width_mm(int w);
// The pen number of a sink for that width.
inline int line_pen(int w) { return 1000 + int(line_width_mm(w) * 100.f + 0.5f); }
// Number of built-in title-block symbols.
int title_symbol_count();

// The dialogs (need the widgets application); 1 OK, 0 cancelled.
int run_frame_dialog();
int run_line_dialog();
int run_title_dialog();
// Millimetres shown in the unit of the settings (inches: x 0.039369926).
float margin_shown(float mm, bool inches);
float margin_read(float shown, bool inches);
}  // namespace prn

VX_BEGIN_C
// Frame margins into the four floats; answers the on flag.
int get_PrnFrame(float* left, float* right, float* up, float* down);
// Frame settings from the page record before the dialog opens.
void set_PrnFrame(int on, float left, float right, float up, float down);
void set_PrnLine(const int16_t a[2], const int16_t b[5], const int16_t c[8], const int16_t d[3], const int16_t e[8]);
void get_PrnLine(int16_t a[2], int16_t b[5], int16_t c[8], int16_t d[3], int16_t e[8]);
// A negative symbol index is stored as 0; one beyond the list as its last.
void set_PrnTitle(int orientation, int location, int symbol);
// Orientation and location; *symbol is the index, -1 when the block is off.
void get_PrnTitle(int16_t* orientation, int* location, int* symbol);
VX_END_C
