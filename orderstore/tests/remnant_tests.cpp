// The automatic remnant kernel: errors and raised arguments, the grid, hand-
// computed nests, the steps on their own, and random nests.
#include <cmath>
#include <random>
#include <vector>

#include "kernels/remnant.h"
#include "kernels/remnant_internal.h"
#include "order_test_util.h"
#include "ordfigures.h"
#include "outlines.h"
#include "planekit.h"
#include "shapestore.h"
#include "viewkit.h"

namespace {

using Pts = std::vector<RealPoint>;

// Holds the arguments and the results of one kernel call. The arguments are fields too because the
// kernel may change them, and the tests then read the changed values here.
struct Call {
  int err = -1;
  std::vector<float> cx, cy, rx, ry;
  float gx = 0, gy = 0, size = 0;
  float offset = 10, strip = 50, hstep = 100, vstep = 100, start = 5, end = 5;
  float left = 0, bottom = 0, right = 3000, top = 1500;

  // Each piece of the cut path ends with a separator point of (-999, -999), so counting separators
  // counts pieces. Both coordinates are tested; real cut points such as (-5, 1000) stay far above
  // the limit.
  int pieces() const {
    int n = 0;
    for (size_t i = 0; i < cx.size(); ++i) n += cx[i] < -998 && cy[i] < -998;
    return n;
  }
  // The pieces of the cut path without their separators.
  std::vector<rem::Poly> cut_pieces() const {
    // One piece is open from the start and each separator opens the next. As the path ends with a
    // separator, the last piece is empty and is dropped: two points and a separator give two
    // entries, then one. An empty path gives none.
    std::vector<rem::Poly> out(1);
    for (size_t i = 0; i < cx.size(); ++i)
      if (cx[i] < -998 && cy[i] < -998)
        out.emplace_back();
      else
        out.back().add(cx[i], cy[i]);
    out.pop_back();
    return out;
  }
};

// The area comes back through the last argument of geo_clock_2; its return value is not used.
double abs_area(const std::vector<float>& x, const std::vector<float>& y) {
  float a = 0;
  geo_clock_2(x.data(), y.data(), int(x.size()), &a);
  return a;
}

// Fixture for tests that go through a whole nest: place() fills the order, draw() turns the order
// into geometry, and run() lets the kernel work on that geometry. The order of these calls
// matters, since a part placed after draw() is not in the geometry the kernel reads.
class Remnant : public ordtest::OrderTest {
 protected:
  void SetUp() override {
    OrderTest::SetUp();
    // The geometry is kept outside the order, so it is cleared here and again in TearDown; items
    // left by one test would otherwise count as parts in the next.
    n_geomet_free();
    int v = 3;
    CUT_VALUES(&v);
    new_order();
  }
  void TearDown() override {
    n_geomet_free();
    OrderTest::TearDown();
  }

  // Unique part with one contour (arcs as marker groups), placed at (x, y).
  void place(const Pts& contour, float x, float y) {
    auto* u = new UPart;
    // The count before the part is added makes the names differ: P0, P1 and so on.
    u->setUPartName(u"P" + bk::from_utf8(std::to_string(ord_inq_npart())));
    // Builds the contour anew on each call, because addInternal takes two contour objects.
    auto make = [&] {
      auto* c = new PartInternal;
      for (const RealPoint& p : contour) c->AddXY(p.x, p.y);
      return c;
    };
    u->addInternal(make(), make());
    ord_AddPart(u);
    // Asked again after ord_AddPart, the count is now the number of the part just added, counted
    // from 1. Taking it before the add would place the part before it.
    NPart* np = placement(ord_inq_npart());
    np->setIn(x, y);
    ord_AddNestPart(np);
  }
  static Pts rect(float w, float h) { return {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}}; }
  // A rectangle whose right side is a half circle bulging to the right.
  static Pts dee(float w, float h) {
    // w is the straight length only; the bulge adds h / 2, so dee(100, 20) reaches x 110. The
    // marker group holds the radius h / 2 with direction 1, then the centre (w, h / 2), and the
    // arc ends at (w, h).
    return {{0, 0}, {w, 0}, {FLARC, 0}, {h / 2, 1}, {w, h / 2}, {w, h}, {0, h}, {0, 0}};
  }
  // The nest drawn into the current geometry, as the caller fills it.
  void draw() {
    // Cleared first so that a second draw() in one test does not add the nest twice.
    n_geomet_free();
    int refused = 0;
    n_ordgeo(0, &refused);
    // A refused item would leave a part out of the geometry, and the kernel could then cut through
    // it.
    ASSERT_EQ(refused, 0);
  }
  // Method 0 cuts around the parts, 1 in steps and 2 along one straight line. The arguments come
  // in by value, so a test can use the same Call again with its first values although the kernel
  // writes into the copy.
  Call run(int method, Call r = {}) {
    std::vector<float> cx(rem::kRoom), cy(rem::kRoom), rx(rem::kRoom), ry(rem::kRoom);
    // The counts start at 77 and the centre and size at -1, so an error path that forgets to clear
    // its outputs shows up as 77 points instead of none.
    int cn = 77, rn = 77;
    r.gx = r.gy = r.size = -1;
    // The offset, the steps and the plate box are passed as the addresses of the copy's own
    // fields; that is how raised or replaced values reach the returned Call.
    OTOREM(&method, &r.offset, &r.strip, &r.hstep, &r.vstep, &r.start, &r.end, &r.left, &r.bottom, &r.right,
           &r.top, cx.data(), cy.data(), &cn, rx.data(), ry.data(), &rn, &r.gx, &r.gy, &r.size, &r.err);
    r.cx.assign(cx.begin(), cx.begin() + cn);
    r.cy.assign(cy.begin(), cy.begin() + cn);
    r.rx.assign(rx.begin(), rx.begin() + rn);
    r.ry.assign(ry.begin(), ry.begin() + rn);
    return r;
  }
  static void expect_poly(const std::vector<float>& x, const std::vector<float>& y, const Pts& want) {
    // ASSERT leaves only this helper, not the calling test. It is needed because the loop indexes
    // x and y by the length of want.
    ASSERT_EQ(x.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_NEAR(x[i], want[i].x, 0.01) << "point " << i;
      EXPECT_NEAR(y[i], want[i].y, 0.01) << "point " << i;
    }
  }
};

constexpr float S = -999;

// ---------------------------------------------------------------- errors and arguments

