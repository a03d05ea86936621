// Automatic nesting on remnants: an outline that is no rectangle and holes
// in the steel. Every copy placed must lie on the steel, the plate margin
// away from its edge and from every hole, counted by a check of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "basekit.h"
#include "nest_check_geom.h"
#include "nest_test_util.h"
#include "ordflat.h"
#include "oto_nest.h"
#include "outlines.h"
#include "plates.h"
#include "frame_steel.h"

using namespace nesttest;

namespace {

// The steel of a remnant: its outline and its holes (closed rings).
struct Steel {
  Poly outer;
  std::vector<Poly> holes;
};

// Points of p's outline (every vertex and points along every edge, at least
// one each 5 mm) that are not on the steel at least `margin` from its edges.
int points_off_steel(const Poly& p, const Steel& s, double margin, std::string* first) {
  auto dist_to = [](RealPoint v, const Poly& q) {
    double d = 1e30;
    for (size_t k = 0; k + 1 < q.size(); ++k) d = std::min(d, seg_dist(v, q[k], q[k + 1]));
    return d;
  };
  auto off = [&](RealPoint v) {
    if (!inside(v, s.outer) || dist_to(v, s.outer) < margin) return true;
    for (const Poly& h : s.holes)
      if (inside(v, h) || dist_to(v, h) < margin) return true;
    return false;
  };
  int n = 0;
  for (size_t k = 0; k + 1 < p.size(); ++k) {
    const RealPoint a = p[k], b = p[k + 1];
    const int steps = std::max(1, int(std::hypot(b.x - a.x, b.y - a.y) / 5));
    for (int t = 0; t < steps; ++t) {
      const float f = float(t) / float(steps);
      const RealPoint v{a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)};
      if (off(v)) {
        if (n == 0 && first) *first = std::to_string(v.x) + "," + std::to_string(v.y);
        ++n;
      }
    }
  }
  return n;
}

Poly ring(std::initializer_list<RealPoint> p) {
  Poly r(p);
  r.push_back(*p.begin());
  return r;
}

struct Case {
  const char* name;
  Steel steel;
  int form;         // the order's plate form code
  int min_placed;   // copies a sound nesting places at least
};

class RemnantNest : public NestOrderTest {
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
    NestOrderTest::TearDown();
  }
  // The remnant as the plate selection puts it on the order: the library's
  // nesting outline (holes joined to the outline), margin 10, distance 5.
  void remnant_plate(const Steel& s, int form) {
    PlateEntry e;
    e.outline = s.outer;
    e.inner = s.holes;
    const std::vector<RealPoint> pts = plates::nest_outline(e);
    ord_setopl_p(pts.data(), int(pts.size()));
    ord_set_kodfrm(form);
    ord_set_offplt(10);
    ord_set_offdrv(5);
    ord_addplt(5, 2107);
  }
  void part(const Poly& outline, int qty) {
    const int u = add_part({outline});
    ord_set_numpa(u - 1, qty);
    ord_set_numups(u - 1, qty);
  }
  void run() {
    int count = 0;
    int ints[32] = {};
    float floats[32] = {};
    otomat(1, 0, &count, ints, floats);
  }
  void check(const Case& c) {
    const int np = ord_inq_nparts();
    int off = 0;
    for (int i = 0; i < np; ++i) {
      std::string first;
      const int k = points_off_steel(placed_outline(i, 0), c.steel, 10 - 0.05, &first);
      if (k) {
        ord_set_ndrive(i + 1);
        ADD_FAILURE() << c.name << ": placement " << i << " has " << k << " points off the steel, first " << first
                      << " pave " << ord_inq_inpave(i) << " steel check " << packmod::drive_on_steel() << " pose "
                      << ord_xin(i) << "," << ord_yin(i) << "," << ord_get_angin(i);
        ord_set_ndrive(0);
      }
      off += k;
    }
    EXPECT_EQ(off, 0) << c.name;
    EXPECT_EQ(count_overlaps(), 0) << c.name;
    EXPECT_GE(np, c.min_placed) << c.name;
    for (int u = 0; u < ord_inq_npart(); ++u) {
      int placed = 0;
      for (int i = 0; i < np; ++i) placed += ord_inq_locin(i) == u + 1;
      EXPECT_EQ(placed + ord_numups(u), ord_numpa(u)) << c.name << " part " << u;
    }
  }
};

