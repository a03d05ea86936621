// shapestore: the one current geometry of the program (an ordered list of
// GEOITEMs), its creators, accessors, deletion and undo journal, copies and
// transforms of whole geometries, the geometry text blocks and files, the
// symbol libraries, point lists turned into items, extents and the
// by-reference entries of the numeric kernels.
//
// Conventions of this interface:
// - Item indices are 0-based positions in the current geometry; the upper-case
//   kernel entries take every argument by reference and count items from 1.
// - Point lists are float pairs (x0, y0, x1, y1, ...) in the marker-list
//   encoding of vexo_types.h (FLARC arcs, bevel markers).
// - Creators answer the new item's index or -1 when they refuse; their last
//   argument is the undo step: -1 records nothing, 0 joins the current step,
//   1 opens a new step.
// - Every array handed out or taken over comes from basekit's utl_malloc.
// - Nothing here is re-entrant: use the store from one thread at a time.
#pragma once
#include <stdint.h>

#include "basekit.h"
#include "geoitem.h"

// A symbol library: "LEADS.VXO" (lead shapes) or "SYMBOLS.VXO" (user symbols)
// of the Symbols folder. count is -1 while not loaded, 0 after a failed load.
typedef struct GEOSYMLIB {
  int32_t count;      // number of symbols
  int32_t serial;     // last symbol number given (NumReg of the newest symbol)
  GEOMETRY* symbols;  // count geometries, owned
  wchar16* filename;  // full path of the library (VX_MAX_PATH units), owned by the store
} GEOSYMLIB;

VX_BEGIN_C

// ================================================================ items
// Creators.
int n_datapt1(float x, float y, int undo);
int n_dataln1(float x1, float y1, float x2, float y2, int undo);
int n_dataar1(float radius, int direction, float cx, float cy, float sx, float sy, float ex, float ey, int undo);
int n_datast1(const float* pairs, int n, int undo);
int n_datast1_2(const float* x, const float* y, int n, int undo);
int n_datast_spline1(const float* x, const float* y, int n, int undo);
int n_data_geocut1(int flag, const float* pairs, int n, int undo);
int n_data_bevelcut1(const float* pairs, int n, int undo);
int n_data_bmark1(const float* pair, int undo);
int n_data_geomark1(int type, const float* pairs, int n, int undo);
int n_data_part_text1(int selector, float x, float y, float angle, float height, int mirror, int pen,
                      const wchar16* text, int undo);
int n_data_part_btext1(float x, float y, float angle, float height, int mirror, int pen, const wchar16* text,
                       int undo);
int n_data_ord_text1(float x, float y, float angle, float height, const wchar16* text, int undo);
int n_data_symbol(int symbol, int members, float x, float y, float v1, float v2, int undo);

// Accessors; an index outside 0..count-1 gives the neutral result.
int npgeo(void);     // items, deleted ones included
int n_npgeo_a(void); // live items (code above 0)
int n_inq_intgm(int i); // kind, -1 out of range
int n_inq_kodgm(int i); // code, -1 out of range
int n_inq_pen(int i);   // pen, -1 out of range
GEOITEM* n_get_geoitem(int i); // the live element, not a copy; null out of range
float* get_geo_items_g(int i); // pair array of a pair kind, else null
// Point j of item i (see the kinds); nothing written when there is none.
void inq_geo_items_g(int i, int j, float* x, float* y);
// The point of a point item (kind 1) or a bevel mark (kind 21).
void n_retpt(int i, float* x, float* y);
int n_retln(int i, float* x1, float* y1, float* x2, float* y2);
// Arc item i: answers the direction (+1 ccw, -1 cw, 0 full circle), 0 when i is no arc.
float n_retar(int i, float* r, float* cx, float* cy, float* sx, float* sy, float* ex, float* ey);
// Copies at most max units of the string of text item i and puts zeros up to
// and including buffer[max]: the buffer must hold max + 1 units. Answers the
// full string length.
int n_ret_text(int i, wchar16* buffer, float* x, float* y, float* angle, float* height, int max);
int n_ret_text_len(int i);
int n_ret_mirror(int i);
// Number of points: 1 for a point, 2 for a line, npts for pair kinds (paths
// with their 2 header pairs), 0 for other kinds.
int n_ret_len_st(int i);
// Copies the n_ret_len_st(i) points of item i; answers their number.
int n_retst(int i, float* x, float* y);
int n_retst_p(int i, float* pairs);
// Points of all items: 1 per point, 2 per line, npts per polyline or path,
// and per arc its 4 pairs plus the points of breaking it (planekit's
// geo_brkarc_pts with the two arguments).
int n_allgeo_pts(float tolerance, int mode);
void getCurLimits(float* xmin, float* ymin, float* xmax, float* ymax);
int geoNumReg(void);
void n_set_geo_limits(float xmin, float ymin, float xmax, float ymax);

