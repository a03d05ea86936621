// Walks along connected items (build_chain, n_addcus, n_delchain): which item
// comes next at an end point, in which direction, and where a walk stops.
// Hand-made cases hold ties, gaps at the capture distance, reversed items,
// arcs, deleted items and branches; random drawings on a small grid, full of
// shared and nearly shared ends, are walked and compared with a plain scan
// of every item by the same rule.
#include <cstdint>
#include <cstring>
#include <string>

#include "curves_fixture.h"
#include "curves_internal.h"
#include "end_index.h"
#include "planekit.h"

using namespace curves;

namespace {

double gap(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

// A member of a walk: the item and its direction of travel (-1 end to start).
using Member = std::pair<int, int>;

// The rule, by a scan of every item: among the live lines, arcs that are no
// full circles and polylines not taken, the one whose end, or else start, is
// nearest to (x, y) and nearer than capture; an end before a start at the
// same distance, the earlier item before a later one.
int scan_next(float x, float y, float capture, const std::vector<char>& taken, bool* at_end) {
  int best = -1;
  double bd = capture;
  bool best_end = false;
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < int(taken.size()); ++i) {
      if (taken[size_t(i)] || !cv::curve_kind(i) || cv::is_full_circle(i)) continue;
      float sx, sy, ex, ey;
      if (!cv::ends(i, &sx, &sy, &ex, &ey)) continue;
      double d = pass == 0 ? gap(x, y, ex, ey) : gap(x, y, sx, sy);
      if (d < bd) {
        bd = d;
        best = i;
        best_end = pass == 0;
      }
    }
  *at_end = best_end;
  return best;
}

// One step: the next item, taken, with (x, y) moved to its far end.
int scan_step(float& x, float& y, float capture, std::vector<char>& taken, int* dir) {
  bool at_end = false;
  int k = scan_next(x, y, capture, taken, &at_end);
  if (k < 0) return -1;
  taken[size_t(k)] = 1;
  float sx, sy, ex, ey;
  cv::ends(k, &sx, &sy, &ex, &ey);
  x = at_end ? sx : ex;
  y = at_end ? sy : ey;
  *dir = at_end ? -1 : 1;
  return k;
}

// The members of the chain through `item` as build_chain orders them.
std::vector<Member> scan_chain(int item, float capture) {
  if (!(capture > 0)) capture = 0.2f;
  std::vector<Member> members{{item, 1}};
  std::vector<char> taken(size_t(npgeo()), 0);
  taken[size_t(item)] = 1;
  float sx, sy, ex, ey;
  cv::ends(item, &sx, &sy, &ex, &ey);
  bool closed = cv::is_full_circle(item) || gap(sx, sy, ex, ey) < capture;
  float x = ex, y = ey;
  int dir = 0;
  while (!closed) {
    int k = scan_step(x, y, capture, taken, &dir);
    if (k < 0) break;
    members.push_back({k, dir});
    closed = gap(x, y, sx, sy) < capture;
  }
  x = sx;
  y = sy;
  while (!closed) {
    int k = scan_step(x, y, capture, taken, &dir);
    if (k < 0) break;
    members.insert(members.begin(), {k, -dir});
  }
  return members;
}

// The marker list of members walked in their directions, joined.
std::vector<float> joined(const std::vector<Member>& members) {
  std::vector<float> r;
  for (auto [k, dir] : members) {
    std::vector<float> p = cv::as_pairs(k);
    if (dir < 0) geo_flipo(p.data(), int(p.size() / 2));
    r.insert(r.end(), p.begin() + (r.empty() ? 0 : 2), p.end());
  }
  return r;
}

// A small random source of its own, so that the drawings are the same everywhere.
struct Dice {
  uint64_t s;
  int roll(int n) {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return int((s >> 33) % uint64_t(n));
  }
};

// A drawing of about n items on a 5 x 5 grid of spacing 1: lines between
// neighbouring nodes (either way round), polylines bent between them,
// quarter arcs round a node, full circles and closed polylines starting at a
// node; ends are often moved off their node by up to 0.25; a tenth of the
// items are deleted.
void random_drawing(uint64_t seed, int n) {
  Dice dice{seed};
  static const float offsets[] = {0, 0, 0, 0, 0.05f, -0.1f, 0.15f, 0.19f, -0.2f, 0.25f};
  auto node = [&](float* x, float* y, bool moved) {
    *x = float(dice.roll(5));
    *y = float(dice.roll(5));
    if (moved) {
      *x += offsets[dice.roll(10)];
      *y += offsets[dice.roll(10)];
    }
  };
  for (int k = 0; k < n; ++k) {
    float x1, y1;
    node(&x1, &y1, true);
    int kind = dice.roll(20);
    int step = dice.roll(4);
    float dx = step == 0 ? 1 : step == 1 ? -1 : 0, dy = step == 2 ? 1 : step == 3 ? -1 : 0;
    float x2 = std::round(x1) + dx + offsets[dice.roll(10)], y2 = std::round(y1) + dy + offsets[dice.roll(10)];
    if (kind < 11) {
      line(x1, y1, x2, y2);
    } else if (kind < 14) {
      polyline({x1, y1, (x1 + x2) / 2 + 0.3f, (y1 + y2) / 2 - 0.2f, x2, y2});
    } else if (kind < 17) {
      float cx = std::round(x1), cy = std::round(y1);
      if (dice.roll(2))
        arc(1, 1, cx, cy, cx + 1, cy, cx, cy + 1);
      else
        arc(1, -1, cx, cy, cx, cy + 1, cx + 1, cy);
    } else if (kind < 18) {
      circle(1, std::round(x1) - 1, std::round(y1));
    } else {
      polyline({x1, y1, x1 + 0.5f, y1, x1 + 0.5f, y1 + 0.5f, x1, y1});
    }
  }
  for (int i = 0; i < npgeo(); ++i)
    if (dice.roll(10) == 0) n_set_kodgm(i, -n_inq_kodgm(i));
}

// The items of the journal entries from `from` on (0-based).
std::vector<int> journal_items(size_t from) {
  int count = 0, now = 0;
  n_get_undo_ptrs(&count, &now);
  std::vector<int> r;
  for (int k = int(from) + 1; k <= count; ++k) r.push_back(n_get_kuloc(k) - 1);
  return r;
}

}  // namespace

