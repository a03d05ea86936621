// Returning placed parts with the remaining counts, and the copies for
// several torch heads.
#include "nest_drive.h"
#include "nest_test_util.h"
#include "ordpick.h"

namespace {

using nesttest::square_pts;

class Returns : public nesttest::NestOrderTest {
 protected:
  void SetUp() override {
    NestOrderTest::SetUp();
    ord_set_offdrv(2);
    ord_set_nesplt(1);
    ord_set_yuplim(1000);
    u = add_part({square_pts(0, 0, 40, 40)});
    ord_set_radpa(u - 1, 57);
    ord_set_numpa(u - 1, 10);
    ord_set_numups(u - 1, 10);
    packmod::nest_state().hooks.question = [this](int q) {
      asked.push_back(q);
      return answer;
    };
  }
  // Places a copy the way a set-down does: placement, then the count.
  int put(float x, float y) {
    const int n = place(u, x, y);
    ord_set_ndrive(n);
    n_consume_drive();
    ord_set_ndrive(0);
    return n;
  }
  // Placed copies (times plates) plus remaining equals the ordered count.
  void expect_accounted() {
    int placed = 0;
    for (int i = 0; i < ord_inq_nparts(); ++i) placed += ord_inq_locin(i) == u;
    EXPECT_EQ(placed * ord_inq_nesplt() + ord_numups(u - 1), ord_numpa(u - 1));
  }
  int u = 0, answer = 1;
  std::vector<int> asked;
};

TEST_F(Returns, SingleBoxKindAndAllKeepTheCounts) {
  for (int k = 0; k < 6; ++k) {
    put(50 + 60 * k, 50);
    expect_accounted();
  }
  EXPECT_EQ(ord_numups(u - 1), 4);
  // One by pick.
  int n = 0, refused = 0;
  float x = 70, y = 70;
  BACKUP(&n, &x, &y, &refused);
  EXPECT_EQ(ord_inq_nparts(), 5);
  expect_accounted();
  // A pick above the nest area's upper limit does nothing.
  ord_set_yuplim(60);
  BACKUP(&n, &x, &y, &refused);
  EXPECT_EQ(ord_inq_nparts(), 5);
  ord_set_yuplim(1000);
  // A box round the next two.
  float bx[5] = {100, 250, 250, 100, 100}, by[5] = {0, 0, 120, 120, 0};
  int five = 5;
  RETBOX(nullptr, nullptr, bx, by, &five);
  EXPECT_EQ(ord_inq_nparts(), 3);
  expect_accounted();
  // A cut one is refused and reported.
  ord_set_kutnum(0, 1);
  messages.clear();
  RETALL();
  EXPECT_EQ(asked, std::vector<int>{9295});
  EXPECT_EQ(ord_inq_nparts(), 1);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().second, 2396);
  expect_accounted();
  // "No" keeps everything.
  ord_set_kutnum(0, 0);
  answer = 2;
  RETALL();
  EXPECT_EQ(ord_inq_nparts(), 1);
  // By kind.
  put(300, 300);
  x = 310, y = 310;
  RETSAM(&x, &y);
  EXPECT_EQ(ord_inq_nparts(), 0);
  EXPECT_EQ(ord_numups(u - 1), 10);
}

TEST_F(Returns, ReturningTheDrivenPartEndsTheDrive) {
  put(50, 50);
  const int d = put(200, 50);
  ord_set_ndrive(d);
  ord_set_kont(1);
  int n = d, refused = 0;
  BACKUP(&n, nullptr, nullptr, &refused);
  EXPECT_EQ(ord_inq_ndrive(), 0);
  EXPECT_EQ(ord_inq_kont(), 0);
  EXPECT_EQ(n_get_kurmod(), packmod::kCurNestArea);
  expect_accounted();
}

