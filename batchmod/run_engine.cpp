// The batch run's state machine (see run_engine.h).
#include "run_engine.h"
#include "run_heads.h"

#include <algorithm>
#include <cstdio>

#include "aureport.h"
#include "basekit.h"

namespace batchrun {

using aorun::HeadEntry;
using aorun::HeadTrial;

const char* step_name(Step s) {
  switch (s) {
    case Step::Start: return "start";
    case Step::Group: return "group";
    case Step::Order: return "order";
    case Step::LeadCheck: return "lead check";
    case Step::Parts: return "parts";
    case Step::Plate: return "plate";
    case Step::Nest: return "nest";
    case Step::TrialCut: return "trial cut";
    case Step::HeadSearch: return "head search";
    case Step::Cut: return "cut";
    case Step::Remnant: return "remnant";
    case Step::Nc: return "NC";
    case Step::Print: return "print";
    case Step::Continuation: return "continuation";
    case Step::NextGroup: return "next group";
    case Step::EndRun: return "end";
    case Step::Done: return "done";
    case Step::Stopped: return "stopped";
  }
  return "";
}

namespace {

int group_count(const RunRecord& r) { return int(r.data.part_counts.size()); }

int plates_of_group(const RunRecord& r, int g) {
  return g >= 0 && g < int(r.data.plate_counts.size()) ? r.data.plate_counts[g] : 0;
}
int parts_of_group(const RunRecord& r, int g) {
  return g >= 0 && g < int(r.data.part_counts.size()) ? r.data.part_counts[g] : 0;
}

void note(RunRecord& r, const std::u16string& text) { r.report.notes.push_back(text); }

void save_report(RunRecord& r) {
  if (!r.report_file.empty()) rpp::write_file(r.report_file, r.report);
}

// The report record of the current order.
void write_record(RunRecord& r, Roads& roads, int status) {
  const OrderFacts f = roads.facts();
  rpp::OrderRecord o;
  o.name = f.name;
  o.material = f.material;
  o.width = int(f.width), o.height = int(f.height);
  o.remnant = f.kodfrm != 0 ? 1 : 0;
  o.thickness = f.thickness;
  o.status = status;
  o.not_nested = f.waiting;
  o.cut = f.cut, o.not_cut = f.not_cut;
  o.util = f.util;
  r.report.orders.push_back(o);
  save_report(r);
}

void add_not_nested(RunRecord& r, const OrderFacts::Waiting& w, const std::u16string& material, float thickness) {
  rpp::NotNestedRecord n;
  n.name = w.name, n.model = w.model, n.material = material;
  n.thickness = thickness, n.width = w.width, n.height = w.height;
  n.quantity = w.quantity, n.group = r.group + 1;
  r.report.not_nested.push_back(n);
}

// The head entries of a cut (kinds 0 and 1: the heads in force and one;
// kind 2: the division of the nest's rows; a remnant: one head).
std::vector<HeadEntry> head_entries(RunRecord& r, Roads& roads) {
  if (r.remnant_plate) return {{1, 0}};
  const int kind = r.data.settings.heads[1];
  if (kind == 2) {
    std::vector<HeadEntry> v =
        aorun::divide_heads(roads.nest_rows(), r.data.settings.heads[0], float(r.data.settings.heads[3]));
    // Heads were asked for, but the nest gave no rows to share among them:
    // the plate is cut with one head, and the report says so.
    const bool one_head = std::all_of(v.begin(), v.end(), [](const HeadEntry& e) { return e.heads <= 1; });
    if (one_head && r.data.settings.heads[0] > 1) {
      const std::u16string n =
          roads.facts().name + u": the nest gave no rows of equal copies to divide among the heads; cut with one head";
      if (std::find(r.report.notes.begin(), r.report.notes.end(), n) == r.report.notes.end()) note(r, n);
    }
    return v;
  }
  std::vector<HeadEntry> v;
  if (r.heads > 1) v.push_back({r.heads, 0});
  v.push_back({1, 0});
  return v;
}

int parts_left(Roads& roads) {
  const OrderFacts f = roads.facts();
  return f.waiting;
}

void status_line(RunRecord& r, Roads& roads, Step s) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "Group %d/%d  Plate %d  %s", r.group + 1, std::max(1, group_count(r)), r.plate_no,
                step_name(s));
  std::u16string t = bk::from_utf8(buf);
  if (s == Step::Cut || s == Step::Nc) t += bk::format("  %.1f %%", roads.facts().util);
  roads.status(t);
}

