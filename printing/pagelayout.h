// The page of the order print: the page record (paper, orientation, frame,
// title block, scale) and the placing maths — rotation rule, title-block
// room, fit and window scales. Pure functions on plain values.
//
// Page coordinates are page units (1/150 inch) around the page centre, and
// the y axis points down the sheet as on a printer device: the "bottom" of a
// rectangle (its smaller y) is the sheet's upper edge.
#pragma once
#include <string>

#include "printsheet.h"

namespace prn {

// What the page record holds for the order print.
struct PageRecord {
  int output_kind = 0;          // 0 plot file, 2 system printer
  std::u16string device;        // plot-file name
  float scale = 1.f;            // page units per drawing unit
  int orientation = 0;          // 0 landscape, 1 portrait
  std::u16string device_name;   // printer name chosen in the set-up
  float paper_w = 0, paper_h = 0;  // layout paper size, landscape
  int device_orientation = 0;   // what the device reported
  float margin_right = 0, margin_up = 0, margin_left = 0, margin_down = 0;
  int frame_on = 1;
  int title_symbol = 1;         // symbol number + 1; 0 no title block
  int title_orientation = 0;    // 0 landscape, 1 portrait
  int title_location = 2;       // 0 down left, 1 up left, 2 up right, 3 down right
  int title_accepted = 0;
  int rotation_flag = 0;
  float centre_x = 0, centre_y = 0;
  int screen_mode = 0;
  int layout_ready = 0;
};

// Rotation rule: the drawing is turned by a quarter turn about the page
// centre when (orientation == device orientation) equals the rotation flag.
bool rotation_rule(int orientation, int device_orientation, int rotation_flag);
inline bool rotation_rule(const PageRecord& p) {
  return rotation_rule(p.orientation, p.device_orientation, p.rotation_flag);
}

// The sheet around the page centre (portrait exchanges width and height).
Rect sheet_rect(const PageRecord& p);

// The sheet less the frame margins.
Rect margin_rect(const PageRecord& p);

// Which edge of the inner rectangle gives room to the title block.
enum class TitleEdge { TopDown, BottomUp, LeftRight, RightLeft };
TitleEdge title_room_edge(int location, int title_orientation);

// The inner rectangle: the sheet less the frame margins less the title
// room h. When the title room leaves nothing, *no_room is set and the room
// is ignored.
Rect inner_rect(const PageRecord& p, float title_room, bool* no_room);

// 99 % of the largest scale that fits w x h into the inner rectangle. A
// drawing without extent in one direction is fitted by the other; without
// any extent the scale is 1.
float fit_page_scale(const Rect& inner, float w, float h);

// A quarter turn of a rectangle about the origin: (l, b, r, t) -> (-t, -r,
// -b, -l), ordered.
Rect turn_rect(const Rect& r);

// The title block's rectangle on the sheet: in the room strip, at the end
// its location names; w x h is the block as drawn (unturned).
Rect title_block_rect(const PageRecord& p, float w, float h);

// The scale key-in: a value below 0.0001 asks for the fit.
inline bool scale_means_fit(float v) { return !(v >= 0.0001f); }

// Title approval: the block is shown for approval when not yet accepted;
// choosing a different symbol clears the acceptance.
void choose_title_symbol(PageRecord& p, int symbol_index);

}  // namespace prn
