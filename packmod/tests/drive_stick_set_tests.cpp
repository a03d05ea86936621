// Sticking the driven part to an edge or a corner under the grain rule,
// picking it, and setting it down.
#include <cmath>

#include "nest_drive.h"
#include "nest_test_util.h"
#include "ordpick.h"

namespace {

using nesttest::square_pts;
constexpr float kDeg = 0.017453292519943295f;

class Stick : public nesttest::NestOrderTest {
 protected:
  void SetUp() override {
    NestOrderTest::SetUp();
    box_plate(1000, 500);
    ord_set_offdrv(2);
    u = add_part({square_pts(0, 0, 50, 30)});
    ord_set_radpa(u - 1, 60);
    d = place(u, 500, 200);
    ord_set_ndrive(d);
    int m = d;
    PAROFS(&m);
    ASSERT_EQ(m, d);
    nest_state().hooks.udist = [](int px) { return float(px); };  // one unit a pixel
  }
  static packmod::NestState& nest_state() { return packmod::nest_state(); }
  // Points at the driven part, then at the target: answers STICK's failure.
  int stick(float dx, float dy, float tx, float ty, int mode) {
    float px = dx, py = dy, ox, oy, pos, ang;
    int elem = 0, failed = 0;
    PTDRV(&px, &py, &ox, &oy, &elem, &pos, &ang, &failed);
    if (failed) return 100 + failed;
    float nx, ny;
    STICK(&tx, &ty, &mode, &elem, &pos, &ang, &nx, &ny, &failed);
    return failed;
  }
  int u = 0, d = 0;
};

TEST_F(Stick, EdgeModeMovesThePartOntoTheEdgeAtTheStandoff) {
  // The bottom element (runs +x) against the plate's bottom edge (runs -x).
  EXPECT_EQ(stick(520, 201, 300, 0.5f, 1), 0);
  EXPECT_FLOAT_EQ(ord_get_angin(d - 1), 0);
  EXPECT_NEAR(ord_yin(d - 1), 2.003f, 1e-4f);
  EXPECT_NEAR(ord_xin(d - 1), 300 - 20, 1e-3f);
}

TEST_F(Stick, CornerModeTurnsThePartIntoTheCorner) {
  // The right element (runs +y; position 0.3 on it) into the lower left
  // corner (the end of the bottom edge, position 0.997): the part turns a
  // quarter clockwise and the element's start, the part's point (50, 0),
  // lands on the corner moved in by the standoff.
  EXPECT_EQ(stick(549, 209, 3, 0.5f, 3), 0);
  EXPECT_NEAR(ord_get_angin(d - 1), -90 * kDeg, 1e-5f);
  EXPECT_NEAR(ord_xin(d - 1), 0, 1e-3f);
  EXPECT_NEAR(ord_yin(d - 1), 52.003f, 1e-3f);
  float x0, y0, x1, y1;
  ord_getpin_lim(d - 1, 0, &x0, &y0, &x1, &y1);
  EXPECT_NEAR(y0, 2.003f, 1e-3f);
  EXPECT_NEAR(x1 - x0, 30, 1e-3f);
}

TEST_F(Stick, GrainRuleAllowsOrRefusesTheTurn) {
  ord_set_igrain(2);
  ord_set_agrain(5);
  // A quarter turn is outside every window of grain code 2: refused, 2400.
  const float x0 = ord_xin(d - 1), y0 = ord_yin(d - 1);
  messages.clear();
  EXPECT_EQ(stick(549, 209, 3, 0.5f, 3), 3);
  EXPECT_FLOAT_EQ(ord_xin(d - 1), x0);
  EXPECT_FLOAT_EQ(ord_yin(d - 1), y0);
  EXPECT_FLOAT_EQ(ord_get_angin(d - 1), 0);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().second, 2400);
  // A half turn (the top element onto the bottom edge) is allowed.
  EXPECT_EQ(stick(520, 229, 300, 0.5f, 1), 0);
  EXPECT_NEAR(std::fabs(ord_get_angin(d - 1)), 180 * kDeg, 1e-5f);
}

TEST_F(Stick, FailuresChangeNothing) {
  const float x0 = ord_xin(d - 1);
  // A plate edge farther than 8 pixels.
  EXPECT_EQ(stick(520, 201, 300, 20, 1), 1);
  // Corner mode with the driven position on the wrong half.
  EXPECT_EQ(stick(549, 221, 3, 0.5f, 3), 1);
  // The cursor outside the drive outline: the point on the part fails.
  EXPECT_EQ(stick(700, 201, 300, 0.5f, 1), 101);
  EXPECT_FLOAT_EQ(ord_xin(d - 1), x0);
}

