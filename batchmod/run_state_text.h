// The run record of a stopped batch run as text: kept in the list's state
// file after the list's settings, so a run stopped for adjusting resumes
// after the program was closed and started again. The reader checks every
// value's range; a damaged block is refused whole.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "batchrun.h"

namespace runstate {

struct RunState {
  std::u16string list;       // the list's name
  std::u16string order;      // the order the run stopped on
  std::u16string stem;       // order naming
  int first = 1;
  std::u16string post, machine, material;
  float thickness = 0;
  int counter = 1, group = 0, part_cursor = 0, plate_base = 0, plate_cursor = 0;
  int plate_uses = 0, plate_quantity = 0, quantity_read = 0;
  int mode = 0, view = 1, heads = 1, saved_heads = 1, resume = 2107;
  int succeeded = 1, groups_short = 0, order_written = 0, remnant_plate = 0;
  int fallback_mode = -1, fallback_view = 0, stop_after_cut = 0, enlarged = 0;
  int missing = 0, search_done = 0, first_plate = 1, plate_no = 0;
  std::vector<aorun::HeadTrial> trials;
  bool operator==(const RunState& o) const = default;
};

// The block's first line and its last.
inline constexpr std::u16string_view kMarker = u"RUN";
inline constexpr std::u16string_view kEnd = u"ENDRUN";
constexpr int kVersion = 1;
// Head trial rows at most (one per number of heads).
constexpr int kMaxTrials = 99;

// The block's lines (without line ends).
std::vector<std::u16string> to_lines(const RunState& s);
// Reads a block from its first line: 0 read, 1 damaged (the output stays).
int parse(const std::vector<std::u16string>& lines, RunState& out);
// The block inside a whole text: the lines after the settings' "END"
// (lines end in "\n" or "\r\n"). 0 read, 1 damaged, -1 no block.
int parse_text(std::u16string_view text, RunState& out);

}  // namespace runstate
