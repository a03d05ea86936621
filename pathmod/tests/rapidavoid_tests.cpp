// Rapid moves round cut contours: the path search on its own (a corner, a
// walk round two cut parts), and the automatic order's rapid-avoid,
// inner-contours-only and duplicate modes on small nests, each list checked
// with a segment/polygon test of its own.
#include <cmath>
#include <map>

#include "autocut.h"
#include "autocut_run.h"
#include "cut_fixture.h"
#include "outlines.h"
#include "rapidavoid.h"

using namespace cuttest2;

namespace {

using Ring = std::vector<RealPoint>;

Ring rect(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}}; }

// Distance of point p from segment a-b.
double seg_dist(RealPoint p, RealPoint a, RealPoint b) {
  const double vx = b.x - a.x, vy = b.y - a.y, l2 = vx * vx + vy * vy;
  const double t = l2 > 0 ? std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / l2, 0.0, 1.0) : 0;
  return std::hypot(p.x - a.x - t * vx, p.y - a.y - t * vy);
}
bool segs_cross(RealPoint a, RealPoint b, RealPoint c, RealPoint d) {
  auto side = [](RealPoint p, RealPoint q, RealPoint r) {
    return (double(q.x) - p.x) * (double(r.y) - p.y) - (double(q.y) - p.y) * (double(r.x) - p.x);
  };
  return side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0;
}
// Nearest distance between segment a-b and a closed ring (0 when they cross).
double clearance(RealPoint a, RealPoint b, const Ring& r) {
  double d = 1e300;
  for (size_t i = 0; i + 1 < r.size(); ++i) {
    if (segs_cross(a, b, r[i], r[i + 1])) return 0;
    d = std::min({d, seg_dist(a, r[i], r[i + 1]), seg_dist(b, r[i], r[i + 1]), seg_dist(r[i], a, b),
                  seg_dist(r[i + 1], a, b)});
  }
  return d;
}
// The legs c -> moves... -> s each keep at least `off` from every ring.
void expect_clear(RealPoint c, const std::vector<RealPoint>& moves, RealPoint s, const std::vector<Ring>& rings,
                  double off) {
  std::vector<RealPoint> way{c};
  way.insert(way.end(), moves.begin(), moves.end());
  way.push_back(s);
  for (size_t i = 0; i + 1 < way.size(); ++i)
    for (size_t k = 0; k < rings.size(); ++k)
      EXPECT_GE(clearance(way[i], way[i + 1], rings[k]), off - 0.02)
          << "leg " << i << " (" << way[i].x << "," << way[i].y << ")->(" << way[i + 1].x << "," << way[i + 1].y
          << ") near part " << k;
}

TEST(RapidAvoider, StraightMovesAndTheCornerOfOneCutPart) {
  pathmod::RapidAvoider av(5, 50);
  const Ring part = rect(0, 0, 200, 100);
  av.add(part, false);
  std::vector<RealPoint> moves;
  // A move that meets nothing writes nothing.
  EXPECT_EQ(av.n_find_path({-50, -50}, {250, -50}, false, &moves), 0);
  EXPECT_TRUE(moves.empty());
  // Across the part with straight moves only: no way, to be marked.
  EXPECT_EQ(av.n_find_path({-50, -50}, {250, 120}, true, &moves), 1);
  EXPECT_TRUE(moves.empty());
  // Round it: the bottom-right corner of its box grown by 5 + 2.01 is the shorter way.
  EXPECT_EQ(av.n_find_path({-50, -50}, {250, 120}, false, &moves), 0);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_NEAR(moves[0].x, 207.01, 1e-3);
  EXPECT_NEAR(moves[0].y, -7.01, 1e-3);
  expect_clear({-50, -50}, moves, {250, 120}, {part}, 5);
  // From the far side, straight across: round the two corners above it.
  moves.clear();
  EXPECT_EQ(av.n_find_path({-50, 50}, {250, 50}, false, &moves), 0);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_TRUE(std::fabs(moves[0].y - 107.01) < 1e-3 || std::fabs(moves[0].y + 7.01) < 1e-3) << moves[0].y;
  EXPECT_NEAR(moves[1].y, moves[0].y, 1e-3);
  expect_clear({-50, 50}, moves, {250, 50}, {part}, 5);
  // A meeting nearer than 0.2 to the start is not in the way.
  RealPoint hit{0, 0};
  EXPECT_EQ(av.first_obstacle({-5.1f, 50}, {-5.1f, 200}, &hit), -1);
  EXPECT_EQ(av.first_obstacle({-5.1f, 50}, {-100, 50}, &hit), -1);
  EXPECT_EQ(av.first_obstacle({-5.15f, 50}, {300, 50}, &hit), 0);
  EXPECT_NEAR(hit.x, 205, 1e-3);  // the meeting on entry was too near: the far side
}

