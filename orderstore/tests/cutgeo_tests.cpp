// The cutting list drawn into the current geometry: paths, moves in the
// material, rapid moves with arrows, skipped little holes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "nest_fixture.h"
#include "prefkit.h"
#include "shapestore.h"

using namespace nesttest;

namespace {

struct Item {
  int kind, pen;
  std::vector<float> pts;  // pairs for pair kinds, the four values of a line
};

class CutGeo : public NestTest {
 protected:
  void SetUp() override {
    NestTest::SetUp();
    n_geomet_free();
    free_undo();
    set_dir_color(0);
  }
  void TearDown() override {
    n_geomet_free();
    free_undo();
    set_dir_color(0);
    NestTest::TearDown();
  }
  static std::vector<Item> items() {
    std::vector<Item> out;
    for (int i = 0; i < npgeo(); ++i) {
      GEOITEM* g = n_get_geoitem(i);
      Item it{g->intgm, g->pen, {}};
      if (g->intgm == GK_LINE) it.pts = {g->p1x, g->p1y, g->p2x, g->p2y};
      else if (geo_is_pair_kind(g->intgm) && g->pts) it.pts.assign(g->pts, g->pts + 2 * g->npts);
      out.push_back(it);
    }
    return out;
  }
  static int count(const std::vector<Item>& v, int pen) {
    int n = 0;
    for (const Item& i : v) n += i.pen == pen;
    return n;
  }
  static std::string dump(const std::vector<Item>& v) {
    std::string s;
    for (const Item& i : v) {
      s += std::to_string(i.kind) + "/" + std::to_string(i.pen) + ":";
      for (float f : i.pts) s += " " + std::to_string(f);
      s += "\n";
    }
    return s;
  }
  // Lead-in, section, lead-out, a move in the material, a rapid move, a
  // separate path and a macro.
  static void list(bool two_heads = false) {
    ctl(CC_MAT_ABOVE);
    if (two_heads)
      cut(CC_CONTOUR, {{1, 0}, {2, 0}}, {{0, 0}, {100, 0}, {100, 50}});
    else
      cut(CC_CONTOUR, {{1, 0}}, {{0, 0}, {100, 0}, {100, 50}});
    ctl(CC_MAT_IN);
    rec(100, 80);
    ctl(CC_MAT_ABOVE);
    rec(300, 80);
    ctl(CC_PATH);
    rec(300, 100);
    rec(400, 100);
    ctl(CC_PATH_END);
    cuttest::macro_block(3, {1}, {500, 500}, std::vector<std::u16string>(10, u"X"));
    rec(500, 600);
  }
};

bool has_line(const std::vector<Item>& v, int pen, float x1, float y1, float x2, float y2) {
  for (const Item& i : v)
    if (i.kind == GK_LINE && i.pen == pen && std::fabs(i.pts[0] - x1) < 1e-3 && std::fabs(i.pts[1] - y1) < 1e-3 &&
        std::fabs(i.pts[2] - x2) < 1e-3 && std::fabs(i.pts[3] - y2) < 1e-3)
      return true;
  return false;
}

TEST_F(CutGeo, WholeListForTheRemnantCutOff) {
  list();
  save_cut_list_to_geo(1, cut_inq_npct(), 7, 0, 0, 1);
  std::vector<Item> v = items();
  SCOPED_TRACE(dump(v));
  EXPECT_EQ(count(v, 18), 0);
  EXPECT_EQ(count(v, -18), 0);
  EXPECT_TRUE(has_line(v, 17, -5, 0, 0, 0));        // lead-in
  EXPECT_TRUE(has_line(v, 17, 0, 0, 100, 0));       // section
  EXPECT_TRUE(has_line(v, 17, 100, 50, 105, 50));   // lead-out
  EXPECT_TRUE(has_line(v, 17, 105, 50, 100, 80));   // move in the material
  EXPECT_TRUE(has_line(v, 17, 300, 100, 400, 100)); // separate path
  EXPECT_EQ(v.size(), 6u);
}

TEST_F(CutGeo, RapidMovesGetArrows) {
  list();
  save_cut_list_to_geo(1, cut_inq_npct(), 5, 0, 0, 0);
  std::vector<Item> v = items();
  SCOPED_TRACE(dump(v));
  EXPECT_EQ(count(v, 18), 4);
  EXPECT_EQ(count(v, -18), 4);
  EXPECT_TRUE(has_line(v, 18, 0, 0, -5, 0));        // to the lead-in
  EXPECT_TRUE(has_line(v, 18, 100, 80, 300, 80));
  EXPECT_TRUE(has_line(v, 18, 300, 80, 300, 100));  // to the separate path
  EXPECT_TRUE(has_line(v, 18, 500, 500, 500, 600)); // from the macro point
  EXPECT_FALSE(has_line(v, 17, 105, 50, 100, 80));  // no moves in the material

  // The arrow of a long rapid move, size 10: towards the segment's middle.
  n_geomet_free();
  save_cut_list_to_geo(1, cut_inq_npct(), 5, 0, 0, 10);
  v = items();
  bool found = false;
  for (const Item& i : v)
    if (i.pen == -18 && i.pts.size() == 8 && std::fabs(i.pts[4] - 200) < 1e-3) {
      found = true;
      const std::vector<float> want = {190, 84, 190, 76, 200, 80, 190, 84};
      for (size_t k = 0; k < 8; ++k) EXPECT_NEAR(i.pts[k], want[k], 1e-3) << k;
    }
  EXPECT_TRUE(found) << dump(v);
  // Segments no longer than twice the arrow size get none.
  EXPECT_LT(count(v, -18), count(v, 18));
}

TEST_F(CutGeo, BothKindsOfMoveWithHeadCopies) {
  cuttest::head_block(2, 0, 200);
  list(true);
  save_cut_list_to_geo(1, cut_inq_npct(), 6, 0, 0, 1);
  std::vector<Item> v = items();
  SCOPED_TRACE(dump(v));
  EXPECT_TRUE(has_line(v, 17, 105, 50, 100, 80));
  EXPECT_TRUE(has_line(v, 17, 105, 250, 100, 280));  // the second head's copy
  EXPECT_TRUE(has_line(v, 17, 0, 200, 100, 200));    // the section's copy
  EXPECT_TRUE(has_line(v, 18, 100, 80, 300, 80));
  EXPECT_FALSE(has_line(v, 18, 100, 280, 300, 280));
}

TEST_F(CutGeo, LittleHoleCutsAreSkippedWhenAsked) {
  cut(CC_CONTOUR, {{1, 0}}, {{0, 0}, {100, 0}});
  lead(CC_LEAD_IN, {{70, 25}, {73, 25}});
  section(CC_CONTOUR, {{1, -1}}, {{73, 25}, {FLARC, 0}, {3, 1}, {70, 25}, {73, 25}});
  lead(CC_LEAD_OUT, {{73, 25}, {72, 25}});
  ctl(CC_PATH);
  rec(300, 100);
  rec(400, 100);
  ctl(CC_PATH_END);
  int i = cut_inq_npct() - 1;
  int lead_in = 0;
  cutl::Reader r;
  for (int k = r.size() - 1; k > 0; --k)
    if (r.is_control(k, CC_LEAD_IN)) {
      lead_in = k;
      break;
    }
  i = lead_in;
  EXPECT_EQ(cut_is_it_hole(cut_get_ct_list(), cut_inq_npct(), &i), 1);
  EXPECT_TRUE(r.is_control(i, CC_LEAD_OUT_END));
  i = r.next_control(8, CC_LEAD_IN);  // the outer contour's lead-in
  EXPECT_EQ(cut_is_it_hole(cut_get_ct_list(), cut_inq_npct(), &i), 0);

  save_cut_list_to_geo(1, cut_inq_npct(), 4, 0, 0, 1);
  std::vector<Item> with = items();
  n_geomet_free();
  save_cut_list_to_geo(1, cut_inq_npct(), 4, 0, 1, 1);
  std::vector<Item> without = items();
  SCOPED_TRACE(dump(with) + "--\n" + dump(without));
  // The hole's circle is stored as a full circle (direction 0).
  bool circle = false;
  for (const Item& it : with)
    if (it.kind == GK_ARC && it.pts.size() >= 2 && it.pts[1] == 0) circle = true;
  EXPECT_TRUE(circle);
  EXPECT_TRUE(has_line(with, 17, 70, 25, 73, 25));
  EXPECT_FALSE(has_line(without, 17, 70, 25, 73, 25));
  for (const Item& it : without) EXPECT_NE(it.kind, GK_ARC);
  EXPECT_EQ(with.size(), without.size() + 3);
  EXPECT_TRUE(has_line(without, 17, 300, 100, 400, 100));
}

TEST_F(CutGeo, RangeInsertionListReversedSectionsAndMergedPoints) {
  // A path of two points 0.005 apart is one point: nothing is stored.
  lead(CC_LEAD_IN, {{10, 10}, {10.005f, 10.005f}});
  const int s = section(CC_CONTOUR, {{1, 0}}, {{0, 0}, {0, 50}, {0, 50}, {100, 50}}, 2);
  save_cut_list_to_geo(1, cut_inq_npct(), 1, 0, 0, 1);
  std::vector<Item> v = items();
  SCOPED_TRACE(dump(v));
  for (const Item& it : v) EXPECT_FALSE(it.kind == GK_LINE && it.pts[0] == 10 && it.pts[1] == 10);
  EXPECT_TRUE(has_line(v, 17, 0, 0, 0, 50));
  EXPECT_TRUE(has_line(v, 17, 0, 50, 100, 50));
  for (int k = 0; k < npgeo(); ++k) EXPECT_EQ(n_inq_kodgm(k), 1);
  // The same section, cut against its usual direction, under code 19 while
  // the direction switch is on.
  n_geomet_free();
  EXPECT_EQ(set_dir_color(1), 1);
  save_cut_list_to_geo(s + 1, cut_inq_npct(), 1, 0, 0, 1);
  ASSERT_GT(npgeo(), 0);
  for (int k = 0; k < npgeo(); ++k) EXPECT_EQ(n_inq_kodgm(k), 19);
  // A range that ends on a lead-in draws only the move to it.
  n_geomet_free();
  const int li = lead(CC_LEAD_IN, {{500, 0}, {600, 0}});
  save_cut_list_to_geo(1, li + 1, 5, 0, 0, 0);
  v = items();
  EXPECT_TRUE(has_line(v, 18, 100, 50, 500, 0));
  EXPECT_FALSE(has_line(v, 17, 500, 0, 600, 0));
  // The insertion list is drawn whole.
  n_geomet_free();
  float hx, hy;
  cut_reins(cut_inq_npct() - li, 0, 0, 1, 0, 0, 0, 0, &hx, &hy);
  save_cut_list_to_geo(1, 1, 4, 1, 0, 0);
  EXPECT_TRUE(has_line(items(), 17, 500, 0, 600, 0));
}

}  // namespace
