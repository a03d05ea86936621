// Curve queries, measurements, division for text and picking.
#include "curves_fixture.h"

using namespace curves;
using Measure = StoreTest;

namespace {

struct Pt {
  float x, y;
};

// Compares each coordinate by itself, not the distance. A tolerance of 0 asks for exact equality,
// which the tests use where a stored point must come back unchanged.
void expect_near(Pt got, Pt want, float tol = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
}

// t is the share of the curve's length, 0 at its start and 1 at its end. The point begins at (-1,
// -1), so a call that writes nothing does not pass for the origin.
Pt at(int i, float t) {
  Pt p{-1, -1};
  n_curuxy(i, n_inq_intgm(i), t, &p.x, &p.y);
  return p;
}

}  // namespace

TEST_F(Measure, LengthsAndPointsAlongCurves) {
  int ln = line(0, 0, 10, 0);
  int quarter = arc(10, 1, 0, 0, 10, 0, 0, 10);
  // The same quarter run backwards: the length must stay positive and the midpoint the same as for
  // the counter-clockwise one.
  int cw = arc(10, -1, 0, 0, 0, 10, 10, 0);
  int full = circle(10, 0, 0);
  // 10 along x, then half a circle of radius 5 about (10, 5) through (15, 5).
  int mixed = polyline({0, 0, 10, 0, FLARC, 0, 5, 1, 10, 5, 10, 10});
  int hundred = polyline({0, 0, 50, 0, 100, 0});
  int pt = point(1, 1);
  struct Case {
    int item;
    double length;
  } cases[] = {{ln, 10}, {quarter, 5 * kPi}, {cw, 5 * kPi}, {full, 62.83185}, {mixed, 10 + 5 * kPi},
               {hundred, 100}, {pt, 0}};
  for (const Case& c : cases) EXPECT_NEAR(n_curlen(c.item, n_inq_intgm(c.item)), c.length, 1e-4) << c.item;

  expect_near(at(ln, 0.5f), {5, 0});
  expect_near(at(quarter, 0.5f), {7.0711f, 7.0711f});
  expect_near(at(cw, 0.5f), {7.0711f, 7.0711f});
  // The whole length is 10 + 15.708 = 25.708, so 10 / 25.708, about 0.389, is the corner where the
  // straight part meets the arc.
  expect_near(at(mixed, 10.0f / float(10 + 5 * kPi)), {10, 0});
  // 0.8 of the length is 20.566, which is 10.566 into the arc, or 2.113 radians at radius 5.
  // Counted from the arc's start at -90 degrees, this gives about (14.28, 7.58).
  expect_near(at(mixed, 0.8f), {10 + 5 * std::cos(-kPi / 2 + (0.8 * (10 + 5 * kPi) - 10) / 5),
                                5 + 5 * std::sin(-kPi / 2 + (0.8 * (10 + 5 * kPi) - 10) / 5)});
  // Within 0.01 of an end a polyline gives the end itself.
  expect_near(at(hundred, 0.00005f), {0, 0}, 0);
  // 1.00005 of 100 is 0.005 beyond the end, so a parameter a little over 1 is also drawn back to
  // the end point.
  expect_near(at(hundred, 1.00005f), {100, 0}, 0);
  expect_near(at(hundred, 0.25f), {25, 0});
}

