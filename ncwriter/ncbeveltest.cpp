// The program of a bevel test run: one test piece per test angle, laid in
// rows on the test plate, its two long sides cut tilted.
#include <cmath>

#include "ncwriter.h"

namespace nc {

namespace {

// A test piece's length along its tilted sides (mm): room for the
// measurements along the sides, the short sides stay upright.
constexpr double kLength = 60;
constexpr double kMargin = 20;  // from the plate's edge
constexpr double kGap = 30;     // between the pieces' bottoms
constexpr double kLead = 10;    // lead-in and lead-out below the piece

// One move of the program: a cut (Op::Line) or the tilt's start or end.
void move(Program& p, Op op, double x, double y, double tilt = 0, double head = 0) {
  Move m;
  m.op = op;
  m.x = x;
  m.y = y;
  m.tilt = tilt;
  m.head = head;
  p.moves.push_back(m);
}
void line(Program& p, double x, double y, double tilt = 0, double head = 0) { move(p, Op::Line, x, y, tilt, head); }

}  // namespace

int bevel_test_program(const std::vector<TestPiece>& pieces, double width, double thickness, double plate_w,
                       double plate_h, Program* out) {
  if (!out) return -1;
  *out = Program{};
  if (pieces.empty() || !(width > 0) || !std::isfinite(width)) return kTestNoPieces;
  // A tilt of up to 89 degrees reaches tan(89) * t beyond the top's cut at
  // the bottom; the pieces stand that far apart, plus the gap.
  double reach = 0, widest = 0;
  for (const TestPiece& c : pieces) {
    if (!std::isfinite(c.tilt) || std::fabs(c.tilt) > 89 || !std::isfinite(c.widen) || !std::isfinite(c.feed) ||
        std::fabs(c.widen) > width / 4)
      return kTestNoPieces;
    reach = std::max(reach, std::tan(std::fabs(c.tilt) * 0.017453292519943295) * std::max(thickness, 0.0));
    widest = std::max(widest, width + 2 * c.widen);
  }
  const double pitch_x = widest + 2 * reach + kGap, pitch_y = kLength + 2 * kLead + kGap;
  const int per_row = int((plate_w - 2 * kMargin + kGap) / pitch_x);
  if (per_row < 1) return kTestDoesNotFit;
  const int rows = (int(pieces.size()) + per_row - 1) / per_row;
  if (2 * kMargin + rows * pitch_y - kGap > plate_h) return kTestDoesNotFit;

  Program& p = *out;
  p.start_x = 0;
  p.start_y = 0;
  p.moves.push_back(Move{Op::Start});
  for (size_t i = 0; i < pieces.size(); ++i) {
    const TestPiece& c = pieces[i];
    const int col = int(i) % per_row, row = int(i) / per_row;
    const double w = width + 2 * c.widen;
    const double x0 = kMargin + reach + col * pitch_x + (widest - w) / 2;
    const double y0 = kMargin + kLead + row * pitch_y;
    const double mid = x0 + w / 2;
    // Pierced below the piece's bottom side, cut counter-clockwise: the
    // right side up and the left side down, both tilted alike.
    Move contour;
    contour.op = Op::Contour;
    contour.n = int(i) + 1;
    p.moves.push_back(contour);
    Move r;
    r.op = Op::Rapid;
    r.x = mid;
    r.y = y0 - kLead;
    p.moves.push_back(r);
    Move pierce;
    pierce.op = Op::Pierce;
    pierce.x = mid;
    pierce.y = y0 - kLead;
    p.moves.push_back(pierce);
    if (c.feed > 0) {
      Move f;
      f.op = Op::Feed;
      f.v = c.feed;
      p.moves.push_back(f);
    }
    line(p, mid, y0);
    line(p, x0 + w, y0);
    const bool tilted = std::fabs(c.tilt) >= 0.01;
    if (tilted) move(p, Op::BevelOn, x0 + w, y0, c.tilt, 90);
    line(p, x0 + w, y0 + kLength, tilted ? c.tilt : 0, 90);
    if (tilted) move(p, Op::BevelOff, x0 + w, y0 + kLength, 0, 90);
    line(p, x0, y0 + kLength);
    if (tilted) move(p, Op::BevelOn, x0, y0 + kLength, c.tilt, 270);
    line(p, x0, y0, tilted ? c.tilt : 0, 270);
    if (tilted) move(p, Op::BevelOff, x0, y0, 0, 270);
    line(p, mid, y0);
    line(p, mid, y0 - kLead / 2);
    p.moves.push_back(Move{Op::TorchOff});
  }
  p.moves.push_back(Move{Op::End});
  return 0;
}

}  // namespace nc
