// The batch report shown and committed (see report_commit.h).
#include "report_commit.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>

#include "basekit.h"
#include "batchmod.h"
#include "corekit.h"
#include "order.h"
#include "ordflat.h"
#include "ordlife.h"
#include "orddefaults.h"
#include "partkit.h"
#include "plates.h"
#include "prefkit.h"
#include "textout.h"

namespace batchrun {

namespace {

// The keys of uses and PlacedCopies are built with this, so a lookup in either must use it too or
// it misses a name that differs only in case.
std::u16string up(const std::u16string& s) { return bk::upper(s); }

// True only when reorder answers 0 and an order is then current. The caller owns that loaded order
// and must call order_free once done with it; the name is cut to fit the buffer first.
bool read_order(const std::u16string& name) {
  wchar16 buf[70] = {0};
  u16ncpy0(buf, name.c_str(), 65);
  return reorder(buf, 1, 2115) == 0 && ord_is_order();
}

DisplayRunner g_runner = nullptr;

// A message with its two "%s" filled.
std::u16string fill(long n, const std::u16string& a, const std::u16string& b) {
  std::u16string t = GetVexoMessage(n);
  for (const std::u16string* v : {&a, &b}) {
    // The first pass has already replaced its marker, so the same search now finds the next one. A
    // message with a single "%s" takes only a, and the loop ends there.
    const size_t at = t.find(u"%s");
    if (at == std::u16string::npos) break;
    t.replace(at, 2, *v);
  }
  return t;
}

}  // namespace

std::u16string today_text() {
  const unsigned d = n_inq_date();
  // The date is one number, year first: 20240315 gives y 2024, m 202403 % 100 = 3 and day 15.
  // Formats 1 and 11 then show 03/15/2024, format 2 shows 2024-03-15, format 12 shows 20240315 and
  // the default shows 15/03/2024.
  const unsigned y = d / 10000, m = d / 100 % 100, day = d % 100;
  switch (getUserDateFormat()) {
    case 1: case 11: return bk::format("%02u/%02u/%04u", m, day, y);
    case 2: return bk::format("%04u-%02u-%02u", y, m, day);
    case 12: return bk::format("%08u", d);
    default: return bk::format("%02u/%02u/%04u", day, m, y);
  }
}

std::u16string commit_journal_path() { return bk::global_name(u"AUTORD.JRN", VXF_ORDERS); }

// Plans only; no file is written here. The orders are read first, because they fill the plate uses
// and the placed quantities from which the library and model steps are made. Each change holds the
// final value, not a difference, so apply_commit_step can run a step a second time and end at the
// same result.
aojournal::Journal build_commit(const rpp::Report& report, const std::vector<BatchEntry>& plates_of_list,
                                const CommitOptions& options, std::vector<std::u16string>* messages,
                                PlacedCopies* placed_copies) {
  aojournal::Journal j;
  // Uses of each library plate: (kind, name upper-cased) -> count.
  std::map<std::pair<int, std::u16string>, int> uses;
  // Placed quantities of each model part: (model, part) -> quantity.
  std::map<std::pair<std::u16string, std::u16string>, int> placed;
  // The map sorts its keys; this list keeps them in the order first met, and the model steps
  // follow it.
  std::vector<std::pair<std::u16string, std::u16string>> placed_order;
  for (const rpp::OrderRecord& rec : report.orders) {
    if (!read_order(rec.name)) continue;
    VexoOrder* o = getCurOrder();
    if (!o || o->getNParts() == 0) {
      // The read succeeded, so the order is freed on this way out as well as at the end of the
      // loop.
      order_free();
      continue;
    }
    aojournal::Step s;
    s.kind = aojournal::kOrder;
    s.file = rec.name;
    for (int u = 0; u < o->getUParts(); ++u) {
      const int ups = o->getUPartNumUps(u), in = o->getUPartNumInOrder(u);
      // With 10 in the order and ups 3, keep is 7. A negative ups counts as 0 and leaves 10, and 2
      // in the order with ups 5 gives 0, not -3.
      const int keep = std::max(0, in - std::max(0, ups));
      // Parts with ups 0 already stand as they should and get no change, so an order made only of
      // such parts adds no step to the journal.
      if (ups != 0) s.changes.push_back({o->getUPartName(u), keep, u""});
      if (keep > 0) {
        const auto key = std::make_pair(o->getUPartModel(u), o->getUPartName(u));
        if (!placed.count(key)) placed_order.push_back(key);
        placed[key] += keep;
        // Upper-cased here for mark_nested, while placed keeps the order's own spelling for the
        // model steps. Quantities add up over the orders: 3 in one and 4 in another give 7.
        if (placed_copies) (*placed_copies)[{up(key.first), up(key.second)}] += keep;
      }
    }
    if (!s.changes.empty()) j.steps.push_back(std::move(s));
    // The plate: a library plate unless the list defined it by size.
    wchar16 plate[70] = {0};
    float x = 0, y = 0;
    ord_inq_forma(plate, &x, &y);
    const std::u16string pname = plate;
    bool by_size = false;
    for (const BatchEntry& e : plates_of_list)
      if (e.index < 0 && up(e.name) == up(pname)) by_size = true;
    // Each order counts as one use of its plate, in library 1 for a remnant and library 0
    // otherwise. An order without a plate name counts nowhere.
    if (!pname.empty() && !by_size) uses[{rec.remnant ? 1 : 0, up(pname)}] += 1;
    order_free();
  }
  if (options.stock) {
    for (int kind : {0, 1}) {
      bool any = false;
      for (const auto& [k, n] : uses) any |= k.first == kind;
      // A library that no order drew from is neither tested for writing nor read, so it cannot
      // cause a message.
      if (!any) continue;
      const std::u16string path = plates::library_path(kind);
      if (!test_file_for_write(path.c_str(), -1, 0)) {
        if (messages)
          messages->push_back(fill(9258, kind ? u"REMNANT" : u"PLATE", path)), messages->push_back(GetVexoMessage(9248));
        continue;
      }
      int k = 0;
      std::vector<PlateEntry> list;
      if (plates::read_file(path, k, list) != 0) continue;
      aojournal::Step s;
      s.kind = aojournal::kLibrary;
      s.file = kind ? u"REMNANT" : u"PLATE";
      for (const PlateEntry& e : list) {
        // The library's own spelling goes into the change, but the match is on upper case. A
        // quantity of 5 with 2 uses becomes 3; a quantity of 1 with 2 uses becomes 0.
        auto it = uses.find({kind, up(e.name)});
        if (it == uses.end()) continue;
        s.changes.push_back({e.name, std::max(0, e.quantity - it->second), u""});
      }
      if (!s.changes.empty()) j.steps.push_back(std::move(s));
    }
  }
  if (options.models || options.stock) {
    // Parts are gathered by model so that each model is read and written once, however many of its
    // parts were placed.
    std::map<std::u16string, aojournal::Step> by_model;
    std::vector<std::u16string> model_order;
    for (const auto& key : placed_order) {
      if (!by_model.count(key.first)) {
        model_order.push_back(key.first);
        by_model[key.first].kind = aojournal::kModel;
        by_model[key.first].file = key.first;
      }
      // A value of -1 and an empty text mean "leave as it is" to apply_commit_step. With models on
      // and stock off, a part gets -1 and the date, so only its date changes.
      by_model[key.first].changes.push_back(
          {key.second, options.stock ? std::max(0, placed[key]) : -1, options.models ? options.date : u""});
    }
    for (const std::u16string& m : model_order) {
      const std::u16string path = bk::global_name(m + u".mod", VXF_MODELS);
      // A model that can't be read is left out without a message; only a read-only one is
      // reported.
      if (n_rmodel(m.c_str(), 2115) != MOD_READ) continue;
      if (get_model_readonly()) {
        if (messages) messages->push_back(fill(9251, m, path)), messages->push_back(GetVexoMessage(9248));
        continue;
      }
      j.steps.push_back(by_model[m]);
    }
  }
  return j;
}

// Runs both for a fresh commit and for one finished later, so it must give the same result when a
// step is applied again. It does, because it sets quantities and never subtracts.
bool apply_commit_step(const aojournal::Step& s) {
  switch (s.kind) {
    case aojournal::kOrder: {
      if (!read_order(s.file)) return false;
      VexoOrder* o = getCurOrder();
      for (const aojournal::Change& c : s.changes) {
        const int u = o->getUPartNumber(c.item);
        // A part the order doesn't hold is passed over and does not fail the step.
        if (u < 0) continue;
        o->setUPartNumInOrder(u, std::max(0, c.value));
        o->setUPartNumUps(u, 0);
      }
      set_order_changed(1);
      const int w = wrorder(0, 2115);
      // Freed before the result is judged, so a failed write doesn't leave the order loaded.
      order_free();
      return w != WRORDER_NOT_WRITTEN;
    }
    case aojournal::kLibrary: {
      // The step's file field holds the tag set by build_commit, not a path, so the path is worked
      // out again from the kind.
      const int kind = s.file == u"REMNANT" ? 1 : 0;
      const std::u16string path = plates::library_path(kind);
      int k = 0;
      std::vector<PlateEntry> list;
      if (plates::read_file(path, k, list) != 0) return false;
      for (const aojournal::Change& c : s.changes)
        for (PlateEntry& e : list)
          if (up(e.name) == up(c.item)) e.quantity = std::max(0, c.value);
      if (!plates::write_file(path, kind, list)) return false;
      // The list in memory follows the file.
      if (plt_is_plate() && inq_plt_kodlib() == kind) {
        int err = 0;
        repltrem(2115, kind, &err);
      }
      return true;
    }
    case aojournal::kModel: {
      if (n_rmodel(s.file.c_str(), 2115) != MOD_READ) return false;
      for (const aojournal::Change& c : s.changes) {
        const int i = mod_part_name(c.item.c_str());
        ModelPart* p = i >= 0 ? mod_part(i) : nullptr;
        if (!p) continue;
        // Quantity and date are independent: -1 skips the first and an empty text skips the
        // second.
        if (c.value >= 0) p->setPartQuantity(c.value);
        if (!c.text.empty()) set_model_part_date_attr(i, c.text.c_str());
      }
      set_model_changed(1);
      return n_wmodel_full(1) == 0;
    }
    default:
      return false;
  }
}

int commit_report(const rpp::Report& report, const std::vector<BatchEntry>& plates_of_list,
                  const CommitOptions& options, std::vector<std::u16string>* messages, PlacedCopies* placed_copies) {
  const aojournal::Journal j = build_commit(report, plates_of_list, options, messages, placed_copies);
  return aojournal::commit(commit_journal_path(), j, apply_commit_step);
}

// Writes every entry, so a count from an earlier run doesn't linger on a part this run placed none
// of.
void mark_nested(std::vector<BatchEntry>& parts, const PlacedCopies& placed) {
  for (BatchEntry& e : parts) {
    const auto it = placed.find({up(e.model), up(e.name)});
    e.nested = it == placed.end() ? 0 : it->second;
  }
}

// Must pass the same step function as commit_report, since it works on the same journal.
int finish_leftover_commit() { return aojournal::finish_leftover(commit_journal_path(), apply_commit_step); }

std::u16string report_base_name(std::u16string_view list) {
  // With neither character in the name, end is npos and substr takes it whole: "AL.1" gives "AL",
  // and "AL" stays "AL".
  const size_t end = list.find_first_of(u".\u3002");
  return std::u16string(list.substr(0, end));
}

DisplayChoice& display_choice() {
  static DisplayChoice c;
  return c;
}
void choose_accept(DisplayChoice& c, int accept) {
  c.accept = accept ? 1 : 0;
  if (!c.accept) c.output = 0;
}
// Depends on c.accept, so choose_accept has to be called first.
void choose_output(DisplayChoice& c, int output) { c.output = c.accept ? std::clamp(output, 0, 2) : 0; }
// A null runner brings the real dialog back.
void set_display_runner(DisplayRunner runner) { g_runner = runner; }

DisplayChoice run_display(const std::u16string& title, const std::vector<std::u16string>& lines);

}  // namespace batchrun

