// The geocut module's state and the steps its files share: the chain
// candidates at a point, the cut state, the lead settings, the index of the
// drawing's items and the open contour. Not part of the flat interface.
//
// Conventions: item indices are 0-based into the current geometry; point
// lists are float pairs (x0, y0, x1, y1, ...) in the marker-list encoding of
// vexo_types.h; the cutting list is the order store's one current list,
// whose geocut records are:
//   (CUT23, 30) (item, kerf)  a contour starts with this item;
//   (CUT23, 31) (item, kerf)  it goes on with the next item;
//   (CUT23, 32)               it ends;
// and plain pairs: the machine start point (always first), traverse points,
// and the points of the contours.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "geoitem.h"
#include "tracemod.h"
#include "vexo_types.h"

namespace gec {

// One item that continues a chain at a point.
struct ChainCandidate {
  int item = -1;
  float angle = 0;       // radians 0..2π: how the item leaves the point, from the reference point
  float cx = 0, cy = 0;  // where the chain meets the item
  float fx = 0, fy = 0;  // the item's other end, where the chain goes on
  float length = 0;
  int used = 0;          // 1 when already in a contour
};

// An item the module broke, and the two pieces that took its place.
struct SplitTriple {
  int broken, first, second;
};

// Selection modes.
enum { kSelNone = -1, kSelBranch = 2, kSelContours = 4 };

struct GeocutState {
  float cur_x = 0, cur_y = 0;      // end of the path so far
  float start_x = 0, start_y = 0;  // the machine start point (geocut start point)
  float pick_x = 0, pick_y = 0;    // the last pick; the reference point of candidate angles
  std::vector<ChainCandidate> cand;
  int used_count = 0, first_free = 0, current = -1;
  int mode = kSelNone;
  int first_element = 0;  // 1 from the pick of a new contour until its lead-in is written
  int next_phase = 2;     // 2 the next element starts a contour segment, 0 it continues one
  int dir_choice = 1;     // 1 or 2 (a kerf-like choice for kerf value 0)
  int side = -1;          // +1 or -1: the side of the leads
  int changed = 0;        // the path changed since it was loaded
  std::vector<float> open;  // the open contour: pairs not yet in the cutting list
  std::vector<SplitTriple> splits;
  int kerf_sel = 0;       // selection of the kerf box: 0 left, 1 right, 2 none

