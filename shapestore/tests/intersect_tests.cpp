// Intersections of items, cut collections, splitting and the whole-geometry
// split.
#include <algorithm>
#include <tuple>

#include "curves_fixture.h"

using namespace curves;
using Intersect = StoreTest;

namespace {

// One crossing as n_xcucu hands it out. t1 is the parameter on the item passed first and t2 on the
// item passed second, so swapping the items swaps them.
struct Hit {
  float x, y, t1, t2;
};

// Runs n_xcucu on two items and returns the crossings sorted by x, then y, so expected points must
// be listed in that order. The return value must equal the count, and n starts at -1 so that a
// count left unwritten shows. The four arrays belong to the caller, so they are copied into the
// vector before being freed.
std::vector<Hit> crossings(int i, int j) {
  float *x = nullptr, *y = nullptr, *t1 = nullptr, *t2 = nullptr;
  int n = -1;
  int r = n_xcucu(0, i, n_inq_intgm(i), j, n_inq_intgm(j), &x, &y, &t1, &t2, &n);
  EXPECT_EQ(r, n);
  std::vector<Hit> out;
  for (int k = 0; k < n; ++k) out.push_back({x[k], y[k], t1[k], t2[k]});
  if (n == 0) {
    EXPECT_TRUE(!x && !y && !t1 && !t2) << "nothing allocated without a crossing";
  }
  utl_free(x);
  utl_free(y);
  utl_free(t1);
  utl_free(t2);
  // y decides only between crossings whose x is exactly equal, as at (4, -3) and (4, 3) of the two
  // crossing circles.
  std::sort(out.begin(), out.end(), [](const Hit& a, const Hit& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  return out;
}

// Parameters of curve i at a point, to check the ones handed out.
float param_on(int i, float x, float y) {
  // Projects the point onto the item with a reach of 0.01. A miss is reported but does not stop
  // the test: whatever t then holds goes back and is compared by the caller.
  float fx, fy, t = -1;
  int hit = 0;
  n_xptcu(x, y, i, 0.01f, &fx, &fy, &t, &hit);
  EXPECT_EQ(hit, 1) << "the crossing lies on item " << i;
  return t;
}

// What the splitting tests compare of a piece: its kind (2 a line, 3 an arc, 4 a polyline in the
// tables below) and its two ends. Radius, sweep direction and inner vertices are not looked at.
struct Piece {
  int kind;
  std::vector<float> ends;  // start x, y, end x, y
};

// Collects the live items from index first to the end of the list; a code of 0 or less marks a
// deleted item and is skipped. New items are appended, so passing the index just behind the
// originals yields the pieces alone, in the order they were made.
std::vector<Piece> pieces_from(int first) {
  std::vector<Piece> r;
  for (int i = first; i < npgeo(); ++i) {
    if (n_inq_kodgm(i) <= 0) continue;
    float sx = 0, sy = 0, ex = 0, ey = 0;
    GEOITEM* it = n_get_geoitem(i);
    if (it->intgm == GK_LINE) {
      n_retln(i, &sx, &sy, &ex, &ey);
    } else if (it->intgm == GK_ARC) {
      n_retar(i, nullptr, nullptr, nullptr, &sx, &sy, &ex, &ey);
    } else {
      // Points are packed as x, y pairs, so with npts points the last pair starts at 2 * npts - 2.
      sx = it->pts[0], sy = it->pts[1], ex = it->pts[2 * it->npts - 2], ey = it->pts[2 * it->npts - 1];
    }
    r.push_back({it->intgm, {sx, sy, ex, ey}});
  }
  return r;
}

// Pieces must match in order as well as in value. The ASSERT guards the indexing below it, but it
// leaves only this helper: the calling test carries on after a size mismatch.
void expect_pieces(const std::vector<Piece>& got, const std::vector<Piece>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(got[k].kind, want[k].kind) << k;
    for (size_t q = 0; q < 4; ++q) EXPECT_NEAR(got[k].ends[q], want[k].ends[q], 1e-3) << k << " " << q;
  }
}

}  // namespace

// Each row makes exactly two items, which become 0 and 1 because the store is emptied first. Where
// items share a whole stretch, the ends of that stretch are the expected crossings: lines over x 0
// to 10 and 5 to 20 give 5 and 10, and the two half circles share the quarter from (0, 5) to (-5,
// 0).
TEST_F(Intersect, EveryPairOfKinds) {
  struct Case {
    const char* what;
    std::function<void()> make;
    std::vector<std::pair<float, float>> points;
  } cases[] = {
      {"crossing lines", [] { line(0, 0, 10, 0), line(4, -2, 4, 8); }, {{4, 0}}},
      {"lines apart", [] { line(0, 0, 10, 0), line(0, 1, 10, 1); }, {}},
      {"collinear lines sharing an end", [] { line(0, 0, 10, 0), line(10, 0, 20, 0); }, {{10, 0}}},
      {"overlapping collinear lines", [] { line(0, 0, 10, 0), line(5, 0, 20, 0); }, {{5, 0}, {10, 0}}},
      {"line through a circle", [] { line(-20, 0, 20, 0), circle(5, 0, 0); }, {{-5, 0}, {5, 0}}},
      {"line touching a circle", [] { line(-20, 5, 20, 5), circle(5, 0, 0); }, {{0, 5}}},
      {"line passing a circle", [] { line(-20, 5.1f, 20, 5.1f), circle(5, 0, 0); }, {}},
      {"line beside an arc's sweep", [] { line(-20, -3, 20, -3), arc(5, 1, 0, 0, 5, 0, -5, 0); }, {}},
      {"line and polyline", [] { line(0, 1, 10, 1), polyline({0, 0, 2, 2, 4, 0, 6, 2}); }, {{1, 1}, {3, 1}, {5, 1}}},
      {"crossing circles", [] { circle(5, 0, 0), circle(5, 8, 0); }, {{4, -3}, {4, 3}}},
      {"circles touching outside", [] { circle(5, 0, 0), circle(3, 8, 0); }, {{5, 0}}},
      {"circles touching inside", [] { circle(5, 0, 0), circle(3, 2, 0); }, {{5, 0}}},
      {"arcs of one circle overlapping", [] { arc(5, 1, 0, 0, 5, 0, -5, 0), arc(5, 1, 0, 0, 0, 5, 0, -5); },
       {{-5, 0}, {0, 5}}},
      {"arc and polyline", [] { arc(5, 1, 0, 0, 5, 0, -5, 0), polyline({-10, 3, 0, 3, 10, 3}); }, {{-4, 3}, {4, 3}}},
      {"polylines", [] { polyline({0, 0, 10, 0, 10, 10}), polyline({5, -5, 5, 5, 15, 5}); }, {{5, 0}, {10, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    n_geomet_free();
    c.make();
    // Both orders: the parameters follow the caller's order.
    for (auto [i, j] : {std::pair{0, 1}, std::pair{1, 0}}) {
      std::vector<Hit> got = crossings(i, j);
      // Has to be an ASSERT: the loop below indexes c.points by the number of crossings found.
      ASSERT_EQ(got.size(), c.points.size());
      for (size_t k = 0; k < got.size(); ++k) {
        EXPECT_NEAR(got[k].x, c.points[k].first, 1e-4);
        EXPECT_NEAR(got[k].y, c.points[k].second, 1e-4);
        // The parameters are checked against an independent projection of the point onto each
        // item, so the table needs to list points only.
        EXPECT_NEAR(got[k].t1, param_on(i, got[k].x, got[k].y), 1e-4);
        EXPECT_NEAR(got[k].t2, param_on(j, got[k].x, got[k].y), 1e-4);
      }
    }
  }
  // Shared ends meet exactly at the end, parameters exactly 0 or 1.
  n_geomet_free();
  line(0, 0, 10, 0);
  // The gap of about 0.000001 is still a distinct float next to 10, so the exact comparisons below
  // show that the crossing takes the first line's own end and not a point between the two.
  line(10.000001f, 0, 20, 0);
  std::vector<Hit> h = crossings(0, 1);
  ASSERT_EQ(h.size(), 1u);
  EXPECT_EQ(h[0].x, 10);
  EXPECT_EQ(h[0].t1, 1);
  EXPECT_NEAR(h[0].t2, 0, 1e-6);
  // An item with itself: only a polyline that crosses itself.
  n_geomet_free();
  line(0, 0, 10, 0);
  // The segments are 10, 5, 5 and 10 long, 30 in all. The last one comes down through (5, 0) on
  // the first, which is 5 along the path the first time and 10 + 5 + 5 + 5 = 25 the second, hence
  // 5/30 and 25/30.
  polyline({0, 0, 10, 0, 10, 5, 5, 5, 5, -5});
  EXPECT_TRUE(crossings(0, 0).empty());
  h = crossings(1, 1);
  ASSERT_EQ(h.size(), 1u);
  EXPECT_NEAR(h[0].x, 5, 1e-5);
  EXPECT_NEAR(h[0].t1, 5.0 / 30, 1e-5);
  EXPECT_NEAR(h[0].t2, 25.0 / 30, 1e-5);
}

// The same gap of 0.0005 is open or closed depending on the active module, and in APP_GEOCUT also
// on the minimum gap that is set.
TEST_F(Intersect, ToleranceFollowsTheModule) {
  // The second line stops 0.0005 short of the first.
  auto make = [] {
    n_geomet_free();
    line(0, 0, 10, 0);
    line(5, 0.0005f, 5, 10);
  };
  make();
  EXPECT_TRUE(crossings(0, 1).empty()) << "0.00001 in most modules";
  in_module(APP_CUT, [&] { EXPECT_TRUE(crossings(0, 1).empty()) << "0.0001 in the cutting-path module"; });
  in_module(APP_GEOCUT, [&] {
    make();
    ASSERT_EQ(crossings(0, 1).size(), 1u);
    float x1, y1, x2, y2;
    n_retln(1, &x1, &y1, &x2, &y2);
    EXPECT_EQ(y1, 0) << "the near end is moved onto the crossing";
    make();
    // 0.0001 is smaller than the opening of 0.0005, so the lines no longer meet. The block then
    // leaves the gap at 0.001.
    set_min_gap(0.0001);
    EXPECT_TRUE(crossings(0, 1).empty());
    set_min_gap(0.001);
  });
}

// In APP_NC, crossings at the ends of items that follow each other in the list are dropped. It
// takes both conditions: the same crossings stay when another item lies between, and neighbours
// keep crossings that are away from the ends.
TEST_F(Intersect, NeighboursInTheNcModuleDoNotMeetAtTheirJoint) {
  // A line and the arc that follows it meet at the line's end and once more
  // far from it.
  auto make = [](bool neighbours) {
    n_geomet_free();
    line(0, 0, 10, 0);
    // The point only takes up index 1, so the arc becomes item 2 and no longer follows the line
    // directly. It touches neither of them.
    if (!neighbours) point(50, 50);
    arc(5, 1, 5, 0, 10, 0, 0, 0);
  };
  int last = 0;
  // The arc is the last item made, so its index is 1 or 2 depending on the filler point. The count
  // is read from the list for that reason.
  auto count = [&](bool neighbours) {
    make(neighbours);
    last = npgeo() - 1;
    return crossings(0, last).size();
  };
  EXPECT_EQ(count(true), 2u);
  in_module(APP_NC, [&] {
    EXPECT_EQ(count(true), 0u) << "both crossings lie at the line's ends";
    EXPECT_EQ(count(false), 2u) << "far apart in the list";
    n_geomet_free();
    line(0, 0, 10, 0);
    circle(3, 5, 0);  // crosses at 2 and 8, away from the ends
    EXPECT_EQ(crossings(0, 1).size(), 2u);
  });
}

// Collects where other items meet one item. Sorted, the cuts run along the item with duplicates
// merged; items and kinds stay parallel to t, so each cut still names what caused it.
TEST_F(Intersect, CutsAlongOneItem) {
  int ln = line(0, 0, 10, 0);
  line(7, -1, 7, 1);
  line(2, -1, 2, 1);
  line(2, 1, 2, -1);      // the same cut again: kept once
  point(5, 0.001f);       // a point on the line
  point(5, 3);            // and one beside it
  circle(1, 20, 20);      // nothing to do with it
  float *x, *y, *t;
  int *kinds, *items, n = -1;
  n_cucuts_t(ln, 0, 100, 2, &x, &y, &t, &kinds, &items, &n, 0.01f);
  // Items 1 to 4 give t = 0.7, 0.2, 0.2 and 0.5. The repeated 0.2 keeps item 2, the earlier one,
  // and the point 0.001 off the line counts because it is within the tolerance of 0.01. The point
  // 3 away and the far circle add nothing.
  ASSERT_EQ(n, 3);
  EXPECT_EQ(std::vector<float>(t, t + n), (std::vector<float>{0.2f, 0.5f, 0.7f}));
  EXPECT_EQ(std::vector<int>(items, items + n), (std::vector<int>{2, 4, 1}));
  EXPECT_EQ(std::vector<int>(kinds, kinds + n), (std::vector<int>{2, 1, 2}));
  // All five arrays are the caller's and must be freed before the next call, which overwrites the
  // pointers.
  for (void* p : {(void*)x, (void*)y, (void*)t, (void*)kinds, (void*)items}) utl_free(p);
  // Without sorting every cut comes in the order of the items; a range
  // leaves the rest out.
  n_curcuts_t(ln, 1, 3, 2, &x, &y, &t, &kinds, &items, &n, 0, 0.01f);
  EXPECT_EQ(std::vector<float>(t, t + n), (std::vector<float>{0.7f, 0.2f}));
  for (void* p : {(void*)x, (void*)y, (void*)t, (void*)kinds, (void*)items}) utl_free(p);
  // An index beyond the list yields no cuts and a null array, so nothing is freed after this call.
  n_cucuts_t(99, 0, 100, 2, &x, &y, &t, &kinds, &items, &n, 0.01f);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(x, nullptr);

  // Many cuts: past the first block of entries.
  n_geomet_free();
  ln = line(0, 0, 301, 0);
  // The line is 301 long so that all 300 cuts, at x = 1 to 300, fall inside it and none at an end.
  for (int k = 1; k <= 300; ++k) line(float(k), -1, float(k), 1);
  n_cucuts_t(ln, 0, npgeo(), 2, &x, &y, &t, &kinds, &items, &n, 0.01f);
  ASSERT_EQ(n, 300);
  EXPECT_TRUE(std::is_sorted(t, t + n));
  EXPECT_EQ(x[299], 300);
  for (void* p : {(void*)x, (void*)y, (void*)t, (void*)kinds, (void*)items}) utl_free(p);
}

// break_entity appends the pieces and leaves the original live. A full circle cut once at (0, 5)
// is also cut at the opposite point (0, -5), giving two halves. A polyline piece left with just
// two points becomes a line: cutting at (5, 0) and (10, 5) gives a line, a polyline round the
// corner (10, 0) and another line. Cuts too near an end give no pieces.
TEST_F(Intersect, SplittingAtCutPoints) {
  struct Case {
    const char* what;
    std::function<int()> make;
    std::vector<float> x, y, t;  // t empty: no parameters
    std::vector<Piece> want;
  } cases[] = {
      {"a line at two cuts given in any order", [] { return line(0, 0, 10, 0); }, {7, 3}, {0, 0}, {},
       {{2, {0, 0, 3, 0}}, {2, {3, 0, 7, 0}}, {2, {7, 0, 10, 0}}}},
      {"a line cut at its end", [] { return line(0, 0, 10, 0); }, {10}, {0}, {}, {}},
      {"a line cut by parameter", [] { return line(0, 0, 10, 0); }, {4}, {0}, {0.4f},
       {{2, {0, 0, 4, 0}}, {2, {4, 0, 10, 0}}}},
      {"a parameter too near the end", [] { return line(0, 0, 10, 0); }, {9.95f}, {0}, {0.995f}, {}},
      {"an arc", [] { return arc(5, -1, 0, 0, 0, 5, 5, 0); }, {3.5355f}, {3.5355f}, {},
       {{3, {0, 5, 3.5355f, 3.5355f}}, {3, {3.5355f, 3.5355f, 5, 0}}}},
      {"an arc cut at both ends", [] { return arc(5, 1, 0, 0, 5, 0, 0, 5); }, {0, 5}, {5, 0}, {0.999f, 0.001f}, {}},
      {"a full circle cut once", [] { return circle(5, 0, 0); }, {0}, {5}, {},
       {{3, {0, 5, 0, -5}}, {3, {0, -5, 0, 5}}}},
      {"a full circle cut three times out of order", [] { return circle(5, 0, 0); }, {-5, 0, 5}, {0, -5, 0}, {},
       {{3, {5, 0, -5, 0}}, {3, {-5, 0, 0, -5}}, {3, {0, -5, 5, 0}}}},
      {"a polyline", [] { return polyline({0, 0, 10, 0, 10, 10}); }, {10, 5}, {5, 0}, {},
       {{2, {0, 0, 5, 0}}, {4, {5, 0, 10, 5}}, {2, {10, 5, 10, 10}}}},
      {"a polyline with an arc", [] { return polyline({0, 0, 10, 0, FLARC, 0, 5, 1, 10, 5, 10, 10}); }, {15}, {5},
       {}, {{4, {0, 0, 15, 5}}, {4, {15, 5, 10, 10}}}},
      {"a closed polyline cut once", [] { return polyline({0, 0, 10, 0, 10, 10, 0, 10, 0, 0}); }, {5}, {0}, {},
       {{2, {0, 0, 5, 0}}, {2, {5, 0, 10, 0}}, {4, {10, 0, 0, 0}}}},  // also at its second vertex
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    n_geomet_free();
    free_undo();
    int i = c.make();
    // 7 is neither possible answer, so a result that was never written is noticed. The call sets 0
    // when nothing was split and -1 when pieces were made.
    int broken = 7;
    // Null parameters mean that the cuts are given by their points alone.
    break_entity(i, c.x.data(), c.y.data(), c.t.empty() ? nullptr : c.t.data(), int(c.x.size()), &broken);
    EXPECT_EQ(broken, c.want.empty() ? 0 : -1);
    EXPECT_GT(n_inq_kodgm(i), 0) << "the split item stays for the caller";
    expect_pieces(pieces_from(i + 1), c.want);
    // The pieces form one undo step.
    for (auto [item, step] : journal()) EXPECT_EQ(step, 1);
  }
}

// The single-point form follows the same rules as break_entity. The cut at (10, 4) leaves a corner
// in both halves, (10, 0) in the first and (10, 10) in the second, so both stay polylines.
TEST_F(Intersect, SplittingAtOnePoint) {
  struct Case {
    const char* what;
    std::function<int()> make;
    float x, y;
    std::vector<Piece> want;
  } cases[] = {
      {"a line", [] { return line(0, 0, 10, 0); }, 4, 0, {{2, {0, 0, 4, 0}}, {2, {4, 0, 10, 0}}}},
      {"0.005 from an end", [] { return line(0, 0, 10, 0); }, 9.995f, 0, {}},
      {"a full circle", [] { return circle(5, 0, 0); }, 0, 5, {{3, {0, 5, 0, -5}}, {3, {0, -5, 0, 5}}}},
      {"an arc", [] { return arc(5, 1, 0, 0, 5, 0, -5, 0); }, 0, 5, {{3, {5, 0, 0, 5}}, {3, {0, 5, -5, 0}}}},
      {"a polyline", [] { return polyline({0, 0, 10, 0, 10, 10, 20, 10}); }, 10, 4,
       {{4, {0, 0, 10, 4}}, {4, {10, 4, 20, 10}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    n_geomet_free();
    free_undo();
    int i = c.make();
    int broken = 7;
    break_entity1(i, c.x, c.y, &broken);
    EXPECT_EQ(broken, c.want.empty() ? 0 : -1);
    expect_pieces(pieces_from(i + 1), c.want);
    for (auto [item, step] : journal()) EXPECT_EQ(step, 1);
  }
}

TEST_F(Intersect, SplittingTheWholeGeometry) {
  line(0, 0, 10, 0);
  line(5, -5, 5, 5);
  float mark[] = {20, 20, 30, 20};
  n_data_geomark1(0, mark, 2, -1);
  circle(1, 50, 50);
  // Emptied after the items are made, so that the journal read below holds only what the split
  // records.
  free_undo();
  create_new_geo();
  EXPECT_EQ(get_koges(), 17);
  EXPECT_LE(n_inq_kodgm(0), 0);
  EXPECT_LE(n_inq_kodgm(1), 0);
  EXPECT_EQ(n_inq_kodgm(2), 2) << "a mark path is recoded";
  EXPECT_EQ(n_inq_kodgm(3), 17);
  expect_pieces(pieces_from(4), {{2, {0, 0, 5, 0}}, {2, {5, 0, 10, 0}}, {2, {5, -5, 5, 0}}, {2, {5, 0, 5, 5}}});
  for (int i = 4; i < 8; ++i) EXPECT_EQ(n_inq_kodgm(i), 17);
  // Each split item is deleted in the undo step of its pieces, so that undo
  // gives it back.
  auto steps = journal();
  // The journal numbers items from 1, so item 0 is found as 1. An item without an entry gives -1.
  auto step_of = [&](int item) {
    for (auto [it, st] : steps)
      if (it == item + 1) return st;
    return -1;
  };
  EXPECT_EQ(step_of(0), step_of(4));
  EXPECT_EQ(step_of(1), step_of(6));
  EXPECT_NE(step_of(0), step_of(1));
}

TEST_F(Intersect, SplittingOneItemAndWhatItCrosses) {
  line(0, 0, 10, 0);
  line(5, -5, 5, 5);
  line(10, 0, 10, 5);  // meets the first only at its end
  free_undo();
  create_new_geo1(0, 0.01f);
  EXPECT_LE(n_inq_kodgm(0), 0);
  EXPECT_LE(n_inq_kodgm(1), 0);
  EXPECT_GT(n_inq_kodgm(2), 0) << "a touch at an end splits nothing";
  expect_pieces(pieces_from(3), {{2, {0, 0, 5, 0}}, {2, {5, 0, 10, 0}}, {2, {5, -5, 5, 0}}, {2, {5, 0, 5, 5}}});

  // create_new_geo_items: the item goes with its pieces.
  n_geomet_free();
  free_undo();
  int ln = line(0, 0, 10, 0);
  const float x[] = {3}, y[] = {0};
  // Unlike break_entity, this deletes the original itself. A second call on the same index
  // therefore finds a dead item and returns -1.
  EXPECT_EQ(create_new_geo_items(ln, x, y, 1), 0);
  EXPECT_LE(n_inq_kodgm(ln), 0);
  for (auto [item, step] : journal()) EXPECT_EQ(step, 1);
  // Three items are involved: the line that was split and its two pieces.
  EXPECT_EQ(journal().size(), 3u);
  EXPECT_EQ(create_new_geo_items(ln, x, y, 1), -1) << "no longer live";
}

// A near-items provider narrows the crossing search to the items it names;
// the split comes out the same, and far items are not even looked at.
TEST_F(Intersect, NearItemsProviderNarrowsTheSearch) {
  struct Provider {
    std::vector<int> ids;
    int calls = 0;
    static int near(void* ctx, float x0, float y0, float x1, float y1, const int** items) {
      auto* p = static_cast<Provider*>(ctx);
      ++p->calls;
      p->ids.clear();
      for (int i = 0; i < npgeo(); ++i) {
        float mn[2], mx[2];
        if (n_item_box(i, mn, mx) && mn[0] <= x1 && mx[0] >= x0 && mn[1] <= y1 && mx[1] >= y0) p->ids.push_back(i);
      }
      *items = p->ids.data();
      return int(p->ids.size());
    }
  } provider;
  line(0, 0, 10, 0);
  line(5, -5, 5, 5);
  line(100, -5, 100, 5);  // far away
  free_undo();
  set_geo_near_items(&Provider::near, &provider);
  create_new_geo1(0, 0.01f);
  // The registration holds a pointer to a local object, so it is taken back before the test ends.
  set_geo_near_items(nullptr, nullptr);
  EXPECT_GT(provider.calls, 0);
  // The line at x = 100 is outside the first line's box, so it is not named and stays unsplit.
  EXPECT_GT(n_inq_kodgm(2), 0);
  expect_pieces(pieces_from(3), {{2, {0, 0, 5, 0}}, {2, {5, 0, 10, 0}}, {2, {5, -5, 5, 0}}, {2, {5, 0, 5, 5}}});
  float mn[2], mx[2];
  EXPECT_EQ(n_item_box(99, mn, mx), 0);
  ASSERT_EQ(n_item_box(1, mn, mx), 1);
  EXPECT_FLOAT_EQ(mn[1], -5);
  EXPECT_FLOAT_EQ(mx[0], 5);
}

// Several circles can satisfy each request, and the point passed along picks the one near it.
TEST_F(Intersect, TangentCircles) {
  int l1 = line(0, 0, 10, 0), l2 = line(0, 0, 0, 10), l3 = line(10, 0, 0, 10);
  float r = 0, cx = 0, cy = 0;
  EXPECT_EQ(n_ar3lin(l1, l2, l3, 3, 3, &r, &cx, &cy), 0);
  // For a right triangle the inscribed radius is half of (leg + leg - hypotenuse): (10 + 10 -
  // 14.142) / 2 = 2.929. With the legs on the axes, the centre has that value for both x and y.
  const double in = 10 - 5 * std::sqrt(2.0);  // the inscribed circle of the triangle
  EXPECT_NEAR(r, in, 1e-4);
  EXPECT_NEAR(cx, in, 1e-4);
  EXPECT_NEAR(cy, in, 1e-4);

  int c1 = circle(2, 0, 0), c2 = circle(2, 10, 0);
  float t1x, t1y, t2x, t2y;
  EXPECT_EQ(n_ta2cir(c1, c2, 4, 5, 3, &cx, &cy, &t1x, &t1y, &t2x, &t2y), 0);
  EXPECT_NEAR(cx, 5, 1e-4);
  // Touching both circles from outside puts the centre 4 + 2 = 6 from each. Half the distance
  // between them is 5, so the height is sqrt(36 - 25), and the pick at (5, 3) selects the upper
  // solution.
  EXPECT_NEAR(cy, std::sqrt(11.0), 1e-4);
  EXPECT_NEAR(std::hypot(t1x, t1y), 2, 1e-4);

  int c3 = circle(1, 20, 0), c4 = circle(1, 24, 0), c5 = circle(1.5f, 22, 5);
  ASSERT_EQ(n_ta3cir(c3, c4, c5, 22, 1.5f, &r, &cx, &cy), 0);
  for (auto [x, y, rr] : {std::tuple{20.0, 0.0, 1.0}, {24.0, 0.0, 1.0}, {22.0, 5.0, 1.5}}) {
    double d = std::hypot(cx - x, cy - y);
    // A given circle may be touched from outside (distance r + rr) or from inside (the
    // difference), and either counts.
    EXPECT_TRUE(std::fabs(d - (r + rr)) < 1e-3 || std::fabs(d - std::fabs(r - rr)) < 1e-3) << x;
  }

  int base = line(-10, 0, 10, 0), top = circle(2, 0, 4);
  // The circle's lowest point is (0, 2), so a circle of radius 1 fits exactly between it and the
  // line, centred at (0, 1).
  EXPECT_EQ(n_talncr(base, top, 1, 0.5f, 1, &cx, &cy, &t1x, &t1y, &t2x, &t2y), 0);
  EXPECT_NEAR(cx, 0, 1e-4);
  EXPECT_NEAR(cy, 1, 1e-4);
  EXPECT_NEAR(t2y, 2, 1e-4);

  float tx, ty;
  // Radius 2 through (1, 2) and touching y = 0 allows the centres (3, 2) and (-1, 2); the pick at
  // (3, 3) takes the first.
  EXPECT_EQ(n_arptln(2, base, 1, 2, 3, 3, &cx, &cy, &tx, &ty), 0);
  EXPECT_NEAR(cx, 3, 1e-4);
  EXPECT_NEAR(cy, 2, 1e-4);
  EXPECT_NEAR(tx, 3, 1e-4);
  EXPECT_NEAR(ty, 0, 1e-4);
  EXPECT_EQ(n_arptar(1, c1, 3, 0, 3, 1, &cx, &cy, &tx, &ty), 0);
  // The centre is 2 + 1 = 3 from the origin and 1 from (3, 0). Subtracting the two circle
  // equations gives 6x - 9 = 8, so x = 17/6.
  EXPECT_NEAR(cx, 17.0 / 6, 1e-4);
  EXPECT_NEAR(std::hypot(tx, ty), 2, 1e-4);

  // Items of the wrong kind, and circles that cannot be.
  EXPECT_EQ(n_ar3lin(l1, l2, c1, 3, 3, &r, &cx, &cy), -1);
  EXPECT_EQ(n_ta2cir(c1, l1, 4, 5, 3, &cx, &cy, &t1x, &t1y, &t2x, &t2y), -1);
  EXPECT_EQ(n_arptln(2, c1, 1, 2, 3, 3, &cx, &cy, &tx, &ty), -1);
  // A radius of 1 would need a centre within 3 of both circle centres, which are 10 apart.
  EXPECT_EQ(n_ta2cir(c1, c2, 1, 5, 3, &cx, &cy, &t1x, &t1y, &t2x, &t2y), -1) << "too small to reach both";
}

// n_fillet only computes. fa receives radius, direction, centre, start and end of the fillet; a
// and b receive what is left of the first and second item. Radius 2 in the corner (10, 0) puts the
// centre at (8, 2) and the touching points at (8, 0) and (10, 2).
TEST_F(Intersect, Fillets) {
  int h = line(0, 0, 10, 0), v = line(10, 0, 10, 10);
  float fa[8], a[8], b[8];
  float *x1, *y1, *x2, *y2;
  int n1, n2;
  ASSERT_EQ(n_fillet(h, 2, 5, 0, v, 2, 10, 5, 2, fa, a, b, &x1, &y1, &n1, &x2, &y2, &n2), 0);
  EXPECT_EQ(std::vector<float>(fa, fa + 8), (std::vector<float>{2, 1, 8, 2, 8, 0, 10, 2}));
  EXPECT_EQ(std::vector<float>(a, a + 4), (std::vector<float>{0, 0, 8, 0}));
  EXPECT_EQ(std::vector<float>(b, b + 4), (std::vector<float>{10, 2, 10, 10}));
  EXPECT_EQ(npgeo(), 2) << "no item is made";
  // Asked the other way round, the answers follow the caller's order.
  ASSERT_EQ(n_fillet(v, 2, 10, 5, h, 2, 5, 0, 2, fa, a, b, &x1, &y1, &n1, &x2, &y2, &n2), 0);
  // With the items swapped, start and end change places and the direction turns from 1 to -1; the
  // arc itself is the same.
  EXPECT_EQ(std::vector<float>(fa, fa + 8), (std::vector<float>{2, -1, 8, 2, 10, 2, 8, 0}));
  EXPECT_EQ(std::vector<float>(a, a + 4), (std::vector<float>{10, 2, 10, 10}));

  // A polyline comes back in new arrays, in the caller's place.
  int p = polyline({10, 0, 10, 10, 20, 10});
  ASSERT_EQ(n_fillet(p, 4, 10, 5, h, 2, 5, 0, 2, fa, a, b, &x1, &y1, &n1, &x2, &y2, &n2), 0);
  ASSERT_EQ(n1, 3);
  EXPECT_EQ(std::vector<float>({x1[0], y1[0], x1[2], y1[2]}), (std::vector<float>{10, 2, 20, 10}));
  EXPECT_EQ(x2, nullptr);
  EXPECT_EQ(std::vector<float>(b, b + 4), (std::vector<float>{0, 0, 8, 0}));
  utl_free(x1);
  utl_free(y1);

  // Between a line and an fa: the fillet touches both.
  n_geomet_free();
  int ln = line(-10, 0, 10, 0);
  int ar = arc(3, 1, 0, 5, 3, 5, -3, 5);  // the upper half of a circle about (0, 5)
  // The centre must be 1 above the line and 3 + 1 = 4 from (0, 5), which leaves (0, 1). It touches
  // the circle at (0, 2), a point the arc's own upper half does not cover.
  ASSERT_EQ(n_fillet(ln, 2, -8, 0, ar, 3, -2.1f, 7.1f, 1, fa, a, b, &x1, &y1, &n1, &x2, &y2, &n2), 0);
  EXPECT_NEAR(fa[0], 1, 1e-6);
  EXPECT_NEAR(fa[3], 1, 1e-4) << "one radius off the line";
  EXPECT_NEAR(std::hypot(fa[2], fa[3] - 5), 4, 1e-4) << "touching the circle from outside";

  // Between a line and a full circle: the fillet touches the circle, which
  // comes back whole.
  n_geomet_free();
  ln = line(-10, 0, 10, 0);
  const int full = circle(3, 0, 5);
  // The centre is 2 above the line and 3 + 2 = 5 from (0, 5), so x is 4 or -4; the picks on the
  // left choose -4. The line then keeps x from -10 to -4.
  ASSERT_EQ(n_fillet(ln, 2, -8, 0, full, 3, -2.4f, 3.2f, 2, fa, a, b, &x1, &y1, &n1, &x2, &y2, &n2), 0);
  EXPECT_NEAR(fa[3], 2, 1e-4) << "one radius off the line";
  EXPECT_NEAR(std::hypot(fa[2], fa[3] - 5), 5, 1e-4) << "touching the circle from outside";
  EXPECT_LT(fa[2], 0) << "on the side of the picks";
  // For an arc or circle b starts with radius and direction, and direction 0 stands for a full
  // circle.
  EXPECT_EQ(b[1], 0) << "the circle stays whole";
  EXPECT_NEAR(b[0], 3, 1e-6);
  EXPECT_NEAR(a[2], fa[2], 1e-4) << "the line is cut where the fillet touches it";
  EXPECT_NEAR(a[0], -10, 1e-6);

  struct Case {
    const char* what;
    std::function<void()> make;
    float r;
  } failures[] = {
      {"parallel lines too far apart", [] { line(0, 0, 10, 0), line(0, 5, 10, 5); }, 1},
      {"the radius does not fit", [] { line(0, 0, 2, 0), line(2, 0, 2, 2); }, 5},
      {"a line and an fa with a tiny radius", [] { line(-10, 0, 10, 0), arc(3, 1, 0, 5, 3, 5, -3, 5); }, 0.005f},
      {"a point", [] { line(-10, 0, 10, 0), point(0, 5); }, 1},
  };
  for (const Case& c : failures) {
    SCOPED_TRACE(c.what);
    n_geomet_free();
    c.make();
    EXPECT_EQ(n_fillet(0, 0, 1, 0, 1, 0, 1, 1, c.r, fa, a, b, &x1, &y1, &n1, &x2, &y2, &n2), 1);
  }
  n_geomet_free();
  line(0, 0, 10, 0);
  EXPECT_EQ(n_fillet(0, 2, 1, 0, 0, 2, 9, 0, 1, fa, a, b, &x1, &y1, &n1, &x2, &y2, &n2), 1) << "the same item";
}

// All three modes cut the corner (10, 0). Distances 2 and 3 give (8, 0) and (10, 3); by angle, the
// second distance is 2 * tan(45 degrees) = 2; the notch is an arc of radius 2 about the corner
// itself.
TEST_F(Intersect, ChamfersAndNotches) {
  struct Case {
    const char* what;
    int mode;
    float v1, v2;
    int kind;
    std::vector<float> cut;  // a chamfer's ends, or a notch's radius, direction, centre, start, end
    std::vector<float> first, second;
  } cases[] = {
      {"a chamfer by distances", 2, 2, 3, 2, {8, 0, 10, 3}, {0, 0, 8, 0}, {10, 3, 10, 10}},
      {"a chamfer by angle", 3, 2, float(kPi / 4), 2, {8, 0, 10, 2}, {0, 0, 8, 0}, {10, 2, 10, 10}},
      {"a notch", 1, 2, 0, 3, {2, -1, 10, 0, 8, 0, 10, 2}, {0, 0, 8, 0}, {10, 2, 10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With trim the two lines are replaced by shortened copies, items 3 and 4 behind the cut at 2.
    // Without it they stay as they were and only the cut is added.
    for (int trim : {1, 0}) {
      n_geomet_free();
      free_undo();
      int h = line(0, 0, 10, 0), v = line(10, 0, 10, 10);
      // A code set by hand, so that the check on item 3 can tell an inherited code from a default
      // one.
      n_set_kodgm(h, 5);
      int error = 7;
      int k = n_chamfr1(c.mode, h, 2, 5, 0, v, 2, 10, 5, c.v1, c.v2, trim, &error);
      ASSERT_EQ(error, 0);
      ASSERT_EQ(k, 2);
      EXPECT_EQ(n_inq_intgm(k), c.kind);
      std::vector<float> got = c.kind == 2 ? std::vector<float>{} : pairs_of(k);
      if (c.kind == 2) {
        got.resize(4);
        n_retln(k, &got[0], &got[1], &got[2], &got[3]);
      }
      for (size_t q = 0; q < c.cut.size(); ++q) EXPECT_NEAR(got[q], c.cut[q], 1e-4) << q;
      if (!trim) {
        EXPECT_EQ(live_items(), (std::vector<int>{0, 1, 2}));
        continue;
      }
      EXPECT_EQ(live_items(), (std::vector<int>{2, 3, 4}));
      std::vector<float> f(4), s(4);
      n_retln(3, &f[0], &f[1], &f[2], &f[3]);
      n_retln(4, &s[0], &s[1], &s[2], &s[3]);
      EXPECT_EQ(f, c.first);
      EXPECT_EQ(s, c.second);
      EXPECT_EQ(n_inq_kodgm(3), 5) << "the trimmed line keeps its code";
      for (auto [item, step] : journal()) EXPECT_EQ(step, 1) << "one undo step";
    }
  }
  // A refusal returns -1, sets error to 1 and leaves the store untouched, with no item added and
  // both originals live. An arc is refused in either place.
  struct Refusal {
    const char* what;
    std::function<void()> make;
    int mode;
    float v1;
  } refusals[] = {
      {"parallel lines", [] { line(0, 0, 10, 0), line(0, 5, 10, 5); }, 2, 1},
      {"a chamfer longer than a line", [] { line(0, 0, 10, 0), line(10, 0, 10, 10); }, 2, 20},
      {"an arc", [] { line(0, 0, 10, 0), arc(5, 1, 10, 5, 10, 0, 10, 10); }, 1, 1},
      {"an arc first", [] { arc(5, 1, 10, 5, 10, 0, 10, 10), line(0, 0, 10, 0); }, 2, 1},
      {"an unknown mode", [] { line(0, 0, 10, 0), line(10, 0, 10, 10); }, 4, 1},
  };
  for (const Refusal& c : refusals) {
    SCOPED_TRACE(c.what);
    n_geomet_free();
    c.make();
    int error = 0;
    EXPECT_EQ(n_chamfr1(c.mode, 0, n_inq_intgm(0), 5, 0, 1, n_inq_intgm(1), 10, 5, c.v1, c.v1, 1, &error), -1);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(npgeo(), 2);
    EXPECT_EQ(live_items(), (std::vector<int>{0, 1}));
  }
}
