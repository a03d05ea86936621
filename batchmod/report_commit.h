// The end of a batch run in the morning: the report shown (text report in
// Listings, the Display ASCII dialog), and, when the user accepts it, the
// commit that brings the run's orders, the plate stock and the model
// quantities up to what was cut. The commit goes through a journal
// (batchrun_journal.h) so that it is all or nothing.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batchlists.h"
#include "batchrun_journal.h"
#include "batchrun_report.h"
#include "vexo_types.h"

namespace batchrun {

// What the commit does besides the orders.
struct CommitOptions {
  bool stock = false;   // plates library and model quantities (UserInt 20)
  bool models = false;  // model parts' dates (UserInt 19)
  std::u16string date;  // today in the user's date format
};

// Builds the commit of the report's orders (exactly those, never other order
// files of the same base name): each order keeps the quantities placed; each
// library plate used goes down by its uses, not below 0 (plates defined by
// size, by their entries in plates_of_list, are not library plates); model
// parts take the quantity placed over the run and today's date. Read-only
// libraries and models are left out and reported by message number
// (9258/9251 with the name and path, then 9248) in messages. The current order and model are used
// to read.
// The copies the report's orders placed of each model part, by model and
// part name (both upper-cased); build_commit fills it when given.
using PlacedCopies = std::map<std::pair<std::u16string, std::u16string>, int>;
aojournal::Journal build_commit(const rpp::Report& report, const std::vector<BatchEntry>& plates_of_list,
                                const CommitOptions& options, std::vector<std::u16string>* messages,
                                PlacedCopies* placed_copies = nullptr);
// Puts one step into its file: true when the file holds the step's values.
bool apply_commit_step(const aojournal::Step& step);
// The journal's place (Orders folder).
std::u16string commit_journal_path();
// Commits: 0 done, 1 a step failed (the journal stays for the next entry),
// -1 nothing changed.
int commit_report(const rpp::Report& report, const std::vector<BatchEntry>& plates_of_list,
                  const CommitOptions& options, std::vector<std::u16string>* messages,
                  PlacedCopies* placed_copies = nullptr);
// The list's part entries take the copies an accepted run placed of them
// (0 for an entry it placed none of): the Nested column of the selection.
void mark_nested(std::vector<BatchEntry>& parts, const PlacedCopies& placed);
// Entering the module: a commit cut short is finished first (see
// aojournal::finish_leftover).
int finish_leftover_commit();
// The text report's base name: the list's name up to its first "." or
// ideographic full stop.
std::u16string report_base_name(std::u16string_view list);
// Today in the user's date format.
std::u16string today_text();

// The Display ASCII dialog (5245): title, the report's lines; accept 1 Yes
// 0 No; output 2 print, 1 file, 0 none. The choices live for the program's
// run; No forces None.
struct DisplayChoice {
  int accept = 1, output = 0;
};
DisplayChoice& display_choice();
// The dialog's rule between its two choices (No keeps None).
void choose_accept(DisplayChoice& c, int accept);
void choose_output(DisplayChoice& c, int output);
// Tests replace the dialog (answers what the user chose).
using DisplayRunner = DisplayChoice (*)(const std::u16string& title, const std::vector<std::u16string>& lines);
void set_display_runner(DisplayRunner runner);

}  // namespace batchrun

VX_BEGIN_C
// Shows the report of a list's run (".RPP" in Orders under the list's name)
// and commits it when accepted. *out: 0 accepted or nothing to show, else 1.
// Answers the number of orders committed (-1 nothing to show).
int get_report(const wchar16* list, int* out);
// The Display ASCII dialog: *accept, *output as above.
void AODispASCII(long title, int* accept, int* output);
VX_END_C
