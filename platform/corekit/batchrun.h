// The decisions of an unattended batch run that need no order, module or
// screen: order names, plate choice, the lead check's rules, the head search
// over trial nests and the division of a plate among the cutting heads. The
// run engine of the automatic order module calls them; tests call them
// alone.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "batchlists.h"

namespace aorun {

// ------------------------------------------------------------ order names
// The order base name of a list: a trailing ".ORD" (any case) is removed;
// when the rest ends in two digits they become the counter's first value
// (stem "PLAN", first 12 for "PLAN12"), else the counter starts at 1. upper:
// the whole stem upper-cased (the user's "upper case names" setting).
struct OrderNaming {
  std::u16string stem;
  int first = 1;
};
OrderNaming order_naming(std::u16string_view base, bool upper);
// The order name of a counter: the stem and the counter with at least two
// digits (PLAN07, PLAN100). Empty when the result may not name a file
// (empty stem, separators, more than 64 characters, counter below 0).
std::u16string order_name(const OrderNaming& n, int counter);
// The first counter from `from` on whose order name is free: exists(name)
// tells whether an order file of that name is there. Answers -1 when no
// free plain name is found within 10000 counters.
int next_free_counter(const OrderNaming& n, int from, const std::function<bool(const std::u16string&)>& exists);

// ------------------------------------------------------------ plates
// A plate entry serves an order of that material and thickness: thickness
// within 0.001 (strictly), material equal with case ignored.
bool plate_matches(const BatchEntry& plate, std::u16string_view material, float thickness);

// ------------------------------------------------------------ lead check
// Lead error bits.
enum LeadBits { kLeadShort = 1, kLeadLengths = 2, kLeadKind = 4, kLeadPair = 8 };
// An auto-cut length setting: values above 10000 are attribute references
// (10000 k + n) resolved by resolve (found false: the reference answers 0).
float auto_cut_length(float value, const std::function<float(float, bool*)>& resolve);
// A lead kind above 20 as the check sees it: 19 when its first parameter
// (truncated, less 100 when above 99) is not 0, else 18.
int lead_kind_seen(int kind, float first_param);
// The lead-in length of a kind from its first two parameters; kinds without
// a length rule keep prev.
float lead_in_length(int kind, float p1, float p2, float prev);
// One lead class (1 outer, 2 inner, 3 small holes) as read from the order.
struct LeadClass {
  int in_kind = 0, out_kind = 0;
  float in_p1 = 0, in_p2 = 0, out_p1 = 0;
};
// The check over the three classes: a the shorter and b the longer auto-cut
// length (already resolved); pair_refused(in, out) tells that a lead-in and
// a lead-out kind do not go together. Answers the LeadBits set.
int lead_check_bits(float a, float b, const LeadClass classes[3], const std::function<bool(int, int)>& pair_refused);
// The message of a lead error bit (17460 .. 17463).
int lead_message(int bit);

// ------------------------------------------------------------ head search
// One trial nest of the head search: utilisation in percent, outer-contour
// length (millimetres), offset enlargement and number of heads.
struct HeadTrial {
  float util = 0, length = 0, enlarge = 0;
  int heads = 0;
  bool operator==(const HeadTrial& o) const = default;
};
// Rows in the order they were nested (most heads first). A row is dropped
// when a later row (fewer heads) comes within 5.0 of its utilisation and
// within 5 % of the later row's length.
std::vector<HeadTrial> filter_head_trials(const std::vector<HeadTrial>& rows);
// The chosen row of the kept rows: the first with the highest utilisation,
// then walked down while each row above passes (at most 5.0 better than the
// one below it, which reaches min_util percent). -1 for no rows.
int choose_head_trial(const std::vector<HeadTrial>& rows, float min_util);
// A row as the selection dialog lists it (metres, or feet when inch).
std::u16string head_trial_text(const HeadTrial& row, bool inch);

// ------------------------------------------------------------ head entries
// A head entry for the cutting module: so many heads at that distance.
struct HeadEntry {
  int heads = 1;
  float distance = 0;
  bool operator==(const HeadEntry& o) const = default;
};
// A row of the nest summary: so many copies in a row at that pitch.
struct CopyRow {
  int copies = 1;
  float pitch = 0;
};
// The automatic division (kind 2): heads available h (at least 1), minimum
// distance between heads d. Every copy of every row is cut: where a
// multi-head entry cannot keep the distance it gives way to fewer heads,
// the copies a row's first entry leaves over get their own entry, and the
// list always ends with a 1-head entry that cuts whatever is left.
std::vector<HeadEntry> divide_heads(const std::vector<CopyRow>& rows, int h, float d);

}  // namespace aorun