class ChainWalks : public StoreTest {
 protected:
  // build_chain through item with the capture: its members in order (from
  // the journal of its deletions) and its points.
  struct Chain {
    std::vector<int> items;
    std::vector<float> pairs;
  };
  // build_chain from every curve of the drawing (on a copy) gives the chain
  // of the scan.
  static void expect_chains_follow_the_rule(float capture, const std::string& what) {
    int count = npgeo();
    for (int item = 0; item < count; ++item) {
      if (!cv::curve_kind(item)) continue;
      std::vector<Member> want = scan_chain(item, capture);
      std::vector<int> items;
      for (auto [k, dir] : want) items.push_back(k);
      std::vector<float> pairs = joined(want);
      static GEOMETRY saved = {0, 0, 0, 0, 0, 0, nullptr};
      copy_geo_nodel(0, &saved);
      Chain got = chain_of(item, capture);
      copy_geo_nodel(1, &saved);
      geo_free(&saved);
      ASSERT_EQ(got.items, items) << what << " item " << item;
      // Points compared bit for bit, not a number included.
      ASSERT_EQ(got.pairs.size(), pairs.size()) << what << " item " << item;
      ASSERT_EQ(std::memcmp(got.pairs.data(), pairs.data(), sizeof(float) * pairs.size()), 0) << what << " item " << item;
    }
  }
  static Chain chain_of(int item, float capture) {
    free_undo();
    int ref = -1, n = 0;
    float *x = nullptr, *y = nullptr;
    int count = build_chain(item, &ref, capture, 1, &x, &y, &n, 0);
    Chain c;
    c.items = count > 1 ? journal_items(1) : std::vector<int>{item};
    EXPECT_EQ(int(c.items.size()), count);
    for (int k = 0; k < n; ++k) c.pairs.insert(c.pairs.end(), {x[k], y[k]});
    utl_free(x);
    utl_free(y);
    return c;
  }
};