TEST(RapidAvoider, WalksRoundTwoCutPartsInTheWay) {
  pathmod::RapidAvoider av(5, 40);
  const Ring a = rect(0, 0, 100, 100), b = rect(120, 0, 220, 100);
  av.add(a, false);
  av.add(b, false);
  std::vector<RealPoint> moves;
  const RealPoint c{-50, 50}, s{270, 50};
  EXPECT_EQ(av.n_find_path(c, s, false, &moves), 0);
  EXPECT_GE(moves.size(), 2u);
  expect_clear(c, moves, s, {a, b}, 5);
  // A path started in a cut hole leaves it, and keeps out of another cut
  // hole's inside shrunk by the clearance.
  pathmod::RapidAvoider holes(2, 40);
  const Ring hole = rect(10, 10, 30, 30), other = rect(50, 10, 70, 30);
  holes.add(hole, true);
  holes.add(other, true);
  moves.clear();
  EXPECT_EQ(holes.n_find_path({20, 20}, {90, 20}, false, &moves), 0);
  EXPECT_FALSE(moves.empty());
  expect_clear({20, 20}, moves, {90, 20}, {rect(52, 12, 68, 28)}, 0.01);
}

// A concave cut part (an L) with the target in its bay: the walk takes the
// way round the L and never crosses it; many nested obstacles end (bounded).
TEST(RapidAvoider, ConcavePartAndManyObstaclesEnd) {
  pathmod::RapidAvoider av(3, 30);
  const Ring l = {{0, 0}, {200, 0}, {200, 40}, {40, 40}, {40, 200}, {0, 200}, {0, 0}};
  av.add(l, false);
  std::vector<RealPoint> moves;
  const RealPoint c{-40, -40}, s{120, 120};
  const int r = av.n_find_path(c, s, false, &moves);
  if (r == 0) expect_clear(c, moves, s, {l}, 3);
  pathmod::RapidAvoider many(1, 10);
  std::vector<Ring> rings;
  for (int k = 0; k < 30; ++k) {
    rings.push_back(rect(100.f - 3 * k, 100.f - 3 * k, 100.f + 3 * k + 1, 100.f + 3 * k + 1));
    many.add(rings.back(), false);
  }
  moves.clear();
  const int r2 = many.n_find_path({0, 0}, {101, 101}, false, &moves);
  EXPECT_TRUE(r2 == 0 || r2 == 1);
}

// ---------------------------------------------------------------- the automatic order's modes
class AvoidCut : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    CUTSETDSC d = dsc(2, {5}, 2, {5});
    ord_setExtern(&d);
    ord_setIntern(&d);
  }
  void TearDown() override {
    pathmod::wait_automatic_cutting();
    CutTest::TearDown();
  }
  void plate(float x0, float y0, float x1, float y1) {
    const RealPoint pl[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    ord_setopl_p(pl, 5);
  }
  // Rectangles 100 x 50 with a 20 x 20 hole, n x m of them 20 mm apart.
  void grid(int n, int m) {
    add_part(rect_part(u"G", 100, 50, {HoleBox{10, 10, 30, 30}}));
    for (int j = 0; j < m; ++j)
      for (int i = 0; i < n; ++i) place(1, 20 + i * 120.f, 20 + j * 70.f);
    plate(0, 0, 20 + n * 120.f, 20 + m * 70.f);
  }
  // (placement from 0, contour) -> first point of its section's path, in list order.
  static std::vector<std::pair<std::pair<int, int>, RealPoint>> sections(int from) {
    cutl::Reader rd;
    std::vector<std::pair<std::pair<int, int>, RealPoint>> v;
    for (const cutl::Element& e : rd.elements())
      if (e.begin >= from && e.code == CC_CONTOUR && !e.heads.empty() && e.path_begin >= 0)
        v.push_back({{e.heads[0].part - 1, e.heads[0].second}, rd.at(e.path_begin)});
    return v;
  }
  static int markers(int from) {
    cutl::Reader rd;
    int n = 0;
    for (int i = from; i < rd.size(); ++i) n += rd.is_control(i, CC_VIA);
    return n;
  }
};

// The sweep's serpentine cuts across parts already cut; with rapid-avoid
// cuts the same contours come out with no rapid move across a cut part.
TEST_F(AvoidCut, RapidAvoidCutsEveryContourWithNoRapidAcrossACutPart) {
  struct Case {
    int mode;
    bool straight;
  };
  int plain_crossings = -1;
  for (const Case& c : {Case{0, false}, Case{2, false}, Case{2, true}}) {
    SCOPED_TRACE(c.mode * 10 + c.straight);
    TearDown();
    SetUp();
    grid(6, 5);
    const int from = cut_inq_npct();
    pathmod::AutoCutOptions o;
    o.direction = 1;
    o.mode = c.mode;
    o.auto_avoid_off = 3;
    o.straight_moves = c.straight;
    const pathmod::AutoCutStats s = pathmod::run_automatic_cutting(o);
    EXPECT_EQ(s.contours, 60);
    EXPECT_EQ(s.failed, 0);
    const auto cuts = sections(from);
    ASSERT_EQ(cuts.size(), 60u);
    std::map<std::pair<int, int>, size_t> at;
    for (size_t i = 0; i < cuts.size(); ++i) EXPECT_TRUE(at.emplace(cuts[i].first, i).second) << "cut twice";
    for (int p = 0; p < 30; ++p) EXPECT_LT(at.at({p, 1}), at.at({p, 0})) << "hole before its part";
    for (int p = 0; p < 30; ++p) EXPECT_EQ(ord_inq_kutnum(p), 2);
    const int crossings = pathmod::count_rapid_crossings(from);
    if (c.mode == 0) {
      plain_crossings = crossings;
      EXPECT_EQ(markers(from), 0);
    } else if (!c.straight) {
      EXPECT_EQ(crossings, 0);
      EXPECT_GT(s.detours, 0);
      EXPECT_EQ(markers(from), s.straight_marked);
    } else {
      // Straight moves: as many crossing moves marked (41 and the start) as there are crossings.
      EXPECT_EQ(s.detours, 0);
      EXPECT_EQ(markers(from), s.straight_marked);
      EXPECT_GE(s.straight_marked, crossings);
      EXPECT_GT(crossings, 0);
    }
  }
  EXPECT_GT(plain_crossings, 0) << "the fixture must have rapids across cut parts";
}

