/*
 * Keeps a stopped run on disk by appending its record to the list's state file, behind the
 * settings that close with an "END" line. Writing and erasing both read the settings part back and
 * write the file anew from it, so what followed "END" before is dropped and a file holds at most
 * one record. Restoring goes the other way: the text is parsed into a RunState, checked against
 * the list as it reads now, and only then moved into a RunRecord that stands at Step::Stopped.
 */
#include "run_state.h"

#include "aureport.h"
#include "basekit.h"
#include "batchmod.h"
#include "corekit.h"

namespace batchrun {

namespace {

// The file's lines up to the settings' "END" (inclusive); false when the
// file does not open or has no "END".
bool settings_lines(const std::u16string& path, std::vector<std::u16string>& out) {
  out.clear();
  BkFile* f = FileOpenText(path.c_str(), 0);
  if (!f) return false;
  bk::FileCloser closer{f};
  std::u16string line;
  // The bound is 24 times AO_MAX_ENTRIES lines; a file with no "END" by then counts as having no
  // settings, like one that does not open.
  while (bk::get_line(f, line) && out.size() < 4 * size_t(AO_MAX_ENTRIES) * 6) {
    out.push_back(line);
    if (line == u"END") return true;
  }
  return false;
}

// Replaces the whole file, so callers must pass every line that is to stay, the settings first.
bool rewrite(const std::u16string& path, const std::vector<std::u16string>& lines) {
  return bk::write_whole_file(path, bk_get_plain_files(), [&](BkFile* f) {
    for (const std::u16string& l : lines) FileWriteFormat(f, "%s\r\n", bk::line8(l).c_str());
  });
}

}  // namespace

// A field added to RunRecord that must outlive a stop has to be copied here and in
// restore_run_state, and needs a place in the text form.
runstate::RunState state_of(const RunRecord& r, const std::u16string& order) {
  runstate::RunState s;
  s.list = r.list, s.order = order, s.stem = r.naming.stem, s.first = r.naming.first;
  s.post = r.post, s.machine = r.machine, s.material = r.material, s.thickness = r.thickness;
  s.counter = r.counter, s.group = r.group, s.part_cursor = r.part_cursor, s.plate_base = r.plate_base;
  s.plate_cursor = r.plate_cursor, s.plate_uses = r.plate_uses, s.plate_quantity = r.plate_quantity;
  s.quantity_read = r.quantity_read, s.mode = r.mode, s.view = r.view ? 1 : 0, s.heads = r.heads;
  s.saved_heads = r.saved_heads, s.resume = r.resume, s.succeeded = r.succeeded, s.groups_short = r.groups_short;
  s.order_written = r.order_written, s.remnant_plate = r.remnant_plate, s.fallback_mode = r.fallback_mode;
  s.fallback_view = r.fallback_view ? 1 : 0, s.stop_after_cut = r.stop_after_cut, s.enlarged = r.enlarged;
  s.missing = r.missing, s.search_done = r.search_done, s.first_plate = r.first_plate, s.plate_no = r.plate_no;
  s.trials = r.trials;
  return s;
}

std::u16string run_state_path(const std::u16string& list) {
  return list.empty() ? ao_general_path() : ao_state_path(list);
}

bool write_run_state(const RunRecord& r, const std::u16string& order) {
  const std::u16string path = run_state_path(r.list);
  if (path.empty()) return false;
  std::vector<std::u16string> lines;
  if (!settings_lines(path, lines)) {
    // Without a usable settings part the file is first written from the module's current lists and
    // read again, because a record is only found behind an "END" line.
    if (!ao::write_file(path, batchmod::settings(), *ao::list(AO_RIGHT_PARTS), *ao::list(AO_RIGHT_PLATES)) ||
        !settings_lines(path, lines))
      return false;
  }
  for (std::u16string& l : runstate::to_lines(state_of(r, order))) lines.push_back(std::move(l));
  return rewrite(path, lines);
}

void erase_run_state(const std::u16string& list) {
  const std::u16string path = run_state_path(list);
  if (path.empty()) return;
  runstate::RunState s;
  // With no record the file is not rewritten; a damaged one (result 1) goes on and is cut off.
  if (read_run_state(list, s) == -1) return;
  std::vector<std::u16string> lines;
  if (settings_lines(path, lines)) rewrite(path, lines);
}

int read_run_state(const std::u16string& list, runstate::RunState& out) {
  const std::u16string path = run_state_path(list);
  if (path.empty()) return -1;
  BkFile* f = FileOpenText(path.c_str(), 0);
  if (!f) return -1;
  bk::FileCloser closer{f};
  std::u16string text, line;
  // A state file holds at most its lists and one record.
  while (bk::get_line(f, line)) {
    text += line;
    text += u'\n';
    // Past 67108864 characters the file counts as damaged, which makes restore_run_state drop the
    // record.
    if (text.size() > (size_t(1) << 26)) return 1;
  }
  return runstate::parse_text(text, out);
}

bool restore_run_state(const std::u16string& list, RunRecord& r, Roads& roads) {
  runstate::RunState s;
  const int got = read_run_state(list, s);
  if (got != 0) {
    if (got == 1) erase_run_state(list);
    return false;
  }
  // The run is gathered in x and moved to r at the end, so a failed restoration leaves r as it
  // was, though roads may have read the list by then.
  RunRecord x;
  x.list = s.list;
  bool fits = bk::upper(s.list) == bk::upper(list) && roads.read_list(x.list, x.data);
  const int groups = int(x.data.part_counts.size());
  // The group must lie below the count, while a cursor may equal its list's size: with 5 parts a
  // part_cursor of 5 passes and 6 does not.
  fits = fits && s.group < groups && s.part_cursor <= int(x.data.parts.size()) &&
         s.plate_cursor <= int(x.data.plates.size());
  // The order is loaded only once the list fits; a stop without an order has an empty name and
  // loads nothing.
  if (fits && !s.order.empty()) fits = roads.load_order(s.order);
  if (!fits) {
    // The list changed since the stop (or the order is gone): the record
    // no longer says where to go on.
    erase_run_state(list);
    return false;
  }
  x.naming.stem = s.stem, x.naming.first = s.first;
  x.post = s.post, x.machine = s.machine, x.material = s.material, x.thickness = s.thickness;
  x.counter = s.counter, x.group = s.group, x.part_cursor = s.part_cursor, x.plate_base = s.plate_base;
  x.plate_cursor = s.plate_cursor, x.plate_uses = s.plate_uses, x.plate_quantity = s.plate_quantity;
  x.quantity_read = s.quantity_read, x.mode = s.mode, x.view = s.view, x.heads = s.heads;
  x.saved_heads = s.saved_heads, x.resume = s.resume, x.succeeded = s.succeeded, x.groups_short = s.groups_short;
  x.order_loaded = !s.order.empty(), x.order_written = s.order_written, x.remnant_plate = s.remnant_plate;
  x.fallback_mode = s.fallback_mode, x.fallback_view = s.fallback_view, x.stop_after_cut = s.stop_after_cut;
  x.enlarged = s.enlarged, x.missing = s.missing, x.trials = s.trials, x.search_done = s.search_done;
  x.first_plate = s.first_plate, x.plate_no = s.plate_no;
  x.stopped_order = s.order;
  x.report_file = roads.report_path(x.list);
  au_open_add(x.report_file, groups, &x.report);
  x.semi = true;
  x.step = Step::Stopped;
  x.out_module = x.order_loaded ? x.resume : 99;
  r = std::move(x);
  return true;
}

void keep_run_state(const std::u16string& list) {
  RunRecord& r = record();
  // Saving another list must not put this record into that list's file; the names are compared
  // without regard to case.
  if (!r.semi || r.step != Step::Stopped || bk::upper(r.list) != bk::upper(list)) return;
  write_run_state(r, r.stopped_order);
}

}  // namespace batchrun