TEST_F(Remnant, ErrorTable) {
  struct Case {
    const char* what;
    bool nest;
    float offset, strip, right;
    int want;
  };
  // The limits for a 3000 x 1500 plate: the strip may be 1500 / 3 = 500, and on a plate 1000 wide
  // only 333.3, so 400 fails there. With right at 500 the part ends on the plate's edge and
  // nothing is free. The plate of no width has strip 0, so the strip check does not answer before
  // the room check.
  const Case cases[] = {
      {"empty geometry", false, 10, 50, 3000, OTOREM_EMPTY},
      {"offset 150 accepted", true, 150, 50, 3000, OTOREM_OK},
      {"offset above 150", true, 150.01f, 50, 3000, OTOREM_OFFSET},
      {"offset 200 is an offset error, not no room", true, 200, 50, 3000, OTOREM_OFFSET},
      {"offset not a number", true, NAN, 50, 3000, OTOREM_OFFSET},
      {"strip a third of the height accepted", true, 10, 500, 3000, OTOREM_OK},
      {"strip above a third of the height", true, 10, 500.01f, 3000, OTOREM_STRIP},
      {"strip above a third of the width", true, 10, 400, 1000, OTOREM_STRIP},
      {"nothing free right of the parts", true, 10, 50, 500, OTOREM_NO_ROOM},
      {"a plate of no width", true, 10, 0, 0, OTOREM_NO_ROOM},
      {"a plate without end", true, 10, 50, INFINITY, OTOREM_NO_ROOM},
  };
  // Placed once for the whole table. The order keeps the part even in the empty case; only the
  // geometry decides whether there is something to work on.
  place(rect(400, 1000), 100, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.nest)
      draw();
    else
      n_geomet_free();
    Call r;
    r.offset = c.offset;
    r.strip = c.strip;
    r.right = c.right;
    r = run(2, r);
    EXPECT_EQ(r.err, c.want);
    if (c.want != OTOREM_OK) {
      EXPECT_TRUE(r.cx.empty()) << "outputs cleared on an error";
      EXPECT_TRUE(r.rx.empty());
      EXPECT_EQ(r.size, 0);
    } else {
      // The shortest cut is two ends and a separator; the shortest closed outline is a triangle
      // with its first point repeated.
      EXPECT_GE(r.cx.size(), 3u);
      EXPECT_GE(r.rx.size(), 4u);
    }
  }
}

TEST_F(Remnant, BoundaryPastTheRightEdgeByStepsIsNoRoom) {
  // Columns of 1000 counted from 299 right of the plate: a part reaching to
  // 2500 puts the boundary into the rightmost column, which ends 299 beyond
  // the plate.
  place(rect(2500, 600), 0, 0);
  draw();
  Call r;
  // The boundary is at 2500 + 10 = 2510. Three columns of 1000 counted back from 3299 have edges
  // at 2299 and 3299, so it moves to 3299, beyond 3000. With steps of 100 the next edge is 2599,
  // which is on the plate.
  r.hstep = 1000;
  EXPECT_EQ(run(1, r).err, OTOREM_NO_ROOM);
  r.hstep = 100;
  EXPECT_EQ(run(1, r).err, OTOREM_OK) << "fine columns end near the parts";
}

TEST_F(Remnant, RaisedArgumentsAreWrittenBack) {
  place(rect(400, 1000), 100, 100);
  draw();
  Call r;
  r.offset = 1;
  r.hstep = 1;
  r.vstep = 3;
  // The smallest values the kernel works with are 2.5 for the offset, 2.5 for the column step and
  // 25 for the row step; smaller ones are raised, not refused.
  Call steps = run(1, r);
  EXPECT_EQ(steps.err, OTOREM_OK);
  EXPECT_FLOAT_EQ(steps.offset, 2.5f);
  EXPECT_FLOAT_EQ(steps.hstep, 2.5f);
  EXPECT_FLOAT_EQ(steps.vstep, 25);
  Call around = run(0, r);
  EXPECT_FLOAT_EQ(around.offset, 2.5f);
  EXPECT_FLOAT_EQ(around.hstep, 1) << "steps are raised by steps only";
  EXPECT_FLOAT_EQ(around.vstep, 3);
  // An error before the raise leaves them as they were.
  n_geomet_free();
  // r still holds the values set above, since run() changed only its copies. The emptied geometry
  // makes the kernel stop before it raises them.
  Call empty = run(1, r);
  EXPECT_EQ(empty.err, OTOREM_EMPTY);
  EXPECT_FLOAT_EQ(empty.offset, 1);
}

TEST(RemnantGrid, ColumnsRowsAndMargins) {
  struct Case {
    float hstep, vstep;
    int plate_columns, plate_rows;
  };
  // The step is fitted to the plate: 3000 / 400 is 7 with a rest of 200, which is dropped and the
  // seven columns widened to 428.6. With 399 the rest is above 199.5 and makes an eighth column.
  // 1500 on 4000 would round to no row, so one is the minimum.
  const Case cases[] = {
      {400, 100, 7, 15},    // rest 200 is not more than half a step
      {399, 100, 8, 15},    // rest 207 is
      {5000, 25, 1, 60},    // a step wider than the plate still gives one column
      {100, 4000, 30, 1},   // and one row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hstep);
    const rem::ScanBox b = rem::scan_box(2, 10, c.hstep, c.vstep, 0, 0, 3000, 1500);
    const float cw = 3000.0f / c.plate_columns, rh = 1500.0f / c.plate_rows;
    EXPECT_FLOAT_EQ(b.column_width, cw);
    EXPECT_FLOAT_EQ(b.row_height, rh);
    // Extra cells must cover a margin of 40 round the plate. For the first case that is int(40 /
    // 428.6) + 2 = 2 columns on the left and int(40 / 100) + 1 = 1 row at each end; rows of 25
    // need int(1.6) + 1 = 2.
    const int k = int(40 / cw) + 2, r = int(40 / rh) + 1;
    EXPECT_EQ(b.columns, c.plate_columns + k);
    EXPECT_EQ(b.rows, c.plate_rows + 2 * r);
    EXPECT_FLOAT_EQ(b.left, -k * cw);
    EXPECT_FLOAT_EQ(b.right, 3299);
    EXPECT_FLOAT_EQ(b.bottom, -r * rh);
    EXPECT_FLOAT_EQ(b.top, 1500 + r * rh);
  }
  // Method 0 has no grid, so steps of 0 must not be divided by. The box is then the plate with 40
  // added at the left, bottom and top, and 339 at the right.
  const rem::ScanBox a = rem::scan_box(0, 10, 0, 0, 0, 0, 3000, 1500);
  EXPECT_FLOAT_EQ(a.left, -40);
  EXPECT_FLOAT_EQ(a.right, 3339);
  EXPECT_FLOAT_EQ(a.bottom, -40);
  EXPECT_FLOAT_EQ(a.top, 1540);
}

// ---------------------------------------------------------------- nests computed by hand

