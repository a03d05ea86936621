// Editing the cutting list after it was cut: stops and macros, deleting,
// inserting and re-ordering sections, re-cutting a part, the start point and
// the head distance; and the automatic remnant cut-off with its separating
// lines.
#pragma once
#include <string>
#include <vector>

#include "vexo_types.h"

VX_BEGIN_C
// ---------------------------------------------------------------- dialogs
// The module's dialogs of these commands. The screen library installs its
// forms; without them (batch runs, tests) every dialog answers Cancel.
typedef struct CutEditDialogs {
  // Stop dialog: 1 to 5 the option chosen, 0 Cancel.
  int (*stop)(void);
  // Macro dialog: the chosen index 0 to 9, -1 Cancel.
  int (*macro)(void);
  // Macro parameters dialog for macro index m: 1 OK (values stored), 0 Cancel.
  int (*macro_pars)(int m);
  // Remnant dialog: 1 OK (settings stored with cut_remnant_dlg_store), 0 Cancel.
  int (*remnant)(void);
  // Save Remnant dialog: 1 Save (values stored with cut_save_remnant_store), 2 Cancel.
  int (*save_remnant)(void);
  // Start point dialog: 1 OK with *result 0, 1 (pick) or 2 (typed point in x, y).
  int (*start_point)(int* result, float* x, float* y);
} CutEditDialogs;
void cut_set_edit_dialogs(const CutEditDialogs* d);

// ---------------------------------------------------------------- stops
// Stop dialog state: five option states (one checked), remembered for the run.
void cut_stop_dlg_states(int* states);
// OK with these states: they are stored; answers the first checked option (1..5) or 0.
int cut_stop_dlg_ok(const int* states);
void cut_stop_dlg_reset(void);
// The Stop command (9178).
void cut_stop_command(void);
// Installs a stop at the list's last point with the operator's text (asked
// with message 11070; upper case, at most 64 characters, "OK" when empty).
void cut_stop_install(int mark);
// Counts (and marks) the stops of the list; answers their number.
int cut_stop_mark_all_count(void);
void cut_stop_mark_all(void);
// Display (1), modify (2) or delete (3) the stop whose position record is p.
// Modify asks the new text first: Cancel keeps the stop as it was.
void cut_stop_operate(int operation, int p);
// The stop pick of click mode 108: the first stop at or after the record at
// (x, y) gets the pending operation. 1 when a stop was operated on.
int cut_stop_pick(float x, float y);
void cut_set_stop_operation(int operation);

// ---------------------------------------------------------------- macros
// Macro dialog state: ten check states, the chosen index.
void cut_macro_dlg_states(int* states);
int cut_macro_dlg_ok(const int* states);
void cut_macro_dlg_reset(void);
// Macro parameters dialog: the shown values of macro index m (a value "*" as
// "0"), and OK storing names and values (answers 0 and warns with 11321 when
// a value is longer than a text record holds; nothing stored then).
void cut_macro_pars_shown(int m, wchar16 names[10][32], wchar16 values[10][32]);
int cut_macro_pars_ok(int m, const wchar16* const* names, const wchar16* const* values);
// Longest macro parameter value the cutting list keeps.
int cut_macro_value_max(void);
// The Macro command (9179).
void cut_macro_command(void);
int get_cur_macro(void);
void set_cur_macro(int number);
int setMacroPars(int a, int b);
int selectMacroPt(void);
// One pick of the macro pick task at (x, y).
void cut_macro_pick(float x, float y);
int macro_set(float x, float y, int number, int* part, int* contour, float* ox, float* oy);
void macro_exe(int number, int part, int contour, float x, float y);

// ---------------------------------------------------------------- separating lines
// What lies at (x, y): 1 the order's start point, 2 an uncut end of a
// separating line of the order geometry, -1 a cut one, 0 nothing.
int looktg(float x, float y, int* line, int* reversed, float* px, float* py);
int tsttg(int flag, float x, float y);
void runtg(int line, int reversed, int draw, float* x, float* y);
// Separating lines of the order geometry ending within 0.01 of (x, y):
// shown again; answers their number.
int n_backtg(float x, float y);