TEST_F(Measure, EqualDivisions) {
  int ln = line(0, 0, 12, 0);
  int full = circle(10, 0, 0);
  float x[8], y[8];
  int n = -1;
  // The end of the line is among the points but its start is not, so four parts give four points
  // and not five.
  EXPECT_EQ(n_equdis(ln, 2, 4, x, y, &n), 4);
  EXPECT_EQ(std::vector<float>(x, x + n), (std::vector<float>{3, 6, 9, 12}));
  EXPECT_EQ(n_equdis(ln, 2, 1.5f, x, y, &n), 0) << "fewer than two parts";
  // A whole count on a full circle ends on its start: that point comes once.
  n_equdis(full, 3, 4, x, y, &n);
  ASSERT_EQ(n, 4);
  expect_near({x[3], y[3]}, {10, 0});
  // The first point is a quarter turn counter-clockwise from the start (10, 0); the start itself
  // comes last.
  expect_near({x[0], y[0]}, {0, 10});
  // One part is 360 / 2.5 = 144 degrees, so the points lie at 144 and 288 degrees, and the start
  // is added as the third although the last part is a short one.
  n_equdis(full, 3, 2.5f, x, y, &n);
  EXPECT_EQ(n, 3) << "two points and the start";

  // EquPoints: the stretch between the offsets in equal parts.
  EXPECT_EQ(EquPoints(ln, 3, x, y, &n, 3, 0), 3);
  EXPECT_EQ(std::vector<float>(x, x + n), (std::vector<float>{3, 6, 9}));
  // The stretch runs from 2 to 12 - 4 = 8, and two parts of 3 give 2, 5, 8. An end of the stretch
  // is listed only where its offset is not zero: with offsets 3 and 0 above, 12 is missing.
  EXPECT_EQ(EquPoints(ln, 2, x, y, &n, 2, 4), 3);
  EXPECT_EQ(std::vector<float>(x, x + n), (std::vector<float>{2, 5, 8}));
  EXPECT_EQ(EquPoints(ln, 1, x, y, &n, 0, 0), 0) << "one part and no offsets";
  // The offsets add up to 13 on a line of 12, so nothing is left to divide.
  EXPECT_EQ(EquPoints(ln, 2, x, y, &n, 8, 5), 0) << "offsets longer than the line";
  EXPECT_EQ(EquPoints(full, 4, x, y, &n, 0, 0), 4) << "three inner points and the start";
}

TEST_F(Measure, ReferencePoints) {
  int ln = line(0, 0, 10, 0);
  int full = circle(10, 0, 0);
  int quarter = arc(10, 1, 0, 0, 10, 0, 0, 10);
  int poly = polyline({0, 0, 10, 0, 10, 10, 20, 10});
  Pt p;
  // Halfway round from the start at (10, 0). A full circle has no middle of its own, so the answer
  // depends on where the circle starts.
  n_midcu(full, 3, &p.x, &p.y);
  expect_near(p, {-10, 0});
  n_midcu(quarter, 3, &p.x, &p.y);
  expect_near(p, {7.0711f, 7.0711f});
  // The polyline is 30 long, so its middle is 15 along it, 5 up the second stretch. It is measured
  // by length and not by counting vertices.
  n_midcu(poly, 4, &p.x, &p.y);
  expect_near(p, {10, 5});
  n_endcu_1(ln, 2, 4.9f, 1, &p.x, &p.y, 0.1f);
  expect_near(p, {0, 0});
  // At 5.0 both ends are equally far, and the tie goes to the end and not the start.
  n_endcu_1(ln, 2, 5.0f, 1, &p.x, &p.y, 0.1f);
  expect_near(p, {10, 0});
  // Only vertices count here: (10, 10) is about 3 away, while the nearest place on the polyline,
  // (10, 7), is no candidate.
  n_nearno_1(poly, 4, 10.5f, 7, &p.x, &p.y, 0.1f);
  expect_near(p, {10, 10});
  n_nearno_1(poly, 4, 4, -1, &p.x, &p.y, 0.1f);
  expect_near(p, {0, 0});
  n_nearcu_1(quarter, 3, 20, 20, &p.x, &p.y, 0.1f);
  expect_near(p, {7.0711f, 7.0711f});
  // 1 is the refusal and 0 the success, the other way round from the functions that return a
  // count.
  EXPECT_EQ(n_center(ln, &p.x, &p.y), 1);
  EXPECT_EQ(n_center(quarter, &p.x, &p.y), 0);
}

