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
// Draws the geocut path from its start (mode 0), or its erasure (mode 1),
// waiting delay ms at each element; digit keys change the delay, '0' ends
// it. The drawing-done flag is 0 while it runs and 1 after.
void replay_cut_list(int delay, int mode);
// Draws the contour that starts at the first (30) at or after record from;
// *to receives the index of its (32).
void draw_contour_range(int marks, int mode, int from, int* to, int delay);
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

// ---------------------------------------------------------------- geocut files
typedef struct BkFile BkFile;
// A named geocut file in the Geocut folder (".gec" added when missing) from
// the cutting list (side 0) or from the side list's count of the given
// pairs (side 1). 0, or -1 when the name cannot be used or the file was not
// written (the old one stays).
int n_writegct(const wchar16* name, int side, const float* pairs);
// The work file "GEOCUT.VXO" (plain under UserInt 55). 0 or -1.
int write_geocut(void);
// A named file read whole and checked; only then it replaces the drawing and
// the path (side 0) or the drawing and the side list (side 1). (x, y): the
// first record or the drawing's lower left corner; the lead settings read.
// 0 read, 1 not opened, 3 damaged (nothing changed).
int read_geocut_file(const wchar16* name, int side, float* x, float* y, int* leads_flag, int* in_kind,
                     float* in_length, int* out_kind, float* out_length);
// The work file, likewise (always to the cutting list).
int read_geocut_work(float* x, float* y, int* leads_flag, int* in_kind, float* in_length, int* out_kind,
                     float* out_length);
// count pair lines of an open file into the cutting list (or the side list);
// references are checked against the current drawing. 1 read, 0 refused.
int read_gct_list(long count, BkFile* file, int side);
// Loads a named file into the module; on failure message 1850 and -1, the
// work in memory kept. 0 loaded.
int read_gec(const wchar16* name, float* x, float* y);
// The module's start: the work file, else the drawing module's "GEOMET.VXO"
// without a path. 0.
int read_geocut(float* x, float* y, int* leads_flag, int* in_kind, float* in_length, int* out_kind,
                float* out_length);
// The module's readFile: a named file's drawing and lead settings, its path
// aside. 0, or -1 with message 1850.
int n_read_geocut_to_Geometry(const wchar16* name);
// Deletes a named file (asking question 9295 first when ask is set: 1 when
// not confirmed). 0 removed.
int remove_gec(const wchar16* name, int ask);
// Pairs in the side list.
int get_geonpct(void);
// "Geometry" (any case) loads the drawing module's work file; another name
// a geocut file (".gec" added when missing). 0 loaded, -1 not (said).
int load_geocut_source(const wchar16* name);

VX_END_C