TEST_F(Remnant, OneRectangleStraightLine) {
  place(rect(400, 1000), 100, 100);
  draw();
  const Call r = run(2);
  ASSERT_EQ(r.err, OTOREM_OK);
  // The part's right side is at 100 + 400 = 500, and the offset puts the line at 510. The start
  // and end distances of 5 carry it past the plate to 1505 and -5.
  expect_poly(r.cx, r.cy, {{510, 1505}, {510, -5}, {S, S}});
  expect_poly(r.rx, r.ry, {{3000, 0}, {3000, 1500}, {510, 1500}, {510, 0}, {3000, 0}});
  EXPECT_NEAR(r.gx, 1755, 0.05);
  EXPECT_NEAR(r.gy, 750, 0.05);
  // The size is half the side of a square with the remnant's area, here 2490 x 1500. The centre
  // above is halfway between 510 and 3000.
  EXPECT_NEAR(r.size, 0.5 * std::sqrt(2490.0 * 1500.0), 0.01);
}

TEST_F(Remnant, OneRectangleAroundParts) {
  place(rect(400, 1000), 100, 100);
  draw();
  const Call r = run(0);
  ASSERT_EQ(r.err, OTOREM_OK);
  // Enters and leaves through the left edge, 10 clear of the part. Above
  // and below the part the envelope runs between rays 2.5 apart, so the
  // cut comes in by at most that much more.
  ASSERT_EQ(r.pieces(), 1);
  // The last entry is the separator, so the last real cut point is n - 2.
  const size_t n = r.cx.size();
  ASSERT_GE(n, 5u);
  EXPECT_FLOAT_EQ(r.cx[0], -5);
  EXPECT_FLOAT_EQ(r.cx[n - 2], -5);
  // The exact height is 1110, and a ray can lie up to 2.5 higher, so the middle of that range is
  // tested with half of it as tolerance. The lower end mirrors this below 90.
  EXPECT_NEAR(r.cy[0], 1111.25, 1.3);
  EXPECT_NEAR(r.cy[n - 2], 88.75, 1.3);
  float most = 0;
  for (size_t i = 0; i + 1 < n; ++i) {
    most = std::max(most, r.cx[i]);
    // A cut point must lie right of, above or below the part grown by the offset; being none of
    // these would mean it is nearer than 10.
    const bool clear = r.cx[i] >= 510 - 0.01f || r.cy[i] >= 1110 - 0.01f || r.cy[i] <= 90 + 0.01f;
    EXPECT_TRUE(clear) << r.cx[i] << ", " << r.cy[i];
  }
  EXPECT_NEAR(most, 510, 0.01);
  const size_t m = r.rx.size();
  ASSERT_GE(m, 7u);
  // Only the plate corners are compared here. The points between them follow the cut, and their
  // number depends on the rays.
  expect_poly({r.rx[0], r.rx[1], r.rx[2], r.rx[m - 2], r.rx[m - 1]}, {r.ry[0], r.ry[1], r.ry[2], r.ry[m - 2], r.ry[m - 1]},
              {{3000, 0}, {3000, 1500}, {0, 1500}, {0, 0}, {3000, 0}});
  // The hand figure takes away the part grown by the offset and extended to the left edge: 510
  // wide and from 90 to 1110, thus 1020 high. The cut may stay farther out and lose a little, but
  // it must not gain.
  const double hand = 3000.0 * 1500 - 510.0 * 1020;
  EXPECT_LE(abs_area(r.rx, r.ry), hand);
  EXPECT_GE(abs_area(r.rx, r.ry), hand - 2.5 * 520);
}

TEST_F(Remnant, LShapedNestGivesSteps) {
  place(rect(1000, 500), 0, 0);
  place(rect(400, 1000), 0, 500);
  draw();
  const Call r = run(1);
  ASSERT_EQ(r.err, OTOREM_OK);
  // Columns of 100 counted from 3299: the steps lie at 499 and 1099.
  expect_poly(r.cx, r.cy, {{499, 1505}, {499, 600}, {1099, 600}, {1099, -5}, {S, S}});
  expect_poly(r.rx, r.ry,
              {{3000, 0}, {3000, 1500}, {499, 1500}, {499, 600}, {1099, 600}, {1099, 0}, {3000, 0}});
  EXPECT_NEAR(r.size, 0.5 * std::sqrt(3000.0 * 1500 - 499.0 * 900 - 1099.0 * 600), 0.01);
}

TEST_F(Remnant, NarrowStripIsRemoved) {
  // Two parts with a gap of 30 between them, open to the remnant side.
  place(rect(1000, 600), 0, 0);
  place(rect(1000, 870), 0, 630);
  draw();
  Call r;
  // The offset takes 5 from each side of the gap, leaving a passage 20 wide from y 605 to 625. A
  // strip of 50 closes it, and a strip of 10 leaves it open.
  r.offset = 5;
  r.strip = 50;
  const Call kept = run(0, r);
  ASSERT_EQ(kept.err, OTOREM_OK);
  EXPECT_EQ(kept.pieces(), 1) << "the cut runs across the mouth of the gap";
  for (float x : kept.rx) EXPECT_GE(x, 995) << "at most a small bump into the gap's mouth";
  // The cut stands at 1000 + 5 = 1005, which leaves 1995 of the width.
  EXPECT_NEAR(abs_area(kept.rx, kept.ry), 1995.0 * 1500, 400);
  r.strip = 10;
  const Call into = run(0, r);
  ASSERT_EQ(into.err, OTOREM_OK);
  // The first piece goes in along the gap and out through the left edge, and the second comes back
  // in and down to the bottom. The passage adds about 20 x 1005 to the remnant, well above the
  // 5000 asked for below.
  EXPECT_EQ(into.pieces(), 2) << "a gap wider than the strip is cut into, through the left edge";
  EXPECT_GT(abs_area(into.rx, into.ry), abs_area(kept.rx, kept.ry) + 5000) << "the gap then belongs to the remnant";
}

TEST_F(Remnant, PlateGivenByItsOutline) {
  // A plate with its top-right corner cut off.
  const RealPoint plate[6] = {{0, 0}, {3000, 0}, {3000, 1000}, {2500, 1500}, {0, 1500}, {0, 0}};
  // The kernel takes the plate from the order's outline only when the order holds it and the form
  // code is 1, so both are set before the run.
  ord_setopl_p(plate, 6);
  ord_set_kodfrm(1);
  place(rect(400, 1000), 100, 100);
  draw();
  Call r;
  r.right = r.top = 1;  // replaced by the outline's box
  r = run(2, r);
  ASSERT_EQ(r.err, OTOREM_OK);
  EXPECT_FLOAT_EQ(r.right, 3000);
  EXPECT_FLOAT_EQ(r.top, 1500);
  // Cut to the outline, then the caller's distances of 5.
  expect_poly(r.cx, r.cy, {{510, 1505}, {510, -5}, {S, S}});
  expect_poly(r.rx, r.ry, {{510, 0}, {510, 1500}, {2500, 1500}, {3000, 1000}, {3000, 0}, {510, 0}});
  // The corner cut off is a triangle of 500 x 500 / 2 = 125000.
  EXPECT_NEAR(r.size, 0.5 * std::sqrt(2490.0 * 1500 - 125000), 0.01) << "clockwise outline, absolute area";
}

