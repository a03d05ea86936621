// Automatic cutting state: pseudo parts, the pick-failure table, the roll-back
// of an incomplete automatic cut, contours at a point, holes, lead-out gaps,
// turning angles and the bevel look-ups.
#include <gtest/gtest.h>

#include <cmath>

#include "leads.h"
#include "module_ids.h"
#include "nest_fixture.h"
#include "planekit.h"

using namespace nesttest;

namespace {

class AutoCut : public NestTest {};

PseudoPart* push(int level) {
  auto* p = static_cast<PseudoPart*>(utl_calloc(1, sizeof(PseudoPart)));
  p->level = level;
  p->next = get_pdb_first();
  set_pdb_first(p);
  inc_nbDB();
  return p;
}

TEST_F(AutoCut, PseudoPartOfOnePointIsASquare) {
  const float d = 2.5f;
  struct Case {
    std::vector<RealPoint> pts;
  } cases[] = {{{{10, 20}}}, {{{10, 20}, {10.005f, 20.005f}}}};
  for (const Case& c : cases) {
    RealPoint out[1024];
    float r = 0, cx = 0, cy = 0;
    ASSERT_EQ(n_build_pseudo_part(d, 1, c.pts.data(), int(c.pts.size()), out, &r, &cx, &cy), 5);
    const RealPoint want[5] = {{7.5f, 17.5f}, {7.5f, 22.5f}, {12.5f, 22.5f}, {12.5f, 17.5f}, {7.5f, 17.5f}};
    for (int k = 0; k < 5; ++k) {
      EXPECT_FLOAT_EQ(out[k].x, want[k].x);
      EXPECT_FLOAT_EQ(out[k].y, want[k].y);
    }
    EXPECT_FLOAT_EQ(r, d);
    EXPECT_FLOAT_EQ(cx, 10);
    EXPECT_FLOAT_EQ(cy, 20);
  }
}

TEST_F(AutoCut, PseudoPartOfALeadSurroundsItAtTheDistance) {
  const float d = 2;
  const RealPoint pts[2] = {{0, 0}, {10, 0}};
  RealPoint out[1024];
  float r = 0, cx = 0, cy = 0;
  const int n = n_build_pseudo_part(d, 0, pts, 2, out, &r, &cx, &cy);
  ASSERT_GT(n, 3);
  ASSERT_LE(n, 1023);
  // The outline keeps the distance: every point of the lead lies inside, every
  // outline point at least d from the lead, and the box is the lead's grown by d.
  EXPECT_EQ(geo_inpoly(0, 0, out, n), 1);
  EXPECT_EQ(geo_inpoly(5, 1.9f, out, n), 1);
  EXPECT_EQ(geo_inpoly(5, 2.1f, out, n), 0);
  float x0, y0, x1, y1;
  geo_partbox(out, n, &x0, &y0, &x1, &y1);
  EXPECT_NEAR(x1 - x0, 14, 0.01);
  EXPECT_NEAR(y1 - y0, 4, 0.01);
  EXPECT_NEAR(cx, 5, 0.01);
  EXPECT_NEAR(cy, 0, 0.01);
  EXPECT_NEAR(r, std::hypot(7.0, 2.0), 0.05);
  // An empty lead and a lead of too many points cannot be built.
  EXPECT_EQ(n_build_pseudo_part(d, 0, pts, 0, out, &r, &cx, &cy), -1);
  std::vector<RealPoint> many(1030);
  for (int k = 0; k < 1030; ++k) many[size_t(k)] = RealPoint{float(k), float(k % 2)};
  EXPECT_EQ(n_build_pseudo_part(d, 0, many.data(), 1030, out, &r, &cx, &cy), -1);
}

TEST_F(AutoCut, PseudoStackIsFreedByLevel) {
  push(10);
  push(20);
  push(30);
  EXPECT_EQ(get_nbDB(), 3);
  EXPECT_EQ(get_pdb_first()->level, 30);
  EXPECT_EQ(get_pdb_first_next()->level, 20);
  PseudoPart* head = free_pseudo_db(20);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->level, 10);
  EXPECT_EQ(get_nbDB(), 1);
  EXPECT_EQ(get_pdb_first_next(), nullptr);
  push(40);
  EXPECT_EQ(free_pseudo_db(0), nullptr);
  EXPECT_EQ(get_nbDB(), 0);
  EXPECT_EQ(get_pdb_first_next(), nullptr);
}

