// Order names, plate choice, lead rules, head search and head division of a
// batch run (see batchrun.h).
#include "batchrun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "basekit.h"

namespace aorun {

namespace {
bool same_text_nocase(std::u16string_view a, std::u16string_view b) { return bk::upper(a) == bk::upper(b); }
bool is_digit(char16_t c) { return c >= u'0' && c <= u'9'; }
}  // namespace

OrderNaming order_naming(std::u16string_view base, bool upper) {
  std::u16string s(base);
  if (s.size() >= 4 && bk::upper(std::u16string_view(s).substr(s.size() - 4)) == u".ORD") s.resize(s.size() - 4);
  OrderNaming n;
  if (s.size() > 2 && is_digit(s[s.size() - 1]) && is_digit(s[s.size() - 2])) {
    n.first = (s[s.size() - 2] - u'0') * 10 + (s[s.size() - 1] - u'0');
    s.resize(s.size() - 2);
  }
  n.stem = upper ? bk::upper(s) : s;
  return n;
}

std::u16string order_name(const OrderNaming& n, int counter) {
  if (n.stem.empty() || counter < 0) return {};
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d", counter);
  std::u16string name = n.stem + bk::from_utf8(digits);
  // The name becomes a file of the Orders folder: a plain name only.
  if (!ao_list_name_ok(name.c_str())) return {};
  return name;
}

int next_free_counter(const OrderNaming& n, int from, const std::function<bool(const std::u16string&)>& exists) {
  for (int c = std::max(from, 0), end = std::max(from, 0) + 10000; c < end; ++c) {
    const std::u16string name = order_name(n, c);
    if (name.empty()) return -1;
    if (!exists || !exists(name)) return c;
  }
  return -1;
}

bool plate_matches(const BatchEntry& plate, std::u16string_view material, float thickness) {
  // "*" and thickness 0 stand for any, as the grouping of the list has it.
  const bool any_material = plate.material == u"*" || plate.material.empty();
  const bool any_thickness = plate.thickness == 0.0f;
  if (!any_thickness && !(std::fabs(plate.thickness - thickness) < 0.001f)) return false;
  return any_material || same_text_nocase(plate.material, material);
}

float auto_cut_length(float value, const std::function<float(float, bool*)>& resolve) {
  if (value <= 10000.0f) return value;
  bool found = false;
  const float v = resolve ? resolve(value, &found) : 0.0f;
  return found ? v : 0.0f;
}

int lead_kind_seen(int kind, float first_param) {
  if (kind <= 20) return kind;
  int p = int(first_param);
  if (p > 99) p -= 100;
  return p != 0 ? 19 : 18;
}

float lead_in_length(int kind, float p1, float p2, float prev) {
  switch (kind) {
    case 1: case 2: case 5: case 6: case 10: case 13: case 17:
      return p1;
    case 3: case 11: case 14: case 16:
      return p2;
    case 4: case 12: case 15: {
      const float L = p1, S = p2;
      if (std::fabs(S - 3 * L) >= 0.1f && S > 2 * L && S < 3 * L) return 4 * L - S;
      return L;
    }
    default:
      return prev;
  }
}

int lead_check_bits(float a, float b, const LeadClass classes[3], const std::function<bool(int, int)>& pair_refused) {
  int bits = 0;
  if (b < a || b <= 0) bits |= kLeadLengths;
  float len = b;
  int last_in = 0, last_out = 0;
  for (int c = 0; c < 3; ++c) {
    const LeadClass& k = classes[c];
    const int in = lead_kind_seen(k.in_kind, k.in_p1);
    const int out = lead_kind_seen(k.out_kind, k.out_p1);
    last_in = in, last_out = out;
    if ((in >= 7 && in <= 9) || (out >= 7 && out <= 9)) {
      bits |= kLeadKind;
      break;
    }
    len = lead_in_length(in, k.in_p1, k.in_p2, len);
    // A small-hole lead of 1000 or more is relative to the hole.
    if (c == 2 && len >= 1000) continue;
    if (len < b) {
      bits |= kLeadShort;
      break;
    }
  }
  if (pair_refused && pair_refused(last_in, last_out)) bits |= kLeadPair;
  return bits;
}

int lead_message(int bit) {
  switch (bit) {
    case kLeadShort: return 17460;
    case kLeadLengths: return 17461;
    case kLeadKind: return 17462;
    case kLeadPair: return 17463;
    default: return 0;
  }
}

std::vector<HeadTrial> filter_head_trials(const std::vector<HeadTrial>& rows) {
  std::vector<HeadTrial> kept;
  for (size_t i = 0; i < rows.size(); ++i) {
    bool dropped = false;
    for (size_t j = i + 1; j < rows.size() && !dropped; ++j)
      dropped = std::fabs(rows[i].util - rows[j].util) < 5.0f &&
                std::fabs(rows[i].length - rows[j].length) < 0.05f * std::fabs(rows[j].length);
    if (!dropped) kept.push_back(rows[i]);
  }
  return kept;
}

int choose_head_trial(const std::vector<HeadTrial>& rows, float min_util) {
  if (rows.empty()) return -1;
  int best = 0;
  for (int i = 1; i < int(rows.size()); ++i)
    if (rows[i].util > rows[best].util) best = i;
  int choice = best;
  for (int k = best; k >= 1; --k)
    if (rows[k].util - rows[k - 1].util <= 5.0f && rows[k - 1].util >= min_util) choice = k - 1;
  return choice;
}

std::u16string head_trial_text(const HeadTrial& row, bool inch) {
  char buf[96];
  if (inch)
    std::snprintf(buf, sizeof buf, "%4d %6.1f %8.1f FT", row.heads, row.util, row.length * 0.0032808);
  else
    std::snprintf(buf, sizeof buf, "%4d %6.1f %7.1f M", row.heads, row.util, row.length * 0.001);
  return bk::from_utf8(buf);
}

std::vector<HeadEntry> divide_heads(const std::vector<CopyRow>& rows_in, int h, float d) {
  h = std::max(1, h);
  std::vector<CopyRow> rows = rows_in;
  if (rows.empty() || rows.back().copies != 1) rows.push_back(CopyRow{1, 0});
  std::vector<HeadEntry> out;
  for (const CopyRow& r : rows) {
    const int n = r.copies;
    const float p = r.pitch;
    if (n <= 0) continue;
    if (n == 1) {
      out.push_back({1, p});
      continue;
    }
    if (n <= h) {
      int k = n;
      float dist = p;
      while (dist < d && k > 1) k /= 2, dist *= 2;
      if (k > 1) out.push_back({k, dist});
      continue;
    }
    // More copies than heads: h heads every m-th copy.
    const int m = n / h;
    int k = h, mult = m;
    while (float(mult) * p < d && k > 1) k /= 2, mult *= 2;
    const bool first_kept = k > 1;
    if (first_kept) out.push_back({k, float(mult) * p});
    // The copies the first entry leaves over lie together at the end of the
    // row, one pitch apart: they get their own entry where it keeps the
    // distance (heads halved, the distance doubled from the pitch, so every
    // head stands on one of them); what no entry of more heads takes is cut
    // by the closing 1-head entry.
    const int left = first_kept ? n - k * mult : n;
    if (left > 1) {
      int k2 = std::min(left, h);
      int step = 1;
      while (float(step) * p < d && k2 > 1) k2 /= 2, step *= 2;
      if (k2 > 1) out.push_back({k2, float(step) * p});
    }
  }
  if (out.empty() || out.back().heads != 1) out.push_back({1, 0});
  return out;
}

}  // namespace aorun