// Setters and deletion.
void n_set_geopen(int i, int pen);
void n_set_kodgm(int i, int code);
// Deletes item i for undo (code becomes -(code & 255)); answers the undo
// entry count, 0 when the item was already deleted, -1 out of range.
int n_delent1(int i, int increment);
// Deletes symbol reference i and its member items.
void n_delsym1(int i, int mode, int increment);
// Removes item i for good; later items move down by one. Answers the count.
// The undo journal is reset, since its item numbers no longer hold.
int n_delete_geo_item(int i);
// Removes for good every item whose code is below 1; resets the undo journal.
int n_sqzgeo(void);
void geo_free_item(GEOITEM* item);
void geo_free(GEOMETRY* geometry);
void n_geomet_free(void);

// Current code, flags and kept values.
int set_koges(int code);
int geodb_set_koges(int code);
int get_koges(void);
int geodb_get_koges(void);
void geocut_colors(void);
void n_force_geo_changed(void);
void n_reset_geo_changed(void);
int n_is_geo_changed(void);
void n_set_lorgin(void* value);
void* n_inq_lorgin(void);
void setRefresh(int value);
int getRefresh(void);
void ClearSwapBuffer(void);
void RenderGeo(void);
void n_pr_undo_lst(void);

// Undo journal: entry k (1-based) names the 1-based item kuloc[k] and its step kuseq[k].
void n_inundog(void);
void free_undo(void);
int n_prundo(int increment);
void n_get_undo_ptrs(int* count, int* position);
int n_get_kuloc(int k); // -1 for an entry that does not exist
int n_get_kuseq(int k); // 0 for an entry that does not exist
int n_set_kuloc(int k, int value); // answers k, -1 for an entry outside the arrays
int n_set_kuseq(int k, int value);
void n_set_kuall(int n);
int n_set_kunow(int value);
int n_new_kodadd(int value);
void free_undo_copy(void);

// ================================================================ copies and transforms
void copy_geo_item(const GEOITEM* source, GEOITEM* target);
void copy_geo(const GEOMETRY* source, GEOMETRY* target);
void save_Geometry(GEOMETRY* target);
void restore_Geometry(const GEOMETRY* source);
void merge_geo(const GEOMETRY* source, GEOMETRY* target);
void merge_Geometry(const GEOMETRY* source);
void merge_geometry(const GEOMETRY* source);
// mode 0 saves every item (deleted ones too) and the undo journal, mode 1 restores them.
void copy_geo_nodel(int mode, GEOMETRY* record);
void convert_geometry_for_retrieve(GEOMETRY* target);

void n_geoscl(float f);
// Scales one item about the origin (as n_geoscl does every item).
void n_scale_geo_item(GEOITEM* item, float f);
// Moves one item by (-dx, -dy).
void n_shift_geo_item(float dx, float dy, GEOITEM* item);
void n_geosft(float dx, float dy);
void n_rotate_geo_item(GEOITEM* item, float xc, float yc, float angle, float sine, float cosine);
// Rotates the current geometry counter-clockwise by angle (radians) about (xc, yc).
void n_rotgeo(float angle, float xc, float yc);
void change_direction(int i);

// ================================================================ blocks, files, symbol libraries
// Geometry file: 0 written, else the failure (the old file stays as it was).
int n_wrgeo(int folder, const wchar16* name);
// 0 read, 1 not opened or not a geometry file, 2 too old, 3 damaged. Only a
// successful read replaces the current geometry.
int n_regeo(const wchar16* name);
int n_del_double_geo(void);