TEST_F(AutoCut, PseudoPartsForTheLeadsOfAList) {
  // Leads of one point and of two points; a one-point lead is skipped.
  lead(CC_LEAD_IN, {{-5, 0}, {0, 0}});
  section(CC_CONTOUR, {{1, 0}}, {{0, 0}, {100, 0}});
  lead(CC_LEAD_OUT, {{100, 0}});
  lead(CC_LEAD_IN, {{200, 0}, {200, 0.001f}});
  push(5);  // a stack still linked is freed by the rebuild
  EXPECT_EQ(build_pseudo_db(1), 2);
  EXPECT_EQ(get_nbDB(), 2);
  PseudoPart* p = get_pdb_first();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->kind, 1);
  EXPECT_EQ(p->count, 5);  // two points 0.001 apart count as one
  EXPECT_FLOAT_EQ(p->cx, 200);
  ASSERT_NE(p->next, nullptr);
  EXPECT_EQ(p->next->kind, 1);
  EXPECT_GT(p->next->count, 3);
  EXPECT_EQ(p->next->level, 0);
  EXPECT_EQ(p->next->next, nullptr);
}

TEST_F(AutoCut, PickFailureTable) {
  set_min_current_offset(3);
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(pk_save_pikfail(k), 1);
  set_min_current_offset(7);
  EXPECT_EQ(pk_save_pikfail(11), -3);
  EXPECT_EQ(pk_find_curr_pikfail(11), nullptr);
  EXPECT_EQ(pk_save_pikfail(4), 1);
  PIKFAIL* f = pk_find_curr_pikfail(4);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->count, 2);
  EXPECT_FLOAT_EQ(f->offset, 7);
  set_min_current_offset(1);
  pk_save_pikfail(4);
  EXPECT_FLOAT_EQ(f->offset, 7);  // keeps the larger
  correct_pikfailDB(0.5f, 2);
  EXPECT_FLOAT_EQ(f->offset, 9);
  EXPECT_FLOAT_EQ(pk_find_curr_pikfail(1)->offset, 5);
  int n = 0;
  PIKFAIL* t = nullptr;
  EXPECT_EQ(oto_fail(&n, &t), 0);
  EXPECT_EQ(n, 10);
  int keys[12];
  float offs[12];
  cut_oto_fails(&n, keys, offs, 1, 0);
  EXPECT_EQ(n, 10);
  EXPECT_EQ(keys[9], 10);
  EXPECT_FLOAT_EQ(offs[3], 9);
  cut_oto_fails(&n, keys, offs, 0, 0);
  EXPECT_EQ(n, 0);
  oto_fail(&n, &t);
  EXPECT_EQ(n, 0);
  set_pikfail_size(50);
  oto_fail(&n, &t);
  EXPECT_EQ(n, 10);
  set_pikfail_size(-2);
  oto_fail(&n, &t);
  EXPECT_EQ(n, 0);
}

TEST_F(AutoCut, FailedPickLowersTheSmallestOffset) {
  const int u = add_part(plate_part());
  place(u, 0, 0);
  struct Case {
    float ax, ay, bx, by, start, want;
  } cases[] = {
      {50, -20, 50, 10, 100, 10},  // crosses the outline at (50, 0)
      {150, 10, 120, 10, 100, 20}, // no crossing: nearest point (100, 10)
      {150, 10, 120, 10, 5, 5},    // not below the current value
  };
  for (const Case& c : cases) {
    set_min_current_offset(c.start);
    pk_process_pikpar_failed(c.ax, c.ay, c.bx, c.by, -1);
    EXPECT_NEAR(get_min_current_offset(), c.want, 1e-4);
  }
}

