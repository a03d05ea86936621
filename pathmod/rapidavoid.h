// Rapid moves that go around the contours already cut: a part or a slug cut
// free can tip up and catch the torch, so a rapid move from the torch to the
// next start point is routed around the clearance outline ("hop outline") of
// every cut contour in its way, by the corners of the contour's box or along
// its hop outline. The cut contours sit in a hash grid of their hop outlines'
// segments, so one search looks only at what lies along the move.
#pragma once
#include <memory>
#include <vector>

#include "vexo_types.h"

namespace pathmod {

class RapidAvoider {
 public:
  // offset: clearance of rapid moves from cut contours; cell: the index's
  // cell size (about a part's size).
  RapidAvoider(float offset, double cell);
  ~RapidAvoider();
  RapidAvoider(const RapidAvoider&) = delete;
  RapidAvoider& operator=(const RapidAvoider&) = delete;

  float offset() const;
  // A contour cut: its closed outline (placed), inner true for a hole. Its
  // hop outline is the outline grown (outer) or shrunk (hole) by the offset;
  // where that cannot be made an outer contour takes its box grown by the
  // offset and a hole its own outline.
  void add(const std::vector<RealPoint>& outline, bool inner);
  int count() const;

  // The first cut contour the move a -> b meets (its hop outline, meetings
  // nearer than 0.2 to a ignored): its number, the meeting in *hit; -1 when
  // the move is free. The torch's own position and the target may lie in a
  // cut contour's clearance (the contour itself is then the obstacle) or in
  // a cut hole (which it can only leave, so it is no obstacle): ends marks
  // which of a (1) and b (2) are such points.
  int first_obstacle(RealPoint a, RealPoint b, RealPoint* hit, int ends = 3) const;

  // The way from the torch c to the start s: the rapid moves to write before
  // the contour's own rapid move (none when c -> s is free). Answers 0, or 1
  // when no way was found or straight moves only are asked for (the move
  // stays straight and the caller marks it).
  int n_find_path(RealPoint c, RealPoint s, bool straight_only, std::vector<RealPoint>* moves) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// The rapid moves of the cutting list from record `from` on: every move of
// the torch between the list's elements (via points, and the move to each
// section's first point), from the position before record `from`.
struct RapidMove {
  RealPoint a, b;
  int before = 0;  // record the move leads to
};
std::vector<RapidMove> list_rapid_moves(int from);
double rapid_length(const std::vector<RapidMove>& moves);

// Independent check: rapid moves of the list from `from` on that cross the
// outline of a contour cut before them (contour sections of placements,
// little holes left out). A move that starts or ends inside a contour may
// cross it once to get out or in.
int count_rapid_crossings(int from);

}  // namespace pathmod
