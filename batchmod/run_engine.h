// The unattended batch run as a state machine: one record holds the whole
// run (cursors, counter, resume step, heads, flags, report), and each step of
// the run (order, lead check, parts, plate, nest, trial cut, head search,
// cut, remnant, NC, print, continuation, end) is a function of that record.
// Everything outside (orders, the Nest, Cut, NC and print modules, the
// plates library, questions to the user) goes through a Roads object, so the
// run can be driven step by step without a screen.
#pragma once
#include <string>
#include <vector>

#include "batchlists.h"
#include "batchrun.h"
#include "batchrun_report.h"

namespace batchrun {

enum class Step {
  Start,         // list read, names, report, post
  Group,         // a group begins
  Order,         // the group's order is made
  LeadCheck,
  Parts,
  Plate,         // the next plate of the group
  Nest,
  TrialCut,
  HeadSearch,
  Cut,
  Remnant,
  Nc,
  Print,
  Continuation,  // the order has left parts: a continuation order is made
  NextGroup,
  EndRun,        // all groups done: the last record and the tail
  Done,          // the run is over (out_module says where to go)
  Stopped        // a semi-automatic stop (resume with run_au_order again)
};
const char* step_name(Step s);

// The list as the run reads it.
struct RunList {
  AutordSettings settings;  // run mode, view, remnants, printouts, heads
  std::u16string base;      // order base name
  std::vector<BatchEntry> parts, plates;
  std::vector<int> part_counts, plate_counts;  // per group
};

// What the run finds in the current order.
struct OrderFacts {
  std::u16string name, material, plate_name;
  float thickness = 0, width = 0, height = 0, util = 0;
  int kodfrm = 0;    // 0 plate, 1 remnant (below 0 no plate)
  int placed = 0, cut = 0, not_cut = 0, waiting = 0;
  // Unique parts still waiting: name, model, quantity.
  struct Waiting {
    std::u16string name, model;
    int quantity = 0;
    float width = 0, height = 0;
  };
  std::vector<Waiting> waiting_parts;
};

struct RunRecord;

// The outside of the run. Every call answers at once (no screen waits but
// ask and choose_heads).
class Roads {
 public:
  virtual ~Roads() = default;
  virtual bool read_list(const std::u16string& list, RunList& out) = 0;
  virtual bool order_exists(const std::u16string& name) = 0;
  virtual bool load_post(const std::u16string& name, int number) = 0;
  // Makes a new empty order (current); false when it cannot be made.
  virtual bool new_order(const std::u16string& name, const std::u16string& material, float thickness,
                         const std::u16string& post, const std::u16string& machine) = 0;
  virtual int lead_check() = 0;  // aorun::LeadBits
  // Adds a part entry to the order: 1 added, 0 its model or part is missing.
  virtual int add_part(const BatchEntry& part) = 0;
  // A part entry's box and quantity in its model (for the not-nested list);
  // false when the model or part is missing.
  virtual bool part_facts(const BatchEntry& part, OrderFacts::Waiting& out) = 0;
  // Puts a plate under the order: 1 a plate, 2 a remnant, 0 refused.
  virtual int set_plate(const BatchEntry& plate) = 0;
  // Nests the current plate with so many heads.
  virtual void nest(int heads) = 0;
  // The nest summary's rows of equal placements.
  virtual std::vector<aorun::CopyRow> nest_rows() = 0;
  // A trial cut with the head entries: 0, or -3 failed; not_cut out.
  virtual int trial_cut(const std::vector<aorun::HeadEntry>& entries, int* not_cut) = 0;
  // The outer-contour length of the nest cut with so many heads.
  virtual float heads_length(int heads) = 0;
  // The utilisation of the current nest over its extent.
  virtual float nest_util() = 0;
  // Enlarges the part offsets for a new nest: above 0 done.
  virtual int enlarge_offsets() = 0;
  // Restores the first offsets of the order (no enlargement in force).
  virtual void reset_offsets() = 0;
  // The cut: below 0 failed; not_cut out.
  virtual int cut(const std::vector<aorun::HeadEntry>& entries, int* not_cut) = 0;
  virtual void restart_cut() = 0;
  // Cuts off the remnant: below 0 failed.
  virtual int remnant() = 0;
  virtual int nc() = 0;
  virtual int print() = 0;
  // Turns the order into the next one of its left quantities.
  virtual bool continuation(const std::u16string& next) = 0;
  virtual OrderFacts facts() = 0;
  virtual void write_order() = 0;
  virtual void remove_order(const std::u16string& name) = 0;
  virtual void free_order() = 0;
  // A semi-automatic question (0 after the nest, 1 after the cut): below 0
  // cancel, 0 go on, above 0 stop to edit.
  virtual int ask(int after) = 0;
  // The user's pick among head trial rows (preset the choice).
  virtual int choose_heads(const std::vector<aorun::HeadTrial>& rows, int preset) = 0;
  // The user asked to stop (a key): the run ends after the current step.
  virtual bool stop_requested() = 0;
  // Progress on the status line and messages.
  virtual void status(const std::u16string& text) = 0;
  virtual void message(int number) = 0;
  // The report data file of a base name (full path).
  virtual std::u16string report_path(const std::u16string& base) = 0;
  // Reads the order a stopped run was on (a resumption after a restart).
  virtual bool load_order(const std::u16string& name) {
    (void)name;
    return false;
  }
  // Keeps the record of a run stopped for adjusting in the list's state
  // file, so that it resumes after a restart; forget drops it.
  virtual void keep_state(const RunRecord& r) { (void)r; }
  virtual void forget_state(const std::u16string& list) { (void)list; }
  // The next cut keeps the plate's cutting list (cuts made by hand) and
  // cuts only what is left uncut.
  virtual void keep_hand_cuts() {}
  // A new run has read its list: the batch panes are cleared and the side
  // panes hidden while it runs (the module's entry brings them back).
  virtual void clear_panes() {}
};

// The run record.
struct RunRecord {
  std::u16string list;
  RunList data;
  aorun::OrderNaming naming;
  int counter = 1;            // the next counter to try
  int group = 0, part_cursor = 0, plate_base = 0, plate_cursor = 0;
  int plate_uses = 0, plate_quantity = 0;  // of the current plate entry
  bool quantity_read = false;
  int mode = 1, view = 1;
  int heads = 1;              // heads of the next nest
  int saved_heads = 0;        // at a nest stop
  int resume = 0;             // 2107 after the nest, 2108 after the cut
  std::u16string stopped_order;  // the order a semi-automatic stop left
  bool semi = false;          // stopped, waiting for the resumption
  bool succeeded = false;
  bool cancelled = false;
  bool user_stop = false;
  int groups_short = 0;       // groups that ran out of plates
  bool order_loaded = false, order_written = false;
  bool remnant_plate = false;
  int fallback_mode = -1, fallback_view = 0;
  bool stop_after_cut = false;
  bool enlarged = false;
  bool hand_cuts = false;     // resumed after the nest with cuts made by hand
  int missing = 0;            // part entries that could not be added
  std::vector<aorun::HeadTrial> trials;
  bool search_done = false;
  bool first_plate = true;    // the order's first plate (the head search runs on it)
  int plate_no = 0;
  Step step = Step::Start;
  int out_module = 2115;
  std::u16string post, machine, material;
  float thickness = 0;
  // The report as it grows; the file is rewritten through a temporary file
  // after each record.
  rpp::Report report;
  std::u16string report_file;
  std::vector<std::u16string> notes;  // what the report's tail says besides the records
};

// One step; answers the next step (also stored in r.step).
Step step(RunRecord& r, Roads& roads);
// Starts a new run (record reset) or resumes a stopped one, and runs steps
// until Done or Stopped. Answers the out module.
int run(RunRecord& r, Roads& roads, const std::u16string& list);
// The resumption and the user's work in the modules:
// - A run stopped after the nest resumes at its cut step. When the user went
//   on to the Cut module and cut by hand before leaving it, the plate's
//   cutting list is not empty: the cuts made by hand are kept where they
//   are in the list and the automatic cut takes every contour still uncut,
//   of a placement cut in part too (its holes before its outer contour, as
//   the automatic cut orders a part's contours), and the report says so.
//   When parts are still left uncut and the plate must be nested again
//   (offsets enlarged), the hand cuts cannot stay; the report says they
//   were replaced.
// - The Cut module's Cancel work during a stop drops the edits (the order as
//   its file holds it, which is the order as the run wrote it at the stop)
//   and ends the run's stop as cancelled: the order's record and a line
//   saying where the run was cancelled go into the report, the record in the
//   list's state file goes, the core's stop flag is cleared, and the batch
//   module shows the report when it is entered. The order stays in the Cut
//   module for the user.
// Ends a stopped run as cancelled (see above); where names the module.
// Answers true when a stopped run was ended.
bool cancel_stopped_run(RunRecord& r, Roads& roads, const std::u16string& where);

// A single order: group g (from 0) of the list made into an order and
// nested, the run ending after the nest. Answers 2107 when the order has
// placed parts, else 2115.
int run_single_group(RunRecord& r, Roads& roads, const std::u16string& list, int g);

// The module's run record and roads (the screen's).
RunRecord& record();
Roads& module_roads();
void set_roads_for_tests(Roads* roads);

}  // namespace batchrun

extern "C" {
// Runs or resumes the batch list; *out_module: 2115 stay, 2107 Nest (a stop
// after the nest), 2108 Cut (after the cut), 99 stopped with no order.
void run_au_order(const wchar16* list, int* out_module);
// A new run's start: the rows of the batch panes cleared (the selection in
// memory stays, see the body), the side panes shown (1) or hidden (0)
// through the shell's layout service (117).
void ao_clear_run_panes(int show);
// Groups that ran out of plates; *succeeded the run's flag; both reset.
int get_notnest(int* succeeded);
// Normalises heads (kind kept only with more than 1 head) and shows them on
// the batch toolbar.
void set_hed(int* heads);
}
