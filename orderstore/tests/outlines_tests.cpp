// Placed outlines, the nested-plate frame, the box database and the
// by-reference entries with their one-outline caches.
#include <cmath>
#include <vector>

#include "order_test_util.h"
#include "outlines.h"
#include "planekit.h"

namespace {

using ordtest::OrderTest;
using Pts = std::vector<RealPoint>;

Pts take(RealPoint* p, int n) {
  Pts r;
  if (p && n > 0) r.assign(p, p + n);
  utl_free(p);
  return r;
}

void expect_points(const Pts& got, const Pts& want, const char* what) {
  ASSERT_EQ(got.size(), want.size()) << what;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_NEAR(got[i].x, want[i].x, 1e-3) << what << " point " << i;
    EXPECT_NEAR(got[i].y, want[i].y, 1e-3) << what << " point " << i;
  }
}

double signed_area(const Pts& p) { return geo_clock(p.data(), int(p.size())); }

class Outlines : public OrderTest {
 protected:
  // Unique part 1: the 10 x 5 rectangle with a 2 x 2 hole; unique part 2: a
  // 10 x 10 square.
  VexoOrder* order_with_parts() {
    VexoOrder* o = new_order();
    auto* p = new UPart;
    p->setUPartName(u"RECT");
    auto rect = [] { return ordtest::contour({{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}}); };
    p->addInternal(rect(), rect());
    p->addInternal(ordtest::square(2, 2, 2), ordtest::square(2, 2, 2));
    o->addUPart(p);
    o->addUPart(part(u"SQ", 10));
    return o;
  }
  NPart* place(VexoOrder* o, int locin, float x, float y, float a, int mirror, int locgin = 0) {
    NPart* p = placement(locin, locgin);
    p->setIn(x, y);
    p->setAngin(a);
    p->setMirin(mirror);
    o->addNPart(p);
    return p;
  }
};

TEST_F(Outlines, PlacedOutlineFollowsThePose) {
  VexoOrder* o = order_with_parts();
  const float q = float(M_PI / 2);
  struct Case {
    float x, y, a;
    int mirror;
    Pts want;
  } cases[] = {
      {100, 50, q, 0, {{100, 50}, {100, 60}, {95, 60}, {95, 50}, {100, 50}}},
      // Mirrored: the mirrored points in reverse order, same sense of rotation.
      {100, 50, q, 1, {{100, 50}, {105, 50}, {105, 60}, {100, 60}, {100, 50}}},
      {0, 0, 0, 0, {{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}}},
  };
  for (const Case& c : cases) {
    o->resetNParts();
    place(o, 1, c.x, c.y, c.a, c.mirror);
    RealPoint* p = nullptr;
    int n = ord_getpin(0, 0, &p);
    Pts got = take(p, n);
    expect_points(got, c.want, c.mirror ? "mirrored" : "plain");
    EXPECT_GT(signed_area(got), 0) << "the outline keeps its sense of rotation";

    float *x = nullptr, *y = nullptr;
    int n2 = -5;
    ord_getpin_2(0, 0, &x, &y, &n2);
    ASSERT_EQ(n2, n);
    EXPECT_FLOAT_EQ(x[2], got[2].x);
    EXPECT_FLOAT_EQ(y[2], got[2].y);
    utl_free(x);
    utl_free(y);

    float b[4];
    ord_getpin_lim(0, 0, &b[0], &b[1], &b[2], &b[3]);
    EXPECT_NEAR(b[0], std::min({c.want[0].x, c.want[2].x}), 1e-3);
    EXPECT_NEAR(b[3], std::max({c.want[0].y, c.want[2].y}), 1e-3);
  }
}