// ---------------------------------------------------------------- the steps on their own

TEST(RemnantSteps, EnvelopeOfOneVerticalLine) {
  n_geomet_free();
  n_dataln1(500, 100, 500, 900, -1);
  std::vector<float> x(8000), y(8000);
  float l = -50, r = 3000, b = 0, t = 1000;
  // n goes in with a value below the room of 8000 and comes back as the number of envelope points,
  // so it must be set again before each call.
  int n = 7884;
  // The envelope holds, for heights from top to bottom, the rightmost x at which a level ray meets
  // an item. A ray that meets nothing gives the left limit, here -50.
  PARREM(&l, &r, &b, &t, x.data(), y.data(), &n);
  ASSERT_GT(n, 3);
  bool met = false;
  for (int i = 0; i < n; ++i) {
    if (y[i] > 900 || y[i] < 100) {
      EXPECT_FLOAT_EQ(x[i], -50) << y[i];
    } else {
      EXPECT_FLOAT_EQ(x[i], 500) << y[i];
    }
    // Exact equality is meant: regular rays could pass just above or below 900, and the envelope
    // would then cut the corner of the line's end.
    met = met || (y[i] == 900 && x[i] == 500);
  }
  EXPECT_TRUE(met) << "the line's end is a ray of its own";
  EXPECT_FLOAT_EQ(y[0], 1000);
  EXPECT_FLOAT_EQ(y[n - 1], 0);
  // A ray through the listed item only.
  int item = 1, flag = 0, count = 1;
  float h = 500, ex = 0, rx = 0;
  // One ray at height h, tried against the item numbers in the list. At 500 it meets the line; at
  // 950 it passes above the end at 900 and returns the left limit.
  RAYREM(&h, &flag, &ex, &count, &item, &l, &r, &rx);
  EXPECT_FLOAT_EQ(rx, 500);
  h = 950;
  RAYREM(&h, &flag, &ex, &count, &item, &l, &r, &rx);
  EXPECT_FLOAT_EQ(rx, -50);
  n_geomet_free();
}

TEST(RemnantSteps, EnvelopeFollowsArcsAndIgnoresHiddenItems) {
  n_geomet_free();
  // A half circle bulging right, centre (1000, 500), radius 200, and a line
  // wholly left of it over the same heights.
  n_dataar1(200, 1, 1000, 500, 1000, 300, 1000, 700, -1);
  // Over these heights the arc is never left of about 1132, so the line at 900 must not show in
  // the envelope.
  n_dataln1(900, 350, 900, 650, -1);
  std::vector<float> x(8000), y(8000);
  float l = 0, r = 2000, b = 0, t = 1000;
  int n = 7884;
  PARREM(&l, &r, &b, &t, x.data(), y.data(), &n);
  float most = 0;
  for (int i = 0; i < n; ++i) {
    most = std::max(most, x[i]);
    if (y[i] > 300 && y[i] < 700) {
      // The right half of the circle solved for x: at height 500 it gives 1200, and towards 300
      // and 700 it falls to 1000.
      const float want = 1000 + std::sqrt(200.0f * 200 - (y[i] - 500) * (y[i] - 500));
      EXPECT_NEAR(x[i], want, 0.05) << y[i];
    }
  }
  EXPECT_NEAR(most, 1200, 0.05);
  n_geomet_free();
}

TEST(RemnantSteps, EnvelopeKeepsTheTipOfAPolyline) {
  n_geomet_free();
  // A path pointing right with its tip between two regular rays.
  const float arrow[6] = {0, 0, 1000, 501.3f, 0, 1000};
  ASSERT_GE(n_datast1(arrow, 3, -1), 0);
  std::vector<float> x(8000), y(8000);
  float l = -10, r = 2000, b = -10, t = 1010;
  int n = 7884;
  PARREM(&l, &r, &b, &t, x.data(), y.data(), &n);
  bool tip = false;
  // Rays at 502.5 and 500 would meet the path at about 997.6 and 997.4, so x 1000 appears only if
  // the vertex has a ray of its own.
  for (int i = 0; i < n; ++i) tip = tip || (x[i] == 1000 && y[i] == 501.3f);
  EXPECT_TRUE(tip);
  n_geomet_free();
}

TEST(RemnantSteps, InBoxEdgesIncluded) {
  std::vector<float> x = {0, 10}, y = {0, 0};
  int n = 2, hit = -1;
  float l = 10, b = -1, r = 20, t = 1;
  INBOXS(x.data(), y.data(), &n, &l, &b, &r, &t, &hit);
  EXPECT_EQ(hit, 1) << "an end on the box's left edge";
  // Both ends are outside the box, so testing the points alone would not find it. Between y -1 and
  // 1 the segment runs from x 13 to 17, inside 10 to 20.
  x = {5, 25};
  y = {-5, 5};
  INBOXS(x.data(), y.data(), &n, &l, &b, &r, &t, &hit);
  EXPECT_EQ(hit, 1) << "a segment crossing the box";
  // Ends 0.1 short of the left edge, so there is no generous tolerance in the test.
  x = {0, 9.9f};
  y = {0, 0};
  INBOXS(x.data(), y.data(), &n, &l, &b, &r, &t, &hit);
  EXPECT_EQ(hit, 0);
}

