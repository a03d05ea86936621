// The nesting kernel: the nest state, the cursor modes, the contact distance
// between outlines, the placement check with its push-out and the drive
// outline. Manual placing and automatic nesting both reach the order only
// through these entries.
//
// Upper-case entries take every argument by reference and count placements,
// unique parts, contours and outline elements from 1; their by-value bodies
// count from 0. Kernels keep their working values in one state object (see
// nest_state()) and run on the user-interface thread only.
//
// Decisions (binding for every kernel built on this header)
//
// 1. Results of the overlap test (n_overlap_check, n_vertices_inside):
//      -1  the drive outline lies wholly inside the obstacle's outline (all
//          of its tested vertices inside, no obstacle vertex inside the drive
//          and no crossing of the two outlines);
//       1  they touch or overlap (some drive vertices inside and some
//          outside, an obstacle vertex inside the drive, or any crossing);
//       0  apart.
//    For the plate frame and a hole -1 is the good case (the drive lies
//    inside); for a part's outer contour -1 sends the drive to the part's
//    holes, where it is accepted only when it lies wholly inside one hole.
//    n_vertices_inside answers with the same values (-1 all inside, 1 mixed).
// 2. Crossings: every proper crossing of a drive edge with an obstacle edge
//    counts as an overlap, whatever the number of crossings (two outlines
//    laid over each other like a plus sign cross each edge twice and have no
//    vertex inside the other). A crossing within 0.01 of a drive edge's end
//    (measured along the edge), and an edge that only touches the other
//    outline (its ends within 0.0015 of the other edge's line), are not
//    counted.
// 3. A refused placement leaves the part where it was: whenever the check
//    answers out2 = 1, the insertion point and the angle go back to the pose
//    at entry (also after a failure in a later pass of the push-out), and the
//    hole assignment is cleared.
// 4. Grain codes: the manual commands (rotate, mirror, stick) use the manual
//    table (mirroring refused for codes 1, 3, 4, 6 and 7; windows without +-90
//    degrees for codes 2, 3 and 7 and without 180 for code 6; the order's and
//    the part's code both tested). The automatic engine uses its orientation
//    table (mirrored copies for codes 0, 2, 4, 6 and 7 only: 6 mirrored at
//    +-90 degrees, 7 mirrored at 180; never for 1, 3 and 5; the part's code
//    replaces the order's when above 0). The tables disagree on codes 4 and 5
//    (and on 6 and 7, which the automatic table mirrors at fixed angles);
//    each half keeps its own table, written once as constants
//    (kManualMirrorRefused, kAutoMirrorAllowed) so that a later ruling
//    changes one place.
// 5. Drive outline failure: PAROFS sets its placement number to 0 and the
//    by-value n_part_offset its index to -1 whenever the offset reports any
//    error; the stored drive outline is then left unchanged. Callers (pick a
//    part, slide, re-nest) test the number and treat 0 as "no drive".
// 6. SETDRV in the slide: the slide calls SETDRV in mode 0 (the hole context
//    follows the part as it slides, and a refusal resets it to the values at
//    entry); re-nesting calls mode 1, which changes nothing.
// 7. The contact distance's mode: 1 is the slide and swing forward direction
//    (+1), 0 the pave pitch measurement, any other value (the slide and swing
//    -1) shares mode 0's rules without the 0.001 end tolerance. The by-value
//    form counts elements from 0, COLIDE from 1.
#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "vexo_types.h"

