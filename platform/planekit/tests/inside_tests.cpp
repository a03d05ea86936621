#include <gtest/gtest.h>

#include <vector>

#include "pk_test_util.h"

using pkt::arc_to;

TEST(Inside, PointInContoursWithArcs) {
  // The square with a clockwise half circle dipping in from its top, and a slot.
  std::vector<float> notch = {0, 0, 10, 0, 10, 10};
  arc_to(notch, 5, -1, 5, 10, 0, 10);
  notch.insert(notch.end(), {0, 0});
  std::vector<float> circle = {13, 0};
  arc_to(circle, 3, 0, 10, 0, 13, 0);
  std::vector<float> open_square = {0, 0, 10, 0, 10, 10, 0, 10};
  struct Case {
    const char* name;
    const std::vector<float>& pts;
    float x, y;
    int in;
  };
  const std::vector<float> sq = pkt::square(0, 0, 10), sl = pkt::slot(20, 5);
  const Case cases[] = {
      {"square middle", sq, 5, 5, 1},
      {"square outside", sq, 15, 5, 0},
      {"on an edge", sq, 10, 5, 1},
      {"at a vertex", sq, 10, 10, 1},
      {"level with a vertex, outside", sq, -5, 10, 0},
      {"open list closes itself", open_square, 5, 9, 1},
      {"in the notch is outside", notch, 5, 8, 0},
      {"beside the notch", notch, 1, 5, 1},
      {"under the notch", notch, 5, 4, 1},
      {"on the notch's chord", notch, 2, 10, 0},
      {"slot end cap", sl, 24, 1, 1},
      {"beyond the slot end cap", sl, 25.5f, 0, 0},
      {"slot start cap", sl, -4, -1, 1},
      {"circle inside", circle, 11, 1, 1},
      {"circle outside", circle, 10, 3.5f, 0},
  };
  for (const Case& c : cases) {
    const int n = int(c.pts.size() / 2);
    EXPECT_EQ(geo_inpoly(c.x, c.y, pkt::rp(c.pts), n), c.in) << c.name;
    pkt::XY a(c.pts);
    EXPECT_EQ(geo_inpoly2(c.x, c.y, a.x.data(), a.y.data(), n), c.in) << c.name;
    std::vector<float> rev = c.pts;
    geo_flipo(rev.data(), n);
    EXPECT_EQ(geo_inpoly(c.x, c.y, pkt::rp(rev), n), c.in) << c.name << " (reversed)";
  }
}

TEST(Inside, TouchOfTwoOutlines) {
  const std::vector<float> big = pkt::square(0, 0, 10);
  std::vector<float> round = {8, 5};
  arc_to(round, 3, 0, 5, 5, 8, 5);
  struct Case {
    const char* name;
    std::vector<float> other;
    int want;
  };
  const Case cases[] = {
      {"apart", pkt::square(20, 0, 5), 0},
      {"crossing", pkt::square(8, 8, 5), 1},
      {"sharing an edge", pkt::square(10, 0, 5), 1},
      {"touching at a corner", pkt::square(10, 10, 5), 1},
      {"inside without touching", pkt::square(2, 2, 5), -1},
      {"around it", pkt::square(-1, -1, 12), -1},
      {"a circle inside", round, -1},
      {"a smaller circle inside", {9, 5, FLARC, 0, 4, 0, 5, 5, 9, 5}, -1},
      {"a circle touching the edge", {10, 5, FLARC, 0, 5, 0, 5, 5, 10, 5}, 1},
  };
  for (const Case& c : cases) {
    const int no = int(c.other.size() / 2);
    EXPECT_EQ(geo_touchP(pkt::rp(big), 5, pkt::rp(c.other), no), c.want) << c.name;
    EXPECT_EQ(geo_touchP(pkt::rp(c.other), no, pkt::rp(big), 5), c.want) << c.name << " (swapped)";
  }
}

// Which outline lies in which: the touch tests on x and y arrays.
TEST(Inside, TouchSaysWhichLiesInWhich) {
  const std::vector<float> big = pkt::square(0, 0, 10);
  struct Case {
    const char* name;
    std::vector<float> a, b;
    int touch, touch_in;
  };
  const Case cases[] = {
      {"apart", big, pkt::square(20, 0, 5), 0, 0},
      {"crossing", big, pkt::square(8, 8, 5), 1, 2},
      {"sharing an edge from outside", big, pkt::square(10, 0, 5), 1, 2},
      {"first inside the second", pkt::square(2, 2, 5), big, -1, 1},
      {"first inside, touching the second's edge", pkt::square(5, 2, 5), big, 1, 1},
      {"second inside the first", big, pkt::square(2, 2, 5), 1, -1},
      {"a circle inside the first", big, {9, 5, FLARC, 0, 4, 0, 5, 5, 9, 5}, 1, -1},
      {"the first inside a circle", pkt::square(4, 4, 2), {9, 5, FLARC, 0, 4, 0, 5, 5, 9, 5}, -1, 1},
      {"a circle touching the first from inside", {10, 5, FLARC, 0, 5, 0, 5, 5, 10, 5}, big, 1, 1},
  };
  for (const Case& c : cases) {
    const pkt::XY a(c.a), b(c.b);
    const int na = int(c.a.size() / 2), nb = int(c.b.size() / 2);
    EXPECT_EQ(geo_touch(a.x.data(), a.y.data(), na, b.x.data(), b.y.data(), nb), c.touch) << c.name;
    EXPECT_EQ(geo_touch_in(a.x.data(), a.y.data(), na, b.x.data(), b.y.data(), nb), c.touch_in) << c.name;
  }
}
