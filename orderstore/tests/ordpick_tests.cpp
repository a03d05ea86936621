// Picking parts at a point, distances to outlines, the nest's margin, the
// drive step and the plate shift, on a small nest: a frame with a hole, a
// small part nested in the hole, and a second frame that can be driven.
#include <cmath>
#include <set>

#include "cut_builders.h"
#include "ordfile_fixture.h"
#include "ordpick.h"
#include "outlines.h"

namespace {

using ordtest::OrderTest;

class Picking : public OrderTest {
 protected:
  // Unique part 1: square -50..50 with the hole -20..20 (radius 75 unless given);
  // unique part 2: square 0..10; 3: a dummy part. Placements: frame at (200,
  // 200), small part at (185, 185) in the frame's hole, frame at (500, 200).
  VexoOrder* nest(float frame_radius = 75) {
    VexoOrder* o = new_order(u"NEST");
    auto* frame = new UPart;
    frame->setUPartName(u"FRAME");
    frame->addInternal(ordtest::square(-50, -50, 100), ordtest::square(-50, -50, 100));
    frame->addInternal(ordtest::square(-20, -20, 40), ordtest::square(-20, -20, 40));
    frame->setUPartRadpa(frame_radius);
    o->addUPart(frame);
    UPart* small = part(u"SMALL", 10);
    small->setUPartRadpa(14.5f);
    o->addUPart(small);
    UPart* dummy = part(u"##dummy_hole", 10);
    dummy->setUPartRadpa(14.5f);
    o->addUPart(dummy);
    place(o, 1, 200, 200);
    place(o, 2, 185, 185);
    place(o, 1, 500, 200);
    return o;
  }
  static void place(VexoOrder* o, int locin, float x, float y) {
    NPart* p = placement(locin);
    p->setIn(x, y);
    o->addNPart(p);
  }
  static int pick(float x, float y, int result = 0, int module = APP_NEST) {
    return ord_pikdn(module, x, y, &result);
  }
};

TEST_F(Picking, PlacedParts) {
  EXPECT_EQ(pick(200, 200), 0) << "no order";
  nest();
  struct Case {
    float x, y;
    int answer;
    const char* what;
  } cases[] = {
      {194, 194, 2, "in the frame's hole and in the small part: the frame is ruled out by its hole"},
      {160, 200, 1, "in the frame's material"},
      {200, 200, 0, "in the hole, beside the small part"},
      {250, 200, 1, "on the frame's edge"},
      {470, 200, 3, "the second frame"},
      {1000, 1000, 0, "nothing there"},
  };
  for (const Case& c : cases) {
    int result = 0;
    EXPECT_EQ(ord_pikdn(APP_NEST, c.x, c.y, &result), c.answer) << c.what;
    EXPECT_EQ(result, c.answer) << c.what;
  }
}

TEST_F(Picking, RimDummiesHeadsAndTheDrivenPart) {
  // A point exactly at the part's radius is still a candidate.
  nest(50);
  EXPECT_EQ(pick(250, 200), 1);
  order_free();
  nest(49.99f);
  EXPECT_EQ(pick(250, 200), 0);

  // Dummy parts are found only by the hole pick.
  VexoOrder* o = getCurOrder();
  place(o, 3, 1000, 1000);
  EXPECT_EQ(pick(1005, 1005), 0);
  int result = 0;
  EXPECT_EQ(ord_pikdn_hole(APP_NEST, 1005, 1005, &result), 4);

  // Two heads: nothing above the heads' limit in the nest module.
  o->setNheads(2);
  ord_set_yhedlim(150);
  EXPECT_EQ(pick(220, 160, 0, APP_NEST), 0);
  EXPECT_EQ(pick(220, 160, 0, APP_ORDER), 1);
  o->setNheads(1);

  // The driven part (the second frame) with a drive outline 10 wider.
  order_free();
  o = nest();
  o->setNdrive(3);
  const RealPoint drv[5] = {{-60, -60}, {60, -60}, {60, 60}, {-60, 60}, {-60, -60}};
  o->setDrv(drv, 5);
  EXPECT_EQ(pick(470, 200, -1), 0) << "ruled out on request";
  EXPECT_EQ(pick(470, 200, 0), 3);
  EXPECT_EQ(pick(555, 200, 0), 3) << "inside the drive outline, beside the part";
  EXPECT_EQ(pick(565, 200, 0), 0) << "outside the drive outline";
}

TEST_F(Picking, PartsDisplay) {
  nest();
  int result = 5, flag = 1;
  EXPECT_EQ(ord_pikup(0, 0, &result, &flag), 0) << "no box database";
  EXPECT_EQ(flag, 1);
  ord_boxpar();
  n_set_xup(0, 100, 100);
  n_set_xup(1, 300, 100);
  n_set_xup(2, 500, 100);
  const float x = n_xup(0), y = n_yup(0);
  EXPECT_EQ(ord_pikup(x + 30, y, &result, &flag), 1);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(flag, 0);
  flag = 1;
  EXPECT_EQ(ord_pikup(x, y, &result, &flag), 0) << "in the hole";
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(ord_pikup(n_xup(1) + 5, n_yup(1) + 5, &result, &flag), 2);
  EXPECT_EQ(ord_pikup(n_xup(2) + 5, n_yup(2) + 5, &result, &flag), 0) << "dummy parts are not offered";
  n_free_boxdb();
}

TEST_F(Picking, ShortestDistances) {
  struct Case {
    std::vector<float> xs, ys;
    float x, y;
    float d, fx, fy;
    int seg;
    float t;
  } cases[] = {
      {{0, 10}, {0, 0}, 5, 3, 3, 5, 0, 0, 0.5f},
      {{0, 10}, {0, 0}, -2, 0, 2, 0, 0, 0, 0},
      {{0, 10}, {0, 0}, 12, 0, 2, 10, 0, 0, 1},
      {{0, 0.001f, 10}, {0, 0, 0}, 5, 3, 3, 5, 0, 1, 0.5f},
      {{0, 10, 10, 0, 0}, {0, 0, 10, 10, 0}, 8, 10.5f, 0.5f, 8, 10, 2, 0.2f},
      {{4}, {4}, 1, 1, 10000, 4, 4, 0, 0},
  };
  for (const Case& c : cases) {
    float fx = -1, fy = -1, t = -1;
    int seg = -1;
    EXPECT_NEAR(ord_shorts(c.x, c.y, c.xs.data(), c.ys.data(), int(c.xs.size()), &fx, &fy, &seg, &t), c.d, 1e-4);
    EXPECT_NEAR(fx, c.fx, 1e-4);
    EXPECT_NEAR(fy, c.fy, 1e-4);
    EXPECT_EQ(seg, c.seg);
    EXPECT_NEAR(t, c.t, 1e-4);
  }
  const RealPoint pts[2] = {{3, 4}, {-6, 8}};
  EXPECT_EQ(n_parradP(pts, 2), 10.0f);
  EXPECT_EQ(n_parradP(pts, 0), 0.0f);
  const float xs[2] = {3, -6}, ys[2] = {4, 8};
  EXPECT_EQ(n_parrad(xs, ys, 2), 10.0f);
}

TEST_F(Picking, SmallestMargin) {
  EXPECT_EQ(ord_minmar(0), 0.0f) << "no order";
  VexoOrder* o = new_order(u"EMPTY");
  o->setPloff(12);
  EXPECT_EQ(ord_minmar(0), 12.0f) << "no placements";
  order_free();
  o = nest();
  o->setPloff(1000);
  EXPECT_NEAR(ord_minmar(0), 150.0f, 1e-3) << "the first frame's left and lower edges";
  EXPECT_NEAR(ord_minmar(6), 150.0f, 1e-3);
  o->setPloff(5);
  EXPECT_EQ(ord_minmar(0), 5.0f) << "never more than the plate offset";
}

TEST_F(Picking, DriveStepDirection) {
  VexoOrder* o = new_order(u"DRIVE");
  const float bx[5] = {0, 10, 10, 0, 0}, by[5] = {0, 0, 10, 10, 0};
  const float ax[2] = {2, 4}, ay[2] = {-1, -1};
  o->setIsegs(1);
  o->setUsegs(0.5f);
  o->setNsolid(0);
  struct Case {
    float x, y, eps;
    int answer;
    const char* what;
  } cases[] = {
      {3, -0.001f, 1, -1, "contact segment, before the contact position"},
      {7, -0.001f, 1, 1, "contact segment, after it"},
      {8, 10.5f, 1, 1, "the segment opposite, the shorter way round"},
      {-0.5f, 2, 1, -1, "the last segment, the longer way round"},
  };
  for (const Case& c : cases) {
    float x = c.x, y = c.y;
    EXPECT_EQ(ord_movetu(c.eps, &x, &y, ax, ay, 2, bx, by, 5), c.answer) << c.what;
  }
  // Outside and through: the point goes 0.0025 beyond the outline.
  float x = 3, y = -0.5f;
  ord_movetu(1, &x, &y, ax, ay, 2, bx, by, 5);
  EXPECT_NEAR(x, 3, 1e-5);
  EXPECT_NEAR(y, 0.0025f, 1e-5);
  // A solid obstacle and a far point: it stays, the sides decide.
  o->setNsolid(1);
  x = 3, y = -0.5f;
  EXPECT_EQ(ord_movetu(0.001f, &x, &y, ax, ay, 2, bx, by, 5), -1);
  EXPECT_EQ(x, 3.0f);
  EXPECT_EQ(y, -0.5f);
}

TEST_F(Picking, PlateShiftMovesTheNestAndItsCuttingListTogether) {
  int ok = 5;
  const RealPoint big[5] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}};
  shift_plate(100, 100, big, 5, &ok);
  EXPECT_EQ(ok, 0) << "no order";

  VexoOrder* o = nest();
  o->setPloff(10);
  ini_cutlst(0, 0, 0);
  const RealPoint recs[] = {{CUT23, 5}, {1, 0},     {1, 1},      {150, 150}, {250, 150},  {FLARC, 0},
                            {5, -1},    {250, 155}, {250, 160},  {CUT23, 41}, {300, 300}, {CUT23, 3},
                            {10, 20},   {65, 66},   {CUT23, 4}};
  for (const RealPoint& r : recs) cut_listxy(r.x, r.y);
  o->setLastPoint(250, 160);
  const std::vector<RealPoint> before = ordfix::cut_list_copy();
  std::vector<RealPoint> placed_before;
  for (int i = 0; i < o->getNParts(); ++i) placed_before.push_back(o->getNPart(i)->getIn());

  // Too small for the nest: nothing moves.
  const RealPoint small[5] = {{0, 0}, {300, 0}, {300, 300}, {0, 300}, {0, 0}};
  shift_plate(100, 100, small, 5, &ok);
  EXPECT_EQ(ok, 0);
  for (int i = 0; i < o->getNParts(); ++i) {
    EXPECT_EQ(o->getNPart(i)->getIn().x, placed_before[size_t(i)].x);
    EXPECT_EQ(o->getNPart(i)->getIn().y, placed_before[size_t(i)].y);
  }
  const std::vector<RealPoint> unchanged = ordfix::cut_list_copy();
  ASSERT_EQ(unchanged.size(), before.size());
  for (size_t k = 0; k < before.size(); ++k) EXPECT_EQ(unchanged[k].x, before[k].x);

  // Large enough: placements and cutting list move by (-100, -100).
  RealPoint outline[5];
  std::copy(big, big + 5, outline);
  shift_plate(100, 100, outline, 5, &ok);
  EXPECT_EQ(ok, 1);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(outline[k].x, big[k].x) << "the caller's outline is not changed";
  for (int i = 0; i < o->getNParts(); ++i) {
    EXPECT_EQ(o->getNPart(i)->getIn().x, placed_before[size_t(i)].x - 100);
    EXPECT_EQ(o->getNPart(i)->getIn().y, placed_before[size_t(i)].y - 100);
  }
  const std::vector<RealPoint> after = ordfix::cut_list_copy();
  ASSERT_EQ(after.size(), before.size());
  // Records moved: path points, the via point and the text position; the
  // start point, control and parameter records, the arc's radius record and
  // the text's characters stay.
  const std::set<size_t> moved = {11, 12, 15, 16, 18, 20};
  for (size_t k = 0; k < before.size(); ++k) {
    const float d = moved.count(k) ? 100.0f : 0.0f;
    EXPECT_EQ(after[k].x, before[k].x - d) << k;
    EXPECT_EQ(after[k].y, before[k].y - d) << k;
  }
  EXPECT_EQ(o->getLastPoint().x, 150.0f);
}

}  // namespace