// ---------------------------------------------------------------- constants
namespace packmod {

constexpr float kNestTol = 0.001f;        // kernels' tolerance
constexpr float kPickReduction = 0.01f;   // part distance lowered while a part is picked
constexpr float kNoContact = 1000000.0f;  // contact distance when nothing is met

// Cursor modes the kernels set.
enum CursorMode : int {
  kCurSelectBox = 1,
  kCurSelectPoly = 2,
  kCurSelectKind15 = 93,
  kCurDrivenFree = 19,
  kCurNestArea = 24,
  kCurDrivenContact = 25,
  kCurInsideDrive = 26,
  kCurFloating = 29,
  kCurAboveNest = 30,
};

// Grain tables (decision 4). Index = grain code 0..7.
constexpr bool kManualMirrorRefused[8] = {false, true, false, true, true, false, true, true};
constexpr bool kAutoMirrorAllowed[8] = {true, false, true, false, true, false, true, true};

// What the kernels ask of the screen and the session. Tests and automatic
// runs replace these; unset entries do nothing.
struct NestHooks {
  std::function<void(int)> set_kurmod;             // n_set_kurmod + curcom
  std::function<int()> active_subfunction;         // the module's sub-function (0 none)
  std::function<void(int)> journal_click_mode;     // krnJournApiSetMouseMoveClickMode
  std::function<void(float, float)> journal_recompute;  // ord_recompute_journ_mouse_click_mode
  std::function<void(int)> set_zpave;
  std::function<void(int, int)> draw_drive;        // NestDrawDrive(show, flag)
  std::function<void()> restore_drive_display;     // NestRestoreDriveDisplay(0, 0)
  std::function<void()> clear_temp_group12;
  std::function<void(int, float, float*, float*)> vecoff;  // n_vecoff(kind, distance, out, out)
  std::function<void(int, long)> message;          // level, number (default: the message line/box)
  std::function<void(float, float)> cursor_to;     // puts the cursor on a world point
  std::function<void(int)> redraw_placement;       // placement index from 0
  // Hooks of the hand drive, returns and heads.
  std::function<void(int, int)> draw_part;          // DROPIN: placement from 0, 1 draw / 0 erase
  std::function<float(int)> udist;                  // world length of so many screen pixels
  std::function<int(int)> question;                 // a question by number; answer 1 yes
  std::function<void(int)> busy_cursor;             // 1 busy, 0 normal
  std::function<void(int, const float*, const float*, int)> draw_outline;  // draw flag, closed outline
  std::function<void(int, int, int)> redraw_waiting;  // unique part from 0, count, 1 part / 0 numbers
  std::function<void(float, float, float, int)> draw_line;  // y, x from, x to, colour index
};

// The kernels' working state: one per process, used on the user-interface
// thread only.
struct NestState {
  float run_length = 0;
  float run_gap = 0;
  int pave_mode = 0;
  int drag_active = 0;
  int kurmod = 0;          // the current cursor mode
  int end_autonest = 1;    // 1 while no automatic nesting runs
  int pending_key = 0;
  NestHooks hooks;
};
NestState& nest_state();
// Back to the state at load (hooks cleared too).
void nest_state_reset();
// A message by number: level 0 the message line, 1 a box (through the
// message hook when one is set).
void nest_message(int level, long number);

// ---------------------------------------------------------------- contact distance
struct Contact {
  int elem_a = 0;     // element of the moving outline (start index from 0)
  float pos_a = 0;
  int elem_b = 0;     // element of the fixed outline
  float pos_b = 0;
  float dist = kNoContact;
  int found = 0;
};
// Contact distance along +x of outline A (moving) against B (fixed); marker
// lists with arcs, flags per point (see colide()).
Contact contact_distance(int mode, const float* xa, const float* ya, int na, const float* xb, const float* yb,
                         int nb, const float* fa, const float* fb);

// Element flags for an outline: 3 on every element, the arcs' y-ranges in
// the two entries after an arc's start. f has n entries.
void contact_flags(const float* x, const float* y, int n, float* f);

// ---------------------------------------------------------------- placement check
// The six push amounts of one pass.
struct PushAmounts {
  float px = 0, mx = 0, py = 0, my = 0;  // +x, -x, +y, -y
  float pd = 0, md = 0;                  // + and - along the direction, or turn angles
};

// One overlap test of the drive outline against an obstacle; outlines are
// closed point lists. kind 0 plate frame, 1 part outline, 2 hole.
struct OverlapInput {
  int mode = 2;  // correction mode
  int kind = 1;
  float T = 25;
  float dx = 0, dy = 0;
  RealPoint in{0, 0};  // the driven part's insertion point (turn pushes)
};
void n_overlap_check(const OverlapInput& in, const RealPoint* d, int nd, const RealPoint* o, int no,
                     int* correction, int* result, PushAmounts* push);
// Vertices of a against polygon b (side 1: a is the drive); -1 all inside,
// 1 some inside and some outside, 0 none inside.
int n_vertices_inside(const OverlapInput& in, int side, const RealPoint* a, int na, const RealPoint* b, int nb,
                      int* correction, PushAmounts* push);
// 1 when the vertex lies inside b (boundary rules by kind and side).
int n_vertex_inside(const OverlapInput& in, int side, RealPoint v, const RealPoint* b, int nb, int* correction,
                    PushAmounts* push);
void n_push_out(const OverlapInput& in, int side, RealPoint v, RealPoint f, PushAmounts* push);
// Corrections: 0 done (the new point or turn written), 1 failed.
int n_push_dir(RealPoint p, const PushAmounts& a, float dx, float dy, RealPoint* out);
int n_push_axes(RealPoint p, const PushAmounts& a, RealPoint* out);
int n_push_turn(const PushAmounts& a, float* turn);
// Whether a point just inside some edge of a (0.01 from its middle) lies
// inside b and off its boundary: the interiors meet.
bool n_interior_inside(const RealPoint* a, int na, const RealPoint* b, int nb);
// Any proper crossing of a drive edge with an obstacle edge (decision 2).
bool n_outlines_cross(const RealPoint* d, int nd, const RealPoint* o, int no);

// The grid of placement boxes that the placement check and the contact
// candidates search. It follows the current order by itself: each use
// compares every placement's pose and part with what it saw last and
// recomputes only the boxes of placements that changed.
class PlacementIndex {
 public:
  struct Box {
    float x0, y0, x1, y1;
  };
  // Brings the index up to date with the current order.
  void refresh();
  // Placements (from 0) whose outer-contour box meets the box (inclusive).
  void query(float x0, float y0, float x1, float y1, std::vector<int>* out);
  const Box& box(int i) const { return boxes_[size_t(i)]; }
  int size() const { return int(boxes_.size()); }
  // The grid's extent: its lower left corner and its diagonal (it holds
  // every box).
  float extent_x() const { return gx0_; }
  float extent_y() const { return gy0_; }
  float extent_diagonal() const { return gw_ ? float(std::hypot(double(cell_) * gw_, double(cell_) * gh_)) : 0.0f; }
  void clear();

