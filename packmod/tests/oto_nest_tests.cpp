// Automatic nesting: the raster grid, the raster placement and the driver,
// tested by invariants of the layouts they make.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "nest_check_geom.h"
#include "nest_test_util.h"
#include "leads.h"
#include "ordflat.h"
#include "oto_nest.h"
#include "oto_pave.h"
#include "outlines.h"
#include "pave_order.h"
#include "testsupport.h"

using namespace nesttest;
using packmod::OtoMask;

namespace {

// ---- independent geometry for the checks
bool seg_cross(RealPoint a, RealPoint b, RealPoint c, RealPoint d) {
  auto o = [](RealPoint p, RealPoint q, RealPoint r) {
    return (double(q.x) - p.x) * (double(r.y) - p.y) - (double(q.y) - p.y) * (double(r.x) - p.x);
  };
  const double d1 = o(a, b, c), d2 = o(a, b, d), d3 = o(c, d, a), d4 = o(c, d, b);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}
// Smallest distance between the boundaries (0 when they cross).
double gap(const Poly& a, const Poly& b) {
  double g = 1e30;
  for (size_t i = 0; i + 1 < a.size(); ++i)
    for (size_t j = 0; j + 1 < b.size(); ++j) {
      if (seg_cross(a[i], a[i + 1], b[j], b[j + 1])) return 0;
      g = std::min({g, seg_dist(a[i], b[j], b[j + 1]), seg_dist(b[j], a[i], a[i + 1])});
    }
  return g;
}
Poly closed(std::initializer_list<RealPoint> p) {
  Poly r(p);
  r.push_back(*p.begin());
  return r;
}

class OtoNest : public NestOrderTest {
 protected:
  void SetUp() override {
    NestOrderTest::SetUp();
    packmod::oto_callbacks() = packmod::OtoCallbacks{};
    packmod::oto_callbacks().save = [] {};
    packmod::oto_callbacks().draw = false;
    ord_set_nesheds(1);
    ord_set_nesplt(1);
  }
  void TearDown() override {
    packmod::oto_callbacks() = packmod::OtoCallbacks{};
    packmod::oto_styles_on() = true;
    NestOrderTest::TearDown();
  }
  void order_plate(float w, float h, float margin, float dist) {
    const float x[5] = {0, w, w, 0, 0}, y[5] = {0, 0, h, h, 0};
    ord_setopl(x, y, 5);
    ord_set_offplt(margin);
    ord_set_offdrv(dist);
    ord_addplt(margin - dist, 2107);
  }
  int part(const std::vector<std::vector<RealPoint>>& c, int qty) {
    const int u = add_part(c);
    ord_set_numpa(u - 1, qty);
    ord_set_numups(u - 1, qty);
    return u;
  }
  // Every invariant of a finished run.
  void check_layout(float w, float h, float margin, float dist) {
    const int np = ord_inq_nparts();
    for (int i = 0; i < np; ++i) {
      const Poly a = placed_outline(i, 0);
      for (const RealPoint& p : a) {
        EXPECT_GE(p.x, margin - 0.02f) << "placement " << i;
        EXPECT_GE(p.y, margin - 0.02f) << "placement " << i;
        EXPECT_LE(p.x, w - margin + 0.02f) << "placement " << i;
        EXPECT_LE(p.y, h - margin + 0.02f) << "placement " << i;
      }
    }
    for (int i = 0; i < np; ++i)
      for (int j = i + 1; j < np; ++j) {
        const Poly a = placed_outline(i, 0), b = placed_outline(j, 0);
        const double g = gap(a, b);
        // Apart by the part distance, or one inside a hole of the other.
        if (g >= dist - 0.02) {
          const bool a_in_b = inside(a[0], b), b_in_a = inside(b[0], a);
          if (!a_in_b && !b_in_a) continue;
          const int host = a_in_b ? j : i, guest = a_in_b ? i : j;
          const int u = ord_inq_locin(host) - 1;
          bool in_hole = false;
          for (int k = 1; k <= ord_intpa(u); ++k) {
            const Poly hole = placed_outline(host, k);
            const Poly gp = placed_outline(guest, 0);
            if (inside(gp[0], hole) && gap(gp, hole) >= dist - 0.02) in_hole = true;
          }
          EXPECT_TRUE(in_hole) << "placement " << guest << " lies inside " << host;
        } else {
          ADD_FAILURE() << "placements " << i << " and " << j << " are " << g << " apart: " << ord_xin(i) << ","
                        << ord_yin(i) << "," << ord_get_angin(i) << "," << ord_inq_mirin(i) << " / " << ord_xin(j)
                        << "," << ord_yin(j) << "," << ord_get_angin(j) << "," << ord_inq_mirin(j);
        }
      }
    for (int u = 0; u < ord_inq_npart(); ++u) {
      int count = 0;
      for (int i = 0; i < np; ++i) count += ord_inq_locin(i) == u + 1;
      EXPECT_EQ(count + ord_numups(u), ord_numpa(u)) << "part " << u;
    }
    EXPECT_EQ(ord_get_xpltsta(), 0.0f);
    EXPECT_EQ(ord_get_xpltlim(), 0.0f);
    EXPECT_EQ(ord_get_xpltend(), 0.0f);
    EXPECT_EQ(ord_inq_ndrive(), 0);
    EXPECT_EQ(get_end_autonest(), 1);
  }
  void run(int type = 1, int mode = 0) {
    int count = 0;
    int ints[32] = {};
    float floats[32] = {};
    otomat(type, mode, &count, ints, floats);
    EXPECT_EQ(count, 0);
  }
};

}  // namespace

TEST(OtoGrid, SetUpTable) {
  struct Case {
    float w, h, cell;
    int mode;
    int cols, rows;
    float s;
  } cases[] = {
      {3000, 1500, 64, 0, 48, 24, 62.5f},
      {3100, 1500, 64, 2, 50, 24, 62.5f},
      {12000, 2000, 2, 0, 630, 105, 2000.0f / 105},
      // Long frames get more columns than rows: 640 per ten heights of length.
      {150000, 1500, 16, 0, 6400, 64, 23.4375f},
      {100000, 10, 2, 2, 10000, 1, 10},  // far wider than high: one row
  };
  for (const Case& c : cases) {
    std::u16string n = u"G";
    order_init(n.data());
    const float x[5] = {0, c.w, c.w, 0, 0}, y[5] = {0, 0, c.h, c.h, 0};
    ord_build_plate(x, y, 5);
    float s = c.cell, x0, y0, w, h, rem;
    int cols, rows;
    oto_grid_setup(&s, c.mode, &x0, &y0, &w, &h, &rem, &cols, &rows);
    EXPECT_EQ(cols, c.cols) << c.w;
    EXPECT_EQ(rows, c.rows) << c.w;
    EXPECT_NEAR(s, c.s, 1e-3) << c.w;
    order_free();
  }
}

