// Corner loops at sharp corners and little holes cut as circles.
#include "cut_fixture.h"
#include "orddraw.h"
#include "pathmod_ui.h"

using namespace cuttest2;

namespace {

// An open path through a corner at (0, 0) of inside angle a (degrees),
// turning left: the corner of an outer contour cut counter-clockwise.
std::vector<RealPoint> wedge(double a_deg) {
  const double a = a_deg * 3.141592653589793 / 180;
  // In along the ray at angle a towards the corner, out along +x.
  return {{float(60 * std::cos(a)), float(60 * std::sin(a))}, {0, 0}, {60, 0}};
}

bool inside_poly(const std::vector<RealPoint>& poly, RealPoint p) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
        p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      in = !in;
  }
  return in;
}

std::vector<RealPoint> loops(const std::vector<RealPoint>& pts, float edge, float angle, int type, int contour = 0,
                             int closed = 0) {
  int n = int(pts.size());
  auto* buf = static_cast<RealPoint*>(utl_malloc(size_t(n) * sizeof(RealPoint)));
  for (int i = 0; i < n; ++i) buf[i] = pts[size_t(i)];
  n_tricor_p(edge, angle, type, contour, closed, 1, &buf, &n);
  std::vector<RealPoint> out(buf, buf + n);
  utl_free(buf);
  return out;
}

TEST(CornerLoops, ShapesAt30_60And90Degrees) {
  const float e = 4;
  for (double a : {30.0, 60.0, 90.0}) {
    SCOPED_TRACE(a);
    const auto w = wedge(a);
    const double r = a * 3.141592653589793 / 180;
    const RealPoint u{float(-std::cos(r)), float(-std::sin(r))};  // coming in
    // Triangle: corner, corner + e*u, corner - e*v, corner; both points outside.
    auto t = loops(w, e, 100, 1);
    ASSERT_EQ(t.size(), w.size() + 3);
    EXPECT_TRUE(near(t[1], {0, 0}));
    EXPECT_TRUE(near(t[2], {e * u.x, e * u.y}, 1e-4));
    EXPECT_TRUE(near(t[3], {-e, 0}, 1e-4));
    EXPECT_TRUE(near(t[4], {0, 0}));
    EXPECT_FALSE(inside_poly(w, t[2]));
    EXPECT_FALSE(inside_poly(w, t[3]));
    // Arc: as the triangle, the crossing an arc of radius e about the corner.
    auto c = loops(w, e, 100, 2);
    ASSERT_EQ(c.size(), w.size() + 6);
    EXPECT_TRUE(near(c[2], {e * u.x, e * u.y}, 1e-4));
    EXPECT_TRUE(vx_is_arc_marker(c[3].x));
    EXPECT_FLOAT_EQ(c[4].x, e);
    EXPECT_TRUE(near(c[5], {0, 0}));
    EXPECT_TRUE(near(c[6], {-e, 0}, 1e-4));
    EXPECT_TRUE(near(c[7], {0, 0}));
    // The arc's middle lies outside the material.
    const double mid = std::atan2(u.y, u.x) + c[4].y * (3.141592653589793 - r) / 2;
    EXPECT_FALSE(inside_poly(w, {float(e * std::cos(mid)), float(e * std::sin(mid))}));
    // Fillet: on to the touching point d = e / tan(a / 2) beyond the corner,
    // round the circle of radius e (centre e from both lines, on the far side
    // of the outgoing one) to the outgoing line's touching point, back.
    auto f = loops(w, e, 100, 3);
    ASSERT_EQ(f.size(), w.size() + 6);
    const double d = e / std::tan(r / 2);
    EXPECT_TRUE(near(f[1], {0, 0}));
    EXPECT_TRUE(near(f[2], {float(d * u.x), float(d * u.y)}, 1e-3));
    EXPECT_TRUE(vx_is_arc_marker(f[3].x));
    EXPECT_FLOAT_EQ(f[4].x, e);
    EXPECT_NEAR(f[5].y, -e, 1e-3) << "centre e below the outgoing edge";
    EXPECT_TRUE(near(f[6], {float(-d), 0}, 1e-3));
    EXPECT_TRUE(near(f[7], {0, 0}));
    // A maximum angle below the corner's: no loop.
    EXPECT_EQ(loops(w, e, float(a) - 5, 1).size(), w.size());
  }
}

