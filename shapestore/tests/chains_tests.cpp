// Chains: sides, cut and mark paths made from connected items and turned
// back, deletion of chains, breaking items, and the chain through a pick.
#include "curves_fixture.h"

using namespace curves;
namespace {

int cut_path(std::vector<float> pairs) { return n_data_geocut1(0, pairs.data(), int(pairs.size() / 2), -1); }
int mark_path(std::vector<float> pairs) { return n_data_geomark1(0, pairs.data(), int(pairs.size() / 2), -1); }

std::vector<float> header_and(std::vector<float> body) {
  body.insert(body.begin(), {0, 0, 0, 0});
  return body;
}

}  // namespace

class Chains : public StoreTest {
 protected:
  // The steps of the journal, each once.
  static std::vector<int> steps() {
    std::vector<int> r;
    for (auto [item, step] : journal())
      if (r.empty() || r.back() != step) r.push_back(step);
    return r;
  }
};

TEST_F(Chains, SidesAndSweeps) {
  int ln = line(0, 0, 1, 0);
  int ccw = arc(5, 1, 0, 0, 5, 0, 0, 5);
  int cw = arc(5, -1, 0, 0, 0, 5, 5, 0);
  int full = circle(5, 20, 0);
  int poly = polyline({0, 10, 10, 10, 10, 20});
  struct Case {
    int item;
    float x, y;
    int side;
  } cases[] = {
      {ln, 0, 1, -1},  {ln, 0, -1, 1},  {ln, 0.5f, 0, 1},  // left, right, on the line
      {ccw, 6, 6, 1},  {ccw, 1, 1, -1}, {cw, 6, 6, -1},  {cw, 1, 1, 1},
      {full, 30, 0, -1}, {full, 20, 0, -1},
      {poly, 5, 11, -1}, {poly, 11, 15, 1}, {poly, 9, 15, -1},  // by the nearest segment
  };
  for (const Case& c : cases) EXPECT_EQ(n_leside(0.1f, c.item, c.x, c.y), c.side) << c.item << " " << c.x << "," << c.y;
  EXPECT_EQ(n_leside(0.1f, point(3, 3), 0, 0), 1) << "other kinds";

  struct Sweep {
    int dir;
    float sx, sy, ex, ey;
    double angle;
  } sweeps[] = {{1, 1, 0, 0, 1, kPi / 2},   {-1, 1, 0, 0, 1, 3 * kPi / 2}, {0, 1, 0, 0, -1, 3 * kPi / 2},
                {-1, 0, -1, 1, 0, 3 * kPi / 2}, {1, 1, 0, 1, 0, 0},       {1, 0.005f, 0, 0, 1, 0}};
  for (const Sweep& s : sweeps)
    EXPECT_NEAR(m_angle(s.dir, 0, 0, s.sx, s.sy, s.ex, s.ey), s.angle, 1e-6) << s.dir << " " << s.sx << " " << s.ey;
}

TEST_F(Chains, ParallelsAndConcentricCircles) {
  int ln = line(0, 0, 10, 0);
  int a = arc(0.15f, 1, 0, 0, 0.15f, 0, 0, 0.15f);
  int big = arc(10, 1, 50, 0, 60, 0, 50, 10);
  float x1, y1, x2, y2;
  EXPECT_EQ(n_parlof(ln, 5, 3, 2, &x1, &y1, &x2, &y2), 1);
  EXPECT_EQ(std::vector<float>({x1, y1, x2, y2}), std::vector<float>({0, 2, 10, 2}));
  n_parlof(ln, 5, -3, 2, &x1, &y1, &x2, &y2);
  EXPECT_EQ(std::vector<float>({x1, y1, x2, y2}), std::vector<float>({0, -2, 10, -2}));
  EXPECT_EQ(n_parlof(a, 5, 3, 2, &x1, &y1, &x2, &y2), 0);

  struct Case {
    float distance;
    int item;
    float x, y;
    int result;
    float radius;
  } cases[] = {
      {0.005f, big, 70, 0, 1, 0},  // too small a distance
      {0.1f, a, 0, 0, 1, 0},       // 0.15 shrunk by 0.1 is below 0.1
      {0.1f, a, 1, 1, 0, 0.25f},   // outside: grows
      {2, big, 52, 0, 0, 8},       // inside: shrinks
      {2, big, 60, 0, 0, 12},      // on the circle: grows
      {2, ln, 0, 0, 1, 0},         // no arc
  };
  for (const Case& c : cases) {
    float r = -1, cx, cy;
    EXPECT_EQ(n_offarc(c.distance, c.item, c.x, c.y, &r, &cx, &cy), c.result) << c.distance << " " << c.x;
    if (c.result == 0) {
      EXPECT_NEAR(r, c.radius, 1e-6);
    }
  }
}