// The rapid-avoid offset is never below the half kerf + 0.1: with a kerf
// offset of 4 a detour keeps more than 4 from the part.
TEST_F(AvoidCut, AvoidOffsetRaisedToTheKerfOffset) {
  grid(3, 1);
  ord_set_floff(4);
  const int from = cut_inq_npct();
  pathmod::AutoCutOptions o;
  o.mode = 2;
  o.auto_avoid_off = 0.5f;
  const pathmod::AutoCutStats s = pathmod::run_automatic_cutting(o);
  EXPECT_EQ(s.failed, 0);
  EXPECT_EQ(pathmod::count_rapid_crossings(from), 0);
  // Every via point written keeps more than 4 from each cut outline.
  cutl::Reader rd;
  for (const cutl::Element& e : rd.elements()) {
    if (e.begin < from || e.code != 0) continue;
    for (int i = e.begin; i < e.end; ++i)
      for (int p = 0; p < 3; ++p) {
        const Ring r = rect(20 + p * 120.f, 20, 120 + p * 120.f, 70);
        EXPECT_GT(clearance(rd.at(i), rd.at(i), r), 4) << "via point near part " << p;
      }
  }
}

// Inner contours only: the holes and nothing else, in either mode (the
// rapid-avoid replay used to drop parts whose outer contour was not planned).
TEST_F(AvoidCut, InnerContoursOnlyCutsTheHolesInEveryMode) {
  for (int mode : {0, 2}) {
    SCOPED_TRACE(mode);
    TearDown();
    SetUp();
    grid(4, 3);
    // A part lying in a big hole: that hole is left, the small part's contour too.
    add_part(rect_part(u"F", 100, 100, {HoleBox{20, 20, 80, 80}}));
    add_part(rect_part(u"S", 20, 20, {}));
    place(2, 600, 20);
    place(3, 640, 60);
    plate(0, 0, 720, 240);
    const int from = cut_inq_npct();
    pathmod::AutoCutOptions o;
    o.mode = mode;
    o.inner_only = true;
    const pathmod::AutoCutStats s = pathmod::run_automatic_cutting(o);
    EXPECT_EQ(s.failed, 0);
    const auto cuts = sections(from);
    EXPECT_EQ(cuts.size(), 12u);
    EXPECT_EQ(s.contours, 12);
    for (const auto& c : cuts) {
      EXPECT_EQ(c.first.second, 1) << "only the small holes";
      EXPECT_LT(c.first.first, 12);
    }
  }
}

// Duplicate mode: a part cut by hand on one placement is cut the same way on
// every other placement of it (turned ones too); a part with no cut
// placement is not cut.
TEST_F(AvoidCut, DuplicateCopiesTheCutOfTheSamePart) {
  add_part(rect_part(u"D", 100, 50, {HoleBox{10, 10, 30, 30}}));
  add_part(rect_part(u"E", 40, 40, {}));
  place(1, 20, 20);
  place(1, 160, 20);
  place(1, 300, 20);
  place(1, 120, 150, 90);
  place(2, 300, 150);
  plate(0, 0, 420, 280);
  int error = 0;
  n_cutand(45, 30, 0, 1, 0, 0, 0, 0, &error);  // hole: at (25, 10) of the part
  ASSERT_EQ(error, 0);
  n_cutand(80, 20, 0, 0, 0, 0, 0, 0, &error);  // outline: at (60, 0)
  ASSERT_EQ(error, 0);
  const int from = cut_inq_npct();
  pathmod::AutoCutOptions o;
  o.mode = 1;
  const pathmod::AutoCutStats s = pathmod::run_automatic_cutting(o);
  EXPECT_EQ(s.contours, 6);
  EXPECT_EQ(s.duplicated, 6);
  EXPECT_EQ(s.failed, 1);  // part E: nothing to copy
  std::map<std::pair<int, int>, RealPoint> start;
  for (const auto& c : sections(from)) start[c.first] = c.second;
  ASSERT_EQ(start.size(), 6u);
  for (int p : {1, 2}) {
    const float x = p == 1 ? 160 : 300;
    EXPECT_TRUE(near(start.at({p, 1}), {x + 25, 30}, 1e-2)) << p;
    EXPECT_TRUE(near(start.at({p, 0}), {x + 60, 20}, 1e-2)) << p;
  }
  // The turned placement: the same points of its own outline.
  RealPoint* pts = nullptr;
  const int n = ord_getpin(3, 0, &pts);
  ASSERT_GE(n, 2);
  const RealPoint a = pts[0], b = pts[1];
  utl_free(pts);
  EXPECT_TRUE(near(start.at({3, 0}), {a.x + 0.6f * (b.x - a.x), a.y + 0.6f * (b.y - a.y)}, 1e-2));
  EXPECT_EQ(ord_inq_kutnum(4), 0);
}

