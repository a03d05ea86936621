// The figures of a batch run's head search and its trial cut: the nest's
// extent and utilisation, the outer-contour length the heads cut, the
// copies a group of heads cuts together, and the trial cut's answer. Each is
// a pure function of the figures it needs; the ao_ entries read them from
// the current order.
#pragma once
#include <functional>
#include <vector>

#include "vexo_types.h"

namespace batchrun {

// The nest's extent: the largest x and y over the boxes of the placed
// outlines (0, 0 with none).
struct NestExtent {
  float x = 0, y = 0;
};
struct PlacedBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
NestExtent ao_nest_extent(const std::vector<PlacedBox>& boxes);

// One placed copy for the utilisation: its part's area, a dummy or not.
struct PlacedArea {
  float area = 0;
  bool dummy = false;
};
// Utilisation in percent of the placed parts over the extent's x times the
// plate height, the dummies' areas taken off the box; 0 when what is left
// is 0.01 or less.
float ao_nest_util(NestExtent extent, float plate_height, const std::vector<PlacedArea>& placed);

// A placement for the head partners: its unique part and insertion point.
struct Placement {
  int part = 0;
  float x = 0, y = 0;
};
// Finds placements by part and position (built once per nest).
class PartnerIndex {
 public:
  explicit PartnerIndex(const std::vector<Placement>& p);
  // The later placement (index above after) of part at (x, y) within 0.01
  // in both, not counted yet; -1 when none.
  int find(int part, float x, float y, int after, const std::vector<char>& counted) const;

 private:
  const std::vector<Placement>& p_;
  std::vector<std::pair<long long, int>> keys_;  // (cell key, index), sorted
};
// The copies n heads at distance d cut together with placement i: later
// placements of the same part within 0.01 in x and within 0.01 of k·d in y
// for k = 1 .. n-1, none counted yet. When all are found they are marked
// counted and the answer is true; else nothing changes.
bool ao_head_partners(const std::vector<Placement>& p, const PartnerIndex& index, int i, int n, float d,
                      std::vector<char>& counted);

// The outer-contour length the heads cut: every placement whose partners
// are found for some n from heads down to 2 (distance(n) the head distance
// of n heads) adds its part's outer perimeter once per such n; every other
// placement adds it once. perimeter(part) is the part's outer perimeter.
float ao_heads_length(const std::vector<Placement>& p, int heads, const std::function<float(int)>& distance,
                      const std::function<float(int)>& perimeter);

// The trial cut's answer from its figures: 0 cut without trouble, -1 parts
// left uncut and the offsets cannot grow, -2 parts left uncut and the
// offsets were enlarged (nest again), -3 the cut failed. inc_offs is asked
// only when parts were left uncut (above 0: enlarged).
int ao_trial_cut_answer(int result, int errors, int failures, int not_cut, const std::function<int()>& inc_offs);

// The head distance of n heads on the current plate (DIVHED).
float head_distance(int n);
// The current order's placements (unique part from 0, insertion point).
std::vector<Placement> order_placements();

}  // namespace batchrun

VX_BEGIN_C
// The same figures of the current order and its nest.
void ao_nest_extent(float* x, float* y);
float ao_nest_util(void);
// The outer perimeter of unique part i (from 0) of the current order.
float ao_outer_perimeter(int i);
// The outer-contour length for the run's heads setting.
float ao_heads_length(void);
// The trial cut of the current nest with the run's heads (see
// ao_trial_cut_answer).
int ao_trial_cut(void);
VX_END_C