// The next free order name (existing order files are kept and the report
// says so); "" when none is left (noted).
std::u16string take_name(RunRecord& r, Roads& roads) {
  const int c =
      aorun::next_free_counter(r.naming, r.counter, [&](const std::u16string& n) { return roads.order_exists(n); });
  if (c < 0) {
    note(r, u"No free order name after " + aorun::order_name(r.naming, r.counter));
    return {};
  }
  if (c == r.counter + 1)
    note(r, u"Order " + aorun::order_name(r.naming, r.counter) + u" exists and was kept");
  else if (c != r.counter)
    note(r, u"Order names " + aorun::order_name(r.naming, r.counter) + u" to " + aorun::order_name(r.naming, c - 1) +
                u" exist and were kept");
  r.counter = c + 1;
  return aorun::order_name(r.naming, c);
}

// Ends the run (normal, failed or cancelled).
Step finish(RunRecord& r, Roads& roads, bool failed) {
  if (failed) r.succeeded = false;
  if (r.order_loaded && !r.order_written) roads.write_order();
  // A run the user stopped keeps the record of the order it was on.
  if (r.order_loaded && r.user_stop && roads.facts().placed > 0) write_record(r, roads, 1 + 100 * r.missing);
  // Nothing of the run was recorded: its report file goes. Parts left
  // without a plate are recorded: the report says why no order was made.
  if (r.report.orders.empty() && (r.cancelled || (!r.order_written && r.report.not_nested.empty())) &&
      !r.report_file.empty()) {
    std::remove(bk::path8(r.report_file).c_str());
    r.report_file.clear();
  } else {
    save_report(r);
  }
  if (r.order_loaded) roads.free_order();
  r.order_loaded = false;
  r.semi = false;
  r.out_module = 2115;
  roads.forget_state(r.list);
  return Step::Done;
}

// A semi-automatic stop after the nest (2107) or the cut (2108).
Step stop(RunRecord& r, Roads& roads, int at) {
  r.semi = true;
  r.resume = at;
  r.saved_heads = r.heads;
  if (at == 2108) r.stop_after_cut = true;
  roads.write_order();
  save_report(r);
  r.out_module = r.order_loaded ? at : 99;
  r.stopped_order = r.order_loaded ? roads.facts().name : std::u16string();
  roads.keep_state(r);
  return Step::Stopped;
}

Step do_start(RunRecord& r, Roads& roads) {
  if (!roads.read_list(r.list, r.data)) return finish(r, roads, true);
  roads.clear_panes();
  const AutordSettings& s = r.data.settings;
  r.succeeded = true;
  r.mode = s.run_mode;
  r.view = (s.run_mode == 0 || s.run_mode == 2) ? 1 : s.view;
  r.heads = std::max(1, s.heads[0]);
  r.post = s.post;
  r.machine = s.machine;
  r.naming = aorun::order_naming(r.data.base.empty() ? r.list : r.data.base, false);
  if (r.naming.stem.empty() || aorun::order_name(r.naming, r.naming.first).empty()) {
    roads.message(17521);
    return finish(r, roads, true);
  }
  r.counter = r.naming.first;
  // The report file is named by the list, as the report reader looks for it.
  r.report_file = roads.report_path(r.list);
  if (group_count(r) > 0) {
    au_open_new(r.report_file, group_count(r), &r.report);
  } else {
    r.report = rpp::Report{};
  }
  if (!roads.load_post(r.post, s.post_number)) {
    roads.message(41);
    return finish(r, roads, true);
  }
  r.group = r.part_cursor = r.plate_base = 0;
  r.stop_after_cut = false;
  return Step::Group;
}

