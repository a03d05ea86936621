// Little holes: the table built from the nest and the cutting list, the
// nearest hole, hole order and the cut of one hole written into the list.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "leads.h"
#include "module_ids.h"
#include "nest_fixture.h"

using namespace nesttest;

namespace {

class LittleHoles : public NestTest {
 protected:
  // A part with three little holes (items 0, 1 and 2).
  static UPart* three_holes() {
    UPart* p = plate_part(u"H3");
    p->addGeo(ordtest::little_hole(2, 80, 10));
    p->addGeo(ordtest::little_hole(4, 90, 40));
    return p;
  }
};

TEST_F(LittleHoles, TableHoldsEveryHoleOfEveryPlacementLastFirstOnThePlate) {
  const int u = add_part(three_holes());
  place(u, 0, 0);
  place(u, 500, 100, float(M_PI / 2));  // turned a quarter counter-clockwise
  place(u, 0, 300, 0, 1);               // mirrored
  cut_build_little_holes();
  int n = 0;
  LITTLEHOLE* h = get_Holes(&n);
  ASSERT_EQ(n, 9);
  struct Want {
    int part, item;
    float r, x, y;
  };
  const Want want[] = {{2, 2, 4, 90, 260}, {2, 1, 2, 80, 290}, {2, 0, 3, 70, 275},
                       {1, 2, 4, 460, 190}, {1, 1, 2, 490, 180}, {1, 0, 3, 475, 170},
                       {0, 2, 4, 90, 40},  {0, 1, 2, 80, 10},  {0, 0, 3, 70, 25}};
  for (int k = 0; k < n; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(h[k].part, want[k].part);
    EXPECT_EQ(h[k].item, want[k].item);
    EXPECT_FLOAT_EQ(h[k].radius, want[k].r);
    EXPECT_NEAR(h[k].x, want[k].x, 1e-3);
    EXPECT_NEAR(h[k].y, want[k].y, 1e-3);
    EXPECT_EQ(h[k].state, -1);
    EXPECT_EQ(h[k].pass, 0);
  }
}

TEST_F(LittleHoles, StatesComeFromTheFirstSectionThatCutsTheHole) {
  const int u = add_part(three_holes());
  place(u, 0, 0);
  place(u, 200, 0);
  const int s1 = cut(CC_CONTOUR, {{2, -2}}, {{280, 10}, {280, 10}});
  cut(CC_CONTOUR, {{2, -2}}, {{280, 10}, {280, 10}});  // cut again later: the first counts
  const int s2 = cut(CC_CONTOUR, {{1, -1}}, {{70, 25}, {70, 25}});
  cut_build_little_holes();
  int n = 0;
  LITTLEHOLE* h = get_Holes(&n);
  ASSERT_EQ(n, 6);
  // Records: part 1 (index 1) items 2, 1, 0 first, then part 0.
  EXPECT_EQ(h[0].state, -1);
  EXPECT_EQ(h[1].state, s1);
  EXPECT_EQ(h[2].state, -1);
  EXPECT_EQ(h[5].state, s2);
  int not_cut = -5;
  EXPECT_EQ(get_little_hole_ind(1, &not_cut), -2);
  EXPECT_EQ(not_cut, 0);
  EXPECT_EQ(get_little_hole_ind(0, &not_cut), 0);
  EXPECT_EQ(not_cut, 1);
  EXPECT_EQ(get_little_hole_ind(99, &not_cut), 0);
  EXPECT_EQ(not_cut, 1);
  EXPECT_EQ(n_locate_hole_in_CT(0, 1, 1), s1 + 1);
  EXPECT_EQ(n_locate_hole_in_CT(1, 1, 1), 0);  // cut in the other pass
  EXPECT_EQ(n_locate_hole_in_CT(0, 1, -1), 0);
  EXPECT_EQ(n_locate_hole_in_CT(0, 1, 99), 0);

  // Undo of the head entry record clears exactly that hole.
  cut_undo_hole(s2 + 1);
  EXPECT_EQ(h[5].state, -1);
  EXPECT_EQ(h[1].state, s1);
  // Marking by (part, entry); an unknown hole answers -1 - entry.
  EXPECT_EQ(cut_set_hole_index(1, -3, 40), 40);
  EXPECT_EQ(h[3].state, 40);
  EXPECT_EQ(cut_set_hole_index(1, -9, 40), 8);
  cut_restart_little_holes();
  for (int k = 0; k < n; ++k) {
    EXPECT_EQ(get_little_hole_ind(k, &not_cut), 0);
    EXPECT_EQ(not_cut, 1);
  }
}

TEST_F(LittleHoles, ClosestHoleByTheDistanceToItsCircle) {
  int part = 7, idx;
  float px = 0, py = 0, d = 0;
  // Empty table.
  EXPECT_EQ(cut_inq_closest_hole_in_part(1, 1, &part, &px, &py, &d), 0);
  EXPECT_EQ(part, 0);
  EXPECT_FLOAT_EQ(d, 1e25f);

  const int u = add_part(three_holes());
  place(u, 0, 0);
  place(u, 200, 0);
  cut_build_little_holes();
  idx = cut_inq_closest_hole_in_part(70, 35, &part, &px, &py, &d);
  EXPECT_EQ(idx, 5);
  EXPECT_EQ(part, 1);
  EXPECT_NEAR(px, 70, 1e-4);
  EXPECT_NEAR(py, 28, 1e-4);
  EXPECT_NEAR(d, 7, 1e-4);
  // Inside a hole: -1 and the negative distance at once.
  idx = cut_inq_closest_hole_in_part(291, 40, &part, &px, &py, &d);
  EXPECT_EQ(idx, -1);
  EXPECT_EQ(part, -1);
  EXPECT_NEAR(d, -3, 1e-4);
}

TEST_F(LittleHoles, SortByDistanceMakesNearestNeighbourChainsPerPart) {
  auto h = [](int part, float x, float y) {
    LITTLEHOLE r{};
    r.state = -1;
    r.part = part;
    r.x = x;
    r.y = y;
    return r;
  };
  std::vector<LITTLEHOLE> t = {h(1, 0, 0), h(1, 30, 0), h(1, 10, 0), h(1, 20, 0), h(0, 5, 5), h(0, 100, 5),
                               h(0, 6, 5)};
  sort_by_dist(t.data(), int(t.size()), 0, 0, 0, 0);
  std::vector<float> xs;
  for (auto& r : t) xs.push_back(r.x);
  EXPECT_EQ(xs, (std::vector<float>{0, 10, 20, 30, 5, 6, 100}));

  // Mode not 0: only the group of the part, starting nearest to the point.
  std::vector<LITTLEHOLE> g = {h(1, 0, 0), h(1, 30, 0), h(1, 10, 0), h(1, 20, 0), h(0, 5, 5), h(0, 100, 5),
                               h(0, 6, 5)};
  sort_by_dist(g.data(), int(g.size()), 1, 1, 31, 0);
  xs.clear();
  for (auto& r : g) xs.push_back(r.x);
  EXPECT_EQ(xs, (std::vector<float>{30, 20, 10, 0, 5, 100, 6}));
  // A group of three is left as it is.
  sort_by_dist(g.data(), int(g.size()), 1, 0, 100, 5);
  EXPECT_EQ(g[4].x, 5);
  EXPECT_EQ(g[5].x, 100);
  EXPECT_EQ(g[6].x, 6);
}

TEST_F(LittleHoles, DuplicatedCutsOfHoles) {
  struct Case {
    int state, direction, index, flag, message;
  } cases[] = {
      {12, 0, 13, 0, 0}, {-1, 0, -1, 1, 11167}, {-1, 1, -1, 0, 0}, {12, 1, -1, 1, 11151},
  };
  for (const Case& c : cases) {
    for (int silent : {0, 1}) {
      vxtest::host().shown.clear();
      int s = c.state, idx = 99, flag = 99;
      duplicate_little_holes(&s, c.direction, &idx, &flag, silent);
      EXPECT_EQ(idx, c.index);
      EXPECT_EQ(flag, c.flag);
      EXPECT_EQ(vxtest::host().shown.size(), (c.message && !silent) ? 1u : 0u);
      if (c.message && !silent) {
        EXPECT_FALSE(std::u16string(GetVexoMessage(c.message)).empty());
        EXPECT_TRUE(vxtest::host().saw(GetVexoMessage(c.message)));
      }
    }
  }
}

TEST_F(LittleHoles, HoleCutWrittenWithTheSmallHolesDescriptor) {
  CUTSETDSC d{};
  d.kin = 2;
  d.pin[0] = 1000.5f;
  d.kout = 1;
  ord_setHoles(&d);
  const int start = cut_inq_npct();
  const float pts[4] = {1, 2, 3, 4};
  n_set_tchub(1, pts, 2, 0.5f, 0.25f, 4);
  cutl::Reader r;
  std::vector<RealPoint> got(&r.at(start), &r.at(start) + (r.size() - start));
  const std::vector<RealPoint> want = {{CUT23, 7}, {2, 1}, {2.0f, 0}, {0.5f, 0.25f}, {3, 4}, {1, 2}};
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < want.size(); ++k) {
    EXPECT_FLOAT_EQ(got[k].x, want[k].x) << k;
    EXPECT_FLOAT_EQ(got[k].y, want[k].y) << k;
  }