TEST_F(AutoCut, ContourToCutAtAPoint) {
  const int u = add_part(plate_part());
  const int d = add_part(ordtest::OrderTest::part(u"##dummy_hole", 5));
  place(u, 0, 0);
  place(u, 200, 0);
  place(d, 15, 15, 0, 0, 1);  // a dummy lying in the hole of placement 1
  cut_build_little_holes();
  struct Case {
    float x, y;
    int answer, contour;
    float dist;
  } cases[] = {
      {50, 5, 1, 0, 5},       // inside part 1, nearest its outer contour
      {250, 45, 2, 0, 5},     // inside part 2
      {35, 20, 1, 1, 5},      // nearer the square hole
      {20, 20, 0, 0, 0},      // inside the hole: the dummy lying there
      {70, 32, -1, 1, 4},     // the little hole of placement 1 (table record 1)
      {270, 25, 0, 0, 0},     // inside a little hole
      {150, 25, 0, 0, 0},     // between the parts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
    int contour = -9;
    float dist = -9, fx, fy;
    EXPECT_EQ(cut_pikpar(c.x, c.y, &contour, &dist, &fx, &fy), c.answer);
    if (c.answer != 0) {
      EXPECT_EQ(contour, c.contour);
      EXPECT_NEAR(dist, c.dist, 1e-3);
    }
  }
}

TEST_F(AutoCut, PointInAnEmptyHoleAndEqualDistances) {
  const int u = add_part(plate_part());
  place(u, 0, 0);
  cut_build_little_holes();
  int contour;
  float dist, fx, fy;
  EXPECT_EQ(cut_pikpar(20, 20, &contour, &dist, &fx, &fy), 0);
  // Between the outer contour (y 50) and the little hole (top at y 28): 11 from each.
  EXPECT_EQ(cut_pikpar(70, 39, &contour, &dist, &fx, &fy), -1);
  EXPECT_NEAR(dist, 11, 1e-4);
  EXPECT_FLOAT_EQ(fy, 28);
}

TEST_F(AutoCut, ContourForALead) {
  const int u = add_part(plate_part());
  place(u, 0, 0);
  cut_build_little_holes();
  // A lead from outside the part to a point just outside it crosses the outline.
  const int r = rec(50, -10);
  rec(50, -0.5f);
  int contour = -1;
  float dist, fx, fy;
  EXPECT_EQ(cut_pikpar_for_lead(0, r, &contour, &dist, &fx, &fy), 0);
  EXPECT_EQ(cut_pikpar_for_lead(1, r, &contour, &dist, &fx, &fy), 0);
  const int r2 = rec(50, -10);
  rec(50, 0.5f);
  EXPECT_EQ(cut_pikpar_for_lead(1, r2, &contour, &dist, &fx, &fy), 1);
  const int r3 = rec(50, 10);
  rec(50, -0.5f);  // ends outside, but its element crosses the outline
  EXPECT_EQ(cut_pikpar_for_lead(0, r3, &contour, &dist, &fx, &fy), 0);
  EXPECT_EQ(cut_pikpar_for_lead(1, r3, &contour, &dist, &fx, &fy), 1);
  // An arc lead ending inside: the arc's end is the reference point.
  const int r4 = rec(40, -10);
  rec(FLARC, 0);
  rec(10, 1);
  rec(50, -10);
  rec(60, -10 + 0.0f);
  EXPECT_EQ(cut_pikpar_for_lead(1, r4, &contour, &dist, &fx, &fy), 0);
}

