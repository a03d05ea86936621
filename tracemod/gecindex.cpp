// The index of the drawing's item boxes: a grid of cells, each listing the
// items whose box meets it, so that the candidates at a chain end and the
// crossings of one item are found among the items near it rather than by a
// scan of the whole drawing. Items appended to the geometry (the pieces of
// every split) are added as they appear; deleted items stay listed and the
// callers skip them; the module resets the index whenever the geometry is
// replaced. It also keeps the shortest curve of the drawing, which the
// candidate search takes its tolerance from.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <queue>
#include <unordered_map>

#include "gecstate.h"
#include "krngeo.h"
#include "shapestore.h"

namespace gec {

namespace {

struct Box {
  float x0, y0, x1, y1;
  bool meets(const Box& b) const { return x0 <= b.x1 && x1 >= b.x0 && y0 <= b.y1 && y1 >= b.y0; }
};

// Cells a query may look at before a plain scan is cheaper.
constexpr int64_t kMaxQueryCells = 4096;
// Cells one item may be listed in before it goes to the list of big items.
constexpr int64_t kMaxItemCells = 256;

class ItemIndex {
 public:
  void reset() {
    cells_.clear();
    boxes_.clear();
    has_box_.clear();
    big_.clear();
    stamp_.clear();
    minval_.clear();
    heap_ = Heap();
    indexed_ = 0;
    cell_ = 0;
    heap_valid_ = false;
  }

  std::vector<int> near(const Box& q) {
    sync();
    std::vector<int> out;
    if (indexed_ == 0) return out;
    ++query_;
    auto take = [&](int i) {
      if (stamp_[size_t(i)] == query_) return;
      stamp_[size_t(i)] = query_;
      if (has_box_[size_t(i)] && boxes_[size_t(i)].meets(q)) out.push_back(i);
    };
    const int64_t cx0 = cell_of(q.x0), cx1 = cell_of(q.x1), cy0 = cell_of(q.y0), cy1 = cell_of(q.y1);
    if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > kMaxQueryCells) {
      for (int i = 0; i < indexed_; ++i) take(i);
    } else {
      for (int64_t cx = cx0; cx <= cx1; ++cx)
        for (int64_t cy = cy0; cy <= cy1; ++cy) {
          auto it = cells_.find(key(cx, cy));
          if (it == cells_.end()) continue;
          for (int i : it->second) take(i);
        }
      for (int i : big_) take(i);
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  float shortest(float lo, float hi, float rmin) {
    sync();
    if (!heap_valid_ || lo != lo_ || hi != hi_ || rmin != rmin_) {
      lo_ = lo, hi_ = hi, rmin_ = rmin;
      heap_ = Heap();
      minval_.assign(size_t(indexed_), hi);
      for (int i = 0; i < indexed_; ++i) push_length(i);
      heap_valid_ = true;
    }
    while (!heap_.empty()) {
      const auto [v, i] = heap_.top();
      if (i < indexed_ && n_inq_kodgm(i) > 0 && minval_[size_t(i)] == v) return v;
      heap_.pop();
    }
    return hi;
  }

  void touch(int i) {
    sync();
    if (i < 0 || i >= indexed_) return;
    add_box(i);
    if (heap_valid_) push_length(i);
  }

 private:
  using Entry = std::pair<float, int>;
  using Heap = std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>>;

  int64_t cell_of(double v) const { return int64_t(std::floor(v / cell_)); }
  static uint64_t key(int64_t cx, int64_t cy) { return (uint64_t(uint32_t(cx)) << 32) | uint32_t(cy); }

  // The cell size follows the items' mean size when the index is first
  // filled: items then meet a few cells each.
  void choose_cell(int count) {
    double sum = 0;
    int n = 0;
    for (int i = 0; i < count; ++i) {
      float mn[2], mx[2];
      if (!n_item_box(i, mn, mx)) continue;
      const double s = std::max(double(mx[0]) - mn[0], double(mx[1]) - mn[1]);
      if (!std::isfinite(s)) continue;
      sum += s;
      ++n;
    }
    cell_ = n ? std::max(2 * sum / n, 0.5) : 10.0;
  }

  void sync() {
    const int count = npgeo();
    if (count < indexed_) reset();
    if (count == indexed_) return;
    if (cell_ == 0) choose_cell(count);
    boxes_.resize(size_t(count));
    has_box_.resize(size_t(count), 0);
    stamp_.resize(size_t(count), 0);
    for (int i = indexed_; i < count; ++i) add_box(i);
    const int from = indexed_;
    indexed_ = count;
    if (heap_valid_) {
      minval_.resize(size_t(count), hi_);
      for (int i = from; i < count; ++i) push_length(i);
    }
  }

  void add_box(int i) {
    float mn[2], mx[2];
    if (!n_item_box(i, mn, mx) || !std::isfinite(mn[0]) || !std::isfinite(mn[1]) || !std::isfinite(mx[0]) ||
        !std::isfinite(mx[1])) {
      has_box_[size_t(i)] = 0;
      return;
    }
    const bool had = has_box_[size_t(i)] != 0;
    const Box b{mn[0], mn[1], mx[0], mx[1]};
    // An item that grew is listed in its new cells as well; the old ones
    // only add candidates that the box test drops.
    if (had && boxes_[size_t(i)].x0 <= b.x0 && boxes_[size_t(i)].y0 <= b.y0 && boxes_[size_t(i)].x1 >= b.x1 &&
        boxes_[size_t(i)].y1 >= b.y1) {
      boxes_[size_t(i)] = b;
      return;
    }
    boxes_[size_t(i)] = b;
    has_box_[size_t(i)] = 1;
    const int64_t cx0 = cell_of(b.x0), cx1 = cell_of(b.x1), cy0 = cell_of(b.y0), cy1 = cell_of(b.y1);
    if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > kMaxItemCells) {
      big_.push_back(i);
      return;
    }
    for (int64_t cx = cx0; cx <= cx1; ++cx)
      for (int64_t cy = cy0; cy <= cy1; ++cy) {
        std::vector<int>& c = cells_[key(cx, cy)];
        if (c.empty() || c.back() != i) c.push_back(i);
      }
  }

