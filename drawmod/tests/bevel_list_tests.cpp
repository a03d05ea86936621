// The bevel list of one contour: golden lists of small contours, the markers
// and their codes, the corner rules and turns, and the side and distance of
// every offset stretch for outer contours and holes, both directions.
#include <random>

#include "bevel.h"
#include "bevelcalls.h"
#include "geo_fixture.h"

using namespace geotest;
using drawmod::BevelRow;

namespace {

struct List {
  std::vector<float> x, y;  // the bevel list
  std::vector<float> px, py;  // the offset path
};

// The closed rectangle contour (x0, y0)..(x1, y1), counter-clockwise from
// (x0, y0), or clockwise with dir -1.
void rect_contour(float x0, float y0, float x1, float y1, int dir, std::vector<float>* cx, std::vector<float>* cy) {
  if (dir > 0) {
    *cx = {x0, x1, x1, x0, x0};
    *cy = {y0, y0, y1, y1, y0};
  } else {
    *cx = {x0, x0, x1, x1, x0};
    *cy = {y0, y1, y1, y0, y0};
  }
}

int build_list(int contour, float thickness, int dir, std::vector<float> cx, std::vector<float> cy,
               const std::vector<BevelRow>& rows, List* out) {
  int n = int(cx.size());
  float area;
  const int orient = geo_clock_2(cx.data(), cy.data(), n, &area);
  cx.resize(drawmod::kBevCap);
  cy.resize(drawmod::kBevCap);
  float* list = nullptr;
  int lc = 0;
  const int r = drawmod::build_bev_list(contour, thickness, dir, orient, rows.data(), int(rows.size()), cx.data(),
                                        cy.data(), &n, &list, &lc);
  if (r != 0) return r;
  out->x.clear();
  out->y.clear();
  for (int k = 0; k < lc; ++k) {
    out->x.push_back(list[2 * k]);
    out->y.push_back(list[2 * k + 1]);
  }
  utl_free(list);
  out->px.assign(cx.begin(), cx.begin() + n);
  out->py.assign(cy.begin(), cy.begin() + n);
  return 0;
}

// How far (x, y) lies off the nearest offset line at d from one of the
// closed polygon's sides (the sides as whole lines).
double off_offset_lines(const std::vector<float>& cx, const std::vector<float>& cy, float x, float y, double d) {
  double best = 1e30;
  for (size_t k = 0; k + 1 < cx.size(); ++k) {
    const double dx = cx[k + 1] - cx[k], dy = cy[k + 1] - cy[k], l = std::hypot(dx, dy);
    if (l <= 0) continue;
    const double dist = std::fabs((x - cx[k]) * dy - (y - cy[k]) * dx) / l;
    best = std::min(best, std::fabs(dist - d));
  }
  return best;
}

std::vector<float> markers(const List& l, float kind) {
  std::vector<float> v;
  for (size_t k = 2; k < l.x.size(); ++k)
    if (l.x[k] == kind) v.push_back(l.y[k]);
  return v;
}

class BevelList : public GeoTest {
 protected:
  void SetUp() override {
    GeoTest::SetUp();
    set_UserReal(83, 2);
    set_UserReal(84, 150);
    set_UserInt(51, 0);
  }
};

}  // namespace

TEST_F(BevelList, AngleZeroGivesTheContourItselfWithoutMarkers) {
  rectangle(0, 0, 100, 50);
  std::vector<float> cx, cy;
  rect_contour(0, 0, 100, 50, 1, &cx, &cy);
  List l;
  ASSERT_EQ(build_list(0, 10, 1, cx, cy, std::vector<BevelRow>(4, BevelRow{5, 0, 0, 0}), &l), 0);
  ASSERT_EQ(l.x.size(), 7u);
  EXPECT_EQ(l.x[0], 0);
  EXPECT_EQ(l.y[0], 0);
  EXPECT_EQ(l.x[1], 1);
  EXPECT_EQ(l.y[1], 1);
  for (size_t k = 0; k < 5; ++k) {
    EXPECT_FLOAT_EQ(l.x[k + 2], cx[k]) << k;
    EXPECT_FLOAT_EQ(l.y[k + 2], cy[k]) << k;
  }
}

TEST_F(BevelList, NoDrawingItemUnderAnElementRefuses) {
  line(0, 0, 100, 0);  // only the first side is drawn
  std::vector<float> cx, cy;
  rect_contour(0, 0, 100, 50, 1, &cx, &cy);
  List l;
  EXPECT_EQ(build_list(0, 10, 1, cx, cy, std::vector<BevelRow>(4, BevelRow{5, 30, 0, 0}), &l), -1);
}