TEST(OtoGrid, TransformsSymmetryAndOverlapTest) {
  std::u16string n = u"G";
  order_init(n.data());
  const float px[5] = {0, 640, 640, 0, 0}, py[5] = {0, 0, 400, 400, 0};
  ord_build_plate(px, py, 5);
  float s = 1, x0, y0, w, h, rem;
  int cols, rows;
  oto_grid_setup(&s, 0, &x0, &y0, &w, &h, &rem, &cols, &rows);
  // An L of 7 x 5 cells: four quarter turns and two half turns are the identity.
  const float lx[] = {7, 0, 7, 7, 2, 2, 0, 0}, ly[] = {1e20f, 0, 0, 1.5f, 1.5f, 5, 5, 0};
  const int ln = 8;
  oto_mask_size(lx, ly, ln, 1);
  const OtoMask m0 = packmod::oto_mask();
  EXPECT_EQ(m0.cols, 7);
  EXPECT_EQ(m0.rows, 5);
  oto_rasterize(lx, ly, ln, 0, 0, 0, m0.xoff, m0.yoff, m0.cols, m0.rows);
  oto_work_to_part();
  std::vector<uint32_t> before(packmod::oto_plane_work(), packmod::oto_plane_work() + 640 * 20);
  for (int k = 0; k < 4; ++k) oto_quarter_turn();
  EXPECT_EQ(packmod::oto_mask().cols, 7);
  EXPECT_NEAR(packmod::oto_mask().xoff, m0.xoff, 1e-4);
  EXPECT_NEAR(packmod::oto_mask().yoff, m0.yoff, 1e-4);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), packmod::oto_plane_work()));
  oto_half_turn();
  oto_half_turn();
  EXPECT_TRUE(std::equal(before.begin(), before.end(), packmod::oto_plane_work()));
  int rs = 0, bs = 0, sq = 0;
  oto_mask_symmetry(&rs, &bs, &sq);
  EXPECT_FALSE(rs && bs);
  // A 3 x 3 square: both symmetries and square.
  const float qx[] = {5, 0, 3, 3, 0, 0}, qy[] = {1e20f, 0, 0, 3, 3, 0};
  oto_mask_size(qx, qy, 6, 1);
  oto_rasterize(qx, qy, 6, 0, 0, 0, packmod::oto_mask().xoff, packmod::oto_mask().yoff, 3, 3);
  oto_mask_symmetry(&rs, &bs, &sq);
  EXPECT_TRUE(rs && bs && sq);

  // The word-wise overlap test against a cell-by-cell one, across word edges.
  std::mt19937 rng(7);
  oto_grid_setup(&s, 0, &x0, &y0, &w, &h, &rem, &cols, &rows);
  uint32_t* grid = packmod::oto_plane_grid();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      if (rng() % 23 == 0) grid[r * 20 + c / 32] |= 1u << (31 - c % 32);
  oto_mask_size(lx, ly, ln, 1);
  oto_rasterize(lx, ly, ln, 0, 0, 0, m0.xoff, m0.yoff, m0.cols, m0.rows);
  const uint32_t* work = packmod::oto_plane_work();
  for (int t = 0; t < 3000; ++t) {
    const int c = 1 + int(rng() % unsigned(cols - 8)), r = 1 + int(rng() % unsigned(rows - 6));
    bool free = true;
    for (int i = 1; i <= 5; ++i)
      for (int k = 1; k <= 7; ++k) {
        const bool mb = (work[(i - 1) * 20] >> (32 - k)) & 1u;
        const int gr = r + 5 - i - 1, gc = c + k - 2;
        const bool gb = (grid[gr * 20 + gc / 32] >> (31 - gc % 32)) & 1u;
        if (mb && gb) free = false;
      }
    ASSERT_EQ(oto_cell_free(c, r, 7, 5), free ? 1 : 0) << c << "," << r;
  }
  order_free();
}

// The scan's blocked rows, a whole column at a time from the column-major
// copy, against the row-wise test of each position, on a grid marked with
// many outlines (both copies kept by the marking).
TEST(OtoGrid, ColumnScanAgreesWithTheWordTest) {
  std::u16string n = u"G";
  order_init(n.data());
  const float px[5] = {0, 600, 600, 0, 0}, py[5] = {0, 0, 300, 300, 0};
  ord_build_plate(px, py, 5);
  float s = 1, x0, y0, w, h, rem;
  int cols, rows;
  oto_grid_setup(&s, 0, &x0, &y0, &w, &h, &rem, &cols, &rows);
  ASSERT_EQ(cols, 600);
  ASSERT_EQ(rows, 300);
  std::mt19937 rng(5);
  auto tri = [&](float a, float b, float c) {
    std::vector<float> x = {4, 0, a, b, 0}, y = {1e20f, 0, 0, c, 0};
    return std::make_pair(x, y);
  };
  for (int k = 0; k < 60; ++k) {
    const auto [x, y] = tri(5 + float(rng() % 40), float(rng() % 30), 5 + float(rng() % 40));
    oto_mask_size(x.data(), y.data(), 5, 1);
    const OtoMask m = packmod::oto_mask();
    oto_rasterize(x.data(), y.data(), 5, 0, 0, 0, m.xoff, m.yoff, m.cols, m.rows);
    oto_mark_grid(1 + int(rng() % 560), 1 + int(rng() % 260), m.cols, m.rows);
  }
  for (int k = 0; k < 20; ++k) {
    // An L of random size as the mask.
    const float a = 3 + float(rng() % 60), b = 3 + float(rng() % 70), t = 1 + float(rng() % 3);
    const float lx[] = {7, 0, a, a, t, t, 0, 0}, ly[] = {1e20f, 0, 0, t, t, b, b, 0};
    oto_mask_size(lx, ly, 8, 1);
    const OtoMask m = packmod::oto_mask();
    oto_rasterize(lx, ly, 8, k % 2, 0, 0, m.xoff, m.yoff, m.cols, m.rows);
    std::vector<packmod::OtoRun> runs;
    packmod::oto_mask_runs(&runs);
    std::vector<uint64_t> blocked(size_t(packmod::oto_row_words()));
    for (int c = 1; c + m.cols - 1 <= cols; c += 1 + int(rng() % 7)) {
      packmod::oto_blocked_rows(runs, c, blocked.data());
      for (int r = 1; r + m.rows - 1 <= rows; ++r) {
        const bool b = (blocked[size_t((r - 1) >> 6)] >> ((r - 1) & 63)) & 1u;
        ASSERT_EQ(b, oto_cell_free(c, r, m.cols, m.rows) == 0) << k << ": " << c << "," << r;
      }
    }
  }
  order_free();
}