// ---------------------------------------------------------------- remnant
// Remnant settings: method 0 around parts, 1 by steps, 2 straight line, then
// offset, minimum strip, start distance, end distance, vertical and
// horizontal step (mm).
void cut_remnant_settings(int* method, float* values);
// The Remnant dialog's values: shown (first opening: the user settings) and
// OK (answers 0 with the message number of the first bad field: 11320).
void cut_remnant_dlg_shown(int* method, float* values);
int cut_remnant_dlg_store(int method, const float* values);
void cut_remnant_dlg_reset(void);
// Save Remnant dialog values; OK refuses a quantity below 1 (answers 0).
void cut_save_remnant_shown(wchar16* name, int cap, int* quantity, int* mark, wchar16 loc[3][64]);
int cut_save_remnant_store(const wchar16* name, int quantity, int mark, const wchar16* const* loc);
void cut_save_remnant_reset(void);
// Cuts the plate's rest off and keeps it as a remnant in the remnants
// library: 0 saved; every outcome without a saved remnant is negative
// (-1 cancelled, refused or read-only, -2 empty name or Save Remnant
// cancelled, -3 no remnant).
int make_auto_remnant(float* x, float* y);
// The Auto Remnant command (9113); answers 1 handled.
int cut_auto_remnant_command(int id);

// ---------------------------------------------------------------- list editing
// Delete Section between two picked records (tag flags: 1 when the pick hit
// a separating line). Answers 1 deleted, 0 nothing, -1 refused (11186).
int cut_delete_section(int first_tag, int first, int second_tag, int second);
// Insert Section's end: the insertion list back behind the new cuts.
void cut_insert_merge(float x, float y, int heads, int below);
// Modify Part Cut: the picked contour's cut taken out (records after it set
// aside) for re-cutting; 0 done, -1 none or cut twice (99687).
int cut_take_part_cut(float x, float y, int part, int contour);
// After the contour was cut again: the set-aside records put back.
void cut_part_cut_done(void);
// Click mode 105: a pick takes the contour's cut out and cuts it again.
int cut_modify_part_pick(float x, float y);
int cut_stitch_part_cut(float x, float y, int part, int contour, float cut, float gap);
// Start Point: the start dialog and the setter of record 0.
void cut_change_start(int* result, float* x, float* y);
void cut_set_start_point(float x, float y);
// The Start Point command; 1 when a point was set or a pick started.
int cut_start_point_command(void);
int cut_point_in_plate(float x, float y);
// Change Sequence: picks collected one by one (0 accepted, else the refusal's
// message number, -2 ignored), undo of the newest, and the end re-ordering
// the picked sections in pick order at the place of the first.
void cut_sequence_pick(void);
int cut_sequence_add(float x, float y);
void cut_sequence_undo(void);
int cut_sequence_end(void);
// The marks of Change Sequence's picks so far: each pick's number at its
// point and a line with a direction mark from the pick before; answers how
// many picks are marked.
int cut_draw_sequence_marks(void);
// Head distance from two parts: 0 set, else the refusal's message number.
int cut_head_distance_picks(float x1, float y1, float x2, float y2, int heads, int below);
// Starts the two picks of the head distance (heads from the Heads dialog).
int cut_head_distance_start(void);
// The head distance text shown after the picks ("  250.0000").
const wchar16* cut_head_distance_text(void);
void GetFeedParams(void);
VX_END_C

namespace pathmod {
// The dialogs installed (members null when none).
const CutEditDialogs& edit_dialogs();
// The list record nearest (x, y) within tol that holds a point (-1 none).
int record_at(float x, float y, float tol);
// The text records of a stop text (upper case, trailing blanks dropped, at
// most 64 characters; two character codes a record, an odd end padded 0).
std::vector<RealPoint> stop_text_records(std::u16string text, const char16_t* empty_text);
// The text of the stop whose position record is p, and one past its block's end.
std::u16string stop_text(int p, int* end);
}  // namespace pathmod