TEST_F(BevelList, StartCodesCarryTheSensorAndTheSignedAngle) {
  rectangle(0, 0, 100, 50);
  std::vector<float> cx, cy;
  rect_contour(0, 0, 100, 50, 1, &cx, &cy);
  for (float a : {30.0f, -30.0f}) {
    std::vector<BevelRow> rows(4, BevelRow{5, a, 0, 1});
    rows[0] = BevelRow{5, 0, 0, 0};  // the first side square: the bevel starts at the first corner
    List l;
    ASSERT_EQ(build_list(0, 10, 1, cx, cy, rows, &l), 0);
    const auto starts = markers(l, BEVSTART);
    ASSERT_EQ(starts.size(), 1u) << a;
    EXPECT_FLOAT_EQ(starts[0], a > 0 ? 1430 : 1370);
    float angle;
    int code;
    drawmod::bev_decode_start(starts[0], &angle, &code);
    EXPECT_FLOAT_EQ(angle, a);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(markers(l, BEVEND).size(), 1u);  // the bevel ends where the cut ends
  }
  float angle;
  int code;
  drawmod::bev_decode_start(30, &angle, &code);
  EXPECT_EQ(code, 0);
  EXPECT_FLOAT_EQ(angle, 30);
}

TEST_F(BevelList, CornerAnglesAndOpenCorners) {
  // A straight line bent at the origin by `turn` degrees to the left.
  auto corner = [](float turn, int contour, int orientation) {
    const double a = turn * 0.017453292;
    const float in_x[2] = {-10, 0}, in_y[2] = {0, 0};
    const float out_x[2] = {0, float(10 * std::cos(a))}, out_y[2] = {0, float(10 * std::sin(a))};
    float c = -1;
    EXPECT_EQ(drawmod::bev_corner_angle(in_x, in_y, 2, out_x, out_y, 2, contour, orientation, &c, nullptr, nullptr,
                                        nullptr, nullptr),
              0);
    return c;
  };
  // Outer contour counter-clockwise: a left turn is a convex corner, 270 on the scrap side.
  EXPECT_NEAR(corner(90, 0, 1), 270, 1e-3);
  EXPECT_NEAR(corner(-90, 0, 1), 90, 1e-3);
  EXPECT_NEAR(corner(0, 0, 1), 180, 1e-3);
  // A hole the same way round measures the other side.
  EXPECT_NEAR(corner(90, 1, 1), 90, 1e-3);
  EXPECT_NEAR(corner(90, 0, -1), 90, 1e-3);
  // Zero-length directions cannot be measured.
  const float p[2] = {0, 0};
  float c;
  EXPECT_EQ(drawmod::bev_corner_angle(p, p, 2, p, p, 2, 0, 1, &c, nullptr, nullptr, nullptr, nullptr), -1);
}