TEST_F(Outlines, StoredContourKeepsItsArcsWhenPlaced) {
  VexoOrder* o = new_order();
  o->addUPart(half_disc());
  NPart* np = placement(1);
  np->setIn(100, 0);
  np->setMirin(1);
  o->addNPart(np);
  RealPoint* pts = nullptr;
  Pts got = take(pts, ord_getpan(0, 0, &pts));
  ASSERT_EQ(got.size(), 6u);
  // Mirrored about y = 0 and reversed: the arc now runs first and keeps its
  // turning direction with respect to the reversed path.
  float xs[6], ys[6];
  for (int i = 0; i < 6; ++i) xs[i] = got[size_t(i)].x, ys[i] = got[size_t(i)].y;
  float area = 0;
  EXPECT_EQ(geo_clock_2(xs, ys, 6, &area), 1) << "a mirrored outline keeps its sense";
  EXPECT_NEAR(area, M_PI * 100 / 2, 0.5);
  float b[4];
  geo_parbox_2(xs, ys, 6, &b[0], &b[1], &b[2], &b[3]);
  EXPECT_NEAR(b[1], -10, 1e-3) << "the arc bulges below after the mirror";
  EXPECT_NEAR(b[0], 100, 1e-3);
  EXPECT_NEAR(b[2], 120, 1e-3);
  EXPECT_EQ(ord_getpan(0, 5, &pts), 0) << "missing contour";
  EXPECT_EQ(pts, nullptr);
}

TEST_F(Outlines, GroupOutlinesAndMembers) {
  VexoOrder* o = order_with_parts();
  auto* g = new UGroup;
  const RealPoint outline[4] = {{0, 0}, {30, 0}, {0, 20}, {0, 0}};
  g->setGroupNPoints(4, outline);
  auto* m = new OUnion;
  m->setUpNumber(2);
  m->setLocation(10, 0);
  g->addPart(m);
  o->addUGroup(g);

  struct Case {
    float a;
    int mirror;
    Pts member;
  } cases[] = {
      // Mirrored group, member not mirrored: mirrored about y = Y and reversed.
      {0, 1, {{110, 50}, {110, 40}, {120, 40}, {120, 50}, {110, 50}}},
      // Group turned by a quarter about its insertion point.
      {float(M_PI / 2), 0, {{100, 60}, {100, 70}, {90, 70}, {90, 60}, {100, 60}}},
  };
  for (const Case& c : cases) {
    o->resetNParts();
    place(o, 0, 100, 50, c.a, c.mirror, 1);
    RealPoint* p = nullptr;
    Pts got = take(p, ord_getgrp(0, 0, 0, &p));
    expect_points(got, c.member, "member");
    EXPECT_GT(signed_area(got), 0);
    // The group outline, whatever contour is asked for.
    for (int k : {0, 3}) {
      Pts whole = take(p, ord_getpin(0, k, &p));
      EXPECT_EQ(whole.size(), 4u);
    }
  }
  EXPECT_EQ(ord_getgrp(0, 1, 0, nullptr), 0) << "no second member";
  place(o, 1, 0, 0, 0, 0);
  EXPECT_EQ(ord_getgrp(1, 0, 0, nullptr), 0) << "a placement of a part places no group";
  int total = 0, inner = -7;
  EXPECT_EQ(n_get_maxns(0, &total, &inner), 4) << "group outline";
  EXPECT_EQ(inner, -7) << "left as it was for a group";
  EXPECT_EQ(n_get_maxns(1, &total, &inner), 5);
  EXPECT_EQ(total, 10);
  EXPECT_EQ(inner, 1);
  int max = 0;
  EXPECT_EQ(n_get_maxnp(&max, &total), 2);
  EXPECT_EQ(max, 5);
  EXPECT_EQ(total, 14);
  EXPECT_EQ(n_get_maxnp_uniq(&max, &total), 2);
  EXPECT_EQ(total, 15);
}