TEST_F(Measure, PickingPrefersTheNearestThenTheEarlier) {
  int a = line(0, 0, 10, 0);
  int b = line(0, 2, 10, 2);
  int c = line(4, 1, 4, 10);  // its start as near to (5, 1) as the others
  int pt = point(20, 20);
  int i = -1, kind = 0;
  float fx, fy, t;
  struct Case {
    float x, y, tol;
    int item;
  } cases[] = {
      {5, 1, 2, a},           // three at distance 1: the first
      {5, 1.9f, 2, b},        // the nearest
      {20.05f, 19.95f, 0.1f, pt},
      {20.2f, 20, 0.1f, -1},  // a point needs both differences within the tolerance
      {10.05f, 0, 0.1f, a},   // just beyond an end, within the tolerance
      {10.3f, 0, 0.2f, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.x << ", " << k.y);
    EXPECT_EQ(n_pickcu(k.x, k.y, k.tol, &i, &kind, &fx, &fy, &t), k.item < 0 ? 1 : 0);
    // i still holds the hit of the row before, so the -1 expected on a miss has to be written by
    // n_pickcu itself.
    EXPECT_EQ(i, k.item);
  }
  // n_pick_start: among equal distances the smaller parameter.
  float x = 5, y = 1;
  // The feet on the two level lines are at parameter 0.5, the one on the third line at 0. So the
  // item made last wins, where n_pickcu would take the first. x and y come back as the foot.
  EXPECT_EQ(n_pick_start(&x, &y, 2, &i, &kind, &t), 0);
  EXPECT_EQ(i, c);
  EXPECT_EQ(t, 0);
  expect_near({x, y}, {4, 1});
  // c_pikent_1 moves the cursor onto the item.
  x = 5, y = 0.05f;
  // A hit is 1 here but 0 for n_pickcu, n_pick_start and n_findpt_1. Check the sense before
  // exchanging one for another.
  EXPECT_EQ(c_pikent_1(&x, &y, 0.1f, &i, &kind), 1);
  expect_near({x, y}, {5, 0}, 0);
  RealPoint rp{30, 30};
  EXPECT_EQ(c_pikentP_1(&rp, 0.1f, &i, &kind), 0);
  EXPECT_EQ(n_findpt_1(20.05f, 20, &x, &y, &i, 0.1f), 0);
  EXPECT_EQ(i, pt);
  // (5, 0) lies on the first line, but this search answers only for point items.
  EXPECT_EQ(n_findpt_1(5, 0, &x, &y, &i, 0.1f), 1);
}

TEST_F(Measure, CurvePickingFilterFollowsTheBestKind) {
  // Distances from (5, 0.2): polyline 0.3, line 0.2, arc 0.1.
  auto make = [](bool polyline_first) {
    // The store is rebuilt for each row, because the position of the polyline before or after the
    // line decides the outcome.
    n_geomet_free();
    if (polyline_first) polyline({0, 0.5f, 5, 0.5f, 10, 0.5f});
    line(0, 0, 10, 0);
    if (!polyline_first) polyline({0, 0.5f, 5, 0.5f, 10, 0.5f});
    // The centre is (5, -10), so the top of the arc is at y = 0.3, which is 0.1 from the pick. The
    // arc runs from 45 to 135 degrees, so that top lies within its sweep.
    float r = 10.3f, s = float(std::sqrt(0.5));
    arc(r, 1, 5, -10, 5 + r * s, -10 + r * s, 5 - r * s, -10 + r * s);
  };
  struct Case {
    bool polyline_first;
    // The kind goes in as a filter and comes out as the kind found. With 2 going in, either a line
    // or a polyline may win, but the arc does not, though it is nearest.
    int kind_in, mode;
    float x2, y2;
    int kind_out;
  } cases[] = {
      {true, 2, 0, 0, 0, 4},    // the polyline taken first shuts the line out
      {false, 2, 0, 0, 0, 2},   // the line first; the polyline is farther
      {false, 3, 0, 0, 0, 3},   // arcs only
      {true, 4, 0, 0, 0, 4},    // polylines only
      {false, 2, 1, 9, 0, 2},   // the second point lies on the line
      {false, 2, 1, 9, 1.2f, 4},  // only the polyline holds it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.polyline_first << " " << c.kind_in << " " << c.mode << " " << c.y2);
    make(c.polyline_first);
    // Must be set again for each row, since the call overwrites kind and the next pick would start
    // with the wrong filter.
    int i = -1, kind = c.kind_in;
    float fx, fy, t;
    EXPECT_EQ(pick_curve_1(5, 0.2f, c.x2, c.y2, c.mode, &i, &kind, &fx, &fy, &t, 1), 0);
    EXPECT_EQ(kind, c.kind_out);
    EXPECT_EQ(n_inq_intgm(i), c.kind_out);
  }
  // The third point gives a polyline's foot.
  make(true);
  int i = -1, kind = 4;
  float fx, fy, t;
  // The pick is made at (5, 0.2) but the foot is taken from (8, 0.4). That gives (8, 0.5) and t =
  // 8 / 10, where the pick point itself would have given 0.5.
  pick_curve_pt_1(5, 0.2f, 0, 0, 0, 8, 0.4f, &i, &kind, &fx, &fy, &t, 1);
  expect_near({fx, fy}, {8, 0.5f});
  EXPECT_NEAR(t, 0.8f, 1e-5);
  EXPECT_EQ(pick_curveP_1(RealPoint{5, 0.2f}, &i, &kind, &fx, &fy, &t, 1), 0);
  EXPECT_EQ(kind, 3) << "no filter: the nearest";
}