TEST_F(BevelList, TurnArcsAtNearStraightAndSharpCorners) {
  struct Case {
    float c;         // corner angle on the scrap side
    float R;         // turn radius
    float back;      // expected distance of the turn points from the corner
    float radius;    // expected arc radius
    float dir;       // expected direction of the arc
  };
  const double t175 = 3 / std::tan(87.5 * 0.017453292);
  // The fillets turn left with the path; the near-straight arc bulges into
  // the scrap (left): its centre lies right, it runs clockwise.
  const Case cases[] = {
      {179, 3, 2.5f, 3, -1},          // the arc through the points 2.5 back
      {175, 3, float(t175), 3, 1},    // exactly 175: the fillet
      {90, 4, 4, 4, 1},               // a square corner: the fillet's tangent points R back
      {179, 1, 2.5f, 2.5f, -1},       // R below 2.5 takes 2.5 (no NaN)
      {181, 3, 2.5f, 3, -1},          // a slight convex bend: still into the scrap
  };
  for (const Case& k : cases) {
    // Outer contour, clockwise (scrap side on the left): a left turn by
    // (180 - c) leaves the angle c on the scrap side.
    const double turn = (180 - k.c) * 0.017453292;
    const float in_x[2] = {-20, 0}, in_y[2] = {0, 0};
    const float out_x[2] = {0, float(20 * std::cos(turn))}, out_y[2] = {0, float(20 * std::sin(turn))};
    float c;
    ASSERT_EQ(drawmod::bev_corner_angle(in_x, in_y, 2, out_x, out_y, 2, 0, -1, &c, nullptr, nullptr, nullptr, nullptr),
              0);
    ASSERT_NEAR(c, k.c, 1e-3);
    float x[16] = {-20}, y[16] = {0};
    int n = 1;
    ASSERT_EQ(drawmod::bev_corner_turn(0, 0, k.R, 0, -1, in_x, in_y, 2, out_x, out_y, 2, 0, 0, x, y, &n, 16), 0);
    ASSERT_EQ(n, 6) << k.c;
    EXPECT_NEAR(std::hypot(x[1], y[1]), k.back, 1e-3) << k.c;
    EXPECT_NEAR(std::hypot(x[5], y[5]), k.back, 1e-3) << k.c;
    EXPECT_TRUE(vx_is_arc_marker(x[2]));
    EXPECT_NEAR(x[3], k.radius, 1e-3) << k.c;
    EXPECT_NEAR(std::hypot(x[1] - x[4], y[1] - y[4]), k.radius, 1e-3);
    EXPECT_NEAR(std::hypot(x[5] - x[4], y[5] - y[4]), k.radius, 1e-3);
    EXPECT_EQ(y[3], k.dir) << k.c;
    // The arc's middle lies on the scrap side, outside the part.
    if (k.c > 175 && k.R > 2.5f) EXPECT_LT(y[4], -1) << "centre on the part side";
  }
  // With the limit: only corners up to the limit; nothing for a radius of 0.
  const float in_x[2] = {-20, 0}, in_y[2] = {0, 0}, out_x[2] = {0, 0}, out_y[2] = {0, 20};
  float x[16], y[16];
  int n = 0;
  EXPECT_EQ(drawmod::bev_corner_turn(1, 80, 3, 0, -1, in_x, in_y, 2, out_x, out_y, 2, 0, 0, x, y, &n, 16), 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(drawmod::bev_corner_turn(1, 90, 0, 0, -1, in_x, in_y, 2, out_x, out_y, 2, 0, 0, x, y, &n, 16), 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(drawmod::bev_corner_turn(1, 90, 3, 0, -1, in_x, in_y, 2, out_x, out_y, 2, 0, 0, x, y, &n, 16), 0);
  EXPECT_EQ(n, 5);
}

// Every point of the offset path lies on the offset of a side, at
// tan(angle) * (thickness - land) from its line, and no nearer to the
// contour: on the scrap side for a positive angle (outside the outer
// contour, inside a hole) and on the part side for a negative one; both
// directions of the run. The corners join: mitres outside, cut back inside.
TEST_F(BevelList, StretchesLieAtTheirOffsetOnTheirSide) {
  struct Case {
    int contour;
    int dir;
    float angle;
    bool outside;  // the path lies outside the rectangle
  };
  const Case cases[] = {
      {0, 1, 30, true},   {0, -1, 30, true},  {0, 1, -30, false}, {0, -1, -30, false},
      {1, 1, 30, false},  {1, -1, 30, false}, {1, 1, -30, true},  {1, -1, -30, true},
  };
  rectangle(0, 0, 100, 50);
  for (const Case& k : cases) {
    std::vector<float> cx, cy;
    rect_contour(0, 0, 100, 50, k.dir, &cx, &cy);
    List l;
    const float thickness = 12, land = 2;
    ASSERT_EQ(build_list(k.contour, thickness, k.dir, cx, cy, std::vector<BevelRow>(4, BevelRow{5, k.angle, land, 0}),
                         &l),
              0);
    const double d = std::tan(30 * 0.017453292) * (thickness - land);
    ASSERT_GE(l.px.size(), 5u);
    for (size_t m = 0; m < l.px.size(); ++m) {
      const float x = l.px[m], y = l.py[m];
      int seg;
      float t, fx, fy;
      const double dist = geo_closst_2(cx.data(), cy.data(), int(cx.size()), x, y, &seg, &t, &fx, &fy);
      const bool inside = x > 0 && x < 100 && y > 0 && y < 50;
      EXPECT_EQ(!inside, k.outside) << k.contour << " " << k.dir << " " << k.angle << " point " << m;
      EXPECT_GE(dist, d - 1e-3) << k.contour << " " << k.dir << " " << k.angle << " point " << m;
      EXPECT_NEAR(off_offset_lines(cx, cy, x, y, d), 0, 1e-3)
          << k.contour << " " << k.dir << " " << k.angle << " point " << m;
      // The corners: a mitre d from both sides (d * sqrt 2 from the corner).
      if (k.outside) {
        EXPECT_TRUE(std::fabs(dist - d) < 1e-3 || std::fabs(dist - d * std::sqrt(2.0)) < 1e-3) << dist;
      }
    }
    // The bevel list carries the same path with the markers.
    EXPECT_EQ(l.x[1], float(k.dir));
    EXPECT_EQ(l.y[0], float(k.contour));
  }
}

// Random convex polygons, one angle on every side: the pieces join at
// every corner (mitres outside, cut back inside).
TEST_F(BevelList, RandomConvexContoursKeepTheirOffset) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> rad(30, 60), ang(5, 40);
  for (int trial = 0; trial < 20; ++trial) {
    n_geomet_free();
    // A convex polygon about the origin, counter-clockwise.
    std::vector<float> cx, cy;
    double a = 0;
    while (a < 330) {
      const double r = rad(rng);
      cx.push_back(float(r * std::cos(a * 0.017453292)));
      cy.push_back(float(r * std::sin(a * 0.017453292)));
      a += ang(rng) + 20;
    }
    cx.push_back(cx[0]);
    cy.push_back(cy[0]);
    for (size_t k = 0; k + 1 < cx.size(); ++k) line(cx[k], cy[k], cx[k + 1], cy[k + 1]);
    float area;
    if (geo_clock_2(cx.data(), cy.data(), int(cx.size()), &area) != 1) continue;  // not convex enough
    const int elems = int(cx.size()) - 1;
    std::vector<BevelRow> rows(static_cast<size_t>(elems));
    std::uniform_real_distribution<float> bev(-45, 45);
    for (auto& r : rows) r = BevelRow{5, 25, 0, 0};
    const float angle = bev(rng);
    for (auto& r : rows) r.angle = angle;
    List l;
    ASSERT_EQ(build_list(0, 10, 1, cx, cy, rows, &l), 0) << trial;
    const double d = std::tan(std::fabs(angle) * 0.017453292) * 10;
    for (size_t m = 0; m < l.px.size(); ++m) {
      int seg;
      float t, fx, fy;
      const double dist = geo_closst_2(cx.data(), cy.data(), int(cx.size()), l.px[m], l.py[m], &seg, &t, &fx, &fy);
      EXPECT_GE(dist, d - 2e-3) << trial << " point " << m;
      EXPECT_NEAR(off_offset_lines(cx, cy, l.px[m], l.py[m], d), 0, 2e-3) << trial << " point " << m;
      RealPoint poly[64];
      for (size_t k = 0; k < cx.size(); ++k) poly[k] = {cx[k], cy[k]};
      const bool inside = geo_inpoly(l.px[m], l.py[m], poly, int(cx.size())) != 0;
      if (d > 0.01) {
        EXPECT_EQ(inside, angle < 0) << trial << " point " << m;
      }
    }
  }
}

TEST_F(BevelList, AngleChangeAtAStraightJoinTurnsOnTheTwoAndAHalfArc) {
  // One straight side drawn as two lines: the second half bevelled steeper.
  line(0, 0, 50, 0);
  line(50, 0, 100, 0);
  line(100, 0, 100, 50);
  line(100, 50, 0, 50);
  line(0, 50, 0, 0);
  std::vector<float> cx{0, 50, 100, 100, 0, 0}, cy{0, 0, 0, 50, 50, 0};
  std::vector<BevelRow> rows(5, BevelRow{3, 10, 0, 0});
  rows[1].angle = 20;
  List l;
  ASSERT_EQ(build_list(0, 10, 1, cx, cy, rows, &l), 0);
  // The first stretch ends before the turn, the turn is an arc of radius 3,
  // the next stretch starts after it with its own angle.
  size_t arc = 0;
  for (size_t k = 2; k < l.x.size(); ++k)
    if (vx_is_arc_marker(l.x[k])) {
      arc = k;
      break;
    }
  ASSERT_GT(arc, 0u);
  EXPECT_FLOAT_EQ(l.x[arc + 1], 3);
  // The turn's first point is the last point before the markers that precede the arc.
  size_t first = arc - 1;
  while (vx_is_bevel_marker(l.x[first])) --first;
  const float r = l.x[arc + 1];
  const float sx = l.x[first], sy = l.y[first], ex = l.x[arc + 3], ey = l.y[arc + 3];
  EXPECT_NEAR(std::hypot(sx - l.x[arc + 2], sy - l.y[arc + 2]), r, 1e-3);
  EXPECT_NEAR(std::hypot(ex - l.x[arc + 2], ey - l.y[arc + 2]), r, 1e-3);
  EXPECT_NEAR(sx, 47.5, 1e-3);
  EXPECT_NEAR(ex, 52.5, 1e-3);
  EXPECT_NEAR(sy, -std::tan(10 * 0.017453292) * 10, 1e-3);
  EXPECT_NEAR(ey, -std::tan(20 * 0.017453292) * 10, 1e-3);
  // Before the arc: BEVPOS (index of the turn point), BEVEND (the turn radius);
  // after it: BEVPOS, BEVSTART of the new angle.
  ASSERT_EQ(first + 3, arc);
  EXPECT_EQ(l.x[first + 1], BEVPOS);
  EXPECT_EQ(l.y[first + 1], float(first));
  EXPECT_EQ(l.x[first + 2], BEVEND);
  EXPECT_EQ(l.y[first + 2], 3);
  EXPECT_EQ(l.x[arc + 4], BEVPOS);
  EXPECT_EQ(l.x[arc + 5], BEVSTART);
  EXPECT_EQ(l.y[arc + 5], 20);
  // The list ends its last stretch.
  EXPECT_EQ(l.x.back(), BEVEND);
}

// The connection of a turn: where the depth changes much at a straight join
// the points 2.5 back lie at offsets far apart; the turn arc grows to half
// their chord and still starts on the one piece and ends on the other.
TEST_F(BevelList, TurnArcMeetsBothPiecesWhenTheDepthJumps) {
  line(0, 0, 50, 0);
  line(50, 0, 100, 0);
  line(100, 0, 100, 50);
  line(100, 50, 0, 50);
  line(0, 50, 0, 0);
  std::vector<float> cx{0, 50, 100, 100, 0, 0}, cy{0, 0, 0, 50, 50, 0};
  std::vector<BevelRow> rows(5, BevelRow{3, 10, 0, 0});
  rows[1].angle = 45;
  List l;
  ASSERT_EQ(build_list(0, 10, 1, cx, cy, rows, &l), 0);
  size_t arc = 0;
  for (size_t k = 2; k < l.x.size(); ++k)
    if (vx_is_arc_marker(l.x[k])) {
      arc = k;
      break;
    }
  ASSERT_GT(arc, 0u);
  size_t first = arc - 1;
  while (vx_is_bevel_marker(l.x[first])) --first;
  const float sx = l.x[first], sy = l.y[first], ex = l.x[arc + 3], ey = l.y[arc + 3];
  const double d1 = std::tan(10 * 0.017453292) * 10, d2 = std::tan(45 * 0.017453292) * 10;
  // The turn points lie on the two pieces, 2.5 back from the join.
  EXPECT_NEAR(sx, 47.5, 1e-3);
  EXPECT_NEAR(sy, -d1, 1e-3);
  EXPECT_NEAR(ex, 52.5, 1e-3);
  EXPECT_NEAR(ey, -d2, 1e-3);
  // Radius: half the chord (above the turn radius 3), centre between them.
  const double chord = std::hypot(ex - sx, ey - sy);
  EXPECT_NEAR(l.x[arc + 1], chord / 2, 1e-3);
  EXPECT_NEAR(std::hypot(sx - l.x[arc + 2], sy - l.y[arc + 2]), chord / 2, 1e-3);
  EXPECT_NEAR(std::hypot(ex - l.x[arc + 2], ey - l.y[arc + 2]), chord / 2, 1e-3);
  // The next piece goes on from the arc's end at its own offset.
  size_t next = arc + 4;
  while (next < l.x.size() && vx_is_bevel_marker(l.x[next])) ++next;
  ASSERT_LT(next, l.x.size());
  EXPECT_NEAR(l.y[next], -d2, 1e-3);
}

// A contour whose bevel list would hold more than the capacity (a turn at
// every corner of a polygon of 1000 sides whose angles alternate; the sides
// long enough for the turns) is refused, and nothing is written beyond the
// arrays.
TEST_F(BevelList, AListBeyondTheCapacityIsRefused) {
  const int sides = 1000;
  std::vector<float> pairs, cx, cy;
  for (int k = 0; k <= sides; ++k) {
    const double a = 2 * 3.14159265358979 * (k % sides) / sides;
    cx.push_back(float(1000 * std::cos(a)));
    cy.push_back(float(1000 * std::sin(a)));
    pairs.push_back(cx.back());
    pairs.push_back(cy.back());
  }
  n_datast1(pairs.data(), sides + 1, 1);
  std::vector<BevelRow> rows(sides, BevelRow{3, 30, 0, 0});
  List l;
  ASSERT_EQ(build_list(0, 10, 1, cx, cy, rows, &l), 0) << "one angle: no turns, the list fits";
  EXPECT_LE(l.x.size(), size_t(drawmod::kBevCap));
  for (int k = 1; k < sides; k += 2) rows[size_t(k)].angle = 20;
  EXPECT_EQ(build_list(0, 10, 1, cx, cy, rows, &l), -1);
}

namespace {
// The bottom side of a 100 x 50 plate drawn as one string bent down to
// y -3 between x 30 and 70 (in contour order, or the other way round), the
// other sides as lines; the contour counter-clockwise from (0, 0).
void string_plate(bool reversed, std::vector<float>* cx, std::vector<float>* cy) {
  std::vector<float> s{0, 0, 30, -3, 70, -3, 100, 0};
  if (reversed) s = {100, 0, 70, -3, 30, -3, 0, 0};
  n_datast1(s.data(), 4, 1);
  line(100, 0, 100, 50);
  line(100, 50, 0, 50);
  line(0, 50, 0, 0);
  *cx = {0, 30, 70, 100, 100, 0, 0};
  *cy = {0, -3, -3, 0, 50, 50, 0};
}
// The list against golden pairs (markers exactly, points within 1e-3).
void expect_pairs(const List& l, const std::vector<RealPoint>& want, const char* what) {
  ASSERT_EQ(l.x.size(), want.size()) << what;
  for (size_t k = 0; k < want.size(); ++k) {
    if (vx_is_bevel_marker(want[k].x)) {
      EXPECT_EQ(l.x[k], want[k].x) << what << " pair " << k;
      EXPECT_EQ(l.y[k], want[k].y) << what << " pair " << k;
    } else {
      EXPECT_NEAR(l.x[k], want[k].x, 1e-3) << what << " pair " << k;
      EXPECT_NEAR(l.y[k], want[k].y, 1e-3) << what << " pair " << k;
    }
  }
}
}  // namespace

// A string under the contour takes the place of its segments: one offset
// piece joined at its bends (a mitre point each), whichever way the string
// was drawn. The plate's corners (one angle on both sides) join at their
// mitres too; so the same contour drawn as lines gives the same path.
TEST_F(BevelList, AStringItemTakesThePlaceOfItsSegments) {
  const float d = float(std::tan(30 * 0.017453292) * 10);
  // The string's offset in contour order from its mitre with the left side,
  // the mitres of the plate's corners, back to the start, and the bevel's
  // end.
  const std::vector<RealPoint> golden = {
      {0, 0},         {1, 1},          {-d, -5.2249f},  {29.7120f, -8.7735f}, {70.2880f, -8.7735f},
      {100 + d, -5.2249f}, {100 + d, 50 + d}, {-d, 50 + d}, {-d, -5.2249f},       {BEVEND, 5}};
  for (bool reversed : {false, true}) {
    n_geomet_free();
    std::vector<float> cx, cy;
    string_plate(reversed, &cx, &cy);
    List l;
    ASSERT_EQ(build_list(0, 10, 1, cx, cy, std::vector<BevelRow>(6, BevelRow{5, 30, 0, 0}), &l), 0) << reversed;
    expect_pairs(l, golden, reversed ? "string drawn the other way" : "string in contour order");
  }
  // The same contour of lines: the bends at x 30 and 70 (5.7 degrees
  // convex) are open corners of one angle: mitres.
  n_geomet_free();
  line(0, 0, 30, -3);
  line(30, -3, 70, -3);
  line(70, -3, 100, 0);
  line(100, 0, 100, 50);
  line(100, 50, 0, 50);
  line(0, 50, 0, 0);
  std::vector<float> cx{0, 30, 70, 100, 100, 0, 0}, cy{0, -3, -3, 0, 50, 50, 0};
  List l;
  ASSERT_EQ(build_list(0, 10, 1, cx, cy, std::vector<BevelRow>(6, BevelRow{5, 30, 0, 0}), &l), 0);
  expect_pairs(l, golden, "the same bends drawn as lines");
}

// A mark at the string's first bend: the first segment keeps its own row,
// the rest of the string is one piece with the next stretch's angle, which
// begins after the link with a run-off point.
TEST_F(BevelList, AStringSplitByAChangeOfRowsKeepsTheRestWhole) {
  std::vector<float> cx, cy;
  string_plate(true, &cx, &cy);
  std::vector<BevelRow> rows(6, BevelRow{5, 30, 0, 0});
  rows[0].angle = 20;
  List l;
  ASSERT_EQ(build_list(0, 10, 1, cx, cy, rows, &l), 0);
  const auto starts = markers(l, BEVSTART);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0], 30);
  // The rest of the string: from its first offset point, the run-off point,
  // one mitre point at x 70, its end: no link inside it.
  size_t k = 2;
  while (l.x[k] != BEVSTART) ++k;
  const float d = float(std::tan(30 * 0.017453292) * 10);
  ASSERT_LT(k + 4, l.x.size());
  EXPECT_EQ(l.x[k - 1], BEVPOS);
  EXPECT_NEAR(std::hypot(l.x[k + 1] - l.x[k - 2], l.y[k + 1] - l.y[k - 2]), 2, 1e-3) << "the run-off point";
  EXPECT_NEAR(l.x[k + 2], 70.2880f, 1e-3);
  EXPECT_NEAR(l.y[k + 2], -3 - d, 1e-3);
  // The string's end and the right side (one angle) join at their mitre.
  EXPECT_NEAR(l.x[k + 3], 100 + d, 1e-3);
  EXPECT_NEAR(l.y[k + 3], -5.2249f, 1e-3);
  EXPECT_NEAR(l.x[k + 4], 100 + d, 1e-3) << "the right side follows";
  EXPECT_NEAR(l.y[k + 4], 50 + d, 1e-3);
}