using namespace batchrun;

extern "C" int get_report(const wchar16* list_in, int* out) {
  if (out) *out = 0;
  const std::u16string list = list_in ? list_in : u"";
  if (!ao_list_name_ok(list.c_str())) return -1;
  const std::u16string rpp_path = bk::global_name(list + u".RPP", VXF_ORDERS);
  rpp::Report rep;
  const int read = rpp::read_file(rpp_path, rep);
  if (read < 0) return -1;
  // The error_code form of remove doesn't throw, so a file that isn't there does no harm.
  auto remove_run_files = [&] {
    for (const char16_t* x : {u".OTO", u".RPP", u".PAR"}) {
      std::error_code ec;
      std::filesystem::remove(bk::path8(bk::global_name(list + x, VXF_ORDERS)), ec);
    }
  };
  if (read != 0) {
    // A damaged report: said, kept for a look, nothing committed.
    krn_cd_message(1, 3408);
    if (out) *out = 1;
    return -1;
  }
  bool missing = false;
  if (shown_orders(rep, &missing).empty()) {
    remove_run_files();
    return -1;
  }
  rpp::TextReportWords w;
  for (int i = 0; i < 3; ++i) {
    wchar16 t[PK_TITLE_LEN + 1] = {0};
    get_UserTitle(i, t);
    w.titles.push_back(t);
  }
  w.heading = GetVexoMessage(17416);
  w.heads1 = GetVexoMessage(17425);
  w.heads2 = GetVexoMessage(17426);
  w.block_label = GetVexoMessage(2112);
  w.missing = GetVexoMessage(17415);
  w.nn_total = GetVexoMessage(17427);
  w.nn_heads = GetVexoMessage(17449);
  // The text report in Listings and, line by line with it, the memory file
  // "temp2" the dialog shows.
  const std::u16string rep_name = report_base_name(list) + u".REP";
  BkNewFile* rep_file = open_new(rep_name.c_str(), VXF_LISTINGS, 1);
  if (!rep_file) {
    printc_f_dbg("autord2>Cannot create report  file");
    cd_message_t(1, GetVexoMessage(3408));
  }
  BkMemText* mem = mem_open(u"temp2", rpp::kReportWidth);
  if (!mem) {
    // Nothing to show: the report ends here and the run's files stay for
    // the next entry.
    drop_new(rep_file);
    cd_message_t(1, fill(11205, u"temp2", u"").c_str());
    return -1;
  }
  rpp::write_text_report(rep, w, get_UserMilim() == 0, rep_file, mem);
  // Taken while rep_file is still held, because printing and removal need the path after the
  // close.
  const std::u16string rep_path = rep_file ? new_path(rep_file) : u"";
  bool rep_written = false;
  if (rep_file) {
    rep_written = close_new(rep_file) == 0;
    if (!rep_written) krn_cd_message(1, 3408);
  }
  const std::vector<std::u16string> lines = bk::mem_lines(mem);
  const DisplayChoice c = g_runner ? g_runner(GetVexoMessage(17416), lines) : run_display(GetVexoMessage(17416), lines);
  mem_close(mem);
  display_choice() = c;
  // Output 1 leaves the report file in Listings. Output 2 prints it and then removes it, and
  // output 0, a refusal or a missing order removes it unprinted.
  const bool keep_rep = rep_written && c.accept && !missing && c.output != 0;
  if (keep_rep && c.output == 2) G_PRFILE(rep_path.c_str(), int(rep_path.size()));
  if (rep_written && (!keep_rep || c.output == 2)) {
    std::error_code ec;
    std::filesystem::remove(bk::path8(rep_path), ec);
  }
  int committed = 0;
  if (c.accept) {
    CommitOptions o;
    o.stock = get_UserInt(20) != 0;
    o.models = get_UserInt(19) != 0;
    o.date = today_text();
    const std::vector<BatchEntry>* plates = nullptr;
    get_arrs(nullptr, &plates);
    std::vector<std::u16string> msgs;
    cd_message(0, 17419);
    PlacedCopies placed;
    // Without a plate list an empty one is passed, and every plate named by an order then counts
    // as a library plate.
    const int r = commit_report(rep, plates ? *plates : std::vector<BatchEntry>{}, o, &msgs, &placed);
    for (const std::u16string& m : msgs) cd_message_t(1, m.c_str());
    if (r != 0) krn_cd_message(1, 17418);
    // The selection of the list the run ran shows what it placed; the list's
    // state file takes it when the module is left.
    if (r == 0 && up(batchmod::current_list()) == up(list))
      if (std::vector<BatchEntry>* parts = ao::list(AO_RIGHT_PARTS)) mark_nested(*parts, placed);
    committed = r == 0 ? int(rep.orders.size()) : 0;
    FillSelected();
    // The committed models changed on disk (quantities, dates): the part
    // list of the current model shows them again.
    wchar16 model[80] = {0};
    krn_get_current_model_name(model);
    if (model[0] && inf_rmodel(model, 2115) == MOD_READ) FillAOLists(12, 0);
  } else if (out) {
    *out = 1;
  }
  remove_run_files();
  return committed;
}
