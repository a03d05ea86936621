// What the core keeps of a batch run between the modules it drives: the
// heads of the next nest, the head entries of the next automatic cut, the
// outcome of that cut, the semi-automatic stop flag, and the callback tables
// through which the batch module resumes a stopped run.
#pragma once
#include "basekit.h"

VX_BEGIN_C

// Room for head entries and nest summary rows.
#define KRN_OTO_ENTRIES 32

// ---------------------------------------------------------------- run settings
// The run in force: its list name (at most 64 units), and its settings: auto
// remnants and auto printouts (0 or 1), run mode, view flag and the heads
// settings (number of heads, division kind, minimum utilisation in
// hundredths of a percent, minimum distance in mm). The show flag is the
// batch module's own and kept there. The number of heads also becomes the
// heads of the next nest. While a run is on autoinf answers the list name
// and, in its six words, the heads of the next nest, the division kind, auto
// remnants, auto printouts, run mode and view flag.
void krn_set_au_list(const wchar16* list);
void set_autoinf(int remnants, int show, int mode, int printouts, int view, const int* heads_settings);
// Copies the run's list name (65 units); answers 1 when a run was set.
int krn_get_au_list(wchar16* list);
// The number of heads the nesting uses for its next nest (at least 1).
void set_au_hed(int heads);
int get_au_hed(void);

// ---------------------------------------------------------------- nest summary
// The rows of equal placements the last automatic nest left: count out, and
// per row the copies and the pitch between consecutive copies (arrays of
// KRN_OTO_ENTRIES; either may be null).
void get_after_nest(int* count, int* heads, float* pitch);

// ---------------------------------------------------------------- head entries
// The head changes of the next automatic cut: division kind, count entries of
// heads and distance (mm), with the order base name and the order name. A
// count above KRN_OTO_ENTRIES keeps the first ones; heads below 1 become 1.
void set_for_otoord(int kind, int count, const int* heads, const float* distances, const wchar16* base,
                    const wchar16* order);
// Copies up to cap entries; answers the number stored (0 none: one cut with
// the heads in force). kind out may be null.
int get_for_otoord(int* kind, int cap, int* heads, float* distances);

// ---------------------------------------------------------------- cut outcome
// Below 0 when the last automatic cut failed (the error list answered
// nonzero); 0 otherwise. Cleared by reset_oto.
void set_otocut_er(int state);
int get_otocut_er(void);
// The parts left uncut by the last automatic cut. With mode 1 they are
// counted now (through the counter the cutting module registers) and kept;
// with mode 0 the count kept last is answered. *not_cut (may be null) gets
// the count, which is also the answer.
int iscut(int mode, int* not_cut);
void krn_set_not_cut_counter(int (*count)(void));
// The errors of an automatic cut: report flag (the batch engine's cut passes
// 1), two reserved words, the count of failed contours and the error bits
// (1: the cut was stopped or its leads were refused; others: contours without
// a start). Every error goes to the debug trace. Answers 1, the cut failed,
// only when bit 1 is set during a batch run: failed contours alone answer 0,
// so that the batch run enlarges the part offsets and nests again.
int list_of_ers(int report, int reserved1, int reserved2, int errors, int bits);

// ---------------------------------------------------------------- part offsets
// One enlargement of the part offsets for a new nest. *count is the number of
// enlargements so far (in/out), *first the order's own offset (in/out; taken
// from *offset on the first call, when *count is 0), *limit the most
// enlargements allowed (0 or below: 4), *offset the offset to use (out).
// Each step adds 1 mm to the first offset, so at most 4 mm are added by
// default: more would mostly leave the plate emptier than a fall-back to the
// operator. Answers 1 when enlarged, 0 when no further enlargement is allowed
// (*offset then holds the first offset).
int inc_offs(int* count, float* first, int* limit, float* offset);

// ---------------------------------------------------------------- semi-automatic stop
// One flag for the run and every module: 1 while a semi-automatic run waits
// for the user in the Nest or Cut module.
void set_semi(int flag);
int get_semi(void);
// Abandons a stop (the user cancelled the work, or the run was cancelled):
// the flag is cleared, so leaving the module does not resume the run.
// Answers the flag as it was.
int n_reset_semi(int how);
// Where the stopped run goes on: 2107 stopped after the nest (the user may
// change the nest; leaving Nest leads to Cut, where cuts may be made by hand,
// and leaving Cut resumes the run, which cuts what is left), 2108 stopped
// after the cut (leaving Cut resumes the run at its NC step); 0 no stop.
// Clearing the flag clears it.
void set_semi_step(int step);
int get_semi_step(void);
// The message a module shows on its line while a stop waits in it: what the
// user may do there and how the run goes on (17491 when the stop's step is
// not known).
long semi_stop_message(int module);
// The question at a semi-automatic stop (0 after the nest, 1 after the cut):
// below 0 cancel the run, 0 go on, above 0 stop here to edit.
int GetModifyNestCut(int after);

// ---------------------------------------------------------------- run end
// Frees what the run handed over to the core (head entries, the nest
// summary); the run state of a stopped run stays for its resumption. The
// batch module registers it as the core's service 10.
void fre_oto(void);
// Ends the batch state: no automatic run, one head, no head entries, no cut
// outcome. The semi-automatic flag is left to the caller.
void reset_oto(void);

// ---------------------------------------------------------------- callbacks
// The core's numbered services (those of basekit's table).
void krn_init_table(void);
void krn_add_cb_item(int id, UtlCbItem fn);
// The batch module's callbacks: 1 resumes a stopped run (list name, out
// module: 2115 stay, 2107 Nest, 2108 Cut, 99 none).
typedef void (*AoCbItem)(const wchar16* list, int* out_module);
void ao_init_table(void);
void ao_add_cb_item(int id, AoCbItem fn);
AoCbItem ao_get_cb_item(int id);
// Called by the module switch when id is entered after module `from` was
// left: after a semi-automatic stop the Nest (2107) or Cut (2108) module
// going to the batch module (2115) resumes the run through callback 1.
// Answers the module to go to instead of id (0: enter id).
int krn_resume_batch_run(int from, int id);

VX_END_C