// Run-offs at open corners: a stretch that begins at a link after another
// tilted stretch gets a run-off point UserReal 83 along its first piece; it
// then splits its last piece UserReal 83 before the end where it ends at an
// open corner or at the end of the list. The first stretch (opened before
// the lead-in) has none pending. Corners that join or turn (a hole's) are
// the same whatever UserReal 83 is.
TEST_F(BevelList, RunOffsSplitTheStretchesAtOpenCorners) {
  rectangle(0, 0, 100, 50);
  std::vector<float> cx, cy;
  rect_contour(0, 0, 100, 50, 1, &cx, &cy);
  const std::vector<BevelRow> rows{{5, 30, 0, 0}, {5, 20, 0, 0}, {5, 20, 0, 0}, {5, 30, 0, 0}};
  const float d30 = float(std::tan(30 * 0.017453292) * 10), d20 = float(std::tan(20 * 0.017453292) * 10);
  List l;
  ASSERT_EQ(build_list(0, 10, 1, cx, cy, rows, &l), 0);
  expect_pairs(l,
               {{0, 0},
                {1, 1},
                {-d30, -d30},         // the mitre of the closing corner (one angle)
                {100, -d30},          // the first stretch: no run-off pending
                {BEVEND, 5},
                {100 + d20, 0},       // after the link (upright)
                {BEVPOS, 5},
                {BEVSTART, 20},
                {100 + d20, 2},       // run-off point
                {100 + d20, 50 + d20},  // no change at this corner: the mitre
                {2, 50 + d20},        // split before the open corner where the stretch ends
                {0, 50 + d20},
                {BEVEND, 5},
                {-d30, 50},
                {BEVPOS, 13},
                {BEVSTART, 30},
                {-d30, 48},           // run-off point
                {-d30, 2 - d30},      // split before the end of the list
                {-d30, -d30},
                {BEVEND, 5}},
               "outer contour");
  set_UserReal(83, 7);
  List l7;
  ASSERT_EQ(build_list(0, 10, 1, cx, cy, rows, &l7), 0);
  ASSERT_EQ(l7.x.size(), l.x.size());
  EXPECT_NEAR(l7.y[8], 7, 1e-3);
  EXPECT_NEAR(l7.x[10], 7, 1e-3);
  // UserReal 83 of 0: no run-off points, the markers as before.
  set_UserReal(83, 0);
  ASSERT_EQ(build_list(0, 10, 1, cx, cy, rows, &l7), 0);
  EXPECT_EQ(l7.x.size(), l.x.size() - 6);
  EXPECT_EQ(markers(l7, BEVSTART).size(), 2u);
  EXPECT_EQ(markers(l7, BEVEND).size(), 3u);

  // The same rows on a hole: its corners join (with turns where the angle
  // changes), no run-off anywhere.
  for (float r83 : {2.0f, 7.0f}) {
    set_UserReal(83, r83);
    List hole;
    ASSERT_EQ(build_list(1, 10, 1, cx, cy, rows, &hole), 0);
    if (r83 == 2.0f) {
      l = hole;
      continue;
    }
    ASSERT_EQ(hole.x.size(), l.x.size());
    for (size_t k = 0; k < l.x.size(); ++k) {
      EXPECT_EQ(hole.x[k], l.x[k]) << k;
      EXPECT_EQ(hole.y[k], l.y[k]) << k;
    }
  }
}

