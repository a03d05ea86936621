// Groups: box and polygon selections, grouping, a group driven and set as
// one, breaking it back, the envelope group, the group queries.
#include <algorithm>
#include <cmath>
#include <vector>

#include "basekit.h"
#include "nest_drive.h"
#include "nest_groups.h"
#include "nest_test_util.h"
#include "order.h"
#include "ordflat.h"
#include "ordpick.h"
#include "outlines.h"

using nesttest::square_pts;

namespace {

class Groups : public nesttest::NestOrderTest {
 protected:
  void SetUp() override {
    NestOrderTest::SetUp();
    box_plate(1000, 500);
    ord_set_offdrv(2);
  }
  void TearDown() override {
    packmod::nest_service_hooks_reset();
    NestOrderTest::TearDown();
  }
  // A w x h rectangle part with its radius and area set.
  int rect_part(float w, float h, int waiting = 5) {
    const int u = add_part({square_pts(0, 0, w, h)});
    ord_set_radpa(u - 1, std::hypot(w, h));
    ord_spart(u)->setUPartArea(w * h);
    ord_set_numups(u - 1, waiting);
    return u;
  }
  // A 60 x 60 plate part with a 40 x 40 hole at (10, 10).
  int frame_part() {
    const int u = add_part({square_pts(0, 0, 60, 60), {{10, 10}, {10, 50}, {50, 50}, {50, 10}, {10, 10}}});
    ord_set_radpa(u - 1, std::hypot(60.f, 60.f));
    ord_spart(u)->setUPartArea(60 * 60 - 40 * 40);
    return u;
  }
  std::vector<RealPoint> outline(int i) {
    RealPoint* c = nullptr;
    const int n = ord_getpin(i, 0, &c);
    std::vector<RealPoint> v(c, c + std::max(n, 0));
    utl_free(c);
    return v;
  }
  std::vector<int> grlbox(std::vector<RealPoint> poly, int* error, int mode = 0) {
    std::vector<float> x, y;
    for (const RealPoint& p : poly) x.push_back(p.x), y.push_back(p.y);
    x.push_back(poly[0].x), y.push_back(poly[0].y);
    int n = int(x.size()), count = -1, state = -1;
    std::vector<int> list(size_t(std::max(ord_inq_nparts(), packmod::kGroupSelectLimit)));
    GRLBOX(&mode, &count, x.data(), y.data(), &n, &state, list.data(), error);
    list.resize(size_t(std::max(count, 0)));
    std::sort(list.begin(), list.end());
    return list;
  }
  bool has_message(long n) const {
    return std::any_of(messages.begin(), messages.end(), [&](auto& m) { return m.second == n; });
  }
};

TEST_F(Groups, BoxAndPolygonSelectionsInsideTouchingOutside) {
  const int u = rect_part(10, 10);
  place(u, 100, 100);  // 1
  place(u, 130, 100);  // 2
  place(u, 200, 100);  // 3
  place(u, 100, 200);  // 4
  struct Case {
    const char* what;
    std::vector<RealPoint> poly;
    std::vector<int> expect;
  };
  const Case cases[] = {
      {"box round 1", {{95, 95}, {115, 95}, {115, 115}, {95, 115}}, {1}},
      {"box touching 2's left edge", {{95, 95}, {130, 95}, {130, 115}, {95, 115}}, {1, 2}},
      {"box reaching into 2", {{105, 105}, {131, 105}, {131, 108}, {105, 108}}, {1, 2}},
      {"box inside 3", {{202, 102}, {205, 102}, {205, 105}, {202, 105}}, {3}},
      {"box beside all", {{150, 150}, {180, 150}, {180, 180}, {150, 180}}, {}},
      {"box 0.01 short of 2", {{95, 95}, {129.99f, 95}, {129.99f, 115}, {95, 115}}, {1}},
      {"triangle over 1 and 4", {{90, 90}, {125, 90}, {105, 230}}, {1, 4}},
      {"triangle corner touching 3", {{180, 80}, {200, 100}, {180, 120}}, {3}},
      {"triangle in the gap", {{112, 100}, {128, 100}, {120, 110}}, {}},
  };
  for (const Case& c : cases) {
    messages.clear();
    int error = -1;
    const std::vector<int> got = grlbox(c.poly, &error);
    EXPECT_EQ(got, c.expect) << c.what;
    EXPECT_EQ(error, c.expect.empty() ? 1 : 0) << c.what;
    EXPECT_TRUE(messages.empty()) << c.what;
  }
}

TEST_F(Groups, SelectionRefusalsAndPartsInHoles) {
  const int f = frame_part(), s = rect_part(10, 10);
  place(f, 100, 100);                  // 1
  const int in = place(s, 120, 120);   // 2, in 1's hole
  ord_set_intin(in - 1, 1);
  place(s, 300, 100);                  // 3
  int error = 0;
  // The part in the hole is passed over; its host is taken.
  EXPECT_EQ(grlbox({{90, 90}, {200, 90}, {200, 200}, {90, 200}}, &error), std::vector<int>{1});
  EXPECT_EQ(error, 0);
  // A cut part inside the host's hole refuses the host.
  ord_set_kutnum(in - 1, 1);
  grlbox({{90, 90}, {200, 90}, {200, 200}, {90, 200}}, &error);
  EXPECT_EQ(error, 1);
  EXPECT_TRUE(has_message(2387));
  ord_set_kutnum(in - 1, 0);
  // Over the limit of the automatic modes.
  messages.clear();
  for (int k = 0; k < 170; ++k) place(s, 400 + float(k % 20) * 12, 100 + float(k / 20) * 12);
  grlbox({{395, 95}, {700, 95}, {700, 300}, {395, 300}}, &error, 2);
  EXPECT_EQ(error, 1);
  EXPECT_TRUE(has_message(11147));
  messages.clear();
  EXPECT_EQ(grlbox({{395, 95}, {700, 95}, {700, 300}, {395, 300}}, &error, 0).size(), 170u);
  EXPECT_EQ(error, 0);
}

TEST_F(Groups, HostWithTwoInnerPartsBecomesAGroupOfThree) {
  const int f = frame_part(), s = rect_part(10, 10, 5);
  place(s, 500, 300);                 // 1, stays
  const int h = place(f, 100, 100);   // 2
  const int a = place(s, 115, 115);   // 3
  const int b = place(s, 130, 130);   // 4
  ord_set_intin(a - 1, h);
  ord_set_intin(b - 1, h);
  const int g = n_part_to_group(h - 1, 100, 100);
  ASSERT_EQ(g, 1);
  ASSERT_EQ(ord_inq_nparts(), 2);
  EXPECT_EQ(ord_inq_locin(0), s);
  EXPECT_EQ(ord_inq_locgin(1), 1);
  UGroup* G = ord_ugu(1);
  ASSERT_EQ(G->getNPartsInGroup(), 3);
  EXPECT_EQ(G->getPartInGroup(0)->getIntern(), 0);
  EXPECT_EQ(G->getPartInGroup(1)->getIntern(), 1);
  EXPECT_EQ(G->getPartInGroup(2)->getIntern(), 1);
  EXPECT_FLOAT_EQ(G->getPartInGroup(2)->getLocation().x, 30);
  EXPECT_FLOAT_EQ(G->getGroupArea(), 2000 + 200);
  int u3 = s, n = 0;
  QUNEST(&u3, &n);
  EXPECT_EQ(n, 3);
  // Broken back: the inner parts go back into their host's hole.
  const int first = packmod::n_break_group(1);
  ASSERT_EQ(ord_inq_nparts(), 4);
  EXPECT_EQ(ord_inq_ngrup(), 0);
  EXPECT_EQ(ord_inq_intin(first + 1), first + 1);
  EXPECT_EQ(ord_inq_intin(first + 2), first + 1);
  EXPECT_FLOAT_EQ(ord_xin(first + 2), 130);
}

TEST_F(Groups, GroupMovedAndSetAsOneThenBrokenWhereTheGroupPutIt) {
  const int u = rect_part(20, 10), v = rect_part(10, 30);
  place(u, 100, 100);             // 1
  place(v, 125, 100);             // 2
  place(u, 110, 115, 0);          // 3: inside the box of 1 and 2
  ord_set_mirin(1, 1);            // mirrored: its outline runs from y 70 to 100
  ord_set_xin(1, 125, 130);
  place(v, 400, 100);             // 4 elsewhere
  int error = 0;
  std::vector<int> list = grlbox({{99, 99}, {131, 99}, {131, 112}, {99, 112}}, &error);
  ASSERT_EQ(list, (std::vector<int>{1, 2}));
  int mode = 0, count = 2, created = 0;
  GRPBOX(&mode, &count, list.data(), &created);
  ASSERT_EQ(created, 2);
  ASSERT_EQ(ord_inq_nparts(), 2);
  EXPECT_EQ(ord_ugu(1)->getNPartsInGroup(), 3);  // the part inside the box joined
  EXPECT_TRUE(has_message(2370));
  // Drive the group: turn it a quarter, move it and set it down.
  int n = created;
  ord_set_ndrive(n);
  PAROFS(&n);
  ASSERT_EQ(n, created);
  ord_set_angin(created - 1, float(M_PI / 2));
  ord_set_mirin(created - 1, 1);
  ord_set_xin(created - 1, 700, 300);
  int one = 0, result = 0, report = 1;
  SETDRV(&one, &result, &report);
  ASSERT_EQ(result, 1);
  ord_set_ndrive(0);
  // Where the group put each member.
  std::vector<std::vector<RealPoint>> expect;
  for (int j = 0; j < 3; ++j) {
    RealPoint* c = nullptr;
    const int cn = ord_getgrp(created - 1, j, 0, &c);
    expect.emplace_back(c, c + cn);
    utl_free(c);
  }
  ord_nest(created)->setIdays(7);
  float px = 700, py = 300;
  BRKSAM(&px, &py);
  ASSERT_EQ(ord_inq_nparts(), 4);
  EXPECT_EQ(ord_inq_ngrup(), 0);
  for (int j = 0; j < 3; ++j) {
    const std::vector<RealPoint> got = outline(1 + j);
    ASSERT_EQ(got.size(), expect[size_t(j)].size()) << j;
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_NEAR(got[k].x, expect[size_t(j)][k].x, 1e-3) << j << " " << k;
      EXPECT_NEAR(got[k].y, expect[size_t(j)][k].y, 1e-3) << j << " " << k;
    }
    EXPECT_EQ(ord_inq_idays(1 + j), 7);
    EXPECT_EQ(ord_inq_intin(1 + j), 0);
  }
}