TEST_F(Chains, CutPathFromConnectedItems) {
  square_lines();
  free_undo();
  EXPECT_EQ(n_addcus(5, 0, 0, 0.1f, 0), 0);
  ASSERT_EQ(live_kinds(), (std::vector<int>{5}));
  EXPECT_EQ(pairs_of(4), header_and({0, 0, 10, 0, 10, 10, 0, 10, 0, 0}));
  EXPECT_EQ(steps(), (std::vector<int>{1})) << "the four deletions and the path in one step";
  EXPECT_EQ(journal().size(), 5u);

  // A mixed chain picked at its last end runs backwards, arcs as arcs.
  n_geomet_free();
  line(0, 0, 20, 0);
  arc(5, 1, 20, 5, 20, 0, 20, 10);
  line(20, 10, 0, 10);
  EXPECT_EQ(n_addcus(7, 0, 10, 0.1f, 0), 0);
  ASSERT_EQ(live_kinds(), (std::vector<int>{7}));
  EXPECT_EQ(pairs_of(3), (std::vector<float>{0, 10, 20, 10, FLARC, 0, 5, -1, 20, 5, 20, 0, 0, 0}));

  // Ends nearer than 0.2 are joined; farther ones are not.
  n_geomet_free();
  line(0, 0, 10, 0);
  line(10.15f, 0, 10, 10);
  line(10, 10.25f, 0, 10);
  EXPECT_EQ(n_addcus(15, 0, 0, 0.1f, 0), 0);
  EXPECT_EQ(live_kinds(), (std::vector<int>{2, 15}));
  EXPECT_EQ(pairs_of(3), header_and({0, 0, 10, 0, 10, 10}));
  EXPECT_EQ(n_inq_kodgm(3), 18);

  // A full circle becomes its 17 points.
  n_geomet_free();
  circle(5, 0, 0);
  EXPECT_EQ(n_addcus(5, 0, 5.05f, 0.1f, 0), 0);
  EXPECT_EQ(n_ret_len_st(1), 19);
}

TEST_F(Chains, PathsOfTheOtherSortAreConverted) {
  int m = mark_path({0, 0, 10, 0, 10, 10});
  EXPECT_EQ(n_addcus(5, 10, 10, 0.1f, 0), 0);
  EXPECT_LE(n_inq_kodgm(m), 0);
  EXPECT_EQ(n_inq_intgm(1), 5);
  EXPECT_EQ(pairs_of(1), header_and({0, 0, 10, 0, 10, 10}));
  EXPECT_EQ(n_addcus(17, 0, 0, 0.1f, 0), 0);
  EXPECT_EQ(n_inq_intgm(2), 17);
  EXPECT_EQ(pairs_of(2), (std::vector<float>{0, 0, 10, 0, 10, 10}));
  EXPECT_EQ(live_kinds(), (std::vector<int>{17}));

  // Nothing to make a path from.
  struct Case {
    const char* what;
    int kind;
    float x, y;
  } refusals[] = {{"a path of the same sort", 17, 0, 0}, {"an empty spot", 5, 50, 50}, {"no path kind", 3, 0, 0}};
  for (const Case& c : refusals) {
    SCOPED_TRACE(c.what);
    int count = npgeo();
    EXPECT_EQ(n_addcus(c.kind, c.x, c.y, 0.1f, 0), 1);
    EXPECT_EQ(npgeo(), count);
  }
  EXPECT_TRUE(vxtest::host().saw(u"Nothing to make a path from"));

  // The members of a symbol reference are never made into a path.
  n_geomet_free();
  n_data_symbol(1, 1, 50, 50, 0, 0, -1);
  mark_path({0, 0.05f, 5, 5});
  line(0, 0, 10, 0);
  EXPECT_EQ(n_addcus(5, 0, 0, 0.1f, 0), 1);
  EXPECT_EQ(live_kinds(), (std::vector<int>{9, 7, 2}));
}

