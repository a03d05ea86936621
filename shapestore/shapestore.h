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

VX_END_C
