// The steel of the order's plate when it is no plain rectangle: a remnant's
// outline and its holes. The nesting's own frame cannot say: automatic
// nesting works in a strip frame that is the plate's box, so the plate's
// outline is read here and a part is held the plate margin less the part
// distance (offplt - offdrv, what the frame is shrunk by) from its edges.
//
// A remnant reaches the order as one outline with each hole joined to it by
// a cut of no width (there and back along the same line). The split here
// gives those rings back: wherever the outline returns to a point it passed
// before, the loop in between is a ring of its own; rings without area (the
// joining cuts) are dropped. The ring of largest area is the outline, the
// others are holes.
//
// The edges of all rings sit in a grid of buckets over the frame's box, so
// that a point, an edge or a whole outline is tested against the few edges
// near it: a placement test costs about the outline's own size, whatever the
// number of holes.
#pragma once
#include <vector>

#include "vexo_types.h"

namespace packmod {

class FrameSteel {
 public:
  // Builds from the plate outline's points (arcs already broken into points).
  void build(const RealPoint* p, int n);
  // True when the frame is a plain rectangle (or too small to tell): the
  // tests below are then not needed, the box says it all.
  bool plain() const { return plain_; }
  // Inside the steel (inside the outline, outside every hole; a point on an
  // edge counts as inside).
  bool point_in(float x, float y) const;
  // Whether the closed outline d lies on the steel: every vertex on it, no
  // edge crossing a frame edge or nearer to one than margin, and no hole
  // inside the outline.
  bool outline_in(const RealPoint* d, int n, float margin) const;
  // Rows of cells of size s from (x0, y0): for the cell row whose centre is
  // at y, the x values where the steel begins and ends, in pairs, sorted.
  void spans_at(float y, std::vector<float>* out) const;
  int rings() const { return int(rings_.size()); }

 private:
  struct Edge {
    float x0, y0, x1, y1;
  };
  std::vector<std::vector<RealPoint>> rings_;
  std::vector<Edge> edges_;
  std::vector<RealPoint> points_;  // the frame as built, to see it again
  float bx0_ = 0, by0_ = 0, bx1_ = 0, by1_ = 0, cw_ = 1, ch_ = 1;
  int gx_ = 1, gy_ = 1;
  std::vector<std::vector<int>> cells_;  // edges by grid cell
  std::vector<std::vector<int>> rows_;   // edges by grid row (their y span)
  bool plain_ = true;
  friend const FrameSteel& frame_steel();
// Whether the driven part's outline (ord_getdrv, at its pose now) lies on
// the steel, steel_margin() from its edges; always true on a plain
// rectangle (the nesting frame holds it there).
bool drive_on_steel();
};

// The steel of the current order's plate outline, rebuilt when the outline
// changed since the last call.
const FrameSteel& frame_steel();
// The distance a drive outline keeps from the steel's edges: the plate
// margin less the part distance, at least 0.
float steel_margin();
// Whether the driven part's outline (ord_getdrv, at its pose now) lies on
// the steel, steel_margin() from its edges; always true on a plain
// rectangle (the nesting frame holds it there).
bool drive_on_steel();

}  // namespace packmod
