/*
 * Tests a contour offset library through its by-address entry points: TRYOFF grows a closed
 * contour, TRYIFF shrinks one, and OFFSET shifts an open or closed chain to one side. Contours
 * travel as flat lists of x,y pairs; thin wrappers split them into arrays, make the call, and pack
 * error code and points into one record. The TRYOFF and TRYIFF wrappers also set the library's
 * shared tolerance code, which picks round or sharp corners, and put the old one back. Expected
 * values come first from plain geometry, then from a table of pinned results over generated
 * shapes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pk_test_util.h"

using pkt::arc_to;
using pkt::kPi;

namespace {

// An arc takes three pairs before its end point: the marker, then radius and direction, then the
// centre. So -1,0, FLARC,0, 1,1, 0,0, 0,-1 runs from (-1,0) counter-clockwise around the origin to
// (0,-1). The err of -1 marks a result that no call has filled in.
struct Result {
  int err = -1;
  std::vector<float> pts;  // pairs
  // Counts pairs, not corners: each arc adds three to it. A square grown with round corners has 9
  // real points and 4 arcs, so n() is 9 + 12 = 21.
  int n() const { return int(pts.size() / 2); }
  double area() const { return geo_clock(pkt::rp(pts), n()); }
  double len() const { return geo_lenst_p(pts.data(), n()); }
  // A marker is told from a coordinate by its size alone, so any first value of a pair above 1e24
  // counts as an arc. Test coordinates must stay far below that.
  int arcs() const {
    int k = 0;
    for (int i = 0; i < n(); ++i) k += pts[2 * i] > 1e24f;
    return k;
  }
};

// The count on comes back from the library and must not exceed the size of ox and oy. A count of
// 0, which the failing cases expect, leaves pts empty.
Result to_result(int err, const std::vector<float>& ox, const std::vector<float>& oy, int on) {
  Result r;
  r.err = err;
  for (int i = 0; i < on; ++i) r.pts.insert(r.pts.end(), {ox[i], oy[i]});
  return r;
}

// TRYOFF (grow) or TRYIFF (shrink) with the tolerance code in force.
Result tryoff(bool grow, const std::vector<float>& pairs, float d, int code = 2, int cap = 1000) {
  // The entry points take each argument by address, so the counts need variables of their own. The
  // variable on works both ways: it goes in as the room for the result and comes back as the
  // number of pairs written. A cap above the 1000 elements of the buffers would let the call write
  // past them.
  pkt::XY a(pairs);
  int n = a.n(), on = cap, err = -1;
  std::vector<float> ox(1000), oy(1000);
  int old;
  // The tolerance code outlives the call, so the old one is read first and restored afterwards;
  // otherwise the corner style of one case would leak into later ones. Code 1 gives round corners,
  // code 2 sharp ones.
  GET_KODTOL(&old);
  SET_KODTOL(&code);
  (grow ? TRYOFF : TRYIFF)(&d, a.x.data(), a.y.data(), &n, ox.data(), oy.data(), &on, &err);
  SET_KODTOL(&old);
  return to_result(err, ox, oy, on);
}

// OFFSET gets its corner style as an argument, 0 for sharp and 1 for round, so the tolerance code
// is left alone here. Side 1 lies to the right of the direction of travel and side -1 to the left;
// a negative d swaps them.
Result offset(const std::vector<float>& pairs, int closed, int corner, int side, float d) {
  pkt::XY a(pairs);
  int n = a.n(), on = 1000, err = -1;
  std::vector<float> ox(1000), oy(1000);
  OFFSET(a.x.data(), a.y.data(), &n, &closed, &corner, &side, &d, ox.data(), oy.data(), &on, &err);
  return to_result(err, ox, oy, on);
}

// The list is taken by value because geo_flipo turns it round in place; the caller's contour keeps
// its direction. A closed contour still starts at the same vertex afterwards.
std::vector<float> reversed(std::vector<float> v) {
  geo_flipo(v.data(), int(v.size() / 2));
  return v;
}

// The size check comes first so that the loop cannot index past r.pts. A failed ASSERT leaves this
// helper only, and the calling test goes on. Arc markers are compared like other values and have
// to match exactly, since floats of that size lie much further apart than 1e-4.
void expect_pts(const Result& r, const std::vector<float>& want, const char* name) {
  ASSERT_EQ(r.pts.size(), want.size()) << name;
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(r.pts[i], want[i], 1e-4) << name << " value " << i;
}

}  // namespace

TEST(Offsets, ClosedContoursGrowAndShrink) {
  // L: 20 wide, 20 high, arms 10 wide; its reflex corner at (10,10).
  const std::vector<float> ell = {0, 0, 20, 0, 20, 10, 10, 10, 10, 20, 0, 20, 0, 0};
  std::vector<float> quarters = {10, 0};  // a circle of radius 10 as four quarter arcs
  arc_to(quarters, 10, 1, 0, 0, 0, 10);
  arc_to(quarters, 10, 1, 0, 0, -10, 0);
  arc_to(quarters, 10, 1, 0, 0, 0, -10);
  arc_to(quarters, 10, 1, 0, 0, 10, 0);
  // A full circle is one arc whose end is its start, written with direction 0 here, while the
  // quarter arcs use 1 for counter-clockwise.
  std::vector<float> circle = {10, 0};
  arc_to(circle, 10, 0, 0, 0, 10, 0);
  struct Case {
    const char* name;
    bool grow;
    std::vector<float> in;
    float d;
    int code;
    double area;  // signed
    int arcs;
  };
  // Areas follow from area, perimeter and corners. The L has area 300, perimeter 80, five outer
  // corners and one reflex one: growing by 1 gives 300 + 80 + 5 - 1 = 384, shrinking 300 - 80 + 4
  // = 224. A rounded reflex corner keeps another 1 - pi/4. Square corners rounded at distance 1
  // add a whole circle, pi, instead of 4.
  const Case cases[] = {
      {"square grows, sharp", true, pkt::square(0, 0, 10), 1, 2, 144, 0},
      {"square shrinks", false, pkt::square(0, 0, 10), 1, 2, 64, 0},
      {"clockwise square grows and stays clockwise", true, reversed(pkt::square(0, 0, 10)), 1, 2, -144, 0},
      {"clockwise square shrinks", false, reversed(pkt::square(0, 0, 10)), 1, 2, -64, 0},
      {"square grows, round corners", true, pkt::square(0, 0, 10), 1, 1, 140 + kPi, 4},
      {"square shrinks to almost nothing", false, pkt::square(0, 0, 10), 4.9f, 2, 0.04, 0},
      {"L grows: the reflex corner is trimmed", true, ell, 1, 2, 384, 0},
      {"L shrinks: the reflex corner is extended", false, ell, 1, 2, 224, 0},
      {"L shrinks: round corner keeps what lies at the distance", false, ell, 1, 1, 224 + (1 - kPi / 4), 1},
      {"slot grows: arcs stay arcs", true, pkt::slot(20, 5), 2, 2, 20 * 14 + 49 * kPi, 2},
      {"slot shrinks", false, pkt::slot(20, 5), 2, 2, 20 * 6 + 9 * kPi, 2},
      {"four quarter arcs grow", true, quarters, 2, 2, 144 * kPi, 4},
      {"full circle grows", true, circle, 2, 2, 144 * kPi, 1},
      {"full circle shrinks", false, circle, 2, 2, 64 * kPi, 1},
  };
  for (const Case& c : cases) {
    const Result r = tryoff(c.grow, c.in, c.d, c.code);
    // This has to stop the test, because the checks below read the first and last pairs, which an
    // empty result does not have.
    ASSERT_EQ(r.err, 0) << c.name;
    // The tolerance is relative, but never below 1e-3, so the square shrunk by 4.9 is held to 0.04
    // within 0.001. The sign matters: clockwise contours must come back with a negative area.
    EXPECT_NEAR(r.area(), c.area, 1e-3 * std::max(1.0, std::fabs(c.area))) << c.name;
    EXPECT_EQ(r.arcs(), c.arcs) << c.name;
    EXPECT_NEAR(r.pts[0], r.pts[r.pts.size() - 2], 1e-5) << c.name << ": ends on its start";
    EXPECT_NEAR(r.pts[1], r.pts[r.pts.size() - 1], 1e-5) << c.name;
  }
  // Point order: the result starts at the offset of the first vertex.
  expect_pts(tryoff(false, pkt::square(0, 0, 10), 1), {1, 1, 9, 1, 9, 9, 1, 9, 1, 1}, "square shrinks");
  expect_pts(tryoff(true, ell, 1), {-1, -1, 21, -1, 21, 11, 11, 11, 11, 21, -1, 21, -1, -1}, "L grows");
  // Reversing the L keeps (0,0) as its first vertex, so the result still starts at (1,1), but then
  // goes up the left side instead of along the bottom.
  expect_pts(tryoff(false, reversed(ell), 1), {1, 1, 1, 19, 9, 19, 9, 9, 19, 9, 19, 1, 1, 1}, "clockwise L shrinks");
}

// A circle drawn as several arcs of one circle stays those arcs, grown or
// shrunk, with sharp or round corners (a contour whose arcs continue each
// other must not melt into one arc of no corner and be taken for nothing).
TEST(Offsets, ACircleOfSeveralArcsKeepsItsArcs) {
  for (int parts : {3, 4, 5})
    for (int code : {1, 2})
      for (bool grow : {true, false}) {
        std::vector<float> c = {10, 0};
        for (int k = 1; k <= parts; ++k) {
          // The 0.3 shifts the inner joints so that the arcs differ in length: with 4 parts the
          // first spans pi/2 + 0.3 and the last pi/2 - 0.3. The last arc ends on the literal 10,0,
          // because a computed cosine and sine might miss the start by a rounding error.
          const double a = k == parts ? 0 : 2 * kPi * k / parts + 0.3;
          arc_to(c, 10, 1, 0, 0, k == parts ? 10.f : float(10 * std::cos(a)), k == parts ? 0.f : float(10 * std::sin(a)));
        }
        const Result r = tryoff(grow, c, 2, code);
        const double rr = grow ? 12 : 8;
        ASSERT_EQ(r.err, 0) << parts << " arcs, code " << code << (grow ? " grow" : " shrink");
        EXPECT_NEAR(r.area(), kPi * rr * rr, 1e-3 * rr * rr) << parts << " arcs, code " << code;
        EXPECT_EQ(r.arcs(), parts) << parts << " arcs, code " << code << (grow ? " grow" : " shrink");
      }
}

// Contours whose leftmost points stand on a round corner as far left as a
// vertex (a side straight up or down), or on arcs that meet there, give the
// same elements in the same order whichever point settles which side is out.
TEST(Offsets, LeftmostTiesKeepTheResult) {
  // With round corners the result opens with the arc at the first vertex: it starts at (-1,0),
  // where the last side's offset ends, and turns around (0,0) to (0,-1). Both (-1,0) and (-1,10)
  // are leftmost, which is the tie in question.
  expect_pts(tryoff(true, pkt::square(0, 0, 10), 1, 1),
             {-1, 0, FLARC, 0, 1, 1, 0, 0, 0, -1, 10, -1, FLARC, 0, 1, 1, 10, 0, 11, 0, 11, 10, FLARC, 0, 1, 1,
              10, 10, 10, 11, 0, 11, FLARC, 0, 1, 1, 0, 10, -1, 10, -1, 0},
             "square grows with round corners");
  std::vector<float> quarters = {10, 0};
  arc_to(quarters, 10, 1, 0, 0, 0, 10);
  arc_to(quarters, 10, 1, 0, 0, -10, 0);
  arc_to(quarters, 10, 1, 0, 0, 0, -10);
  arc_to(quarters, 10, 1, 0, 0, 10, 0);
  expect_pts(tryoff(true, quarters, 2, 2),
             {12, 0, FLARC, 0, 12, 1, 0, 0, 0, 12, FLARC, 0, 12, 1, 0, 0, -12, 0, FLARC, 0, 12, 1, 0, 0, 0, -12,
              FLARC, 0, 12, 1, 0, 0, 12, 0},
             "four quarter arcs grow");
}

TEST(Offsets, ErrorCodes) {
  struct Case {
    const char* name;
    bool grow;
    std::vector<float> in;
    float d;
    int cap, err;
  };
  std::vector<float> circle = {10, 0};
  arc_to(circle, 10, 0, 0, 0, 10, 0);
  // TRYIFF reports 1521 when nothing is left, even at exactly half the width. A result that does
  // not fit gives 1522: the grown square needs 5 pairs and gets room for 4. Unusable input, such
  // as no capacity or a single point, gives 1.
  const Case cases[] = {
      {"shrinking a square by half its side", false, pkt::square(0, 0, 10), 5, 1000, 1521},
      {"shrinking a square by more", false, pkt::square(0, 0, 10), 6, 1000, 1521},
      {"shrinking a slot to its centre line", false, pkt::slot(20, 5), 5, 1000, 1521},
      {"shrinking a circle by its radius", false, circle, 10, 1000, 1521},
      {"no room for the result", true, pkt::square(0, 0, 10), 1, 4, 1522},
      {"no capacity given", true, pkt::square(0, 0, 10), 1, 0, 1},
      {"one point", true, {1, 1}, 1, 1000, 1},
  };
  for (const Case& c : cases) {
    const Result r = tryoff(c.grow, c.in, c.d, 2, c.cap);
    EXPECT_EQ(r.err, c.err) << c.name;
    // A failed call must also report zero pairs, so no partly written contour reaches a caller.
    EXPECT_EQ(r.n(), 0) << c.name;
  }
  const Result copy = tryoff(true, pkt::square(0, 0, 10), 0);
  EXPECT_EQ(copy.err, 0);
  expect_pts(copy, pkt::square(0, 0, 10), "distance 0 copies");
}

TEST(Offsets, SelfIntersectingRawOffsetsAreCleaned) {
  // Two squares joined by a channel 2 wide: shrinking by 1.5 closes the
  // channel; the larger square remains. With round corners it keeps a little
  // bulge into the mouth of the channel, where the corners are farther than
  // 1.5; sharp corners of the mouth cut that bulge off.
  const std::vector<float> dumbbell = {0, 0, 10, 0, 10, 4, 20, 4, 20, -5, 40, -5, 40, 15,
                                       20, 15, 20, 6, 10, 6, 10, 10, 0, 10, 0, 0};
  // Code 1 is round. The mouth corners (20,4) and (20,6) then act as circles of radius 1.5 that
  // cross at y = 5, x = 20 + sqrt(1.5 * 1.5 - 1), about 21.12, hence the bounds 20.5 and 21.5.
  // Sharp corners give a plain 17 by 17 square starting at x = 21.5.
  for (int code : {1, 2}) {
    const Result r = tryoff(false, dumbbell, 1.5f, code);
    ASSERT_EQ(r.err, 0) << code;
    float b[4];
    // The box comes back as least x, least y, greatest x, greatest y.
    geo_parbox_p(r.pts.data(), r.n(), &b[0], &b[1], &b[2], &b[3]);
    if (code == 1) {
      EXPECT_GT(r.area(), 17 * 17);
      EXPECT_LT(r.area(), 17 * 17 + 1);
      EXPECT_GT(b[0], 20.5f);
      EXPECT_LT(b[0], 21.5f);
    } else {
      EXPECT_NEAR(r.area(), 17 * 17, 1e-3);
      EXPECT_NEAR(b[0], 21.5, 1e-4);
    }
    EXPECT_NEAR(b[2], 38.5, 1e-4) << code;
    EXPECT_NEAR(b[3], 13.5, 1e-4) << code;
    // Nothing of it comes nearer to the outline than the distance, and it
    // does not cross itself.
    pkt::XY in(dumbbell), a(r.pts);
    for (int i = 0; i < a.n(); ++i) {
      if (a.x[i] > 1e24f) {
        // Skips the rest of the arc's three pairs: with the loop's own step, i lands on the arc's
        // end point, which is checked like any vertex. Without it, radius and centre would be
        // measured as if they were points of the outline.
        i += 2;
        continue;
      }
      float fx, fy, t;
      int k, out;
      EXPECT_GT(geo_disstr(a.x[i], a.y[i], in.x.data(), in.y.data(), in.n(), 0, &fx, &fy, &t, &k, &out), 1.5 - 1e-4);
    }
    float *x, *y, *t1, *t2;
    EXPECT_EQ(geo_xstit(1e-6f, a.x.data(), a.y.data(), a.n(), &x, &y, &t1, &t2), 0) << code;
  }

  // Shrinking, then growing a little more, takes a narrow strip away (the
  // remnant kernel's way): where no strip was, the result lies 0.1 outside.
  const std::vector<float> strip = {0, 0, 100, 0, 100, 20, 200, 20, 200, 22, 100, 22, 100, 50, 0, 50, 0, 0};
  // The strip is 2 wide, so moving both its sides in by 1.5 removes it, while the 100 by 50 body
  // shrinks to 97 by 47.
  const Result in = tryoff(false, strip, 1.5f);
  ASSERT_EQ(in.err, 0);
  // The output of one call is valid input for the next. Growing by 1.6 after shrinking by 1.5
  // leaves 0.1 on each side, so the body becomes 100.2 by 50.2.
  const Result out = tryoff(true, in.pts, 1.6f);
  ASSERT_EQ(out.err, 0);
  float b[4];
  geo_parbox_p(out.pts.data(), out.n(), &b[0], &b[1], &b[2], &b[3]);
  EXPECT_NEAR(b[0], -0.1, 1e-4);
  EXPECT_NEAR(b[1], -0.1, 1e-4);
  EXPECT_NEAR(b[3], 50.1, 1e-4);
  EXPECT_LT(b[2], 101) << "the strip is gone";
  EXPECT_NEAR(out.pts[0], -0.1, 1e-4) << "starts at the first corner";
  EXPECT_NEAR(out.pts[1], -0.1, 1e-4);
  EXPECT_NEAR(out.area(), 100.2 * 50.2, 2);
}

TEST(Offsets, OpenChains) {
  std::vector<float> u = {0, 0, 10, 0};
  arc_to(u, 5, 1, 10, 5, 10, 10);
  u.insert(u.end(), {0, 10});
  std::vector<float> u_left = {0, 1, 10, 1};
  arc_to(u_left, 4, 1, 10, 5, 10, 9);
  u_left.insert(u_left.end(), {0, 9});
  std::vector<float> u_right = {0, -1, 10, -1};
  arc_to(u_right, 6, 1, 10, 5, 10, 11);
  u_right.insert(u_right.end(), {0, 11});
  // The right side of the bend is its outside: the rounded corner is a quarter circle of radius 1
  // around the vertex (10,0), from (10,-1) to (11,0).
  std::vector<float> bend_round = {0, -1, 10, -1};
  arc_to(bend_round, 1, 1, 10, 0, 11, 0);
  bend_round.insert(bend_round.end(), {11, 10});
  struct Case {
    const char* name;
    std::vector<float> in;
    int corner, side;
    float d;
    std::vector<float> want;
  };
  const std::vector<float> bend = {0, 0, 10, 0, 10, 10};
  const Case cases[] = {
      {"outside of a bend, sharp", bend, 0, 1, 1, {0, -1, 11, -1, 11, 10}},
      {"outside of a bend, round", bend, 1, 1, 1, bend_round},
      {"inside of a bend", bend, 1, -1, 1, {0, 1, 9, 1, 9, 10}},
      {"negative distance: the other side", bend, 0, 1, -1, {0, 1, 9, 1, 9, 10}},
      {"into a U with an arc", u, 1, -1, 1, u_left},
      {"around a U with an arc", u, 1, 1, 1, u_right},
  };
  for (const Case& c : cases) {
    const Result r = offset(c.in, 0, c.corner, c.side, c.d);
    ASSERT_EQ(r.err, 0) << c.name;
    expect_pts(r, c.want, c.name);
  }
  // The arc of the U has radius 5 and its legs lie 10 apart, so at distance 6 the inner arc has no
  // radius left and the offset legs pass each other. OFFSET answers 1 here, where TRYIFF would use
  // 1521.
  EXPECT_EQ(offset(u, 0, 1, -1, 6).err, 1) << "wider than the U: nothing at the full distance";
  EXPECT_EQ(offset(bend, 0, 1, 0, 1).err, 1) << "side 0 is no side";
  EXPECT_EQ(offset(pkt::square(0, 0, 10), 1, 0, -1, 6).err, 1) << "closed, inward, too far";
}

namespace {

// Offsets with room for large results: TRYOFF/TRYIFF (kind 0/1) under a
// tolerance code, or OFFSET (kind 2) of an open or closed chain.
struct OffsetRun {
  const char* name;
  int kind;  // 0 grow, 1 shrink, 2 OFFSET
  std::vector<float> in;
  float d;
  // The two scales differ: round is 1 in both, but sharp is tolerance code 2 and corner 0.
  int code_or_corner;  // tolerance code, or OFFSET's corner
  int side = 1;        // OFFSET only
  int closed = 0;      // OFFSET only
  // Must not exceed the 100000 elements that run() allots for each coordinate.
  int cap = 100000;
};

Result run(const OffsetRun& c) {
  pkt::XY a(c.in);
  int n = a.n(), on = c.cap, err = -1;
  std::vector<float> ox(100000), oy(100000);
  float d = c.d;
  // OFFSET returns early, before the tolerance code is read or changed, since its corner style is
  // an argument.
  if (c.kind == 2) {
    int closed = c.closed, corner = c.code_or_corner, side = c.side;
    OFFSET(a.x.data(), a.y.data(), &n, &closed, &corner, &side, &d, ox.data(), oy.data(), &on, &err);
    return to_result(err, ox, oy, on);
  }
  int old, code = c.code_or_corner;
  GET_KODTOL(&old);
  SET_KODTOL(&code);
  (c.kind == 0 ? TRYOFF : TRYIFF)(&d, a.x.data(), a.y.data(), &n, ox.data(), oy.data(), &on, &err);
  SET_KODTOL(&old);
  return to_result(err, ox, oy, on);
}

// Runs counter-clockwise from the end of the lower left arc, (r,0), and closes there with the last
// arc. Each side needs a positive length, so r must be below half of w and of h.
std::vector<float> rounded_rect(float w, float h, float r) {
  std::vector<float> v = {r, 0, w - r, 0};
  arc_to(v, r, 1, w - r, r, w, r);
  v.insert(v.end(), {w, h - r});
  arc_to(v, r, 1, w - r, h - r, w - r, h);
  v.insert(v.end(), {r, h});
  arc_to(v, r, 1, r, h - r, 0, h - r);
  v.insert(v.end(), {0, r});
  arc_to(v, r, 1, r, r, r, 0);
  return v;
}

// A star of k points between radii ro and ri, counter-clockwise, closed.
std::vector<float> star(int k, double ro, double ri) {
  std::vector<float> v;
  // Even steps stand on ro and odd ones on ri, beginning with a tip straight up. The loop makes 2k
  // + 1 points, 11 for a star of 5, the last one closing the contour.
  for (int i = 0; i <= 2 * k; ++i) {
    const double a = kPi * i / k + kPi / 2, r = i % 2 ? ri : ro;
    v.insert(v.end(), {float(r * std::cos(a)), float(r * std::sin(a))});
  }
  // The closing point is copied from the first, because the cosine and sine one full turn later
  // need not round to the same floats.
  v[v.size() - 2] = v[0];
  v[v.size() - 1] = v[1];
  return v;
}

// A comb of t teeth 10 apart along x = 0, each 500 long and 10 - gap thick,
// on a spine 20 wide: long parallel sides side by side.
std::vector<float> comb(int t, float gap) {
  // Each tooth adds four points and ends back at x = 0, so the step to the next tooth draws the
  // bottom of the gap along the spine.
  std::vector<float> v;
  for (int i = 0; i < t; ++i) {
    const float y = 10.f * i;
    v.insert(v.end(), {0, y, 500, y, 500, y + 10 - gap, 0, y + 10 - gap});
  }
  v.insert(v.end(), {0, 10.f * t, -20, 10.f * t, -20, 0, 0, 0});
  return v;
}

// A gear of t teeth with arcs across their tips, gaps 3.5 wide and 6 deep.
std::vector<float> gear(int t) {
  // The tip radius makes the circumference t * 9.5, so one step is 9.5 along the tips: 6 for the
  // tooth and 3.5 for the gap. Since 2 * 2 exceeds 3.5, growing by 2 closes the gaps.
  const double rt = t * 9.5 / (2 * kPi), rr = rt - 6, step = 2 * kPi / t, tip = step * 6 / 9.5;
  std::vector<float> v;
  for (int k = 0; k < t; ++k) {
    const double a0 = k * step, a1 = a0 + tip;
    v.insert(v.end(), {float(rr * std::cos(a0)), float(rr * std::sin(a0)), float(rt * std::cos(a0)),
                       float(rt * std::sin(a0))});
    arc_to(v, float(rt), 1, 0, 0, float(rt * std::cos(a1)), float(rt * std::sin(a1)));
    v.insert(v.end(), {float(rr * std::cos(a1)), float(rr * std::sin(a1))});
  }
  // The first tooth starts at angle 0, so this point repeats the first one exactly and closes the
  // gear.
  v.insert(v.end(), {float(rr), 0});
  return v;
}

}  // namespace

// Today's results on a table of contours, pinned so that work on the speed
// of the offset changes none of them: error code, point count, arcs kept and
// the area (for closed results).
TEST(Offsets, ResultsOnATableOfContours) {
  const std::vector<float> ell = {0, 0, 20, 0, 20, 10, 10, 10, 10, 20, 0, 20, 0, 0};
  // Two squares joined by a channel 2 wide: shrinking by 1.5 splits it.
  const std::vector<float> dumbbell = {0, 0, 10, 0, 10, 4, 20, 4, 20, -5, 40, -5, 40, 15,
                                       20, 15, 20, 6, 10, 6, 10, 10, 0, 10, 0, 0};
  std::vector<float> u = {0, 0, 10, 0};
  arc_to(u, 5, 1, 10, 5, 10, 10);
  u.insert(u.end(), {0, 10});
  const std::vector<float> zigzag = {0, 0, 10, 5, 20, 0, 30, 5, 40, 0, 50, 5};
  const std::vector<float> rect = {0, 0, 30, 0, 30, 10, 0, 10, 0, 0};
  const std::vector<float> rounded = rounded_rect(30, 10, 3);
  const std::vector<float> star5 = star(5, 10, 4);
  struct Case {
    OffsetRun run;
    int err, n, arcs;
    double area;
  };
  // Many rows can be worked out. The comb of 50 teeth with gaps of 4, grown by 2, closes into a
  // block of 524 by 500 plus a step of 24 by 4 at the spine: 262096. An open chain's area is that
  // of the chain closed by a straight line: the U inside is 6 * 10 + 9 * pi / 2 = 74.137. The open
  // comb ends on its start and must match the grown, rounded comb.
  const Case cases[] = {
      {{"rectangle grows, round", 0, rect, 2, 1}, 0, 21, 4, 472.566371},
      {{"rectangle grows, sharp", 0, rect, 2, 2}, 0, 5, 0, 476},
      {{"rectangle shrinks, round", 1, rect, 2, 1}, 0, 5, 0, 156},
      {{"rectangle shrinks, sharp", 1, rect, 2, 2}, 0, 5, 0, 156},
      {{"rounded rectangle grows, round", 0, rounded, 2, 1}, 0, 21, 4, 454.539816},
      {{"rounded rectangle grows, sharp", 0, rounded, 2, 2}, 0, 21, 4, 454.539816},
      {{"rounded rectangle shrinks past its radius", 1, rounded, 4, 1}, 0, 5, 0, 44},
      {{"rounded rectangle shrinks past its radius, sharp", 1, rounded, 4, 2}, 0, 5, 0, 44},
      {{"L grows, round", 0, ell, 2, 1}, 0, 27, 5, 471.707963},
      {{"L shrinks, round", 1, ell, 2, 1}, 0, 11, 1, 156.858407},
      {{"L shrinks, sharp", 1, ell, 2, 2}, 0, 7, 0, 156},
      {{"star grows, round", 0, star5, 1, 1}, 0, 31, 5, 191.868158},
      {{"star grows, sharp", 0, star5, 1, 2}, 0, 16, 0, 192.797758},
      {{"star shrinks, round", 1, star5, 0.5f, 1}, 0, 31, 5, 84.5886587},
      {{"star shrinks, sharp", 1, star5, 0.5f, 2}, 0, 11, 0, 84.4787622},
      {{"dumbbell shrinks apart, round", 1, dumbbell, 1.5f, 1}, 0, 14, 2, 289.240079},
      {{"dumbbell shrinks apart, sharp", 1, dumbbell, 1.5f, 2}, 0, 5, 0, 289},
      {{"dumbbell grows", 0, dumbbell, 1.5f, 2}, 0, 13, 0, 733},
      {{"rectangle shrinks to nothing", 1, rect, 5, 1}, 1521, 0, 0, 0},
      {{"rounded rectangle shrinks to nothing", 1, rounded, 6, 2}, 1521, 0, 0, 0},
      {{"star shrinks to a small remnant", 1, star5, 3, 2}, 0, 11, 0, 0.875221332},
      {{"star shrinks to nothing", 1, star5, 5, 2}, 1521, 0, 0, 0},
      {{"no room for the result", 0, rounded, 2, 1, 1, 0, 8}, 1522, 0, 0, 0},
      {{"no capacity", 0, rect, 2, 1, 1, 0, 0}, 1, 0, 0, 0},
      {{"distance not a number", 0, rect, std::nanf(""), 1}, 1, 0, 0, 0},
      {{"comb grows, gaps close, round", 0, comb(50, 4), 2, 1}, 0, 567, 103, 262007.584},
      {{"comb grows, gaps close, sharp", 0, comb(50, 4), 2, 2}, 0, 7, 0, 262096},
      {{"comb grows, gaps stay, round", 0, comb(50, 3), 1, 1}, 0, 616, 103, 236021.896},
      {{"comb shrinks, round", 1, comb(50, 4), 2, 1}, 0, 600, 99, 58020.9823},
      {{"comb shrinks, sharp", 1, comb(50, 4), 2, 2}, 0, 203, 0, 57936},
      {{"gear grows, round", 0, gear(100), 2, 1}, 0, 1201, 300, 73624.4799},
      {{"gear grows, sharp", 0, gear(100), 2, 2}, 0, 1001, 100, 73732.5654},
      {{"gear shrinks, round", 1, gear(100), 1, 1}, 0, 1501, 300, 67668.3341},
      {{"many-pointed star grows, sharp", 0, star(200, 100, 97), 2, 2}, 0, 601, 0, 32634.5473},
      {{"many-pointed star shrinks, round", 1, star(200, 100, 97), 2, 1}, 0, 801, 200, 28479.2718},
      {{"open zigzag, right, sharp", 2, zigzag, 2, 0, 1}, 0, 6, 0, 17.8885462},
      {{"open zigzag, left, round", 2, zigzag, 2, 1, -1}, 0, 14, 2, -17.5977219},
      {{"open zigzag, left, sharp", 2, zigzag, 2, 0, -1}, 0, 6, 0, -17.888536},
      {{"open U, inside, round", 2, u, 2, 1, -1}, 0, 7, 1, 74.1371669},
      {{"open U, outside, sharp", 2, u, 2, 0, 1}, 0, 7, 1, 216.96902},
      {{"open U, wider than it", 2, u, 6, 1, -1}, 1, 0, 0, 0},
      {{"open comb, round", 2, comb(50, 4), 2, 1, 1}, 0, 567, 103, 262007.584},
      {{"closed L through OFFSET, inward, sharp", 2, ell, 2, 0, -1, 1}, 0, 7, 0, 156},
      {{"closed L through OFFSET, too far in", 2, ell, 6, 0, -1, 1}, 1, 0, 0, 0},
      {{"one point", 0, {1, 1}, 1, 1}, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const Result r = run(c.run);
    // These checks do not stop the test, so one run lists each row that changed.
    EXPECT_EQ(r.err, c.err) << c.run.name;
    EXPECT_EQ(r.n(), c.n) << c.run.name;
    EXPECT_EQ(r.arcs(), c.arcs) << c.run.name;
    if (c.err == 0) {
      // The tolerance is a thousand times tighter than for the closed contours above, because
      // these values pin the present results; a change in how the offset rounds can already show
      // here.
      EXPECT_NEAR(r.area(), c.area, 1e-6 * std::max(1.0, std::fabs(c.area))) << c.run.name;
    }
  }
}
