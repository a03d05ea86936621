// The grid of item end points behind the walks along connected items.
#include "end_index.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "curves_internal.h"

namespace cv {

namespace {

// Cells beyond this many from the origin share the outermost ones: the grid
// keeps its neighbours (a clamp moves no two cells further apart) and an
// absurd coordinate cannot overflow a cell number.
constexpr double kMaxCell = 1152921504606846976.0;  // 2^60

uint64_t mix(uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

}  // namespace

EndIndex::Room& EndIndex::room() {
  static thread_local Room kept;
  return kept;
}

namespace {

// Takes the kept array (emptied, its capacity kept).
template <class T>
void take_room(std::vector<T>& mine, std::vector<T>& kept) {
  mine.swap(kept);
  mine.clear();
}

// Keeps an array for the next index when it is larger than the one kept.
template <class T>
void keep_room(std::vector<T>& mine, std::vector<T>& kept) {
  if (mine.capacity() > kept.capacity()) mine.swap(kept);
}

}  // namespace

EndIndex::~EndIndex() {
  Room& r = room();
  keep_room(slots_, r.slots);
  keep_room(ends_, r.ends);
  keep_room(taken_, r.taken);
}

EndIndex::EndIndex(float capture) : capture_(capture) {
  Room& r = room();
  take_room(slots_, r.slots);
  take_room(ends_, r.ends);
  take_room(taken_, r.taken);
  // Cells three times the capture: the points closer than the capture to a
  // point lie in the cells from (x - 1.25 capture) to (x + 1.25 capture),
  // which are at most two in each direction (the extra quarter covers the
  // rounding of the arithmetic).
  per_cell_ = 1 / (capture_ * 3);
  if (!(per_cell_ >= 0) || std::isinf(per_cell_)) per_cell_ = 0;
  const int count = npgeo();
  taken_.assign(size_t(count), 0);

  std::vector<Found> found;
  take_room(found, r.found);
  found.reserve(size_t(count) * 2);
  for (int i = 0; i < count; ++i) {
    if (!curve_kind(i) || is_full_circle(i)) continue;
    float sx, sy, ex, ey;
    if (!ends(i, &sx, &sy, &ex, &ey)) continue;
    if (std::isfinite(ex) && std::isfinite(ey)) found.push_back({{ex, ey, i, true}, 0});
    if (std::isfinite(sx) && std::isfinite(sy)) found.push_back({{sx, sy, i, false}, 0});
  }
  size_t slots = 16;
  while (2 * slots < 3 * found.size()) slots *= 2;
  mask_ = slots - 1;
  slots_.assign(slots, Slot{0, 0, 0});

  // Count the ends per cell, noting the cells in the order first met.
  std::vector<uint32_t> order;
  take_room(order, r.order);
  for (Found& f : found) {
    int64_t cx = cell_of(f.end.x), cy = cell_of(f.end.y);
    uint64_t key = key_of(cx, cy);
    size_t k = home_of(cx, cy);
    while (slots_[k].count && slots_[k].key != key) k = (k + 1) & mask_;
    if (!slots_[k].count) {
      slots_[k].key = key;
      order.push_back(uint32_t(k));
    }
    ++slots_[k].count;
    f.slot = uint32_t(k);
  }
  // Then place them: each cell's ends together, the cells in that order.
  uint32_t at = 0;
  for (uint32_t k : order) {
    slots_[k].first = at;
    at += slots_[k].count;
  }
  ends_.resize(found.size());
  for (const Found& f : found) ends_[slots_[f.slot].first++] = f.end;
  for (uint32_t k : order) slots_[k].first -= slots_[k].count;
  keep_room(found, r.found);
  keep_room(order, r.order);
}

int64_t EndIndex::cell_of(double v) const {
  double q = v * per_cell_;
  if (!(q > -kMaxCell)) return int64_t(-kMaxCell);  // NaN too
  if (q > kMaxCell) return int64_t(kMaxCell);
  int64_t c = int64_t(q);  // toward zero; one down for a negative fraction
  return double(c) > q ? c - 1 : c;
}

uint64_t EndIndex::key_of(int64_t cx, int64_t cy) const { return mix(mix(uint64_t(cx)) ^ uint64_t(cy)); }

// The cells of a block of 4 x 4 have their home slots side by side, so that
// a walk from a cell to its neighbours stays among a few lines of memory.
size_t EndIndex::home_of(int64_t cx, int64_t cy) const {
  uint64_t block = mix(mix(uint64_t(cx >> 2)) ^ uint64_t(cy >> 2));
  return size_t((block << 4) | uint64_t((cx & 3) << 2 | (cy & 3))) & mask_;
}

const EndIndex::Slot* EndIndex::find(int64_t cx, int64_t cy) const {
  uint64_t key = key_of(cx, cy);
  for (size_t k = home_of(cx, cy); slots_[k].count; k = (k + 1) & mask_)
    if (slots_[k].key == key) return &slots_[k];
  return nullptr;
}

int EndIndex::next(float x, float y, bool* at_end) const {
  int best = -1;
  double bd = 0;
  bool best_end = false;
  const double reach = capture_ * 1.25;
  int64_t x0 = cell_of(x - reach), x1 = cell_of(x + reach);
  int64_t y0 = cell_of(y - reach), y1 = cell_of(y + reach);
  if (!std::isfinite(reach)) {
    // An endless capture: one cell holds every end.
    x0 = x1 = cell_of(x);
    y0 = y1 = cell_of(y);
  }
  for (int64_t cx = x0; cx <= x1 && cx <= x0 + 1; ++cx)
    for (int64_t cy = y0; cy <= y1 && cy <= y0 + 1; ++cy) {
      const Slot* cell = find(cx, cy);
      if (!cell) continue;
      for (uint32_t k = cell->first; k < cell->first + cell->count; ++k) {
        const End& e = ends_[k];
        if (taken_[size_t(e.item)]) continue;
        // The distance is never below either of its legs.
        double dx = double(e.x) - x, dy = double(e.y) - y;
        if (!(std::fabs(dx) < capture_ && std::fabs(dy) < capture_)) continue;
        double d = std::hypot(dx, dy);
        if (!(d < capture_)) continue;
        // Nearest first; at the same distance an end before a start, then
        // the earlier item. (Cells that share a slot are seen twice: an end
        // seen twice changes nothing.)
        bool better = best < 0 || d < bd || (d == bd && (e.is_end != best_end ? e.is_end : e.item < best));
        if (better) {
          best = e.item;
          bd = d;
          best_end = e.is_end;
        }
      }
    }
  *at_end = best_end;
  return best;
}

void EndIndex::take(int item) {
  if (item >= 0 && item < count()) taken_[size_t(item)] = 1;
}

}  // namespace cv