Step do_group(RunRecord& r, Roads& roads) {
  if (r.group >= group_count(r)) return Step::EndRun;
  r.plate_cursor = r.plate_base;
  r.plate_uses = 0, r.quantity_read = false;
  r.heads = std::max(1, r.data.settings.heads[0]);
  r.fallback_mode = -1;
  r.trials.clear();
  r.search_done = false;
  if (plates_of_group(r, r.group) == 0) {
    // No plates: every part entry goes to the not-nested list.
    for (int i = 0; i < parts_of_group(r, r.group); ++i) {
      const int at = r.part_cursor + i;
      if (at >= int(r.data.parts.size())) break;
      const BatchEntry& e = r.data.parts[at];
      OrderFacts::Waiting w;
      if (!roads.part_facts(e, w)) continue;
      w.quantity = e.quantity > 0 ? e.quantity : w.quantity;
      add_not_nested(r, w, e.material, e.thickness);
    }
    save_report(r);
    return Step::NextGroup;
  }
  return Step::Order;
}

Step do_order(RunRecord& r, Roads& roads) {
  // The order the previous group left gets its record.
  if (r.order_loaded) {
    write_record(r, roads, 0);
    roads.free_order();
    r.order_loaded = false;
  }
  if (r.part_cursor >= int(r.data.parts.size()) || parts_of_group(r, r.group) == 0) return Step::NextGroup;
  const BatchEntry& first = r.data.parts[r.part_cursor];
  r.material = first.material;
  r.thickness = first.thickness;
  const std::u16string name = take_name(r, roads);
  if (name.empty()) return finish(r, roads, true);
  r.stop_after_cut = false;
  r.first_plate = true;
  r.enlarged = false;
  if (!roads.new_order(name, r.material, r.thickness, r.post, r.machine)) {
    note(r, u"Order " + name + u" could not be made: group " + bk::format("%d", r.group + 1) + u" not run");
    roads.message(17058);
    return Step::NextGroup;
  }
  r.order_loaded = true;
  r.order_written = false;
  return Step::LeadCheck;
}

Step do_lead_check(RunRecord& r, Roads& roads) {
  const int bits = roads.lead_check();
  if (bits == 0) return Step::Parts;
  for (int b : {1, 2, 4, 8})
    if (bits & b) roads.message(aorun::lead_message(b));
  note(r, u"Group " + bk::format("%d", r.group + 1) + u" refused by the lead check");
  roads.free_order();
  r.order_loaded = false;
  r.counter -= 1;
  return Step::NextGroup;
}

Step do_parts(RunRecord& r, Roads& roads) {
  for (int i = 0; i < parts_of_group(r, r.group); ++i) {
    const int at = r.part_cursor + i;
    if (at >= int(r.data.parts.size())) break;
    const BatchEntry& e = r.data.parts[at];
    if (e.quantity <= 0) continue;
    if (roads.add_part(e) != 1) r.missing += 1;
  }
  r.plate_no = 0;
  return Step::Plate;
}