TEST_F(AutoCut, PartsInHoles) {
  const int u = add_part(plate_part());
  const int s = add_part(ordtest::OrderTest::part(u"S", 5));
  place(u, 0, 0);           // 0
  place(s, 12, 12, 0, 0, 1); // 1 in the hole of 0
  place(s, 60, 60, 0, 0, 2); // 2 in 1 (its insertion point outside 1's hole)
  place(s, 500, 500);        // 3
  struct Case {
    int i, j, want;
  } cases[] = {{0, 1, 1}, {1, 2, 1}, {0, 2, -1}, {0, 3, 0}, {3, 2, 0}, {2, 0, 0}, {9, 1, 0}};
  for (const Case& c : cases) EXPECT_EQ(n_insipa(c.i, c.j), c.want) << c.i << " " << c.j;
  EXPECT_EQ(if_there_are_parts_in_the_hole(0, 1), 1);
  EXPECT_EQ(if_there_are_parts_in_the_hole(1, 1), 0);
  // A damaged order whose chain loops ends.
  ord_set_intin(0, 3);
  EXPECT_EQ(n_insipa(2, 1), -1);
  EXPECT_EQ(n_insipa(3, 2), 0);
  float p[2] = {-1, -1};
  n_getInternalPoint(1, 0, p);
  EXPECT_GT(p[0], 12);
  EXPECT_LT(p[0], 17);
}

TEST_F(AutoCut, RollBackOfAnIncompleteAutomaticCut) {
  const int u = add_part(plate_part());
  place(u, 0, 0);
  place(u, 200, 0);
  cut_build_little_holes();
  ord_set_kutnum(0, 1);
  ord_set_kutnum(1, 2);
  const int start = cut_inq_npct();
  const int s = cut(CC_CONTOUR, {{1, -1}}, {{70, 28}, {70, 28}});
  cut_set_hole_index(1, -1, s);
  cut(CC_CONTOUR, {{2, 0}}, {{200, 0}, {300, 0}});
  ctl(CC_ITEM);
  rec(1, 0);
  rec(3, 0);
  auto* p = static_cast<PseudoPart*>(utl_calloc(1, sizeof(PseudoPart)));
  p->level = start + 3;
  set_pdb_first(p);
  inc_nbDB();
  int pa = 0, pb = 0;
  n_auto_uncomplete_backup(start, 4, 5, &pa, &pb);
  EXPECT_EQ(pa, 4);
  EXPECT_EQ(pb, 5);
  EXPECT_EQ(ord_inq_kutnum(0), 0);  // lowered twice, kept at 0
  EXPECT_EQ(ord_inq_kutnum(1), 1);
  int not_cut = 0;
  get_little_hole_ind(1, &not_cut);
  EXPECT_EQ(not_cut, 1);
  EXPECT_EQ(get_pdb_first(), nullptr);
}

TEST_F(AutoCut, LeadOutGapByItsKind) {
  struct Case {
    int kind;
    float values[4];
    float size, want;
  } cases[] = {
      {5, {1, -1002.5f, 3, 4}, 4, -10.0f},
      {5, {1, 7, 3, 4}, 4, 7},
      {2, {9, 1, 3, 4}, 4, 1},   // shape code 3: the gap after one parameter
      {3, {9, 1, 3, 4}, 4, 3},   // shape code 43: after two
      {11, {9, 1, 3, 1001}, 4, 4}, // shape code 431: after three, relative
      {0, {9, 1, 3, 4}, 4, 9},
  };
  int checked = 0;
  for (const Case& c : cases) {
    CUTSETDSC d{};
    d.kin = 2;
    d.pin[0] = 1;
    d.kout = c.kind;
    std::copy(c.values, c.values + 4, d.pout);
    ord_setExtern(&d);
    if (cut_inq_cutinout_type(1, 1, APP_CUT) != c.kind) continue;  // replaced as invalid
    EXPECT_FLOAT_EQ(get_cutout_gap(1, c.size), c.want) << c.kind;
    ++checked;
  }
  EXPECT_GE(checked, 5);
}

