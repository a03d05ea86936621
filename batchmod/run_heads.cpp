// The head search's figures and the trial cut's answer; the ao_ entries over
// the current order.
#include "run_heads.h"

#include <algorithm>
#include <cmath>

#include "corekit.h"
#include "orddefaults.h"
#include "ordflat.h"
#include "outlines.h"
#include "run_engine.h"

namespace batchrun {

namespace {
// Tolerance per axis, not a distance: x and y are each compared with it, and the cell width in
// cell_key is derived from it.
constexpr float kNear = 0.01f;

// Packs part and cell into one sortable number. Cell numbers keep their low 22 bits, so far-apart
// points can share a key; the key narrows the search and find tests the real part and coordinates
// again.
long long cell_key(int part, float x, float y) {
  // Cells of 0.02: a point within 0.01 lies in its own cell or a neighbour.
  const long long cx = std::llround(std::floor(double(x) / (2 * kNear)));
  const long long cy = std::llround(std::floor(double(y) / (2 * kNear)));
  return (static_cast<long long>(part) << 44) ^ ((cx & 0x3FFFFF) << 22) ^ (cy & 0x3FFFFF);
}
}  // namespace

// Starts from 0, 0, so boxes lying wholly at negative coordinates leave it there. Both corners are
// compared, so their order does not matter.
NestExtent ao_nest_extent(const std::vector<PlacedBox>& boxes) {
  NestExtent e;
  for (const PlacedBox& b : boxes) {
    e.x = std::max({e.x, b.x0, b.x1});
    e.y = std::max({e.y, b.y0, b.y1});
  }
  return e;
}

// Example: extent x 1000, plate height 500, dummies 100000 and parts 200000 give a box of 400000
// and an answer of 50. The extent's y is not used.
float ao_nest_util(NestExtent extent, float plate_height, const std::vector<PlacedArea>& placed) {
  double parts = 0, dummies = 0;
  for (const PlacedArea& p : placed) (p.dummy ? dummies : parts) += std::fabs(double(p.area));
  const double box = std::fabs(double(extent.x) * double(plate_height)) - dummies;
  // Written as a negation so that a NaN box also answers 0, as does one the dummies outweigh.
  if (!(box > kNear)) return 0;
  return float(100.0 * parts / box);
}

// The index keeps a reference to p, so the vector must outlive it and stay unchanged while find is
// used.
PartnerIndex::PartnerIndex(const std::vector<Placement>& p) : p_(p) {
  keys_.reserve(p.size());
  for (size_t i = 0; i < p.size(); ++i) keys_.push_back({cell_key(p[i].part, p[i].x, p[i].y), int(i)});
  std::sort(keys_.begin(), keys_.end());
}

int PartnerIndex::find(int part, float x, float y, int after, const std::vector<char>& counted) const {
  int best = -1;
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      const long long k = cell_key(part, x + float(dx) * 2 * kNear, y + float(dy) * 2 * kNear);
      // No index is as low as -1, so the search lands on the first entry of key k.
      auto it = std::lower_bound(keys_.begin(), keys_.end(), std::make_pair(k, -1));
      for (; it != keys_.end() && it->first == k; ++it) {
        const int j = it->second;
        const Placement& q = p_[size_t(j)];
        if (j <= after || counted[size_t(j)] || q.part != part) continue;
        if (std::fabs(q.x - x) > kNear || std::fabs(q.y - y) > kNear) continue;
        // Cells are visited by position, not by index, so the lowest index has to be kept
        // explicitly.
        if (best < 0 || j < best) best = j;
      }
    }
  return best;
}

// Example: n = 3, d = 200 and placement i at y 50 need free copies at y 250 and 450. Placement i
// itself is not marked.
bool ao_head_partners(const std::vector<Placement>& p, const PartnerIndex& index, int i, int n, float d,
                      std::vector<char>& counted) {
  if (i < 0 || i >= int(p.size()) || n < 2) return false;
  std::vector<int> found;
  std::vector<char>& c = counted;
  for (int k = 1; k < n; ++k) {
    const int j = index.find(p[size_t(i)].part, p[size_t(i)].x, p[size_t(i)].y + float(k) * d, i, c);
    if (j < 0) {
      // Takes back just the marks made in this call; marks from earlier groups stay.
      for (int f : found) c[size_t(f)] = 0;
      return false;
    }
    // Marked at once so that one copy is not taken for two k.
    c[size_t(j)] = 1;
    found.push_back(j);
  }
  return true;
}