TEST_F(Returns, PavesReturnTogether) {
  const int a = put(50, 50), b = put(110, 50), c = put(170, 50);
  ord_set_inpave(a - 1, 101);
  ord_set_inpave(b - 1, 102);
  ord_set_inpave(c - 1, 201);
  float x = 60, y = 60;
  RETPAV(&x, &y);
  ASSERT_EQ(ord_inq_nparts(), 1);
  EXPECT_EQ(ord_inq_inpave(0), 201);
  expect_accounted();
}

TEST_F(Returns, CountChangeRedrawsThePartOnlyWhenTheCountCrossesZero) {
  std::vector<std::pair<int, int>> redraws;
  packmod::nest_state().hooks.redraw_waiting = [&](int, int count, int part) { redraws.push_back({count, part}); };
  ord_set_numups(u - 1, 3);
  n_moreup(u - 1, -1, 0);
  ord_set_numups(u - 1, 1);
  n_moreup(u - 1, -1, 0);
  n_moreup(u - 1, 5, 2);  // display only
  ASSERT_EQ(redraws.size(), 3u);
  EXPECT_EQ(redraws[0], std::make_pair(2, 0));
  EXPECT_EQ(redraws[1], std::make_pair(0, 1));
  EXPECT_EQ(ord_numups(u - 1), 0);
}

TEST_F(Returns, PlateCountChange) {
  // Plates 2 -> 3 with 4 placements and 3 remaining: 3 + 4 x (2 - 3) < 0.
  ord_set_numups(u - 1, 3);
  for (int k = 0; k < 4; ++k) place(u, 50 + 60 * k, 50);
  EXPECT_EQ(n_plate_count_change(2, 3), 1);
  EXPECT_EQ(messages.back().second, 2377);
  EXPECT_EQ(ord_numups(u - 1), 3);
  EXPECT_EQ(n_plate_count_change(2, 1), 0);
  EXPECT_EQ(ord_numups(u - 1), 7);
}

// Several heads on a plate of 1000 x 600.
class Heads : public Returns {
 protected:
  void SetUp() override {
    Returns::SetUp();
    const float px[5] = {0, 1000, 1000, 0, 0}, py[5] = {0, 0, 600, 600, 0};
    ord_setopl(px, py, 5);
    ord_set_offplt(2);
  }
  void heads(int h, float ys) {
    int mode = 3, draw = 1;
    float fixed = 1;
    n_heads_setup(&mode, &h, &fixed, &ys, &draw);
  }
};

TEST_F(Heads, SetupStoresAndComputesTheStripLimit) {
  int mode = 0, h = 1, draw = 1;
  float fixed = 7, ys = 7;
  n_heads_setup(&mode, &h, &fixed, &ys, &draw);
  EXPECT_EQ(h, 1);
  float sx = -1, sy = -1;
  ord_inq_xynshead(&sx, &sy);
  EXPECT_EQ(sx, 0);
  EXPECT_EQ(sy, 0);
  heads(3, 150);
  // ymax - margin - 2 x 150 with margin 0.
  EXPECT_FLOAT_EQ(ord_get_yhedlim(), 300);
  EXPECT_EQ(ord_inq_nesheds(), 3);
  // Unfixed distance: from the plate's lowest y, half the part distance, the
  // head distance and the margin (a plate starting at y = 100).
  const float px[5] = {0, 1000, 1000, 0, 0}, py[5] = {100, 100, 700, 700, 100};
  ord_setopl(px, py, 5);
  mode = 3, h = 2, fixed = 0, ys = 150;
  n_heads_setup(&mode, &h, &fixed, &ys, &draw);
  EXPECT_FLOAT_EQ(ord_get_yhedlim(), 100 + 1 + 150);
}

