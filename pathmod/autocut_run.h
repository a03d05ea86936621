// The automatic cutting order of the cutting-path module: cuts every contour
// of the current plate without a person. Holes before their part, parts that
// lie in a hole of another part before that hole, the nearest ready contour
// next; each contour starts at the point nearest to the torch whose leads
// pass the lead tests (inside the frame, clear of every other part and of the
// pierces already made). The work runs on the caller's thread (batch, lessons)
// or on a worker with a message channel the UI polls; both write the same list.
// What the list cuts already (by hand, or by an earlier run that was stopped)
// stays as it is: the run cuts the contours left, those of a placement cut in
// part too (its holes before its outer contour), after it. The duplicate
// mode alone passes over a placement with any cut.
#pragma once
#include <string>
#include <vector>

#include "vexo_types.h"

namespace pathmod {

struct AutoCutStats {
  int contours = 0;   // contours cut
  int failed = 0;     // contours left uncut (no start point passed, or a hole of theirs failed)
  int pierces = 0;
  double rapid = 0;   // rapid-move length from the start point over every pierce
  bool stopped = false;
  bool gave_up = false;  // stopped after 4 contours found no start point
  int paths = 0;         // stored cut paths written
  int lines = 0;         // the order's separating cut lines written (plain mode)
  int remnant = 1;       // the remnant step: separating blocks added (>= 0), a negative answer, 1 not run
  int rolled_back = 0;   // contours cut and taken back with a part that failed
  std::vector<std::pair<int, int>> order;  // (placement from 0, contour) in cutting order
  // Rapid-avoid mode: moves that went round cut contours, and moves left
  // straight across one (marked in the list).
  int detours = 0;
  int straight_marked = 0;
  int duplicated = 0;     // placements cut as copies of a part already cut (duplicate mode)
  int refused_parts = 0;  // placements not tried: their part's outer contour failed 4 times
  std::vector<long> end_messages;  // message numbers to show once the run is over (17116)
  int error_bits = 0;     // 4 lead-in short of the pierce offset, 2 lead refused, 4 lead short of the pierce offset, 8 no lead-out gap, 16 no start vertex, 32 only arcs
};

// Options of one run (the automatic cutting dialog's values).
struct AutoCutOptions {
  bool inner_first = true;     // holes before their part (always kept: a part falls when cut)
  float pierce_clearance = 1;  // a pierce nearer than this to an earlier one is refused
  int max_starts = 12;         // vertices and midpoints tried on a contour
  bool fine_search = true;     // then finer points along its edges before it fails
  float start_x = 0, start_y = 0;  // the torch's position at the start
  // Order of the parts: the cell sweep (columns of about 250 mm, rows within
  // each column, three passes per row line) or the nearest ready contour.
  enum Order { cell_sweep, nearest_ready } order = cell_sweep;
  // Sweep direction: 0 columns upward, 1 serpentine starting upward, 2
  // columns downward, 3 serpentine starting downward (0 with more heads).
  int direction = 0;
  // Corner of an outer contour's box its start is looked for from: 0
  // bottom-left, 1 top-left, 2 top-right, 3 bottom-right; -1 the corner the
  // sweep goes toward (top-right upward, bottom-left downward).
  int corner = -1;
  // Pierce offset: the plate's margin (its plate offset less 0.25) is
  // narrowed by it; leads keep inside what is left. With pierce in margin
  // the whole plate may be used.
  float pierce_offset = 0;
  bool pierce_in_margin = false;
  // Lead offset: a lead keeps this far from every lead placed before it (0 off).
  float lead_offset = 0;
  // 0 automatic cutting; 1 duplicate cut parts (a part already cut is cut
  // the same way on every other placement of it); 2 automatic with
  // rapid-avoid cuts (start points planned first, then the contours cut in
  // the planned order with every rapid move routed round the cut contours).
  int mode = 0;
  float auto_avoid_off = 0;     // clearance of rapid moves from cut contours
  bool straight_moves = false;  // rapid-avoid mode: moves stay straight, those across cut contours marked
  bool inner_only = false;      // cut inner contours only (not those holding parts, no outer contours)
  // The visual search: each start tried is shown with its leads for a
  // moment (longer when refused).
  bool visual_search = false;
};

// Options with the torch at the list's current end (the start point when
// nothing is cut yet), direction and corner from the order's stored values.
AutoCutOptions options_from_list();

// Synchronous road: runs to the end (or until stop_automatic_cutting).
AutoCutStats run_automatic_cutting(const AutoCutOptions& o);

// Batch road over head groups (head count, head distance): for each group
// whose head count differs from the one before the head change is written,
// then one run from the list's end over what is left uncut; the figures are
// summed. Stops after a group that leaves more than three failed contours.
AutoCutStats run_head_groups(const std::vector<std::pair<int, float>>& groups, const AutoCutOptions& o);

// Worker road. Starts the run on a worker; false (and the module unlocked)
// when a run is already going or the worker cannot be started.
bool start_automatic_cutting(const AutoCutOptions& o);
// Messages and queued draws since the last poll; true while the run goes on.
bool poll_automatic_cutting(std::vector<std::string>* messages, int* draws);
// Waits for the worker and answers its figures.
AutoCutStats wait_automatic_cutting();
void stop_automatic_cutting();
// A poll asked between contours (null: none); a true answer stops the run as
// stop_automatic_cutting does. The batch run's stop key comes this way.
void set_automatic_cutting_poll(bool (*poll)());
bool automatic_cutting_busy();
// Makes the next worker starts fail as when the system has no thread to give
// (for checking that a failed start leaves the module free).
void refuse_worker_start(bool on);
// Holds a worker started from now on at its start until released (for
// checking what happens while a run is going, whatever the machine's speed).
void hold_automatic_cutting(bool on);

// Lead tests of a contour cut written from record `from` on: every lead point
// inside the frame box, outside every other placement, the pierce clear of
// earlier pierces, and (during a run) the leads the lead offset clear of the
// leads placed before, and (with a pierce offset) the pierce that far from
// every contour of its own part. 0 passed, 1 frame, 2 neighbour, 3 pierce,
// 4 lead, 5 pierce too near its own part, 6 back into its own contour's
// clearance after leaving it. A lead segment crossing any contour counts as
// a neighbour (2).
int test_leads(int from, int self);
// A lead, given from the point where it meets its contour, that has once
// been `distance` or more away from the contour's outline does not come
// back nearer than that (less 0.001): true when it keeps away.
bool lead_leaves_contour_once(const std::vector<RealPoint>& lead, const std::vector<RealPoint>& outline,
                              double distance);

// Calls into other cutting steps: the rapid-move plan (recorded rapid by
// rapid), the duplicate cut of one placement, the remnant cut-off after a
// run and the material switch (the mode stays).
void plan_rapid_reset();
void plan_rapid_record(float x, float y);  // a rapid move to (x, y)
void plan_rapid_at(float x, float y);      // the torch is at (x, y) after a cut
double plan_rapid_length();
// Duplicate mode, one placement (from 0): the sections of the placement of
// the same part the list cut last are copied onto it (contours with their
// leads, the outer one only when complete parts are cut, and stored paths).
// 1 cut (or cut already), 0 stopped, -1 a copy refused, -2 nothing to copy.
int auto_duplicate_cut(int placement, bool complete = true);
// The test the duplicate cut runs on each lead it maps onto another
// placement outside interactive use: 0 passed, non-zero refused. Installed
// by the automatic order for its duplicate runs.
using DuplicLeadTest = int (*)(const RealPoint* pts, int n, int placement, int lead_in);
void set_duplic_lead_test(DuplicLeadTest test);
DuplicLeadTest duplic_lead_test_installed();
// The remnant step after an automatic order that cut every part: the
// remnant cut-off from the list's last point (x, y receive the point the
// list ends at). Answers the separating-line blocks it added, or the
// cut-off's negative answer when no remnant was kept.
int auto_remnant_blocks(float* x, float* y);
int auto_material_switch(int contour);

}  // namespace pathmod

