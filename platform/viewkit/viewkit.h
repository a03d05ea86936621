// viewkit: world and screen coordinates of the drawing view, and the display
// list that every module draws into in world coordinates.
//
// The view shows the world window [x0, x0 + width] x [y0, y0 + height] scaled
// uniformly into its client area, centred, with the screen's y axis pointing
// down. Zoom and pan change that window; save_screen keeps and restores it.
//
// Drawing calls record items (paths of segments and arcs, point marks, texts)
// with the present colour index, overlay, line width and group. Nothing here
// needs a screen: the program's view paints the list, tests read it back.
#pragma once
#include "vexo_types.h"

VX_BEGIN_C

// ---------------------------------------------------------------- world and screen
// The client size of the drawing view in pixels.
void cg_resize(int cx, int cy);
// The world window to show (at least a tiny positive extent is kept).
void cg_set_window(float x0, float y0, float width, float height);
// Screen pixel to world point.
void cg_findwf(int x, int y, float* wx, float* wy);
// World point to screen pixel (rounded).
void cg_scrnxyf(float wx, float wy, int* sx, int* sy);
// The world rectangle the whole client area shows (wider or taller than the
// window asked for when the proportions differ).
void cg_inq_window(float* x0, float* y0, float* width, float* height);
// The client size in pixels.
void cg_inq_screen(int* cx, int* cy);
// Pixels per world unit.
double cg_get_scale(void);
// The world length of n pixels.
void cg_get_udist(int pixels, float* world);
// Zooms by factor (> 1 closer) keeping the world point (wx, wy) on the same
// pixel. Factors outside 1e-3 .. 1e3 and results beyond the scale limits
// are refused (answers 0); 1 done.
int cg_zoom_at(float factor, float wx, float wy);
// Moves the picture by dx, dy pixels (the world point under the cursor
// follows the cursor).
void cg_pan_pixels(int dx, int dy);
// Shows the box (xmin, ymin, xmax, ymax) with a margin of the given fraction
// of its size on every side; an empty or degenerate box keeps the window.
void cg_align(const float box[4], float margin);
// The window's memory: 0 saves the window, 2 restores the last saved one
// (and forgets it), 1 restores it and keeps it, -1 forgets it.
void save_screen(int mode);
// The grid mode of the view (kept for the screen; 0 none).
void set_raster(int mode);
int inq_raster(void);
// Puts the cursor at a pixel of the view (kept for the screen, which moves
// it); inq_cursis answers 1 with the pixel once one was set.
void set_cursis(int sx, int sy);
int inq_cursis(int* sx, int* sy);
// Clears the mark of the last picked point (the marks' overlay, 10).
void drw_clear_last_mark_point(void);

// ---------------------------------------------------------------- drawing state
// Colour index of the palette (0..18; 17 and 18 are the geocut module's
// untraced drawing and paths) for the items that follow.
void set_color_ind(int index);
int inq_color_indx(void);
// Overlay (layer) of the items that follow: 0 the drawing, others temporary
// layers (12 the temporary geometry).
void set_ovl(int overlay);
int inq_ovl(void);
// Line width in pixels (at least 1) and line type (0 solid, 1 dashed,
// 2 dotted).
void set_line_width(float width);
void set_line_type(int type);
// The line width and line type in force.
float inq_line_width(void);
int inq_line_type(void);
// 1: the display draws with palette colours (every display of this program
// does), so highlights and erasures are drawn in colours, not in an overlay.
int get_Paletta(void);
// Palette colour of an index as 0xRRGGBB (an index outside 0..18 taken
// modulo 16).
unsigned cg_palette_rgb(int index);

// ---------------------------------------------------------------- drawing
void cg_line(float x1, float y1, float x2, float y2);
// A polygon of n points in two arrays; fill nonzero closes and fills it.
void cg_polygon(const float* x, const float* y, int n, int fill);
// A point list with arc markers (radius and direction, centre, end after a
// marker); fill nonzero closes and fills it.
void cg_polygon_P(const RealPoint* pts, int n, int fill);
// An arc about (cx, cy) from the start angle (radians) sweeping sweep
// radians, counter-clockwise when positive.
void cg_arc(float cx, float cy, float r, float start, float sweep);
void cg_circle(float cx, float cy, float r);
// The arc about (cx, cy) from (sx, sy) to (ex, ey): counter-clockwise for a
// direction above 0, clockwise below 0, the whole circle for 0. The radius is
// the distance of the start from the centre.
void cg_arc2pc(float sx, float sy, float ex, float ey, float cx, float cy, int direction);
// An open point list with arc markers (as cg_polygon_P without filling).
void cg_string_aP(const RealPoint* pts, int n);
// A point mark of size pixels.
void cg_point_usr(float x, float y, int size);
// A text with its lower left corner at (x, y) and height h in world units.
void cg_draw_text(float x, float y, float h, const wchar16* text);
// A text of height h centred on (x, y) (the screen measures it when it paints).
void cg_draw_text_centred(float x, float y, float h, const wchar16* text);
// Erases the drawing (every item of every overlay; the argument, a colour
// index of the original, is not used).
void cg_erase_wind(int color);
// Removes the items of one overlay.
void drw_clear_temp_geo(int overlay);