Step do_plate(RunRecord& r, Roads& roads) {
  OrderFacts f = roads.facts();
  if (f.placed == 0 && f.waiting <= 0) {
    // Nothing of the group is to be nested (its entries ask for no copies):
    // no plate is tried and no order is made.
    roads.free_order();
    roads.remove_order(f.name);
    r.order_loaded = false;
    r.counter -= 1;
    return Step::NextGroup;
  }
  const int group_plates = plates_of_group(r, r.group);
  // Next plate entry of the group that serves the order.
  for (;;) {
    if (r.plate_cursor >= r.plate_base + group_plates || r.plate_cursor >= int(r.data.plates.size())) {
      // Out of plates.
      r.groups_short += 1;
      note(r, u"Not enough plates for group " + bk::format("%d", r.group + 1) + u" (" + r.material + u" " +
                  bk::format("%.2f", r.thickness) + u")");
      if (f.placed == 0) {
        for (const OrderFacts::Waiting& w : f.waiting_parts) add_not_nested(r, w, r.material, r.thickness);
        roads.free_order();
        roads.remove_order(f.name);
        r.order_loaded = false;
        r.counter -= 1;
      }
      save_report(r);
      return Step::NextGroup;
    }
    const BatchEntry& p = r.data.plates[r.plate_cursor];
    if (!aorun::plate_matches(p, r.material, r.thickness)) {
      r.plate_cursor += 1, r.plate_uses = 0, r.quantity_read = false;
      continue;
    }
    if (!r.quantity_read) r.plate_quantity = p.quantity, r.quantity_read = true;
    if (r.plate_uses >= r.plate_quantity) {
      r.plate_cursor += 1, r.plate_uses = 0, r.quantity_read = false;
      continue;
    }
    const int got = roads.set_plate(p);
    r.plate_uses += 1;
    if (got == 0) continue;
    r.remnant_plate = got == 2;
    r.plate_no += 1;
    return Step::Nest;
  }
}

Step do_nest(RunRecord& r, Roads& roads) {
  if (r.fallback_mode >= 0) r.mode = 0, r.view = 1;
  if (!r.enlarged) roads.reset_offsets();
  roads.write_order();
  r.order_written = true;
  roads.nest(r.heads);
  r.enlarged = false;
  const OrderFacts f = roads.facts();
  if (f.placed == 0) return Step::Plate;
  const bool search = r.data.settings.heads[1] == 1 && f.kodfrm == 0 && r.first_plate && !r.search_done &&
                      r.data.settings.heads[0] > 1;
  if (search) return Step::TrialCut;
  if (r.mode == 0) {
    const int a = roads.ask(0);
    if (a < 0) {
      r.cancelled = true;
      return finish(r, roads, false);
    }
    if (a > 0) return stop(r, roads, 2107);
  }
  return Step::Cut;
}

Step do_trial_cut(RunRecord& r, Roads& roads) {
  int not_cut = 0;
  std::vector<HeadEntry> v;
  if (r.heads > 1) v.push_back({r.heads, 0});
  v.push_back({1, 0});
  const int res = roads.trial_cut(v, &not_cut);
  switch (ao_trial_cut_answer(res, 0, 0, not_cut, [&] { return roads.enlarge_offsets(); })) {
    case -3:
      note(r, u"The trial cut failed");
      return finish(r, roads, true);
    case -2:
      roads.restart_cut();
      r.enlarged = true;
      return Step::Nest;
    case -1:
      roads.message(17115);
      return finish(r, roads, true);
    default: break;
  }
  return Step::HeadSearch;
}

Step do_head_search(RunRecord& r, Roads& roads) {
  HeadTrial t;
  t.util = roads.nest_util();
  t.length = roads.heads_length(r.heads);
  t.heads = r.heads;
  r.trials.push_back(t);
  roads.restart_cut();
  if (r.heads > 1) {
    r.heads -= 1;
    return Step::Nest;
  }
  r.search_done = true;
  const std::vector<HeadTrial> kept = aorun::filter_head_trials(r.trials);
  int choice = aorun::choose_head_trial(kept, float(r.data.settings.heads[2]) / 100.0f);
  if (choice >= 0 && (r.mode == 0 || r.mode == 2)) {
    const int picked = roads.choose_heads(kept, choice);
    if (picked >= 0 && picked < int(kept.size())) choice = picked;
  }
  r.heads = choice >= 0 ? kept[choice].heads : 1;
  return Step::Nest;
}