// A part whose every start fails against its neighbours (a lead-in of 30
// from a part sitting in a hole 1 mm wider): the failure is kept per unique
// part in the pick-failure table, with the error bit of no start.
TEST_F(AvoidCut, FailedOuterContourCountsInThePickFailureTable) {
  add_part(rect_part(u"F", 100, 100, {HoleBox{40, 40, 52, 52}}));
  add_part(rect_part(u"S", 10, 10, {}));
  place(1, 20, 20);
  place(2, 61, 61);
  plate(0, 0, 200, 200);
  CUTSETDSC outer = dsc(2, {30}, 2, {5});
  ord_setExtern(&outer);
  pathmod::AutoCutOptions o;
  const pathmod::AutoCutStats s = pathmod::run_automatic_cutting(o);
  EXPECT_EQ(s.contours, 0);
  EXPECT_EQ(s.failed, 3);  // S, and the hole and part waiting for it
  int n = 0;
  PIKFAIL* table = nullptr;
  oto_fail(&n, &table);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(table[0].key, ord_inq_locin(1));
  EXPECT_EQ(table[0].count, 1);
  EXPECT_NE(s.error_bits & 16, 0);
}

// The end of a run with failures: nothing cut and an outer lead-in that
// needs room beside the outline: message 99126; something cut: question
// 99124, and yes starts the cut over.
TEST_F(AvoidCut, EndOfRunMessageOrQuestion) {
  auto text = [](long n) {
    const wchar16* t = GetVexoMessage(n);
    return t && *t ? std::u16string(t) : u"Message " + bk::from_utf8(std::to_string(n));
  };
  auto shown = [](const std::u16string& t) {
    for (const auto& m : vxtest::host().shown)
      if (m.text == t) return true;
    return false;
  };
  vxtest::host().shown.clear();
  EXPECT_EQ(cut_auto_end_questions(0, 0, 0), 0);
  EXPECT_TRUE(vxtest::host().shown.empty()) << "nothing failed: nothing asked";
  CUTSETDSC arc = dsc(5, {5, 90}, 2, {5});
  ord_setExtern(&arc);
  EXPECT_EQ(cut_auto_end_questions(2, 0, 0), 0);
  EXPECT_TRUE(shown(text(99126)));
  CUTSETDSC d = dsc(2, {5}, 2, {5});
  ord_setExtern(&d);
  grid(2, 1);
  pathmod::run_automatic_cutting({});
  const int cut = cut_inq_npct();
  ASSERT_GT(cut, 9);
  for (int answer : {0, 1}) {
    SCOPED_TRACE(answer);
    vxtest::host().shown.clear();
    vxtest::host().answers = {answer};
    EXPECT_EQ(cut_auto_end_questions(1, 0, 16), answer);
    ASSERT_EQ(vxtest::host().shown.size(), 1u);
    EXPECT_EQ(vxtest::host().shown[0].level, -1) << "a question";
    EXPECT_EQ(vxtest::host().shown[0].text, std::u16string(GetVexoMessage(99124)));
    EXPECT_EQ(cut_inq_npct() < cut, answer == 1);
    EXPECT_EQ(ord_inq_kutnum(0), answer == 1 ? 0 : 2);
  }
  vxtest::host().answers.clear();
}

// Head groups in a batch run: two heads cut the rows in pairs, the single
// head after them finds nothing left; each group's head block in the list.
TEST_F(AvoidCut, HeadGroupsEachRunWithTheirHeads) {
  grid(3, 2);
  const int from = cut_inq_npct();
  const pathmod::AutoCutStats s = pathmod::run_head_groups({{2, 70}, {2, 70}, {1, 0}}, {});
  EXPECT_EQ(s.contours, 12);
  EXPECT_EQ(s.failed, 0);
  EXPECT_EQ(s.pierces, 6);
  std::vector<int> heads;
  cutl::Reader rd;
  for (const cutl::Element& e : rd.elements())
    if (e.begin >= from && e.code == CC_HEAD) heads.push_back(e.heads_count);
  EXPECT_EQ(heads, (std::vector<int>{2, 1}));
  for (int p = 0; p < 6; ++p) EXPECT_EQ(ord_inq_kutnum(p), 2) << p;
}