TEST_F(OtoNest, RectanglesStayApartInsideTheFrameAndCountsAddUp) {
  order_plate(1000, 500, 10, 5);
  part({square_pts(0, 0, 200, 100)}, 6);
  part({square_pts(0, 0, 120, 60)}, 7);
  part({closed({{0, 0}, {150, 0}, {150, 30}, {30, 30}, {30, 120}, {0, 120}})}, 5);  // an L
  part({closed({{0, 0}, {90, 0}, {45, 80}})}, 9);  // a triangle
  run();
  check_layout(1000, 500, 10, 5);
  EXPECT_GT(ord_inq_nparts(), 15);
}

TEST_F(OtoNest, MorePartsThanThePlateHoldsLeaveTheRestWaiting) {
  order_plate(400, 300, 5, 2);
  part({square_pts(0, 0, 100, 90)}, 40);
  run();
  check_layout(400, 300, 5, 2);
  EXPECT_GT(ord_numups(0), 0);
  EXPECT_GE(ord_inq_nparts(), 6);
  // The tight part mask leaves the exact test to find the last millimetres.
  for (int i = ord_inq_nparts() - 1; i >= 0; --i) cut_linest(0, i);
  ord_set_numups(0, 40);
  run(3);
  check_layout(400, 300, 5, 2);
  EXPECT_GE(ord_inq_nparts(), 6);
}

TEST_F(OtoNest, APartThatFitsAHoleGoesIntoIt) {
  // A frame fills the plate but for its hole; the small part only fits there.
  order_plate(360, 360, 5, 2);
  part({square_pts(0, 0, 300, 300), {{60, 60}, {60, 240}, {240, 240}, {240, 60}, {60, 60}}}, 1);
  part({square_pts(0, 0, 100, 100)}, 1);
  run();
  check_layout(360, 360, 5, 2);
  ASSERT_EQ(ord_inq_nparts(), 2);
  EXPECT_EQ(ord_numups(1), 0);
  EXPECT_EQ(ord_inq_intin(1), 1);  // the small part's host is the frame
}

TEST_F(OtoNest, TurnedPartsAndGrainCodes) {
  // Long bars fit the plate only turned a quarter.
  order_plate(300, 700, 5, 2);
  part({square_pts(0, 0, 500, 40)}, 4);
  run();
  check_layout(300, 700, 5, 2);
  EXPECT_EQ(ord_numups(0), 0);
  for (int i = 0; i < ord_inq_nparts(); ++i) EXPECT_NEAR(std::fabs(ord_get_angin(i)), 1.5707964f, 1e-4);

  // Grain 3: never mirrored, never turned a quarter.
  order_free();
  new_order();
  order_plate(600, 400, 5, 2);
  const int u = part({closed({{0, 0}, {120, 0}, {120, 20}, {20, 20}, {20, 70}, {0, 70}})}, 8);
  ord_set_igrain(3);
  (void)u;
  run();
  check_layout(600, 400, 5, 2);
  for (int i = 0; i < ord_inq_nparts(); ++i) {
    EXPECT_EQ(ord_inq_mirin(i), 0);
    const float a = std::fabs(ord_get_angin(i));
    EXPECT_TRUE(a < 1e-4f || std::fabs(a - 3.1415927f) < 1e-3f) << a;
  }
}

TEST_F(OtoNest, StopEndsTheRunAndProgressIsReported) {
  order_plate(1000, 500, 5, 2);
  part({square_pts(0, 0, 50, 50)}, 60);
  int calls = 0, total = 0;
  packmod::oto_callbacks().progress = [&](int placed, int all) {
    ++calls;
    total = all;
    (void)placed;
  };
  packmod::oto_callbacks().stop = [&] { return calls >= 5; };
  run();
  EXPECT_EQ(total, 60);
  EXPECT_GE(ord_inq_nparts(), 5);
  EXPECT_LT(ord_inq_nparts(), 60);
  EXPECT_TRUE(packmod::oto_last_summary().stopped);
  check_layout(1000, 500, 5, 2);
}

TEST_F(OtoNest, RefusedRunsChangeNothing) {
  order_plate(500, 500, 5, 2);
  part({square_pts(0, 0, 50, 50)}, 3);
  part({square_pts(0, 0, 40, 40)}, 3);
  run(1, 4);  // single-part paving with two parts
  EXPECT_EQ(ord_inq_nparts(), 0);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().second, 2600);
  // A plate with placements and nothing waiting: nothing happens.
  ord_set_numups(0, 0);
  ord_set_numups(1, 0);
  place(1, 100, 100);
  messages.clear();
  run();
  EXPECT_EQ(ord_inq_nparts(), 1);
  EXPECT_TRUE(messages.empty());
}

TEST_F(OtoNest, ContinuationFillsBesideExistingPlacements) {
  order_plate(800, 400, 5, 2);
  part({square_pts(0, 0, 100, 100)}, 6);
  place(1, 10, 10);
  ord_set_numups(0, 5);
  run();
  check_layout(800, 400, 5, 2);
  EXPECT_EQ(ord_numups(0), 0);
}

TEST_F(OtoNest, TwoHeadsPlaceCopiesInPairs) {
  order_plate(1000, 600, 5, 2);
  ord_set_nesheds(2);
  ord_set_xynshead(1.0f, 300);
  ord_set_yhedlim(300);
  part({square_pts(0, 0, 80, 60)}, 7);
  run();
  // Passes for k = 5, 3, 1: three copies and their head copies; one copy
  // stays waiting.
  EXPECT_EQ(ord_inq_nparts(), 6);
  EXPECT_EQ(ord_numups(0), 1);
  for (int i = 0; i < ord_inq_nparts(); ++i)
    if (ord_yin(i) < 300) {
      bool twin = false;
      for (int j = 0; j < ord_inq_nparts(); ++j)
        twin |= std::fabs(ord_xin(j) - ord_xin(i)) < 1e-3f && std::fabs(ord_yin(j) - ord_yin(i) - 300) < 1e-3f;
      EXPECT_TRUE(twin) << i;
    }
  EXPECT_EQ(ord_inq_nesheds(), 2);
}