Step do_cut(RunRecord& r, Roads& roads) {
  if (r.fallback_mode >= 0) r.mode = 0, r.view = 1;
  int not_cut = 0;
  const bool hand_cuts = r.hand_cuts;
  r.hand_cuts = false;
  if (hand_cuts) {
    roads.keep_hand_cuts();
    note(r, u"The cuts made by hand on " + roads.facts().name + u" were kept; the automatic cut took what was left uncut");
  }
  const int res = roads.cut(head_entries(r, roads), &not_cut);
  if (res < 0) {
    note(r, u"The cut of " + roads.facts().name + u" failed");
    return finish(r, roads, true);
  }
  // A cut the user stopped keeps what it cut: no new nest.
  if (not_cut > 0 && r.fallback_mode < 0 && !r.stop_after_cut && !roads.stop_requested()) {
    if (hand_cuts)
      note(r, u"The cuts made by hand on " + roads.facts().name +
                  u" were replaced: parts were left uncut and the plate was nested again");
    if (roads.enlarge_offsets() > 0) {
      r.enlarged = true;
    } else {
      // No more room to enlarge: this order goes on semi-automatically.
      r.fallback_mode = r.mode, r.fallback_view = r.view;
      r.mode = 0, r.view = 1;
    }
    roads.restart_cut();
    return Step::Nest;
  }
  r.first_plate = false;
  return Step::Remnant;
}

Step do_remnant(RunRecord& r, Roads& roads) {
  const OrderFacts f = roads.facts();
  if (r.data.settings.remnants && f.not_cut == 0 && roads.remnant() < 0)
    note(r, u"The remnant of " + f.name + u" could not be cut off");
  roads.write_order();
  if (r.mode == 0) {
    const int a = roads.ask(1);
    if (a < 0) {
      r.cancelled = true;
      return finish(r, roads, false);
    }
    if (a > 0) return stop(r, roads, 2108);
  }
  if (r.fallback_mode >= 0) {
    r.mode = r.fallback_mode, r.view = r.fallback_view;
    r.fallback_mode = -1;
  }
  return Step::Nc;
}

Step do_nc(RunRecord& r, Roads& roads) {
  roads.write_order();
  if (roads.nc() < 0) note(r, u"No NC program for " + roads.facts().name);
  return r.data.settings.printouts ? Step::Print : Step::Continuation;
}

Step do_print(RunRecord& r, Roads& roads) {
  if (roads.print() < 0) note(r, u"The order " + roads.facts().name + u" was not printed");
  return Step::Continuation;
}

Step do_continuation(RunRecord& r, Roads& roads) {
  roads.write_order();
  if (parts_left(roads) <= 0) return Step::NextGroup;
  // The order is finished: its record, then the next order of what is left.
  write_record(r, roads, 0);
  const std::u16string next = take_name(r, roads);
  if (next.empty()) return finish(r, roads, true);
  r.heads = std::max(1, r.data.settings.heads[0]);
  r.trials.clear();
  r.search_done = false;
  r.first_plate = true;
  r.stop_after_cut = false;
  r.enlarged = false;
  if (!roads.continuation(next)) {
    note(r, u"No continuation order " + next);
    roads.free_order();
    r.order_loaded = false;
    return Step::NextGroup;
  }
  r.order_written = false;
  return Step::Plate;
}

Step do_next_group(RunRecord& r, Roads&) {
  r.part_cursor += parts_of_group(r, r.group);
  r.plate_base += plates_of_group(r, r.group);
  r.group += 1;
  return Step::Group;
}

// A stop between an order's nest and its NC program leaves a nested order
// without a program: the report says so, as the order stays in it.
void note_unfinished_order(RunRecord& r, Roads& roads, Step next) {
  if (!r.order_loaded) return;
  const OrderFacts f = roads.facts();
  if (f.placed <= 0) return;
  switch (next) {
    case Step::TrialCut:
    case Step::HeadSearch:
    case Step::Cut:
    case Step::Remnant:
    case Step::Nc:
      note(r, u"No NC program for " + f.name + u": the run was stopped before it was written");
      break;
    case Step::Print:
      note(r, u"The order " + f.name + u" was not printed: the run was stopped before it");
      break;
    default: break;
  }
}