// Three rows with two heads: the third row has no copies for the second
// head. With a single-head group after, that row waits for it and every
// contour is cut once; with no such group it is tried with both heads and
// fails, as before.
TEST_F(AvoidCut, APlacementWithoutItsHeadCopiesWaitsForTheGroupOfFewerHeads) {
  struct Case {
    std::vector<std::pair<int, float>> groups;
    int failed;
    std::vector<int> heads;
  } cases[] = {
      {{{2, 70}, {1, 0}}, 0, {2, 1}},
      {{{2, 70}}, 1, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.groups.size());
    TearDown();
    SetUp();
    grid(2, 3);
    const int from = cut_inq_npct();
    const pathmod::AutoCutStats s = pathmod::run_head_groups(c.groups, {});
    EXPECT_EQ(s.failed > 0, c.failed > 0) << s.failed;
    std::vector<int> heads;
    std::map<std::pair<int, int>, int> cuts;
    cutl::Reader rd;
    for (const cutl::Element& e : rd.elements()) {
      if (e.begin < from) continue;
      if (e.code == CC_HEAD) heads.push_back(e.heads_count);
      if (e.code == CC_CONTOUR)
        for (const cutl::HeadEntry& h : e.heads)
          if (h.part > 0) ++cuts[{h.part, h.second}];
    }
    EXPECT_EQ(heads, c.heads);
    for (const auto& [key, times] : cuts) EXPECT_EQ(times, 1) << key.first << " " << key.second;
    if (c.failed == 0) {
      EXPECT_EQ(cuts.size(), 12u) << "both contours of all six placements";
      for (int p = 0; p < 6; ++p) EXPECT_GT(ord_inq_kutnum(p), 0) << p;
    }
  }
}

// A small part in the hole of a two-head master has no copy in the copy's
// hole: it waits for the single head, and so do the master that holds it
// and that master's copy; all is cut once, the small part before its holder.
TEST_F(AvoidCut, APartHoldingOneLeftForLaterIsLeftWithItsCopies) {
  add_part(rect_part(u"A", 100, 50, std::vector<HoleBox>{{10, 10, 60, 40}}));
  add_part(rect_part(u"B", 20, 10));
  place(1, 20, 20);
  place(1, 20, 90);
  place(2, 45, 40);
  plate(0, 0, 140, 160);
  const int from = cut_inq_npct();
  const pathmod::AutoCutStats s = pathmod::run_head_groups({{2, 70}, {1, 0}}, {});
  EXPECT_EQ(s.failed, 0);
  std::map<std::pair<int, int>, int> cuts;
  int small_at = -1, holder_outer_at = -1;
  cutl::Reader rd;
  for (const cutl::Element& e : rd.elements()) {
    if (e.begin < from || e.code != CC_CONTOUR || e.heads.empty()) continue;
    for (const cutl::HeadEntry& h : e.heads)
      if (h.part > 0) ++cuts[{h.part, h.second}];
    if (e.heads[0].part == 3) small_at = e.begin;
    if (e.heads[0].part == 1 && e.heads[0].second == 0) holder_outer_at = e.begin;
  }
  EXPECT_EQ(cuts.size(), 5u) << "outer and hole of both A, outer of B";
  for (const auto& [key, times] : cuts) EXPECT_EQ(times, 1) << key.first << " " << key.second;
  ASSERT_GE(small_at, 0);
  ASSERT_GE(holder_outer_at, 0);
  EXPECT_LT(small_at, holder_outer_at) << "the part in the hole first";
}