  // The smallest length or chord of curve i between lo and hi (an arc's
  // length only above the radius minimum; a full circle has no chord).
  void push_length(int i) {
    float v = hi_;
    const int t = item_type(i);
    if (t == kLine || t == kArc || t == kCircle || t == kPolyline || t == kClosedPolyline) {
      auto consider = [&](double x) {
        if (x < v && x > lo_) v = float(x);
      };
      const double len = n_lenent(i);
      if (t == kArc || t == kCircle) {
        float r, cx, cy, sx, sy, ex, ey;
        arc_data(i, r, cx, cy, sx, sy, ex, ey);
        if (r > rmin_) consider(len);
      } else {
        consider(len);
      }
      if (t != kCircle) {
        float sx, sy, ex, ey;
        if (item_ends(i, sx, sy, ex, ey)) consider(std::hypot(double(ex) - sx, double(ey) - sy));
      }
    }
    minval_[size_t(i)] = v;
    if (v < hi_) heap_.push({v, i});
  }

  double cell_ = 0;
  std::unordered_map<uint64_t, std::vector<int>> cells_;
  std::vector<Box> boxes_;
  std::vector<char> has_box_;
  std::vector<int> big_;
  std::vector<uint32_t> stamp_;
  uint32_t query_ = 0;
  int indexed_ = 0;
  Heap heap_;
  std::vector<float> minval_;
  bool heap_valid_ = false;
  float lo_ = 0, hi_ = 0, rmin_ = 0;
};

ItemIndex g_index;
std::vector<int> g_provided;

int provide(void*, float xmin, float ymin, float xmax, float ymax, const int** items) {
  g_provided = g_index.near({xmin, ymin, xmax, ymax});
  *items = g_provided.data();
  return int(g_provided.size());
}

}  // namespace

void index_reset() { g_index.reset(); }

const std::vector<int>& index_near(float xmin, float ymin, float xmax, float ymax) {
  static std::vector<int> result;
  result = g_index.near({xmin, ymin, xmax, ymax});
  return result;
}

float index_shortest(float lo, float hi, float radius_min) { return g_index.shortest(lo, hi, radius_min); }

void index_touch(int i) { g_index.touch(i); }

void index_attach() { set_geo_near_items(&provide, nullptr); }
void index_detach() { set_geo_near_items(nullptr, nullptr); }

}  // namespace gec
