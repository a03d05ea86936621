// Path editing: undo, the order and deletion of contours, and the two
// clean-ups of the list.
#include "gec_fixture.h"

using namespace gectest;

namespace {

using PathEdit = GecTest;

// Five separate lines along y, each cut as one contour (picked at its
// start, right of it, without leads).
std::vector<int> five_contours() {
  std::vector<int> items;
  for (int k = 0; k < 5; ++k) items.push_back(line(0, 10.f * k, 20, 10.f * k));
  gec::saved_renew();
  Set_Cec_Pre_Attr(1, 0, 0, 0);
  gec::st().kerf_sel = 0;
  for (int k = 0; k < 5; ++k) geocut_pick(0.05f, 10.f * k - 0.3f);
  return items;
}

TEST_F(PathEdit, UndoOfTheStartPointAloneFreesTheListAndRestoresTheDrawing) {
  line(0, 0, 10, 0);
  loaded();
  geocut_pick(30, 30);  // start point and a traverse point
  ASSERT_EQ(cut_inq_npct(), 2);
  gec_undo();
  EXPECT_EQ(cut_inq_npct(), 0) << "one record left: freed";
  cut_listxy(3, 3);
  gec_undo();
  EXPECT_EQ(cut_inq_npct(), 0);
}

TEST_F(PathEdit, UndoAfterTraverseClicksDeletesExactlyTheLast) {
  line(0, 0, 10, 0);
  loaded();
  geocut_pick(30, 30);
  geocut_pick(40, 30);
  geocut_pick(50, 30);
  ASSERT_EQ(cut_inq_npct(), 4);
  gec_undo();
  const auto r = records();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_TRUE(near(r[2].x, r[2].y, 40, 30));
  EXPECT_TRUE(near(gec::st().cur_x, gec::st().cur_y, 40, 30)) << "the path goes on from there";
}

// Undo of a contour whose first item was broken at the pick puts the item
// back whole; with the contours re-sequenced, each undo repairs its own
// item (the triple that matches, not the last one recorded).
TEST_F(PathEdit, UndoRepairsTheItemBrokenForTheUndoneContour) {
  circle(5, 100, 100);
  const int a = line(0, 0, 40, 0);
  const int b = line(0, 20, 40, 20);
  loaded();
  leads(1, 2, 1, 2);
  kerf(0);
  geocut_pick(100, 95.3f);  // the circle, whole
  geocut_pick(20, 0.3f);    // a, broken at (20, 0)
  geocut_pick(20, 20.3f);   // b, broken at (20, 20)
  ASSERT_EQ(gec::st().splits.size(), 2u);
  EXPECT_LT(n_inq_kodgm(a), 0);
  EXPECT_LT(n_inq_kodgm(b), 0);
  // Change Sequence: b's contour (2), then a's (1): a comes last.
  gec::reorder_contours(gec::contour_table(), {2, 1}, 0);
  gec_undo();  // a's contour
  EXPECT_GT(n_inq_kodgm(a), 0) << dump();
  EXPECT_LT(n_inq_kodgm(b), 0);
  gec_undo();  // b's contour
  EXPECT_GT(n_inq_kodgm(b), 0) << dump();
  EXPECT_EQ(codes(), (std::vector<int>{30, 31, 32})) << "the circle stays";
}

TEST_F(PathEdit, TouchingContoursMergeWithinAHundredth) {
  struct Case {
    float gap;
    std::vector<int> codes;
  } cases[] = {{0.005f, {30, 31, 32}}, {0.02f, {30, 32, 30, 32}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    cut_freect();
    const float recs[][2] = {{0, 0},  {CUT23, 30}, {0, 1},      {0, 0},  {10, 0},
                             {CUT23, 32}, {CUT23, 30}, {1, 1}, {10 + c.gap, 0}, {20, 0},
                             {CUT23, 32}};
    for (const auto& r : recs) cut_listxy(r[0], r[1]);
    comp_cut_list(0);
    EXPECT_EQ(codes(), c.codes) << dump();
    if (c.codes.size() == 3) {
      EXPECT_EQ(items_named(), (std::vector<int>{0, 1}));
      EXPECT_EQ(cut_inq_npct(), 9) << dump();
    }
  }
}

TEST_F(PathEdit, ChangeSequenceThreeThenOneOfFive) {
  const std::vector<int> items = five_contours();
  ASSERT_EQ(items_named(), items) << dump();
  const auto table = gec::contour_table();
  ASSERT_EQ(table.size(), 5u);
  gec::reorder_contours(table, {3, 1}, 0);
  EXPECT_EQ(items_named(), (std::vector<int>{items[0], items[2], items[3], items[1], items[4]})) << dump();
  EXPECT_EQ(codes().size(), 10u);
}

TEST_F(PathEdit, DeleteCutsOfSomeAndOfAll) {
  const std::vector<int> items = five_contours();
  gec::reorder_contours(gec::contour_table(), {0, 4}, 1);
  EXPECT_EQ(items_named(), (std::vector<int>{items[1], items[2], items[3]})) << dump();
  EXPECT_TRUE(near(records()[0].x, records()[0].y, 0, 0)) << "the start point leads";
  EXPECT_TRUE(gec_item_is_free(items[0]));

  gec::reorder_contours(gec::contour_table(), {0, 1, 2}, 1);
  EXPECT_EQ(cut_inq_npct(), 0);
  for (int i : items) EXPECT_GT(n_inq_kodgm(i), 0);
}

// Removing deleted items renumbers the references: above a removed item
// they come down by one per removed item below; a reference to a removed
// item becomes -1 (it must not name the next one).
TEST_F(PathEdit, SqueezeRenumbersTheReferences) {
  for (int k = 0; k < 6; ++k) line(0, float(k), 10, float(k));
  n_set_kodgm(1, 0);
  n_set_kodgm(4, -17);
  const float recs[][2] = {{0, 0},     {CUT23, 30}, {0, 1},      {0, 0},     {CUT23, 31}, {2, 1}, {5, 5},
                           {CUT23, 31}, {5, 2},      {6, 6},      {CUT23, 32}, {CUT23, 30}, {4, 0}, {1, 1},
                           {CUT23, 32}};
  for (const auto& r : recs) cut_listxy(r[0], r[1]);
  sqzgeocut(0, 0, nullptr);
  EXPECT_EQ(npgeo(), 4);
  EXPECT_EQ(items_named(), (std::vector<int>{0, 1, 3, -1}));
  EXPECT_EQ(cut_yct(2), 1) << "the kerf stays";
  EXPECT_EQ(cut_xct(6), 5) << "points are not references";

  // Mode 1: the caller's pairs.
  n_set_kodgm(0, 0);
  float pairs[] = {CUT23, 30, 2, 1, 7, 7, CUT23, 31, 0, 2};
  sqzgeocut(1, 5, pairs);
  EXPECT_EQ(pairs[2], 1);
  EXPECT_EQ(pairs[8], -1);
  EXPECT_EQ(pairs[4], 7);
}

TEST_F(PathEdit, StartPointMovesTheFirstRecordAndTheGeocutStart) {
  const std::vector<int> items = five_contours();
  gec::set_start_point(-20, -20);
  EXPECT_TRUE(near(cut_xct(0), cut_yct(0), -20, -20));
  float x, y;
  get_geocut_start_points(&x, &y);
  EXPECT_TRUE(near(x, y, -20, -20));
  // A re-sequence that puts another contour first starts from it too.
  gec::reorder_contours(gec::contour_table(), {4, 0}, 0);
  EXPECT_TRUE(near(cut_xct(0), cut_yct(0), -20, -20)) << dump();
  (void)items;
}

}  // namespace