// Space-separated block: 1 written, 0 a write failed.
int write_geo(GEOMETRY* geometry, long tag, BkFile* file);
int write_current_geo(long tag, BkFile* file);
int write_geo_item(GEOITEM* item, long index, BkFile* file);
// 1 read, 0 damaged (the items read so far stay in the geometry, its count
// says how many; the caller frees them).
int read_geo(BkFile* file, GEOMETRY* geometry, long version);
int read_geo_item(BkFile* file, long version, GEOITEM* item);
// Tab-separated block (the form embedded in order files).
int write_geoIO(BkFile* file, GEOMETRY* geometry);
int write_current_geoIO(BkFile* file);
int write_geo_itemIO(BkFile* file, GEOITEM* item, int tag);
int read_geoIO(BkFile* file, GEOMETRY* geometry);
int read_geo_itemIO(BkFile* file, GEOITEM* item);

GEOSYMLIB* get_leadsdraw(void);
GEOSYMLIB* get_userdraw(void);
GEOSYMLIB* get_symbols(int flag);
GEOMETRY* get_symb_geo(int i, GEOSYMLIB* library);
int get_symbols_number(GEOSYMLIB* library);
void add_geo(GEOMETRY* geometry, int position, GEOSYMLIB* library);
int del_geo(int position, GEOSYMLIB* library);
int write_symbols(GEOSYMLIB* library);
void symbol_free(GEOSYMLIB* library);

// ================================================================ point lists, extents, kernel entries
// Marker lists made into lines, arcs and polylines (split at gaps above 50
// and at corners above 30 degrees) as one undo step; a pen of 0 or more is
// given to every item made. They answer the number of items made.
int n_polgeo1(const float* pairs, int n, int undo, int pen);
int n_polgeo1_2(const float* x, const float* y, int n, int undo, int pen);
// Single lines and arcs (outlines of text characters), each with the undo step.
int n_txt_polgeo1(const float* pairs, int n, int undo);
// A cut (flag not 0) or mark path as one new undo step, with copies for the
// other heads; the chosen code stays the current code.
int n_store_string(const float* pairs, int n, int code, int flag, int heads, int heads_below, float spacing);

// Drawing limits of the live items with their margins, stored as the
// geometry's limits; 1 when any item counted.
int n_limgeo(float* xmin, float* ymin, float* xmax, float* ymax);
// The plain extent of the live items (all 0 when none counts).
int n_get_limgeo(float* xmin, float* ymin, float* xmax, float* ymax);
// Write the box (min[0], min[1])..(max[0], max[1]) of one marker list (the 2
// header pairs of kinds 5, 15, 19 skipped), of a text of len characters, or
// of text item i; the empty box (1e25 .. -1e25) when there is nothing.
void n_boxstr(const float* pairs, int n, int kind, float* min, float* max);
void n_boxtxt(const GEOITEM* text, int len, float* min, float* max);
// The box of item i, live or deleted (points, lines, arcs as arcs, pair
// lists, texts): 1 written, 0 when i is out of range or has no extent.
int n_item_box(int i, float* min, float* max);
void geo_boxtxt(int i, int len, float* min, float* max);
// The first live part name, blank-filled to 64 units and terminated at [64].
int geo_get_part_name(wchar16* buffer /* 65 units */);

// Kernel entries: item numbers from 1; a number outside 1..count reads as
// no item (-1 for kinds and codes, nothing written otherwise).
int INQ_INTGM(int* n);
int INQ_KODGM(int* n);
int NPGEO(void);
void RETLN(int* n, float* x1, float* y1, float* x2, float* y2);
int RETAR(int* n, float* radius, int* direction, float* cx, float* cy, float* sx, float* sy, float* ex, float* ey);
void RETST(int* n, float* x, float* y, int* count);
void RETLENST(int* n, int* count);
void CHNCOL(int* n, int* code);
// text_cap is the buffer's length in units (the hidden length argument).
void RET_TEXT(int* n, wchar16* text, int text_cap, float* x, float* y, float* angle, float* height, int* length);
void STRING_SL(int* n, float* fx, float* fy, float* lx, float* ly, float* b1, float* b2, float* b3, float* b4);

