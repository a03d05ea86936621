// A tree of boxes for questions of the kind "which boxes meet this one", for
// the elements of a chain. The boxes are kept in the order they come (along
// the chain, so that neighbours lie near each other): every level above holds
// the box around kFan neighbouring boxes of the level below. Adding a box
// costs log n, a question log n plus what it finds; no sorting is needed.
#pragma once
#include <algorithm>
#include <vector>

#include "planekit_internal.h"

namespace pk {

class BoxTree {
 public:
  BoxTree() = default;
  // The boxes as ids 0, 1, 2 ...
  explicit BoxTree(const std::vector<Box>& boxes) {
    levels_.reserve(8);
    levels_.emplace_back();
    levels_[0].reserve(boxes.size());
    ids_.reserve(boxes.size());
    for (size_t i = 0; i < boxes.size(); ++i) {
      levels_[0].push_back(boxes[i]);
      ids_.push_back(static_cast<int>(i));
    }
    for (size_t lv = 0; levels_[lv].size() > 1; ++lv) {
      std::vector<Box> up((levels_[lv].size() + kFan - 1) / kFan);
      for (size_t k = 0; k < levels_[lv].size(); ++k) grow(up[k / kFan], levels_[lv][k]);
      levels_.push_back(std::move(up));
    }
  }

  void add(const Box& b, int id) {
    if (levels_.empty()) levels_.emplace_back();
    size_t k = levels_[0].size();
    levels_[0].push_back(b);
    ids_.push_back(id);
    for (size_t lv = 1; lv < levels_.size(); ++lv) {
      k /= kFan;
      if (levels_[lv].size() <= k) levels_[lv].emplace_back();
      grow(levels_[lv][k], b);
    }
    while (levels_.back().size() > 1) {  // a new root above the old one
      const std::vector<Box>& top = levels_.back();
      std::vector<Box> up((top.size() + kFan - 1) / kFan);
      for (size_t j = 0; j < top.size(); ++j) grow(up[j / kFan], top[j]);
      levels_.push_back(std::move(up));
    }
  }

  // Calls f(id) for every box that meets b (edges touching count), until f
  // answers true; answers whether it stopped so. Only boxes from the
  // after-th one added on are looked at.
  template <class F>
  bool each(const Box& b, F f, size_t after = 0) const {
    if (levels_.empty() || levels_[0].empty() || after >= levels_[0].size()) return false;
    size_t span = 1;  // boxes of level 0 under one entry of the root level
    for (size_t lv = 1; lv < levels_.size(); ++lv) span *= kFan;
    return visit(levels_.size() - 1, 0, span, b, f, after);
  }

  // Calls f(a, b) for every two boxes a < b (as added, ids as built from a
  // list) where b meets a widened by m: the pairs that each box asking for
  // those after it (each(around(a, m), f, a + 1)) would find, in one walk of
  // the tree against itself.
  template <class F>
  void pairs(double m, F f) const {
    if (levels_.empty() || levels_[0].size() < 2) return;
    pair_visit(levels_.size() - 1, 0, 0, m, f);
  }

 private:
  static constexpr size_t kFan = 8;

  static Box widened(const Box& b, double m) { return {b.xmin - m, b.ymin - m, b.xmax + m, b.ymax + m}; }

  // Entries i <= j of level lv: their children (or, at level 0, the boxes).
  template <class F>
  void pair_visit(size_t lv, size_t i, size_t j, double m, F& f) const {
    if (lv == 0) {
      f(ids_[i], ids_[j]);
      return;
    }
    const std::vector<Box>& below = levels_[lv - 1];
    const size_t ie = std::min(below.size(), (i + 1) * kFan), je = std::min(below.size(), (j + 1) * kFan);
    for (size_t ci = i * kFan; ci < ie; ++ci) {
      const Box wi = widened(below[ci], m);
      for (size_t cj = i == j ? ci : j * kFan; cj < je; ++cj) {
        if (lv == 1 && cj == ci) continue;  // a box with itself
        if (meets(wi, below[cj])) pair_visit(lv - 1, ci, cj, m, f);
      }
    }
  }

  static void grow(Box& u, const Box& b) {
    u.add(b.xmin, b.ymin);
    u.add(b.xmax, b.ymax);
  }
  static bool meets(const Box& a, const Box& b) {
    return !(a.xmin > b.xmax || b.xmin > a.xmax || a.ymin > b.ymax || b.ymin > a.ymax);
  }

  // Entries of level lv under entry `node` of the level above; each holds
  // `span` boxes of level 0, and those wholly before `after` are passed by.
  template <class F>
  bool visit(size_t lv, size_t node, size_t span, const Box& b, F& f, size_t after) const {
    const std::vector<Box>& here = levels_[lv];
    const size_t end = std::min(here.size(), (node + 1) * kFan);
    for (size_t k = std::max(node * kFan, after / span); k < end; ++k) {
      if (!meets(here[k], b)) continue;
      if (lv == 0) {
        if (f(ids_[k])) return true;
      } else if (visit(lv - 1, k, span / kFan, b, f, after)) {
        return true;
      }
    }
    return false;
  }

  std::vector<int> ids_;                  // the ids of the boxes of level 0
  std::vector<std::vector<Box>> levels_;  // levels_[0]: the boxes; the last: the root
};

}  // namespace pk