TEST_F(OtoNest, WithSeveralHeadsWhatIsLeftSaysWhy) {
  // Three heads 200 apart: the first head's strip is 200 high. Two squares
  // make no set of three; a 250 mm square fits the plate but not the strip;
  // a bar longer than the plate (0 or 180 only) fits nowhere.
  order_plate(1000, 600, 0, 0);
  ord_set_nesheds(3);
  ord_set_xynshead(1.0f, 200);
  ord_set_yhedlim(200);
  const int two = part({square_pts(0, 0, 50, 50)}, 2);
  const int tall = part({square_pts(0, 0, 250, 250)}, 3);
  const int bar = part({square_pts(0, 0, 1100, 100)}, 3);
  ord_spart(bar)->setUPartGrain(3);
  run();
  EXPECT_EQ(ord_inq_nparts(), 0);
  const packmod::OtoSummary& s = packmod::oto_last_summary();
  ASSERT_EQ(s.unplaced.size(), 3u);
  EXPECT_EQ(s.unplaced[0].part, two - 1);
  EXPECT_EQ(s.unplaced[0].reason, packmod::kOtoHeadSet);
  EXPECT_EQ(s.unplaced[1].part, tall - 1);
  EXPECT_EQ(s.unplaced[1].reason, packmod::kOtoHeadStrip);
  EXPECT_EQ(s.unplaced[2].part, bar - 1);
  EXPECT_EQ(s.unplaced[2].reason, packmod::kOtoTooLarge);
}

TEST_F(OtoNest, TheHeadModePlacesWhatFitsOnTheRestOfThePlate) {
  // Type 2: the rectangles' pave sets the heads (its rows); the squares
  // (fewer than a set of heads) and the tall plates (taller than a head's
  // strip, larger than the paved part) are placed singly beside it, on the
  // same plate, apart from every copy.
  order_plate(1000, 500, 10, 5);
  ord_set_pprior(part({square_pts(0, 0, 90, 40)}, 60) - 1, 1);
  const int sq = part({square_pts(0, 0, 20, 20)}, 2);
  const int tall = part({square_pts(0, 0, 60, 300)}, 2);
  ord_spart(tall)->setUPartGrain(3);
  run(2);
  check_layout(1000, 500, 10, 5);
  EXPECT_GT(ord_inq_nesheds(), 2);
  EXPECT_EQ(ord_numups(sq - 1), 0);
  EXPECT_EQ(ord_numups(tall - 1), 0);
  EXPECT_TRUE(packmod::oto_last_summary().unplaced.empty());
}

TEST_F(OtoNest, TheModuleEntryHandsTheRunsSummaryToTheBatch) {
  order_plate(500, 300, 5, 2);
  part({square_pts(0, 0, 50, 50)}, 4);
  n_autonest(0);
  int ints[32] = {};
  float floats[32] = {};
  // The four copies are paved as one column of four rows: the pave
  // proposes four heads at its row pitch (50 + distance 2 + margins).
  EXPECT_EQ(krn_get_nest_summary(ints, floats), 1);
  EXPECT_EQ(ints[0], 4);
  EXPECT_NEAR(floats[0], 52.02f, 0.02f);
  EXPECT_EQ(packmod::oto_last_summary().placed, 4);
  EXPECT_EQ(packmod::oto_last_summary().waiting, 0);
  EXPECT_EQ(ord_inq_nparts(), 4);
}

TEST_F(OtoNest, KeysDuringAFillPass) {
  struct Case {
    int key;
    int small_left;  // copies of the second part left waiting
  } cases[] = {{705, 0}, {205, 5}, {27, 5}};
  for (const Case& c : cases) {
    for (int i = ord_inq_nparts() - 1; i >= 0; --i) cut_linest(0, i);
    while (ord_inq_npart() > 0) ord_deletePart(0);
    order_plate(1000, 500, 5, 2);
    part({square_pts(0, 0, 60, 60)}, 5);
    part({square_pts(0, 0, 30, 30)}, 5);
    bool sent = false;
    packmod::oto_callbacks().progress = [&](int, int) {
      if (!sent) n_set_pending_key(c.key);
      sent = true;
    };
    run();
    // 205 and 705 let the current part go on; 205 and any other key end the
    // pass after it, 705 does not.
    EXPECT_EQ(ord_numups(0), c.key == 27 ? 4 : 0) << c.key;
    EXPECT_EQ(ord_numups(1), c.small_left) << c.key;
    check_layout(1000, 500, 5, 2);
  }
}

TEST_F(OtoNest, PartOrderPriorityFirstThenLargerFirst) {
  order_plate(1000, 500, 5, 2);
  part({square_pts(0, 0, 40, 40)}, 1);    // small
  part({square_pts(0, 0, 200, 100)}, 1);  // large
  part({square_pts(0, 0, 40, 40)}, 1);    // small, same key as the first
  run();
  ASSERT_EQ(ord_inq_nparts(), 3);
  EXPECT_EQ(ord_inq_locin(0), 2);  // the larger part first
  EXPECT_EQ(ord_inq_locin(1), 1);  // equal keys: the lower part number first
  EXPECT_EQ(ord_inq_locin(2), 3);

  for (int i = ord_inq_nparts() - 1; i >= 0; --i) cut_linest(0, i);
  for (int u = 0; u < 3; ++u) ord_set_numups(u, 1);
  ord_set_pprior(2, 1);  // a small part with priority 1 ranks before any part with priority 0
  run();
  ASSERT_EQ(ord_inq_nparts(), 3);
  EXPECT_EQ(ord_inq_locin(0), 3);
  EXPECT_EQ(ord_inq_locin(1), 2);
  check_layout(1000, 500, 5, 2);
}

namespace {

// Area of the placements' outer outlines.
double placed_area() {
  double a = 0;
  for (int i = 0; i < ord_inq_nparts(); ++i) {
    const Poly p = placed_outline(i, 0);
    double s = 0;
    for (size_t k = 0; k + 1 < p.size(); ++k) s += double(p[k].x) * p[k + 1].y - double(p[k + 1].x) * p[k].y;
    a += std::fabs(s) / 2;
  }
  return a;
}

}  // namespace