// ================================================================ curve operations
// Chains, offsets, cut and mark paths; intersections and splitting; curve
// queries, measurements, division and picking. Curves are lines (kind 2),
// arcs (3) and polylines (4); a polyline may hold arcs as marker lists. A
// parameter along a curve runs from 0 at its start to 1 at its end in
// proportion to the length (a full circle from its start counter-clockwise,
// in 0..1). Where a function takes the kind of an item as well as its index,
// the item's own kind decides.
//
// Side: +1 right of an item's direction of travel (or on it), -1 left. A line
// by the sign of (y2 - y1)(x - x1) - (x2 - x1)(y - y1); an arc: outside its
// circle +1 counter-clockwise and -1 clockwise, inside the reverse; a full
// circle -1; a polyline by its element nearest to the point. planekit's
// OFFSET takes the same sign (+1 offsets to the right).
//
// Crossing tolerance: a crossing may lie this far beyond an item's end, and
// ends this near are shared; it follows the current module (get_module, read
// on every call): the geocut module (2112) uses the gap of set_min_gap (0.001
// until set), the cutting-path module (2108) 0.0001, every other module
// 0.00001. Tangency: a line or circle that touches a circle within the
// tolerance meets it once, at the touching point; overlapping collinear lines
// and overlapping arcs of one circle meet at the two ends of the overlap.

// Swept angle (radians, 0..2π) of the arc about (cx, cy) from (sx, sy) to
// (ex, ey): counter-clockwise for any direction but -1, clockwise for -1; 0
// when the start or the end lies within 0.01 of the centre.
double m_angle(int direction, float cx, float cy, float sx, float sy, float ex, float ey);
// Side of (x, y) against item i (see above); other kinds +1. The tolerance
// goes to planekit's geo_disstr for polylines.
int n_leside(float tolerance, int i, float x, float y);
// The parallel of line i at the distance on the side of (x, y); 1 done, 0
// when i is no line (outputs untouched).
int n_parlof(int i, float x, float y, float distance, float* x1, float* y1, float* x2, float* y2);
// The concentric circle of arc i through the offset: the radius grows when
// (x, y) lies outside the circle (or on it), else shrinks. 0 done; 1 refused
// (a distance below 0.01, a new radius below 0.1, or i no arc).
int n_offarc(float distance, int i, float x, float y, float* radius, float* cx, float* cy);
// Number of live points.
int how_many_pts(void);

// Picks the live line, arc or polyline nearest to (x, y) within the
// tolerance (ties: the earlier item): 1 and its index, or 0 and -1. (Picking
// and chain building read the store's items, so they live here rather than
// in the core below the store.)
int c_pikent(float x, float y, float tolerance, int* item);
// The chain through curve `item`: the live lines, arcs (no full circles) and
// polylines whose ends meet within `capture` (0 or less: 0.2), followed from
// the item's end and then from its start; where several meet, the nearest end
// is taken (an item's end before another's start). The chain runs in the
// item's direction. A full circle or a closed item stands alone. When the
// chain holds more than the item, its members are deleted and one polyline
// of the whole chain is made in their place with the picked item's code and
// pen (undo: the usual step argument, -1 no journal); *chain is that
// polyline, else the item itself. The chain's points go to *x, *y, *n as a
// marker list (allocated; the caller frees them; null pointers: not wanted).
// `mode` is accepted for the callers and changes nothing. Answers the number
// of items in the chain (0 when item is no curve).
int build_chain(int item, int* chain, float capture, int undo, float** x, float** y, int* n, int mode);
// The chain through the entity at (x, y) as two allocated arrays (the caller
// frees them); the geometry is left as it was. *closed stays 1 only when it
// was 1 and the ends agree within 0.1 in x and y; *side is the side of (x, y)
// against the chain. 0 done, -1 empty geometry or nothing picked (message
// 1506).
int n_chain(float tolerance, float x, float y, float** xs, float** ys, int* n, int* closed, int* side, int* found);
// Offsets. string_offset draws the offset of the chain at (x, y) on the
// side of the point: a line's parallel, an arc's concentric arc (a full
// circle's concentric circle), else the chain's offset made into items; it
// answers the index made, -2 when the chain's offset was made into items, or
// -1. n_offcha offsets a chain given as arrays (planekit's OFFSET with round
// corners; side as above); mode 1 makes items and answers -2, any other mode
// one polyline and answers its index; -1 and message 1510 when the offset
// fails. The offset may hold up to 12·n + 10 points.
int string_offset(float tolerance, int unused, float x, float y, float distance);
int n_offcha(float distance, int side, float* x, float* y, int n, int* closed, int mode);
// Offset of item i with a slant (radians, at most 60 degrees either way),
// which moves the result back against the direction of travel by
// tan(angle)·distance. Side >= 0 is right of the direction of travel: inside
// a clockwise arc, outside a counter-clockwise one; a full circle shrinks for
// side >= 0 and grows below. Answers the index made; -2 with *closed 1 for a
// closed polyline (its offset is a chain's: n_offcha); -1 refused.
int string_off(float distance, float angle, int i, int side, int* closed);