TEST_F(AutoCut, TurningAngleAtAPoint) {
  const RealPoint sq[5] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  EXPECT_NEAR(n_ang_seg(sq, 5, 1), M_PI / 2, 1e-6);
  EXPECT_NEAR(n_ang_seg(sq, 5, 0), M_PI / 2, 1e-6);  // from the closing segment
  const RealPoint back[3] = {{0, 0}, {10, 0}, {10, -10}};
  EXPECT_NEAR(n_ang_seg(back, 3, 1), -M_PI / 2, 1e-6);
  // An arc ending at point 4 (counter-clockwise quarter about (10, 10) from
  // (10, 0) to (20, 10)): it arrives going up, the next segment goes up too.
  const RealPoint arc[6] = {{10, 0}, {FLARC, 0}, {10, 1}, {10, 10}, {20, 10}, {20, 20}};
  EXPECT_NEAR(n_ang_seg(arc, 6, 4), 0, 1e-5);
}

TEST_F(AutoCut, DuplicatePathOfAnAutomaticCut) {
  rec(1, 2);
  const int start = rec(10, 0);
  rec(20, 0);
  rec(20, 5);
  ctl(CC_LEAD_OUT);
  RealPoint pts[20];
  int n = 0;
  // A plain move by (100, 50): no turn, no mirror.
  EXPECT_EQ(n_if_duplic_auto(0, start, 0, 0, 0, 1, 0, 100, 50, 0, 1, 0, 0, pts, &n), 0);
  ASSERT_EQ(n, 3);
  EXPECT_FLOAT_EQ(pts[0].x, 110);
  EXPECT_FLOAT_EQ(pts[0].y, 50);
  EXPECT_FLOAT_EQ(pts[2].y, 55);
  EXPECT_FLOAT_EQ(pts[3].x, 0);  // the rest cleared
  // Reversed, and turned a quarter about (0, 0) first.
  EXPECT_EQ(n_if_duplic_auto(1, start, 0, 0, 0, 1, 0, 100, 50, 1, 0, 0, 0, pts, &n), 0);
  ASSERT_EQ(n, 3);
  EXPECT_FLOAT_EQ(pts[2].x, 100);
  EXPECT_FLOAT_EQ(pts[2].y, 60);
  EXPECT_FLOAT_EQ(pts[0].x, 95);
}

// ---------------------------------------------------------------- bevel items

class Bevel : public NestTest {
 protected:
  int n = 0;
  void SetUp() override {
    NestTest::SetUp();
    UPart* p = plate_part();
    p->setUPartBevel(1);
    // Item 1 (from 1) is the little hole; bevel items 2 (key 0) and 3 (key 1),
    // item 3 the part's last item.
    p->addGeo(pair_item(GK_BEVELCUT, {{0, 0}, {0, 1}, {0, 0}, {BEVSTART, 1445}, {10, 0}, {BEVPOS, 0}, {20, 0},
                                      {BEVEND, 7}, {30, 0}, {BEVSTART, 30}, {BEVPOS, 0}, {40, 0}, {BEVEND, 2},
                                      {50, 0}}));
    // -30 degrees with the height sensor: 1370.
    p->addGeo(pair_item(GK_BEVELCUT, {{0, 1}, {0, 0}, {0, 0}, {BEVSTART, 1370}, {0, 50}, {BEVEND, 3}}));
    n = add_part(p);
    place(n, 0, 0);
  }
};