TEST_F(OtoNest, PavedRunsKeepApartAndNeverPlaceLessThanTheFill) {
  struct Case {
    std::vector<RealPoint> outline;
    int qty;
    bool paved;  // the pave beats the fill and stays
  } cases[] = {
      {square_pts(0, 0, 90, 40), 60, true},
      // turned pairs end the strip sooner than the fill's copies
      {closed({{0, 0}, {80, 0}, {40, 70}}), 80, true},                                // a triangle
      {closed({{0, 0}, {120, 0}, {120, 25}, {25, 25}, {25, 90}, {0, 90}}), 40, true},  // an L
  };
  for (const Case& c : cases) {
    double area[2] = {0, 0};
    int paved = 0;
    for (int with : {0, 1}) {
      for (int i = ord_inq_nparts() - 1; i >= 0; --i) cut_linest(0, i);
      while (ord_inq_npart() > 0) ord_deletePart(0);
      packmod::placement_index().clear();
      order_plate(1000, 500, 10, 5);
      part({c.outline}, c.qty);
      part({square_pts(0, 0, 60, 35)}, 6);
      packmod::pave::pave_enabled() = with == 1;
      run();
      packmod::pave::pave_enabled() = true;
      check_layout(1000, 500, 10, 5);
      area[with] = placed_area();
      if (with)
        for (int i = 0; i < ord_inq_nparts(); ++i) paved += ord_inq_inpave(i) != 0;
    }
    // The areas come from float outlines at other positions: equal sets of
    // parts may differ in the last digits.
    EXPECT_GE(area[1], area[0] * (1 - 1e-6)) << c.qty;
    EXPECT_EQ(paved > 0, c.paved) << c.qty;
  }
}

TEST_F(OtoNest, PavingNeverLeavesALongerStripThanTheFill) {
  // Small jobs of a part with many copies and a few others: the run with
  // paves lays the better of paving and filling, so its strip is never
  // longer than the run without paves for the same parts.
  struct Case {
    std::vector<RealPoint> many, few;
    int qty;
  } cases[] = {
      {closed({{0, 0}, {60, 0}, {60, 20}, {20, 20}, {20, 60}, {0, 60}}), square_pts(0, 0, 45, 30), 14},
      {closed({{0, 0}, {80, 0}, {40, 70}}), closed({{0, 0}, {50, 0}, {50, 50}}), 18},
      {closed({{0, 0}, {70, 0}, {70, 30}, {45, 30}, {45, 55}, {25, 55}, {25, 30}, {0, 30}}),
       square_pts(0, 0, 30, 70), 16},
      {closed({{0, 0}, {90, 10}, {80, 45}, {10, 40}}), closed({{0, 0}, {40, 0}, {20, 60}}), 12},
  };
  for (const Case& c : cases) {
    float end[2] = {0, 0};
    double area[2] = {0, 0};
    for (int with : {0, 1}) {
      for (int i = ord_inq_nparts() - 1; i >= 0; --i) cut_linest(0, i);
      while (ord_inq_npart() > 0) ord_deletePart(0);
      packmod::placement_index().clear();
      order_plate(2000, 300, 5, 2);
      part({c.many}, c.qty);
      part({c.few}, 3);
      packmod::pave::pave_enabled() = with == 1;
      run();
      packmod::pave::pave_enabled() = true;
      check_layout(2000, 300, 5, 2);
      area[with] = placed_area();
      for (int i = 0; i < ord_inq_nparts(); ++i) {
        float a = 0, b = 0, x1 = 0, d = 0;
        ord_getpin_lim(i, 0, &a, &b, &x1, &d);
        end[with] = std::max(end[with], x1);
      }
    }
    EXPECT_NEAR(area[1], area[0], area[0] * 1e-6) << c.qty;
    EXPECT_LE(end[1], end[0] + 0.01f) << c.qty;
  }
}

TEST_F(OtoNest, RoundPartsArePavedAsStaggeredCircles) {
  // A 48-gon of radius 50 on the 990 x 490 frame, distance 5 (drive grown by
  // 5.01): pitch 105.035, centres within 879.91 x 379.91. Square grid 9 x 4
  // = 36; staggered rows 9 + 8 + 9 + 8 + 9 = 43; staggered columns 40.
  std::vector<RealPoint> c;
  for (int k = 0; k <= 48; ++k) {
    const double a = (k % 48) * 2 * M_PI / 48;
    c.push_back({float(50 * std::cos(a)), float(50 * std::sin(a))});
  }
  order_plate(1000, 500, 10, 5);
  part({c}, 60);
  run();
  check_layout(1000, 500, 10, 5);
  int paved = 0;
  for (int i = 0; i < ord_inq_nparts(); ++i) paved += ord_inq_inpave(i) != 0;
  EXPECT_EQ(paved, 43);
  EXPECT_EQ(ord_numups(0), 60 - ord_inq_nparts());
}

TEST_F(OtoNest, AFillBetweenTwoPavesKeepsApartAndBooksEveryCopy) {
  // A paved part (priority 2) leaves room above its pave; a small part of
  // priority 1 is filled in the same strip and may take that room before
  // the last part (priority 0) is paved into what is left of it.
  order_plate(1000, 500, 10, 5);
  part({square_pts(0, 0, 90, 130)}, 8);
  part({square_pts(0, 0, 25, 25)}, 3);
  part({square_pts(0, 0, 40, 30)}, 40);
  ord_set_pprior(0, 2);
  ord_set_pprior(1, 1);
  run();
  check_layout(1000, 500, 10, 5);
  for (int u = 0; u < 3; ++u) {
    int count = 0;
    for (int i = 0; i < ord_inq_nparts(); ++i) count += ord_inq_locin(i) == u + 1;
    EXPECT_EQ(count + ord_numups(u), ord_numpa(u)) << u;
  }
}

TEST_F(OtoNest, TwoHeadsPaveCopiesInTwins) {
  // Every paved copy in the lower head band has its twin 300 above; the
  // copies keep apart and every copy is booked once per head. (An
  // equilateral triangle: its corners turn by 120 degrees and keep their
  // mitres when grown, and its pave places more than the first fill style;
  // the other styles, which may fill it shorter, are left out here.)
  packmod::oto_styles_on() = false;
  order_plate(1000, 600, 5, 2);
  ord_set_nesheds(2);
  ord_set_xynshead(1.0f, 300);
  ord_set_yhedlim(300);
  part({closed({{0, 0}, {80, 0}, {40, 69.2820323f}})}, 40);
  run();
  check_layout(1000, 600, 5, 2);
  int paved = 0;
  for (int i = 0; i < ord_inq_nparts(); ++i) {
    if (ord_inq_inpave(i) != 0) ++paved;
    if (ord_yin(i) >= 300 || ord_inq_inpave(i) == 0) continue;
    bool twin = false;
    for (int j = 0; j < ord_inq_nparts(); ++j)
      twin |= std::fabs(ord_xin(j) - ord_xin(i)) < 1e-3f && std::fabs(ord_yin(j) - ord_yin(i) - 300) < 1e-3f;
    EXPECT_TRUE(twin) << i;
  }
  EXPECT_GT(paved, 0);
  EXPECT_EQ(paved % 2, 0);
}