// A path of the given kind (5, 15 cut; 7, 17 mark) from the items connected
// at (x, y), which are deleted. 0 made or converted; 1 nothing usable (message
// 99600), or the user cancelled the question for points (nothing changes).
int n_addcus(int kind, float x, float y, float tolerance, int all_points);
// Turns path item i back into plain items and deletes it; filter 0, 1, 2 as
// the kinds it accepts. 1 done, 0 refused.
int delete_mark_cut_chain1(int i, int undo, int filter);
int n_delcug(float x, float y, int* not_found, int filter, float tolerance);
// Deletes the picked curve and everything connected to it (one undo step).
// 1 a chain, 0 nothing picked or the picked item stood alone (a point, a
// full circle or a closed polyline: then it alone is deleted).
int n_delchain(float x, float y, float tolerance);
// Live item i replaced by points (count made into *count); 1 done, 0 refused.
// A polyline's arcs are broken within the tolerance like arcs; a full circle
// gives its start point once.
int n_brkpts(int i, float tolerance, int* count);
// Live polyline i replaced by one item per element (lines, and arcs for its
// arcs); 1 done, 0 refused.
int n_brk_str_to_liness(int i);

// Sets the geocut module's crossing tolerance.
void set_min_gap(double gap);
// The items that may meet a box, for the crossing searches of n_curcuts_t
// (and so create_new_geo1) over a large drawing: the provider points *items
// at the indices, ascending, of at least every item of the current geometry
// whose box (n_item_box) meets the box given, and answers their number. With
// a provider set, those searches test only these items (the result is the
// same); null (the default) tests every item.
typedef int (*GeoNearItems)(void* context, float xmin, float ymin, float xmax, float ymax, const int** items);
void set_geo_near_items(GeoNearItems provider, void* context);
// Crossings of items i and j: new arrays (the caller frees them) of the
// points and their parameters on i (t1) and on j (t2); nothing allocated
// when they do not meet. The same item twice meets only as a polyline that
// crosses itself. In the geocut module ends within the tolerance of a
// crossing are moved onto it (the items change); in the NC output module
// crossings of neighbouring items within 0.1 of the first item's ends are
// dropped. The tolerance argument is not used (see the crossing tolerance).
// Answers the count.
int n_xcucu(float tolerance, int i, int ki, int j, int kj, float** x, float** y, float** t1, float** t2, int* n);
// Nearest point of item i and its parameter (0..1); *hit 1 when it lies
// within 0.01 and on the item. Other kinds leave the outputs as they are.
void n_xptcu(float x, float y, int i, float tolerance, float* fx, float* fy, float* t, int* hit);
// Every cut of item i with the live items first..last-1 (points lying on it
// and crossings), into new arrays that the caller frees (null when none).
// With sort, cuts within 0.0001 of an earlier one go and the rest are in
// parameter order. Answers the count.
int n_curcuts_t(int i, int first, int last, int kind, float** x, float** y, float** t, int** kinds, int** items,
                int* n, int sort, float tolerance);
int n_cucuts_t(int i, int first, int last, int kind, float** x, float** y, float** t, int** kinds, int** items,
               int* n, float tolerance);
// Splits item i at cut points (parameters t may be null) into new items; the
// item itself stays. *broken -1 when pieces were made, else 0. A full circle
// cut more than once is cut in the order of the points round it.
void break_entity(int i, const float* x, const float* y, const float* t, int n, int* broken);
void break_entity1(int i, float x, float y, int* broken);
// These three delete every item they split in the undo step of its pieces.
int create_new_geo_items(int i, const float* x, const float* y, int n);
void create_new_geo1(int i, float tolerance);
void create_new_geo(void);