TEST(GrainRule, Table) {
  struct Row {
    int igrain;
    float agrain, deg;
    int acceptable;
    float snapped;
  };
  const Row rows[] = {
      {2, 5, 80, 0, 5},   {2, 5, 92, 0, 175},  {2, 5, 178, 1, 178}, {2, 5, -3, 1, -3},
      {2, 5, 350, 0, -5}, {0, 5, 37, 1, 37}, {1, 5, 91, 1, 91}, {6, 5, 179, 0, 95},
      {4, 0, 44, 0, 0}, {6, 5, 92, 1, 92},
  };
  for (const Row& r : rows) {
    order_free();
    std::u16string n = u"G";
    order_init(n.data());
    ord_set_igrain(r.igrain);
    ord_set_agrain(r.agrain);
    float a = r.deg * kDeg, s = 0;
    int m = 0, flip = 0, ok = 0;
    LGRAIN(&a, &m, &flip, &ok, &s);
    EXPECT_EQ(ok, r.acceptable) << r.igrain << " " << r.deg;
    EXPECT_NEAR(s / kDeg, r.snapped, 1e-3f) << r.igrain << " " << r.deg;
    order_free();
  }
}

// Setting the driven part down.
class SetDown : public nesttest::NestOrderTest {
 protected:
  void SetUp() override {
    NestOrderTest::SetUp();
    ord_set_offdrv(2);
    frame_part = add_part({square_pts(0, 0, 200, 200), square_pts(50, 50, 100, 100)});
    small = add_part({square_pts(0, 0, 20, 20)});
    ord_set_radpa(frame_part - 1, 283);
    ord_set_radpa(small - 1, 29);
  }
  int set(int mode, int report = 1) {
    int r = 0;
    SETDRV(&mode, &r, &report);
    return r;
  }
  void drive(int n) {
    ord_set_ndrive(n);
    int m = n;
    PAROFS(&m);
    ASSERT_EQ(m, n);
  }
  int frame_part = 0, small = 0;
};

TEST_F(SetDown, Table) {
  const int host = place(frame_part, 100, 100);  // hole 150..250
  const int d = place(small, 600, 100);
  drive(d);
  EXPECT_EQ(set(0), 1);
  EXPECT_EQ(ord_inq_intin(d - 1), 0);
  // Insertion point off the frame: 0, nothing shown.
  messages.clear();
  ord_set_xin(d - 1, 1200, 100);
  EXPECT_EQ(set(0), 0);
  EXPECT_TRUE(messages.empty());
  // Drive outline across the frame's edge: refused with 2371.
  ord_set_xin(d - 1, 990, 100);
  EXPECT_EQ(set(0), -1);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().second, 2371);
  // Wholly inside the hole: accepted, hole recorded.
  ord_set_xin(d - 1, 190, 190);
  EXPECT_EQ(set(0), 1);
  EXPECT_EQ(ord_inq_intin(d - 1), host);
  EXPECT_EQ(ord_inq_inpdrv(), host);
  EXPECT_EQ(ord_inq_intdrv(), 1);
  // Across the hole's edge: refused, the hole assignment cleared.
  ord_set_xin(d - 1, 140, 190);
  EXPECT_EQ(set(0), -1);
  EXPECT_EQ(ord_inq_intin(d - 1), 0);
}

TEST_F(SetDown, APartLyingInsideTheDriveOutlineIsAnOverlap) {
  const int big = add_part({square_pts(0, 0, 120, 120)});
  ord_set_radpa(big - 1, 170);
  place(small, 440, 140);  // inside the big part's drive outline
  const int d = place(big, 400, 100);
  drive(d);
  EXPECT_EQ(set(0), -1);
  EXPECT_EQ(set(1), -1);
}

TEST_F(SetDown, CheckModeLooksOnlyAtEarlierPartsAndChangesNothing) {
  const int d = place(small, 600, 100);
  place(small, 610, 100);  // overlaps, but numbered after the driven part
  drive(d);
  ord_set_indrv(0, 0);
  EXPECT_EQ(set(1), 1);
  EXPECT_EQ(set(0), -1);
}

TEST_F(SetDown, PickRefusesCutPartsAndHostsAndKeepsThePartDistance) {
  const int host = place(frame_part, 100, 100);
  const int inner = place(small, 190, 190);
  ord_set_intin(inner - 1, host);
  const int cut = place(small, 600, 100);
  ord_set_kutnum(cut - 1, 1);
  const int free_part = place(small, 700, 100);
  struct Row {
    float x, y;
    int failed, n;
    long message;
  } rows[] = {{900, 400, 1, 0, 0}, {110, 110, 1, 0, 2372}, {610, 110, 1, 0, 2387}, {710, 110, 0, free_part, 0}};
  for (const Row& r : rows) {
    messages.clear();
    ord_set_ndrive(0);
    float x = r.x, y = r.y;
    int skip = 0, n = -1, failed = -1;
    SETPAR(&x, &y, &skip, &n, &failed);
    EXPECT_EQ(failed, r.failed) << r.x;
    EXPECT_EQ(n, r.n) << r.x;
    EXPECT_FLOAT_EQ(ord_get_offdrv(), 2) << r.x;
    if (r.message) {
      ASSERT_FALSE(messages.empty());
      EXPECT_EQ(messages.back().second, r.message);
    }
  }
  EXPECT_EQ(ord_inq_ndrive(), free_part);
}

}  // namespace
