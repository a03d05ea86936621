// Services of the order database for the cutting-path module: little holes,
// cut-state tests and searches over the cutting list, the automatic cutting
// state (flag, pseudo parts, pick failures), bevel look-ups, the cutting list
// drawn into the current geometry, and offset trials with tube leads.
//
// Conventions: nested parts are counted from 1 and unique parts from 1 in the
// arguments unless said otherwise; record indices of the cutting list and the
// insertion list are 0-based. A little hole in a head entry of a part contour
// section is written with the contour number -1 - (its item index in the
// unique part's geometry, from 0). Arrays handed out come from utl_malloc and
// are freed by the caller with utl_free.
#pragma once
#include <stdint.h>

#include "geoitem.h"
#include "vexo_types.h"

// One little hole of the current order's plate (28 bytes).
typedef struct LITTLEHOLE {
  int32_t state;   // -1 not cut, else the list index of the section that cuts it
  float radius;
  float x, y;      // centre on the plate
  int32_t part;    // nested part index, from 0
  int32_t item;    // item index in the unique part's geometry, from 0
  int16_t pass;    // 0, or the list pass in which it is cut (0 cutting list, 1 insertion list)
  int16_t spare;
} LITTLEHOLE;

// One pseudo part: the area a lead placed by the automatic cutting occupies.
typedef struct PseudoPart {
  struct PseudoPart* next;  // the record pushed before this one
  int32_t kind;             // 1 lead-in, 0 lead-out
  int32_t count;            // outline points (at most 1023), -1 when it could not be built
  RealPoint outline[1024];
  float radius;             // largest distance of an outline point from the centre
  float cx, cy;             // centre of gravity of the outline
  int32_t level;            // list length when it was pushed (0 from a whole list)
} PseudoPart;

// One entry of the pick-failure table.
typedef struct PIKFAIL {
  int32_t key;
  float offset;  // smallest offset seen
  int32_t count;
} PIKFAIL;

VX_BEGIN_C

// ================================================================ little holes
// Rebuilds the table from every nested part's little-hole items (the last
// hole of the last part first), each with the state found in the cutting list.
void cut_build_little_holes(void);
void cut_free_little_holes(void);
// Every hole not cut, pass flag 0.
void cut_restart_little_holes(void);
// The table (owned by the store) and its count.
LITTLEHOLE* get_Holes(int* count);
// For a cut record i: *not_cut 0 and -1 - its item index; otherwise (i out of
// range, or not cut) *not_cut 1 and 0.
int get_little_hole_ind(int i, int* not_cut);
// The hole of nested part `part` (from 1) whose item index is -1 - entry
// takes the state value; answers value, or -1 - entry when there is none.
int cut_set_hole_index(int part, int entry, int value);
// Record i of the cutting list is a head entry (part, -1 - item): that hole
// becomes not cut.
void cut_undo_hole(int i);
// Record `index` of the table cut in the given pass: its state + 1, else 0.
int n_locate_hole_in_CT(int pass, int part, int index);
// A duplicated cut of a hole: direction <= 0 takes a cut hole (new index
// state + 1), direction > 0 an uncut one (new index -1); flag 0 then. On the
// refused paths (messages 11167, 11151, left out when silent) the outputs
// are new index -1 and flag 1.
void duplicate_little_holes(int* state, int direction, int* new_index, int* flag, int silent);
// The hole nearest to (x, y) by the distance to its circle: answers its
// record index with the nested part (from 1), the nearest point of its circle
// and the distance. A point inside a hole answers -1 at once (part -1, the
// negative distance). An empty table answers 0 with part 0 and distance 1e25.
int cut_inq_closest_hole_in_part(float x, float y, int* part, float* px, float* py, float* distance);
// Orders records within groups of consecutive records of one nested part as
// nearest-neighbour chains; mode not 0 orders only the first group of
// part_index (from 0), starting at the hole nearest to (x, y), and leaves a
// group of fewer than four records as it is.
void sort_by_dist(LITTLEHOLE* records, int n, int mode, int part_index, float x, float y);
// Appends a hole's lead-in (side 1; the points are taken in reverse order) or
// lead-out (side 0, closed by code 9) with the small-holes lead descriptor of
// the cutting module; size is the hole radius for relative values.
void n_set_tchub(int side, const float* points, int n, float dx, float dy, float size);

