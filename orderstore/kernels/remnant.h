// The automatic remnant kernel: the reusable rest of a nested plate, right of
// everything cut on it (towards larger x), and the cut that separates it.
//
// Every argument is passed by reference. Polylines are parallel float arrays
// x[], y[] with a point count; the first point is x[0], y[0] (point 1 of the
// kernel's numbering). A cut path is a sequence of pieces, each followed by
// the separator (-999, -999); a point whose x and y both lie below -998 is a
// separator. Output arrays hold room for 7934 points.
//
// The kernel reads the current geometry (the paths cut on the plate, filled
// in by the caller) and, for a plate given by its outline, the current order's
// plate outline. It is not re-entrant.
#pragma once

extern "C" {

// Error codes of OTOREM and OTOREMP.
enum {
  OTOREM_OK = 0,
  OTOREM_EMPTY = 1,      // the current geometry holds no item
  OTOREM_NO_ROOM = 2,    // no room for a remnant
  OTOREM_OFFSET = 3,     // offset above 150, or the offset failed
  OTOREM_STRIP = 4,      // minimum strip above a third of the plate, or strip removal failed
  OTOREM_OUTLINE = 5     // no sound separating cut on the plate outline
};

// The kernel entry. method: 0 around parts, 1 by steps, 2 straight line.
// offset, hstep and vstep are raised to their least values (2.5, 2.5, 25) and
// written back; for a plate given by its outline the plate box becomes the
// outline's box. On an error the output counts are 0.
void OTOREM(int* method, float* offset, float* strip, float* hstep, float* vstep, float* start_dist,
            float* end_dist, float* left, float* bottom, float* right, float* top, float* cut_x,
            float* cut_y, int* cut_n, float* rem_x, float* rem_y, int* rem_n, float* cg_x,
            float* cg_y, float* size, int* error);
// The rectangle stage of OTOREM on the plate box.
void OTOREMP(int* method, float* offset, float* strip, float* hstep, float* vstep, float* start_dist,
             float* end_dist, float* left, float* bottom, float* right, float* top, float* cut_x,
             float* cut_y, int* cut_n, float* rem_x, float* rem_y, int* rem_n, int* error);
// Sets planekit's tolerance code to 2; the value is not used.
void CUT_VALUES(int* value);

// Right-hand envelope of the current geometry's lines, arcs and polylines
// over the scan box: n is the room on entry, the point count on return.
void PARREM(float* scan_left, float* scan_right, float* scan_bottom, float* scan_top, float* x,
            float* y, int* n);
// Largest x at height y where the segment from the scan left to the scan
// right x meets one of the listed items (numbers from 1); starts from the
// end-point x when flag is 1.
void RAYREM(float* y, int* flag, float* end_x, int* count, int* items, float* scan_left,
            float* scan_right, float* result_x);

// Strips narrower than strip removed from a closed polygon; fail 1 when an
// offset could not be made (or the result outgrew its room).
void KNIREM(float* x, float* y, int* n, float* strip, float* out_x, float* out_y, int* out_n,
            int* fail);
// Boundary by method 1 (straight line) or 2 (by steps) over the grid.
void STPREM(int* method, float* scan_bottom, float* scan_right, float* scan_top, int* columns,
            float* column_width, int* rows, float* row_height, float* x, float* y, int* n,
            float* out_x, float* out_y, int* out_n);
// hit 1 when the polyline passes through the box (edges included).
void INBOXS(float* x, float* y, int* n, float* left, float* bottom, float* right, float* top,
            int* hit);

// Cut path and remnant outline of a boundary on the plate rectangle. Both
// counts are 0 when the boundary's crossings with the plate edges do not
// pair into entries and exits.
void CUTREM(float* x, float* y, int* n, float* start_dist, float* end_dist, float* left,
            float* bottom, float* right, float* top, float* cut_x, float* cut_y, int* cut_n,
            float* rem_x, float* rem_y, int* rem_n);

// On a plate given by its outline.
void REM_KNIVES(float* strip, float* ox, float* oy, int* on, float* bottom, float* top,
                float* cut_x, float* cut_y, int* cut_n);
void REM_KNIFE(float* strip, int* direction, float* bottom, float* top, float* ox, float* oy,
               int* on, float* px, float* py, int* pn);
void REM_REM(float* ox, float* oy, int* on, float* cut_x, float* cut_y, int* cut_n, float* bottom,
             float* top, float* new_x, float* new_y, int* new_n, float* rem_x, float* rem_y,
             int* rem_n, int* error);
// Drops the crossings whose path position exceeds 9990 from the eight arrays.
void SQUEEZE_REM(int* count, float* x, float* y, float* path_seg, float* path_t, float* out_seg,
                 float* out_t, float* path_pos, float* out_pos);
void REM_ENDS(float* start_dist, float* end_dist, float* cut_x, float* cut_y, int* cut_n);
void REM_END(float* start_dist, float* end_dist, float* px, float* py, int* pn);

// Tracing aids: draw a polyline, a cut path, or a frame on the screen.
void DRAW_POLY(float* x, float* y, int* n);
void DRAW_POLYB(float* x, float* y, int* n);
void DFRAME(float* left, float* bottom, float* right, float* top, int* colour);

}  // extern "C"