TEST_F(OtoNest, RectanglesArePavedAsSingleCopies) {
  // A rectangle fills its box: every paved copy has one pose (no half-turned
  // partner), and the pave beats the fill's strip.
  order_plate(1000, 500, 10, 5);
  part({square_pts(0, 0, 90, 40)}, 60);
  run();
  check_layout(1000, 500, 10, 5);
  int paved = 0;
  for (int i = 0; i < ord_inq_nparts(); ++i) {
    if (ord_inq_inpave(i) == 0) continue;
    ++paved;
    EXPECT_NEAR(ord_get_angin(i), ord_get_angin(0), 1e-6);
    EXPECT_EQ(ord_inq_mirin(i), ord_inq_mirin(0));
  }
  EXPECT_EQ(paved, 60);
}

TEST_F(OtoNest, ShortPavesAreLeftToTheFillWhenAsked) {
  // 60 x 60 squares, frame 490 high: seven rows. Six copies make one short
  // column, twelve more than one whole column.
  order_plate(1000, 500, 10, 5);
  part({square_pts(0, 0, 60, 60)}, 6);
  part({square_pts(0, 0, 60, 60)}, 12);
  const struct {
    int u, min_cols, laid;
  } cases[] = {{0, 2, 0}, {0, 0, 6}, {1, 2, 12}};
  for (const auto& c : cases) {
    for (int i = ord_inq_nparts() - 1; i >= 0; --i) cut_linest(0, i);
    ord_set_numups(0, 6);
    ord_set_numups(1, 12);
    packmod::placement_index().clear();
    oto_pave_reset();
    packmod::oto_pave_min_columns() = c.min_cols;
    float E = 0, pitch = 0;
    int rows = 0, key = 0;
    const int res = oto_pave_part(c.u, 1, 0, &E, &rows, &pitch, &key);
    packmod::oto_pave_min_columns() = 0;
    EXPECT_EQ(res, c.laid > 0 ? 0 : 1) << c.u << " " << c.min_cols;
    EXPECT_EQ(ord_inq_nparts(), c.laid) << c.u << " " << c.min_cols;
    set_end_autonest(1);  // as a finished run leaves it
    check_layout(1000, 500, 10, 5);
  }
}

TEST_F(OtoNest, HeadModeTakesThePavesRowsAsHeadsAndFillsWithSmallerParts) {
  // Type 2 with one head: the rows of the last pave become the order's heads
  // at its row pitch, and the squares filled beside it get a copy in every
  // head row. With a second paved part the first strip is filled again with
  // one head before that part is paved; no copy ever overlaps another.
  for (const bool second : {false, true}) {
    SCOPED_TRACE(second);
    TearDown();
    SetUp();
    order_plate(1000, 500, 10, 5);
    part({square_pts(0, 0, 90, 40)}, 60);
    if (second) {
      // Paved second (lower priority) although larger: the fills between
      // the paves leave it alone.
      ord_set_pprior(0, 1);
      part({square_pts(0, 0, 100, 45)}, 30);
    }
    // With two paves of other row pitches, the squares left to the last
    // fill would get head copies on earlier copies: those are refused.
    const int sq = part({square_pts(0, 0, 20, 20)}, second ? 20 : 10);
    run(2);
    check_layout(1000, 500, 10, 5);
    const packmod::OtoSummary& s = packmod::oto_last_summary();
    ASSERT_GE(s.pairs, 1);
    const int heads = ord_inq_nesheds();
    EXPECT_EQ(heads, s.heads[s.pairs - 1]);
    EXPECT_GT(heads, 1);
    float hx = 0, hy = 0;
    ord_inq_xynshead(&hx, &hy);
    EXPECT_EQ(hx, 1.0f);
    EXPECT_NEAR(hy, s.dist[s.pairs - 1], 0.01f);
    if (!second) {
      // Every square but those of the top row has its head copy one pitch up.
      int squares = 0, twins = 0;
      for (int i = 0; i < ord_inq_nparts(); ++i) {
        if (ord_inq_locin(i) != sq) continue;
        ++squares;
        for (int j = 0; j < ord_inq_nparts(); ++j)
          if (ord_inq_locin(j) == sq && std::fabs(ord_xin(j) - ord_xin(i)) < 1e-3f &&
              std::fabs(ord_yin(j) - ord_yin(i) - hy) < 1e-2f) {
            ++twins;
            break;
          }
      }
      EXPECT_EQ(squares, 10);
      EXPECT_EQ(twins, squares - squares / heads);
    }
  }
}


TEST_F(OtoNest, PartsFromSmallToAsLargeAsThePlateArePlaced) {
  // A part that fits the usable plate with its distance is placed, also
  // when it leaves less than a raster cell to the plate's edge.
  struct Case {
    float pw, ph, W, H, margin, dist;
    bool turned;  // fits only a quarter turned
  } cases[] = {
      {100, 100, 3000, 1500, 0, 0, false},     {500, 300, 3000, 1500, 0, 0, false},
      {1000, 500, 3000, 1500, 0, 0, false},    {2000, 1000, 3000, 1500, 0, 0, false},
      {2900, 1400, 3000, 1500, 0, 0, false},   {2998, 1498, 3000, 1500, 0, 0, false},
      {2978, 1478, 3000, 1500, 10, 5, false},  {5950, 1900, 5970, 1970, 0, 0, false},
      {3000, 1000, 3010, 1010, 0, 0, false},   {1000, 500, 1005, 505, 0, 0, false},
      {1400, 2900, 3000, 1500, 0, 2, true},
  };
  const int lead = cut_inq_cutinout_type(1, 0, 2108);
  for (const Case& c : cases) {
    order_free();
    new_order();
    // No lead on outer contours: a box-like part keeps its own distance
    // (a lead would widen it by the lead's allowance).
    cut_set_cutinout_type(1, 0, 9, 2108);
    order_plate(c.W, c.H, c.margin, c.dist);
    part({square_pts(0, 0, c.pw, c.ph)}, 1);
    run();
    ASSERT_EQ(ord_inq_nparts(), 1) << c.pw << " x " << c.ph << " on " << c.W << " x " << c.H;
    EXPECT_TRUE(packmod::oto_last_summary().unplaced.empty());
    if (c.turned) EXPECT_NEAR(std::fabs(ord_get_angin(0)), 1.5707964f, 1e-3f) << c.pw;
    check_layout(c.W, c.H, c.margin, c.dist);
  }
  cut_set_cutinout_type(1, 0, lead, 2108);
}