// Every loop lies outside the part, so that the corner stays sharp: each type
// on an acute and an obtuse corner, of an outer contour (a parallelogram of
// that angle) and of a hole (a square hole with a wedge of material reaching
// into it), cut either way round. The path is sampled (arcs every degree) and
// no sample may lie in the material; the corner is passed at least twice.
TEST(CornerLoops, EveryLoopLiesOutsideThePart) {
  const double kPi = 3.141592653589793;
  const float e = 4;
  auto in_poly = [](const std::vector<RealPoint>& poly, double x, double y) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
      if ((poly[i].y > y) != (poly[j].y > y) &&
          x < (poly[j].x - poly[i].x) * (y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
        in = !in;
    return in;
  };
  auto edge_dist = [](const std::vector<RealPoint>& poly, double x, double y) {
    double best = 1e300;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
      const double ax = poly[j].x, ay = poly[j].y, bx = poly[i].x, by = poly[i].y;
      const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
      const double t = l2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / l2, 0.0, 1.0) : 0;
      best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
    }
    return best;
  };
  // The path's points, arcs sampled every degree.
  auto samples = [&](const std::vector<RealPoint>& p) {
    std::vector<RealPoint> s;
    for (size_t i = 0; i < p.size(); ++i) {
      if (vx_is_arc_marker(p[i].x) && i + 3 < p.size() && i > 0) {
        const RealPoint a = p[i - 1], c = p[i + 2], b = p[i + 3];
        const double r = p[i + 1].x, dir = p[i + 1].y;
        double a0 = std::atan2(a.y - c.y, a.x - c.x), sw = std::atan2(b.y - c.y, b.x - c.x) - a0;
        if (dir > 0 && sw <= 0) sw += 2 * kPi;
        if (dir < 0 && sw >= 0) sw -= 2 * kPi;
        for (int k = 1; k < 360; ++k) {
          const double t = a0 + sw * k / 360;
          s.push_back({float(c.x + r * std::cos(t)), float(c.y + r * std::sin(t))});
        }
        i += 2;
        continue;
      }
      s.push_back(p[i]);
    }
    return s;
  };
  for (const double angle : {21.8, 120.0}) {
    const double a = angle * kPi / 180;
    const float L = 60;
    const RealPoint e1{L, 0}, e2{float(L * std::cos(a)), float(L * std::sin(a))};
    // Outer contour: the parallelogram with the corner at the origin
    // (material inside); hole: material outside, its wedge reaching the origin.
    const std::vector<RealPoint> outer = {e1, {e1.x + e2.x, e1.y + e2.y}, e2, {0, 0}};
    const std::vector<RealPoint> hole = {e1, {L, -L}, {-L, -L}, {-L, L}, {L, L}, e2, {0, 0}};
    for (const int contour : {0, 1}) {
      const std::vector<RealPoint>& shape = contour == 0 ? outer : hole;
      for (const bool reversed : {false, true}) {
        std::vector<RealPoint> closed(shape);
        if (reversed) std::reverse(closed.begin(), closed.end());
        closed.push_back(closed.front());  // starting away from the corner
        for (const int type : {1, 2, 3}) {
          SCOPED_TRACE(testing::Message() << "angle " << angle << (contour ? " hole" : " outer")
                                          << (reversed ? " cw" : " ccw") << " type " << type);
          const auto path = loops(closed, e, float(angle) + 1, type, contour, 1);
          ASSERT_GT(path.size(), closed.size()) << "a loop at the corner";
          int at_corner = 0;
          for (const RealPoint& p : path) at_corner += near(p, {0, 0}, 1e-4);
          EXPECT_GE(at_corner, 2) << "the path comes back to the corner";
          int inside = 0;
          RealPoint first{0, 0};
          for (const RealPoint& p : samples(path)) {
            const bool in_material = contour == 0 ? in_poly(shape, p.x, p.y) : !in_poly(shape, p.x, p.y);
            if (in_material && edge_dist(shape, p.x, p.y) > 1e-3 && inside++ == 0) first = p;
          }
          EXPECT_EQ(inside, 0) << "first in the material at " << first.x << " " << first.y;
        }
      }
    }
  }
}

TEST(CornerLoops, ConcaveCornersAndHolesSides) {
  // The same corner of a hole (contour 1) points into the material, in either
  // sense of cutting: it keeps its path.
  const auto w = wedge(60);
  EXPECT_EQ(loops(w, 4, 100, 1, 1).size(), w.size());
  std::vector<RealPoint> cw(w.rbegin(), w.rend());
  EXPECT_EQ(loops(cw, 4, 100, 1, 1).size(), w.size());
  // An outer contour cut clockwise: the corner still gets its loop.
  EXPECT_EQ(loops(cw, 4, 100, 1, 0).size(), w.size() + 3);
  // A hole's reflex corner (an L-shaped hole) points out of the material.
  const std::vector<RealPoint> l = {{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}, {0, 0}};
  auto hl = loops(l, 1, 95, 1, 1, 1);
  EXPECT_EQ(hl.size(), l.size() + 3);
  EXPECT_TRUE(near(hl[3], {10, 10}));
  EXPECT_TRUE(near(hl[4], {9, 10}, 1e-4)) << "past the corner on the incoming line";
}