// ================================================================ cut-state tests and searches
int cut_set_KUTPAR(int v);
int cut_inq_KUTPAR(void);
float cut_set_tolsee(float v);
float cut_inq_tolsee(void);
// The n records from index + 2 of records as head i cuts them (points moved
// along y: -(i - 1)·distance for i <= below + 1, +(i - below - 1)·distance
// otherwise) into out.
void polhed(int i, int below, float distance, int index, const RealPoint* records, int n, RealPoint* out);
// First separate path block whose first point lies within tol: *index its
// opening (0 when none); answers *index.
int n_locctg(float x, float y, int* index, float tol);
// A part item section whose first or last path point lies within tol:
// *index its opening (0 when none); answers the number of such sections.
int n_loccto(float x, float y, int* index, float tol);
// The stored cut path (kind 5 or bevel kind 19 items of the unique parts,
// placed) nearest to (x, y) by its first point (*end 0) or last point (*end
// 1): *part the nested part (0 when nothing lies within tol), *item its item
// number (from 1), *n its point count, (*sx, *sy) its first point. A bevel
// path that passes within tol and nearer than every path end is the answer
// itself. A bevel path of the second type (header y above 0) met while
// bevel_allowed is 0 shows message 1906 and answers -1; otherwise 0.
int cut_lookto(float x, float y, int bevel_allowed, int* part, int* item, int* end, int* n, float* sx, float* sy,
               float tol);
// In the part contour sections of the cutting list (flag 0, from record 8)
// or of the insertion list (flag not 0): the first head entry (part,
// contour) whose head path (moved for its head, up to the lead-out) starts,
// or else ends, within tol of (x, y) gives that point; *found becomes 1
// (it is left as it was when nothing is found).
void n_leparn(int flag, int part, int contour, float x, float y, float* ex, float* ey, int* found, float tol);
// Is contour `contour` of nested part `part` cut: the index + 1 of the first
// head entry that cuts it (a part contour section entry (part, contour), or
// a common cut naming the part), in the cutting list and, while KUTPAR is 2,
// the insertion list; 0 when none. With near_ not 0 the entry's head path
// must also pass within tol of (x, y). A negative part asks for the little
// hole with table index contour.
int cut_locpar(int part, int contour, float x, float y, int near_, float tol);
// -1 when (x, y) lies within tol of the first or last point of a separate
// path block, else 2.
int cut_tsttg(int flag, float x, float y, float tol);
// Undoes the cut numbers of the section opening at record i; answers the
// number of heads + 1.
int cut_uncut_couple(int ignored, int i);
// The first macro block bound to a part whose point lies within tol of (*x,
// *y) in the cutting list (flag 0, from record 8) or the insertion list:
// *index its opening + 1, *contour the y of its first head entry, (*x, *y)
// its macro point; answers its first head entry's part, 0 when none.
int n_lookma(int flag, float* x, float* y, int* index, int* contour, float tol);
// Appends the head entries of the head copies of a section of kind 5, 6 or
// another being written: for the heads below the master (-distance, -2
// distance, ...) then the others (+distance, ...), the nested part of the same
// unique part at the master's x and y + offset (within 0.01; 0 when none),
// whose cut number goes up by one. A little hole of a copy is marked cut at
// the list count; a common cut also finds and counts the partner's copy.
void cut_lstheads(int part, int contour, int heads, int below, float distance, int kind);
// Checks the head copies of a contour cut, below the master then above:
// the first non-zero head test answers (1 no copy within 0.025, 7 another
// angle, 8 another mirror state, 9 the copy's contour is already cut near
// (x, y + offset) when near_ > 0). A positive answer shows message 11198 when
// report > 0 and no automatic cut runs.
int cut_tstheads(int part, int contour, float x, float y, int near_, int heads, int below, float distance, float tol,
                 int report);
// 1 when a part item section of the cutting list (flag 0) or of the
// insertion list has a head entry of part and item number item, else 0.
int cut_tstto2(int flag, int part, int item);
// The copy of part at y + offset (within 0.01): -1 none, -7 another angle,
// -8 another mirror state (each shows message 11200); with check < 0 then 0,
// else whether the copy's item is cut (cutting list, and the insertion list
// while KUTPAR is 2).
int cut_tsthto(int part, int item, int check, float offset);
// cut_tstto2, then the copies of the last head block of the cutting list.
int cut_tstto1(int flag, int part, int item);
// cut_tstto1 on the cutting list, then on the insertion list while KUTPAR is 2.
int n_tstto(int part, int item);
// Cutting side of the part item section whose first head entry is record
// *i: *side -1 or 1 and *result 0, or *result -1 when *i names no such entry.
void INQ_ISIDE(int* i, int* side, int* result);

// ================================================================ automatic cutting
int get_auto_cut_flag(void);
int set_auto_cut_flag(int v);
// Frees a stack still linked, then builds pseudo parts for every lead of the
// cutting list; answers the number built.
int build_pseudo_db(float d);
// Outline of one pseudo part around lead points: answers its point count, -1
// when it cannot be built.
int n_build_pseudo_part(float d, int kind, const RealPoint* pts, int n, RealPoint* out, float* radius, float* cx,
                        float* cy);
void inc_nbDB(void);
int get_nbDB(void);
PseudoPart* get_pdb_first(void);
PseudoPart* get_pdb_first_next(void);
PseudoPart* set_pdb_first(PseudoPart* p);
// Frees records from the head while their level is at least level (-1 or 0
// frees all); answers the new head.
PseudoPart* free_pseudo_db(int level);
void n_auto_uncomplete_backup(int start, int a, int b, int* pa, int* pb);
void set_min_current_offset(float v);
float get_min_current_offset(void);

