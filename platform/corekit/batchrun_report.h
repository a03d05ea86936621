// The report data file of a batch run (".RPP", Orders folder): one record per
// finished order and the parts that found no place. UTF-16LE with a
// byte-order mark, lines ending in CR LF:
//   "Autoorder Report"
//   group count
//   per order 10 lines: name, material, "%5dx%5d" plate size, remnant flag
//     (0/1), "%10.4f" thickness, status, "%d  Not nested", "%d   Cut",
//     "%d   Not cut", "%5.2f" utilisation
//   "@@@@@"
//   not-nested count, per part 6 lines: name, material, model, "%f"
//     thickness, "%5.1f %5.1f" width and height, "%d %d" quantity and group
//   optionally "NOTES" and a count, then one line per note (what the run
//     wants the user to read beside the figures: plates that ran out, a
//     remnant not cut off, an order name passed over).
// Status: 0 an order followed by another; the run's last order 1 (2 when it
// has no plate), plus 100 times the part entries that could not be added.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "listing.h"

namespace rpp {

// Widths the writer keeps (longer texts are cut); the reader's line limit
// follows from them.
constexpr size_t kNameWidth = 64, kMaterialWidth = 33, kNoteWidth = 160;
constexpr size_t kLineLimit = 200;
// Counts a file may hold at most.
constexpr int kMaxGroups = 100000, kMaxRecords = 100000;

struct OrderRecord {
  std::u16string name, material;
  int width = 0, height = 0;  // plate size (mm, truncated)
  int remnant = 0;
  float thickness = 0;
  int status = 0;
  int not_nested = 0, cut = 0, not_cut = 0;
  float util = 0;
  bool operator==(const OrderRecord& o) const = default;
};

// A part that ended the run without a place (group counted from 1).
struct NotNestedRecord {
  std::u16string name, material, model;
  float thickness = 0, width = 0, height = 0;
  int quantity = 0, group = 1;
  bool operator==(const NotNestedRecord& o) const = default;
};

struct Report {
  int groups = 0;
  std::vector<OrderRecord> orders;
  std::vector<NotNestedRecord> not_nested;
  std::vector<std::u16string> notes;
  bool operator==(const Report& o) const = default;
};

// The file's text (without the byte-order mark; lines end in "\r\n").
std::u16string to_text(const Report& r);
// Writes the file through a temporary file that takes the name; true done.
bool write_file(std::u16string_view path, const Report& r);

// Reads the text of a file (byte-order mark allowed). 0 read; 1 damaged (a
// line too long, a count out of range, a missing line, a wrong marker).
int parse(std::u16string_view text, Report& out);
// Reads the bytes of a file (UTF-16LE with or without mark).
int parse_bytes(std::string_view bytes, Report& out);
// Reads a file: 0 read, 1 damaged, -1 missing.
int read_file(std::u16string_view path, Report& out);

// The orders the text report shows: a last order with status % 100 == 2 is
// left out. missing_parts: the last status is 100 or more.
std::vector<OrderRecord> shown_orders(const Report& r, bool* missing_parts);
// Block rule of the text report: a new block where the material differs
// (case ignored) or the thickness differs by more than 0.001.
bool new_block(const OrderRecord& prev, const OrderRecord& cur);

// The text report (".REP"): lines of at most kReportWidth columns. titles:
// the three user titles; the words below: messages' texts; inch: sizes in
// inches.
struct TextReportWords {
  std::vector<std::u16string> titles;
  std::u16string heading;      // message 17416
  std::u16string heads1, heads2;  // 17425, 17426: column heads (words)
  std::u16string block_label;  // 2112
  std::u16string missing;      // 17415
  std::u16string nn_total;     // 17427: a format with one %d
  std::u16string nn_heads;     // 17449: seven words
};
constexpr int kReportWidth = 122;
// Writes the text report line by line through w_txtf into the report file
// and the memory file the dialog shows (either may be null). Nothing for a
// report without an order to show.
void write_text_report(const Report& r, const TextReportWords& w, bool inch, BkNewFile* file, BkMemText* mem);
// The same lines, as a memory file of kReportWidth keeps them.
std::vector<std::u16string> text_report(const Report& r, const TextReportWords& w, bool inch);

}  // namespace rpp