TEST(CornerLoops, ClosedContourLoopsAtItsStartToo) {
  const std::vector<RealPoint> sq = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  auto t = loops(sq, 1, 95, 1, 0, 1);
  EXPECT_EQ(t.size(), sq.size() + 4 * 3);
  EXPECT_TRUE(near(t.front(), {0, 0}));
  EXPECT_TRUE(near(t.back(), {0, 0}));
}

TEST(CornerParams, RulesOfTheSettings) {
  struct Case {
    int type_setting;
    float edge, angle;
    int type;
    float out_angle, out_edge;
  } cases[] = {
      {0, 0.0005f, 0.5f, 0, 0, 0},   // both tiny: no loops
      {0, 3, 90, 1, 90, 3},          // triangle
      {1, 2, 45, 2, 45, 2},          // arc
      {2, 2, 200, 3, 170, 2},        // fillet; the angle held to 170
      {-1, 2, 45, 0, 0, 0},          // straight
  };
  for (const Case& c : cases) {
    set_UserInt(18, c.type_setting);
    set_UserReal(11, c.edge);
    set_UserReal(12, c.angle);
    ResetCornerCutParam();
    int type = -1;
    float angle = -1, edge = -1;
    GetCornerCutParam(&type, &angle, &edge);
    EXPECT_EQ(type, c.type);
    EXPECT_FLOAT_EQ(angle, c.out_angle);
    EXPECT_FLOAT_EQ(edge, c.out_edge);
    EXPECT_EQ(GetCornerCut(), c.type);
  }
  // Set by the dialog, kept until reset; then the settings again.
  SetCornerCutParam(1, 60, 5);
  int type = 0;
  float angle = 0, edge = 0;
  GetCornerCutParam(&type, &angle, &edge);
  EXPECT_EQ(type, 1);
  ResetCornerCutParam();
  GetCornerCutParam(&type, &angle, &edge);
  EXPECT_EQ(type, 0);
  set_UserInt(18, 0);
  set_UserReal(11, 0);
  set_UserReal(12, 0);
  ResetCornerCutParam();
}

class CornerCut : public CutTest {};

TEST_F(CornerCut, ContourCutWithTriangleLoopsAtEveryCorner) {
  add_part(nesttest::plate_part());
  place(1, 0, 0);
  const CUTSETDSC d = dsc(2, {5}, 1, {0});
  ord_setExtern(&d);
  int error = -1;
  n_cutand(50, -1, 0, 0, 95, 2, 1, 0, &error);
  ASSERT_EQ(error, 0);
  auto cuts = read_cuts(8);
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_EQ(cuts[0].path.size(), 6u + 4 * 3) << "start mid-edge, a loop at each of the four corners";
  EXPECT_TRUE(near(cuts[0].path.front(), cuts[0].path.back()));
  // Arc loops and fillets: whole arcs (read_cuts), closed paths; the arc loop
  // adds a quarter circle of radius 2 and two runs of 2 at each corner, the
  // fillet loop three quarters of a circle of radius 2 and two runs of 2.
  const double quarter = 3.141592653589793;  // a quarter circle of radius 2
  for (auto [type, extra] :
       std::vector<std::pair<int, double>>{{2, 4 * (4 + quarter)}, {3, 4 * (4 + 3 * quarter)}}) {
    SCOPED_TRACE(type);
    const int from = cut_inq_npct();
    n_cutand(50, -1, 0, 0, 95, 2, type, 0, &error);
    ASSERT_EQ(error, 0);
    auto c = read_cuts(from);
    ASSERT_EQ(c.size(), 1u);
    EXPECT_TRUE(near(c[0].path.front(), c[0].path.back()));
    EXPECT_NEAR(geo_lenst_p(&c[0].path[0].x, int(c[0].path.size())), 300 + extra, 1e-2);
  }
}

// Little holes: the plate part's hole of radius 3 at (70, 25).
class LittleHoleCut : public CutTest {
 protected:
  void SetUp() override {
    CutTest::SetUp();
    add_part(nesttest::plate_part());
    place(1, 0, 0);
    cut_build_little_holes();
  }
};