// Whether anything of the run is still to do after the step that ends now
// and before next: a stop asked when nothing is left is no stop (the
// remaining steps only close the run).
bool groups_from(const RunRecord& r, int g) {
  for (; g < group_count(r); ++g)
    if (parts_of_group(r, g) > 0) return true;
  return false;
}
bool work_left(const RunRecord& r, Roads& roads, Step next) {
  switch (next) {
    case Step::EndRun:
    case Step::Done:
    case Step::Stopped: return false;
    case Step::NextGroup: return groups_from(r, r.group + 1);
    case Step::Group: return groups_from(r, r.group);
    case Step::Continuation: return parts_left(roads) > 0 || groups_from(r, r.group + 1);
    default: return true;
  }
}

// What a stop left undone, for the report: where the run was, the copies of
// the order it was on that got no place, and the groups not begun.
void note_stop(RunRecord& r, Roads& roads, Step done, Step next) {
  const OrderFacts f = r.order_loaded ? roads.facts() : OrderFacts{};
  std::u16string where = u"The run was stopped by the user after its " + bk::from_utf8(step_name(done)) + u" step";
  if (!f.name.empty()) where += u" on " + f.name;
  note(r, where);
  note_unfinished_order(r, roads, next);
  if (!f.name.empty() && f.waiting > 0)
    note(r, f.name + bk::format(": %d copies were left without a place", f.waiting));
  // Groups after the current one (the current one too when its order was
  // not made yet).
  const bool current_begun = r.order_loaded || next == Step::NextGroup;
  int first = -1, last = -1;
  for (int g = current_begun ? r.group + 1 : r.group; g < group_count(r); ++g)
    if (parts_of_group(r, g) > 0) last = g, first = first < 0 ? g : first;
  if (first >= 0 && first == last) note(r, bk::format("Group %d was not run", first + 1));
  else if (first >= 0) note(r, bk::format("Groups %d to %d were not run", first + 1, last + 1));
}

Step do_end(RunRecord& r, Roads& roads) {
  if (r.order_loaded) {
    const OrderFacts f = roads.facts();
    const int status = (f.kodfrm < 0 ? 2 : 1) + 100 * r.missing;
    write_record(r, roads, status);
  }
  return finish(r, roads, false);
}

}  // namespace

Step step(RunRecord& r, Roads& roads) {
  if (r.step != Step::Done && r.step != Step::Stopped) status_line(r, roads, r.step);
  Step next = Step::Done;
  switch (r.step) {
    case Step::Start: next = do_start(r, roads); break;
    case Step::Group: next = do_group(r, roads); break;
    case Step::Order: next = do_order(r, roads); break;
    case Step::LeadCheck: next = do_lead_check(r, roads); break;
    case Step::Parts: next = do_parts(r, roads); break;
    case Step::Plate: next = do_plate(r, roads); break;
    case Step::Nest: next = do_nest(r, roads); break;
    case Step::TrialCut: next = do_trial_cut(r, roads); break;
    case Step::HeadSearch: next = do_head_search(r, roads); break;
    case Step::Cut: next = do_cut(r, roads); break;
    case Step::Remnant: next = do_remnant(r, roads); break;
    case Step::Nc: next = do_nc(r, roads); break;
    case Step::Print: next = do_print(r, roads); break;
    case Step::Continuation: next = do_continuation(r, roads); break;
    case Step::NextGroup: next = do_next_group(r, roads); break;
    case Step::EndRun: next = do_end(r, roads); break;
    case Step::Done:
    case Step::Stopped: return r.step;
  }
  // A stop asked for by the user ends the run after this step, keeping
  // what is done; asked when nothing is left to do, the run just ends.
  if (next != Step::Done && next != Step::Stopped && roads.stop_requested() && work_left(r, roads, next)) {
    r.user_stop = true;
    note_stop(r, roads, r.step, next);
    next = finish(r, roads, false);
  }
  r.step = next;
  return next;
}