// Pick failures.
void pk_process_pikpar_failed(float ax, float ay, float bx, float by, int k);
int pk_save_pikfail(int key);
PIKFAIL* pk_find_curr_pikfail(int key);
void correct_pikfailDB(float a, float b);
void set_pikfail_size(int n);
void put_cnt_fail(int n);
int oto_fail(int* n, PIKFAIL** table);
void cut_oto_fails(int* n, int* keys, float* offsets, int f1, int f2);

// Contours and holes. Placements are counted from 0 in n_insipa,
// if_there_are_parts_in_the_hole, n_getInternalPoint, if_was_cutt and
// inq_bevel_of_perimeter, from 1 in the answers of cut_pikpar and in
// cut_locate_bevel.
// The placement (from 1) and contour to cut at (x, y), with the distance and
// nearest point of that contour; -(nested part number) with *contour the
// table index when a little hole is as near; 0 inside a hole or a little
// hole, on a dummy part or off every part.
int cut_pikpar(float x, float y, int* contour, float* dist, float* fx, float* fy);
// The same for the point where the lead record rec ends (the end of an arc
// record); with flag not 0 a candidate whose outline the lead's first element
// crosses is taken too, and only the placement is answered.
int cut_pikpar_for_lead(int flag, int rec, int* contour, float* dist, float* fx, float* fy);
// 1 when placement j lies directly in a hole of i, -1 when through others, else 0.
int n_insipa(int i, int j);
int if_there_are_parts_in_the_hole(int i, int k);
void n_getInternalPoint(int i, int k, float* p);
int if_was_cutt(int i, int k, int with_bevel, float tol);
// Lead-out gap of contour class c in the cutting module (relative values times size).
float get_cutout_gap(int c, float size);
int n_if_duplic_auto(int reverse, int start, float x0, float y0, float ay, float ax, int mirror, float sx, float sy,
                     float s, float c, float l0, float l1, RealPoint* pts, int* n);
// Signed turning angle (radians) at point b of a marker list.
float n_ang_seg(const RealPoint* pts, int n, int b);

// Bevel items. An angle of 1400 or more in a BEVSTART marker carries the
// extra flag (1400 is what the writer adds). Item numbers k count from 1 up
// to the part's item count.
int inq_bevel_type_and_angle(const GEOITEM* item, int* type, float* angle);
int build_bev_start_end(const GEOITEM* item, RealPoint** pts, int* n, int* sections);
int inq_bevel_of_perimeter(int i, int key);
int cut_locate_bevel(int n, int key, int* flag);
void GET_BEVEL_TABLE_PARAMETERS(int* n, int* k, int* seq, int* start, int* end, float* angle, float* end_value,
                                int* flag);
void GET_BEVEL_ROTATION_PARAMETERS(int* n, int* k, int* count, int* idx, int* pos, float* angle1, float* angle2,
                                   int* status);
void CLEAR_BEVEL_ROTATION_PARAMETERS(void);
void nc_clear_bevel_rotation_parameters(void);

// ================================================================ cutting list to geometry
// Draws records first..last (from 1) of the cutting list (list 0) or the
// whole insertion list into the current geometry.
void save_cut_list_to_geo(int first, int last, int code, int list, int skip_holes, float size);
int set_dir_color(int v);
// Whether the lead-in at record i starts a little-hole cut; i becomes the
// index of its closing code 9 when it does.
int cut_is_it_hole(const RealPoint* records, int n, int* i);

// ================================================================ offset trials and tube leads
void n_tryoffs(int side, float distance, const float* x, const float* y, int n, float* ox, float* oy, int* on,
               int* error, int tolerance_code, int warn);
void n_tryoffsP(int side, float distance, const RealPoint* pts, int n, RealPoint** out, int* on, int* error,
                int tolerance_code, int warn);
void addoffs(int side, float distance, const float* x, const float* y, int n, int ignored, float** ox, float** oy,
             int* on, int* error);
void addoffs_p(int side, float distance, const RealPoint* pts, int n, int i1, int i2, int i3, RealPoint** out,
               int* on, int* error);
void slope_bev(const float* x, const float* y, float px, float py, float* ux, float* uy, float* ox, float* oy,
               int* count);
int n_tube_offset(const float* x, const float* y, int n, int direction, float offset, float** ox, float** oy,
                  int* on, int* closed);
int n_tube_lead(const float* x, const float* y, int n, int direction, int mode, int side, int in_kind,
                float* in_length, int out_kind, float* out_length, float overlap, float** ox, float** oy, int* on,
                int* closed);
// n_tube_lead with every argument by reference (the NC module's tube
// output); *result gets its answer.
void TUBE_LEAD(const float* x, const float* y, const int* n, const int* direction, const int* mode, const int* side,
               const int* in_kind, float* in_length, const int* out_kind, float* out_length, const float* overlap,
               float** ox, float** oy, int* on, int* closed, int* result);

VX_END_C
