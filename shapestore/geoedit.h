// The editing calls the modules know as corekit's, on the current geometry
// of this store (corekit cannot see the store, which stands on it): the
// creators that draw what they make, deletion by area, offsets, chains,
// trimming and stretching, whole-drawing moves, and the undo of the last
// step. Each editing call below is one undo step: n_undog takes it back.
//
// Creators: the first argument is the draw flag (1 marks the drawing
// changed, so that the new item shows at the next refresh; 0 leaves the
// display alone), the last the undo step as in the store (-1 none, 0 the
// step of the item before, 1 a new step). They answer the store's answer
// (the new index, or -1 when refused).
#pragma once
#include "vexo_types.h"

VX_BEGIN_C

// ---------------------------------------------------------------- creators
int n_datapt(int draw, float x, float y, int undo);
int n_dataln(int draw, float x1, float y1, float x2, float y2, int undo);
int n_dataar(int draw, float radius, int direction, float cx, float cy, float sx, float sy, float ex, float ey,
             int undo);
int n_datast(int draw, const float* pairs, int n, int undo);
int n_datast_2(int draw, const float* x, const float* y, int n, int undo);
int n_datast_spline(int draw, const float* x, const float* y, int n, int undo);
int n_data_geocut(int draw, int flag, const float* pairs, int n, int undo);
int n_data_bevelcut(int draw, const float* pairs, int n, int undo);
int n_data_bmark(int draw, const float* pair, int undo);
int n_data_geomark(int draw, int type, const float* pairs, int n, int undo);
int n_data_part_text(int draw, int selector, float x, float y, float angle, float height, int mirror, int pen,
                     const wchar16* text, int undo);
int n_data_part_btext(int draw, float x, float y, float angle, float height, int mirror, int pen,
                      const wchar16* text, int undo);
int n_data_ord_text(int draw, float x, float y, float angle, float height, const wchar16* text, int undo);
// Deletes item i (the store's n_delent1 with the undo step) and marks the
// drawing changed; a symbol reference goes with its members. Answers the
// store's answer (0 when nothing was deleted).
int n_delent(int i, int undo);

// ---------------------------------------------------------------- undo and redraw
// Takes back the last undo step of the journal: items made in it are
// deleted, items it deleted come back. all = 1 takes back every step. Answers
// the number of items changed (0 when there was nothing to undo).
int n_undog(int all);
// Opens (increment 1) or joins (0) an undo step without making anything:
// the journal gets an entry that names no item, which undo passes over.
// Answers the journal's entry count.
int n_undo_mark(int increment);
// The drawing changed: it is drawn again at once (the current module's
// refresh) and the view repaints.
void n_drogeo_w(void);

// ---------------------------------------------------------------- work file
// Writes the live items of the drawing as a geometry file (a name of the
// User folder, or a full path) through a temporary file, without changing
// the drawing or its undo journal (n_wrgeo squeezes both); clears the
// drawing's change flag. 0 written, -1 not (the old file stays).
int n_wrgeo_work(const wchar16* name);

// ---------------------------------------------------------------- deletion by area
// Deletes live items by an area, a closed outline of n points (x[], y[]; the
// last point equal to the first), in one undo step. What each mode takes:
//   1, 2  "in": every item that lies inside the outline or crosses it;
//   3, 4  "out": every item that lies wholly outside (crossing items stay);
//   5, 6  "only in": every item that lies wholly inside (crossing items stay);
//   8     every point item (the outline is not read);
//   13    every item (the outline is not read).
// Odd modes come from a box, even ones from a polygon; both are read the
// same way. An item lies inside when all of it does: lines, arcs and
// polylines by their own course, texts and paths by their points, symbol
// references with their members by their members. Outlines of fewer than
// three points, or modes not listed, delete nothing. Answers the number of
// items deleted.
int n_delgeo(int mode, const float* x, const float* y, int n);

// ---------------------------------------------------------------- picking, chains, offsets
// The curve under (x, y) within the pick distance of the view (12 pixels):
// 0 found (item, its kind, the foot point and its parameter 0..1), 1 none
// (item -1). Any out may be null.
int c_pickcu(float x, float y, int* item, int* kind, float* fx, float* fy, float* t);
// The offset of the chain through curve `item` at the distance (millimetres)
// on the side of (x, y), as make by the store's string_offset (a line's
// parallel, an arc's concentric arc, else the chain's offset as items).
// Answers the index made, -2 when the chain's offset became items, -1 when
// nothing was made (no curve, a distance below 0.01, or the offset failed).
int make_string_offset(int item, float x, float y, float distance);
// Chains the curves connected with the one under (x, y) into one polyline
// (the store's build_chain). Answers the chain item (the picked item itself
// when it stood alone), -1 when nothing is under the point.
int chain_ent(float x, float y);
// Live line, arc or polyline i replaced by its points. 1 done, 0 refused.
int break_to_pts(int i);

// ---------------------------------------------------------------- trim and stretch
// Trims curve `item` at the pick (x, y): the piece between the two cuts of
// the item with the other live curves and points that lie on either side of
// the pick goes (the item's own end where there is no cut on that side); an
// item without cuts goes whole. With lines_only only a line is trimmed. kind
// is the caller's (the item's own kind decides); the other flags are kept
// for the callers. Answers 1 when something was trimmed, 0 otherwise.
int triment(float x, float y, int item, int kind, int lines_only, int a, int b, int c);
// Stretches the end of curve `item` nearer to (x, y). mode 1 "stretch in":
// the end moves along the item's course (a line's direction, an arc's
// circle) to the nearest cut with another live curve beyond it; nothing
// changes when there is none. mode 2 "stretch elongate": the end moves by
// distance along the course (below 0 shortens; a line or arc that would
// vanish is refused). A polyline stretches its first or last element when
// that is straight. Answers 1 when the item changed, 0 otherwise.
int n_stretch(int mode, int item, float x, float y, float distance);