VX_BEGIN_C
// ---------------------------------------------------------------- the automatic cutting dialog's values
// The dialog's values (module-wide; they outlive the dialog): the mode is 0
// automatic cutting, 1 duplicate cut parts, 2 automatic with rapid-avoid cuts.
void GetAutoCutParams(double* pierce, double* lead, double* avoid, int* mode, int* internals, int* straight,
                      int* direction, int* corner, int* visual, int* margin);
void set_enable_fix(int on);
int cut_autodlg_fix_enabled(void);
// Opening: the values from the order (direction 0 with more than one head);
// at the first opening the radio states from their defaults and the order,
// later ones keep the last accepted states but mode 0 and pierce in margin 0.
void cut_autodlg_open(void);
// Execute with the dialog's fields: stores them, checks them (lead kinds:
// 11192; pierce offset below lead offset: 17460; outer lead-in shorter than
// the pierce offset refuses, inner only warns), stores the ten values in the
// order when accepted. 1 accepted, -1 refused.
int cut_autodlg_execute(double pierce, double lead, double avoid, int mode, int internals, int straight,
                        int direction, int corner, int visual, int margin);
// Fix Auto Cut: the fields stored without checks; answers 10.
int cut_autodlg_fix(double pierce, double lead, double avoid, int mode, int internals, int straight, int direction,
                    int corner, int visual, int margin);
