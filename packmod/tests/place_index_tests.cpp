// The placement index kept between placement checks: after placements are
// moved, turned, added and deleted between calls, every query and every
// placement check answers as with an index built afresh; under a hold the
// driven placement, touched placements and count or change-counter changes
// are still followed.
#include <algorithm>
#include <cmath>
#include <random>

#include "nest_test_util.h"
#include "order.h"
#include "ordflat.h"

using nesttest::square_pts;

namespace {

std::vector<RealPoint> random_poly(std::mt19937& rng, float r) {
  std::uniform_real_distribution<float> U(0, 1);
  const int n = 3 + int(U(rng) * 7);
  std::vector<float> ang(static_cast<size_t>(n), 0.0f);
  for (float& a : ang) a = U(rng) * 6.2831853f;
  std::sort(ang.begin(), ang.end());
  std::vector<RealPoint> pts;
  for (float a : ang) {
    const float s = 0.5f + 0.5f * U(rng);
    pts.push_back({s * r * std::cos(a), s * r * std::sin(a)});
  }
  pts.push_back(pts.front());
  return pts;
}

class PlaceIndex : public nesttest::NestOrderTest {
 protected:
  // Placements found by the kept index and by a fresh one for the same box.
  void expect_same_query(float x0, float y0, float x1, float y1, int iter) {
    std::vector<int> kept, fresh;
    packmod::PlacementIndex& idx = packmod::placement_index();
    idx.refresh();
    idx.query(x0, y0, x1, y1, &kept);
    packmod::PlacementIndex other;
    other.refresh();
    other.query(x0, y0, x1, y1, &fresh);
    std::sort(kept.begin(), kept.end());
    std::sort(fresh.begin(), fresh.end());
    ASSERT_EQ(kept, fresh) << iter;
  }
  struct Answer {
    int out1, out2, intin;
    float x, y, a;
    bool operator==(const Answer&) const = default;
  };
  Answer check_once(int n, int mode, float dx, float dy) {
    Answer r{};
    n_place_check(0, mode, 0, dx, dy, 0, &r.out1, &r.out2);
    r.intin = ord_inq_intin(n - 1);
    r.x = ord_xin(n - 1);
    r.y = ord_yin(n - 1);
    r.a = ord_get_angin(n - 1);
    return r;
  }
  // Checks placement n with the kept index, then again from the same pose
  // with an index built afresh; both answers must agree.
  void expect_same_check(int n, int mode, float dx, float dy, int iter, Answer* out) {
    const float x = ord_xin(n - 1), y = ord_yin(n - 1), a = ord_get_angin(n - 1);
    const int intin = ord_inq_intin(n - 1);
    const Answer kept = check_once(n, mode, dx, dy);
    ord_set_xin(n - 1, x, y);
    ord_set_angin(n - 1, a);
    ord_set_intin(n - 1, intin);
    packmod::placement_index().clear();
    const Answer fresh = check_once(n, mode, dx, dy);
    ASSERT_EQ(kept.out1, fresh.out1) << iter;
    ASSERT_EQ(kept.out2, fresh.out2) << iter;
    ASSERT_EQ(kept, fresh) << iter;
    *out = fresh;
  }
};

TEST_F(PlaceIndex, EditsBetweenChecksAnswerAsAFreshIndex) {
  std::mt19937 rng(1803);
  std::uniform_real_distribution<float> U(0, 1);
  std::vector<int> parts;
  for (int k = 0; k < 12; ++k) parts.push_back(add_part({random_poly(rng, 6 + 10 * U(rng))}));
  for (int k = 0; k < 60; ++k)
    place(parts[size_t(k) % parts.size()], 30 + 45 * float(k % 10), 30 + 45 * float(k / 10), U(rng) * 3);
  int refused = 0, kept = 0;
  for (int iter = 0; iter < 300; ++iter) {
    // A few edits: move (sometimes far, out of the grid's extent), turn, add,
    // delete.
    const int edits = 1 + int(U(rng) * 4);
    for (int e = 0; e < edits; ++e) {
      const int np = ord_inq_nparts();
      const int i = np > 0 ? int(U(rng) * float(np)) % np : 0;
      const float r = U(rng);
      if (np > 0 && r < 0.35f) {
        const float far = U(rng) < 0.1f ? 3000.0f : 0.0f;
        ord_set_xin(i, ord_xin(i) + 40 * (U(rng) - 0.5f) + far, ord_yin(i) + 40 * (U(rng) - 0.5f));
      } else if (np > 0 && r < 0.5f) {
        ord_set_angin(i, ord_get_angin(i) + U(rng) * 2);
      } else if (r < 0.75f || np < 20) {
        place(parts[size_t(U(rng) * float(parts.size())) % parts.size()], 20 + 460 * U(rng), 20 + 300 * U(rng),
              U(rng) * 3);
      } else {
        cut_linest(0, i);
      }
    }
    const float qx = 500 * U(rng), qy = 320 * U(rng), qw = 5 + 80 * U(rng);
    ASSERT_NO_FATAL_FAILURE(expect_same_query(qx, qy, qx + qw, qy + qw, iter));
    // Drive an existing placement or a new one.
    int n = 0;
    std::vector<RealPoint> outline;
    if (U(rng) < 0.5f) {
      outline = random_poly(rng, 3 + 6 * U(rng));
      n = place(add_part({outline}), 20 + 460 * U(rng), 20 + 300 * U(rng), U(rng) * 3);
    } else {
      n = 1 + int(U(rng) * float(ord_inq_nparts())) % ord_inq_nparts();
      RealPoint* p = nullptr;
      const int u = ord_inq_locin(n - 1);
      int cnt = 0;
      cnt = ord_get_UPart_icr(u - 1, 0, &p, &cnt);
      outline.assign(p, p + (p ? cnt : 0));
      utl_free(p);
    }
    drive(n, outline);
    const float dir = U(rng) * 6.2831853f;
    Answer got{};
    ASSERT_NO_FATAL_FAILURE(expect_same_check(n, 1 + iter % 3, std::cos(dir), std::sin(dir), iter, &got));
    (got.out1 == 1 && got.out2 == 0) ? ++kept : ++refused;
    ord_set_ndrive(0);
  }
  // Both outcomes were met often enough to mean something.
  EXPECT_GT(kept, 20);
  EXPECT_GT(refused, 20);
}

// The index follows the order's edit log: copies taken off the end and
// others added in their place between two uses, placements changed through
// their own setters, parts replaced, a list changed in its middle, and more
// edits than the log keeps.
TEST_F(PlaceIndex, FollowsTheEditLog) {
  const int sq = add_part({square_pts(0, 0, 10, 10)});
  const int big = add_part({square_pts(0, 0, 25, 25)});
  for (int k = 0; k < 40; ++k) place(sq, 20 + 30 * float(k % 8), 20 + 30 * float(k / 8));
  std::mt19937 rng(4242);
  std::uniform_real_distribution<float> U(0, 1);
  VexoOrder* o = getCurOrder();
  for (int iter = 0; iter < 400; ++iter) {
    const int np = ord_inq_nparts();
    const float nx = 10 + 260 * U(rng), ny = 10 + 180 * U(rng);
    switch (iter % 8) {
      case 0:  // the last one taken off and another added, no use between
        cut_linest(0, np - 1);
        place(U(rng) < 0.5f ? sq : big, nx, ny);
        break;
      case 1:  // two taken off the end, one added
        cut_linest(0, np - 1);
        cut_linest(0, np - 2);
        place(sq, nx, ny);
        break;
      case 2:  // moved through the placement's own setter
        o->getNPart(int(U(rng) * float(np)) % np)->setIn(nx, ny);
        break;
      case 3:  // its part replaced by a larger one
        o->getNPart(int(U(rng) * float(np)) % np)->setLocin(U(rng) < 0.5f ? sq : big);
        break;
      case 4:  // taken out of the middle
        if (np > 10) cut_linest(0, np / 2);
        break;
      case 5:  // moved to the end
        cut_linest(1, int(U(rng) * float(np)) % np);
        break;
      case 6:  // many edits at once: more than the log keeps
        if (iter % 48 == 6)
          for (int k = 0; k < 70000; ++k) o->getNPart(k % np)->setAngin(float(k % 7) * 0.1f);
        else
          ord_set_angin(int(U(rng) * float(np)) % np, U(rng) * 3);
        break;
      default:
        place(sq, nx, ny);
    }
    for (int q = 0; q < 3; ++q) {
      const float qx = 280 * U(rng), qy = 200 * U(rng), qw = 5 + 60 * U(rng);
      ASSERT_NO_FATAL_FAILURE(expect_same_query(qx, qy, qx + qw, qy + qw, iter));
    }
  }
}

TEST_F(PlaceIndex, HoldFollowsTheDrivenTouchedAndCountedChanges) {
  const int sq = add_part({square_pts(0, 0, 10, 10)});
  for (int k = 0; k < 30; ++k) place(sq, 20 + 30 * float(k % 6), 20 + 30 * float(k / 6));
  std::mt19937 rng(77);
  std::uniform_real_distribution<float> U(0, 1);
  packmod::PlacementIndexHold hold;
  for (int iter = 0; iter < 200; ++iter) {
    const int np = ord_inq_nparts();
    const int i = int(U(rng) * float(np)) % np;
    const float nx = 10 + 180 * U(rng), ny = 10 + 150 * U(rng);
    switch (iter % 5) {
      case 0:  // the driven placement moves, before and after the refresh
        ord_set_ndrive(i + 1);
        ord_set_xin(i, nx, ny);
        break;
      case 1:  // a placement that was driven at the last refresh moves
        ord_set_ndrive(i + 1);
        packmod::placement_index().refresh();
        ord_set_ndrive(0);
        ord_set_xin(i, nx, ny);
        break;
      case 2:  // another placement moves and is named
        ord_set_xin(i, nx, ny);
        packmod::placement_index_touch(i);
        break;
      case 3:  // another placement moves and the order counts a change
        ord_set_xin(i, nx, ny);
        set_order_changed(1);
        break;
      default:  // a placement is added or deleted
        if (U(rng) < 0.5f || np < 10)
          place(sq, nx, ny);
        else
          cut_linest(0, i);
    }
    for (int q = 0; q < 4; ++q) {
      const float qx = 200 * U(rng), qy = 170 * U(rng), qw = 5 + 40 * U(rng);
      ASSERT_NO_FATAL_FAILURE(expect_same_query(qx, qy, qx + qw, qy + qw, iter));
    }
    ord_set_ndrive(0);
  }
}

}  // namespace