TEST_F(Groups, GroupBoxRefusals) {
  const int u = rect_part(10, 10);
  place(u, 100, 100);  // 1
  place(u, 130, 100);  // 2
  const int near = place(u, 140.05f, 100);  // 3: reaches into the 0.1 margin
  int mode = 0, count = 2, created = 0;
  int list[2] = {1, 2};
  GRPBOX(&mode, &count, list, &created);
  EXPECT_EQ(created, 0);
  EXPECT_TRUE(has_message(2384));
  EXPECT_EQ(ord_inq_nparts(), 3);
  ord_set_xin(near - 1, 141.2f, 100);
  messages.clear();
  count = 1;
  GRPBOX(&mode, &count, list, &created);  // one part without inner parts
  EXPECT_TRUE(has_message(2382));
  count = 2;
  ord_set_ndrive(3);
  GRPBOX(&mode, &count, list, &created);
  EXPECT_TRUE(has_message(2392));
  ord_set_ndrive(0);
  GRPBOX(&mode, &count, list, &created);
  ASSERT_EQ(created, 2);
  // Breaking is refused while the driven part or the contact part belongs
  // to the group.
  // A second placement of the same group, driven.
  auto* copy = new NPart;
  copy->setLocgin(1);
  copy->setIn(300, 300);
  ord_AddNestPart(copy);
  float px = 105, py = 105;
  messages.clear();
  ord_set_ndrive(3);
  BRKSAM(&px, &py);
  EXPECT_TRUE(has_message(2399));
  ord_set_ndrive(0);
  ord_set_nsolid(3);
  BRKSAM(&px, &py);
  EXPECT_TRUE(has_message(2386));
  EXPECT_EQ(ord_inq_ngrup(), 1);
  ord_set_nsolid(0);
  // Both placements of the group are broken.
  BRKSAM(&px, &py);
  EXPECT_EQ(ord_inq_ngrup(), 0);
  EXPECT_EQ(ord_inq_nparts(), 5);
  int u1 = u, placed = 0;
  QUNEST(&u1, &placed);
  EXPECT_EQ(placed, 5);
}