void cut_autodlg_reset(void);
// Where the run's leads come from, for the dialog to show (message 120305):
// the order's outer and inner leads (kinds and values), which it took from
// its machine; empty without an order. Answers the text's length.
int cut_autodlg_leads_text(wchar16* text, int cap);
// The lead kinds the automatic order can use for the classes from 1 (outer,
// only with complete parts) or 2 to 3: 1 usable, 0 not.
int cut_auto_lead_kinds_ok(int complete);
// Reach of the lead-in of class cls against the pierce offset: 0 long
// enough, 1 too short, 2 no check possible.
int cut_lead_reach(int cls, double pierce);

// ---------------------------------------------------------------- the heads dialog's values
// OK or "Indicate Parts Distance" with the fields: a total below 1 is 1, one
// head has none below the master; answers 1 (one head) or 10.
int cut_headsdlg_accept(int total, int below);
// Fields at opening (from the cutting list's heads).
void cut_headsdlg_open(int* total, int* below);
void cut_headsdlg_reset(void);
// Total heads; *below the heads below the master.
int GetNHeads(int* below);

// ---------------------------------------------------------------- after an automatic run
// When contours failed, the run stopped after four or errors were found:
// with nothing cut and an outer lead-in of kind 5, 6, 8, 16 or 17 message
// 99126; with something cut the question 99124, and on yes the cut starts
// over. Answers 1 when the cut was started over.
int cut_auto_end_questions(int failed, int gave_up, int error_bits);

// Who runs an interactive automatic cut: the dialogs' library installs its
// road (the dialog, then the run on a worker). automatic_cutting with a
// report flag of 0 (the Auto Cut command) outside a batch run goes through
// it; the runner answers 0 done, 1 failures, 2 cancelled, -1 refused.
void cut_set_auto_interactive_runner(int (*runner)(int* cut, int* failed));

// ---------------------------------------------------------------- remnant after the batch road
// The batch run's "auto remnants" switch: when on, the batch road of
// automatic_cutting cuts the remnant off after a run that cut every part.
void cut_set_auto_remnant(int on);
int cut_inq_auto_remnant(void);
// The figure of the last batch-road remnant step (AutoCutStats::remnant).
int cut_inq_auto_remnant_result(void);
VX_END_C