TEST_F(Heads, CopiesAtTheHeadDistanceAndCountedPerHead) {
  for (int h : {2, 3}) {
    ord_delete_AllNest();
    ord_set_numups(u - 1, 10);
    heads(h, 150);
    const int d = place(u, 100, 20);
    ord_set_ndrive(d);
    int m = d;
    PAROFS(&m);
    ASSERT_EQ(m, d);
    int failed = -1, list[4] = {};
    n_head_check(&failed, list);
    EXPECT_EQ(failed, 0);
    n_consume_drive();
    int unused = 0;
    ADDHED(&unused);
    ASSERT_EQ(ord_inq_nparts(), h);
    for (int k = 1; k < h; ++k) {
      EXPECT_FLOAT_EQ(ord_xin(k), 100);
      EXPECT_FLOAT_EQ(ord_yin(k), 20 + 150 * k);
      EXPECT_EQ(ord_inq_kutnum(k), 0);
      EXPECT_EQ(ord_inq_ntran(k), 1);
    }
    EXPECT_EQ(ord_numups(u - 1), 10 - h);
    // Returning the master takes its copies along and gives all back.
    int n = 1, refused = 0;
    BACKUP(&n, nullptr, nullptr, &refused);
    EXPECT_EQ(ord_inq_nparts(), 0);
    EXPECT_EQ(ord_numups(u - 1), 10);
  }
}

TEST_F(Heads, ACopyThatWouldLeaveThePlateIsRefused) {
  heads(3, 250);
  const int d = place(u, 100, 120);  // copies at 370 and 620: the last is off
  ord_set_ndrive(d);
  int m = d;
  PAROFS(&m);
  int failed = 0, list[4] = {};
  messages.clear();
  n_head_check(&failed, list);
  EXPECT_EQ(failed, 1);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().second, 2371);
  // A part in the way of the first copy is named.
  ord_set_xin(d - 1, 100, 20);
  const int other = place(u, 110, 280);
  ord_set_ndrive(d);
  PAROFS(&m);
  n_head_check(&failed, list);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(list[0], other);
}

TEST_F(Heads, DelhedRemovesTheHighestFirstAndSkipsEmptyEntries) {
  heads(3, 150);
  for (int k = 0; k < 9; ++k) place(u, 50 + 60 * k, 20);
  int list[2] = {7, 4}, n = 9, k = 3;
  DELHED(&n, list, &k);
  EXPECT_EQ(ord_inq_nparts(), 7);
  EXPECT_EQ(n, 7);
  EXPECT_EQ(list[0], 0);
  EXPECT_EQ(list[1], 0);
  int bad[2] = {0, 99};
  DELHED(&n, bad, &k);
  EXPECT_EQ(ord_inq_nparts(), 7);
}

TEST_F(Heads, PolhedChecksEqualStrips) {
  heads(2, 150);
  for (int k = 0; k < 3; ++k) place(u, 50 + 60 * k, 20);
  for (int k = 0; k < 2; ++k) place(u, 50 + 60 * k, 170);
  float x[5] = {0, 300, 300, 0, 0}, y[5] = {0, 0, 100, 100, 0};
  int n = 5, mode = 0, ok = 1;
  POLHED(&mode, x, y, &n, &ok);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(messages.back().second, 11198);
  place(u, 170, 170);
  POLHED(&mode, x, y, &n, &ok);
  EXPECT_EQ(ok, 1);
  // Clearing the region's strips removes the copies (the last placement stays).
  place(u, 700, 20);
  mode = 1;
  POLHED(&mode, x, y, &n, &ok);
  EXPECT_EQ(ord_inq_nparts(), 4);
}

TEST_F(Heads, ACopyOfAPartInAHoleGoesIntoTheHostsCopy) {
  heads(2, 250);
  const int uh = add_part({square_pts(0, 0, 120, 120), square_pts(20, 20, 80, 80)});
  ord_set_radpa(uh - 1, 170);
  const int host = place(uh, 100, 20);
  const int host_copy = place(uh, 100, 270);
  const int d = place(u, 130, 50);
  ord_set_intin(d - 1, host);
  ord_set_ndrive(d);
  int unused = 0;
  ADDHED(&unused);
  ASSERT_EQ(ord_inq_nparts(), 4);
  EXPECT_FLOAT_EQ(ord_yin(3), 300);
  EXPECT_EQ(ord_inq_intin(3), host_copy);
  EXPECT_EQ(ord_inq_ndrive(), 0);
}

}  // namespace