TEST_F(Measure, PointsAtADistanceFromTheNearestCut) {
  int ln = line(0, 0, 10, 0);
  line(4, -1, 4, 1);  // cuts the first line at 4
  // The step starts at the node nearest the pick, out of 0, 4 and 10, and goes towards the pick.
  // Pick 5 with distance 2 gives 4 + 2 = 6; pick 9 gives 10 - 2 = 8. With distance 7, 4 + 7 = 11
  // is past the end and is refused.
  struct Case {
    float pick_x, distance;
    int error;
    Pt want;
  } cases[] = {
      {5, 2, 0, {6, 0}},    // from the cut towards the pick
      {3, 1, 0, {3, 0}},
      {1, 2, 0, {2, 0}},    // from the start
      {9, 2, 0, {8, 0}},    // from the end
      {5, 7, 1, {}},        // beyond the end
      {5, 0, 1, {}},
      {5, 12, 1, {}},       // longer than the line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pick_x << " " << c.distance);
    Pt p{-1, -1};
    float t = -1;
    // Starts at a value that is neither answer, so the call must write 0 on success as well as 1
    // on refusal.
    int error = -1;
    n_atdist_1(ln, 2, c.distance, c.pick_x, 0, 0.1f, &p.x, &p.y, &t, &error);
    EXPECT_EQ(error, c.error);
    if (!c.error) expect_near(p, c.want);
  }
  // A full circle steps round from its cut; without one it refuses.
  int full = circle(10, 50, 0);
  Pt p;
  float t;
  int error = -1;
  // An eighth of the circumference is a turn of 45 degrees. The same distance therefore leads to
  // (57.07, 7.07) or (57.07, -7.07), depending on the side of the cut the pick lies on.
  const float eighth = float(2 * kPi * 10 / 8);
  n_atdist_1(full, 3, eighth, 50, 10, 0.1f, &p.x, &p.y, &t, &error);
  EXPECT_EQ(error, 1) << "no cut on the circle yet";
  line(58, 0, 70, 0);  // cuts it at its start (60, 0)
  n_atdist_1(full, 3, eighth, 50, 10, 0.1f, &p.x, &p.y, &t, &error);
  EXPECT_EQ(error, 0);
  expect_near(p, {57.0711f, 7.0711f});
  n_atdist_1(full, 3, eighth, 50, -10, 0.1f, &p.x, &p.y, &t, &error);
  expect_near(p, {57.0711f, -7.0711f});

  int quarter = arc(10, 1, 0, 0, 10, 0, 0, 10);
  // The angle counts from the end nearest the pick. (9, 1) is near the start (10, 0), so the point
  // lies 22.5 degrees up from there.
  n_atangl_1(quarter, float(kPi / 8), 9, 1, 0.1f, &p.x, &p.y, &t, &error);
  EXPECT_EQ(error, 0);
  expect_near(p, {float(10 * std::cos(kPi / 8)), float(10 * std::sin(kPi / 8))});
  // The sweep is exactly a quarter turn, and an angle equal to it is already refused.
  n_atangl_1(quarter, float(kPi / 2), 9, 1, 0.1f, &p.x, &p.y, &t, &error);
  EXPECT_EQ(error, 1) << "not below the sweep";
  n_atangl_1(ln, 0.1f, 9, 1, 0.1f, &p.x, &p.y, &t, &error);
  EXPECT_EQ(error, 1) << "lines have no angle";

  float u = -1;
  const float cuts[] = {0.1f, 0.9f};
  // From 0.02 the cut at 0.1 is 0.08 away and the one at 0.9 is 0.12 away across the closure.
  // Stepping 0.2 back from 0.1 gives -0.1, which wraps to 0.9.
  n_circlu(0.02f, cuts, 2, 0.2f, &u);
  EXPECT_NEAR(u, 0.9f, 1e-6) << "0.9 is nearer round the closure, stepping back from 0.1";
  // 0.95 is nearest to 0.9, and 0.9 + 0.2 = 1.1 wraps to 0.1.
  n_circlu(0.95f, cuts, 2, 0.2f, &u);
  EXPECT_NEAR(u, 0.1f, 1e-6) << "forward from 0.9, wrapped";
}