// Start searches by lead kind and the checks before and around them: a
// corner kind starts at a corner, and a part with no corner fails once with
// message 17116 kept for the end; a lead-in shorter than the pierce offset
// fails at once; a lead-out gap longer than the contour fails at once; a
// pierce keeps the pierce offset from its own contours.
TEST_F(AvoidCut, StartSearchByLeadKindAndItsErrorBits) {
  struct Case {
    const char* name;
    CUTSETDSC outer;
    float pierce_offset;
    int failed, bits;
    std::vector<long> end_messages;
  } cases[] = {
      {"edge kind", dsc(2, {5}, 2, {5}), 0, 0, 0, {}},
      {"corner kind", dsc(5, {5}, 2, {5}), 0, 1, 16, {17116}},
      {"lead-in short of the pierce offset", dsc(2, {5}, 2, {5}), 8, 3, 4, {}},
      {"pierce offset reached", dsc(2, {5}, 2, {5}), 3, 0, 0, {}},
      {"lead-out gap beyond the contour", dsc(2, {5}, 1, {1000}), 0, 3, 8, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    // Two rectangles and a 24-gon (no vertex turns by 45 degrees).
    add_part(rect_part(u"R", 100, 50, {}));
    std::vector<RealPoint> round;
    for (int k = 0; k <= 24; ++k)
      round.push_back({float(30 + 30 * std::cos(2 * M_PI * (k % 24) / 24)), float(30 + 30 * std::sin(2 * M_PI * (k % 24) / 24))});
    auto* u = new UPart;
    u->setUPartName(u"O");
    auto ring = [&] {
      auto* pc = new PartInternal;
      for (const RealPoint& q : round) pc->AddXY(q.x, q.y);
      return pc;
    };
    u->addInternal(ring(), ring());
    add_part(u);
    place(1, 20, 20);
    place(1, 140, 20);
    place(2, 260, 20);
    plate(0, 0, 360, 100);
    CUTSETDSC outer = c.outer;
    ord_setExtern(&outer);
    const int from = cut_inq_npct();
    pathmod::AutoCutOptions o;
    o.pierce_offset = c.pierce_offset;
    const pathmod::AutoCutStats s = pathmod::run_automatic_cutting(o);
    EXPECT_EQ(s.failed, c.failed);
    EXPECT_EQ(s.error_bits, c.bits);
    EXPECT_EQ(s.end_messages, c.end_messages);
    const auto cuts = sections(from);
    EXPECT_EQ(int(cuts.size()), 3 - c.failed);
    for (const auto& [id, start] : cuts) {
      if (id.first == 2) continue;
      const float x0 = id.first == 0 ? 20 : 140;
      if (c.outer.kin == 5) {
        const bool corner = (std::fabs(start.x - x0) < 1e-3 || std::fabs(start.x - x0 - 100) < 1e-3) &&
                            (std::fabs(start.y - 20) < 1e-3 || std::fabs(start.y - 70) < 1e-3);
        EXPECT_TRUE(corner) << start.x << "," << start.y;
      }
    }
    if (c.pierce_offset > 0 && c.failed == 0) {
      for (const ReadCut& rc : read_cuts(from)) {
        const int p = rc.section.heads[0].part - 1;
        RealPoint* pts = nullptr;
        const int n = ord_getpin(p, 0, &pts);
        ASSERT_GE(n, 3);
        const std::vector<RealPoint> outline(pts, pts + n);
        utl_free(pts);
        EXPECT_GE(dist_to(outline, rc.in_pts.front()), c.pierce_offset - 1e-3) << "pierce of part " << p;
      }
    }
  }
}

// The order's separating cut lines after the parts, nearest first and
// turned when their end is nearer, each once; not in the other modes.
TEST_F(AvoidCut, SeparatingLinesCutAfterThePartsNearestFirst) {
  auto line = [](std::initializer_list<float> v) {
    auto* g = static_cast<GEOITEM*>(utl_calloc(1, sizeof(GEOITEM)));
    g->intgm = GK_ORDCUT;
    g->kodgm = 1;
    g->npts = int(v.size() / 2);
    g->pts = static_cast<float*>(utl_malloc(v.size() * sizeof(float)));
    std::copy(v.begin(), v.end(), g->pts);
    return g;
  };
  for (int mode : {0, 2}) {
    SCOPED_TRACE(mode);
    TearDown();
    SetUp();
    grid(2, 1);
    getCurOrder()->addGeo(line({0, 0, 0, 0, 5, 0, 5, 90}));
    getCurOrder()->addGeo(line({0, 0, 0, 0, 260, 90, 260, 0}));
    const int from = cut_inq_npct();
    pathmod::AutoCutOptions o;
    o.mode = mode;
    const pathmod::AutoCutStats s = pathmod::run_automatic_cutting(o);
    EXPECT_EQ(s.contours, 4);
    std::vector<std::vector<RealPoint>> blocks;
    cutl::Reader rd;
    bool after_parts = true;
    int last_contour = -1;
    for (const cutl::Element& e : rd.elements()) {
      if (e.begin < from) continue;
      if (e.code == CC_CONTOUR) last_contour = e.begin;
      if (e.code != CC_PATH) continue;
      after_parts = after_parts && e.begin > last_contour;
      blocks.push_back({});
      for (int i = e.path_begin; i >= 0 && i < e.path_end; ++i) blocks.back().push_back(rd.at(i));
    }
    if (mode != 0) {
      EXPECT_TRUE(blocks.empty());
      continue;
    }
    EXPECT_EQ(s.lines, 2);
    EXPECT_TRUE(after_parts);
    ASSERT_EQ(blocks.size(), 2u);
    // The torch ends on the right (the sweep's last part): the right line
    // first, from its nearer end; then the left one from its nearer end.
    ASSERT_EQ(blocks[0].size(), 2u);
    EXPECT_EQ(blocks[0][0].x, 260);
    EXPECT_EQ(blocks[1][0].x, 5);
    // A second run finds them cut.
    EXPECT_EQ(pathmod::run_automatic_cutting(o).lines, 0);
  }
}

// The dialog's mode, rapid-avoid offset, straight moves and inner-only
// choice reach the run through the order's stored values; the batch road
// cuts complete parts plainly whatever is stored.
TEST_F(AvoidCut, DialogChoicesReachTheRunBatchRunsPlainly) {
  cut_autodlg_reset();
  grid(2, 1);
  ASSERT_EQ(cut_autodlg_execute(4, 2, 6, 2, 1, 1, 1, 0, 0, 2), 1);
  const pathmod::AutoCutOptions o = pathmod::options_from_list();
  EXPECT_EQ(o.mode, 2);
  EXPECT_EQ(o.auto_avoid_off, 6);
  EXPECT_TRUE(o.straight_moves);
  EXPECT_TRUE(o.inner_only);
  int failed = -1, errors = 0, bits = 0, close = 0;
  EXPECT_EQ(automatic_cutting(0, &failed, &errors, &bits, &close), 0);
  EXPECT_EQ(failed, 0);
  int sections = 0;
  {
      cutl::Reader rd_;
      for (const cutl::Element& e : rd_.elements()) sections += e.code == CC_CONTOUR;
    }
  EXPECT_EQ(sections, 4) << "complete parts";
  EXPECT_EQ(markers(0), 0);
  cut_autodlg_reset();
}

// A kind-8 lead-in starts at a corner and runs on along the edge before it;
// with the plate edge 8 beyond every corner none fits straight, and the
// lead is tried turned until it fits; the rapid-avoid replay cuts it with
// the same turn.
TEST_F(AvoidCut, Kind8LeadIsTurnedUntilItFitsThePlate) {
  for (int mode : {0, 2}) {
    SCOPED_TRACE(mode);
    TearDown();
    SetUp();
    add_part(rect_part(u"A", 100, 50, {}));
    place(1, 20, 20);
    plate(12, 12, 128, 78);
    CUTSETDSC k8 = dsc(8, {10}, 2, {5});
    ord_setExtern(&k8);
    const int from = cut_inq_npct();
    pathmod::AutoCutOptions o;
    o.mode = mode;
    const pathmod::AutoCutStats s = pathmod::run_automatic_cutting(o);
    EXPECT_EQ(s.failed, 0);
    const auto cuts = read_cuts(from);
    ASSERT_EQ(cuts.size(), 1u);
    const RealPoint p = cuts[0].in_pts.front();
    EXPECT_TRUE(p.x >= 12 && p.x <= 128 && p.y >= 12 && p.y <= 78) << p.x << "," << p.y;
    EXPECT_NEAR(dist_to(rect(20, 20, 120, 70), p), 10 * std::cos(40 * M_PI / 180), 0.01) << "turned by 40 degrees";
    EXPECT_EQ(get_corner_flex(), 0);
  }
}

// Mixed sizes packed 6 mm apart, both orders, a clearance of 2: every
// contour cut and no rapid move across a cut contour.
TEST_F(AvoidCut, MixedPartsBothOrdersNoCrossing) {
  for (auto order : {pathmod::AutoCutOptions::cell_sweep, pathmod::AutoCutOptions::nearest_ready}) {
    SCOPED_TRACE(int(order));
    TearDown();
    SetUp();
    add_part(rect_part(u"L", 120, 40, {HoleBox{10, 10, 30, 30}, HoleBox{80, 10, 100, 30}}));
    add_part(rect_part(u"S", 30, 30, {}));
    add_part(rect_part(u"T", 40, 90, {HoleBox{10, 10, 30, 40}}));
    int n = 0;
    float y = 10;
    for (int row = 0; row < 4; ++row, y += 96) {
      float x = 10;
      for (int k = 0; k < 6; ++k) {
        const int u = (row + k) % 3;
        place(u + 1, x, y);
        x += (u == 0 ? 120 : u == 1 ? 30 : 40) + 6;
        ++n;
      }
    }
    plate(0, 0, 600, 400);
    const int from = cut_inq_npct();
    pathmod::AutoCutOptions o;
    o.order = order;
    o.direction = 1;
    o.mode = 2;
    o.auto_avoid_off = 2;
    const pathmod::AutoCutStats s = pathmod::run_automatic_cutting(o);
    EXPECT_EQ(s.failed, 0);
    EXPECT_EQ(int(sections(from).size()), s.contours);
    EXPECT_EQ(pathmod::count_rapid_crossings(from), 0);
    EXPECT_EQ(s.straight_marked, 0);
    EXPECT_GT(s.detours, 0);
  }
}

}  // namespace

