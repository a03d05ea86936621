// Small hand-made nests and cutting lists for the tests of the cutting-path
// services: a part of 100 x 50 with a square hole (20 x 20 at (10, 10)) and a
// little hole (radius 3 at (70, 25)), placed where a test puts it, and
// builders of the sections that cut its contours.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "autocut.h"
#include "cut_builders.h"
#include "cutlist.h"
#include "order_test_util.h"
#include "ordflat.h"
#include "shapestore.h"

namespace nesttest {

using cuttest::ctl;
using cuttest::rec;

inline GEOITEM* pair_item(int kind, std::initializer_list<RealPoint> pts) {
  auto* g = static_cast<GEOITEM*>(utl_calloc(1, sizeof(GEOITEM)));
  g->intgm = kind;
  g->kodgm = 1;
  g->npts = int(pts.size());
  g->pts = static_cast<float*>(utl_malloc(pts.size() * 2 * sizeof(float)));
  int k = 0;
  for (const RealPoint& p : pts) {
    g->pts[k++] = p.x;
    g->pts[k++] = p.y;
  }
  return g;
}

// The part: outer 100 x 50, a square hole, a little hole (item 0).
inline UPart* plate_part(const std::u16string& name = u"P1") {
  auto* outer = ordtest::contour({{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}});
  auto* outer2 = ordtest::contour({{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}});
  auto* p = new UPart;
  p->setUPartName(name);
  p->addInternal(outer, outer2);
  p->addInternal(ordtest::square(10, 10, 20), ordtest::square(10, 10, 20));
  p->addGeo(ordtest::little_hole(3, 70, 25));
  return p;
}

class NestTest : public ordtest::OrderTest {
 protected:
  void SetUp() override {
    ordtest::OrderTest::SetUp();
    vxtest::host().shown.clear();
    set_auto_cut_flag(0);
    cut_set_KUTPAR(0);
    new_order();
    ini_cutlst(0, 0, 0);
  }
  void TearDown() override {
    cut_free_little_holes();
    free_pseudo_db(-1);
    put_cnt_fail(0);
    set_min_current_offset(0);
    cut_set_KUTPAR(0);
    set_auto_cut_flag(0);
    CLEAR_BEVEL_ROTATION_PARAMETERS();
    cut_ins_free();
    cut_freect();
    ordtest::OrderTest::TearDown();
  }

  // Adds a unique part (answers its number from 1) with the radius used by
  // the point searches.
  static int add_part(UPart* p, float radius = 120) {
    ord_AddPart(p);
    const int n = ord_inq_npart();
    ord_set_radpa(n - 1, radius);
    return n;
  }
  // Places unique part `part` (from 1); answers the placement number (from 1).
  static int place(int part, float x, float y, float angle = 0, int mirror = 0, int intin = 0) {
    NPart* p = ordtest::OrderTest::placement(part, 0, intin);
    p->setIn(x, y);
    p->setAngin(angle);
    p->setMirin(mirror);
    ord_AddNestPart(p);
    return ord_inq_nparts();
  }

  // A lead (code 7 or 8) of kind 2 with one parameter, direction (1, 0) and
  // its points; a lead-out is closed by 9.
  static int lead(int code, std::initializer_list<RealPoint> pts) {
    int i = ctl(code);
    rec(2, 1);
    rec(5, 0);
    rec(1, 0);
    for (const RealPoint& p : pts) rec(p.x, p.y);
    if (code == CC_LEAD_OUT) ctl(CC_LEAD_OUT_END);
    return i;
  }
  // A part contour section (code 5) or common cut (6): head entries, (1,
  // direction), path. Answers the index of its control record.
  static int section(int code, std::initializer_list<cutl::HeadEntry> heads, std::initializer_list<RealPoint> path,
                     int direction = 1) {
    int i = ctl(code);
    for (const auto& h : heads) rec(float(h.part), float(h.second));
    rec(1, float(direction));
    for (const RealPoint& p : path) rec(p.x, p.y);
    return i;
  }
  // A whole cut: lead-in, section, lead-out. Answers the section's index.
  static int cut(int code, std::initializer_list<cutl::HeadEntry> heads, std::initializer_list<RealPoint> path) {
    RealPoint first = *path.begin(), last = *(path.end() - 1);
    lead(CC_LEAD_IN, {{first.x - 5, first.y}, first});
    int s = section(code, heads, path);
    lead(CC_LEAD_OUT, {last, {last.x + 5, last.y}});
    return s;
  }
};

}  // namespace nesttest