TEST(RemnantSteps, StraightAndStepped) {
  // Boundary from the top at x 50 to the bottom at x 180.
  std::vector<float> x = {50, 50, 180, 180}, y = {300, 150, 150, -100};
  std::vector<float> ox(100), oy(100);
  // The method numbers here are not those of OTOREM: in this step 1 gives the straight line and 2
  // the stepped one. The grid is 5 columns from -100 to 400 and 4 rows from 300 down to -100.
  int n = 4, on = 0, method = 1, cols = 5, rows = 4;
  float sb = -100, sr = 400, st = 300, cw = 100, rh = 100;
  STPREM(&method, &sb, &sr, &st, &cols, &cw, &rows, &rh, x.data(), y.data(), &n, ox.data(), oy.data(), &on);
  ASSERT_EQ(on, 2);
  // The straight line takes the boundary's largest x as it is and does not round it to a column
  // edge. It runs over the full height of the grid.
  EXPECT_FLOAT_EQ(ox[0], 180);
  EXPECT_FLOAT_EQ(oy[0], 300);
  EXPECT_FLOAT_EQ(oy[1], -100);
  method = 2;
  STPREM(&method, &sb, &sr, &st, &cols, &cw, &rows, &rh, x.data(), y.data(), &n, ox.data(), oy.data(), &on);
  // Rows 300..200: x 50 lies in the cell 0..100 -> its right x 100; rows
  // 200..100 and below reach 180 -> 200.
  const std::vector<float> wx = {100, 100, 200, 200}, wy = {300, 200, 200, -100};
  ASSERT_EQ(on, 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(ox[i], wx[i]);
    EXPECT_FLOAT_EQ(oy[i], wy[i]);
  }
  // A row whose boundary lies in the rightmost cell steps at the grid's right x.
  x = {390, 390};
  y = {300, -100};
  n = 2;
  STPREM(&method, &sb, &sr, &st, &cols, &cw, &rows, &rh, x.data(), y.data(), &n, ox.data(), oy.data(), &on);
  // Rows with the same x are joined, so a constant boundary gives just its two ends.
  ASSERT_EQ(on, 2);
  EXPECT_FLOAT_EQ(ox[0], 400);
  // A row the boundary does not reach steps at the grid's left edge.
  x = {-150, -150};
  y = {300, -100};
  n = 2;
  STPREM(&method, &sb, &sr, &st, &cols, &cw, &rows, &rh, x.data(), y.data(), &n, ox.data(), oy.data(), &on);
  ASSERT_EQ(on, 2);
  EXPECT_FLOAT_EQ(ox[0], -100);
}

TEST(RemnantSteps, StripRemovalLeavesWidePolygonsAlone) {
  // This test has no fixture to set the tolerance code, so it is set here before the polygon
  // routine runs.
  int code = 2;
  SET_KODTOL(&code);
  std::vector<float> x = {0, 100, 100, 0, 0}, y = {0, 0, 100, 100, 0}, ox(100), oy(100);
  int n = 5, on = 0, fail = -1;
  float m = 20;
  KNIREM(x.data(), y.data(), &n, &m, ox.data(), oy.data(), &on, &fail);
  EXPECT_EQ(fail, 0);
  ASSERT_EQ(on, 5);
  for (int i = 0; i < 5; ++i) {
    // A polygon with no place narrower than 20 must come back with the same points, order and
    // starting point.
    EXPECT_FLOAT_EQ(ox[i], x[i]);
    EXPECT_FLOAT_EQ(oy[i], y[i]);
  }
  // A tongue 10 wide reaching out of the square is cut off at its root.
  x = {0, 100, 100, 200, 200, 100, 100, 0, 0};
  y = {0, 0, 40, 40, 50, 50, 100, 100, 0};
  n = 9;
  KNIREM(x.data(), y.data(), &n, &m, ox.data(), oy.data(), &on, &fail);
  EXPECT_EQ(fail, 0);
  for (int i = 0; i < on; ++i) EXPECT_LE(ox[i], 105) << "at most a bump at the root";
}

