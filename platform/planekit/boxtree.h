// A packed tree of boxes (built once, then asked): which boxes meet a given
// box. Boxes are sorted into runs of kFan, by x in slices and by y within a
// slice; every level above holds the boxes of kFan nodes of the level below.
// Building takes n log n, a question log n plus what it finds, wherever the
// boxes lie and however long they are.
#pragma once
#include <algorithm>
#include <cmath>
#include <vector>

#include "planekit_internal.h"

namespace pk {

class BoxTree {
 public:
  BoxTree() = default;
  explicit BoxTree(const std::vector<Box>& boxes) { build(boxes); }

  void build(const std::vector<Box>& boxes) {
    ids_.clear();
    levels_.clear();
    const size_t n = boxes.size();
    if (n == 0) return;
    ids_.resize(n);
    for (size_t i = 0; i < n; ++i) ids_[i] = static_cast<int>(i);
    auto cx = [&](int i) { return boxes[static_cast<size_t>(i)].xmin + boxes[static_cast<size_t>(i)].xmax; };
    auto cy = [&](int i) { return boxes[static_cast<size_t>(i)].ymin + boxes[static_cast<size_t>(i)].ymax; };
    // Ties go by index, so that the tree is the same on every machine.
    std::sort(ids_.begin(), ids_.end(), [&](int a, int b) { return cx(a) < cx(b) || (cx(a) == cx(b) && a < b); });
    const size_t leaves = (n + kFan - 1) / kFan;
    const size_t slice = kFan * static_cast<size_t>(std::ceil(std::sqrt(static_cast<double>(leaves))));
    for (size_t s = 0; s < n; s += slice)
      std::sort(ids_.begin() + static_cast<long>(s), ids_.begin() + static_cast<long>(std::min(n, s + slice)),
                [&](int a, int b) { return cy(a) < cy(b) || (cy(a) == cy(b) && a < b); });
    std::vector<Box> level(n);
    for (size_t k = 0; k < n; ++k) level[k] = boxes[static_cast<size_t>(ids_[k])];
    levels_.push_back(level);
    while (levels_.back().size() > 1) {
      const std::vector<Box>& below = levels_.back();
      std::vector<Box> up((below.size() + kFan - 1) / kFan);
      for (size_t k = 0; k < below.size(); ++k) {
        Box& u = up[k / kFan];
        u.add(below[k].xmin, below[k].ymin);
        u.add(below[k].xmax, below[k].ymax);
      }
      levels_.push_back(std::move(up));
    }
  }

  // Calls f(id) for every box that meets b (edges touching count), until f
  // answers true; answers whether it stopped so.
  template <class F>
  bool each(const Box& b, F f) const {
    if (levels_.empty()) return false;
    return visit(levels_.size() - 1, 0, b, f);
  }

 private:
  static constexpr size_t kFan = 8;

  static bool meets(const Box& a, const Box& b) {
    return !(a.xmin > b.xmax || b.xmin > a.xmax || a.ymin > b.ymax || b.ymin > a.ymax);
  }

  template <class F>
  bool visit(size_t lv, size_t node, const Box& b, F& f) const {
    const std::vector<Box>& here = levels_[lv];
    const size_t end = std::min(here.size(), (node + 1) * kFan);
    for (size_t k = node * kFan; k < end; ++k) {
      if (!meets(here[k], b)) continue;
      if (lv == 0) {
        if (f(ids_[k])) return true;
      } else if (visit(lv - 1, k, b, f)) {
        return true;
      }
    }
    return false;
  }

  std::vector<int> ids_;                // boxes in leaf order
  std::vector<std::vector<Box>> levels_;  // levels_[0]: the boxes; the last: the root
};

}  // namespace pk

namespace pk {

// Boxes added one by one between questions: a few packed trees of doubling
// sizes (adding costs log² n over all, a question log² n plus what it finds)
// and a short list of the latest boxes.
class GrowingBoxTree {
 public:
  void add(const Box& b, int id) {
    recent_.push_back({b, id});
    if (recent_.size() < kRecent) return;
    // The latest boxes and every tree not larger than them become one tree.
    std::vector<Item> items = std::move(recent_);
    recent_.clear();
    while (!trees_.empty() && trees_.back().items.size() <= items.size()) {
      items.insert(items.end(), trees_.back().items.begin(), trees_.back().items.end());
      trees_.pop_back();
    }
    Tree t;
    t.items = std::move(items);
    std::vector<Box> boxes;
    boxes.reserve(t.items.size());
    for (const Item& it : t.items) boxes.push_back(it.box);
    t.tree.build(boxes);
    trees_.push_back(std::move(t));
  }

  // Calls f(id) for every box that meets b until f answers true; answers
  // whether it stopped so.
  template <class F>
  bool each(const Box& b, F f) const {
    for (const Tree& t : trees_)
      if (t.tree.each(b, [&](int k) { return f(t.items[static_cast<size_t>(k)].id); })) return true;
    for (const Item& it : recent_)
      if (!(it.box.xmin > b.xmax || b.xmin > it.box.xmax || it.box.ymin > b.ymax || b.ymin > it.box.ymax) && f(it.id))
        return true;
    return false;
  }

 private:
  static constexpr size_t kRecent = 32;
  struct Item {
    Box box;
    int id;
  };
  struct Tree {
    std::vector<Item> items;
    BoxTree tree;
  };
  std::vector<Tree> trees_;  // larger ones first
  std::vector<Item> recent_;
};

}  // namespace pk