TEST_F(Chains, PointsBecomePaths) {
  struct Case {
    const char* what;
    int kind, all, answer;
    int result;
    std::vector<int> kinds;
    bool asked;
  } cases[] = {
      {"every point", 5, 0, 1, 0, {5, 5}, true},
      {"only this point", 5, 0, 0, 0, {1, 5}, true},
      {"cancelled: nothing changes", 7, 0, -1, 1, {1, 1}, true},
      {"all points without asking", 7, 1, 0, 0, {7, 7}, false},
      {"order paths take the point alone", 15, 0, 1, 0, {1, 15}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    n_geomet_free();
    vxtest::host().shown.clear();
    vxtest::host().answers = {c.answer};
    point(0, 0);
    point(5, 5);
    EXPECT_EQ(n_addcus(c.kind, 0, 0, 0.1f, c.all), c.result);
    EXPECT_EQ(live_kinds(), c.kinds);
    EXPECT_EQ(vxtest::host().saw(c.kind == 7 ? u"Make a mark path of every point" : u"Make a cut path of every point"),
              c.asked);
    vxtest::host().answers.clear();
  }
  // A single point needs no question.
  n_geomet_free();
  vxtest::host().shown.clear();
  point(1, 1);
  EXPECT_EQ(n_addcus(5, 1, 1, 0.1f, 0), 0);
  EXPECT_EQ(pairs_of(1), header_and({1, 1}));
  EXPECT_TRUE(vxtest::host().shown.empty());
}

TEST_F(Chains, PathsTurnedBackIntoItems) {
  struct Case {
    const char* what;
    std::function<int()> make;
    int filter, result;
    std::vector<int> kinds;  // live kinds afterwards
    int pen;
  } cases[] = {
      {"a cut path", [] { return cut_path({0, 0, 10, 0, 10, 10, 0, 10, 0, 0}); }, 0, 1, {2, 2, 2, 2}, 7},
      {"an order cut path", [] { return n_data_geocut1(1, std::vector<float>{0, 0, 10, 0}.data(), 2, -1); }, 1, 1,
       {2}, 12},
      {"a mark path", [] { return mark_path({0, 0, 10, 0}); }, 2, 1, {2}, 10},
      {"a cut path of one point", [] { return cut_path({3, 4}); }, 0, 1, {1}, 7},
      {"a cut path of its header only", [] { return cut_path({}); }, 0, 1, {}, 0},
      {"a mark path of one point", [] { return mark_path({3, 4}); }, 0, 1, {1}, 10},
      {"a text is only deleted", [] { return n_data_part_text1(0, 0, 0, 0, 5, 0, 0, u"A", -1); }, 1, 1, {}, 0},
      {"an order text with filter 1", [] { return n_data_ord_text1(0, 0, 0, 5, u"A", -1); }, 1, 0, {18}, 0},
      {"a cut path with filter 1", [] { return cut_path({0, 0, 10, 0}); }, 1, 0, {5}, 0},
      {"a symbol reference and its members", [] {
         int s = n_data_symbol(1, 2, 0, 0, 0, 0, -1);
         line(0, 0, 1, 0);
         line(1, 0, 1, 1);
         return s;
       }, 2, 1, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    n_geomet_free();
    int i = c.make();
    free_undo();
    EXPECT_EQ(delete_mark_cut_chain1(i, 1, c.filter), c.result);
    EXPECT_EQ(live_kinds(), c.kinds);
    for (int k : live_items()) {
      if (c.result && k != i) {
        EXPECT_EQ(n_inq_pen(k), c.pen);
      }
    }
    if (c.result) {
      EXPECT_EQ(steps(), (std::vector<int>{1})) << "one undo step";
    }
  }
  // n_delcug finds the path by its ends.
  n_geomet_free();
  cut_path({0, 0, 10, 0});
  int not_found = -1;
  EXPECT_EQ(n_delcug(20, 20, &not_found, 0, 0.1f), 0);
  EXPECT_EQ(not_found, 1);
  EXPECT_EQ(n_delcug(10, 0.05f, &not_found, 0, 0.1f), 1);
  EXPECT_EQ(not_found, 0);
  EXPECT_EQ(live_kinds(), (std::vector<int>{2}));
}

TEST_F(Chains, DeletingWholeChains) {
  square_lines();
  line(20, 0, 30, 0);
  free_undo();
  EXPECT_EQ(n_delchain(5, 0.05f, 0.1f), 1);
  EXPECT_EQ(live_items(), (std::vector<int>{4}));
  EXPECT_EQ(steps(), (std::vector<int>{1}));
  EXPECT_EQ(n_delchain(50, 50, 0.1f), 0);
  EXPECT_EQ(live_items(), (std::vector<int>{4}));

  n_geomet_free();
  int full = circle(5, 0, 0);
  line(5, 0, 10, 0);
  EXPECT_EQ(n_delchain(0, 5.05f, 0.1f), 0) << "a full circle goes alone";
  EXPECT_LE(n_inq_kodgm(full), 0);
  EXPECT_GT(n_inq_kodgm(1), 0);

  n_geomet_free();
  EXPECT_EQ(n_delchain(0, 0, 0.1f), 0) << "empty geometry";
}

TEST_F(Chains, BreakingItems) {
  int ln = line(0, 0, 10, 0);
  int count = -1;
  EXPECT_EQ(n_brkpts(ln, 0.01f, &count), 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(live_kinds(), (std::vector<int>{1, 1}));
  EXPECT_EQ(n_brkpts(ln, 0.01f, &count), 0) << "already deleted";

  n_geomet_free();
  int full = circle(5, 0, 0);
  n_brkpts(full, 0.1f, &count);
  EXPECT_GE(count, 8);
  float x, y;
  for (int k = 1; k <= count; ++k) {
    n_retpt(k, &x, &y);
    EXPECT_NEAR(std::hypot(x, y), 5, 1e-4);
    if (k > 1) {
      EXPECT_GT(std::hypot(x - 5, y), 0.01) << "the start point comes once";
    }
  }

  n_geomet_free();
  int poly = polyline({0, 0, 10, 0, 10, 10, 20, 10, 20, 20});
  EXPECT_EQ(n_brk_str_to_liness(poly), 1);
  EXPECT_EQ(live_kinds(), (std::vector<int>{2, 2, 2, 2}));
  EXPECT_EQ(n_brk_str_to_liness(poly), 0);
  n_geomet_free();
  poly = polyline({0, 0, 10, 0, FLARC, 0, 5, 1, 10, 5, 10, 10});
  n_brk_str_to_liness(poly);
  EXPECT_EQ(live_kinds(), (std::vector<int>{2, 3}));
  EXPECT_EQ(n_brk_str_to_liness(ln), 0);
}

TEST_F(Chains, ChainThroughAPick) {
  slot_items();
  line(50, 50, 60, 50);
  free_undo();
  int count = npgeo();
  float *x = nullptr, *y = nullptr;
  int n = 0, closed = 1, side = 0, found = 0;
  EXPECT_EQ(n_chain(0.1f, 25.05f, 5, &x, &y, &n, &closed, &side, &found), 0);
  EXPECT_EQ(found, 1);
  EXPECT_EQ(closed, 1);
  // From the picked arc on, round the slot.
  const std::vector<float> xs{20, FLARC, 5, 20, 20, 0, FLARC, 5, 0, 0, 20};
  const std::vector<float> ys{0, 0, 1, 5, 10, 10, 0, 1, 5, 0, 0};
  EXPECT_EQ(std::vector<float>(x, x + n), xs);
  EXPECT_EQ(std::vector<float>(y, y + n), ys);
  EXPECT_EQ(side, 1) << "outside the slot";
  utl_free(x);
  utl_free(y);
  EXPECT_EQ(npgeo(), count) << "the geometry is left as it was";
  EXPECT_EQ(live_items(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(journal().empty());

  closed = 0;
  n_chain(0.1f, 55, 50, &x, &y, &n, &closed, &side, &found);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(closed, 0) << "not asked for";
  utl_free(x);
  utl_free(y);

  found = 7;
  EXPECT_EQ(n_chain(0.1f, 100, 100, &x, &y, &n, &closed, &side, &found), -1);
  EXPECT_EQ(found, 0);
  EXPECT_TRUE(vxtest::host().saw(u"No entity was found at this point."));

  // build_chain puts one polyline in place of a chain, as one undo step.
  int chain = -1;
  EXPECT_EQ(build_chain(2, &chain, 0, 1, nullptr, nullptr, nullptr, 0), 4);
  EXPECT_EQ(live_kinds(), (std::vector<int>{2, 4}));
  EXPECT_EQ(n_inq_intgm(chain), 4);
  EXPECT_NEAR(n_curlen(chain, 4), 40 + 10 * kPi, 1e-3);
  EXPECT_EQ(steps(), (std::vector<int>{1}));
  EXPECT_EQ(build_chain(4, &chain, 0, 1, nullptr, nullptr, nullptr, 0), 1);
  EXPECT_EQ(chain, 4) << "an item alone is its own chain";
}

namespace {

// Kinds and total length of the live items made after `first`.
std::pair<std::vector<int>, double> made_after(int first) {
  std::vector<int> kinds;
  double length = 0;
  for (int i = first; i < npgeo(); ++i) {
    if (n_inq_kodgm(i) <= 0) continue;
    kinds.push_back(n_inq_intgm(i));
    length += n_curlen(i, n_inq_intgm(i));
  }
  std::sort(kinds.begin(), kinds.end());
  return {kinds, length};
}

}  // namespace

TEST_F(Chains, OffsetsOfChainsAtAPick) {
  struct Case {
    const char* what;
    std::function<void()> make;
    float x, y, distance;
    int result;
    std::vector<int> kinds;
    double length;
  } cases[] = {
      {"a square inwards", square_lines, 5, 0.05f, 1, -2, {2, 2, 2, 2}, 32},
      {"a square outwards, round corners", square_lines, 5, -0.05f, 1, -2, {2, 2, 2, 2, 3, 3, 3, 3},
       40 + 2 * kPi},
      {"a slot inwards", slot_items, 10, 0.05f, 1, -2, {2, 2, 3, 3}, 40 + 8 * kPi},
      {"a slot outwards", slot_items, 10, -0.05f, 1, -2, {2, 2, 3, 3}, 40 + 12 * kPi},
      {"a circle inwards", [] { circle(5, 0, 0); }, 4.95f, 0, 1, 1, {3}, 8 * kPi},
      {"a circle outwards", [] { circle(5, 0, 0); }, 5.05f, 0, 1, 1, {3}, 12 * kPi},
      {"a line", [] { line(0, 0, 10, 0); }, 5, 0.05f, 2, 1, {2}, 10},
      {"an open arc keeps its sweep", [] { arc(5, 1, 0, 0, 5, 0, -5, 0); }, 0, 5.05f, 1, 1, {3}, 6 * kPi},
      {"an open chain with an arc", [] { line(0, 0, 10, 0), arc(5, 1, 10, 5, 10, 0, 10, 10); }, 5, -0.05f, 1, -2,
       {2, 3}, 10 + 6 * kPi},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    n_geomet_free();
    c.make();
    int first = npgeo();
    int r = string_offset(0.1f, 0, c.x, c.y, c.distance);
    EXPECT_EQ(r, c.result == 1 ? first : c.result);
    auto [kinds, length] = made_after(first);
    EXPECT_EQ(kinds, c.kinds);
    EXPECT_NEAR(length, c.length, 1e-3);
    for (int i = 0; i < first; ++i) EXPECT_GT(n_inq_kodgm(i), 0) << "the chain stays";
  }

  // An inward offset wider than the region fails with a message.
  n_geomet_free();
  square_lines();
  EXPECT_EQ(string_offset(0.1f, 0, 5, 0.05f, 6), -1);
  EXPECT_EQ(npgeo(), 4);
  EXPECT_TRUE(vxtest::host().saw(u"The offset could not be made."));
  EXPECT_EQ(string_offset(0.1f, 0, 50, 50, 1), -1) << "nothing at the point";
  // A circle shrunk below 0.1 is refused.
  n_geomet_free();
  circle(1, 0, 0);
  EXPECT_EQ(string_offset(0.1f, 0, 0.95f, 0, 0.95f), -1);
}

TEST_F(Chains, OffsetsOfChainsGivenAsArrays) {
  // A closed square, one polyline to the right (outside of its counter-clockwise sense).
  std::vector<float> x{0, 10, 10, 0, 0}, y{0, 0, 10, 10, 0};
  int closed = 0;
  int i = n_offcha(1, 1, x.data(), y.data(), 5, &closed, 0);
  EXPECT_EQ(closed, 1);
  ASSERT_EQ(n_inq_intgm(i), 4);
  EXPECT_NEAR(n_curlen(i, 4), 40 + 2 * kPi, 1e-3);
  // Distance 0 copies the chain.
  i = n_offcha(0, 1, x.data(), y.data(), 5, &closed, 0);
  EXPECT_EQ(pairs_of(i), (std::vector<float>{0, 0, 10, 0, 10, 10, 0, 10, 0, 0}));

  // A zigzag whose offset holds more points than a fixed room of 7884 would
  // take: every outer corner gains an arc.
  n_geomet_free();
  std::vector<float> zx, zy;
  for (int k = 0; k < 3000; ++k) {
    zx.push_back(float(k));
    zy.push_back(float(k % 2));
  }
  i = n_offcha(0.1f, 1, zx.data(), zy.data(), 3000, &closed, 0);
  ASSERT_GE(i, 0);
  EXPECT_GT(n_ret_len_st(i), 7884);
  EXPECT_EQ(closed, 0);
}

TEST_F(Chains, SlantedOffsetsOfOneItem) {
  const double slant = kPi / 4;
  struct Case {
    const char* what;
    std::function<int()> make;
    float distance, angle;
    int side;
    int result;  // 1: an item is made
    std::vector<float> want;  // a line's ends, or an arc's radius, direction, centre, start, end
  } cases[] = {
      {"a line to the right", [] { return line(0, 0, 10, 0); }, 2, 0, 1, 1, {0, -2, 10, -2}},
      {"a line to the left, slanted", [] { return line(0, 0, 10, 0); }, 2, float(slant), -1, 1, {-2, 2, 8, 2}},
      {"a slant of 61 degrees", [] { return line(0, 0, 10, 0); }, 2, float(61 * kPi / 180), 1, -1, {}},
      {"too small a distance", [] { return line(0, 0, 10, 0); }, 0.005f, 0, 1, -1, {}},
      {"a clockwise arc outwards", [] { return arc(5, -1, 0, 0, 0, 5, 5, 0); }, 1, 0, -1, 1,
       {6, -1, 0, 0, 0, 6, 6, 0}},
      {"a clockwise arc inwards", [] { return arc(5, -1, 0, 0, 0, 5, 5, 0); }, 1, 0, 1, 1, {4, -1, 0, 0, 0, 4, 4, 0}},
      {"a counter-clockwise arc to the right", [] { return arc(5, 1, 0, 0, 5, 0, 0, 5); }, 1, 0, 1, 1,
       {6, 1, 0, 0, 6, 0, 0, 6}},
      {"a full circle grows below side 0", [] { return circle(5, 0, 0); }, 1, 0, -1, 1, {6, 0, 0, 0, 6, 0, 6, 0}},
      {"an open polyline", [] { return polyline({0, 0, 10, 0, 20, 0}); }, 1, 0, 1, 1, {0, -1, 20, -1}},
      {"a point", [] { return point(0, 0); }, 1, 0, 1, -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    n_geomet_free();
    int i = c.make();
    int closed = 7;
    int r = string_off(c.distance, c.angle, i, c.side, &closed);
    EXPECT_EQ(closed, 0);
    if (c.result < 0) {
      EXPECT_EQ(r, c.result);
      EXPECT_EQ(npgeo(), 1);
      continue;
    }
    ASSERT_EQ(r, 1);
    std::vector<float> got;
    GEOITEM* it = n_get_geoitem(r);
    if (it->intgm == GK_LINE) got = {it->p1x, it->p1y, it->p2x, it->p2y};
    if (it->intgm == GK_ARC) got = pairs_of(r);
    if (it->intgm == GK_STRING) got = {it->pts[0], it->pts[1], it->pts[2 * it->npts - 2], it->pts[2 * it->npts - 1]};
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t k = 0; k < got.size(); ++k) EXPECT_NEAR(got[k], c.want[k], 1e-4) << k;
  }
  // A slanted clockwise arc turns its ends back against its travel.
  n_geomet_free();
  int a = arc(5, -1, 0, 0, 0, 5, 5, 0);
  int r = string_off(1, float(kPi / 6), a, -1, nullptr);
  float sx, sy, ex, ey;
  n_retar(r, nullptr, nullptr, nullptr, &sx, &sy, &ex, &ey);
  EXPECT_NEAR(std::atan2(sy, sx), kPi / 2 + kPi / 6, 1e-5);
  EXPECT_NEAR(std::atan2(ey, ex), kPi / 6, 1e-5);
  // A closed polyline is the chain offset's business.
  n_geomet_free();
  int sq = polyline({0, 0, 10, 0, 10, 10, 0, 10, 0, 0});
  int closed = 0;
  EXPECT_EQ(string_off(1, 0, sq, 1, &closed), -2);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(string_off(1, 0, 5, 1, &closed), -1) << "no such item";
}
