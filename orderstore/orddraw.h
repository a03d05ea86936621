// Drawing of the current order into the display list: the plate outline and
// the placed parts, each placement its own group so that it can be erased or
// redrawn alone. At load the library hands the core its order hooks (read,
// test, free, draw, find the placement under a point).
#pragma once
#include "vexo_types.h"

VX_BEGIN_C

// Draws (draw 1) or erases (draw 0) placement n (from 0); a and b are kept
// for the nesting module's drawing modes, mode 0 normal. Nothing for a
// placement that does not exist.
void ord_dropin(int n, int a, int b, int mode, int draw);
// Unique part i (from 0) of the current order from its own stored contours
// (arcs kept), unplaced, in colour 7: the part's shape without its model.
// 0 drawn, -1 no such part or a part without contours.
int draw_ord_part(int i);
// The unique part draw_ord_part drew last (a redraw of the module draws it
// again), -1 none; forgotten when a model part is shown instead or the order
// is freed.
int ord_shown_part(void);
void ord_forget_shown_part(void);
// The whole order: plate outline in colour 3, placed parts in colour 7,
// then the cutting path.
void ord_draw_order(void);
// The plate outline alone, in colour 3.
void ord_draw_plate(void);
// The plate outline and the placed parts alone, without the cutting path
// (what the path is then drawn over, cut by cut); the three values are kept
// for the drawing modes of the callers, all drawn alike.
void ord_cutdro(int* mode, int a, int b);
// The cutting path of the current cutting list (cut_draw_records over the
// whole list, with the moves between the paths).
void cut_draw_path(void);
// The placement whose placed outer contour holds (x, y), the last drawn
// (uppermost) first; -1 none.
int ord_find_placement(float x, float y);

VX_END_C

#ifdef __cplusplus
#include "cutlist.h"
// Draws the paths of the elements of r that begin in [from, to]: sections
// (leads, contours, items, path blocks) as cuts in colour 1, with the
// further heads' copies under a head block; plain runs and the moves
// between paths (moves true) as the material mode has them: dashed in
// colour 6 above the material, cuts in it. highlight >= 0 draws everything
// solid in that colour.
void cut_draw_records(const cutl::Reader& r, int from, int to, int highlight, bool moves);
#endif