  // Working values of the contour being traced.
  int item = -1;                   // the current item
  float conn_x = 0, conn_y = 0;    // its connection point
  float far_x = 0, far_y = 0;      // its far end
  float contour_x = 0, contour_y = 0;  // where the open contour started (for undo)
  int contour_count = 0;           // cutting-list records when the contour started
  float last_x = 0, last_y = 0;    // the last accepted connection point
  int entered_free = 0;            // entering the selection found a free candidate
  int check = 1;                   // put_in_lst writes headers and refuses used items
  // Start and opposite point of a full circle, or start of a closed polyline,
  // waiting for an accept.
  float circ_sx = 0, circ_sy = 0, circ_ox = 0, circ_oy = 0;
  float start_mark_size = 1;  // the circle size of start marks
};

GeocutState& st();
// Back to the state of a fresh run (tests).
void reset_state();
// A fresh path: the tracing state goes, the lead settings and the kerf side
// stay (they live for the whole run of the program).
void reset_path();

// ---------------------------------------------------------------- derived values
// Kerf value of the kerf box: selection 0 gives 1 (left), 1 gives 2 (right), 2 gives 0.
int kerf_value();
// The lead settings in millimetres (Get_Cec_Pre_Attr).
struct LeadValues {
  int in_kind = 1, out_kind = 0;
  float in_len = 0, out_len = 0;
};
LeadValues leads();
// The two copies as stored (lengths in millimetres, not through the display
// form); first use loads them from the user settings.
LeadValues leads_working();
LeadValues leads_committed();
// The Leads dialog's live change (working values only) and its OK (both).
void leads_set_working(const LeadValues& v);
void leads_commit(const LeadValues& v);
// The dialog's reset: the next use loads the user settings again.
void leads_forget();
// A lead length above 0.01.
bool leads_on();
// The world size of the pick aperture.
float cursor_tolerance();
// max(UserReal 45, 0.01).
float gap_tolerance();

// ---------------------------------------------------------------- the drawing's items
enum ItemType { kNoItem = 0, kPoint, kLine, kArc, kCircle, kPolyline, kClosedPolyline };
// Type of a live item (kNoItem for deleted ones and other kinds).
int item_type(int i);
// Type of item i whatever its code.
int item_type_any(int i);
// First and last point of a line, arc or polyline.
bool item_ends(int i, float& sx, float& sy, float& ex, float& ey);
// The item as a marker list: a line's two points, an arc's five pairs (start,
// (FLARC, 0), (r, dir), centre, end), a polyline's pairs.
std::vector<float> item_pairs(int i);
// Distance of (x, y) to item i, its foot and its parameter (0 start, 1 end).
double project(int i, float x, float y, float tol, float& fx, float& fy, float& t);
// The side of (x, y) against item i: +1 left of its direction of travel (or
// on it), -1 right.
int left_side(int i, float x, float y);
// Arc data: answers the direction (+1, -1, 0 full circle).
int arc_data(int i, float& r, float& cx, float& cy, float& sx, float& sy, float& ex, float& ey);

// The index of item boxes: which items lie near a point or box, the shortest
// item, and crossings found through it. It follows the items appended to the
// geometry on its own; the module resets it when the geometry is replaced.
void index_reset();
// Live or deleted items whose box meets the box, ascending.
const std::vector<int>& index_near(float xmin, float ymin, float xmax, float ymax);
// The smallest length or chord of a live curve between lo and hi (hi when none).
float index_shortest(float lo, float hi, float radius_min);
// Item i changed in place (its box or length); it is indexed again.
void index_touch(int i);
// While the module works, the store's crossing searches ask the index.
void index_attach();
void index_detach();

// ---------------------------------------------------------------- used items
// 1 when the item is in no contour of the cutting list and of the open contour.
int item_is_free(int item);
// The cutting list or the open contour lost records: the used marks are found again.
void used_dirty();
// The open contour was written to the cutting list (its items stay used).
void used_open_flushed();

// ---------------------------------------------------------------- candidates and tracing
// Candidates at P into the state's array; answers their number (0: message 1506).
int find_candidates(float px, float py);
// (geocut_pick, next_candidate and end_selection are the exports of tracemod.h.)
int pick_contour(float px, float py);
int trace_chain(int item, float sx, float sy, float fx, float fy);
int continue_chain();
int enter_selection();
// Ends a pending branch selection as any command does; answers 1 when one was pending.
int end_pending_selection();

// ---------------------------------------------------------------- contour assembly
void put_in_lst(int item, float x, float y, int phase, int direction, int& check, int kerf);
// Writes (write 1) or previews (write 0) the lead-in (in 1) or lead-out of item at (x, y).
void build_lead(int item, int in, int kerf, int side, float x, float y, int write, int& check, int closed,
                int highlight);
void cut_closed_item(int item, int side, float x, float y, int kerf);
// Writes the open contour to the cutting list, followed by (CUT23, 32), and empties it.
void flush_open();

// ---------------------------------------------------------------- path editing
// The saved drawing: restore (undoes every split), renew (a new copy), drop.
void saved_restore();
void saved_renew();
void saved_drop();
void split_add(int broken, int first, int second);
int undo_last_cut(float x, float y, float cx, float cy);
int restart_cutting();
void set_start_point(float x, float y);
// Contour table of Change Sequence and Delete Cuts: first point and (30) index.
struct ContourEntry {
  float x, y;
  int marker;
};
std::vector<ContourEntry> contour_table();
void reorder_contours(const std::vector<ContourEntry>& table, const std::vector<int>& picked, int mode);

// ---------------------------------------------------------------- drawing hooks
// Redraws the module's picture at the next refresh.
void redraw();
// The traverse line from (x1, y1) to (x2, y2) is remembered for redraws.
void remember_traverse(float x1, float y1, float x2, float y2);
// Highlights of a candidate waiting for an accept.
void highlight_current(int on);
// A lead shown without writing it (colour index).
void preview_lead(const float* x, const float* y, int n, int colour);

// ---------------------------------------------------------------- replay
// Waiting of the replay: utl_pause, or the tests' pacer (ms each wait).
using ReplayPacer = std::function<void(int)>;
void set_replay_pacer(ReplayPacer pacer);
// Delay (ms) of a drawing speed 1-10 (others count as 10): 800 - 80 x speed,
// halved for 4-6, a third for 7-9.
int replay_delay(int speed);
// The delay after a key pressed during a replay ('0' none, '1'-'9' as the
// speeds, else as it was).
int replay_key_delay(int key, int delay);
// The first point of the contour drawn last by draw_contour_range.
void contour_first_point(float& x, float& y);
// One element of a contour posted to the screen (mode 0 path, 1 erase).
void post_draw_element(const std::vector<RealPoint>& pts, int mode, int marks, int side);
// The points of the element drawn last (tests).
const std::vector<RealPoint>& last_drawn_element();
// Display Geocut File (10427) and Display NC File (10439): 1 when animated.
int replay_command();
int nc_display_command();

// ---------------------------------------------------------------- cutting list helpers
bool is_marker(float x, float y, int code);
// Appends one record.
void list_add(float x, float y);
int list_count();

}  // namespace gec
