// A property over random drawings of lines and arcs: with every chain
// traced (each branch accepted as offered), the path is sound: each element
// meets the one before within 0.01, every item it names is live, and no
// item is cut twice.
#include <random>
#include <set>

#include "gec_fixture.h"
#include "krngeo.h"

using namespace gectest;

namespace {

using Property = GecTest;

// Chains of lines and arcs from random starts in a 60 x 60 field; they cross
// each other here and there, and some end where another passes.
}  // namespace
void random_drawing(std::mt19937& rng, int chains) {
  std::uniform_real_distribution<float> u(0, 1);
  for (int c = 0; c < chains; ++c) {
    float px = 60 * u(rng), py = 60 * u(rng);
    float heading = float(2 * M_PI) * u(rng);
    const int n = 2 + int(6 * u(rng));
    for (int k = 0; k < n; ++k) {
      heading += float(M_PI / 2) * (u(rng) - 0.5f);
      if (u(rng) < 0.6f) {
        const float len = 2 + 8 * u(rng);
        const float qx = px + len * std::cos(heading), qy = py + len * std::sin(heading);
        if (line(px, py, qx, qy) >= 0) px = qx, py = qy;
      } else {
        const int dir = u(rng) < 0.5f ? 1 : -1;
        const float r = 2 + 6 * u(rng);
        // The centre lies square to the heading, on the turning side.
        const float cx = px - dir * r * std::sin(heading), cy = py + dir * r * std::cos(heading);
        const float sweep = float(M_PI / 6 + M_PI / 2 * u(rng)) * dir;
        const float a0 = std::atan2(py - cy, px - cx);
        const float qx = cx + r * std::cos(a0 + sweep), qy = cy + r * std::sin(a0 + sweep);
        if (arc(r, dir, cx, cy, px, py, qx, qy) >= 0) {
          px = qx, py = qy;
          heading += sweep;
        }
      }
    }
  }
  if (u(rng) < 0.5f) circle(3 + 3 * u(rng), 60 * u(rng), 60 * u(rng));
}

