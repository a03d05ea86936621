// An index of the end points of the items that walks along connected items
// may take next: the live lines, arcs that are no full circles and polylines.
// A grid of cells three times the capture distance finds the ends near a
// point in at most four cells without a scan of every item, so that a walk
// through a chain of n items costs about n steps.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace cv {

class EndIndex {
 public:
  // Indexes the items of the current geometry as they are now; ends that
  // are not finite numbers are left out, as no point lies within the capture
  // of them.
  explicit EndIndex(float capture);
  // Gives its arrays back as the room of the next index.
  ~EndIndex();
  EndIndex(const EndIndex&) = delete;
  EndIndex& operator=(const EndIndex&) = delete;

  // The item that comes next at (x, y): among the items not taken, the one
  // whose end, or else start, lies nearest and closer than the capture; an
  // end before a start at the same distance, the earlier item before a later
  // one. Answers the item (-1 none) and whether it is met at its end.
  int next(float x, float y, bool* at_end) const;
  // The item is no longer a candidate.
  void take(int item);
  int count() const { return int(taken_.size()); }

 private:
  struct End {
    float x, y;
    int item;
    bool is_end;
  };
  // A cell of the grid in an open-addressed table (linear probing, at most
  // two thirds full): its key, a hash of the cell number, and its ends
  // ends_[first] .. ends_[first + count - 1]; count 0 marks an empty slot.
  // Cells whose keys collide share a slot, which only adds candidates.
  struct Slot {
    uint64_t key;
    uint32_t first, count;
  };
  struct Found {
    End end;
    uint32_t slot;
  };
  // The arrays of the last index, kept for the next: a walk over a large
  // drawing then works in memory already in use instead of taking fresh
  // pages from the system on every call (whether it does depends on what
  // the allocator has seen before, which made the same walk slower after
  // other large work).
  struct Room {
    std::vector<Slot> slots;
    std::vector<End> ends;
    std::vector<char> taken;
    std::vector<Found> found;
    std::vector<uint32_t> order;
  };
  static Room& room();

  int64_t cell_of(double v) const;
  uint64_t key_of(int64_t cx, int64_t cy) const;
  size_t home_of(int64_t cx, int64_t cy) const;
  const Slot* find(int64_t cx, int64_t cy) const;

  double capture_;
  double per_cell_;  // cells per unit of length (1 / side)
  size_t mask_ = 0;
  std::vector<Slot> slots_;
  std::vector<End> ends_;  // grouped by cell, cells in the order of their first end
  std::vector<char> taken_;
};

}  // namespace cv
