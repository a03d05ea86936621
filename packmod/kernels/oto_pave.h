// Pave strategies of the automatic nesting: how a unique part with many
// waiting copies is laid as a matrix in the current strip. The unit paved is
// one copy in any orientation its grain allows, or a pair (the part and its
// half-turned copy dropped onto it, optionally straightened), or a round
// part packed as circles. Candidates are compared by strip length per copy;
// the best is laid copy by copy through the placement check. The rest pave
// (oto_pave_rest) lays waiting copies into the free rectangles the paves of
// the run left above and beside them, in whatever pose holds most: before
// a part's main pave and after it.
//
// The geometry here is headless (outlines in doubles); only
// oto_pave_part, oto_pave_lay and oto_circle_pack touch the order.
#pragma once
#include <vector>

#include "pave_kernel.h"

namespace packmod {

// One copy of a unit: its pose (angle in degrees, mirror) and insertion
// point relative to the unit's reference point.
struct PaveMember {
  double angle = 0;
  int mirror = 0;
  double dx = 0, dy = 0;
};

// A unit paved as one: its members and, about the reference point, their
// contours, their drive outlines (grown by the part distance) and the drive
// box.
struct PaveUnit {
  std::vector<PaveMember> members;
  pave::Shape contour, drive;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  void update_box();
  // Pitches of priority 1 and 2 (PAVHIT), measured once per unit: a unit
  // is tried in many frames.
  const pave::PaveHit& pitches(int priority) const;
  // Row pitch of staggered rows for a shear, measured once per shear.
  double stagger_pitch(double pa, double shear) const;

 private:
  mutable bool hit_done_[2] = {false, false};
  mutable pave::PaveHit hit_[2];
  mutable std::vector<std::pair<double, double>> stagger_;  // shear, row pitch
};

// The part's outline placed at a pose: y negated when mirrored, then turned
// by the angle (degrees) about the reference point.
pave::Shape pave_posed(const pave::Shape& s, double angle_deg, int mirror);
// A single copy at a pose, from the part's contour and drive outline at 0.
PaveUnit pave_single(const pave::Shape& contour, const pave::Shape& drive, double angle_deg, int mirror);
// The whole unit turned by angle_deg about its reference point.
PaveUnit pave_turned(const PaveUnit& u, double angle_deg);

// Pair search: the partner is the seed's pose turned by half a turn,
// dropped from above onto the seed for sampled offsets (coarse, then
// refined to 0.1). Gives up to two pairs: the smallest box area and the
// lowest reach; empty when the partner never rests on anything sensible.
std::vector<PaveUnit> oto_pair_search(const pave::Shape& contour, const pave::Shape& drive, double angle_deg,
                                      int mirror, double distance);
// The unit mirrored about the x axis through its reference point (every
// member's mirror flag flipped and angle negated).
PaveUnit pave_mirrored(const PaveUnit& u);
// Mirror pair: the mirrored pair dropped onto the pair the same way; the
// four copies pave as one unit (a row of pairs and a row of mirrored pairs).
std::vector<PaveUnit> oto_mirror_pair(const PaveUnit& pair, double distance);

// Seed pose of a part: from its centroid's offset against its box centre
// (the pose table), limited by the grain code. Answers 1 when the part
// does not fit the frame either way; narrow: the quarter-turned seed would
// not fit the frame height; sparse: the copies cover less than 0.68 of the
// frame.
int oto_seed_part(const pave::Shape& contour, int grain, double frame_w, double frame_h, int copies,
                  double distance, double* angle, int* mirror, int* narrow, int* sparse);
// Quarter turn of the seed (direction -1: -90 degrees, +1: +90) when the
// grain allows it and the turned seed box fits the frame; the direction
// flips. Answers 0 when turned, 1 when not.
int oto_turn_seed(int grain, double box_w, double box_h, double frame_w, double frame_h, double distance,
                  double* angle, int* direction);

// Pair against singles (scores: strip length per copy, lower is better):
// pairs are worth a little more; at 1.02 x the single score the pair
// stands, at 1.03 x the singles win.
bool oto_pair_wins(double pair_score, double single_score);

// Tilt of the pair's outline (radians): the turn that brings the smallest
// enclosing rectangle of its hull onto the axes.
double oto_tilt_pair(const PaveUnit& u);

// The strip a pave is laid in and the strip limit L the score counts from.
struct PaveFrame {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double L = 0;
  double aspect = 0;  // 0.5 * frame height / frame width
};
// A measured (trial) pave of a unit: pitches, matrix, what it reaches.
struct PaveTrial {
  bool ok = false;
  double pa = 0, pc = 0;   // pitches along x and across y
  double rx = 0, ry = 0;   // reference point of the first unit
  int cols = 0, rows = 0;  // matrix used
  int copies = 0;          // copies it would lay
  double end = 0, top = 0;
  double score = 10000;    // strip length per copy, lower is better
  double shear = 0;        // staggered rows: x shift of each row (modulo pa)
  std::vector<pave::Pt> at;  // staggered rows: the unit positions, in order
};
// Pitches from PAVHIT (priority 1 or 2), the first unit at the frame's lower
// left, the matrix limited to `wanted` copies (column by column).
PaveTrial oto_pave_matrix(const PaveUnit& u, int priority, const PaveFrame& f, int wanted);
// Row pitch of staggered rows: each row shifted by `shear` along x against
// the one below, copies `pa` apart in a row; the rows clear every copy of
// the neighbouring row. 0 when the copies never meet.
double oto_stagger_pitch(const PaveUnit& u, double pa, double shear);
// A staggered pave: row k shifted by k * shear (modulo pa); the positions
// taken column by column up to `wanted` copies.
PaveTrial oto_pave_staggered(const PaveUnit& u, double pa, double shear, const PaveFrame& f, int wanted);

// Round test: true when the outer contour covers more than 0.94 of the
// circle through its farthest point from the reference point, or from the
// middle of its box (*r the radius, (*cx, *cy) the centre used).
bool oto_round_test(const pave::Shape& contour, double* r, double* cx, double* cy);
// Circle centres of pitch P in a w x h box (centres P/2 from the edges):
// the square grid and the staggered rows and columns; of those that hold
// `wanted`, the one that ends leftmost, else the one that holds most.
// Centres come column by column, at most `wanted` of them.
std::vector<pave::Pt> oto_circle_layout(double w, double h, double P, int wanted, bool* hex);

// A pave of no more than this many columns less one, whole columns counted
// (0: any pave), is not laid; its copies are left to the fill (pockets
// still take copies).
int& oto_pave_min_columns();

}  // namespace packmod

extern "C" {
// Paves unique part u (from 0) from the strip start; *E is raised to the
// strip end reached. Answers 0 when copies were laid, 1 when nothing could
// be paved. *key: a key the operator pressed between copies (27 a stop).
int oto_pave_part(int u, int mode, float L, float* E, int* rows, float* pitch, int* key);
// Forgets the free space above earlier paves (at the start of every run).
void oto_pave_reset(void);
// Forgets the candidate units kept for the parts paved (at the start and
// end of an automatic nesting; the runs it compares share them).
void oto_pave_forget(void);
// The rest pave into one free rectangle of the plate: it becomes a pocket of
// the run, and the waiting copies of unique part u (from 0) are paved into
// the pockets (oto_pave_rest). Answers the copies laid.
int oto_pave_pocket(int u, float x0, float y0, float x1, float y1, int* key);
}