TEST_F(OtoNest, LongPlatesKeepEveryCopyApart) {
  // Plates 32.5 and 100 times as long as high, with and without paves:
  // every copy placed, none overlapping (checked independently).
  const bool paving = packmod::pave::pave_enabled();
  for (float W : {48750.0f, 150000.0f})
    for (bool pave : {false, true}) {
      order_free();
      new_order();
      packmod::pave::pave_enabled() = pave;
      order_plate(W, 1500, 5, 2);
      part({closed({{0, 0}, {75, 0}, {0, 75}})}, 240);
      part({square_pts(0, 0, 400, 300)}, 12);
      part({closed({{0, 0}, {300, 0}, {300, 40}, {40, 40}, {40, 200}, {0, 200}})}, 30);
      run();
      EXPECT_EQ(ord_inq_nparts(), 282) << W << (pave ? " paved" : "");
      EXPECT_EQ(count_overlaps(), 0) << W << (pave ? " paved" : "");
      check_layout(W, 1500, 5, 2);
    }
  packmod::pave::pave_enabled() = paving;
}

TEST_F(OtoNest, ALongPlateHoldsTheCopiesItsGridWouldHold) {
  // A thousand flanges (120 mm, 50 mm bore) on a plate 8 times as long as
  // high: a square grid of them would leave a seventh of it free. Filled
  // without paves, every copy stays on this plate, and none overlaps.
  const bool paving = packmod::pave::pave_enabled();
  packmod::pave::pave_enabled() = false;
  order_plate(12426, 1500, 0, 0);
  Poly outer, bore;
  for (int k = 0; k <= 48; ++k) {
    const double a = (k % 48) * 2 * M_PI / 48;
    outer.push_back({float(60 + 60 * std::cos(a)), float(60 + 60 * std::sin(a))});
    bore.push_back({float(60 + 25 * std::cos(-a)), float(60 + 25 * std::sin(-a))});
  }
  const int u = part({outer, bore}, 1000);
  run();
  packmod::pave::pave_enabled() = paving;
  EXPECT_EQ(ord_numups(u - 1), 0);
  EXPECT_TRUE(packmod::oto_last_summary().unplaced.empty());
  EXPECT_EQ(count_overlaps(), 0);
}

TEST_F(OtoNest, EveryCopyLeftWaitingIsListedWithItsReason) {
  order_plate(400, 300, 5, 2);
  const int big = part({square_pts(0, 0, 500, 100)}, 2);  // longer than the plate, 0 or 180 only
  ord_spart(big)->setUPartGrain(3);
  const int box = part({square_pts(0, 0, 100, 90)}, 40);
  run();
  check_layout(400, 300, 5, 2);
  const packmod::OtoSummary& s = packmod::oto_last_summary();
  ASSERT_EQ(s.unplaced.size(), 2u);
  EXPECT_EQ(s.unplaced[0].part, big - 1);
  EXPECT_EQ(s.unplaced[0].count, 2);
  EXPECT_EQ(s.unplaced[0].reason, packmod::kOtoTooLarge);
  EXPECT_EQ(s.unplaced[1].part, box - 1);
  EXPECT_EQ(s.unplaced[1].count, ord_numups(box - 1));
  EXPECT_EQ(s.unplaced[1].count + ord_inq_nparts(), 40);
  EXPECT_EQ(s.unplaced[1].reason, packmod::kOtoNoRoom);
  EXPECT_EQ(s.waiting, 42 - ord_inq_nparts());

  // A stopped run says so for what it left.
  order_free();
  new_order();
  order_plate(1000, 500, 5, 2);
  part({square_pts(0, 0, 50, 50)}, 60);
  int calls = 0;
  packmod::oto_callbacks().progress = [&](int, int) { ++calls; };
  packmod::oto_callbacks().stop = [&] { return calls >= 3; };
  run();
  ASSERT_EQ(packmod::oto_last_summary().unplaced.size(), 1u);
  EXPECT_EQ(packmod::oto_last_summary().unplaced[0].reason, packmod::kOtoStopped);
  EXPECT_EQ(packmod::oto_last_summary().unplaced[0].count, 60 - ord_inq_nparts());
}

TEST_F(OtoNest, HalfAndQuarterTurnsAreTriedWithoutMirrors) {
  // Grain 5 allows quarter turns, never mirrors. Two right triangles fit the
  // plate only as a square: the second turned half a turn. The coarse masks
  // of a triangle look symmetric, which must not drop the turn.
  order_plate(150, 110, 0, 0);
  const int u = part({closed({{0, 0}, {100, 0}, {0, 100}})}, 2);
  ord_spart(u)->setUPartGrain(5);
  run();
  check_layout(150, 110, 0, 0);
  ASSERT_EQ(ord_inq_nparts(), 2);
  EXPECT_EQ(count_overlaps(), 0);
  int turned = 0;
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(ord_inq_mirin(i), 0);
    turned += std::fabs(ord_get_angin(i)) > 1e-3f;
  }
  EXPECT_EQ(turned, 1);
}