// Rectangle 100 x 50, only the right side at 30 degrees (sensor on),
// thickness 10: the square sides run to the corners, and the tilted side is
// reached by a link from the corner, tilted from the corner on; its end links
// back upright. No corner point is dropped.
TEST_F(BevelList, ASideBetweenSquareSidesIsLinkedFromTheCorners) {
  rectangle(0, 0, 100, 50);
  std::vector<float> cx, cy;
  rect_contour(0, 0, 100, 50, 1, &cx, &cy);
  std::vector<BevelRow> rows(4, BevelRow{5, 0, 0, 0});
  rows[1] = BevelRow{5, 30, 0, 1};
  List l;
  ASSERT_EQ(build_list(0, 10, 1, cx, cy, rows, &l), 0);
  expect_pairs(l,
               {{0, 0}, {1, 1}, {0, 0}, {100, 0}, {BEVSTART, 1430}, {105.7735f, 0}, {105.7735f, 50}, {BEVEND, 5},
                {100, 50}, {0, 50}, {0, 0}},
               "right side bevelled");
}

// The corner arc of square rows: every row turn 3, angle 0, the turn flag
// (UserInt 51) on and the turn limit (UserReal 84) 190: the straight corner
// at (150, 0) gets an arc of radius 3 from 2.5 before it to 2.5 after it,
// bulging into the scrap; with the flag off, none.
TEST_F(BevelList, SquareRowsGetTheCornerArcWithTheTurnFlag) {
  set_UserReal(84, 190);
  // A 200 x 50 plate whose bottom side is two lines meeting at (150, 0),
  // run clockwise.
  line(0, 0, 0, 50);
  line(0, 50, 200, 50);
  line(200, 50, 200, 0);
  line(200, 0, 150, 0);
  line(150, 0, 0, 0);
  std::vector<float> cx{0, 0, 200, 200, 150, 0}, cy{0, 50, 50, 0, 0, 0};
  const std::vector<BevelRow> rows(5, BevelRow{3, 0, 0, 0});
  for (int flag : {1, 0}) {
    set_UserInt(51, flag);
    List l;
    ASSERT_EQ(build_list(0, 10, -1, cx, cy, rows, &l), 0) << flag;
    size_t arc = 0;
    for (size_t k = 2; k < l.x.size(); ++k)
      if (vx_is_arc_marker(l.x[k]) && std::fabs(l.x[k + 2] - 150) < 1) arc = k;
    if (!flag) {
      EXPECT_EQ(arc, 0u) << "no arc without the turn flag";
      continue;
    }
    ASSERT_GT(arc, 0u);
    size_t first = arc - 1;
    while (vx_is_bevel_marker(l.x[first])) --first;
    EXPECT_NEAR(l.x[first], 152.5, 1e-3);
    EXPECT_NEAR(l.y[first], 0, 1e-3);
    EXPECT_FLOAT_EQ(l.x[arc + 1], 3);
    EXPECT_NEAR(l.x[arc + 3], 147.5, 1e-3);
    EXPECT_NEAR(l.y[arc + 3], 0, 1e-3);
    // Centre on the part side (above), so the arc dips into the scrap.
    EXPECT_NEAR(l.x[arc + 2], 150, 1e-3);
    EXPECT_NEAR(l.y[arc + 2], std::sqrt(9 - 6.25), 1e-3);
    EXPECT_TRUE(markers(l, BEVSTART).empty());
    EXPECT_TRUE(markers(l, BEVEND).empty());
  }
}