// Constructions: the items are read by index (lines and arcs as planekit
// takes them) and handed to planekit's routines, whose answers they return
// (0, or -1 when nothing fits or an item is not of the kind named); they
// make no items. n_ar3lin: three lines; n_ta2cir, n_ta3cir: arcs as whole
// circles; n_talncr: a line and an arc; n_arptln, n_arptar: the radius, then
// a line or an arc.
int n_ar3lin(int i, int j, int k, float px, float py, float* r, float* cx, float* cy);
int n_ta2cir(int i, int j, float r, float px, float py, float* cx, float* cy, float* t1x, float* t1y, float* t2x,
             float* t2y);
int n_ta3cir(int i, int j, int k, float px, float py, float* r, float* cx, float* cy);
int n_talncr(int i, int j, float r, float px, float py, float* cx, float* cy, float* t1x, float* t1y, float* t2x,
             float* t2y);
int n_arptln(float r, int i, float px, float py, float qx, float qy, float* cx, float* cy, float* tx, float* ty);
int n_arptar(float r, int i, float px, float py, float qx, float qy, float* cx, float* cy, float* tx, float* ty);
// Fillet of radius r between items i and j, each picked on the part that
// stays. The fillet arc (8 floats, from i's touching point to j's) and the
// items cut at their touching points (lines 4 floats, arcs 8, into item1 and
// item2; polylines in new arrays x1, y1, n1 or x2, y2, n2 that the caller
// frees) come back in the caller's order; no item is made. A full circle is
// touched, not cut: it comes back whole. 0 done, 1 no
// fillet (it does not fit, the same item twice, a radius not above 0.01
// between a line or an arc and an arc or a polyline, or no curves).
int n_fillet(int i, int ki, float p1x, float p1y, int j, int kj, float p2x, float p2y, float r, float* arc,
             float* item1, float* item2, float** x1, float** y1, int* n1, float** x2, float** y2, int* n2);
// Corner of two lines: mode 1 a notch of radius v1 (an arc), mode 2 a
// chamfer v1 along the first line and v2 along the second, mode 3 a chamfer
// v1 along the first at the angle v2 (radians); made with undo step 1. With
// trim both lines are deleted and remade in their trimmed form (code and pen
// kept) in the same step. *error 0 done, else 1 (nothing changes); answers
// the index made or -1. Items that are not both lines are refused.
int n_chamfr1(int mode, int i, int ki, float p1x, float p1y, int j, int kj, float p2x, float p2y, float v1, float v2,
              int trim, int* error);

// Length of a curve (0 for other kinds), the point at parameter t, and
// equal divisions: x[], y[] hold floor(count) + 1 points (n_equdis) or parts
// + 2 (EquPoints); both answer the number of points written. A full circle's
// start counts once.
double n_curlen(int i, int kind);
void n_curuxy(int i, int kind, float t, float* x, float* y);
int n_equdis(int i, int kind, float count, float* x, float* y, int* n);
int EquPoints(int i, int parts, float* x, float* y, int* n, float start, float end);
// Reference points of curve i; 0 done, 1 when i is no curve.
int n_endcu_1(int i, int kind, float x, float y, float* ex, float* ey, float tolerance);
int n_nearno_1(int i, int kind, float x, float y, float* nx, float* ny, float tolerance);
int n_midcu(int i, int kind, float* x, float* y);
int n_center(int i, float* cx, float* cy);
int n_nearcu_1(int i, int kind, float x, float y, float* fx, float* fy, float tolerance);
// The node nearest to the cursor on the curve there (ends, cuts); 0 found,
// 1 none (error 1, message 99600 unless *error was 2).
int n_lenode_1(float tolerance, float x, float y, float* px, float* py, int* error);
// The point at a distance (an angle, for arcs, in radians) along curve i from
// the cut or end nearest to the pick (px, py), towards the pick; its
// parameter into *t. 0 done, 1 refused (*error 1).
int n_atdist_1(int i, int kind, float distance, float px, float py, float tolerance, float* x, float* y, float* t,
               int* error);
