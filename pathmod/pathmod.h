// The cutting-path module (APP_CUT, 2108): the torch path of the current
// order's plate. For each contour of each placed part it decides where the
// torch pierces, how it enters and leaves the contour (lead-in, lead-out),
// how it turns sharp corners (corner loops) and how little holes are cut,
// and appends all of it to the order's cutting list (cutlist.h).
//
// A contour is written as: lead-in (CUT23, 7) from the pierce point to the
// contour's start, the section (CUT23, 5) with the contour's path from its
// start in cutting direction, the lead-out (CUT23, 8) from the contour's end
// outward, closed by (CUT23, 9). A contour cut is atomic: when any piece
// cannot be built the list (and the parts' cut numbers) are as before.
//
// Relative lead values (|v| > 1000: (|v| - 1000) times a size) are scaled by
// the contour's size: half the smaller side of its box, arcs counted with
// their whole circle (so a round hole's size is its radius); a little hole
// uses its radius.
//
// Corner loops (n_tricor_p). A corner is a vertex between two straight
// elements whose inside angle (between the edge coming in and the edge going
// out) is at most the maximum angle and that points out of the material (a
// convex corner of a part, a concave one of a hole's outline seen from the
// hole). With u the unit direction coming in, v the one going out, C the
// corner and e the edge or radius:
// - 1 Triangle: C, C + e*u, C - e*v, C. The torch overruns along the incoming
//   line, crosses to the outgoing line behind the corner and comes back, so
//   the corner stays sharp.
// - 2 Arc: C, C + e*u, an arc of radius e about C round the outside to
//   C - e*v, C. As the triangle, with a round crossing.
// - 3 Fillet: C, C + d*u, round the circle of radius e that touches both
//   lines beyond the corner (centre on the outer bisector, d = e / tan(angle
//   / 2) from the corner to its touching points) the far way to C - d*v, C. A
//   loop round a fillet of the two lines, outside, so the corner stays sharp.
// Corners at arc elements and concave corners keep their path.
#pragma once
#include <stdint.h>

#include "vexo_types.h"

VX_BEGIN_C
// Empty entry: the module switch calls it; it only binds the library.
void Cut(void);

// ================================================================ module and state
int app_cut(void);
int app_cut_au(int* parts, int* second, int* third, int* flag);
int CutExit(int* next);
void CutFunctionInit(void);
void CutArrangeScreen(void);
void restart_cutt(void);
int check_key_cut(void);
void reset_cut_draw(void);
void CutMouseMove(float x, float y);
void CutMouseDown(float x, float y, int button);
void CutMouseUp(float x, float y, int button);
void CutMouseDblClk(float x, float y, int button);
void CutKeyChar(float x, float y, int key);
int get_cur_mode(void);
int get_click_mode(void);
void cut_set_click_mode(int mode);
int cut_get_Inout_mode(void);
void cut_set_Inout_mode(int mode);
int cut_get_Inmat_mode(void);
int cut_set_Inmat_mode(int mode);
int cut_get_Icorner_mode(void);
int cut_set_Icorner_mode(int type);
int cut_get_Kurmod(void);
int cut_set_Kurmod(int v);
intptr_t cut_get_Modraw(void);
intptr_t cut_set_Modraw(intptr_t v);
int cut_get_Locd1(void);
void cut_set_Locd1(int v);
int cut_get_Locd2(void);
void cut_set_Locd2(int v);
int cut_get_Ledup(void);
int cut_set_Ledup(int v);
intptr_t cut_get_KKKON(void);
intptr_t cut_set_KKKON(intptr_t v);
void cut_get_last(float* x, float* y);
void cut_set_last(float x, float y);
// Insert Section state: setting it sets the cutting-list mode (2 active, 1 not).
void cut_set_insert_state(int active, float sx, float sy, float ex, float ey, int w1, int w2);
int cut_get_insert_state(float* sx, float* sy, float* ex, float* ey, int* w1, int* w2);
int cut_get_headdist_flag(void);
void cut_set_headdist_flag(int v);
int cut_get_stitch_flag(void);
void cut_set_stitch_flag(int v);
// 1 when the cut mode is allowed with the current lead kinds (class -1: all
// classes), else 0.
int cut_mode_allowed(int mode, int cls);
// The tolerance the module uses for the nesting contours (0.2 times real
// setting 40, kept here instead of in the setting).
float cut_get_contour_tolerance(void);