TEST_F(OtoNest, TheRestPaveFillsTheFreeRectangleItIsGiven) {
  // Rectangles and, with grain 3 (0 or 180 degrees), triangles that pave as
  // half-turned pairs: every copy laid lies inside the rectangle, is booked
  // and marked as a copy of the pave, and none overlaps another.
  for (int kind = 0; kind < 2; ++kind) {
    order_free();
    new_order();
    oto_pave_reset();
    order_plate(1000, 500, 5, 2);
    const int u = kind == 0 ? part({square_pts(0, 0, 100, 40)}, 30) : part({closed({{0, 0}, {100, 0}, {0, 100}})}, 20);
    if (kind == 1) ord_spart(u)->setUPartGrain(3);
    const float x0 = 20, y0 = 250, x1 = 470, y1 = 480;
    int key = 0;
    const int laid = oto_pave_pocket(u - 1, x0, y0, x1, y1, &key);
    ASSERT_GT(laid, kind == 0 ? 15 : 8) << kind;
    EXPECT_EQ(ord_inq_nparts(), laid);
    EXPECT_EQ(ord_numups(u - 1) + laid, kind == 0 ? 30 : 20);
    EXPECT_EQ(count_overlaps(), 0);
    int turned = 0;
    for (int i = 0; i < laid; ++i) {
      EXPECT_EQ(ord_inq_inpave(i), ord_inq_npaves() * 100 + 1);
      for (const RealPoint& p : placed_outline(i, 0)) {
        EXPECT_GE(p.x, x0);
        EXPECT_LE(p.x, x1);
        EXPECT_GE(p.y, y0);
        EXPECT_LE(p.y, y1);
      }
      const float a = std::fabs(ord_get_angin(i));
      if (kind == 1) EXPECT_TRUE(a < 1e-3f || std::fabs(a - 3.1415927f) < 1e-3f) << a;
      turned += a > 1e-3f;
    }
    if (kind == 1) EXPECT_GT(turned, 0);  // the half-turned partners
    set_end_autonest(1);  // no run: the flag stays as a run leaves it
    check_layout(1000, 500, 5, 2);
  }
}

// Small jobs try other fill orders and choices besides the first and keep
// the run that places the most in the shortest length: never longer than
// the first style alone, every copy apart, the same layout every time;
// larger jobs nest with the first style only.
TEST_F(OtoNest, SmallJobsKeepTheShortestOfTheFillStyles) {
  struct Pose {
    int u, m;
    float x, y, a;
    bool operator==(const Pose& o) const {
      return u == o.u && m == o.m && x == o.x && y == o.y && a == o.a;
    }
  };
  auto layout = [] {
    std::vector<Pose> v;
    for (int i = 0; i < ord_inq_nparts(); ++i)
      v.push_back({ord_inq_locin(i), ord_inq_mirin(i), ord_xin(i), ord_yin(i), ord_get_angin(i)});
    return v;
  };
  auto used_end = [] {
    float e = 0;
    for (int i = 0; i < ord_inq_nparts(); ++i)
      for (const RealPoint& p : placed_outline(i, 0)) e = std::max(e, p.x);
    return e;
  };
  auto again = [](int scale) {
    for (int i = ord_inq_nparts() - 1; i >= 0; --i) cut_linest(0, i);
    for (int u = 0; u < ord_inq_npart(); ++u) ord_set_numups(u, ord_numpa(u) * scale);
    for (int u = 0; u < ord_inq_npart(); ++u) ord_set_numpa(u, ord_numups(u));
  };
  // Seven parts of three copies each: too few to pave, all go to the fill.
  order_plate(3000, 500, 0, 1);
  part({closed({{0, 0}, {150, 0}, {150, 30}, {30, 30}, {30, 120}, {0, 120}})}, 3);
  part({closed({{0, 0}, {90, 0}, {45, 80}})}, 3);
  part({square_pts(0, 0, 120, 60)}, 3);
  part({closed({{0, 0}, {140, 0}, {140, 25}, {85, 25}, {85, 110}, {55, 110}, {55, 25}, {0, 25}})}, 3);
  part({closed({{0, 0}, {160, 0}, {120, 70}, {40, 70}})}, 3);
  part({square_pts(0, 0, 40, 180)}, 3);
  part({closed({{0, 0}, {100, 0}, {100, 100}})}, 3);
  packmod::oto_styles_on() = false;
  run();
  check_layout(3000, 500, 0, 1);
  const float first = used_end();
  const std::vector<Pose> plain = layout();
  ASSERT_EQ(int(plain.size()), 21);

  packmod::oto_styles_on() = true;
  again(1);
  run();
  check_layout(3000, 500, 0, 1);
  ASSERT_EQ(ord_inq_nparts(), 21);
  EXPECT_LE(used_end(), first + 0.01f);
  EXPECT_LT(used_end(), first - 1.0f) << "another style packs this job shorter";
  const std::vector<Pose> styled = layout();
  again(1);
  run();
  EXPECT_TRUE(layout() == styled) << "the same job nests the same way";

  // 42 copies: the first style only.
  again(2);
  run();
  check_layout(3000, 500, 0, 1);
  const std::vector<Pose> big = layout();
  again(1);
  packmod::oto_styles_on() = false;
  run();
  packmod::oto_styles_on() = true;
  EXPECT_TRUE(layout() == big);
}

// A part a trial cut found too close keeps the distance the cut asked for
// (plus half a millimetre); the others keep the order's part distance. The
// bell rings at the end of an interactive run, not in an unattended batch run,
// and the core knows the run is over.
TEST_F(OtoNest, TrialCutDistancesAndTheEndOfTheRun) {
  order_plate(1000, 500, 10, 2);
  part({square_pts(0, 0, 100, 100)}, 12);
  part({square_pts(0, 0, 60, 60)}, 12);
  const int parts[] = {1, 0, 2};
  const float dist[] = {20, 50, 1};  // part 0 names nothing; part 2's is below the order's
  n_set_oto_fails(3, parts, dist);
  const int bells = vxtest::host().bells;
  run();
  n_set_oto_fails(0, nullptr, nullptr);
  EXPECT_EQ(vxtest::host().bells, bells + 1);
  EXPECT_EQ(get_otonest(), 0);
  check_layout(1000, 500, 10, 2);
  const int np = ord_inq_nparts();
  ASSERT_GT(np, 12);
  double tight_big = 1e30, tight_small = 1e30;
  for (int i = 0; i < np; ++i)
    for (int j = i + 1; j < np; ++j) {
      if (ord_inq_locin(i) != ord_inq_locin(j)) continue;
      const double g = gap(placed_outline(i, 0), placed_outline(j, 0));
      (ord_inq_locin(i) == 1 ? tight_big : tight_small) = std::min(ord_inq_locin(i) == 1 ? tight_big : tight_small, g);
    }
  EXPECT_GE(tight_big, 20.5 - 0.05) << "copies of the part the trial cut named";
  EXPECT_LT(tight_small, 20) << "the other part keeps the order's distance";

  // The same run in an unattended batch: no bell.
  for (int i = ord_inq_nparts() - 1; i >= 0; --i) cut_linest(0, i);
  ord_set_numups(0, 12);
  ord_set_numups(1, 12);
  krn_set_auto_run(1);
  run();
  krn_set_auto_run(0);
  EXPECT_EQ(vxtest::host().bells, bells + 1);
}