TEST_F(ChainWalks, NextItemAtAnEndPoint) {
  struct Case {
    const char* what;
    std::function<void()> draw;
    int item;
    float capture;
    std::vector<int> items;
    std::vector<float> pairs;
  } cases[] = {
      {"two starts at one end: the earlier item",
       [] { line(0, 0, 10, 0), line(10, 0, 10, 5), line(10, 0, 10, -5); }, 0, 0, {0, 1}, {0, 0, 10, 0, 10, 5}},
      {"a later start nearer than an earlier one",
       [] { line(0, 0, 10, 0), line(10, 0.1f, 10, 5), line(10, 0.05f, 10, -5); }, 0, 0, {0, 2},
       {0, 0, 10, 0, 10, -5}},
      {"an end before a start at the same distance, though later",
       [] { line(0, 0, 10, 0), line(10, 0, 20, 0), line(10, 10, 10, 0); }, 0, 0, {0, 2}, {0, 0, 10, 0, 10, 10}},
      {"a start nearer than an end",
       [] { line(0, 0, 10, 0), line(10, 10, 10, 0.1f), line(10, 0.05f, 20, 0); }, 0, 0, {0, 2},
       {0, 0, 10, 0, 20, 0}},
      {"a gap of exactly the capture is open",
       [] { line(0, 0, 10, 0), line(10.25f, 0, 20, 0); }, 0, 0.25f, {0}, {0, 0, 10, 0}},
      {"a gap just below the capture is closed",
       [] { line(0, 0, 10, 0), line(10.249f, 0, 20, 0); }, 0, 0.25f, {0, 1}, {0, 0, 10, 0, 20, 0}},
      {"a capture of 0 or less means 0.2",
       [] { line(0, 0, 10, 0), line(10.15f, 0, 20, 0), line(20.3f, 0, 30, 0); }, 1, -1, {0, 1},
       {0, 0, 10, 0, 20, 0}},
      {"reversed items are walked backwards, before and after the item",
       [] { line(10, 0, 0, 0), line(10, 0, 20, 0), line(30, 0, 20, 0); }, 1, 0, {0, 1, 2},
       {0, 0, 10, 0, 20, 0, 30, 0}},
      {"arcs keep their sweep when walked backwards",
       [] { line(0, 0, 10, 0), arc(5, -1, 10, 5, 10, 10, 10, 0), line(10, 10, 0, 10); }, 0, 0, {0, 1, 2},
       {0, 0, 10, 0, FLARC, 0, 5, 1, 10, 5, 10, 10, 0, 10}},
      {"deleted items and full circles are passed over",
       [] {
         line(0, 0, 10, 0), line(10, 0, 10, 5), circle(2, 8, 0), line(10, 0, 10, -5);
         n_set_kodgm(1, -15);
       },
       0, 0, {0, 3}, {0, 0, 10, 0, 10, -5}},
      {"a branch stays out once the walk has passed",
       [] { line(0, 0, 10, 0), line(10, 0, 20, 0), line(10, 0, 10, 10), line(20, 0, 30, 0); }, 1, 0,
       {0, 1, 3}, {0, 0, 10, 0, 20, 0, 30, 0}},
      {"a closed loop stops where it started",
       [] { line(0, 0, 10, 0), line(10, 0, 10, 10), line(10, 10, 0, 0.1f), line(0, 0, -10, 0); }, 0, 0,
       {0, 1, 2}, {0, 0, 10, 0, 10, 10, 0, 0.1f}},
      {"a closed polyline stands alone",
       [] { polyline({0, 0, 10, 0, 10, 10, 0, 0}), line(0, 0, -10, 0); }, 0, 0, {0},
       {0, 0, 10, 0, 10, 10, 0, 0}},
      {"polylines by their first and last point",
       [] { polyline({0, 0, 5, 5, 10, 0}), polyline({20, 0, 15, -5, 10, 0}); }, 0, 0, {0, 1},
       {0, 0, 5, 5, 10, 0, 15, -5, 20, 0}},
  };
  for (const Case& c : cases) {
    n_geomet_free();
    c.draw();
    Chain got = chain_of(c.item, c.capture);
    EXPECT_EQ(got.items, c.items) << c.what;
    EXPECT_EQ(got.pairs, c.pairs) << c.what;
  }
}