int run(RunRecord& r, Roads& roads, const std::u16string& list) {
  if (r.semi && r.step == Step::Stopped && r.list == list) {
    // Resumption after a semi-automatic stop.
    r.semi = false;
    roads.forget_state(r.list);
    // Entering the batch module frees the order the user adjusted (the
    // module it was adjusted in saved it): the run reads it again.
    if (!r.stopped_order.empty() && bk::upper(roads.facts().name) != bk::upper(r.stopped_order)) {
      r.order_loaded = roads.load_order(r.stopped_order);
      if (!r.order_loaded) {
        note(r, u"The order " + r.stopped_order + u" could not be read to go on with the run");
        r.step = finish(r, roads, true);
        return r.out_module;
      }
    }
    if (r.resume == 2107) {
      r.heads = std::max(1, r.saved_heads);
      const OrderFacts f = roads.facts();
      r.step = f.placed > 0 ? Step::Cut : Step::Plate;
      // Cuts made by hand in the Cut module before leaving it are kept.
      r.hand_cuts = f.placed > 0 && f.cut > 0;
    } else {
      r.step = Step::Nc;
    }
  } else {
    r = RunRecord{};
    r.list = list;
    r.step = Step::Start;
  }
  for (int guard = 0; r.step != Step::Done && r.step != Step::Stopped; ++guard) {
    if (guard > 10000000) break;
    step(r, roads);
  }
  return r.out_module;
}

bool cancel_stopped_run(RunRecord& r, Roads& roads, const std::u16string& where) {
  if (!(r.semi && r.step == Step::Stopped)) return false;
  r.semi = false;
  r.cancelled = true;
  const OrderFacts f = roads.facts();
  const bool on_order = !r.stopped_order.empty() && bk::upper(f.name) == bk::upper(r.stopped_order);
  note(r, u"The run was cancelled in the " + where + u" module" +
              (r.stopped_order.empty() ? std::u16string() : u"; order " + r.stopped_order + u" is kept as its file holds it"));
  if (on_order && f.placed > 0) write_record(r, roads, 1 + 100 * r.missing);
  // The order stays with the module the user is in: the run neither writes
  // nor frees it.
  r.order_loaded = false;
  r.order_written = true;
  r.step = finish(r, roads, false);
  return true;
}

int run_single_group(RunRecord& r, Roads& roads, const std::u16string& list, int g) {
  r = RunRecord{};
  r.list = list;
  r.step = Step::Start;
  step(r, roads);
  if (r.step != Step::Group || g < 0 || g >= group_count(r)) {
    if (r.step != Step::Done) finish(r, roads, true);
    return 2115;
  }
  r.mode = 1;
  for (int k = 0; k < g; ++k) r.part_cursor += parts_of_group(r, k), r.plate_base += plates_of_group(r, k);
  r.group = g;
  // The order up to its nest; no trial cut or head search for one order.
  r.search_done = true;
  for (int guard = 0; guard < 100000; ++guard) {
    if (r.step == Step::Done || r.step == Step::NextGroup || r.step == Step::EndRun) break;
    if (r.step == Step::Cut || r.step == Step::TrialCut) {
      roads.write_order();
      // No report for a single order.
      if (!r.report_file.empty()) std::remove(bk::path8(r.report_file).c_str());
      r.report_file.clear();
      r.step = Step::Done;
      r.out_module = 2107;
      return 2107;
    }
    step(r, roads);
  }
  if (r.step != Step::Done) {
    r.report = rpp::Report{};
    finish(r, roads, false);
  }
  if (!r.report_file.empty()) std::remove(bk::path8(r.report_file).c_str());
  return 2115;
}

}  // namespace batchrun