TEST_F(LittleHoleCut, GapTable) {
  struct Case {
    float gap;
    int arcs;     // arc openings in the section
    int flag;     // first arc's flag
    double end;   // end angle minus start angle (direction 1)
  } cases[] = {
      {0.01f, 1, 1, 0},
      {0, 1, 1, 0},
      {2, 1, 0, -2.0 / 3},
      {-2, 2, 1, 2.0 / 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gap);
    cut_restart_little_holes();
    const CUTSETDSC d = dsc(2, {1}, 1, {c.gap}, 1);
    ord_setHoles(&d);
    const int from = cut_inq_npct();
    float x = 73, y = 25;
    int found = 0, error = -1;
    cut_little_hole(0, 0, 1, 0, &x, &y, &found, &error);
    ASSERT_EQ(error, 0);
    auto cuts = read_cuts(from);
    ASSERT_EQ(cuts.size(), 1u);
    const auto& s = cuts[0].section;
    ASSERT_EQ(s.heads.size(), 1u);
    EXPECT_EQ(s.heads[0].part, 1);
    EXPECT_EQ(s.heads[0].second, -1);
    EXPECT_EQ(s.method, 3);
    int arcs = 0;
    for (const auto& p : cuts[0].path) arcs += vx_is_arc_marker(p.x);
    EXPECT_EQ(arcs, c.arcs);
    EXPECT_EQ(int(cuts[0].path[1].y), c.flag);
    const RealPoint e = cuts[0].path.back();
    EXPECT_NEAR(std::atan2(e.y - 25, e.x - 70), c.end, 1e-3);
    EXPECT_NEAR(std::hypot(e.x - 70, e.y - 25), 3, 1e-3);
    int n = 0;
    EXPECT_GE(get_Holes(&n)[0].state, 0) << "the hole is cut";
    cut_reloc_npct(from);
  }
}