TEST_F(ChainWalks, ChainsOfRandomDrawingsFollowTheRule) {
  const float captures[] = {0, 0.25f, 0.5f, 1.5f};
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    for (float capture : captures) {
      n_geomet_free();
      random_drawing(seed, 90);
      expect_chains_follow_the_rule(capture, "seed " + std::to_string(seed));
    }
  }
}

TEST_F(ChainWalks, ChainsFollowTheRuleAtEveryScaleAndCapture) {
  struct Case {
    float scale, shift, capture;
  } cases[] = {
      {1e-4f, 0, 2.5e-5f},      // a tiny drawing
      {1e4f, 0, 2500},          // a large one
      {1e4f, 0, 0.25f},         // ends far apart: nearly a cell each
      {1, -3e6f, 0.25f},        // far from the origin, where floats are coarse
      {1, 0, 1e-40f},           // a capture far below any gap
      {1, 0, 3e38f},            // a capture holding every end
      {1, 0, INFINITY},
  };
  for (const Case& c : cases) {
    n_geomet_free();
    random_drawing(7, 60);
    n_geoscl(c.scale);
    n_geosft(c.shift, c.shift);
    expect_chains_follow_the_rule(c.capture, "capture " + std::to_string(c.capture));
  }
  // Ends that are no numbers are never near anything.
  n_geomet_free();
  random_drawing(8, 60);
  for (int i = 0; i < npgeo(); i += 7) {
    GEOITEM* it = n_get_geoitem(i);
    if (it->intgm == GK_LINE) it->p2x = i % 2 ? NAN : -INFINITY;
  }
  expect_chains_follow_the_rule(0.25f, "not numbers");
}

// An index works in the arrays the last one left behind: it must see the
// drawing of its own time only, neither the ends nor the taken marks of an
// earlier index over a larger or a different drawing, nor change an index
// that is still alive.
TEST_F(ChainWalks, IndexesOneAfterAnotherSeeOnlyTheirOwnDrawing) {
  auto next_at = [](const cv::EndIndex& index, float x, float y) {
    bool at_end = false;
    return index.next(x, y, &at_end);
  };
  n_geomet_free();
  for (int k = 0; k < 500; ++k) line(float(k), 0, float(k + 1), 0);
  {
    cv::EndIndex large(0.25f);
    EXPECT_EQ(large.count(), 500);
    for (int k = 0; k < 500; k += 2) large.take(k);
    EXPECT_EQ(next_at(large, 7, 0), 7);  // the end of item 6 is taken
  }
  // A smaller drawing elsewhere: none of the 500 ends, no taken marks.
  n_geomet_free();
  line(0, 0, 0, 10);
  line(0, 10, 0, 20);
  {
    cv::EndIndex small(0.25f);
    EXPECT_EQ(small.count(), 2);
    EXPECT_EQ(next_at(small, 7, 0), -1);
    EXPECT_EQ(next_at(small, 0, 0), 0);
    EXPECT_EQ(next_at(small, 0, 10), 0);  // the end of item 0 before the start of item 1
    small.take(0);
    EXPECT_EQ(next_at(small, 0, 10), 1);
    // One more index while this one lives: its own arrays, its own marks.
    line(0, 20, 0, 30);
    cv::EndIndex other(0.25f);
    EXPECT_EQ(other.count(), 3);
    EXPECT_EQ(next_at(other, 0, 0), 0);
    EXPECT_EQ(next_at(other, 0, 30), 2);
    EXPECT_EQ(next_at(small, 0, 30), -1);
    EXPECT_EQ(next_at(small, 0, 10), 1);
  }
  // And a walk after them all still follows the rule.
  n_geomet_free();
  random_drawing(21, 60);
  expect_chains_follow_the_rule(0.25f, "after earlier indexes");
}