// Example: two copies one head distance apart, perimeter 100, heads 2: the first adds 100 and
// marks the second, which is then skipped, so the length is 100.
float ao_heads_length(const std::vector<Placement>& p, int heads, const std::function<float(int)>& distance,
                      const std::function<float(int)>& perimeter) {
  const PartnerIndex index(p);
  std::vector<char> counted(p.size(), 0);
  double len = 0;
  for (int i = 0; i < int(p.size()); ++i) {
    if (counted[size_t(i)]) continue;
    const double per = perimeter(p[size_t(i)].part);
    bool found = false;
    // The loop goes on after a hit, so a smaller n can add the perimeter again if its partners are
    // still uncounted.
    for (int n = heads; n >= 2; --n)
      if (ao_head_partners(p, index, i, n, distance(n), counted)) {
        len += per;
        found = true;
      }
    if (!found) len += per;
  }
  return float(len);
}

int ao_trial_cut_answer(int result, int errors, int failures, int not_cut, const std::function<int()>& inc_offs) {
  // Tested first because inc_offs changes the offsets, which a failed cut must not do.
  if (result < 0 || errors > 0 || failures > 0) return -3;
  if (not_cut > 0) return inc_offs() > 0 ? -2 : -1;
  return 0;
}

// The head distance of n heads on the current plate.
float head_distance(int n) {
  int h = std::max(1, n);
  float d = 0;
  DIVHED(&h, &d);
  return d;
}

std::vector<Placement> order_placements() {
  std::vector<Placement> v;
  const int n = std::max(0, ord_inq_nparts());
  v.reserve(size_t(n));
  // ord_inq_locin counts parts from 1, the placements here from 0.
  for (int i = 0; i < n; ++i) v.push_back({ord_inq_locin(i) - 1, ord_xin(i), ord_yin(i)});
  return v;
}

}  // namespace batchrun

extern "C" {

void ao_nest_extent(float* x, float* y) {
  std::vector<batchrun::PlacedBox> boxes;
  const int n = std::max(0, ord_inq_nparts());
  for (int i = 0; i < n; ++i) {
    batchrun::PlacedBox b;
    ord_getpin_lim(i, 0, &b.x0, &b.y0, &b.x1, &b.y1);
    boxes.push_back(b);
  }
  const batchrun::NestExtent e = batchrun::ao_nest_extent(boxes);
  if (x) *x = e.x;
  if (y) *y = e.y;
}

float ao_nest_util(void) {
  batchrun::NestExtent e;
  ao_nest_extent(&e.x, &e.y);
  wchar16 name[70] = {0};
  float w = 0, h = 0;
  ord_inq_forma(name, &w, &h);
  std::vector<batchrun::PlacedArea> placed;
  const int n = std::max(0, ord_inq_nparts());
  const int parts = std::max(0, ord_inq_npart());
  for (int i = 0; i < n; ++i) {
    const int u = ord_inq_locin(i) - 1;
    // A placement without a valid part counts neither as part nor as dummy.
    if (u < 0 || u >= parts) continue;
    placed.push_back({ord_get_areapa(u), ord_if_npart_dummy(i) > 0});
  }
  return batchrun::ao_nest_util(e, h, placed);
}

// An index out of range answers 0, so such a placement adds nothing to the heads' length.
float ao_outer_perimeter(int i) {
  if (i < 0 || i >= ord_inq_npart()) return 0;
  float area = 0, perim = 0, holes = 0;
  order_part_holes(i, &area, &perim, &holes);
  return perim;
}

float ao_heads_length(void) {
  // With one head no partners are sought and the result is the plain sum of the perimeters.
  const int heads = std::max(1, batchrun::record().heads);
  return batchrun::ao_heads_length(batchrun::order_placements(), heads, batchrun::head_distance,
                                   [](int u) { return ao_outer_perimeter(u); });
}

int ao_trial_cut(void) {
  using namespace batchrun;
  Roads& roads = module_roads();
  if (roads.facts().placed == 0) return 0;
  const int heads = std::max(1, record().heads);
  std::vector<aorun::HeadEntry> v;
  // The larger group goes first and a single head always follows: 4 heads give entries for 4 and
  // 1, 1 head gives one entry.
  if (heads > 1) v.push_back({heads, head_distance(heads)});
  v.push_back({1, head_distance(1)});
  int not_cut = 0;
  const int res = roads.trial_cut(v, &not_cut);
  // Roads reports failure through res alone, so errors and failures are passed as 0.
  return ao_trial_cut_answer(res, 0, 0, not_cut, [&] { return roads.enlarge_offsets(); });
}

}  // extern "C"