TEST_F(Groups, EnvelopeGroupOfASelection) {
  const int u = rect_part(20, 20);
  place(u, 100, 100);  // 0
  place(u, 125, 100);  // 1
  place(u, 300, 100);  // 2
  place(u, 200, 95);   // 3: between 1 and 2
  std::vector<int> list = {0, 1};
  int group = 0, on = 100;
  float ox[100], oy[100];
  n_group_selection(-1, 2, &group, ox, oy, &on, list.data(), 1);
  ASSERT_EQ(group, 3);
  EXPECT_EQ(ord_inq_nparts(), 3);
  EXPECT_NEAR(ord_xin(2), 122.5f, 1e-3);
  EXPECT_NEAR(ord_yin(2), 110, 1e-3);
  EXPECT_GE(on, 5);
  // The envelope would swallow the part in between: refused.
  list = {0, 1};  // placements 0 and 1 now: the part at 300 and the one at 200
  messages.clear();
  ord_set_xin(1, 200, 95);
  ord_set_xin(0, 300, 100);
  place(u, 100, 100);
  list = {0, 3};
  n_group_selection(-1, 2, &group, ox, oy, &on, list.data(), 1);
  EXPECT_EQ(group, 0);
  EXPECT_TRUE(has_message(2389));
  // More than 60.
  messages.clear();
  std::vector<int> many;
  for (int k = 0; k < 61; ++k) many.push_back(place(u, 400 + float(k % 10) * 30, 200 + float(k / 10) * 30) - 1);
  n_group_selection(-1, 61, &group, ox, oy, &on, many.data(), 1);
  EXPECT_EQ(group, 0);
  EXPECT_TRUE(has_message(11147));
}