TEST_F(ChainWalks, PathsAndChainDeletionOfRandomDrawingsFollowTheRule) {
  for (uint64_t seed = 11; seed <= 16; ++seed) {
    n_geomet_free();
    random_drawing(seed, 90);
    int count = npgeo();
    for (int item = 0; item < count; ++item) {
      if (!cv::curve_kind(item) || cv::is_full_circle(item)) continue;
      float sx, sy, ex, ey;
      cv::ends(item, &sx, &sy, &ex, &ey);
      static GEOMETRY saved = {0, 0, 0, 0, 0, 0, nullptr};
      copy_geo_nodel(0, &saved);

      // A cut path from the start of item: the first item met there within
      // 0.1 leads (a full circle there makes a path of its own).
      int start = -1, dir = 0;
      for (int i = 0; i < count && start < 0; ++i) {
        if (!cv::curve_kind(i)) continue;
        float a, b, c, d;
        cv::ends(i, &a, &b, &c, &d);
        if (cv::is_full_circle(i)) {
          const float* p = n_get_geoitem(i)->pts;
          if (std::fabs(gap(sx, sy, p[2], p[3]) - p[0]) <= 0.1f) start = i, dir = 0;
        } else if (gap(sx, sy, a, b) <= 0.1f) {
          start = i, dir = 1;
        } else if (gap(sx, sy, c, d) <= 0.1f) {
          start = i, dir = -1;
        }
      }
      ASSERT_GE(start, 0);
      if (dir != 0) {
        std::vector<char> taken(size_t(count), 0);
        taken[size_t(start)] = 1;
        std::vector<Member> want{{start, dir}};
        float a, b, c, d;
        cv::ends(start, &a, &b, &c, &d);
        float x = dir > 0 ? c : a, y = dir > 0 ? d : b;
        int k, kd = 0;
        while ((k = scan_step(x, y, 0.2f, taken, &kd)) >= 0) want.push_back({k, kd});
        std::vector<int> items;
        for (auto [m, md] : want) items.push_back(m);
        std::vector<float> body = joined(want);
        free_undo();
        ASSERT_EQ(n_addcus(5, sx, sy, 0.1f, 0), 0);
        std::vector<int> deleted = journal_items(0);
        deleted.pop_back();  // the path made last
        ASSERT_EQ(deleted, items) << "seed " << seed << " item " << item;
        GEOITEM* path = n_get_geoitem(npgeo() - 1);
        ASSERT_EQ(path->intgm, 5);
        ASSERT_EQ(std::vector<float>(path->pts + 4, path->pts + 2 * path->npts), body) << "seed " << seed;
      }
      copy_geo_nodel(1, &saved);

      // The chain through a pick in the middle of item, deleted: the picked
      // item, then the walk from its nearer end, then from the other.
      float px, py;
      n_curuxy(item, n_inq_intgm(item), 0.4f, &px, &py);
      int picked = -1, kind = 0;
      float fx, fy, t = 0;
      if (n_pickcu(px, py, 0.1f, &picked, &kind, &fx, &fy, &t) == 0) {
        float a, b, c, d;
        cv::ends(picked, &a, &b, &c, &d);
        bool alone = cv::is_full_circle(picked) || (kind == GK_STRING && gap(a, b, c, d) < 0.01);
        std::vector<int> want{picked};
        if (!alone) {
          std::vector<char> taken(size_t(count), 0);
          taken[size_t(picked)] = 1;
          float from[2][2] = {{c, d}, {a, b}};
          if (t < 0.5f) std::swap(from[0], from[1]);
          for (auto& f : from) {
            float x = f[0], y = f[1];
            int k, kd = 0;
            while ((k = scan_step(x, y, 0.2f, taken, &kd)) >= 0) want.push_back(k);
          }
        }
        free_undo();
        n_delchain(px, py, 0.1f);
        ASSERT_EQ(journal_items(0), want) << "seed " << seed << " item " << item;
      }
      copy_geo_nodel(1, &saved);
      geo_free(&saved);
    }
  }
}