// ================================================================ leads and pierce
// Default point count of a built-in kind (1 to 18), 0 for any other.
int cut_lead_default_count(int kind);
// Gap class of a kind: 0 to 3 from n_inq_kutkod.
int cut_lead_class(int kind);
// Builds and writes one lead: (x, y) the contour point, (tx, ty) the unit
// tangent there, segx/segy the contour's pairs at the point (2, or 5 for an
// arc), in 1 lead-in / 0 lead-out, contour 0 outer. *first gets the index of
// the first lead point, (*ex, *ey) the lead's end. *error > 0: nothing written.
// Relative values are scaled by the size of the contour of that number through
// the point; where none passes there, a relative value is refused.
void cut_pinout(float x, float y, float tx, float ty, const float* segx, const float* segy, int kind, int in,
                int contour, int direction, int* first, float* ex, float* ey, int* error);
// The same with the segment as one pair array (5 pairs when pair 1 opens an arc).
void cut_pinout_p(float x, float y, float tx, float ty, const RealPoint* seg, int kind, int in, int contour,
                  int direction, int* first, float* ex, float* ey, int* error);
// cut_pinout with a size for relative values.
void cut_pinout_sized(float x, float y, float tx, float ty, const float* segx, const float* segy, int kind, int in,
                      int contour, int direction, float size, int* first, float* ex, float* ey, int* error);
// cut_pinout, then the new records drawn; (*lx, *ly) the lead's end.
void n_pinout(float x, float y, float tx, float ty, const float* segx, const float* segy, int kind, int in,
              int contour, int direction, float* lx, float* ly, int* error);
// n_pinout with a size for relative values.
void n_pinout_sized(float x, float y, float tx, float ty, const float* segx, const float* segy, int kind, int in,
                    int contour, int direction, float size, float* lx, float* ly, int* error);
// Writes a lead record (see the header comment); points from the contour point
// outward. Answers 0, or 1 when count < 1 (nothing written).
int cut_wrlead(int in, int kind, float size, float tx, float ty, const float* xs, const float* ys, int count,
               float* ex, float* ey, int* first);
int cut_appdir(int in, int kind, float size, float x, float y, float length, float tx, float ty, float ix, float iy,
               int* first);
void cut_piO07(int in, int kind, float x, float y, float tx, float ty, float ix, float iy, int* first);
void cut_piO08(int direction, int in, int contour, float size, float x, float y, float ix, float iy, float tx,
               float ty, float* xs, float* ys, int* count, int* first, int* error);
void cut_piO13(int direction, int in, int contour, float size, float x, float y, float tx, float ty, float ix,
               float iy, int* first, int* error);
// A user lead (kind above 20): the symbol placed at (x, y) on the scrap side,
// turned and scaled by the lead's values; 0 built, 1 no symbol (count 0).
int cut_piousr(int kind, int direction, int in, int contour, float x, float y, float tx, float ty, float* xs,
               float* ys, int* count, float size);
// Where user lead symbols come from (null: the lead-shape library); the
// source writes up to capacity points of a kind's symbol and answers their
// number (0 or less: none).
void cut_set_lead_symbols(int (*source)(int kind, RealPoint* points, int capacity));

// ================================================================ contour cut
void n_cutand(float x, float y, int part, int contour, float angle, float edge, int type, int direction, int* error);
void n_cutand_flex(int phase, float x, float y, float* sx, float* sy, int part_number, int contour, float* tx,
                   float* ty, int* first, int* error);
int cut_build_tchub(int direction, int in, float x, float y, float tx, float ty, int contour, const RealPoint* seg,
                    int* count, RealPoint* out);