int n_atangl_1(int i, float angle, float px, float py, float tolerance, float* x, float* y, float* t, int* error);
// On a closed curve: from the cut nearest to the pick parameter, a step
// towards the pick, wrapped into 0..1. 0 done, 1 no cuts.
int n_circlu(float pick, const float* cuts, int n, float step, float* t);

// Dimension data: each sets *done to 1 and gives the two points a dimension
// is drawn between. Results: the measured value, or 0/1 where said.
int n_verpt(float x, float y, float* px, float* py, int* done);
double n_veptpt(float x1, float y1, float x2, float y2, float* ox1, float* oy1, float* ox2, float* oy2, int* done);
double n_veptcu(float x, float y, int i, int kind, int* done, float* px, float* py, float* fx, float* fy);
// Gap between two curves: 0 with the gap, 1 when they meet (no gap). Lines
// are taken as whole lines.
int n_vecucu(int i, int ki, int j, int kj, float* distance, float* x1, float* y1, float* x2, float* y2, int* done);
double n_verad(int i, float x, float y, int* done, float* cx, float* cy, float* px, float* py);
// Angles: 0 with the angle and the dimension arc (its ends on the two legs at
// half the shorter leg); 1 no angle (message 1077 with the flag set).
int n_ang3pt(float x1, float y1, float x2, float y2, float x3, float y3, int flag, float* angle, float* sx, float* sy,
             float* ex, float* ey, float* radius);
int n_anglns(int i, int j, float px1, float py1, float px2, float py2, int flag, float* angle, float* cx, float* cy,
             float* sx, float* sy, float* ex, float* ey, float* radius);
int n_delpts(float x1, float y1, float x2, float y2, float* dx, float* dy, float* px, float* py, int* n);
double n_velent_t(float tolerance, int i, float x, float y, float* x1, float* y1, float* x2, float* y2, int* done);
// Area of a full circle, a closed polyline or the closed chain at the
// cursor (0 when open), with its centre of gravity.
double n_vearea_t(float tolerance, int i, float x, float y, float* cx, float* cy, int* done);

// Characters laid along curve i (code 32 is a gap). x[], y[] hold 2·count + 5
// points. 0 done, -1 refused (CurveDivW: nothing fits, message 1356).
int CurveDiv(int i, const wchar16* chars, int count, const float* widths, float* x, float* y, int* n, float start,
             float end, float spacing, int mode);
// The relative widths are written back into widths; with a height below 0.01
// a character's step is scale × its entry of widths2 over the widest entry.
int CurveDivW(int i, int* count, const wchar16* chars, float height, float scale, float spacing, float blank_width,
              float* widths, const float* widths2, float* x, float* y, int* n, float start);
// The n points moved across curve i by the distance (positive: left of the
// direction of travel) and along it by tan(angle)·distance.
int CurveDivNew(int i, float distance, float angle, const float* x, const float* y, float* ox, float* oy, int n);

// Picking: the nearest live item within the tolerance whose foot lies on it
// (ties: the earlier item). n_pickcu and the pick_curve family answer 0
// picked, 1 none (*i -1); c_pikent_1 answers 1 picked, 0 none.
int n_pickcu(float x, float y, float tolerance, int* i, int* kind, float* fx, float* fy, float* t);
int c_pikent_1(float* x, float* y, float tolerance, int* i, int* kind);
int c_pikentP_1(RealPoint* p, float tolerance, int* i, int* kind);
// *kind filters and is updated: an arc counts only while it is 3, a line only
// while it is 2, a polyline whenever it is not 3.
int pick_curve_1(float x, float y, float x2, float y2, int mode, int* i, int* kind, float* fx, float* fy, float* t,
                 float tolerance);
int pick_curve_pt_1(float x, float y, float x2, float y2, int mode, float x3, float y3, int* i, int* kind, float* fx,
                    float* fy, float* t, float tolerance);
int pick_curveP_1(RealPoint p, int* i, int* kind, float* fx, float* fy, float* t, float tolerance);
int n_findpt_1(float x, float y, float* px, float* py, int* i, float tolerance);
// Ties: the smaller parameter.
int n_pick_start(float* x, float* y, float tolerance, int* i, int* kind, float* t);

VX_END_C