  // Lead-outs of kinds with 1, 2 and 3 parameters.
  std::set<int> lengths;
  for (int kind = 1; kind <= 17; ++kind) {
    int digits = 0;
    for (int c = n_inq_kutkod(kind); c > 0; c /= 10) ++digits;
    if (digits == 0) continue;
    SCOPED_TRACE(kind);
    CUTSETDSC o{};
    o.kin = 2;
    o.kout = kind;
    o.pout[0] = 1;
    o.pout[1] = 2;
    o.pout[2] = -1002;
    o.pout[3] = 4;
    ord_setHoles(&o);
    if (cut_inq_cutinout_type(3, 1, APP_CUT) != kind) continue;  // a kind not valid as lead-out
    lengths.insert(digits);
    const int s = cut_inq_npct();
    n_set_tchub(0, pts, 2, 1, 0, 3);
    cutl::Reader q;
    EXPECT_TRUE(q.is_control(s, CC_LEAD_OUT));
    EXPECT_EQ(q.at(s + 1).x, float(kind));
    EXPECT_EQ(q.at(s + 1).y, float(digits + 1));
    EXPECT_EQ(q.at(s + 2).x, 1.0f);
    EXPECT_EQ(q.at(s + 2).y, 2.0f);
    const int params = (digits + 2) / 2;
    if (digits + 1 >= 3) {
      EXPECT_FLOAT_EQ(q.at(s + 3).x, -6.0f);
      EXPECT_EQ(q.at(s + 3).y, digits + 1 >= 4 ? 4.0f : 0.0f);
    }
    EXPECT_EQ(q.at(s + 2 + params).x, 1.0f);  // direction
    EXPECT_EQ(q.at(s + 3 + params).x, 1.0f);  // points in their order
    EXPECT_TRUE(q.is_control(s + 5 + params, CC_LEAD_OUT_END));
    EXPECT_EQ(q.size(), s + 6 + params);
  }
  EXPECT_GE(lengths.size(), 2u);
}

}  // namespace