// The ends of a turn's connection: across the chord of the turn's points on
// the contour, on the two offset pieces. A fillet of radius 3 at a square
// corner carried to pieces at offsets 2 and 4; an arc piece crossed twice
// gives the crossing on the scrap side of the chord.
TEST_F(BevelList, TurnEndsAreCarriedAcrossTheChordToThePieces) {
  const float d1 = 2, d2 = 4;
  const float ax[2] = {-50, 0}, ay[2] = {-d1, -d1};    // the piece before, along +x
  const float bx[2] = {-d2, -d2}, by[2] = {0, -50};    // the piece after, along -y
  float p1x, p1y, p2x, p2y;
  ASSERT_EQ(drawmod::bev_perp_points(-3, 0, 0, -3, ax, ay, 2, bx, by, 2, 0, 1, &p1x, &p1y, &p2x, &p2y), 0);
  EXPECT_NEAR(p1x, -3 - d1, 1e-4);
  EXPECT_NEAR(p1y, -d1, 1e-4);
  EXPECT_NEAR(p2x, -d2, 1e-4);
  EXPECT_NEAR(p2y, -3 - d2, 1e-4);
  // A piece too short for the line across the chord: no connection.
  const float shortx[2] = {-50, -10}, shorty[2] = {-d1, -d1};
  EXPECT_EQ(drawmod::bev_perp_points(-3, 0, 0, -3, shortx, shorty, 2, bx, by, 2, 0, 1, &p1x, &p1y, &p2x, &p2y), -1);
  // An arc piece (about (0, 10), radius 10, counter-clockwise from 180 to
  // 150 degrees) crossed by the vertical line at x = 5 twice: at y 1.34 and
  // 18.66; the chord runs along +x through the centre, so its left side is
  // up.
  const float arcx[5] = {-10, FLARC, 10, 0, -8.660254f}, arcy[5] = {10, 0, 1, 10, 15};
  const float after_x[2] = {20, 30}, after_y[2] = {10, 10};
  for (int orientation : {1, -1}) {
    // Outer contour: scrap left when running clockwise (-1), right when not.
    ASSERT_EQ(drawmod::bev_perp_points(5, 10, 25, 10, arcx, arcy, 5, after_x, after_y, 2, 0, orientation, &p1x, &p1y,
                                       &p2x, &p2y),
              0);
    EXPECT_NEAR(p1x, 5, 1e-3);
    EXPECT_NEAR(p1y, orientation == -1 ? 10 + std::sqrt(75.0) : 10 - std::sqrt(75.0), 1e-3) << orientation;
  }
}