TEST(RemnantSteps, CutOnTheRectangle) {
  // One boundary, the two distances and what they must give. cut lists its separators as points;
  // outline is the number of outline points with the repeated closing point counted.
  struct Case {
    const char* what;
    std::vector<float> x, y;
    float s, e;
    Pts cut;
    size_t outline;
  };
  // Boundaries run from above the plate to below it, or to where they leave on the left. A
  // straight cut leaves four corners and the closing point, thus 5; going out to the left edge and
  // back makes it 9. In the case with -200 the boundary turns left after only 50, so there is no
  // room to walk back and the cut starts on the edge at 1500.
  const Case cases[] = {
      {"top to bottom, distances above 0.2", {500, 500}, {1600, -100}, 10, 20,
       {{500, 1510}, {500, 1500}, {500, 0}, {500, -20}, {S, S}}, 5},
      {"start distance 0.2 or less: one start point", {500, 500}, {1600, -100}, 0.2f, 0,
       {{500, 1500.2f}, {500, 0}, {S, S}}, 5},
      {"negative distances stop inside the plate", {500, 500}, {1600, -100}, -10, -20,
       {{500, 1490}, {500, 20}, {S, S}}, 5},
      {"out through the left edge and back in", {-50, 600, 600, -50, -50, 600, 600},
       {1600, 1600, 1000, 1000, 500, 500, -100}, 5, 5,
       {{600, 1505}, {600, 1500}, {600, 1000}, {0, 1000}, {-5, 1000}, {S, S}, {-5, 500}, {0, 500}, {600, 500},
        {600, 0}, {600, -5}, {S, S}}, 9},
      {"a negative start beyond the boundary's reach starts on the edge", {500, 500, -50}, {1600, 1450, 1450}, -200, 5,
       {{500, 1500}, {500, 1450}, {0, 1450}, {-5, 1450}, {S, S}}, 7},
      {"in and out through the left edge", {-50, -50, 600, 600, -50, -50}, {1600, 1000, 1000, 500, 500, -100}, 5, 5,
       {{-5, 1000}, {0, 1000}, {600, 1000}, {600, 500}, {0, 500}, {-5, 500}, {S, S}}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<float> x = c.x, y = c.y, cx(100), cy(100), rx(100), ry(100);
    int n = int(x.size()), cn = 0, rn = 0;
    float s = c.s, e = c.e, L = 0, B = 0, R = 3000, T = 1500;
    CUTREM(x.data(), y.data(), &n, &s, &e, &L, &B, &R, &T, cx.data(), cy.data(), &cn, rx.data(), ry.data(), &rn);
    // Stops the test on a wrong count, because the loop reads c.cut up to cn.
    ASSERT_EQ(cn, int(c.cut.size()));
    for (int i = 0; i < cn; ++i) {
      EXPECT_NEAR(cx[i], c.cut[i].x, 0.01) << i;
      EXPECT_NEAR(cy[i], c.cut[i].y, 0.01) << i;
    }
    ASSERT_EQ(size_t(rn), c.outline);
    EXPECT_FLOAT_EQ(rx[0], rx[rn - 1]) << "closed";
    EXPECT_FLOAT_EQ(ry[0], ry[rn - 1]);
  }
  // An entry without an exit is refused: nothing comes out.
  std::vector<float> x = {500, 500}, y = {1600, 700}, cx(100), cy(100), rx(100), ry(100);
  int n = 2, cn = 9, rn = 9;
  float s = 5, e = 5, L = 0, B = 0, R = 3000, T = 1500;
  CUTREM(x.data(), y.data(), &n, &s, &e, &L, &B, &R, &T, cx.data(), cy.data(), &cn, rx.data(), ry.data(), &rn);
  EXPECT_EQ(cn, 0);
  EXPECT_EQ(rn, 0);
}

TEST(RemnantSteps, OutlineCutErrorsAndEnds) {
  // Clockwise square plate 0..100; a cut that crosses its outline three times.
  std::vector<float> ox = {0, 0, 100, 100, 0}, oy = {0, 100, 100, 0, 0};
  std::vector<float> cx = {50, 50, 150, S}, cy = {150, 50, 50, S}, nx(100), ny(100), rx(100), ry(100);
  int on = 5, cn = 4, nn = 9, rn = 9, err = -1;
  float B = 0, T = 100;
  REM_REM(ox.data(), oy.data(), &on, cx.data(), cy.data(), &cn, &B, &T, nx.data(), ny.data(), &nn, rx.data(),
          ry.data(), &rn, &err);
  // The cut crosses at (50, 100) and (100, 50). What is left is these two points, the bend at (50,
  // 50) and the separator, thus 4.
  EXPECT_EQ(err, 0) << "in at the top, out through the right side";
  EXPECT_EQ(nn, 4);
  cx = {50, 50, 150, 150, S};
  cy = {150, 50, 50, -50, S};
  cn = 5;
  // Down through the top, right through the side, down past the bottom: 2 crossings only again,
  // so add a third by running back into the plate.
  cx = {50, 50, 150, 150, 90, S};
  cy = {150, 50, 50, 30, 30, S};
  cn = 6;
  REM_REM(ox.data(), oy.data(), &on, cx.data(), cy.data(), &cn, &B, &T, nx.data(), ny.data(), &nn, rx.data(),
          ry.data(), &rn, &err);
  EXPECT_EQ(err, OTOREM_OUTLINE) << "an odd number of crossings";
  EXPECT_EQ(nn, 0);

  // A negative end distance walks back along the piece.
  std::vector<float> px = {0, 10, 10}, py = {0, 0, 10};
  int pn = 3;
  // The last segment is 10 long and is used up, which removes its point. The other 5 come off the
  // segment before it, so the end lies at (5, 0) and the count falls to 2.
  float s = 0, e = -15;
  REM_END(&s, &e, px.data(), py.data(), &pn);
  ASSERT_EQ(pn, 2);
  EXPECT_FLOAT_EQ(px[1], 5);
  EXPECT_FLOAT_EQ(py[1], 0);
  // A positive start distance lengthens the first segment.
  px = {0, 10};
  py = {0, 0};
  pn = 2;
  s = 3;
  e = 0;
  REM_END(&s, &e, px.data(), py.data(), &pn);
  EXPECT_FLOAT_EQ(px[0], -3);
}

TEST(RemnantSteps, OutlineCutThroughACorner) {
  // Through the corner (100, 100) of the clockwise square: one crossing
  // there, found on both of the corner's segments.
  std::vector<float> ox = {0, 0, 100, 100, 0}, oy = {0, 100, 100, 0, 0};
  std::vector<float> cx = {150, 50, 50, S}, cy = {150, 50, -50, S}, nx(100), ny(100), rx(100), ry(100);
  int on = 5, cn = 4, nn = 0, rn = 0, err = -1;
  float B = 0, T = 100;
  // Counting the corner on both segments would make three crossings with the exit at (50, 0), and
  // an odd number is an error. The two hits must therefore become one.
  REM_REM(ox.data(), oy.data(), &on, cx.data(), cy.data(), &cn, &B, &T, nx.data(), ny.data(), &nn, rx.data(),
          ry.data(), &rn, &err);
  ASSERT_EQ(err, 0);
  ASSERT_EQ(nn, 4);
  EXPECT_FLOAT_EQ(nx[0], 100);
  EXPECT_FLOAT_EQ(ny[0], 100);
  EXPECT_FLOAT_EQ(nx[2], 50);
  EXPECT_FLOAT_EQ(ny[2], 0);
  ASSERT_EQ(rn, 5);
  // The part right of the cut is a 50 x 50 square below y 50 and a triangle of 50 x 50 / 2 above
  // it: 2500 + 1250.
  EXPECT_NEAR(abs_area({rx.begin(), rx.begin() + rn}, {ry.begin(), ry.begin() + rn}), 3750, 0.01);
}

TEST(RemnantSteps, KnivesLeaveMiddlePiecesAlone) {
  std::vector<float> ox = {0, 0, 100, 100, 0}, oy = {0, 100, 100, 0, 0};
  std::vector<float> cx = {50, 50, S, 70, 70, S, 60, 60, S}, cy = {125, 80, S, 70, 30, S, 20, -25, S};
  // Copies, because REM_KNIVES changes the path in place.
  const std::vector<float> x0 = cx, y0 = cy;
  int on = 5, cn = 9;
  float m = 20, B = 0, T = 100;
  // The first piece already starts 25 above the plate and the last ends 25 below it, straight out,
  // so they stay as they are too. The middle piece has both ends inside the plate and must not be
  // drawn out to an edge.
  REM_KNIVES(&m, ox.data(), oy.data(), &on, &B, &T, cx.data(), cy.data(), &cn);
  ASSERT_EQ(cn, 9);
  for (int i = 0; i < 9; ++i) {
    EXPECT_FLOAT_EQ(cx[i], x0[i]) << i;
    EXPECT_FLOAT_EQ(cy[i], y0[i]) << i;
  }
  // Every piece gets the distances.
  float s = 5, e = 5;
  // Each piece grows by 5 at both ends along its own direction: 125 to 130 and 80 to 75, then 70
  // to 75 and 30 to 25, and the last end from -25 to -30. The separators at 2, 5 and 8 must not be
  // taken for points to lengthen.
  REM_ENDS(&s, &e, cx.data(), cy.data(), &cn);
  ASSERT_EQ(cn, 9);
  EXPECT_FLOAT_EQ(cy[0], 130);
  EXPECT_FLOAT_EQ(cy[1], 75);
  EXPECT_FLOAT_EQ(cy[3], 75);
  EXPECT_FLOAT_EQ(cy[4], 25);
  EXPECT_FLOAT_EQ(cy[7], -30);
}

TEST_F(Remnant, ToleranceCodeHeldForTheCallOnly) {
  place(rect(400, 1000), 100, 100);
  draw();
  int code = 1, now = 0;
  // A code of 1 is set by the caller; the run may work with another one but has to put this back
  // before it returns.
  SET_KODTOL(&code);
  EXPECT_EQ(run(0).err, OTOREM_OK);
  GET_KODTOL(&now);
  EXPECT_EQ(now, 1) << "the caller's code comes back";
  // CUT_VALUES changes the tolerance code as well: called with 1, it leaves the code at 2. Code
  // that needs its own tolerance has to set it after this call.
  CUT_VALUES(&code);
  GET_KODTOL(&now);
  EXPECT_EQ(now, 2);
}

TEST(RemnantSteps, KnifeEndsAPieceStraightOut) {
  // Plate top at 100; the piece's last segment runs left 5 below it.
  std::vector<float> ox = {0, 0, 100, 100, 0}, oy = {0, 100, 100, 0, 0};
  std::vector<float> px = {80, 80, 60, 60, 20}, py = {-20, 50, 50, 95, 95};
  int on = 5, pn = 5, dir = 1;
  float m = 20, B = 0, T = 100;
  // The last segment stays within 20 of the top edge, which would leave a thin strip of 5. Its end
  // is therefore moved from (20, 95) to stand over (60, 95), outside the plate; the number of
  // points stays the same.
  REM_KNIFE(&m, &dir, &B, &T, ox.data(), oy.data(), &on, px.data(), py.data(), &pn);
  ASSERT_EQ(pn, 5);
  EXPECT_FLOAT_EQ(px[3], 60);
  EXPECT_FLOAT_EQ(py[3], 95);
  EXPECT_FLOAT_EQ(px[4], 60);
  EXPECT_FLOAT_EQ(py[4], 125) << "25 above the edge, straight up";
}

TEST(RemnantSteps, SqueezeDropsMarkedCrossings) {
  // Eight parallel arrays describe the crossings, and 9999 in the seventh marks the middle one as
  // dropped. Its slot must go from each array together, or the entries would no longer belong to
  // one crossing: the 3 and the 2.5 both move into slot 1.
  float a[8][3] = {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {1, 2, 3}, {0.5f, 9999, 2.5f}, {1, 2, 3}};
  int count = 3;
  SQUEEZE_REM(&count, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
  ASSERT_EQ(count, 2);
  EXPECT_FLOAT_EQ(a[0][1], 3);
  EXPECT_FLOAT_EQ(a[6][1], 2.5f);
}

// ---------------------------------------------------------------- random nests

struct Nest {
  std::vector<std::vector<float>> x, y;  // placed outlines, arcs broken into points
  // Exact area of the parts, with the half circles by formula and not from the broken points.
  double used = 0;
};

// Adds random nests to the fixture and checks them by rules that hold for any good result, as
// there are no hand-computed figures for them.
class RandomRemnant : public Remnant {
 protected:
  float uni(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }

  // Parts in cells of 300 x 300 over the left columns of the plate.
  Nest random_nest(int most_columns = 8) {
    Nest nest;
    const int columns = 1 + int(rng_() % most_columns);
    for (int cx = 0; cx < columns; ++cx)
      for (int cy = 0; cy < 5; ++cy) {
        // About a third of the cells stay empty, so a nest can have no parts at all; the tests
        // skip such a nest.
        if (rng_() % 3 == 0) continue;
        const bool arc = rng_() % 2;
        // The bulge counts in the width: with h 200 the straight length is at most 180, and the
        // part reaches 280 at most.
        const float h = uni(40, 250), w = std::min(uni(40, 250), arc ? 280 - h / 2 : 280);
        const Pts c = arc ? dee(w, h) : rect(w, h);
        // A part ends at most 290 into its cell, so neighbours keep 10 apart and never overlap.
        // The upper limits stay positive, at least 10 across and 40 up.
        place(c, cx * 300 + uni(0, 290 - w - (arc ? h / 2 : 0)), cy * 300 + uni(0, 290 - h));
        nest.used += double(w) * h + (arc ? M_PI * h * h / 8 : 0);
      }
    for (int i = 0; i < ord_inq_nparts(); ++i) {
      RealPoint* pts = nullptr;
      // The outlines are read back from the order at their placed position, so the checks compare
      // against what the order holds and not against the numbers used to build it.
      const int n = ord_getpan(i, 0, &pts);
      std::vector<float> px, py;
      for (int k = 0; k < n; ++k) {
        px.push_back(pts[k].x);
        py.push_back(pts[k].y);
      }
      utl_free(pts);
      float *bx = nullptr, *by = nullptr;
      int bn = 0, m = int(px.size());
      // Breaks the arc marker groups into points, since the polygon tests in check() work on plain
      // points. The new arrays are released with utl_free, like the outline itself.
      geo_crtoor(0.05f, 0, px.data(), py.data(), &m, &bx, &by, &bn);
      nest.x.emplace_back(bx, bx + bn);
      nest.y.emplace_back(by, by + bn);
      utl_free(bx);
      utl_free(by);
    }
    return nest;
  }

  // The nest as whole closed paths (polylines holding their arcs), the way
  // the cutting list comes into the geometry.
  void draw_as_paths() {
    n_geomet_free();
    for (int i = 0; i < ord_inq_nparts(); ++i) {
      RealPoint* pts = nullptr;
      const int n = ord_getpan(i, 0, &pts);
      ASSERT_GE(n_datast1(reinterpret_cast<const float*>(pts), n, -1), 0);
      // A path must be stored as one polyline item; broken into single lines and arcs it would
      // test the same thing as draw().
      ASSERT_EQ(n_inq_intgm(npgeo() - 1), GK_STRING);
      utl_free(pts);
    }
  }

  // The lower ends of the ranges are not below the values to which the kernel raises small
  // arguments, and the upper ends keep clear of the offset and strip limits. A failed run on a
  // rectangle can thus only mean no room.
  Call random_call(int method) {
    Call r;
    r.offset = uni(2.5f, 20);
    r.strip = uni(5, 120);
    r.hstep = uni(5, 300);
    r.vstep = uni(25, 300);
    return run(method, r);
  }

  // The remnant lies on the plate, no part enters it or comes much nearer
  // than the offset, the cut crosses no part, and the areas add up.
  static void check(const Call& r, const Nest& nest, const std::vector<float>& plate_x,
                    const std::vector<float>& plate_y, double plate_area) {
    const int pn = int(plate_x.size());
    for (size_t i = 0; i < r.rx.size(); ++i) {
      int seg;
      float t, fx, fy;
      // Much of the remnant's outline runs on the plate's edge, where the inside test may answer
      // either way, so a point within 0.01 of the edge counts too.
      const bool on = geo_inpoly2(r.rx[i], r.ry[i], plate_x.data(), plate_y.data(), pn) ||
                      geo_closst_2(plate_x.data(), plate_y.data(), pn, r.rx[i], r.ry[i], &seg, &t, &fx, &fy) < 0.01;
      EXPECT_TRUE(on) << r.rx[i] << ", " << r.ry[i];
    }
    const int rn = int(r.rx.size());
    for (size_t k = 0; k < nest.x.size(); ++k) {
      const auto &px = nest.x[k], &py = nest.y[k];
      for (size_t i = 0; i < px.size(); ++i) {
        EXPECT_EQ(geo_inpoly2(px[i], py[i], r.rx.data(), r.ry.data(), rn), 0)
            << "part " << k << " point " << px[i] << ", " << py[i];
        int seg;
        float t, fx, fy;
        // The offset, less what rays 2.5 apart and the strip removal's
        // corners may take off.
        EXPECT_GE(geo_closst_2(r.rx.data(), r.ry.data(), rn, px[i], py[i], &seg, &t, &fx, &fy), r.offset - 1.0)
            << "part " << k;
      }
      // Points outside are not enough: a thin part of the remnant could pass between two of them,
      // so the outlines must not cross either. With no output arrays the call only counts.
      EXPECT_EQ(geo_xstasta(0, px.data(), py.data(), int(px.size()), r.rx.data(), r.ry.data(), rn, nullptr, nullptr, 0),
                0);
      // Tested piece by piece, because the separators in the joined path would make false segments
      // to (-999, -999).
      for (const rem::Poly& piece : r.cut_pieces())
        EXPECT_EQ(geo_xstasta(0, piece.x.data(), piece.y.data(), piece.n(), px.data(), py.data(), int(px.size()),
                              nullptr, nullptr, 0),
                  0)
            << "part " << k;
    }
    // The remnant and the parts may not take more than the plate together; the 1 allows for
    // rounding.
    EXPECT_LE(abs_area(r.rx, r.ry) + nest.used, plate_area + 1);
  }

  // A fixed seed makes a failing case come back in the next run. The fixture is built anew for
  // each test, so one test's draws do not shift the other's.
  std::mt19937 rng_{20261217};
};

TEST_F(RandomRemnant, RectanglePlates) {
  const std::vector<float> px = {0, 3000, 3000, 0, 0}, py = {0, 0, 1500, 1500, 0};
  int done = 0;
  const int kCases = 240;
  for (int t = 0; t < kCases; ++t) {
    // The order is built afresh for each case, as random_nest() adds to whatever the order holds
    // and also reads all its placed parts back.
    order_free();
    new_order();
    const Nest nest = random_nest();
    if (nest.x.empty()) continue;
    // Odd cases bring the nest in as whole paths and even ones as drawn items, so both kinds of
    // geometry meet the same checks.
    if (t % 2)
      draw_as_paths();
    else
      draw();
    const int method = int(rng_() % 3);
    SCOPED_TRACE(testing::Message() << "case " << t << " method " << method);
    const Call r = random_call(method);
    if (r.err != OTOREM_OK) {
      EXPECT_EQ(r.err, OTOREM_NO_ROOM);
      continue;
    }
    ++done;
    check(r, nest, px, py, 3000.0 * 1500);
  }
  // Keeps the test from passing on nests that were skipped or refused, for which nothing is
  // checked.
  EXPECT_GT(done, kCases / 2) << "most random nests leave a remnant";
}

TEST_F(RandomRemnant, OutlinePlates) {
  int done = 0;
  const int kCases = 120;
  for (int t = 0; t < kCases; ++t) {
    order_free();
    new_order();
    // The right-hand corners cut off, by random amounts, down to where the
    // parts may reach.
    const float a = uni(0, 850), b = uni(0, 850);
    std::vector<RealPoint> plate = {{0, 0}, {3000 - b, 0}, {3000, b}, {3000, 1500 - a}, {3000 - a, 1500}, {0, 1500},
                                    {0, 0}};
    ord_setopl_p(plate.data(), int(plate.size()));
    ord_set_kodfrm(1);
    std::vector<float> px, py;
    for (const RealPoint& p : plate) {
      px.push_back(p.x);
      py.push_back(p.y);
    }
    const Nest nest = random_nest(7);
    if (nest.x.empty()) continue;
    draw();
    const int method = int(rng_() % 3);
    SCOPED_TRACE(testing::Message() << "case " << t << " method " << method);
    const Call r = random_call(method);
    if (r.err != OTOREM_OK) {
      // With an outline plate a cut may also meet the outline an odd number of times, which the
      // kernel refuses with its own error.
      EXPECT_TRUE(r.err == OTOREM_NO_ROOM || r.err == OTOREM_OUTLINE) << r.err;
      continue;
    }
    ++done;
    // Each cut corner is a right triangle with equal legs, so it takes a * a / 2 or b * b / 2 from
    // the plate.
    check(r, nest, px, py, 3000.0 * 1500 - a * a / 2 - b * b / 2);
  }
  EXPECT_GT(done, kCases / 2) << "most random nests leave a remnant";
}

}  // namespace

namespace {

// The tracing aids draw in overlay 2 and leave the drawing in overlay 0.
TEST(RemnantTrace, PolylinesAndFramesInTheTraceOverlay) {
  vk::reset();
  set_color_ind(4);
  float x[4] = {0, 10, -999, 20}, y[4] = {0, 0, -999, 5};
  int n = 2;
  // Only the first two points count here, which gives one item with one segment. The four points
  // of the next call give one as well.
  DRAW_POLY(x, y, &n);
  n = 4;
  DRAW_POLYB(x, y, &n);  // the segments to and from the separator are skipped
  float l = 1, b = 2, r = 3, t = 4;
  int colour = 9;
  DFRAME(&l, &b, &r, &t, &colour);
  // A single point has no segment, so this call must add no item.
  int none = 1;
  DRAW_POLY(x, y, &none);  // nothing to draw
  std::vector<vk::Item> trace;
  for (const vk::Item& it : vk::items()) trace.push_back(it);
  // One item from each polyline call and one for each side of the frame. The assertion guards the
  // indexing below.
  ASSERT_EQ(trace.size(), 2u + 4u);
  EXPECT_EQ(trace[0].overlay, 2);
  EXPECT_EQ(trace[0].color, 4) << "DRAW_POLY keeps the colour";
  EXPECT_FLOAT_EQ(trace[0].segs[0].x1, 10);
  EXPECT_EQ(trace[1].color, 1);
  EXPECT_FLOAT_EQ(trace[1].width, 2);
  EXPECT_FLOAT_EQ(trace[1].segs[0].x1, 10);
  for (size_t i = 2; i < trace.size(); ++i) {
    EXPECT_EQ(trace[i].overlay, 2);
    EXPECT_EQ(trace[i].color, 9);
  }
  EXPECT_FLOAT_EQ(trace[4].segs[0].y1, 4) << "the frame's right side";
  // The aids have to switch back to overlay 0, or whatever is drawn next would land among the
  // trace.
  EXPECT_EQ(inq_ovl(), 0);
  vk::reset();
}

}  // namespace