// ---------------------------------------------------------------- groups
// Opens a group: the items that follow belong to it until cg_end_group.
// Answers its id (from 1).
int cg_begin_group(void);
void cg_end_group(void);
// Moves, turns (about (px, py) by angle radians) or deletes a group's items.
void cg_move_group(int group, float dx, float dy);
void cg_turn_group(int group, float px, float py, float angle);
void cg_delete_group(int group);
// Box of a group's items (or of all items for group 0): 1 when it has
// items, else 0 and the box is left as it was.
int cg_group_box(int group, float box[4]);

// ---------------------------------------------------------------- temporary drawing
// Objects a module draws over its drawing and keeps apart from it (a graph,
// rubber lines), in world coordinates. They stand in the display list's
// overlay 12 as they are made; after the list was erased cg_redraw_temp_geo
// puts them there again. Lines, points and texts are kept ("saved");
// drw_create_temp_spline and drw_create_empty_line make the rubber object
// that follows the mouse ("unsaved"), which the next of them replaces.
// Pens: 10 a grid line (light grey), 11 a fine grid line (grey, dotted), any
// other pen the palette colour of that index. Each maker answers the object's
// number (from 1), 0 when it drew nothing.
int drw_create_line(float x1, float y1, float x2, float y2, int pen);
// A point mark of size pixels in colour; mode is kept for the callers.
int drw_create_point(float x, float y, int size, int mode, int colour);
// A text of height h (world units) centred on (x, y); font is kept for the
// callers.
int drw_create_text_from_center(float x, float y, float h, const wchar16* text, int font, int pen);
// The smooth curve through n points (planekit's geo_spline, sampled finely
// for its size) with pen; a, b, c and d are kept for the callers. Replaces
// the unsaved object, if there is one. Fewer than two points: nothing.
int drw_create_temp_spline(const float* x, const float* y, int n, int pen, int a, int b, int c, int d);
// The rubber polyline through npairs (x, y) pairs with pen: the first
// contour of a pair list (up to a (-999, -999) separator) by its points
// (curve markers and an arc's radius pair are passed over). Replaces the
// unsaved object, if there is one. Fewer than two points: nothing.
int drw_create_rub_polyline1(const float* xy, int npairs, int pen);
// An empty unsaved line: the next rubber object takes its place. flag is
// kept for the callers.
int drw_create_empty_line(int flag);
// Widens box (xmin, ymin, xmax, ymax) by every temporary object; with merge
// 0 the box is first taken as empty. Answers 1 when there is an object (the
// box is left as it was without one and merge 0).
int drw_lim_all_geo(float box[4], int merge);
// Removes every temporary object / the unsaved ones (flag is kept for the
// callers), and puts the kept ones into the erased display list again.
void drw_clear_all_temp(int flag);
void drw_delete_all_unsaved_temp(int flag);
void cg_redraw_temp_geo(int flag);
// Number of temporary objects (tests).
int drw_count_temp(void);

VX_END_C

#ifdef __cplusplus
#include <string>
#include <vector>

namespace vk {

// One piece of a path: a segment from (x0, y0) to (x1, y1), or an arc about
// (cx, cy) of radius r from angle a0 sweeping sweep radians (positive
// counter-clockwise); (x0, y0) and (x1, y1) are then its end points.
struct Seg {
  bool arc = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float cx = 0, cy = 0, r = 0, a0 = 0, sweep = 0;
};

enum class Kind { Path, Point, Text };

struct Item {
  Kind kind = Kind::Path;
  int color = 7;
  int overlay = 0;
  int group = 0;
  float width = 1;
  int line_type = 0;
  bool fill = false;
  std::vector<Seg> segs;   // a path
  float x = 0, y = 0;      // a point mark or a text's corner
  float size = 0;          // mark size in pixels, text height in world units
  std::u16string text;
  bool centred = false;    // a text centred on (x, y), else from its corner
  float angle = 0;         // a text's direction (radians, counter-clockwise)
};

// The display list as it stands.
const std::vector<Item>& items();
// Counts every change of the list, so that a painter knows when to repaint.
unsigned long generation();
// Forgets the list, the drawing state and the window (tests start afresh).
void reset();
// Puts back a list taken earlier with items() (a picture drawn for the
// printer leaves the screen's list as it was).
void restore_items(const std::vector<Item>& items);

}  // namespace vk
#endif
