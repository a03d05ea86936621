// Bevel cut paths of a part: the bevel list of one contour, the part bevel
// stretch by stretch, the segment bevel, the pre-cut, and the controller of a
// bevel run.
//
// A bevel cut path is an item of kind 19 (GK_BEVELCUT), a pair list:
//   pair 0  (0, number of the contour in the part; 0 is the outer contour)
//   pair 1  (direction of the run +1 / -1, path kind 0 pre-cut, 1 part bevel,
//            2 segment bevel)
//   pairs 2.. the torch path in cutting order, arcs as FLARC runs, with
//   markers between its points:
//     BEVSTART (3.1e26, code * 1400 + angle): from the point before it on the
//              torch is tilted by angle (degrees, -89..89; negative tilts to
//              the other side), height sensor on for code 1;
//     BEVEND   (3.2e26, turn radius or bevel distance that follows): the
//              tilted stretch ends at the point before it;
//     BEVPOS   (3.3e26, index of the pair before it): the point before it is
//              a turn point.
// A reader decodes a BEVSTART y as angle y - 1400 and code 1 when |y| >= 1000,
// else angle y and code 0 (bev_decode_start).
//
// Which side: the offset of a stretch is tan(|angle|) * (thickness - land)
// and lies on the scrap side for a positive angle (outside the outer contour,
// inside a hole), on the part side for a negative one; the leads lie on the
// scrap side too.
//
// Rules of the bevel list that are ours:
//
// 1. Corners (c is the angle on the scrap side, 180 for a straight run).
//    A corner is open when c >= 185 on the outer contour, c > 180.5 on a
//    hole. Two offset pieces join (both are cut back to, or extended to,
//    where they or their lines or circles cross) when both sides have the
//    same positive angle, when both angles are negative, or when the corner
//    is sharp (c below 90) between a square side and a negative angle. Every
//    other corner is linked: the path runs straight from the end of the one
//    piece to the start of the next:
//
//        piece i  -------->+        (scrap side above)
//                          |  link
//                          v
//                          +-----> piece i+1
//
//    A join beyond the pieces' ends (a mitre at a convex corner) farther
//    than four offsets from them (a corner sharper than about 28 degrees)
//    is linked instead: the spike would reach past the part's spacing into
//    its neighbours on the plate.
//
// 2. Turns. At a corner that is not open, a turn is made when the next row's
//    turn radius R is above 0 and the angle, the depth or (with the settings'
//    turn flag UserInt 51) a corner sharper than the turn limit UserReal 84
//    asks for it; the turn flag acts on square rows too (the corner arc of a
//    bevel of angle 0). The turn is taken at the contour's corner:
//    - c up to 175: a fillet of radius R tangent to both sides, its points
//      R / tan(c/2) back from the corner;
//    - 175 < c <= 185: the points 2.5 back along each side from the corner
//      (along an arc side its length is measured along the arc).
//    Its two points are carried over to the offset pieces (bev_perp_points):
//    the line through each point across the chord of the two meets the
//    piece next to it. The arc between the carried points (the turn points)
//    has the radius R (max(R, 2.5) near straight), at least half their
//    chord; a fillet turns the way the path turns, the near-straight arc
//    bulges into the scrap (the other way round it would dip about 1.3 mm
//    into the part at R 3):
//
//          ---------P1 .             offset d1 (P1 across the chord from T1)
//                       '.
//                         '. P2 -------   offset d2
//          ---------T1     T2 -------    the contour
//
//    With equal offsets the carried fillet is the fillet of the offset
//    corner, tangent to both pieces; where the offsets differ the arc meets
//    both pieces at the turn points. The turn is cut with the torch upright:
//    BEVEND before it (when tilted), BEVSTART after it (when the next row
//    is). Both turn points get a BEVPOS. The closing corner (at the start of
//    the cut, where the leads are) gets no turn. No turn is made where the
//    fillet does not fit on the sides or a carried point misses its piece.
//
// 3. Stretches. The list starts with the bevel open when the first row has
//    an angle and a turn radius (the part bevel writes its BEVSTART before
//    the lead-in). A stretch ends (BEVEND) at a corner where the angle, the
//    depth or the sensor code changes, or before a turn. Every tilted stretch
//    begins with a BEVSTART of its own row: at a joined corner, and where
//    the path was upright before the corner, right after the corner point
//    (a link after it is cut tilted); after a tilted stretch that ended at
//    an open corner, after the first point of the next piece (the link is
//    cut upright, rule 5). A stretch whose angle is below 0.01 gets no
//    marker.
//
// 4. Capacity. The list holds at most kBevCap pairs and the offset path at
//    most kBevCap points; a contour that needs more is refused (-1) before
//    anything is written beyond them.
//
// 5. Run-offs at open corners (R is UserReal 83, the minimum turn radius).
//    Where a tilted stretch ends at an open corner (its angle, depth or
//    sensor code changes there) and the next stretch is tilted too, the
//    next stretch gets a run-off point R along its first piece from the
//    piece's first point (along the line, along the arc: it stays on the
//    bevel path), marked like the start of an offset piece (BEVPOS after
//    the first point). From
//    then a run-off is pending for that stretch: where it ends at an open
//    corner, or at the end of the list, its last piece is split R before
//    its end (a point on the piece; on an arc the arc is split in two).
//    A stretch that ends at a turn, or at a corner that joins, gets no split
//    and its pending run-off is dropped (the turn or joint is its end).
//    The first stretch (opened before the lead-in) and a stretch that
//    follows an upright one have no run-off. No point is made within 0.01
//    of a piece's end, nor for R of 0.01 or less; on a piece too short for
//    both, the run-off point wins.
//
//        stretch A (tilt a)     S    E         S: split R before E, only
//        -----------------------+----+ BEVEND     when A had a run-off pending
//                                     \  link, upright
//                                      + F    BEVPOS, BEVSTART (b)
//                                      |
//                                      + P    run-off point, R along B;
//                                      |      B's run-off is now pending
//                                      v  stretch B (tilt b)
//
//    Two open corners in a row where the tilt does not change: nothing is
//    split, the link is cut tilted with the stretch.
//
// 6. Strings. Each element's drawing item is found under its midpoint. A
//    run of segments that lie on one string item and have equal rows is one
//    element: the string's own points (reversed when it was drawn the other
//    way round), offset as one piece whose bends are joined where their
//    offset lines cross. Its inner vertices are no corners: no turn, no link,
//    no stretch end. Where rows differ inside the string (a mark at one of
//    its vertices) the runs of equal rows are elements of their own; a run
//    of one segment stays a segment. A string meets the elements before and
//    after it with its first and last segment. A run that covers only a part
//    of the string (a closed string whose cut starts inside it) keeps its
//    segments' points, which are the string's. Arcs of a string stay arcs.
#pragma once
#include <functional>
#include <vector>

