// The commit journal of an accepted batch run: every change the commit will
// make, as the value each item ends with (an order part's quantity, a plate's
// stock, a model part's quantity and date), grouped in steps of one file
// each. The journal is written whole (through a temporary file that takes its
// name) before any file changes; each step, once its file is written, is
// marked done in the journal; the journal goes when every step is done. A
// commit cut short (the program killed, the power gone) is finished from the
// journal the next time the batch module is entered: since the journal holds
// end values, a step done twice does no harm, and the files end all old (no
// journal yet) or all new.
//
// File (UTF-8 text, one record per line, fields separated by tabs):
//   "VEXO5 BATCH JOURNAL" tab 1
//   "STEP" tab kind tab file tab done (0/1)
//   "SET" tab item tab value tab text      (changes of the step above)
//   "END"
// Kinds: 1 an order (item: unique part, value: its quantity), 2 a plate or
// remnant library (file "PLATE" or "REMNANT"; item: entry name, value: its
// stock), 3 a model (item: part; value: quantity, -1 kept; text: date, ""
// kept).
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace aojournal {

enum Kind { kOrder = 1, kLibrary = 2, kModel = 3 };

struct Change {
  std::u16string item;
  int value = -1;
  std::u16string text;
  bool operator==(const Change& o) const = default;
};

struct Step {
  int kind = kOrder;
  std::u16string file;
  bool done = false;
  std::vector<Change> changes;
  bool operator==(const Step& o) const = default;
};

struct Journal {
  std::vector<Step> steps;
  bool operator==(const Journal& o) const = default;
};

// Limits a journal may hold (more is a damaged file).
constexpr int kMaxSteps = 100000, kMaxChanges = 1000000;
constexpr size_t kMaxText = 256;

std::string to_text(const Journal& j);
// 0 read, 1 damaged.
int parse(std::string_view text, Journal& out);
// Written through a temporary file; true done.
bool write(std::u16string_view path, const Journal& j);
// 0 read, 1 damaged, -1 missing.
int read(std::u16string_view path, Journal& out);

// Applies one step to its file: true when its file now holds the step's
// values (written through a temporary file by the applier).
using Apply = std::function<bool(const Step&)>;

// Runs a commit: the journal is written first, then every step not done is
// applied and marked done; when all are done the journal is removed.
// Answers 0 all done, 1 a step failed (the journal stays, with the steps
// done so far marked), -1 the journal could not be written (nothing
// changed).
int commit(std::u16string_view path, Journal j, const Apply& apply);
// Finishes a journal left by a commit that was cut short: 0 none there or
// finished, 1 a step failed again (the journal stays), 2 the journal is
// damaged (it is kept under its name with "_DAMAGED" added and nothing is
// changed).
int finish_leftover(std::u16string_view path, const Apply& apply);

// Tests: the commit ends the process (as if killed) at that point; 0 the
// journal's temporary file is written but not renamed, 1 the journal in
// place, 2 + k after step k's file is written but before it is marked.
// -1 none.
void set_fail_point(int point);

}  // namespace aojournal