TEST_F(Groups, CheckCopiesRefusesWhenAnyCountWouldGoBelowZero) {
  const int a = rect_part(10, 10, 1), b = rect_part(10, 10, 1);
  place(a, 100, 100);
  place(b, 120, 100);
  int mask[2] = {1, 1};
  float ox[5] = {-5, 25, 25, -5, -5}, oy[5] = {-5, -5, 15, 15, -5};
  ASSERT_EQ(n_add_main_to_group(mask, 105, 105, ox, oy, 5), 0);
  ord_set_nesplt(1);
  EXPECT_EQ(n_check_copies(0, 1, 0, 1, 1), 1);
  ord_set_numups(b - 1, 0);
  // The toggled side value charges only the first member; the second part
  // has no copy left, so the copy is refused all the same.
  EXPECT_EQ(n_check_copies(0, 1, 1, 1, 1), 0);
  EXPECT_TRUE(has_message(2377));
  EXPECT_EQ(n_check_copies(0, 1, 0, 0, 0), 1);
}

TEST_F(Groups, HeadCopiesFoundWithinATenth) {
  const int u = rect_part(10, 10);
  ord_set_nesheds(3);
  ord_set_xynshead(0, 150);
  place(u, 100, 20);
  place(u, 100.05f, 170.05f);
  place(u, 100, 320);
  place(u, 400, 20);  // another part, no copies
  int list[2] = {0, 0}, heads = 2, ok = -1, n = 1;
  CHKHED(&n, list, &heads, &ok);
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(heads, 3);
  EXPECT_EQ(list[0], 2);
  EXPECT_EQ(list[1], 3);
  struct Case {
    const char* what;
    int n, room;
    float y3;
    int ok;
  };
  const Case cases[] = {{"third copy two tenths off", 1, 2, 320.2f, 0},
                        {"no room for the second copy", 1, 1, 320, 0},
                        {"a part without copies", 4, 2, 320, 0},
                        {"no such placement", 9, 2, 320, 0}};
  for (const Case& c : cases) {
    ord_set_xin(2, 100, c.y3);
    list[0] = list[1] = -1;
    int k = c.n, room = c.room;
    CHKHED(&k, list, &room, &ok);
    EXPECT_EQ(ok, c.ok) << c.what;
  }
  ord_set_nesheds(1);
  n = 4, heads = 0;
  CHKHED(&n, nullptr, &heads, &ok);
  EXPECT_EQ(ok, 1) << "one head: nothing to check";
}

}  // namespace