void cut_partial_points(float angle, float edge, int type, int contour, int direction, float sx, float sy, float ex,
                        float ey, int first, int last, RealPoint** points, int* count, int no_corners);
double get_corner_flex(void);
void set_corner_flex(double angle);
// Error words of n_cutand beyond those of the lead builders.
enum {
  CUT_ERR_GAP = 4,       // a start or end gap does not fit on the contour
  CUT_ERR_MATERIAL = 5,  // the lead kinds are refused for the material mode
  CUT_ERR_HEADS = 6,     // the heads cannot cut the contour
  CUT_ERR_OUTLINE = 7,   // the placement has no outline for the contour
  CUT_ERR_LEAD = 8       // a lead could not be placed (no points)
};

// ================================================================ corners
int GetCornerCut(void);
void GetCornerCutParam(int* type, float* angle, float* edge);
void ResetCornerCutParam(void);
void SetCornerCutParam(int type, float angle, float edge);
// Inserts corner loops into a marker list (closed 1: the list is a whole
// contour, its closing point a corner too). *points may be reallocated
// (utl_realloc); *count is updated. direction: the contour's cutting sense
// relative to its material, 1 material on the right, -1 on the left.
void n_tricor_p(float edge, float angle, int type, int contour, int closed, int direction, RealPoint** points,
                int* count);

// ================================================================ little holes
void cut_little_hole(int hole, int side, int mode, int material, float* x, float* y, int* found, int* error);
float get_auto_entr_off(void);
void set_auto_entr_off(float v);
VX_END_C

// ================================================================ duplicate cuts
VX_BEGIN_C
// Copies the duplicate section, records first..last (0-based, opener to
// closer), onto placement *target (from 1; a negative number is made
// positive) of the same unique part, mapped by the placements' difference of
// position, angle and mirroring. mode_before is the material mode in force
// before the section. *error: 0 done, 1 refused (nothing appended; message
// 11106 when interactive), -2 the check failed hard. Answers *error.
int cut_duplic(int first, int last, int mode_before, int* target, int interactive, float wx0, float wy0, float wx1,
               float wy1, float last_x, float last_y, int* error);
// Toggles the material mode and records the switch at the list's end (a
// trailing material record is replaced, open control records after the last
// block end are dropped); answers the new mode. A list without its prologue
// is left as it is.
int cut_change_mat(void);
// The duplicate section around picked records s..e: *flag 1 (one record) or
// 2, *first the opener (lead-in, its via point, stored path or macro) and
// *last the closer (9, 12 or the macro's 22); feed set 3 and *feeds (ten
// values) the feeds before it. 0, or -1 with message 11105 (a separate
// sequence inside) or 11167 (no opener or closer).
int cut_section_bounds(int s, int e, int* flag, int* first, int* last, float* feeds);
// Un-highlights the old section; -1 when record is not in the list.
int cut_section_clear(int record, int* flag, int first, int last);
// 1 while a new duplicate section is picked.
int cut_get_section_defining(void);
// Command "Define Duplicate" (9041): picks a new duplicate section; 0 when it
// only stopped a running cut drawing.
int CutDefineSection(void);
// Cut mode 4: picks of placements to copy the section onto, or the section's
// definition when none is valid (message 11168 first).
int cut_duplicate_start(void);
VX_END_C
#ifdef __cplusplus
#include "corekit.h"
VX_BEGIN_C
// The two-point section pick (which 0 Delete Section, 1 duplicate section).
int cut_section_pick(int which, KrnProcessor processor);
VX_END_C
namespace pathmod {
// A duplicate pick at (x, y): the section copied onto the placement there
// (1), nothing there (0), refused (-1).
int duplicate_pick(float x, float y);
// A section point pick; *stage 0 before the first pick. Answers 0 refused,
// 1 first point held, 2 section defined.
int section_pick(float x, float y, int* stage, double held[3]);
void set_section_defining(int v);
}  // namespace pathmod
#endif