// ---------------------------------------------------------------- what a run draws
#include <chrono>
#include <thread>

#include "runmarks.h"

namespace {

std::vector<vk::Item> in_overlay(int overlay) {
  std::vector<vk::Item> v;
  for (const vk::Item& it : vk::items())
    if (it.overlay == overlay) v.push_back(it);
  return v;
}

// Rapid moves drawn one by one: single dashed segments in the rapid colour.
int rapid_moves_drawn() {
  int n = 0;
  for (const vk::Item& it : vk::items()) n += it.overlay == 0 && it.color == 6 && it.line_type == 1 && it.segs.size() == 1;
  return n;
}

TEST_F(AvoidCut, TheWayRoundIsDrawnAsWrittenAndTheWorkerLeavesTheDrawingToTheScreen) {
  pathmod::AutoCutOptions o;
  o.direction = 1;
  o.mode = 2;
  o.auto_avoid_off = 3;
  grid(6, 5);
  vk::reset();
  const pathmod::AutoCutStats s = pathmod::run_automatic_cutting(o);
  ASSERT_GT(s.detours, 0);
  const int drawn = rapid_moves_drawn();
  EXPECT_GE(drawn, s.detours) << "at least one move per detour";
  TearDown();
  SetUp();
  grid(6, 5);
  vk::reset();
  ASSERT_TRUE(pathmod::start_automatic_cutting(o));
  while (pathmod::automatic_cutting_busy()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(rapid_moves_drawn(), 0) << "the worker drew nothing itself";
  pathmod::wait_automatic_cutting();
  EXPECT_EQ(rapid_moves_drawn(), drawn) << "the screen drew what the worker asked for";
}

TEST_F(AvoidCut, ShortLeadInsAreMarkedUntilTheNextRunAndComeBackWithTheRedraw) {
  grid(1, 1);
  pathmod::AutoCutOptions o;
  o.pierce_offset = 8;  // the leads of kind 2 reach 5
  vk::reset();
  const pathmod::AutoCutStats s = pathmod::run_automatic_cutting(o);
  EXPECT_EQ(s.error_bits & 4, 4);
  std::vector<vk::Item> marks = in_overlay(pathmod::kRunMarkOverlay);
  ASSERT_EQ(marks.size(), 1u) << "the hole (its part waits on it)";
  for (const vk::Item& m : marks) {
    EXPECT_EQ(m.color, 10);
    ASSERT_EQ(m.segs.size(), 1u);
    EXPECT_TRUE(m.segs[0].arc);
    EXPECT_NEAR(m.segs[0].r, 8, 1e-4) << "the pierce offset round the lead-in's end";
  }
  EXPECT_EQ(cut_inq_npct(), 8) << "nothing cut, nothing left of the trial";
  cut_draw_plate();
  EXPECT_EQ(in_overlay(pathmod::kRunMarkOverlay).size(), 1u) << "drawn again with the plate";
  o.pierce_offset = 0;
  pathmod::run_automatic_cutting(o);
  EXPECT_EQ(pathmod::run_mark_count(), 0);
  EXPECT_TRUE(in_overlay(pathmod::kRunMarkOverlay).empty());
}

TEST_F(AvoidCut, TheVisualSearchShowsEachStartItTries) {
  grid(2, 1);
  std::vector<size_t> shown;
  std::vector<int> colours;
  pathmod::set_mark_pause([&](int ms) {
    const std::vector<vk::Item> v = in_overlay(pathmod::kRunMarkOverlay);
    shown.push_back(v.size());
    if (!v.empty()) colours.push_back(v[0].color);
    EXPECT_EQ(ms, v.empty() || v[0].color == 11 ? 80 : 160);
  });
  pathmod::AutoCutOptions o;
  o.visual_search = true;
  const pathmod::AutoCutStats s = pathmod::run_automatic_cutting(o);
  pathmod::set_mark_pause(nullptr);
  EXPECT_EQ(s.failed, 0);
  ASSERT_GE(shown.size(), size_t(s.contours));
  for (size_t n : shown) EXPECT_EQ(n, 2u) << "the lead-in and the lead-out";
  EXPECT_EQ(colours.back(), 11) << "the start taken";
  EXPECT_TRUE(in_overlay(pathmod::kRunMarkOverlay).empty()) << "each erased after its pause";
  // Without the visual search nothing is shown.
  shown.clear();
  TearDown();
  SetUp();
  grid(2, 1);
  pathmod::set_mark_pause([&](int) { shown.push_back(0); });
  pathmod::run_automatic_cutting(pathmod::AutoCutOptions{});
  pathmod::set_mark_pause(nullptr);
  EXPECT_TRUE(shown.empty());
}

TEST_F(AvoidCut, FixRunDisplayOrderSpeedAndTheModifyCheck) {
  grid(2, 1);
  EXPECT_EQ(fix_auto_cut(), 0) << "every contour cut: nothing left to fix";
  EXPECT_GT(cut_inq_npct(), 8);
  EXPECT_EQ(fix_mode(), 0);
  // Display Order asks the speed; cancelled, nothing is drawn.
  vxtest::host().keyins.clear();
  vxtest::host().shown.clear();
  EXPECT_EQ(cut_order_init_actions(11525), 0);
  EXPECT_FALSE(vxtest::host().saw(GetVexoMessage(1500)));
  vxtest::host().keyins = {u"10"};
  EXPECT_EQ(cut_order_init_actions(11525), 1);
  // Modify commands while Insert Section runs: only Insert Section goes on.
  cut_set_insert_state(1, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(cut_modify_prepare(9172), 0);
  EXPECT_GT(times_shown(11163), 0);
  EXPECT_EQ(cut_modify_prepare(9173), 1);
  cut_set_insert_state(0, 0, 0, 0, 0, 0, 0);
  struct Case {
    int mode, id, want;
  };
  for (const Case& c : {Case{5, 9173, 1}, Case{2, 9173, 2}, Case{2, 9176, 1}, Case{2, 9174, 2}}) {
    cut_set_Inout_mode(c.mode);
    if (cut_get_Inout_mode() != c.mode) continue;  // a mode these leads refuse
    EXPECT_EQ(cut_modify_prepare(c.id), 1);
    EXPECT_EQ(cut_get_Inout_mode(), c.want) << c.mode << " " << c.id;
  }
  cut_set_Inout_mode(1);
}

// Starts whose leads fail their tests are cut and taken back; the cut
// numbers follow without the "wrong numbers" message (which, shown from the
// worker, would reach the screen from the wrong thread).
TEST_F(AvoidCut, TrialCutsTakenBackLeaveRightNumbersAndNoMessage) {
  auto* p = new UPart;
  p->setUPartName(u"BRACKET");
  auto outer = [] { return ordtest::contour({{0, 0}, {100, 0}, {100, 80}, {0, 80}, {0, 0}}); };
  auto hole = [] {
    return ordtest::contour({{50, 30}, {FLARC, 0}, {10, 1}, {40, 30}, {30, 30}, {FLARC, 0}, {10, 1}, {40, 30}, {50, 30}});
  };
  p->addInternal(outer(), outer());
  p->addInternal(hole(), hole());
  add_part(p);
  for (float x : {10.f, 130.f, 250.f}) place(1, x, 10);
  place(1, 0.001f, 660);  // at the plate's edge: its first starts fail
  plate(0, 0, 3000, 1500);
  vxtest::host().shown.clear();
  const pathmod::AutoCutStats s = pathmod::run_automatic_cutting(pathmod::options_from_list());
  EXPECT_EQ(s.failed, 0);
  EXPECT_FALSE(vxtest::host().saw(u"KUTNUM error!"));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(ord_inq_kutnum(i), 2) << i;
}
}  // namespace