// ---------------------------------------------------------------- the whole drawing
// Moves the drawing so that (x, y) becomes the origin. 1 done, 0 empty.
int n_change_origin(float x, float y);
// Scales the drawing about the origin. Factors that are not above 0 (or not
// finite) are refused: 0 and nothing changes. 1 done.
int n_scale_geometry(float factor);

VX_END_C

// ---------------------------------------------------------------- trims and fillets in one step
VX_BEGIN_C
// triment that joins the current undo step instead of opening one.
int n_trimentB(float x, float y, int item, int kind);
// Replaces curve i by its trimmed form: rec holds a line (4 floats) or an
// arc (8 floats, the arc item's order), or x, y, n a polyline's points. Code
// and pen are kept; the old item goes in the same step (undo as the store's).
// Answers the new index, -1 when nothing was made (the item is deleted when
// its trimmed form is empty).
int n_trimf1(int i, const float* rec, const float* x, const float* y, int n, int undo);
// Fillet of the radius between curves i and j, each picked (p1, p2) on the
// part that stays: both are cut back to it and the arc is added (code and
// pen of i), the first change with the undo step given, the others joining
// it; arc_out (may be null) gets the arc's 8 floats. 0 done, 1 no fillet
// (nothing changes).
int geo_fillet(float radius, int i, float p1x, float p1y, int j, float p2x, float p2y, int undo, float* arc_out);
VX_END_C

// ---------------------------------------------------------------- text along and between chains
VX_BEGIN_C
// The values of one run of the text engine, in the order the text command
// hands them (lengths in millimetres, angles in radians).
typedef struct TextArtParams {
  const wchar16* text;
  const struct KrnLogFont* font;
  int chain1, chain2;      // the picked chains (chain2 -1 for the open range)
  int reversed, vertical;  // directions 1 and 3 run from the chain's end; 2 and 3 stand the letters in a column
  int cut;                 // 1 cut outlines (closed polylines), 0 mark paths
  float smoothing;         // 0 .. 1
  float percent;           // closed range: the share (%) of the band's length left to the gaps
  float start_offset, end_offset, upper_offset, lower_offset;  // closed range limits
  float letter_space, word_space;  // open range
  float tilt;              // open range: letters lean by this angle
  float height, width;     // open range: highest letter, widest letter (0 proportional)
  int word_gaps;           // closed range: a blank counts as this many letter gaps
  int open;                // 1 the open range (along chain1), 0 the closed range
  int language;            // keyboard language (kept for the caller)
  float pick_distance;
  float lift;              // open range: the letters' foot lies this far left of chain1 (negative: right)
} TextArtParams;
// Writes the text as letter outlines into the current geometry, one undo
// step. Layout rules:
// - Letters come from the glyph provider (krn_get_glyph) in font units where
//   the cap height is 1; curves come as points within user real 40 (mm).
// - Open range: the letters stand on chain1 from its start (its end when
//   reversed). The cap height becomes `height`; with `width` above 0 every
//   letter is widened or narrowed so that the widest advance is `width`,
//   else the width follows the height. `letter_space` is added between
//   letters, a blank advances by `word_space` (the font's blank when 0).
//   The letters follow the chain's course: a letter's x is a length along
//   the chain, its y a distance to the left of it (plus `lift`: a negative
//   lift of more than the height hangs the letters on the chain's right);
//   `tilt` leans each letter by x += y·tan(tilt).
// - Vertical (a column): the chain is the column's middle line, its start
//   the top. Each letter stands upright across the chain: its height runs
//   back along the chain (its foot `height` further on than its top), its
//   width across it with the outline's middle on the chain; the widest
//   outline (not advance) is `width` when that is above 0. Each letter, and
//   a blank without `word_space`, takes `height` along the chain, then
//   `letter_space`. A chain drawn downwards thus gives upright letters one
//   under the other; the letters turn with the chain's course.
// - Closed range: the band between chain1 (below) and chain2 (above), both
//   taken by their fraction of length, less the start and end offsets
//   (lengths along chain1) and the lower and upper offsets (lengths across
//   the band). The letters' advances with the gaps fill the band's length;
//   the gaps take `percent` % of it (a blank `word_gaps` gaps); the cap
//   height fills the band's height. Vertical: the letters stand one under
//   the other from the band's start, each taking the room of its cap height
//   along the band, the widest outline filling the band across (chain1
//   at the letters' left, chain2 at their right), each centred in it.
// - Smoothing: a corner of an outline whose two sides turn by more than
//   180 - 90·smoothing degrees is cut by a chord of at most 0.3·smoothing ×
//   the letter size (0 keeps every corner).
// Answers 0 done, 1 when nothing could be made (no glyph provider or font,
// the text does not fit on the chain, a chain that is no curve).
int TextArt(const TextArtParams* p);
// Puts the chains back as they were drawn before the engine ran (their
// highlight off). Answers 0.
int restore_geo(int open, int chain1, int chain2);
VX_END_C