TEST_F(Bevel, TypeAngleAndPlainPoints) {
  UPart* p = ord_spart(n);
  int type = 0;
  float angle = -1;
  EXPECT_EQ(inq_bevel_type_and_angle(p->getUPartGeoItem(1), &type, &angle), 1);
  EXPECT_EQ(type, 2);
  EXPECT_FLOAT_EQ(angle, 1445);
  GEOITEM* none = pair_item(GK_BEVELCUT, {{0, 0}, {0, 0}, {1, 1}});
  EXPECT_EQ(inq_bevel_type_and_angle(none, &type, &angle), 0);
  EXPECT_EQ(angle, 0);
  RealPoint* pts = nullptr;
  int count = 0, sections = 0;
  EXPECT_EQ(build_bev_start_end(p->getUPartGeoItem(1), &pts, &count, &sections), 0);
  ASSERT_EQ(count, 6);
  EXPECT_FLOAT_EQ(pts[5].x, 50);
  EXPECT_EQ(sections, 2);
  utl_free(pts);
  utl_free(none->pts);
  utl_free(none);
  EXPECT_EQ(inq_bevel_of_perimeter(0, 0), 2);
  EXPECT_EQ(inq_bevel_of_perimeter(0, 1), 3);
  EXPECT_EQ(inq_bevel_of_perimeter(0, 2), -1);
  EXPECT_EQ(if_was_cutt(0, 1, 1, 0.1f), 1);
  EXPECT_EQ(if_was_cutt(0, 1, 0, 0.1f), 0);
}

TEST_F(Bevel, SectionsOfABevelItem) {
  struct Case {
    int k, seq, start, end;
    float angle, end_value;
    int flag;
  } cases[] = {
      // Plain indices: the turn point markers inside a section are no points.
      {2, 1, 1, 3, 45, 7, 1},  {2, 2, 4, 5, 30, 2, 0}, {2, 3, 0, -1, -1, -1, -1},
      {3, 1, 1, 2, -30, 3, 1},  // the part's last item: a negative angle with the sensor
      {1, 1, -1, -1, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.k << " " << c.seq);
    int k = c.k, seq = c.seq, start = -9, end = -9, flag = -1;
    float angle = -1, ev = -1;
    GET_BEVEL_TABLE_PARAMETERS(&n, &k, &seq, &start, &end, &angle, &ev, &flag);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
    EXPECT_FLOAT_EQ(angle, c.angle);
    EXPECT_FLOAT_EQ(ev, c.end_value);
    EXPECT_EQ(flag, c.flag);
  }
  int k = 4, seq = 1, start = -9, end = -9, flag;
  float angle, ev;
  GET_BEVEL_TABLE_PARAMETERS(&n, &k, &seq, &start, &end, &angle, &ev, &flag);
  EXPECT_EQ(start, -9);  // no such item: nothing written
}

TEST_F(Bevel, RotationPointsAndTheirCache) {
  struct Case {
    int idx, status, pos;
    float a1, a2;
  } cases[] = {{1, 0, 2, 45, 30}, {2, 0, 4, 30, 30}, {3, -1, 0, 0, 0}, {1, 0, 2, 45, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.idx);
    int k = 2, idx = c.idx, count = -1, pos = 0, status = 5;
    float a1 = -1, a2 = -1;
    GET_BEVEL_ROTATION_PARAMETERS(&n, &k, &count, &idx, &pos, &a1, &a2, &status);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(status, c.status);
    if (c.status == 0) {
      EXPECT_EQ(pos, c.pos);
      EXPECT_FLOAT_EQ(a1, c.a1);
      EXPECT_FLOAT_EQ(a2, c.a2);
    }
  }
  // Bevel type 1 has no rotation points.
  int k = 3, idx = 1, count = -1, pos, status;
  float a1, a2;
  GET_BEVEL_ROTATION_PARAMETERS(&n, &k, &count, &idx, &pos, &a1, &a2, &status);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(status, -1);
  nc_clear_bevel_rotation_parameters();
}

TEST_F(Bevel, LocateTheNextUncutBevelItem) {
  int flag = -1;
  EXPECT_EQ(cut_locate_bevel(1, 0, &flag), 2);
  EXPECT_EQ(flag, 0);
  // Item 2 cut: passed over, and its type 2 sets the flag.
  ctl(CC_ITEM);
  rec(1, 0);
  rec(2, 0);
  EXPECT_EQ(cut_locate_bevel(1, 0, &flag), -1);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(cut_locate_bevel(1, 1, &flag), 3);
  EXPECT_EQ(cut_locate_bevel(2, 1, &flag), -1);
}

}  // namespace