TEST_F(Measure, NearestNode) {
  line(0, 0, 10, 0);
  line(4, -1, 4, 1);
  Pt p;
  int error = 0;
  // A crossing counts as a node like an end does: (4, 0) is 0.5 away, nearer than the ends of the
  // short line at (4, 1) and (4, -1).
  EXPECT_EQ(n_lenode_1(0.1f, 3.5f, 0, &p.x, &p.y, &error), 0);
  expect_near(p, {4, 0});
  n_lenode_1(0.1f, 9, 0, &p.x, &p.y, &error);
  expect_near(p, {10, 0});
  circle(10, 30, 0);
  n_lenode_1(0.1f, 31, 9.95f, &p.x, &p.y, &error);
  expect_near(p, {30, 10});  // a circle without cuts offers its quarter points
  EXPECT_EQ(n_lenode_1(0.1f, 50, 50, &p.x, &p.y, &error), 1);
  EXPECT_EQ(error, 1);
  EXPECT_TRUE(vxtest::host().saw(u"Nothing to make a path from"));
  // Without this the message of the call above would still be listed, and the check for quiet
  // would fail.
  vxtest::host().shown.clear();
  // error is read as well as written: going in as 2 it holds back the message, while 0 lets it
  // through.
  error = 2;
  n_lenode_1(0.1f, 50, 50, &p.x, &p.y, &error);
  EXPECT_TRUE(vxtest::host().shown.empty()) << "quiet when asked";
}