TEST_F(LittleHoleCut, RefusalsWriteNothing) {
  const CUTSETDSC ok = dsc(2, {1}, 1, {0});
  ord_setHoles(&ok);
  float x = 73, y = 25;
  int found = 0, error = 0;
  cut_little_hole(0, 0, 1, 0, &x, &y, &found, &error);
  ASSERT_EQ(error, 0);
  const int n = cut_inq_npct();
  struct Case {
    const char* name;
    int hole;
    CUTSETDSC d;
  } cases[] = {
      {"already cut", 0, ok},
      {"index outside the table", 5, ok},
      {"negative index", -1, ok},
      {"gap angle above a right angle", 0, dsc(2, {1}, 1, {5})},
      {"lead-in kind 17", 0, dsc(17, {1, 1, 1}, 1, {0})},
      {"lead-out kind 5", 0, dsc(2, {1}, 5, {1})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ord_setHoles(&c.d);
    x = 73;
    y = 25;
    error = 0;
    cut_little_hole(c.hole, 0, 1, 0, &x, &y, &found, &error);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(cut_inq_npct(), n);
  }
}

// A little hole's leads take the holes' own values, whatever the inner
// contours' descriptor holds (the hole is built as an inner contour).
TEST_F(LittleHoleCut, LeadsTakeTheHolesValuesNotTheInnerContours) {
  struct Case {
    const char* name;
    CUTSETDSC holes, inner;
    int error;
    double pierce;  // distance of the pierce point from the hole's centre
  } cases[] = {
      {"lead-in of 2 with inner contours' 45", dsc(2, {2}, 1, {0}), dsc(2, {45}, 1, {0}), 0, 1},
      {"lead-in of 1 with inner contours' 0.5", dsc(2, {1}, 1, {0}), dsc(2, {0.5f}, 1, {0}), 0, 2},
      {"arc lead-out wider than the hole, inner contours' fits", dsc(2, {1}, 4, {5, 1, 0}), dsc(2, {1}, 4, {1, 1, 0}),
       1, 0},
      {"arc lead-out that fits, inner contours' too wide", dsc(2, {1}, 4, {1, 1, 0}), dsc(2, {1}, 4, {5, 1, 0}), 0,
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cut_restart_little_holes();
    ord_setHoles(&c.holes);
    ord_setIntern(&c.inner);
    const int from = cut_inq_npct();
    float x = 73, y = 25;
    int found = 0, error = -1;
    cut_little_hole(0, 0, 1, 0, &x, &y, &found, &error);
    EXPECT_EQ(error, c.error);
    if (c.error) {
      EXPECT_EQ(cut_inq_npct(), from) << "nothing written";
      continue;
    }
    auto cuts = read_cuts(from);
    ASSERT_EQ(cuts.size(), 1u);
    ASSERT_FALSE(cuts[0].in_pts.empty());
    const RealPoint pierce = cuts[0].in_pts.front();
    EXPECT_NEAR(std::hypot(pierce.x - 70, pierce.y - 25), c.pierce, 1e-3) << "inside the hole";
    cut_reloc_npct(from);
  }
}

TEST_F(LittleHoleCut, FailingLeadOutRollsBack) {
  // An arc lead-out longer than the hole cannot be placed.
  const CUTSETDSC d = dsc(2, {1}, 4, {5, 0.01f, 0});
  ord_setHoles(&d);
  float x = 73, y = 25;
  int found = 0, error = 0;
  const int n = cut_inq_npct();
  cut_little_hole(0, 0, 1, 0, &x, &y, &found, &error);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(cut_inq_npct(), n);
  int count = 0;
  EXPECT_EQ(get_Holes(&count)[0].state, -1);
  EXPECT_EQ(ord_inq_kutnum(0), 0);
}

}  // namespace

namespace {

class FlatHole : public CutTest {};

TEST_F(FlatHole, HoleOfNoRadiusIsRefused) {
  UPart* p = nesttest::plate_part(u"Z");
  p->addGeo(ordtest::little_hole(0, 80, 10));
  add_part(p);
  place(1, 0, 0);
  cut_build_little_holes();
  int count = 0;
  LITTLEHOLE* t = get_Holes(&count);
  ASSERT_EQ(count, 2);
  const CUTSETDSC d = dsc(2, {1}, 1, {0});
  ord_setHoles(&d);
  for (int i = 0; i < count; ++i) {
    if (t[i].radius > 0) continue;
    float x = 80, y = 10;
    int found = 0, error = 0;
    const int n = cut_inq_npct();
    cut_little_hole(i, 0, 1, 0, &x, &y, &found, &error);
    EXPECT_EQ(error, 1);
    EXPECT_EQ(cut_inq_npct(), n);
  }
}

}  // namespace

namespace {

// The automatic cutting marks the holes it works on; a cut outside it marks nothing.
TEST_F(LittleHoleCut, AutomaticCuttingMarksItsHolesInTheOverlay) {
  const CUTSETDSC d = dsc(2, {1}, 1, {0}, 1);
  ord_setHoles(&d);
  cut_clear_hole_marks();
  float x = 73, y = 25;
  int found = 0, error = -1;
  cut_little_hole(0, 0, 1, 0, &x, &y, &found, &error);
  ASSERT_EQ(error, 0);
  EXPECT_EQ(cut_hole_mark_color(0), -1) << "by hand: no mark";
  cut_restart_little_holes();
  set_auto_cut_flag(1);
  set_auto_entr_off(0);
  x = 73, y = 25;
  cut_little_hole(0, 0, 1, 0, &x, &y, &found, &error);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(cut_hole_mark_color(0), 7) << "cut";
  // A refused hole keeps the mark of its try.
  const CUTSETDSC bad = dsc(17, {1}, 1, {0}, 1);
  ord_setHoles(&bad);
  cut_restart_little_holes();
  cut_mark_little_hole(0, 70, 25, 3, 0);
  cut_little_hole(0, 0, 1, 0, &x, &y, &found, &error);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(cut_hole_mark_color(0), 10) << "tried, not cut";
  set_auto_cut_flag(0);
  EXPECT_EQ(cut_draw_hole_marks(), 1);
  cut_clear_hole_marks();
  EXPECT_EQ(cut_draw_hole_marks(), 0);
}

}  // namespace

namespace {

// A cut little hole is drawn as the round cut it is (the whole circle in the
// cut colour), not left as the part's white outline.
TEST_F(LittleHoleCut, TheCutHoleIsDrawnAsAWholeCircle) {
  for (float gap : {0.f, -2.f}) {
    SCOPED_TRACE(gap);
    cut_restart_little_holes();
    const CUTSETDSC d = dsc(2, {1}, 1, {gap}, 1);
    ord_setHoles(&d);
    const int from = cut_inq_npct();
    float x = 73, y = 25;
    int found = 0, error = -1;
    cut_little_hole(0, 0, 1, 0, &x, &y, &found, &error);
    ASSERT_EQ(error, 0);
    cg_erase_wind(13);
    cut_draw_path();
    double swept = 0;
    for (const vk::Item& it : vk::items())
      for (const vk::Seg& s : it.segs)
        if (it.color == 1 && s.arc && std::hypot(s.cx - 70, s.cy - 25) < 1e-3) swept += std::fabs(s.sweep);
    EXPECT_GE(swept, 2 * M_PI - 1e-4) << "the hole's cut goes all round";
    cut_reloc_npct(from);
  }
}

}  // namespace