namespace {

TEST_F(Groups, SmallGroupServices) {
  const int u = rect_part(10, 10);
  place(u, 100, 100);
  place(u, 115, 100);
  ord_set_mirin(1, 1);
  place(u, 300, 100);
  int mask[3] = {1, 1, 0};
  float ox[5] = {-10, 20, 20, -10, -10}, oy[5] = {-10, -10, 10, 10, -10};
  ASSERT_EQ(n_add_main_to_group(mask, 110, 105, ox, oy, 5), 1);
  int g = 1, m1 = 1, m2 = 2, m9 = 9, g9 = 9;
  EXPECT_EQ(INQ_MIRGU(&g, &m1), 0);
  EXPECT_EQ(INQ_MIRGU(&g, &m2), 1);
  EXPECT_EQ(INQ_MIRGU(&g, &m9), 0);
  EXPECT_EQ(INQ_MIRGU(&g9, &m1), 0);
  EXPECT_EQ(INQ_INTGU(&g, &m2), 0);
  EXPECT_NEAR(ord_ugu(1)->getGroupRad(), std::hypot(20.f, 10.f), 1e-3);
  int n = 2, uu = u, r = -1;
  EXPECT_EQ(INQ_M_INGR(&n, &uu), 2);
  n = 1;
  EXPECT_EQ(INQ_M_INGR(&n, &uu), 0);
  MIRDRV(&n, &r, nullptr);
  EXPECT_EQ(ord_inq_mirin(0), 1);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(de_nstdet(), 1);
  EXPECT_EQ(ord_inq_locin(0), u);
  ord_set_ndrive(1);
  ord_set_kont(1);
  DELNST();
  EXPECT_EQ(ord_inq_nparts(), 0);
  EXPECT_EQ(ord_inq_ngrup(), 0);
  EXPECT_EQ(ord_inq_ndrive(), 0);
  EXPECT_EQ(ord_inq_kont(), 0);
}

}  // namespace

namespace {

TEST_F(Groups, EnvelopeBridgesPassBesideAPartThatTheHullWouldTakeIn) {
  const int u = rect_part(20, 20), s = rect_part(4, 4);
  place(u, 100, 100);  // 0
  place(u, 160, 130);  // 1: up and to the right
  place(s, 138, 112);  // 2: below the line between them, inside their hull
  std::vector<int> list = {0, 1};
  int group = 0, on = 200;
  float ox[200], oy[200];
  n_group_selection(-1, 2, &group, ox, oy, &on, list.data(), 1);
  ASSERT_EQ(group, 2) << (messages.empty() ? 0 : messages[0].second);
  ASSERT_EQ(ord_inq_nparts(), 2);
  EXPECT_EQ(ord_inq_locin(0), s);
  UGroup* G = ord_ugu(1);
  ASSERT_EQ(G->getNPartsInGroup(), 2);
  // A band of two bridges: far less than the hull's area, at least the parts'.
  std::vector<RealPoint> e(size_t(G->getGroupNPoints()));
  G->getGroupGr(e.data());
  double area = 0;
  for (size_t k = 0; k + 1 < e.size(); ++k) area += double(e[k].x) * e[k + 1].y - double(e[k + 1].x) * e[k].y;
  area /= 2;
  EXPECT_GT(area * 1.05, 800);
  EXPECT_LT(area, 1200);
  // The small part stays clear of the group's outline.
  RealPoint* go = nullptr;
  const int gn = ord_getpin(1, 0, &go);
  const std::vector<RealPoint> small = outline(0);
  EXPECT_EQ(geo_touchP(small.data(), int(small.size()), go, gn), 0);
  // Every member lies inside the group's outline.
  for (int j = 0; j < 2; ++j) {
    RealPoint* m = nullptr;
    const int mn = ord_getgrp(1, j, 0, &m);
    for (int k = 0; k < mn; ++k) EXPECT_TRUE(geo_inpoly(m[k].x, m[k].y, go, gn)) << j << " " << k;
    utl_free(m);
  }
  utl_free(go);
}

}  // namespace

