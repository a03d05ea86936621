// The geocut module (APP_GEOCUT): cutting a drawing directly, without parts,
// orders or nesting. The operator clicks on the current drawing; the module
// follows the chain of connected lines, arcs and polylines, asks where it
// branches, adds leads on the kerf side and writes the path into the order
// store's cutting list as geocut contours (see gecstate.h for the records).
//
// The exports below are the module's flat interface to the core, the shell
// and its tests. Coordinates are world millimetres.
#pragma once
#include "vexo_types.h"

VX_BEGIN_C

// Empty entries: the module switch calls them; they only bind the library.
void Geocut(void);
void GeocutArrangeScreen(void);
void set_mode_cut(void);

// ---------------------------------------------------------------- module
// The module's entry: answers 0, or 2102 (the Start module) without a post.
int app_geocut(void);
// Status fields, the drawing and the start point of a fresh start.
void GeocutFunctionInit(void);
// Leaves the module; *next becomes -1.
int GeocutExit(int* next);

// The module's refresh: the drawing, the path and a waiting candidate.
void gec_rfs(void);
// The key that interrupts a drawing, handed out once (0 none).
int check_key_gec(void);
// A running drawing is told to finish without delays.
void reset_draw_gec(void);

// ---------------------------------------------------------------- tracing
// The left-button pick when no other action runs: a new contour at (x, y), or
// the accept of the highlighted candidate while a branch waits.
int geocut_pick(float x, float y);
// Change Direction: the highlight moves to the next free branch (or the side
// of a closed item flips).
void next_candidate(void);
// Leaves the selection mode and merges touching contours.
void end_selection(void);
// The machine start point of the geocut path.
void get_geocut_start_points(float* x, float* y);
void set_geocut_start_points(float x, float y);
// Start and opposite point of a full circle waiting for an accept.
void set_pstart(float x, float y);
void set_pend(float x, float y);
// 1 when leads are on (a lead length above 0.01).
int get_mode_cut(void);
// The selection mode: -1 none, 2 a branch waits, 4 contours are picked.
int get_mode_sel(void);
// Sets the path's changed flag; answers it.
int set_gec_chn(int flag);
// 1 when the item is in no contour of the path.
int gec_item_is_free(int item);

// ---------------------------------------------------------------- path editing
// One undo step of the path (Undo / End Cut).
int gec_undo(void);
// Merges contours that touch (a (32)(30) seam within 0.01) from record start on.
void comp_cut_list(int start);
// Removes deleted items from the drawing and renumbers the item references
// of the path (mode 0) or of the caller's count pairs (mode 1).
int sqzgeocut(int mode, int count, float* pairs);
// Restart: frees the open contour, the candidates and the cutting list.
void fremem1(void);

// ---------------------------------------------------------------- lead settings
// Lead-in kind 1..5, lead-out kind 0..5 (0 none), lengths in millimetres.
void Get_Cec_Pre_Attr(int* in_kind, float* in_length, int* out_kind, float* out_length);
void Set_Cec_Pre_Attr(int in_kind, float in_length, int out_kind, float out_length);

VX_END_C