// A 1000 x 600 remnant with a 400 x 300 hole in its middle.
Steel holed() {
  return Steel{ring({{0, 0}, {1000, 0}, {1000, 600}, {0, 600}}),
               {ring({{300, 150}, {300, 450}, {700, 450}, {700, 150}})}};
}
// An L: 1000 long at the bottom, 800 high on the left, 300 wide each leg.
Steel ell() { return Steel{ring({{0, 0}, {1000, 0}, {1000, 300}, {300, 300}, {300, 800}, {0, 800}}), {}}; }
// The L with a round-ish hole (an octagon) in its long leg.
Steel ell_with_hole() {
  Steel s = ell();
  s.holes.push_back(ring({{600, 100}, {580, 140}, {600, 180}, {640, 200}, {680, 180}, {700, 140}, {680, 100},
                          {640, 80}}));
  return s;
}

}  // namespace

TEST_F(RemnantNest, NoPartIsPlacedOverTheHole) {
  for (int form : {1, 0}) {
    SCOPED_TRACE(form);
    for (int i = ord_inq_nparts() - 1; i >= 0; --i) cut_linest(0, i);
    while (ord_inq_npart() > 0) ord_deletePart(0);
    const Case c{"holed", holed(), form, 20};
    remnant_plate(c.steel, form);
    part(square_pts(0, 0, 120, 80), 60);
    part(square_pts(0, 0, 40, 40), 30);
    run();
    check(c);
  }
}

TEST_F(RemnantNest, NoPartVertexIsOffTheSteelOfAnLShapedRemnant) {
  const Case cases[] = {
      {"ell", ell(), 1, 12},
      {"ell form 0", ell(), 0, 12},
      {"ell with a hole", ell_with_hole(), 1, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = ord_inq_nparts() - 1; i >= 0; --i) cut_linest(0, i);
    while (ord_inq_npart() > 0) ord_deletePart(0);
    remnant_plate(c.steel, c.form);
    part(square_pts(0, 0, 150, 100), 40);
    part(ring({{0, 0}, {90, 0}, {45, 80}}), 20);  // a triangle
    run();
    check(c);
  }
}

TEST_F(RemnantNest, APartPlacedByHandOffTheSteelIsRefused) {
  struct Spot {
    const char* what;
    float x, y;
    bool accepted;
  } spots[] = {
      {"on the steel", 100, 100, true},
      {"inside the hole", 450, 250, false},
      {"across the hole's edge", 280, 250, false},
      {"over the hole's corner", 690, 440, false},
  };
  for (int form : {1, 0}) {
    remnant_plate(holed(), form);
    const int u = add_part({square_pts(0, 0, 40, 40)});
    for (const Spot& s : spots) {
      SCOPED_TRACE(std::string(s.what) + " form " + std::to_string(form));
      const int n = place(u, s.x, s.y);
      drive(n, square_pts(-5, -5, 50, 50));  // grown by the part distance
      int out1 = 0, out2 = 0;
      n_place_check(0, 2, 0, 0, 0, 0, &out1, &out2);
      EXPECT_EQ(out1 == 1 && out2 == 0, s.accepted) << out1 << " " << out2;
      if (!s.accepted) {
        EXPECT_EQ(ord_xin(n - 1), s.x) << "a refused part stays where it was put";
        EXPECT_EQ(ord_yin(n - 1), s.y);
      }
      ord_set_ndrive(0);
      cut_linest(0, n - 1);
    }
  }
}
