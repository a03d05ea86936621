// Marker lists made into items, extents and boxes, and the kernel entries.
#include <cmath>
#include <functional>

#include "fixture.h"

namespace {

std::vector<int> kinds() {
  std::vector<int> r;
  for (int i = 0; i < npgeo(); ++i) r.push_back(n_inq_intgm(i));
  return r;
}

using Journal = std::vector<std::pair<int, int>>;

}  // namespace

using PointLists = StoreTest;

TEST_F(PointLists, SplitsAtGapsCornersAndArcs) {
  struct Case {
    const char* what;
    std::vector<float> pairs;
    std::vector<int> kinds;
  };
  const Case cases[] = {
      {"a gap of 60 is a line of its own", {0, 0, 1, 0, 2, 0, 62, 0, 63, 0, 64, 0}, {4, 2, 4}},
      {"a closed square is four lines", {0, 0, 10, 0, 10, 10, 0, 10, 0, 0}, {2, 2, 2, 2}},
      {"a gentle bend stays one polyline", {0, 0, 10, 0, 20, 2, 30, 5}, {4}},
      {"an arc between two runs", {0, 0, 5, 0, 10, 0, FLARC, 0, 5, 1, 10, 5, 15, 5, 15, 10, 15, 20}, {4, 3, 4}},
      {"an arc below the minimum is dropped", {0, 0, 5, 0, 10, 0, FLARC, 0, 0.01f, 1, 10, 0.01f, 10, 0.02f,
                                              20, 0.02f, 30, 0.02f}, {4, 4}},
      {"bevel markers are dropped", {0, 0, BEVSTART, 45, 5, 0, BEVEND, 0, 10, 0}, {4}},
      {"a list cut inside an arc", {0, 0, 5, 0, 10, 0, FLARC, 0, 5, 1}, {4}},
      {"a list that starts with an arc marker", {FLARC, 0, 5, 1, 0, 0, 5, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    n_geomet_free();
    free_undo();
    int made = n_polgeo1(c.pairs.data(), int(c.pairs.size() / 2), 1, 6);
    EXPECT_EQ(kinds(), c.kinds);
    EXPECT_EQ(made, int(c.kinds.size()));
    for (int i = 0; i < npgeo(); ++i) EXPECT_EQ(n_inq_pen(i), 6);
    // One undo step for the whole list.
    for (auto& e : journal()) EXPECT_EQ(e.second, 1);
  }
  n_geomet_free();
  const float run[] = {0, 0, 5, 0, 10, 0, FLARC, 0, 0.01f, 1, 10, 0.01f, 10, 0.02f, 20, 0.02f, 30, 0.02f};
  n_polgeo1(run, 9, -1, -1);
  EXPECT_EQ(pairs_of(1)[0], 10) << "the end of a dropped arc begins the next run";
  EXPECT_EQ(pairs_of(1)[1], 0.02f);
  EXPECT_EQ(n_inq_pen(0), 4) << "a negative pen keeps the creator's";
}

TEST_F(PointLists, ArrayForm) {
  // Every corner counts, arcs need a radius above 0.1, and a run that
  // filters down to one point is deleted again.
  const float x[] = {0, 0.01f, 0.02f, 0.02f, FLARC, 0.2f, 0.02f, 0.22f, 5};
  const float y[] = {0, 0, 0, 1, 0, 1, 0.8f, 0.8f, 0.8f};
  int made = n_polgeo1_2(x, y, 9, 1, 5);
  EXPECT_EQ(kinds(), (std::vector<int>{4, 2, 3, 2}));
  EXPECT_EQ(made, 3);
  EXPECT_LE(n_inq_kodgm(0), 0) << "three points within the minimum";
  for (int i = 1; i < 4; ++i) EXPECT_EQ(n_inq_pen(i), 5);
  for (auto& e : journal()) EXPECT_EQ(e.second, 1) << "created and deleted in one step";
}

TEST_F(PointLists, TextOutlines) {
  const float pts[] = {0, 0, 0.05f, 0, 5, 0, FLARC, 0, 2.5f, 1, 2.5f, 0, 0, 0, FLARC, 0, 0.05f, 1, 0, 1, 0, 2};
  EXPECT_EQ(n_txt_polgeo1(pts, 11, 1), 3);
  EXPECT_EQ(kinds(), (std::vector<int>{2, 3, 2}));
  float x1, y1, x2, y2;
  n_retln(2, &x1, &y1, &x2, &y2);
  EXPECT_EQ(std::vector<float>({x1, y1, x2, y2}), std::vector<float>({0, 0, 0, 2})) << "a tiny arc becomes a line";
  EXPECT_EQ(journal(), (Journal{{1, 1}, {2, 2}, {3, 3}}));
  // Arc directions that are no whole number (a damaged file) give an arc of
  // a direction the store knows.
  for (float dir : {std::nanf(""), 3e9f, -1e30f}) {
    n_geomet_free();
    const float arc[] = {5, 0, FLARC, 0, 5, dir, 0, 0, 0, 5};
    EXPECT_EQ(n_txt_polgeo1(arc, 5, 1), 1) << dir;
    EXPECT_EQ(kinds(), (std::vector<int>{3})) << dir;
  }
}

TEST_F(PointLists, StoredPaths) {
  const float path[] = {0, 0, 10, 0, 20, 0};
  struct Case {
    int code, flag;
    int stored_code; // 0: nothing stored
    int pen;
  };
  const Case cases[] = {{2, 1, 0, 0}, {1, 1, 1, 17}, {10, 1, 10, 17}, {7, 1, 19, 17},
                        {4, 0, 0, 0}, {7, 0, 19, 18}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " flag " << c.flag);
    n_geomet_free();
    set_koges(15);
    n_store_string(path, 3, c.code, c.flag, 0, 0, 0);
    if (c.stored_code == 0) {
      EXPECT_EQ(npgeo(), 0);
      continue;
    }
    ASSERT_EQ(npgeo(), 1);
    EXPECT_EQ(n_inq_kodgm(0), c.stored_code);
    EXPECT_EQ(n_inq_pen(0), c.pen);
    EXPECT_EQ(get_koges(), c.stored_code) << "the code stays the current code";
  }
}

TEST_F(PointLists, PathsForSeveralHeads) {
  const float path[] = {0, 0, 10, 0, 20, 0, FLARC, 0, 10, 1, 20, 10, 30, 10, 40, 10};
  n_datapt1(0, 0, 1);
  n_store_string(path, 8, 19, 1, 3, 1, 100);
  // path, one copy 100 lower, one copy 100 higher: polyline, arc, line each.
  ASSERT_EQ(kinds(), (std::vector<int>{1, 4, 3, 2, 4, 3, 2, 4, 3, 2}));
  float r, cx, cy, sx, sy, ex, ey;
  EXPECT_EQ(n_retar(5, &r, &cx, &cy, &sx, &sy, &ex, &ey), 1.0f);
  EXPECT_EQ(r, 10);
  EXPECT_EQ(cy, -90);
  EXPECT_EQ(n_retar(8, &r, &cx, &cy, &sx, &sy, &ex, &ey), 1.0f);
  EXPECT_EQ(cy, 110);
  auto j = journal();
  ASSERT_EQ(j.size(), 10u);
  EXPECT_EQ(j[1].second, 2) << "the stored path opens a step";
  EXPECT_EQ(j.back().second, 2) << "its copies join it";
}

TEST_F(PointLists, DrawingLimits) {
  struct Case {
    const char* what;
    std::function<void()> make;
    float x0, y0, x1, y1;
  };
  const Case cases[] = {
      {"empty", [] {}, -533.3333f, -533.3333f, 533.3333f, 533.3333f},
      {"one point", [] { n_datapt1(10, 10, -1); }, -43.33333f, -43.33333f, 63.33333f, 63.33333f},
      {"a horizontal line", [] { n_dataln1(0, 0, 300, 0, -1); }, -10, -53.33333f, 310, 53.33333f},
      {"a deleted item does not count", [] { n_datapt1(10, 10, -1); n_dataln1(0, 0, 300, 0, -1); n_delent1(1, -1); },
       -43.33333f, -43.33333f, 63.33333f, 63.33333f},
      {"an arc counts by its box", [] { n_dataar1(30, 1, 0, 0, 30, 0, -30, 0, -1); }, -32, -1, 32, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    n_geomet_free();
    c.make();
    float v[4];
    n_limgeo(&v[0], &v[1], &v[2], &v[3]);
    EXPECT_NEAR(v[0], c.x0, 1e-3);
    EXPECT_NEAR(v[1], c.y0, 1e-3);
    EXPECT_NEAR(v[2], c.x1, 1e-3);
    EXPECT_NEAR(v[3], c.y1, 1e-3);
    float s[4];
    getCurLimits(&s[0], &s[1], &s[2], &s[3]);
    EXPECT_EQ(std::vector<float>(s, s + 4), std::vector<float>(v, v + 4)) << "stored as the limits";
  }
  n_geomet_free();
  float v[4] = {9, 9, 9, 9};
  EXPECT_EQ(n_get_limgeo(&v[0], &v[1], &v[2], &v[3]), 0);
  EXPECT_EQ(std::vector<float>(v, v + 4), std::vector<float>(4, 0));
  n_dataln1(1, 2, 3, 4, -1);
  n_data_part_text1(0, 10, 10, 0, 6, 0, 0, u"AB", -1);
  EXPECT_EQ(n_get_limgeo(&v[0], &v[1], &v[2], &v[3]), 1);
  EXPECT_EQ(std::vector<float>(v, v + 4), std::vector<float>({1, 2, 17.5f, 16})) << "text 6 high, 7.5 wide";
}

TEST_F(PointLists, BoxesOfListsAndTexts) {
  float mn[2], mx[2];
  const float arc[] = {0, 0, BEVSTART, 3, FLARC, 0, 10, 1, 0, 10, 0, 20};
  n_boxstr(arc, 6, GK_STRING, mn, mx);
  EXPECT_EQ(std::vector<float>({mn[0], mn[1], mx[0], mx[1]}), std::vector<float>({0, 0, 10, 20}))
      << "the arc starts at the point before the bevel marker and bulges to x 10";
  const float circle[] = {0, 0, 0, 0, 5, 0, FLARC, 0, 5, 0, 0, 0, 5, 0};
  n_boxstr(circle, 7, GK_CUT, mn, mx);
  EXPECT_EQ(std::vector<float>({mn[0], mn[1], mx[0], mx[1]}), std::vector<float>({-5, -5, 5, 5}));
  n_boxstr(circle, 2, GK_CUT, mn, mx);
  EXPECT_GT(mn[0], mx[0]) << "only header pairs: the empty box";

  int t = n_data_part_text1(0, 1, 1, 0, 6, 0, 0, u"ABCD", -1);
  geo_boxtxt(t, 4, mn, mx);
  EXPECT_EQ(std::vector<float>({mn[0], mn[1], mx[0], mx[1]}), std::vector<float>({1, 1, 17.5f, 7}));
  GEOITEM low = *n_get_geoitem(t);
  float reals[4] = {3, 4, 0, 0.005f};
  low.reals = reals;
  n_boxtxt(&low, 4, mn, mx);
  EXPECT_EQ(std::vector<float>({mn[0], mn[1], mx[0], mx[1]}), std::vector<float>({3, 4, 3, 4}));
}

TEST_F(PointLists, PartName) {
  wchar16 buf[65];
  EXPECT_EQ(geo_get_part_name(buf), 0);
  int k = n_data_part_text1(1, 0, 0, 0, 5, 0, 0, u"Flansch \u00d8 40", -1);
  EXPECT_EQ(geo_get_part_name(buf), 1);
  std::u16string expect = u"Flansch \u00d8 40";
  expect.resize(64, u' ');
  EXPECT_EQ(std::u16string(buf), expect);
  n_delent1(k, -1);
  EXPECT_EQ(geo_get_part_name(buf), 0) << "a deleted name does not count";
}

TEST_F(PointLists, KernelEntriesCountFromOne) {
  n_dataln1(1, 2, 3, 4, -1);
  n_dataar1(5, -1, 0, 0, 5, 0, 0, 5, -1);
  n_data_part_text1(0, 7, 8, 0.5f, 2, 0, 0, u"a text longer than nineteen", -1);
  const float pl[] = {0, 0, 10, 5, 20, -3};
  n_datast1(pl, 3, -1);
  int n = 1, count = 0, dir = 0;
  EXPECT_EQ(NPGEO(), 4);
  EXPECT_EQ(INQ_INTGM(&n), GK_LINE);
  float v[8];
  RETLN(&n, &v[0], &v[1], &v[2], &v[3]);
  EXPECT_EQ(std::vector<float>(v, v + 4), std::vector<float>({1, 2, 3, 4}));
  n = 2;
  EXPECT_EQ(RETAR(&n, &v[0], &dir, &v[1], &v[2], &v[3], &v[4], &v[5], &v[6]), -1);
  EXPECT_EQ(dir, -1);
  EXPECT_EQ(v[0], 5);
  n = 3;
  wchar16 text[32];
  int len;
  RET_TEXT(&n, text, 32, &v[0], &v[1], &v[2], &v[3], &len);
  EXPECT_EQ(len, 19);
  EXPECT_EQ(std::u16string(text), u"a text longer than ");
  EXPECT_EQ(v[3], 2);
  RET_TEXT(&n, text, 5, &v[0], &v[1], &v[2], &v[3], &len);
  EXPECT_EQ(len, 4) << "the buffer's own length limits too";
  n = 4;
  float x[3], y[3];
  RETST(&n, x, y, &count);
  EXPECT_EQ(count, 3);
  RETLENST(&n, &count);
  EXPECT_EQ(count, 3);
  STRING_SL(&n, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
  EXPECT_EQ(std::vector<float>(v, v + 8), std::vector<float>({0, 0, 20, -3, 0, -3, 20, 5}));
  int code = 9;
  CHNCOL(&n, &code);
  EXPECT_EQ(INQ_KODGM(&n), 9);

  for (int bad : {0, -1, 5}) {
    SCOPED_TRACE(bad);
    n = bad;
    EXPECT_EQ(INQ_INTGM(&n), -1);
    EXPECT_EQ(INQ_KODGM(&n), -1);
    CHNCOL(&n, &code);
    RET_TEXT(&n, text, 32, &v[0], &v[1], &v[2], &v[3], &len);
    EXPECT_EQ(len, 0);
    EXPECT_EQ(text[0], 0);
  }
  n = 1;
  RET_TEXT(&n, text, 32, &v[0], &v[1], &v[2], &v[3], &len);
  EXPECT_EQ(len, 0) << "a line is no text";
}