TEST_F(Outlines, MissingThingsGiveNothing) {
  n_free_boxdb();
  RealPoint* p = reinterpret_cast<RealPoint*>(1);
  EXPECT_EQ(ord_getpin(0, 0, &p), -1) << "no order";
  EXPECT_EQ(p, nullptr);
  int n = 7;
  ord_getopl(nullptr, nullptr, &n, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(n, 0);
  VexoOrder* o = order_with_parts();
  place(o, 1, 0, 0, 0, 0);
  place(o, 9, 0, 0, 0, 0);  // names a part that does not exist
  float b[4] = {-1, -1, -1, -1};
  float area = -1;
  for (int i : {-1, 1, 2, 99}) {
    EXPECT_EQ(ord_getpin(i, 0, &p), 0) << i;
    EXPECT_EQ(ord_getpin_up(i, 0, &p), 0) << i;
    EXPECT_EQ(ord_getpan(i, 0, &p), 0) << i;
    ord_getpin_lim(i, 0, &b[0], &b[1], &b[2], &b[3]);
    n_getpup_lim(i + 5, 0, &b[0], &b[1], &b[2], &b[3], &area);
    EXPECT_EQ(n_get_maxns(i, nullptr, nullptr), 0) << i;
    EXPECT_EQ(n_xmipa(i) + n_ymipa(i) + n_xmapa(i) + n_ymapa(i), 0) << i;
  }
  EXPECT_EQ(ord_getpin(0, 9, &p), 0) << "missing contour";
  EXPECT_EQ(b[0], -1);
  EXPECT_EQ(area, -1);
  int count = 3;
  int one = 1, nine = 9, zero = 0;
  EXPECT_EQ(GETPUP_NUM(&nine, &zero, &count), 0);
  float x[4], y[4];
  GETPUP(&nine, &zero, x, y, &count);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(ord_getdrv(&p), 0) << "no part driven";
  ord_getdrv_lim(&b[0], &b[1], &b[2], &b[3]);
  EXPECT_EQ(b[0], -1);
  EXPECT_EQ(GETPUP_NUM(&one, &zero, &count), 5);
}

TEST_F(Outlines, DriveOutlineAtTheDrivenPose) {
  VexoOrder* o = order_with_parts();
  place(o, 2, 200, 100, float(M_PI), 0);
  const RealPoint drv[5] = {{0, 0}, {4, 0}, {4, 2}, {0, 2}, {0, 0}};
  o->setDrv(drv, 5);
  o->setNdrive(1);
  float *x = nullptr, *y = nullptr;
  ASSERT_EQ(ord_getdrv_2(&x, &y), 5);
  EXPECT_NEAR(x[1], 196, 1e-3);
  EXPECT_NEAR(y[2], 98, 1e-3);
  utl_free(x);
  utl_free(y);
  float b[4];
  ord_getdrv_lim(&b[0], &b[1], &b[2], &b[3]);
  EXPECT_NEAR(b[0], 196, 1e-3);
  EXPECT_NEAR(b[3], 100, 1e-3);

  // The drive cache: the counting call computes, the fetch copies and empties.
  int count = 0;
  EXPECT_EQ(GETDRV_NUM(&count), 5);
  o->setNdrive(0);
  float xs[5], ys[5];
  GETDRV(xs, ys, &count);
  EXPECT_EQ(count, 5) << "the cached outline";
  count = 0;
  GETDRV(xs, ys, &count);
  EXPECT_EQ(count, 0) << "computed anew: nothing is driven any more";
}

TEST_F(Outlines, PinCacheIsKeyedByPlacementAndContour) {
  VexoOrder* o = order_with_parts();
  place(o, 1, 0, 0, 0, 0);
  int one = 1, zero = 0, hole = 1, count = 0;
  float x[16], y[16];
  ASSERT_EQ(GETPIN_NUM(&one, &zero, &count), 5);
  // Another contour of the same placement is computed, not copied from the
  // cache of contour 0.
  count = 5;
  GETPIN(&one, &hole, x, y, &count);
  ASSERT_EQ(count, 5);
  EXPECT_FLOAT_EQ(x[0], 2);
  EXPECT_FLOAT_EQ(y[0], 2);

  // A fetch of the cached outline copies it even when the order moved on,
  // and at most the cached count; the next fetch computes anew.
  GETPIN_NUM(&one, &zero, &count);
  o->setNPartIn(0, 50, 0);
  count = 12;
  GETPIN(&one, &zero, x, y, &count);
  EXPECT_EQ(count, 5);
  EXPECT_FLOAT_EQ(x[1], 10);
  GETPIN(&one, &zero, x, y, &count);
  EXPECT_FLOAT_EQ(x[1], 60);

  GETPIN_UP(&one, &zero, x, y, &count);
  EXPECT_EQ(count, 5);
  EXPECT_FLOAT_EQ(x[1], 10) << "unplaced";
}

TEST_F(Outlines, BoxDatabase) {
  n_free_boxdb();
  EXPECT_EQ(n_get_boxdb_sq(), 0);
  EXPECT_EQ(n_xup(0), 0);
  EXPECT_EQ(get_up(), nullptr);
  n_set_xup(0, 5, 5);  // ignored without a database
  EXPECT_EQ(n_yup(0), 0);

  VexoOrder* o = order_with_parts();
  ord_boxpar();
  ASSERT_NE(get_up(), nullptr);
  EXPECT_FLOAT_EQ(n_xmapa(0), 10);
  EXPECT_FLOAT_EQ(n_ymapa(0), 5);
  EXPECT_FLOAT_EQ(n_get_boxdb_sq(), 50 + 100);
  EXPECT_NEAR(o->getUPartRadpa(1), std::sqrt(200.0), 1e-4) << "enclosing radius";
  n_set_xup(1, 30, 1);
  n_set_xup(7, 99, 99);  // outside: ignored
  EXPECT_FLOAT_EQ(n_xup(1), 30);
  EXPECT_EQ(n_xup(7), 0);
  float *x = nullptr, *y = nullptr;
  int n = 0;
  ord_getpup(1, 0, &x, &y, &n);
  ASSERT_EQ(n, 5);
  EXPECT_FLOAT_EQ(x[1], 40);
  EXPECT_FLOAT_EQ(y[1], 1);
  utl_free(x);
  utl_free(y);
  float b[4];
  n_get_boxdb_size(&b[0], &b[1], &b[2], &b[3]);
  EXPECT_FLOAT_EQ(b[2], 10);
  EXPECT_FLOAT_EQ(b[3], 10);
  float area = 0;
  n_getpup_lim(1, 0, &b[0], &b[1], &b[2], &b[3], &area);
  EXPECT_FLOAT_EQ(b[2], 10) << "without the offset";
  EXPECT_FLOAT_EQ(area, 100);
  n_free_boxdb();
  EXPECT_EQ(get_up(), nullptr);
}

TEST_F(Outlines, PlateOutlineFrameAndSizes) {
  new_order();
  RealPoint r[5];
  n_boxplt(1000, 500, r, 1);
  EXPECT_FLOAT_EQ(r[2].x, 1000);
  EXPECT_EQ(GETNOPL(nullptr), 5);
  float x[8], y[8], b[4];
  int n = 0;
  GETOPL(x, y, &n, &b[0], &b[1], &b[2], &b[3]);
  EXPECT_EQ(n, 5);
  EXPECT_FLOAT_EQ(b[3], 500);
  n_frm();
  EXPECT_FLOAT_EQ(ord_get_xplate(), 1000);
  EXPECT_FLOAT_EQ(ord_get_yplate(), 500);
  const float fx[4] = {1, 2, 3, 1}, fy[4] = {1, 5, 1, 1};
  ord_build_plate(fx, fy, 4);
  ord_get_plt(x, y, &n);
  EXPECT_EQ(n, 4);
  ord_getplt_lim(&b[0], &b[1], &b[2], &b[3]);
  EXPECT_FLOAT_EQ(b[3], 5);
}

// The utilisation stored with the plate sizes belongs to the order in memory:
// it is read back while that order lives and forgotten when it is freed, so
// a later order never shows an earlier order's figure.
TEST_F(Outlines, PlateUtilisationKeptWithTheSizesOfItsOrder) {
  float u = -1;
  new_order();
  EXPECT_EQ(ord_get_plate_util_db(&u), 0);
  EXPECT_EQ(u, 0);
  RealPoint r[5];
  n_boxplt(1200, 800, r, 1);
  ord_set_plate_util_db(42.5f);
  EXPECT_EQ(ord_get_plate_util_db(&u), 1);
  EXPECT_FLOAT_EQ(u, 42.5f);
  EXPECT_FLOAT_EQ(ord_get_xplate(), 1200) << "the sizes come from the plate outline";
  EXPECT_FLOAT_EQ(ord_get_yplate(), 800);
  ord_set_plate_size(100, 50);
  EXPECT_EQ(ord_get_plate_util_db(&u), 1) << "setting the sizes keeps the figure";
  ord_set_plate_util_db(std::nanf(""));
  EXPECT_EQ(ord_get_plate_util_db(&u), 0) << "not a number is not kept";
  ord_set_plate_util_db(61.0f);
  new_order(u"ORD2");
  EXPECT_EQ(ord_get_plate_util_db(&u), 0) << "a new order starts without the old figure";
}

TEST_F(Outlines, HeadStripsAndSharedFrame) {
  VexoOrder* o = new_order();
  n_boxplt(1000, 500, nullptr, 1);
  o->setOffdrv(5);
  o->setOffplt(20);
  struct Case {
    float hx, hy, d;
    float xw, yw;
  } cases[] = {
      {2, 1, 0, 487.45f, 469.9f},
      {1, 1, 0, 969.9f, 469.9f},
      {0, 0, 0, 969.9f, 469.9f},  // fewer than one strip is one strip
      {1, 1, 3, 966.9f, 466.9f},
  };
  for (const Case& c : cases) {
    o->setPnshead(c.hx, c.hy);
    float x[5], y[5];
    int n = 0;
    ord_divgrx(c.d, x, y, &n);
    ASSERT_EQ(n, 5);
    EXPECT_NEAR(x[0], 15 + c.d, 1e-3);
    EXPECT_NEAR(x[2], c.xw, 2e-3) << c.hx;
    EXPECT_NEAR(y[2], c.yw, 2e-3) << c.hy;
  }
  // Heads -1 in the nest module: the frame is one head's strip.
  o->setPnshead(2, 1);
  o->setNheads(-1);
  ord_addplt(0, APP_NEST);
  float b[4];
  ord_getplt_lim(&b[0], &b[1], &b[2], &b[3]);
  EXPECT_NEAR(b[2], 487.45f, 2e-3);

  // Three heads in the nest module share the rectangle below the upper heads.
  const RealPoint big[5] = {{0, 0}, {3000, 0}, {3000, 1500}, {0, 1500}, {0, 0}};
  o->setFrameP(5, big);
  o->setNheads(3);
  o->setPnshead(1, 200);
  ord_addplt(0, APP_NEST);
  RealPoint f[8];
  int n = 0;
  ord_get_pltP(f, &n);
  ASSERT_EQ(n, 5);
  EXPECT_FLOAT_EQ(f[0].x, 15);
  EXPECT_FLOAT_EQ(f[0].y, 15);
  EXPECT_FLOAT_EQ(f[2].x, 2985);
  EXPECT_FLOAT_EQ(f[2].y, 1085);
}

TEST_F(Outlines, FrameOffsetFromThePlateOutline) {
  VexoOrder* o = new_order();
  n_boxplt(1000, 500, nullptr, 1);
  o->setNheads(1);
  struct Case {
    float d;
    int module;
    float xmin, ymin, xmax, ymax;
  } cases[] = {
      {5, APP_CUT, 5, 5, 995, 495},
      {5, APP_NEST, 5, 5, 995, 495},  // one head in the nest module too
      {0, APP_ORDER, 0, 0, 1000, 500},
      {-10, APP_ORDER, -10, -10, 1010, 510},
  };
  for (const Case& c : cases) {
    o->setNplt(0);
    ord_addplt(c.d, c.module);
    float b[4];
    ASSERT_GT(ord_inq_nplt(), 3) << c.d;
    ord_getplt_lim(&b[0], &b[1], &b[2], &b[3]);
    EXPECT_NEAR(b[0], c.xmin, 1e-2) << c.d;
    EXPECT_NEAR(b[1], c.ymin, 1e-2) << c.d;
    EXPECT_NEAR(b[2], c.xmax, 1e-2) << c.d;
    EXPECT_NEAR(b[3], c.ymax, 1e-2) << c.d;
  }
  // An inward offset wider than the plate leaves the frame as it was and
  // tells the user.
  const int before = ord_inq_nplt();
  vxtest::host().shown.clear();
  ord_addplt(400, APP_CUT);
  EXPECT_EQ(ord_inq_nplt(), before);
  EXPECT_FALSE(vxtest::host().shown.empty());
}

}  // namespace