#include "vexo_types.h"

namespace drawmod {

constexpr int kBevCap = 7934;

// One row of a part bevel, per contour element.
struct BevelRow {
  float turn = 0;   // turn radius or bevel distance (mm)
  float angle = 0;  // degrees; angle + 1400 marks a piece that continues the bevel before it
  float land = 0;   // the part of the thickness left square (mm)
  int code = 0;     // height sensor 0 off, 1 on
};

// The angle and code of a BEVSTART value.
void bev_decode_start(float y, float* angle, int* code);

// ---------------------------------------------------------------- the bevel list
// Corner angle c (degrees 0..360, on the scrap side) between an element
// ending and the next starting; elements as entries (2 for a segment, 5 for
// an arc). 0, or -1 when a direction is shorter than 0.01 in both components.
int bev_corner_angle(const float* inx, const float* iny, int inn, const float* outx, const float* outy, int outn,
                     int contour, int orientation, float* c, float* ux1, float* uy1, float* ux2, float* uy2);
// Writes the turn arc of radius R for the corner at (px, py) between the
// incoming and outgoing elements into the point list (x, y, *n, room cap).
// With limit 0 every corner up to 185 degrees gets its arc; with limit 1
// only those with 0 < c <= angle_limit. Up to 175 degrees the arc is the
// fillet; above, the arc through the points 2.5 back bulges into the scrap. Nothing for R below 0.01. The arc's
// start is not repeated when the list ends within 0.01 of it. Answers 0
// (-1 when the list is full).
int bev_corner_turn(int limit, float angle_limit, float R, int contour, int orientation, const float* inx,
                    const float* iny, int inn, const float* outx, const float* outy, int outn, float px, float py,
                    float* x, float* y, int* n, int cap);
// The ends of a turn's connection on the offset pieces: the lines through
// the turn's points (x1, y1) and (x2, y2) across their chord, crossed with
// the piece before (its last element) and the piece after (its first
// element), pieces as entries like the elements. Of two crossings the one
// on the scrap side of the chord. 0, -1 when a line misses its piece.
int bev_perp_points(float x1, float y1, float x2, float y2, const float* inx, const float* iny, int inn,
                    const float* outx, const float* outy, int outn, int contour, int orientation, float* p1x,
                    float* p1y, float* p2x, float* p2y);
// The bevel list of one closed contour (x, y, *count; last point on the
// first, starting where the cut starts), one row per element. On return
// x, y hold the offset path (no markers) and *list (utl_malloc, 2 floats a
// pair; the caller frees it with utl_free) the bevel list of *list_count
// pairs. 0 done, -1 refused (nothing returned).
int build_bev_list(int contour, float thickness, int direction_sign, int orientation, const BevelRow* rows,
                   int row_count, float* x, float* y, int* count, float** list, int* list_count);

// ---------------------------------------------------------------- offsets
// One element offset by d to the side (+1 left of travel, -1 right): kind 2
// a segment (2 entries), 3 an arc (5 entries, FLARC run), 4 a string. The
// result as entries; 0, 1 when an arc collapsed (a single point), -1 failed.
int bev_offset_element(float d, int side, int kind, const float* x, const float* y, int n, float* ox, float* oy,
                       int* on);
// A chain of elements (x, y, n; element i starts at pair starts[i]) offset by
// one distance (dists of size 1) or one per element, to the scrap side when
// side_flag is set (see segment_bevel), joined at the corners. 0, -1 failed.
int bev_offset_chain(const float* dists, int ndists, const int* starts, int elements, int side_flag, int orientation,
                     const float* x, const float* y, int n, std::vector<float>* ox, std::vector<float>* oy,
                     std::vector<int>* map);

// A segment bevel's stretch (a marker list, open) offset by |d| as one
// chain: its elements' start indices, then bev_offset_chain with the one
// distance. 0, -1 failed.
int bev_offset_stretch(float d, int side_flag, int orientation, const std::vector<float>& sx,
                       const std::vector<float>& sy, std::vector<float>* ox, std::vector<float>* oy);

// ---------------------------------------------------------------- picks of a run
// The controller's state that a pick works on.
struct BevelRun {
  std::vector<float> mx, my;      // merged contours with (count, flag) headers
  int contours = 0;               // number of contours
  std::vector<float> table;       // two per contour: (item, done order), -1 while not done
  int done = 0;                   // contours done
  int picked = -1;                // contour of the last pick
  int undo = 0;                   // bevel items made in this run
  bool told_precut = false;       // the user was told that a part bevel without thickness pre-cuts
};
// Values of one pick (the part set, the segment set or the pre-cut set).
struct BevelValues {
  int mode = 1;          // 0 pre-cut, 1 part bevel, 2 segment bevel
  float angle = 0;       // degrees; the pre-cut: the maximum corner angle for a turn
  int lead_in = 1;       // 1..5
  float lead_in_off = 0; // mm
  int lead_out = 1;      // 0 none, 1..5
  float lead_out_off = 0;
  float turn = 0;        // turn radius or bevel distance; the pre-cut: corner turn radius
  float land = 0;
  float thickness = 0;   // mm; 0 none
  int direction = 1;     // +1 / -1
  int code = 0;          // height sensor
};

// The contour nearest to (x, y): its header index, its entries copied into
// cx, cy, its number, distance, nearest element (pair index), parameter and
// point. Answers the contour number (-1 none).
int bev_pick_contour(float x, float y, const BevelRun& run, int* header, std::vector<float>* cx,
                     std::vector<float>* cy, float* dist, int* seg, float* t, float* px, float* py);
// The point and bevel-mark items on the contour, as indices of its vertices
// in order (items split where a mark falls inside an element; the contour
// then gets the vertex). *breaks the number of marks found; answers the
// number of indices (at least 1).
int bev_break_points(std::vector<float>* cx, std::vector<float>* cy, std::vector<int>* idx, int* breaks);
// Whether the drawing holds a point or bevel mark (where bevels start).
bool bevel_marks_drawn();
// Highlight of one element (on 1) or back to its colour (0).
void bev_mark_stretch(const float* ex, const float* ey, int en, int on);
// One stretch asked: 1 OK (values updated), -2 undo, -1 cancel. Tests and
// the dialogs replace the asker.
using StretchAsker = std::function<int(BevelRow*)>;
void set_stretch_asker(StretchAsker asker);
int bev_ask_stretch(BevelRow* values);
// The stretches of one contour asked and the bevel list built; 0, -2
// cancelled, -13 undo to the contour's start, -1 failed.
int bev_contour_loop(const BevelValues& v, int contour, int orientation, std::vector<float>* cx,
                     std::vector<float>* cy, std::vector<BevelRow>* rows, std::vector<float>* list);
// The part bevel of the contour at the pick: 0 done, -13 undo, -1 refused.
int part_bevel(const BevelValues& v, float x, float y, BevelRun* run);
// The segment bevel of the stretch at the pick: 0 done, -1 refused.
int segment_bevel(const BevelValues& v, float x, float y, BevelRun* run);
// The pre-cut of the contour at the pick (v.angle the maximum corner angle,
// v.turn the corner turn radius): 0 done, -1 refused.
int pre_cut_part(const BevelValues& v, float x, float y, BevelRun* run);
// Corner turns of a pre-cut contour in place.
int pre_cut_turns(int contour, int orientation, float max_angle, float radius, std::vector<float>* cx,
                  std::vector<float>* cy);
// Writes the segment bevel item of an offset stretch.
int bev_write_segment(const BevelValues& v, int orientation, const std::vector<float>& sx,
                      const std::vector<float>& sy, int contour, int* undo);
// Runs one pick in its mode: 0 done, -13 undo, -1 refused (done count reset).
// A part bevel without thickness pre-cuts the contour with the same values
// and says so (message 120000, once a run).
int bev_dispatch(float x, float y, BevelRun* run, const BevelValues& v);

// A marker on the overlay (exported for the run's drawing).
void white_point(int on, int kind, float x, float y);

}  // namespace drawmod

namespace drawmod {
// The Bevel dialog's part values the stretches start from (Undo writes the
// values of the stretch asked again).
void set_bevel_part_values(float angle, float turn, float land, int code);
BevelRow bevel_part_values();
// Whether the Bevel dialog's thickness may still change in this run.
int bevel_thickness_editable();
void set_bevel_thickness_editable(int on);
}  // namespace drawmod