namespace {

// A point on curve i: 0.05 from its start (which makes the contour start at
// that end), else 0.05 from its end, else half way (where it is broken).
bool pick_point(int i, int attempt, float& x, float& y) {
  const int kind = n_inq_intgm(i);
  if (kind < GK_LINE || kind > GK_STRING || n_inq_kodgm(i) <= 0) return false;
  const double len = n_curlen(i, kind);
  const float d = len > 0 ? float(0.05 / len) : 0.f;
  const float t = attempt == 0 ? d : attempt == 1 ? 1 - d : 0.5f;
  n_curuxy(i, kind, t, &x, &y);
  return true;
}

}  // namespace
// Traces every free curve, accepting each branch as it is offered. A pick
// that lands on another item (where several meet) is tried elsewhere on
// the curve.
void trace_everything() {
  std::set<std::pair<int, int>> tried;
  for (int round = 0; round < 600; ++round) {
    int pick = -1, attempt = 0;
    float x = 0, y = 0;
    for (int i = 0; i < npgeo() && pick < 0; ++i) {
      if (!gec_item_is_free(i)) continue;
      for (attempt = 0; attempt < 3; ++attempt)
        if (!tried.count({i, attempt}) && pick_point(i, attempt, x, y)) {
          pick = i;
          break;
        }
    }
    if (pick < 0) return;
    tried.insert({pick, attempt});
    geocut_pick(x, y);
    for (int step = 0; step < 400 && get_mode_sel() == 2; ++step) {
      const auto& s = gec::st();
      const auto& c = s.cand[size_t(s.current)];
      geocut_pick(c.cx, c.cy);
    }
    ASSERT_NE(get_mode_sel(), 2);
  }
}
namespace {

void check_path(bool leads) {
  const auto r = records();
  std::set<int> named;
  for (size_t k = 0; k < r.size(); ++k) {
    if (r[k].x != CUT23) continue;
    const int code = int(r[k].y);
    if (code != 30 && code != 31) continue;
    ASSERT_LT(k + 1, r.size());
    const int item = int(r[k + 1].x);
    // Every item named is live and named once.
    ASSERT_GE(item, 0) << dump();
    ASSERT_LT(item, npgeo());
    EXPECT_GT(n_inq_kodgm(item), 0) << "item " << item;
    // A full circle is written as two halves, both named.
    const bool second_half = code == 31 && gec::item_type_any(item) == gec::kCircle && named.count(item);
    EXPECT_TRUE(named.insert(item).second || second_half) << "item " << item << " cut twice: " << dump();
    // The element runs along the item it names: it begins (at the point
    // before a (31), or at the first point after a (30) without leads) and
    // ends (its last point before the next marker) on the item.
    if (gec::item_type_any(item) == gec::kCircle) continue;
    size_t last = k + 2;
    while (last + 1 < r.size() && r[last + 1].x != CUT23) ++last;
    if (last + 1 < r.size() && r[last + 1].x == CUT23 && int(r[last + 1].y) == 32 && leads && last > k + 2) {
      // The lead-out's points come before the (32): the element ended earlier.
      continue;
    }
    auto on_item = [&](const Rec& p) {
      float fx, fy, t;
      return gec::project(item, p.x, p.y, 0.1f, fx, fy, t) < 0.01;
    };
    if (code == 31) {
      EXPECT_TRUE(on_item(r[k - 1])) << "item " << item << " joins at " << r[k - 1] << ": " << dump();
    }
    if (code == 30 && !leads) {
      EXPECT_TRUE(on_item(r[k + 2])) << "item " << item << ": " << dump();
    }
    EXPECT_TRUE(on_item(r[last])) << "item " << item << " ends at " << r[last] << ": " << dump();
  }
  // Every arc of the path has both ends on its circle.
  for (size_t k = 1; k + 3 < r.size(); ++k) {
    if (r[k].x != FLARC) continue;
    const float rad = r[k + 1].x, cx = r[k + 2].x, cy = r[k + 2].y;
    // The arc starts at the point before it, or before its (31)(item, kerf).
    const size_t s = k >= 3 && r[k - 2].x == CUT23 ? k - 3 : k - 1;
    EXPECT_NEAR(std::hypot(r[s].x - cx, r[s].y - cy), rad, 0.01) << dump();
    EXPECT_NEAR(std::hypot(r[k + 3].x - cx, r[k + 3].y - cy), rad, 0.01);
  }
}

TEST_F(Property, TracedRandomDrawingsGiveSoundPaths) {
  for (unsigned seed = 1; seed <= 80; ++seed) {
    SCOPED_TRACE(seed);
    n_geomet_free();
    cut_freect();
    gec::reset_state();
    std::mt19937 rng(seed);
    random_drawing(rng, 3 + int(seed % 4));
    loaded();
    const bool with_leads = seed % 2 == 0;
    if (with_leads)
      leads(1 + int(seed % 5), 1.5f, 1 + int(seed % 4), 1);
    else
      no_leads();
    kerf(int(seed % 3));
    trace_everything();
    check_path(with_leads);
    // Every curve of the drawing is in the path, but for crumbs shorter than
    // the gap that a junction of three drops.
    auto left_out = [](int i) {
      const int t = gec::item_type(i);
      return t != gec::kNoItem && t != gec::kPoint && gec_item_is_free(i) &&
             n_lenent(i) >= gec::gap_tolerance();
    };
    int free_curves = 0;
    for (int i = 0; i < npgeo(); ++i) free_curves += left_out(i);
    EXPECT_EQ(free_curves, 0);
    if (free_curves)
      for (int i = 0; i < npgeo(); ++i) {
        if (!left_out(i)) continue;
        const int t = gec::item_type(i);
        float sx, sy, ex, ey;
        gec::item_ends(i, sx, sy, ex, ey);
        ADD_FAILURE() << "free " << i << " type " << t << " " << sx << " " << sy << " -> " << ex << " " << ey
                      << " len " << n_lenent(i) << "\n" << dump();
      }
    if (HasFailure()) return;
  }
}

}  // namespace
