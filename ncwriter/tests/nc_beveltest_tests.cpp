// The program of a bevel test run: one test piece per test angle on the
// test plate, its long sides tilted, through the shipped G-code post and
// the interpreter; pieces that do not fit, or none, are refused with the
// reason.
#include <gtest/gtest.h>

#include <cmath>

#include "nc_test_util.h"

using namespace nctest;

namespace {

std::vector<nc::TestPiece> pieces(double widen = 0) {
  std::vector<nc::TestPiece> v;
  for (int a = -45; a <= 45; a += 5) v.push_back({double(a), double(a), 1500, widen});
  return v;
}

}  // namespace

TEST(NcBevelTestRun, EveryPieceIsCutWithItsTiltOnItsLongSides) {
  nc::Program p;
  ASSERT_EQ(nc::bevel_test_program(pieces(), 101.6, 10, 1000, 500, &p), 0);
  const double w = 101.6, L = 60;
  const double per_piece = 15 + 2 * w + 2 * L;
  if (!have_rs274()) {
    if (in_ci()) FAIL() << "rs274 (package linuxcnc-uspace) is missing";
    GTEST_SKIP() << "rs274 not installed";
  }
  const std::string text = nc::emit(p, shipped("GCODE"), u"BEV_TEST1");
  const std::string path = vxtest::workspace() + "/bev_test1.ngc";
  vxtest::write_bytes(path, text);
  Rs274 r = run_rs274(path);
  ASSERT_TRUE(r.ok) << r.output << "\n" << text;
  EXPECT_EQ(r.tot.starts, 19);
  EXPECT_NEAR(r.tot.cut, 19 * per_piece, 0.01);
  // Each piece: lead-in, bottom half, right side tilted, top, left side
  // tilted, bottom half, lead-out; the tilted sides 60 long, with the
  // piece's angle, every other move upright; all within the plate.
  std::vector<FeedMove> moves;
  for (const FeedMove& f : r.feeds)
    if (f.length > 1e-6) moves.push_back(f);
  ASSERT_EQ(moves.size(), 19u * 7) << text;
  for (size_t i = 0; i < moves.size(); ++i) {
    const int piece = int(i / 7), k = int(i % 7);
    const double angle = -45 + 5 * piece;
    SCOPED_TRACE(testing::Message() << "piece " << piece << " move " << k);
    EXPECT_NEAR(moves[i].tilt, k == 2 || k == 4 ? angle : 0, 1e-3);
    if (k == 2 || k == 4) EXPECT_NEAR(moves[i].length, L, 1e-3);
    EXPECT_TRUE(moves[i].x > 0 && moves[i].x < 1000 && moves[i].y > 0 && moves[i].y < 500);
  }
}

TEST(NcBevelTestRun, PiecesThatDoNotFitOrNoneAreRefused) {
  nc::Program p;
  EXPECT_EQ(nc::bevel_test_program({}, 101.6, 10, 1000, 500, &p), nc::kTestNoPieces);
  EXPECT_TRUE(p.moves.empty());
  // 100 mm plate: the 45 degree tilt reaches 100 mm beyond the top's cut.
  EXPECT_EQ(nc::bevel_test_program(pieces(), 101.6, 100, 1000, 500, &p), nc::kTestDoesNotFit);
  EXPECT_EQ(nc::bevel_test_program(pieces(), 101.6, 10, 100, 500, &p), nc::kTestDoesNotFit);
  // A tilt out of range or a damaged value is no piece.
  EXPECT_EQ(nc::bevel_test_program({{0, 95, 0, 0}}, 101.6, 10, 1000, 500, &p), nc::kTestNoPieces);
  EXPECT_EQ(nc::bevel_test_program({{0, NAN, 0, 0}}, 101.6, 10, 1000, 500, &p), nc::kTestNoPieces);
  // Widened pieces are wider by twice the widening.
  ASSERT_EQ(nc::bevel_test_program({{10, 10, 0, 0.8}}, 101.6, 10, 1000, 500, &p), 0);
  double minx = 1e9, maxx = -1e9;
  for (const nc::Move& m : p.moves)
    if (m.op == nc::Op::Line) minx = std::min(minx, m.x), maxx = std::max(maxx, m.x);
  EXPECT_NEAR(maxx - minx, 101.6 + 1.6, 1e-6);
}