namespace {

TEST_F(Groups, EnvelopeOfARowOfPartsAndLShapes) {
  const int q = rect_part(20, 20);
  const int L = add_part({{{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 30}, {0, 30}, {0, 0}}});
  ord_set_radpa(L - 1, std::hypot(30.f, 30.f));
  ord_spart(L)->setUPartArea(500);
  struct Case {
    const char* what;
    std::vector<std::tuple<int, float, float, float>> parts;  // part, x, y, angle
    double parts_area;
  };
  const Case cases[] = {
      {"row of three squares", {{q, 100, 100, 0}, {q, 125, 100, 0}, {q, 150, 100, 0}}, 1200},
      {"two L-shapes facing", {{L, 100, 100, 0}, {L, 145, 145, float(M_PI)}}, 1000},
      {"three L-shapes in a bent row", {{L, 100, 100, 0}, {L, 135, 100, 0}, {L, 135, 140, float(M_PI / 2)}}, 1500},
  };
  for (const Case& c : cases) {
    DELNST();
    std::vector<int> list;
    for (auto [u, x, y, a] : c.parts) list.push_back(place(u, x, y, a) - 1);
    int group = 0, on = 0;
    messages.clear();
    n_group_selection(-1, int(list.size()), &group, nullptr, nullptr, &on, list.data(), 0);
    ASSERT_EQ(group, 1) << c.what;
    UGroup* G = ord_ugu(1);
    EXPECT_EQ(G->getNPartsInGroup(), int(c.parts.size())) << c.what;
    RealPoint* go = nullptr;
    const int gn = ord_getpin(0, 0, &go);
    double area = 0;
    for (int k = 0; k + 1 < gn; ++k) area += double(go[k].x) * go[k + 1].y - double(go[k + 1].x) * go[k].y;
    EXPECT_GE(std::fabs(area / 2) * 1.05, c.parts_area) << c.what;
    for (int j = 0; j < G->getNPartsInGroup(); ++j) {
      RealPoint* m = nullptr;
      const int mn = ord_getgrp(0, j, 0, &m);
      for (int k = 0; k < mn; ++k) EXPECT_TRUE(geo_inpoly(m[k].x, m[k].y, go, gn)) << c.what << " " << j;
      utl_free(m);
    }
    utl_free(go);
  }
}

}  // namespace

namespace {

TEST_F(Groups, WithTwoHeadsTheGroupTakesThePlaceOfTheOldCopies) {
  const float px[5] = {0, 1000, 1000, 0, 0}, py[5] = {0, 0, 600, 600, 0};
  ord_setopl(px, py, 5);
  ord_set_offplt(2);
  int mode3 = 3, h = 2, draw = 0;
  float fixed = 1, ys = 250;
  n_heads_setup(&mode3, &h, &fixed, &ys, &draw);
  const int u = rect_part(10, 10, 10);
  for (int use_box : {1, 0}) {
    DELNST();
    place(u, 100, 50);
    place(u, 125, 50);
    place(u, 100, 300);  // the head copies
    place(u, 125, 300);
    int created = 0;
    if (use_box) {
      int mode = 0, count = 2, list[2] = {1, 2};
      GRPBOX(&mode, &count, list, &created);
    } else {
      std::vector<int> list = {0, 1};
      int on = 0;
      n_group_selection(-1, 2, &created, nullptr, nullptr, &on, list.data(), 0);
    }
    ASSERT_GE(created, 1) << use_box;
    ASSERT_EQ(ord_inq_nparts(), 2) << use_box;
    const int g = created - 1, c = 1 - g;
    EXPECT_EQ(ord_inq_locgin(g), 1);
    EXPECT_EQ(ord_inq_locgin(c), 1);
    EXPECT_NEAR(ord_yin(c), ord_yin(g) + 250, 1e-3);
    EXPECT_NEAR(ord_xin(c), ord_xin(g), 1e-3);
    int uu = u, n = 0;
    QUNEST(&uu, &n);
    EXPECT_EQ(n, 4) << use_box;
    EXPECT_EQ(ord_inq_ndrive(), 0);
  }
}

}  // namespace