// A hole bevelled 30 then 20 degrees: the turns at its corners start and end
// on the offset pieces (each turn point lies d from its side).
TEST_F(BevelList, TurnsOfAnAngleChangeStartAndEndOnTheOffsets) {
  rectangle(0, 0, 100, 50);
  std::vector<float> cx, cy;
  rect_contour(0, 0, 100, 50, 1, &cx, &cy);
  const std::vector<BevelRow> rows{{5, 30, 0, 0}, {5, 20, 0, 0}, {5, 20, 0, 0}, {5, 30, 0, 0}};
  const float d30 = float(std::tan(30 * 0.017453292) * 10), d20 = float(std::tan(20 * 0.017453292) * 10);
  List l;
  ASSERT_EQ(build_list(1, 10, 1, cx, cy, rows, &l), 0);
  int turns = 0;
  for (size_t k = 3; k + 3 < l.x.size(); ++k) {
    if (!vx_is_arc_marker(l.x[k])) continue;
    ++turns;
    size_t first = k - 1;
    while (vx_is_bevel_marker(l.x[first])) --first;
    const float sx = l.x[first], sy = l.y[first], ex = l.x[k + 3], ey = l.y[k + 3];
    // Each end is d30 or d20 inside the rectangle from the nearest side.
    for (auto [px, py] : {std::pair{sx, sy}, std::pair{ex, ey}}) {
      const double side = std::min({px, 100 - px, py, 50 - py});
      EXPECT_TRUE(std::fabs(side - d30) < 1e-3 || std::fabs(side - d20) < 1e-3) << px << " " << py;
    }
    EXPECT_GE(l.x[k + 1], 5 - 1e-4) << "at least the turn radius";
  }
  EXPECT_EQ(turns, 2) << "the angle changes twice at a corner with a turn";
}