 private:
  struct Key {
    int locin, locgin, mirin;
    float x, y, a;
    const void* shape;
    int npts;
    bool operator==(const Key&) const = default;
  };
  void rebuild_grid();
  template <typename F>
  void cover(const Box& b, F f);
  Key key_of(int i) const;
  Box box_of(int i) const;
  // The order's edit log says what changed since the last refresh (the
  // shared index only): false when everything must be compared.
  bool refresh_from_log();
  void note_placements();
  const void* order_ = nullptr;
  // What the edit log is checked against: the placement objects seen and
  // the log's revision at the last full comparison.
  bool synced_ = false;
  uint64_t revision_ = 0;
  std::vector<const void*> ptrs_;
  std::vector<uint64_t> serials_;
  std::unordered_map<const void*, int> where_;
  std::vector<Key> keys_;
  std::vector<Box> boxes_;
  std::vector<uint32_t> stamp_;
  uint32_t epoch_ = 0;
  float gx0_ = 0, gy0_ = 0, cell_ = 1;
  int gw_ = 0, gh_ = 0;
  int built_count_ = 0;  // boxes when the grid was built
  std::vector<std::vector<int>> cells_;
};
PlacementIndex& placement_index();

}  // namespace packmod

// ---------------------------------------------------------------- flat entries
extern "C" {

// Contact distance, by value (elements from 0) and by reference (from 1).
void colide(int mode, const float* xa, const float* ya, int na, const float* xb, const float* yb, int nb,
            const float* fa, const float* fb, int* elem_a, float* pos_a, int* elem_b, float* pos_b, float* dist,
            int* found);
void COLIDE(int* mode, float* xa, float* ya, int* na, float* xb, float* yb, int* nb, float* fa, float* fb,
            int* elem_a, float* pos_a, int* elem_b, float* pos_b, float* dist, int* found);

// Placement check of the driven part (ndrive) and its push-out.
//   a     not used (kept for the callers);
//   b     correction mode: 1 along (dx, dy), 2 along the axes, 3 axes or turn;
//   c     -1 a new drive, 0 an interactive drop, >= 1 automatic nesting
//         (1 checks the plate only);
//   f     1: a part lying wholly inside another's outline counts as touching;
//   out1  1 on the plate, 0 off it (or touching a shaped plate's outline in
//         automatic nesting), -1 no driven part;
//   out2  0 free (maybe after a push, or inside a hole), 1 refused.
void n_place_check(int a, int b, int c, float dx, float dy, int f, int* out1, int* out2);
// The same check under its manual name; reason = out2.
void NestCheckDrivePosition(int a, int b, int c, float x, float y, int f, int* ok, int* reason);
// The drop routine: n_place_check with status as out1; a refusal gives
// status -1, releases a new drive unless c >= 1, shows 2370 + out2 and puts
// the cursor on the driven part's insertion point.
void n_swadrv(int a, int b, int c, float dx, float dy, int f, int* status);
void SWADRV(int* a, int* b, int* c, float* dx, float* dy, int* f, int* status);

// Drive outline of placement i (from 0): contour 0 of its unique part grown
// by the part distance, stored as the order's drive outline. Index -1 on
// failure (nothing stored, message 2391); nothing for i < 0.
void n_part_offset(int* i);
// The same for placement number n (from 1); n becomes 0 on failure.
void PAROFS(int* n);

// Nest state and services.
void NEST_VALUES(int* values);
void CURSM(int* s, int* a, int* b, int* d, float* x, float* y, float* e, int* m, int* k);
void VECOFF(int* kind, float* dist, float* out1, float* out2);
int n_get_kurmod(void);
void n_set_kurmod(int mode);
int IPAV_MOD(void);
void set_pave_mode(int m);
void end_pave_mode(int hide_first, int show_after, int reset_display);
int get_pave_mode(void);
void set_run_length(float v);
void set_run_gap(float v);
float get_run_length(void);
float get_run_gap(void);
int set_drag_active(int v);
int get_drag_active(void);
// The two drive step values kept for the run (run length and run gap).
void n_drive_steps(float* a, float* b);
int get_end_autonest(void);
void set_end_autonest(int v);
// The pending key once (0 when none); sets the end-of-autonest flag to 1.
int check_key_nest(void);
void n_set_pending_key(int key);
// Swing stop test: 1 when the obstacle point at the next contact lies
// strictly farther from (tx, ty) than the point at the current one.
int n_swing_past(float tx, float ty, const float* x, const float* y, int n, int seg, float u, int next_seg,
                 float next_u);
// One flag per placement (1 = the driven part may meet it), from the contact
// state of the current order; flags holds ord_inq_nparts() entries.
void n_contact_candidates(int* flags);

// Command availability: recorded, read by nothing.
void ENABLN(void);
void ENABLE_RETURN(int* v);
void ENABLE_EDGE(int* v);
void ENABLE_CORNER(int* v);
void ENABLE_COPY(int* v);
void ENABLE_FLOAT(int* v);
void ENABLE_PAVE(int* v);
void ENABLE_PAVE_MODE(int* v);
void ENABLE_PART_COPY(int* v);
void ENABLE_PART(int* v);
void ENABLE_GROUP_MODE(int* v);
void ENABLE_GROUP_GATHER(int* v);
void ENABLE_PLATES(int* v);
void ENABLE_BOX_GROUP(int* v);
void ENABLE_DIV_GROUP(int* v);
void ENABLE_DRAW(int* v);
void ENABLE_RENEST(int* v);
void ENABLE_HEADS(int* v);

}  // extern "C"

// ---------------------------------------------------------------- placement index hold
namespace packmod {
// While a hold lives, refreshes of placement_index() after the first one
// compare only the driven placement (also at the refresh after it was driven)
// and the placements passed to placement_index_touch; a change of order,
// placement count or order change counter brings back a full scan. For runs
// that move no other placement while they hold it (re-nesting's check loop),
// which then need not scan every placement per check.
class PlacementIndexHold {
 public:
  PlacementIndexHold();
  ~PlacementIndexHold();
  PlacementIndexHold(const PlacementIndexHold&) = delete;
  PlacementIndexHold& operator=(const PlacementIndexHold&) = delete;
};
// Under a hold: compare placement i (from 0) at the next refresh.
void placement_index_touch(int i);
}  // namespace packmod