TEST_F(Measure, GapsBetweenCurves) {
  struct Case {
    const char* what;
    // Makes exactly two items. The comma runs the calls from left to right, so the first one
    // written becomes item 0 and the other item 1.
    std::function<void()> make;
    int result;
    float gap;
  } cases[] = {
      {"parallel lines", [] { line(0, 0, 10, 0), line(0, 3, 10, 3); }, 0, 3},
      {"crossing lines", [] { line(0, 0, 10, 0), line(5, -1, 6, 1); }, 1, 0},
      {"line and circle", [] { line(0, 0, 10, 0), circle(2, 5, 5); }, 0, 3},
      {"circle and line", [] { circle(2, 5, 5), line(0, 0, 10, 0); }, 0, 3},
      {"line within the radius", [] { line(0, 0, 10, 0), circle(6, 5, 5); }, 1, 0},
      {"line and polyline", [] { line(0, 0, 10, 0), polyline({0, 4, 5, 6, 10, 4}); }, 0, 4},
      {"line across a polyline", [] { line(0, 0, 10, 0), polyline({0, 4, 5, -6, 10, 4}); }, 1, 0},
      {"circles apart", [] { circle(3, 0, 0), circle(2, 10, 0); }, 0, 5},
      {"circle inside a circle", [] { circle(10, 0, 0), circle(2, 3, 0); }, 0, 5},
      {"crossing circles", [] { circle(5, 0, 0), circle(5, 6, 0); }, 1, 0},
      {"concentric circles", [] { circle(5, 0, 0), circle(3, 0, 0); }, 0, 2},
      {"one circle twice", [] { circle(5, 0, 0), circle(5, 0, 0); }, 1, 0},
      {"circle and polyline", [] { circle(2, 0, 0), polyline({5, -5, 5, 0, 5, 5}); }, 0, 3},
      {"polylines apart", [] { polyline({0, 0, 5, 0, 10, 0}), polyline({0, 2, 5, 3, 10, 2}); }, 0, 2},
      {"crossing polylines", [] { polyline({0, 0, 5, 0, 10, 0}), polyline({0, 2, 5, -3, 10, 2}); }, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    n_geomet_free();
    c.make();
    float d = -1, x1, y1, x2, y2;
    int done = 0;
    EXPECT_EQ(n_vecucu(0, n_inq_intgm(0), 1, n_inq_intgm(1), &d, &x1, &y1, &x2, &y2, &done), c.result);
    // The gap and its end points are looked at only for result 0; for curves that meet the table's
    // 0 is just a filler.
    if (c.result == 0) {
      EXPECT_NEAR(d, c.gap, 1e-4);
      EXPECT_NEAR(std::hypot(x2 - x1, y2 - y1), c.gap, 1e-3) << "the dimension spans the gap";
      EXPECT_EQ(done, 1);
    }
  }
}

TEST_F(Measure, Angles) {
  float a = -1, sx, sy, ex, ey, r;
  // The vertex is the second point. The dimension arc gets half the leg of 10 as its radius and so
  // starts at (5, 0).
  EXPECT_EQ(n_ang3pt(10, 0, 0, 0, 0, 10, 1, &a, &sx, &sy, &ex, &ey, &r), 0);
  EXPECT_NEAR(a, kPi / 2, 1e-6);
  EXPECT_EQ(r, 5);
  expect_near({sx, sy}, {5, 0});
  EXPECT_EQ(n_ang3pt(0, 10, 0, 0, 10, 0, 1, &a, &sx, &sy, &ex, &ey, &r), 0);
  EXPECT_NEAR(a, kPi / 2, 1e-6) << "the inner angle whatever the order";
  EXPECT_EQ(n_ang3pt(10, 0, 0, 0, -10, 0, 1, &a, &sx, &sy, &ex, &ey, &r), 0);
  EXPECT_NEAR(a, kPi, 1e-6);
  // Both legs point the same way, so there is no angle. This quiet call has to come before the one
  // with the flag, whose message would make the empty check fail.
  EXPECT_EQ(n_ang3pt(10, 0, 0, 0, 20, 0, 0, &a, &sx, &sy, &ex, &ey, &r), 1);
  EXPECT_TRUE(vxtest::host().shown.empty()) << "no message without the flag";
  EXPECT_EQ(n_ang3pt(10, 0, 0, 0, 0.005f, 0, 1, &a, &sx, &sy, &ex, &ey, &r), 1);
  EXPECT_TRUE(vxtest::host().saw(u"There is no angle."));

  int h = line(0, 0, 10, 0), v = line(2, -5, 2, 5), p = line(0, 3, 10, 3);
  float cx, cy;
  // The two picks choose which halves of the lines count. Here they lie right of the crossing and
  // above it, a quarter turn counter-clockwise from the first to the second.
  EXPECT_EQ(n_anglns(h, v, 6, 0.1f, 2.1f, 4, 0, &a, &cx, &cy, &sx, &sy, &ex, &ey, &r), 0);
  EXPECT_NEAR(a, kPi / 2, 1e-6);
  expect_near({cx, cy}, {2, 0});
  EXPECT_EQ(n_anglns(h, v, 6, 0.1f, 2.1f, -4, 0, &a, &cx, &cy, &sx, &sy, &ex, &ey, &r), 0);
  EXPECT_NEAR(a, 3 * kPi / 2, 1e-6) << "a clockwise turn measures the rest of the turn";
  EXPECT_EQ(n_anglns(h, v, 1, 0.1f, 2.1f, 4, 0, &a, &cx, &cy, &sx, &sy, &ex, &ey, &r), 0);
  EXPECT_NEAR(a, 3 * kPi / 2, 1e-6);
  // Parallel lines have no crossing: the call refuses and sets the angle to 0 instead of leaving
  // the former one.
  EXPECT_EQ(n_anglns(h, p, 6, 0.1f, 6, 3, 0, &a, &cx, &cy, &sx, &sy, &ex, &ey, &r), 1);
  EXPECT_EQ(a, 0);
}

TEST_F(Measure, LengthsAndAreasOfMixedChains) {
  slot_items();
  float x1, y1, x2, y2, cx, cy;
  int done = 0;
  // 40 is two straights of 20, and 10 pi is the circumference for radius 5 of the two round ends.
  // The area below follows in the same way, 20 * 10 + 25 pi.
  EXPECT_NEAR(n_velent_t(0.1f, 0, 10, 0.05f, &x1, &y1, &x2, &y2, &done), 40 + 10 * kPi, 1e-3);
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(n_vearea_t(0.1f, 0, 10, 0.05f, &cx, &cy, &done), 200 + 25 * kPi, 1e-2);
  expect_near({cx, cy}, {10, 5});
  // The side of the cursor against the chain: inside the counter-clockwise
  // slot is left of its travel.
  float *xs = nullptr, *ys = nullptr;
  int n = 0, closed = 1, side = 0, found = 0;
  // n_chain hands over the two arrays, and the caller must release both with utl_free after each
  // call. closed goes in as 1 here and is set to 1 again before the second call.
  ASSERT_EQ(n_chain(0.1f, 10, 0.05f, &xs, &ys, &n, &closed, &side, &found), 0);
  EXPECT_EQ(side, -1);
  EXPECT_EQ(closed, 1);
  utl_free(xs);
  utl_free(ys);
  closed = 1;
  n_chain(0.1f, 10, -0.05f, &xs, &ys, &n, &closed, &side, &found);
  EXPECT_EQ(side, 1);
  utl_free(xs);
  utl_free(ys);

  n_geomet_free();
  int full = circle(10, 0, 0);
  EXPECT_NEAR(n_vearea_t(0.1f, full, 10, 0, &cx, &cy, &done), 314.15927, 1e-3);
  n_geomet_free();
  // A closed polyline with an arc: a square whose top is a half circle, clockwise.
  int p = polyline({0, 0, 0, 10, FLARC, 0, 5, -1, 5, 10, 10, 10, 10, 0, 0, 0});
  // The cursor is far from the polyline, so a closed polyline does not need it nearby. The outline
  // runs clockwise, yet the area comes out positive: the square of 100 plus half a disc of radius
  // 5.
  EXPECT_NEAR(n_vearea_t(0.1f, p, 50, 50, &cx, &cy, &done), 100 + 12.5 * kPi, 1e-2);
  n_geomet_free();
  line(0, 0, 10, 0);
  line(10, 0, 10, 10);
  line(10, 10, 0, 10);
  // A value that is neither result, so the 0 expected below must come from the call.
  done = -1;
  EXPECT_EQ(n_vearea_t(0.1f, 0, 5, 0, &cx, &cy, &done), 0) << "an open chain has no area";
  EXPECT_EQ(done, 0);
  // The chain that has no area still has a length: three sides of 10, with the free ends at (0, 0)
  // and (0, 10).
  EXPECT_NEAR(n_velent_t(0.1f, 0, 5, 0, &x1, &y1, &x2, &y2, &done), 30, 1e-4);
  expect_near({x1, y1}, {0, 0});
  expect_near({x2, y2}, {0, 10});
}

TEST_F(Measure, PointAndRadiusDimensions) {
  int quarter = arc(10, 1, 0, 0, 10, 0, 0, 10);
  int ln = line(0, 0, 10, 0);
  float px, py, fx, fy, cx, cy;
  int done = 0;
  struct Case {
    float x, y;
    int item;
    Pt foot;
  } cases[] = {{20, 20, quarter, {7.0711f, 7.0711f}},
               {20, -1, quarter, {10, 0}},  // outside the sweep: the nearer end
               {0, 0, quarter, {10, 0}},    // at the centre: the start
               {15, 3, ln, {15, 0}}};        // the whole line
  for (const Case& c : cases) {
    n_veptcu(c.x, c.y, c.item, 0, &done, &px, &py, &fx, &fy);
    expect_near({fx, fy}, c.foot);
  }
  // The point on the arc is the one in the direction of the cursor, so (0, 20) leads to (0, 10);
  // the return value is the radius.
  EXPECT_EQ(n_verad(quarter, 0, 20, &done, &cx, &cy, &px, &py), 10);
  expect_near({px, py}, {0, 10});
  EXPECT_NEAR(n_veptpt(0, 0, 3, 4, &px, &py, &fx, &fy, &done), 5, 1e-6);
  float dx, dy, xs[2], ys[2];
  int n;
  // The differences are second point minus first, 4 - 1 and 6 - 2, so they carry a sign. The
  // arrays receive the two points themselves.
  n_delpts(1, 2, 4, 6, &dx, &dy, xs, ys, &n);
  EXPECT_EQ(std::vector<float>({dx, dy, xs[1], ys[1]}), std::vector<float>({3, 4, 4, 6}));
}

TEST_F(Measure, TextAlongACurve) {
  int ln = line(0, 0, 100, 0);
  float x[16], y[16];
  int n = 0;
  // The line lies on the x axis, so the expected xs are distances along it. In the first row the
  // gap of 10 leaves 90 for two equal characters: one ends at 45, the next runs from 55 to 100.
  // Offsets of 10 at both ends leave 35 each, giving 10, 45, 55, 90.
  struct Case {
    const char16_t* text;
    std::vector<float> widths;
    float start, end, spacing;
    int mode;
    std::vector<float> xs;
  } cases[] = {
      {u"AB", {10, 10}, 0, 0, 10, 0, {45, 55, 100}},
      {u"AB", {10, 10}, 10, 10, 10, 0, {10, 45, 55, 90, 100}},
      {u"A B", {10, 5, 10}, 0, 0, 10, 2, {45, 50, 52.5f, 55, 100}},
      {u"A", {10}, 0, 0, 10, 1, {90}},          // one character: no gaps
      {u"AB", {0, 0}, 0, 0, 0, 1, {50, 50, 100}},  // no widths: equal shares
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(vxtest::u8(c.text));
    int count = int(std::u16string(c.text).size());
    ASSERT_EQ(CurveDiv(ln, c.text, count, c.widths.data(), x, y, &n, c.start, c.end, c.spacing, c.mode), 0);
    // Has to hold before the loop reads x and c.xs, since n sets how far it goes.
    ASSERT_EQ(n, int(c.xs.size()));
    for (int k = 0; k < n; ++k) EXPECT_NEAR(x[k], c.xs[size_t(k)], 1e-3) << k;
  }

  // Absolute sizes: steps of height × relative width, and the spacing.
  float widths[] = {1, 0.5f};
  int count = 2;
  // The first character starts at 10 and takes 2 * 1, up to 12; after the spacing of 5 the second
  // starts at 17. Its own end is not listed.
  ASSERT_EQ(CurveDivW(ln, &count, u"AB", 10, 1, 2, 5, widths, nullptr, x, y, &n, 0), 0);
  EXPECT_EQ(std::vector<float>(x, x + n), (std::vector<float>{10, 12, 17}));
  EXPECT_EQ(count, 2);
  n_geomet_free();
  int short_line = line(0, 0, 15, 0);
  float w2[] = {1, 0.5f};
  // count is overwritten with the number of characters that fit, so it has to be set again before
  // each call.
  count = 2;
  // The second character would start at 17 on a line of 15. The call keeps the first one with its
  // two points, 10 and 12.
  CurveDivW(short_line, &count, u"AB", 10, 1, 2, 5, w2, nullptr, x, y, &n, 0);
  EXPECT_EQ(count, 1) << "the second character does not fit";
  EXPECT_EQ(n, 2);
  count = 2;
  // The start at 20 is already past the end, so not even one character fits, and the call refuses
  // with a message instead of shortening the text.
  EXPECT_EQ(CurveDivW(short_line, &count, u"AB", 20, 1, 2, 5, w2, nullptr, x, y, &n, 0), -1);
  EXPECT_TRUE(vxtest::host().saw(u"The text does not fit on the curve."));

  // Points moved across a line and a circle.
  n_geomet_free();
  int l2 = line(0, 0, 10, 0);
  int full = circle(10, 20, 0);
  const float px[] = {2, 5}, py[] = {0, 0};
  float ox[2], oy[2];
  CurveDivNew(l2, 1, 0, px, py, ox, oy, 2);
  expect_near({ox[1], oy[1]}, {5, 1});
  // The distance across the line stays 1 and the slant adds 1 * tan(45 degrees) = 1 along it, so
  // (2, 0) goes to (3, 1).
  CurveDivNew(l2, 1, float(kPi / 4), px, py, ox, oy, 2);
  expect_near({ox[0], oy[0]}, {3, 1});
  const float cxs[] = {30}, cys[] = {0};
  CurveDivNew(full, 1, 0, cxs, cys, ox, oy, 1);
  expect_near({ox[0], oy[0]}, {29, 0});  // left of a counter-clockwise circle is inside
}
